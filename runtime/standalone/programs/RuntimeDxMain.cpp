// runtimedx: the standalone runtime with Direct3D. After each successful
// Loop call it advances the program's Direct3D scenes; the scene engine
// does not exist yet, so the step has nothing to advance.
#include "StandaloneRuntime.h"

namespace {

void AdvanceScenes(PApp*)
{
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    return RunStandalone(instance, showCommand, AdvanceScenes);
}
