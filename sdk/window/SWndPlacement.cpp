// SWnd geometry: sizes, tracking limits, anchors, the placement kept in the
// registry, menu bar, scroll bars, caret, cursor, hot areas and dragging by
// the client area.
#include "SWnd.h"

#include "SdkStartup.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Builds the path below HKEY_CURRENT_USER that loading, saving and clearing share, so "A" and "B"
// give Software\A\B. Either name may be null; the checks keep a null pointer out of SString's
// append.
SString PlacementKey(const char* company, const char* application)
{
    SString key("Software\\");
    key += company ? company : "";
    key += "\\";
    key += application ? application : "";
    return key;
}

// The registry stays behind these two until the SDK's registry service
// takes them over.
SString ReadUserText(const SString& key, const char* name)
{
    // Returned unchanged on every failure, so a caller cannot tell a missing key from a value of
    // the wrong type or size.
    SString text;
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.GetBuffer(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return text;
    DWORD type = 0;
    DWORD bytes = 0;
    // The first query passes no buffer and so yields just the type and size. Anything but a plain
    // string of 1 to 4095 bytes is refused before memory is allocated.
    if (RegQueryValueExA(handle, name, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS && type == REG_SZ &&
        bytes > 0 && bytes < 4096) {
        // The extra byte leaves room for a terminator, because the registry may hold a string that
        // was stored without one.
        char* buffer = new char[bytes + 1];
        if (RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) ==
            ERROR_SUCCESS) {
            buffer[bytes] = 0;
            text = buffer;
        }
        delete[] buffer;
    }
    RegCloseKey(handle);
    return text;
}

// Creates the key when it does not exist yet. The text must not be null, since its length is taken
// with strlen.
bool WriteUserText(const SString& key, const char* name, const char* text)
{
    HKEY handle;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.GetBuffer(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS)
        return false;
    // REG_SZ data counts its terminating zero, hence the length plus one.
    LONG done = RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                               static_cast<DWORD>(strlen(text) + 1));
    RegCloseKey(handle);
    return done == ERROR_SUCCESS;
}

// Reads "count:v1,v2,..." into values; false when the count is below want.
bool ParsePlacement(const SString& text, long* values, int want)
{
    const char* at = text.GetBuffer();
    if (!at || !*at)
        return false;
    const char* colon = strchr(at, ':');
    // atoi stops at the colon, so "7:10,20" yields 7 here. A larger count than wanted is accepted
    // and the surplus values are ignored.
    if (!colon || atoi(at) < want)
        return false;
    const char* next = colon + 1;
    for (int i = 0; i < want; i++) {
        // strtol stops at the comma by itself, and an unreadable field becomes 0.
        values[i] = strtol(next, nullptr, 10);
        next = strchr(next, ',');
        // The last wanted value may end the text without a comma. Running out of commas earlier
        // means too few values, and by then part of the array has already been written.
        if (!next)
            return i == want - 1;
        next++;
    }
    return true;
}

// Keeps one dimension of a rectangle inside [low, high].
void KeepInside(LONG* first, LONG* last, LONG low, LONG high)
{
    // A span wider than the limits is cut to them, otherwise it is shifted and keeps its length.
    // With limits 0 to 100, 90..120 becomes 70..100. In both shifts the far edge is adjusted from
    // the old near edge, so the two assignments cannot be swapped.
    if (*last - *first > high - low) {
        *first = low;
        *last = high;
    } else if (*first < low) {
        *last += low - *first;
        *first = low;
    } else if (*last > high) {
        *first -= *last - high;
        *last = high;
    }
}

int Truncated(int value, int divisor)
{
    return value / divisor;  // C++ division truncates towards zero
}

}  // namespace

// ---------------------------------------------------------------- sizes

int SWnd::GetWidth() const
{
    RECT rect;
    return GetScreenRect(&rect) ? rect.right - rect.left : 0;
}

int SWnd::GetHeight() const
{
    RECT rect;
    return GetScreenRect(&rect) ? rect.bottom - rect.top : 0;
}

int SWnd::GetClientWidth() const
{
    // A client rectangle starts at 0,0, so its right edge is the width and its bottom edge the
    // height.
    RECT rect;
    return GetClientRect(&rect) ? rect.right : 0;
}

int SWnd::GetClientHeight() const
{
    RECT rect;
    return GetClientRect(&rect) ? rect.bottom : 0;
}

// Without a window this fails and leaves the rectangle untouched; the size getters turn that into
// 0.
bool SWnd::GetClientRect(RECT* rect) const
{
    return m_hwnd && ::GetClientRect(m_hwnd, rect);
}

bool SWnd::GetScreenRect(RECT* rect) const
{
    return m_hwnd && ::GetWindowRect(m_hwnd, rect);
}

// Goes through screen coordinates to reach an origin at the window's outer corner. A window at
// 100,100 whose client area starts at 108,130 on the screen gives left 8 and top 30.
bool SWnd::GetClientRectInWindow(RECT* rect) const
{
    RECT window;
    if (!GetScreenRect(&window) || !GetClientRect(rect) || !ClientToScreenRect(rect))
        return false;
    OffsetRect(rect, -window.left, -window.top);
    return true;
}

// Measures the frame as it stands now, so a visible menu bar or scroll bar is part of the result.
// On failure the four outputs stay as they were, which is why callers that ignore the result set
// them to 0 first.
bool SWnd::GetFrameSizes(int* left, int* top, int* right, int* bottom) const
{
    RECT window, client;
    if (!GetScreenRect(&window) || !GetClientRect(&client) || !ClientToScreenRect(&client))
        return false;
    *left = client.left - window.left > 0 ? client.left - window.left : 0;
    *top = client.top - window.top > 0 ? client.top - window.top : 0;
    *right = window.right - client.right > 0 ? window.right - client.right : 0;
    *bottom = window.bottom - client.bottom > 0 ? window.bottom - client.bottom : 0;
    return true;
}

// Works the frame out from the styles instead of measuring it, so the setters below can turn a
// wanted client size into a window size before that size exists.
bool SWnd::CalcFrameSizes(int* left, int* top, int* right, int* bottom) const
{
    if (!m_hwnd)
        return false;
    DWORD style = GetStyle();
    DWORD exStyle = GetExStyle();
    // A trial client area; what the system adds around it is the frame. An adjusted rectangle of
    // -8,-31,1008,1008 means 8 left, 31 top, 8 right and 8 bottom.
    RECT rect = {0, 0, 1000, 1000};
    // For a child window GetMenu returns the control's identifier rather than a menu, so children
    // are ruled out before the handle is tested.
    bool menu = m_controlType == SCT_PLAIN && !(style & WS_CHILD) && IsMenu(::GetMenu(m_hwnd));
    if (!AdjustWindowRectEx(&rect, style, menu, exStyle))
        return false;
    *left = -rect.left;
    *top = -rect.top;
    *right = rect.right - 1000;
    *bottom = rect.bottom - 1000;
    // AdjustWindowRectEx does not count scroll bars, so their thickness is added here, on the left
    // side if the extended style puts the bar there.
    if (style & WS_VSCROLL) {
        if (exStyle & WS_EX_LEFTSCROLLBAR)
            *left += GetSystemMetrics(SM_CXVSCROLL);
        else
            *right += GetSystemMetrics(SM_CXVSCROLL);
    }
    if (style & WS_HSCROLL)
        *bottom += GetSystemMetrics(SM_CYHSCROLL);
    return true;
}

bool SWnd::GetFreeClientRect(RECT* rect) const
{
    if (!GetClientRect(rect))
        return false;
    SArray<SWnd*> children;
    GetChildren(&children, nullptr, false);
    int top = 0, bottom = 0;
    for (int i = 0; i < children.GetCount(); i++) {
        SWnd* child = children.Get(i);
        int height = child->GetHeight();
        // The tallest bar of each kind counts, not the sum: control bars of 28 and 24 pixels take
        // 28 from the top.
        if (child->m_controlType == SCT_CONTROLBAR && height > top)
            top = height;
        if (child->m_controlType == SCT_STATUSBAR && height > bottom)
            bottom = height;
    }
    rect->top += top;
    rect->bottom -= bottom;
    return true;
}

bool SWnd::SetClientSize(int width, int height)
{
    int left, top, right, bottom;
    if (!CalcFrameSizes(&left, &top, &right, &bottom))
        return false;
    return ::SetWindowPos(m_hwnd, nullptr, 0, 0, width + left + right, height + top + bottom,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

bool SWnd::SetClientWidth(int width)
{
    int left, top, right, bottom;
    if (!CalcFrameSizes(&left, &top, &right, &bottom))
        return false;
    // The outer height is passed back unchanged, so just the width moves. The zero position is
    // ignored because of SWP_NOMOVE.
    return ::SetWindowPos(m_hwnd, nullptr, 0, 0, width + left + right, GetHeight(),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

bool SWnd::SetClientHeight(int height)
{
    int left, top, right, bottom;
    if (!CalcFrameSizes(&left, &top, &right, &bottom))
        return false;
    return ::SetWindowPos(m_hwnd, nullptr, 0, 0, GetWidth(), height + top + bottom,
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) != 0;
}

bool SWnd::SetSize(int width, int height)
{
    // SWP_FRAMECHANGED makes the system recalculate the frame even if the size stays the same,
    // which a preceding style change needs.
    return m_hwnd && ::SetWindowPos(m_hwnd, nullptr, 0, 0, width, height,
                                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool SWnd::Move(int x, int y, int width, int height, bool repaint)
{
    return m_hwnd && MoveWindow(m_hwnd, x, y, width, height, repaint);
}

bool SWnd::SetRect(const RECT& rect, bool repaint)
{
    return Move(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

bool SWnd::SetPosition(int x, int y)
{
    return m_hwnd && ::SetWindowPos(m_hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool SWnd::SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    return m_hwnd && ::SetWindowPos(m_hwnd, insertAfter, x, y, width, height, flags);
}

bool SWnd::Center(bool onParent)
{
    if (!m_hwnd)
        return false;
    // The work area is asked here, not kept from the object's making: it may
    // have changed since, and the question would cost every control of a
    // dialog a call into the system that only centring needs.
    RECT reference;
    HWND parent = GetParent();
    if (onParent && parent)
        ::GetWindowRect(parent, &reference);
    else
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &reference, 0);
    // The middle of the reference minus half the window: a work area from 0 to 1920 and a window
    // 400 wide give 960 - 200 = 760.
    POINT at = {(reference.left + reference.right) / 2 - GetWidth() / 2,
                (reference.top + reference.bottom) / 2 - GetHeight() / 2};
    // A child is positioned in its parent's client coordinates, while the point was computed on
    // the screen. A popup keeps screen coordinates.
    if (!IsPopup() && parent)
        ::ScreenToClient(parent, &at);
    return SetPosition(at.x, at.y);
}

bool SWnd::FitInWorkArea(const RECT* bounds, const RECT* rect, int maxWidth, int rowHeight)
{
    // The limits are screen coordinates, which match the position of a popup but not that of a
    // child.
    if (!m_hwnd || !IsPopup())
        return false;
    RECT limits;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &limits, 0);
    if (bounds)
        IntersectRect(&limits, &limits, bounds);
    RECT current;
    GetScreenRect(&current);
    RECT fitted = rect ? *rect : current;
    int available = limits.right - limits.left;
    // A negative maxWidth sets no limit of its own; zero or more can narrow the width further but
    // not widen it.
    if (maxWidth >= 0 && maxWidth < available)
        available = maxWidth;
    if (rowHeight < 0)
        rowHeight = fitted.bottom - fitted.top;
    // Too wide a window is narrowed and grows by one row, however much was cut. With 600
    // available, 900 by 30 and a negative rowHeight become 600 by 60, as the row then defaults to
    // the window's own height.
    if (fitted.right - fitted.left > available) {
        fitted.right = fitted.left + available;
        fitted.bottom += rowHeight;
    }
    // Right is corrected before left and bottom before top, so when the rectangle is larger than
    // the limits its top left corner is the part kept inside.
    if (fitted.right > limits.right)
        OffsetRect(&fitted, limits.right - fitted.right, 0);
    if (fitted.left < limits.left)
        OffsetRect(&fitted, limits.left - fitted.left, 0);
    if (fitted.bottom > limits.bottom)
        OffsetRect(&fitted, 0, limits.bottom - fitted.bottom);
    if (fitted.top < limits.top)
        OffsetRect(&fitted, 0, limits.top - fitted.top);
    if (EqualRect(&fitted, &current))
        return true;
    return SetRect(fitted, true);
}

bool SWnd::ClientToScreen(POINT* point) const
{
    return m_hwnd && ::ClientToScreen(m_hwnd, point);
}

bool SWnd::ScreenToClient(POINT* point) const
{
    return m_hwnd && ::ScreenToClient(m_hwnd, point);
}

bool SWnd::ClientToScreenRect(RECT* rect) const
{
    // A RECT is laid out as two POINTs, left/top and right/bottom, so each corner can be converted
    // in place.
    return ClientToScreen(reinterpret_cast<POINT*>(&rect->left)) &&
           ClientToScreen(reinterpret_cast<POINT*>(&rect->right));
}

bool SWnd::ScreenToClientRect(RECT* rect) const
{
    return ScreenToClient(reinterpret_cast<POINT*>(&rect->left)) &&
           ScreenToClient(reinterpret_cast<POINT*>(&rect->right));
}

bool SWnd::Activate(bool showIfHidden)
{
    if (!m_hwnd)
        return false;
    if (IsVisible()) {
        BringWindowToTop(m_hwnd);
        ::SetFocus(m_hwnd);
    } else if (showIfHidden) {
        BringWindowToTop(m_hwnd);
        ::ShowWindow(m_hwnd, SW_RESTORE);
        ::ShowWindow(m_hwnd, SW_SHOW);
    } else {
        // A hidden window that may not be shown is left alone, and this still counts as success.
        return true;
    }
    SetForegroundWindow(m_hwnd);
    return true;
}

bool SWnd::Maximize()
{
    return m_hwnd && ::ShowWindow(m_hwnd, SW_SHOWMAXIMIZED);
}

bool SWnd::Minimize()
{
    return m_hwnd && ::ShowWindow(m_hwnd, IsVisible() ? SW_MINIMIZE : SW_SHOWMINIMIZED);
}

// ---------------------------------------------------------------- limits

void SWnd::SetMinSize(int width, int height)
{
    // The window minimum and the client minimum replace each other, with -1 marking the one not in
    // use. Clearing m_systemMinWindow lets GetMinSize return the stored size instead of the
    // system's.
    m_minWindow = {width, height};
    m_systemMinWindow = 0;
    m_minClient = {-1, -1};
}

void SWnd::GetMinSize(SIZE* size) const
{
    if (m_systemMinWindow)
        *size = {GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    else
        *size = m_minWindow;
}

void SWnd::SetMaxSize(int width, int height)
{
    m_maxWindow = {width, height};
    m_maxClient = {-1, -1};
}

void SWnd::SetMinClientSize(int width, int height)
{
    m_minClient = {width, height};
    m_minWindow = {-1, -1};
    m_systemMinWindow = 0;
}

void SWnd::SetMaxClientSize(int width, int height)
{
    m_maxClient = {width, height};
    m_maxWindow = {-1, -1};
}

void SWnd::PreMinMaxInfo(MINMAXINFO* info)
{
    // Zeroed because GetFrameSizes may fail; the client limits then apply without a frame.
    int left = 0, top = 0, right = 0, bottom = 0;
    GetFrameSizes(&left, &top, &right, &bottom);
    SIZE minWindow;
    GetMinSize(&minWindow);
    // A negative limit leaves the value the system filled in. Width and height are tested apart,
    // so one can be limited without the other.
    if (minWindow.cx >= 0) info->ptMinTrackSize.x = minWindow.cx;
    if (minWindow.cy >= 0) info->ptMinTrackSize.y = minWindow.cy;
    // Tracking sizes are outer sizes, so the frame is added: a client minimum of 200 with 8 on
    // either side becomes 216.
    if (m_minClient.cx >= 0) info->ptMinTrackSize.x = m_minClient.cx + left + right;
    if (m_minClient.cy >= 0) info->ptMinTrackSize.y = m_minClient.cy + top + bottom;
    if (m_maxWindow.cx >= 0) info->ptMaxTrackSize.x = m_maxWindow.cx;
    if (m_maxWindow.cy >= 0) info->ptMaxTrackSize.y = m_maxWindow.cy;
    if (m_maxClient.cx >= 0) info->ptMaxTrackSize.x = m_maxClient.cx + left + right;
    if (m_maxClient.cy >= 0) info->ptMaxTrackSize.y = m_maxClient.cy + top + bottom;
}

// ---------------------------------------------------------------- anchors

void SWnd::SetAnchor(int flags)
{
    HWND parent = GetParent();
    // Zero flags remove the anchor, and a window without a parent has nothing to be anchored to.
    if (!flags || !parent) {
        m_anchorFlags = 0;
        return;
    }
    RECT client;
    ::GetClientRect(parent, &client);
    m_anchorFlags = flags;
    // The parent's client size and this window's rectangle in parent coordinates form the snapshot
    // ApplyAnchor starts from. Call SetAnchor again after placing the window by other means, or
    // the next ApplyAnchor puts it back relative to the old snapshot.
    m_anchorParentSize = {client.right, client.bottom};
    ::GetWindowRect(m_hwnd, &m_anchorRect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&m_anchorRect), 2);
}

void SWnd::ApplyAnchor()
{
    HWND parent = GetParent();
    if (!m_anchorFlags || !parent)
        return;
    RECT client;
    ::GetClientRect(parent, &client);
    // The change is measured against the snapshot, not the last call, so rounding errors do not
    // add up over many resizes.
    int dx = client.right - m_anchorParentSize.cx;
    int dy = client.bottom - m_anchorParentSize.cy;
    int x = m_anchorRect.left, y = m_anchorRect.top;
    int width = m_anchorRect.right - m_anchorRect.left;
    int height = m_anchorRect.bottom - m_anchorRect.top;
    int flags = m_anchorFlags;
    // 0x01 shifts by half the change, 0x02 shifts by all of it, 0x04 widens by all of it, and 0x08
    // halves each of these. If the parent grew by 100, 0x01 moves x by 50, 0x01 with 0x08 by 25,
    // and 0x04 with 0x08 adds 50 to the width.
    if (flags & 0x01) x += Truncated(dx, (flags & 0x08) ? 4 : 2);
    int ex = (flags & 0x08) ? Truncated(dx, 2) : dx;
    if (flags & 0x02) x += ex;
    if (flags & 0x04) width += ex;
    // The same scheme for the vertical direction, with each bit four places higher.
    if (flags & 0x10) y += Truncated(dy, (flags & 0x80) ? 4 : 2);
    int ey = (flags & 0x80) ? Truncated(dy, 2) : dy;
    if (flags & 0x20) y += ey;
    if (flags & 0x40) height += ey;
    ::SetWindowPos(m_hwnd, nullptr, x, y, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
    // Sent after the window has its new place, and also when the parent's size did not change.
    SendToParent(SWM_ANCHOR_MOVED, reinterpret_cast<WPARAM>(this), 0);
}

// ---------------------------------------------------------------- registry placement

bool SWnd::LoadPlacement(const char* company, const char* application, const char* valueName,
                         bool keepVisibility, bool keepMinimized, bool keepMaximized)
{
    if (!m_hwnd)
        return false;
    long values[7];
    // The values are left, top, right, bottom, visible, minimized and maximized, in the order
    // SavePlacement writes them.
    if (!ParsePlacement(ReadUserText(PlacementKey(company, application), valueName), values, 7))
        return false;
    RECT rect = {values[0], values[1], values[2], values[3]};
    // An inverted rectangle is collapsed to zero extent, since KeepInside expects the far edge not
    // to lie before the near one.
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    // The nearest monitor is taken because the one used at saving time may be gone; the rectangle
    // is then pulled into that monitor's work area.
    if (GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        KeepInside(&rect.left, &rect.right, work.left, work.right);
        KeepInside(&rect.top, &rect.bottom, work.top, work.bottom);
    }
    UINT show = SW_HIDE;
    if (!keepMinimized && values[5])
        show = SW_SHOWMINIMIZED;
    // Tested after the minimized state, so maximized wins if both are stored. A true keep argument
    // means the stored state is not applied.
    if (!keepMaximized && values[6])
        show = SW_SHOWMAXIMIZED;
    // Stored visibility has the last word: 0 hides even a maximized window, while 1 just replaces
    // SW_HIDE. With the three keep arguments false, a stored 1,0,1 ends as SW_SHOWMAXIMIZED.
    if (!keepVisibility) {
        if (!values[4])
            show = SW_HIDE;
        else if (show == SW_HIDE)
            show = SW_SHOW;
    }
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    // Reads the current placement first so that the minimized and maximized positions, which are
    // not stored, go back unchanged.
    GetWindowPlacement(m_hwnd, &placement);
    placement.flags = 0;
    placement.showCmd = show;
    placement.rcNormalPosition = rect;
    return SetWindowPlacement(m_hwnd, &placement) != 0;
}

bool SWnd::SavePlacement(const char* company, const char* application, const char* valueName)
{
    if (!m_hwnd)
        return false;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(m_hwnd, &placement))
        return false;
    // This is the restored rectangle, so a window saved while maximized or minimized keeps its
    // normal size.
    const RECT& r = placement.rcNormalPosition;
    // Ample room: four numbers of at most 11 characters, three digits, six commas and the "7:"
    // prefix make 55.
    char text[128];
    snprintf(text, sizeof(text), "7:%ld,%ld,%ld,%ld,%d,%d,%d", r.left, r.top, r.right, r.bottom,
             IsWindowVisible(m_hwnd) ? 1 : 0, IsIconic(m_hwnd) ? 1 : 0, IsZoomed(m_hwnd) ? 1 : 0);
    return WriteUserText(PlacementKey(company, application), valueName, text);
}

bool SWnd::ClearPlacement(const char* company, const char* application, const char* valueName)
{
    // Overwrites the value through the same path as SavePlacement; the key and the value's name
    // stay in the registry, and are created if absent.
    return m_hwnd && WriteUserText(PlacementKey(company, application), valueName, "");
}

bool SWnd::SetMenu(HMENU menu, bool keepClientHeight)
{
    if (!m_hwnd)
        return false;
    // Read before the change, because a menu bar takes its height from the client area.
    // SetClientHeight then computes the frame with the new menu already in place.
    int height = GetClientHeight();
    if (!::SetMenu(m_hwnd, menu))
        return false;
    return !keepClientHeight || SetClientHeight(height);
}

// ---------------------------------------------------------------- scroll bars

void SWnd::SetScrollSteps(int line, int page, int unit, bool vertical)
{
    (vertical ? m_vLine : m_hLine) = line;
    (vertical ? m_vPage : m_hPage) = page;
    (vertical ? m_vUnit : m_hUnit) = unit > 0 ? unit : 1;
}

bool SWnd::SetScrollRange(int page, bool vertical, int minimum, int maximum, bool redraw)
{
    if (!m_hwnd)
        return false;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    // A negative page leaves the bar's present page size as it is.
    info.fMask = SIF_RANGE | (page >= 0 ? SIF_PAGE : 0);
    info.nMin = minimum;
    info.nMax = maximum;
    info.nPage = page >= 0 ? page : 0;
    SetScrollInfo(m_hwnd, vertical ? SB_VERT : SB_HORZ, &info, redraw);
    return true;
}

int SWnd::SetScrollPos(int position, bool vertical, bool redraw)
{
    if (!m_hwnd)
        return 0;
    int unit = vertical ? m_vUnit : m_hUnit;
    // Rounds towards zero to a multiple of the unit: 37 with a unit of 10 becomes 30.
    // SetScrollSteps stores at least 1, which keeps the remainder from dividing by zero.
    position -= position % unit;
    return ::SetScrollPos(m_hwnd, vertical ? SB_VERT : SB_HORZ, position, redraw);
}

int SWnd::GetHScrollPos() const
{
    return m_hwnd ? ::GetScrollPos(m_hwnd, SB_HORZ) : 0;
}

int SWnd::GetVScrollPos() const
{
    return m_hwnd ? ::GetScrollPos(m_hwnd, SB_VERT) : 0;
}

bool SWnd::ScrollTarget(WORD code, WORD thumb, int position, int minimum, int maximum, bool vertical,
                        int* newPosition) const
{
    // Just computes the target and moves nothing. Codes that ask for no movement return false and
    // leave *newPosition unset.
    int line = vertical ? m_vLine : m_hLine;
    int page = vertical ? m_vPage : m_hPage;
    int unit = vertical ? m_vUnit : m_hUnit;
    switch (code) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_TOP: position = minimum; break;
    case SB_BOTTOM: position = maximum; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumb; break;
    default: return false;
    }
    // Rounding comes before the limits, so it cannot push the result out of range. From 30, a line
    // of 16 with a unit of 10 goes to 46 and then 40; with a minimum of 5, a target of 5 rounds to
    // 0 and is raised to 5 again.
    position -= position % unit;
    if (position < minimum) position = minimum;
    if (position > maximum) position = maximum;
    *newPosition = position;
    return true;
}

LRESULT SWnd::DefaultScroll(UINT msg, WPARAM wParam, LPARAM lParam)
{
    WORD code = LOWORD(wParam);
    bool vertical = msg == WM_VSCROLL;
    HWND sender = reinterpret_cast<HWND>(lParam);
    SWnd* control = FromHandle(sender);
    // A slider reports every move, its end of tracking too.
    if (control && control->m_controlType == SCT_SLIDER) {
        SendMessage(SCM_SLIDER + 1, reinterpret_cast<WPARAM>(control), 0);
        return CallDefault(msg, wParam, lParam);
    }
    // Stands after the slider branch on purpose, since sliders also report the end of tracking.
    // For other bars that code carries no movement.
    if (code >= SB_ENDSCROLL)
        return 0;
    if (control && control->m_controlType == SCT_SCROLL) {
        int minimum = 0, maximum = 0, position = ::GetScrollPos(sender, SB_CTL);
        GetScrollRange(sender, SB_CTL, &minimum, &maximum);
        int moved;
        // The parent hears about real changes only; a click at the end of the range sends nothing.
        if (ScrollTarget(code, HIWORD(wParam), position, minimum, maximum, vertical, &moved) && moved != position) {
            ::SetScrollPos(sender, SB_CTL, moved, TRUE);
            // Both positions travel as 16-bit halves, as for the window's own bars.
            SendMessage(SCM_SCROLL + 1, reinterpret_cast<WPARAM>(control), MAKELPARAM(position, moved));
        }
        return 0;
    }
    // Bars of other kinds, and windows that have an earlier window procedure in m_oldProc, keep
    // their default handling. What remains is the window's own bar, for which lParam is null.
    if (sender || m_oldProc)
        return CallDefault(msg, wParam, lParam);
    int bar = vertical ? SB_VERT : SB_HORZ;
    int minimum = 0, maximum = 0, position = ::GetScrollPos(m_hwnd, bar);
    GetScrollRange(m_hwnd, bar, &minimum, &maximum);
    int moved;
    // The bar is moved before the message goes out, so a handler that asks for the position gets
    // the new one. The old position travels in the low half and the new one in the high half.
    if (ScrollTarget(code, HIWORD(wParam), position, minimum, maximum, vertical, &moved) && moved != position) {
        ::SetScrollPos(m_hwnd, bar, moved, TRUE);
        SendMessage(vertical ? SWM_VSCROLLED : SWM_HSCROLLED, MAKEWPARAM(position, moved), 0);
    }
    return 0;
}

// ---------------------------------------------------------------- caret

void SWnd::PlaceCaret()
{
    if (!::CreateCaret(m_hwnd, nullptr, m_caretWidth, m_caretHeight)) {
        // Withdrawing the wish is how CreateCaret learns of the failure and returns false.
        m_caretWanted = 0;
        return;
    }
    m_caretCreated = 1;
    if (m_caretPositionSet)
        SetCaretPos(m_caretX, m_caretY);
    else
        SetCaretPos(-182, -182);
    // A newly created caret is hidden until it is shown.
    ShowCaret(m_hwnd);
}

bool SWnd::CreateCaret(int height)
{
    if (!m_hwnd)
        return false;
    if (m_caretCreated)
        ::DestroyCaret();
    m_caretCreated = 0;
    m_caretWanted = 1;
    m_caretWidth = 1;
    m_caretHeight = height;
    m_caretX = m_caretY = 0;
    m_caretPositionSet = 1;
    // The caret is shared by the windows of a thread and belongs to the one with the focus.
    // Without the focus just the wish and the measurements are recorded, and the call still
    // succeeds.
    if (HasFocus())
        PlaceCaret();
    return m_caretWanted != 0;
}

bool SWnd::DestroyCaret()
{
    if (!m_caretWanted)
        return false;
    if (m_caretCreated)
        ::DestroyCaret();
    m_caretWanted = m_caretCreated = 0;
    return true;
}

// ---------------------------------------------------------------- cursor

void SWnd::NudgeMouseCursor()
{
    // Setting the pointer to where it already is makes the system ask for the cursor shape again
    // without visible movement.
    POINT at;
    if (::GetCursorPos(&at))
        SetCursorPos(at.x, at.y);
}

bool SWnd::PreSetCursor(LRESULT* result)
{
    // True leaves *result alone, for a visible cursor with no shape set here. False means the
    // cursor was set or hidden by this method and *result is filled.
    if (m_cursorVisible && !m_cursor)
        return true;
    ::SetCursor(m_cursorVisible ? m_cursor : nullptr);
    *result = m_cursorVisible ? 1 : 0;
    return false;
}

void SWnd::ShowCursor(bool visible)
{
    if ((m_cursorVisible != 0) == visible)
        return;
    // Must be stored before the nudge, because the cursor request it causes reads this flag in
    // PreSetCursor.
    m_cursorVisible = visible;
    NudgeMouseCursor();
}

void SWnd::SetCursor(HCURSOR cursor)
{
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    if (!cursor) {
        NudgeMouseCursor();
        return;
    }
    POINT at;
    // Changes the shape at once only if the pointer is over this very window; elsewhere the cursor
    // belongs to another window.
    if (m_hwnd && ::GetCursorPos(&at) && WindowFromPoint(at) == m_hwnd)
        ::SetCursor(cursor);
}

bool SWnd::GetCursorPos(POINT* point) const
{
    return m_hwnd && ::GetCursorPos(point) && ::ScreenToClient(m_hwnd, point);
}

// ---------------------------------------------------------------- hot areas and dragging

int SWnd::HitTestArea(int x, int y) const
{
    POINT at = {x, y};
    // The first match wins where areas overlap. PtInRect leaves out the right and bottom edges, so
    // adjoining areas do not share a pixel.
    for (int i = 0; i < m_hotAreas.GetCount(); i++)
        if (PtInRect(m_hotAreas.ElementAt(i), at))
            return i;
    return -1;
}

void SWnd::PreHotAreas(UINT msg, LPARAM lParam)
{
    RECT window;
    ::GetWindowRect(m_hwnd, &window);
    // The remembered index may be -1, -2 or past the end if the list has shrunk, and each of these
    // yields null.
    auto areaAt = [this](int index) -> const RECT* {
        return index >= 0 && index < m_hotAreas.GetCount() ? m_hotAreas.ElementAt(index) : nullptr;
    };
    if (msg == WM_NCMOUSELEAVE) {
        // The leave message carries no position, so the pointer is asked for directly.
        POINT at;
        ::GetCursorPos(&at);
        OnHotAreaLeave(areaAt(m_currentHotArea), at.x - window.left, at.y - window.top,
                       areaAt(m_currentHotArea) ? m_currentHotArea : -1);
        // -2 means the pointer is outside, -1 that it is inside but over no area, and 0 or more is
        // the index of an area.
        m_currentHotArea = -2;
        return;
    }
    if (msg != WM_NCMOUSEMOVE)
        return;
    // Non-client mouse messages carry screen coordinates, while the areas are relative to the
    // window's outer corner.
    int x = PointX(lParam) - window.left;
    int y = PointY(lParam) - window.top;
    int hit = HitTestArea(x, y);
    if (m_currentHotArea == -2) {
        OnHotAreaEnter(areaAt(hit), x, y, hit);
        m_currentHotArea = hit;
    } else if (hit == m_currentHotArea) {
        OnHotAreaMove(areaAt(hit), x, y, hit);
    } else {
        const RECT* old = areaAt(m_currentHotArea);
        // Moving from area 1 to bare frame gives a leave for 1, then an enter with a null
        // rectangle and -1. The index is updated after both calls, so handlers still find the old
        // one in m_currentHotArea.
        OnHotAreaLeave(old, x, y, old ? m_currentHotArea : -1);
        OnHotAreaEnter(areaAt(hit), x, y, hit);
        m_currentHotArea = hit;
    }
    // A tracking request ends once its leave message is delivered, so it is renewed with each
    // move.
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE | TME_NONCLIENT, m_hwnd, 0};
    TrackMouseEvent(&track);
}

void SWnd::PreDrag(UINT msg, LPARAM lParam)
{
    if (msg == WM_LBUTTONDOWN && m_moveWithMouse && !m_dragging && !IsZoomed(m_hwnd)) {
        // A nonzero answer to SWM_DRAG_START forbids the drag before any state has changed.
        if (SendMessage(SWM_DRAG_START, 0, lParam) != 0)
            return;
        int left = 0, top = 0, right = 0, bottom = 0;
        GetFrameSizes(&left, &top, &right, &bottom);
        m_dragging = 1;
        // The message gives client coordinates, but SetPosition places the outer corner, so the
        // frame is added: a click at 20,10 with a frame of 8 and 31 is held as 28,41.
        m_dragOffset = {PointX(lParam) + left, PointY(lParam) + top};
        // Capture keeps the moves and the button release coming while the pointer is outside the
        // window.
        SetCapture(m_hwnd);
    } else if (msg == WM_MOUSEMOVE && m_dragging) {
        POINT at;
        ::GetCursorPos(&at);
        // As in Center, a child needs the point in its parent's client coordinates, a popup on the
        // screen.
        HWND parent = GetParent();
        if (!IsPopup() && parent)
            ::ScreenToClient(parent, &at);
        SetPosition(at.x - m_dragOffset.x, at.y - m_dragOffset.y);
    } else if (msg == WM_LBUTTONUP && m_dragging) {
        ReleaseCapture();
        // Cleared before SWM_DRAG_END is sent, so its handler finds the drag finished.
        m_dragging = 0;
        SendMessage(SWM_DRAG_END);
    }
}
