// Edit, Combo and List through the engine: the fixture program makes them
// on a dialog, the tests compare what the members do with the native
// windows and drive their events with the messages Windows sends.
#include <fstream>
#include <string>

#include "ClassProgramFixture.h"
#include "SEditCtrl.h"
#include "SListCtrl.h"

using scripthost::Int;
using scripthost::Text;

namespace {

// Writes a colour as the script's answers do, in decimal and red first: RGB(255, 128, 0) becomes
// "255,128,0".
std::string Rgb(COLORREF color)
{
    return std::to_string(GetRValue(color)) + "," + std::to_string(GetGValue(color)) + "," +
           std::to_string(GetBValue(color));
}

// Fixture for the program "texts". It keeps the native handles of the dialog and its controls, so
// each test can let the script act through Answer and then ask the control itself by message.
// Index 4 is not taken: the list is number 5.
class TextControlsTest : public classprogram::ClassProgramTest {
protected:
    TextControlsTest() : ClassProgramTest("texts") {}

    void SetUp() override
    {
        ClassProgramTest::SetUp();
        // An assertion that fails in the base SetUp does not end this function by itself.
        if (HasFatalFailure())
            return;
        dialog = Handle(0);
        edit = Handle(1);
        multi = Handle(2);
        combo = Handle(3);
        list = Handle(5);
        ASSERT_TRUE(IsWindow(dialog) && IsWindow(edit) && IsWindow(multi) && IsWindow(combo) && IsWindow(list));
    }

    HWND dialog = nullptr, edit = nullptr, multi = nullptr, combo = nullptr, list = nullptr;
};

TEST_F(TextControlsTest, EditTextAndSelection)
{
    EXPECT_EQ("abcdefg cde [] 7,7 0,7,abcdefg adefg XYadefg1 10 12", Answer("EditTexts"));
    char text[32] = "";
    // The native readings follow the script call because they check the state it leaves: the last
    // text, the limit of 12 and a cleared modified flag.
    GetWindowTextA(edit, text, sizeof(text));
    EXPECT_STREQ("XYadefg", text);
    EXPECT_EQ(12, SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
    EXPECT_EQ(0, SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(TextControlsTest, EditLineArithmetic)
{
    // Each line break is two characters, so "two" starts at index 3 + 2 = 5.
    SetWindowTextA(multi, "one\r\ntwo\r\nthree");
    EXPECT_EQ("3 two,. 5,-1 1 5,0", Answer("EditLines")) << "a line the text lacks measures 0";
}

TEST_F(TextControlsTest, EditPasswordColoursAndRectangles)
{
    EXPECT_EQ("*[]", Answer("EditPassword"));
    // The script ends with the password character taken away, so the edit shows plain text again.
    EXPECT_EQ(0, SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0));

    SEditCtrl* window = static_cast<SEditCtrl*>(SWnd::FromHandle(edit));
    ASSERT_NE(nullptr, window);
    // Built before "EditColors" runs, because that call changes both colours. The starting colours
    // are read from the control, not written down, as they need not be the same on every system.
    std::string start = "1" + Rgb(window->GetTextColor()) + " 1" + Rgb(window->GetBackColor());
    EXPECT_EQ(start + " 1255,0,0 1255,128,0", Answer("EditColors"));
    EXPECT_EQ(RGB(255, 0, 0), window->GetTextColor());
    EXPECT_EQ(RGB(255, 128, 0), window->GetBackColor());

    // The control may move the rectangle's left edge by its margin.
    std::string rects = Answer("EditRects");
    RECT rect = {};
    SendMessageA(multi, EM_GETRECT, 0, (LPARAM)&rect);
    // The position comes packed in two words. They are cast to short because a character scrolled
    // out of view has negative coordinates.
    LRESULT at = SendMessageA(multi, EM_POSFROMCHAR, 2, 0);
    std::string point = std::to_string((short)LOWORD(at)) + "," + std::to_string((short)HIWORD(at));
    EXPECT_EQ("1" + std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + point + " 2", rects);
    // Only a lower limit for the left edge, because of the margin; the top must be exact.
    EXPECT_GE(rect.left, 2);
    EXPECT_EQ(3, rect.top);
}

TEST_F(TextControlsTest, EditEvents)
{
    // The focus moves before the log is cleared, so that the focus events do not mix with the
    // change event under test.
    SetFocus(edit);
    Answer("ClearLog");
    Answer("EditCaption", {Text("typed")});
    EXPECT_EQ("change;", Answer("Log")) << "a change while the edit has the focus";
    SetFocus(dialog);
    Answer("ClearLog");
    Answer("EditCaption", {Text("set")});
    EXPECT_EQ("", Answer("Log")) << "no change event without the focus";

    EXPECT_EQ("return;", LogAfter(edit, WM_KEYDOWN, VK_RETURN, 0));
    char text[16] = "";
    GetWindowTextA(edit, text, sizeof(text));
    EXPECT_STREQ("set", text) << "Enter inserts nothing";
    std::string log = LogAfter(edit, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    EXPECT_NE(std::string::npos, log.find("ebutton12;")) << log;
    // Sent by hand: the dialog has had the focus since the step above, so no real focus change
    // would reach the edit.
    EXPECT_EQ("efocus1;", LogAfter(edit, WM_KILLFOCUS, 0, 0));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(TextControlsTest, ComboItemsDataAndSelection)
{
    // The two large numbers are -5 and -1 read as unsigned 32-bit values: 4294967296 - 5 and
    // 4294967296 - 1.
    EXPECT_EQ("002 ABC[] 4294967291,4294967295 1Bee03 3 0-1[] 1-11 2-12 02-1", Answer("ComboItems"));
    EXPECT_EQ(2, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(-1, SendMessageA(combo, CB_GETCURSEL, 0, 0)) << "the selected item was deleted";
}

TEST_F(TextControlsTest, ComboEditTextByItsKind)
{
    // A combo with an edit field answers the edit text, a drop-down list
    // its selected item.
    EXPECT_EQ("typed second renamed1 firstrenamed[] 0", Answer("ComboEditTexts"));
}

TEST_F(TextControlsTest, ComboListsTheFilesOfAFolder)
{
    std::string folder = testpaths::TempDir() + "combo folder\\";
    // The result is not checked, since the folder may remain from an earlier run.
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* name : {"a.txt", "b.txt", "c.dat"})
        std::ofstream(folder + name) << name;
    // A read-only file must be listed like a normal one, while c.dat has to be kept out by the
    // pattern.
    SetFileAttributesA((folder + "b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    // Two files match and the answer is 1, the index of the last one and not the count.
    EXPECT_EQ(1, Number("ComboFolder", {Text((folder + "*.txt").c_str())}));
    EXPECT_EQ("a.txt", Answer("ComboItem", {Int(0)}));
    EXPECT_EQ("b.txt", Answer("ComboItem", {Int(1)}));
    // Without this the next run could not open b.txt for writing.
    SetFileAttributesA((folder + "b.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(TextControlsTest, ComboEventsFromTheDialog)
{
    Answer("ComboItems");
    // CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so the notification is delivered separately
    // on the next line. CBN_DROPDOWN further down has no event and must leave the log empty.
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    EXPECT_EQ("cselect1;", LogAfterCommand(dialog, combo, CBN_SELCHANGE));
    EXPECT_EQ("cchange;", LogAfterCommand(dialog, combo, CBN_EDITCHANGE));
    EXPECT_EQ("", LogAfterCommand(dialog, combo, CBN_DROPDOWN));
}

TEST_F(TextControlsTest, ListItemsAndInsertions)
{
    EXPECT_EQ("002b -1[]ba 35-1-10 38 3cec 0-1", Answer("ListItems"));
    // The script removes everything it inserted, so the native list ends empty.
    EXPECT_EQ(0, SendMessageA(list, LB_GETCOUNT, 0, 0));
}

TEST_F(TextControlsTest, ListRecordsSearchesAndBadIndexes)
{
    EXPECT_EQ("-7,2,0 12-151 000[] -1011-1 111 -100", Answer("ListRecords"));
    EXPECT_EQ(2, SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(LB_ERR, SendMessageA(list, LB_GETCURSEL, 0, 0));
}

TEST_F(TextControlsTest, ListMultipleSelection)
{
    EXPECT_EQ("21 22 542,1,3 22r 0", Answer("ListMultiple"));
}

TEST_F(TextControlsTest, ListColoursAndScrolling)
{
    // The leading 1 is an answer of its own; the colour is the 255,0,0 after it.
    EXPECT_EQ("1255,0,0", Answer("ListColors"));
    SListCtrl* window = static_cast<SListCtrl*>(SWnd::FromHandle(list));
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), window->GetTextColor()) << "no Color: the system's";
    EXPECT_EQ("00 110 1-110", Answer("ListScrolling"));
}

TEST_F(TextControlsTest, ListEventsFromTheList)
{
    // Leaves two items and no selection, which gives the arrow key something to select.
    Answer("ListRecords");
    std::string log = LogAfter(list, WM_KEYDOWN, VK_DOWN, 0);
    // The item the key selected is read from the control instead of being assumed. The select
    // event comes before the key event, whose 40 is VK_DOWN.
    int selected = (int)SendMessageA(list, LB_GETCURSEL, 0, 0);
    EXPECT_GE(selected, 0);
    EXPECT_EQ("lselect" + std::to_string(selected) + ";lkey40;", log);
    // The click must land on the item that is not selected, or there would be no change of
    // selection to report: 0 becomes 1, and 1 becomes 0.
    int other = selected == 0 ? 1 : 0;
    RECT item = {};
    SendMessageA(list, LB_GETITEMRECT, other, (LPARAM)&item);
    LPARAM point = MAKELPARAM(item.left + 2, item.top + 2);
    log = LogAfter(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    EXPECT_EQ(0u, log.find("lselect" + std::to_string(other) + ";lbutton9;")) << log;
    // Sent directly, so the test does not depend on the system's double-click time.
    log = LogAfter(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    EXPECT_EQ(0u, log.find("ldouble;")) << log;
    EXPECT_NE(std::string::npos, log.find("lbutton65;")) << log;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
// Each member fails with its record when the program asks for every check.
TEST_F(TextControlsTest, ChecksReportWhenAsked)
{
    struct Case {
        const char* function;
        int code;
    } cases[] = {
        {"NoWindow", 3013},
        {"MissingList", 3002},
    };
    // These calls need the checks on; the next test turns them off and expects plain default
    // answers.
    for (const Case& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
}
#endif

TEST_F(TextControlsTest, MembersWithoutWindowAnswerTheirDefaults)
{
    // With the options at 0, "MissingList" answers -1 where the diagnostic build's checks raise
    // 3002.
    host.SetOptions(0);
    EXPECT_EQ("-1-1-1-1-10 -1-1-1-1-10", Answer("NoWindow"));
    EXPECT_EQ(-1, Number("MissingList"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace
