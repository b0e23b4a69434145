#include "GraphicsSources.h"

#include "PApp.h"
#include "SFileMem.h"
#include "SFilePath.h"

bool OpenGraphicsPath(SFilePath* stream, const char* path)
{
    return path && *path && stream->Open(path, false, false, true, false);
}

bool HasGraphicsResource(const PObject* self, const char* name, int kind)
{
    const PApp* app = self->GetApp();
    return app && app->HasResource(name, kind);
}

bool ReadGraphicsResource(const PObject* self, SFileMem* target, const char* name, int kind)
{
    const PApp* app = self->GetApp();
    return app && app->LoadResource(target, name, kind);
}
