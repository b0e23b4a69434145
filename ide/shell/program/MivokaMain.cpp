// Mivoka: the IDE program. "/build" builds one version of a project
// without any window but the busy box and ends with the build's exit code.
#include "IdeArguments.h"
#include "IdeFolders.h"
#include "PBuild.h"
#include "PCommandLineBuild.h"
#include "SStringArray.h"
#include "SdkStartup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    InitSdk(instance, showCommand, true, true, false);
    IdeArguments arguments = ReadIdeArguments();
    int code = 0;
    if (arguments.mode == IDE_START_BUILD) {
        SStringArray modules;
        ListInstalledModules(&modules);
        code = RunCommandLineBuild(arguments, PRuntimeImages(instance), &modules);
    }
    UninitSdk();
    return code;
}
