// The property rows of the selected element, and the commands of the
// command panel.
#include "PVisual.h"

#include "PVisualPropertyCtrl.h"
#include "VisualHost.h"
#include "VisualProperties.h"

// Finds what the selected tree item stands for, filling the owners above it as well: a local comes
// with its routine, object and class. The kind is set last and only when a class was found, so a
// caller sees a kind only together with its dlg.
VisualElement PVisual::GetSelectedElement() const
{
    VisualElement element;
    HTREEITEM item = GetSelectedItem();
    const int kind = item ? GetItemKind(item) : 0;
    switch (kind) {
    case ITEM_CLASS:
    case ITEM_FOLDER:
        element.dlg = GetItemClass(item);
        break;
    case ITEM_CONSTANT:
    case ITEM_DIALOG_OBJECT:
    case ITEM_OBJECT:
        element.object = GetItemObject(item, &element.dlg);
        break;
    case ITEM_HANDLER:
    case ITEM_FUNCTION:
    case ITEM_EVENT:
        element.routine = GetItemRoutine(item, &element.dlg, &element.object);
        break;
    case ITEM_LOCAL:
        element.local = GetItemLocal(item, &element.routine, &element.object, &element.dlg);
        break;
    default:
        return element;
    }
    // An item whose element is not found leaves the pane empty.
    if (element.dlg)
        element.kind = kind;
    return element;
}

void PVisual::FillPropertyRows()
{
    if (!m_propertyCtrl || !m_propertyCtrl->GetHandle())
        return;
    // The old rows go before the new ones are asked for, so a selection without properties ends
    // with an empty pane.
    m_propertyCtrl->RemoveAll();
    SArray<VisualPropertyRow*> rows;
    if (GetPropertyRows(GetSelectedElement(), &rows) == 0)
        return;
    const int group = m_propertyCtrl->AddGroup("", "ID", -1, true);
    for (int i = 0; i < rows.GetCount(); ++i) {
        const VisualPropertyRow* row = rows.Get(i);
        m_propertyCtrl->SetProperty(group, TextOf(row->key), TextOf(row->caption), row->kind,
                                    TextOf(row->value),
                                    row->choices.GetCount() > 0 ? &row->choices : nullptr, -1);
    }
    // GetPropertyRows allocates each row with new and leaves it to the caller, so the list is
    // freed here once the grid is filled.
    rows.DeleteAll();
}

// The items show the new names; the selected element stays selected.
void PVisual::OnPropertiesApplied()
{
    RefreshTree();
}

// Runs in two stages: buttons 11 to 21 work on the whole model and need no selection, while those
// from 31 on need a selected class that still belongs to the model.
void PVisual::RunPanelCommand(int group, int button)
{
    const VisualElement element = GetSelectedElement();
    PVisualDlg* dlg = HasClass(element.dlg) ? element.dlg : nullptr;
    switch (button) {
    case 11:
        ExportReferences(TextOf(m_host->GetProjectFolder()));
        return;
    case 12:
        ExportApplicationPage(TextOf(m_host->GetProjectFolder()));
        return;
    case 13:
        PurgeLocalsAndReport();
        return;
    case 21:
        CreateClass();
        return;
    default:
        break;
    }
    if (!dlg)
        return;
    switch (button) {
    case 31:
    case 32:
        CreateObject(dlg, nullptr, button == 32, nullptr, "", true);
        return;
    case 33:
        CreateConstant(dlg, "0", "", false);
        return;
    case 34:
        CreateFunction(dlg);
        return;
    case 35:
        CreateClassEvent(dlg);
        return;
    case 41:
    case 42:
        // Both commands create inside the selected routine; with a class or a plain object
        // selected they do nothing.
        if (element.routine)
            CreateObject(dlg, element.routine, button == 42, nullptr, "", true);
        return;
    default:
        return;
    }
}
