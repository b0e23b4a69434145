/*
 * Drives an edit control through window messages and checks its completion pop-up, its character
 * filter, its text access, its colours and what its parent is told. Every test starts with Make,
 * which creates the control and gives it the focus. The parent from the fixture records what it
 * receives, and a test calls Forget just before the step whose messages it counts. Completion is
 * worked through Typed, and Shown reads the pop-up back as plain strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipboardText.h"
#include "ControlFixture.h"
#include "SEditCtrl.h"
#include "SListCtrl.h"

namespace {

class SEditCtrlTest : public ControlTest {
protected:
    // Has to stay void, because ASSERT_TRUE returns from the function it stands in. The focus
    // matters as well: a text set while the control has it counts as the user's change.
    void Make(DWORD style = 0)
    {
        RECT rect = Box(10, 10, 200, 60);
        ASSERT_TRUE(edit.Create("", WS_VISIBLE | style, 0, &rect, Parent(), 6));
        edit.SetFocus();
    }
    void TearDown() override
    {
        // These are the keys the tests hold down through SetKeys; a test that presses another one
        // needs it added here.
        SetKeys({VK_CONTROL, VK_MENU, 'B', 'V'}, false);
        ControlTest::TearDown();
    }

    // Types a text as the program would see it settle: the text, then the
    // key-up of its last key.
    void Typed(const char* text, WPARAM key)
    {
        edit.SetText(text);
        edit.SendMessage(WM_KEYUP, key, 0);
    }

    // An absent pop-up and an empty one both give an empty vector, so a test that must tell them
    // apart asks GetCompletionPopup itself.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        SListCtrl* popup = edit.GetCompletionPopup();
        for (int i = 0; popup && i < popup->GetCount(); i++)
            texts.push_back(popup->GetItemText(i).GetBuffer());
        return texts;
    }

    SEditCtrl edit;
};

TEST_F(SEditCtrlTest, CompletionListsEntriesThatBeginWithTheText)
{
    Make();
    // "Abe" differs from "ab" only in case and "b" lacks the prefix, so a case-sensitive prefix
    // match leaves just the first two.
    const char* entries[] = {"abc", "abd", "Abe", "b"};
    for (const char* entry : entries)
        edit.GetCompletionList().Add(entry);
    Typed("ab", 'B');
    EXPECT_TRUE(Shown().empty()) << "completion is off";
    edit.EnableCompletion(true);

    Typed("ab", 'B');
    EXPECT_EQ(Shown(), (std::vector<std::string>{"abc", "abd"}));
    SListCtrl* popup = edit.GetCompletionPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->IsVisible());
    EXPECT_TRUE(popup->IsPopup());
    // The pop-up must hang directly under the field: its top is the field's bottom, and both sides
    // line up.
    RECT below, field;
    popup->GetScreenRect(&below);
    edit.GetScreenRect(&field);
    EXPECT_EQ(below.left, field.left);
    EXPECT_EQ(below.top, field.bottom);
    EXPECT_EQ(below.right, field.right);

    Typed("abx", 'X');
    EXPECT_EQ(edit.GetCompletionPopup(), nullptr) << "no match closes the pop-up";

    Typed("", VK_BACK);
    EXPECT_EQ(edit.GetCompletionPopup(), nullptr) << "an empty edit lists nothing";
    // The text is empty here too, so it is the Down key alone that opens the list, and with no
    // prefix to filter by all four entries show.
    Typed("", VK_DOWN);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"abc", "abd", "Abe", "b"}));
    EXPECT_EQ(edit.GetCompletionPopup()->GetSelection(), 0) << "the Down that opens it selects the first";
    // From 0 the four key-ups go 1, 2, 3 and then stay at 3; the four Ups below go 2, 1, 0 and
    // stay at 0.
    edit.SendMessage(WM_KEYUP, VK_DOWN, 0);
    edit.SendMessage(WM_KEYUP, VK_DOWN, 0);
    edit.SendMessage(WM_KEYUP, VK_DOWN, 0);
    edit.SendMessage(WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(edit.GetCompletionPopup()->GetSelection(), 3) << "stays on the last";
    for (int i = 0; i < 4; i++)
        edit.SendMessage(WM_KEYUP, VK_UP, 0);
    EXPECT_EQ(edit.GetCompletionPopup()->GetSelection(), 0) << "stays on the first";

    parent.Forget();
    edit.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(parent.Count(SCM_EDIT + 2), 0) << "key-downs go nowhere while the pop-up is open";
    // Enter is taken on its key-up: the selected entry 0 replaces the text, the pop-up closes and
    // the caret ends up behind the three letters.
    edit.SendMessage(WM_KEYUP, VK_RETURN, 0);
    EXPECT_EQ(edit.GetCompletionPopup(), nullptr);
    EXPECT_EQ(edit.GetText(), SString("abc"));
    DWORD start = 0, end = 0;
    edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);

    Typed("a", 'A');
    ASSERT_TRUE(edit.GetCompletionPopup());
    edit.SendMessage(WM_KEYUP, VK_ESCAPE, 0);
    EXPECT_EQ(edit.GetCompletionPopup(), nullptr);
}

TEST_F(SEditCtrlTest, EnterIsToldToTheParent)
{
    // Both styles must tell the parent once; only the multiline edit also gets the line break into
    // its text.
    struct Case {
        DWORD style;
        const char* after;
    } cases[] = {{0, "ab"}, {ES_MULTILINE | ES_WANTRETURN, "ab\r\n"}};
    for (const Case& c : cases) {
        Make(c.style);
        edit.SetText("ab");
        edit.SetSel(-1, -1);
        parent.Forget();
        // A real Enter brings a key-down and a character, so both are sent, yet the expected count
        // is one for the pair.
        edit.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        edit.SendMessage(WM_CHAR, '\r', 0);
        EXPECT_EQ(parent.Count(SCM_EDIT + 2), 1) << "style " << c.style;
        EXPECT_EQ(edit.GetText(), SString(c.after)) << "style " << c.style;
        // The next pass calls Make on the same object, so the window has to go first.
        edit.Destroy();
    }
}

TEST_F(SEditCtrlTest, ControlCharactersAreSwallowedExceptEditingKeys)
{
    Make();
    ASSERT_TRUE(PutClipboardText("pasted"));
    // Ctrl+B gives character 2, which is dropped, while 0x16 is Ctrl+V and must still paste.
    // Ctrl+Alt is how AltGr arrives, so a character typed with it, like '@', has to get through
    // although Ctrl is down.
    struct Case {
        std::initializer_list<int> keys;
        WPARAM ch;
        const char* text;
    } cases[] = {
        {{VK_CONTROL, 'B'}, 2, ""},
        {{VK_CONTROL, 'V'}, 0x16, "pasted"},
        {{VK_CONTROL, VK_MENU}, '@', "@"},
        {{}, 'q', "q"},
    };
    for (const Case& c : cases) {
        edit.SetText("");
        SetKeys(c.keys, true);
        edit.SendMessage(WM_CHAR, c.ch, 0);
        SetKeys(c.keys, false);
        EXPECT_EQ(edit.GetText(), SString(c.text)) << "character " << c.ch;
    }
    edit.SetText("select me");
    // Select-all is tested through the key-down, unlike the cases above, which go through WM_CHAR.
    SetKeys({VK_CONTROL}, true);
    edit.SendMessage(WM_KEYDOWN, 'A', 0);
    SetKeys({VK_CONTROL}, false);
    EXPECT_EQ(edit.GetSelectedText(), SString("select me"));
}

TEST_F(SEditCtrlTest, RightClickRecordWithoutTheMenu)
{
    Make();
    edit.SetRightClickMenu(false);
    edit.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 5));
    edit.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(4, 5));
    // One code per message, in the order sent: 12 for the right button, 65 for the double click.
    EXPECT_EQ(parent.MouseCodes(SCM_EDIT), (std::vector<int>{12, 65}));
    EXPECT_EQ(parent.mouse[0].record.clientX, 4);
    EXPECT_EQ(parent.mouse[0].record.clientY, 5);
}

TEST_F(SEditCtrlTest, OnlyTheUsersChangesAreReported)
{
    Make();
    edit.SetText("typed while focused");
    EXPECT_EQ(parent.Count(SCM_EDIT + 1), 1);
    RecordingWnd other;
    ASSERT_TRUE(other.CreateChildAt(Parent(), 0, 100, 50, 20));
    other.SetFocus();
    // Called after the focus has moved, so that nothing recorded up to then is counted.
    parent.Forget();
    edit.SetText("set by the program");
    EXPECT_EQ(parent.Count(SCM_EDIT + 1), 0);
}

TEST_F(SEditCtrlTest, TextPieces)
{
    Make(ES_MULTILINE);
    // Offsets for the cases below: "first" is 0 to 4, the two line breaks are 5 to 8, "third line"
    // is 9 to 18, and the length is 19.
    edit.SetText("first\r\n\r\nthird line");
    struct Line {
        int line;
        const char* text;
    } lines[] = {{0, "first"}, {1, ""}, {2, "third line"}};
    for (const Line& l : lines)
        EXPECT_EQ(edit.GetLine(l.line), SString(l.text)) << "line " << l.line;
    // A count of -1 reads to the end and one that is too large is cut, so 15 with 40 gives the
    // last four characters. A negative index, or one equal to the length, gives an empty text.
    struct Piece {
        int index;
        int count;
        const char* text;
    } pieces[] = {{0, 5, "first"}, {9, -1, "third line"}, {15, 40, "line"}, {-1, 3, ""}, {19, 1, ""}};
    for (const Piece& p : pieces)
        EXPECT_EQ(edit.GetTextFrom(p.index, p.count), SString(p.text)) << p.index << "," << p.count;
    // The end is exclusive: 9 to 14 covers the five letters at 9 to 13.
    edit.SetSel(9, 14);
    EXPECT_EQ(edit.GetSelectedText(), SString("third"));
    edit.SetSel(-1, -1);
    EXPECT_EQ(edit.GetSelectedText(), SString(""));
}

TEST_F(SEditCtrlTest, Colours)
{
    Make();
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(edit.OnCtlColorEdit(dc), nullptr) << "nothing set: the control's own colours";
    // With only a text colour set, the control must still return a brush, and it is the system's
    // window colour.
    edit.SetTextColor(RGB(200, 0, 0));
    HBRUSH brush = edit.OnCtlColorEdit(dc);
    LOGBRUSH logBrush = {};
    ASSERT_TRUE(GetObjectA(brush, sizeof(logBrush), &logBrush));
    EXPECT_EQ(logBrush.lbColor, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetTextColor(dc), RGB(200, 0, 0));
    edit.SetBackColor(RGB(0, 0, 90));
    brush = edit.OnCtlColorStatic(dc);
    ASSERT_TRUE(GetObjectA(brush, sizeof(logBrush), &logBrush));
    EXPECT_EQ(logBrush.lbColor, RGB(0, 0, 90));
    EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 90));
    // Transparent alone is enough to get an answer, even with the text colour taken back: a hollow
    // brush, and text drawn without a background.
    edit.SetBackColor(SDK_COLOR_TRANSPARENT);
    edit.SetTextColor(SDK_COLOR_NONE);
    EXPECT_EQ(edit.OnCtlColorEdit(dc), GetStockObject(NULL_BRUSH));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    DeleteDC(dc);
}

}  // namespace
