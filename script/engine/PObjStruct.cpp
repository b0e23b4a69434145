#include "PObjStruct.h"

#include <new>
#include <stdlib.h>

#include "PApp.h"
#include "PLiveObjects.h"
#include "PObjBasicValues.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"

// ---------------------------------------------------------------- references

PObjectRef* PObjectRef::Create(PObjectInfo* slot)
{
    if (!slot)
        return nullptr;
    return new PObjectRef(slot);
}

bool PObjectRef::CreateObject()
{
    PObjectInfo* slot = GetSlot();
    PObjectDefinition* cls = slot ? slot->GetDefinition() : nullptr;
    if (!cls)
        return false;
    PObject* object = cls->Instantiate();
    if (!object)
        return false;
    if (cls->GetOrigin() == ORIGIN_SOURCE && !PObject::Construct(object)) {
        PObject::DeleteObject(object, true);
        return false;
    }
    HoldCreated(object);
    return true;
}

void PObjectRef::HoldCreated(PObject* object)
{
#if MIVOKA_DIAGNOSTIC
    PApp* app = object ? object->GetApp() : nullptr;
    if (app)
        HoldSince(object, app->GetRemovalCount());
    else
        SetHeldObject(object);
#else
    SetHeldObject(object, PLiveObjects::RemovalCount());
#endif
}

// A reference that holds nothing has nothing to delete: a variable whose
// creation failed half-way must not keep its owner from being torn down.
bool PObjectRef::DeleteObject()
{
    if (!m_object)
        return true;
    if (!PObject::DeleteObject(m_object, true))
        return false;
    SetHeldObject(nullptr);
    return true;
}

// ---------------------------------------------------------------- parts

PObjStruct::PObjStruct(PObjectDefinition* definition, int memberRoom)
    : PObject(definition),
      m_roomAndPending((uint16_t)memberRoom)
{
}

#if !MIVOKA_DIAGNOSTIC
PObjStruct::PObjStruct(PObjectDefinition* definition, int memberRoom, AlreadyAdded)
    : PObject(definition, AlreadyAdded()),
      m_roomAndPending((uint16_t)memberRoom)
{
}
#endif

PObjStruct::~PObjStruct()
{
    Teardown();
    Side* side = GetSide();
    if (side) {
        SetSideBlock(nullptr);
        free(side);
    }
}

void PObjStruct::DefineClass(PObjectDefinition* definition)
{
    definition->SetFactory(NewInstance);
    definition->SetCategory(CATEGORY_SOURCE);
    definition->AddIdConstant();
}

PObject* PObjStruct::NewInstance(PObjectDefinition* definition)
{
    const int room = definition->GetVariableCount();
    if (room > kMostMembers)
        return nullptr;
    const size_t refsEnd = MembersAt() + (size_t)room * sizeof(PObjectRef);
    const size_t innerRoom = InnerRoom(definition, InnerAt(room));
    void* block = PObjectHeap::Allocate(innerRoom ? InnerAt(room) + innerRoom : refsEnd);
    return ::new (block) PObjStruct(definition, room);
}

namespace {

bool g_plainBuild = false;

}  // namespace

void PObjStruct::UsePlainBuild(bool plain)
{
    g_plainBuild = plain;
}

bool PObjStruct::IsPlainClass(const PObjectDefinition* cls)
{
    if (g_plainBuild || cls->GetFactory() != NewInstance || cls->GetBaseDefinition() ||
        cls->GetFunctionCount() > 0 || cls->GetConstructorIndex() != -1)
        return false;
    return cls->GetVariableCount() <= kMostMembers;
}

// A plain class whose objects make none of their members: nothing of the
// object's own to tear down when it goes.
bool PObjStruct::IsBareClass(const PObjectDefinition* cls)
{
    if (!IsPlainClass(cls))
        return false;
    for (int i = 0; i < cls->GetVariableCount(); i++) {
        if (cls->GetVariable(i)->IsAutoCreate())
            return false;
    }
    return true;
}

PObject* PObjStruct::NewPlain(PObjectDefinition* cls)
{
    if (!IsPlainClass(cls))
        return nullptr;
    const int count = cls->GetVariableCount();
    // The members the object makes itself must all be holders in its block.
    size_t innerNeed = 0;
    for (int i = 0; i < count; i++) {
        const PObjectInfo* slot = cls->GetVariable(i);
        if (!slot->IsAutoCreate())
            continue;
        const size_t size = InnerSize(slot);
        if (!size)
            return nullptr;
        innerNeed += size;
    }
#if !MIVOKA_DIAGNOSTIC && defined(_WIN64)
    static_assert(PObjectHeap::Regions::kMark + InnerAt(2) + sizeof(PObjInt) <= 144,
                  "a node of two members, one an Integer, left its size class");
#endif
    const size_t innerAt = InnerAt(count);
    if (innerNeed && InnerRoom(cls, innerAt) != innerNeed)
        return nullptr;
    const size_t size = innerNeed ? innerAt + innerNeed : MembersAt() + (size_t)count * sizeof(PObjectRef);
#if MIVOKA_DIAGNOSTIC
    PObjStruct* part = ::new (PObjectHeap::Allocate(size)) PObjStruct(cls, count);
#else
    // The block marked as it is taken, where the constructor's record of
    // the object would find it again.
    PObjStruct* part = PObjectHeap::IsPooled(size)
                           ? ::new (PLiveObjects::AllocateAdded(size)) PObjStruct(cls, count, AlreadyAdded())
                           : ::new (PObjectHeap::Allocate(size)) PObjStruct(cls, count);
#endif
    for (int i = 0; i < count; i++)
        ::new (part->Members() + i) PObjectRef(cls->GetVariable(i));
    part->m_memberCount = (uint16_t)count;
    if (innerNeed)
        part->MakePlainHolders(innerNeed);
    return part;
}

// The holders Build would make and bind for NewPlain's object, in member
// order at the same places. Binding their events to a class without rows
// finds no handler: each is only given the object as its owner.
void PObjStruct::MakePlainHolders(size_t room)
{
    InnerPlace place = {room, 0};
    for (int i = 0; i < m_memberCount; i++) {
        PObjectRef* ref = Members() + i;
        if (!ref->GetSlot()->IsAutoCreate())
            continue;
        PObject* holder = NewInnerHolder(ref->GetSlot(), &place);
        ref->HoldCreated(holder);
        holder->SetOwner(this);
    }
}

// What the general deletion of an object of a bare class comes to: no
// destructor, no frames, no holders and no host link to let go, its
// references trivial to end; it leaves the new-object list and the record of
// live objects, and its block goes back to the pool.
bool PObjStruct::DeletePlain(PObject* top, bool* deleted, unsigned long aliveAt)
{
    PObjectDefinition* cls = top->GetDefinition();
    if (!cls || top->HasExtras() || top->GetBasePart() || top->GetDerivedPart() || !IsBareClass(cls))
        return false;
    PObjStruct* part = static_cast<PObjStruct*>(top);
    PApp* app = cls->GetApp();
    if (part->GetSide() || part->m_activeCalls || part->IsOwnDeletionPending() || !app)
        return false;
#if MIVOKA_DIAGNOSTIC
    // As Destruct refuses an object that is not alive (another thread's).
    // A count is even, so kAnyBirth never matches it.
    if (aliveAt != app->GetRemovalCount() && !app->IsObjectAlive(top)) {
        *deleted = false;
        return true;
    }
#endif
    if (top->GetNewSlot())
        app->UnlistNewObject(top);
#if MIVOKA_DIAGNOSTIC
    app->RemoveReportedObject(top);
    PObjectHeap::Free(top);
#else
    PLiveObjects::RemoveAndFree(top);
#endif
    *deleted = true;
    return true;
}

// The room a member's holder takes in its object's block, 0 for a member
// whose object is made apart.
size_t PObjStruct::InnerSize(const PObjectInfo* slot)
{
    if (!slot->IsAutoCreate() || !slot->GetDefinition())
        return 0;
    size_t size;
    switch (slot->GetDefinition()->GetTypeCode()) {
    case TYPE_INTEGER: size = sizeof(PObjInt); break;
    case TYPE_FLOAT: size = sizeof(PObjFloat); break;
    default: return 0;
    }
    return (size + 15) / 16 * 16;
}

// Holders take their room in member order while each starts below the
// heap's limit for objects inside a block and the block stays pooled; Build
// places them by the same rule.
size_t PObjStruct::InnerRoom(const PObjectDefinition* definition, size_t innerAt)
{
    size_t room = 0;
    for (int i = 0; i < definition->GetVariableCount(); i++) {
        const size_t size = InnerSize(definition->GetVariable(i));
        if (!size || innerAt + room >= PObjectHeap::kInnerLimit ||
            !PObjectHeap::IsPooled(innerAt + room + size))
            continue;
        room += size;
    }
    return room;
}

PObject* PObjStruct::NewInnerHolder(const PObjectInfo* slot, InnerPlace* place)
{
    const size_t size = InnerSize(slot);
    const size_t offset = InnerAt(GetMemberRoom()) + place->used;
    if (!size || place->used + size > place->room || offset >= PObjectHeap::kInnerLimit)
        return nullptr;
    char* at = reinterpret_cast<char*>(this) + offset;
    place->used += size;
    PObjectDefinition* cls = slot->GetDefinition();
    if (cls->GetTypeCode() == TYPE_INTEGER)
        return ::new (at) PObjInt(cls);
    return ::new (at) PObjFloat(cls);
}

bool PObjStruct::CreateMemberObject(PObjectRef* ref, InnerPlace* place)
{
    PObject* inner = NewInnerHolder(ref->GetSlot(), place);
    if (!inner)
        return ref->CreateObject();
    ref->HoldCreated(inner);
    return true;
}

void PObjStruct::SetDeletionPending()
{
    Root()->m_roomAndPending |= kPendingBit;
}

void PObjStruct::SetHostLink(void* hostObject, HostEventCallback callback)
{
    if (!GetSide() && !GrowFrames(0))
        abort();   // as a failed allocation of the link would end the program
    GetSide()->hostObject = hostObject;
    GetSide()->hostCallback = callback;
}

// Room for at least room frames in the side block, made on first use.
bool PObjStruct::GrowFrames(int room)
{
    Side* const old = GetSide();
    if (old && old->frameRoom >= room)
        return true;
    Side* side = (Side*)realloc(old, sizeof(Side) + sizeof(_PFunction*) * (size_t)room);
    if (!side)
        return false;
    if (!old) {
        side->hostObject = nullptr;
        side->hostCallback = nullptr;
        side->frameCount = 0;
    }
    side->frameRoom = room;
    SetSideBlock(side);
    return true;
}

int PObjStruct::FindOwnMember(const PObjectInfo* slot) const
{
    for (int i = 0; i < m_memberCount; i++) {
        if (Members()[i].GetSlot() == slot)
            return i;
    }
    return -1;
}

PObjStruct::_PFunction* PObjStruct::GetFrame(int index) const
{
    if (index < 0 || index >= GetFrameCount())
        return nullptr;
    return GetSide()->Frames()[index];
}

bool PObjStruct::Build()
{
    PObjectDefinition* cls = GetDefinition();
    if (cls->GetVariableCount() > GetMemberRoom())
        return false;
    for (; m_memberCount < cls->GetVariableCount(); m_memberCount++)
        ::new (Members() + m_memberCount) PObjectRef(cls->GetVariable(m_memberCount));
    if (cls->GetFunctionCount() > 0 && !GrowFrames(GetFrameCount() + cls->GetFunctionCount()))
        return false;
    for (int row = 0; row < cls->GetFunctionCount(); row++) {
        int kind = cls->GetFunctionKind(row);
        if (kind < ROW_FUNCTION || kind > ROW_MESSAGE)
            return false;
        _PFunction* frame = new _PFunction(this);
        if (!frame->Build(cls, row)) {
            delete frame;
            return false;
        }
        Side* side = GetSide();
        side->Frames()[side->frameCount++] = frame;
    }
    // The class is the one NewInstance sized the block for (a member more
    // fails above), so its holders take the room they took there.
    InnerPlace place = {InnerRoom(cls, InnerAt(GetMemberRoom())), 0};
    for (int i = 0; i < m_memberCount; i++) {
        PObjectRef* ref = Members() + i;
        if (!ref->GetSlot()->IsAutoCreate())
            continue;
        if (!CreateMemberObject(ref, &place))
            return false;
        BindEvents(this, ref->GetHeldObject());
    }
    return true;
}

bool PObjStruct::Teardown()
{
    bool ok = true;
    for (int i = 0; i < GetFrameCount(); i++) {
        _PFunction* frame = GetSide()->Frames()[i];
        if (!frame->Free())
            ok = false;
        delete frame;
    }
    if (GetSide())
        GetSide()->frameCount = 0;
    for (int i = 0; i < m_memberCount; i++) {
        PObjectRef* ref = Members() + i;
        if (ref->GetSlot()->IsAutoCreate() && !ref->DeleteObject())
            ok = false;
        ref->~PObjectRef();
    }
    m_memberCount = 0;
    return ok;
}

PObjectRef* PObjStruct::FindMemberRef(PObjStruct* object, PObjectInfo* slot, _PFunction* frame)
{
    if (!object || !slot)
        return nullptr;
    if (frame) {
        for (int i = 0; i < frame->GetSlotCount(); i++) {
            if (frame->GetSlot(i)->GetSlot() == slot)
                return frame->GetSlot(i);
        }
    }
    const int own = object->FindOwnMember(slot);
    if (own >= 0)
        return object->GetMember(own);
    PObject* base = object->GetBasePart();
    if (base && base->GetDefinition()->GetOrigin() == ORIGIN_SOURCE)
        return FindMemberRef(static_cast<PObjStruct*>(base), slot, nullptr);
    return nullptr;
}

PObjStruct::_PFunction* PObjStruct::SearchFrame(int memberIndex) const
{
    Side* const side = GetSide();
    for (int i = 0; i < GetFrameCount(); i++) {
        if (side->Frames()[i]->GetMemberIndex() == memberIndex)
            return side->Frames()[i];
    }
    return nullptr;
}

#if !MIVOKA_DIAGNOSTIC && defined(_WIN64)
// A node of a program's lists and trees is this part and its references:
// each field more is a part of a cache line more touched per object made.
static_assert(sizeof(PObjStruct) <= 48, "a source-class part grew");
static_assert(sizeof(PObjectRef) <= 16, "a variable grew");
// A node of two members, one an Integer, fills a 144-byte slot with its
// holder in the block; 16 bytes more and it takes the next size class.
static_assert(sizeof(PObjInt) <= 48 && sizeof(PObjFloat) <= 48, "a member's holder grew");
#endif
