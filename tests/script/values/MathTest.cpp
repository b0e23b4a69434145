// The Math class through its dispatcher: functions, angles and the geometry
// members over vectors.
#include <math.h>
#include <stdint.h>

#include "ValueTestSupport.h"

namespace valuetest {
namespace {

const double kPi = 3.14159265358979323846;

class MathTest : public ValueClassTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before Make, which comes from it, is used.
        ValueClassTest::SetUp();
        math = Make("Math");
    }

    // Built through the script members, so the tests using it also rely on Make and on the
    // vector's Set.
    PObject* Vector2(double x, double y)
    {
        PObject* v = Make("Vector2D");
        Call(v, "Set", {x, y});
        return v;
    }

    PObject* Vector3(double x, double y, double z)
    {
        PObject* v = Make("Vector3D");
        Call(v, "Set", {x, y, z});
        return v;
    }

    PObject* math = nullptr;
};

TEST_F(MathTest, FunctionsTable)
{
    // Round takes value, mode and decimals: mode 0 goes to the nearest, a negative mode down and a
    // positive one up, and left-out decimals count as 0. Lerp with one argument runs from 0 to 1.
    // NormalizeAngle answers from 0 up to but not including 2 pi, so -pi/2 becomes 3 pi/2 and 2 pi
    // becomes 0. GetDeltaAngle gives the shorter signed turn from the first angle to the second:
    // from 0 to 3 pi/2 it is -pi/2.
    struct Case {
        const char* member;
        std::vector<Arg> args;
        double want;
        // A tolerance of 0 demands the exact double; the small ones allow for rounding in the last
        // digits.
        double tolerance;
    } cases[] = {
        {"Abs", {Arg(-2.5)}, 2.5, 0},
        {"Atan2", {Arg(1.0), Arg(0.0)}, kPi / 2, 0},  // x is the numerator
        {"Atan2", {Arg(0.0), Arg(-1.0)}, kPi, 0},
        {"DegToRad", {Arg(180.0)}, kPi, 0},
        {"RadToDeg", {Arg(kPi)}, 180, 1e-12},
        {"Exp", {Arg(0.0)}, 1, 0},
        {"Log10", {Arg(1000.0)}, 3, 1e-15},
        {"Pow", {Arg(2.0), Arg(10.0)}, 1024, 0},
        {"Sq", {Arg(-3.0)}, 9, 0},
        {"SqRt", {Arg(16.0)}, 4, 0},
        {"Lerp", {Arg(0.25)}, 0.25, 0},
        {"Lerp", {Arg(0.5), Arg(10.0), Arg(20.0)}, 15, 0},
        {"InterpCos", {Arg(0.5)}, 0.5, 1e-12},
        {"Round", {Arg(2.675), Arg(0), Arg(2)}, 2.68, 1e-12},
        {"Round", {Arg(-1.5), Arg(-1)}, -2, 0},
        {"Round", {Arg(1.2), Arg(1)}, 2, 0},
        {"NormalizeAngle", {Arg(-kPi / 2)}, 3 * kPi / 2, 1e-12},
        {"NormalizeAngle", {Arg(2 * kPi)}, 0, 0},
        {"NormalizeAngle", {Arg(5 * kPi)}, kPi, 1e-12},
        {"NormalizeAngle", {Arg(1.0)}, 1, 0},
        {"NormalizeNegativeAngle", {Arg(3 * kPi / 2)}, -kPi / 2, 1e-12},
        {"NormalizeNegativeAngle", {Arg(-kPi)}, -kPi, 0},
        {"GetDeltaAngle", {Arg(0.0), Arg(3 * kPi / 2)}, -kPi / 2, 1e-12},
        {"GetDeltaAngle", {Arg(3 * kPi / 2), Arg(0.0)}, kPi / 2, 1e-12},
        {"GetDeltaAngle", {Arg(0.0), Arg(kPi)}, kPi, 0},
        {"GetDeltaAngle", {Arg(-0.25), Arg(0.25)}, 0.5, 1e-12},
        {"GetDistance", {Arg(1.0), Arg(1.0), Arg(4.0), Arg(5.0)}, 5, 0},
        {"GetDistanceSq", {Arg(1.0), Arg(1.0), Arg(4.0), Arg(5.0)}, 25, 0},
    };
    for (const Case& c : cases) {
        Result r = Call(math, c.member, c.args);
        EXPECT_TRUE(r.ok) << c.member;
        EXPECT_NEAR(r.f, c.want, c.tolerance) << c.member;
    }
}

TEST_F(MathTest, IntegersTextsAndRandomNumbers)
{
    EXPECT_EQ(Call(math, "IsPrimeNumber", {7}).i, 1);
    // 0x100000007 is 2^32 + 7, so the member must answer for 7.
    EXPECT_EQ(Call(math, "IsPrimeNumber", {0x100000007LL}).i, 1) << "low 32 bits";
    EXPECT_EQ(Call(math, "IsPrimeNumber", {9}).i, 0);
    EXPECT_EQ(Call(math, "Calculate", {"(1+2)*3"}).s, "9");
    // An incomplete expression gives an empty text, not an error number.
    EXPECT_EQ(Call(math, "Calculate", {"1+"}).s, "");
    EXPECT_TRUE(Call(math, "SeedRandom").ok);
    // The bound is exclusive, so 1 leaves 0 as the sole answer.
    EXPECT_EQ(Call(math, "Random", {1}).i, 0);
    // After SeedRandom the sequence is not fixed here, so the range is checked and not the values.
    for (int i = 0; i < 50; i++) {
        int64_t n = Call(math, "Random", {6}).i;
        EXPECT_TRUE(n >= 0 && n < 6) << n;
    }
}

TEST_F(MathTest, LineAnglesAreBearings)
{
    // Angles start at 0 along positive y and grow toward positive x, as atan2(dx, dy) does: from
    // (0,0) to (1,0) is pi/2, and from (1,1) to (0,1) is 3 pi/2. Two equal points have no
    // direction and give -1.
    struct Case {
        double ax, ay, bx, by;
        double want;
    } cases[] = {
        {0, 0, 1, 0, kPi / 2}, {0, 0, 0, -1, kPi}, {0, 0, 0, 2, 0},
        {1, 1, 0, 1, 3 * kPi / 2}, {2, 2, 2, 2, -1},
    };
    for (const Case& c : cases) {
        double got = Call(math, "GetLineAngle", {Vector2(c.ax, c.ay), Vector2(c.bx, c.by)}).f;
        EXPECT_NEAR(got, c.want, 1e-12) << c.bx << ", " << c.by;
    }
}

TEST_F(MathTest, SpaceCoordinates)
{
    // The differences are 2, 3 and 6, whose squares add up to 49.
    PObject* a = Vector3(1, 2, 3);
    PObject* b = Vector3(3, 5, 9);
    EXPECT_EQ(Call(math, "GetDistance3D", {a, b}).f, 7.0);
    EXPECT_EQ(Call(math, "GetDistanceSq3D", {a, b}).f, 49.0);

    PObject* p = Vector3(1, 0, 0);
    // Theta is 0 along positive x, and phi is measured from the z axis, so a point on x has phi
    // pi/2.
    EXPECT_EQ(Call(math, "CartesianToSphericalRadius", {p}).f, 1.0);
    EXPECT_EQ(Call(math, "CartesianToSphericalTheta", {p}).f, 0.0);
    EXPECT_NEAR(Call(math, "CartesianToSphericalPhi", {p}).f, kPi / 2, 1e-15);
    // This vector has length 1, yet its radius comes back as 0 with the call still succeeding;
    // callers can't tell that from a zero vector.
    PObject* onY = Vector3(0, 1, 0);
    Result r = Call(math, "CartesianToSphericalRadius", {onY});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.f, 0.0) << "no x: nothing computed";

    // The answer is written into the vector passed last, so p loses its old coordinates and is
    // read back below. The tolerance is needed because the cosine of the double nearest pi/2 is
    // about 6e-17, not 0.
    EXPECT_TRUE(Call(math, "SphericalToCartesian", {2.0, kPi / 2, kPi / 2, p}).ok);
    EXPECT_NEAR(Call(p, "GetX").f, 0.0, 1e-15);
    EXPECT_NEAR(Call(p, "GetY").f, 0.0, 1e-15);
    EXPECT_NEAR(Call(p, "GetZ").f, 2.0, 1e-15);
}

TEST_F(MathTest, MissingPointsAreErrorsOnlyWhenChecked)
{
    PObject* none = nullptr;
    // The position is the zero-based index of the argument to blame; when both points are missing
    // it is the first. A vector of the wrong class counts as missing.
    struct Case {
        const char* member;
        std::vector<Arg> args;
        int position;
    } cases[] = {
        {"GetDistance3D", {Arg(Vector3(0, 0, 0)), Arg(none)}, 1},
        {"GetDistanceSq3D", {Arg(none), Arg(Vector3(0, 0, 0))}, 0},
        {"GetLineAngle", {Arg(none), Arg(none)}, 0},
        {"GetLineAngle", {Arg(Vector2(0, 0)), Arg(Vector3(0, 1, 0))}, 1},  // not a Vector2D
        {"CartesianToSphericalPhi", {Arg(none)}, 0},
        {"SphericalToCartesian", {Arg(1.0), Arg(0.0), Arg(0.0), Arg(none)}, 3},
    };
    for (const Case& c : cases) {
        // With checks off a missing point gives success and 0.0, which differs from the -1 that
        // GetLineAngle gives for equal points.
        SetChecks(0);
        Result quiet = Call(math, c.member, c.args);
        EXPECT_TRUE(quiet.ok) << c.member;
        EXPECT_EQ(quiet.f, 0.0) << c.member;
        // The same arguments are used again with the check on, so the setting alone turns the
        // quiet 0 into error 3002.
        SetChecks(2);
        Result r = Call(math, c.member, c.args);
        EXPECT_CHECK_ERROR(r, 3002);
#if MIVOKA_DIAGNOSTIC
        EXPECT_EQ(LastErrorArgument(), c.position) << c.member;
#endif
    }
}

}  // namespace
}  // namespace valuetest
