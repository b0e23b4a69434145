// SSpreadCtrl: a spreadsheet grid over an STable. Columns are unnamed and
// addressed by index; the table's style texts carry each column's "title"
// and "width", each row's "height" and each cell's colours and alignment.
// The control keeps a selection of any set of cells with one current cell,
// edits one cell at a time in an edit box, and tells its parent of mouse
// buttons (SCM_SPREAD, a MouseEventRecord) and of every change of the table
// (NotifyParent, code 0).
//
// Rows and columns are full 32-bit numbers everywhere, so a table of more
// than 65,535 rows selects and edits every one of them.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "SArray.h"
#include "SEditCtrl.h"
#include "SMenu.h"
#include "STable.h"
#include "SString.h"
#include "SWnd.h"

class SFile;

class SSpreadCtrl : public SWnd {
public:
    // The in-place editor of one cell: Return or losing the focus commits,
    // Escape closes without a commit; either happens once.
    class _SEditCtrl : public SEditCtrl {
    public:
        explicit _SEditCtrl(SSpreadCtrl* owner) : m_owner(owner) {}
        bool IsEditing() const { return m_column >= 0; }
        int GetColumn() const { return m_column; }
        int GetRow() const { return m_row; }
        bool Open(int column, int row, const RECT* rect);
        void Close(bool commit);
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
        void OnEscape() override { Close(false); }

    private:
        SSpreadCtrl* m_owner;
        int m_column = -1;
        int m_row = -1;
        bool m_closing = false;
    };

    static constexpr int kHeaderHeight = 20;
    static constexpr int kDefaultColumnWidth = 80;
    static constexpr int kDefaultRowHeight = 20;

    // Context menu items.
    enum MenuId {
        MENU_CUT = 1001, MENU_COPY, MENU_PASTE, MENU_DELETE, MENU_SELECT_ALL,
        MENU_INSERT_ROW, MENU_INSERT_COLUMN, MENU_DELETE_ROW, MENU_DELETE_COLUMN
    };

    SSpreadCtrl();
    ~SSpreadCtrl() override;

    bool Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    STable* GetTable() { return m_table; }

    // ------------------------------------------------------------ table and file
    void New();
    bool LoadFile(SFile* stream, bool keepData, bool keepStyle, char separator);
    bool SaveFile(SFile* stream, bool withData, bool withStyle, char separator);
    void Sort(int column, bool numeric, bool ascending, int secondColumn);

    // ------------------------------------------------------------ columns
    int InsertColumn(int index, const char* title, int width);
    void DeleteColumn(int index);
    int GetColumnCount() const { return m_table->GetFieldCount(); }
    void SetColumnTitle(int column, const char* title);
    // The "title" key, else the letters A to Z, then AA, AB and so on.
    SString GetColumnTitle(int column) const;
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    void SetColumnData(int column, const char* text);
    SString GetColumnData(int column) const;
    void SetColumnStyle(int column, const char* key, const char* value);
    SString GetColumnStyle(int column, const char* key) const;

    // ------------------------------------------------------------ rows
    int InsertRow(int index);
    void DeleteRows(int index, int count);
    void ResetRows();
    int GetRowCount() const { return m_table->GetItemCount(); }
    void SetRowData(int row, const char* text);
    SString GetRowData(int row) const;
    void SetRowStyle(int row, const char* key, const char* value);
    SString GetRowStyle(int row, const char* key) const;
    void SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    int GetHeaderWidth() const;
    int GetGridWidth() const;
    int GetCellCount() const { return GetColumnCount() * GetRowCount(); }

    // ------------------------------------------------------------ cells
    bool IsCell(int column, int row) const;
    SString GetCellValue(int column, int row) const;
    SString GetCellData(int column, int row) const;
    void SetCellsValue(int column, int row, const char* text, int columns, int rows);
    void SetCellsData(int column, int row, const char* text, int columns, int rows);
    void SetCellsAttribute(int column, int row, const char* name, const char* value, int columns, int rows);
    SString GetCellAttribute(int column, int row, const char* name) const;
    COLORREF GetCellBackColor(int column, int row) const;
    COLORREF GetCellTextColor(int column, int row) const;
    void SetSelCellsValue(const char* text);
    void SetSelCellsData(const char* text);
    bool GetCellRect(int column, int row, RECT* rect) const;

    // ------------------------------------------------------------ selection
    void SetSel(int column, int row);
    void AddSel(int column, int row);
    void SubSel(int column, int row);
    void SetRangeSel(int column1, int row1, int column2, int row2);
    void AddRangeSel(int column1, int row1, int column2, int row2);
    void SubRangeSel(int column1, int row1, int column2, int row2);
    // The cells a range member would cover (its far corner clamped as they
    // clamp it); 0 when the start lies outside the table.
    uint64_t GetRangeCellCount(int column1, int row1, int column2, int row2) const;
    int GetSelCount() const { return m_selection.GetCount(); }
    int GetSelCol(int index) const;
    int GetSelRow(int index) const;
    bool IsSel(int column, int row) const;
    int GetCurrentColumn() const { return m_currentColumn; }
    int GetCurrentRow() const { return m_currentRow; }

    // ------------------------------------------------------------ editing
    void BeginEdit(int row, int column);
    _SEditCtrl* GetEditor() { return &m_editor; }

    // The first visible column and row (the scroll positions).
    int GetFirstColumn() const { return GetHScrollPos(); }
    int GetFirstRow() const { return GetVScrollPos(); }
    void ScrollTo(int column, int row);

    void OnDelete() override;
    void OnSelectAll() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The hit test's answers.
    enum HitKind { HIT_NONE, HIT_CORNER, HIT_COLUMN_HEADER, HIT_ROW_NUMBER, HIT_CELL };
    HitKind HitTest(int x, int y, int* column, int* row) const;
    // The context menu, for owners that change its items (SCM_MENU brings
    // its commands: wParam this menu, lParam the item).
    SMenu* GetContextMenu() { return &m_menu; }

    // A cell's position in the selection's order (row, then column).
    static uint64_t PackCell(int column, int row) { return (uint64_t(uint32_t(row)) << 32) | uint32_t(column); }
    static int CellColumn(uint64_t cell) { return int(uint32_t(cell)); }
    static int CellRow(uint64_t cell) { return int(uint32_t(cell >> 32)); }

protected:
    // A text typed into a cell, before it is stored: false refuses it and
    // the cell keeps its value.
    virtual bool CanCommit(int column, int row, const SString& text) { return true; }

private:
    friend class _SEditCtrl;

    static SString FieldText(int column);
    void ClampRange(int column1, int row1, int* column2, int* row2, RECT* range) const;
    void RangeCells(int column1, int row1, int column2, int row2, SArray<uint64_t>* cells) const;
    void MergeSelection(const SArray<uint64_t>& cells, bool add);
    void SetCurrent(int column, int row);
    int FindSelected(uint64_t cell) const;
    void ClearSelectedValues();
    void Changed();
    void UpdateScrollBars();
    void BuildContextMenu();
    void OnMenuCommand(int id);
    void Commit(int column, int row, const SString& text);

    void Paint(HDC dc);
    void PaintHeader(HDC dc, const RECT& client, int headerWidth);
    void PaintCell(HDC dc, int column, int row, const RECT& slot);
    void DrawCentred(HDC dc, const char* text, int length, RECT rect, COLORREF color);
    int ColumnRight(int column, int left) const;

    void OnPress(int x, int y, bool right, int modifiers);
    void OnDoubleClick(int x, int y, int modifiers);
    void SelectByClick(HitKind kind, int column, int row, int modifiers);
    void OnKeyDown(int key);

    COLORREF m_headerTextColor;
    COLORREF m_cellBackColor;
    COLORREF m_selectionBackColor;
    COLORREF m_cellTextColor;
    COLORREF m_selectedTextColor;
    HBRUSH m_headerBrush;
    HBRUSH m_cellBrush;
    HBRUSH m_selectionBrush;
    SMenu m_menu;
    STable* m_table;  // replaced whole by a load that succeeds
    SArray<uint64_t> m_selection;  // sorted ascending, no duplicates
    int m_currentColumn;
    int m_currentRow;
    _SEditCtrl m_editor;
};
