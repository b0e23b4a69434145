/*
 * Draws shapes, text and pictures on a caller's device context or on an image's bitmap. An attach
 * call builds a GDI+ Graphics for the target, and without one the drawing methods do nothing. At
 * most one of m_dc and m_image is set, which decides how single pixels are reached. Pen, brushes
 * and fonts live apart from the Graphics, so a change of target keeps them until Reset.
 */
#include "SPaint.h"

#include "FontFunctions.h"
#include "SImage.h"

using namespace Gdiplus;

namespace {

const ARGB kOpaqueBlack = 0xFF000000u;

// Takes over a font that fails: false means it is already deleted, so the caller must drop its
// pointer.
bool Usable(Font* font)
{
    if (font && font->GetLastStatus() == Ok && font->IsAvailable())
        return true;
    delete font;
    return false;
}

// The face "arial" at 10 points; GDI+'s generic family when that face cannot
// be made, and the screen's GUI font where GDI+ knows neither (Wine maps
// faces only through GDI).
Font* MakeDefaultFont()
{
    Font* font = new Font(L"arial", 10.0f, FontStyleRegular, UnitPoint);
    if (Usable(font))
        return font;
    font = new Font(FontFamily::GenericSansSerif(), 10.0f, FontStyleRegular, UnitPoint);
    if (Usable(font))
        return font;
    LOGFONTA description = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description);
    lstrcpynA(description.lfFaceName, "Arial", LF_FACESIZE);
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height: 10 points at 96 dots per inch give
    // MulDiv(10, 96, 72) = 13, so -13. The Font constructor reads the screen's context too, so
    // that is released only afterwards.
    description.lfHeight = -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72);
    font = new Font(screen, &description);
    ReleaseDC(nullptr, screen);
    return font;
}

}  // namespace

SPaint::SPaint()
    : m_graphics(nullptr), m_dc(nullptr), m_image(nullptr), m_penSize(1), m_penColor(kOpaqueBlack),
      m_pen(new Pen(Color(kOpaqueBlack), 1.0f)), m_fillColor(kOpaqueBlack),
      m_fill(new SolidBrush(Color(kOpaqueBlack))), m_defaultFont(MakeDefaultFont()),
      m_textBrush(new SolidBrush(Color(kOpaqueBlack))), m_selectedFont(nullptr), m_align(0), m_wrap(false)
{
    // Reset writes to the pen and both brushes, so they must exist before this call; the null
    // m_graphics and m_selectedFont are harmless to delete.
    Reset();
}

SPaint::~SPaint()
{
    Reset();
    delete m_pen;
    delete m_fill;
    delete m_defaultFont;
    delete m_textBrush;
}

void SPaint::Reset()
{
    FreeGraphics();
    m_penSize = 1;
    m_penColor = kOpaqueBlack;
    m_pen->SetWidth(1.0f);
    m_pen->SetColor(Color(m_penColor));
    m_fillColor = kOpaqueBlack;
    m_fill->SetColor(Color(m_fillColor));
    m_textBrush->SetColor(Color(m_penColor));
    delete m_selectedFont;
    m_selectedFont = nullptr;
    m_align = 0;
    m_wrap = false;
}

// Deletes only the Graphics; the device context and the image are borrowed, so their pointers are
// just dropped.
void SPaint::FreeGraphics()
{
    delete m_graphics;
    m_graphics = nullptr;
    m_dc = nullptr;
    m_image = nullptr;
}

bool SPaint::AttachDC(HDC dc)
{
    if (!dc)
        return false;
    // The new Graphics is checked before the old one goes, so a failed attachment leaves the
    // former target in use.
    Graphics* graphics = new Graphics(dc);
    if (graphics->GetLastStatus() != Ok) {
        delete graphics;
        return false;
    }
    FreeGraphics();
    m_graphics = graphics;
    m_dc = dc;
    return true;
}

bool SPaint::AttachImage(SImage* image)
{
    if (!image || !image->HasImage())
        return false;
    Graphics* graphics = new Graphics(image->GetBitmap());
    if (graphics->GetLastStatus() != Ok) {
        delete graphics;
        return false;
    }
    FreeGraphics();
    m_graphics = graphics;
    m_image = image;
    return true;
}

void SPaint::Detach()
{
    FreeGraphics();
}

// Text has no colour of its own: it follows the pen.
void SPaint::SetPenColor(ARGB color)
{
    m_penColor = color;
    m_pen->SetColor(Color(color));
    m_textBrush->SetColor(Color(color));
}

void SPaint::SetPenSize(int size)
{
    m_penSize = size;
    m_pen->SetWidth(REAL(size));
}

void SPaint::SetWrite(int align, bool wrap)
{
    m_align = align;
    m_wrap = wrap;
}

void SPaint::SetFont(HFONT font)
{
    delete m_selectedFont;
    m_selectedFont = nullptr;
    if (!font)
        return;
    HDC screen = GetDC(nullptr);
    LOGFONTA description;
    // A font handle normally fills the whole LOGFONTA; on any other answer the font is selected
    // into the screen's context and GDI+ reads it from there.
    if (GetObjectA(font, sizeof description, &description) == sizeof description) {
        m_selectedFont = new Font(screen, &description);
    } else {
        HGDIOBJ old = SelectObject(screen, font);
        m_selectedFont = new Font(screen);
        SelectObject(screen, old);
    }
    ReleaseDC(nullptr, screen);
    // A font GDI+ cannot use, such as a bitmap face, leaves null here, and TextFont falls back to
    // the default.
    if (m_selectedFont->GetLastStatus() != Ok) {
        delete m_selectedFont;
        m_selectedFont = nullptr;
    }
}

const Font* SPaint::TextFont() const
{
    return m_selectedFont ? m_selectedFont : m_defaultFont;
}

void SPaint::Line(int x, int y, int x2, int y2)
{
    if (m_graphics)
        m_graphics->DrawLine(m_pen, x, y, x2, y2);
}

void SPaint::Rectangle(const Rect& rect, const ARGB* back)
{
    if (!m_graphics)
        return;
    // Filling comes first so that the outline stays on top of it.
    if (back) {
        m_fillColor = *back;
        m_fill->SetColor(Color(m_fillColor));
        m_graphics->FillRectangle(m_fill, rect);
    }
    m_graphics->DrawRectangle(m_pen, rect);
}

void SPaint::Ellipse(const Rect& rect, const ARGB* back)
{
    if (!m_graphics)
        return;
    if (back) {
        m_fillColor = *back;
        m_fill->SetColor(Color(m_fillColor));
        m_graphics->FillEllipse(m_fill, rect);
    }
    m_graphics->DrawEllipse(m_pen, rect);
}

void SPaint::Erase(const Rect& rect, ARGB color)
{
    if (!m_graphics)
        return;
    m_fillColor = color;
    m_fill->SetColor(Color(m_fillColor));
    m_graphics->FillRectangle(m_fill, rect);
}

void SPaint::Edge(const RECT& rect, UINT edge, UINT border)
{
    if (!m_graphics)
        return;
    // GDI+ refuses other calls on the Graphics while its HDC is out, so ReleaseHDC must follow
    // before any further drawing.
    HDC dc = m_graphics->GetHDC();
    if (!dc)
        return;
    RECT area = rect;
    // The mask keeps the four side bits and drops flags such as BF_MIDDLE and BF_ADJUST.
    DrawEdge(dc, &area, edge, border & BF_RECT);
    m_graphics->ReleaseHDC(dc);
}

void SPaint::SetPixel(int x, int y, ARGB color, COLORREF gdiColor)
{
    if (m_dc)
        SetPixelV(m_dc, x, y, gdiColor);
    else if (m_image)
        m_image->SetPixel(x, y, color);
}

bool SPaint::GetPixel(int x, int y, ARGB* color, COLORREF* gdiColor, bool* fromDc) const
{
    *fromDc = m_dc != nullptr;
    // Outside the clipping region GDI answers CLR_INVALID, and the method still returns true.
    if (m_dc) {
        *gdiColor = ::GetPixel(m_dc, x, y);
        return true;
    }
    return m_image && m_image->GetPixel(x, y, color);
}

void SPaint::Write(const char* text, const Rect& layout, Rect* measured)
{
    if (!m_graphics)
        return;
    StringFormat format(0, LANG_NEUTRAL);
    SetStringFormatAlign(m_align, &format, m_wrap);
    DrawTextPlus(measured, layout, m_graphics, text ? text : "", TextFont(), &format, m_textBrush);
}

void SPaint::DrawPicture(SImage* picture, int x, int y, int width, int height, const Rect* source)
{
    if (m_graphics && picture && picture->HasImage())
        picture->DrawAt(m_graphics, x, y, width, height, source);
}
