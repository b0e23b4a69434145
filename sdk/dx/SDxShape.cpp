/*
 * Geometry goes from polygon records into a vertex buffer and from there to the device. The
 * editing methods change the records and call Rebuild while autoRebuild is set; with it off, the
 * buffer lags behind the records until Rebuild is called. Render reads both buffer and records,
 * while Pick tests the records and the box measured by the last build. The shape owns its records
 * and its buffer; textures are plain pointers that this code does not free.
 */
#include "SDxShape.h"

#include <d3dx9mesh.h>

#include <cmath>

#include "SDx.h"
#include "SDxDecal.h"
#include "SDxTexture.h"

// The cross product of the two edges leaving corner 1, so the order of the corners decides which
// way the polygon faces. Corners (1,0,0), (0,0,0), (0,1,0) give (1,0,0) x (0,1,0) = (0,0,1).
D3DXVECTOR3 SDxPoly::GetNormal() const
{
    D3DXVECTOR3 a = triangle.p[0] - triangle.p[1];
    D3DXVECTOR3 b = triangle.p[2] - triangle.p[1];
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &a, &b);
    D3DXVec3Normalize(&n, &n);
    return n;
}

SDxShape::SDxShape(SDxLayer* owner) : SDxObject(owner)
{
    kind = DXKIND_SHAPE;
    Clear();
}

SDxShape::~SDxShape()
{
    Clear();
}

void SDxShape::ReleaseBuffer()
{
    if (vertexBuffer)
        vertexBuffer->Release();
    vertexBuffer = nullptr;
}

void SDxShape::DeletePolygons()
{
    for (int i = 0; i < polys.GetCount(); ++i)
        delete polys.Get(i);
    polys.RemoveAll();
}

// Empties the shape but leaves autoRebuild and the world matrix as they are. The buffer must go
// along with the records, since Render would otherwise keep drawing it.
void SDxShape::Clear()
{
    RemoveAllDecals();
    texture = nullptr;
    DeletePolygons();
    triangleCount = 0;
    ReleaseBuffer();
    box.SetZero();
}

SDxPoly* SDxShape::AddPolygon(const D3DXTRI3& triangle, const D3DXTRI2* uv, SDxTexture* polyTexture,
                              uint8_t collision)
{
    if (size_t(polys.GetCount()) >= kMaxPolygons)
        return nullptr;
    SDxPoly* poly = new SDxPoly;
    poly->triangle = triangle;
    // D3DXVECTOR2's own constructor leaves it unset: a polygon without
    // coordinates gets zeros, not whatever the heap held.
    if (uv) {
        poly->uv = *uv;
    } else {
        for (D3DXVECTOR2& point : poly->uv.uv)
            point = D3DXVECTOR2(0.0f, 0.0f);
    }
    poly->texture = polyTexture;
    // Only the two single values are kept; a combination such as 1 | 2 = 3 is stored as 0.
    poly->collision = (collision == DXCOLLISION_OBSTACLE || collision == DXCOLLISION_PLATFORM) ? collision : 0;
    // The shape owns the record from here on. The returned pointer dies with RemovePolygon, Clear
    // or DropPolygons.
    polys.Add(poly);
    if (autoRebuild)
        Rebuild();
    return poly;
}

SDxPoly* SDxShape::GetPolygon(int index) const
{
    if (index < 0 || index >= polys.GetCount())
        return nullptr;
    return polys.Get(index);
}

bool SDxShape::RemovePolygon(SDxPoly* poly)
{
    // The pointer is looked up before it is deleted, so null or a polygon of another shape gives
    // false and frees nothing.
    int index = poly ? polys.Find(poly) : -1;
    if (index < 0)
        return false;
    delete poly;
    polys.Remove(index);
    if (autoRebuild)
        Rebuild();
    return true;
}

// To visit every match, call again with the last result plus one. A null texture finds the
// untextured polygons.
int SDxShape::FindPolygonTexture(int start, SDxTexture* wanted) const
{
    for (int i = start < 0 ? 0 : start; i < polys.GetCount(); ++i) {
        if (polys.Get(i)->texture == wanted)
            return i;
    }
    return -1;
}

// Needs no Rebuild: the vertices hold no texture, and Render reads it from the records.
int SDxShape::ReplacePolygonTexture(SDxTexture* oldTexture, SDxTexture* newTexture)
{
    int changed = 0;
    for (int i = 0; i < polys.GetCount(); ++i) {
        if (polys.Get(i)->texture != oldTexture)
            continue;
        polys.Get(i)->texture = newTexture;
        changed++;
    }
    return changed;
}

void SDxShape::MovePolygons(float x, float y, float z)
{
    D3DXVECTOR3 offset(x, y, z);
    for (int i = 0; i < polys.GetCount(); ++i) {
        for (D3DXVECTOR3& corner : polys.Get(i)->triangle.p)
            corner += offset;
    }
    if (autoRebuild)
        Rebuild();
}

void SDxShape::RotatePolygons(float x, float y, float z)
{
    D3DXMATRIX turn;
    // The D3DX call takes yaw, pitch, roll, hence the order y, x, z. Angles are radians, and the
    // turn is about the shape's own origin. It is written into the corners, so repeated calls add
    // up.
    D3DXMatrixRotationYawPitchRoll(&turn, y, x, z);
    for (int i = 0; i < polys.GetCount(); ++i) {
        for (D3DXVECTOR3& corner : polys.Get(i)->triangle.p) {
            D3DXVECTOR3 turned;
            D3DXVec3TransformCoord(&turned, &corner, &turn);
            corner = turned;
        }
    }
    if (autoRebuild)
        Rebuild();
}

bool SDxShape::GetWorldTriangle(int index, D3DXTRI3* out) const
{
    SDxPoly* poly = GetPolygon(index);
    if (!poly)
        return false;
    for (int i = 0; i < 3; ++i)
        D3DXVec3TransformCoord(&out->p[i], &poly->triangle.p[i], &world);
    return true;
}

void SDxShape::Rebuild()
{
    BuildVertexBuffer();
    BuildDecalBuffer();
}

bool SDxShape::BuildVertexBuffer()
{
    // The old buffer and box are dropped first, so any early return leaves a shape that draws
    // nothing and has a zero box.
    box.SetZero();
    ReleaseBuffer();
    triangleCount = 0;
    size_t count = size_t(polys.GetCount());
    if (count == 0 || !device)
        return false;
    // A vertex takes 12 + 12 + 8 = 32 bytes, a polygon 96. At kMaxPolygons that makes 96,000,000
    // bytes, which still fits the UINT cast below.
    size_t bytes = count * 3 * sizeof(SDxVertex);
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(UINT(bytes), D3DUSAGE_WRITEONLY, vertexFormat, D3DPOOL_DEFAULT, &buffer,
                                          nullptr)))
        return false;
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD))) {
        buffer->Release();
        return false;
    }
    box.SetEmpty();
    SDxVertex* out = static_cast<SDxVertex*>(data);
    // Written P0, P2, P1: with counter-clockwise faces culled, the side the
    // normal points to is the one seen.
    static const int order[3] = {0, 2, 1};
    for (size_t i = 0; i < count; ++i) {
        const SDxPoly* poly = polys.Get(int(i));
        D3DXVECTOR3 normal = poly->GetNormal();
        for (int corner : order) {
            out->position = poly->triangle.p[corner];
            out->normal = normal;
            out->uv = poly->uv.uv[corner];
            ++out;
        }
        for (const D3DXVECTOR3& corner : poly->triangle.p)
            box.Extend(corner);
    }
    buffer->Unlock();
    // Stored only once it is filled, so Render cannot meet a half-built buffer.
    vertexBuffer = buffer;
    triangleCount = int(count);
    CreateBoundingLines(false);
    return true;
}

// Refused without a buffer, because the records would then be the only copy of the geometry.
// Afterwards only a shape-wide texture still draws, as the per-polygon path in Render needs the
// records, and a Rebuild would release the buffer with nothing to replace it.
bool SDxShape::DropPolygons()
{
    if (!vertexBuffer)
        return false;
    RemoveAllDecals();
    DeletePolygons();
    return true;
}

void SDxShape::Render()
{
    if (hidden || !vertexBuffer)
        return;
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetFVF(vertexFormat);
    device->SetStreamSource(0, vertexBuffer, 0, sizeof(SDxVertex));
    // A shape-wide texture overrides those of the polygons and lets everything go out in one draw
    // call.
    if (texture) {
        device->SetTexture(0, texture->GetTexture());
        device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, UINT(triangleCount));
    } else {
        // With autoRebuild off the two counts can differ; the smaller one keeps the loop inside
        // both the records and the buffer.
        int count = polys.GetCount() < triangleCount ? polys.GetCount() : triangleCount;
        for (int i = 0; i < count; ++i) {
            SDxTexture* own = polys.Get(i)->texture;
            // The texture is set only where it changes: polygons with A, A, B cause two SetTexture
            // calls. Keeping equal textures adjacent therefore saves work.
            if (i == 0 || own != polys.Get(i - 1)->texture)
                device->SetTexture(0, own ? own->GetTexture() : nullptr);
            device->DrawPrimitive(D3DPT_TRIANGLELIST, UINT(3 * i), 1);
        }
    }
    RenderDecals();
    SDxMotion::Render();
}

bool SDxShape::Pick(DxPickQuery& query)
{
    if (!MatchesQuery(query))
        return false;
    D3DXVECTOR3 origin, direction;
    // The ray is brought into the shape's space once, so the corners can be tested as stored.
    RayToLocal(query, &origin, &direction);
    if (!DxRayHitsBox(direction, origin, box, FLT_MAX, true))
        return false;
    for (int i = 0; i < polys.GetCount(); ++i) {
        const SDxPoly* poly = polys.Get(i);
        // Filters 0 and 255 accept every polygon; others need all their bits present. Filter 2
        // passes collision 2 but skips 0 and 1.
        if (query.collisionFilter != 255 && query.collisionFilter != 0 &&
            (poly->collision & query.collisionFilter) != query.collisionFilter)
            continue;
        float dist = 0.0f;
        if (!D3DXIntersectTri(&poly->triangle.p[0], &poly->triangle.p[1], &poly->triangle.p[2], &origin,
                              &direction, &query.hitU, &query.hitV, &dist))
            continue;
        float squared = dist * dist;
        if (squared < query.minDistanceSq || squared > query.maxDistanceSq)
            continue;
        // A negative hitDistance means no hit so far. The query carries the nearest hit along, and
        // at equal distance the earlier one stays.
        if (query.hitDistance >= 0.0f && !(dist < query.hitDistance))
            continue;
        query.hitDistance = dist;
        query.hitObject = this;
        query.hitDistanceSq = squared;
        query.hitCollision = poly->collision;
        query.hitFace = i;
    }
    return query.hitObject != nullptr;
}

namespace {

// Points of the upper half of an ellipsoid. Ring k runs from the equator (0) to the pole
// (latCount), and step j goes round in 2 * longCount steps, starting at -z.
struct BallGrid {
    float rx, ry, rz;
    int longCount, latCount;

    D3DXVECTOR3 Point(int k, int j) const
    {
        // At the pole every j gives exactly the same point, so the closing triangles meet without
        // rounding gaps.
        if (k == latCount)
            return D3DXVECTOR3(0, ry, 0);
        double theta = double(j) * 3.14159265358979 / longCount;
        double phi = double(k) * (3.14159265358979 / 2) / latCount;
        return D3DXVECTOR3(float(rx * std::sin(theta) * std::cos(phi)), float(ry * std::sin(phi)),
                           float(-rz * std::cos(theta) * std::cos(phi)));
    }
    D3DXVECTOR2 Uv(int k, int j) const
    {
        if (k == latCount)
            return D3DXVECTOR2(0.5f, 0.5f);
        double theta = double(j) * 3.14159265358979 / longCount;
        // The texture is laid on as a disc with the pole at its centre. With latCount 2, ring 0
        // has radius 0.5 and ring 1 has 0.25.
        double rim = 0.5 * (1.0 - double(k) / latCount);
        return D3DXVECTOR2(float(0.5 + rim * std::cos(theta)), float(0.5 + rim * std::sin(theta)));
    }
};

}  // namespace

void SDxShape::AddBallHalf(SDxTexture* halfTexture, float rx, float ry, float rz, bool bottom, bool inside,
                           int longCount, int latCount)
{
    BallGrid grid = {rx, ry, rz, longCount, latCount};
    int s = 2 * longCount;
    int L = latCount;
    auto add = [&](int k0, int j0, int k1, int j1, int k2, int j2) {
        int ks[3] = {k0, k1, k2}, js[3] = {j0, j1, j2};
        D3DXTRI3 t;
        D3DXTRI2 uv;
        for (int c = 0; c < 3; ++c) {
            t.p[c] = grid.Point(ks[c], js[c]);
            uv.uv[c] = grid.Uv(ks[c], js[c]);
            // Negating both x and y is a half turn about z, which keeps the winding; negating y
            // alone would turn the faces inward.
            if (bottom) {
                t.p[c].x = -t.p[c].x;
                t.p[c].y = -t.p[c].y;
                uv.uv[c].y = 1.0f - uv.uv[c].y;
            }
        }
        // Swapping two corners reverses the winding, so the faces look towards the centre. The
        // coordinates must move with their corners.
        if (inside) {
            std::swap(t.p[1], t.p[2]);
            std::swap(uv.uv[1], uv.uv[2]);
        }
        AddPolygon(t, &uv, halfTexture, DXCOLLISION_PLATFORM);
    };
    // Two triangles for each cell between neighbouring rings; the last ring is left to the fan
    // below.
    for (int k = 0; k <= L - 2; ++k) {
        for (int j = 0; j < s; ++j) {
            add(k, j, k, j + 1, k + 1, j);
            add(k + 1, j + 1, k + 1, j, k, j + 1);
        }
    }
    for (int j = 0; j < s; ++j)
        add(L - 1, j, L - 1, j + 1, L, 0);
}

bool SDxShape::CreateBallPolygons(SDxTexture* top, float width, float height, float depth, SDxTexture* bottom,
                                  bool topHalf, bool bottomHalf, bool inside, int longCount, int latCount)
{
    // Written as a negated comparison so that NaN is refused as well.
    if (!(width > 0.0f) || (!topHalf && !bottomHalf))
        return false;
    if (height < 0.0f)
        height = width;
    if (depth < 0.0f)
        depth = width;
    if (longCount < 2)
        longCount = 2;
    if (latCount < 1)
        latCount = 1;
    // Keeps the polygon count (and the loops' arithmetic) in range; each
    // factor is bounded first so that the product cannot wrap.
    if (size_t(longCount) > kMaxPolygons || size_t(latCount) > kMaxPolygons)
        return false;
    // Each step round has two triangles in every band except the one at the pole, which has one.
    // With longCount 8 and latCount 4 that is 16 * 7 = 112 per half.
    uint64_t perHalf = uint64_t(2) * uint64_t(longCount) * (uint64_t(2) * uint64_t(latCount) - 1);
    uint64_t halves = (topHalf ? 1 : 0) + (bottomHalf ? 1 : 0);
    if (!HasRoomFor(perHalf * halves))
        return false;
    // An empty shape takes the common texture for the whole shape. One that already has polygons
    // under a different setting falls back to textures per polygon.
    if (top == bottom) {
        if (polys.GetCount() == 0)
            texture = top;
        else if (texture != top)
            texture = nullptr;
    }
    // Without this pause every AddPolygon would rebuild the buffer, 112 times for the half ball
    // above. The caller's setting is put back before the single Rebuild.
    uint8_t rebuild = autoRebuild;
    autoRebuild = 0;
    if (topHalf)
        AddBallHalf(top, width / 2, height / 2, depth / 2, false, inside, longCount, latCount);
    if (bottomHalf)
        AddBallHalf(bottom, width / 2, height / 2, depth / 2, true, inside, longCount, latCount);
    autoRebuild = rebuild;
    if (autoRebuild)
        Rebuild();
    return true;
}
