/*
 * Runs the main window of a text editor that holds one document at a time: a menu bar, a status
 * bar and an editor control in the space left over. The window's creation message builds these
 * parts; from then on menu commands, keys from the editor, dropped files and close requests all
 * arrive in OnMessage. New, Open, a dropped file and closing first go through SettleChanges, which
 * can stop them. The path and the modified flag together make the title, and a load or a save
 * changes them only once it has succeeded.
 */
#include "PWndApp.h"

#include <cstdlib>

#include "SMessageBox.h"
#include "SSelector.h"
#include "SdkMessages.h"
#include "SdkStartup.h"

namespace {

const char kProgramName[] = "Versetta";
const char kNotice[] = "A text and source editor of the Mivoka development environment.";
const int kStatusBarId = 1;
const int kEditorId = 2;
// The editor follows the window's right and bottom edges.
const int kAnchorBoth = 68;
const int kUndoSteps = 256;

// These values index m_menus. BuildMenus creates the pop-ups by running from MENU_FILE to
// MENU_HELP, so a new menu belongs between those two, and m_menus needs room for it.
enum Menus { MENU_BAR, MENU_FILE, MENU_EDIT, MENU_HELP };

struct MenuRow {
    int menu;
    int id;  // 0: a rule
    const char* text;
};

// Rows are inserted in this order, so it is the order on the screen. The key named after a tab is
// only shown by the menu: OnEditorKey handles Ctrl+N, O, S and Q, and a new row with a key name
// does not make that key work.
const MenuRow kMenuRows[] = {
    {MENU_FILE, PWndApp::CMD_NEW, "New\tCtrl+N"},
    {MENU_FILE, PWndApp::CMD_OPEN, "Open\tCtrl+O"},
    {MENU_FILE, PWndApp::CMD_SAVE, "Save\tCtrl+S"},
    {MENU_FILE, PWndApp::CMD_SAVE_AS, "Save As"},
    {MENU_FILE, 0, nullptr},
    {MENU_FILE, PWndApp::CMD_PRINT, "Print...\tCtrl+P"},
    {MENU_FILE, 0, nullptr},
    {MENU_FILE, PWndApp::CMD_QUIT, "Quit\tCtrl+Q"},
    {MENU_EDIT, PWndApp::CMD_UNDO, "Undo\tCtrl+Z"},
    {MENU_EDIT, 0, nullptr},
    {MENU_EDIT, PWndApp::CMD_CUT, "Cut\tCtrl+X"},
    {MENU_EDIT, PWndApp::CMD_COPY, "Copy\tCtrl+C"},
    {MENU_EDIT, PWndApp::CMD_PASTE, "Paste\tCtrl+V"},
    {MENU_EDIT, PWndApp::CMD_DELETE, "Delete\tDel"},
    {MENU_EDIT, 0, nullptr},
    {MENU_EDIT, PWndApp::CMD_FIND, "Find\tCtrl+F"},
    {MENU_EDIT, PWndApp::CMD_REPLACE, "Replace\tCtrl+H"},
    {MENU_EDIT, PWndApp::CMD_GOTO, "Go To...\tCtrl+G"},
    {MENU_EDIT, 0, nullptr},
    {MENU_EDIT, PWndApp::CMD_ALIGN_LEFT, "Left"},
    {MENU_EDIT, PWndApp::CMD_ALIGN_CENTER, "Center"},
    {MENU_EDIT, PWndApp::CMD_ALIGN_RIGHT, "Right"},
    {MENU_EDIT, PWndApp::CMD_ALIGN_JUSTIFY, "Justify"},
    {MENU_HELP, PWndApp::CMD_ABOUT, "About"},
};

struct BarEntry {
    int menu;
    int id;
    const char* text;
};

const BarEntry kBarEntries[] = {
    {MENU_FILE, PWndApp::CMD_FILE, "File"},
    {MENU_EDIT, PWndApp::CMD_EDIT, "Edit"},
    {MENU_HELP, PWndApp::CMD_HELP, "Help"},
};

// Each entry is a label and a pattern parted by a bar. Open and Save As share the list.
SStringArray FileFilters()
{
    SStringArray filters;
    filters.Add("Text|*.txt");
    filters.Add("All Files|*.*");
    return filters;
}

int Box(HWND owner, const char* text, const char* caption, UINT buttons, UINT icon)
{
    SMessageBox box(owner);
    return box.ShowText(owner, text, caption, buttons, icon);
}

}  // namespace

PWndApp::PWndApp() : m_modified(false)
{
}

PWndApp::~PWndApp()
{
    // Members are destroyed after this body, so the editor is still there for a moment. Its
    // repaints call ShowStatus on the owner, which must not happen once this object is going away.
    m_editor.SetStatusOwner(nullptr);
}

bool PWndApp::Create()
{
    RECT rect = {0, 0, 900, 700};
    if (!SWnd::Create(WS_OVERLAPPEDWINDOW, kProgramName, 0, &rect, nullptr, nullptr, 0, GetInstanceHandle()))
        return false;
    HINSTANCE instance = GetInstanceHandle();
    HICON large = LoadIconA(instance, MAKEINTRESOURCEA(107));
    // Asks for the small icon at the system's own size for it; LoadIconA gives only the standard
    // large size.
    HICON small = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(108), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SetIcons(large, small);
    DragAcceptFiles(true);
    Center(false);
    return true;
}

// ---------------------------------------------------------------- messages

LRESULT PWndApp::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Cases that break go on to the base class afterwards. WM_CLOSE returns at once, so that no
    // default handling destroys the window after the user has chosen Cancel.
    switch (msg) {
    case SWM_CREATED:
        BuildWindow();
        break;
    case WM_SETFOCUS:
        // The window can get the focus before the editor has been built.
        if (m_editor.GetHandle())
            m_editor.SetFocus();
        break;
    case WM_CLOSE:
        OnCloseRequest();
        return 1;
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case SWM_FILES_DROPPED:
        OnFilesDropped(reinterpret_cast<const SStringArray*>(wParam));
        break;
    case SWM_NOTIFY_PARENT:
        // Only the first change after a save or load needs to rewrite the title; later ones would
        // set the same text again.
        if (!m_modified)
            SetModified(true);
        break;
    case SWM_KEY_DOWN:
        OnEditorKey(int(wParam));
        break;
    case SCM_MENU:
        OnCommand(int(lParam));
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

// The status bar comes before the editor because its height is taken off the client area: 640
// pixels with a bar of 20 leave the editor 620.
void PWndApp::BuildWindow()
{
    m_modified = false;
    m_path.Set("");
    BuildMenus();
    m_statusBar.Create(nullptr, WS_CHILD | WS_VISIBLE, 0, nullptr, GetHandle(), kStatusBarId);
    m_statusBar.SetParts(1);
    m_statusBar.SetPartRight(0, -1);
    m_statusBar.SetText("", 0);
    RECT client;
    GetClientRect(&client);
    client.bottom -= m_statusBar.GetHeight();
    // A client area lower than the status bar would otherwise give the editor a negative height.
    if (client.bottom < client.top)
        client.bottom = client.top;
    m_editor.CreateChild(WS_VISIBLE, 0, &client, GetHandle(), kEditorId);
    m_editor.SetAnchor(kAnchorBoth);
    m_editor.EnableIndent(true);
    m_editor.EnableBrTag(true);
    m_editor.ClearUndo();
    m_editor.SetMaxUndoCount(kUndoSteps);
    m_editor.SetStatusOwner(this);
    m_editor.SetFocus();
    // Setting up the editor may send the same notification as an edit, so the flag is cleared once
    // more at the end.
    m_modified = false;
}

void PWndApp::BuildMenus()
{
    // The pop-ups must exist before the bar, whose entries are attached to them below.
    for (int i = MENU_FILE; i <= MENU_HELP; i++)
        m_menus[i].CreatePopup(GetHandle());
    m_menus[MENU_BAR].CreateBar(GetHandle());
    for (const MenuRow& row : kMenuRows) {
        if (row.id == 0)
            m_menus[row.menu].InsertSeparator(0, -1);
        else
            m_menus[row.menu].InsertItem(row.id, row.text, -1, -1, 0, false, false);
    }
    for (const BarEntry& entry : kBarEntries)
        m_menus[MENU_BAR].InsertPopupItem(entry.id, &m_menus[entry.menu], entry.text, -1, -1, 0, false, false);
    SetMenu(m_menus[MENU_BAR].GetHandle(), false);
}

void PWndApp::ShowStatus(const char* text)
{
    // The editor reports its caret on each background erase, which can happen while there is no
    // status bar.
    if (m_statusBar.GetHandle())
        m_statusBar.SetText(text, 0);
}

void PWndApp::OnCommand(int id)
{
    switch (id) {
    case CMD_NEW: NewDocument(); break;
    case CMD_OPEN: OpenDocument(); break;
    case CMD_SAVE: SaveDocument(); break;
    case CMD_SAVE_AS: SaveDocumentAs(); break;
    case CMD_PRINT: m_editor.Print(); break;
    case CMD_QUIT: OnCloseRequest(); break;
    case CMD_UNDO: m_editor.OnUndo(); break;
    case CMD_CUT: m_editor.OnCut(); break;
    case CMD_COPY: m_editor.OnCopy(); break;
    case CMD_PASTE: m_editor.OnPaste(); break;
    case CMD_DELETE: m_editor.OnDelete(); break;
    case CMD_FIND: m_editor.OnFind(); break;
    case CMD_REPLACE: m_editor.OnReplace(); break;
    case CMD_GOTO: m_editor.OnGoTo(); break;
    case CMD_ALIGN_LEFT: Align(0); break;
    case CMD_ALIGN_CENTER: Align(1); break;
    case CMD_ALIGN_RIGHT: Align(2); break;
    case CMD_ALIGN_JUSTIFY: Align(3); break;
    case CMD_ABOUT:
        // The joined text is a temporary that lives until the call has returned. Keeping the
        // pointer in a variable for later use would leave it dangling.
        Box(GetHandle(), TextOf(SString(kProgramName) + " 1.0.0.1\n" + kNotice), "About...", MB_OK,
            MB_ICONINFORMATION);
        break;
    default:
        break;
    }
}

// Keys pressed in the editor. Ctrl+P reaches the editor's own print
// command; Ctrl+Q is the menu's Quit.
void PWndApp::OnEditorKey(int key)
{
    bool ctrl = (m_keyboard.GetModifiers() & SKeyboard::SC_CTRL) != 0;
    // Without Ctrl only F5 means anything here; all other keys are left to the editor.
    if (!ctrl) {
        if (key == VK_F5)
            ReloadDocument();
        return;
    }
    switch (key) {
    case 'N': NewDocument(); break;
    case 'O': OpenDocument(); break;
    case 'S': SaveDocument(); break;
    // Posted: closing destroys the editor, which is still handling the key.
    case 'Q': PostMessageA(GetHandle(), WM_CLOSE, 0, 0); break;
    default: break;
    }
}

// False means that the window stays, because the user cancelled or the save did not succeed.
// Destroy leads to WM_DESTROY, which ends the message loop.
bool PWndApp::OnCloseRequest()
{
    if (!SettleChanges())
        return false;
    Destroy();
    return true;
}

void PWndApp::OnFilesDropped(const SStringArray* files)
{
    if (!files || files->GetCount() < 1)
        return;
    if (!SettleChanges())
        return;
    // One document at a time: only the first of several dropped files is opened.
    OpenPath(TextOf(files->Get(0)));
}

// ---------------------------------------------------------------- documents

int PWndApp::AskSaveChanges()
{
    // An unmodified document answers No without asking, so SettleChanges lets the caller go ahead.
    if (!m_modified)
        return IDNO;
    return Box(GetHandle(), "Do you want to save the document?", "Modified", MB_YESNOCANCEL, MB_ICONQUESTION);
}

// True means that the present text may be dropped. Cancel gives false; Yes gives the result of the
// save, so a failed write or a cancelled Save As also stops the caller and keeps the text; No
// gives true.
bool PWndApp::SettleChanges()
{
    int answer = AskSaveChanges();
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES)
        return SaveDocument();
    return true;
}

bool PWndApp::NewDocument()
{
    if (!SettleChanges())
        return false;
    // With no path, the next Save goes to Save As and cannot overwrite the file opened before.
    m_path.Set("");
    m_editor.NewDocument();
    SetModified(false);
    m_editor.Redraw();
    return true;
}

bool PWndApp::OpenDocument()
{
    if (!SettleChanges())
        return false;
    SSelector selector(GetHandle());
    SStringArray filters = FileFilters();
    if (!selector.OpenFile(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, &filters, nullptr, nullptr, 0) ||
        selector.GetFileCount() < 1)
        return false;
    return OpenPath(TextOf(selector.GetFile(0)));
}

bool PWndApp::OpenPath(const char* path)
{
    // The editor keeps its text when the file cannot be read; the path and
    // title change only with it, so a later Save never writes the old text
    // over the file the user meant to open.
    if (!m_editor.LoadPath(path)) {
        Box(GetHandle(), TextOf(SString("Cannot open ") + path + "."), "Error", MB_OK, MB_ICONWARNING);
        return false;
    }
    m_path.Set(path);
    SetModified(false);
    m_editor.Redraw();
    return true;
}

bool PWndApp::SaveDocument()
{
    // With nothing loaded there is nothing to lose, and true lets SettleChanges go on.
    if (!m_editor.IsLoaded())
        return true;
    if (!m_path.IsValid())
        return SaveDocumentAs();
    return SaveToPath(TextOf(m_path.Get()));
}

bool PWndApp::SaveDocumentAs()
{
    if (!m_editor.IsLoaded())
        return true;
    SSelector selector(GetHandle());
    SStringArray filters = FileFilters();
    if (!selector.SaveFile(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, &filters, nullptr, nullptr, 0, nullptr))
        return false;
    SString chosen = selector.GetSaveFile();
    if (chosen.GetLength() == 0)
        return false;
    if (!SaveToPath(TextOf(chosen)))
        return false;
    m_path.Set(TextOf(chosen));
    // SaveToPath has already set the title, but with the old path, which is replaced only after
    // the write has succeeded. The title therefore has to be made again.
    UpdateTitle();
    return true;
}

// The new file replaces the old one only once it is complete.
bool PWndApp::SaveToPath(const char* path)
{
    if (!m_editor.SavePath(path)) {
        Box(GetHandle(), "Cannot save it", "Error", MB_OK, MB_ICONWARNING);
        return false;
    }
    SetModified(false);
    return true;
}

bool PWndApp::ReloadDocument()
{
    if (!m_editor.IsLoaded() || !m_path.IsValid())
        return false;
    // Reloading discards the edits by intent, so this asks yes or no and does not offer to save as
    // SettleChanges does.
    if (m_modified &&
        Box(GetHandle(), "Are you sure to want to reload the document?", "Modified", MB_YESNO, MB_ICONQUESTION) !=
            IDYES)
        return false;
    int line = 0, col = 0, endLine, endCol;
    // Taken before the load, which replaces the text. Only the start is put back afterwards, as a
    // caret without a selection.
    m_editor.GetSelection(&line, &col, &endLine, &endCol);
    // Read first: a file that is gone or locked leaves the edits, still
    // marked modified.
    if (!OpenPath(TextOf(m_path.Get())))
        return false;
    m_editor.SetSel(line, col, -1, -1, -1, false);
    m_editor.ShowLine(line);
    m_editor.Redraw();
    return true;
}

void PWndApp::OpenFromCommandLine()
{
    SStringArray arguments;
    for (int i = 0; i < GetArgumentCount(); i++)
        arguments.Add(GetArgument(i, true));
    OpenFromArguments(arguments);
}

// Takes a path, then optionally line, column, end line and end column. A missing path or a file
// that cannot be loaded gives an empty document without a message.
void PWndApp::OpenFromArguments(const SStringArray& arguments)
{
    SString path = arguments.GetCount() > 0 ? arguments.Get(0) : SString();
    if (path.GetLength() == 0 || !m_editor.LoadPath(TextOf(path))) {
        NewDocument();
        return;
    }
    m_path.Set(TextOf(path));
    SetModified(false);
    // Lines count from 1 and columns from 0. "a.txt 12 5" selects nothing and puts the caret on
    // line index 11, column 5; "a.txt 12 5 14 3" adds an anchor at line index 13, column 3.
    int numbers[4] = {0, 0, -1, -1};
    for (int i = 0; i < 4; i++) {
        if (arguments.GetCount() > i + 1)
            numbers[i] = atoi(TextOf(arguments.Get(i + 1)));
    }
    int line = numbers[0], column = numbers[1] < 0 ? 0 : numbers[1];
    int endLine = numbers[2], endColumn = numbers[3];
    if (line <= 0) {
        m_editor.Redraw();
        return;
    }
    // An end column of -1 stands for none, so both end values are needed for a range. Any other
    // negative end column becomes 0.
    bool range = endLine >= 1 && endColumn != -1;
    if (range && endColumn < 0)
        endColumn = 0;
    int anchorLine = range ? endLine - 1 : -1;
    int anchorColumn = range ? endColumn : -1;
    // The control clamps every position to the text; the start line is
    // centred when it lies outside the visible lines.
    m_editor.SetSelection(line - 1, column, anchorLine, anchorColumn, 0);
    int caret = m_editor.GetCaretLine();
    int first = m_editor.GetFirstVisibleLine();
    bool outside = caret < first || caret >= first + m_editor.GetMaxFullViewLines();
    m_editor.SetScrollPos(0, false, false);
    m_editor.SetSel(line - 1, column, anchorLine, anchorColumn, 0, outside);
}

// ---------------------------------------------------------------- text

void PWndApp::Align(int kind)
{
    // Without a loaded document there is no text to align. The kinds 0 to 3 are those OnCommand
    // passes for left, center, right and justify.
    if (!m_editor.IsLoaded())
        return;
    SString text = m_editor.GetAllText();
    text.Align(kind, kAlignWidth, true);
    // One undo step: the whole text selected and replaced.
    m_editor.SelectAll();
    m_editor.InsertText(TextOf(text), text.GetLength());
}

// ---------------------------------------------------------------- title

void PWndApp::SetModified(bool modified)
{
    // The title is rebuilt on every call, even when the flag stays the same, so callers that
    // change m_path do so first and need no UpdateTitle of their own.
    m_modified = modified;
    UpdateTitle();
}

void PWndApp::UpdateTitle()
{
    SString name = m_path.IsValid() ? m_path.GetFile() : SString("Untitled");
    // A file named notes.txt with unsaved edits shows as "notes.txt* - Versetta"; a new, unchanged
    // document shows as "Untitled - Versetta".
    SetText(TextOf(name + (m_modified ? "* - " : " - ") + kProgramName));
}
