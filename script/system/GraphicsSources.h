// Where the picture classes (Image, ImageList, Cursor, Paint) read their
// bytes from: a File argument, a path, or a resource of the program. Every
// such read of these classes goes through here, so the way a File argument
// and a resource are reached is stated once for all of them.
#pragma once

#include "PObject.h"

class SFile;
class SFileMem;
class SFilePath;

// The kinds of the program's resources these classes read.
enum GraphicsResourceKind {
    RESOURCE_IMAGE = 5,
    RESOURCE_IMAGELIST = 6
};

// The open stream of the File argument i, null when there is none.
SFile* GraphicsFileArg(const ArgCell* args, int i);

// Opens path for reading; false when it cannot be opened.
bool OpenGraphicsPath(SFilePath* stream, const char* path);

// Whether the program has the resource name of kind, and its bytes copied
// into target with the position at the start.
bool HasGraphicsResource(const PObject* self, const char* name, int kind);
bool ReadGraphicsResource(const PObject* self, SFileMem* target, const char* name, int kind);
