// Readers of what internet peers answer. They take bytes from outside, so
// each checks every length and number it reads and answers false (or an
// empty result) for anything it cannot read whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace netreplies {

// An HTTP Content-Length value: optional blanks around 1 to 18 decimal
// digits. False for anything else (a sign, a second number, too many digits).
bool ParseContentLength(const char* text, size_t length, int64_t* value);

// True for "http://" or "https://" at the start, in any case.
bool IsHttpUrl(const char* url);

}  // namespace netreplies
