// Deleting and renaming elements of the visual model, and the searches
// and sweeps over every class that decide whether a deletion may go.
#include "PVisual.h"

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "VisualHost.h"
#include "VisualProperties.h"
#include "VisualText.h"

namespace {

// The typed text is the element's name already: nothing to rename.
bool IsSameName(const char* text, const SString& name)
{
    // Null counts as empty text. Blanks are trimmed from the typed text alone, so a name typed
    // with a space before or after it still matches.
    SString typed(text ? text : "");
    typed.Trim(-1, -1, false);
    return typed == name;
}

const char kUsedObject[] = "You cannot delete this object because it's used in your code.";
const char kUsedFunction[] = "You cannot delete this function because it's used in your code.";
const char kUsedEvent[] = "You cannot delete this event because it's used in your code.";

}  // namespace

// ---------------------------------------------------------------- searches

int PVisual::FindClassUses(PObjectDefinition* cls, SArray<PVisualCode*>* nodes,
                           SArray<PVisualRou*>* routines, PVisualDlg* leaveOut)
{
    // The two lists go as a pair: both null to count, both given to collect as well. A single one
    // yields 0, which a caller would read as unused, so pass both or neither.
    if (!cls || (nodes == nullptr) != (routines == nullptr))
        return 0;
    int count = 0;
    for (int i = 0; i < m_classes.GetCount(); ++i) {
        // The class that is about to be deleted is left out, because its uses of itself go with it
        // and must not block the deletion.
        if (m_classes.Get(i) != leaveOut)
            count += m_classes.Get(i)->CountClassUses(cls, nodes, routines);
    }
    return count;
}

int PVisual::FindObjectUses(PVisualObj* object, SArray<PVisualCode*>* nodes,
                            SArray<PVisualRou*>* routines)
{
    if (!object || (nodes == nullptr) != (routines == nullptr))
        return 0;
    int count = 0;
    for (int i = 0; i < m_classes.GetCount(); ++i)
        count += m_classes.Get(i)->CountObjectUses(object, nodes, routines, false);
    return count;
}

// Uses are found by class and member name, not by element. DeleteObject relies on this for
// constants too, passing the constant's name in place of a routine's.
int PVisual::FindRoutineUses(PObjectDefinition* cls, const char* name, SArray<PVisualCode*>* nodes,
                             SArray<PVisualRou*>* routines)
{
    if (!cls || (nodes == nullptr) != (routines == nullptr))
        return 0;
    int count = 0;
    for (int i = 0; i < m_classes.GetCount(); ++i)
        count += m_classes.Get(i)->CountMemberCalls(cls, name, nodes, routines);
    return count;
}

int PVisual::FindEventHandlers(PObjectDefinition* cls, const char* event,
                               SArray<PVisualRou*>* handlers)
{
    if (!cls)
        return 0;
    int count = 0;
    for (int c = 0; c < m_classes.GetCount(); ++c) {
        PVisualDlg* dlg = m_classes.Get(c);
        for (int i = 0; i < dlg->GetObjectCount(); ++i) {
            PVisualObj* object = dlg->GetObjectAt(i);
            // An object counts when its class is exactly cls and it has a handler for the event.
            // The handler list may be null when the number is enough.
            PVisualRou* handler = object->GetClass() == cls ? object->FindHandler(event) : nullptr;
            if (!handler)
                continue;
            ++count;
            if (handlers)
                handlers->Add(handler);
        }
    }
    return count;
}

// ---------------------------------------------------------------- sweeps

void PVisual::RemoveEventHandlers(PObjectDefinition* cls, const char* event)
{
    if (!cls)
        return;
    for (int c = 0; c < m_classes.GetCount(); ++c) {
        PVisualDlg* dlg = m_classes.Get(c);
        for (int i = 0; i < dlg->GetObjectCount(); ++i) {
            PVisualObj* object = dlg->GetObjectAt(i);
            // Handlers go but the objects stay, so the index over the object list remains valid
            // during the sweep.
            if (object->GetClass() == cls)
                object->RemoveHandler(object->FindHandler(event));
        }
    }
}

void PVisual::RenameEventHandlers(PObjectDefinition* cls, const char* oldName, const char* newName)
{
    if (!cls || !oldName || !oldName[0] || !newName || !newName[0])
        return;
    // The handlers are collected before the first one is renamed, so the search by the old name is
    // finished when names begin to change.
    SArray<PVisualRou*> handlers;
    FindEventHandlers(cls, oldName, &handlers);
    for (int i = 0; i < handlers.GetCount(); ++i)
        handlers.Get(i)->SetName(newName);
}

void PVisual::RenameRoutineCalls(PObjectDefinition* cls, const char* oldName, const char* newName)
{
    // Every class is swept, the renamed member's own included, since calls hold the name and would
    // otherwise still ask for the old one. Callers must keep a copy of the old name for this.
    for (int i = 0; i < m_classes.GetCount(); ++i)
        m_classes.Get(i)->RenameMemberCalls(cls, oldName, newName);
}

// The result is the number of classes visited, not the number of texts that changed.
int PVisual::RefreshCodeTexts()
{
    for (int i = 0; i < m_classes.GetCount(); ++i)
        m_classes.Get(i)->RefreshCodeTexts();
    return m_classes.GetCount();
}

int PVisual::PurgeLocals()
{
    int purged = 0;
    for (int i = 0; i < m_classes.GetCount(); ++i)
        purged += m_classes.Get(i)->PurgeLocals();
    // With nothing purged the undo history stays and the model is not marked as changed. Otherwise
    // the history goes, as in the deletions below.
    if (purged > 0) {
        ClearUndo();
        Changed();
    }
    return purged;
}

int PVisual::ClearUndo()
{
    for (int i = 0; i < m_classes.GetCount(); ++i)
        m_classes.Get(i)->ClearUndo();
    // Every deletion and purge ends here, while what went is still gone.
    DropStaleClipboardLines();
    return m_classes.GetCount();
}

// ---------------------------------------------------------------- deleting

bool PVisual::DeleteClass(PVisualDlg* dlg)
{
    // The search doubles as the check of the argument: a null or unknown pointer is not in the
    // list, and dlg is not dereferenced before it was found.
    int index = -1;
    for (int i = 0; i < m_classes.GetCount(); ++i) {
        if (m_classes.Get(i) == dlg)
            index = i;
    }
    if (index < 0)
        return false;
    // Read while dlg is alive. After the delete this pointer is merely compared with the entries
    // of the application's list.
    PObjectDefinition* def = dlg->GetDefinition();
    for (int i = 0; i < m_classes.GetCount(); ++i) {
        // Two separate obstacles are checked: variables of this class in other classes here, uses
        // in code below. The first passes no node list, so it refuses without showing results.
        if (i != index && m_classes.Get(i)->CountVariablesOfClass(def, nullptr, false) > 0) {
            Refuse("Error", kUsedObject);
            return false;
        }
    }
    SArray<PVisualCode*> nodes;
    SArray<PVisualRou*> routines;
    if (FindClassUses(def, &nodes, &routines, dlg) > 0) {
        m_host->ShowFindResults(TextOf(dlg->GetName()), nodes, routines);
        Refuse("Error", kUsedObject);
        return false;
    }
    // The entry leaves the list before the object is deleted, because ClearUndo below walks
    // m_classes and calls each class in it.
    m_classes.Remove(index);
    delete dlg;
    for (int i = 0; def && i < m_app->GetDefinitionCount(); ++i) {
        if (m_app->GetDefinition(i) == def) {
            m_app->RemoveDefinition(i);
            break;
        }
    }
    ClearUndo();
    Changed();
    return true;
}

bool PVisual::DeleteObject(PVisualDlg* dlg, PVisualObj* object)
{
    if (!dlg || dlg->IndexOfObject(object) < 0)
        return false;
    if (object == dlg->GetDialogObject()) {
        Refuse("Error", "The Dialog object cannot be deleted.");
        return false;
    }
    SArray<PVisualCode*> nodes;
    SArray<PVisualRou*> routines;
    // An object that is not a constant is searched for in its own class alone. For a constant the
    // second search appends to the same two lists, so one result list shows both.
    int uses = dlg->CountObjectUses(object, &nodes, &routines, true);
    // A constant is also reached as Class.NAME from every other class.
    if (object->IsConstant())
        uses += FindRoutineUses(dlg->GetDefinition(), TextOf(object->GetName()), &nodes, &routines);
    if (uses > 0) {
        m_host->ShowFindResults(TextOf(object->GetName()), nodes, routines);
        Refuse("Error", kUsedObject);
        return false;
    }
    // Asked now because the object must not be read after DeleteObject. Constants are reached
    // through the class definition, so their removal needs UpdateClass, while other objects do
    // without it.
    const bool constant = object->IsConstant();
    dlg->DeleteObject(object);
    if (constant)
        UpdateClass(dlg);
    ClearUndo();
    Changed();
    return true;
}

bool PVisual::DeleteLocal(PVisualRou* routine, PVisualObj* local)
{
    if (!routine || !local)
        return false;
    SArray<PVisualCode*> nodes;
    if (routine->CountObjectUses(local, &nodes) > 0) {
        // The result list wants one routine for each node, at the same index. A local's uses all
        // lie in its own routine, so three nodes need that routine three times.
        SArray<PVisualRou*> routines;
        for (int i = 0; i < nodes.GetCount(); ++i)
            routines.Add(routine);
        m_host->ShowFindResults(TextOf(local->GetName()), nodes, routines);
        Refuse("Error", kUsedObject);
        return false;
    }
    // The routine may still turn the deletion down; undo history and changed state are then left
    // alone.
    if (!routine->DeleteLocal(local))
        return false;
    ClearUndo();
    Changed();
    return true;
}

bool PVisual::DeleteFunction(PVisualDlg* dlg, PVisualRou* routine)
{
    if (!dlg || !dlg->HasRoutine(routine) || routine->IsHidden())
        return false;
    SArray<PVisualCode*> nodes;
    SArray<PVisualRou*> routines;
    const char* name = TextOf(routine->GetName());
    // Functions can be called from other classes, so all of them are searched; a single call
    // anywhere refuses the deletion and is shown.
    if (FindRoutineUses(dlg->GetDefinition(), name, &nodes, &routines) > 0) {
        m_host->ShowFindResults(TextOf(dlg->GetName() + "." + name), nodes, routines);
        Refuse("Error", kUsedFunction);
        return false;
    }
    dlg->DeleteRoutine(routine);
    UpdateClass(dlg);
    ClearUndo();
    Changed();
    return true;
}

bool PVisual::DeleteEvent(PVisualDlg* dlg, PVisualRou* routine)
{
    if (!dlg || !dlg->HasRoutine(routine) || routine->GetKind() != PVisualRou::KIND_EVENT)
        return false;
    SArray<PVisualCode*> nodes;
    SArray<PVisualRou*> routines;
    const SString name = routine->GetName();
    // Unlike DeleteFunction this asks the class itself alone. Handlers that objects of this class
    // have elsewhere do not block the deletion: they are removed together with the event.
    if (dlg->CountMemberCalls(dlg->GetDefinition(), TextOf(name), &nodes, &routines) > 0) {
        m_host->ShowFindResults(TextOf(dlg->GetName() + "." + TextOf(name)), nodes, routines);
        Refuse("Error", kUsedEvent);
        return false;
    }
    // Handlers are matched by the event's name and by the class definition, so they are swept out
    // before the event itself goes.
    RemoveEventHandlers(dlg->GetDefinition(), TextOf(name));
    dlg->DeleteRoutine(routine);
    UpdateClass(dlg);
    ClearUndo();
    Changed();
    return true;
}

// ---------------------------------------------------------------- renaming

bool PVisual::RenameClass(PVisualDlg* dlg, const char* text)
{
    if (!dlg)
        return false;
    // An unchanged name is a success that does not mark the model as changed.
    if (IsSameName(text, dlg->GetName()))
        return true;
    const SString name = NormalizeClassName(text);
    // A refused name shows nothing: the row keeps the old one.
    if (name.IsEmpty())
        return false;
    // The code texts come last, so that they are rebuilt when both the class and its definition
    // carry the new name.
    dlg->SetName(TextOf(name));
    UpdateClass(dlg);
    RefreshCodeTexts();
    Changed();
    return true;
}

bool PVisual::RenameObject(PVisualDlg* dlg, PVisualObj* object, const char* text)
{
    // Constants are turned away because their uses go by name and need the sweep in
    // RenameConstant. Uses of other objects are looked up by the object itself, so refreshing the
    // texts is enough here.
    if (!dlg || dlg->IndexOfObject(object) < 0 || object->IsConstant() ||
        object == dlg->GetDialogObject())
        return false;
    if (IsSameName(text, object->GetName()))
        return true;
    const SString name = dlg->NormalizeObjectName(text, object->IsReference());
    // A refused name shows nothing: the row keeps the old one.
    if (name.IsEmpty())
        return false;
    object->SetName(TextOf(name));
    RefreshCodeTexts();
    Changed();
    return true;
}

// Returns the name the object really got, which may differ from the text, so the caller has to
// take it over. An empty result means that nothing was renamed.
SString PVisual::RenameBoundObject(PVisualDlg* dlg, PVisualObj* object, const char* text)
{
    if (!dlg || dlg->IndexOfObject(object) < 0 || !object->IsDialogControl())
        return "";
    // An unusable name never fails the designer's edit: the object gets a
    // fresh one.
    SString name = dlg->NormalizeObjectName(text, false);
    if (name.IsEmpty())
        name = dlg->MakeObjectName(object->GetClass(), false);
    if (name.IsEmpty())
        return "";
    object->SetName(TextOf(name));
    RefreshCodeTexts();
    RefreshTree();
    Changed();
    return name;
}

bool PVisual::RenameConstant(PVisualDlg* dlg, PVisualObj* constant, const char* text)
{
    if (!dlg || dlg->IndexOfObject(constant) < 0 || !constant->IsConstant())
        return false;
    if (IsSameName(text, constant->GetName()))
        return true;
    const SString name = dlg->NormalizeConstantName(text);
    // A refused name shows nothing: the row keeps the old one.
    if (name.IsEmpty())
        return false;
    // A copy, since SetName replaces the name and the call sweep below still needs the old one.
    const SString old = constant->GetName();
    constant->SetName(TextOf(name));
    UpdateClass(dlg);
    RenameRoutineCalls(dlg->GetDefinition(), TextOf(old), TextOf(name));
    RefreshCodeTexts();
    Changed();
    return true;
}

bool PVisual::SetConstantValue(PVisualDlg* dlg, PVisualObj* constant, const char* text)
{
    if (!dlg || dlg->IndexOfObject(constant) < 0 || !constant->IsConstant())
        return false;
    // The sign check sees the text as typed, before an empty or null text is replaced by "0" in
    // the next step.
    if (RefuseSignedValue(text))
        return false;
    constant->SetValueText(TextOf(QuoteTypedValue(text && text[0] ? text : "0")));
    UpdateClass(dlg);
    Changed();
    return true;
}

bool PVisual::RenameRoutine(PVisualDlg* dlg, PVisualRou* routine, const char* text)
{
    if (!dlg || !dlg->HasRoutine(routine) || routine->IsHidden())
        return false;
    if (IsSameName(text, routine->GetName()))
        return true;
    const bool isEvent = routine->GetKind() == PVisualRou::KIND_EVENT;
    // Events and functions have separate naming rules, and an empty result stands for a refusal in
    // both.
    const SString name = isEvent ? dlg->NormalizeEventName(text) : dlg->NormalizeFunctionName(text);
    // A refused name shows nothing: the row keeps the old one.
    if (name.IsEmpty())
        return false;
    const SString old = routine->GetName();
    routine->SetName(TextOf(name));
    // A handler is found by its event's name, so the handlers must be renamed along with the event
    // or they would no longer belong to it. Calls are renamed for both kinds.
    if (isEvent)
        RenameEventHandlers(dlg->GetDefinition(), TextOf(old), TextOf(name));
    RenameRoutineCalls(dlg->GetDefinition(), TextOf(old), TextOf(name));
    UpdateClass(dlg);
    Changed();
    return true;
}

bool PVisual::RenameVariable(PVisualRou* routine, PVisualObj* variable, const char* text)
{
    // Looking the name up must lead back to this very object, which proves that the variable
    // belongs to the routine.
    if (!routine || !variable || routine->FindVariable(TextOf(variable->GetName())) != variable)
        return false;
    if (IsSameName(text, variable->GetName()))
        return true;
    const bool parameter = variable->HasFlag(PVisualObj::FLAG_PARAMETER);
    // A parameter is judged by its class, where anything but a basic value counts as an object;
    // another variable is judged by its reference flag.
    const bool isObject = parameter ? !variable->GetClass()->IsBasicValue() : variable->IsReference();
    const SString name = routine->NormalizeVariableName(this, text, isObject, parameter);
    // A refused name shows nothing: the row keeps the old one.
    if (name.IsEmpty())
        return false;
    PVisualDlg* dlg = nullptr;
    PVisualObj* owner = nullptr;
    FindRoutineOwner(routine, &dlg, &owner);
    variable->SetName(TextOf(name));
    RefreshCodeTexts();
    // A parameter is part of the class definition when the class itself holds the routine. With an
    // owner the routine is an object's handler, and the definition is not touched.
    if (parameter && dlg && !owner)
        UpdateClass(dlg);
    Changed();
    return true;
}

bool PVisual::SetParameterDefault(PVisualRou* routine, PVisualObj* param, const char* text)
{
    PVisualDlg* dlg = nullptr;
    PVisualObj* owner = nullptr;
    // The order of the tests matters: FindRoutineOwner fills owner, which is tested right after
    // it. A routine owned by an object is refused, since its parameters are not set here.
    if (!routine || !param || !FindRoutineOwner(routine, &dlg, &owner) || owner ||
        routine->IsHidden())
        return false;
    // Stays -1 when param is not one of the routine's parameters, a local for instance, and the
    // request is then refused below.
    int index = -1;
    for (int i = 0; i < routine->GetParamCount(); ++i) {
        if (routine->GetParam(i) == param)
            index = i;
    }
    VisualPropertyEdit edit;
    if (index < 0 || !ChangeParamDefault(dlg, routine, index, SString(text ? text : ""), &edit))
        return false;
    // An event's handlers are brought into line before the class is updated; functions have none.
    if (routine->GetKind() == PVisualRou::KIND_EVENT)
        FollowEvent(dlg, routine);
    UpdateClass(dlg);
    Changed();
    return true;
}
