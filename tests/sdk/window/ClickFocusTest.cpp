// A click survives the focus change that its own button-down causes, and no
// other.
#include "ControlFixture.h"
#include "SButtonCtrl.h"

namespace {

using ClickFocusTest = ControlTest;

// A window that moves the focus when its left button goes down.
class FocusTaker : public RecordingWnd {
public:
    HWND focusOnDown = nullptr;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // The focus moves before the base class sees the button-down, so the window is still busy
        // with that message when the change happens.
        if (msg == WM_LBUTTONDOWN && focusOnDown)
            ::SetFocus(focusOnDown);
        return RecordingWnd::OnMessage(msg, wParam, lParam);
    }
};

// The focus starts on the parent, so the click itself has to bring it to the button. The click
// record must reach the parent despite that change.
TEST_F(ClickFocusTest, ButtonWithoutTheFocusReportsItsClick)
{
    SButtonCtrl button;
    RECT rect = Box(10, 10, 80, 24);
    ASSERT_TRUE(button.Create("Go", WS_VISIBLE, 0, &rect, Parent(), 7));
    parent.SetFocus();
    ASSERT_FALSE(button.HasFocus());
    Click(button, 5, 6);
    EXPECT_TRUE(button.HasFocus()) << "the button took the focus on its button-down";
    std::vector<int> codes = parent.MouseCodes(SCM_BUTTON);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 33), codes.end()) << "no click record";
}

// The click is kept when the focus lands on the pressed window or on a child of it, and lost when
// it goes to a sibling or to the parent.
TEST_F(ClickFocusTest, OnlyTheClicksOwnFocusChangeKeepsIt)
{
    FocusTaker pressed, inner, elsewhere;
    ASSERT_TRUE(pressed.CreateChildAt(Parent(), 0, 0, 100, 100));
    ASSERT_TRUE(inner.CreateChildAt(pressed.GetHandle(), 0, 0, 10, 10));
    ASSERT_TRUE(elsewhere.CreateChildAt(Parent(), 150, 0, 100, 100));
    struct Case {
        const char* what;
        HWND focus;
        bool clicked;
    };
    const Case cases[] = {
        {"focus to the pressed window", pressed.GetHandle(), true},
        {"focus to a window inside it", inner.GetHandle(), true},
        {"focus to another window", elsewhere.GetHandle(), false},
        {"focus to the parent", Parent(), false},
    };
    for (const Case& c : cases) {
        // Each case must start with the focus somewhere other than its target, since setting it
        // where it already is changes nothing. The case that targets elsewhere therefore starts
        // from the parent.
        elsewhere.SetFocus();
        if (c.focus == elsewhere.GetHandle())
            parent.SetFocus();
        pressed.focusOnDown = c.focus;
        // Clears the messages of the previous case and of the focus set-up, so the count below
        // belongs to this click alone.
        pressed.seen.clear();
        Click(pressed, 4, 5);
        EXPECT_EQ(GetFocus(), c.focus) << c.what;
        EXPECT_EQ(pressed.Count(SWM_LCLICK), c.clicked ? 1 : 0) << c.what;
    }
}

}  // namespace
