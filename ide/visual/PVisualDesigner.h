// What the visual code document needs of its dialog designer. The designer
// itself belongs to the IDE's editors, which build on the document; the
// document reaches it only through this face.
#pragma once

#include <windows.h>


class PPreference;
class PVisualDlg;
class SFileMem;
class SWnd;

class PVisualDesigner
{
public:
    virtual ~PVisualDesigner() = default;
    // The designer's window; its edit commands are the document's while
    // a dialog page is shown.
    virtual SWnd* GetWindow() = 0;
    // Creates the window as a hidden child covering rect of parent, with
    // its toolbox pictures, the project's resources and the preferences.
    virtual bool CreateIn(HWND parent, const RECT& rect) = 0;
    // Where its property grid and toolbox live.
    virtual void SetPaneHosts(HWND properties, HWND tools) = 0;
    // Reads a dialog text from its start; an empty text starts a new dialog.
    virtual bool ReadDialog(SFileMem* text) = 0;
    // Whether the dialog differs from what was read.
    virtual bool IsDialogModified() = 0;
    // Empties text and writes the dialog into it; from then on the dialog
    // counts as modified only when it changes again.
    virtual bool WriteDialog(SFileMem* text) = 0;
    virtual void SetClass(PVisualDlg* dlg) = 0;
    // Shows or hides its property grid and toolbox with the document's tab.
    virtual void ShowPanes(bool shown) = 0;
    // Selects the designed control of that name and takes the focus;
    // false when none has it.
    virtual bool SelectControl(const char* name) = 0;
    // The IDE's preferences changed: the grid and snap switches follow.
    virtual void ApplyPreferences(PPreference* preferences) {}
};
