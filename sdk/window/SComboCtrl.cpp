/*
 * Puts typed calls over the messages of a native combo box and turns its error answers into -1, 0
 * or empty text. Reading or replacing an item first checks the index against GetCount, so an empty
 * list ends those calls early. GetText and SetText choose by the window style: without an edit
 * field they work on the selected list item, with one on the text of the edit window inside the
 * combo box.
 */
#include "SComboCtrl.h"

#include "ControlSupport.h"
#include "SStringArray.h"

SComboCtrl::SComboCtrl()
{
    m_controlType = SCT_COMBO;
}

SComboCtrl::~SComboCtrl()
{
    Destroy();
}

bool SComboCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, "COMBOBOX", text, style, exStyle, rect, parent, id);
}

bool SComboCtrl::SetCurSel(int index)
{
    return SendMessage(CB_SETCURSEL, index, 0) != CB_ERR;
}

int SComboCtrl::GetCurSel() const
{
    LRESULT index = SendMessage(CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void SComboCtrl::ResetContent()
{
    SendMessage(CB_RESETCONTENT, 0, 0);
}

int SComboCtrl::GetCount() const
{
    LRESULT count = SendMessage(CB_GETCOUNT, 0, 0);
    return count == CB_ERR ? 0 : static_cast<int>(count);
}

SString SComboCtrl::GetItemText(int index) const
{
    SString text;
    if (index < 0 || index >= GetCount())
        return text;
    LRESULT length = SendMessage(CB_GETLBTEXTLEN, index, 0);
    if (length <= 0)
        return text;
    text.Resize(static_cast<int>(length), false);
    LRESULT copied = SendMessage(CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.GetBuffer()));
    // The count really copied sets the final length. CB_ERR, or a count above the announced
    // length, leaves the text empty.
    text.Resize(copied > 0 && copied <= length ? static_cast<int>(copied) : 0, true);
    return text;
}

void SComboCtrl::SetItemText(int index, const char* text)
{
    if (index < 0 || index >= GetCount())
        return;
    // A combo box has no message that changes an item's text, so the item is deleted and inserted
    // again at the same place. CB_INSERTSTRING does not sort, so the index still holds under
    // CBS_SORT.
    SendMessage(CB_DELETESTRING, index, 0);
    SendMessage(CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text ? text : ""));
    // Deleting the selected item drops the selection, so it is set again here; the changed item
    // ends up selected whichever one was before.
    SetCurSel(index);
}

int SComboCtrl::InsertItem(int index, const char* text)
{
    LPARAM item = reinterpret_cast<LPARAM>(text ? text : "");
    // CB_ADDSTRING lets a CBS_SORT list choose the place, while CB_INSERTSTRING uses the index as
    // given.
    LRESULT result = index < 0 ? SendMessage(CB_ADDSTRING, 0, item) : SendMessage(CB_INSERTSTRING, index, item);
    // Below zero covers both CB_ERR and CB_ERRSPACE.
    return result < 0 ? -1 : static_cast<int>(result);
}

int SComboCtrl::InsertItems(const SStringArray* list, int index)
{
    if (!list || list->GetCount() == 0)
        return 0;
    // Decided once, before the loop makes the count grow. With 3 items and index 1, two new texts
    // land at 1 and 2; with index 5 both are appended.
    bool append = index < 0 || index > GetCount();
    for (int i = 0; i < list->GetCount(); i++)
        InsertItem(append ? -1 : index + i, list->Get(i).GetBuffer());
    return list->GetCount();
}

int SComboCtrl::SelectString(int start, const char* text, bool exact)
{
    LPARAM wanted = reinterpret_cast<LPARAM>(text ? text : "");
    // CB_SELECTSTRING accepts an item that merely begins with the text. The exact search has no
    // selecting message, so it finds first and selects afterwards.
    if (!exact) {
        LRESULT index = SendMessage(CB_SELECTSTRING, start, wanted);
        return index == CB_ERR ? -1 : static_cast<int>(index);
    }
    LRESULT index = SendMessage(CB_FINDSTRINGEXACT, start, wanted);
    if (index == CB_ERR)
        return -1;
    SetCurSel(static_cast<int>(index));
    return static_cast<int>(index);
}

SString SComboCtrl::GetSelectedText() const
{
    return GetItemText(GetCurSel());
}

bool SComboCtrl::HasEditField() const
{
    // CBS_DROPDOWNLIST is 3, the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2) together, so the
    // whole value must be compared; testing for any bit would also match the two kinds with an
    // edit field.
    return (GetStyle() & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST;
}

HWND SComboCtrl::GetEditField() const
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    if (!m_hwnd || !GetComboBoxInfo(m_hwnd, &info))
        return nullptr;
    return info.hwndItem;
}

SString SComboCtrl::GetText() const
{
    if (!HasEditField())
        return GetSelectedText();
    HWND edit = GetEditField();
    SString text;
    int length = edit ? GetWindowTextLengthA(edit) : 0;
    if (length <= 0)
        return text;
    text.Resize(length, false);
    // The size passed to GetWindowTextA counts the terminating null, its result does not.
    text.Resize(GetWindowTextA(edit, text.GetBuffer(), length + 1), true);
    return text;
}

void SComboCtrl::SetText(const char* text)
{
    if (!HasEditField()) {
        int index = GetCurSel();
        if (index >= 0 && index < GetCount())
            SetItemText(index, text);
        return;
    }
    if (HWND edit = GetEditField())
        SetWindowTextA(edit, text ? text : "");
}
