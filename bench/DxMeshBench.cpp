// Meshes and contact tests through the engine beside the same work done
// directly, in one run: mesh loads beside the bare D3DX steps, a textured
// package beside loading its textures alone, the contact tests beside
// textbook versions, picks beside a brute-force triangle loop, and the
// entity collision test's rate with the grid on and off.
//
//   dx_mesh_bench.exe [scale]   (scale multiplies the repetitions; default 1)
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/sdk/dx/MeshFixtures.h"
#include "BenchClock.h"
#include "DxContact.h"
#include "SDx.h"
#include "SDxEntityObj.h"
#include "SDxLayer.h"
#include "SDxMesh.h"
#include "SDxShape.h"
#include "SDxTexture.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SWnd.h"
#include "SdkStartup.h"

namespace {

// Multiplies the repetitions. main keeps it at 1 or more, since 0 would leave the loops without
// work and divide by zero repeats.
int g_scale = 1;

// A xorshift generator with a fixed seed. The state must not be zero, because shifts and
// exclusive-ors of zero stay zero for good. Each benchmark makes its own, so its data do not
// depend on which ones ran before it.
struct Random {
    uint32_t state = 2026;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Moves in steps of 1/100,000 of the range, from low up to 0.99999 of the way to high.
    float Uniform(float low, float high) { return low + (high - low) * float(Next() % 100000u) / 100000.0f; }
    // A point in a cube, not a sphere, around the origin. C++ leaves the order of the three calls
    // to the compiler, so another compiler may hand the numbers to different axes; both sides of a
    // comparison still get the same points.
    D3DXVECTOR3 Point(float range) { return D3DXVECTOR3(Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)); }
};

// The ratio is ours over peer for times and rates alike. A low ratio is good for times and a high
// one for rates, so the goal text has to say which way it counts.
void Row(const char* what, const char* unit, double ours, double peer, const char* goal)
{
    printf("%-44s ours %12.1f  peer %12.1f %s  ratio %6.3f (%s)\n", what, ours, peer, unit, ours / peer, goal);
}

// The bare D3DX steps of a mesh load: parse, optimise, convert, normals, box.
bool BareLoad(IDirect3DDevice9* device, const std::string& x)
{
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ID3DXMesh* mesh = nullptr;
    if (FAILED(D3DXLoadMeshFromXInMemory(x.data(), DWORD(x.size()), D3DXMESH_SYSTEMMEM, device, &adjacency,
                                         &materials, nullptr, &count, &mesh)))
        return false;
    // Points into the adjacency buffer, which may therefore be released only after both attempts
    // at optimising.
    const DWORD* links = static_cast<const DWORD*>(adjacency->GetBufferPointer());
    // If the vertex cache ordering fails, the mesh is still compacted and sorted by attribute.
    if (FAILED(mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE, links,
                                     nullptr, nullptr, nullptr)))
        mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT, links, nullptr, nullptr, nullptr);
    adjacency->Release();
    if (materials)
        materials->Release();
    // Normals are computed only for a converted copy; a mesh that already has the format keeps
    // those it was loaded with.
    if (mesh->GetFVF() != DX_VERTEX_FORMAT) {
        ID3DXMesh* clone = nullptr;
        if (FAILED(mesh->CloneMeshFVF(mesh->GetOptions(), DX_VERTEX_FORMAT, device, &clone))) {
            mesh->Release();
            return false;
        }
        // From here on mesh holds the one reference left, to the original or to its clone, so the
        // single Release at the end serves both cases.
        mesh->Release();
        mesh = clone;
        D3DXComputeNormals(mesh, nullptr);
    }
    void* data = nullptr;
    D3DXVECTOR3 low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    if (SUCCEEDED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) {
        // Reads a position at the start of each 32-byte vertex, so the position has to come first
        // in the format. The box itself is thrown away; only the time it takes matters.
        D3DXComputeBoundingBox(static_cast<const D3DXVECTOR3*>(data), mesh->GetNumVertices(), 32, &low, &high);
        mesh->UnlockVertexBuffer();
    }
    mesh->Release();
    return true;
}

// Times loading the same text through the engine and through BareLoad. One mesh object takes all
// the loads, and our side's time includes filling the memory stream it reads from.
void BenchLoads(SDx& engine)
{
    SDxMesh* mesh = engine.GetFirstLayer()->NewMesh();
    for (int faces : {5000, 50000}) {
        std::string x = meshtest::MakeTubeX(faces);
        // The large mesh gets fewer repeats, as each load takes longer: 20 against 4 at scale 1.
        int repeats = (faces == 5000 ? 20 : 4) * g_scale;
        double ours = 1e30, peer = 1e30;
        for (int round = 0; round < 5; ++round) {
            double start = Now();
            for (int i = 0; i < repeats; ++i) {
                SFileMem file;
                file.WriteBytes(x.data(), int(x.size()));
                file.Begin();
                mesh->Load(&file, -1);
            }
            // The average load within a round, then the lowest of the five rounds, so that one
            // disturbed round does not spoil the figure.
            ours = std::fmin(ours, (Now() - start) / repeats);
            start = Now();
            for (int i = 0; i < repeats; ++i)
                BareLoad(engine.GetDevice(), x);
            peer = std::fmin(peer, (Now() - start) / repeats);
        }
        char what[80];
        // The number in brackets is the loaded mesh's own count, so a load that went wrong shows
        // beside the number asked for.
        snprintf(what, sizeof what, "SDxMesh::Load, %d faces (%d)", faces, mesh->GetPolygonCount());
        Row(what, "ms   ", ours * 1000, peer * 1000, "ours / peer, goal <= 1.1 as time");
    }
    engine.GetFirstLayer()->RemoveObject(mesh);
}

// A PNG of random pixels, which hardly compress, so its size follows from the side: 580 * 580 * 3
// is 1,009,200 bytes, close to 1 MB. Answers an empty string if the image cannot be created or
// saved.
std::string NoisePng(int side, uint32_t seed)
{
    SImage image;
    if (!image.Create(side, side, PixelFormat24bppRGB))
        return std::string();
    Random random;
    random.state = seed;
    std::vector<uint8_t> rows(size_t(side) * size_t(side) * 3);
    for (uint8_t& b : rows)
        b = uint8_t(random.Next());
    Gdiplus::BitmapData data;
    Gdiplus::Rect all(0, 0, side, side);
    if (image.GetBitmap()->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB, &data) == Gdiplus::Ok) {
        // Copied row by row, because GDI+ pads each row to a multiple of four bytes and Stride may
        // be larger than side * 3.
        for (int y = 0; y < side; ++y)
            memcpy(static_cast<uint8_t*>(data.Scan0) + y * data.Stride, &rows[size_t(y) * side * 3], size_t(side) * 3);
        image.GetBitmap()->UnlockBits(&data);
    }
    SFileMem stream;
    if (!image.Save(&stream, IMAGE_PNG, 0))
        return std::string();
    return std::string(stream.GetData(), size_t(stream.GetSize()));
}

// A box whose four side pairs name t0.png .. t3.png.
std::string FourTextureBoxX()
{
    std::string x = meshtest::MakeBoxX(1);
    x.resize(x.size() - 2);  // the closing brace of the mesh
    // Four materials for twelve faces, then one material index per face: faces 0 to 3 use t0, 4 to
    // 7 t1, 8 and 9 t2, 10 and 11 t3. The box must have exactly twelve triangles for the list to
    // fit.
    x += " MeshMaterialList {\n  4;\n  12;\n  0,0,0,0,1,1,1,1,2,2,3,3;\n";
    for (int i = 0; i < 4; ++i)
        x += "  Material {\n   1.0;1.0;1.0;1.0;;\n   0.0;\n   0.0;0.0;0.0;;\n   0.0;0.0;0.0;;\n"
             "   TextureFilename {\n    \"t" + std::to_string(i) + ".png\";\n   }\n  }\n";
    // The first brace closes the material list, the second puts back the mesh's own brace cut off
    // above.
    x += " }\n}\n";
    return x;
}

// Loads a mesh package holding four PNGs, then the same four PNGs as plain textures. The ratio
// shows what the package and its mesh cost on top of the textures.
void BenchPackage(SDx& engine)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 4; ++i)
        entries.push_back({"t" + std::to_string(i) + ".png", NoisePng(580, 100 + uint32_t(i))});
    std::string package = meshtest::MakePackage(FourTextureBoxX(), entries);
    SDxMesh* mesh = engine.GetFirstLayer()->NewMesh();
    double ours = 1e30, peer = 1e30;
    int textured = 0;
    for (int round = 0; round < 5 * g_scale; ++round) {
        double start = Now();
        SFileMem file;
        file.WriteBytes(package.data(), int(package.size()));
        file.Begin();
        mesh->Load(&file, -1);
        ours = std::fmin(ours, Now() - start);
        // Counted again in each round after the time is taken; the printed figure is the last
        // round's, and 4 means each material got its texture.
        textured = 0;
        for (int i = 0; i < mesh->GetMaterialCount(); ++i)
            textured += mesh->GetOwnedTexture(i) ? 1 : 0;
        // The mesh is emptied outside both timed spans, before the peer loads the same pictures.
        mesh->Clear();
        start = Now();
        for (const auto& entry : entries) {
            SFileMem bytes;
            bytes.WriteBytes(entry.second.data(), int(entry.second.size()));
            bytes.Begin();
            SDxTexture* texture = engine.LoadTexture(&bytes, -1, entry.first.c_str());
            engine.RemoveTexture(texture);
        }
        peer = std::fmin(peer, Now() - start);
    }
    char what[80];
    snprintf(what, sizeof what, "package, 4 PNGs of %.1f MB (%d textured)", entries[0].second.size() / 1048576.0,
             textured);
    Row(what, "ms   ", ours * 1000, peer * 1000, "ours / textures alone, goal <= 1.1 as time");
    engine.GetFirstLayer()->RemoveObject(mesh);
}

// Textbook versions of the contact tests, kept out of line like the
// engine's (a call each in both loops).
__attribute__((noinline)) bool TextbookObb(const SDxOrientedBox& a, const SDxOrientedBox& b)
{
    // The separating axis test, in a's frame: r holds the dot products of the axes and t the
    // offset between the centres. Two boxes are apart if their shadows on any one of fifteen axes
    // do not meet, so the first such axis ends the test. The axes must have unit length, since the
    // extents are measured along them.
    float r[3][3], ar[3][3], t[3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = a.axis[i].x * b.axis[j].x + a.axis[i].y * b.axis[j].y + a.axis[i].z * b.axis[j].z;
            // Two nearly parallel edges have a cross product close to zero, where rounding alone
            // could seem to separate the boxes. The small term tips such cases towards overlap.
            ar[i][j] = std::fabs(r[i][j]) + FLT_EPSILON;
        }
    D3DXVECTOR3 d = b.center - a.center;
    for (int i = 0; i < 3; ++i)
        t[i] = d.x * a.axis[i].x + d.y * a.axis[i].y + d.z * a.axis[i].z;
    // The three axes of a. With aligned boxes of extents 1 and 2 and centres 4 apart, 4 > 1 + 2
    // separates them; the comparison is strict, so touching boxes overlap.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > a.extent[i] + b.extent[0] * ar[i][0] + b.extent[1] * ar[i][1] + b.extent[2] * ar[i][2])
            return false;
    // The three axes of b, which read r by columns instead of rows.
    for (int j = 0; j < 3; ++j)
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >
            a.extent[0] * ar[0][j] + a.extent[1] * ar[1][j] + a.extent[2] * ar[2][j] + b.extent[j])
            return false;
    // The nine cross products of an axis of a with one of b. The other two indices go round in a
    // circle: for i = 1, i1 is 2 and i2 is 0. These axes catch boxes that pass edge to edge, which
    // no face axis separates.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.extent[i1] * ar[i2][j] + a.extent[i2] * ar[i1][j];
            float rb = b.extent[j1] * ar[i][j2] + b.extent[j2] * ar[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb)
                return false;
        }
    return true;
}

// Finds the point q of the triangle closest to the sphere's centre p, then compares distances. The
// plane around the triangle is split into regions belonging to its corners, its edges and its
// inside, and the dot products tell which one p lies over.
__attribute__((noinline)) bool TextbookSphereTriangle(const D3DXVECTOR3* tri, const D3DXVECTOR3& p, float radius)
{
    const D3DXVECTOR3 &a = tri[0], &b = tri[1], &c = tri[2];
    D3DXVECTOR3 ab = b - a, ac = c - a, ap = p - a, q;
    float d1 = D3DXVec3Dot(&ab, &ap), d2 = D3DXVec3Dot(&ac, &ap);
    D3DXVECTOR3 bp = p - b, cp = p - c;
    float d3 = D3DXVec3Dot(&ab, &bp), d4 = D3DXVec3Dot(&ac, &bp);
    float d5 = D3DXVec3Dot(&ab, &cp), d6 = D3DXVec3Dot(&ac, &cp);
    // Unscaled weights of the corners c, b and a. One that is zero or negative puts p on or beyond
    // the edge opposite that corner.
    float vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
    // For a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-1,0), d1 is 4, d3 is -12 and vc is
    // -64. That picks the edge from a to b, and q = a + ab * 4/16 = (1,0,0).
    if (d1 <= 0 && d2 <= 0)
        q = a;
    else if (d3 >= 0 && d4 <= d3)
        q = b;
    else if (vc <= 0 && d1 >= 0 && d3 <= 0)
        q = a + ab * (d1 / (d1 - d3));
    else if (d6 >= 0 && d5 <= d6)
        q = c;
    else if (vb <= 0 && d2 >= 0 && d6 <= 0)
        q = a + ac * (d2 / (d2 - d6));
    else if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        q = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    else {
        // Over the inside, the weights divided by their sum give the foot of the perpendicular
        // from p.
        float denom = 1.0f / (va + vb + vc);
        q = a + ab * (vb * denom) + ac * (vc * denom);
    }
    D3DXVECTOR3 d = q - p;
    // Squares are compared to save the root. A sphere that just touches counts as a hit.
    return D3DXVec3Dot(&d, &d) <= radius * radius;
}

// Calls f in five rounds and answers operations per second from the fastest. One call of f has to
// do count operations: 200 in a best time of 0.1 s give 2,000.
template <typename F>
double Rate(int count, F f)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        double start = Now();
        f();
        best = std::fmin(best, Now() - start);
    }
    return count / best;
}

// Rounds alternate between the two, so that neither gains from going first
// or from a quieter moment of a busy machine; the best round of each counts.
// Each side answers its hit count, which must be the same in every round.
struct PairFigures {
    double ours = 0, peer = 0;
    // The counts of the last round only.
    int oursHits = 0, peerHits = 0;
    // Turns false at the first round whose counts differ and stays false.
    bool agreed = true;
};

// Each callable has to run count tests per call, or its rate is wrong. Hits are compared within a
// round, ours against the peer's.
template <typename F, typename G>
PairFigures RatePair(int count, F ours, G peer)
{
    double bestOurs = 1e30, bestPeer = 1e30;
    PairFigures figures;
    for (int round = 0; round < 7; ++round) {
        double start = Now();
        int oursHits = ours();
        bestOurs = std::fmin(bestOurs, Now() - start);
        start = Now();
        int peerHits = peer();
        bestPeer = std::fmin(bestPeer, Now() - start);
        figures.agreed = figures.agreed && oursHits == peerHits;
        figures.oursHits = oursHits;
        figures.peerHits = peerHits;
    }
    figures.ours = count / bestOurs;
    figures.peer = count / bestPeer;
    return figures;
}

// A mismatch is reported but does not stop the run or change the exit code. If only an earlier
// round differed, the two numbers printed may be equal, as they come from the last one.
void PairRow(const char* what, const PairFigures& figures, const char* goal)
{
    Row(what, "/s   ", figures.ours, figures.peer, goal);
    if (figures.agreed)
        printf("  %d hits on both sides\n", figures.oursHits);
    else
        printf("  MISMATCH: ours %d hits, peer %d\n", figures.oursHits, figures.peerHits);
}

// A write to a volatile has to take place, so the hits stored here have to be worked out.
volatile int g_sink = 0;

void BenchContacts()
{
    Random random;
    const int n = 4096;
    std::vector<SDxOrientedBox> boxes(n);
    std::vector<D3DXVECTOR3> triangles(size_t(n) * 3), centres(n), origins(n), directions(n);
    std::vector<SDxBox> aabbs(n);
    for (int i = 0; i < n; ++i) {
        SDxBox b;
        b.min = random.Point(5);
        // Adding positive sizes to the lower corner keeps min below max on each axis.
        b.max = b.min + D3DXVECTOR3(random.Uniform(0.5f, 3), random.Uniform(0.5f, 3), random.Uniform(0.5f, 3));
        aabbs[size_t(i)] = b;
        boxes[size_t(i)].FromBox(b);
        D3DXMATRIX turn;
        // Angles are in radians, so 0 to 6 covers nearly a full turn; the roll stays 0.
        D3DXMatrixRotationYawPitchRoll(&turn, random.Uniform(0, 6), random.Uniform(0, 6), 0);
        boxes[size_t(i)].Transform(turn);
        for (int k = 0; k < 3; ++k)
            triangles[size_t(i) * 3 + size_t(k)] = random.Point(4);
        centres[size_t(i)] = random.Point(5);
        origins[size_t(i)] = random.Point(10);
        // Not brought to unit length. Both ray tests get the same vectors, and only hit or miss is
        // counted.
        directions[size_t(i)] = random.Point(1);
    }
    int passes = 50 * g_scale;
    int tests = passes * n;
    // Each pass pairs every item with another partner; the sums go to a
    // volatile sink as well, so that no loop can be dropped.
    auto count = [&](auto test) {
        // The sums of the two sides can be compared only while each test yields 0 or 1.
        int hits = 0;
        for (int p = 0; p < passes; ++p)
            for (int i = 0; i < n; ++i)
                hits += test(i, p);
        g_sink = hits;
        return hits;
    };
    PairRow("DxOrientedBoxesOverlap", RatePair(tests, [&] {
        // The added 1 keeps a box from being paired with itself: at scale 1, p ends at 49. The
        // remainder wraps round, so box 4095 meets box 0 in the first pass.
        return count([&](int i, int p) { return DxOrientedBoxesOverlap(boxes[size_t(i)], boxes[size_t((i + p + 1) % n)]); });
    }, [&] {
        return count([&](int i, int p) { return TextbookObb(boxes[size_t(i)], boxes[size_t((i + p + 1) % n)]); });
    }), "ours / textbook, goal >= 0.9");
    PairRow("DxSphereHitsTriangle", RatePair(tests, [&] {
        return count([&](int i, int p) {
            // Corners lie three to a triangle in one flat array, so triangle i starts at i * 3.
            // The radius has to match the one given to the textbook version.
            return DxSphereHitsTriangle(&triangles[size_t(i) * 3], nullptr, centres[size_t((i + p) % n)], 1.5f);
        });
    }, [&] {
        return count([&](int i, int p) {
            return TextbookSphereTriangle(&triangles[size_t(i) * 3], centres[size_t((i + p) % n)], 1.5f);
        });
    }), "ours / textbook, goal >= 1.0");
    PairRow("DxRayHitsBox", RatePair(tests, [&] {
        return count([&](int i, int p) {
            size_t k = size_t((i + p) % n);
            // A ray from its origin, as the probe takes it.
            return DxRayHitsBox(directions[k], origins[k], aabbs[size_t(i)], FLT_MAX, true);
        });
    }, [&] {
        return count([&](int i, int p) {
            size_t k = size_t((i + p) % n);
            // The probe takes the origin before the direction, the other way round from
            // DxRayHitsBox above.
            return int(D3DXBoxBoundProbe(&aabbs[size_t(i)].min, &aabbs[size_t(i)].max, &origins[k], &directions[k]));
        });
    }), "ours / D3DXBoxBoundProbe, goal >= 0.9");
}

// Compares Pick with a loop over all the triangles. Unlike RatePair, Rate finishes the five rounds
// of one side before the other starts, and the hit counts are not compared.
void BenchPicks(SDx& engine)
{
    SDxMesh* mesh = engine.GetFirstLayer()->NewMesh();
    std::string x = meshtest::MakeTubeX(50000);
    mesh->LoadBytes(x.data(), x.size());
    mesh->SetPosition(0, 0, 10);
    Random random;
    const int n = 20 * g_scale;
    std::vector<DxPickQuery> queries(n);
    for (DxPickQuery& q : queries) {
        // Rays start on a square at z = 5 and aim at points within 0.9 of the mesh's position on
        // each axis. The direction runs from origin to target and is not normalised.
        q.origin = D3DXVECTOR3(random.Uniform(-4, 4), random.Uniform(-4, 4), 5);
        q.direction = D3DXVECTOR3(0, 0, 10) + random.Point(0.9f) - q.origin;
    }
    double ours = Rate(n, [&] {
        int hits = 0;
        // Taken by value, so that nothing Pick may write into a query carries over to the next
        // round.
        for (DxPickQuery q : queries)
            hits += mesh->Pick(q);
        g_sink = hits;
    });
    ID3DXMesh* d3dMesh = mesh->GetMesh();
    double peer = Rate(n, [&] {
        int hits = 0;
        for (const DxPickQuery& q : queries) {
            D3DXVECTOR3 origin, direction;
            // The vertices are in the mesh's own space, so the ray is brought there instead of
            // moving each vertex.
            mesh->RayToLocal(q, &origin, &direction);
            void* vertexData = nullptr;
            void* indexData = nullptr;
            d3dMesh->LockVertexBuffer(D3DLOCK_READONLY, &vertexData);
            d3dMesh->LockIndexBuffer(D3DLOCK_READONLY, &indexData);
            const SDxVertex* v = static_cast<const SDxVertex*>(vertexData);
            // Reads 16-bit indices, so this loop does not work for a mesh made with 32-bit ones.
            const WORD* index = static_cast<const WORD*>(indexData);
            float best = FLT_MAX;
            for (DWORD f = 0; f < d3dMesh->GetNumFaces(); ++f) {
                float u, w, d;
                // Goes on after a hit, since a later face may be nearer; best keeps the smallest
                // distance.
                if (D3DXIntersectTri(&v[index[3 * f]].position, &v[index[3 * f + 1]].position,
                                     &v[index[3 * f + 2]].position, &origin, &direction, &u, &w, &d) &&
                    d < best)
                    best = d;
            }
            d3dMesh->UnlockIndexBuffer();
            d3dMesh->UnlockVertexBuffer();
            // Still FLT_MAX if no face was hit, so this adds 0 or 1.
            hits += best < FLT_MAX;
        }
        g_sink = hits;
    });
    char what[80];
    snprintf(what, sizeof what, "SDxMesh::Pick, %d faces", mesh->GetPolygonCount());
    Row(what, "/s   ", ours, peer, "ours / brute D3DXIntersectTri, goal >= 0.9");
    engine.GetFirstLayer()->RemoveObject(mesh);
}

// Tests one entity, a single triangle at the origin, against 1,000 cubes, first with the grid on
// and then with it off over the same layout.
void BenchCollision(SDx& engine)
{
    SDxLayer* layer = engine.GetFirstLayer();
    SDxShape* own = layer->NewShape();
    D3DXTRI3 t = {{D3DXVECTOR3(-1, -1, 0), D3DXVECTOR3(1, -1, 0), D3DXVECTOR3(-1, 1, 0)}};
    own->AddPolygon(t, nullptr, nullptr, 0);
    own->SetCollisionKind(1);
    SDxEntityObj* entity = new SDxEntityObj(layer, own);
    SArray<SDxObject*> candidates;
    Random random;
    for (int i = 0; i < 1000; ++i) {
        SDxShape* shape = layer->NewShape();
        // Switched off while the twelve triangles go in, so that one explicit Rebuild covers them
        // all.
        shape->SetAutoRebuild(false);
        D3DXVECTOR3 c[8];
        SDxBox b;
        b.min = D3DXVECTOR3(-1, -1, -1);
        b.max = D3DXVECTOR3(1, 1, 1);
        b.GetCorners(c);
        // Two triangles for each side of the cube, as indices into the corners in the order
        // GetCorners gives them. Another order there would scramble the faces.
        const int faces[12][3] = {{0, 6, 7}, {0, 7, 1}, {1, 7, 4}, {1, 4, 2}, {2, 4, 5}, {2, 5, 3},
                                  {3, 5, 6}, {3, 6, 0}, {6, 5, 4}, {6, 4, 7}, {3, 0, 1}, {3, 1, 2}};
        for (const auto& f : faces) {
            D3DXTRI3 tri = {{c[f[0]], c[f[1]], c[f[2]]}};
            shape->AddPolygon(tri, nullptr, nullptr, 0);
        }
        shape->SetAutoRebuild(true);
        shape->Rebuild();
        shape->SetCollisionKind(1);
        // Up to 3000 away on each axis for cubes of side 2, so few, if any, come near the entity.
        shape->SetPosition(random.Point(3000));
        candidates.Add(shape);
    }
    for (bool grid : {true, false}) {
        engine.EnableGrid(grid);
        engine.SetGridSize(1000);
        // Each shape is given the position it already has once the grid settings are in place, so
        // both runs measure the same layout.
        for (int i = 0; i < candidates.GetCount(); ++i)
            candidates.Get(i)->SetPosition(candidates.Get(i)->GetPosition());
        own->SetPosition(0, 0, 0);
        int n = 200 * g_scale;
        double rate = Rate(n, [&] {
            int hits = 0;
            for (int i = 0; i < n; ++i) {
                // A new query for each test, so that no test starts with what the last one left.
                DxCollisionQuery query;
                query.reportAll = 1;
                query.candidates = &candidates;
                hits += entity->TestCollision(query);
            }
            g_sink = hits;
        });
        printf("%-44s %12.1f tests/s (one entity against 1,000 shapes)\n",
               grid ? "TestCollision, grid on" : "TestCollision, grid off", rate);
    }
    layer->DeleteEntity(entity);
}

}  // namespace

// The SDK comes up first, then the window, then the device drawn on it, and they are taken down in
// reverse. The engine and window are locals that are destroyed only after UninitSdk, which is why
// Reset and Destroy are called before it.
int main(int argc, char** argv)
{
    g_scale = argc > 1 ? atoi(argv[1]) : 1;
    if (g_scale < 1)
        g_scale = 1;
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    SWnd window;
    RECT rect = {0, 0, 640, 480};
    if (!window.Create(WS_POPUP | WS_VISIBLE, "bench", 0, &rect, nullptr, nullptr, 0, GetModuleHandleA(nullptr))) {
        printf("no window\n");
        return 1;
    }
    SDx engine;
    DxDisplaySettings settings;
    settings.width = 640;
    settings.height = 480;
    if (!engine.Create(&settings, &window, 0)) {
        printf("no device\n");
        return 1;
    }
    BenchContacts();
    BenchLoads(engine);
    BenchPackage(engine);
    BenchPicks(engine);
    BenchCollision(engine);
    engine.Reset();
    window.Destroy();
    UninitSdk();
    return 0;
}
