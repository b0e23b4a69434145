/*
 * Detaches a font, cursor or image list from its users before the handle goes. The TakeBack
 * functions walk the calling thread's windows and reset only those whose current handle equals the
 * given one. Menus are not part of that walk, so NoteMenuImageList records them with their lists
 * in g_menuLists, which TakeBackImageList searches first. The record holds bare pointers, so
 * ForgetMenu has to run before a menu is destroyed.
 */
#include "WindowHandOver.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "SExListCtrl.h"
#include "SListCtrl.h"
#include "SMenu.h"
#include "SThreadWindows.h"
#include "SToolBarCtrl.h"
#include "STreeCtrl.h"
#include "SWnd.h"

namespace {

typedef std::vector<std::pair<SMenu*, HIMAGELIST>> MenuListRecord;

// The menus of every thread share this record.
std::mutex g_menuLock;
MenuListRecord g_menuLists;

// The windows of the calling thread's table, looked up afresh by handle so
// that a window destroyed meanwhile is skipped.
template <class Visit>
void ForEachThreadWindow(Visit visit)
{
    SArray<HWND> handles;
    GetThreadWindowHandles(&handles);
    for (int i = 0; i < handles.GetCount(); ++i) {
        SWnd* window = FindWindowObject(handles.Get(i));
        if (window)
            visit(window);
    }
}

void DropListFromWindow(SWnd* window, HIMAGELIST list)
{
    if (STreeCtrl* tree = dynamic_cast<STreeCtrl*>(window)) {
        if ((HIMAGELIST)tree->SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL) == list)
            tree->SetImageList(nullptr);
        return;
    }
    if (SToolBarCtrl* bar = dynamic_cast<SToolBarCtrl*>(window)) {
        if (bar->GetImageList() == list)
            bar->SetImageList(nullptr);
        return;
    }
    if (SExListCtrl* view = dynamic_cast<SExListCtrl*>(window)) {
        // The same list may be set for both sizes, so both are tested.
        for (bool small : {false, true}) {
            if (view->GetImageList(small) == list)
                view->SetImageList(nullptr, small);
        }
        return;
    }
    if (SListCtrl* items = dynamic_cast<SListCtrl*>(window)) {
        if (items->GetImageList() == list)
            items->SetImageList(nullptr);
        if (items->GetSecondImageList() == list)
            items->SetSecondImageList(nullptr);
    }
}

}  // namespace

void TakeBackFont(HFONT font, HFONT replacement)
{
    // A null font would otherwise match each window whose GetFont is null and give it the
    // replacement.
    if (!font)
        return;
    ForEachThreadWindow([&](SWnd* window) {
        if (window->GetFont() == font)
            window->SetFont(replacement, true);
    });
}

void TakeBackCursor(HCURSOR cursor)
{
    if (!cursor)
        return;
    ForEachThreadWindow([&](SWnd* window) {
        if (window->GetCursor() == cursor)
            window->SetCursor(nullptr);
    });
}

void TakeBackImageList(HIMAGELIST list)
{
    if (!list)
        return;
    {
        std::lock_guard<std::mutex> hold(g_menuLock);
        // Runs from the end because erase shifts the later entries down: with matches at 1 and 2,
        // erasing 2 first leaves 1 in place.
        for (size_t i = g_menuLists.size(); i-- > 0;) {
            if (g_menuLists[i].second != list)
                continue;
            // Runs under g_menuLock, so SetImageList must not lead back into NoteMenuImageList or
            // ForgetMenu, which take the same non-recursive lock.
            g_menuLists[i].first->SetImageList(nullptr);
            g_menuLists.erase(g_menuLists.begin() + long(i));
        }
    }
    ForEachThreadWindow([&](SWnd* window) { DropListFromWindow(window, list); });
}

void NoteMenuImageList(SMenu* menu, HIMAGELIST list)
{
    // Drops the menu's earlier entry, and does so before the lock below, since ForgetMenu locks
    // too. With a null list this is all that happens.
    ForgetMenu(menu);
    std::lock_guard<std::mutex> hold(g_menuLock);
    if (menu && list)
        g_menuLists.push_back(std::make_pair(menu, list));
}

void ForgetMenu(SMenu* menu)
{
    std::lock_guard<std::mutex> hold(g_menuLock);
    g_menuLists.erase(std::remove_if(g_menuLists.begin(), g_menuLists.end(),
                                     [menu](const MenuListRecord::value_type& entry) { return entry.first == menu; }),
                      g_menuLists.end());
}
