// The window services a worker thread relies on: a message-only window that
// hands its messages to an object, the per-thread window tables and the
// blocking message loop. They live here behind this small interface until
// the SDK window framework provides them; SThread uses nothing else of it.
#pragma once

#include <windows.h>

namespace threadwindows {

// Receives the messages of a message-only window.
class Receiver {
public:
    virtual ~Receiver() {}
    virtual LRESULT OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// A message-only window on the calling thread whose messages reach the
// receiver; null when it cannot be created.
HWND CreateMessageWindow(Receiver* receiver);
void DestroyMessageWindow(HWND window);

// Gives the calling thread one of the 256 window tables; false when all are
// taken. RemoveWindowTable frees the table of a thread (0: the current one).
bool AddWindowTable();
void RemoveWindowTable(DWORD threadId);

// Blocks in GetMessage and dispatches until WM_QUIT is retrieved.
void RunMessageLoop();

}  // namespace threadwindows
