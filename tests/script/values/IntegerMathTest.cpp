/*
 * Checks the 64-bit integer helpers against fixed tables of operands and wanted results, mostly at
 * the edges of the range. Sum, difference and product come back as return values, while WrapDiv
 * and WrapMod return a success flag and write through their last argument. The power and the
 * double conversion saturate at the range limits instead of wrapping. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>
#include <stdint.h>

#include "IntegerMath.h"

namespace {

struct BinaryCase {
    int64_t a, b, want;
};

TEST(IntegerMath, AddSubMultWrapModulo2To64)
{
    // INT64_MAX + 1 is 2^63, one past the range, and comes back as INT64_MIN.
    const BinaryCase adds[] = {
        {INT64_MAX, 1, INT64_MIN},
        {INT64_MIN, -1, INT64_MAX},
        {-5, 3, -2},
    };
    for (const BinaryCase& c : adds)
        EXPECT_EQ(WrapAdd(c.a, c.b), c.want) << c.a << " + " << c.b;
    const BinaryCase subs[] = {
        {INT64_MIN, 1, INT64_MAX},
        {0, INT64_MIN, INT64_MIN},
        {7, 9, -2},
    };
    for (const BinaryCase& c : subs)
        EXPECT_EQ(WrapSubtract(c.a, c.b), c.want) << c.a << " - " << c.b;
    // INT64_MAX * 2 is 2^64 - 2, which reads as -2 in 64 signed bits; 2^32 * 2^32 is exactly 2^64
    // and leaves 0.
    const BinaryCase mults[] = {
        {INT64_MAX, 2, -2},
        {INT64_MIN, -1, INT64_MIN},
        {4294967296LL, 4294967296LL, 0},
        {-6, 7, -42},
    };
    for (const BinaryCase& c : mults)
        EXPECT_EQ(WrapMultiply(c.a, c.b), c.want) << c.a << " * " << c.b;
}

TEST(IntegerMath, DivTruncatesTowardZeroAndModTakesTheDividendsSign)
{
    // INT64_MIN / -1 would be 2^63, which does not fit. Plain C++ division leaves that undefined,
    // so the helper has to answer it apart from the ordinary quotients.
    const BinaryCase divs[] = {
        {7, -2, -3}, {-7, 2, -3}, {-7, -2, 3}, {INT64_MIN, -1, INT64_MIN}, {INT64_MIN, 1, INT64_MIN},
    };
    for (const BinaryCase& c : divs) {
        // No row wants 99, so an output that was never written shows up as a mismatch.
        int64_t q = 99;
        EXPECT_TRUE(WrapDiv(c.a, c.b, q)) << c.a << " / " << c.b;
        EXPECT_EQ(q, c.want) << c.a << " / " << c.b;
    }
    // -7 is -3 * 2 - 1, hence the remainder -1.
    const BinaryCase mods[] = {
        {-7, 2, -1}, {7, -2, 1}, {INT64_MIN, -1, 0}, {INT64_MAX, -1, 0}, {10, 5, 0},
    };
    for (const BinaryCase& c : mods) {
        int64_t r = 99;
        EXPECT_TRUE(WrapMod(c.a, c.b, r)) << c.a << " % " << c.b;
        EXPECT_EQ(r, c.want) << c.a << " % " << c.b;
    }
}

TEST(IntegerMath, ZeroDivisorFailsAndLeavesTheOutput)
{
    // One variable goes through both failing calls, so a write by either would show.
    int64_t out = 42;
    EXPECT_FALSE(WrapDiv(5, 0, out));
    EXPECT_FALSE(WrapMod(5, 0, out));
    EXPECT_EQ(out, 42);
}

TEST(IntegerMath, PowByBinaryExponentiationInDoubles)
{
    // The wants follow from a result in doubles that is then cut to an integer: 2 to the -1 is 0.5
    // and gives 0, and -2 to the 65 lies below the range and gives INT64_MIN.
    struct Case {
        int64_t base;
        int32_t exponent;
        int64_t want;
    } cases[] = {
        {5, 0, 1},
        {0, 0, 1},
        {2, -1, 0},
        {1, -7, 1},
        {-1, -3, -1},
        {-1, 4, 1},
        {10, 18, 1000000000000000000LL},
        {-2, 63, INT64_MIN},
        {3, 5, 243},
        {2, 64, INT64_MAX},     // beyond the range: saturates
        {0, -1, INT64_MAX},     // 1 / 0 is an infinity
        {-2, 65, INT64_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntegerPow(c.base, c.exponent), c.want) << c.base << " ** " << c.exponent;
}

TEST(IntegerMath, DoubleConversionTruncatesAndSaturates)
{
    // 9223372036854775808.0 is 2^63, one above INT64_MAX, and must saturate, while its negative is
    // exactly INT64_MIN and fits. NaN gives 0.
    struct Case {
        double value;
        int64_t want;
    } cases[] = {
        {-2.9, -2},
        {2.9, 2},
        {9.3e18, INT64_MAX},
        {-9.3e18, INT64_MIN},
        {9223372036854775808.0, INT64_MAX},
        {-9223372036854775808.0, INT64_MIN},
        {1.0 / 0.0, INT64_MAX},
        {-1.0 / 0.0, INT64_MIN},
        {0.0 / 0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleToInt64(c.value), c.want) << "value " << c.value;
}

}  // namespace
