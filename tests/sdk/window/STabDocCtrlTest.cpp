// The document tab strip: tabs and their pages, the layout of the tab row
// and its buttons, the questions put to the parent before a selection, a
// move or a close, the pop-up menu, drop targets and the painting.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ControlFixture.h"
#include "PrintedClient.h"
#include "SCursor.h"
#include "STabDocCtrl.h"

namespace {

// Packs the middle of a rectangle as a mouse message carries its position: client x in the low
// word, y in the high word.
LPARAM Centre(const RECT& rect)
{
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

bool IsEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// A strip that counts the pop-up menus it opens and closes each at once.
class MenuCountingStrip : public STabDocCtrl {
public:
    // An open menu runs its own message loop and would hold the test until someone answered it.
    // WM_INITMENUPOPUP counts the opening; WM_ENTERIDLE comes once the menu waits for input, and
    // EndMenu then closes it with nothing chosen.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_INITMENUPOPUP)
            menus++;
        if (msg == WM_ENTERIDLE)
            EndMenu();
        return STabDocCtrl::OnMessage(msg, wParam, lParam);
    }
    int menus = 0;
};

// The strip under test is 360 x 200 at (10, 10) of the parent, which leaves room below for a
// second strip at y = 220. The parent records what the strip sends it, and its answers map decides
// the questions: 1 refuses, no entry allows.
class STabDocCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        parent.mouseMessages.insert(SCM_TABDOC);
        Make(strip, 10, 10, 360, 200);
    }

    void Make(STabDocCtrl& control, int x, int y, int width, int height)
    {
        RECT rect = Box(x, y, width, height);
        ASSERT_TRUE(control.Create("", WS_VISIBLE, 0, &rect, Parent(), 7));
    }

    void AddTabs(STabDocCtrl& control, std::initializer_list<const char*> texts)
    {
        // AddTab makes each new tab current, so after this the last text is the current tab, and
        // tests that need another call SetCurrent.
        for (const char* text : texts)
            control.AddTab(text);
    }

    static std::string Texts(const STabDocCtrl& control)
    {
        std::string texts;
        // The comma goes before every text but the first, so a, b and c give "a,b,c" and no tabs
        // give an empty string; one comparison then checks count and order.
        for (int i = 0; i < control.GetItemCount(); i++)
            texts += (i ? "," : "") + std::string(control.GetTabText(i).GetBuffer());
        return texts;
    }

    // The index of the one page shown, -1 for none, -2 for several.
    static int ShownPage(const STabDocCtrl& control)
    {
        // The style bit is read, not IsWindowVisible, so a hidden parent does not matter. A second
        // shown page turns the index into -2, and it stays there for a third.
        int shown = -1;
        for (int i = 0; i < control.GetItemCount(); i++) {
            if (control.GetItemWindow(i)->GetStyle() & WS_VISIBLE)
                shown = shown == -1 ? i : -2;
        }
        return shown;
    }

    // What the parent heard of one notification since it last forgot.
    std::vector<LPARAM> Heard(UINT msg) const
    {
        std::vector<LPARAM> heard;
        for (const SeenMessage& seen : parent.seen)
            if (seen.msg == msg) {
                // wParam carries the address of the sending control. The check is against the
                // fixture's strip, so tests with a strip of their own have to gather the messages
                // themselves.
                EXPECT_EQ(seen.wParam, reinterpret_cast<WPARAM>(&strip));
                heard.push_back(seen.lParam);
            }
        return heard;
    }

    STabDocCtrl strip;
};

TEST_F(STabDocCtrlTest, CreationSetsColoursMetricsAndButtons)
{
    EXPECT_EQ(strip.GetControlType(), SCT_TABDOC);
    EXPECT_EQ(strip.GetBackColor(), GetSysColor(COLOR_APPWORKSPACE));
    EXPECT_EQ(strip.GetTabBackColor(), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(strip.GetTabBackSelColor(), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(strip.GetWindowBackColor(), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(strip.GetTextColor(), GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    EXPECT_EQ(strip.GetTextSelColor(), GetSysColor(COLOR_CAPTIONTEXT));
    EXPECT_TRUE(strip.IsCloseButtonEnabled());
    EXPECT_TRUE(strip.IsMovingItems());
    EXPECT_EQ(strip.GetCurrent(), -1);
    EXPECT_EQ(strip.GetFirstVisible(), -1) << "no tabs";
    EXPECT_NE(strip.GetMenu().GetHandle(), nullptr);

    // Three square buttons from the right edge, as high as the font.
    const RECT& close = strip.GetCloseRect();
    int side = close.bottom - close.top;
    EXPECT_GT(side, 5);
    EXPECT_LT(side, 40);
    // The strip is the button height with a margin of 2 above and below and 2 more pixels; the
    // painting test finds the band in its bottom line.
    EXPECT_EQ(strip.GetStripHeight(), side + 2 * 2 + 2);
    EXPECT_EQ(close.right, 360 - 2);
    EXPECT_EQ(close.top, 2);
    EXPECT_EQ(close.right - close.left, side);
    EXPECT_EQ(strip.GetNextRect().right, close.left);
    EXPECT_EQ(strip.GetPrevRect().right, close.left - side);

    strip.EnableCloseButton(false);
    EXPECT_TRUE(IsEmpty(strip.GetCloseRect()));
    EXPECT_EQ(strip.GetNextRect().right, 360 - 2) << "next takes the first slot";
    EXPECT_EQ(strip.GetPrevRect().right, 360 - 2 - side);

    // A resize lays the buttons out again.
    strip.SetSize(300, 200);
    EXPECT_EQ(strip.GetNextRect().right, 300 - 2);
}

TEST_F(STabDocCtrlTest, TabsKeepTheirPagesAndOnlyTheCurrentOneShows)
{
    EXPECT_EQ(strip.AddTab("a"), 0);
    EXPECT_EQ(strip.AddTab("b"), 1);
    // Index 0 puts c ahead of a and b; an index past the end or below 0 appends. 42 is the value
    // FindTab looks up later; tabs added without one hold -1, so of a, b, d and e the search for
    // -1 finds a, at 1.
    EXPECT_EQ(strip.AddTab("c", 0, 42), 0) << "a new tab becomes current";
    EXPECT_EQ(Texts(strip), "c,a,b");
    EXPECT_EQ(strip.AddTab("d", 99), 3) << "past the end appends";
    EXPECT_EQ(strip.AddTab("e", -5), 4);
    EXPECT_EQ(ShownPage(strip), 4);
    EXPECT_EQ(strip.FindTab(42), 0);
    EXPECT_EQ(strip.FindTab(-1), 1) << "the default value, lowest index first";
    EXPECT_EQ(strip.FindTab(7), -1);

    int top = strip.GetStripHeight();
    for (int i = 0; i < strip.GetItemCount(); i++) {
        SWnd* page = strip.GetItemWindow(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetParent(), strip.GetHandle());
        EXPECT_EQ(page->GetBackColor(), GetSysColor(COLOR_WINDOW));
        RECT rect;
        GetWindowRect(page->GetHandle(), &rect);
        MapWindowPoints(nullptr, strip.GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.top, top) << "page " << i;
        EXPECT_EQ(rect.bottom, 200);
        EXPECT_EQ(rect.right - rect.left, 360);
    }
    EXPECT_EQ(strip.GetItemWindow(5), nullptr);
    EXPECT_EQ(strip.GetItem(-1), nullptr);

    strip.SetCurrent(1);
    EXPECT_EQ(ShownPage(strip), 1);
    // Five tabs give the indices 0 to 4, so 7 clears the selection and hides the page that was
    // shown.
    strip.SetCurrent(7);
    EXPECT_EQ(strip.GetCurrent(), -1);
    EXPECT_EQ(ShownPage(strip), -1);

    // The window colour applies to pages made later.
    strip.SetColors(SDK_COLOR_NONE, SDK_COLOR_NONE, RGB(1, 2, 3));
    strip.AddTab("f");
    EXPECT_EQ(strip.GetItemWindow(5)->GetBackColor(), RGB(1, 2, 3));
    EXPECT_EQ(strip.GetItemWindow(0)->GetBackColor(), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(strip.GetTabBackColor(), GetSysColor(COLOR_INACTIVECAPTION)) << "0xFF000000 keeps a colour";

    strip.SetTabText(0, "x");
    strip.SetTabText(9, "y");
    EXPECT_EQ(strip.GetTabText(0), SString("x"));
    EXPECT_EQ(strip.GetTabText(9), SString(""));
    EXPECT_EQ(strip.GetTabText(-1), SString(""));

    strip.ResetTabs();
    EXPECT_EQ(strip.GetItemCount(), 0);
    EXPECT_EQ(strip.GetCurrent(), -1);
    EXPECT_EQ(strip.GetFirstVisible(), -1);
}

TEST_F(STabDocCtrlTest, DeletingATabMakesTheTabAtItsPlaceCurrent)
{
    // The tab that takes the deleted place becomes current even when another one was selected:
    // with a current, deleting b selects c at index 1, not a. Deleting the last place selects the
    // new last tab.
    struct Case {
        int current;
        int deleted;
        const char* left;
        int wantCurrent;
    } cases[] = {
        {2, 2, "a,b", 1},    // the last one: the new last one
        {0, 1, "a,c", 1},    // another one: the tab now at its place
        {1, 5, "a,b,c", 1},  // out of range: nothing
        {1, -1, "a,b,c", 1},
    };
    for (const Case& c : cases) {
        strip.ResetTabs();
        AddTabs(strip, {"a", "b", "c"});
        strip.SetCurrent(c.current);
        strip.DeleteTab(c.deleted);
        EXPECT_EQ(Texts(strip), c.left) << "deleting " << c.deleted;
        EXPECT_EQ(strip.GetCurrent(), c.wantCurrent) << "deleting " << c.deleted;
        EXPECT_EQ(ShownPage(strip), c.wantCurrent) << "deleting " << c.deleted;
    }
    strip.DeleteTab(0);
    strip.DeleteTab(0);
    strip.DeleteTab(0);
    EXPECT_EQ(strip.GetCurrent(), -1);
}

TEST_F(STabDocCtrlTest, MovesAndSwapsKeepTheCurrentTab)
{
    // For a move, b is the index the tab has afterwards, with -1 and the count 3 both meaning the
    // end: moving 0 to 1 gives b,a,c and 1 to 3 gives a,c,b. A move that would change nothing is
    // refused, so 2 to 3 returns false. A swap takes only real indices, so 3 is refused there.
    struct Case {
        bool swap;
        int a, b;
        bool done;
        const char* order;
        int current;  // "b" was current before
    } cases[] = {
        {false, 0, -1, true, "b,c,a", 0}, {false, 2, 0, true, "c,a,b", 2}, {false, 1, 3, true, "a,c,b", 2},
        {false, 0, 1, true, "b,a,c", 0},  {false, 1, 1, false, "a,b,c", 1}, {false, 2, 3, false, "a,b,c", 1},
        {false, 3, 0, false, "a,b,c", 1}, {false, 0, -2, false, "a,b,c", 1}, {false, 0, 4, false, "a,b,c", 1},
        {true, 0, 1, true, "b,a,c", 0},   {true, 2, 0, true, "c,b,a", 1},  {true, 1, 1, false, "a,b,c", 1},
        {true, 0, 3, false, "a,b,c", 1},  {true, -1, 0, false, "a,b,c", 1},
    };
    for (const Case& c : cases) {
        strip.ResetTabs();
        AddTabs(strip, {"a", "b", "c"});
        strip.SetCurrent(1);
        bool done = c.swap ? strip.SwapTabs(c.a, c.b) : strip.MoveTab(c.a, c.b);
        std::string what = (c.swap ? "swap " : "move ") + std::to_string(c.a) + "," + std::to_string(c.b);
        EXPECT_EQ(done, c.done) << what;
        EXPECT_EQ(Texts(strip), c.order) << what;
        EXPECT_EQ(strip.GetCurrent(), c.current) << what;
        EXPECT_EQ(ShownPage(strip), c.current) << what;
    }
}

TEST_F(STabDocCtrlTest, TabsThatDoNotFitAreHiddenAndScrolledTo)
{
    for (int i = 0; i < 12; i++)
        strip.AddTab(("Document " + std::to_string(i)).c_str());
    // How many tabs fit depends on the font, so the test reads the count and only demands that
    // some fit and some do not.
    int count = strip.GetVisibleCount();
    ASSERT_GT(count, 1);
    ASSERT_LT(count, 12);
    EXPECT_EQ(strip.GetFirstVisible(), 0);
    int limit = strip.GetPrevRect().left - 1;
    for (int i = 0; i < 12; i++) {
        const RECT& rect = strip.GetTabRect(i);
        EXPECT_EQ(IsEmpty(rect), i >= count) << "tab " << i;
        if (i >= count)
            continue;
        EXPECT_LT(rect.right, limit) << "tab " << i;
        if (i > 0) {
            EXPECT_EQ(rect.left, strip.GetTabRect(i - 1).right + 1) << "one pixel apart";
        }
    }

    // The arrows scroll by one tab while there is more to show.
    strip.SendMessage(SWM_LCLICK, 0, Centre(strip.GetPrevRect()));
    EXPECT_EQ(strip.GetFirstVisible(), 0) << "not below 0";
    strip.SendMessage(SWM_LCLICK, 0, Centre(strip.GetNextRect()));
    EXPECT_EQ(strip.GetFirstVisible(), 1);
    EXPECT_TRUE(IsEmpty(strip.GetTabRect(0)));
    EXPECT_EQ(strip.GetTabRect(1).left, 0);
    // Twenty clicks are more than the twelve tabs could need, so the row must stop by itself. The
    // double-click message has to scroll as well, because a quick second press on the arrow
    // arrives as one.
    for (int i = 0; i < 20; i++)
        strip.SendMessage(WM_LBUTTONDBLCLK, 0, Centre(strip.GetNextRect()));
    EXPECT_EQ(strip.GetFirstVisible() + strip.GetVisibleCount(), 12) << "stops once the last tab shows";
    int last = strip.GetFirstVisible();
    strip.SendMessage(SWM_LCLICK, 0, Centre(strip.GetPrevRect()));
    EXPECT_EQ(strip.GetFirstVisible(), last - 1);

    // Deleting tabs keeps the first visible one a valid index.
    int first = strip.GetFirstVisible();
    // This leaves exactly as many tabs as the old first visible index, which is then one too far:
    // with first = 8, eight tabs remain and 7 is the highest index.
    while (strip.GetItemCount() > first)
        strip.DeleteTab(strip.GetItemCount() - 1);
    EXPECT_EQ(strip.GetFirstVisible(), first - 1);

    // A modified mark widens its tab.
    strip.ResetTabs();
    AddTabs(strip, {"one", "two"});
    LONG plain = strip.GetTabRect(0).right - strip.GetTabRect(0).left;
    strip.SetTabModified(0, true);
    EXPECT_TRUE(strip.IsTabModified(0));
    EXPECT_FALSE(strip.IsTabModified(1));
    EXPECT_FALSE(strip.IsTabModified(5));
    EXPECT_GT(strip.GetTabRect(0).right - strip.GetTabRect(0).left, plain);
}

TEST_F(STabDocCtrlTest, TheParentIsAskedBeforeASelection)
{
    AddTabs(strip, {"first", "second", "third"});
    strip.SetCurrent(0);
    LPARAM onThird = Centre(strip.GetTabRect(2));
    parent.answers[STabDocCtrl::NOTIFY_SELECT] = 1;
    parent.Forget();
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onThird);
    // The question packs the wanted index in the high word and the current one in the low word: 2
    // << 16 | 0 asks to go from tab 0 to tab 2. The answer 1 leaves the selection as it was.
    EXPECT_EQ(Heard(STabDocCtrl::NOTIFY_SELECT), std::vector<LPARAM>{(2 << 16) | 0});
    EXPECT_EQ(strip.GetCurrent(), 0) << "refused";

    parent.answers.erase(STabDocCtrl::NOTIFY_SELECT);
    parent.Forget();
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onThird);
    EXPECT_EQ(strip.GetCurrent(), 2);
    EXPECT_EQ(ShownPage(strip), 2);
    EXPECT_EQ(parent.MouseCodes(SCM_TABDOC), std::vector<int>{9}) << "the record after the strip's handling";

    // A click on the current tab or beside every tab asks nothing; the
    // record still goes to the parent.
    parent.Forget();
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onThird);
    // This point lies below the tab row, where a page covers the strip; sending the message
    // straight to the strip gets it there all the same.
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, strip.GetStripHeight() + 20));
    EXPECT_TRUE(Heard(STabDocCtrl::NOTIFY_SELECT).empty());
    EXPECT_EQ(parent.MouseCodes(SCM_TABDOC), (std::vector<int>{9, 9}));
    ASSERT_EQ(parent.mouse.size(), 2u);
    POINT screen = {200, strip.GetStripHeight() + 20};
    strip.ClientToScreen(&screen);
    EXPECT_EQ(parent.mouse[1].record.screenX, screen.x);
    EXPECT_EQ(parent.mouse[1].record.screenY, screen.y);

    // With no current tab the old index travels as 0xFFFF.
    strip.SetCurrent(-1);
    parent.Forget();
    // The right button selects like the left one. The missing current index -1 keeps its low 16
    // bits, 0xFFFF, and tab 1 is the wanted one in the high word.
    strip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, Centre(strip.GetTabRect(1)));
    EXPECT_EQ(Heard(STabDocCtrl::NOTIFY_SELECT), std::vector<LPARAM>{(1 << 16) | 0xFFFF});
    EXPECT_EQ(strip.GetCurrent(), 1);
}

TEST_F(STabDocCtrlTest, CloseButtonAndMiddleClickCloseOnlyTheCurrentTab)
{
    AddTabs(strip, {"a", "b", "c"});
    strip.SetCurrent(1);
    LPARAM onClose = Centre(strip.GetCloseRect());
    parent.answers[STabDocCtrl::NOTIFY_CLOSE] = 1;
    parent.Forget();
    strip.SendMessage(SWM_LCLICK, 0, onClose);
    EXPECT_EQ(Heard(STabDocCtrl::NOTIFY_CLOSE), std::vector<LPARAM>{1});
    EXPECT_EQ(Texts(strip), "a,b,c") << "refused";

    parent.answers.erase(STabDocCtrl::NOTIFY_CLOSE);
    strip.SendMessage(SWM_LCLICK, 0, onClose);
    EXPECT_EQ(Texts(strip), "a,c");
    EXPECT_EQ(strip.GetCurrent(), 1);

    // Middle button: down selects (asking first), up over the current tab
    // closes it; up over another tab closes nothing.
    parent.Forget();
    // Tab 1 is current, so a release over tab 0 without a press before it closes nothing.
    strip.SendMessage(WM_MBUTTONUP, 0, Centre(strip.GetTabRect(0)));
    EXPECT_TRUE(Heard(STabDocCtrl::NOTIFY_CLOSE).empty());
    strip.SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, Centre(strip.GetTabRect(0)));
    EXPECT_EQ(Heard(STabDocCtrl::NOTIFY_SELECT), std::vector<LPARAM>{(0 << 16) | 1});
    EXPECT_EQ(strip.GetCurrent(), 0);
    strip.SendMessage(WM_MBUTTONUP, 0, Centre(strip.GetTabRect(0)));
    EXPECT_EQ(Heard(STabDocCtrl::NOTIFY_CLOSE), std::vector<LPARAM>{0});
    EXPECT_EQ(Texts(strip), "c");
    // Three messages were sent but four codes arrive: the lone release gives the first, and the
    // press with its release the other three.
    EXPECT_EQ(parent.MouseCodes(SCM_TABDOC), (std::vector<int>{18, 10, 34, 18})) << "the SDK click as well";

    // The close button without a current tab, or switched off, does nothing.
    strip.SetCurrent(-1);
    parent.Forget();
    strip.SendMessage(SWM_LCLICK, 0, onClose);
    strip.SetCurrent(0);
    // With the close button off, the next arrow has its slot, so this click lands on the arrow and
    // must not ask for a close.
    strip.EnableCloseButton(false);
    strip.SendMessage(SWM_LCLICK, 0, onClose);
    EXPECT_TRUE(Heard(STabDocCtrl::NOTIFY_CLOSE).empty());
    EXPECT_EQ(Texts(strip), "c");
}

// A parent that deletes tabs while it is asked about a close: the strip
// closes the tab it asked about wherever it is then, and nothing when it
// has gone.
class ClosingParent : public ControlParent {
public:
    // The deletion happens inside the question, before the base class gives its answer, so the
    // strip's indices have shifted by the time the answer comes back.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == STabDocCtrl::NOTIFY_CLOSE && strip)
            strip->DeleteTab(deleteFirst);
        return ControlParent::OnMessage(msg, wParam, lParam);
    }
    STabDocCtrl* strip = nullptr;
    int deleteFirst = 0;
};

TEST_F(STabDocCtrlTest, AParentThatChangesTheTabsDuringACloseQuestion)
{
    ClosingParent other;
    ASSERT_TRUE(other.CreatePopup(40, 40, 400, 300, nullptr, WS_POPUP | WS_VISIBLE));
    STabDocCtrl held;
    RECT rect = Box(0, 0, 360, 200);
    ASSERT_TRUE(held.Create("", WS_VISIBLE, 0, &rect, other.GetHandle(), 1));
    other.strip = &held;
    AddTabs(held, {"a", "b", "c"});
    held.SetCurrent(2);
    other.deleteFirst = 0;
    // The question is about c at index 2. Deleting a leaves b and c, with c at 1 and b current by
    // the rule for deletions. Closing index 2 would do nothing and closing the current tab would
    // take b; only a strip that follows the tab itself ends with b.
    held.SendMessage(SWM_LCLICK, 0, Centre(held.GetCloseRect()));
    EXPECT_EQ(Texts(held), "b") << "a went in the question, c after it";

    AddTabs(held, {"d"});
    // b and d are there, and d at 1 is the current tab asked about. It goes during the question,
    // and b must not be closed in its stead.
    other.deleteFirst = 1;  // the asked tab itself
    held.SendMessage(SWM_LCLICK, 0, Centre(held.GetCloseRect()));
    EXPECT_EQ(Texts(held), "b");
    held.Destroy();
    other.Destroy();
}

TEST_F(STabDocCtrlTest, RightClickPopsTheMenuOnlyOverAnAllowedTab)
{
    MenuCountingStrip menuStrip;
    Make(menuStrip, 10, 10, 360, 200);
    AddTabs(menuStrip, {"a", "b"});
    LPARAM onA = Centre(menuStrip.GetTabRect(0));
    // Tab b was added last and is current, so no selection question comes in between and the empty
    // menu is the only thing that stops the pop-up.
    menuStrip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, Centre(menuStrip.GetTabRect(1)));
    EXPECT_EQ(menuStrip.menus, 0) << "an empty menu is not shown";

    menuStrip.AddMenuItem(301, "Close others");
    menuStrip.AddMenuItem(302, "Save");
    menuStrip.EnableMenuItem(302, false);
    menuStrip.EnableMenuItem(999, false);
    EXPECT_TRUE(menuStrip.GetMenu().IsDisabled(302));
    EXPECT_FALSE(menuStrip.GetMenu().IsDisabled(301));

    parent.answers[STabDocCtrl::NOTIFY_SELECT] = 1;
    menuStrip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, onA);
    EXPECT_EQ(menuStrip.menus, 0) << "selection refused";
    menuStrip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(250, 5));
    EXPECT_EQ(menuStrip.menus, 0) << "no tab there";
    parent.answers.erase(STabDocCtrl::NOTIFY_SELECT);
    menuStrip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, onA);
    EXPECT_EQ(menuStrip.menus, 1);
    EXPECT_EQ(menuStrip.GetCurrent(), 0);
    POINT screen = {PointX(onA), PointY(onA)};
    menuStrip.ClientToScreen(&screen);
    EXPECT_EQ(SMenu::s_popupX, screen.x);
    EXPECT_EQ(SMenu::s_popupY, screen.y);
    Pump();

    // A chosen item reaches the parent only while a tab is current.
    parent.Forget();
    // The menu's message is sent by hand, with the menu's address and the item number, because the
    // pop-up itself was closed without a choice. 301 is passed on while tab 0 is current; 302 is
    // dropped without one.
    menuStrip.SendMessage(SCM_MENU, reinterpret_cast<WPARAM>(&menuStrip.GetMenu()), 301);
    menuStrip.SetCurrent(-1);
    menuStrip.SendMessage(SCM_MENU, reinterpret_cast<WPARAM>(&menuStrip.GetMenu()), 302);
    // Heard() would expect the fixture's strip as the sender, so the messages of this strip are
    // picked out here.
    std::vector<LPARAM> chosen;
    for (const SeenMessage& seen : parent.seen)
        if (seen.msg == STabDocCtrl::NOTIFY_MENU)
            chosen.push_back(seen.lParam);
    EXPECT_EQ(chosen, std::vector<LPARAM>{301});
}

TEST_F(STabDocCtrlTest, TabsMoveIntoAnotherStripWithTheirPageContent)
{
    STabDocCtrl other;
    Make(other, 10, 220, 360, 70);
    EXPECT_FALSE(strip.AddDropControl(strip.GetHandle())) << "itself";
    HWND foreign = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 5, 5, Parent(), nullptr, nullptr, nullptr);
    EXPECT_FALSE(strip.AddDropControl(foreign)) << "no SDK window";
    EXPECT_TRUE(strip.AddDropControl(other.GetHandle()));
    EXPECT_FALSE(strip.AddDropControl(other.GetHandle())) << "listed already";
    EXPECT_EQ(strip.GetDropControlCount(), 1);
    DestroyWindow(foreign);

    AddTabs(strip, {"a", "b", "c"});
    AddTabs(other, {"x"});
    RecordingWnd content;
    // The content sits in the page of b, the tab that is moved, so its parent afterwards tells
    // whether the page took its content along.
    ASSERT_TRUE(content.CreateChildAt(strip.GetItemWindow(1)->GetHandle(), 0, 0, 20, 20));
    strip.SetCurrent(2);
    EXPECT_FALSE(strip.MoveTabTo(3, &other));
    EXPECT_FALSE(strip.MoveTabTo(0, nullptr));
    ASSERT_TRUE(strip.MoveTabTo(1, &other));
    EXPECT_EQ(Texts(strip), "a,c");
    EXPECT_EQ(strip.GetCurrent(), 1) << "the tab now at the moved one's place";
    EXPECT_EQ(Texts(other), "x,b");
    EXPECT_EQ(other.GetCurrent(), 1);
    EXPECT_EQ(ShownPage(other), 1);
    SWnd* page = other.GetItemWindow(1);
    // The handle is kept because the page goes with its tab below, and the check after the
    // deletion still has to compare with it.
    HWND pageHandle = page->GetHandle();
    EXPECT_EQ(page->GetParent(), other.GetHandle());
    EXPECT_EQ(content.GetParent(), page->GetHandle());
    RECT rect;
    GetWindowRect(page->GetHandle(), &rect);
    // The other strip is only 70 high, so its page gets 70 less the tab row, not the height it had
    // before.
    EXPECT_EQ(rect.bottom - rect.top, 70 - other.GetStripHeight()) << "laid out in its new strip";

    // The page's owner is the new strip: its messages are offered there.
    EXPECT_EQ(static_cast<STabDocCtrl::_SWnd*>(page)->GetStrip(), &other);

    // Deleting the tab leaves what its page held alive and parentless.
    other.DeleteTab(1);
    EXPECT_TRUE(IsWindow(content.GetHandle()));
    EXPECT_FALSE(content.IsVisible());
    EXPECT_NE(GetAncestor(content.GetHandle(), GA_PARENT), pageHandle);
    content.Destroy();

    strip.ResetDropControls();
    EXPECT_EQ(strip.GetDropControlCount(), 0);
}

TEST_F(STabDocCtrlTest, DestroyingTheStripKeepsThePagesContent)
{
    AddTabs(strip, {"a"});
    RecordingWnd content;
    // The content is a child of the page, itself a child of the strip: Windows would destroy it
    // with them unless it is let go first.
    ASSERT_TRUE(content.CreateChildAt(strip.GetItemWindow(0)->GetHandle(), 0, 0, 20, 20));
    strip.Destroy();
    EXPECT_EQ(strip.GetItemCount(), 0);
    EXPECT_TRUE(IsWindow(content.GetHandle()));
    content.Destroy();

    // A strip can be made again after its window went.
    Make(strip, 10, 10, 360, 200);
    EXPECT_EQ(strip.AddTab("again"), 0);
    EXPECT_TRUE(strip.IsCloseButtonEnabled());
}

// The drag follows the real mouse: another thread moves it and lets go.
TEST_F(STabDocCtrlTest, DraggingReordersAndDropsIntoAListedStrip)
{
    STabDocCtrl other;
    Make(other, 10, 220, 360, 70);
    strip.AddDropControl(other.GetHandle());
    AddTabs(strip, {"a", "b", "c"});
    strip.SetCurrent(0);

    // Plays one drag along a path in screen coordinates. The real press puts the button down in
    // the system's state, and the message sent further on starts the drag in the strip; that call
    // takes this thread until the release, so the other thread does the moving.
    auto drag = [&](const std::vector<POINT>& path) {
        POINT start = path.front();
        SetCursorPos(start.x, start.y);
        INPUT down = {};
        down.type = INPUT_MOUSE;
        down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &down, sizeof down);
        // The path is copied into the thread, and the first point is visited again before the
        // move; each pause lets the drag take notice of a position.
        std::thread mover([path] {
            for (const POINT& at : path) {
                Sleep(250);
                SetCursorPos(at.x, at.y);
            }
            Sleep(250);
            INPUT up = {};
            up.type = INPUT_MOUSE;
            up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(1, &up, sizeof up);
        });
        POINT client = start;
        strip.ScreenToClient(&client);
        strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
        mover.join();
        // The real input's own messages are not wanted here.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        }
    };
    auto screenOf = [](SWnd& window, LPARAM point) {
        POINT p = {PointX(point), PointY(point)};
        window.ClientToScreen(&p);
        return p;
    };

    POINT onA = screenOf(strip, Centre(strip.GetTabRect(0)));
    POINT onC = screenOf(strip, Centre(strip.GetTabRect(2)));
    parent.Forget();
    drag({onA, onC});
    EXPECT_EQ(Texts(strip), "b,c,a");
    EXPECT_EQ(strip.GetCurrent(), 2);
    // Later questions depend on how the moves fall, so only the first is checked: wanted index 2
    // in the high word, old index 0 in the low word.
    std::vector<LPARAM> moves = Heard(STabDocCtrl::NOTIFY_MOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), LPARAM((2 << 16) | 0)) << "asked before the first move";

    // A refused move ends the drag.
    parent.answers[STabDocCtrl::NOTIFY_MOVE] = 1;
    POINT onB = screenOf(strip, Centre(strip.GetTabRect(0)));
    // a is at index 2 now, so its point is worked out again. The refused drag leaves the layout
    // alone, and the next drag starts from the same point.
    onA = screenOf(strip, Centre(strip.GetTabRect(2)));
    drag({onA, onB});
    EXPECT_EQ(Texts(strip), "b,c,a");
    parent.answers.erase(STabDocCtrl::NOTIFY_MOVE);

    // Released over the listed strip: the tab moves there and is current.
    POINT inOther = screenOf(other, MAKELPARAM(100, 40));
    drag({onA, inOther});
    EXPECT_EQ(Texts(strip), "b,c");
    EXPECT_EQ(Texts(other), "a");
    EXPECT_EQ(other.GetCurrent(), 0);
}

TEST_F(STabDocCtrlTest, PaintingShowsTabsBandSeparatorsAndButtons)
{
    const COLORREF back = RGB(200, 0, 0), backSel = RGB(0, 200, 0), text = RGB(0, 0, 200),
                   textSel = RGB(255, 255, 255);
    strip.SetColors(back, backSel, SDK_COLOR_NONE);
    strip.SetTextColors(text, textSel);
    // The mouse is moved away first, because the strip frames the close button under it and that
    // would change the counted pixels.
    SetCursorPos(0, 0);
    {
        PrintedClient empty(strip);
        const RECT& close = strip.GetCloseRect();
        EXPECT_EQ(empty.At(5, 2), back);
        EXPECT_EQ(empty.Count(close, text), 0) << "no close button without a current tab";
        EXPECT_EQ(empty.At(5, strip.GetStripHeight() - 1), text) << "the band under the tabs";
    }
    AddTabs(strip, {"Alpha", "Beta"});
    strip.SetCurrent(0);
    const RECT current = strip.GetTabRect(0), other = strip.GetTabRect(1);
    PrintedClient printed(strip);
    EXPECT_EQ(printed.At(current.left + 1, current.top + 1), backSel);
    EXPECT_EQ(printed.At(other.left + 1, other.top + 1), back);
    // Font smoothing can blend the text colour into others, so the label is proved by the pixels
    // that differ from the background.
    EXPECT_GT(printed.CountOther(current, backSel), 3) << "the current label";
    EXPECT_GT(printed.CountOther(other, back), 3) << "the other label";
    int middle = (current.top + current.bottom) / 2;
    // The right edge of a rectangle is exclusive, so this is the one free column between the tabs.
    // The line leaves out the top, which keeps the background.
    EXPECT_EQ(printed.At(current.right, middle), text) << "separator";
    EXPECT_EQ(printed.At(current.right, current.top), back) << "separator starts below the margin";
    EXPECT_EQ(printed.At(other.right + 5, middle), back) << "strip past the tabs";

    const RECT& close = strip.GetCloseRect();
    EXPECT_GT(printed.Count(close, text), 4) << "the cross";
    EXPECT_EQ(printed.At(close.left, middle), back) << "no frame without the mouse";
    EXPECT_EQ(printed.Count(strip.GetNextRect(), text), 0) << "every tab shown: no arrows";
    EXPECT_EQ(printed.Count(strip.GetPrevRect(), text), 0);

    // The mouse over the close button frames it.
    POINT over = {PointX(Centre(close)), PointY(Centre(close))};
    strip.ClientToScreen(&over);
    SetCursorPos(over.x, over.y);
    PrintedClient hovered(strip);
    EXPECT_EQ(hovered.At(close.left, (close.top + close.bottom) / 2), text);
    EXPECT_EQ(hovered.At(close.left, close.top), text);
    SetCursorPos(0, 0);

    // Overflowing tabs show the next arrow; after scrolling, the previous.
    for (int i = 0; i < 12; i++)
        strip.AddTab("Overflowing tab");
    // One click hides the first tab on the left while others remain hidden on the right, so both
    // arrows have something to scroll to.
    strip.SendMessage(SWM_LCLICK, 0, Centre(strip.GetNextRect()));
    PrintedClient scrolled(strip);
    EXPECT_GT(scrolled.Count(strip.GetNextRect(), text), 4);
    EXPECT_GT(scrolled.Count(strip.GetPrevRect(), text), 4);
}

}  // namespace
