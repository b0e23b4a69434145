// The script class "Splitter": a grid of panes separated by bars the user
// drags. The script sizes columns and rows, reads pane rectangles and docks
// its Dialogs into panes; a Dialog docked there survives the grid. It fires
// no events.
#pragma once

#include "PControlClass.h"
#include "PScriptWindow.h"
#include "SSplitterCtrl.h"

class PObjSplitter : public PControlClass<PObjSplitter> {
public:
    enum { ATTACH_ITEM_DIALOG, CREATE, CREATE_GRID, DESTROY, DESTROY_GRID, DETACH_ITEM_DIALOG, GET_BORDER_HEIGHT,
           GET_BORDER_WIDTH, GET_COLORS, GET_COLUMN_COUNT, GET_COLUMN_WIDTH, GET_ITEM_CLIENT_RECT, GET_ITEM_COUNT,
           GET_ITEM_RECT, GET_ROW_COUNT, GET_ROW_HEIGHT, SET_BORDER_SIZE, SET_COLORS, SET_COLUMN_WIDTH,
           SET_ROW_HEIGHT, MEMBER_COUNT };

    class _PSplitterCtrl : public PScriptWindow<SSplitterCtrl> {};

    explicit PObjSplitter(PObjectDefinition* definition) : PControlClass(definition) {}

    SSplitterCtrl& Ctrl() const { return *static_cast<SSplitterCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjSplitter>::Table PControlClass<PObjSplitter>::kTable;
