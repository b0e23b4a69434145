// Rules for paths that come from outside (a downloaded package, a command
// line): whether a name may be written below a folder, and the full form
// of a path to compare with a folder.
#pragma once

#include "SString.h"

// A relative name of parts joined by backslashes (or slashes) that stays
// below any folder and names an ordinary file there: no empty name or part,
// no root, drive or colon, no "." or ".." part, no control byte or character
// that Windows refuses in names, no device name (CON, NUL, COM1 .. with or
// without an extension), no part that ends in a dot or a blank.
bool IsSafeEntryName(const char* name);

// "X:\..." or "\\server\share\...".
bool IsFullPath(const char* path);

// The system's full, normalised form of path; empty when it has none.
SString GetFullPathText(const char* path);

// Whether the full path lies below folder (a full path, with or without a
// final backslash), compared without regard to case.
bool IsPathInsideFolder(const char* path, const char* folder);
