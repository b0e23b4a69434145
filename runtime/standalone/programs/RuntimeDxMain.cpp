// runtimedx: the standalone runtime with Direct3D. After each successful
// Loop call it advances every initialised Direct3D device of the program by
// one frame, and it hands the keyboard and mouse buttons of a render window
// to its device (the free camera).
#include "DxClasses.h"
#include "DxSceneStep.h"
#include "RuntimeClasses.h"
#include "StandaloneRuntime.h"

namespace {

const SceneHooks kDxScenes = {AdvanceDxScenes, FeedDxInput};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    RegisterRuntimeClasses();
    RegisterDirect3DClasses();
    return RunStandalone(instance, showCommand, &kDxScenes);
}
