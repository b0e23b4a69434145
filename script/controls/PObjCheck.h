// The script class "Check": a three-state check box. The user's clicks
// toggle it through the dialog (OnSelect), its mouse buttons reach the
// dialog as records (OnButton); its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SButtonCtrl.h"

class PObjCheck : public PControlClass<PObjCheck> {
public:
    enum { CREATE, DESTROY, GET_CHECK, SET_CHECK, ON_BUTTON, ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT,
           ON_MOUSE_MOVE, ON_SELECT, MEMBER_COUNT };

    class _PCheckCtrl : public PControlWindow<SCheckCtrl> {
    public:
        _PCheckCtrl();
    };

    explicit PObjCheck(PObjectDefinition* definition) : PControlClass(definition) {}
    static void DefineConstants(PObjectDefinition* definition);

    SCheckCtrl& Ctrl() const { return *static_cast<SCheckCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjCheck>::Table PControlClass<PObjCheck>::kTable;
