// The sample codings of SWave's data: 8-bit samples unsigned around 128,
// 16- and 32-bit ones little-endian two's complement. Writing clamps to the
// width.
#pragma once

#include <stdint.h>

inline int64_t DecodeSample(const unsigned char* p, int bytes)
{
    if (bytes == 1)
        return (int64_t)p[0] - 128;
    if (bytes == 2)
        return (int16_t)(p[0] | (p[1] << 8));
    return (int32_t)(p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24));
}

inline void EncodeSample(unsigned char* p, int bytes, int64_t value)
{
    if (bytes == 1) {
        // Held before the bias is added: INT64_MAX + 128 would wrap.
        int64_t v = value < -128 ? -128 : (value > 127 ? 127 : value);
        p[0] = (unsigned char)(v + 128);
        return;
    }
    int64_t low = bytes == 2 ? -32768 : INT32_MIN;
    int64_t high = bytes == 2 ? 32767 : INT32_MAX;
    uint32_t v = (uint32_t)(value < low ? low : (value > high ? high : value));
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    if (bytes == 2)
        return;
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

// A product truncated toward zero and kept inside what an int64_t holds.
inline int64_t ScaledSample(double ratio, int64_t value)
{
    double x = ratio * (double)value;
    if (!(x == x))
        return 0;
    if (x >= 9.2e18)
        return INT64_MAX;
    if (x <= -9.2e18)
        return INT64_MIN;
    return (int64_t)x;
}
