// A string's text as a std::string, for the tests' comparisons and messages:
// "" for a string without a buffer.
#pragma once

#include <string>

#include "SString.h"

namespace testtext {

inline std::string Text(const SString& text)
{
    return TextOf(text);
}

}  // namespace testtext
