// The test-run program Debug: runs a project from its sources, as the IDE
// describes it in debug.xml in the current folder, on the diagnostic engine,
// and reports to the IDE's debug window over the window data channel.
#pragma once

#include <windows.h>

struct SceneHooks;

// Exit codes: the program ran and ended, its sources did not compile, it
// could not be started, debug.xml was missing or bad.
enum DebugExitCode { DEBUG_EXIT_NORMAL = 0, DEBUG_EXIT_COMPILE = 1, DEBUG_EXIT_NOT_STARTED = 2,
                     DEBUG_EXIT_BAD_STARTUP = 3 };

// Reads the start-up file, compiles, runs and reports; the SDK must be
// started. Answers the exit code. scenes: the Direct3D frame and input
// hooks (null: none).
int RunDebugProgram(const char* startupFile, const SceneHooks* scenes);

// The whole program entry: SDK start-up, the run, SDK shutdown.
int RunDebugStandalone(HINSTANCE instance, int showCommand, const SceneHooks* scenes);
