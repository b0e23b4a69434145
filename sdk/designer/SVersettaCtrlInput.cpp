// SVersettaCtrl: messages, keys, characters, the mouse, the command keys,
// the context menu, the clipboard and printing.
#include "SVersettaCtrl.h"

#include <string.h>

#include "ControlSupport.h"
#include "SClipboard.h"
#include "SFileMem.h"
#include "SPrinter.h"
#include "SdkStartup.h"

namespace {

// Turns window messages into edits, caret moves, selection changes and scrolling of the control's
// text. OnMessage is the entry point: it passes keys, characters, mouse events and menu choices to
// handlers that work on the shared caret, selection and line list. An editing handler saves the
// affected lines for undo before it touches them, then reports the change and leaves a scroll
// request in m_scrollRequest, which the next paint or RefreshView uses up. The key and character
// handlers call hooks before and after their work, and a hook may veto the input or close the
// document, so the state is tested again afterwards.
bool KeyDown(int key)
{
    // The high bit says the key is down now. The low bits are masked off because they can report
    // an earlier press.
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// Word characters: ASCII letters, digits, '_' and the letters of code page
// 1252 that the editor's languages accept in names.
bool IsWordLetter(unsigned char c)
{
    if (c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    if (c == 0x8C || c == 0x9C)
        return true;
    // The gaps between the ranges end a word. For example 0xD7, the multiplication sign, lies
    // between 0xD6 and 0xD9 and is not a letter here.
    static const unsigned char ranges[][2] = {
        {0xC0, 0xC4}, {0xC7, 0xCF}, {0xD1, 0xD6}, {0xD9, 0xDC},
        {0xE0, 0xE4}, {0xE7, 0xEF}, {0xF1, 0xF6}, {0xF9, 0xFC},
    };
    for (const auto& range : ranges) {
        if (c >= range[0] && c <= range[1])
            return true;
    }
    return false;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Source text prints in a fixed-pitch face, small enough for long lines;
// the owner window stays disabled while the job runs.
bool PrintOnPrinter(SFile* text, const char*, HWND owner)
{
    SPrinter printer;
    printer.SetOwner(owner);
    printer.SetFont("courier new", 9);
    bool printed = printer.PrintTextFile(text);
    // The job is ended even when printing failed. Both results are stored first, since a direct &&
    // would skip EndJob after a failure.
    bool ended = printer.EndJob();
    return printed && ended;
}

// One print function serves all controls of the process. SetPrintFunction with null puts
// PrintOnPrinter back.
SVersettaCtrl::PrintFunction g_print = PrintOnPrinter;

// In the same order as kMenuKeys and kShortcuts in SetDefaultLabels, which joins the three by
// index. A new command needs an entry in each, and its case in OnMenuCommand.
const int kMenuIds[] = {1000, 1001, 1002, 1003, 1004, 1005};

}  // namespace

// The part of the client area a paint's DC may draw on (the update
// region), in client coordinates; the whole client when it cannot be read.
HRGN SVersettaCtrl::UpdateRegion(HDC windowDc) const
{
    RECT client;
    GetClientRect(&client);
    // The caller owns the returned region and must delete it, as the erase branch of OnMessage
    // does.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // Only a result of 1 means that a region was copied; 0 and -1 fall through to the whole client
    // area. The system region comes in screen coordinates, so it is shifted by the client origin.
    if (GetRandomRgn(windowDc, region, SYSRGN) == 1) {
        POINT origin = {0, 0};
        ClientToScreen(&origin);
        OffsetRgn(region, -origin.x, -origin.y);
        return region;
    }
    SetRectRgn(region, client.left, client.top, client.right, client.bottom);
    return region;
}

void SVersettaCtrl::SetPrintFunction(PrintFunction print)
{
    g_print = print ? print : PrintOnPrinter;
}

// ---------------------------------------------------------------- messages

LRESULT SVersettaCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The test against 0 matters because WM_NULL is also 0: without it, a failed registration
    // would turn each WM_NULL into a find message with a bad pointer.
    if (msg == GetFindReplaceMessage() && msg != 0) {
        OnFindMessage(reinterpret_cast<FINDREPLACEA*>(lParam));
        return 0;
    }
    switch (msg) {
    case SWM_CREATED:
        SetBackColor(GetSysColor(COLOR_APPWORKSPACE));
        SetCommandMask(0x7FF);
        BuildContextMenu();
        Reset();
        Layout();
        break;
    case WM_SIZE:
        Layout();
        UpdateScrollRanges(true);
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam)) {
            // Only an erase has an update region. With a null region Paint draws all rows and
            // leaves its record of what the screen shows untouched, as is right for a print into
            // another DC.
            HRGN update = msg == WM_ERASEBKGND ? UpdateRegion(reinterpret_cast<HDC>(wParam)) : nullptr;
            Paint(dc, update);
            if (update)
                DeleteObject(update);
        }
        break;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        Close(false);
        LoadBytes(text ? text : "", text ? strlen(text) : 0);
        AfterLoad(nullptr);
        return TRUE;
    }
    case WM_GETTEXT: {
        // A buffer of no size gets nothing, not even the NUL.
        if (wParam == 0 || lParam == 0)
            return 0;
        SString text = GetAllText();
        // One byte is kept for the NUL, and the result does not count it. A buffer of 10 bytes
        // takes at most 9 characters and returns 9.
        size_t room = size_t(wParam) - 1;
        size_t count = size_t(text.GetLength()) < room ? size_t(text.GetLength()) : room;
        memcpy(reinterpret_cast<char*>(lParam), text.GetBuffer(), count);
        reinterpret_cast<char*>(lParam)[count] = 0;
        return LRESULT(count);
    }
    case WM_GETTEXTLENGTH:
        return GetTextLength();
    case WM_KEYDOWN:
        if (m_loaded)
            OnKeyDown(int(wParam));
        break;
    case WM_CHAR:
        if (m_loaded)
            OnCharMessage(int(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftDown(PointX(lParam), PointY(lParam), (wParam & MK_SHIFT) != 0);
        break;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the tracking loop ends.
        m_tracking = false;
        break;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick();
        break;
    case WM_RBUTTONDOWN:
        OnRightDown(PointX(lParam), PointY(lParam));
        break;
    case SWM_RCLICK: {
        POINT at = {PointX(lParam), PointY(lParam)};
        // The menu opens over the text only, not over the bar. OnContextMenu then gets the screen
        // position and can keep the menu closed by returning false.
        if (!m_loaded || at.x < m_textArea.left)
            break;
        ClientToScreen(&at);
        if (OnContextMenu(at.x, at.y))
            m_menu.TrackPopup(at.x, at.y, TPM_RIGHTBUTTON, m_hwnd);
        break;
    }
    case SCM_MENU:
        if (reinterpret_cast<SMenu*>(wParam) == &m_menu)
            OnMenuCommand(int(lParam));
        break;
    case WM_SETCURSOR:
        // Outside the client area, such as over a scroll bar, the base class picks the cursor.
        if (LOWORD(lParam) == HTCLIENT) {
            POINT at;
            ::GetCursorPos(&at);
            ScreenToClient(&at);
            ::SetCursor(LoadCursor(nullptr, at.x >= m_textArea.left ? IDC_IBEAM : IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_TIMER:
        if (wParam != kBarTimer)
            break;
        RedrawDueBars();
        return 0;
    case SWM_HSCROLLED:
    case SWM_VSCROLLED:
        Redraw();
        break;
    case WM_SETFOCUS: {
        // Set before the caret is placed, because PlaceSystemCaret does nothing while m_focused is
        // false.
        m_focused = true;
        LRESULT result = SWnd::OnMessage(msg, wParam, lParam);
        PlaceSystemCaret();
        return result;
    }
    case WM_KILLFOCUS:
        m_focused = false;
        break;
    case WM_DESTROY:
        CloseFindDialog();
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------- keys

void SVersettaCtrl::MoveCaret(int line, int col, bool shift)
{
    if (shift) {
        int anchorLine, anchorCol;
        // The anchor is the end of the selection opposite the caret. It stays put while the caret
        // end moves, so repeated Shift moves grow or shrink one selection.
        GetCaretPosition(&anchorLine, &anchorCol, true);
        SetSelection(line, col, anchorLine, anchorCol);
    } else {
        SetSelection(line, col, -1, -1);
    }
    // Request 1 scrolls just far enough to show the caret. The view itself moves later, when
    // ScrollTarget reads the request.
    m_scrollRequest = 1;
}

// Without Shift a selection is left from its upper end when going up and from its lower end when
// going down. The target is clamped to the document, so a page move near an end stops at the first
// or last line.
void SVersettaCtrl::MoveVertical(int lines, bool shift)
{
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    int line = shift ? GetCaretLine() : (lines < 0 ? sl : el);
    int col = shift ? GetCaretColumn() : (lines < 0 ? sc : ec);
    if (line < 0)
        return;
    // Columns are matched as displayed, with tabs expanded. With a tab size of 4, column 2 of a
    // line that starts with a tab and "a" shows at 5, so the caret lands at column 5 of a plain
    // line. The width is taken afresh on each move, so crossing a short line loses the old column.
    int display = DisplayColumn(line, col);
    int target = line + lines;
    int last = m_lines.GetCount() - 1;
    if (target < 0)
        target = 0;
    if (target > last)
        target = last;
    MoveCaret(target, ColumnAtDisplay(target, display), shift);
}

// Gives the half-open range start..end of the word, blank run or single other character at p, with
// p clamped into the line. An empty or missing line gives 0, 0. A blank right after a word counts
// as that word: in "foo  bar" position 3 gives 0..3, while position 4 gives the blanks 3..5.
void SVersettaCtrl::GetWordAt(int line, int p, int* start, int* end) const
{
    *start = *end = 0;
    const SString* text = GetLine(line);
    if (!text || text->GetLength() == 0)
        return;
    const char* s = text->GetBuffer();
    int length = text->GetLength();
    if (p < 0)
        p = 0;
    if (p > length - 1)
        p = length - 1;
    auto word = [&](int i) { return IsWordLetter(static_cast<unsigned char>(s[i])); };
    int from = p;
    if (IsBlank(s[p]) && p > 0 && word(p - 1)) {
        from = p - 1;
        while (from > 0 && word(from - 1))
            from--;
    } else if (IsBlank(s[p])) {
        while (from > 0 && IsBlank(s[from - 1]))
            from--;
    } else if (word(p)) {
        while (from > 0 && word(from - 1))
            from--;
    }
    int to = from + 1;
    if (IsBlank(s[from])) {
        while (to < length && IsBlank(s[to]))
            to++;
    } else if (word(from)) {
        while (to < length && word(to))
            to++;
    }
    *start = from;
    *end = to;
}

void SVersettaCtrl::MoveLeft(bool shift, bool ctrl)
{
    int line = GetCaretLine(), col = GetCaretColumn();
    if (line < 0)
        return;
    // A plain Left only collapses the selection to its start; the caret does not move a further
    // step.
    if (!shift && HasSelection()) {
        MoveCaret(m_selStartLine, m_selStartCol, false);
        return;
    }
    int step = 1;
    // Looks at the character before the caret. In "foo bar" Ctrl+Left goes from 7 to 4, and from 4
    // to 0, because the blank at 3 belongs to "foo". At column 0 the single step goes to the end
    // of the previous line.
    if (ctrl && col > 0) {
        int start, end;
        GetWordAt(line, col - 1, &start, &end);
        step = col - start > 1 ? col - start : 1;
    }
    for (int i = 0; i < step; i++) {
        if (col > 0) {
            col--;
        } else if (line > 0) {
            line--;
            col = LineAt(line)->GetLength();
        }
    }
    MoveCaret(line, col, shift);
}

void SVersettaCtrl::MoveRight(bool shift, bool ctrl)
{
    int line = GetCaretLine(), col = GetCaretColumn();
    if (line < 0)
        return;
    if (!shift && HasSelection()) {
        MoveCaret(m_selEndLine, m_selEndCol, false);
        return;
    }
    int step = 1;
    int length = LineAt(line)->GetLength();
    if (ctrl && col < length) {
        int start, end;
        GetWordAt(line, col, &start, &end);
        // At least one step is needed for the blank after a word. In "foo bar" column 3 yields the
        // word 0..3, so end - col is 0, and without the minimum Ctrl+Right would stay stuck there.
        step = end - col > 1 ? end - col : 1;
    }
    int last = m_lines.GetCount() - 1;
    for (int i = 0; i < step; i++) {
        if (col < LineAt(line)->GetLength()) {
            col++;
        } else if (line < last) {
            line++;
            col = 0;
        }
    }
    MoveCaret(line, col, shift);
}

void SVersettaCtrl::KeyHome(bool shift, bool ctrl)
{
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    if (sl < 0)
        return;
    if (ctrl) {
        MoveCaret(0, 0, shift);
        return;
    }
    if (HasSelection() && sl != el) {
        MoveCaret(shift ? GetCaretLine() : sl, 0, shift);
        return;
    }
    const SString* text = LineAt(sl);
    // Only leading tabs count as indentation, not spaces. Home goes to the end of the tabs first,
    // and to column 0 when the caret is already there, so repeated presses alternate between the
    // two.
    int indent = 0;
    while (indent < text->GetLength() && text->GetBuffer()[indent] == '\t')
        indent++;
    int line = GetCaretLine();
    MoveCaret(line, GetCaretColumn() == indent ? 0 : indent, shift);
}

void SVersettaCtrl::KeyEnd(bool shift, bool ctrl)
{
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    if (sl < 0)
        return;
    if (ctrl) {
        int last = m_lines.GetCount() - 1;
        MoveCaret(last, LineAt(last)->GetLength(), shift);
        return;
    }
    // With Shift the caret's own line counts, so the selection is extended from where the caret
    // is. Otherwise End leaves a selection on its last line.
    int line = shift ? GetCaretLine() : el;
    MoveCaret(line, LineAt(line)->GetLength(), shift);
}

void SVersettaCtrl::KeyBackspace()
{
    if (m_readOnly)
        return;
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    if (sl < 0)
        return;
    // At column 0 Backspace joins the line to the one above, so both lines go into the undo
    // record. Recording comes before the edit, and the record is dropped again if nothing was
    // deleted.
    if (!HasSelection() && sc == 0 && sl > 0)
        RecordUndo(sl - 1, 2, 0);
    else
        RecordUndo(sl, el - sl + 1, 0);
    if (!Backspace()) {
        DropLastUndo();
        return;
    }
    NotifyChange();
    m_scrollRequest = 1;
}

void SVersettaCtrl::KeyTab(bool shift)
{
    if (m_readOnly)
        return;
    // Only a selection over several lines is indented or, with Shift, handed to BlockIndent with
    // that flag. In the other cases Shift makes no difference and a tab is typed.
    if (HasSelection() && m_selEndLine > m_selStartLine) {
        BlockIndent(shift);
        return;
    }
    TypeCharacter('\t');
    OnEndChar('\t');
    NotifyChange();
    m_scrollRequest = 1;
}

void SVersettaCtrl::KeyCtrlEnter(bool shift)
{
    if (!m_brTag || m_readOnly || shift || m_singleLine)
        return;
    // This path does not run through OnCharMessage, so the character hook is asked here about the
    // Enter and can stop it.
    if (!OnBeginChar(13))
        return;
    int first, count;
    SelectionLineRange(&first, &count);
    if (first < 0)
        return;
    RecordUndo(first, count, 0);
    if (!PutText("<br>", 4)) {
        DropLastUndo();
        return;
    }
    InsertLineBreak();
    NotifyChange();
    m_scrollRequest = 1;
}

// Runs one key between the OnBeginKey and OnEndKey hooks. The caret and view state are saved
// before the key acts, so that the repaint at the end can cover the old rows as well as the new.
// False means that the first hook refused the key.
bool SVersettaCtrl::OnKeyDown(int key)
{
    bool shift = KeyDown(VK_SHIFT);
    bool ctrl = KeyDown(VK_CONTROL);
    if (!OnBeginKey(key, shift, ctrl))
        return false;
    int caretLine = GetCaretLine(), caretCol = GetCaretColumn();
    _SViewState before = SaveViewState();
    // At least 1, so that Page Up and Page Down still move in a window too low for two full lines.
    int page = GetMaxFullViewLines() > 1 ? GetMaxFullViewLines() : 1;
    switch (key) {
    case VK_BACK:
        KeyBackspace();
        break;
    case VK_TAB:
        KeyTab(shift);
        break;
    case VK_RETURN:
        // Plain Enter is left to WM_CHAR. Handling it here too would insert two line breaks.
        if (ctrl)
            KeyCtrlEnter(shift);
        break;
    case VK_UP:
        // Ctrl with an arrow scrolls by one line and leaves the caret where it is.
        if (ctrl)
            SetScrollPos(GetFirstVisibleLine() - 1, true, true);
        else
            MoveVertical(-1, shift);
        break;
    case VK_DOWN:
        if (ctrl)
            SetScrollPos(GetFirstVisibleLine() + 1, true, true);
        else
            MoveVertical(1, shift);
        break;
    case VK_PRIOR:
        if (!ctrl)
            MoveVertical(-page, shift);
        break;
    case VK_NEXT:
        if (!ctrl)
            MoveVertical(page, shift);
        break;
    case VK_HOME:
        KeyHome(shift, ctrl);
        break;
    case VK_END:
        KeyEnd(shift, ctrl);
        break;
    case VK_LEFT:
        MoveLeft(shift, ctrl);
        break;
    case VK_RIGHT:
        MoveRight(shift, ctrl);
        break;
    case VK_DELETE:
        // Delete alone arrives as the command key; Shift+Delete only here.
        if (shift && !ctrl)
            OnDelete();
        break;
    case 'Y':
        if (ctrl && !shift && !m_readOnly)
            CommentLines();
        break;
    case 'U':
        if (ctrl && !shift && !m_readOnly)
            UncommentLines();
        break;
    case VK_F3:
        if (FindNext(false))
            m_scrollRequest = 3;
        break;
    default:
        break;
    }
    // The hook may have changed or closed the document: read it again.
    OnEndKey(key, shift, ctrl);
    // A hook may have destroyed the window, hence the handle test. Some keys are listed because
    // they can change text or scroll while the caret position stays equal, and the caret
    // comparison would miss them.
    if (m_hwnd && (GetCaretLine() != caretLine || GetCaretColumn() != caretCol || key == VK_BACK ||
                   key == VK_TAB || key == VK_RETURN || (ctrl && (key == VK_UP || key == VK_DOWN))))
        RefreshView(before);
    return true;
}

// ---------------------------------------------------------------- characters

void SVersettaCtrl::TypeCharacter(char ch)
{
    int first, count;
    SelectionLineRange(&first, &count);
    if (first < 0)
        return;
    // The lines the selection covers are recorded, since the typed character takes the selection's
    // place within them.
    RecordUndo(first, count, 0);
    if (!PutText(&ch, 1))
        DropLastUndo();
}

void SVersettaCtrl::OnCharMessage(int ch)
{
    bool ctrl = KeyDown(VK_CONTROL);
    if (ch == '\r' && ctrl)
        return;
    // The hook is asked first, even in a read-only control. m_loaded is tested after it because
    // the hook may have closed the document.
    if (!OnBeginChar(ch) || m_readOnly || !m_loaded)
        return;
    _SViewState before = SaveViewState();
    unsigned char code = static_cast<unsigned char>(ch);
    if (ch == '\r') {
        if (m_singleLine || !InsertLineBreak())
            return;
    } else if (ch == ' ' && ctrl) {
        return;
    } else if (code >= 31) {
        TypeCharacter(static_cast<char>(code));
        OnEndChar(code);
    } else {
        return;
    }
    // OnEndChar may have closed the document, and then there is nothing to report or repaint.
    if (!m_loaded)
        return;
    NotifyChange();
    m_scrollRequest = 1;
    RefreshView(before);
}

// ---------------------------------------------------------------- mouse

// The character boundary nearest to a point of the text area: a point past
// the middle of a cell (or of a tab's span) lands after its character.
bool SVersettaCtrl::NearestBoundary(int x, int y, int* line, int* col) const
{
    PointToPosition(x, y, true, line, col);
    if (*line < 0)
        return false;
    POINT at = PositionToPoint(*line, *col);
    if (*col < LineAt(*line)->GetLength()) {
        POINT next = PositionToPoint(*line, *col + 1);
        // For a cell from 40 to 48 the middle is 44: x = 43 stays before the character and x = 44
        // goes after it. A tab's span is halved in the same way.
        if (x >= (at.x + next.x) / 2)
            (*col)++;
    }
    return true;
}

void SVersettaCtrl::OnLeftDown(int x, int y, bool shift)
{
    if (!HasFocus())
        SetFocus();
    if (!m_loaded)
        return;
    if (x < m_barPixels && y >= 0) {
        int line = y / m_lineHeight + GetFirstVisibleLine();
        if (line >= m_lines.GetCount())
            return;
        // The clicked line becomes the fixed end of a drag along the bar. OnMouseTrack selects
        // whole lines between it and the mouse.
        m_trackLine = line;
        m_trackingBar = true;
        SetSelection(line, LineAt(line)->GetLength(), line, 0, 1);
    } else {
        int line, col;
        if (!NearestBoundary(x, y, &line, &col))
            return;
        if (shift && (m_caretAtStart || !HasSelection())) {
            int anchorLine = GetCaretLine(), anchorCol = GetCaretColumn();
            SetSelection(line, col, anchorLine, anchorCol);
        } else {
            SetSelection(line, col, -1, -1);
        }
        m_trackingBar = false;
    }
    m_scrollRequest = 1;
    // Drawn before tracking starts, because TrackLeftButton returns only when the drag is over.
    Redraw();
    TrackLeftButton();
}

// The caret end (or the bar's line range) follows a point of the client
// area, taken to the nearest whole cell of the text area.
void SVersettaCtrl::OnMouseTrack(int x, int y)
{
    int count = m_lines.GetCount();
    if (!m_loaded || count == 0)
        return;
    int fullLines = GetMaxFullViewLines(), fullChars = GetMaxFullViewChars();
    // PointToPosition finds nothing outside the text area, so the point is pulled in first. With
    // 20 full lines of 16 pixels and a top of 0, bottom is 320 and y = 500 becomes 319, on the
    // last full line.
    int bottom = m_textArea.top + (fullLines > 0 ? fullLines : 1) * m_lineHeight;
    int right = m_textArea.left + (fullChars > 0 ? fullChars : 1) * m_charWidth;
    int cy = y < m_textArea.top ? m_textArea.top : (y >= bottom ? bottom - 1 : y);
    int cx = x < m_textArea.left ? m_textArea.left : (x >= right ? right - 1 : x);
    int line, col;
    if (!NearestBoundary(cx, cy, &line, &col))
        return;
    int sl, sc, el, ec;
    GetSelection(&sl, &sc, &el, &ec);
    bool atStart = m_caretAtStart;
    if (m_trackingBar) {
        int upper = line < m_trackLine ? line : m_trackLine;
        int lower = line < m_trackLine ? m_trackLine : line;
        SetSelection(lower, LineAt(lower)->GetLength(), upper, 0);
    } else {
        int anchorLine, anchorCol;
        GetCaretPosition(&anchorLine, &anchorCol, true);
        SetSelection(line, col, anchorLine, anchorCol);
    }
    int nl, nc, nel, nec;
    GetSelection(&nl, &nc, &nel, &nec);
    // The tracking loop calls this on each pass, even with the mouse at rest. Stopping here when
    // neither the range nor the caret's side changed avoids a constant redraw.
    if (nl == sl && nc == sc && nel == el && nec == ec && atStart == m_caretAtStart)
        return;
    m_scrollRequest = 1;
    Redraw();
}

// Scrolls by the time the mouse spent outside the text area: 20 lines a
// second up to 40 pixels above or below it, 60 further out, 100 columns a
// second left or right of it. The remainders carry over to the next pass
// in thousandths of a line or column.
bool SVersettaCtrl::AutoScroll(POINT at, int elapsed, int* lineCarry, int* columnCarry)
{
    int lineRate = 0, columnRate = 0;
    if (at.y < m_textArea.top)
        lineRate = m_textArea.top - at.y <= 40 ? -20 : -60;
    else if (at.y >= m_textArea.bottom)
        lineRate = at.y - m_textArea.bottom < 40 ? 20 : 60;
    if (at.x < m_textArea.left)
        columnRate = -100;
    else if (at.x >= m_textArea.right)
        columnRate = 100;
    *lineCarry = lineRate ? *lineCarry + lineRate * elapsed : 0;
    *columnCarry = columnRate ? *columnCarry + columnRate * elapsed : 0;
    // Whole lines are taken out and the rest is kept. At -20 lines a second and 15 ms a pass, the
    // carry goes -300, -600, -900, -1200: the fourth pass scrolls one line up and keeps -200.
    // Division rounds towards zero, so both directions behave alike.
    int lines = *lineCarry / 1000, columns = *columnCarry / 1000;
    *lineCarry -= lines * 1000;
    *columnCarry -= columns * 1000;
    bool moved = false;
    if (lines) {
        int before = GetFirstVisibleLine();
        SetScrollPos(before + lines, true, true);
        // The position is read back, so a scroll that had no effect, as at the end of the range,
        // does not count as movement.
        moved = GetFirstVisibleLine() != before;
    }
    // A drag along the bar selects whole lines, so it does not scroll sideways.
    if (columns && !m_trackingBar) {
        int before = GetFirstVisibleColumn();
        SetScrollPos(before + columns, false, true);
        moved = GetFirstVisibleColumn() != before || moved;
    }
    return moved;
}

// Takes the pending keyboard and mouse messages off the queue; false once
// the left button's release is among them (what follows it stays).
bool SVersettaCtrl::DropTrackingInput()
{
    MSG msg;
    // The message is only looked at first, and then removed by its exact number, so the release is
    // recognised before anything queued behind it is taken.
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) {
        bool released = msg.message == WM_LBUTTONUP;
        PeekMessageA(&msg, nullptr, msg.message, msg.message, PM_REMOVE);
        if (released)
            return false;
    }
    // Keys pressed during the drag are discarded, so they cannot edit the text while the selection
    // is being made.
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    return true;
}

// Runs while the left button stays down, inside its button-down message:
// the selection follows the mouse and the view scrolls by the time spent
// outside the text, also while the mouse stands still.
void SVersettaCtrl::TrackLeftButton()
{
    // Capture brings mouse input here even when the pointer leaves the window, so the release is
    // not missed.
    SetCapture(m_hwnd);
    m_tracking = true;
    DWORD last = GetTickCount();
    int lineCarry = 0, columnCarry = 0;
    // Peeking at the queue also lets sent messages in, and these may destroy the window, close the
    // document or end the tracking, so all three are tested on each pass.
    while (m_hwnd && m_loaded && m_tracking) {
        // The thread's own key state follows the messages taken off the
        // queue; the asynchronous one may answer from a stale copy.
        if (!DropTrackingInput() || !(GetKeyState(VK_LBUTTON) & 0x8000) || GetCapture() != m_hwnd)
            break;
        DWORD now = GetTickCount();
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFFB to 5 gives
        // 10.
        int elapsed = int(now - last);
        last = now;
        POINT at;
        ::GetCursorPos(&at);
        ScreenToClient(&at);
        // Scrolling comes first, so that OnMouseTrack converts the mouse position with the view's
        // new position.
        bool scrolled = AutoScroll(at, elapsed, &lineCarry, &columnCarry);
        OnMouseTrack(at.x, at.y);
        // OnMouseTrack redraws only when the selection changed; a scroll without such a change
        // still has to be shown.
        if (scrolled && m_hwnd)
            Redraw();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 15, QS_INPUT);
    }
    m_tracking = false;
    // Released only while this window still holds it, so a capture that another window took is
    // left alone.
    if (m_hwnd && GetCapture() == m_hwnd)
        ReleaseCapture();
}

void SVersettaCtrl::OnRightDown(int x, int y)
{
    if (!HasFocus())
        SetFocus();
    if (!m_loaded)
        return;
    int line, col;
    PointToPosition(x, y, true, &line, &col);
    // A right click inside the selection keeps it, so that the menu's Cut, Copy and Delete can act
    // on it. Elsewhere the caret moves to the click.
    if (line < 0 || IsInSelection(line, col))
        return;
    SetSelection(line, col, -1, -1);
    Redraw();
}

void SVersettaCtrl::OnDoubleClick()
{
    int line = GetCaretLine();
    if (!m_loaded || line < 0)
        return;
    int start, end;
    // The click's position is not passed in: the first press of the double click has already put
    // the caret there.
    GetWordAt(line, GetCaretColumn(), &start, &end);
    if (end <= start)
        return;
    SetSelection(line, end, line, start);
    Redraw();
}

void SVersettaCtrl::OnWheel(int delta)
{
    int step = 5;
    // Only the sign of the delta counts, so each wheel message scrolls five lines, up for a
    // positive delta.
    SetScrollPos(GetFirstVisibleLine() + (delta < 0 ? step : -step), true, true);
    Redraw();
}

// ---------------------------------------------------------------- context menu

void SVersettaCtrl::BuildContextMenu()
{
    m_menu.Destroy();
    if (!m_menu.CreatePopup(m_hwnd))
        return;
    m_menu.InsertItem(1000, "Undo", -1, -1, 0, false, false);
    m_menu.InsertSeparator(0, -1);
    // These items start without text. SetDefaultLabels fills them in and looks them up in the menu
    // by id, so it has to run after they are inserted.
    for (int id = 1001; id <= 1004; id++)
        m_menu.InsertItem(id, "", -1, -1, 0, false, false);
    m_menu.InsertSeparator(0, -1);
    m_menu.InsertItem(1005, "", -1, -1, 0, false, false);
    SetDefaultLabels();
}

void SVersettaCtrl::OnMenuCommand(int id)
{
    switch (id) {
    case 1000: OnUndo(); break;
    case 1001: OnCut(); break;
    case 1002: OnCopy(); break;
    case 1003: OnPaste(); break;
    case 1004: OnDelete(); break;
    case 1005: OnSelectAll(); break;
    default: break;
    }
}

void SVersettaCtrl::SetDefaultLabels()
{
    static const char* const kLabels[] = {
        "#GENERAL=General", "#CODE=Code", "#FIND=Find...", "#REPLACE=Replace...", "#GOTO=Go To...",
        "#PRINT=Print...", "#CANCEL=Cancel", "@UNDO=Undo", "@CUT=Cut", "@COPY=Copy", "@PASTE=Paste",
        "@DELETE=Delete", "@SELECTALL=Select All",
    };
    static const char* const kMenuKeys[] = {"@UNDO", "@CUT", "@COPY", "@PASTE", "@DELETE", "@SELECTALL"};
    static const char* const kShortcuts[] = {"\tCtrl+Z", "\tCtrl+X", "\tCtrl+C", "\tCtrl+V", "\tDel", "\tCtrl+A"};
    m_labels.DeleteAll();
    for (const char* label : kLabels)
        m_labels.Add(label);
    // The label list is filled even without a menu, since GetLabel reads the list alone.
    if (!m_menu.GetHandle())
        return;
    for (int i = 0; i < 6; i++) {
        SString text = GetLabel(kMenuKeys[i]) + kShortcuts[i];
        m_menu.SetItemText(text.GetBuffer(), kMenuIds[i]);
    }
}

SString SVersettaCtrl::GetLabel(const char* key) const
{
    if (!key)
        return SString();
    size_t keyLength = strlen(key);
    for (int i = 0; i < m_labels.GetCount(); i++) {
        const SString* entry = *m_labels.ElementAt(i);
        // The entry is split at its first '=', and the key must match in full length and case,
        // including its '#' or '@'. For "@CUT=Cut" the sign is at 4, the key length is 4 and the
        // text from 5 on is "Cut". An unknown key gives an empty string.
        int equals = entry->FindChar('=');
        if (equals < 0 || size_t(equals) != keyLength || memcmp(entry->GetBuffer(), key, keyLength) != 0)
            continue;
        return entry->Mid(equals + 1);
    }
    return SString();
}

// ---------------------------------------------------------------- command keys

void SVersettaCtrl::OnUndo()
{
    if (m_readOnly || !Undo())
        return;
    NotifyChange();
    m_scrollRequest = 1;
    if (m_hwnd)
        Redraw();
}

void SVersettaCtrl::OnCut()
{
    if (m_readOnly)
        return;
    int first, count;
    SelectionLineRange(&first, &count);
    if (first < 0 || !HasSelection())
        return;
    // Undo record and clipboard copy both need the text as it was, so they come before the
    // deletion.
    RecordUndo(first, count, 0);
    SClipboard::SetText(GetSelectedText().GetBuffer());
    DeleteSelection();
    NotifyChange();
    m_scrollRequest = 1;
    if (m_hwnd)
        Redraw();
}

void SVersettaCtrl::OnCopy()
{
    if (HasSelection())
        SClipboard::SetText(GetSelectedText().GetBuffer());
}

void SVersettaCtrl::OnPaste()
{
    if (m_readOnly)
        return;
    SString text = SClipboard::GetText();
    if (!text.IsEmpty())
        InsertText(text.GetBuffer(), text.GetLength());
}

void SVersettaCtrl::OnDelete()
{
    if (m_readOnly)
        return;
    int line = GetCaretLine(), col = GetCaretColumn();
    if (line < 0)
        return;
    bool hasNext = line + 1 < m_lines.GetCount();
    // Shift without a selection removes the whole line; a selection is deleted as usual even with
    // Shift down.
    if (!KeyDown(VK_SHIFT) || HasSelection()) {
        int first, count;
        SelectionLineRange(&first, &count);
        // At a line's end the deletion pulls up the next line, so two lines are recorded instead
        // of one.
        bool atEnd = !HasSelection() && col == LineAt(line)->GetLength() && hasNext;
        RecordUndo(first, atEnd ? 2 : count, 0);
        if (!DeleteForward()) {
            DropLastUndo();
            return;
        }
    } else {
        RecordUndo(line, hasNext ? 2 : 1, 0);
        if (hasNext) {
            // Selecting from the start of this line to the start of the next takes the line break
            // along. With lines A, B, C and the caret in B, this leaves A, C and no empty line
            // between them.
            SetSelection(line + 1, 0, line, 0);
            DeleteSelection();
        } else if (!DeleteForward()) {
            DropLastUndo();
            return;
        }
        SetCaret(line, 0);
    }
    NotifyChange();
    m_scrollRequest = 1;
    if (m_hwnd)
        Redraw();
}

void SVersettaCtrl::OnSelectAll()
{
    SelectAll();
    m_scrollRequest = 1;
    if (m_hwnd)
        Redraw();
}

void SVersettaCtrl::OnEscape()
{
    if (!HasSelection())
        return;
    CancelSelection();
    m_scrollRequest = 1;
    if (m_hwnd)
        Redraw();
}

void SVersettaCtrl::OnPrintKey()
{
    Print();
}

// The printed text is what a save would write.
bool SVersettaCtrl::Print()
{
    SFileMem text;
    SString name = m_documentName;
    if (!SaveFile(&text, name.GetBuffer()))
        return false;
    text.Begin();
    // The file is a local object, so a print function must be done with it before it returns and
    // must not keep the pointer.
    return g_print(&text, name.GetBuffer(), m_hwnd);
}
