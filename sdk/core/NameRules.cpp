/*
 * Checks names one character at a time, without the process locale. Each text test refuses null
 * and empty input first, which is why the later look at text[i - 1] or name[i - 1] has a character
 * to read.
 */
#include "NameRules.h"

#include <cstring>

#include "CharClass.h"

using namespace charclass;

namespace {

// The Windows-1252 letters beyond ASCII that count as word letters, as
// inclusive ranges.
struct ByteRange {
    unsigned char first;
    unsigned char last;
};

const ByteRange kAccentedWordLetters[] = {
    {0x8C, 0x8C}, {0x9C, 0x9C}, {0xC0, 0xC4}, {0xC7, 0xCF}, {0xD1, 0xD6},
    {0xD9, 0xDC}, {0xE0, 0xE4}, {0xE7, 0xEF}, {0xF1, 0xF6}, {0xF9, 0xFC},
};

const char kFileNameForbidden[] = "*/:<>?\\|";

}  // namespace

bool IsIdentifierChar(char ch)
{
    return IsAlnum(ch) || ch == '_';
}

bool IsIdentifier(const char* text)
{
    if (!text || !*text || IsDigit(text[0])) return false;
    bool onlyUnderscores = true;
    int i = 0;
    for (; text[i]; ++i) {
        if (!IsIdentifierChar(text[i])) return false;
        if (text[i] != '_') onlyUnderscores = false;
    }
    // Leading underscores are allowed: "_a" passes, while "a_" and "__" fail.
    return !onlyUnderscores && text[i - 1] != '_';
}

bool IsConstantName(const char* text)
{
    if (!text || !*text || IsDigit(text[0])) return false;
    bool letter = false;
    int i = 0;
    for (; text[i]; ++i) {
        char c = text[i];
        if (!IsDigit(c) && !IsUpper(c) && c != '_') return false;
        if (IsUpper(c)) letter = true;
    }
    return letter && text[i - 1] != '_';
}

bool IsWordLetter(char ch)
{
    if (IsAlpha(ch)) return true;
    // Compared unsigned, since a signed char would make 0xE9 negative and miss its range,
    // 0xE7-0xEF.
    unsigned char b = static_cast<unsigned char>(ch);
    for (const ByteRange& r : kAccentedWordLetters)
        if (b >= r.first && b <= r.last) return true;
    return false;
}

bool IsValidFileName(const char* name)
{
    if (!name || !*name) return false;
    int i = 0;
    for (; name[i]; ++i) {
        // The unsigned copy keeps bytes from 0x80 up from counting as below 20. strchr would also
        // match a terminator, but the loop ends before one.
        unsigned char b = static_cast<unsigned char>(name[i]);
        // Bytes 20-31 pass: the limit is decimal 20, not the space.
        if (b < 20 || strchr(kFileNameForbidden, name[i])) return false;
    }
    return name[i - 1] != '.';
}
