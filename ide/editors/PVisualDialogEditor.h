// PVisualDialogEditor: the dialog designer of the visual code document.
// Every control placed on a class's dialog is also an object of the class:
// adding, deleting and renaming a control goes through the model, whose
// rules may refuse it or give the control another name; the context menu
// offers the events of the control's object.
#pragma once

#include "PDialogEditor.h"
#include "PVisualDesigner.h"
#include "SFileMem.h"
#include "SResourceEntries.h"
#include "SMenu.h"

class PVisual;
class PVisualDlg;
class PVisualObj;

class PVisualDialogEditor : public PDialogEditor, public PVisualDesigner {
public:
    static const int kFirstEventCommand = 10000;

    PVisualDialogEditor(IdeHost* host, PVisual* document);
    ~PVisualDialogEditor() override;
    // The maker the visual code document is given.
    static PVisualDesigner* Make(IdeHost* host, PVisual* document);

    // The class whose dialog is edited; null hides the designer and its
    // panes.
    void SetClass(PVisualDlg* dlg) override;
    SWnd* GetWindow() override { return this; }
    bool CreateIn(HWND parent, const RECT& rect) override;
    void SetPaneHosts(HWND properties, HWND tools) override;
    bool ReadDialog(SFileMem* text) override;
    bool IsDialogModified() override;
    bool WriteDialog(SFileMem* text) override;
    void ShowPanes(bool shown) override;
    bool SelectControl(const char* name) override;
    void ApplyPreferences(PPreference* preferences) override
    {
        PDialogEditor::ApplyPreferences(preferences);
    }
    PVisualDlg* GetClass() const { return m_class; }
    // The object a designed control stands for: the dialog object for the
    // dialog itself.
    PVisualObj* FindObject(const _SCtrl* record) const;
    SMenu& GetEventsMenu() { return m_events; }
    PVisualObj* GetEventsObject() const { return m_eventsObject; }
    // Shows the events object's handler of the events menu's command.
    bool OpenEventHandler(int command);

    bool CanAddControl(_SCtrl* record) override;
    bool CanRemoveControl(_SCtrl* record) override;
    bool CanRename(_SCtrl* record, SPropertyCtrl::_SItem* item) override;
    void OnControlDoubleClick(_SCtrl* record) override;
    void OnContextMenu(SMenu* menu, _SCtrl* first) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void SelectInTree(HTREEITEM item, bool expand);
    void LoadToolboxPictures();

    IdeHost* m_host;
    // The dialog as it was read or last written, to tell a change.
    SFileMem m_read;
    // The project's pictures, asked for anew each time.
    class _PProjectEntries : public SResourceEntries {
    public:
        IdeHost* host = nullptr;
        bool ReadEntry(const char* name, SFile* target) override;
    };
    _PProjectEntries m_entries;
    PVisual* m_document;
    PVisualDlg* m_class;
    SMenu m_events;
    PVisualObj* m_eventsObject;
};
