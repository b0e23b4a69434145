// The property grid's in-place editors and the offering of a changed value.
#include "SPropertyCtrl.h"

#include <cstdlib>

#include "SSelector.h"
#include "SystemFunctions.h"

namespace {

// Turns a click or key on a row into a changed value. BeginEdit toggles a boolean at once, runs a
// modal dialog for a colour or font, or opens the edit box or drop-down list, which stay until a
// key, a click or a loss of focus ends them. Each path copies the old item, writes the new value
// into the item and calls Offer, which asks the OnEditingItem hook and then either restores the
// old value or notifies the parent. The closing flags keep focus changes made during a close from
// starting another one.
const int kButtonWidth = 14;
const int kDropDownRows = 6;

// A choice may be written "value|display", so "1|Left" stores "1" and shows "Left". Without a bar
// the whole text serves as both.
SString ChoiceValue(const SString& choice)
{
    int bar = choice.FindChar('|');
    return bar < 0 ? choice : choice.Left(bar);
}

SString ChoiceDisplay(const SString& choice)
{
    int bar = choice.FindChar('|');
    return bar < 0 ? choice : choice.Mid(bar + 1);
}

// Copies back just the fields an editor can change, mixed among them, so a refused edit looks
// mixed again. A new kind of value needs its field added here.
void RestoreValue(SPropertyCtrl::_SItem* item, const SPropertyCtrl::_SItem& old)
{
    item->boolValue = old.boolValue;
    item->text = old.text;
    item->color = old.color;
    item->fontFace = old.fontFace;
    item->fontSize = old.fontSize;
    item->fontStyle = old.fontStyle;
    item->mixed = old.mixed;
}

}  // namespace

void SPropertyCtrl::BeginEdit(int group, int row, int itemIndex, bool systemColor)
{
    _SItem* item = GetItem(group, itemIndex);
    RECT cell;
    if (!item || item->kind == EDITOR_NONE || !m_hwnd || !GetValueRect(row, &cell))
        return;
    SString groupName = m_groups.Get(group)->name, itemName = item->name;
    switch (item->kind) {
    case EDITOR_BOOL: {
        _SItem old = *item;
        // A mixed item has no single value to invert, so its first toggle gives true; once
        // accepted, the next gives false.
        item->boolValue = item->mixed ? true : !item->boolValue;
        Offer(group, item, old);
        break;
    }
    case EDITOR_COLOR:
        ChooseColorValue(group, item, systemColor);
        break;
    case EDITOR_FONT:
        ChooseFontValue(group, item);
        break;
    case EDITOR_LIST:
        OpenDropDown(group, row, item);
        break;
    default:
        OpenEditBox(group, row, item);
        break;
    }
}

void SPropertyCtrl::ChooseColorValue(int group, _SItem* item, bool systemColor)
{
    SString groupName = m_groups.Get(group)->name, itemName = item->name;
    SSelector selector(m_hwnd);
    bool chosen = systemColor ? selector.ChooseSystemColor(item->caption.GetBuffer())
                              : selector.ChooseColor(item->color, true, false, true);
    // The dialog ran a message loop: the item may have gone meanwhile.
    group = FindGroup(groupName.GetBuffer());
    item = FindItem(group, itemName.GetBuffer());
    if (!chosen || !item)
        return;
    _SItem old = *item;
    item->color = uint32_t(selector.GetColor());
    Offer(group, item, old);
}

void SPropertyCtrl::ChooseFontValue(int group, _SItem* item)
{
    SString groupName = m_groups.Get(group)->name, itemName = item->name;
    SSelector selector(m_hwnd);
    // The dialog works on local copies, so cancelling leaves the item untouched and no pointer
    // leads into an item that may vanish meanwhile.
    SString face = item->fontFace;
    int points = item->fontSize, style = item->fontStyle;
    bool chosen = selector.ChooseFont(&face, &points, &style);
    SetFocus();
    group = FindGroup(groupName.GetBuffer());
    item = FindItem(group, itemName.GetBuffer());
    if (!chosen || !item)
        return;
    _SItem old = *item;
    item->fontFace = face;
    item->fontSize = points;
    item->fontStyle = style;
    Offer(group, item, old);
}

void SPropertyCtrl::OpenEditBox(int group, int row, _SItem* item)
{
    if (m_edit.GetHandle())
        return;
    RECT cell;
    GetValueRect(row, &cell);
    InflateRect(&cell, -2, -2);
    // Keeps the row's button uncovered. The painting code has its own kButtonWidth, so the two
    // constants must change together.
    cell.right -= kButtonWidth;
    if (!m_edit.Create(item->mixed ? "" : item->text.GetBuffer(), ES_AUTOHSCROLL, 0, &cell, m_hwnd, 1))
        return;
    // Set before SetFocus, because from then on OnMessage reaches the grid through these fields
    // and CloseEdit reads the group and item back.
    m_edit.grid = this;
    m_edit.group = group;
    m_edit.item = item;
    m_edit.closing = false;
    m_edit.SetFont(m_font, false);
    m_edit.SetSel(0, -1);
    m_edit.ShowWindow(SW_SHOW);
    m_edit.SetFocus();
}

void SPropertyCtrl::OpenDropDown(int group, int row, _SItem* item)
{
    if (m_dropDown.GetHandle())
        return;
    RECT cell;
    GetValueRect(row, &cell);
    InflateRect(&cell, -2, -2);
    RECT none = {0, 0, 10, 10};
    if (!m_dropDown.Create(WS_POPUP, "", WS_EX_TOOLWINDOW, &none, m_hwnd, nullptr, 0, nullptr))
        return;
    m_dropDown.SetBackColor(SDK_COLOR_NONE);
    _SListCtrl& list = m_dropDown.list;
    if (!list.Create("", WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, &none,
                     m_dropDown.GetHandle(), 1)) {
        m_dropDown.Destroy();
        return;
    }
    list.SetFont(m_font, false);
    list.popup = &m_dropDown;
    list.grid = this;
    list.group = group;
    list.item = item;
    list.closing = false;
    for (int i = 0; i < item->choices.GetCount(); ++i) {
        list.InsertItem(-1, ChoiceDisplay(item->choices.Get(i)).GetBuffer());
        // The selection test keeps the first match when two choices share a value. A mixed item
        // starts unselected, so an immediate Return commits nothing.
        if (!item->mixed && ChoiceValue(item->choices.Get(i)) == item->text && list.GetSelection() < 0)
            list.SetSelection(i);
    }
    int width = cell.right - cell.left;
    int height = list.GetItemHeight() * kDropDownRows + 2 * GetSystemMetrics(SM_CYEDGE);
    POINT corner = {cell.left, cell.top};
    ClientToScreen(&corner);
    // The popup needs screen coordinates. With corner.y 1000, row height 18, height 82 and a work
    // area ending at 1040, top is 1018; 1018 + 82 passes 1040, so the list opens above, at 916.
    int top = corner.y + m_rowHeight;
    RECT work = GetMonitorWorkArea(nullptr);
    if (top + height > work.bottom)
        top = corner.y - 2 - height;  // the row's top, above the inset

    m_dropDown.Move(corner.x, top, width, height, false);
    list.Move(0, 0, width, height, false);
    m_dropDown.ShowWindow(SW_SHOWNOACTIVATE);
    list.SetFocus();
}

void SPropertyCtrl::EndEdit(bool redraw)
{
    CloseEdit(false, true);
    CloseDropDown(false, true);
    if (redraw && m_hwnd)
        Redraw();
}

void SPropertyCtrl::CloseEdit(bool commit, bool refocus)
{
    if (!m_edit.GetHandle() || m_edit.closing)
        return;
    // Set before the focus moves: SetFocus, hiding and Destroy can bring WM_KILLFOCUS, which would
    // otherwise commit and close a second time.
    m_edit.closing = true;
    int group = m_edit.group;
    _SItem* item = m_edit.item;
    SString typed = m_edit.GetText();
    // Losing the focus to another window must not take it back.
    if (refocus && m_edit.HasFocus() && m_hwnd)
        SetFocus();
    m_edit.ShowWindow(SW_HIDE);
    m_edit.Destroy();
    m_edit.group = -1;
    m_edit.item = nullptr;
    m_edit.closing = false;
    if (commit && item) {
        // Numbers are normalised by a round trip, so "12abc" becomes "12" and "abc" becomes "0".
        // Text equal to the stored one is not offered.
        if (item->kind == EDITOR_EDIT_INT)
            typed = IntToString(atoi(typed.GetBuffer() ? typed.GetBuffer() : ""));
        else if (item->kind == EDITOR_EDIT_FLOAT)
            typed = FloatToString(atof(typed.GetBuffer() ? typed.GetBuffer() : ""));
        if (typed != item->text) {
            _SItem old = *item;
            item->text = typed;
            Offer(group, item, old);
            return;
        }
    }
    if (m_hwnd)
        Redraw();
}

void SPropertyCtrl::CloseDropDown(bool commit, bool refocus)
{
    _SListCtrl& list = m_dropDown.list;
    if (!m_dropDown.GetHandle() || list.closing)
        return;
    list.closing = true;
    int group = list.group;
    _SItem* item = list.item;
    int chosen = list.GetSelection();
    if (refocus && list.HasFocus() && m_hwnd)
        SetFocus();
    list.ShowWindow(SW_HIDE);
    list.Destroy();
    m_dropDown.Destroy();
    list.group = -1;
    list.item = nullptr;
    list.closing = false;
    if (commit && item && chosen >= 0 && chosen < item->choices.GetCount()) {
        _SItem old = *item;
        item->text = ChoiceValue(item->choices.Get(chosen));
        Offer(group, item, old);
        return;
    }
    if (m_hwnd)
        Redraw();
}

void SPropertyCtrl::Offer(int group, _SItem* item, const _SItem& old)
{
    // The names are copied because the hook may free the item; old is the caller's own copy and
    // outlives a rebuild.
    SString groupName = m_groups.Get(group)->name, itemName = item->name;
    bool accepted = OnEditingItem(group, item);
    // The hook may have rebuilt the grid: the item is looked up again, and
    // when it is gone there is nothing left to restore or report.
    int foundGroup = FindGroup(groupName.GetBuffer());
    int foundIndex = GetItemIndex(foundGroup, itemName.GetBuffer());
    _SItem* again = GetItem(foundGroup, foundIndex);
    if (!again || !m_hwnd)
        return;
    if (!accepted) {
        RestoreValue(again, old);
        Redraw();
        return;
    }
    again->mixed = false;
    // The item index fills the high word and the group the low word: item 3 of group 1 is sent as
    // 0x00030001. The parent may destroy the grid in reply, hence the second window test.
    SendToParent(NOTIFY_CHANGED, reinterpret_cast<WPARAM>(this),
                 LPARAM((unsigned(foundIndex) << 16) | (unsigned(foundGroup) & 0xFFFF)));
    if (m_hwnd)
        Redraw();
}

// ---------------------------------------------------------------- editor windows

LRESULT SPropertyCtrl::_SEditCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            grid->SendMessage(CLOSE_EDITOR, (wParam == VK_RETURN ? CLOSE_COMMIT : 0) | CLOSE_REFOCUS);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS:
        // Losing the focus commits the text, but without CLOSE_REFOCUS, so the focus stays where
        // the user has put it.
        if (!closing) {
            grid->SendMessage(CLOSE_EDITOR, CLOSE_COMMIT);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // Makes a dialog's message loop pass Return and Escape on to the box instead of pressing a
        // default or cancel button.
        return DLGC_WANTALLKEYS | SEditCtrl::OnMessage(msg, wParam, lParam);
    default:
        break;
    }
    return SEditCtrl::OnMessage(msg, wParam, lParam);
}

LRESULT SPropertyCtrl::_SListCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            grid->SendMessage(CLOSE_EDITOR, (wParam == VK_RETURN ? CLOSE_COMMIT : 0) | CLOSE_REFOCUS | CLOSE_LIST);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == 0x1B)
            return 0;
        break;
    // The press has already moved the selection, so the release commits it.
    case WM_LBUTTONUP:
        grid->SendMessage(CLOSE_EDITOR, CLOSE_COMMIT | CLOSE_REFOCUS | CLOSE_LIST);
        return 0;
    case WM_KILLFOCUS:
        // Unlike the edit box, the list drops its choice here: without CLOSE_COMMIT, moving by
        // arrow keys and clicking elsewhere changes nothing.
        if (!closing) {
            grid->SendMessage(CLOSE_EDITOR, CLOSE_LIST);
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    default:
        break;
    }
    return SListCtrl::OnMessage(msg, wParam, lParam);
}
