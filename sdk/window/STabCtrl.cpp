/*
 * Drives the system tab control and shows or hides the windows registered for its tabs. The
 * control itself keeps the tabs and their texts, while three parallel arrays here hold the
 * registrations. Attaching, detaching and showing pages first drop the entries whose window object
 * is gone. Calls that insert, rename or select a tab end by showing the pages of the current one.
 */
#include "STabCtrl.h"

#include <commctrl.h>

#include "ControlSupport.h"
#include "SThreadWindows.h"

namespace {

// Size of the text buffers, terminator included, so GetItemText returns at most 255 characters.
const int kTextLimit = 256;

}  // namespace

STabCtrl::STabCtrl()
{
    m_controlType = SCT_TAB;
}

STabCtrl::~STabCtrl()
{
    Destroy();
}

bool STabCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, WC_TABCONTROLA, "", style, exStyle, rect, parent, id);
}

int STabCtrl::GetCurSel() const
{
    return static_cast<int>(SendMessage(TCM_GETCURSEL, 0, 0));
}

int STabCtrl::GetItemCount() const
{
    return static_cast<int>(SendMessage(TCM_GETITEMCOUNT, 0, 0));
}

int STabCtrl::InsertItem(int index, const char* text, int image)
{
    // A negative index appends: with 3 tabs, -1 becomes 3.
    if (index < 0)
        index = GetItemCount();
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text ? text : "");
    // Without TCIF_IMAGE the control ignores iImage, so a negative image means a tab without a
    // picture.
    if (image >= 0) {
        item.mask |= TCIF_IMAGE;
        item.iImage = image;
    }
    int result = static_cast<int>(SendMessage(TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item)));
    ShowPages(GetCurSel());
    return result;
}

void STabCtrl::SetItemText(int index, const char* text)
{
    if (!IsTab(index))
        return;
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(text ? text : "");
    SendMessage(TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
    ShowPages(GetCurSel());
}

SString STabCtrl::GetItemText(int index) const
{
    if (!IsTab(index))
        return SString();
    char buffer[kTextLimit] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = kTextLimit;
    if (!SendMessage(TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item)))
        return SString();
    // The control may answer its own buffer instead of filling ours.
    return SString(item.pszText ? item.pszText : "").Left(kTextLimit - 1);
}

void STabCtrl::SetCurSel(int index)
{
    // TCM_SETCURSEL sends no selection-change notification, so the pages have to be switched here.
    SendMessage(TCM_SETCURSEL, index, 0);
    ShowPages(index);
}

SString STabCtrl::GetCurSelText() const
{
    return GetItemText(GetCurSel());
}

// The tab control registers its tabs with its tooltip after one tool of
// its own, so tab index is tool index + 1.
bool STabCtrl::FindTool(int index, TOOLINFOA* tool, char* text) const
{
    HWND tooltip = reinterpret_cast<HWND>(SendMessage(TCM_GETTOOLTIPS, 0, 0));
    if (!tooltip || !IsTab(index))
        return false;
    *tool = {};
    tool->cbSize = sizeof(*tool);
    tool->lpszText = text;
    return ::SendMessageA(tooltip, TTM_ENUMTOOLSA, index + 1, reinterpret_cast<LPARAM>(tool)) != 0;
}

void STabCtrl::SetItemTip(int index, const char* text)
{
    char buffer[kTextLimit] = "";
    TOOLINFOA tool;
    if (!FindTool(index, &tool, buffer))
        return;
    // FindTool has filled in the window and id that identify the tool; only the text is replaced
    // before the structure goes back.
    tool.lpszText = const_cast<char*>(text ? text : "");
    HWND tooltip = reinterpret_cast<HWND>(SendMessage(TCM_GETTOOLTIPS, 0, 0));
    ::SendMessageA(tooltip, TTM_SETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool));
}

SString STabCtrl::GetItemTip(int index) const
{
    char buffer[kTextLimit] = "";
    TOOLINFOA tool;
    if (!FindTool(index, &tool, buffer))
        return SString();
    buffer[kTextLimit - 1] = 0;
    return SString(buffer);
}

bool STabCtrl::GetDisplayRect(RECT* rect) const
{
    if (!GetClientRect(rect))
        return false;
    // With FALSE the control turns its whole client rectangle into the area left for a page below
    // or beside the tabs.
    SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(rect));
    return true;
}

void STabCtrl::DeleteAllItems()
{
    // The registrations go with the tabs, but the page windows are neither hidden nor destroyed.
    SendMessage(TCM_DELETEALLITEMS, 0, 0);
    ClearPages();
}

void STabCtrl::ClearPages()
{
    // The three arrays share one index and must be changed together.
    m_pages.RemoveAll();
    m_pageHandles.RemoveAll();
    m_pageTabs.RemoveAll();
}

// A registered object may have been deleted since (its script object
// destroyed it, or its dialog ended): only a handle that the thread's window
// table still maps to the same object proves it alive. The pointer itself is
// never followed before that check.
void STabCtrl::DropDeadPages()
{
    // Going backwards keeps the indexes still to be visited valid when an entry is removed.
    for (int i = m_pages.GetCount() - 1; i >= 0; i--) {
        HWND handle = m_pageHandles.Get(i);
        if (handle && FindWindowObject(handle) == m_pages.Get(i))
            continue;
        m_pages.Remove(i);
        m_pageHandles.Remove(i);
        m_pageTabs.Remove(i);
    }
}

bool STabCtrl::AttachWindow(SWnd* window, int tab)
{
    if (!window || !window->GetHandle() || !IsTab(tab))
        return false;
    DropDeadPages();
    int entry = m_pages.Find(window);
    // Only a repeat of the found window and tab pair is refused; a different tab adds a further
    // entry for the same window.
    if (entry >= 0 && m_pageTabs.Get(entry) == tab)
        return false;
    m_pages.Add(window);
    m_pageHandles.Add(window->GetHandle());
    m_pageTabs.Add(tab);
    return true;
}

bool STabCtrl::DetachWindow(SWnd* window, int tab)
{
    if (!window || !IsTab(tab))
        return false;
    DropDeadPages();
    int entry = m_pages.Find(window);
    if (entry < 0 || m_pageTabs.Get(entry) != tab)
        return false;
    m_pages.Remove(entry);
    m_pageHandles.Remove(entry);
    m_pageTabs.Remove(entry);
    return true;
}

void STabCtrl::ShowPages(int tab)
{
    DropDeadPages();
    if (m_pages.GetCount() == 0 || !IsTab(tab))
        return;
    // All pages are hidden before any is shown. In a single pass, a window registered for two tabs
    // could be shown by one entry and hidden again by the next.
    for (int i = 0; i < m_pages.GetCount(); i++)
        m_pages.Get(i)->ShowWindow(SW_HIDE);
    for (int i = 0; i < m_pages.GetCount(); i++) {
        if (m_pageTabs.Get(i) == tab)
            m_pages.Get(i)->ShowWindow(SW_SHOW);
    }
}

LRESULT STabCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A newly created control has no tabs yet, so registrations left from an earlier window would
    // point at nothing.
    if (msg == SWM_CREATED)
        ClearPages();
    ForwardMouseMessage(this, SCM_TAB, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}
