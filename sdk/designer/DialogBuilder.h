// BuildDialog: a dialog file made into a live dialog window with all its
// controls. Every dialog of the system comes to life this way.
#pragma once

#include <windows.h>

class SBuiltDialog;
class SFile;
class SResourceEntries;

// Message delivered to the dialog once it is complete (wParam 0, lParam the
// creation parameter); dialogs look up their controls by name on it.
const UINT SWM_DIALOGLOADED = 0x83EA;

// False, with nothing created, for a null stream, a file that does not load
// or has no dialog record, a dialog whose window exists already, or a window
// that cannot be made; false at once when a control cannot be made (the
// windows made so far stay with the dialog object). A control of an ActiveX
// kind that cannot be made is left out and the dialog still builds.
bool BuildDialog(SBuiltDialog* dialog, SFile* stream, HWND parent, SResourceEntries* resources, bool popup,
                 LPARAM creationParameter, bool deferShow);
