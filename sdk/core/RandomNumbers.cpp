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
    // rand() is below 32768, so the product stays below n.
    return int(double(rand()) * (1.0 / 32768.0) * double(n));
}

float RandomFloat(float a, float b)
{
    if (a == b) return a;
    float low = a < b ? a : b;
    float range = a < b ? b - a : a - b;
    return low + (float(rand()) / 32767.0f) * range;
}
