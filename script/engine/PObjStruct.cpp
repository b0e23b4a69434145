#include "PObjStruct.h"

#include <new>

#include "PApp.h"
#include "PLiveObjects.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"

// ---------------------------------------------------------------- references

PObjectRef::PObjectRef()
    : m_slot(nullptr), m_owner(nullptr), m_object(nullptr), m_aliveAt(kNeverChecked)
#if MIVOKA_DIAGNOSTIC
      ,
      m_objectAliveAt(kNeverChecked)
#endif
{
}

PObjectRef::PObjectRef(PObject* owner, PObjectInfo* slot)
    : m_slot(slot), m_owner(owner), m_object(nullptr), m_aliveAt(kNeverChecked)
#if MIVOKA_DIAGNOSTIC
      ,
      m_objectAliveAt(kNeverChecked)
#endif
{
}

PObjectRef::~PObjectRef()
{
}

PObjectRef* PObjectRef::Create(PObject* owner, PObjectInfo* slot)
{
    if (!slot)
        return nullptr;
    return new PObjectRef(owner, slot);
}

bool PObjectRef::CreateObject()
{
    PObjectDefinition* cls = m_slot ? m_slot->GetDefinition() : nullptr;
    if (!cls)
        return false;
    PObject* object = cls->Instantiate();
    if (!object)
        return false;
    if (cls->GetOrigin() == ORIGIN_SOURCE && !PObject::Construct(object)) {
        PObject::DeleteObject(object, true);
        return false;
    }
#if MIVOKA_DIAGNOSTIC
    SetHeldObject(object);
#else
    SetHeldObject(object, PLiveObjects::RemovalCount());
#endif
    return true;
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
      m_memberRoom(memberRoom),
      m_memberCount(0),
      m_frames(nullptr),
      m_frameCount(0),
      m_activeCalls(0),
      m_hostLink(nullptr),
      m_pendingDeletion(false)
{
}

PObjStruct::~PObjStruct()
{
    Teardown();
    delete m_hostLink;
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
    void* block = PObjectHeap::Allocate(MembersAt() + (size_t)room * sizeof(PObjectRef));
    return ::new (block) PObjStruct(definition, room);
}

void PObjStruct::SetDeletionPending()
{
    Root()->m_pendingDeletion = true;
}

void PObjStruct::SetHostLink(void* hostObject, HostEventCallback callback)
{
    if (!m_hostLink)
        m_hostLink = new HostLink;
    m_hostLink->object = hostObject;
    m_hostLink->callback = callback;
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
    if (index < 0 || index >= m_frameCount)
        return nullptr;
    return m_frames[index];
}

bool PObjStruct::Build()
{
    PObjectDefinition* cls = GetDefinition();
    if (cls->GetVariableCount() > m_memberRoom)
        return false;
    for (; m_memberCount < cls->GetVariableCount(); m_memberCount++)
        ::new (Members() + m_memberCount) PObjectRef(this, cls->GetVariable(m_memberCount));
    if (cls->GetFunctionCount() > 0) {
        _PFunction** frames = new _PFunction*[m_frameCount + cls->GetFunctionCount()];
        for (int i = 0; i < m_frameCount; i++)
            frames[i] = m_frames[i];
        delete[] m_frames;
        m_frames = frames;
    }
    for (int row = 0; row < cls->GetFunctionCount(); row++) {
        int kind = cls->GetFunctionKind(row);
        if (kind < ROW_FUNCTION || kind > ROW_MESSAGE)
            return false;
        _PFunction* frame = new _PFunction(this);
        if (!frame->Build(cls, row)) {
            delete frame;
            return false;
        }
        m_frames[m_frameCount++] = frame;
    }
    for (int i = 0; i < m_memberCount; i++) {
        PObjectRef* ref = Members() + i;
        if (!ref->GetSlot()->IsAutoCreate())
            continue;
        if (!ref->CreateObject())
            return false;
        BindEvents(this, ref->GetHeldObject());
    }
    return true;
}

bool PObjStruct::Teardown()
{
    bool ok = true;
    for (int i = 0; i < m_frameCount; i++) {
        _PFunction* frame = m_frames[i];
        if (!frame->Free())
            ok = false;
        delete frame;
    }
    delete[] m_frames;
    m_frames = nullptr;
    m_frameCount = 0;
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
    for (int i = 0; i < m_frameCount; i++) {
        if (m_frames[i]->GetMemberIndex() == memberIndex)
            return m_frames[i];
    }
    return nullptr;
}
