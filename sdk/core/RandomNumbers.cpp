#include "RandomNumbers.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>

void Randomize()
{
    srand(timeGetTime());
}

int RandomInt(unsigned int n)
{
    // rand() is below 32768, so the product stays below n. An int cannot hold
    // draws beyond 2^31 - 1: larger ranges draw from the part it can hold,
    // which keeps the answer within 0..n-1.
    double range = n > 0x80000000u ? 2147483648.0 : double(n);
    return int(double(rand()) * (1.0 / 32768.0) * range);
}

float RandomFloat(float a, float b)
{
    if (a == b) return a;
    float low = a < b ? a : b;
    float range = a < b ? b - a : a - b;
    return low + (float(rand()) / 32767.0f) * range;
}
