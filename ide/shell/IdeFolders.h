// The folders the IDE keeps beside its own program file (never beside the
// first command-line argument, which the starter chooses), and the plug-in
// modules installed there.
#pragma once

#include "SString.h"

class SStringArray;

// The IDE's own folder with a final backslash.
SString GetIdeFolder();
SString GetIdeSubFolder(const char* relative);
// Every Extensions\*.ext, then every PokApps\*.pok of the folder given
// (the IDE's folder when null); answers how many were added.
int ListInstalledModules(SStringArray* modules, const char* ideFolder = nullptr);
