// The script class "Lcd": a dot-matrix display of its window text, lines
// of 5 x 7 dot characters, each line optionally scrolling sideways at its
// own speed. A line that moved by whole characters fires OnScroll; its
// mouse buttons reach the dialog as records; its own window fires focus
// and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SLcdCtrl.h"

class PObjLcd : public PControlClass<PObjLcd> {
public:
    enum { CREATE, DESTROY, GET_CELL_COLOR, GET_CHAR_COUNT, GET_CHAR_HEIGHT, GET_CHAR_WIDTH, GET_LINE_COUNT,
           GET_PIXEL_HEIGHT, GET_PIXEL_WIDTH, GET_SCROLL_SPEED, GET_TEXT_COLOR, GET_TEXT_HEIGHT, GET_TEXT_WIDTH,
           SCROLL, SET_CELL_COLOR, SET_CHAR_COUNT, SET_LINE_COUNT, SET_PIXEL_SIZE, SET_SCROLL_SPEED,
           SET_TEXT_COLOR, ON_BUTTON, ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, ON_SCROLL,
           MEMBER_COUNT };

    class _PLcdCtrl : public PControlWindow<SLcdCtrl> {
    public:
        _PLcdCtrl();
        void OnLineScrolled(int line, int offset) override;
    };

    explicit PObjLcd(PObjectDefinition* definition) : PControlClass(definition) {}

    SLcdCtrl& Ctrl() const { return *static_cast<SLcdCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjLcd>::Table PControlClass<PObjLcd>::kTable;
