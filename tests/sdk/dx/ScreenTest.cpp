// Frames seen on the screen after Present: full screen on the display's one
// mode, and the letterboxed picture inside its viewport.
#include "DxFixture.h"
#include "ScreenPixels.h"

namespace {

// A read that delivers fewer pixels than the rectangle holds is padded with 0, so callers may
// index by row and column without a bounds check. A missing pixel then fails a test for red
// instead of reading past the vector.
std::vector<uint32_t> CaptureScreen(const RECT& rect)
{
    std::vector<uint32_t> pixels;
    screencopy::ReadScreen(rect, &pixels);
    pixels.resize(size_t(rect.right - rect.left) * size_t(rect.bottom - rect.top), 0);
    return pixels;
}

}  // namespace

TEST_F(DxTest, FullScreenOnTheDisplaysOwnModeOnly)
{
    SWnd* window = MakeWindow(WS_POPUP | WS_VISIBLE, 400, 300);
    ASSERT_NE(window, nullptr);
    SDx engine;
    DxDisplaySettings settings;
    settings.full = true;
    settings.width = 800;
    settings.height = 600;
    // The refused size must leave no half-built engine, because the same object is given to Create
    // again below with the size the screen really has.
    EXPECT_FALSE(engine.Create(&settings, window, 0)) << "Xvfb has no 800 x 600 mode";
    EXPECT_FALSE(engine.IsInitialised());
    EXPECT_EQ(engine.GetDevice(), nullptr);

    settings.width = GetSystemMetrics(SM_CXSCREEN);
    settings.height = GetSystemMetrics(SM_CYSCREEN);
    engine.SetClock(FakeClock::Read);
    ASSERT_TRUE(engine.Create(&settings, window, 0)) << settings.width << " x " << settings.height;
    SDxTexture* red = LoadColorTexture(engine, 0xFF0000);
    SDxShape* shape = engine.GetFirstLayer()->NewShape();
    // The square is small and 10 units away, so it covers the middle of the screen but leaves the
    // corner at the black background. Both are checked below.
    AddSquare(shape, 2, red);
    shape->SetPosition(0, 0, 10);
    for (int i = 0; i < 3; ++i) {
        FakeClock::now += 0.02;
        engine.SceneUpdate();
    }
    GdiFlush();
    // The pixels are read from the screen and not from the back buffer, so the last frame needs
    // time to arrive there.
    Sleep(100);
    RECT centre = {settings.width / 2 - 2, settings.height / 2 - 2, settings.width / 2 + 2, settings.height / 2 + 2};
    std::vector<uint32_t> seen = CaptureScreen(centre);
    EXPECT_TRUE(NearColor(seen[0], 0xFF0000)) << std::hex << seen[0];
    RECT corner = {0, 0, 4, 4};
    EXPECT_EQ(CaptureScreen(corner)[0], 0u);
    engine.Reset();
}

TEST_F(DxTest, LetterboxShowsThePictureOnlyInsideItsViewport)
{
    SWnd* window = MakeWindow(WS_POPUP | WS_VISIBLE, 800, 600);
    ASSERT_NE(window, nullptr);
    // Something other than the picture under the window's bars.
    HDC dc = GetDC(window->GetHandle());
    RECT all = {0, 0, 800, 600};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    ReleaseDC(window->GetHandle(), dc);

    SDx engine;
    engine.SetClock(FakeClock::Read);
    DxDisplaySettings settings;
    settings.width = 800;
    settings.height = 600;
    // A 16:9 picture 800 wide is 800 * 9 / 16 = 450 high. The remaining 600 - 450 = 150 rows are
    // split into two bars of 75, which gives a viewport from row 75 to row 525.
    ASSERT_TRUE(engine.Create(&settings, window, 16.0f / 9.0f));
    EXPECT_TRUE(engine.IsLetterbox());
    RECT viewport;
    engine.GetViewport(&viewport);
    EXPECT_EQ(viewport.left, 0);
    EXPECT_EQ(viewport.right, 800);
    EXPECT_EQ(viewport.top, 75);
    EXPECT_EQ(viewport.bottom, 525);
    EXPECT_FLOAT_EQ(engine.GetCamera(-1)->GetRatio(), 16.0f / 9.0f);

    SDxTexture* red = LoadColorTexture(engine, 0xFF0000);
    SDxShape* shape = engine.GetFirstLayer()->NewShape();
    AddSquare(shape, 100, red);
    shape->SetPosition(0, 0, 10);
    for (int i = 0; i < 3; ++i) {
        FakeClock::now += 0.02;
        engine.SceneUpdate();
    }
    Sleep(100);
    RECT client;
    GetClientRect(window->GetHandle(), &client);
    // With a null target window the points are mapped to screen coordinates, which CaptureScreen
    // expects. A RECT is laid out as two POINTs, hence the count of 2.
    MapWindowPoints(window->GetHandle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::vector<uint32_t> seen = CaptureScreen(client);
    // The stride of 800 is the client width, which equals the window's width only because a
    // WS_POPUP window has no border.
    auto at = [&](int x, int y) { return seen[size_t(y) * 800 + size_t(x)]; };
    // Rows 80 and 520 lie 5 pixels inside the viewport's edges at 75 and 525. Rows 70 and 530
    // below lie 5 pixels outside, so a picture shifted or stretched by more than that is noticed.
    const int inside[] = {80, 300, 520};
    for (int y : inside)
        EXPECT_TRUE(NearColor(at(400, y), 0xFF0000)) << "row " << y << std::hex << " " << at(400, y);
    const int outside[] = {10, 70, 530, 590};
    for (int y : outside)
        EXPECT_FALSE(NearColor(at(400, y), 0xFF0000)) << "row " << y << std::hex << " " << at(400, y);
    engine.Reset();
}
