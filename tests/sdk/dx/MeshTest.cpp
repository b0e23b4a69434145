// Meshes on a real device: loading plain .x files and packages, their
// textures' lifetimes, drawing, and picks against a brute-force reference.
#include <cfloat>
#include <cstring>
#include <string>

#include "ByteMutation.h"
#include "DxFixture.h"
#include "MeshFixtures.h"
#include "SDxMesh.h"
#include "SImage.h"
#include "TestPaths.h"

namespace {

std::string CubeX()
{
    std::string bytes;
    FILE* f = fopen((testpaths::DataDir() + "cube.x").c_str(), "rb");
    if (!f)
        return bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, got);
    fclose(f);
    return bytes;
}

// Encodes a 4 by 4 picture of one 0xRRGGBB colour; 0xA05020 becomes red 160, green 80, blue 32. An
// empty string reports failure.
std::string Png(uint32_t color)
{
    SImage image;
    if (!image.Create(4, 4, PixelFormat24bppRGB))
        return std::string();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            image.GetBitmap()->SetPixel(x, y, Gdiplus::Color(255, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF));
    SFileMem stream;
    if (!image.Save(&stream, IMAGE_PNG, 0))
        return std::string();
    return std::string(stream.GetData(), size_t(stream.GetSize()));
}

bool LoadMesh(SDxMesh* mesh, const std::string& bytes)
{
    SFileMem file;
    file.WriteBytes(bytes.data(), int(bytes.size()));
    // Writing leaves the position behind the last byte, so the stream is rewound before the mesh
    // reads it.
    file.Begin();
    return mesh->Load(&file, -1);
}

// Changes the first occurrence only, and returns the text unchanged when from does not occur.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A face of -1 means no hit, and the other fields then carry no meaning. The distance is the ray
// parameter from D3DXIntersectTri, counted in lengths of the direction vector, so it equals a real
// length only for a unit direction.
struct Hit {
    int face = -1;
    float distance = 0, u = 0, v = 0;
};

// Every face of the mesh in its local space, the nearest hit kept.
Hit BruteForcePick(ID3DXMesh* mesh, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction)
{
    Hit best;
    void* vertexData = nullptr;
    void* indexData = nullptr;
    mesh->LockVertexBuffer(D3DLOCK_READONLY, &vertexData);
    mesh->LockIndexBuffer(D3DLOCK_READONLY, &indexData);
    // The cast relies on the mesh's vertices being laid out as SDxVertex; a different stride would
    // make every position after the first wrong.
    const SDxVertex* vertices = static_cast<const SDxVertex*>(vertexData);
    // Indices are 16 or 32 bits wide depending on how the mesh was created; reading the wrong
    // width would combine unrelated corners. Face f uses entries 3f to 3f + 2.
    bool wide = (mesh->GetOptions() & D3DXMESH_32BIT) != 0;
    for (DWORD f = 0; f < mesh->GetNumFaces(); ++f) {
        DWORD index[3];
        for (int k = 0; k < 3; ++k)
            index[k] = wide ? static_cast<const uint32_t*>(indexData)[3 * f + k]
                            : static_cast<const uint16_t*>(indexData)[3 * f + k];
        float u, v, d;
        if (!D3DXIntersectTri(&vertices[index[0]].position, &vertices[index[1]].position,
                              &vertices[index[2]].position, &origin, &direction, &u, &v, &d))
            continue;
        // Only a strictly smaller distance replaces the best hit, so on a tie the lower face
        // number stays. A ray through an edge shared by faces 4 and 5 reports 4.
        if (best.face >= 0 && !(d < best.distance))
            continue;
        best.face = int(f);
        best.distance = d;
        best.u = u;
        best.v = v;
    }
    mesh->UnlockIndexBuffer();
    mesh->UnlockVertexBuffer();
    return best;
}

}  // namespace

TEST_F(DxTest, CubeLoadsWithFacesBoxAndFormat)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxMesh* mesh = engine->GetDefaultLayer()->NewMesh();
    EXPECT_EQ(mesh->GetKind(), DXKIND_MESH);
    EXPECT_EQ(mesh->GetPolygonCount(), 0);
    ASSERT_TRUE(LoadMesh(mesh, CubeX()));
    // Six sides of two triangles each.
    EXPECT_EQ(mesh->GetPolygonCount(), 12);
    // Format and stride are fixed together because BruteForcePick reads the vertex buffer directly
    // as SDxVertex.
    EXPECT_EQ(mesh->GetMesh()->GetFVF(), DWORD(0x112));
    EXPECT_EQ(mesh->GetMesh()->GetNumBytesPerVertex(), DWORD(32));
    EXPECT_EQ(mesh->GetBox().min, D3DXVECTOR3(-1, -1, -1));
    EXPECT_EQ(mesh->GetBox().max, D3DXVECTOR3(1, 1, 1));
    ASSERT_EQ(mesh->GetMaterialCount(), 2);
    // The textured material draws with the engine's default material; the
    // plain one with its diffuse colour as ambient.
    EXPECT_EQ(memcmp(mesh->GetMaterial(0), &engine->GetDefaultMaterial(), sizeof(D3DMATERIAL9)), 0);
    EXPECT_EQ(mesh->GetMaterial(1)->Ambient.g, 1.0f);
    EXPECT_EQ(mesh->GetMaterial(1)->Ambient.r, 0.0f);
    EXPECT_EQ(mesh->GetTexture(0), nullptr) << "no engine texture named wood.png";

    // Failures leave the mesh empty; a null stream changes nothing.
    EXPECT_FALSE(mesh->Load(nullptr, -1));
    EXPECT_EQ(mesh->GetPolygonCount(), 12);
    SFileMem empty;
    // Unlike a null stream, a stream without bytes counts as a load attempt, so the old contents
    // are gone afterwards.
    EXPECT_FALSE(mesh->Load(&empty, -1));
    EXPECT_EQ(mesh->GetMesh(), nullptr);
    EXPECT_EQ(mesh->GetPolygonCount(), 0);
    EXPECT_EQ(mesh->GetMaterialCount(), 0);
    EXPECT_EQ(mesh->GetBox().max, D3DXVECTOR3(0, 0, 0));
    // Fills the mesh again, so that the broken text below has something to clear.
    ASSERT_TRUE(LoadMesh(mesh, CubeX()));
    EXPECT_FALSE(LoadMesh(mesh, "xof 0303txt 0032\nMesh {\n 8;\n 1;2;"));
    EXPECT_EQ(mesh->GetPolygonCount(), 0);
    // More bytes asked than the stream holds: a short read.
    SFileMem cut;
    std::string cube = CubeX();
    cut.WriteBytes(cube.data(), int(cube.size()));
    cut.Begin();
    // Asking for one byte more than was written must fail, although the complete .x text is there.
    EXPECT_FALSE(mesh->Load(&cut, int(cube.size()) + 1));
}

TEST_F(DxTest, PlainMeshTakesEngineTextureWithoutOwningIt)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    // The engine texture carries the file name used by the cube's first material, which is how the
    // two are connected.
    SDxTexture* wood = LoadColorTexture(*engine, 0x804020, 4, 4, "wood.png");
    ASSERT_NE(wood, nullptr);
    SDxMesh* mesh = engine->GetDefaultLayer()->NewMesh();
    ASSERT_TRUE(LoadMesh(mesh, CubeX()));
    EXPECT_EQ(mesh->GetTexture(0), wood);
    // GetTexture gives what the material draws with, GetOwnedTexture only what the mesh itself
    // added; here the first is set and the second is null.
    EXPECT_EQ(mesh->GetOwnedTexture(0), nullptr);
    EXPECT_EQ(mesh->GetTexture(1), nullptr);
    mesh->Clear();
    EXPECT_EQ(engine->FindTexture("wood.png"), wood) << "not the mesh's to remove";
    // A texture the engine removes is forgotten by the mesh.
    ASSERT_TRUE(LoadMesh(mesh, CubeX()));
    ASSERT_TRUE(engine->RemoveTexture(wood));
    EXPECT_EQ(mesh->GetTexture(0), nullptr);
}

TEST_F(DxTest, PackageTexturesBelongToTheMesh)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxMesh* mesh = engine->GetDefaultLayer()->NewMesh();
    std::string x = CubeX();
    std::string package = meshtest::MakePackage(x, {{"wood.png", Png(0xA05020)}});
    ASSERT_TRUE(LoadMesh(mesh, package));
    SDxTexture* first = mesh->GetOwnedTexture(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mesh->GetTexture(0), first);
    EXPECT_EQ(engine->FindTexture("wood.png"), first);
    EXPECT_EQ(engine->GetTextureCount(), 1);
    // A second load removes what the first one added.
    ASSERT_TRUE(LoadMesh(mesh, package));
    // The count stays at 1: had the first texture survived the reload, it would be 2.
    EXPECT_EQ(engine->GetTextureCount(), 1);
    EXPECT_EQ(engine->FindTexture("wood.png"), mesh->GetOwnedTexture(0));
    // The engine removes the mesh's texture: the mesh forgets it and its
    // clearing removes nothing more.
    ASSERT_TRUE(engine->RemoveTexture(mesh->GetOwnedTexture(0)));
    EXPECT_EQ(mesh->GetOwnedTexture(0), nullptr);
    EXPECT_EQ(mesh->GetTexture(0), nullptr);
    // This texture is created after the removal, so it could occupy the freed address; a mesh that
    // still kept the old pointer might then remove it in Clear.
    SDxTexture* other = LoadColorTexture(*engine, 0x102030, 4, 4, "other");
    mesh->Clear();
    EXPECT_EQ(engine->FindTexture("other"), other);

    const struct {
        std::string materialName;
        std::vector<std::pair<std::string, std::string>> entries;
        bool textured;
        const char* what;
    } cases[] = {
        {"WOOD.PNG", {{"wood.png", Png(0x112233)}}, true, "case ignored"},
        {"tex\\\\wood.png", {{"wood.png", Png(0x112233)}}, false, "a folder in the material's name"},
        {"b.png", {{"a.png", ""}, {"b.png", Png(0x112233)}}, false, "behind a 0-byte entry"},
        {"b.png", {{"a.png", Png(0x445566)}, {"b.png", Png(0x112233)}}, true, "second entry"},
        {"wood.png", {{"wood.png", "not a picture"}}, false, "bytes that do not decode"},
    };
    for (const auto& c : cases) {
        // The quotes are part of the search text, so just the complete quoted file name is
        // exchanged.
        std::string named = Replace(x, "\"wood.png\"", "\"" + c.materialName + "\"");
        // A texture that is not found or does not decode does not fail the load; the material
        // merely stays without one.
        ASSERT_TRUE(LoadMesh(mesh, meshtest::MakePackage(named, c.entries))) << c.what;
        EXPECT_EQ(mesh->GetTexture(0) != nullptr, c.textured) << c.what;
        // The 1 is the texture named "other". Since the same mesh is reloaded for each case, this
        // also shows that the preceding case left nothing behind.
        EXPECT_EQ(engine->GetTextureCount(), 1 + (c.textured ? 1 : 0)) << c.what;
    }
    // Deleting the mesh removes its textures.
    ASSERT_TRUE(engine->GetDefaultLayer()->RemoveObject(mesh));
    EXPECT_EQ(engine->GetTextureCount(), 1);

    // Emptying a layer: the meshes' textures go while the layer's other
    // objects are being deleted around them.
    SDxLayer* layer = engine->GetFirstLayer();
    // Shapes and meshes alternate in the layer. The three shapes share one texture, while each
    // mesh brings its own under the same name, giving 1 + 3 = 4. Clearing must leave the shared
    // one, which no mesh owns.
    for (int i = 0; i < 3; ++i) {
        AddSquare(layer->NewShape(), 1, other);
        ASSERT_TRUE(LoadMesh(layer->NewMesh(), meshtest::MakePackage(x, {{"wood.png", Png(0x112233)}})));
    }
    EXPECT_EQ(engine->GetTextureCount(), 4);
    layer->Clear();
    EXPECT_EQ(engine->GetTextureCount(), 1);
    EXPECT_EQ(layer->GetObjects().GetCount(), 0);
    EXPECT_EQ(layer->GetMeshCount(), 0);
}

TEST_F(DxTest, MeshDrawsItsSubsetsWithTheirTexturesAndMaterials)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxLayer* layer = engine->GetFirstLayer();
    SDxMesh* mesh = layer->NewMesh();
    ASSERT_TRUE(LoadMesh(mesh, meshtest::MakePackage(CubeX(), {{"wood.png", Png(0xA05020)}})));
    mesh->SetPosition(0, 0, 6);
    Step(engine);
    ASSERT_EQ(frame.frames, 1);
    EXPECT_TRUE(NearColor(frame.At(320, 240), 0xA05020)) << std::hex << frame.At(320, 240);
    // A pixel near the corner stays black, so the centre colour comes from the mesh and not from a
    // filled screen.
    EXPECT_EQ(frame.At(20, 20), 0u);
    // Turned to show its top, which has the green material.
    mesh->SetYPR(0, DX_HALF_PI, 0);
    Step(engine);
    EXPECT_TRUE(NearColor(frame.At(320, 240), 0x00FF00)) << std::hex << frame.At(320, 240);
    mesh->SetHidden(true);
    Step(engine);
    EXPECT_EQ(frame.At(320, 240), 0u);
    // Shown again first, so that the black pixel below can only be due to the layer.
    mesh->SetHidden(false);
    // An invisible layer draws nothing.
    layer->SetVisible(false);
    Step(engine);
    EXPECT_EQ(frame.At(320, 240), 0u);
}

TEST_F(DxTest, PicksEqualBruteForceReference)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxMesh* mesh = engine->GetDefaultLayer()->NewMesh();
    // With 50 faces' width around, 2000 gives 2000 / 100 = 20 rings and 20 * 50 * 2 = 2000
    // triangles.
    ASSERT_TRUE(LoadMesh(mesh, meshtest::MakeTubeX(2000)));
    ASSERT_GT(mesh->GetPolygonCount(), 1500);
    // Moved and turned about three axes, so a pick that ignored part of the transform would
    // disagree with the reference.
    mesh->SetPosition(1, 2, 10);
    mesh->SetYPR(0.3f, 0.2f, 0.1f);
    MutationRandom random(54);
    int hits = 0, windowed = 0;
    for (int round = 0; round < 300; ++round) {
        // Maps a draw to the span from -range to range: 0 gives -range, 10000 gives 0 and 15000
        // gives half of range.
        auto coordinate = [&](float range) { return range * (float(random.Below(20001)) / 10000.0f - 1.0f); };
        DxPickQuery query;
        query.origin = D3DXVECTOR3(coordinate(4), coordinate(4), coordinate(3));
        // Aims at points around the mesh's position, near enough for many hits and wide enough for
        // some misses.
        D3DXVECTOR3 target = mesh->GetPosition() + D3DXVECTOR3(coordinate(1.5f), coordinate(1.5f), coordinate(1.5f));
        query.direction = target - query.origin;
        // In every third round the limit admits distances up to about 0.894, the root of 0.8, so
        // some real hits fall outside it.
        if (round % 3 == 0)
            query.maxDistanceSq = 0.8f;
        // Barycentric coordinates of a hit are not negative, so -7 would reveal that Pick wrote
        // nothing.
        query.hitU = query.hitV = -7;
        D3DXVECTOR3 origin, direction;
        // The reference takes its ray from the mesh's own conversion. That permits exact
        // comparison below, but it means the face search is checked here and not the conversion
        // itself.
        mesh->RayToLocal(query, &origin, &direction);
        Hit want = BruteForcePick(mesh->GetMesh(), origin, direction);
        bool got = mesh->Pick(query);
        // The limit is inclusive: a hit exactly at the maximum distance counts.
        bool inWindow = want.face >= 0 && want.distance * want.distance <= query.maxDistanceSq;
        ASSERT_EQ(got, inWindow) << "round " << round;
        if (want.face >= 0) {
            // Written before the window is tested.
            EXPECT_EQ(query.hitU, want.u) << "round " << round;
            EXPECT_EQ(query.hitV, want.v) << "round " << round;
        }
        if (!got) {
            // A hit beyond the limit must look like a miss in these fields, even though the
            // coordinates above were written.
            EXPECT_EQ(query.hitObject, nullptr) << "round " << round;
            EXPECT_EQ(query.hitFace, -1) << "round " << round;
            EXPECT_EQ(query.hitDistance, -1.0f) << "round " << round;
            windowed += want.face >= 0 ? 1 : 0;
            continue;
        }
        hits++;
        EXPECT_EQ(query.hitObject, mesh);
        EXPECT_EQ(query.hitFace, want.face) << "round " << round;
        EXPECT_EQ(query.hitDistance, want.distance) << "round " << round;
        EXPECT_EQ(query.hitDistanceSq, want.distance * want.distance) << "round " << round;
    }
    // Minimum counts for both outcomes keep the loop from passing on misses alone.
    EXPECT_GT(hits, 50);
    EXPECT_GT(windowed, 10);

    // A ray that misses the box tests no face; one that meets it tests all.
    DxPickQuery away;
    away.origin = D3DXVECTOR3(50, 50, 0);
    away.direction = D3DXVECTOR3(0, 0, 1);
    EXPECT_FALSE(mesh->Pick(away));
    EXPECT_EQ(mesh->GetLastPickFaceTests(), 0);
    DxPickQuery through;
    // Starts 6 units to the left of the mesh's position and runs straight through it, so the ray
    // certainly enters the box.
    through.origin = D3DXVECTOR3(-5, 2, 10);
    through.direction = D3DXVECTOR3(1, 0, 0);
    EXPECT_TRUE(mesh->Pick(through));
    EXPECT_EQ(mesh->GetLastPickFaceTests(), mesh->GetPolygonCount());
    // The query's filter: hidden objects are not picked unless asked for.
    mesh->SetHidden(true);
    // The earlier successful pick stored the mesh here, so the query is reset before it is used
    // again.
    through.hitObject = nullptr;
    EXPECT_FALSE(mesh->Pick(through));
    through.includeHidden = 1;
    EXPECT_TRUE(mesh->Pick(through));
    SDxMesh* empty = engine->GetDefaultLayer()->NewMesh();
    // The query still includes hidden objects, so this refusal comes from the mesh having no faces
    // and not from the filter.
    EXPECT_FALSE(empty->Pick(through));
}
