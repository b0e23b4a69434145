// The script class "Tree": the SDK tree control on a dialog. Items are
// carried in Integers as the control's item handles (0: no item, or the
// invisible root where a parent is asked). The tree's notifications reach
// the dialog, which fires this class's events; its own window fires focus
// and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "STreeCtrl.h"

class PObjTree : public PControlClass<PObjTree> {
public:
    enum { COPY_ITEM, CREATE, DELETE_CHILD_ITEMS, DELETE_ITEM, DESTROY, DISABLE_EXPLORER, ENABLE_AUTO_CHECK_BOX,
           ENABLE_CASE_SENSITIVE, ENSURE_VISIBLE_ITEM, EXPAND_ITEM, EXPLORE, FIND_ITEM, FIND_ITEM_DATA,
           FIND_PARENT_ITEM, FIND_PARENT_ITEM_DATA, GET_BACK_COLOR, GET_BRANCH_COUNT, GET_CHECKED_ITEMS,
           GET_CHILD_ITEM, GET_CHILD_ITEM_COUNT, GET_CHILD_ITEMS, GET_FIRST_ITEM, GET_FOLLOWING_ITEM, GET_INDENT,
           GET_ITEM, GET_ITEM_BOLD, GET_ITEM_CHECK, GET_ITEM_COUNT, GET_ITEM_DATA, GET_ITEM_FROM_POINT,
           GET_ITEM_IMAGE, GET_ITEM_INDEX, GET_ITEM_PATH, GET_ITEM_RECT, GET_ITEM_TEXT, GET_LAST_ITEM,
           GET_LEVEL_ITEM_INDEX, GET_LINE_COLOR, GET_NEXT_ITEM, GET_NEXT_VISIBLE_ITEM, GET_PARENT_ITEM,
           GET_PREV_ITEM, GET_PREV_VISIBLE_ITEM, GET_SEL, GET_SEL_PATH, GET_SEL_TEXT, GET_TEXT_COLOR,
           GET_VISIBLE_ITEM_COUNT, INSERT_ITEM, IS_AUTO_CHECK_BOX, IS_CASE_SENSITIVE, IS_CHILD_ITEM, IS_EXPLORER,
           IS_ITEM_EXPANDED, LOAD_FILE, LOAD_PATH, LOAD_RESOURCE, LOAD_XML, MOVE_ITEM, RESET_ITEMS, SAVE_FILE,
           SAVE_PATH, SAVE_XML, SET_BACK_COLOR, SET_CHILD_ITEM_CHECK, SET_IMAGE_LIST, SET_INDENT, SET_ITEM_BOLD,
           SET_ITEM_CHECK, SET_ITEM_DATA, SET_ITEM_IMAGE, SET_ITEM_TEXT, SET_LINE_COLOR, SET_PATH_SEL, SET_SEL,
           SET_SEL_TEXT, SET_TEXT_COLOR, ON_BEGIN_DRAG_ITEM, ON_BEGIN_EDIT_ITEM, ON_BUTTON, ON_CANCEL_DRAG_ITEM,
           ON_CANCEL_EDIT_ITEM, ON_CHECK_ITEM, ON_COPY_ITEM, ON_DELETE_ITEM, ON_END_DRAG_ITEM, ON_END_EDIT_ITEM,
           ON_EXPAND_ITEM, ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, ON_MOVE_ITEM, ON_SELECT_ITEM,
           MEMBER_COUNT };

    class _PTreeCtrl : public PControlWindow<STreeCtrl> {
    public:
        _PTreeCtrl();
    };

    explicit PObjTree(PObjectDefinition* definition) : PControlClass(definition) {}

    STreeCtrl& Ctrl() const { return *static_cast<STreeCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjTree>::Table PControlClass<PObjTree>::kTable;

class SValue;

// Fires the Tree event of one of the tree's notifications (SCM_TREE + n) on
// its object, with the arguments the notification carries; false when no
// handler ran.
bool FireTreeNotification(PObject* object, int event, UINT msg, SWnd* control, LPARAM lParam, SValue* result);
