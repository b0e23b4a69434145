// The script class "Panel": titled groups of small image or colour buttons
// with separators, checked alone or radio-style, enabled per button, run or
// group. A click on an enabled button reaches the dialog as OnSelect, its
// mouse buttons as records; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SPanelCtrl.h"

class PObjPanel : public PControlClass<PObjPanel> {
public:
    // Four methods sort before Create.
    enum { ADD_BUTTON, ADD_GROUP, ADD_SEPARATOR, CHECK_BUTTON, CREATE, DESTROY, ENABLE_ALL_BUTTONS,
           ENABLE_ALL_GROUPS, ENABLE_BUTTON, ENABLE_GROUP, GET_BUTTON_COLOR, GET_BUTTON_COUNT, GET_GROUP_COUNT,
           GET_GROUP_NAME, IS_BUTTON_CHECKED, SELECT_BUTTON, SET_BUTTON_COLOR, SET_IMAGE_LIST, ON_BUTTON, ON_FOCUS,
           ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, ON_SELECT, MEMBER_COUNT };

    class _PPanelCtrl : public PControlWindow<SPanelCtrl> {
    public:
        _PPanelCtrl();
    };

    explicit PObjPanel(PObjectDefinition* definition) : PControlClass(definition) {}

    SPanelCtrl& Ctrl() const { return *static_cast<SPanelCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjPanel>::Table PControlClass<PObjPanel>::kTable;
