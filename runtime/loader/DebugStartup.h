// The start-up file of a test run, debug.xml in the project folder: the IDE
// writes it before it starts the test-run program, which reads it as its
// only input. Both sides share this one reader and writer.
#pragma once

#include <windows.h>

#include "SString.h"
#include "SStringArray.h"

struct DebugStartup {
    SString path;            // the project file
    SString version;         // the version's name
    HWND window = nullptr;   // the IDE's debug window
    unsigned verify = 0;     // the version's run-time check bits
    SStringArray keywords;
    SStringArray resources;  // relative to the project's res folder
    SStringArray includes;
    SStringArray modules;
    SStringArray breakpoints; // "kind*line*file", lines from 1
};

extern const char kDebugStartupName[];  // "debug.xml"

// Writes the file through a temporary one that replaces the old file only
// once complete; false when any step fails.
bool WriteDebugStartup(const char* file, const DebugStartup& startup);

// Reads the file. It is outside input: false for a missing file, a missing
// element, a handle or number that is not plain decimal, a resource name
// that could leave the res folder, or a breakpoint that is not
// "kind*line*file" with kind 0 or 1 and a line from 1.
bool ReadDebugStartup(const char* file, DebugStartup* startup);

// A resource name that stays inside its folder: relative, no drive, no "..".
bool IsSafeResourceName(const char* name);

// A breakpoint entry split; false when malformed.
bool ParseBreakpointEntry(const char* entry, int* kind, int* line, SString* file);
