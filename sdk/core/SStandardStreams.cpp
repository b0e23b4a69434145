/*
 * Writes a text's bytes, with no line end added, to standard output or error, in chunks until all
 * are written or a write fails.
 */
#include "SStandardStreams.h"

#include <windows.h>

#include <cstring>

namespace {

bool WriteAll(DWORD which, const char* text)
{
    HANDLE handle = GetStdHandle(which);
    if (!text || handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    size_t left = strlen(text);
    while (left > 0) {
        DWORD chunk = left > 65536 ? 65536 : DWORD(left);
        DWORD written = 0;
        if (!WriteFile(handle, text, chunk, &written, nullptr) || written == 0)
            return false;
        // WriteFile may take fewer bytes than asked, so the loop advances by its count.
        text += written;
        left -= written;
    }
    return true;
}

}  // namespace

bool WriteStandardOutput(const char* text)
{
    return WriteAll(STD_OUTPUT_HANDLE, text);
}

bool WriteStandardError(const char* text)
{
    return WriteAll(STD_ERROR_HANDLE, text);
}
