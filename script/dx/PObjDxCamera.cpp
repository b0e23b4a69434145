/*
 * Forwards script calls on a camera object to the engine camera it is linked to. Call indexes
 * kHandlers, whose entries are either handlers written here or the shared motion members
 * instantiated for this class. Handlers use GetCamera() untested, so Link has to run first; Unlink
 * or Detach ends the tie.
 */
#include "PObjDxCamera.h"

#include "DxMotionMembers.h"
#include "SDxCamera.h"

namespace {

typedef PObjDxCamera P;
using namespace dxmotion;

bool GetCursorPos(P& self, ArgCell* args, void** result)
{
    // Both output vectors are looked up before the ray is taken, so a missing second argument
    // leaves the first vector unchanged.
    PObjVector3D* origin = VectorArg(args, 0);
    if (!origin)
        return MissingObject(&self, 0);
    PObjVector3D* direction = VectorArg(args, 1);
    if (!direction)
        return MissingObject(&self, 1);
    D3DXVECTOR3 from, towards;
    self.GetCamera()->GetRay(&from, &towards, -1.0f, -1.0f);
    SetVector(*origin, from);
    SetVector(*direction, towards);
    return true;
}

bool GetFOV(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetCamera()->GetFov());
}

bool GetMaxDistance(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetCamera()->GetMaxDistance());
}

bool GetMinDistance(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetCamera()->GetMinDistance());
}

bool GetRatio(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetCamera()->GetRatio());
}

bool SetFOV(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetFov(ArgFloat(args, 0));
    return true;
}

bool SetMaxDistance(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetMaxDistance(ArgFloat(args, 0));
    return true;
}

bool SetMinDistance(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetMinDistance(ArgFloat(args, 0));
    return true;
}

bool SetRatio(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetRatio(ArgFloat(args, 0));
    return true;
}

// The order is the member numbering: index 1 is GetCursorPos, 3 is GetFOV. New entries must go
// where the class's member table has them.
const PDxMember<P> kHandlers[] = {
    AddYPR<P>, GetCursorPos, GetData<P>, GetFOV, GetMaxDistance, GetMinDistance, GetPosition<P>,
    GetRatio, GetX<P>, GetY<P>, GetZ<P>, LookAt<P>, MoveXYZ<P>, ResetYPR<P>, SetData<P>, SetFOV,
    SetMaxDistance, SetMinDistance, SetPosition<P>, SetRatio, SetX<P>, SetXYZ<P>, SetY<P>, SetYPR<P>,
    SetZ<P>,
};

}  // namespace

PObjDxCamera::~PObjDxCamera()
{
    Unlink();
}

void PObjDxCamera::Unlink()
{
    // The camera is written to only while it is still linked; Detach leaves null here for one that
    // is going.
    if (m_object)
        m_object->SetLinkWord(0);
    m_object = nullptr;
}

SDxMotion* PObjDxCamera::GetMotion() const
{
    return m_object;
}

PObject* PObjDxCamera::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxCamera(definition);
}

void PObjDxCamera::Link(SDxCamera* object)
{
    m_object = object;
    // The address goes into an integer word, which Unlink resets to 0.
    object->SetLinkWord((intptr_t)this);
}

bool PObjDxCamera::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}
