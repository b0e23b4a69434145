#include "ColorValue.h"

#include <windows.h>

#include "CharClass.h"

uint32_t ResolveColorValue(uint32_t color)
{
    if (color < 0xFE000000u || color == kColorDefault)
        return color;
    // Adding 0x02000000 wraps the system range onto the colour index.
    return GetSysColor(int(color + 0x02000000u));
}

SString ColorValueToText(uint32_t color)
{
    SString text;
    if (color < 0x01000000u)
        text.Format("#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    else
        text.Format("#%08X", color);
    return text;
}

namespace {

// Two digits read as one hexadecimal number: reading stops at a character
// that is no digit.
uint32_t HexPair(const char* text)
{
    int high = charclass::HexDigitValue(text[0]), low = charclass::HexDigitValue(text[1]);
    if (high < 0)
        return 0;
    if (low < 0)
        return uint32_t(high);
    return uint32_t(high * 16 + low);
}

}  // namespace

uint32_t TextToColorValue(const SString& text)
{
    const char* s = text.GetBuffer();
    if (text.GetLength() == 7)
        return HexPair(s + 1) | HexPair(s + 3) << 8 | HexPair(s + 5) << 16;
    if (text.GetLength() == 9)
        return HexPair(s + 1) << 24 | HexPair(s + 3) << 16 | HexPair(s + 5) << 8 | HexPair(s + 7);
    return 0;
}
