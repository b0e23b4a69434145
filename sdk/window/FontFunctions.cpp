/*
 * Converts between point sizes and GDI font heights, creates and measures fonts, and draws text
 * and gradients through GDI and GDI+. Size conversions rest on the vertical resolution of the
 * given context, or of the screen when there is none. Created fonts belong to the caller, who must
 * delete them, while contexts and helper objects obtained here are given back before the function
 * returns.
 */
#include "FontFunctions.h"

#include "SString.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace Gdiplus;

namespace {

int ScreenPixelsPerInch()
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

int PixelsPerInch(HDC dc)
{
    return dc ? GetDeviceCaps(dc, LOGPIXELSY) : ScreenPixelsPerInch();
}

StringAlignment AlignmentOf(int bits)
{
    return bits == 1 ? StringAlignmentCenter : (bits == 2 ? StringAlignmentFar : StringAlignmentNear);
}

bool FillGradient(HDC dc, COLORREF start, POINT from, COLORREF end, POINT to, bool vertical)
{
    TRIVERTEX vertices[2] = {};
    vertices[0].x = from.x;
    vertices[0].y = from.y;
    vertices[0].Red = GradientChannel(GetRValue(start));
    vertices[0].Green = GradientChannel(GetGValue(start));
    vertices[0].Blue = GradientChannel(GetBValue(start));
    vertices[1].x = to.x;
    vertices[1].y = to.y;
    vertices[1].Red = GradientChannel(GetRValue(end));
    vertices[1].Green = GradientChannel(GetGValue(end));
    vertices[1].Blue = GradientChannel(GetBValue(end));
    // The rectangle is named by vertex indexes: 0 is the upper left corner, 1 the lower right,
    // whose edges GDI leaves out of the fill.
    GRADIENT_RECT rect = {0, 1};
    return GradientFill(dc, vertices, 2, &rect, 1,
                        vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H) != FALSE;
}

}  // namespace

bool IsStyleBold(int style) { return (style & FONT_BOLD) != 0; }
bool IsStyleItalic(int style) { return (style & FONT_ITALIC) != 0; }
bool IsStyleUnderline(int style) { return (style & FONT_UNDERLINE) != 0; }
bool IsStyleStrikeOut(int style) { return (style & FONT_STRIKEOUT) != 0; }

// Rounds to the nearest whole height, with halves going up. Positive points give a negative
// height, which tells GDI to match the character height and not the cell height. At 96 pixels per
// inch 10 points give -13.33 and so -13; at 120, 7.5 points give -12.5 and so -12.
int PointsToHeightAt(int pixelsPerInch, double points)
{
    double x = pixelsPerInch * points / -72.0;
    double low = std::floor(x);
    return int(x - low < 0.5 ? low : std::ceil(x));
}

int PointsToHeight(HDC dc, double points)
{
    return PointsToHeightAt(PixelsPerInch(dc), points);
}

// Undoes PointsToHeight up to its rounding: at 96 pixels per inch 10 points become -13, which
// comes back as 9.75.
double HeightToPoints(HDC dc, int height)
{
    return height * -72.0 / PixelsPerInch(dc);
}

// The height is computed for the screen. lstrcpynA cuts a face name to 31 characters and a NUL; a
// null one stays empty from the memset.
void MakeLogFont(int style, LOGFONTA* font, const char* faceName, double points)
{
    memset(font, 0, sizeof *font);
    if (faceName)
        lstrcpynA(font->lfFaceName, faceName, LF_FACESIZE);
    font->lfHeight = PointsToHeight(nullptr, points);
    font->lfWeight = IsStyleBold(style) ? 700 : 0;
    font->lfItalic = IsStyleItalic(style) ? 1 : 0;
    font->lfUnderline = IsStyleUnderline(style) ? 1 : 0;
    font->lfStrikeOut = IsStyleStrikeOut(style) ? 1 : 0;
}

int GetLogFontStyle(const LOGFONTA& font)
{
    // Only the exact bold weight counts: a heavier one is not "bold" here.
    return (font.lfWeight == 700 ? FONT_BOLD : 0) | (font.lfItalic ? FONT_ITALIC : 0) |
           (font.lfUnderline ? FONT_UNDERLINE : 0) | (font.lfStrikeOut ? FONT_STRIKEOUT : 0);
}

HFONT CreateHeightFont(int style, const char* faceName, int height)
{
    return CreateFontA(height, 0, 0, 0, IsStyleBold(style) ? FW_BOLD : FW_DONTCARE,
                       IsStyleItalic(style), IsStyleUnderline(style), IsStyleStrikeOut(style),
                       ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0,
                       faceName ? faceName : "");
}

HFONT CreatePointFont(int style, int* height, HDC dc, const char* faceName, double points)
{
    int pixels = PointsToHeight(dc, points);
    if (height)
        *height = pixels;
    return CreateHeightFont(style, faceName, pixels);
}

SIZE GetFontCharSize(HFONT font)
{
    SIZE size = {0, 0};
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICA metrics;
    if (GetTextMetricsA(screen, &metrics)) {
        size.cx = metrics.tmAveCharWidth;
        size.cy = metrics.tmHeight;
    }
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return size;
}

SIZE MeasureText(HFONT font, const char* text, int count)
{
    SIZE size = {0, 0};
    HDC memory = CreateCompatibleDC(nullptr);
    if (!memory)
        return size;
    HGDIOBJ old = SelectObject(memory, font);
    RECT rect = {0, 0, 0, 0};
    // DT_CALCRECT only sizes the rectangle and draws nothing; without DT_SINGLELINE, line breaks
    // add to the height. DT_NOPREFIX counts an ampersand as a plain character.
    DrawTextA(memory, text ? text : "", count, &rect, DT_NOPREFIX | DT_CALCRECT);
    SelectObject(memory, old);
    DeleteDC(memory);
    size.cx = rect.right;
    size.cy = rect.bottom;
    return size;
}

void DrawTextPlus(Rect* measured, const Rect& layout, Graphics* graphics, const char* text,
                  const Font* font, const StringFormat* format, const Brush* brush,
                  const Brush* shadow)
{
    if (!graphics || !font)
        return;
    SString source(text ? text : "");
    wchar_t* wide = source.ToWide();
    RectF box(REAL(layout.X), REAL(layout.Y), REAL(layout.Width), REAL(layout.Height));
    if (measured) {
        RectF bounds;
        graphics->MeasureString(wide, -1, font, box, nullptr, &bounds);
        *measured = Rect(int(bounds.X), int(bounds.Y), int(bounds.Width), int(bounds.Height));
    }
    // Defaults are built only for what the caller left out, and only these are deleted below; the
    // default brush is opaque black.
    StringFormat* ownFormat = format ? nullptr : new StringFormat(0, LANG_NEUTRAL);
    SolidBrush* ownBrush = brush ? nullptr : new SolidBrush(Color(255, 0, 0, 0));
    const StringFormat* useFormat = format ? format : ownFormat;
    const Brush* useBrush = brush ? brush : ownBrush;
    // The shadow is drawn first, one unit right and down, so that the text covers it.
    if (shadow) {
        RectF moved(box.X + 1, box.Y + 1, box.Width, box.Height);
        graphics->DrawString(wide, -1, font, moved, useFormat, shadow);
    }
    graphics->DrawString(wide, -1, font, box, useFormat, useBrush);
    delete ownFormat;
    delete ownBrush;
    delete[] wide;
}

// The low four bits of align set the horizontal and the next four the vertical alignment: 1 is
// centre, 2 far, anything else near. So 0x21 centres the text and puts it at the bottom.
// SetFormatFlags replaces the flags the format had before.
void SetStringFormatAlign(int align, StringFormat* format, bool wrap)
{
    if (!format)
        return;
    INT flags = StringFormatFlagsMeasureTrailingSpaces | (wrap ? 0 : StringFormatFlagsNoWrap);
    format->SetFormatFlags(flags);
    format->SetAlignment(AlignmentOf(align & 0x0F));
    format->SetLineAlignment(AlignmentOf((align >> 4) & 0x0F));
}

// Spreads a byte over the 16-bit range GradientFill expects: 0 gives 255 and 255 gives 65280,
// which still fits a COLOR16.
COLOR16 GradientChannel(BYTE channel)
{
    return COLOR16((channel + 1) * 255);
}

bool GradientFillRect(COLORREF start, const RECT& rect, HDC dc, COLORREF end, bool vertical)
{
    return FillGradient(dc, start, {rect.left, rect.top}, end, {rect.right, rect.bottom}, vertical);
}

bool GradientFillGraphics(const Color& start, const Color& end, const Rect& layout, Graphics* graphics)
{
    if (!graphics)
        return false;
    // GDI+ allows no other call on the Graphics until ReleaseHDC. The fill runs left to right and
    // ignores the alpha of both colours.
    HDC dc = graphics->GetHDC();
    if (!dc)
        return false;
    bool filled = FillGradient(dc, RGB(start.GetR(), start.GetG(), start.GetB()),
                               {layout.X, layout.Y}, RGB(end.GetR(), end.GetG(), end.GetB()),
                               {layout.X + layout.Width, layout.Y + layout.Height}, false);
    graphics->ReleaseHDC(dc);
    return filled;
}
