// The script class "Progress": the system progress bar with its range,
// position, colours and marquee mode. Its mouse buttons reach the dialog as
// records; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SProgressCtrl.h"

class PObjProgress : public PControlClass<PObjProgress> {
public:
    // AddValue sorts before Create.
    enum { ADD_VALUE, CREATE, DESTROY, GET_MAX_VALUE, GET_MIN_VALUE, GET_VALUE, SET_BACK_COLOR, SET_BAR_COLOR,
           SET_MARQUEE, SET_RANGE, SET_VALUE, ON_BUTTON, ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE,
           MEMBER_COUNT };

    class _PProgressCtrl : public PControlWindow<SProgressCtrl> {
    public:
        _PProgressCtrl();
    };

    explicit PObjProgress(PObjectDefinition* definition) : PControlClass(definition) {}

    SProgressCtrl& Ctrl() const { return *static_cast<SProgressCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjProgress>::Table PControlClass<PObjProgress>::kTable;
