// The script class "Radio": a radio button of a group that the SDK keeps
// (same parent, same group number). The user's clicks select it through the
// dialog (OnSelect), its mouse buttons reach the dialog as records; its own
// window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SButtonCtrl.h"

class PObjRadio : public PControlClass<PObjRadio> {
public:
    enum { CREATE, DESTROY, GET_CHECK, GET_GROUP, SET_CHECK, SET_GROUP, ON_BUTTON, ON_FOCUS, ON_MOUSE_ENTER,
           ON_MOUSE_EXIT, ON_MOUSE_MOVE, ON_SELECT, MEMBER_COUNT };

    class _PRadioCtrl : public PControlWindow<SRadioCtrl> {
    public:
        _PRadioCtrl();
    };

    explicit PObjRadio(PObjectDefinition* definition) : PControlClass(definition) {}

    SRadioCtrl& Ctrl() const { return *static_cast<SRadioCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjRadio>::Table PControlClass<PObjRadio>::kTable;
