// SSpreadCtrl: painting, the hit test, mouse and keys, the context menu,
// the scroll bars and the in-place edit box.
#include "SSpreadCtrl.h"

#include <string.h>

#include "ControlSupport.h"
#include "SKeyboard.h"
#include "SdkMessages.h"

namespace {

const DWORD kSpreadCommandKeys = 0x7C20;  // select all, escape, new, open, save, save as
// DT_SINGLELINE is what makes DT_VCENTER and DT_BOTTOM take effect, and DT_NOPREFIX draws an
// ampersand in a cell as itself, not as an underline mark.
const UINT kCellText = DT_SINGLELINE | DT_NOPREFIX;

void FillBox(HDC dc, const RECT& rect, HBRUSH brush)
{
    FillRect(dc, &rect, brush);
}

// The slot of a cell without its grid line: one pixel narrower and lower.
RECT Inner(const RECT& slot)
{
    // No grid lines are drawn: the pixel column and row left out here keep the background, and
    // that shows as the grid. A slot of 80 by 20 gives a filled box of 79 by 19.
    RECT rect = {slot.left, slot.top, slot.right - 1, slot.bottom - 1};
    return rect;
}

// Shift and Ctrl as they were when the button went down: the message carries
// them, so a click handled late still sees its own modifiers.
int ClickModifiers(WPARAM wParam)
{
    int bits = SKeyboard::SC_NONE;
    if (wParam & MK_SHIFT)
        bits |= SKeyboard::SC_SHIFT;
    if (wParam & MK_CONTROL)
        bits |= SKeyboard::SC_CTRL;
    return bits;
}

// A value that is a number goes right only while "halign" is empty; any other unmatched "halign"
// leaves the text at the left. An empty "valign" means the middle, while an unmatched one such as
// "top" adds no flag, which DrawText takes as the top.
UINT AlignmentFlags(const SString& value, const SString& halign, const SString& valign)
{
    UINT flags = kCellText;
    if (halign == "center")
        flags |= DT_CENTER;
    else if (halign == "right" || (halign.IsEmpty() && value.IsNumber()))
        flags |= DT_RIGHT;
    if (valign.IsEmpty())
        flags |= DT_VCENTER;
    else if (valign == "middle")
        flags |= DT_VCENTER;
    else if (valign == "bottom")
        flags |= DT_BOTTOM;
    return flags;
}

}  // namespace

// ---------------------------------------------------------------- geometry

int SSpreadCtrl::ColumnRight(int column, int left) const
{
    // GetCellRect, HitTest and the painting all step through the columns with this sum, so a
    // change here moves the drawn cells, the clicked cells and the edit box together.
    return left + GetColumnWidth(column);
}

// Fails, leaving *rect as it was, for a cell outside the table, scrolled off to the left or top,
// or starting at or past the client's right or bottom edge. A cell only partly in view succeeds
// and gets its full size, which may reach beyond the client area.
bool SSpreadCtrl::GetCellRect(int column, int row, RECT* rect) const
{
    int firstColumn = GetFirstColumn(), firstRow = GetFirstRow();
    if (!rect || !IsCell(column, row) || column < firstColumn || row < firstRow)
        return false;
    RECT client = {};
    GetClientRect(&client);
    int left = GetHeaderWidth();
    // Widths are added from the first visible column: with column 2 first and widths of 80, column
    // 4 starts at the header width plus 160. Stopping at the client's edge keeps a far cell cheap,
    // and the test after both loops then rejects it.
    for (int c = firstColumn; c < column && left < client.right; c++)
        left = ColumnRight(c, left);
    int top = kHeaderHeight;
    for (int r = firstRow; r < row && top < client.bottom; r++)
        top += GetRowHeight(r);
    if (left >= client.right || top >= client.bottom)
        return false;
    RECT slot = {left, top, ColumnRight(column, left), top + GetRowHeight(row)};
    *rect = Inner(slot);
    return true;
}

// Sets only the index that the answer needs: the column for a column header, the row for a row
// number, both for a cell. The others stay -1, so callers must look at the kind first.
SSpreadCtrl::HitKind SSpreadCtrl::HitTest(int x, int y, int* column, int* row) const
{
    *column = -1;
    *row = -1;
    RECT client = {};
    GetClientRect(&client);
    int headerWidth = GetHeaderWidth();
    if (x > 0 && x < headerWidth && y > 0 && y < kHeaderHeight)
        return HIT_CORNER;
    int found = -1;
    for (int c = GetFirstColumn(), left = headerWidth; c < GetColumnCount() && left < client.right; c++) {
        int right = ColumnRight(c, left);
        // The right edge is exclusive, so a point on it belongs to the next column, while the grid
        // line pixel just before it still counts as this one. Rows below work the same way.
        if (x >= left && x < right) {
            found = c;
            break;
        }
        left = right;
    }
    int foundRow = -1;
    for (int r = GetFirstRow(), top = kHeaderHeight; r < GetRowCount() && top < client.bottom; r++) {
        int bottom = top + GetRowHeight(r);
        if (y >= top && y < bottom) {
            foundRow = r;
            break;
        }
        top = bottom;
    }
    // The header strip is tested before the row numbers. Points on the corner's outer edge, where
    // x or y is 0, also end here and give HIT_NONE, since no column starts left of the header
    // width.
    if (y >= 0 && y < kHeaderHeight) {
        *column = found;
        return found >= 0 ? HIT_COLUMN_HEADER : HIT_NONE;
    }
    if (x >= 0 && x < headerWidth) {
        *row = foundRow;
        return foundRow >= 0 ? HIT_ROW_NUMBER : HIT_NONE;
    }
    if (found < 0 || foundRow < 0)
        return HIT_NONE;
    *column = found;
    *row = foundRow;
    return HIT_CELL;
}

// ---------------------------------------------------------------- scroll bars

void SSpreadCtrl::UpdateScrollBars()
{
    // The bars belong to the window; SWM_CREATED calls this again once there is one.
    if (!m_hwnd)
        return;
    // Scroll positions are column and row indexes, not pixels: five columns give the range 0 to 4,
    // so even the last column can be scrolled to the left edge.
    if (GetColumnCount() >= 2)
        SetScrollRange(-1, false, 0, GetColumnCount() - 1, true);
    ShowScrollBar(m_hwnd, SB_HORZ, TRUE);
    // With fewer than two rows the position is set to 0 as well as the bar hidden, because
    // GetFirstRow reads the position whether or not a bar shows; a leftover 7 would start the
    // painting past the only row.
    if (GetRowCount() >= 2) {
        SetScrollRange(-1, true, 0, GetRowCount() - 1, true);
        ShowScrollBar(m_hwnd, SB_VERT, TRUE);
    } else {
        ::SetScrollPos(m_hwnd, SB_VERT, 0, FALSE);
        ShowScrollBar(m_hwnd, SB_VERT, FALSE);
    }
    // A range that shrank below the position moves it back onto the table.
    if (GetHScrollPos() >= GetColumnCount())
        ::SetScrollPos(m_hwnd, SB_HORZ, GetColumnCount() > 0 ? GetColumnCount() - 1 : 0, TRUE);
}

// A negative column or row leaves that direction where it is, and one past the end goes to the
// last: column 12 of 5 scrolls to column 4.
void SSpreadCtrl::ScrollTo(int column, int row)
{
    if (!m_hwnd)
        return;
    if (column >= 0)
        SetScrollPos(column < GetColumnCount() ? column : GetColumnCount() - 1, false, true);
    if (row >= 0 && GetRowCount() >= 2)
        SetScrollPos(row < GetRowCount() ? row : GetRowCount() - 1, true, true);
    Redraw();
}

// ---------------------------------------------------------------- painting

void SSpreadCtrl::DrawCentred(HDC dc, const char* text, int length, RECT rect, COLORREF color)
{
    ::SetTextColor(dc, color);
    DrawTextA(dc, text, length, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void SSpreadCtrl::PaintHeader(HDC dc, const RECT& client, int headerWidth)
{
    for (int c = GetFirstColumn(), left = headerWidth; c < GetColumnCount(); c++) {
        int right = ColumnRight(c, left);
        RECT slot = {left, 0, right, kHeaderHeight};
        RECT inner = Inner(slot);
        FillBox(dc, inner, m_headerBrush);
        SString title = GetColumnTitle(c);
        DrawCentred(dc, title.GetBuffer(), title.GetLength(), inner, m_headerTextColor);
        // Tested after drawing, so a column cut off by the client's edge is still painted.
        if (right >= client.right)
            break;
        left = right;
    }
}

// The order matters: background, then text, then the focus rectangle over both. Selection colours
// replace the cell's own "backcolor" and "textcolor", but its alignment still applies.
void SSpreadCtrl::PaintCell(HDC dc, int column, int row, const RECT& slot)
{
    RECT inner = Inner(slot);
    SString field = FieldText(column);
    bool selected = IsSel(column, row);
    SString backText = m_table->GetStyle(field.GetBuffer(), row, "backcolor");
    SString textText = m_table->GetStyle(field.GetBuffer(), row, "textcolor");
    if (selected) {
        FillBox(dc, inner, m_selectionBrush);
        ::SetTextColor(dc, m_selectedTextColor);
    } else {
        if (backText.IsEmpty()) {
            FillBox(dc, inner, m_cellBrush);
        } else {
            // Only a cell with its own colour needs a brush of its own, and it must be deleted
            // here: otherwise each repaint would leak one GDI handle for every such cell in view.
            HBRUSH brush = CreateSolidBrush(GetCellBackColor(column, row));
            FillBox(dc, inner, brush);
            DeleteObject(brush);
        }
        ::SetTextColor(dc, textText.IsEmpty() ? m_cellTextColor : GetCellTextColor(column, row));
    }
    SString* value = m_table->GetValuePtr(column, row);
    if (value && value->GetLength() > 0) {
        UINT flags = AlignmentFlags(*value, m_table->GetStyle(field.GetBuffer(), row, "halign"),
                                    m_table->GetStyle(field.GetBuffer(), row, "valign"));
        // One more pixel in on each side: an 80 by 20 slot leaves 77 by 17 for the text.
        RECT text = {inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
        DrawTextA(dc, value->GetBuffer(), value->GetLength(), &text, flags);
    }
    // DrawFocusRect inverts the pixels it covers, so it must follow the fill and run once; a
    // second call on the same rectangle would erase it.
    if (column == m_currentColumn && row == m_currentRow)
        DrawFocusRect(dc, &inner);
}

void SSpreadCtrl::Paint(HDC dc)
{
    RECT client = {};
    GetClientRect(&client);
    // The font and background mode are put back at the end because the device context is the
    // caller's. Transparent mode keeps each text from painting a box over the fill beneath it.
    HGDIOBJ oldFont = SelectObject(dc, GetFont());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    int headerWidth = GetHeaderWidth();
    PaintHeader(dc, client, headerWidth);
    for (int r = GetFirstRow(), top = kHeaderHeight; r < GetRowCount(); r++) {
        int bottom = top + GetRowHeight(r);
        RECT number = Inner(RECT{0, top, headerWidth, bottom});
        FillBox(dc, number, m_headerBrush);
        // The number shown is the row's index, so the first row of the table reads 0, matching
        // what the row methods take.
        SString index = IntToString(r);
        DrawCentred(dc, index.GetBuffer(), index.GetLength(), number, m_headerTextColor);
        for (int c = GetFirstColumn(), left = headerWidth; c < GetColumnCount(); c++) {
            int right = ColumnRight(c, left);
            PaintCell(dc, c, r, RECT{left, top, right, bottom});
            if (right >= client.right)
                break;
            left = right;
        }
        if (bottom >= client.bottom)
            break;
        top = bottom;
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

// ---------------------------------------------------------------- mouse

void SSpreadCtrl::SelectByClick(HitKind kind, int column, int row, int modifiers)
{
    switch (kind) {
    case HIT_CORNER:
        OnSelectAll();
        break;
    case HIT_COLUMN_HEADER:
        // In a table without rows the column headers can still be clicked, but the range would
        // have no cell to start from. The far row of -1 is left to the range's clamping.
        if (GetRowCount() > 0)
            SetRangeSel(column, 0, column, -1);
        break;
    case HIT_ROW_NUMBER:
        if (GetColumnCount() > 0)
            SetRangeSel(0, row, -1, row);
        break;
    case HIT_CELL:
        // The modifiers are compared whole, so Shift and Ctrl together match none of these cases
        // and act as a plain click. Shift adds the block between the clicked cell and the current
        // one; Ctrl toggles the one cell.
        if (modifiers == SKeyboard::SC_SHIFT)
            AddRangeSel(column, row, m_currentColumn, m_currentRow);
        else if (modifiers == SKeyboard::SC_CTRL && IsSel(column, row))
            SubSel(column, row);
        else if (modifiers == SKeyboard::SC_CTRL)
            AddSel(column, row);
        else
            SetSel(column, row);
        break;
    default:
        break;
    }
}

void SSpreadCtrl::OnPress(int x, int y, bool right, int modifiers)
{
    // Must come first: taking the focus from an open edit box makes it commit its text to the old
    // cell before the click selects another.
    SetFocus();
    int column, row;
    HitKind kind = HitTest(x, y, &column, &row);
    // A right press selects too, before the menu opens, so the menu's commands act on what was
    // clicked.
    SelectByClick(kind, column, row, modifiers);
    if (!right)
        return;
    POINT at = {x, y};
    ClientToScreen(&at);
    m_menu.TrackPopup(at.x, at.y, TPM_RIGHTBUTTON, m_hwnd);
}

void SSpreadCtrl::OnDoubleClick(int x, int y, int modifiers)
{
    int column, row;
    if (HitTest(x, y, &column, &row) != HIT_CELL)
        return;
    // Windows sends the double click in place of the second button press, so with a modifier it
    // has to count as one more click; otherwise two quick Ctrl clicks on a cell would toggle it
    // only once.
    if (modifiers != SKeyboard::SC_NONE) {
        SelectByClick(HIT_CELL, column, row, modifiers);
        return;
    }
    SetSel(column, row);
    BeginEdit(row, column);
}

// ---------------------------------------------------------------- keys

void SSpreadCtrl::OnKeyDown(int key)
{
    switch (key) {
    case VK_RETURN:
        if (GetSelCount() > 0)
            BeginEdit(m_currentRow, m_currentColumn);
        break;
    case VK_LEFT:
        SetSel(m_currentColumn - 1, m_currentRow);
        break;
    case VK_RIGHT:
        SetSel(m_currentColumn + 1, m_currentRow);
        break;
    case VK_UP:
        SetSel(m_currentColumn, m_currentRow - 1);
        break;
    case VK_DOWN:
        SetSel(m_currentColumn, m_currentRow + 1);
        break;
    case VK_DELETE:
        // A document must learn of every change: unlike the plain grid's
        // Delete key, this one notifies.
        if (SKeyboard::GetModifiers() != SKeyboard::SC_SHIFT) {
            // Ctrl+Delete passes this test as well as the plain key; only Shift by itself is kept
            // out.
            ClearSelectedValues();
            Changed();
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- context menu

void SSpreadCtrl::BuildContextMenu()
{
    // Drops the previous menu first, so building again does not add a second set of items.
    m_menu.Destroy();
    if (!m_menu.CreatePopup(m_hwnd))
        return;
    // The text after the tab is only a label at the item's right side; inserting the item does not
    // make the key work.
    m_menu.InsertItem(MENU_CUT, "Cut\tCtrl+X", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_COPY, "Copy\tCtrl+C", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_PASTE, "Paste\tCtrl+V", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_DELETE, "Delete\tCtrl+Del", -1, -1, 0, false, false);
    m_menu.InsertSeparator(0, -1);
    m_menu.InsertItem(MENU_SELECT_ALL, "Select All\tCtrl+A", -1, -1, 0, false, false);
    m_menu.InsertSeparator(0, -1);
    m_menu.InsertItem(MENU_INSERT_ROW, "Insert Row", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_INSERT_COLUMN, "Insert Column", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_DELETE_ROW, "Delete Row", -1, -1, 0, false, false);
    m_menu.InsertItem(MENU_DELETE_COLUMN, "Delete Column", -1, -1, 0, false, false);
}

// With nothing selected the row and column are -1: an insert goes to the
// end, a delete removes nothing.
void SSpreadCtrl::OnMenuCommand(int id)
{
    int row = GetSelCount() > 0 ? m_currentRow : -1;
    int column = GetSelCount() > 0 ? m_currentColumn : -1;
    switch (id) {
    // The editing commands return and so skip the Changed() at the end, while the row and column
    // commands break to reach it. A new case must pick one of the two.
    case MENU_CUT: OnCut(); return;
    case MENU_COPY: OnCopy(); return;
    case MENU_PASTE: OnPaste(); return;
    case MENU_DELETE: OnDelete(); return;
    case MENU_SELECT_ALL: OnSelectAll(); return;
    case MENU_INSERT_ROW: InsertRow(row); break;
    case MENU_INSERT_COLUMN: InsertColumn(column, "", 0); break;
    case MENU_DELETE_ROW: DeleteRows(row, 1); break;
    case MENU_DELETE_COLUMN: DeleteColumn(column); break;
    // Ids that an owner added to the menu end here without a change being reported.
    default: return;
    }
    Changed();
}

// ---------------------------------------------------------------- editing

void SSpreadCtrl::BeginEdit(int row, int column)
{
    RECT rect;
    // Row comes first in this method but second in GetCellRect and Open, so the arguments are
    // easily swapped. A cell out of view has no rectangle and the edit does not start.
    if (!GetCellRect(column, row, &rect))
        return;
    m_editor.Open(column, row, &rect);
}

void SSpreadCtrl::Commit(int column, int row, const SString& text)
{
    if (!CanCommit(column, row, text))
        return;
    // The cell is checked again because the table may have lost its row or column while the box
    // was open.
    if (SString* value = IsCell(column, row) ? m_table->GetValuePtr(column, row) : nullptr)
        *value = text;
    Redraw();
    Changed();
}

bool SSpreadCtrl::_SEditCtrl::Open(int column, int row, const RECT* rect)
{
    // Abandons an edit still open in another cell without storing its text; with none open this
    // does nothing.
    Close(false);
    if (!Create(m_owner->GetCellValue(column, row).GetBuffer(), ES_AUTOHSCROLL, 0, rect, m_owner->GetHandle(),
                0))
        return false;
    // Set only once the box exists, so a failed Create leaves IsEditing() false.
    m_column = column;
    m_row = row;
    m_closing = false;
    // A new edit box starts with the system font; this gives it the font the cells are painted
    // with.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_owner->GetFont()), FALSE);
    SetSel(-1, -1);
    ::ShowWindow(m_hwnd, SW_SHOW);
    // The box needs the focus for more than typing: losing it is what commits the edit when the
    // user clicks elsewhere.
    SetFocus();
    return true;
}

// Once only: destroying the box takes its focus away, which would close it
// a second time.
void SSpreadCtrl::_SEditCtrl::Close(bool commit)
{
    // m_closing stops a call made from inside this one, and the column of -1 stops a call made
    // when no edit is open.
    if (m_closing || !IsEditing())
        return;
    m_closing = true;
    int column = m_column, row = m_row;
    // Read now, because the text goes with the window destroyed below.
    SString text = commit ? GetText() : SString();
    // Cleared before the focus moves, so the WM_KILLFOCUS that the move sends finds no edit and
    // does not commit, which matters most after Escape.
    m_column = -1;
    m_row = -1;
    // The grid takes the focus back only if the box still has it, as after Return; if another
    // window has taken it, it stays there.
    if (::GetFocus() == m_hwnd)
        m_owner->SetFocus();
    if (commit)
        m_owner->Commit(column, row, text);
    ::ShowWindow(m_hwnd, SW_HIDE);
    // Still under m_closing, so messages sent during the destruction cannot start another close.
    Destroy();
    m_closing = false;
}

LRESULT SSpreadCtrl::_SEditCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            // Close has destroyed the box's window, so the key must not go on to the base class.
            Close(true);
            return 0;
        }
        // Escape can also arrive through OnEscape; whichever comes second finds no edit open and
        // does nothing.
        if (wParam == VK_ESCAPE) {
            Close(false);
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        if (IsEditing())
            Close(true);
        break;
    default:
        break;
    }
    return SEditCtrl::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------- messages

LRESULT SSpreadCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        SetCommandMask(kSpreadCommandKeys);
        // Waits for the window because the popup is created with its handle.
        BuildContextMenu();
        SetBackColor(GetSysColor(COLOR_APPWORKSPACE));
        SetScrollSteps(1, 5, 1, false);
        SetScrollSteps(1, 5, 1, true);
        UpdateScrollBars();
        break;
    case WM_SIZE:
        UpdateScrollBars();
        Redraw();
        break;
    // The grid is drawn in the erase step and there is no WM_PAINT case here. WM_PRINTCLIENT
    // shares the code, so a window drawn into another device context shows the same grid.
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    case WM_LBUTTONDOWN:
        // The selection changes before the parent is told, so a handler in the parent that asks
        // for it gets the new one.
        OnPress(PointX(lParam), PointY(lParam), false, ClickModifiers(wParam));
        ForwardMouseMessage(this, SCM_SPREAD, msg, lParam);
        return 0;
    case WM_RBUTTONDOWN:
        OnPress(PointX(lParam), PointY(lParam), true, ClickModifiers(wParam));
        ForwardMouseMessage(this, SCM_SPREAD, msg, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(PointX(lParam), PointY(lParam), ClickModifiers(wParam));
        ForwardMouseMessage(this, SCM_SPREAD, msg, lParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(int(wParam));
        break;
    case WM_MOUSEWHEEL:
        // Only the sign of the wheel's delta counts, five rows a message: from row 12, a delta of
        // 120 goes to row 7 and -120 to row 17.
        if (GetRowCount() >= 2)
            SetScrollPos(GetFirstRow() + (GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? 5 : -5), true, true);
        Redraw();
        return 0;
    // The first visible column and row are read from the scroll positions while painting, so a
    // repaint is all that a scroll needs.
    case SWM_HSCROLLED:
    case SWM_VSCROLLED:
        Redraw();
        break;
    case SCM_MENU:
        // Commands of other menus pass by to the base class.
        if (reinterpret_cast<SMenu*>(wParam) == &m_menu)
            OnMenuCommand(int(lParam));
        break;
    case WM_DESTROY:
        // An edit still open is dropped, not committed, so the parent hears of no change while the
        // window is going away.
        m_editor.Close(false);
        break;
    default:
        ForwardMouseMessage(this, SCM_SPREAD, msg, lParam);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
