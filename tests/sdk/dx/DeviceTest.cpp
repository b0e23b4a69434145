/*
 * Checks device creation and the frames an engine draws. The tests take an engine from the
 * fixture, put textures and squares into its first layer and call Step, after which the fixture's
 * frame holds the pixels as they were before Present. Pixels are read through At, which drops the
 * top byte, so black compares equal to 0. The window and refusal tests call Create themselves,
 * because they need other windows or sizes than the fixture gives. Render states are read from the
 * device after a frame, to see what drawing left behind.
 */
#include "DxFixture.h"

namespace {

DWORD State(IDirect3DDevice9* device, D3DRENDERSTATETYPE state)
{
    // If GetRenderState fails and leaves value alone, this marker comes back and matches none of
    // the expected states, so the failure shows in the caller's comparison.
    DWORD value = 0xDEADBEEF;
    device->GetRenderState(state, &value);
    return value;
}

}  // namespace

TEST_F(DxTest, CreatesHardwareDeviceWithPreferredDepthFormat)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->IsInitialised());
    EXPECT_TRUE(engine->GetBehaviour() & D3DCREATE_HARDWARE_VERTEXPROCESSING) << std::hex << engine->GetBehaviour();
    EXPECT_EQ(engine->GetDepthFormat(), D3DFMT_D24FS8);
    EXPECT_EQ(engine->GetLighting(), 1);
    EXPECT_EQ(engine->GetLayerCount(), 1);
    EXPECT_EQ(engine->GetCameraCount(), 1);
    ASSERT_NE(engine->GetCamera(-1), nullptr);
    EXPECT_FLOAT_EQ(engine->GetCamera(-1)->GetRatio(), 640.0f / 480.0f);
    EXPECT_EQ(engine->GetAmbientColor().r, 1.0f);
    EXPECT_EQ(engine->GetBoardWidth(), 100.0f);
    EXPECT_TRUE(engine->HasGrid());
    EXPECT_EQ(engine->GetGravity(), 10000.0f);
    // White ambient light arrives at the device as a packed colour whose top byte is zero;
    // 0xFFFFFFFF would fail here.
    EXPECT_EQ(State(engine->GetDevice(), D3DRS_AMBIENT), 0x00FFFFFFu);
}

TEST_F(DxTest, PopupClientIsSizedAndCentredOtherWindowsUntouched)
{
    // The caption makes the outer rectangle larger than the client area, so the checks below can
    // tell which of the two was set to 640 x 480.
    SWnd* popup = MakeWindow(WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 200);
    ASSERT_NE(popup, nullptr);
    SDx engine;
    DxDisplaySettings settings;
    settings.width = 640;
    settings.height = 480;
    ASSERT_TRUE(engine.Create(&settings, popup, 0));
    RECT client, outer, work;
    GetClientRect(popup->GetHandle(), &client);
    GetWindowRect(popup->GetHandle(), &outer);
    // The work area leaves out the taskbar and need not start at 0, so its middle is the mean of
    // its edges, not half its width.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    int width = outer.right - outer.left, height = outer.bottom - outer.top;
    // Both halves are rounded on their own, which matters for odd sizes: with a work area from 0
    // to 1920 and an outer width of 647, this gives 960 - 323 = 637, while (1920 - 647) / 2 would
    // give 636.
    EXPECT_EQ(outer.left, (work.left + work.right) / 2 - width / 2);
    EXPECT_EQ(outer.top, (work.top + work.bottom) / 2 - height / 2);
    engine.Reset();

    // Every top-level SDK window is a popup: the other kind is a child.
    SWnd* parent = MakeWindow(WS_POPUP | WS_VISIBLE, 700, 560);
    ASSERT_NE(parent, nullptr);
    // MakeWindow has no way to pass a parent, so the child is built by hand and put into the
    // fixture's list, which owns it until TearDown.
    windows.push_back(std::make_unique<SWnd>());
    SWnd* plain = windows.back().get();
    // At 300 x 200 the child differs from the 640 x 480 in settings, so a resize would show in the
    // comparison as well as a move.
    RECT childRect = {30, 40, 330, 240};
    ASSERT_TRUE(plain->CreateChild(WS_CHILD | WS_VISIBLE, 0, &childRect, parent->GetHandle(), 1));
    RECT before, after;
    GetWindowRect(plain->GetHandle(), &before);
    ASSERT_TRUE(engine.Create(&settings, plain, 0));
    GetWindowRect(plain->GetHandle(), &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << before.left << "," << before.top << "," << before.right << ","
                                            << before.bottom << " became " << after.left << "," << after.top << ","
                                            << after.right << "," << after.bottom;
    engine.Reset();
}

TEST_F(DxTest, RefusedCreationsAndReset)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxLayer* first = engine->GetFirstLayer();
    // A null window changes nothing, not even a reset.
    EXPECT_FALSE(engine->Create(nullptr, nullptr, 0));
    DxDisplaySettings settings;
    settings.width = 640;
    settings.height = 480;
    // Usable settings this time, so the null window alone must cause the refusal.
    EXPECT_FALSE(engine->Create(&settings, nullptr, 0));
    EXPECT_TRUE(engine->IsInitialised());
    EXPECT_EQ(engine->GetFirstLayer(), first);

    SWnd* window = MakeWindow();
    // Too large both ways, zero width, negative height, and too large in width only.
    const int sizes[][2] = {{100000, 100000}, {0, 480}, {640, -1}, {8193, 100}};
    for (const auto& size : sizes) {
        settings.width = size[0];
        settings.height = size[1];
        // Unlike a null window, a refused size costs the engine its device and layers. The first
        // pass takes down a working engine; the later ones start from one that is already down and
        // must leave it so.
        EXPECT_FALSE(engine->Create(&settings, window, 0)) << size[0] << " x " << size[1];
        EXPECT_FALSE(engine->IsInitialised());
        EXPECT_EQ(engine->GetDevice(), nullptr);
        EXPECT_EQ(engine->GetLayerCount(), 0);
    }
}

TEST_F(DxTest, ClearedFrameIsBlackAndStatesComeBack)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    Step(engine);
    ASSERT_EQ(frame.frames, 1);
    ASSERT_EQ(frame.width, 640);
    // Steps of 37 and 41 sample 13 rows of 16 pixels, 208 in all, spread over the frame. ASSERT
    // stops at the first bad one instead of reporting each.
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 41)
            ASSERT_EQ(frame.At(x, y), 0u) << x << ", " << y;

    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    SDxShape* shape = engine->GetFirstLayer()->NewShape();
    AddSquare(shape, 2, red);
    shape->SetPosition(0, 0, 10);
    // With a landscape as well as a shape in the scene, the states must be back after both kinds
    // of drawing.
    engine->EnableLandscape(red, nullptr, 0);
    Step(engine);
    IDirect3DDevice9* device = engine->GetDevice();
    const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } states[] = {
        {D3DRS_CULLMODE, D3DCULL_CCW},     {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},   {D3DRS_ZENABLE, D3DZB_USEW},
        {D3DRS_ZWRITEENABLE, TRUE},        {D3DRS_LIGHTING, 1},                   {D3DRS_SPECULARENABLE, TRUE},
        {D3DRS_ALPHABLENDENABLE, FALSE},   {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},   {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    };
    for (const auto& s : states)
        EXPECT_EQ(State(device, s.state), s.value) << "state " << s.state;
}

TEST_F(DxTest, RedSquareFillsCentreAndIsCulledWhenTurned)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    ASSERT_NE(red, nullptr);
    SDxShape* shape = engine->GetFirstLayer()->NewShape();
    AddSquare(shape, 2, red);
    shape->SetPosition(0, 0, 10);
    Step(engine);
    ASSERT_EQ(frame.frames, 1);
    // Half size 2 at distance 10 covers about 88 pixels each way from the centre. The centre lies
    // on the diagonal shared by the two triangles; (300, 260) lies inside the first one.
    EXPECT_TRUE(NearColor(frame.At(320, 240), 0xFF0000)) << std::hex << frame.At(320, 240);
    EXPECT_TRUE(NearColor(frame.At(300, 260), 0xFF0000)) << std::hex << frame.At(300, 260);
    const int corners[][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}};
    for (const auto& c : corners)
        EXPECT_EQ(frame.At(c[0], c[1]), 0u) << c[0] << ", " << c[1];

    // Half a turn about its own origin leaves the flat square at the same place and depth, so only
    // the side it shows to the camera changes.
    shape->SetYPR(DX_PI, 0, 0);
    Step(engine);
    EXPECT_EQ(frame.At(320, 240), 0u) << std::hex << frame.At(320, 240);
}

TEST_F(DxTest, NearerShapeWinsInEitherOrder)
{
    // Drawn in creation order without a depth test, the far square would cover the near one in one
    // of the two passes.
    for (int order = 0; order < 2; ++order) {
        SDx* engine = MakeEngine();
        ASSERT_NE(engine, nullptr);
        SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
        SDxTexture* green = LoadColorTexture(*engine, 0x00FF00);
        SDxLayer* layer = engine->GetFirstLayer();
        SDxShape* first = layer->NewShape();
        SDxShape* second = layer->NewShape();
        SDxShape* nearShape = order == 0 ? first : second;
        SDxShape* farShape = order == 0 ? second : first;
        AddSquare(nearShape, 1, green);
        nearShape->SetPosition(0, 0, 10);
        AddSquare(farShape, 4, red);
        farShape->SetPosition(0, 0, 20);
        Step(engine);
        EXPECT_TRUE(NearColor(frame.At(320, 240), 0x00FF00)) << "order " << order << std::hex << " " << frame.At(320, 240);
        // Beside the near square (44 pixels each way), the far one (88).
        EXPECT_TRUE(NearColor(frame.At(320 + 66, 240), 0xFF0000)) << "order " << order << std::hex << " "
                                                                   << frame.At(386, 240);
        // The engine stays in the fixture's list, so TearDown resets it a second time.
        engine->Reset();
    }
}

TEST_F(DxTest, LandscapeLiesBehindEverything)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxTexture* blue = LoadColorTexture(*engine, 0x0000FF);
    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    engine->EnableLandscape(blue, nullptr, 0);
    ASSERT_NE(engine->GetLandscape(), nullptr);
    EXPECT_EQ(engine->GetLandscape()->GetPolygonCount(), 0);
    // 16 * 15 = 240 triangles, while the polygon count above stays 0: the landscape's own geometry
    // is not counted as polygons.
    EXPECT_EQ(engine->GetLandscape()->GetTriangleCount(), 2 * 8 * (2 * 8 - 1));
    // The ball reaches 100 units; the square at 150 is outside it, yet drawn
    // over it.
    SDxShape* shape = engine->GetFirstLayer()->NewShape();
    // Half size 20 at distance 150 covers about 59 pixels each way, so the sky sample 200 pixels
    // above the centre is well clear of it.
    AddSquare(shape, 20, red);
    shape->SetPosition(0, 0, 150);
    Step(engine);
    EXPECT_TRUE(NearColor(frame.At(320, 240), 0xFF0000)) << std::hex << frame.At(320, 240);
    // Around it, the sky: the top half fills the upper part of the view.
    EXPECT_TRUE(NearColor(frame.At(320, 40), 0x0000FF)) << std::hex << frame.At(320, 40);

    // Removing its texture takes the landscape away.
    EXPECT_TRUE(engine->RemoveTexture(blue));
    EXPECT_EQ(engine->GetLandscape(), nullptr);
    Step(engine);
    EXPECT_EQ(frame.At(320, 40), 0u);
}

TEST_F(DxTest, InvisibleLayerDrawsNothingAndKeepsCulledCount)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    SDxLayer* layer = engine->GetFirstLayer();
    SDxShape* seen = layer->NewShape();
    AddSquare(seen, 2, red);
    seen->SetPosition(0, 0, 10);
    SDxShape* behind = layer->NewShape();
    AddSquare(behind, 2, red);
    // Behind the camera, so the clip test drops this shape and the count becomes 1.
    behind->SetPosition(0, 0, -50);
    behind->SetClipMethod(DXCLIP_SIMPLE);
    Step(engine);
    EXPECT_EQ(layer->GetCulledCount(), 1);
    EXPECT_TRUE(NearColor(frame.At(320, 240), 0xFF0000));

    layer->SetVisible(false);
    // Now in front of the camera: if the hidden layer were still tested for clipping, its count
    // would fall to 0. It has to keep the 1 from the last visible frame.
    behind->SetPosition(0, 0, 50);
    Step(engine);
    EXPECT_EQ(frame.At(320, 240), 0u);
    EXPECT_EQ(layer->GetCulledCount(), 1);
}
