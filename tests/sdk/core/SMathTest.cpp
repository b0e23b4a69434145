// The expression evaluator and the math helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SMath.h"
#include "SMoneyFormat.h"
#include "StreamFixtures.h"

using streamtest::Str;

namespace {
const double kPi = 3.14159265358979323846;
}

TEST(CalculateExpression, TableOfCases)
{
    struct Case {
        const char* expression;
        // Compared as exact text. Empty means the expression was refused; a value in quotes is a
        // text result.
        const char* result;
    };
    // Whole results print without a point, so 6/3 is 2 while 7/2 is 3.5. Integers are signed
    // 64-bit and wrap: sixteen F digits are -1. In "1|2^3&4" the & goes first: 3&4 is 0, 2^0 is 2,
    // 1|2 is 3. The shift count is cut to 8 bits, so 257 shifts by 1, but 64 and 70 still count in
    // full: 1<<64 empties the number and 0-1>>70 keeps the sign. Adding to a text joins, while *
    // and / leave a text on the left as it was.
    const Case cases[] = {
        {"2+3*4", "14"},
        {"(2+3)*4", "20"},
        {"7/2", "3.5"},
        {"6/3", "2"},
        {"7%3", "1"},
        {"7%2.5", "2"},
        {"7%0.5", ""},           // the integer divisor is 0
        {"1 + 2", "3"},
        {" \t1\t+ 2 ", "3"},
        {"1 2", ""},             // the blank between two digits stays: invalid
        {"1 .5", "1.5"},         // a blank next to a point goes
        {"0x1F+1", "32"},
        {"0x0A", "10"},
        {"0X0a", "10"},
        {"0x", "0"},
        {"0xFFFFFFFFFFFFFFFF", "-1"},
        {"0x1FFFFFFFFFFFFFFFF", ""},   // more than 16 hex digits
        {"0x1G", ""},
        {"00x1", ""},
        {"1<<4", "16"},
        {"-16>>2", ""},          // no unary minus
        {"0-16>>2", "-4"},       // the minus binds tighter than the shift
        {"1<<64", "0"},
        {"0-1>>70", "-1"},
        {"1<<257", "2"},         // the count's low 8 bits
        {"5&3", "1"},
        {"5^3", "6"},
        {"5|3", "7"},
        {"1|2^3&4", "3"},
        {"1.5&1", ""},
        {"8-3-2", "3"},          // left to right within a level
        {"8/4/2", "1"},
        {"2*(3+(4-1))*2", "24"},
        {"\"ab\"+1", "\"ab1\""},
        {"1+\"ab\"", "\"1ab\""},
        {"\"ab\"*2", "\"ab\""},
        {"\"a b\" + \"c\"", "\"a bc\""},
        {"\"ab\"c", ""},
        {"\"ab", ""},
        {"\"ab\"/2", "\"ab\""},
        {"2/\"ab\"", ""},        // the text reads as 0: division by zero
        {"1/0", ""},
        {"1/0.0", ""},
        {"(1, 1)", ""},
        {"abc", ""},
        {"1+abc", ""},
        {"", ""},
        {"   ", ""},
        {"()", ""},
        {"(1", ""},
        {"1)", ""},
        {")(", ""},
        {"1+", ""},
        {"*1", ""},
        {"1.5.2", ""},
        {".5", ""},
        {"5.", ""},
        {"1.5*2", "3"},
        {"0.1+0.2", "0.3"},
        {"1<2", ""},
        {"1>=2", ""},
        {"!1", ""},
        {"9223372036854775807+1", "-9223372036854775808"},
        {"2.5e3", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(CalculateExpression(c.expression)), c.result) << "expression: " << c.expression;
    // Null gives the same empty answer as an invalid expression.
    EXPECT_EQ(Str(CalculateExpression(nullptr)), "");
}

TEST(CalculateExpression, LongExpressionsSpillToTheHeap)
{
    // 1201 characters with 200 bracketed groups, each worth 1, added to the leading 1.
    std::string sum = "1";
    for (int i = 0; i < 200; ++i)
        sum += "+(1*1)";
    EXPECT_EQ(Str(CalculateExpression(sum.c_str())), "201");
    // 101 digits with the value 7: a decimal number is not refused for its length, unlike a hex
    // number of more than 16 digits.
    std::string digits(100, '0');
    digits += "7";
    EXPECT_EQ(Str(CalculateExpression((digits + "+1").c_str())), "8");
}

TEST(MoneyFormat, Texts)
{
    // A new format has two decimals, a blank between groups of three digits and the symbol behind
    // the number.
    SMoneyFormat money;
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {0, "0.00\x80"},
        {1234.5, "1 234.50\x80"},
        {-1234567, "-1 234 567.00\x80"},
        {-1234.5, "-1 234.50\x80"},
        {1234567.891, "1 234 567.89\x80"},
        {999, "999.00\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(money.Format(c.x)), c.text) << "x " << c.x;

    money.SetDecimalCount(0);
    money.symbol = "";
    EXPECT_EQ(Str(money.Format(5)), "    5") << "the width's spaces count as digits";
    // A negative count is raised to 0.
    money.SetDecimalCount(-3);
    EXPECT_EQ(money.GetDecimalCount(), 0);
    // A separator of 0 turns grouping off, and `endSymbol` false moves the symbol to the front.
    money.separator = 0;
    money.symbol = "$";
    money.endSymbol = false;
    EXPECT_EQ(Str(money.Format(1234567)), "$1234567");
}

TEST(MathHelpers, RoundValue)
{
    struct Case {
        // Mode -1 rounds down, 0 to the nearest and 1 up. Down and up follow the number line, not
        // the size: -3.14159 at two decimals gives -3.15 for mode -1 and -3.14 for mode 1.
        int mode, decimals;
        double x, result;
    };
    // The double nearest to 2.675 lies just below it, so rounding its exact value would give 2.67.
    const Case cases[] = {
        {0, 2, 2.675, 2.68},     // on the text '2.675000', not the binary product
        {-1, 0, -2.5, -3},
        {0, 0, -2.5, -2},        // halves go up
        {0, 0, 2.5, 3},
        {1, 0, 2.1, 3},
        {0, 2, -3.14159, -3.14},
        {-1, 2, -3.14159, -3.15},
        {1, 2, -3.14159, -3.14},
        {0, 1, 0.05, 0.1},
        {0, 6, 1.0000005, 1.000001},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundValue(c.mode, c.decimals, c.x), c.result)
            << "mode " << c.mode << " decimals " << c.decimals << " x " << c.x;
}

TEST(MathHelpers, PrimesAndRatios)
{
    // The sign is ignored, so -7 passes. 2147483647 is the largest int and is prime, so a trial
    // divisor squared in int would overflow before the search ended.
    const int primes[] = {2, 3, 5, 7, -7, 97, 7919, 2147483647};
    // The last value is the smallest int, which has no positive counterpart; it is written as a
    // difference because 2147483648 does not fit an int.
    const int others[] = {0, 1, -1, 4, 9, 91, 7917, 2147483646, -2147483647 - 1};
    for (int n : primes)
        EXPECT_TRUE(IsPrimeNumber(n)) << n;
    for (int n : others)
        EXPECT_FALSE(IsPrimeNumber(n)) << n;

    struct Case {
        // The denominator comes first, the reverse of the order in the text: {1080, 1920} divides
        // by 120 and reads "16/9".
        int denominator, numerator;
        const char* text;
    };
    // 800 over 600 reduces to "4/3", yet 4 over 3 itself gives an empty text, as do 22 over 33 and
    // a denominator of 0.
    const Case cases[] = {{1080, 1920, "16/9"}, {1050, 1680, "8/5"}, {3, 4, ""},
                          {33, 22, ""},         {0, 5, ""},          {600, 800, "4/3"}};
    for (const Case& c : cases)
        EXPECT_EQ(Str(RatioText(c.denominator, c.numerator)), c.text)
            << c.numerator << " over " << c.denominator;
}

TEST(MathHelpers, GeometryAndInterpolation)
{
    SRect2D rect = {0, 0, 10, 10};
    struct RectCase {
        SPoint2D p;
        // 0 is outside, 1 inside and 2 on the border, corners included, so a plain test for
        // nonzero accepts the border.
        int result;
    };
    const RectCase rectCases[] = {{{10, 5}, 2}, {{5, 5}, 1}, {{11, 5}, 0}, {{0, 0}, 2}, {{5, -1}, 0}};
    for (const RectCase& c : rectCases)
        EXPECT_EQ(IsPointInRect(rect, c.p), c.result) << c.p.x << "," << c.p.y;

    struct TriangleCase {
        SPoint2D p;
        bool inside;
    };
    // Corners and edges count as inside, and this result does not tell them apart as the
    // rectangle's does.
    const TriangleCase triangleCases[] = {
        {{1, 1}, true}, {{0, 0}, true}, {{2, 0}, true}, {{4, 4}, false}, {{-1, 1}, false}};
    for (bool clockwise : {false, true}) {
        for (const TriangleCase& c : triangleCases) {
            // Made anew for each point, because the call may reorder the corners it is given.
            SPoint2D a = {0, 0}, b = {4, 0}, t = {0, 4};
            if (clockwise)
                std::swap(a, b);
            EXPECT_EQ(IsPointInTriangle(a, b, t, c.p), c.inside)
                << c.p.x << "," << c.p.y << (clockwise ? " clockwise" : "");
        }
    }
    // The corners are passed by reference: a and b change places, so a.x goes from 4 to 0.
    SPoint2D a = {4, 0}, b = {0, 0}, t = {0, 4}, p = {1, 1};
    IsPointInTriangle(a, b, t, p);
    EXPECT_EQ(a.x, 0) << "a clockwise triangle is reordered for the caller";

    // With both flags off the result is linear, 0.25 * 10. The first flag bends only the first
    // half: 0.25 gives about 1.46, but 0.75 stays at 7.5. Line and curve meet at 0.5, where both
    // give 5.
    EXPECT_DOUBLE_EQ(InterpCos(0.25, 0, 10, false, false), 2.5);
    EXPECT_DOUBLE_EQ(InterpCos(0.25, 0, 10, true, false), (1 - cos(kPi * 0.25)) / 2 * 10);
    EXPECT_DOUBLE_EQ(InterpCos(0.75, 0, 10, true, false), 7.5);
    EXPECT_DOUBLE_EQ(InterpCos(0.5, 0, 10, false, true), 5);

    SPoint3D point = SphericalToCartesian(2, kPi / 2, 0);
    EXPECT_NEAR(point.x, 2, 1e-12);
    EXPECT_NEAR(point.y, 0, 1e-12);
    EXPECT_NEAR(point.z, 0, 1e-12);
    double radius = 0, azimuth = 0, polar = 0;
    // The argument orders differ: this call takes the polar angle before the azimuth, while the
    // way back fills the azimuth first.
    SPoint3D back = SphericalToCartesian(3, 0.7, 0.4);
    EXPECT_TRUE(CartesianToSpherical(back, radius, azimuth, polar));
    EXPECT_NEAR(radius, 3, 1e-12);
    EXPECT_NEAR(azimuth, 0.4, 1e-12);
    EXPECT_NEAR(polar, 0.7, 1e-12);
    // Here x is 0, and the conversion reports failure although y and z are not 0, so callers must
    // test the result before using the angles.
    SPoint3D onAxis = {0, 1, 1};
    EXPECT_FALSE(CartesianToSpherical(onAxis, radius, azimuth, polar));
}
