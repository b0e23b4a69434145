// The names of built-in members' rows, parameters and hints.
#pragma once

// The release build keeps no member, parameter or hint names: the stored
// program names built-in members by position.
constexpr const char* Named(const char* text)
{
#if MIVOKA_DIAGNOSTIC
    return text;
#else
    return (void)text, nullptr;
#endif
}
