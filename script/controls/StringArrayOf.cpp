/*
 * Finds the StringArray definition in the program, instantiates it and appends the texts; a null
 * list just appends nothing.
 */
#include "StringArrayOf.h"

#include "PApp.h"
#include "PObjStringArray.h"
#include "PObjectDefinition.h"

PObject* NewStringArrayOf(PApp* app, const SStringArray* texts)
{
    PObjectDefinition* cls = app ? app->FindDefinitionByTypeCode(TYPE_STRINGARRAY) : nullptr;
    PObject* array = cls ? cls->Instantiate() : nullptr;
    if (array && texts)
        static_cast<PObjStringArray*>(array)->AppendTexts(*texts);
    return array;
}
