// Where the picture classes (Image, ImageList, Cursor, Paint) read a path
// from; their File arguments and resources take the engine's one path.
#pragma once

#include "PApp.h"
#include "PObject.h"

class SFilePath;

// Opens path for reading; false when it cannot be opened.
bool OpenGraphicsPath(SFilePath* stream, const char* path);
