// The Media class through the engine: a view made by Create, its layout,
// alignment, margin, colour, check and scrolling members, its loading
// members, its links clicked with real input, and the checks of the
// diagnostic build.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "ClassProgramFixture.h"
#include "LinkLaunch.h"
#include "RealInput.h"
#include "SMediaCtrl.h"

using scripthost::Float;
using scripthost::Int;
using scripthost::Text;

namespace {

std::vector<std::string> g_opened;

bool RecordOpen(const char* verb, const char* target, const char*)
{
    g_opened.push_back(target);
    return true;
}

DWORD g_now = 1000;
DWORD SteppedClock()
{
    return g_now;
}

class MediaProgramTest : public classprogram::ClassProgramTest {
protected:
    MediaProgramTest() : ClassProgramTest("media") {}

    void SetUp() override
    {
        ClassProgramTest::SetUp();
        oldLauncher = SetShellLauncher(RecordOpen);
        g_opened.clear();
    }

    void TearDown() override
    {
        SetShellLauncher(oldLauncher);
        ClassProgramTest::TearDown();
    }

    SMediaCtrl* Make(const char* caption)
    {
        if (Number("Create", {Text(caption)}) != 1)
            return nullptr;
        return static_cast<SMediaCtrl*>(SWnd::FromHandle(Handle(1)));
    }

    // The plain text's width as the view measures it: the whole text in
    // the window font, unwrapped, plus one pixel.
    static int MeasuredWidth(SMediaCtrl* view, const wchar_t* text)
    {
        HDC screen = GetDC(nullptr);
        int width = 0;
        {
            Gdiplus::Graphics graphics(screen);
            Gdiplus::Font font(screen, view->GetFont());
            Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
            format.SetFormatFlags(Gdiplus::StringFormatFlagsMeasureTrailingSpaces | Gdiplus::StringFormatFlagsNoWrap);
            format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
            Gdiplus::RectF box;
            graphics.MeasureString(text, -1, &font, Gdiplus::RectF(0, 0, 1e9f, 1e9f), &format, &box);
            width = int(box.Width) + 1;
        }
        ReleaseDC(nullptr, screen);
        return width;
    }

    SShellLauncher oldLauncher = nullptr;
};

TEST_F(MediaProgramTest, CreateShowsTheCaptionAndTagsSwitchTheLayout)
{
    SMediaCtrl* view = Make("Hello <B>world</B>");
    ASSERT_NE(view, nullptr) << host.Errors();
    EXPECT_EQ(view->GetControlType(), SCT_MEDIA);
    EXPECT_EQ(Answer("Caption"), "Hello <B>world</B>");
    EXPECT_EQ(view->GetBackColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Answer("Defaults"), "16 0000 1111 0,0 000");

    // Tags off: the tag characters are text, measured as one block.
    int plain = MeasuredWidth(view, L"Hello <B>world</B>");
    EXPECT_EQ(Answer("Widths"), std::to_string(plain) + " " + std::to_string(view->GetTextHeight()) + " 0");

    Answer("Tags", {Int(1)});
    ASSERT_EQ(view->GetLineCount(), 1);
    const SMediaLayout::Line* line = view->GetLayout().GetLine(0);
    ASSERT_EQ(line->runs.size(), 2u);
    EXPECT_EQ(line->runs[0]->font.lfWeight, 400);
    EXPECT_EQ(line->runs[1]->font.lfWeight, 700) << "the tagged run is bold";
    EXPECT_EQ(line->runs[1]->length, 5);
    EXPECT_LT(view->GetTextWidth(), plain) << "the tags are no longer shown";
    EXPECT_EQ(Number("Tags", {Int(0)}), 0);
    EXPECT_EQ(view->GetLineCount(), 0);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(MediaProgramTest, LinesMarginsAlignmentsAndColours)
{
    SMediaCtrl* view = Make("A\r\n\r\nB");
    ASSERT_NE(view, nullptr) << host.Errors();
    // Tags off: no lines, and any index gives 0.
    EXPECT_EQ(Answer("Lines"), "0 0x0 00");
    Answer("Tags", {Int(1)});
    int height = view->GetLineHeight(1);
    EXPECT_GT(height, 0);
    std::string lines = Answer("Lines");
    EXPECT_EQ(lines.substr(0, 2), "3 ") << lines;
    EXPECT_NE(lines.find(" 0x" + std::to_string(height) + " "), std::string::npos) << "the empty middle line: " << lines;
    EXPECT_NE(lines.find(" 0x0 00"), std::string::npos) << "GetLineWidth(GetLineCount()): " << lines;

    // Negative margins become 0; the text area never turns inside out; the
    // view is resized around a text area of the size asked.
    EXPECT_EQ(Answer("Margins"), "0211 1 0,2,309,109 309x107 300,60,300,60 0x0 100x40 110x52 1111");
    EXPECT_EQ(Answer("Aligns"), "16 18,2 34,32 32 3 19 0 0");
    EXPECT_EQ(Answer("Colors"), "186,52,18 1239,205,171 000 86,52,18");
    EXPECT_EQ(view->GetLayout().GetTextColor(), 0xFE563412u) << "colours carry the view's alpha";
    EXPECT_EQ(Answer("Pictures"), "9 255");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(MediaProgramTest, CheckStateBelongsToTheButtonBehaviour)
{
    SMediaCtrl* view = Make("check");
    ASSERT_NE(view, nullptr) << host.Errors();
    EXPECT_EQ(Answer("Checks"), "000 10101 00");
    EXPECT_TRUE(view->IsHoverTracking());
    EXPECT_EQ(Answer("Unmade"), "0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(MediaProgramTest, ScrollingByHandAndAutomatically)
{
    SMediaCtrl* view = Make("a ticker text that is a good deal wider than the view it runs through");
    ASSERT_NE(view, nullptr) << host.Errors();
    HWND window = view->GetHandle();
    view->SetScrollClock(SteppedClock);
    g_now = 1000;
    // The view is 310 x 110 with margins of 1: the text area's right edge
    // is at 308, its bottom edge at 108.
    int width = view->GetTextWidth();
    ASSERT_GT(width, 308);

    // Looping on: it starts at the right edge of the text area and moves
    // left 50 pixels a second; once wholly out at the left it restarts.
    Answer("AutoScroll", {Float(-50.0), Float(0.0)});
    EXPECT_EQ(Answer("ScrollPos"), "308,0");
    g_now += 1000;
    SendMessageA(window, WM_TIMER, 1, 0);
    EXPECT_EQ(Answer("ScrollPos"), "258,0");
    g_now += 20 * (258 + width) + 20;
    SendMessageA(window, WM_TIMER, 1, 0);
    EXPECT_EQ(Answer("ScrollPos"), "308,0") << "text width " << width;
    Answer("AutoScroll", {Float(0.0), Float(0.0)});
    EXPECT_EQ(Answer("ScrollPos"), "0,0");

    // Upwards from the bottom edge; a new text stops the scrolling.
    Answer("AutoScroll", {Float(0.0), Float(-30.0)});
    EXPECT_EQ(Answer("ScrollPos"), "0,108");
    g_now += 500;
    SendMessageA(window, WM_TIMER, 1, 0);
    EXPECT_EQ(Answer("ScrollPos"), "0,93");
    Answer("SetText", {Text("new")});
    EXPECT_EQ(Answer("ScrollPos"), "0,0");
    EXPECT_FALSE(view->IsAutoScrolling());
    g_now += 500;
    SendMessageA(window, WM_TIMER, 1, 0);
    EXPECT_EQ(Answer("ScrollPos"), "0,0");

    // By hand; then with looping off it starts where it is and does not
    // come back.
    EXPECT_EQ(Answer("Scroll"), "-7,3 -10,7");
    Answer("Looping", {Int(0)});
    Answer("AutoScroll", {Float(-100.0), Float(0.0)});
    EXPECT_EQ(Answer("ScrollPos"), "-10,7");
    g_now += 10000;
    SendMessageA(window, WM_TIMER, 1, 0);
    EXPECT_EQ(Answer("ScrollPos"), "-1010,7");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(MediaProgramTest, LoadMembersKeepTheTextOnFailure)
{
    SMediaCtrl* view = Make("old");
    ASSERT_NE(view, nullptr) << host.Errors();
    std::string path = testpaths::TempDir() + "media text.txt";
    {
        std::ofstream out(path, std::ios::binary);
        out << "ABline one\r\nline two";
    }
    EXPECT_EQ(Answer("LoadPath", {Text((path + ".missing").c_str())}), "0 old");
    EXPECT_EQ(Answer("LoadResource", {Text("no such text")}), "0 old");
    EXPECT_EQ(Answer("LoadFile", {Text(path.c_str())}), "1 line one\r\nline two 00 line one\r\nline two");
    EXPECT_EQ(Answer("LoadPath", {Text(path.c_str())}), "1 ABline one\r\nline two");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A link the dialog does not handle reaches the launcher only when it is a
// web or mail address; a click fires OnClick only with the button behaviour.
TEST_F(MediaProgramTest, ClickedLinksAndClicks)
{
    SMediaCtrl* view = Make("");
    ASSERT_NE(view, nullptr) << host.Errors();
    Answer("Tags", {Int(1)});
    struct Case {
        const char* link;
        const char* opened;  // null: nothing started
    } cases[] = {
        {"http://a.example/x", "http://a.example/x"},
        {"https://b.example/", "https://b.example/"},
        {"mailto:c@example.org", "mailto:c@example.org"},
        {"d@example.org", "mailto:d@example.org"},
        {"C:\\windows\\notepad.exe", nullptr},
        {"file:///C:/x.txt", nullptr},
        {"notepad", nullptr},
    };
    HWND dialog = Handle(0);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    for (const Case& c : cases) {
        Answer("SetText", {Text((std::string("go <LINK>") + c.link + "</LINK>").c_str())});
        realinput::Pump(100);
        POINT at = {-1, -1};
        for (int y = 0; y < 100 && at.x < 0; ++y)
            for (int x = 0; x < 300 && at.x < 0; ++x)
                if (view->HitTestLink(x, y) == 0)
                    at = {x + 3, y + 3};
        ASSERT_GE(at.x, 0) << c.link << ": the link was drawn";
        view->ClientToScreen(&at);
        g_opened.clear();
        Answer("ClearLog");
        realinput::RealClick(at);
        EXPECT_NE(Answer("Log").find("button:9;"), std::string::npos) << c.link;
        if (c.opened) {
            ASSERT_EQ(g_opened.size(), 1u) << c.link;
            EXPECT_EQ(g_opened[0], c.opened);
        } else {
            EXPECT_TRUE(g_opened.empty()) << c.link << " started " << (g_opened.empty() ? "" : g_opened[0]);
        }
    }

    POINT middle = {150, 80};
    view->ClientToScreen(&middle);
    Answer("ClearLog");
    realinput::RealClick(middle);
    EXPECT_EQ(Answer("Log").find("click;"), std::string::npos) << Answer("Log");
    Answer("ButtonBehaviour", {Int(1)});
    Answer("ClearLog");
    realinput::RealClick(middle);
    EXPECT_NE(Answer("Log").find("click;"), std::string::npos) << Answer("Log");
    EXPECT_TRUE(g_opened.empty() || g_opened.size() == 1u);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(MediaProgramTest, ChecksStopTheProgram)
{
    struct Case {
        const char* function;
        int code;
    } cases[] = {
        {"CheckUnmade", 3013},  {"CheckNoColor", 3002},    {"CheckNoRect", 3002},
        {"CheckNoFile", 3022},  {"CheckNoResource", 3021}, {"CheckTwice", 3014},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOfCall(c.function), c.code) << c.function;
}
#endif

}  // namespace
