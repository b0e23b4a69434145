// SDxDecal: a textured patch laid on a shape's surface. The shape's
// triangles that face the decal closely enough are clipped against the
// decal's box (its width and height across the surface, one local unit in
// front and behind), and the pieces are kept as a fan of triangles with
// their own texture coordinates. All positions are in the shape's local
// space.
#pragma once

#include <d3dx9.h>

#include <cstdint>

#include "SArray.h"

class SDxShape;
class SDxTexture;

class SDxDecal {
public:
    // Clipping a triangle against six planes leaves at most nine corners.
    static constexpr int kMaxClipVertices = 9;

    struct ClipVertex {
        D3DXVECTOR3 position;
        D3DXVECTOR3 normal;
    };
    struct Triangle {
        uint32_t index[3];
    };

    SDxDecal() = default;
    SDxDecal(const SDxDecal&) = delete;
    SDxDecal& operator=(const SDxDecal&) = delete;

    void Init(const D3DXVECTOR3& tangent, SDxTexture* texture, const D3DXVECTOR3& centre, const D3DXVECTOR3& normal,
              float width, float height, int number, float offset);
    void ClipShape(SDxShape* shape);
    // Clips the polygon in place against the six planes; answers the
    // corners left (0 as soon as one plane leaves none).
    int ClipPolygon(ClipVertex* vertices, int count) const;
    // Appends the clipped polygon as a fan.
    void AddPolygon(const ClipVertex* vertices, int count);
    void ComputeTexCoords();
    // Three vertices of the shape's vertex format per triangle; answers the
    // position after the last one written.
    uint8_t* WriteVertices(uint8_t* out) const;

    int GetTriangleCount() const { return triangles.GetCount(); }
    int GetVertexCount() const { return positions.GetCount(); }
    const D3DXVECTOR3& GetPosition(int index) const { return positions.Get(index); }
    const D3DXVECTOR2& GetTexCoord(int index) const { return texCoords.Get(index); }
    const D3DXCOLOR& GetColor(int index) const { return colours.Get(index); }
    const Triangle& GetTriangle(int index) const { return triangles.Get(index); }
    SDxTexture* GetTexture() const { return texture; }
    const D3DXVECTOR3& GetCentre() const { return centre; }
    const D3DXVECTOR3& GetTangent() const { return tangent; }
    const D3DXVECTOR3& GetBinormal() const { return binormal; }
    int GetNumber() const { return number; }

private:
    static int ClipToPlane(const ClipVertex* in, int count, const float* plane, ClipVertex* out);

    float epsilon = 0.25f;
    int number = 0;
    SDxTexture* texture = nullptr;
    float width = 0.0f, height = 0.0f;
    float offset = 0.0f;
    D3DXVECTOR3 centre = D3DXVECTOR3(0, 0, 0);
    D3DXVECTOR3 normal = D3DXVECTOR3(0, 0, 0);
    D3DXVECTOR3 binormal = D3DXVECTOR3(0, 0, 0);
    D3DXVECTOR3 tangent = D3DXVECTOR3(0, 0, 0);
    // left, right, bottom, top, front, back: (a, b, c, d), inside when
    // a x + b y + c z + d >= 0.
    float planes[6][4] = {};
    SArray<D3DXVECTOR3> positions;
    SArray<D3DXVECTOR2> texCoords;
    SArray<D3DXCOLOR> colours;
    SArray<Triangle> triangles;
};
