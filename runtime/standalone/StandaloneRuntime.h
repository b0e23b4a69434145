// The standalone runtimes' entry: the program appended to the runtime's own
// file is loaded, started, driven from the SDK message loop with its Loop
// member as the idle step, stopped, and its extracted module files deleted.
// runtime and runtimedx share all of it; runtimedx adds its scene step.
#pragma once

#include <windows.h>

class PApp;
class SResource;

// The process exit codes: a normal end, a built file whose appended data is
// missing or damaged, a program that could not start, and one that a check
// of the engine stopped (a call on a deleted object, a division by zero).
enum RuntimeExitCode {
    RUNTIME_EXIT_NORMAL = 0,
    RUNTIME_EXIT_CORRUPTED = 1,
    RUNTIME_EXIT_NOT_STARTED = 2,
    RUNTIME_EXIT_STOPPED = 3
};

// What runtimedx adds to the loop: after a successful Loop call, advance
// the program's Direct3D scenes; before each message of the thread loop is
// dispatched, hand a render window's input to its scene. runtime has none
// (null).
struct SceneHooks {
    void (*step)(PApp* app);
    void (*input)(PApp* app, const MSG* msg);
};

// The idle step's argument: the program and the runtime's scene hooks.
struct RuntimeLoop {
    PApp* app;
    const SceneHooks* scenes;
};

// One idle step of the message loop: the application object's Loop member;
// a failed call quits the program, a successful one advances the scenes.
void LoopStep(void* loop);
// The thread loop's look at each message before its dispatch.
void LoopWatch(const MSG* msg, void* loop);

// Starts the program, runs the message loop while it runs, stops it. False
// when it could not be started (it is stopped again then).
bool RunApplication(PApp* app, SResource* resources, const SceneHooks* scenes);

// Loads the built file at path (null: the process's own program) and runs
// it; answers the exit code. The SDK must be started.
int RunBuiltProgram(const char* path, const SceneHooks* scenes);

// Gives the SDK's windows the program's icon (icon group 107 of its file);
// called before InitSdk, which registers their classes with it.
void LoadProgramIcons(HINSTANCE instance);

// The whole program entry: SDK start-up, the application icon, the run and
// SDK shutdown.
int RunStandalone(HINSTANCE instance, int showCommand, const SceneHooks* scenes);
