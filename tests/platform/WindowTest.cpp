// Windows work under the test display: a button clicked with BM_CLICK
// notifies its parent with WM_COMMAND.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ScreenPixels.h"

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

namespace {

bool IsDark(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 90;
}

}  // namespace

// The prefix has Wine's symbol face: a caption's close button shows a cross
// (dark pixels in all four corners of its glyph), not the letter "r" that
// stands for it without the face. The button is copied from the screen in
// one piece, the window kept above the others.
TEST(Window, TheCaptionsCloseButtonShowsACross)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND frame = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "caption", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 240, 120, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(frame, nullptr);
    UpdateWindow(frame);
    for (int i = 0; i < 20; ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
    RECT window;
    GetWindowRect(frame, &window);
    // The close button: the last of the caption's buttons, inside the frame.
    int right = window.right - GetSystemMetrics(SM_CXFRAME) - 2;
    int left = right - GetSystemMetrics(SM_CXSIZE) + 2;
    int top = window.top + GetSystemMetrics(SM_CYFRAME) + 2;
    int bottom = top + GetSystemMetrics(SM_CYSIZE) - 4;
    int width = right - left, height = bottom - top;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(screencopy::ReadScreen({left, top, right, bottom}, &pixels));
    auto dark = [&](int x, int y) { return IsDark(pixels[y * width + x]); };
    int minX = width, minY = height, maxX = 0, maxY = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dark(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_GT(maxX - minX, 3) << "no glyph in the close button at " << left << "," << top;
    EXPECT_GT(maxY - minY, 3);
    // Each corner of the glyph's box (a third of it each way) holds dark pixels.
    int w = (maxX - minX + 1) / 3, h = (maxY - minY + 1) / 3;
    int corners[4][2] = {{minX, minY}, {maxX - w + 1, minY}, {minX, maxY - h + 1}, {maxX - w + 1, maxY - h + 1}};
    for (const auto& corner : corners) {
        int count = 0;
        for (int y = corner[1]; y < corner[1] + h; ++y)
            for (int x = corner[0]; x < corner[0] + w; ++x)
                count += dark(x, y);
        EXPECT_GT(count, 0) << "corner at " << corner[0] << "," << corner[1] << " of the glyph "
                            << minX << "," << minY << "-" << maxX << "," << maxY;
    }
    DestroyWindow(frame);
}
