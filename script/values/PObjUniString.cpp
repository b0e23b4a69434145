#include "PObjUniString.h"

PObject* PObjUniString::NewInstance(PObjectDefinition* definition)
{
    return new PObjUniString(definition);
}
