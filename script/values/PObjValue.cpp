#include "PObjValue.h"

PObject* PObjValue::NewInstance(PObjectDefinition* definition)
{
    return new PObjValue(definition);
}
