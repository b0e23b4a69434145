/*
 * Gives the value classes their lookups by member name and type code, their diagnostic argument
 * checks and their shared constants. A member passes its index to IndexRejected, which asks
 * IsCheckOn whether the check applies and reports through RaiseCallError.
 */
#include "ValueClassSupport.h"

#include <string.h>

#include "BuiltinClasses.h"
#include "PApp.h"
#include "PBug.h"
#include "SString.h"

int FindMemberIndex(const PMemberRow* rows, int count, const char* name)
{
    if (!rows || !name)
        return -1;
    for (int i = 0; i < count; i++) {
        if (strcmp(rows[i].name, name) == 0)
            return i;
    }
    return -1;
}

int BuiltinCategoryOf(ClassTypeCode code)
{
    const PBuiltinClass* row = FindBuiltinClass(code);
    // A code without a registered row falls back to the values category, so DefineClass still gets
    // a usable one.
    return row ? row->category : CATEGORY_VALUES;
}

bool IsCheckOn(const PObject* object, int bit)
{
#if MIVOKA_DIAGNOSTIC
    PApp* app = object ? object->GetApp() : nullptr;
    return app && (app->GetOptions() & bit) != 0;
#else
    return false;
#endif
}

bool RaiseCallError(const PObject* object, int code, int argPosition)
{
#if MIVOKA_DIAGNOSTIC
    PApp* app = object ? object->GetApp() : nullptr;
    if (!app)
        return false;
    app->RaiseRunError(code);
    // The position goes into the newest record, so this must directly follow RaiseRunError, before
    // another error can be appended.
    app->GetBugList().GetLast()->Argument = argPosition;
#endif
    return false;
}

bool IndexRejected(const PObject* object, int index, int length)
{
    if (!IsCheckOn(object, CHECK_INDEX_RANGE))
        return false;
    if (index >= 0 && index < length)
        return false;
    // The false returned here is dropped, because this function answers true for a rejected index.
    RaiseCallError(object, ERROR_PARAMETER_NOT_VALID, 0);
    return true;
}

void DefineValueTypeConstants(PObjectDefinition* definition)
{
    definition->AddConstant("VAL_NONE", VAL_NONE, false, nullptr, false);
    definition->AddConstant("VAL_INT", VAL_INT, false, nullptr, false);
    definition->AddConstant("VAL_FLOAT", VAL_FLOAT, false, nullptr, false);
    definition->AddConstant("VAL_HEX", VAL_HEX, false, nullptr, false);
    definition->AddConstant("VAL_STR", VAL_STR, false, nullptr, false);
}
