#include "DecoderGuard.h"

#include <cstring>

namespace {

// A bounded reader over the bytes: every read past the end answers false.
class ByteCursor {
public:
    ByteCursor(const uint8_t* bytes, size_t count) : bytes(bytes), count(count) {}

    bool Byte(uint8_t* value)
    {
        if (position >= count)
            return false;
        *value = bytes[position++];
        return true;
    }

    bool Word(int* value, bool bigEndian)
    {
        uint8_t first = 0, second = 0;
        if (!Byte(&first) || !Byte(&second))
            return false;
        *value = bigEndian ? (first << 8) | second : (second << 8) | first;
        return true;
    }

    bool Skip(size_t amount)
    {
        if (amount > count - position)
            return false;
        position += amount;
        return true;
    }

private:
    const uint8_t* bytes;
    size_t count;
    size_t position = 0;
};

bool IsGif(const uint8_t* bytes, size_t count)
{
    // The decoders take any "GIF" start for a GIF, whatever version follows.
    return count >= 3 && memcmp(bytes, "GIF", 3) == 0;
}

bool IsJpeg(const uint8_t* bytes, size_t count)
{
    return count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

// Skips data sub-blocks up to and including the empty one that ends them.
bool SkipSubBlocks(ByteCursor* in)
{
    for (;;) {
        uint8_t size = 0;
        if (!in->Byte(&size))
            return false;
        if (size == 0)
            return true;
        if (!in->Skip(size))
            return false;
    }
}

// A colour table follows a descriptor whose packed byte has its top bit set.
bool SkipColorTable(ByteCursor* in, uint8_t packed)
{
    if (!(packed & 0x80))
        return true;
    return in->Skip(size_t(3) << ((packed & 7) + 1));
}

// Walks the screen descriptor and every block up to the trailer or the end
// of what can be read; only a zero size is refused, a cut file is the
// decoder's to fail.
bool GifSizesPass(const uint8_t* bytes, size_t count)
{
    ByteCursor in(bytes, count);
    in.Skip(6);
    int width = 0, height = 0;
    uint8_t packed = 0;
    if (!in.Word(&width, false) || !in.Word(&height, false))
        return true;
    if (width == 0 || height == 0)
        return false;
    if (!in.Byte(&packed) || !in.Skip(2) || !SkipColorTable(&in, packed))
        return true;
    for (;;) {
        uint8_t introducer = 0;
        if (!in.Byte(&introducer) || introducer == 0x3B)
            return true;
        if (introducer == 0x21) {
            if (!in.Skip(1) || !SkipSubBlocks(&in))
                return true;
            continue;
        }
        if (introducer != 0x2C)
            return true;
        if (!in.Skip(4) || !in.Word(&width, false) || !in.Word(&height, false))
            return true;
        if (width == 0 || height == 0)
            return false;
        if (!in.Byte(&packed) || !SkipColorTable(&in, packed) || !in.Skip(1) || !SkipSubBlocks(&in))
            return true;
    }
}

bool IsStartOfFrame(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool IsStandalone(uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The markers from the start of image must reach a frame header with a
// non-zero height and width before any scan, end of image or damage.
bool JpegFramePasses(const uint8_t* bytes, size_t count)
{
    ByteCursor in(bytes, count);
    in.Skip(2);
    for (;;) {
        uint8_t prefix = 0, marker = 0xFF;
        if (!in.Byte(&prefix) || prefix != 0xFF)
            return false;
        while (marker == 0xFF) {
            if (!in.Byte(&marker))
                return false;
        }
        if (IsStandalone(marker))
            continue;
        if (marker == 0xDA || marker == 0xD9 || marker == 0xD8 || marker == 0x00)
            return false;
        int length = 0;
        if (!in.Word(&length, true) || length < 2)
            return false;
        if (!IsStartOfFrame(marker)) {
            if (!in.Skip(size_t(length - 2)))
                return false;
            continue;
        }
        int height = 0, width = 0;
        return length >= 8 && in.Skip(1) && in.Word(&height, true) && in.Word(&width, true) && height != 0 &&
               width != 0;
    }
}

}  // namespace

bool PassesDecoderGuard(const uint8_t* bytes, size_t count)
{
    if (!bytes)
        return true;
    if (IsGif(bytes, count))
        return GifSizesPass(bytes, count);
    if (IsJpeg(bytes, count))
        return JpegFramePasses(bytes, count);
    return true;
}
