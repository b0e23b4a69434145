#include "SThread.h"

#include "SThreadWindows.h"
#include "SdkStartup.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace {

// Pumps the owner's messages until the condition holds or 5 s have passed.
bool PumpUntil(const std::function<bool()>& done)
{
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 5000) return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// A worker that records its hooks and answers tasks as the test asks.
class Recorder : public SThread {
public:
    std::vector<std::string> workerLog;  // written by the worker only
    std::vector<long long> parentValues; // written by the owner only
    bool keepLoop = true;
    int postsInRun = 0;
    int stopAtTask = -1;
    HANDLE blockInRun = nullptr;
    HANDLE enteredRun = nullptr;
    DWORD ownerSeen = 0;

    void OnAttach() override { workerLog.push_back("attach"); }
    void OnDetach() override { workerLog.push_back("detach"); }
    bool Run() override
    {
        workerLog.push_back("run");
        for (int i = 0; i < postsInRun; ++i) PostParentTask(i, 100 + i);
        if (enteredRun) SetEvent(enteredRun);
        if (blockInRun) WaitForSingleObject(blockInRun, INFINITE);
        return keepLoop;
    }
    void OnTask(int task, SValue* value) override
    {
        workerLog.push_back("task " + std::to_string(task));
        PostParentTask(value->GetInteger() * 2, task);
        if (task == stopAtTask) {
            workerLog.push_back(Stop() ? "stopped" : "stop refused");
            workerLog.push_back(Stop() ? "stopped again" : "second stop refused");
        }
    }
    void OnParentTask(int task, SValue* value) override
    {
        ownerSeen = GetCurrentThreadId();
        parentValues.push_back(task * 1000 + value->GetInteger());
    }
    void OnEnd() override { workerLog.push_back("end"); }
};

// Every test runs with the SDK started, as a program's threads do.
class SThreadTest : public testing::Test {
protected:
    void SetUp() override { InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false); }
    void TearDown() override { UninitSdk(); }
};

std::string Join(const std::vector<std::string>& log)
{
    std::string out;
    for (const std::string& s : log) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace

TEST_F(SThreadTest, TasksBothWaysAndAStopFromTheWorker)
{
    Recorder t;
    t.stopAtTask = 3;
    ASSERT_TRUE(t.Start(false));
    EXPECT_FALSE(t.Start(false)) << "a worker exists";
    ASSERT_TRUE(PumpUntil([&] { return t.IsLoopRunning(); }));
    EXPECT_FALSE(t.IsStarting());
    for (int task = 1; task <= 3; ++task) {
        SValue v;
        v.SetInt(task * 10);
        t.PostTask(&v, task);
    }
    ASSERT_TRUE(PumpUntil([&] { return !t.IsRunning() && t.parentValues.size() == 3; }));
    EXPECT_EQ(Join(t.workerLog),
              "attach, run, task 1, task 2, task 3, stopped, second stop refused, end, detach");
    EXPECT_EQ(t.parentValues, (std::vector<long long>{1020, 2040, 3060}));
    EXPECT_EQ(t.ownerSeen, GetCurrentThreadId());
    EXPECT_EQ(t.GetStopReason(), 2);
    // The worker that stopped itself can be started again once it has ended.
    t.keepLoop = false;
    ASSERT_TRUE(PumpUntil([&] { return t.Start(true); }));
}

TEST_F(SThreadTest, BodyWithoutLoopEndsAndIsReaped)
{
    Recorder t;
    t.keepLoop = false;
    ASSERT_TRUE(t.Start(false));
    ASSERT_TRUE(PumpUntil([&] { return t.GetThreadHandle() == nullptr; })) << "no ended message";
    EXPECT_EQ(Join(t.workerLog), "attach, run, end, detach");
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetWorkerThreadId(), 0u);
    EXPECT_FALSE(t.Stop());
}

// With wait, Start returns after the worker; what it posted arrives later.
// Of 33 values in flight the 33rd is lost and the first 32 keep their order.
TEST_F(SThreadTest, StartWithWaitAndTheSlotLimit)
{
    Recorder t;
    t.keepLoop = false;
    t.postsInRun = 33;
    ASSERT_TRUE(t.Start(true));
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetThreadHandle(), nullptr);
    EXPECT_EQ(Join(t.workerLog), "attach, run, end, detach");
    EXPECT_TRUE(t.parentValues.empty());
    PumpUntil([&] { return t.parentValues.size() >= 32; });
    Sleep(50);
    PumpUntil([] { return true; });
    std::vector<long long> want;
    for (int i = 0; i < 32; ++i) want.push_back((100 + i) * 1000 + i);
    EXPECT_EQ(t.parentValues, want);
}

static DWORD WINAPI SpinWhileSet(void* flag)
{
    while (static_cast<std::atomic<bool>*>(flag)->load()) {
    }
    return 0;
}

// The worker's hooks may run before Start has returned on the owner: a hook
// that asks whether it runs on the worker (the script engine's thread rule
// does) must find the worker's id already known. On one processor the new
// thread often runs first, so the run is pinned to one.
TEST_F(SThreadTest, WorkerKnowsItsIdFromItsFirstHook)
{
    class IdRecorder : public SThread {
    public:
        int mismatches = 0;
        void OnAttach() override { Check(); }
        bool Run() override
        {
            Check();
            return false;
        }

    private:
        void Check()
        {
            if (GetWorkerThreadId() != GetCurrentThreadId()) ++mismatches;
        }
    };
    DWORD_PTR process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    DWORD_PTR one = process & (~process + 1);
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), one));
    // Threads that keep the processor busy, so that the owner is often
    // taken off it while it starts the worker.
    std::atomic<bool> spin{true};
    HANDLE spinners[2];
    for (HANDLE& h : spinners) h = CreateThread(nullptr, 0, SpinWhileSet, &spin, 0, nullptr);
    IdRecorder t;
    for (int run = 0; run < 200; ++run) ASSERT_TRUE(t.Start(true)) << run;
    spin = false;
    WaitForMultipleObjects(2, spinners, TRUE, INFINITE);
    for (HANDLE h : spinners) CloseHandle(h);
    SetProcessAffinityMask(GetCurrentProcess(), process);
    EXPECT_EQ(t.mismatches, 0);
}

TEST_F(SThreadTest, StopFromTheOwnerAndFromAThirdThread)
{
    Recorder t;
    EXPECT_FALSE(t.Stop()) << "not started";
    ASSERT_TRUE(t.Start(false));
    ASSERT_TRUE(PumpUntil([&] { return t.IsLoopRunning(); }));

    struct Third {
        SThread* thread;
        bool result = true;
        static DWORD WINAPI Run(void* self)
        {
            Third* third = static_cast<Third*>(self);
            third->result = third->thread->Stop();
            return 0;
        }
    } third{&t};
    HANDLE other = CreateThread(nullptr, 0, Third::Run, &third, 0, nullptr);
    ASSERT_NE(other, nullptr);
    WaitForSingleObject(other, INFINITE);
    CloseHandle(other);
    EXPECT_FALSE(third.result);

    EXPECT_TRUE(t.Stop());
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetThreadHandle(), nullptr);
    EXPECT_EQ(t.GetStopReason(), 1);
    EXPECT_FALSE(t.Stop());
    EXPECT_EQ(Join(t.workerLog), "attach, run, end, detach");
    // A task after the end is not delivered.
    t.PostTask(5, 1);
    PumpUntil([] { return true; });
    EXPECT_EQ(Join(t.workerLog), "attach, run, end, detach");
}

TEST_F(SThreadTest, DestroyingARunningWorkerTerminatesIt)
{
    HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Recorder* t = new Recorder;
    HANDLE entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    t->blockInRun = never;
    t->enteredRun = entered;
    ASSERT_TRUE(t->Start(false));
    ASSERT_EQ(WaitForSingleObject(entered, 5000), WAIT_OBJECT_0);
    DWORD id = t->GetWorkerThreadId();
    HANDLE worker = OpenThread(SYNCHRONIZE, FALSE, id);
    ASSERT_NE(worker, nullptr);
    delete t;
    EXPECT_EQ(WaitForSingleObject(worker, 2000), WAIT_OBJECT_0);
    CloseHandle(worker);
    CloseHandle(never);
    CloseHandle(entered);
}

// With every window table taken, the worker ends at once and says so.
TEST_F(SThreadTest, FullWindowTable)
{
    struct Holder {
        HANDLE release;
        LONG* taken;
        static DWORD WINAPI Run(void* self)
        {
            Holder* h = static_cast<Holder*>(self);
            bool got = AddThreadWindowTable() != nullptr;
            if (got) InterlockedIncrement(h->taken);
            WaitForSingleObject(h->release, INFINITE);
            if (got) RemoveThreadWindowTable(0);
            return 0;
        }
    };
    LONG taken = 0;
    Holder holder{CreateEventA(nullptr, TRUE, FALSE, nullptr), &taken};
    std::vector<HANDLE> holders;
    for (int i = 0; i < 260; ++i) {
        HANDLE h = CreateThread(nullptr, 64 * 1024, Holder::Run, &holder, 0, nullptr);
        ASSERT_NE(h, nullptr);
        holders.push_back(h);
    }
    DWORD start = GetTickCount();
    // The test's own thread holds one table since the SDK started.
    while (taken < kThreadTableSlots - 1 && GetTickCount() - start < 5000) Sleep(10);
    Sleep(100);
    EXPECT_EQ(taken, kThreadTableSlots - 1);

    Recorder waited;
    EXPECT_FALSE(waited.Start(true));
    EXPECT_FALSE(waited.IsRunning());
    EXPECT_EQ(waited.GetThreadHandle(), nullptr);
    EXPECT_TRUE(waited.workerLog.empty());

    Recorder posted;
    ASSERT_TRUE(posted.Start(false));
    EXPECT_TRUE(PumpUntil([&] { return posted.GetThreadHandle() == nullptr; }));
    EXPECT_TRUE(posted.workerLog.empty());

    SetEvent(holder.release);
    for (HANDLE h : holders) {
        WaitForSingleObject(h, INFINITE);
        CloseHandle(h);
    }
    CloseHandle(holder.release);
    // Tables free again: a worker starts.
    Recorder after;
    after.keepLoop = false;
    EXPECT_TRUE(after.Start(true));
    EXPECT_EQ(Join(after.workerLog), "attach, run, end, detach");
}
