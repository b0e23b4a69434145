/*
 * Loads a mesh from .x data or from a package, draws it subset by subset and finds the face a ray
 * hits first. Loading goes from Load through LoadBytes to LoadData, which sorts the faces, takes
 * the materials, converts the vertices to the engine's format and measures the box; a failure on
 * the way leaves the mesh empty. The lists of materials, textures and owned textures run in
 * parallel, one entry per subset. Only textures unpacked from a package are owned, and Clear
 * removes those from the engine.
 */
#include "SDxMesh.h"

#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string.h>

#include "SDx.h"
#include "SDxLayer.h"
#include "SDxShape.h"
#include "SDxTexture.h"
#include "SFileMem.h"

const char DX_MESH_SIGNATURE[24] = "MIVOKA DX3DMESH 1.0.0.0";

namespace {

uint32_t ReadU32(const char* at)
{
    // Read byte by byte, lowest first, so the address needs no alignment: 1C 00 00 00 gives 28.
    // The unsigned type keeps bytes of 0x80 and above from being sign-extended.
    const unsigned char* b = reinterpret_cast<const unsigned char*>(at);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

void Release(IUnknown* object)
{
    if (object)
        object->Release();
}

}  // namespace

bool DxSplitMeshPackage(const char* bytes, size_t size, DxMeshPackageView* view)
{
    *view = DxMeshPackageView();
    // The comparison includes the signature's 0 byte. Anything shorter than the header or without
    // the signature counts as a plain .x file and passes whole, subject only to the size cap;
    // whether it really is one shows when D3DX parses it.
    if (size < DX_MESH_HEADER_SIZE || memcmp(bytes, DX_MESH_SIGNATURE, sizeof DX_MESH_SIGNATURE) != 0) {
        if (size > DX_MESH_MAX_X_SIZE)
            return false;
        view->xData = bytes;
        view->xSize = size;
        return true;
    }
    size_t t = ReadU32(bytes + 24);
    // The two range tests come first, so neither subtraction can wrap. With a size of 1000 and T =
    // 628, the .x part is the 600 bytes from 28 on and the textures are the last 372. T = 28
    // passes with an empty .x part, which LoadData refuses.
    if (t < DX_MESH_HEADER_SIZE || t > size || t - DX_MESH_HEADER_SIZE > DX_MESH_MAX_X_SIZE)
        return false;
    view->xData = bytes + DX_MESH_HEADER_SIZE;
    view->xSize = t - DX_MESH_HEADER_SIZE;
    view->textures = bytes + t;
    view->texturesSize = size - t;
    return true;
}

bool DxFindMeshTexture(const DxMeshPackageView& view, const char* name, const char** data, size_t* size)
{
    // A package whose texture part is empty has a non-null pointer and size 0, so it passes here
    // and ends at the loop condition.
    if (!view.textures || !name)
        return false;
    const char* at = view.textures;
    size_t left = view.texturesSize;
    while (left >= 4) {
        size_t n = ReadU32(at);
        if (n == 0)
            return false;
        const char* stored = at + 4;
        const char* end = static_cast<const char*>(memchr(stored, 0, left - 4));
        if (!end)
            return false;
        // An entry is a 4-byte size, the name with its 0 byte, then the data. For "a.bmp" with 100
        // bytes the header is 4 + 5 + 1 = 10, and the next entry starts 110 bytes further on.
        size_t header = 4 + size_t(end - stored) + 1;
        // The 0 byte was found within the remaining bytes, so header never exceeds left and the
        // subtraction cannot wrap; adding n to header instead could overflow where size_t has 32
        // bits.
        if (n > left - header)
            return false;
        if (_stricmp(stored, name) == 0) {
            *data = at + header;
            *size = n;
            return true;
        }
        at += header + n;
        left -= header + n;
    }
    return false;
}

SDxMesh::SDxMesh(SDxLayer* owner) : SDxObject(owner)
{
    // The layer picks the zone and casts to SDxMesh by this value, so it must be set before the
    // object enters the list.
    kind = DXKIND_MESH;
    box.SetZero();
}

SDxMesh::~SDxMesh()
{
    Clear();
}

void SDxMesh::Clear()
{
    // A layer the engine let go of during a frame is freed after it; by then
    // the engine's textures are gone and their addresses may be in new use.
    bool removeOwned = !layer->IsDetached();
    for (int i = 0; removeOwned && i < ownedTextures.GetCount(); ++i) {
        SDxTexture* texture = ownedTextures.Get(i);
        // The removal can come back through ForgetTexture, which empties slots but never shortens
        // the lists, so the loop index stays valid.
        if (texture)
            engine->RemoveTexture(texture);
    }
    materials.RemoveAll();
    textures.RemoveAll();
    ownedTextures.RemoveAll();
    Release(mesh);
    mesh = nullptr;
    materialCount = 0;
    box.SetZero();
}

void SDxMesh::ForgetTexture(SDxTexture* texture)
{
    // One count serves both lists because TakeMaterials adds to them together.
    for (int i = 0; i < textures.GetCount(); ++i) {
        if (textures.Get(i) == texture)
            textures.Set(i, nullptr);
        if (ownedTextures.Get(i) == texture)
            ownedTextures.Set(i, nullptr);
    }
}

const D3DMATERIAL9* SDxMesh::GetMaterial(int index) const
{
    return index >= 0 && index < materials.GetCount() ? materials.ElementAt(index) : nullptr;
}

SDxTexture* SDxMesh::GetTexture(int index) const
{
    return index >= 0 && index < textures.GetCount() ? textures.Get(index) : nullptr;
}

SDxTexture* SDxMesh::GetOwnedTexture(int index) const
{
    return index >= 0 && index < ownedTextures.GetCount() ? ownedTextures.Get(index) : nullptr;
}

int SDxMesh::GetPolygonCount()
{
    return mesh ? int(mesh->GetNumFaces()) : 0;
}

bool SDxMesh::Load(SFile* stream, int size)
{
    if (!stream)
        return false;
    // From here on a failure leaves the mesh empty, whereas a null stream returns earlier and
    // keeps the old contents.
    Clear();
    int remaining = stream->GetRemainingSize();
    if (size < 0)
        size = remaining;
    // Checked before the buffer is sized, so a size larger than the stream cannot cause a needless
    // allocation.
    if (size <= 0 || size > remaining)
        return false;
    SFileMem bytes;
    bytes.Resize(size, false);
    if (stream->ReadBytes(bytes.GetData(), size) != size)
        return false;
    return LoadBytes(bytes.GetData(), size_t(size));
}

bool SDxMesh::LoadBytes(const char* bytes, size_t size)
{
    Clear();
    DxMeshPackageView view;
    if (!bytes || size == 0 || !DxSplitMeshPackage(bytes, size, &view))
        return false;
    if (LoadData(view))
        return true;
    // LoadData can fail after the mesh and some textures exist; this releases them again.
    Clear();
    return false;
}

bool SDxMesh::LoadData(const DxMeshPackageView& view)
{
    if (!device || view.xSize == 0)
        return false;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materialBuffer = nullptr;
    DWORD count = 0;
    if (FAILED(D3DXLoadMeshFromXInMemory(view.xData, DWORD(view.xSize), D3DXMESH_SYSTEMMEM, device, &adjacency,
                                         &materialBuffer, nullptr, &count, &mesh))) {
        mesh = nullptr;
        return false;
    }
    Optimise(adjacency);
    // The texture names lie inside the material buffer, so the materials are taken before it is
    // released.
    if (count > 0 && materialBuffer)
        TakeMaterials(static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer()), int(count), view);
    Release(adjacency);
    Release(materialBuffer);
    // Must precede ComputeBox, which reads the vertex buffer as SDxVertex.
    if (!ConvertFormat())
        return false;
    materialCount = materials.GetCount();
    ComputeBox();
    return true;
}

bool SDxMesh::Optimise(ID3DXBuffer* adjacency)
{
    // The adjacency describes the face order as loaded, so after a successful sort it no longer
    // fits the mesh.
    const DWORD* links = adjacency ? static_cast<const DWORD*>(adjacency->GetBufferPointer()) : nullptr;
    if (SUCCEEDED(mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE, links,
                                        nullptr, nullptr, nullptr)))
        return true;
    // Wine refuses the vertex-cache order; the picture does not depend on
    // the order of the faces, so the mesh is drawn unoptimised if need be.
    return SUCCEEDED(
        mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT, links, nullptr, nullptr, nullptr));
}

SDxTexture* SDxMesh::TextureFor(const char* name, const DxMeshPackageView& view, bool* owned)
{
    *owned = false;
    // A plain .x file borrows a texture the engine already has, so owned stays false. A package is
    // searched on its own: a name missing from it gives no texture, even if the engine has one of
    // that name.
    if (!view.textures)
        return engine->FindTexture(name);
    const char* data = nullptr;
    size_t size = 0;
    if (!DxFindMeshTexture(view, name, &data, &size) || size > size_t(INT_MAX))
        return nullptr;
    SFileMem bytes;
    if (bytes.WriteBytes(data, int(size)) != int(size))
        return nullptr;
    // Writing left the position at the end; the loader has to read from the first byte.
    bytes.Begin();
    SDxTexture* texture = engine->LoadTexture(&bytes, -1, name);
    *owned = texture != nullptr;
    return texture;
}

void SDxMesh::TakeMaterials(const D3DXMATERIAL* source, int count, const DxMeshPackageView& view)
{
    for (int i = 0; i < count; ++i) {
        D3DMATERIAL9 material = source[i].MatD3D;
        // The .x format carries no ambient colour, so the diffuse one stands in for it.
        material.Ambient = material.Diffuse;
        SDxTexture* texture = nullptr;
        bool owned = false;
        const char* name = source[i].pTextureFilename;
        if (name && *name) {
            // A named texture replaces the file's colours with the default material, even when the
            // texture is then not found.
            material = engine->GetDefaultMaterial();
            texture = TextureFor(name, view, &owned);
        }
        // All three lists grow in the same step, empty slots included, so that index i means
        // subset i in each.
        materials.Add(material);
        textures.Add(texture);
        ownedTextures.Add(owned ? texture : nullptr);
    }
}

bool SDxMesh::ConvertFormat()
{
    if (mesh->GetFVF() == DX_VERTEX_FORMAT)
        return true;
    ID3DXMesh* clone = nullptr;
    // The clone keeps the source's options, among them the 32-bit index flag that NearestFace uses
    // to choose the index width.
    if (FAILED(mesh->CloneMeshFVF(mesh->GetOptions(), DX_VERTEX_FORMAT, device, &clone)))
        return false;
    mesh->Release();
    mesh = clone;
    // Only a converted mesh gets new normals; one already in the engine's format keeps those of
    // the file. Without adjacency, vertices that merely share a position are not smoothed
    // together.
    D3DXComputeNormals(mesh, nullptr);
    return true;
}

void SDxMesh::ComputeBox()
{
    box.SetZero();
    DWORD count = mesh->GetNumVertices();
    void* data = nullptr;
    if (count == 0 || FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data)))
        return;
    // Growing from the zero box would always take in the origin: vertices with x from 5 to 7 would
    // give 0 to 7. The zero box remains when there are no vertices or the lock fails.
    box.SetEmpty();
    const SDxVertex* vertex = static_cast<const SDxVertex*>(data);
    for (DWORD i = 0; i < count; ++i)
        box.Extend(vertex[i].position);
    mesh->UnlockVertexBuffer();
    CreateBoundingLines(false);
}

void SDxMesh::DrawSubsets(bool opaque, bool translucent)
{
    for (int i = 0; i < materialCount; ++i) {
        // A diffuse alpha of 1 or more counts as solid, so 0.99 already puts the subset in the
        // translucent group.
        bool solid = materials.Get(i).Diffuse.a >= 1.0f;
        if ((solid && !opaque) || (!solid && !translucent))
            continue;
        device->SetMaterial(materials.ElementAt(i));
        SDxTexture* texture = textures.Get(i);
        // Null is set explicitly, or the subset would show the texture of the one before it.
        device->SetTexture(0, texture ? texture->GetTexture() : nullptr);
        mesh->DrawSubset(DWORD(i));
    }
}

void SDxMesh::Render()
{
    if (hidden || !mesh)
        return;
    device->SetTransform(D3DTS_WORLD, &world);
    if (alphaSorted) {
        // Solid subsets go first so that the translucent ones blend over them.
        DrawSubsets(true, false);
        DrawSubsets(false, true);
    } else {
        DrawSubsets(true, true);
    }
    SDxMotion::Render();
}

namespace {

struct FaceHit {
    int face = -1;
    float u = 0.0f, v = 0.0f, distance = 0.0f;
};

// Every face against the ray, the nearest hit kept; answers the faces tested.
template <typename Index>
int NearestOf(const SDxVertex* vertices, DWORD vertexCount, const Index* index, DWORD faces,
              const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, FaceHit* best)
{
    int tested = 0;
    for (DWORD f = 0; f < faces; ++f, index += 3) {
        // An index beyond the vertex buffer would read foreign memory, so such a face is skipped
        // and not counted as tested.
        if (index[0] >= vertexCount || index[1] >= vertexCount || index[2] >= vertexCount)
            continue;
        tested++;
        float u, v, d;
        if (!D3DXIntersectTri(&vertices[index[0]].position, &vertices[index[1]].position,
                              &vertices[index[2]].position, &origin, &direction, &u, &v, &d))
            continue;
        // On equal distances the earlier face stays: hits at 5, 3 and 3 on faces 0, 1 and 2 answer
        // face 1.
        if (best->face >= 0 && !(d < best->distance))
            continue;
        best->face = int(f);
        best->u = u;
        best->v = v;
        best->distance = d;
    }
    return tested;
}

}  // namespace

bool SDxMesh::NearestFace(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int* face, float* u, float* v,
                          float* distance)
{
    void* vertexData = nullptr;
    void* indexData = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertexData)))
        return false;
    if (FAILED(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indexData))) {
        mesh->UnlockVertexBuffer();
        return false;
    }
    const SDxVertex* vertices = static_cast<const SDxVertex*>(vertexData);
    DWORD faces = mesh->GetNumFaces();
    DWORD vertexCount = mesh->GetNumVertices();
    FaceHit best;
    // The index width must match the buffer: 16-bit indices read as 32-bit ones would merge two
    // into one.
    if (mesh->GetOptions() & D3DXMESH_32BIT)
        lastPickFaceTests = NearestOf(vertices, vertexCount, static_cast<const uint32_t*>(indexData), faces, origin,
                                      direction, &best);
    else
        lastPickFaceTests = NearestOf(vertices, vertexCount, static_cast<const uint16_t*>(indexData), faces, origin,
                                      direction, &best);
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    if (best.face < 0)
        return false;
    *face = best.face;
    *u = best.u;
    *v = best.v;
    *distance = best.distance;
    return true;
}

bool SDxMesh::Pick(DxPickQuery& query)
{
    // Reset before the early returns, so a pick that stops at the query or the box reports 0
    // instead of the previous count.
    lastPickFaceTests = 0;
    if (!mesh || !MatchesQuery(query))
        return false;
    D3DXVECTOR3 origin, direction;
    RayToLocal(query, &origin, &direction);
    // The ray is in the mesh's own space here, like the box and the vertices. The cheap box test,
    // without a distance limit, spares most misses the walk over the faces.
    if (!DxRayHitsBox(direction, origin, box, FLT_MAX, false))
        return false;
    int face = -1;
    float distance = 0.0f;
    if (!NearestFace(origin, direction, &face, &query.hitU, &query.hitV, &distance))
        return false;
    float squared = distance * distance;
    // The query's limits are squares and both ends are included: with limits 4 and 100, a distance
    // of 5 gives 25 and passes.
    if (squared < query.minDistanceSq || squared > query.maxDistanceSq)
        return false;
    query.hitDistance = distance;
    query.hitDistanceSq = squared;
    query.hitFace = face;
    query.hitObject = this;
    return true;
}
