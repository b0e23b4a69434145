// Docking a script Dialog's window into a container's child window (a bar,
// a view or a pane) and taking it out again, as Gui and Splitter do.
#pragma once

#include "PObject.h"

class SWnd;

// The window of the Dialog argument i; null when it is missing or has no
// window, *ok then being what the call answers (the object-argument rule).
SWnd* DialogWindowArg(PObject& self, ArgCell* args, int i, bool* ok);

// Makes the dialog a plain child filling the target's client area and
// following its size. False when the target already holds a window or the
// dialog holds the target (a window cannot go into itself).
bool DockDialog(SWnd* dialog, SWnd* target);

// Hides the SDK window docked in the target and gives it no parent; false
// when the target holds none.
bool UndockWindow(SWnd* target);
