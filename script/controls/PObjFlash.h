// The script class "Flash": a Flash movie in a control, loaded from a path
// and driven frame by frame. Where the player is not installed Create
// answers false and the rest of the dialog works on.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SFlashCtrl.h"

class PObjFlash : public PControlClass<PObjFlash> {
public:
    enum { BACK, CREATE, DESTROY, FORWARD, GET_FRAME, GET_FRAME_COUNT, OPEN_PATH, PLAY, REWIND, SET_FRAME,
           SET_LOOP, SET_ZOOM, STOP, MEMBER_COUNT };

    class _PFlashCtrl : public PScriptWindow<SFlashCtrl> {
    };

    explicit PObjFlash(PObjectDefinition* definition) : PControlClass(definition) {}

    SFlashCtrl& Ctrl() const { return *static_cast<SFlashCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjFlash>::Table PControlClass<PObjFlash>::kTable;
