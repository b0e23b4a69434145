/*
 * Checks the conversions between point sizes, font heights, style flags and LOGFONTA, then text
 * measuring, text drawing and gradients. Conversions are compared with exact values, while drawing
 * goes to a picture or bitmap in memory whose pixels are read back. Each GDI+ Graphics lives in an
 * inner block, so it is finished with the canvas before the pixels are examined. GDI+ must be
 * running before the drawing tests start. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "FontFunctions.h"
#include "ImageFixtures.h"

using namespace Gdiplus;

namespace {

TEST(FontFunctions, PointsToHeightRoundsHalvesUp)
{
    struct Case {
        int dpi;
        double points;
        // Heights are negative, which in GDI means character height without the internal leading.
        // 10 points at 96 dpi are 13.33 pixels and give -13; 10.125 points are exactly 13.5, and
        // -13.5 rounded up gives -13, not -14.
        int height;
    } cases[] = {{96, 10, -13}, {96, 9, -12}, {96, 7.5, -10}, {96, 10.125, -13}, {72, 12, -12}, {96, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PointsToHeightAt(c.dpi, c.points), c.height) << c.points << " pt at " << c.dpi;
    int dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSY);
    // Without a DC the resolution of the screen is used.
    EXPECT_EQ(PointsToHeight(nullptr, 10), PointsToHeightAt(dpi, 10));
    // A height of dpi pixels is one inch, which is 72 points at whatever resolution the screen
    // has.
    EXPECT_DOUBLE_EQ(HeightToPoints(nullptr, -dpi), 72.0);
}

TEST(FontFunctions, LogFontFromStyleAndBack)
{
    LOGFONTA font;
    // Longer than lfFaceName, which holds 32 characters with the terminator, so 31 of the 40
    // remain.
    std::string longName(40, 'F');
    // The bits of 0x70 are no style: the flags read back below are bold and underline alone.
    MakeLogFont(FONT_BOLD | FONT_UNDERLINE | 0x70, &font, longName.c_str(), 10);
    EXPECT_EQ(std::string(font.lfFaceName), longName.substr(0, 31));
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(font.lfHeight, PointsToHeight(nullptr, 10));
    EXPECT_EQ(GetLogFontStyle(font), FONT_BOLD | FONT_UNDERLINE);
    font.lfWeight = 800;
    font.lfStrikeOut = 1;
    EXPECT_EQ(GetLogFontStyle(font), FONT_UNDERLINE | FONT_STRIKEOUT) << "800 is not bold";
    // The same structure is filled again, so this also shows that the old face name, weight and
    // strikeout do not linger.
    MakeLogFont(FONT_ITALIC, &font, nullptr, 12);
    EXPECT_EQ(font.lfFaceName[0], 0);
    EXPECT_EQ(font.lfWeight, 0);
    EXPECT_TRUE(IsStyleItalic(GetLogFontStyle(font)));
    EXPECT_TRUE(IsStyleStrikeOut(8));
    EXPECT_FALSE(IsStyleBold(2));
}

TEST(FontFunctions, FontsAndMeasuring)
{
    int height = 0;
    HFONT font = CreatePointFont(FONT_BOLD, &height, nullptr, "Tahoma", 12);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(height, PointsToHeight(nullptr, 12));
    SIZE chars = GetFontCharSize(font);
    EXPECT_GT(chars.cx, 0);
    // The height is negative, hence the sign change. The character cell adds the internal leading,
    // so it can't be smaller than the character height.
    EXPECT_GE(chars.cy, -height);
    SIZE one = MeasureText(font, "Wide text");
    SIZE two = MeasureText(font, "Wide text\r\nWide text");
    // Measures just the first four characters, "Wide".
    SIZE part = MeasureText(font, "Wide text", 4);
    SIZE amp = MeasureText(font, "&&&&");
    EXPECT_GT(one.cx, 0);
    EXPECT_EQ(two.cx, one.cx);
    EXPECT_EQ(two.cy, 2 * one.cy) << "line breaks count";
    EXPECT_LT(part.cx, one.cx);
    EXPECT_GT(amp.cx, MeasureText(font, "&&").cx) << "no prefix processing";
    DeleteObject(font);
}

// Counts the pixels of one colour inside and outside a rectangle.
void CountColor(const SImage& canvas, ARGB color, const Rect& inside, int* in, int* out)
{
    *in = *out = 0;
    // Each matching pixel goes into exactly one of the two counters. Contains takes in the left
    // and top edges but not the right and bottom ones.
    for (int y = 0; y < canvas.GetHeight(); ++y)
        for (int x = 0; x < canvas.GetWidth(); ++x)
            if (PixelAt(canvas, x, y) == color)
                ++(inside.Contains(x, y) ? *in : *out);
}

// A GDI+ font of a GDI font, as the controls make theirs.
class TestFont {
public:
    TestFont() : handle(CreateHeightFont(FONT_BOLD, "Tahoma", -16)), screen(GetDC(nullptr)), font(screen, handle) {}
    ~TestFont()
    {
        ReleaseDC(nullptr, screen);
        DeleteObject(handle);
    }
    const Font* Get() const { return &font; }

private:
    // Members are built in the order of declaration, and font is built from the other two, so
    // handle and screen must stay above it.
    HFONT handle;
    HDC screen;
    Font font;
};

TEST(FontFunctions, DrawTextPlusDrawsInsideTheRectangleWithShadowBelow)
{
    TestFont font;
    ASSERT_EQ(font.Get()->GetLastStatus(), Ok);
    SImage canvas;
    // The format has no alpha and the background is white, so a pixel counts as text or shadow
    // only when its colour matches exactly.
    MakeSolid(canvas, 200, 60, 0xFFFFFFFFu, PixelFormat32bppRGB);
    Rect layout(20, 10, 150, 40);
    Rect measured;
    {
        Graphics graphics(canvas.GetBitmap());
        SolidBrush red(Color(255, 255, 0, 0));
        SolidBrush blue(Color(255, 0, 0, 255));
        // Without smoothing each text pixel gets the full brush colour; blended edge pixels would
        // match neither red nor blue.
        graphics.SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
        DrawTextPlus(&measured, layout, &graphics, "Shadow", font.Get(), nullptr, &red, &blue);
    }
    int redIn, redOut, blueIn, blueOut;
    // The shadow may reach one pixel further right and down than the layout: up to x 170 and y 50,
    // where the text itself must end at x 169 and y 49.
    Rect shadowArea(layout.X, layout.Y, layout.Width + 1, layout.Height + 1);
    CountColor(canvas, 0xFFFF0000u, layout, &redIn, &redOut);
    CountColor(canvas, 0xFF0000FFu, shadowArea, &blueIn, &blueOut);
    EXPECT_GT(redIn, 20);
    EXPECT_EQ(redOut, 0);
    EXPECT_GT(blueIn, 5) << "shadow shows right of and below the text";
    EXPECT_EQ(blueOut, 0);
    EXPECT_EQ(measured.X, 20);
    EXPECT_GT(measured.Width, 20);

    // Without a brush the text is black.
    SImage plain;
    MakeSolid(plain, 100, 30, 0xFFFFFFFFu, PixelFormat32bppRGB);
    {
        Graphics graphics(plain.GetBitmap());
        graphics.SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
        // The rectangle for the measured size may be null, and both brushes are left to their
        // defaults.
        DrawTextPlus(nullptr, Rect(0, 0, 100, 30), &graphics, "Ink", font.Get());
    }
    int blackIn, blackOut;
    CountColor(plain, 0xFF000000u, Rect(0, 0, 100, 30), &blackIn, &blackOut);
    EXPECT_GT(blackIn, 10);
}

TEST(FontFunctions, StringFormatAlignment)
{
    struct Case {
        // The low hex digit aligns horizontally and the high one vertically, with 0 near, 1 centre
        // and 2 far. So 0x21 is centred and at the bottom, 0x12 is right and in the middle, and 3
        // in either digit falls back to near.
        int flags;
        bool wrap;
        StringAlignment align;
        StringAlignment line;
        INT formatFlags;
    } cases[] = {
        {0x21, true, StringAlignmentCenter, StringAlignmentFar, StringFormatFlagsMeasureTrailingSpaces},
        {0x00, false, StringAlignmentNear, StringAlignmentNear, 0x1800},
        {0x12, false, StringAlignmentFar, StringAlignmentCenter, 0x1800},
        {0x33, true, StringAlignmentNear, StringAlignmentNear, StringFormatFlagsMeasureTrailingSpaces},
    };
    for (const Case& c : cases) {
        StringFormat format;
        SetStringFormatAlign(c.flags, &format, c.wrap);
        EXPECT_EQ(format.GetAlignment(), c.align) << "flags " << c.flags;
        EXPECT_EQ(format.GetLineAlignment(), c.line) << "flags " << c.flags;
        EXPECT_EQ(format.GetFormatFlags(), c.formatFlags) << "flags " << c.flags;
    }
    // A null format must simply be tolerated; there is no result to check.
    SetStringFormatAlign(0x11, nullptr, true);
}

TEST(FontFunctions, GradientsFillFromStartToEnd)
{
    // Eight-bit channels are widened to the 16-bit ones that GDI gradients take. The ends are
    // 0x00FF and 0xFF00, so black does not map to 0.
    EXPECT_EQ(GradientChannel(0), 255);
    EXPECT_EQ(GradientChannel(255), 65280);
    SImage canvas;
    MakeSolid(canvas, 100, 20, 0xFF808080u, PixelFormat32bppRGB);
    {
        Graphics graphics(canvas.GetBitmap());
        // The end colour has alpha 0, yet the right end must turn out nearly white. If alpha
        // counted, the grey 0x80 of the canvas would show through there and the second check would
        // fail.
        ASSERT_TRUE(GradientFillGraphics(Color(255, 0, 0, 0), Color(0, 255, 255, 255),
                                         Rect(0, 0, 100, 20), &graphics));
    }
    // Sampled one pixel in from each edge, in the blue channel; the limits leave room for rounding
    // in the blend.
    EXPECT_LT(PixelAt(canvas, 1, 10) & 0xFF, 0x20u);
    EXPECT_GT(PixelAt(canvas, 98, 10) & 0xFF, 0xE0u);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 50);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT rect = {0, 0, 10, 50};
    // The last argument makes the gradient run downwards: red near row 1, blue near row 48 of 50.
    EXPECT_TRUE(GradientFillRect(RGB(255, 0, 0), rect, memory, RGB(0, 0, 255), true));
    EXPECT_GT(GetRValue(GetPixel(memory, 5, 1)), 0xE0);
    EXPECT_GT(GetBValue(GetPixel(memory, 5, 48)), 0xE0);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

}  // namespace
