// Windows work under the test display: a button clicked with BM_CLICK
// notifies its parent with WM_COMMAND.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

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

bool IsDark(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 90;
}

}  // namespace

// The prefix has Wine's symbol face: a caption's close button shows a cross
// (dark pixels in all four corners of its glyph and at its centre), not the
// letter "r" that stands for it without the face.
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
    int border = GetSystemMetrics(SM_CXFRAME);
    int right = window.right - border - 2;
    int left = right - GetSystemMetrics(SM_CXSIZE) + 2;
    int top = window.top + GetSystemMetrics(SM_CYFRAME) + 2;
    int bottom = top + GetSystemMetrics(SM_CYSIZE) - 4;
    HDC screen = GetDC(nullptr);
    int minX = right, minY = bottom, maxX = left, maxY = top;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (IsDark(GetPixel(screen, x, y))) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GT(maxX - minX, 3) << "no glyph in the close button " << left << "," << top;
    ASSERT_GT(maxY - minY, 3);
    // Each corner of the glyph's box (a third of it each way) holds dark pixels.
    int w = (maxX - minX + 1) / 3, h = (maxY - minY + 1) / 3;
    int corners[4][2] = {{minX, minY}, {maxX - w + 1, minY}, {minX, maxY - h + 1}, {maxX - w + 1, maxY - h + 1}};
    for (const auto& corner : corners) {
        int dark = 0;
        for (int y = corner[1]; y < corner[1] + h; ++y)
            for (int x = corner[0]; x < corner[0] + w; ++x)
                dark += IsDark(GetPixel(screen, x, y));
        EXPECT_GT(dark, 0) << "corner at " << corner[0] << "," << corner[1] << " of the glyph "
                           << minX << "," << minY << "-" << maxX << "," << maxY;
    }
    ReleaseDC(nullptr, screen);
    DestroyWindow(frame);
}
