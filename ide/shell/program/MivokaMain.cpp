// Mivoka: the IDE program. "/build" builds one version of a project
// without any window but the busy box and ends with the build's exit code;
// otherwise the main window runs until it is closed, "/open" opening a
// project first.
#include "IdeArguments.h"
#include "IdeAssociation.h"
#include "IdeFolders.h"
#include "MessageLoop.h"
#include "PBuild.h"
#include "PCommandLineBuild.h"
#include "PWndApp.h"
#include "SDisk.h"
#include "SImage.h"
#include "SStringArray.h"
#include "SdkStartup.h"

namespace {

int RunBuild(HINSTANCE instance, const IdeArguments& arguments)
{
    SStringArray modules;
    ListInstalledModules(&modules);
    return RunCommandLineBuild(arguments, PRuntimeImages(instance), &modules);
}

int RunIde(const IdeArguments& arguments)
{
    RegisterProjectAssociation(GetProgramFilePath().GetBuffer());
    LoadApplicationIcons(107, 108);
    PWndApp* app = new PWndApp();
    if (!app->Create()) {
        delete app;
        return 1;
    }
    app->ShowWindow(SW_SHOW);
    if (arguments.mode == IDE_START_OPEN)
        app->OpenProject(arguments.project.GetBuffer());
    volatile BYTE blocking = 1;
    while (app->GetHandle())
        RunMessageLoop(&blocking, nullptr, nullptr);
    bool restart = app->IsRestartRequested();
    delete app;
    if (restart) {
        SDisk disk;
        disk.Execute(GetProgramFilePath().GetBuffer(), "", false);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    IdeArguments arguments = ReadIdeArguments();
    bool build = arguments.mode == IDE_START_BUILD;
    InitSdk(instance, showCommand, true, !build, false);
    int code = build ? RunBuild(instance, arguments) : RunIde(arguments);
    UninitSdk();
    return code;
}
