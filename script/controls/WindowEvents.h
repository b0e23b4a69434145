// The events that a control window fires from its own messages.
#pragma once

#include <windows.h>

class SWnd;

// The rows of the events that a control window fires from its own
// messages; -1 where the class has no such event.
struct PWindowEvents {
    int onFocus;
    int onMouseEnter;
    int onMouseExit;
    int onMouseMove;
    int onButton;
    int onDraw;
};

// Fires the event of a window message on the window's owner object: focus,
// mouse moves, entering and leaving, and (where the class has them) mouse
// buttons with the SDK's click messages and the erase of the background.
void FireWindowEvents(SWnd* window, const PWindowEvents& rows, UINT msg, WPARAM wParam, LPARAM lParam);

