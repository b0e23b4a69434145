/*
 * Decodes the text of received mail in two stages: transfer escapes become raw bytes, and ToLocal
 * then converts those bytes from their character set to the system's code page. DecodeWords and
 * ExtendedValue run both stages on header values, while QuotedPrintable does the first alone and
 * leaves the character set to its caller. Malformed escapes and words are kept as written instead
 * of failing the whole text.
 */
#include "MailDecoding.h"

#include <windows.h>

#include <vector>

#include "CharClass.h"
#include "MailBase64.h"

namespace maildecoding {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The byte of "=XX" (or "%XX") at text[at]; -1 when it is none.
int EscapedByte(std::string_view text, size_t at)
{
    // Both digits must lie inside the text, so "=4" at the very end is no escape. The character at
    // the position itself is not looked at; callers have tested it.
    if (at + 2 >= text.size())
        return -1;
    int high = charclass::HexDigitValue(text[at + 1]), low = charclass::HexDigitValue(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::string WideToLocal(const std::wstring& wide)
{
    if (wide.empty())
        return std::string();
    // The first call measures and the second converts, so both need the same flags. Without the
    // no-best-fit flag Windows would swap a missing character for a similar one instead of "?".
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), nullptr, 0, "?",
                                   nullptr);
    if (size <= 0)
        return std::string();
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), &out[0], size, "?", nullptr);
    return out;
}

// Bytes of a code page as text of the system's one.
std::string CodePageToLocal(UINT codePage, std::string_view bytes)
{
    if (bytes.empty())
        return std::string();
    int size = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    // When the conversion is refused, each byte becomes "?", so the length still shows that there
    // was text.
    if (size <= 0)
        return std::string(bytes.size(), '?');
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), &wide[0], size);
    return WideToLocal(wide);
}

// The text of one encoded word's payload, before any character set.
bool WordBytes(char encoding, std::string_view text, std::string* bytes)
{
    if (encoding == 'B' || encoding == 'b')
        return mailbase64::Decode(text.data(), text.size(), bytes);
    if (encoding != 'Q' && encoding != 'q')
        return false;
    std::string spaced(text);
    // Done before the escapes are decoded, so that an underscore written as "=5F" stays an
    // underscore.
    for (char& c : spaced)
        c = c == '_' ? ' ' : c;
    *bytes = QuotedPrintable(spaced);
    return true;
}

// One encoded word at value[at]; its end in *end.
bool DecodeWordAt(std::string_view value, size_t at, size_t* end, std::string* out)
{
    // The end and the text are written only on success, so the caller can copy the character as it
    // stands after a failure. Example: in "=?utf-8?Q?caf=C3=A9?=" the character set ends at 7, the
    // encoding is at 8, the payload runs from 10 to 18 and the end is 21.
    if (value.compare(at, 2, "=?") != 0)
        return false;
    size_t charsetEnd = value.find('?', at + 2);
    if (charsetEnd == std::string_view::npos || charsetEnd + 2 >= value.size() || value[charsetEnd + 2] != '?')
        return false;
    // The search starts after the third "?": a payload that begins with "=" would otherwise form a
    // "?=" with that mark and end the word at once.
    size_t textEnd = value.find("?=", charsetEnd + 3);
    if (textEnd == std::string_view::npos)
        return false;
    std::string_view charset = value.substr(at + 2, charsetEnd - at - 2);
    // A language follows an asterisk (RFC 2231): it changes no byte.
    charset = charset.substr(0, charset.find('*'));
    std::string bytes;
    if (!WordBytes(value[charsetEnd + 1], value.substr(charsetEnd + 3, textEnd - charsetEnd - 3), &bytes))
        return false;
    *out = ToLocal(bytes, charset);
    *end = textEnd + 2;
    return true;
}

}  // namespace

std::string QuotedPrintable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '=') {
            out += c;
            continue;
        }
        // A soft break: "=" then blanks to the line's end.
        size_t next = i + 1;
        while (next < text.size() && (text[next] == ' ' || text[next] == '\t'))
            ++next;
        if (next < text.size() && (text[next] == '\r' || text[next] == '\n')) {
            if (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n')
                ++next;
            // This is the last character of the break, and the loop's own step moves past it. In
            // "a= \r\nb" the scan goes over the blank and both line-end characters, which gives
            // "ab".
            i = next;
            continue;
        }
        // A "=" with nothing but blanks up to the end of the text is dropped like a soft break.
        if (next == text.size()) {
            i = next;
            continue;
        }
        int byte = EscapedByte(text, i);
        if (byte < 0) {
            out += c;
            continue;
        }
        out += char(byte);
        // Together with the loop's step this passes the three characters of the escape.
        i += 2;
    }
    return out;
}

std::string ToLocal(std::string_view bytes, std::string_view charset)
{
    charset = Trim(charset);
    if (SameName(charset, "utf-8") || SameName(charset, "utf8"))
        return CodePageToLocal(CP_UTF8, bytes);
    // Text labelled ISO-8859-1 is read as Windows-1252, its superset, as web
    // browsers read it: mailers label 1252 text so (this system's MailSmtp
    // among them), and its bytes 0x80 to 0x9F are letters, not controls.
    if (SameName(charset, "iso-8859-1") || SameName(charset, "iso8859-1") || SameName(charset, "latin1") ||
        SameName(charset, "us-ascii"))
        return CodePageToLocal(1252, bytes);
    return std::string(bytes);
}

std::string DecodeWords(std::string_view value)
{
    std::string out;
    size_t blanksFrom = std::string::npos;  // blanks after a decoded word, kept until a word follows
    bool afterWord = false;
    for (size_t i = 0; i < value.size();) {
        std::string word;
        size_t end = 0;
        if (DecodeWordAt(value, i, &end, &word)) {
            // Blanks were copied to the output as they came and are cut off again now that a
            // second word follows. Two words "a" and "b" with a blank between them give "a", then
            // "a ", then "ab".
            if (afterWord && blanksFrom != std::string::npos)
                out.erase(blanksFrom);
            out += word;
            i = end;
            afterWord = true;
            blanksFrom = out.size();
            continue;
        }
        // Any other character ends the run, so blanks between a word and plain text stay.
        if (!IsBlank(value[i]))
            afterWord = false;
        if (!afterWord)
            blanksFrom = std::string::npos;
        out += value[i++];
    }
    return out;
}

std::string ExtendedValue(std::string_view value)
{
    size_t first = value.find('\''), second = std::string_view::npos;
    if (first != std::string_view::npos)
        second = value.find('\'', first + 1);
    std::string_view charset = "us-ascii", text = value;
    // Example: "utf-8'en'%C3%A9" has its quotes at 5 and 8, so the character set is "utf-8" and
    // the text "%C3%A9"; the language between them is dropped.
    if (second != std::string_view::npos) {
        charset = value.substr(0, first);
        text = value.substr(second + 1);
    }
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        int byte = text[i] == '%' ? EscapedByte(text, i) : -1;
        if (byte < 0) {
            bytes += text[i];
            continue;
        }
        bytes += char(byte);
        i += 2;
    }
    // Converted only after all escapes are undone, because one character may span several of them,
    // as C3 A9 does in UTF-8.
    return ToLocal(bytes, charset);
}

bool SameName(std::string_view a, std::string_view b)
{
    // Equal lengths also keep the index into the second name in range.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (charclass::ToLower(a[i]) != charclass::ToLower(b[i]))
            return false;
    return true;
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = charclass::ToLower(c);
    return out;
}

// The result points into the caller's characters, which must outlive it; a text of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace maildecoding
