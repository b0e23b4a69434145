/*
 * Flattens the main class of a program into the string lists that a module's header carries.
 * AddModuleExports adds the constants and then walks the class rows twice, for functions and for
 * events, while Qualifies drops rows whose types have no digit. Records follow each other without
 * a separator, so a reader needs the parameter count to find the next one. Strings are appended,
 * so the header's lists must arrive empty.
 */
#include "ModuleExports.h"

#include <string>

#include "ClassTypeCode.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "SValue.h"

namespace builtfile {

namespace {

// "1" Void, "2" Integer, "3" Float, "4" String, "5" UniString; null for a
// class a host cannot pass.
const char* TypeDigit(const PObjectInfo* slot, bool allowVoid)
{
    // A missing slot counts as Void, which is accepted for a result but not for a parameter.
    ClassTypeCode code = slot ? slot->GetTypeCode() : TYPE_VOID;
    switch (code) {
    case TYPE_VOID: return allowVoid ? "1" : nullptr;
    case TYPE_INTEGER: return "2";
    case TYPE_FLOAT: return "3";
    case TYPE_STRING: return "4";
    case TYPE_UNISTRING: return "5";
    default: return nullptr;
    }
}

bool Qualifies(PObjectDefinition* cls, int row)
{
    if (cls->IsHidden(row))
        return false;
    SString name = cls->GetFunctionName(row);
    if (name == "Constructor" || name == "Destructor")
        return false;
    if (!TypeDigit(cls->GetReturnInfo(row), true))
        return false;
    for (int i = 0; i < cls->GetParamCount(row); i++) {
        if (!TypeDigit(cls->GetParam(row, i), false))
            return false;
    }
    return true;
}

void AddRows(PObjectDefinition* cls, int kind, SStringArray* list)
{
    for (int row = 0; row < cls->GetFunctionCount(); row++) {
        if (cls->GetFunctionKind(row) != kind || !Qualifies(cls, row))
            continue;
        // A function Add with member index 5, an Integer result and one Integer parameter n
        // without default gives "Add@5", "2", "1", "2", "n", "0", "".
        std::string name = cls->GetFunctionName(row).GetBuffer();
        name += "@" + std::to_string(cls->GetMemberIndex(row));
        list->Add(SString(name.c_str()));
        list->Add(SString(TypeDigit(cls->GetReturnInfo(row), true)));
        list->Add(SString(std::to_string(cls->GetParamCount(row)).c_str()));
        for (int i = 0; i < cls->GetParamCount(row); i++) {
            PObjectInfo* param = cls->GetParam(row, i);
            list->Add(SString(TypeDigit(param, false)));
            list->Add(param->GetName());
            // An event parameter takes two texts, a function parameter four.
            if (kind != ROW_FUNCTION)
                continue;
            SValue* value = param->GetDefault();
            list->Add(SString(value ? "1" : "0"));
            list->Add(value ? value->GetString() : SString(""));
        }
    }
}

void AddConstants(PObjectDefinition* cls, SStringArray* list)
{
    // The constants in front of the class's own (its "ID") are no export.
    for (int i = cls->GetSystemConstantCount(); i < cls->GetConstantCount(); i++) {
        SValue* constant = cls->GetConstant(i);
        if (!constant || constant->GetHidden())
            continue;
        // Whatever is neither integer nor float is exported as a String.
        list->Add(SString(constant->IsInt() ? "2" : constant->IsFloat() ? "3" : "4"));
        list->Add(cls->GetConstantName(i));
        list->Add(constant->GetString());
    }
}

}  // namespace

void AddModuleExports(PObjectDefinition* main, ModuleHeader* header)
{
    if (!main || !header)
        return;
    AddConstants(main, &header->constants);
    AddRows(main, ROW_FUNCTION, &header->functions);
    AddRows(main, ROW_EVENT, &header->events);
}

}  // namespace builtfile
