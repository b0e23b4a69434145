/*
 * Lays out a grid of pane windows with draggable bars between them. The column widths and row
 * heights are the shared state, and the rectangles of panes and bars are computed from them on
 * demand. The setters, a resize and CreateGrid go through Layout, which lets Fit make the sizes
 * fill the client area and then moves the windows with PlacePanes. A drag changes two neighbouring
 * sizes whose sum stays the same, so it calls PlacePanes directly. m_gridGeneration rises when a
 * grid is made or removed, which tells a running drag to stop.
 */
#include "SSplitterCtrl.h"

#include "ControlSupport.h"
#include "SCursor.h"
#include "SdkStartup.h"

namespace {

int Sum(const SArray<int>& sizes, int count)
{
    int total = 0;
    for (int i = 0; i < count && i < sizes.GetCount(); ++i)
        total += sizes.Get(i);
    return total;
}

// Takes the SDK windows out of a window: hidden and without parent, they
// outlive it.
void ReleaseChildren(SWnd* window)
{
    HWND child, last = nullptr;
    // The handle is read again each time, since hiding and moving a child sends messages that may
    // end the window. Meeting the same child twice means it could not be detached, and the loop
    // stops instead of running forever.
    while (window->GetHandle() && (child = window->GetTopChild()) != nullptr && child != last) {
        last = child;
        ::ShowWindow(child, SW_HIDE);
        ::SetParent(child, nullptr);
        SWnd* sdk = SWnd::FromHandle(child);
        if (sdk)
            sdk->SetStyle(sdk->GetStyle() & ~WS_VISIBLE);
    }
}

}  // namespace

SSplitterCtrl::_SWnd::~_SWnd()
{
    // Must come before Destroy, because destroying a window destroys its children with it.
    ReleaseChildren(this);
    Destroy();
}

LRESULT SSplitterCtrl::_SWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // False from OnChildMessage means the message has been answered: its result is returned and
    // the pane's normal handling is skipped.
    if (m_splitter && !m_splitter->OnChildMessage(m_self, msg, wParam, lParam, &result))
        return result;
    return SWnd::OnMessage(msg, wParam, lParam);
}

SSplitterCtrl::SSplitterCtrl()
    : m_paneColor(GetSysColor(COLOR_WINDOW)), m_barWidth(4), m_barHeight(4), m_columnCount(0), m_rowCount(0),
      m_gridGeneration(0)
{
    m_controlType = SCT_SPLITTER;
}

SSplitterCtrl::~SSplitterCtrl()
{
    // The panes go first, while the splitter's window exists. Destroying that window first would
    // take the panes and the windows inside them along.
    DestroyGrid();
    Destroy();
}

bool SSplitterCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChild(ControlStyle(style), exStyle, rect, parent, id);
}

bool SSplitterCtrl::CreateGrid(int columns, int rows)
{
    // Dividing the limit avoids the overflow that columns * rows could have; rows is known to be
    // at least 1 by then.
    if (columns < 1 || rows < 1 || columns > kMaxCells / rows)
        return false;
    DestroyGrid();
    m_gridGeneration++;
    m_columnCount = columns;
    m_rowCount = rows;
    RECT rect = {0, 0, 0, 0};
    for (int i = 0; i < columns * rows; ++i) {
        _SWnd* pane = new _SWnd(this);
        pane->SetBackColor(m_paneColor);
        pane->CreateChild(WS_CHILD | WS_VISIBLE, 0, &rect, m_hwnd, 0);
        pane->SetBackColor(m_paneColor);
        // Panes are added row by row, the order GetPane relies on: in a grid of three columns,
        // column 1 of row 2 is number 7.
        m_panes.Add(pane);
    }
    // The first sizes share the client area as if it had no bars; the
    // layout then takes the bars from the last column and row.
    int width = (GetClientWidth() + m_barWidth) / columns;
    int height = (GetClientHeight() + m_barHeight) / rows;
    m_columnWidths.Insert(width < 0 ? 0 : width, -1, columns);
    m_rowHeights.Insert(height < 0 ? 0 : height, -1, rows);
    // Two columns in a client width of 400 with a bar of 4 start at 202 each. 396 pixels are free,
    // so the layout makes them 202 and 194, which fill the 400 together with the bar.
    Layout(-1, -1);
    return true;
}

void SSplitterCtrl::DestroyGrid()
{
    // Raised before the panes go, so that a drag whose PlacePanes led here does not write to the
    // emptied sizes. Removing a grid that is not there changes nothing.
    if (m_panes.GetCount() > 0 || m_columnCount > 0)
        m_gridGeneration++;
    m_panes.DeleteAll();
    m_columnWidths.RemoveAll();
    m_rowHeights.RemoveAll();
    m_columnCount = 0;
    m_rowCount = 0;
}

int SSplitterCtrl::GetColumnWidth(int index) const
{
    return index >= 0 && index < m_columnCount ? m_columnWidths.Get(index) : 0;
}

int SSplitterCtrl::GetRowHeight(int index) const
{
    return index >= 0 && index < m_rowCount ? m_rowHeights.Get(index) : 0;
}

void SSplitterCtrl::SetColumnWidth(int index, int width)
{
    if (index < 0 || index >= m_columnCount)
        return;
    width = width < 0 ? 0 : width;
    if (m_columnWidths.Get(index) == width)
        return;
    m_columnWidths.Set(index, width);
    // The new width takes precedence and the other columns give way. Fit may still change it, so
    // the width read back can differ from the one asked for.
    Layout(index, -1);
}

void SSplitterCtrl::SetRowHeight(int index, int height)
{
    if (index < 0 || index >= m_rowCount)
        return;
    height = height < 0 ? 0 : height;
    if (m_rowHeights.Get(index) == height)
        return;
    m_rowHeights.Set(index, height);
    Layout(-1, index);
}

void SSplitterCtrl::SetBarSize(int width, int height)
{
    m_barWidth = width < 0 ? 0 : (width > kMaxBarSize ? kMaxBarSize : width);
    m_barHeight = height < 0 ? 0 : (height > kMaxBarSize ? kMaxBarSize : height);
    Layout(-1, -1);
}

SSplitterCtrl::_SWnd* SSplitterCtrl::GetPane(int column, int row) const
{
    if (column < 0 || column >= m_columnCount || row < 0 || row >= m_rowCount)
        return nullptr;
    return m_panes.Get(column + m_columnCount * row);
}

bool SSplitterCtrl::GetPaneRect(int column, int row, RECT* rect) const
{
    *rect = {0, 0, 0, 0};
    if (!GetPane(column, row))
        return false;
    // A pane starts after the columns before it and one bar for each of them: with widths 100 and
    // 50 and a bar of 4, column 2 starts at 158.
    int x = Sum(m_columnWidths, column) + column * m_barWidth;
    int y = Sum(m_rowHeights, row) + row * m_barHeight;
    *rect = {x, y, x + m_columnWidths.Get(column), y + m_rowHeights.Get(row)};
    return true;
}

bool SSplitterCtrl::GetPaneClientRect(int column, int row, RECT* rect) const
{
    if (!GetPaneRect(column, row, rect))
        return false;
    OffsetRect(rect, -rect->left, -rect->top);
    return true;
}

RECT SSplitterCtrl::GetColumnBarRect(int index) const
{
    // Bar number index follows the column of that number. With widths 100 and 50 and a bar of 4,
    // bar 0 starts at 100 and bar 1 at 154.
    int x = Sum(m_columnWidths, index + 1) + index * m_barWidth;
    return {x, 0, x + m_barWidth, GetClientHeight()};
}

RECT SSplitterCtrl::GetRowBarRect(int index) const
{
    int y = Sum(m_rowHeights, index + 1) + index * m_barHeight;
    return {0, y, GetClientWidth(), y + m_barHeight};
}

int SSplitterCtrl::FreeWidth() const
{
    // A grid of n columns has n - 1 bars, as none stands at the outer edges.
    int free = GetClientWidth() - (m_columnCount - 1) * m_barWidth;
    return free < 0 ? 0 : free;
}

int SSplitterCtrl::FreeHeight() const
{
    int free = GetClientHeight() - (m_rowCount - 1) * m_barHeight;
    return free < 0 ? 0 : free;
}

// The kept size counts first; every other one in order is cut to what is
// left, and the last one takes what remains.
void SSplitterCtrl::Fit(SArray<int>* sizes, int keep, int space)
{
    // The kept size is stored as it is used: a column wider than the room
    // would overlap the others.
    int total = 0;
    // Sizes 100, 250 and 100 in a space of 300 with the second kept become 50, 250 and 0. A
    // negative keep gives no size precedence.
    if (keep >= 0) {
        int kept = sizes->Get(keep);
        total = kept < 0 ? 0 : (kept > space ? space : kept);
        sizes->Set(keep, total);
    }
    for (int i = 0; i < sizes->GetCount(); ++i) {
        if (i == keep)
            continue;
        int size = sizes->Get(i);
        if (total + size > space) {
            size = space - total;
            if (size < 0)
                size = 0;
            sizes->Set(i, size);
        }
        total += size;
    }
    // This holds for a kept last size too: 100 and 50 in a space of 200, the second kept, end as
    // 100 and 100.
    if (total < space && sizes->GetCount() > 0)
        sizes->SetLast(sizes->GetLast() + space - total);
}

void SSplitterCtrl::Layout(int keepColumn, int keepRow)
{
    if (m_columnCount == 0 || m_rowCount == 0)
        return;
    int freeWidth = FreeWidth(), freeHeight = FreeHeight();
    // Without any free room, as in a minimized window, the sizes are left alone. Fitting them
    // would turn them all to 0 and lose the user's arrangement.
    if (freeWidth == 0 || freeHeight == 0)
        return;
    Fit(&m_columnWidths, keepColumn, freeWidth);
    Fit(&m_rowHeights, keepRow, freeHeight);
    PlacePanes();
}

void SSplitterCtrl::PlacePanes()
{
    bool visible = IsVisible();
    // Drawing is held back while the panes move one by one, so a visible splitter is repainted
    // once at the end.
    if (visible)
        SetRedraw(false, false);
    for (int row = 0; row < m_rowCount; ++row) {
        for (int column = 0; column < m_columnCount; ++column) {
            RECT rect;
            GetPaneRect(column, row, &rect);
            GetPane(column, row)->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left,
                                               rect.bottom - rect.top, SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    if (visible)
        SetRedraw(true, false);
    // The bars are painted while the background is erased, so RDW_ERASE is needed to move them.
    // RDW_UPDATENOW paints before the call returns, as the loop in Drag handles no queued
    // messages.
    Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

int SSplitterCtrl::ColumnBarAt(POINT point) const
{
    // The last column has no bar after it.
    for (int i = 0; i + 1 < m_columnCount; ++i) {
        RECT bar = GetColumnBarRect(i);
        if (PtInRect(&bar, point))
            return i;
    }
    return -1;
}

int SSplitterCtrl::RowBarAt(POINT point) const
{
    for (int i = 0; i + 1 < m_rowCount; ++i) {
        RECT bar = GetRowBarRect(i);
        if (PtInRect(&bar, point))
            return i;
    }
    return -1;
}

// The drag follows the held button by polling, without capture. Moving the
// panes lets their content (and whoever listens to it) run: a grid
// changed meanwhile ends the drag.
void SSplitterCtrl::Drag(LPARAM lParam)
{
    POINT press = {PointX(lParam), PointY(lParam)};
    int column = ColumnBarAt(press);
    // Where two bars cross, the column bar wins, as in UpdateCursor.
    int row = column < 0 ? RowBarAt(press) : -1;
    if (column < 0 && row < 0)
        return;
    bool vertical = column >= 0;
    SArray<int>& sizes = vertical ? m_columnWidths : m_rowHeights;
    int index = vertical ? column : row;
    SetCursor(GetSystemCursorHandle(vertical ? CURSOR_SIZEWE : CURSOR_SIZENS));
    // The sizes at the start of the drag. Each step is computed from them and not from the
    // previous step, so no error adds up.
    int a = sizes.Get(index), b = sizes.Get(index + 1);
    int generation = m_gridGeneration;
    int last = 0;
    while (GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
        POINT at;
        GetCursorPos(&at);
        int d = vertical ? at.x - press.x : at.y - press.y;
        if (d != last) {
            last = d;
            int first = a + d, second = b - d;
            // Neither size may fall below 0. With a = 100 and b = 50, a d of 70 gives 150 and 0,
            // and a d of -120 gives 0 and 150; the sum stays 150.
            if (d > b) {
                first = a + b;
                second = 0;
            } else if (d < -a) {
                first = 0;
                second = a + b;
            }
            sizes.Set(index, first);
            sizes.Set(index + 1, second);
            PlacePanes();
            // Checked before the next write, since index may no longer exist in the sizes.
            if (generation != m_gridGeneration || !m_hwnd)
                return;
        }
        // The pause keeps the polling from occupying a processor while the button is held.
        Sleep(10);
    }
}

void SSplitterCtrl::UpdateCursor(LPARAM lParam)
{
    POINT point = {PointX(lParam), PointY(lParam)};
    if (ColumnBarAt(point) >= 0)
        SetCursor(GetSystemCursorHandle(CURSOR_SIZEWE));
    else if (RowBarAt(point) >= 0)
        SetCursor(GetSystemCursorHandle(CURSOR_SIZENS));
    else
        SetCursor(nullptr);
}

void SSplitterCtrl::Paint(HDC dc)
{
    HBRUSH brush = CreateSolidBrush(GetBackColor());
    // Only the bars are drawn here; the panes are windows and paint themselves.
    for (int i = 0; i + 1 < m_columnCount; ++i) {
        RECT bar = GetColumnBarRect(i);
        FillRect(dc, &bar, brush);
        DrawEdge(dc, &bar, EDGE_RAISED, BF_RECT);
    }
    for (int i = 0; i + 1 < m_rowCount; ++i) {
        RECT bar = GetRowBarRect(i);
        FillRect(dc, &bar, brush);
        DrawEdge(dc, &bar, EDGE_RAISED, BF_RECT);
    }
    DeleteObject(brush);
}

LRESULT SSplitterCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        SetBackColor(GetSysColor(COLOR_BTNFACE));
        break;
    case WM_SIZE:
        // With no size kept, the last column and row absorb the change: widths 202 and 194 become
        // 202 and 294 when the client grows from 400 to 500.
        Layout(-1, -1);
        break;
    case WM_DESTROY:
        // The child windows still exist when this message arrives, so the panes can release their
        // content before the system destroys it.
        DestroyGrid();
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    case WM_LBUTTONDOWN:
        // Returns only when the drag is over, so the parent receives the button press after the
        // panes have moved.
        Drag(lParam);
        // Code run by the moving panes may have destroyed the window; there is then nothing left
        // to forward for.
        if (!m_hwnd)
            return 0;
        break;
    case SWM_MOUSE_ENTER:
        UpdateCursor(lParam);
        break;
    case SWM_MOUSE_LEAVE:
        SetCursor(nullptr);
        break;
    default:
        break;
    }
    ForwardMouseMessage(this, SCM_SPLITTER, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}
