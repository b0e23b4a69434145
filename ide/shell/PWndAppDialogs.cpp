// The IDE's own dialogs opened from the main window (the Application
// dialog, which the window drives itself, and those of the installed
// maker), the Get Started box and the external editor.
#include "PWndApp.h"

#include "IdeFolders.h"
#include "SDialog.h"
#include "SDisk.h"
#include "SEditCtrl.h"
#include "SFileMem.h"
#include "SSelector.h"
#include "SVersettaCtrl.h"
#include "SdkMessages.h"

namespace {

const int kApplicationDialog = 140;

// Null until SetDialogMaker is called, so each function here that needs it tests it first and
// otherwise does nothing or reports failure. Nothing here deletes it.
PShellDialogMaker* g_dialogMaker = nullptr;

// Enter in the include list starts a new line there instead of ending the
// dialog.
class ApplicationDialog : public SDialog {
public:
    // Borrowed from the dialog's controls. It stays null until EditApplication has found them, and
    // until then Enter takes the base class's route.
    SVersettaCtrl* includes = nullptr;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_MODAL_ENTER && includes && includes->HasFocus())
            return -1;
        return SDialog::OnMessage(msg, wParam, lParam);
    }
};

// Trims a copy, so the caller's text keeps its blanks.
SString Trimmed(const SString& text)
{
    SString copy = text;
    copy.Trim();
    return copy;
}

}  // namespace

void PWndApp::SetDialogMaker(PShellDialogMaker* maker)
{
    g_dialogMaker = maker;
}

bool PWndApp::LoadDialogFile(int id, SFileMem* file) const
{
    // Without a separate resource module the resource is looked up in the running executable.
    HINSTANCE module = m_resourceModule ? m_resourceModule : GetModuleHandleA(nullptr);
    if (!file->LoadResource("BINARY", id, module))
        return false;
    // Rewinds the file so that the caller reads from its first byte.
    file->Begin();
    return true;
}

// ---------------------------------------------------------------- project dialogs

SString PWndApp::AskNewProject()
{
    SString path;
    // No maker and any result but 0 both give an empty path, which the callers take as "nothing to
    // open".
    if (!g_dialogMaker || g_dialogMaker->RunNewProject(this, GetHandle(), &path) != 0)
        return SString();
    return path;
}

void PWndApp::NewProject()
{
    // The open project is closed before the new one is asked for: cancelling the dialog afterwards
    // leaves no project open.
    if (!CloseProject())
        return;
    SString path = AskNewProject();
    if (!path.IsEmpty())
        OpenProject(TextOf(path));
}

bool PWndApp::EditApplication()
{
    if (!m_project.IsOpen())
        return false;
    SFileMem file;
    ApplicationDialog dialog;
    if (!LoadDialogFile(kApplicationDialog, &file) ||
        !dialog.CreateFromFile(&file, nullptr, GetHandle(), nullptr, true, 0, this, nullptr, nullptr, false))
        return false;
    SWnd* name = dialog.GetControlByName("EDIT_APP");
    SWnd* version = dialog.GetControlByName("EDIT_VERSION");
    SWnd* author = dialog.GetControlByName("EDIT_AUTHOR");
    SWnd* copyright = dialog.GetControlByName("EDIT_COPYRIGHT");
    SVersettaCtrl* includes = static_cast<SVersettaCtrl*>(dialog.GetControlByName("EDIT_INCLUDES"));
    // The controls are found by name in the dialog resource; if one is missing, the dialog is
    // given up before it runs and the project stays as it was.
    if (!name || !version || !author || !copyright || !includes)
        return false;
    dialog.includes = includes;
    name->SetText(TextOf(m_project.name));
    // Selects the whole name, so that typing replaces it.
    static_cast<SEditCtrl*>(name)->SetSel(0, -1);
    version->SetText(TextOf(m_project.version));
    author->SetText(TextOf(m_project.author));
    copyright->SetText(TextOf(m_project.copyright));
    includes->LoadArray(&m_project.includes);
    name->SetFocus();
    // The project is written only below this point, so any result but 0 leaves all its fields
    // unchanged.
    if (dialog.DoModal(0, 0, false, nullptr, true) != 0)
        return false;
    m_project.name = name->GetText();
    m_project.version = version->GetText();
    m_project.author = author->GetText();
    m_project.copyright = copyright->GetText();
    // The list is rebuilt from the editor's lines. Blank lines are dropped, but the others are
    // stored untrimmed: "a.inc", "   " and " b.inc" give two entries, the second still with its
    // leading space.
    m_project.includes.RemoveAll();
    for (int i = 0; i < includes->GetLineCount(); i++) {
        SString* line = includes->GetLine(i);
        if (line && !Trimmed(*line).IsEmpty())
            m_project.includes.Add(*line);
    }
    UpdateTitle(true);
    ReloadParser();
    return true;
}

bool PWndApp::EditVersions()
{
    if (!m_project.IsOpen() || !g_dialogMaker)
        return false;
    int result = g_dialogMaker->RunVersions(&m_project, GetHandle(), m_resourceModule);
    if (result == PShellDialogMaker::kNotBuilt)
        return false;
    // The dialog has no Cancel: whatever ended it, the versions may have changed.
    UpdateTitle(true);
    FillVersionBox();
    ReloadParser();
    UpdateProjectCommands(false);
    return true;
}

bool PWndApp::EditPreCodes()
{
    // True only when the maker exists and its dialog returned 0.
    return g_dialogMaker && g_dialogMaker->RunPreCodes(this, GetHandle(), m_resourceModule) == 0;
}

bool PWndApp::EditPreferences()
{
    return g_dialogMaker && g_dialogMaker->RunPreferences(this, GetHandle(), m_resourceModule) == 0;
}

// ---------------------------------------------------------------- help dialogs

void PWndApp::ShowVideoTutorials()
{
    if (g_dialogMaker)
        g_dialogMaker->ShowVideoTutorials(this, m_resourceModule);
}

void PWndApp::CloseVideoTutorials()
{
    if (g_dialogMaker)
        g_dialogMaker->CloseVideoTutorials();
}

void PWndApp::ShowAbout()
{
    if (g_dialogMaker)
        g_dialogMaker->RunAbout(GetHandle(), m_resourceModule);
}

void PWndApp::ShowGetStarted()
{
    // The maker is tested first, so without one the open project is not closed for nothing.
    if (!g_dialogMaker || !CloseProject())
        return;
    bool hide = false;
    int result = g_dialogMaker->RunGetStarted(this, GetHandle(), m_resourceModule, &hide);
    // Handled before the result, so the choice is saved even if the box was closed without picking
    // a project.
    if (hide) {
        m_preferences.getStartedBox = false;
        m_preferences.Save();
    }
    // 1 goes on to an existing project and 2 to a new one; any other result leaves the window
    // without a project.
    if (result == 1) {
        ChooseProjectToOpen();
        return;
    }
    if (result != 2)
        return;
    SString path = AskNewProject();
    if (!path.IsEmpty())
        OpenProject(TextOf(path));
}

// ---------------------------------------------------------------- external editor

// The editor is started by its full path: a bare "notepad.exe" would be
// searched for in the current folder first, which a file dialog may have
// made a project's folder.
void PWndApp::OpenInExternalEditor(const char* file, int line)
{
    SDisk disk;
    if (!file || !*file || !disk.IsFile(file))
        return;
    SString quoted = SString("\"") + file + "\"";
    SString versetta = GetIdeFolder() + "Versetta.exe";
    if (disk.IsFile(TextOf(versetta))) {
        StartInShell(TextOf(versetta), TextOf(quoted + " " + TextOf(IntToString(line))));
        return;
    }
    SString windows = disk.GetWindowsFolder();
    // The empty test must come first, as the index would be -1 for an empty text. The backslash is
    // added only where it is lacking: C:\Windows becomes C:\Windows\.
    if (!windows.IsEmpty() && windows.GetBuffer()[windows.GetLength() - 1] != '\\')
        windows += "\\";
    StartInShell(TextOf(windows + "notepad.exe"), TextOf(quoted));
}
