// The per-thread tables of SDK window objects, sorted by window handle so the
// shared window procedure finds the object of a handle by binary search, and
// the process-wide list of modeless dialogs that the loops offer keyboard
// messages to first. All tables sit in one 256-slot array shared by every
// thread under one lock, held only for a single table operation.
#pragma once

#include <windows.h>

#include "SArray.h"

class SWnd;

struct SThreadWindows {
    DWORD threadId;
    SArray<SWnd*> windows;  // not owning; ascending by handle
};

const int kThreadTableSlots = 256;

// Gives the calling thread an empty table in the lowest free slot; null when
// every slot is taken. Does not look for an existing table of the thread.
SThreadWindows* AddThreadWindowTable();
// Frees the first table of the thread (0 = the calling one); the window
// objects are not touched.
bool RemoveThreadWindowTable(DWORD threadId = 0);
// Frees every table; SDK start-up and shutdown.
void ClearThreadWindowTables();

bool AddWindowToTable(SWnd* wnd);
bool RemoveWindowFromTable(SWnd* wnd);
SWnd* FindWindowObject(HWND handle);

// Appends the handles of the calling thread's windows that have one.
int GetThreadWindowHandles(SArray<HWND>* handles);
// Appends the parentless WS_POPUP windows of the thread of wnd.
int GetTopLevelWindows(const SWnd* wnd, SArray<SWnd*>* windows);
// A snapshot of the windows of a thread's table (none when it has no table),
// so callers can walk it without holding the lock while sending messages.
void CopyThreadWindows(DWORD threadId, SArray<SWnd*>* windows);

void AddDialogWindow(HWND dialog);
void RemoveDialogWindowAt(int index);
void RemoveDialogWindow(HWND dialog);
void ClearDialogWindows();
// The dialog list as the message loops read it (GUI thread only).
const SArray<HWND>& GetDialogWindows();

// Removes every pending keyboard and mouse message of the calling thread.
void FlushInputMessages();
