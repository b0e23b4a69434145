// SCanvas drawing read back from an off-screen SCanvasBitmap.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "SCanvas.h"
#include "SDisk.h"
#include "SdkStartup.h"
#include "TestPaths.h"

namespace {

// Tells how many pixels in the box match the colour exactly; a blended shade does not count. The
// right and bottom edges are excluded, so {2, 2, 6, 6} covers 4 * 4 = 16 pixels.
int Count(const SCanvasBitmap& bitmap, const RECT& box, COLORREF colour)
{
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            count += bitmap.GetPixel(x, y) == colour;
    return count;
}

class Canvas : public ::testing::Test
{
protected:
    // GoogleTest runs SetUp and TearDown around each test body. The bitmaps, fonts and canvases
    // are locals of that body, so they are destroyed before UninitSdk runs.
    void SetUp() override { InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false); }
    void TearDown() override { UninitSdk(); }
};

}  // namespace

TEST_F(Canvas, FillsFramesPixelsAndHatching)
{
    SCanvasBitmap bitmap;
    // A zero or negative side is refused, and the same object can still be created properly
    // afterwards.
    EXPECT_FALSE(bitmap.Create(0, 10, 0));
    EXPECT_FALSE(bitmap.Create(10, -1, 0));
    ASSERT_TRUE(bitmap.Create(64, 32, RGB(255, 255, 255)));
    EXPECT_EQ(bitmap.GetPixel(64, 0), CLR_INVALID);
    EXPECT_EQ(bitmap.GetPixel(-1, 0), CLR_INVALID);
    SCanvas canvas(bitmap.GetDC());
    canvas.Fill({2, 2, 6, 6}, RGB(1, 2, 3));
    canvas.Fill({8, 8, 8, 20}, RGB(1, 2, 3));  // empty: nothing
    EXPECT_EQ(Count(bitmap, {0, 0, 64, 32}, RGB(1, 2, 3)), 16);
    canvas.Frame({10, 10, 20, 15}, RGB(255, 0, 0));
    // The box is 10 wide and 5 high: two full rows of 10, plus 3 more pixels on each side between
    // them, make 26. The pixel at (15, 12) lies inside the frame and keeps the white background.
    EXPECT_EQ(Count(bitmap, {0, 0, 64, 32}, RGB(255, 0, 0)), 2 * 10 + 2 * 3);
    EXPECT_EQ(bitmap.GetPixel(15, 12), RGB(255, 255, 255));
    canvas.SetPixel(30, 3, RGB(0, 0, 255));
    EXPECT_EQ(bitmap.GetPixel(30, 3), RGB(0, 0, 255));
    const RECT hatch = {32, 16, 64, 32};
    canvas.FillHatch(hatch, RGB(208, 208, 208), RGB(236, 251, 231));
    const int lines = Count(bitmap, hatch, RGB(208, 208, 208));
    const int back = Count(bitmap, hatch, RGB(236, 251, 231));
    EXPECT_GT(lines, 0);
    EXPECT_GT(back, lines);
    // The two colours together must account for all 512 pixels of the box, so no white remains and
    // no third shade appears.
    EXPECT_EQ(lines + back, 32 * 16);
}

TEST_F(Canvas, TextInItsColourAndThePictureSaved)
{
    SCanvasFont font;
    ASSERT_TRUE(font.Create("courier new", 10));
    EXPECT_GT(font.GetCellWidth(), 0);
    EXPECT_GT(font.GetLineHeight(), font.GetCellWidth());
    SCanvasBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(200, 40, RGB(255, 255, 255)));
    SCanvas canvas(bitmap.GetDC());
    canvas.SetFont(&font);
    canvas.Text("WWW", 3, {0, 0, 100, 20}, RGB(0, 0, 255));
    // The box starts at x = 0 but is far wider than three letters, so right-aligned ink has to
    // stay out of its left half, which the last count checks.
    canvas.Text("WWW", 3, {0, 20, 196, 40}, RGB(0, 128, 0), 2);
    EXPECT_GT(Count(bitmap, {0, 0, 100, 20}, RGB(0, 0, 255)), 0);
    EXPECT_EQ(Count(bitmap, {100, 0, 200, 20}, RGB(0, 0, 255)), 0);
    // Right-aligned: the ink ends at the box's right edge.
    EXPECT_GT(Count(bitmap, {150, 20, 196, 40}, RGB(0, 128, 0)), 0);
    EXPECT_EQ(Count(bitmap, {0, 20, 100, 40}, RGB(0, 128, 0)), 0);
    const std::string path = testpaths::TempDir() + "canvas.png";
    ASSERT_TRUE(bitmap.SavePng(path.c_str()));
    SDisk disk;
    EXPECT_TRUE(disk.IsFile(path.c_str()));
}
