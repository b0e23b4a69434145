// runtimedx's frame step: after each successful Loop call, one frame of
// every initialised Direct3D device of the program.
#pragma once

#include <windows.h>

class PApp;

// Walks a snapshot of the program's device list, skipping devices that
// left it meanwhile (a handler of an earlier device let go of them).
void AdvanceDxScenes(PApp* app);
// A keyboard or mouse-button message of a device's render window (or of a
// child of it) goes to that device's key state.
void FeedDxInput(PApp* app, const MSG* msg);
