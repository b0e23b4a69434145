// An 800 x 600 scene (a landscape and 200 textured 12-triangle boxes, two
// loaded meshes of 5,000 faces, 100 sprites each in its own sprite batch,
// 20 shadowed texts, 4 particle systems of 200 small points and 50
// billboards) drawn through the engine beside a plain Direct3D 9 program with
// the same buffers, states and calls, in one run; prints the frames per
// second of both and their ratio (engine / plain), then an empty scene's
// frame cost, then the engine's cost of 1,000 sprites and of 10 systems of
// 2,000 particles (update and fill per frame).
//
//   dx_scene_bench.exe [frames]
//   dx_scene_bench.exe --plain [frames]     the plain half alone (bench/run-dx-script.sh)
//   dx_scene_bench.exe --mesh-file <path>   writes the scene's mesh as an .x file
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tests/sdk/dx/MeshFixtures.h"
#include "BenchClock.h"
#include "SDx.h"
#include "SDxCamera.h"
#include "SDxBlob.h"
#include "SDxLayer.h"
#include "SDxMesh.h"
#include "SDxParticle.h"
#include "SDxShape.h"
#include "SDxSprite.h"
#include "SDxText.h"
#include "SDxTexture.h"
#include "SFileMem.h"
#include "SWnd.h"
#include "SdkStartup.h"

namespace {

// Both halves read these constants and the placement helpers below, so a changed count or place
// reaches both. The size is also built into literals: TextZone uses cells of 200 x 120 pixels, and
// the engine half divides by 8 and 6 to turn pixels into percent.
const int kWidth = 800;
const int kHeight = 600;
const int kBoxes = 200;
// Two loaded meshes of about 5,000 faces each.
const int kMeshes = 2;
const int kMeshFaces = 5000;

D3DXVECTOR3 MeshPosition(int i)
{
    // Index 0 goes left and every other index goes right, so a third mesh would land on top of the
    // second.
    return D3DXVECTOR3(i == 0 ? -2.5f : 2.5f, 0.0f, 15.0f);
}

const int kSprites = 100;
const int kTexts = 20;
const int kSystems = 4;
const int kPoints = 200;
const int kBlobs = 50;

// Where the 2D and billboard things of both halves lie.
D3DXVECTOR2 SpriteBoard(int i)
{
    // Positions are in percent of the window, at the centres of a 10 x 10 grid: i = 37 gives (75,
    // 35). The row wraps after 100, so sprite 100 would cover sprite 0.
    return D3DXVECTOR2(float(i % 10) * 10.0f + 5.0f, float(i / 10 % 10) * 10.0f + 5.0f);
}

RECT TextZone(int i)
{
    // Zones are in pixels, four columns by five rows, so 20 texts exactly fill 800 x 600. Text 7
    // is in column 3, row 1: left 600, top 120, right 800, bottom 240.
    RECT r = {LONG((i % 4) * 200), LONG((i / 4) * 120), LONG((i % 4) * 200 + 200), LONG((i / 4) * 120 + 120)};
    return r;
}

D3DXVECTOR3 SystemPosition(int i)
{
    // The four systems stand at x = -90, -30, 30 and 90.
    return D3DXVECTOR3(float(i) * 60.0f - 90.0f, 40.0f, 300.0f);
}

D3DXVECTOR3 BlobPosition(int i)
{
    // i / 10 is an integer division made before the cast, so it gives the row: i = 23 is column 3,
    // row 2, at x = -45, y = 0.
    return D3DXVECTOR3(float(i % 10) * 30.0f - 135.0f, float(i / 10) * 30.0f - 60.0f, 300.0f);
}

// A 64 x 64 24-bit BMP with a checker pattern.
std::vector<char> MakeBmp()
{
    // BMP rows must be a multiple of four bytes long. 64 * 3 = 192 already is, so no padding is
    // written; a width such as 62 (186 bytes) would need some.
    const int w = 64, h = 64, row = w * 3;
    std::vector<char> bytes(size_t(54 + row * h), 0);
    // Writes the value lowest byte first, as the BMP header wants, with no care for the alignment
    // of the offset.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[size_t(at + i)] = char((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    // The pixels start after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // One plane and 24 bits per pixel. These are 16-bit fields, but the buffer starts zeroed, so
    // their low bytes are enough; the compression field likewise stays 0, meaning uncompressed.
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cells are 8 x 8 pixels. Pixel (8, 0) sums to 1 and is dark, (8, 8) sums to 2 and is
            // light.
            bool dark = ((x / 8) + (y / 8)) % 2 != 0;
            size_t at = size_t(54 + y * row + x * 3);
            // BMP stores blue, green, red, so a dark pixel is red 160, green 90, blue 40.
            bytes[at] = char(dark ? 40 : 200);
            bytes[at + 1] = char(dark ? 90 : 180);
            bytes[at + 2] = char(dark ? 160 : 60);
        }
    return bytes;
}

// The twelve triangles of a box of half size s, each facing outwards.
void BoxTriangles(float s, std::vector<D3DXTRI3>* out)
{
    // Corners 0 to 3 are the bottom ring and 4 to 7 the top one. The top ring starts elsewhere: 6
    // is above 0, 7 above 1, 4 above 2 and 5 above 3.
    D3DXVECTOR3 c[8] = {
        D3DXVECTOR3(-s, -s, -s), D3DXVECTOR3(s, -s, -s), D3DXVECTOR3(s, -s, s), D3DXVECTOR3(-s, -s, s),
        D3DXVECTOR3(s, s, s),    D3DXVECTOR3(-s, s, s),  D3DXVECTOR3(-s, s, -s), D3DXVECTOR3(s, s, -s),
    };
    // Each row names a face's corners in order around its edge. The two triangles share the
    // diagonal between the second and fourth corner and run the same way round, so a row in
    // another order would twist the face.
    const int faces[6][4] = {{0, 1, 7, 6}, {1, 2, 4, 7}, {2, 3, 5, 4}, {3, 0, 6, 5}, {6, 7, 4, 5}, {3, 2, 1, 0}};
    for (const auto& f : faces) {
        // Stored counter-clockwise seen from outside: (a, b, c) with the
        // normal (a - b) x (c - b) pointing out.
        D3DXTRI3 t1 = {{c[f[0]], c[f[3]], c[f[1]]}};
        D3DXTRI3 t2 = {{c[f[2]], c[f[1]], c[f[3]]}};
        out->push_back(t1);
        out->push_back(t2);
    }
}

D3DXVECTOR3 BoxPosition(int i)
{
    // A grid of 20 columns and 10 rows: box 45 is column 5, row 2, at x = -180, y = -90. Box 200
    // would wrap onto box 0.
    return D3DXVECTOR3(float((i % 20) - 10) * 40.0f + 20.0f, float((i / 20) % 10 - 5) * 30.0f, 400.0f);
}

// Holds one engine with its scene. Build comes first, then Run; the callers finish with
// engine.Reset() before another scene is made on the same window.
struct EngineScene {
    SDx engine;
    bool Build(SWnd* window, bool empty)
    {
        DxDisplaySettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        if (!engine.Create(&settings, window, 0))
            return false;
        // An empty scene stops once the engine is created. ManySprites and ManyParticles start
        // from this state and add their own content.
        if (empty)
            return true;
        std::vector<char> bmp = MakeBmp();
        SFileMem file;
        file.WriteBytes(bmp.data(), int(bmp.size()));
        file.Begin();
        SDxTexture* texture = engine.LoadTexture(&file, -1, "checker");
        if (!texture)
            return false;
        engine.EnableLandscape(texture, nullptr, 0);
        std::vector<D3DXTRI3> triangles;
        BoxTriangles(10, &triangles);
        for (int i = 0; i < kBoxes; ++i) {
            SDxShape* shape = engine.GetFirstLayer()->NewShape();
            // Rebuilding is switched off while the twelve polygons go in, so that one explicit
            // Rebuild afterwards serves them all.
            shape->SetAutoRebuild(false);
            for (const D3DXTRI3& t : triangles) {
                // All triangles get the same three texture corners; the plain half passes the same
                // values to Append.
                D3DXTRI2 uv = {{D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 0), D3DXVECTOR2(0, 1)}};
                shape->AddPolygon(t, &uv, nullptr, 0);
            }
            shape->SetTexture(texture);
            shape->SetAutoRebuild(true);
            shape->Rebuild();
            shape->SetPosition(BoxPosition(i));
            // Yaw, pitch and roll in radians. The plain half composes the same angles from
            // quaternions, so a change here has to be made there too.
            shape->SetYPR(0.3f * float(i), 0.2f, 0);
        }
        // The mesh text is generated once and parsed again for each mesh, as in BuildMeshes.
        std::string x = meshtest::MakeTubeX(kMeshFaces);
        for (int i = 0; i < kMeshes; ++i) {
            SDxMesh* mesh = engine.GetFirstLayer()->NewMesh();
            if (!mesh->LoadBytes(x.data(), x.size()))
                return false;
            mesh->SetPosition(MeshPosition(i));
        }
        SDxLayer* layer = engine.GetFirstLayer();
        for (int i = 0; i < kSprites; ++i) {
            SDxSprite* sprite = layer->NewSprite(texture, 1, 1, -1, 0, nullptr);
            // The width is in percent: 6 percent of 800 is the 48 pixels that BuildOverlays uses
            // for its sprites.
            sprite->SetSize(6, -1);
            D3DXVECTOR2 p = SpriteBoard(i);
            sprite->SetPosition(p.x, p.y);
        }
        for (int i = 0; i < kTexts; ++i) {
            // Size 3 has its counterpart in the plain half's font height of 24 pixels, 3 percent
            // of the 800 pixel width.
            SDxText* text = layer->NewText("Arial", 3, 0, true, SDxText::kCentredLine);
            if (!text)
                return false;
            RECT z = TextZone(i);
            // Turns pixels into percent of 800 x 600: zone 7 (600, 120, 800, 240) becomes (75, 20,
            // 100, 40).
            text->SetZone(float(z.left) / 8, float(z.top) / 6, float(z.right) / 8, float(z.bottom) / 6);
            text->SetText("bench text");
        }
        for (int i = 0; i < kSystems; ++i) {
            SDxParticlePoint* system = layer->NewParticle(texture, 2, kPoints);
            system->size = 0.02f;
            // With no speed the particles stay at the start point, which is why DrawParticles in
            // the plain half can write one position for all points of a system.
            system->speed = 0;
            system->lifeTime = 1e6f;
            // The huge birth rate and life time are there to fill the system at once and keep it
            // full, so that frames draw a constant number of points.
            system->minBornRate = system->maxBornRate = 1e7f;
            D3DXVECTOR3 at = SystemPosition(i);
            system->Start(&at, -1);
        }
        for (int i = 0; i < kBlobs; ++i) {
            SDxBlob* blob = layer->NewBlob(texture, 1, 1, -1);
            // A 10 x 10 quad, matching the corners at plus and minus 5 in BuildOverlays.
            blob->SetSize(10, 10);
            blob->SetPosition(BlobPosition(i));
        }
        return true;
    }
    double Run(int frames)
    {
        // One frame runs before the clock starts, so work done at first use does not count. The
        // result is in seconds for the given frames alone.
        engine.SceneUpdate();
        double start = Now();
        for (int i = 0; i < frames; ++i)
            engine.SceneUpdate();
        return Now() - start;
    }
};

// The same frame made with Direct3D calls alone.
struct PlainScene {
    // Device objects owned by this struct. In an empty scene the texture, sky and sprite stay null
    // and the vectors stay empty; Frame and the destructor rely on that.
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DVertexBuffer9* sky = nullptr;
    UINT skyTriangles = 0;
    std::vector<IDirect3DVertexBuffer9*> boxes;
    std::vector<ID3DXMesh*> meshes;
    // Runs parallel to meshes: entry i places mesh i.
    std::vector<D3DXMATRIX> meshWorlds;
    // One material serves all meshes. Each load overwrites it, which does no harm as the meshes
    // come from the same text.
    D3DMATERIAL9 meshMaterial;
    // Runs parallel to boxes: entry i places box i.
    std::vector<D3DXMATRIX> worlds;
    D3DXMATRIX skyWorld, view, skyView, projection;
    D3DMATERIAL9 material;
    ID3DXSprite* sprite = nullptr;
    std::vector<D3DXMATRIX> spriteMatrices;
    std::vector<ID3DXFont*> fonts;
    std::vector<IDirect3DVertexBuffer9*> points;
    // The layout must match the vertex format set in DrawBlobs: 12 bytes of position, 4 of colour
    // and 8 of texture coordinates, a stride of 24.
    struct QuadVertex {
        D3DXVECTOR3 position;
        D3DCOLOR colour;
        float u, v;
    };
    // Four vertices per billboard in strip order, kept in system memory; billboard i starts at
    // entry i * 4.
    std::vector<QuadVertex> quads;

    ~PlainScene()
    {
        // Resources go before the device that made them, and the device before the Direct3D
        // object.
        for (IDirect3DVertexBuffer9* b : points)
            b->Release();
        for (ID3DXFont* f : fonts)
            f->Release();
        if (sprite)
            sprite->Release();
        for (IDirect3DVertexBuffer9* b : boxes)
            b->Release();
        for (ID3DXMesh* m : meshes)
            m->Release();
        if (sky)
            sky->Release();
        if (texture)
            texture->Release();
        if (device)
            device->Release();
        if (d3d)
            d3d->Release();
    }

    // Copies the vertices into a new buffer and hands the caller its reference. Returns null if it
    // can't be created or locked, releasing it in the second case.
    IDirect3DVertexBuffer9* Buffer(const std::vector<SDxVertex>& vertices)
    {
        IDirect3DVertexBuffer9* buffer = nullptr;
        UINT bytes = UINT(vertices.size() * sizeof(SDxVertex));
        if (FAILED(device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, DX_VERTEX_FORMAT, D3DPOOL_DEFAULT, &buffer,
                                              nullptr)))
            return nullptr;
        void* data = nullptr;
        if (FAILED(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD))) {
            buffer->Release();
            return nullptr;
        }
        memcpy(data, vertices.data(), bytes);
        buffer->Unlock();
        return buffer;
    }

    static void Append(const D3DXTRI3& t, const D3DXTRI2& uv, std::vector<SDxVertex>* out)
    {
        // Both edges start at the middle corner, and their cross product gives one flat normal for
        // all three vertices.
        D3DXVECTOR3 a = t.p[0] - t.p[1], b = t.p[2] - t.p[1], n;
        D3DXVec3Cross(&n, &a, &b);
        D3DXVec3Normalize(&n, &n);
        // The corners go out as 0, 2, 1, the reverse of the stored order. The same index picks the
        // texture coordinate, so each corner keeps its own. There is no index buffer: 12 triangles
        // become 36 vertices.
        for (int corner : {0, 2, 1})
            out->push_back({t.p[corner], n, uv.uv[corner]});
    }

    // Makes the device and its default states, then stops if the scene is empty, else adds the
    // content. The drawing methods put back the states set here after changing them, so a new
    // default must be carried into their restoring lines.
    bool Build(HWND window, bool empty)
    {
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DDISPLAYMODE mode;
        if (!d3d || FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
            return false;
        D3DPRESENT_PARAMETERS present = {};
        present.BackBufferWidth = kWidth;
        present.BackBufferHeight = kHeight;
        // A windowed back buffer takes the desktop's current format.
        present.BackBufferFormat = mode.Format;
        present.BackBufferCount = 1;
        present.SwapEffect = D3DSWAPEFFECT_DISCARD;
        present.hDeviceWindow = window;
        present.Windowed = TRUE;
        present.EnableAutoDepthStencil = TRUE;
        present.AutoDepthStencilFormat = D3DFMT_D24FS8;
        // Presenting must not wait for the vertical blank, or the monitor's refresh rate would cap
        // the frame rate and hide the cost being measured.
        present.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        // Asks for a pure hardware device with no software fallback. Such a device doesn't answer
        // most state queries, so the drawing code restores states by known values instead of
        // reading them back.
        if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE, &present, &device)))
            return false;
        memset(&material, 0, sizeof(material));
        material.Diffuse = material.Ambient = material.Specular = {1, 1, 1, 0};
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
        // Depth goes through the w-buffer. Code that switches depth off must return to D3DZB_USEW,
        // not D3DZB_TRUE.
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        // The blend factors are set although blending is off, so a pass with normal transparency
        // mainly needs to enable it.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_AMBIENT, 0x00FFFFFF);
        device->SetFVF(DX_VERTEX_FORMAT);
        device->SetMaterial(&material);
        // The vertical field of view is 1 radian and the aspect ratio 800 / 600, about 1.33.
        D3DXMatrixPerspectiveFovLH(&projection, 1.0f, float(kWidth) / kHeight, 1.0f, 65535.0f);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // The eye is at the origin, so the sky can use the same view matrix; Frame still sets it
        // in a call of its own.
        skyView = view;
        if (empty)
            return true;
        std::vector<char> bmp = MakeBmp();
        if (FAILED(D3DXCreateTextureFromFileInMemory(device, bmp.data(), UINT(bmp.size()), &texture)))
            return false;
        // The sky's geometry from the same builder, made without a device.
        SDx geometry;
        SDxLayer layer(&geometry);
        SDxShape ball(&layer);
        ball.CreateBallPolygons(nullptr, 200, 200, 200, nullptr, true, false, true, 8, 8);
        std::vector<SDxVertex> vertices;
        // The ball and its layer die when Build returns, so their triangles are copied into
        // vertices and from there into the sky buffer.
        for (int i = 0; i < ball.GetPolygonCount(); ++i)
            Append(ball.GetPolygon(i)->triangle, ball.GetPolygon(i)->uv, &vertices);
        skyTriangles = UINT(ball.GetPolygonCount());
        sky = Buffer(vertices);
        D3DXMatrixIdentity(&skyWorld);
        std::vector<D3DXTRI3> triangles;
        BoxTriangles(10, &triangles);
        // The vector still holds the sky; without clearing it, every box would start with the
        // sky's triangles.
        vertices.clear();
        D3DXTRI2 uv = {{D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 0), D3DXVECTOR2(0, 1)}};
        for (const D3DXTRI3& t : triangles)
            Append(t, uv, &vertices);
        for (int i = 0; i < kBoxes; ++i) {
            // Every box gets a buffer of its own although the contents are equal, so drawing 200
            // boxes costs 200 stream changes.
            boxes.push_back(Buffer(vertices));
            if (!boxes.back())
                return false;
            // The same orientation and place as the engine's boxes.
            D3DXQUATERNION q;
            D3DXQuaternionIdentity(&q);
            // Roll about z comes first, then pitch about x, then yaw about y.
            // D3DXQuaternionMultiply(q, turn) applies q before turn, so the order of these axes
            // matters. Box 2 gets roll 0, pitch 0.2 and yaw 0.6.
            D3DXVECTOR3 axes[3] = {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)};
            float angles[3] = {0, 0.2f, 0.3f * float(i)};
            for (int a = 0; a < 3; ++a) {
                D3DXQUATERNION turn;
                D3DXQuaternionRotationAxis(&turn, &axes[a], angles[a]);
                D3DXQuaternionMultiply(&q, &q, &turn);
                D3DXQuaternionNormalize(&q, &q);
            }
            D3DXMATRIX world;
            D3DXMatrixRotationQuaternion(&world, &q);
            D3DXVECTOR3 p = BoxPosition(i);
            // D3DX matrices work on row vectors, so the translation belongs in the fourth row.
            world._41 = p.x;
            world._42 = p.y;
            world._43 = p.z;
            worlds.push_back(world);
        }
        // The overlays come last and need the texture loaded above, whose size they read.
        return sky != nullptr && BuildMeshes() && BuildOverlays();
    }

    // The engine's load steps: parse, optimise, convert, normals.
    bool BuildMeshes()
    {
        std::string x = meshtest::MakeTubeX(kMeshFaces);
        for (int i = 0; i < kMeshes; ++i) {
            ID3DXBuffer* adjacency = nullptr;
            ID3DXBuffer* materials = nullptr;
            DWORD count = 0;
            ID3DXMesh* mesh = nullptr;
            if (FAILED(D3DXLoadMeshFromXInMemory(x.data(), DWORD(x.size()), D3DXMESH_SYSTEMMEM, device, &adjacency,
                                                 &materials, nullptr, &count, &mesh)))
                return false;
            const DWORD* links = static_cast<const DWORD*>(adjacency->GetBufferPointer());
            // If optimising for the vertex cache fails, the mesh is still compacted and sorted by
            // attribute. Both attempts read links, which points into the adjacency buffer, so that
            // buffer may be released only afterwards.
            if (FAILED(mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_VERTEXCACHE,
                                             links, nullptr, nullptr, nullptr)))
                mesh->OptimizeInplace(D3DXMESHOPT_COMPACT | D3DXMESHOPT_ATTRSORT, links, nullptr, nullptr, nullptr);
            // The material is copied out before its buffer is released. An .x file carries no
            // ambient colour, so the diffuse one stands in for it.
            meshMaterial = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer())[0].MatD3D;
            meshMaterial.Ambient = meshMaterial.Diffuse;
            adjacency->Release();
            materials->Release();
            ID3DXMesh* clone = nullptr;
            // The clone changes the vertex layout to the one used by the boxes. The source mesh is
            // released whether or not this works.
            HRESULT cloned = mesh->CloneMeshFVF(mesh->GetOptions(), DX_VERTEX_FORMAT, device, &clone);
            mesh->Release();
            if (FAILED(cloned))
                return false;
            // Normals are computed anew in the clone's layout; meshes then takes over the clone's
            // reference.
            D3DXComputeNormals(clone, nullptr);
            meshes.push_back(clone);
            D3DXMATRIX world;
            D3DXMatrixTranslation(&world, MeshPosition(i).x, MeshPosition(i).y, MeshPosition(i).z);
            meshWorlds.push_back(world);
        }
        return true;
    }

    bool BuildOverlays()
    {
        if (FAILED(D3DXCreateSprite(device, &sprite)))
            return false;
        D3DSURFACE_DESC desc;
        // D3DX may resize a picture when it makes a texture, so the scale is taken from the real
        // size of the top level.
        texture->GetLevelDesc(0, &desc);
        // 6 percent of 800 is 48 pixels.
        float w = kWidth * 0.06f, h = w;  // the picture is square
        for (int i = 0; i < kSprites; ++i) {
            D3DXVECTOR2 p = SpriteBoard(i);
            D3DXMATRIX scale, place;
            D3DXMatrixScaling(&scale, w / float(desc.Width), h / float(desc.Height), 1);
            // Turns percent into pixels and moves from the centre to the top left corner: (5, 5)
            // becomes (40, 30) and then (16, 6).
            D3DXMatrixTranslation(&place, p.x * kWidth / 100 - w / 2, p.y * kHeight / 100 - h / 2, 0);
            // Scaling comes first; the other way round, the offset would be scaled as well.
            spriteMatrices.push_back(scale * place);
        }
        for (int i = 0; i < kTexts; ++i) {
            ID3DXFont* font = nullptr;
            if (FAILED(D3DXCreateFontA(device, 24, 0, 0, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial", &font)))
                return false;
            // Prepares the ten characters' glyphs now, so that making them does not fall into a
            // frame.
            font->PreloadTextA("bench text", 10);
            fonts.push_back(font);
        }
        for (int i = 0; i < kSystems; ++i) {
            IDirect3DVertexBuffer9* buffer = nullptr;
            // 16 bytes per point, 12 of position and 4 of colour, so 3,200 bytes a system. The
            // buffer is dynamic because DrawParticles refills it every frame with a discarding
            // lock.
            if (FAILED(device->CreateVertexBuffer(kPoints * 16, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS,
                                                  D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_DEFAULT, &buffer, nullptr)))
                return false;
            points.push_back(buffer);
        }
        for (int i = 0; i < kBlobs; ++i) {
            D3DXVECTOR3 c = BlobPosition(i);
            // Top right, top left, bottom right, bottom left make a two-triangle strip. The low
            // bit of k is u and the high bit v, so k = 2 gets (0, 1).
            const float corners[4][2] = {{5, 5}, {-5, 5}, {5, -5}, {-5, -5}};
            for (int k = 0; k < 4; ++k)
                quads.push_back({c + D3DXVECTOR3(corners[k][0], corners[k][1], 0), 0xFFFFFFFF, float(k & 1),
                                 float(k >> 1)});
        }
        return true;
    }

    // SetRenderState takes a DWORD, and float states expect the float's bit pattern in it: 1.0f
    // must arrive as 0x3F800000, while a cast would pass 1.
    static DWORD Bits(float value)
    {
        DWORD bits;
        memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    // States are set and restored once per system rather than once for all four, so the state
    // calls are part of the measured cost.
    void DrawParticles()
    {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        for (int s = 0; s < kSystems; ++s) {
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            // Adds the points to the picture, which makes the result independent of their order.
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            device->SetRenderState(D3DRS_LIGHTING, FALSE);
            // Points are tested against the depth of the boxes and meshes but write none, so they
            // do not hide each other.
            device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
            device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
            device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
            // With A = B = 0 and C = 1 the size shrinks with distance: at 300 units, 600 * 0.02 /
            // 300 = 0.04 pixels, before the device's minimum point size applies.
            device->SetRenderState(D3DRS_POINTSCALE_A, Bits(0));
            device->SetRenderState(D3DRS_POINTSCALE_B, Bits(0));
            device->SetRenderState(D3DRS_POINTSCALE_C, Bits(1));
            device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            device->SetRenderState(D3DRS_POINTSIZE, Bits(0.02f));
            void* data = nullptr;
            // A discarding lock gives fresh memory, so the processor need not wait for the card.
            // The old contents are lost, which is why all points are written again though they
            // never move.
            if (SUCCEEDED(points[size_t(s)]->Lock(0, 0, &data, D3DLOCK_DISCARD))) {
                // Must match the XYZ and DIFFUSE format and the stride of 16 set below.
                struct Point {
                    D3DXVECTOR3 p;
                    D3DCOLOR c;
                };
                Point* out = static_cast<Point*>(data);
                D3DXVECTOR3 at = SystemPosition(s);
                for (int i = 0; i < kPoints; ++i)
                    out[i] = {at, 0xFFFFFFFF};
                points[size_t(s)]->Unlock();
            }
            device->SetTexture(0, texture);
            device->SetStreamSource(0, points[size_t(s)], 0, 16);
            device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
            device->SetTransform(D3DTS_WORLD, &identity);
            device->DrawPrimitive(D3DPT_POINTLIST, 0, kPoints);
            // Back to the defaults from Build, which the later passes and the next frame expect.
            device->SetRenderState(D3DRS_LIGHTING, TRUE);
            device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
            device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
            device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
            device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            device->SetFVF(DX_VERTEX_FORMAT);
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        }
    }

    void DrawBlobs()
    {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        // The quads show from both sides, whichever way their strip winds.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        for (int i = 0; i < kBlobs; ++i) {
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            device->SetTexture(0, texture);
            device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
            // Reads the vertices straight from quads and leaves stream 0 unset afterwards. Draw
            // binds its buffer on every call, so the next frame does not depend on the old
            // binding.
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &quads[size_t(i) * 4], sizeof(QuadVertex));
            device->SetFVF(DX_VERTEX_FORMAT);
            device->SetMaterial(&material);
            device->SetTexture(0, nullptr);
        }
        // Blending was enabled inside the loop and is switched off here, once, with the other
        // states.
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }

    void DrawSpritesAndTexts()
    {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
        // The 2D things ignore depth, so they lie over the whole scene and their call order
        // decides what covers what.
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        for (const D3DXMATRIX& m : spriteMatrices) {
            // A Begin and End pair around each sprite forces 100 separate batches; one pair around
            // the loop would let D3DX merge them and change what is measured.
            sprite->Begin(0);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            sprite->SetTransform(&m);
            sprite->Draw(texture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
            sprite->End();
        }
        sprite->Begin(0);
        for (int i = 0; i < kTexts; ++i) {
            RECT zone = TextZone(i);
            // The black shadow is drawn first at the zone itself, then the white text one pixel up
            // and left: zone 7 starts at (600, 120), its white copy at (599, 119). Swapped, the
            // shadow would cover the text.
            fonts[size_t(i)]->DrawTextA(nullptr, "bench text", -1, &zone, SDxText::kCentredLine, 0xFF000000);
            OffsetRect(&zone, -1, -1);
            fonts[size_t(i)]->DrawTextA(nullptr, "bench text", -1, &zone, SDxText::kCentredLine, 0xFFFFFFFF);
        }
        sprite->End();
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }

    // Binds everything it needs and leaves the default material and no texture behind, so a caller
    // that wants the texture afterwards must set it again.
    void Draw(IDirect3DVertexBuffer9* buffer, const D3DXMATRIX& world, UINT triangles)
    {
        device->SetTransform(D3DTS_WORLD, &world);
        device->SetFVF(DX_VERTEX_FORMAT);
        device->SetStreamSource(0, buffer, 0, sizeof(SDxVertex));
        device->SetTexture(0, texture);
        device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles);
        device->SetMaterial(&material);
        device->SetTexture(0, nullptr);
    }

    void Frame()
    {
        // If the scene can't begin, the frame is skipped along with its Present.
        if (FAILED(device->BeginScene()))
            return;
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        // A null sky marks the empty scene. The sky is drawn first without testing or writing
        // depth, so whatever follows covers it, however far away it is.
        if (sky) {
            device->SetTransform(D3DTS_VIEW, &skyView);
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
            device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
            Draw(sky, skyWorld, skyTriangles);
            device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
            device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        }
        device->SetTransform(D3DTS_VIEW, &view);
        // 12 is the number of triangles that BoxTriangles makes.
        for (size_t i = 0; i < boxes.size(); ++i)
            Draw(boxes[i], worlds[i], 12);
        for (size_t i = 0; i < meshes.size(); ++i) {
            device->SetTransform(D3DTS_WORLD, &meshWorlds[i]);
            device->SetMaterial(&meshMaterial);
            // The meshes are drawn untextured, with their file's material, and just subset 0 of
            // each.
            device->SetTexture(0, nullptr);
            meshes[i]->DrawSubset(0);
            device->SetMaterial(&material);
            device->SetTexture(0, nullptr);
        }
        // The sprite exists only after BuildOverlays, so it stands for all overlays. Blended
        // things follow the solid ones so that they mix with a finished picture and its depth.
        if (sprite) {
            DrawParticles();
            DrawBlobs();
            DrawSpritesAndTexts();
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }

    double Run(int frames)
    {
        // As in the engine half, one frame runs untimed first, so that the two times compare.
        Frame();
        double start = Now();
        for (int i = 0; i < frames; ++i)
            Frame();
        return Now() - start;
    }
};

// The engine's frame with 1,000 sprites and nothing else, in ms.
double ManySprites(SWnd* window, int frames)
{
    // Returns -1 when the scene or the texture can't be made.
    EngineScene scene;
    if (!scene.Build(window, true))
        return -1;
    std::vector<char> bmp = MakeBmp();
    SFileMem file;
    file.WriteBytes(bmp.data(), int(bmp.size()));
    file.Begin();
    SDxTexture* texture = scene.engine.LoadTexture(&file, -1, "checker");
    if (!texture)
        return -1;
    for (int i = 0; i < 1000; ++i) {
        SDxSprite* sprite = scene.engine.GetFirstLayer()->NewSprite(texture, 1, 1, -1, 0, nullptr);
        sprite->SetSize(3, -1);
        // 33 columns, 3 percent apart: sprite 999 is column 9, row 30, at (27, 90), so all stay
        // within the window.
        sprite->SetPosition(float(i % 33) * 3.0f, float(i / 33) * 3.0f);
    }
    // Run gives seconds for all frames; this makes it milliseconds for one.
    double t = scene.Run(frames) * 1000.0 / frames;
    scene.engine.Reset();
    return t;
}

// 10 systems of 2,000 moving particles: the update and the vertex fill
// with its draw, each in ms per frame.
bool ManyParticles(SWnd* window, int frames, double* update, double* fill)
{
    EngineScene scene;
    if (!scene.Build(window, true))
        return false;
    std::vector<char> bmp = MakeBmp();
    SFileMem file;
    file.WriteBytes(bmp.data(), int(bmp.size()));
    file.Begin();
    SDxTexture* texture = scene.engine.LoadTexture(&file, -1, "checker");
    SDxLayer* layer = scene.engine.GetFirstLayer();
    std::vector<SDxParticlePoint*> systems;
    for (int i = 0; i < 10; ++i) {
        SDxParticlePoint* system = layer->NewParticle(texture, 2, 2000);
        system->size = 0.02f;
        // Unlike in the main scene the particles move, so that the update has positions to work
        // out.
        system->speed = 10;
        system->lifeTime = 1e6f;
        system->minBornRate = system->maxBornRate = 1e7f;
        D3DXVECTOR3 at(float(i) * 20.0f - 90.0f, 0, 300);
        system->Start(&at, -1);
        systems.push_back(system);
    }
    // A first update before the timing takes the births, leaving steady movement for the loop.
    scene.engine.UpdateClock();
    layer->UpdateParticles();
    IDirect3DDevice9* device = scene.engine.GetDevice();
    *update = *fill = 0;
    for (int f = 0; f < frames; ++f) {
        // The clock advances outside the timed part, before the update that uses it.
        scene.engine.UpdateClock();
        double start = Now();
        layer->UpdateParticles();
        double updated = Now();
        if (FAILED(device->BeginScene()))
            continue;
        // Setting the camera counts towards the fill and draw time.
        scene.engine.GetCamera(-1)->Apply();
        layer->DrawParticles(false);
        device->EndScene();
        double drawn = Now();
        // Presenting comes after the last reading, so waiting for the screen is in neither figure.
        device->Present(nullptr, nullptr, nullptr, nullptr);
        *update += updated - start;
        *fill += drawn - updated;
    }
    *update = *update * 1000.0 / frames;
    *fill = *fill * 1000.0 / frames;
    // The times mean something only for full systems, so the first one is checked, and this must
    // happen before Reset. On false, main prints a message in place of the times.
    bool full = systems[0]->GetParticleCount() == 2000;
    scene.engine.Reset();
    return full;
}

}  // namespace

// The mesh both halves load, for a program that loads it from a file.
int WriteMesh(const char* path)
{
    std::string x = meshtest::MakeTubeX(kMeshFaces);
    // Binary mode keeps line ends untouched, so the file holds exactly the bytes that both halves
    // parse in memory.
    FILE* file = fopen(path, "wb");
    if (!file) {
        printf("cannot write %s\n", path);
        return 1;
    }
    bool written = fwrite(x.data(), 1, x.size(), file) == x.size();
    // fclose stands first so that the file is closed even after a short write; it can also report
    // an error from the last buffered bytes.
    if (fclose(file) != 0 || !written) {
        printf("cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// The best of three rounds of the plain scene, in frames per second.
int PlainOnly(SWnd* window, int frames)
{
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        // The scene lives for one round, so its device is gone before the next round makes another
        // on the same window.
        PlainScene scene;
        if (!scene.Build(window->GetHandle(), false)) {
            printf("plain scene could not be made\n");
            return 1;
        }
        double t = scene.Run(frames);
        if (t < best)
            best = t;
    }
    // best is the shortest time, so this is the highest rate: 300 frames in 0.5 seconds give 600.
    printf("plain %.1f frames/s (best of 3 rounds of %d frames)\n", frames / best, frames);
    return 0;
}

int main(int argc, char** argv)
{
    // Writing the mesh needs neither a window nor the SDK, so it is handled before both.
    if (argc > 2 && strcmp(argv[1], "--mesh-file") == 0)
        return WriteMesh(argv[2]);
    bool plainOnly = argc > 1 && strcmp(argv[1], "--plain") == 0;
    int frameArg = plainOnly ? 2 : 1;
    // atoi gives 0 for text that is no number, and the check below turns anything under 1 into
    // 300, so the later divisions by frames are sound.
    int frames = argc > frameArg ? atoi(argv[frameArg]) : 300;
    if (frames < 1)
        frames = 300;
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    SWnd window;
    RECT rect = {0, 0, kWidth, kHeight};
    if (!window.Create(WS_POPUP | WS_VISIBLE, "bench", 0, &rect, nullptr, nullptr, 0, GetModuleHandleA(nullptr))) {
        printf("no window\n");
        return 1;
    }
    if (plainOnly) {
        int result = PlainOnly(&window, frames);
        window.Destroy();
        UninitSdk();
        return result;
    }
    // Rounds alternate between the two halves; the best round of each counts,
    // so that a warming driver favours neither.
    const int rounds = 3;
    // The first index is 0 for the full scene and 1 for the empty one, the second 0 for the engine
    // and 1 for the plain half. The huge start value loses to any real time.
    double times[2][2] = {{1e30, 1e30}, {1e30, 1e30}};
    for (int round = 0; round < rounds; ++round) {
        for (int empty = 0; empty < 2; ++empty) {
            {
                // The inner block ends the engine scene before the plain one makes its device on
                // the same window.
                EngineScene scene;
                if (!scene.Build(&window, empty != 0)) {
                    printf("engine scene could not be made\n");
                    return 1;
                }
                double t = scene.Run(frames);
                if (t < times[empty][0])
                    times[empty][0] = t;
                scene.engine.Reset();
            }
            {
                PlainScene scene;
                if (!scene.Build(window.GetHandle(), empty != 0)) {
                    printf("plain scene could not be made\n");
                    return 1;
                }
                double t = scene.Run(frames);
                if (t < times[empty][1])
                    times[empty][1] = t;
            }
        }
    }
    // Both rates use the same frame count, so their ratio is the plain time over the engine's:
    // 0.50 s against 0.45 s gives 0.9.
    double engineFps = frames / times[0][0], plainFps = frames / times[0][1];
    printf("scene (landscape, %d textured 12-triangle boxes, %d meshes of %d faces, %d sprites, %d texts,\n"
           "       %d x %d particles, %d blobs, %d x %d, best of %d rounds of %d frames)\n",
           kBoxes, kMeshes, kMeshFaces, kSprites, kTexts, kSystems, kPoints, kBlobs, kWidth, kHeight, rounds, frames);
    printf("  engine  %8.1f frames/s\n", engineFps);
    printf("  plain   %8.1f frames/s\n", plainFps);
    printf("  ratio   %8.3f (engine / plain, goal >= 0.9)\n", engineFps / plainFps);
    printf("empty scene, cost of a frame\n");
    printf("  engine  %8.3f ms\n", times[1][0] * 1000.0 / frames);
    printf("  plain   %8.3f ms\n", times[1][1] * 1000.0 / frames);
    printf("engine alone\n");
    printf("  1,000 sprites            %8.3f ms a frame\n", ManySprites(&window, frames));
    double update = 0, fill = 0;
    if (ManyParticles(&window, frames, &update, &fill))
        printf("  10 x 2,000 particles     %8.3f ms update, %8.3f ms fill and draw a frame\n", update, fill);
    else
        printf("  10 x 2,000 particles     could not be filled\n");
    window.Destroy();
    UninitSdk();
    return 0;
}
