// The argument forms of the tree's notifications to its dialog: item
// handles whole, the records of copies, moves, deletions and drops, and
// the three changeable flags of a drop.
#include "PObjTree.h"

#include "PApp.h"
#include "PObjValue.h"
#include "SValue.h"

namespace {

// Goes through intptr_t so that the handle widens cleanly to 64 bits whatever the pointer size;
// the other numbers given to FireEvent here are cast to int64_t too. A null handle becomes 0.
int64_t ItemValue(HTREEITEM item)
{
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(item));
}

PObject* OwnerOf(const SWnd* window)
{
    // A drop or copy record without a target tree gives the handler a null object.
    return window ? static_cast<PObject*>(window->GetOwner()) : nullptr;
}

// A drop's options as three Value objects set to 1 that the handler may
// change; a handler that lets the drop happen writes them back.
bool FireDrop(PObject* object, int event, STreeDropRecord* record, SValue* result)
{
    PApp* app = object->GetApp();
    PObject* flags[3] = {};
    // Without an app the three flags stay null and the handler gets null objects in their place.
    for (PObject*& flag : flags) {
        flag = app ? app->NewValue() : nullptr;
        if (flag)
            static_cast<PObjValue*>(flag)->GetValue()->SetInt(1);
    }
    bool fired = PObject::FireEvent(object, event, result, 6, ItemValue(record->dragged), ItemValue(record->target),
                                    OwnerOf(record->targetTree), flags[0], flags[1], flags[2]);
    // A nonzero answer refuses the drop. When no handler ran, refused stays false and the default
    // options are still written.
    bool refused = fired && result->GetInteger() != 0;
    DWORD options = 0;
    // Each flag gets its own bit: all three on give 0x01010001, and with the second one off the
    // result is 0x01000001.
    const int shifts[3] = {0, 16, 24};
    for (int i = 0; i < 3; i++) {
        // A flag that could not be made counts as on, the same as an untouched one.
        bool on = !flags[i] || static_cast<PObjValue*>(flags[i])->GetValue()->GetInteger() != 0;
        if (on)
            options |= DWORD(1) << shifts[i];
        // The flags are ours to delete, refused or not, and must be read before this.
        if (flags[i])
            PObject::DeleteObject(flags[i], true);
    }
    if (!refused)
        record->options = options;
    return fired;
}

}  // namespace

bool FireTreeNotification(PObject* object, int event, UINT msg, SWnd* control, LPARAM lParam, SValue* result)
{
    STreeCtrl* tree = static_cast<STreeCtrl*>(control);
    // Holds a handle in the first cases only; the later ones read the same lParam as a pointer to
    // a record.
    HTREEITEM item = reinterpret_cast<HTREEITEM>(lParam);
    switch (msg - SCM_TREE) {
    case STN_SELECTED:
    case STN_BEGIN_DRAG:
    case STN_CANCEL_DRAG:
        return PObject::FireEvent(object, event, result, 1, ItemValue(item));
    case STN_CHECKED:
        // The notification carries just the item, so its state is asked from the tree at this
        // moment.
        return PObject::FireEvent(object, event, result, 2, ItemValue(item), (int64_t)tree->IsChecked(item));
    case STN_EXPANDED:
        return PObject::FireEvent(object, event, result, 2, ItemValue(item), (int64_t)tree->IsExpanded(item));
    case STN_END_EDIT: {
        const TVITEMA* entry = reinterpret_cast<const TVITEMA*>(lParam);
        if (!entry)
            return false;
        // Kept in a local because the event is given a pointer into its buffer. A null text on
        // either side is passed as "".
        SString old = tree->GetItemText(entry->hItem);
        return PObject::FireEvent(object, event, result, 3, ItemValue(entry->hItem),
                                  old.GetBuffer() ? old.GetBuffer() : "", entry->pszText ? entry->pszText : "");
    }
    case STN_END_DRAG: {
        STreeDropRecord* record = reinterpret_cast<STreeDropRecord*>(lParam);
        return record && FireDrop(object, event, record, result);
    }
    case STN_COPIED:
    case STN_MOVED: {
        const STreeCopyRecord* record = reinterpret_cast<const STreeCopyRecord*>(lParam);
        return record && PObject::FireEvent(object, event, result, 3, ItemValue(record->source),
                                            ItemValue(record->copy), OwnerOf(record->targetTree));
    }
    case STN_DELETED: {
        const STreeDeleteRecord* record = reinterpret_cast<const STreeDeleteRecord*>(lParam);
        return record && PObject::FireEvent(object, event, result, 2, ItemValue(record->item),
                                            (int64_t)record->data);
    }
    default:
        return false;
    }
}
