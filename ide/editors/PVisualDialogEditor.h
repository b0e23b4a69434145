// PVisualDialogEditor: the dialog designer of the visual code document.
// Every control placed on a class's dialog is also an object of the class:
// adding, deleting and renaming a control goes through the model, whose
// rules may refuse it or give the control another name; the context menu
// offers the events of the control's object.
#pragma once

#include "PDialogEditor.h"
#include "SMenu.h"

class PVisual;
class PVisualDlg;
class PVisualObj;

class PVisualDialogEditor : public PDialogEditor {
public:
    static const int kFirstEventCommand = 10000;

    PVisualDialogEditor(IdeHost* host, PVisual* document);
    ~PVisualDialogEditor() override;

    // The class whose dialog is edited; null hides the designer and its
    // panes.
    void SetClass(PVisualDlg* dlg);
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

    PVisual* m_document;
    PVisualDlg* m_class;
    SMenu m_events;
    PVisualObj* m_eventsObject;
};
