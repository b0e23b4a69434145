// Textures, cameras and shape buffers on a real device.
#include "DamagedPictures.h"
#include "DxFixture.h"
#include "SImage.h"

namespace {

// Fills the caller's file with a one-colour bitmap and rewinds it, since LoadTexture reads from
// the current position. The same pointer comes back, so the caller keeps ownership.
SFileMem* BmpFile(SFileMem* file, int w, int h, uint32_t color)
{
    std::vector<char> bmp = MakeBmp(w, h, color);
    file->WriteBytes(bmp.data(), int(bmp.size()));
    file->Begin();
    return file;
}

}  // namespace

TEST_F(DxTest, TextureSizesAndRefusedInput)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SFileMem file;
    BmpFile(&file, 300, 200, 0x336699);
    SDxTexture* texture = engine->LoadTexture(&file, -1, "sky");
    ASSERT_NE(texture, nullptr);
    D3DSURFACE_DESC desc;
    // The level 0 surface may be larger than the picture, because Direct3D may round texture sizes
    // up. So the surface width only has to reach 300, while the image size stays exactly 300 x 200
    // and gives the ratio 300 / 200 = 1.5.
    ASSERT_EQ(texture->GetTexture()->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(texture->GetWidth(), int(desc.Width));
    EXPECT_EQ(texture->GetHeight(), int(desc.Height));
    EXPECT_GE(texture->GetWidth(), 300);
    EXPECT_EQ(texture->GetImageWidth(), 300);
    EXPECT_EQ(texture->GetImageHeight(), 200);
    EXPECT_FLOAT_EQ(texture->GetImageRatio(), 1.5f);
    EXPECT_EQ(engine->FindTexture("sky"), texture);
    EXPECT_EQ(engine->FindTexture("Sky"), nullptr);
    EXPECT_EQ(engine->GetTextureCount(), 1);

    // More bytes asked than are left; bytes that do not decode.
    file.Begin();
    // A length one byte past the end is refused before anything is read, which is why the position
    // must still be 0.
    EXPECT_EQ(engine->LoadTexture(&file, file.GetSize() + 1, "long"), nullptr);
    EXPECT_EQ(file.GetPosition(), 0);
    file.Begin();
    // The pixels of these bitmaps begin at byte 54, so 40 bytes end inside the headers and there
    // is nothing to decode.
    EXPECT_EQ(engine->LoadTexture(&file, 40, "cut"), nullptr);
    SFileMem junk;
    junk.Write("not a picture at all, just text");
    junk.Begin();
    EXPECT_EQ(engine->LoadTexture(&junk, -1, "junk"), nullptr);
    EXPECT_EQ(engine->LoadTexture(nullptr, -1, "none"), nullptr);
    // Headers the platform's decoders do not survive never reach them.
    for (const damagedpictures::Damaged& d : damagedpictures::DamagedHeaders()) {
        SFileMem damaged;
        damaged.SetData(d.bytes.data(), int(d.bytes.size()));
        damaged.Begin();
        EXPECT_EQ(engine->LoadTexture(&damaged, -1, "damaged"), nullptr) << d.what;
    }
    // None of the refused loads may leave an entry behind: "sky" is still the only texture.
    EXPECT_EQ(engine->GetTextureCount(), 1);

    // Loading again releases the first Direct3D texture.
    IDirect3DTexture9* first = texture->GetTexture();
    // The extra reference keeps the old Direct3D texture alive across the reload. Release then
    // returns 0 only if Load has given up the engine's own reference; without AddRef the pointer
    // could not be used after Load.
    first->AddRef();
    file.Begin();
    ASSERT_TRUE(texture->Load(file, -1, "again"));
    EXPECT_NE(texture->GetTexture(), nullptr);
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_EQ(engine->FindTexture("again"), texture);
}

// An image with an alpha channel must reach the texture with its alpha intact, an opaque one must
// load as well, and an image that was never created is refused without being counted.
TEST_F(DxTest, TexturesFromImagesKeepAlphaOrPassThroughJpeg)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SImage alpha;
    ASSERT_TRUE(alpha.Create(8, 8, PixelFormat32bppARGB));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            alpha.GetBitmap()->SetPixel(x, y, Gdiplus::Color(128, 255, 0, 0));
    SDxTexture* texture = engine->LoadTextureFromImage(&alpha);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetName().GetLength(), 0);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->GetTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t pixel = *static_cast<const uint32_t*>(locked.pBits);
    texture->GetTexture()->UnlockRect(0);
    // Alpha is the top byte of a 32-bit ARGB pixel: half-transparent red is 0x80FF0000, and
    // shifted right by 24 it gives 128. The margin of 2 allows for rounding on the way to the
    // surface.
    EXPECT_NEAR(int(pixel >> 24), 128, 2) << std::hex << pixel;

    SImage plain;
    ASSERT_TRUE(plain.Create(16, 16, PixelFormat24bppRGB));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            plain.GetBitmap()->SetPixel(x, y, Gdiplus::Color(255, 0, 200, 0));
    SDxTexture* green = engine->LoadTextureFromImage(&plain);
    ASSERT_NE(green, nullptr);
    EXPECT_FLOAT_EQ(green->GetImageRatio(), 1.0f);
    SImage empty;
    EXPECT_EQ(engine->LoadTextureFromImage(&empty), nullptr);
    EXPECT_EQ(engine->GetTextureCount(), 2);
}

// Polygons and shapes hold plain texture pointers, so RemoveTexture has to clear each one that
// names the removed texture, both per polygon and shape-wide, and leave other textures alone. A
// pointer left behind would be used by the next draw.
TEST_F(DxTest, RemovingTextureFreesItsUsers)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    SDxTexture* green = LoadColorTexture(*engine, 0x00FF00);
    SDxShape* shape = engine->GetFirstLayer()->NewShape();
    AddSquare(shape, 2, red);
    // Only the first polygon keeps red, so the test can tell a selective clear from one that wipes
    // the whole shape.
    shape->GetPolygon(1)->texture = green;
    SDxShape* wide = engine->GetFirstLayer()->NewShape();
    wide->SetTexture(red);
    EXPECT_TRUE(engine->RemoveTexture(red));
    EXPECT_FALSE(engine->RemoveTexture(red));
    EXPECT_FALSE(engine->RemoveTexture(nullptr));
    EXPECT_EQ(shape->GetPolygon(0)->texture, nullptr);
    EXPECT_EQ(shape->GetPolygon(1)->texture, green);
    EXPECT_EQ(wide->GetTexture(), nullptr);
    EXPECT_EQ(engine->GetTextureCount(), 1);
    // The polygons now draw untextured: white under the ambient light.
    shape->SetPosition(0, 0, 10);
    Step(engine);
    // The two sampled pixels lie in different triangles of the square: the first lost its texture,
    // the second still draws green.
    EXPECT_TRUE(NearColor(frame.At(300, 260), 0xFFFFFF)) << std::hex << frame.At(300, 260);
    EXPECT_TRUE(NearColor(frame.At(340, 220), 0x00FF00)) << std::hex << frame.At(340, 220);
}

// GetCamera(-1) gives the current camera, other indices go through the list. The list may never
// become empty, and a camera it does not hold can be neither selected nor removed.
TEST_F(DxTest, CameraListRules)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxCamera* only = engine->GetCamera(-1);
    EXPECT_FALSE(engine->RemoveCamera(only)) << "the last camera stays";
    EXPECT_FALSE(engine->SetCamera(only)) << "already current";
    EXPECT_FALSE(engine->SetCamera(nullptr));
    SDxCamera* second = engine->NewCamera();
    SDxCamera* third = engine->NewCamera();
    EXPECT_EQ(engine->GetCamera(-1), only) << "a new camera does not become current";
    EXPECT_EQ(engine->GetCameraCount(), 3);
    // The list is ordered by address and not by creation, so an index does not tell which camera
    // is older.
    EXPECT_LT(uintptr_t(engine->GetCamera(0)), uintptr_t(engine->GetCamera(1)));
    EXPECT_EQ(engine->GetCamera(3), nullptr);
    // Constructed directly instead of through NewCamera, this camera is not in the engine's list,
    // although its layer belongs to the engine.
    SDxCamera foreign(engine->GetDefaultLayer());
    EXPECT_FALSE(engine->SetCamera(&foreign));
    EXPECT_FALSE(engine->RemoveCamera(&foreign));
    EXPECT_TRUE(engine->SetCamera(third));
    EXPECT_TRUE(engine->RemoveCamera(third));
    EXPECT_EQ(engine->GetCamera(-1), engine->GetCamera(0)) << "the lowest address becomes current";
    EXPECT_TRUE(engine->RemoveCamera(second));
    EXPECT_EQ(engine->GetCameraCount(), 1);
    // A device builds the projection.
    EXPECT_NE(only->GetProjection()._11, 1.0f);
}

namespace {
POINT g_cursor = {0, 0};
bool g_cursorReadable = true;
// Replaces the system cursor. It reports screen coordinates, and on failure it leaves the output
// untouched.
bool FakeCursor(POINT* screen)
{
    if (!g_cursorReadable)
        return false;
    *screen = g_cursor;
    return true;
}
}  // namespace

// The window is twice the back buffer in each direction, 640 x 480 against 320 x 240, so a cursor
// position must be scaled by the client size and not taken as a back buffer pixel.
TEST_F(DxTest, RaysThroughTheCursorOfAStretchedWindow)
{
    SWnd* parent = MakeWindow(WS_POPUP | WS_VISIBLE, 700, 560);
    ASSERT_NE(parent, nullptr);
    windows.push_back(std::make_unique<SWnd>());
    SWnd* child = windows.back().get();
    RECT rect = {0, 0, 640, 480};
    ASSERT_TRUE(child->CreateChild(WS_CHILD | WS_VISIBLE, 0, &rect, parent->GetHandle(), 1));
    auto owned = std::make_unique<SDx>();
    SDx* engine = owned.get();
    // Moving the unique_ptr does not move the engine, so the raw pointer stays valid while the
    // fixture owns the object.
    engines.push_back(std::move(owned));
    engine->SetCursorSource(FakeCursor);
    DxDisplaySettings settings;
    settings.width = 320;
    settings.height = 240;
    ASSERT_TRUE(engine->Create(&settings, child, 0));
    SDxCamera* camera = engine->GetCamera(-1);
    camera->SetPosition(5, 6, 7);
    camera->Rotate(0.3f, 0.1f, 0);

    // Client (320, 240) of the 640 x 480 window is the back buffer's centre.
    POINT centre = {320, 240};
    ClientToScreen(child->GetHandle(), &centre);
    g_cursor = centre;
    D3DXVECTOR3 origin, direction;
    // A negative x makes GetRay take the cursor for both axes. The 30 has no effect: the ray must
    // still equal the forward vector, as it does for 50, 50.
    camera->GetRay(&origin, &direction, -1, 30);
    D3DXVECTOR3 d = direction - camera->GetForward();
    EXPECT_LT(D3DXVec3Length(&d), 1e-4f);
    float x = 0, y = 0;
    // Board positions are percentages of the window: 320 / 640 and 240 / 480 both give 50.
    ASSERT_TRUE(engine->GetCursorBoardPosition(&x, &y, false));
    EXPECT_NEAR(x, 50, 1e-3);
    EXPECT_NEAR(y, 50, 1e-3);

    // An unreadable cursor: the board position stays, the ray goes through
    // the client's corner.
    g_cursorReadable = false;
    x = y = 77;
    EXPECT_FALSE(engine->GetCursorBoardPosition(&x, &y, false));
    EXPECT_EQ(x, 77);
    D3DXVECTOR3 corner;
    camera->GetRay(&origin, &direction, -1, -1);
    camera->GetRay(&origin, &corner, 0, 0);
    d = direction - corner;
    EXPECT_LT(D3DXVec3Length(&d), 1e-5f);
    // The flag is global and outlives this test, so it has to be restored for later users of
    // FakeCursor.
    g_cursorReadable = true;
}

TEST_F(DxTest, ShapeBufferBoxAndPicks)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxShape* shape = engine->GetFirstLayer()->NewShape();
    D3DXTRI3 tri = {{D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)}};
    D3DXTRI2 uv = {{D3DXVECTOR2(0, 0), D3DXVECTOR2(1, 0), D3DXVECTOR2(0, 1)}};
    SDxPoly* poly = shape->AddPolygon(tri, &uv, nullptr, 0);
    ASSERT_NE(shape->GetVertexBuffer(), nullptr);
    EXPECT_EQ(shape->GetTriangleCount(), 1);
    EXPECT_EQ(shape->GetBox().max, D3DXVECTOR3(1, 1, 0));
    EXPECT_EQ(shape->GetBox().min, D3DXVECTOR3(0, 0, 0));
    D3DVERTEXBUFFER_DESC desc;
    shape->GetVertexBuffer()->GetDesc(&desc);
    // One triangle takes three vertices of 32 bytes: 12 for the position, 12 for the normal and 8
    // for the uv.
    EXPECT_EQ(desc.Size, 96u);
    EXPECT_EQ(desc.FVF, DWORD(0x112));
    // Written P0, P2, P1, each corner with its uv and the face normal.
    void* data = nullptr;
    ASSERT_EQ(shape->GetVertexBuffer()->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    const SDxVertex* v = static_cast<const SDxVertex*>(data);
    const D3DXVECTOR3 positions[3] = {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(1, 0, 0)};
    const D3DXVECTOR2 uvs[3] = {D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 1), D3DXVECTOR2(1, 0)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i].position, positions[i]) << "vertex " << i;
        // The normal follows the written order: (P2 - P0) x (P1 - P0) = (0, 1, 0) x (1, 0, 0) =
        // (0, 0, -1).
        EXPECT_EQ(v[i].normal, D3DXVECTOR3(0, 0, -1)) << "vertex " << i;
        EXPECT_EQ(v[i].uv, uvs[i]) << "vertex " << i;
    }
    shape->GetVertexBuffer()->Unlock();
    EXPECT_TRUE(shape->CreateBoundingLines(true));
    EXPECT_TRUE(shape->HasBoundingLines());
    // Removing the last polygon also drops the vertex buffer and resets the box, so no stale
    // geometry can be drawn or picked.
    EXPECT_TRUE(shape->RemovePolygon(poly));
    EXPECT_EQ(shape->GetVertexBuffer(), nullptr);
    EXPECT_EQ(shape->GetTriangleCount(), 0);
    EXPECT_EQ(shape->GetBox().max, D3DXVECTOR3(0, 0, 0));

    D3DXTRI3 nearTri = {{D3DXVECTOR3(-1, -1, 5), D3DXVECTOR3(1, -1, 5), D3DXVECTOR3(-1, 1, 5)}};
    D3DXTRI3 farTri = {{D3DXVECTOR3(-1, -1, 8), D3DXVECTOR3(1, -1, 8), D3DXVECTOR3(-1, 1, 8)}};
    // The far triangle is added first and gets index 0. With the shape at z = 10 the ray meets the
    // triangles at 18 and 15, so a hit on face 1 shows that distance decides and not the order of
    // adding.
    shape->AddPolygon(farTri, nullptr, nullptr, 2);
    shape->AddPolygon(nearTri, nullptr, nullptr, 1);
    shape->SetPosition(0, 0, 10);
    DxPickQuery query;
    query.origin = D3DXVECTOR3(-0.5f, -0.5f, 0);
    query.direction = D3DXVECTOR3(0, 0, 1);
    ASSERT_TRUE(shape->Pick(query));
    EXPECT_EQ(query.hitObject, shape);
    EXPECT_EQ(query.hitFace, 1);
    EXPECT_NEAR(query.hitDistance, 15, 1e-4);
    EXPECT_EQ(query.hitCollision, 1);
    DxPickQuery platform;
    platform.origin = query.origin;
    platform.direction = query.direction;
    platform.collisionFilter = 2;
    EXPECT_FALSE(shape->Pick(platform)) << "no object has a collision kind: any filter but 255 rejects it";
    // A ray that misses the box: false, even with an earlier hit recorded.
    query.origin = D3DXVECTOR3(50, 0, 0);
    EXPECT_FALSE(shape->Pick(query));
    EXPECT_EQ(query.hitObject, shape);
    // Too far for the query's range.
    DxPickQuery shortQuery;
    shortQuery.origin = D3DXVECTOR3(-0.5f, -0.5f, 0);
    shortQuery.direction = D3DXVECTOR3(0, 0, 1);
    // The limit is a squared distance: 100 reaches 10 units, while the nearest hit at 15 would
    // need 225.
    shortQuery.maxDistanceSq = 100;
    EXPECT_FALSE(shape->Pick(shortQuery));
}
