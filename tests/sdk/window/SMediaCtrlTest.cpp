/*
 * Drives a media view inside a recording parent window and checks its parsed text, link clicks,
 * mouse notices and scrolling. The fixture swaps the shell launcher for one that only notes its
 * target, so a clicked link opens nothing on the machine, and puts the old launcher back
 * afterwards. The link test has to paint first, then looks for a pixel of each link and sends the
 * click there. The scrolling test replaces the clock as well, so time passes only when the test
 * adds to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LinkLaunch.h"
#include "RecordingWnd.h"
#include "SMediaCtrl.h"
#include "SdkFixture.h"

namespace {

std::vector<std::string> g_opened;

bool RecordOpen(const char* verb, const char* target, const char*)
{
    g_opened.push_back(target);
    return true;
}

DWORD g_clock = 0;
DWORD Clock()
{
    return g_clock;
}

// Keeps the text of each clicked link: its pointer is valid only during the send.
class LinkParent : public RecordingWnd {
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SCM_MEDIA_LINK)
            clicked.push_back(reinterpret_cast<const char*>(lParam));
        // The base class still gets the link message, so that it is recorded and answered like the
        // others.
        return RecordingWnd::OnMessage(msg, wParam, lParam);
    }
    std::vector<std::string> clicked;
};

class SMediaCtrlTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        oldLauncher = SetShellLauncher(RecordOpen);
        g_opened.clear();
        ASSERT_TRUE(parent.CreatePopup(50, 50, 320, 200));
        parent.ShowWindow(SW_SHOW);
        RECT rect = {0, 0, 300, 120};
        ASSERT_TRUE(view.CreateChild(WS_CHILD | WS_VISIBLE, 0, &rect, parent.GetHandle(), 5));
    }
    void TearDown() override
    {
        SetShellLauncher(oldLauncher);
        // The child goes before its parent, because Windows destroys child windows together with
        // their parent.
        view.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    // Paints the view into a memory context, as a paint does, so that the
    // link rectangles are those of the drawn runs.
    void Paint()
    {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // Made to match the screen: a new memory context holds a monochrome bitmap of one pixel,
        // and a bitmap made to match that would have no colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 120);
        HGDIOBJ old = SelectObject(memory, bitmap);
        view.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        // GDI does not delete a bitmap that is still selected into a context, so the old one goes
        // back first.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    // Searches row by row for the first pixel of the link and steps 2 pixels right and down from
    // it, away from the corner. Gives {-1, -1} when no pixel belongs to the link, which the caller
    // must rule out before it clicks.
    POINT LinkCentre(int index)
    {
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 300; ++x)
                if (view.HitTestLink(x, y) == index)
                    return {x + 2, y + 2};
        return {-1, -1};
    }

    LinkParent parent;
    SMediaCtrl view;
    SShellLauncher oldLauncher = nullptr;
};

TEST_F(SMediaCtrlTest, TextIsParsedWhenTagsAreOn)
{
    EXPECT_EQ(view.GetControlType(), SCT_MEDIA);
    view.SetText("<B>one</B>\r\ntwo");
    EXPECT_EQ(view.GetLineCount(), 0) << "plain text has no lines";
    EXPECT_GT(view.GetTextWidth(), 0);
    view.EnableTags(true);
    EXPECT_EQ(view.GetLineCount(), 2);
    // The view is 300 by 120: the negative left margin counts as 0, the right edge is 300 - 5 =
    // 295 and the bottom 120 - 6 = 114.
    view.SetMargins(-3, 4, 5, 6);
    RECT area;
    ASSERT_TRUE(view.GetClientTextRect(&area));
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 4);
    EXPECT_EQ(area.right, 295);
    EXPECT_EQ(area.bottom, 114);
    // Of the bits 0x10 and 0x20 given together only 0x20 is kept; the low bits 0x03 stay.
    view.SetAlign(0x33);
    EXPECT_EQ(view.GetAlign(), 0x23);
}

TEST_F(SMediaCtrlTest, ClickedLinkGoesToTheParentFirst)
{
    view.EnableTags(true);
    view.SetText("see <LINK>http://example.org</LINK> or <LINK>calc.exe</LINK>");
    Paint();
    POINT web = LinkCentre(0), program = LinkCentre(1);
    ASSERT_GE(web.x, 0);
    ASSERT_GE(program.x, 0);

    parent.answers[SCM_MEDIA_LINK] = 1;
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(web.x, web.y));
    ASSERT_EQ(parent.clicked.size(), 1u);
    EXPECT_EQ(parent.clicked[0], "http://example.org");
    EXPECT_TRUE(g_opened.empty()) << "the parent handled it";
    const SeenMessage* mouse = parent.Last(SCM_MEDIA);
    ASSERT_NE(mouse, nullptr);

    parent.answers[SCM_MEDIA_LINK] = 0;
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(web.x, web.y));
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], "http://example.org");
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(program.x, program.y));
    EXPECT_EQ(g_opened.size(), 1u) << "a program named by the text is never started";
}

TEST_F(SMediaCtrlTest, MouseRecordsReachTheParent)
{
    struct Case {
        UINT msg;
        int code;
    } cases[] = {{WM_LBUTTONDOWN, 9}, {WM_RBUTTONUP, 20}, {WM_MBUTTONDBLCLK, 66}, {SWM_RCLICK, 36}};
    for (const Case& c : cases) {
        // Emptied for each case, so that Last cannot find the record of an earlier message.
        parent.seen.clear();
        view.SendMessage(c.msg, 0, MAKELPARAM(7, 8));
        const SeenMessage* mouse = parent.Last(SCM_MEDIA);
        ASSERT_NE(mouse, nullptr) << "message " << c.msg;
        EXPECT_EQ(reinterpret_cast<SMediaCtrl*>(mouse->wParam), &view);
    }
}

TEST_F(SMediaCtrlTest, ScrollingRunsFromTheClockAndStopsOnNewText)
{
    view.SetScrollClock(Clock);
    view.EnableTags(true);
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "line\r\n";
    view.SetText(text.c_str());
    g_clock = 5000;
    view.AutoScrollText(0, -30, false);
    int start = view.GetScrollY();
    EXPECT_EQ(start, 120 - 1 - 1);
    g_clock += 1000;
    view.SendMessage(WM_TIMER, 1, 0);
    // The timer message is sent by hand; the distance comes from the clock: 1000 ms at -30 a
    // second moves the text from 118 to 88.
    EXPECT_EQ(view.GetScrollY(), start - 30);
    view.SetText("short");
    EXPECT_EQ(view.GetScrollY(), 0);
    g_clock += 1000;
    view.SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(view.GetScrollY(), 0) << "scrolling stopped";
    view.AutoScrollText(0, 30, false);
    EXPECT_EQ(view.GetScrollY(), 0) << "a short text does not scroll";
}

}  // namespace
