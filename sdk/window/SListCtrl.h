// SListCtrl: the SDK's list box, an owner-drawn "LISTBOX" whose items are
// records owned by the control: a text, an image from a left and one from a
// right image list, and a user value. The SDK draws the items and makes the
// mouse selection itself (Shift and Ctrl ranges in extended-selection
// lists), so that the parent hears of every change:
//   SCM_LIST      key pressed (virtual key), after every key-down
//   SCM_LIST + 1  mouse event (MouseEventRecord, direct call)
//   SCM_LIST + 2  selection changed
//   SCM_LIST + 3  double click on a list that has a selection
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "SWnd.h"

class SListCtrl;
class SStringArray;

struct SListItem {
    SString text;
    int image;        // in the left image list; -1 none
    int secondImage;  // in the right image list; -1 none
    INT_PTR data;
    SListCtrl* owner;
};

class SListCtrl : public SWnd {
public:
    SListCtrl();
    ~SListCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // Appearance. SDK_COLOR_NONE keeps a selection colour as it is.
    void SetSelectionColors(COLORREF background, COLORREF text);
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }
    void SetMargin(int margin) { m_margin = margin; }
    int GetMargin() const { return m_margin; }
    // The image lists stay the caller's and must outlive the list.
    void SetImageList(HIMAGELIST images);
    void SetSecondImageList(HIMAGELIST images);
    HIMAGELIST GetImageList() const { return m_leftImages; }
    HIMAGELIST GetSecondImageList() const { return m_rightImages; }

    // Items.
    int InsertItem(int index, const char* text, int image = -1, int secondImage = -1, INT_PTR data = 0);
    int InsertItems(const SStringArray* texts, int index, int image = -1, int secondImage = -1, INT_PTR data = 0);
    bool RemoveItem(int index);
    void RemoveAll();
    int RemoveSelected();
    int GetCount() const;
    bool SetItemText(int index, const char* text);
    SString GetItemText(int index) const;
    bool SetItemImage(int index, int image);
    int GetItemImage(int index) const;
    bool SetItemSecondImage(int index, int image);
    int GetItemSecondImage(int index) const;
    bool SetItemData(int index, INT_PTR data);
    INT_PTR GetItemData(int index) const;
    bool GetItemRect(int index, RECT* rect) const;
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;
    // Exact: the whole text; otherwise the first item beginning with it
    // (both regardless of case). Answers the selected index or -1.
    int SelectString(const char* text, bool exact);
    int ItemFromPoint(int x, int y) const;

    // Selection.
    bool IsMultiSelection() const;
    void SetSelection(int index);
    int GetSelection() const;
    int GetSelectedCount() const;
    int GetSelectedItems(SArray<int>* indexes) const;
    bool IsSelected(int index) const;
    void SetItemSelected(int index, bool selected);
    bool ToggleSelection(int index);
    void SelectRange(int first, int last, bool selected);

    // Scrolling and measures.
    int GetTopIndex() const;
    bool SetTopIndex(int index);
    void ScrollPage(bool down);
    int GetItemHeight() const;
    int GetVisibleCount() const;
    int GetIdealWidth() const;

    void DrawItem(const DRAWITEMSTRUCT* draw);
    // The parent's part of owner drawing: WM_DRAWITEM and WM_MEASUREITEM of
    // an SDK list's item are answered here (true, result 1).
    static bool HandleOwnerDraw(UINT msg, LPARAM lParam, LRESULT* result);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColorListBox(HDC dc) override;

private:
    SListItem* GetRecord(int index) const;
    bool IsItem(int index) const { return index >= 0 && index < GetCount(); }
    void SelectByMouse(UINT msg, WPARAM keys, int item);
    void SelectExtended(UINT msg, WPARAM keys, int item);
    int GetAnchor() const;
    void NotifySelection() { SendToParent(SCM_LIST + 2, reinterpret_cast<WPARAM>(this), 0); }
    LRESULT OnButtonDown(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnDoubleClick(WPARAM wParam, LPARAM lParam);
    static void StoreImageList(HIMAGELIST images, HIMAGELIST* list, int* width, int* height);

    HBRUSH m_backBrush;
    COLORREF m_textColor;
    COLORREF m_selectionBackColor;
    COLORREF m_selectionTextColor;
    int m_margin;
    HIMAGELIST m_leftImages;
    HIMAGELIST m_rightImages;
    int m_leftWidth, m_leftHeight;
    int m_rightWidth, m_rightHeight;
};
