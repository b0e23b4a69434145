/*
 * These functions share no state between calls; each works from its arguments alone. RoundValue
 * goes through a decimal text to RoundWhole, and IsPointInTriangle judges each edge by the sign of
 * SignedArea, exchanging the caller's points when needed.
 */
#include "SMath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const double kPi = 3.14159265358979323846;

double RoundWhole(int mode, double x)
{
    if (mode == -1)
        return floor(x);
    if (mode == 1)
        return ceil(x);
    // Halves go towards positive infinity: 2.5 gives 3, -2.5 gives -2.
    return x - floor(x) < 0.5 ? floor(x) : ceil(x);
}

// Twice the signed area of the triangle u, v, w.
double SignedArea(const SPoint2D& u, const SPoint2D& v, const SPoint2D& w)
{
    return (u.x * v.y - u.y * v.x - v.y * w.x + v.x * w.y + u.y * w.x - u.x * w.y) / 2;
}

}  // namespace

double RoundValue(int mode, int decimals, double x)
{
    if (decimals <= 0)
        return RoundWhole(mode, x);
    if (decimals > 6)
        decimals = 6;
    // The point of the six-decimal text moves right, the number so written is
    // rounded, and the point moves back: no binary product gets in the way.
    char text[400];
    int length = _snprintf(text, sizeof text - 1, "%f", x);
    if (length <= 0)
        return x;
    text[length] = 0;
    char* point = strchr(text, '.');
    if (!point)
        return x;
    // With 2 decimals "2.675000" becomes "267.5000", which rounds to 268 and returns as 2.68.
    memmove(point, point + 1, decimals);
    point[decimals] = '.';
    double shifted = atof(text);
    return RoundWhole(mode, shifted) / pow(10.0, decimals);
}

bool IsPrimeNumber(int n)
{
    // The sign is dropped, so -7 counts as prime; widening first lets the smallest int be negated,
    // and d * d below cannot overflow.
    unsigned long long value = n < 0 ? 0ULL - static_cast<long long>(n) : n;
    if (value < 2)
        return false;
    if (value < 4)
        return true;
    if (value % 2 == 0)
        return false;
    for (unsigned long long d = 3; d * d <= value; d += 2)
        if (value % d == 0)
            return false;
    return true;
}

SString RatioText(int denominator, int numerator)
{
    if (denominator == 0)
        return SString("");
    bool reduced = false;
    for (int i = 10; i >= 2; --i) {
        if (numerator % i == 0 && denominator % i == 0) {
            numerator /= i;
            denominator /= i;
            reduced = true;
            // The loop's decrement makes this 10. 40/60 becomes 4/6, then 2/3; it ends because
            // each division shrinks the denominator.
            i = 11;  // start again at 10
        }
    }
    if (!reduced)
        return SString("");
    SString text;
    text.Format("%d/%d", numerator, denominator);
    return text;
}

double InterpCos(double t, double from, double to, bool easeStart, bool easeEnd)
{
    // The eased curve also passes 0.5 at t = 0.5, so easing only one half leaves no jump in the
    // middle.
    if ((t < 0.5 && easeStart) || (t >= 0.5 && easeEnd))
        t = (1 - cos(kPi * t)) / 2;
    return from + t * (to - from);
}

int IsPointInRect(const SRect2D& rect, const SPoint2D& p)
{
    if (p.x < rect.x1 || p.x > rect.x2 || p.y < rect.y1 || p.y > rect.y2)
        return 0;
    if (p.x == rect.x1 || p.x == rect.x2 || p.y == rect.y1 || p.y == rect.y2)
        return 2;
    return 1;
}

bool IsPointInTriangle(SPoint2D& a, SPoint2D& b, const SPoint2D& c, const SPoint2D& p)
{
    // A negative area means clockwise order with y upwards; the edge tests below need the other
    // order, and an area of 0 counts as inside.
    if (SignedArea(a, b, c) < 0) {
        SPoint2D swap = a;
        a = b;
        b = swap;
    }
    return !(SignedArea(a, p, c) < 0 || SignedArea(b, p, a) < 0 || SignedArea(c, p, b) < 0);
}

SPoint3D SphericalToCartesian(double r, double polar, double azimuth)
{
    SPoint3D p;
    p.x = r * sin(polar) * cos(azimuth);
    p.y = r * cos(polar);
    p.z = r * sin(polar) * sin(azimuth);
    return p;
}

bool CartesianToSpherical(const SPoint3D& p, double& radius, double& azimuth, double& polar)
{
    // z / x has no value here, so the outputs stay unwritten. Their order, azimuth before polar,
    // is the reverse of SphericalToCartesian's parameters.
    if (p.x == 0)
        return false;
    radius = sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    azimuth = atan(p.z / p.x);
    polar = acos(p.y / radius);
    return true;
}
