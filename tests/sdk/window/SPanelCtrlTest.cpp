// The button panel: groups, buttons, runs and their states, the flowing
// layout, clicks reported to the parent and to the handler, hot tracking,
// the painting of swatches and headers, and the greyed image copies.
#include <gtest/gtest.h>

#include <vector>

#include "ControlFixture.h"
#include "PrintedClient.h"
#include "SImage.h"
#include "SPanelCtrl.h"

namespace {

// Keeps the ids of each click in call order, so that a test can compare the handler's calls with
// what the parent was told.
class ClickedPanel : public SPanelCtrl {
public:
    void OnButtonClick(int groupId, int buttonId, _SButton* button) override
    {
        clicks.push_back({groupId, buttonId});
    }
    std::vector<std::pair<int, int>> clicks;
};

class SPanelCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        parent.mouseMessages.insert(SCM_PANEL);
        Make(panel, 200);
    }

    // The ASSERT in here ends only Make itself. Called from SetUp, a failure still keeps the test
    // body from running, but a test that calls Make directly carries on after it.
    void Make(SPanelCtrl& control, int width)
    {
        RECT rect = Box(10, 10, width, 250);
        ASSERT_TRUE(control.Create("", WS_VISIBLE, 0, &rect, Parent(), 4));
    }

    // Group 7: button 1, button 2, separator, button 3.
    void FillGroupSeven()
    {
        // The separator cuts the group into two runs, {1, 2} and {3}. The tests on checking,
        // enabling and layout depend on this order.
        ASSERT_NE(panel.AddGroup(7, "Tools"), nullptr);
        ASSERT_TRUE(panel.AddButton(7, 1, "one"));
        ASSERT_TRUE(panel.AddButton(7, 2, "two"));
        ASSERT_TRUE(panel.AddSeparator(7));
        ASSERT_TRUE(panel.AddButton(7, 3, "three"));
    }

    // Packs the middle of a rect as mouse messages carry it, x in the low word and y in the high
    // word; a rect from 12 to 36 gives 24.
    static LPARAM Centre(const RECT& rect)
    {
        return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    ClickedPanel panel;
};

TEST_F(SPanelCtrlTest, GroupsButtonsAndRuns)
{
    EXPECT_EQ(panel.GetControlType(), SCT_PANEL);
    // For AddButton a group id of -1 means the last group, so it fails while there is none.
    // AddGroup refuses -1 as an id of its own.
    EXPECT_FALSE(panel.AddButton(-1, 5, "a")) << "no group yet";
    EXPECT_EQ(panel.AddGroup(-1, "x"), nullptr);
    FillGroupSeven();
    // A duplicate id gives null and leaves the existing group and its title as they were.
    EXPECT_EQ(panel.AddGroup(7, "again"), nullptr);
    EXPECT_STREQ(panel.FindGroup(7)->title.GetBuffer(), "Tools");
    // The separator counts as an item: three buttons and one separator make 4. An unknown group
    // counts 0.
    EXPECT_EQ(panel.GetButtonCount(7), 4);
    EXPECT_EQ(panel.GetButtonCount(8), 0);

    ASSERT_NE(panel.AddGroup(8, "Last"), nullptr);
    EXPECT_TRUE(panel.AddButton(-1, -1, "zero", RGB(1, 2, 3)));
    EXPECT_NE(panel.FindButton(8, 0), nullptr) << "id -1 is stored as 0, in the last group";
    EXPECT_EQ(panel.GetButtonColor(8, 0), RGB(1, 2, 3));
    EXPECT_EQ(panel.GetButtonColor(8, 9), SDK_COLOR_NONE);
    EXPECT_EQ(panel.FindButton(7, 0), nullptr) << "separators are never found";

    // Selecting works like a radio button within one run, and the result tells whether anything
    // changed. Button 3 is checked separately and stays checked when 1 takes over from 2, because
    // the separator lies between them.
    EXPECT_TRUE(panel.SelectButton(7, 2));
    EXPECT_FALSE(panel.SelectButton(7, 2)) << "already checked";
    EXPECT_TRUE(panel.SetButtonChecked(7, 3, true));
    EXPECT_FALSE(panel.SetButtonChecked(7, 3, true));
    EXPECT_TRUE(panel.SelectButton(7, 1));
    EXPECT_FALSE(panel.IsButtonChecked(7, 2));
    EXPECT_TRUE(panel.IsButtonChecked(7, 3)) << "beyond the separator";

    // The fourth argument spreads the change over the button's run, so 2 is disabled along with 1
    // while 3 keeps its state. With it false, only the named button is considered.
    EXPECT_TRUE(panel.EnableButton(7, 1, false, true, true));
    EXPECT_FALSE(panel.FindButton(7, 2)->enabled) << "the run goes with it";
    EXPECT_TRUE(panel.FindButton(7, 3)->enabled);
    EXPECT_FALSE(panel.EnableButton(7, 9, false, true, true));
    EXPECT_FALSE(panel.EnableButton(7, 1, false, false, true)) << "unchanged";

    // Disabling the group also disables button 3, the last one still enabled. From here no button
    // can be enabled until the group itself is.
    EXPECT_TRUE(panel.EnableGroup(7, false, true));
    EXPECT_FALSE(panel.EnableGroup(7, false, true));
    EXPECT_FALSE(panel.FindButton(7, 3)->enabled);
    EXPECT_FALSE(panel.EnableAllButtons(7, true, true)) << "the group is disabled";
    EXPECT_FALSE(panel.EnableButton(7, 1, true, false, true));
    // Enabling the groups enables their buttons as well and does not bring back older states: 1
    // and 2 were already disabled before the group was, yet all three come back enabled.
    EXPECT_TRUE(panel.EnableAllGroups(true));
    for (int id : {1, 2, 3})
        EXPECT_TRUE(panel.FindButton(7, id)->enabled) << id;
}

TEST_F(SPanelCtrlTest, ItemsFlowInRowsBelowTheirHeader)
{
    FillGroupSeven();
    int h = panel.GetHeaderHeight();
    EXPECT_GE(h, 16);
    const SPanelCtrl::_SGroup* group = panel.FindGroup(7);
    EXPECT_EQ(group->header.bottom, h);
    RECT first = panel.FindButton(7, 1)->rect;
    EXPECT_EQ(first.left, 12);
    EXPECT_EQ(first.top, h + 1);
    // Items start at 12, a button advances by 24 and a separator by 7, so button 3 lands at 67,
    // still on the first row of a panel 200 wide.
    EXPECT_EQ(panel.FindButton(7, 3)->rect.left, 12 + 24 + 24 + 7);
    EXPECT_EQ(panel.FindButton(7, 3)->imageIndex, 2) << "separators take no image";
    EXPECT_EQ(group->rect.bottom, h + 1 + 24);

    // Too narrow for one button: every item on a row of its own, the first row empty.
    ClickedPanel narrow;
    Make(narrow, 30);
    narrow.AddGroup(1, "n");
    narrow.AddButton(1, 1, "a");
    narrow.AddButton(1, 2, "b");
    int nh = narrow.GetHeaderHeight();
    // A button at 12 would end at 36, past the width of 30, so even the first one wraps. Rows
    // start at nh + 1, nh + 25 and nh + 49, and the group ends below the third, at nh + 73.
    EXPECT_EQ(narrow.FindButton(1, 1)->rect.top, nh + 1 + 24);
    EXPECT_EQ(narrow.FindButton(1, 2)->rect.top, nh + 1 + 48);
    EXPECT_EQ(narrow.FindGroup(1)->rect.bottom, nh + 1 + 72);
}

TEST_F(SPanelCtrlTest, ClicksReachTheParentAndTheHandlerWithWholeIds)
{
    // 70000 does not fit in 16 bits (its low word is 4464) and -5 is negative, so both ids survive
    // only if the notification carries them whole.
    ASSERT_NE(panel.AddGroup(70000, "Big"), nullptr);
    ASSERT_TRUE(panel.AddButton(70000, -5, "minus"));
    ASSERT_TRUE(panel.AddButton(70000, 33, "off"));
    panel.EnableButton(70000, 33, false, false, false);

    LPARAM on = Centre(panel.FindButton(70000, -5)->rect);
    panel.SendMessage(SWM_LCLICK, 0, on);
    const SeenMessage* select = parent.Last(SPanelCtrl::NOTIFY_SELECT);
    ASSERT_NE(select, nullptr);
    // The sender is identified by the address of the panel object, not by its window handle.
    EXPECT_EQ(select->wParam, reinterpret_cast<WPARAM>(&panel));
    int group = 0, button = 0;
    SPanelCtrl::UnpackSelection(select->lParam, &group, &button);
    EXPECT_EQ(group, 70000);
    EXPECT_EQ(button, -5);
    ASSERT_EQ(panel.clicks.size(), 1u);
    EXPECT_EQ(panel.clicks[0], std::make_pair(70000, -5));
    // This 33 is a mouse code and has nothing to do with the button numbered 33; the click landed
    // on button -5.
    EXPECT_EQ(parent.MouseCodes(SCM_PANEL), (std::vector<int>{33}));

    // A disabled button gives only the mouse record.
    parent.Forget();
    panel.SendMessage(SWM_LCLICK, 0, Centre(panel.FindButton(70000, 33)->rect));
    EXPECT_EQ(parent.Count(SPanelCtrl::NOTIFY_SELECT), 0);
    // Forget clears the parent's records but not this vector, so a size of 1 is still the first
    // click.
    EXPECT_EQ(panel.clicks.size(), 1u);
    EXPECT_EQ(parent.MouseCodes(SCM_PANEL), (std::vector<int>{33}));

    // Hovering finds disabled buttons too; leaving clears it.
    panel.SendMessage(WM_MOUSEMOVE, 0, Centre(panel.FindButton(70000, 33)->rect));
    EXPECT_EQ(panel.GetHotGroup(), 70000);
    EXPECT_EQ(panel.GetHotButton(), 33);
    panel.SendMessage(SWM_MOUSE_LEAVE, 0, 0);
    // -1 can stand for no button because AddButton stores an id of -1 as 0.
    EXPECT_EQ(panel.GetHotButton(), -1);
}

TEST_F(SPanelCtrlTest, SwatchesHeadersAndFramesArePainted)
{
    ASSERT_NE(panel.AddGroup(1, "Colours"), nullptr);
    panel.AddButton(1, 1, "red", RGB(255, 0, 0));
    panel.AddButton(1, 2, "plain");
    panel.SelectButton(1, 2);
    const RECT red = panel.FindButton(1, 1)->rect;
    const RECT plain = panel.FindButton(1, 2)->rect;
    PrintedClient printed(panel);
    // The swatch fills 16 x 16 = 256 pixels, inset by 4 from the button's corner. The pixel at +2
    // lies outside it and shows the button face.
    EXPECT_EQ(printed.Count(RECT{red.left + 4, red.top + 4, red.left + 20, red.top + 20}, RGB(255, 0, 0)), 256);
    EXPECT_EQ(printed.At(red.left + 2, red.top + 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(printed.At(2, 1), GetSysColor(COLOR_HIGHLIGHT)) << "the left half of an enabled header";
    EXPECT_EQ(printed.At(plain.left + 1, plain.top + 1), GetSysColor(COLOR_HIGHLIGHT)) << "the checked frame";
    EXPECT_EQ(printed.At(plain.left + 10, plain.top + 10), GetSysColor(COLOR_WINDOW));

    panel.EnableGroup(1, false, true);
    // The picture is taken on construction, so the disabled look needs a second one.
    PrintedClient disabled(panel);
    EXPECT_EQ(disabled.At(2, 1), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(SPanelCtrlTest, GreyedImagesFollowTheScreenDepth)
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 2, 0);
    for (int i = 0; i < 2; i++) {
        SImage red;
        ASSERT_TRUE(red.Create(16, 16, PixelFormat32bppARGB));
        red.Erase(0xFFFF0000);
        HBITMAP bitmap = nullptr;
        red.GetBitmap()->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), &bitmap);
        // The image list copies the bitmap, so the handle made by GetHBITMAP can be deleted at
        // once and has to be, as the caller owns it.
        ImageList_Add(list, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    int depth = GetScreenDepth();
    // Set before AddGroup, because the greyed copies are made when the group receives its list.
    // The real depth is put back further down.
    SetScreenDepth(32);
    ASSERT_NE(panel.AddGroup(1, "Images", list), nullptr);
    const SPanelCtrl::_SGroup* group = panel.FindGroup(1);
    EXPECT_EQ(group->source, list) << "the caller's list";
    ASSERT_EQ(group->greyed.GetImageCount(), 2);
    SImage copy;
    ASSERT_TRUE(copy.FromImageList(1, group->greyed.GetHandle()));
    Gdiplus::ARGB pixel = 0;
    ASSERT_TRUE(copy.GetPixel(8, 8, &pixel));
    BYTE r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    EXPECT_LE(pixel >> 24, 128u) << "no more opaque than half";

    SetScreenDepth(16);
    // Handing over the same list again rebuilds the greyed copies for the new depth; the group
    // pointer fetched earlier stays in use.
    EXPECT_TRUE(panel.SetGroupImageList(1, list));
    ASSERT_TRUE(copy.FromImageList(0, group->greyed.GetHandle()));
    ASSERT_TRUE(copy.GetPixel(8, 8, &pixel));
    EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u) << "a plain copy below 32 bits";
    SetScreenDepth(depth);

    EXPECT_FALSE(panel.SetGroupImageList(9, list));
    ImageList_Destroy(list);
    EXPECT_TRUE(panel.SetGroupImageList(1, nullptr));
}

}  // namespace
