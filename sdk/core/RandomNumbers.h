// The SDK's random numbers, drawn from the C run-time generator that every
// part of the system shares (rand/srand).
#pragma once

// Seeds the generator with the millisecond clock.
void Randomize();

// A random integer in 0..n-1 (0 for n = 0); never above 2^31 - 1.
int RandomInt(unsigned int n);

// A random float between a and b, both ends included.
float RandomFloat(float a, float b);
