// SUndoRedo: a bounded undo history with a current position. The list only
// keeps order and bounds; what an item means, and how it is undone, redone
// or recorded, is up to the derived class through the three hooks.
#pragma once

#include "SArray.h"
#include "SString.h"

class SUndoRedo {
public:
    // One entry of the history. The add hook fills the texts; the script
    // class keeps its recorded state in data and leaves text empty.
    struct _SItem {
        SString text;
        SString data;
    };

    SUndoRedo();
    virtual ~SUndoRedo();

    // Hooks, in slot order after the destructor; false refuses the step.
    virtual bool OnUndo(_SItem* item) { return true; }
    virtual bool OnRedo(_SItem* item) { return true; }
    virtual bool OnAddItem(_SItem* item) { return true; }

    bool AddItem();
    bool Undo();
    bool Redo();
    bool SubItem();
    void ResetItems();

    // Lowering the maximum keeps the items already beyond it.
    void SetMaxCount(int count) { maximum = count > 0 ? count : 1; }
    int GetMaxCount() const { return maximum; }
    void Enable(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    void EnableRedo(bool on) { redoEnabled = on; }
    bool IsRedoEnabled() const { return redoEnabled; }
    int GetItemCount() const { return items.GetCount(); }
    // The number of done items: the next Undo takes the item before it.
    int GetPosition() const { return position; }
    // Null outside the list.
    _SItem* GetItem(int index) const;

private:
    SUndoRedo(const SUndoRedo&) = delete;
    SUndoRedo& operator=(const SUndoRedo&) = delete;

    // Deletes the redo items: every item at and after the position.
    void DropRedoItems();

    int maximum;
    bool enabled;
    bool redoEnabled;
    int position;
    SArrayEx<_SItem*> items;
};
