// Mivoka: the IDE program. "/build" builds one version of a project
// without any window but the busy box and ends with the build's exit code;
// otherwise the main window runs until it is closed, "/open" opening a
// project first.
#include "DialogBuilder.h"
#include "IdeArguments.h"
#include "IdeAssociation.h"
#include "IdeClassSet.h"
#include "IdeFolders.h"
#include "MessageLoop.h"
#include "PBuild.h"
#include "PCommandLineBuild.h"
#include "PDlgResProperty.h"
#include "PDoc.h"
#include "PResourceEditors.h"
#include "PResourceCtrl.h"
#include "PShellDialogs.h"
#include "PSourceEditors.h"
#include "PVisualDialogEditor.h"
#include "PVisualDocument.h"
#include "PWndApp.h"
#include "SDisk.h"
#include "SImage.h"
#include "SMillisecondClock.h"
#include "SSplash.h"
#include "SStringArray.h"
#include "SdkStartup.h"

namespace {

int RunBuild(HINSTANCE instance, const IdeArguments& arguments)
{
    SStringArray modules;
    ListInstalledModules(&modules);
    return RunCommandLineBuild(arguments, PRuntimeImages(instance), &modules);
}

// The start-up picture, a pop-up that never takes the focus.
bool ShowSplash(SSplash* splash, HINSTANCE instance)
{
    SImage picture;
    return picture.LoadResource("BINARY", 115, instance) &&
           splash->SetImage(&picture, IMAGE_COLOR_NONE, false) &&
           splash->Start(nullptr, nullptr, SSplash::MODE_STATIC, 0);
}

int RunIde(HINSTANCE instance, const IdeArguments& arguments)
{
    RegisterProjectAssociation(GetProgramFilePath().GetBuffer());
    DWORD shown = ReadMillisecondClock(nullptr);
    SSplash splash;
    bool splashShown = ShowSplash(&splash, instance);
    LoadApplicationIcons(107, 108);
    PSourceEditors sourceEditors;
    PDoc::SetSourceEditorMaker(&sourceEditors);
    PResourceEditors resourceEditors;
    PDoc::SetResourceEditorMaker(&resourceEditors);
    PVisualDocument::SetDesignerMaker(&PVisualDialogEditor::Make);
    PResourceCtrl::SetPropertiesRunner(&PDlgResProperty::RunFor);
    // The IDE's dialogs are built from the dialog files it carries.
    InstallDialogBuilder();
    PShellDialogs dialogs;
    PWndApp::SetDialogMaker(&dialogs);
    PWndApp* app = new PWndApp();
    bool created = app->Create();
    // The picture stays at least a second, counting the time the window
    // took; the wait keeps it painted.
    if (splashShown)
        WaitPumpingMessages(shown, 1000);
    splash.Stop();
    if (!created) {
        delete app;
        PWndApp::SetDialogMaker(nullptr);
        return 1;
    }
    app->ShowWindow(SW_SHOW);
    if (arguments.mode == IDE_START_OPEN)
        app->OpenProject(arguments.project.GetBuffer());
    if (app->GetPreferences()->getStartedBox && !app->GetProject()->IsOpen())
        app->ShowGetStarted();
    volatile BYTE blocking = 1;
    while (app->GetHandle())
        RunMessageLoop(&blocking, nullptr, nullptr);
    bool restart = app->IsRestartRequested();
    delete app;
    PWndApp::SetDialogMaker(nullptr);
    PDoc::SetSourceEditorMaker(nullptr);
    PDoc::SetResourceEditorMaker(nullptr);
    PResourceCtrl::SetPropertiesRunner(nullptr);
    if (restart) {
        SDisk disk;
        disk.Execute(GetProgramFilePath().GetBuffer(), "", false);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    RegisterIdeClasses();
    IdeArguments arguments = ReadIdeArguments();
    bool build = arguments.mode == IDE_START_BUILD;
    InitSdk(instance, showCommand, true, !build, false);
    int code = build ? RunBuild(instance, arguments) : RunIde(instance, arguments);
    UninitSdk();
    return code;
}
