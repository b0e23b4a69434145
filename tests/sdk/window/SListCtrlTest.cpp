/*
 * The tests drive a list control through its own methods and through window messages sent straight
 * to it, then compare its items, its selection and the notifications recorded by the parent. Most
 * tests first call the creation helper with a list style and a number of items, since the style
 * decides how clicks change the selection. Where notifications are counted, the parent's record is
 * usually cleared between steps so that each count belongs to one action. Drawing is checked by
 * handing the control a hand-made draw request for a memory bitmap and looking for exact colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "SListCtrl.h"
#include "SStringArray.h"

namespace {

class SListCtrlTest : public ControlTest {
protected:
    // Index -1 appends, so item i gets the text "item i". The helper may run again on the same
    // control after Destroy, which lets one test try two selection styles.
    void Make(DWORD style, int items)
    {
        RECT rect = Box(10, 10, 200, 250);
        ASSERT_TRUE(list.Create("", WS_VISIBLE | style, 0, &rect, Parent(), 3));
        for (int i = 0; i < items; i++)
            list.InsertItem(-1, ("item " + std::to_string(i)).c_str());
    }

    POINT ItemPoint(int index)
    {
        RECT rect = {};
        list.GetItemRect(index, &rect);
        return {rect.left + 5, (rect.top + rect.bottom) / 2};
    }

    // A negative index presses at y 240 of a list 250 high. That lies below the items only while
    // the list is short, as with the six items or fewer used here. The modifier keys travel in
    // wParam, so the real keyboard state need not be set up.
    void Press(UINT msg, int index, WPARAM keys = 0)
    {
        POINT at = index >= 0 ? ItemPoint(index) : POINT{5, 240};
        list.SendMessage(msg, keys, MAKELPARAM(at.x, at.y));
    }

    // Copied into a std::vector so that the selection can be compared with a literal list in one
    // EXPECT_EQ.
    std::vector<int> Selected()
    {
        SArray<int> indexes;
        list.GetSelectedItems(&indexes);
        return std::vector<int>(indexes.GetBuffer(), indexes.GetBuffer() + indexes.GetCount());
    }

    SListCtrl list;
};

TEST_F(SListCtrlTest, CreationMakesAnOwnerDrawnListWithoutStrings)
{
    // The caller's styles are changed at creation: sorting, native strings and fixed-height
    // drawing are taken out and variable-height drawing is put in, while unrelated bits such as
    // WS_VSCROLL stay.
    Make(LBS_HASSTRINGS | LBS_SORT | LBS_OWNERDRAWFIXED | WS_VSCROLL, 0);
    DWORD style = list.GetStyle();
    EXPECT_EQ(style & (LBS_HASSTRINGS | LBS_SORT | LBS_OWNERDRAWFIXED), 0u);
    EXPECT_TRUE(style & LBS_OWNERDRAWVARIABLE);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_EQ(list.GetBackColor(), GetSysColor(COLOR_WINDOW));
}

TEST_F(SListCtrlTest, ItemRecordsAndSearches)
{
    Make(0, 0);
    EXPECT_EQ(list.InsertItem(-1, "Alpha", 1, 2, 5), 0);
    EXPECT_EQ(list.InsertItem(-1, "alphabet"), 1);
    EXPECT_EQ(list.InsertItem(0, "Zulu"), 0);
    // The list holds three items here, so index 9 is refused and not treated as an append.
    EXPECT_EQ(list.InsertItem(9, "past the end"), -1);
    SStringArray texts;
    texts.Add("x");
    texts.Add("y");
    // InsertItems answers how many items went in. From Zulu, Alpha, alphabet the first call
    // appends x, y with image 3, the second puts x, y at index 1 with second image 4, and the
    // third appends again because any negative index such as -7 means the end.
    EXPECT_EQ(list.InsertItems(&texts, -1, 3), 2);
    EXPECT_EQ(list.InsertItems(&texts, 1, -1, 4), 2);
    EXPECT_EQ(list.InsertItems(&texts, -7), 2);
    EXPECT_EQ(list.InsertItems(nullptr, 0), 0);
    const char* order[] = {"Zulu", "x", "y", "Alpha", "alphabet", "x", "y", "x", "y"};
    ASSERT_EQ(list.GetCount(), 9);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(list.GetItemText(i), SString(order[i])) << "item " << i;
    EXPECT_EQ(list.GetItemImage(5), 3);
    EXPECT_EQ(list.GetItemImage(6), 3);
    EXPECT_EQ(list.GetItemSecondImage(1), 4);
    EXPECT_EQ(list.GetItemImage(3), 1);
    EXPECT_EQ(list.GetItemData(3), 5);

    // User values hold pointers.
    INT_PTR pointer = reinterpret_cast<INT_PTR>(&list);
    EXPECT_TRUE(list.SetItemData(0, pointer));
    EXPECT_EQ(list.GetItemData(0), pointer);

    // Searches ignore case, include the start item and do not wrap: "ALP" from 4 finds item 4
    // itself, while exact "ALPHA" from 4 misses item 3. A negative start searches from the top,
    // and an empty text matches nothing.
    struct Find {
        int start;
        const char* text;
        bool exact;
        int index;
    } finds[] = {
        {0, "ALP", false, 3}, {4, "ALP", false, 4}, {-3, "alpha", true, 3}, {4, "ALPHA", true, -1},
        {0, "", false, -1},   {0, "q", false, -1},  {0, "ALPHABET", true, 4},
    };
    for (const Find& f : finds) {
        int got = f.exact ? list.FindStringExact(f.start, f.text) : list.FindString(f.start, f.text);
        EXPECT_EQ(got, f.index) << f.text << " from " << f.start;
    }

    // Nine items make 8 the last valid index and 9 the first bad one. For a bad index the setters
    // answer false, the image getter -1 and the data getter 0.
    struct Access {
        int index;
        bool ok;
    } accesses[] = {{-1, false}, {9, false}, {8, true}};
    for (const Access& a : accesses) {
        EXPECT_EQ(list.SetItemImage(a.index, 7), a.ok) << a.index;
        EXPECT_EQ(list.SetItemText(a.index, "t"), a.ok) << a.index;
        EXPECT_EQ(list.GetItemImage(a.index), a.ok ? 7 : -1) << a.index;
        EXPECT_EQ(list.GetItemData(a.index), 0) << a.index;
    }
    EXPECT_FALSE(list.RemoveItem(9));
    EXPECT_TRUE(list.RemoveItem(0));
    EXPECT_EQ(list.GetItemText(0), SString("x"));
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.SelectString("x", true), -1);
}

TEST_F(SListCtrlTest, SelectStringAndRemoveSelected)
{
    Make(LBS_EXTENDEDSEL, 0);
    const char* texts[] = {"Alpha", "alphabet", "Beta", "Gamma"};
    for (const char* text : texts)
        list.InsertItem(-1, text);
    // Each SelectString replaces the earlier selection even though the list allows several
    // selected items.
    EXPECT_EQ(list.SelectString("ALPHABET", true), 1);
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_EQ(list.SelectString("gam", false), 3);
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    // The range is added to item 3, which is still selected, giving four. Taking out item 2 leaves
    // 0, 1 and 3 to be removed, so only Beta survives.
    list.SelectRange(0, 2, true);
    EXPECT_EQ(list.GetSelectedCount(), 4);
    list.SetItemSelected(2, false);
    EXPECT_EQ(list.RemoveSelected(), 3);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItemText(0), SString("Beta"));
}

TEST_F(SListCtrlTest, ExtendedSelectionByMouse)
{
    Make(LBS_EXTENDEDSEL, 6);
    // The steps build on each other, so their order matters. A plain click sets the anchor and
    // Shift selects from it without moving it. The Control click on 5 moves the anchor there, so
    // Control with Shift on 3 adds 3 to 5 and keeps 0 and 1.
    struct Step {
        UINT msg;
        int item;
        WPARAM keys;
        std::vector<int> selected;
        int notified;
    } steps[] = {
        {WM_LBUTTONDOWN, 1, 0, {1}, 1},
        {WM_LBUTTONDOWN, 1, 0, {1}, 0},  // already the only selection
        {WM_LBUTTONDOWN, 3, MK_SHIFT, {1, 2, 3}, 1},
        {WM_LBUTTONDOWN, 0, MK_SHIFT, {0, 1}, 1},  // the anchor stays at 1
        {WM_LBUTTONDOWN, 5, MK_CONTROL, {0, 1, 5}, 1},
        {WM_LBUTTONDOWN, 3, MK_CONTROL | MK_SHIFT, {0, 1, 3, 4, 5}, 1},
        {WM_RBUTTONDOWN, 4, 0, {0, 1, 3, 4, 5}, 0},  // right click on the selection keeps it
        {WM_LBUTTONDOWN, 0, MK_CONTROL, {1, 3, 4, 5}, 1},
        {WM_RBUTTONDOWN, 2, 0, {2}, 1},
        {WM_LBUTTONDOWN, 4, 0, {4}, 1},
        {WM_LBUTTONDOWN, -1, 0, {}, 1},  // below the items
    };
    int i = 0;
    for (const Step& step : steps) {
        // Cleared before every step, so the notified column counts the selection changes of that
        // step alone.
        parent.Forget();
        Press(step.msg, step.item, step.keys);
        EXPECT_EQ(Selected(), step.selected) << "step " << i;
        EXPECT_EQ(parent.Count(SCM_LIST + 2), step.notified) << "step " << i;
        i++;
    }
}

TEST_F(SListCtrlTest, ShiftClickWithoutAnchorSelectsOnlyTheItem)
{
    Make(LBS_EXTENDEDSEL, 5);
    // Nothing was clicked before, so there is no anchor. A range counted from the first item would
    // wrongly give 0 to 3.
    Press(WM_LBUTTONDOWN, 3, MK_SHIFT);
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
}

TEST_F(SListCtrlTest, SingleAndMultipleSelectionByMouse)
{
    Make(0, 4);
    Press(WM_LBUTTONDOWN, 2);
    EXPECT_EQ(list.GetSelection(), 2);
    EXPECT_EQ(parent.Count(SCM_LIST + 2), 1);
    // The middle button lands on the item that is already selected, so the count must stay at 1.
    Press(WM_MBUTTONDOWN, 2);
    EXPECT_EQ(parent.Count(SCM_LIST + 2), 1) << "no change";
    Press(WM_LBUTTONDOWN, -1);
    EXPECT_EQ(list.GetSelection(), -1);
    EXPECT_EQ(parent.Count(SCM_LIST + 2), 2);
    // The window must go before Make creates another one on the same control object.
    list.Destroy();

    Make(LBS_MULTIPLESEL, 4);
    parent.Forget();
    Press(WM_LBUTTONDOWN, 1);
    Press(WM_LBUTTONDOWN, 3);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 3}));
    Press(WM_LBUTTONDOWN, 1);
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    Press(WM_RBUTTONDOWN, 2);
    EXPECT_EQ(Selected(), (std::vector<int>{3}));
    Press(WM_LBUTTONDOWN, -1);
    EXPECT_TRUE(Selected().empty());
    // Three toggles and the clearing click below the items make four. The right click changes
    // nothing in this style and sends no notification.
    EXPECT_EQ(parent.Count(SCM_LIST + 2), 4);
}

TEST_F(SListCtrlTest, MouseRecordsKeysAndDoubleClicks)
{
    Make(0, 3);
    Press(WM_LBUTTONDOWN, 1);
    EXPECT_EQ(parent.MouseCodes(SCM_LIST + 1), (std::vector<int>{9}));
    EXPECT_TRUE(list.HasFocus());
    EXPECT_EQ(GetCapture(), nullptr) << "the native list never saw the button go down";

    parent.Forget();
    Press(WM_LBUTTONDBLCLK, 1);
    EXPECT_EQ(parent.Count(SCM_LIST + 3), 1);
    EXPECT_EQ(parent.MouseCodes(SCM_LIST + 1), (std::vector<int>{65}));

    parent.Forget();
    // The double click left item 1 selected, so Down moves to item 2. The parent gets both a
    // selection change and the key itself, with the key code in lParam.
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.GetSelection(), 2);
    EXPECT_EQ(parent.Count(SCM_LIST + 2), 1);
    ASSERT_EQ(parent.Count(SCM_LIST), 1);
    EXPECT_EQ(parent.Last(SCM_LIST)->lParam, VK_DOWN);

    parent.Forget();
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(parent.Count(SCM_LIST + 2), 0) << "already on the last item";
    EXPECT_EQ(parent.Count(SCM_LIST), 1);

    // With no item selected or hit, a double click still yields a mouse record but no double-click
    // notification.
    list.SetSelection(-1);
    parent.Forget();
    Press(WM_LBUTTONDBLCLK, -1);
    EXPECT_EQ(parent.Count(SCM_LIST + 3), 0);
    EXPECT_EQ(parent.MouseCodes(SCM_LIST + 1), (std::vector<int>{65}));
}

TEST_F(SListCtrlTest, ItemsAreMeasuredByTheirList)
{
    Make(0, 0);
    HIMAGELIST images = ImageList_Create(16, 40, ILC_COLOR32, 1, 1);
    list.SetImageList(images);
    // The row height is the image height plus the margin above and below, 40 + 2 * 3 = 46. The
    // native list must report the same number, or scrolling and hit testing would disagree with
    // the drawing.
    list.SetMargin(3);
    list.InsertItem(-1, "tall");
    EXPECT_EQ(list.GetItemHeight(), 46);
    EXPECT_EQ(list.SendMessage(LB_GETITEMHEIGHT, 0, 0), 46);
    EXPECT_EQ(list.GetVisibleCount(), list.GetClientHeight() / 46);
    list.SetImageList(nullptr);
    EXPECT_LT(list.GetItemHeight(), 46);
    ImageList_Destroy(images);
}

TEST_F(SListCtrlTest, IdealWidthAddsImageColumnsAndMargins)
{
    Make(0, 0);
    list.InsertItem(-1, "short");
    list.InsertItem(-1, "the widest text");
    // The expected width is measured with the list's own font, because text extents depend on the
    // font selected into the device context.
    SIZE widest = {};
    HDC dc = GetDC(list.GetHandle());
    HGDIOBJ old = SelectObject(dc, list.GetFont());
    GetTextExtentPoint32A(dc, "the widest text", 15, &widest);
    SelectObject(dc, old);
    ReleaseDC(list.GetHandle(), dc);
    // The text column adds four margins, here 4 * 1.
    EXPECT_EQ(list.GetIdealWidth(), widest.cx + 4);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    list.SetImageList(images);
    EXPECT_EQ(list.GetIdealWidth(), 16 + 4 + widest.cx + 4);
    list.SetSecondImageList(images);
    list.SetMargin(2);
    // Each image column also takes its width plus four margins, so with margin 2 the sum is 24 for
    // the first image, the text plus 8, and 24 for the second.
    EXPECT_EQ(list.GetIdealWidth(), 16 + 8 + widest.cx + 8 + 16 + 8);
    ImageList_Destroy(images);
}

// Draws item 0 into a white bitmap and answers the leftmost column that
// holds a pixel of the colour.
class DrawnItem {
public:
    // Fills in by hand what the system would pass with WM_DRAWITEM, including the item data the
    // native list holds for item 0. A new memory device context has only a 1 by 1 monochrome
    // bitmap, so a screen-compatible one is selected before drawing.
    DrawnItem(SListCtrl& list, bool selected) : width(200), height(30)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        SelectObject(dc, list.GetFont());
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_LISTBOX;
        draw.itemID = 0;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = selected ? ODS_SELECTED : 0;
        draw.hwndItem = list.GetHandle();
        draw.hDC = dc;
        draw.rcItem = {0, 0, width, height};
        draw.itemData = static_cast<ULONG_PTR>(list.SendMessage(LB_GETITEMDATA, 0, 0));
        list.DrawItem(&draw);
    }
    ~DrawnItem()
    {
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Scans column by column, so the first hit is the leftmost. Only the exact colour counts, and
    // -1 means it does not occur.
    int FirstColumn(COLORREF color) const
    {
        for (int x = 0; x < width; x++)
            for (int y = 0; y < height; y++)
                if (GetPixel(dc, x, y) == color)
                    return x;
        return -1;
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }

private:
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST_F(SListCtrlTest, DrawingPlacesTextAfterTheMarginsAndImages)
{
    Make(0, 0);
    list.InsertItem(-1, "Wide");
    list.SetBackColor(RGB(255, 255, 255));
    list.SetTextColor(RGB(255, 0, 0));
    list.SetSelectionColors(RGB(0, 0, 255), RGB(0, 255, 0));
    struct Case {
        int margin;
        bool image;
    } cases[] = {{1, false}, {5, false}, {1, true}};
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    for (const Case& c : cases) {
        list.SetMargin(c.margin);
        list.SetImageList(c.image ? images : nullptr);
        DrawnItem drawn(list, false);
        // The text starts two margins in, after an image column of 16 pixels plus four margins if
        // there is one: 2, 10 and 22 for the three cases. The check allows two more pixels because
        // a letter need not fill its first columns.
        int textLeft = (c.image ? 16 + 4 * c.margin : 0) + 2 * c.margin;
        int first = drawn.FirstColumn(RGB(255, 0, 0));
        EXPECT_GE(first, textLeft) << "margin " << c.margin << " image " << c.image;
        EXPECT_LE(first, textLeft + 2) << "margin " << c.margin << " image " << c.image;
    }
    // The loop left margin 1 and the image list in place, so the image column covers x 0 to 19 and
    // x 30 lies in the selected part.
    DrawnItem selected(list, true);
    EXPECT_EQ(selected.At(2, 2), RGB(255, 255, 255)) << "the image column keeps the background";
    EXPECT_EQ(selected.At(30, 2), RGB(0, 0, 255));
    EXPECT_GE(selected.FirstColumn(RGB(0, 255, 0)), 16 + 4 + 2);
    EXPECT_EQ(selected.FirstColumn(RGB(255, 0, 0)), -1);
    // SDK_COLOR_NONE keeps the current selection colours, so the bar stays blue.
    list.SetSelectionColors(SDK_COLOR_NONE, SDK_COLOR_NONE);
    DrawnItem kept(list, true);
    EXPECT_EQ(kept.At(30, 2), RGB(0, 0, 255));
    ImageList_Destroy(images);
}

TEST_F(SListCtrlTest, ScrollingByPages)
{
    Make(0, 40);
    int page = list.GetVisibleCount();
    ASSERT_GT(page, 0);
    list.ScrollPage(true);
    EXPECT_EQ(list.GetTopIndex(), page);
    // The first call returns to the top and the second has nowhere to go, so the index must stop
    // at 0.
    list.ScrollPage(false);
    list.ScrollPage(false);
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_TRUE(list.SetTopIndex(-4));
    EXPECT_EQ(list.GetTopIndex(), 0);
    // A control whose window was never created answers -1 to both calls.
    SListCtrl none;
    EXPECT_EQ(none.GetTopIndex(), -1);
    EXPECT_EQ(none.InsertItem(-1, "x"), -1);
}

}  // namespace
