// SDxMotion: the base of everything that has a place and an orientation in
// a scene (scene objects and cameras): position, an orientation kept as a
// quaternion with the three local axes it gives, the world matrix, a local
// bounding box with optional bounding lines, a clip method for a cheap
// view-cone test and the grid cell of the position.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>

#include "DxGeometry.h"

class SDx;
class SDxLayer;
class SDxCamera;

enum SDxKind { DXKIND_PLAIN = 0, DXKIND_CAMERA = 1, DXKIND_SHAPE = 2, DXKIND_MESH = 3, DXKIND_BLOB = 4 };
enum SDxClipMethod { DXCLIP_NONE = 0, DXCLIP_SIMPLE = 1, DXCLIP_COMPLEX = 2 };
// What changed, for UpdateTransform.
enum SDxTransformReason { DXMOVED = 1, DXTURNED = 2 };

class SDxMotion {
public:
    explicit SDxMotion(SDxLayer* layer);
    virtual ~SDxMotion();
    SDxMotion(const SDxMotion&) = delete;
    SDxMotion& operator=(const SDxMotion&) = delete;

    virtual void UpdateTransform(int what);
    virtual void Rebuild() {}
    virtual void Render();
    // camera null: the engine's current camera.
    virtual bool IsCulled(SDxCamera* camera);

    void SetClipMethod(int method);
    int GetClipMethod() const { return clipMethod; }
    void ResetRotation();
    void ResetYPR();
    void Rotate(float yaw, float pitch, float roll);
    void SetYPR(float yaw, float pitch, float roll);
    void TurnTo(const D3DXVECTOR3& target, bool horizontal, bool vertical);
    void SetPosition(const D3DXVECTOR3& p);
    void SetPosition(float x, float y, float z);
    void SetX(float x);
    void SetY(float y);
    void SetZ(float z);
    const D3DXVECTOR3& GetPosition() const { return position; }
    float GetX() const { return position.x; }
    float GetY() const { return position.y; }
    float GetZ() const { return position.z; }
    const D3DXVECTOR3& Move(const D3DXVECTOR3& direction, float distance);
    // Along the forward axis in the horizontal plane (the free camera).
    void MoveFlat(float distance);
    void GetWorldBox(SDxBox* out) const;
    float GetMaxExtent() const;
    bool CreateBoundingLines(bool create);

    int GetKind() const { return kind; }
    int GetUserData() const { return userData; }
    void SetUserData(int value) { userData = value; }
    intptr_t GetLinkWord() const { return linkWord; }
    void SetLinkWord(intptr_t value) { linkWord = value; }
    SDx* GetEngine() const { return engine; }
    SDxLayer* GetLayer() const { return layer; }
    const D3DXMATRIX& GetWorld() const { return world; }
    const D3DXQUATERNION& GetRotation() const { return rotation; }
    const D3DXVECTOR3& GetRight() const { return right; }
    const D3DXVECTOR3& GetUp() const { return up; }
    const D3DXVECTOR3& GetForward() const { return forward; }
    const SDxBox& GetBox() const { return box; }
    void GetCell(int* x, int* y, int* z) const;
    bool HasBoundingLines() const { return boundingLines != nullptr; }

protected:
    SDx* engine;
    SDxLayer* layer;
    IDirect3DDevice9* device;
    int kind = DXKIND_PLAIN;
    int cellX = 0, cellY = 0, cellZ = 0;
    // The script object made for this one (pointer-sized on 64-bit).
    intptr_t linkWord = 0;
    uint8_t autoRebuild = 1;
    int userData = 0;
    int clipMethod = DXCLIP_NONE;
    D3DXMATRIX world;
    D3DXVECTOR3 right, up, forward;
    D3DXQUATERNION rotation;
    D3DXMATRIX rotationMatrix;
    D3DXVECTOR3 position = D3DXVECTOR3(0, 0, 0);
    SDxBox box;
    IDirect3DVertexBuffer9* boundingLines = nullptr;

private:
    void UpdateCell();
    bool PointInCone(const D3DXVECTOR3& point, const D3DXVECTOR3& eye, const D3DXVECTOR3& f, float c) const;
};

// A grid cell index: coordinate / size truncated towards zero, held to the
// int range (a far object must not overflow the conversion).
int DxGridCell(float coordinate, float size);
