// The tool bar: buttons with pictures from an image list, commands passed to
// the parent through the inner notification window, drop-down tracking.
#include <gtest/gtest.h>

#include "ImageFixtures.h"
#include "PictureProbe.h"
#include "RecordingWnd.h"
#include "SImageList.h"
#include "SToolBarCtrl.h"
#include "SdkFixture.h"
#include "TestPaths.h"

namespace {

// Each test gets a fresh visible parent and a list of two pictures, 20 by 18 pixels. The bars are
// locals of the tests, so they go out of scope before the parent and the image list that they use.
class SToolBarCtrlTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // A failed assertion here also keeps the test body from running, so the tests can rely on
        // the parent and both pictures.
        ASSERT_TRUE(parent.CreatePopup(100, 100, 400, 200, nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE));
        ASSERT_TRUE(images.Create(20, 18, ILC_COLOR32));
        // The order fixes the picture indexes that the tests pass to AddButton: the first colour
        // is picture 0, the second picture 1.
        for (unsigned color : {0xFFFF0000u, 0xFF00FF00u}) {
            SImage picture;
            MakeSolid(picture, 20, 18, color);
            ASSERT_TRUE(images.AddImage(&picture));
        }
    }

    // Presses a button with the mouse, as a person would.
    void Press(SToolBarCtrl& bar, int index)
    {
        // The bar itself is asked for the rectangle, so the press hits whatever size the buttons
        // have. The index is the position in the bar, not the command id. A failed assertion
        // leaves only this helper, not the calling test.
        RECT rect = {};
        ASSERT_TRUE(bar.SendMessage(TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rect)));
        LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        // Both messages are sent, not posted, so press and release are handled one after the other
        // before Pump delivers what they left in the queue. They share one point, because a
        // release off the button would give no command.
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        bar.SendMessage(WM_LBUTTONUP, 0, at);
        Pump();
    }

    RecordingWnd parent;
    SImageList images;
};

TEST_F(SToolBarCtrlTest, ButtonsWithPicturesFromAnImageList)
{
    SToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | TBSTYLE_FLAT, 0, nullptr, parent.GetHandle(), 5));
    EXPECT_EQ(bar.GetControlType(), SCT_TOOLBAR);
    EXPECT_TRUE(bar.GetStyle() & TBSTYLE_FLAT) << "flat is added after creation";
    EXPECT_TRUE(bar.GetStyle() & CCS_NODIVIDER);
    ASSERT_NE(bar.GetInnerWindow()->GetHandle(), nullptr);
    // The inner window must exist from creation on, since it receives the native notifications,
    // but it must not show.
    EXPECT_FALSE(bar.GetInnerWindow()->IsVisible());
    ASSERT_TRUE(bar.SetImageList(images.GetHandle()));
    EXPECT_EQ(HIMAGELIST(bar.SendMessage(TB_GETIMAGELIST)), images.GetHandle());
    // A null list gives false. The list is then set again, so that the buttons below have their
    // pictures whatever the null call left behind.
    EXPECT_FALSE(bar.SetImageList(nullptr));
    ASSERT_TRUE(bar.SetImageList(images.GetHandle()));

    ASSERT_TRUE(bar.AddButton(1, 101, "Green", BTNS_BUTTON, TBSTATE_ENABLED, 0));
    ASSERT_TRUE(bar.AddSeparator(0, 6));
    ASSERT_TRUE(bar.AddButton(0, 102, "Red", BTNS_CHECK, TBSTATE_ENABLED | TBSTATE_CHECKED, 9));
    // The entries keep the order of the calls, and the separator answers with id 0. Indexes 3 and
    // 4 lie past the three entries and give -1.
    const int ids[] = {101, 0, 102, -1, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar.GetButtonId(i), ids[i]) << "index " << i;
    EXPECT_STREQ(bar.GetButtonText(102).GetBuffer(), "Red");
    // An id that no button has gives an empty text.
    EXPECT_STREQ(bar.GetButtonText(999).GetBuffer(), "");
    EXPECT_TRUE(bar.IsButtonChecked(102));
    EXPECT_FALSE(bar.IsButtonChecked(101));
    TBBUTTON button = {};
    ASSERT_TRUE(bar.SendMessage(TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&button)));
    // Button 0 was added with picture 1, and the native button must carry that same index.
    EXPECT_EQ(button.iBitmap, 1);
    RECT rect = {};
    bar.SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
    EXPECT_GE(rect.bottom - rect.top, 18) << "buttons are sized from the pictures";
    EXPECT_GT(bar.GetMaxWidth(), 0);
    EXPECT_GE(bar.GetMaxHeight(), 18);

    bar.SetTransparent(true);
    EXPECT_TRUE(bar.GetStyle() & TBSTYLE_TRANSPARENT);
    bar.SetTransparent(false);
    EXPECT_FALSE(bar.GetStyle() & TBSTYLE_TRANSPARENT);
    bar.RemoveAllButtons();
    EXPECT_EQ(bar.GetButtonCount(), 0);
}

TEST_F(SToolBarCtrlTest, ButtonCommandsReachTheParent)
{
    SToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, 0, nullptr, parent.GetHandle(), 5));
    ASSERT_TRUE(bar.AddButton(0, 301, "One", BTNS_BUTTON, TBSTATE_ENABLED, 0));
    ASSERT_TRUE(bar.AddButton(1, 302, "Two", BTNS_BUTTON, TBSTATE_ENABLED, 0));
    Press(bar, 1);
    const SeenMessage* seen = parent.Last(SCM_TOOLBAR);
    ASSERT_NE(seen, nullptr) << "the command arrives as the tool bar's message";
    // The pointer is cast to SWnd first because the message carries the base pointer, and a base
    // pointer may differ in value from that of the derived object.
    EXPECT_EQ(seen->wParam, reinterpret_cast<WPARAM>(static_cast<SWnd*>(&bar)));
    EXPECT_EQ(seen->lParam, 302);
    EXPECT_EQ(parent.Count(WM_COMMAND), 0) << "the inner window takes the native command";
}

TEST_F(SToolBarCtrlTest, TooltipTextsAreNotDrawnOnButtons)
{
    // Neither bar gets a button, so the number of text rows can only come from the style given at
    // creation.
    SToolBarCtrl plain, tips;
    ASSERT_TRUE(plain.Create(WS_VISIBLE, 0, nullptr, parent.GetHandle(), 1));
    ASSERT_TRUE(tips.Create(WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, nullptr, parent.GetHandle(), 2));
    EXPECT_NE(plain.SendMessage(TB_GETTEXTROWS), 0);
    EXPECT_EQ(tips.SendMessage(TB_GETTEXTROWS), 0);
}

TEST_F(SToolBarCtrlTest, DropDownTrackingFollowsTheMenuLoop)
{
    SToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, 0, nullptr, parent.GetHandle(), 5));
    // Three buttons are needed so that index 2 exists and can become the native hot item further
    // down.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(bar.AddButton(0, 400 + i, "b", BTNS_BUTTON, TBSTATE_ENABLED, 0));
    bar.HotTrackMenu(2);
    EXPECT_EQ(bar.GetTrackedButton(), -1) << "nothing happens while no drop-down is open";
    EXPECT_FALSE(bar.IsMenuSwitched());

    // This puts the bar in the state of an open drop-down on button 0 without showing a menu. From
    // here the pair of tracked button and switch flag goes from 0, false to 2, true, then 2, false
    // and at last -1, false.
    bar.SetTrackedButton(0);
    bar.HotTrackMenu(0);
    EXPECT_FALSE(bar.IsMenuSwitched()) << "the same button keeps its menu";
    bar.HotTrackMenu(2);
    EXPECT_EQ(bar.GetTrackedButton(), 2);
    EXPECT_TRUE(bar.IsMenuSwitched());
    EXPECT_EQ(bar.SendMessage(TB_GETHOTITEM), 2);
    // The loop of the closed menu ends: the switch is used up, the new
    // button's menu follows. The next end (Escape) closes the tracking.
    bar.GetInnerWindow()->SendMessage(WM_EXITMENULOOP);
    EXPECT_FALSE(bar.IsMenuSwitched());
    EXPECT_EQ(bar.GetTrackedButton(), 2);
    bar.GetInnerWindow()->SendMessage(WM_EXITMENULOOP);
    EXPECT_EQ(bar.GetTrackedButton(), -1);
}

}  // namespace

// A transparent bar asks its parent to paint under it: the parent's colour,
// not the black of an unpainted buffer, shows between and beside the buttons.
TEST_F(SToolBarCtrlTest, ATransparentBarShowsItsParentsColour)
{
    const COLORREF colour = RGB(40, 150, 220);
    parent.SetBackColor(colour);
    SToolBarCtrl bar;
    RECT rect = {0, 0, 380, 40};
    // CCS_NORESIZE and CCS_NOPARENTALIGN keep the bar at the given 380 by 40 pixels. Otherwise the
    // native control would fit itself to the parent, and the points probed below would no longer
    // be known to lie on it.
    ASSERT_TRUE(bar.Create(WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TRANSPARENT | CCS_NORESIZE | CCS_NOPARENTALIGN, 0,
                           &rect, parent.GetHandle(), 5));
    ASSERT_TRUE(bar.SetImageList(images.GetHandle()));
    ASSERT_TRUE(bar.AddButton(0, 101, "", BTNS_BUTTON, TBSTATE_ENABLED, 0));
    // The parent comes to the top without being moved or resized, and Pump lets the pending
    // painting finish before the picture is taken.
    SetWindowPos(parent.GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    Pump();
    pictureprobe::Screen shot = pictureprobe::CaptureClient(parent.GetHandle(), testpaths::TempDir() + "transparent-bar.png");
    // A COLORREF holds red in its lowest byte, the captured pixels hold blue there, so the
    // channels are put together anew: RGB(40, 150, 220) becomes 0xFF2896DC.
    const uint32_t expected = 0xFF000000u | (uint32_t(GetRValue(colour)) << 16) | (uint32_t(GetGValue(colour)) << 8) |
                              GetBValue(colour);
    int matching = 0, points = 0;
    // The 25 points from x = 120 to 360 lie right of the single button, at half the height of the
    // bar.
    for (int x = 120; x < 370; x += 10, points++)
        matching += shot.At(x, 20) == expected;
    EXPECT_EQ(matching, points) << "the bar's empty part in the parent's colour";
    // Row 100 is below the bar, which ends at 40. This shows that the parent really has the
    // expected colour in the capture.
    EXPECT_EQ(shot.At(200, 100), expected) << "the parent itself";
}
