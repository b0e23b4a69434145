/*
 * Moves plain ANSI text between the program and the clipboard; both directions close the clipboard
 * on every path once it has been opened, since other programs cannot open it until then.
 */
#include "ClipboardText.h"

#include <windows.h>

#include <cstring>

bool PutClipboardText(const char* text)
{
    if (!OpenClipboard(nullptr))
        return false;
    if (!EmptyClipboard()) {
        CloseClipboard();
        return false;
    }
    size_t length = text ? strlen(text) : 0;
    // Null text yields a one-byte block holding just the NUL.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    bool done = false;
    if (char* copy = memory ? static_cast<char*>(GlobalLock(memory)) : nullptr) {
        memcpy(copy, text ? text : "", length + 1);
        GlobalUnlock(memory);
        done = SetClipboardData(CF_TEXT, memory) != nullptr;
    }
    // Once SetClipboardData succeeds the system owns the block, so only a block it did not take is
    // freed here.
    if (!done && memory)
        GlobalFree(memory);
    CloseClipboard();
    return done;
}

SString GetClipboardText()
{
    SString text;
    if (!OpenClipboard(nullptr))
        return text;
    HANDLE memory = GetClipboardData(CF_TEXT);
    if (const char* data = memory ? static_cast<const char*>(GlobalLock(memory)) : nullptr) {
        // The block need not end in a NUL: read no further than its size.
        size_t size = GlobalSize(memory);
        text.Set(data, static_cast<int>(strnlen(data, size)));
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}
