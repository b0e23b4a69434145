/*
 * Implements file and folder services on Win32, the shell and the C runtime, from path queries,
 * searches and copies to checksums, ZIP archives and shortcuts. Wildcard search is the core: the
 * tests for a file or folder are searches for a single name, and copying or deleting a tree first
 * collects a listing and then works through it. Many methods build their result in one shared
 * member buffer, so a call can overwrite what an earlier one left there. The slash flag decides
 * whether folder results get a final backslash; a method that needs it off saves the flag and puts
 * it back. Callers learn of failure through the return value: false, 0, -1 or an empty text.
 */
#include "SDisk.h"

#include <direct.h>
#include <io.h>
#include <objidl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SFilePath.h"
#include "SFileSave.h"
#include "SdkInstance.h"
#include "SPath.h"
#include "STimer.h"

namespace {

// An SString can have a null buffer; the empty text stands in for it, so the result can go
// straight to strlen or a Win32 call. The pointer belongs to s: taken from a temporary, it is good
// only to the end of the full expression.
const char* Text(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

bool EndsWithSeparator(const char* text)
{
    // The text must not be null. An empty text has no last character, so n is tested before n - 1
    // is used as an index.
    size_t n = std::strlen(text);
    return n > 0 && (text[n - 1] == '\\' || text[n - 1] == '/');
}

// Every final separator goes: a folder text may end in more than one (a
// script's texts have no escapes, so its "c\\" is two), and a search pattern
// that still ends in one finds nothing.
SString WithoutTrailingSeparator(const char* text)
{
    // "C:\dir\\" loses both separators and becomes "C:\dir". The loop stops at one character, so a
    // lone "\" is kept instead of turning into an empty text.
    SString s(text);
    while (s.GetLength() > 1 && EndsWithSeparator(Text(s)))
        s.Delete(s.GetLength() - 1, 1);
    return s;
}

bool IsDots(const char* name)
{
    // The whole name is compared, so entries such as ".cfg" or "..." still count as ordinary ones.
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// One entry of a directory listing, with the skips every pass applies.
class DirectoryScan {
public:
    // FindFirstFileA opens the search and reads the first entry in one call. The flag first tells
    // Next to look at that entry before it asks for another. The object owns the handle, so a copy
    // of it would close the same handle twice.
    DirectoryScan(const char* pattern, bool noHidden, bool noLinks)
        : noHidden(noHidden), noLinks(noLinks)
    {
        handle = FindFirstFileA(pattern, &data);
        first = true;
    }
    ~DirectoryScan()
    {
        if (handle != INVALID_HANDLE_VALUE)
            FindClose(handle);
    }
    // The next entry that is neither "." nor ".." nor (when asked) hidden.
    const WIN32_FIND_DATAA* Next()
    {
        // A search that matched nothing and one that could not be opened look the same to the
        // caller: there is no entry.
        if (handle == INVALID_HANDLE_VALUE)
            return nullptr;
        for (;;) {
            if (!first && !FindNextFileA(handle, &data))
                return nullptr;
            first = false;
            if (IsDots(data.cFileName))
                continue;
            if (noHidden && (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
                continue;
            // Junctions and symbolic links carry this attribute, for files as well as folders.
            if (noLinks && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            // The result points into this object, and the following call overwrites it. A caller
            // that needs the name for longer has to copy it.
            return &data;
        }
    }

private:
    HANDLE handle;
    WIN32_FIND_DATAA data;
    bool first;
    bool noHidden;
    bool noLinks;
};

// One shell verb on a file. The shell's own error boxes are turned off: the
// disk services report failure by their result only, and a box nobody
// answers would hold the caller forever. With process, the started process's
// handle (null when none was started) is handed over.
bool ShellRun(const char* verb, const char* file, const char* args, const char* folder,
              int showCommand, HANDLE* process)
{
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    // SEE_MASK_NOASYNC makes the call complete its work before it returns, which matters when the
    // calling thread has no message loop or ends soon afterwards.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    if (process)
        info.fMask |= SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = args;
    info.lpDirectory = folder;
    info.nShow = showCommand;
    if (!ShellExecuteExA(&info))
        return false;
    // The handle can be null although the call succeeded, for instance when a running program
    // takes the document. A handle that is not null belongs to the caller, who must close it.
    if (process)
        *process = info.hProcess;
    return true;
}

bool IsDirectory(const WIN32_FIND_DATAA& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A ZIP entry name never leaves the folder it is extracted into: the drive,
// the root's separators and "." or ".." components are dropped.
SString SafeEntryName(const SString& name)
{
    // The loop runs one step past the last character so that the final part is handled like those
    // before a separator. "C:\a\..\b/c.txt" gives "a\b\c.txt": the ".." is dropped, not resolved,
    // so "a" stays.
    SString safe("");
    int start = 0;
    int length = name.GetLength();
    for (int i = 0; i <= length; ++i) {
        char c = name.GetAt(i);
        if (i < length && c != '\\' && c != '/')
            continue;
        SString part = name.Mid(start, i - start);
        start = i + 1;
        if (part.GetLength() == 0 || part == "." || part == "..")
            continue;
        // The whole part goes, not just the colon: "C:x" contributes nothing to the name.
        if (part.FindChar(':', 0, -1) >= 0)
            continue;
        if (safe.GetLength() > 0)
            safe += '\\';
        safe += Text(part);
    }
    return safe;
}

void PutU16(unsigned char* p, uint32_t v)
{
    // ZIP numbers are little-endian. Writing them byte by byte makes the result independent of the
    // machine's byte order and of alignment.
    p[0] = (unsigned char)(v & 0xFF);
    p[1] = (unsigned char)((v >> 8) & 0xFF);
}

void PutU32(unsigned char* p, uint32_t v)
{
    // The low half comes first: 0x04034B50 is written as 50 4B 03 04, which begins with the
    // letters "PK".
    PutU16(p, v & 0xFFFF);
    PutU16(p + 2, v >> 16);
}

// What the local header and the directory record of one file have in common. One size is enough
// because the data is stored uncompressed, and offset is the position of the local header in the
// archive.
struct ZipEntry {
    SString name;
    uint32_t crc;
    uint32_t size;
    uint32_t offset;
};

// Writes 30 fixed bytes and then the name without its NUL. The fields left at zero have a meaning
// too: method 0 is stored data, and flags 0 promise that the CRC and sizes stand here and not
// behind the data, so both must be known before this call.
bool WriteLocalHeader(SFile& zip, const ZipEntry& e)
{
    unsigned char h[30] = {};
    PutU32(h, 0x04034B50);
    PutU16(h + 4, 20);
    PutU32(h + 14, e.crc);
    PutU32(h + 18, e.size);
    PutU32(h + 22, e.size);
    PutU16(h + 26, uint32_t(e.name.GetLength()));
    return zip.WriteBytes(reinterpret_cast<const char*>(h), 30) == 30 &&
           zip.WriteBytes(Text(e.name), e.name.GetLength()) == e.name.GetLength();
}

// Repeats the name, CRC and size of the local header; the two must agree, since readers find an
// entry through this record and reach its data by the offset at byte 42.
bool WriteCentralHeader(SFile& zip, const ZipEntry& e)
{
    unsigned char h[46] = {};
    PutU32(h, 0x02014B50);
    PutU16(h + 4, 20);
    PutU16(h + 6, 20);
    PutU32(h + 16, e.crc);
    PutU32(h + 20, e.size);
    PutU32(h + 24, e.size);
    PutU16(h + 28, uint32_t(e.name.GetLength()));
    PutU16(h + 36, 1);
    PutU32(h + 38, 0x20);
    PutU32(h + 42, e.offset);
    return zip.WriteBytes(reinterpret_cast<const char*>(h), 46) == 46 &&
           zip.WriteBytes(Text(e.name), e.name.GetLength()) == e.name.GetLength();
}

// The count is written twice, for this disk and for the whole archive, which are the same here.
// The archive comment length stays zero, so these 22 bytes end the file.
bool WriteEndRecord(SFile& zip, uint32_t count, uint32_t directorySize,
                    uint32_t directoryOffset)
{
    unsigned char h[22] = {};
    PutU32(h, 0x06054B50);
    PutU16(h + 8, count & 0xFFFF);
    PutU16(h + 10, count & 0xFFFF);
    PutU32(h + 12, directorySize);
    PutU32(h + 16, directoryOffset);
    return zip.WriteBytes(reinterpret_cast<const char*>(h), 22) == 22;
}

// Windows' own copy refuses to overwrite a read-only, hidden or system
// file; the copy through a temporary file keeps that rule.
const DWORD kGuardedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// A copy that may replace an existing file goes into a new file beside it
// first, and takes the target's name only once it is complete: a copy that
// fails midway (a full disk, a source that cannot be read) leaves the old
// file as it was and no partial file behind.
bool CopyReplacing(SDisk& disk, const char* srcPath, const char* trgPath)
{
    // A missing target gives INVALID_FILE_ATTRIBUTES, which has all bits set. Without the first
    // test it would look like a guarded folder and no new file could be made.
    DWORD old = ::GetFileAttributesA(trgPath);
    if (old != INVALID_FILE_ATTRIBUTES && (old & (FILE_ATTRIBUTE_DIRECTORY | kGuardedAttributes)))
        return false;
    // The temporary file is put in the target's own folder so that the final move stays on one
    // volume. MoveFileExA is not allowed to copy here, so it would fail across volumes.
    SPath target(trgPath);
    SString folder = target.GetRootAndFolder();
    if (folder.GetLength() == 0)
        folder = ".";
    SString temporary = disk.GetTempFile(Text(folder), Text(target.GetFile()), "tmp");
    if (temporary.IsEmpty())
        return false;
    // GetTempFile has already created an empty file under this name, so CopyFileA must be allowed
    // to overwrite it, hence FALSE. The move runs only after a complete copy; until then the
    // target is untouched.
    bool ok = ::CopyFileA(srcPath, Text(temporary), FALSE) != 0 &&
              ::MoveFileExA(Text(temporary), trgPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        // The copy takes the source's attributes: a read-only one would
        // refuse the delete.
        ::SetFileAttributesA(Text(temporary), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(Text(temporary));
    }
    return ok;
}

}  // namespace

SDisk::SDisk()
{
    buffer[0] = 0;
}

SDisk::~SDisk() = default;

// Only adds, never removes: with slash on, "C:\dir" becomes "C:\dir\", while a root such as "C:\"
// keeps its backslash even with slash off.
SString SDisk::WithSlash(const char* folder) const
{
    SString s(folder);
    if (slash && !EndsWithSeparator(folder))
        s += '\\';
    return s;
}

// ---- Special folders and drives ----

SString SDisk::GetShellFolder(int csidl)
{
    LPITEMIDLIST items = nullptr;
    buffer[0] = 0;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || !items)
        return SString("");
    BOOL found = SHGetPathFromIDListA(items, buffer);
    // The shell allocated this list and the caller has to free it. Freeing it before found is
    // tested covers the failing return as well.
    CoTaskMemFree(items);
    if (!found || !buffer[0])
        return SString("");
    return WithSlash(buffer);
}

SString SDisk::GetCookiesFolder() { return GetShellFolder(CSIDL_COOKIES); }
SString SDisk::GetDesktopFolder() { return GetShellFolder(CSIDL_DESKTOPDIRECTORY); }
SString SDisk::GetDocumentFolder() { return GetShellFolder(CSIDL_PERSONAL); }
SString SDisk::GetFavoritesFolder() { return GetShellFolder(CSIDL_FAVORITES); }
SString SDisk::GetFontFolder() { return GetShellFolder(CSIDL_FONTS); }
SString SDisk::GetProgramFilesFolder() { return GetShellFolder(CSIDL_PROGRAM_FILES); }
SString SDisk::GetRecentFolder() { return GetShellFolder(CSIDL_RECENT); }
SString SDisk::GetStartMenuFolder() { return GetShellFolder(CSIDL_PROGRAMS); }
SString SDisk::GetAppDataFolder() { return GetShellFolder(CSIDL_APPDATA); }

SString SDisk::GetQuickLaunchFolder()
{
    // The folder lives in the user's application data; a path below the
    // Windows folder exists on no current system.
    bool saved = slash;
    // The text added below starts with its own backslash, so the base has to come without one. The
    // flag is restored before the early return, so a failure does not change the caller's setting.
    slash = false;
    SString folder = GetShellFolder(CSIDL_APPDATA);
    slash = saved;
    if (folder.GetLength() == 0)
        return folder;
    folder += "\\Microsoft\\Internet Explorer\\Quick Launch";
    return WithSlash(Text(folder));
}

SString SDisk::GetSystemFolder()
{
    // When the buffer is too small, the call returns the length it needs and does not fill it. A
    // result of 1024 or more is therefore a failure, and GetWindowsFolder tests the same way.
    UINT n = GetSystemDirectoryA(buffer, 1024);
    if (n == 0 || n >= 1024)
        return SString("");
    return WithSlash(buffer);
}

SString SDisk::GetWindowsFolder()
{
    UINT n = GetWindowsDirectoryA(buffer, 1024);
    if (n == 0 || n >= 1024)
        return SString("");
    return WithSlash(buffer);
}

SString SDisk::GetTempFolder()
{
    char shortPath[260];
    DWORD n = GetTempPathA(sizeof shortPath, shortPath);
    if (n == 0 || n >= sizeof shortPath)
        return SString("");
    // The temporary path may be given in its short 8.3 form, which this call expands. It needs the
    // folder to exist; if it fails, the unexpanded path is used.
    DWORD m = GetLongPathNameA(shortPath, buffer, 1024);
    if (m == 0 || m >= 1024)
        std::strcpy(buffer, shortPath);
    SString folder(buffer);
    // GetTempPathA returns the path with its final backslash, so the flag works the other way
    // round here: slash off takes one character away.
    if (!slash && EndsWithSeparator(buffer))
        folder.Delete(folder.GetLength() - 1, 1);
    return folder;
}

SString SDisk::GetCurDrive()
{
    int drive = _getdrive();
    if (drive <= 0)
        return SString("");
    // Drives are counted from 1, so 3 gives 'a' + 2 and the text "c:\". The backslash stays
    // whatever the slash flag says, because "c:" alone means the current folder of that drive.
    char root[4] = {char('a' + drive - 1), ':', '\\', 0};
    return SString(root);
}

SString SDisk::GetCurFolder()
{
    if (!_getdcwd(0, buffer, 1024))
        return SString("");
    return WithSlash(buffer);
}

int SDisk::GetDriveList(SStringArray* list)
{
    // The buffer receives the roots one after the other, each with its NUL, and an empty text at
    // the end. Stepping by strlen + 1 lands on the next root, and the loop stops at the empty one.
    // With a null list the drives are only counted.
    DWORD n = GetLogicalDriveStringsA(1024, buffer);
    if (n == 0 || n >= 1024)
        return 0;
    int count = 0;
    for (const char* p = buffer; *p; p += std::strlen(p) + 1) {
        SString root(p);
        root.SetLower();
        if (list)
            list->Insert(Text(root), -1, 1);
        ++count;
    }
    return count;
}

SString SDisk::GetDriveName(char drive)
{
    // The system call wants the root with its backslash. An empty result can mean a drive that
    // could not be read or a volume without a label.
    char root[4] = {drive, ':', '\\', 0};
    if (!GetVolumeInformationA(root, buffer, 255, nullptr, nullptr, nullptr, nullptr, 0))
        return SString("");
    return SString(buffer);
}

uint32_t SDisk::GetDriveSerial(char drive)
{
    char root[4] = {drive, ':', '\\', 0};
    DWORD serial = 0;
    if (!GetVolumeInformationA(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return 0;
    return serial;
}

bool SDisk::IsCDRomDrive(char drive)
{
    char root[4] = {drive, ':', '\\', 0};
    return GetDriveTypeA(root) == DRIVE_CDROM;
}

int SDisk::GetDriveSpace(const char* path)
{
    // From 2 TiB up to just below 4 TiB the int is negative, and its bits must be read as
    // uint32_t: 3 TiB gives 3221225472 KiB.
    ULARGE_INTEGER available, total, freeBytes;
    if (!path || !GetDiskFreeSpaceExA(path, &available, &total, &freeBytes))
        return 0;
    // Counts of KiB in 32 bits, as the callers store them.
    return int(uint32_t(total.QuadPart / 1024));
}

int SDisk::GetFreeDriveSpace(const char* path)
{
    ULARGE_INTEGER available, total, freeBytes;
    if (!path || !GetDiskFreeSpaceExA(path, &available, &total, &freeBytes))
        return 0;
    // available is the space the calling user may still fill, which a disk quota can hold below
    // the volume's free bytes.
    return int(uint32_t(available.QuadPart / 1024));
}

// ---- Existence ----

bool SDisk::Exists(const char* path)
{
    // Mode 0 asks only whether the name exists, so files and folders both pass.
    if (!path || !*path || _access(path, 0) != 0)
        return false;
    // As a side effect the full path is left in buffer, replacing what was there. A path that does
    // not fit empties the buffer, but the answer is still true.
    if (!_fullpath(buffer, path, 1024))
        buffer[0] = 0;
    return true;
}

bool SDisk::IsFolder(const char* folder)
{
    // Exists also turns wildcards away, since _access takes them literally. The search below
    // therefore deals with one name only.
    if (!folder || !*folder || !Exists(folder))
        return false;
    SString text = WithoutTrailingSeparator(folder);
    // A pattern without a wildcard matches at most one entry, and DIRS lets only a folder count,
    // so 1 means that the folder is there.
    return Find(nullptr, Text(text), DIRS) == 1;
}

bool SDisk::IsFile(const char* path)
{
    if (!path || !*path || EndsWithSeparator(path))
        return false;
    return Exists(path) && Find(nullptr, path, FILES) == 1;
}

bool SDisk::IsExist(const char* path)
{
    return path && *path && Exists(path);
}

// ---- Folders ----

bool SDisk::CreateFolder(const char* folder, bool subToo)
{
    if (!folder || !*folder)
        return false;
    SPath path;
    path.SetAsFolder(folder);
    if (!path.IsFolder())
        return false;
    SString text = path.Get();
    // A folder that is already there counts as success, so callers can ask for it without checking
    // first.
    if (IsFolder(Text(text)))
        return true;
    if (_mkdir(Text(text)) == 0)
        return true;
    // ENOENT means that a folder above is missing, the one error that creating parents can cure.
    // For "C:\a\b\c" with only "C:\a" present, the recursive call makes "C:\a\b" first and the
    // last line then makes "c".
    if (errno != ENOENT || !subToo)
        return false;
    SPath parent;
    parent.SetAsFolder(Text(path.GetParent()));
    if (!parent.IsFolder() || !CreateFolder(Text(parent.Get()), true))
        return false;
    return _mkdir(Text(text)) == 0;
}

bool SDisk::CreateParentFolder(const char* file)
{
    // A bare file name has no folder part, and CreateFolder answers false for it. The callers here
    // ignore the result: if the folder really is missing, their own create, copy or move fails.
    SPath path(file);
    return CreateFolder(Text(path.GetRootAndFolder()), true);
}

bool SDisk::DeleteFolder(const char* folder, bool filesToo)
{
    if (!folder)
        return false;
    SString base = slash ? WithoutTrailingSeparator(folder) : SString(folder);
    // An empty text would make the search below "\*.*": every file of the
    // current drive.
    if (base.GetLength() == 0)
        return false;
    // _rmdir refuses a folder that still has entries, so without filesToo only an empty folder is
    // deleted.
    if (!filesToo)
        return _rmdir(Text(base)) == 0;

    // Links below the folder (junctions, symbolic links) are neither entered
    // nor deleted: what they point to lies outside the folder, and some
    // systems delete a link's target instead of the link. A folder that
    // holds one therefore stays, and the result is false.
    SString pattern = base + "\\*.*";
    // Files go first, because _rmdir takes only empty folders. The list is complete before the
    // first delete, so the search never walks a folder that is changing. Hidden files are
    // included, as NOHIDDEN is not set.
    SStringArray files;
    FindEntries(&files, Text(pattern), SUBDIRS | FILES, nullptr, nullptr, false);
    for (int i = 0; i < files.GetCount(); ++i) {
        // The first file that cannot be deleted, such as a read-only one, ends the work. Files
        // deleted before it are not brought back.
        if (!DeleteFile(Text(files.Get(i))))
            return false;
    }

    SStringArray folders;
    FindEntries(&folders, Text(pattern), SUBDIRS | DIRS, nullptr, nullptr, false);
    // Deeper folders first: a stable insertion sort by descending part count.
    int n = folders.GetCount();
    // Holds the part count of the folder at the same index, so each move in one array must be
    // repeated in the other.
    SArray<int> depth;
    for (int i = 0; i < n; ++i) {
        SPath p(Text(folders.Get(i)));
        depth.Add(p.GetPartCount());
    }
    // The search lists a folder before its contents, but _rmdir needs the contents gone first.
    // Entries before i are already in order, and each deeper one moves ahead of the shallower:
    // depths 3, 4, 3, 5 become 4, 3, 3, 5 and then 5, 4, 3, 3. The strict comparison keeps equals
    // in their old order.
    for (int i = 1; i < n; ++i) {
        int j = i;
        while (j > 0 && depth.Get(j - 1) < depth.Get(i))
            --j;
        if (j == i)
            continue;
        folders.Move(i, j, 1);
        depth.Move(i, j, 1);
    }
    for (int i = 0; i < n; ++i) {
        // The search ends folder names with a backslash, which is taken off before _rmdir gets the
        // name.
        if (_rmdir(Text(WithoutTrailingSeparator(Text(folders.Get(i))))) != 0)
            return false;
    }
    return _rmdir(Text(base)) == 0;
}

bool SDisk::CopyFolder(const char* src, const char* trg)
{
    SPath source, target;
    source.SetAsFolder(src);
    target.SetAsFolder(trg);
    if (!source.IsValid() || !target.IsValid())
        return false;
    // The source's part count tells JoinParts how much of each entry's path to leave off, so that
    // the rest can be put behind the target folder.
    int k = source.GetPartCount();
    SStringArray entries;
    SString pattern = source.Get() + "*.*";
    // NODIR_FILES and NODIR_SUBDIRS together let only empty folders into the list. Other folders
    // need no entry, since they are created as parents of what they hold: "a\b.txt" brings "a"
    // with it.
    Find(&entries, Text(pattern), SUBDIRS | DIRS | FILES | NODIR_FILES | NODIR_SUBDIRS);
    SString targetFolder = target.Get();
    // A file that cannot be copied (locked by another program, a full disk)
    // does not stop the others, but the copy as a whole reports failure.
    bool complete = true;
    for (int i = 0; i < entries.GetCount(); ++i) {
        SString entry = entries.Get(i);
        SPath entryPath(Text(entry));
        SString destination = targetFolder + Text(entryPath.JoinParts(-1, k - 1, false, '\\'));
        // Only folders are listed with a final separator, which is how the two kinds are told
        // apart here.
        if (EndsWithSeparator(Text(entry))) {
            if (!CreateFolder(Text(destination), true))
                complete = false;
            continue;
        }
        CreateParentFolder(Text(destination));
        if (!CopyReplacing(*this, Text(entry), Text(destination)))
            complete = false;
    }
    return complete;
}

bool SDisk::RenameFolder(const char* curFolder, const char* newFolder)
{
    // rename takes files and folders alike, so the IsFolder test limits it to folders. On Windows
    // it fails when the new name is already in use.
    return IsFolder(curFolder) && newFolder && rename(curFolder, newFolder) == 0;
}

bool SDisk::ShellOpenFolder(const char* folder, int showCommand)
{
    if (!IsFolder(folder))
        return false;
    return ShellRun("open", folder, nullptr, nullptr, showCommand, nullptr);
}

bool SDisk::ShellExploreFolder(const char* folder, int showCommand)
{
    if (!folder)
        return false;
    return ShellRun("explore", folder, nullptr, nullptr, showCommand, nullptr);
}

// ---- Files ----

int SDisk::GetFileSize(const char* file)
{
    if (!file || !*file)
        return -1;
    SFilePath stream;
    // The size is read from an opened stream, so a file that cannot be opened gives -1. An empty
    // file gives 0, which keeps the two apart.
    if (!stream.Open(file, false, false, true, false))
        return -1;
    return stream.GetSize();
}

bool SDisk::DeleteFile(const char* file)
{
    // The system refuses to delete a read-only file. DeleteFolder passes such a refusal on as its
    // own failure.
    return file && ::DeleteFileA(file) != 0;
}

bool SDisk::RenameFile(const char* curPath, const char* newPath)
{
    return IsFile(curPath) && newPath && rename(curPath, newPath) == 0;
}

bool SDisk::CopyFile(const char* srcPath, const char* trgPath, bool overwrite, bool makeFolder)
{
    if (!srcPath || !trgPath)
        return false;
    if (makeFolder)
        CreateParentFolder(trgPath);
    // TRUE makes the system refuse an existing target as part of the copy itself, so no separate
    // test is needed that another program could overtake.
    if (!overwrite)
        return ::CopyFileA(srcPath, trgPath, TRUE) != 0;
    return CopyReplacing(*this, srcPath, trgPath);
}

bool SDisk::MoveFile(const char* curPath, const char* newPath, bool overwrite, bool makeFolder)
{
    if (!IsFile(curPath) || !newPath)
        return false;
    if (makeFolder)
        CreateParentFolder(newPath);
    // MoveFileA does not replace an existing file, so the target has to be deleted first. The
    // IsFile test keeps this from touching a folder of that name.
    if (overwrite && IsFile(newPath))
        ::DeleteFileA(newPath);
    return ::MoveFileA(curPath, newPath) != 0;
}

bool SDisk::GetFileDates(const char* path, STimer* write, STimer* create, STimer* access,
                         bool isLocal)
{
    if (!path || !*path)
        return false;
    WIN32_FIND_DATAA data;
    // The times come from the directory entry, so the file itself need not be opened. The handle
    // is closed at once, as only the first match is used.
    HANDLE handle = FindFirstFileA(path, &data);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FindClose(handle);

    // times and targets run in parallel in the order write, create, access, so the same index must
    // mean the same date in both.
    FILETIME* times[3] = {&data.ftLastWriteTime, &data.ftCreationTime,
                          &data.ftLastAccessTime};
    STimer* targets[3] = {write, create, access};
    for (int i = 0; i < 3; ++i) {
        // Starting with a copy keeps the UTC time when no local time is wanted or the conversion
        // fails.
        FILETIME time = *times[i];
        if (isLocal)
            FileTimeToLocalFileTime(times[i], &time);
        SYSTEMTIME st;
        // A null target is a date the caller does not want. A time that cannot be converted leaves
        // its target as it was, and the result is still true.
        if (!targets[i] || !FileTimeToSystemTime(&time, &st))
            continue;
        targets[i]->SetDateTime(st.wDay, st.wMonth, st.wYear, st.wHour, st.wMinute,
                                st.wSecond, st.wMilliseconds);
    }
    return true;
}

SString SDisk::GetShortPath(const char* path)
{
    if (!path)
        return SString("");
    DWORD n = GetShortPathNameA(path, buffer, 260);
    // A result of 260 or more is the size needed, not a filled buffer. The call also fails for a
    // path that does not exist.
    if (n == 0 || n >= 260)
        return SString("");
    return SString(buffer);
}

uint32_t SDisk::CalculateCRC32(const char* path)
{
    SFilePath stream;
    // 0 is also the answer when the file cannot be opened, so the result alone does not show that
    // it was read.
    uint32_t crc = 0;
    if (path && stream.Open(path, false, false, true, false))
        stream.CalculateCRC32(crc);
    return crc;
}

SString SDisk::CalculateMD5(const char* path)
{
    SFilePath stream;
    // An empty text means that the file could not be opened, which tells this case apart from a
    // digest.
    if (!path || !stream.Open(path, false, false, true, false))
        return SString("");
    return stream.CalculateMD5();
}

SString SDisk::CalculateSHA1(const char* path)
{
    SFilePath stream;
    if (!path || !stream.Open(path, false, false, true, false))
        return SString("");
    return stream.CalculateSHA1();
}

int SDisk::GetAttribute(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return -1;
    // The mask keeps the read-only (1), hidden (2) and system (4) bits, so a hidden system file
    // gives 6. With -1 for failure, a negative result cannot be a set of attributes.
    return int(data.dwFileAttributes & 7);
}

bool SDisk::SetAttribute(const char* path, int attributes)
{
    if (!path)
        return false;
    // The attributes are replaced, not added to: a bit that is to stay must be passed again, and
    // others such as the archive bit are cleared.
    DWORD bits = DWORD(attributes & 7);
    // No bit left means a plain file, which the system spells as NORMAL.
    return SetFileAttributesA(path, bits ? bits : FILE_ATTRIBUTE_NORMAL) != 0;
}

bool SDisk::HasReadOnlyAttribute(const char* path)
{
    int a = GetAttribute(path);
    // -1 has every bit set, so without the sign test a missing file would pass as read-only. The
    // hidden and system tests need it for the same reason.
    return a >= 0 && (a & ATTRIBUTE_READONLY);
}

bool SDisk::HasHiddenAttribute(const char* path)
{
    int a = GetAttribute(path);
    return a >= 0 && (a & ATTRIBUTE_HIDDEN);
}

bool SDisk::HasSystemAttribute(const char* path)
{
    int a = GetAttribute(path);
    return a >= 0 && (a & ATTRIBUTE_SYSTEM);
}

bool SDisk::ShellDelete(const char* path, HWND owner, bool visible, bool hasConfirm)
{
    SPath target;
    if (!path || target.Set(path) == SPath::INVALID)
        return false;
    target.DisableSlash(true);
    SString text = target.Get();
    // The shell takes a list of names ended by an empty one.
    int length = text.GetLength();
    // Two extra bytes hold the NUL of the name and the one that ends the list: "C:\a" takes 4 + 2
    // = 6. Without the second NUL the shell would read on and take what follows as more names to
    // delete.
    char* names = new char[length + 2];
    std::memcpy(names, Text(text), length);
    names[length] = 0;
    names[length + 1] = 0;

    SHFILEOPSTRUCTA op = {};
    op.hwnd = owner;
    op.wFunc = FO_DELETE;
    op.pFrom = names;
    // FOF_ALLOWUNDO asks for the recycle bin instead of a final delete. The two settings below are
    // independent: with visible off and hasConfirm on, the shell may still ask.
    op.fFlags = FOF_ALLOWUNDO;
    if (!visible)
        op.fFlags |= FOF_SILENT | FOF_NOERRORUI;
    if (!hasConfirm)
        op.fFlags |= FOF_NOCONFIRMATION;
    int result = SHFileOperationA(&op);
    delete[] names;
    // The call can return 0 although the user cancelled, so the aborted flag has to be tested as
    // well.
    return result == 0 && !op.fAnyOperationsAborted;
}

bool SDisk::ShellEmptyRecycle(HWND owner, bool visible, bool hasConfirm)
{
    DWORD flags = 0;
    if (!visible)
        flags |= SHERB_NOPROGRESSUI | SHERB_NOSOUND;
    if (!hasConfirm)
        flags |= SHERB_NOCONFIRMATION;
    // The null root path stands for the recycle bins of all drives.
    return SHEmptyRecycleBinA(owner, nullptr, flags) == S_OK;
}

// ---- Search ----

bool SDisk::FolderPasses(const SString& folder, int flags)
{
    // Judges a folder by its direct entries only, because the search below runs without SUBDIRS.
    // That search carries no NODIR flag either, so a nested call of this method returns at once
    // and the recursion ends. NOHIDDEN is passed on: a folder with only hidden files counts as
    // empty when hidden entries are skipped.
    const int nodir = NODIR_FILES | NODIR_NOFILES | NODIR_SUBDIRS | NODIR_NOSUBDIRS;
    if (!(flags & nodir))
        return true;
    int fileCount = 0;
    int folderCount = 0;
    SString pattern = folder + "\\*.*";
    Find(nullptr, Text(pattern), DIRS | FILES | (flags & NOHIDDEN), &fileCount, &folderCount);
    if ((flags & NODIR_FILES) && fileCount != 0)
        return false;
    if ((flags & NODIR_NOFILES) && fileCount == 0)
        return false;
    if ((flags & NODIR_SUBDIRS) && folderCount != 0)
        return false;
    if ((flags & NODIR_NOSUBDIRS) && folderCount == 0)
        return false;
    return true;
}

int SDisk::Find(SStringArray* list, const char* pattern, int flags, int* fileCounter,
                int* folderCounter)
{
    // A search from outside goes through links; DeleteFolder calls FindEntries itself in order to
    // turn that off.
    return FindEntries(list, pattern, flags, fileCounter, folderCounter, true);
}

// Without a "*" the pattern is answered in one pass, the list gets bare names, and SUBDIRS has no
// effect. With one, the first pass only gathers the names that match; ScanFolder then walks the
// whole folder, so that it also reaches subfolders whose own names do not match, and lists names
// with the folder part in front.
int SDisk::FindEntries(SStringArray* list, const char* pattern, int flags, int* fileCounter,
                       int* folderCounter, bool throughLinks)
{
    if (!pattern || !(flags & (DIRS | FILES)))
        return 0;
    const int nodir = NODIR_FILES | NODIR_NOFILES | NODIR_SUBDIRS | NODIR_NOSUBDIRS;
    // The NODIR flags filter folders, so they mean nothing without DIRS. A contradictory pair,
    // such as NODIR_FILES with NODIR_NOFILES, can pass no folder; DIRS is then dropped, which
    // leaves a search for files or nothing at all.
    if (!(flags & DIRS)) {
        flags &= ~nodir;
    } else if (((flags & NODIR_FILES) && (flags & NODIR_NOFILES)) ||
               ((flags & NODIR_SUBDIRS) && (flags & NODIR_NOSUBDIRS))) {
        flags &= ~(DIRS | nodir);
        if (!(flags & FILES))
            return 0;
    }

    SString text(pattern);
    int backslash = text.ReverseFind('\\', -1);
    int forward = text.ReverseFind('/', -1);
    // The later of the two separators splits folder and name: "C:\dir\*.txt" has it at 6, giving
    // "C:\dir\" and "*.txt". With none, cut is -1, the folder part is empty and the name part is
    // the whole pattern.
    int cut = backslash > forward ? backslash : forward;
    SString folderPart = text.Left(cut + 1);
    SString namePattern = text.Mid(cut + 1, -1);
    bool wildcard = namePattern.FindChar('*', 0, -1) >= 0;
    bool noHidden = (flags & NOHIDDEN) != 0;

    int total = 0;
    SStringArray pending;
    DirectoryScan first(pattern, noHidden, !throughLinks);
    while (const WIN32_FIND_DATAA* entry = first.Next()) {
        bool folder = IsDirectory(*entry);
        if (folder ? !(flags & DIRS) : !(flags & FILES))
            continue;
        if (wildcard) {
            pending.Insert(entry->cFileName, -1, 1);
            continue;
        }
        if (folder) {
            if (!FolderPasses(folderPart + entry->cFileName, flags))
                continue;
            SString name(entry->cFileName);
            name += '\\';
            if (list)
                list->Insert(Text(name), -1, 1);
            if (folderCounter)
                ++*folderCounter;
        } else {
            if (list)
                list->Insert(entry->cFileName, -1, 1);
            if (fileCounter)
                ++*fileCounter;
        }
        ++total;
    }
    if (!wildcard)
        return total;
    return total + ScanFolder(list, folderPart, namePattern, flags, pending, fileCounter,
                              folderCounter, throughLinks);
}

// The second pass of a wildcard search: the folder's entries in directory
// order, keeping those the first pass matched and descending into folders.
int SDisk::ScanFolder(SStringArray* list, const SString& folderPart,
                      const SString& namePattern, int flags, SStringArray& pending,
                      int* fileCounter, int* folderCounter, bool throughLinks)
{
    int total = 0;
    SString all = folderPart + "*.*";
    DirectoryScan scan(Text(all), (flags & NOHIDDEN) != 0, !throughLinks);
    while (const WIN32_FIND_DATAA* entry = scan.Next()) {
        SString path = folderPart + entry->cFileName;
        if (!IsDirectory(*entry)) {
            int index = pending.Find(entry->cFileName, 0, -1);
            if (index < 0)
                continue;
            // A name is taken out of pending once it is found, which shortens the later lookups
            // and lets each match be listed once.
            pending.DeleteAt(index, 1);
            if (list)
                list->Insert(Text(path), -1, 1);
            if (fileCounter)
                ++*fileCounter;
            ++total;
            continue;
        }
        if (flags & DIRS) {
            int index = pending.Find(entry->cFileName, 0, -1);
            if (index >= 0) {
                // The name is removed even if FolderPasses then rejects the folder, because its
                // match has been dealt with either way.
                pending.DeleteAt(index, 1);
                if (FolderPasses(path, flags)) {
                    SString listed = path + "\\";
                    if (list)
                        list->Insert(Text(listed), -1, 1);
                    if (folderCounter)
                        ++*folderCounter;
                    ++total;
                }
            }
        }
        // The descent does not depend on whether the folder matched or passed the filter:
        // "C:\d\*.txt" goes on as "C:\d\sub\*.txt" although "sub" does not match.
        if (flags & SUBDIRS) {
            SString sub = path + "\\";
            sub += Text(namePattern);
            // The counters are not handed down, so they describe the top folder alone, while the
            // returned total includes the levels below. FolderPasses reads the counters.
            total += FindEntries(list, Text(sub), flags, nullptr, nullptr, throughLinks);
        }
    }
    return total;
}

int SDisk::FindEx(SStringArray* list, const char* pattern, bool subFolders, bool folders,
                  bool files, bool hidden, bool onlyEmptyFolders)
{
    int flags = 0;
    if (subFolders)
        flags |= SUBDIRS;
    if (folders)
        flags |= DIRS;
    if (files)
        flags |= FILES;
    // The parameter says whether hidden entries are wanted, the flag says that they are not, hence
    // the negation.
    if (!hidden)
        flags |= NOHIDDEN;
    // A folder without files and without subfolders is an empty one. The two flags act only
    // together with folders, since FindEntries drops them when DIRS is not set.
    if (onlyEmptyFolders)
        flags |= NODIR_FILES | NODIR_SUBDIRS;
    return Find(list, pattern, flags);
}

// ---- Temporary names ----

SString SDisk::GetSysTempFile()
{
    bool saved = slash;
    slash = false;
    SString folder = GetTempFolder();
    slash = saved;
    // With 0 as its number GetTempFileNameA picks a free name and creates an empty file under it,
    // which reserves the name. Deleting that file is up to the caller.
    if (folder.GetLength() == 0 || !GetTempFileNameA(Text(folder), "tmp", 0, buffer))
        return SString("");
    return SString(buffer);
}

SString SDisk::GetTempFile(const char* folder, const char* base, const char* extension)
{
    if (!IsFolder(folder))
        return SString("");
    SString suffix("");
    if (extension && *extension) {
        suffix = ".";
        suffix += extension;
    }
    // The separator goes in whenever the folder text lacks one, whatever the
    // slash flag: the folder text "C:\dir" must not give "C:\dirtmp.tmp".
    SString stem(folder);
    if (!EndsWithSeparator(folder))
        stem += '\\';
    stem += base ? base : "";

    // Each candidate is created exclusively, so that two callers never get
    // the same name: the name is the caller's once the create succeeded.
    for (int attempt = 0; attempt <= 1000; ++attempt) {
        // The first attempt uses the plain name: folder "C:\dir", base "a" and extension "tmp"
        // give "C:\dir\a.tmp". Later ones add a number before the extension; a rand() of 16384
        // gives 500000 and so "C:\dir\a500000.tmp".
        SString candidate = stem;
        if (attempt > 0) {
            int n = int(double(rand()) / 32768.0 * 1000000.0);
            candidate += Text(IntToString(n));
        }
        candidate += Text(suffix);
        HANDLE file = ::CreateFileA(Text(candidate), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            // The empty file stays behind to hold the name. The handle was opened without sharing,
            // so it must be closed before the caller can open or overwrite the file.
            CloseHandle(file);
            return candidate;
        }
        // Only a name already in use is worth another attempt. Other errors, such as missing
        // rights, would come back for the next name too.
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return SString("");
    }
    return SString("");
}

// ---- Files made from scratch ----

bool SDisk::CreateFile(const char* file, bool overwrite, bool folderToo, int resourceId)
{
    if (!file || !*file)
        return false;
    if (folderToo)
        CreateParentFolder(file);
    if (!overwrite && IsFile(file))
        return false;
    SFileSave stream(file);
    if (!stream.IsOpen())
        return false;
    // With resource 0 nothing is written, and the commit below makes an empty file.
    if (resourceId != 0)
        LoadResourceToFile("BINARY", GetInstanceHandle(), WORD(resourceId), &stream);
    return stream.Commit();
}

// Writes the archive from front to back: each file's header and data, then the directory, then the
// end record. The entries stay in memory because the directory repeats what was found while
// writing. One file that cannot be opened, has no usable name or comes out short fails the whole
// archive.
bool SDisk::CreateZip(const char* zip, SStringArray* files, int iPart)
{
    if (!files || files->GetCount() == 0 || !zip || !*zip)
        return false;
    SFileSave archive(zip);
    if (!archive.IsOpen())
        return false;
    if (iPart < 0)
        iPart = 0;

    int count = files->GetCount();
    SArray<ZipEntry*> entries;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        SPath path(Text(files->Get(i)));
        ZipEntry* e = new ZipEntry;
        // The array takes the entry before anything can fail, so the loop at the end frees it
        // after a break as well.
        entries.Add(e);
        e->name = SafeEntryName(path.JoinParts(-1, iPart, false, '\\'));
        SFilePath source;
        if (e->name.GetLength() == 0 ||
            !source.Open(Text(files->Get(i)), false, false, true, false)) {
            ok = false;
            break;
        }
        e->size = uint32_t(source.GetSize());
        e->crc = 0;
        // The CRC stands in the header ahead of the data, so the file is read twice: once for the
        // checksum and, after Begin has gone back to the start, once for the copy.
        source.CalculateCRC32(e->crc);
        source.Begin();
        // This must be read before the header is written, since the directory record has to point
        // to the header's first byte.
        e->offset = uint32_t(archive.GetPosition());
        // A byte count that differs from the size in the header, as when the file changed between
        // the two reads, makes the archive fail.
        ok = WriteLocalHeader(archive, *e) &&
             archive.WriteFile(&source, -1) == int(e->size);
        source.Close();
    }
    // The directory begins where the last file's data ends. One 5-byte file named "a.txt" takes 30
    // + 5 + 5, so the directory starts at 40; it is 46 + 5 = 51 bytes long, and with the end
    // record the archive has 113.
    uint32_t directoryOffset = uint32_t(archive.GetPosition());
    for (int i = 0; i < entries.GetCount() && ok; ++i)
        ok = WriteCentralHeader(archive, *entries.Get(i));
    if (ok) {
        uint32_t directorySize = uint32_t(archive.GetPosition()) - directoryOffset;
        ok = WriteEndRecord(archive, uint32_t(count), directorySize, directoryOffset);
    }
    for (int i = 0; i < entries.GetCount(); ++i)
        delete entries.Get(i);
    // A failed archive is dropped; an older one under the name stays.
    return ok && archive.Commit();
}

bool SDisk::CreateShortcut(const char* path, const char* src, const char* description,
                           bool folderToo)
{
    if (!path || !*path || !src)
        return false;
    if (folderToo)
        CreateParentFolder(path);
    // The calling thread must have COM initialised, otherwise no link object can be created and
    // the result is false.
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IShellLinkA, reinterpret_cast<void**>(&link))))
        return false;
    IPersistFile* file = nullptr;
    // The link's data is set through one interface and saved through the other. Each holds its own
    // reference, so both are released, and on failure here only the first exists.
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        link->Release();
        return false;
    }
    SPath target(src);
    link->SetPath(Text(target.Get()));
    link->SetWorkingDirectory(Text(target.GetRootAndFolder()));
    link->SetDescription(description ? description : "");
    SString shortcut(path);
    // IPersistFile takes a wide text. The array belongs to this method, which frees it once the
    // file is saved.
    wchar_t* wide = shortcut.ToWide();
    HRESULT saved = file->Save(wide, TRUE);
    delete[] wide;
    file->Release();
    link->Release();
    return SUCCEEDED(saved);
}

bool SDisk::Execute(const char* path, const char* args, bool wait, bool chgCurdir,
                    int showCommand)
{
    if (!path)
        return false;
    SString folder("");
    if (chgCurdir) {
        SPath p(path);
        folder = p.GetRootAndFolder();
    }
    if (!wait)
        return ShellRun("open", path, args, Text(folder), showCommand, nullptr);
    HANDLE process = nullptr;
    if (!ShellRun("open", path, args, Text(folder), showCommand, &process))
        return false;
    // A start without a process handle still counts as success, but there is nothing to wait for.
    // The wait has no time limit, and the calling thread handles no window messages during it.
    if (process) {
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
    return true;
}

// ---- Temporary disk streams ----

// A disk stream on a new temporary file: the name comes from the disk
// services, and closing the stream deletes the file.
bool SFilePath::OpenTemp()
{
    // A file that the stream still has open is let go before a new one is attached.
    Close();
    SDisk disk;
    SString name = disk.GetSysTempFile();
    if (name.GetLength() == 0)
        return false;
    // GetSysTempFile has already created the file, so it has to be deleted when the stream cannot
    // be opened on it.
    if (!Open(Text(name), true, true, true, false)) {
        ::DeleteFileA(Text(name));
        return false;
    }
    // The name moves from path to tempPath and the stream is marked temporary only now, when the
    // open has succeeded.
    path = "";
    tempPath = name;
    isTemp = true;
    return true;
}
