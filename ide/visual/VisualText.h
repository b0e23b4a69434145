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

// A value typed for a constant or a parameter default as the generated
// source must hold it: a number or a quoted text stays (control bytes
// inside the quotes escaped), anything else is quoted with '%' as %25, the
// double quote as %22, control bytes as %XX and '$' doubled, so that the
// program gets exactly the typed text.
SString QuoteTypedValue(const char* text);
// Any text as a quoted literal that gives the program exactly that text
// (the escapes of QuoteTypedValue), numbers included.
SString QuotePlainText(const char* text);
// The plain text of a quoted literal, every %XX and "$$" decoded as the
// engine reads it.
SString ReadQuotedValue(const char* literal);
