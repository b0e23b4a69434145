/*
 * Draws with GDI on a borrowed device context and keeps off-screen pictures whose pixels can be
 * read directly. A canvas saves the context's text background mode and first font and puts them
 * back in its destructor, so it must end before the context does. The bitmap class owns both a
 * context and a DIB section, and fills a new picture through a temporary canvas. Reading pixels
 * and saving a PNG go straight to the shared bits, after a flush of pending GDI drawing.
 */
#include "SCanvas.h"

#include <vector>

#include "FontFunctions.h"
#include "SFileSave.h"
#include "SImage.h"

// ---------------------------------------------------------------- font

SCanvasFont::SCanvasFont() : m_font(nullptr), m_cellWidth(0), m_lineHeight(0) {}

SCanvasFont::~SCanvasFont()
{
    if (m_font)
        DeleteObject(m_font);
}

// The old font is deleted even if the new one fails, so no canvas may still have it selected.
// After a failure the handle is null and both cell sizes are 0, and SetFont ignores such a font.
bool SCanvasFont::Create(const char* faceName, double points)
{
    if (m_font)
        DeleteObject(m_font);
    m_font = CreatePointFont(0, nullptr, nullptr, faceName, points);
    m_cellWidth = 0;
    m_lineHeight = 0;
    if (!m_font)
        return false;
    SIZE cell = GetFontCharSize(m_font);
    m_cellWidth = cell.cx;
    m_lineHeight = cell.cy;
    return true;
}

// ---------------------------------------------------------------- canvas

SCanvas::SCanvas(HDC dc) : m_dc(dc), m_oldFont(nullptr), m_oldMode(0)
{
    // SetBkMode returns 0 on failure, so 0 in m_oldMode also means there is nothing to restore.
    if (m_dc)
        m_oldMode = SetBkMode(m_dc, TRANSPARENT);
}

SCanvas::~SCanvas()
{
    if (!m_dc)
        return;
    if (m_oldFont)
        SelectObject(m_dc, m_oldFont);
    if (m_oldMode)
        SetBkMode(m_dc, m_oldMode);
}

void SCanvas::SetFont(const SCanvasFont* font)
{
    if (!m_dc || !font || !font->GetHandle())
        return;
    HGDIOBJ old = SelectObject(m_dc, font->GetHandle());
    // Only the first font replaced belongs to the caller. After SetFont(A) and SetFont(B), the
    // second call returns A, which is not kept, and the destructor selects the original.
    if (!m_oldFont)
        m_oldFont = old;
}

void SCanvas::Fill(const RECT& rect, COLORREF colour)
{
    if (!m_dc || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush)
        return;
    FillRect(m_dc, &rect, brush);
    DeleteObject(brush);
}

void SCanvas::FillHatch(const RECT& rect, COLORREF lines, COLORREF back)
{
    if (!m_dc || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, lines);
    if (!brush)
        return;
    const COLORREF oldBack = SetBkColor(m_dc, back);
    // The gaps of a hatch brush take the background colour only in OPAQUE mode, and the
    // constructor has set TRANSPARENT. The old mode must come back, or later text would get a
    // filled background.
    const int oldMode = SetBkMode(m_dc, OPAQUE);
    FillRect(m_dc, &rect, brush);
    SetBkMode(m_dc, oldMode);
    SetBkColor(m_dc, oldBack);
    DeleteObject(brush);
}

void SCanvas::Frame(const RECT& rect, COLORREF colour)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // Right and bottom are exclusive: {0, 0, 4, 3} paints rows 0 and 2 and columns 0 and 3.
    // Corners are painted twice in the same colour.
    Fill({rect.left, rect.top, rect.right, rect.top + 1}, colour);
    Fill({rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
    Fill({rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
    Fill({rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

void SCanvas::SetPixel(int x, int y, COLORREF colour)
{
    if (m_dc)
        ::SetPixel(m_dc, x, y, colour);
}

// A length of -1 for terminated text is not accepted and draws nothing. DT_NOCLIP lets long text
// run past rect, and any align other than 2 draws from the left.
void SCanvas::Text(const char* text, int length, const RECT& rect, COLORREF colour, int align)
{
    if (!m_dc || !text || length <= 0)
        return;
    const COLORREF old = SetTextColor(m_dc, colour);
    RECT box = rect;
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | (align == 2 ? DT_RIGHT : DT_LEFT);
    DrawTextA(m_dc, text, length, &box, format);
    SetTextColor(m_dc, old);
}

// ---------------------------------------------------------------- bitmap

SCanvasBitmap::SCanvasBitmap()
    : m_dc(nullptr), m_bitmap(nullptr), m_oldBitmap(nullptr), m_bits(nullptr), m_width(0),
      m_height(0)
{
}

SCanvasBitmap::~SCanvasBitmap()
{
    Free();
}

void SCanvasBitmap::Free()
{
    // A bitmap cannot be deleted properly while selected, so the context gets its first bitmap
    // back before anything is deleted.
    if (m_dc && m_oldBitmap)
        SelectObject(m_dc, m_oldBitmap);
    if (m_bitmap)
        DeleteObject(m_bitmap);
    if (m_dc)
        DeleteDC(m_dc);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_oldBitmap = nullptr;
    m_bits = nullptr;
    m_width = 0;
    m_height = 0;
}

// The previous picture is gone even when this fails, and a context from an earlier GetDC is no
// longer valid.
bool SCanvasBitmap::Create(int width, int height, COLORREF colour)
{
    Free();
    if (width <= 0 || height <= 0 || !IsSaneImageSize(width, height))
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height stores the top row first, so y counts down from the top in m_bits.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_dc = CreateCompatibleDC(nullptr);
    if (m_dc)
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_bitmap || !bits) {
        Free();
        return false;
    }
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    m_bits = static_cast<uint32_t*>(bits);
    m_width = width;
    m_height = height;
    SCanvas(m_dc).Fill({0, 0, width, height}, colour);
    return true;
}

COLORREF SCanvasBitmap::GetPixel(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    GdiFlush();
    // Rows of 32-bit pixels have no padding: at width 10, the pixel (3, 2) is entry 23. It holds
    // blue in the low byte, so 0x00FF8000 is returned as RGB(255, 128, 0).
    const uint32_t pixel = m_bits[size_t(y) * size_t(m_width) + size_t(x)];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool SCanvasBitmap::SavePng(const char* path) const
{
    if (!m_bits)
        return false;
    GdiFlush();
    std::vector<Gdiplus::ARGB> colours(size_t(m_width) * size_t(m_height));
    // GDI drawing does not maintain the top byte, so alpha is forced to 255 to make the PNG
    // opaque.
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = 0xFF000000u | (m_bits[i] & 0x00FFFFFFu);
    SImage image;
    if (!image.SetPixels(m_width, m_height, colours.data()))
        return false;
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    if (!image.Save(&out, IMAGE_PNG, 0))
        return false;
    // Commit is reached only after the whole image has been written.
    return out.Commit();
}

// A null or dead window leaves the old picture alone. Once Create has run it is replaced, and if
// PrintWindow then fails the new picture remains.
bool SCanvasBitmap::CaptureWindow(HWND window)
{
    RECT bounds;
    if (!window || !GetWindowRect(window, &bounds))
        return false;
    if (!Create(bounds.right - bounds.left, bounds.bottom - bounds.top, RGB(255, 255, 255)))
        return false;
    return PrintWindow(window, m_dc, 0) != FALSE;
}
