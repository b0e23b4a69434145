// ide_pictures: draws the IDE's pictures into a folder with the SDK's image
// writer: the menu, tool-bar and alerts pictures, the class pictures, the
// start-up picture, the skin, the dialog editor's module placeholder, the
// source editor's member-list pictures, the error balloon, the project tree's bitmaps, and the icons (the IDE's own and
// the default icon of built executables). The IDE embeds the folder's files; rerun
// this after changing a picture and commit what it wrote.
//
//   ide_pictures <folder>
//
// Every picture is a plain coloured tile with a mark of its number, so that
// two pictures never look alike.
#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "SFileMem.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SdkStartup.h"

namespace {

struct PictureRange {
    int first;
    int last;
    int size;
};

// PNG resources: 150-196 menu, tool-bar and alerts pictures (16 x 16),
// 221-231 the dialog editor's tool pictures, 280-295 the class pictures
// (32 x 32; the IDE also shrinks them to 16 x 16).
const PictureRange kTiles[] = {{150, 196, 16}, {221, 231, 16}, {280, 295, 32}};

uint32_t ColorOf(int id)
{
    uint32_t hash = uint32_t(id) * 2654435761u;
    uint32_t r = 60 + (hash >> 24) % 160, g = 60 + (hash >> 16) % 160, b = 60 + (hash >> 8) % 160;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// A tile with a dark frame and the number's digits as rows of dots.
std::vector<uint32_t> Tile(int id, int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * height, ColorOf(id));
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                pixels[size_t(y) * width + x] = 0xFF202020u;
        }
    }
    int digits[3] = {id / 100 % 10, id / 10 % 10, id % 10};
    int step = height / 4;
    for (int row = 0; row < 3; row++) {
        for (int dot = 0; dot < digits[row] && 2 + dot * 2 < width - 1; dot++)
            pixels[size_t(step * (row + 1)) * width + 2 + dot * 2] = 0xFFFFFFFFu;
    }
    return pixels;
}

bool InCircle(int x, int y, int cx, int cy, int r)
{
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The dialog editor's stand-in for a plug-in control that draws nothing
// itself: a green puzzle piece (a square with a knob on its top and right
// sides) on a clear background.
std::vector<uint32_t> PuzzlePiece(int size)
{
    std::vector<uint32_t> pixels(size_t(size) * size, 0x00000000u);
    int knob = size / 8, low = size / 4, high = size - 2;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            bool body = x >= 1 && x < size - low && y >= low && y <= high;
            bool top = InCircle(x, y, (size - low) / 2, low - knob / 2, knob);
            bool right = InCircle(x, y, size - low + knob / 2, (low + high) / 2, knob);
            if (body || top || right)
                pixels[size_t(y) * size + x] = 0xFF2E9E3Eu;
        }
    }
    return pixels;
}

// The test run's error balloon: a dark red rounded box with a white
// warning disc at its left; the error text goes into the box right of it.
std::vector<uint32_t> Balloon(int width, int height)
{
    std::vector<uint32_t> pixels(size_t(width) * height, 0x00000000u);
    int radius = 16;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            int cx = x < radius ? radius : (x >= width - radius ? width - radius - 1 : x);
            int cy = y < radius ? radius : (y >= height - radius ? height - radius - 1 : y);
            if (!InCircle(x, y, cx, cy, radius))
                continue;
            bool edge = !InCircle(x, y, cx, cy, radius - 2) || x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            pixels[size_t(y) * width + x] = edge ? 0xFF301010u : 0xFFA02828u;
        }
    }
    int discX = 42, discY = height / 2, disc = 26;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < 84; x++) {
            if (!InCircle(x, y, discX, discY, disc))
                continue;
            bool mark = (x >= discX - 3 && x <= discX + 3) &&
                        ((y >= discY - 17 && y <= discY + 5) || (y >= discY + 10 && y <= discY + 16));
            pixels[size_t(y) * width + x] = mark ? 0xFFA02828u : 0xFFFFFFFFu;
        }
    }
    return pixels;
}

// The source editor's member list: 241 constant (a block), 243 method (a
// diamond), 245 event (a flash); 242 and 244 are the inherited constant
// and method, the same shapes in grey.
std::vector<uint32_t> MemberPicture(int id)
{
    const int size = 16;
    std::vector<uint32_t> pixels(size_t(size) * size, 0x00000000u);
    bool inherited = id == 242 || id == 244;
    uint32_t fill = inherited ? 0xFF9A9A9Au : (id == 241 ? 0xFF2F6FB8u : (id == 243 ? 0xFF8A3FB0u : 0xFFE0A800u));
    uint32_t edge = inherited ? 0xFF5A5A5Au : 0xFF202020u;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            bool inside = false, border = false;
            if (id == 241 || id == 242) {
                inside = x >= 3 && x <= 12 && y >= 3 && y <= 12;
                border = inside && (x == 3 || x == 12 || y == 3 || y == 12);
            } else if (id == 243 || id == 244) {
                int d = (x > 7 ? x - 8 : 7 - x) + (y > 7 ? y - 8 : 7 - y);
                inside = d <= 7;
                border = d == 7;
            } else {
                // A flash: an upper stroke leaning right, a lower one leaning left.
                inside = (y <= 7 && x >= 7 - y / 2 && x <= 11 - y / 2) || (y >= 7 && x >= 10 - (y - 7) && x <= 12 - (y - 7) / 2);
                border = false;
            }
            if (inside)
                pixels[size_t(y) * size + x] = border ? edge : fill;
        }
    }
    return pixels;
}

bool SavePicture(const char* folder, const char* name, int width, int height, const std::vector<uint32_t>& pixels,
                 int format)
{
    SImage image;
    if (!image.SetPixels(width, height, reinterpret_cast<const Gdiplus::ARGB*>(pixels.data())))
        return false;
    SFilePath file;
    char path[MAX_PATH];
    snprintf(path, sizeof(path), "%s\\%s", folder, name);
    return file.Open(path, true, true, false, false) && image.Save(&file, format, 32) && file.Close();
}

bool SavePng(const char* folder, const char* name, int width, int height,
             const std::vector<uint32_t>& pixels)
{
    return SavePicture(folder, name, width, height, pixels, IMAGE_PNG);
}

void Put16(SFileMem* out, int value)
{
    char bytes[2] = {char(value & 0xFF), char((value >> 8) & 0xFF)};
    out->Write(bytes, 2);
}

void Put32(SFileMem* out, uint32_t value)
{
    char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                     char(value >> 24)};
    out->Write(bytes, 4);
}

// An icon file with one 32-bit image: header, directory entry, the
// bitmap header (height doubled for the mask), bottom-up pixels, an
// all-clear AND mask.
bool SaveIcon(const char* folder, const char* name, int id, int size)
{
    std::vector<uint32_t> pixels = Tile(id, size, size);
    int maskRow = ((size + 31) / 32) * 4;
    uint32_t imageBytes = 40 + uint32_t(size * size * 4 + maskRow * size);
    SFileMem out;
    out.New(0);
    Put16(&out, 0);
    Put16(&out, 1);
    Put16(&out, 1);
    char entry[4] = {char(size), char(size), 0, 0};
    out.Write(entry, 4);
    Put16(&out, 1);
    Put16(&out, 32);
    Put32(&out, imageBytes);
    Put32(&out, 22);
    Put32(&out, 40);
    Put32(&out, uint32_t(size));
    Put32(&out, uint32_t(size * 2));
    Put16(&out, 1);
    Put16(&out, 32);
    for (int i = 0; i < 6; i++)
        Put32(&out, i == 1 ? uint32_t(size * size * 4) : 0);
    for (int y = size - 1; y >= 0; y--) {
        for (int x = 0; x < size; x++)
            Put32(&out, pixels[size_t(y) * size + x]);
    }
    std::vector<char> mask(size_t(maskRow) * size, 0);
    out.Write(mask.data(), int(mask.size()));
    char path[MAX_PATH];
    snprintf(path, sizeof(path), "%s\\%s", folder, name);
    return out.SavePath(path);
}

bool DrawAll(const char* folder)
{
    char name[32];
    for (const PictureRange& range : kTiles) {
        for (int id = range.first; id <= range.last; id++) {
            snprintf(name, sizeof(name), "%d.png", id);
            if (!SavePng(folder, name, range.size, range.size, Tile(id, range.size, range.size)))
                return false;
        }
    }
    // 114 the about box's logo, 115 the start-up picture, 250 the skin,
    // 197 the new-project dialog's template picture (32 x 32) and 259 its
    // family buttons' picture (48 x 48).
    const int kLarge[][3] = {{114, 96, 96}, {115, 480, 300}, {250, 64, 64}, {197, 32, 32}, {259, 48, 48}};
    for (const auto& large : kLarge) {
        snprintf(name, sizeof(name), "%d.png", large[0]);
        if (!SavePng(folder, name, large[1], large[2], Tile(large[0], large[1], large[2])))
            return false;
    }
    for (int id = 241; id <= 245; id++) {
        snprintf(name, sizeof(name), "%d.png", id);
        if (!SavePng(folder, name, 16, 16, MemberPicture(id)))
            return false;
    }
    if (!SavePng(folder, "118.png", 48, 48, PuzzlePiece(48)))
        return false;
    if (!SavePng(folder, "116.png", 420, 120, Balloon(420, 120)))
        return false;
    // 300-314 and 316-338: the project tree's pictures, bitmap resources.
    for (int id = 300; id <= 338; id++) {
        snprintf(name, sizeof(name), "%d.bmp", id);
        if (id != 315 && !SavePicture(folder, name, 16, 16, Tile(id, 16, 16), IMAGE_BMP))
            return false;
    }
    // 117 is an icon file: the icon of a built executable whose project has none.
    return SaveIcon(folder, "117.ico", 117, 32) && SaveIcon(folder, "107.ico", 107, 32) &&
           SaveIcon(folder, "108.ico", 108, 16);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        printf("usage: ide_pictures <folder>\n");
        return 3;
    }
    InitSdk(GetModuleHandleA(nullptr), SW_HIDE, false, false, false);
    bool ok = DrawAll(argv[1]);
    UninitSdk();
    printf(ok ? "pictures written\n" : "a picture could not be written\n");
    return ok ? 0 : 1;
}
