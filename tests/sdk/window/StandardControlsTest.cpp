/*
 * Checks the wrappers of the standard Windows controls, mostly as children of a parent window that
 * records what it receives. The tests drive a control by its own methods or by window messages,
 * then read back its state, the native control's state or the parent's record. Mouse records reach
 * the parent under the control's own message number, and its action, such as a click or a new
 * selection, under that number plus one. The parent's record keeps growing, so tests that count
 * messages after earlier traffic call parent.Forget() first.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SControlBarCtrl.h"
#include "SExternCtrl.h"
#include "SProgressCtrl.h"
#include "SScrollCtrl.h"
#include "SSliderCtrl.h"
#include "SStaticCtrl.h"
#include "SStatusBarCtrl.h"
#include "SStringArray.h"
#include "STabCtrl.h"

namespace {

using StandardControlsTest = ControlTest;

TEST_F(StandardControlsTest, ButtonClickSendsThreeRecordsAndTheClickedMessage)
{
    SButtonCtrl button;
    RECT rect = Box(10, 10, 80, 24);
    ASSERT_TRUE(button.Create("Go", WS_VISIBLE, 0, &rect, Parent(), 7));
    EXPECT_EQ(button.GetControlType(), SCT_BUTTON);
    EXPECT_TRUE(button.GetStyle() & WS_CHILD);

    Click(button, 5, 6);
    std::vector<int> codes = parent.MouseCodes(SCM_BUTTON);
    // Sorting leaves the order of the three records out of the check; only the set of codes
    // matters.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{9, 17, 33}));
    ASSERT_FALSE(parent.mouse.empty());
    const MouseEventRecord& down = parent.mouse[0].record;
    // The expected screen point is worked out from the same client point, so the check holds
    // wherever the window stands.
    POINT screen = {5, 6};
    ClientToScreen(button.GetHandle(), &screen);
    EXPECT_EQ(down.clientX, 5);
    EXPECT_EQ(down.clientY, 6);
    EXPECT_EQ(down.screenX, screen.x);
    EXPECT_EQ(down.screenY, screen.y);
    ASSERT_EQ(parent.Count(SCM_BUTTON + 1), 1);
    EXPECT_EQ(parent.Last(SCM_BUTTON + 1)->wParam, reinterpret_cast<WPARAM>(&button));
}

// Uses one table for nine kinds of control: the same two mouse messages must come out with the
// same codes, but under a different message number for each kind.
TEST_F(StandardControlsTest, EveryForwardingControlSendsItsOwnMouseMessage)
{
    SButtonCtrl button;
    SCheckCtrl check;
    SRadioCtrl radio;
    SGroupCtrl group;
    SProgressCtrl progress;
    SScrollCtrl scroll;
    SSliderCtrl slider;
    STabCtrl tab;
    SStatusBarCtrl status;
    struct Case {
        SWnd* control;
        bool created;
        UINT msg;
    };
    RECT rect = Box(0, 0, 60, 30);
    // The Create calls run while the table is being filled, so all the controls exist before the
    // loop starts, and a failed one is reported there by its message number.
    Case cases[] = {
        {&button, button.Create("b", WS_VISIBLE, 0, &rect, Parent(), 1), SCM_BUTTON},
        {&check, check.Create("c", WS_VISIBLE, 0, &rect, Parent(), 2), SCM_CHECK},
        {&radio, radio.Create("r", WS_VISIBLE, 0, &rect, Parent(), 3), SCM_RADIO},
        {&group, group.Create("g", WS_VISIBLE, 0, &rect, Parent(), 4), SCM_GROUP},
        {&progress, progress.Create("", WS_VISIBLE, 0, &rect, Parent(), 5), SCM_PROGRESS},
        {&scroll, scroll.Create("", WS_VISIBLE, 0, &rect, Parent(), 6), SCM_SCROLL},
        {&slider, slider.Create("", WS_VISIBLE, 0, &rect, Parent(), 7), SCM_SLIDER},
        {&tab, tab.Create("", WS_VISIBLE, 0, &rect, Parent(), 8), SCM_TAB},
        {&status, status.Create("", WS_VISIBLE, 0, nullptr, Parent(), 9), SCM_STATUSBAR},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.created) << "message " << std::hex << c.msg;
        parent.Forget();
        // The right and middle buttons avoid the tracking loop that a native scroll bar enters on
        // a left press.
        c.control->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 4));
        c.control->SendMessage(WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(3, 4));
        EXPECT_EQ(parent.MouseCodes(c.msg), (std::vector<int>{12, 66})) << "message " << std::hex << c.msg;
        // MouseCodes looks at one message number, while this size counts every mouse record, so a
        // record sent under another control's number would show up here.
        ASSERT_EQ(parent.mouse.size(), 2u);
        EXPECT_EQ(parent.Last(c.msg)->wParam, reinterpret_cast<WPARAM>(c.control));
        // Completes the right press before the next control has its turn. The record it may leave
        // is dropped by the next Forget.
        c.control->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
    }
}

TEST_F(StandardControlsTest, ControlOnAForeignParentSendsNothingAndStillWorks)
{
    // A plain system window as parent, with no wrapper object of the SDK behind it that could take
    // the control's records.
    HWND foreign = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(foreign);
    SCheckCtrl check;
    RECT rect = Box(0, 0, 100, 20);
    ASSERT_TRUE(check.Create("c", WS_VISIBLE, 0, &rect, foreign, 1));
    check.SendMessage(BM_CLICK);
    // Sets the state outright, so the next check does not depend on what the click did to the box.
    check.SetCheck(1);
    EXPECT_TRUE(check.IsChecked());
    EXPECT_TRUE(parent.mouse.empty());
    // The control goes before its parent, since DestroyWindow on the parent would take the child
    // window with it.
    check.Destroy();
    DestroyWindow(foreign);
}

TEST_F(StandardControlsTest, CheckBoxIsToggledBeforeTheParentHears)
{
    SCheckCtrl check;
    RECT rect = Box(10, 10, 100, 20);
    ASSERT_TRUE(check.Create("c", WS_VISIBLE, 0, &rect, Parent(), 3));
    struct Case {
        int before;
        int after;
    } cases[] = {{1, 0}, {0, 1}};
    for (const Case& c : cases) {
        check.SetCheck(c.before);
        ASSERT_EQ(check.GetCheck(), c.before);
        // Forgetting after SetCheck leaves only what the click itself sends to be counted.
        parent.Forget();
        check.SendMessage(BM_CLICK);
        EXPECT_EQ(check.GetCheck(), c.after) << "from " << c.before;
        ASSERT_EQ(parent.Count(SCM_CHECK + 1), 1) << "from " << c.before;
        // The message carries the new state, not the old one: a click on a checked box reports 0.
        EXPECT_EQ(parent.Last(SCM_CHECK + 1)->lParam, c.after);
    }
}

// Starts with every radio checked, which normal use would not produce, so that each one cleared
// later can be put down to the selection just made.
TEST_F(StandardControlsTest, RadioSelectionUnchecksOnlyItsGroup)
{
    SRadioCtrl radios[5];
    // Radios 0, 1 and 4 share group 2, radio 2 is alone in group 3, and radio 3 has -1.
    int groups[5] = {2, 2, 3, -1, 2};
    for (int i = 0; i < 5; i++) {
        RECT rect = Box(10, 10 + 22 * i, 100, 20);
        ASSERT_TRUE(radios[i].Create("r", WS_VISIBLE, 0, &rect, Parent(), 10 + i));
        radios[i].SetGroup(groups[i]);
    }
    // A radio of group 2 on another parent is not a sibling.
    SRadioCtrl stranger;
    RECT away = Box(0, 0, 50, 20);
    SButtonCtrl box;
    ASSERT_TRUE(box.Create("", WS_VISIBLE, 0, &away, Parent(), 30));
    ASSERT_TRUE(stranger.Create("s", 0, 0, &away, box.GetHandle(), 31));
    stranger.SetGroup(2);
    // BM_SETCHECK changes one button and leaves its siblings alone, so several radios of a group
    // can be checked at once.
    for (SRadioCtrl& radio : radios)
        radio.SendMessage(BM_SETCHECK, BST_CHECKED);
    stranger.SendMessage(BM_SETCHECK, BST_CHECKED);

    radios[0].Select();
    // Selecting radio 0 clears 1 and 4, the others of group 2, and leaves 2 and 3 as they were.
    bool afterGroup2[5] = {true, false, true, true, false};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(radios[i].IsChecked(), afterGroup2[i]) << "radio " << i;
    EXPECT_TRUE(stranger.IsChecked());

    // Group 2 now has two checked radios, 0 and 1. Selecting radio 3, whose group is -1, must
    // clear neither.
    radios[1].SendMessage(BM_SETCHECK, BST_CHECKED);
    radios[3].Select();
    EXPECT_TRUE(radios[0].IsChecked());
    EXPECT_TRUE(radios[1].IsChecked());

    parent.Forget();
    radios[4].SendMessage(BM_CLICK);
    // The click checks radio 4 and clears 0 and 1, so a real click follows the same group rule as
    // Select.
    bool afterClick[5] = {false, false, true, true, true};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(radios[i].IsChecked(), afterClick[i]) << "radio " << i;
    ASSERT_EQ(parent.Count(SCM_RADIO + 1), 1);
    EXPECT_EQ(parent.Last(SCM_RADIO + 1)->lParam, 1);
}

TEST_F(StandardControlsTest, BackgroundBrushesFollowTheBackgroundColour)
{
    SButtonCtrl button;
    SCheckCtrl check;
    SRadioCtrl radio;
    SSliderCtrl slider;
    SScrollCtrl scroll;
    SGroupCtrl group;
    RECT rect = Box(0, 0, 50, 20);
    ASSERT_TRUE(button.Create("", 0, 0, &rect, Parent(), 1));
    ASSERT_TRUE(check.Create("", 0, 0, &rect, Parent(), 2));
    ASSERT_TRUE(radio.Create("", 0, 0, &rect, Parent(), 3));
    ASSERT_TRUE(slider.Create("", 0, 0, &rect, Parent(), 4));
    ASSERT_TRUE(scroll.Create("", 0, 0, &rect, Parent(), 5));
    ASSERT_TRUE(group.Create("", 0, 0, &rect, Parent(), 6));
    // Pairs each control with the colour handler to call on it. Calling the handler directly gives
    // the brush at once, without waiting for the control to paint.
    struct Slot {
        SWnd* control;
        HBRUSH (SWnd::*handler)(HDC);
    } slots[] = {
        {&button, &SWnd::OnCtlColorBtn},       {&check, &SWnd::OnCtlColorStatic},
        {&radio, &SWnd::OnCtlColorStatic},     {&slider, &SWnd::OnCtlColorStatic},
        {&scroll, &SWnd::OnCtlColorScrollBar}, {&group, &SWnd::OnCtlColorStatic},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Slot& slot : slots) {
        int type = slot.control->GetControlType();
        // The three kinds of background give three answers: no colour gives no brush, transparent
        // gives the stock hollow brush, and a real colour gives a brush of that colour.
        slot.control->SetBackColor(SDK_COLOR_NONE);
        EXPECT_EQ((slot.control->*slot.handler)(dc), nullptr) << "type " << type;
        slot.control->SetBackColor(SDK_COLOR_TRANSPARENT);
        EXPECT_EQ((slot.control->*slot.handler)(dc), GetStockObject(NULL_BRUSH)) << "type " << type;
        slot.control->SetBackColor(RGB(10, 20, 30));
        HBRUSH brush = (slot.control->*slot.handler)(dc);
        LOGBRUSH logBrush = {};
        // GetObject also fails on a null or deleted brush, so this covers the handle before its
        // colour is read.
        ASSERT_TRUE(GetObjectA(brush, sizeof(logBrush), &logBrush)) << "type " << type;
        EXPECT_EQ(logBrush.lbColor, RGB(10, 20, 30)) << "type " << type;
    }
    // One device context serves the whole loop, so this reads what the handlers have left in it.
    EXPECT_EQ(GetBkColor(dc), RGB(10, 20, 30)) << "the scroll bar and group box set the text background";
    // The group box takes its text colour as alpha, red, green, blue, while GDI keeps red in the
    // lowest byte. 0xFF102030 must therefore reach the device context as 0x00302010, which is
    // RGB(0x10, 0x20, 0x30).
    group.SetTextColor(0xFF102030);
    group.OnCtlColorStatic(dc);
    EXPECT_EQ(GetTextColor(dc), RGB(0x10, 0x20, 0x30));
    DeleteDC(dc);
}

TEST_F(StandardControlsTest, GroupBoxTextColourStartsAsTheSystemButtonText)
{
    SGroupCtrl group;
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    // Builds the alpha-first form from a GDI colour by swapping red and blue and setting full
    // alpha: 0x00302010 would become 0xFF102030. The group box has no window here, so the value is
    // there from construction.
    EXPECT_EQ(group.GetTextColor(), 0xFF000000u | (GetRValue(text) << 16) | (GetGValue(text) << 8) | GetBValue(text));
}

// An unknown kind is stored as 0, not cut down to the nearest known one: 3 gives 0 although 1 and
// 2 are both kept, and 11 gives 0 although 10 is kept. No window is needed for this.
TEST_F(StandardControlsTest, StaticEdgeKeepsOnlyKnownKinds)
{
    SStaticCtrl edge;
    struct Case {
        int given;
        int stored;
    } cases[] = {{1, 1}, {2, 2}, {3, 0}, {4, 4}, {7, 0}, {9, 9}, {10, 10}, {11, 0}, {0, 0}, {-6, 0}};
    for (const Case& c : cases) {
        edge.SetEdge(c.given);
        EXPECT_EQ(edge.GetEdge(), c.stored) << "kind " << c.given;
    }
}

TEST_F(StandardControlsTest, StaticPaintsItsBackgroundAndEdge)
{
    SStaticCtrl edge;
    RECT rect = Box(10, 10, 40, 30);
    ASSERT_TRUE(edge.Create("ignored", WS_VISIBLE, 0, &rect, Parent(), 1));
    // The text given to Create does not become the control's text.
    EXPECT_EQ(edge.GetText(), SString(""));
    EXPECT_TRUE(edge.GetStyle() & SS_OWNERDRAW);
    EXPECT_EQ(edge.GetBackColor(), GetSysColor(COLOR_BTNFACE));
    edge.SetBackColor(RGB(0, 200, 0));
    edge.SetEdge(EDGE_SUNKEN);
    edge.SetEdgeFlags(BF_RECT);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context. A new memory context holds a monochrome
    // bitmap, and one compatible with it would lose the green checked below.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // WM_PRINTCLIENT makes the control paint into the given context, so the pixels do not depend
    // on what covers the window on screen.
    edge.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    // The bitmap is 40 by 30, so this is its centre, well inside the edge drawn along the four
    // sides.
    EXPECT_EQ(GetPixel(memory, 20, 15), RGB(0, 200, 0));
    EXPECT_NE(GetPixel(memory, 0, 0), RGB(0, 200, 0)) << "the edge covers the corner";
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(StandardControlsTest, ProgressAndSliderRanges)
{
    SProgressCtrl progress;
    SSliderCtrl slider;
    RECT rect = Box(10, 10, 200, 30);
    ASSERT_TRUE(progress.Create("", WS_VISIBLE, 0, &rect, Parent(), 1));
    PBRANGE range = {};
    progress.SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
    // A negative low end tells a full range from one packed into 16-bit words, where -5 would read
    // back as 65531.
    progress.SetRange(-5, 5000);
    progress.SendMessage(PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, -5);
    EXPECT_EQ(range.iHigh, 5000);

    ASSERT_TRUE(slider.Create("", WS_VISIBLE, 0, &rect, Parent(), 2));
    slider.SetRange(10, 20, true);
    EXPECT_EQ(slider.SendMessage(TBM_GETRANGEMIN), 10);
    EXPECT_EQ(slider.SendMessage(TBM_GETRANGEMAX), 20);
}

TEST_F(StandardControlsTest, SliderMovesReachTheParentWithTheEndOfScroll)
{
    SSliderCtrl slider;
    RECT rect = Box(10, 10, 200, 30);
    ASSERT_TRUE(slider.Create("", WS_VISIBLE, 0, &rect, Parent(), 2));
    LPARAM from = reinterpret_cast<LPARAM>(slider.GetHandle());
    // A native slider reports its moves to its parent as WM_HSCROLL with its own handle in lParam.
    // Sending that by hand tests the way from the parent back to the slider and on to its
    // notification.
    parent.SendMessage(WM_HSCROLL, TB_LINEDOWN, from);
    parent.SendMessage(WM_HSCROLL, TB_ENDTRACK, from);
    // Both messages count: the step and the end of tracking are each passed on.
    EXPECT_EQ(parent.Count(SCM_SLIDER + 1), 2);
}

TEST_F(StandardControlsTest, ComboOperations)
{
    SComboCtrl combo;
    RECT rect = Box(10, 10, 150, 200);
    ASSERT_TRUE(combo.Create("", WS_VISIBLE | CBS_DROPDOWNLIST, 0, &rect, Parent(), 1));
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_FALSE(combo.SetCurSel(0)) << "an empty combo has nothing to select";
    // InsertItem returns the new item's index, and -1 appends. Inserting Alpha at 0 then pushes
    // Beta to 1.
    EXPECT_EQ(combo.InsertItem(-1, "Beta"), 0);
    EXPECT_EQ(combo.InsertItem(0, "Alpha"), 0);
    SStringArray more;
    more.Add("Gamma");
    more.Add("Delta");
    // InsertItems returns how many items it added, not an index. A negative position appends,
    // giving Alpha, Beta, Gamma, Delta; the next call at 1 puts a second pair between Alpha and
    // Beta.
    EXPECT_EQ(combo.InsertItems(&more, -5), 2);
    EXPECT_EQ(combo.InsertItems(&more, 1), 2);
    EXPECT_EQ(combo.InsertItems(nullptr, 0), 0);
    const char* expected[] = {"Alpha", "Gamma", "Delta", "Beta", "Gamma", "Delta"};
    ASSERT_EQ(combo.GetCount(), 6);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(combo.GetItemText(i), SString(expected[i])) << "item " << i;
    EXPECT_EQ(combo.GetItemText(6), SString(""));
    EXPECT_EQ(combo.GetItemText(-1), SString(""));

    // Without exact, a prefix is enough, so "be" finds Beta at 3; with exact, "Gam" finds nothing.
    // Case is ignored both ways. A start of 2 passes over the Gamma at 1 and finds the one at 4.
    struct Select {
        int start;
        const char* text;
        bool exact;
        int index;
    } selects[] = {
        {-1, "be", false, 3}, {-1, "GAMMA", true, 1}, {2, "gamma", true, 4}, {-1, "Gam", true, -1}, {-1, "x", false, -1},
    };
    for (const Select& s : selects)
        EXPECT_EQ(combo.SelectString(s.start, s.text, s.exact), s.index) << s.text;

    combo.SetCurSel(3);
    EXPECT_EQ(combo.GetSelectedText(), SString("Beta"));
    EXPECT_EQ(combo.GetText(), SString("Beta"));
    // A drop-down list has no edit field, so SetText renames the selected item in place, and the
    // selection stays on it.
    combo.SetText("Bravo");
    EXPECT_EQ(combo.GetItemText(3), SString("Bravo"));
    EXPECT_EQ(combo.GetCurSel(), 3);
    // An index past the end is ignored: nothing is added.
    combo.SetItemText(9, "none");
    EXPECT_EQ(combo.GetCount(), 6);
    combo.SetItemText(0, "First");
    EXPECT_EQ(combo.GetItemText(0), SString("First"));
    // Renaming an item also selects it: the selection was on 3 and is now on 0.
    EXPECT_EQ(combo.GetCurSel(), 0);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetText(), SString(""));
}

// With an edit field the text goes there, and the list item keeps its own, unlike in the drop-down
// list above.
TEST_F(StandardControlsTest, EditableComboReadsAndWritesItsEditField)
{
    SComboCtrl combo;
    RECT rect = Box(10, 10, 150, 200);
    ASSERT_TRUE(combo.Create("", WS_VISIBLE | CBS_DROPDOWN, 0, &rect, Parent(), 1));
    combo.InsertItem(-1, "Listed");
    combo.SetCurSel(0);
    combo.SetText("typed");
    EXPECT_EQ(combo.GetText(), SString("typed"));
    EXPECT_EQ(combo.GetItemText(0), SString("Listed"));
}

TEST_F(StandardControlsTest, TabPagesFollowTheSelection)
{
    STabCtrl tab;
    RECT rect = Box(0, 0, 380, 200);
    ASSERT_TRUE(tab.Create("", WS_VISIBLE, 0, &rect, Parent(), 1));
    EXPECT_EQ(tab.InsertItem(-1, "One", -1), 0);
    EXPECT_EQ(tab.InsertItem(-1, "Two", -1), 1);
    // Inserting at 1 moves Two to index 2, which is the tab renamed to Last below.
    EXPECT_EQ(tab.InsertItem(1, "Middle", 0), 1);
    EXPECT_EQ(tab.GetItemCount(), 3);
    EXPECT_EQ(tab.GetItemText(1), SString("Middle"));
    EXPECT_EQ(tab.GetItemText(3), SString(""));
    tab.SetItemText(2, "Last");
    tab.SetItemText(5, "none");
    EXPECT_EQ(tab.GetItemText(2), SString("Last"));

    RecordingWnd first, second;
    ASSERT_TRUE(first.CreateChildAt(Parent(), 10, 40, 50, 50));
    ASSERT_TRUE(second.CreateChildAt(Parent(), 70, 40, 50, 50));
    // Attaching fails for a null window, for an index past the last tab (3 with three tabs) and
    // for a pair that is already attached.
    EXPECT_FALSE(tab.AttachWindow(nullptr, 0));
    EXPECT_FALSE(tab.AttachWindow(&first, 3));
    EXPECT_TRUE(tab.AttachWindow(&first, 0));
    EXPECT_FALSE(tab.AttachWindow(&first, 0)) << "already attached to that tab";
    EXPECT_TRUE(tab.AttachWindow(&second, 2));

    tab.SetCurSel(2);
    EXPECT_EQ(tab.GetCurSel(), 2);
    EXPECT_EQ(tab.GetCurSelText(), SString("Last"));
    EXPECT_FALSE(first.IsVisible());
    EXPECT_TRUE(second.IsVisible());

    // A click on the first tab: the pages are shown before the parent hears.
    RECT item = {};
    // The tab's rectangle comes from the control, so the click hits the middle of the tab whatever
    // the font makes of its width.
    tab.SendMessage(TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    parent.Forget();
    tab.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    tab.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    EXPECT_EQ(tab.GetCurSel(), 0);
    ASSERT_EQ(parent.Count(SCM_TAB + 1), 1);
    EXPECT_EQ(parent.Last(SCM_TAB + 1)->lParam, 0);
    EXPECT_TRUE(first.IsVisible());
    EXPECT_FALSE(second.IsVisible());

    // Detaching needs the exact pair of window and tab, so the second call finds nothing left to
    // undo.
    EXPECT_TRUE(tab.DetachWindow(&first, 0));
    EXPECT_FALSE(tab.DetachWindow(&first, 0));
    EXPECT_FALSE(tab.DetachWindow(&second, 0)) << "attached to another tab";

    RECT display;
    ASSERT_TRUE(tab.GetDisplayRect(&display));
    // The display area is what remains below the row of tabs, inside the control's height of 200.
    EXPECT_GT(display.top, 0);
    EXPECT_LT(display.bottom, 200);
    EXPECT_EQ(tab.GetItemTip(0), SString("")) << "no tooltip control";

    tab.DeleteAllItems();
    EXPECT_EQ(tab.GetItemCount(), 0);
    // Deleting the tabs also drops their attachments: second was still attached to tab 2 until
    // then.
    EXPECT_FALSE(tab.DetachWindow(&second, 2));
}

TEST_F(StandardControlsTest, StatusBarParts)
{
    SStatusBarCtrl status;
    // The part edges checked below are worked out from this width.
    ASSERT_EQ(parent.GetClientWidth(), 400);
    ASSERT_TRUE(status.Create("", WS_VISIBLE, 0, nullptr, Parent(), 1));
    EXPECT_FALSE(status.SetParts(0));
    ASSERT_TRUE(status.SetParts(1));
    EXPECT_EQ(status.GetPartCount(), 1);
    EXPECT_EQ(status.GetPartRight(0), -1);
    ASSERT_TRUE(status.SetParts(4));
    // Four equal parts of 400 are 100 wide each. The last right edge is -1, which a status bar
    // reads as reaching to its own border.
    int rights[] = {100, 200, 300, -1};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(status.GetPartRight(i), rights[i]) << "part " << i;
    EXPECT_TRUE(status.SetPartRight(1, 150));
    EXPECT_EQ(status.GetPartRight(1), 150);
    EXPECT_FALSE(status.SetPartRight(4, 10));
    // A bad index gives 0 and not -1, because -1 is a real answer for the last part.
    EXPECT_EQ(status.GetPartRight(4), 0);
    EXPECT_EQ(status.GetPartRight(-1), 0);

    EXPECT_TRUE(status.SetText("ready", 2));
    EXPECT_EQ(status.GetText(2), SString("ready"));
    EXPECT_EQ(status.GetText(0), SString(""));

    // The bar docks itself to the bottom and follows the parent's size.
    EXPECT_EQ(status.GetWidth(), 400);
    // Only the parent is resized; the bar's new width must come from its own docking.
    parent.SetClientSize(300, 250);
    EXPECT_EQ(status.GetWidth(), 300);
}

TEST_F(StandardControlsTest, ControlBarHoldsBandsAndPassesToolBarCommands)
{
    SControlBarCtrl bar;
    ASSERT_TRUE(bar.Create("", WS_VISIBLE, 0, nullptr, Parent(), 1));
    EXPECT_EQ(bar.GetStyle() & (RBS_VARHEIGHT | RBS_AUTOSIZE | CCS_NODIVIDER),
              DWORD(RBS_VARHEIGHT | RBS_AUTOSIZE | CCS_NODIVIDER));
    SButtonCtrl first, second;
    RECT rect = Box(0, 0, 60, 22);
    ASSERT_TRUE(first.Create("A", WS_VISIBLE, 0, &rect, bar.GetHandle(), 2));
    ASSERT_TRUE(second.Create("B", WS_VISIBLE, 0, &rect, bar.GetHandle(), 3));
    EXPECT_TRUE(bar.InsertBand(-1, 0, "Tools", &first, 60, 22, 120, false));
    // The second band asks for a row of its own through the last argument, which the RBBS_BREAK
    // check below confirms.
    EXPECT_TRUE(bar.InsertBand(-1, 0, "", &second, 60, 30, -1, true));
    EXPECT_EQ(bar.GetBandCount(), 2);
    REBARBANDINFOA band = {};
    // The control needs the structure's size to accept the request, and fMask names the fields it
    // is to fill in.
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE | RBBIM_CHILDSIZE;
    ASSERT_TRUE(bar.SendMessage(RB_GETBANDINFOA, 1, reinterpret_cast<LPARAM>(&band)));
    EXPECT_TRUE(band.fStyle & RBBS_BREAK);
    EXPECT_TRUE(band.fStyle & RBBS_CHILDEDGE);
    EXPECT_EQ(band.cyMinChild, 30u);
    // The two rows need at least the minimum heights of their children, 22 + 30 = 52.
    EXPECT_GE(bar.GetHeight(), 52) << "two rows of bands";
    int before = bar.GetHeight();
    ASSERT_TRUE(bar.SetBandChildSize(1, 10, 44));
    band.fMask = RBBIM_CHILDSIZE;
    ASSERT_TRUE(bar.SendMessage(RB_GETBANDINFOA, 1, reinterpret_cast<LPARAM>(&band)));
    EXPECT_EQ(band.cxMinChild, 10u);
    EXPECT_EQ(band.cyMinChild, 44u);
    // The band's minimum height goes from 30 to 44, so the bar grows by 14.
    EXPECT_EQ(bar.GetHeight(), before + 14) << "the bar grows with its band";
    EXPECT_FALSE(bar.SetBandChildSize(5, 0, 10)) << "no such band";

    parent.Forget();
    // The button's parent is the bar, not the recording window, so the message arrives there only
    // if the bar passes it on with both parameters unchanged.
    EXPECT_EQ(first.SendToParent(SCM_TOOLBAR, 1234, 5678), 0);
    const SeenMessage* passed = parent.Last(SCM_TOOLBAR);
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->wParam, 1234u);
    EXPECT_EQ(passed->lParam, 5678);
}

// The block is a run of names and values, each ended by a zero, with one more zero to close it. An
// empty set is that closing zero alone. An empty value also puts two zeros in a row, so a reader
// has to go pair by pair and cannot stop at the first double zero.
TEST_F(StandardControlsTest, ExternControlPropertiesBlock)
{
    SExternCtrl host;
    EXPECT_EQ(host.GetPropertiesBlock(), std::vector<char>(1, 0));
    host.SetProperty("a", "1");
    host.SetProperty("b", "");
    // The last three zeros end the name b, its empty value and the block.
    EXPECT_EQ(host.GetPropertiesBlock(), (std::vector<char>{'a', 0, '1', 0, 'b', 0, 0, 0}));
    // Setting a name again replaces its value where it stands, so a stays ahead of b and the block
    // grows from 8 to 9 bytes.
    host.SetProperty("a", "22");
    EXPECT_EQ(host.GetPropertiesBlock(), (std::vector<char>{'a', 0, '2', '2', 0, 'b', 0, 0, 0}));
    host.ClearProperties();
    EXPECT_EQ(host.GetPropertiesBlock(), std::vector<char>(1, 0));

    RECT rect = Box(10, 10, 50, 50);
    ASSERT_TRUE(host.Create("", WS_VISIBLE, 0, &rect, Parent(), 4));
    EXPECT_EQ(host.GetControlType(), SCT_EXTERN);
    EXPECT_EQ(host.GetBackColor(), 0xFFFFFFu);
    EXPECT_TRUE(host.GetStyle() & WS_CHILD);
}

}  // namespace
