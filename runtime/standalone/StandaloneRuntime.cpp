#include "StandaloneRuntime.h"

#include "DialogBuilder.h"
#include "LoadBuiltProject.h"
#include "MessageLoop.h"
#include "PApp.h"
#include "PObject.h"
#include "PObjectDefinition.h"
#include "SDisk.h"
#include "SMessageBox.h"
#include "SResource.h"
#include "SStringArray.h"
#include "SdkStartup.h"

namespace {

// The icon the build writes into every executable.
const int kApplicationIconId = 107;

void DeleteTemporaryFiles(const SStringArray& files)
{
    for (int i = 0; i < files.GetCount(); i++) {
        SString path = files.Get(i);
        if (path.GetBuffer())
            DeleteFileA(path.GetBuffer());
    }
}

bool NothingToStep(PApp* app, PObject* application)
{
    bool hasLoop = application && application->GetDefinition()->GetLoopIndex() != -1;
    return !hasLoop && app->GetDxObjectCount() == 0;
}

}  // namespace

void LoopStep(void* user)
{
    RuntimeLoop* loop = static_cast<RuntimeLoop*>(user);
    PObject* application = loop->app->GetApplicationObject();
    if (loop->scenes && loop->scenes->step && NothingToStep(loop->app, application)) {
        // No Loop member and no device to draw: the step would only spin.
        WaitMessage();
        return;
    }
    bool ok = application ? application->CallLoop() : true;
    if (!ok) {
        loop->app->Quit();
        return;
    }
    if (loop->scenes && loop->scenes->step)
        loop->scenes->step(loop->app);
}

void LoopWatch(const MSG* msg, void* user)
{
    RuntimeLoop* loop = static_cast<RuntimeLoop*>(user);
    // The message before this one destroyed the last dialog window, and
    // its handler opened none: nothing is left that the user could close.
    if (loop->app->IsLastWindowGone())
        loop->app->RequestQuit();
    if (loop->scenes && loop->scenes->input)
        loop->scenes->input(loop->app, msg);
}

bool RunApplication(PApp* app, SResource* resources, const SceneHooks* scenes)
{
    if (!app->StartApplication(resources))
        return false;
    // A Constructor that asked to quit has already cleared the flag.
    if (app->IsRunning()) {
        RuntimeLoop loop = {app, scenes};
        app->SetInMainLoop(true);
        RunMessageLoop(app->GetBlockingFlag(), LoopStep, &loop, LoopWatch);
        app->SetInMainLoop(false);
    }
    app->StopApplication(false);
    return true;
}

int RunBuiltProgram(const char* path, const SceneHooks* scenes)
{
    int code = RUNTIME_EXIT_NORMAL;
    SDisk* disk = new SDisk;
    PApp* app = new PApp;
    SResource* resources = new SResource;
    SStringArray* temporaryFiles = new SStringArray;
    bool loaded = path ? LoadBuiltFile(path, disk, app, resources, temporaryFiles, false)
                       : LoadBuiltProject(disk, app, resources, temporaryFiles, false);
    if (loaded) {
        if (!RunApplication(app, resources, scenes))
            code = RUNTIME_EXIT_NOT_STARTED;
        // Told after the stop: no full-screen device hides the box then.
        if (app->GetStopCode() != 0) {
            ShowSdkMessageBox(nullptr, app->GetStopText().GetBuffer(), "Fatal Error", MB_OK | MB_ICONERROR);
            code = RUNTIME_EXIT_STOPPED;
        }
        app->Reset();
    } else {
        ShowSdkMessageBox(nullptr, "Corrupted File", "Fatal Error", MB_OK | MB_ICONERROR);
        code = RUNTIME_EXIT_CORRUPTED;
    }
    // The modules are unloaded by now, so their files are free to go.
    resources->Close();
    DeleteTemporaryFiles(*temporaryFiles);
    delete temporaryFiles;
    delete resources;
    delete app;
    delete disk;
    return code;
}

void LoadProgramIcons(HINSTANCE instance)
{
    HICON largeIcon = LoadIconA(instance, MAKEINTRESOURCEA(kApplicationIconId));
    HICON smallIcon = LoadIconA(instance, MAKEINTRESOURCEA(kApplicationIconId));
    SetStartIcons(smallIcon, largeIcon);
}

int RunStandalone(HINSTANCE instance, int showCommand, const SceneHooks* scenes)
{
    LoadProgramIcons(instance);
    InitSdk(instance, showCommand, true, true, false);
    // The program's Dialog objects load dialog files.
    InstallDialogBuilder();
    int code = RunBuiltProgram(nullptr, scenes);
    UninitSdk();
    return code;
}
