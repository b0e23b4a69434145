// Debug: the test-run program the IDE starts in the project folder. It takes
// no options; the rest of its command line belongs to the script program.
// It knows every script class the runtimes have, the Direct3D ones with
// runtimedx's frame loop included.
#include "DebugRuntime.h"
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
    return RunDebugStandalone(instance, showCommand, &kDxScenes);
}
