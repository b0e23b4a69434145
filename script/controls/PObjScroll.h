// The script class "Scroll": a stand-alone scroll bar. The dialog moves it
// by its own scroll steps and reports each change (OnChange); its mouse
// buttons reach the dialog as records; its own window fires focus and mouse
// moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SScrollCtrl.h"

class PObjScroll : public PControlClass<PObjScroll> {
public:
    enum { CREATE, DESTROY, GET_MAX_VALUE, GET_MIN_VALUE, GET_VALUE, SET_RANGE, SET_VALUE, ON_BUTTON, ON_CHANGE,
           ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    class _PScrollCtrl : public PControlWindow<SScrollCtrl> {
    public:
        _PScrollCtrl();
    };

    explicit PObjScroll(PObjectDefinition* definition) : PControlClass(definition) {}

    SScrollCtrl& Ctrl() const { return *static_cast<SScrollCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjScroll>::Table PControlClass<PObjScroll>::kTable;
