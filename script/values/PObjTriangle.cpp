/*
 * Gives scripts a triangle in the plane and one in space, each kept as three vertices numbered 0
 * to 2. The upper part holds the plane geometry, in which side i is the one opposite vertex i; the
 * handlers below check their arguments, then read or change the vertices in place. Nothing derived
 * is stored, so centroid, lengths and angles are worked out afresh on each call. Vertex arguments
 * go mostly through VertexArg, which decides between failing the call and a harmless default. As
 * with other value classes, rows and handlers are paired by position and handed over in kTable.
 */
#include "PObjTriangle.h"

#include <math.h>

#include "ObjectArguments.h"
#include "PObjMath.h"
#include "PObjVector.h"
#include "PObjectDefinition.h"

namespace {

// RectanglePoint compares angles with this by ==, so it has to remain the very double that acos(0)
// returns; a shorter constant would match no right angle.
const double kHalfPi = 1.5707963267948966;

double Distance3D(const SPoint3D& a, const SPoint3D& b)
{
    return sqrt(PObjMath::GetDistanceSq3D(a, b));
}

// Takes 64 bits so that a script's integer can be tested before it is narrowed. Cast first,
// 4294967296 would become 0 and pass for a vertex.
bool IsVertex(int64_t index)
{
    return index >= 0 && index < 3;
}

}  // namespace

// A new triangle has all three vertices at the origin, so its sides are 0 long until a script sets
// the points.
PObjTriangle2D::PObjTriangle2D(PObjectDefinition* definition) : PValueClass(definition)
{
    for (SPoint2D& p : m_points)
        p = SPoint2D{0, 0};
}

// The mean of the vertices. Center, Flip, Mirror, Inflate and, without a given point, Rotate all
// take it as their fixed centre.
SPoint2D PObjTriangle2D::Centroid() const
{
    const SPoint2D* p = m_points;
    return SPoint2D{(p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3};
}

// The side opposite vertex i, found by stepping round the other two: Length(1) measures from
// vertex 2 to vertex 0. An index outside 0 to 2 gives 0.
double PObjTriangle2D::Length(int i) const
{
    if (!IsVertex(i))
        return 0;
    return PObjMath::GetDistance(m_points[(i + 1) % 3], m_points[(i + 2) % 3]);
}

double PObjTriangle2D::Angle(int i) const
{
    if (!IsVertex(i))
        return 0;
    double a = Length(i);
    double b = Length((i + 1) % 3);
    double c = Length((i + 2) % 3);
    // The law of cosines, with a opposite the vertex and b and c the sides meeting there. For a =
    // 5, b = 3, c = 4 the numerator is 9 + 16 - 25 = 0, and acos(0) is a right angle. The result
    // is in radians. Since the sum is divided by 2bc, both sides at the vertex must be longer than
    // 0.
    return acos((b * b + c * c - a * a) / (2 * b * c));
}

// The altitude runs from the vertex along the normal of the opposite side;
// a helper point ten units along it gives the line to cross with that side.
bool PObjTriangle2D::PerpendicularFoot(int i, SPoint2D* foot) const
{
    if (!IsVertex(i))
        return false;
    const SPoint2D& from = m_points[i];
    // Picks the other two vertices in rising order: 1 and 2 for i = 0, 0 and 2 for i = 1, 0 and 1
    // for i = 2.
    const SPoint2D& j = m_points[i == 0 ? 1 : 0];
    const SPoint2D& k = m_points[i == 2 ? 1 : 2];
    // Without this test, two coinciding ends would leave the side without a direction, and so
    // without a normal.
    if (PObjMath::IsSamePoint(j, k))
        return false;
    double normal = PObjMath::GetLineAngle(j, k) + kHalfPi;
    // Bearings count from +y towards +x, which is why sin goes with x and cos with y. For a side
    // along +x the bearing is a quarter turn, the normal a half turn, and the helper lies straight
    // below the vertex at y - 10.
    SPoint2D helper = {from.x + 10 * sin(normal), from.y + 10 * cos(normal)};
    return PObjMath::IntersectLines(from, helper, j, k, foot);
}

// Writes x and y of each vertex in turn, so the caller must provide room for six floats. The
// coordinates are narrowed from double, and the finer digits are lost.
void PObjTriangle2D::ToFloats(float* six) const
{
    for (int i = 0; i < 3; i++) {
        six[2 * i] = (float)m_points[i].x;
        six[2 * i + 1] = (float)m_points[i].y;
    }
}

PObjTriangle3D::PObjTriangle3D(PObjectDefinition* definition) : PValueClass(definition)
{
    for (SPoint3D& p : m_points)
        p = SPoint3D{0, 0, 0};
}

// As in the plane, but in threes: vertex 1 fills places 3 to 5, and the caller needs room for nine
// floats.
void PObjTriangle3D::ToFloats(float* nine) const
{
    for (int i = 0; i < 3; i++) {
        nine[3 * i] = (float)m_points[i].x;
        nine[3 * i + 1] = (float)m_points[i].y;
        nine[3 * i + 2] = (float)m_points[i].z;
    }
}

namespace {

typedef PObjTriangle2D T2;
typedef PObjTriangle3D T3;

double ArgFloat(ArgCell* args, int i)
{
    return PObject::GetArgFloat(args, i);
}

// A vertex index argument: true when it names a vertex. Otherwise, with the
// index check on, the call fails with its record (*answer false); without it
// the member reads 0 and writes nothing (*answer true).
bool VertexArg(const PObject& self, ArgCell* args, int position, int* index, bool* answer)
{
    // Read at full width and narrowed only after IsVertex has accepted it.
    int64_t value = PObject::GetArgInt(args, position);
    if (IsVertex(value)) {
        *index = (int)value;
        return true;
    }
    *answer = true;
    // The position goes into the error so that the record points at the right argument; GetPoint
    // in the plane has its index at 1, the other callers at 0.
    if (IsCheckOn(&self, CHECK_INDEX_RANGE))
        *answer = RaiseCallError(&self, ERROR_PARAMETER_NOT_VALID, position);
    return false;
}

const PMemberParam kTri[] = {Param(TYPE_TRIANGLE2D, "tri")};
const PMemberParam kTri3D[] = {Param(TYPE_TRIANGLE3D, "tri")};
// Shared with the space triangle's rows further down, as are kIndexX and kIndexY, so a change here
// alters both classes.
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kVertex[] = {Param(TYPE_INTEGER, "iVertex")};
const PMemberParam kPoint[] = {Param(TYPE_VECTOR2D, "point")};
const PMemberParam kPointVertex[] = {Param(TYPE_VECTOR2D, "point"), Param(TYPE_INTEGER, "iVertex")};
// In the plane, GetPoint takes the point first and the index second, while SetPoint (kIndexPoint)
// takes them the other way round. The handlers read by position and must follow.
const PMemberParam kPointIndex[] = {Param(TYPE_VECTOR2D, "point"), Param(TYPE_INTEGER, "index")};
const PMemberParam kXY[] = {Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y")};
const PMemberParam kRotate[] = {Param(TYPE_FLOAT, "angle"), Param(TYPE_VECTOR2D, "point")};
const PMemberParam kSet[] = {
    Param(TYPE_FLOAT, "x1"), Param(TYPE_FLOAT, "y1"), Param(TYPE_FLOAT, "x2"),
    Param(TYPE_FLOAT, "y2"), Param(TYPE_FLOAT, "x3"), Param(TYPE_FLOAT, "y3"),
};
const PMemberParam kIndexPoint[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_VECTOR2D, "point")};
const PMemberParam kIndexX[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_FLOAT, "x")};
const PMemberParam kIndexY[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_FLOAT, "y")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers2D[] = {
    Method("Copy", TYPE_VOID, nullptr, kTri),                               // 0
    Method("Copy3D", TYPE_VOID, nullptr, kTri3D),                           // 1
    Method("Copy3DFromX", TYPE_VOID, nullptr, kTri3D),                      // 2
    Method("Copy3DFromY", TYPE_VOID, nullptr, kTri3D),                      // 3
    Method("Copy3DFromZ", TYPE_VOID, nullptr, kTri3D),                      // 4
    Method("Center", TYPE_VOID),                                            // 5
    Method("Flip", TYPE_VOID),                                              // 6
    Method("GetAngle", TYPE_FLOAT, nullptr, kIndex),                        // 7
    Method("GetArea", TYPE_FLOAT),                                          // 8
    Method("GetCenter", TYPE_VOID, nullptr, kPoint),                        // 9
    Method("GetIsocelesPoint", TYPE_INTEGER),                               // 10
    Method("GetLength", TYPE_FLOAT, nullptr, kVertex),                      // 11
    Method("GetPerimeter", TYPE_FLOAT),                                     // 12
    Method("GetPerpendicularPoint", TYPE_INTEGER, "bool", kPointVertex),    // 13
    Method("GetPoint", TYPE_VOID, nullptr, kPointIndex),                    // 14
    Method("GetRectanglePoint", TYPE_INTEGER),                              // 15
    Method("GetX", TYPE_FLOAT, nullptr, kIndex),                            // 16
    Method("GetY", TYPE_FLOAT, nullptr, kIndex),                            // 17
    Method("Inflate", TYPE_VOID, nullptr, kXY),                             // 18
    Method("IsEquilateral", TYPE_INTEGER, "bool"),                          // 19
    Method("IsIsoceles", TYPE_INTEGER, "bool"),                             // 20
    Method("IsRectangle", TYPE_INTEGER, "bool"),                            // 21
    Method("Mirror", TYPE_VOID),                                            // 22
    Method("Move", TYPE_VOID, nullptr, kXY),                                // 23
    Method("Rotate", TYPE_VOID, nullptr, kRotate),                          // 24
    Method("Set", TYPE_VOID, nullptr, kSet),                                // 25
    Method("SetPoint", TYPE_VOID, nullptr, kIndexPoint),                    // 26
    Method("SetX", TYPE_VOID, nullptr, kIndexX),                            // 27
    Method("SetY", TYPE_VOID, nullptr, kIndexY),                            // 28
    Method("TestPointPosition", TYPE_INTEGER, "Math.POS_*", kPoint),        // 29
};

const int kMemberCount2D = sizeof kMembers2D / sizeof kMembers2D[0];

bool Copy(T2& self, ArgCell* args, void** result)
{
    T2* source = ArgAs<T2>(args, 0, TYPE_TRIANGLE2D);
    if (!source)
        return MissingObject(&self, 0);
    for (int i = 0; i < 3; i++)
        self.Points()[i] = source->Points()[i];
    return true;
}

// Works on plain numbers so that CenterOnOrigin can use it too; the script member Move is
// MoveMember.
void Move(T2& self, double x, double y)
{
    for (int i = 0; i < 3; i++) {
        self.Points()[i].x += x;
        self.Points()[i].y += y;
    }
}

// Shifting by the negated centroid brings the centroid to (0, 0) and leaves side lengths and
// orientation as they are.
void CenterOnOrigin(T2& self)
{
    SPoint2D c = self.Centroid();
    Move(self, -c.x, -c.y);
}

// Lays the space triangle into the plane with its first side along +x, so
// that its side lengths and angles carry over.
bool Copy3D(T2& self, ArgCell* args, void** result)
{
    T3* source = ArgAs<T3>(args, 0, TYPE_TRIANGLE3D);
    if (!source)
        return MissingObject(&self, 0);
    const SPoint3D* p = source->Points();
    double ab = Distance3D(p[0], p[1]);
    double ac = Distance3D(p[0], p[2]);
    double bc = Distance3D(p[1], p[2]);
    // The angle at vertex 0, again by the law of cosines. It divides by 2 * ab * ac, so vertex 0
    // must not coincide with either of the others.
    double alpha = acos((ac * ac + ab * ab - bc * bc) / (2 * ab * ac));
    self.Points()[0] = SPoint2D{0, 0};
    self.Points()[1] = SPoint2D{ab, 0};
    // Vertex 2 is placed by its distance and angle from vertex 0. For sides ab = 3, ac = 4, bc = 5
    // the points are (0, 0), (3, 0) and (0, 4), apart from rounding, and centring then moves them
    // to (-1, -4/3), (2, -4/3) and (-1, 8/3). As acos lies between 0 and pi, vertex 2 never falls
    // below the first side, so the turning sense seen in space is not kept.
    self.Points()[2] = SPoint2D{ac * cos(alpha), ac * sin(alpha)};
    CenterOnOrigin(self);
    return true;
}

// Names the axis whose coordinate Project drops.
enum Axis { ALONG_X, ALONG_Y, ALONG_Z };

// The projection along an axis keeps the other two coordinates.
bool Project(T2& self, ArgCell* args, Axis axis)
{
    T3* source = ArgAs<T3>(args, 0, TYPE_TRIANGLE3D);
    if (!source)
        return MissingObject(&self, 0);
    for (int i = 0; i < 3; i++) {
        const SPoint3D& p = source->Points()[i];
        SPoint2D& q = self.Points()[i];
        // The dropped coordinate's place is taken by z. The vertex (1, 2, 3) becomes (3, 2) along
        // x, (1, 3) along y and (1, 2) along z.
        q.x = axis == ALONG_X ? p.z : p.x;
        q.y = axis == ALONG_Y ? p.z : p.y;
    }
    return true;
}

bool Copy3DFromX(T2& self, ArgCell* args, void** result)
{
    return Project(self, args, ALONG_X);
}

bool Copy3DFromY(T2& self, ArgCell* args, void** result)
{
    return Project(self, args, ALONG_Y);
}

bool Copy3DFromZ(T2& self, ArgCell* args, void** result)
{
    return Project(self, args, ALONG_Z);
}

bool Center(T2& self, ArgCell* args, void** result)
{
    CenterOnOrigin(self);
    return true;
}

bool Flip(T2& self, ArgCell* args, void** result)
{
    // Taken once before the loop, because the centroid would shift as soon as the first vertex had
    // moved. Each y is then reflected in the centroid's height: 0, 0, 3 with centre 1 become 2, 2,
    // -1, whose mean is still 1.
    double cy = self.Centroid().y;
    for (int i = 0; i < 3; i++)
        self.Points()[i].y = 2 * cy - self.Points()[i].y;
    return true;
}

bool GetAngle(T2& self, ArgCell* args, void** result)
{
    int index;
    bool answer;
    if (!VertexArg(self, args, 0, &index, &answer))
        return answer && PObject::ReturnFloat(result, 0);
    return PObject::ReturnFloat(result, self.Angle(index));
}

// Half of side times altitude, using the first vertex for which an altitude can be found. Sides 3,
// 4, 5 with the right angle at vertex 0 give side 5, height 2.4 and area 6. If no vertex yields
// one, as when all three coincide, the answer is -1, which no real area can be.
bool GetArea(T2& self, ArgCell* args, void** result)
{
    for (int i = 0; i < 3; i++) {
        SPoint2D foot;
        if (self.PerpendicularFoot(i, &foot)) {
            double height = PObjMath::GetDistance(self.Points()[i], foot);
            // Length(i) is the very side the foot was sought on, so both must use the same i.
            return PObject::ReturnFloat(result, self.Length(i) * height / 2);
        }
    }
    return PObject::ReturnFloat(result, -1.0);
}

bool GetCenter(T2& self, ArgCell* args, void** result)
{
    PObjVector2D* point = ArgAs<PObjVector2D>(args, 0, TYPE_VECTOR2D);
    if (!point)
        return MissingObject(&self, 0);
    point->Point() = self.Centroid();
    return true;
}

bool GetIsocelesPoint(T2& self, ArgCell* args, void** result)
{
    // Named by their ends: p01 joins vertices 0 and 1 and is therefore the side opposite vertex 2.
    double p01 = self.Length(2), p02 = self.Length(1), p12 = self.Length(0);
    int apex = -1;
    // Has to come first: with three equal sides the next test would also hold and name vertex 0.
    // So -1 stands both for no equal sides and for all equal, and the apex otherwise is the vertex
    // the two equal sides share. The lengths are compared exactly.
    if (p01 == p02 && p02 == p12)
        apex = -1;
    else if (p02 == p01)
        apex = 0;
    else if (p01 == p12)
        apex = 1;
    else if (p02 == p12)
        apex = 2;
    return PObject::ReturnInt(result, apex);
}

bool GetLength(T2& self, ArgCell* args, void** result)
{
    int index;
    bool answer;
    if (!VertexArg(self, args, 0, &index, &answer))
        return answer && PObject::ReturnFloat(result, 0);
    return PObject::ReturnFloat(result, self.Length(index));
}

bool GetPerimeter(T2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Length(0) + self.Length(1) + self.Length(2));
}

bool GetPerpendicularPoint(T2& self, ArgCell* args, void** result)
{
    // The vector is looked at before the index, so when both are unusable the missing object
    // decides the answer.
    PObjVector2D* point = ArgAs<PObjVector2D>(args, 0, TYPE_VECTOR2D);
    if (!point)
        return MissingObject(&self, 0);
    int64_t index = PObject::GetArgInt(args, 1);
    SPoint2D foot;
    // The range is tested first, and only then is the index cast to int. A bad index gives false
    // here without consulting the index check, and the script's vector is written only when a foot
    // was found.
    if (!IsVertex(index) || !self.PerpendicularFoot((int)index, &foot))
        return PObject::ReturnBool(result, false);
    point->Point() = foot;
    return PObject::ReturnBool(result, true);
}

bool GetPoint(T2& self, ArgCell* args, void** result)
{
    PObjVector2D* point = ArgAs<PObjVector2D>(args, 0, TYPE_VECTOR2D);
    if (!point)
        return MissingObject(&self, 0);
    int index;
    bool answer;
    if (!VertexArg(self, args, 1, &index, &answer))
        return answer;
    point->Point() = self.Points()[index];
    return true;
}

// The first vertex whose computed angle is exactly a right angle.
int RectanglePoint(const T2& self)
{
    for (int i = 0; i < 3; i++) {
        // No tolerance is applied: the angle must come out as the same double as kHalfPi, as it
        // does when the cosine is exactly 0.
        if (self.Angle(i) == kHalfPi)
            return i;
    }
    return -1;
}

bool GetRectanglePoint(T2& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, RectanglePoint(self));
}

// Shared by GetX and GetY, which differ only in the flag.
bool GetCoordinate(T2& self, ArgCell* args, void** result, bool wantY)
{
    int index;
    bool answer;
    if (!VertexArg(self, args, 0, &index, &answer))
        return answer && PObject::ReturnFloat(result, 0);
    const SPoint2D& p = self.Points()[index];
    return PObject::ReturnFloat(result, wantY ? p.y : p.x);
}

bool GetX(T2& self, ArgCell* args, void** result)
{
    return GetCoordinate(self, args, result, false);
}

bool GetY(T2& self, ArgCell* args, void** result)
{
    return GetCoordinate(self, args, result, true);
}

// A coordinate moves away from the centroid's; one equal to it stays.
double AwayFrom(double value, double centre, double by)
{
    if (value == centre)
        return value;
    // The step is a fixed amount, not a scale. With centre 2 and by 1, a value of 0 becomes -1 and
    // 5 becomes 6. A negative amount draws values inwards and can carry them past the centre: 1
    // with by -3 becomes 4.
    return centre > value ? value - by : value + by;
}

bool Inflate(T2& self, ArgCell* args, void** result)
{
    // The centroid is fixed before any vertex moves, so all three are pushed away from the same
    // point. Each axis is judged by itself.
    SPoint2D c = self.Centroid();
    double x = ArgFloat(args, 0), y = ArgFloat(args, 1);
    for (int i = 0; i < 3; i++) {
        SPoint2D& p = self.Points()[i];
        p = SPoint2D{AwayFrom(p.x, c.x, x), AwayFrom(p.y, c.y, y)};
    }
    return true;
}

// Squared lengths are equal exactly when the lengths are, so the tests below can do without the
// square root.
double SideSq(T2& self, int a, int b)
{
    return PObjMath::GetDistanceSq(self.Points()[a], self.Points()[b]);
}

bool IsEquilateral(T2& self, ArgCell* args, void** result)
{
    double a = SideSq(self, 0, 1), b = SideSq(self, 0, 2), c = SideSq(self, 1, 2);
    return PObject::ReturnBool(result, a == b && b == c);
}

bool IsIsoceles(T2& self, ArgCell* args, void** result)
{
    double a = SideSq(self, 0, 1), b = SideSq(self, 0, 2), c = SideSq(self, 1, 2);
    // Any equal pair is enough, so an equilateral triangle counts as well, although
    // GetIsocelesPoint answers -1 for it.
    return PObject::ReturnBool(result, a == b || b == c || a == c);
}

bool IsRectangle(T2& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, RectanglePoint(self) != -1);
}

// The counterpart of Flip for x: reflects in the upright line through the centroid, which itself
// stays where it is.
bool Mirror(T2& self, ArgCell* args, void** result)
{
    double cx = self.Centroid().x;
    for (int i = 0; i < 3; i++)
        self.Points()[i].x = 2 * cx - self.Points()[i].x;
    return true;
}

bool MoveMember(T2& self, ArgCell* args, void** result)
{
    Move(self, ArgFloat(args, 0), ArgFloat(args, 1));
    return true;
}

// Each vertex keeps its distance from the centre and turns its bearing by
// the angle; a vertex on the centre has no bearing and stays.
bool Rotate(T2& self, ArgCell* args, void** result)
{
    double angle = ArgFloat(args, 0);
    PObjVector2D* point = ArgAs<PObjVector2D>(args, 1, TYPE_VECTOR2D);
    // A missing point is no error here: the triangle then turns about its own centroid. The centre
    // is copied as a value before the loop and does not follow the vertices as they move.
    SPoint2D centre = point ? point->Point() : self.Centroid();
    for (int i = 0; i < 3; i++) {
        SPoint2D& p = self.Points()[i];
        if (PObjMath::IsSamePoint(p, centre))
            continue;
        double d = PObjMath::GetDistance(centre, p);
        double bearing = PObjMath::GetLineAngle(centre, p) + angle;
        // Uses the same bearings as PerpendicularFoot, in radians from +y towards +x. About (0,
        // 0), the vertex (0, 2) has bearing 0; turned by pi / 2 it lands on (2, 0).
        p = SPoint2D{centre.x + d * sin(bearing), centre.y + d * cos(bearing)};
    }
    return true;
}

// The six numbers come in pairs, so vertex i reads arguments 2i and 2i + 1; vertex 1 takes x2 and
// y2 from places 2 and 3.
bool Set(T2& self, ArgCell* args, void** result)
{
    for (int i = 0; i < 3; i++)
        self.Points()[i] = SPoint2D{ArgFloat(args, 2 * i), ArgFloat(args, 2 * i + 1)};
    return true;
}

bool SetPoint(T2& self, ArgCell* args, void** result)
{
    // Here the vector is argument 1 and the index argument 0, the reverse of GetPoint, and the
    // error position follows suit.
    PObjVector2D* point = ArgAs<PObjVector2D>(args, 1, TYPE_VECTOR2D);
    if (!point)
        return MissingObject(&self, 1);
    int index;
    bool answer;
    if (!VertexArg(self, args, 0, &index, &answer))
        return answer;
    self.Points()[index] = point->Point();
    return true;
}

bool SetCoordinate(T2& self, ArgCell* args, bool setY)
{
    int index;
    bool answer;
    if (!VertexArg(self, args, 0, &index, &answer))
        return answer;
    // Binding a reference first lets one assignment serve both coordinates; the other one is not
    // touched.
    double& target = setY ? self.Points()[index].y : self.Points()[index].x;
    target = ArgFloat(args, 1);
    return true;
}

bool SetX(T2& self, ArgCell* args, void** result)
{
    return SetCoordinate(self, args, false);
}

bool SetY(T2& self, ArgCell* args, void** result)
{
    return SetCoordinate(self, args, true);
}

// The SDK's test turns a clockwise triangle round by exchanging P1 and P2 of
// the triangle itself; given P1, P2, P0 it reads the same orientation.
bool TestPointPosition(T2& self, ArgCell* args, void** result)
{
    PObjVector2D* point = ArgAs<PObjVector2D>(args, 0, TYPE_VECTOR2D);
    if (!point)
        return MissingObject(&self, 0);
    SPoint2D* p = self.Points();
    bool inside = IsPointInTriangle(p[1], p[2], p[0], point->Point());
    // The boolean test leaves just two answers, POS_IN and POS_OUT.
    return PObject::ReturnInt(result, inside ? PObjMath::POS_IN : PObjMath::POS_OUT);
}

// In the order of kMembers2D.
const PMemberFunction<T2> kHandlers2D[] = {
    Copy, Copy3D, Copy3DFromX, Copy3DFromY, Copy3DFromZ, Center, Flip, GetAngle, GetArea,
    GetCenter, GetIsocelesPoint, GetLength, GetPerimeter, GetPerpendicularPoint, GetPoint,
    GetRectanglePoint, GetX, GetY, Inflate, IsEquilateral, IsIsoceles, IsRectangle, Mirror,
    MoveMember, Rotate, Set, SetPoint, SetX, SetY, TestPointPosition,
};

// Guards the count, not the order. The handlers share one signature, so an entry in the wrong
// place compiles and runs under another member's name.
static_assert(sizeof kHandlers2D / sizeof kHandlers2D[0] == kMemberCount2D,
              "one handler per member row");

const PMemberParam kTriangle[] = {Param(TYPE_TRIANGLE3D, "triangle")};
// Unlike the plane class, both GetPoint and SetPoint take the index first here, so one list and
// one argument reader serve the two.
const PMemberParam kIndexPoint3D[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_VECTOR3D, "point")};
const PMemberParam kXYZ[] = {Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y"), Param(TYPE_FLOAT, "z")};
const PMemberParam kSet3D[] = {
    Param(TYPE_FLOAT, "x1"), Param(TYPE_FLOAT, "y1"), Param(TYPE_FLOAT, "z1"),
    Param(TYPE_FLOAT, "x2"), Param(TYPE_FLOAT, "y2"), Param(TYPE_FLOAT, "z2"),
    Param(TYPE_FLOAT, "x3"), Param(TYPE_FLOAT, "y3"), Param(TYPE_FLOAT, "z3"),
};
const PMemberParam kIndexZ[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_FLOAT, "z")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers3D[] = {
    Method("Copy", TYPE_VOID, nullptr, kTriangle),          // 0
    Method("GetPoint", TYPE_VOID, nullptr, kIndexPoint3D),  // 1
    Method("GetX", TYPE_FLOAT, nullptr, kIndex),            // 2
    Method("GetY", TYPE_FLOAT, nullptr, kIndex),            // 3
    Method("GetZ", TYPE_FLOAT, nullptr, kIndex),            // 4
    Method("Move", TYPE_VOID, nullptr, kXYZ),               // 5
    Method("Set", TYPE_VOID, nullptr, kSet3D),              // 6
    Method("SetPoint", TYPE_VOID, nullptr, kIndexPoint3D),  // 7
    Method("SetX", TYPE_VOID, nullptr, kIndexX),            // 8
    Method("SetY", TYPE_VOID, nullptr, kIndexY),            // 9
    Method("SetZ", TYPE_VOID, nullptr, kIndexZ),            // 10
};

const int kMemberCount3D = sizeof kMembers3D / sizeof kMembers3D[0];

bool Copy3(T3& self, ArgCell* args, void** result)
{
    // Copying a triangle onto itself is harmless, as each vertex is merely assigned its own value.
    T3* source = ArgAs<T3>(args, 0, TYPE_TRIANGLE3D);
    if (!source)
        return MissingObject(&self, 0);
    for (int i = 0; i < 3; i++)
        self.Points()[i] = source->Points()[i];
    return true;
}

// The vector argument 1 and the vertex of argument 0; false with the call's
// answer in *answer when either is missing.
bool VertexAndVector(T3& self, ArgCell* args, int* index, PObjVector3D** vector, bool* answer)
{
    *vector = ArgAs<PObjVector3D>(args, 1, TYPE_VECTOR3D);
    if (!*vector) {
        *answer = MissingObject(&self, 1);
        return false;
    }
    // Reached only with a vector at hand. On false, answer has been set by whichever check
    // refused, and the caller returns it as it stands.
    return VertexArg(self, args, 0, index, answer);
}

bool GetPoint3(T3& self, ArgCell* args, void** result)
{
    int index;
    PObjVector3D* vector;
    bool answer;
    if (!VertexAndVector(self, args, &index, &vector, &answer))
        return answer;
    vector->Point() = self.Points()[index];
    return true;
}

enum Coordinate { X, Y, Z };

// Returns a reference into the given point, so GetCoordinate3 can read through it and
// SetCoordinate3 can write through it.
double& CoordinateOf(SPoint3D& p, Coordinate c)
{
    return c == X ? p.x : (c == Y ? p.y : p.z);
}

bool GetCoordinate3(T3& self, ArgCell* args, void** result, Coordinate c)
{
    int index;
    bool answer;
    if (!VertexArg(self, args, 0, &index, &answer))
        return answer && PObject::ReturnFloat(result, 0);
    return PObject::ReturnFloat(result, CoordinateOf(self.Points()[index], c));
}

bool GetX3(T3& self, ArgCell* args, void** result)
{
    return GetCoordinate3(self, args, result, X);
}

bool GetY3(T3& self, ArgCell* args, void** result)
{
    return GetCoordinate3(self, args, result, Y);
}

bool GetZ3(T3& self, ArgCell* args, void** result)
{
    return GetCoordinate3(self, args, result, Z);
}

bool Move3(T3& self, ArgCell* args, void** result)
{
    for (int i = 0; i < 3; i++) {
        SPoint3D& p = self.Points()[i];
        // The right side is built in full from the old coordinates before p is overwritten.
        p = SPoint3D{p.x + ArgFloat(args, 0), p.y + ArgFloat(args, 1), p.z + ArgFloat(args, 2)};
    }
    return true;
}

bool Set3(T3& self, ArgCell* args, void** result)
{
    for (int i = 0; i < 3; i++) {
        // Nine numbers in threes: vertex 2 reads arguments 6, 7 and 8.
        self.Points()[i] =
            SPoint3D{ArgFloat(args, 3 * i), ArgFloat(args, 3 * i + 1), ArgFloat(args, 3 * i + 2)};
    }
    return true;
}

bool SetPoint3(T3& self, ArgCell* args, void** result)
{
    int index;
    PObjVector3D* vector;
    bool answer;
    if (!VertexAndVector(self, args, &index, &vector, &answer))
        return answer;
    self.Points()[index] = vector->Point();
    return true;
}

bool SetCoordinate3(T3& self, ArgCell* args, Coordinate c)
{
    int index;
    bool answer;
    if (!VertexArg(self, args, 0, &index, &answer))
        return answer;
    // Writes straight into the stored vertex through the reference; the other two coordinates
    // stay.
    CoordinateOf(self.Points()[index], c) = ArgFloat(args, 1);
    return true;
}

bool SetX3(T3& self, ArgCell* args, void** result)
{
    return SetCoordinate3(self, args, X);
}

bool SetY3(T3& self, ArgCell* args, void** result)
{
    return SetCoordinate3(self, args, Y);
}

bool SetZ3(T3& self, ArgCell* args, void** result)
{
    return SetCoordinate3(self, args, Z);
}

// In the order of kMembers3D.
const PMemberFunction<T3> kHandlers3D[] = {
    Copy3, GetPoint3, GetX3, GetY3, GetZ3, Move3, Set3, SetPoint3, SetX3, SetY3, SetZ3,
};

// Again only the number is compared; the order has to be kept by hand against kMembers3D.
static_assert(sizeof kHandlers3D / sizeof kHandlers3D[0] == kMemberCount3D,
              "one handler per member row");

}  // namespace

template <>
const PValueClass<T2>::Table PValueClass<T2>::kTable = {
    "Triangle2D", TYPE_TRIANGLE2D, nullptr, kMembers2D, kMemberCount2D, kHandlers2D,
};

template <>
const PValueClass<T3>::Table PValueClass<T3>::kTable = {
    "Triangle3D", TYPE_TRIANGLE3D, nullptr, kMembers3D, kMemberCount3D, kHandlers3D,
};

// Generates the PValueClass members for both triangle classes in this unit, once their tables are
// defined.
template class PValueClass<PObjTriangle2D>;
template class PValueClass<PObjTriangle3D>;
