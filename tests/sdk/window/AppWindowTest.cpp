// The application window: capture drags started with a real mouse button
// held down on the test display.
#include "RecordingWnd.h"
#include "SWndApp.h"
#include "SdkFixture.h"

namespace {

// Only the flags are set, so the button event happens wherever the cursor stands. The input is
// injected and handled asynchronously, which is why the tests wait for the button state
// afterwards.
void Mouse(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

// Pumps until the asynchronous state of the button is as wanted.
bool WaitForButton(int key, bool down)
{
    // One hundred tries with 10 ms between them give up after about a second; the tests then skip.
    for (int i = 0; i < 100; i++) {
        SdkTest::Pump();
        // The top bit tells whether the button is down now; the other bits do not matter here.
        if (((GetAsyncKeyState(key) & 0x8000) != 0) == down)
            return true;
        Sleep(10);
    }
    return false;
}

}  // namespace

class AppWindowTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(target.CreatePopup(300, 300, 200, 200, nullptr, WS_POPUP | WS_VISIBLE));
        // The cursor is put inside the target, 50 pixels from its corner, so that the injected
        // press falls on this window and not on another one.
        SetCursorPos(350, 350);
    }
    void TearDown() override
    {
        // The button state belongs to the whole desktop, so a button left down would disturb the
        // next test. Both are released and awaited while the window still exists, also after a
        // test that ended early.
        Mouse(MOUSEEVENTF_LEFTUP);
        Mouse(MOUSEEVENTF_RIGHTUP);
        WaitForButton(VK_LBUTTON, false);
        WaitForButton(VK_RBUTTON, false);
        SdkTest::TearDown();
    }
    RecordingWnd target;
};

TEST_F(AppWindowTest, RefusedWithoutAnAllowedButton)
{
    EXPECT_FALSE(BeginDragCapture(target.GetHandle(), true, true)) << "no button is down";
    EXPECT_FALSE(EndDragCapture());
    Mouse(MOUSEEVENTF_RIGHTDOWN);
    if (!WaitForButton(VK_RBUTTON, true))
        GTEST_SKIP() << "the display takes no synthetic mouse input";
    EXPECT_FALSE(BeginDragCapture(target.GetHandle(), true, false)) << "right while only left is allowed";
    EXPECT_FALSE(BeginDragCapture(nullptr, true, true));
}

TEST_F(AppWindowTest, RightDragEndsOnTheRightRelease)
{
    Mouse(MOUSEEVENTF_RIGHTDOWN);
    if (!WaitForButton(VK_RBUTTON, true))
        GTEST_SKIP() << "the display takes no synthetic mouse input";
    ASSERT_TRUE(BeginDragCapture(target.GetHandle(), false, true));
    EXPECT_FALSE(BeginDragCapture(target.GetHandle(), false, true)) << "one drag at a time";
    HWND app = GetAppWindowHandle();
    // The move is sent directly to the application window in screen coordinates. The target is a
    // popup without a border at (300, 300), so (360, 370) becomes (60, 70).
    SendMessageA(app, WM_MOUSEMOVE, 0, MAKELPARAM(360, 370));
    const SeenMessage* move = target.Last(SWM_CAPTURE_MOVE);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->wParam, 4u);
    EXPECT_EQ(move->lParam, MAKELPARAM(60, 70)) << "in the target's client coordinates";

    SendMessageA(app, WM_LBUTTONUP, 0, MAKELPARAM(360, 370));
    EXPECT_EQ(target.Count(SWM_CAPTURE_DROP), 0) << "the left button is not the drag's";
    // The release of the drag's own button sends a last move and then the drop, so the count of
    // two moves includes the one from above.
    SendMessageA(app, WM_RBUTTONUP, 0, MAKELPARAM(380, 390));
    EXPECT_EQ(target.Count(SWM_CAPTURE_MOVE), 2) << "a last move at the release";
    EXPECT_EQ(target.Count(SWM_CAPTURE_DROP), 1);
    EXPECT_EQ(target.Count(SWM_CAPTURE_LOST), 0) << "no loss after a normal release";
    EXPECT_EQ(GetAppWindow()->GetCaptureTarget(), nullptr);
}

TEST_F(AppWindowTest, EndDragCaptureSendsLostOnce)
{
    Mouse(MOUSEEVENTF_LEFTDOWN);
    if (!WaitForButton(VK_LBUTTON, true))
        GTEST_SKIP() << "the display takes no synthetic mouse input";
    ASSERT_TRUE(BeginDragCapture(target.GetHandle(), true, false));
    // Messages from the start of the drag are dropped, so that the size below counts only what
    // EndDragCapture sends.
    target.seen.clear();
    EXPECT_TRUE(EndDragCapture());
    EXPECT_EQ(target.Count(SWM_CAPTURE_LOST), 1);
    EXPECT_EQ(target.seen.size(), 1u) << "and nothing else";
    EXPECT_FALSE(EndDragCapture());
}
