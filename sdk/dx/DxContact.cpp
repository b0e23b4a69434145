#include "DxContact.h"

#include <cfloat>
#include <cmath>

namespace {

// Written out: D3DX's own dot product is a library call here.
inline float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void ClosestPointOnSegment(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b, D3DXVECTOR3* out)
{
    D3DXVECTOR3 ab = b - a;
    float length = Dot(ab, ab);
    if (!(length > 0.0f)) {
        *out = a;
        return;
    }
    D3DXVECTOR3 ap = p - a;
    float t = Dot(ap, ab) / length;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    *out = a + ab * t;
}

// A triangle without area: its corners lie in one line, and the longest
// edge covers the other two.
void ClosestPointOnFlatTriangle(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b,
                                const D3DXVECTOR3& c, D3DXVECTOR3* out)
{
    const D3DXVECTOR3* ends[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};
    int longest = 0;
    float most = -1.0f;
    for (int e = 0; e < 3; ++e) {
        D3DXVECTOR3 edge = *ends[e][1] - *ends[e][0];
        float length = Dot(edge, edge);
        if (length > most) {
            most = length;
            longest = e;
        }
    }
    ClosestPointOnSegment(p, *ends[longest][0], *ends[longest][1], out);
}

}  // namespace

void DxClosestPointOnTriangle(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b,
                              const D3DXVECTOR3& c, D3DXVECTOR3* out)
{
    // All six projections first: they do not depend on each other, so they
    // are worked out side by side instead of one region test at a time.
    D3DXVECTOR3 ab = b - a, ac = c - a;
    D3DXVECTOR3 ap = p - a, bp = p - b, cp = p - c;
    float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d1 <= 0.0f && d2 <= 0.0f) {
        *out = a;
        return;
    }
    if (d3 >= 0.0f && d4 <= d3) {
        *out = b;
        return;
    }
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        *out = a + ab * (d1 / (d1 - d3));
        return;
    }
    if (d6 >= 0.0f && d5 <= d6) {
        *out = c;
        return;
    }
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        *out = a + ac * (d2 / (d2 - d6));
        return;
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        *out = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        return;
    }
    // The sum is the squared area (times four): corners in one line leave
    // nothing to divide by, and the interior formula would answer NaN, so
    // that such a triangle could never be touched.
    float sum = va + vb + vc;
    if (!(sum > 0.0f)) {
        ClosestPointOnFlatTriangle(p, a, b, c, out);
        return;
    }
    float denom = 1.0f / sum;
    *out = a + ab * (vb * denom) + ac * (vc * denom);
}

namespace {

// Whether the sphere lies beside the triangle's bounding box on some axis
// by more than its radius: then no point of the triangle is in reach. The
// margin (a few hundred units of rounding at the centre's size) keeps every
// sphere whose answer the exact test could give either way for the exact
// test, so that the answers are the same with and without this one.
inline bool BesideTriangleBox(const D3DXVECTOR3* t, const D3DXVECTOR3& centre, float radius)
{
    // The exact test squares the radius: a negative one reaches as far.
    radius = std::fabs(radius);
    float reach = radius + 1e-5f * (radius + std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(centre.z));
    const float* p = &centre.x;
    bool beside = false;
    for (int axis = 0; axis < 3; ++axis) {
        float u = (&t[0].x)[axis], v = (&t[1].x)[axis], w = (&t[2].x)[axis];
        // Compares, not fmin and fmax: those are library calls here.
        float low = u < v ? u : v;
        low = w < low ? w : low;
        float high = u > v ? u : v;
        high = w > high ? w : high;
        // Bitwise, not short-circuit: one unpredictable branch instead of six.
        beside = beside | (low - p[axis] > reach) | (p[axis] - high > reach);
    }
    return beside;
}

}  // namespace

bool DxSphereHitsTriangle(const D3DXVECTOR3* triangle, D3DXVECTOR3* closest, const D3DXVECTOR3& centre,
                          float radius)
{
    // Most spheres of a scene are nowhere near most of its triangles.
    if (BesideTriangleBox(triangle, centre, radius))
        return false;
    D3DXVECTOR3 local;
    D3DXVECTOR3* point = closest ? closest : &local;
    DxClosestPointOnTriangle(centre, triangle[0], triangle[1], triangle[2], point);
    D3DXVECTOR3 d = *point - centre;
    return Dot(d, d) <= radius * radius;
}

bool DxBoxesOverlap(const SDxBox& a, const SDxBox& b)
{
    const float* aMin = &a.min.x;
    const float* aMax = &a.max.x;
    const float* bMin = &b.min.x;
    const float* bMax = &b.max.x;
    for (int i = 0; i < 3; ++i) {
        float apart = std::fabs((aMin[i] + aMax[i]) * 0.5f - (bMin[i] + bMax[i]) * 0.5f);
        if (apart > (aMax[i] - aMin[i]) * 0.5f + (bMax[i] - bMin[i]) * 0.5f)
            return false;
    }
    return true;
}

bool DxOrientedBoxesOverlap(const SDxOrientedBox& a, const SDxOrientedBox& b)
{
    float R[3][3], AbsR[3][3], t[3];
    D3DXVECTOR3 d = b.center - a.center;
    for (int i = 0; i < 3; ++i)
        t[i] = Dot(d, a.axis[i]);
    const float* ea = a.extent;
    const float* eb = b.extent;
    // Row by row, each of A's axes tested as soon as its row is known: most
    // pairs that are apart are told apart here.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Dot(a.axis[i], b.axis[j]);
            // The epsilon keeps the cross-product axes of nearly parallel
            // edges, which are near zero, from separating touching boxes.
            AbsR[i][j] = std::fabs(R[i][j]) + FLT_EPSILON;
        }
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float distance = std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]);
        if (distance > ra + eb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float distance = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (distance > ra + rb)
                return false;
        }
    }
    return true;
}
