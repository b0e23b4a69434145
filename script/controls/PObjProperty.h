// The script class "Property": a property grid on a dialog. The script fills
// groups and items, reads the values back and is asked through
// OnEditingItem whether a change the user made may stand; its mouse buttons
// reach the dialog as records, its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SPropertyCtrl.h"

class PObjProperty : public PControlClass<PObjProperty> {
public:
    enum { CREATE, DESTROY, EXPAND_GROUP, GET_BOOL_VALUE, GET_COLOR_VALUE, GET_EDIT_VALUE, GET_GROUP_COUNT,
           GET_GROUP_INDEX, GET_GROUP_INDEX_OF, GET_LINE_COUNT, GET_LIST_VALUE, GET_ITEM_INDEX, GET_ITEM_INDEX_OF,
           GET_SEL, GET_SEL_GROUP, GET_SEL_ITEM, INSERT_GROUP, INSERT_ITEM, REMOVE_UNUSED_GROUPS, RESET_GROUPS,
           RESET_LANGUAGE, RESET_ITEMS, SET_CELL_WIDTH, SET_ITEM_LIST, SET_SEL, ON_BUTTON, ON_EDITING_ITEM, ON_FOCUS,
           ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    // The grid's window: a user change is offered to the script's
    // OnEditingItem, whose non-zero answer puts the old value back.
    class _PPropertyCtrl : public PControlWindow<SPropertyCtrl> {
    public:
        _PPropertyCtrl();
        bool OnEditingItem(int group, _SItem* item) override;
    };

    explicit PObjProperty(PObjectDefinition* definition) : PControlClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);
    SPropertyCtrl& Ctrl() const { return *static_cast<SPropertyCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjProperty>::Table PControlClass<PObjProperty>::kTable;
