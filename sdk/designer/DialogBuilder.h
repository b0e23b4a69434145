// BuildDialog: a dialog file made into a live SDialog with all its controls,
// each an SDK control object registered with the dialog. Every dialog of the
// system comes to life this way: SDialog::CreateFromFile calls it once
// InstallDialogBuilder has handed it to the window layer.
#pragma once

#include <windows.h>

#include "SDialog.h"

class SFile;
class SResourceEntries;

// Message delivered to the dialog once it is complete (wParam 0, lParam the
// creation parameter); dialogs look up their controls by name on it.
const UINT SWM_DIALOGLOADED = 0x83EA;

// False, with nothing created, for a null stream or dialog, a file that does
// not load or has no dialog record, a dialog whose window exists already, or
// a window that cannot be made; false at once when a control cannot be made
// (the windows made so far stay with the dialog object). A control of an
// ActiveX kind that cannot be made is left out and the dialog still builds.
// The context is handed unchanged to the menu and tool-bar factories and to
// the identifier lookup of the menu and tool-bar files.
bool BuildDialog(SResourceEntries* resources, LPARAM creationParameter, SFile* stream, SDialog* dialog,
                 HWND parent, bool popup, void* context, SMenuFactory menuFactory, SToolBarFactory toolBarFactory,
                 SIdentifierResolver valueLookup, bool deferShow);

// Makes BuildDialog the builder of SDialog::CreateFromFile. The window layer
// cannot reach the dialog documents by itself; every program that loads
// dialog files calls this once at start.
void InstallDialogBuilder();
