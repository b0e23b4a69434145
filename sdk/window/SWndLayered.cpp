// Layered windows (per-pixel alpha through UpdateLayeredWindow) and shaped
// windows (a window region cut along the key colour of the background
// picture).
#include "SWnd.h"

#include "SImage.h"

using namespace Gdiplus;

namespace {

// The same blend serves for laying children onto the layer and for handing the layer to the
// screen. The constant alpha of 255 leaves the alpha of each pixel as it is.
BLENDFUNCTION SourceOverBlend()
{
    BLENDFUNCTION blend = {};
    blend.BlendOp = AC_SRC_OVER;
    blend.SourceConstantAlpha = 255;
    // AC_SRC_ALPHA expects premultiplied colours: pure red at alpha 128 is stored as red 128, and
    // the blend adds 127/255 of what lies beneath.
    blend.AlphaFormat = AC_SRC_ALPHA;
    return blend;
}

// A top-down 32-bit DIB with premultiplied alpha, selected into a memory DC.
struct LayerBitmap {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
};

// Either handle may be null, so this also clears up a layer that CreateLayer made only in part.
// The struct is reset, and freeing it again does nothing.
void FreeLayer(LayerBitmap* layer)
{
    // The bitmap can be deleted once the DC that holds it is gone.
    if (layer->dc)
        DeleteDC(layer->dc);
    if (layer->bitmap)
        DeleteObject(layer->bitmap);
    *layer = LayerBitmap();
}

bool CreateLayer(int width, int height, LayerBitmap* layer)
{
    if (width <= 0 || height <= 0)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // The negative height puts the top row first in memory, which is the row order the GDI+ bitmap
    // laid over these bits reads with its positive stride.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    layer->dc = CreateCompatibleDC(screen);
    layer->bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &layer->bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!layer->dc || !layer->bitmap || !layer->bits) {
        FreeLayer(layer);
        return false;
    }
    SelectObject(layer->dc, layer->bitmap);
    return true;
}

// Draws a window's background picture, and with content its own drawing,
// straight into the layer's pixels: GDI+ keeps the alpha there, which GDI
// drawing would lose.
void DrawWindowIntoLayer(SWnd* wnd, const LayerBitmap& layer, int width, int height, bool content)
{
    // The GDI+ bitmap borrows the layer's memory instead of copying it, so the layer must outlive
    // it. A row takes four bytes a pixel: a width of 100 gives a stride of 400.
    Bitmap canvas(width, height, width * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(layer.bits));
    Graphics graphics(&canvas);
    wnd->DrawBackgroundImage(&graphics, width, height);
    if (content)
        wnd->OnDrawLayered(&graphics);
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

// Builds the picture in two steps: the window's own background first, then its visible media
// children blended over it in list order. The caller receives the DC with the bitmap still
// selected and must pass it to UpdateLayered, which frees both.
HDC SWnd::RenderLayered()
{
    if (!m_hwnd)
        return nullptr;
    int width = GetWidth();
    int height = GetHeight();
    LayerBitmap layer;
    if (!CreateLayer(width, height, &layer))
        return nullptr;
    DrawWindowIntoLayer(this, layer, width, height, false);

    RECT own;
    ::GetWindowRect(m_hwnd, &own);
    SArray<HWND> children;
    GetChildHandles(m_hwnd, &children, nullptr, false);
    for (int i = 0; i < children.GetCount(); i++) {
        SWnd* child = FromHandle(children.Get(i));
        if (!child || child->m_controlType != SCT_MEDIA || !(child->GetStyle() & WS_VISIBLE))
            continue;
        RECT rect;
        ::GetWindowRect(child->m_hwnd, &rect);
        int childWidth = rect.right - rect.left, childHeight = rect.bottom - rect.top;
        LayerBitmap piece;
        // A child with an empty rectangle gets no layer and is left out; the rest are still drawn.
        if (!CreateLayer(childWidth, childHeight, &piece))
            continue;
        DrawWindowIntoLayer(child, piece, childWidth, childHeight, true);
        // The layer covers the whole window, frame included, so offsets count from the window's
        // corner and not from the client area. A child at screen (130, 90) in a window at (100,
        // 50) lands at (30, 40).
        AlphaBlend(layer.dc, rect.left - own.left, rect.top - own.top, childWidth, childHeight, piece.dc, 0, 0,
                   childWidth, childHeight, SourceOverBlend());
        FreeLayer(&piece);
    }
    return layer.dc;
}

// Takes over the memory DC whatever the outcome: even when the window is gone or the update fails,
// the DC and its bitmap are freed, and the caller must not use them again.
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
    LayerBitmap layer;
    layer.dc = memoryDc;
    // RenderLayered returns only the DC, so the bitmap to delete is found as the one still
    // selected in it.
    layer.bitmap = static_cast<HBITMAP>(GetCurrentObject(memoryDc, OBJ_BITMAP));
    FreeLayer(&layer);
    return done;
}

bool SWnd::RefreshLayered()
{
    HDC memory = RenderLayered();
    return memory && UpdateLayered(memory);
}

// The whole window, less the client pixels where the background picture
// leaves the key colour showing.
HRGN SWnd::CreateShapeRegion()
{
    HRGN shape = CreateRectRgn(0, 0, GetWidth(), GetHeight());
    int width = GetClientWidth(), height = GetClientHeight();
    SImage canvas;
    if (width <= 0 || height <= 0 || !canvas.Create(width, height, PixelFormat32bppARGB))
        return shape;
    Color key(255, GetRValue(m_keyColor), GetGValue(m_keyColor), GetBValue(m_keyColor));
    canvas.Erase(key.GetValue());
    {
        Graphics graphics(canvas.GetBitmap());
        DrawBackgroundImage(&graphics, width, height);
    }
    // The canvas began filled with the key colour, so pixels the picture left untouched still
    // match it, as do pixels it painted in exactly that colour.
    HRGN drawn = canvas.GetRegion(key);
    if (!drawn)
        return shape;
    int left = 0, top = 0, right = 0, bottom = 0;
    GetFrameSizes(&left, &top, &right, &bottom);
    HRGN keyed = CreateRectRgn(0, 0, width, height);
    CombineRgn(keyed, keyed, drawn, RGN_DIFF);
    // The key pixels were found in client coordinates, but a window region counts from the
    // window's corner. With a left frame of 4 and a top frame of 23, client pixel (0, 0) becomes
    // (4, 23).
    OffsetRgn(keyed, left, top);
    CombineRgn(shape, shape, keyed, RGN_DIFF);
    DeleteObject(keyed);
    DeleteObject(drawn);
    return shape;
}

bool SWnd::UpdateShape()
{
    if (!m_hwnd)
        return false;
    // A null region is passed on purpose when there is no picture or no key colour: it removes an
    // earlier shape and makes the window rectangular again.
    HRGN region = nullptr;
    if (m_backImage->HasImage() && m_keyColor != SDK_COLOR_NONE)
        region = CreateShapeRegion();
    // The system owns a region it accepted.
    if (SetWindowRgn(m_hwnd, region, TRUE))
        return true;
    if (region)
        DeleteObject(region);
    return false;
}
