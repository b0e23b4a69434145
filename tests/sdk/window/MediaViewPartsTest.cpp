// The media view's link opening, automatic scrolling and drawing, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "LinkLaunch.h"
#include "SMediaLayout.h"
#include "SMediaScroller.h"
#include "TestPaths.h"

using namespace Gdiplus;

namespace {

// One entry for each launch, the verb and the target joined by a space. The launcher callback has
// no parameter for user data, so its record has to live at namespace scope.
std::vector<std::string> g_launched;

// Takes the place of the real launcher, so no browser or mail program starts during the test. It
// reports success, which OpenLink is expected to hand on as its own result.
bool RecordLaunch(const char* verb, const char* target, const char*)
{
    g_launched.push_back(std::string(verb) + " " + target);
    return true;
}

TEST(MediaLinks, OnlyWebAndMailAddressesOpen)
{
    // SetShellLauncher hands back the launcher it replaces; it is put back after the loop so that
    // later code does not end up in RecordLaunch.
    SShellLauncher old = SetShellLauncher(RecordLaunch);
    struct Case {
        const char* text;
        const char* launched;  // null: refused
    } cases[] = {
        {"http://example.org/a", "open http://example.org/a"},
        {"HTTPS://example.org", "open HTTPS://example.org"},
        {"ftp://files.example.org", "open ftp://files.example.org"},
        {"mailto:someone@example.org", "open mailto:someone@example.org"},
        {"someone@example.org", "open mailto:someone@example.org"},
        {"C:\\Windows\\system32\\calc.exe", nullptr},
        {"notepad", nullptr},
        {"file:///C:/boot.ini", nullptr},
        {"cmd /c del x@y.z", nullptr},
        {"@example.org", nullptr},
        {"a@b", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        g_launched.clear();
        EXPECT_EQ(OpenLink(c.text), c.launched != nullptr) << "link: " << c.text;
        if (c.launched) {
            // Stops the test before g_launched[0] would read from an empty vector.
            ASSERT_EQ(g_launched.size(), 1u) << "link: " << c.text;
            EXPECT_EQ(g_launched[0], c.launched);
        } else {
            EXPECT_TRUE(g_launched.empty()) << "link: " << c.text;
        }
    }
    SetShellLauncher(old);
}

// The scroller's time in milliseconds. The tests move it by hand, so the distances scrolled are
// exact and nothing has to sleep.
DWORD g_now = 0;
DWORD TestClock()
{
    return g_now;
}

// The area is the 200 x 100 client less a margin of 1 on each side: 200 - 1 - 1 = 198 and 100 - 1
// - 1 = 98. The three have to agree, because the expected offsets are worked out from them.
SMediaScrollGeometry Geometry(int textWidth, int textHeight)
{
    SMediaScrollGeometry g = {};
    g.textWidth = textWidth;
    g.textHeight = textHeight;
    g.client = {0, 0, 200, 100};
    g.margins = {1, 1, 1, 1};
    g.areaWidth = 198;
    g.areaHeight = 98;
    return g;
}

// A 50 x 20 text fits into 198 x 98, so Start refuses and also sets the offsets 5 and 7 back to 0.
// The third argument forces scrolling of a text that fits.
TEST(MediaScrolling, ShortTextDoesNotScrollUnlessAsked)
{
    SMediaScroller scroller;
    scroller.SetClock(TestClock);
    int x = 5, y = 7;
    EXPECT_FALSE(scroller.Start(0, 30, false, nullptr, Geometry(50, 20), &x, &y));
    EXPECT_FALSE(scroller.IsActive());
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(scroller.Start(0, 30, true, nullptr, Geometry(50, 20), &x, &y));
    EXPECT_TRUE(scroller.IsScrollingY());
}

TEST(MediaScrolling, VerticalLoopStartsBelowAndComesBack)
{
    SMediaScroller scroller;
    scroller.SetClock(TestClock);
    SMediaScrollGeometry g = Geometry(50, 300);
    g_now = 1000;
    int x = 0, y = 0;
    ASSERT_TRUE(scroller.Start(0, -30, false, nullptr, g, &x, &y));
    EXPECT_EQ(y, 100 - 1 - 1) << "just below the area";
    g_now += 1000;
    ASSERT_TRUE(scroller.Step(g, &x, &y));
    EXPECT_EQ(y, 98 - 30) << "30 pixels per second";
    EXPECT_FALSE(scroller.Step(g, &x, &y)) << "no time passed";
    g_now += 13000;  // 390 pixels more: the text's bottom passed the top margin
    // The offset would be 68 - 390 = -322. With a text 300 high its bottom edge is then at -22,
    // above the top margin, so the loop begins again at 99.
    ASSERT_TRUE(scroller.Step(g, &x, &y));
    EXPECT_EQ(y, 100 - 1) << "restarted below";
    g_now += 100;
    // 100 ms at 30 pixels per second are 3 pixels, counted from the restart at 99 and not from the
    // first start.
    ASSERT_TRUE(scroller.Step(g, &x, &y));
    EXPECT_EQ(y, 99 - 3);
    // A given start point replaces the computed one on both axes, and Start may be called while
    // the scroller is already running.
    POINT start = {-10, 4};
    ASSERT_TRUE(scroller.Start(-100, 0, true, &start, g, &x, &y));
    EXPECT_EQ(x, -10);
    EXPECT_EQ(y, 4);
}

TEST(MediaScrolling, HorizontalLoopAndNoLoop)
{
    SMediaScroller scroller;
    scroller.SetClock(TestClock);
    SMediaScrollGeometry g = Geometry(400, 20);
    g_now = 0;
    int x = 0, y = 0;
    ASSERT_TRUE(scroller.Start(-100, 0, false, nullptr, g, &x, &y));
    EXPECT_EQ(x, 200 - 1 - 1);
    g_now = 6000;  // 600 pixels: past the text's width
    // 198 - 600 = -402 puts the right edge of the 400 wide text at -2, out of view on the left, so
    // the text enters again from the right.
    ASSERT_TRUE(scroller.Step(g, &x, &y));
    EXPECT_EQ(x, 198);
    scroller.EnableLooping(false);
    x = 3;
    ASSERT_TRUE(scroller.Start(-100, 0, false, nullptr, g, &x, &y));
    EXPECT_EQ(x, 3) << "without looping the offsets stay";
    g_now += 10000;
    // 10 seconds at 100 pixels per second move the text 1000 pixels to -997. Its right edge is far
    // out of view by then, yet without looping it does not come back.
    ASSERT_TRUE(scroller.Step(g, &x, &y));
    EXPECT_EQ(x, 3 - 1000);
}

// The area lies one pixel inside the canvas, given as edges and not as sizes: 240 x 80 becomes
// left 1, top 1, right 239, bottom 79. The scroll offset stays 0 from the initialiser.
SMediaLayout::View ViewOf(int width, int height)
{
    SMediaLayout::View view = {};
    view.area = {1, 1, width - 1, height - 1};
    view.trimming = true;
    return view;
}

TEST(MediaDrawing, TaggedSampleDrawsRunsAndLinks)
{
    const char* sample =
        "<C><B>Media view</B></C>\r\n"
        "plain <#FF0000>red</#> and <I>italic</I>\r\n"
        "<R><LINK>http://example.org</LINK></R>";
    SMediaLayout layout;
    layout.SetAlign(0);
    layout.SetTextColor(0xFE000000u);
    layout.SetLinkColor(0xFE0000FFu);
    // Has to match the width of the view's area, 239 - 1 = 238, or the right-aligned link would
    // not end at 239.
    layout.SetAreaWidth(238);
    layout.SetText(sample);
    layout.Parse();
    SImage canvas;
    MakeSolid(canvas, 240, 80, 0xFFFFFFFFu, PixelFormat32bppRGB);
    std::vector<SMediaLayout::Link> links;
    {
        // The Graphics object gets a block of its own, so that it is gone and its drawing finished
        // before the bitmap is saved and read.
        Graphics graphics(canvas.GetBitmap());
        layout.Draw(&graphics, ViewOf(240, 80), true, &links);
    }
    // The screenshot is kept beside the test's other output for a look.
    SFileMem png;
    ASSERT_TRUE(canvas.Save(&png, IMAGE_PNG, 0));
    png.SavePath((testpaths::TempDir() + "media-sample.png").c_str());

    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(std::string(links[0].text.GetBuffer()), "http://example.org");
    EXPECT_EQ(links[0].rect.right, 239) << "right-aligned in the area";
    int linkY = (links[0].rect.top + links[0].rect.bottom) / 2;
    EXPECT_EQ(SMediaLayout::HitTestLink(links, 230, linkY), 0);
    EXPECT_EQ(SMediaLayout::HitTestLink(links, 2, linkY), -1);
    int red = 0, blue = 0, black = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 240; ++x) {
            // Colours of the view carry the alpha 0xFE: allow the blend.
            ARGB p = PixelAt(canvas, x, y) & 0xFFFFFF;
            int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            // Each comparison adds 0 or 1. The limits 200 and 60 leave out pixels blended half way
            // between the text and the white background.
            red += r > 200 && g < 60 && b < 60;
            blue += b > 200 && r < 60 && g < 60;
            black += r < 60 && g < 60 && b < 60;
            // Right and bottom edges are exclusive, so the last column that may be drawn on is 238
            // and the last row 78.
            ASSERT_TRUE(p == 0xFFFFFF || (x >= 1 && x < 239 && y >= 1 && y < 79))
                << "drawn outside the text area at " << x << "," << y;
        }
    }
    // Only lower bounds, because the exact number of pixels depends on the fonts of the machine.
    EXPECT_GT(red, 5);
    EXPECT_GT(blue, 5);
    EXPECT_GT(black, 20);
}

// Eight line breaks put the second link on the ninth line, well below a view 40 pixels high. Both
// draws use the same vector and still find one link, so Draw has to replace the list and not add
// to it.
TEST(MediaDrawing, LinksScrolledOutOfViewAreNotListed)
{
    SMediaLayout layout;
    layout.SetAlign(0);
    layout.SetAreaWidth(200);
    layout.SetText("<LINK>first</LINK>\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n<LINK>last</LINK>");
    layout.Parse();
    SImage canvas;
    MakeSolid(canvas, 200, 40, 0xFFFFFFFFu, PixelFormat32bppRGB);
    std::vector<SMediaLayout::Link> links;
    Graphics graphics(canvas.GetBitmap());
    SMediaLayout::View view = ViewOf(200, 40);
    layout.Draw(&graphics, view, true, &links);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(std::string(links[0].text.GetBuffer()), "first");
    // A negative offset moves the text up; this one leaves its last 20 pixels at the top of the
    // area.
    view.scrollY = -(layout.GetTextHeight() - 20);
    layout.Draw(&graphics, view, true, &links);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(std::string(links[0].text.GetBuffer()), "last");
}

}  // namespace
