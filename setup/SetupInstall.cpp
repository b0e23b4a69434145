/*
 * Turns a setup payload into files and shortcuts on disk. FormSetupTargets builds the folders from
 * the payload's name parts; InstallSetup then walks the file records twice, once to check and once
 * to copy, and makes the shortcuts last. Both walks start at filesAt and keep their own position,
 * which ReadFileRecord moves to a file's data and the loop moves past it. The steps hand back
 * false with the failure text already filled, so the first failure ends the installation and its
 * message reaches the caller.
 */
#include "SetupInstall.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <stdio.h>
#include <string.h>

#include "SetupPaths.h"

namespace {

// Returns false in every case, so a caller can report and leave in one statement. room must be at
// least 1: _snwprintf writes no closing zero when the text is cut, and the last place is set for
// that.
bool Fail(wchar_t* failure, int room, const wchar_t* what, const wchar_t* path)
{
    _snwprintf(failure, size_t(room), L"Setup failed: %ls%ls", what, path);
    failure[room - 1] = 0;
    return false;
}

// The joined path of every file, checked before anything is written.
bool CheckAllPaths(HANDLE file, const SetupPayload& payload, const SetupTargets& targets,
                   wchar_t* failure, int room)
{
    // The sizes the check saw: a file that changed since reads short.
    uint64_t end = payload.filesEnd;
    uint64_t position = payload.filesAt;
    for (uint32_t i = 0; i < payload.fileCount; i++) {
        uint32_t bytes = 0;
        wchar_t relative[kSetupTextRoom];
        wchar_t joined[MAX_PATH];
        // position now stands at the file's data. It is compared with end before the subtraction,
        // because the unsigned difference would wrap. With position 900, end 1000 and bytes 200,
        // the 100 bytes left are too few.
        if (!ReadFileRecord(file, &position, end, &bytes, relative, kSetupTextRoom) ||
            position > end || end - position < bytes)
            return Fail(failure, room, L"cannot read the setup file", L"");
        // A relative path can be plain and still be too long once the destination stands before
        // it, so both checks are needed.
        if (!IsPlainRelativePath(relative) ||
            !JoinInsideFolder(targets.destination, relative, joined, MAX_PATH))
            return Fail(failure, room, L"cannot write ", relative);
        position += bytes;
    }
    // The shortcut paths are formed here just to learn whether they fit; MakeShortcut forms them
    // again.
    wchar_t link[MAX_PATH];
    if (targets.startMenuFolder[0] &&
        !FormShortcutPath(payload, targets.startMenuFolder, link, MAX_PATH))
        return Fail(failure, room, L"cannot create a shortcut in ", targets.startMenuFolder);
    if (targets.desktopFolder[0] && !FormShortcutPath(payload, targets.desktopFolder, link, MAX_PATH))
        return Fail(failure, room, L"cannot create a shortcut in ", targets.desktopFolder);
    return true;
}

// The result of CreateFolderTree is not looked at: when the folder is missing, creating the file
// in CopyOneFile fails and names the path.
void MakeParentFolder(const wchar_t* path)
{
    wchar_t folder[MAX_PATH];
    wcsncpy(folder, path, MAX_PATH - 1);
    folder[MAX_PATH - 1] = 0;
    wchar_t* slash = wcsrchr(folder, L'\\');
    if (!slash)
        return;
    slash[1] = 0;
    CreateFolderTree(folder);
}

// The caller sets *readFailed to false beforehand; it becomes true for a failed read and stays as
// it was for a failed write, which lets CopyOneFile name the right file.
bool CopyContent(HANDLE setup, uint64_t position, uint32_t size, HANDLE target, bool* readFailed)
{
    // The buffer is shared by all calls, so two copies must not run at the same time.
    static char buffer[kSetupCopyBuffer];
    uint32_t left = size;
    // A size of 0 skips the loop and leaves an empty file. A size of two and a half buffers takes
    // two full pieces and a half one.
    while (left > 0) {
        DWORD piece = left < uint32_t(sizeof buffer) ? left : DWORD(sizeof buffer);
        if (!ReadExactly(setup, position, buffer, piece)) {
            *readFailed = true;
            return false;
        }
        DWORD written = 0;
        if (!WriteFile(target, buffer, piece, &written, nullptr) || written != piece)
            return false;
        position += piece;
        left -= piece;
    }
    return true;
}

bool CopyOneFile(HANDLE setup, uint64_t position, uint32_t size, const wchar_t* path,
                 wchar_t* failure, int room)
{
    MakeParentFolder(path);
    // An existing file is replaced, and nobody else can open the target while it is written.
    HANDLE target = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE)
        return Fail(failure, room, L"cannot write ", path);
    bool readFailed = false;
    bool copied = CopyContent(setup, position, size, target, &readFailed);
    // The target is closed before any result is looked at, so no failure leaves the handle open. A
    // failed close counts as a failed write.
    bool closed = CloseHandle(target) != 0;
    if (readFailed)
        return Fail(failure, room, L"cannot read the setup file", L"");
    if (!copied || !closed)
        return Fail(failure, room, L"cannot write ", path);
    return true;
}

bool CopyFiles(HANDLE file, const SetupPayload& payload, const SetupTargets& targets,
               SetupProgress* progress, wchar_t* failure, int room)
{
    uint64_t end = payload.filesEnd;
    uint64_t position = payload.filesAt;
    for (uint32_t i = 0; i < payload.fileCount; i++) {
        uint32_t bytes = 0;
        wchar_t relative[kSetupTextRoom];
        wchar_t joined[MAX_PATH];
        // The record is checked again because the setup is read anew here and could differ from
        // what CheckAllPaths saw.
        if (!ReadFileRecord(file, &position, end, &bytes, relative, kSetupTextRoom) ||
            position > end || end - position < bytes)
            return Fail(failure, room, L"cannot read the setup file", L"");
        if (!JoinInsideFolder(targets.destination, relative, joined, MAX_PATH))
            return Fail(failure, room, L"cannot write ", relative);
        wchar_t label[MAX_PATH + 16];
        // Eight characters before the path, three after it and the closing zero fit in the 16
        // extra places.
        _snwprintf(label, MAX_PATH + 16, L"Copying %ls...", relative);
        label[MAX_PATH + 15] = 0;
        // The share is shown before the file is copied: four files give 0, 25, 50 and 75, and
        // InstallSetup shows 100 at the end.
        if (progress)
            progress->ShowProgress(int(double(i) / double(payload.fileCount) * 100.0), label);
        if (!CopyOneFile(file, position, bytes, joined, failure, room))
            return false;
        position += bytes;
    }
    return true;
}

bool CreateShellLink(const SetupPayload& payload, const SetupTargets& targets,
                     const wchar_t* linkPath)
{
    wchar_t program[MAX_PATH];
    if (!JoinInsideFolder(targets.destination, payload.programPart, program, MAX_PATH))
        return false;
    wchar_t description[kSetupTextRoom * 2];
    _snwprintf(description, kSetupTextRoom * 2, L"%ls %ls", payload.wideTexts[SETUP_NAME],
               payload.wideTexts[SETUP_VERSION]);
    description[kSetupTextRoom * 2 - 1] = 0;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return false;
    // Stays null unless QueryInterface succeeds. The chain below stops at its first failure, so
    // Save runs with a valid pointer and Release is called just for what was obtained.
    IPersistFile* file = nullptr;
    bool saved = SUCCEEDED(link->SetPath(program)) &&
                 SUCCEEDED(link->SetWorkingDirectory(targets.destination)) &&
                 SUCCEEDED(link->SetDescription(description)) &&
                 SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                 SUCCEEDED(file->Save(linkPath, TRUE));
    if (file)
        file->Release();
    link->Release();
    return saved;
}

bool MakeShortcut(const SetupPayload& payload, const SetupTargets& targets, const wchar_t* folder,
                  wchar_t* failure, int room)
{
    // An empty folder means the shortcut is not wanted, which counts as success.
    if (!folder[0])
        return true;
    wchar_t path[MAX_PATH];
    if (!FormShortcutPath(payload, folder, path, MAX_PATH))
        return Fail(failure, room, L"cannot create a shortcut in ", folder);
    // Needed because the Start Menu folder of a new application does not exist yet; if it cannot
    // be made, saving the link fails.
    CreateFolderTree(folder);
    if (!CreateShellLink(payload, targets, path))
        return Fail(failure, room, L"cannot create the shortcut ", path);
    return true;
}

}  // namespace

bool CreateFolderTree(const wchar_t* folder)
{
    // path is a copy that can be cut at each level and mended again.
    wchar_t path[MAX_PATH];
    if (!folder[0] || wcslen(folder) >= MAX_PATH)
        return false;
    wcscpy(path, folder);
    // Each level is made from the top down; an existing level is fine, and
    // a missing drive fails at its first level instead of recursing.
    for (wchar_t* p = path; *p; p++) {
        if (*p != L'\\' || p == path || p[-1] == L':' || p[-1] == L'\\')
            continue;
        *p = 0;
        CreateDirectoryW(path, nullptr);
        *p = L'\\';
    }
    CreateDirectoryW(path, nullptr);
    // CreateDirectoryW also fails for a folder that exists, so the attributes decide. A file of
    // that name gives false.
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FormShortcutPath(const SetupPayload& payload, const wchar_t* folder, wchar_t* path, int room)
{
    if (room <= 0)
        return false;
    path[0] = 0;
    return AppendText(path, room, folder) && AppendText(path, room, payload.namePart) &&
           AppendText(path, room, L".lnk") && int(wcslen(path)) <= kSetupPathLimit;
}

bool FormSetupTargets(const SetupPayload& payload, const SetupUserFolders& folders,
                      SetupTargets* targets)
{
    // Empties all three texts: AppendText needs that, and a shortcut folder left empty means no
    // shortcut.
    memset(targets, 0, sizeof *targets);
    const int room = MAX_PATH;
    wchar_t* destination = targets->destination;
    bool fits = AppendText(destination, room, folders.programFiles);
    const wchar_t* setupFolder = payload.wideTexts[SETUP_FOLDER];
    if (setupFolder[0]) {
        fits = fits && AppendText(destination, room, setupFolder);
        size_t length = wcslen(destination);
        // The setup folder may or may not bring its own backslash; the destination must end with
        // one for JoinInsideFolder.
        if (fits && length > 0 && destination[length - 1] != L'\\')
            fits = AppendText(destination, room, L"\\");
    } else {
        // Without an author that level is left out: North and Tool give North\Tool\, an empty
        // author gives Tool\.
        if (payload.authorPart[0])
            fits = fits && AppendText(destination, room, payload.authorPart) &&
                   AppendText(destination, room, L"\\");
        fits = fits && AppendText(destination, room, payload.namePart) &&
               AppendText(destination, room, L"\\");
    }
    if (payload.startMenu) {
        wchar_t* menu = targets->startMenuFolder;
        fits = fits && AppendText(menu, room, folders.programs);
        if (payload.authorPart[0])
            fits = fits && AppendText(menu, room, payload.authorPart) && AppendText(menu, room, L"\\");
        fits = fits && AppendText(menu, room, payload.namePart) && AppendText(menu, room, L"\\");
    }
    // The desktop gets no folder of its own; the shortcut lies directly in it.
    if (payload.desktop)
        fits = fits && AppendText(targets->desktopFolder, room, folders.desktop);
    return fits;
}

bool InstallSetup(HANDLE file, const SetupPayload& payload, const SetupTargets& targets,
                  SetupProgress* progress, wchar_t* failure, int failureRoom)
{
    failure[0] = 0;
    if (!CheckAllPaths(file, payload, targets, failure, failureRoom))
        return false;
    if (!CopyFiles(file, payload, targets, progress, failure, failureRoom))
        return false;
    if (progress)
        progress->ShowProgress(100, L"Done.");
    // The desktop shortcut is not tried when the Start Menu one fails.
    return MakeShortcut(payload, targets, targets.startMenuFolder, failure, failureRoom) &&
           MakeShortcut(payload, targets, targets.desktopFolder, failure, failureRoom);
}
