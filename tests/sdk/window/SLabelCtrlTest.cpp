/*
 * Each test creates a label on the fixture's parent window, sets its text, colours or alignment,
 * and checks the stored values or the painted pixels. For the painted checks the label is drawn
 * into a PrintedClient, and the bounds of the black pixels stand for the text. That works only
 * while the text is black and the background is another colour, which the shared creation helper
 * arranges.
 */
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "PrintedClient.h"
#include "SLabelCtrl.h"

namespace {

class SLabelCtrlTest : public ControlTest {
protected:
    // A failed ASSERT_TRUE leaves only this helper, not the calling test, so the test would go on
    // with a label that has no window.
    void Make(int width, int height, const char* text)
    {
        RECT rect = Box(10, 10, width, height);
        ASSERT_TRUE(label.Create(text, WS_VISIBLE, 0, &rect, Parent(), 2));
        label.SetBackColor(RGB(255, 255, 255));
        label.SetTextColor(RGB(0, 0, 0));
    }
    SLabelCtrl label;
};

TEST_F(SLabelCtrlTest, AlignmentIsRebuiltFromTheFlags)
{
    Make(100, 20, "x");
    EXPECT_EQ(label.GetAlign(), 0x10);
    // The low and the high hex digit are cut down separately: 0x30 holds both vertical bits and
    // keeps 0x20, while 0x4F loses 0x40 and keeps 3.
    struct Case {
        int flags;
        int stored;
    } cases[] = {{0x21, 0x21}, {3, 3}, {0x30, 0x20}, {0x12, 0x12}, {0x4F, 3}, {0, 0}};
    for (const Case& c : cases) {
        label.SetAlign(c.flags);
        EXPECT_EQ(label.GetAlign(), c.stored) << "flags " << c.flags;
    }
}

TEST_F(SLabelCtrlTest, TextIsPlacedByTheAlignment)
{
    Make(200, 40, "Label");
    label.SetBackColor(RGB(0, 128, 0));
    struct Case {
        int align;
        int side;  // -1 left part, 0 middle, 1 right part
        int level;  // -1 top, 0 middle, 1 bottom
    } cases[] = {{0x00, -1, -1}, {0x11, 0, 0}, {0x22, 1, 1}, {0x03, -1, -1}};
    for (const Case& c : cases) {
        label.SetAlign(c.align);
        PrintedClient printed(label);
        EXPECT_EQ(printed.At(1, 1), RGB(0, 128, 0)) << "background";
        RECT text = printed.Bounds(RGB(0, 0, 0));
        ASSERT_LT(text.left, text.right) << "align " << c.align;
        // The client area is 200 by 40, so its centre is (100, 20). A text centre within 30 pixels
        // across or 5 pixels down of that counts as middle.
        int centreX = (text.left + text.right) / 2, centreY = (text.top + text.bottom) / 2;
        EXPECT_EQ(centreX < 70 ? -1 : (centreX > 130 ? 1 : 0), c.side) << "align " << c.align;
        EXPECT_EQ(centreY < 15 ? -1 : (centreY > 25 ? 1 : 0), c.level) << "align " << c.align;
        EXPECT_GE(text.left, 2);
        EXPECT_LE(text.right, 198);
    }
}

TEST_F(SLabelCtrlTest, VerticalLabelReadsUpwards)
{
    Make(20, 100, "WWW.......");
    label.SetAlign(0x11);
    label.SetVertical(true);
    PrintedClient printed(label);
    RECT text = printed.Bounds(RGB(0, 0, 0));
    ASSERT_LT(text.left, text.right);
    EXPECT_GT(text.bottom - text.top, 2 * (text.right - text.left)) << "the text runs along the long side";
    EXPECT_EQ(printed.At(0, 0), RGB(255, 255, 255)) << "over the same background";
    // Reading upwards, the heavy first letters stand in the lower half.
    int lower = 0, upper = 0;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 20; x++)
            if (printed.At(x, y) == RGB(0, 0, 0))
                (y >= 50 ? lower : upper)++;
    EXPECT_GT(lower, 2 * upper);
}

TEST_F(SLabelCtrlTest, LongTextIsCutAtTheEdge)
{
    Make(40, 20, "a text much longer than forty pixels");
    label.SetAlign(0x10);
    PrintedClient printed(label);
    RECT text = printed.Bounds(RGB(0, 0, 0));
    // The right edge keeps two pixels free, 40 - 2 = 38.
    EXPECT_LE(text.right, 38);
    EXPECT_GE(text.right, 30) << "drawn up to the edge, no ellipsis gap";
}

TEST_F(SLabelCtrlTest, MouseRecordsAndDefaults)
{
    // A second label is needed because Make overwrites the default colours checked here.
    SLabelCtrl fresh;
    RECT rect = Box(0, 0, 50, 20);
    ASSERT_TRUE(fresh.Create("l", WS_VISIBLE, 0, &rect, Parent(), 3));
    EXPECT_EQ(fresh.GetControlType(), SCT_LABEL);
    EXPECT_EQ(fresh.GetBackColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(fresh.GetTextColor(), GetSysColor(COLOR_WINDOWTEXT));
    Click(fresh, 2, 3);
    std::vector<int> codes = parent.MouseCodes(SCM_LABEL);
    // Sorted, so the check covers which codes arrive and not their order.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{9, 17, 33}));
    fresh.SetText("new");
    EXPECT_EQ(fresh.GetText(), SString("new"));
}

}  // namespace
