/*
 * Builds the project window by code, lists the templates found on disk and turns the selected one
 * into a new project folder. OnCreated makes the controls and fills the list; a click in the
 * family bar fills it again from the other family's folder. The Create buttons and Enter lead to
 * CreateProject, which checks template, target folder and name in turn, then has CopyTemplate copy
 * the folder, rename the project file and write the new name into it. The dialog ends with success
 * only after all of that worked; a refusal leaves it open for another try.
 */
#include "PDlgNewProject.h"

#include <commctrl.h>

#include <cstring>

#include "IdeHost.h"
#include "NameRules.h"
#include "PProject.h"
#include "SMessageBox.h"
#include "SSelector.h"
#include "SStringArray.h"
#include "SdkMessages.h"

namespace {

const int kClientWidth = 640, kClientHeight = 510;
const DWORD kFamilyBarStyle = 0x10000A85;  // visible, flat, wrapping, vertical
const DWORD kTemplateListStyle = 0x1000000C;  // visible icon view, one selection always shown

// Lets a name be appended directly: "C:\Work" becomes "C:\Work\", while "C:\Work\" and an empty
// string come back unchanged.
SString WithBackslash(const SString& folder)
{
    if (folder.IsEmpty() || folder.Right(1) == "\\")
        return folder;
    return folder + "\\";
}

// Names Windows gives to devices, with or without an extension.
bool IsDeviceName(const char* name)
{
    SString base = SString(name).LeftTo('.');
    base.TrimRight();
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : kDevices) {
        if (base.CompareNoCase(device) == 0)
            return true;
    }
    // Numbered devices have exactly four characters, three letters and a digit from 1 to 9: COM1
    // and lpt9 match, COM0 and COM10 do not.
    if (base.GetLength() != 4 || base.GetAt(3) < '1' || base.GetAt(3) > '9')
        return false;
    SString prefix = base.Left(3);
    return prefix.CompareNoCase("COM") == 0 || prefix.CompareNoCase("LPT") == 0;
}

}  // namespace

PDlgNewProject::PDlgNewProject(IdeHost* host) : m_host(host) {}

PDlgNewProject::~PDlgNewProject()
{
    Destroy();
}

bool PDlgNewProject::IsProjectName(const char* name)
{
    if (!name || !IsValidFileName(name) || IsDeviceName(name))
        return false;
    // Windows drops blanks at either end of a file name, so the folder and
    // the file would not carry the name the user sees.
    size_t length = strlen(name);
    return name[0] != ' ' && name[length - 1] != ' ';
}

int PDlgNewProject::Run(HWND owner)
{
    RECT box = {0, 0, kClientWidth, kClientHeight};
    if (!Create(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, "New Project", 0, &box, owner, nullptr, 0,
                nullptr))
        return -1;
    return DoModal(0, 0, false, nullptr, true);
}

void PDlgNewProject::OnCreated()
{
    SetText("New Project");
    SetClientSize(kClientWidth, kClientHeight);
    Center(true);
    m_listImages.Create(32, 32, ILC_COLOR32);
    m_listImages.AddResourceImage(197, "BINARY", false);
    m_familyImages.Create(48, 48, ILC_COLOR32);
    m_familyImages.AddResourceImage(259, "BINARY", false);

    RECT barBox = {10, 10, 70, 435};
    m_families.Create(WS_CHILD | kFamilyBarStyle, 0, &barBox, GetHandle(), ID_TOOLBAR);
    m_families.SetImageList(m_familyImages.GetHandle());
    // The two buttons form a check group, so checking one releases the other. The one checked here
    // decides which family FillTemplates lists when the window opens.
    m_families.AddButton(0, ID_VISUAL, "Visual Code", BTNS_CHECKGROUP, TBSTATE_ENABLED | TBSTATE_CHECKED, 0);
    m_families.AddButton(0, ID_EXPERT, "Expert", BTNS_CHECKGROUP, TBSTATE_ENABLED, 0);
    int barWidth = m_families.GetMaxWidth();
    // The bar's measured width places what stands to its right: with the fallback of 60, the list
    // and the name box start at 75.
    if (barWidth <= 0)
        barWidth = 60;
    m_families.SetSize(barWidth, 425);

    int left = barWidth + 15;
    RECT listBox = {left, 10, 630, 435};
    m_templates.Create("", WS_CHILD | kTemplateListStyle, WS_EX_CLIENTEDGE, &listBox, GetHandle(), ID_LIST);
    m_templates.SetImageList(m_listImages.GetHandle(), false);
    RECT nameBox = {left, 440, 630, 460};
    m_name.Create("New Project", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, &nameBox,
                  GetHandle(), ID_NAME);
    RECT createBox = {350, 475, 440, 500}, createInBox = {445, 475, 535, 500}, cancelBox = {540, 475, 630, 500};
    DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    m_create.Create("Create", buttonStyle | BS_DEFPUSHBUTTON, 0, &createBox, GetHandle(), ID_CREATE);
    m_createIn.Create("Create in...", buttonStyle, 0, &createInBox, GetHandle(), ID_CREATE_IN);
    m_cancel.Create("Cancel", buttonStyle, 0, &cancelBox, GetHandle(), ID_CANCEL);
    // Comes after the bar and the list are made, because it reads the checked family from the one
    // and inserts into the other.
    FillTemplates();
    // The whole suggested name is selected, so the first key typed replaces it.
    m_name.SetSel(0, -1);
    m_name.SetFocus();
}

bool PDlgNewProject::IsVisualChecked() const
{
    // Before the bar has a window, the Visual Code family counts as chosen, which matches the
    // button checked at creation.
    return m_families.GetHandle() ? m_families.IsButtonChecked(ID_VISUAL) : true;
}

void PDlgNewProject::FillTemplates()
{
    m_templates.DeleteAllItems();
    if (!m_host)
        return;
    SString folder = m_host->GetTemplateFolder(IsVisualChecked());
    SStringArray found;
    m_disk.Find(&found, TextOf(folder + "*.mvk"), SDisk::SUBDIRS | SDisk::FILES);
    for (int i = 0; i < found.GetCount(); i++) {
        SString file = found.Get(i);
        // The path must begin with the template folder and go on after it, or cutting off the
        // folder's length below would not leave a relative path. Case is ignored, as Windows does
        // in paths.
        if (file.GetLength() <= folder.GetLength() || file.Left(folder.GetLength()).CompareNoCase(TextOf(folder)) != 0)
            continue;
        SString relative = file.Mid(folder.GetLength());
        // The last backslash ends the folder part: "Forms\Basic\Basic.mvk" is listed as
        // "Forms\Basic". CreateProject appends this text to the family's folder again, so it has
        // to stay a relative path.
        int slash = relative.ReverseFind('\\');
        if (slash <= 0)
            continue;  // a project file at the top names no template folder
        SString name = relative.Left(slash);
        // "Default" goes to the front and is thus the one selected below; the others are appended
        // in the order the search gave them.
        m_templates.InsertItem(name.CompareNoCase("Default") == 0 ? 0 : m_templates.GetItemCount(), 0, TextOf(name));
    }
    if (m_templates.GetItemCount() > 0)
        m_templates.SetSelection(0);
}

SString PDlgNewProject::GetSelectedTemplate() const
{
    SArray<int> selected;
    if (m_templates.GetSelectedItems(&selected) < 1)
        return SString("");
    return m_templates.GetItemText(selected.Get(0), 0);
}

void PDlgNewProject::Warn(const char* text, const char* caption)
{
    // Kept before the box opens, since the box holds up this call until the user closes it.
    m_lastWarning = text;
    ShowSdkMessageBox(GetHandle(), text, caption, MB_OK | MB_ICONEXCLAMATION);
}

// The template's project file is named after its folder; a folder whose
// project file is named otherwise gives its first one.
bool PDlgNewProject::CopyTemplate(const SString& templateFolder, const SString& projectFolder, const SString& target)
{
    // The folder comes with a trailing backslash, which is cut before the last part is taken:
    // "C:\T\Basic\" gives "Basic", and the file looked for first is "Basic.mvk".
    SString folderName = templateFolder.Left(templateFolder.GetLength() - 1);
    folderName = folderName.Mid(folderName.ReverseFind('\\') + 1);
    SString fileName = folderName + ".mvk";
    if (!m_disk.IsFile(TextOf(templateFolder + fileName))) {
        SStringArray files;
        if (m_disk.Find(&files, TextOf(templateFolder + "*.mvk"), SDisk::FILES) < 1)
            return false;
        fileName = files.Get(0).Mid(templateFolder.GetLength());
    }
    // Where the project file lies right after the copy, still under the template's file name.
    SString copied = projectFolder + fileName;
    if (!m_disk.CopyFolder(TextOf(templateFolder), TextOf(projectFolder)))
        return false;
    // The rename is left out when both paths differ at most in case, as for a project named like
    // its template.
    if (copied.CompareNoCase(TextOf(target)) != 0 && !m_disk.RenameFile(TextOf(copied), TextOf(target)))
        return false;
    return NameApplication(target);
}

// The application takes the project's name: its setup, window titles and
// version texts say what the user called it, not the template's name.
bool PDlgNewProject::NameApplication(const SString& projectFile)
{
    PProject project;
    if (!project.Load(TextOf(projectFile)))
        return false;
    // The open documents are read before the name changes and handed back to Save, so the
    // template's tabs go into the renamed project; null says there were none.
    SStringArray tabs;
    int selected = -1;
    bool hasTabs = project.ReadOpenDocuments(&tabs, &selected);
    project.name = m_name.GetText();
    return project.Save(hasTabs ? &tabs : nullptr, selected);
}

bool PDlgNewProject::CreateProject(bool inDefaultFolder)
{
    // Cleared first, so GetLastWarning speaks of this attempt alone.
    m_lastWarning = "";
    SString templateName = GetSelectedTemplate();
    if (!m_host)
        return false;
    // Create must not look dead to a user who cleared the selection.
    if (templateName.IsEmpty()) {
        Warn("Choose a template first.", "New Project");
        return false;
    }
    SString targetFolder = m_host->GetDefaultProjectsFolder();
    if (!inDefaultFolder) {
        SSelector selector(GetHandle());
        SString chosen = selector.BrowseFolder("Create in...", TextOf(targetFolder), false);
        // Leaving the folder browser without a choice ends the attempt with no warning, and the
        // dialog stays open.
        if (chosen.IsEmpty())
            return false;
        targetFolder = chosen;
    }
    targetFolder = WithBackslash(targetFolder);
    SString templateFolder = m_host->GetTemplateFolder(IsVisualChecked()) + templateName + "\\";
    SString name = m_name.GetText();
    if (!IsProjectName(TextOf(name))) {
        Warn("The project name is not valid.", TextOf(name));
        return false;
    }
    SString projectFolder = targetFolder + name + "\\";
    // Set before the checks that follow, so GetPath names a finished project only after this
    // method has returned true.
    m_path = projectFolder + name + ".mvk";
    SStringArray inside;
    bool folderExisted = m_disk.IsFolder(TextOf(projectFolder));
    // An existing folder is accepted as long as it is empty; a project file of that name, or any
    // file or folder found inside, refuses the name.
    if (m_disk.IsExist(TextOf(m_path)) ||
        (folderExisted && m_disk.Find(&inside, TextOf(projectFolder + "*"), SDisk::FILES | SDisk::DIRS) > 0)) {
        Warn("This project name already exists.\nPlease choose another one.", TextOf(name));
        return false;
    }
    // At this point the folder is missing or was found empty, which is what lets the failure path
    // below delete it whole.
    if (CopyTemplate(templateFolder, projectFolder, m_path))
        return true;
    // Nothing half-made stays behind: the folder goes, or is emptied when it
    // was there (empty) before.
    m_disk.DeleteFolder(TextOf(projectFolder), true);
    if (folderExisted)
        m_disk.CreateFolder(TextOf(projectFolder), true);
    Warn("The project could not be created.", TextOf(name));
    return false;
}

LRESULT PDlgNewProject::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        OnCreated();
        break;
    // The bar's buttons only choose the family, so its message means the list has to be read anew.
    case SCM_TOOLBAR:
        FillTemplates();
        break;
    case SCM_BUTTON + 1: {
        int id = reinterpret_cast<SWnd*>(wParam) ? reinterpret_cast<SWnd*>(wParam)->GetId() : 0;
        // The button decides the target: Create takes the default projects folder, the other one
        // asks. When CreateProject fails the dialog is not ended, and the user can correct the
        // input.
        if ((id == ID_CREATE || id == ID_CREATE_IN) && CreateProject(id == ID_CREATE))
            EndModalOk();
        else if (id == ID_CANCEL)
            EndModalCancel();
        break;
    }
    case SWM_MODAL_ENTER:
        // Enter acts like the Create button. After a failure the message is answered with -1 here
        // and does not reach the base class.
        if (CreateProject(true))
            break;
        return -1;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
