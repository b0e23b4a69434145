// File-system services: special folders and drives, folders, files and
// their attributes, dates and digests, the recursive search, temporary
// names, a ZIP writer of stored entries, shortcuts and the shell.
// One object serves one thread at a time (its work buffer and slash flag).
#pragma once

#include <windows.h>

#include <cstdint>

#include "SString.h"
#include "SStringArray.h"

class STimer;

class SDisk {
public:
    // Search flags of SDisk::Find.
    static const int SUBDIRS = 1;
    // Each flag is a bit of its own, so a search combines them with |: SUBDIRS, FILES and NOHIDDEN
    // make 1 + 4 + 8 = 13. A new flag has to take a free bit, 256 or above.
    static const int DIRS = 2;
    static const int FILES = 4;
    static const int NOHIDDEN = 8;
    static const int NODIR_FILES = 16;
    static const int NODIR_NOFILES = 32;
    static const int NODIR_SUBDIRS = 64;
    static const int NODIR_NOSUBDIRS = 128;

    // Attribute bits: the low three bits of the Windows file attributes.
    static const int ATTRIBUTE_READONLY = 1;
    static const int ATTRIBUTE_HIDDEN = 2;
    // Read-only and hidden together read as 3, so test for one attribute with & and not with ==.
    static const int ATTRIBUTE_SYSTEM = 4;

    SDisk();
    virtual ~SDisk();

    // Special folders and drives.
    SString GetCookiesFolder();
    SString GetDesktopFolder();
    SString GetDocumentFolder();
    SString GetFavoritesFolder();
    SString GetFontFolder();
    SString GetProgramFilesFolder();
    SString GetRecentFolder();
    SString GetStartMenuFolder();
    SString GetQuickLaunchFolder();
    // The current user's roaming application data.
    SString GetAppDataFolder();
    SString GetSystemFolder();
    SString GetWindowsFolder();
    SString GetTempFolder();
    SString GetCurDrive();
    // Windows keeps one current directory for the whole process, so a thread with an SDisk of its
    // own still sees changes made by other threads.
    SString GetCurFolder();
    int GetDriveList(SStringArray* list);
    SString GetDriveName(char drive);
    uint32_t GetDriveSerial(char drive);
    bool IsCDRomDrive(char drive);
    // Takes a path, unlike the three calls above, which take the drive as a single char.
    int GetDriveSpace(const char* path);
    int GetFreeDriveSpace(const char* path);

    // Folders.
    bool CreateFolder(const char* folder, bool subToo = true);
    bool DeleteFolder(const char* folder, bool filesToo = false);
    bool CopyFolder(const char* src, const char* trg);
    bool RenameFolder(const char* curFolder, const char* newFolder);
    bool IsFolder(const char* folder);
    bool ShellOpenFolder(const char* folder, int showCommand);
    bool ShellExploreFolder(const char* folder, int showCommand);

    // Files.
    bool IsFile(const char* path);
    bool IsExist(const char* path);
    int GetFileSize(const char* file);
    // windows.h defines CreateFile, DeleteFile, CopyFile and MoveFile as macros ending in A or W,
    // so these methods really carry those names. Including windows.h above keeps the names alike
    // in each source, provided all are built with the same UNICODE setting. A resourceId goes in
    // fourth place; given third, it would silently turn into folderToo.
    bool CreateFile(const char* file, bool overwrite = false, bool folderToo = false,
                    int resourceId = 0);
    bool DeleteFile(const char* file);
    bool RenameFile(const char* curPath, const char* newPath);
    // Overwrites by default, as MoveFile does, while CreateFile does not; pass false to keep an
    // existing target.
    bool CopyFile(const char* srcPath, const char* trgPath, bool overwrite = true,
                  bool makeFolder = false);
    bool MoveFile(const char* curPath, const char* newPath, bool overwrite = true,
                  bool makeFolder = false);
    // The dates come in the order write, create, access. The three pointers share one type, so the
    // compiler does not notice a swap.
    bool GetFileDates(const char* path, STimer* write, STimer* create, STimer* access,
                      bool isLocal = true);
    SString GetShortPath(const char* path);
    uint32_t CalculateCRC32(const char* path);
    SString CalculateMD5(const char* path);
    SString CalculateSHA1(const char* path);
    int GetAttribute(const char* path);
    bool SetAttribute(const char* path, int attributes);
    bool HasReadOnlyAttribute(const char* path);
    bool HasHiddenAttribute(const char* path);
    bool HasSystemAttribute(const char* path);
    bool ShellDelete(const char* path, HWND owner, bool visible = false,
                     bool hasConfirm = false);
    bool ShellEmptyRecycle(HWND owner, bool visible = false, bool hasConfirm = false);

    // Search, temporary names, archives, shortcuts, processes.
    int Find(SStringArray* list, const char* pattern, int flags, int* fileCounter = nullptr,
             int* folderCounter = nullptr);
    // Five bools in a row stand where Find takes one flags word; a flag constant passed here would
    // just convert to true.
    int FindEx(SStringArray* list, const char* pattern, bool subFolders, bool folders,
               bool files, bool hidden, bool onlyEmptyFolders);
    SString GetSysTempFile();
    SString GetTempFile(const char* folder, const char* base = "tmp",
                        const char* extension = "tmp");
    bool CreateZip(const char* zip, SStringArray* files, int iPart = 0);
    // The source comes second here but first in CopyFile and CopyFolder, and swapped arguments
    // still compile.
    bool CreateShortcut(const char* path, const char* src, const char* description = "",
                        bool folderToo = false);
    bool Execute(const char* path, const char* args = "", bool wait = false,
                 bool chgCurdir = false, int showCommand = SW_SHOWNORMAL);

    bool HasSlash() const { return slash; }

private:
    SString GetShellFolder(int csidl);
    SString WithSlash(const char* folder) const;
    bool Exists(const char* path);
    bool FolderPasses(const SString& folder, int flags);
    bool CreateParentFolder(const char* path);
    // Find, optionally leaving out links (entries with a reparse point)
    // altogether: not listed and not searched.
    int FindEntries(SStringArray* list, const char* pattern, int flags, int* fileCounter,
                    int* folderCounter, bool throughLinks);
    // pending is passed by reference, so entries that one call adds or removes are seen by the
    // next.
    int ScanFolder(SStringArray* list, const SString& folderPart, const SString& namePattern,
                   int flags, SStringArray& pending, int* fileCounter, int* folderCounter,
                   bool throughLinks);

    char buffer[1025];
    bool slash = true;
};
