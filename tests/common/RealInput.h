// Real input for tests: mouse buttons and keys sent through the system's
// input queue, with this thread's messages handled meanwhile, so a control
// sees them as a user's clicks and keystrokes.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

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

// One key press: the virtual key with the modifiers held around it, or a
// character typed as itself (for punctuation whose key depends on the
// display's key map).
struct Key {
    WORD vk;
    bool ctrl = false;
    bool shift = false;
    wchar_t unicode = 0;
};

inline void PushKey(std::vector<INPUT>* inputs, WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs->push_back(input);
}

inline bool ModifiersDown(const Key& key)
{
    bool ctrl = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    return ctrl == key.ctrl && shift == key.shift;
}

inline void PushPress(std::vector<INPUT>* press, const Key& key)
{
    if (!key.unicode) {
        PushKey(press, key.vk, false);
        PushKey(press, key.vk, true);
        return;
    }
    for (int up = 0; up < 2; up++) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = key.unicode;
        input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
        press->push_back(input);
    }
}

// Types the keys from a helper thread while this thread handles them.
// Controls read Shift and Ctrl from the key state when they handle a key, so
// the modifiers of a key go up only once this thread has handled its key.
inline void TypeKeys(const std::vector<Key>& keys)
{
    std::atomic<bool> done(false);
    std::atomic<int> handled(0);
    std::thread typist([keys, &done, &handled] {
        // The first modifier a process sends can reach the key state late:
        // one press and release of Ctrl alone settles it.
        std::vector<INPUT> settle;
        PushKey(&settle, VK_CONTROL, false);
        PushKey(&settle, VK_CONTROL, true);
        SendInput(UINT(settle.size()), settle.data(), sizeof(INPUT));
        Sleep(50);
        for (const Key& key : keys) {
            std::vector<INPUT> modifiers, press, release;
            if (key.ctrl)
                PushKey(&modifiers, VK_CONTROL, false);
            if (key.shift)
                PushKey(&modifiers, VK_SHIFT, false);
            PushPress(&press, key);
            if (key.shift)
                PushKey(&release, VK_SHIFT, true);
            if (key.ctrl)
                PushKey(&release, VK_CONTROL, true);
            if (!modifiers.empty()) {
                SendInput(UINT(modifiers.size()), modifiers.data(), sizeof(INPUT));
                for (int wait = 0; wait < 200 && !ModifiersDown(key); wait++)
                    Sleep(5);
                Sleep(20);
            }
            int before = handled;
            SendInput(UINT(press.size()), press.data(), sizeof(INPUT));
            for (int wait = 0; wait < 400 && handled == before; wait++)
                Sleep(5);
            if (!release.empty())
                SendInput(UINT(release.size()), release.data(), sizeof(INPUT));
            Sleep(10);
        }
        done = true;
    });
    auto pump = [&handled] {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            bool modifier = msg.wParam == VK_CONTROL || msg.wParam == VK_SHIFT;
            if (msg.message == WM_KEYUP && !modifier)
                handled++;
        }
    };
    while (!done) {
        Sleep(2);
        pump();
    }
    typist.join();
    for (int i = 0; i < 10; i++) {
        Sleep(10);
        pump();
    }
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
