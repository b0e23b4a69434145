// 64-bit integer arithmetic as scripts expect it: two's complement
// wrap-around on overflow, which signed C++ arithmetic leaves undefined, so
// every operation is done on unsigned values. Division and remainder avoid
// the processor's trap for the smallest integer divided by -1 (the quotient
// wraps to itself, the remainder is 0); a zero divisor is the caller's to
// refuse.
#pragma once

inline long long WrapAdd(long long a, long long b)
{
    return static_cast<long long>(static_cast<unsigned long long>(a) +
                                  static_cast<unsigned long long>(b));
}

inline long long WrapSubtract(long long a, long long b)
{
    return static_cast<long long>(static_cast<unsigned long long>(a) -
                                  static_cast<unsigned long long>(b));
}

inline long long WrapMultiply(long long a, long long b)
{
    return static_cast<long long>(static_cast<unsigned long long>(a) *
                                  static_cast<unsigned long long>(b));
}

inline long long WrapDivide(long long a, long long b)
{
    return b == -1 ? WrapSubtract(0, a) : a / b;
}

inline long long WrapRemainder(long long a, long long b)
{
    return b == -1 ? 0 : a % b;
}
