// Real input for tests: mouse buttons sent through the system's input queue
// at a screen point, with this thread's messages handled meanwhile, so a
// control sees them as a user's clicks.
#pragma once

#include <windows.h>

namespace realinput {

// Handles this thread's messages for the given time.
inline void Pump(int milliseconds)
{
    DWORD end = GetTickCount() + milliseconds;
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while ((int)(end - GetTickCount()) > 0);
}

inline void Mouse(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

// A left click at a screen point; never a double click with the one before.
inline void RealClick(POINT at)
{
    Pump(GetDoubleClickTime() + 50);
    SetCursorPos(at.x, at.y);
    Pump(50);
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Pump(50);
    Mouse(MOUSEEVENTF_LEFTUP);
    Pump(200);
}

inline void RealDoubleClick(POINT at)
{
    Pump(GetDoubleClickTime() + 50);
    SetCursorPos(at.x, at.y);
    Pump(50);
    for (int i = 0; i < 2; i++) {
        Mouse(MOUSEEVENTF_LEFTDOWN);
        Mouse(MOUSEEVENTF_LEFTUP);
    }
    Pump(150);
}

// A left-button drag from one screen point to another through a point
// between them, for controls whose drag loop holds this thread until the
// button is up: a helper thread moves the pointer and lets the button go
// while this thread handles its messages.
struct DragPath {
    POINT via;
    POINT to;
};

inline DWORD WINAPI MoveAndRelease(void* param)
{
    const DragPath* path = static_cast<const DragPath*>(param);
    Sleep(150);
    SetCursorPos(path->via.x, path->via.y);
    Sleep(150);
    SetCursorPos(path->to.x, path->to.y);
    Sleep(200);
    Mouse(MOUSEEVENTF_LEFTUP);
    return 0;
}

inline bool RealDrag(POINT from, POINT to)
{
    DragPath path = {{(from.x + to.x) / 2, (from.y + to.y) / 2 + 1}, to};
    SetCursorPos(from.x, from.y);
    Pump(50);
    Mouse(MOUSEEVENTF_LEFTDOWN);
    HANDLE helper = CreateThread(nullptr, 0, MoveAndRelease, &path, 0, nullptr);
    if (!helper)
        return false;
    DWORD end = GetTickCount() + 3000;
    while (WaitForSingleObject(helper, 0) == WAIT_TIMEOUT && (int)(end - GetTickCount()) > 0)
        Pump(5);
    WaitForSingleObject(helper, 3000);
    CloseHandle(helper);
    Pump(50);
    return true;
}

}  // namespace realinput
