/*
 * Holds one picture as a GDI+ bitmap, fills it from streams, resources, the screen, GDI bitmaps,
 * image lists or raw pixels, and hands it out again as encoded bytes, GDI handles or pixel
 * buffers. Encoded data goes through LoadGdipBitmap, raw 32-bit rows through CreateFromRows, and
 * copies of a picture through CloneBitmapArea. SImage owns its bitmap, and a fill that fails
 * generally leaves the image empty instead of keeping the old picture. Bitmaps, handles and
 * buffers that the getters return belong to the caller. GDI+ must stay started for as long as a
 * bitmap is held.
 */
#include "SImage.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "ComMemoryStream.h"
#include "DecoderGuard.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SdkInstance.h"

using namespace Gdiplus;

namespace {

// A format outside the three cases falls back to BMP, so Save never fails merely for an unknown
// format number.
const char* MimeOfFormat(int format)
{
    switch (format) {
    case IMAGE_JPEG:
        return "image/jpeg";
    case IMAGE_PNG:
        return "image/png";
    case IMAGE_GIF:
        return "image/gif";
    default:
        return "image/bmp";
    }
}

// A global-memory COM stream freed with its last reference.
IStream* NewMemoryStream()
{
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
        return nullptr;
    return stream;
}

// Takes ownership of the bitmap: it comes back unchanged or is deleted here. GDI+ can return an
// object that carries only an error status, so a non-null pointer alone proves nothing.
Bitmap* AcceptDecoded(Bitmap* decoded)
{
    if (!decoded)
        return nullptr;
    if (decoded->GetLastStatus() != Ok ||
        !IsSaneImageSize(decoded->GetWidth(), decoded->GetHeight()) ||
        decoded->GetWidth() == 0 || decoded->GetHeight() == 0) {
        delete decoded;
        return nullptr;
    }
    return decoded;
}

// Copies the locked rows into a buffer of tightly packed rows, top first,
// whatever the sign of the stride.
void CopyRows(const BitmapData& locked, uint8_t* out, int bytesPerRow)
{
    const uint8_t* row = static_cast<const uint8_t*>(locked.Scan0);
    for (UINT y = 0; y < locked.Height; ++y) {
        memcpy(out + size_t(y) * size_t(bytesPerRow), row, size_t(bytesPerRow));
        // Scan0 is the top row even when the stride is negative, so adding the stride moves one
        // row down the picture either way and skips any padding.
        row += locked.Stride;
    }
}

}  // namespace

// Formats not listed give 0, which GetColorDepth also returns for an image without a bitmap.
int PixelFormatToBits(PixelFormat format)
{
    switch (format) {
    case PixelFormat1bppIndexed:
        return 1;
    case PixelFormat4bppIndexed:
        return 4;
    case PixelFormat8bppIndexed:
        return 8;
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat16bppGrayScale:
        return 16;
    case PixelFormat24bppRGB:
        return 24;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
        return 32;
    case PixelFormat48bppRGB:
        return 48;
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB:
        return 64;
    default:
        return 0;
    }
}

// Not an exact inverse of PixelFormatToBits, since several formats share a depth: RGB555 gives 16
// bits, and 16 gives RGB565. An unsupported depth yields 0, which ConvertFormat refuses.
PixelFormat BitsToPixelFormat(int bits)
{
    switch (bits) {
    case 1:
        return PixelFormat1bppIndexed;
    case 4:
        return PixelFormat4bppIndexed;
    case 8:
        return PixelFormat8bppIndexed;
    case 16:
        return PixelFormat16bppRGB565;
    case 24:
        return PixelFormat24bppRGB;
    case 32:
        return PixelFormat32bppARGB;
    case 48:
        return PixelFormat48bppRGB;
    case 64:
        return PixelFormat64bppPARGB;
    default:
        return 0;
    }
}

// Drops the alpha and swaps the byte order, as a COLORREF keeps red in the low byte: 0xFF112233
// becomes 0x00332211.
COLORREF ColorToRgb(ARGB color)
{
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// The sides are tested before the product, which then fits in 64 bits, as each is below 2^31. A
// zero side passes, so callers reject empty pictures themselves.
bool IsSaneImageSize(int64_t width, int64_t height)
{
    return width >= 0 && height >= 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF &&
           width * height <= IMAGE_MAX_PIXELS;
}

// Decodes up to length bytes from the stream's current position; a negative or too large length
// means all that remains. The caller owns the result.
Bitmap* LoadGdipBitmap(SFile* stream, int length)
{
    if (!stream)
        return nullptr;
    int remaining = stream->GetRemainingSize();
    int count = (length < 0 || length > remaining) ? remaining : length;
    if (count <= 0)
        return nullptr;
    std::vector<uint8_t> read;
    const uint8_t* bytes = nullptr;
    if (stream->IsMemory()) {
        SFileMem* memory = static_cast<SFileMem*>(stream);
        // The address is taken before SeekForward moves the position. Memory streams are read in
        // place, and end up behind the data just as ReadData would leave another stream, even if
        // decoding then fails.
        bytes = reinterpret_cast<const uint8_t*>(memory->GetData()) + memory->GetPosition();
        memory->SeekForward(count);
    } else {
        read.resize(static_cast<size_t>(count));
        if (stream->ReadData(read.data(), count) != count)
            return nullptr;
        bytes = read.data();
    }
    // The raw bytes are checked before GDI+ gets to parse them; AcceptDecoded checks the result
    // afterwards.
    if (!PassesDecoderGuard(bytes, size_t(count)))
        return nullptr;
    IStream* com = CreateComMemoryStream(bytes, size_t(count));
    if (!com)
        return nullptr;
    Bitmap* decoded = AcceptDecoded(Bitmap::FromStream(com));
    com->Release();
    return decoded;
}

Bitmap* CloneBitmapArea(Bitmap* source, int x, int y, int width, int height, PixelFormat format)
{
    if (!source)
        return nullptr;
    // Reading the status of a GDI+ object also resets it, so an earlier error on the source does
    // not linger into the clone.
    source->GetLastStatus();
    Bitmap* copy = source->Clone(x, y, width, height, format);
    if (copy && copy->GetLastStatus() != Ok) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Reads a GDI bitmap as 32-bit rows, top first, without padding: 3 x 2 pixels fill 24 bytes. The
// size is already stored if the pixel read then fails, so use the outputs only on true. The handle
// must not be selected into a DC.
bool ReadBitmapPixels(HBITMAP handle, int* width, int* height, std::vector<uint8_t>* pixels)
{
    BITMAP info;
    if (!handle || GetObjectA(handle, sizeof info, &info) == 0 || info.bmWidth <= 0 ||
        info.bmHeight <= 0 || !IsSaneImageSize(info.bmWidth, info.bmHeight))
        return false;
    *width = info.bmWidth;
    *height = info.bmHeight;
    BITMAPINFO header = {};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for top-down rows; a positive one would deliver the picture upside
    // down for CreateFromRows.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    pixels->assign(size_t(info.bmWidth) * size_t(info.bmHeight) * 4, 0);
    HDC screen = GetDC(nullptr);
    int lines = GetDIBits(screen, handle, 0, UINT(info.bmHeight), pixels->data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return lines != 0;
}

bool GetEncoderClsid(const char* mimeType, CLSID* clsid)
{
    UINT count = 0, size = 0;
    if (GetImageEncodersSize(&count, &size) != Ok || size == 0)
        return false;
    // GDI+ puts the strings that the codec entries point to behind the array, so the buffer has
    // the reported byte size, not count entries, and must live until the search ends.
    std::vector<uint8_t> buffer(size);
    ImageCodecInfo* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    if (GetImageEncoders(count, size, codecs) != Ok)
        return false;
    wchar_t wanted[64];
    if (!MultiByteToWideChar(CP_ACP, 0, mimeType, -1, wanted, 64))
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && lstrcmpiW(codecs[i].MimeType, wanted) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

SImage::SImage()
    : data(0), bitmap(nullptr), backColor(IMAGE_COLOR_NONE),
      transparentColor(IMAGE_COLOR_NONE), drawMode(DRAW_TOPLEFT)
{
}

// A constructor cannot report a failed load; the image is then empty, with width and height 0.
SImage::SImage(const char* typeName, int resourceId, HINSTANCE instance) : SImage()
{
    Reset();
    LoadResource(typeName, resourceId, instance);
}

SImage::~SImage()
{
    delete bitmap;
}

// Clears the settings along with the bitmap, whereas Free, which the loading methods use, keeps
// name, colors and draw mode.
void SImage::Reset()
{
    Free();
    data = 0;
    name = "";
    backColor = IMAGE_COLOR_NONE;
    transparentColor = IMAGE_COLOR_NONE;
    drawMode = DRAW_TOPLEFT;
}

void SImage::Free()
{
    delete bitmap;
    bitmap = nullptr;
}

// Takes ownership of fresh; null empties the image. Passing the bitmap already held must do
// nothing, or it would be deleted and then kept as a dangling pointer.
void SImage::Replace(Bitmap* fresh)
{
    if (fresh == bitmap)
        return;
    delete bitmap;
    bitmap = fresh;
}

int SImage::GetWidth() const
{
    return bitmap ? int(bitmap->GetWidth()) : 0;
}

int SImage::GetHeight() const
{
    return bitmap ? int(bitmap->GetHeight()) : 0;
}

int SImage::GetColorDepth() const
{
    return bitmap ? PixelFormatToBits(bitmap->GetPixelFormat()) : 0;
}

int SImage::GetResolution() const
{
    return bitmap ? int(bitmap->GetHorizontalResolution()) : 0;
}

// Returns the former mode, so that a caller can restore it. A value outside the range selects
// DRAW_TOPLEFT.
int SImage::SetDrawMode(int mode)
{
    int previous = drawMode;
    drawMode = (mode < DRAW_TOPLEFT || mode > DRAW_FITZOOM) ? DRAW_TOPLEFT : mode;
    return previous;
}

// Leaves *color untouched on failure, which includes a point outside the picture.
bool SImage::GetPixel(int x, int y, ARGB* color) const
{
    if (!bitmap || !color)
        return false;
    Color value;
    if (bitmap->GetPixel(x, y, &value) != Ok)
        return false;
    *color = value.GetValue();
    return true;
}

Status SImage::SetPixel(int x, int y, ARGB color)
{
    if (!bitmap)
        return InvalidParameter;
    return bitmap->SetPixel(x, y, Color(color));
}

// The new bitmap becomes a member only once GDI+ reports it valid, so other methods need to test
// bitmap for null only.
bool SImage::Create(int width, int height, PixelFormat format)
{
    Free();
    if (width <= 0 || height <= 0 || !IsSaneImageSize(width, height))
        return false;
    Bitmap* fresh = new Bitmap(width, height, format);
    if (fresh->GetLastStatus() != Ok) {
        delete fresh;
        return false;
    }
    bitmap = fresh;
    return true;
}

bool SImage::Load(SFile* stream, int length)
{
    Free();
    bitmap = LoadGdipBitmap(stream, length);
    return bitmap != nullptr;
}

bool SImage::LoadResource(const char* typeName, int resourceId, HINSTANCE instance)
{
    Free();
    SFileMem memory;
    if (!LoadResourceToFile(typeName, instance, WORD(resourceId), &memory))
        return false;
    // Load takes only what lies after the current position, so the stream must be at its start.
    memory.Begin();
    return Load(&memory, -1);
}

void SImage::Assign(const SImage* other)
{
    Free();
    if (!other || !other->bitmap)
        return;
    bitmap = other->ConvertFormat(other->bitmap->GetPixelFormat());
}

bool SImage::LoadImage(const SImage* source, int x, int y, int width, int height)
{
    if (!source || !source->bitmap) {
        Free();
        return false;
    }
    return LoadBitmap(source->bitmap, x, y, width, height);
}

// Copies an area in the source's own pixel format. A negative width or height means the source's
// full one, not the rest after x or y, so it fits only with an offset of 0.
bool SImage::LoadBitmap(Bitmap* source, int x, int y, int width, int height)
{
    if (!source) {
        Free();
        return false;
    }
    if (width < 0)
        width = int(source->GetWidth());
    if (height < 0)
        height = int(source->GetHeight());
    // The copy is made before the old bitmap goes: the source may be this image's own.
    Bitmap* copy = CloneBitmapArea(source, x, y, width, height, source->GetPixelFormat());
    Free();
    bitmap = copy;
    return bitmap != nullptr;
}

bool SImage::Capture(HDC dc, int x, int y, int width, int height)
{
    Free();
    if (width <= 0 || height <= 0 || !IsSaneImageSize(width, height))
        return false;
    HDC screen = dc ? dc : GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the memory DC, which starts with a monochrome
    // bitmap and would give a monochrome copy.
    HBITMAP handle = CreateCompatibleBitmap(screen, width, height);
    bool copied = false;
    if (memory && handle) {
        HGDIOBJ old = SelectObject(memory, handle);
        copied = BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY) != 0;
        // The bitmap must be out of the DC before GDI+ reads it and before it is deleted.
        SelectObject(memory, old);
    }
    // GDI+ makes its own copy of the pixels, so the handle can be deleted below.
    if (copied)
        bitmap = AcceptDecoded(Bitmap::FromHBITMAP(handle, nullptr));
    if (handle)
        DeleteObject(handle);
    if (memory)
        DeleteDC(memory);
    if (!dc)
        ReleaseDC(nullptr, screen);
    return bitmap != nullptr;
}

bool SImage::LoadScreen(const RECT* rect)
{
    if (!rect)
        return Capture(nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // The corners may come in any order: left 300, top 200, right 100, bottom 50 captures 200 x
    // 150 pixels from (100, 50). Equal edges give a zero side, which Capture refuses.
    return Capture(nullptr, rect->left < rect->right ? rect->left : rect->right,
                   rect->top < rect->bottom ? rect->top : rect->bottom,
                   abs(rect->right - rect->left), abs(rect->bottom - rect->top));
}

// The caller keeps ownership of the handle, since the image holds a copy.
bool SImage::FromHBitmap(HBITMAP handle)
{
    Free();
    if (!handle)
        return false;
    BITMAP info;
    if (GetObjectA(handle, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0 ||
        !IsSaneImageSize(info.bmWidth, info.bmHeight))
        return false;
    Bitmap* direct = Bitmap::FromHBITMAP(handle, nullptr);
    // A 24-bit result has no alpha to lose and is kept as it is; anything else is read again
    // below.
    if (direct && direct->GetLastStatus() == Ok && direct->GetPixelFormat() == PixelFormat24bppRGB) {
        bitmap = direct;
        return true;
    }
    delete direct;
    // Read again as a 32-bit DIB so that an alpha channel of the handle survives.
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    if (!ReadBitmapPixels(handle, &width, &height, &pixels))
        return false;
    return CreateFromRows(width, height, pixels.data());
}

// Expects width * height 32-bit pixels, top row first and without padding. Rows are copied one by
// one because the locked bitmap's stride need not equal width * 4.
bool SImage::CreateFromRows(int width, int height, const void* rows)
{
    if (!Create(width, height, PixelFormat32bppARGB))
        return false;
    Rect whole(0, 0, width, height);
    BitmapData locked;
    if (bitmap->LockBits(&whole, ImageLockModeWrite, PixelFormat32bppARGB, &locked) != Ok) {
        Free();
        return false;
    }
    uint8_t* row = static_cast<uint8_t*>(locked.Scan0);
    const uint8_t* source = static_cast<const uint8_t*>(rows);
    for (int y = 0; y < height; ++y, row += locked.Stride)
        memcpy(row, source + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    bitmap->UnlockBits(&locked);
    return true;
}

// Index -1 takes the list's whole bitmap, any other index just that image's rectangle. The bitmap
// in info belongs to the image list and must not be deleted here.
bool SImage::FromImageList(int index, HIMAGELIST list)
{
    Free();
    if (!list || index < -1 || index >= ImageList_GetImageCount(list))
        return false;
    int cx = 0, cy = 0;
    IMAGEINFO info;
    // For -1 the first image is queried, merely to get at the shared bitmap; an empty list
    // therefore fails here.
    if (!ImageList_GetIconSize(list, &cx, &cy) ||
        !ImageList_GetImageInfo(list, index < 0 ? 0 : index, &info))
        return false;
    if (index < 0)
        return FromHBitmap(info.hbmImage);
    SImage strip;
    if (!strip.FromHBitmap(info.hbmImage))
        return false;
    const RECT& r = info.rcImage;
    return LoadImage(&strip, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Null colors leave the old picture in place, while a bad size empties the image. Draw mode and
// back color change only on success.
bool SImage::SetPixels(int width, int height, const ARGB* colors)
{
    if (!colors || !CreateFromRows(width, height, colors))
        return false;
    drawMode = DRAW_CENTER;
    backColor = IMAGE_COLOR_NONE;
    return true;
}

// Encodes into memory first, so a failed encoding writes nothing to the stream. A colorDepth of 0
// leaves the depth to the encoder.
bool SImage::Save(SFile* stream, int format, int colorDepth)
{
    if (!stream || !bitmap)
        return false;
    CLSID encoder;
    if (!GetEncoderClsid(MimeOfFormat(format), &encoder))
        return false;
    IStream* com = NewMemoryStream();
    if (!com)
        return false;
    EncoderParameters parameters;
    LONG depth = colorDepth;
    parameters.Count = 1;
    parameters.Parameter[0].Guid = EncoderColorDepth;
    parameters.Parameter[0].NumberOfValues = 1;
    parameters.Parameter[0].Type = EncoderParameterValueTypeLong;
    // The parameter block stores only a pointer, so depth must live until the bitmap's Save
    // returns.
    parameters.Parameter[0].Value = &depth;
    STATSTG stat = {};
    LARGE_INTEGER zero = {};
    // Encoding leaves the position at the end, so without the seek the read below would get no
    // bytes. The size limit keeps the later conversion to int exact.
    bool encoded = bitmap->Save(com, &encoder, colorDepth ? &parameters : nullptr) == Ok &&
                   SUCCEEDED(com->Stat(&stat, STATFLAG_NONAME)) &&
                   stat.cbSize.QuadPart > 0 && stat.cbSize.QuadPart < 0x7FFFFFFF &&
                   SUCCEEDED(com->Seek(zero, STREAM_SEEK_SET, nullptr));
    std::vector<uint8_t> bytes;
    if (encoded) {
        bytes.resize(size_t(stat.cbSize.QuadPart));
        ULONG read = 0;
        encoded = SUCCEEDED(com->Read(bytes.data(), ULONG(bytes.size()), &read)) &&
                  read == bytes.size();
    }
    com->Release();
    if (!encoded)
        return false;
    // These tell an append from an overwrite after a short write. With position and size both 100,
    // the stream is cut back to 100 bytes; a write that began inside existing data is not undone.
    int start = stream->GetPosition();
    int formerSize = stream->GetSize();
    int count = int(bytes.size());
    if (stream->WriteData(bytes.data(), count) == count)
        return true;
    // A short write (a full disk): what was appended is cut off again.
    if (start >= formerSize)
        stream->SetSize(formerSize);
    return false;
}

// Returns a new bitmap for the caller to delete and leaves this image alone.
Bitmap* SImage::ConvertFormat(PixelFormat format) const
{
    if (!bitmap || format == 0)
        return nullptr;
    return CloneBitmapArea(bitmap, 0, 0, int(bitmap->GetWidth()), int(bitmap->GetHeight()), format);
}

// Transparent pixels are blended onto opaque black, so the alpha is lost; GetHBitmap32 keeps it.
// The caller frees the handle with DeleteObject.
HBITMAP SImage::GetHBitmap() const
{
    HBITMAP handle = nullptr;
    if (!bitmap || bitmap->GetHBITMAP(Color(255, 0, 0, 0), &handle) != Ok)
        return nullptr;
    return handle;
}

// A copy through an encoder and back: GDI+ converts depths most reliably that way.
Bitmap* SImage::ReencodeCopy(int format, int depth)
{
    SFileMem memory;
    if (!Save(&memory, format, depth))
        return nullptr;
    // Saving leaves the position behind the encoded bytes, and LoadGdipBitmap reads only what
    // remains.
    memory.Begin();
    return LoadGdipBitmap(&memory, -1);
}

HBITMAP SImage::GetHBitmap16()
{
    if (!bitmap)
        return nullptr;
    if (GetColorDepth() == 16)
        return GetHBitmap();
    Bitmap* copy = ReencodeCopy(IMAGE_BMP, 16);
    if (!copy)
        return nullptr;
    HBITMAP handle = nullptr;
    if (copy->GetHBITMAP(Color(255, 0, 0, 0), &handle) != Ok)
        handle = nullptr;
    delete copy;
    return handle;
}

HBITMAP SImage::GetHBitmap32()
{
    if (!bitmap)
        return nullptr;
    Bitmap* source = bitmap;
    Bitmap* copy = nullptr;
    // A bitmap that is already 32-bit ARGB is read directly; others take a detour through PNG,
    // which can carry alpha. The image's own bitmap is not replaced.
    if (bitmap->GetPixelFormat() != PixelFormat32bppARGB) {
        copy = ReencodeCopy(IMAGE_PNG, 32);
        if (!copy)
            return nullptr;
        source = copy;
    }
    int width = int(source->GetWidth()), height = int(source->GetHeight());
    Rect whole(0, 0, width, height);
    BitmapData locked;
    HBITMAP handle = nullptr;
    if (source->LockBits(&whole, ImageLockModeRead, PixelFormat32bppARGB, &locked) == Ok) {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        CopyRows(locked, pixels.data(), width * 4);
        source->UnlockBits(&locked);
        handle = CreateBitmap(width, height, 1, 32, pixels.data());
    }
    // Null when the image's own bitmap was read, so that one is never deleted here.
    delete copy;
    return handle;
}

// Builds a one-bit mask in which a set bit marks a transparent pixel. Depths below 32 bits carry
// no alpha here and give null, as does an empty image.
HBITMAP SImage::CreateMaskBitmap() const
{
    if (GetColorDepth() < 32)
        return nullptr;
    uint8_t* pixels = GetPixelBuffer();
    if (!pixels)
        return nullptr;
    int width = GetWidth(), height = GetHeight();
    // Monochrome rows are padded to 16 bits.
    int rowBytes = ((width + 15) / 16) * 2;
    std::vector<uint8_t> mask(size_t(rowBytes) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            // Byte 3 of a pixel is its alpha: 128 still counts as transparent, 129 does not. The
            // leftmost pixel is the highest bit, so with width 10 a row takes 2 bytes and x = 9
            // sets 0x40 in the second.
            if (row[x * 4 + 3] <= 128)
                mask[size_t(y) * size_t(rowBytes) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    }
    delete[] pixels;
    return CreateBitmap(width, height, 1, 1, mask.data());
}

HICON SImage::CreateIcon() const
{
    HBITMAP color = GetHBitmap();
    if (!color)
        return nullptr;
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmColor = color;
    info.hbmMask = color;
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies the bitmaps it is given, so the handle is still ours to delete.
    // The caller destroys the icon.
    DeleteObject(color);
    return icon;
}

// Returns the pixels as blue, green, red, alpha bytes, top row first and without padding, whatever
// the bitmap's own format, as GDI+ converts while locking. The caller frees the buffer with
// delete[].
uint8_t* SImage::GetPixelBuffer() const
{
    if (!bitmap)
        return nullptr;
    int width = GetWidth(), height = GetHeight();
    Rect whole(0, 0, width, height);
    BitmapData locked;
    if (bitmap->LockBits(&whole, ImageLockModeRead, PixelFormat32bppARGB, &locked) != Ok)
        return nullptr;
    uint8_t* pixels = new uint8_t[size_t(width) * size_t(height) * 4];
    CopyRows(locked, pixels, width * 4);
    bitmap->UnlockBits(&locked);
    return pixels;
}
