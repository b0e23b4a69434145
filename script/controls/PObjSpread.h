// The script class "Spread": a spreadsheet grid on a dialog over the SDK's
// SSpreadCtrl. Columns and rows are addressed by index; every cell, column
// and row carries a value, a data text for the script and a style text.
// Its mouse buttons reach the dialog as records; its own window fires focus
// and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SSpreadCtrl.h"

class PObjSpread : public PControlClass<PObjSpread> {
public:
    enum { ADD_RANGE_SEL, ADD_SEL, CREATE, DESTROY, DELETE_COL, DELETE_ROW, GET_CELL_BACK_COLOR, GET_CELL_COUNT,
           GET_CELL_TEXT_COLOR, GET_CELL_DATA, GET_CELL_STYLE, GET_CELL_VALUE, GET_COL_COUNT, GET_COL_DATA,
           GET_COL_STYLE, GET_COL_TITLE, GET_COL_WIDTH, GET_GRID_WIDTH, GET_HEADER_WIDTH, GET_ROW_COUNT,
           GET_ROW_DATA, GET_ROW_HEIGHT, GET_ROW_STYLE, GET_SEL_COL, GET_SEL_COUNT, GET_SEL_ROW, INSERT_COL,
           INSERT_ROW, IS_SEL, LOAD_FILE, LOAD_PATH, LOAD_RESOURCE, NEW, RESET_ROWS, SAVE_FILE, SAVE_PATH,
           SET_CELL_BACK_COLOR, SET_CELL_TEXT_COLOR, SET_CELL_DATA, SET_CELL_STYLE, SET_CELL_VALUE, SET_COL_DATA,
           SET_COL_STYLE, SET_COL_TITLE, SET_COL_WIDTH, SET_RANGE_SEL, SET_ROW_DATA, SET_ROW_HEIGHT, SET_ROW_STYLE,
           SET_SEL, SET_SEL_CELL_DATA, SET_SEL_CELL_VALUE, SUB_SEL, SUB_RANGE_SEL, ON_BUTTON, ON_CHANGE, ON_FOCUS,
           ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    // A range selection beyond this many cells is refused whole.
    static constexpr uint64_t kMaxRangeCells = 1000000;

    class _PSpreadCtrl : public PControlWindow<SSpreadCtrl> {
    public:
        _PSpreadCtrl();
    };

    explicit PObjSpread(PObjectDefinition* definition) : PControlClass(definition) {}

    SSpreadCtrl& Ctrl() const { return *static_cast<SSpreadCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjSpread>::Table PControlClass<PObjSpread>::kTable;
