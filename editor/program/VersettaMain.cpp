// Versetta: the standalone source editor. Opens the file and the place named
// on its command line and runs until its window is closed.
#include "MessageLoop.h"
#include "PWndApp.h"
#include "SdkStartup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    // No network and no sound: an editor needs neither.
    InitSdk(instance, showCommand, false, false, false);
    LoadApplicationIcons(107, 108);
    PWndApp* app = new PWndApp();
    if (!app->Create()) {
        delete app;
        UninitSdk();
        return 1;
    }
    app->ShowWindow(SW_SHOW);
    app->OpenFromCommandLine();
    volatile BYTE blocking = 1;
    while (app->GetHandle())
        RunMessageLoop(&blocking, nullptr, nullptr);
    delete app;
    UninitSdk();
    return 0;
}
