/*
 * Decides which names and paths a setup may use and builds the full paths from them. The checks
 * rest on each other: a relative path is cut at its backslashes and each piece goes through
 * IsPlainName, which refuses Windows' special characters and device names. JoinInsideFolder is a
 * second barrier that works on the result: it lets Windows resolve the joined path and compares
 * its start with the folder. That comparison relies on a folder in the form NormaliseFolder gives,
 * full and with a backslash at its end.
 */
#include "SetupPaths.h"

#include <windows.h>
#include <wctype.h>

#include "SetupPayloadLayout.h"

namespace {

bool IsRefusedCharacter(wchar_t c)
{
    // This also catches the zero character, which wcschr below would otherwise find at the end of
    // its list.
    if (c < 0x20 || c == 0x7F)
        return true;
    return wcschr(L"\\/:*?\"<>|", c) != nullptr;
}

// text need not end after length characters, so a name can be compared inside a longer path.
bool SameLetters(const wchar_t* text, int length, const wchar_t* name)
{
    if (int(wcslen(name)) != length)
        return false;
    for (int i = 0; i < length; i++) {
        if (towupper(text[i]) != towupper(name[i]))
            return false;
    }
    return true;
}

// Windows numbers its serial and parallel ports 1 to 9 and also with the
// superscript digits one, two and three (code page 1252 B9, B2, B3).
bool IsDeviceDigit(wchar_t c)
{
    return (c >= L'1' && c <= L'9') || c == 0x00B9 || c == 0x00B2 || c == 0x00B3;
}

// Windows opens a device for these names whatever extension follows, and
// also when blanks stand before the extension.
bool IsDeviceName(const wchar_t* name, int length)
{
    int base = 0;
    while (base < length && name[base] != L'.')
        base++;
    // For "CON .txt" the dot stands at 4 and the blank before it goes, which leaves the three
    // letters CON.
    while (base > 0 && name[base - 1] == L' ')
        base--;
    const wchar_t* const devices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* device : devices) {
        if (SameLetters(name, base, device))
            return true;
    }
    // COM1.log has a base of 4 and is looked at further; COM10 has 5 and is an ordinary name.
    if (base != 4)
        return false;
    bool numbered = SameLetters(name, 3, L"COM") || SameLetters(name, 3, L"LPT");
    return numbered && IsDeviceDigit(name[3]);
}

// path must be longer than folder, so the folder itself does not count as inside. As folder ends
// with a backslash, C:\AppsTwo\x does not start with C:\Apps\.
bool StartsWithFolder(const wchar_t* path, const wchar_t* folder)
{
    int length = int(wcslen(folder));
    if (int(wcslen(path)) <= length)
        return false;
    return CompareStringOrdinal(path, length, folder, length, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool IsPlainName(const wchar_t* name, int length)
{
    if (length <= 0)
        return false;
    if ((length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.'))
        return false;
    for (int i = 0; i < length; i++) {
        if (IsRefusedCharacter(name[i]))
            return false;
    }
    if (name[length - 1] == L'.' || name[length - 1] == L' ')
        return false;
    return !IsDeviceName(name, length);
}

bool IsPlainRelativePath(const wchar_t* path)
{
    int length = int(wcslen(path));
    if (length == 0 || length > kSetupPathLimit)
        return false;
    int start = 0;
    // The loop runs one place past the last character so that the end closes the last name. In
    // bin\a.exe the names are 0 to 3 and 4 to 9; a doubled, leading or trailing backslash gives an
    // empty name, which is refused.
    for (int i = 0; i <= length; i++) {
        if (i < length && path[i] != L'\\')
            continue;
        if (!IsPlainName(path + start, i - start))
            return false;
        start = i + 1;
    }
    return true;
}

bool IsPlainSetupFolder(const wchar_t* folder)
{
    int length = int(wcslen(folder));
    if (length == 0)
        return true;
    if (length > kSetupPathLimit)
        return false;
    wchar_t copy[kSetupTextRoom];
    wcscpy(copy, folder);
    // Takes off one backslash; a second one would leave an empty last name and be refused.
    if (copy[length - 1] == L'\\')
        copy[length - 1] = 0;
    return IsPlainRelativePath(copy);
}

bool MakeSetupPathPart(const wchar_t* text, wchar_t* part, int room)
{
    int length = int(wcslen(text));
    if (room <= 0 || length >= room)
        return false;
    for (int i = 0; i < length; i++)
        part[i] = IsRefusedCharacter(text[i]) ? L'_' : text[i];
    part[length] = 0;
    // Must come before the trimming, which would turn both into an empty, accepted text.
    if (wcscmp(part, L".") == 0 || wcscmp(part, L"..") == 0)
        return false;
    // "Tool: Pro." has become "Tool_ Pro." by now and ends as "Tool_ Pro".
    while (length > 0 && (part[length - 1] == L'.' || part[length - 1] == L' '))
        part[--length] = 0;
    return length == 0 || IsPlainName(part, length);
}

bool IsFullFolderPath(const wchar_t* path)
{
    bool drive = ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
                 path[1] == L':' && path[2] == L'\\';
    if (drive)
        return true;
    // \\server\share: both names present.
    if (path[0] != L'\\' || path[1] != L'\\' || path[2] == 0 || path[2] == L'\\' ||
        path[2] == L'?' || path[2] == L'.')
        return false;
    const wchar_t* share = wcschr(path + 2, L'\\');
    return share && share[1] != 0 && share[1] != L'\\';
}

bool NormaliseFolder(const wchar_t* path, wchar_t* folder, int room)
{
    if (!IsFullFolderPath(path) || room < MAX_PATH)
        return false;
    wchar_t full[MAX_PATH + 2];
    // When full is too small, the call answers the size it needs, so the upper bound below catches
    // that case too.
    DWORD length = GetFullPathNameW(path, MAX_PATH + 1, full, nullptr);
    if (length == 0 || length > MAX_PATH - 1)
        return false;
    if (full[length - 1] != L'\\') {
        full[length++] = L'\\';
        full[length] = 0;
    }
    // A file inside needs at least one character of its own.
    if (int(length) >= kSetupPathLimit)
        return false;
    wcscpy(folder, full);
    return true;
}

bool JoinInsideFolder(const wchar_t* folder, const wchar_t* relative, wchar_t* joined, int room)
{
    wchar_t path[2 * MAX_PATH + 2];
    int folderLength = int(wcslen(folder));
    int relativeLength = int(wcslen(relative));
    // Keeps the copy and the append below within path.
    if (folderLength + relativeLength > 2 * MAX_PATH || room < MAX_PATH)
        return false;
    wcscpy(path, folder);
    wcscat(path, relative);
    wchar_t full[MAX_PATH + 2];
    DWORD length = GetFullPathNameW(path, MAX_PATH + 1, full, nullptr);
    if (length == 0 || int(length) > kSetupPathLimit)
        return false;
    if (!StartsWithFolder(full, folder))
        return false;
    wcscpy(joined, full);
    return true;
}

bool AppendText(wchar_t* buffer, int room, const wchar_t* text)
{
    size_t length = wcslen(buffer);
    size_t added = wcslen(text);
    // The 1 is the closing zero: 5 characters and 4 more just fit a room of 10.
    if (length + added + 1 > size_t(room))
        return false;
    wcscpy(buffer + length, text);
    return true;
}
