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

// Windows refuses to replace a read-only file with a rename; Wine does
// not, so the save checks for itself.
bool IsReadOnly(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// The new file takes the marks of the file it replaced, so that a hidden
// or system file stays one after a save; the archive mark the new file has
// (it was just written) stays. The marks are set once the new file has the
// name, as a rename does not reliably carry them. A file system that
// cannot hold the marks does not fail the save: the data is what matters.
void KeepAttributes(const char* path, DWORD old)
{
    DWORD now = GetFileAttributesA(path);
    if (old == INVALID_FILE_ATTRIBUTES || now == INVALID_FILE_ATTRIBUTES)
        return;
    const DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    DWORD wanted = (now & ~(marks | FILE_ATTRIBUTE_NORMAL)) | (old & (marks | FILE_ATTRIBUTE_ARCHIVE));
    if (wanted != now)
        SetFileAttributesA(path, wanted ? wanted : FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

SFileSave::SFileSave() : target(""), temporary(""), direct(false), completed(false) {}

SFileSave::SFileSave(const char* targetPath)
    : target(""), temporary(""), direct(false), completed(false)
{
    Begin(targetPath);
}

SFileSave::~SFileSave()
{
    Discard();
}

bool SFileSave::Begin(const char* targetPath, bool readBack)
{
    Discard();
    if (!targetPath || !*targetPath)
        return false;
    if (IsDevice(targetPath))
        return OpenDirect(targetPath, readBack);
    if (IsReadOnly(targetPath))
        return false;

    SDisk disk;
    SString name = disk.GetTempFile(FolderOf(targetPath).GetBuffer(), NameOf(targetPath), "tmp");
    if (name.IsEmpty())
        return false;
    if (!SFilePath::Open(name.GetBuffer(), true, true, readBack, false)) {
        DeleteFileA(name.GetBuffer());
        return false;
    }
    temporary = name;
    target = targetPath;
    return true;
}

bool SFileSave::OpenDirect(const char* targetPath, bool readBack)
{
    if (!SFilePath::Open(targetPath, true, true, readBack, false))
        return false;
    target = targetPath;
    direct = true;
    return true;
}

bool SFileSave::Complete()
{
    if (completed)
        return true;
    if (!IsOpen() || direct)
        return IsOpen();
    // The data is on the disk before the name points at it, so that a crash
    // right after the rename cannot leave an empty file under the old name.
    bool ok = FlushToDisk();
    if (!SFilePath::Close())
        ok = false;
    if (!ok) {
        Discard();
        return false;
    }
    completed = true;
    return true;
}

bool SFileSave::Commit()
{
    if (!completed && !IsOpen()) {
        Discard();
        return false;
    }
    if (direct) {
        bool ok = SFilePath::Close();
        Discard();
        return ok;
    }
    bool ok = Complete();
    DWORD old = GetFileAttributesA(target.GetBuffer());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY))
        ok = false;
    if (ok)
        ok = MoveFileExA(temporary.GetBuffer(), target.GetBuffer(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (ok) {
        KeepAttributes(target.GetBuffer(), old);
        temporary = "";
    }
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
    completed = false;
}
