// SThread: runs a body on a worker thread and then, when the body asks for
// it, a message loop that receives tasks. Values travel between the worker
// and the thread that started it (the owner) as heap copies of SValue posted
// to a message-only window on each side; 32 slots hold the values in flight.
//
// Two threads touch an SThread: the owner (constructor, Start, Stop,
// PostTask, the parent-task and ended messages) and the worker (its routine,
// PostParentTask, the task message). The flags are written by one side and
// polled by the other; a slot is taken and freed under a lock held for that
// step only. Start with wait and Stop never pump the owner's messages while
// they wait, so a worker must not wait for the owner to handle a message.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "SValue.h"
#include "SWnd.h"

class SThread {
public:
    // The private messages of the two windows.
    static const UINT WM_PARENT_TASK = 0x87DA;
    static const UINT WM_TASK = 0x87DB;
    static const UINT WM_ENDED = 0x87DC;
    static const int kSlots = 32;

    // The message-only window of either side; its owner object is the thread.
    class _SWnd : public SWnd {
    public:
        explicit _SWnd(SThread* thread) : thread(thread) { SetOwner(thread); }
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        SThread* thread;
    };

    SThread();
    virtual ~SThread();

    // Hooks, in slot order after the destructor.
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    // True keeps a message loop for tasks after the body.
    virtual bool Run() { return true; }
    virtual void OnParentTask(int task, SValue* value) {}
    virtual void OnTask(int task, SValue* value) {}
    virtual void OnEnd() {}

    bool Start(bool wait);
    bool Stop();
    // Owner to worker, and worker to owner; only while the worker's window
    // exists. A value that finds no free slot is dropped.
    void PostTask(const SValue* value, int task);
    void PostTask(long long value, int task);
    void PostParentTask(const SValue* value, int task);
    void PostParentTask(long long value, int task);

    bool IsRunning() const { return running; }
    bool IsStarting() const { return starting; }
    bool IsLoopRunning() const { return workerLoopRunning; }
    int GetStopReason() const { return stopReason; }
    HANDLE GetThreadHandle() const { return threadHandle; }
    DWORD GetWorkerThreadId() const { return workerThreadId; }
    DWORD GetOwnerThreadId() const { return ownerThreadId; }
    HWND GetOwnerWindow() const { return ownerWindow.GetHandle(); }

private:
    SThread(const SThread&) = delete;
    SThread& operator=(const SThread&) = delete;

    static DWORD WINAPI WorkerRoutine(void* self);
    void Work();
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Waits without pumping until the worker has cleared running, then
    // closes its handle.
    void WaitForWorker(DWORD step);
    void ReapHandle();
    void Post(const SValue* value, int task, bool toWorker);
    void ReleaseSlot(SValue* value);
    void DeleteSlotValues();

    std::atomic<DWORD> ownerThreadId;
    _SWnd ownerWindow;
    HANDLE threadHandle;
    std::atomic<DWORD> workerThreadId;
    std::atomic<bool> waitMode;
    std::atomic<bool> starting;
    std::atomic<bool> running;
    // The worker's window by its handle: posting to it needs nothing of the
    // window object, which lives on the worker's stack.
    std::atomic<HWND> workerWindow;
    std::atomic<bool> workerWindowValid;
    std::atomic<bool> workerLoopRunning;
    // 0 none, 1 stop asked by the owner, 2 by the worker itself.
    std::atomic<uint8_t> stopReason;
    // The worker could not get a window table and ended at once.
    std::atomic<bool> noTable;
    SValue* slots[kSlots];
    CRITICAL_SECTION slotLock;
};
