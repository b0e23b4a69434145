/*
 * Opens a picture's path for reading, refusing a null or empty one.
 */
#include "GraphicsSources.h"

#include "SFilePath.h"

bool OpenGraphicsPath(SFilePath* stream, const char* path)
{
    return path && *path && stream->Open(path, false, false, true, false);
}
