#include "PApp.h"

#include <string.h>

#include "PObject.h"
#include "PObjectDefinition.h"
#include "PObjectHeap.h"
#include "SResource.h"
#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif

namespace {

const char* const kResourceFolders[RESOURCE_KINDS] = {
    "id", "source", "dialog", "menu", "toolbar", "image", "imagelist",
    "wave", "sound", "table", "text", "binary", "dll"};

// The context keeps several sets of pointers as sorted arrays.
template <class T>
void AddToSet(SArray<T*>& set, T* item)
{
    if (set.FindSorted(item) < 0)
        set.InsertSorted(item);
}

template <class T>
bool RemoveFromSet(SArray<T*>& set, T* item)
{
    int index = set.FindSorted(item);
    if (index < 0)
        return false;
    set.Remove(index, 1);
    return true;
}

}  // namespace

const char* ResourceKindFolder(int kind)
{
    return kind >= 0 && kind < RESOURCE_KINDS ? kResourceFolders[kind] : "";
}

PApp::PApp()
    : m_void(nullptr),
      m_global(nullptr),
      m_integer(nullptr),
      m_float(nullptr),
      m_string(nullptr),
      m_uniString(nullptr),
      m_value(nullptr),
      m_pointer(nullptr),
      m_build(false),
      m_module(false),
      m_usesDirect3D(false),
      m_relaxedCase(false),
      m_mainThread(0),
      m_defaultPackage(nullptr),
      m_globalObject(nullptr),
      m_applicationDefinition(nullptr),
      m_pokApplicationDefinition(nullptr),
      m_applicationObject(nullptr),
      m_running(false),
      m_quitting(false),
      m_inMainLoop(false),
      m_blockingLoop(0),
      m_modalLoops(0),
      m_stopCode(0),
      m_dialogWindows(0),
      m_lastWindowGone(false)
#if MIVOKA_DIAGNOSTIC
      ,
      m_recursionLimit(RECURSION_LIMIT),
      m_options(0),
      m_debugWindow(nullptr),
      m_quietRemoval(nullptr),
      m_reportedCount(0),
      m_debugWork(0),
      m_debugCommand(0),
      m_stepFrame(nullptr),
      m_stepOutPending(false)
#endif
{
#if MIVOKA_DIAGNOSTIC
    for (int i = 0; i < THREAD_SLOTS; i++) {
        m_threadLists[i] = nullptr;
        m_threadSerials[i] = 0;
    }
    InitializeCriticalSection(&m_lock);
#endif
}

PApp::~PApp()
{
    Reset();
#if MIVOKA_DIAGNOSTIC
    for (int i = 0; i < m_bugs.GetCount(); i++)
        delete m_bugs.Get(i);
    m_bugs.RemoveAll();
    for (int i = 0; i < THREAD_SLOTS; i++) {
        delete m_threadLists[i];
        m_threadLists[i] = nullptr;
        m_threadSerials[i] = 0;
    }
    DeleteCriticalSection(&m_lock);
#endif
}

void PApp::Reset()
{
    m_folder.Set("");
    DeleteDefinitions();
    m_void = m_global = m_integer = m_float = nullptr;
    m_string = m_uniString = m_value = m_pointer = nullptr;
    m_applicationDefinition = nullptr;
    m_pokApplicationDefinition = nullptr;
    m_identifiers.DeleteAll();
    m_build = false;
    m_module = false;
    m_usesDirect3D = false;
    m_relaxedCase = false;
}

void PApp::DeleteDefinitions()
{
    for (int i = 0; i < m_registry.GetCount(); i++)
        delete m_registry.Get(i);
    m_registry.RemoveAll();
    m_typeIndex.clear();
}

PObjectDefinition* PApp::GetMainDefinition() const
{
    return m_module ? m_pokApplicationDefinition : m_applicationDefinition;
}

// ---------------------------------------------------------------- running

void PApp::MarkStarted(SResource* package)
{
    m_mainThread = (int32_t)GetCurrentThreadId();
    m_defaultPackage = package;
    m_quitting = false;
    m_running = true;
    m_inMainLoop = false;
    m_blockingLoop = 1;
    m_modalLoops = 0;
    m_dxObjects.RemoveAll();
    m_lastWindowGone = false;
    m_stopCode = 0;
    m_stopClass = "";
    m_stopMember = "";
}

void PApp::MarkStopped()
{
    m_mainThread = 0;
    m_defaultPackage = nullptr;
    m_running = false;
}

bool PApp::Quit()
{
    if (!m_running)
        return false;
    bool wasQuitting = m_quitting;
    m_running = false;
    m_quitting = true;
    if (wasQuitting || (!m_inMainLoop && m_modalLoops <= 0))
        return true;
    if ((int32_t)GetCurrentThreadId() == m_mainThread)
        PostQuitMessage(0);
    else
        PostThreadMessage((DWORD)m_mainThread, WM_QUIT, 0, 0);
    return true;
}

void PApp::CountDialogWindow(bool created)
{
    if (created) {
        InterlockedIncrement(&m_dialogWindows);
        m_lastWindowGone = false;
        return;
    }
    if (InterlockedDecrement(&m_dialogWindows) != 0 || !m_inMainLoop || !m_running || m_quitting)
        return;
    // The handler that closed it may still open another: the loop looks
    // once this message is done, and the posted message makes sure it does.
    m_lastWindowGone = true;
    PostThreadMessageA((DWORD)m_mainThread, WM_NULL, 0, 0);
}

bool PApp::RequestQuit()
{
    if (!m_running || m_quitting)
        return false;
    m_quitting = true;
    if (m_inMainLoop && (int32_t)GetCurrentThreadId() == m_mainThread)
        PostQuitMessage(0);
    return true;
}

// ---------------------------------------------------------------- temporaries

PObject* PApp::NewCached(PObjectDefinition* cls) const
{
    return cls ? cls->Instantiate() : nullptr;
}

PObject* PApp::NewInteger() { return NewCached(m_integer); }
PObject* PApp::NewFloat() { return NewCached(m_float); }
PObject* PApp::NewString() { return NewCached(m_string); }
PObject* PApp::NewUniString() { return NewCached(m_uniString); }
PObject* PApp::NewValue() { return NewCached(m_value); }

// ---------------------------------------------------------------- Direct3D objects

void PApp::AddDxObject(PObjDx* object)
{
    AddToSet(m_dxObjects, object);
}

int PApp::RemoveDxObject(PObjDx* object)
{
    return RemoveFromSet(m_dxObjects, object) ? 0 : -1;
}

// ---------------------------------------------------------------- resources

SResource* PApp::FindResourcePackage(const char* name) const
{
    if (!name || !strchr(name, ':'))
        return m_defaultPackage;
    SString packageName = SString(name).LeftTo(':');
    for (int i = 0; i < m_namedPackages.GetCount(); i++) {
        if (m_packageNames.Get(i).CompareNoCase(packageName.GetBuffer()) == 0)
            return m_namedPackages.Get(i);
    }
    return nullptr;
}

void PApp::SetNamedPackage(const char* name, SResource* package)
{
    for (int i = 0; i < m_namedPackages.GetCount(); i++) {
        if (m_packageNames.Get(i).CompareNoCase(name) != 0)
            continue;
        m_namedPackages.Remove(i);
        m_packageNames.DeleteAt(i);
        break;
    }
    if (!package || !name || !*name || strchr(name, ':'))
        return;
    m_namedPackages.Add(package);
    m_packageNames.Add(SString(name));
}

SString PApp::GetResourcePath(const char* name, int kind) const
{
    if (!name || !FindResourcePackage(name))
        return SString("");
    SString path(name);
    if (path.FindChar('\\', 0, -1) >= 0)
        return path;
    if (kind < 0 || kind >= RESOURCE_KINDS)
        return SString("");
    SString folder(kResourceFolders[kind]);
    folder += "\\";
    int colon = path.FindChar(':', 0, -1);
    path.Insert(folder.GetBuffer(), colon + 1, 1);
    return path;
}

// The path names the package by its prefix; inside the package the entry is
// the file after it.
SResource* PApp::FindResourceEntry(const char* name, int kind, SString* entry) const
{
    if (!name || !*name)
        return nullptr;
    SResource* package = FindResourcePackage(name);
    SString path = GetResourcePath(name, kind);
    if (!package || path.IsEmpty())
        return nullptr;
    int colon = path.FindChar(':', 0, -1);
    *entry = colon >= 0 ? path.Mid(colon + 1, -1) : path;
    return entry->IsEmpty() ? nullptr : package;
}

bool PApp::LoadResource(SFile* stream, const char* name, int kind) const
{
    SString entry;
    SResource* package = FindResourceEntry(name, kind, &entry);
    return stream && package && package->ReadEntry(stream, entry.GetBuffer(), true);
}

bool PApp::HasResource(const char* name, int kind) const
{
    SString entry;
    SResource* package = FindResourceEntry(name, kind, &entry);
    return package && package->HasEntry(entry.GetBuffer());
}

// ---------------------------------------------------------------- diagnostic build

#if MIVOKA_DIAGNOSTIC

bool PApp::RaiseRunError(int code, const char* name)
{
    PBug* bug = new PBug(PBug::KIND_RUN, code);
    if (name)
        bug->Name = name;
    m_bugs.Add(bug);
    return false;
}

void PApp::RegisterThread(int32_t threadId)
{
    // Serials are counted across contexts: an object of another context, or
    // of a list gone, never names a list registered now.
    static volatile long s_registrations = 0;
    ThreadObjectList* list = new ThreadObjectList;
    list->threadId = threadId;
    list->count = 0;
    EnterCriticalSection(&m_lock);
    for (int i = 0; i < THREAD_SLOTS; i++) {
        if (!m_threadLists[i]) {
            list->serial = (uint32_t)InterlockedIncrement(&s_registrations) * THREAD_SLOTS + (uint32_t)i;
            m_threadLists[i] = list;
            m_threadSerials[i] = list->serial;
            list = nullptr;
            break;
        }
    }
    LeaveCriticalSection(&m_lock);
    delete list;
}

void PApp::UnregisterThread(int32_t threadId)
{
    if (threadId == 0)
        return;
    EnterCriticalSection(&m_lock);
    int index = IndexOfThreadList(threadId);
    ThreadObjectList* list = nullptr;
    if (index >= 0) {
        // The thread's objects, which name the list, are alive no longer.
        list = m_threadLists[index];
        m_threadLists[index] = nullptr;
        m_threadSerials[index] = 0;
    }
    LeaveCriticalSection(&m_lock);
    if (list)
        CountRemoval(nullptr);
    delete list;
}

int PApp::IndexOfThreadList(int32_t threadId)
{
    if (threadId == 0)
        return -1;
    for (int i = 0; i < THREAD_SLOTS; i++) {
        if (m_threadLists[i] && m_threadLists[i]->threadId == threadId)
            return i;
    }
    return -1;
}

ThreadObjectList* PApp::FindThreadList(int32_t threadId)
{
    int index = IndexOfThreadList(threadId);
    return index < 0 ? nullptr : m_threadLists[index];
}

ThreadObjectList* PApp::ListOfSerial(uint32_t serial) const
{
    ThreadObjectList* list = m_threadLists[serial % THREAD_SLOTS];
    return list && list->serial == serial ? list : nullptr;
}

void PApp::AddObject(PObject* object)
{
    if (!object)
        return;
    EnterCriticalSection(&m_lock);
    // Recorded as existing whatever its thread, for the debugger link's
    // record; alive only when its thread has a list. Serial 0 names none.
    int index = IndexOfThreadList((int32_t)object->GetThreadId());
    ThreadObjectList* list = index >= 0 ? m_threadLists[index] : nullptr;
    object->SetLiveList(list ? list->serial : 0);
    const uint32_t birth = (uint32_t)m_removals.GetCount();
    if ((PObjectHeap::Mark(object, true, birth) || m_liveObjects.Add(object, birth)) && list)
        list->count++;
    LeaveCriticalSection(&m_lock);
}

bool PApp::RemoveObject(PObject* object)
{
    if (!object)
        return false;
    EnterCriticalSection(&m_lock);
    const bool removed = RemoveLocked(object);
    LeaveCriticalSection(&m_lock);
    if (removed && object != m_quietRemoval)
        CountRemoval(object);
    return removed;
}

// The object's mark or record taken away and its thread's count lowered,
// under the lock: false when it was not alive (an object whose thread ended
// was alive no longer).
bool PApp::RemoveLocked(PObject* object, bool* existed)
{
    bool marked;
    if (!PObjectHeap::TakeMark(object, &marked))
        marked = m_liveObjects.Remove(object);
    if (existed)
        *existed = marked;
    ThreadObjectList* list = marked ? ListOfSerial(object->GetLiveList()) : nullptr;
    if (list)
        list->count--;
    return list != nullptr;
}

// DebugObjectDeleted and RemoveObject under one hold of the lock, for an
// object whose deletion has nothing else between them: the report, which
// reads only the object's address and class, follows its removal. One look
// at the address serves both: under the lock, the flag is read once it is
// known to have held an object, as DebugObjectDeleted reads it.
void PApp::RemoveReportedObject(PObject* object)
{
    EnterCriticalSection(&m_lock);
    bool existed;
    const bool removed = RemoveLocked(object, &existed);
    const bool listed = existed && object->IsReported();
    if (listed) {
        object->SetReported(false);
        m_reportedCount--;
    }
    LeaveCriticalSection(&m_lock);
    if (listed)
        ReportObject(DEBUG_OBJECT_DELETED, object);
    if (removed && object != m_quietRemoval)
        CountRemoval(object);
}

// Only after the entry is gone (PRemovalLog::Count); null for a thread's
// end, which takes every object of the thread.
void PApp::CountRemoval(const void* removed)
{
    m_removals.Count(removed);
}

bool PApp::IsObjectAlive(const void* pointer, unsigned long knownAt)
{
    if (!pointer)
        return true;
    // A pooled object's mark and its list's serial are read without the
    // lock, as the release build reads the mark: the pools' memory stays
    // readable, a mark is set only after the serial is written (AddObject),
    // and a serial leaves its slot before the removal count grows, so a
    // reader that took the count before this probe sees a newer one.
    bool marked;
    if (PObjectHeap::IsMarkedSince(pointer, knownAt, &marked))
        return marked && IsLiveSerial(((const PObject*)pointer)->GetLiveList());
    // An object outside them is in the set only until its deletion, and its
    // fields are read only under the lock that deletion takes.
    uint32_t birth = 0;
    EnterCriticalSection(&m_lock);
    bool alive = m_liveObjects.Find(pointer, &birth) && PObjectHeap::BornBy(birth, knownAt) &&
                 ListOfSerial(((const PObject*)pointer)->GetLiveList());
    LeaveCriticalSection(&m_lock);
    return alive;
}

bool PApp::ExistsLocked(const void* pointer)
{
    bool exists;
    if (!PObjectHeap::IsMarked(pointer, &exists))
        exists = m_liveObjects.Contains(pointer);
    return exists;
}

void PApp::DebugObjectCreated(PObject* object)
{
    // Objects are made and deleted on worker threads too.
    EnterCriticalSection(&m_lock);
    if (!object->IsReported()) {
        object->SetReported(true);
        m_reportedCount++;
    }
    LeaveCriticalSection(&m_lock);
    ReportObject(DEBUG_OBJECT_CREATED, object);
}

bool PApp::DebugObjectDeleted(PObject* object)
{
    // The flag is read only once the address is known to hold an object.
    EnterCriticalSection(&m_lock);
    bool listed = ExistsLocked(object) && object->IsReported();
    if (listed) {
        object->SetReported(false);
        m_reportedCount--;
    }
    LeaveCriticalSection(&m_lock);
    if (!listed)
        return false;
    ReportObject(DEBUG_OBJECT_DELETED, object);
    return true;
}

#endif  // MIVOKA_DIAGNOSTIC
