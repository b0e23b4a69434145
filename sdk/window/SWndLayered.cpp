// Layered windows (per-pixel alpha through UpdateLayeredWindow) and shaped
// windows (a window region).
#include "SWnd.h"

namespace {

BLENDFUNCTION SourceOverBlend()
{
    BLENDFUNCTION blend = {};
    blend.BlendOp = AC_SRC_OVER;
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = AC_SRC_ALPHA;
    return blend;
}

}  // namespace

bool SWnd::MakeLayered()
{
    if (!m_hwnd)
        return false;
    DWORD exStyle = GetExStyle();
    if (!(exStyle & WS_EX_LAYERED))
        SetExStyle(exStyle | WS_EX_LAYERED);
    return true;
}

HDC SWnd::RenderLayered()
{
    if (!m_hwnd)
        return nullptr;
    int width = GetWidth();
    int height = GetHeight();
    if (width <= 0 || height <= 0)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!memory || !bitmap) {
        if (memory) DeleteDC(memory);
        if (bitmap) DeleteObject(bitmap);
        return nullptr;
    }
    SelectObject(memory, bitmap);
    return memory;
}

bool SWnd::UpdateLayered(HDC memoryDc)
{
    if (!memoryDc)
        return false;
    bool done = false;
    if (m_hwnd) {
        RECT rect;
        ::GetWindowRect(m_hwnd, &rect);
        POINT position = {rect.left, rect.top};
        SIZE size = {rect.right - rect.left, rect.bottom - rect.top};
        POINT origin = {0, 0};
        BLENDFUNCTION blend = SourceOverBlend();
        done = UpdateLayeredWindow(m_hwnd, nullptr, &position, &size, memoryDc, &origin, 0, &blend, ULW_ALPHA) != 0;
    }
    // The bitmap is freed once the DC that holds it is gone.
    HGDIOBJ bitmap = GetCurrentObject(memoryDc, OBJ_BITMAP);
    DeleteDC(memoryDc);
    DeleteObject(bitmap);
    return done;
}

bool SWnd::RefreshLayered()
{
    HDC memory = RenderLayered();
    return memory && UpdateLayered(memory);
}

bool SWnd::UpdateShape()
{
    if (!m_hwnd)
        return false;
    // Only a background picture with a key colour cuts a shape; without one
    // the window has no region.
    return SetWindowRgn(m_hwnd, nullptr, TRUE) != 0;
}
