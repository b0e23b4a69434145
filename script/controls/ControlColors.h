// The colour members that several control classes share: a COLORREF of the
// window read into a Color argument, and a Color argument turned into a
// COLORREF to store.
#pragma once

#include <windows.h>

#include "PObject.h"

// Writes a COLORREF into the Color argument i and answers true; a missing
// Color follows the object-argument rule.
bool ColorRefToArg(PObject& self, ArgCell* args, int i, COLORREF value, void** result);

// The Color argument i as a COLORREF, fallback when it is missing.
COLORREF ColorRefArg(const ArgCell* args, int i, COLORREF fallback);

// The Color argument i as a COLORREF for a member that needs it: false when
// it is missing, *ok then being what the call answers.
bool RequiredColorRef(PObject& self, ArgCell* args, int i, COLORREF* value, bool* ok);
