// Two text rules of the script classes String and UniString that differ from
// the SDK operations of the same name: the script's IsHexNumber takes its
// prefix literally (the empty default asks for none, so "0x1A" is no hex
// number without the prefix "0x"), and RemoveTitleNumber removes exactly the
// leading digits and the spaces, '-' and '.' after them, so that "12Title"
// keeps its whole title.
#pragma once

#include "CharClass.h"
#include "TextRules.h"

namespace valuetext {

// The text, trimmed of spaces and tabs, begins with the prefix (exactly, or
// ignoring ASCII case) and continues with 1 to 16 hexadecimal digits.
template <typename C>
bool IsHexNumber(const C* text, int length, const C* prefix, bool caseSensitive)
{
    int first = 0;
    int last = length;
    while (first < last && textrules::IsBlank(text[first])) ++first;
    while (last > first && textrules::IsBlank(text[last - 1])) --last;
    int trimmed = last - first;
    int prefixLength = charclass::TextLength(prefix);
    if (trimmed <= 0 || prefixLength >= trimmed)
        return false;
    if (charclass::CompareTextN(text + first, prefix, prefixLength, caseSensitive) != 0)
        return false;
    return textrules::AreHexDigits(text + first + prefixLength, trimmed - prefixLength);
}

// How many leading bytes RemoveTitleNumber takes off: the digits and the run
// of spaces, '-' and '.' after them; 0 when the text does not start with a
// digit or nothing else follows.
template <typename C>
int TitleNumberLength(const C* text, int length)
{
    if (length <= 0 || !charclass::IsDigit(text[0]))
        return 0;
    int i = 0;
    while (i < length && charclass::IsDigit(text[i])) ++i;
    while (i < length && (text[i] == ' ' || text[i] == '-' || text[i] == '.')) ++i;
    return i < length ? i : 0;
}

}  // namespace valuetext
