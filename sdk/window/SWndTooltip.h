// The release of an SWnd's tool tip, shared by the window's destruction,
// its reset and the tip's own switching.
#pragma once

#include <windows.h>

// Takes the window's tool out of the tip window (the window's handle, or
// null once the window is gone); a shared tip window goes with its last
// tool, a window's own tip window at once.
void ReleaseWindowTooltip(HWND tip, HWND window);
