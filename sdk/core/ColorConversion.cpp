/*
 * Converts colours between packed values, hexadecimal text and YUV. The packed and single-channel
 * functions split a value into bytes, run the same six formulas as the byte-triple functions, and
 * clamp each result to 0-255. Chroma is stored with an offset of 128, so 128 means no colour.
 */
#include "ColorConversion.h"

#include "CharClass.h"

namespace {

BYTE Clamp(int v) { return BYTE(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Products are computed in floating point and truncated toward zero before
// each result is clamped.
int Y(int r, int g, int b) { return int(0.587 * g + 0.299 * r + 0.114 * b); }
// The product is truncated before it is taken from 128: pure red gives -127.5, cut to -127, so V
// is 255.
int V(int r, int g, int b) { return 128 - int(0.419 * g - 0.5 * r + 0.081 * b); }
int U(int r, int g, int b) { return 128 - int(0.169 * r + 0.331 * g - 0.5 * b); }

int R(int y, int v, int u)
{
    double v1 = v - 128, u1 = u - 128;
    return int(1.40169 * (v1 - 0.000661 * (u1 - 1079.05 * y)));
}
int G(int y, int v, int u)
{
    double v1 = v - 128, u1 = u - 128;
    return int(y - (0.714169 * v1 + 0.343695 * u1));
}
int B(int y, int v, int u)
{
    double v1 = v - 128, u1 = u - 128;
    return int(y + 1.77216 * u1 + 0.00099 * v1);
}

int Red(COLORREF c) { return int(c & 0xFF); }
int Green(COLORREF c) { return int((c >> 8) & 0xFF); }
int Blue(COLORREF c) { return int((c >> 16) & 0xFF); }
int LumaOf(DWORD yuv) { return int((yuv >> 16) & 0xFF); }
int VOf(DWORD yuv) { return int((yuv >> 8) & 0xFF); }
int UOf(DWORD yuv) { return int(yuv & 0xFF); }

// A pair of characters read as hexadecimal as far as they are hex digits.
unsigned ReadPair(const char* p)
{
    unsigned value = 0;
    for (int i = 0; i < 2; ++i) {
        int d = charclass::HexDigitValue(p[i]);
        if (d < 0) break;
        value = value * 16 + unsigned(d);
    }
    return value;
}

}  // namespace

SString ColorToText(COLORREF color)
{
    SString text;
    // Short form writes red first although red is the low byte: 0x0080FF becomes "#FF8000". A
    // larger value is written as it stands, so 0x80FF0000 becomes "#80FF0000".
    if (color < 0x1000000) {
        text.Format("#%.2x%.2x%.2x", Red(color), Green(color), Blue(color));
    } else {
        text.Format("#%.8lx", static_cast<unsigned long>(color));
    }
    text.SetUpper();
    return text;
}

COLORREF TextToColor(const char* text)
{
    int length = charclass::TextLength(text);
    // Puts the first pair back into the low byte, undoing the swap of the short form; the
    // nine-character form needs no swap.
    if (length == 7) return ReadPair(text + 1) | ReadPair(text + 3) << 8 | ReadPair(text + 5) << 16;
    if (length == 9)
        return ReadPair(text + 1) << 24 | ReadPair(text + 3) << 16 | ReadPair(text + 5) << 8 | ReadPair(text + 7);
    return 0;
}

void RgbToYuv(const BYTE* rgb, BYTE* yuv)
{
    yuv[0] = Clamp(Y(rgb[0], rgb[1], rgb[2]));
    yuv[1] = Clamp(V(rgb[0], rgb[1], rgb[2]));
    yuv[2] = Clamp(U(rgb[0], rgb[1], rgb[2]));
}

void YuvToRgb(const BYTE* yuv, BYTE* rgb)
{
    rgb[0] = Clamp(R(yuv[0], yuv[1], yuv[2]));
    rgb[1] = Clamp(G(yuv[0], yuv[1], yuv[2]));
    rgb[2] = Clamp(B(yuv[0], yuv[1], yuv[2]));
}

BYTE RgbToY(COLORREF c) { return Clamp(Y(Red(c), Green(c), Blue(c))); }
BYTE RgbToV(COLORREF c) { return Clamp(V(Red(c), Green(c), Blue(c))); }
BYTE RgbToU(COLORREF c) { return Clamp(U(Red(c), Green(c), Blue(c))); }
BYTE YuvToR(DWORD yuv) { return Clamp(R(LumaOf(yuv), VOf(yuv), UOf(yuv))); }
BYTE YuvToG(DWORD yuv) { return Clamp(G(LumaOf(yuv), VOf(yuv), UOf(yuv))); }
BYTE YuvToB(DWORD yuv) { return Clamp(B(LumaOf(yuv), VOf(yuv), UOf(yuv))); }

DWORD RgbToYuvValue(COLORREF color)
{
    return DWORD(RgbToY(color)) << 16 | DWORD(RgbToV(color)) << 8 | RgbToU(color);
}

COLORREF YuvValueToRgb(DWORD yuv)
{
    return COLORREF(YuvToR(yuv)) | COLORREF(YuvToG(yuv)) << 8 | COLORREF(YuvToB(yuv)) << 16;
}

COLORREF ColorToGrey(COLORREF color)
{
    BYTE rgb[3] = {BYTE(Red(color)), BYTE(Green(color)), BYTE(Blue(color))};
    BYTE yuv[3];
    RgbToYuv(rgb, yuv);
    yuv[1] = yuv[2] = 128;
    YuvToRgb(yuv, rgb);
    COLORREF r = rgb[0];
    // Red fills all three channels because the formulas can differ by one even at neutral chroma:
    // luma 100 gives red 99 but green and blue 100.
    return r | r << 8 | r << 16;
}
