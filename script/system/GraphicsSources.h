// Where the picture classes (Image, ImageList, Cursor, Paint) read their
// bytes from besides a File argument: a path, or a resource of the program.
#pragma once

#include "PApp.h"
#include "PObject.h"

class SFileMem;
class SFilePath;

// Opens path for reading; false when it cannot be opened.
bool OpenGraphicsPath(SFilePath* stream, const char* path);

// Whether the program has the resource name of kind, and its bytes copied
// into target with the position at the start.
bool HasGraphicsResource(const PObject* self, const char* name, int kind);
bool ReadGraphicsResource(const PObject* self, SFileMem* target, const char* name, int kind);
