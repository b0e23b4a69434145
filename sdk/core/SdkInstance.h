// The module instance of the SDK and the reading of its resources into a
// stream. SDK start-up records the instance; until it does, the instance is
// the program's own module.
#pragma once

#include <windows.h>

class SFile;

HINSTANCE GetInstanceHandle();
void SetInstanceHandle(HINSTANCE instance);

// Writes every byte of the resource (type name, numeric id) of a module at the
// target's position; false, with nothing written, when the resource is
// missing, cannot be loaded or locked, or the target is null.
bool LoadResourceToFile(const char* typeName, HINSTANCE instance, WORD id, SFile* target);
