/*
 * Checks text by plain character comparison, keeping no state between calls.
 */
#include "NetReplies.h"

#include <cstring>

namespace netreplies {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool StartsNoCase(const char* text, const char* prefix)
{
    // Only text is lowered, so prefix must be lower case. A shorter text stops at its zero byte,
    // which matches no prefix character.
    for (; *prefix; text++, prefix++) {
        char c = *text;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix)
            return false;
    }
    return true;
}

}  // namespace

bool ParseContentLength(const char* text, size_t length, int64_t* value)
{
    if (!text || !value)
        return false;
    size_t at = 0;
    while (at < length && IsBlank(text[at]))
        at++;
    size_t digits = 0;
    int64_t number = 0;
    for (; at < length && text[at] >= '0' && text[at] <= '9'; at++, digits++) {
        // Eighteen digits stay below 10^18, which int64_t holds, so the next step cannot overflow.
        // Leading zeros count as digits too.
        if (digits == 18)
            return false;
        number = number * 10 + (text[at] - '0');
    }
    while (at < length && IsBlank(text[at]))
        at++;
    // Leftover characters, as in "12 34", fail here, before value is written.
    if (digits == 0 || at != length)
        return false;
    *value = number;
    return true;
}

bool IsHttpUrl(const char* url)
{
    if (!url)
        return false;
    return StartsNoCase(url, "http://") || StartsNoCase(url, "https://");
}

}  // namespace netreplies
