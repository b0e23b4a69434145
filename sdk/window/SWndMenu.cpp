// SWnd's part of menus: owner-drawn menu items and chosen menu commands go
// to the SMenu whose record the item carries.
#include "SMenu.h"
#include "SWnd.h"

// Serves both owner-draw messages, telling them apart by msg. Items that are not menu items, carry
// no known record or are declined by their menu return true and go on to the default handling;
// otherwise the answer is 1 and the message ends here.
bool SWnd::PreMenuItem(UINT msg, LPARAM lParam, LRESULT* result)
{
    bool handled = false;
    if (msg == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        SMenu::_SItem* item = measure && measure->CtlType == ODT_MENU ? SMenu::FromItemData(measure->itemData)
                                                                        : nullptr;
        handled = item && item->menu->OnMeasureItem(item, measure);
    } else {
        DRAWITEMSTRUCT* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        SMenu::_SItem* item = draw && draw->CtlType == ODT_MENU ? SMenu::FromItemData(draw->itemData) : nullptr;
        handled = item && item->menu->OnDrawItem(item, draw);
    }
    if (!handled)
        return true;
    *result = 1;
    return false;
}

void SWnd::DefaultMenuCommand(WPARAM position, LPARAM menu)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    // WM_MENUCOMMAND gives the item's position, not its id, hence TRUE for lookup by position.
    if (!GetMenuItemInfoA(reinterpret_cast<HMENU>(menu), UINT(position), TRUE, &info))
        return;
    SMenu::_SItem* item = SMenu::FromItemData(info.dwItemData);
    if (!item)
        return;
    // Menu and id are copied first, so the item record is not read again once OnCommand has run.
    // The window hears of the command after the menu does.
    SMenu* owner = item->menu;
    int id = item->id;
    owner->OnCommand(int(position), id);
    SendMessage(SCM_MENU, reinterpret_cast<WPARAM>(owner), LPARAM(id));
}
