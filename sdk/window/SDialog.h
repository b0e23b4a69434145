// SDialog: the SDK's dialog window. It owns the controls that the dialog
// builder registers (found by window, identifier or name, each with the font
// its record names), and the optional furniture of a dialog: a menu bar read
// from a menu file, a control bar holding a tool bar read from a tool-bar
// file, and a status bar. Controls, bars and menus live exactly as long as
// the dialog's window.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SControlBarCtrl.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SString.h"
#include "SStatusBarCtrl.h"
#include "SStringArray.h"
#include "SWnd.h"

class ResourceIni;
class SDialog;
class SFile;
class SResourceEntries;
class SToolBarCtrl;

typedef SToolBarCtrl* (*SToolBarFactory)(void* owner);

// What the dialog reads of a control record of a dialog file.
struct SDialogControlRecord {
    short type;        // the designer's control kind
    short id;          // the designer identifier, signed
    SString name;
    SString fontName;  // empty: the control keeps its default font
    short fontSize;    // points
    int fontStyle;     // bit 0 bold, 1 italic, 2 underline, 3 strike-out
};

// The font a control record names, made for the screen; null when the
// record names no face. The caller deletes it.
HFONT CreateControlFont(const SDialogControlRecord* record);

// The dialog builder reads a dialog file, creates the window and calls back
// into the dialog for each control and its furniture. It lives with the
// dialog designer, which installs it; without one no dialog file is built.
typedef bool (*SDialogBuilder)(SResourceEntries* package, LPARAM creationValue, SFile* file, SDialog* dialog,
                               HWND parent, bool popup, void* owner, SMenuFactory menuFactory,
                               SToolBarFactory toolBarFactory, SIdentifierResolver resolver, bool flag);
void SetDialogBuilder(SDialogBuilder builder);

class SDialog : public SWnd {
public:
    SDialog();
    ~SDialog() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // A window object for a control of the dialog file, or null for the
    // SDK's own control of that kind. The object must be of the kind's SDK
    // control class or derived from it (the builder refuses the control
    // otherwise); the dialog owns it from then on.
    virtual SWnd* CreateControlWindow(int kind, const SDialogControlRecord* record) { return nullptr; }

    void Clear();
    bool CreateFromFile(SFile* file, SIdentifierResolver resolver, HWND parent, SResourceEntries* package,
                        bool popup, LPARAM creationValue, void* owner, SMenuFactory menuFactory,
                        SToolBarFactory toolBarFactory, bool flag);

    bool AddControl(const SDialogControlRecord* record, SWnd* window);
    // As above with the record's font already made (null: none); the dialog
    // owns it once the control is added and sends it only to a window that
    // does not have it yet.
    bool AddControl(const SDialogControlRecord* record, SWnd* window, HFONT font);
    // Every control the builder registers is a live SDK window object of
    // its kind's class (or of the class CreateControlWindow made): its
    // window handle leads back to it through SWnd::FromHandle, and the
    // dialog finds it by the identifier its record gives (the first control
    // with that identifier; null when none has it).
    SWnd* GetControlById(int id) const;
    int GetControlCount() const { return controls.GetCount(); }
    SWnd* GetControl(int index) const { return controls.Get(index); }
    int FindControl(const SWnd* window) const;
    int FindControlId(int id) const;
    int FindControlName(const char* name) const;
    SWnd* GetControlByName(const char* name) const;
    SString GetControlName(const SWnd* window) const;
    HFONT GetControlFont(int index) const { return controlFonts.Get(index); }

    bool CreateControlBar();
    void DeleteControlBar();
    void AddControlBarBand(SWnd* window, int height, int width);
    // Reads a tool-bar file into a new tool bar that takes the place (and
    // the band) of the one before; a file that is refused leaves the dialog's
    // tool bar and its images as they were.
    bool LoadToolBar(void* owner, SToolBarFactory factory, SFile* file, SResourceEntries* package,
                     SIdentifierResolver resolver);
    SControlBarCtrl* GetControlBar() const { return controlBar; }
    SToolBarCtrl* GetToolBar() const { return toolBar; }
    SImageList& GetToolBarImages() { return toolBarImages; }

    bool CreateStatusBar(int parts);
    void DestroyStatusBar();
    SStatusBarCtrl* GetStatusBar() const { return statusBar; }
    bool SetStatusBarPos(int part, int right);
    int GetStatusBarPos(int part) const;
    void SetStatusBarText(int part, const char* text);
    SString GetStatusBarText(int part) const;

    // The menus of the dialog's menu file (element 0 the menu bar) and their
    // pictures; the builder fills them.
    SArray<SMenu*>& GetMenus() { return menus; }
    SImageList& GetMenuImages() { return menuImages; }

    // The window's big and small icon; the dialog destroys it with its
    // window or when another replaces it.
    void SetIcon(HICON handle);

private:
    void OnButtonClicked(SWnd* button);
    void OnControlBarResized(WPARAM bar);
    bool FillToolBar(SToolBarCtrl* bar, SImageList* images, const ResourceIni& ini, int count,
                     SResourceEntries* package, void* owner, SIdentifierResolver resolver);
    void ReplaceToolBar(SToolBarCtrl* bar, SImageList& images);

    SArray<SWnd*> controls;
    SArray<unsigned int> controlIds;
    SStringArray controlNames;
    SArray<HFONT> controlFonts;
    int controlBarHeight;
    SControlBarCtrl* controlBar;
    SStatusBarCtrl* statusBar;
    SArray<SMenu*> menus;
    SImageList menuImages;
    SToolBarCtrl* toolBar;
    SImageList toolBarImages;
    HICON icon;
};
