// STabCtrl: the common-controls tab control with page windows attached to
// tabs: whenever the selection changes, the pages of the selected tab are
// shown and all others hidden. The page windows stay their owners': a page
// whose window object was deleted meanwhile is dropped, never touched.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "SWnd.h"

class STabCtrl : public SWnd {
public:
    STabCtrl();
    ~STabCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    int GetCurSel() const;
    int GetItemCount() const;
    int InsertItem(int index, const char* text, int image);
    void SetItemText(int index, const char* text);
    SString GetItemText(int index) const;
    void SetCurSel(int index);
    SString GetCurSelText() const;
    void SetItemTip(int index, const char* text);
    SString GetItemTip(int index) const;
    bool GetDisplayRect(RECT* rect) const;
    void DeleteAllItems();

    bool AttachWindow(SWnd* window, int tab);
    bool DetachWindow(SWnd* window, int tab);
    void ShowPages(int tab);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool IsTab(int index) const { return index >= 0 && index < GetItemCount(); }
    bool FindTool(int index, TOOLINFOA* tool, char* text) const;
    void DropDeadPages();
    void ClearPages();

    // One registration per index: the window object, the handle it had when
    // it was registered, and the tab.
    SArray<SWnd*> m_pages;
    SArray<HWND> m_pageHandles;
    SArray<int> m_pageTabs;
};
