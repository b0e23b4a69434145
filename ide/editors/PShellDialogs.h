// PShellDialogs: the IDE's own dialogs of this library, made and run for
// the main window of the shell, which cannot name them itself. The program
// installs one at start.
#pragma once

#include "PShellDialogMaker.h"

class PShellDialogs : public PShellDialogMaker {
public:
    int RunNewProject(IdeHost* host, HWND owner, SString* path) override;
    int RunVersions(PProject* project, HWND owner, HINSTANCE module) override;
    int RunPreCodes(IdeHost* host, HWND owner, HINSTANCE module) override;
    int RunPreferences(IdeHost* host, HWND owner, HINSTANCE module) override;
    int RunAbout(HWND owner, HINSTANCE module) override;
    int RunGetStarted(IdeHost* host, HWND owner, HINSTANCE module, bool* hide) override;
    bool ShowVideoTutorials(IdeHost* host, HINSTANCE module) override;
    void CloseVideoTutorials() override;
};
