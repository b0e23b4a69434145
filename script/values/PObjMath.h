// The script class "Math": the language's mathematical functions and the
// geometry that games need. Stateless. The plane-geometry functions below
// serve "Triangle2D" as well; angles are radians, bearings run from +y
// toward +x.
#pragma once

#include "PValueClass.h"
#include "SMath.h"

const ClassTypeCode TYPE_MATH = 0x024D5448;  // MTH

class PObjMath : public PValueClass<PObjMath> {
public:
    // The answers of the point tests of "Rectangle2D" and "Triangle2D".
    enum Position { POS_OUT = 0, POS_IN = 1, POS_ON = 2 };

    explicit PObjMath(PObjectDefinition* definition) : PValueClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);
    // The members' shortcuts for a call from a running function, by member
    // index (see DirectMembers.h).
    static const PDirectMember* GetDirectMembers();

    // Into [0, 2pi) through the angle's cosine and the sign of its sine.
    static double NormalizeAngle(double angle);
    // Into [-pi, pi).
    static double NormalizeNegativeAngle(double angle);
    // The signed smallest turn from a to b; +pi for opposite angles.
    static double GetDeltaAngle(double a, double b);
    // The bearing of b seen from a, -1 when the points are equal.
    static double GetLineAngle(const SPoint2D& a, const SPoint2D& b);
    // Where the infinite lines AB and CD cross; false for a degenerate or a
    // parallel pair. out may be null.
    static bool IntersectLines(const SPoint2D& a, const SPoint2D& b, const SPoint2D& c,
                               const SPoint2D& d, SPoint2D* out);
    static double GetDistance(const SPoint2D& a, const SPoint2D& b);
    static double GetDistanceSq(const SPoint2D& a, const SPoint2D& b);
    static double GetDistanceSq3D(const SPoint3D& a, const SPoint3D& b);
    static bool IsSamePoint(const SPoint2D& a, const SPoint2D& b) { return a.x == b.x && a.y == b.y; }
    static double Lerp(double ratio, double from, double to) { return from + (to - from) * ratio; }
};

template <>
const PValueClass<PObjMath>::Table PValueClass<PObjMath>::kTable;
