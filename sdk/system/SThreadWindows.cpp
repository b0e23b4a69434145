/*
 * Gives worker threads message-only windows, a process-wide list of table holders and a blocking
 * message loop. CreateMessageWindow passes the receiver through the creation data; ReceiverProc
 * stores it in the window and later hands it the messages from WM_USER up. The table list is
 * shared between threads and is read and written under its lock.
 */
#include "SThreadWindows.h"

#include "SdkInstance.h"

namespace threadwindows {

namespace {

const char kClassName[] = "MivokaThreadWindow";
const int kTables = 256;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        CREATESTRUCTA* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for messages that arrive before WM_NCCREATE; those take the default handling. The
    // window holds a raw pointer, so a receiver must live as long as its window.
    Receiver* receiver = reinterpret_cast<Receiver*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (receiver && message >= WM_USER) return receiver->OnWindowMessage(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterReceiverClass()
{
    // Registered once per process; a second registration answers that the
    // class exists, which is as good.
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ReceiverProc;
        wc.hInstance = GetInstanceHandle();
        wc.lpszClassName = kClassName;
        return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    return registered;
}

// The thread ids holding a table; 0 = free.
struct Tables {
    CRITICAL_SECTION lock;
    DWORD owners[kTables];
    Tables()
    {
        InitializeCriticalSection(&lock);
        ZeroMemory(owners, sizeof owners);
    }
};

Tables& TheTables()
{
    static Tables tables;
    return tables;
}

}  // namespace

HWND CreateMessageWindow(Receiver* receiver)
{
    if (!RegisterReceiverClass()) return nullptr;
    return CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetInstanceHandle(), receiver);
}

void DestroyMessageWindow(HWND window)
{
    if (window) DestroyWindow(window);
}

bool AddWindowTable()
{
    Tables& tables = TheTables();
    EnterCriticalSection(&tables.lock);
    bool added = false;
    for (int i = 0; i < kTables && !added; ++i) {
        // Takes the first free entry without looking for one the thread already holds, so each
        // successful call needs its own RemoveWindowTable.
        if (tables.owners[i] != 0) continue;
        tables.owners[i] = GetCurrentThreadId();
        added = true;
    }
    LeaveCriticalSection(&tables.lock);
    return added;
}

void RemoveWindowTable(DWORD threadId)
{
    if (threadId == 0) threadId = GetCurrentThreadId();
    Tables& tables = TheTables();
    EnterCriticalSection(&tables.lock);
    for (int i = 0; i < kTables; ++i) {
        if (tables.owners[i] != threadId) continue;
        tables.owners[i] = 0;
        break;
    }
    LeaveCriticalSection(&tables.lock);
}

void RunMessageLoop()
{
    MSG msg;
    // GetMessage answers 0 for WM_QUIT and -1 on an error; testing for more than 0 ends the loop
    // on both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace threadwindows
