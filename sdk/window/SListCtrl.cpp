/*
 * Keeps a native list box whose item data are pointers to heap records, and does the drawing,
 * searching and mouse selection on top of it. InsertItem makes a record and hands over its
 * pointer, GetRecord leads back to it, and RemoveItem or RemoveAll frees it. The list box sends
 * its measure and draw requests to its parent, which has to pass them to HandleOwnerDraw. Left
 * presses are kept from the native box and answered by SelectByMouse, whereas keys go to it and
 * OnKeyDown compares the selection before and after. Selection methods called directly send the
 * parent no notice.
 */
#include "SListCtrl.h"

#include <cstring>

#include "ControlSupport.h"
#include "SStringArray.h"

namespace {

// The two special values stand for no colour of their own and must not reach CreateSolidBrush.
bool IsRealColor(COLORREF color)
{
    return color != SDK_COLOR_NONE && color != SDK_COLOR_TRANSPARENT;
}

void FillColor(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

SListCtrl::SListCtrl()
    : m_backBrush(nullptr),
      m_textColor(GetSysColor(COLOR_WINDOWTEXT)),
      m_selectionBackColor(GetSysColor(COLOR_HIGHLIGHT)),
      m_selectionTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT)),
      m_margin(1),
      m_leftImages(nullptr),
      m_rightImages(nullptr),
      m_leftWidth(0),
      m_leftHeight(0),
      m_rightWidth(0),
      m_rightHeight(0)
{
    m_controlType = SCT_LIST;
}

SListCtrl::~SListCtrl()
{
    // Destroy has to run here and not be left to the base class: WM_DESTROY must still reach this
    // class's OnMessage, which frees the records. The brush goes after the window that paints with
    // it.
    Destroy();
    DeleteBackgroundBrush(&m_backBrush);
}

bool SListCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    // Without LBS_HASSTRINGS the list box stores the pointer it is given in place of a string,
    // which is how the records get in. LBS_SORT is dropped because items are to stay where they
    // are inserted. The variable owner-draw style makes the box ask for a height item by item,
    // with the record at hand, as HandleOwnerDraw needs.
    DWORD listStyle = (style & ~(LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_SORT)) | LBS_OWNERDRAWVARIABLE;
    if (!CreateControl(this, "LISTBOX", "", listStyle, exStyle, rect, parent, id))
        return false;
    DWORD bars = style & (WS_HSCROLL | WS_VSCROLL);
    if (bars)
        SetStyle(GetStyle() | bars);
    return true;
}

// ---------------------------------------------------------------- appearance

void SListCtrl::SetSelectionColors(COLORREF background, COLORREF text)
{
    if (background != SDK_COLOR_NONE)
        m_selectionBackColor = background;
    if (text != SDK_COLOR_NONE)
        m_selectionTextColor = text;
}

// A null list, or one whose icon size can't be read, clears all three values, so the layout
// reserves no room for it. The list box asks for an item's height when the item is inserted, so
// items already present keep the height they had before a new image list.
void SListCtrl::StoreImageList(HIMAGELIST images, HIMAGELIST* list, int* width, int* height)
{
    if (!images || !ImageList_GetIconSize(images, width, height)) {
        *list = nullptr;
        *width = *height = 0;
        return;
    }
    *list = images;
}

void SListCtrl::SetImageList(HIMAGELIST images)
{
    StoreImageList(images, &m_leftImages, &m_leftWidth, &m_leftHeight);
}

void SListCtrl::SetSecondImageList(HIMAGELIST images)
{
    StoreImageList(images, &m_rightImages, &m_rightWidth, &m_rightHeight);
}

// ---------------------------------------------------------------- items

SListItem* SListCtrl::GetRecord(int index) const
{
    if (!m_hwnd || !IsItem(index))
        return nullptr;
    LRESULT data = SendMessage(LB_GETITEMDATA, index, 0);
    // The result can also be null for an item that is there, once RemoveAll has cleared its data,
    // so callers test the record and not just the index.
    return data == LB_ERR ? nullptr : reinterpret_cast<SListItem*>(data);
}

int SListCtrl::GetCount() const
{
    LRESULT count = SendMessage(LB_GETCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

int SListCtrl::InsertItem(int index, const char* text, int image, int secondImage, INT_PTR data)
{
    if (!m_hwnd)
        return -1;
    // The owner must be filled in before the record is sent: the list box asks for the item's
    // height during the insertion, and HandleOwnerDraw finds the control through this field.
    SListItem* item = new SListItem{SString(text ? text : ""), image, secondImage, data, this};
    LPARAM record = reinterpret_cast<LPARAM>(item);
    LRESULT result = index < 0 ? SendMessage(LB_ADDSTRING, 0, record) : SendMessage(LB_INSERTSTRING, index, record);
    // Covers LB_ERR as well as LB_ERRSPACE, both negative. The list box did not take the record,
    // so it is freed here.
    if (result < 0) {
        delete item;
        return -1;
    }
    return static_cast<int>(result);
}

int SListCtrl::InsertItems(const SStringArray* texts, int index, int image, int secondImage, INT_PTR data)
{
    if (!m_hwnd || !texts || texts->GetCount() == 0)
        return 0;
    // Decided once, before the count grows. Three texts at index 2 land at 2, 3 and 4 in their
    // given order; an index beyond the end, such as 9 in a list of 4, appends them.
    bool append = index < 0 || index > GetCount();
    for (int i = 0; i < texts->GetCount(); i++)
        InsertItem(append ? -1 : index + i, texts->Get(i).GetBuffer(), image, secondImage, data);
    return texts->GetCount();
}

bool SListCtrl::RemoveItem(int index)
{
    // The pointer has to be fetched before the item goes, since the list box holds it. The record
    // is freed only after LB_DELETESTRING, so that messages sent during the call still find it
    // whole.
    SListItem* item = GetRecord(index);
    if (!item)
        return false;
    SendMessage(LB_DELETESTRING, index, 0);
    delete item;
    return true;
}

void SListCtrl::RemoveAll()
{
    if (!m_hwnd)
        return;
    int count = GetCount();
    for (int i = 0; i < count; i++) {
        delete GetRecord(i);
        // Clears the freed pointer, so that a draw request before the reset finds null, for which
        // DrawItem paints just the background.
        SendMessage(LB_SETITEMDATA, i, 0);
    }
    SendMessage(LB_RESETCONTENT, 0, 0);
}

int SListCtrl::RemoveSelected()
{
    int removed = 0;
    // The selection is asked for again after each removal because the later items move up: with 2
    // and 4 selected, removing 2 leaves the other one at 3. The break on a failed removal prevents
    // an endless loop.
    for (int index = GetSelection(); index >= 0; index = GetSelection()) {
        if (!RemoveItem(index))
            break;
        removed++;
    }
    return removed;
}

bool SListCtrl::SetItemText(int index, const char* text)
{
    SListItem* item = GetRecord(index);
    if (!item)
        return false;
    item->text = text ? text : "";
    Redraw();
    return true;
}

SString SListCtrl::GetItemText(int index) const
{
    SListItem* item = GetRecord(index);
    return item ? item->text : SString();
}

bool SListCtrl::SetItemImage(int index, int image)
{
    SListItem* item = GetRecord(index);
    if (item)
        item->image = image;
    return item != nullptr;
}

int SListCtrl::GetItemImage(int index) const
{
    SListItem* item = GetRecord(index);
    // -1 is the answer both for an item without an image and for an index without an item.
    return item ? item->image : -1;
}

bool SListCtrl::SetItemSecondImage(int index, int image)
{
    SListItem* item = GetRecord(index);
    if (item)
        item->secondImage = image;
    return item != nullptr;
}

int SListCtrl::GetItemSecondImage(int index) const
{
    SListItem* item = GetRecord(index);
    return item ? item->secondImage : -1;
}

bool SListCtrl::SetItemData(int index, INT_PTR data)
{
    SListItem* item = GetRecord(index);
    if (item)
        item->data = data;
    return item != nullptr;
}

INT_PTR SListCtrl::GetItemData(int index) const
{
    SListItem* item = GetRecord(index);
    return item ? item->data : 0;
}

bool SListCtrl::GetItemRect(int index, RECT* rect) const
{
    return m_hwnd && SendMessage(LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)) != LB_ERR;
}

// The native search can't be used, as the box holds pointers and no texts. The search runs from
// start to the end and does not wrap around; a negative start means 0. An empty or null text finds
// nothing here, while FindStringExact takes it as a search for an item with empty text.
int SListCtrl::FindString(int start, const char* text) const
{
    size_t length = text ? strlen(text) : 0;
    if (length == 0)
        return -1;
    int count = GetCount();
    for (int i = start < 0 ? 0 : start; i < count; i++) {
        SListItem* item = GetRecord(i);
        if (item && static_cast<size_t>(item->text.GetLength()) >= length &&
            _strnicmp(item->text.GetBuffer(), text, length) == 0)
            return i;
    }
    return -1;
}

int SListCtrl::FindStringExact(int start, const char* text) const
{
    int count = GetCount();
    for (int i = start < 0 ? 0 : start; i < count; i++) {
        SListItem* item = GetRecord(i);
        if (item && item->text.CompareNoCase(text ? text : "") == 0)
            return i;
    }
    return -1;
}

int SListCtrl::SelectString(const char* text, bool exact)
{
    if (GetCount() == 0)
        return -1;
    int index = exact ? FindStringExact(0, text) : FindString(0, text);
    // Without a match the index is -1, which clears the selection.
    SetSelection(index);
    return index;
}

int SListCtrl::ItemFromPoint(int x, int y) const
{
    RECT client;
    POINT point = {x, y};
    if (!GetClientRect(&client) || !PtInRect(&client, point))
        return -1;
    int count = GetCount();
    // LB_ITEMFROMPOINT answers with the nearest item, even for a point in the blank space below
    // the items. That space yields the last item, so only for that one is the rectangle checked.
    // In an empty list any answer is at or above the count of 0.
    int index = LOWORD(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y)));
    if (index >= count)
        return -1;
    if (index == count - 1) {
        RECT item;
        if (!GetItemRect(index, &item) || !PtInRect(&item, point))
            return -1;
    }
    return index;
}

// ---------------------------------------------------------------- selection

bool SListCtrl::IsMultiSelection() const
{
    return (GetStyle() & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0;
}

void SListCtrl::SetSelection(int index)
{
    if (!IsMultiSelection()) {
        SendMessage(LB_SETCURSEL, index, 0);
        return;
    }
    // LB_SETCURSEL is for single-selection lists only. Here -1 as the item means all of them, so
    // the whole selection is cleared before the one item is set; an index of -1 stops after the
    // clearing.
    SendMessage(LB_SETSEL, FALSE, -1);
    if (index != -1)
        SendMessage(LB_SETSEL, TRUE, index);
}

int SListCtrl::GetSelection() const
{
    if (!m_hwnd)
        return -1;
    if (!IsMultiSelection()) {
        LRESULT index = SendMessage(LB_GETCURSEL, 0, 0);
        return index == LB_ERR ? -1 : static_cast<int>(index);
    }
    // With room for one index, LB_GETSELITEMS fills in the first selected item and answers 1; 0 or
    // LB_ERR means there is none.
    int first = -1;
    return SendMessage(LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first)) == 1 ? first : -1;
}

int SListCtrl::GetSelectedCount() const
{
    if (!IsMultiSelection())
        return GetSelection() >= 0 ? 1 : 0;
    LRESULT count = SendMessage(LB_GETSELCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

// Adds to the array without emptying it first and returns how many indexes were added, so a caller
// that wants just the selection passes an empty array.
int SListCtrl::GetSelectedItems(SArray<int>* indexes) const
{
    if (!IsMultiSelection()) {
        int index = GetSelection();
        if (index < 0)
            return 0;
        indexes->Add(index);
        return 1;
    }
    int count = GetSelectedCount();
    if (count <= 0)
        return 0;
    int* selected = new int[count];
    int got = static_cast<int>(SendMessage(LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(selected)));
    for (int i = 0; i < got; i++)
        indexes->Add(selected[i]);
    delete[] selected;
    return got < 0 ? 0 : got;
}

bool SListCtrl::IsSelected(int index) const
{
    // LB_GETSEL answers LB_ERR, a negative number, on failure, so only a positive result counts as
    // selected.
    return IsItem(index) && SendMessage(LB_GETSEL, index, 0) > 0;
}

void SListCtrl::SetItemSelected(int index, bool selected)
{
    if (!IsItem(index))
        return;
    // A single-selection list has no state per item: selecting moves the selection, and
    // deselecting passes -1, which clears it.
    if (IsMultiSelection())
        SendMessage(LB_SETSEL, selected, index);
    else
        SendMessage(LB_SETCURSEL, selected ? index : -1, 0);
}

bool SListCtrl::ToggleSelection(int index)
{
    bool selected = !IsSelected(index);
    SetItemSelected(index, selected);
    // Read back from the list box, so the answer is the state reached and not the one asked for.
    return IsSelected(index);
}

void SListCtrl::SelectRange(int first, int last, bool selected)
{
    // For multiple-selection lists only. Both indexes travel as 16-bit halves of one value, so
    // they must lie between 0 and 65535; SelectExtended passes the smaller one first.
    SendMessage(LB_SELITEMRANGE, selected, MAKELPARAM(first, last));
}

int SListCtrl::GetAnchor() const
{
    LRESULT anchor = SendMessage(LB_GETANCHORINDEX, 0, 0);
    return anchor == LB_ERR ? -1 : static_cast<int>(anchor);
}

// ---------------------------------------------------------------- scrolling and measures

int SListCtrl::GetTopIndex() const
{
    return m_hwnd ? static_cast<int>(SendMessage(LB_GETTOPINDEX, 0, 0)) : -1;
}

bool SListCtrl::SetTopIndex(int index)
{
    return m_hwnd && SendMessage(LB_SETTOPINDEX, index < 0 ? 0 : index, 0) != LB_ERR;
}

void SListCtrl::ScrollPage(bool down)
{
    int page = GetVisibleCount();
    int top = GetTopIndex() + (down ? page : -page);
    SetTopIndex(top < 0 ? 0 : top);
}

// The tallest of both image sizes and the text line, with a margin above and below: images 16
// high, text 13 high and a margin of 1 give 18.
int SListCtrl::GetItemHeight() const
{
    int height = m_leftHeight > m_rightHeight ? m_leftHeight : m_rightHeight;
    if (m_hwnd) {
        HDC dc = GetDC(m_hwnd);
        TEXTMETRICA metrics = {};
        if (GetTextMetricsA(dc, &metrics) && metrics.tmHeight > height)
            height = metrics.tmHeight;
        ReleaseDC(m_hwnd, dc);
    }
    return height + 2 * m_margin;
}

int SListCtrl::GetVisibleCount() const
{
    int itemHeight = GetItemHeight();
    // Only whole rows count: a client height of 100 with rows of 18 gives 5. The test guards the
    // division, since a negative margin can bring the height to 0 or less.
    return itemHeight > 0 ? GetClientHeight() / itemHeight : 0;
}

int SListCtrl::GetIdealWidth() const
{
    int widest = 0;
    if (m_hwnd) {
        HDC dc = GetDC(m_hwnd);
        HGDIOBJ oldFont = SelectObject(dc, GetFont());
        int count = GetCount();
        for (int i = 0; i < count; i++) {
            SListItem* item = GetRecord(i);
            if (!item)
                continue;
            RECT rect = {0, 0, 0, 0};
            DrawTextA(dc, item->text.GetBuffer(), item->text.GetLength(), &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            if (rect.right - rect.left > widest)
                widest = rect.right - rect.left;
        }
        SelectObject(dc, oldFont);
        ReleaseDC(m_hwnd, dc);
    }
    // Follows the layout in DrawItem: two margins on each side of the text, and for each image
    // list its width plus four margins. A text 50 wide, left images 16 wide and a margin of 1 give
    // 50 + 4 + 16 + 4 = 74.
    int width = widest + 4 * m_margin;
    if (m_leftImages)
        width += m_leftWidth + 4 * m_margin;
    if (m_rightImages)
        width += m_rightWidth + 4 * m_margin;
    return width;
}

// ---------------------------------------------------------------- drawing

void SListCtrl::DrawItem(const DRAWITEMSTRUCT* draw)
{
    // A request that only concerns the focus is skipped, so no focus frame is drawn.
    if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    SListItem* item = reinterpret_cast<SListItem*>(draw->itemData);
    HDC dc = draw->hDC;
    RECT rect = draw->rcItem;
    RECT textArea = rect;
    if (m_leftImages)
        textArea.left += m_leftWidth + 4 * m_margin;
    if (m_rightImages)
        textArea.right -= m_rightWidth + 4 * m_margin;
    bool selected = (draw->itemState & ODS_SELECTED) != 0;
    COLORREF back = GetBackColor();
    // The whole row is filled first and the selection colour then covers just the text area, so
    // the images keep the normal background when the item is selected.
    FillColor(dc, rect, IsRealColor(back) ? back : GetSysColor(COLOR_WINDOW));
    if (selected)
        FillColor(dc, textArea, m_selectionBackColor);
    if (!item)
        return;
    int height = rect.bottom - rect.top;
    if (m_leftImages && item->image != -1)
        ImageList_Draw(m_leftImages, item->image, dc, rect.left + 2 * m_margin,
                       rect.top + (height - m_leftHeight) / 2, ILD_NORMAL);
    if (m_rightImages && item->secondImage != -1)
        ImageList_Draw(m_rightImages, item->secondImage, dc, textArea.right, rect.top + (height - m_rightHeight) / 2,
                       ILD_NORMAL);
    if (item->text.IsEmpty())
        return;
    RECT textRect = textArea;
    InflateRect(&textRect, -2 * m_margin, 0);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // The :: is needed because the class has a SetTextColor of its own that hides the GDI
    // function. Text colour and background mode are put back afterwards, as the DC belongs to the
    // list box.
    COLORREF oldColor = ::SetTextColor(dc, selected ? m_selectionTextColor : m_textColor);
    DrawTextA(dc, item->text.GetBuffer(), item->text.GetLength(), &textRect, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    ::SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

// False leaves the message to the caller, as for other controls or an item ID of -1, which stands
// for no item.
bool SListCtrl::HandleOwnerDraw(UINT msg, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_DRAWITEM) {
        const DRAWITEMSTRUCT* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!draw || draw->CtlType != ODT_LISTBOX || draw->itemID == static_cast<UINT>(-1))
            return false;
        SWnd* list = FromHandle(draw->hwndItem);
        // The type test has to come before the cast below, because the handle may belong to
        // another kind of window.
        if (!list || list->GetControlType() != SCT_LIST)
            return false;
        static_cast<SListCtrl*>(list)->DrawItem(draw);
        *result = 1;
        return true;
    }
    if (msg != WM_MEASUREITEM)
        return false;
    MEASUREITEMSTRUCT* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (!measure || measure->CtlType != ODT_LISTBOX || measure->itemID == static_cast<UINT>(-1) || !measure->itemData)
        return false;
    // MEASUREITEMSTRUCT carries no window handle, so the control is reached through the owner
    // stored in the record.
    SListItem* item = reinterpret_cast<SListItem*>(measure->itemData);
    if (!item->owner)
        return false;
    measure->itemHeight = item->owner->GetItemHeight();
    *result = 1;
    return true;
}

// ---------------------------------------------------------------- messages

void SListCtrl::SelectExtended(UINT msg, WPARAM keys, int item)
{
    // Both are read before anything changes, since the steps below clear or move the selection.
    int first = GetSelection();
    int anchor = GetAnchor();
    bool shift = (keys & MK_SHIFT) != 0, ctrl = (keys & MK_CONTROL) != 0;
    if (shift) {
        if (first == -1 || anchor == -1) {
            SetSelection(item);
        } else {
            // Plain Shift replaces the old selection with the range, while Ctrl and Shift add the
            // range to it. With the anchor at 5, a click on 2 selects 2 to 5. A click beside the
            // items clears the selection, unless Ctrl is down.
            if (!ctrl)
                SendMessage(LB_SETSEL, FALSE, -1);
            if (item != -1)
                SelectRange(anchor < item ? anchor : item, anchor < item ? item : anchor, true);
        }
        NotifySelection();
        return;
    }
    if (ctrl) {
        if (item != -1) {
            bool selected = ToggleSelection(item);
            // The anchor moves to the item just selected, or, if it was deselected, to the first
            // item still selected, so that a later Shift click has a starting point.
            SendMessage(LB_SETANCHORINDEX, selected ? item : GetSelection(), 0);
        }
        NotifySelection();
        return;
    }
    // A right press on one of several selected items leaves them all selected.
    if (msg == WM_RBUTTONDOWN && item != -1 && IsSelected(item))
        return;
    // Counted before SetSelection reduces the selection. The parent hears nothing if the item was
    // already the only one selected; with 3 and 5 selected, a click on 3 does notify, because the
    // count is 2.
    int count = GetSelectedCount();
    SetSelection(item);
    if (!(first == item && count < 2))
        NotifySelection();
}

void SListCtrl::SelectByMouse(UINT msg, WPARAM keys, int item)
{
    DWORD style = GetStyle();
    // Tested first, so this style wins if both are set.
    if (style & LBS_EXTENDEDSEL) {
        SelectExtended(msg, keys, item);
        return;
    }
    if (style & LBS_MULTIPLESEL) {
        if (msg == WM_RBUTTONDOWN)
            return;
        if (item == -1)
            SetSelection(-1);
        else
            ToggleSelection(item);
        NotifySelection();
        return;
    }
    // Item is -1 for a click beside the items, which clears the selection; a click on the selected
    // item sends no notice.
    if (item != GetSelection()) {
        SetSelection(item);
        NotifySelection();
    }
}

LRESULT SListCtrl::OnButtonDown(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The selection changes first, so a parent that gets the mouse event already finds the new
    // selection.
    SelectByMouse(msg, wParam, ItemFromPoint(PointX(lParam), PointY(lParam)));
    if (msg != WM_LBUTTONDOWN) {
        ForwardMouseMessage(this, SCM_LIST + 1, msg, lParam);
        return SWnd::OnMessage(msg, wParam, lParam);
    }
    // The native list box never sees the left button go down: the selection
    // is the SDK's alone.
    SetFocus();
    ForwardMouseMessage(this, SCM_LIST + 1, msg, lParam);
    return 0;
}

LRESULT SListCtrl::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    // The native box handles the keys itself within the base call and the parent must still hear
    // of a change, so the selected indexes are compared one by one. The count alone would miss an
    // arrow key that moves the selection from 3 to 4.
    SArray<int> before, after;
    GetSelectedItems(&before);
    LRESULT result = SWnd::OnMessage(WM_KEYDOWN, wParam, lParam);
    GetSelectedItems(&after);
    bool changed = before.GetCount() != after.GetCount();
    for (int i = 0; !changed && i < before.GetCount(); i++)
        changed = before.Get(i) != after.Get(i);
    if (changed)
        NotifySelection();
    SendToParent(SCM_LIST, reinterpret_cast<WPARAM>(this), wParam);
    return result;
}

LRESULT SListCtrl::OnDoubleClick(WPARAM wParam, LPARAM lParam)
{
    // Any selection will do, not just the item under the mouse. With one, the parent gets the
    // double-click notice before the base class and the plain mouse event have their turn.
    if (GetSelection() < 0) {
        ForwardMouseMessage(this, SCM_LIST + 1, WM_LBUTTONDBLCLK, lParam);
        return SWnd::OnMessage(WM_LBUTTONDBLCLK, wParam, lParam);
    }
    SendToParent(SCM_LIST + 3, reinterpret_cast<WPARAM>(this), 0);
    LRESULT result = SWnd::OnMessage(WM_LBUTTONDBLCLK, wParam, lParam);
    ForwardMouseMessage(this, SCM_LIST + 1, WM_LBUTTONDBLCLK, lParam);
    return result;
}

LRESULT SListCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return OnButtonDown(msg, wParam, lParam);
    case WM_KEYDOWN:
        return OnKeyDown(wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return OnDoubleClick(wParam, lParam);
    case SWM_MCLICK:
    case SWM_RCLICK:
        SetFocus();
        break;
    case SWM_CREATED:
        SetBackColor(GetSysColor(COLOR_WINDOW));
        break;
    case WM_DESTROY:
        // The list box alone holds the record pointers, so they must be freed while the window
        // still answers messages.
        RemoveAll();
        break;
    default:
        break;
    }
    ForwardMouseMessage(this, SCM_LIST + 1, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}

HBRUSH SListCtrl::OnCtlColorListBox(HDC dc)
{
    // The system goes on using the returned brush after this call, so it is kept in a member and
    // replaced only at the next request. Without a real colour the answer is null and no brush is
    // kept.
    DeleteBackgroundBrush(&m_backBrush);
    COLORREF back = GetBackColor();
    if (!IsRealColor(back))
        return nullptr;
    m_backBrush = CreateSolidBrush(back);
    return m_backBrush;
}
