// Windows work under the test display: a button clicked with BM_CLICK
// notifies its parent with WM_COMMAND.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

int g_clicks = 0;
WORD g_clickedId = 0;

LRESULT CALLBACK ParentProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        ++g_clicks;
        g_clickedId = LOWORD(wp);
        return 0;
    }
    return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

TEST(Window, ButtonClickNotifiesParent)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = instance;
    wc.lpszClassName = "PlatformTestParent";
    ASSERT_NE(RegisterClassA(&wc), 0);

    HWND parent = CreateWindowA("PlatformTestParent", "parent", WS_OVERLAPPEDWINDOW,
                                0, 0, 200, 100, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(parent, nullptr) << "no display? error " << GetLastError();
    HWND button = CreateWindowA("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                10, 10, 80, 24, parent, reinterpret_cast<HMENU>(INT_PTR(1001)),
                                instance, nullptr);
    ASSERT_NE(button, nullptr);

    g_clicks = 0;
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(g_clicks, 1);
    EXPECT_EQ(g_clickedId, 1001);

    DestroyWindow(parent);
    UnregisterClassA("PlatformTestParent", instance);
}
