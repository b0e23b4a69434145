// The sweeps of one class over its routines (uses, renames, purges) and
// the rebuild of its class descriptor after an edit.
#include "PVisualDlg.h"

#include <cstdlib>

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SValue.h"

namespace {

// Counts per routine through count, appending each node's routine once
// per node when the lists are given.
template <typename Count>
int CountOver(const SArray<PVisualRou*>& routines, SArray<PVisualCode*>* nodes,
              SArray<PVisualRou*>* owners, Count count)
{
    // The lists are read in pairs, so one without the other is refused before anything is counted.
    if ((nodes == nullptr) != (owners == nullptr))
        return 0;
    int total = 0;
    for (int i = 0; i < routines.GetCount(); ++i) {
        PVisualRou* routine = routines.Get(i);
        const int found = count(routine, nodes);
        total += found;
        // Relies on count appending exactly as many nodes as it answers. If the first routine has
        // 2 uses and the second 1, owners receives first, first, second, and entry i of both lists
        // belongs together.
        for (int n = 0; owners && n < found; ++n)
            owners->Add(routine);
    }
    return total;
}

// The value text without its enclosing quotes.
SString Unquoted(const SString& text)
{
    // Cuts the first and last character without looking at them, so the value type must be known
    // to be a string. A quoted ab has length 4 and yields the 2 characters from index 1.
    return text.GetLength() >= 2 ? text.Mid(1, text.GetLength() - 2) : SString("");
}

// Answers a new value that the caller must delete, or null when the text is empty or is no literal
// known here.
SValue* DefaultValue(const SString& text)
{
    if (text.IsEmpty())
        return nullptr;
    SValue* value = new SValue();
    value->SetName(TextOf(text));
    switch (text.GetValueType('"')) {
    case VAL_INT: value->SetInt(strtoll(TextOf(text), nullptr, 10)); break;
    case VAL_FLOAT: value->SetFloat(strtod(TextOf(text), nullptr)); break;
    // Read as unsigned, so a value with the top bit set keeps its bits: 0xFFFFFFFFFFFFFFFF becomes
    // -1, where strtoll would stop at the largest positive number.
    case VAL_HEX: value->SetInt((long long)strtoull(TextOf(text), nullptr, 16)); break;
    case VAL_STR: value->SetString(TextOf(Unquoted(text))); break;
    default:
        // These three words are kept as strings; any other text gives up the value already
        // allocated.
        if (text != "true" && text != "false" && text != "null") {
            delete value;
            return nullptr;
        }
        value->SetString(TextOf(text));
        break;
    }
    return value;
}

}  // namespace

SString PVisualDlg::GetObjectName(const char* text, const PObjectDefinition* cls,
                                  bool reference) const
{
    SString name;
    // Empty text is not normalised but goes straight to the invented name. The answer can still be
    // empty, for instance when cls is null.
    if (text && text[0])
        name = NormalizeObjectName(text, reference);
    return name.IsEmpty() ? MakeObjectName(cls, reference) : name;
}

// Appends to the list without emptying it, and the pointers remain the property of the class.
// Sweeps that must reach handlers as well start here, since GetRoutine knows functions and events
// alone.
void PVisualDlg::CollectRoutines(SArray<PVisualRou*>* routines, const PVisualObj* skip) const
{
    for (int i = 0; i < GetRoutineCount(); ++i)
        routines->Add(GetRoutine(i));
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        const PVisualObj* object = m_objects.Get(i);
        // The test for skip sits in the loop condition, so only the handlers of that object drop
        // out.
        for (int h = 0; object != skip && h < object->GetHandlerCount(); ++h)
            routines->Add(object->GetHandler(h));
    }
}

int PVisualDlg::CountVariablesOfClass(const PObjectDefinition* cls, SArray<PVisualObj*>* collect,
                                      bool membersOnly) const
{
    // A variable may have no class, so a null cls would match those.
    if (!cls)
        return 0;
    int count = 0;
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        if (m_objects.Get(i)->GetClass() != cls)
            continue;
        ++count;
        if (collect)
            collect->Add(m_objects.Get(i));
    }
    if (membersOnly)
        return count;
    // Parameters and locals are added to the same count and the same collect list, after the
    // members.
    SArray<PVisualRou*> routines;
    CollectRoutines(&routines);
    for (int i = 0; i < routines.GetCount(); ++i)
        count += routines.Get(i)->CollectClassVariables(cls, collect);
    return count;
}

int PVisualDlg::CountClassUses(const PObjectDefinition* cls, SArray<PVisualCode*>* nodes,
                               SArray<PVisualRou*>* routines) const
{
    SArray<PVisualRou*> all;
    CollectRoutines(&all);
    return CountOver(all, nodes, routines, [cls](PVisualRou* r, SArray<PVisualCode*>* collect) {
        return r->CountClassUses(cls, collect);
    });
}

int PVisualDlg::CountObjectUses(const PVisualObj* object, SArray<PVisualCode*>* nodes,
                                SArray<PVisualRou*>* routines, bool skipOwnHandlers) const
{
    SArray<PVisualRou*> all;
    // Leaving out the object's own handlers shows whether the rest of the class still uses it.
    CollectRoutines(&all, skipOwnHandlers ? object : nullptr);
    return CountOver(all, nodes, routines, [object](PVisualRou* r, SArray<PVisualCode*>* collect) {
        return r->CountObjectUses(object, collect);
    });
}

int PVisualDlg::CountMemberCalls(const PObjectDefinition* cls, const char* memberName,
                                 SArray<PVisualCode*>* nodes, SArray<PVisualRou*>* routines) const
{
    SArray<PVisualRou*> all;
    CollectRoutines(&all);
    return CountOver(all, nodes, routines,
                     [cls, memberName](PVisualRou* r, SArray<PVisualCode*>* collect) {
                         return r->CountMemberUses(cls, memberName, collect);
                     });
}

void PVisualDlg::RenameMemberCalls(const PObjectDefinition* cls, const char* oldName,
                                   const char* newName)
{
    // An empty old or new name is refused before any routine is touched, so a rename cannot stop
    // halfway for that reason.
    if (!cls || !oldName || !oldName[0] || !newName || !newName[0])
        return;
    SArray<PVisualRou*> all;
    CollectRoutines(&all);
    for (int i = 0; i < all.GetCount(); ++i)
        all.Get(i)->RenameMember(cls, oldName, newName);
}

void PVisualDlg::RefreshCodeTexts()
{
    SArray<PVisualRou*> all;
    CollectRoutines(&all);
    for (int i = 0; i < all.GetCount(); ++i)
        all.Get(i)->RefreshTexts();
}

void PVisualDlg::ResolveRows(const PObjectDefinition* cls)
{
    SArray<PVisualRou*> all;
    CollectRoutines(&all);
    for (int i = 0; i < all.GetCount(); ++i)
        all.Get(i)->ResolveRows(cls);
}

int PVisualDlg::PurgeLocals()
{
    int purged = 0;
    SArray<PVisualRou*> all;
    CollectRoutines(&all);
    for (int i = 0; i < all.GetCount(); ++i) {
        // Hidden routines keep their locals and add nothing to the answer.
        if (!all.Get(i)->IsHidden())
            purged += all.Get(i)->PurgeLocals();
    }
    return purged;
}

int PVisualDlg::ClearUndo()
{
    for (int i = 0; i < GetRoutineCount(); ++i)
        GetRoutine(i)->ClearUndo();
    // Handlers are reached through their objects here; going through CollectRoutines as well would
    // visit them twice.
    for (int i = 0; i < m_objects.GetCount(); ++i)
        m_objects.Get(i)->ClearUndo();
    return m_objects.GetCount();
}

// Copies the model into the descriptor, replacing its functions and its own constants. Changes to
// the lists do not come here by themselves, so this has to run after an edit for the descriptor to
// match.
void PVisualDlg::UpdateDefinition()
{
    PObjectDefinition* def = m_definition;
    if (!def)
        return;
    def->SetName(TextOf(m_name));
    // The system constants fill the first places and stay. Counting down keeps the remaining
    // indexes valid while entries go: with 5 constants, 2 of them system ones, it removes 4, 3 and
    // 2.
    for (int i = def->GetConstantCount() - 1; i >= def->GetSystemConstantCount(); --i)
        def->RemoveConstant(TextOf(def->GetConstantName(i)));
    def->ClearFunctions();
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        const PVisualObj* constant = m_objects.Get(i);
        if (!constant->IsConstant())
            continue;
        const SString& value = constant->GetValueText();
        const char* name = TextOf(constant->GetName());
        // The form of the text picks the type of the constant. Text that is none of these four
        // kinds, such as an empty value, gets no entry.
        switch (value.GetValueType('"')) {
        case VAL_INT:
            def->AddConstant(name, strtoll(TextOf(value), nullptr, 10), false, nullptr, true);
            break;
        case VAL_FLOAT:
            def->AddFloatConstant(name, strtod(TextOf(value), nullptr), false, nullptr, true);
            break;
        case VAL_HEX:
            // The hexadecimal text is handed over along with the number; the other kinds pass null
            // in that place.
            def->AddConstant(name, (int64_t)strtoull(TextOf(value), nullptr, 16), false,
                             TextOf(value), true);
            break;
        case VAL_STR:
            def->AddStringConstant(name, TextOf(Unquoted(value)), false, nullptr, true);
            break;
        default: break;
        }
    }
    for (int i = 0; i < GetRoutineCount(); ++i) {
        PVisualRou* routine = GetRoutine(i);
        SStringArray names;
        SArray<ClassTypeCode> types;
        SStringArray hints;
        SArray<SValue*> defaults;
        // The four arrays run in parallel: slot 0 describes the routine and its return type, and
        // parameter p is in slot p + 1. Each must get one entry per step, so a missing default is
        // added as null; two parameters make three entries in each.
        names.Add(routine->GetName());
        PObjectDefinition* returnClass = routine->GetReturnClass();
        types.Add(returnClass ? returnClass->GetTypeCode() : TYPE_VOID);
        hints.Add(routine->GetDescription());
        defaults.Add(nullptr);
        for (int p = 0; p < routine->GetParamCount(); ++p) {
            const PVisualObj* param = routine->GetParam(p);
            names.Add(param->GetName());
            types.Add(param->GetClass() ? param->GetClass()->GetTypeCode() : TYPE_VOID);
            hints.Add(param->GetHint());
            defaults.Add(DefaultValue(param->GetDefaultText()));
        }
        // The row is numbered by the position in GetRoutine, functions before events, so the
        // numbers change when a function is added or removed.
        def->AddUserFunction(routine->GetKind(), (uint16_t)i, names, types, &hints, &defaults,
                             routine->IsHidden());
        // The default values still belong to this loop and are freed here, so the descriptor must
        // not hold on to these pointers. Null entries do no harm, as deleting null has no effect.
        defaults.DeleteAll();
    }
}

// Takes the object out of the list before freeing it, so the list does not keep a dead pointer.
// Code that uses the object is not examined here; CountObjectUses can tell beforehand.
bool PVisualDlg::DeleteObject(PVisualObj* object)
{
    const int index = IndexOfObject(object);
    if (index < 0)
        return false;
    m_objects.Remove(index);
    delete object;
    return true;
}

bool PVisualDlg::HasRoutine(const PVisualRou* routine) const
{
    for (int i = 0; routine && i < GetRoutineCount(); ++i) {
        // Compares addresses without reading through the pointer asked about. Handlers of objects
        // are not searched and answer false.
        if (GetRoutine(i) == routine)
            return true;
    }
    return false;
}

bool PVisualDlg::DeleteRoutine(PVisualRou* routine)
{
    // The caller need not say whether it is a function or an event. A handler of an object is in
    // neither list, so it is left alone and the answer is false.
    SArray<PVisualRou*>* lists[] = {&m_functions, &m_events};
    for (SArray<PVisualRou*>* list : lists) {
        for (int i = 0; routine && i < list->GetCount(); ++i) {
            if (list->Get(i) == routine) {
                // The shift caused by the removal does not disturb the loop, because the method
                // returns right after it.
                list->Remove(i);
                delete routine;
                return true;
            }
        }
    }
    return false;
}
