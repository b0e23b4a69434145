// The script class "Tab": a row of tabs that pages other controls of its
// dialog. Controls registered on a page are shown when its tab is selected
// and hidden when another is; the tab control keeps the registrations.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "STabCtrl.h"

class PObjTab : public PControlClass<PObjTab> {
public:
    enum { ADD_CONTROL, CREATE, DESTROY, GET_AREA_RECT, GET_ITEM_COUNT, GET_ITEM_TEXT, GET_ITEM_TOOLTIP, GET_SEL,
           GET_SEL_TEXT, INSERT_ITEM, REMOVE_CONTROL, RESET_ITEMS, SET_ITEM_TEXT, SET_ITEM_TOOLTIP, SET_SEL,
           ON_BUTTON, ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, ON_SELECT_ITEM, MEMBER_COUNT };

    class _PTabCtrl : public PControlWindow<STabCtrl> {
    public:
        _PTabCtrl();
    };

    explicit PObjTab(PObjectDefinition* definition) : PControlClass(definition) {}

    STabCtrl& Ctrl() const { return *static_cast<STabCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjTab>::Table PControlClass<PObjTab>::kTable;
