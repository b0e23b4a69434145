/*
 * Moves a position through a list of items: those before it are done, those from it on can be
 * redone. Undo and Redo move it only after their hook agrees, while AddItem and SubItem drop the
 * redo items before they change the end of the list.
 */
#include "SUndoRedo.h"

SUndoRedo::SUndoRedo() : maximum(32), enabled(true), redoEnabled(true), position(0) {}

SUndoRedo::~SUndoRedo() {}

SUndoRedo::_SItem* SUndoRedo::GetItem(int index) const
{
    if (index < 0 || index >= items.GetCount()) return nullptr;
    return items.Get(index);
}

void SUndoRedo::DropRedoItems()
{
    if (position < items.GetCount()) items.DeleteAt(position, -1);
}

bool SUndoRedo::AddItem()
{
    if (!enabled) return false;
    // A full list refuses before anything is dropped, redo items included.
    if (items.GetCount() >= maximum) return false;
    DropRedoItems();
    _SItem* item = new _SItem;
    if (!OnAddItem(item)) {
        delete item;
        return false;
    }
    items.Add(item);
    position = items.GetCount();
    return true;
}

bool SUndoRedo::Undo()
{
    if (!enabled || position == 0) return false;
    if (!OnUndo(items.Get(position - 1))) return false;
    --position;
    // With redo off the undone item goes at once: 3 items at position 3 become 2 items at position
    // 2.
    if (!redoEnabled) DropRedoItems();
    return true;
}

bool SUndoRedo::Redo()
{
    if (!enabled || !redoEnabled || position >= items.GetCount()) return false;
    if (!OnRedo(items.Get(position))) return false;
    ++position;
    return true;
}

bool SUndoRedo::SubItem()
{
    if (!enabled) return false;
    DropRedoItems();
    if (position == 0) return false;
    items.DeleteAt(items.GetCount() - 1, 1);
    --position;
    return true;
}

void SUndoRedo::ResetItems()
{
    if (!enabled) return;
    items.DeleteAll();
    position = 0;
}
