// The model in the project tree: the items under "Visual Code", the mapping
// from an item back to its element, the reaction to the tree's selection
// and keys, and which groups of the command panel are offered.
#include "PVisual.h"
#include "PVisualDesigner.h"

#include "PObjectDefinition.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualPanelCtrl.h"
#include "PVisualPropertyCtrl.h"
#include "PVisualRou.h"
#include "STreeCtrl.h"
#include "VisualHost.h"

namespace {

// Kept in the low byte of an item's data to tell the model's items from the rest of the project
// tree.
const int kVisualMark = 0xFE;

// The order must follow the FOLDER_ constants, because the loop index serves both as the position
// here and as the number given to SetFolderItem.
const char* const kFolderNames[PVisualDlg::FOLDER_COUNT] = {"Dialog Objects", "Constants",
                                                             "Objects", "Functions", "Events"};

// Positions in the tree's image list. The routine pictures leave a gap for their empty variants at
// 19, 21 and 23, and the 14 categories take 24 to 37.
enum
{
    IMAGE_FOLDER = 0,
    IMAGE_CLASS = 15,
    IMAGE_DIALOG = 16,
    IMAGE_CONSTANT = 17,
    IMAGE_FUNCTION = 18,
    IMAGE_EVENT = 20,
    IMAGE_HANDLER = 22,
    IMAGE_CATEGORY = 24
};

int ItemData(int kind)
{
    // The kind sits above the mark: kind 3 gives 0x3FE, from which GetItemKind gets 3 back by
    // shifting 8 bits to the right.
    return kVisualMark | (kind << 8);
}

int ObjectImage(const PVisualObj* object)
{
    if (object->IsConstant())
        return IMAGE_CONSTANT;
    int category = object->GetClass()->GetCategory();
    // An unknown category falls back to the first picture, so the index stays within the list: 5
    // gives 29, while 20 gives 24.
    if (category < 0 || category > 13)
        category = 0;
    return IMAGE_CATEGORY + category;
}

// The empty variant of a routine's picture is the one after it.
int RoutineImage(const PVisualRou* routine)
{
    int image = routine->GetKind() == PVisualRou::KIND_FUNCTION ? IMAGE_FUNCTION
                : routine->GetKind() == PVisualRou::KIND_EVENT  ? IMAGE_EVENT
                                                                : IMAGE_HANDLER;
    // An event without code gets 20 + 1 = 21, one with code stays at 20. The result can change
    // with each edit, so RefreshRoutineItems asks again.
    return routine->GetCodeCount() == 0 ? image + 1 : image;
}

int RoutineItemKind(const PVisualRou* routine)
{
    return routine->GetKind() == PVisualRou::KIND_FUNCTION ? PVisual::ITEM_FUNCTION
           : routine->GetKind() == PVisualRou::KIND_EVENT  ? PVisual::ITEM_EVENT
                                                           : PVisual::ITEM_HANDLER;
}

// Items go in sorted by their text, as the tree would sort them: letter
// case aside, then as the bytes stand.
template <typename T>
void SortByName(SArray<T*>* list)
{
    // Insertion sort by adjacent swaps, which suits short lists. Equal names keep their order, and
    // "Name" and "name" tie in the first comparison, so the second one decides.
    for (int i = 1; i < list->GetCount(); ++i) {
        for (int j = i; j > 0; --j) {
            const SString& a = list->Get(j - 1)->GetName();
            const SString& b = list->Get(j)->GetName();
            int order = a.CompareNoCase(TextOf(b));
            if (order == 0)
                order = a.Compare(TextOf(b));
            if (order <= 0)
                break;
            T* moved = list->Get(j);
            list->Set(j, list->Get(j - 1));
            list->Set(j - 1, moved);
        }
    }
}

}  // namespace

STreeCtrl* PVisual::GetTree() const
{
    return m_host->GetProjectTree();
}

bool PVisual::IsVisualItem(HTREEITEM item) const
{
    STreeCtrl* tree = GetTree();
    // The mark alone is not enough, as another item's data could end in the same byte. The loop
    // below also asks for an ancestor without the mark, which the items of the model have above
    // them.
    if (!tree || !item || (tree->GetItemData(item) & 0xFF) != kVisualMark)
        return false;
    for (HTREEITEM parent = tree->GetParentItem(item); parent; parent = tree->GetParentItem(parent)) {
        if ((tree->GetItemData(parent) & 0xFF) != kVisualMark)
            return true;
    }
    return false;
}

int PVisual::GetItemKind(HTREEITEM item) const
{
    if (!IsVisualItem(item))
        return 0;
    int kind = (GetTree()->GetItemData(item) >> 8) & 0xFF;
    // Zero means no element, either because the item is foreign or because its kind is out of
    // range. The test relies on the ITEM_ values running without a gap from class to local.
    return kind >= ITEM_CLASS && kind <= ITEM_LOCAL ? kind : 0;
}

HTREEITEM PVisual::GetSelectedItem() const
{
    STreeCtrl* tree = GetTree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    // A selection in another part of the project counts as no selection here.
    return IsVisualItem(item) ? item : nullptr;
}

// ---------------------------------------------------------------- building

HTREEITEM PVisual::InsertTreeItem(const char* text, int image, HTREEITEM parent, int kind)
{
    // Does not test the tree, so callers must have done that. TVI_LAST keeps the order of
    // insertion, which is why the lists are sorted beforehand.
    return GetTree()->InsertItem(text, image, image, parent, TVI_LAST, ItemData(kind));
}

void PVisual::InsertClassItems(PVisualDlg* dlg)
{
    STreeCtrl* tree = GetTree();
    HTREEITEM root = m_host->GetVisualCodeItem();
    if (!tree || !root || !dlg)
        return;
    // The class item has to be stored first: the other items hang below it, and RefreshClassItems
    // returns at once unless the class has a valid item.
    dlg->SetItem(InsertTreeItem(TextOf(dlg->GetName()), IMAGE_CLASS, root, ITEM_CLASS));
    if (PVisualObj* dialog = dlg->GetDialogObject()) {
        // The dialog object sits directly under its class and not in a folder, and is shown as
        // "m_dlg" whatever its name is. GetItemObject depends on this place.
        dialog->SetItem(InsertTreeItem("m_dlg", IMAGE_DIALOG, dlg->GetItem(), ITEM_DIALOG_OBJECT));
        RefreshObjectItems(dialog);
    }
    for (int i = 0; i < PVisualDlg::FOLDER_COUNT; ++i)
        dlg->SetFolderItem(i, InsertTreeItem(kFolderNames[i], IMAGE_FOLDER, dlg->GetItem(), ITEM_FOLDER));
    RefreshClassItems(dlg, true, true, true, true, true);
}

void PVisual::RefreshClassItems(PVisualDlg* dlg, bool constants, bool dialogObjects, bool objects,
                                bool functions, bool events)
{
    STreeCtrl* tree = GetTree();
    if (!tree || !dlg || GetItemKind(dlg->GetItem()) != ITEM_CLASS)
        return;
    // In the order of the folders, not of the parameters: constants come first in the call but
    // second here.
    const bool chosen[PVisualDlg::FOLDER_COUNT] = {dialogObjects, constants, objects, functions,
                                                   events};
    for (int i = 0; i < PVisualDlg::FOLDER_COUNT; ++i) {
        // Only the chosen folders are emptied; elements in the others keep their items and are
        // passed over below.
        if (chosen[i])
            tree->DeleteChildren(dlg->GetFolderItem(i));
    }
    // Items that went with their folder's children are no longer theirs.
    SArray<PVisualObj*> constantList, dialogList, objectList;
    for (int i = 0; i < dlg->GetObjectCount(); ++i) {
        PVisualObj* object = dlg->GetObjectAt(i);
        // The dialog object has its own item above the folders, so its handlers are refreshed by
        // the callers.
        if (object == dlg->GetDialogObject())
            continue;
        // The constant test comes first, then the dialog control test; whatever is neither goes
        // under "Objects".
        SArray<PVisualObj*>* list = object->IsConstant()          ? &constantList
                                    : object->IsDialogControl() ? &dialogList
                                                                  : &objectList;
        int folder = list == &constantList ? PVisualDlg::FOLDER_CONSTANTS
                     : list == &dialogList ? PVisualDlg::FOLDER_DIALOG_OBJECTS
                                           : PVisualDlg::FOLDER_OBJECTS;
        if (!chosen[folder])
            continue;
        ForgetObjectItems(object);
        list->Add(object);
    }
    SortByName(&constantList);
    SortByName(&dialogList);
    SortByName(&objectList);
    for (int i = 0; i < constantList.GetCount(); ++i) {
        PVisualObj* object = constantList.Get(i);
        object->SetItem(InsertTreeItem(TextOf(object->GetName()), IMAGE_CONSTANT,
                                       dlg->GetFolderItem(PVisualDlg::FOLDER_CONSTANTS), ITEM_CONSTANT));
    }
    for (int i = 0; i < dialogList.GetCount(); ++i)
        InsertObjectItem(dialogList.Get(i), dlg->GetFolderItem(PVisualDlg::FOLDER_DIALOG_OBJECTS),
                         ITEM_DIALOG_OBJECT);
    for (int i = 0; i < objectList.GetCount(); ++i)
        InsertObjectItem(objectList.Get(i), dlg->GetFolderItem(PVisualDlg::FOLDER_OBJECTS), ITEM_OBJECT);
    SArray<PVisualRou*> routines;
    for (int i = 0; functions && i < dlg->GetFunctionCount(); ++i) {
        // Hidden functions lose their item too, so that no handle of a deleted item stays with
        // them, but they are not inserted again.
        dlg->GetFunction(i)->SetItem(nullptr);
        if (!dlg->GetFunction(i)->IsHidden())
            routines.Add(dlg->GetFunction(i));
    }
    SortByName(&routines);
    for (int i = 0; i < routines.GetCount(); ++i)
        InsertRoutineItem(routines.Get(i), dlg->GetFolderItem(PVisualDlg::FOLDER_FUNCTIONS));
    // The list is used again for the events and must be emptied of the functions first, or they
    // would appear in both folders.
    routines.RemoveAll();
    for (int i = 0; events && i < dlg->GetEventCount(); ++i)
        routines.Add(dlg->GetEvent(i));
    SortByName(&routines);
    for (int i = 0; i < routines.GetCount(); ++i)
        InsertRoutineItem(routines.Get(i), dlg->GetFolderItem(PVisualDlg::FOLDER_EVENTS));
}

void PVisual::InsertObjectItem(PVisualObj* object, HTREEITEM parent, int kind)
{
    // The item is stored before the refresh, because RefreshObjectItems finds the place for the
    // handlers through the object.
    object->SetItem(InsertTreeItem(TextOf(object->GetName()), ObjectImage(object), parent, kind));
    RefreshObjectItems(object);
}

void PVisual::InsertRoutineItem(PVisualRou* routine, HTREEITEM parent)
{
    routine->SetItem(InsertTreeItem(TextOf(routine->GetName()), RoutineImage(routine), parent,
                                    RoutineItemKind(routine)));
    RefreshRoutineItems(routine);
}

void PVisual::ForgetObjectItems(PVisualObj* object)
{
    object->SetItem(nullptr);
    // The handlers' items were children of the object's item and went with it, so their handles
    // are dropped as well.
    for (int i = 0; i < object->GetHandlerCount(); ++i)
        object->GetHandler(i)->SetItem(nullptr);
}

void PVisual::RefreshObjectItems(PVisualObj* object)
{
    STreeCtrl* tree = GetTree();
    if (!tree || !object || !object->CanReceiveEvents())
        return;
    HTREEITEM item = object->GetItem();
    int kind = GetItemKind(item);
    // An object that is not in the tree has kind 0 and ends here, so the call is harmless before
    // its item exists.
    if (kind != ITEM_DIALOG_OBJECT && kind != ITEM_OBJECT)
        return;
    SArray<PVisualRou*> handlers;
    for (int i = 0; i < object->GetHandlerCount(); ++i) {
        // The handle is cleared while the old item still stands; RefillChildren then deletes that
        // item and the fill stores the new one.
        object->GetHandler(i)->SetItem(nullptr);
        handlers.Add(object->GetHandler(i));
    }
    SortByName(&handlers);
    RefillChildren(item, [&]() {
        for (int i = 0; i < handlers.GetCount(); ++i)
            InsertRoutineItem(handlers.Get(i), item);
    });
}

void PVisual::RefreshRoutineItems(PVisualRou* routine)
{
    STreeCtrl* tree = GetTree();
    if (!tree || !routine)
        return;
    HTREEITEM item = routine->GetItem();
    int kind = GetItemKind(item);
    if (kind != ITEM_HANDLER && kind != ITEM_FUNCTION && kind != ITEM_EVENT)
        return;
    // The picture depends on whether the routine has code, so it is set again on each refresh,
    // when the first code came or the last went.
    tree->SetItemImage(item, RoutineImage(routine), 0);
    tree->SetItemImage(item, RoutineImage(routine), 1);
    SArray<PVisualObj*> locals;
    for (int i = 0; i < routine->GetLocalCount(); ++i) {
        // Same pattern as with handlers: forget the handles, sort the list, then let
        // RefillChildren replace the items.
        routine->GetLocal(i)->SetItem(nullptr);
        locals.Add(routine->GetLocal(i));
    }
    SortByName(&locals);
    RefillChildren(item, [&]() {
        for (int i = 0; i < locals.GetCount(); ++i) {
            PVisualObj* local = locals.Get(i);
            local->SetItem(InsertTreeItem(TextOf(local->GetName()), ObjectImage(local), item, ITEM_LOCAL));
        }
    });
}

template <typename Fill>
void PVisual::RefillChildren(HTREEITEM item, Fill fill)
{
    STreeCtrl* tree = GetTree();
    // Both states are read before the collapse and the deletion destroy them. They are local
    // variables, so the nested call made when a handler's item is inserted during the fill does
    // not disturb the outer one.
    bool expanded = tree->IsExpanded(item);
    bool hadChildren = tree->GetChildItem(item) != nullptr;
    tree->Expand(item, false, false);
    tree->DeleteChildren(item);
    fill();
    if (expanded)
        tree->Expand(item, true, false);
    // An item that was collapsed and childless gets no second Expand, so the tree is redrawn for
    // it, for example after an object got its first handler.
    if (!expanded && !hadChildren)
        tree->Redraw();
}

void PVisual::ClearTreeItems()
{
    STreeCtrl* tree = GetTree();
    HTREEITEM root = m_host->GetVisualCodeItem();
    if (!tree || !root)
        return;
    // Deleting items can move the tree's selection; while the counter is above zero OnTreeSelect
    // ignores that. A counter rather than a flag lets refreshes nest.
    ++m_treeRefreshing;
    tree->Expand(root, false, false);
    tree->DeleteChildren(root);
    --m_treeRefreshing;
}

// ---------------------------------------------------------------- mapping

PVisualDlg* PVisual::FindClassByItem(HTREEITEM item) const
{
    if (!item || GetItemKind(item) != ITEM_CLASS)
        return nullptr;
    for (int i = 0; i < m_classes.GetCount(); ++i) {
        // The elements hold their item handles, so the way back is a comparison along the list. No
        // match gives null, which RefreshTree takes as the sign of a class that is gone.
        if (m_classes.Get(i)->GetItem() == item)
            return m_classes.Get(i);
    }
    return nullptr;
}

PVisualDlg* PVisual::GetFolderClass(HTREEITEM item, SString* folderText) const
{
    if (GetItemKind(item) != ITEM_FOLDER)
        return nullptr;
    // A folder has no element of its own, so its class is found through the parent item. The text
    // is handed out only when a class was found.
    PVisualDlg* dlg = FindClassByItem(GetTree()->GetParentItem(item));
    if (dlg && folderText)
        *folderText = GetTree()->GetItemText(item);
    return dlg;
}

PVisualObj* PVisual::GetItemObject(HTREEITEM item, PVisualDlg** outDlg) const
{
    int kind = GetItemKind(item);
    if (kind != ITEM_CONSTANT && kind != ITEM_DIALOG_OBJECT && kind != ITEM_OBJECT)
        return nullptr;
    HTREEITEM parent = GetTree()->GetParentItem(item);
    // The parent is the class for the dialog object and a folder for the others, so both are tried
    // in this order.
    PVisualDlg* dlg = FindClassByItem(parent);
    if (!dlg)
        dlg = GetFolderClass(parent, nullptr);
    for (int i = 0; dlg && i < dlg->GetObjectCount(); ++i) {
        if (dlg->GetObjectAt(i)->GetItem() != item)
            continue;
        // The output is written on success alone; callers set their variable to null beforehand to
        // recognise a miss.
        if (outDlg)
            *outDlg = dlg;
        return dlg->GetObjectAt(i);
    }
    return nullptr;
}

PVisualRou* PVisual::GetItemRoutine(HTREEITEM item, PVisualDlg** outDlg, PVisualObj** outObject) const
{
    int kind = GetItemKind(item);
    HTREEITEM parent = kind ? GetTree()->GetParentItem(item) : nullptr;
    if (kind == ITEM_HANDLER) {
        PVisualDlg* dlg = nullptr;
        // A handler hangs below its object's item, so the object and its class are resolved from
        // the parent first, then the handler is looked for among that object's own.
        PVisualObj* object = GetItemObject(parent, &dlg);
        for (int i = 0; object && i < object->GetHandlerCount(); ++i) {
            if (object->GetHandler(i)->GetItem() != item)
                continue;
            if (outDlg)
                *outDlg = dlg;
            if (outObject)
                *outObject = object;
            return object->GetHandler(i);
        }
        return nullptr;
    }
    if (kind != ITEM_FUNCTION && kind != ITEM_EVENT)
        return nullptr;
    PVisualDlg* dlg = GetFolderClass(parent, nullptr);
    for (int i = 0; dlg && i < dlg->GetRoutineCount(); ++i) {
        if (dlg->GetRoutine(i)->GetItem() != item)
            continue;
        if (outDlg)
            *outDlg = dlg;
        // Null tells the caller that the class itself holds the routine, while a handler reports
        // its object.
        if (outObject)
            *outObject = nullptr;
        return dlg->GetRoutine(i);
    }
    return nullptr;
}

PVisualObj* PVisual::GetItemLocal(HTREEITEM item, PVisualRou** outRoutine, PVisualObj** outObject,
                                  PVisualDlg** outDlg) const
{
    if (GetItemKind(item) != ITEM_LOCAL)
        return nullptr;
    PVisualDlg* dlg = nullptr;
    PVisualObj* object = nullptr;
    // The parent is the routine, so this one step also brings the class and, for a handler, the
    // object. A local is therefore found by going up the tree level by level.
    PVisualRou* routine = GetItemRoutine(GetTree()->GetParentItem(item), &dlg, &object);
    for (int i = 0; routine && i < routine->GetLocalCount(); ++i) {
        if (routine->GetLocal(i)->GetItem() != item)
            continue;
        if (outRoutine)
            *outRoutine = routine;
        if (outObject)
            *outObject = object;
        if (outDlg)
            *outDlg = dlg;
        return routine->GetLocal(i);
    }
    return nullptr;
}

PVisualDlg* PVisual::GetItemClass(HTREEITEM item) const
{
    // Stays null when a lookup below finds nothing, so an item without a live element gives no
    // class.
    PVisualDlg* dlg = nullptr;
    switch (GetItemKind(item)) {
    case ITEM_CLASS: return FindClassByItem(item);
    case ITEM_FOLDER: return GetFolderClass(item, nullptr);
    case ITEM_CONSTANT:
    case ITEM_DIALOG_OBJECT:
    case ITEM_OBJECT: GetItemObject(item, &dlg); return dlg;
    case ITEM_HANDLER:
    case ITEM_FUNCTION:
    case ITEM_EVENT: GetItemRoutine(item, &dlg, nullptr); return dlg;
    case ITEM_LOCAL: GetItemLocal(item, nullptr, nullptr, &dlg); return dlg;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- the tree's requests

void PVisual::OnTreeSelect(HTREEITEM item, int kind)
{
    // Selection changes caused by a rebuild are not the user's; reacting to them would look up
    // elements whose items are just being replaced.
    if (m_treeRefreshing)
        return;
    m_selectionNoticed = true;
    if (!item) {
        UpdatePanelButtons();
        Show(nullptr, nullptr, nullptr, false);
        // Takes no arguments, so it follows Show, which stores the new selection in the members
        // for the current class, object and routine.
        FillPropertyRows();
        return;
    }
    m_host->ActivateDocument();
    PVisualDlg* dlg = nullptr;
    PVisualObj* object = nullptr;
    PVisualObj* local = nullptr;
    PVisualRou* routine = nullptr;
    switch (kind) {
    case ITEM_CLASS:
    case ITEM_FOLDER: dlg = GetItemClass(item); break;
    case ITEM_CONSTANT:
    case ITEM_DIALOG_OBJECT:
    case ITEM_OBJECT: object = GetItemObject(item, &dlg); break;
    case ITEM_HANDLER:
    case ITEM_FUNCTION:
    case ITEM_EVENT: routine = GetItemRoutine(item, &dlg, &object); break;
    case ITEM_LOCAL: local = GetItemLocal(item, &routine, &object, &dlg); break;
    default: break;
    }
    // Keeps the object for the help page, as object itself is emptied below when the dialog page
    // is to be shown.
    PVisualObj* selected = object;
    // A handler of the dialog object is excluded by the routine test and shows its code, while the
    // dialog object itself opens the designer. IsDialogPageShown demands that no object is
    // current, hence the reset.
    bool dialogPage = dlg && object && object == dlg->GetDialogObject() && !routine;
    if (dialogPage)
        object = nullptr;
    UpdatePanelButtons();
    Show(dlg, object, routine, dialogPage);
    FillPropertyRows();
    ShowSelectionHelp(kind, dlg, selected, routine, local);
}

// The help page of what was selected: an object's or a local's class, a
// routine's member page in its object's class or its own class. Classes,
// folders and constants have none.
void PVisual::ShowSelectionHelp(int kind, PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                                PVisualObj* local)
{
    switch (kind) {
    case ITEM_DIALOG_OBJECT:
    case ITEM_OBJECT:
        if (object && object->GetClass())
            m_host->ShowClassHelp(nullptr, object->GetClass(), "");
        return;
    case ITEM_HANDLER:
        if (routine && object && object->GetClass())
            m_host->ShowMemberHelp(nullptr, object->GetClass(), TextOf(routine->GetName()));
        return;
    case ITEM_FUNCTION:
    case ITEM_EVENT:
        if (routine && dlg && dlg->GetDefinition())
            m_host->ShowMemberHelp(nullptr, dlg->GetDefinition(), TextOf(routine->GetName()));
        return;
    case ITEM_LOCAL:
        if (local && local->GetClass())
            m_host->ShowClassHelp(nullptr, local->GetClass(), "");
        return;
    default:
        return;
    }
}

void PVisual::OnTreeOpen(HTREEITEM item, int kind)
{
}

bool PVisual::OnTreeMenu(HTREEITEM item, int kind, int x, int y)
{
    if (!item || !GetHandle() || kind < ITEM_CLASS || kind > ITEM_LOCAL)
        return false;
    // The popups must stand in the order of the item kinds, as the index is the distance from
    // ITEM_CLASS. The range test above keeps it inside that block.
    SMenu& menu = m_menus[POPUP_CLASS + kind - ITEM_CLASS];
    if (menu.GetItemCount() == 0)
        return false;
    return menu.TrackPopup(x, y, TPM_RIGHTBUTTON, GetHandle());
}

void PVisual::OnTreeKey(HTREEITEM item, int kind, int key)
{
    if (key != VK_DELETE)
        return;
    // Folders, dialog objects and handlers do not react to the key, and the user is not asked
    // about them.
    if (kind != ITEM_CLASS && kind != ITEM_CONSTANT && kind != ITEM_OBJECT &&
        kind != ITEM_FUNCTION && kind != ITEM_EVENT && kind != ITEM_LOCAL)
        return;
    if (!m_host->Confirm("Confirmation", "Are you sure to want to do that?"))
        return;
    PVisualDlg* dlg = nullptr;
    PVisualObj* object = nullptr;
    PVisualRou* routine = nullptr;
    switch (kind) {
    // No test for null is needed, because DeleteClass returns false for a pointer that is not in
    // the class list.
    case ITEM_CLASS: DeleteClass(FindClassByItem(item)); break;
    case ITEM_CONSTANT:
    case ITEM_OBJECT:
        object = GetItemObject(item, &dlg);
        if (object)
            DeleteObject(dlg, object);
        break;
    case ITEM_FUNCTION:
        routine = GetItemRoutine(item, &dlg, nullptr);
        if (routine)
            DeleteFunction(dlg, routine);
        break;
    case ITEM_EVENT:
        routine = GetItemRoutine(item, &dlg, nullptr);
        if (routine)
            DeleteEvent(dlg, routine);
        break;
    case ITEM_LOCAL:
        object = GetItemLocal(item, &routine, nullptr, nullptr);
        if (object)
            DeleteLocal(routine, object);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------- the view

void PVisual::Show(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine, bool dialogPage)
{
    // Asked before the members below change, since the answer must be about the page that is being
    // left.
    if (IsDialogPageShown())
        DesignerLeave();
    HideValueTip();
    m_currentClass = dlg;
    m_currentObject = object;
    m_currentRoutine = routine;
    m_dialogPage = dialogPage && dlg;
    m_view->SetRoutine(dlg, object, routine);
    // The ranges come before the positions: Windows cuts a scroll position to the current range,
    // so the routine's stored place could be lost the other way round.
    UpdateScrollRanges();
    if (routine && GetHandle()) {
        SetScrollPos(routine->GetHScroll(), false, true);
        SetScrollPos(routine->GetVScroll(), true, true);
        SyncView();
    }
    ShowRoutineList(!m_currentRoutine && !IsDialogPageShown());
    if (IsDialogPageShown()) {
        DesignerEnter(dlg);
        // The designer takes over the window, so the property and command panes are hidden and the
        // rest of the method, which serves the code view, is skipped.
        ShowPanes(false);
        return;
    }
    if (m_designer)
        m_designer->SetClass(nullptr);
    // A selection made while another document is in front must not bring these panes up.
    if (m_host->IsDocumentActive())
        ShowPanes(true);
    if (GetHandle())
        Redraw();
}

bool PVisual::IsDialogPageShown() const
{
    // The page needs a class with neither object nor routine current; the flag alone does not
    // tell, so callers should ask this method.
    return m_dialogPage && m_currentClass && !m_currentObject && !m_currentRoutine;
}

void PVisual::ShowPanes(bool shown)
{
    // SW_SHOWNA shows the window without activating it, so the focus stays where it was, in the
    // tree for instance.
    if (m_propertyCtrl)
        m_propertyCtrl->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
    if (m_panelCtrl)
        m_panelCtrl->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
}

void PVisual::ShowPropertyPane(bool shown)
{
    // While the dialog page is up the request goes to the designer's panes, and the pane of the
    // code view is hidden below even when shown is true.
    if (m_designer && IsDialogPageShown())
        m_designer->ShowPanes(shown);
    if (!m_propertyCtrl)
        return;
    m_propertyCtrl->ShowWindow(shown && !IsDialogPageShown() ? SW_SHOWNA : SW_HIDE);
}

void PVisual::ShowCommandPanel(bool shown)
{
    if (!m_panelCtrl)
        return;
    bool own = shown && !IsDialogPageShown();
    m_panelCtrl->ShowWindow(own ? SW_SHOWNA : SW_HIDE);
    // The groups are brought up to date when the panel appears.
    if (own)
        UpdatePanelButtons();
}

bool PVisual::UpdatePanelButtons()
{
    if (!m_panelCtrl)
        return false;
    STreeCtrl* tree = GetTree();
    HTREEITEM selected = tree ? tree->GetSelectedItem() : nullptr;
    bool visual = IsVisualItem(selected);
    int kind = GetItemKind(selected);
    m_panelCtrl->EnableGroup(10, true, true);
    // Off only for an item of the model without a valid kind. With a foreign item selected, groups
    // 10 and 20 are on and 30 and 40 off; with a local selected, all four are on.
    m_panelCtrl->EnableGroup(20, !visual || kind != 0, true);
    m_panelCtrl->EnableGroup(30, kind != 0, true);
    m_panelCtrl->EnableGroup(40, kind >= ITEM_HANDLER && kind <= ITEM_LOCAL, true);
    return true;
}

bool PVisual::SetPanelImages(SFile* general, SFile* classes, SFile* members, SFile* locals,
                             SFile* spare)
{
    if (!m_panelCtrl)
        return false;
    // Five strips but four groups: the fifth is loaded and kept without going to a group. The
    // array needs an entry for each index below kPanelImageCount.
    SFile* files[] = {general, classes, members, locals, spare};
    const int groups[] = {10, 20, 30, 40};
    for (int i = 0; i < kPanelImageCount; ++i) {
        m_panelImages[i].Destroy();
        // A null file leaves the strip destroyed, and the group is still given what GetHandle
        // returns then, so the old handle does not stay in use.
        if (files[i])
            m_panelImages[i].LoadStrip(files[i], 16, 16);
        if (i < 4)
            m_panelCtrl->SetGroupImageList(groups[i], m_panelImages[i].GetHandle());
    }
    return true;
}

// ---------------------------------------------------------------- keeping in step

namespace {

// Elements are noted instead of items, because a rebuild gives them new items. Classes and folders
// are missing here, as RefreshTree keeps the items of those that stay.
struct ExpandedItems
{
    SArray<PVisualObj*> objects;
    SArray<PVisualRou*> routines;
};

void NoteExpanded(STreeCtrl* tree, PVisualRou* routine, ExpandedItems* expanded)
{
    if (routine->GetItem() && tree->IsExpanded(routine->GetItem()))
        expanded->routines.Add(routine);
}

void NoteExpanded(STreeCtrl* tree, PVisualDlg* dlg, ExpandedItems* expanded)
{
    for (int i = 0; i < dlg->GetObjectCount(); ++i) {
        PVisualObj* object = dlg->GetObjectAt(i);
        // An element without an item is not in the tree and cannot be expanded, so the handle is
        // tested first.
        if (object->GetItem() && tree->IsExpanded(object->GetItem()))
            expanded->objects.Add(object);
        for (int h = 0; h < object->GetHandlerCount(); ++h)
            NoteExpanded(tree, object->GetHandler(h), expanded);
    }
    for (int i = 0; i < dlg->GetRoutineCount(); ++i)
        NoteExpanded(tree, dlg->GetRoutine(i), expanded);
}

}  // namespace

// Rebuilds the branch in a fixed order: note the selected local and the expanded elements, drop
// the items of deleted classes, refill the rest, expand again, then settle the selection. What was
// noted must be noted before the first item goes.
void PVisual::RefreshTree()
{
    STreeCtrl* tree = GetTree();
    HTREEITEM root = m_host->GetVisualCodeItem();
    if (!tree || !root)
        return;
    // A selected local is no current element: it is noted before its item
    // goes, so that it takes the selection back.
    PVisualObj* local = nullptr;
    HTREEITEM selected = GetSelectedItem();
    if (GetItemKind(selected) == ITEM_LOCAL) {
        PVisualRou* routine = nullptr;
        PVisualObj* object = nullptr;
        PVisualDlg* dlg = nullptr;
        local = GetItemLocal(selected, &routine, &object, &dlg);
    }
    ++m_treeRefreshing;
    ExpandedItems expanded;
    for (int i = 0; i < m_classes.GetCount(); ++i)
        NoteExpanded(tree, m_classes.Get(i), &expanded);
    // The item of a class that went: no live class holds it any more.
    for (HTREEITEM item = tree->GetChildItem(root); item;) {
        // The next sibling is fetched first, because the item may be deleted in this step.
        HTREEITEM next = tree->GetNextSibling(item);
        if (!FindClassByItem(item))
            tree->DeleteItem(item, false);
        item = next;
    }
    for (int i = 0; i < m_classes.GetCount(); ++i) {
        PVisualDlg* dlg = m_classes.Get(i);
        // A class without an item below the root is new to the tree and gets its whole branch. One
        // that has its place keeps its item and folders, and with them their expanded state.
        if (!dlg->GetItem() || tree->GetParentItem(dlg->GetItem()) != root) {
            InsertClassItems(dlg);
            continue;
        }
        tree->SetItemText(dlg->GetItem(), TextOf(dlg->GetName()));
        // Needed beside the next call, which skips the dialog object.
        if (PVisualObj* dialog = dlg->GetDialogObject())
            RefreshObjectItems(dialog);
        RefreshClassItems(dlg, true, true, true, true, true);
    }
    // Objects are expanded before routines, so that a handler's parent is open when its own turn
    // comes.
    for (int i = 0; i < expanded.objects.GetCount(); ++i) {
        if (expanded.objects.Get(i)->GetItem())
            tree->Expand(expanded.objects.Get(i)->GetItem(), true, false);
    }
    for (int i = 0; i < expanded.routines.GetCount(); ++i) {
        if (expanded.routines.Get(i)->GetItem())
            tree->Expand(expanded.routines.Get(i)->GetItem(), true, false);
    }
    // Comes before the current routine is used below: after a deletion the pointer may be dead,
    // and this call empties it.
    bool kept = ValidateSelection();
    // The current element's new item takes the selection back.
    bool localKept = false;
    for (int i = 0; local && m_currentRoutine && i < m_currentRoutine->GetLocalCount(); ++i)
        localKept = localKept || m_currentRoutine->GetLocal(i) == local;
    // The innermost element wins: the local if it is still there, then the routine, the object and
    // the class.
    HTREEITEM current = localKept && local->GetItem() ? local->GetItem()
                        : m_currentRoutine            ? m_currentRoutine->GetItem()
                        : m_currentObject             ? m_currentObject->GetItem()
                        : m_currentClass  ? m_currentClass->GetItem()
                                          : nullptr;
    // A selection outside the model is left alone, so a refresh does not pull the user away from
    // another part of the project.
    if (kept && current && IsVisualItem(tree->GetSelectedItem()))
        tree->SelectItem(current);
    // Must be lowered before the call below, which would otherwise return at once and leave the
    // emptied view without a successor.
    --m_treeRefreshing;
    if (!kept)
        OnTreeSelect(GetSelectedItem(), GetItemKind(GetSelectedItem()));
}

// False (and the selection emptied) when an element of it is gone.
bool PVisual::ValidateSelection()
{
    // No current class counts as alive, as nothing selected is a valid state. The tests go from
    // the outside in, and each runs only if the one before it held.
    bool alive = !m_currentClass || m_classes.Find(m_currentClass) >= 0;
    if (alive && m_currentObject)
        alive = m_currentClass && m_currentClass->IndexOfObject(m_currentObject) >= 0;
    if (alive && m_currentRoutine) {
        PVisualDlg* dlg = nullptr;
        PVisualObj* object = nullptr;
        // Being found somewhere is not enough: the routine's owner must lie in the current class,
        // or the view would pair it with the wrong one.
        alive = FindRoutineOwner(m_currentRoutine, &dlg, &object) && dlg == m_currentClass;
    }
    // The members are emptied together, so that a lost routine does not leave its class behind as
    // a half selection.
    if (!alive) {
        m_currentClass = nullptr;
        m_currentObject = nullptr;
        m_currentRoutine = nullptr;
        m_dialogPage = false;
    }
    return alive;
}
