/*
 * Gets four-part version numbers from a file's version resource or from dotted text, and compares
 * them. Both readers put the most significant part first, as CompareVersions needs, and leave
 * numbers untouched on failure.
 */
#include "SFileVersion.h"

#include <windows.h>

#include <cstring>
#include <vector>

bool GetFileVersionNumbers(const char* path, uint16_t numbers[4])
{
    if (!path || !*path)
        return false;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0)
        return false;
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data()))
        return false;
    // Will point into block, so block must live until the numbers are read.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
        length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != 0xFEEF04BD)
        return false;
    // Each 32-bit half packs two parts: 0x000A0002 gives 10 and 2.
    numbers[0] = HIWORD(fixed->dwFileVersionMS);
    numbers[1] = LOWORD(fixed->dwFileVersionMS);
    numbers[2] = HIWORD(fixed->dwFileVersionLS);
    numbers[3] = LOWORD(fixed->dwFileVersionLS);
    return true;
}

bool ParseVersionText(const char* text, uint16_t numbers[4])
{
    if (!text)
        return false;
    uint16_t parsed[4] = {0, 0, 0, 0};
    int count = 0;
    const char* at = text;
    for (;;) {
        if (count == 4)
            return false;
        unsigned long value = 0;
        int digits = 0;
        while (*at >= '0' && *at <= '9') {
            // Five digits reach at most 99999, so value cannot overflow before the range check
            // below.
            if (++digits > 5)
                return false;
            value = value * 10 + unsigned(*at - '0');
            ++at;
        }
        // An empty part fails here, as in "1..2" or after the last dot of "1.2.".
        if (digits == 0 || value > 65535)
            return false;
        parsed[count++] = uint16_t(value);
        if (*at == '\0')
            break;
        if (*at != '.')
            return false;
        ++at;
    }
    // Parts not given stay 0, so "1.2" yields 1, 2, 0, 0.
    memcpy(numbers, parsed, sizeof parsed);
    return true;
}

int CompareVersions(const uint16_t a[4], const uint16_t b[4])
{
    for (int i = 0; i < 4; ++i) {
        // The first difference decides, by number: 1.10 is above 1.9.
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}
