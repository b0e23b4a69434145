// Objects of the classes declared in the program's sources: one PObjStruct
// part per class of the chain, holding a reference per member variable and
// an execution frame per function row.
#pragma once

#include <stdint.h>

#include "ClassTypeCode.h"
#include "PObject.h"
#include "PObjectInfo.h"
#include "SArray.h"

class PObjectDefinition;
class PObjectInfo;
class SValue;

// The host's event callback of an object that a host created through the
// module interface: (host object, event row, result pointer address,
// arguments, no-handler flag).
typedef bool (*HostEventCallback)(void* hostObject, int row, void** result,
                                  SArray<SValue*>* args, bool* noHandler);

// A variable of an object or of a running function: the declared slot and
// the object it holds. It owns its object only through the auto-create rule.
class PObjectRef {
public:
    // In line: every object made and deleted makes and ends one per member.
    PObjectRef() : PObjectRef(nullptr) {}
    explicit PObjectRef(PObjectInfo* slot)
        : m_object(nullptr), m_slot(slot ? slot->GetNumber() : 0), m_aliveAt(kNeverChecked)
#if MIVOKA_DIAGNOSTIC
          ,
          m_objectAliveAt(kNeverChecked), m_objectThread(0)
#endif
    {
    }

    // Variables of running functions come from the engine's pools; those of
    // an object live in the object's own block (PObjStruct::NewInstance).
    static void* operator new(size_t size) { return PObjectHeap::Allocate(size); }
    static void operator delete(void* block) { PObjectHeap::Free(block); }

    static PObjectRef* Create(PObjectInfo* slot);

    PObjectInfo* GetSlot() const { return PObjectInfo::FromNumber(m_slot); }
    // (Not GetObject: windows.h defines that name as a macro.)
    PObject* GetHeldObject() const { return m_object; }
    // An object whose existence at no count is known: for null, and for
    // what no reader of the reference will take for an object it made.
    void SetHeldObject(PObject* object)
    {
        m_object = object;
        m_aliveAt = kNeverChecked;
#if MIVOKA_DIAGNOSTIC
        m_objectAliveAt = kNeverChecked;
#endif
    }
    // An object known to exist at the removal count knownAt (read from a
    // variable that was checked then, or just made), not yet found alive by
    // the reference's own check: its next read looks, and the look refuses
    // an object made at the address after the count.
    void HoldSince(PObject* object, unsigned long knownAt)
    {
        m_object = object;
        m_aliveAt = knownAt | 1;
#if MIVOKA_DIAGNOSTIC
        m_objectAliveAt = kNeverChecked;
#endif
    }
#if !MIVOKA_DIAGNOSTIC
    void SetHeldObject(PObject* object, unsigned long aliveAt)
    {
        m_object = object;
        m_aliveAt = aliveAt;
    }
#endif
    // The liveness shortcut: the removal count (of PLiveObjects in the
    // release build, of the program context in the diagnostic one) at which
    // the held object was known to exist. While the count stays the same
    // nothing was deleted, so the object still exists without a look into
    // the record. The counts are even: an odd stamp (HoldSince) never
    // matches and makes the reader look.
    unsigned long GetAliveAt() const { return m_aliveAt; }
    void SetAliveAt(unsigned long aliveAt) { m_aliveAt = aliveAt; }
    // The count at which the held object was last known to exist, for the
    // look that must not take another object at the address for it
    // (PObjectHeap::BornBy); kAnyBirth when none is known.
    unsigned long GetKnownAt() const
    {
        return m_aliveAt == kNeverChecked ? PObjectHeap::kAnyBirth : m_aliveAt & ~1ul;
    }
#if MIVOKA_DIAGNOSTIC
    // The same for an object of any other class, which passes the thread
    // check only on some threads: kept apart from the basic values' count,
    // whose readers skip that check, and honoured only on the object's own
    // thread. That thread is kept beside it (an object's thread never
    // changes), so the check reads the reference, not the object.
    unsigned long GetObjectAliveAt() const { return m_objectAliveAt; }
    uint32_t GetObjectThread() const { return m_objectThread; }
    // Found alive at the count on its own thread: known at the newer count
    // too, which keeps its look's answer sure however many deletions come
    // before it.
    void SetFoundOnThread(unsigned long aliveAt, uint32_t thread)
    {
        m_objectAliveAt = aliveAt;
        m_objectThread = thread;
        m_aliveAt = aliveAt | 1;
    }
#endif

    bool CreateObject();
    // The object made for the reference elsewhere (a member's holder in its
    // object's block), held as CreateObject holds what it makes.
    void HoldCreated(PObject* object);
    bool DeleteObject();

private:
    // A count the removal count is not at for long: an unchecked object.
    static const unsigned long kNeverChecked = ~0ul;

    // Every object carries a reference per member, so no more than these:
    // whose variable it is, is known to whoever holds the reference. The
    // slot goes by its number, so that the count beside it fills the word.
    PObject* m_object;
    uint32_t m_slot;
    unsigned long m_aliveAt;
#if MIVOKA_DIAGNOSTIC
    unsigned long m_objectAliveAt;
    uint32_t m_objectThread;   // in the 64-bit reference's padding
#endif
};

class PObjStruct : public PObject {
public:
    class _PFunction;
    struct _PCode;

    // memberRoom: the references the part's block has room for behind it
    // (the holders of its members follow them, as InnerRoom places them).
    PObjStruct(PObjectDefinition* definition, int memberRoom);
    ~PObjStruct() override;

    static void DefineClass(PObjectDefinition* definition);
    static PObject* NewInstance(PObjectDefinition* definition);
    // An object of a class of one part with no function rows whose members
    // the object makes itself are Integer and Float holders with room in
    // its block (a node of a list or a tree), built in one pass where the
    // general way walks the chain, the rows, the holders' room and their
    // events. Null, having made nothing, for any other class.
    static PObject* NewPlain(PObjectDefinition* cls);
    // The deletion of an object of such a class that makes none of its
    // members (of one part, nothing pending, no extras), in one pass where the general way tears down
    // twice and walks the parts: false, having done nothing, for any other
    // object; else *deleted is the deletion's answer. aliveAt: the removal
    // count at which the caller found top alive, when it did (a delete
    // statement's check): while the count holds, the look is not made again.
    static bool DeletePlain(PObject* top, bool* deleted, unsigned long aliveAt = PObjectHeap::kAnyBirth);
    // While on, NewPlain and DeletePlain take nothing: the tests' plain runs
    // make and delete every object the general way (UsePlainItems sets it).
    static void UsePlainBuild(bool plain);

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;
    // A call from a running function: the frame of the row, when the part
    // has one, runs with the caller's stack cell as its result (no copy of
    // a text through the heap). The frame's return type is the one the call
    // expects; a frame of another type goes through Call.
    _PFunction* FindFrame(int memberIndex) const;
    // Defined beside the frames, the only callers, so that a call between
    // two source functions inlines it.
    inline bool CallFrame(_PFunction* frame, uint16_t memberIndex, ArgCell* args, void** result,
                          SValue* out, PObject* caller);
    // CallFrame in steps, for a running function that runs the callee's
    // lines itself.
    inline bool MayCall(uint16_t memberIndex, bool* answer);
    inline _PFunction* TakeFrame(_PFunction* frame);
    inline void EndCall();

    bool Build();
    bool Teardown();
    static PObjectRef* FindMemberRef(PObjStruct* object, PObjectInfo* slot, _PFunction* frame);

    int GetMemberCount() const { return m_memberCount; }
    // One unsigned compare for both bounds: every member shortcut of the
    // item loop asks it, four or five times a step of a list's walk.
    PObjectRef* GetMember(int index) const
    {
        return static_cast<unsigned>(index) < m_memberCount ? Members() + index : nullptr;
    }
    // The index of the part's own member of the slot, -1 when none.
    int FindOwnMember(const PObjectInfo* slot) const;
    int GetFrameCount() const
    {
        const Side* side = GetSide();
        return side ? side->frameCount : 0;
    }
    _PFunction* GetFrame(int index) const;

    // Deferred deletion and the call count live on the root part.
    bool IsDeletionPending() { return Root()->IsOwnDeletionPending(); }
    void SetDeletionPending();
    int GetActiveCalls() { return Root()->m_activeCalls; }

    void SetHostLink(void* hostObject, HostEventCallback callback);
    void* GetHostObject() const
    {
        const Side* side = GetSide();
        return side ? side->hostObject : nullptr;
    }
    HostEventCallback GetHostCallback() const
    {
        const Side* side = GetSide();
        return side ? side->hostCallback : nullptr;
    }

private:
#if !MIVOKA_DIAGNOSTIC
    // NewPlain's, in a block of PLiveObjects::AllocateAdded.
    PObjStruct(PObjectDefinition* definition, int memberRoom, AlreadyAdded);
#endif
    // A class NewPlain may build (its members' holders in the block); a bare
    // one, whose objects make no member, DeletePlain may also delete.
    static bool IsPlainClass(const PObjectDefinition* cls);
    static bool IsBareClass(const PObjectDefinition* cls);
    // Every part of a source-class object is a PObjStruct: a source class
    // can only derive from another source class.
    PObjStruct* Root() { return static_cast<PObjStruct*>(GetRootPart()); }
    _PFunction* SearchFrame(int memberIndex) const;
    // The member references follow the part in its block, so a member read
    // goes from the object to its reference without another block.
    static constexpr size_t MembersAt()
    {
        return (sizeof(PObjStruct) + alignof(PObjectRef) - 1) / alignof(PObjectRef) * alignof(PObjectRef);
    }
    PObjectRef* Members() const
    {
        return reinterpret_cast<PObjectRef*>(reinterpret_cast<char*>(const_cast<PObjStruct*>(this)) +
                                             MembersAt());
    }
    // An Integer or Float member's holder lives behind the references, in
    // the part's block: no block of its own to make and free, and a read of
    // the member's value stays near the object. It goes with the object
    // (the script cannot delete an object the engine made for a member).
    // (On a 16-byte step of the block, where the heap records such objects.)
    static constexpr size_t InnerAt(int memberRoom)
    {
        return (MembersAt() + (size_t)memberRoom * sizeof(PObjectRef) + 15) / 16 * 16;
    }
    static size_t InnerSize(const PObjectInfo* slot);
    static size_t InnerRoom(const PObjectDefinition* definition, size_t innerAt);
    // Where Build places the holders: the room the block has for them (as
    // NewInstance made it) and how much of it they take so far.
    struct InnerPlace {
        size_t room;
        size_t used;
    };
    PObject* NewInnerHolder(const PObjectInfo* slot, InnerPlace* place);
    void MakePlainHolders(size_t room);
    bool CreateMemberObject(PObjectRef* ref, InnerPlace* place);

    // A program makes objects of a class by the hundred thousand, and each
    // byte of them is memory it touches for the first time: the object keeps
    // only what its member reads, calls and deletion look at, and what the
    // classes with functions and the host's objects need lives apart: the
    // frames, one per function row (made by Build), follow the host link in
    // one block, made by the first Build with functions or SetHostLink. The
    // object keeps it in its extras' word (PObject::SetSideBlock), so a call
    // finds its frame two loads from the object, as a frame table of the
    // object's own would, and a node of a class without functions is a
    // pointer smaller: for a node of two members with an Integer holder in
    // its block, the next smaller size class.
    struct Side {
        void* hostObject;
        HostEventCallback hostCallback;
        int frameCount;
        int frameRoom;
        _PFunction** Frames() { return reinterpret_cast<_PFunction**>(this + 1); }
    };
    bool GrowFrames(int room);
    Side* GetSide() const { return static_cast<Side*>(GetSideBlock()); }

    // The room of references and, in its top bit, the deferred deletion:
    // the room is read only by Build, the bit only changes once the part
    // is built. (A class of more members makes no objects.)
    static const int kMostMembers = 0x7FFF;
    static const uint16_t kPendingBit = 0x8000;
    int GetMemberRoom() const { return m_roomAndPending & ~kPendingBit; }
    bool IsOwnDeletionPending() const { return (m_roomAndPending & kPendingBit) != 0; }
    uint16_t m_roomAndPending;
    uint16_t m_memberCount = 0;
    int m_activeCalls = 0;
};

// The execution frames and their items: the interpreter.
#include "PObjStructFrame.h"

inline PObjStruct::_PFunction* PObjStruct::FindFrame(int memberIndex) const
{
    // Source rows are numbered by their position, so the frame at the
    // member index is normally the one; anything else is searched.
    Side* side = GetSide();
    if (side && memberIndex >= 0 && memberIndex < side->frameCount &&
        side->Frames()[memberIndex]->GetMemberIndex() == memberIndex)
        return side->Frames()[memberIndex];
    return SearchFrame(memberIndex);
}
