// SDxCamera: the view point of a scene, a motion object whose position and
// axes make the view matrix, with a perspective projection. The sky view
// keeps the eye at the origin, so that the landscape turns with the camera
// but never comes closer.
#pragma once

#include "SDxMotion.h"

class SDxCamera : public SDxMotion {
public:
    explicit SDxCamera(SDxLayer* layer);

    void UpdateTransform(int what) override;
    // Sets the view matrix on the device.
    void Apply();
    // A per-frame hook of the frame step; no camera of this system uses it.
    virtual void Step() {}

    void SetFov(float radians);
    void SetRatio(float ratio);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    float GetFov() const { return fov; }
    float GetRatio() const { return ratio; }
    float GetMinDistance() const { return minDistance; }
    float GetMaxDistance() const { return maxDistance; }
    void UpdateProjection();
    // The ray from the eye through board point (x, y); a negative x or y
    // asks for the point under the mouse cursor.
    void GetRay(D3DXVECTOR3* origin, D3DXVECTOR3* direction, float x, float y);

    const D3DXMATRIX& GetProjection() const { return projection; }
    const D3DXMATRIX& GetView() const { return view; }
    const D3DXMATRIX& GetSkyView() const { return skyView; }

private:
    float fov = 1.0f;
    float ratio = 16.0f / 9.0f;
    float minDistance = 1.0f;
    float maxDistance = 65535.0f;
    D3DXMATRIX projection;
    D3DXMATRIX skyView;
    D3DXMATRIX view;
};
