// Cursors: standard kinds, cursors from pixels, and a window's own cursor
// set and restored.
#include "RecordingWnd.h"
#include "SCursor.h"
#include "SdkFixture.h"

#include <vector>

namespace {

// A picture in memory that hands out its pixels through a callback. The colours lie row by row, so
// in a 16-wide picture pixel (5, 7) is element 7 * 16 + 5 = 117.
struct Pixels {
    int width;
    std::vector<COLORREF> colors;
    std::vector<bool> unreadable;

    Pixels(int w, int h, COLORREF fill) : width(w), colors(static_cast<size_t>(w * h), fill),
                                          unreadable(static_cast<size_t>(w * h), false) {}
    void Set(int x, int y, COLORREF color) { colors[static_cast<size_t>(y * width + x)] = color; }

    // Static so that it can be passed as a plain function pointer; the object travels in context.
    // The return value tells whether the pixel could be read.
    static bool Read(void* context, int x, int y, COLORREF* color)
    {
        Pixels* self = static_cast<Pixels*>(context);
        size_t at = static_cast<size_t>(y * self->width + x);
        *color = self->colors[at];
        return !self->unreadable[at];
    }
};

// Gives (-1, -1) when the handle is no valid cursor. The two bitmaps are copies owned by the
// caller, so they are deleted here even though only the hot spot is wanted.
POINT HotSpot(HCURSOR cursor)
{
    ICONINFO info = {};
    if (!GetIconInfo(cursor, &info))
        return {-1, -1};
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return {static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
}

const COLORREF kMagenta = RGB(255, 0, 255);

}  // namespace

using CursorTest = SdkTest;

TEST_F(CursorTest, SizesAcceptedAndRefused)
{
    struct Case {
        int width, height;
        bool made;
    };
    for (Case c : {Case{24, 24, false}, Case{16, 16, true}, Case{32, 48, true}, Case{0, 16, false},
                   Case{16, 0, false}}) {
        // The buffer keeps at least one row and column even for the zero sizes, while
        // CreateFromPixels below still gets the zero itself.
        Pixels pixels(c.width > 0 ? c.width : 1, c.height > 0 ? c.height : 1, kMagenta);
        SCursor cursor;
        EXPECT_EQ(cursor.CreateFromPixels(c.width, c.height, Pixels::Read, &pixels), c.made)
            << c.width << " x " << c.height;
        EXPECT_EQ(cursor.GetHandle() != nullptr, c.made);
    }
}

TEST_F(CursorTest, HotSpotFromMarkedPixels)
{
    struct Case {
        const char* what;
        std::vector<std::pair<POINT, COLORREF>> marks;
        POINT hot;
    };
    const Case cases[] = {
        {"one blue pixel", {{{5, 7}, RGB(0, 0, 255)}}, {5, 7}},
        {"the later in reading order wins", {{{1, 1}, RGB(0, 0, 254)}, {{3, 0}, RGB(0, 0, 253)}}, {1, 1}},
        {"no mark", {{{9, 9}, RGB(0, 0, 0)}}, {0, 0}},
    };
    for (const Case& c : cases) {
        Pixels pixels(16, 16, kMagenta);
        for (const auto& mark : c.marks)
            pixels.Set(mark.first.x, mark.first.y, mark.second);
        SCursor cursor;
        ASSERT_TRUE(cursor.CreateFromPixels(16, 16, Pixels::Read, &pixels)) << c.what;
        POINT hot = HotSpot(cursor.GetHandle());
        EXPECT_EQ(hot.x, c.hot.x) << c.what;
        EXPECT_EQ(hot.y, c.hot.y) << c.what;
    }
}

TEST_F(CursorTest, FromDeviceContext)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with dc: a new memory DC holds a one-bit bitmap, and a
    // bitmap compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 32, 32};
    HBRUSH magenta = CreateSolidBrush(kMagenta);
    FillRect(dc, &all, magenta);
    DeleteObject(magenta);
    // The one blue pixel is the hot spot mark, as in the tests on pixels in memory.
    SetPixel(dc, 11, 22, RGB(0, 0, 255));
    SCursor cursor;
    ASSERT_TRUE(cursor.CreateFromDC(dc, 32, 32));
    POINT hot = HotSpot(cursor.GetHandle());
    EXPECT_EQ(hot.x, 11);
    EXPECT_EQ(hot.y, 22);
    // The bitmap must leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(CursorTest, StandardKinds)
{
    SCursor unknown;
    // 99 stands for no known kind; it still succeeds and gives the system arrow, which the object
    // shares and doesn't own.
    ASSERT_TRUE(unknown.SetStandard(99));
    EXPECT_TRUE(unknown.IsShared());
    EXPECT_EQ(unknown.GetHandle(), LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_FALSE(unknown.Destroy()) << "a system cursor is only forgotten";
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);

    struct Own {
        int kind;
        POINT hot;
    };
    // These kinds are not shared system cursors: each has its own hot spot and belongs to the
    // SCursor object that made it.
    for (Own own : {Own{CURSOR_ARROWADD, {7, 0}}, Own{CURSOR_ARROWMOVE, {7, 0}}, Own{CURSOR_DROPPER, {9, 22}},
                    Own{CURSOR_FILL, {9, 22}}, Own{CURSOR_HANDMOVE, {15, 15}}, Own{CURSOR_PEN, {11, 22}},
                    Own{CURSOR_ZOOM, {13, 14}}}) {
        SCursor cursor;
        ASSERT_TRUE(cursor.SetStandard(own.kind));
        EXPECT_FALSE(cursor.IsShared());
        POINT hot = HotSpot(cursor.GetHandle());
        EXPECT_EQ(hot.x, own.hot.x) << "kind " << own.kind;
        EXPECT_EQ(hot.y, own.hot.y) << "kind " << own.kind;
        // Kept aside because the handle is needed after Destroy, to ask the system whether the
        // cursor still exists.
        HCURSOR handle = cursor.GetHandle();
        EXPECT_TRUE(cursor.Destroy());
        ICONINFO info;
        EXPECT_FALSE(GetIconInfo(handle, &info)) << "own cursors are destroyed";
    }
}

TEST_F(CursorTest, WindowCursorSetAndRestored)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(0, 0, 200, 200, nullptr, WS_POPUP | WS_VISIBLE));
    HCURSOR cross = GetSystemCursorHandle(CURSOR_CROSS);
    wnd.SetCursor(cross);
    // The low word of lParam is the hit-test code and the high word the mouse message that caused
    // it. An answer of 1 means the cursor has been set and no further handling is wanted.
    LRESULT answer = SendMessageA(wnd.GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.GetHandle()),
                                  MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_EQ(wnd.Count(WM_SETCURSOR), 0) << "answered by the pre-handler";

    wnd.ShowCursor(false);
    EXPECT_EQ(SendMessageA(wnd.GetHandle(), WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    EXPECT_EQ(GetCursor(), nullptr) << "hidden";

    wnd.ShowCursor(true);
    wnd.SetCursor(nullptr);
    SendMessageA(wnd.GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.GetHandle()),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // The record is not cleared in this test, so a count of 1 also shows that the message sent
    // while the cursor was hidden was not recorded.
    EXPECT_EQ(wnd.Count(WM_SETCURSOR), 1) << "without its own cursor the class cursor applies";
}
