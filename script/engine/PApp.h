// The context of one script program: the class registry, the program's
// folder, identifiers and compile flags, the objects and flags of the
// running program, and in the diagnostic build the error list, the
// per-thread lists of live objects and the debugger link's state.
#pragma once

#include <stdint.h>
#include <windows.h>

#include <atomic>
#include <unordered_map>

#include "ClassTypeCode.h"
#include "PLanguage.h"
#include "PNewObjectList.h"
#include "PObjectHeap.h"
#include "PPointerSet.h"
#include "PRemovalLog.h"
#include "PSource.h"
#include "SSpinLock.h"
#include "SArray.h"
#include "SPath.h"
#include "SString.h"
#include "SStringArray.h"
#include "STimer.h"

class PBug;
class PObject;
class PObjectDefinition;
class PObjectRef;
class PObjDx;
class SFile;
class SDll;
class SResource;

#if MIVOKA_DIAGNOSTIC
// A thread's share of the live objects: each object is marked as existing where
// the release build marks it (its block's word, or the context's set for
// one outside the pools) and names the list's serial, which no other list
// of any context has. The list keeps their count.
struct ThreadObjectList {
    int32_t threadId;
    uint32_t serial;
    int count;
};
#endif

// The resource folders, in the order of the kind numbers script classes pass.
enum PResourceKind {
    RESOURCE_ID, RESOURCE_SOURCE, RESOURCE_DIALOG, RESOURCE_MENU, RESOURCE_TOOLBAR,
    RESOURCE_IMAGE, RESOURCE_IMAGELIST, RESOURCE_WAVE, RESOURCE_SOUND, RESOURCE_TABLE,
    RESOURCE_TEXT, RESOURCE_BINARY, RESOURCE_DLL, RESOURCE_KINDS
};

// The folder word of a resource kind ("dialog", "imagelist", ...), shared by
// the program's resource names and the IDE's project tree; empty outside
// the kinds.
const char* ResourceKindFolder(int kind);

class PApp : public STimer {
public:
    enum { THREAD_SLOTS = 256, RECURSION_LIMIT = 100 };

    PApp();
    ~PApp() override;

    PApp(const PApp&) = delete;
    PApp& operator=(const PApp&) = delete;

    void Reset();

    // Compile state.
    PLanguage& GetLanguage() { return m_language; }
    SPath& GetFolder() { return m_folder; }
    SStringArray& GetIdentifiers() { return m_identifiers; }
    bool IsBuild() const { return m_build; }
    void SetBuild(bool on) { m_build = on; }
    bool IsModule() const { return m_module; }
    void SetModule(bool on) { m_module = on; }
    bool UsesDirect3D() const { return m_usesDirect3D; }
    void SetUsesDirect3D(bool on) { m_usesDirect3D = on; }
    bool IsRelaxedCase() const { return m_relaxedCase; }
    void SetRelaxedCase(bool on) { m_relaxedCase = on; }

    // Run state. The program's start and stop (in the runtimes' loader)
    // mark these transitions; the main loop sets in-main-loop.
    void MarkStarted(SResource* package);
    void MarkStopped();
    bool IsRunning() const { return m_running; }
    bool IsQuitting() const { return m_quitting; }
    int GetMainThreadId() const { return m_mainThread; }
    SResource* GetDefaultPackage() const { return m_defaultPackage; }
    bool IsInMainLoop() const { return m_inMainLoop; }
    void SetInMainLoop(bool on) { m_inMainLoop = on; }
    bool IsBlockingLoop() const { return m_blockingLoop != 0; }
    void SetBlockingLoop(bool on) { m_blockingLoop = on ? 1 : 0; }
    // The SDK message loop re-reads the flag after every message it
    // dispatches, so a handler's change takes effect at once.
    volatile BYTE* GetBlockingFlag() { return &m_blockingLoop; }
    void EnterModalLoop() { m_modalLoops++; }
    void LeaveModalLoop() { m_modalLoops--; }
    int GetModalLoopCount() const { return m_modalLoops; }
    bool Quit();
    bool RequestQuit();

    // The objects made by "new" that still exist, in the order they were
    // made: every deletion unlists its object, and the stop deletes those
    // left, newest first (PAppRun.cpp).
    void ListNewObject(PObject* object);
    void UnlistNewObject(PObject* object);
    int GetNewObjectCount() const { return m_newObjects.GetListed(); }

    // The first check that stopped the program: its code, and the class and
    // member it names (empty when unknown). The runtimes tell the user.
    void NoteStop(int code, const SString& className, const SString& member);
    int GetStopCode() const { return m_stopCode; }
    // "The program stopped: ..." for the noted check, empty without one.
    SString GetStopText() const;

    // The top-level windows of the program's Dialog objects, hidden ones
    // included. Once the main loop has handled the message that destroyed
    // the last of them, the program ends (see IsLastWindowGone).
    void CountDialogWindow(bool created);
    // True once the last dialog window went while the main loop ran and none
    // came since; the loop then asks the program to quit.
    bool IsLastWindowGone() const { return m_lastWindowGone && m_dialogWindows == 0; }

    PObject* GetGlobalObject() const { return m_globalObject; }
    void SetGlobalObject(PObject* object) { m_globalObject = object; }
    PObject* GetApplicationObject() const { return m_applicationObject; }
    void SetApplicationObject(PObject* object) { m_applicationObject = object; }
    PObjectDefinition* GetApplicationDefinition() const { return m_applicationDefinition; }
    PObjectDefinition* GetPokApplicationDefinition() const { return m_pokApplicationDefinition; }
    PObjectDefinition* GetMainDefinition() const;

    // Temporaries for arguments; the caller deletes them.
    PObject* NewInteger();
    PObject* NewFloat();
    PObject* NewString();
    PObject* NewUniString();
    PObject* NewValue();

    // The program's "Dx" objects, sorted by pointer.
    void AddDxObject(PObjDx* object);
    int RemoveDxObject(PObjDx* object);
    int GetDxObjectCount() const { return m_dxObjects.GetCount(); }
    PObjDx* GetDxObject(int index) const { return m_dxObjects.Get(index); }

    // Resources: "name" in the program's own package or "package:name".
    SResource* FindResourcePackage(const char* name) const;
    SString GetResourcePath(const char* name, int kind) const;
    // The entry of name (in the kind's folder unless the name gives one)
    // copied into stream, which is rewound; false when the package or the
    // entry is missing.
    bool LoadResource(SFile* stream, const char* name, int kind) const;
    bool HasResource(const char* name, int kind) const;
    // A package found by "name:"; not owned; a null package removes the
    // name. Hosts that keep packages of their own register them here.
    void SetNamedPackage(const char* name, SResource* package);

    // Read by every call of a source function, so it stays inline.
    int GetRecursionLimit() const
    {
#if MIVOKA_DIAGNOSTIC
        return m_recursionLimit;
#else
        // The release build keeps the same bound: without it a runaway
        // recursion of a script ends in a stack overflow of the runtime.
        return RECURSION_LIMIT;
#endif
    }

    // Registry (PAppRegistry.cpp).
    void RegisterClasses();
    void DefineClassFunctions();
    PObjectDefinition* AddDefinition(PObjectDefinition* definition);
    void RemoveDefinition(int index);
    int GetDefinitionCount() const { return m_registry.GetCount(); }
    PObjectDefinition* GetDefinition(int index) const;
    SString GetDefinitionName(int index) const;
    ClassTypeCode GetDefinitionTypeCode(int index) const;
    int GetDefinitionOrigin(int index) const;
    int GetDefinitionCategory(int index) const;
    int IndexOfName(const char* name) const;
    int IndexOfTypeCode(ClassTypeCode code) const;
    PObjectDefinition* FindDefinitionByName(const char* name) const;
    PObjectDefinition* FindDefinitionByTypeCode(ClassTypeCode code) const;
    PObjectDefinition* FindDefinitionByControlIndex(int index) const;
    PObjectDefinition* GetNextClassByName(const char* name) const;
    ClassTypeCode GetFreeTypeCode(int origin) const;
    int GetSourceClassCount() const;
    int ListClassNames(SStringArray* names, int origin) const;
    int GetRootClasses(SArray<PObjectDefinition*>* classes, int origin) const;
    int GetDerivedClasses(SArray<PObjectDefinition*>* classes, const PObjectDefinition* base) const;
    bool IsTypeUsed(ClassTypeCode code) const;
    bool IsKeyword(const char* text) const;
    bool IsClassName(const char* text) const;
    bool IsFreeName(const char* text) const;
    bool IsValidFunctionName(const char* text, bool dotted) const;

    PObjectDefinition* GetVoidDefinition() const { return m_void; }
    PObjectDefinition* GetGlobalDefinition() const { return m_global; }
    PObjectDefinition* GetIntegerDefinition() const { return m_integer; }
    PObjectDefinition* GetFloatDefinition() const { return m_float; }
    PObjectDefinition* GetStringDefinition() const { return m_string; }
    PObjectDefinition* GetUniStringDefinition() const { return m_uniString; }
    PObjectDefinition* GetValueDefinition() const { return m_value; }
    PObjectDefinition* GetPointerDefinition() const { return m_pointer; }

    // Compiling the declarations of source classes (PAppCompile.cpp): member
    // lines and locals, function rows, and function bodies.
    bool CompileDeclarations(SStringArray& lines, const SArray<uint32_t>* positions,
                             PObjectDefinition* cls, int member, const char* file,
                             SArray<PBug*>* errors);
    bool DefineFunctionHeader(int memberIndex, PSource::_PFunction* function,
                              PObjectDefinition* cls, SArray<PBug*>* errors);
    bool CompileMember(PSource::_PFunction* function, PObjectDefinition* cls, int row,
                       SArray<PBug*>* errors);

    // Loading a program (PAppLoad.cpp): the registry, the source classes
    // and their compiled functions; and its start and stop (PAppRun.cpp).
    bool LoadProgram(const char* folder, PSource* source, const SStringArray* modules,
                     bool build, bool module, bool relaxedCase, SArray<PBug*>* errors);
    bool ResolveBaseClasses(SArray<PBug*>* errors);
    bool CheckInheritance(SArray<PBug*>* errors);
    bool StartApplication(SResource* package);
    // Plug-in modules (PAppModules.cpp): each module file becomes a class of
    // origin 4 from its exported lists; each class loads and starts its
    // library for the run (PObjectDefinition::InitModuleClass).
    bool LoadModules(const SStringArray* paths, SArray<PBug*>* errors);
    bool StopApplication(bool failed);
    // The stop's deletion of the "new" objects left: forced, newest first,
    // while the program counts as not running, so that no script code runs.
    void DeleteNewObjects();
    // An instance of a module program's main class for its host, linked to
    // the host's object and event callback (a HostEventCallback).
    PObject* NewModuleInstance(void* hostObject, void* eventCallback);

#if MIVOKA_DIAGNOSTIC
    // The stored program of a built file (PAppWriteProgram.cpp): renames the
    // members in the descriptors, then writes the scrambled program block.
    // The context serves nothing else afterwards.
    bool WriteProgram(SFile* output, SFile* key);
    static SString NextHiddenName(int& counter);
    void RenameFunction(int& counter, PObjectDefinition* cls, int row);
    void RenameClassFunctions(int& counter, PObjectDefinition* cls);
    void RenameMessageHandlers(PObjectDefinition* cls, const char* oldName, const char* newName);
    static SString FinalName(const SString& text);
    // One HTML page listing the classes (PAppHtmlReference.cpp).
    bool WriteHtmlReference(SFile* stream, bool sourceClassesOnly);

    int GetOptions() const { return m_options; }
    void SetOptions(int options) { m_options = options; }
    SArray<PBug*>& GetBugList() { return m_bugs; }
    // Appends a run-time record of the code to the error list, naming the
    // word the message shows for "%p" when one is given; false.
    bool RaiseRunError(int code, const char* name = nullptr);

    void RegisterThread(int32_t threadId);
    void UnregisterThread(int32_t threadId);
    void AddObject(PObject* object);
    bool RemoveObject(PObject* object);
    // knownAt: the removal count at which a reference knew its object
    // existed (PObjectHeap::BornBy): an object made at the address since is
    // not the reference's.
    bool IsObjectAlive(const void* pointer, unsigned long knownAt = PObjectHeap::kAnyBirth);
    // Grows with every object that leaves the lists (its deletion, or its
    // thread's end) and is read without the lock: an object found alive at
    // one count still is while the count is the same.
    unsigned long GetRemovalCount() const { return m_removals.GetCount(); }
    // Whether the object, found alive at the count at, was removed by none
    // of the removals since (the count now): then it is alive at now too.
    bool IsUnremovedSince(const void* object, unsigned long at, unsigned long now) const
    {
        return m_removals.IsUnremovedSince(object, at, now);
    }
    // The object whose removal is about to come and leaves the count as it
    // is: a holder that nothing but its own slot ever held (see
    // _PFunction::DeleteLocals), so no reader's stamp can name it.
    void SetQuietRemoval(const PObject* object) { m_quietRemoval = object; }
    ThreadObjectList* FindThreadList(int32_t threadId);
    int IndexOfThreadList(int32_t threadId);
    // RemoveObject's work under the lock: whether the object was alive.
    // existed: whether the address held a recorded object, alive or not
    // (ExistsLocked's answer, from the same look).
    bool RemoveLocked(PObject* object, bool* existed = nullptr);
    // The registered list of the serial, null once its thread ended.
    ThreadObjectList* ListOfSerial(uint32_t serial) const;
    // The same without the lock: whether a registered list has the serial.
    bool IsLiveSerial(uint32_t serial) const
    {
        return serial != 0 && m_threadSerials[serial % THREAD_SLOTS] == serial;
    }

    // The debugger link (PAppDebug.cpp): reports to the IDE's debug window
    // over the window data channel, and the stepping state the interpreter
    // reads before each statement. Without a debug window nothing is sent.
    enum DebugCode {
        DEBUG_OBJECT_COUNT = 3,
        DEBUG_OBJECT_CREATED = 4,
        DEBUG_OBJECT_DELETED = 5,
        DEBUG_CLEARED = 6,
        DEBUG_TRACE = 7,
        DEBUG_MODE = 9,
        DEBUG_BREAK_SOURCE = 10,
        DEBUG_BREAK_VISUAL = 11,
    };
    enum DebugCommand {
        DEBUG_CONTINUE = 116,
        DEBUG_STEP_OVER = 121,
        DEBUG_STEP_INTO = 122,
        DEBUG_STEP_OUT = 123,
    };
    HWND GetDebugWindow() const { return m_debugWindow; }
    void SetDebugWindow(HWND window) { m_debugWindow = window; }
    // The link's receiver stores the IDE's command here from its own thread;
    // a command that does not come from the debug window is ignored.
    void SetDebugCommand(HWND from, int command);
    bool IsDebugMode() const { return (m_debugWork.load() & DEBUG_WORK_STEPPING) != 0; }
    void SetDebugMode(bool on);
    bool AreBreakpointsArmed() const { return (m_debugWork.load() & DEBUG_WORK_BREAKPOINTS) != 0; }
    void SetBreakpointsArmed(bool on) { SetDebugWork(DEBUG_WORK_BREAKPOINTS, on); }
    // Whether the debugger steps or breakpoints are armed: the one word the
    // interpreter reads at the start of every line.
    bool IsDebugWorkPending() const { return m_debugWork.load(std::memory_order_relaxed) != 0; }
    void* GetStepFrame() const { return m_stepFrame; }
    void SetStepFrame(void* frame) { m_stepFrame = frame; }
    bool IsStepOutPending() const { return m_stepOutPending; }
    void SetStepOutPending(bool on) { m_stepOutPending = on; }
    // A frame returns while stepping: the step-out ends, and stepping in
    // that frame ends with it.
    void EndStepIn(void* frame);
    void DebugObjectCreated(PObject* object);
    bool DebugObjectDeleted(PObject* object);
    // Both of DebugObjectDeleted and RemoveObject, in that order.
    void RemoveReportedObject(PObject* object);
    int GetReportedObjectCount() const { return m_reportedCount; }
    void DebugTrace(const char* text);
    void DebugClear();
    // A frame is the interpreter's frame of one running function
    // (PObjStruct::_PFunction); its parameters, then its locals.
    SString GetLocalsText(void* frame);
    void WriteLocal(SFile* stream, PObjectRef* variable);
    void DebugBreakSource(const char* file, int line, void* frame);
    void DebugBreakVisual(const char* className, const char* object, const char* routine,
                          int position, void* frame);
    // Reports a stop at the line whose first compiled item is given and holds
    // this thread, without handling messages, until the IDE's command comes
    // or the program stops running. No line text (a label line): no stop.
    void DebugWaitCommand(const char* lineText, void* frame, const void* firstItem);
#endif

private:
    // Steps of LoadProgram.
    bool AddSourceClasses(PSource* source, SArray<PBug*>* errors);
    bool LoadModule(SDll* library, const char* path, int position, SArray<PBug*>* errors);
    void AddIdentifiers(PSource* source);
    bool CompileSourceClasses(PSource* source, int first, SArray<PBug*>* errors);
    bool DefineRows(PSource::_PObject* object, PObjectDefinition* cls,
                    SArray<PSource::_PFunction*>* rows, SArray<PBug*>* errors);
    bool CheckMessageHandlers(PObjectDefinition* cls, SArray<PSource::_PFunction*>* rows,
                              SArray<PBug*>* errors);
    bool CompileRows(PObjectDefinition* cls, SArray<PSource::_PFunction*>* rows,
                     SArray<PBug*>* errors);

#if MIVOKA_DIAGNOSTIC
    // Debugger link helpers (PAppDebug.cpp). An object's report goes only
    // to a debugger's window, which most runs have none of: that test is
    // made in line by every object's making and deletion.
    void ReportObject(DebugCode code, PObject* object)
    {
        if (m_debugWindow)
            SendObjectReport(code, object);
    }
    void SendObjectReport(DebugCode code, PObject* object);
    SString DebugTime();
    bool ReportStop(void* frame, const void* firstItem);
    void SendStop(DebugCode code, const SString* fields, int count, void* frame);
    void CountRemoval(const void* removed);
    // Whether an object exists at the address, alive or not (its thread
    // may have ended or have had no list); under the lock.
    bool ExistsLocked(const void* pointer);
#endif
    SResource* FindResourceEntry(const char* name, int kind, SString* entry) const;
    PObjectDefinition** CachedSlot(ClassTypeCode code);
    PObject* NewCached(PObjectDefinition* cls) const;
    void DeleteDefinitions();
    void IndexTypeCodes();

    PLanguage m_language;
    SPath m_folder;
    SArray<PObjectDefinition*> m_registry;
    // Registry position by type code: defining the built-in classes' members
    // looks up a class for every return and parameter type, thousands of
    // lookups at each start. Kept by the registry's own changes; a position
    // it names is checked before use.
    std::unordered_map<ClassTypeCode, int> m_typeIndex;
    PObjectDefinition* m_void;
    PObjectDefinition* m_global;
    PObjectDefinition* m_integer;
    PObjectDefinition* m_float;
    PObjectDefinition* m_string;
    PObjectDefinition* m_uniString;
    PObjectDefinition* m_value;
    PObjectDefinition* m_pointer;
    SStringArray m_identifiers;
    bool m_build;
    bool m_module;
    bool m_usesDirect3D;
    bool m_relaxedCase;
    int32_t m_mainThread;
    SResource* m_defaultPackage;
    SArray<SResource*> m_namedPackages;
    SStringArray m_packageNames;
    PObject* m_globalObject;
    PObjectDefinition* m_applicationDefinition;
    PObjectDefinition* m_pokApplicationDefinition;
    PObject* m_applicationObject;
    // Read by the test-run program's link thread while the program runs.
    std::atomic<bool> m_running;
    bool m_quitting;
    bool m_inMainLoop;
    volatile BYTE m_blockingLoop;
    int32_t m_modalLoops;
    SArray<PObjDx*> m_dxObjects;
    // The list of "new" objects. Objects are made and deleted on worker
    // threads too.
    PNewObjectList m_newObjects;
    SSpinLock m_newLock;
    int m_stopCode;
    SString m_stopClass;
    SString m_stopMember;
    volatile long m_dialogWindows;
    bool m_lastWindowGone;
#if MIVOKA_DIAGNOSTIC
    int32_t m_recursionLimit;
    int32_t m_options;
    HWND m_debugWindow;
    SArray<PBug*> m_bugs;
    ThreadObjectList* m_threadLists[THREAD_SLOTS];
    // Each slot's list serial, 0 for none: the liveness check reads these
    // without the lock, where a list itself may be freed under it.
    volatile uint32_t m_threadSerials[THREAD_SLOTS];
    // The live objects outside the engine's pools.
    PPointerSet m_liveObjects;
    PRemovalLog m_removals;
    const PObject* volatile m_quietRemoval;
    int m_reportedCount;
    // DEBUG_WORK_STEPPING while the debugger steps; DEBUG_WORK_BREAKPOINTS,
    // set by the test-run program's link thread while the program runs.
    enum : uint8_t { DEBUG_WORK_STEPPING = 1, DEBUG_WORK_BREAKPOINTS = 2 };
    void SetDebugWork(uint8_t bit, bool on)
    {
        if (on)
            m_debugWork.fetch_or(bit);
        else
            m_debugWork.fetch_and((uint8_t)~bit);
    }
    std::atomic<uint8_t> m_debugWork;
    std::atomic<int32_t> m_debugCommand;
    void* m_stepFrame;
    bool m_stepOutPending;
    CRITICAL_SECTION m_lock;
#endif
};
