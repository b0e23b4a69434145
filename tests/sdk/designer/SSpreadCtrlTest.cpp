// The spreadsheet control: its table operations and selection rules, clicks
// and keys sent through the real input queue, the edit box, the context
// menu, what it paints, and loads that fail.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "PrintedClient.h"
#include "RecordingWnd.h"
#include "SFileMem.h"
#include "SSpreadCtrl.h"
#include "SdkFixture.h"

namespace {

// The copy goes by length, so a NUL inside the text reaches the comparison too. A null buffer is
// read as an empty text, because a std::string may not be built from a null pointer.
std::string Str(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", size_t(text.GetLength()));
}

// Keeps the button codes of the spreadsheet's mouse records (their record
// lives only for the call).
class Parent : public RecordingWnd {
public:
    // Records the code and then hands the message on in any case: RecordingWnd must still see it,
    // since Changes() asks its Count for messages of this window.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SCM_SPREAD && lParam)
            codes.push_back(reinterpret_cast<const MouseEventRecord*>(lParam)->code);
        return RecordingWnd::OnMessage(msg, wParam, lParam);
    }
    std::vector<int> codes;
};

// The whole vector goes in with one SendInput call, so no other input lands between its events.
// The const_cast is there only because SendInput takes a non-const pointer.
void Send(const std::vector<INPUT>& inputs)
{
    SendInput(UINT(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT));
}

INPUT KeyInput(WORD vk, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// No position is given and no move flag set, so a button event happens wherever the cursor stands.
// The cursor has to be placed with SetCursorPos before this is sent.
INPUT MouseInput(DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

// Handles messages until a condition holds or a second has passed.
template <typename Condition>
bool PumpUntil(Condition done)
{
    // 200 turns of 5 ms make up the second; time spent in handlers comes on top. The last Pump
    // takes in what arrived during the final sleep, and the condition is asked once more after it,
    // so the answer describes the state the caller goes on with.
    for (int i = 0; i < 200 && !done(); i++) {
        SdkTest::Pump();
        Sleep(5);
    }
    SdkTest::Pump();
    return done();
}

// A visible popup holds the control as its child: the popup collects the notifications and the
// mouse codes, the control gets the real input. Tests build a table with MakeTable, act through
// Click, Type and Press, and then compare cells, selection and Changes().
class SSpreadCtrlTest : public SdkTest {
protected:
    // Sent keys go to the focused window of the foreground window, so activation and focus come
    // last, when both windows exist. A failed ASSERT here makes gtest skip the test body, while
    // TearDown still runs.
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(parent.CreatePopup(40, 40, 420, 320, nullptr, WS_POPUP | WS_VISIBLE));
        RECT box = {0, 0, 400, 300};
        ASSERT_TRUE(spread.Create(WS_VISIBLE, 0, &box, parent.GetHandle(), 100));
        SetForegroundWindow(parent.GetHandle());
        spread.SetFocus();
    }
    void TearDown() override
    {
        spread.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    // Columns go in before rows. The null title leaves a column with its letter title, which the
    // first test reads back as A to AB, and the width of 0 gives the "0" that the saving test
    // expects.
    void MakeTable(int columns, int rows)
    {
        for (int c = 0; c < columns; c++)
            spread.InsertColumn(-1, nullptr, 0);
        for (int r = 0; r < rows; r++)
            spread.InsertRow(-1);
    }

    // GetCellRect answers in client coordinates while SetCursorPos wants screen ones, hence the
    // conversion. A cell that does not exist fails the test here instead of sending the click to
    // some other place silently.
    POINT CellCentre(int column, int row)
    {
        RECT rect = {};
        EXPECT_TRUE(spread.GetCellRect(column, row, &rect));
        POINT at = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        spread.ClientToScreen(&at);
        return at;
    }

    // A click through the input queue, with Shift or Ctrl held around it:
    // one batch of input, so a double click is one whatever the load.
    void Click(int column, int row, bool right = false, bool twice = false, WORD modifier = 0)
    {
        // Two clicks in a row must not make a double click unless asked.
        Sleep(GetDoubleClickTime() + 50);
        POINT at = CellCentre(column, row);
        SetCursorPos(at.x, at.y);
        DWORD down = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        DWORD up = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        std::vector<INPUT> inputs;
        // The modifier goes down before the first button event and up after the last one in the
        // same batch, so both halves of a double click see it held.
        if (modifier)
            inputs.push_back(KeyInput(modifier, false));
        for (int i = 0; i < (twice ? 2 : 1); i++) {
            inputs.push_back(MouseInput(down));
            inputs.push_back(MouseInput(up));
        }
        if (modifier)
            inputs.push_back(KeyInput(modifier, true));
        // The count is taken before the input is sent; otherwise codes from earlier clicks could
        // end the wait at once. The answer of the wait is not checked: a click that yields fewer
        // records just uses up the second, and the caller's expectations decide.
        size_t before = parent.codes.size();
        Send(inputs);
        // Down, the SDK's click and up for each click, and the double click.
        size_t records = twice ? 5 : 3;
        PumpUntil([&] { return parent.codes.size() >= before + records; });
        Pump();
    }

    // VkKeyScanA returns the key in its low byte and the Shift state in its high byte. Only the
    // low byte is sent, so the text must consist of characters typed without Shift, such as "42"
    // or "zz".
    void Type(const char* text)
    {
        for (const char* c = text; *c; c++) {
            SHORT scan = VkKeyScanA(*c);
            Send({KeyInput(LOBYTE(scan), false), KeyInput(LOBYTE(scan), true)});
        }
        Sleep(50);
        Pump();
    }

    void Press(WORD vk)
    {
        Send({KeyInput(vk, false), KeyInput(vk, true)});
        Sleep(50);
        Pump();
    }

    // Tests take this number before an action and compare the difference, so notifications sent
    // while the table was being set up do not count.
    int Changes() const { return parent.Count(SWM_NOTIFY_PARENT); }

    Parent parent;
    SSpreadCtrl spread;
};

TEST_F(SSpreadCtrlTest, TitlesSizesAndBlocksOfCells)
{
    // 28 columns carry the titles past the single letters: index 25 is still Z, 26 starts the
    // double letters with AA and 27 is AB.
    MakeTable(28, 3);
    struct {
        int column;
        const char* title;
    } titles[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}};
    for (const auto& t : titles)
        EXPECT_EQ(Str(spread.GetColumnTitle(t.column)), t.title) << t.column;
    spread.SetColumnTitle(1, "Price");
    EXPECT_EQ(Str(spread.GetColumnTitle(1)), "Price");

    spread.SetColumnWidth(0, -5);
    spread.SetColumnWidth(1, 33);
    spread.SetRowHeight(0, -1);
    spread.SetRowHeight(1, 31);
    spread.SetRowHeight(7, 50);  // no such row
    EXPECT_EQ(spread.GetColumnWidth(0), SSpreadCtrl::kDefaultColumnWidth);
    EXPECT_EQ(spread.GetColumnWidth(1), 33);
    EXPECT_EQ(spread.GetRowHeight(0), SSpreadCtrl::kDefaultRowHeight);
    EXPECT_EQ(spread.GetRowHeight(1), 31);
    EXPECT_EQ(Str(spread.GetRowStyle(7, "height")), "");

    // A block is cut at the table's edges; a start outside or a count of 0
    // changes nothing.
    spread.SetCellsValue(26, 1, "x", 5, 5);
    spread.SetCellsValue(28, 0, "out", 1, 1);
    spread.SetCellsValue(0, 0, "none", 0, 3);
    // Of the 5 by 5 block at column 26, row 1 only columns 26 and 27 with rows 1 and 2 exist. The
    // checks take two opposite corners of that rest and the neighbours just left of it and above
    // it.
    EXPECT_EQ(Str(spread.GetCellValue(26, 1)), "x");
    EXPECT_EQ(Str(spread.GetCellValue(27, 2)), "x");
    EXPECT_EQ(Str(spread.GetCellValue(25, 1)), "");
    EXPECT_EQ(Str(spread.GetCellValue(26, 0)), "");
    EXPECT_EQ(Str(spread.GetCellValue(0, 0)), "");
    EXPECT_EQ(Str(spread.GetCellValue(28, 0)), "") << "outside the table";

    spread.SetCellsAttribute(0, 0, "backcolor", "#FF0000", 1, 1);
    EXPECT_EQ(spread.GetCellBackColor(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(spread.GetCellBackColor(1, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(spread.GetCellCount(), 28 * 3);

    // Deleting the last column leaves no rows either.
    while (spread.GetColumnCount() > 0)
        spread.DeleteColumn(0);
    EXPECT_EQ(spread.GetRowCount(), 0);
}

TEST_F(SSpreadCtrlTest, SelectionRules)
{
    EXPECT_EQ(spread.GetSelCol(0), -1) << "nothing selected yet";
    MakeTable(3, 3);
    spread.SetSel(5, 5);
    EXPECT_EQ(spread.GetSelCount(), 0) << "a cell outside the table selects nothing";

    // The corners come in reverse order: the range is still the full 3 by 3, and the corner given
    // second becomes the current cell.
    spread.AddRangeSel(2, 2, 0, 0);
    EXPECT_EQ(spread.GetSelCount(), 9);
    EXPECT_EQ(spread.GetCurrentColumn(), 0);
    EXPECT_EQ(spread.GetCurrentRow(), 0);
    spread.AddRangeSel(1, 1, 2, 2);
    EXPECT_EQ(spread.GetSelCount(), 9) << "a range merged into itself adds nothing";

    // The corners become (1, 0) and (2, 2): two columns by three rows are 6 cells, and the last of
    // them, index 5, lies in row 2. An index past the list, such as 99, answers with the current
    // column.
    spread.SetRangeSel(1, 0, -1, 99);  // second corner outside: the last column and row
    EXPECT_EQ(spread.GetSelCount(), 6);
    EXPECT_EQ(spread.GetSelCol(0), 1);
    EXPECT_EQ(spread.GetSelRow(5), 2);
    EXPECT_EQ(spread.GetSelCol(99), spread.GetCurrentColumn());

    spread.SetSel(1, 1);
    spread.SubSel(1, 1);
    EXPECT_TRUE(spread.IsSel(1, 1)) << "the only selected cell stays";
    spread.AddSel(2, 2);
    spread.SubSel(2, 2);
    EXPECT_FALSE(spread.IsSel(2, 2));
    EXPECT_EQ(spread.GetCurrentColumn(), 1) << "the first selected cell becomes current";

    // Taking the whole table out of the selection cannot leave it empty. What stays is not the
    // cell selected before, (1, 1), but the first cell, which becomes current as well.
    spread.SubRangeSel(0, 0, -1, -1);
    EXPECT_EQ(spread.GetSelCount(), 1);
    EXPECT_TRUE(spread.IsSel(0, 0));
    EXPECT_EQ(spread.GetCurrentRow(), 0);
}

// Rows past 65,535 keep their own number in the selection.
TEST_F(SSpreadCtrlTest, RowsBeyondSixteenBits)
{
    MakeTable(2, 0);
    STable* table = spread.GetTable();
    // The rows go straight into the STable under the control. Row 65,536 is the telling one: its
    // low 16 bits are 0, so a number cut to 16 bits would put the "v" into row 0, and the check
    // that (1, 0) is empty would fail.
    for (int r = 0; r < 70000; r++)
        table->InsertItem(-1);
    spread.SetSel(1, 65536);
    EXPECT_EQ(spread.GetSelRow(0), 65536);
    spread.SetSelCellsValue("v");
    EXPECT_EQ(Str(spread.GetCellValue(1, 65536)), "v");
    EXPECT_EQ(Str(spread.GetCellValue(1, 0)), "");
    spread.SetRangeSel(0, 0, 0, -1);
    EXPECT_EQ(spread.GetSelCount(), 70000);
    EXPECT_EQ(spread.GetSelRow(69999), 69999);
}

TEST_F(SSpreadCtrlTest, TypingIntoACellCommitsNotifiesAndSaves)
{
    MakeTable(3, 3);
    spread.SetCellsValue(0, 0, "keep", 1, 1);
    int changes = Changes();

    Click(1, 1, false, true);
    ASSERT_TRUE(spread.GetEditor()->IsEditing()) << "a double click opens the edit box";
    Type("42");
    // Return inside the edit box writes the text to the cell, closes the box and gives the focus
    // back to the control. That focus matters below, where a second Return must reach the control
    // and not a box.
    Press(VK_RETURN);
    EXPECT_FALSE(spread.GetEditor()->IsEditing());
    EXPECT_EQ(Str(spread.GetCellValue(1, 1)), "42");
    EXPECT_EQ(Changes(), changes + 1);
    EXPECT_EQ(GetFocus(), spread.GetHandle());

    // Escape closes without a commit.
    Click(0, 0, false, true);
    ASSERT_TRUE(spread.GetEditor()->IsEditing());
    Type("zz");
    Press(VK_ESCAPE);
    EXPECT_FALSE(spread.GetEditor()->IsEditing());
    EXPECT_EQ(Str(spread.GetCellValue(0, 0)), "keep");
    EXPECT_EQ(Changes(), changes + 1);

    // Losing the focus commits; Return opens the box on the current cell.
    spread.SetSel(2, 2);
    Press(VK_RETURN);
    ASSERT_TRUE(spread.GetEditor()->IsEditing());
    Type("7");
    // Only the focus moves here, with no key pressed: the box has to notice the loss itself, store
    // the 7 and send one notification.
    parent.SetFocus();
    Pump();
    EXPECT_FALSE(spread.GetEditor()->IsEditing());
    EXPECT_EQ(Str(spread.GetCellValue(2, 2)), "7");
    EXPECT_EQ(Changes(), changes + 2);

    // Presses, releases, the SDK's clicks and double clicks all reach the parent.
    for (int code : {9, 17, 33, 65})
        EXPECT_NE(std::find(parent.codes.begin(), parent.codes.end(), code), parent.codes.end()) << code;

    // What was typed is in the saved table, cell for cell.
    STable expected;
    // The expected table is built by hand to match MakeTable: a null title and a width of 0 are
    // saved as an empty title and "0". Both tables are saved with the same arguments, so comparing
    // the two texts covers titles, widths and cells at once.
    for (int c = 0; c < 3; c++)
        expected.InsertField("", -1);
    for (int r = 0; r < 3; r++)
        expected.InsertItem(-1);
    for (int c = 0; c < 3; c++) {
        expected.SetFieldStyle(IntToString(c).GetBuffer(), "title", "");
        expected.SetFieldStyle(IntToString(c).GetBuffer(), "width", "0");
    }
    expected.Set("0", 0, "keep");
    expected.Set("1", 1, "42");
    expected.Set("2", 2, "7");
    SFileMem saved, wanted;
    ASSERT_TRUE(spread.SaveFile(&saved, true, true, 0));
    ASSERT_TRUE(expected.SaveFile(&wanted, true, true, 0));
    EXPECT_EQ(Str(saved.GetText()), Str(wanted.GetText()));
}

TEST_F(SSpreadCtrlTest, ClicksWithModifiers)
{
    MakeTable(3, 3);
    Click(0, 0);
    EXPECT_EQ(spread.GetSelCount(), 1);
    Click(2, 1, false, false, VK_CONTROL);
    EXPECT_TRUE(spread.IsSel(2, 1));
    EXPECT_EQ(spread.GetSelCount(), 2);
    Click(2, 1, false, false, VK_CONTROL);
    EXPECT_FALSE(spread.IsSel(2, 1)) << "Ctrl+click on a selected cell removes it";

    // The plain click makes (2, 2) current, and the Shift+click on (1, 0) spans columns 1 to 2 and
    // rows 0 to 2, which are 6 cells. The clicked cell then becomes the current one.
    Click(2, 2);
    Click(1, 0, false, false, VK_SHIFT);
    EXPECT_EQ(spread.GetSelCount(), 6) << "from the clicked cell to the current one";
    EXPECT_EQ(spread.GetCurrentColumn(), 1);
    EXPECT_EQ(spread.GetCurrentRow(), 0);

    // A double click with Ctrl selects and opens nothing.
    Click(0, 2, false, true, VK_CONTROL);
    EXPECT_FALSE(spread.GetEditor()->IsEditing());
}

TEST_F(SSpreadCtrlTest, DeleteKeyAndContextMenuChangeTheTable)
{
    MakeTable(2, 2);
    spread.SetCellsValue(0, 0, "a", 2, 2);
    // The range is the upper row with both its columns. Two cells are emptied by one key, yet the
    // parent hears of a single change.
    spread.SetRangeSel(0, 0, 1, 0);
    int changes = Changes();
    Press(VK_DELETE);
    EXPECT_EQ(Str(spread.GetCellValue(0, 0)), "");
    EXPECT_EQ(Str(spread.GetCellValue(1, 0)), "");
    EXPECT_EQ(Str(spread.GetCellValue(0, 1)), "a");
    EXPECT_EQ(Changes(), changes + 1);

    // The menu runs its own loop: another thread picks "Insert Row", the
    // sixth item, by the keyboard.
    std::thread picker([] {
        // Waits up to two seconds for a visible window of the system's menu class. Keys sent
        // before the menu is up would go to the spreadsheet instead.
        for (int i = 0; i < 400 && !IsWindowVisible(FindWindowA("#32768", nullptr)); i++)
            Sleep(5);
        Sleep(100);
        // No item is highlighted when the menu opens, so the first Down goes to the first item and
        // the sixth Down to the sixth.
        for (int i = 0; i < 6; i++) {
            Send({KeyInput(VK_DOWN, false), KeyInput(VK_DOWN, true)});
            Sleep(30);
        }
        Send({KeyInput(VK_RETURN, false), KeyInput(VK_RETURN, true)});
    });
    // The picker has to be running before this click: the pump inside Click stays in the menu's
    // own loop until an item is chosen. Joining the thread afterwards makes sure its last key is
    // sent before the table is checked.
    Click(0, 1, true);
    picker.join();
    Pump();
    EXPECT_EQ(spread.GetRowCount(), 3);
    EXPECT_EQ(Str(spread.GetCellValue(0, 1)), "") << "the new row goes before the current one";
    EXPECT_EQ(Str(spread.GetCellValue(0, 2)), "a");
    EXPECT_EQ(Changes(), changes + 2);
    EXPECT_EQ(std::count(parent.codes.begin(), parent.codes.end(), 12), 1);
}

TEST_F(SSpreadCtrlTest, PaintsHeadersSelectionColoursAndAlignment)
{
    MakeTable(3, 4);
    spread.SetCellsValue(0, 0, "12.5", 1, 1);
    spread.SetCellsValue(0, 1, "12a", 1, 1);
    spread.SetCellsValue(0, 2, "12.5", 1, 1);
    spread.SetCellsAttribute(0, 2, "halign", "Center", 1, 1);
    spread.SetCellsAttribute(1, 0, "backcolor", "#FF0000", 1, 1);
    spread.SetSel(2, 3);
    PrintedClient shot(spread);

    COLORREF face = GetSysColor(COLOR_BTNFACE), window = GetSysColor(COLOR_WINDOW);
    // With a header 30 wide and a column 80 wide, column 0 covers x 30 to 109. Its last pixel,
    // header + 79, is the grid line, and header + 80 + 40 is the middle of column 1.
    int header = spread.GetHeaderWidth();
    EXPECT_EQ(header, 30);
    EXPECT_EQ(shot.At(header + 2, 2), face) << "column header";
    EXPECT_EQ(shot.At(2, 25), face) << "row number";
    EXPECT_EQ(shot.At(header + 79, 25), GetSysColor(COLOR_APPWORKSPACE)) << "grid line";
    EXPECT_EQ(shot.At(header + 80 + 40, 30), RGB(255, 0, 0)) << "cell backcolor";
    RECT selected = {};
    ASSERT_TRUE(spread.GetCellRect(2, 3, &selected));
    EXPECT_EQ(shot.At(selected.left + 3, selected.top + 3), GetSysColor(COLOR_HIGHLIGHT));

    // Text ink by halves of the cell: numbers go right, other texts and an
    // alignment spelt with a capital left.
    auto ink = [&](int row, bool leftHalf) {
        // Each half is drawn in by 2 pixels at the cell's edges to keep the grid lines out, and
        // any pixel that is not the window colour counts as ink. Rows 0 and 2 hold the same
        // "12.5", so only the halign attribute can move the text of row 2 to the left.
        RECT cell = {};
        spread.GetCellRect(0, row, &cell);
        int middle = (cell.left + cell.right) / 2;
        RECT half = {leftHalf ? cell.left + 2 : middle, cell.top + 2, leftHalf ? middle : cell.right - 2,
                     cell.bottom - 2};
        return shot.CountOther(half, window);
    };
    EXPECT_EQ(ink(0, true), 0);
    EXPECT_GT(ink(0, false), 0);
    EXPECT_GT(ink(1, true), 0);
    EXPECT_EQ(ink(1, false), 0);
    EXPECT_GT(ink(2, true), 0);
    EXPECT_EQ(ink(2, false), 0);
}

TEST_F(SSpreadCtrlTest, RefusedLoadKeepsTheCells)
{
    MakeTable(2, 2);
    spread.SetCellsValue(0, 0, "old", 2, 2);
    spread.SetSel(1, 1);
    SFileMem saved;
    ASSERT_TRUE(spread.SaveFile(&saved, true, true, 0));

    SFileMem cut;
    // The first 8 characters give a file that starts like a real table and breaks off. Begin
    // rewinds it, as a load reads from the current position.
    cut.Write(Str(saved.GetText()).substr(0, 8).c_str());
    cut.Begin();
    SFileMem other;
    other.Write("not a table");
    other.Begin();
    for (SFileMem* bad : {&cut, &other}) {
        EXPECT_FALSE(spread.LoadFile(bad, true, true, 0));
        EXPECT_EQ(Str(spread.GetCellValue(1, 1)), "old");
        EXPECT_EQ(spread.GetRowCount(), 2);
        EXPECT_TRUE(spread.IsSel(1, 1));
    }

    // The stream has to go back to its start before it is loaded. New empties the control first,
    // so the "old" found later can only come from the file.
    saved.Begin();
    spread.New();
    EXPECT_EQ(spread.GetColumnCount(), 0);
    ASSERT_TRUE(spread.LoadFile(&saved, true, true, 0));
    EXPECT_EQ(Str(spread.GetCellValue(1, 1)), "old");
    EXPECT_EQ(spread.GetSelCount(), 1);
    EXPECT_TRUE(spread.IsSel(0, 0)) << "a loaded table selects its first cell";
}

}  // namespace
