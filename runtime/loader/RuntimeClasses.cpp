/*
 * Delegates the class set to four group functions, the engine's own first.
 */
#include "RuntimeClasses.h"

#include "BuiltinClasses.h"
#include "ControlClassRows.h"
#include "SystemClassRows.h"
#include "ValueClassRows.h"

void RegisterRuntimeClasses()
{
    AddEngineClasses();
    AddSystemClasses();
    AddValueClasses();
    AddControlClasses();
}
