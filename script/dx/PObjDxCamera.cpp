#include "PObjDxCamera.h"

#include "DxTypeCodes.h"
#include "ObjectArguments.h"
#include "PObjVector.h"
#include "SDxCamera.h"

namespace {

typedef PObjDxCamera P;

float ArgFloat(const ArgCell* args, int i)
{
    return (float)PObject::GetArgFloat(args, i);
}

PObjVector3D* VectorArg(const ArgCell* args, int i)
{
    return ArgAs<PObjVector3D>(args, i, TYPE_DX_VECTOR3D);
}

D3DXVECTOR3 VectorOf(const PObjVector3D& vector)
{
    float xyz[3];
    vector.ToFloats(xyz);
    return D3DXVECTOR3(xyz[0], xyz[1], xyz[2]);
}

void SetVector(PObjVector3D& vector, const D3DXVECTOR3& value)
{
    float xyz[3] = {value.x, value.y, value.z};
    vector.SetFloats(xyz);
}

bool AddYPR(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->Rotate(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

bool GetCursorPos(P& self, ArgCell* args, void** result)
{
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

bool GetData(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetCamera()->GetUserData());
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

bool GetPosition(P& self, ArgCell* args, void** result)
{
    PObjVector3D* position = VectorArg(args, 0);
    if (!position)
        return MissingObject(&self, 0);
    SetVector(*position, self.GetCamera()->GetPosition());
    return true;
}

bool GetRatio(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetCamera()->GetRatio());
}

bool GetX(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetCamera()->GetX());
}

bool GetY(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetCamera()->GetY());
}

bool GetZ(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetCamera()->GetZ());
}

bool LookAt(P& self, ArgCell* args, void** result)
{
    PObjVector3D* target = VectorArg(args, 0);
    if (!target)
        return MissingObject(&self, 0);
    self.GetCamera()->TurnTo(VectorOf(*target), PObject::GetArgInt(args, 1) != 0,
                             PObject::GetArgInt(args, 2) != 0);
    return true;
}

bool MoveXYZ(P& self, ArgCell* args, void** result)
{
    PObjVector3D* direction = VectorArg(args, 1);
    if (!direction)
        return MissingObject(&self, 1);
    self.GetCamera()->Move(VectorOf(*direction), ArgFloat(args, 0));
    return true;
}

bool ResetYPR(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->ResetYPR();
    return true;
}

bool SetData(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetUserData(ArgInt32(args, 0));
    return true;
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

bool SetPosition(P& self, ArgCell* args, void** result)
{
    PObjVector3D* position = VectorArg(args, 0);
    if (!position)
        return MissingObject(&self, 0);
    self.GetCamera()->SetPosition(VectorOf(*position));
    return true;
}

bool SetRatio(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetRatio(ArgFloat(args, 0));
    return true;
}

bool SetX(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetX(ArgFloat(args, 0));
    return true;
}

bool SetXYZ(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetPosition(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

bool SetY(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetY(ArgFloat(args, 0));
    return true;
}

bool SetYPR(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetYPR(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

bool SetZ(P& self, ArgCell* args, void** result)
{
    self.GetCamera()->SetZ(ArgFloat(args, 0));
    return true;
}

const PDxMember<P> kHandlers[] = {
    AddYPR, GetCursorPos, GetData, GetFOV, GetMaxDistance, GetMinDistance, GetPosition, GetRatio,
    GetX, GetY, GetZ, LookAt, MoveXYZ, ResetYPR, SetData, SetFOV, SetMaxDistance, SetMinDistance,
    SetPosition, SetRatio, SetX, SetXYZ, SetY, SetYPR, SetZ,
};

}  // namespace

PObjDxCamera::~PObjDxCamera()
{
    if (m_object)
        m_object->SetLinkWord(0);
}

PObject* PObjDxCamera::NewInstance(PObjectDefinition* definition)
{
    return new PObjDxCamera(definition);
}

void PObjDxCamera::Link(SDxCamera* object)
{
    m_object = object;
    object->SetLinkWord((intptr_t)this);
}

bool PObjDxCamera::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return DispatchDxMember(*this, kHandlers, memberIndex, args, result, caller);
}
