/*
 * Judges names and paths by their text, without looking for the files on disk. IsSafeEntryName
 * cuts a relative name at its separators, and one part refused by IsSafePart or IsDeviceName
 * refuses the whole name. IsPathInsideFolder compares characters and does not resolve "..", so
 * both its paths should first go through GetFullPathText.
 */
#include "SPathRules.h"

#include <windows.h>

#include <cctype>
#include <cstring>

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsDeviceName(const char* part, size_t length)
{
    // The device is named by the part up to its first dot: "CON.txt" is CON.
    size_t stem = 0;
    while (stem < length && part[stem] != '.')
        ++stem;
    static const char* const kPlain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kPlain) {
        if (stem == strlen(device) && _strnicmp(part, device, stem) == 0)
            return true;
    }
    // "COM1.log" has the stem COM1 and is refused; "COM10" has five characters and passes.
    if (stem == 4 && (_strnicmp(part, "COM", 3) == 0 || _strnicmp(part, "LPT", 3) == 0) &&
        part[3] >= '0' && part[3] <= '9')
        return true;
    return false;
}

bool IsSafePart(const char* part, size_t length)
{
    if (length == 0)
        return false;
    // Windows drops trailing dots and blanks, so such a name would reach another file. This also
    // refuses "." and "..".
    if (part[length - 1] == '.' || part[length - 1] == ' ')
        return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(part[i]);
        if (c < 0x20 || c == 0x7F || strchr("<>:\"|?*", c))
            return false;
    }
    return !IsDeviceName(part, length);
}

}  // namespace

bool IsSafeEntryName(const char* name)
{
    if (!name || !*name || IsSeparator(name[0]))
        return false;
    const char* part = name;
    for (;;) {
        // A doubled or final separator leaves a part of length 0, which IsSafePart refuses.
        size_t length = strcspn(part, "\\/");
        if (!IsSafePart(part, length))
            return false;
        if (!part[length])
            return true;
        part += length + 1;
    }
}

bool IsFullPath(const char* path)
{
    if (!path)
        return false;
    if (isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\')
        return true;
    return path[0] == '\\' && path[1] == '\\' && path[2] && path[2] != '\\' && path[2] != '?' &&
           path[2] != '.';
}

SString GetFullPathText(const char* path)
{
    if (!path || !*path)
        return SString("");
    char buffer[MAX_PATH + 1];
    DWORD length = GetFullPathNameA(path, sizeof buffer, buffer, nullptr);
    // When the buffer is too small, the call answers the size it needs instead.
    if (length == 0 || length >= sizeof buffer)
        return SString("");
    return SString(buffer);
}

bool IsPathInsideFolder(const char* path, const char* folder)
{
    if (!path || !folder || !*folder)
        return false;
    size_t length = strlen(folder);
    bool slash = folder[length - 1] == '\\';
    if (_strnicmp(path, folder, length) != 0)
        return false;
    if (slash)
        return path[length] != '\0';
    // For the folder "C:\App", "C:\Apples\x" fails here, as does the folder itself.
    return path[length] == '\\' && path[length + 1] != '\0';
}
