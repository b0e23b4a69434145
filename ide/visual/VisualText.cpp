/*
 * Builds the pieces of code text for a rendering mode and converts between typed text and quoted
 * literals. The formatting functions share no state: literals and comments are escaped first and
 * then wrapped in colour, because the wrapping adds markup that must not be escaped itself. Both
 * quoting functions write through one escaping helper, and ReadQuotedValue undoes its %XX and "$$"
 * forms, so a change to the escapes has to be made on both sides.
 */
#include "VisualText.h"

#include <cstdio>

#include "PObjectDefinition.h"

namespace {

bool IsHtml(int mode)
{
    return mode == VTM_HTML || mode == VTM_HTML_GUIDES;
}

bool IsQuotedString(const SString& text)
{
    const int n = text.GetLength();
    if (n < 2 || text.GetAt(0) != '"' || text.GetAt(n - 1) != '"')
        return false;
    // A quote inside means more than one literal, as in "a" + "b", which also begins and ends with
    // a quote.
    return text.FindChar('"', 1, n - 2) < 0;
}

// Puts text in as it stands, so callers escape it for HTML beforehand. Source, display and plain
// modes get it back without colour.
SString Coloured(int mode, const char* colour, const SString& text)
{
    if (IsHtml(mode))
        return SString("<font color=#") + colour + ">" + TextOf(text) + "</font>";
    if (mode == VTM_PHPBB)
        return SString("[color=#") + colour + "]" + TextOf(text) + "[/color]";
    return text;
}

}  // namespace

SString FormatCodeOpening(int mode)
{
    if (IsHtml(mode))
        return "<font face=\"courier new\" style=\"font-size: 10pt\">\r\n";
    return mode == VTM_PHPBB ? "[quote]" : "";
}

SString FormatCodeClosing(int mode)
{
    if (IsHtml(mode))
        return "\r\n</font>";
    return mode == VTM_PHPBB ? "[/quote]" : "";
}

SString FormatCodeNewline(int mode)
{
    return IsHtml(mode) ? "<br>\r\n" : "\r\n";
}

SString FormatCodeIndent(int mode, bool plain)
{
    if (mode == VTM_HTML)
        return "&nbsp;&nbsp;&nbsp;&nbsp;";
    if (mode == VTM_HTML_GUIDES && plain)
        return "<span style=\"width: 32px\"></span>";
    // The three widths, 27 + 1 + 4, add up to the 32px of the plain indent, so lines with and
    // without a guide stay aligned.
    if (mode == VTM_HTML_GUIDES)
        return "<span style=\"width: 27px\"></span><span style=\"background: blue; width: 1px\">"
               "</span><span style=\"width: 4px\"></span>";
    return mode == VTM_PHPBB ? "    " : "\t";
}

SString EscapeCodeText(int mode, const SString& text)
{
    SString out = text;
    if (!IsHtml(mode))
        return out;
    // First, so that the entities made below stay as they are.
    out.Replace("&", "&amp;");
    out.Replace("<", "&lt;");
    out.Replace(">", "&gt;");
    out.Replace("\t", "&nbsp;&nbsp;&nbsp;&nbsp;");
    out.Replace(" ", "&nbsp;");
    return out;
}

SString FormatKeyword(int mode, const char* text)
{
    if (!text || !text[0])
        return "";
    return Coloured(mode, "0000FF", SString(text));
}

SString FormatLiteral(int mode, const SString& text)
{
    if (text.IsEmpty())
        return "";
    if (!IsQuotedString(text))
        return EscapeCodeText(mode, text);
    return Coloured(mode, "808080", EscapeCodeText(mode, text));
}

SString FormatClassName(int mode, const PObjectDefinition* cls)
{
    if (!cls)
        return "";
    return Coloured(mode, cls->GetOrigin() == 3 ? "C06000" : "C00000", cls->GetName());
}

SString FormatComment(int mode, const SString& text)
{
    // The source form writes its mark even for an empty comment; the other modes give no text for
    // one.
    if (mode == VTM_SOURCE)
        return SString("//=") + TextOf(text);
    if (text.IsEmpty())
        return "";
    if (mode == VTM_DISPLAY || mode == VTM_PLAIN)
        return SString("// ") + TextOf(text);
    SString body = SString("// ") + TextOf(IsHtml(mode) ? EscapeCodeText(mode, text) : text);
    return Coloured(mode, "008000", body);
}

SString FormatPurple(int mode, const SString& text)
{
    return Coloured(mode, "800080", text);
}

SString NumberDigits(uint32_t number)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%08x", (unsigned)number);
    return digits;
}

SString NumberIdentifier(uint32_t number)
{
    return SString("_") + TextOf(NumberDigits(number));
}

SString NumberValue(uint32_t number)
{
    char digits[16];
    snprintf(digits, sizeof digits, "0x%08X", (unsigned)number);
    return digits;
}

namespace {

void AppendEscaped(SString& out, char ch, bool inQuotes)
{
    // Unsigned, because a signed char from 0x80 up would be negative and pass the test for control
    // bytes.
    const unsigned char byte = (unsigned char)ch;
    // Inside a typed literal '%', '"' and '$' stay, so escapes already written there are not
    // escaped twice.
    if (byte < 0x20 || byte == 0x7F || (!inQuotes && (ch == '%' || ch == '"'))) {
        // Exactly '%', two digits and the closing zero: a line feed becomes %0A.
        char code[4];
        snprintf(code, sizeof code, "%%%02X", byte);
        out += code;
        return;
    }
    if (!inQuotes && ch == '$') {
        out += "$$";
        return;
    }
    out += ch;
}

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

}  // namespace

SString QuoteTypedValue(const char* text)
{
    const SString typed(text ? text : "");
    const int kind = typed.GetValueType('"');
    if (kind == VAL_INT || kind == VAL_FLOAT || kind == VAL_HEX)
        return typed;
    SString out = "\"";
    if (kind == VAL_STR) {
        // Leaves out the outer quotes, which are written anew around the result.
        for (int i = 1; i + 1 < typed.GetLength(); ++i)
            AppendEscaped(out, typed.GetAt(i), true);
    } else {
        // The text 5% "x" becomes "5%25 %22x%22" here.
        for (int i = 0; i < typed.GetLength(); ++i)
            AppendEscaped(out, typed.GetAt(i), false);
    }
    return out + "\"";
}

SString QuotePlainText(const char* text)
{
    SString out = "\"";
    for (const char* p = text ? text : ""; *p; ++p)
        AppendEscaped(out, *p, false);
    return out + "\"";
}

SString ReadQuotedValue(const char* literal)
{
    SString text(literal ? literal : "");
    // Only a pair of quotes is taken off; a lone one stays part of the text.
    if (text.GetLength() >= 2 && text.GetAt(0) == '"' && text.GetAt(text.GetLength() - 1) == '"')
        text = text.Mid(1, text.GetLength() - 2);
    SString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text.GetAt(i);
        // Both digits must lie within the text, so "%4" at the end is kept as it is.
        if (ch == '%' && i + 2 < text.GetLength() && HexDigitValue(text.GetAt(i + 1)) >= 0 &&
            HexDigitValue(text.GetAt(i + 2)) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, an 'A'. The decoded character is not read again, so
            // "%2541" gives "%41".
            out += (char)(HexDigitValue(text.GetAt(i + 1)) * 16 + HexDigitValue(text.GetAt(i + 2)));
            i += 2;
            continue;
        }
        // Skips the first of the two, so "$$" leaves one '$' and a single '$' stays.
        if (ch == '$' && i + 1 < text.GetLength() && text.GetAt(i + 1) == '$')
            ++i;
        out += ch;
    }
    return out;
}
