// SComboCtrl: the "COMBOBOX" control. The parent's pre-handler turns its
// edit and selection changes into SCM_COMBO and SCM_COMBO + 1.
#pragma once

#include "SWnd.h"

class SStringArray;

class SComboCtrl : public SWnd {
public:
    SComboCtrl();
    ~SComboCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    bool SetCurSel(int index);
    int GetCurSel() const;
    void ResetContent();
    int GetCount() const;
    SString GetItemText(int index) const;
    void SetItemText(int index, const char* text);
    int InsertItem(int index, const char* text);
    int InsertItems(const SStringArray* list, int index);
    int SelectString(int start, const char* text, bool exact);
    SString GetSelectedText() const;
    // A drop-down list answers its selected item; a combo with an edit
    // field its edit text.
    SString GetText() const;
    void SetText(const char* text);

private:
    bool HasEditField() const;
    HWND GetEditField() const;
};
