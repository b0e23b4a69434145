// SIdentifiants: the names shown to users for the SDK's standard cursors and
// the Windows system colours, beside their numbers. Entry i of a numbers
// list belongs to entry i of the matching names list; users look up either
// way through the lists.
#pragma once

#include "SArray.h"
#include "SStringArray.h"

class SIdentifiants {
public:
    SIdentifiants();
    virtual ~SIdentifiants();

    // The index of the cursor in the SDK's list of standard cursors.
    SArray<int> cursorNumbers;
    SStringArray cursorNames;
    // The system colour index as GetSysColor takes it.
    SArray<int> colorNumbers;
    SStringArray colorNames;
};

// The SDK's shared instance, built on first use.
const SIdentifiants& GetSdkIdentifiants();
