// SImage: the SDK's picture, one GDI+ bitmap with a name, a user value, a
// background colour, a transparent key colour and a draw mode. Window
// backgrounds, buttons, menu pictures, image lists and cursors draw through it.
//
// Colours: background and key are RGB values (red in the low byte) with
// 0xFF000000 meaning none and, for the background, 0xFF000001 meaning
// transparent; pixel access and Erase use GDI+ ARGB values.
// GDI+ must be running (SDK start-up starts it).
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "SString.h"

class SFile;

enum SImageDrawMode {
    DRAW_TOPLEFT = 0,
    DRAW_TOPCENTER = 1,
    DRAW_TOPRIGHT = 2,
    DRAW_MIDDLELEFT = 3,
    DRAW_MIDDLERIGHT = 4,
    DRAW_BOTTOMLEFT = 5,
    DRAW_BOTTOMCENTER = 6,
    DRAW_BOTTOMRIGHT = 7,
    DRAW_CENTER = 8,
    DRAW_STRETCH = 9,
    DRAW_TILE = 10,
    DRAW_FIT = 11,
    DRAW_FITZOOM = 12,
};

// Save formats; any other value writes a BMP.
enum SImageFormat {
    IMAGE_BMP = 0,
    IMAGE_JPEG = 1,
    IMAGE_PNG = 2,
    IMAGE_GIF = 3,
};

const uint32_t IMAGE_COLOR_NONE = 0xFF000000u;
const uint32_t IMAGE_COLOR_TRANSPARENT = 0xFF000001u;

// The largest picture any operation makes or accepts from a file: far beyond
// any real picture, and small enough that a 64-bit pixel buffer of it still
// fits a 32-bit byte count.
const int64_t IMAGE_MAX_PIXELS = 256ll * 1024 * 1024;

int PixelFormatToBits(Gdiplus::PixelFormat format);
Gdiplus::PixelFormat BitsToPixelFormat(int bits);
COLORREF ColorToRgb(Gdiplus::ARGB color);
// True when a width x height picture lies within the sane bound.
bool IsSaneImageSize(int64_t width, int64_t height);

// Decodes length bytes (negative: the rest) from the stream's position; null
// when nothing decodes. The position advances by the bytes taken.
Gdiplus::Bitmap* LoadGdipBitmap(SFile* stream, int length);
// A copy of an area of a bitmap in a pixel format; null when it cannot be
// made. GDI+'s wrapper hands the source's last failure on to the clone, so
// the source's leftover status is cleared first: one refused call on a
// picture must not fail every later copy of it.
Gdiplus::Bitmap* CloneBitmapArea(Gdiplus::Bitmap* source, int x, int y, int width, int height,
                                 Gdiplus::PixelFormat format);
// The encoder of a MIME type ("image/png"); false when none is installed.
bool GetEncoderClsid(const char* mimeType, CLSID* clsid);
// The pixels of a GDI bitmap as a top-down 32-bit DIB (B, G, R, A rows).
bool ReadBitmapPixels(HBITMAP handle, int* width, int* height, std::vector<uint8_t>* pixels);
// Draws the src part of a bitmap repeated over dst, or at its own size at
// (x, y); pixels of the key colour (RGB, IMAGE_COLOR_NONE: none) left out.
void DrawImageTiled(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const Gdiplus::Rect& src,
                    const Gdiplus::Rect& dst, uint32_t key);
void DrawImageUnscaled(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const Gdiplus::Rect& src, int x,
                       int y, uint32_t key);
// The region of every pixel whose RGB differs from the key; null on failure.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key);

class SImage {
public:
    SImage();
    SImage(const char* typeName, int resourceId, HINSTANCE instance);
    virtual ~SImage();

    // State.
    int GetData() const { return data; }
    void SetData(int value) { data = value; }
    const SString& GetName() const { return name; }
    void SetName(const char* text) { name = text; }
    bool HasImage() const { return bitmap != nullptr; }
    Gdiplus::Bitmap* GetBitmap() const { return bitmap; }
    int GetWidth() const;
    int GetHeight() const;
    int GetColorDepth() const;
    int GetResolution() const;
    uint32_t GetBackColor() const { return backColor; }
    void SetBackColor(uint32_t color) { backColor = color; }
    uint32_t GetTransparentColor() const { return transparentColor; }
    void SetTransparentColor(uint32_t color) { transparentColor = color; }
    int GetDrawMode() const { return drawMode; }
    int SetDrawMode(int mode);
    bool GetPixel(int x, int y, Gdiplus::ARGB* color) const;
    Gdiplus::Status SetPixel(int x, int y, Gdiplus::ARGB color);
    void Free();
    void Reset();

    // Making an image; each failure leaves the image empty.
    bool Create(int width, int height, Gdiplus::PixelFormat format);
    bool Load(SFile* stream, int length = -1);
    bool LoadResource(const char* typeName, int resourceId, HINSTANCE instance);
    void Assign(const SImage* other);
    bool LoadImage(const SImage* source, int x, int y, int width, int height);
    bool LoadBitmap(Gdiplus::Bitmap* source, int x, int y, int width, int height);
    bool Capture(HDC dc, int x, int y, int width, int height);
    bool LoadScreen(const RECT* rect);
    bool FromHBitmap(HBITMAP handle);
    bool FromImageList(int index, HIMAGELIST list);
    bool SetPixels(int width, int height, const Gdiplus::ARGB* colors);

    // Writing: encodes completely first, then writes the bytes in one go.
    bool Save(SFile* stream, int format, int colorDepth);

    // Conversions: new objects the caller deletes; null on failure.
    Gdiplus::Bitmap* ConvertFormat(Gdiplus::PixelFormat format) const;
    HBITMAP GetHBitmap() const;
    HBITMAP GetHBitmap16();
    HBITMAP GetHBitmap32();
    HBITMAP CreateMaskBitmap() const;
    HICON CreateIcon() const;
    // width x height x 4 bytes (B, G, R, A), rows top to bottom; delete[].
    uint8_t* GetPixelBuffer() const;
    HRGN GetRegion(Gdiplus::Color key) const;

    // Drawing; rectangles are x, y, width, height. The image drawn is the
    // given one, else this image's own bitmap.
    void Draw(const Gdiplus::Rect* source, const Gdiplus::Rect* dest, Gdiplus::Image* image,
              Gdiplus::Graphics* graphics);
    void DrawAt(Gdiplus::Graphics* graphics, int x, int y, int width, int height,
                const Gdiplus::Rect* source = nullptr);

    // Pixel operations.
    void Fill(COLORREF color);
    void Erase(Gdiplus::ARGB color, const Gdiplus::Rect* rect = nullptr);
    void Flip(bool horizontal, bool vertical);
    bool Rotate(int quarterTurns);
    bool Resize(int width, int height);
    bool SetSize(int width, int height);
    bool SetColorDepth(int bits);
    bool SetPaletteAlpha(BYTE alpha);
    bool Alpha(const Gdiplus::Rect* rect, BYTE alpha, bool keepTransparency);
    bool Gray(const Gdiplus::Rect* rect);
    void Bright(const Gdiplus::Rect* rect, int delta, uint32_t excluded);
    bool FloodFill(int x, int y, uint32_t color);

    // Hidden files: a stream's bytes stored in the low bits of the pixels.
    bool EncodeFile(SFile* stream);
    bool DecodeFile(SFile* stream);

private:
    SImage(const SImage&) = delete;
    SImage& operator=(const SImage&) = delete;

    void Replace(Gdiplus::Bitmap* fresh);
    // A new 32-bit ARGB bitmap from width x height tightly packed rows.
    bool CreateFromRows(int width, int height, const void* rows);
    // The rectangle given, or the whole picture; false when it leaves it.
    bool PixelRect(const Gdiplus::Rect* rect, Gdiplus::Rect* out) const;
    // Redraws the picture into a new bitmap with a one-off draw mode.
    bool Redraw(int width, int height, Gdiplus::PixelFormat format, int mode);
    // The picture scaled (stretch) or placed on a new canvas (centre).
    bool Rescale(int width, int height, int mode);
    Gdiplus::Bitmap* ReencodeCopy(int format, int depth);
    void DrawNatural(const Gdiplus::Rect& src, const Gdiplus::Rect& dst, Gdiplus::Image* image,
                     Gdiplus::Graphics* graphics, Gdiplus::ImageAttributes* attributes,
                     Gdiplus::Rect* drawn);
    void DrawTiled(const Gdiplus::Rect& src, const Gdiplus::Rect& dst, Gdiplus::Image* image,
                   Gdiplus::Graphics* graphics);
    Gdiplus::Rect FitRect(const Gdiplus::Rect& src, const Gdiplus::Rect& dst) const;
    void FillBackground(const Gdiplus::Rect& dst, const Gdiplus::Rect& drawn,
                        Gdiplus::Graphics* graphics);

    int data;
    SString name;
    Gdiplus::Bitmap* bitmap;
    uint32_t backColor;
    uint32_t transparentColor;
    int drawMode;
};
