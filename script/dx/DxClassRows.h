// The Direct3D classes' rows of the built-in class catalogue and their
// member tables, in the stored-program order. Nothing here calls Direct3D:
// a compiler that only writes programs (no device) knows the members.
#pragma once

#include "BuiltinClasses.h"

enum { DX_CLASS_COUNT = 10, DX_FIRST_POSITION = 94 };

// The ten rows, without factories.
const PBuiltinClass* GetDirect3DClassRows();
// Enters the rows without factories: the classes and their members can be
// compiled against but not made.
void RegisterDirect3DClassTables();
