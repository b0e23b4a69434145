#include "PObjString.h"

PObject* PObjString::NewInstance(PObjectDefinition* definition)
{
    return new PObjString(definition);
}
