/*
 * Supplies scripts with mathematical functions, and C++ code with static helpers for angles,
 * distances and line crossings. The helpers work on plain doubles and points, with angles in
 * radians; the handlers below them unpack script arguments, call a helper or a library function
 * and hand back the result. The object holds no working values: handlers use self just to report a
 * missing argument. Rows, handlers and the direct-call table share one numbering, and SqRt alone
 * has a direct entry, which lets the interpreter skip the ordinary call.
 */
#include "PObjMath.h"

#include <math.h>

#include "ObjectArguments.h"
#include "PObjVector.h"
#include "PObjectDefinition.h"
#include "RandomNumbers.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kTwoPi = 6.283185307179586;

}  // namespace

// Brings an angle into 0 up to but not including two pi. Cosine and arc cosine fold it into the
// upper half circle, and the sign of the sine tells whether it belongs in the lower one. For minus
// half pi the fold gives half pi, the sine is negative, and the answer is one and a half pi.
double PObjMath::NormalizeAngle(double angle)
{
    // An angle already in range is returned untouched, which spares it the rounding of the
    // trigonometric route.
    if (angle >= 0 && angle < kTwoPi)
        return angle;
    double a = acos(cos(angle));
    // Keeps a rounded result from passing pi, so that the mirroring below stays in the lower half.
    if (a > kPi)
        a = kPi;
    if (sin(angle) < 0)
        a = kTwoPi - a;
    // A tiny negative angle such as -1e-20 folds to 0 and is mirrored to two pi exactly, which
    // lies outside the range, so it becomes 0.
    return a >= kTwoPi ? 0.0 : a;
}

// Brings an angle into -pi up to but not including pi by shifting it half a turn, normalising it
// and shifting back. One and a half pi becomes two and a half pi, then half pi, then minus half
// pi.
double PObjMath::NormalizeNegativeAngle(double angle)
{
    if (angle >= -kPi && angle < kPi)
        return angle;
    return NormalizeAngle(angle + kPi) - kPi;
}

// Answers the shorter turn that leads from a to b, positive when the angle grows and negative when
// it shrinks. The result lies above -pi and reaches up to pi.
double PObjMath::GetDeltaAngle(double a, double b)
{
    double c = NormalizeAngle(a);
    double d = NormalizeAngle(b);
    // Both ways round are measured, each as a non-negative number, with a full turn added where
    // the way crosses zero. In degrees, from 350 to 10 the way back is 340 and the way forward 10
    // + (360 - 350) = 20, so the answer is +20.
    double backward = c >= d ? c - d : c + (kTwoPi - d);
    double forward = c <= d ? d - c : d + (kTwoPi - c);
    // Opposite directions are equally far both ways, and the tie goes to the positive turn.
    return forward <= backward ? forward : -backward;
}

// Measures the direction from a to b starting at the positive y axis and turning towards positive
// x. A point straight along +y gives 0, one along +x half pi, and one along -x one and a half pi.
double PObjMath::GetLineAngle(const SPoint2D& a, const SPoint2D& b)
{
    double d = GetDistance(a, b);
    // Coinciding points have no direction. The -1 cannot be mistaken for an angle, since real
    // answers are never negative, and leaving here also avoids dividing by zero.
    if (d == 0)
        return -1.0;
    double beta = acos((b.y - a.y) / d);
    // The arc cosine covers just half the circle, so points on the negative x side are mirrored
    // into the other half.
    if ((b.x - a.x) / d < 0)
        beta = kTwoPi - beta;
    // The mirroring can give exactly two pi when beta was 0, and this turns it into 0.
    return NormalizeAngle(beta);
}

// Finds where the endless lines through A, B and through C, D meet; the crossing may lie outside
// both segments. Answers false when either pair is a single point or the lines are parallel. The
// out pointer may be null if only the yes or no matters, and it is written on success alone.
bool PObjMath::IntersectLines(const SPoint2D& a, const SPoint2D& b, const SPoint2D& c,
                              const SPoint2D& d, SPoint2D* out)
{
    if (IsSamePoint(a, b) || IsSamePoint(c, d))
        return false;
    double length = GetDistance(a, b);
    // The unit vector along AB. With it the products below are real distances, measured across and
    // along the line.
    double ux = (b.x - a.x) / length;
    double uy = (b.y - a.y) / length;
    // Signed distances of D and C from the line AB, then their projections
    // along it.
    double o = ux * (d.y - a.y) - uy * (d.x - a.x);
    double r = ux * (c.y - a.y) - uy * (c.x - a.x);
    // Equal distances mean that CD runs parallel to AB, which includes lying on it. The test also
    // keeps the divisor below from being zero. It is exact, so lines that are almost parallel
    // still give a crossing, possibly very far away.
    if (o == r)
        return false;
    double pd = ux * (d.x - a.x) + uy * (d.y - a.y);
    double pc = ux * (c.x - a.x) + uy * (c.y - a.y);
    // Walks along the line from D towards C to the place where the distance from AB is zero. With
    // A (0,0), B (2,0), C (1,-1) and D (3,1), o is 1, r is -1, pd is 3 and pc is 1, so m is 3 + 1
    // * (1 - 3) / 2 = 2 and the crossing is (2,0).
    double m = pd + o * (pc - pd) / (o - r);
    if (out)
        *out = SPoint2D{a.x + m * ux, a.y + m * uy};
    return true;
}

double PObjMath::GetDistance(const SPoint2D& a, const SPoint2D& b)
{
    return sqrt(GetDistanceSq(a, b));
}

// Leaves out the square root, which is enough, and cheaper, when distances are just compared with
// each other.
double PObjMath::GetDistanceSq(const SPoint2D& a, const SPoint2D& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

double PObjMath::GetDistanceSq3D(const SPoint3D& a, const SPoint3D& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

namespace {

typedef PObjMath M;

// A Float parameter with a default: its source text and its value.
constexpr PMemberParam FloatParam(const char* name, const char* text, double value)
{
    // The default is given twice, as text and as number, and nothing here checks that they agree,
    // so change both together.
    return PMemberParam{TYPE_FLOAT, name, nullptr, true, text, 0, value};
}

const PMemberParam kValue[] = {Param(TYPE_FLOAT, "value")};
const PMemberParam kXY[] = {Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y")};
const PMemberParam kExpression[] = {Param(TYPE_STRING, "expression")};
const PMemberParam kPoint3D[] = {Param(TYPE_VECTOR3D, "pt")};
const PMemberParam kAngle[] = {Param(TYPE_FLOAT, "angle")};
const PMemberParam kAB[] = {Param(TYPE_FLOAT, "a"), Param(TYPE_FLOAT, "b")};
const PMemberParam kCoordinates[] = {
    Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y"), Param(TYPE_FLOAT, "x2"), Param(TYPE_FLOAT, "y2"),
};
const PMemberParam kPoints3D[] = {Param(TYPE_VECTOR3D, "pointA"), Param(TYPE_VECTOR3D, "pointB")};
const PMemberParam kPoints2D[] = {Param(TYPE_VECTOR2D, "pointA"), Param(TYPE_VECTOR2D, "pointB")};
const PMemberParam kInterpCos[] = {
    Param(TYPE_FLOAT, "ratio"), FloatParam("min", "0.0", 0.0), FloatParam("max", "1.0", 1.0),
    IntParam("in", "true", 1, "bool"), IntParam("out", "true", 1, "bool"),
};
const PMemberParam kNumber[] = {Param(TYPE_INTEGER, "number")};
const PMemberParam kLerp[] = {
    Param(TYPE_FLOAT, "ratio"), FloatParam("min", "0.0", 0.0), FloatParam("max", "1.0", 1.0),
};
const PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
const PMemberParam kRound[] = {
    Param(TYPE_FLOAT, "value"), IntParam("mode", "0", 0), IntParam("decimal", "0", 0),
};
const PMemberParam kSpherical[] = {
    Param(TYPE_FLOAT, "radius"), Param(TYPE_FLOAT, "theta"), Param(TYPE_FLOAT, "phi"),
    Param(TYPE_VECTOR3D, "pt"),
};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Abs", TYPE_FLOAT, nullptr, kValue),                           // 0
    Method("Acos", TYPE_FLOAT, nullptr, kValue),                          // 1
    Method("Asin", TYPE_FLOAT, nullptr, kValue),                          // 2
    Method("Atan", TYPE_FLOAT, nullptr, kValue),                          // 3
    Method("Atan2", TYPE_FLOAT, nullptr, kXY),                            // 4
    Method("Calculate", TYPE_STRING, nullptr, kExpression),               // 5
    Method("CartesianToSphericalPhi", TYPE_FLOAT, nullptr, kPoint3D),     // 6
    Method("CartesianToSphericalRadius", TYPE_FLOAT, nullptr, kPoint3D),  // 7
    Method("CartesianToSphericalTheta", TYPE_FLOAT, nullptr, kPoint3D),   // 8
    Method("Cos", TYPE_FLOAT, nullptr, kValue),                           // 9
    Method("DegToRad", TYPE_FLOAT, nullptr, kAngle),                      // 10
    Method("Exp", TYPE_FLOAT, nullptr, kValue),                           // 11
    Method("GetDeltaAngle", TYPE_FLOAT, nullptr, kAB),                    // 12
    Method("GetDistance", TYPE_FLOAT, nullptr, kCoordinates),             // 13
    Method("GetDistance3D", TYPE_FLOAT, nullptr, kPoints3D),              // 14
    Method("GetDistanceSq", TYPE_FLOAT, nullptr, kCoordinates),           // 15
    Method("GetDistanceSq3D", TYPE_FLOAT, nullptr, kPoints3D),            // 16
    Method("GetLineAngle", TYPE_FLOAT, nullptr, kPoints2D),               // 17
    Method("InterpCos", TYPE_FLOAT, nullptr, kInterpCos),                 // 18
    Method("IsPrimeNumber", TYPE_INTEGER, "bool", kNumber),               // 19
    Method("Lerp", TYPE_FLOAT, nullptr, kLerp),                           // 20
    Method("Log", TYPE_FLOAT, nullptr, kValue),                           // 21
    Method("Log10", TYPE_FLOAT, nullptr, kValue),                         // 22
    Method("NormalizeAngle", TYPE_FLOAT, nullptr, kAngle),                // 23
    Method("NormalizeNegativeAngle", TYPE_FLOAT, nullptr, kAngle),        // 24
    Method("Pow", TYPE_FLOAT, nullptr, kXY),                              // 25
    Method("RadToDeg", TYPE_FLOAT, nullptr, kAngle),                      // 26
    Method("Random", TYPE_INTEGER, nullptr, kCount),                      // 27
    Method("Round", TYPE_FLOAT, nullptr, kRound),                         // 28
    Method("SeedRandom", TYPE_VOID),                                      // 29
    Method("Sin", TYPE_FLOAT, nullptr, kValue),                           // 30
    Method("SphericalToCartesian", TYPE_VOID, nullptr, kSpherical),       // 31
    Method("Sq", TYPE_FLOAT, nullptr, kValue),                            // 32
    Method("SqRt", TYPE_FLOAT, nullptr, kValue),                          // 33
    Method("Tan", TYPE_FLOAT, nullptr, kValue),                           // 34
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

double ArgFloat(ArgCell* args, int i)
{
    return PObject::GetArgFloat(args, i);
}

// A member of one Float argument and a Float result.
template <double (*F)(double)>
bool Unary(M& self, ArgCell* args, void** result)
{
    // F is a template argument, so each function gets a handler of its own with the signature the
    // table needs. The domain is not checked: the square root of -1 answers NaN and the call still
    // succeeds.
    return PObject::ReturnFloat(result, F(ArgFloat(args, 0)));
}

double Square(double x)
{
    return x * x;
}

double DegreesToRadians(double angle)
{
    // The angle is first made a fraction of a full turn: 180 gives 0.5, and 0.5 * pi * 2 is pi.
    return angle / 360 * kPi * 2;
}

double RadiansToDegrees(double angle)
{
    return angle / kTwoPi * 360;
}

// Selects what the spherical members answer; nothing is answered when the
// point has no x.
enum SphericalPart { RADIUS, THETA, PHI };

// Common to the three spherical getters. All three values are computed and part picks one of them.
bool Spherical(M& self, ArgCell* args, void** result, SphericalPart part)
{
    PObjVector3D* point = ArgAs<PObjVector3D>(args, 0, TYPE_VECTOR3D);
    if (!point)
        return MissingObject(&self, 0);
    double radius = 0, azimuth = 0, polar = 0;
    // The call succeeds here but sets no result.
    if (!CartesianToSpherical(point->Point(), radius, azimuth, polar))
        return true;
    // The order must follow SphericalPart, whose values serve as indexes: the azimuth is answered
    // as theta and the polar angle as phi.
    double values[] = {radius, azimuth, polar};
    return PObject::ReturnFloat(result, values[part]);
}

bool Atan2(M& self, ArgCell* args, void** result)
{
    // The first argument is the numerator and the second the denominator: 1 and 0 give half pi.
    return PObject::ReturnFloat(result, atan2(ArgFloat(args, 0), ArgFloat(args, 1)));
}

bool Calculate(M& self, ArgCell* args, void** result)
{
    // Held in a local so that its buffer lives until ReturnString has finished.
    SString value = CalculateExpression(PObject::GetArgString(args, 0));
    return PObject::ReturnString(result, value.GetBuffer());
}

bool SphericalPhi(M& self, ArgCell* args, void** result)
{
    return Spherical(self, args, result, PHI);
}

bool SphericalRadius(M& self, ArgCell* args, void** result)
{
    return Spherical(self, args, result, RADIUS);
}

bool SphericalTheta(M& self, ArgCell* args, void** result)
{
    return Spherical(self, args, result, THETA);
}

bool GetDeltaAngle(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, M::GetDeltaAngle(ArgFloat(args, 0), ArgFloat(args, 1)));
}

// Reads two neighbouring Float arguments as one point. The distance handlers take the first point
// from index 0 and the second from index 2.
SPoint2D ArgPoint(ArgCell* args, int first)
{
    return SPoint2D{ArgFloat(args, first), ArgFloat(args, first + 1)};
}

bool GetDistance(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, M::GetDistance(ArgPoint(args, 0), ArgPoint(args, 2)));
}

bool GetDistanceSq(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, M::GetDistanceSq(ArgPoint(args, 0), ArgPoint(args, 2)));
}

// The two vector arguments of class code; false with the call's answer in
// *answer when one is missing.
template <class T>
bool TwoPoints(M& self, ArgCell* args, ClassTypeCode code, T** a, T** b, bool* answer)
{
    *a = ArgAs<T>(args, 0, code);
    *b = ArgAs<T>(args, 1, code);
    // The pointers may be used only after true. If both vectors are missing, the first is the one
    // reported.
    if (*a && *b)
        return true;
    *answer = MissingObject(&self, *a ? 1 : 0);
    return false;
}

bool GetDistanceSq3D(M& self, ArgCell* args, void** result)
{
    PObjVector3D *a, *b;
    // Receives a value just when TwoPoints answers false, and is read in that case alone.
    bool answer;
    if (!TwoPoints(self, args, TYPE_VECTOR3D, &a, &b, &answer))
        return answer;
    return PObject::ReturnFloat(result, M::GetDistanceSq3D(a->Point(), b->Point()));
}

bool GetDistance3D(M& self, ArgCell* args, void** result)
{
    PObjVector3D *a, *b;
    bool answer;
    if (!TwoPoints(self, args, TYPE_VECTOR3D, &a, &b, &answer))
        return answer;
    // The helper gives the squared distance, so the root is taken here.
    return PObject::ReturnFloat(result, sqrt(M::GetDistanceSq3D(a->Point(), b->Point())));
}

bool GetLineAngle(M& self, ArgCell* args, void** result)
{
    PObjVector2D *a, *b;
    bool answer;
    if (!TwoPoints(self, args, TYPE_VECTOR2D, &a, &b, &answer))
        return answer;
    // Two equal points answer -1 and not an error, so a script has to test for it before using the
    // angle.
    return PObject::ReturnFloat(result, M::GetLineAngle(a->Point(), b->Point()));
}

// The suffix in the name keeps the free function InterpCos reachable: a handler called the same
// would hide it inside this namespace. SphericalToCartesianMember is named that way for the same
// reason.
bool InterpCosMember(M& self, ArgCell* args, void** result)
{
    double value = InterpCos(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2),
                             PObject::GetArgBool(args, 3), PObject::GetArgBool(args, 4));
    return PObject::ReturnFloat(result, value);
}

bool IsPrime(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, IsPrimeNumber(ArgInt32(args, 0)));
}

bool Lerp(M& self, ArgCell* args, void** result)
{
    double value = M::Lerp(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return PObject::ReturnFloat(result, value);
}

bool Pow(M& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, pow(ArgFloat(args, 0), ArgFloat(args, 1)));
}

bool Random(M& self, ArgCell* args, void** result)
{
    // The count is passed on as unsigned, so -1 turns into 4294967295 and is not refused.
    return PObject::ReturnInt(result, RandomInt((unsigned int)ArgInt32(args, 0)));
}

bool Round(M& self, ArgCell* args, void** result)
{
    // The script gives the value first and then mode and decimals, while RoundValue wants the
    // value last.
    double value = RoundValue(ArgInt32(args, 1), ArgInt32(args, 2), ArgFloat(args, 0));
    return PObject::ReturnFloat(result, value);
}

// Randomize gets nothing from self, so the seeding is not tied to the Math object it is called on.
bool SeedRandom(M& self, ArgCell* args, void** result)
{
    Randomize();
    return true;
}

bool SphericalToCartesianMember(M& self, ArgCell* args, void** result)
{
    // The fourth argument is an output: the vector the script passes in is overwritten, and the
    // call itself answers nothing.
    PObjVector3D* point = ArgAs<PObjVector3D>(args, 3, TYPE_VECTOR3D);
    if (!point)
        return MissingObject(&self, 3);
    point->Point() = SphericalToCartesian(ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2));
    return true;
}

// In the order of kMembers.
constexpr PMemberFunction<M> kHandlers[] = {
    Unary<fabs>, Unary<acos>, Unary<asin>, Unary<atan>, Atan2, Calculate, SphericalPhi,
    SphericalRadius, SphericalTheta, Unary<cos>, Unary<DegreesToRadians>, Unary<exp>,
    GetDeltaAngle, GetDistance, GetDistance3D, GetDistanceSq, GetDistanceSq3D, GetLineAngle,
    InterpCosMember, IsPrime, Lerp, Unary<log>, Unary<log10>, Unary<M::NormalizeAngle>,
    Unary<M::NormalizeNegativeAngle>, Pow, Unary<RadiansToDegrees>, Random, Round, SeedRandom,
    Unary<sin>, SphericalToCartesianMember, Unary<Square>, Unary<sqrt>, Unary<tan>,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

// A member of one Float argument run by the interpreter's call item at once
// (PDirectMember): on a number, which the member would take as its double;
// any other argument goes through the member, which converts or refuses it.
template <double (*F)(double)>
bool UnaryDirect(PObject* self, SValue* cells, int argCount)
{
    // Cell 1 holds the argument, and cell 0 receives the result. Answering false before either
    // cell is written leaves them intact for the ordinary call.
    if (argCount != 1 || !cells[1].IsNumeric())
        return false;
    cells[0].SetFloat(F(cells[1].GetFloat()));
    return true;
}

// The row number of SqRt in kMembers. The table below must have its one entry at this same
// position, after 33 empty ones.
const int kSqRt = 33;

// By member index, as the rows.
constexpr PDirectMember kDirect[] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, UnaryDirect<sqrt>, nullptr,
};

static_assert(sizeof kDirect / sizeof kDirect[0] == kMemberCount, "one shortcut entry per member row");
// Ties the number to the handler list at compile time, which is possible because kHandlers is
// constexpr. Inserting a handler before SqRt stops the build here.
static_assert(kHandlers[kSqRt] == Unary<sqrt>, "the shortcut stands at its member's row");

}  // namespace

// Makes the POS_ values known to scripts under the same names, so a script can compare an answer
// with them by name.
void PObjMath::DefineConstants(PObjectDefinition* definition)
{
    definition->AddConstant("POS_OUT", POS_OUT, false, nullptr, false);
    definition->AddConstant("POS_IN", POS_IN, false, nullptr, false);
    definition->AddConstant("POS_ON", POS_ON, false, nullptr, false);
}

// The table is static and indexed by member number. A null entry means that the member has no
// shortcut.
const PDirectMember* PObjMath::GetDirectMembers()
{
    return kDirect;
}

// Has to precede the explicit instantiation below, which generates the base class members for this
// type.
template <>
const PValueClass<M>::Table PValueClass<M>::kTable = {
    "Math", TYPE_MATH, PObjMath::DefineConstants, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<PObjMath>;
