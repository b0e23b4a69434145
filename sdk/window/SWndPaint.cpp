// SWnd command keys, tab groups, background colours and the double-buffered
// background painting.
#include "SWnd.h"

#include "SImage.h"
#include "SSpinLock.h"

namespace {

struct CommandKey {
    WPARAM key;
    bool ctrl;
    bool shift;
    DWORD bit;
    void (SWnd::*operation)();
};

const CommandKey kCommandKeys[] = {
    {'Z', true, false, 0x1, &SWnd::OnUndo},
    {'X', true, false, 0x2, &SWnd::OnCut},
    {'C', true, false, 0x4, &SWnd::OnCopy},
    {'V', true, false, 0x8, &SWnd::OnPaste},
    {VK_DELETE, false, false, 0x10, &SWnd::OnDelete},
    {'A', true, false, 0x20, &SWnd::OnSelectAll},
    {'F', true, false, 0x40, &SWnd::OnFind},
    {'H', true, false, 0x80, &SWnd::OnReplace},
    {'G', true, false, 0x100, &SWnd::OnGoTo},
    {'P', true, false, 0x200, &SWnd::OnPrintKey},
    {VK_ESCAPE, false, false, 0x400, &SWnd::OnEscape},
    {'N', true, false, 0x800, &SWnd::OnNew},
    {'O', true, false, 0x1000, &SWnd::OnOpen},
    {'S', true, false, 0x2000, &SWnd::OnSave},
    {'S', true, true, 0x4000, &SWnd::OnSaveAs},
};

bool KeyIsDown(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

bool IsRealColor(COLORREF color)
{
    return color < SDK_COLOR_NONE;
}

// Native controls that Windows repaints anyway: clipping them out of the
// background is only worth it while sizing, where it stops the flicker.
bool ClippedOnlyWhileSizing(int type)
{
    return type == SCT_BUTTON || type == SCT_COMBO || type == SCT_EDIT || type == SCT_GROUP ||
           type == SCT_PROGRESS;
}

bool ClippedFromDrawingDc(const SWnd* child)
{
    int type = child->GetControlType();
    if (type == SCT_RADIO || type == SCT_STATIC || type == SCT_TAB)
        return true;
    return type == SCT_TOOLBAR && (child->GetStyle() & 0x8000);
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Removes a child's area from a DC's clipping: its window region when it has
// one, else its rectangle.
void ExcludeChild(HDC dc, HWND child, const RECT& rect)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(child, region) == ERROR) {
        ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
        DeleteObject(region);
        return;
    }
    OffsetRgn(region, rect.left, rect.top);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(dc, clip) != 1) {
        RECT box;
        GetClipBox(dc, &box);
        SetRectRgn(clip, box.left, box.top, box.right, box.bottom);
    }
    CombineRgn(clip, clip, region, RGN_XOR);
    SelectClipRgn(dc, clip);
    DeleteObject(clip);
    DeleteObject(region);
}

// The off-screen buffer of outermost erases, kept from one paint to the next
// of any window: making a window-sized bitmap for each paint costs Wine more
// than painting a row of text into it (the display settings are read back as
// it is made and again as it is selected, and its pages are new each time).
// An erase that finds it in use (a paint on another thread, or one started
// from inside a paint) makes a bitmap of its own.
struct SharedEraseBuffer {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ oldBitmap;
    int width, height, bits;
    DWORD bitsReadAt;
    int savedState;
    bool busy;
};
SharedEraseBuffer g_eraseBuffer;
const long long kSharedErasePixels = 3840LL * 2160;
SSpinLock g_eraseLock;

void FreeSharedEraseBuffer()
{
    SharedEraseBuffer& buffer = g_eraseBuffer;
    if (buffer.dc) {
        SelectObject(buffer.dc, buffer.oldBitmap);
        DeleteDC(buffer.dc);
    }
    if (buffer.bitmap)
        DeleteObject(buffer.bitmap);
    buffer.dc = nullptr;
    buffer.bitmap = nullptr;
    buffer.oldBitmap = nullptr;
    buffer.width = buffer.height = buffer.bits = 0;
}

// Grows the buffer to at least width x height of the window DC's depth
// (never shrinking, so that windows of different sizes share it). Reading
// the depth costs Wine three round trips to its server, more than the rest
// of a small paint: it is read again after a second, so that a change of
// the display's depth reaches the buffer then.
bool FitSharedEraseBuffer(HDC windowDc, int width, int height)
{
    SharedEraseBuffer& buffer = g_eraseBuffer;
    bool fits = buffer.dc && buffer.width >= width && buffer.height >= height;
    DWORD now = GetTickCount();
    if (fits && now - buffer.bitsReadAt < 1000)
        return true;
    int bits = GetDeviceCaps(windowDc, BITSPIXEL) * GetDeviceCaps(windowDc, PLANES);
    buffer.bitsReadAt = now;
    if (fits && buffer.bits == bits)
        return true;
    if (buffer.bits == bits) {
        width = buffer.width > width ? buffer.width : width;
        height = buffer.height > height ? buffer.height : height;
    }
    FreeSharedEraseBuffer();
    buffer.dc = CreateCompatibleDC(windowDc);
    buffer.bitmap = CreateCompatibleBitmap(windowDc, width, height);
    if (!buffer.dc || !buffer.bitmap) {
        FreeSharedEraseBuffer();
        return false;
    }
    buffer.oldBitmap = SelectObject(buffer.dc, buffer.bitmap);
    buffer.width = width;
    buffer.height = height;
    buffer.bits = bits;
    buffer.bitsReadAt = now;
    return true;
}

// The shared buffer's DC with its drawing state saved, clipped to what the
// window DC may paint, since outside that it holds an earlier paint; null
// when another erase holds it or it cannot be made.
HDC TakeSharedEraseDc(HWND window, HDC windowDc, int width, int height)
{
    // Only a DC of the window itself tells what it may paint; a printing
    // or memory DC gets a fresh buffer, and so does a window larger than a
    // big screen, whose bitmap is not worth keeping.
    if (WindowFromDC(windowDc) != window || (long long)width * height > kSharedErasePixels)
        return nullptr;
    g_eraseLock.Lock();
    bool busy = g_eraseBuffer.busy;
    g_eraseBuffer.busy = true;
    g_eraseLock.Unlock();
    if (busy)
        return nullptr;
    SharedEraseBuffer& buffer = g_eraseBuffer;
    if (!FitSharedEraseBuffer(windowDc, width, height)) {
        buffer.busy = false;
        return nullptr;
    }
    buffer.savedState = SaveDC(buffer.dc);
    HRGN paintable = CreateRectRgn(0, 0, 0, 0);
    if (GetRandomRgn(windowDc, paintable, SYSRGN) == 1) {
        POINT origin = {0, 0};
        ::ClientToScreen(window, &origin);
        OffsetRgn(paintable, -origin.x, -origin.y);
        SelectClipRgn(buffer.dc, paintable);
    }
    DeleteObject(paintable);
    return buffer.dc;
}

// Only its holder asks, so the answer cannot change under it.
bool IsSharedEraseDc(HDC dc)
{
    return dc && dc == g_eraseBuffer.dc;
}

// Back to the buffer: its DC's state as it was before the erase. A painter
// that popped more states than it pushed leaves it unknown; the buffer is
// then made anew.
void GiveSharedEraseDc()
{
    SharedEraseBuffer& buffer = g_eraseBuffer;
    if (buffer.savedState <= 0 || !RestoreDC(buffer.dc, buffer.savedState))
        FreeSharedEraseBuffer();
    buffer.savedState = 0;
    g_eraseLock.Lock();
    buffer.busy = false;
    g_eraseLock.Unlock();
}

}  // namespace

// ---------------------------------------------------------------- keys

void SWnd::CallCommandKey(WPARAM key)
{
    bool ctrl = KeyIsDown(VK_CONTROL);
    bool shift = KeyIsDown(VK_SHIFT);
    for (const CommandKey& entry : kCommandKeys) {
        if (entry.key != key || entry.ctrl != ctrl || entry.shift != shift)
            continue;
        if (m_commandMask & entry.bit)
            (this->*entry.operation)();
        return;
    }
}

bool SWnd::PreKeyDown(WPARAM key)
{
    if (!IsPopup()) {
        HWND popup = GetPopupParent();
        if (popup && popup != m_hwnd)
            SdkWindowProc(popup, SWM_KEY_DOWN, key, reinterpret_cast<LPARAM>(this));
    }
    if (key == VK_TAB && m_tabGroup >= 0) {
        SWnd* next = GetNextInTabGroup();
        if (next != this) {
            next->SetFocus();
            return false;
        }
    }
    if (m_commandMask)
        CallCommandKey(key);
    return true;
}

SWnd* SWnd::GetNextInTabGroup()
{
    if (m_tabGroup < 0)
        return this;
    SArray<SWnd*> siblings;
    GetSiblings(&siblings);
    SWnd* after = nullptr;
    SWnd* before = nullptr;
    for (int i = 0; i < siblings.GetCount(); i++) {
        SWnd* wnd = siblings.Get(i);
        if (wnd->m_tabGroup != m_tabGroup || !wnd->IsVisible() || !wnd->IsEnabled())
            continue;
        int index = wnd->m_creationIndex;
        if (index == m_creationIndex)
            return wnd;
        if (index > m_creationIndex && (!after || index < after->m_creationIndex))
            after = wnd;
        if (index < m_creationIndex && (!before || index < before->m_creationIndex))
            before = wnd;
    }
    if (after)
        return after;
    return before ? before : this;
}

// ---------------------------------------------------------------- colours and painting

void SWnd::SetBackColor(COLORREF color)
{
    m_backColor = color;
    m_backImage->SetBackColor(color);
}

void SWnd::PaintBackground(HDC windowDc, HDC drawDc)
{
    SArray<HWND> children;
    // A transparent child (a tool bar) forwards its own erase here with its
    // own DC, which the system clips to that child: what lies under it is
    // exactly what is asked for, whichever siblings overlap it.
    HWND asking = WindowFromDC(windowDc);
    if (!asking || asking == m_hwnd)
        GetChildHandles(m_hwnd, &children, nullptr, false);
    for (int i = 0; i < children.GetCount(); i++) {
        HWND handle = children.Get(i);
        SWnd* child = FromHandle(handle);
        if (!child || !IsWindowVisible(handle) || child->GetBackColor() == SDK_COLOR_TRANSPARENT)
            continue;
        if (ClippedOnlyWhileSizing(child->m_controlType) && !m_inSizeMove)
            continue;
        RECT rect;
        ::GetWindowRect(handle, &rect);
        ScreenToClientRect(&rect);
        ExcludeChild(ClippedFromDrawingDc(child) ? drawDc : windowDc, handle, rect);
    }
    RECT client;
    ::GetClientRect(m_hwnd, &client);
    if (m_backImage->HasImage()) {
        if (IsRealColor(m_backColor))
            FillSolid(drawDc, client, m_backColor);
        DrawBackgroundImage(drawDc, client.right, client.bottom);
        return;
    }
    if (m_backColor == SDK_COLOR_TRANSPARENT) {
        SWnd* parent = FromHandle(GetParent());
        if (!parent || !m_paintingTransparent)
            return;
        RECT under = client;
        ::MapWindowPoints(m_hwnd, parent->m_hwnd, reinterpret_cast<POINT*>(&under), 2);
        RedrawWindow(parent->m_hwnd, &under, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_NOCHILDREN);
        return;
    }
    if (IsRealColor(m_backColor))
        FillSolid(drawDc, client, m_backColor);
}

bool SWnd::PreEraseBackground(WPARAM wParam, LPARAM* lParam)
{
    if (m_oldProc && !m_paintWhenSubclassed)
        return true;
    HDC windowDc = reinterpret_cast<HDC>(wParam);
    if (m_backColor == SDK_COLOR_TRANSPARENT) {
        m_eraseSavedState = SaveDC(windowDc);
        PaintBackground(windowDc, windowDc);
        *lParam = reinterpret_cast<LPARAM>(windowDc);
        return true;
    }
    if (m_eraseDepth++ > 0) {
        *lParam = 0;
        return true;
    }
    RECT client;
    ::GetClientRect(m_hwnd, &client);
    int width = client.right > 0 ? client.right : 1, height = client.bottom > 0 ? client.bottom : 1;
    // The shared buffer holds an earlier paint where a fresh bitmap is
    // black: a background that paints no colour of its own shows that black
    // as before.
    m_eraseDc = TakeSharedEraseDc(m_hwnd, windowDc, width, height);
    if (m_eraseDc && !IsRealColor(m_backColor))
        PatBlt(m_eraseDc, 0, 0, width, height, BLACKNESS);
    if (!m_eraseDc) {
        m_eraseDc = CreateCompatibleDC(windowDc);
        m_eraseBitmap = CreateCompatibleBitmap(windowDc, width, height);
        m_eraseOldBitmap = SelectObject(m_eraseDc, m_eraseBitmap);
    }
    m_eraseSavedState = SaveDC(windowDc);
    PaintBackground(windowDc, m_eraseDc);
    *lParam = reinterpret_cast<LPARAM>(m_eraseDc);
    return true;
}

// The children were clipped out of the window DC only for the erase: the
// clipping must not outlive it, as the DC goes back to the system's cache
// and a child painting next can be handed it with its own area cut out.
void SWnd::RestoreEraseDc(HDC windowDc)
{
    if (m_eraseSavedState <= 0)
        return;
    RestoreDC(windowDc, m_eraseSavedState);
    m_eraseSavedState = 0;
}

LRESULT SWnd::DefaultEraseBackground(WPARAM wParam, LPARAM lParam)
{
    HDC windowDc = reinterpret_cast<HDC>(wParam);
    if (m_backColor == SDK_COLOR_TRANSPARENT) {
        RestoreEraseDc(windowDc);
        return 1;
    }
    if (m_eraseDepth <= 0)
        return 1;
    if (--m_eraseDepth > 0)
        return 1;
    RECT client;
    ::GetClientRect(m_hwnd, &client);
    int saved = SaveDC(windowDc);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(m_eraseDc, clip) == 1)
        ExtSelectClipRgn(windowDc, clip, RGN_AND);
    DeleteObject(clip);
    BitBlt(windowDc, 0, 0, client.right, client.bottom, m_eraseDc, 0, 0, SRCCOPY);
    RestoreDC(windowDc, saved);
    RestoreEraseDc(windowDc);
    if (IsSharedEraseDc(m_eraseDc)) {
        GiveSharedEraseDc();
    } else {
        SelectObject(m_eraseDc, m_eraseOldBitmap);
        DeleteObject(m_eraseBitmap);
        DeleteDC(m_eraseDc);
    }
    m_eraseDc = nullptr;
    m_eraseBitmap = nullptr;
    m_eraseOldBitmap = nullptr;
    return 1;
}

bool SWnd::SetRedraw(bool on, bool redrawNow)
{
    bool previous = m_redrawEnabled != 0;
    if (!m_hwnd)
        return previous;
    m_redrawEnabled = on;
    ::SendMessageA(m_hwnd, WM_SETREDRAW, on, 0);
    if (on && redrawNow)
        Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return previous;
}

bool SWnd::Redraw(UINT flags, const RECT* rect, HRGN region)
{
    if (!m_hwnd)
        return false;
    SWnd* parent = FromHandle(GetParent());
    if (parent && (parent->GetExStyle() & WS_EX_LAYERED)) {
        parent->RefreshLayered();
        return true;
    }
    // A window off the screen (hidden, or a parent is) has nothing to
    // repaint and is painted whole once shown. Under Wine the call costs as
    // much all the same: a third of a millisecond for a control among
    // hundreds in a dialog being built.
    if (!IsWindowVisible(m_hwnd))
        return true;
    bool transparent = m_backColor == SDK_COLOR_TRANSPARENT;
    if (transparent)
        m_paintingTransparent = 1;
    bool done = RedrawWindow(m_hwnd, rect, region, flags) != 0;
    if (transparent)
        m_paintingTransparent = 0;
    return done;
}

// ---------------------------------------------------------------- hover

void SWnd::SetHoverTracking(bool on)
{
    m_hoverTracking = on;
    m_hovered = 0;
    m_pressed = 0;
}

void SWnd::PreHover(UINT msg, WPARAM wParam)
{
    if (!m_hoverTracking)
        return;
    if (msg == SWM_MOUSE_ENTER) {
        m_hovered = 1;
        if (!(wParam & MK_LBUTTON))
            m_pressed = 0;
    } else {
        m_hovered = 0;
    }
    Redraw();
}
