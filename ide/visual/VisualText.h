// The six text renderings of visual code and the small formatting
// functions that produce every piece of them, chosen by the mode, so that
// one walk over the nodes serves the stored source and every export.
#pragma once

#include <cstdint>

#include "SString.h"

class PObjectDefinition;

enum VisualTextMode
{
    VTM_SOURCE = 0,
    VTM_DISPLAY = 1,
    VTM_PLAIN = 2,
    VTM_HTML = 3,
    VTM_PHPBB = 4,
    VTM_HTML_GUIDES = 5
};

SString FormatCodeOpening(int mode);
SString FormatCodeClosing(int mode);
SString FormatCodeNewline(int mode);
SString FormatCodeIndent(int mode, bool plain);
SString EscapeCodeText(int mode, const SString& text);
SString FormatKeyword(int mode, const char* text);
SString FormatLiteral(int mode, const SString& text);
SString FormatClassName(int mode, const PObjectDefinition* cls);
SString FormatComment(int mode, const SString& text);
SString FormatPurple(int mode, const SString& text);
// A member number in its three text forms: "_" + 8 lower-case hex digits,
// "0x" + 8 upper-case hex digits, and the digits alone.
SString NumberIdentifier(uint32_t number);
SString NumberValue(uint32_t number);
SString NumberDigits(uint32_t number);
