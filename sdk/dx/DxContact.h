// The contact tests behind the entity collision test: the point of a
// triangle nearest to a point, sphere against triangle, and the overlap of
// two axis-aligned or two oriented boxes. Nothing here touches a device.
#pragma once

#include <d3dx9math.h>

#include "DxGeometry.h"

// The point of triangle (a, b, c) nearest to p, found by the region of the
// triangle p lies in. A triangle whose corners are in one line (or one
// point) answers the nearest point of its longest edge.
void DxClosestPointOnTriangle(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b,
                              const D3DXVECTOR3& c, D3DXVECTOR3* out);
// triangle: three consecutive corners. Touching counts. closest may be null;
// on a hit it holds the triangle's point nearest to the centre, on a miss it
// may be left as it was.
bool DxSphereHitsTriangle(const D3DXVECTOR3* triangle, D3DXVECTOR3* closest, const D3DXVECTOR3& centre,
                          float radius);
// Touching boxes overlap.
bool DxBoxesOverlap(const SDxBox& a, const SDxBox& b);
// The separating-axis test over the fifteen axes; touching boxes overlap.
bool DxOrientedBoxesOverlap(const SDxOrientedBox& a, const SDxOrientedBox& b);
