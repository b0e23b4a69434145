// The script class "TabDoc": a strip of document tabs, each with a text, an
// id, a modified mark and a page window in which the script can place one
// of its dialogs. The strip asks before a tab is selected, moved or closed;
// the dialog turns those questions, the pop-up menu's choices and the mouse
// records into this object's events. Its own window fires no events.
#pragma once

#include "PControlClass.h"
#include "PScriptWindow.h"
#include "STabDocCtrl.h"

class PObjTabDoc : public PControlClass<PObjTabDoc> {
public:
    enum { ADD_DROP_CONTROL, ATTACH_ITEM_DIALOG, CREATE, DELETE_ITEM, DESTROY, DETACH_ITEM_DIALOG,
           ENABLE_CLOSE_BUTTON, ENABLE_MOVING_ITEMS, GET_DROP_CONTROL_COUNT, GET_FIRST_VISIBLE_ITEM, GET_ITEM_COUNT,
           GET_ITEM_INDEX, GET_ITEM_TEXT, GET_SEL, GET_VISIBLE_ITEM_COUNT, INSERT_ITEM, IS_CLOSE_BUTTON_ENABLED,
           IS_ITEM_MODIFIED, IS_MOVING_ITEMS, MOVE_ITEM, RESET_DROP_CONTROLS, RESET_ITEMS, SET_ITEM_MODIFIED,
           SET_ITEM_TEXT, SET_SEL, SWAP_ITEM, ON_BUTTON, ON_SELECT_ITEM, ON_MOVE_ITEM, ON_CLOSE_ITEM,
           ON_SELECT_MENU_ITEM, MEMBER_COUNT };

    class _PTabDocCtrl : public PScriptWindow<STabDocCtrl> {};

    explicit PObjTabDoc(PObjectDefinition* definition) : PControlClass(definition) {}

    STabDocCtrl& Ctrl() const { return *static_cast<STabDocCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjTabDoc>::Table PControlClass<PObjTabDoc>::kTable;
