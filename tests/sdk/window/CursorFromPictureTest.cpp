// Cursors made from pictures and from picture files.
#include "ImageFixtures.h"
#include "SCursor.h"
#include "SFileMem.h"
#include "SdkFixture.h"

namespace {

using CursorFromPictureTest = SdkTest;

// Alpha FF makes it opaque magenta. A pixel of this colour becomes transparent in the finished
// cursor, as the (0, 0) check below shows.
const Gdiplus::ARGB kMagenta = 0xFFFF00FF;

// The AND and XOR bits of cursor pixel (x, y), and the hot spot.
struct CursorBits {
    // The pair says how the screen shows through: 1 and 0 leave it alone, 0 and 0 paint black, 0
    // and 1 paint white, 1 and 1 invert it.
    bool andBit = false, xorBit = false;
    // Stays (-1, -1) when the cursor can't be read, so a failed read can't pass for a hot spot at
    // (0, 0).
    POINT hot = {-1, -1};
};

CursorBits ReadCursor(HCURSOR cursor, int x, int y)
{
    CursorBits bits;
    ICONINFO info = {};
    if (!GetIconInfo(cursor, &info))
        return bits;
    bits.hot = {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    // A two-colour cursor keeps both planes in one mask twice as high.
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    bits.andBit = GetPixel(dc, x, y) != 0;
    // The XOR plane is the lower half. For a 32-row cursor the mask has 64 rows, so pixel (5, 7)
    // has its AND bit in row 7 and its XOR bit in row 39.
    bits.xorBit = GetPixel(dc, x, y + mask.bmHeight / 2) != 0;
    // A bitmap can't be deleted while it is selected into a DC, and GetIconInfo handed over copies
    // that the caller must delete.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return bits;
}

}  // namespace

TEST_F(CursorFromPictureTest, PictureSizesAndPixels)
{
    struct Case {
        int width, height;
        bool made;
    };
    for (Case c : {Case{24, 24, false}, Case{16, 16, true}, Case{32, 48, true}}) {
        SImage picture;
        MakeSolid(picture, c.width, c.height, kMagenta);
        SCursor cursor;
        EXPECT_EQ(cursor.CreateFromImage(&picture), c.made) << c.width << " x " << c.height;
    }
    SImage empty;
    SCursor none;
    EXPECT_FALSE(none.CreateFromImage(&empty));
    EXPECT_FALSE(none.CreateFromImage(nullptr));

    SImage picture;
    MakeSolid(picture, 32, 32, kMagenta);
    // Opaque blue marks the hot spot, and the pixel itself comes out black.
    picture.SetPixel(5, 7, 0xFF0000FF);
    picture.SetPixel(1, 1, 0xFFFFFFFF);
    // Red is neither black, white nor magenta here; it comes out with both bits set.
    picture.SetPixel(2, 1, 0xFFFF0000);
    SCursor cursor;
    ASSERT_TRUE(cursor.CreateFromImage(&picture));
    struct Pixel {
        int x, y;
        bool andBit, xorBit;
        const char* what;
    };
    for (Pixel p : {Pixel{0, 0, true, false, "transparent"}, Pixel{5, 7, false, false, "black hot spot"},
                    Pixel{1, 1, false, true, "white"}, Pixel{2, 1, true, true, "inverted"}}) {
        CursorBits bits = ReadCursor(cursor.GetHandle(), p.x, p.y);
        EXPECT_EQ(bits.andBit, p.andBit) << p.what;
        EXPECT_EQ(bits.xorBit, p.xorBit) << p.what;
    }
    CursorBits bits = ReadCursor(cursor.GetHandle(), 0, 0);
    EXPECT_EQ(bits.hot.x, 5);
    EXPECT_EQ(bits.hot.y, 7);
}

TEST_F(CursorFromPictureTest, FromAPictureFile)
{
    SImage picture;
    MakeSolid(picture, 16, 16, kMagenta);
    // Blue of 0xFD rather than 0xFF still marks the hot spot, but this pixel turns out transparent
    // instead of black.
    picture.SetPixel(3, 9, 0xFF0000FD);
    SFileMem file;
    file.WriteData("lead", 4);
    ASSERT_TRUE(picture.Save(&file, IMAGE_PNG, 0));
    // The PNG starts after the four bytes of "lead", so decoding from the beginning of the stream
    // would meet no picture.
    file.Seek(4);
    SCursor cursor;
    ASSERT_TRUE(cursor.CreateFromFile(&file)) << "decoded from the stream's position";
    CursorBits bits = ReadCursor(cursor.GetHandle(), 3, 9);
    EXPECT_EQ(bits.hot.x, 3);
    EXPECT_EQ(bits.hot.y, 9);
    EXPECT_TRUE(bits.andBit) << "a transparent hot-spot pixel";

    SFileMem garbage;
    garbage.WriteData("not a picture at all", 20);
    garbage.Begin();
    // The same object still holds the cursor made above, so this shows what a failed call does to
    // an existing one.
    EXPECT_FALSE(cursor.CreateFromFile(&garbage));
    EXPECT_EQ(cursor.GetHandle(), nullptr) << "the old cursor is released";
    EXPECT_FALSE(cursor.CreateFromFile(nullptr));
}
