// The base of every script object, the argument block and result cell of a
// member call, event binding and firing, and the creation and deletion of
// objects of every class.
#pragma once

#include <stdint.h>
#include <wchar.h>

#include "ClassTypeCode.h"
#include "PObjectHeap.h"
#include "SArray.h"
#include "SString.h"
#include "SUniString.h"

class PApp;
class PObjectDefinition;
class PObjInt;
class PObjFloat;
class PObjString;
class PObjUniString;
class SFile;
class SValue;

// One 8-byte cell of an argument block. Cell 0 holds the argument count,
// cell i + 1 argument i: a pointer to an Integer, Float, String or UniString
// holder or to the argument object's part of the declared class. Pointers
// take the whole cell on every build.
typedef int64_t ArgCell;

// The 8 bytes a callee fills for Integer, Float, bool and object results.
union ResultCell {
    int64_t asInt;
    double asFloat;
};

inline ArgCell PointerToCell(const void* pointer) { return (ArgCell)(intptr_t)pointer; }
inline void* CellToPointer(ArgCell cell) { return (void*)(intptr_t)cell; }

class PObject;

// A built-in member's shortcut for a call from a running function, which
// skips the argument objects and the result cell: the arguments stand in
// cells 1..argCount as the call pushed them, the result goes into cell 0.
// It answers false, having changed nothing, for every call it does not take
// exactly as the member would (an index out of range, another argument
// count); that call then goes through the class's dispatcher.
typedef bool (*PDirectMember)(PObject* self, SValue* cells, int argCount);

class PObject {
public:
    explicit PObject(PObjectDefinition* definition);
    virtual ~PObject();

    PObject(const PObject&) = delete;
    PObject& operator=(const PObject&) = delete;

    // Objects of every class live in the engine's pools, which also keep
    // the record of which of them exist (see PLiveObjects).
    static void* operator new(size_t size) { return PObjectHeap::Allocate(size); }
    static void operator delete(void* block) { PObjectHeap::Free(block); }

    // Slot 1: control classes destroy their window before the base answer.
    virtual bool Release();
    // Slot 2: every class's dispatcher switches on the member index and
    // falls back here for indexes it does not handle.
    virtual bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller);
    // Slot 3: control classes store the window a dialog built for them.
    virtual void AttachWindow(void* window);
    // The thread a "Thread" object's worker runs on while it runs, else 0;
    // the thread check reads it from the top part.
    virtual uint32_t GetWorkerThreadId() const;
    // The stream of a "File" object (open or not), null for every other
    // class: the data classes reach a File argument's bytes through it
    // without knowing the File class.
    virtual SFile* GetFileStream() const;

    // Member table of the base class: adds nothing.
    static void DefineFunctions(PObjectDefinition* definition);

    PObjectDefinition* GetDefinition() const { return m_definition; }
    PApp* GetApp() const;
    ClassTypeCode GetTypeCode() const;
    PObject* GetOwner() const { return m_owner; }
    bool IsSystemObject() const { return m_systemObject; }
    void ClearSystemObject() { m_systemObject = false; }
    bool IsInterceptable() const { return m_interceptable; }
    void SetInterceptable() { m_interceptable = true; }
    // Set once a reference to the object is stored anywhere but the variable
    // that made it (another variable, an argument, a result): a local the
    // release build would keep for the next call goes with its call instead.
    bool IsReferenced() const { return m_referenced; }
    void SetReferenced() { m_referenced = true; }
    // Where the program context lists the object as made by "new" (one
    // past its place), 0 when it is not listed there.
    uint32_t GetNewSlot() const { return m_newSlot; }
    void SetNewSlot(uint32_t slot) { m_newSlot = slot; }
    const SString& GetObjectValue() const;
    void SetObjectValue(const char* text);
#if MIVOKA_DIAGNOSTIC
    uint32_t GetThreadId() const { return m_threadId; }
    bool CheckThread() const;
    // The serial of the thread list the program context counts the object
    // in (PApp::AddObject); the object is alive only while that list is.
    uint32_t GetLiveList() const { return m_liveList; }
    void SetLiveList(uint32_t serial) { m_liveList = serial; }
    // Reported to the debugger link as made (PApp::DebugObjectCreated) and
    // not yet as deleted.
    bool IsReported() const { return m_reported; }
    void SetReported(bool on) { m_reported = on; }
#endif

    // Whether the object has made its extras (a value text, bindings,
    // holds, the links to other parts): an object without them has none of
    // those to let go.
    bool HasExtras() const { return RealExtras() != nullptr; }

    // Parts of one object, one per class of its chain. The links live in
    // the extras: most objects are of one part, and the two words they
    // would take in every object are memory a program that makes objects by
    // the hundred thousand touches for nothing.
    PObject* GetBasePart() const
    {
        const Extras* extras = RealExtras();
        return extras ? extras->basePart : nullptr;
    }
    PObject* GetDerivedPart() const
    {
        const Extras* extras = RealExtras();
        return extras ? extras->derivedPart : nullptr;
    }
    void SetBasePart(PObject* part);
    void SetDerivedPart(PObject* part);
    PObject* GetMostBasePart() const;
    // Most objects are of one part: the root and the top part are the part
    // itself without a walk (every call asks for them).
    PObject* GetRootPart() { return GetBasePart() ? GetMostBasePart() : this; }
    PObject* GetMostDerivedPart() const;
    PObject* GetTopPart()
    {
        // The walk in line: a virtual call's look-up asks for it every call.
        PObject* part = this;
        while (PObject* next = part->GetDerivedPart())
            part = next;
        return part;
    }
    PObject* FindBasePart(const PObjectDefinition* cls) const;
    PObject* FindDerivedPart(const PObjectDefinition* cls) const;
    PObject* FindPart(const PObjectDefinition* cls);
    bool IsKindOf(const PObjectDefinition* cls) const;

    // Arguments of a call, i counting from 0. A missing block, argument or
    // holder of another class reads as 0 or the empty text.
    static int GetArgCount(const ArgCell* args)
    {
        if (!args)
            return 0;
        int count = (int)(int32_t)(args[0] & 0xFFFFFFFF);
        return count < 0 ? 0 : count;
    }
    static int64_t GetArgInt(const ArgCell* args, int i);
    static bool GetArgBool(const ArgCell* args, int i);
    static double GetArgFloat(const ArgCell* args, int i);
    static const char* GetArgString(const ArgCell* args, int i);
    static const wchar_t* GetArgUniString(const ArgCell* args, int i);
    static char GetArgChar(const ArgCell* args, int i);
    static wchar_t GetArgWideChar(const ArgCell* args, int i);
    static PObject* GetArgObject(const ArgCell* args, int i);
    static void SetArgFromInt(ArgCell* args, int i, int64_t value);
    // A File argument that cannot be used: null, no stream, or not open.
    static bool IsFileClosed(const PObject* file);
    // The open stream of a File argument, null when IsFileClosed. Members
    // work at its position and leave it after the bytes they moved.
    static SFile* GetOpenFileStream(const PObject* file);

    // Results; each answers true so that a dispatcher can return it.
    static bool ReturnBool(void** result, bool value);
    static bool ReturnInt(void** result, int64_t value);
    static bool ReturnFloat(void** result, double value);
    static bool ReturnObject(void** result, PObject* object);
    static bool ReturnString(void** result, const char* text);
    static bool ReturnUniString(void** result, const wchar_t* text);
    static bool ReturnChar(void** result, char ch);
    static bool ReturnWideChar(void** result, wchar_t ch);

    // Events. The variadic arguments follow the handler's parameter types:
    // int64_t for Integer, double for Float, const char* for String,
    // const wchar_t* for UniString and PObject* for any other class.
    void SetOwner(PObject* owner, bool allParts = true);
    static bool BindPart(PObject* owner, PObject* part);
    void AddBinding(int row);
    void ClearBindings();
    int GetBinding(int row) const;
    int GetEventDepth() const;
    static bool FireEvent(PObject* object, int eventRow, SValue* result, int count, ...);

    // Creation and deletion of objects of every class.
    static PObject* CreateObject(PObjectDefinition* cls);
    static bool DeleteObject(PObject* object, bool forced);
    static bool AfterCall(PObject* object);
    // A window message that fires the object's events holds it: a deletion
    // asked meanwhile (by a handler, or by the dialog that holds the object)
    // waits until the last hold ends, so that no event runs on a freed object.
    static void Hold(PObject* object);
    static bool Unhold(PObject* object);
    // A delete asked for while a hold kept the object: it goes at the last
    // Unhold.
    static bool IsDeletePending(const PObject* object);
    // The end of a hold that a built-in member took on its own object: the
    // caller still reads the object when the member returns, so a deletion
    // asked meanwhile waits for AfterCall, which the interpreter runs once
    // it is done with its receiver.
    static void UnholdAfterCall(PObject* object);
    static bool Construct(PObject* object);
    static bool Destruct(PObject* object);
    static bool FreeParts(PObject* object);
    // The application's idle step: true when the class has no Loop member.
    bool CallLoop();

protected:
#if !MIVOKA_DIAGNOSTIC
    // For an object built in a block that PLiveObjects::AllocateAdded gave:
    // the record of existing objects has it already.
    struct AlreadyAdded {};
    PObject(PObjectDefinition* definition, AlreadyAdded) : m_definition(definition) {}
#endif
    // The block a subclass keeps beside the few of its objects that need it
    // (a source-class part's frames and host link). It shares the extras'
    // word: the many objects that have neither carry no second pointer, and
    // one that has the block alone reaches it with one load, as it would
    // through a word of its own. Once the object makes its extras the block
    // moves into them. The subclass lets it go (sets null) before the
    // object ends.
    void* GetSideBlock() const
    {
        if (m_extrasOrSide & kSideTag)
            return reinterpret_cast<void*>(m_extrasOrSide & ~kSideTag);
        return m_extrasOrSide ? reinterpret_cast<Extras*>(m_extrasOrSide)->side : nullptr;
    }
    void SetSideBlock(void* side);

private:
    struct TempPools;
    // What few objects use (a value text, event bindings and arguments,
    // holds): made on first use, so that the many objects that have none
    // carry one pointer instead of them.
    struct Extras {
        SString objectValue;
        SArray<int> bindings;
        int eventDepth = 0;
        int holds = 0;
        bool deletePending = false;
        // The four pools of Integer, Float, String and UniString temporaries
        // for event arguments: made on the first event, so that objects that
        // fire none carry no pools.
        TempPools* pools = nullptr;
        PObject* basePart = nullptr;
        PObject* derivedPart = nullptr;
        // The subclass's block (SetSideBlock), once the extras are made.
        void* side = nullptr;

        ~Extras();
    };
    Extras& GetExtras();
    // The extras when the object has made them; null while its word holds
    // nothing or the side block alone.
    Extras* RealExtras() const
    {
        return (m_extrasOrSide & kSideTag) ? nullptr : reinterpret_cast<Extras*>(m_extrasOrSide);
    }
    PObject* TakeTemporary(int type, int slot, bool fresh, SArray<PObject*>* freshList);

    PObjectDefinition* m_definition = nullptr;
    bool m_systemObject = true;
    bool m_interceptable = false;
    bool m_referenced = false;
#if MIVOKA_DIAGNOSTIC
    bool m_reported = false;
#endif
    // In the padding behind the flags: the release build's objects keep
    // their size.
    uint32_t m_newSlot = 0;
#if MIVOKA_DIAGNOSTIC
    uint32_t m_threadId;
    uint32_t m_liveList;
#endif
    PObject* m_owner = nullptr;
    // Null, the extras, or the side block with kSideTag set (blocks of the
    // heap are aligned past the bit).
    static const uintptr_t kSideTag = 1;
    uintptr_t m_extrasOrSide = 0;
};

// Binds the events of every part of the object to the owner's message
// handlers named after each part's class, a dot and the event.
bool BindEvents(PObject* owner, PObject* object);
