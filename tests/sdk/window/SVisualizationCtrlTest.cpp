// The level display: its data rules, what it paints (printed into a bitmap)
// and the mouse records real clicks give its parent.
#include <gtest/gtest.h>

#include <vector>

#include "ControlFixture.h"
#include "PrintedClient.h"
#include "RealInput.h"
#include "SVisualizationCtrl.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);

class SVisualizationCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        // The parent keeps mouse records only for messages entered here, so this comes before any
        // click.
        parent.mouseMessages.insert(SCM_VISUALIZATION);
        // The client area is 100 pixels wide and 270 high, the size the painting test measures
        // against.
        RECT rect = Box(10, 10, 100, 270);
        ASSERT_TRUE(display.Create("", WS_VISIBLE, 0, &rect, Parent(), 4));
    }

    // n levels of the given bytes, with further data to match.
    bool Set(const std::vector<uint8_t>& levels)
    {
        // Each level has 16 further bytes. The one byte more keeps the vector from being empty, so
        // its pointer is valid even for no levels.
        std::vector<uint8_t> data(levels.size() * 16 + 1, 0x5A);
        return display.SetData(int(levels.size()), levels.data(), data.data());
    }

    SVisualizationCtrl display;
};

TEST_F(SVisualizationCtrlTest, DataIsKeptOrRefusedWhole)
{
    ASSERT_TRUE(Set({1, 2, 3}));
    // The addresses are kept to show that a second set of the same size writes into the same
    // buffers, so these pointers then see the new values.
    const uint8_t* levels = display.GetLevels();
    const uint8_t* data = display.GetData();
    ASSERT_TRUE(Set({7, 8, 9}));
    EXPECT_EQ(display.GetLevels(), levels) << "the same count keeps the buffers";
    EXPECT_EQ(display.GetData(), data);
    EXPECT_EQ(display.GetLevels()[2], 9);
    // Index 47 is the last of 3 times 16 bytes, so the whole block was copied.
    EXPECT_EQ(display.GetData()[47], 0x5A);

    uint8_t one[16] = {};
    // The array holds data for one level only, so the large counts must be refused before anything
    // is read. 0x10000000 times 16 is 2 to the power of 32, which becomes 0 in 32 bits and would
    // slip past a check of the product.
    struct Case {
        const char* what;
        int n;
        const uint8_t* levels;
        const uint8_t* data;
    } refused[] = {
        {"past the bound", SVisualizationCtrl::kMaxLevels + 1, one, one},
        {"16 n overflows", 0x10000000, one, one},
        {"no levels", 1, nullptr, one},
        {"no data", 1, one, nullptr},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(display.SetData(c.n, c.levels, c.data)) << c.what;
        // A refused call leaves the earlier data as it was: three levels, beginning with 7.
        EXPECT_EQ(display.GetCount(), 3) << c.what;
        EXPECT_EQ(display.GetLevels()[0], 7) << c.what;
    }
    EXPECT_TRUE(display.SetData(-4, nullptr, nullptr)) << "a negative count is none";
    EXPECT_EQ(display.GetCount(), 0);
    EXPECT_EQ(display.GetLevels(), nullptr);
}

TEST_F(SVisualizationCtrlTest, PaintsAtMostSixteenBarsOnTheLine255)
{
    {
        PrintedClient empty(display);
        EXPECT_EQ(empty.CountOther(RECT{0, 0, 100, 270}, kWhite), 0) << "no levels: plain white";
    }
    // Bar i covers the columns from 5 i to 5 i + 4, and a level v fills the v rows that end at row
    // 254. Level 10 at index 2 thus gives columns 10 to 14 and rows 245 to 254, which is 50
    // pixels.
    std::vector<uint8_t> levels(20, 0);
    levels[0] = 255;
    levels[1] = 0;
    levels[2] = 10;
    levels[15] = 1;
    levels[16] = 200;  // the 17th is not drawn
    ASSERT_TRUE(Set(levels));
    PrintedClient shot(display);
    EXPECT_EQ(shot.Count(RECT{0, 0, 5, 255}, kRed), 5 * 255) << "255: rows 0 to 254";
    EXPECT_EQ(shot.At(2, 255), kWhite);
    EXPECT_EQ(shot.Count(RECT{5, 0, 10, 270}, kRed), 0) << "0: no bar";
    EXPECT_EQ(shot.Count(RECT{10, 245, 15, 255}, kRed), 50);
    EXPECT_EQ(shot.At(12, 244), kWhite);
    EXPECT_EQ(shot.Count(RECT{75, 254, 80, 255}, kRed), 5) << "the 16th bar";
    EXPECT_EQ(shot.Count(RECT{80, 0, 100, 270}, kRed), 0) << "no 17th bar";

    // A short buffer: three levels, three bars, nothing read past them.
    ASSERT_TRUE(Set({50, 60, 70}));
    PrintedClient three(display);
    // The bars stay 5 pixels wide with fewer levels, so three end at column 15. The highest level,
    // 70, starts at row 185.
    RECT bars = three.Bounds(kRed);
    EXPECT_EQ(bars.left, 0);
    EXPECT_EQ(bars.right, 15);
    EXPECT_EQ(bars.top, 255 - 70);
    EXPECT_EQ(bars.bottom, 255);
}

TEST_F(SVisualizationCtrlTest, RealClicksReachTheParentWithTheScreenPoint)
{
    POINT at = {30, 40};
    // The point is turned into screen coordinates in place, as the real pointer needs them. The
    // client position 30 is compared as a number below.
    display.ClientToScreen(&at);
    realinput::RealClick(at);
    // The whole list is compared, so a missing, extra or misplaced event fails too.
    EXPECT_EQ(parent.MouseCodes(SCM_VISUALIZATION), (std::vector<int>{9, 33, 17}));
    ASSERT_FALSE(parent.mouse.empty());
    EXPECT_EQ(parent.mouse[0].record.screenX, at.x);
    EXPECT_EQ(parent.mouse[0].record.screenY, at.y);
    EXPECT_EQ(parent.mouse[0].record.clientX, 30);

    parent.Forget();
    // Waiting longer than the double-click time keeps the next press from being joined to the
    // click before it.
    realinput::Pump(GetDoubleClickTime() + 50);
    // The pointer is still where the first click left it, so only the button is sent.
    realinput::Mouse(MOUSEEVENTF_RIGHTDOWN);
    realinput::Pump(50);
    realinput::Mouse(MOUSEEVENTF_RIGHTUP);
    realinput::Pump(200);
    EXPECT_EQ(parent.MouseCodes(SCM_VISUALIZATION), (std::vector<int>{12, 36, 20}));

    parent.Forget();
    realinput::RealDoubleClick(at);
    std::vector<int> codes = parent.MouseCodes(SCM_VISUALIZATION);
    // A double click also brings the events of its single presses, so only the presence of this
    // code is asked for.
    EXPECT_NE(std::find(codes.begin(), codes.end(), 65), codes.end()) << "a double click";
}

}  // namespace
