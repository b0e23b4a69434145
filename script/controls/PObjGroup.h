// The script class "Group": a captioned frame around other controls, whose
// caption colour (ARGB) the script reads and sets. It has no events.
#pragma once

#include "PControlClass.h"
#include "PScriptWindow.h"
#include "SButtonCtrl.h"

class PObjGroup : public PControlClass<PObjGroup> {
public:
    enum { CREATE, DESTROY, GET_TEXT_COLOR, SET_TEXT_COLOR, MEMBER_COUNT };

    class _PGroupCtrl : public PScriptWindow<SGroupCtrl> {};

    explicit PObjGroup(PObjectDefinition* definition) : PControlClass(definition) {}

    SGroupCtrl& Ctrl() const { return *static_cast<SGroupCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjGroup>::Table PControlClass<PObjGroup>::kTable;
