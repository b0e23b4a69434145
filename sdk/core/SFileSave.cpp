#include "SFileSave.h"

#include <windows.h>

#include "SDisk.h"

namespace {

// The folder part of a path, for the temporary file's place: the current
// folder when the path names none.
SString FolderOf(const char* path)
{
    const char* last = nullptr;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            last = p;
    }
    if (!last)
        return SString(".");
    // The separator stays: "C:\" is the root, "C:" the drive's current folder.
    SString folder;
    folder.Set(path, int(last - path) + 1);
    return folder;
}

const char* NameOf(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    return name;
}

// A target that exists but is no disk file: a device, a pipe.
bool IsDevice(const char* path)
{
    HANDLE handle = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type != FILE_TYPE_DISK;
}

}  // namespace

SFileSave::SFileSave() : target(""), temporary(""), direct(false) {}

SFileSave::SFileSave(const char* targetPath) : target(""), temporary(""), direct(false)
{
    Begin(targetPath);
}

SFileSave::~SFileSave()
{
    Discard();
}

bool SFileSave::Begin(const char* targetPath)
{
    Discard();
    if (!targetPath || !*targetPath)
        return false;
    if (IsDevice(targetPath))
        return OpenDirect(targetPath);

    SDisk disk;
    SString name = disk.GetTempFile(FolderOf(targetPath).GetBuffer(), NameOf(targetPath), "tmp");
    if (name.IsEmpty())
        return false;
    if (!SFilePath::Open(name.GetBuffer(), true, true, false, false)) {
        DeleteFileA(name.GetBuffer());
        return false;
    }
    temporary = name;
    target = targetPath;
    return true;
}

bool SFileSave::OpenDirect(const char* targetPath)
{
    if (!SFilePath::Open(targetPath, true, true, false, false))
        return false;
    target = targetPath;
    direct = true;
    return true;
}

bool SFileSave::Commit()
{
    if (!IsOpen()) {
        Discard();
        return false;
    }
    if (direct) {
        bool ok = SFilePath::Close();
        Discard();
        return ok;
    }
    // The data is on the disk before the name points at it, so that a crash
    // right after the rename cannot leave an empty file under the old name.
    bool ok = FlushToDisk();
    if (!SFilePath::Close())
        ok = false;
    if (ok)
        ok = MoveFileExA(temporary.GetBuffer(), target.GetBuffer(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (ok)
        temporary = "";
    Discard();
    return ok;
}

void SFileSave::Discard()
{
    SFilePath::Close();
    if (!direct && !temporary.IsEmpty())
        DeleteFileA(temporary.GetBuffer());
    temporary = "";
    target = "";
    direct = false;
}
