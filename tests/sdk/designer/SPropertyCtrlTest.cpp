// The property grid: groups, items and their value texts, rows of collapsed
// groups, what it paints, and editing by real input on the test display
// (clicks and keys through SendInput), with the change hook refusing or
// rebuilding the grid.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PrintedClient.h"
#include "RecordingWnd.h"
#include "SIdentifiants.h"
#include "SPropertyCtrl.h"
#include "SdkFixture.h"
#include "SelectorFakes.h"

namespace {

// A text for comparisons: an SString that was never set has no buffer.
std::string Str(const SString& text) { return text.GetBuffer() ? text.GetBuffer() : ""; }

// Records each change offered to the hook, then accepts or refuses it as answer says. With
// resetInHook it also empties the grid in the middle of the change.
class HookedGrid : public SPropertyCtrl {
public:
    bool OnEditingItem(int group, _SItem* item) override
    {
        // Name and text are copied before ResetGroups, as the item may not outlive it.
        offered.push_back(Str(item->name));
        seenText.push_back(Str(item->text));
        if (resetInHook)
            ResetGroups();
        return answer;
    }
    std::vector<std::string> offered;
    std::vector<std::string> seenText;
    bool answer = true;
    bool resetInHook = false;
};

// Sends inputs from a helper thread while this thread handles them.
void RunInput(const std::function<void()>& send)
{
    // The sending runs on a second thread because windows get their messages on the thread that
    // made them, and that one has to keep pumping. The send function should only produce input, so
    // the tests work out their screen points beforehand.
    std::atomic<bool> done(false);
    std::thread sender([&] {
        Sleep(30);
        send();
        done = true;
    });
    while (!done) {
        Sleep(2);
        SdkTest::Pump();
    }
    sender.join();
    // The last input may still be queued or may set off further messages when the sender ends, so
    // pumping goes on for about 150 ms.
    for (int i = 0; i < 15; i++) {
        Sleep(10);
        SdkTest::Pump();
    }
}

// Press and release go in one SendInput call, so no other input can slip between them. The sleep
// gives the pumping thread time to react, which is why this is called inside RunInput.
void Key(WORD vk)
{
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = vk;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    Sleep(40);
}

void Keys(const char* text)
{
    // Only the low byte, the virtual key, is used; the shift state in the high byte is dropped.
    // Texts must therefore need no Shift on the current keyboard layout.
    for (const char* p = text; *p; ++p)
        Key(WORD(VkKeyScanA(*p) & 0xFF));
}

// With twice set, the presses come about 10 ms apart at the same point, well within the
// double-click time, so Windows reports a double click.
void ClickAt(POINT screen, bool twice = false)
{
    SetCursorPos(screen.x, screen.y);
    Sleep(30);
    for (int i = 0; i < (twice ? 2 : 1); i++) {
        INPUT clicks[2] = {};
        clicks[0].type = clicks[1].type = INPUT_MOUSE;
        clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, clicks, sizeof(INPUT));
        Sleep(twice ? 10 : 60);
    }
    Sleep(60);
}

// Each test gets an empty grid filling most of a visible popup, brought to the front so that real
// keys and clicks reach it.
class SPropertyCtrlTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(parent.CreatePopup(40, 40, 420, 320, nullptr, WS_POPUP | WS_VISIBLE));
        RECT box = {0, 0, 400, 300};
        ASSERT_TRUE(grid.Create("", WS_VISIBLE, 0, &box, parent.GetHandle(), 7));
        SetForegroundWindow(parent.GetHandle());
        Pump();
    }
    void TearDown() override
    {
        // The grid goes before its parent, whose destruction would take the child window with it.
        grid.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    // The screen point inside the value cell of a row, x pixels from its left.
    POINT ValuePoint(int row, int x = 20)
    {
        RECT cell;
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(grid.GetValueRect(row, &cell)) << "row " << row;
        // Rows count the group headers too, so the first item of the first group is row 1.
        POINT point = {cell.left + x, (cell.top + cell.bottom) / 2};
        grid.ClientToScreen(&point);
        return point;
    }

    // Counts the change notices the parent has received since the start of the test, so later
    // checks in a test compare running totals.
    int Changes() const { return parent.Count(SPropertyCtrl::NOTIFY_CHANGED); }

    RecordingWnd parent;
    HookedGrid grid;
};

TEST_F(SPropertyCtrlTest, GroupsAndItemsByKey)
{
    EXPECT_EQ(grid.GetControlType(), SCT_PROPERTY);
    EXPECT_EQ(grid.SetProperty(0, "a", "A", EDITOR_EDIT, "x", nullptr, -1), -1) << "no groups";
    EXPECT_EQ(grid.AddGroup("g", "General", -1, true), 0);
    EXPECT_EQ(grid.AddGroup("g", "Again", -1, true), -1);
    EXPECT_EQ(grid.GetGroupCount(), 1);
    EXPECT_EQ(grid.AddGroup("G", "Other case", -1, true), 1) << "names are case-sensitive";
    // Inserting at 0 moves the others up, and a position past the end appends. The order is now h,
    // g, G, z, which is why "g" is found at 1 and "G" at 2.
    EXPECT_EQ(grid.AddGroup("h", "Front", 0, true), 0);
    EXPECT_EQ(grid.AddGroup("z", "Far", 99, true), 3);
    EXPECT_EQ(grid.FindGroup("g"), 1);
    EXPECT_EQ(grid.FindGroup("G"), 2);

    EXPECT_EQ(grid.SetProperty(1, "a", "A", EDITOR_EDIT, "x", nullptr, -1), 0);
    // Position 0 puts b before a, so a moves to index 1.
    EXPECT_EQ(grid.SetProperty(1, "b", "B", EDITOR_EDIT, "y", nullptr, 0), 0) << "inserted in front";
    EXPECT_EQ(grid.GetItemIndex(1, "a"), 1);
    EXPECT_EQ(grid.SetProperty(9, "c", "C", EDITOR_EDIT, "", nullptr, -1), -1);
    // Group -1 stands for the last group, here z at 3, as the lookup below shows.
    EXPECT_EQ(grid.SetProperty(-1, "last", "L", EDITOR_EDIT, "", nullptr, -1), 0);
    EXPECT_NE(grid.FindItem(3, "last"), nullptr);

    // An update keeps caption and kind; a different value marks it mixed.
    EXPECT_EQ(grid.SetProperty(1, "a", "New caption", EDITOR_BOOL, "x", nullptr, -1), 1);
    // The pointer is kept over the next SetProperty, which changes this same item in place; a's
    // new mixed flag is read through it.
    SPropertyCtrl::_SItem* a = grid.FindItem(1, "a");
    EXPECT_STREQ(a->caption.GetBuffer(), "A");
    EXPECT_EQ(a->kind, EDITOR_EDIT);
    EXPECT_FALSE(a->mixed) << "same value";
    grid.SetProperty(1, "a", "A", EDITOR_EDIT, "other", nullptr, -1);
    EXPECT_TRUE(a->mixed);

    int g = -1, i = -1;
    EXPECT_TRUE(grid.LocateItem(a, &g, &i));
    EXPECT_EQ(g, 1);
    EXPECT_EQ(i, 1);

    // Emptying group 1 leaves "last" in z as the only item, and an index out of range does
    // nothing. RemoveUnusedGroups then drops h, g and G, so z moves from 3 to 0.
    grid.ResetItems(1);
    grid.ResetItems(99);
    grid.RemoveUnusedGroups();
    EXPECT_EQ(grid.GetGroupCount(), 1) << "only the group with an item stays";
    EXPECT_EQ(grid.FindGroup("z"), 0);
}

// One value given to SetProperty, with the text the item keeps and the text the grid displays.
// Stored is empty for switches, colours and fonts, whose values live in other fields of the item.
struct ValueCase {
    int kind;
    const char* value;
    const char* choices;  // '\n' between choices
    const char* stored;   // the text value after the conversion
    const char* shown;
};

TEST_F(SPropertyCtrlTest, ValueTextsByKind)
{
    // The display name of system colour 15 is looked up in the SDK's own tables, so the expected
    // text does not depend on its wording.
    const SIdentifiants& names = GetSdkIdentifiants();
    std::string face;
    for (int i = 0; i < names.colorNumbers.GetCount(); i++)
        if (names.colorNumbers.Get(i) == 15)
            face = names.colorNames.Get(i).GetBuffer();
    ASSERT_FALSE(face.empty());
    // In 0xFE00000F the top byte marks a system colour and the low byte is its index, 15. Font
    // style bits add up: 3 shows B.I. and 12 shows U.S. The quotes keep the comma inside the face
    // name. A list value without a match is kept but shows nothing. The face string must stay
    // unchanged while the table points into it.
    const ValueCase cases[] = {
        {EDITOR_NONE, "read only", nullptr, "read only", "read only"},
        {EDITOR_BOOL, "1", nullptr, "", "Yes"},
        {EDITOR_BOOL, "0", nullptr, "", "No"},
        {EDITOR_EDIT_INT, "12abc", nullptr, "12", "12"},
        {EDITOR_EDIT_INT, "abc", nullptr, "0", "0"},
        {EDITOR_EDIT_FLOAT, "2.50", nullptr, "2.5", "2.5"},
        {EDITOR_EDIT_FLOAT, "3.0", nullptr, "3", "3"},
        {EDITOR_COLOR, "", nullptr, "", "Default"},
        {EDITOR_COLOR, "4261412879", nullptr, "", face.c_str()},  // 0xFE00000F
        {EDITOR_COLOR, "197121", nullptr, "", "1, 2, 3"},        // 0x030201
        {EDITOR_FONT, "", nullptr, "", "Default"},
        {EDITOR_FONT, "Arial,10,3", nullptr, "", "Arial, 10 B.I."},
        {EDITOR_FONT, "\"Big, Bold\",12,0", nullptr, "", "Big, Bold, 12 "},
        {EDITOR_FONT, "Mono,9,12", nullptr, "", "Mono, 9 U.S."},
        {EDITOR_LIST, "1", "0|Off\n1|On", "1", "On"},
        {EDITOR_LIST, "plain", "plain\nother", "plain", "plain"},
        {EDITOR_LIST, "7", "0|Off\n1|On", "7", ""},
    };
    grid.AddGroup("g", "G", -1, true);
    int n = 0;
    for (const ValueCase& c : cases) {
        SStringArray choices;
        if (c.choices)
            choices.Split(c.choices, "\n");
        // Names follow the order of the table: item7 is the empty colour and item12 the quoted
        // font, both checked after the loop. A case added before them shifts these names.
        std::string name = "item" + std::to_string(n++);
        grid.SetProperty(0, name.c_str(), "caption", c.kind, c.value, c.choices ? &choices : nullptr, -1);
        const SPropertyCtrl::_SItem* item = grid.FindItem(0, name.c_str());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Str(item->text), c.stored) << "kind " << c.kind << " value " << c.value;
        EXPECT_EQ(Str(grid.GetValueText(item)), c.shown) << "kind " << c.kind << " value " << c.value;
    }
    EXPECT_EQ(grid.FindItem(0, "item7")->color, 0xFF000000u);
    EXPECT_EQ(grid.FindItem(0, "item12")->fontSize, 12);
}

TEST_F(SPropertyCtrlTest, RowsOfCollapsedGroupsAndSelection)
{
    grid.AddGroup("a", "A", -1, true);
    grid.SetProperty(0, "1", "one", EDITOR_EDIT, "", nullptr, -1);
    grid.SetProperty(0, "2", "two", EDITOR_EDIT, "", nullptr, -1);
    grid.AddGroup("b", "B", -1, false);
    grid.SetProperty(1, "3", "three", EDITOR_EDIT, "", nullptr, -1);
    grid.AddGroup("c", "C", -1, true);
    grid.SetProperty(2, "4", "four", EDITOR_EDIT, "", nullptr, -1);
    // Three headers and four items make 7 lines; the item of the collapsed group b is not
    // displayed, which leaves 6 rows.
    EXPECT_EQ(grid.GetLineCount(), 7);
    EXPECT_EQ(grid.GetVisibleLineCount(), 6);
    // Item -1 marks a header row. Row 3 is the collapsed b, so row 4 is already the header of c,
    // and row 6 lies past the end, with -1 in both.
    const int groups[] = {0, 0, 0, 1, 2, 2, -1};
    const int items[] = {-1, 0, 1, -1, -1, 0, -1};
    for (int row = 0; row < 7; row++) {
        EXPECT_EQ(grid.GetGroupIndexOf(row), groups[row]) << "row " << row;
        EXPECT_EQ(grid.GetItemIndexOf(row), items[row]) << "row " << row;
    }
    // The limit counts the hidden line as well, so the selection can rest on 6, one past the last
    // displayed row 5, where it belongs to no group.
    grid.SetSel(1000, true);
    EXPECT_EQ(grid.GetSel(), 6) << "clamped to the line count";
    EXPECT_EQ(grid.GetSelGroup(), -1) << "past the displayed rows";
    grid.SetSel(5, true);
    EXPECT_EQ(grid.GetSelGroup(), 2);
    EXPECT_EQ(grid.GetSelItem(), 0);
    // Any negative row here ends as -1, meaning no selection.
    grid.SetSel(-7, true);
    EXPECT_EQ(grid.GetSel(), -1);
    EXPECT_EQ(grid.GetSelGroup(), -1);
}

TEST_F(SPropertyCtrlTest, PaintsHeadersCellsAndSwatches)
{
    grid.AddGroup("g", "G", -1, true);
    grid.SetProperty(0, "red", "r", EDITOR_COLOR, "255", nullptr, -1);
    grid.SetProperty(0, "none", "n", EDITOR_COLOR, "", nullptr, -1);
    grid.SetProperty(0, "face", "f", EDITOR_COLOR, "4261412879", nullptr, -1);
    // Selecting the item without a colour lets one picture show a plain row, a selected row and a
    // row with a system colour.
    grid.SetSel(2, true);
    int h = grid.GetRowHeight();
    int w = grid.GetCellWidth();
    PrintedClient shot(grid);
    EXPECT_EQ(shot.At(0, h / 2), GetSysColor(COLOR_HIGHLIGHT)) << "the header gradient starts highlighted";
    // Two pixels from the cell's right edge keeps the sample clear of the one-letter caption.
    EXPECT_EQ(shot.At(w - 2, h + h / 2), GetSysColor(COLOR_WINDOW)) << "name cell of row 1";
    EXPECT_EQ(shot.At(w - 2, 2 * h + h / 2), GetSysColor(COLOR_HIGHLIGHT)) << "selected name cell";
    // The swatch is a square of side h - 4 starting 2 pixels into the value cell, and this is its
    // middle. With rows 18 high it would be w + 9.
    int swatch = w + 2 + (h - 4) / 2;
    EXPECT_EQ(shot.At(swatch, h + h / 2), RGB(255, 0, 0)) << "red swatch";
    // Equal offsets of 3 from the square's corner lie on its diagonal.
    EXPECT_EQ(shot.At(w + 2 + 3, 2 * h + 2 + 3), GetSysColor(COLOR_BTNSHADOW)) << "the default's diagonal";
    EXPECT_EQ(shot.At(swatch, 3 * h + h / 2), GetSysColor(COLOR_BTNFACE)) << "system colour 15";
    // The selected row shows its three buttons at the right edge.
    EXPECT_EQ(shot.At(shot.width - 14 * 3 + 3, 2 * h + 3), GetSysColor(COLOR_BTNFACE));
    // A second value unlike the first makes the item mixed. The painting has to be taken again, as
    // the first one holds the earlier state.
    grid.SetProperty(0, "red", "r", EDITOR_COLOR, "0", nullptr, -1);
    PrintedClient mixed(grid);
    EXPECT_NE(mixed.At(swatch, h + h / 2), RGB(255, 0, 0)) << "a mixed row draws no swatch";
}

TEST_F(SPropertyCtrlTest, TypedEntryByRealInputIsConvertedAndReported)
{
    grid.AddGroup("g", "G", -1, true);
    grid.SetProperty(0, "count", "Count", EDITOR_EDIT_INT, "5", nullptr, -1);
    grid.SetProperty(0, "flag", "Flag", EDITOR_BOOL, "0", nullptr, -1);
    POINT count = ValuePoint(1);
    // The click selects the row, and Return opens the edit box with typing that replaces the old
    // 5. The second Return ends the edit, and the conversion keeps the leading digits of 12abc.
    RunInput([&] {
        ClickAt(count);
        Key(VK_RETURN);
        Keys("12abc");
        Key(VK_RETURN);
    });
    EXPECT_STREQ(grid.FindItem(0, "count")->text.GetBuffer(), "12");
    EXPECT_EQ(grid.GetEditBox()->GetHandle(), nullptr) << "the edit box is gone";
    ASSERT_EQ(Changes(), 1);
    // The notice carries the item index in the high word and the group index in the low one, with
    // the grid's address as wParam.
    EXPECT_EQ(parent.Last(SPropertyCtrl::NOTIFY_CHANGED)->lParam, LPARAM(0 << 16 | 0));
    EXPECT_EQ(parent.Last(SPropertyCtrl::NOTIFY_CHANGED)->wParam, WPARAM(&grid));
    // Comparing the whole list also proves that the hook was asked once, after the text had been
    // converted.
    EXPECT_EQ(grid.seenText, (std::vector<std::string>{"12"})) << "the hook sees the new value";

    // Down to the switch, Return toggles it; the notice names item 1.
    RunInput([&] {
        // The selection is still on row 1, so one Down reaches the flag in row 2. A switch needs
        // no edit box: Return changes it at once, as a second notice.
        Key(VK_DOWN);
        Key(VK_RETURN);
    });
    EXPECT_TRUE(grid.FindItem(0, "flag")->boolValue);
    ASSERT_EQ(Changes(), 2);
    EXPECT_EQ(parent.Last(SPropertyCtrl::NOTIFY_CHANGED)->lParam, LPARAM(1 << 16 | 0));

    // Escape drops an edit.
    RunInput([&] {
        Key(VK_UP);
        Key(VK_RETURN);
        Keys("99");
        Key(VK_ESCAPE);
    });
    // Both the text and the notice count stay as they were, so the typed 99 left no trace.
    EXPECT_STREQ(grid.FindItem(0, "count")->text.GetBuffer(), "12");
    EXPECT_EQ(Changes(), 2);
}

TEST_F(SPropertyCtrlTest, ListStepsWrapAndARefusingHookKeepsTheOldValue)
{
    SStringArray choices;
    choices.Split("a|Alpha\nb|Beta\nc|Gamma", "\n");
    grid.AddGroup("g", "G", -1, true);
    grid.SetProperty(0, "list", "List", EDITOR_LIST, "b", &choices, -1);
    POINT list = ValuePoint(1);
    // The click only selects. Each Return then takes the next choice, from b to c and from c round
    // to a, with one notice for each.
    RunInput([&] {
        ClickAt(list);
        Key(VK_RETURN);
        Key(VK_RETURN);
    });
    EXPECT_STREQ(grid.FindItem(0, "list")->text.GetBuffer(), "a") << "past the last choice back to the first";
    EXPECT_EQ(Changes(), 2);

    grid.answer = false;
    RunInput([&] { Key(VK_RETURN); });
    EXPECT_STREQ(grid.FindItem(0, "list")->text.GetBuffer(), "a");
    // The hook sees the item already holding the new choice b; refusing puts a back, as the text
    // above shows.
    EXPECT_EQ(grid.seenText.back(), "b") << "offered, then refused";
    EXPECT_EQ(Changes(), 2) << "no notice for a refused change";

    // A mixed item that is refused stays mixed.
    grid.SetProperty(0, "list", "List", EDITOR_LIST, "c", &choices, -1);
    RunInput([&] { Key(VK_RETURN); });
    EXPECT_TRUE(grid.FindItem(0, "list")->mixed);
    grid.answer = true;
    RunInput([&] { Key(VK_RETURN); });
    EXPECT_FALSE(grid.FindItem(0, "list")->mixed) << "an accepted change clears it";
}

TEST_F(SPropertyCtrlTest, AHookThatEmptiesTheGridEndsTheChange)
{
    grid.AddGroup("g", "G", -1, true);
    grid.SetProperty(0, "text", "Text", EDITOR_EDIT, "old", nullptr, -1);
    grid.SetProperty(0, "flag", "Flag", EDITOR_BOOL, "0", nullptr, -1);
    // Refusing would normally put the old value back, but here the hook has already removed the
    // item. The grid must notice this and leave the item alone, with no notice sent.
    grid.resetInHook = true;
    grid.answer = false;
    POINT text = ValuePoint(1);
    RunInput([&] {
        ClickAt(text);
        Key(VK_RETURN);
        Keys("new");
        Key(VK_RETURN);
    });
    // One entry shows that the change ended with the first call and went on to no other item.
    EXPECT_EQ(grid.offered, (std::vector<std::string>{"text"}));
    EXPECT_EQ(grid.GetGroupCount(), 0);
    EXPECT_EQ(Changes(), 0);
    EXPECT_EQ(grid.GetSel(), -1);
}

TEST_F(SPropertyCtrlTest, DoubleClickOnAListWithoutMatchOpensTheDropDownAndReturnPicks)
{
    SStringArray choices;
    choices.Split("0|Off\n1|On", "\n");
    grid.AddGroup("g", "G", -1, true);
    grid.SetProperty(0, "list", "List", EDITOR_LIST, "9", &choices, -1);
    POINT list = ValuePoint(1);
    // The value 9 is not among the choices, so there is no current one to step on from.
    RunInput([&] { ClickAt(list, true); });
    ASSERT_NE(grid.GetDropDown()->GetHandle(), nullptr) << "no choice matches: the list opens";
    EXPECT_EQ(grid.GetDropDown()->list.GetCount(), 2);
    EXPECT_STREQ(grid.GetDropDown()->list.GetItemText(1).GetBuffer(), "On");
    RunInput([&] {
        // With nothing chosen, Down moves to the first choice, and Return stores the part before
        // the bar: 0, not Off.
        Key(VK_DOWN);
        Key(VK_RETURN);
    });
    EXPECT_EQ(grid.GetDropDown()->GetHandle(), nullptr);
    EXPECT_STREQ(grid.FindItem(0, "list")->text.GetBuffer(), "0");
    EXPECT_EQ(Changes(), 1);
}

TEST_F(SPropertyCtrlTest, DropDownNearTheScreenBottomOpensAboveTheRow)
{
    int screenBottom = GetSystemMetrics(SM_CYSCREEN);
    grid.Move(0, 0, 400, 300);
    // The window's top is 120 pixels above the bottom of the screen and row 1 lies below a header,
    // too low for a list of seven choices to fit underneath.
    parent.Move(40, screenBottom - 120, 420, 100);
    grid.Move(0, 0, 400, 100);
    SStringArray choices;
    choices.Split("a\nb\nc\nd\ne\nf\ng", "\n");
    grid.AddGroup("g", "G", -1, true);
    grid.SetProperty(0, "list", "List", EDITOR_LIST, "a", &choices, -1);
    grid.SetSel(1, true);
    // The edit is opened by a direct call, so this test needs neither real input nor a second
    // thread.
    grid.BeginEdit(0, 1, 0, false);
    ASSERT_NE(grid.GetDropDown()->GetHandle(), nullptr);
    RECT popup, cell;
    grid.GetDropDown()->GetScreenRect(&popup);
    grid.GetValueRect(1, &cell);
    POINT rowTop = {cell.left, cell.top};
    grid.ClientToScreen(&rowTop);
    // Opened upwards, the list ends exactly where the row begins and so leaves the row visible.
    EXPECT_EQ(popup.bottom, rowTop.y);
    EXPECT_EQ(popup.left, rowTop.x + 2);
    // Ending the edit with no other choice picked closes the list and keeps a.
    grid.EndEdit(true);
    EXPECT_EQ(grid.GetDropDown()->GetHandle(), nullptr);
    EXPECT_STREQ(grid.FindItem(0, "list")->text.GetBuffer(), "a");
}

TEST_F(SPropertyCtrlTest, ColourAndFontButtonsUseTheSelectorDialogs)
{
    selectorfakes::Install();
    grid.AddGroup("g", "G", -1, true);
    grid.SetProperty(0, "color", "Color", EDITOR_COLOR, "255", nullptr, -1);
    grid.SetProperty(0, "font", "Font", EDITOR_FONT, "Arial,10,0", nullptr, -1);
    grid.SetSel(1, true);
    RECT cell;
    grid.GetValueRect(1, &cell);
    int y = (cell.top + cell.bottom) / 2;
    // Buttons count from the right edge, each 14 wide, and 7 aims at the middle: button 2 is hit
    // at right - 35. cell and y are captured by reference, so setting them anew below points the
    // same helper at row 2.
    auto press = [&](int button) {
        int x = cell.right - 14 * button - 7;
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    selectorfakes::g_fake.answerColor = RGB(1, 2, 3);
    // Button 2 opens the colour dialog. It must start from the item's old value 255, which is pure
    // red as a COLORREF.
    press(2);
    EXPECT_EQ(grid.FindItem(0, "color")->color, uint32_t(RGB(1, 2, 3)));
    EXPECT_TRUE(selectorfakes::g_fake.seenColor.Flags & CC_RGBINIT) << "a plain colour starts the dialog";
    EXPECT_EQ(selectorfakes::g_fake.seenColor.rgbResult, RGB(255, 0, 0));
    // Button 0 puts back the default, stored as 0xFF000000, and counts as a change of its own.
    press(0);
    EXPECT_EQ(grid.FindItem(0, "color")->color, 0xFF000000u) << "reset";
    EXPECT_EQ(Changes(), 2);

    grid.SetSel(2, true);
    grid.GetValueRect(2, &cell);
    y = (cell.top + cell.bottom) / 2;
    // Clearing the whole answer first leaves italic and strikeout off, so the expected style holds
    // only the two bits set below.
    selectorfakes::g_fake.answerFont = {};
    strcpy(selectorfakes::g_fake.answerFont.lfFaceName, "Courier");
    selectorfakes::g_fake.answerFont.lfWeight = FW_BOLD;
    selectorfakes::g_fake.answerFont.lfUnderline = 1;
    // The dialog gives sizes in tenths of a point, so 140 must arrive as 14. Bold is style bit 1
    // and underline bit 4.
    selectorfakes::g_fake.answerPoints = 140;
    press(1);
    const SPropertyCtrl::_SItem* font = grid.FindItem(0, "font");
    EXPECT_STREQ(font->fontFace.GetBuffer(), "Courier");
    EXPECT_EQ(font->fontSize, 14);
    EXPECT_EQ(font->fontStyle, 1 | 4);
    press(0);
    EXPECT_STREQ(grid.GetValueText(font).GetBuffer(), "Default");
    // The count runs over the whole test: two changes for the colour and two for the font.
    EXPECT_EQ(Changes(), 4);
    selectorfakes::Remove();
}

TEST_F(SPropertyCtrlTest, DraggingTheDividerStopsAt25Pixels)
{
    grid.AddGroup("g", "G", -1, true);
    grid.SetProperty(0, "a", "A", EDITOR_EDIT, "", nullptr, -1);
    // The press starts at x = 100 on the divider, a little below the top of the first item row.
    POINT start = {100, grid.GetRowHeight() + 4};
    grid.ClientToScreen(&start);
    SetCursorPos(start.x, start.y);
    INPUT down = {};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    // The real button goes down as well, so the system's button state agrees with the message sent
    // further down.
    SendInput(1, &down, sizeof down);
    // The moves come from another thread, started before the message is sent, so the drag can go
    // on even while that call has not returned.
    std::thread mover([start] {
        // The four steps lead to x = 70, 40, 10 and -20 in the grid, so the last two lie beyond
        // the limit of 25.
        for (int step = 1; step <= 4; step++) {
            Sleep(120);
            SetCursorPos(start.x - step * 30, start.y);
        }
        // The pause lets the last move take effect before the button is released.
        Sleep(200);
        INPUT up = {};
        up.type = INPUT_MOUSE;
        up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &up, sizeof up);
    });
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, grid.GetRowHeight() + 4));
    // Joining before the check makes sure that the drag is over and the button is up for the next
    // test.
    mover.join();
    Pump();
    EXPECT_EQ(grid.GetCellWidth(), 25);
}

}  // namespace
