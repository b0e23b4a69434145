// The script class "Label": one line of text drawn by the SDK in an
// alignment and a colour. Its text is its caption, or the whole of a File,
// a disk file or a text resource. Its mouse buttons reach the dialog as
// records; its own window fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SLabelCtrl.h"

class PObjLabel : public PControlClass<PObjLabel> {
public:
    enum { CREATE, DESTROY, GET_ALIGN, GET_BACK_COLOR, GET_BACK_IMAGE_DRAW, GET_HORZ_ALIGN, GET_TEXT_COLOR,
           GET_VERT_ALIGN, LOAD_FILE, LOAD_PATH, LOAD_RESOURCE, SET_ALIGN, SET_BACK_COLOR, SET_BACK_IMAGE,
           SET_BACK_IMAGE_DRAW, SET_HORZ_ALIGN, SET_TEXT_COLOR, SET_VERT_ALIGN, ON_BUTTON, ON_FOCUS,
           ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    class _PLabelCtrl : public PControlWindow<SLabelCtrl> {
    public:
        _PLabelCtrl();
    };

    explicit PObjLabel(PObjectDefinition* definition) : PControlClass(definition) {}

    SLabelCtrl& Ctrl() const { return *static_cast<SLabelCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjLabel>::Table PControlClass<PObjLabel>::kTable;
