// SExListCtrl: the common-controls list view, with columns, items, images,
// user values, selection ranges and a column sort by text (with or without
// case) or by number. The image lists stay the caller's. The list sends
// SCM_EXLIST + 1 itself for left and right button-downs; the parent's relay
// makes the others from the list view's notifications (SWndRelay.cpp).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "SWnd.h"

class SExListCtrl : public SWnd {
public:
    SExListCtrl();
    ~SExListCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    void SetBackColor(COLORREF color) override;
    COLORREF GetBackColor() const override;
    void SetExtendedStyle(DWORD bits);
    DWORD GetExtendedStyle() const;
    bool SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    void SetImageList(HIMAGELIST images, bool small);
    HIMAGELIST GetImageList(bool small) const;
    // The list owns the font from here on.
    void SetListFont(HFONT font);

    // Columns (report view only).
    int GetColumnCount() const;
    int InsertColumn(int index, const char* text, int width, int format = LVCFMT_LEFT);
    bool DeleteColumn(int column);
    bool SetColumnText(int column, const char* text);
    SString GetColumnText(int column) const;
    // -1 fits the header and the content.
    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    int AutoSizeColumns();

    // Items.
    int InsertItem(int index, int image, const char* text);
    bool DeleteItem(int item);
    bool DeleteAllItems();
    int GetItemCount() const;
    int GetCountPerPage() const;
    bool SetItemText(int item, int column, const char* text);
    SString GetItemText(int item, int column) const;
    bool SetItemImage(int item, int image);
    int GetItemImage(int item) const;
    bool SetItemData(int item, LPARAM value);
    LPARAM GetItemData(int item) const;
    int GetStringWidth(const char* text) const;
    // True when the view made its edit field for the item.
    bool EditLabel(int item);
    // The item after item in index order (-1: the first); -1 after the last.
    int GetNextItem(int item) const;

    // Selection.
    void SetSelection(int item);
    int GetFocusedSelection() const;
    void SelectRange(int start, int count);
    void DeselectRange(int start, int count);
    void ToggleRange(int start, int count);
    int GetSelectedItems(SArray<int>* indexes) const;
    int DeleteSelected(bool reselect);

    // Search and sort.
    int FindItem(const char* text, int column) const;
    bool SortItems(int column, bool ascending, bool caseSensitive, bool numeric);

    // Geometry.
    bool Arrange(int code);
    bool EnsureVisible(int item, bool partialAllowed);
    int GetTopIndex() const;
    POINT GetItemPosition(int item) const;
    int HitTest(int x, int y, UINT* flags) const;
    // The item under the point; column (when given) receives its column.
    int SubItemHitTest(int x, int y, UINT* flags, int* column = nullptr) const;
    bool GetItemRect(int item, int part, RECT* rect) const;
    bool GetSubItemRect(int item, int column, int part, RECT* rect) const;
    void SetIconSpacing(int width, int height);
    SIZE GetItemSpacing(bool small) const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool IsReportView() const { return (GetStyle() & LVS_TYPEMASK) == LVS_REPORT; }
    bool IsItem(int item) const { return item >= 0 && item < GetItemCount(); }
    void ChangeRange(int start, int count, int change);
    void SetItemState(int item, UINT state, UINT mask);
    bool SetItemFields(int item, UINT mask, int image, LPARAM value);
    bool GetItemFields(int item, LVITEMA* entry) const;

    HFONT m_font;
};
