// A shown top-level window that a given process made, by title, by size or
// both. Other programs on the shared display show windows of the same titles,
// so a title alone does not say whose window it is.
//
// Header only: the benchmarks under bench/ include it too, and they link no
// test code.
#pragma once

#include <windows.h>

#include <cstring>

namespace processwindow {

struct Search {
    DWORD process;
    const char* title;  // null: any title
    int width, height;  // 0: any size
    HWND found;
};

inline BOOL CALLBACK Match(HWND window, LPARAM context)
{
    Search* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->process || !IsWindowVisible(window))
        return TRUE;
    if (search->title) {
        char text[256] = "";
        GetWindowTextA(window, text, sizeof text);
        if (std::strcmp(text, search->title) != 0)
            return TRUE;
    }
    if (search->width) {
        RECT rect;
        GetWindowRect(window, &rect);
        if (rect.right - rect.left != search->width || rect.bottom - rect.top != search->height)
            return TRUE;
    }
    search->found = window;
    return FALSE;
}

// The first such window, or null; it does not wait.
inline HWND FindShown(DWORD process, const char* title, int width = 0, int height = 0)
{
    Search search = {process, title, width, height, nullptr};
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace processwindow
