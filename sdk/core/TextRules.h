// The number and quote tests that SString and SUniString share, written once
// over the character type. Texts are taken by pointer and length; a null
// pointer with length 0 is the empty text.
#pragma once

#include <cstdlib>

#include "CharClass.h"

namespace textrules {

template <typename C>
inline bool IsBlank(C c) { return c == ' ' || c == '\t'; }

// The blank of trimming and space removal: tabs count unless spacesOnly.
template <typename C>
inline bool IsBlank(C c, bool spacesOnly) { return c == ' ' || (!spacesOnly && c == '\t'); }

// Narrows [first, last) to the part between leading and trailing blanks.
template <typename C>
inline void SkipBlanks(const C* s, int& first, int& last)
{
    while (first < last && IsBlank(s[first])) ++first;
    while (last > first && IsBlank(s[last - 1])) --last;
}

template <typename C>
bool IsNumber(const C* s, int n)
{
    int first = 0;
    int last = n;
    SkipBlanks(s, first, last);
    if (first >= last) return false;
    bool point = false;
    for (int i = first; i < last; ++i) {
        C c = s[i];
        if (charclass::IsDigit(c)) continue;
        if (c == '.' && !point && i != last - 1) {
            point = true;
            continue;
        }
        if (c == '-' && i == 0 && i != last - 1) continue;
        return false;
    }
    return true;
}

template <typename C>
bool HasChar(const C* s, int n, C ch)
{
    for (int i = 0; i < n; ++i)
        if (s[i] == ch) return true;
    return false;
}

// Where the hexadecimal digits of a text begin after its own prefix ("#" or
// "0x"/"0X"), -1 when a leading '0' does not start such a prefix.
template <typename C>
int HexDigitsStart(const C* s, int n, bool upperXToo)
{
    if (n >= 2 && s[0] == '#') return 1;
    if (s[0] != '0') return 0;
    if (n >= 3 && (s[1] == 'x' || (upperXToo && s[1] == 'X'))) return 2;
    return -1;
}

template <typename C>
bool AreHexDigits(const C* s, int n)
{
    if (n < 1 || n > 16) return false;
    for (int i = 0; i < n; ++i)
        if (!charclass::IsHexDigit(s[i])) return false;
    return true;
}

template <typename C>
unsigned long long GetHexValue(const C* s, int n)
{
    if (n <= 0) return 0;
    int start = HexDigitsStart(s, n, true);
    if (start < 0 || !AreHexDigits(s + start, n - start)) return 0;
    unsigned long long value = 0;
    for (int i = start; i < n; ++i) value = (value << 4) | unsigned(charclass::HexDigitValue(s[i]));
    return value;
}

template <typename C>
bool IsHexNumber(const C* s, int n, const C* prefix, bool caseSensitive)
{
    int first = 0;
    int last = n;
    SkipBlanks(s, first, last);
    s += first;
    n = last - first;
    if (n <= 0) return false;
    int prefixLength = charclass::TextLength(prefix);
    if (prefixLength < 0) return false;
    int start;
    if (prefixLength > 0) {
        if (prefixLength >= n || charclass::CompareTextN(s, prefix, prefixLength, caseSensitive) != 0) return false;
        start = prefixLength;
    } else {
        start = HexDigitsStart(s, n, !caseSensitive);
        if (start < 0) return false;
    }
    return AreHexDigits(s + start, n - start);
}

template <typename C>
unsigned int GetBinValue(const C* s, int n)
{
    unsigned int value = 0;
    for (int i = 0; i < n; ++i) {
        int bit = n - 1 - i;
        if (s[i] == '1' && bit < 32) value |= 1u << bit;
    }
    return value;
}

// The upper-case hexadecimal digits of value, most significant first, padded
// with zeros to digits (taken as 1 to 16); answers how many were written.
template <typename C>
int WriteHexDigits(unsigned long long value, int digits, C (&out)[16])
{
    if (digits < 1) digits = 1;
    if (digits > 16) digits = 16;
    int length = 0;
    for (unsigned long long rest = value; rest != 0 || length == 0; rest >>= 4) ++length;
    if (length < digits) length = digits;
    for (int i = length - 1; i >= 0; --i, value >>= 4) out[i] = C("0123456789ABCDEF"[value & 15]);
    return length;
}

// The binary digits of value, most significant first, without leading zeros
// ("0" for zero); answers how many were written.
template <typename C>
int WriteBinDigits(unsigned int value, C (&out)[32])
{
    int length = 0;
    for (unsigned int rest = value; rest != 0 || length == 0; rest >>= 1) ++length;
    for (int i = length - 1; i >= 0; --i, value >>= 1) out[i] = C('0' + (value & 1));
    return length;
}

template <typename C>
bool HasQuotes(const C* s, int n, C ch)
{
    if (n < 2 || s[0] != ch || s[n - 1] != ch) return false;
    return !HasChar(s + 1, n - 2, ch);
}

template <typename C>
int GetValueType(const C* s, int n, C quote)
{
    static const C hexPrefix[3] = {'0', 'x', 0};
    if (n <= 0) return 0;
    if (HasQuotes(s, n, quote)) return 4;
    if (IsHexNumber(s, n, hexPrefix, false)) return 3;
    if (!IsNumber(s, n)) return 0;
    return HasChar(s, n, C('.')) ? 2 : 1;
}

}  // namespace textrules

namespace textrules {

const long long kMaxTextLength = charclass::kMaxTextLength;

// A length computed from a request (encoded sizes) checked against the
// limit. A text beyond it cannot be allocated: like any failed allocation,
// that ends the program rather than wrap around to a small buffer and write
// past it.
inline int CheckedTextLength(long long length)
{
    if (length < 0 || length > kMaxTextLength) abort();
    return int(length);
}

// True when a text of this length may be built; edits that would pass the
// limit (huge repeat counts) change nothing.
inline bool FitsTextLength(long long length) { return length >= 0 && length <= kMaxTextLength; }

// The storage rule of both string types, counted in characters: the smallest
// power of two, at least 8, that holds the text and its terminator.
inline int CapacityFor(int length)
{
    CheckedTextLength(length);
    if (length < 8) return 8;
    // The power of two above the length's highest bit: every append asks,
    // so no loop over the bits of a long text.
    return 1 << (32 - __builtin_clz((unsigned)length));
}

}  // namespace textrules
