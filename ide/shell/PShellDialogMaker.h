// PShellDialogMaker: the IDE's own dialogs as the main window opens them.
// Their classes live in the editors' library, which builds on this one, so
// the program installs a maker of them (PShellDialogs) at start.
#pragma once

#include <windows.h>

#include "SString.h"

class IdeHost;
class PProject;

class PShellDialogMaker {
public:
    // A run's answer when the dialog's file could not be built into a window.
    static const int kNotBuilt = -2;

    virtual ~PShellDialogMaker() {}
    // The modal runs answer the dialog's end: 0 for OK (for New Project: a
    // project was made, its file in *path), -1 for Cancel, kNotBuilt.
    // module holds the dialog files (null: this program).
    virtual int RunNewProject(IdeHost* host, HWND owner, SString* path) = 0;
    virtual int RunVersions(PProject* project, HWND owner, HINSTANCE module) = 0;
    virtual int RunPreCodes(IdeHost* host, HWND owner, HINSTANCE module) = 0;
    virtual int RunPreferences(IdeHost* host, HWND owner, HINSTANCE module) = 0;
    virtual int RunAbout(HWND owner, HINSTANCE module) = 0;
    // 1: open a project, 2: create one, else nothing; *hide tells whether
    // "Do not show this dialog box anymore" was ticked.
    virtual int RunGetStarted(IdeHost* host, HWND owner, HINSTANCE module, bool* hide) = 0;
    // The one modeless tutorials window; false when it cannot be built.
    virtual bool ShowVideoTutorials(IdeHost* host, HINSTANCE module) = 0;
    virtual void CloseVideoTutorials() = 0;
};
