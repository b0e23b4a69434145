// The LCD display: the dot font and the grid's place, line breaks and
// alignment, scrolling on a stepped clock, and the bounds on its sizes.
#include <gtest/gtest.h>

#include <math.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "PrintedClient.h"
#include "SLcdCtrl.h"

namespace {

DWORD g_now = 0;
DWORD SteppedClock()
{
    return g_now;
}

const COLORREF kCell = 0xD1A24B;
const COLORREF kDot = 0x0A0A0A;

class RecordingLcd : public SLcdCtrl {
public:
    void OnLineScrolled(int line, int offset) override { scrolled.push_back({line, offset}); }
    std::vector<std::pair<int, int>> scrolled;
};

class SLcdCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        g_now = 0;
        parent.mouseMessages.insert(SCM_LCD);
        lcd.SetClock(SteppedClock);
        lcd.SetBackColor(RGB(1, 2, 3));
        RECT rect = Box(10, 10, 101, 20);
        ASSERT_TRUE(lcd.Create("", WS_VISIBLE, 0, &rect, Parent(), 3));
        lcd.SetPixelSize(1, 1);
    }

    // The grid's origin in a 101 x 20 client area at dot size 1.
    static constexpr int kX0 = 3, kY0 = 6;

    // The lit dots of one cell.
    static int Dots(const PrintedClient& printed, int line, int index)
    {
        int left = kX0 + index * 6, top = kY0 + line * 8;
        return printed.Count(RECT{left, top, left + 5, top + 7}, kDot);
    }

    RecordingLcd lcd;
};

TEST_F(SLcdCtrlTest, GlyphsAndTheGridStandWhereTheFontSays)
{
    EXPECT_EQ(lcd.GetControlType(), SCT_LCD);
    EXPECT_EQ(lcd.GetBackColor(), 0xE2BE6Cu) << "set at creation";
    EXPECT_EQ(lcd.GetTextWidth(), 96);

    PrintedClient blank(lcd);
    EXPECT_EQ(blank.Count(RECT{0, 0, 101, 20}, kDot), 0) << "no text, no dots";
    EXPECT_EQ(blank.At(kX0, kY0), kCell);
    EXPECT_NE(blank.At(kX0 - 1, kY0), kCell) << "the grid starts at x = 3";
    EXPECT_NE(blank.At(kX0 + 5, kY0), kCell) << "the blank column between cells";

    lcd.SetText("0\x81\t\xA5");
    PrintedClient printed(lcd);
    // The zero's last column is a full one.
    for (int row = 0; row < 7; row++)
        EXPECT_EQ(printed.At(kX0 + 4, kY0 + row), kDot) << "row " << row;
    EXPECT_EQ(printed.At(kX0, kY0), kCell) << "its first column, 7C, leaves the top dot";
    EXPECT_EQ(Dots(printed, 0, 1), 35) << "a byte without a glyph is a full block";
    EXPECT_EQ(Dots(printed, 0, 2), 0) << "tab draws blank";
    EXPECT_EQ(Dots(printed, 0, 3), 3 + 3 + 5 + 3 + 3) << "the yen sign";
    EXPECT_EQ(Dots(printed, 0, 4), 0);
}

TEST_F(SLcdCtrlTest, LineBreaksAlignmentAndCutting)
{
    lcd.SetLineCount(2);
    lcd.SetCharCount(4);
    lcd.SetPixelSize(1, 1);
    // Two lines of four cells: the grid is centred again.
    const int x0 = (101 + 1 - 24) / 2, y0 = (20 + 1 - 16) / 2;
    auto dots = [&](const PrintedClient& printed, int line, int index) {
        int left = x0 + index * 6, top = y0 + line * 8;
        return printed.Count(RECT{left, top, left + 5, top + 7}, kDot);
    };
    struct Case {
        const char* text;
        int align;
        const char* lit;  // per cell of both lines: lit or not
    };
    const Case cases[] = {
        {"ab", 0, "1100" "0000"},
        {"a\r\nb", 0, "1000" "1000"},
        {"a\nb", 0, "1000" "1000"},
        {"a\rb", 0, "1000" "1000"},
        {"a\n\rb", 0, "1000" "0000"},
        {"abcdefg", 0, "1111" "0000"},
        {"abcdef", 2, "1111" "0011"},
        {"ab", 2, "0011" "0000"},
        {"a\nb\nc", 0, "1000" "1000"},
    };
    for (const Case& c : cases) {
        lcd.SetAlign(0);
        lcd.SetAlign(c.align);
        lcd.SetText(c.text);
        PrintedClient printed(lcd);
        std::string lit;
        for (int line = 0; line < 2; line++)
            for (int i = 0; i < 4; i++)
                lit += dots(printed, line, i) ? '1' : '0';
        EXPECT_EQ(lit, c.lit) << c.text << " align " << c.align;
    }
}

TEST_F(SLcdCtrlTest, ScrollingMovesLinesInFromTheRight)
{
    lcd.SetText("abc\r\nxy");
    lcd.SetLineCount(2);
    lcd.SetScrollSpeed(1, 0);
    lcd.Scroll(true);
    EXPECT_TRUE(lcd.IsScrolling());
    EXPECT_DOUBLE_EQ(lcd.GetScrollPosition(0), -16);

    std::vector<int> offsets;
    for (g_now = 200; g_now <= 600; g_now += 200) {
        SString shown = lcd.BuildShownText();
        EXPECT_EQ(shown.GetLength(), 16 - (int)(g_now / 200) + 3 + 2 + 2) << g_now;
    }
    ASSERT_EQ(lcd.scrolled.size(), 3u);
    EXPECT_EQ(lcd.scrolled[0], std::make_pair(0, -15));
    EXPECT_EQ(lcd.scrolled[2], std::make_pair(0, -13)) << "the line of speed 0 never moves";

    // Past its length the line shows blank once and enters again.
    g_now += (16 + 13 + 3) * 200 - 200;
    SString shown = lcd.BuildShownText();
    EXPECT_EQ(std::string(shown.GetBuffer()), std::string(16, ' ') + "\r\nxy");
    EXPECT_DOUBLE_EQ(lcd.GetScrollPosition(0), -16);

    // A negative speed takes the line out to the right and keeps it bounded.
    lcd.SetScrollSpeed(0, -1000);
    g_now += 1000000;
    shown = lcd.BuildShownText();
    EXPECT_EQ(std::string(shown.GetBuffer()), std::string(16, ' ') + "abc\r\nxy");

    // A new line count puts the lines back to their start and speed.
    lcd.SetLineCount(3);
    EXPECT_DOUBLE_EQ(lcd.GetScrollPosition(0), 0);
    EXPECT_DOUBLE_EQ(lcd.GetScrollSpeed(2), 5);
    lcd.Scroll(false);
    EXPECT_FALSE(lcd.IsScrolling());
}

TEST_F(SLcdCtrlTest, SizesAndSpeedsAreBounded)
{
    lcd.SetScrollSpeed(0, NAN);
    lcd.SetScrollSpeed(-1, INFINITY);
    EXPECT_DOUBLE_EQ(lcd.GetScrollSpeed(0), 5);
    lcd.SetScrollSpeed(1, 7);
    EXPECT_DOUBLE_EQ(lcd.GetScrollSpeed(1), 0) << "past the lines";
    EXPECT_DOUBLE_EQ(lcd.GetScrollSpeed(-1), 0);

    lcd.SetCharCount(1000000000);
    EXPECT_EQ(lcd.GetCharCount(), SLcdCtrl::kMaxChars);
    lcd.SetLineCount(-5);
    EXPECT_EQ(lcd.GetLineCount(), 1);
    lcd.SetLineCount(1000000);
    EXPECT_EQ(lcd.GetLineCount(), SLcdCtrl::kMaxLines);
    lcd.SetPixelSize(0, 100000);
    int width = 0, height = 0;
    lcd.GetPixelSize(&width, &height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, SLcdCtrl::kMaxDotSize);

    // The largest display still paints at once: a grid larger than the
    // client area starts at its corner and is cut off.
    lcd.SetPixelSize(1, 1);
    lcd.SetText(std::string(5000, 'x').c_str());
    DWORD start = GetTickCount();
    PrintedClient printed(lcd);
    EXPECT_LT(GetTickCount() - start, 2000u);
    EXPECT_EQ(printed.At(0, 0), kCell);
    EXPECT_EQ(lcd.GetAlign(), 0);
    lcd.SetAlign(7);
    EXPECT_EQ(lcd.GetAlign(), 3);
}

TEST_F(SLcdCtrlTest, MouseButtonsReachTheParent)
{
    Click(lcd, 4, 5);
    lcd.SendMessage(SWM_RCLICK, 0, MAKELPARAM(4, 5));
    EXPECT_EQ(parent.MouseCodes(SCM_LCD), (std::vector<int>{9, 33, 17, 36}));
}

}  // namespace
