// PVersettaCtrl: construction, options, the keyword table, the side panel,
// the context menu, insertions, the routine list and breakpoints.
#include "PVersettaCtrl.h"
#include "PVersettaCtrlPopups.h"

#include "DeclarationHeader.h"
#include "IdeHost.h"
#include "NameRules.h"
#include "PApp.h"
#include "PDlgCodeMessage.h"
#include "PLanguage.h"
#include "PObjectDefinition.h"
#include "PPreference.h"
#include "PProject.h"
#include "SKeyboard.h"
#include "SdkMessages.h"

namespace {

const COLORREF kVersionKeywordColor = RGB(0, 160, 255);
const COLORREF kBuiltinClassColor = RGB(192, 0, 0);
const COLORREF kSourceClassColor = RGB(192, 96, 0);
const int kUndoLimit = 256;
// The member list's pictures: the member kinds, then one per class category.
const int kFirstMemberPicture = 241, kMemberPictures = 5;
// Resource ids 280 to 293. Id 283, the fourth class picture, lands at index 8 of the image list (5
// + 3) and its grey twin at 22 (19 + 3), so changing either count shifts all the pictures that
// follow.
const int kFirstClassPicture = 280, kClassPictures = 14;

// The Code group's buttons, in button order; 3 to 6 show the options.
const char* const kCodeButtons[] = {
    "Comment", "Uncomment", "Indent Source", "Auto Color", "Auto Indent", "Syntax Checking", "Auto List",
};
// These are indices into kCodeButtons. FillPanel uses the array position as the button id, so
// moving a caption there means changing these constants and the cases 0 to 2 of OnPanelButton as
// well.
const int kColorButton = 3, kIndentButton = 4, kSyntaxButton = 5, kListButton = 6;

// One row of a pop-up menu. A null text makes a separator, and the id is then ignored.
struct MenuRow {
    int id;
    const char* text;
};
const MenuRow kCopyRows[] = {
    {PVersettaCtrl::CMD_COPY_IMAGE, "as Image"},
    {PVersettaCtrl::CMD_COPY_HTML, "as Html"},
    {PVersettaCtrl::CMD_COPY_PHPBB, "as PhpBB"},
    {0, nullptr},
    {PVersettaCtrl::CMD_COPY_HTML_VIEW, "as Html to View"},
};
// The part after the tab is display text only. The keys themselves are handled in OnBeginKey and,
// for Ctrl+Enter, in OnEndKey, so a changed shortcut has to be changed in both places.
const MenuRow kInsertRows[] = {
    {PVersettaCtrl::CMD_INSERT_SEPARATOR, "Insert Separator\tCtrl+R"},
    {PVersettaCtrl::CMD_INSERT_TITLE, "Insert Title\tCtrl+T"},
    {PVersettaCtrl::CMD_INSERT_FUNCTION, "Insert Function\tCtrl+E"},
    {PVersettaCtrl::CMD_INSERT_EVENT, "Insert Event\tCtrl+Shift+E"},
    {PVersettaCtrl::CMD_INSERT_MESSAGE, "Insert Message\tCtrl+Enter"},
};
const MenuRow kListRows[] = {
    {PVersettaCtrl::CMD_LIST_MEMBERS, "Members\tCtrl+Space"},
    {PVersettaCtrl::CMD_LIST_GLOBAL, "Global Members\tCtrl+Shift+Space"},
};

// Destroys the menu before creating it, so a second call rebuilds it instead of adding the rows
// again. N comes from the array itself, so a new row needs no count to be updated. If the pop-up
// can't be created, no rows are inserted.
template <size_t N>
void FillMenu(SMenu& menu, HWND owner, const MenuRow (&rows)[N])
{
    menu.Destroy();
    if (!menu.CreatePopup(owner))
        return;
    for (const MenuRow& row : rows) {
        if (row.text)
            menu.InsertItem(row.id, row.text, -1, -1, 0, false, false);
        else
            menu.InsertSeparator(0, -1);
    }
}

// True only for a line that parses as a declaration and opens an object block. A null line gives
// false, and a null buffer is parsed as empty text. The header should be read only after true,
// since a declaration of another kind may have been parsed into it.
bool ParsesAsObject(const SString* line, DeclarationHeader* header)
{
    return line && ParseDeclaration(line->GetBuffer() ? line->GetBuffer() : "", *header) &&
           header->BlockKind == BLOCK_OBJECT;
}

}  // namespace

// All four options start switched on, until ApplyPreferences or a setter changes them. The keyword
// table and the menus are left to SWM_CREATED, when the window exists. m_caretTextDue starts true
// so that the first repaint writes the caret position.
PVersettaCtrl::PVersettaCtrl(IdeHost* host)
    : m_host(host), m_program(nullptr), m_autoColor(true), m_autoIndent(true), m_syntaxChecking(true),
      m_autoList(true), m_memberList(nullptr), m_retiredList(nullptr), m_callTip(nullptr),
      m_hoverTip(nullptr), m_hoverStart(0), m_hoverX(-1), m_hoverY(-1), m_ownLanguage(nullptr),
      m_caretTextLine(-1), m_caretTextColumn(-1), m_caretTextDue(true)
{
    m_program = m_host ? m_host->GetApp() : nullptr;
    LoadListImages();
    SetMaxUndoCount(kUndoLimit);
}

void PVersettaCtrl::LoadListImages()
{
    // 0-4 the member kinds, 5-18 the class categories, 19-32 the categories
    // again in the grey of an inherited member. A missing picture leaves a
    // blank so that the later ones keep their places.
    m_listImages.Create(16, 16, ILC_COLOR32);
    for (int id = kFirstMemberPicture; id < kFirstMemberPicture + kMemberPictures; id++) {
        if (!m_listImages.AddResourceImage(id, "BINARY", false))
            m_listImages.AddBlank();
    }
    // The same ids are loaded twice. Only the second pass sets the last argument, which gives the
    // grey set.
    for (int pass = 0; pass < 2; pass++) {
        for (int id = kFirstClassPicture; id < kFirstClassPicture + kClassPictures; id++) {
            if (!m_listImages.AddResourceImage(id, "BINARY", pass == 1))
                m_listImages.AddBlank();
        }
    }
}

// m_ownLanguage is set only if Language() had to create one, and deleting a null pointer does
// nothing. A language obtained from the program or the host is not deleted here.
PVersettaCtrl::~PVersettaCtrl()
{
    CloseMemberList();
    delete m_retiredList;
    CloseTips(true, true);
    m_copyMenu.Destroy();
    m_insertMenu.Destroy();
    m_listMenu.Destroy();
    m_gotoMenu.Destroy();
    delete m_ownLanguage;
}

// The focus handlers use this to tell a move between the editor and its own pop-ups from a real
// loss of focus. Null is turned down first, as it could otherwise equal the handle of a pop-up
// that has no window.
bool PVersettaCtrl::IsOwnPopup(HWND window) const
{
    if (!window)
        return false;
    return (m_memberList && window == m_memberList->GetHandle()) || (m_callTip && window == m_callTip->GetHandle()) ||
           (m_hoverTip && window == m_hoverTip->GetHandle());
}

// Looks for the language in the program, then in the host, and last creates a private one, so
// callers need no null test. The private one is created on first need, hence the const_cast, and
// is kept until the destructor.
PLanguage* PVersettaCtrl::Language() const
{
    if (m_program)
        return &m_program->GetLanguage();
    PLanguage* language = m_host ? m_host->GetLanguage() : nullptr;
    if (language)
        return language;
    PVersettaCtrl* self = const_cast<PVersettaCtrl*>(this);
    if (!self->m_ownLanguage)
        self->m_ownLanguage = new PLanguage;
    return m_ownLanguage;
}

// ---------------------------------------------------------------- options

void PVersettaCtrl::ApplyPreferences(const PPreference* preferences)
{
    if (!preferences)
        return;
    // Copied first: each setter writes its flag back into the preferences.
    bool color = preferences->autoColor, indent = preferences->autoIndent;
    bool syntax = preferences->autoSyntax, list = preferences->autoList;
    SetAutoColor(color);
    SetAutoIndent(indent);
    SetSyntaxChecking(syntax);
    SetAutoList(list);
}

// Without a panel this does nothing. The flag isn't lost, because OnPanelFilled sets the buttons
// from the flags once the panel has been filled.
void PVersettaCtrl::ShowOption(int button, bool on)
{
    if (SPanelCtrl* panel = GetPanel())
        panel->SetButtonChecked(CODE_GROUP, button, on);
}

void PVersettaCtrl::SetAutoColor(bool on)
{
    if (PPreference* preferences = m_host ? m_host->GetPreferences() : nullptr)
        preferences->autoColor = on;
    // Has to be set before RefreshKeywords, which reads the flag to decide how much of the table
    // to build.
    m_autoColor = on;
    RefreshKeywords();
    if (GetHandle())
        Redraw();
    ShowOption(kColorButton, on);
}

void PVersettaCtrl::SetAutoIndent(bool on)
{
    if (PPreference* preferences = m_host ? m_host->GetPreferences() : nullptr)
        preferences->autoIndent = on;
    m_autoIndent = on;
    // Enter keeps repeating the leading tabs with the option off: the option
    // gates re-indentation only.
    if (on)
        EnableIndent(true);
    if (GetHandle())
        Redraw();
    ShowOption(kIndentButton, on);
}

void PVersettaCtrl::SetSyntaxChecking(bool on)
{
    if (PPreference* preferences = m_host ? m_host->GetPreferences() : nullptr)
        preferences->autoSyntax = on;
    // Switching off runs CheckLine with both flags false over the whole text, not just the visible
    // part. Switching on checks nothing here: the visible lines are checked at the next
    // WM_ERASEBKGND, which tests this flag.
    m_syntaxChecking = on;
    if (!on) {
        for (int i = 0; i < GetLineCount(); i++)
            CheckLine(i, false, false);
    }
    ShowOption(kSyntaxButton, on);
}

void PVersettaCtrl::SetAutoList(bool on)
{
    if (PPreference* preferences = m_host ? m_host->GetPreferences() : nullptr)
        preferences->autoList = on;
    m_autoList = on;
    if (!on)
        CloseTips(true, true);
    ShowOption(kListButton, on);
}

// ---------------------------------------------------------------- keywords

void PVersettaCtrl::SetCompletionData(PSource* source, PApp* program)
{
    m_program = program;
}

// Rebuilds the table from nothing: the language's own words first, then the project's version
// keywords, then the class names. With auto color off only the language's words are entered.
// Without a host or a program the groups that depend on them are left out.
void PVersettaCtrl::RefreshKeywords()
{
    ResetKeywords();
    COLORREF keywordColor = GetColor(ROLE_KEYWORD);
    PLanguage* language = Language();
    const SStringArray* lists[] = {&language->GetBlockWords(), &language->GetStatementWords(),
                                   &language->GetPreprocessorWords()};
    for (const SStringArray* list : lists) {
        for (int i = 0; i < list->GetCount(); i++)
            NewKeyword((*list->ElementAt(i))->GetBuffer(), keywordColor, false, 0);
    }
    // Set before the early return below, so that switching auto color off also turns these two
    // off.
    EnableUpperWords(m_autoColor);
    EnableStrings(m_autoColor);
    if (!m_autoColor)
        return;
    if (m_host) {
        SStringArray versionWords;
        SString version = m_host->GetActiveVersion();
        PProject* project = m_host->GetProject();
        // The result says how many words at the front of the array get the third argument true
        // below. With own = 2 and five words, indices 0 and 1 get true and 2 to 4 get false.
        // Without a project the array stays empty.
        int own = project ? project->GetVersionKeywords(version.GetBuffer() ? version.GetBuffer() : "",
                                                        &versionWords)
                          : 0;
        for (int i = 0; i < versionWords.GetCount(); i++)
            NewKeyword((*versionWords.ElementAt(i))->GetBuffer(), kVersionKeywordColor, i < own, 0);
    }
    if (!m_program)
        return;
    // The first pass enters global and built-in classes, the second those declared in sources and
    // modules. A definition of any other origin gets no keyword. KEYWORD_CLASS marks the entries
    // for OnDrawKeyword.
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < m_program->GetDefinitionCount(); i++) {
            int origin = m_program->GetDefinitionOrigin(i);
            bool builtin = origin == ORIGIN_GLOBAL || origin == ORIGIN_BUILTIN;
            bool declared = origin == ORIGIN_SOURCE || origin == ORIGIN_MODULE;
            if ((pass == 0 && !builtin) || (pass == 1 && !declared))
                continue;
            SString name = m_program->GetDefinitionName(i);
            NewKeyword(name.GetBuffer(), pass == 0 ? kBuiltinClassColor : kSourceClassColor, false,
                       KEYWORD_CLASS);
        }
    }
}

// Gives 1 for a class name followed by an opening parenthesis and 0 for everything else. For "Foo
// (x)" with endCol 3, the blank at column 3 is skipped and the parenthesis at 4 gives 1, while
// "Foo x" gives 0. A name with only blanks after it also gives 0.
int PVersettaCtrl::OnDrawKeyword(int keyword, int line, int startCol, int endCol)
{
    if (GetKeywordData(keyword) != KEYWORD_CLASS)
        return 0;
    const SString* text = GetLine(line);
    if (!text)
        return 0;
    // A class name written as a call is a constructor-like call, not a type.
    for (int p = endCol; p >= 0 && p < text->GetLength(); p++) {
        char ch = text->GetAt(p);
        if (ch == ' ' || ch == '\t')
            continue;
        return ch == '(' ? 1 : 0;
    }
    return 0;
}

// ---------------------------------------------------------------- panel

bool PVersettaCtrl::SetPanelImages(SFile* controlIcons, SFile* codeIcons)
{
    SPanelCtrl* panel = GetPanel();
    if (!panel)
        return false;
    m_codeImages.Destroy();
    // The group gets a new image list only if the strip loads. A missing or unreadable strip
    // doesn't stop the control icons below from being loaded, and the result is still true.
    if (codeIcons && m_codeImages.LoadStrip(codeIcons, 16, 16))
        panel->SetGroupImageList(CODE_GROUP, m_codeImages.GetHandle());
    LoadPanelImages(controlIcons);
    return true;
}

void PVersettaCtrl::FillPanel(SPanelCtrl* panel)
{
    SVersettaCtrl::FillPanel(panel);
    // The handle passed is whatever m_codeImages holds at this moment. Icons loaded later reach
    // the group through SetPanelImages.
    panel->AddGroup(CODE_GROUP, "Code", m_codeImages.GetHandle());
    for (int i = 0; i < int(sizeof kCodeButtons / sizeof kCodeButtons[0]); i++)
        panel->AddButton(CODE_GROUP, i, kCodeButtons[i]);
}

// The options may have been set while there was no panel, when ShowOption has nothing to update,
// so the check marks are set from the flags here.
void PVersettaCtrl::OnPanelFilled(SPanelCtrl* panel)
{
    panel->SetButtonChecked(CODE_GROUP, kColorButton, m_autoColor);
    panel->SetButtonChecked(CODE_GROUP, kIndentButton, m_autoIndent);
    panel->SetButtonChecked(CODE_GROUP, kSyntaxButton, m_syntaxChecking);
    panel->SetButtonChecked(CODE_GROUP, kListButton, m_autoList);
}

void PVersettaCtrl::OnPanelButton(SPanelCtrl* panel, int group, int button, SPanelCtrl::_SButton* record)
{
    if (group != CODE_GROUP)
        return;
    // The state shown before the change, so the setters receive its opposite and then update the
    // check mark themselves through ShowOption.
    bool checked = panel->IsButtonChecked(group, button);
    switch (button) {
    case 0: CommentLines(); return;
    case 1: UncommentLines(); return;
    case 2:
        IndentAll();
        Redraw();
        NotifyParent(0, this);
        return;
    case kColorButton: SetAutoColor(!checked); break;
    case kIndentButton: SetAutoIndent(!checked); break;
    case kSyntaxButton: SetSyntaxChecking(!checked); break;
    case kListButton: SetAutoList(!checked); break;
    default: return;
    }
    // Reached only by the four option buttons, since the other cases return. By now the setter has
    // written the flag into the host's preferences, so these are up to date when the host applies
    // them to its documents.
    if (m_host)
        m_host->ApplyPreferencesToDocs(false);
}

// ---------------------------------------------------------------- messages

void PVersettaCtrl::BuildMenus()
{
    HWND owner = GetHandle();
    FillMenu(m_copyMenu, owner, kCopyRows);
    FillMenu(m_insertMenu, owner, kInsertRows);
    FillMenu(m_listMenu, owner, kListRows);
    // Left empty on purpose: FillGotoMenu fills it from the current text each time the context
    // menu is asked for.
    m_gotoMenu.Destroy();
    m_gotoMenu.CreatePopup(owner);
    SMenu& menu = GetContextMenu();
    menu.InsertPopupItem(CMD_COPY, &m_copyMenu, "Copy Code...", -1, -1, 0, false, false);
    menu.InsertSeparator(0, -1);
    menu.InsertItem(CMD_COMMENT, "Comment\tCtrl+Y", -1, -1, 0, false, false);
    menu.InsertItem(CMD_UNCOMMENT, "Uncomment\tCtrl+U", -1, -1, 0, false, false);
    menu.InsertSeparator(0, -1);
    menu.InsertPopupItem(CMD_INSERT, &m_insertMenu, "Insert...", -1, -1, 0, false, false);
    menu.InsertSeparator(0, -1);
    menu.InsertPopupItem(CMD_LIST, &m_listMenu, "List...", -1, -1, 0, false, false);
    menu.InsertSeparator(0, -1);
    menu.InsertPopupItem(CMD_GOTO, &m_gotoMenu, "Go to...", -1, -1, 0, false, false);
}

// Cases that return keep the message from the base class, and cases that break pass it on after
// the work done here. Closing tips on a click is an example of the second kind: the base still
// receives the click.
LRESULT PVersettaCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED: {
        LRESULT result = SVersettaCtrl::OnMessage(msg, wParam, lParam);
        // The base class goes first, and keywords and menus are set up only if it reports success
        // with 0.
        if (result == 0) {
            RefreshKeywords();
            BuildMenus();
        }
        return result;
    }
    case SCM_MENU:
        OnCommand(int(lParam));
        break;
    case SCM_LIST + 3:
        // A double click in the member list.
        if (m_memberList && reinterpret_cast<SListCtrl*>(wParam) == static_cast<SListCtrl*>(m_memberList)) {
            AcceptMember();
            RetireMemberList();
            SetFocus();
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        OnHoverMove(short(LOWORD(lParam)), short(HIWORD(lParam)));
        break;
    case WM_TIMER:
        if (wParam == 50 && OnHoverTick())
            return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        CloseMemberList();
        CloseTips(true, true);
        break;
    case WM_MOUSEWHEEL:
        if (m_autoList)
            CloseTips(true, true);
        // While the member list is open the wheel pages the list, and the base class doesn't get
        // the message, so the text below stays where it is. A negative delta, the wheel turned
        // towards the user, passes true.
        if (m_memberList) {
            m_memberList->ScrollPage(GET_WHEEL_DELTA_WPARAM(wParam) < 0);
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        // Wine may hand the focus to a pop-up of ours when it shows; that
        // is no reason to close it.
        if (IsOwnPopup(HWND(wParam)))
            break;
        RetireMemberList();
        CloseTips(true, true);
        break;
    case WM_SETFOCUS:
        if (IsOwnPopup(HWND(wParam)))
            break;
        // Deleted before RetireMemberList is called, so that whatever that call puts aside isn't
        // deleted within the same message.
        delete m_retiredList;
        m_retiredList = nullptr;
        RetireMemberList();
        CloseTips(true, true);
        break;
    case WM_ERASEBKGND: {
        // Checked before the base class handles the message, so that the marks are up to date for
        // the repaint. The base call may change the first visible line, which brings in lines not
        // yet checked, hence the second check below.
        if (m_syntaxChecking)
            CheckVisibleLines();
        int top = GetFirstVisibleLine();
        OnRepaint();
        LRESULT result = SVersettaCtrl::OnMessage(msg, wParam, lParam);
        if (m_syntaxChecking && GetFirstVisibleLine() != top)
            CheckVisibleLines();
        return result;
    }
    default:
        break;
    }
    return SVersettaCtrl::OnMessage(msg, wParam, lParam);
}

// The editor repaints often; the caret text goes out only when it tells
// something new, so that a message the IDE wrote since stays readable.
void PVersettaCtrl::OnRepaint()
{
    if (!m_host)
        return;
    int line = GetCaretLine(), col = GetCaretColumn();
    if (!m_caretTextDue && line == m_caretTextLine && col == m_caretTextColumn)
        return;
    m_caretTextDue = false;
    m_caretTextLine = line;
    m_caretTextColumn = col;
    SString text;
    if (line < 0 || col < 0)
        text = "Ln 0, Col 0";
    else
        text.Format("Ln %d, Col %d", line + 1, col + 1);
    m_host->SetStatusText(text.GetBuffer());
}

// True makes the next repaint write the caret position even if the caret hasn't moved. False
// records the present position as already shown, so nothing is written until the caret moves.
void PVersettaCtrl::SetCaretTextDue(bool due)
{
    m_caretTextDue = due;
    if (!due) {
        m_caretTextLine = GetCaretLine();
        m_caretTextColumn = GetCaretColumn();
    }
}

void PVersettaCtrl::OnCommand(int id)
{
    switch (id) {
    case CMD_COMMENT: CommentLines(); return;
    case CMD_UNCOMMENT: UncommentLines(); return;
    case CMD_COPY_IMAGE: CopyAsImage(); return;
    case CMD_COPY_HTML: PutTextOnClipboard(ExportText(GetSelectedText().GetBuffer(), true)); return;
    case CMD_COPY_PHPBB: PutTextOnClipboard(ExportText(GetSelectedText().GetBuffer(), false)); return;
    case CMD_COPY_HTML_VIEW:
        if (m_host)
            m_host->ShowHtml(ExportText(GetSelectedText().GetBuffer(), true).GetBuffer());
        return;
    case CMD_INSERT_SEPARATOR: InsertSeparator(); return;
    case CMD_INSERT_TITLE: InsertTitle(); return;
    case CMD_INSERT_FUNCTION: InsertRoutine(false); return;
    case CMD_INSERT_EVENT: InsertRoutine(true); return;
    case CMD_INSERT_MESSAGE: InsertMessage(); return;
    case CMD_LIST_MEMBERS:
    case CMD_LIST_GLOBAL: {
        // Listing the global members needs the program's global definition and does nothing
        // without it. The plain member list passes null instead. Both need auto list switched on
        // and no list open yet.
        PObjectDefinition* global = m_program ? m_program->GetGlobalDefinition() : nullptr;
        if (id == CMD_LIST_GLOBAL && !global)
            return;
        if (m_autoList && !m_memberList && OpenMemberList(false, id == CMD_LIST_GLOBAL ? global : nullptr))
            CloseTips(true, false);
        return;
    }
    default: break;
    }
    // The entries of the "Go to" menu are made at run time, so they are recognised by an id range
    // rather than by a case each.
    if (id >= CMD_GOTO && id < CMD_GOTO + 1000)
        JumpToRoutine(id);
}

// ---------------------------------------------------------------- keys

bool PVersettaCtrl::OnBeginKey(int key, bool shift, bool ctrl)
{
    CloseTips(false, true);
    bool letControl = true;
    // An open member list has first claim on the key. If it keeps the key for itself, the call tip
    // and the insert shortcuts below don't see it, and false is returned.
    if (ListKeyDown(key, shift, ctrl, &letControl) && !letControl)
        return false;
    TipKeyDown(key);
    if (ctrl && !shift && key == 'E')
        InsertRoutine(false);
    else if (ctrl && !shift && key == 'R')
        InsertSeparator();
    else if (ctrl && !shift && key == 'T')
        InsertTitle();
    else if (ctrl && shift && key == 'E')
        InsertRoutine(true);
    return true;
}

void PVersettaCtrl::OnEndKey(int key, bool shift, bool ctrl)
{
    // Done after the key, when the character is already gone from the text, so that the selection
    // follows the shortened prefix.
    if (m_memberList && (key == VK_BACK || key == VK_DELETE))
        SelectMemberByPrefix();
    if (ctrl && key == VK_SPACE && m_autoList && !m_memberList) {
        // Shift asks for the global members. If there is no global definition nothing opens,
        // rather than the plain list opening in its place.
        PObjectDefinition* global = shift && m_program ? m_program->GetGlobalDefinition() : nullptr;
        if ((!shift || global) && OpenMemberList(false, global))
            CloseTips(true, false);
        return;
    }
    if (ctrl && key == VK_RETURN && !shift) {
        InsertMessage();
        return;
    }
    if (!ctrl && !shift && key == VK_F9)
        ToggleBreakpoint();
    if (!ctrl && !shift && key == VK_F1)
        ShowHelpAtCaret();
}

bool PVersettaCtrl::OnBeginChar(int ch)
{
    // The control inserts no control character but Enter: the code of a
    // Ctrl+letter, or the NUL that Ctrl+Shift+Space may bring, is no typing
    // that accepts or closes anything.
    if (ch >= 0 && ch < ' ' && ch != 13)
        return true;
    if (m_memberList && ch != 8) {
        // The shortcut flag lets one space through without accepting or closing anything. It is
        // cleared here, so the next space counts as typing.
        if (ch == ' ' && m_memberList->shortcut) {
            m_memberList->shortcut = false;
            return true;
        }
        // A character that can't be part of a name ends the choice. After an accepted member,
        // Enter and space are used up by it and aren't typed. Others go on: an opening parenthesis
        // accepts the member, is typed after it and, with auto list on, brings up the call tip
        // below.
        if (!IsIdentifierChar(char(ch))) {
            bool accepted = AcceptMember();
            CloseMemberList();
            if (accepted && (ch == 13 || ch == ' ')) {
                Redraw();
                return false;
            }
        }
    }
    if (m_callTip) {
        if (ch == 13)
            CloseTips(true, false);
        else if (ch == ')' || ch == ',')
            UpdateCallTip(ch, 0);
    }
    if (!m_autoList)
        return true;
    if (ch == '(')
        ShowCallTip();
    else if (ch == '.' && OpenMemberList(true))
        CloseTips(true, false);
    return true;
}

void PVersettaCtrl::OnEndChar(int ch)
{
    // While the list is open no line is re-indented; typing only moves the selection in the list.
    // The test against 256 comes before the cast, which would otherwise cut a larger code down to
    // some unrelated character.
    if (m_memberList) {
        if (ch < 256 && IsIdentifierChar(char(ch)))
            SelectMemberByPrefix();
        return;
    }
    if (!m_autoIndent)
        return;
    int sl, sc, el, ec;
    if (!GetSelection(&sl, &sc, &el, &ec))
        return;
    // Re-indents only with the caret at the start of the selection.
    if (GetCaretLine() != sl || GetCaretColumn() != sc)
        return;
    int last = el >= 0 ? el : sl;
    for (int line = sl; line <= last; line++)
        IndentLine(line, false, true);
}

// ---------------------------------------------------------------- context menu and routines

bool PVersettaCtrl::OnContextMenu(int xScreen, int yScreen)
{
    CloseTips(true, true);
    int modifiers = SKeyboard::GetModifiers();
    FillGotoMenu();
    if (modifiers == SKeyboard::SC_CTRL) {
        m_gotoMenu.TrackPopup(xScreen, yScreen, TPM_RIGHTBUTTON, GetHandle());
        return false;
    }
    return GetContextMenu().SetItemPopup(&m_gotoMenu, CMD_GOTO);
}

// Parses the whole text on each call and returns the number of routines entered, separators not
// counted. Without an object in the text the menu stays empty and the result is 0.
int PVersettaCtrl::FillGotoMenu()
{
    m_gotoMenu.Destroy();
    m_gotoMenu.CreatePopup(GetHandle());
    // The routines of the first object, by kind: functions, events, messages.
    SString objectName = GetFirstObjectName();
    if (objectName.IsEmpty())
        return 0;
    SStringArray names[3];
    SArray<int> lines[3];
    for (int i = 0; i < GetLineCount(); i++) {
        DeclarationHeader header;
        const SString* line = GetLine(i);
        if (!ParseDeclaration(line->GetBuffer() ? line->GetBuffer() : "", header))
            continue;
        // Turns the member kind into an index from 0 to 2 for the two arrays. This relies on
        // functions, events and messages having consecutive values in that order; other kinds are
        // skipped.
        int kind = header.MemberKind - MEMBER_FUNCTION;
        if (header.BlockKind == BLOCK_OBJECT || kind < 0 || kind > 2 || header.ObjectName != objectName)
            continue;
        // Lines are read from the top, so for a name repeated within one kind the first
        // declaration is kept.
        bool known = false;
        for (int k = 0; k < names[kind].GetCount(); k++)
            known = known || **names[kind].ElementAt(k) == header.FunctionName;
        if (known)
            continue;
        // Same-named routines of other kinds jump to the first declaration.
        int first = i;
        for (int k = 0; k < 3; k++) {
            for (int n = 0; n < names[k].GetCount(); n++) {
                if (**names[k].ElementAt(n) == header.FunctionName && lines[k].Get(n) < first)
                    first = lines[k].Get(n);
            }
        }
        names[kind].Add(header.FunctionName);
        lines[kind].Add(first);
    }
    int id = CMD_GOTO_FIRST, count = 0;
    for (int kind = 0; kind < 3; kind++) {
        // Sorted by name, case-sensitive, carrying the line along.
        int n = names[kind].GetCount();
        // An insertion sort of indices, leaving the names and lines in place so that both can be
        // read through the same index. For "b", "a" the order becomes 1, 0.
        SArray<int> order;
        for (int i = 0; i < n; i++)
            order.Add(i);
        for (int i = 1; i < n; i++) {
            for (int j = i; j > 0 && **names[kind].ElementAt(order.Get(j)) < **names[kind].ElementAt(order.Get(j - 1));
                 j--) {
                int swap = order.Get(j);
                order.Set(j, order.Get(j - 1));
                order.Set(j - 1, swap);
            }
        }
        for (int i = 0; i < n; i++, id++, count++) {
            int at = order.Get(i);
            m_gotoMenu.InsertItem(id, (*names[kind].ElementAt(at))->GetBuffer(), -1, -1,
                                  INT_PTR(lines[kind].Get(at) + 1), false, false);
        }
        if (kind < 2 && n > 0)
            m_gotoMenu.InsertSeparator(0, -1);
    }
    return count;
}

// Reads the line stored by the last FillGotoMenu. A line outside the present text is ignored,
// including the -1 that comes from data of 0.
void PVersettaCtrl::JumpToRoutine(int id)
{
    int line = int(m_gotoMenu.GetItemData(id)) - 1;
    if (line < 0 || line >= GetLineCount())
        return;
    SetSel(line, 0, line, 0, -1, true);
}

// Empty if the text declares no object. FillGotoMenu and InsertMessage stop in that case.
SString PVersettaCtrl::GetFirstObjectName() const
{
    for (int i = 0; i < GetLineCount(); i++) {
        DeclarationHeader header;
        if (ParsesAsObject(GetLine(i), &header))
            return header.ObjectName;
    }
    return SString();
}

// Gives the zero-based line of the first object with this name, or -1. Null is compared as an
// empty name.
int PVersettaCtrl::FindObjectLine(const char* name) const
{
    for (int i = 0; i < GetLineCount(); i++) {
        DeclarationHeader header;
        if (ParsesAsObject(GetLine(i), &header) && header.ObjectName == (name ? name : ""))
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------- insertions

void PVersettaCtrl::InsertSeparator()
{
    SString text;
    // As wide as the rules of InsertTitle, which are "// " plus 100 characters.
    text.SetLength('/', 103);
    text += "\r\n";
    InsertText(text.GetBuffer(), text.GetLength());
}

void PVersettaCtrl::InsertTitle()
{
    SString over, under;
    over.SetLength('_', 100);
    under.SetLength('\xAF', 100);
    SString text = SString("// ") + over + "\r\n// \r\n// " + under + "\r\n";
    if (!InsertText(text.GetBuffer(), text.GetLength()))
        return;
    // The inserted text ends with a line break, so the caret is on the line after the three new
    // ones. Two up is the middle line, and column 3 is just past its "// ", ready for the title.
    int line = GetCaretLine() - 2;
    SetSelection(line, 3, -1, -1);
    if (GetHandle())
        Redraw();
}

void PVersettaCtrl::InsertRoutine(bool event)
{
    SString name = GetFirstObjectName();
    SString text = SString(event ? "event " : "function ") + name + ".()\r\n{\r\n}\r\n";
    if (!InsertText(text.GetBuffer(), text.GetLength()))
        return;
    int line = GetCaretLine() - 3;
    // Puts the caret between the dot and the parenthesis, where the routine's name belongs. "event
    // " has 6 characters and "function " has 9; for an event of an object "Main" the column is 6 +
    // 4 + 1 = 11. The header is three lines above the caret, as the text has three line breaks.
    SetSelection(line, (event ? 6 : 9) + name.GetLength() + 1, -1, -1);
    if (GetHandle())
        Redraw();
}

void PVersettaCtrl::InsertMessage()
{
    SString name = GetFirstObjectName();
    if (name.IsEmpty())
        return;
    PDlgCodeMessage dialog(m_host, name.GetBuffer());
    // Text is inserted only if the dialog returns 0. The focus comes back to the editor either
    // way.
    if (dialog.Run(GetHandle()) == 0)
        InsertText(dialog.GetText().GetBuffer(), dialog.GetText().GetLength());
    SetFocus();
}

// ---------------------------------------------------------------- breakpoints

void PVersettaCtrl::ToggleBreakpoint()
{
    int line = GetCaretLine();
    if (line < 0)
        return;
    bool on = !IsLineMarked(line);
    // The mark is set first and doesn't depend on a debugger. The rest only reports the change,
    // with a zero-based line, when a debug window is open and this editor belongs to one of the
    // host's documents.
    MarkLine(line, on, true);
    if (!m_host || !m_host->GetDebugWindow())
        return;
    int index = m_host->FindDocIndex(GetHandle());
    if (index < 0 || !m_host->GetDoc(index))
        return;
    SString file = m_host->GetDocFile(index);
    m_host->SendBreakpoint(file.GetBuffer() ? file.GetBuffer() : "", line, on);
}

// Removes the marks from this editor only and sends nothing to the debugger. MarkLine gets false
// as its last argument, unlike in ToggleBreakpoint, and a single Redraw follows the loop.
void PVersettaCtrl::ClearBreakpointMarks()
{
    for (int i = 0; i < GetLineCount(); i++)
        MarkLine(i, false, false);
    if (GetHandle())
        Redraw();
}
