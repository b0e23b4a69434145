// PWndApp: Versetta's main window. It edits one file at a time in a source
// editor over a one-part status bar, with File, Edit and Help menus, asks
// before changes are dropped, reloads the file on F5 and opens the file and
// the place named on the command line.
//
// Nothing the user has is lost on a failure: a save that fails leaves the
// file as it was and the document modified, a file that does not load
// leaves the editor's text, path and title alone, and whatever asked for a
// save that failed or was cancelled stops.
#pragma once

#include "PVersettaCtrl.h"
#include "SKeyboard.h"
#include "SMenu.h"
#include "SPath.h"
#include "SStatusBarCtrl.h"
#include "SStringArray.h"
#include "SWnd.h"

class PWndApp : public SWnd {
public:
    // Command identifiers of the menus.
    enum Command {
        CMD_FILE = 1000, CMD_NEW, CMD_OPEN, CMD_SAVE, CMD_SAVE_AS, CMD_PRINT, CMD_QUIT,
        CMD_EDIT = 2000, CMD_UNDO, CMD_CUT, CMD_COPY, CMD_PASTE, CMD_DELETE, CMD_FIND, CMD_REPLACE, CMD_GOTO,
        CMD_ALIGN_LEFT, CMD_ALIGN_CENTER, CMD_ALIGN_RIGHT, CMD_ALIGN_JUSTIFY,
        CMD_HELP = 3000, CMD_ABOUT
    };
    // Width in characters the Align commands lay the text out at.
    static const int kAlignWidth = 80;

    PWndApp();
    ~PWndApp() override;

    // The window with the caption "Versetta", 900 x 700 and centred on the
    // work area, accepting dropped files; not shown yet.
    bool Create();

    // Each answers whether it went through; false when the user cancelled or
    // something failed (and was said).
    bool NewDocument();
    bool OpenDocument();
    bool SaveDocument();
    bool SaveDocumentAs();
    bool ReloadDocument();
    // IDYES, IDNO or IDCANCEL; IDNO without a question when nothing changed.
    int AskSaveChanges();
    // The program's arguments: the file, then line, column, end line and end
    // column.
    void OpenFromCommandLine();
    void OpenFromArguments(const SStringArray& arguments);

    void ShowStatus(const char* text);
    PVersettaCtrl* GetEditor() { return &m_editor; }
    const SStatusBarCtrl* GetStatusBar() const { return &m_statusBar; }
    const SPath& GetPath() const { return m_path; }
    bool IsModified() const { return m_modified; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildWindow();
    void BuildMenus();
    // Asks about unsaved changes and saves on Yes: false when the caller
    // must stop (Cancel, or the save did not happen).
    bool SettleChanges();
    // Loads a file as the document; on failure says so and keeps everything.
    bool OpenPath(const char* path);
    bool SaveToPath(const char* path);
    void SetModified(bool modified);
    void UpdateTitle();
    void Align(int kind);
    void OnCommand(int id);
    void OnEditorKey(int key);
    bool OnCloseRequest();
    void OnFilesDropped(const SStringArray* files);

    SKeyboard m_keyboard;
    SMenu m_menus[4];
    SStatusBarCtrl m_statusBar;
    PVersettaCtrl m_editor;
    SPath m_path;
    bool m_modified;
};
