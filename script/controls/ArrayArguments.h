// The array arguments the control classes read and fill, kept apart from
// the control support (the array classes name the same type codes).
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "SArray.h"

class SStringArray;

// The elements of the IntegerArray argument i, null when there is none.
SArray<int64_t>* IntegerArrayArg(const ArgCell* args, int i);

// The texts of the StringArray argument i, null when there is none.
SStringArray* StringArrayArg(const ArgCell* args, int i);
