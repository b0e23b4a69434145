// The document window's context menus and what their commands do.
#include "PVisual.h"

#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualDesigner.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SClipboard.h"
#include "STreeCtrl.h"
#include "VisualHost.h"
#include "VisualText.h"

namespace {

// An id inserts a piece only if it lies above the opener's id and below the next opener's: shipped
// pieces run from 2301 to 2399, since 2300 opens their sub-menu and 2400 opens the user one.
const int kShippedFirstId = 2301;
const int kUserFirstId = 2401;
// Ids 2501 to 2603 belong to the copy commands: at most 99 pieces a menu.
const int kMaxPieces = 99;

// One item of a menu table: an id, a text and the sub-menu it opens (-1
// none); kSeparator marks a separator, an empty row the table's end.
struct MenuItem
{
    int id;
    const char* text;
    int subMenu;
};

// Rows a table leaves out are zero-filled, so an end row has no text and subMenu 0. A separator
// has no text either, which is why its mark must differ from 0 as well as from -1.
const int kSeparatorMark = -2;
const MenuItem kSeparator = {0, nullptr, kSeparatorMark};

struct MenuTable
{
    int menu;
    // The code menu is the longest with 21 rows, which leaves one empty row as its end. A menu
    // that needs more than 22 rows needs a larger array here.
    MenuItem items[22];
};

// The order matters: a menu that opens another stands above it, because CreateMenus walks the
// table from the bottom up. The ids also choose the handler in RunMenuCommand, so a new item has
// to take a number inside the range of its kind. The shipped and user code menus have no entry
// here, as FillPredefinedCodeMenus fills them from folders.
const MenuTable kMenus[] = {
    {PVisual::POPUP_CLASS,
     {{1001, "Find in the application", -1},
      kSeparator,
      {1002, "Purge the local objects", -1},
      kSeparator,
      {2500, "Copy Code...", PVisual::POPUP_COPY_CODE},
      {2600, "Copy Visual Code...", PVisual::POPUP_VISUAL_COPY_B},
      kSeparator,
      {1003, "Delete\tDel", -1}}},
    {PVisual::POPUP_CONSTANT,
     {{1101, "Find in the application", -1},
      {1102, "Find in the class", -1},
      kSeparator,
      {1103, "Delete\tDel", -1}}},
    {PVisual::POPUP_DIALOG_OBJECT,
     {{1204, "Select", -1},
      kSeparator,
      {1201, "Find in the class", -1},
      {1202, "Find in the object", -1},
      kSeparator,
      {1203, "Purge the local objects", -1},
      kSeparator,
      {2500, "Copy Code...", PVisual::POPUP_COPY_CODE},
      {2600, "Copy Visual Code...", PVisual::POPUP_VISUAL_COPY_B}}},
    {PVisual::POPUP_OBJECT,
     {{1301, "Find in the class", -1},
      {1302, "Find in the object", -1},
      kSeparator,
      {1303, "Purge the local objects", -1},
      kSeparator,
      {2500, "Copy Code...", PVisual::POPUP_COPY_CODE},
      {2600, "Copy Visual Code...", PVisual::POPUP_VISUAL_COPY_B},
      kSeparator,
      {1304, "Delete\tDel", -1}}},
    {PVisual::POPUP_HANDLER,
     {{1401, "Purge the local objects", -1},
      kSeparator,
      {2500, "Copy Code...", PVisual::POPUP_COPY_CODE},
      {2600, "Copy Visual Code...", PVisual::POPUP_VISUAL_COPY_A}}},
    {PVisual::POPUP_FUNCTION,
     {{1501, "Find in the application", -1},
      {1502, "Find in the class", -1},
      {1503, "Find in the routine", -1},
      kSeparator,
      {1504, "Purge the local objects", -1},
      kSeparator,
      {2500, "Copy Code...", PVisual::POPUP_COPY_CODE},
      {2600, "Copy Visual Code...", PVisual::POPUP_VISUAL_COPY_A},
      kSeparator,
      {1505, "Properties", -1},
      {1506, "Delete\tDel", -1}}},
    {PVisual::POPUP_EVENT,
     {{1601, "Find in the class", -1},
      {1602, "Find in the routine", -1},
      kSeparator,
      {1603, "Purge the local objects", -1},
      kSeparator,
      {2500, "Copy Code...", PVisual::POPUP_COPY_CODE},
      {2600, "Copy Visual Code...", PVisual::POPUP_VISUAL_COPY_A},
      kSeparator,
      {1604, "Properties", -1},
      {1605, "Delete\tDel", -1}}},
    {PVisual::POPUP_LOCAL, {{1701, "Find in the routine", -1}, kSeparator, {1702, "Delete\tDel", -1}}},
    {PVisual::POPUP_CODE,
     {{2001, "Edit\tEnter", -1},
      kSeparator,
      {2002, "Insert\tIns", -1},
      {2100, "Insert group...", PVisual::POPUP_GROUP},
      {2200, "Insert keyword...", PVisual::POPUP_KEYWORD},
      {2300, "Insert code...", PVisual::POPUP_PRECODE},
      {2400, "Insert user code...", PVisual::POPUP_USERCODE},
      {2006, "Insert comment\tCtrl+Ins", -1},
      {2007, "Insert space\tSpace", -1},
      kSeparator,
      {2008, "Enable\tCtrl+E", -1},
      {2009, "Disable\tCtrl+D", -1},
      kSeparator,
      {2010, "Cut\tCtrl+X", -1},
      {2011, "Copy\tCtrl+C", -1},
      {2012, "Paste\tCtrl+V", -1},
      {2013, "Delete\tDel", -1},
      {2014, "Select All\tCtrl+A", -1},
      kSeparator,
      {2500, "Copy Code...", PVisual::POPUP_COPY_CODE},
      {2600, "Copy Visual Code...", PVisual::POPUP_VISUAL_COPY_A}}},
    {PVisual::POPUP_GROUP,
     {{2101, "if", -1},
      {2102, "else", -1},
      {2103, "elseif", -1},
      {2104, "while", -1},
      {2105, "for", -1},
      {2106, "switch", -1},
      {2107, "case", -1},
      {2108, "default", -1}}},
    {PVisual::POPUP_KEYWORD, {{2202, "continue", -1}, {2201, "break", -1}, {2203, "return", -1}}},
    {PVisual::POPUP_COPY_CODE,
     {{2501, "as Ascii", -1},
      {2502, "as Html", -1},
      {2504, "as PhpBB", -1},
      kSeparator,
      {2503, "as Html to View", -1}}},
    {PVisual::POPUP_VISUAL_COPY_A,
     {{2601, "as Html", -1}, {2603, "as Image", -1}, kSeparator, {2602, "as Html to View", -1}}},
    {PVisual::POPUP_VISUAL_COPY_B, {{2601, "as Html", -1}, kSeparator, {2602, "as Html to View", -1}}},
};

}  // namespace

// Destroys each menu before creating it, so it can run again on the same window. Afterwards the
// two predefined code menus are empty until FillPredefinedCodeMenus runs.
void PVisual::CreateMenus()
{
    for (int i = 0; i < kMenuCount; ++i) {
        m_menus[i].Destroy();
        m_menus[i].CreatePopup(GetHandle());
    }
    // Nested menus are filled before the menus that open them.
    for (int t = int(sizeof(kMenus) / sizeof(kMenus[0])) - 1; t >= 0; --t) {
        SMenu& menu = m_menus[kMenus[t].menu];
        for (const MenuItem& item : kMenus[t].items) {
            // The end test has to come before the separator test, as both kinds of row lack a text
            // and differ only in subMenu.
            if (!item.text && item.subMenu != kSeparatorMark)
                break;
            if (!item.text)
                menu.InsertSeparator(0, -1);
            else if (item.subMenu >= 0)
                menu.InsertPopupItem(item.id, &m_menus[item.subMenu], item.text, -1, -1, 0, false,
                                     false);
            else
                menu.InsertItem(item.id, item.text, -1, -1, 0, false, false);
        }
    }
}

// Only stores the folders, with null taken as empty; the menus keep their old pieces until
// FillPredefinedCodeMenus is called.
void PVisual::SetPreCodeFolders(const char* shipped, const char* user)
{
    m_shippedFolder = shipped ? shipped : "";
    m_userFolder = user ? user : "";
}

// Rebuilds both predefined code menus from their folders. For each one it keeps the ids and the
// file paths in two arrays with matching indexes, which RunMenuCommand later uses to get from a
// picked id to its path.
void PVisual::FillPredefinedCodeMenus()
{
    struct Folder
    {
        SMenu* menu;
        const SString* folder;
        int firstId;
        SArray<int>* ids;
        SStringArray* paths;
    };
    const Folder folders[] = {
        {&m_menus[POPUP_PRECODE], &m_shippedFolder, kShippedFirstId, &m_shippedIds, &m_shippedPaths},
        {&m_menus[POPUP_USERCODE], &m_userFolder, kUserFirstId, &m_userIds, &m_userPaths}};
    for (const Folder& f : folders) {
        // Menu, ids and paths are emptied together; a leftover in one of them would shift the
        // indexes the others rely on.
        f.menu->RemoveAllItems();
        f.ids->RemoveAll();
        f.paths->RemoveAll();
        SArray<int> ids;
        SStringArray names;
        SStringArray paths;
        ListPredefinedCode(TextOf(*f.folder), f.firstId, &ids, &names, &paths);
        for (int i = 0; i < ids.GetCount(); ++i) {
            // The limit keeps a piece from taking the id of a fixed item. For the shipped pieces
            // it is 2301 + 99 = 2400, the id of "Insert user code...", and for the user pieces
            // 2401 + 99 = 2500, the id of "Copy Code...".
            if (ids.Get(i) >= f.firstId + kMaxPieces)
                break;
            f.ids->Add(ids.Get(i));
            f.paths->Add(paths.Get(i));
            f.menu->InsertItem(ids.Get(i), TextOf(names.Get(i)), -1, -1, 0, false, false);
            f.menu->SetItemName(ids.Get(i), TextOf(paths.Get(i)));
        }
    }
}

// ---------------------------------------------------------------- the code menu

void PVisual::UpdateCodeMenu()
{
    // Works on the menu as it stands, so the predefined pieces must already be listed for their
    // two items to be enabled.
    SMenu& menu = m_menus[POPUP_CODE];
    PVisualCode* current = GetCurrentLine();
    const int kind = current ? current->GetKind() : VCK_NONE;
    // Without a current line the kind is VCK_NONE, which none of the four comparisons rejects; the
    // test of current itself is what disables Edit then.
    const bool editable = current && kind != VCK_ELSE && kind != VCK_DEFAULT &&
                          kind != VCK_BREAK && kind != VCK_CONTINUE;
    menu.Enable(2001, editable);
    // These items act on an existing line. Inserting, pasting and Select All are left out, so they
    // stay available in an empty routine.
    const int needLine[] = {2008, 2009, 2010, 2011, 2013, 2500, 2600};
    for (int id : needLine)
        menu.Enable(id, current != nullptr);
    // An empty submenu would open on nothing.
    menu.Enable(2300, m_shippedIds.GetCount() > 0);
    menu.Enable(2400, m_userIds.GetCount() > 0);
}

// Takes client coordinates and converts them, because the popup is placed in screen coordinates.
// The items are enabled or disabled just before it opens, so they match the current line.
void PVisual::ShowCodeMenu(int x, int y)
{
    if (!GetHandle())
        return;
    UpdateCodeMenu();
    POINT at = {x, y};
    ClientToScreen(&at);
    m_menus[POPUP_CODE].TrackPopup(at.x, at.y, TPM_RIGHTBUTTON, GetHandle());
}

// ---------------------------------------------------------------- commands

// The code commands insert after the current line, or before it when Shift
// was held as the menu opened.
void PVisual::RunCodeCommand(int id, int modifiers)
{
    if (!m_currentRoutine)
        return;
    // Only the exact value 1 means before; any other modifier value inserts after. For a case or
    // default it places that line alone, as the break that follows is always inserted after.
    const bool before = modifiers == 1;
    const bool after = !before;
    switch (id) {
    case 2001:
        if (GetCurrentLine())
            EditInstruction(GetCurrentLine(), true, -1);
        return;
    case 2002: InsertInstruction(VCK_INSTRUCTION, before, after, false, true, true); return;
    case 2006: InsertInstruction(VCK_COMMENT, before, after, false, true, true); return;
    case 2007: InsertInstruction(VCK_COMMENT, before, after, true, true, true); return;
    // A space is inserted as a comment too; the fourth argument alone sets it apart from the
    // comment command above.
    case 2008:
    case 2009: EnableLines(id == 2008, !before); return;
    case 2201: InsertInstruction(VCK_BREAK, before, after, false, true, true); return;
    case 2202: InsertInstruction(VCK_CONTINUE, before, after, false, true, true); return;
    case 2203: InsertInstruction(VCK_RETURN, before, after, false, true, true); return;
    default: break;
    }
    // Needs the six kinds from VCK_IF on to be numbered in the order of the group menu: 2101 gives
    // VCK_IF itself and 2104, "while", gives VCK_IF + 3. Reordering either side would insert the
    // wrong instruction.
    if (id >= 2101 && id <= 2106) {
        InsertInstruction(VCK_IF + (id - 2101), before, after, false, true, true);
        return;
    }
    // A case or default gets its break, both in one undo step.
    if ((id == 2107 || id == 2108) &&
        InsertInstruction(id == 2107 ? VCK_CASE : VCK_DEFAULT, before, after, false, false, true))
        InsertInstruction(VCK_BREAK, false, true, false, true, false);
}

// Dispatches a picked item by its id range: 1000 to 1999 goes to the project tree, the 2000s to
// the code, the clipboard or the copy commands. The ids that merely open a sub-menu, such as 2100
// or 2500, match no branch.
void PVisual::RunMenuCommand(int id, int modifiers)
{
    if (id >= 1000 && id < 2000)
        RunTreeCommand(id);
    else if ((id >= 2001 && id <= 2009) || (id > 2100 && id < 2300)) {
        RunCodeCommand(id, modifiers);
        SetRoutineImage(m_currentRoutine);
        AfterCodeChange(false);
    }
    else if (id == 2011)
        OnCopy();
    else if (id == 2014)
        OnSelectAll();
    else if (id == 2010)
        OnCut();
    else if (id == 2012)
        OnPaste();
    else if (id == 2013)
        OnDelete();
    else if (id > 2500 && id < 2700)
        RunCopyCommand(id);
    // Predefined pieces match nothing in the chain above and are handled here. The index of the id
    // also selects the path: an id found at index 2 inserts the piece at path 2, and an id no
    // longer listed does nothing.
    if (id > 2300 && id < 2400) {
        const int at = m_shippedIds.Find(id);
        if (at >= 0)
            InsertPredefinedCode(TextOf(m_shippedPaths.Get(at)), modifiers == 1);
    }
    if (id > 2400 && id < 2500) {
        const int at = m_userIds.Find(id);
        if (at >= 0)
            InsertPredefinedCode(TextOf(m_userPaths.Get(at)), modifiers == 1);
    }
}

// The host gets one routine for each found node. A search over several routines passes its own
// list; a search inside one routine passes null and that routine, which is then repeated, so three
// nodes give three equal entries.
void PVisual::ShowFound(const char* title, SArray<PVisualCode*>& nodes,
                        SArray<PVisualRou*>* routines, PVisualRou* routine)
{
    SArray<PVisualRou*> each;
    if (!routines) {
        for (int i = 0; i < nodes.GetCount(); ++i)
            each.Add(routine);
        routines = &each;
    }
    m_host->ShowFindResults(title, nodes, *routines);
}

// Takes the number of removed locals and does nothing when it is zero, so a purge without effect
// keeps the undo steps. Otherwise the undo is cleared along with the refresh.
void PVisual::AfterPurge(int purged)
{
    if (purged <= 0)
        return;
    FillRoutineList();
    ClearUndo();
    NotifyParent(0);
    m_host->ModelChanged();
}

// Runs a command on the item selected in the project tree. Finds, purges, Select and Properties
// finish in the first switch; the deletions drop out of it, pass one shared confirmation and run
// in the second. Items of different menus with the same effect share a case, and a selection that
// does not resolve to the expected kind ends the command silently.
void PVisual::RunTreeCommand(int id)
{
    HTREEITEM item = GetSelectedItem();
    PVisualDlg* dlg = nullptr;
    PVisualObj* object = nullptr;
    PVisualRou* routine = nullptr;
    SArray<PVisualCode*> nodes;
    SArray<PVisualRou*> routines;
    switch (id) {
    case 1001:
        if ((dlg = FindClassByItem(item)) != nullptr) {
            FindClassUses(dlg->GetDefinition(), &nodes, &routines, nullptr);
            ShowFound(TextOf(dlg->GetName()), nodes, &routines, nullptr);
        }
        return;
    case 1101:
        // The lookup also sets dlg to the owning class, so dlg may be used only after the lookup
        // has succeeded.
        if ((object = GetItemObject(item, &dlg)) != nullptr) {
            FindObjectUses(object, &nodes, &routines);
            ShowFound(TextOf(dlg->GetName() + "." + object->GetName()), nodes, &routines, nullptr);
        }
        return;
    case 1102:
    case 1201:
    case 1301:
        if ((object = GetItemObject(item, &dlg)) != nullptr) {
            dlg->CountObjectUses(object, &nodes, &routines, false);
            ShowFound(TextOf(object->GetName()), nodes, &routines, nullptr);
        }
        return;
    case 1202:
    case 1302:
        if ((object = GetItemObject(item, &dlg)) != nullptr) {
            for (int h = 0; h < object->GetHandlerCount(); ++h) {
                // A handler appends its hits to nodes but names no routine, so the count before
                // the call marks where its own hits begin. With two hits in the first handler and
                // one in the second, routines becomes first, first, second, in step with nodes.
                const int before = nodes.GetCount();
                object->GetHandler(h)->CountObjectUses(object, &nodes);
                for (int n = before; n < nodes.GetCount(); ++n)
                    routines.Add(object->GetHandler(h));
            }
            ShowFound(TextOf(object->GetName()), nodes, &routines, nullptr);
        }
        return;
    case 1501:
        if ((routine = GetItemRoutine(item, &dlg, nullptr)) != nullptr) {
            FindRoutineUses(dlg->GetDefinition(), TextOf(routine->GetName()), &nodes, &routines);
            ShowFound(TextOf(dlg->GetName() + "." + routine->GetName() + "()"), nodes, &routines,
                      nullptr);
        }
        return;
    case 1502:
    case 1601:
        if ((routine = GetItemRoutine(item, &dlg, nullptr)) != nullptr) {
            dlg->CountMemberCalls(dlg->GetDefinition(), TextOf(routine->GetName()), &nodes,
                                  &routines);
            ShowFound(TextOf(routine->GetName() + "()"), nodes, &routines, nullptr);
        }
        return;
    case 1503:
    case 1602:
        if ((routine = GetItemRoutine(item, &dlg, nullptr)) != nullptr) {
            // Searches this routine alone and fills only nodes, hence the null list and the
            // routine given to ShowFound.
            routine->CountMemberUses(dlg->GetDefinition(), TextOf(routine->GetName()), &nodes);
            ShowFound(TextOf(routine->GetName() + "()"), nodes, nullptr, routine);
        }
        return;
    case 1701:
        if ((object = GetItemLocal(item, &routine, nullptr, nullptr)) != nullptr) {
            routine->CountObjectUses(object, &nodes);
            ShowFound(TextOf(object->GetName()), nodes, nullptr, routine);
        }
        return;
    case 1002:
        if ((dlg = FindClassByItem(item)) != nullptr)
            AfterPurge(dlg->PurgeLocals());
        return;
    case 1203:
    case 1303:
        if ((object = GetItemObject(item, &dlg)) != nullptr) {
            // The counts of all handlers are summed first, so the lists are refreshed and the undo
            // cleared once for the object, not once per handler.
            int purged = 0;
            for (int h = 0; h < object->GetHandlerCount(); ++h)
                purged += object->GetHandler(h)->PurgeLocals();
            AfterPurge(purged);
        }
        return;
    case 1401:
    case 1504:
    case 1603:
        if ((routine = GetItemRoutine(item, &dlg, nullptr)) != nullptr)
            AfterPurge(routine->PurgeLocals());
        return;
    case 1204:
        if ((object = GetItemObject(item, &dlg)) != nullptr && dlg->GetDialogObject()) {
            // The name is copied before the selection moves, so the later call does not depend on
            // the object's own string.
            const SString name = object->GetName();
            STreeCtrl* tree = GetTree();
            // Brings up the class's dialog through its tree item, or directly when there is no
            // tree or no item. The control is selected only if the dialog page is showing after
            // that.
            if (tree && dlg->GetDialogObject()->GetItem())
                tree->SelectItem(dlg->GetDialogObject()->GetItem());
            else
                Show(dlg, nullptr, nullptr, true);
            if (m_designer && IsDialogPageShown())
                m_designer->SelectControl(TextOf(name));
        }
        return;
    case 1505:
    case 1604:
        if ((routine = GetItemRoutine(item, &dlg, nullptr)) != nullptr)
            EditRoutineProperties(dlg, routine, id == 1604);
        return;
    default: break;
    }
    // The deletions ask first.
    if (id != 1003 && id != 1103 && id != 1304 && id != 1506 && id != 1605 && id != 1702)
        return;
    // Asked once for all deletions and before the item is resolved, so a refusal leaves the model
    // untouched.
    if (!Confirm())
        return;
    switch (id) {
    case 1003:
        if ((dlg = FindClassByItem(item)) != nullptr)
            DeleteClass(dlg);
        break;
    case 1103:
    case 1304:
        if ((object = GetItemObject(item, &dlg)) != nullptr)
            DeleteObject(dlg, object);
        break;
    case 1506:
        if ((routine = GetItemRoutine(item, &dlg, nullptr)) != nullptr)
            DeleteFunction(dlg, routine);
        break;
    case 1605:
        if ((routine = GetItemRoutine(item, &dlg, nullptr)) != nullptr)
            DeleteEvent(dlg, routine);
        break;
    case 1702:
        if ((object = GetItemLocal(item, &routine, nullptr, nullptr)) != nullptr)
            DeleteLocal(routine, object);
        break;
    default: break;
    }
}

// Chooses the source by the selected tree item: an object gives the text of its handlers, a class
// its whole text, and any other item leaves the choice to CopyCodeText.
void PVisual::RunCopyCommand(int id)
{
    HTREEITEM item = GetSelectedItem();
    STreeCtrl* tree = GetTree();
    const bool treeFocused = tree && tree->HasFocus();
    // The image is handled first because it has no text mode; further down, 2603 would count as
    // HTML with guides.
    if (id == 2603) {
        CopyCodeImage(treeFocused);
        return;
    }
    // The ids map to modes in pairs: 2502 and 2503 both give VTM_HTML, 2601 and 2602 both give
    // VTM_HTML_GUIDES. The second id of each pair differs only in going to the viewer.
    const int mode = id == 2501 ? VTM_PLAIN
                     : id == 2504 ? VTM_PHPBB
                     : id >= 2601 ? VTM_HTML_GUIDES
                                  : VTM_HTML;
    const bool toView = id == 2503 || id == 2602;
    const int kind = GetItemKind(item);
    SString text;
    PVisualDlg* dlg = nullptr;
    PVisualObj* object = nullptr;
    // An object without a class is a constant and has no handlers to copy, so it goes on to the
    // CopyCodeText branches.
    if ((kind == ITEM_DIALOG_OBJECT || kind == ITEM_OBJECT) &&
        (object = GetItemObject(item, &dlg)) != nullptr && object->GetClass()) {
        text = object->GetHandlersText(mode, true);
    } else if (kind == ITEM_CLASS && (dlg = FindClassByItem(item)) != nullptr) {
        text = dlg->GetText(mode, true);
    } else if (!toView) {
        CopyCodeText(mode, treeFocused);
        return;
    } else if (!CopyCodeText(mode, treeFocused, &text)) {
        return;
    }
    // Reached only with a text in hand: from an object, from a class, or fetched by CopyCodeText
    // for the viewer.
    if (toView)
        m_host->ShowHtml(TextOf(text));
    else
        SClipboard::SetText(TextOf(text));
}
