// The level meter: levels, ticks and channels, the fall and the tick's end
// on a stepped clock, and what the painting puts where.
#include <gtest/gtest.h>

#include <limits.h>

#include "ControlFixture.h"
#include "PrintedClient.h"
#include "SLevelCtrl.h"

namespace {

DWORD g_now = 1000;
// Tests move time by assigning g_now. It starts at 1000 rather than 0 because a tick time of 0 is
// read below as no living tick.
DWORD SteppedClock()
{
    return g_now;
}

const COLORREF kBack = 0x205C20;
const COLORREF kLow = 0x80FF80;

class SLevelCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        g_now = 1000;
        parent.mouseMessages.insert(SCM_LEVEL);
        // The clock goes in before Create, so the meter has stepped time from its first moment as
        // a window.
        meter.SetClock(SteppedClock);
        RECT rect = Box(10, 10, 100, 100);
        ASSERT_TRUE(meter.Create("", WS_VISIBLE, 0, &rect, Parent(), 3));
    }

    SLevelCtrl meter;
};

TEST_F(SLevelCtrlTest, LevelsTicksAndChannels)
{
    EXPECT_EQ(meter.GetControlType(), SCT_LEVEL);
    EXPECT_EQ(meter.GetChannelCount(), 1);
    EXPECT_EQ(meter.GetMinValue(), 0);
    EXPECT_EQ(meter.GetMaxValue(), 1000);
    EXPECT_EQ(meter.GetTickDelay(), 500);
    EXPECT_DOUBLE_EQ(meter.GetFallSpeed(), 0.0005);
    EXPECT_TRUE(meter.IsTickEnabled());
    EXPECT_FALSE(meter.IsVertical());

    meter.SetChannelCount(3);
    // Channel -1 addresses all channels at once, hence 3 * 700 = 2100.
    meter.SetLevel(-1, 700, false);
    EXPECT_EQ(meter.GetTotalValue(), 2100);
    meter.SetLevel(3, 5, false);
    EXPECT_EQ(meter.GetValue(3), 0) << "past the channels nothing changes";
    EXPECT_EQ(meter.GetTotalValue(), 2100);

    // A lower value keeps the higher living tick; an equal one renews it.
    g_now = 1100;
    meter.SetLevel(1, 300, false);
    EXPECT_EQ(meter.GetTick(1).value, 700);
    EXPECT_EQ(meter.GetTick(1).time, 1000u);
    EXPECT_DOUBLE_EQ(meter.GetShownValue(1), 700) << "a fall is not shown at once";
    meter.SetLevel(1, 700, false);
    EXPECT_EQ(meter.GetTick(1).time, 1100u);

    // The old value 700 becomes 0 here and is not clamped to the new maximum of 10.
    meter.SetRange(-10, 10, false);
    EXPECT_EQ(meter.GetValue(0), 0);
    EXPECT_DOUBLE_EQ(meter.GetShownValue(0), 700) << "the bars fall rather than jump";

    meter.SetChannelCount(0);
    EXPECT_EQ(meter.GetChannelCount(), 1);
    meter.SetChannelCount(INT_MAX);
    EXPECT_EQ(meter.GetChannelCount(), SLevelCtrl::kMaxChannels);
    // SetLevel also stores values outside the range, which is still -10 to 10. Several channels at
    // INT_MAX would overflow a plain int sum.
    meter.SetLevel(-1, INT_MAX, false);
    EXPECT_EQ(meter.GetTotalValue(), INT_MAX) << "the sum saturates";
    meter.SetLevel(-1, INT_MIN, false);
    EXPECT_EQ(meter.GetTotalValue(), INT_MIN);

    COLORREF back, low, high;
    // SDK_COLOR_NONE leaves a colour as it was, so only the third one changes.
    meter.SetColors(SDK_COLOR_NONE, SDK_COLOR_NONE, 0xFF0000);
    meter.GetColors(&back, &low, &high);
    EXPECT_EQ(back, kBack);
    EXPECT_EQ(low, kLow);
    EXPECT_EQ(high, 0xFF0000u);

    meter.EnableVertical(true);
    meter.SetSpeed(10);
    meter.Reset();
    EXPECT_FALSE(meter.IsVertical());
    EXPECT_EQ(meter.GetChannelCount(), 1);
    EXPECT_DOUBLE_EQ(meter.GetFallSpeed(), 0.0005);
    meter.GetColors(&back, &low, &high);
    EXPECT_EQ(high, 0x0000FFu);
}

TEST_F(SLevelCtrlTest, TheBarFallsAtItsSpeedAndTheTickGoesAfterItsDelay)
{
    meter.SetLevel(0, 1000, false);
    meter.SetLevel(0, 0, false);
    RECT row = {0, 40, 100, 41};
    struct Step {
        DWORD at;
        int unlit;  // back-colour pixels in a row across the meter (a live tick covers one)
        bool tick;
    };
    // The bar falls 0.0005 of the range per millisecond. After 400 ms that is 0.2 of 100 pixels,
    // so 20 are unlit and the tick covers one of them, leaving 19. After 501 ms the 500 ms tick
    // delay is over and all 25 show.
    const Step steps[] = {{1000, 0, true}, {1400, 19, true}, {1501, 25, false}, {2000, 50, false}, {3000, 100, false}};
    for (const Step& step : steps) {
        g_now = step.at;
        PrintedClient printed(meter);
        EXPECT_EQ(printed.Count(row, kBack), step.unlit) << "at " << step.at;
        EXPECT_EQ(meter.GetTick(0).time != 0, step.tick) << "at " << step.at;
    }
}

TEST_F(SLevelCtrlTest, RowsFillTheClientAreaWithSeparatorsBetween)
{
    meter.SetChannelCount(3);
    // Ticks are off so that every lit pixel counted in this test belongs to a bar.
    meter.EnableTick(false);
    meter.SetLevel(-1, 1000, false);
    PrintedClient printed(meter);
    // Rows of 34, 33 and 33 pixels: a separator is the last line before a row.
    for (int y = 0; y < 100; y++) {
        // The rows cover y 0 to 33, 34 to 66 and 67 to 99, so the last lines of the first two are
        // the separators.
        bool separator = y == 33 || y == 66;
        EXPECT_EQ(printed.At(10, y) == kBack, separator) << "y " << y;
    }
    EXPECT_EQ(printed.At(10, 50), kLow) << "the lower half of the scale";

    // Upright, the columns fill upwards; half a range lights the lower half.
    meter.EnableVertical(true);
    meter.SetChannelCount(1);
    // The clock stands still in this test, so a bar still shown at 1000 would leave nothing unlit.
    // The expected 50 needs the channel to have started afresh before this level is set.
    meter.SetLevel(0, 500, false);
    PrintedClient upright(meter);
    EXPECT_EQ(upright.Count(RECT{50, 0, 51, 100}, kBack), 50);
    EXPECT_EQ(upright.At(50, 75), kLow);

    // An empty range lights nothing.
    meter.SetRange(5, 5, false);
    meter.SetLevel(0, 5, false);
    PrintedClient empty(meter);
    EXPECT_EQ(empty.Count(RECT{0, 0, 100, 100}, kBack), 100 * 100);
}

TEST_F(SLevelCtrlTest, MouseButtonsReachTheParent)
{
    Click(meter, 5, 6);
    EXPECT_EQ(parent.MouseCodes(SCM_LEVEL), (std::vector<int>{9, 33, 17})) << "the click comes with the release";
    // Stops the test before mouse[0] is read from an empty vector.
    ASSERT_FALSE(parent.mouse.empty());
    EXPECT_EQ(parent.mouse[0].record.clientX, 5);
    EXPECT_EQ(parent.mouse[0].record.clientY, 6);
}

}  // namespace
