/*
 * Turns the install mode's raw argument texts into an UpdateArguments, stopping at the first one
 * that fails. CheckUpdateArguments hands the size and address to their own parsers, then makes the
 * folder and the program full paths and looks for both on the disk. The folder must be settled
 * before the program, because the program is tested against it.
 */
#include "UpdateArguments.h"

#include <cstring>

#include "SDisk.h"
#include "SPathRules.h"

namespace {

bool StartsWithNoCase(const char* text, const char* head)
{
    return _strnicmp(text, head, strlen(head)) == 0;
}

bool EndsWithNoCase(const char* text, const char* tail)
{
    size_t length = strlen(text);
    size_t tailLength = strlen(tail);
    // The length test comes first: without it a text shorter than the tail would be compared from
    // before its own start.
    return length >= tailLength && _stricmp(text + length - tailLength, tail) == 0;
}

SString WithoutFinalBackslash(SString path)
{
    // A drive's root keeps its backslash: "C:" alone names the drive's
    // current folder.
    if (path.GetLength() > 3 && path.GetAt(path.GetLength() - 1) == '\\')
        return path.Left(path.GetLength() - 1);
    return path;
}

}  // namespace

bool ParsePackageSize(const char* text, int64_t* size)
{
    if (!text)
        return false;
    size_t length = strlen(text);
    // Nineteen nines are 9999999999999999999, below the unsigned 64-bit limit of
    // 18446744073709551615, so the sum below cannot wrap.
    if (length < 1 || length > 19)
        return false;
    uint64_t value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + uint64_t(text[i] - '0');
    }
    // Nineteen digits can pass the largest signed 64-bit number.
    if (value > uint64_t(INT64_MAX))
        return false;
    *size = int64_t(value);
    return true;
}

bool IsAcceptedPackageUrl(const char* url)
{
    if (!url)
        return false;
    const char* rest = nullptr;
    if (StartsWithNoCase(url, "http://"))
        rest = url + 7;
    else if (StartsWithNoCase(url, "https://"))
        rest = url + 8;
    if (!rest || !*rest || strstr(url, "%00"))
        return false;
    for (const char* at = url; *at; ++at) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes
        // without this cast.
        unsigned char c = static_cast<unsigned char>(*at);
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'')
            return false;
    }
    return true;
}

// The fields of checked are filled as the checks pass, so after false it may hold some new values
// and some old ones.
bool CheckUpdateArguments(const SStringArray& arguments, UpdateArguments* checked, SString* reason)
{
    SDisk disk;
    if (arguments.GetCount() != 4) {
        *reason = "The updater needs four arguments.";
        return false;
    }
    if (!ParsePackageSize(TextOf(arguments.Get(0)), &checked->size)) {
        *reason = "The package size is not a number.";
        return false;
    }
    checked->url = arguments.Get(1);
    if (!IsAcceptedPackageUrl(TextOf(checked->url))) {
        *reason = "The package address is not accepted.";
        return false;
    }
    SString folder = arguments.Get(2);
    // The text must be a full path as given; a relative one becomes the empty string and is
    // refused below.
    SString fullFolder = IsFullPath(TextOf(folder)) ? GetFullPathText(TextOf(folder)) : SString("");
    if (fullFolder.IsEmpty() || !disk.IsFolder(TextOf(fullFolder))) {
        *reason = "The installation folder does not exist.";
        return false;
    }
    // "C:\App\" is kept as "C:\App", while "C:\" has three characters and stays whole.
    checked->folder = WithoutFinalBackslash(fullFolder);
    SString program = arguments.Get(3);
    SString fullProgram = IsFullPath(TextOf(program)) ? GetFullPathText(TextOf(program)) : SString("");
    if (fullProgram.IsEmpty() || !EndsWithNoCase(TextOf(fullProgram), ".exe") ||
        !IsPathInsideFolder(TextOf(fullProgram), TextOf(checked->folder)) || !disk.IsFile(TextOf(fullProgram))) {
        *reason = "The program is not a program of the installation folder.";
        return false;
    }
    checked->program = fullProgram;
    return true;
}
