// The script class "Static": a passive panel showing a background colour
// and an optional edge along chosen sides. It fires no events.
#pragma once

#include "PControlClass.h"
#include "PScriptWindow.h"
#include "SStaticCtrl.h"

class PObjStatic : public PControlClass<PObjStatic> {
public:
    enum { CREATE, DESTROY, GET_BACK_COLOR, GET_BACK_IMAGE_DRAW, SET_BACK_COLOR, SET_BACK_IMAGE,
           SET_BACK_IMAGE_DRAW, SET_EDGE, MEMBER_COUNT };

    class _PStaticCtrl : public PScriptWindow<SStaticCtrl> {};

    explicit PObjStatic(PObjectDefinition* definition) : PControlClass(definition) {}

    SStaticCtrl& Ctrl() const { return *static_cast<SStaticCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjStatic>::Table PControlClass<PObjStatic>::kTable;
