// The docking container: where bars and the view go, sizes passed along a
// row or column, moving bars, the layout text through a stream and the
// registry, the frame's parts, the close button and a real resize.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ControlFixture.h"
#include "SFileMem.h"
#include "SGuiCtrl.h"
#include "SRegistry.h"

namespace {

typedef SGuiCtrl G;

// A parent that can remove every bar while it hears of a close.
class ClosingParent : public ControlParent {
public:
    // Bars are removed before the base class records the message and answers it, so they are gone
    // by the time the container gets its reply. wParam carries the container itself.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SCM_GUI && removeAll)
            reinterpret_cast<SGuiCtrl*>(wParam)->RemoveAllBars();
        return ControlParent::OnMessage(msg, wParam, lParam);
    }
    bool removeAll = false;
};

class SGuiCtrlTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // The expected rectangles below are worked out from this 400 by 300 area, which the
        // container fills.
        ASSERT_TRUE(parent.CreatePopup(40, 40, 400, 300, nullptr, WS_POPUP));
        parent.ShowWindow(SW_SHOW);
        RECT rect = {0, 0, 400, 300};
        ASSERT_TRUE(gui.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle(), 2));
    }
    void TearDown() override
    {
        // The container is a child window of the parent, so it goes first.
        gui.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    RECT Bar(int key) const
    {
        // The -1 values match no expected rectangle, so a bar that gets none cannot pass a
        // comparison by accident.
        RECT rect = {-1, -1, -1, -1};
        gui.GetBarRect(key, &rect);
        return rect;
    }
    RECT View() const
    {
        RECT rect = {};
        gui.GetViewRect(&rect);
        return rect;
    }
    // Every key is followed by a space, the last one too, so expected strings end in one.
    std::string Order() const
    {
        std::string order;
        for (int i = 0; i < gui.GetBarCount(); i++)
            order += std::to_string(gui.GetBarKey(i)) + " ";
        return order;
    }
    static bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

    ClosingParent parent;
    SGuiCtrl gui;
};

TEST_F(SGuiCtrlTest, BarsTakeStripsFromTheEdgesAndTheViewTheRest)
{
    EXPECT_EQ(gui.GetControlType(), SCT_GUI);
    ASSERT_TRUE(gui.AddBar(1, 50, 5, G::LEFT));
    EXPECT_FALSE(gui.AddBar(1, 50, 50, G::TOP)) << "the key is taken";
    // The height of 5 was raised to 16, the least a bar gets here.
    EXPECT_EQ(gui.GetBarHeight(1), 16);
    // Space is handed out in the order of the bars: the left one already has the full height, so
    // this one starts at x 50.
    ASSERT_TRUE(gui.AddBar(2, 100, 30, G::TOP));
    EXPECT_TRUE(Same(Bar(1), RECT{0, 0, 50, 300}));
    EXPECT_TRUE(Same(Bar(2), RECT{50, 0, 400, 30})) << "right of the left column";
    // Bar 3 joins bar 2's row. Bar 2 shrinks to its width of 100, from 50 to 150, and bar 3 runs
    // on to 400 although its own width is 120.
    ASSERT_TRUE(gui.AddBar(3, 120, 30, G::TOP));
    EXPECT_TRUE(Same(Bar(2), RECT{50, 0, 150, 30})) << "cut to its own width";
    EXPECT_TRUE(Same(Bar(3), RECT{150, 0, 400, 30})) << "the last of a row takes the rest";
    ASSERT_TRUE(gui.AddBar(4, 60, 40, G::BOTTOM | G::BREAK));
    ASSERT_TRUE(gui.AddBar(5, 70, 20, G::RIGHT | G::HIDDEN));
    EXPECT_TRUE(Same(Bar(4), RECT{50, 260, 400, 300}));
    // A hidden bar has no rectangle and takes no space, so the view below still reaches x 400.
    RECT hidden;
    EXPECT_FALSE(gui.GetBarRect(5, &hidden));
    EXPECT_TRUE(Same(View(), RECT{50, 30, 400, 260}));

    // A moved bar takes its target's side and joins its column.
    ASSERT_TRUE(gui.MoveBar(2, 1, false));
    // False puts the bar before its target, true behind it.
    EXPECT_EQ(Order(), "2 1 3 4 5 ");
    EXPECT_EQ(gui.GetBarFlags(2), G::LEFT);
    EXPECT_TRUE(Same(Bar(2), RECT{0, 0, 100, 30})) << "cut to its own height";
    EXPECT_TRUE(Same(Bar(1), RECT{0, 30, 100, 300})) << "the column's width is the first bar's";
    // A bar cannot be moved next to itself, nor next to key 9, which does not exist.
    EXPECT_FALSE(gui.MoveBar(2, 2, true));
    EXPECT_FALSE(gui.MoveBar(2, 9, true));
    ASSERT_TRUE(gui.MoveBar(1, 5, true));
    EXPECT_EQ(Order(), "2 3 4 5 1 ");
    // Bar 5 is also hidden, but the moved bar takes over only the side.
    EXPECT_EQ(gui.GetBarFlags(1), G::RIGHT);

    // Too many bars leave the view empty, never less.
    gui.SetBarSize(4, 60, 400);
    // Bar 4 now asks for 400 of a height of 300, so subtracting strips without a limit would turn
    // the view's rectangle inside out.
    RECT view = View();
    EXPECT_GE(view.bottom - view.top, 0);
    EXPECT_GE(view.right - view.left, 0);

    // Added before the left bar, a top bar spans the whole width; the
    // thickness goes along its row.
    gui.RemoveAllBars();
    ASSERT_TRUE(gui.AddBar(7, 100, 30, G::TOP));
    ASSERT_TRUE(gui.AddBar(8, 100, 30, G::TOP));
    ASSERT_TRUE(gui.AddBar(9, 50, 30, G::LEFT));
    EXPECT_TRUE(Same(Bar(7), RECT{0, 0, 100, 30}));
    EXPECT_TRUE(Same(Bar(9), RECT{0, 30, 50, 300}));
    // In a row the height is the shared thickness, so 45 reaches bar 7 as well. The width of 500
    // belongs to bar 8 alone, and bar 7 keeps its 100.
    gui.SetBarSize(8, 500, 45);
    EXPECT_EQ(gui.GetBarHeight(7), 45);
    EXPECT_EQ(gui.GetBarWidth(7), 100);
    EXPECT_EQ(gui.GetBarWidth(9), 50) << "another side";

    gui.RemoveAllBars();
    EXPECT_EQ(gui.GetBarCount(), 0);
    EXPECT_TRUE(Same(View(), RECT{0, 0, 400, 300}));
}

TEST_F(SGuiCtrlTest, FramePartsFollowTheSideAndTheFlags)
{
    ASSERT_TRUE(gui.AddBar(1, 100, 40, G::TOP));
    ASSERT_TRUE(gui.AddBar(2, 100, 40, G::TOP));
    ASSERT_TRUE(gui.AddBar(3, 80, 100, G::LEFT));
    ASSERT_TRUE(gui.AddBar(4, 80, 100, G::LEFT | G::SMALL));
    // These pointers are used to the end of the test, also after SetBarFlags, so no bar may be
    // added or removed in between.
    const G::_SBar* row = gui.FindBar(1);
    const G::_SBar* column = gui.FindBar(3);
    RECT client;
    gui.FindBar(3)->window.GetClientRectInWindow(&client);
    // A column bar has its caption on top: 8 for the caption and 4 more. The small caption below
    // takes 4, and a row bar has the same 12 at its left.
    EXPECT_EQ(client.top, 8 + 4);
    EXPECT_EQ(client.left, 2);
    gui.FindBar(4)->window.GetClientRectInWindow(&client);
    EXPECT_EQ(client.top, 4 + 4) << "a small caption";
    gui.FindBar(1)->window.GetClientRectInWindow(&client);
    EXPECT_EQ(client.left, 12) << "a row bar's caption is at its left";

    struct Case {
        const G::_SBar* bar;
        int x, y, part;
    };
    // Points count from the bar window's top left corner. Bar 3 is 80 by 100, so x 79 and y 99 are
    // its last pixels; bar 1 is 100 by 40, with 99 and 39. The left and top edges cannot be
    // dragged. The close button sits at the right end of a caption on top and at the upper end of
    // one at the left.
    const Case cases[] = {
        {column, 40, 1, G::HIT_NONE},   {column, 77, 5, G::HIT_CLOSE},   {column, 40, 5, G::HIT_CAPTION},
        {column, 1, 50, G::HIT_NONE},   {column, 40, 99, G::HIT_BOTTOM}, {column, 79, 50, G::HIT_RIGHT},
        {row, 1, 20, G::HIT_NONE},      {row, 5, 5, G::HIT_CLOSE},       {row, 5, 30, G::HIT_CAPTION},
        {row, 50, 0, G::HIT_NONE},      {row, 50, 39, G::HIT_BOTTOM},    {row, 99, 20, G::HIT_RIGHT},
        {row, 50, 20, G::HIT_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gui.HitFrame(c.bar, c.x, c.y), c.part) << "key " << c.bar->key << " at " << c.x << "," << c.y;
    // With NOVSIZE the same point that gave HIT_BOTTOM above gives nothing.
    gui.SetBarFlags(1, G::TOP | G::NOVSIZE);
    EXPECT_EQ(gui.HitFrame(row, 50, 39), G::HIT_NONE);
}

TEST_F(SGuiCtrlTest, TheLayoutTextRoundTripsAndABadLineChangesNothing)
{
    for (int key = 1; key <= 3; key++)
        ASSERT_TRUE(gui.AddBar(key, 100, 40, G::TOP));
    SFileMem saved;
    ASSERT_TRUE(gui.SaveLayout(&saved));
    SString text = saved.GetText();
    // The first line is the number of bars; then each bar has a line with key, flags, width and
    // height, in the bars' order. The 0 is G::TOP.
    EXPECT_STREQ(text.GetBuffer(), "3\r\n1,0,100,40\r\n2,0,100,40\r\n3,0,100,40\r\n");

    // Two of the three bars are named, in a new order; bar 2 is not and moves behind them.
    const char* changed = "2\r\n3,1,70,20\r\n1,4,90,50\r\n";
    SFileMem in;
    in.SetData(changed, (int)strlen(changed));
    ASSERT_TRUE(gui.LoadLayout(&in));
    EXPECT_EQ(Order(), "3 1 2 ");
    EXPECT_EQ(gui.GetBarFlags(3), G::LEFT);
    EXPECT_EQ(gui.GetBarWidth(3), 70);
    EXPECT_EQ(gui.GetBarHeight(1), 50);

    // Most of these begin with a valid line for bar 1 with width 10. A loader that applied lines
    // while reading would leave that 10 behind instead of the 90 checked below, so the whole text
    // has to be read before a bar is touched.
    const char* bad[] = {
        "3\r\n1,0,10,10\r\n9,0,10,10\r\n2,0,10,10\r\n",   // a key without bar
        "3\r\n1,0,10,10\r\n2,0,x,10\r\n3,0,10,10\r\n",    // not a number
        "3\r\n1,0,10,10\r\n2,0,10\r\n3,0,10,10\r\n",      // three fields
        "5\r\n1,0,10,10\r\n",                               // lines missing
        "many\r\n",
    };
    for (const char* lines : bad) {
        SFileMem stream;
        stream.SetData(lines, (int)strlen(lines));
        EXPECT_FALSE(gui.LoadLayout(&stream)) << lines;
        EXPECT_EQ(Order(), "3 1 2 ") << lines;
        EXPECT_EQ(gui.GetBarWidth(1), 90) << lines;
    }
    EXPECT_FALSE(gui.LoadLayout(nullptr));
    // A count of zero is a valid layout that names no bar, unlike a missing stream.
    SFileMem none;
    none.SetData("0\r\n", 3);
    EXPECT_TRUE(gui.LoadLayout(&none));

    // Bars the text does not name keep their settings.
    SFileMem one;
    // The 14 is the text's length: 3 characters for the count line and 11 for the bar's line.
    one.SetData("1\r\n2,0,30,30\r\n", 14);
    ASSERT_TRUE(gui.LoadLayout(&one));
    EXPECT_EQ(Order(), "2 3 1 ");
    // Bar 1 had 50. Bar 2 now starts the top row with 30, and that thickness is passed along to
    // bar 1.
    EXPECT_EQ(gui.GetBarHeight(1), 30) << "its row's thickness goes back to the bar that starts the row";
    EXPECT_EQ(gui.GetBarHeight(3), 20) << "another side";
}

TEST_F(SGuiCtrlTest, TheRegistryHoldsLayoutsOfAnyLength)
{
    // BREAK gives every bar its own row, so no thickness is shared and the heights stay as given.
    // An entry has at least 13 characters, so thirty of them go well past 255.
    for (int key = 1000; key < 1030; key++)
        ASSERT_TRUE(gui.AddBar(key, 100, 20 + key % 7, G::TOP | G::TOOLBAR | G::BREAK));
    EXPECT_GT(gui.GetLayoutText("|").GetLength(), 255);
    ASSERT_TRUE(gui.SaveRegistry("MivokaTests", "GuiLayout", "GUI"));
    // Both the size and the place of bar 1000 are changed, so the load has something to undo.
    gui.SetBarSize(1000, 50, 50);
    gui.MoveBar(1000, 1029, true);
    ASSERT_TRUE(gui.LoadRegistry("MivokaTests", "GuiLayout", "GUI"));
    EXPECT_EQ(gui.GetBarKey(0), 1000);
    // 1000 % 7 is 6, so the height is 26 again and not the 50 set in between.
    EXPECT_EQ(gui.GetBarHeight(1000), 20 + 1000 % 7);
    EXPECT_EQ(gui.GetBarFlags(1000), G::TOOLBAR | G::BREAK);

    ASSERT_TRUE(gui.ResetRegistry("MivokaTests", "GuiLayout", "GUI"));
    EXPECT_FALSE(gui.LoadRegistry("MivokaTests", "GuiLayout", "GUI"));
    // The text announces two bars but lists one.
    SRegistry::WriteString(HKEY_CURRENT_USER, "Software\\MivokaTests\\GuiLayout", "GUI", "2|1000,0,20,20");
    EXPECT_FALSE(gui.LoadRegistry("MivokaTests", "GuiLayout", "GUI")) << "the count does not match";
    EXPECT_FALSE(gui.LoadRegistry("MivokaTests", "GuiLayout", "Missing"));
    // The registry outlives the test run, so the value written by hand is taken out again.
    SRegistry::DeleteValue(HKEY_CURRENT_USER, "Software\\MivokaTests\\GuiLayout", "GUI");
}

TEST_F(SGuiCtrlTest, TheCloseButtonAsksTheParent)
{
    ASSERT_TRUE(gui.AddBar(1, 80, 100, G::LEFT));
    ASSERT_TRUE(gui.AddBar(2, 80, 100, G::RIGHT));
    // Sends the click message straight to the bar's window with screen coordinates. For a bar 80
    // wide, 3 from the right and 5 from the top is the point 77, 5, which the frame test finds to
    // be the close button.
    auto clickClose = [&](int key) {
        RECT window;
        GetWindowRect(gui.FindBar(key)->window.GetHandle(), &window);
        POINT at = {window.right - 3, window.top + 5};
        gui.FindBar(key)->window.SendMessage(SWM_NC_LCLICK, 0, MAKELPARAM(at.x, at.y));
    };
    // A non-zero answer from the parent keeps the bar open.
    parent.answers[SCM_GUI] = 1;
    clickClose(1);
    const SeenMessage* asked = parent.Last(SCM_GUI);
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->wParam, reinterpret_cast<WPARAM>(&gui));
    // lParam is the key of the bar to be closed.
    EXPECT_EQ(asked->lParam, 1);
    EXPECT_EQ(gui.GetBarFlags(1) & G::HIDDEN, 0) << "refused";

    parent.answers.erase(SCM_GUI);
    clickClose(1);
    // Closing only hides: the bar still exists and keeps its side.
    EXPECT_EQ(gui.GetBarFlags(1), G::LEFT | G::HIDDEN);
    EXPECT_EQ(View().left, 0) << "its space goes to the others";

    // Content docked in a bar survives the handler removing every bar.
    SWnd content;
    RECT rect = {0, 0, 20, 20};
    // The window is a child of the bar's window, and Windows destroys children with their parent.
    // It can only survive if the container takes it out first.
    ASSERT_TRUE(content.CreateChild(WS_CHILD | WS_VISIBLE, 0, &rect, gui.GetBarWindow(2)->GetHandle(), 0));
    parent.removeAll = true;
    // The bar is removed while its own close click is still being handled, so the container must
    // not use it once the parent has answered.
    clickClose(2);
    EXPECT_EQ(gui.GetBarCount(), 0);
    EXPECT_TRUE(IsWindow(content.GetHandle()));
    EXPECT_FALSE(content.IsVisible());
    content.Destroy();
}

TEST_F(SGuiCtrlTest, DraggingAFrameEdgeResizesTheBar)
{
    ASSERT_TRUE(gui.AddBar(1, 100, 40, G::TOP));
    RECT bar = Bar(1);
    // The bar fills the row, so any x along it will do; bottom - 1 is the last pixel row, the edge
    // that resizes.
    POINT start = {200, bar.bottom - 1};
    gui.ClientToScreen(&start);
    SetCursorPos(start.x, start.y);
    // A real press goes into the system's input, so the button counts as down while the bar is
    // dragged.
    INPUT down = {};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &down, sizeof down);
    // The SendMessage below returns only when the drag is over, so the moves and the release have
    // to come from a second thread. It works on its own copy of the start point, and the pauses
    // give the drag time to see each position.
    std::thread mover([start] {
        for (int step = 1; step <= 3; step++) {
            Sleep(150);
            SetCursorPos(start.x, start.y + step * 10);
        }
        Sleep(250);
        INPUT up = {};
        up.type = INPUT_MOUSE;
        up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &up, sizeof up);
    });
    gui.FindBar(1)->window.SendMessage(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(start.x, start.y));
    mover.join();
    MSG msg;
    // Takes the mouse messages left over from the simulated input out of the queue, so that none
    // reaches a later test.
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    // Three steps of 10 pixels on top of the 40 the bar started with.
    EXPECT_EQ(gui.GetBarHeight(1), 70);
    EXPECT_EQ(View().top, 70);
}

}  // namespace
