#include "SystemClassSupport.h"

#include "PObjFile.h"

SFile* OpenFileArg(const ArgCell* args, int i)
{
    PObjFile* file = ArgAs<PObjFile>(args, i, TYPE_FILE);
    return file ? file->GetOpenFile() : nullptr;
}

// The StringArray class is not registered yet: no argument is one.
SStringArray* StringListArg(const ArgCell* args, int i)
{
    return nullptr;
}

// The program's resource package has no reader yet: every name is missing.
bool HasProgramResource(const PObject* self, const char* name, int kind)
{
    return false;
}

bool LoadProgramResource(const PObject* self, SFileMem* target, const char* name, int kind)
{
    return target && HasProgramResource(self, name, kind);
}
