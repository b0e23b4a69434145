/*
 * Gives integer division, conversion and powers a defined result for inputs that plain C++ leaves
 * undefined.
 */
#include "IntegerMath.h"

#include <math.h>

bool WrapDiv(int64_t a, int64_t b, int64_t& quotient)
{
    if (b == 0)
        return false;
    quotient = WrapDivide(a, b);
    return true;
}

bool WrapMod(int64_t a, int64_t b, int64_t& remainder)
{
    if (b == 0)
        return false;
    remainder = WrapRemainder(a, b);
    return true;
}

int64_t DoubleToInt64(double value)
{
    if (isnan(value))
        return 0;
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    if (value >= 9223372036854775808.0)
        return INT64_MAX;
    if (value <= -9223372036854775808.0)
        return INT64_MIN;
    return (int64_t)value;
}

int64_t IntegerPow(int64_t value, int32_t exponent)
{
    double base = (double)value;
    // Negating as unsigned gives INT32_MIN its magnitude 2^31, which no int32_t holds.
    uint32_t bits = exponent < 0 ? 0u - (uint32_t)exponent : (uint32_t)exponent;
    double power = 1.0;
    // Exponent 5 is binary 101, so base and base^4 are multiplied in. For 0 ** -1 the result is
    // infinity, which saturates to INT64_MAX.
    for (; bits; bits >>= 1) {
        if (bits & 1)
            power *= base;
        base *= base;
    }
    if (exponent < 0)
        power = 1.0 / power;
    return DoubleToInt64(power);
}
