// The script class "ToolBar": a row of command buttons on a dialog, made by
// Create and filled button by button, or the tool bar a dialog file
// declares. Buttons are addressed by their command id; a click reaches the
// dialog, which fires OnSelectItem with that id. Its window fires no events
// of its own.
#pragma once

#include "PControlClass.h"
#include "PScriptWindow.h"
#include "SToolBarCtrl.h"

class PObjToolBar : public PControlClass<PObjToolBar> {
public:
    enum { ADD_ITEM, ADD_SEPARATOR, CREATE, DELETE_ITEM, DESTROY, ENABLE_ITEM, GET_ITEM_CHECK, GET_ITEM_COUNT,
           GET_ITEM_ID, GET_ITEM_INDEX, GET_ITEM_TEXT, MOVE_ITEM, IS_ITEM_ENABLED, IS_ITEM_VISIBLE,
           SET_IMAGE_LIST, SET_ITEM_CHECK, SHOW_ITEM, ON_SELECT_ITEM, MEMBER_COUNT };

    class _PToolBarCtrl : public PScriptWindow<SToolBarCtrl> {};

    explicit PObjToolBar(PObjectDefinition* definition) : PControlClass(definition) {}

    SToolBarCtrl& Ctrl() const { return *static_cast<SToolBarCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjToolBar>::Table PControlClass<PObjToolBar>::kTable;
