// The message loops of SDK threads: the thread loop with its idle hook and
// the modal loop of a window. Both read their blocking flag after every
// message, so a handler can switch between waiting (flag set) and polling
// (flag clear) from inside the loop.
#pragma once

#include <windows.h>

class SWnd;

typedef void (*IdleCallback)(void* user);
// Sees each message the thread loop takes, before its dispatch.
typedef void (*MessageWatcher)(const MSG* msg, void* user);

// Runs until WM_QUIT. In polling mode the idle callback is called whenever
// the queue is empty (a polling caller must give one). The watcher (none:
// null) sees the messages of this loop only, not those of modal loops.
void RunMessageLoop(volatile BYTE* blocking, IdleCallback idle, void* user,
                    MessageWatcher watcher = nullptr);

// Runs while the window has a handle and is modal; a WM_QUIT taken here is
// posted again so that the enclosing thread loop ends too.
void RunModalLoop(SWnd* wnd, volatile BYTE* blocking);

// Dispatches the thread's messages until atLeastMs have passed since the
// millisecond clock read since (a WM_QUIT ends the wait and is posted again).
void WaitPumpingMessages(DWORD since, DWORD atLeastMs);
