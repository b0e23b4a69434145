// SImage operations that change the picture: fills, geometry, colour depth,
// per-pixel changes, regions and files hidden in the pixels.
#include "SImage.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "ColorConversion.h"
#include "SFile.h"

using namespace Gdiplus;

namespace {

// Locks a rectangle of a bitmap for reading and writing and unlocks it when
// it goes out of scope.
class PixelLock {
public:
    // LockBits hands out the pixels in the format asked for, converting when the bitmap is stored
    // in another, and UnlockBits writes them back for a write lock. Row, Width and Height may be
    // used only after IsLocked has returned true.
    PixelLock(Bitmap* bitmap, const Rect& rect, UINT mode, PixelFormat format)
        : bitmap(bitmap), locked(bitmap->LockBits(&rect, mode, format, &data) == Ok)
    {
    }
    ~PixelLock()
    {
        if (locked)
            bitmap->UnlockBits(&data);
    }
    bool IsLocked() const { return locked; }
    // Stride is negative for bottom-up pixels. The signed cast keeps the product signed;
    // multiplying by the unsigned y directly would give a huge positive offset in a 64-bit build.
    uint8_t* Row(UINT y) { return static_cast<uint8_t*>(data.Scan0) + INT_PTR(y) * data.Stride; }
    UINT Width() const { return data.Width; }
    UINT Height() const { return data.Height; }

private:
    Bitmap* bitmap;
    BitmapData data;
    bool locked;
};

// Pixel bytes are B, G, R (and A); the colour conversions take R, G, B.
void PixelToRgb(const uint8_t* pixel, BYTE* rgb)
{
    rgb[0] = pixel[2];
    rgb[1] = pixel[1];
    rgb[2] = pixel[0];
}

void RgbToPixel(const BYTE* rgb, uint8_t* pixel)
{
    pixel[2] = rgb[0];
    pixel[1] = rgb[1];
    pixel[0] = rgb[2];
}

bool IsIndexed(PixelFormat format)
{
    return (format & PixelFormatIndexed) != 0;
}

// Hidden-file byte pairs in the low bits of one 24-bit pixel (B, G, R).
void StorePair(uint8_t* pixel, uint8_t l, uint8_t m)
{
    uint8_t& red = pixel[2];
    uint8_t& green = pixel[1];
    uint8_t& blue = pixel[0];
    // The pixel takes 16 bits: 5 in red, 5 in green and 6 in blue. Red and green hold the two
    // halves of l plus the top two bits of m, and blue holds the rest of m. With l = 0xA5 and m =
    // 0xC3 the low bits become 0x1A, 0x15 and 0x03. The upper bits keep the visible colour.
    red = uint8_t((red & 0xE0) | ((m & 0x80) >> 3) | (l >> 4));
    green = uint8_t((green & 0xE0) | ((m & 0x40) >> 2) | (l & 0x0F));
    blue = uint8_t((blue & 0xC0) | (m & 0x3F));
}

void LoadPair(const uint8_t* pixel, uint8_t* l, uint8_t* m)
{
    // Exact inverse of StorePair, so a change to the bit layout has to be made in both: 0x1A, 0x15
    // and 0x03 give back 0xA5 and 0xC3.
    uint8_t red = pixel[2], green = pixel[1], blue = pixel[0];
    *l = uint8_t(((red & 0x0F) << 4) | (green & 0x0F));
    *m = uint8_t(((red & 0x10) << 3) | ((green & 0x10) << 2) | (blue & 0x3F));
}

}  // namespace

void SImage::Fill(COLORREF color)
{
    if (!bitmap)
        return;
    Graphics graphics(bitmap);
    graphics.Clear(Color(255, GetRValue(color), GetGValue(color), GetBValue(color)));
}

void SImage::Erase(ARGB color, const Rect* rect)
{
    if (!bitmap)
        return;
    Graphics graphics(bitmap);
    if (!rect) {
        // Clear overwrites the pixels, alpha included, so a transparent colour empties the
        // picture.
        graphics.Clear(Color(color));
        return;
    }
    // The extra parentheses matter: without them this would declare a function named brush.
    SolidBrush brush((Color(color)));
    graphics.FillRectangle(&brush, *rect);
}

void SImage::Flip(bool horizontal, bool vertical)
{
    if (!bitmap || (!horizontal && !vertical))
        return;
    // Mirroring both ways equals half a turn.
    RotateFlipType type = horizontal && vertical ? Rotate180FlipNone
                          : horizontal           ? RotateNoneFlipX
                                                 : RotateNoneFlipY;
    bitmap->RotateFlip(type);
}

// Turns clockwise in place; an odd number of quarter turns swaps width and height. Only the
// remainder by 4 counts, so 5 acts as 1, and 4 succeeds without a change. Negative counts are
// refused because their remainder could be a negative table index.
bool SImage::Rotate(int quarterTurns)
{
    if (!bitmap || quarterTurns < 0)
        return false;
    static const RotateFlipType kTurns[4] = {RotateNoneFlipNone, Rotate90FlipNone,
                                             Rotate180FlipNone, Rotate270FlipNone};
    int turn = quarterTurns % 4;
    if (turn != 0)
        bitmap->RotateFlip(kTurns[turn]);
    return true;
}

// Draws through Draw, so the key colour and background colour are applied to the result as well.
// The current picture stays in place until the new one is finished, and a failure before that
// leaves it as it was.
bool SImage::Redraw(int width, int height, PixelFormat format, int mode)
{
    if (!IsSaneImageSize(width, height))
        return false;
    // GDI+ cannot draw into an indexed picture.
    if (IsIndexed(format))
        format = PixelFormat32bppARGB;
    Bitmap* fresh = new Bitmap(width, height, format);
    if (fresh->GetLastStatus() != Ok) {
        delete fresh;
        return false;
    }
    {
        // The inner block ends the Graphics before its bitmap is handed to Replace.
        Graphics graphics(fresh);
        int saved = drawMode;
        // Draw takes its mode from the member, so it is switched for this one call and put back
        // afterwards; a stored value outside the enum comes back as DRAW_TOPLEFT.
        drawMode = mode;
        Rect dest(0, 0, width, height);
        Draw(nullptr, &dest, bitmap, &graphics);
        drawMode = (saved < DRAW_TOPLEFT || saved > DRAW_FITZOOM) ? DRAW_TOPLEFT : saved;
    }
    Replace(fresh);
    return true;
}

bool SImage::Resize(int width, int height)
{
    return Rescale(width, height, DRAW_STRETCH);
}

// Changes the canvas without scaling. Going from 100 to 140 pixels wide leaves 20 on each side,
// filled when a background colour is set; a smaller canvas crops both sides equally.
bool SImage::SetSize(int width, int height)
{
    return Rescale(width, height, DRAW_CENTER);
}

bool SImage::Rescale(int width, int height, int mode)
{
    if (!bitmap)
        return false;
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    // An unchanged size also returns false, so false does not always mean failure.
    if (width == GetWidth() && height == GetHeight())
        return false;
    return Redraw(width, height, bitmap->GetPixelFormat(), mode);
}

bool SImage::SetColorDepth(int bits)
{
    static const int kAccepted[] = {1, 2, 4, 8, 16, 24, 32};
    bool accepted = false;
    for (int value : kAccepted)
        accepted = accepted || value == bits;
    if (!bitmap || !accepted || bits == GetColorDepth())
        return false;
    // Going to 32 bits redraws the picture instead of converting it, which leaves pixels of the
    // key colour transparent.
    if (bits == 32)
        return Redraw(GetWidth(), GetHeight(), PixelFormat32bppARGB, DRAW_TOPLEFT);
    Bitmap* converted = ConvertFormat(BitsToPixelFormat(bits));
    if (!converted)
        return false;
    Replace(converted);
    return true;
}

// Returns false only without a picture. A picture with no palette, or one that cannot be read,
// counts as done.
bool SImage::SetPaletteAlpha(BYTE alpha)
{
    if (!bitmap)
        return false;
    if (!IsIndexed(bitmap->GetPixelFormat()))
        return true;
    int size = bitmap->GetPaletteSize();
    if (size <= 0)
        return true;
    // The size is in bytes: a palette is a header followed by a varying number of entries, so it
    // needs a raw buffer.
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    ColorPalette* palette = reinterpret_cast<ColorPalette*>(buffer.data());
    if (bitmap->GetPalette(palette, size) != Ok)
        return true;
    for (UINT i = 0; i < palette->Count; ++i)
        palette->Entries[i] = (palette->Entries[i] & 0x00FFFFFFu) | (ARGB(alpha) << 24);
    palette->Flags |= PaletteFlagsHasAlpha;
    // The entries changed above are a copy, and the bitmap sees them only once they are set.
    bitmap->SetPalette(palette);
    return true;
}

// A rectangle reaching over the edge is cut to the picture, not refused: (90, 90, 20, 20) in a 100
// x 100 picture becomes (90, 90, 10, 10). It fails only when nothing is left.
bool SImage::PixelRect(const Rect* rect, Rect* out) const
{
    Rect whole(0, 0, GetWidth(), GetHeight());
    if (!rect) {
        *out = whole;
        return true;
    }
    *out = *rect;
    return out->Intersect(whole) && out->Width > 0 && out->Height > 0;
}

bool SImage::Alpha(const Rect* rect, BYTE alpha, bool keepTransparency)
{
    Rect area;
    if (GetColorDepth() != 32 || !PixelRect(rect, &area))
        return false;
    PixelLock lock(bitmap, area, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB);
    if (!lock.IsLocked())
        return false;
    for (UINT y = 0; y < lock.Height(); ++y) {
        uint8_t* pixel = lock.Row(y);
        for (UINT x = 0; x < lock.Width(); ++x, pixel += 4) {
            // With keepTransparency alpha acts as an upper limit: at 128, a pixel of 255 drops to
            // 128 and one of 40 keeps its value.
            if (!keepTransparency || pixel[3] > alpha)
                pixel[3] = alpha;
        }
    }
    return true;
}

bool SImage::Gray(const Rect* rect)
{
    int depth = GetColorDepth();
    Rect area;
    if ((depth != 24 && depth != 32) || !PixelRect(rect, &area))
        return false;
    // Locking in the matching layout lets one loop serve both depths, stepping 3 or 4 bytes. The
    // alpha byte of 32-bit pixels is not touched.
    PixelFormat format = depth == 24 ? PixelFormat24bppRGB : PixelFormat32bppARGB;
    int step = depth / 8;
    PixelLock lock(bitmap, area, ImageLockModeRead | ImageLockModeWrite, format);
    if (!lock.IsLocked())
        return false;
    for (UINT y = 0; y < lock.Height(); ++y) {
        uint8_t* pixel = lock.Row(y);
        for (UINT x = 0; x < lock.Width(); ++x, pixel += step) {
            BYTE rgb[3], yuv[3];
            PixelToRgb(pixel, rgb);
            RgbToYuv(rgb, yuv);
            // 128 is the neutral value of both colour parts, so only the brightness survives. One
            // channel is then copied to all three, so rounding cannot leave a tint.
            yuv[1] = yuv[2] = 128;
            YuvToRgb(yuv, rgb);
            pixel[0] = pixel[1] = pixel[2] = rgb[0];
        }
    }
    return true;
}

void SImage::Bright(const Rect* rect, int delta, uint32_t excluded)
{
    Rect area;
    if (!bitmap || !PixelRect(rect, &area))
        return;
    PixelLock lock(bitmap, area, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB);
    if (!lock.IsLocked())
        return;
    for (UINT y = 0; y < lock.Height(); ++y) {
        uint8_t* pixel = lock.Row(y);
        for (UINT x = 0; x < lock.Width(); ++x, pixel += 4) {
            BYTE rgb[3], yuv[3];
            PixelToRgb(pixel, rgb);
            // Compares red, green and blue only; the pixel's alpha is ignored.
            if (excluded != IMAGE_COLOR_NONE && RGB(rgb[0], rgb[1], rgb[2]) == excluded)
                continue;
            RgbToYuv(rgb, yuv);
            // Summed as int because the result can leave the byte range: 240 + 40 = 280 is held at
            // 255, where a BYTE would wrap to 24.
            int luma = yuv[0] + delta;
            yuv[0] = BYTE(luma < 0 ? 0 : (luma > 255 ? 255 : luma));
            YuvToRgb(yuv, rgb);
            RgbToPixel(rgb, pixel);
        }
    }
}

bool SImage::FloodFill(int x, int y, uint32_t color)
{
    return false;
}

// The alpha of the key is ignored. The region returned belongs to the caller.
HRGN SImage::GetRegion(Color key) const
{
    HBITMAP handle = GetHBitmap();
    if (!handle)
        return nullptr;
    HRGN region = CreateRegionFromBitmap(handle, RGB(key.GetR(), key.GetG(), key.GetB()));
    DeleteObject(handle);
    return region;
}

namespace {

// Rectangles gathered for ExtCreateRegion, turned into a region every 2000.
class RegionBuilder {
public:
    RegionBuilder() : result(CreateRectRgn(0, 0, 0, 0)) { Start(); }
    ~RegionBuilder()
    {
        if (result)
            DeleteObject(result);
    }
    void Add(int left, int top, int right, int bottom)
    {
        if (count == 2000)
            Flush();
        // Grows before the next rectangle would pass the end. The buffer starts with room for 100,
        // so the 101st finds 100 * 16 + 32 = 1632 bytes used of 1632 and adds room for 100 more.
        // Resizing can move the buffer, so pointers into it are taken only afterwards.
        if (count * sizeof(RECT) + sizeof(RGNDATAHEADER) >= buffer.size())
            buffer.resize(buffer.size() + 100 * sizeof(RECT));
        RECT* rects = reinterpret_cast<RECT*>(buffer.data() + sizeof(RGNDATAHEADER));
        rects[count++] = {left, top, right, bottom};
        RECT& box = Header()->rcBound;
        box.left = left < box.left ? left : box.left;
        box.top = top < box.top ? top : box.top;
        box.right = right > box.right ? right : box.right;
        box.bottom = bottom > box.bottom ? bottom : box.bottom;
    }
    // Hands the region to the caller. Clearing result keeps the destructor from deleting it, and
    // the builder gathers nothing more after this.
    HRGN Finish()
    {
        Flush();
        HRGN done = result;
        result = nullptr;
        return done;
    }

private:
    RGNDATAHEADER* Header() { return reinterpret_cast<RGNDATAHEADER*>(buffer.data()); }
    void Start()
    {
        buffer.assign(sizeof(RGNDATAHEADER) + 100 * sizeof(RECT), 0);
        count = 0;
        RGNDATAHEADER* header = Header();
        header->dwSize = sizeof(RGNDATAHEADER);
        header->iType = RDH_RECTANGLES;
        // The bounds start inside out, so the first rectangle sets all four sides.
        header->rcBound = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    }
    // Merges the gathered rectangles into result and starts an empty batch. CombineRgn copies the
    // area, so the partial region is deleted at once.
    void Flush()
    {
        if (count > 0 && result) {
            Header()->nCount = DWORD(count);
            Header()->nRgnSize = DWORD(count * sizeof(RECT));
            HRGN part = ExtCreateRegion(nullptr, DWORD(sizeof(RGNDATAHEADER) + count * sizeof(RECT)),
                                        reinterpret_cast<RGNDATA*>(buffer.data()));
            if (part) {
                CombineRgn(result, result, part, RGN_OR);
                DeleteObject(part);
            }
        }
        Start();
    }

    HRGN result;
    std::vector<uint8_t> buffer;
    size_t count;
};

}  // namespace

// Each row is split into runs of pixels that differ from the key, one rectangle of height 1 per
// run: key, key, other, other, key gives columns 2 to 4. A bitmap of nothing but the key colour
// gives an empty region, not null.
HRGN CreateRegionFromBitmap(HBITMAP handle, COLORREF key)
{
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!ReadBitmapPixels(handle, &width, &height, &pixels))
        return nullptr;
    RegionBuilder builder;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels.data() + size_t(y) * size_t(width) * 4;
        int x = 0;
        while (x < width) {
            while (x < width && RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]) == key)
                ++x;
            int start = x;
            while (x < width && RGB(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]) != key)
                ++x;
            // A row ending in the key colour leaves start at the width, which would be an empty
            // run.
            if (x > start)
                builder.Add(start, y, x, y + 1);
        }
    }
    return builder.Finish();
}

// Stores a 4-byte length and then the stream's remaining bytes, two per pixel. The picture is
// resized to hold just that amount and becomes 24-bit. The stream is read in full first, so a
// short read leaves the picture as it was. Only lossless formats keep the hidden bytes afterwards.
bool SImage::EncodeFile(SFile* stream)
{
    if (!bitmap || !stream)
        return false;
    int remaining = stream->GetRemainingSize();
    // Leaves room for the length prefix within an int.
    if (remaining < 0 || remaining > 0x7FFFFFFF - 4)
        return false;
    size_t length = size_t(remaining);
    std::vector<uint8_t> payload(length + 4);
    // Lowest byte first, as DecodeFile reads it: 300 is stored as 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        payload[size_t(i)] = uint8_t(length >> (8 * i));
    if (length > 0 && stream->ReadData(payload.data() + 4, int(length)) != int(length))
        return false;
    // The extra pixel makes room for an odd last byte: 7 bytes need 4 pixels, and 7 / 2 alone
    // gives 3.
    size_t pixelsNeeded = payload.size() / 2 + 1;
    double aspect = double(GetWidth()) / double(GetHeight());
    // Keeps the proportions while width times height covers the pixels needed. For a 200 x 100
    // picture and 1000 bytes, 1004 bytes need 503 pixels, which gives 32 x 16 = 512.
    int64_t width = int64_t(std::ceil(std::sqrt(aspect * double(pixelsNeeded))));
    int64_t height = int64_t(std::ceil(std::sqrt(double(pixelsNeeded) / aspect)));
    if (width < 1 || height < 1 || !IsSaneImageSize(width, height) ||
        !Redraw(int(width), int(height), PixelFormat24bppRGB, DRAW_STRETCH))
        return false;
    PixelLock lock(bitmap, Rect(0, 0, int(width), int(height)),
                   ImageLockModeRead | ImageLockModeWrite, PixelFormat24bppRGB);
    if (!lock.IsLocked())
        return false;
    size_t next = 0;
    for (UINT y = 0; y < lock.Height() && next < payload.size(); ++y) {
        uint8_t* pixel = lock.Row(y);
        for (UINT x = 0; x < lock.Width() && next < payload.size(); ++x, pixel += 3) {
            uint8_t l = payload[next++];
            // An odd last byte is paired with 0, which the stored length keeps out of the decoded
            // file.
            uint8_t m = next < payload.size() ? payload[next++] : 0;
            StorePair(pixel, l, m);
        }
    }
    return true;
}

bool SImage::DecodeFile(SFile* stream)
{
    if (!bitmap || !stream)
        return false;
    int width = GetWidth(), height = GetHeight();
    PixelLock lock(bitmap, Rect(0, 0, width, height), ImageLockModeRead, PixelFormat24bppRGB);
    size_t pixels = size_t(width) * size_t(height);
    // The length prefix alone fills two pixels. This also keeps the subtraction of 4 below from
    // wrapping around.
    if (!lock.IsLocked() || pixels < 2)
        return false;
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels * 2);
    // The rows and columns must be walked in the same order as in EncodeFile.
    for (UINT y = 0; y < lock.Height(); ++y) {
        const uint8_t* pixel = lock.Row(y);
        for (UINT x = 0; x < lock.Width(); ++x, pixel += 3) {
            uint8_t l, m;
            LoadPair(pixel, &l, &m);
            bytes.push_back(l);
            bytes.push_back(m);
        }
    }
    uint32_t length = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                      uint32_t(bytes[3]) << 24;
    // A picture that never held a file can claim any length: never read past its pixels.
    if (length > bytes.size() - 4 || length > 0x7FFFFFFF)
        return false;
    // An empty file was stored: that is a success with nothing to write.
    if (length == 0)
        return true;
    return stream->WriteData(bytes.data() + 4, int(length)) == int(length);
}
