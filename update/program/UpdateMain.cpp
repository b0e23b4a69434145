// Update: with four arguments (package size, package URL, installation
// folder, program) it waits for the program to end, installs the signed
// package and starts the program again; with any other count it opens the
// window that makes such packages. Exit codes: UpdateInstall::Result (the
// make window ends with 0).
#include "DialogBuilder.h"
#include "MessageLoop.h"
#include "PWndExtract.h"
#include "PWndMake.h"
#include "SFileMem.h"
#include "SProcessModules.h"
#include "SStringArray.h"
#include "SdkStartup.h"
#include "UpdateArguments.h"
#include "UpdateKey.h"

namespace {

const DWORD kWaitMs = 10000;
const DWORD kWaitStepMs = 500;

void RunUntilClosed(SWnd* window)
{
    volatile BYTE blocking = 1;
    while (window->GetHandle())
        RunMessageLoop(&blocking, nullptr, nullptr);
}

SString KeyPath()
{
    return GetProgramFileFolder() + kUpdateKeyFileName;
}

int RunInstall(HINSTANCE instance)
{
    SStringArray arguments;
    for (int i = 0; i < GetArgumentCount(); ++i)
        arguments.Add(GetArgument(i, true));
    UpdateArguments checked;
    SString reason;
    bool valid = CheckUpdateArguments(arguments, &checked, &reason);
    PWndExtract* window = new PWndExtract(checked, KeyPath().GetBuffer());
    if (!valid) {
        window->SetEarlyFailure("Failed.", reason.GetBuffer(), UpdateInstall::kRefused);
    } else if (!WaitUntilModuleUnloaded(checked.program.GetBuffer(), kWaitMs, kWaitStepMs)) {
        SString text = SString("Failed: ") + checked.program.GetBuffer() + " is still running.";
        window->SetEarlyFailure(text.GetBuffer(), "", UpdateInstall::kFailed);
    }
    SFileMem dialog;
    int code = UpdateInstall::kFailed;
    if (dialog.LoadResource("BINARY", 150, instance) && window->Create(&dialog)) {
        RunUntilClosed(window);
        code = window->GetExitCode();
    }
    delete window;
    return code;
}

int RunMake(HINSTANCE instance)
{
    PWndMake* window = new PWndMake();
    SFileMem dialog;
    if (dialog.LoadResource("BINARY", 151, instance) && window->Create(&dialog))
        RunUntilClosed(window);
    delete window;
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    InitSdk(instance, showCommand, true, false, false);
    InstallDialogBuilder();
    LoadApplicationIcons(107, 108);
    int code = GetArgumentCount() == 4 ? RunInstall(instance) : RunMake(instance);
    UninitSdk();
    return code;
}
