// Colour values (COLORREF order: red in the low byte) to and from text, and
// the RGB <-> YUV conversions with their packed form (Y << 16 | V << 8 | U).
#pragma once

#include <windows.h>

#include "SString.h"

// "#RRGGBB" for a colour below 0x1000000, "#AARRGGBB" (the whole value) above.
SString ColorToText(COLORREF color);
// Reads either form back, by its length only (7 or 9 characters); 0 otherwise.
COLORREF TextToColor(const char* text);

// Triples are three bytes: R, G, B and Y, V, U.
void RgbToYuv(const BYTE* rgb, BYTE* yuv);
void YuvToRgb(const BYTE* yuv, BYTE* rgb);

BYTE RgbToY(COLORREF color);
BYTE RgbToV(COLORREF color);
BYTE RgbToU(COLORREF color);
BYTE YuvToR(DWORD yuv);
BYTE YuvToG(DWORD yuv);
BYTE YuvToB(DWORD yuv);
DWORD RgbToYuvValue(COLORREF color);
COLORREF YuvValueToRgb(DWORD yuv);

// The grey of the same luma.
COLORREF ColorToGrey(COLORREF color);
