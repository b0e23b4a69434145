// SDxMesh: the scene object that shows a mesh read from a .x file or from a
// mesh package (one .x file with the texture files it names). Each material
// of the file is one subset, drawn with its material and texture.
#pragma once

#include <d3dx9mesh.h>

#include <cstddef>

#include "SArray.h"
#include "SDxObject.h"

class SFile;
class SDxTexture;

// The package's reading side, kept apart from the device so that the tests
// and the loader see the same rules.
struct DxMeshPackageView {
    const char* xData = nullptr;
    size_t xSize = 0;
    // The texture part; null for a plain .x file.
    const char* textures = nullptr;
    size_t texturesSize = 0;
};

// The signature with its 0 byte; 28 bytes make the header with T.
extern const char DX_MESH_SIGNATURE[24];
const size_t DX_MESH_HEADER_SIZE = 28;
// D3DX's .x parser is not hardened against outside input of any size.
const size_t DX_MESH_MAX_X_SIZE = size_t(64) << 20;

// Splits the bytes into the .x data and the texture part; false for a
// package whose T lies outside [28, size] or a .x part beyond the cap.
bool DxSplitMeshPackage(const char* bytes, size_t size, DxMeshPackageView* view);
// The texture file stored under name (compared ignoring case). The search
// ends, not found, at a 0 size, a name without its 0 byte or an entry that
// runs past the data.
bool DxFindMeshTexture(const DxMeshPackageView& view, const char* name, const char** data, size_t* size);

class SDxMesh : public SDxObject {
public:
    explicit SDxMesh(SDxLayer* layer);
    ~SDxMesh() override;

    void Render() override;
    int GetPolygonCount() override;
    bool Pick(DxPickQuery& query) override;

    // size bytes at the stream's position (negative: all that remain).
    bool Load(SFile* stream, int size);
    // The same from bytes in memory (a plain .x file or a package); the
    // mesh is cleared first.
    bool LoadBytes(const char* bytes, size_t size);
    void Clear();
    // The engine removed the texture: every slot holding it lets go.
    void ForgetTexture(SDxTexture* texture);

    ID3DXMesh* GetMesh() const { return mesh; }
    int GetMaterialCount() const { return materialCount; }
    const D3DMATERIAL9* GetMaterial(int index) const;
    SDxTexture* GetTexture(int index) const;
    SDxTexture* GetOwnedTexture(int index) const;
    // The faces the last Pick tested with the triangle test.
    int GetLastPickFaceTests() const { return lastPickFaceTests; }

private:
    bool LoadData(const DxMeshPackageView& view);
    bool Optimise(ID3DXBuffer* adjacency);
    void TakeMaterials(const D3DXMATERIAL* source, int count, const DxMeshPackageView& view);
    SDxTexture* TextureFor(const char* name, const DxMeshPackageView& view, bool* owned);
    bool ConvertFormat();
    void ComputeBox();
    void DrawSubsets(bool opaque, bool translucent);
    bool NearestFace(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int* face, float* u, float* v,
                     float* distance);

    ID3DXMesh* mesh = nullptr;
    int materialCount = 0;
    SArray<D3DMATERIAL9> materials;
    SArray<SDxTexture*> textures;
    SArray<SDxTexture*> ownedTextures;
    int lastPickFaceTests = 0;
};
