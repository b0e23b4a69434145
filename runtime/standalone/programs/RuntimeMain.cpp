// runtime: the standalone runtime without Direct3D.
#include "RuntimeClasses.h"
#include "StandaloneRuntime.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    RegisterRuntimeClasses();
    return RunStandalone(instance, showCommand, nullptr);
}
