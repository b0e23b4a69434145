// Character classes and case folding of the "C" locale, written out by hand.
// The C run-time's tolower/isalpha follow the process locale, which differs
// between Windows and Wine; the SDK's text rules must not: only the ASCII
// letters have a case, every other byte or code unit is compared by value.
#pragma once

#include <cstddef>
#include <cstring>
#include <cwchar>

namespace charclass {

template <typename C>
inline bool IsDigit(C c) { return c >= '0' && c <= '9'; }

template <typename C>
inline bool IsUpper(C c) { return c >= 'A' && c <= 'Z'; }

template <typename C>
inline bool IsLower(C c) { return c >= 'a' && c <= 'z'; }

template <typename C>
inline bool IsAlpha(C c) { return IsUpper(c) || IsLower(c); }

template <typename C>
inline bool IsAlnum(C c) { return IsAlpha(c) || IsDigit(c); }

template <typename C>
inline bool IsHexDigit(C c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Value of a hexadecimal digit, -1 for any other character.
template <typename C>
inline int HexDigitValue(C c)
{
    if (IsDigit(c)) return int(c - '0');
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}

inline char ToLower(char c) { return IsUpper(c) ? char(c + ('a' - 'A')) : c; }
inline char ToUpper(char c) { return IsLower(c) ? char(c - ('a' - 'A')) : c; }
inline wchar_t ToLower(wchar_t c) { return IsUpper(c) ? wchar_t(c + ('a' - 'A')) : c; }
inline wchar_t ToUpper(wchar_t c) { return IsLower(c) ? wchar_t(c - ('a' - 'A')) : c; }

// Unsigned value of a character: bytes compare as 0-255 (the order of strcmp).
inline unsigned Code(char c) { return static_cast<unsigned char>(c); }
inline unsigned Code(wchar_t c) { return static_cast<unsigned short>(c); }

// Sign of the difference of two unsigned codes: -1, 0 or 1.
inline int Sign(unsigned a, unsigned b) { return a < b ? -1 : (a > b ? 1 : 0); }

// strcmp / _stricmp order over NUL-terminated texts; null reads as empty.
template <typename C>
inline int CompareText(const C* a, const C* b, bool caseSensitive)
{
    static const C empty[1] = {0};
    if (!a) a = empty;
    if (!b) b = empty;
    for (;; ++a, ++b) {
        unsigned ca = caseSensitive ? Code(*a) : Code(ToLower(*a));
        unsigned cb = caseSensitive ? Code(*b) : Code(ToLower(*b));
        if (ca != cb) return Sign(ca, cb);
        if (ca == 0) return 0;
    }
}

// strncmp / _strnicmp over at most n characters.
template <typename C>
inline int CompareTextN(const C* a, const C* b, int n, bool caseSensitive)
{
    for (int i = 0; i < n; ++i) {
        unsigned ca = caseSensitive ? Code(a[i]) : Code(ToLower(a[i]));
        unsigned cb = caseSensitive ? Code(b[i]) : Code(ToLower(b[i]));
        if (ca != cb) return Sign(ca, cb);
        if (ca == 0) return 0;
    }
    return 0;
}

// The longest text a string may hold: its buffer (a power of two) must stay
// below 2^31 units.
const int kMaxTextLength = (1 << 30) - 1;

// The C run-time's scans are the fastest there are for a long text; they
// stop one past the limit, so refusing a huge text costs no more than taking
// the longest one. A short text, the common case, ends before a call would
// have started.
inline size_t ScanLength(const char* s)
{
    for (size_t n = 0; n < 16; ++n)
        if (!s[n]) return n;
    return 16 + strnlen(s + 16, size_t(kMaxTextLength) + 1 - 16);
}
inline size_t ScanLength(const wchar_t* s) { return wcsnlen(s, size_t(kMaxTextLength) + 1); }

// Length of a C text (0 for null), checked against the text limit before it
// is narrowed: -1 for a longer text, which every operation refuses.
template <typename C>
inline int TextLength(const C* s)
{
    if (!s) return 0;
    size_t length = ScanLength(s);
    return length > size_t(kMaxTextLength) ? -1 : int(length);
}

}  // namespace charclass
