#include "GraphicsSources.h"

#include "SFileMem.h"
#include "SFilePath.h"
#include "SystemClassSupport.h"

SFile* GraphicsFileArg(const ArgCell* args, int i)
{
    return OpenFileArg(args, i);
}

bool OpenGraphicsPath(SFilePath* stream, const char* path)
{
    return path && *path && stream->Open(path, false, false, true, false);
}

bool HasGraphicsResource(const PObject* self, const char* name, int kind)
{
    return HasProgramResource(self, name, kind);
}

bool ReadGraphicsResource(const PObject* self, SFileMem* target, const char* name, int kind)
{
    if (!LoadProgramResource(self, target, name, kind))
        return false;
    target->Begin();
    return true;
}
