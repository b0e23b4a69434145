// The version resource of a program file and version texts of up to four
// dot-separated numbers.
#pragma once

#include <cstdint>

// The four numbers of the file's fixed version (major first); false when it
// has no version resource.
bool GetFileVersionNumbers(const char* path, uint16_t numbers[4]);

// "1", "2.1" .. "1.2.3.4": 1 to 4 numbers of at most 5 digits up to 65535,
// nothing else. Missing numbers read 0.
bool ParseVersionText(const char* text, uint16_t numbers[4]);

// -1, 0 or 1 as a is older than, equal to or newer than b.
int CompareVersions(const uint16_t a[4], const uint16_t b[4]);
