// The 32-bit colour of dialog documents and SDK controls: 0xFF000000 is "not
// set", 0xFE000000 + n is Windows system colour n looked up when used, and a
// value below 0x01000000 is a COLORREF. 0xFF000001 as a window background
// means transparent.
#pragma once

#include <cstdint>

#include "SString.h"

const uint32_t kColorDefault = 0xFF000000u;
const uint32_t kColorTransparent = 0xFF000001u;

// System colours become the current COLORREF; any other value is unchanged.
uint32_t ResolveColorValue(uint32_t color);

// The "#RRGGBB" / "#AARRGGBB" text of the dialog file's record colours.
SString ColorValueToText(uint32_t color);
uint32_t TextToColorValue(const SString& text);
