/*
 * Keeps the window objects of each thread in a table sorted by handle, and beside it a plain list
 * of dialog handles. A thread's table has to be added before its windows, since an insert or
 * lookup without one fails. Table functions take one lock and search by thread id, then by handle;
 * walks that call into windows use a copy made under the lock. The dialog list is not under that
 * lock, so its calls belong on one thread.
 */
#include "SThreadWindows.h"

#include "SWnd.h"

namespace {

SThreadWindows* g_slots[kThreadTableSlots];
SRWLOCK g_lock = SRWLOCK_INIT;
SArray<HWND> g_dialogs;

// SRW locks are not recursive: code holding a TableLock must not call another function that takes
// one, or the thread deadlocks on itself.
class TableLock {
public:
    TableLock() { AcquireSRWLockExclusive(&g_lock); }
    ~TableLock() { ReleaseSRWLockExclusive(&g_lock); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
};

// Caller holds the lock.
SThreadWindows* FindTable(DWORD threadId)
{
    // The lowest slot wins, so a second table of the same thread stays unseen until the first is
    // removed.
    for (SThreadWindows* table : g_slots)
        if (table && table->threadId == threadId)
            return table;
    return nullptr;
}

// Read from the window at every comparison, so a handle that changes while its window is in a
// table would break the order the searches rely on.
uintptr_t HandleKey(const SWnd* wnd)
{
    return reinterpret_cast<uintptr_t>(wnd->GetHandle());
}

}  // namespace

SThreadWindows* AddThreadWindowTable()
{
    TableLock lock;
    for (SThreadWindows*& slot : g_slots) {
        if (slot)
            continue;
        slot = new SThreadWindows;
        slot->threadId = GetCurrentThreadId();
        return slot;
    }
    return nullptr;
}

bool RemoveThreadWindowTable(DWORD threadId)
{
    if (threadId == 0)
        threadId = GetCurrentThreadId();
    TableLock lock;
    for (SThreadWindows*& slot : g_slots) {
        if (!slot || slot->threadId != threadId)
            continue;
        delete slot;
        slot = nullptr;
        return true;
    }
    return false;
}

void ClearThreadWindowTables()
{
    TableLock lock;
    for (SThreadWindows*& slot : g_slots) {
        delete slot;
        slot = nullptr;
    }
}

bool AddWindowToTable(SWnd* wnd)
{
    if (!wnd || !wnd->GetHandle())
        return false;
    TableLock lock;
    SThreadWindows* table = FindTable(wnd->GetThreadId());
    if (!table)
        return false;
    // After every entry of the same or a lower handle, found by halving as
    // the lookups find theirs: a walk from the start would make a dialog of
    // thousands of controls pay for each new one along all those before it.
    uintptr_t key = HandleKey(wnd);
    // With keys 10, 20, 20, 30 and a new 20, low goes 0 to 3, high then drops from 4 to 3, and the
    // window goes in at 3, after its equals.
    int low = 0;
    int high = table->windows.GetCount();
    while (low < high) {
        int middle = (low + high) / 2;
        if (HandleKey(table->windows.Get(middle)) <= key)
            low = middle + 1;
        else
            high = middle;
    }
    table->windows.Insert(wnd, low);
    return true;
}

bool RemoveWindowFromTable(SWnd* wnd)
{
    if (!wnd)
        return false;
    TableLock lock;
    SThreadWindows* table = FindTable(wnd->GetThreadId());
    if (!table)
        return false;
    // Compares pointers rather than searching by handle, so it also finds a window whose handle is
    // already gone. Walking backwards keeps a removal from shifting entries not yet visited.
    for (int i = table->windows.GetCount() - 1; i >= 0; i--)
        if (table->windows.Get(i) == wnd)
            table->windows.Remove(i);
    return true;
}

SWnd* FindWindowObject(HWND handle)
{
    if (!handle)
        return nullptr;
    // Gives 0 for a handle that is no longer a window; no table has thread id 0, so the lookup
    // ends in null.
    DWORD threadId = GetWindowThreadProcessId(handle, nullptr);
    uintptr_t key = reinterpret_cast<uintptr_t>(handle);
    TableLock lock;
    SThreadWindows* table = FindTable(threadId);
    if (!table)
        return nullptr;
    int low = 0;
    int high = table->windows.GetCount();
    while (high - low > 0) {
        int middle = (low + high) / 2;
        SWnd* wnd = table->windows.Get(middle);
        uintptr_t at = HandleKey(wnd);
        if (at == key)
            return wnd;
        if (key < at)
            high = middle;
        else
            low = middle + 1;
    }
    return nullptr;
}

// Copies pointers only: the snapshot does not keep a window object alive after the lock is
// released.
void CopyThreadWindows(DWORD threadId, SArray<SWnd*>* windows)
{
    TableLock lock;
    SThreadWindows* table = FindTable(threadId);
    if (!table)
        return;
    for (int i = 0; i < table->windows.GetCount(); i++)
        windows->Add(table->windows.Get(i));
}

int GetThreadWindowHandles(SArray<HWND>* handles)
{
    SArray<SWnd*> windows;
    CopyThreadWindows(GetCurrentThreadId(), &windows);
    int added = 0;
    for (int i = 0; i < windows.GetCount(); i++) {
        if (!windows.Get(i)->GetHandle())
            continue;
        handles->Add(windows.Get(i)->GetHandle());
        added++;
    }
    return added;
}

int GetTopLevelWindows(const SWnd* wnd, SArray<SWnd*>* result)
{
    if (!wnd)
        return 0;
    SArray<SWnd*> windows;
    CopyThreadWindows(wnd->GetThreadId(), &windows);
    int added = 0;
    for (int i = 0; i < windows.GetCount(); i++) {
        SWnd* candidate = windows.Get(i);
        if (!candidate->IsPopup() || candidate->GetParent())
            continue;
        result->Add(candidate);
        added++;
    }
    return added;
}

void AddDialogWindow(HWND dialog)
{
    if (g_dialogs.Find(dialog) < 0)
        g_dialogs.Add(dialog);
}

void RemoveDialogWindowAt(int index)
{
    if (index >= 0 && index < g_dialogs.GetCount())
        g_dialogs.Remove(index);
}

void RemoveDialogWindow(HWND dialog)
{
    // A dialog that is not listed gives a negative index, which the range check ignores.
    RemoveDialogWindowAt(g_dialogs.Find(dialog));
}

void ClearDialogWindows()
{
    g_dialogs.Resize(0, false);
}

const SArray<HWND>& GetDialogWindows()
{
    return g_dialogs;
}

void FlushInputMessages()
{
    MSG msg;
    // The filter takes input messages only and drops them undispatched; other posted messages stay
    // queued.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
    }
}
