// The main window's menus, commands, greying rules and keys, the project's
// life cycle in the window, and the builds started from it.
#include "PWndApp.h"

#include "IdeFolders.h"
#include "PBug.h"
#include "PBuild.h"
#include "PDlgBusy.h"
#include "PDoc.h"
#include "PThreadProject.h"
#include "PSetupMaker.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SPath.h"
#include "SMessageBox.h"
#include "SRegistry.h"
#include "SSelector.h"
#include "SdkCommandLine.h"

namespace {

// One row per menu entry, in menu order; id 0 is a separator, a picture of
// -1 none. The Recent Projects entry is a pop-up (MENU_RECENT).
struct MenuRow {
    // A PMenuIndex value, used directly as the subscript of m_menus when BuildMenus runs through
    // the rows.
    int menu;
    // The command id OnCommand receives. Two values are special in BuildMenus: 0 inserts a
    // separator, 5500 attaches the recent projects pop-up.
    int id;
    // The part after the tab only labels the shortcut; a row binds no key, so a new shortcut needs
    // its own handling elsewhere, such as HandleKey.
    const char* text;
    int picture;
};

// A new id here does nothing until OnCommand has a branch for it, and it must stay out of 5500 to
// 5549, which OnCommand reads as recent projects.
const MenuRow kMenuRows[] = {
    {MENU_FILE, 5001, "New Project\tCtrl+N", 0},
    {MENU_FILE, 5002, "Open Project\tCtrl+O", 1},
    {MENU_FILE, 5003, "Save Project", 2},
    {MENU_FILE, 5004, "Close Project", -1},
    {MENU_FILE, 0, nullptr, -1},
    {MENU_FILE, 5005, "Save File\tCtrl+S", 3},
    {MENU_FILE, 5006, "Save All\tCtrl+Shift+S", 4},
    {MENU_FILE, 0, nullptr, -1},
    {MENU_FILE, 5007, "Print File...\tCtrl+P", 5},
    {MENU_FILE, 0, nullptr, -1},
    {MENU_FILE, 5500, "Recent Projects", -1},
    {MENU_FILE, 0, nullptr, -1},
    {MENU_FILE, 5008, "Quit", 6},
    {MENU_EDIT, 5051, "Undo\tCtrl+Z", 7},
    {MENU_EDIT, 0, nullptr, -1},
    {MENU_EDIT, 5052, "Cut\tCtrl+X", 8},
    {MENU_EDIT, 5053, "Copy\tCtrl+C", 9},
    {MENU_EDIT, 5054, "Paste\tCtrl+V", 10},
    {MENU_EDIT, 5055, "Delete\tDel", 11},
    {MENU_EDIT, 0, nullptr, -1},
    {MENU_EDIT, 5056, "Select all\tCtrl+A", -1},
    {MENU_EDIT, 0, nullptr, -1},
    {MENU_EDIT, 5057, "Find\tCtrl+F", 12},
    {MENU_EDIT, 5058, "Replace\tCtrl+H", 13},
    {MENU_EDIT, 5059, "Go To...\tCtrl+G", 14},
    {MENU_PROJECT, 5101, "Application", 16},
    {MENU_PROJECT, 5102, "Versions", 16},
    {MENU_BUILD, 5151, "Generate HTML Code", 17},
    {MENU_BUILD, 0, nullptr, -1},
    {MENU_BUILD, 5152, "Test\tF5", 18},
    {MENU_BUILD, 5153, "Build\tF7", 17},
    {MENU_BUILD, 5154, "Build && Run\tF6", 19},
    {MENU_BUILD, 5155, "Build All", 17},
    {MENU_BUILD, 0, nullptr, -1},
    {MENU_BUILD, 5156, "Make Setup", 20},
    {MENU_BUILD, 5157, "Make All Setups", 20},
    {MENU_VISUAL, 5201, "Predefined Codes", -1},
    {MENU_DEBUG, 5251, "Toggle Breakpoint\tF9", 23},
    {MENU_DEBUG, 5252, "Delete All Breakpoints", -1},
    {MENU_DEBUG, 0, nullptr, -1},
    {MENU_DEBUG, 5253, "Continue\tF5", 24},
    {MENU_DEBUG, 5254, "Stop", 31},
    {MENU_DEBUG, 5255, "Step Over\tF10", 25},
    {MENU_DEBUG, 5256, "Step Into\tF11", 26},
    {MENU_DEBUG, 5257, "Step Out\tF12", 27},
    {MENU_TOOLS, 5301, "Preferences", 15},
    {MENU_TOOLS, 0, nullptr, -1},
    {MENU_TOOLS, 5302, "Pok-Application Folder", -1},
    {MENU_TOOLS, 5303, "Extension Folder", -1},
    {MENU_WINDOW, 5352, "Help\tCtrl+F1", -1},
    {MENU_WINDOW, 5353, "Alerts", -1},
    {MENU_WINDOW, 5354, "Tool Window 1", -1},
    {MENU_WINDOW, 5355, "Tool Window 2", -1},
    {MENU_WINDOW, 5356, "Tool Window 3", -1},
    {MENU_WINDOW, 0, nullptr, -1},
    {MENU_WINDOW, 5351, "Reset Layout && Restart", -1},
    {MENU_HELP, 5401, "Help\tF1", 21},
    {MENU_HELP, 0, nullptr, -1},
    {MENU_HELP, 5403, "Online Help", 21},
    {MENU_HELP, 5402, "Video Tutorials", 30},
    {MENU_HELP, 5404, "Forum", 29},
    {MENU_HELP, 0, nullptr, -1},
    {MENU_HELP, 5405, "About...", 22},
};

// The id names a whole pop-up on the menu bar. UpdateProjectCommands uses it to grey an entire
// menu at once during a test run.
struct BarEntry {
    int menu;
    int id;
    const char* text;
};
const BarEntry kBarEntries[] = {
    {MENU_FILE, 5000, "File"},       {MENU_EDIT, 5050, "Edit"},   {MENU_PROJECT, 5100, "Project"},
    {MENU_BUILD, 5150, "Build"},     {MENU_VISUAL, 5200, "Visual Code"},
    {MENU_DEBUG, 5250, "Debug"},     {MENU_TOOLS, 5300, "Tools"}, {MENU_WINDOW, 5350, "Window"},
    {MENU_HELP, 5400, "Help"},
};

// Always grey: Generate HTML Code has no action, and no address of the
// online help, the forum or the home page is configured.
const int kWaitingCommands[] = {5151, 5403, 5404, 5406};

// Asked in two places: BuildMenus inserts such an entry disabled, and OnCommand drops the id if it
// arrives by some other way.
bool IsWaiting(int id)
{
    for (int waiting : kWaitingCommands) {
        if (waiting == id)
            return true;
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- menus

void PWndApp::BuildMenus()
{
    // Starts after MENU_BAR, which is made as a bar below, and runs past MENU_HELP to include
    // MENU_RECENT. The pop-ups must exist before the rows attach or fill them.
    for (int i = MENU_FILE; i < MENU_COUNT; i++)
        m_menus[i].CreatePopup(GetHandle());
    m_menus[MENU_BAR].CreateBar(GetHandle());
    // Ends at MENU_HELP: the recent projects menu gets no image list, as RebuildRecentMenu inserts
    // its items with picture -1.
    for (int i = MENU_FILE; i <= MENU_HELP; i++)
        m_menus[i].SetImageList(m_menuImages.GetHandle());
    for (const MenuRow& row : kMenuRows) {
        SMenu& menu = m_menus[row.menu];
        // The recent projects row attaches a menu that is still empty here. RebuildRecentMenu
        // refills that pop-up on its own, so the File menu never has to be rebuilt for it.
        if (row.id == 0)
            menu.InsertSeparator(0, -1);
        else if (row.id == 5500)
            menu.InsertPopupItem(row.id, &m_menus[MENU_RECENT], row.text, -1, -1, 0, false, false);
        else
            menu.InsertItem(row.id, row.text, row.picture, -1, 0, false, IsWaiting(row.id));
    }
    for (const BarEntry& entry : kBarEntries)
        m_menus[MENU_BAR].InsertPopupItem(entry.id, &m_menus[entry.menu], entry.text, -1, -1, 0, false, false);
    SetMenu(m_menus[MENU_BAR].GetHandle(), false);
}

// Item i gets id 5500 + i, and OnCommand subtracts 5500 to index the same list, so the menu must
// be rebuilt after each change of the list. The third path, index 2, has id 5502.
void PWndApp::RebuildRecentMenu()
{
    SMenu& recent = m_menus[MENU_RECENT];
    recent.RemoveAllItems();
    const SStringArray& paths = m_preferences.recentProjects;
    for (int i = 0; i < paths.GetCount(); i++)
        recent.InsertItem(5500 + i, TextOf(paths.Get(i)), -1, -1, 0, false, false);
}

void PWndApp::AddRecentProject(const char* path)
{
    m_preferences.AddRecentProject(path);
    RebuildRecentMenu();
}

void PWndApp::ClearRecentFiles()
{
    m_preferences.ClearRecentProjects();
    RebuildRecentMenu();
}

// ---------------------------------------------------------------- greying

void PWndApp::UpdateProjectCommands(bool testRunning)
{
    // A test run counts only while a project is open, so ResetProject and the other callers
    // passing false always reach the full set of rules below.
    bool open = m_project.IsOpen();
    bool running = testRunning && open;
    // During a run the menus are greyed as a whole, all but Debug and Help; with no run the same
    // loop enables them again.
    for (const BarEntry& entry : kBarEntries) {
        if (entry.menu != MENU_DEBUG && entry.menu != MENU_HELP)
            m_menus[MENU_BAR].Enable(entry.id, !running);
    }
    m_toolBar.EnableButton(5001, !running);
    m_toolBar.EnableButton(5406, false);
    m_toolBar.EnableButton(5002, !running);
    // The five stepping commands, 5253 to 5257, are the reverse of the rest: enabled only during a
    // run, in the menu and on the tool bar alike.
    for (int id = 5253; id <= 5257; id++) {
        m_menus[MENU_DEBUG].Enable(id, running);
        m_toolBar.EnableButton(id, running);
    }
    // The single entries below keep their last state during a run, since their menus are greyed on
    // the bar. The version box is locked so that the current version cannot change under the
    // running program.
    if (running) {
        m_toolBar.EnableButton(5003, false);
        m_toolBar.EnableButton(5152, false);
        m_toolBar.EnableButton(5153, false);
        m_versionBox.Enable(false);
        SetMenu(m_menus[MENU_BAR].GetHandle(), true);
        return;
    }
    // With no current version the type is -1, so Build & Run and Make Setup stay grey. Make All
    // Setups needs only an open project, because it goes through the versions itself.
    bool executable = GetCurrentVersionType() == VERSION_EXECUTABLE;
    m_menus[MENU_FILE].Enable(5003, open);
    m_menus[MENU_FILE].Enable(5004, open);
    m_menus[MENU_PROJECT].Enable(5101, open);
    m_menus[MENU_PROJECT].Enable(5102, open);
    m_menus[MENU_BUILD].Enable(5152, open);
    m_menus[MENU_BUILD].Enable(5153, open);
    m_menus[MENU_BUILD].Enable(5154, open && executable);
    m_menus[MENU_BUILD].Enable(5155, open);
    m_menus[MENU_BUILD].Enable(5156, open && executable);
    m_menus[MENU_BUILD].Enable(5157, open);
    m_menus[MENU_DEBUG].Enable(5251, open);
    m_menus[MENU_DEBUG].Enable(5252, open);
    m_toolBar.EnableButton(5003, open);
    m_toolBar.EnableButton(5152, open);
    m_toolBar.EnableButton(5153, open);
    m_versionBox.Enable(open);
    m_resourceCtrl.ShowWindow(open ? SW_SHOW : SW_HIDE);
    // Setting the bar again redraws it with the new greying.
    SetMenu(m_menus[MENU_BAR].GetHandle(), true);
}

// ---------------------------------------------------------------- commands

void PWndApp::OnCommand(int id)
{
    // Fifty ids are reserved, 5500 to 5549. An id past the end of the list is swallowed here and
    // does not fall through to the switch.
    if (id >= 5500 && id < 5550) {
        int index = id - 5500;
        if (index < m_preferences.recentProjects.GetCount()) {
            // Held in a local because OpenProject ends in AddRecentProject, which changes the list
            // this path is read from.
            SString path = m_preferences.recentProjects.Get(index);
            OpenProject(TextOf(path));
        }
        return;
    }
    if (IsWaiting(id))
        return;
    if (id >= 5451 && id <= 5457) {
        RunHelpCommand(id);
        return;
    }
    switch (id) {
    case 5001: NewProject(); break;
    case 5002: ChooseProjectToOpen(); break;
    case 5003: SaveProject(); break;
    case 5004: CloseProject(); break;
    case 5005: SaveCurrentDocument(); break;
    case 5006: SaveAll(); break;
    case 5008: Close(); break;
    case 5152: RunDebug(); break;
    // -1 is no version's index, which makes BuildVersion fall back to the current version.
    case 5153: BuildVersion(-1, nullptr, true); break;
    case 5251: ToggleBreakpoint(); break;
    case 5252: DeleteAllBreakpoints(); break;
    // The codes sent to the debugger are the same ones HandleKey sends for F5, F10, F11 and F12,
    // so menu and keyboard must be changed together.
    case 5253: SendDebugCommand(116); break;
    case 5254: StopTestRun(); break;
    case 5255: SendDebugCommand(121); break;
    case 5256: SendDebugCommand(122); break;
    case 5257: SendDebugCommand(123); break;
    case 5154: BuildAndRun(); break;
    case 5155: BuildAll(); break;
    case 5156: BuildAndMakeSetup(); break;
    case 5157: BuildAndMakeAllSetups(); break;
    case 5302: StartInShell(TextOf(GetPokAppsFolder())); break;
    case 5303: StartInShell(TextOf(GetExtensionsFolder())); break;
    case 5351: ResetLayoutAndRestart(); break;
    case 5101: EditApplication(); break;
    case 5102: EditVersions(); break;
    case 5201: EditPreCodes(); break;
    case 5301: EditPreferences(); break;
    case 5401: OpenHelp(); break;
    case 5402: ShowVideoTutorials(); break;
    case 5405: ShowAbout(); break;
    default:
        // The print command and the nine Edit commands share one handler, which tells them apart
        // by id.
        if (id == 5007 || (id >= 5051 && id <= 5059))
            RunEditCommand(id);
        // The Window entries follow the order of PBarKey: 5352 gives key 0, the Help bar, and 5356
        // gives key 4, the third tool window. The entry's check mark is the state being reversed.
        if (id >= 5352 && id <= 5356)
            ShowBar(id - 5352, !m_menus[MENU_WINDOW].IsChecked(id), false);
        break;
    }
}

// Answers true only for F10 during a test run; every other path answers false, even after it has
// run a command. In Windows a plain F10 otherwise activates the menu bar, which would get in the
// way of stepping.
bool PWndApp::HandleKey(WPARAM key, bool system)
{
    // GetKeyState sets the high bit of its result while a key is down, so a negative value means
    // pressed.
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool running = IsTestRunning();
    // Keys do not pass through the greyed menus, so F6 and F7 must check for themselves that a
    // version is chosen and that no test runs.
    bool versionKnown = GetCurrentVersionIndex() >= 0;
    switch (key) {
    case 'S':
        if (!control)
            return false;
        if (GetKeyState(VK_SHIFT) < 0) {
            SaveAll();
        } else {
            SaveCurrentDocument();
        }
        return false;
    case VK_F1:
        // Ctrl+F1 toggles the Help bar; F1 alone, or with Ctrl and Shift together, opens the
        // documentation.
        if (control && GetKeyState(VK_SHIFT) >= 0)
            ShowBar(BAR_HELP, false, true);
        else
            OpenHelp();
        return false;
    case VK_F5:
        // F5 has two meanings: it continues a program under test and otherwise starts the test
        // run.
        if (running)
            SendDebugCommand(116);
        else
            RunDebug();
        return false;
    case VK_F10:
        if (!running)
            return false;
        SendDebugCommand(121);
        return true;
    case VK_F11:
    case VK_F12:
        if (running)
            SendDebugCommand(key == VK_F11 ? 122 : 123);
        return false;
    case VK_F6:
        if (!running && versionKnown)
            BuildAndRun();
        return false;
    case VK_F7:
        if (!running && versionKnown)
            BuildVersion(-1, nullptr, true);
        return false;
    default:
        return false;
    }
}

// A cancelled dialog or an empty selection changes nothing. The checks on the chosen file are left
// to OpenProject.
void PWndApp::ChooseProjectToOpen()
{
    SSelector selector;
    selector.SetOwner(GetHandle());
    SStringArray filters;
    filters.Add("Mivoka Files (*.mvk)|*.mvk");
    if (!selector.OpenFile(0, &filters, TextOf(GetProjectsFolder()), nullptr, 0) || selector.GetFileCount() < 1)
        return;
    OpenProject(TextOf(selector.GetFile(0)));
}

// The stored placement and layout are cleared first, then both flags are set before Close, because
// the window may already be gone when Close returns. A window handle that remains afterwards means
// the close was refused.
void PWndApp::ResetLayoutAndRestart()
{
    ClearPlacement(kIdeRegistryCompany, kIdeRegistryApplication, "Window");
    m_layout.ResetRegistry(kIdeRegistryCompany, kIdeRegistryApplication, "GUI");
    m_restart = true;
    m_keepLayoutOff = true;
    Close();
    // A refused close keeps the IDE: no restart then.
    if (GetHandle()) {
        m_restart = false;
        m_keepLayoutOff = false;
    }
}

void PWndApp::OnClose()
{
    // The test run holds this window's thread: it must end first.
    if (IsTestRunning()) {
        ShowSdkMessageBox(GetHandle(), "You cannot close it while debugging.", "Warning", MB_OK | MB_ICONWARNING);
        return;
    }
    // The user can still cancel here, over a document or the project. The parser is stopped only
    // after this succeeds, so a refused close leaves a working IDE.
    if (!CloseProject())
        return;
    StopParser();
    Destroy();
}

void PWndApp::OnFilesDropped(const SStringArray* files)
{
    // The run holds the open project; a drop must not close it under it.
    if (!files || files->GetCount() < 1 || IsTestRunning())
        return;
    // Only the first dropped file is used; OpenProject reports one that is no project.
    OpenProject(TextOf(files->Get(0)));
}

// ---------------------------------------------------------------- project

bool PWndApp::OpenProject(const char* path)
{
    // The file is read before anything closes: a file that is no project
    // leaves the open project (and its unsaved changes) alone.
    PProject probe;
    // A null or empty path is refused before Load is tried, and the message then shows no name.
    if (!path || !*path || !probe.Load(path)) {
        SString text = SString("Cannot open the project ") + (path ? path : "") + ".";
        ShowSdkMessageBox(GetHandle(), TextOf(text), "Mivoka", MB_OK | MB_ICONWARNING);
        return false;
    }
    // The answer may be Cancel even though the new file is good; the old project then stays open.
    if (!CloseProject())
        return false;
    // CloseProject returns at once when nothing is open, without resetting anything, so the window
    // is brought to its empty state here in either case.
    ResetProject();
    if (!m_project.Load(path))
        return false;
    SString res = m_project.GetResFolder();
    SDisk disk;
    // Names are appended to res directly, so it must end in a backslash. The rename has to come
    // before ReopenDocuments, because ReopenEntry accepts only vcg.gen at the top of the folder.
    if (disk.IsFolder(TextOf(res + "VisualCode"))) {
        disk.RenameFolder(TextOf(res + "VisualCode"), TextOf(res + "vcg"));
        if (disk.IsFile(TextOf(res + "VisualCode.gen")))
            disk.RenameFile(TextOf(res + "VisualCode.gen"), TextOf(res + "vcg.gen"));
    }
    // Must come before ReloadParser: it sets m_currentVersion, which goes into the parser's
    // snapshot.
    FillVersionBox();
    ReloadParser();
    // Creates the folder of each resource kind that is missing, before the tree is refreshed.
    for (int kind = 0; kind < RESOURCE_KINDS; kind++) {
        SString folder = res + TextOf(PResourceCtrl::GetKindFolderName(kind)) + "\\";
        if (!disk.IsFolder(TextOf(folder)))
            disk.CreateFolder(TextOf(folder), true);
    }
    m_resourceCtrl.RefreshAll();
    ReopenDocuments();
    if (PDoc* current = m_documentStrip.GetCurrentDoc())
        UpdateDocumentCommands(current);
    AddRecentProject(TextOf(m_project.GetPath()));
    // Waits until the current version is known, since the greying of Build & Run and Make Setup
    // depends on its type.
    UpdateProjectCommands(false);
    UpdateTitle(false);
    Redraw();
    return true;
}

bool PWndApp::CloseProject()
{
    if (!m_project.IsOpen())
        return true;
    // The false only asks and saves; no tab closes yet. Both questions come before
    // RemoveAllDocuments, so a Cancel at the second still leaves every tab open. SaveProject also
    // needs the tabs in place, as it records them in the project file.
    if (!QueryCloseAllDocuments(false))
        return false;
    if (!AskSaveProject())
        return false;
    RemoveAllDocuments();
    ResetProject();
    return true;
}

// A user who saves all expects the title's mark to go: the project file,
// which records the tabs and the application's settings, is saved too.
void PWndApp::SaveAll()
{
    // A document that fails to save does not hold back the project file, unlike in PrepareBuild,
    // where it stops the build.
    SaveAllDocuments();
    if (m_project.IsOpen() && m_project.IsModified())
        SaveProject();
    WakeParser();
}

// True means the caller may go on: nothing to save, No, or a Yes whose save succeeded. Cancel and
// a failed save both answer false, so no changes are lost by closing after them.
bool PWndApp::AskSaveProject()
{
    if (!m_project.IsModified())
        return true;
    int answer = ShowSdkMessageBox(GetHandle(), "Do you want to save the project?",
                                   TextOf(m_project.GetFileName()), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDNO)
        return true;
    return SaveProject();
}

bool PWndApp::SaveProject()
{
    if (!m_project.IsOpen())
        return false;
    // The project keeps its tabs as paths inside its res folder.
    SString res = m_project.GetResFolder();
    SStringArray open, relative;
    ListOpenDocuments(&open);
    int selected = -1;
    PDoc* current = m_documentStrip.GetCurrentDoc();
    for (int i = 0; i < open.GetCount(); i++) {
        SString path = open.Get(i);
        // Documents outside the res folder are left out of the saved list. The comparison ignores
        // case, as Windows paths do.
        if (path.Left(res.GetLength()).CompareNoCase(TextOf(res)) != 0)
            continue;
        // The index counts the saved entries, not the tabs. With one outside file first and the
        // current document third, selected becomes 1, not 2. It stays -1 when the current document
        // is itself outside.
        if (current && current->GetPath() == path)
            selected = relative.GetCount();
        // With res as C:\P\res\, nine characters long, C:\P\res\vcg.gen is stored as vcg.gen.
        // ReopenEntry puts the folder back in front.
        relative.Add(path.Mid(res.GetLength()));
    }
    if (m_project.Save(&relative, selected)) {
        UpdateTitle(false);
        return true;
    }
    ShowSdkMessageBox(GetHandle(), TextOf(SString("The project ") + TextOf(m_project.GetPath()) + " cannot be saved."),
                      "Mivoka", MB_OK | MB_ICONWARNING);
    // The project stays marked as modified after a failed save, so closing it asks again.
    UpdateTitle(true);
    return false;
}

// Empties the window but does not touch m_documents, so open documents must be removed first, as
// CloseProject does. The project and the version name are cleared before UpdateProjectCommands,
// which reads both.
void PWndApp::ResetProject()
{
    m_project.Clear();
    m_resourceCtrl.RefreshAll();
    m_documentStrip.ResetTabs();
    m_versionBox.ResetContent();
    m_currentVersion = "";
    UpdateProjectCommands(false);
    // The title is set directly because UpdateTitle does nothing without an open project.
    SetText(TextOf(SString("Mivoka ") + kIdeVersion));
    ClearAlerts();
    Redraw();
}

// Not only a display matter: this also sets the project's modified flag, which decides whether
// AskSaveProject asks. A modified project shows "* - " after its file name, an unmodified one " -
// ".
void PWndApp::UpdateTitle(bool modified)
{
    if (!m_project.IsOpen())
        return;
    m_project.SetModified(modified);
    SString title = m_project.GetFileName() + (modified ? "* - " : " - ") + "Mivoka " + kIdeVersion;
    SetText(TextOf(title));
}

void PWndApp::FillVersionBox()
{
    if (!m_project.IsOpen())
        return;
    m_versionBox.ResetContent();
    for (int i = 0; i < m_project.GetVersionCount(); i++)
        m_versionBox.InsertItem(-1, TextOf(m_project.GetVersion(i)->name));
    // Filling the box returns to the project's default version, whatever was chosen before. The
    // name is stored as it is; GetCurrentVersionIndex later looks it up.
    m_currentVersion = m_project.defaultVersion;
    m_versionBox.SelectString(-1, TextOf(m_currentVersion), true);
}

bool PWndApp::SelectVersion(const char* name)
{
    if (m_versionBox.SelectString(-1, name, true) < 0)
        return false;
    // The name is read back from the box, so m_currentVersion holds the text of the entry chosen.
    // The greying follows the new version's type, and the parser reads the sources again for it.
    m_currentVersion = m_versionBox.GetSelectedText();
    UpdateProjectCommands(false);
    ReloadParser();
    return true;
}

SString PWndApp::GetVersionName(int index) const
{
    PProjectVersion* version = m_project.GetVersion(index);
    return version ? version->name : SString();
}

// The current version is kept by name and looked up at each call, so it does not depend on
// positions in the list. With no version chosen the answer is -1, which the callers pass on to
// GetVersion to get null.
int PWndApp::GetCurrentVersionIndex() const
{
    return m_currentVersion.IsEmpty() ? -1 : m_project.FindVersion(TextOf(m_currentVersion));
}

int PWndApp::GetCurrentVersionType() const
{
    PProjectVersion* version = m_project.GetVersion(GetCurrentVersionIndex());
    return version ? version->type : -1;
}

SString PWndApp::GetCurrentVersionCommandLine() const
{
    PProjectVersion* version = m_project.GetVersion(GetCurrentVersionIndex());
    return version ? version->commandLine : SString();
}

// ---------------------------------------------------------------- build

bool PWndApp::PrepareBuild()
{
    ClearAlerts();
    if (GetCurrentVersionIndex() < 0)
        return false;
    // The build steps are given the project, not the editors, so unsaved text must reach the disk
    // first. A failed save stops the build.
    if (!SaveAllDocuments())
        return false;
    // A missing document or a kind outside the known range stops the build; otherwise each
    // editor's pop-ups are closed before the build goes on.
    for (int i = 0; i < m_documents.GetCount(); i++) {
        PDoc* document = m_documents.Get(i);
        if (!document || document->GetKind() < 0 || document->GetKind() >= DOC_KIND_COUNT)
            return false;
        document->ClosePopups();
    }
    if (!PrepareBuildSources(m_project))
        return false;
    // The parser is woken only after PrepareBuildSources has succeeded, so it starts from the
    // prepared sources; the dialogs in the tree are refreshed for the same state.
    WakeParser();
    m_resourceCtrl.RefreshKind(RESOURCE_DIALOG);
    return true;
}

bool PWndApp::BuildVersion(int index, SString* builtPath, bool showProgress)
{
    // Any index without a version selects the current one: in a project of three versions, both -1
    // and 3 do.
    if (!m_project.GetVersion(index))
        index = GetCurrentVersionIndex();
    PProjectVersion* version = m_project.GetVersion(index);
    // The version is checked first, so a call without one neither clears the alerts nor saves
    // documents. PrepareBuild also requires a current version, even when index names another.
    if (!version || !PrepareBuild())
        return false;
    PDlgBusy busy;
    // Created even when progress is not wanted, because BuildProjectVersion reports to it;
    // showProgress decides only whether it is seen.
    busy.Create("Building...", GetHandle());
    busy.SetText("Loading project...");
    busy.SetProgress(10);
    if (showProgress) {
        busy.ShowWindow(SW_SHOW);
        busy.Redraw();
    }
    PBuildOutcome outcome;
    bool built = BuildProjectVersion(m_project, index, PRuntimeImages(m_resourceModule), &m_modules, &outcome, &busy);
    busy.Destroy();
    // Written after a failed build too, so the caller must go by the return value before using the
    // path.
    if (builtPath)
        *builtPath = outcome.builtPath;
    // The window keeps its own copies, and true deletes the records held by outcome.
    if (outcome.bugs.GetCount() > 0)
        ShowBugs(&outcome.bugs, true);
    SetStatusText(TextOf(built ? SString("Built ") + TextOf(outcome.builtPath) : outcome.message));
    return built;
}

void PWndApp::BuildAndRun()
{
    SString built;
    if (BuildVersion(-1, &built, true))
        StartInShell(TextOf(built));
}

void PWndApp::BuildAll()
{
    int count = m_project.GetVersionCount();
    int succeeded = 0;
    SString failed;
    SArray<PBug*> kept;
    for (int i = 0; i < count; i++) {
        if (BuildVersion(i, nullptr, true)) {
            succeeded++;
            continue;
        }
        failed += failed.IsEmpty() ? "" : ", ";
        failed += m_project.GetVersion(i)->name;
        // PrepareBuild cleared the alerts for this version, so m_bugs holds only its own records.
        // They are copied because the next build deletes them from the list.
        for (int b = 0; b < m_bugs.GetCount(); b++)
            kept.Add(new PBug(*m_bugs.Get(b)));
    }
    // Each build clears the alerts: every failed version's records come back.
    if (kept.GetCount() > 0)
        ShowBugs(&kept, true);
    SString summary = SString("Built ") + TextOf(IntToString(succeeded)) + " of " +
                      TextOf(IntToString(count)) + " versions";
    summary += failed.IsEmpty() ? SString(".") : SString("; ") + TextOf(failed) + " failed.";
    // Set last, as every BuildVersion call writes its own outcome to the status bar. With no
    // versions it reads "Built 0 of 0 versions."
    SetStatusText(TextOf(summary));
}

// ---------------------------------------------------------------- setups

namespace {

// The busy box's bar as the setup maker moves it.
class BusySetupProgress : public PSetupProgress {
public:
    // Keeps only the pointer, so the box must outlive this object; MakeSetup declares it after the
    // box for that reason.
    explicit BusySetupProgress(PDlgBusy* busy) : m_busy(busy) {}
    void SetBar(int percent) override { m_busy->SetProgress(percent); }

private:
    PDlgBusy* m_busy;
};

}  // namespace

bool PWndApp::MakeSetup(int index)
{
    if (!m_project.GetVersion(index))
        index = GetCurrentVersionIndex();
    if (!m_project.GetVersion(index))
        return false;
    // Loaded before the busy box is created, so a failure can return without anything to take
    // down.
    SFileMem stub;
    if (!PRuntimeImages(m_resourceModule).LoadSetupStub(&stub)) {
        SetStatusText("The setup stub cannot be read.");
        return false;
    }
    PDlgBusy busy;
    busy.Create("Making Setup...", GetHandle());
    busy.SetText(TextOf(GetProjectSetupPath(m_project)));
    busy.SetProgress(10);
    busy.ShowWindow(SW_SHOW);
    busy.Redraw();
    BusySetupProgress progress(&busy);
    PSetupOutcome outcome;
    bool made = MakeProjectSetup(m_project, index, &stub, &progress, &outcome);
    busy.Destroy();
    SetStatusText(TextOf(made ? SString("Setup written: ") + TextOf(outcome.setupPath) : outcome.message));
    return made;
}

void PWndApp::BuildAndMakeSetup()
{
    // MakeSetup does not build anything itself, so it runs only after the build of the same
    // current version succeeded.
    if (BuildVersion(-1, nullptr, true))
        MakeSetup(-1);
}

// Stops at the first version that does not build; a version without a
// setup (a module) leaves its reason on the status bar and the next goes on.
void PWndApp::BuildAndMakeAllSetups()
{
    for (int i = 0; i < m_project.GetVersionCount(); i++) {
        if (!BuildVersion(i, nullptr, true))
            return;
        MakeSetup(i);
    }
}

// ---------------------------------------------------------------- re-parse

PApp* PWndApp::GetApp()
{
    // Null before the parser exists, so callers must check the answer.
    return m_parser ? m_parser->GetApp() : nullptr;
}

PSource* PWndApp::GetSource()
{
    return m_parser ? m_parser->GetSource() : nullptr;
}

void PWndApp::WakeParser()
{
    if (!m_parser || !m_project.IsOpen())
        return;
    // The snapshot comes before the post, so the worker's task starts from the project, version
    // and modules as they are now.
    m_parser->TakeSnapshot(m_project, TextOf(m_currentVersion), m_modules);
    m_parser->PostTask(0LL, 0);
}

void PWndApp::ReloadParser()
{
    if (!m_parser || !m_project.IsOpen())
        return;
    m_parser->TakeSnapshot(m_project, TextOf(m_currentVersion), m_modules);
    // Called directly instead of posted, so the parse has run when this returns and OpenProject
    // can go on to reopen the documents.
    m_parser->Parse();
}

// ---------------------------------------------------------------- saved tabs

// The saved list comes from a shared file: an entry opens only as a known
// kind's file or the visual code, and only inside the res folder.
bool PWndApp::ReopenEntry(const SString& entry)
{
    SString res = m_project.GetResFolder();
    SString path = SPath(TextOf(res + TextOf(entry))).Get();
    // The test is made on the path SPath returns, not on the raw entry, and ignores case as
    // SaveProject does when it writes the list.
    if (entry.IsEmpty() || path.Left(res.GetLength()).CompareNoCase(TextOf(res)) != 0)
        return false;
    SString inside = path.Mid(res.GetLength());
    SDisk disk;
    if (!disk.IsFile(TextOf(path)))
        return false;
    // An entry without a folder can only be the visual code. For forms\main.x the backslash is at
    // 5, giving the folder forms and the name main.x.
    int slash = inside.FindChar('\\');
    if (slash < 0)
        return inside.CompareNoCase("vcg.gen") == 0 && OpenDocument(DOC_VISUAL, TextOf(path));
    SString fileName = inside.Mid(slash + 1);
    // Only files directly in a kind's folder are accepted; a trailing or a second backslash
    // refuses the entry.
    if (fileName.IsEmpty() || fileName.FindChar('\\') >= 0)
        return false;
    int kind = PResourceCtrl::FindKind(TextOf(inside.Left(slash)));
    int documentKind = PResourceCtrl::GetDocumentKind(kind);
    return documentKind >= 0 && OpenDocument(documentKind, TextOf(path));
}

void PWndApp::ReopenDocuments()
{
    SStringArray entries;
    int selected = -1;
    if (!m_project.ReadOpenDocuments(&entries, &selected))
        return;
    // The answers are ignored: an entry whose file has gone is skipped and the others still open.
    for (int i = 0; i < entries.GetCount(); i++)
        ReopenEntry(entries.Get(i));
    if (selected >= 0 && selected < m_documents.GetCount())
        SelectDocument(selected);
}
