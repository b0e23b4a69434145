// Editing the visual model: creating, deleting and renaming classes,
// objects, constants and routines, and the sweeps over the whole model
// that keep every line of code in step with them.
#include "PVisual.h"

#include "NameRules.h"
#include "PApp.h"
#include "PBug.h"
#include "PSource.h"
#include "PObjStruct.h"
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SDialogEditor.h"
#include "STreeCtrl.h"
#include "VisualHost.h"
#include "VisualText.h"

namespace {

const char kNoNumber[] = "The class has no free object number left.";

// A null class counts as no control. The answer is stored in FLAG_CONTROL_CLASS of objects and
// parameters, so it has to be worked out again whenever their class changes, as ApplySignature
// does.
bool IsControlCategory(const PObjectDefinition* cls)
{
    return cls && (cls->GetCategory() == 10 || cls->GetCategory() == 11);
}

// A class an object, parameter or return value may have.
bool IsUsableClass(const PObjectDefinition* cls)
{
    return cls && !cls->IsGlobal() && cls->GetName().GetLength() > 0;
}

// Gives source text, not a value: a string class yields two quote characters, and a class that is
// not a number or string yields null. The class must not be null. ApplySignature uses it to fill
// the gaps after a parameter with a default.
SString NeutralDefault(const PObjectDefinition* cls)
{
    switch (cls->GetTypeCode()) {
    case TYPE_INTEGER: return "0";
    case TYPE_FLOAT: return "0.0";
    case TYPE_STRING: case TYPE_UNISTRING: return "\"\"";
    default: return "null";
    }
}

}  // namespace

// The engine reads a constant's value without a sign: a signed number
// would stop the stored model from compiling.
bool PVisual::RefuseSignedValue(const char* text)
{
    if (!text || (text[0] != '-' && text[0] != '+'))
        return false;
    // The sign is skipped and the rest is classified, so "-5" is refused because "5" is an
    // integer, while text that merely starts with a sign and does not continue as a number passes.
    const int kind = SString(text + 1).GetValueType('"');
    if (kind != VAL_INT && kind != VAL_FLOAT && kind != VAL_HEX)
        return false;
    Refuse("Error", "A constant cannot have a sign; write the value without it.");
    return true;
}

void PVisual::Refuse(const char* title, const char* text)
{
    m_host->Warning(title, text);
}

PApp* PVisual::GetProjectApp() const
{
    // The host's registry takes precedence over the model's own. The result is still null when the
    // host has none and EnsureApp has not yet run.
    PApp* project = m_host->GetProjectApp();
    return project ? project : m_app;
}

// Creating methods call this after the element is in the model and before SelectNewItem, because
// the element's tree item is asked for once the tree has been refreshed.
void PVisual::Changed()
{
    RefreshTree();
    m_host->ModelChanged();
}

// A created element's item takes the selection and the tree the focus, so
// that the property rows show the new element and a typed name renames it.
void PVisual::SelectNewItem(HTREEITEM item)
{
    STreeCtrl* tree = GetTree();
    if (!tree || !item)
        return;
    // The project tree hands the selection on when its owner forwards the
    // tree's notices; the document follows it itself when none did.
    m_selectionNoticed = false;
    tree->SelectItem(item);
    if (!m_selectionNoticed)
        OnTreeSelect(item, GetItemKind(item));
    tree->SetFocus();
}

PApp* PVisual::EnsureApp()
{
    // The registry is made once, on first need, and later calls return the same one. Methods that
    // need it but do not call this check m_app themselves and give up when it is null.
    if (m_app)
        return m_app;
    // The same registry a load makes: built-in classes with their bases,
    // the project's plug-in modules.
    m_app = new PApp();
    PSource empty;
    SArray<PBug*> bugs;
    m_app->LoadProgram(nullptr, &empty, m_host->GetModuleList(), false, false, true, &bugs);
    // The array's bugs are deleted just below, so the host has to be shown them first.
    if (bugs.GetCount() > 0)
        m_host->ShowAlerts(bugs);
    bugs.DeleteAll();
    m_root->SetName("");
    m_root->SetClass(m_app->GetGlobalDefinition(), false);
    return m_app;
}

// The definition is rebuilt first and the rows are resolved against it afterwards, in all classes
// and not just this one, since code elsewhere may refer to members of the class. In the opposite
// order the rows would be matched to the old definition.
void PVisual::UpdateClass(PVisualDlg* dlg)
{
    dlg->UpdateDefinition();
    for (int i = 0; i < m_classes.GetCount(); ++i)
        m_classes.Get(i)->ResolveRows(dlg->GetDefinition());
}

// ---------------------------------------------------------------- lookups

PVisualDlg* PVisual::FindClass(const char* name, bool caseSensitive) const
{
    // A null or empty name fails the loop condition before the first pass, so it finds nothing.
    // IsClassNameFree searches without regard to case, so "main" is taken once "Main" exists,
    // while FindRoutine wants the exact spelling.
    for (int i = 0; name && name[0] && i < m_classes.GetCount(); ++i) {
        const SString& own = m_classes.Get(i)->GetName();
        if (caseSensitive ? own == name : own.CompareNoCase(name) == 0)
            return m_classes.Get(i);
    }
    return nullptr;
}

// A null or empty object name means a routine of the class itself; otherwise the object's handlers
// are searched. A class or object that is not found gives null, without falling back to the other
// kind.
PVisualRou* PVisual::FindRoutine(const char* className, const char* objectName,
                                 const char* routineName) const
{
    PVisualDlg* dlg = FindClass(className, true);
    if (!dlg)
        return nullptr;
    if (!objectName || !objectName[0])
        return dlg->FindRoutine(routineName, true);
    PVisualObj* object = dlg->FindObject(objectName, true);
    return object ? object->FindHandler(routineName) : nullptr;
}

PObjectDefinition* PVisual::FindClassDefinition(const char* name) const
{
    return m_app && name ? m_app->FindDefinitionByName(name) : nullptr;
}

PObjectDefinition* PVisual::FindMemberClass(const char* name, PVisualDlg* dlg) const
{
    PVisualObj* object = dlg ? dlg->FindObject(name, true) : nullptr;
    return object ? object->GetClass() : nullptr;
}

PObjectDefinition* PVisual::FindLocalClass(const char* name, PVisualRou* routine) const
{
    PVisualObj* variable = routine ? routine->FindVariable(name) : nullptr;
    return variable ? variable->GetClass() : nullptr;
}

// Searches by pointer, not by name: first the class's own routines, then the handlers of its
// objects. On success object is set to null when the class itself owns the routine, which is how a
// caller tells the two apart. On failure neither output is written, so callers must test the
// result. Either output may be null if it is not wanted.
bool PVisual::FindRoutineOwner(const PVisualRou* routine, PVisualDlg** dlg,
                               PVisualObj** object) const
{
    for (int c = 0; routine && c < m_classes.GetCount(); ++c) {
        PVisualDlg* cls = m_classes.Get(c);
        PVisualObj* owner = nullptr;
        bool found = cls->HasRoutine(routine);
        for (int i = 0; !found && i < cls->GetObjectCount(); ++i) {
            PVisualObj* candidate = cls->GetObjectAt(i);
            // Both loops test found, so the search ends at the first match and owner keeps the
            // object that holds it.
            for (int h = 0; !found && h < candidate->GetHandlerCount(); ++h) {
                if (candidate->GetHandler(h) == routine) {
                    found = true;
                    owner = candidate;
                }
            }
        }
        if (!found)
            continue;
        if (dlg)
            *dlg = cls;
        if (object)
            *object = owner;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- class names

bool PVisual::IsClassNameFree(const char* name) const
{
    if (!name || !IsIdentifier(name) || IsConstantName(name) || IsReservedName(name))
        return false;
    if (FindClass(name, false))
        return false;
    // The project's other sources: a duplicate class would fail the build.
    return !m_host->HasProjectClass(name);
}

SString PVisual::MakeClassName() const
{
    // The first free number wins: with Class1 and Class3 taken the result is Class2. The counter
    // is unsigned and wraps to 0 after its largest value, which ends the loop and returns an empty
    // name; CreateClass treats that as failure.
    for (uint32_t n = 1; n != 0; ++n) {
        SString name;
        name.Format("Class%u", n);
        if (IsClassNameFree(TextOf(name)))
            return name;
    }
    return "";
}

SString PVisual::NormalizeClassName(const char* text) const
{
    SString name(text ? text : "");
    name.Trim(-1, -1, false);
    if (name.IsEmpty())
        return "";
    // A name in the form of a constant would be refused by IsClassNameFree, so it is lowered
    // before its first letter is raised again.
    if (IsConstantName(TextOf(name)))
        name.SetLower();
    name.SetUpperAt(0);
    // Raising the first of two letters can leave both in capitals: "aB" would become "AB".
    // Lowering the second gives "Ab".
    if (name.GetLength() == 2)
        name.SetLowerAt(1);
    // An empty result covers both an empty input and a name that is invalid or taken, so the
    // caller cannot tell these cases apart.
    return IsClassNameFree(TextOf(name)) ? name : SString("");
}

// ---------------------------------------------------------------- creating

PVisualDlg* PVisual::CreateClass()
{
    EnsureApp();
    // The first class is called Main if that name is free in the model and in the project's other
    // sources; otherwise a numbered name is used.
    const SString name = IsClassNameFree("Main") ? SString("Main") : MakeClassName();
    PObjectDefinition* dialogClass = m_app->FindDefinitionByName("Dialog");
    const ClassTypeCode code = m_app->GetFreeTypeCode(3);
    // Everything that can be missing is checked before anything is allocated; a type code of 0
    // counts as none left.
    if (name.IsEmpty() || !dialogClass || code == 0)
        return nullptr;
    PObjectDefinition* def = new PObjectDefinition(m_app, code, TextOf(name), "");
    PObjStruct::DefineClass(def);
    // Until the registry accepts the definition it belongs to this method and must be deleted
    // here. Afterwards the registry holds it and the new class merely points to it.
    if (!m_app->AddDefinition(def)) {
        delete def;
        return nullptr;
    }
    PVisualDlg* dlg = new PVisualDlg(this);
    dlg->SetName(TextOf(name));
    dlg->SetDefinition(def);
    m_classes.Add(dlg);

    // A new document of the designer is saved into the class, so the class starts with a dialog
    // text of its own rather than an empty one.
    SDialogEditor designer;
    designer.NewDocument();
    designer.Save(&dlg->GetDialogText());
    dlg->GetDialogText().Begin();

    PVisualObj* dialog = new PVisualObj();
    dialog->SetNumber(dlg->GetFreeNumber());
    dialog->SetName("m_dlg");
    dialog->SetFlag(PVisualObj::FLAG_MEMBER, true);
    dialog->SetFlag(PVisualObj::FLAG_CONTROL_CLASS, IsControlCategory(dialogClass));
    dialog->SetClass(dialogClass, true);
    dlg->AddObject(dialog);

    // The generator writes these three itself; the model keeps them hidden
    // so that calls to them resolve.
    PObjectDefinition* integer = m_app->FindDefinitionByName("Integer");
    PObjectDefinition* text = m_app->FindDefinitionByName("String");
    PObjectDefinition* pointer = m_app->FindDefinitionByName("Pointer");
    PVisualRou* newClass = new PVisualRou(PVisualRou::KIND_FUNCTION);
    newClass->SetName("NewClass");
    newClass->SetHidden(true);
    newClass->SetReturnClass(pointer);
    newClass->AddParam("pId", integer, "")->SetHint("_USERID");
    newClass->AddParam("pAppModal", integer, "true")->SetHint("bool");
    newClass->AddParam("pParam", text, "\"\"");
    newClass->AddParam("pPopup", integer, "true")->SetHint("bool");
    dlg->AddFunction(newClass);
    PVisualRou* deleteClass = new PVisualRou(PVisualRou::KIND_FUNCTION);
    deleteClass->SetName("DeleteClass");
    deleteClass->SetHidden(true);
    deleteClass->SetReturnClass(m_app->FindDefinitionByName("Void"));
    deleteClass->AddParam("obj", pointer, "");
    dlg->AddFunction(deleteClass);
    PVisualRou* getDialog = new PVisualRou(PVisualRou::KIND_FUNCTION);
    getDialog->SetName("GetDialog");
    getDialog->SetHidden(true);
    getDialog->SetReturnClass(dialogClass);
    dlg->AddFunction(getDialog);

    // The definition is updated after the dialog object and the three hidden functions are in
    // place, so that it is built from the complete class.
    UpdateClass(dlg);
    Changed();
    SelectNewItem(dlg->GetItem());
    return dlg;
}

// A name that is missing or not valid in the class is replaced by a generated one without a
// message, so callers that care must read the name from the result. The sign check comes first,
// before anything is created.
PVisualObj* PVisual::CreateConstant(PVisualDlg* dlg, const char* value, const char* name,
                                    bool keepSelection)
{
    if (!dlg)
        return nullptr;
    if (RefuseSignedValue(value))
        return nullptr;
    SString own = name && dlg->IsConstantNameValid(name) ? SString(name) : dlg->MakeConstantName();
    if (own.IsEmpty())
        return nullptr;
    PVisualObj* constant = new PVisualObj();
    constant->SetName(TextOf(own));
    // A null or empty value becomes 0, so a new constant has a value from the start.
    constant->SetValueText(TextOf(QuoteTypedValue(value && value[0] ? value : "0")));
    dlg->AddObject(constant);
    UpdateClass(dlg);
    Changed();
    if (!keepSelection)
        SelectNewItem(constant->GetItem());
    return constant;
}

PVisualObj* PVisual::CreateDialogControlObject(PVisualDlg* dlg, int controlIndex, int controlId)
{
    // Just the low 16 bits count, so 0x10000 is refused like 0 although the whole number is not
    // zero.
    if (!dlg || !m_app || (controlIndex & 0xFFFF) == 0 || (controlId & 0xFFFF) == 0)
        return nullptr;
    PObjectDefinition* cls = m_app->FindDefinitionByControlIndex((int16_t)controlIndex);
    if (!IsUsableClass(cls))
        return nullptr;
    // Two objects bound to one control would both be dispatched to.
    if (dlg->FindBoundObject(controlId))
        return nullptr;
    // Taken before the object is allocated, so running out of numbers leaves nothing to free. A
    // number of 0 means that none was available.
    const uint32_t number = dlg->GetFreeNumber();
    if (number == 0) {
        Refuse("Error", kNoNumber);
        return nullptr;
    }
    PVisualObj* object = new PVisualObj();
    object->SetName(TextOf(dlg->MakeObjectName(cls, false)));
    object->SetNumber(number);
    object->SetControlId(controlId);
    object->SetFlag(PVisualObj::FLAG_MEMBER | PVisualObj::FLAG_DIALOG_CONTROL, true);
    object->SetFlag(PVisualObj::FLAG_CONTROL_CLASS, IsControlCategory(cls));
    object->SetClass(cls, true);
    dlg->AddObject(object);
    Changed();
    return object;
}

// Makes a member of the class when routine is null and a local of that routine otherwise. With cls
// given no window opens and name is used as passed; with cls null the host asks, and the name from
// its answer replaces the one passed in.
PVisualObj* PVisual::CreateObject(PVisualDlg* dlg, PVisualRou* routine, bool reference,
                                  PObjectDefinition* cls, const char* name, bool select)
{
    if (!dlg || !m_app)
        return nullptr;
    SString typed(name ? name : "");
    if (!cls) {
        VisualObjectChoice choice;
        choice.reference = reference;
        choice.category = m_browserCategory;
        // A member may not be of its own class; a local is never offered it
        // either way, objects of model classes being connections.
        choice.excluded = routine ? nullptr : dlg->GetDefinition();
        const bool accepted = m_host->AskObjectClass(dlg, &choice);
        // Kept before the answer is tested, so the category last looked at is offered next time
        // even if the window was cancelled.
        m_browserCategory = choice.category;
        if (!accepted)
            return nullptr;
        cls = choice.cls;
        typed = choice.name;
    }
    if (!IsUsableClass(cls) || cls->IsVoid())
        return nullptr;
    // A class holding an object of itself would build itself without end.
    if (!reference && cls == dlg->GetDefinition()) {
        Refuse("Error", "A class cannot hold an object of its own class; use a connection.");
        return nullptr;
    }
    PVisualObj* object = new PVisualObj();
    object->SetFlag(PVisualObj::FLAG_MEMBER, routine == nullptr);
    object->SetFlag(PVisualObj::FLAG_REFERENCE, reference);
    object->SetFlag(PVisualObj::FLAG_CONTROL_CLASS, IsControlCategory(cls));
    // A local is finished here: it gets its name from the routine's scope, takes no object number
    // and goes into the routine's list instead of the class's.
    if (routine) {
        object->SetName(TextOf(routine->MakeVariableName(this, TextOf(typed), cls, reference, false)));
        object->SetClass(cls, false);
        routine->AddLocal(object);
        Changed();
        if (select)
            SelectNewItem(object->GetItem());
        return object;
    }
    object->SetName(TextOf(dlg->GetObjectName(TextOf(typed), cls, reference)));
    // Numbers are drawn just for objects that can receive events, so other members do not use up
    // the supply. The object is not yet in the class at this point, so on failure deleting it
    // undoes everything.
    if (object->CanReceiveEvents()) {
        const uint32_t number = dlg->GetFreeNumber();
        if (number == 0) {
            delete object;
            Refuse("Error", kNoNumber);
            return nullptr;
        }
        object->SetNumber(number);
    }
    object->SetClass(cls, object->CanReceiveEvents());
    dlg->AddObject(object);
    Changed();
    if (select)
        SelectNewItem(object->GetItem());
    return object;
}

PVisualRou* PVisual::CreateFunction(PVisualDlg* dlg)
{
    return CreateRoutine(dlg, false);
}

PVisualRou* PVisual::CreateClassEvent(PVisualDlg* dlg)
{
    return CreateRoutine(dlg, true);
}

// The host is asked before anything is created, so cancelling leaves the model as it was. The
// routine joins the class after its signature has been accepted; until then this method owns it
// and deletes it on failure.
PVisualRou* PVisual::CreateRoutine(PVisualDlg* dlg, bool isEvent)
{
    if (!dlg || !m_app)
        return nullptr;
    VisualSignature signature;
    signature.returnClass = "Void";
    if (!m_host->AskRoutineProperties(dlg, nullptr, isEvent, &signature))
        return nullptr;
    const SString name = isEvent ? dlg->MakeEventName() : dlg->MakeFunctionName();
    if (name.IsEmpty())
        return nullptr;
    PVisualRou* routine = new PVisualRou(isEvent ? PVisualRou::KIND_EVENT : PVisualRou::KIND_FUNCTION);
    routine->SetName(TextOf(name));
    if (!ApplySignature(dlg, routine, signature, isEvent, true)) {
        delete routine;
        return nullptr;
    }
    if (isEvent)
        dlg->AddEvent(routine);
    else
        dlg->AddFunction(routine);
    // Has to come before AddEventHandlers: FindFunction looks the new event up in the class's
    // definition, which does not know it until it has been updated.
    UpdateClass(dlg);
    if (isEvent)
        AddEventHandlers(dlg->GetDefinition(), dlg->GetDefinition()->FindFunction(TextOf(name)));
    Changed();
    SelectNewItem(routine->GetItem());
    return routine;
}

// The window's answer checked first: a class it names that the registry
// lacks refuses the whole answer, so a routine never holds a parameter
// without a class.
bool PVisual::ApplySignature(PVisualDlg* dlg, PVisualRou* routine, const VisualSignature& signature,
                             bool isEvent, bool creating)
{
    const SString returnName = signature.returnClass.IsEmpty() ? SString("Void") : signature.returnClass;
    PObjectDefinition* returnClass = m_app->FindDefinitionByName(TextOf(returnName));
    // The return class may be Void, but a parameter may not, so the loop below adds that test.
    bool known = IsUsableClass(returnClass);
    const int count = signature.paramClasses.GetCount();
    for (int i = 0; known && i < count; ++i) {
        PObjectDefinition* cls = m_app->FindDefinitionByName(TextOf(signature.paramClasses.Get(i)));
        known = IsUsableClass(cls) && !cls->IsVoid();
    }
    // Eight is the limit because the editable flags below cover rows 0 to 7; a ninth parameter
    // would be read past their end. Nothing in the routine has changed yet, so returning here
    // leaves it intact.
    if (!known || count > 8) {
        Refuse("Error", "The signature names a class that does not exist.");
        return false;
    }
    routine->SetReturnClass(returnClass);
    SArray<bool> editable;
    // The flags are collected before the first change, because the test compares names and counts
    // uses of the parameters as they stand now. Asking again halfway through would judge a
    // half-changed routine.
    for (int i = 0; i < 8; ++i)
        editable.Add(creating || IsRoutineRowEditable(dlg, routine, i, isEvent));
    // Rows the window may no longer change keep what they are.
    while (routine->GetParamCount() > count && editable.Get(routine->GetParamCount() - 1))
        routine->RemoveParam(routine->GetParamCount() - 1);
    for (int i = 0; i < count; ++i) {
        if (!editable.Get(i))
            continue;
        PObjectDefinition* cls = m_app->FindDefinitionByName(TextOf(signature.paramClasses.Get(i)));
        const SString typed = i < signature.paramNames.GetCount() ? signature.paramNames.Get(i) : SString("");
        const bool isObject = !cls->IsBasicValue();
        if (i >= routine->GetParamCount()) {
            // The parameter is added without a name and then named, so an empty or unusable typed
            // name is left to MakeVariableName.
            routine->AddParam("", cls, "");
            routine->GetParam(i)->SetName(
                TextOf(routine->MakeVariableName(this, TextOf(typed), cls, isObject, true)));
            continue;
        }
        PVisualObj* param = routine->GetParam(i);
        const bool changed = param->GetClass() != cls;
        param->SetClassOnly(cls);
        param->SetFlag(PVisualObj::FLAG_REFERENCE, isObject);
        param->SetFlag(PVisualObj::FLAG_CONTROL_CLASS, IsControlCategory(cls));
        // An old default such as 5 makes no sense for an object, so it becomes null. An empty
        // default stays empty, which keeps the parameter required.
        if (changed && isObject && !param->GetDefaultText().IsEmpty())
            param->SetDefaultText("null");
        if (typed != param->GetName()) {
            // The old name is cleared first so that the parameter does not compete with itself
            // when a new name is made.
            param->SetName("");
            param->SetName(TextOf(routine->MakeVariableName(this, TextOf(typed), cls, isObject, true)));
        }
    }
    // Once a parameter has a default every later one needs one.
    bool defaulted = false;
    // One pass from the left is enough. With defaults 1, none, none on Integer, String and Float,
    // the last two become an empty string literal and 0.0; a parameter before the first default is
    // left without one.
    for (int i = 0; i < routine->GetParamCount(); ++i) {
        PVisualObj* param = routine->GetParam(i);
        if (!param->GetDefaultText().IsEmpty()) {
            defaulted = true;
            continue;
        }
        if (defaulted)
            param->SetDefaultText(TextOf(NeutralDefault(param->GetClass())));
    }
    return true;
}

// Tells whether the properties window may change a row. A null routine is one still being created,
// so everything is open. A parameter used in the routine's own code is locked, and a single call
// to the routine locks all rows, since its arguments depend on the signature. A row outside the
// list has no parameter but is still subject to the call test.
bool PVisual::IsRoutineRowEditable(PVisualDlg* dlg, PVisualRou* routine, int row, bool isEvent)
{
    if (!routine)
        return true;
    PVisualObj* param = row >= 0 && row < routine->GetParamCount() ? routine->GetParam(row) : nullptr;
    if (param && routine->CountObjectUses(param, nullptr) > 0)
        return false;
    if (FindRoutineUses(dlg->GetDefinition(), TextOf(routine->GetName()), nullptr, nullptr) > 0)
        return false;
    if (!isEvent || !param)
        return true;
    SArray<PVisualRou*> handlers;
    // An event's parameter is repeated in its handlers, so these have a say as well: a row is
    // locked when a handler lacks it, has another name for it or uses it in code.
    FindEventHandlers(dlg->GetDefinition(), TextOf(routine->GetName()), &handlers);
    for (int i = 0; i < handlers.GetCount(); ++i) {
        PVisualRou* handler = handlers.Get(i);
        if (row >= handler->GetParamCount())
            return false;
        PVisualObj* own = handler->GetParam(row);
        if (own->GetName() != param->GetName() || handler->CountObjectUses(own, nullptr) > 0)
            return false;
    }
    return true;
}

bool PVisual::EditRoutineProperties(PVisualDlg* dlg, PVisualRou* routine, bool isEvent)
{
    // Hidden routines are refused because the generator writes them itself; changing them here
    // would part the model from the generated code.
    if (!dlg || !routine || !dlg->HasRoutine(routine) || routine->IsHidden() || !m_app)
        return false;
    VisualSignature signature;
    signature.returnClass = routine->GetReturnClass() ? routine->GetReturnClass()->GetName()
                                                      : SString("Void");
    // The window starts from the present signature, so rows the user leaves alone come back
    // unchanged. Classes travel by name and are looked up again in ApplySignature.
    for (int i = 0; i < routine->GetParamCount(); ++i) {
        signature.paramClasses.Add(routine->GetParam(i)->GetClass()->GetName());
        signature.paramNames.Add(routine->GetParam(i)->GetName());
    }
    if (!m_host->AskRoutineProperties(dlg, routine, isEvent, &signature))
        return false;
    if (!ApplySignature(dlg, routine, signature, isEvent, false))
        return false;
    if (isEvent) {
        SArray<PVisualRou*> handlers;
        FindEventHandlers(dlg->GetDefinition(), TextOf(routine->GetName()), &handlers);
        // A handler whose parameters differ from its event's in number would
        // declare a message the compiler refuses: they follow the event.
        for (int h = 0; h < handlers.GetCount(); ++h) {
            PVisualRou* handler = handlers.Get(h);
            while (handler->GetParamCount() > routine->GetParamCount())
                handler->RemoveParam(handler->GetParamCount() - 1);
            for (int i = 0; i < routine->GetParamCount(); ++i) {
                PVisualObj* param = routine->GetParam(i);
                // A missing parameter is appended and then passes through the same assignments as
                // an existing one, so both end with the event's class, flags and name.
                if (i >= handler->GetParamCount())
                    handler->AddParam(TextOf(param->GetName()), param->GetClass(), "");
                handler->GetParam(i)->SetClassOnly(param->GetClass());
                handler->GetParam(i)->SetFlag(PVisualObj::FLAG_REFERENCE, param->IsReference());
                handler->GetParam(i)->SetFlag(PVisualObj::FLAG_CONTROL_CLASS,
                                              param->HasFlag(PVisualObj::FLAG_CONTROL_CLASS));
                handler->GetParam(i)->SetName(TextOf(param->GetName()));
            }
        }
        // Called once the parameter counts agree, so that the defaults of all parameters reach the
        // handlers; rows that a handler lacks would be skipped.
        FollowEvent(dlg, routine);
    }
    UpdateClass(dlg);
    Changed();
    FillPropertyRows();
    m_host->ShowMemberHelp(nullptr, dlg->GetDefinition(), TextOf(routine->GetName()));
    Redraw();
    return true;
}

// Copies the return class and the default texts, which ApplySignature may have filled in, to the
// event's handlers. Parameter classes and names are not touched here; EditRoutineProperties brings
// those into line beforehand.
void PVisual::FollowEvent(PVisualDlg* dlg, PVisualRou* event)
{
    SArray<PVisualRou*> handlers;
    FindEventHandlers(dlg->GetDefinition(), TextOf(event->GetName()), &handlers);
    for (int h = 0; h < handlers.GetCount(); ++h) {
        PVisualRou* handler = handlers.Get(h);
        handler->SetReturnClass(event->GetReturnClass());
        for (int i = 0; i < handler->GetParamCount() && i < event->GetParamCount(); ++i)
            handler->GetParam(i)->SetDefaultText(TextOf(event->GetParam(i)->GetDefaultText()));
    }
}

// Gives the event at this row to the objects of exactly this class throughout the model, if they
// can receive events. An object that already has a handler of that name is passed over, so a
// repeated call adds no duplicates. A negative row, as from a failed lookup, does nothing.
void PVisual::AddEventHandlers(PObjectDefinition* cls, int row)
{
    if (!cls || row < 0)
        return;
    const SString event = cls->GetFunctionName(row);
    for (int c = 0; c < m_classes.GetCount(); ++c) {
        PVisualDlg* dlg = m_classes.Get(c);
        for (int i = 0; i < dlg->GetObjectCount(); ++i) {
            PVisualObj* object = dlg->GetObjectAt(i);
            if (object->GetClass() != cls || !object->CanReceiveEvents() ||
                object->FindHandler(TextOf(event)))
                continue;
            object->AddHandler(cls, row);
        }
    }
}
