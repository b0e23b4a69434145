// The property pane's rows of a model element, what an accepted edit of
// one of them changes, and the application page of the whole model. The
// pane's window only carries rows and texts between these and the grid.
#include "PVisual.h"

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SFile.h"
#include "VisualHost.h"
#include "VisualProperties.h"
#include "VisualText.h"

namespace {

const char kObjectUsed[] = "This object is used.";
const char kFunctionUsed[] = "This function is used.";
const char kNotFree[] = "NO!";
const char kDefaultsFirst[] = "First you must set a default value for the last parameters.";

// The row is allocated here and belongs to whoever holds the list. The choices are copied into it,
// so callers may pass a list that lives only on their stack.
void AddRow(SArray<VisualPropertyRow*>* rows, const SString& key, const SString& caption, int kind,
            const SString& value, const SStringArray* choices = nullptr)
{
    VisualPropertyRow* row = new VisualPropertyRow();
    row->key = key;
    row->caption = caption;
    row->kind = kind;
    row->value = value;
    if (choices)
        row->choices = *choices;
    rows->Add(row);
}

SString ClassNameOf(const PObjectDefinition* cls)
{
    return cls ? cls->GetName() : SString("");
}

// The decimal number after a key's prefix; -1 when there is none.
int KeyIndex(const SString& key, int prefixLength)
{
    if (key.GetLength() <= prefixLength)
        return -1;
    int value = 0;
    for (int i = prefixLength; i < key.GetLength(); ++i) {
        const char ch = key.GetAt(i);
        // The size test runs before the multiplication, so the value stays near one million at
        // most and cannot overflow. For example "FUN_PARAMTYPE#12" with prefix length 14 gives 1,
        // then 12.
        if (ch < '0' || ch > '9' || value > 100000)
            return -1;
        value = value * 10 + (ch - '0');
    }
    return value;
}

bool HasValueKind(const SString& text)
{
    return text.GetValueType('"') != VAL_NONE;
}

// A typed text that is no number and no quoted text, quoted as the
// generated source must hold it.
SString QuoteUnlessValue(const SString& text)
{
    return HasValueKind(text) ? text : QuoteTypedValue(TextOf(text));
}

// Whatever is not an event gets "FUN". ChangeRoutineRow checks an incoming key against the same
// rule, so both places must change together.
const char* RowPrefix(const PVisualRou* routine)
{
    return routine->GetKind() == PVisualRou::KIND_EVENT ? "EVT" : "FUN";
}

// Only asks for a named class that is not the global one. Void passes, since a return type may be
// Void; ChangeParamClass refuses it separately.
bool IsUsableClass(const PObjectDefinition* cls)
{
    return cls && !cls->IsGlobal() && cls->GetName().GetLength() > 0;
}

}  // namespace

// ---------------------------------------------------------------- rows

void PVisual::ListPropertyClasses(SStringArray* returns, SStringArray* params)
{
    // Gathers the names of origins 2 to 4 first and sorts once, so the list is in order across the
    // origins. Either target may be null. Void goes into the return list but not into the
    // parameter list.
    PApp* app = EnsureApp();
    SStringArray names;
    for (int origin = 2; origin <= 4; ++origin)
        app->ListClassNames(&names, origin);
    names.Sort();
    for (int i = 0; i < names.GetCount(); ++i) {
        const SString& name = names.Get(i);
        if (name.IsEmpty())
            continue;
        if (returns)
            returns->Add(name);
        if (params && name != "Void")
            params->Add(name);
    }
}

// Three rows are made for each parameter. Keys count from 0 and captions from 1: the first
// parameter of a function has the key "FUN_PARAMTYPE#0" under the caption "Param Object 1".
// ChangeRoutineRow parses these keys again, so their spelling and prefix lengths are fixed on both
// sides.
void PVisual::AddRoutineRows(PVisualRou* routine, const char* prefix,
                             SArray<VisualPropertyRow*>* rows)
{
    SStringArray returns;
    SStringArray params;
    ListPropertyClasses(&returns, &params);
    const SString head(prefix);
    AddRow(rows, head + "_NAME", "Name", VRK_EDIT, routine->GetName());
    // A routine without a return class is shown as "Void".
    AddRow(rows, head + "_RETURNOBJ", "Return", VRK_LIST,
           routine->GetReturnClass() ? routine->GetReturnClass()->GetName() : SString("Void"),
           &returns);
    for (int i = 0; i < routine->GetParamCount(); ++i) {
        PVisualObj* param = routine->GetParam(i);
        SString index;
        index.Format("%d", i);
        SString number;
        number.Format("%d", i + 1);
        AddRow(rows, head + "_PARAMTYPE#" + TextOf(index), SString("Param Object ") + TextOf(number),
               VRK_LIST, ClassNameOf(param->GetClass()), &params);
        AddRow(rows, head + "_PARAMNAME#" + TextOf(index), SString("Param Name ") + TextOf(number),
               VRK_EDIT, param->GetName());
        AddRow(rows, head + "_PARAMVALUE#" + TextOf(index), SString("Param Value ") + TextOf(number),
               VRK_EDIT, param->GetDefaultText());
    }
}

// Appends to the list and returns how many rows were added, leaving earlier entries alone. An
// element whose kind does not fit its pointers, such as a constant kind on an object that is no
// constant, adds nothing. The rows of kind VRK_TEXT have keys that ApplyPropertyChange does not
// know, so an edit of them is not accepted.
int PVisual::GetPropertyRows(const VisualElement& element, SArray<VisualPropertyRow*>* rows)
{
    const int before = rows->GetCount();
    switch (element.kind) {
    case ITEM_CLASS:
        if (element.dlg)
            AddRow(rows, "DLG_NAME", "Name", VRK_EDIT, element.dlg->GetName());
        break;
    case ITEM_CONSTANT:
        if (element.object && element.object->IsConstant()) {
            AddRow(rows, "CST_NAME", "Name", VRK_EDIT, element.object->GetName());
            AddRow(rows, "CST_VALUE", "Value", VRK_EDIT, element.object->GetValueText());
        }
        break;
    case ITEM_DIALOG_OBJECT:
        // The dialog object of the class itself gets no rows here, and ChangeObjectName refuses to
        // rename it as well.
        if (element.object && !element.object->IsConstant() && element.dlg &&
            element.object != element.dlg->GetDialogObject()) {
            AddRow(rows, "CTR_TYPE", "Object", VRK_TEXT, ClassNameOf(element.object->GetClass()));
            AddRow(rows, "CTR_NAME", "Name", VRK_EDIT, element.object->GetName());
        }
        break;
    case ITEM_OBJECT:
        if (element.object && !element.object->IsConstant()) {
            AddRow(rows, "OBJ_TYPE", "Object", VRK_TEXT, ClassNameOf(element.object->GetClass()));
            AddRow(rows, "OBJ_NAME", "Name", VRK_EDIT, element.object->GetName());
        }
        break;
    case ITEM_FUNCTION:
    case ITEM_EVENT:
        if (element.routine)
            AddRoutineRows(element.routine, RowPrefix(element.routine), rows);
        break;
    case ITEM_LOCAL:
        if (element.local) {
            AddRow(rows, "LOC_TYPE", "Object", VRK_TEXT, ClassNameOf(element.local->GetClass()));
            AddRow(rows, "LOC_NAME", "Name", VRK_EDIT, element.local->GetName());
        }
        break;
    default:
        break;
    }
    return rows->GetCount() - before;
}

// ---------------------------------------------------------------- edits

void PVisual::ListUses(const char* title, SArray<PVisualCode*>& nodes, SArray<PVisualRou*>& routines)
{
    // The two lists run in parallel: the routine at a position is the one that holds the node at
    // the same position, as ChangeParamClass fills them.
    m_host->ShowFindResults(title, nodes, routines);
}

// Chooses the change by the row's key, runs it, and then brings the rest of the document up to
// date. The change methods put the text the row must show into edit, along with the keys and texts
// of other rows that changed with it. False means that the edit was refused, and the grid then
// puts the old value back.
bool PVisual::ApplyPropertyChange(const VisualElement& element, const char* keyText,
                                  const char* valueText, VisualPropertyEdit* edit)
{
    PVisualDlg* dlg = element.dlg;
    // The element may name a class that has left the model, so it is looked up before anything is
    // read from it.
    if (!dlg || !keyText || !edit || !HasClass(dlg))
        return false;
    const SString key(keyText);
    const SString value(valueText ? valueText : "");
    const SString kind = key.Left(3);
    bool accepted = false;
    if (key == "DLG_NAME")
        accepted = ChangeClassName(dlg, value, edit);
    else if (key == "CST_NAME" || key == "OBJ_NAME" || key == "CTR_NAME")
        accepted = ChangeObjectName(dlg, element.object, key, value, edit);
    else if (key == "CST_VALUE")
        accepted = ChangeConstantValue(dlg, element.object, value, edit);
    else if (key == "LOC_NAME")
        accepted = ChangeLocalName(element.routine, element.local, value, edit);
    else if (kind == "FUN" || kind == "EVT")
        accepted = ChangeRoutineRow(dlg, element.routine, key, value, edit);
    // A refused change stops here, so the class update, the undo reset and the changed mark below
    // belong to accepted edits only.
    if (!accepted)
        return false;
    UpdateClass(dlg);
    RefreshCodeTexts();
    if (edit->helpRoutine)
        m_host->ShowMemberHelp(nullptr, dlg->GetDefinition(), TextOf(edit->helpRoutine->GetName()));
    // The undo is cleared after each accepted property edit, so earlier steps cannot be taken back
    // across it.
    ClearUndo();
    Changed();
    return true;
}

bool PVisual::HasClass(const PVisualDlg* dlg) const
{
    // Compares addresses only and never reads through dlg, so the question may be asked about a
    // null pointer or a class that is already deleted.
    for (int i = 0; i < m_classes.GetCount(); ++i) {
        if (m_classes.Get(i) == dlg)
            return true;
    }
    return false;
}

bool PVisual::ChangeClassName(PVisualDlg* dlg, const SString& value, VisualPropertyEdit* edit)
{
    if (!RenameClass(dlg, TextOf(value)))
        return false;
    // The name is read back from the class instead of taken from the typed text, so the row shows
    // what the rename really set.
    edit->shown = dlg->GetName();
    return true;
}

// Serves three rows. "CST_NAME" goes through the constant's own rename; "OBJ_NAME" and "CTR_NAME"
// share the object rename, and the last one also changes the dialog text. The object must belong
// to the given class.
bool PVisual::ChangeObjectName(PVisualDlg* dlg, PVisualObj* object, const SString& key,
                               const SString& value, VisualPropertyEdit* edit)
{
    if (!object || dlg->IndexOfObject(object) < 0)
        return false;
    if (key == "CST_NAME") {
        if (!RenameConstant(dlg, object, TextOf(value)))
            return false;
        edit->shown = object->GetName();
        return true;
    }
    if (object->IsConstant() || object == dlg->GetDialogObject())
        return false;
    // Kept before the rename, because the dialog text still holds the old name and is searched for
    // it afterwards.
    const SString old = object->GetName();
    if (!RenameObject(dlg, object, TextOf(value)))
        return false;
    if (key == "CTR_NAME")
        RenameDialogControl(dlg, TextOf(old), TextOf(object->GetName()));
    edit->shown = object->GetName();
    return true;
}

// The dialog control keeps the object's name: its NAME line follows.
void PVisual::RenameDialogControl(PVisualDlg* dlg, const char* oldName, const char* newName)
{
    SFileMem& dialog = dlg->GetDialogText();
    const int size = dialog.GetSize();
    if (size <= 0 || !oldName || !newName || SString(oldName) == newName)
        return;
    SString text;
    text.Assign(dialog.GetData(), size);
    // The line breaks on both sides are part of the search text, so only a whole line matches:
    // renaming m_ok leaves a line "NAME=m_ok2" alone.
    const SString from = SString("\r\nNAME=") + oldName + "\r\n";
    const SString to = SString("\r\nNAME=") + newName + "\r\n";
    // Without a matching line the dialog text is not written back at all.
    if (text.Replace(TextOf(from), TextOf(to)) <= 0)
        return;
    dialog.SetData(text.GetBuffer(), text.GetLength());
    // The position goes back to the start, so that the next reader sees the dialog from its first
    // byte.
    dialog.Seek(0);
}

bool PVisual::ChangeConstantValue(PVisualDlg* dlg, PVisualObj* constant, const SString& value,
                                  VisualPropertyEdit* edit)
{
    if (!constant || !SetConstantValue(dlg, constant, TextOf(value)))
        return false;
    // The row shows the text the constant now holds, which need not be the typed one.
    edit->shown = constant->GetValueText();
    return true;
}

bool PVisual::ChangeLocalName(PVisualRou* routine, PVisualObj* local, const SString& value,
                              VisualPropertyEdit* edit)
{
    // Parameters are refused here because they are renamed through the "_PARAMNAME#" rows, where
    // an event's handlers are checked and renamed along with them.
    if (!routine || !local || local->HasFlag(PVisualObj::FLAG_PARAMETER))
        return false;
    if (!RenameVariable(routine, local, TextOf(value)))
        return false;
    edit->shown = local->GetName();
    return true;
}

// Splits the key into the routine prefix and the row name and hands the parameter rows on with the
// index behind the "#". The routine must belong to the class and not be hidden.
bool PVisual::ChangeRoutineRow(PVisualDlg* dlg, PVisualRou* routine, const SString& key,
                               const SString& value, VisualPropertyEdit* edit)
{
    if (!routine || !dlg->HasRoutine(routine) || routine->IsHidden())
        return false;
    const bool isEvent = routine->GetKind() == PVisualRou::KIND_EVENT;
    // The prefix must fit the kind of the routine, so a key made for an event cannot change a
    // function.
    if (key.Left(3) != (isEvent ? "EVT" : "FUN"))
        return false;
    const SString row = key.Mid(3);
    bool accepted = false;
    if (row == "_NAME") {
        accepted = RenameRoutine(dlg, routine, TextOf(value));
        // Set even when the rename was refused; the grid reads the text only after an accepted
        // edit.
        edit->shown = routine->GetName();
    } else if (row == "_RETURNOBJ") {
        PObjectDefinition* cls = FindClassDefinition(TextOf(value));
        accepted = IsUsableClass(cls);
        if (accepted)
            routine->SetReturnClass(cls);
        edit->shown = ClassNameOf(routine->GetReturnClass());
    } else if (row.Left(11) == "_PARAMTYPE#") {
        // The index is cut from the whole key, not from row, so the length counts the prefix too:
        // 3 for "FUN" or "EVT" plus 11 for "_PARAMTYPE#" makes 14. The value row has one letter
        // more and therefore 15. A malformed index becomes -1, which the methods below refuse.
        accepted = ChangeParamClass(dlg, routine, KeyIndex(key, 14), value, edit);
    } else if (row.Left(11) == "_PARAMNAME#") {
        accepted = ChangeParamName(dlg, routine, KeyIndex(key, 14), value, edit);
    } else if (row.Left(12) == "_PARAMVALUE#") {
        accepted = ChangeParamDefault(dlg, routine, KeyIndex(key, 15), value, edit);
    }
    // Runs after the event has its new name, return class or parameter, because the event itself
    // is what the call gets to work from.
    if (accepted && isEvent)
        FollowEvent(dlg, routine);
    // ApplyPropertyChange shows the help of this routine once the class has been updated.
    if (accepted)
        edit->helpRoutine = routine;
    return accepted;
}

// A routine that some code calls keeps its signature: the calls would no
// longer fit it.
bool PVisual::RefuseCalledRoutine(PVisualDlg* dlg, PVisualRou* routine)
{
    SArray<PVisualCode*> nodes;
    SArray<PVisualRou*> routines;
    // No use means no refusal, and the caller goes on. Otherwise the uses are listed before the
    // message appears, and true tells the caller to stop.
    if (FindRoutineUses(dlg->GetDefinition(), TextOf(routine->GetName()), &nodes, &routines) == 0)
        return false;
    ListUses(TextOf(dlg->GetName() + "." + TextOf(routine->GetName())), nodes, routines);
    Refuse("Error", kFunctionUsed);
    return true;
}

// Gives the parameter a new class and, with it, a newly made name. All tests come first: an unused
// parameter, an uncalled routine, a free name, and handlers that can follow. Only then are the
// handlers and the parameter changed, so a refusal leaves the model as it was.
bool PVisual::ChangeParamClass(PVisualDlg* dlg, PVisualRou* routine, int index,
                               const SString& value, VisualPropertyEdit* edit)
{
    if (index < 0 || index >= routine->GetParamCount())
        return false;
    PVisualObj* param = routine->GetParam(index);
    PObjectDefinition* cls = FindClassDefinition(TextOf(value));
    if (!IsUsableClass(cls) || cls->IsVoid())
        return false;
    SArray<PVisualCode*> nodes;
    if (routine->CountObjectUses(param, &nodes) > 0) {
        SArray<PVisualRou*> routines;
        // Every node found lies in this one routine, so it is added once per node to keep both
        // lists the same length.
        for (int i = 0; i < nodes.GetCount(); ++i)
            routines.Add(routine);
        ListUses(TextOf(param->GetName()), nodes, routines);
        Refuse("Error", kObjectUsed);
        return false;
    }
    if (RefuseCalledRoutine(dlg, routine))
        return false;
    const bool isObject = !cls->IsBasicValue();
    // The parameter's own name is no obstacle to the name it gets now.
    const SString oldName = param->GetName();
    param->SetName("");
    const SString name = routine->MakeNumberedVariableName(this, cls, isObject, true);
    // The old name is back before the first return below, so no refusal can leave the parameter
    // nameless; CheckHandlerParams also compares with it.
    param->SetName(TextOf(oldName));
    if (name.IsEmpty())
        return false;
    // Stays empty for a function, so the loop that changes the handlers then does nothing.
    SArray<PVisualRou*> handlers;
    if (routine->GetKind() == PVisualRou::KIND_EVENT) {
        FindEventHandlers(dlg->GetDefinition(), TextOf(routine->GetName()), &handlers);
        if (!CheckHandlerParams(handlers, index, param, TextOf(name), isObject))
            return false;
    }
    for (int i = 0; i < handlers.GetCount(); ++i)
        SetParamClass(handlers.Get(i)->GetParam(index), cls, TextOf(name));
    // A number or quoted text does not fit an object, so an existing default becomes "null". The
    // value row is reported in edit, since the grid would otherwise go on showing the old default.
    // For the second parameter of a function its key is "FUN_PARAMVALUE#1".
    if (isObject && !param->GetDefaultText().IsEmpty()) {
        param->SetDefaultText("null");
        SString valueKey;
        valueKey.Format("%s_PARAMVALUE#%d", RowPrefix(routine), index);
        edit->otherKeys.Add(valueKey);
        edit->otherValues.Add("null");
    }
    SetParamClass(param, cls, TextOf(name));
    SString nameKey;
    nameKey.Format("%s_PARAMNAME#%d", RowPrefix(routine), index);
    // Keys and values are paired by position, so each key added needs its value added next.
    edit->otherKeys.Add(nameKey);
    edit->otherValues.Add(name);
    edit->shown = cls->GetName();
    return true;
}

// Keeps class, flags and name in step for an event's parameter and its counterparts in the
// handlers. A class that is no basic value makes the parameter a reference, and categories 10 and
// 11 set the control flag, as IsControlCategory tests it when a model is loaded.
void PVisual::SetParamClass(PVisualObj* param, PObjectDefinition* cls, const char* name)
{
    const bool isObject = !cls->IsBasicValue();
    param->SetClassOnly(cls);
    param->SetFlag(PVisualObj::FLAG_REFERENCE, isObject);
    param->SetFlag(PVisualObj::FLAG_CONTROL_CLASS, cls->GetCategory() == 10 || cls->GetCategory() == 11);
    param->SetName(name);
}

// Every handler of an event follows its parameter n: the new name must be
// free in each, and none may use or lack the parameter.
bool PVisual::CheckHandlerParams(const SArray<PVisualRou*>& handlers, int index,
                                 const PVisualObj* param, const char* name, bool isObject)
{
    for (int i = 0; i < handlers.GetCount(); ++i) {
        PVisualRou* handler = handlers.Get(i);
        // The count is tested first because the other two tests read the parameter at that index.
        // A handler whose parameter already has another name than the event's is refused too.
        if (index >= handler->GetParamCount() ||
            handler->GetParam(index)->GetName() != param->GetName() ||
            handler->CountObjectUses(handler->GetParam(index), nullptr) > 0) {
            Refuse("Error", kObjectUsed);
            return false;
        }
        PVisualObj* own = handler->GetParam(index);
        const SString oldName = own->GetName();
        // Emptied for the test only, so that the parameter's present name does not count as taken;
        // it is put back before the result is looked at.
        own->SetName("");
        const bool free = handler->IsVariableNameFree(this, name, isObject, true);
        own->SetName(TextOf(oldName));
        if (!free) {
            Refuse("Error", kNotFree);
            return false;
        }
    }
    return true;
}

// Renames a parameter and, for an event, the same parameter in every handler. All handlers are
// checked before the first one is renamed, so the names cannot end up changed in some and not in
// others.
bool PVisual::ChangeParamName(PVisualDlg* dlg, PVisualRou* routine, int index, const SString& value,
                              VisualPropertyEdit* edit)
{
    if (index < 0 || index >= routine->GetParamCount())
        return false;
    PVisualObj* param = routine->GetParam(index);
    if (!param->GetClass())
        return false;
    const bool isObject = !param->GetClass()->IsBasicValue();
    const SString oldName = param->GetName();
    SString typed(value);
    // The trimmed copy serves only this comparison. Typing the present name again counts as
    // accepted, without asking whether it is free or used.
    typed.Trim(-1, -1, false);
    if (typed == oldName) {
        edit->shown = oldName;
        return true;
    }
    param->SetName("");
    // An empty result means that the typed text gave no usable name, and the edit is refused after
    // the old name is back.
    const SString name = routine->NormalizeVariableName(this, TextOf(value), isObject, true);
    param->SetName(TextOf(oldName));
    if (name.IsEmpty())
        return false;
    SArray<PVisualRou*> handlers;
    if (routine->GetKind() == PVisualRou::KIND_EVENT) {
        FindEventHandlers(dlg->GetDefinition(), TextOf(routine->GetName()), &handlers);
        if (!CheckHandlerParams(handlers, index, param, TextOf(name), isObject))
            return false;
    }
    for (int i = 0; i < handlers.GetCount(); ++i)
        handlers.Get(i)->GetParam(index)->SetName(TextOf(name));
    param->SetName(TextOf(name));
    edit->shown = name;
    return true;
}

// Keeps defaults together at the end of the parameter list. They are set from the last parameter
// backwards and removed from the first default onwards. With (a, b, c) and no defaults, b is
// refused until c has one; with defaults on b and c, c can be cleared only after b.
bool PVisual::ChangeParamDefault(PVisualDlg* dlg, PVisualRou* routine, int index,
                                 const SString& value, VisualPropertyEdit* edit)
{
    if (index < 0 || index >= routine->GetParamCount())
        return false;
    PVisualObj* param = routine->GetParam(index);
    if (!param->GetClass())
        return false;
    SString text(value);
    if (!text.IsEmpty()) {
        for (int i = index + 1; i < routine->GetParamCount(); ++i) {
            if (routine->GetParam(i)->GetDefaultText().IsEmpty()) {
                Refuse("Error", kDefaultsFirst);
                return false;
            }
        }
        // The three words stay bare. Other text is quoted unless it already is a value: 12 remains
        // 12, while a plain word is quoted.
        if (text != "true" && text != "false" && text != "null")
            text = QuoteUnlessValue(text);
        // An object parameter takes no default but null, so typing 5 there stores and shows
        // "null".
        if (!param->GetClass()->IsBasicValue())
            text = "null";
    } else {
        // Calls may rely on the default by leaving the argument out, so it stays while the routine
        // is called anywhere.
        if (RefuseCalledRoutine(dlg, routine))
            return false;
        // A parameter without a default before one with a default would not
        // compile either.
        for (int i = 0; i < index; ++i) {
            if (!routine->GetParam(i)->GetDefaultText().IsEmpty()) {
                Refuse("Error", "Remove the defaults of the parameters before this one first.");
                return false;
            }
        }
    }
    param->SetDefaultText(TextOf(text));
    edit->shown = text;
    return true;
}

// ---------------------------------------------------------------- the application page

bool PVisual::WriteApplicationPage(SFile* out)
{
    if (!out)
        return false;
    const int mode = VTM_HTML_GUIDES;
    SString page = FormatCodeOpening(mode);
    for (int i = 0; i < m_classes.GetCount(); ++i) {
        // The blue line and the line breaks stand between classes, so none comes before the first
        // or after the last.
        if (i > 0) {
            page += FormatCodeNewline(mode);
            page += FormatCodeNewline(mode);
            page += "<table border=0 cellpadding=0 cellspacing=0 width=100%><tr><td height=1 "
                    "bgcolor=blue></td></tr></table>";
            page += FormatCodeNewline(mode);
        }
        page += m_classes.Get(i)->GetText(mode, false);
    }
    page += FormatCodeClosing(mode);
    return out->WriteBytes(TextOf(page), page.GetLength()) == page.GetLength();
}
