// SSpreadCtrl: the table, its columns, rows and cells, and the selection.
// Painting, mouse, keys and the edit box are in SSpreadCtrlView.cpp.
#include "SSpreadCtrl.h"

#include <stdlib.h>
#include <string.h>

#include "ColorConversion.h"
#include "ControlSupport.h"

namespace {

// Puts a grid of cells on top of an STable and keeps track of which cells are selected. Columns
// are handed to the table as their number in text form, rows as plain integers, and indexes are
// mostly checked here before the table is asked. The selection is an array of packed cells held in
// ascending order without duplicates; the binary search and the merge both depend on that order. A
// separate current cell marks where the user is. Operations that replace or remove content close
// the edit box first, then change the table, then refresh scroll bars and picture.
int ClampCount(int start, int count, int limit)
{
    // Compares with the room left instead of adding start and count, which could overflow. Start
    // 8, count 5 and limit 10 give 2. Callers have already checked that start lies inside the
    // limit.
    return count > limit - start ? limit - start : count;
}

}  // namespace

// The control owns the three brushes and the table created here; the destructor releases them.
SSpreadCtrl::SSpreadCtrl()
    : m_headerTextColor(GetSysColor(COLOR_BTNTEXT)),
      m_cellBackColor(GetSysColor(COLOR_WINDOW)),
      m_selectionBackColor(GetSysColor(COLOR_HIGHLIGHT)),
      m_cellTextColor(GetSysColor(COLOR_BTNTEXT)),
      m_selectedTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_headerBrush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE))),
      m_cellBrush(CreateSolidBrush(GetSysColor(COLOR_WINDOW))),
      m_selectionBrush(CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT))),
      m_table(new STable),
      m_currentColumn(0),
      m_currentRow(0),
      m_editor(this)
{
    m_controlType = SCT_SPREAD;
}

SSpreadCtrl::~SSpreadCtrl()
{
    // The windows go first, since they may still use the brushes and the table while they are
    // being destroyed.
    m_editor.Destroy();
    Destroy();
    m_menu.Destroy();
    DeleteObject(m_headerBrush);
    DeleteObject(m_cellBrush);
    DeleteObject(m_selectionBrush);
    delete m_table;
}

bool SSpreadCtrl::Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChild(style | WS_HSCROLL | WS_VSCROLL, exStyle, rect, parent, id);
}

// The name under which the table's field methods are asked for a column: column 3 is "3". It
// follows the position, so it must not be kept across an insertion or deletion of columns.
SString SSpreadCtrl::FieldText(int column)
{
    return IntToString(column);
}

// ---------------------------------------------------------------- table and file

void SSpreadCtrl::New()
{
    m_editor.Close(false);
    m_table->New();
    // Leaves nothing selected, so GetSelCol and GetSelRow return -1 until a cell is chosen,
    // although the current cell is set to 0, 0.
    m_selection.RemoveAll();
    SetCurrent(0, 0);
    UpdateScrollBars();
    Redraw();
}

bool SSpreadCtrl::LoadFile(SFile* stream, bool keepData, bool keepStyle, char separator)
{
    // A file the reader refuses leaves the shown table as it was.
    STable* loaded = new STable;
    if (!loaded->LoadFile(stream, keepData, keepStyle, separator)) {
        delete loaded;
        return false;
    }
    // The edit box belongs to a cell of the old table, so it is closed before that table is
    // deleted.
    m_editor.Close(false);
    delete m_table;
    m_table = loaded;
    if (GetRowCount() > 0 && GetColumnCount() > 0) {
        // Old selected cells may lie outside the loaded table, so the selection starts again at
        // the first cell.
        m_selection.RemoveAll();
        m_selection.Add(PackCell(0, 0));
        SetCurrent(0, 0);
    }
    UpdateScrollBars();
    Redraw();
    return true;
}

bool SSpreadCtrl::SaveFile(SFile* stream, bool withData, bool withStyle, char separator)
{
    return m_table->SaveFile(stream, withData, withStyle, separator);
}

void SSpreadCtrl::Sort(int column, bool numeric, bool ascending, int secondColumn)
{
    // A negative secondColumn means there is no second sort key. The selection holds positions, so
    // afterwards it covers whichever rows have moved there.
    SString second = secondColumn < 0 ? SString() : FieldText(secondColumn);
    m_table->SortItems(FieldText(column).GetBuffer(), second.GetBuffer(), numeric, ascending);
    Redraw();
}

// ---------------------------------------------------------------- columns

int SSpreadCtrl::InsertColumn(int index, const char* title, int width)
{
    // An index out of range appends the column at the right end.
    if (index < 0 || index > GetColumnCount())
        index = GetColumnCount();
    int at = m_table->InsertField("", index);
    // A negative result means that the table added no field, so there is nothing to style; the
    // caller gets that result back.
    if (at >= 0) {
        SString field = FieldText(at);
        m_table->SetFieldStyle(field.GetBuffer(), "title", title ? title : "");
        m_table->SetFieldStyle(field.GetBuffer(), "width", IntToString(width < 0 ? 0 : width).GetBuffer());
    }
    UpdateScrollBars();
    Redraw();
    return at;
}

void SSpreadCtrl::DeleteColumn(int index)
{
    if (index < 0 || index >= GetColumnCount())
        return;
    m_editor.Close(false);
    m_table->DeleteField(FieldText(index).GetBuffer());
    // Rows without columns have no cells, so they go together with the last column.
    if (GetColumnCount() == 0)
        m_table->ResetItems();
    UpdateScrollBars();
    Redraw();
}

void SSpreadCtrl::SetColumnTitle(int column, const char* title)
{
    SetColumnStyle(column, "title", title);
}

SString SSpreadCtrl::GetColumnTitle(int column) const
{
    SString title = GetColumnStyle(column, "title");
    if (!title.IsEmpty() || column < 0)
        return title;
    // A, B, ... Z, AA, AB, ...: the letters of a base-26 number without zero.
    char letters[16];
    int at = int(sizeof(letters)) - 1;
    letters[at] = 0;
    // Taking 1 off before each division makes Z roll over to AA. Column 27 starts with n = 28: 27
    // % 26 = 1 writes B, n becomes 27 / 26 = 1, then 0 writes A, giving "AB". Letters are filled
    // in from the end of the buffer.
    for (unsigned n = unsigned(column) + 1; n > 0 && at > 0; n = (n - 1) / 26)
        letters[--at] = char('A' + (n - 1) % 26);
    return SString(letters + at);
}

void SSpreadCtrl::SetColumnWidth(int column, int width)
{
    SetColumnStyle(column, "width", IntToString(width < 0 ? 0 : width).GetBuffer());
}

int SSpreadCtrl::GetColumnWidth(int column) const
{
    // A width that is zero, missing or not a number counts as unset. SetColumnWidth stores
    // negative widths as 0, so they too come back as the default.
    int width = atoi(GetColumnStyle(column, "width").GetBuffer());
    return width > 0 ? width : kDefaultColumnWidth;
}

void SSpreadCtrl::SetColumnData(int column, const char* text)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    m_table->SetFieldData(FieldText(column).GetBuffer(), text ? text : "");
    Redraw();
}

SString SSpreadCtrl::GetColumnData(int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return SString();
    return m_table->GetFieldData(FieldText(column).GetBuffer());
}

void SSpreadCtrl::SetColumnStyle(int column, const char* key, const char* value)
{
    if (column < 0 || column >= GetColumnCount() || !key)
        return;
    m_table->SetFieldStyle(FieldText(column).GetBuffer(), key, value ? value : "");
    Redraw();
}

SString SSpreadCtrl::GetColumnStyle(int column, const char* key) const
{
    if (column < 0 || column >= GetColumnCount() || !key)
        return SString();
    return m_table->GetFieldStyle(FieldText(column).GetBuffer(), key);
}

// ---------------------------------------------------------------- rows

int SSpreadCtrl::InsertRow(int index)
{
    // The index is passed on unchecked; the table decides where the row goes, and its answer is
    // returned.
    int at = m_table->InsertItem(index);
    UpdateScrollBars();
    Redraw();
    return at;
}

void SSpreadCtrl::DeleteRows(int index, int count)
{
    if (index < 0 || index >= GetRowCount() || count <= 0)
        return;
    m_editor.Close(false);
    // A count reaching past the end is cut: with 10 rows, index 8 and count 5 delete two rows.
    m_table->DeleteItem(index, ClampCount(index, count, GetRowCount()));
    UpdateScrollBars();
    Redraw();
}

void SSpreadCtrl::ResetRows()
{
    m_editor.Close(false);
    m_table->ResetItems();
    UpdateScrollBars();
    Redraw();
}

void SSpreadCtrl::SetRowData(int row, const char* text)
{
    if (row < 0 || row >= GetRowCount())
        return;
    m_table->SetItemData(row, text ? text : "");
    Redraw();
}

SString SSpreadCtrl::GetRowData(int row) const
{
    return row >= 0 && row < GetRowCount() ? m_table->GetItemData(row) : SString();
}

void SSpreadCtrl::SetRowStyle(int row, const char* key, const char* value)
{
    if (row < 0 || row >= GetRowCount() || !key)
        return;
    m_table->SetItemStyle(row, key, value ? value : "");
    Redraw();
}

SString SSpreadCtrl::GetRowStyle(int row, const char* key) const
{
    if (row < 0 || row >= GetRowCount() || !key)
        return SString();
    return m_table->GetItemStyle(row, key);
}

void SSpreadCtrl::SetRowHeight(int row, int height)
{
    SetRowStyle(row, "height", IntToString(height < 0 ? 0 : height).GetBuffer());
}

int SSpreadCtrl::GetRowHeight(int row) const
{
    // Works like the column width: a stored height of 0 means the default height.
    int height = atoi(GetRowStyle(row, "height").GetBuffer());
    return height > 0 ? height : kDefaultRowHeight;
}

int SSpreadCtrl::GetHeaderWidth() const
{
    // The row count has as many digits as the highest row number, so its text serves as the
    // measure. With 10 pixels of margin, a text of 25 pixels gives 35, while one of 12 gives 22
    // and is raised to 30. Before the window exists nothing is measured and the result is 30.
    SString count = IntToString(GetRowCount());
    SIZE size = {};
    if (m_hwnd) {
        HDC dc = GetDC(m_hwnd);
        HGDIOBJ old = SelectObject(dc, GetFont());
        GetTextExtentPoint32A(dc, count.GetBuffer(), count.GetLength(), &size);
        SelectObject(dc, old);
        ReleaseDC(m_hwnd, dc);
    }
    int width = int(size.cx) + 10;
    return width < 30 ? 30 : width;
}

int SSpreadCtrl::GetGridWidth() const
{
    RECT client = {};
    GetClientRect(&client);
    // Can be negative when the window is narrower than the header.
    return int(client.right - client.left) - GetHeaderWidth();
}

// ---------------------------------------------------------------- cells

bool SSpreadCtrl::IsCell(int column, int row) const
{
    // The common gate of the cell methods. In an empty table it is false for every position, so
    // they do nothing or return an empty result.
    return column >= 0 && row >= 0 && column < GetColumnCount() && row < GetRowCount();
}

SString SSpreadCtrl::GetCellValue(int column, int row) const
{
    if (!IsCell(column, row))
        return SString();
    // The caller gets a copy, so changing it does not alter the table.
    SString* value = m_table->GetValuePtr(column, row);
    return value ? *value : SString();
}

SString SSpreadCtrl::GetCellData(int column, int row) const
{
    return IsCell(column, row) ? m_table->GetData(FieldText(column).GetBuffer(), row) : SString();
}

void SSpreadCtrl::SetCellsValue(int column, int row, const char* text, int columns, int rows)
{
    if (!IsCell(column, row) || columns <= 0 || rows <= 0)
        return;
    // The block is cut at the table's edge: in a table of four columns, column 2 with columns 5
    // fills columns 2 and 3.
    columns = ClampCount(column, columns, GetColumnCount());
    rows = ClampCount(row, rows, GetRowCount());
    for (int c = column; c < column + columns; c++) {
        for (int r = row; r < row + rows; r++) {
            // Writes straight into the table's own string; a position for which the table has none
            // is passed over.
            if (SString* value = m_table->GetValuePtr(c, r))
                *value = text ? text : "";
        }
    }
    Redraw();
}

void SSpreadCtrl::SetCellsData(int column, int row, const char* text, int columns, int rows)
{
    if (!IsCell(column, row) || columns <= 0 || rows <= 0)
        return;
    columns = ClampCount(column, columns, GetColumnCount());
    rows = ClampCount(row, rows, GetRowCount());
    for (int c = column; c < column + columns; c++) {
        // The field name depends on the column alone, so it is built once per column rather than
        // for each row.
        SString field = FieldText(c);
        for (int r = row; r < row + rows; r++)
            m_table->SetData(field.GetBuffer(), r, text ? text : "");
    }
}

void SSpreadCtrl::SetCellsAttribute(int column, int row, const char* name, const char* value, int columns,
                                    int rows)
{
    if (!IsCell(column, row) || columns <= 0 || rows <= 0 || !name)
        return;
    columns = ClampCount(column, columns, GetColumnCount());
    rows = ClampCount(row, rows, GetRowCount());
    for (int c = column; c < column + columns; c++) {
        SString field = FieldText(c);
        for (int r = row; r < row + rows; r++)
            m_table->SetStyle(field.GetBuffer(), r, name, value ? value : "");
    }
    Redraw();
}

SString SSpreadCtrl::GetCellAttribute(int column, int row, const char* name) const
{
    if (!IsCell(column, row) || !name)
        return SString();
    return m_table->GetStyle(FieldText(column).GetBuffer(), row, name);
}

COLORREF SSpreadCtrl::GetCellBackColor(int column, int row) const
{
    // A cell without its own colour attribute takes the control's default, as GetCellTextColor
    // does for text.
    SString text = GetCellAttribute(column, row, "backcolor");
    return text.IsEmpty() ? m_cellBackColor : TextToColor(text.GetBuffer());
}

COLORREF SSpreadCtrl::GetCellTextColor(int column, int row) const
{
    SString text = GetCellAttribute(column, row, "textcolor");
    return text.IsEmpty() ? m_cellTextColor : TextToColor(text.GetBuffer());
}

void SSpreadCtrl::SetSelCellsValue(const char* text)
{
    for (int i = 0; i < m_selection.GetCount(); i++) {
        uint64_t cell = m_selection.Get(i);
        // Deleting rows or columns does not trim the selection, so it can name cells that no
        // longer exist; these are skipped.
        if (IsCell(CellColumn(cell), CellRow(cell)))
            *m_table->GetValuePtr(CellColumn(cell), CellRow(cell)) = text ? text : "";
    }
    Redraw();
}

void SSpreadCtrl::SetSelCellsData(const char* text)
{
    for (int i = 0; i < m_selection.GetCount(); i++) {
        uint64_t cell = m_selection.Get(i);
        if (IsCell(CellColumn(cell), CellRow(cell)))
            m_table->SetData(FieldText(CellColumn(cell)).GetBuffer(), CellRow(cell), text ? text : "");
    }
}

void SSpreadCtrl::ClearSelectedValues()
{
    SetSelCellsValue("");
}

// The setters do not call this themselves. OnDelete does so after clearing, so the parent hears of
// the user's deletion but not of values set through SetCellsValue.
void SSpreadCtrl::Changed()
{
    NotifyParent(0, this);
}

// ---------------------------------------------------------------- selection

int SSpreadCtrl::FindSelected(uint64_t cell) const
{
    // A binary search, correct only while m_selection is in ascending order. The middle is taken
    // from the difference, so low + high cannot overflow.
    int low = 0, high = m_selection.GetCount() - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        uint64_t at = m_selection.Get(middle);
        if (at == cell)
            return middle;
        if (at < cell)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

bool SSpreadCtrl::IsSel(int column, int row) const
{
    // Negative parts are turned away before packing, as they would make a key that stands for no
    // cell.
    return column >= 0 && row >= 0 && FindSelected(PackCell(column, row)) >= 0;
}

// Neither checks the position nor redraws; callers do both where needed.
void SSpreadCtrl::SetCurrent(int column, int row)
{
    m_currentColumn = column;
    m_currentRow = row;
}

// An index outside the selection, such as -1, asks for the current cell instead, while an empty
// selection gives -1. GetSelRow follows the same rule, so the two can be called as a pair.
int SSpreadCtrl::GetSelCol(int index) const
{
    if (m_selection.GetCount() == 0)
        return -1;
    if (index < 0 || index >= m_selection.GetCount())
        return m_currentColumn;
    return CellColumn(m_selection.Get(index));
}

int SSpreadCtrl::GetSelRow(int index) const
{
    if (m_selection.GetCount() == 0)
        return -1;
    if (index < 0 || index >= m_selection.GetCount())
        return m_currentRow;
    return CellRow(m_selection.Get(index));
}

void SSpreadCtrl::SetSel(int column, int row)
{
    if (!IsCell(column, row))
        return;
    m_selection.RemoveAll();
    m_selection.Add(PackCell(column, row));
    SetCurrent(column, row);
    Redraw();
}

void SSpreadCtrl::AddSel(int column, int row)
{
    if (!IsCell(column, row))
        return;
    uint64_t cell = PackCell(column, row);
    // A cell already selected is not added twice and merely becomes the current one. A new cell is
    // inserted before the first larger key, which keeps the order that FindSelected needs.
    if (FindSelected(cell) < 0) {
        int at = 0;
        while (at < m_selection.GetCount() && m_selection.Get(at) < cell)
            at++;
        m_selection.Insert(cell, at);
    }
    SetCurrent(column, row);
    Redraw();
}

void SSpreadCtrl::SubSel(int column, int row)
{
    // The last selected cell cannot be taken away by this method.
    if (!IsCell(column, row) || m_selection.GetCount() < 2)
        return;
    int at = FindSelected(PackCell(column, row));
    if (at < 0)
        return;
    m_selection.Remove(at);
    // The current cell must not stay on a cell just removed, so it moves to the first one still
    // selected.
    if (column == m_currentColumn && row == m_currentRow)
        SetCurrent(CellColumn(m_selection.Get(0)), CellRow(m_selection.Get(0)));
    Redraw();
}

// The rectangle between two cells (inclusive); a second corner below 0 or
// outside the table means the last column or row.
void SSpreadCtrl::ClampRange(int column1, int row1, int* column2, int* row2, RECT* range) const
{
    // The first corner must already be a valid cell. With 5 columns and 10 rows, corners (3, 7)
    // and (1, -1) set row2 to 9 and give left 1, right 3, top 7, bottom 9, so the corners may come
    // in either order.
    if (*column2 < 0 || *column2 >= GetColumnCount())
        *column2 = GetColumnCount() - 1;
    if (*row2 < 0 || *row2 >= GetRowCount())
        *row2 = GetRowCount() - 1;
    range->left = column1 < *column2 ? column1 : *column2;
    range->right = column1 < *column2 ? *column2 : column1;
    range->top = row1 < *row2 ? row1 : *row2;
    range->bottom = row1 < *row2 ? *row2 : row1;
}

uint64_t SSpreadCtrl::GetRangeCellCount(int column1, int row1, int column2, int row2) const
{
    if (!IsCell(column1, row1))
        return 0;
    RECT range;
    ClampRange(column1, row1, &column2, &row2, &range);
    // Both edges count, hence + 1: columns 1 to 3 and rows 7 to 9 make 9 cells. The product is
    // formed in 64 bits.
    return uint64_t(range.right - range.left + 1) * uint64_t(range.bottom - range.top + 1);
}

// The cells of the rectangle between two cells, in the selection's order.
void SSpreadCtrl::RangeCells(int column1, int row1, int column2, int row2, SArray<uint64_t>* cells) const
{
    RECT range;
    ClampRange(column1, row1, &column2, &row2, &range);
    // Sized exactly, because the loops write through a bare pointer with no check of their own.
    // Rows form the outer loop so that the packed keys come out ascending.
    cells->Resize(int((range.right - range.left + 1) * (range.bottom - range.top + 1)), false);
    uint64_t* out = cells->GetBuffer();
    for (int r = range.top; r <= range.bottom; r++) {
        for (int c = range.left; c <= range.right; c++)
            *out++ = PackCell(c, r);
    }
}

// Adds the sorted cells to the selection or removes them from it, in one
// pass over both lists.
void SSpreadCtrl::MergeSelection(const SArray<uint64_t>& cells, bool add)
{
    SArray<uint64_t> merged;
    // Room for the worst case: adding with no cell in common needs both lengths, removing never
    // more than the present selection. The unused end is cut off after the loop.
    merged.Resize(m_selection.GetCount() + (add ? cells.GetCount() : 0), false);
    uint64_t* out = merged.GetBuffer();
    int i = 0, j = 0, n = m_selection.GetCount(), m = cells.GetCount();
    while (i < n || j < m) {
        // Takes the smaller head of the two lists each time. Selection 2, 5, 9 with cells 5, 7
        // gives 2, 5, 7, 9 when adding and 2, 9 when removing.
        if (j >= m || (i < n && m_selection.Get(i) < cells.Get(j))) {
            *out++ = m_selection.Get(i++);
        } else if (i >= n || cells.Get(j) < m_selection.Get(i)) {
            if (add)
                *out++ = cells.Get(j);
            j++;
        } else {
            // A cell in both lists is written once or dropped, and both positions advance, so no
            // duplicate can arise.
            if (add)
                *out++ = cells.Get(j);
            i++;
            j++;
        }
    }
    merged.Resize(int(out - merged.GetBuffer()), true);
    m_selection = merged;
}

void SSpreadCtrl::SetRangeSel(int column1, int row1, int column2, int row2)
{
    if (!IsCell(column1, row1))
        return;
    m_selection.RemoveAll();
    AddRangeSel(column1, row1, column2, row2);
}

void SSpreadCtrl::AddRangeSel(int column1, int row1, int column2, int row2)
{
    if (!IsCell(column1, row1))
        return;
    SArray<uint64_t> cells;
    RangeCells(column1, row1, column2, row2, &cells);
    MergeSelection(cells, true);
    // The list has at least one cell because the first corner was checked. Its first entry is the
    // rectangle's top left cell, which becomes current whichever corners were passed.
    SetCurrent(CellColumn(cells.Get(0)), CellRow(cells.Get(0)));
    Redraw();
}

void SSpreadCtrl::SubRangeSel(int column1, int row1, int column2, int row2)
{
    if (!IsCell(column1, row1))
        return;
    SArray<uint64_t> cells;
    RangeCells(column1, row1, column2, row2, &cells);
    MergeSelection(cells, false);
    // The selection is not left empty: it falls back to the first cell, which exists because the
    // first corner passed IsCell.
    if (m_selection.GetCount() == 0) {
        m_selection.Add(PackCell(0, 0));
        SetCurrent(0, 0);
    }
    Redraw();
}

void SSpreadCtrl::OnSelectAll()
{
    if (GetColumnCount() > 0 && GetRowCount() > 0)
        SetRangeSel(0, 0, -1, -1);
}

void SSpreadCtrl::OnDelete()
{
    // The values are cleared before the notice, so a parent that reads the cells in reply sees the
    // new state.
    ClearSelectedValues();
    Changed();
}
