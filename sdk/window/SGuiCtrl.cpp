/*
 * Lays out docked bars around a view. The order of m_bars is the layout order: RecalcLayout lets
 * each row or column cut its strip from the free client area, and the view gets the rest. Bar
 * windows draw their own frames, ask HitFrame what lies under the mouse and send the container
 * close and resize requests by key. Since such a request can remove the very bar that sent it,
 * m_barMessageDepth counts running bar messages and DeleteBar puts deletions off until it is 0.
 * Layouts are saved as text, to a stream or the registry, and applied only to bars that exist.
 */
#include "SGuiCtrl.h"

#include <limits.h>
#include <stdlib.h>

#include "ControlSupport.h"
#include "SCursor.h"
#include "SFile.h"
#include "SRegistry.h"
#include "SStringArray.h"
#include "SStringParser.h"
#include "SdkStartup.h"

namespace {

int BarSize(int value)
{
    return value < SGuiCtrl::kMinBarSize ? SGuiCtrl::kMinBarSize
                                         : (value > SGuiCtrl::kMaxBarSize ? SGuiCtrl::kMaxBarSize : value);
}

// The caption's thickness without its margins, at 4 pixels for each grip band PaintFrame draws.
// WM_NCCALCSIZE, PaintFrame and HitFrame all build on it, so what is drawn and what is hit stay
// together.
int CaptionSize(int flags)
{
    return (flags & SGuiCtrl::SMALL) ? 4 : 8;
}

bool HasCloseButton(int flags)
{
    return !(flags & (SGuiCtrl::NOCLOSE | SGuiCtrl::SMALL));
}

// Takes the windows docked in a window out: hidden and without parent they
// survive it.
void ReleaseChildren(SWnd* window)
{
    HWND child, last = nullptr;
    // The same child coming up twice means it could not be taken out; stopping there keeps the
    // loop from running forever.
    while (window->GetHandle() && (child = window->GetTopChild()) != nullptr && child != last) {
        last = child;
        ::ShowWindow(child, SW_HIDE);
        ::SetParent(child, nullptr);
    }
}

// A whole decimal int, spaces around allowed.
bool ParseInt(const SString& field, int* value)
{
    const char* text = field.GetBuffer() ? field.GetBuffer() : "";
    while (*text == ' ' || *text == '\t')
        ++text;
    char* end = nullptr;
    errno = 0;
    // The 64-bit parse lets a number beyond int be seen and refused instead of wrapping:
    // 2147483648 fails, " 12 " gives 12, and "12a" fails at the check for leftover text.
    long long parsed = strtoll(text, &end, 10);
    if (end == text || errno != 0 || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end)
        return false;
    *value = (int)parsed;
    return true;
}

SString RegistryKey(const char* company, const char* application)
{
    SString key("Software\\");
    key += company ? company : "";
    key += "\\";
    key += application ? application : "";
    return key;
}

}  // namespace

// ---------------------------------------------------------------- view

SGuiCtrl::_SWndView::~_SWndView()
{
    Destroy();
}

LRESULT SGuiCtrl::_SWndView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == SWM_CREATED)
        SetBackColor(GetSysColor(COLOR_APPWORKSPACE));
    LRESULT result = 0;
    // A null bar tells the hook that the message is the view's. When the hook returns false the
    // message ends here with the hook's result.
    if (m_container && !m_container->OnChildMessage(nullptr, msg, wParam, lParam, &result))
        return result;
    return SWnd::OnMessage(msg, wParam, lParam);
}

// ---------------------------------------------------------------- bar window

SGuiCtrl::_SWndBar::~_SWndBar()
{
    // Docked windows are taken out before the window is destroyed, since destroying a parent
    // destroys its children too.
    ReleaseChildren(this);
    if (GetHandle())
        ShowWindow(SW_HIDE);
    Destroy();
}

void SGuiCtrl::_SWndBar::ShowFrameCursor(int x, int y)
{
    int part = m_container->HitFrame(m_bar, x, y);
    if (part == HIT_TOP || part == HIT_BOTTOM)
        SetCursor(GetSystemCursorHandle(CURSOR_SIZENS));
    else if (part == HIT_LEFT || part == HIT_RIGHT)
        SetCursor(GetSystemCursorHandle(CURSOR_SIZEWE));
    else
        SetCursor(nullptr);
}

void SGuiCtrl::_SWndBar::OnHotAreaEnter(const RECT* area, int x, int y, int index)
{
    ShowFrameCursor(x, y);
}

void SGuiCtrl::_SWndBar::OnHotAreaMove(const RECT* area, int x, int y, int index)
{
    ShowFrameCursor(x, y);
}

void SGuiCtrl::_SWndBar::OnHotAreaLeave(const RECT* area, int x, int y, int index)
{
    SetCursor(nullptr);
}

void SGuiCtrl::_SWndBar::PaintFrame(HDC dc)
{
    RECT window;
    ::GetWindowRect(m_hwnd, &window);
    int w = window.right - window.left, h = window.bottom - window.top;
    RECT client;
    GetClientRectInWindow(&client);
    // The client area is cut out of the clip region so that filling the whole window does not wipe
    // the docked content.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    RECT whole = {0, 0, w, h};
    FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &whole, BDR_RAISEDINNER, BF_RECT);

    int flags = m_bar->flags, c = CaptionSize(flags);
    bool column = m_bar->IsColumn();
    // The button sits at the right end of a column's top caption, or at the top of a row bar's
    // left caption. A column 100 wide with caption size 8 gets x 90 to 98 and y 2 to 10, before
    // shrinking by one pixel on each side.
    RECT button = column ? RECT{w - c - 2, 2, w - 2, c + 2} : RECT{2, 2, c + 2, c + 2};
    InflateRect(&button, -1, -1);
    bool closable = HasCloseButton(flags);
    if (closable) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, button.left, button.top, nullptr);
        LineTo(dc, button.right, button.bottom);
        // LineTo leaves out its end point, so the second stroke starts at right - 1 and aims at
        // left - 1 to cover the same pixels as the first, mirrored.
        MoveToEx(dc, button.right - 1, button.top, nullptr);
        LineTo(dc, button.left - 1, button.bottom);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    int passes = (flags & SMALL) ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        int shift = pass * 4;
        if (column) {
            int end = closable ? button.left - 2 : w - 2;
            RECT band = {2, 2 + shift, end, 6 + shift};
            DrawEdge(dc, &band, EDGE_ETCHED, BF_TOP | BF_BOTTOM);
        } else {
            int top = closable ? button.bottom + 2 : 2;
            RECT band = {2 + shift, top, 6 + shift, h - 2};
            DrawEdge(dc, &band, EDGE_ETCHED, BF_LEFT | BF_RIGHT);
        }
    }
}

LRESULT SGuiCtrl::_SWndBar::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCALCSIZE: {
        // For either value of wParam the data at lParam starts with the window rectangle, so one
        // cast serves both. A normal column loses 8 + 4 = 12 pixels at the top and 2 on the other
        // sides; a row bar loses the 12 at the left.
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        int caption = CaptionSize(m_bar->flags) + 4;
        rect->left += m_bar->IsColumn() ? 2 : caption;
        rect->top += m_bar->IsColumn() ? caption : 2;
        rect->right -= 2;
        rect->bottom -= 2;
        // A bar smaller than its frame, such as one just created with an empty rectangle, gets an
        // empty client area and not an inverted one.
        if (rect->right < rect->left)
            rect->right = rect->left;
        if (rect->bottom < rect->top)
            rect->bottom = rect->top;
        return 0;
    }
    case WM_NCHITTEST: {
        POINT point = {PointX(lParam), PointY(lParam)};
        ScreenToClient(&point);
        RECT client;
        GetClientRect(&client);
        // Everything outside the client area counts as plain border. Clicks there then arrive as
        // non-client messages without the system starting a sizing of its own, and HitFrame
        // decides which part was meant.
        return PtInRect(&client, point) ? HTCLIENT : HTBORDER;
    }
    case WM_NCPAINT: {
        HDC dc = GetWindowDC(m_hwnd);
        PaintFrame(dc);
        ReleaseDC(m_hwnd, dc);
        return 0;
    }
    default:
        break;
    }
    if (msg == SWM_CREATED) {
        SetBackColor(GetSysColor(COLOR_WINDOW));
        SetHotAreas(true);
    }
    LRESULT result = 0;
    // Frame size, hit test and frame painting are answered above and never reach this hook; other
    // messages can be ended by it.
    if (!m_container->OnChildMessage(m_bar, msg, wParam, lParam, &result))
        return result;
    // A print request brings no WM_NCPAINT of ours, so the frame is drawn into the given context,
    // after the base class has done its part.
    if (msg == WM_PRINT && (lParam & PRF_NONCLIENT)) {
        LRESULT answer = SWnd::OnMessage(msg, wParam, lParam);
        PaintFrame(reinterpret_cast<HDC>(wParam));
        return answer;
    }
    if (msg == WM_NCLBUTTONDOWN || msg == SWM_NC_LCLICK) {
        RECT window;
        ::GetWindowRect(m_hwnd, &window);
        // lParam holds screen coordinates, while HitFrame counts from the upper left corner of the
        // whole window, frame included.
        int part = m_container->HitFrame(m_bar, PointX(lParam) - window.left, PointY(lParam) - window.top);
        // Closing waits for the complete click, but resizing starts at the button press because
        // ResizeBar follows the button while it is held. The comparison relies on the sizing parts
        // being numbered from HIT_TOP up.
        if (msg == SWM_NC_LCLICK && part == HIT_CLOSE)
            m_container->SendMessage(kCloseBar, m_bar->key, 0);
        else if (msg == WM_NCLBUTTONDOWN && part >= HIT_TOP)
            m_container->SendMessage(kResizeBar, m_bar->key, part);
        // The bar may be gone now: nothing of it is touched any more.
        return 0;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

LRESULT SGuiCtrl::_SWndBar::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The container is kept in a local so that lowering the counter needs nothing of this window
    // after the handler. While the counter is above 0, DeleteBar only sets bars aside, so a
    // handler may remove its own bar.
    SGuiCtrl* container = m_container;
    container->m_barMessageDepth++;
    LRESULT result = HandleMessage(msg, wParam, lParam);
    container->m_barMessageDepth--;
    return result;
}

// ---------------------------------------------------------------- bar

void SGuiCtrl::_SBar::SetSize(int newWidth, int newHeight, bool alone)
{
    // A bar already taken out of the list is not found, and the call does nothing.
    int index = container->m_bars.Find(this);
    if (index >= 0)
        container->SetSizeAt(index, newWidth, newHeight, alone);
}

// ---------------------------------------------------------------- container

SGuiCtrl::SGuiCtrl() : m_view(this), m_barMessageDepth(0)
{
    m_controlType = SCT_GUI;
}

SGuiCtrl::~SGuiCtrl()
{
    // Destroying the window empties m_bars through WM_DESTROY. Bars whose deletion was put off may
    // still wait in m_doomed with no message left to flush them, so they are deleted here.
    Destroy();
    m_bars.DeleteAll();
    m_doomed.DeleteAll();
}

bool SGuiCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChild(ControlStyle(style), exStyle, rect, parent, id);
}

bool SGuiCtrl::AddBar(int key, int width, int height, int flags)
{
    if (FindBar(key) || !m_hwnd)
        return false;
    // The bar joins m_bars only once its window exists, so the layout never meets a half-made bar.
    // The empty rectangle is replaced by RecalcLayout.
    _SBar* bar = new _SBar(this, key, flags, BarSize(width), BarSize(height));
    RECT none = {0, 0, 0, 0};
    if (!bar->window.CreateChild(WS_CHILD | WS_VISIBLE, 0, &none, m_hwnd, 0)) {
        delete bar;
        return false;
    }
    m_bars.Add(bar);
    RecalcLayout();
    return true;
}

bool SGuiCtrl::MoveBar(int key, int targetKey, bool after)
{
    int from = IndexOfBar(key), target = IndexOfBar(targetKey);
    if (from < 0 || target < 0 || from == target)
        return false;
    _SBar* bar = m_bars.Get(from);
    _SBar* goal = m_bars.Get(target);
    // The moved bar takes over the target's edge but not its BREAK, so it joins a row or column
    // rather than opening one. Its remaining flags stay.
    bar->flags = (bar->flags & ~(BREAK | VERTICAL | FAR_SIDE)) | (goal->flags & (VERTICAL | FAR_SIDE));
    m_bars.Remove(from);
    // The target is looked up again because the removal may have shifted it. Moving A after C in
    // A, B, C leaves B, C with C at 1, so A goes in at 2.
    int at = m_bars.Find(goal) + (after ? 1 : 0);
    m_bars.Insert(bar, at);
    RecalcLayout();
    return true;
}

// Takes over a bar that the caller has already removed from m_bars. With no bar message running it
// is deleted at once; otherwise it is emptied, hidden and queued for kFlushBars.
void SGuiCtrl::DeleteBar(_SBar* bar)
{
    if (m_barMessageDepth == 0) {
        delete bar;
        return;
    }
    // A bar window in the middle of a message of its own (which may have
    // come from the SDK's handling of another one) goes from the message
    // loop, once nothing of it runs any more.
    ReleaseChildren(&bar->window);
    if (bar->window.GetHandle())
        bar->window.ShowWindow(SW_HIDE);
    m_doomed.Add(bar);
    if (m_hwnd)
        PostMessageA(m_hwnd, kFlushBars, 0, 0);
}

void SGuiCtrl::FlushDoomed()
{
    // Deleting a bar sends its window messages of its own: the list is
    // taken first so that those find it empty.
    SArray<_SBar*> doomed = m_doomed;
    m_doomed.RemoveAll();
    doomed.DeleteItems();
}

void SGuiCtrl::RemoveAllBars()
{
    // The list is emptied before any bar is deleted, so messages sent by the dying windows find no
    // bars to lay out or look up.
    SArray<_SBar*> bars = m_bars;
    m_bars.RemoveAll();
    for (int i = 0; i < bars.GetCount(); ++i)
        DeleteBar(bars.Get(i));
    RecalcLayout();
}

SGuiCtrl::_SBar* SGuiCtrl::FindBar(int key) const
{
    int index = IndexOfBar(key);
    return index >= 0 ? m_bars.Get(index) : nullptr;
}

int SGuiCtrl::IndexOfBar(int key) const
{
    for (int i = 0; i < m_bars.GetCount(); ++i) {
        if (m_bars.Get(i)->key == key)
            return i;
    }
    return -1;
}

int SGuiCtrl::GetBarKey(int index) const
{
    return index >= 0 && index < m_bars.GetCount() ? m_bars.Get(index)->key : 0;
}

SGuiCtrl::_SWndBar* SGuiCtrl::GetBarWindow(int key) const
{
    _SBar* bar = FindBar(key);
    return bar ? &bar->window : nullptr;
}

// Gives the window's outer rectangle in the container's client coordinates, the same system
// RecalcLayout computes in, so the two can be compared directly.
bool SGuiCtrl::WindowRectOf(const SWnd& window, RECT* rect) const
{
    if (!window.GetHandle() || !m_hwnd)
        return false;
    ::GetWindowRect(window.GetHandle(), rect);
    MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(rect), 2);
    return true;
}

bool SGuiCtrl::GetBarRect(int key, RECT* rect) const
{
    _SBar* bar = FindBar(key);
    if (!bar || (bar->flags & HIDDEN))
        return false;
    return WindowRectOf(bar->window, rect);
}

bool SGuiCtrl::GetBarClientRect(int key, RECT* rect) const
{
    _SBar* bar = FindBar(key);
    if (!bar || (bar->flags & HIDDEN) || !bar->window.GetHandle())
        return false;
    return bar->window.GetClientRect(rect);
}

// Sizes are clamped first. Unless alone is set, the size across the row or column goes to all its
// other bars as well, hidden ones included, because they share it: height in a row, width in a
// column. The size along it stays each bar's own. The caller runs the layout.
void SGuiCtrl::SetSizeAt(int index, int width, int height, bool alone)
{
    _SBar* bar = m_bars.Get(index);
    bar->width = BarSize(width);
    bar->height = BarSize(height);
    if (alone)
        return;
    int side = bar->Side();
    auto pass = [bar](_SBar* other) {
        if (bar->IsColumn())
            other->width = bar->width;
        else
            other->height = bar->height;
    };
    // A row reaches forward up to the next BREAK on the same edge, which already opens another
    // row, and back to the bar that opened its own. With A, B (BREAK), C, D (BREAK) on one edge,
    // resizing C passes the size to B only.
    for (int i = index + 1; i < m_bars.GetCount(); ++i) {
        _SBar* other = m_bars.Get(i);
        if (other->Side() != side)
            continue;
        if (other->flags & BREAK)
            break;
        pass(other);
    }
    // A bar with BREAK opens its row, so nothing before it belongs to that row.
    if (bar->flags & BREAK)
        return;
    for (int i = index - 1; i >= 0; --i) {
        _SBar* other = m_bars.Get(i);
        if (other->Side() != side)
            continue;
        pass(other);
        if (other->flags & BREAK)
            break;
    }
}

void SGuiCtrl::SetBarSize(int key, int width, int height)
{
    _SBar* bar = FindBar(key);
    if (!bar || (bar->width == width && bar->height == height))
        return;
    SetSizeAt(IndexOfBar(key), width, height, false);
    RecalcLayout();
}

int SGuiCtrl::GetBarWidth(int key) const
{
    _SBar* bar = FindBar(key);
    return bar ? bar->width : 0;
}

int SGuiCtrl::GetBarHeight(int key) const
{
    _SBar* bar = FindBar(key);
    return bar ? bar->height : 0;
}

void SGuiCtrl::SetBarFlags(int key, int flags)
{
    _SBar* bar = FindBar(key);
    if (!bar)
        return;
    bar->flags = flags;
    // The caption may have changed side or size.
    if (bar->window.GetHandle())
        bar->window.SetWindowPos(nullptr, 0, 0, 0, 0,
                                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout();
}

int SGuiCtrl::GetBarFlags(int key) const
{
    _SBar* bar = FindBar(key);
    return bar ? bar->flags : 0;
}

bool SGuiCtrl::GetViewRect(RECT* rect) const
{
    return WindowRectOf(m_view, rect);
}

bool SGuiCtrl::GetViewClientRect(RECT* rect) const
{
    return m_view.GetHandle() && m_view.GetClientRect(rect);
}

// ---------------------------------------------------------------- layout

int SGuiCtrl::PreviousOfSide(int index) const
{
    int side = m_bars.Get(index)->Side();
    // Hidden bars are passed over, so the answer is the visible bar whose rectangle the next one
    // shares or follows. If there is none, the bar has to open a row itself.
    for (int i = index - 1; i >= 0; --i) {
        const _SBar* other = m_bars.Get(i);
        if (other->Side() == side && !(other->flags & HIDDEN))
            return i;
    }
    return -1;
}

// In the first row or column of its edge: no break of its own and none
// before it among the visible bars of that edge.
bool SGuiCtrl::IsFirstOfEdge(int index, int side) const
{
    const _SBar* bar = m_bars.Get(index);
    if (bar->Side() != side || (bar->flags & BREAK))
        return false;
    for (int i = 0; i < index; ++i) {
        const _SBar* other = m_bars.Get(i);
        if (other->Side() == side && !(other->flags & HIDDEN) && (other->flags & BREAK))
            return false;
    }
    return true;
}

int SGuiCtrl::NextVisibleOf(int index, bool columns) const
{
    for (int i = index + 1; i < m_bars.GetCount(); ++i) {
        const _SBar* other = m_bars.Get(i);
        if (!(other->flags & HIDDEN) && other->IsColumn() == columns)
            return i;
    }
    return -1;
}

void SGuiCtrl::RecalcLayout()
{
    if (!m_hwnd)
        return;
    RECT free;
    GetClientRect(&free);
    int count = m_bars.GetCount();
    SArray<RECT> rects;
    // There is one rectangle for each bar index. A hidden bar's stays empty and is not read, as
    // PreviousOfSide skips hidden bars.
    rects.Insert(RECT{0, 0, 0, 0}, -1, count);
    for (int i = 0; i < count; ++i) {
        const _SBar* bar = m_bars.Get(i);
        if (bar->flags & HIDDEN)
            continue;
        int previous = PreviousOfSide(i);
        RECT& rect = rects.Get(i);
        // A bar that opens a row or column takes the full length of the free area and shrinks that
        // area by its own thickness. Earlier bars therefore get the corners: a top bar placed
        // before a left one spans the whole width, and the left one starts below it.
        if ((bar->flags & BREAK) || previous < 0) {
            switch (bar->Side()) {
            case TOP:
                rect = {free.left, free.top, free.right, free.top + bar->height};
                free.top += bar->height;
                break;
            case BOTTOM:
                rect = {free.left, free.bottom - bar->height, free.right, free.bottom};
                free.bottom -= bar->height;
                break;
            case LEFT:
                rect = {free.left, free.top, free.left + bar->width, free.bottom};
                free.left += bar->width;
                break;
            default:
                rect = {free.right - bar->width, free.top, free.right, free.bottom};
                free.right -= bar->width;
                break;
            }
            continue;
        }
        RECT& before = rects.Get(previous);
        const _SBar* beforeBar = m_bars.Get(previous);
        // A bar that continues a row or column cuts the previous bar back to its own size and
        // takes the rest, so the last one fills the strip. In a row 400 wide, a first bar of width
        // 100 ends at 100 and the second runs from 100 to 400, whatever its stored width.
        if (bar->IsColumn()) {
            int end = before.bottom;
            before.bottom = before.top + beforeBar->height;
            rect = {before.left, before.bottom, before.right, end};
        } else {
            int end = before.right;
            before.right = before.left + beforeBar->width;
            rect = {before.right, before.top, end, before.bottom};
        }
    }
    // Windows are moved only after all rectangles are computed, because a later bar can still
    // shorten an earlier one. The moves do not redraw; the loop further down repaints frames and
    // content once everything is in place.
    for (int i = 0; i < count; ++i) {
        _SBar* bar = m_bars.Get(i);
        if (!bar->window.GetHandle())
            continue;
        if (bar->flags & HIDDEN) {
            bar->window.ShowWindow(SW_HIDE);
            continue;
        }
        const RECT& rect = rects.Get(i);
        RECT now;
        WindowRectOf(bar->window, &now);
        if (!EqualRect(&now, &rect))
            bar->window.SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        bar->window.ShowWindow(SW_SHOWNA);
    }
    // Bars that do not fit leave the view nothing, never less.
    if (free.right < free.left)
        free.right = free.left;
    if (free.bottom < free.top)
        free.bottom = free.top;
    RECT view;
    if (WindowRectOf(m_view, &view) && !EqualRect(&view, &free))
        m_view.SetWindowPos(nullptr, free.left, free.top, free.right - free.left, free.bottom - free.top,
                            SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < m_bars.GetCount(); ++i) {
        _SBar* bar = m_bars.Get(i);
        if (bar->window.GetHandle() && !(bar->flags & HIDDEN))
            bar->window.Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
    Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Tells which part of the frame lies at a point counted from the window's corner, for both the
// cursor and the clicks. Top is tested before left, bottom and right, so corners belong to the
// first that matches. A bar not in the list has no parts.
int SGuiCtrl::HitFrame(const _SBar* bar, int x, int y) const
{
    int index = m_bars.Find(const_cast<_SBar*>(bar));
    if (index < 0 || !bar->window.GetHandle())
        return HIT_NONE;
    RECT client;
    bar->window.GetClientRectInWindow(&client);
    int c = CaptionSize(bar->flags);
    bool column = bar->IsColumn();
    bool closable = HasCloseButton(bar->flags);
    if (y < client.top) {
        if (column) {
            if (y <= 2)
                return HIT_NONE;
            // These bounds follow the button PaintFrame draws: in a column 100 wide with caption
            // size 8 the client area ends at 98, so the button counts from x = 90.
            if (closable && y <= c + 2 && x >= client.right - c)
                return HIT_CLOSE;
            return HIT_CAPTION;
        }
        // The outer side of the first row lies on the container's border, with nothing beyond it
        // to resize. For a bar on the bottom edge, or in a later top row, the upper side can be
        // dragged.
        return (bar->flags & NOVSIZE) || IsFirstOfEdge(index, TOP) ? HIT_NONE : HIT_TOP;
    }
    if (x < client.left) {
        if (!column) {
            if (x <= 2)
                return HIT_NONE;
            if (closable && x <= c + 2 && y < c + 2)
                return HIT_CLOSE;
            return HIT_CAPTION;
        }
        return (bar->flags & NOHSIZE) || IsFirstOfEdge(index, LEFT) ? HIT_NONE : HIT_LEFT;
    }
    if (y >= client.bottom) {
        if (!column)
            return (bar->flags & NOVSIZE) || IsFirstOfEdge(index, BOTTOM) ? HIT_NONE : HIT_BOTTOM;
        int next = NextVisibleOf(index, true);
        return next >= 0 && !(m_bars.Get(next)->flags & BREAK) ? HIT_BOTTOM : HIT_NONE;
    }
    if (x >= client.right) {
        if (column)
            return (bar->flags & NOHSIZE) || IsFirstOfEdge(index, RIGHT) ? HIT_NONE : HIT_RIGHT;
        int next = NextVisibleOf(index, false);
        return next >= 0 && !(m_bars.Get(next)->flags & BREAK) ? HIT_RIGHT : HIT_NONE;
    }
    return HIT_NONE;
}

void SGuiCtrl::CloseBar(int key)
{
    HWND parent = GetParent();
    // The parent is asked first, with the bar's key in lParam; any answer but 0 leaves the bar as
    // it is. Without an objection the bar is only hidden, not deleted, so its key and sizes
    // remain.
    if (parent && ::SendMessageA(parent, SCM_GUI, reinterpret_cast<WPARAM>(this), key) != 0)
        return;
    // The handler may have removed or replaced the bar: it is found again.
    _SBar* bar = FindBar(key);
    if (!bar || !m_hwnd)
        return;
    bar->flags |= HIDDEN;
    RecalcLayout();
}

// The resize follows the held button by polling, without capture. Each
// layout lets docked content run: the bar is found again after it and the
// loop ends when it is gone.
void SGuiCtrl::ResizeBar(int key, int part)
{
    int index = IndexOfBar(key);
    if (index < 0)
        return;
    const _SBar* bar = m_bars.Get(index);
    int side = bar->Side();
    bool ownBar = false;
    // Decides whose size the dragged side changes. A side facing the middle of the container
    // belongs to the bar itself; a side facing its own edge belongs to the visible bar before it.
    // Dragging the top of a second-row top bar thus changes the height of the first row.
    switch (part) {
    case HIT_TOP:
        ownBar = side == BOTTOM;
        break;
    case HIT_BOTTOM:
        ownBar = side != BOTTOM;
        break;
    case HIT_LEFT:
        ownBar = side == RIGHT;
        break;
    default:
        ownBar = side != RIGHT;
        break;
    }
    int resized = ownBar ? index : PreviousOfSide(index);
    if (resized < 0)
        return;
    int resizedKey = m_bars.Get(resized)->key;
    bool heights = part == HIT_TOP || part == HIT_BOTTOM;
    const _SBar* target = m_bars.Get(resized);
    // Bars on the bottom and right edges grow when the mouse moves towards smaller coordinates. A
    // right bar of width 200 dragged 30 pixels to the left has moved = -30 and becomes 230 wide.
    bool reversed = heights ? target->Side() == BOTTOM : target->Side() == RIGHT;
    int startSize = heights ? target->height : target->width;
    POINT start;
    ::GetCursorPos(&start);
    while (GetAsyncKeyState(VK_LBUTTON) & 0x8000) {
        POINT at;
        ::GetCursorPos(&at);
        // The size is always worked out from the starting point and starting size, not from the
        // last step, so clamping at a limit leaves no drift when the mouse comes back.
        int moved = heights ? at.y - start.y : at.x - start.x;
        int size = BarSize(startSize + (reversed ? -moved : moved));
        _SBar* now = FindBar(resizedKey);
        if (!now || !m_hwnd)
            return;
        int current = heights ? now->height : now->width;
        if (size != current) {
            now->SetSize(heights ? now->width : size, heights ? size : now->height, false);
            RecalcLayout();
        }
        Sleep(10);
    }
}

// ---------------------------------------------------------------- layout text

SString SGuiCtrl::GetLayoutText(const char* lineEnd) const
{
    // The bar count comes first, then key, flags, width and height for each bar in list order.
    // With "|" as separator, a single bar with key 7, flags 0, width 100 and height 50 gives
    // "1|7,0,100,50".
    SString text;
    text.Format("%d", m_bars.GetCount());
    for (int i = 0; i < m_bars.GetCount(); ++i) {
        const _SBar* bar = m_bars.Get(i);
        SString line;
        line.Format("%s%d,%d,%d,%d", lineEnd, bar->key, bar->flags, bar->width, bar->height);
        text += line;
    }
    return text;
}

bool SGuiCtrl::SaveLayout(SFile* stream) const
{
    if (!stream)
        return false;
    SString text = GetLayoutText("\r\n");
    text += "\r\n";
    int length = text.GetLength();
    return stream->Write(text.GetBuffer(), length) == length && stream->Flush();
}

// Works in two passes. All lines are parsed and their keys looked up before anything is changed,
// so a malformed line or an unknown key leaves the bars as they were. A count of 0 or less only
// lays out again and succeeds.
bool SGuiCtrl::ApplyLayoutLines(const SStringArray& lines)
{
    int count = 0;
    if (lines.GetCount() < 1 || !ParseInt(lines.Get(0), &count))
        return false;
    if (count <= 0) {
        RecalcLayout();
        return true;
    }
    if (lines.GetCount() < count + 1)
        return false;
    SArray<LayoutLine> parsed;
    for (int i = 1; i <= count; ++i) {
        SStringArray fields;
        SStringParser parser(lines.Get(i).GetBuffer() ? lines.Get(i).GetBuffer() : "");
        if (parser.Parse(",", SPL_NOQUOTE, '"', &fields) < 4)
            return false;
        LayoutLine line;
        if (!ParseInt(fields.Get(0), &line.key) || !ParseInt(fields.Get(1), &line.flags) ||
            !ParseInt(fields.Get(2), &line.width) || !ParseInt(fields.Get(3), &line.height))
            return false;
        if (!FindBar(line.key))
            return false;
        parsed.Add(line);
    }
    for (int i = 0; i < parsed.GetCount(); ++i) {
        const LayoutLine& line = parsed.Get(i);
        int index = IndexOfBar(line.key);
        _SBar* bar = m_bars.Get(index);
        bar->flags = line.flags;
        SetSizeAt(index, line.width, line.height, false);
        // Each line's bar moves to the line's own position, so bars the text does not name end up
        // behind the named ones. With A, B, C and lines for C and A the result is C, A, B. The
        // limit matters when keys repeat and there are more lines than bars.
        int to = i < m_bars.GetCount() ? i : m_bars.GetCount() - 1;
        m_bars.Remove(index);
        m_bars.Insert(bar, to);
        // The new flags may put the caption on another side or change its size, and only a frame
        // change makes Windows ask for the client area again.
        if (bar->window.GetHandle())
            bar->window.SetWindowPos(nullptr, 0, 0, 0, 0,
                                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RecalcLayout();
    return true;
}

bool SGuiCtrl::LoadLayout(SFile* stream)
{
    if (!stream)
        return false;
    SStringArray lines;
    lines.Add(stream->ReadLine());
    int count = 0;
    if (!ParseInt(lines.Get(0), &count))
        return false;
    // A count larger than what the stream holds ends at its end.
    for (int i = 0; i < count && !stream->IsEnd(); ++i)
        lines.Add(stream->ReadLine());
    return ApplyLayoutLines(lines);
}

bool SGuiCtrl::SaveRegistry(const char* company, const char* application, const char* valueName) const
{
    if (!m_hwnd)
        return false;
    SString text = GetLayoutText("|");
    return SRegistry::WriteString(HKEY_CURRENT_USER, RegistryKey(company, application).GetBuffer(), valueName,
                                  text.GetBuffer());
}

bool SGuiCtrl::LoadRegistry(const char* company, const char* application, const char* valueName)
{
    if (!m_hwnd)
        return false;
    SString text = SRegistry::ReadString(HKEY_CURRENT_USER, RegistryKey(company, application).GetBuffer(),
                                         valueName);
    if (text.GetLength() == 0)
        return false;
    SStringArray parts;
    SStringParser parser(text.GetBuffer());
    if (parser.Parse("|", SPL_QUOTE, '"', &parts) < 1)
        return false;
    int count = 0;
    // Unlike the stream, the registry text must hold exactly as many parts as its count announces,
    // plus the count itself. The sum is made in 64 bits so that the largest int cannot overflow.
    if (!ParseInt(parts.Get(0), &count) || (long long)parts.GetCount() != (long long)count + 1)
        return false;
    return ApplyLayoutLines(parts);
}

bool SGuiCtrl::ResetRegistry(const char* company, const char* application, const char* valueName) const
{
    if (!m_hwnd)
        return false;
    return SRegistry::WriteString(HKEY_CURRENT_USER, RegistryKey(company, application).GetBuffer(), valueName, "");
}

// ---------------------------------------------------------------- messages

LRESULT SGuiCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED: {
        SetBackColor(GetSysColor(COLOR_APPWORKSPACE));
        // The view is made without a rectangle; RecalcLayout gives it whatever the bars leave
        // free.
        m_view.CreateChild(WS_CHILD | WS_VISIBLE, 0, nullptr, m_hwnd, 0);
        break;
    }
    case WM_SIZE:
        RecalcLayout();
        break;
    case WM_DESTROY: {
        // The list is emptied first, as in RemoveAllBars. Bars are dealt with here, while their
        // windows still exist, so docked windows can be taken out before Windows destroys the
        // container's children.
        SArray<_SBar*> bars = m_bars;
        m_bars.RemoveAll();
        for (int i = 0; i < bars.GetCount(); ++i)
            DeleteBar(bars.Get(i));
        if (m_view.GetHandle()) {
            m_view.ShowWindow(SW_HIDE);
            m_view.Destroy();
        }
        break;
    }
    case kCloseBar:
        CloseBar((int)wParam);
        return 0;
    case kResizeBar:
        ResizeBar((int)wParam, (int)lParam);
        return 0;
    case kFlushBars:
        // A flush can arrive while a bar handler runs its own message loop. It is then posted
        // again, so that no bar is deleted under a running handler.
        if (m_barMessageDepth == 0)
            FlushDoomed();
        else
            PostMessageA(m_hwnd, kFlushBars, 0, 0);
        return 0;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
