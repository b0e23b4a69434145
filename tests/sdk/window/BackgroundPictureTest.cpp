// Background pictures of windows: draw modes and the frame cut from a
// picture, skins following the mouse, windows shaped along a key colour and
// the layered rendering with per-pixel alpha.
#include "ImageFixtures.h"
#include "MemoryPackage.h"
#include "RecordingWnd.h"
#include "SMediaCtrl.h"
#include "SdkFixture.h"

#include <string>
#include <vector>

using Gdiplus::ARGB;
using Gdiplus::Rect;

namespace {

const ARGB kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;
const ARGB kCyan = 0xFF00FFFF, kGrey = 0xFF808080, kBlack = 0xFF000000, kMagenta = 0xFFFF00FF;
const ARGB kWhite = 0xFFFFFFFF;

// GDI keeps red in the lowest byte and has no alpha, the reverse of ARGB: 0xFFFF0000 becomes
// 0x000000FF.
COLORREF Rgb(ARGB color)
{
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// A memory bitmap that a window erases its background into.
class Target {
public:
    Target(int width, int height)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // The bitmap is made to match the screen and not the new memory DC, which starts with a
        // monochrome bitmap and would give a black and white one.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
    }
    ~Target()
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // The window paints into whatever DC the message carries, and SendMessage returns when it is
    // done. The pixels can be read straight away, and the window need not be visible.
    void Erase(SWnd& wnd) { SendMessageA(wnd.GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0); }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }

private:
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

struct Probe {
    int x, y;
    ARGB want;
    const char* what;
};

void ExpectPixels(const Target& target, const std::vector<Probe>& probes, const std::string& context)
{
    for (const Probe& p : probes)
        EXPECT_EQ(target.At(p.x, p.y), Rgb(p.want))
            << context << ": " << p.what << " at (" << p.x << ", " << p.y << ")";
}

// 100 x 100: four coloured 10-pixel corners (the top-left one's first pixel
// in the key colour), grey edges whose strips start with a black column or
// row, and a blue centre.
void MakeFramePicture(SImage& picture)
{
    // The order matters, as each step paints over the one before: the grey edges, then their black
    // marks, then the corners, and last the single key-coloured pixel, which the red corner would
    // otherwise cover. The marks show where each tile of an edge begins.
    MakeSolid(picture, 100, 100, kBlue);
    Rect top(10, 0, 80, 10), bottom(10, 90, 80, 10), left(0, 10, 10, 80), right(90, 10, 10, 80);
    for (const Rect& edge : {top, bottom, left, right})
        picture.Erase(kGrey, &edge);
    Rect topMark(10, 0, 1, 10), leftMark(0, 10, 10, 1);
    picture.Erase(kBlack, &topMark);
    picture.Erase(kBlack, &leftMark);
    Rect corners[4] = {Rect(0, 0, 10, 10), Rect(90, 0, 10, 10), Rect(0, 90, 10, 10), Rect(90, 90, 10, 10)};
    ARGB colours[4] = {kRed, kGreen, kYellow, kCyan};
    for (int i = 0; i < 4; i++)
        picture.Erase(colours[i], &corners[i]);
    picture.SetPixel(0, 0, kMagenta);
}

class BackgroundPictureTest : public SdkTest {
protected:
    RecordingWnd wnd;

    void CreateWindowOf(int width, int height, DWORD style = WS_POPUP)
    {
        ASSERT_TRUE(wnd.CreatePopup(0, 0, width, height, nullptr, style));
    }
};

}  // namespace

TEST_F(BackgroundPictureTest, FrameKeepsCornersTilesEdgesAndFillsTheCentre)
{
    SImage picture;
    MakeFramePicture(picture);
    CreateWindowOf(300, 50);
    wnd.SetBackColor(Rgb(kWhite));
    // The slice is the centre of the picture, which leaves a frame 10 pixels wide on every side.
    RECT slice = {10, 10, 90, 90};
    // In a window 300 pixels wide the top edge runs from 10 to 289, which is 280 pixels. Tiles of
    // 80 start at 10, 90, 170 and 250, and the last one keeps only 40 pixels. The corners are
    // drawn at their own size, so the right ones begin at 290.
    const std::vector<Probe> frame = {
        {0, 0, kWhite, "key colour left out of a corner"},
        {5, 5, kRed, "top-left corner"},
        {295, 5, kGreen, "top-right corner, unscaled"},
        {5, 45, kYellow, "bottom-left corner"},
        {295, 45, kCyan, "bottom-right corner"},
        {10, 5, kBlack, "first tile of the top edge"},
        {90, 5, kBlack, "second tile starts 80 pixels on"},
        {91, 5, kGrey, "inside the second tile"},
        {250, 5, kBlack, "fourth tile"},
        {289, 5, kGrey, "last tile cut short at the corner"},
        {150, 45, kGrey, "bottom edge"},
        {5, 10, kBlack, "left edge's first row"},
        {5, 30, kGrey, "left edge"},
        {295, 25, kGrey, "right edge"},
    };
    struct Case {
        int mode;
        std::vector<Probe> centre;
    };
    // The draw mode applies to the centre alone, while the frame probes stay the same for both
    // cases. At its own size the blue centre covers 80 of the 280 columns, from 10 to 89, so the
    // back colour shows at 200.
    const Case cases[] = {
        {DRAW_STRETCH, {{11, 11, kBlue, "centre"}, {150, 25, kBlue, "centre"}, {288, 38, kBlue, "centre"}}},
        {DRAW_TOPLEFT,
         {{50, 25, kBlue, "picture's centre at its own size"}, {200, 25, kWhite, "rest of the 280 x 30 area"},
          {288, 38, kWhite, "rest of the area"}}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(wnd.SetBackgroundImage(&picture, c.mode, &slice, Rgb(kMagenta), false));
        // A new bitmap for each mode keeps pixels of the mode before from passing as drawn.
        Target target(300, 50);
        target.Erase(wnd);
        std::string context = "mode " + std::to_string(c.mode);
        ExpectPixels(target, frame, context);
        ExpectPixels(target, c.centre, context);
    }
}

TEST_F(BackgroundPictureTest, PictureWithoutFrameUsesItsDrawModeAndTheBackColour)
{
    SImage picture;
    MakeSolid(picture, 10, 10, kRed);
    CreateWindowOf(60, 40);
    wnd.SetBackColor(Rgb(kGreen));
    // The 10 x 10 picture lands at columns 25 to 34 and rows 15 to 24 of the 60 x 40 window, so
    // (30, 20) is inside it and (2, 2) is not.
    wnd.SetBackgroundImage(&picture, DRAW_CENTER, nullptr, SDK_COLOR_NONE, false);
    EXPECT_EQ(wnd.GetBackImageDraw(), DRAW_CENTER);
    Target target(60, 40);
    target.Erase(wnd);
    ExpectPixels(target, {{30, 20, kRed, "centred picture"}, {2, 2, kGreen, "back colour around it"}}, "centre");

    // The setter returns the mode that was in force before.
    EXPECT_EQ(wnd.SetBackImageDraw(DRAW_STRETCH), DRAW_CENTER);
    target.Erase(wnd);
    ExpectPixels(target, {{2, 2, kRed, "stretched over the window"}}, "stretch");

    wnd.SetBackgroundImage(nullptr, -1, nullptr, SDK_COLOR_NONE, false);
    // The background image object can still be asked after the removal; it is just empty.
    EXPECT_FALSE(wnd.GetBackgroundImage()->HasImage());
    // The bitmap still holds the stretched red picture, so green shows that the back colour was
    // painted over it.
    target.Erase(wnd);
    ExpectPixels(target, {{30, 20, kGreen, "no picture: the colour alone"}}, "removed");
}

TEST_F(BackgroundPictureTest, SkinsFollowTheMouseAndTheWindowState)
{
    SImage background, hover, pressed, selected, disabled;
    MakeSolid(background, 20, 20, kRed);
    MakeSolid(hover, 20, 20, kGreen);
    MakeSolid(pressed, 20, 20, kBlue);
    MakeSolid(selected, 20, 20, kYellow);
    MakeSolid(disabled, 20, 20, kGrey);
    CreateWindowOf(20, 20);
    wnd.SetBackgroundImage(&background, DRAW_TOPLEFT, nullptr, SDK_COLOR_NONE, false);
    wnd.SetSkinImages(&hover, &pressed, &selected, &disabled);
    ASSERT_TRUE(wnd.HasSkinImages());

    struct Step {
        const char* what;
        void (*act)(RecordingWnd& wnd);
        ARGB want;
    };
    // The steps build on each other and must stay in this order. An enter that comes while
    // tracking is off is not remembered: the picture stays red when tracking is turned on.
    // Disabled wins over selected, and selected over hovered. The covered states are kept, so
    // enabling brings back yellow, and ending the selection brings back green.
    const Step steps[] = {
        {"hover tracking off: the mouse changes nothing",
         [](RecordingWnd& w) { w.SendMessage(SWM_MOUSE_ENTER, 0, 0); }, kRed},
        {"tracking on, mouse outside", [](RecordingWnd& w) { w.SetHoverTracking(true); }, kRed},
        {"mouse enters", [](RecordingWnd& w) { w.SendMessage(SWM_MOUSE_ENTER, 0, 0); }, kGreen},
        {"button down", [](RecordingWnd& w) { w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0); }, kBlue},
        {"button up", [](RecordingWnd& w) { w.SendMessage(WM_LBUTTONUP, 0, 0); }, kGreen},
        {"selected wins over hovered", [](RecordingWnd& w) { w.SetSkinSelected(true); }, kYellow},
        {"disabled wins over selected", [](RecordingWnd& w) { w.Enable(false); }, kGrey},
        {"enabled again", [](RecordingWnd& w) { w.Enable(true); }, kYellow},
        {"not selected", [](RecordingWnd& w) { w.SetSkinSelected(false); }, kGreen},
        {"mouse leaves", [](RecordingWnd& w) { w.SendMessage(SWM_MOUSE_LEAVE, 0, 0); }, kRed},
    };
    Target target(20, 20);
    for (const Step& step : steps) {
        step.act(wnd);
        // Each step only changes the state; the skin for it shows when the background is erased
        // again.
        target.Erase(wnd);
        EXPECT_EQ(target.At(5, 5), Rgb(step.want)) << step.what;
    }

    // A new creation starts without skins but keeps the picture.
    wnd.Destroy();
    // The same object gets a new window here, so what is still there was kept by the object and
    // not by the window handle.
    ASSERT_TRUE(wnd.CreatePopup(0, 0, 20, 20, nullptr, WS_POPUP));
    EXPECT_FALSE(wnd.HasSkinImages());
    EXPECT_TRUE(wnd.GetBackgroundImage()->HasImage());
}

TEST_F(BackgroundPictureTest, SkinsFromAPackage)
{
    MemoryPackage package;
    package.Put("over.png", SolidPng(8, 8, kGreen));
    package.Put("broken.png", "not a picture");
    // This window is never created: skins can be loaded and asked for without a handle.
    SWnd skinned;
    struct Case {
        const char* what;
        const char* names[4];
        bool kept;
        bool filled[4];
    };
    // A set is kept when at least one entry can be read, and the other places then hold empty
    // pictures. Missing entries, broken ones, empty names and null names all count as unreadable.
    const Case cases[] = {
        {"one good entry keeps all four", {"over.png", "missing.png", "broken.png", ""}, true,
         {true, false, false, false}},
        {"only unreadable entries keep none", {"missing.png", "broken.png", nullptr, ""}, false, {}},
        {"no names at all", {"", "", "", ""}, false, {}},
    };
    for (const Case& c : cases) {
        // The same object is loaded each time, so the second case also shows that a load with no
        // good entry drops the set of the first.
        skinned.LoadSkinImages(&package, c.names[0], c.names[1], c.names[2], c.names[3]);
        ASSERT_EQ(skinned.HasSkinImages(), c.kept) << c.what;
        for (int i = 0; c.kept && i < 4; i++)
            EXPECT_EQ(skinned.GetSkinImage(i)->HasImage(), c.filled[i]) << c.what << ", skin " << i;
    }
    SImage empty;
    skinned.SetSkinImages(&empty, nullptr, nullptr, nullptr);
    EXPECT_FALSE(skinned.HasSkinImages()) << "empty pictures only";
}

TEST_F(BackgroundPictureTest, ShapeFollowsTheKeyColour)
{
    // Left half red, right half in the key colour.
    SImage picture;
    MakeSolid(picture, 40, 30, kMagenta);
    Rect left(0, 0, 20, 30);
    picture.Erase(kRed, &left);
    struct Case {
        const char* what;
        DWORD style;
    };
    for (Case c : {Case{"no frame", WS_POPUP}, Case{"with a border", WS_POPUP | WS_BORDER}}) {
        RecordingWnd shaped;
        RECT rect = {0, 0, 40, 30};
        ASSERT_TRUE(shaped.Create(c.style, "", 0, &rect, nullptr, nullptr, 0, GetModuleHandleA(nullptr)));
        // The client area is made exactly as large as the picture, whatever the border takes, so
        // the points below can be worked out from the frame sizes.
        ASSERT_TRUE(shaped.SetClientSize(40, 30));
        int fl, ft, fr, fb;
        ASSERT_TRUE(shaped.GetFrameSizes(&fl, &ft, &fr, &fb));
        EXPECT_TRUE(shaped.SetBackgroundImage(&picture, DRAW_TOPLEFT, nullptr, Rgb(kMagenta), false)) << c.what;

        // GetWindowRgn copies into a region that must already exist, and returns ERROR when the
        // window has no region of its own.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(shaped.GetHandle(), region), ERROR) << c.what;
        struct Point {
            int x, y;
            bool inside;
            const char* what;
        };
        // A window region counts from the corner of the whole window, not of the client area, so a
        // picture pixel is found by adding the left and top frame sizes. Column 19 is the last red
        // one and column 20 the first in the key colour.
        const Point points[] = {
            {fl + 5, ft + 5, true, "picture pixel"},
            {fl + 19, ft + 29, true, "last picture pixel"},
            {fl + 20, ft + 5, false, "key colour"},
            {fl + 39, ft + 29, false, "key colour in the corner"},
        };
        for (const Point& p : points)
            EXPECT_EQ(PtInRegion(region, p.x, p.y) != 0, p.inside) << c.what << ": " << p.what;
        // Column 40 is the first one right of the client area and exists only with a border. It
        // stays in the region although the picture pixels beside it are cut away.
        if (fr > 0) {
            EXPECT_TRUE(PtInRegion(region, fl + 40, ft + 5)) << "the frame stays whole";
        }

        // Without a key colour, or without the picture, the window loses its shape.
        shaped.SetBackgroundImage(&picture, DRAW_TOPLEFT, nullptr, SDK_COLOR_NONE, false);
        EXPECT_EQ(GetWindowRgn(shaped.GetHandle(), region), ERROR) << c.what << ": no key";
        // The shape is set again first, so that removing the picture has something to take away.
        shaped.SetBackgroundImage(&picture, DRAW_TOPLEFT, nullptr, Rgb(kMagenta), false);
        shaped.SetBackgroundImage(nullptr, -1, nullptr, Rgb(kMagenta), false);
        EXPECT_EQ(GetWindowRgn(shaped.GetHandle(), region), ERROR) << c.what << ": no picture";
        // The region is the test's own copy, so the test deletes it.
        DeleteObject(region);
    }
}

TEST_F(BackgroundPictureTest, LayeredRenderKeepsAlphaAndBlendsMediaViews)
{
    // Left half opaque red, right half fully transparent.
    SImage picture;
    MakeSolid(picture, 40, 30, 0x00000000);
    Rect left(0, 0, 20, 30);
    picture.Erase(kRed, &left);
    CreateWindowOf(40, 30);
    wnd.SetBackgroundImage(&picture, DRAW_TOPLEFT, nullptr, SDK_COLOR_NONE, false);
    ASSERT_TRUE(wnd.MakeLayered());

    SImage green;
    MakeSolid(green, 10, 10, kGreen);
    // Both views lie over the transparent half of the picture, so any green there comes from a
    // view. The second one is created without WS_VISIBLE.
    SMediaCtrl view, hidden;
    RECT at = {25, 10, 35, 20}, hiddenAt = {25, 0, 35, 8};
    ASSERT_TRUE(view.CreateChild(WS_CHILD | WS_VISIBLE, 0, &at, wnd.GetHandle(), 5));
    ASSERT_TRUE(hidden.CreateChild(WS_CHILD, 0, &hiddenAt, wnd.GetHandle(), 6));
    view.SetBackgroundImage(&green, DRAW_TOPLEFT, nullptr, SDK_COLOR_NONE, false);
    hidden.SetBackgroundImage(&green, DRAW_TOPLEFT, nullptr, SDK_COLOR_NONE, false);

    HDC memory = wnd.RenderLayered();
    ASSERT_NE(memory, nullptr);
    DIBSECTION dib = {};
    // GetObject fills the whole DIBSECTION only for a bitmap made as a DIB section; for others it
    // returns a smaller size. The check must come before the pixels are read through the bits
    // pointer.
    ASSERT_EQ(GetObjectA(GetCurrentObject(memory, OBJ_BITMAP), sizeof dib, &dib), int(sizeof dib));
    ASSERT_EQ(dib.dsBm.bmBitsPixel, 32);
    const DWORD* bits = static_cast<const DWORD*>(dib.dsBm.bmBits);
    struct Probe32 {
        int x, y;
        DWORD want;
        const char* what;
    };
    // The values are compared with their alpha, which GetPixel would not give. The view's pixel
    // must be fully opaque although the picture under it has alpha 0.
    const Probe32 probes[] = {
        {5, 5, 0xFFFF0000, "opaque picture"},
        {37, 25, 0x00000000, "transparent picture"},
        {30, 15, 0xFF00FF00, "media view's picture at its place"},
        {30, 4, 0x00000000, "a hidden view is not drawn"},
    };
    // A row is 40 pixels of 32 bits with no padding, so the probe at (30, 15) reads index 15 * 40
    // + 30 = 630.
    for (const Probe32& p : probes)
        EXPECT_EQ(bits[p.y * 40 + p.x], p.want) << p.what;
    EXPECT_TRUE(wnd.UpdateLayered(memory));
}
