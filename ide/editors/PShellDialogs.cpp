/*
 * Runs the shell's modal dialogs, each a local object that lives only as long as the call, and
 * passes their results back. Versions, pre-codes, preferences and get-started are built by
 * RunBuilt from a dialog file in the module's resources; new-project and about are run directly.
 * The video tutorials window is a single shared one, shown by one call and closed by another.
 */
#include "PShellDialogs.h"

#include "PDlgAbout.h"
#include "PDlgGetStarted.h"
#include "PDlgNewProject.h"
#include "PDlgPreference.h"
#include "PDlgVcgPreCode.h"
#include "PDlgVersion.h"
#include "PDlgVideoTutorials.h"
#include "SFileMem.h"

namespace {

const int kPreferencesDialog = 141;
const int kVersionsDialog = 142;
const int kPreCodeDialog = 146;
const int kGetStartedDialog = 148;

bool LoadDialogFile(int id, HINSTANCE module, SFileMem* file)
{
    // Without a module the dialog file is taken from the program itself.
    if (!file->LoadResource("BINARY", id, module ? module : GetModuleHandleA(nullptr)))
        return false;
    file->Begin();
    return true;
}

// Builds the dialog from its file and runs it modally.
template <class Dialog>
int RunBuilt(Dialog& dialog, int id, HWND owner, HINSTANCE module)
{
    SFileMem file;
    // Both a missing file and a failed Create give kNotBuilt, and Run is not reached.
    if (!LoadDialogFile(id, module, &file) || !dialog.Create(&file, owner))
        return PShellDialogMaker::kNotBuilt;
    return dialog.Run();
}

}  // namespace

int PShellDialogs::RunNewProject(IdeHost* host, HWND owner, SString* path)
{
    PDlgNewProject dialog(host);
    int result = dialog.Run(owner);
    // The caller's path is changed only on result 0; otherwise it keeps its old text.
    if (result == 0 && path)
        *path = dialog.GetPath();
    return result;
}

int PShellDialogs::RunVersions(PProject* project, HWND owner, HINSTANCE module)
{
    PDlgVersion dialog(project);
    return RunBuilt(dialog, kVersionsDialog, owner, module);
}

int PShellDialogs::RunPreCodes(IdeHost* host, HWND owner, HINSTANCE module)
{
    PDlgVcgPreCode dialog(host);
    return RunBuilt(dialog, kPreCodeDialog, owner, module);
}

int PShellDialogs::RunPreferences(IdeHost* host, HWND owner, HINSTANCE module)
{
    PDlgPreference dialog(host);
    return RunBuilt(dialog, kPreferencesDialog, owner, module);
}

int PShellDialogs::RunAbout(HWND owner, HINSTANCE module)
{
    PDlgAbout dialog(module);
    return dialog.Run(owner);
}

int PShellDialogs::RunGetStarted(IdeHost* host, HWND owner, HINSTANCE module, bool* hide)
{
    PDlgGetStarted dialog(host, module);
    int result = RunBuilt(dialog, kGetStartedDialog, owner, module);
    // Read while the dialog object still exists. A dialog that was not built reports false, as
    // nobody could have ticked the box.
    if (hide)
        *hide = result != kNotBuilt && dialog.IsHideChecked();
    return result;
}

bool PShellDialogs::ShowVideoTutorials(IdeHost* host, HINSTANCE module)
{
    return PDlgVideoTutorials::ShowSingle(host, module) != nullptr;
}

void PShellDialogs::CloseVideoTutorials()
{
    PDlgVideoTutorials::DeleteSingle();
}
