/*
 * Keeps writers out through the sharing mode of one open read handle, without any lock call.
 */
#include "SFileHold.h"

#include <windows.h>

SFileHold::SFileHold() : handle(INVALID_HANDLE_VALUE) {}

SFileHold::~SFileHold()
{
    Close();
}

bool SFileHold::Open(const char* path)
{
    Close();
    if (!path || !*path)
        return false;
    handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    return handle != INVALID_HANDLE_VALUE;
}

void SFileHold::Close()
{
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    // The reset lets Close run again, from Open or the destructor, without closing a handle twice.
    handle = INVALID_HANDLE_VALUE;
}

bool SFileHold::IsOpen() const
{
    return handle != INVALID_HANDLE_VALUE;
}
