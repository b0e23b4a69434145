// SSplitterCtrl: a grid of pane windows separated by bars the user drags.
// Each pane is a child window into which the caller puts its own content;
// dragging a bar moves the boundary between its two neighbours, and the
// caller can set column widths and row heights. Content put into a pane
// survives the pane: it is hidden and unparented when the pane goes.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SString.h"
#include "SWnd.h"

class SSplitterCtrl : public SWnd {
public:
    // More cells than this make no grid.
    static constexpr int kMaxCells = 4096;
    // Bar sizes are kept within 0 .. this.
    static constexpr int kMaxBarSize = 256;

    class _SWnd : public SWnd {
    public:
        explicit _SWnd(SSplitterCtrl* splitter) : m_splitter(splitter), m_self(this), m_value(0) {}
        ~_SWnd() override;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
        SSplitterCtrl* GetSplitter() const { return m_splitter; }

    private:
        SSplitterCtrl* m_splitter;
        _SWnd* m_self;
        SString m_text;
        int m_value;
    };

    SSplitterCtrl();
    ~SSplitterCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    bool CreateGrid(int columns, int rows);
    void DestroyGrid();
    int GetColumnCount() const { return m_columnCount; }
    int GetRowCount() const { return m_rowCount; }
    int GetPaneCount() const { return m_columnCount * m_rowCount; }
    // 0 out of range.
    int GetColumnWidth(int index) const;
    int GetRowHeight(int index) const;
    void SetColumnWidth(int index, int width);
    void SetRowHeight(int index, int height);
    void SetBarSize(int width, int height);
    int GetBarWidth() const { return m_barWidth; }
    int GetBarHeight() const { return m_barHeight; }
    void SetPaneColor(COLORREF color)
    {
        if (color != SDK_COLOR_NONE)
            m_paneColor = color;
    }
    COLORREF GetPaneColor() const { return m_paneColor; }
    _SWnd* GetPane(int column, int row) const;
    // In the splitter's client coordinates; all zero for a cell outside the grid.
    bool GetPaneRect(int column, int row, RECT* rect) const;
    bool GetPaneClientRect(int column, int row, RECT* rect) const;
    // The bar rectangles (client coordinates).
    RECT GetColumnBarRect(int index) const;
    RECT GetRowBarRect(int index) const;

    // Every message of a pane comes here first: false finishes it with *result.
    virtual bool OnChildMessage(_SWnd* pane, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
    {
        return true;
    }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int FreeWidth() const;
    int FreeHeight() const;
    static void Fit(SArray<int>* sizes, int keep, int space);
    void Layout(int keepColumn, int keepRow);
    void PlacePanes();
    int ColumnBarAt(POINT point) const;
    int RowBarAt(POINT point) const;
    void Drag(LPARAM lParam);
    void UpdateCursor(LPARAM lParam);
    void Paint(HDC dc);

    COLORREF m_paneColor;
    int m_barWidth;
    int m_barHeight;
    SArray<_SWnd*> m_panes;
    SArray<int> m_columnWidths;
    SArray<int> m_rowHeights;
    int m_columnCount;
    int m_rowCount;
    // Changes with every grid made or destroyed, so that a drag notices.
    int m_gridGeneration;
};
