// Integer arithmetic of the script class Integer beyond the SDK's
// wrap-around operations (IntegerWrap.h).
#pragma once

#include <stdint.h>

#include "IntegerWrap.h"

// Quotient truncated toward zero and remainder with the sign of a. False for
// a zero divisor (out untouched). INT64_MIN / -1 wraps to INT64_MIN with the
// remainder 0, where the processor's own division would trap.
bool WrapDiv(int64_t a, int64_t b, int64_t& quotient);
bool WrapMod(int64_t a, int64_t b, int64_t& remainder);

// A double as a 64-bit integer, truncated toward zero. Values beyond the
// range saturate at its ends and NaN gives 0, so that a conversion never
// depends on what the processor makes of an invalid one.
int64_t DoubleToInt64(double value);

// value ** exponent computed in doubles by binary exponentiation on the
// exponent's magnitude (a negative exponent divides 1 by the power), then
// truncated back to an integer.
int64_t IntegerPow(int64_t value, int32_t exponent);
