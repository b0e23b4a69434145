/*
 * Checks SKeyboard by sending synthetic keys and mouse buttons and reading back what the system
 * then reports. The key tests press with DoKeyDown, query IsKeyDown, AutoKeyDown or GetModifiers,
 * and release again, since a key left down would carry over into the next test. The mouse test
 * puts its own window under the cursor, and its window procedure collects button messages in
 * g_buttons while Pump runs the message loop. The tests need an interactive desktop with no
 * modifier key held.
 */
#include "SKeyboard.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// A null buffer becomes "", because building a std::string from a null pointer is undefined.
std::string Str(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

// A key no test window reacts to.
const uint8_t kTestKey = VK_F15;

}  // namespace

TEST(SKeyboard, KeyNames)
{
    SKeyboard first;
    SKeyboard second;  // must not add a second set of names
    struct Case {
        uint32_t code;
        const char* name;
    };
    // The codes sit on both sides of the range edges: 127 is the last F key and 128 has no name.
    // 256 and 0xFFFFFFFF lie past the 256 key codes and must give an empty name.
    const Case cases[] = {
        {1, "LBUTTON"}, {8, "BACK"},     {42, ""},        {48, "0"},       {57, "9"},
        {65, "A"},      {90, "Z"},       {96, "NUM0"},    {105, "NUM9"},   {112, "F1"},
        {127, "F16"},   {128, ""},       {144, "NUMLOCK"}, {252, ""},      {253, "PA1"},
        {255, ""},      {256, ""},       {0xFFFFFFFF, ""}, {0, ""},        {27, "ESCAPE"},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(SKeyboard::GetKeyName(c.code)), c.name) << c.code;
    int named = 0;
    for (uint32_t code = 0; code < 256; ++code) named += SKeyboard::GetKeyName(code).GetLength() > 0;
    // Digits, letters, number pad and F1 to F16 give 10 + 26 + 10 + 16; the other 47 are single
    // keys such as BACK and ESCAPE.
    EXPECT_EQ(named, 47 + 10 + 26 + 10 + 16);
}

TEST(SKeyboard, SyntheticKeysAndAutoRepeat)
{
    SKeyboard keyboard;
    EXPECT_FALSE(keyboard.AutoKeyDown(kTestKey, 300)) << "key not held";
    SKeyboard::DoKeyDown(kTestKey);
    ASSERT_TRUE(SKeyboard::IsKeyDown(kTestKey));
    // Taken just before the first true answer, so the 320 ms waited below cover its 300 ms delay.
    DWORD start = timeGetTime();
    EXPECT_TRUE(keyboard.AutoKeyDown(kTestKey, 300));
    EXPECT_FALSE(keyboard.AutoKeyDown(kTestKey, 0)) << "inside the first delay";
    Sleep(100);
    EXPECT_FALSE(keyboard.AutoKeyDown(kTestKey, 0));
    SKeyboard other;  // keeps its own timings
    EXPECT_TRUE(other.AutoKeyDown(kTestKey, 300));
    while (timeGetTime() - start < 320) Sleep(10);
    // The delay of the previous true answer applies: 300 ms, not the 0 asked
    // for since.
    EXPECT_TRUE(keyboard.AutoKeyDown(kTestKey, -5));
    EXPECT_TRUE(keyboard.AutoKeyDown(kTestKey, 0)) << "a negative delay is stored as 0";
    SKeyboard::DoKeyUp(kTestKey);
    EXPECT_FALSE(SKeyboard::IsKeyDown(kTestKey));
    EXPECT_FALSE(keyboard.AutoKeyDown(kTestKey, 0));
    // Codes outside 0 to 255 are answered with false.
    EXPECT_FALSE(keyboard.AutoKeyDown(-1, 0));
    EXPECT_FALSE(keyboard.AutoKeyDown(300, 0));

    SKeyboard::DoKey(kTestKey);
    EXPECT_FALSE(SKeyboard::IsKeyDown(kTestKey));
}

TEST(SKeyboard, Modifiers)
{
    EXPECT_EQ(SKeyboard::GetModifiers(), SKeyboard::SC_NONE);
    SKeyboard::DoKeyDown(VK_SHIFT);
    EXPECT_EQ(SKeyboard::GetModifiers(), SKeyboard::SC_SHIFT);
    SKeyboard::DoKeyDown(VK_CONTROL);
    EXPECT_EQ(SKeyboard::GetModifiers(), SKeyboard::SC_CTRLSHIFT);
    SKeyboard::DoKeyUp(VK_SHIFT);
    EXPECT_EQ(SKeyboard::GetModifiers(), SKeyboard::SC_CTRL);
    SKeyboard::DoKeyUp(VK_CONTROL);
    EXPECT_EQ(SKeyboard::GetModifiers(), SKeyboard::SC_NONE);
}

namespace {

// Global because a window procedure has no other place here to leave its results.
std::vector<UINT> g_buttons;

LRESULT CALLBACK RecordButtons(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // The nine left, right and middle button messages are numbered without gaps, so one range test
    // takes them all and leaves out mouse moves and the wheel.
    if (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) g_buttons.push_back(msg);
    return DefWindowProcA(wnd, msg, wp, lp);
}

// Injected input arrives with a delay, so one pass could find the queue still empty; twenty rounds
// with 5 ms sleeps give it about 100 ms.
void Pump()
{
    for (int round = 0; round < 20; ++round) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    }
}

}  // namespace

// Mouse events land on the window under the cursor: the test's own window.
TEST(SKeyboard, MouseButtonsReachTheWindowUnderTheCursor)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // Without CS_DBLCLKS the second press of a double click would arrive as a plain button down.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordButtons;
    wc.hInstance = instance;
    wc.lpszClassName = "SKeyboardTestTarget";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND wnd = CreateWindowExA(WS_EX_TOPMOST, "SKeyboardTestTarget", "", WS_POPUP | WS_VISIBLE,
                               100, 100, 300, 200, nullptr, nullptr, instance, nullptr);
    ASSERT_NE(wnd, nullptr);
    SetForegroundWindow(wnd);
    // The middle of the window, which spans 100 to 400 across and 100 to 300 down.
    SetCursorPos(250, 200);
    Pump();

    struct Case {
        const char* name;
        void (*act)();
        std::vector<UINT> want;
    };
    // The order matters: each Down case leaves its button held until the Up case after it.
    const Case cases[] = {
        {"LeftClick", SKeyboard::LeftClick, {WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"LeftDown", SKeyboard::LeftDown, {WM_LBUTTONDOWN}},
        {"LeftUp", SKeyboard::LeftUp, {WM_LBUTTONUP}},
        {"RightClick", SKeyboard::RightClick, {WM_RBUTTONDOWN, WM_RBUTTONUP}},
        {"RightDown", SKeyboard::RightDown, {WM_RBUTTONDOWN}},
        {"RightUp", SKeyboard::RightUp, {WM_RBUTTONUP}},
        {"MiddleClick", SKeyboard::MiddleClick, {WM_MBUTTONDOWN, WM_MBUTTONUP}},
        {"MiddleDown", SKeyboard::MiddleDown, {WM_MBUTTONDOWN}},
        {"MiddleUp", SKeyboard::MiddleUp, {WM_MBUTTONUP}},
        {"LeftDoubleClick", SKeyboard::LeftDoubleClick,
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"RightDoubleClick", SKeyboard::RightDoubleClick,
         {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}},
        {"MiddleDoubleClick", SKeyboard::MiddleDoubleClick,
         {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_MBUTTONUP}},
    };
    for (const Case& c : cases) {
        // Far apart in time, so that two cases never make a double click.
        Sleep(GetDoubleClickTime() + 50);
        Pump();
        g_buttons.clear();
        c.act();
        Pump();
        EXPECT_EQ(g_buttons, c.want) << c.name;
    }
    DestroyWindow(wnd);
    UnregisterClassA("SKeyboardTestTarget", instance);
}

TEST(SKeyboard, HidingTheCursorAlwaysHides)
{
    EXPECT_LT(SKeyboard::ShowCursor(false), 0);
    EXPECT_LT(SKeyboard::ShowCursor(false), 0);
    EXPECT_LT(SKeyboard::ShowCursor(true), 0) << "one show undoes one hide step only";
    int count = 0;
    for (int i = 0; i < 5; ++i) count = SKeyboard::ShowCursor(true);
    EXPECT_GE(count, 0);
    EXPECT_LT(SKeyboard::ShowCursor(false), 0);
    // Brings the display counter back to 0, so the cursor is visible again for later tests.
    while (SKeyboard::ShowCursor(true) < 0) {
    }
}
