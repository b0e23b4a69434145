/*
 * Hands a control member a pointer straight to the elements held by the script's array object, so
 * items added through it land in that array.
 */
#include "ArrayArguments.h"

#include "ObjectArguments.h"
#include "PObjNumberArrays.h"
#include "PObjStringArray.h"

SArray<int64_t>* IntegerArrayArg(const ArgCell* args, int i)
{
    PObjIntegerArray* list = ArgAs<PObjIntegerArray>(args, i, TYPE_INTEGERARRAY);
    return list ? &list->Array() : nullptr;
}

SStringArray* StringArrayArg(const ArgCell* args, int i)
{
    PObjStringArray* list = ArgAs<PObjStringArray>(args, i, TYPE_STRINGARRAY);
    return list ? &list->Array() : nullptr;
}
