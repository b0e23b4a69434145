// The script class "Thread": script code on a worker thread. The worker
// fires OnStart, then handles numbered tasks (OnTask) in its own message
// loop until it quits, and fires OnEnd; tasks sent back to the thread that
// made the object fire OnParentTask there. Each task carries one value.
#pragma once

#include <windows.h>

#include "PValueClass.h"
#include "SThread.h"

class PObjThread : public PValueClass<PObjThread> {
public:
    // Event rows.
    enum { ON_END = 6, ON_PARENT_TASK = 7, ON_START = 8, ON_TASK = 9 };

    // The worker of one Thread object; its hooks fire the object's events.
    class _PThread : public SThread {
    public:
        explicit _PThread(PObjThread* owner) : m_owner(owner) {}
        // Objects are gone before the worker: end it first.
        ~_PThread() override;
        void OnAttach() override;
        void OnDetach() override;
        bool Run() override;
        void OnParentTask(int task, SValue* value) override;
        void OnTask(int task, SValue* value) override;
        void OnEnd() override;

    private:
        void FireTask(int row, int task, SValue* value);

        PObjThread* m_owner;
    };

    explicit PObjThread(PObjectDefinition* definition);
    ~PObjThread() override;

    bool Release() override;
    uint32_t GetWorkerThreadId() const override;

    _PThread* Thread() { return m_thread; }
    // The text both sides share.
    void SetData(const char* text);
    SString GetData();

private:
    _PThread* m_thread;
    SString m_data;
    CRITICAL_SECTION m_dataLock;
};

template <>
const PValueClass<PObjThread>::Table PValueClass<PObjThread>::kTable;
