#include "SThread.h"

#include "MessageLoop.h"
#include "SThreadWindows.h"

LRESULT SThread::_SWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PARENT_TASK:
    case WM_TASK:
    case WM_ENDED: return thread->HandleMessage(message, wParam, lParam);
    default: return SWnd::OnMessage(message, wParam, lParam);
    }
}

SThread::SThread()
    : ownerThreadId(0),
      ownerWindow(this),
      threadHandle(nullptr),
      workerThreadId(0),
      waitMode(false),
      starting(false),
      running(false),
      workerWindow(nullptr),
      workerWindowValid(false),
      workerLoopRunning(false),
      stopReason(0),
      noTable(false)
{
    InitializeCriticalSection(&slotLock);
    for (SValue*& slot : slots) slot = nullptr;
    ownerWindow.CreateMessageWindow(reinterpret_cast<LPARAM>(this));
}

SThread::~SThread()
{
    // A worker past its last step only has its window to destroy: let it.
    if (!running && threadHandle) WaitForSingleObject(threadHandle, 1000);
    if (running) running = false;
    if (threadHandle) {
        TerminateThread(threadHandle, 0);
        CloseHandle(threadHandle);
        threadHandle = nullptr;
    }
    DeleteSlotValues();
    if (workerThreadId) RemoveThreadWindowTable(workerThreadId);
    ownerWindow.Destroy();
    DeleteCriticalSection(&slotLock);
}

bool SThread::Start(bool wait)
{
    // A worker that stopped itself is woken no one to reap it: its handle is
    // closed here once it has really ended, so that the thread can start again.
    if (threadHandle && !running && WaitForSingleObject(threadHandle, 0) == WAIT_OBJECT_0)
        ReapHandle();
    if (threadHandle || running) return false;
    DeleteSlotValues();
    workerThreadId = 0;
    workerWindow = nullptr;
    workerWindowValid = false;
    workerLoopRunning = false;
    stopReason = 0;
    noTable = false;
    waitMode = wait;
    // Set before the worker exists: it clears the flag when its body returns.
    starting = !wait;
    ownerThreadId = GetCurrentThreadId();
    running = true;
    // Made suspended: the worker's first hooks ask for its id (the script
    // engine's thread rule does), and without the suspension they could run
    // before the id is stored here.
    DWORD id = 0;
    threadHandle = CreateThread(nullptr, 0, WorkerRoutine, this, CREATE_SUSPENDED, &id);
    if (threadHandle) {
        workerThreadId = id;
        if (ResumeThread(threadHandle) == DWORD(-1)) {
            TerminateThread(threadHandle, 0);
            CloseHandle(threadHandle);
            threadHandle = nullptr;
        }
    }
    if (!threadHandle) {
        workerThreadId = 0;
        ownerThreadId = 0;
        starting = false;
        running = false;
        return false;
    }
    if (!wait) return true;
    WaitForWorker(INFINITE);
    return !noTable;
}

bool SThread::Stop()
{
    if (!running || !workerWindowValid || !workerLoopRunning || stopReason != 0) return false;
    if (GetCurrentThreadId() == workerThreadId) {
        stopReason = 2;
        PostQuitMessage(0);
        return true;
    }
    if (GetCurrentThreadId() != ownerThreadId) return false;
    stopReason = 1;
    PostThreadMessageA(workerThreadId, WM_QUIT, 0, 0);
    WaitForWorker(1000);
    return true;
}

void SThread::WaitForWorker(DWORD step)
{
    // Posted messages wake the wait but stay queued for the owner's own loop.
    while (running) {
        HANDLE handle = threadHandle;
        MsgWaitForMultipleObjects(1, &handle, FALSE, step, QS_POSTMESSAGE);
    }
    ReapHandle();
}

void SThread::ReapHandle()
{
    if (threadHandle) CloseHandle(threadHandle);
    threadHandle = nullptr;
    workerThreadId = 0;
}

DWORD WINAPI SThread::WorkerRoutine(void* self)
{
    static_cast<SThread*>(self)->Work();
    return 0;
}

void SThread::Work()
{
    DWORD owner = ownerThreadId;
    HWND ownerHandle = ownerWindow.GetHandle();
    if (!AddThreadWindowTable()) {
        // The owner learns of the failed start as of any other end.
        bool wake = waitMode;
        noTable = true;
        starting = false;
        running = false;
        if (wake) {
            PostThreadMessageA(owner, WM_NULL, 0, 0);
        } else {
            PostMessageA(ownerHandle, WM_ENDED, 0, 0);
        }
        return;
    }
    OnAttach();
    _SWnd window(this);
    if (window.CreateMessageWindow(reinterpret_cast<LPARAM>(this))) {
        workerWindow = window.GetHandle();
        workerWindowValid = true;
    }
    bool keepLoop = Run();
    starting = false;
    if (keepLoop && stopReason == 0) {
        workerLoopRunning = true;
        volatile BYTE blocking = 1;
        RunMessageLoop(&blocking, nullptr, nullptr);
        workerLoopRunning = false;
    }
    OnEnd();
    workerWindowValid = false;
    workerWindow = nullptr;
    OnDetach();
    // Read before running is cleared: from then on the owner may reuse or
    // delete this object.
    bool wake = waitMode || stopReason != 0;
    running = false;
    if (wake) {
        PostThreadMessageA(owner, WM_NULL, 0, 0);
    } else {
        PostMessageA(ownerHandle, WM_ENDED, 0, 0);
    }
    // The window goes while its table still lists it.
    window.Destroy();
    RemoveThreadWindowTable(0);
}

LRESULT SThread::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    SValue* value = reinterpret_cast<SValue*>(lParam);
    switch (message) {
    case WM_PARENT_TASK:
        OnParentTask(int(wParam), value);
        ReleaseSlot(value);
        return 0;
    case WM_TASK:
        if (workerLoopRunning) OnTask(int(wParam), value);
        ReleaseSlot(value);
        return 0;
    case WM_ENDED:
        if (!running) ReapHandle();
        return 0;
    default: return 0;
    }
}

void SThread::Post(const SValue* value, int task, bool toWorker)
{
    HWND worker = workerWindow;
    if (!value || !worker || !workerWindowValid) return;
    SValue* copy = nullptr;
    EnterCriticalSection(&slotLock);
    for (SValue*& slot : slots) {
        if (slot) continue;
        slot = copy = new SValue;
        break;
    }
    LeaveCriticalSection(&slotLock);
    if (!copy) return;
    copy->SetValue(*value);
    HWND target = toWorker ? worker : ownerWindow.GetHandle();
    UINT message = toWorker ? WM_TASK : WM_PARENT_TASK;
    if (!PostMessageA(target, message, WPARAM(task), reinterpret_cast<LPARAM>(copy)))
        ReleaseSlot(copy);
}

void SThread::PostTask(const SValue* value, int task)
{
    Post(value, task, true);
}

void SThread::PostTask(long long value, int task)
{
    SValue wrapped;
    wrapped.SetInt(value);
    Post(&wrapped, task, true);
}

void SThread::PostParentTask(const SValue* value, int task)
{
    Post(value, task, false);
}

void SThread::PostParentTask(long long value, int task)
{
    SValue wrapped;
    wrapped.SetInt(value);
    Post(&wrapped, task, false);
}

void SThread::ReleaseSlot(SValue* value)
{
    if (!value) return;
    bool found = false;
    EnterCriticalSection(&slotLock);
    for (SValue*& slot : slots) {
        if (slot != value) continue;
        slot = nullptr;
        found = true;
        break;
    }
    LeaveCriticalSection(&slotLock);
    if (found) delete value;
}

void SThread::DeleteSlotValues()
{
    EnterCriticalSection(&slotLock);
    for (SValue*& slot : slots) {
        delete slot;
        slot = nullptr;
    }
    LeaveCriticalSection(&slotLock);
}
