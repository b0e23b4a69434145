// The script class "Binary": a read-only hex view of bytes read from a File,
// a disk path or a text resource. It has no events.
#pragma once

#include "PControlClass.h"
#include "PScriptWindow.h"
#include "SBinaryCtrl.h"

class PObjBinary : public PControlClass<PObjBinary> {
public:
    enum { CREATE, DESTROY, LOAD_FILE, LOAD_PATH, LOAD_RESOURCE, MEMBER_COUNT };

    class _PBinaryCtrl : public PScriptWindow<SBinaryCtrl> {};

    explicit PObjBinary(PObjectDefinition* definition) : PControlClass(definition) {}

    SBinaryCtrl& Ctrl() const { return *static_cast<SBinaryCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjBinary>::Table PControlClass<PObjBinary>::kTable;
