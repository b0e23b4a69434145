#include "PObjInt.h"

PObject* PObjInt::NewInstance(PObjectDefinition* definition)
{
    return new PObjInt(definition);
}
