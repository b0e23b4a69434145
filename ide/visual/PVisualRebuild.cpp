// Opening the visual model: the stored source is read by the script
// engine's source reader and compiled, and the model is rebuilt from the
// declarations and the kept source lines of every function.
#include "PVisual.h"

#include <cstdlib>
#include <cstring>

#include "PApp.h"
#include "PBug.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PSource.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SDisk.h"
#include "SStringParser.h"
#include "VisualHost.h"

namespace {

bool StartsWith(const SString& text, const char* prefix)
{
    return text.Find(prefix) == 0;
}

// Exactly eight digits are required, so a text that passes always fits the 32 bits of HexValue.
bool IsHexDigits(const SString& text)
{
    if (text.GetLength() != 8)
        return false;
    for (int i = 0; i < 8; ++i) {
        const char ch = text.GetAt(i);
        const bool hex = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') ||
                         (ch >= 'A' && ch <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

// Expects text that IsHexDigits accepted; "0000001F" gives 31. Other text would quietly give 0 or
// a value cut short.
uint32_t HexValue(const SString& digits)
{
    return (uint32_t)strtoul(TextOf(digits), nullptr, 16);
}

bool IsControlCategory(const PObjectDefinition* cls)
{
    return cls && (cls->GetCategory() == 10 || cls->GetCategory() == 11);
}

void FreeBugs(SArray<PBug*>& bugs)
{
    bugs.DeleteAll();
}

int FirstErrorLine(const SArray<PBug*>& bugs)
{
    return bugs.GetCount() > 0 ? bugs.Get(0)->Line : 0;
}

// A store is this system's own file, whatever made its line ends LF since:
// text without a single CR LF has its LF ends read as lines.
void ReadLfEndsAsLines(SFileMem* stored)
{
    const char* text = stored->GetData();
    const int size = stored->GetSize();
    // Empty text and text without any LF have nothing to convert.
    if (!text || size == 0 || !memchr(text, '\n', size))
        return;
    // One CR LF anywhere is enough to leave the whole text as it is. The loop starts at 1 because
    // it looks one character back.
    for (int i = 1; i < size; ++i) {
        if (text[i] == '\n' && text[i - 1] == '\r')
            return;
    }
    // The result is built in a second buffer, since text still points into the stored one. Thus
    // "a\nb" becomes "a\r\nb".
    SFileMem lines;
    lines.New(0);
    int start = 0;
    for (int i = 0; i < size; ++i) {
        if (text[i] != '\n')
            continue;
        if (i > start)
            lines.WriteBytes(text + start, i - start);
        lines.WriteBytes("\r\n", 2);
        start = i + 1;
    }
    // A last line without an end is kept and gets none added.
    if (start < size)
        lines.WriteBytes(text + start, size - start);
    stored->New(0);
    stored->WriteBytes(lines.GetData(), lines.GetSize());
}

// Anything but blank and comment lines: the banner alone is the store of an
// empty model.
bool HoldsCode(SFileMem& stored)
{
    const char* text = stored.GetData();
    const int size = stored.GetSize();
    // Stays true over leading blanks and turns false once "//" is seen, which skips the rest of
    // that line. In "  // x" followed by a line "class", the first line is passed over and the "c"
    // answers true. A single "/" counts as code.
    bool lineStart = true;
    for (int i = 0; text && i < size; ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lineStart = true;
            continue;
        }
        if (!lineStart || ch == ' ' || ch == '\t')
            continue;
        if (ch != '/' || i + 1 >= size || text[i + 1] != '/')
            return true;
        lineStart = false;
    }
    return false;
}

}  // namespace

void PVisual::Refuse(const char* text)
{
    m_host->Message("Visual Code", text);
}

// Tells a new model from a damaged one. A source file that exists must load. If it is missing, the
// empty source is accepted only when neither a backup nor a filled dialog.dat shows that a model
// was saved here before.
bool PVisual::ReadStoredSource(const SString& folder, SFileMem* source)
{
    SDisk disk;
    const SString path = folder + "source.dat";
    source->New(0);
    if (disk.IsFile(TextOf(path))) {
        if (source->LoadPath(TextOf(path)))
            return true;
        Refuse(TextOf(SString("The file ") + TextOf(path) + " cannot be read; the previous "
                      "save is kept in " + TextOf(folder) + "source.bak."));
        return false;
    }
    // Without its source a model cannot be rebuilt: an empty model here
    // would be written over the backup by the next save.
    const bool hasBackup = disk.IsFile(TextOf(folder + "source.bak"));
    // An empty dialog.dat is no sign of an earlier model.
    const bool dialogs = disk.IsFile(TextOf(folder + "dialog.dat")) &&
                         disk.GetFileSize(TextOf(folder + "dialog.dat")) != 0;
    if (!hasBackup && !dialogs)
        return true;
    Refuse(TextOf(SString("The file ") + TextOf(path) + " is missing; restore it from " +
                  TextOf(folder) + (hasBackup ? "source.bak." : "dialog.dat.")));
    return false;
}

bool PVisual::Load(SFile* document)
{
    // The refusal is remembered in the document beyond this call; a later load that succeeds
    // clears it.
    m_loadRefused = !LoadModel(document);
    return !m_loadRefused;
}

// Reads the dialogs, then the source, compiles it, and rebuilds the model from both. The compiled
// program supplies the class definitions, the source reader the kept lines. Once the source is
// being read, each refusal clears the model, so no half-built one stays.
bool PVisual::LoadModel(SFile* document)
{
    Clear();
    if (!ReadDocument(document))
        return false;
    const SString res = m_host->GetResourceFolder();
    const SString folder = res + "vcg\\";
    // The dialog blocks must be in m_readDialogs before the classes are rebuilt, because
    // RebuildClass takes its block from there.
    if (!ReadDialogData(folder + "dialog.dat")) {
        Refuse(TextOf(SString("The file ") + TextOf(folder) + "dialog.dat cannot be read; the "
                      "previous save is kept in " + TextOf(folder) + "dialog.bak."));
        return false;
    }
    SFileMem stored;
    if (!ReadStoredSource(folder, &stored)) {
        Clear();
        return false;
    }
    // Must come before the source reader, which gets the converted text; the rewriting also moves
    // the position, hence the Begin below.
    ReadLfEndsAsLines(&stored);
    const SString path = folder + "source.dat";
    PSource source;
    SArray<PBug*> bugs;
    stored.Begin();
    const bool read = source.LoadSourceStream(&stored, TextOf(res + "id\\"), &bugs,
                                              TextOf(path), true);
    // Unlike compile errors further down, a single bug from the source reader refuses the load,
    // because its declarations and lines are what the model is rebuilt from.
    if (!read || bugs.GetCount() > 0) {
        m_host->ShowAlerts(bugs);
        SString text;
        text.Format("The file %s cannot be read (line %d); the previous save is kept in "
                    "%ssource.bak and %sdialog.bak.",
                    TextOf(path), FirstErrorLine(bugs), TextOf(folder), TextOf(folder));
        Refuse(TextOf(text));
        FreeBugs(bugs);
        Clear();
        return false;
    }
    m_app = new PApp();
    // Compile errors do not lock the user out: the model comes back from
    // the kept source lines, the errors go to the alerts.
    m_app->LoadProgram(nullptr, &source, m_host->GetModuleList(), false, false, true, &bugs);
    if (bugs.GetCount() > 0)
        m_host->ShowAlerts(bugs);
    FreeBugs(bugs);
    if (!Rebuild(source, path)) {
        Clear();
        return false;
    }
    // Checked after the rebuild: a text that reads without error but yields no class would
    // otherwise open as an empty model.
    if (m_classes.GetCount() == 0 && HoldsCode(stored)) {
        Refuse(TextOf(SString("The file ") + TextOf(path) + " holds no class of the visual code; "
                      "it is kept as it is, and so is the previous save in " +
                      TextOf(folder) + "source.bak."));
        Clear();
        return false;
    }
    RefreshTree();
    return true;
}

// Works in three passes over all classes: first the classes with their objects, then functions and
// events, then the handlers. So every class and object exists before any code is rebuilt, whatever
// order the source has them in.
bool PVisual::Rebuild(PSource& source, const SString& path)
{
    m_root->SetName("");
    m_root->SetClass(m_app->GetGlobalDefinition(), false);
    for (int i = 0; i < source.GetObjectCount(); ++i) {
        if (!RebuildClass(source, i))
            return false;
    }
    for (int i = 0; i < source.GetObjectCount(); ++i) {
        // The first pass made one class for each of these names and refused duplicates, so the
        // lookup finds the right one.
        PVisualDlg* dlg = FindClass(TextOf(source.GetObject(i)->GetName()));
        if (!RebuildRoutines(dlg, source, i))
            return false;
    }
    for (int i = 0; i < source.GetObjectCount(); ++i) {
        PVisualDlg* dlg = FindClass(TextOf(source.GetObject(i)->GetName()));
        if (!RebuildHandlers(dlg, source, i))
            return false;
    }
    // Dialog blocks that no class took stay for the next save.
    for (int i = 0; i < m_readDialogs.GetCount(); ++i)
        m_extraDialogs.Add(m_readDialogs.Get(i));
    // Only the list is emptied; the blocks themselves now belong to m_extraDialogs and must not be
    // deleted here.
    m_readDialogs.RemoveAll();
    return true;
}

bool PVisual::RebuildClass(PSource& source, int objectIndex)
{
    const SString name = source.GetObject(objectIndex)->GetName();
    PObjectDefinition* cls = m_app->FindDefinitionByName(TextOf(name));
    // The class must be known to the compiled program with origin 3, and its name must not have
    // been taken by an earlier class of this load.
    if (!cls || cls->GetOrigin() != 3 || FindClass(TextOf(name))) {
        Refuse(TextOf(SString("The class ") + TextOf(name) + " of the visual code cannot be "
                      "rebuilt."));
        return false;
    }
    PVisualDlg* dlg = new PVisualDlg(this);
    dlg->SetName(TextOf(name));
    dlg->SetDefinition(cls);
    // Added before its objects are read, so that a refusal further on leaves it in the list that
    // LoadModel then clears.
    m_classes.Add(dlg);
    for (int i = 0; i < m_readDialogs.GetCount(); ++i) {
        DialogBlock* block = m_readDialogs.Get(i);
        if (block->name != name)
            continue;
        dlg->GetDialogText().SetData(TextOf(block->text), block->text.GetLength());
        dlg->GetDialogText().Begin();
        // The text has been handed over, so the block is freed and leaves the list. The loop ends
        // at once; a second block of the same name would stay among the unclaimed ones.
        delete block;
        m_readDialogs.Remove(i);
        break;
    }
    return RebuildObjects(dlg, source, objectIndex);
}

// Reads a marker such as "@ 0000001F m_ok 12" into an object with number 31, name m_ok and control
// id 12. The id may be absent. True also covers lines that are no marker; false means the load is
// refused.
bool PVisual::RebuildMarker(PVisualDlg* dlg, const SString& line)
{
    SStringParser parser(TextOf(line.Mid(1)));
    // An ordinary comment has no eight hex digits as its first word and is skipped without a
    // message.
    if (parser.Parse(" \t", 0) < 2 || !IsHexDigits(parser.Get(0)))
        return true;
    const uint32_t number = HexValue(parser.Get(0));
    // Numbers must be unique in the class because members and handlers find their object by them;
    // 0 is refused as well.
    if (number == 0 || dlg->FindObjectByNumber(number)) {
        Refuse(TextOf(SString("The object number ") + TextOf(parser.Get(0)) +
                      " is used twice in the class " + TextOf(dlg->GetName()) + "."));
        return false;
    }
    PVisualObj* made = new PVisualObj();
    made->SetNumber(number);
    made->SetName(TextOf(parser.Get(1)));
    if (parser.GetCount() >= 3)
        made->SetControlId(atoi(TextOf(parser.Get(2))));
    // Until its member variable gives it a class it is written back as a
    // constant holding its initial value.
    made->SetValueText("0");
    dlg->AddObject(made);
    return true;
}

// Rebuilds constants, plain references and numbered members from the declaration lines. A marker
// first makes a placeholder, and the member line with the same number then turns it into a real
// object, so the order of the lines matters.
bool PVisual::RebuildObjects(PVisualDlg* dlg, PSource& source, int objectIndex)
{
    PSource::_PObject* object = source.GetObject(objectIndex);
    const SString where = SString(" in the class ") + TextOf(dlg->GetName());
    // The lines in order: a marker comment gives number, name and control
    // id of the member variable declared after it.
    for (int i = 0; i < object->GetMemberLineCount(); ++i) {
        const SString line = object->GetMemberLine(i);
        if (line.GetAt(0) == '@') {
            if (!RebuildMarker(dlg, line))
                return false;
            continue;
        }
        SStringParser parser(TextOf(line));
        const int count = parser.Parse(" \t", 0);
        if (count < 2)
            continue;
        if (parser.Get(0) == "constant") {
            // The value is cut from the whole line because it may contain blanks, which the parser
            // would split. "constant MAX 10 hidden" loses the keyword and one blank, then the
            // name, then the trailing word, and leaves "10".
            SString value = line;
            value.Trim(-1, -1, false);
            value = value.Mid(9);
            value.TrimLeft();
            value = value.Mid(parser.Get(1).GetLength());
            value.Trim(-1, -1, false);
            // The blank belongs to the compared text, so a value that is just "hidden" is kept.
            if (value.GetLength() >= 7 && value.Right(7) == " hidden") {
                value = value.Left(value.GetLength() - 7);
                value.TrimRight();
            }
            PVisualObj* constant = new PVisualObj();
            constant->SetName(TextOf(parser.Get(1)));
            constant->SetValueText(TextOf(value));
            dlg->AddObject(constant);
            continue;
        }
        const SString type = parser.Get(0);
        const SString name = parser.Get(1);
        PObjectDefinition* cls = m_app->FindDefinitionByName(TextOf(type));
        if (!cls) {
            Refuse(TextOf(SString("The object ") + TextOf(name) + TextOf(where) +
                          " has the unknown class " + TextOf(type) + "."));
            return false;
        }
        // A member whose name has no leading underscore needs no marker: it becomes a reference
        // under its own name.
        if (name.GetAt(0) != '_') {
            PVisualObj* reference = new PVisualObj();
            reference->SetName(TextOf(name));
            reference->SetFlag(PVisualObj::FLAG_MEMBER | PVisualObj::FLAG_REFERENCE, true);
            reference->SetFlag(PVisualObj::FLAG_CONTROL_CLASS, IsControlCategory(cls));
            reference->SetClass(cls, false);
            dlg->AddObject(reference);
            continue;
        }
        // An underscore and eight digits make the nine characters of a numbered member, as in
        // "_0000001F".
        PVisualObj* numbered = name.GetLength() == 9 ? dlg->FindObjectByNumberText(TextOf(name.Mid(1)))
                                                     : nullptr;
        // The object must still be the placeholder from its marker. A second member line with the
        // same number finds it already given a class and is refused.
        if (!numbered || !numbered->IsConstant()) {
            Refuse(TextOf(SString("The member ") + TextOf(name) + TextOf(where) +
                          " has no object."));
            return false;
        }
        // Takes back the "0" that RebuildMarker put in, now that the object gets its class.
        numbered->SetValueText("");
        numbered->SetFlag(PVisualObj::FLAG_MEMBER, true);
        numbered->SetFlag(PVisualObj::FLAG_CONTROL_CLASS, IsControlCategory(cls));
        // A control id other than 0 in the marker is what makes the object a control of the
        // dialog.
        numbered->SetFlag(PVisualObj::FLAG_DIALOG_CONTROL, numbered->GetControlId() != 0);
        numbered->SetClass(cls, true);
    }
    if (dlg->GetDialogObject())
        return true;
    // Every class has its dialog: a hand-edited class that lost it gets one.
    PObjectDefinition* dialogClass = m_app->FindDefinitionByName("Dialog");
    // A result of 0 means that no number could be given, so the load is refused.
    uint32_t number = dlg->GetFreeNumber();
    if (!dialogClass || number == 0) {
        Refuse(TextOf(SString("The class ") + TextOf(dlg->GetName()) + " has no dialog."));
        return false;
    }
    PVisualObj* dialog = new PVisualObj();
    dialog->SetNumber(number);
    dialog->SetName("m_dlg");
    dialog->SetFlag(PVisualObj::FLAG_MEMBER, true);
    dialog->SetClass(dialogClass, true);
    dlg->AddObject(dialog);
    m_host->Alert(TextOf(SString("The class ") + TextOf(dlg->GetName()) +
                         " had no dialog object; m_dlg was added."));
    return true;
}

// The head lines before "// User" that declare locals; a local of a class
// the program does not know refuses the load rather than vanish.
bool PVisual::RebuildLocals(PVisualDlg* dlg, PVisualRou* routine, const SStringArray& lines)
{
    for (int i = 0; i < lines.GetCount(); ++i) {
        const SString line = lines.Get(i);
        // The user's own code starts here; a line there that looks like a declaration must not
        // become a local.
        if (line == "@ User")
            return true;
        if (line.GetAt(0) == '@')
            continue;
        SStringParser parser(TextOf(line));
        const int count = parser.Parse(" \t", 0);
        // Only "Type name" and "Type name new" declare a local; other head lines are passed over.
        if (count < 2 || count > 3 || (count == 3 && parser.Get(2) != "new"))
            continue;
        PObjectDefinition* cls = m_app->FindDefinitionByName(TextOf(parser.Get(0)));
        if (!cls) {
            Refuse(TextOf(SString("The local ") + TextOf(parser.Get(1)) + " of " +
                          TextOf(dlg->GetName()) + "." + TextOf(routine->GetName()) +
                          " has the unknown class " + TextOf(parser.Get(0)) + "."));
            return false;
        }
        PVisualObj* local = new PVisualObj();
        local->SetName(TextOf(parser.Get(1)));
        local->SetClass(cls, false);
        // Two words declare a reference, while the form with "new" declares an object of its own.
        local->SetFlag(PVisualObj::FLAG_REFERENCE, count == 2);
        local->SetFlag(PVisualObj::FLAG_CONTROL_CLASS, IsControlCategory(cls));
        routine->AddLocal(local);
    }
    return true;
}

// Rebuilds the functions and events the class declares. Each gets its signature first, then its
// locals, then its code, so that the locals are there when the code lines are read.
bool PVisual::RebuildRoutines(PVisualDlg* dlg, PSource& source, int objectIndex)
{
    PSource::_PObject* object = source.GetObject(objectIndex);
    for (int f = 0; f < object->GetFunctionCount(); ++f) {
        PSource::_PFunction* function = object->GetFunction(f);
        const int kind = function->GetKind();
        const SString name = function->GetName();
        if (kind != PVisualRou::KIND_FUNCTION && kind != PVisualRou::KIND_EVENT)
            continue;
        // Functions and events have separate name rules. A refused name does not stop the load;
        // the routine is only left out.
        const bool valid = kind == PVisualRou::KIND_FUNCTION ? dlg->IsFunctionNameValid(TextOf(name))
                                                             : dlg->IsEventNameValid(TextOf(name));
        if (!valid) {
            // The generator's own members come back from the model; any
            // other refused name would vanish on the next save unseen.
            if (name.GetAt(0) != '_' && name != "Constructor" && name != "Destructor")
                m_host->Alert(TextOf(SString("The routine ") + TextOf(dlg->GetName()) + "." +
                                     TextOf(name) + " has a name the visual code does not "
                                     "take; it is left out."));
            continue;
        }
        PVisualRou* routine = new PVisualRou(kind);
        routine->SetName(TextOf(name));
        routine->SetHidden(function->IsHidden());
        if (kind == PVisualRou::KIND_FUNCTION)
            dlg->AddFunction(routine);
        else
            dlg->AddEvent(routine);
        // A routine declared without a return type gets Void.
        const SString returnType = function->GetReturnType();
        routine->SetReturnClass(m_app->FindDefinitionByName(
            returnType.IsEmpty() ? "Void" : TextOf(returnType)));
        for (int p = 0; p < function->GetParamCount(); ++p) {
            PObjectDefinition* cls = m_app->FindDefinitionByName(TextOf(function->GetParamType(p)));
            if (!cls) {
                Refuse(TextOf(SString("The parameter ") + TextOf(function->GetParamName(p)) +
                              " of " + TextOf(dlg->GetName()) + "." + TextOf(name) +
                              " has an unknown class."));
                return false;
            }
            // The default is passed on as its source text; an empty text stands for a parameter
            // without one.
            routine->AddParam(TextOf(function->GetParamName(p)), cls,
                              function->HasDefault(p) ? TextOf(function->GetDefaultSource(p)) : "");
        }
        if (!RebuildLocals(dlg, routine, function->GetLines()))
            return false;
        RebuildCode(dlg, nullptr, routine, function->GetLines());
    }
    return true;
}

// Finds the functions that are handlers by their name: an underscore, the object's number in eight
// hex digits, and the event. "_0000001FClick" belongs to object 31 and its event Click. Functions
// that fit no object or event are passed over.
bool PVisual::RebuildHandlers(PVisualDlg* dlg, PSource& source, int objectIndex)
{
    PSource::_PObject* object = source.GetObject(objectIndex);
    for (int f = 0; f < object->GetFunctionCount(); ++f) {
        PSource::_PFunction* function = object->GetFunction(f);
        const SString name = function->GetName();
        if (function->GetKind() != PVisualRou::KIND_FUNCTION || StartsWith(name, "__") ||
            name.GetLength() <= 9 || name.GetAt(0) != '_' || !IsHexDigits(name.Mid(1, 8)))
            continue;
        PVisualObj* owner = dlg->FindObjectByNumber(HexValue(name.Mid(1, 8)));
        // An object that is still a constant never got its member line, so it has no class whose
        // events could be looked up.
        if (!owner || owner->IsConstant())
            continue;
        const SString event = name.Mid(9);
        PObjectDefinition* cls = owner->GetClass();
        // The compiled class, with what it inherits, must know the event.
        if (cls->FindInheritedFunction(nullptr, TextOf(event), PVisualRou::KIND_EVENT) < 0)
            continue;
        PVisualRou* handler = owner->FindHandler(TextOf(event));
        if (!handler)
            continue;
        // The handler came with its event's parameter names; the ones the
        // user gave it are those of its declaration, and its lines name them.
        for (int p = 0; p < function->GetParamCount() && p < handler->GetParamCount(); ++p)
            handler->GetParam(p)->SetName(TextOf(function->GetParamName(p)));
        // As for the other routines, the locals come before the code, and here after the
        // parameters have their names.
        if (!RebuildLocals(dlg, handler, function->GetLines()))
            return false;
        RebuildCode(dlg, owner, handler, function->GetLines());
    }
    return true;
}
