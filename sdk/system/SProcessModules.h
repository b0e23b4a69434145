// Which running processes have a given file loaded, and waiting until none
// has: a program that replaces another's files waits for it to end first.
#pragma once

#include <windows.h>

// The number of loaded modules whose full path equals path (without regard
// to case), over every process this one may read; 0 when the processes
// cannot be listed.
int GetModuleProcessCount(const char* path);

// Checks at once and then every stepMs until no process has path loaded
// (true) or timeoutMs have passed (false).
bool WaitUntilModuleUnloaded(const char* path, DWORD timeoutMs, DWORD stepMs);

// Starts the program by its path (no arguments, a normal window, its own
// folder as the current one) as a new process, not through the shell.
bool StartProgramProcess(const char* path);
