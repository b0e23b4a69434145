// The script class "Level": a multi-channel level meter whose bars fall
// back on their own and show peak ticks. Its mouse buttons reach the dialog
// as records; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SLevelCtrl.h"

class PObjLevel : public PControlClass<PObjLevel> {
public:
    // SetRange stands after SetValue.
    enum { CREATE, DESTROY, ENABLE_TICK, ENABLE_VERTICAL, GET_CHANNEL_COUNT, GET_COLORS, GET_MAX_VALUE,
           GET_MIN_VALUE, GET_TICK_DELAY, GET_TOTAL_VALUE, GET_VALUE, IS_TICK_ENABLED, IS_VERTICAL, RESET,
           SET_CHANNEL_COUNT, SET_COLORS, SET_SPEED, SET_TICK_DELAY, SET_VALUE, SET_RANGE, ON_BUTTON, ON_FOCUS,
           ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    class _PLevelCtrl : public PControlWindow<SLevelCtrl> {
    public:
        _PLevelCtrl();
    };

    explicit PObjLevel(PObjectDefinition* definition) : PControlClass(definition) {}

    SLevelCtrl& Ctrl() const { return *static_cast<SLevelCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjLevel>::Table PControlClass<PObjLevel>::kTable;
