/*
 * Drives a native list view in terms of items, columns, selections and sorting. Most calls become
 * one list-view message, and the items' texts, images and user values stay in the native control;
 * the object itself keeps only the list font. Column calls that check their index rely on
 * GetColumnCount, which answers 0 outside report view. Selection changes go through SetItemState,
 * so they share its mask rule. Sorting borrows the items' user values for its duration: SortItems
 * saves them, lets CompareItems work on copied texts, and puts them back afterwards.
 */
#include "SExListCtrl.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ControlSupport.h"

namespace {

// The first buffer of an item text; longer texts are read again into a
// buffer that grows until the whole text fits.
const int kItemTextStart = 512;
// Counts the terminator, so a heading is read up to 1023 characters.
const int kColumnTextLimit = 1024;

// The sort compares texts read before it starts: the list view moves its
// items while it sorts, so item indexes asked for during the sort need not
// name the items being compared.
struct SortContext {
    // Both vectors are indexed by an item's position before the sort, which is what the comparison
    // receives.
    std::vector<SString> texts;
    std::vector<double> numbers;
    bool ascending;
    bool caseSensitive;
    // Takes precedence: when it is set, caseSensitive has no effect.
    bool numeric;
};

// The width a header item needs to show its text whole: the text in the
// header's font and the header's text margin on both sides.
int HeaderTextWidth(HWND header, const SString& text)
{
    if (!header || text.IsEmpty())
        return 0;
    HDC dc = GetDC(header);
    if (!dc)
        return 0;
    // Without a font of its own the header draws in the system font, which a fresh device context
    // already has selected.
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(header, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.GetBuffer(), text.GetLength(), &extent);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(header, dc);
    // Three edge widths are added on both sides: with an edge of 2 pixels, a text 50 wide needs 50
    // + 12 = 62.
    return extent.cx + 2 * 3 * GetSystemMetrics(SM_CXEDGE);
}

// Spaces are dropped first, so digits grouped by them read as one number: "1 234" gives 1234.
// Reading stops at the first character that cannot belong to a number, so "12 kg" gives 12 and
// "abc" gives 0.
double NumberOf(const SString& text)
{
    SString digits;
    for (int i = 0; i < text.GetLength(); i++) {
        if (text.GetAt(i) != ' ')
            digits += text.GetAt(i);
    }
    return atof(digits.GetBuffer() ? digits.GetBuffer() : "");
}

// Reduces a comparison to -1, 0 or 1, so that negating it for a descending sort cannot overflow.
int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The parameters are the items' positions before the sort. Equal numbers
// compare by those positions in either direction, so they keep their order.
int CALLBACK CompareItems(LPARAM first, LPARAM second, LPARAM contextParam)
{
    const SortContext* context = reinterpret_cast<const SortContext*>(contextParam);
    size_t a = static_cast<size_t>(first), b = static_cast<size_t>(second);
    int result;
    if (context->numeric) {
        // This returns before the direction is applied; otherwise a descending sort would reverse
        // items with equal numbers.
        if (context->numbers[a] == context->numbers[b])
            return a < b ? -1 : (a > b ? 1 : 0);
        result = context->numbers[a] < context->numbers[b] ? -1 : 1;
    } else if (context->caseSensitive) {
        result = Sign(strcmp(TextOf(context->texts[a]), TextOf(context->texts[b])));
    } else {
        result = Sign(_stricmp(TextOf(context->texts[a]), TextOf(context->texts[b])));
    }
    // Equal texts give 0 in either direction and, unlike equal numbers, are not ordered by their
    // old position.
    return context->ascending ? result : -result;
}

enum RangeChange { kSelect, kDeselect, kToggle };

}  // namespace

SExListCtrl::SExListCtrl() : m_font(nullptr)
{
    m_controlType = SCT_EXLIST;
}

SExListCtrl::~SExListCtrl()
{
    // The window goes first, because it draws with m_font until it is destroyed.
    Destroy();
    if (m_font)
        DeleteObject(m_font);
}

bool SExListCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    // The text argument is not used, since a list view shows no window text. LVS_SHAREIMAGELISTS
    // keeps the control from destroying its image lists, so they remain the caller's to release.
    return CreateControl(this, WC_LISTVIEWA, "", style | LVS_SHAREIMAGELISTS, exStyle, rect, parent, id);
}

// ---------------------------------------------------------------- styles and colours

void SExListCtrl::SetBackColor(COLORREF color)
{
    // The list view keeps the colour behind the item texts apart from that of the empty area;
    // setting only one would leave the texts on patches of the old colour.
    SendMessage(LVM_SETBKCOLOR, 0, color);
    SendMessage(LVM_SETTEXTBKCOLOR, 0, color);
}

COLORREF SExListCtrl::GetBackColor() const
{
    return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR, 0, 0));
}

void SExListCtrl::SetExtendedStyle(DWORD bits)
{
    // A mask of 0 replaces the whole set of extended styles, so bits left out are switched off. To
    // add one, combine it with GetExtendedStyle.
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, bits);
}

DWORD SExListCtrl::GetExtendedStyle() const
{
    return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

bool SExListCtrl::SetTextColor(COLORREF color)
{
    return SendMessage(LVM_SETTEXTCOLOR, 0, color) != 0;
}

COLORREF SExListCtrl::GetTextColor() const
{
    return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR, 0, 0));
}

void SExListCtrl::SetImageList(HIMAGELIST images, bool small)
{
    SendMessage(LVM_SETIMAGELIST, small ? LVSIL_SMALL : LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
}

HIMAGELIST SExListCtrl::GetImageList(bool small) const
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, small ? LVSIL_SMALL : LVSIL_NORMAL, 0));
}

void SExListCtrl::SetListFont(HFONT font)
{
    // The control owns the font it is given: the one before is deleted here and the last one in
    // the destructor. Passing the present handle again keeps it alive.
    if (m_font && m_font != font)
        DeleteObject(m_font);
    m_font = font;
    SetFont(font, true);
}

// ---------------------------------------------------------------- columns

int SExListCtrl::GetColumnCount() const
{
    // Only report view shows columns. The 0 given otherwise makes GetColumnWidth and FindItem
    // answer -1 and AutoSizeColumns do nothing.
    if (!IsReportView())
        return 0;
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int SExListCtrl::InsertColumn(int index, const char* text, int width, int format)
{
    int count = GetColumnCount();
    // An index out of range appends: with 3 columns, both -1 and 7 become 3.
    if (index < 0 || index > count)
        index = count;
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<char*>(text ? text : "");
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column)));
}

bool SExListCtrl::DeleteColumn(int column)
{
    return SendMessage(LVM_DELETECOLUMN, column, 0) != 0;
}

bool SExListCtrl::SetColumnText(int column, const char* text)
{
    LVCOLUMNA header = {};
    header.mask = LVCF_TEXT;
    header.pszText = const_cast<char*>(text ? text : "");
    return SendMessage(LVM_SETCOLUMNA, column, reinterpret_cast<LPARAM>(&header)) != 0;
}

SString SExListCtrl::GetColumnText(int column) const
{
    char buffer[kColumnTextLimit] = "";
    LVCOLUMNA header = {};
    header.mask = LVCF_TEXT;
    header.pszText = buffer;
    header.cchTextMax = kColumnTextLimit;
    if (!SendMessage(LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&header)))
        return SString();
    // Guarantees an end to the string even if the heading filled the buffer.
    buffer[kColumnTextLimit - 1] = 0;
    return SString(buffer);
}

bool SExListCtrl::SetColumnWidth(int column, int width)
{
    // A width of -1 asks for automatic sizing by contents and heading; other widths are set as
    // given.
    if (width != -1)
        return SendMessage(LVM_SETCOLUMNWIDTH, column, LOWORD(width)) != 0;
    if (!SendMessage(LVM_SETCOLUMNWIDTH, column, LVSCW_AUTOSIZE_USEHEADER))
        return false;
    // Some list views size a column to its contents alone and cut the
    // heading: the column is widened to hold it whole.
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER, 0, 0));
    // A column that came out 40 wide while its heading needs 62 is set to 62; one that is already
    // wide enough stays as it is.
    int needed = HeaderTextWidth(header, GetColumnText(column));
    if (GetColumnWidth(column) < needed)
        SendMessage(LVM_SETCOLUMNWIDTH, column, LOWORD(needed));
    return true;
}

int SExListCtrl::GetColumnWidth(int column) const
{
    // Answers -1 for a column that does not exist, so that it cannot be taken for a width.
    if (column < 0 || column >= GetColumnCount())
        return -1;
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, column, 0));
}

int SExListCtrl::AutoSizeColumns()
{
    int count = GetColumnCount();
    // The result is the number of columns visited, whether or not each one could be resized.
    for (int i = 0; i < count; i++)
        SetColumnWidth(i, -1);
    return count;
}

// ---------------------------------------------------------------- items

int SExListCtrl::InsertItem(int index, int image, const char* text)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    // An index of -1 appends, because the item count is the index after the last item.
    item.iItem = index == -1 ? GetItemCount() : index;
    item.pszText = const_cast<char*>(text ? text : "");
    // A negative image leaves the image field out of the mask, so the list view ignores it.
    if (image >= 0) {
        item.mask |= LVIF_IMAGE;
        item.iImage = image;
    }
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

bool SExListCtrl::DeleteItem(int item)
{
    return SendMessage(LVM_DELETEITEM, item, 0) != 0;
}

bool SExListCtrl::DeleteAllItems()
{
    return SendMessage(LVM_DELETEALLITEMS, 0, 0) != 0;
}

int SExListCtrl::GetItemCount() const
{
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT, 0, 0));
}

int SExListCtrl::GetCountPerPage() const
{
    return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE, 0, 0));
}

bool SExListCtrl::SetItemText(int item, int column, const char* text)
{
    LVITEMA entry = {};
    // Column 0 is the item's own label; higher numbers are its sub-items.
    entry.iSubItem = column;
    entry.pszText = const_cast<char*>(text ? text : "");
    return SendMessage(LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&entry)) != 0;
}

// The view answers how many characters it copied; a text that filled the
// buffer may have been cut, so it is read again into a larger one.
SString SExListCtrl::GetItemText(int item, int column) const
{
    std::vector<char> buffer;
    // The size doubles from 512, and its upper limit still fits the int in cchTextMax.
    for (size_t size = kItemTextStart; size <= 0x40000000; size *= 2) {
        buffer.assign(size, 0);
        LVITEMA entry = {};
        entry.iSubItem = column;
        entry.pszText = buffer.data();
        entry.cchTextMax = static_cast<int>(size);
        LRESULT length = SendMessage(LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&entry));
        // An empty text and a failed read are not told apart; both give an empty string.
        if (length <= 0)
            return SString();
        // A copy that fills the buffer has size - 1 characters. A text of exactly 511 is therefore
        // read again with 1024, where it is known to be whole.
        if (static_cast<size_t>(length) < size - 1) {
            SString text;
            text.Set(buffer.data(), static_cast<int>(length));
            return text;
        }
    }
    return SString();
}

// Only the fields named in mask are written, so the callers pass 0 for the one they do not mean to
// change.
bool SExListCtrl::SetItemFields(int item, UINT mask, int image, LPARAM value)
{
    LVITEMA entry = {};
    entry.mask = mask;
    entry.iItem = item;
    entry.iImage = image;
    entry.lParam = value;
    return SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&entry)) != 0;
}

bool SExListCtrl::GetItemFields(int item, LVITEMA* entry) const
{
    *entry = {};
    // Reads the image and the user value together, and the callers pick one. The entry is cleared
    // first, so it holds no stray data if the read fails.
    entry->mask = LVIF_IMAGE | LVIF_PARAM;
    entry->iItem = item;
    return SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(entry)) != 0;
}

bool SExListCtrl::SetItemImage(int item, int image)
{
    return SetItemFields(item, LVIF_IMAGE, image, 0);
}

int SExListCtrl::GetItemImage(int item) const
{
    LVITEMA entry;
    // The -1 stands for a failed read.
    return GetItemFields(item, &entry) ? entry.iImage : -1;
}

bool SExListCtrl::SetItemData(int item, LPARAM value)
{
    return SetItemFields(item, LVIF_PARAM, 0, value);
}

LPARAM SExListCtrl::GetItemData(int item) const
{
    LVITEMA entry;
    // A failed read gives 0, which cannot be told from a stored value of 0.
    return GetItemFields(item, &entry) ? entry.lParam : 0;
}

int SExListCtrl::GetStringWidth(const char* text) const
{
    return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

bool SExListCtrl::EditLabel(int item)
{
    if (!IsItem(item))
        return false;
    // The list view edits a label only while it has the focus, so the focus is set first.
    SetFocus();
    return SendMessage(LVM_EDITLABELA, item, 0) != 0;
}

int SExListCtrl::GetNextItem(int item) const
{
    // The search starts after the given item: -1 finds the first one, and the last one answers -1.
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, item, LVNI_ALL));
}

// ---------------------------------------------------------------- selection

void SExListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    // Only the state bits in mask change. The message takes an item of -1 as all items, which
    // SetSelection uses to clear the list.
    LVITEMA entry = {};
    entry.state = state;
    entry.stateMask = mask;
    SendMessage(LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&entry));
}

void SExListCtrl::SetSelection(int item)
{
    // Clearing comes first, so at most the given item is selected afterwards. An index that is no
    // item, such as -1, just clears the selection.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (IsItem(item))
        SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int SExListCtrl::GetFocusedSelection() const
{
    // The item must be both selected and focused; a selected item without the focus rectangle is
    // not reported, and the answer is then -1.
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, -1, LVNI_SELECTED | LVNI_FOCUSED));
}

void SExListCtrl::ChangeRange(int start, int count, int change)
{
    int items = GetItemCount();
    if (start < 0 || start >= items)
        return;
    // Comparing count with the items left avoids an overflow in start + count. Of 10 items with
    // start 7, a count of 2 ends at 9, a count of 5 at 10, and a negative count runs to the end.
    int end = count < 0 || count > items - start ? items : start + count;
    for (int i = start; i < end; i++) {
        bool selected = SendMessage(LVM_GETITEMSTATE, i, LVIS_SELECTED) != 0;
        // Selecting wants the bit set, deselecting wants it cleared, and toggling wants the
        // opposite of the present state.
        bool wanted = change == kSelect || (change == kToggle && !selected);
        // The mask holds only the selection bit, so the focus stays where it was.
        SetItemState(i, wanted ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
}

void SExListCtrl::SelectRange(int start, int count)
{
    ChangeRange(start, count, kSelect);
}

void SExListCtrl::DeselectRange(int start, int count)
{
    ChangeRange(start, count, kDeselect);
}

void SExListCtrl::ToggleRange(int start, int count)
{
    ChangeRange(start, count, kToggle);
}

int SExListCtrl::GetSelectedItems(SArray<int>* indexes) const
{
    // Without an array only the number of selected items is asked for. A given array is appended
    // to, not emptied first.
    if (!indexes)
        return static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT, 0, 0));
    int found = 0;
    // The search resumes after the item just found, beginning with -1 for the top of the list, and
    // so yields the indexes in ascending order.
    for (int item = -1; (item = static_cast<int>(SendMessage(LVM_GETNEXTITEM, item, LVNI_SELECTED))) >= 0;) {
        indexes->Add(item);
        found++;
    }
    return found;
}

int SExListCtrl::DeleteSelected(bool reselect)
{
    int first = static_cast<int>(SendMessage(LVM_GETNEXTITEM, -1, LVNI_SELECTED));
    int deleted = 0;
    // Deleting shifts the later items up, so the search restarts from the top. With 2 and 5
    // selected, removing 2 turns 5 into 4, which the next search finds.
    for (int item = first; item >= 0; item = static_cast<int>(SendMessage(LVM_GETNEXTITEM, -1, LVNI_SELECTED))) {
        // An item that cannot be deleted stays selected and would be found again without end, so
        // the loop stops here.
        if (!DeleteItem(item))
            break;
        deleted++;
    }
    if (deleted > 0 && reselect)
        SetSelection(first);
    return deleted;
}

// ---------------------------------------------------------------- search and sort

int SExListCtrl::FindItem(const char* text, int column) const
{
    if (column < 0 || column >= GetColumnCount())
        return -1;
    int count = GetItemCount();
    for (int i = 0; i < count; i++) {
        // The whole text must match, apart from case; the first such item wins. A null text looks
        // for an empty cell.
        if (GetItemText(i, column).CompareNoCase(text ? text : "") == 0)
            return i;
    }
    return -1;
}

bool SExListCtrl::SortItems(int column, bool ascending, bool caseSensitive, bool numeric)
{
    // Each item carries its old position through the sort in place of its
    // user value, which comes back once the items stand in their new order.
    int count = GetItemCount();
    SortContext context = {{}, {}, ascending, caseSensitive, numeric};
    std::vector<LPARAM> values;
    for (int i = 0; i < count; i++) {
        context.texts.push_back(GetItemText(i, column));
        context.numbers.push_back(numeric ? NumberOf(context.texts.back()) : 0);
        // The user value must be saved before the next line overwrites it with the item's
        // position.
        values.push_back(GetItemData(i));
        SetItemData(i, i);
    }
    // The message returns only when the sort is done, so the comparison can use the context on
    // this stack frame.
    bool sorted = SendMessage(LVM_SORTITEMS, reinterpret_cast<WPARAM>(&context),
                              reinterpret_cast<LPARAM>(CompareItems)) != 0;
    // With saved values 70, 80, 90 and a new order of old items 2, 0, 1, the first item carries 2
    // and gets back 90. This runs after a failed sort too, since the items then still carry their
    // positions.
    for (int i = 0; i < count; i++) {
        LPARAM old = GetItemData(i);
        if (old >= 0 && old < count)
            SetItemData(i, values[static_cast<size_t>(old)]);
    }
    return sorted;
}

// ---------------------------------------------------------------- geometry

bool SExListCtrl::Arrange(int code)
{
    return SendMessage(LVM_ARRANGE, code, 0) != 0;
}

bool SExListCtrl::EnsureVisible(int item, bool partialAllowed)
{
    // With partialAllowed set, an item that is partly in view counts as visible and causes no
    // scrolling.
    return SendMessage(LVM_ENSUREVISIBLE, item, partialAllowed) != 0;
}

int SExListCtrl::GetTopIndex() const
{
    return static_cast<int>(SendMessage(LVM_GETTOPINDEX, 0, 0));
}

POINT SExListCtrl::GetItemPosition(int item) const
{
    POINT point = {0, 0};
    // A failed query leaves the point at the origin.
    if (!SendMessage(LVM_GETITEMPOSITION, item, reinterpret_cast<LPARAM>(&point)))
        point = {0, 0};
    return point;
}

int SExListCtrl::HitTest(int x, int y, UINT* flags) const
{
    LVHITTESTINFO hit = {};
    hit.pt = {x, y};
    int item = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // The flags are filled in for a miss too, when the item is -1, and then tell where the point
    // lies.
    if (flags)
        *flags = hit.flags;
    return item;
}

int SExListCtrl::SubItemHitTest(int x, int y, UINT* flags, int* column) const
{
    LVHITTESTINFO hit = {};
    hit.pt = {x, y};
    int item = static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (flags)
        *flags = hit.flags;
    // On a miss the column is set to -1 as well, so that it is not taken for column 0.
    if (column)
        *column = item >= 0 ? hit.iSubItem : -1;
    return item;
}

bool SExListCtrl::GetItemRect(int item, int part, RECT* rect) const
{
    // The message reads which part of the item is wanted from the left field and then overwrites
    // the rectangle with the answer.
    rect->left = part;
    return SendMessage(LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(rect)) != 0;
}

bool SExListCtrl::GetSubItemRect(int item, int column, int part, RECT* rect) const
{
    // Here two inputs travel in the rectangle: the part in left and the column in top.
    rect->left = part;
    rect->top = column;
    return SendMessage(LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(rect)) != 0;
}

void SExListCtrl::SetIconSpacing(int width, int height)
{
    SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(width, height));
}

SIZE SExListCtrl::GetItemSpacing(bool small) const
{
    DWORD spacing = static_cast<DWORD>(SendMessage(LVM_GETITEMSPACING, small, 0));
    // One value carries both distances, the horizontal in the low word and the vertical in the
    // high word.
    return {LOWORD(spacing), HIWORD(spacing)};
}

LRESULT SExListCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The parent is told of the press before the list view handles it, so the selection is still
    // the old one at that moment.
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN)
        ForwardMouseMessage(this, SCM_EXLIST + 1, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}
