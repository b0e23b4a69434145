// The shared helpers: name rules, colours, random numbers, rectangle fitting,
// grid indexes, opaque-pixel rectangles and the regional settings records.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "ColorConversion.h"
#include "NameRules.h"
#include "RandomNumbers.h"
#include "RectUtilities.h"
#include "RegionalSettings.h"

TEST(NameRules, Identifiers)
{
    // Every name that is a constant here is an identifier too. A trailing underscore or a leading
    // digit spoils both, so "a_" and "1a" fail. A constant also needs a capital and no small
    // letter: "_A" passes, while "___1" is an identifier only.
    struct Case {
        const char* text;
        bool identifier;
        bool constant;
    };
    const Case cases[] = {
        {"_a", true, false},   {"a_b", true, false}, {"a_", false, false},   {"_", false, false},
        {"__", false, false},  {"1a", false, false}, {"ID_OK", true, true},  {"A1", true, true},
        {"A_1", true, true},   {"A_", false, false}, {"id", true, false},    {"1A", false, false},
        {"_A", true, true},    {"", false, false},   {"a b", false, false},  {"\xC9", false, false},
        {"___1", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsIdentifier(c.text), c.identifier) << "input: '" << c.text << "'";
        EXPECT_EQ(IsConstantName(c.text), c.constant) << "input: '" << c.text << "'";
    }
    EXPECT_FALSE(IsIdentifier(nullptr));
    EXPECT_FALSE(IsConstantName(nullptr));
    EXPECT_TRUE(IsIdentifierChar('_'));
    EXPECT_TRUE(IsIdentifierChar('9'));
    EXPECT_FALSE(IsIdentifierChar('-'));
    EXPECT_FALSE(IsIdentifierChar('\xE9'));
}

TEST(NameRules, WordLettersAreFifty)
{
    int accented = 0;
    // The counter is an int because an unsigned char could never reach 256 and the loop would not
    // end. The total guards against letters missing or added outside the samples below.
    for (int b = 128; b < 256; ++b) accented += IsWordLetter(char(b)) ? 1 : 0;
    EXPECT_EQ(accented, 50);
    const unsigned char letters[] = {0x8C, 0x9C, 0xC0, 0xC7, 0xCF, 0xD1, 0xDC, 0xE0, 0xEF, 0xFC};
    for (unsigned char b : letters) EXPECT_TRUE(IsWordLetter(char(b))) << "byte " << int(b);
    // D7 and F7, the multiplication and division signs in windows-1252, lie in the middle of the
    // letters, so a plain range test would let them in.
    const unsigned char others[] = {0xC5, 0xC6, 0xD0, 0xD7, 0xD8, 0xDD, 0xDF, 0xE5, 0xF0, 0xF7, 0xFD, 0xFF, 0x8A};
    for (unsigned char b : others) EXPECT_FALSE(IsWordLetter(char(b))) << "byte " << int(b);
    EXPECT_TRUE(IsWordLetter('z'));
    EXPECT_FALSE(IsWordLetter('_'));
}

TEST(NameRules, FileNames)
{
    struct Case {
        const char* text;
        bool want;
    };
    // The rows fix both sides of a limit: character 13 hex is refused, 14 hex accepted. A dot may
    // lead but not end the name, and double quotes pass.
    const Case cases[] = {{"a.", false}, {"a\x19", true}, {"a\x14", true}, {"a\x13", false}, {"\"x\"", true},
                          {"a*", false}, {"a/b", false},  {"a\\b", false}, {"a?", false},    {"a<b>", false},
                          {"a|b", false}, {".a", true},   {"\xFF", true},  {"", false}};
    for (const Case& c : cases) EXPECT_EQ(IsValidFileName(c.text), c.want) << "input: '" << c.text << "'";
    EXPECT_FALSE(IsValidFileName(nullptr));
}

TEST(ColorConversion, Texts)
{
    struct Case {
        COLORREF color;
        const char* text;
    };
    // A COLORREF keeps red in its lowest byte, while the text puts red first, so 0x123456 turns
    // into "#563412". With a nonzero top byte the text has eight digits in plain numeric order, so
    // 0x01ABCDEF is not swapped.
    const Case cases[] = {
        {0x0000FF, "#FF0000"}, {0xFF0000, "#0000FF"}, {0xFFFFFF, "#FFFFFF"}, {0x123456, "#563412"},
        {0xFF000000, "#FF000000"}, {0x01ABCDEF, "#01ABCDEF"}, {0, "#000000"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ColorToText(c.color).GetBuffer(), c.text) << "colour " << std::hex << c.color;
        EXPECT_EQ(TextToColor(c.text), c.color) << "input: " << c.text;
    }
    EXPECT_EQ(TextToColor("FF0000"), 0u) << "six characters without '#'";
    EXPECT_EQ(TextToColor("xff0000"), 0xFFu) << "the first character is not examined";
    EXPECT_EQ(TextToColor("#F.0000"), 0x0Fu) << "a pair is read as far as it is hex";
    EXPECT_EQ(TextToColor("#.F0000"), 0u);
    EXPECT_EQ(TextToColor(nullptr), 0u);
    EXPECT_EQ(TextToColor("#abcdef"), 0xEFCDABu);
}

TEST(ColorConversion, YuvAndGrey)
{
    const COLORREF colors[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0x3C64C8};
    for (COLORREF c : colors) {
        BYTE rgb[3] = {BYTE(c & 0xFF), BYTE((c >> 8) & 0xFF), BYTE((c >> 16) & 0xFF)};
        BYTE yuv[3];
        RgbToYuv(rgb, yuv);
        // The arrays hold Y, V, U in that order, V before U; code that expects U second would
        // exchange the two colour parts. The packed value follows the same order from bit 16 down.
        EXPECT_EQ(yuv[0], RgbToY(c)) << std::hex << c;
        EXPECT_EQ(yuv[1], RgbToV(c)) << std::hex << c;
        EXPECT_EQ(yuv[2], RgbToU(c)) << std::hex << c;
        DWORD packed = RgbToYuvValue(c);
        EXPECT_EQ(packed, DWORD(yuv[0]) << 16 | DWORD(yuv[1]) << 8 | yuv[2]);
        BYTE back[3];
        YuvToRgb(yuv, back);
        COLORREF joined = YuvValueToRgb(packed);
        EXPECT_EQ(joined, COLORREF(back[0]) | COLORREF(back[1]) << 8 | COLORREF(back[2]) << 16);
        // The round trip stays within a few steps of the original.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], rgb[i], 3) << std::hex << c << " component " << i;
        COLORREF grey = ColorToGrey(c);
        EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
        EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
    }
    // Pure red: Y = trunc(0.299 * 255) = 76, V = 128 - trunc(-127.5) = 255, U = 128 - trunc(43.095) = 85.
    EXPECT_EQ(RgbToYuvValue(0x0000FF), DWORD(76) << 16 | DWORD(255) << 8 | 85);
    // The weighted sum of 255s lands just below 255 in floating point and is
    // truncated: white greys to 254s.
    EXPECT_EQ(ColorToGrey(0xFFFFFF), 0xFEFEFEu);
    EXPECT_EQ(ColorToGrey(0), 0u);
}

TEST(RandomNumbers, Ranges)
{
    Randomize();
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(RandomInt(1), 0);
        EXPECT_EQ(RandomInt(0), 0);
        int r = RandomInt(10);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 10);
        float f = RandomFloat(2.0f, 1.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_EQ(RandomFloat(3.0f, 3.0f), 3.0f);
    // Ranges beyond what an int holds still answer within 0..n-1.
    const unsigned hugeRanges[] = {0x80000000u, 0x80000001u, 0xFFFFFFFFu};
    // These ranges exceed 2147483647, the largest int, so a plain conversion of a large draw would
    // give negative results.
    for (unsigned n : hugeRanges) {
        for (int i = 0; i < 200; ++i) EXPECT_GE(RandomInt(n), 0) << "n " << n;
    }
}

TEST(RectUtilities, FitToAspect)
{
    SIZE image = {100, 50};
    RECT rect = {0, 0, 200, 200};
    RECT out;
    // The 2:1 image takes the full width of 200, so its height is 100 and its top (200 - 100) / 2
    // = 50.
    FitRectToAspect(image, rect, out, true);
    EXPECT_EQ(out.left, 0);
    EXPECT_EQ(out.top, 50);
    EXPECT_EQ(out.right, 200);
    EXPECT_EQ(out.bottom, 150);

    RECT cut = {0, 0, 200, 200};
    // Without enlarging, the image keeps its 100 x 50 and is centred, with the top at (200 - 50) /
    // 2 = 75. The call also changes its second argument, narrowing cut to the image's columns at
    // full height.
    RECT result = FitRectToAspect(image, cut, out, false);
    EXPECT_EQ(cut.left, 50);
    EXPECT_EQ(cut.right, 150);
    EXPECT_EQ(cut.top, 0);
    EXPECT_EQ(cut.bottom, 200);
    EXPECT_EQ(result.left, 50);
    EXPECT_EQ(result.top, 75);
    EXPECT_EQ(result.right, 150);
    EXPECT_EQ(result.bottom, 125);

    SIZE tall = {50, 100};
    RECT wide = {0, 0, 300, 100};
    FitRectToAspect(tall, wide, out, true);
    EXPECT_EQ(out.left, 125);
    EXPECT_EQ(out.right, 175);
    EXPECT_EQ(out.top, 0);
    EXPECT_EQ(out.bottom, 100);

    // Images too narrow for the ratio's quotient to fit an int: a rectangle of
    // width 0 (or nearly) in the middle, never a wrapped-around one.
    struct Case {
        SIZE image;
        bool enlarge;
        RECT want;
    };
    // For the third row a full width of 200 would ask for a height of 200 * 2000000000, far beyond
    // an int. Taking the full height gives a width of 200 / 2000000000, cut to 0, so left and
    // right meet at the centre, 100.
    const Case cases[] = {
        {{0, 50}, true, {100, 0, 100, 200}},
        {{0, 50}, false, {100, 75, 100, 125}},
        {{1, 2000000000}, true, {100, 0, 100, 200}},
        {{0, 0}, true, {0, 0, 200, 200}},  // no height: ratio 1
    };
    for (const Case& c : cases) {
        RECT r = {0, 0, 200, 200};
        FitRectToAspect(c.image, r, out, c.enlarge);
        EXPECT_EQ(out.left, c.want.left) << c.image.cx << "x" << c.image.cy;
        EXPECT_EQ(out.top, c.want.top) << c.image.cx << "x" << c.image.cy;
        EXPECT_EQ(out.right, c.want.right) << c.image.cx << "x" << c.image.cy;
        EXPECT_EQ(out.bottom, c.want.bottom) << c.image.cx << "x" << c.image.cy;
    }
}

TEST(RectUtilities, LinearIndex)
{
    // The first argument is the number of coordinates. Then come the steps for all but the first
    // coordinate, then the coordinates themselves. Steps are used as given and not multiplied
    // together: 10 and 100 with 5, 2, 3 give 325.
    EXPECT_EQ(LinearIndex(0), -1);
    EXPECT_EQ(LinearIndex(1, 7), 7);
    EXPECT_EQ(LinearIndex(2, 4, 3, 2), 3 + 4 * 2);
    EXPECT_EQ(LinearIndex(3, 10, 100, 5, 2, 3), 5 + 10 * 2 + 100 * 3);
    EXPECT_EQ(LinearIndex(4, 1, 10, 100, 7, 3, 2, 1), 7 + 3 + 10 * 2 + 100 * 1);
    EXPECT_EQ(LinearIndex(2, 0x10000, 5, 0x10000), 5) << "32-bit arithmetic wraps";
    EXPECT_EQ(LinearIndex(2, -3, 1, 4), -11);
}

TEST(RectUtilities, OpaqueRects)
{
    // 4 x 3 pixels, bottom-up: memory row 2 is image row 0.
    const int w = 4, h = 3;
    std::vector<DWORD> pixels(size_t(w * h), 0);
    // Image row 0 is the last row in memory: set(1, 0) writes index (3 - 1 - 0) * 4 + 1 = 9.
    auto set = [&](int x, int row) { pixels[size_t((h - 1 - row) * w + x)] = 0xFF000000; };
    // A 2x2 block at columns 1-2, rows 0-1, and a single pixel at (0, 2).
    set(1, 0);
    set(2, 0);
    set(1, 1);
    set(2, 1);
    set(0, 2);
    SArray<RECT*> list;
    ImageOpaqueRects(&list, pixels.data(), w, h);
    // Rows 0 and 1 have the same run of columns and join into one rectangle. Right and bottom are
    // exclusive, so columns 1 to 2 give left 1 and right 3.
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(0)->left, 1);
    EXPECT_EQ(list.Get(0)->top, 0);
    EXPECT_EQ(list.Get(0)->right, 3);
    EXPECT_EQ(list.Get(0)->bottom, 2);
    EXPECT_EQ(list.Get(1)->left, 0);
    EXPECT_EQ(list.Get(1)->top, 2);
    EXPECT_EQ(list.Get(1)->bottom, 3);
    // The rectangles belong to the caller. ImageOpaqueRects adds to the list it gets, so the list
    // must be emptied before the next call.
    list.DeleteAll();

    // Alpha 254 is not opaque.
    std::vector<DWORD> clear(size_t(w * h), 0xFEFFFFFF);
    ImageOpaqueRects(&list, clear.data(), w, h);
    EXPECT_EQ(list.GetCount(), 0);
    std::vector<DWORD> full(size_t(w * h), 0xFF123456);
    ImageOpaqueRects(&list, full.data(), w, h);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Get(0)->bottom, 3);
    list.DeleteAll();
    ImageOpaqueRects(nullptr, full.data(), w, h);
}

TEST(RectUtilities, OpaqueRectsCompactTheWholeList)
{
    // A rectangle already in the list that ends where a new run starts, with
    // the same columns, takes it over.
    const int w = 3, h = 2;
    std::vector<DWORD> pixels(size_t(w * h), 0);
    pixels[size_t((h - 1) * w + 1)] = 0xFF000000;  // (1, 0)
    pixels[size_t(1)] = 0xFF000000;                // (1, 1)
    SArray<RECT*> list;
    // Its bottom 0 is the row where the image's run starts, and left 1 and right 2 match, so it
    // grows to span -3 to 2 and no new entry appears. The next one has other columns and stays as
    // it is.
    list.Add(new RECT{1, -3, 2, 0});
    list.Add(new RECT{0, 5, 3, 6});
    ImageOpaqueRects(&list, pixels.data(), w, h);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Get(0)->top, -3);
    EXPECT_EQ(list.Get(0)->bottom, 2);
    EXPECT_EQ(list.Get(1)->top, 5);
    list.DeleteAll();
}

TEST(RegionalSettings, FixedRecordsAndSelection)
{
    SetRegion(1);
    EXPECT_EQ(GetRegionalSettings().decimalSeparator, '.');
    EXPECT_EQ(GetRegionalSettings().thousandsSeparator, ',');
    SetRegion(2);
    EXPECT_EQ(GetRegionalSettings().decimalSeparator, ',');
    // SetRegion changes a selection that outlives the call, and the test leaves it at 0. Both -1
    // and 0 lead to the same record, which the comparison of addresses below shows.
    SetRegion(-1);
    const RegionalSettings& user = GetRegionalSettings();
    EXPECT_NE(user.decimalSeparator, 0) << "a missing separator reads as '.'";
    SetRegion(0);
    EXPECT_EQ(&GetRegionalSettings(), &user);
}
