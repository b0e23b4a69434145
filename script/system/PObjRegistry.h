// The script class "Registry": values and keys of the Windows registry under
// one of five root keys, each member one open, act and close.
#pragma once

#include <windows.h>

#include "PValueClass.h"

class PObjRegistry : public PValueClass<PObjRegistry> {
public:
    explicit PObjRegistry(PObjectDefinition* definition) : PValueClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);
    // The root key of a constant's number, null for any other number.
    static HKEY GetRootKey(int64_t number);
};

template <>
const PValueClass<PObjRegistry>::Table PValueClass<PObjRegistry>::kTable;
