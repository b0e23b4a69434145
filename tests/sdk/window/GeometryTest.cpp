// Placement kept in the registry, anchors, tracking limits, scroll steps,
// fitting into the work area, layered and shaped windows.
#include "RecordingWnd.h"
#include "SdkFixture.h"

namespace {

const char kCompany[] = "MivokaTests";
const char kApplication[] = "Window";

// Puts a placement string straight into the registry, so that LoadPlacement can be fed values that
// SavePlacement would not write. The key path spells out kCompany and kApplication and must change
// together with them.
void WritePlacement(const char* value, const char* name)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\MivokaTests\\Window", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value includes the terminating zero, hence the + 1.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1));
    RegCloseKey(key);
}

// Gives the rectangle of the restored state, which stays the same while the window is hidden or
// maximised. GetWindowRect would give the maximised size instead.
RECT NormalRect(HWND wnd)
{
    WINDOWPLACEMENT placement = {};
    // The call fails unless the structure's size is filled in first.
    placement.length = sizeof(placement);
    GetWindowPlacement(wnd, &placement);
    return placement.rcNormalPosition;
}

RECT WorkArea()
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

using GeometryTest = SdkTest;

TEST_F(GeometryTest, PlacementRoundTrip)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(120, 80, 320, 240, nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE));
    ASSERT_TRUE(wnd.SavePlacement(kCompany, kApplication, "round"));
    RECT saved = NormalRect(wnd.GetHandle());
    // Both the rectangle and the visibility are changed after saving, so the checks below can pass
    // only if loading brings them back.
    wnd.Move(10, 10, 100, 100);
    wnd.ShowWindow(SW_HIDE);
    ASSERT_TRUE(wnd.LoadPlacement(kCompany, kApplication, "round", false, false, false));
    RECT loaded = NormalRect(wnd.GetHandle());
    EXPECT_TRUE(EqualRect(&saved, &loaded)) << loaded.left << "," << loaded.top << "," << loaded.right;
    EXPECT_TRUE(wnd.IsVisible()) << "the saved visible flag shows it";

    ASSERT_TRUE(wnd.ClearPlacement(kCompany, kApplication, "round"));
    EXPECT_FALSE(wnd.LoadPlacement(kCompany, kApplication, "round", false, false, false)) << "empty value";
    // An object without a window has no placement to save.
    SWnd none;
    EXPECT_FALSE(none.SavePlacement(kCompany, kApplication, "round"));
}

TEST_F(GeometryTest, PlacementValuesRefusedOrKeptOnScreen)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(100, 100, 200, 200, nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME));
    struct Case {
        const char* value;
        bool accepted;
    };
    // The number before the colon matches the count of values after it. Seven or eight values are
    // accepted; six are refused, and so are seven without the leading count.
    const Case cases[] = {
        {"6:10,10,200,200,1,0", false},
        {"", false},
        {"10,10,200,200,1,0,0", false},
        {"7:10,10,200,200,1,0,0", true},
        {"8:10,10,200,200,1,0,0,5", true},
    };
    for (const Case& c : cases) {
        WritePlacement(c.value, "cases");
        EXPECT_EQ(wnd.LoadPlacement(kCompany, kApplication, "cases", true, true, true), c.accepted) << c.value;
    }

    RECT work = WorkArea();
    char value[128];
    // The rectangle starts 50 pixels left of the work area and is 450 wide. Loading must shift it
    // and keep its width, so the right edge moves from work.left + 400 to work.left + 450.
    snprintf(value, sizeof(value), "7:%ld,%ld,%ld,%ld,1,0,1", work.left - 50, work.top + 10, work.left + 400,
             work.top + 300);
    WritePlacement(value, "offscreen");
    ASSERT_TRUE(wnd.LoadPlacement(kCompany, kApplication, "offscreen", false, false, false));
    RECT loaded = NormalRect(wnd.GetHandle());
    EXPECT_EQ(loaded.left, work.left) << "shifted right by 50";
    EXPECT_EQ(loaded.right, work.left + 450);
    EXPECT_TRUE(IsZoomed(wnd.GetHandle())) << "shown maximised";
}

TEST_F(GeometryTest, AnchorsFollowTheParent)
{
    struct Case {
        int flags;
        int dx, dy;
        RECT want;  // from (10, 20, 60, 50) in a 200 x 100 parent
    };
    // The first case moves the child by the full 40 and stretches it down by 30. With 0x01 it
    // moves by half, and -3 becomes -1, cut towards zero. 0x08 halves horizontal changes again: 40
    // gives a move of 10 with 0x01, or 20 more width with 0x04. In the fifth case the 30 fits
    // moves of 20 and 40 added up and halved by 0x80.
    const Case cases[] = {
        {0x02 | 0x40, 40, 30, {50, 20, 100, 80}},
        {0x01 | 0x08, 40, 0, {20, 20, 70, 50}},
        {0x01, -3, 0, {9, 20, 59, 50}},
        {0x04 | 0x08, 40, 0, {10, 20, 80, 50}},
        {0x10 | 0x20 | 0x80, 0, 40, {10, 50, 60, 80}},
        {0, 40, 40, {10, 20, 60, 50}},
    };
    for (const Case& c : cases) {
        RecordingWnd parent, child;
        ASSERT_TRUE(parent.CreatePopup(0, 0, 200, 100, nullptr, WS_POPUP));
        ASSERT_TRUE(child.CreateChildAt(parent.GetHandle(), 10, 20, 50, 30));
        child.SetAnchor(c.flags);
        // Drops what was recorded while the windows were made, so that the count below covers the
        // resize alone.
        parent.seen.clear();
        parent.SetSize(200 + c.dx, 100 + c.dy);
        RECT got;
        GetWindowRect(child.GetHandle(), &got);
        // GetWindowRect answers in screen coordinates, but the expected rectangles are relative to
        // the parent. A RECT is converted as its two corner points.
        MapWindowPoints(nullptr, parent.GetHandle(), reinterpret_cast<POINT*>(&got), 2);
        EXPECT_TRUE(EqualRect(&got, &c.want)) << "flags 0x" << std::hex << c.flags << std::dec << ": " << got.left
                                              << "," << got.top << "," << got.right << "," << got.bottom;
        // The parent is told once for each resize that concerns an anchored child, and not at all
        // when there is no anchor.
        EXPECT_EQ(parent.Count(SWM_ANCHOR_MOVED), c.flags ? 1 : 0) << "flags " << c.flags;
    }
}

TEST_F(GeometryTest, TrackingLimitsUseTheFrame)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(0, 0, 400, 300, nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME));
    int left, top, right, bottom;
    ASSERT_TRUE(wnd.GetFrameSizes(&left, &top, &right, &bottom));
    // The minimum is given for the client area, so the frame on both sides is added to it. The
    // maximum in the next line is for the whole window and is reported unchanged.
    wnd.SetMinClientSize(200, 100);
    wnd.SetMaxSize(700, 500);
    MINMAXINFO info = {};
    SendMessageA(wnd.GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 200 + left + right);
    EXPECT_EQ(info.ptMinTrackSize.y, 100 + top + bottom);
    EXPECT_EQ(info.ptMaxTrackSize.x, 700);
    EXPECT_EQ(info.ptMaxTrackSize.y, 500);

    // Lies between both limits, so neither of them alters the requested size.
    ASSERT_TRUE(wnd.SetClientSize(250, 150));
    EXPECT_EQ(wnd.GetClientWidth(), 250);
    EXPECT_EQ(wnd.GetClientHeight(), 150);
}

// The system's minimum is the default until one is set, and again once the
// object makes a new window.
TEST_F(GeometryTest, MinimumSizeIsTheSystemsUntilSet)
{
    const SIZE system = {GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    // CLIENT_THEN_SIZE runs both setters in that order, and RECREATED sets a minimum before the
    // window is destroyed and made again.
    enum Step { NOTHING, MIN_SIZE, MIN_CLIENT, CLIENT_THEN_SIZE, RECREATED };
    struct Case {
        const char* what;
        Step step;
        SIZE want;          // GetMinSize
        bool trackIsWant;   // else the tracking minimum comes from the client size
    };
    const Case cases[] = {
        {"nothing set", NOTHING, system, true},
        {"a minimum set", MIN_SIZE, {150, 90}, true},
        {"a client minimum set", MIN_CLIENT, {-1, -1}, false},
        {"a client minimum, then a minimum", CLIENT_THEN_SIZE, {150, 90}, true},
        {"a minimum set, then the window made again", RECREATED, system, true},
    };
    for (const Case& c : cases) {
        RecordingWnd wnd;
        ASSERT_TRUE(wnd.CreatePopup(0, 0, 400, 300, nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME));
        // The client minimum has to come first: the combined case shows that the later SetMinSize
        // takes over from it.
        if (c.step == MIN_CLIENT || c.step == CLIENT_THEN_SIZE)
            wnd.SetMinClientSize(200, 100);
        if (c.step == MIN_SIZE || c.step == CLIENT_THEN_SIZE || c.step == RECREATED)
            wnd.SetMinSize(150, 90);
        if (c.step == RECREATED) {
            // The same object gets a second window, and the minimum of 150 x 90 must not carry
            // over to it.
            ASSERT_TRUE(wnd.Destroy());
            ASSERT_TRUE(wnd.CreatePopup(0, 0, 400, 300, nullptr, WS_POPUP | WS_CAPTION | WS_THICKFRAME));
        }
        SIZE got = {};
        wnd.GetMinSize(&got);
        EXPECT_EQ(got.cx, c.want.cx) << c.what;
        EXPECT_EQ(got.cy, c.want.cy) << c.what;
        int left, top, right, bottom;
        ASSERT_TRUE(wnd.GetFrameSizes(&left, &top, &right, &bottom));
        MINMAXINFO info = {};
        SendMessageA(wnd.GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, c.trackIsWant ? c.want.cx : 200 + left + right) << c.what;
        EXPECT_EQ(info.ptMinTrackSize.y, c.trackIsWant ? c.want.cy : 100 + top + bottom) << c.what;
    }
}

TEST_F(GeometryTest, ScrollStepsAndUnits)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(0, 0, 200, 200, nullptr, WS_POPUP | WS_VSCROLL | WS_VISIBLE));
    wnd.SetScrollRange(-1, true, 0, 100, false);
    // A line is 7, a page 20 and the unit 10, so positions are multiples of 10: 37 becomes 30, and
    // a page down from there gives 50.
    wnd.SetScrollSteps(7, 20, 10, true);
    wnd.SetScrollPos(37, true, false);
    EXPECT_EQ(wnd.GetVScrollPos(), 30) << "rounded down to the unit";
    SendMessageA(wnd.GetHandle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(wnd.GetVScrollPos(), 50);
    const SeenMessage* moved = wnd.Last(SWM_VSCROLLED);
    ASSERT_NE(moved, nullptr);
    // The low word carries the position before the move and the high word the one after it.
    EXPECT_EQ(moved->wParam, static_cast<WPARAM>(MAKEWPARAM(30, 50)));
    SendMessageA(wnd.GetHandle(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(wnd.GetVScrollPos(), 100);
    // Cleared because the earlier moves were recorded as well; only the line step from the end of
    // the range may count now.
    wnd.seen.clear();
    SendMessageA(wnd.GetHandle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(wnd.GetVScrollPos(), 100) << "clamped";
    EXPECT_EQ(wnd.Count(SWM_VSCROLLED), 0) << "no change, no message";
}

TEST_F(GeometryTest, FitInWorkArea)
{
    RecordingWnd popup;
    ASSERT_TRUE(popup.CreatePopup(0, 0, 100, 40, nullptr, WS_POPUP));
    RECT work = WorkArea();
    // The bounds are 300 pixels square. The wanted rectangle is 500 wide and 20 high, and it
    // already touches the bottom of the bounds.
    RECT bounds = {work.left + 100, work.top + 100, work.left + 400, work.top + 400};
    RECT wide = {work.left + 150, work.top + 380, work.left + 650, work.top + 400};
    // One row of 20 is added to the height of 20. From top + 380 the popup would end at top + 420,
    // below the bounds, so it must move up to top + 360.
    ASSERT_TRUE(popup.FitInWorkArea(&bounds, &wide, -1, 20));
    RECT got;
    popup.GetScreenRect(&got);
    EXPECT_EQ(got.right - got.left, 300) << "narrowed to the available width";
    EXPECT_EQ(got.bottom - got.top, 40) << "one row taller";
    EXPECT_EQ(got.left, bounds.left);
    EXPECT_EQ(got.bottom, bounds.bottom) << "pushed up inside the bounds";
}

TEST_F(GeometryTest, LayeredAndShapedWindowsAskTheSystem)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(0, 0, 64, 48, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(wnd.MakeLayered());
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_LAYERED);
    EXPECT_TRUE(wnd.RefreshLayered());
    // GetWindowRgn copies into an existing region, so an empty one is made first. Its ERROR result
    // below means that the window has no region.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    EXPECT_TRUE(wnd.UpdateShape());
    EXPECT_EQ(GetWindowRgn(wnd.GetHandle(), region), ERROR) << "no picture, no region";
    DeleteObject(region);

    RecordingWnd child;
    ASSERT_TRUE(child.CreateChildAt(wnd.GetHandle(), 0, 0, 10, 10));
    EXPECT_TRUE(child.Redraw()) << "a layered parent is refreshed instead";
}
