// The script class "Slider": the system trackbar with its range, position,
// line and page sizes and tick marks. Every scroll action it reports fires
// OnChange through the dialog; its mouse buttons reach the dialog as
// records; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SSliderCtrl.h"

class PObjSlider : public PControlClass<PObjSlider> {
public:
    enum { CREATE, DESTROY, GET_LINE_SIZE, GET_MAX_VALUE, GET_MIN_VALUE, GET_PAGE_SIZE, GET_TIC, GET_TIC_COUNT,
           GET_VALUE, RESET_TICS, SET_LINE_SIZE, SET_PAGE_SIZE, SET_RANGE, SET_TIC, SET_VALUE, ON_BUTTON,
           ON_CHANGE, ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    class _PSliderCtrl : public PControlWindow<SSliderCtrl> {
    public:
        _PSliderCtrl();
    };

    explicit PObjSlider(PObjectDefinition* definition) : PControlClass(definition) {}

    SSliderCtrl& Ctrl() const { return *static_cast<SSliderCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjSlider>::Table PControlClass<PObjSlider>::kTable;
