// SPropertyCtrl: the property grid. Named groups stand one below the other,
// each a header row over its item rows; an item row shows a caption on the
// left and a value on the right that the user edits in place by the item's
// kind (the editor kinds of ControlCatalogue.h): a switch, a colour, a text,
// an integer, a decimal number, a font or a choice of a list. Every change
// the user makes is first offered to OnEditingItem, which may refuse it;
// the parent hears of accepted changes:
//   SCM_PROPERTY      mouse event (MouseEventRecord, direct call)
//   SCM_PROPERTY + 1  scrolled
//   SCM_PROPERTY + 2  value changed, lParam (item << 16) | (group & 0xFFFF)
#pragma once

#include <windows.h>

#include <cstdint>

#include "ControlCatalogue.h"
#include "SArray.h"
#include "SCursor.h"
#include "SEditCtrl.h"
#include "SListCtrl.h"
#include "SString.h"
#include "SStringArray.h"
#include "SWnd.h"

class SPropertyCtrl : public SWnd {
public:
    struct _SItem {
        SString name;
        SString caption;
        int kind = EDITOR_NONE;
        bool boolValue = false;
        SString text;
        SStringArray choices;
        uint32_t color = 0xFE00000Fu;
        SString fontFace;
        int fontSize = 0;
        int fontStyle = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
        // The selected objects disagree on this value.
        bool mixed = false;
    };

    struct _SGroup {
        ~_SGroup() { items.DeleteItems(); }
        SString name;
        SString caption;
        bool expanded = true;
        SArray<_SItem*> items;
    };

    // The in-place edit box of the text kinds.
    class _SEditCtrl : public SEditCtrl {
    public:
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
        SPropertyCtrl* grid = nullptr;
        int group = -1;
        _SItem* item = nullptr;
        bool closing = false;
    };

    // The list of a drop-down; it lives in the pop-up window _SWndList.
    class _SListCtrl : public SListCtrl {
    public:
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
        SWnd* popup = nullptr;
        SPropertyCtrl* grid = nullptr;
        int group = -1;
        _SItem* item = nullptr;
        bool closing = false;
    };

    class _SWndList : public SWnd {
    public:
        _SListCtrl list;
    };

    static constexpr UINT NOTIFY_SCROLLED = SCM_PROPERTY + 1;
    static constexpr UINT NOTIFY_CHANGED = SCM_PROPERTY + 2;
    // The editors close through a message of the grid's own, so that the
    // change hook runs inside a grid message: an owner that deletes the
    // grid from the hook has it deleted only once that message is over.
    // wParam: CLOSE_COMMIT, CLOSE_REFOCUS, CLOSE_LIST.
    static constexpr UINT CLOSE_EDITOR = SCM_PROPERTY + 5;
    enum { CLOSE_COMMIT = 1, CLOSE_REFOCUS = 2, CLOSE_LIST = 4 };

    SPropertyCtrl();
    ~SPropertyCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // ---------------------------------------------------------------- contents
    // -1 when a group of the name exists; else the index it went to.
    int AddGroup(const char* name, const char* caption, int index, bool expanded);
    // Adds or updates the item of the name; group -1 is the last group.
    int SetProperty(int group, const char* name, const char* caption, int kind, const char* value,
                    const SStringArray* choices, int index);
    void SetItemList(int group, const char* name, const char* value, const SStringArray* choices);
    int FindGroup(const char* name) const;
    int GetItemIndex(int group, const char* name) const;
    _SItem* FindItem(int group, const char* name) const;
    _SItem* GetItem(int group, int item) const;
    _SGroup* GetGroup(int index) const;
    int GetGroupCount() const { return m_groups.GetCount(); }
    bool LocateItem(const _SItem* item, int* group, int* index) const;
    void ExpandGroup(int group, bool expanded);
    void SetCellWidth(int width);
    int GetCellWidth() const { return m_nameWidth; }
    void ResetItems(int group);
    void ResetGroups();
    void RemoveAll();
    void RemoveUnusedGroups();
    void ResetLanguage();
    const SStringArray& GetLanguage() const { return m_language; }

    // ---------------------------------------------------------------- rows
    // Every header and item, collapsed groups included.
    int GetLineCount() const;
    // Collapsed groups as their header only: the scroll range.
    int GetVisibleLineCount() const;
    int GetGroupIndexOf(int row) const;
    int GetItemIndexOf(int row) const;
    int GetSel() const { return m_selRow; }
    int GetSelGroup() const { return m_selGroup; }
    int GetSelItem() const { return m_selItem; }
    void SetSel(int row, bool redraw);
    int GetRowHeight() const { return m_rowHeight; }
    // The row of an item, -1 when it is in a collapsed group or absent.
    int GetItemRow(int group, int item) const;
    // The value cell of a row in client coordinates; false when the row is
    // not on screen whole.
    bool GetValueRect(int row, RECT* rect) const;
    void UpdateScrollBar();

    // ---------------------------------------------------------------- editing
    void BeginEdit(int group, int row, int item, bool systemColor);
    void EndEdit(bool redraw);
    // The open in-place editors (no window while none is open).
    _SEditCtrl* GetEditBox() { return &m_edit; }
    _SWndList* GetDropDown() { return &m_dropDown; }
    // The text a value cell shows.
    SString GetValueText(const _SItem* item) const;

    // ---------------------------------------------------------------- hooks
    virtual void OnScrolled() {}
    // Called with the item already holding the new value; false puts the old
    // value back and tells the parent nothing.
    virtual bool OnEditingItem(int group, _SItem* item) { return true; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    friend class _SEditCtrl;
    friend class _SListCtrl;

    void OnCreated();
    void Paint(HDC dc);
    void PaintHeader(HDC dc, const _SGroup* group, int top, int width);
    void PaintItem(HDC dc, const _SItem* item, int row, int top, int width, bool last);
    void PaintValue(HDC dc, const _SItem* item, RECT cell);
    void PaintButtons(HDC dc, const _SItem* item, int top, int right);
    int RowTop(int row) const;
    int FullRows() const;
    void RowOf(int row, int* group, int* item) const;
    int ButtonAt(int row, int x) const;
    void LeftDown(LPARAM lParam);
    void DragDivider(int pressX);
    void ValueCellPress(int x);
    void DoubleClick(LPARAM lParam);
    void KeyDown(WPARAM key);
    void Wheel(WPARAM wParam);
    void Scrolled();
    void StepList(int group, _SItem* item, bool openWhenNoMatch);
    void OpenDropDown(int group, int row, _SItem* item);
    void OpenEditBox(int group, int row, _SItem* item);
    void ChooseColorValue(int group, _SItem* item, bool systemColor);
    void ChooseFontValue(int group, _SItem* item);
    // refocus: the grid takes the focus back when the editor had it.
    void CloseEdit(bool commit, bool refocus);
    void CloseDropDown(bool commit, bool refocus);
    // The item holds the new value already; old is a copy taken before.
    void Offer(int group, _SItem* item, const _SItem& old);
    void NotifyMouse(UINT msg, LPARAM lParam);

    COLORREF m_highlight, m_face, m_window, m_shadow, m_highlightText, m_buttonText;
    HPEN m_shadowPen;
    HBRUSH m_faceBrush, m_windowBrush, m_highlightBrush;
    HFONT m_font;      // the stock GUI font, not ours to free
    HFONT m_boldFont;
    SCursor m_resizeCursor;
    SStringArray m_language;
    int m_rowHeight;
    int m_nameWidth;
    SArray<_SGroup*> m_groups;
    int m_selRow, m_selGroup, m_selItem;
    bool m_overDivider;
    _SEditCtrl m_edit;
    _SWndList m_dropDown;
};
