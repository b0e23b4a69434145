/*
 * Computes boxes, angles and a ray test from plain values, without shared state. Both box types
 * are transformed by way of their eight corners: the axis-aligned one is bounded afresh around the
 * moved points, the oriented one is rebuilt from them. The rebuilding relies on the fixed corner
 * order, so the functions that write corners and the one that reads them must change together.
 */
#include "DxGeometry.h"

#include <cfloat>
#include <cmath>

void SDxBox::GetCorners(D3DXVECTOR3 c[8]) const
{
    c[0] = D3DXVECTOR3(min.x, min.y, min.z);
    c[1] = D3DXVECTOR3(max.x, min.y, min.z);
    c[2] = D3DXVECTOR3(max.x, min.y, max.z);
    c[3] = D3DXVECTOR3(min.x, min.y, max.z);
    c[4] = D3DXVECTOR3(max.x, max.y, max.z);
    c[5] = D3DXVECTOR3(min.x, max.y, max.z);
    c[6] = D3DXVECTOR3(min.x, max.y, min.z);
    c[7] = D3DXVECTOR3(max.x, max.y, min.z);
}

void SDxBox::SetEmpty()
{
    // The box is inside out on purpose: the first point passed to Extend then replaces both min
    // and max. For that reason Extend tests the two sides independently, without an else.
    min = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
    max = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

void SDxBox::SetZero()
{
    min = D3DXVECTOR3(0, 0, 0);
    max = D3DXVECTOR3(0, 0, 0);
}

void SDxBox::Extend(const D3DXVECTOR3& p)
{
    if (min.x > p.x) min.x = p.x;
    if (max.x < p.x) max.x = p.x;
    if (min.y > p.y) min.y = p.y;
    if (max.y < p.y) max.y = p.y;
    if (min.z > p.z) min.z = p.z;
    if (max.z < p.z) max.z = p.z;
}

void SDxBox::Transform(SDxBox* out, const D3DXMATRIX& matrix) const
{
    D3DXVECTOR3 corners[8];
    GetCorners(corners);
    SDxBox result;
    result.SetEmpty();
    // All eight corners are needed, since a rotation can make any of them the outermost. A cube
    // with half side 1 turned by 45 degrees about y comes out about 1.414 wide on each side of its
    // centre in x and z.
    for (D3DXVECTOR3& corner : corners) {
        D3DXVECTOR3 moved;
        D3DXVec3TransformCoord(&moved, &corner, &matrix);
        result.Extend(moved);
    }
    *out = result;
}

void SDxOrientedBox::FromBox(const SDxBox& box)
{
    center = (box.min + box.max) * 0.5f;
    axis[0] = D3DXVECTOR3(1, 0, 0);
    axis[1] = D3DXVECTOR3(0, 1, 0);
    axis[2] = D3DXVECTOR3(0, 0, 1);
    extent[0] = (box.max.x - box.min.x) * 0.5f;
    extent[1] = (box.max.y - box.min.y) * 0.5f;
    extent[2] = (box.max.z - box.min.z) * 0.5f;
}

void SDxOrientedBox::GetCorners(D3DXVECTOR3 c[8]) const
{
    static const signed char signs[8][3] = {
        {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1},
        {1, 1, 1},    {-1, 1, 1},  {-1, 1, -1}, {1, 1, -1},
    };
    for (int i = 0; i < 8; ++i) {
        c[i] = center;
        for (int a = 0; a < 3; ++a)
            c[i] += axis[a] * (float(signs[i][a]) * extent[a]);
    }
}

void SDxOrientedBox::FromCorners(const D3DXVECTOR3 c[8])
{
    D3DXVECTOR3 sum(0, 0, 0);
    for (int i = 0; i < 8; ++i)
        sum += c[i];
    center = sum * 0.125f;
    // Corners 1, 6 and 3 differ from corner 0 only along axis 0, 1 and 2 respectively, so these
    // three edges give the axes and the full side lengths.
    const int ends[3] = {1, 6, 3};
    for (int a = 0; a < 3; ++a) {
        D3DXVECTOR3 edge = c[ends[a]] - c[0];
        extent[a] = D3DXVec3Length(&edge) * 0.5f;
        D3DXVec3Normalize(&axis[a], &edge);
    }
    // A flat box has a zero edge, whose normalised axis D3DX answers as zero;
    // a zero axis would never separate anything in the overlap test. It gets
    // a unit axis (extent 0) square to the others where they allow it.
    for (int a = 0; a < 3; ++a) {
        if (extent[a] > 0.0f)
            continue;
        extent[a] = 0.0f;
        D3DXVECTOR3 square;
        // The operands are taken in cyclic order to keep the handedness: for a box flat in y, axis
        // 2 cross axis 0 is z cross x, which is y.
        D3DXVec3Cross(&square, &axis[(a + 1) % 3], &axis[(a + 2) % 3]);
        if (D3DXVec3LengthSq(&square) > 0.0f) {
            D3DXVec3Normalize(&axis[a], &square);
            continue;
        }
        // Reached when the cross product vanishes, as when a second edge is zero too. For a
        // segment along x, axis 1 becomes the world y axis here, and the next round gets z from x
        // cross y.
        axis[a] = D3DXVECTOR3(a == 0 ? 1.0f : 0.0f, a == 1 ? 1.0f : 0.0f, a == 2 ? 1.0f : 0.0f);
    }
}

void SDxOrientedBox::Transform(const D3DXMATRIX& matrix)
{
    D3DXVECTOR3 corners[8];
    GetCorners(corners);
    // The corners keep their order, so FromCorners can read them back; any scaling in the matrix
    // ends up in the extents.
    for (D3DXVECTOR3& corner : corners) {
        D3DXVECTOR3 moved;
        D3DXVec3TransformCoord(&moved, &corner, &matrix);
        corner = moved;
    }
    FromCorners(corners);
}

float DxRoundHalfUp(float x)
{
    float down = std::floor(x);
    return x - down < 0.5f ? down : std::ceil(x);
}

float DxNormalizeAngle(float a)
{
    if (a >= 0.0f && a < DX_TWO_PI)
        return a;
    // The arc cosine folds the angle into 0 to pi, and the sign of the sine tells which half it
    // came from. For -pi/2 it gives pi/2, the sine is negative, and the result is 3*pi/2.
    float r = std::acos(std::cos(a));
    if (r > DX_PI)
        r = DX_PI;
    if (std::sin(a) < 0.0f)
        r = DX_TWO_PI - r;
    // A tiny negative angle has a cosine that rounds to 1, so r becomes exactly 2*pi above and
    // must wrap to 0 to stay in the half-open range.
    if (r >= DX_TWO_PI)
        r = 0.0f;
    return r;
}

float DxAngle2D(float ax, float ay, float bx, float by)
{
    if (bx == ax && ay == by)
        return -1.0f;
    // The x difference comes first, so angle 0 points along the second coordinate and pi/2 along
    // positive x.
    return std::atan2(bx - ax, by - ay);
}

bool DxDirectionAngles(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float* yaw, float* pitch)
{
    D3DXVECTOR3 d = to - from;
    float len = D3DXVec3Length(&d);
    if (len == 0.0f)
        return false;
    // A vertical direction has no heading: DxAngle2D answers -1 and the yaw becomes 0. The pitch
    // is the angle from straight up less pi/2, so level is 0, straight down pi/2, and straight up
    // -pi/2, normalised to 3*pi/2.
    float y = DxAngle2D(0, 0, d.x, d.z);
    *yaw = y == -1.0f ? 0.0f : y;
    *pitch = DxNormalizeAngle(std::acos(d.y / len) - DX_HALF_PI);
    return true;
}

bool DxRayHitsBox(const D3DXVECTOR3& direction, const D3DXVECTOR3& origin, const SDxBox& box,
                  float maxDistance, bool fromOrigin)
{
    // The range of t still inside every slab so far. It counts in lengths of direction, so
    // maxDistance is a true distance only for a unit vector.
    float tmin = fromOrigin ? 0.0f : -FLT_MAX;
    float tmax = maxDistance;
    const float* d = &direction.x;
    const float* o = &origin.x;
    const float* lo = &box.min.x;
    const float* hi = &box.max.x;
    for (int a = 0; a < 3; ++a) {
        // Parallel to this slab, where the division below would blow up: the origin must already
        // lie between the two planes.
        if (std::fabs(d[a]) < FLT_EPSILON) {
            if (o[a] < lo[a] || o[a] > hi[a])
                return false;
            continue;
        }
        float ood = 1.0f / d[a];
        float t1 = (lo[a] - o[a]) * ood;
        float t2 = (hi[a] - o[a]) * ood;
        // A negative direction meets the high plane first. From 3 along -1 towards a slab 0 to 1,
        // t1 is 3 and t2 is 2, and the swap restores near before far.
        if (t1 > t2) {
            float t = t1;
            t1 = t2;
            t2 = t;
        }
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax)
            return false;
    }
    return true;
}
