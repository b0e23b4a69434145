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

}  // namespace realinput
