// The pictures committed in ide/shell/pictures, read as the IDE reads them:
// every number the table names is there at its size, each tile decodes, has
// colours enough to be a picture, clear corners, and looks different from
// every other tile of its list; the icons hold 16, 32 and 48 pixel images
// with alpha. With the icon set installed, the generator run again writes
// the same bytes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "IdePictureTable.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SdkStartup.h"
#include "TestPaths.h"

namespace {

// Callers put the file name straight behind this string, so it has to end in a separator.
std::string PicturesDir() { return testpaths::FromEnv("MIVOKA_PICTURES"); }

// One square of a strip, or a whole picture. The id and the index serve the failure messages;
// comparisons look at the pixels alone.
struct Tile {
    int id;
    int index;
    std::vector<uint32_t> pixels;  // 16 x 16 or the whole picture
};

// The SDK is started once before the first test and shut down after the last, so the tests of this
// suite share one running SDK.
class CommittedPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitSdk(GetModuleHandleA(nullptr), SW_HIDE, false, false, false); }
    static void TearDownTestSuite() { UninitSdk(); }
};

// The table's extension has no dot, so it is added here: number 150 with "bmp" gives 150.bmp.
std::string FileOf(const IdePicture& entry)
{
    return PicturesDir() + std::to_string(entry.id) + "." + entry.extension;
}

// Bitmaps as the project tree reads them: through a DIB section, which
// keeps their fourth byte as the opacity.
bool Decode(const std::string& path, SImage* image)
{
    // The length test comes first because size() - 4 would wrap round on a shorter path. The
    // comparison respects case, so ".BMP" would go to the general loader below.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".bmp") == 0) {
        HBITMAP loaded = static_cast<HBITMAP>(
            LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        bool made = loaded && image->FromHBitmap(loaded);
        // The bitmap handle is released whether or not the conversion worked, which is why the
        // result is kept in a variable first.
        if (loaded)
            DeleteObject(loaded);
        return made;
    }
    SFilePath file;
    return file.Open(path.c_str(), false, false, true, true) && image->Load(&file, -1);
}

// Reads row by row from the top, so the pixel at x, y lands at y * width + x; the corner indexes
// in ExpectPictureLike depend on that order. The left offset picks a tile out of a strip.
std::vector<uint32_t> Pixels(const SImage& image, int left, int width, int height)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            Gdiplus::ARGB color = 0;
            image.GetPixel(left + x, y, &color);
            out.push_back(color);
        }
    }
    return out;
}

// The colour a pixel shows on a mid-grey background.
uint32_t OnGrey(uint32_t c)
{
    // The opacity is the top byte of an ARGB value; the loop then blends the three colour bytes
    // with grey 128. A channel of 200 at opacity 128 gives (200 * 128 + 128 * 127) / 255 = 164. At
    // opacity 0 every colour gives 128, so differences nobody can see do not count.
    const int a = int(c >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int v = (int((c >> shift) & 0xFF) * a + 128 * (255 - a)) / 255;
        out |= uint32_t(v) << shift;
    }
    return out;
}

// Share of pixels, from 0 to 1, that look different on grey. Pictures of unequal size, and empty
// ones, count as wholly different.
double DifferingShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 1.0;
    int differing = 0;
    for (size_t i = 0; i < a.size(); i++) {
        uint32_t x = OnGrey(a[i]), y = OnGrey(b[i]);
        for (int shift = 0; shift < 24; shift += 8) {
            // A channel may be off by up to 24 without counting. The break makes a pixel count
            // once, however many of its channels differ.
            if (std::abs(int((x >> shift) & 0xFF) - int((y >> shift) & 0xFF)) > 24) {
                differing++;
                break;
            }
        }
    }
    return double(differing) / double(a.size());
}

// The tile must hold width * height pixels, as the corners are read by index. Colours are counted
// with their opacity, so two opacities of one colour are two entries.
void ExpectPictureLike(const Tile& tile, int width, int height)
{
    std::set<uint32_t> colours(tile.pixels.begin(), tile.pixels.end());
    EXPECT_GE(colours.size(), 8u) << "picture " << tile.id << " tile " << tile.index;
    // For a 16 x 16 tile these are 0, 15, 240 and 255.
    const size_t corners[] = {0, size_t(width - 1), size_t(width * (height - 1)), size_t(width * height - 1)};
    for (size_t corner : corners)
        EXPECT_EQ(tile.pixels[corner] >> 24, 0u) << "picture " << tile.id << " tile " << tile.index
                                                 << " corner pixel " << corner;
}

// Compares each pair once. For 16 x 16 tiles a share of 0.15 means at least 39 of the 256 pixels,
// since 38 give 0.148.
void ExpectAllDiffer(const std::vector<Tile>& tiles, const char* what)
{
    for (size_t i = 0; i < tiles.size(); i++) {
        for (size_t j = i + 1; j < tiles.size(); j++) {
            double share = DifferingShare(tiles[i].pixels, tiles[j].pixels);
            EXPECT_GE(share, 0.15) << what << ": picture " << tiles[i].id << " tile " << tiles[i].index
                                   << " and picture " << tiles[j].id << " tile " << tiles[j].index << " differ in "
                                   << int(share * 100) << "% of their pixels";
        }
    }
}

// A file that cannot be loaded gives an empty vector, which the icon test's size check then
// reports.
std::vector<char> ReadBytes(const std::string& path)
{
    SFileMem file;
    if (!file.LoadPath(path.c_str()))
        return {};
    return std::vector<char>(file.GetData(), file.GetData() + file.GetSize());
}

}  // namespace

TEST_F(CommittedPictures, EveryNumberHasItsSizeAndTilesAndTheTilesOfAListDiffer)
{
    // The list number of a table entry is used directly as the index, so those numbers must stay
    // below 8.
    std::vector<std::vector<Tile>> lists(8);
    for (int i = 0; i < IdePictureCount(); i++) {
        const IdePicture& entry = *IdePictureAt(i);
        SCOPED_TRACE(FileOf(entry));
        SImage image;
        ASSERT_TRUE(Decode(FileOf(entry), &image)) << "picture " << entry.id << " does not decode";
        ASSERT_EQ(image.GetWidth(), entry.width) << "picture " << entry.id;
        ASSERT_EQ(image.GetHeight(), entry.height) << "picture " << entry.id;
        // Strips are cut into tiles 16 pixels wide; a single picture is one tile of its full
        // width. Ten tiles therefore need a width of 160.
        const int tileWidth = entry.tiles > 1 ? 16 : entry.width;
        ASSERT_EQ(tileWidth * entry.tiles, entry.width) << "picture " << entry.id;
        std::vector<Tile> strip;
        for (int t = 0; t < entry.tiles; t++) {
            Tile tile{entry.id, t, Pixels(image, t * tileWidth, tileWidth, entry.height)};
            ExpectPictureLike(tile, tileWidth, entry.height);
            strip.push_back(tile);
            if (entry.list != LIST_NONE)
                lists[size_t(entry.list)].push_back(tile);
        }
        ExpectAllDiffer(strip, "tiles of one strip");
    }
    // Tiles from different pictures meet here. Slot 0 is not compared.
    for (size_t list = 1; list < lists.size(); list++)
        ExpectAllDiffer(lists[list], "pictures of one list");
    EXPECT_EQ(lists[LIST_COMMANDS].size(), 47u) << "150 to 196";
}

// The icon files hold their images (16, 32 and 48 pixels, the setup
// stub's 24 too), 32 bits each, whose opacity varies (clear corners, soft
// edges), and Windows makes icons of them at each size.
TEST_F(CommittedPictures, IconsHoldTheirSizesWithAlpha)
{
    for (const IdeIcon& icon : kIdeIcons) {
        std::string path = PicturesDir() + icon.file;
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        SCOPED_TRACE(path);
        std::vector<char> bytes = ReadBytes(path);
        int count = 0;
        // The sizes end at the first zero or after four entries; testing the count first keeps the
        // index inside the array.
        while (count < 4 && icon.sizes[count] != 0)
            count++;
        // An icon file starts with 6 bytes and a 16 byte entry per image, 54 bytes for three
        // images. This must hold before the entries are read by index.
        ASSERT_GE(bytes.size(), 6u + 16 * size_t(count)) << icon.program;
        // The numbers are stored low byte first. Without the uint8_t cast a byte of 0x80 or more
        // would turn negative and spoil the bits above it.
        auto u16 = [&](size_t at) { return int(uint8_t(bytes[at])) | int(uint8_t(bytes[at + 1])) << 8; };
        auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
        ASSERT_EQ(u16(4), count);
        for (int i = 0; i < count; i++) {
            // The second image's entry starts at byte 22. Within an entry the width is at 0, the
            // bit depth at 6, the data length at 8 and the data offset at 12.
            const size_t entry = 6 + 16 * size_t(i);
            const int size = icon.sizes[i];
            EXPECT_EQ(int(uint8_t(bytes[entry])), size);
            EXPECT_EQ(u16(entry + 6), 32);
            const uint32_t length = u32(entry + 8), offset = u32(entry + 12);
            // Must come before the image's address and length are handed to Windows and its pixels
            // are read.
            ASSERT_LE(size_t(offset) + length, bytes.size());
            HICON made = CreateIconFromResourceEx(reinterpret_cast<BYTE*>(&bytes[offset]), length, TRUE, 0x00030000,
                                                  size, size, 0);
            EXPECT_NE(made, nullptr) << "size " << size;
            if (made)
                DestroyIcon(made);
            std::set<uint32_t> alphas, colours;
            for (int p = 0; p < size * size; p++) {
                // The pixels follow a 40 byte bitmap header, four bytes each with the opacity
                // last, so it ends up in the top byte here.
                uint32_t c = u32(offset + 40 + 4 * size_t(p));
                alphas.insert(c >> 24);
                colours.insert(c);
            }
            EXPECT_GE(alphas.size(), 3u) << "size " << size;
            EXPECT_GE(colours.size(), 16u) << "size " << size;
            EXPECT_EQ(u32(offset + 40) >> 24, 0u) << "a corner of size " << size;
        }
    }
}

// Run only where the icon set is installed (the generator's machine): the
// pictures come out byte for byte as committed.
TEST_F(CommittedPictures, TheGeneratorRunAgainWritesTheSameBytes)
{
    const char* set = std::getenv("MIVOKA_ICON_SET");
    const char* generator = std::getenv("MIVOKA_PICTURE_GENERATOR");
    if (!set || !generator || GetFileAttributesA((std::string(set) + "\\16x16\\actions\\edit-copy.png").c_str()) ==
                                  INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "the icon set is not installed";
    const std::string out = testpaths::TempDir() + "regenerated";
    CreateDirectoryA(out.c_str(), nullptr);
    // Each path is quoted so that a space in it does not split the argument.
    std::string command = std::string("\"") + generator + "\" \"" + set + "\" \"" + out + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    // Starts as a failure, so an exit code that could not be fetched does not pass for success.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(code, 0u);
    std::vector<std::string> files;
    for (int i = 0; i < IdePictureCount(); i++)
        files.push_back(std::to_string(IdePictureAt(i)->id) + "." + IdePictureAt(i)->extension);
    for (const IdeIcon& icon : kIdeIcons)
        files.push_back(icon.file);
    // Taken by value, because the separators are changed in the name itself.
    for (std::string file : files) {
        for (char& c : file)
            c = c == '/' ? '\\' : c;
        EXPECT_TRUE(ReadBytes(out + "\\" + file) == ReadBytes(PicturesDir() + file)) << file << " differs";
    }
}
