// SetupInstall: where a checked setup puts its files and shortcuts, and the
// installation itself. Every path is formed and checked against the
// destination before the first file is written; a failure names what could
// not be written or read.
#pragma once

#include <windows.h>

#include "SetupPayload.h"

struct SetupTargets {
    wchar_t destination[MAX_PATH];       // normalised, ends with a backslash
    wchar_t startMenuFolder[MAX_PATH];   // empty: no Start Menu shortcut
    wchar_t desktopFolder[MAX_PATH];     // empty: no desktop shortcut
};

// The user's folders as the shell reports them, each ending with a backslash.
struct SetupUserFolders {
    wchar_t programFiles[MAX_PATH];
    wchar_t programs[MAX_PATH];
    wchar_t desktop[MAX_PATH];
};

// What the installation shows while it runs.
class SetupProgress {
public:
    virtual ~SetupProgress() {}
    virtual void ShowProgress(int percent, const wchar_t* label) = 0;
};

// The default destination (Program Files, then the setup folder or the
// author's and the application's folder) and the shortcut folders the
// payload offers. False when one of them does not fit the path limit.
bool FormSetupTargets(const SetupPayload& payload, const SetupUserFolders& folders,
                      SetupTargets* targets);

// The shortcut file for a shortcut folder: the folder, the application's
// name part, ".lnk".
bool FormShortcutPath(const SetupPayload& payload, const wchar_t* folder, wchar_t* path,
                      int room);

// Copies the files of the checked payload under targets.destination, then
// makes the shortcuts of the folders that are set (COM must be initialised
// on the thread). False with failure filled ("Setup failed: ...") when a
// path leaves the destination, a file cannot be written, the setup cannot
// be read, or a shortcut cannot be made; files written before stay.
bool InstallSetup(HANDLE file, const SetupPayload& payload, const SetupTargets& targets,
                  SetupProgress* progress, wchar_t* failure, int failureRoom);

// Makes folder and its missing parents; true when it exists afterwards.
bool CreateFolderTree(const wchar_t* folder);
