// The script class "Edit": the system edit control with its text and
// selection, clipboard commands, undo, line arithmetic, scrolling, modes,
// limit, formatting rectangle and colours. Its mouse buttons, changes and
// Enter key reach the dialog; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SEditCtrl.h"

class PObjEdit : public PControlClass<PObjEdit> {
public:
    enum { CAN_UNDO, CANCEL_SEL, COPY_SEL, CREATE, CUT_SEL, DESTROY, ENABLE_READ_ONLY, GET_BACK_COLOR,
           GET_CHAR_INDEX, GET_END_SEL, GET_FIRST_VISIBLE_LINE, GET_LINE, GET_LINE_COUNT, GET_LINE_INDEX,
           GET_LINE_LENGTH, GET_MAX_LENGTH, GET_PASSWORD_CHAR, GET_SEL_TEXT, GET_START_SEL, GET_TEXT,
           GET_TEXT_COLOR, GET_TEXT_RECT, INDEX_TO_POINT, IS_MODIFIED, PASTE_SEL, POINT_TO_INDEX, SCROLL_LINE,
           SCROLL_PAGE, SCROLL_TEXT, SET_BACK_COLOR, SET_MAX_LENGTH, SET_MODIFY, SET_PASSWORD_CHAR, SET_SEL,
           SET_SEL_TEXT, SET_TEXT_COLOR, SET_TEXT_RECT, UNDO, ON_BUTTON, ON_CHANGE, ON_FOCUS, ON_MOUSE_ENTER,
           ON_MOUSE_EXIT, ON_MOUSE_MOVE, ON_RETURN_KEY, MEMBER_COUNT };

    class _PEditCtrl : public PControlWindow<SEditCtrl> {
    public:
        _PEditCtrl();
    };

    explicit PObjEdit(PObjectDefinition* definition) : PControlClass(definition) {}

    SEditCtrl& Ctrl() const { return *static_cast<SEditCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjEdit>::Table PControlClass<PObjEdit>::kTable;
