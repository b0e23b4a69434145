// A shown top-level window that a given process made, by title, by size, by
// window class or by a child's class. Other programs on the shared display show windows of the same titles,
// so a title alone does not say whose window it is.
//
// Header only: the benchmarks under bench/ include it too, and they link no
// test code.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

namespace processwindow {

struct Search {
    DWORD process;
    const char* title;       // null: any title
    int width, height;       // 0: any size
    const char* className;   // null: any class (compared without case)
    const char* childClass;  // null: children do not count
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
    if (search->className) {
        char name[256] = "";
        GetClassNameA(window, name, sizeof name);
        if (lstrcmpiA(name, search->className) != 0)
            return TRUE;
    }
    if (search->childClass && !FindWindowExA(window, nullptr, search->childClass, nullptr))
        return TRUE;
    if (search->width) {
        RECT rect;
        GetWindowRect(window, &rect);
        if (rect.right - rect.left != search->width || rect.bottom - rect.top != search->height)
            return TRUE;
    }
    search->found = window;
    return FALSE;
}

// The first window the search describes, or null; it does not wait.
inline HWND Find(Search search)
{
    search.found = nullptr;
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first such window, or null; it does not wait.
inline HWND FindShown(DWORD process, const char* title, int width = 0, int height = 0)
{
    return Find({process, title, width, height, nullptr, nullptr, nullptr});
}

inline BOOL CALLBACK Collect(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<std::pair<DWORD, std::string>*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->first)
        return TRUE;
    char text[256] = "", name[256] = "";
    GetWindowTextA(window, text, sizeof text);
    GetClassNameA(window, name, sizeof name);
    search->second += std::string(" [\"") + text + "\" " + name + (IsWindowVisible(window) ? " shown]" : " hidden]");
    return TRUE;
}

// What a process shows, for a test's failure message: its exit code and its
// top-level windows with their titles, classes and visibility.
inline std::string Describe(HANDLE process)
{
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    std::pair<DWORD, std::string> search(GetProcessId(process), "");
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return (code == STILL_ACTIVE ? std::string("running;") : "ended with " + std::to_string(code) + ";") +
           (search.second.empty() ? " no window" : search.second);
}

}  // namespace processwindow
