// The program writer of the IDE's build: a built file carries no sources,
// only the compiled program regenerated as short texts (the stored program)
// with every author's name replaced by a generated one, except the names of
// classes, constants, source events and the visible functions of a module's
// PokApplication. The runtime reads it back into a PSource and compiles it.
#include "PApp.h"

#if MIVOKA_DIAGNOSTIC

#include <windows.h>

#include <cstdio>

#include "NameRules.h"
#include "PCodeInfo.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "SFileMem.h"
#include "SMessageBox.h"

namespace {

bool IsPokApplication(const PObjectDefinition* cls)
{
    return cls->GetTypeCode() == TYPE_POKAPPLICATION;
}

// PokApplication's visible functions are the module's interface to its host:
// they, and their parameters, keep the author's names.
bool KeepsNames(const PObjectDefinition* cls, int row)
{
    return IsPokApplication(cls) && !cls->IsHidden(row);
}

SString TypeNameOf(const PObjectInfo* slot)
{
    return slot && slot->GetDefinition() ? slot->GetDefinition()->GetName() : SString("");
}

// The name a built-in member row gets, the one the release build gives it
// when it registers the class: "#", the class's registry position and the
// row in two upper-case hexadecimal digits each, the characters at 1 and 4
// swapped, all lower case.
SString PositionName(int position, int row)
{
    char text[16];
    snprintf(text, sizeof text, "#%02X%02X", (unsigned)(position & 0xFF), (unsigned)(row & 0xFF));
    char swap = text[1];
    text[1] = text[4];
    text[4] = swap;
    for (char* p = text; *p; ++p)
        *p = (char)tolower((unsigned char)*p);
    return SString(text);
}

// A constant of nine characters that starts with one "_" and is no
// constant-style name looks like a generated name and may collide with one.
bool IsBadConstantName(const SString& name)
{
    return name.GetLength() == 9 && name.GetAt(0) == '_' && name.GetAt(1) != '_' &&
           !IsConstantName(TextOf(name));
}

void ShowBadConstantName(const SString& name)
{
    ShowSdkMessageBox(nullptr, TextOf(name), "Bad Constant Name", MB_OK | MB_ICONERROR);
}

// The line of a member variable or local: type, name and "new" when the
// slot is created automatically.
SString VariableLine(const PObjectInfo* slot)
{
    SString line = TypeNameOf(slot) + " " + TextOf(slot->GetName());
    if (slot->IsAutoCreate())
        line += " new";
    return line;
}

// A string token with each interpolated variable's "$name" renamed, left to
// right, as the compiler found them ("$$" is one dollar, not a variable).
SString InterpolatedToken(const SString& token, const PCodeInfo::_PCompLineVar* vars)
{
    SString out("");
    const char* p = TextOf(token);
    int length = token.GetLength();
    int next = 0;
    int i = 0;
    while (i < length) {
        if (p[i] != '$' || next >= vars->Names.GetCount()) {
            out += SString().Assign(p + i, 1);
            ++i;
            continue;
        }
        if (p[i + 1] == '$') {
            out += "$$";
            i += 2;
            continue;
        }
        int end = i + 1;
        while (end < length && IsIdentifierChar(p[end]))
            ++end;
        SString word = SString("$") + SString().Assign(p + i + 1, end - i - 1);
        if (word == vars->Names.Get(next)) {
            const PObjectInfo* slot = vars->Variables.Get(next);
            out += SString("$") + TextOf(slot ? slot->GetName() : SString(""));
            ++next;
        } else {
            out += word;
        }
        i = end;
    }
    return out;
}

SString CodeLine(PCodeInfo::_PCompLine* record)
{
    SString line("");
    for (int i = 0; i < record->GetCount(); ++i) {
        const PCodeInfo::_PCompLineVar* vars = record->Interpolations.Get(i);
        PObjectDefinition* cls = record->Classes.Get(i);
        int row = record->Functions.Get(i);
        const PObjectInfo* variable = record->Variables.Get(i);
        SString token = record->Tokens.Get(i);
        if (vars)
            token = InterpolatedToken(token, vars);
        else if (cls && row >= 0)
            token = cls->GetFunctionName(row);
        else if (cls)
            token = cls->GetName();
        else if (variable)
            token = variable->GetName();
        line += token + " ";
    }
    line.RemoveUselessSpaces(true, nullptr);
    return line;
}

// The texts of the stored program, written one after the other.
class StoredProgramWriter {
public:
    StoredProgramWriter(PApp& app, SFile& out) : m_app(app), m_out(out), m_ok(true) {}

    bool Write()
    {
        WriteIdentifiers();
        Number(m_app.GetSourceClassCount());
        for (int i = 0; i < m_app.GetDefinitionCount(); ++i) {
            PObjectDefinition* cls = m_app.GetDefinition(i);
            if (cls->GetOrigin() == ORIGIN_SOURCE)
                WriteClass(cls);
        }
        return m_ok;
    }

private:
    void Text(const SString& text)
    {
        if (m_out.WriteCString(TextOf(text)) != text.GetLength() + 1)
            m_ok = false;
    }
    void Number(int value) { Text(SString().Format("%d", value)); }

    void WriteIdentifiers()
    {
        PObjectDefinition* main = m_app.GetMainDefinition();
        SStringArray& identifiers = m_app.GetIdentifiers();
        Number(main ? identifiers.GetCount() : 0);
        for (int i = 0; main && i < identifiers.GetCount(); ++i) {
            const SValue* constant = main->GetConstant(identifiers.GetBuffer()[i]->GetData());
            Text(constant ? constant->GetName() : SString(""));
            Text(constant ? constant->GetText() : SString(""));
        }
    }

    void WriteClass(PObjectDefinition* cls)
    {
        Text(cls->GetName());
        Text(cls->GetBaseName());
        int first = OwnConstantStart(m_app, cls);
        Number(cls->GetConstantCount() - first + cls->GetVariableCount());
        for (int i = first; i < cls->GetConstantCount(); ++i) {
            const SValue* constant = cls->GetConstant(i);
            Text(SString("constant ") + TextOf(constant->GetName()) + " " + TextOf(constant->GetText()));
        }
        for (int i = 0; i < cls->GetVariableCount(); ++i)
            Text(VariableLine(cls->GetVariable(i)));
        Number(cls->GetFunctionCount());
        for (int row = 0; row < cls->GetFunctionCount(); ++row)
            WriteRow(cls, row);
    }

    void WriteRow(PObjectDefinition* cls, int row)
    {
        Number(cls->GetFunctionKind(row));
        Text(cls->GetFunctionName(row));
        Text(TypeNameOf(cls->GetReturnInfo(row)));
        int params = cls->GetParamCount(row);
        Number(params);
        for (int i = 0; i < params; ++i) {
            PObjectInfo* param = cls->GetParam(row, i);
            SValue* value = param->GetDefault();
            Text(TypeNameOf(param));
            Text(param->GetName());
            Text(SString(value ? "1" : "0"));
            Text(value ? value->GetName() : SString(""));
            Text(value ? value->GetString() : SString(""));
        }
        Number(cls->GetSlotCount(row) - params);
        for (int i = params; i < cls->GetSlotCount(row); ++i)
            Text(VariableLine(cls->GetSlot(row, i)));
        PCodeInfo* code = cls->GetCode(row);
        int lines = code ? code->GetLineRecordCount() : 0;
        Number(lines);
        for (int i = 0; i < lines; ++i)
            Text(CodeLine(code->GetLineRecord(i)));
    }

public:
    // The class's own constants follow its ID constant and, in the main
    // class, the identifier constants (stored in the identifier list).
    static int OwnConstantStart(PApp& app, const PObjectDefinition* cls)
    {
        int first = cls->GetSystemConstantCount();
        if (cls == app.GetMainDefinition())
            first += app.GetIdentifiers().GetCount();
        return first;
    }

private:
    PApp& m_app;
    SFile& m_out;
    bool m_ok;
};

// Where a derived row's name comes from: the nearest base class that has a
// function row of the same (original) name. Looking past the direct base
// keeps a grandparent's function and its override under one name.
int FindOverridden(PObjectDefinition* cls, const SString& name, PObjectDefinition** holder,
                   const SArray<PObjectDefinition*>& classes,
                   const SArray<SStringArray*>& originalNames)
{
    for (PObjectDefinition* base = cls->GetBaseDefinition(); base; base = base->GetBaseDefinition()) {
        int at = classes.Find(base);
        if (at < 0)
            continue;
        const SStringArray& names = *originalNames.Get(at);
        for (int row = 0; row < names.GetCount(); ++row) {
            if (base->GetFunctionKind(row) == ROW_FUNCTION && names.Get(row) == name) {
                *holder = base;
                return row;
            }
        }
    }
    return -1;
}

// The names of every row of the source classes before any renaming.
struct OriginalNames {
    SArray<PObjectDefinition*> classes;
    SArray<SStringArray*> names;

    explicit OriginalNames(PApp& app)
    {
        for (int i = 0; i < app.GetDefinitionCount(); ++i) {
            PObjectDefinition* cls = app.GetDefinition(i);
            if (cls->GetOrigin() != ORIGIN_SOURCE)
                continue;
            SStringArray* list = new SStringArray;
            for (int row = 0; row < cls->GetFunctionCount(); ++row)
                list->Add(cls->GetFunctionName(row));
            classes.Add(cls);
            names.Add(list);
        }
    }
    ~OriginalNames()
    {
        for (int i = 0; i < names.GetCount(); ++i)
            delete names.Get(i);
    }
    OriginalNames(const OriginalNames&) = delete;
    OriginalNames& operator=(const OriginalNames&) = delete;
};

// Step 1 over one class and, depth first, the classes derived from it.
void RenameTree(PApp& app, int& counter, PObjectDefinition* cls, const OriginalNames& originals)
{
    int at = originals.classes.Find(cls);
    for (int row = 0; row < cls->GetFunctionCount(); ++row) {
        if (cls->GetFunctionKind(row) != ROW_FUNCTION || KeepsNames(cls, row))
            continue;
        PObjectDefinition* holder = nullptr;
        int baseRow = at < 0 ? -1
                             : FindOverridden(cls, originals.names.Get(at)->Get(row), &holder,
                                              originals.classes, originals.names);
        if (baseRow >= 0)
            cls->SetFunctionName(row, TextOf(holder->GetFunctionName(baseRow)));
        else
            app.RenameFunction(counter, cls, row);
    }
    SArray<PObjectDefinition*> derived;
    app.GetDerivedClasses(&derived, cls);
    for (int i = 0; i < derived.GetCount(); ++i)
        RenameTree(app, counter, derived.Get(i), originals);
}

}  // namespace

SString PApp::NextHiddenName(int& counter)
{
    ++counter;
    return SString().Format("#%08x", (unsigned)counter);
}

void PApp::RenameFunction(int& counter, PObjectDefinition* cls, int row)
{
    if (!cls || cls->GetFunctionKind(row) != ROW_FUNCTION)
        return;
    SString name = cls->GetFunctionName(row);
    if (name == "Constructor")
        cls->SetFunctionName(row, "#00000000");
    else if (name == "Destructor")
        cls->SetFunctionName(row, "#00000001");
    else if (name == "Loop")
        cls->SetFunctionName(row, "#00000002");
    else
        cls->SetFunctionName(row, TextOf(NextHiddenName(counter)));
}

void PApp::RenameClassFunctions(int& counter, PObjectDefinition* cls)
{
    if (!cls)
        return;
    OriginalNames originals(*this);
    RenameTree(*this, counter, cls, originals);
}

void PApp::RenameMessageHandlers(PObjectDefinition* cls, const char* oldName, const char* newName)
{
    for (int i = 0; i < GetDefinitionCount(); ++i) {
        PObjectDefinition* source = GetDefinition(i);
        if (source->GetOrigin() != ORIGIN_SOURCE)
            continue;
        for (int row = 0; row < source->GetFunctionCount(); ++row) {
            if (source->GetFunctionKind(row) == ROW_MESSAGE && source->GetCallerClass(row) == cls &&
                source->GetFunctionName(row) == oldName)
                source->SetFunctionName(row, newName);
        }
    }
}

SString PApp::FinalName(const SString& text)
{
    SString name = text;
    // Both rules apply: a handler row of a hidden class's event is "#a.#b".
    if (name.GetAt(0) == '#')
        name.SetAt(0, '_');
    int dot = name.FindChar('.');
    if (dot >= 0 && name.GetAt(dot + 1) == '#')
        name.SetAt(dot + 1, '_');
    return name;
}

namespace {

void RenameSlots(int& counter, PObjectDefinition* cls)
{
    for (int i = 0; i < cls->GetVariableCount(); ++i)
        cls->SetVariableName(i, TextOf(PApp::NextHiddenName(counter)));
    for (int row = 0; row < cls->GetFunctionCount(); ++row) {
        if (KeepsNames(cls, row))
            continue;
        for (int i = 0; i < cls->GetSlotCount(row); ++i)
            cls->GetSlot(row, i)->SetName(TextOf(PApp::NextHiddenName(counter)));
    }
}

void ApplyFinalNames(PObjectDefinition* cls)
{
    for (int i = 0; i < cls->GetVariableCount(); ++i)
        cls->SetVariableName(i, TextOf(PApp::FinalName(cls->GetVariableName(i))));
    for (int row = 0; row < cls->GetFunctionCount(); ++row) {
        cls->SetFunctionName(row, TextOf(PApp::FinalName(cls->GetFunctionName(row))));
        for (int i = 0; i < cls->GetSlotCount(row); ++i) {
            PObjectInfo* slot = cls->GetSlot(row, i);
            slot->SetName(TextOf(PApp::FinalName(slot->GetName())));
        }
    }
}

}  // namespace

bool PApp::WriteProgram(SFile* output, SFile* key)
{
    if (!output || !key)
        return false;

    // 1. Functions of the source classes, from each root class down.
    int counter = 4;
    {
        OriginalNames originals(*this);
        for (int i = 0; i < GetDefinitionCount(); ++i) {
            PObjectDefinition* cls = GetDefinition(i);
            if (cls->GetOrigin() == ORIGIN_SOURCE && !cls->GetBaseDefinition())
                RenameTree(*this, counter, cls, originals);
        }
    }

    // 2. Variables, parameters and locals of the source classes; the rows
    // of the built-in classes get their position names.
    for (int i = 0; i < GetDefinitionCount(); ++i) {
        PObjectDefinition* cls = GetDefinition(i);
        int origin = cls->GetOrigin();
        if (origin == ORIGIN_SOURCE) {
            int first = StoredProgramWriter::OwnConstantStart(*this, cls);
            for (int c = first; c < cls->GetConstantCount(); ++c) {
                if (IsBadConstantName(cls->GetConstantName(c)))
                    ShowBadConstantName(cls->GetConstantName(c));
            }
            RenameSlots(counter, cls);
            continue;
        }
        if (origin != ORIGIN_GLOBAL && origin != ORIGIN_BUILTIN)
            continue;
        for (int row = 0; row < cls->GetFunctionCount(); ++row) {
            SString oldName = cls->GetFunctionName(row);
            SString newName = PositionName(i, row);
            cls->SetFunctionName(row, TextOf(newName));
            if (cls->GetFunctionKind(row) != ROW_EVENT)
                continue;
            SString prefix = cls->GetName() + ".";
            RenameMessageHandlers(cls, TextOf(prefix + TextOf(oldName)), TextOf(prefix + TextOf(newName)));
        }
    }

    // 3. Generated names take their stored form.
    for (int i = 0; i < GetDefinitionCount(); ++i)
        ApplyFinalNames(GetDefinition(i));

    // 4. and 5. The texts, then their length and the scrambled bytes.
    SFileMem text;
    text.New(0);
    StoredProgramWriter writer(*this, text);
    if (!writer.Write())
        return false;
    int size = text.GetSize();
    if (output->WriteInt(size) != 4)
        return false;
    text.Begin();
    return size == 0 || text.Encrypt(key, -1, output);
}

#endif  // MIVOKA_DIAGNOSTIC
