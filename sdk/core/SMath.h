// Numeric services of the SDK: the arithmetic expression evaluator, rounding,
// the prime test, reduced ratios, eased interpolation, point tests and
// spherical coordinates.
#pragma once

#include "SString.h"

struct SPoint2D {
    double x, y;
};

struct SPoint3D {
    double x, y, z;
};

// x1 <= x2 and y1 <= y2; not normalised by the tests.
struct SRect2D {
    double x1, y1, x2, y2;
};

// Computes an expression of integers, doubles and double-quoted texts with
// the operators * / % + - << >> & ^ | (C precedence, left to right within a
// level), parentheses and 0x literals. The result as text (a text result in
// double quotes); the empty text for anything invalid or not computable.
SString CalculateExpression(const char* expression);

// Rounds x: mode -1 down, 1 up, otherwise to the nearest (halves up). With 1
// to 6 decimals the rounding works on the six-decimal text of x, so 2.675
// gives 2.68.
double RoundValue(int mode, int decimals, double x);

bool IsPrimeNumber(int n);

// 'numerator/denominator' reduced by the factors 2 to 10; empty when the
// denominator is 0 or nothing could be reduced.
SString RatioText(int denominator, int numerator);

double InterpCos(double ratio, double from, double to, bool easeStart, bool easeEnd);

// 0 outside, 1 inside, 2 on the border.
int IsPointInRect(const SRect2D& rect, const SPoint2D& point);

// True inside or on an edge; a and b are exchanged when the triangle runs the
// other way round.
bool IsPointInTriangle(SPoint2D& a, SPoint2D& b, const SPoint2D& c, const SPoint2D& point);

// Angles in radians; the polar angle is measured from the +y axis.
SPoint3D SphericalToCartesian(double radius, double polar, double azimuth);
bool CartesianToSpherical(const SPoint3D& point, double& radius, double& azimuth, double& polar);
