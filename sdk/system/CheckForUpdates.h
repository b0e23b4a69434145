// The update check: asks the update service whether a newer version is
// out and, when the user agrees, starts the updater beside the program.
#pragma once

#include <windows.h>

// True when the updater was started (with ask false: when an update is
// available). The updater gets the package size, the package URL, the
// program's folder and the program's path. Boxes say why nothing happened
// unless quiet; the question is asked whenever ask is true.
bool CheckForUpdates(HWND owner, const char* checkUrl, const char* currentVersion, bool quiet, bool ask);
