/*
 * Lets a script keep an undo history by turning the hooks of SUndoRedo into script events and the
 * script's calls into calls on that history. A call such as Undo goes through a handler to the
 * history, whose hook fires the matching event, and the script's answer decides whether the step
 * is accepted. A firing flag, set while an event runs, makes AddItem, SubItem, Undo, Redo and
 * ResetItems do nothing when a handler calls them. Undo and redo pass the recorded text directly,
 * while OnAddItem gets a Value object so that it can write its state back.
 */
#include "PObjUndoRedo.h"

#include "PApp.h"
#include "PObjValue.h"
#include "ValueClassSupport.h"

namespace {

typedef PObjUndoRedo U;

}  // namespace

// Only an answer of 0 accepts: a handler that returns nothing answers 0, an
// event without a handler is not fired and refuses. The event's argument is
// the holder when there is one, else the text.
bool PObjUndoRedo::_PUndoRedo::Fire(int row, SValue* answer, const char* text, PObject* holder)
{
    answer->SetInt(0);
    // The flag is up for just the span of the event, so both ways of firing stand between the two
    // assignments. An OnUndo handler that calls Undo again gets false at once.
    m_firing = true;
    bool fired = holder ? PObject::FireEvent(m_owner, row, answer, 1, holder)
                        : PObject::FireEvent(m_owner, row, answer, 1, text);
    m_firing = false;
    return fired && answer->GetInteger() == 0;
}

// The handler gets a Value holding the item's text read into the kind a new
// Value has (the integer 0); the text form of what it leaves there becomes
// the recorded state.
bool PObjUndoRedo::_PUndoRedo::OnAddItem(_SItem* item)
{
    // Without an application or a new Value there is nothing to hand to the handler, so the item
    // is refused before an event is fired.
    PApp* app = m_owner->GetApp();
    PObject* holder = app ? app->NewValue() : nullptr;
    if (!holder)
        return false;
    SValue* value = static_cast<PObjValue*>(holder)->GetValue();
    value->AssignText(TextOf(item->data));
    SValue answer;
    bool accepted = Fire(ON_ADD_ITEM, &answer, nullptr, holder);
    // The text is taken over on acceptance alone, and before the delete, because the value lives
    // inside the holder. After a refusal the item's data is as it was.
    if (accepted)
        item->data = value->GetString();
    delete holder;
    return accepted;
}

// The recorded text travels one way: this hook writes nothing back to the item, whatever the
// handler does with its argument.
bool PObjUndoRedo::_PUndoRedo::OnUndo(_SItem* item)
{
    SValue answer;
    return Fire(ON_UNDO, &answer, TextOf(item->data), nullptr);
}

bool PObjUndoRedo::_PUndoRedo::OnRedo(_SItem* item)
{
    SValue answer;
    return Fire(ON_REDO, &answer, TextOf(item->data), nullptr);
}

namespace {

const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kCount[] = {IntParam("count", "32", 32)};
const PMemberParam kValueData[] = {Param(TYPE_VALUE, "data")};
const PMemberParam kTextData[] = {Param(TYPE_STRING, "data")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("AddItem", TYPE_INTEGER, "bool"),                             // 0
    Method("Enable", TYPE_VOID, nullptr, kEnabled),                      // 1
    Method("EnableRedo", TYPE_VOID, nullptr, kEnabled),                  // 2
    Method("GetItem", TYPE_INTEGER),                                     // 3
    Method("GetItemCount", TYPE_INTEGER),                                // 4
    Method("GetMaxCount", TYPE_INTEGER),                                 // 5
    Method("IsEnabled", TYPE_INTEGER, "bool"),                           // 6
    Method("IsRedoEnabled", TYPE_INTEGER, "bool"),                       // 7
    Method("Redo", TYPE_INTEGER, "bool"),                                // 8
    Method("ResetItems", TYPE_VOID),                                     // 9
    Method("SetMaxCount", TYPE_VOID, nullptr, kCount),                   // 10
    Method("SubItem", TYPE_INTEGER, "bool"),                             // 11
    Method("Undo", TYPE_INTEGER, "bool"),                                // 12
    Event("OnAddItem", TYPE_INTEGER, "OK CANCEL", kValueData),           // 13
    Event("OnRedo", TYPE_INTEGER, "OK CANCEL", kTextData),               // 14
    Event("OnUndo", TYPE_INTEGER, "OK CANCEL", kTextData),               // 15
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The table has 16 rows, so the last index is 15, the value of ON_UNDO. A changed row count stops
// the build here. ON_ADD_ITEM and ON_REDO are not tested and have to be kept in step by hand.
static_assert(U::ON_UNDO == kMemberCount - 1, "events are the last rows");

bool AddItem(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, !self.History().IsFiring() && self.History().AddItem());
}

bool Enable(U& self, ArgCell* args, void** result)
{
    self.History().Enable(PObject::GetArgBool(args, 0));
    return true;
}

bool EnableRedo(U& self, ArgCell* args, void** result)
{
    self.History().EnableRedo(PObject::GetArgBool(args, 0));
    return true;
}

// Gives the index just before the position: position 3 answers 2, and position 0 answers -1, as no
// item lies before it.
bool GetItem(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.History().GetPosition() - 1);
}

bool GetItemCount(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.History().GetItemCount());
}

bool GetMaxCount(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.History().GetMaxCount());
}

bool IsEnabled(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.History().IsEnabled());
}

bool IsRedoEnabled(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.History().IsRedoEnabled());
}

bool Redo(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, !self.History().IsFiring() && self.History().Redo());
}

// There is no result to refuse with, so a call from inside a handler is passed over silently and
// still returns true.
bool ResetItems(U& self, ArgCell* args, void** result)
{
    if (!self.History().IsFiring())
        self.History().ResetItems();
    return true;
}

// Counts beyond 32 bits read as their low bits, as every count does.
bool SetMaxCount(U& self, ArgCell* args, void** result)
{
    self.History().SetMaxCount(ArgInt32(args, 0));
    return true;
}

bool SubItem(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, !self.History().IsFiring() && self.History().SubItem());
}

bool Undo(U& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, !self.History().IsFiring() && self.History().Undo());
}

// Events are fired, never called.
bool EventRow(U& self, ArgCell* args, void** result)
{
    return true;
}

// Entry n serves row n. The three EventRow entries fill rows 13 to 15, which keeps both arrays
// equal in length.
const PMemberFunction<U> kHandlers[] = {
    AddItem, Enable, EnableRedo, GetItem, GetItemCount, GetMaxCount, IsEnabled, IsRedoEnabled,
    Redo, ResetItems, SetMaxCount, SubItem, Undo, EventRow, EventRow, EventRow,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

template <>
const PValueClass<U>::Table PValueClass<U>::kTable = {
    "UndoRedo", 0x02554E44, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<U>;
