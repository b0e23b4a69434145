/*
 * Edits the dialog of one class and keeps the class's objects in the model in step with the
 * controls. The document loads a dialog through ReadDialog and names its class with SetClass. From
 * then on the Can... methods put each placement, removal or rename to the model before it takes
 * effect. m_read holds the last saved form, against which IsDialogModified compares. OnContextMenu
 * fills m_events and m_eventsObject, and OpenEventHandler later reads both when the menu command
 * arrives.
 */
#include "PVisualDialogEditor.h"

#include "IdeHost.h"

#include "PObjectDefinition.h"
#include "PVisual.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SResource.h"
#include "STreeCtrl.h"
#include "SdkMessages.h"
#include "VisualHost.h"

namespace {

const int kAnchorAll = 68;
// The toolbox strips among the IDE's pictures, in the order the toolbox
// takes them: group i gets strip 221 + i, as in the dialog editor (the
// reverse order would put the Misc strip on the controls).
const int kToolboxPictures[4] = {221, 222, 223, 224};

}  // namespace

PVisualDialogEditor::PVisualDialogEditor(IdeHost* host, PVisual* document)
    : PDialogEditor(host), m_host(host), m_document(document), m_class(nullptr),
      m_eventsObject(nullptr)
{
    // Without a host ReadEntry finds no package and answers false.
    m_entries.host = host;
}

PVisualDialogEditor::~PVisualDialogEditor()
{
    // The window goes while the menu, the entries and this class's message handler still exist; in
    // the base destructor they would be gone already.
    Destroy();
}

PVisualDesigner* PVisualDialogEditor::Make(IdeHost* host, PVisual* document)
{
    return new PVisualDialogEditor(host, document);
}

bool PVisualDialogEditor::_PProjectEntries::ReadEntry(const char* name, SFile* target)
{
    SResource* package = host && name && target ? host->GetProjectResources() : nullptr;
    return package && package->ReadEntry(target, name, false);
}

bool PVisualDialogEditor::CreateIn(HWND parent, const RECT& rect)
{
    if (GetHandle())
        return true;
    // Created without WS_VISIBLE, so the window stays hidden until SetClass shows it.
    if (!CreateChild(WS_CHILD | WS_HSCROLL | WS_VSCROLL, 0, &rect, parent, 0))
        return false;
    SetAnchor(kAnchorAll);
    SetResources(&m_entries);
    ApplyPreferences(m_host ? m_host->GetPreferences() : nullptr);
    return true;
}

void PVisualDialogEditor::SetPaneHosts(HWND properties, HWND tools)
{
    SetPanels(properties, tools);
    LoadToolboxPictures();
    // The panes may arrive before or after a class is set, so they take the state that fits the
    // present one.
    ShowPanes(m_class != nullptr);
}

void PVisualDialogEditor::LoadToolboxPictures()
{
    SFileMem strips[4];
    // A strip that fails to load leaves its slot null, and the other groups keep their own
    // position. The strips are locals, so these pointers end with this call.
    SFile* loaded[4] = {};
    for (int i = 0; i < 4; i++) {
        if (strips[i].LoadResource("BINARY", kToolboxPictures[i], GetModuleHandleA(nullptr)))
            loaded[i] = &strips[i];
    }
    SetToolboxImages(loaded[0], loaded[1], loaded[2], loaded[3]);
}

void PVisualDialogEditor::ShowPanes(bool shown)
{
    // SW_SHOWNA shows a pane without activating it, so the focus stays where the user is working.
    const int show = shown ? SW_SHOWNA : SW_HIDE;
    if (GetPropertySheet() && GetPropertySheet()->GetHandle())
        GetPropertySheet()->ShowWindow(show);
    if (GetToolbox() && GetToolbox()->GetHandle())
        GetToolbox()->ShowWindow(show);
}

bool PVisualDialogEditor::ReadDialog(SFileMem* text)
{
    // The old class must not be paired with the new dialog. Until SetClass is called, FindObject
    // answers null and CanAddControl refuses.
    m_class = nullptr;
    bool read = false;
    if (text && text->GetSize() > 0) {
        text->Seek(0);
        read = Load(text);
    }
    // Text that is absent, empty or unreadable leaves an empty dialog, not the previous one.
    if (!read)
        NewDocument();
    ClearUndo();
    m_read.SetData("", 0);
    // The baseline is what Save makes of the dialog, not the text that came in, so a mere
    // difference in notation does not count as a change.
    Save(&m_read);
    // Having no text is a valid new dialog; only text that is there and cannot be loaded answers
    // false.
    return read || !text || text->GetSize() == 0;
}

bool PVisualDialogEditor::IsDialogModified()
{
    SFileMem now;
    if (!Save(&now))
        return false;
    // Sizes are compared first, so memcmp never reads past the shorter buffer; two empty results
    // count as equal.
    return now.GetSize() != m_read.GetSize() ||
           (now.GetSize() > 0 && memcmp(now.GetData(), m_read.GetData(), size_t(now.GetSize())) != 0);
}

bool PVisualDialogEditor::WriteDialog(SFileMem* text)
{
    if (!text)
        return false;
    text->SetData("", 0);
    if (!Save(text))
        return false;
    // Rewound so that the caller reads from the start. The text also becomes the new baseline,
    // after which the dialog counts as unmodified.
    text->Seek(0);
    m_read.SetData(text->GetData(), text->GetSize());
    return true;
}

bool PVisualDialogEditor::SelectControl(const char* name)
{
    _SCtrl* record = name ? FindControlByName(name) : nullptr;
    if (!record)
        return false;
    SelectOnly(record);
    // The selection is made even without a window; only focus and drawing need one.
    if (GetHandle()) {
        SetFocus();
        Redraw();
    }
    return true;
}

void PVisualDialogEditor::SetClass(PVisualDlg* dlg)
{
    m_class = dlg;
    const int show = dlg ? SW_SHOWNA : SW_HIDE;
    if (GetHandle())
        ShowWindow(show);
    ShowPanes(dlg != nullptr);
    if (dlg && GetHandle())
        Redraw();
}

PVisualObj* PVisualDialogEditor::FindObject(const _SCtrl* record) const
{
    if (!m_class || !record)
        return nullptr;
    // The dialog's own record has no bound object to look up by id; it stands for the class's
    // dialog object.
    if (record == GetDialogRecord() || record->IsDialog)
        return m_class->GetDialogObject();
    return m_class->FindBoundObject(record->Id);
}

// A control the model gives no object to is not placed.
bool PVisualDialogEditor::CanAddControl(_SCtrl* record)
{
    if (!m_class || !record)
        return false;
    PVisualObj* object = m_document->CreateDialogControlObject(m_class, record->Kind, record->Id);
    if (!object)
        return false;
    // The model chooses the name, and the record takes it over so that both sides agree. The undo
    // steps are dropped, as they date from before the model changed.
    record->Name = object->GetName();
    ClearUndo();
    return true;
}

bool PVisualDialogEditor::CanRemoveControl(_SCtrl* record)
{
    PVisualObj* object = m_class ? m_class->FindBoundObject(record->Id) : nullptr;
    // A control with no object behind it, or a dialog with no class, has nothing in the model to
    // delete, so the removal is allowed. With an object, the model's refusal keeps the control.
    if (!object)
        return true;
    if (!m_document->DeleteObject(m_class, object))
        return false;
    ClearUndo();
    return true;
}

bool PVisualDialogEditor::CanRename(_SCtrl* record, SPropertyCtrl::_SItem* item)
{
    PVisualObj* object = m_class && record ? m_class->FindBoundObject(record->Id) : nullptr;
    if (!object || !item)
        return false;
    // The model answers the name it really gave, which may differ from the typed one, or an empty
    // string when it refuses. The property item then shows the accepted name.
    const SString name = m_document->RenameBoundObject(m_class, object, item->text.GetBuffer());
    if (name.IsEmpty())
        return false;
    item->text = name;
    ClearUndo();
    return true;
}

void PVisualDialogEditor::SelectInTree(HTREEITEM item, bool expand)
{
    STreeCtrl* tree = m_document->GetHost()->GetProjectTree();
    if (!tree || !item)
        return;
    tree->SelectItem(item);
    if (expand)
        tree->Expand(item, true, false);
}

void PVisualDialogEditor::OnControlDoubleClick(_SCtrl* record)
{
    PDialogEditor::OnControlDoubleClick(record);
    PVisualObj* object = m_class && record ? m_class->FindBoundObject(record->Id) : nullptr;
    if (object)
        SelectInTree(object->GetItem(), true);
}

void PVisualDialogEditor::OnContextMenu(SMenu* menu, _SCtrl* first)
{
    PVisualObj* object = FindObject(first);
    if (!menu || !object || !object->GetClass())
        return;
    // Kept for OpenEventHandler, which runs later, when the menu command arrives.
    m_eventsObject = object;
    m_events.RemoveAllItems();
    PObjectDefinition* cls = object->GetClass();
    for (int row = 0; row < cls->GetFunctionCount(); ++row) {
        if (cls->GetFunctionKind(row) != ROW_EVENT)
            continue;
        // The command carries the function's row among all functions, not its place in the menu:
        // an event in row 7 gets 10007 even if it is the first one listed.
        m_events.InsertItem(kFirstEventCommand + row, cls->GetFunctionName(row).GetBuffer(), -1, -1, 0,
                            false, false);
    }
    if (m_events.GetItemCount() == 0)
        return;
    menu->InsertSeparator(0, -1);
    menu->InsertPopupItem(0, &m_events, "Events", -1, -1, 0, false, false);
}

bool PVisualDialogEditor::OpenEventHandler(int command)
{
    if (!m_class || !m_eventsObject || command < kFirstEventCommand)
        return false;
    // The event's name comes from the menu's own text, so the menu must still be filled as
    // OnContextMenu left it.
    const SString event = m_events.GetItemText(command);
    return m_document->GoToRoutine(m_class->GetName().GetBuffer(),
                                   m_eventsObject->GetName().GetBuffer(), event.GetBuffer());
}

LRESULT PVisualDialogEditor::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == SWM_CREATED) {
        const LRESULT result = PDialogEditor::OnMessage(msg, wParam, lParam);
        m_events.CreatePopup(GetHandle());
        return result;
    }
    // Commands from kFirstEventCommand up belong to the events menu; lower ones go to the base,
    // whose own commands must therefore stay below 10000.
    if (msg == SCM_MENU && int(lParam) >= kFirstEventCommand) {
        OpenEventHandler(int(lParam));
        return 0;
    }
    return PDialogEditor::OnMessage(msg, wParam, lParam);
}
