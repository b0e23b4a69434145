/*
 * Adds the runtimes' own classes first, then the Direct3D ones.
 */
#include "IdeClassSet.h"

#include "DxClasses.h"
#include "RuntimeClasses.h"

void RegisterIdeClasses()
{
    RegisterRuntimeClasses();
    RegisterDirect3DClasses();
}
