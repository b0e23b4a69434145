// The script class "ExList": the native list view, whose items carry a text
// in every column and an image, in icon, small-icon, list or report view.
// Its keys, buttons, selection, column clicks and label editing reach the
// dialog; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SExListCtrl.h"

class PObjExList : public PControlClass<PObjExList> {
public:
    enum { ADD_SEL, ADJUST_COLUMN_WIDTH, ARRANGE_ITEMS, CREATE, DELETE_COLUMN, DELETE_ITEM, DELETE_SEL, DESTROY,
           EDIT_ITEM, ENSURE_VISIBLE_ITEM, FIND_ITEM, GET_ALL_SEL, GET_BACK_COLOR, GET_COLUMN_COUNT,
           GET_COLUMN_TEXT, GET_COLUMN_WIDTH, GET_ITEM_COUNT, GET_ITEM_COUNT_PER_PAGE, GET_ITEM_FROM_POINT,
           GET_ITEM_IMAGE, GET_ITEM_POINT, GET_ITEM_RECT, GET_ITEM_SPACING, GET_ITEM_TEXT, GET_NEXT_ITEM,
           GET_SEL_COUNT, GET_SEL, GET_SUB_ITEM_RECT, GET_SUB_ITEM_FROM_POINT, GET_TEXT_COLOR, GET_TEXT_WIDTH,
           GET_TOP_INDEX, INSERT_COLUMN, INSERT_ITEM, RESET_ITEMS, SET_BACK_COLOR, SET_COLUMN_TEXT,
           SET_COLUMN_WIDTH, SET_IMAGE_LIST, SET_ITEM_IMAGE, SET_ITEM_SPACING, SET_ITEM_TEXT, SET_SEL,
           SET_TEXT_COLOR, SORT_ITEMS, SUB_SEL, TOGGLE_ITEM_SEL, ON_BEGIN_EDIT_ITEM, ON_BUTTON,
           ON_CANCEL_EDIT_ITEM, ON_END_EDIT_ITEM, ON_FOCUS, ON_KEY, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE,
           ON_SELECT_COLUMN, ON_SELECT_ITEM, MEMBER_COUNT };

    class _PExListCtrl : public PControlWindow<SExListCtrl> {
    public:
        _PExListCtrl();
    };

    explicit PObjExList(PObjectDefinition* definition) : PControlClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);

    SExListCtrl& Ctrl() const { return *static_cast<SExListCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjExList>::Table PControlClass<PObjExList>::kTable;
