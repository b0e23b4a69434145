#include "PObjFloat.h"

PObject* PObjFloat::NewInstance(PObjectDefinition* definition)
{
    return new PObjFloat(definition);
}
