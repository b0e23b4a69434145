// The splitter grid: first sizes and the layout's fitting, set sizes, the
// pane colour, content that outlives its pane, a real drag of a bar, and
// the painted bars.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ControlFixture.h"
#include "PrintedClient.h"
#include "SSplitterCtrl.h"

namespace {

// Each test gets a fresh 404 x 308 splitter. With bars 4 thick, two columns share 400 pixels and
// three rows share 300, which is what the expected sizes below add up to.
class SSplitterCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        parent.mouseMessages.insert(SCM_SPLITTER);
        RECT rect = Box(0, 0, 404, 308);
        ASSERT_TRUE(splitter.Create("", WS_VISIBLE, 0, &rect, Parent(), 5));
    }

    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (int i = 0; i < splitter.GetColumnCount(); i++)
            widths.push_back(splitter.GetColumnWidth(i));
        return widths;
    }
    std::vector<int> Heights() const
    {
        std::vector<int> heights;
        for (int i = 0; i < splitter.GetRowCount(); i++)
            heights.push_back(splitter.GetRowHeight(i));
        return heights;
    }

    SSplitterCtrl splitter;
};

TEST_F(SSplitterCtrlTest, GridSizesFitTheClientArea)
{
    EXPECT_EQ(splitter.GetControlType(), SCT_SPLITTER);
    EXPECT_EQ(splitter.GetBackColor(), GetSysColor(COLOR_BTNFACE));
    EXPECT_FALSE(splitter.CreateGrid(0, 3));
    ASSERT_TRUE(splitter.CreateGrid(2, 3));
    // The expected sizes fit client / count + 2 with the last cell taking the rest: 404 / 2 + 2 =
    // 204 leaves 196, and 308 / 3 + 2 = 104 twice leaves 92 of 300.
    EXPECT_EQ(Widths(), (std::vector<int>{204, 196}));
    EXPECT_EQ(Heights(), (std::vector<int>{104, 104, 92}));
    EXPECT_FALSE(splitter.CreateGrid(0, 3));
    EXPECT_FALSE(splitter.CreateGrid(100000, 1));
    // 65536 * 65536 is 2^32, which is 0 in 32 bits, so a limit checked on a wrapped product would
    // let it through.
    EXPECT_FALSE(splitter.CreateGrid(65536, 65536)) << "no overflow";
    EXPECT_EQ(splitter.GetPaneCount(), 6) << "a refused grid keeps the old one";

    struct Case {
        int index, width;
        std::vector<int> widths;
    };
    // The cases run on one grid, each starting from the widths the one before left. 500 is held to
    // the 400 available; setting column 1 to 100 shrinks column 0; a bad index or a negative width
    // changes nothing, hence the repeated 300 and 100.
    const Case cases[] = {
        {0, 350, {350, 50}}, {0, 500, {400, 0}}, {1, 100, {300, 100}}, {5, 10, {300, 100}}, {-1, 10, {300, 100}},
        {1, -3, {300, 100}},
    };
    for (const Case& c : cases) {
        splitter.SetColumnWidth(c.index, c.width);
        EXPECT_EQ(Widths(), c.widths) << c.index << " " << c.width;
    }
    splitter.SetColumnWidth(1, 100);
    RECT rect;
    ASSERT_TRUE(splitter.GetPaneRect(1, 2, &rect));
    EXPECT_EQ(rect.left, 300 + 4);
    EXPECT_EQ(rect.top, 104 + 4 + 104 + 4);
    EXPECT_EQ(rect.bottom, 308);
    ASSERT_TRUE(splitter.GetPaneClientRect(1, 2, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 100);
    // The rectangle still holds right = 100 from the call above, so a 0 shows that a failed call
    // clears it.
    EXPECT_FALSE(splitter.GetPaneRect(2, 0, &rect));
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(splitter.GetColumnWidth(7), 0);
    EXPECT_EQ(splitter.GetRowHeight(-1), 0);

    RECT pane;
    GetWindowRect(splitter.GetPane(1, 2)->GetHandle(), &pane);
    MapWindowPoints(nullptr, splitter.GetHandle(), reinterpret_cast<POINT*>(&pane), 2);
    EXPECT_EQ(pane.left, 304) << "the pane window stands in its cell";

    // A 1 x 1 grid has no bars.
    ASSERT_TRUE(splitter.CreateGrid(1, 1));
    ASSERT_TRUE(splitter.GetPaneRect(0, 0, &rect));
    EXPECT_EQ(rect.right, 404);
    EXPECT_EQ(rect.bottom, 308);
}

TEST_F(SSplitterCtrlTest, AGridWithoutRoomFitsOnceTheSplitterGrows)
{
    SSplitterCtrl empty;
    RECT none = Box(0, 0, 0, 0);
    ASSERT_TRUE(empty.Create("", WS_VISIBLE, 0, &none, Parent(), 6));
    // With no room the first column still gets 0 / 2 + 2 = 2 and keeps it as the window grows: 104
    // - 4 = 100 leaves 98 for the last column, and 54 - 4 = 50 leaves 48 for the last row.
    ASSERT_TRUE(empty.CreateGrid(2, 2));
    EXPECT_EQ(empty.GetColumnWidth(0), 2);
    empty.SetSize(104, 54);
    EXPECT_EQ(empty.GetColumnWidth(0), 2);
    EXPECT_EQ(empty.GetColumnWidth(1), 98) << "the last column takes the rest";
    EXPECT_EQ(empty.GetRowHeight(1), 48);
}

TEST_F(SSplitterCtrlTest, PaneColourAndContentThatOutlivesThePanes)
{
    ASSERT_TRUE(splitter.CreateGrid(2, 1));
    splitter.SetPaneColor(RGB(255, 0, 0));
    EXPECT_NE(splitter.GetPane(0, 0)->GetBackColor(), RGB(255, 0, 0)) << "existing panes keep theirs";
    splitter.SetPaneColor(SDK_COLOR_NONE);
    EXPECT_EQ(splitter.GetPaneColor(), RGB(255, 0, 0));

    SWnd content;
    RECT rect = Box(0, 0, 50, 50);
    ASSERT_TRUE(content.CreateChild(WS_CHILD | WS_VISIBLE, 0, &rect, splitter.GetPane(1, 0)->GetHandle(), 0));
    splitter.DestroyGrid();
    EXPECT_EQ(splitter.GetPaneCount(), 0);
    // Windows destroys child windows along with their parent, so the content survives only if it
    // leaves the pane first; it ends up hidden and top-level.
    ASSERT_TRUE(IsWindow(content.GetHandle()));
    EXPECT_FALSE(content.IsVisible());
    EXPECT_EQ(GetAncestor(content.GetHandle(), GA_PARENT), GetDesktopWindow());

    ASSERT_TRUE(splitter.CreateGrid(2, 1));
    EXPECT_EQ(splitter.GetPane(0, 0)->GetBackColor(), RGB(255, 0, 0));
    content.SetParent(splitter.GetPane(0, 0)->GetHandle());
    ASSERT_TRUE(splitter.CreateGrid(1, 2)) << "a new grid releases the content too";
    EXPECT_TRUE(IsWindow(content.GetHandle()));
    content.Destroy();
}

TEST_F(SSplitterCtrlTest, DraggingABarMovesTheBoundaryByHand)
{
    ASSERT_TRUE(splitter.CreateGrid(2, 3));
    // Bars are filled with the splitter's colour inside a raised edge.
    splitter.SetBarSize(10, 4);
    RECT bar = splitter.GetColumnBarRect(0);
    PrintedClient printed(splitter);
    EXPECT_EQ(printed.At(bar.left + 5, 150), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(printed.At(bar.right - 1, 150), GetSysColor(COLOR_3DDKSHADOW));
    splitter.SetBarSize(4, 4);
    EXPECT_EQ(Widths(), (std::vector<int>{204, 196}));

    POINT start = {206, 50};
    splitter.ClientToScreen(&start);
    SetCursorPos(start.x, start.y);
    INPUT down = {};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &down, sizeof down);
    // The drag runs inside the SendMessage call below, which occupies this thread, so a second
    // thread has to move the mouse and release it. The pauses give the drag time to see each step.
    std::thread mover([start] {
        for (int step = 1; step <= 5; step++) {
            Sleep(150);
            SetCursorPos(start.x + step * 10, start.y);
        }
        Sleep(250);
        INPUT up = {};
        up.type = INPUT_MOUSE;
        up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &up, sizeof up);
    });
    // x = 206 lies in the bar between 204 and 208. Five steps of 10 move the boundary by 50: 204 +
    // 50 = 254 and 196 - 50 = 146.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(206, 50));
    mover.join();
    MSG msg;
    // SendInput also queued real mouse messages; they are dropped here so that none is dispatched
    // during the checks that follow.
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    EXPECT_EQ(Widths(), (std::vector<int>{254, 146}));
    EXPECT_EQ(parent.MouseCodes(SCM_SPLITTER), (std::vector<int>{9})) << "after the drag";

    // Button messages over a pane stay with the pane.
    parent.Forget();
    Click(*splitter.GetPane(0, 0), 5, 5);
    EXPECT_TRUE(parent.MouseCodes(SCM_SPLITTER).empty());
}

}  // namespace
