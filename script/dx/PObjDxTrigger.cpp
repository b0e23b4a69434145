/*
 * Passes script calls to the engine trigger this object is linked to. The handlers written here
 * deal with entities, the name, enabling and showing, while the position, rotation and data
 * members are shared templates instantiated for this class. The link has one end: Link stores a
 * pointer here and writes nothing into the trigger, and no destructor undoes it. Whoever links a
 * trigger must therefore link null before that trigger is destroyed.
 */
#include "PObjDxTrigger.h"

#include "DxMotionMembers.h"
#include "PObjDxEntity.h"
#include "PObjDxLinked.h"
#include "SDxTrigger.h"

namespace {

typedef PObjDxTrigger P;
using namespace dxmotion;

// The engine entity of a DxEntity argument; null (after the check) when
// there is none.
SDxEntity* EntityArg(const ArgCell* args)
{
    PObjDxEntity* entity = ArgAs<PObjDxEntity>(args, 0, TYPE_DXENTITY);
    // Null covers two cases, no DxEntity in cell 0 and a DxEntity with no engine entity behind it.
    // AddEntity and RemoveEntity report both as a missing argument 0.
    return entity ? entity->GetEntity() : nullptr;
}

bool AddEntity(P& self, ArgCell* args, void** result)
{
    SDxEntity* entity = EntityArg(args);
    if (!entity)
        return MissingObject(&self, 0);
    return PObject::ReturnBool(result, self.GetTrigger()->AddEntity(entity));
}

bool Enable(P& self, ArgCell* args, void** result)
{
    self.GetTrigger()->Enable(PObject::GetArgInt(args, 0) != 0);
    return true;
}

bool GetEntityCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetTrigger()->GetEntityCount());
}

bool GetName(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, self.GetTrigger()->GetName().GetBuffer());
}

bool IsEnabled(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetTrigger()->IsEnabled());
}

bool IsVisible(P& self, ArgCell* args, void** result)
{
    // The engine keeps the opposite flag, hidden, so the answer is inverted.
    return PObject::ReturnBool(result, !self.GetTrigger()->IsHidden());
}

bool RemoveEntity(P& self, ArgCell* args, void** result)
{
    SDxEntity* entity = EntityArg(args);
    if (!entity)
        return MissingObject(&self, 0);
    return PObject::ReturnBool(result, self.GetTrigger()->RemoveEntity(entity));
}

bool SetName(P& self, ArgCell* args, void** result)
{
    self.GetTrigger()->SetName(PObject::GetArgString(args, 0));
    return true;
}

bool Show(P& self, ArgCell* args, void** result)
{
    self.GetTrigger()->Show(PObject::GetArgInt(args, 0) != 0);
    return true;
}

// The shared templates sit among the local handlers by name instead of in a group of their own,
// because the place in this table has to match the member's row.
const PDxMember<P> kHandlers[] = {
    AddEntity, AddYPR<P>, Enable, GetData<P>, GetEntityCount, GetName, GetPosition<P>, GetX<P>, GetY<P>,
    GetZ<P>, IsEnabled, IsVisible, MoveXYZ<P>, RemoveEntity, ResetYPR<P>, SetData<P>, SetName,
    SetPosition<P>, SetX<P>, SetXYZ<P>, SetY<P>, SetYPR<P>, SetZ<P>, Show,
};

}  // namespace

PObject* PObjDxTrigger::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxTrigger(definition);
}

SDxMotion* PObjDxTrigger::GetMotion() const
{
    // Converting to the base pointer needs the full SDxTrigger type. The header just declares that
    // class, so this body has to stay here.
    return m_trigger;
}

// Without a trigger (none is ever made for it) every member does nothing.
bool PObjDxTrigger::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    // The handlers dereference GetTrigger without a test, so a null trigger must be caught before
    // dispatch; the base class answers the call instead.
    if (!m_trigger)
        return PObject::Call(memberIndex, args, result, caller);
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}
