/*
 * Runs the list view wrapper against a real child window and checks columns, items, selection,
 * sorting, clicks and geometry. Make creates the list in the view a test asks for and fills it,
 * while Selected and Column read its state back as vectors, so that a whole state is compared at
 * once. Button presses go through PressAt, where the button-up has to be queued before the
 * button-down is sent. The parent from the fixture records the notices that the click test then
 * reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "SExListCtrl.h"

namespace {

class SExListCtrlTest : public ControlTest {
protected:
    void Make(DWORD view, int items)
    {
        RECT rect = Box(10, 10, 360, 260);
        ASSERT_TRUE(list.Create("", WS_VISIBLE | view, 0, &rect, Parent(), 4));
        // The comparison is exact, so a view combined with other style bits would get no columns.
        // Tests rely on the widths 100 and 80.
        if (view == LVS_REPORT) {
            list.InsertColumn(-1, "Name", 100);
            list.InsertColumn(-1, "Size", 80);
        }
        for (int i = 0; i < items; i++)
            list.InsertItem(-1, -1, ("item " + std::to_string(i)).c_str());
    }

    std::vector<int> Selected()
    {
        // The array is copied into a vector because that compares and prints directly in
        // EXPECT_EQ.
        SArray<int> indexes;
        list.GetSelectedItems(&indexes);
        return std::vector<int>(indexes.GetBuffer(), indexes.GetBuffer() + indexes.GetCount());
    }

    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> texts;
        // A std::string must not be built from a null pointer, so a null buffer is turned into an
        // empty text. Each temporary lives to the end of the push_back statement, which is long
        // enough for the copy.
        for (int i = 0; i < list.GetItemCount(); i++)
            texts.push_back(list.GetItemText(i, column).GetBuffer() ? list.GetItemText(i, column).GetBuffer() : "");
        return texts;
    }

    // A button-down on the list view starts its drag detection, which waits
    // for the button to come up: the button-up is queued first.
    void PressAt(UINT down, UINT up, int x, int y)
    {
        PostMessageA(list.GetHandle(), up, 0, MAKELPARAM(x, y));
        // Sent, not posted, so the list has handled the press when this returns; Pump then
        // delivers whatever is still queued.
        list.SendMessage(down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(x, y));
        Pump();
    }

    SExListCtrl list;
};

TEST_F(SExListCtrlTest, ColumnsExistOnlyInReportView)
{
    Make(LVS_REPORT, 2);
    // Make does not pass this style, so the control adds it itself. With it, the list view leaves
    // its image lists alone when it is destroyed.
    EXPECT_TRUE(list.GetStyle() & LVS_SHAREIMAGELISTS);
    EXPECT_EQ(list.GetColumnCount(), 2);
    // Both an index past the end and a negative one append: 7 lands at 2, and -3 at 3.
    EXPECT_EQ(list.InsertColumn(7, "Third", 60), 2);
    EXPECT_EQ(list.InsertColumn(-3, "Fourth", 60), 3);
    EXPECT_EQ(list.GetColumnText(2), SString("Third"));
    EXPECT_TRUE(list.SetColumnText(2, "Renamed"));
    EXPECT_EQ(list.GetColumnText(2), SString("Renamed"));
    EXPECT_EQ(list.GetColumnText(9), SString(""));
    EXPECT_TRUE(list.DeleteColumn(3));
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetColumnWidth(1), 80);
    // Column 3 was deleted just above, so its index is out of range again and the width is -1.
    EXPECT_EQ(list.GetColumnWidth(3), -1);

    // Makes the item wider than the header "Name", so the width fitted by -1 has to come from the
    // item.
    list.SetItemText(1, 0, "a much longer item text than the header");
    ASSERT_TRUE(list.SetColumnWidth(0, -1));
    EXPECT_GE(list.GetColumnWidth(0), list.GetStringWidth("a much longer item text than the header"));
    EXPECT_TRUE(list.SetColumnWidth(1, 33));
    EXPECT_EQ(list.GetColumnWidth(1), 33);
    EXPECT_EQ(list.AutoSizeColumns(), 3);
    // The second argument is the column. Case is ignored; a column with other texts, one past the
    // end and a negative one all find nothing.
    EXPECT_EQ(list.FindItem("ITEM 0", 0), 0);
    EXPECT_EQ(list.FindItem("item 0", 1), -1);
    EXPECT_EQ(list.FindItem("item 0", 3), -1);
    EXPECT_EQ(list.FindItem("item 0", -1), -1);
    list.Destroy();

    // The same object is created again in another view. Without columns even the item's own text
    // is not found through column 0.
    Make(LVS_ICON, 2);
    EXPECT_EQ(list.GetColumnCount(), 0);
    EXPECT_EQ(list.GetColumnWidth(0), -1);
    EXPECT_EQ(list.FindItem("item 0", 0), -1);
}

TEST_F(SExListCtrlTest, ItemsTextsImagesAndValues)
{
    Make(LVS_REPORT, 0);
    EXPECT_EQ(list.InsertItem(-1, 2, "first"), 0);
    // Inserting at 0 pushes "first" to index 1, which is why its image 2 is read from there and
    // the next append returns 2.
    EXPECT_EQ(list.InsertItem(0, -1, "zeroth"), 0);
    EXPECT_EQ(list.InsertItem(-1, -1, "last"), 2);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemImage(1), 2);
    EXPECT_TRUE(list.SetItemImage(2, 5));
    EXPECT_EQ(list.GetItemImage(2), 5);
    EXPECT_EQ(list.GetItemImage(7), -1);
    EXPECT_TRUE(list.SetItemText(1, 1, "12 kB"));
    EXPECT_EQ(list.GetItemText(1, 1), SString("12 kB"));
    EXPECT_EQ(list.GetItemText(1, 0), SString("first"));
    EXPECT_EQ(list.GetItemText(9, 0), SString(""));
    // Texts longer than the first read buffer come back whole.
    std::string longText(600, 'x');
    list.SetItemText(0, 0, longText.c_str());
    EXPECT_EQ(list.GetItemText(0, 0).GetLength(), 600);
    // 511 characters and the terminating zero make 512. A text that just fits is the boundary
    // case, since a full buffer can also mean that the text was cut.
    longText = std::string(511, 'y');
    list.SetItemText(0, 0, longText.c_str());
    EXPECT_EQ(std::string(list.GetItemText(0, 0).GetBuffer()), longText) << "exactly the first buffer's room";

    // A pointer needs the full width of LPARAM, so a value narrowed on the way would not compare
    // equal.
    LPARAM pointer = reinterpret_cast<LPARAM>(&list);
    EXPECT_TRUE(list.SetItemData(2, pointer));
    EXPECT_EQ(list.GetItemData(2), pointer);
    EXPECT_EQ(list.GetItemData(8), 0);
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemText(0, 0), SString("first"));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);

    EXPECT_TRUE(list.SetTextColor(RGB(1, 2, 3)));
    EXPECT_EQ(list.GetTextColor(), RGB(1, 2, 3));
    list.SetBackColor(RGB(4, 5, 6));
    EXPECT_EQ(list.GetBackColor(), RGB(4, 5, 6));
    // The colour behind the texts is separate in a list view; it has to follow, or the texts would
    // stand on boxes of the old colour.
    EXPECT_EQ(list.SendMessage(LVM_GETTEXTBKCOLOR), RGB(4, 5, 6));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_EQ(list.GetExtendedStyle(), DWORD(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    EXPECT_EQ(list.GetExtendedStyle() & LVS_EX_GRIDLINES, 0u) << "every bit is replaced";
}

TEST_F(SExListCtrlTest, SelectionRanges)
{
    Make(LVS_REPORT, 5);
    // The steps run on one list, so each result builds on the one before. A count of -1 reaches
    // the last item, and a start of 5 or -1 lies outside the five items and changes nothing.
    // Toggling 0 to 2 on {2, 4} adds 0 and 1 and drops 2, giving {0, 1, 4}; a count of 9 from 4 is
    // cut to the one item there.
    struct Step {
        char change;  // s select, d deselect, t toggle
        int start;
        int count;
        std::vector<int> selected;
    } steps[] = {
        {'s', 2, -1, {2, 3, 4}}, {'s', 5, 1, {2, 3, 4}}, {'s', -1, 2, {2, 3, 4}}, {'d', 3, 1, {2, 4}},
        {'t', 0, 3, {0, 1, 4}},  {'t', 4, 9, {0, 1}},   {'d', 0, -1, {}},       {'s', 0, 2, {0, 1}},
    };
    for (const Step& step : steps) {
        if (step.change == 's')
            list.SelectRange(step.start, step.count);
        else if (step.change == 'd')
            list.DeselectRange(step.start, step.count);
        else
            list.ToggleRange(step.start, step.count);
        EXPECT_EQ(Selected(), step.selected) << step.change << " " << step.start << " " << step.count;
    }
    // With no array to fill, the call just counts: the last step left 0 and 1 selected.
    EXPECT_EQ(list.GetSelectedItems(nullptr), 2);
    // Selecting a range does not move the focus, while SetSelection below replaces the selection
    // and focuses its item. An index out of range only clears.
    EXPECT_EQ(list.GetFocusedSelection(), -1);
    list.SetSelection(3);
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    EXPECT_EQ(list.GetFocusedSelection(), 3);
    list.SetSelection(9);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(SExListCtrlTest, DeleteSelectedReselectsTheItemThatMovedUp)
{
    Make(LVS_REPORT, 5);
    // Items 1 and 2 go, so "item 3" moves up to index 1 and is the one selected afterwards.
    list.SelectRange(1, 2);
    EXPECT_EQ(list.DeleteSelected(true), 2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"item 0", "item 3", "item 4"}));
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    list.SetSelection(2);
    EXPECT_EQ(list.DeleteSelected(true), 1);
    EXPECT_TRUE(Selected().empty()) << "the last item went";
    EXPECT_EQ(list.DeleteSelected(true), 0);
}

TEST_F(SExListCtrlTest, SortingByTextCaseAndNumber)
{
    Make(LVS_REPORT, 0);
    // In numeric order "1 000" counts as 1000 in spite of its space, and "x" sorts like 0, between
    // -2.5 and 10. As text, "1 000" comes before "20" and "20" before "3". With case respected,
    // the capitals come before the small letters.
    struct Case {
        std::vector<std::string> texts;
        bool ascending;
        bool caseSensitive;
        bool numeric;
        std::vector<std::string> sorted;
    } cases[] = {
        {{"1 000", "20", "3"}, true, false, true, {"3", "20", "1 000"}},
        {{"1 000", "20", "3"}, false, false, true, {"1 000", "20", "3"}},
        {{"-2.5", "10", "x", "-3"}, true, false, true, {"-3", "-2.5", "x", "10"}},
        {{"1 000", "20", "3"}, true, false, false, {"1 000", "20", "3"}},
        {{"beta", "Alpha", "gamma", "Delta"}, true, false, false, {"Alpha", "beta", "Delta", "gamma"}},
        {{"beta", "Alpha", "gamma", "Delta"}, true, true, false, {"Alpha", "Delta", "beta", "gamma"}},
        {{"beta", "Alpha", "gamma", "Delta"}, false, true, false, {"gamma", "beta", "Delta", "Alpha"}},
    };
    for (const Case& c : cases) {
        list.DeleteAllItems();
        for (size_t i = 0; i < c.texts.size(); i++) {
            // Column 0 is the same in every row, so only the texts in column 1 can decide the
            // order.
            list.InsertItem(-1, -1, "row");
            list.SetItemText(static_cast<int>(i), 1, c.texts[i].c_str());
            // The value remembers the row an item started in. In the first case "3" starts in row
            // 2 with value 1002 and ends in row 0, where 1002 - 1000 leads back to texts[2].
            list.SetItemData(static_cast<int>(i), 1000 + static_cast<LPARAM>(i));
        }
        ASSERT_TRUE(list.SortItems(1, c.ascending, c.caseSensitive, c.numeric));
        EXPECT_EQ(Column(1), c.sorted) << "first " << c.texts[0] << " ascending " << c.ascending << " case "
                                       << c.caseSensitive << " numeric " << c.numeric;
        for (int row = 0; row < list.GetItemCount(); row++)
            EXPECT_EQ(c.texts[size_t(list.GetItemData(row) - 1000)], c.sorted[size_t(row)]) << "values move with their items";
    }
}

TEST_F(SExListCtrlTest, ClicksReachTheParent)
{
    Make(LVS_REPORT, 3);
    RECT item = {};
    // The click goes to the middle of row 1's label, while y 250 lies below the three rows and
    // hits no item.
    ASSERT_TRUE(list.GetItemRect(1, LVIR_LABEL, &item));
    int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(x, y, &flags), 1);
    EXPECT_TRUE(flags & LVHT_ONITEM);
    EXPECT_EQ(list.HitTest(x, 250, &flags), -1);

    PressAt(WM_RBUTTONDOWN, WM_RBUTTONUP, x, 250);
    std::vector<int> codes = parent.MouseCodes(SCM_EXLIST + 1);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes[0], 12) << "the list's own record comes first";

    parent.Forget();
    PressAt(WM_LBUTTONDOWN, WM_LBUTTONUP, x, y);
    codes = parent.MouseCodes(SCM_EXLIST + 1);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes[0], 9);
    // The press must also reach the list view itself, which selects the row.
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_GE(parent.Count(SCM_EXLIST + 2), 1);
}

TEST_F(SExListCtrlTest, GeometryAnswers)
{
    // More rows than fit on a page, so that making the last one visible has to scroll.
    Make(LVS_REPORT, 30);
    EXPECT_GT(list.GetCountPerPage(), 0);
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_TRUE(list.EnsureVisible(29, false));
    EXPECT_GT(list.GetTopIndex(), 0);
    RECT whole = {}, label = {}, cell = {};
    ASSERT_TRUE(list.GetItemRect(29, LVIR_BOUNDS, &whole));
    ASSERT_TRUE(list.GetItemRect(29, LVIR_LABEL, &label));
    EXPECT_LE(label.right - label.left, whole.right - whole.left);
    ASSERT_TRUE(list.GetSubItemRect(29, 1, LVIR_BOUNDS, &cell));
    // Column 1 starts where column 0's width of 100 ends.
    EXPECT_EQ(cell.left, 100);
    UINT flags = 0;
    // The answer is the row, not the column that was hit.
    EXPECT_EQ(list.SubItemHitTest(cell.left + 5, (cell.top + cell.bottom) / 2, &flags), 29);
    // There is no item 100; the position comes back as zeros.
    POINT position = list.GetItemPosition(100);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(position.y, 0);
}

}  // namespace
