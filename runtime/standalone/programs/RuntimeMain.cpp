// runtime: the standalone runtime without Direct3D.
#include "StandaloneRuntime.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    return RunStandalone(instance, showCommand, nullptr);
}
