/*
 * Makes each value holder on the heap through a static factory that takes the definition, passes
 * it to the constructor and returns the new object as a plain PObject pointer.
 */
#include "PObjBasicValues.h"

PObject* PObjInt::NewInstance(PObjectDefinition* definition)
{
    return new PObjInt(definition);
}

PObject* PObjFloat::NewInstance(PObjectDefinition* definition)
{
    return new PObjFloat(definition);
}

PObject* PObjString::NewInstance(PObjectDefinition* definition)
{
    return new PObjString(definition);
}

PObject* PObjUniString::NewInstance(PObjectDefinition* definition)
{
    return new PObjUniString(definition);
}

PObject* PObjValue::NewInstance(PObjectDefinition* definition)
{
    return new PObjValue(definition);
}
