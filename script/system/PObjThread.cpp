/*
 * Lets a script run code on a worker thread and pass numbered tasks, each with a value, between
 * that thread and its parent. Script calls go through the handlers to the _PThread object, whose
 * callbacks come back as the events OnStart, OnTask, OnParentTask and OnEnd. Those events are not
 * fired once the program has stopped running. A text shared by both sides is kept in the script
 * object, and SetData and GetData reach it under a lock.
 */
#include "PObjThread.h"

#include "PApp.h"
#include "PObjValue.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjThread P;

const PMemberParam kSend[] = {IntParam("task", "0", 0), NullParam(TYPE_VALUE, "value")};
const PMemberParam kRun[] = {IntParam("pause", "false", 0, "bool")};
const PMemberParam kData[] = {Param(TYPE_STRING, "data")};
const PMemberParam kTask[] = {Param(TYPE_INTEGER, "task"), Param(TYPE_VALUE, "value")};

// Takes the parameter count by hand, because OnEnd and OnStart have no parameter array to count.
constexpr PMemberRow Event(const char* name, ClassTypeCode returnType, const char* hint,
                           int count, const PMemberParam* params)
{
    return PMemberRow{ROW_EVENT, name, returnType, hint, count, params};
}

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("GetData", TYPE_STRING),                                      // 0
    Method("ParentTask", TYPE_VOID, nullptr, kSend),                     // 1
    Method("Quit", TYPE_INTEGER, "bool"),                                // 2
    Method("Run", TYPE_INTEGER, "bool", kRun),                           // 3
    Method("SetData", TYPE_VOID, nullptr, kData),                        // 4
    Method("Task", TYPE_VOID, nullptr, kSend),                           // 5
    Event("OnEnd", TYPE_VOID, nullptr, 0, nullptr),                      // 6
    Event("OnParentTask", TYPE_VOID, nullptr, 2, kTask),                 // 7
    Event("OnStart", TYPE_INTEGER, "OK CANCEL", 0, nullptr),             // 8
    Event("OnTask", TYPE_VOID, nullptr, 2, kTask),                       // 9
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

static_assert(P::ON_TASK == kMemberCount - 1, "events are the last rows");

bool GetData(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, self.GetData().GetBuffer());
}

// The value of a task: the Value argument's, or the integer 0.
SValue TaskValue(const ArgCell* args)
{
    PObjValue* value = ArgAs<PObjValue>(args, 1, TYPE_VALUE);
    SValue sent;
    if (value)
        sent.SetValue(*value->GetValue());
    else
        sent.SetInt(0);
    return sent;
}

bool ParentTask(P& self, ArgCell* args, void** result)
{
    SValue value = TaskValue(args);
    self.Thread()->PostParentTask(&value, ArgInt32(args, 0));
    return true;
}

bool Quit(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Thread()->Stop());
}

bool Run(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Thread()->Start(PObject::GetArgBool(args, 0)));
}

bool SetData(P& self, ArgCell* args, void** result)
{
    self.SetData(PObject::GetArgString(args, 0));
    return true;
}

bool Task(P& self, ArgCell* args, void** result)
{
    SValue value = TaskValue(args);
    self.Thread()->PostTask(&value, ArgInt32(args, 0));
    return true;
}

// Occupies the four event slots, 6 to 9; the events themselves are fired by _PThread.
bool NoEvent(P& self, ArgCell* args, void** result)
{
    return true;
}

const PMemberFunction<P> kHandlers[] = {
    GetData, ParentTask, Quit, Run, SetData, Task, NoEvent, NoEvent, NoEvent, NoEvent,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

bool IsProgramRunning(const PObject* object)
{
    PApp* app = object->GetApp();
    // The null test matters to FireTask, which uses GetApp() unchecked after this has returned
    // true.
    return app && app->IsRunning();
}

}  // namespace

PObjThread::PObjThread(PObjectDefinition* definition)
    : PValueClass(definition), m_thread(new _PThread(this)), m_data("")
{
    InitializeCriticalSection(&m_dataLock);
}

PObjThread::~PObjThread()
{
    // The worker goes first: its handlers may still call GetData or SetData, which need the lock
    // that is deleted last.
    delete m_thread;
    m_thread = nullptr;
    DeleteCriticalSection(&m_dataLock);
}

bool PObjThread::Release()
{
    delete m_thread;
    // A new worker object takes the old one's place, since Quit, Run and Task use the pointer
    // without a null test.
    m_thread = new _PThread(this);
    return PValueClass::Release();
}

uint32_t PObjThread::GetWorkerThreadId() const
{
    // Answers 0 for a null pointer as well as for a worker that is not running.
    return m_thread && m_thread->IsRunning() ? m_thread->GetWorkerThreadId() : 0;
}

void PObjThread::SetData(const char* text)
{
    EnterCriticalSection(&m_dataLock);
    // Null is stored as empty text.
    m_data = text ? text : "";
    LeaveCriticalSection(&m_dataLock);
}

SString PObjThread::GetData()
{
    EnterCriticalSection(&m_dataLock);
    // Copied while the lock is held, so a SetData on another thread cannot change m_data halfway
    // through the copy.
    SString copy(m_data);
    LeaveCriticalSection(&m_dataLock);
    return copy;
}

PObjThread::_PThread::~_PThread()
{
}

// Objects that the handlers create on the worker are recorded as the
// worker's.
void PObjThread::_PThread::OnAttach()
{
#if MIVOKA_DIAGNOSTIC
    // Only diagnostic builds record the thread. OnDetach undoes it by the current thread's number,
    // so both must run on the worker.
    if (PApp* app = m_owner->GetApp())
        app->RegisterThread((int32_t)GetCurrentThreadId());
#endif
}

void PObjThread::_PThread::OnDetach()
{
#if MIVOKA_DIAGNOSTIC
    if (PApp* app = m_owner->GetApp())
        app->UnregisterThread((int32_t)GetCurrentThreadId());
#endif
}

// A handler of OnStart that answers non-zero cancels the loop.
bool PObjThread::_PThread::Run()
{
    if (!IsProgramRunning(m_owner))
        return false;
    SValue answer;
    // Preset to 0, so that a script without an OnStart handler, or one that sets no answer, lets
    // the loop start.
    answer.SetInt(0);
    if (PObject::FireEvent(m_owner, ON_START, &answer, 0) && answer.GetInteger() != 0)
        return false;
    return true;
}

void PObjThread::_PThread::OnParentTask(int task, SValue* value)
{
    FireTask(ON_PARENT_TASK, task, value);
}

void PObjThread::_PThread::OnTask(int task, SValue* value)
{
    FireTask(ON_TASK, task, value);
}

void PObjThread::_PThread::OnEnd()
{
    if (IsProgramRunning(m_owner))
        PObject::FireEvent(m_owner, ON_END, nullptr, 0);
}

// The task number arrives unsigned, the value in a Value of the receiving
// thread that lives for the handler's call.
void PObjThread::_PThread::FireTask(int row, int task, SValue* value)
{
    if (!IsProgramRunning(m_owner))
        return;
    PObject* holder = m_owner->GetApp()->NewValue();
    // Without a Value to carry it, the task is dropped and no event fires.
    if (!holder)
        return;
    if (value)
        static_cast<PObjValue*>(holder)->GetValue()->SetValue(*value);
    // The two casts widen the number without its sign: task -1 reaches the script as 4294967295,
    // and 5 stays 5.
    PObject::FireEvent(m_owner, row, nullptr, 2, (int64_t)(uint32_t)task, holder);
    delete holder;
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Thread", TYPE_THREAD, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
