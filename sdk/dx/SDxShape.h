// SDxShape: a scene object whose geometry is a list of textured triangles
// made by program code. The polygons stay editable records; every edit (while
// autoRebuild is set) rebuilds one vertex buffer, drawn with one texture for
// the whole shape or one texture per polygon.
#pragma once

#include <cstddef>

#include "SArray.h"
#include "SDxObject.h"

class SDxTexture;
class SImage;
class SDxDecal;

struct D3DXTRI3 {
    D3DXVECTOR3 p[3];
};

struct D3DXTRI2 {
    D3DXVECTOR2 uv[3];
};

enum SDxCollision { DXCOLLISION_NONE = 0, DXCOLLISION_OBSTACLE = 1, DXCOLLISION_PLATFORM = 2 };

// The vertex of every shape buffer: position, normal, one texture coordinate.
struct SDxVertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    D3DXVECTOR2 uv;
};
const DWORD DX_VERTEX_FORMAT = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

struct SDxPoly {
    // Counter-clockwise seen from the side the polygon faces.
    D3DXTRI3 triangle = {};
    D3DXTRI2 uv = {};
    SDxTexture* texture = nullptr;
    uint8_t collision = 0;

    D3DXVECTOR3 GetNormal() const;
};

class SDxShape : public SDxObject {
public:
    // Far beyond any shape a program builds; keeps the buffer size in range.
    static const size_t kMaxPolygons = 1000000;

    explicit SDxShape(SDxLayer* layer);
    ~SDxShape() override;

    void Rebuild() override;
    void Render() override;
    int GetPolygonCount() override { return polys.GetCount(); }
    bool Pick(DxPickQuery& query) override;

    void Clear();
    void SetTexture(SDxTexture* value) { texture = value; }
    SDxTexture* GetTexture() const { return texture; }
    // Null when the shape already holds kMaxPolygons.
    SDxPoly* AddPolygon(const D3DXTRI3& triangle, const D3DXTRI2* uv, SDxTexture* texture, uint8_t collision);
    SDxPoly* GetPolygon(int index) const;
    bool RemovePolygon(SDxPoly* poly);
    int FindPolygonTexture(int start, SDxTexture* texture) const;
    int ReplacePolygonTexture(SDxTexture* oldTexture, SDxTexture* newTexture);
    void MovePolygons(float x, float y, float z);
    void RotatePolygons(float x, float y, float z);
    bool GetWorldTriangle(int index, D3DXTRI3* out) const;
    // Frees the editable records and keeps the last built buffer (static
    // geometry such as the sky ball).
    bool DropPolygons();
    bool CreateBallPolygons(SDxTexture* top, float width, float height, float depth, SDxTexture* bottom,
                            bool topHalf, bool bottomHalf, bool inside, int longCount, int latCount);
    // Builders of ready-made geometry (DxShapeBuilder.cpp). Each answers
    // false, before anything changes, for invalid sizes or counts and when
    // the shape would pass kMaxPolygons.
    bool CreateGridPolygons(SDxTexture* gridTexture, float width, float length, int columns, int rows, float u,
                            float v);
    bool CreateEllipsePolygons(SDxTexture* ringTexture, float outerWidth, float outerDepth, float innerWidth,
                               float innerDepth, float perimeter, int faceCount, bool toUp);
    bool CreatePipePolygons(SDxTexture* pipeTexture, float width1, float depth1, float width2, float depth2,
                            float height, float perimeter, bool inside, int faceCount, float uRepeat, float vTop,
                            float vBottom, bool bottomCap, bool topCap, SDxTexture* bottomTexture,
                            SDxTexture* topTexture);
    // textures: front, back, left, right, top, bottom; may be null.
    bool CreateBoxPolygons(const D3DXVECTOR3& size, SDxTexture* const* textures, bool inside);
    // textures: back, sides, top, bottom; may be null.
    bool CreateWedgePolygons(const D3DXVECTOR3& size, SDxTexture* const* textures);
    // The opaque pixels of the image as upright rectangles on z = 0; the
    // texture used (a new engine texture when none is given), or null.
    SDxTexture* CreateImagePolygons(float width, float height, SImage* image, SDxTexture* imageTexture);

    // Decals (SDxDecal.cpp).
    bool NewDecal(int polygonIndex, const D3DXVECTOR3& worldPosition, float width, float height,
                  SDxTexture* decalTexture, float angle, float minimumDistance, float offset);
    void RemoveAllDecals();
    int GetDecalCount() const { return decals.GetCount(); }
    SDxDecal* GetDecal(int index) const { return decals.Get(index); }
    int GetDecalCounter() const { return decalCounter; }
    IDirect3DVertexBuffer9* GetDecalBuffer() const { return decalBuffer; }

    void SetAutoRebuild(bool on) { autoRebuild = on ? 1 : 0; }
    int GetTriangleCount() const { return triangleCount; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return vertexBuffer; }

private:
    bool BuildVertexBuffer();
    void ReleaseBuffer();
    void DeletePolygons();
    bool HasRoomFor(uint64_t more) const;
    void ApplyBuilderTexture(SDxTexture* builderTexture);
    void FinishBuild(uint8_t savedRebuild);
    void AddRing(SDxTexture* ringTexture, float outerWidth, float outerDepth, float innerWidth, float innerDepth,
                 float perimeter, int faceCount, bool toUp, float y);
    bool BuildDecalBuffer();
    void RenderDecals();
    void AddBallHalf(SDxTexture* texture, float rx, float ry, float rz, bool bottom, bool inside, int longCount,
                     int latCount);

    int vertexFormat = DX_VERTEX_FORMAT;
    SArray<SDxPoly*> polys;
    int triangleCount = 0;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    SDxTexture* texture = nullptr;
    int decalCounter = 0;
    SArray<SDxDecal*> decals;
    IDirect3DVertexBuffer9* decalBuffer = nullptr;
};
