/*
 * Turns a picture canvas into the bytes of a BMP, icon or GIF file, and hands other formats to the
 * SDK's image object. The hand-written formats share one path: little-endian helpers append fields
 * to a growing byte vector, and the finished vector goes to disk in a single step. Sizes and
 * offsets are therefore computed before the data they describe is appended, and an append out of
 * order would shift every later field. Each saver answers false when a step fails.
 */
#include "PictureFiles.h"

#include <stdint.h>

#include <string>

#include "SFileMem.h"
#include "SFilePath.h"
#include "SImage.h"

namespace {

// Keeps only the low byte, so callers may pass a shifted value without masking it first.
void Put8(std::vector<char>* out, int value) { out->push_back(char(value & 0xFF)); }

// Low byte first: 0x1234 is stored as 34 12. Put32 builds on the same order, so an ARGB pixel
// comes out as blue, green, red, alpha.
void Put16(std::vector<char>* out, int value)
{
    Put8(out, value);
    Put8(out, value >> 8);
}

void Put32(std::vector<char>* out, uint32_t value)
{
    Put16(out, int(value & 0xFFFF));
    Put16(out, int(value >> 16));
}

bool WriteAll(const char* path, const std::vector<char>& bytes)
{
    SFileMem out;
    out.New(0);
    // A short write ends here, before the path is touched.
    if (out.Write(bytes.data(), int(bytes.size())) != int(bytes.size()))
        return false;
    return out.SavePath(path);
}

// An icon image: the bitmap header (height doubled for the mask), the
// bottom-up 32-bit pixels and an AND mask that marks the clear pixels.
std::vector<char> IconImage(const PictureCanvas& image)
{
    std::vector<char> out;
    // The width serves for both directions, so the canvas must be square.
    const int size = image.Width();
    // Mask rows hold one bit per pixel, padded to whole 4-byte units: 16 pixels give 4 bytes, 48
    // give 8.
    const int maskRow = ((size + 31) / 32) * 4;
    Put32(&out, 40);
    Put32(&out, uint32_t(size));
    Put32(&out, uint32_t(size * 2));
    Put16(&out, 1);
    Put16(&out, 32);
    Put32(&out, 0);
    // Pixels plus mask without the 40-byte header: for size 16, 1024 + 64 = 1088.
    Put32(&out, uint32_t(size * size * 4 + maskRow * size));
    for (int i = 0; i < 4; i++)
        Put32(&out, 0);
    for (int y = size - 1; y >= 0; y--) {
        for (int x = 0; x < size; x++)
            Put32(&out, image.At(x, y));
    }
    for (int y = size - 1; y >= 0; y--) {
        std::vector<char> row(size_t(maskRow), 0);
        for (int x = 0; x < size; x++) {
            // Only fully clear pixels set a bit, the leftmost pixel in the highest one: x = 10
            // sets 0x20 in byte 1. Faintly visible pixels stay unmasked and rely on their alpha.
            if ((image.At(x, y) >> 24) == 0)
                row[size_t(x / 8)] = char(row[size_t(x / 8)] | (0x80 >> (x % 8)));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The GIF's colour table: the picture's colours laid on white, with index
// 0 the transparent one. Colours are rounded more coarsely until they fit.
bool MakePalette(const PictureCanvas& picture, std::vector<uint32_t>* palette, std::vector<int>* indexes)
{
    // Four passes at most, with masks FF, FE, FC and F8 per channel, so the coarsest still keeps 5
    // bits. Each pass starts palette and indexes afresh.
    for (uint32_t mask = 0xFFFFFF; mask != 0xF0F0F0; mask = (mask << 1) & 0xFEFEFE) {
        palette->assign(1, 0xFFFFFF);
        indexes->clear();
        bool fits = true;
        for (int y = 0; y < picture.Height() && fits; y++) {
            for (int x = 0; x < picture.Width() && fits; x++) {
                uint32_t c = picture.At(x, y);
                if ((c >> 24) < 128) {
                    indexes->push_back(0);
                    continue;
                }
                uint32_t onWhite = Mix(0xFFFFFFFFu, c | 0xFF000000u, (c >> 24) / 255.0) & mask;
                // The search skips entry 0, so an opaque white pixel gets an entry of its own
                // instead of turning transparent.
                size_t i = 1;
                while (i < palette->size() && (*palette)[i] != onWhite)
                    i++;
                if (i == palette->size())
                    palette->push_back(onWhite);
                // Entry 0 counts too, which leaves room for 255 visible colours. One more stops
                // both pixel loops, and the next mask is tried.
                fits = palette->size() <= 256;
                indexes->push_back(int(i));
            }
        }
        if (fits)
            return true;
    }
    return false;
}

// The image data without compression: every pixel its own 9-bit code, a
// clear code before the code table would grow to 10 bits.
void PutImageData(std::vector<char>* out, const std::vector<int>& indexes)
{
    // A decoder adds a table entry for each code after the first one following a clear. From 258
    // on, 250 codes reach only 507 entries, below the 512 at which codes would widen.
    const int clear = 256, end = 257, perClear = 250;
    std::vector<char> data;
    uint32_t bits = 0;
    int count = 0;
    // Packs codes lowest bit first and carries the rest over: clear (256) emits 00 and leaves one
    // set bit, then index 5 makes 1 + (5 << 1) = 11 and emits 0B.
    auto code = [&](int value) {
        bits |= uint32_t(value) << count;
        count += 9;
        while (count >= 8) {
            data.push_back(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (size_t i = 0; i < indexes.size(); i++) {
        if (i % perClear == 0)
            code(clear);
        code(indexes[i]);
    }
    code(end);
    // The last bits that fill no whole byte go out padded with zeros.
    if (count > 0)
        data.push_back(char(bits & 0xFF));
    // The minimum code size: 8 makes the first codes 9 bits wide and fixes 256 and 257 as clear
    // and end.
    Put8(out, 8);
    // Data travels in blocks led by a length byte, so 255 is the limit: 600 bytes become 255, 255
    // and 90. The zero length after the loop ends the list.
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = data.size() - at < 255 ? data.size() - at : 255;
        Put8(out, int(n));
        out->insert(out->end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    Put8(out, 0);
}

}  // namespace

bool SaveBitmap(const char* path, const PictureCanvas& picture)
{
    std::vector<char> out;
    const uint32_t pixelBytes = uint32_t(picture.Width() * picture.Height() * 4);
    out.push_back('B');
    out.push_back('M');
    Put32(&out, 54 + pixelBytes);
    Put32(&out, 0);
    // Pixels start after the 14-byte file header and the 40-byte info header.
    Put32(&out, 54);
    Put32(&out, 40);
    Put32(&out, uint32_t(picture.Width()));
    Put32(&out, uint32_t(picture.Height()));
    Put16(&out, 1);
    Put16(&out, 32);
    Put32(&out, 0);
    Put32(&out, pixelBytes);
    for (int i = 0; i < 4; i++)
        Put32(&out, 0);
    // A positive height in the header means bottom-up rows. At 4 bytes per pixel they need no
    // padding.
    for (int y = picture.Height() - 1; y >= 0; y--) {
        for (int x = 0; x < picture.Width(); x++)
            Put32(&out, picture.At(x, y));
    }
    return WriteAll(path, out);
}

bool SavePicture(const char* path, const PictureCanvas& picture, int format)
{
    SImage image;
    if (!image.SetPixels(picture.Width(), picture.Height(),
                         reinterpret_cast<const Gdiplus::ARGB*>(picture.Pixels().data())))
        return false;
    SFilePath file;
    // The steps run in order and stop at the first failure. Closing counts as well, so a file that
    // cannot be completed is reported as failed.
    return file.Open(path, true, true, false, false) && image.Save(&file, format, 32) && file.Close();
}

bool SaveIcon(const char* path, const std::vector<PictureCanvas>& images)
{
    // The bodies are built first because the directory ahead of them states their sizes and
    // offsets.
    std::vector<std::vector<char>> bodies;
    for (const PictureCanvas& image : images)
        bodies.push_back(IconImage(image));
    std::vector<char> out;
    Put16(&out, 0);
    Put16(&out, 1);
    Put16(&out, int(images.size()));
    // The first body follows the 6-byte header and 16 bytes per entry. With sizes 16 and 32 it
    // starts at 38, and the second at 38 + 1128 = 1166.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); i++) {
        // The field is one byte wide, and 0 stands for 256.
        Put8(&out, images[i].Width() >= 256 ? 0 : images[i].Width());
        Put8(&out, images[i].Height() >= 256 ? 0 : images[i].Height());
        Put8(&out, 0);
        Put8(&out, 0);
        Put16(&out, 1);
        Put16(&out, 32);
        Put32(&out, uint32_t(bodies[i].size()));
        Put32(&out, offset);
        offset += uint32_t(bodies[i].size());
    }
    for (const std::vector<char>& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return WriteAll(path, out);
}

bool SaveGif(const char* path, const PictureCanvas& picture)
{
    std::vector<uint32_t> palette;
    std::vector<int> indexes;
    if (!MakePalette(picture, &palette, &indexes))
        return false;
    std::vector<char> out;
    for (char c : std::string("GIF89a"))
        out.push_back(c);
    Put16(&out, picture.Width());
    Put16(&out, picture.Height());
    Put8(&out, 0xF7);  // a global table of 256 colours, 8 bits per primary
    Put8(&out, 0);
    Put8(&out, 0);
    // The table is filled up with black, since the flags above promise 256 entries however few are
    // used.
    for (int i = 0; i < 256; i++) {
        uint32_t c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        Put8(&out, int(c >> 16));
        Put8(&out, int(c >> 8));
        Put8(&out, int(c));
    }
    // Colour 0 is transparent.
    const char control[] = {'\x21', '\xF9', 4, 1, 0, 0, 0, 0};
    // This block applies to the image that follows, so it must come before the image descriptor.
    out.insert(out.end(), control, control + sizeof control);
    Put8(&out, 0x2C);
    Put16(&out, 0);
    Put16(&out, 0);
    Put16(&out, picture.Width());
    Put16(&out, picture.Height());
    Put8(&out, 0);
    PutImageData(&out, indexes);
    Put8(&out, 0x3B);
    return WriteAll(path, out);
}
