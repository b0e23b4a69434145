/*
 * Runs the IDE's main window: it builds the child windows, routes messages to commands and keys,
 * stores the arrangement of bars and tabs, and fills the Alerts pane. SWM_CREATED starts
 * BuildWindow, whose steps build on each other: the frame's own bars, the layout between them, the
 * contents of the layout's bars, and then the stored state. WM_DESTROY writes that state back
 * through SaveState. Error records come in through ShowBugs, which keeps copies in m_bugs until
 * the next ClearAlerts. Program starts and mail pass through replaceable function pointers.
 */
#include "PWndApp.h"

#include "IdeFolders.h"
#include "PBug.h"
#include "PBuild.h"
#include "PDlgBusy.h"
#include "PDoc.h"
#include "PThreadProject.h"
#include "PVisual.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SDisk.h"
#include "SMessageBox.h"
#include "SNetwork.h"
#include "SSplash.h"
#include "SRegistry.h"
#include "SSelector.h"
#include "SVersettaCtrl.h"
#include "ErrorMessageTable.h"
#include "SdkInstance.h"

const char kIdeVersion[] = "0.1.1.14";

namespace {

const int kTopBarId = 1001;
const int kLayoutId = 1002;
const int kSideStripIds[3] = {1003, 1004, 1005};
const int kVersionBoxId = 1007;
const int kStatusBarId = 1008;
const int kAlertsId = 1009;

bool ShellStartDefault(const char* path, const char* arguments)
{
    SDisk disk;
    return disk.Execute(path, arguments ? arguments : "", false);
}

// StartInShell goes through this pointer, so another function can take over the start of programs.
// SetShellStartFunction keeps it from becoming null.
PShellStartFunction g_shellStart = ShellStartDefault;

bool MailDefault(const char* subject, const char* attachment)
{
    SNetwork network;
    return network.OpenModalMail("", subject, "", attachment);
}

// The same arrangement for mail: SendMailWithFile calls whatever is set here.
PMailFunction g_mail = MailDefault;

// The help pane shows the documentation's index once the window is up.
const UINT_PTR kHelpTimer = 1;
const WPARAM kHelpKeyTask = 0x4801;

// The side tabs' registry values and texts by tab value.
const char* const kTabValues[3] = {"TabResource", "TabTool", "TabProperty"};
const char* const kTabTexts[3] = {"Resources", "Tools", "Properties"};

// One bar of the layout: its BAR_ key, its side and break flags, and its first size, which a
// stored layout can replace in RestoreState.
struct BarRow {
    int key;
    int flags;
    int width;
    int height;
};
// In the order they are added: the order decides rows and columns.
const BarRow kBars[] = {
    {BAR_TOOL1, SGuiCtrl::LEFT, 250, 100},
    {BAR_ALERTS, SGuiCtrl::BOTTOM, 100, 80},
    {BAR_TOOL2, SGuiCtrl::RIGHT, 250, 320},
    {BAR_TOOL3, SGuiCtrl::RIGHT, 250, 100},
    {BAR_HELP, SGuiCtrl::BOTTOM | SGuiCtrl::BREAK, 100, 250},
};

}  // namespace

void SetShellStartFunction(PShellStartFunction function)
{
    // Null brings the default back, so StartInShell can call the pointer without a check.
    g_shellStart = function ? function : ShellStartDefault;
}

bool StartInShell(const char* path, const char* arguments)
{
    // A replacement function gets an empty text for missing arguments, never null.
    return g_shellStart(path, arguments ? arguments : "");
}

void SetMailFunction(PMailFunction function)
{
    g_mail = function ? function : MailDefault;
}

bool SendMailWithFile(const char* subject, const char* attachment)
{
    return g_mail(subject, attachment);
}

// ---------------------------------------------------------------- life

PWndApp::PWndApp()
    : m_restart(false), m_keepLayoutOff(false), m_layout(this), m_documentStrip(this), m_resourceCtrl(this)
{
    ListInstalledModules(&m_modules);
}

PWndApp::~PWndApp()
{
    // Each document is deleted while its pointer is still in the list, and removed after that.
    // Taking the first one until none is left needs no index that a removal would shift.
    while (m_documents.GetCount() > 0) {
        delete m_documents.Get(0);
        m_documents.Remove(0);
    }
    StopParser();
    m_bugs.DeleteAll();
    delete m_balloon;
    CloseVideoTutorials();
    // Destroying the window comes last in the body, while the members are still alive: if the
    // window still exists, WM_DESTROY runs SaveState, which reads the strips, the layout and the
    // preferences.
    Destroy();
}

// The worker finishes a parse in progress before it ends.
void PWndApp::StopParser()
{
    // Without a worker there is nothing to stop, and the pointer is cleared below, so a second
    // call is harmless.
    if (!m_parser)
        return;
    m_parser->Stop();
    delete m_parser;
    m_parser = nullptr;
}

bool PWndApp::Create()
{
    return SWnd::Create(WS_OVERLAPPEDWINDOW, "", 0, nullptr, nullptr, nullptr, 0, GetInstanceHandle());
}

LRESULT PWndApp::TopBar::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The version box's selection change reaches the bar it sits in.
    if (msg == SCM_COMBO + 1)
        return SendToParent(msg, wParam, lParam);
    return SControlBarCtrl::OnMessage(msg, wParam, lParam);
}

LRESULT PWndApp::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A case that breaks still passes its message to the base class at the end; a case that
    // returns keeps it from there.
    switch (msg) {
    case SWM_CREATED:
        BuildWindow();
        break;
    case WM_CLOSE:
        // The default handling of WM_CLOSE would destroy the window. Returning 0 leaves that
        // decision to OnClose.
        OnClose();
        return 0;
    case WM_TIMER:
        if (wParam != kHelpTimer)
            break;
        // The timer is meant for one shot, so it is stopped before the index is opened.
        KillTimer(kHelpTimer);
        ShowHelpIndex(nullptr, false);
        return 0;
    case WM_DESTROY:
        // Child windows still exist while their parent handles WM_DESTROY, so the strips and the
        // layout can still be asked for their state.
        SaveState();
        PostQuitMessage(0);
        break;
    case WM_SETFOCUS:
        // A click on the caption activates the frame; the keys belong to
        // the editor that was in use.
        if (PDoc* document = m_documentStrip.GetCurrentDoc()) {
            // A document can be current without having a window yet; the focus then takes its
            // default course.
            if (document->GetWnd() && document->GetWnd()->GetHandle()) {
                document->GetWnd()->SetFocus();
                return 0;
            }
        }
        break;
    case SWM_FILES_DROPPED:
        OnFilesDropped(reinterpret_cast<const SStringArray*>(wParam));
        break;
    case SCM_GUI:
        // lParam is the key of a bar, whose item in the Window menu has the id 5352 plus the key:
        // key 2 belongs to 5354. The item loses its check mark here.
        if (lParam >= 0 && lParam < BAR_COUNT)
            m_menus[MENU_WINDOW].Check(5352 + int(lParam), false);
        break;
    case SCM_COMBO + 1:
        // The new version is stored first, so that the two calls below already find it.
        m_currentVersion = m_versionBox.GetSelectedText();
        UpdateProjectCommands(false);
        ReloadParser();
        break;
    case SCM_MENU:
    case SCM_TOOLBAR:
        // Menu items and toolbar buttons share one set of command ids, so both end in the same
        // handler.
        OnCommand(int(lParam));
        break;
    case SWM_TASK:
        if (wParam != kHelpKeyTask)
            break;
        FinishHelpKey();
        return 0;
    case SWM_KEY_DOWN:
        // GetKeyState is negative while a key is held. F1 is therefore deferred unless Ctrl is
        // down and Shift is up: plain F1 and Ctrl+Shift+F1 are deferred, Ctrl+F1 goes to
        // HandleKey.
        if (wParam == VK_F1 && (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_SHIFT) < 0)) {
            DeferHelpKey();
            // The posted task comes back as SWM_TASK after this key message is done, and
            // FinishHelpKey completes the work there.
            PostTask(kHelpKeyTask, 0);
            break;
        }
        HandleKey(wParam, false);
        break;
    case WM_KEYDOWN:
        HandleKey(wParam, false);
        break;
    case WM_SYSKEYDOWN:
    case SWM_SYSTEM_KEY:
        // A handled system key returns -1 and does not reach the base class. Others go on, so the
        // system's own Alt combinations keep working.
        if (HandleKey(wParam, true))
            return -1;
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------- building the window

void PWndApp::BuildWindow()
{
    CreateFolders();
    m_preferences.SetOwner(this);
    // A starting size for the children to be laid out in; RestoreState centres the window and
    // applies the stored placement later.
    Move(0, 0, 1024, 768);
    SetMinSize(800, 600);
    SetText(TextOf(SString("Mivoka ") + kIdeVersion));
    LoadImageLists();
    BuildMenus();
    // The top bar and the status bar are created before the layout, because BuildLayout asks for
    // the client area that is still free.
    BuildTopBar();
    BuildStatusBar();
    BuildLayout();
    // The side strips, the help bar and the alerts are children of the layout's bar windows, so
    // the layout has to exist first.
    BuildSideStrips();
    BuildHelpBar();
    BuildAlerts();
    RECT view;
    m_layout.GetViewClientRect(&view);
    m_documentStrip.Create(nullptr, WS_CHILD | WS_VISIBLE, 0, &view, m_layout.GetView()->GetHandle(),
                           DOCUMENT_STRIP_ID);
    m_documentStrip.SetAnchor(68);
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            // Each strip gets the other two as drop targets, but not itself. All three handles
            // must exist, which is why this is not done while the strips are being created.
            if (i != j)
                m_sideStrips[i].AddDropControl(m_sideStrips[j].GetHandle());
        }
    }
    // The window owns the worker; StopParser ends and deletes it.
    m_parser = new PThreadProject(this);
    m_parser->Start(false);
    ResetProject();
    DragAcceptFiles(true);
    UpdateDocumentCommands();
    RestoreState();
    // The stored layout may have hidden or shown bars, so the check marks are set only after
    // RestoreState.
    for (int key = 0; key < BAR_COUNT; key++)
        m_menus[MENU_WINDOW].Check(5352 + key, IsBarShown(key));
    SetTimer(1000, kHelpTimer);
}

void PWndApp::CreateFolders()
{
    SDisk disk;
    // UserPreCode is among them because GetPreCodeFolder(1) falls back to it when there is no
    // application data folder.
    const char* const folders[] = {"Docs\\", "Templates\\Visual\\", "Templates\\Expert\\", "Extensions\\",
                                   "PokApps\\", "VCG\\DefPreCode\\", "VCG\\UserPreCode\\"};
    for (const char* folder : folders)
        disk.CreateFolder(TextOf(GetIdeSubFolder(folder)), true);
    disk.CreateFolder(TextOf(GetProjectsFolder()), true);
}

void PWndApp::LoadImageLists()
{
    static const int kMenuPictures[] = {154, 155, 157, 158, 160, 164, 174, 161, 153, 152, 156,
                                        162, 166, 169, 170, 167, 159, 151, 150, 171, 168, 163,
                                        165, 188, 189, 190, 191, 192, 193, 194, 195, 196};
    // A picture's place in this table is its index in m_toolImages, which the buttons of both
    // toolbars refer to. An entry put in the middle would shift the pictures of all buttons after
    // it, so new ones belong at the end.
    static const int kToolPictures[] = {154, 155, 157, 158, 160, 164, 153, 152, 156, 161, 150, 151,
                                        163, 165, 184, 183, 185, 186, 187, 189, 190, 191, 192, 196};
    m_sharedIcons[0].Create(32, 32, ILC_COLOR32);
    m_sharedIcons[1].Create(16, 16, ILC_COLOR32);
    // Both lists get the same pictures in the same order, so one index fits either size: 280 is
    // index 0 and 295 is index 15.
    for (int id = 280; id <= 295; id++) {
        m_sharedIcons[0].AddResourceImage(id, "BINARY", false);
        m_sharedIcons[1].AddResourceImage(id, "BINARY", false);
    }
    m_menuImages.Create(16, 16, ILC_COLOR32);
    for (int id : kMenuPictures)
        m_menuImages.AddResourceImage(id, "BINARY", false);
    m_toolImages.Create(16, 16, ILC_COLOR32);
    for (int id : kToolPictures)
        m_toolImages.AddResourceImage(id, "BINARY", false);
}

void PWndApp::BuildTopBar()
{
    m_topBar.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, nullptr,
                    GetHandle(), kTopBarId);
    m_toolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS |
                         CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE,
                     0, nullptr, m_topBar.GetHandle(), 1);
    m_toolBar.SetImageList(m_toolImages.GetHandle());
    struct Button {
        int image;
        int id;
        const char* tip;
    };
    // The first number is an index into m_toolImages, not a resource id, and -1 makes a separator.
    // Test has image 10, which is picture 150 in kToolPictures. The second number is the command
    // that OnCommand receives.
    static const Button kButtons[] = {
        {0, 5001, "New Project\tCtrl+N"}, {1, 5002, "Open Project\tCtrl+O"}, {2, 5003, "Save Project"},
        {-1, 0, nullptr}, {3, 5005, "Save File\tCtrl+S"}, {4, 5006, "Save All\tCtrl+Shift+S"},
        {-1, 0, nullptr}, {6, 5052, "Cut\tCtrl+X"}, {7, 5053, "Copy\tCtrl+C"}, {8, 5054, "Paste\tCtrl+V"},
        {-1, 0, nullptr}, {9, 5051, "Undo\tCtrl+Z"}, {-1, 0, nullptr}, {10, 5152, "Test\tF5"},
        {11, 5153, "Build\tF7"}, {-1, 0, nullptr}, {19, 5253, "Continue\tF5"}, {23, 5254, "Stop"},
        {20, 5255, "Step Over\tF10"}, {21, 5256, "Step Into\tF11"}, {22, 5257, "Step Out\tF12"},
        {-1, 0, nullptr}, {12, 5401, "Help\tF1"}, {18, 5406, "Make a Donation"},
    };
    for (const Button& button : kButtons) {
        if (button.image < 0) {
            m_toolBar.AddSeparator(0, 6);
            continue;
        }
        m_toolBar.AddButton(button.image, button.id, nullptr, BTNS_BUTTON, TBSTATE_ENABLED, 0);
    }
    // Measured after all buttons are in, because the band takes its size from the toolbar.
    SIZE size = m_toolBar.GetMaxSize();
    m_topBar.InsertBand(-1, RBBS_NOGRIPPER | RBBS_CHILDEDGE, nullptr, &m_toolBar, size.cx, size.cy, size.cx,
                        false);
    // The height of a drop-down box includes its open list, hence 200 here although the band gives
    // the closed box a height of 22.
    RECT box = {0, 0, 120, 200};
    m_versionBox.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0, &box,
                        m_topBar.GetHandle(), kVersionBoxId);
    m_topBar.InsertBand(-1, RBBS_NOGRIPPER | RBBS_CHILDEDGE, "Version", &m_versionBox, 120, 22, 120 + 60,
                        false);
}

void PWndApp::BuildStatusBar()
{
    m_statusBar.Create(nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, nullptr, GetHandle(), kStatusBarId);
    m_statusBar.SetParts(2);
    m_statusBar.SetPartRight(0, 250);
    // A right edge of -1 stretches the last part to the end of the bar. Part 0 ends at 250;
    // SetStatusText writes to part 1.
    m_statusBar.SetPartRight(1, -1);
    m_statusBar.SetText("Ready.", 0);
    m_statusBar.SetText("", 1);
}

void PWndApp::BuildLayout()
{
    RECT free;
    // The result depends on which bars are already there, so this must follow BuildTopBar and
    // BuildStatusBar.
    GetFreeClientRect(&free);
    m_layout.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, &free, GetHandle(), kLayoutId);
    m_layout.SetAnchor(68);
    for (const BarRow& bar : kBars)
        m_layout.AddBar(bar.key, bar.width, bar.height, bar.flags);
    // Once for all bars, after the last one has been added.
    m_layout.RecalcLayout();
}

void PWndApp::BuildSideStrips()
{
    // The strip number is the index into this table: strip 0 sits in BAR_TOOL1, strip 1 in
    // BAR_TOOL2 and strip 2 in BAR_TOOL3. SaveState stores these numbers.
    const int keys[3] = {BAR_TOOL1, BAR_TOOL2, BAR_TOOL3};
    for (int i = 0; i < 3; i++) {
        RECT client;
        m_layout.GetBarClientRect(keys[i], &client);
        m_sideStrips[i].Create(nullptr, WS_CHILD | WS_VISIBLE, 0, &client,
                               m_layout.GetBarWindow(keys[i])->GetHandle(), kSideStripIds[i]);
        m_sideStrips[i].SetAnchor(68);
        m_sideStrips[i].SetColors(m_sideStrips[i].GetTabBackColor(), m_sideStrips[i].GetTabBackSelColor(),
                                  GetSysColor(COLOR_APPWORKSPACE));
        m_sideStrips[i].EnableCloseButton(false);
    }
    for (int tab = 0; tab < 3; tab++) {
        int strip = SRegistry::ReadInt(HKEY_CURRENT_USER, kIdeRegistryKey, kTabValues[tab]);
        // A stored number outside 0 to 2 sends the tab to the strip of its own number, so a bad
        // value for Properties, tab 2, puts it in strip 2. The check also keeps the array index
        // below in range.
        if (strip < 0 || strip > 2)
            strip = tab;
        m_sideStrips[strip].AddTab(kTabTexts[tab], -1, tab);
    }
    for (STabDocCtrl& strip : m_sideStrips) {
        // Several tabs may share a strip, which can leave another strip empty and without a tab to
        // select.
        if (strip.GetItemCount() > 0)
            strip.SetCurrent(0);
    }
    // The resource control belongs on the page of the Resources tab, wherever the stored value has
    // put it, so this has to follow the loop that adds the tabs.
    int resources = FindResourcesStrip();
    int index = m_sideStrips[resources].FindTab(TAB_RESOURCES);
    SWnd* page = m_sideStrips[resources].GetItemWindow(index);
    if (page) {
        RECT client;
        page->GetClientRect(&client);
        m_resourceCtrl.Create(&client, page->GetHandle(), 1);
        m_resourceCtrl.SetAnchor(68);
    }
}

void PWndApp::BuildHelpBar()
{
    SWnd* bar = m_layout.GetBarWindow(BAR_HELP);
    RECT client;
    m_layout.GetBarClientRect(BAR_HELP, &client);
    m_helpBar.Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, &client, bar->GetHandle(), 1);
    m_helpToolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | TBSTYLE_TOOLTIPS |
                             CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE,
                         0, nullptr, m_helpBar.GetHandle(), 1);
    m_helpToolBar.SetImageList(m_toolImages.GetHandle());
    // Pairs of image index and command id, with -1 for a separator. The pictures come from the
    // same list as the top toolbar's.
    const int buttons[][2] = {{14, 5451}, {16, 5452}, {17, 5453}, {-1, 0}, {7, 5454}, {2, 5455}, {5, 5456},
                              {15, 5457}};
    for (const auto& button : buttons) {
        if (button[0] < 0)
            m_helpToolBar.AddSeparator(0, 6);
        else
            m_helpToolBar.AddButton(button[0], button[1], nullptr, BTNS_BUTTON, 0, 0);
    }
    SIZE size = m_helpToolBar.GetMaxSize();
    m_helpBar.InsertBand(-1, RBBS_NOGRIPPER, nullptr, &m_helpToolBar, size.cx, size.cy, size.cx, false);
    RECT rest = client;
    // The browser gets what the toolbar leaves of the bar: its top moves down by the toolbar's
    // height and the other edges stay.
    rest.top += m_helpBar.GetHeight();
    m_helpBar.SetAnchor(4);
    if (m_helpBrowser.Create(WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, &rest, bar->GetHandle(), 2)) {
        m_helpBrowser.SetSilent(true);
        m_helpBrowser.SetAnchor(68);
        // The ids from 5451 to 5457 cover exactly the seven buttons added above. A button with
        // another id would stay disabled unless this range grows too.
        for (int id = 5451; id <= 5457; id++)
            m_helpToolBar.EnableButton(id, true);
        return;
    }
    // Without the system's browser control an empty pane keeps the place
    // and the help bar's buttons stay grey.
    m_helpPane.CreateChild(WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, &rest, bar->GetHandle(), 2);
    m_helpPane.SetAnchor(68);
}

void PWndApp::BuildAlerts()
{
    RECT client;
    m_layout.GetBarClientRect(BAR_ALERTS, &client);
    // Creating the pane brings it SWM_CREATED, on which it builds its list. Rows can be added from
    // then on.
    m_alerts.CreateChild(WS_CHILD | WS_VISIBLE, 0, &client, m_layout.GetBarWindow(BAR_ALERTS)->GetHandle(),
                         kAlertsId);
    m_alerts.SetAnchor(68);
}

// The window's first show: centred with the defaults, then the stored
// layout and placement (the stored rectangle and maximised state only).
void PWndApp::RestoreState()
{
    Center(false);
    // The names "GUI" and "Window" must match those in SaveState, or the stored state is not found
    // again.
    m_layout.LoadRegistry(kIdeRegistryCompany, kIdeRegistryApplication, "GUI");
    LoadPlacement(kIdeRegistryCompany, kIdeRegistryApplication, "Window", false, false, true);
    m_preferences.Load();
}

void PWndApp::SaveState()
{
    // The flag holds back everything about the window's arrangement: tab strips, placement and
    // bars. The preferences are saved in either case.
    if (!m_keepLayoutOff) {
        // The value names are the ones in kTabValues, and each number is the strip that
        // BuildSideStrips puts the tab into at the next start.
        SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, "TabResource", FindResourcesStrip());
        SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, "TabTool", FindToolsStrip());
        SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, "TabProperty", FindPropertiesStrip());
        SavePlacement(kIdeRegistryCompany, kIdeRegistryApplication, "Window");
        m_layout.SaveRegistry(kIdeRegistryCompany, kIdeRegistryApplication, "GUI");
    }
    m_preferences.Save();
}

// ---------------------------------------------------------------- layout services

void PWndApp::ShowBar(int key, bool show, bool toggle)
{
    if (key < 0 || key >= BAR_COUNT)
        return;
    int flags = m_layout.GetBarFlags(key);
    // With toggle set the caller's show is ignored: a hidden bar is shown and a visible one
    // hidden.
    if (toggle)
        show = (flags & SGuiCtrl::HIDDEN) != 0;
    m_menus[MENU_WINDOW].Check(5352 + key, show);
    // Only the HIDDEN bit changes. The bar's side and break flags stay, so it comes back where it
    // was.
    m_layout.SetBarFlags(key, show ? (flags & ~SGuiCtrl::HIDDEN) : (flags | SGuiCtrl::HIDDEN));
    m_layout.RecalcLayout();
}

bool PWndApp::IsBarShown(int key) const
{
    // A key the layout does not know counts as not shown.
    return m_layout.FindBar(key) && (m_layout.GetBarFlags(key) & SGuiCtrl::HIDDEN) == 0;
}

int PWndApp::FindStripOfTab(int value) const
{
    // Tabs can sit in any strip, so a tab is searched for instead of being tied to a strip number.
    for (int i = 0; i < 3; i++) {
        if (m_sideStrips[i].FindTab(value) >= 0)
            return i;
    }
    return -1;
}

HWND PWndApp::GetPageOfTab(int value) const
{
    int strip = FindStripOfTab(value);
    // Null stands for a tab that is in no strip, and likewise for one without a page window.
    if (strip < 0)
        return nullptr;
    SWnd* page = m_sideStrips[strip].GetItemWindow(m_sideStrips[strip].FindTab(value));
    return page ? page->GetHandle() : nullptr;
}

void PWndApp::ShowPropertiesTab()
{
    int strip = FindPropertiesStrip();
    if (strip < 0)
        return;
    int index = m_sideStrips[strip].FindTab(TAB_PROPERTIES);
    // The strip is left alone when the tab is already the current one, so no needless tab change
    // is made.
    if (m_sideStrips[strip].GetCurrent() != index)
        m_sideStrips[strip].SetCurrent(index);
}

void PWndApp::SetStatusText(const char* text)
{
    m_statusBar.SetText(text ? text : "", 1);
    // The current editor's next repaint must not cover the text at once.
    if (PDoc* document = m_documentStrip.GetCurrentDoc())
        document->SetCaretTextDue(false);
}

void PWndApp::ClearStopText()
{
    // Only a text announced by this flag is cleared; other messages in the status bar stay.
    if (!m_stopTextShown)
        return;
    m_stopTextShown = false;
    m_statusBar.SetText("", 1);
    PDoc* document = m_documentStrip.GetCurrentDoc();
    if (!document)
        return;
    // This undoes what SetStatusText set: the editor's next repaint may write its caret text
    // again, and the redraw below asks for that repaint now.
    document->SetCaretTextDue(true);
    if (document->GetWnd() && document->GetWnd()->GetHandle())
        document->GetWnd()->Redraw();
}

SImageList* PWndApp::GetImageList(int which)
{
    // 0 is the list of 32 pixel icons and 1 the one of 16 pixels; other values give null. The
    // lists stay the window's property.
    return which == 0 || which == 1 ? &m_sharedIcons[which] : nullptr;
}

// ---------------------------------------------------------------- folders

SString PWndApp::GetDocsFolder() const
{
    return GetIdeSubFolder("Docs\\");
}

SString PWndApp::GetTemplatesFolder(bool visual) const
{
    return GetIdeSubFolder(visual ? "Templates\\Visual\\" : "Templates\\Expert\\");
}

SString PWndApp::GetProjectsFolder() const
{
    SDisk disk;
    // Projects live under the user's documents, unlike the IDE's own folders.
    return disk.GetDocumentFolder() + "Mivoka\\";
}

SString PWndApp::GetExtensionsFolder() const
{
    return GetIdeSubFolder("Extensions\\");
}

SString PWndApp::GetPokAppsFolder() const
{
    return GetIdeSubFolder("PokApps\\");
}

SString PWndApp::GetVcgFolder()
{
    return GetIdeSubFolder("VCG\\");
}

SString PWndApp::GetDefPreCodeFolder() const
{
    return GetIdeSubFolder("VCG\\DefPreCode\\");
}

// The user's own pieces live in his application data: the folder beside
// the program is not writable for a normal user.
SString PWndApp::GetPreCodeFolder(int which)
{
    // Only 1 means the user's pieces; every other value gives the ones that come with the IDE.
    if (which != 1)
        return GetIdeSubFolder("VCG\\DefPreCode\\");
    SDisk disk;
    SString appData = disk.GetAppDataFolder();
    return appData.IsEmpty() ? GetIdeSubFolder("VCG\\UserPreCode\\") : appData + "Mivoka\\VCG\\UserPreCode\\";
}

SString PWndApp::GetProjectFolder()
{
    // Without an open project the folder is an empty text.
    return m_project.IsOpen() ? m_project.GetFolder() : SString();
}

SString PWndApp::GetResourceFolder()
{
    return m_project.IsOpen() ? m_project.GetResFolder() : SString();
}

// ---------------------------------------------------------------- alerts

SString PWndApp::GetErrorText(int code, const char* name) const
{
    const char* text = FindErrorMessage(code);
    // An unknown code gives an empty text, and AddBug then shows the bare number with its colon.
    if (!text)
        return SString();
    SString result(text);
    // The name goes into the message in brackets: with the name Total, "%p" becomes "[Total]". A
    // null name leaves "[]".
    result.Replace("%p", TextOf(SString("[") + (name ? name : "") + "]"), 0, -1, true);
    return result;
}

void PWndApp::ClearAlerts()
{
    m_alerts.Clear();
    // The copies made by ShowBugs belong to this list and are deleted with it, so pointers to them
    // must not outlive this call.
    m_bugs.DeleteAll();
    for (int i = 0; i < m_documents.GetCount(); i++) {
        PDoc* document = m_documents.Get(i);
        // Error marks are cleared in source documents only, and only where an editor exists.
        SVersettaCtrl* editor = document && document->GetKind() == DOC_SOURCE ? document->GetTextEditor() : nullptr;
        // Line -1 names no line, which takes the mark away. The last argument tells whether the
        // editor has a window at the moment.
        if (editor)
            editor->MarkErrorLine(-1, false, editor->GetHandle() != nullptr);
    }
}

void PWndApp::ShowBugs(SArray<PBug*>* bugs, bool deleteThem)
{
    // An empty list changes nothing: alerts from an earlier run stay until ClearAlerts is called.
    if (!bugs || bugs->GetCount() == 0)
        return;
    // This deletes the records in m_bugs, so the list passed in must never be m_bugs itself; the
    // loop below would read deleted records.
    ClearAlerts();
    for (int i = 0; i < bugs->GetCount(); i++) {
        // The window keeps its own copies, so the caller can delete or reuse his records right
        // after the call.
        PBug* copy = new PBug(*bugs->Get(i));
        m_bugs.Add(copy);
        m_alerts.AddBug(*copy);
    }
    m_alerts.FitColumns();
    // After the loop, when m_bugs holds the complete new set.
    MarkErrorLines();
    ShowBar(BAR_ALERTS, true, false);
    // On request the caller's records are deleted here; otherwise they remain his to delete.
    if (deleteThem)
        bugs->DeleteAll();
}

void PWndApp::ShowAlerts(const SArray<PBug*>& bugs, bool deleteThem)
{
    // The list is const for the caller's convenience only: with deleteThem set, its records are
    // deleted.
    ShowBugs(const_cast<SArray<PBug*>*>(&bugs), deleteThem);
}

// The visual code's checks and searches: one row per code node, all with
// the same text, each at its routine's line of the node.
void PWndApp::ShowFindResults(const char* title, const SArray<PVisualCode*>& nodes,
                              const SArray<PVisualRou*>* routines, PVisualRou* routine)
{
    // Unlike ShowBugs, an empty result still clears the old rows and shows the bar, so the user
    // sees that nothing was found.
    ClearAlerts();
    PDoc* document = GetVisualDoc();
    PVisual* visual = document ? document->GetVisual() : nullptr;
    // Without an open visual code document the loop does not run, and the pane stays empty.
    for (int i = 0; visual && i < nodes.GetCount(); i++) {
        // With a routines list, entry i belongs to node i, and a node beyond the list's end has no
        // routine and is skipped. Without the list, the single routine holds for all nodes.
        PVisualRou* owner = routines ? (i < routines->GetCount() ? routines->Get(i) : nullptr) : routine;
        PVisualDlg* dlg = nullptr;
        PVisualObj* object = nullptr;
        // A routine no class holds (deleted meanwhile) has no place to open.
        if (!owner || !visual->FindRoutineOwner(owner, &dlg, &object) || !dlg)
            continue;
        // A routine directly in a class has no object; the empty name gives "A.B()" instead of
        // "A.Object.B()". The line index is passed on as it is, since AddVisualMessage adds the 1
        // for display.
        m_alerts.AddVisualMessage(title, TextOf(dlg->GetName()), object ? TextOf(object->GetName()) : "",
                                  TextOf(owner->GetName()), owner->GetLineIndex(nodes.Get(i)));
    }
    m_alerts.FitColumns();
    ShowBar(BAR_ALERTS, true, false);
}

int PWndApp::GetAlertCount() const
{
    return m_alerts.GetRowCount();
}

SString PWndApp::GetAlertText(int row, int column) const
{
    return m_alerts.GetRowText(row, column);
}
