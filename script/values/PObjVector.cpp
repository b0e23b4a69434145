/*
 * Implements the script classes Vector2D and Vector3D, each a point whose coordinates a script
 * reads and changes through a member table and a parallel handler array. Members that change a
 * vector work on the object in place and return that same object, so calls can be chained; the
 * getters return a number. Members that take another vector check it first and leave the own
 * coordinates untouched when it is missing. The float conversions at the top serve callers that
 * need an array of three values.
 */
#include "PObjVector.h"

#include "ObjectArguments.h"
#include "PObjectDefinition.h"

void PObjVector3D::ToFloats(float* xyz) const
{
    // The caller provides room for three floats. A float has 24 significant bits, so large or fine
    // coordinates are rounded: 16777217 arrives as 16777216.
    xyz[0] = (float)m_point.x;
    xyz[1] = (float)m_point.y;
    xyz[2] = (float)m_point.z;
}

// Reads exactly three floats. Widening them loses nothing, but digits rounded off by ToFloats do
// not come back.
void PObjVector3D::SetFloats(const float* xyz)
{
    Set(xyz[0], xyz[1], xyz[2]);
}

// Each coordinate depends on its own counterpart alone, so a vector can be added to itself: (1, 2,
// 3) becomes (2, 4, 6).
void PObjVector3D::Add(const PObjVector3D& other)
{
    m_point.x += other.m_point.x;
    m_point.y += other.m_point.y;
    m_point.z += other.m_point.z;
}

namespace {

typedef PObjVector2D V2;
typedef PObjVector3D V3;

double ArgFloat(ArgCell* args, int i)
{
    return PObject::GetArgFloat(args, i);
}

// Passes the address of the object itself and makes no copy. In a chain such as Set(1, 2) followed
// by SetX(5), both calls act on one vector, which ends as (5, 2).
template <class T>
bool ReturnSelf(T& self, void** result)
{
    return PObject::ReturnObject(result, &self);
}

const PMemberParam kVector2D[] = {Param(TYPE_VECTOR2D, "vector")};
const PMemberParam kXY[] = {Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y")};
const PMemberParam kX[] = {Param(TYPE_FLOAT, "x")};
const PMemberParam kY[] = {Param(TYPE_FLOAT, "y")};
const PMemberParam kZ[] = {Param(TYPE_FLOAT, "z")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers2D[] = {
    Method("Copy", TYPE_VECTOR2D, nullptr, kVector2D),  // 0
    Method("GetX", TYPE_FLOAT),                         // 1
    Method("GetY", TYPE_FLOAT),                         // 2
    Method("Set", TYPE_VECTOR2D, nullptr, kXY),         // 3
    Method("SetX", TYPE_VECTOR2D, nullptr, kX),         // 4
    Method("SetY", TYPE_VECTOR2D, nullptr, kY),         // 5
};

const int kMemberCount2D = sizeof kMembers2D / sizeof kMembers2D[0];

bool Copy2D(V2& self, ArgCell* args, void** result)
{
    // ArgAs gives null when the argument cannot be used as a Vector2D, so the test must come
    // before the source is read. MissingObject then decides the outcome of the call, with 0 as the
    // argument's index.
    V2* source = ArgAs<V2>(args, 0, TYPE_VECTOR2D);
    if (!source)
        return MissingObject(&self, 0);
    self.Point() = source->Point();
    return ReturnSelf(self, result);
}

bool GetX2D(V2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Point().x);
}

bool GetY2D(V2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Point().y);
}

bool Set2D(V2& self, ArgCell* args, void** result)
{
    self.Set(ArgFloat(args, 0), ArgFloat(args, 1));
    return ReturnSelf(self, result);
}

bool SetX2D(V2& self, ArgCell* args, void** result)
{
    self.Point().x = ArgFloat(args, 0);
    return ReturnSelf(self, result);
}

bool SetY2D(V2& self, ArgCell* args, void** result)
{
    self.Point().y = ArgFloat(args, 0);
    return ReturnSelf(self, result);
}

// Same order as kMembers2D. SetX2D and SetY2D share a signature, so the compiler would accept them
// swapped.
const PMemberFunction<V2> kHandlers2D[] = {Copy2D, GetX2D, GetY2D, Set2D, SetX2D, SetY2D};

static_assert(sizeof kHandlers2D / sizeof kHandlers2D[0] == kMemberCount2D,
              "one handler per member row");

// Same type as kVector3D but another parameter name: Add shows "vec" where Copy shows "vector".
const PMemberParam kVec[] = {Param(TYPE_VECTOR3D, "vec")};
const PMemberParam kVector3D[] = {Param(TYPE_VECTOR3D, "vector")};
const PMemberParam kValue[] = {Param(TYPE_FLOAT, "value")};
const PMemberParam kXYZ[] = {Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y"), Param(TYPE_FLOAT, "z")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers3D[] = {
    Method("Add", TYPE_VECTOR3D, nullptr, kVec),         // 0
    Method("AddValue", TYPE_VECTOR3D, nullptr, kValue),  // 1
    Method("Copy", TYPE_VECTOR3D, nullptr, kVector3D),   // 2
    Method("GetX", TYPE_FLOAT),                          // 3
    Method("GetY", TYPE_FLOAT),                          // 4
    Method("GetZ", TYPE_FLOAT),                          // 5
    Method("MultValue", TYPE_VECTOR3D, nullptr, kValue), // 6
    Method("Set", TYPE_VECTOR3D, nullptr, kXYZ),         // 7
    Method("SetX", TYPE_VECTOR3D, nullptr, kX),          // 8
    Method("SetY", TYPE_VECTOR3D, nullptr, kY),          // 9
    Method("SetZ", TYPE_VECTOR3D, nullptr, kZ),          // 10
};

const int kMemberCount3D = sizeof kMembers3D / sizeof kMembers3D[0];

bool Add3D(V3& self, ArgCell* args, void** result)
{
    V3* other = ArgAs<V3>(args, 0, TYPE_VECTOR3D);
    if (!other)
        return MissingObject(&self, 0);
    self.Add(*other);
    return ReturnSelf(self, result);
}

bool AddValue3D(V3& self, ArgCell* args, void** result)
{
    double value = ArgFloat(args, 0);
    // p refers to the vector's own point, yet the three sums are complete before Set starts to
    // write. Adding 10 to (1, 2, 3) gives (11, 12, 13).
    SPoint3D& p = self.Point();
    self.Set(p.x + value, p.y + value, p.z + value);
    return ReturnSelf(self, result);
}

bool Copy3D(V3& self, ArgCell* args, void** result)
{
    V3* source = ArgAs<V3>(args, 0, TYPE_VECTOR3D);
    if (!source)
        return MissingObject(&self, 0);
    self.Point() = source->Point();
    return ReturnSelf(self, result);
}

bool GetX3D(V3& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Point().x);
}

bool GetY3D(V3& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Point().y);
}

bool GetZ3D(V3& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Point().z);
}

bool MultValue3D(V3& self, ArgCell* args, void** result)
{
    double value = ArgFloat(args, 0);
    SPoint3D& p = self.Point();
    // Scales all three coordinates by one factor: (1, 2, 3) times -2 gives (-2, -4, -6), and a
    // factor of 0 brings finite coordinates to zero.
    self.Set(p.x * value, p.y * value, p.z * value);
    return ReturnSelf(self, result);
}

bool Set3D(V3& self, ArgCell* args, void** result)
{
    self.Set(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return ReturnSelf(self, result);
}

bool SetX3D(V3& self, ArgCell* args, void** result)
{
    self.Point().x = ArgFloat(args, 0);
    return ReturnSelf(self, result);
}

bool SetY3D(V3& self, ArgCell* args, void** result)
{
    self.Point().y = ArgFloat(args, 0);
    return ReturnSelf(self, result);
}

bool SetZ3D(V3& self, ArgCell* args, void** result)
{
    self.Point().z = ArgFloat(args, 0);
    return ReturnSelf(self, result);
}

const PMemberFunction<V3> kHandlers3D[] = {
    Add3D, AddValue3D, Copy3D, GetX3D, GetY3D, GetZ3D, MultValue3D, Set3D, SetX3D, SetY3D, SetZ3D,
};

// Eleven rows need eleven handlers. The test does not see their order, so check a new entry's
// position against kMembers3D by eye.
static_assert(sizeof kHandlers3D / sizeof kHandlers3D[0] == kMemberCount3D,
              "one handler per member row");

}  // namespace

// The null stands in the place where UniString puts its DefineConstants function: the vector
// classes add no constants of their own.
template <>
const PValueClass<V2>::Table PValueClass<V2>::kTable = {
    "Vector2D", TYPE_VECTOR2D, nullptr, kMembers2D, kMemberCount2D, kHandlers2D,
};

template <>
const PValueClass<V3>::Table PValueClass<V3>::kTable = {
    "Vector3D", TYPE_VECTOR3D, nullptr, kMembers3D, kMemberCount3D, kHandlers3D,
};

// Both classes have their template members generated here, after the two tables that those members
// belong with.
template class PValueClass<PObjVector2D>;
template class PValueClass<PObjVector3D>;
