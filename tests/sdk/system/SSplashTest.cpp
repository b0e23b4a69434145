// The splash window: placement, closing by delay, click and focus loss per
// mode, the three kinds of content, and what a screen capture shows of it.
#include "SSplash.h"

#include "SFileMem.h"
#include "SWnd.h"
#include "SdkStartup.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

using Gdiplus::ARGB;

namespace {

// Milliseconds that the tests step by hand. A splash sees this value only after
// SetClock(SteppedClock); the helpers below keep measuring real time with GetTickCount.
DWORD g_now = 0;
DWORD SteppedClock()
{
    return g_now;
}

// Empties the calling thread's message queue without waiting for more. Sent and posted messages
// for the splash window are handled only while its thread fetches messages like this.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Pumps until the splash has closed or the time is up.
bool PumpUntilClosed(const SSplash& splash, DWORD limitMs)
{
    DWORD start = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps around to 0
    // during the wait.
    while (splash.IsRunning() && GetTickCount() - start < limitMs) {
        // Wakes for any input but after 20 ms at the latest, so the time limit is checked again
        // even if no message comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return !splash.IsRunning();
}

// Returns void because a fatal gtest assertion needs that. If Create fails, only this helper is
// left early: the failure is recorded and the caller runs on.
void MakePicture(SImage& image, int width, int height, ARGB color)
{
    ASSERT_TRUE(image.Create(width, height, PixelFormat32bppARGB));
    image.Erase(color);
}

std::string Show(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Screen coordinates of the window. The splash must have been started, since GetWindow() is
// dereferenced unchecked.
RECT WindowRect(const SSplash& splash)
{
    RECT r = {};
    GetWindowRect(splash.GetWindow()->GetHandle(), &r);
    return r;
}

// Reads the desktop, not the window's own bitmap, so the result is whatever lies on top at that
// point.
COLORREF ScreenPixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    COLORREF color = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return color;
}

class SplashTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        g_now = 1000;
        // Odd sizes on purpose: halving 301 and 201 has to round, which makes the centring rule in
        // the placement test exact.
        MakePicture(picture, 301, 201, 0xFF20A040);
    }
    // Runs after the test body's locals are gone, so each local splash has closed its window
    // before the SDK shuts down.
    void TearDown() override { UninitSdk(); }

    SImage picture;
};

}  // namespace

TEST_F(SplashTest, PlacementCentresThePictureOrPutsItAtThePoint)
{
    SSplash splash;
    ASSERT_TRUE(splash.SetImage(&picture, IMAGE_COLOR_NONE, false));
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // Half the picture, rounded down, is taken from half the screen. At 1280 x 1024 that gives 640
    // - 150 = 490 and 512 - 100 = 412; halving the difference instead, (1280 - 301) / 2, would
    // give 489.
    RECT want = {cx / 2 - 150, cy / 2 - 100, cx / 2 - 150 + 301, cy / 2 - 100 + 201};
    EXPECT_TRUE(EqualRect(&splash.GetRect(), &want)) << Show(splash.GetRect());
    // At this one screen size the result is also checked against plain numbers, independent of the
    // formula above.
    if (cx == 1280 && cy == 1024) {
        RECT testScreen = {490, 412, 791, 613};
        EXPECT_TRUE(EqualRect(&splash.GetRect(), &testScreen)) << Show(splash.GetRect());
    }

    // A point may lie partly off the screen and is taken as it is, without a point the picture is
    // centred, and an unknown mode such as 7 still starts with a window that is not a Static
    // control.
    struct Case {
        bool withPoint;
        POINT point;
        int mode;
    } cases[] = {
        {true, {10, 20}, SSplash::MODE_AUTO},
        {true, {-40, 300}, SSplash::MODE_STATIC},
        {false, {0, 0}, SSplash::MODE_NORMAL},
        {false, {0, 0}, 7},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(splash.Start(c.withPoint ? &c.point : nullptr, nullptr, c.mode, 0)) << "mode " << c.mode;
        RECT got = WindowRect(splash);
        RECT expected = want;
        // Moves the centred rectangle so that its corner lands on the point and its size stays:
        // {10, 20} gives (10, 20, 311, 221).
        if (c.withPoint)
            OffsetRect(&expected, c.point.x - want.left, c.point.y - want.top);
        EXPECT_TRUE(EqualRect(&got, &expected)) << "mode " << c.mode << ": " << Show(got);
        HWND hwnd = splash.GetWindow()->GetHandle();
        EXPECT_TRUE(IsWindowVisible(hwnd));
        EXPECT_TRUE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        EXPECT_FALSE(GetWindowLongA(hwnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
        char className[32] = {};
        GetClassNameA(hwnd, className, sizeof className);
        // Compares two truths, so the test fails both when the static mode lacks the system's
        // Static class and when another mode uses it.
        EXPECT_EQ(std::string(className) == "Static", c.mode == SSplash::MODE_STATIC)
            << "mode " << c.mode << " class " << className;
        // Needed before the next round, because Start refuses while a splash is running.
        splash.Stop();
        EXPECT_FALSE(splash.IsRunning());
    }
}

TEST_F(SplashTest, StartFailsWithoutPictureOrWhileRunning)
{
    SSplash splash;
    EXPECT_FALSE(splash.Start(nullptr, nullptr, 0, 0));
    EXPECT_FALSE(splash.IsRunning());
    EXPECT_FALSE(splash.SetImage(nullptr, IMAGE_COLOR_NONE, false));
    // An image that was never created holds no picture and is refused just like a null pointer.
    SImage empty;
    EXPECT_FALSE(splash.SetImage(&empty, IMAGE_COLOR_NONE, false));

    ASSERT_TRUE(splash.SetImage(&picture, IMAGE_COLOR_NONE, false));
    POINT first = {30, 40}, second = {300, 400};
    ASSERT_TRUE(splash.Start(&first, nullptr, 0, 0));
    HWND hwnd = splash.GetWindow()->GetHandle();
    // The refused start must leave the running window alone: same handle, and the left edge still
    // at 30 rather than 300.
    EXPECT_FALSE(splash.Start(&second, nullptr, 0, 0));
    EXPECT_EQ(splash.GetWindow()->GetHandle(), hwnd);
    EXPECT_EQ(WindowRect(splash).left, 30);
}

TEST_F(SplashTest, ClicksAndFocusLossCloseOnlyTheAutoMode)
{
    struct Case {
        int mode;
        UINT msg;
        bool closes;
    } cases[] = {
        {SSplash::MODE_AUTO, WM_LBUTTONDOWN, true},  {SSplash::MODE_AUTO, WM_RBUTTONDOWN, true},
        {SSplash::MODE_AUTO, WM_MBUTTONDOWN, true},  {SSplash::MODE_AUTO, WM_KILLFOCUS, true},
        {SSplash::MODE_NORMAL, WM_LBUTTONDOWN, false}, {SSplash::MODE_NORMAL, WM_KILLFOCUS, false},
        {SSplash::MODE_STATIC, WM_LBUTTONDOWN, false}, {SSplash::MODE_STATIC, WM_RBUTTONDOWN, false},
    };
    SSplash splash;
    ASSERT_TRUE(splash.SetImage(&picture, IMAGE_COLOR_NONE, false));
    for (const Case& c : cases) {
        // With delay 0 no timeout can close the window, so a close can only come from the message
        // under test.
        ASSERT_TRUE(splash.Start(nullptr, nullptr, c.mode, 0));
        // SendMessage calls the window procedure directly, so neither the cursor position nor the
        // real focus matters. The Pump after it handles whatever the procedure may have posted.
        SendMessageA(splash.GetWindow()->GetHandle(), c.msg, 0, MAKELPARAM(5, 5));
        Pump();
        EXPECT_EQ(!splash.IsRunning(), c.closes) << "mode " << c.mode << " message " << std::hex << c.msg;
        // Closed by itself, the window object stays until the next start.
        EXPECT_NE(splash.GetWindow(), nullptr);
        splash.Stop();
    }
}

TEST_F(SplashTest, AutoModeClosesOnARealClick)
{
    SSplash splash;
    ASSERT_TRUE(splash.SetImage(&picture, IMAGE_COLOR_NONE, false));
    POINT at = {100, 100};
    ASSERT_TRUE(splash.Start(&at, nullptr, SSplash::MODE_AUTO, 0));
    Pump();
    // The window covers x 100 to 401 and y 100 to 301, so the cursor stands inside it.
    SetCursorPos(150, 150);
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    // The release is sent as well, otherwise the system would go on believing that the button is
    // held down.
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof(INPUT));
    EXPECT_TRUE(PumpUntilClosed(splash, 3000));
}

TEST_F(SplashTest, DelayIsMeasuredOnTheClock)
{
    SSplash splash;
    splash.SetClock(SteppedClock);
    ASSERT_TRUE(splash.SetImage(&picture, IMAGE_COLOR_NONE, false));
    for (int mode : {SSplash::MODE_NORMAL, SSplash::MODE_STATIC}) {
        // Set before Start, so that the delay counts from 1000 in each round.
        g_now = 1000;
        ASSERT_TRUE(splash.Start(nullptr, nullptr, mode, 1500));
        HWND hwnd = splash.GetWindow()->GetHandle();
        g_now = 2500;
        // Triggers the delay check at once instead of waiting for the real timer. 2500 - 1000
        // equals the delay of 1500, and the splash closes only when more than that has passed.
        SendMessageA(hwnd, WM_TIMER, 1, 0);
        EXPECT_TRUE(splash.IsRunning()) << "mode " << mode << ": exactly the delay";
        // The window's own 100 ms timer must arrive, the static window's too.
        g_now = 2501;
        EXPECT_TRUE(PumpUntilClosed(splash, 2000)) << "mode " << mode;
        // Closed by its delay: a new start needs no Stop.
        ASSERT_TRUE(splash.Start(nullptr, nullptr, mode, 0));
        g_now = 100000;
        SendMessageA(splash.GetWindow()->GetHandle(), WM_TIMER, 1, 0);
        EXPECT_TRUE(splash.IsRunning()) << "mode " << mode << ": delay 0 stays";
        splash.Stop();
    }

    g_now = 1000;
    ASSERT_TRUE(splash.Start(nullptr, nullptr, 0, -1));
    // As an unsigned number -1 is 0xFFFFFFFF, far above the 0x7FFFFFFF ms that have passed here. A
    // signed comparison would find the delay exceeded and close the splash.
    g_now = 1000 + 0x7FFFFFFFu;
    SendMessageA(splash.GetWindow()->GetHandle(), WM_TIMER, 1, 0);
    EXPECT_TRUE(splash.IsRunning()) << "a negative delay is a huge one";
}

TEST_F(SplashTest, KeyColourCutsTheWindowShape)
{
    SImage keyed;
    MakePicture(keyed, 60, 40, 0xFF0000FF);
    Gdiplus::Rect hole(0, 0, 20, 40);
    // Magenta fills the left 20 of 60 columns. Its red and blue are equal, so the ARGB value here
    // and the COLORREF key below agree despite their opposite byte order.
    keyed.Erase(0xFFFF00FF, &hole);
    SSplash splash;
    ASSERT_TRUE(splash.SetImage(&keyed, RGB(255, 0, 255), false));
    POINT at = {200, 150};
    ASSERT_TRUE(splash.Start(&at, nullptr, 0, 0));
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into an existing region, hence the empty one made first, and returns
    // ERROR if the window has no region. The points tested next count from the window's corner.
    ASSERT_NE(GetWindowRgn(splash.GetWindow()->GetHandle(), region), ERROR);
    EXPECT_FALSE(PtInRegion(region, 5, 5)) << "key-coloured pixel";
    EXPECT_TRUE(PtInRegion(region, 40, 20)) << "picture pixel";
    DeleteObject(region);
    Pump();
    splash.GetWindow()->Redraw();
    // The window stands at (200, 150), so this is its point (40, 20), inside the blue part.
    EXPECT_EQ(ScreenPixel(240, 170), RGB(0, 0, 255));
}

TEST_F(SplashTest, ComposeBlendsThePictureOverTheScreenBehind)
{
    // A red window under the splash; the picture is opaque green on the
    // left half, fully transparent on the right.
    SWnd under;
    // Wider than the splash on all sides: the splash covers 330 to 370 both ways, so everything
    // behind it is red.
    RECT underRect = {300, 300, 400, 400};
    ASSERT_TRUE(under.Create(WS_POPUP, "", WS_EX_TOOLWINDOW, &underRect, nullptr, nullptr, 0, nullptr));
    under.SetBackColor(RGB(255, 0, 0));
    under.ShowWindow(SW_SHOWNOACTIVATE);
    // The red has to be on the screen before the splash starts, or the blend would pick up
    // something else.
    under.Redraw();
    Pump();

    SImage half;
    MakePicture(half, 40, 40, 0x00000000);
    Gdiplus::Rect left(0, 0, 20, 40);
    half.Erase(0xFF00FF00, &left);
    SSplash splash;
    ASSERT_TRUE(splash.SetImage(&half, IMAGE_COLOR_NONE, true));
    POINT at = {330, 330};
    ASSERT_TRUE(splash.Start(&at, nullptr, 0, 0));
    // The blended result is read from the window's background image, so other windows on the
    // desktop at check time do not matter.
    const SImage* shown = splash.GetWindow()->GetBackgroundImage();
    ARGB leftPixel = 0, rightPixel = 0;
    ASSERT_TRUE(shown->GetPixel(5, 20, &leftPixel));
    ASSERT_TRUE(shown->GetPixel(35, 20, &rightPixel));
    // The mask drops the alpha byte; only the colour is compared.
    EXPECT_EQ(leftPixel & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(rightPixel & 0xFFFFFF, 0xFF0000u) << "the screen behind shows through";
}

TEST_F(SplashTest, AlphaPictureIsShownLayered)
{
    SImage glass;
    // Alpha 0x80 makes the blue about half transparent.
    MakePicture(glass, 50, 30, 0x800000FF);
    SSplash splash;
    ASSERT_TRUE(splash.SetAlphaImage(&glass));
    EXPECT_TRUE(splash.HasAlpha());
    ASSERT_TRUE(splash.Start(nullptr, nullptr, SSplash::MODE_NORMAL, 0));
    EXPECT_TRUE(GetWindowLongA(splash.GetWindow()->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    // A keyed picture given later is no longer layered.
    splash.Stop();
    ASSERT_TRUE(splash.SetImage(&picture, IMAGE_COLOR_NONE, false));
    EXPECT_FALSE(splash.HasAlpha());
    ASSERT_TRUE(splash.Start(nullptr, nullptr, SSplash::MODE_NORMAL, 0));
    EXPECT_FALSE(GetWindowLongA(splash.GetWindow()->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(SplashTest, LoadingSomethingElseKeepsThePicture)
{
    SSplash splash;
    SFileMem png;
    ASSERT_TRUE(picture.Save(&png, IMAGE_PNG, 32));
    // Saving leaves the position at the end of the data; loading reads from the current position,
    // so rewind first.
    png.Seek(0);
    ASSERT_TRUE(splash.LoadAlphaFile(&png));
    RECT before = splash.GetRect();

    SFileMem text;
    text.Write("not a picture at all", 20);
    text.Seek(0);
    EXPECT_FALSE(splash.LoadFile(&text, IMAGE_COLOR_NONE, false));
    EXPECT_FALSE(splash.LoadFile(nullptr, IMAGE_COLOR_NONE, false));
    // A failed load changes nothing: the picture stays, its alpha kind stays, and the splash can
    // still start.
    EXPECT_TRUE(splash.HasAlpha());
    EXPECT_TRUE(EqualRect(&before, &splash.GetRect()));
    EXPECT_TRUE(splash.Start(nullptr, nullptr, 0, 0));
}

TEST_F(SplashTest, DeletingTheSplashClosesItsWindow)
{
    // Declared outside the block because the handle is needed after the splash is gone.
    HWND hwnd = nullptr;
    {
        SSplash splash;
        ASSERT_TRUE(splash.SetImage(&picture, IMAGE_COLOR_NONE, false));
        // The delay is still running and no messages are pumped, so only the destructor can close
        // the window.
        ASSERT_TRUE(splash.Start(nullptr, nullptr, SSplash::MODE_AUTO, 500));
        hwnd = splash.GetWindow()->GetHandle();
    }
    EXPECT_FALSE(IsWindow(hwnd));
}
