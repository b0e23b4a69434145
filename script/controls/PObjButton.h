// The script class "Button": a push button made on a dialog (Create) or
// built by a dialog file. Its clicks and mouse buttons arrive at the dialog
// as notifications; its own window fires focus and mouse-move events.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SButtonCtrl.h"

class PObjButton : public PControlClass<PObjButton> {
public:
    enum { CREATE, DESTROY, ON_BUTTON, ON_CLICK, ON_FOCUS, ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE,
           MEMBER_COUNT };

    class _PButtonCtrl : public PControlWindow<SButtonCtrl> {
    public:
        _PButtonCtrl();
    };

    explicit PObjButton(PObjectDefinition* definition) : PControlClass(definition) {}
};

template <>
const PControlClass<PObjButton>::Table PControlClass<PObjButton>::kTable;
