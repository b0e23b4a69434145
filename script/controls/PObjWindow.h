// The script class "Window": a plain child window on a dialog that the
// script paints in OnDraw and watches through its mouse, button and focus
// events, all fired by its own window.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SWnd.h"

class PObjWindow : public PControlClass<PObjWindow> {
public:
    enum { CREATE, DESTROY, GET_BACK_COLOR, GET_BACK_IMAGE_DRAW, SET_BACK_COLOR, SET_BACK_IMAGE,
           SET_BACK_IMAGE_DRAW, ON_BUTTON, ON_DRAW, ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE,
           MEMBER_COUNT };

    class _PWindowCtrl : public PControlWindow<SWnd> {
    public:
        _PWindowCtrl();
    };

    explicit PObjWindow(PObjectDefinition* definition) : PControlClass(definition) {}
};

template <>
const PControlClass<PObjWindow>::Table PControlClass<PObjWindow>::kTable;
