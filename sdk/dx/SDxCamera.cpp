/*
 * Turns a position and axes into view matrices, and lens settings into a projection. A change of
 * lens reaches the device at once through UpdateProjection, while the view is only stored until
 * Apply is called. GetRay runs both backwards, from a board point to a world ray.
 */
#include "SDxCamera.h"

#include "SDx.h"

SDxCamera::SDxCamera(SDxLayer* owner) : SDxMotion(owner)
{
    kind = DXKIND_CAMERA;
    D3DXMatrixIdentity(&projection);
    D3DXMatrixIdentity(&skyView);
    D3DXMatrixIdentity(&view);
    UpdateProjection();
}

void SDxCamera::UpdateTransform(int what)
{
    SDxMotion::UpdateTransform(what);
    D3DXVECTOR3 origin(0, 0, 0);
    D3DXMatrixLookAtLH(&skyView, &origin, &forward, &up);
    D3DXVECTOR3 at = position + forward;
    D3DXMatrixLookAtLH(&view, &position, &at, &up);
}

void SDxCamera::Apply()
{
    if (device)
        device->SetTransform(D3DTS_VIEW, &view);
}

void SDxCamera::SetFov(float radians)
{
    fov = radians;
    UpdateProjection();
}

void SDxCamera::SetRatio(float value)
{
    ratio = value;
    UpdateProjection();
}

void SDxCamera::SetMinDistance(float distance)
{
    minDistance = distance;
    UpdateProjection();
}

void SDxCamera::SetMaxDistance(float distance)
{
    maxDistance = distance;
    UpdateProjection();
}

void SDxCamera::UpdateProjection()
{
    // Without a device the projection keeps its previous value, at first the identity.
    if (!device)
        return;
    D3DXMatrixPerspectiveFovLH(&projection, fov, ratio, minDistance, maxDistance);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

void SDxCamera::GetRay(D3DXVECTOR3* origin, D3DXVECTOR3* direction, float x, float y)
{
    // One negative coordinate replaces both.
    if (x < 0.0f || y < 0.0f)
        engine->GetCursorBoardPosition(&x, &y, true);
    float px = 2.0f * x / engine->GetBoardWidth() - 1.0f;
    float py = 2.0f * y / engine->GetBoardHeight() - 1.0f;
    // Dividing by the projection's scales gives the view-space direction at depth 1. Board y grows
    // downwards, hence the minus: on a 100 by 100 board, (75, 25) gives px 0.5 and py -0.5, right
    // of centre and above it.
    D3DXVECTOR3 v(px / projection._11, -py / projection._22, 1.0f);
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &view);
    *origin = D3DXVECTOR3(inverse._41, inverse._42, inverse._43);
    D3DXVECTOR3 d = v.x * D3DXVECTOR3(inverse._11, inverse._12, inverse._13) +
                    v.y * D3DXVECTOR3(inverse._21, inverse._22, inverse._23) +
                    v.z * D3DXVECTOR3(inverse._31, inverse._32, inverse._33);
    D3DXVec3Normalize(direction, &d);
}
