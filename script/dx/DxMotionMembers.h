// The motion members DxCamera, DxBlob and DxEntity share: each applies them
// to its engine motion object, which the class answers as GetMotion().
#pragma once

#include "DxTypeCodes.h"
#include "ObjectArguments.h"
#include "PObjVector.h"
#include "SDxMotion.h"

namespace dxmotion {

// The cast gives the single precision that the motion calls below are passed.
inline float ArgFloat(const ArgCell* args, int i)
{
    return (float)PObject::GetArgFloat(args, i);
}

// The result can be null, so each caller tests it before dereferencing.
inline PObjVector3D* VectorArg(const ArgCell* args, int i)
{
    return ArgAs<PObjVector3D>(args, i, TYPE_DX_VECTOR3D);
}

// Goes through a plain array in x, y, z order; the returned vector is a copy, so changing it does
// not alter the script's object.
inline D3DXVECTOR3 VectorOf(const PObjVector3D& vector)
{
    float xyz[3];
    vector.ToFloats(xyz);
    return D3DXVECTOR3(xyz[0], xyz[1], xyz[2]);
}

// The reverse of VectorOf: it overwrites the components of an existing script object and creates
// no new one.
inline void SetVector(PObjVector3D& vector, const D3DXVECTOR3& value)
{
    float xyz[3] = {value.x, value.y, value.z};
    vector.SetFloats(xyz);
}

// Passes the three angles to Rotate in argument order. Like the other members that have no value
// to give back, it leaves result untouched.
template <class T>
bool AddYPR(T& self, ArgCell* args, void** result)
{
    self.GetMotion()->Rotate(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

template <class T>
bool GetData(T& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetMotion()->GetUserData());
}

// The answer goes into the vector the script supplies as argument 0, not into result, so that
// object has to exist beforehand.
template <class T>
bool GetPosition(T& self, ArgCell* args, void** result)
{
    PObjVector3D* position = VectorArg(args, 0);
    if (!position)
        return MissingObject(&self, 0);
    SetVector(*position, self.GetMotion()->GetPosition());
    return true;
}

template <class T>
bool GetX(T& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetMotion()->GetX());
}

template <class T>
bool GetY(T& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetMotion()->GetY());
}

template <class T>
bool GetZ(T& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetMotion()->GetZ());
}

template <class T>
bool LookAt(T& self, ArgCell* args, void** result)
{
    PObjVector3D* target = VectorArg(args, 0);
    if (!target)
        return MissingObject(&self, 0);
    // The two integer arguments act as flags: 0 gives false and any other value true, so 2 and -1
    // both count as set.
    self.GetMotion()->TurnTo(VectorOf(*target), PObject::GetArgInt(args, 1) != 0,
                             PObject::GetArgInt(args, 2) != 0);
    return true;
}

// The direction is declared optional, but there is no move without one.
template <class T>
bool MoveXYZ(T& self, ArgCell* args, void** result)
{
    // The script passes the float first and the direction second, while Move takes them the other
    // way round. The index given to MissingObject must therefore be 1 here, not 0.
    PObjVector3D* direction = VectorArg(args, 1);
    if (!direction)
        return MissingObject(&self, 1);
    self.GetMotion()->Move(VectorOf(*direction), ArgFloat(args, 0));
    return true;
}

template <class T>
bool ResetYPR(T& self, ArgCell* args, void** result)
{
    self.GetMotion()->ResetYPR();
    return true;
}

template <class T>
bool SetData(T& self, ArgCell* args, void** result)
{
    self.GetMotion()->SetUserData(ArgInt32(args, 0));
    return true;
}

// Takes a vector object, which is tested before VectorOf dereferences it; SetXYZ does the same job
// from three numbers.
template <class T>
bool SetPosition(T& self, ArgCell* args, void** result)
{
    PObjVector3D* position = VectorArg(args, 0);
    if (!position)
        return MissingObject(&self, 0);
    self.GetMotion()->SetPosition(VectorOf(*position));
    return true;
}

template <class T>
bool SetX(T& self, ArgCell* args, void** result)
{
    self.GetMotion()->SetX(ArgFloat(args, 0));
    return true;
}

// Uses the three-float form of SetPosition, so no vector object is needed and there is no
// missing-object case.
template <class T>
bool SetXYZ(T& self, ArgCell* args, void** result)
{
    self.GetMotion()->SetPosition(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

template <class T>
bool SetY(T& self, ArgCell* args, void** result)
{
    self.GetMotion()->SetY(ArgFloat(args, 0));
    return true;
}

// Takes its angles in the same order as AddYPR, but hands them to the motion's SetYPR instead of
// Rotate.
template <class T>
bool SetYPR(T& self, ArgCell* args, void** result)
{
    self.GetMotion()->SetYPR(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

template <class T>
bool SetZ(T& self, ArgCell* args, void** result)
{
    self.GetMotion()->SetZ(ArgFloat(args, 0));
    return true;
}

}  // namespace dxmotion
