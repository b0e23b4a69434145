/*
 * Exercises operations that change a picture's pixels, size, depth or palette, plus a region built
 * from a key colour and a file hidden in the pixels. The pictures are tiny and have known colours,
 * so results can be worked out by hand and read back pixel by pixel. Many operations answer false
 * when there is nothing to do or the format does not suit, and the tests check that the picture
 * then stays as it was or that no picture appears.
 */
#include <gtest/gtest.h>

#include "ColorConversion.h"
#include "ImageFixtures.h"

using namespace Gdiplus;

namespace {

// A 2 x 1 picture: red on the left, blue on the right.
void MakeRedBlue(SImage& image)
{
    // Fills both pixels blue first, so only the left one has to be changed.
    MakeSolid(image, 2, 1, 0xFF0000FFu);
    image.SetPixel(0, 0, 0xFFFF0000u);
}

TEST(SImagePixels, RotateAndFlip)
{
    // Turns are clockwise quarters: after one, the left red pixel is on top and the width is 1;
    // after three, blue is on top. Counts past 3 wrap, so 5 acts like 1. A negative count is
    // refused and leaves the picture alone.
    struct Case {
        int turns;
        bool result;
        int width;
        ARGB topLeft;
    } cases[] = {
        {0, true, 2, 0xFFFF0000u}, {1, true, 1, 0xFFFF0000u}, {2, true, 2, 0xFF0000FFu},
        {3, true, 1, 0xFF0000FFu}, {4, true, 2, 0xFFFF0000u}, {5, true, 1, 0xFFFF0000u},
        {-1, false, 2, 0xFFFF0000u},
    };
    for (const Case& c : cases) {
        SImage image;
        MakeRedBlue(image);
        EXPECT_EQ(image.Rotate(c.turns), c.result) << "turns " << c.turns;
        EXPECT_EQ(image.GetWidth(), c.width) << "turns " << c.turns;
        EXPECT_EQ(PixelAt(image, 0, 0), c.topLeft) << "turns " << c.turns;
    }
    SImage image;
    MakeRedBlue(image);
    // The first flag mirrors left to right. With both flags false nothing moves, so blue stays on
    // the left.
    image.Flip(true, false);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF0000FFu);
    image.Flip(false, false);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFF0000FFu);
    SImage empty;
    EXPECT_FALSE(empty.Rotate(1));
}

TEST(SImagePixels, ResizeAndSetSize)
{
    SImage image;
    MakeSolid(image, 10, 10, 0xFFFF0000u);
    // Asking for the present size counts as no change and answers false.
    EXPECT_FALSE(image.Resize(10, 10));
    EXPECT_FALSE(image.SetSize(10, 10));
    image.SetDrawMode(DRAW_TILE);
    image.SetBackColor(0x00FF00);
    // SetSize adds a border and does not scale: (20 - 10) / 2 = 5, so the old picture covers 5 to
    // 14 and positions 4 and 15 are the nearest border pixels. With the tile mode in force during
    // the copy, red would reach the edges.
    ASSERT_TRUE(image.SetSize(20, 20));
    EXPECT_EQ(image.GetDrawMode(), DRAW_TILE) << "own draw mode restored";
    EXPECT_EQ(image.GetWidth(), 20);
    for (int at : {0, 4, 15, 19}) {
        EXPECT_EQ(PixelAt(image, at, 10), 0xFF00FF00u) << "border at x " << at;
        EXPECT_EQ(PixelAt(image, 10, at), 0xFF00FF00u) << "border at y " << at;
    }
    EXPECT_EQ(PixelAt(image, 5, 5), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 14, 14), 0xFFFF0000u);

    // Resize scales to exactly the given sides without keeping proportions: 20 x 20 becomes 40 x
    // 8.
    ASSERT_TRUE(image.Resize(40, 8));
    EXPECT_EQ(image.GetWidth(), 40);
    EXPECT_EQ(image.GetHeight(), 8);
    EXPECT_EQ(image.GetColorDepth(), 32);
}

TEST(SImagePixels, ColorDepthChanges)
{
    // Depths 2 and 12 have no pixel format here, and a change to the same depth is refused too. A
    // refusal must leave the old depth in place.
    struct Case {
        int from;
        int to;
        bool result;
    } cases[] = {{24, 2, false}, {24, 12, false}, {32, 32, false}, {24, 32, true},
                 {32, 24, true}, {32, 16, true},  {24, 24, false}};
    for (const Case& c : cases) {
        SImage image;
        MakeSolid(image, 4, 4, 0xFF204060u, BitsToPixelFormat(c.from));
        EXPECT_EQ(image.SetColorDepth(c.to), c.result) << c.from << " to " << c.to;
        EXPECT_EQ(image.GetColorDepth(), c.result ? c.to : c.from) << c.from << " to " << c.to;
    }
}

TEST(SImagePixels, AlphaKeepsLowerAlphaWhenAsked)
{
    SImage image;
    MakeSolid(image, 2, 1, 0xC8FFFFFFu);  // alpha 200
    image.SetPixel(0, 0, 0x32FFFFFFu);     // alpha 50
    // With the flag set, each pixel takes the smaller value: 50 stays below 100, and 200 drops to
    // 100. Without it, 120 replaces both, even where that raises the alpha.
    ASSERT_TRUE(image.Alpha(nullptr, 100, true));
    EXPECT_EQ(PixelAt(image, 0, 0) >> 24, 50u);
    EXPECT_EQ(PixelAt(image, 1, 0) >> 24, 100u);
    ASSERT_TRUE(image.Alpha(nullptr, 120, false));
    EXPECT_EQ(PixelAt(image, 0, 0) >> 24, 120u);

    // A 24-bit picture has no alpha channel to change.
    SImage rgb;
    MakeSolid(rgb, 2, 2, 0xFF000000u, PixelFormat24bppRGB);
    EXPECT_FALSE(rgb.Alpha(nullptr, 100, false));
}

TEST(SImagePixels, GrayAndBright)
{
    SImage image;
    MakeSolid(image, 3, 1, 0x80FF0000u);
    image.SetPixel(1, 0, 0xFF00FF00u);
    // Covers two of the three pixels, so the third shows whether the limit is kept.
    Rect first(0, 0, 2, 1);
    ASSERT_TRUE(image.Gray(&first));
    for (int x = 0; x < 2; ++x) {
        ARGB p = PixelAt(image, x, 0);
        EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF) << "x " << x;
        EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF) << "x " << x;
    }
    EXPECT_EQ(PixelAt(image, 0, 0) >> 24, 0x80u) << "alpha kept";
    EXPECT_EQ(PixelAt(image, 2, 0) & 0xFFFFFF, 0xFF0000u) << "outside the rectangle";

    SImage low;
    MakeSolid(low, 2, 2, 0xFF808080u, PixelFormat16bppRGB565);
    EXPECT_FALSE(low.Gray(nullptr));

    SImage bright;
    MakeSolid(bright, 2, 1, 0xFF646464u);
    bright.SetPixel(1, 0, 0xFF0000FFu);
    // A shift of 0 may still move a channel slightly through rounding, hence the tolerance of 2.
    bright.Bright(nullptr, 0, IMAGE_COLOR_NONE);
    ARGB unchanged = PixelAt(bright, 0, 0);
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((unchanged >> shift) & 0xFF), 0x64, 2);
    SImage excluded;
    MakeSolid(excluded, 2, 1, 0xFF646464u);
    excluded.SetPixel(1, 0, 0xFF0000FFu);
    // The excluded value has blue in its high byte, unlike ARGB, so 0xFF0000 matches the pixel
    // 0xFF0000FF.
    excluded.Bright(nullptr, 40, 0xFF0000u);  // blue excluded (RGB value)
    EXPECT_GT(PixelAt(excluded, 0, 0) & 0xFF, 0x64u + 30);
    EXPECT_EQ(PixelAt(excluded, 1, 0), 0xFF0000FFu);
    excluded.Bright(nullptr, 1000, IMAGE_COLOR_NONE);
    for (int shift : {0, 8, 16})
        EXPECT_GE(int((PixelAt(excluded, 0, 0) >> shift) & 0xFF), 0xFE) << "luma limited to 255";
}

TEST(SImagePixels, RegionCoversPixelsOtherThanTheKey)
{
    SImage image;
    MakeSolid(image, 20, 10, 0xFFFFFFFFu);
    // The key colour covers columns 0 to 9. Right and bottom of a region box are exclusive, so the
    // box ends at 20 and 10.
    Rect left(0, 0, 10, 10);
    image.Erase(0xFFFF00FFu, &left);
    HRGN region = image.GetRegion(Color(255, 255, 0, 255));
    ASSERT_NE(region, nullptr);
    RECT box;
    GetRgnBox(region, &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_FALSE(PtInRegion(region, 9, 5));
    EXPECT_TRUE(PtInRegion(region, 10, 5));
    // The caller owns the returned region and has to delete it.
    DeleteObject(region);

    // More runs than one region buffer holds: a checkerboard of 2500 runs.
    SImage board;
    MakeSolid(board, 100, 50, 0xFFFF00FFu);
    // Black starts at column 0 on even rows and column 1 on odd ones, 50 single pixels a row. Row
    // 49 is odd, so column 99 is inside the region and 98 is not. Points in the first and last row
    // show that no part got lost.
    for (int y = 0; y < 50; ++y)
        for (int x = y % 2; x < 100; x += 2)
            board.SetPixel(x, y, 0xFF000000u);
    region = board.GetRegion(Color(255, 255, 0, 255));
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(PtInRegion(region, 0, 0));
    EXPECT_FALSE(PtInRegion(region, 1, 0));
    EXPECT_TRUE(PtInRegion(region, 99, 49));
    EXPECT_FALSE(PtInRegion(region, 98, 49));
    DeleteObject(region);
}

TEST(SImagePixels, HiddenFileRoundTrip)
{
    const std::string payloads[] = {"0123456789", "", std::string(1001, '\xA5')};
    for (const std::string& payload : payloads) {
        SImage image;
        MakeSolid(image, 100, 50, 0xFF336699u, PixelFormat24bppRGB);
        SFileMem file;
        file.SetData(payload.data(), int(payload.size()));
        file.Begin();
        ASSERT_TRUE(image.EncodeFile(&file)) << payload.size() << " bytes";
        if (payload.size() == 10) {
            // EncodeFile fits the picture to the payload: 100 x 50 shrinks to 4 x 2 for ten bytes.
            EXPECT_EQ(image.GetWidth(), 4);
            EXPECT_EQ(image.GetHeight(), 2);
        }
        // The hidden file survives a lossless save.
        SFileMem png;
        ASSERT_TRUE(image.Save(&png, IMAGE_PNG, 0));
        png.Begin();
        SImage loaded;
        ASSERT_TRUE(loaded.Load(&png, -1));
        SFileMem out;
        // The byte written first shows that decoding continues at the current position and does
        // not overwrite the stream. For the empty payload it is all that remains.
        out.Write("x", 1);
        ASSERT_TRUE(loaded.DecodeFile(&out)) << payload.size() << " bytes";
        EXPECT_EQ(BytesOf(out), "x" + payload);
    }
}

TEST(SImagePixels, DecodeRefusesLengthsBeyondThePicture)
{
    SImage image;
    MakeSolid(image, 3, 1, 0xFFFFFFFFu, PixelFormat24bppRGB);  // 15 in every low nibble
    SFileMem out;
    // The length read from these pixels is far more than three pixels can hold. It has to be
    // rejected before any output, so the stream stays empty.
    EXPECT_FALSE(image.DecodeFile(&out));
    EXPECT_EQ(out.GetSize(), 0);
    // Here the channels are all 0, so a picture this small is refused even without a large length
    // in it.
    SImage tiny;
    MakeSolid(tiny, 1, 1, 0xFF000000u, PixelFormat24bppRGB);
    EXPECT_FALSE(tiny.DecodeFile(&out));
}

TEST(SImagePixels, EmptyImageOperationsDoNothing)
{
    SImage empty;
    // These calls are checked only for returning normally. The ones below must also report
    // failure, and the last line shows that none of them created a picture.
    empty.Fill(0);
    empty.Flip(true, true);
    empty.Bright(nullptr, 5, IMAGE_COLOR_NONE);
    SFileMem file;
    EXPECT_FALSE(empty.Resize(3, 3));
    EXPECT_FALSE(empty.SetColorDepth(24));
    EXPECT_FALSE(empty.SetPaletteAlpha(10));
    EXPECT_FALSE(empty.Gray(nullptr));
    EXPECT_FALSE(empty.EncodeFile(&file));
    EXPECT_FALSE(empty.DecodeFile(&file));
    EXPECT_EQ(empty.GetRegion(Color(0, 0, 0)), nullptr);
    EXPECT_FALSE(empty.FloodFill(0, 0, 0));
    EXPECT_FALSE(empty.HasImage());
}

TEST(SImagePixels, PaletteAlphaOnIndexedPictures)
{
    SImage image;
    MakeSolid(image, 4, 4, 0xFF808080u, PixelFormat24bppRGB);
    // Going down to 8 bits gives the picture a palette, which SetPaletteAlpha needs.
    ASSERT_TRUE(image.SetColorDepth(8));
    ASSERT_TRUE(image.SetPaletteAlpha(0x40));
    int size = image.GetBitmap()->GetPaletteSize();
    // GDI+ gives the palette size in bytes, header and entries together, so the structure is laid
    // over a byte buffer of that size.
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    ColorPalette* palette = reinterpret_cast<ColorPalette*>(buffer.data());
    ASSERT_EQ(image.GetBitmap()->GetPalette(palette, size), Ok);
    ASSERT_GT(palette->Count, 0u);
    EXPECT_EQ(palette->Entries[0] >> 24, 0x40u);
    EXPECT_TRUE(palette->Flags & PaletteFlagsHasAlpha);
}

}  // namespace
