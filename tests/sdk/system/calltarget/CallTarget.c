/* A library for the call bridge's tests: exports of every argument mix.
 * Each function weighs its arguments by position, so that a swapped or
 * misplaced argument changes the answer. */
#include <stddef.h>
#include <wchar.h>

#define EXPORT __declspec(dllexport)

static int calls = 0;

EXPORT void __cdecl Touch(void) { ++calls; }
EXPORT int __cdecl TouchCount(void) { return calls; }

EXPORT int __cdecl AddInts(int a, int b) { return a * 10 + b; }

EXPORT int __stdcall EightInts(int a, int b, int c, int d, int e, int f, int g, int h)
{
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h;
}

EXPORT long long __cdecl Int64Mix(long long a, int b, long long c)
{
    return a * 3 + (long long)b * 1000 + c;
}

EXPORT unsigned long long __cdecl BothHalves(void) { return 0x1234567800ABCDEFull; }

EXPORT float __cdecl FloatMix(float a, int b, float c, double d, float e, int f)
{
    return a + (float)b * 10.0f + c * 100.0f + (float)d * 1000.0f + e * 10000.0f + (float)f * 100000.0f;
}

EXPORT double __stdcall DoubleMix(int a, double b, float c, long long d, double e, float f, int g,
                                  double h)
{
    return a + b * 10.0 + c * 100.0 + (double)d * 1000.0 + e * 10000.0 + f * 100000.0 +
           g * 1000000.0 + h * 10000000.0;
}

EXPORT double __cdecl Half(double x) { return x / 2.0; }

/* Integer and pointer arguments in the places where floats would go. */
EXPORT int __cdecl TextLength(const char* a, int b, const wchar_t* c, int* d, const char* e)
{
    int n = 0;
    while (a[n]) ++n;
    *d = n + b + (int)wcslen(c) + (e[0] - '0');
    return n;
}

EXPORT char* __cdecl Upper(char* text)
{
    char* p;
    for (p = text; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
    return text;
}

EXPORT const wchar_t* __cdecl WideGreeting(void) { return L"wide \x00e9t\x00e9"; }
EXPORT const char* __cdecl NullText(void) { return NULL; }

static int cell = 7;
EXPORT int* __cdecl CellAddress(void) { return &cell; }
