// The program's command line and paths as the SDK keeps them: split once, at
// the first read through these accessors (before or after SDK start-up).
#pragma once

#include <windows.h>

#include "SString.h"

// Has the command line split again at its next read; in a plug-in module
// also records the module's file as the module path.
void InitCommandLine(HINSTANCE instance, bool inModule);
// Splits a command line as start-up does (the program first); false when it
// cannot be split.
class SStringArray;
bool SplitCommandLineText(const char* line, SStringArray* arguments);

// Forgets the arguments and paths (SDK shutdown).
void ClearCommandLine();

// Arguments after the program itself.
int GetArgumentCount();
// Argument index (0 = the first after the program); enclosing double quotes
// removed with the flag; empty for an index out of range.
SString GetArgument(int index, bool removeQuotes);
bool HasArgument(const char* text, bool caseSensitive);

SString GetAppPath();
// The running program's own file, from the system rather than from the
// command line (whose first argument the starter chooses); empty when the
// path does not fit.
SString GetProgramFilePath();
// Its folder, with a final backslash.
SString GetProgramFileFolder();
SString GetAppFolder();
SString GetModulePath();
