// Check, Radio, Group and Static through the engine: the fixture program
// makes them on a dialog, the tests compare what the members do with the
// native windows and drive their events with the messages Windows sends.
#include <string>

#include "ClassProgramFixture.h"
#include "SButtonCtrl.h"
#include "SStaticCtrl.h"

using scripthost::Int;
using scripthost::Text;

namespace {

// Runs a script program from its own folder afresh for each test and checks its controls from two
// sides. A test either calls a script function and compares its answer with the native window, or
// sends a message and reads the log that the script's handlers wrote. The base fixture loads and
// starts the program and makes the controls; only then can SetUp ask the script for their handles
// by number.
class ChoiceControlsTest : public classprogram::ClassProgramTest {
protected:
    ChoiceControlsTest() : ClassProgramTest("choices") {}

    void SetUp() override
    {
        ClassProgramTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that method only, so the failure must be
        // asked for here before the script is called again.
        if (HasFatalFailure())
            return;
        dialog = Handle(0);
        check = Handle(1);
        radio1 = Handle(2);
        radio2 = Handle(3);
        ASSERT_TRUE(IsWindow(dialog) && IsWindow(check) && IsWindow(radio1) && IsWindow(radio2));
    }

    HWND dialog = nullptr, check = nullptr, radio1 = nullptr, radio2 = nullptr;
};

TEST_F(ChoiceControlsTest, CheckStateIsTheBoxState)
{
    struct Case {
        int set;
        int got;
        LRESULT native;
    } cases[] = {
        {1, 1, BST_CHECKED}, {0, 0, BST_UNCHECKED}, {2, 2, BST_INDETERMINATE},
        {5, 2, BST_INDETERMINATE}, {-1, 2, BST_INDETERMINATE},
    };
    Answer("ClearLog");
    // Values outside 0 to 2 end as the third state: 5 and -1 both answer 2, and the native box
    // shows BST_INDETERMINATE.
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, Number("SetCheck", {Int(c.set)})) << "SetCheck(" << c.set << ")";
        EXPECT_EQ(c.native, SendMessageA(check, BM_GETCHECK, 0, 0)) << "SetCheck(" << c.set << ")";
    }
    EXPECT_EQ("", Answer("Log")) << "SetCheck fires no OnSelect";
    EXPECT_EQ(1, Number("SetCheckDefault"));
    // The box is changed behind the script's back, so GetCheck gives 0 only if it asks the window;
    // a remembered state would still be 1.
    SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(0, Number("GetCheck"));
    EXPECT_EQ("0121", Answer("CheckConstants"));
    // BS_3STATE, unlike BS_AUTO3STATE, does not change its own state on a click. The step from 2
    // to 1 to 0 in the next test therefore happens when the dialog handles BN_CLICKED.
    EXPECT_EQ(BS_3STATE, GetWindowLongA(check, GWL_STYLE) & BS_TYPEMASK);
}

TEST_F(ChoiceControlsTest, CheckEventsFromTheBoxAndTheDialog)
{
    Number("SetCheck", {Int(2)});
    EXPECT_EQ("select1;", LogAfterCommand(dialog, check, BN_CLICKED)) << "indeterminate becomes checked";
    EXPECT_EQ("select0;", LogAfterCommand(dialog, check, BN_CLICKED));
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));

    // The button events carry an action plus a button: a right press is 12 (8 + 4) and a middle
    // double click 66 (64 + 2), followed by the signed position.
    struct Case {
        UINT msg;
        LPARAM lParam;
        const char* want;
    } cases[] = {
        {WM_SETFOCUS, 0, "focus0;"},
        {WM_KILLFOCUS, 0, "focus1;"},
        {WM_MOUSEMOVE, MAKELPARAM(3, -4), "move3,-4;"},
        {SWM_MOUSE_ENTER, MAKELPARAM(7, 8), "enter7,8;"},
        {SWM_MOUSE_LEAVE, 0, "exit;"},
        {WM_RBUTTONDOWN, MAKELPARAM(5, 6), "button12,5,6;"},
        {WM_MBUTTONDBLCLK, MAKELPARAM(1, 2), "button66,1,2;"},
    };
    for (const Case& c : cases) {
        std::string log = LogAfter(check, c.msg, 0, c.lParam);
        // Searched rather than compared whole, because one message may log further events around
        // the wanted one.
        EXPECT_NE(std::string::npos, log.find(c.want)) << "message 0x" << std::hex << c.msg << ": " << log;
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ChoiceControlsTest, RadioGroupsKeepOneChecked)
{
    // Groups of one parent only: the button on the other dialog keeps its
    // state, as does the button of group 2.
    EXPECT_EQ("-1 10000 01011 00111 -11", Answer("RadioGroups"));
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(radio1, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(radio2, BM_GETCHECK, 0, 0));
    EXPECT_EQ(BS_RADIOBUTTON, GetWindowLongA(radio1, GWL_STYLE) & BS_TYPEMASK);
}

TEST_F(ChoiceControlsTest, RadioWithoutGroupUnchecksNothing)
{
    EXPECT_EQ("11000", Answer("UngroupedRadio"));
}

TEST_F(ChoiceControlsTest, RadioClickSelectsAndFiresEvenWhenChecked)
{
    EXPECT_EQ("rselect1;", LogAfterCommand(dialog, radio1, BN_CLICKED));
    // The button is already checked here, yet the click still fires with 1 and does not clear it.
    EXPECT_EQ("rselect1;", LogAfterCommand(dialog, radio1, BN_CLICKED));
    EXPECT_EQ(BST_CHECKED, SendMessageA(radio1, BM_GETCHECK, 0, 0));
    std::string log = LogAfter(radio2, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_NE(std::string::npos, log.find("rbutton9;")) << log;
    EXPECT_EQ("rfocus0;", LogAfter(radio2, WM_SETFOCUS, 0, 0));
}

TEST_F(ChoiceControlsTest, GroupTextColorKeepsItsAlpha)
{
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    std::string start = "1255," + std::to_string(GetRValue(text)) + "," + std::to_string(GetGValue(text)) + "," +
                        std::to_string(GetBValue(text));
    EXPECT_EQ(start + " 10,10,20,30", Answer("GroupColors"));
    SGroupCtrl* group = static_cast<SGroupCtrl*>(SWnd::FromHandle(Handle(4)));
    ASSERT_NE(nullptr, group);
    // The bytes 0A, 14 and 1E are the 10, 20 and 30 of the answer above; the top byte stays 0, so
    // the alpha is not part of the window's colour.
    EXPECT_EQ(0x000A141Eu, group->GetTextColor());
    EXPECT_EQ(BS_GROUPBOX, GetWindowLongA(Handle(4), GWL_STYLE) & BS_TYPEMASK);
    EXPECT_EQ("", LogAfter(Handle(4), WM_LBUTTONDOWN, MK_LBUTTON, 0)) << "a group box fires nothing";
}

TEST_F(ChoiceControlsTest, StaticBackgroundAndEdges)
{
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    std::string start = "1" + std::to_string(GetRValue(face)) + "," + std::to_string(GetGValue(face)) + "," +
                        std::to_string(GetBValue(face));
    EXPECT_EQ(start + "  11,2,3", Answer("StaticColors")) << "the caption is not used";
    HWND panel = Handle(5);
    SStaticCtrl* stc = static_cast<SStaticCtrl*>(SWnd::FromHandle(panel));
    ASSERT_NE(nullptr, stc);
    EXPECT_EQ(RGB(1, 2, 3), stc->GetBackColor());
    struct Case {
        int edge;
        int border;
        int kind;
        int sides;
    } cases[] = {{10, 3, 10, 3}, {9, 31, 9, 15}, {3, 15, 0, 15}, {0, 1, 0, 1}, {11, 15, 0, 15}};
    // Only the four low bits of the border are kept, so 31 becomes 15. Edges 10 and 9 are taken as
    // given, while 3 and 11 become 0 without touching the sides.
    for (const Case& c : cases) {
        Answer("SetEdge", {Int(c.edge), Int(c.border)});
        EXPECT_EQ(c.kind, stc->GetEdge()) << "edge " << c.edge;
        EXPECT_EQ(c.sides, stc->GetEdgeFlags()) << "border " << c.border;
    }
    Answer("SetEdgeAllSides", {Int(6)});
    EXPECT_EQ(15, stc->GetEdgeFlags());
    EXPECT_EQ(SS_OWNERDRAW, GetWindowLongA(panel, GWL_STYLE) & SS_TYPEMASK);
    EXPECT_EQ("", LogAfter(panel, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
// Each member fails with its record when the program asks for every check.
TEST_F(ChoiceControlsTest, ChecksReportWhenAsked)
{
    struct Case {
        const char* function;
        int code;
    } cases[] = {
        {"NoWindow", 3013},
        {"MissingColor", 3002},
    };
    // ErrorOfCall starts a new program for each function, since the first error stops a program;
    // the codes are thus independent of each other and of host.
    for (const Case& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
}
#endif

TEST_F(ChoiceControlsTest, MembersWithoutWindowDoNothing)
{
    // Must come before the calls: with the checks on, these same two functions record errors, as
    // the test above expects. The answer "0-10" is 0, -1 and 0 run together.
    host.SetOptions(0);
    EXPECT_EQ("0-10", Answer("NoWindow")) << "GetGroup answers -1";
    EXPECT_EQ(0, Number("MissingColor"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace
