/*
 * Covers the picture class from creation through loading, saving and drawing to exchange with
 * bitmaps, pixel arrays and system image lists. Saving and loading go through memory streams,
 * whose position matters: data is written and read from where the stream stands. Drawing tests
 * paint into a clear canvas through a GDI+ Graphics held in an inner block, and inspect the canvas
 * once that object is gone. Failure tests check the return value together with what is left in the
 * picture, the stream or the file on disk.
 */
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "SFilePath.h"
#include "TestPaths.h"

using namespace Gdiplus;

namespace {

// A picture whose every pixel differs, so that a shifted or scaled copy shows.
void MakePattern(SImage& image, int width, int height, PixelFormat format)
{
    // A failed ASSERT leaves only this function; the calling test keeps running.
    ASSERT_TRUE(image.Create(width, height, format));
    // Each term has to stay below 256 or it spills into the next channel: column 8 gives 240,
    // column 9 would give 270. That limits patterns to 9 columns and 7 rows; the largest used here
    // is 8 x 6.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, 0xFF000000u | ARGB(x * 30) << 16 | ARGB(y * 40) << 8 | ARGB(x * 7 + y));
}

TEST(SImage, NewImageHasInitialStateAndDrawModeIsChecked)
{
    SImage image;
    EXPECT_FALSE(image.HasImage());
    EXPECT_EQ(image.GetBackColor(), IMAGE_COLOR_NONE);
    EXPECT_EQ(image.GetTransparentColor(), IMAGE_COLOR_NONE);
    EXPECT_EQ(image.GetDrawMode(), 0);
    EXPECT_EQ(image.GetWidth(), 0);
    // SetDrawMode returns the mode it replaces, not the new one. Both 13 and -1 are outside the
    // valid range and set mode 0, which is why DRAW_FIT comes back from the second call and 0 from
    // the third.
    EXPECT_EQ(image.SetDrawMode(DRAW_FIT), 0);
    EXPECT_EQ(image.SetDrawMode(13), DRAW_FIT);
    EXPECT_EQ(image.GetDrawMode(), 0);
    EXPECT_EQ(image.SetDrawMode(-1), 0);
    EXPECT_EQ(image.GetDrawMode(), 0);
}

TEST(SImage, PixelFormatBitsTables)
{
    struct Case {
        PixelFormat format;
        int bits;
    } cases[] = {{PixelFormat1bppIndexed, 1},   {PixelFormat4bppIndexed, 4},
                 {PixelFormat8bppIndexed, 8},   {PixelFormat16bppRGB555, 16},
                 {PixelFormat16bppGrayScale, 16}, {PixelFormat24bppRGB, 24},
                 {PixelFormat32bppPARGB, 32},   {PixelFormat48bppRGB, 48},
                 {PixelFormat64bppARGB, 64},    {PixelFormatUndefined, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PixelFormatToBits(c.format), c.bits) << "format " << c.format;
    // The way back from bits to a format is not an exact inverse: several formats share 16 or 64
    // bits and one is picked for each. A count without a format, such as 2, gives 0.
    EXPECT_EQ(BitsToPixelFormat(16), PixelFormat16bppRGB565);
    EXPECT_EQ(BitsToPixelFormat(64), PixelFormat64bppPARGB);
    EXPECT_EQ(BitsToPixelFormat(2), PixelFormat(0));
    // Alpha is dropped and the channel order reversed: red 0x11 moves from the third byte to the
    // lowest.
    EXPECT_EQ(ColorToRgb(0x80112233u), COLORREF(0x332211));
}

TEST(SImage, SaveAndLoadRoundTrips)
{
    // Wine's GIF encoder writes files that its own decoder refuses: GIF
    // reading is checked on a fixture below.
    struct Case {
        // Format 7 is no known format and is written as BMP. The reloads flag skips reading back,
        // and lossless decides whether pixels must match exactly.
        int format;
        const char* magic;
        bool reloads;
        bool lossless;
    } cases[] = {{IMAGE_BMP, "BM", true, true},
                 {IMAGE_PNG, "\x89PNG", true, true},
                 {IMAGE_JPEG, "\xFF\xD8", true, false},
                 {IMAGE_GIF, "GIF8", false, false},
                 {7, "BM", true, true}};
    SImage source;
    MakePattern(source, 8, 6, PixelFormat24bppRGB);
    for (const Case& c : cases) {
        SFileMem memory;
        // These four bytes stand before the picture, so Save must continue at the stream position.
        // The signature is therefore compared from offset 4, and loading starts there as well.
        memory.Write("head", 4);
        ASSERT_TRUE(source.Save(&memory, c.format, 0)) << "format " << c.format;
        std::string bytes = BytesOf(memory);
        ASSERT_EQ(bytes.compare(4, strlen(c.magic), c.magic), 0) << "format " << c.format;
        if (!c.reloads)
            continue;
        memory.Seek(4);
        SImage loaded;
        ASSERT_TRUE(loaded.Load(&memory, -1)) << "format " << c.format;
        // With length -1, Load takes the rest of the stream and leaves the position at its end.
        EXPECT_TRUE(memory.IsEnd());
        ASSERT_EQ(loaded.GetWidth(), 8);
        ASSERT_EQ(loaded.GetHeight(), 6);
        if (!c.lossless)
            continue;
        // Comparing all pixels also catches swapped channels and rows stored upside down, which
        // equal sizes would not show.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(PixelAt(loaded, x, y), PixelAt(source, x, y))
                    << "format " << c.format << " at " << x << "," << y;
    }
}

TEST(SImage, GifFileLoadsWithItsPalette)
{
    // 2 x 2, palette red, green, blue, white; one pixel of each.
    const char gif[] = "\x47\x49\x46\x38\x39\x61\x02\x00\x02\x00\xF1\x00\x00\xFF\x00\x00\x00"
                       "\xFF\x00\x00\x00\xFF\xFF\xFF\xFF\x2C\x00\x00\x00\x00\x02\x00\x02\x00"
                       "\x00\x02\x04\x04\x43\x71\x05\x00\x3B";
    SFileMem memory;
    // The data contains zero bytes, so its length comes from sizeof, less the terminator that the
    // literal adds.
    memory.SetData(gif, int(sizeof gif - 1));
    memory.Begin();
    SImage image;
    ASSERT_TRUE(image.Load(&memory, -1));
    ASSERT_EQ(image.GetWidth(), 2);
    EXPECT_EQ(PixelAt(image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(image, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(image, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(image, 1, 1), 0xFFFFFFFFu);
}

TEST(SImage, PngKeepsAlpha)
{
    SImage source;
    // Half transparent red must come back bit for bit, so neither alpha may be lost nor the colour
    // be scaled by it.
    MakeSolid(source, 4, 4, 0x80FF0000u);
    SFileMem memory;
    ASSERT_TRUE(source.Save(&memory, IMAGE_PNG, 0));
    memory.Begin();
    SImage loaded;
    ASSERT_TRUE(loaded.Load(&memory, -1));
    EXPECT_EQ(PixelAt(loaded, 2, 2), 0x80FF0000u);
}

TEST(SImage, LoadFailuresLeaveTheImageEmpty)
{
    SImage picture;
    MakeSolid(picture, 4, 4, 0xFF00FF00u);
    SFileMem png;
    ASSERT_TRUE(picture.Save(&png, IMAGE_PNG, 0));
    // Keeps the complete file so that a shortened one can be cut from it below.
    std::string good = BytesOf(png);

    SImage image;
    MakeSolid(image, 2, 2, 0xFFFFFFFFu);
    png.Begin();
    // The image held a 2 x 2 picture before this call. A failed load drops the old picture instead
    // of keeping it.
    EXPECT_FALSE(image.Load(&png, 0)) << "length 0";
    EXPECT_FALSE(image.HasImage());
    // From here nothing is left to read, so -1 amounts to a length of 0.
    png.SeekEnd();
    EXPECT_FALSE(image.Load(&png, -1)) << "at the end";
    SFileMem cut;
    cut.SetData(good.data(), int(good.size()) / 2);
    cut.Begin();
    EXPECT_FALSE(image.Load(&cut, -1)) << "truncated";
    EXPECT_FALSE(image.Load(nullptr, -1));
    // A length beyond the stream takes what is there.
    png.Begin();
    EXPECT_TRUE(image.Load(&png, 1 << 30));
}

TEST(SImage, SaveWithoutImageOrStreamFails)
{
    SImage empty;
    SFileMem memory;
    // Without a picture Save fails before writing, so the stream stays empty.
    EXPECT_FALSE(empty.Save(&memory, IMAGE_PNG, 0));
    EXPECT_EQ(memory.GetSize(), 0);
    SImage image;
    MakeSolid(image, 2, 2, 0xFF000000u);
    EXPECT_FALSE(image.Save(nullptr, IMAGE_PNG, 0));
}

TEST(SImage, FailedWriteIsReportedAndLeavesTheFileAlone)
{
    std::string path = testpaths::TempDir() + "readonly-target.bin";
    SFileMem original;
    original.Write("old contents", 12);
    ASSERT_TRUE(original.SavePath(path.c_str()));
    SImage image;
    MakeSolid(image, 3, 3, 0xFF112233u);
    {
        // The block ends this object's life before the file is read again below. The position is
        // moved to the end, so a write that got through would show as extra bytes after the old
        // text.
        SFilePath reading;
        ASSERT_TRUE(reading.Open(path.c_str(), false, false, true, true));
        reading.SeekEnd();
        EXPECT_FALSE(image.Save(&reading, IMAGE_PNG, 0));
    }
    SFileMem after;
    ASSERT_TRUE(after.LoadPath(path.c_str()));
    EXPECT_EQ(BytesOf(after), "old contents");
}

TEST(SImage, CreateRefusesOverlargeSizes)
{
    SImage image;
    EXPECT_FALSE(image.Create(0, 10, PixelFormat32bppARGB));
    // At 4 bytes a pixel this would need 19.6 billion bytes, more than 32 bits can count.
    EXPECT_FALSE(image.Create(70000, 70000, PixelFormat32bppARGB));
    EXPECT_FALSE(image.HasImage());
    // 65536 x 65536 is 2^32, which becomes 0 in 32-bit arithmetic and could then pass for a small
    // size. 16384 x 16384 is 2^28 pixels and still accepted.
    EXPECT_FALSE(IsSaneImageSize(65536, 65536));
    EXPECT_TRUE(IsSaneImageSize(16384, 16384));
}

// Draws a solid 10 x 10 red picture with a mode into a cleared canvas and
// answers where the opaque pixels landed.
Rect DrawnBox(int mode, const Rect& dest, int imageWidth = 10, int imageHeight = 10)
{
    SImage picture;
    MakeSolid(picture, imageWidth, imageHeight, 0xFFFF0000u);
    picture.SetDrawMode(mode);
    SImage canvas;
    // The canvas starts with alpha 0, so opaque pixels can only come from the drawing. It has room
    // for the farthest destination below, which ends at 300, 150.
    MakeSolid(canvas, 320, 240, 0);
    {
        // The block destroys the Graphics before the canvas is read, so the drawing is finished by
        // then.
        Graphics graphics(canvas.GetBitmap());
        // Whole pixels, so that the edges of a scaled picture are sharp.
        graphics.SetInterpolationMode(InterpolationModeNearestNeighbor);
        graphics.SetPixelOffsetMode(PixelOffsetModeHalf);
        picture.Draw(nullptr, &dest, nullptr, &graphics);
    }
    return OpaqueBox(canvas);
}

TEST(SImage, DrawModesPlaceThePicture)
{
    // In a 100 x 50 destination the spare room is 90 x 40, so centring gives 45 and 20.
    // DRAW_FITZOOM enlarges by the smaller ratio, 50 / 10 = 5, to 50 x 50 at x (100 - 50) / 2 =
    // 25, while DRAW_FIT never enlarges. Positions count from the destination's corner: 200 + 45 =
    // 245. A destination smaller than the picture cuts it, as the 6 x 6 case shows.
    struct Case {
        int mode;
        Rect dest;
        Rect want;
    } cases[] = {
        {DRAW_TOPLEFT, Rect(0, 0, 100, 50), Rect(0, 0, 10, 10)},
        {DRAW_TOPCENTER, Rect(0, 0, 100, 50), Rect(45, 0, 10, 10)},
        {DRAW_TOPRIGHT, Rect(0, 0, 100, 50), Rect(90, 0, 10, 10)},
        {DRAW_MIDDLELEFT, Rect(0, 0, 100, 50), Rect(0, 20, 10, 10)},
        {DRAW_MIDDLERIGHT, Rect(0, 0, 100, 50), Rect(90, 20, 10, 10)},
        {DRAW_BOTTOMLEFT, Rect(0, 0, 100, 50), Rect(0, 40, 10, 10)},
        {DRAW_BOTTOMCENTER, Rect(0, 0, 100, 50), Rect(45, 40, 10, 10)},
        {DRAW_BOTTOMRIGHT, Rect(0, 0, 100, 50), Rect(90, 40, 10, 10)},
        {DRAW_CENTER, Rect(0, 0, 100, 50), Rect(45, 20, 10, 10)},
        {DRAW_STRETCH, Rect(0, 0, 100, 50), Rect(0, 0, 100, 50)},
        {DRAW_TILE, Rect(5, 5, 100, 50), Rect(5, 5, 100, 50)},
        {DRAW_FIT, Rect(0, 0, 100, 50), Rect(45, 20, 10, 10)},
        {DRAW_FITZOOM, Rect(0, 0, 100, 50), Rect(25, 0, 50, 50)},
        {DRAW_FIT, Rect(200, 100, 100, 50), Rect(245, 120, 10, 10)},
        {DRAW_BOTTOMRIGHT, Rect(0, 0, 6, 6), Rect(0, 0, 6, 6)},
    };
    // Wine's scaled drawing may lose the outermost column of a scaled picture.
    auto within = [](const Rect& a, const Rect& b, int slack) {
        // Compares all four edges, so an error in position cannot hide behind a matching size.
        return abs(a.X - b.X) <= slack && abs(a.Y - b.Y) <= slack &&
               abs(a.GetRight() - b.GetRight()) <= slack && abs(a.GetBottom() - b.GetBottom()) <= slack;
    };
    for (const Case& c : cases) {
        Rect got = DrawnBox(c.mode, c.dest);
        // Only the two modes that enlarge get one pixel of slack; the others must match exactly.
        bool scaled = c.mode == DRAW_STRETCH || c.mode == DRAW_FITZOOM;
        EXPECT_TRUE(within(got, c.want, scaled ? 1 : 0)) << "mode " << c.mode << " into " << Describe(c.dest)
                                        << ": got " << Describe(got) << ", want " << Describe(c.want);
    }
}

TEST(SImage, CentreModeCutsTheSourceToTheDestination)
{
    // Columns 0-19 blue, 20-79 red, 80-99 green: only the red part fits into 60 pixels.
    SImage picture;
    MakeSolid(picture, 100, 50, 0xFF0000FFu);
    Rect red(20, 0, 60, 50), green(80, 0, 20, 50);
    picture.Erase(0xFFFF0000u, &red);
    picture.Erase(0xFF00FF00u, &green);
    // The overhang is split evenly: (100 - 60) / 2 = 20 source columns are dropped on each side.
    // The height fits, so the picture moves down by (60 - 50) / 2 = 5 rows.
    picture.SetDrawMode(DRAW_CENTER);
    SImage canvas;
    MakeSolid(canvas, 80, 80, 0);
    {
        Graphics graphics(canvas.GetBitmap());
        Rect dest(0, 0, 60, 60);
        picture.Draw(nullptr, &dest, nullptr, &graphics);
    }
    EXPECT_TRUE(OpaqueBox(canvas).Equals(Rect(0, 5, 60, 50))) << Describe(OpaqueBox(canvas));
    // The outer columns 0 and 59 would turn blue or green if the source were shifted by one pixel
    // or squeezed to fit.
    for (int x : {0, 30, 59})
        EXPECT_EQ(PixelAt(canvas, x, 30), 0xFFFF0000u) << "x " << x;
}

TEST(SImage, BackgroundFillsOnlyWhatThePictureLeaves)
{
    // A real colour is painted opaque around the picture. The two special values leave the canvas
    // untouched there.
    struct Case {
        uint32_t back;
        ARGB outside;
    } cases[] = {{0x00FF00u, 0xFF00FF00u}, {IMAGE_COLOR_TRANSPARENT, 0}, {IMAGE_COLOR_NONE, 0}};
    for (const Case& c : cases) {
        SImage picture;
        MakeSolid(picture, 10, 10, 0xFFFF0000u);
        picture.SetBackColor(c.back);
        SImage canvas;
        MakeSolid(canvas, 40, 40, 0);
        {
            Graphics graphics(canvas.GetBitmap());
            Rect dest(0, 0, 30, 30);
            picture.Draw(nullptr, &dest, nullptr, &graphics);
        }
        // The picture lands in the top left corner. The points probe the picture, the space
        // diagonally below it, the space to its right and, last, a spot beyond the 30 x 30
        // destination that no background may reach.
        EXPECT_EQ(PixelAt(canvas, 5, 5), 0xFFFF0000u) << "back " << c.back;
        EXPECT_EQ(PixelAt(canvas, 20, 20), c.outside) << "back " << c.back;
        EXPECT_EQ(PixelAt(canvas, 20, 5), c.outside) << "back " << c.back;
        EXPECT_EQ(PixelAt(canvas, 35, 35), 0u) << "outside the destination, back " << c.back;
    }
}

TEST(SImage, KeyColourPixelsAreNotDrawn)
{
    SImage picture;
    MakeSolid(picture, 10, 10, 0xFF0000FFu);
    // Only the left five columns get the key colour, so the blue half shows that other pixels are
    // still drawn.
    Rect left(0, 0, 5, 10);
    picture.Erase(0xFFFF0000u, &left);
    picture.SetTransparentColor(0x0000FF);  // RGB value: pure red
    SImage canvas;
    MakeSolid(canvas, 10, 10, 0);
    {
        Graphics graphics(canvas.GetBitmap());
        picture.DrawAt(&graphics, 0, 0, -1, -1);
    }
    EXPECT_EQ(PixelAt(canvas, 2, 5), 0u);
    EXPECT_EQ(PixelAt(canvas, 7, 5), 0xFF0000FFu);
}

TEST(SImage, CopiesAndConversions)
{
    SImage source;
    MakePattern(source, 6, 4, PixelFormat32bppARGB);

    SImage copy;
    copy.Assign(&source);
    ASSERT_EQ(copy.GetColorDepth(), 32);
    EXPECT_EQ(PixelAt(copy, 5, 3), PixelAt(source, 5, 3));

    SImage part;
    // Arguments are x, y, width and height, so pixel 0, 0 of the part is pixel 2, 1 of the source.
    // With -1 for both sides the whole picture is taken.
    ASSERT_TRUE(part.LoadImage(&source, 2, 1, 3, 2));
    EXPECT_EQ(part.GetWidth(), 3);
    EXPECT_EQ(PixelAt(part, 0, 0), PixelAt(source, 2, 1));
    SImage whole;
    ASSERT_TRUE(whole.LoadImage(&source, 0, 0, -1, -1));
    EXPECT_EQ(whole.GetWidth(), 6);
    SImage empty;
    // An empty source makes the copy fail and also clears the picture that the target held.
    EXPECT_FALSE(whole.LoadImage(&empty, 0, 0, -1, -1));
    EXPECT_FALSE(whole.HasImage());

    uint8_t* buffer = source.GetPixelBuffer();
    ASSERT_NE(buffer, nullptr);
    ARGB last = PixelAt(source, 5, 3);
    // Rows follow each other without padding: row 3 of 6 pixels plus column 5 is pixel 23, at byte
    // 92. Bytes run blue, green, red, alpha.
    const uint8_t* p = buffer + (3 * 6 + 5) * 4;
    EXPECT_EQ(ARGB(p[0] | p[1] << 8 | p[2] << 16 | ARGB(p[3]) << 24), last);
    // The buffer belongs to the caller and was allocated as an array.
    delete[] buffer;

    HBITMAP handle = source.GetHBitmap32();
    ASSERT_NE(handle, nullptr);
    SImage back;
    ASSERT_TRUE(back.FromHBitmap(handle));
    // The handle goes before the pixels are read, so the picture must hold its own copy of them.
    DeleteObject(handle);
    EXPECT_EQ(back.GetColorDepth(), 32);
    EXPECT_EQ(PixelAt(back, 5, 3), last);
}

// A refused call leaves a failure in the picture's GDI+ object; no later
// copy of the picture may take that failure for its own.
TEST(SImage, CopiesAfterARefusedCall)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. All coordinates
        // used lie outside the 6 x 4 picture.
        void (*fail)(SImage* picture);
    } cases[] = {
        {"area outside", [](SImage* picture) {
             SImage part;
             EXPECT_FALSE(part.LoadImage(picture, 10, 10, 4, 4));
         }},
        {"GetPixel outside", [](SImage* picture) {
             ARGB color = 0;
             EXPECT_FALSE(picture->GetPixel(9, 9, &color));
         }},
        {"SetPixel outside", [](SImage* picture) { EXPECT_NE(picture->SetPixel(-1, 9, 0xFF000000u), Ok); }},
    };
    for (const Case& c : cases) {
        SImage picture;
        MakePattern(picture, 6, 4, PixelFormat32bppARGB);
        c.fail(&picture);
        SImage copy;
        EXPECT_TRUE(copy.LoadImage(&picture, 0, 0, -1, -1)) << c.what;
        EXPECT_EQ(PixelAt(copy, 5, 3), PixelAt(picture, 5, 3)) << c.what;
        // The failure is provoked again before each further operation, since the calls in between
        // may already have cleared the stored status. Whole copy, partial copy and depth change
        // are thus each tested right after a refusal.
        c.fail(&picture);
        SImage part;
        EXPECT_TRUE(part.LoadImage(&picture, 1, 1, 2, 2)) << c.what;
        c.fail(&picture);
        EXPECT_TRUE(picture.SetColorDepth(24)) << c.what;
        EXPECT_EQ(picture.GetColorDepth(), 24) << c.what;
    }
}

TEST(SImage, MaskBitmapOnlyForAlphaPictures)
{
    SImage opaque;
    MakeSolid(opaque, 4, 4, 0xFF102030u, PixelFormat24bppRGB);
    // A 24-bit picture has no alpha to derive a mask from, so there is no bitmap to delete either.
    EXPECT_EQ(opaque.CreateMaskBitmap(), nullptr);

    SImage half;
    MakeSolid(half, 16, 2, 0xFF102030u);
    // Column 0 sits on the threshold with alpha 128 and the other seven have alpha 16; columns 8
    // to 15 stay opaque.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            half.SetPixel(x, y, x == 0 ? 0x80102030u : 0x10102030u);  // 128 counts as clear
    HBITMAP mask = half.CreateMaskBitmap();
    ASSERT_NE(mask, nullptr);
    // Two rows of 2 bytes need only 4, so the buffer has room to spare.
    uint8_t bits[8] = {};
    GetBitmapBits(mask, sizeof bits, bits);
    DeleteObject(mask);
    // Row of 16 pixels = 2 bytes: the transparent left half is white.
    EXPECT_EQ(bits[0], 0xFF);
    EXPECT_EQ(bits[1], 0x00);
}

TEST(SImage, SetPixelsFillsRowByRow)
{
    // The colours differ only in their lowest byte, which makes a wrong index visible.
    ARGB colors[6] = {1u | 0xFF000000u, 2u | 0xFF000000u, 3u | 0xFF000000u,
                      4u | 0xFF000000u, 5u | 0xFF000000u, 6u | 0xFF000000u};
    SImage image;
    image.SetBackColor(0x123456);
    ASSERT_TRUE(image.SetPixels(3, 2, colors));
    // A pixel's index is y * 3 + x, so 2, 0 is the third colour and 0, 1 the fourth.
    EXPECT_EQ(PixelAt(image, 2, 0), colors[2]);
    EXPECT_EQ(PixelAt(image, 0, 1), colors[3]);
    // SetPixels also resets the settings: the background chosen above is gone and the mode is
    // centred, not the 0 of a new picture.
    EXPECT_EQ(image.GetDrawMode(), DRAW_CENTER);
    EXPECT_EQ(image.GetBackColor(), IMAGE_COLOR_NONE);
}

TEST(SImage, FromImageListTakesStripOrOneImage)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_COLOR32, 0, 4);
    ASSERT_NE(list, nullptr);
    for (ARGB color : {0xFFFF0000u, 0xFF00FF00u}) {
        SImage tile;
        MakeSolid(tile, 4, 4, color);
        HBITMAP handle = tile.GetHBitmap32();
        // The list copies the bitmap, so the handle can be deleted at once.
        ImageList_Add(list, handle, nullptr);
        DeleteObject(handle);
    }
    SImage image;
    ASSERT_TRUE(image.FromImageList(1, list));
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(PixelAt(image, 1, 1) & 0xFFFFFF, 0x00FF00u);
    ASSERT_TRUE(image.FromImageList(-1, list));
    // Index -1 takes the whole strip. Two 4 x 4 images make 32 pixels, and the check allows more
    // because a list may keep spare room for growth.
    EXPECT_GE(image.GetWidth() * image.GetHeight(), 32);
    // With two images, index 2 is the first one past the end. Below zero only -1 has a meaning,
    // and a refused index leaves the picture empty.
    EXPECT_FALSE(image.FromImageList(2, list));
    EXPECT_FALSE(image.FromImageList(-2, list));
    EXPECT_FALSE(image.HasImage());
    ImageList_Destroy(list);
}

}  // namespace
