// Value types and pure functions shared by the scene classes: the
// axis-aligned box with its fixed corner order, the oriented box, angles,
// rounding and the ray-against-box test. Nothing here touches a device.
#pragma once

#include <d3dx9math.h>

// The axis-aligned box. Corners 0-3 walk round the bottom face (min.y),
// 4-7 the top face, corner 4 above 2, 5 above 3, 6 above 0 and 7 above 1;
// the bounding lines of the transform base depend on this order.
struct SDxBox {
    D3DXVECTOR3 min = D3DXVECTOR3(0, 0, 0);
    D3DXVECTOR3 max = D3DXVECTOR3(0, 0, 0);

    float GetWidth() const { return max.x - min.x; }
    float GetDepth() const { return max.z - min.z; }
    void GetCorners(D3DXVECTOR3 corners[8]) const;
    // Empty: extending it by one point makes it that point.
    void SetEmpty();
    void SetZero();
    void Extend(const D3DXVECTOR3& point);
    // The axis-aligned box around this box's corners transformed by matrix.
    void Transform(SDxBox* out, const D3DXMATRIX& matrix) const;
};

struct SDxOrientedBox {
    D3DXVECTOR3 center = D3DXVECTOR3(0, 0, 0);
    D3DXVECTOR3 axis[3] = {D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1)};
    float extent[3] = {0, 0, 0};

    void FromBox(const SDxBox& box);
    // Same corner order as SDxBox, with the signs of the half extents.
    void GetCorners(D3DXVECTOR3 corners[8]) const;
    void FromCorners(const D3DXVECTOR3 corners[8]);
    void Transform(const D3DXMATRIX& matrix);
};

const float DX_PI = 3.1415927f;
const float DX_TWO_PI = 6.2831855f;
const float DX_HALF_PI = 1.5707964f;
const float DX_QUARTER_PI = 0.7853982f;

// floor(x) below a fraction of 0.5, else ceil(x): 2.5 gives 3, -2.5 gives -2.
float DxRoundHalfUp(float x);
// An angle in [0, 2*pi).
float DxNormalizeAngle(float a);
// atan2(bx - ax, by - ay); -1 for two equal points (no direction).
float DxAngle2D(float ax, float ay, float bx, float by);
// Yaw and pitch that turn the forward axis (0, 0, 1) towards to; false, and
// nothing written, when the two points are equal.
bool DxDirectionAngles(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float* yaw, float* pitch);
// The slab test; with fromOrigin the ray starts at origin, else the whole
// line counts. A grazing ray hits.
bool DxRayHitsBox(const D3DXVECTOR3& direction, const D3DXVECTOR3& origin, const SDxBox& box,
                  float maxDistance, bool fromOrigin);
