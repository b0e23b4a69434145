// STabDocCtrl: a strip of document tabs above a stack of page windows, one
// page per tab, only the current tab's page shown. The strip draws itself
// with GDI+ (the current tab bold on its own background, "*" after the text
// of a modified tab, a close button and two scroll arrows at the right end),
// lets the user reorder tabs by dragging, drop a tab into another strip,
// close the current tab with a middle click and open a menu with a right
// click. Selection changes, moves and closes are offered to the parent
// first, which may refuse them (SCM_TABDOC + 1 .. + 3).
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SMenu.h"
#include "SString.h"
#include "SWnd.h"

namespace Gdiplus {
class Font;
class Graphics;
class Pen;
}

class STabDocCtrl : public SWnd {
public:
    struct _SItem;

    // The page window of one tab: a child of the strip below the tab row.
    class _SWnd : public SWnd {
    public:
        _SWnd(STabDocCtrl* strip, _SItem* item) : m_strip(strip), m_item(item) {}
        ~_SWnd() override;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
        STabDocCtrl* GetStrip() const { return m_strip; }
        void SetStrip(STabDocCtrl* strip) { m_strip = strip; }
        _SItem* GetItem() const { return m_item; }

    private:
        STabDocCtrl* m_strip;
        _SItem* m_item;
    };

    struct _SItem {
        explicit _SItem(STabDocCtrl* strip) : page(strip, this) {}
        // Whatever the caller put into the page survives it: each child is
        // hidden and given no parent before the page goes.
        ~_SItem();
        int value = -1;
        SString text;
        _SWnd page;
        bool modified = false;
        void* userData = nullptr;
    };

    // The notifications to the parent, the strip in wParam. The mouse
    // record comes as SCM_TABDOC; a non-zero answer to the next three
    // refuses the action.
    static constexpr UINT NOTIFY_SELECT = SCM_TABDOC + 1;  // (new << 16) | (old & 0xFFFF)
    static constexpr UINT NOTIFY_MOVE = SCM_TABDOC + 2;    // (new << 16) | (dragged & 0xFFFF)
    static constexpr UINT NOTIFY_CLOSE = SCM_TABDOC + 3;   // index
    static constexpr UINT NOTIFY_MENU = SCM_TABDOC + 4;    // menu item id

    STabDocCtrl();
    ~STabDocCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // Tabs. Each change lays the strip out again and shows only the current
    // tab's page.
    int AddTab(const char* text, int position = -1, int value = -1);
    void DeleteTab(int index);
    void ResetTabs();
    void SetTabText(int index, const char* text);
    SString GetTabText(int index) const;
    int FindTab(int value) const;
    bool MoveTab(int from, int to);
    bool SwapTabs(int a, int b);
    void SetCurrent(int index);
    int GetCurrent() const { return m_current; }
    _SItem* GetItem(int index) const;
    int GetItemCount() const { return m_items.GetCount(); }
    // The page window of a tab, null for an index out of range.
    SWnd* GetItemWindow(int index) const;
    void SetTabModified(int index, bool modified);
    bool IsTabModified(int index) const;

    void EnableCloseButton(bool enabled);
    bool IsCloseButtonEnabled() const { return m_closeButtonEnabled; }
    void EnableMovingItems(bool enabled) { m_movingItemsEnabled = enabled; }
    bool IsMovingItems() const { return m_movingItemsEnabled; }
    int GetFirstVisible() const { return m_items.GetCount() ? m_firstVisible : -1; }
    int GetVisibleCount() const { return m_visibleCount; }

    void AddMenuItem(int id, const char* text);
    void EnableMenuItem(int id, bool enabled);
    SMenu& GetMenu() { return m_menu; }

    // Other strips a tab may be dragged into.
    bool AddDropControl(HWND window);
    int GetDropControlCount() const { return m_dropControls.GetCount(); }
    void ResetDropControls() { m_dropControls.RemoveAll(); }
    bool MoveTabTo(int index, STabDocCtrl* target);
    bool AttachTab(_SItem* item);

    // SDK_COLOR_NONE keeps a colour. Nothing is redrawn; the window colour
    // applies to pages added later.
    void SetColors(COLORREF back, COLORREF backSel, COLORREF windowBack);
    void SetTextColors(COLORREF text, COLORREF textSel);
    COLORREF GetTabBackColor() const { return m_tabBackColor; }
    COLORREF GetTabBackSelColor() const { return m_tabBackSelColor; }
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetTextSelColor() const { return m_textSelColor; }
    COLORREF GetWindowBackColor() const { return m_windowBackColor; }

    int GetStripHeight() const { return m_stripHeight; }
    const RECT& GetTabRect(int index) const { return m_tabRects.Get(index); }
    const RECT& GetCloseRect() const { return m_closeRect; }
    const RECT& GetNextRect() const { return m_nextRect; }
    const RECT& GetPrevRect() const { return m_prevRect; }

    // Offered every message of a page first: false ends the message with
    // *result, true lets the page handle it.
    virtual bool OnChildMessage(_SItem* item, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
    {
        return true;
    }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreated();
    void DeleteFonts();
    void DeleteAllItems();
    void FullLayout();
    void LayoutTabs();
    int MeasureLabel(Gdiplus::Graphics* graphics, int index) const;
    SString LabelOf(int index) const;
    void RefreshPages();
    void RedrawStrip();
    void Paint(HDC dc);
    void PaintButtons(Gdiplus::Graphics* graphics, const Gdiplus::Pen* pen);
    bool CloseShown() const { return m_closeButtonEnabled && m_current >= 0; }
    bool NextShown() const { return m_firstVisible + m_visibleCount < m_items.GetCount(); }
    bool PrevShown() const { return m_firstVisible > 0; }
    int HitTab(POINT point) const;
    // Takes an item out of the list, keeping current and first visible
    // valid, without deleting it.
    _SItem* TakeItem(int index);
    LRESULT Notify(UINT code, LPARAM lParam);
    bool SelectByClick(int hit);
    void ButtonDown(UINT msg, LPARAM lParam);
    void DragTab(const RECT& stripScreen, const SArray<RECT>& rects);
    STabDocCtrl* DropControlAt(POINT screen) const;
    void Click(LPARAM lParam);
    void CloseCurrent();
    void MiddleDown(LPARAM lParam);
    void MiddleUp(LPARAM lParam);
    void PopMenu(POINT client);

    COLORREF m_tabBackColor;
    COLORREF m_tabBackSelColor;
    COLORREF m_textColor;
    COLORREF m_textSelColor;
    COLORREF m_windowBackColor;
    Gdiplus::Font* m_font;
    Gdiplus::Font* m_boldFont;
    SMenu m_menu;
    SArray<HWND> m_dropControls;
    bool m_closeButtonEnabled;
    bool m_movingItemsEnabled;
    bool m_menuTracking;
    RECT m_closeRect, m_nextRect, m_prevRect;
    SArray<_SItem*> m_items;
    SArray<RECT> m_tabRects;
    int m_current;
    int m_stripHeight;
    int m_margin;
    int m_spacing;
    int m_bandHeight;
    int m_buttonSize;
    int m_firstVisible;
    int m_visibleCount;
};
