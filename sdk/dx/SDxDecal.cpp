// SDxDecal, and the decal members of SDxShape: placing a decal, its buffer
// and its drawing.
#include "SDxDecal.h"

#include <cmath>

#include "SDx.h"
#include "SDxShape.h"
#include "SDxTexture.h"

namespace {

void SetPlane(float* plane, const D3DXVECTOR3& direction, float d)
{
    plane[0] = direction.x;
    plane[1] = direction.y;
    plane[2] = direction.z;
    plane[3] = d;
}

// Zero or more means inside. The result is a true distance only when the plane's direction has
// unit length.
float PlaneDistance(const float* plane, const D3DXVECTOR3& p)
{
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3];
}

}  // namespace

// Builds a box around the centre from six planes that face inwards. The tangent and the normal
// must be perpendicular unit vectors, or the box is skewed or wrongly sized.
void SDxDecal::Init(const D3DXVECTOR3& t, SDxTexture* decalTexture, const D3DXVECTOR3& c, const D3DXVECTOR3& n,
                    float w, float h, int counter, float lift)
{
    positions.RemoveAll();
    texCoords.RemoveAll();
    colours.RemoveAll();
    triangles.RemoveAll();
    tangent = t;
    texture = decalTexture;
    centre = c;
    normal = n;
    width = w;
    height = h;
    number = counter;
    offset = lift;
    D3DXVec3Cross(&binormal, &normal, &tangent);
    float tc = D3DXVec3Dot(&tangent, &centre);
    float bc = D3DXVec3Dot(&binormal, &centre);
    float nc = D3DXVec3Dot(&normal, &centre);
    // With the centre at x 10, width 4 and the tangent along x, d is 2 - 10 = -8, which keeps x >=
    // 8; the opposite plane gets 12 and keeps x <= 12.
    SetPlane(planes[0], tangent, w / 2 - tc);
    SetPlane(planes[1], -tangent, w / 2 + tc);
    SetPlane(planes[2], binormal, h / 2 - bc);
    SetPlane(planes[3], -binormal, h / 2 + bc);
    // Along the normal the box reaches one unit to either side of the centre, so surfaces further
    // in front or behind get no decal.
    SetPlane(planes[4], -normal, nc + 1);
    SetPlane(planes[5], normal, 1 - nc);
}

// Cuts a convex polygon by one plane, walking its edges in order and keeping the winding. A corner
// exactly on the plane counts as inside.
int SDxDecal::ClipToPlane(const ClipVertex* in, int count, const float* plane, ClipVertex* out)
{
    float d[kMaxClipVertices];
    bool anyInside = false;
    for (int i = 0; i < count; ++i) {
        d[i] = PlaneDistance(plane, in[i].position);
        if (d[i] >= 0.0f)
            anyInside = true;
    }
    if (!anyInside)
        return 0;
    D3DXVECTOR3 axis(plane[0], plane[1], plane[2]);
    int written = 0;
    auto emit = [&](const ClipVertex& v) {
        if (written < kMaxClipVertices)
            out[written++] = v;
    };
    // t d_j / ((p_j - p_i) . n) is where the edge crosses the plane.
    auto cross = [&](int from, int to) {
        // Both calls go from the inside corner to the outside one, so the divisor is positive.
        // With distances 3 and -1, t is 3 / 4, three quarters of the way to the outside corner.
        D3DXVECTOR3 edge = in[from].position - in[to].position;
        float t = d[from] / D3DXVec3Dot(&edge, &axis);
        ClipVertex v;
        v.position = in[to].position * t + in[from].position * (1.0f - t);
        v.normal = in[to].normal * t + in[from].normal * (1.0f - t);
        emit(v);
    };
    for (int i = 0; i < count; ++i) {
        int j = i == 0 ? count - 1 : i - 1;
        bool insideI = d[i] >= 0.0f, insideJ = d[j] >= 0.0f;
        if (!insideI && insideJ) {
            cross(j, i);
        } else if (insideI && !insideJ) {
            cross(i, j);
            emit(in[i]);
        } else if (insideI) {
            emit(in[i]);
        }
    }
    return written;
}

// Clips in place, so the array needs room for kMaxClipVertices. Each plane adds at most one corner
// to a convex polygon, so a triangle ends with no more than 9.
int SDxDecal::ClipPolygon(ClipVertex* vertices, int count) const
{
    static const int order[6] = {0, 1, 2, 3, 5, 4};
    ClipVertex scratch[kMaxClipVertices];
    for (int plane : order) {
        count = ClipToPlane(vertices, count, planes[plane], scratch);
        if (count == 0)
            return 0;
        for (int i = 0; i < count; ++i)
            vertices[i] = scratch[i];
    }
    return count;
}

void SDxDecal::AddPolygon(const ClipVertex* vertices, int count)
{
    // Taken before the corners are added, so that the indices point at this polygon's own
    // positions.
    uint32_t base = uint32_t(positions.GetCount());
    // Splits the polygon into a fan around its first corner: 5 corners give 0-1-2, 0-2-3 and
    // 0-3-4.
    for (int k = 2; k < count; ++k)
        triangles.Add(Triangle{{base, base + uint32_t(k) - 1, base + uint32_t(k)}});
    for (int i = 0; i < count; ++i) {
        positions.Add(vertices[i].position);
        float length = D3DXVec3Length(&vertices[i].normal);
        float facing = length > 0.0f ? D3DXVec3Dot(&normal, &vertices[i].normal) / length : 0.0f;
        // Maps facing from epsilon..1 to an alpha of 0..1; a value halfway between gives 0.5, and
        // anything below epsilon is held at 0.
        float a = (facing - epsilon) / (1.0f - epsilon);
        colours.Add(D3DXCOLOR(1, 1, 1, a > 0.0f ? a : 0.0f));
    }
}

void SDxDecal::ClipShape(SDxShape* shape)
{
    int count = shape->GetPolygonCount();
    for (int i = 0; i < count; ++i) {
        const D3DXTRI3& t = shape->GetPolygon(i)->triangle;
        D3DXVECTOR3 n, a = t.p[2] - t.p[0], b = t.p[1] - t.p[0];
        D3DXVec3Cross(&n, &a, &b);
        // Scaling epsilon by the length of n saves normalising it. A triangle without area gives 0
        // > 0 and is skipped.
        if (!(D3DXVec3Dot(&normal, &n) > D3DXVec3Length(&n) * epsilon))
            continue;
        ClipVertex vertices[kMaxClipVertices];
        const int corners[3] = {0, 2, 1};
        for (int c = 0; c < 3; ++c) {
            vertices[c].position = t.p[corners[c]];
            vertices[c].normal = D3DXVECTOR3(0, 1, 0);
        }
        int left = ClipPolygon(vertices, 3);
        if (left > 0)
            AddPolygon(vertices, left);
    }
}

void SDxDecal::ComputeTexCoords()
{
    texCoords.RemoveAll();
    for (int i = 0; i < positions.GetCount(); ++i) {
        D3DXVECTOR3 d = positions.Get(i) - centre;
        // Measures along the decal's own axes with the centre at 0.5: at width 4, a point 1 unit
        // along the tangent gets u 0.75. A zero size would divide by zero, so it gets 0.5
        // throughout.
        float u = width != 0.0f ? D3DXVec3Dot(&tangent, &d) / width + 0.5f : 0.5f;
        float v = height != 0.0f ? D3DXVec3Dot(&binormal, &d) / height + 0.5f : 0.5f;
        texCoords.Add(D3DXVECTOR2(u, v));
    }
}

// Writes three full vertices per triangle without sharing any, so out needs room for 3 *
// GetTriangleCount() of them. The returned end is where the next decal starts.
uint8_t* SDxDecal::WriteVertices(uint8_t* out) const
{
    for (int i = 0; i < triangles.GetCount(); ++i) {
        const Triangle& t = triangles.Get(i);
        D3DXVECTOR3 p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = positions.Get(int(t.index[c]));
        D3DXVECTOR3 n, a = p[0] - p[1], b = p[2] - p[1];
        D3DXVec3Cross(&n, &a, &b);
        D3DXVec3Normalize(&n, &n);
        // After the sign change, n points to the side that ClipShape compared with the decal's
        // normal, so a positive offset lifts the triangle off the surface.
        n = -n;
        for (int c = 0; c < 3; ++c) {
            SDxVertex vertex;
            vertex.position = offset > 0.0f ? p[c] + n * offset : p[c];
            vertex.normal = n;
            vertex.uv = t.index[c] < uint32_t(texCoords.GetCount()) ? texCoords.Get(int(t.index[c]))
                                                                    : D3DXVECTOR2(0, 0);
            memcpy(out, &vertex, sizeof vertex);
            out += sizeof vertex;
        }
    }
    return out;
}

// The shape owns its decals and their buffer, so both are freed here and numbering starts again at
// 0.
void SDxShape::RemoveAllDecals()
{
    for (int i = 0; i < decals.GetCount(); ++i)
        delete decals.Get(i);
    decals.RemoveAll();
    if (decalBuffer)
        decalBuffer->Release();
    decalBuffer = nullptr;
    decalCounter = 0;
}

// Rebuilds one buffer for the whole list, in list order. RenderDecals finds each decal by that
// order, so the list must not change without a rebuild.
bool SDxShape::BuildDecalBuffer()
{
    if (decalBuffer)
        decalBuffer->Release();
    decalBuffer = nullptr;
    size_t total = 0;
    for (int i = 0; i < decals.GetCount(); ++i)
        total += size_t(decals.Get(i)->GetTriangleCount());
    if (total == 0 || !device)
        return false;
    // A buffer beyond 32-bit byte counts cannot be made.
    if (total > size_t(0xFFFFFFFF) / (3 * sizeof(SDxVertex)))
        return false;
    // Default-pool memory does not survive a device reset and has to be released before one.
    if (FAILED(device->CreateVertexBuffer(UINT(total * 3 * sizeof(SDxVertex)), D3DUSAGE_WRITEONLY, vertexFormat,
                                          D3DPOOL_DEFAULT, &decalBuffer, nullptr))) {
        decalBuffer = nullptr;
        return false;
    }
    void* data = nullptr;
    if (FAILED(decalBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD))) {
        decalBuffer->Release();
        decalBuffer = nullptr;
        return false;
    }
    uint8_t* out = static_cast<uint8_t*>(data);
    for (int i = 0; i < decals.GetCount(); ++i)
        out = decals.Get(i)->WriteVertices(out);
    decalBuffer->Unlock();
    return true;
}

// Sets neither the world matrix nor the vertex format, so the caller must have set those of the
// shape.
void SDxShape::RenderDecals()
{
    if (!decalBuffer)
        return;
    // Decals still test depth but do not write it, so overlapping ones blend in list order.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetStreamSource(0, decalBuffer, 0, sizeof(SDxVertex));
    UINT start = 0;
    for (int i = 0; i < decals.GetCount(); ++i) {
        const SDxDecal* decal = decals.Get(i);
        if (decal->GetTexture())
            device->SetTexture(0, decal->GetTexture()->GetTexture());
        UINT count = UINT(decal->GetTriangleCount());
        device->DrawPrimitive(D3DPT_TRIANGLELIST, start, count);
        // start counts vertices, not triangles: after a decal of 2 triangles the next one begins
        // at 6.
        start += 3 * count;
    }
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

bool SDxShape::NewDecal(int polygonIndex, const D3DXVECTOR3& worldPosition, float width, float height,
                        SDxTexture* decalTexture, float angle, float minimumDistance, float offset)
{
    SDxPoly* poly = GetPolygon(polygonIndex);
    if (!poly)
        return false;
    // Decals are kept in the shape's own space so that they move with it. Width, height, offset
    // and minimum distance therefore count in local units too.
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &world);
    D3DXVECTOR3 local;
    D3DXVec3TransformCoord(&local, &worldPosition, &inverse);
    // Zero turns the spacing test off. Otherwise a decal whose centre lies closer than this to an
    // existing one is refused.
    if (minimumDistance != 0.0f) {
        for (int i = 0; i < decals.GetCount(); ++i) {
            D3DXVECTOR3 d = local - decals.Get(i)->GetCentre();
            if (D3DXVec3LengthSq(&d) < minimumDistance * minimumDistance)
                return false;
        }
    }
    D3DXVECTOR3 n = poly->GetNormal();
    D3DXVECTOR3 c = (poly->triangle.p[0] + poly->triangle.p[1] + poly->triangle.p[2]) / 3.0f;
    // The direction from the first corner to the centroid, turned about the
    // normal: the angle then means the same wherever the shape lies.
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &n, angle);
    D3DXVECTOR3 direction = c - poly->triangle.p[0], t;
    D3DXVec3TransformNormal(&t, &direction, &turn);
    D3DXVec3Normalize(&t, &t);
    SDxDecal* decal = new SDxDecal;
    decal->Init(t, decalTexture, local, n, width, height, decalCounter, offset);
    decal->ClipShape(this);
    // Nothing of the shape lay inside the box, so the decal is dropped before it uses up a number.
    if (decal->GetTriangleCount() == 0) {
        delete decal;
        return false;
    }
    decal->ComputeTexCoords();
    decalCounter++;
    decals.Add(decal);
    BuildDecalBuffer();
    return true;
}
