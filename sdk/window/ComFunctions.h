// COM helpers: the ActiveX controls registered on the machine and dispatch
// identifiers of member names.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "SArray.h"
#include "SStringArray.h"

// Fills whichever lists are given (braced class-id texts, class ids, display
// names), sorted by name without regard to case when names are asked for,
// else in the order COM reports them; answers the number of controls.
int ListActiveXControls(SStringArray* classIdTexts, SArray<GUID>* classIds, SStringArray* names);
// The member's dispatch identifier; 0 when the object does not know it.
DISPID GetDispatchId(IDispatch* object, const char* memberName);
