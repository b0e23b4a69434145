// TabDoc through the engine: the fixture program makes two strips and two
// dialogs for their pages; the tests compare the members with the SDK strip
// and drive the events with the notifications the strip sends its dialog.
#include <windows.h>

#include <string>

#include "ClassProgramFixture.h"
#include "STabDocCtrl.h"

using scripthost::Int;

// The release build's test host does not compile programs that use the
// dialog and control classes yet: the programs run in the diagnostic build.

namespace {

// Fixture for the program "tabdoc". SetUp takes the dialog, the two strips and the two page
// dialogs from the program by index and turns the strips' handles back into their SDK objects, so
// a test can ask the script through Answer and the object through strip, then compare both.
// Notified plays the strip's part towards the dialog without touching the strip.
class TabDocControlTest : public classprogram::ClassProgramTest {
protected:
    TabDocControlTest() : ClassProgramTest("tabdoc") {}

    // A fatal failure in the base SetUp only leaves that function, so it has to be asked for here;
    // otherwise the handles would be taken from a program that did not start. The strips are
    // checked for null before GetControlType goes through the pointer.
    void SetUp() override
    {
        ClassProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        dialog = Handle(0);
        // FromHandle answers a plain SWnd and static_cast checks nothing at run time, so the
        // control type asserted at the end of SetUp is what confirms the class of this strip.
        strip = static_cast<STabDocCtrl*>(SWnd::FromHandle(Handle(1)));
        other = static_cast<STabDocCtrl*>(SWnd::FromHandle(Handle(2)));
        pageA = Handle(3);
        pageB = Handle(4);
        ASSERT_TRUE(IsWindow(dialog) && IsWindow(pageA) && IsWindow(pageB));
        ASSERT_TRUE(strip && other);
        ASSERT_EQ(SCT_TABDOC, strip->GetControlType());
    }

    // The log of one notification of the strip to its dialog; *answer is
    // what the dialog answered.
    std::string Notified(UINT msg, LPARAM lParam, LRESULT* answer = nullptr)
    {
        // Cleared first, so that the answer holds only what this one message caused. SendMessageA
        // returns after the dialog has handled it, so the log is complete when it is read.
        Answer("ClearLog");
        // The dialog gets the SDK object in wParam, not the window handle.
        LRESULT got = SendMessageA(dialog, msg, reinterpret_cast<WPARAM>(strip), lParam);
        if (answer)
            *answer = got;
        return Answer("Log");
    }

    HWND dialog = nullptr, pageA = nullptr, pageB = nullptr;
    STabDocCtrl* strip = nullptr;
    STabDocCtrl* other = nullptr;
};

TEST_F(TabDocControlTest, TabMembersFollowTheStrip)
{
    // Here sel is the current tab before the call, and want is the tabs in order followed by the
    // current index afterwards. The current tab travels with its label: with b current, Move 2 to
    // 0 gives c,a,b and index 2. Deleting makes the tab that takes the place current, or the last
    // one: Delete 1 with a current gives a,c and index 1. Target 3 of Move means the end; other
    // bad indexes change nothing, except that Select 7 leaves no tab current.
    struct Case {
        int sel;
        const char* function;
        int a, b;
        const char* want;
    } cases[] = {
        {0, "Delete", 2, 0, "a,b,1"},        {2, "Delete", 2, 0, "a,b,1"},
        {0, "Delete", 1, 0, "a,c,1"},        {0, "Delete", 5, 0, "a,b,c,0"},
        {1, "MoveLast", 0, 0, "b,c,a,0"},    {1, "Move", 2, 0, "c,a,b,2"},
        {1, "Move", 0, 3, "b,c,a,0"},        {1, "Move", 1, 1, "a,b,c,1"},
        {1, "Move", 0, -2, "a,b,c,1"},       {1, "Move", 3, 0, "a,b,c,1"},
        {0, "Swap", 0, 2, "c,b,a,2"},        {0, "Swap", 1, 1, "a,b,c,0"},
        {0, "Swap", 0, 3, "a,b,c,0"},        {0, "Select", 7, 0, "a,b,c,-1"},
        {-1, "Select", 2, 0, "a,b,c,2"},
    };
    for (const Case& c : cases) {
        Answer("Three", {Int(c.sel)});
        // Move and Swap take two numbers; the other functions get only a, so b is unused in their
        // rows. Whole names are compared, which keeps MoveLast out.
        bool pair = std::string(c.function) == "Move" || std::string(c.function) == "Swap";
        std::string got = pair ? Answer(c.function, {Int(c.a), Int(c.b)}) : Answer(c.function, {Int(c.a)});
        EXPECT_EQ(c.want, got) << c.function << " " << c.a << "," << c.b;
        // Starts at -1 to agree with GetCurrent when no tab is current, as after Select 7. The
        // loop reads each page's own style bit, which does not depend on whether the parents are
        // visible.
        int shown = -1;
        for (int i = 0; i < strip->GetItemCount(); i++)
            if (strip->GetItemWindow(i)->GetStyle() & WS_VISIBLE)
                shown = i;
        EXPECT_EQ(strip->GetCurrent(), shown) << c.function << ": only the current page shows";
    }

    EXPECT_EQ("010 c,a,b,0 330-1 C[][] C*,a,b,d,30 C,a,b,d,3", Answer("Inserts"));
    // These three lines read the strip as "Inserts" left it, so they belong directly after that
    // call.
    EXPECT_EQ(SString("C"), strip->GetTabText(0));
    EXPECT_EQ(4, strip->GetItemCount());
    EXPECT_EQ(4, strip->GetItem(3)->value);
    EXPECT_EQ("110011", Answer("Flags"));
    EXPECT_TRUE(strip->IsCloseButtonEnabled());
    EXPECT_EQ("-10 02", Answer("Visible"));
    EXPECT_EQ("10", Answer("DropTargets")) << "itself and a second listing leave the count";
    // Covers the out-of-range rows above as well: an index such as 5 or 7 is ignored without an
    // error record.
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TabDocControlTest, DialogsLiveInThePagesAndTravelWithTheirTabs)
{
    EXPECT_EQ("10010011", Answer("Pages"));
    SWnd* page0 = strip->GetItemWindow(0);
    SWnd* page1 = strip->GetItemWindow(1);
    // Kept for the comparison after DeleteAll, which must not go through page0 once its tab is
    // removed.
    HWND page0Handle = page0->GetHandle();
    EXPECT_EQ(page0->GetHandle(), GetParent(pageA));
    EXPECT_EQ(page1->GetHandle(), GetParent(pageB));
    // With the two tolerated bits masked out, exactly WS_CHILD must remain, so a caption, border
    // or popup style left on the dialog fails here.
    EXPECT_EQ(DWORD(WS_CHILD), DWORD(GetWindowLongA(pageA, GWL_STYLE)) & ~DWORD(WS_VISIBLE | WS_CLIPSIBLINGS));
    EXPECT_EQ(0, GetWindowLongA(pageA, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE);
    EXPECT_TRUE(IsWindowVisible(pageA)) << "tab 0 is current";
    EXPECT_FALSE(IsWindowVisible(pageB)) << "its tab is not";
    RECT rect;
    // A client rectangle starts at 0,0, so right and bottom are the width and height to compare
    // with the page.
    GetClientRect(pageA, &rect);
    EXPECT_EQ(page0->GetClientWidth(), rect.right);
    EXPECT_EQ(page0->GetClientHeight(), rect.bottom);

    // The dialog grows with the strip.
    strip->SetSize(strip->GetWidth() + 40, strip->GetHeight() + 20);
    GetClientRect(pageA, &rect);
    EXPECT_EQ(page0->GetClientWidth(), rect.right);
    EXPECT_EQ(page0->GetClientHeight(), rect.bottom);

    // The tab goes into the other strip with its dialog.
    strip->SetCurrent(1);
    EXPECT_TRUE(IsWindowVisible(pageB));
    // Has to succeed before the next lines, which reach into the other strip's first tab. There b
    // is the only tab and current, hence "b,0".
    ASSERT_TRUE(strip->MoveTabTo(1, other));
    EXPECT_EQ("b,0", Answer("OtherState"));
    EXPECT_EQ(other->GetItemWindow(0)->GetHandle(), GetParent(pageB));

    // Removing every tab leaves the dialogs alive, hidden and parentless.
    Answer("DeleteAll");
    EXPECT_TRUE(IsWindow(pageA));
    EXPECT_FALSE(IsWindowVisible(pageA));
    // GA_PARENT gives the real parent; GetParent could answer an owner for a window that is no
    // longer a child.
    EXPECT_NE(page0Handle, GetAncestor(pageA, GA_PARENT));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TabDocControlTest, NotificationsFireTheirEvents)
{
    Answer("Pages");  // A in page 0, B in page 1
    strip->AddTab("third");
    // Tab 1 being current is what puts the 1 into "menu1,55;" below.
    strip->SetCurrent(1);
    MouseEventRecord record = {9, 3, 4, 103, 104};
    // For select and move the low word of lParam is the first number in the log and the high word
    // the second: (1 << 16) | 2 logs "move2,1;". The words are read unsigned, so 0xFFFF logs as
    // 65535. Only select, move and close pass a refusal on; the mouse and menu rows answer 0
    // although refuse is 1. Tab 2 has no dialog and tab 9 does not exist, and both close events
    // report "none".
    struct Case {
        UINT msg;
        LPARAM lParam;
        int refuse;
        const char* want;
        bool refused;
    } cases[] = {
        {SCM_TABDOC, reinterpret_cast<LPARAM>(&record), 1, "button9,3,4;", false},
        {STabDocCtrl::NOTIFY_SELECT, (2 << 16) | 0xFFFF, 0, "select65535,2;", false},
        {STabDocCtrl::NOTIFY_SELECT, (0 << 16) | 1, 5, "select1,0;", true},
        {STabDocCtrl::NOTIFY_MOVE, (1 << 16) | 2, 0, "move2,1;", false},
        {STabDocCtrl::NOTIFY_MOVE, (0 << 16) | 2, 1, "move2,0;", true},
        {STabDocCtrl::NOTIFY_CLOSE, 0, 0, "close0,A;", false},
        {STabDocCtrl::NOTIFY_CLOSE, 1, 1, "close1,B;", true},
        {STabDocCtrl::NOTIFY_CLOSE, 2, 0, "close2,none;", false},
        {STabDocCtrl::NOTIFY_CLOSE, 9, 0, "close9,none;", false},
        {STabDocCtrl::NOTIFY_MENU, 55, 1, "menu1,55;", false},
    };
    for (const Case& c : cases) {
        Answer("Refuse", {Int(c.refuse)});
        LRESULT answer = 0;
        EXPECT_EQ(c.want, Notified(c.msg, c.lParam, &answer)) << "message 0x" << std::hex << c.msg;
        EXPECT_EQ(c.refused, answer != 0) << "message 0x" << std::hex << c.msg;
    }
    EXPECT_EQ("a,b,c,third,1", Answer("State")) << "the notifications alone change nothing";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TabDocControlTest, TheUsersActionsAskTheScript)
{
    Answer("Pages");
    Answer("Select", {Int(0)});
    Answer("Refuse", {Int(1)});
    // The middle of the close button, packed as the client coordinates a mouse message carries.
    LPARAM onClose = MAKELPARAM((strip->GetCloseRect().left + strip->GetCloseRect().right) / 2,
                                (strip->GetCloseRect().top + strip->GetCloseRect().bottom) / 2);
    // The first 18 characters are the close event and the start of the button event, 9 each. The
    // rest is the click position, which depends on the layout.
    EXPECT_EQ("close0,A;button33,", LogAfter(strip->GetHandle(), SWM_LCLICK, 0, onClose).substr(0, 18));
    EXPECT_EQ("a,b,c,0", Answer("State")) << "kept";
    Answer("Refuse", {Int(0)});
    LogAfter(strip->GetHandle(), SWM_LCLICK, 0, onClose);
    EXPECT_EQ("b,c,0", Answer("State")) << "closed";
    EXPECT_TRUE(IsWindow(pageA));
    EXPECT_FALSE(IsWindowVisible(pageA));

    // Asked for after the close, when the tabs have moved up: index 1 is now c.
    const RECT& tab = strip->GetTabRect(1);
    LPARAM onTab = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    std::string log = LogAfter(strip->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, onTab);
    // Tab 0 was current, so the event names the tab left first and the new one second. It must
    // come before the button event, hence position 0.
    EXPECT_EQ(0u, log.find("select0,1;button9,")) << log;
    EXPECT_EQ("b,c,1", Answer("State"));

    // The middle button selects, then closes the tab it is released on.
    const RECT& first = strip->GetTabRect(0);
    LPARAM onFirst = MAKELPARAM((first.left + first.right) / 2, (first.top + first.bottom) / 2);
    // Tab 1 is current at this point, so the press has to select tab 0 before the release closes
    // it.
    LogAfter(strip->GetHandle(), WM_MBUTTONDOWN, MK_MBUTTON, onFirst);
    log = LogAfter(strip->GetHandle(), WM_MBUTTONUP, 0, onFirst);
    EXPECT_NE(std::string::npos, log.find("close0,B;")) << log;
    EXPECT_EQ("c,0", Answer("State"));

    // Menu choices reach the script with the current tab.
    strip->AddMenuItem(700, "Item");
    // The message goes to the strip itself, with the menu's address in wParam and the item's id in
    // lParam; the strip adds the current tab, 0.
    log = LogAfter(strip->GetHandle(), SCM_MENU, reinterpret_cast<WPARAM>(&strip->GetMenu()), 700);
    EXPECT_EQ("menu0,700;", log);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
// Each member fails with its record when the program asks for every check.
TEST_F(TabDocControlTest, ChecksReportWhenAsked)
{
    struct Case {
        const char* function;
        int code;
    } cases[] = {
        {"NoWindow", 3013},      {"DropWithoutTarget", 3002}, {"DropOnUnmade", 3013},
        {"AttachNothing", 3002}, {"AttachUnmade", 3013},
    };
    // ErrorOfCall runs the function and gives the code of the error it raised.
    for (const Case& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
}
#endif  // MIVOKA_DIAGNOSTIC

TEST_F(TabDocControlTest, WithoutChecksTheSameCallsDoNothing)
{
    // Must precede the calls: with the checks on, the same functions fail with the codes of the
    // test above.
    host.SetOptions(0);
    EXPECT_EQ("-1-1-1-10[]", Answer("NoWindowAnswers"));
    EXPECT_EQ(0, Number("DropWithoutTarget"));
    EXPECT_EQ(0, Number("DropOnUnmade"));
    EXPECT_EQ(0, Number("AttachNothing"));
    EXPECT_EQ(0, Number("AttachUnmade"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace
