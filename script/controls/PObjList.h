// The script class "List": the SDK's owner-drawn list box, whose items carry
// a text, two image indexes and a 32-bit value, in single or multiple
// selection. Its keys, mouse buttons, selection changes and double clicks
// reach the dialog; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SListCtrl.h"

class PObjList : public PControlClass<PObjList> {
public:
    enum { CREATE, DELETE_ITEM, DELETE_SEL, DESTROY, FIND_ITEM, FIND_ITEM_EXACT, GET_ALL_SEL, GET_BACK_COLOR,
           GET_ITEM_COUNT, GET_ITEM_COUNT_PER_PAGE, GET_ITEM_DATA, GET_ITEM_FROM_POINT, GET_ITEM_HEIGHT,
           GET_ITEM_IMAGE, GET_ITEM_IMAGE_ALT, GET_ITEM_RECT, GET_ITEM_TEXT, GET_ITEM_WIDTH, GET_SEL_COUNT, GET_SEL,
           GET_SEL_TEXT, GET_TEXT_COLOR, GET_TOP_INDEX, INSERT_ITEM, INSERT_ITEMS, IS_ITEM_SEL, RESET_ITEMS,
           SCROLL_PAGE, SET_BACK_COLOR, SET_COLORS, SET_IMAGE_LIST, SET_IMAGE_LIST_ALT, SET_ITEM_DATA,
           SET_ITEM_IMAGE, SET_ITEM_IMAGE_ALT, SET_ITEM_SEL, SET_ITEM_TEXT, SET_RANGE_SEL, SET_SEL, SET_SEL_TEXT,
           SET_TEXT_COLOR, SET_TEXT_SEL, SET_TOP_INDEX, ON_BUTTON, ON_FOCUS, ON_KEY, ON_MOUSE_ENTER, ON_MOUSE_EXIT,
           ON_MOUSE_MOVE, ON_SELECT_ITEM, ON_DB_SELECT_ITEM, MEMBER_COUNT };

    class _PListCtrl : public PControlWindow<SListCtrl> {
    public:
        _PListCtrl();
    };

    explicit PObjList(PObjectDefinition* definition) : PControlClass(definition) {}

    SListCtrl& Ctrl() const { return *static_cast<SListCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjList>::Table PControlClass<PObjList>::kTable;
