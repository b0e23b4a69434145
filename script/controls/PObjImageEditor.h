// The script class "ImageEditor": the SDK's pixel image editor on a dialog.
// A script only makes and destroys it (and reaches it through the Control
// members); the editing is the user's, inside the control.
#pragma once

#include "PControlClass.h"
#include "PScriptWindow.h"
#include "SImageEditor.h"

class PObjImageEditor : public PControlClass<PObjImageEditor> {
public:
    enum { CREATE, DESTROY, ON_BUTTON, MEMBER_COUNT };

    // The editor reports no mouse buttons and fires no window event.
    class _PImageEditor : public PScriptWindow<SImageEditor> {};

    explicit PObjImageEditor(PObjectDefinition* definition) : PControlClass(definition) {}
};

template <>
const PControlClass<PObjImageEditor>::Table PControlClass<PObjImageEditor>::kTable;
