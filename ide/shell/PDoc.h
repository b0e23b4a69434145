// PDoc: one open document of the IDE, the editor of its kind inside one tab
// page of the document strip. It loads the file into the editor, saves it
// back through the SDK's safe write path, shows the editor's side panels
// while current and passes the Edit commands on.
//
// Kinds whose editor is not part of the IDE yet open read-only in the hex
// viewer: the file is shown, never replaced (CanSave answers false).
// Resource editors (identifiers, dialogs, pictures, waves ...) live above the
// shell and come through a maker the program installs.
#pragma once

#include <windows.h>

#include "SString.h"
#include "SWnd.h"

class IdeHost;
class PApp;
class SFile;
class PPreference;
class PSource;
class PVisual;
class SBinaryCtrl;
class SMediaPlayerCtrl;
class SSpreadCtrl;
class SVersettaCtrl;

// Document kinds, the number the tree and the main window use.
enum PDocKind {
    DOC_VISUAL = 0, DOC_ID = 1, DOC_SOURCE = 2, DOC_DIALOG = 3, DOC_MENU = 4, DOC_TOOLBAR = 5,
    DOC_IMAGE = 6, DOC_IMAGELIST = 7, DOC_WAVE = 8, DOC_SOUND = 9, DOC_TABLE = 10, DOC_TEXT = 11,
    DOC_BINARY = 12, DOC_KIND_COUNT = 13
};

// The IDE's source editor lives in a library above the shell: the program
// hands the documents a maker of it at start. Without one, sources open
// read-only in the hex viewer.
class PSourceEditorMaker {
public:
    virtual ~PSourceEditorMaker() {}
    virtual SVersettaCtrl* Make(IdeHost* host) = 0;
    virtual void SetParseData(SVersettaCtrl* editor, PSource* source, PApp* app) = 0;
    virtual void ApplyPreferences(SVersettaCtrl* editor, PPreference* preferences) = 0;
    // The editor's own toggle, which also tells a running test.
    virtual void ToggleBreakpoint(SVersettaCtrl* editor) = 0;
    // The editor's side panel in the tools page, with its pictures from the
    // module's "BINARY" resources.
    virtual void CreatePanel(SVersettaCtrl* editor, HWND toolsPage, HINSTANCE pictures) {}
    // The member list and the tips, when open.
    virtual void ClosePopups(SVersettaCtrl* editor) {}
    // Due: the caret text is shown at the next repaint; else only once the
    // caret left its place.
    virtual void SetCaretTextDue(SVersettaCtrl* editor, bool due) {}
};

// One resource document's editor as the document drives it. The document
// makes the window, reads the file into it once, writes it back through a
// safe save, and tells it when its tab becomes current or the preferences
// change. The editor window reports each change to its parent with
// NotifyParent (the tab strip marks the tab modified from it) and offers
// the Edit commands through its command mask and SWnd's OnUndo ... OnPrintKey.
class PResourceEditor {
public:
    virtual ~PResourceEditor() {}
    // Makes the editor window over rect in page (control id), with its side
    // panels, if any, in the two pages the main window gives (either may be
    // null). Null when the window cannot be made.
    virtual SWnd* Create(const RECT& rect, HWND page, int id, HWND propertiesPage, HWND toolsPage) = 0;
    // Reads the whole file; false when it cannot, and the document is then
    // not opened (a failed read never becomes an empty savable document).
    virtual bool Load(SFile* stream, const char* path) = 0;
    // Writes the whole document; false on any failed write.
    virtual bool Save(SFile* stream, const char* path) = 0;
    // The document's tab became current (true) or another one did: side
    // panels are shown or hidden.
    virtual void Activate(bool shown) = 0;
    virtual void ApplyPreferences(PPreference* preferences) = 0;
    // After Create: the side panels' pictures from the module's "BINARY"
    // resources, for the editors that have pictures of their own.
    virtual void LoadPictures(HINSTANCE module) {}
};

// Makes the resource editors for the documents of the shell; the program
// installs one at start. Kinds it does not make open read-only in the hex
// viewer.
class PResourceEditorMaker {
public:
    virtual ~PResourceEditorMaker() {}
    // A new editor of the document kind (owned by the caller), or null for a
    // kind this maker does not make.
    virtual PResourceEditor* Make(int kind, IdeHost* host) = 0;
};

class PDoc {
public:
    // Not owned; null leaves every resource kind to the hex viewer.
    static void SetResourceEditorMaker(PResourceEditorMaker* maker);

    // Not owned; null goes back to the hex viewer for sources.
    static void SetSourceEditorMaker(PSourceEditorMaker* maker);

    PDoc();
    ~PDoc();

    // Where the editors' panel pictures come from (null: the program).
    void SetPictureModule(HINSTANCE module) { m_pictureModule = module; }

    PDoc(const PDoc&) = delete;
    PDoc& operator=(const PDoc&) = delete;

    // False for an open document, an unknown kind, or a file that its editor
    // cannot read (no editor is left behind then).
    bool Open(int kind, const char* title, const char* path, HWND page, HWND propertiesPage, HWND toolsPage,
              IdeHost* host);
    bool Save();
    bool Close();
    // The file got a new name on disk: the document follows it.
    void Rename(const SString& path, const SString& title);
    void Activate(bool shown);
    void ApplyPreferences(PPreference* preferences);
    bool ClosePopups();
    // The status bar got a text of the IDE's own (false), or should show the
    // source editor's caret again (true).
    void SetCaretTextDue(bool due);
    // The breakpoint of the caret line, for a source document.
    void ToggleBreakpoint();

    SString GetPath() const { return m_path; }
    SString GetTitle() const { return m_title; }
    int GetKind() const { return m_kind; }
    SWnd* GetWnd() const { return m_editor; }
    // The resource editor of this document, null for the other kinds.
    PResourceEditor* GetResourceEditor() const { return m_resourceEditor; }
    // The model of the visual code document, null for the other kinds.
    PVisual* GetVisual() const;
    // The text editor of a source or text document, else null.
    SVersettaCtrl* GetTextEditor() const { return m_textEditor; }
    // Whether Save can write this document: not sounds, not binaries (a
    // viewer only) and not the read-only stand-ins.
    bool CanSave() const;
    bool IsPlaceholder() const { return m_placeholder; }
    // After a failed Open: whether the document told the user why itself.
    bool IsFailureReported() const { return m_failureReported; }

    // The newest parse of the project, for source documents; the source
    // editor takes it from here.
    void SetParseData(PSource* source, PApp* app);
    PSource* GetParseSource() const { return m_parseSource; }
    PApp* GetParseApp() const { return m_parseApp; }
    int GetParseDeliveries() const { return m_parseDeliveries; }

    void Undo() { Command(0x1, &SWnd::OnUndo); }
    void Cut() { Command(0x2, &SWnd::OnCut); }
    void Copy() { Command(0x4, &SWnd::OnCopy); }
    void Paste() { Command(0x8, &SWnd::OnPaste); }
    void Delete() { Command(0x10, &SWnd::OnDelete); }
    void SelectAll() { Command(0x20, &SWnd::OnSelectAll); }
    void Find() { Command(0x40, &SWnd::OnFind); }
    void Replace() { Command(0x80, &SWnd::OnReplace); }
    void GoTo() { Command(0x100, &SWnd::OnGoTo); }
    void Print() { Command(0x200, &SWnd::OnPrintKey); }

private:
    void Command(DWORD bit, void (SWnd::*operation)());
    bool OpenText(const RECT& rect, HWND page, SVersettaCtrl* editor);
    bool IsSourceEditor() const;
    bool OpenTable(const RECT& rect, HWND page);
    bool OpenBinary(const RECT& rect, HWND page, bool placeholder);
    bool OpenSound(const RECT& rect, HWND page);
    bool OpenResource(const RECT& rect, HWND page, HWND propertiesPage, HWND toolsPage);
    bool SaveTo(const char* path);
    HINSTANCE PictureModule() const;

    SString m_path;
    SString m_title;
    int m_kind;
    SWnd* m_editor;
    SSpreadCtrl* m_tableEditor;
    SVersettaCtrl* m_textEditor;
    SBinaryCtrl* m_binaryViewer;
    SWnd* m_soundNotice;
    SMediaPlayerCtrl* m_player;
    PResourceEditor* m_resourceEditor;
    bool m_placeholder;
    bool m_failureReported = false;
    PSource* m_parseSource;
    PApp* m_parseApp;
    int m_parseDeliveries;
    HINSTANCE m_pictureModule;
};
