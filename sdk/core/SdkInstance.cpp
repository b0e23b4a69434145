/*
 * Holds the instance handle used by the SDK and copies a module's resource into a stream.
 */
#include "SdkInstance.h"

#include "SFile.h"

namespace {

HINSTANCE g_instance = nullptr;

}  // namespace

HINSTANCE GetInstanceHandle()
{
    return g_instance ? g_instance : GetModuleHandleA(nullptr);
}

void SetInstanceHandle(HINSTANCE instance)
{
    g_instance = instance;
}

// Searches the module passed in, not the recorded instance; a null instance means the program's
// own module.
bool LoadResourceToFile(const char* typeName, HINSTANCE instance, WORD id, SFile* target)
{
    if (!typeName || !target)
        return false;
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), typeName);
    if (!found)
        return false;
    // A length of 0 counts as success without a write; otherwise the stream must take every byte.
    DWORD length = SizeofResource(instance, found);
    HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded)
        return false;
    const void* bytes = LockResource(loaded);
    if (!bytes)
        return false;
    // Resources are mapped with the module and need no unlocking or freeing.
    return length == 0 || target->WriteData(bytes, static_cast<int>(length)) ==
                              static_cast<int>(length);
}
