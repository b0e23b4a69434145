// The script class "Combo": the system combo box with its text items and
// their data, one selected item, an optional edit field, searches, item
// heights and folder listings. Its edit and selection changes reach the
// dialog; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SComboCtrl.h"

class PObjCombo : public PControlClass<PObjCombo> {
public:
    enum { CREATE, DELETE_ITEM, DESTROY, EXPLORE_FOLDER, FIND_ITEM, FIND_ITEM_EXACT, GET_EDIT_TEXT,
           GET_ITEM_COUNT, GET_ITEM_DATA, GET_ITEM_HEIGHT, GET_ITEM_TEXT, GET_ITEM_TEXT_LENGTH, GET_SEL,
           GET_SEL_TEXT, GET_TOP_INDEX, INSERT_ITEM, RESET_ITEMS, SET_EDIT_TEXT, SET_ITEM_DATA, SET_ITEM_HEIGHT,
           SET_ITEM_TEXT, SET_SEL, SET_SEL_TEXT, SET_TEXT_SEL, SET_TOP_INDEX, ON_BUTTON, ON_CHANGE, ON_FOCUS,
           ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, ON_SELECT_ITEM, MEMBER_COUNT };

    class _PComboCtrl : public PControlWindow<SComboCtrl> {
    public:
        _PComboCtrl();
    };

    explicit PObjCombo(PObjectDefinition* definition) : PControlClass(definition) {}

    SComboCtrl& Ctrl() const { return *static_cast<SComboCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjCombo>::Table PControlClass<PObjCombo>::kTable;
