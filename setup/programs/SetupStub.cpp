// setupstub: the installer program of a setup. It reads the payload from the
// end of its own file, checks it whole, shows one page with the welcome
// texts, the destination and the shortcut choices, and on Install copies the
// files under the destination with a progress page. Plain Win32 on purpose:
// the stub is copied into every setup, so it stays small and self-contained.
//
// Exit codes: 0 installed, 1 failed while installing, 2 damaged setup,
// 3 closed before installing.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>
#include <stdio.h>

#include "SetupInstall.h"
#include "SetupPaths.h"
#include "SetupPayload.h"

namespace {

// Control ids that come back in the low word of WM_COMMAND and that OnCommand dispatches on.
// Controls made by AddStatic carry id 0, which matches no case.
enum Command {
    ID_INSTALL = 100,
    ID_CANCEL = 101,
    ID_CLOSE = 102,
    ID_BROWSE = 103,
    ID_START_MENU = 104,
    ID_DESKTOP = 105,
};

enum ExitCode { EXIT_INSTALLED = 0, EXIT_FAILED = 1, EXIT_DAMAGED = 2, EXIT_NOT_INSTALLED = 3 };

// The page only moves forward: Install turns PAGE_FIRST into PAGE_PROGRESS, and CreateDamagedPage
// sets PAGE_DAMAGED before the message loop starts. Handlers that use first-page controls test for
// PAGE_FIRST, because those window handles are dead once Install has run.
enum Page { PAGE_FIRST, PAGE_PROGRESS, PAGE_DAMAGED };

const wchar_t kClassName[] = L"MIVOKA_SETUP";
const int kClientWidth = 500;
const int kClientHeight = 360;
const int kIconGroup = 101;
// Exactly the number of controls CreateSetupPage registers for destruction: five statics, the hint
// among them, plus the edit, two check boxes and three buttons. AddControl silently leaves a
// twelfth out of the list, so it would stay visible on the progress page; raise this together with
// the page.
const int kMaxPageControls = 11;

HINSTANCE g_instance;
// One handle serves both the check in ReadSetup and the copy in Install, so both work on the same
// open file. OpenOwnFile opens it and FreeResources closes it.
HANDLE g_setup = INVALID_HANDLE_VALUE;
SetupPayload g_payload;
// Filled by FormSetupTargets, then narrowed by Install to what the user chose. An empty
// startMenuFolder or desktopFolder means that shortcut is not offered, or not wanted.
SetupTargets g_targets;
HWND g_window;
HFONT g_font;
HFONT g_bold;
HBRUSH g_windowBrush;
HBRUSH g_faceBrush;
Page g_page = PAGE_FIRST;
// Stays SETUP_SOUND when the payload passes but the target folders do not fit; CreateDamagedPage
// tells the two refusals apart by this.
SetupFault g_fault = SETUP_SOUND;
// What WinMain returns. It starts as 3, so closing the first page by any route reports "not
// installed" without further code; only CreateDamagedPage and Install change it.
int g_exitCode = EXIT_NOT_INSTALLED;

// The first-page controls that Install destroys.
HWND g_pageControls[kMaxPageControls];
int g_pageControlCount;

HWND g_edit;
HWND g_startMenuBox;
HWND g_desktopBox;
HWND g_pathHint;
HWND g_fileLabel;
HWND g_progressBar;
HWND g_finishedText;
HWND g_closeButton;

// Makes a child of g_window, so the main window must exist first. A null font leaves the control's
// default, as for the frames and the progress bar. With destroyedByInstall the handle is also
// recorded for Install to destroy; controls without it outlive the page change.
HWND AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int w,
                int h, int id, HFONT font, bool destroyedByInstall, DWORD exStyle = 0)
{
    HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                   g_window, reinterpret_cast<HMENU>(INT_PTR(id)), g_instance,
                                   nullptr);
    if (control && font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (control && destroyedByInstall && g_pageControlCount < kMaxPageControls)
        g_pageControls[g_pageControlCount++] = control;
    return control;
}

HWND AddStatic(const wchar_t* text, int x, int y, int w, int h, HFONT font, bool destroyed)
{
    // SS_NOPREFIX keeps an ampersand in a name from the payload as text: "Fish & Chips" would
    // otherwise lose it and show an underlined character.
    return AddControl(L"STATIC", text, SS_NOPREFIX, x, y, w, h, 0, font, destroyed);
}

const wchar_t* Name() { return g_payload.wideTexts[SETUP_NAME]; }

void CreateHeader()
{
    wchar_t title[kSetupTextRoom + 64];
    // The two leading blanks are more than spacing: StaticColour looks at the first character and
    // gives a text starting with a blank the window colour, which joins the title to the empty
    // band above it.
    _snwprintf(title, kSetupTextRoom + 64, L"  Welcome to the %ls Setup", Name());
    // _snwprintf writes no NUL when the text fills the buffer, so the last place is set by hand.
    // The other formatted lines do the same.
    title[kSetupTextRoom + 63] = 0;
    AddStatic(L"", 0, 0, 500, 10, nullptr, false);
    AddStatic(title, 0, 10, 500, 29, g_bold, false);
    AddControl(L"STATIC", L"", SS_BLACKFRAME, 0, 39, 500, 1, 0, nullptr, false);
    AddControl(L"STATIC", L"", SS_BLACKFRAME, 0, 315, 500, 1, 0, nullptr, false);
}

// A shortcut that is not offered is shown unchecked and disabled, so it cannot be clicked, and
// IsChecked later reads it as not wanted.
void SetCheckBox(HWND box, bool offered)
{
    SendMessageW(box, BM_SETCHECK, offered ? BST_CHECKED : BST_UNCHECKED, 0);
    EnableWindow(box, offered ? TRUE : FALSE);
}

// Builds the first page from g_payload and g_targets, so it runs only after ReadSetup has
// succeeded. Everything below the header is registered for destruction; the header itself stays
// for the progress page.
void CreateSetupPage()
{
    wchar_t line[2 * kSetupTextRoom + 64];
    const int room = 2 * kSetupTextRoom + 64;
    CreateHeader();
    _snwprintf(line, room, L"This will install %ls %ls on your computer.", Name(),
               g_payload.wideTexts[SETUP_VERSION]);
    line[room - 1] = 0;
    AddStatic(line, 10, 60, 480, 20, g_font, true);
    AddStatic(L"It is recommanded that you close all other applications before continuing.", 10,
              90, 480, 20, g_font, true);
    _snwprintf(line, room, L"Setup will install %ls into the following folder:", Name());
    line[room - 1] = 0;
    AddStatic(line, 10, 130, 480, 20, g_font, true);
    g_edit = AddControl(L"EDIT", g_targets.destination, WS_TABSTOP | ES_AUTOHSCROLL, 10, 150, 400,
                        22, 0, g_font, true, WS_EX_CLIENTEDGE);
    // At most 258 characters can be typed. TakeDestination reads with a count of 259, which
    // includes the NUL, so the longest entry arrives uncut.
    SendMessageW(g_edit, EM_SETLIMITTEXT, kSetupPathLimit - 1, 0);
    AddControl(L"BUTTON", L"Browse", BS_PUSHBUTTON | WS_TABSTOP, 415, 150, 75, 22, ID_BROWSE, g_font,
               true);
    // BS_CHECKBOX does not change its own mark when clicked; OnCommand does that through
    // ToggleCheck. Switching to BS_AUTOCHECKBOX without removing ToggleCheck would flip the mark
    // twice per click.
    g_startMenuBox = AddControl(L"BUTTON", L"Create a Start Menu folder", BS_CHECKBOX | WS_TABSTOP,
                                30, 190, 460, 20, ID_START_MENU, g_font, true);
    g_desktopBox = AddControl(L"BUTTON", L"Create a Desktop icon", BS_CHECKBOX | WS_TABSTOP, 30,
                              210, 460, 20, ID_DESKTOP, g_font, true);
    SetCheckBox(g_startMenuBox, g_targets.startMenuFolder[0] != 0);
    SetCheckBox(g_desktopBox, g_targets.desktopFolder[0] != 0);
    // Created with the page but hidden; TakeDestination shows it when the typed folder is refused.
    g_pathHint = AddStatic(L"Please enter a full folder path.", 10, 250, 480, 20, g_font, true);
    ShowWindow(g_pathHint, SW_HIDE);
    AddStatic(g_payload.wideTexts[SETUP_COPYRIGHT], 10, 295, 480, 20, g_font, true);
    AddControl(L"BUTTON", L"Install", BS_DEFPUSHBUTTON | WS_TABSTOP, 340, 325, 70, 25, ID_INSTALL,
               g_font, true);
    AddControl(L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 420, 325, 70, 25, ID_CANCEL,
               g_font, true);
    SetFocus(g_edit);
}

void CreateDamagedPage()
{
    g_page = PAGE_DAMAGED;
    g_exitCode = EXIT_DAMAGED;
    AddStatic(L"This setup is damaged.", 10, 60, 480, 20, g_font, false);
    // A sound payload comes here only when its folders do not fit.
    const wchar_t* line = g_fault == SETUP_SOUND ? L"Its folders are longer than a path may be."
                                                 : DescribeSetupFault(g_fault);
    AddStatic(line, 10, 80, 480, 20, g_font, false);
    AddControl(L"BUTTON", L"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 420, 325, 70, 25, ID_CLOSE,
               g_font, false);
}

// Builds the page in its running state: the finished text is hidden and Close is disabled until
// Install knows the result.
void CreateProgressPage()
{
    // A tab rather than an empty text: StaticColour would paint an empty label in the window
    // colour, like the header band, while a tab gets the face colour of the page.
    g_fileLabel = AddStatic(L"\t", 10, 120, 480, 20, g_font, false);
    g_progressBar = AddControl(PROGRESS_CLASSW, nullptr, 0, 10, 140, 480, 20, 0, nullptr, false);
    // The range matches the percent that ShowProgress passes straight on as the position.
    SendMessageW(g_progressBar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    wchar_t text[kSetupTextRoom + 64];
    _snwprintf(text, kSetupTextRoom + 64, L"Setup has finished installing %ls on your computer.",
               Name());
    text[kSetupTextRoom + 63] = 0;
    g_finishedText = AddStatic(text, 30, 220, 460, 20, g_font, false);
    ShowWindow(g_finishedText, SW_HIDE);
    g_closeButton = AddControl(L"BUTTON", L"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 420, 325, 70, 25,
                               ID_CLOSE, g_font, false);
    EnableWindow(g_closeButton, FALSE);
}

// Handed to InstallSetup to report through. It writes to the bar and label made by
// CreateProgressPage, so that page must be built first.
class PageProgress : public SetupProgress {
public:
    void ShowProgress(int percent, const wchar_t* label) override
    {
        SendMessageW(g_progressBar, PBM_SETPOS, WPARAM(percent), 0);
        SetWindowTextW(g_fileLabel, label);
    }
};

bool IsChecked(HWND box)
{
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Reads the destination the user typed; false (the first page stays, with
// its hint) when it is not a full folder path.
bool TakeDestination()
{
    wchar_t typed[MAX_PATH];
    GetWindowTextW(g_edit, typed, kSetupPathLimit);
    wchar_t destination[MAX_PATH];
    // On refusal g_targets keeps its old destination and the page stays usable, so the user can
    // correct the text and press Install again.
    if (!NormaliseFolder(typed, destination, MAX_PATH)) {
        ShowWindow(g_pathHint, SW_SHOW);
        return false;
    }
    wcscpy(g_targets.destination, destination);
    return true;
}

// Runs the whole installation inside the button's command. The order matters: the destination and
// both check boxes are read while their controls still exist, then those controls are destroyed,
// then the progress page takes their place. Once g_page has changed, a further Install command
// does nothing.
void Install()
{
    if (g_page != PAGE_FIRST || !TakeDestination())
        return;
    // An unchecked box empties the folder, the same mark that a shortcut not offered already
    // carries.
    if (!IsChecked(g_startMenuBox))
        g_targets.startMenuFolder[0] = 0;
    if (!IsChecked(g_desktopBox))
        g_targets.desktopFolder[0] = 0;
    for (int i = 0; i < g_pageControlCount; i++)
        DestroyWindow(g_pageControls[i]);
    g_pageControlCount = 0;
    g_page = PAGE_PROGRESS;
    CreateProgressPage();
    PageProgress progress;
    wchar_t failure[MAX_PATH + 64];
    if (InstallSetup(g_setup, g_payload, g_targets, &progress, failure, MAX_PATH + 64)) {
        ShowWindow(g_finishedText, SW_SHOW);
        g_exitCode = EXIT_INSTALLED;
    } else {
        // The file label is reused for the failure message, and the finished text stays hidden.
        SetWindowTextW(g_fileLabel, failure);
        g_exitCode = EXIT_FAILED;
    }
    // Enabled after success and failure alike, since either way the user ends the program with
    // this button.
    EnableWindow(g_closeButton, TRUE);
}

int CALLBACK BrowseCallback(HWND picker, UINT message, LPARAM, LPARAM data)
{
    // The picker accepts a starting folder only once it is initialised. TRUE says that data is a
    // path string and not an item list; it points at the buffer in BrowseDestination, which lives
    // until the modal picker returns.
    if (message == BFFM_INITIALIZED)
        SendMessageW(picker, BFFM_SETEXPANDED, TRUE, data);
    return 0;
}

void BrowseDestination()
{
    wchar_t current[MAX_PATH];
    GetWindowTextW(g_edit, current, MAX_PATH);
    BROWSEINFOW info = {};
    info.hwndOwner = g_window;
    info.lpszTitle = L"Destination";
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_RETURNFSANCESTORS;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(current);
    LPITEMIDLIST picked = SHBrowseForFolderW(&info);
    if (!picked)
        return;
    wchar_t path[MAX_PATH + 1];
    // A picked item without a file system path, or a path that cannot take the closing backslash,
    // leaves the edit as it was.
    if (SHGetPathFromIDListW(picked, path) && AppendText(path, MAX_PATH, L"\\"))
        SetWindowTextW(g_edit, path);
    // The item list belongs to the caller and is freed whether or not its path was used.
    CoTaskMemFree(picked);
}

void ToggleCheck(HWND box)
{
    SendMessageW(box, BM_SETCHECK, IsChecked(box) ? BST_UNCHECKED : BST_CHECKED, 0);
}

bool OnCommand(int id, int notification)
{
    switch (id) {
    case ID_INSTALL:
        Install();
        return true;
    case ID_CANCEL:
    case ID_CLOSE:
        // Destroying the window sends WM_DESTROY, whose quit message ends the loop in WinMain;
        // g_exitCode already holds the outcome by then.
        DestroyWindow(g_window);
        return true;
    case ID_BROWSE:
        if (g_page == PAGE_FIRST)
            BrowseDestination();
        return true;
    case ID_START_MENU:
    case ID_DESKTOP:
        if (g_page == PAGE_FIRST && notification == BN_CLICKED)
            ToggleCheck(id == ID_START_MENU ? g_startMenuBox : g_desktopBox);
        return true;
    }
    return false;
}

// Empty texts and texts beginning with a blank (the top band and the title)
// make the header band in the window colour.
LRESULT StaticColour(HDC dc, HWND control)
{
    // Room for one character and the NUL: the first character alone decides the colour.
    wchar_t first[2] = {0, 0};
    GetWindowTextW(control, first, 2);
    if (first[0] == 0 || first[0] == L' ') {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        // The brush fills the control's background and the colour set above fills behind its
        // letters, so both must match. The brush is shared by all such controls and stays ours to
        // delete.
        return reinterpret_cast<LRESULT>(g_windowBrush);
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(g_faceBrush);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam)))
            return 0;
        break;
    case WM_CTLCOLORSTATIC:
        return StaticColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool OpenOwnFile()
{
    wchar_t path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    // A path too long for the buffer is cut and reported as the full buffer size, 261, which this
    // test refuses along with a failed call.
    if (length == 0 || length > MAX_PATH)
        return false;
    // No write sharing: the setup cannot change between the check and the copy.
    g_setup = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    return g_setup != INVALID_HANDLE_VALUE;
}

// Leaves the folder ending in a backslash, as in "C:\Program Files\", or empty when Windows cannot
// name it. The buffer must hold MAX_PATH characters. ReadSetup ignores the result and passes the
// folders on as they are.
bool UserFolder(int csidl, wchar_t* folder)
{
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder)))
        folder[0] = 0;
    size_t length = wcslen(folder);
    return length > 0 && (folder[length - 1] == L'\\' || AppendText(folder, MAX_PATH, L"\\"));
}

// False when the setup is damaged or its folders do not fit.
bool ReadSetup()
{
    // The check fills g_payload, from which the targets are formed, so nothing is derived from a
    // payload that was refused.
    g_fault = CheckSetupPayload(g_setup, &g_payload);
    if (g_fault != SETUP_SOUND)
        return false;
    SetupUserFolders folders;
    UserFolder(CSIDL_PROGRAM_FILES, folders.programFiles);
    UserFolder(CSIDL_PROGRAMS, folders.programs);
    UserFolder(CSIDL_DESKTOPDIRECTORY, folders.desktop);
    return FormSetupTargets(g_payload, folders, &g_targets);
}

bool RegisterWindowClass()
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = g_instance;
    windowClass.hIcon = LoadIconW(g_instance, MAKEINTRESOURCEW(kIconGroup));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(g_instance, MAKEINTRESOURCEW(kIconGroup),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));   // IDC_ARROW
    // A class background given as a system colour must be its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
}

bool CreateMainWindow()
{
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    // Grows the rectangle by the caption and borders so that the client area comes out at 500 by
    // 360, the size the control positions assume. Left and top become negative, hence the
    // subtractions when the window is created.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    RECT work = {0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int left = (work.left + work.right) / 2 - kClientWidth / 2;
    int top = (work.top + work.bottom) / 2 - kClientHeight / 2;
    // Created without WS_VISIBLE; WinMain shows it after the page has been built.
    g_window = CreateWindowExW(0, kClassName, L"Setup", style, left, top, frame.right - frame.left,
                               frame.bottom - frame.top, nullptr, nullptr, g_instance, nullptr);
    return g_window != nullptr;
}

void CreateResources()
{
    g_windowBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    g_faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    g_font = CreateFontW(13, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"Verdana");
    g_bold = CreateFontW(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"Verdana");
}

// Called when the window is gone or was never created: a class cannot be unregistered while one of
// its windows exists, and the controls use these fonts and brushes.
void FreeResources()
{
    DeleteObject(g_font);
    DeleteObject(g_bold);
    DeleteObject(g_windowBrush);
    DeleteObject(g_faceBrush);
    UnregisterClassW(kClassName, g_instance);
    CloseHandle(g_setup);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_instance = instance;
    // Without its own file there is nothing to check, so the program ends with code 2 and shows no
    // window.
    if (!OpenOwnFile())
        return EXIT_DAMAGED;
    // Only remembered here, because the damaged page needs a window too.
    bool sound = ReadSetup();
    // Before the folder picker and the shortcuts.
    OleInitialize(nullptr);
    // Registers the progress bar's window class, which CreateProgressPage needs.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    CreateResources();
    if (!RegisterWindowClass() || !CreateMainWindow()) {
        FreeResources();
        return EXIT_FAILED;
    }
    if (sound)
        CreateSetupPage();
    else
        CreateDamagedPage();
    ShowWindow(g_window, SW_SHOWNORMAL);
    UpdateWindow(g_window);
    MSG message;
    // Ends on WM_QUIT, which returns 0, and also on an error, which returns -1 and would loop
    // forever if tested as plain true.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    FreeResources();
    OleUninitialize();
    return g_exitCode;
}
