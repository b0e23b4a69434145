// The number and quote tests that SString and SUniString share, written once
// over the character type. Texts are taken by pointer and length; a null
// pointer with length 0 is the empty text.
#pragma once

#include <cstdlib>

#include "CharClass.h"

namespace textrules {

template <typename C>
inline bool IsBlank(C c) { return c == ' ' || c == '\t'; }

template <typename C>
bool IsNumber(const C* s, int n)
{
    int first = 0;
    int last = n;
    while (first < last && IsBlank(s[first])) ++first;
    while (last > first && IsBlank(s[last - 1])) --last;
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
    while (first < last && IsBlank(s[first])) ++first;
    while (last > first && IsBlank(s[last - 1])) --last;
    s += first;
    n = last - first;
    if (n <= 0) return false;
    int prefixLength = charclass::TextLength(prefix);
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

// The longest text a string may hold: its buffer (a power of two) must stay
// below 2^31 units.
const long long kMaxTextLength = (1LL << 30) - 1;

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

}  // namespace textrules
