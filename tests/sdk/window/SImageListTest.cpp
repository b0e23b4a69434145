/*
 * Fills image lists from pictures, picture files, tile strips and list descriptions, then copies
 * images back out as pictures and compares counts and pixels. Picture files come from encoding
 * solid colours to PNG in memory, and descriptions name such files inside a memory package.
 * Several tests first force a screen depth, a process-wide setting that a scope object restores at
 * the end of the test.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "MemoryPackage.h"
#include "SImageList.h"
#include "SdkStartup.h"

using namespace Gdiplus;

// Returns encoded file contents, not a picture, so callers can put them behind a stream or a
// package name.
std::string SolidPng(int width, int height, unsigned color)
{
    SImage image;
    image.Create(width, height, PixelFormat32bppARGB);
    image.Erase(color);
    SFileMem memory;
    image.Save(&memory, IMAGE_PNG, 0);
    return BytesOf(memory);
}

namespace {

// Plays a screen depth for one test and puts the real one back.
class ScreenDepthScope {
public:
    // The initialiser reads the old depth before the body changes it. Restoring in the destructor
    // also covers an ASSERT that leaves the test early.
    explicit ScreenDepthScope(int bits) : saved(GetScreenDepth()) { SetScreenDepth(bits); }
    ~ScreenDepthScope() { SetScreenDepth(saved); }

private:
    int saved;
};

// The picture of one list image as the list holds it.
void ListImage(const SImageList& list, int index, SImage& out)
{
    // A failed ASSERT returns from this helper only, so the calling test goes on with whatever is
    // in out.
    ASSERT_TRUE(out.FromImageList(index, list.GetHandle())) << "index " << index;
}

TEST(SImageList, CreateClampsSizes)
{
    SImageList list;
    // Neither 0 nor 300 is pulled to a nearest bound: both sides come back as 16.
    ASSERT_TRUE(list.Create(0, 300, ILC_COLOR32));
    int cx, cy;
    list.GetIconSize(&cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    list.Destroy();
    // A destroyed list reports size 0 and refuses new images instead of creating itself again.
    list.GetIconSize(&cx, &cy);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(list.GetImageCount(), 0);
    SImage picture;
    MakeSolid(picture, 4, 4, 0xFF000000u);
    EXPECT_FALSE(list.AddImage(&picture)) << "no list";
}

TEST(SImageList, AddImageScalesToTheListSize)
{
    ScreenDepthScope deep(32);
    SImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32));
    SImage picture;
    MakeSolid(picture, 32, 32, 0xFF00FF00u);
    ASSERT_TRUE(list.AddImage(&picture));
    EXPECT_EQ(picture.GetWidth(), 32) << "the caller's picture is left as it was";
    ASSERT_EQ(list.GetImageCount(), 1);
    SImage stored;
    ListImage(list, 0, stored);
    EXPECT_EQ(stored.GetWidth(), 16);
    EXPECT_EQ(PixelAt(stored, 8, 8), 0xFF00FF00u);
}

TEST(SImageList, ShallowScreenAddsMaskFromAlpha)
{
    ScreenDepthScope shallow(16);
    SImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32));
    EXPECT_EQ(list.GetBkColor(), CLR_NONE);
    SImage picture;
    MakeSolid(picture, 16, 16, 0xFFFF0000u);
    // The left half gets alpha 64 and the right half stays at 255, so columns 2 and 12 probe one
    // side each.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            picture.SetPixel(x, y, 0x40FF0000u);
    ASSERT_TRUE(list.AddImage(&picture));
    IMAGEINFO info;
    ASSERT_TRUE(ImageList_GetImageInfo(list.GetHandle(), 0, &info));
    ASSERT_NE(info.hbmMask, nullptr);
    SImage mask;
    ASSERT_TRUE(mask.FromHBitmap(info.hbmMask));
    // White mask pixels are the hidden ones. The mask bitmap serves the whole list, so columns
    // count from the image's own rectangle.
    EXPECT_EQ(PixelAt(mask, info.rcImage.left + 2, 5) & 0xFFFFFF, 0xFFFFFFu) << "alpha 64 hidden";
    EXPECT_EQ(PixelAt(mask, info.rcImage.left + 12, 5) & 0xFFFFFF, 0u) << "opaque shown";
}

TEST(SImageList, CreateFromImageCutsTiles)
{
    SImage strip;
    // 40 / 16 gives two whole tiles; the last 8 columns and the lower 4 rows are left over. Tile 1
    // covers columns 16 to 31, the blue part.
    MakeSolid(strip, 40, 20, 0xFFFF0000u);
    Rect second(16, 0, 16, 16);
    strip.Erase(0xFF0000FFu, &second);
    SImageList list;
    ASSERT_TRUE(list.CreateFromImage(&strip, 16, 16));
    ASSERT_EQ(list.GetImageCount(), 2);
    SImage tile;
    ListImage(list, 1, tile);
    EXPECT_EQ(PixelAt(tile, 3, 3) & 0xFFFFFF, 0x0000FFu);
    // A strip narrower than one tile is an error, while the flat strip with sizes of 0 gives a
    // valid list without images.
    SImage narrow;
    MakeSolid(narrow, 10, 40, 0xFFFF0000u);
    EXPECT_FALSE(list.CreateFromImage(&narrow, 16, 16));
    SImage flat;
    MakeSolid(flat, 40, 10, 0xFFFF0000u);
    ASSERT_TRUE(list.CreateFromImage(&flat, 0, 0));
    EXPECT_EQ(list.GetImageCount(), 0);
}

TEST(SImageList, DisabledLookIsGreyAndHalfTransparent)
{
    ScreenDepthScope deep(32);
    SImageList list;
    ASSERT_TRUE(list.Create(4, 4, ILC_COLOR32));
    SFileMem file;
    std::string png = SolidPng(4, 4, 0xFFFF0000u);
    file.SetData(png.data(), int(png.size()));
    file.Begin();
    ASSERT_TRUE(list.AddImageFile(&file, true));
    SImage stored;
    ListImage(list, 0, stored);
    ARGB p = PixelAt(stored, 1, 1);
    EXPECT_EQ(p >> 24, 128u);
    // The input is pure red, so equal red and blue show that the colour was really taken out.
    EXPECT_EQ((p >> 16) & 0xFF, p & 0xFF) << std::hex << p;
}

std::string ImageListFile(const std::string& body)
{
    return "MIVOKA IMAGELIST 1.0.0.0\r\n" + body;
}

// Key names vary in case on purpose, and missing.png is never put into the package.
const char kTwoSets[] =
    "[]\r\ncount=2\r\nalpha=1\r\nwidth=8\r\nheight=8\r\n"
    "[0]\r\ncount=1\r\n0_name=red.png\r\n"
    "[1]\r\nCOUNT=3\r\n0_name=red.png\r\n1_name=missing.png\r\n2_Name=blue.png\r\n";

TEST(SImageList, ReaderTakesOneSetAndFillsGaps)
{
    ScreenDepthScope deep(32);
    MemoryPackage package;
    package.Put("red.png", SolidPng(8, 8, 0xFFFF0000u));
    package.Put("blue.png", SolidPng(8, 8, 0xFF0000FFu));
    // Sets 5 and -1 do not exist and yield one image, the count of set 0.
    struct Case {
        int set;
        int count;
    } cases[] = {{1, 3}, {0, 1}, {5, 1}, {-1, 1}};
    for (const Case& c : cases) {
        std::string bytes = ImageListFile(kTwoSets);
        SFileMem file;
        file.SetData(bytes.data(), int(bytes.size()));
        file.Begin();
        SImageList list;
        ASSERT_TRUE(list.ReadImageListFile(c.set, &file, &package)) << "set " << c.set;
        EXPECT_EQ(list.GetImageCount(), c.count) << "set " << c.set;
        if (c.count != 3)
            continue;
        // Had the missing picture been skipped, blue would sit at index 1 and index 2 would not
        // exist.
        SImage third;
        ListImage(list, 2, third);
        EXPECT_EQ(PixelAt(third, 4, 4) & 0xFFFFFF, 0x0000FFu) << "indexes kept past the gap";
    }
}

TEST(SImageList, ReaderRejectsBadFiles)
{
    MemoryPackage package;
    // A set with no images is accepted, but a file with no sets is not. The last count does not
    // fit into 32 bits and must fail, not wrap.
    struct Case {
        const char* name;
        std::string bytes;
        bool result;
    } cases[] = {
        {"lower-case magic", "mivoka imagelist 1.0.0.0\r\n[]\r\ncount=1\r\n", false},
        {"no sets", ImageListFile("[]\r\ncount=0\r\n"), false},
        {"empty", "", false},
        {"empty set", ImageListFile("[]\r\ncount=1\r\n[0]\r\ncount=0\r\n"), true},
        {"absurd count", ImageListFile("[]\r\ncount=1\r\n[0]\r\ncount=99999999999\r\n"), false},
    };
    for (const Case& c : cases) {
        SFileMem file;
        file.SetData(c.bytes.data(), int(c.bytes.size()));
        file.Begin();
        SImageList list;
        EXPECT_EQ(list.ReadImageListFile(0, &file, &package), c.result) << c.name;
    }
    SFileMem file;
    SImageList list;
    EXPECT_FALSE(list.ReadImageListFile(0, &file, nullptr));
    EXPECT_FALSE(list.ReadImageListFile(0, nullptr, &package));
}

}  // namespace
