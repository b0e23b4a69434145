// Predefined code: a file of local objects and script lines that the user
// inserts into a routine; the objects are made as locals (renamed where
// their names are taken), the lines rebuilt into code nodes that use them
// and placed like an inserted line.
#include "PVisual.h"

#include "NameRules.h"
#include "PApp.h"
#include "PBug.h"
#include "PCodeInfo.h"
#include "PObjectInfo.h"
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "VisualHost.h"

namespace {

const char kPreCodeHeader[] = "MIVOKA VCGPRECODE 1.0.0.0";

// The lines of a file, LF or CR LF ended.
bool ReadLines(const char* path, SStringArray* lines)
{
    SFileMem file;
    if (!path || !file.LoadPath(path))
        return false;
    const char* data = file.GetData();
    const int size = file.GetSize();
    int start = 0;
    for (int i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n')
            continue;
        int end = i;
        if (end > start && data[end - 1] == '\r')
            --end;
        if (i < size || end > start) {
            SString line;
            line.Assign(data + start, end - start);
            lines->Add(line);
        }
        start = i + 1;
    }
    return true;
}

// A decimal count, a sign allowed; false for anything else.
bool ReadCount(const SString& text, int* count)
{
    SString digits(text);
    digits.Trim(-1, -1, false);
    const char* p = TextOf(digits);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!*p)
        return false;
    long long value = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + (*p - '0');
        if (value > 0x7FFFFFFF)
            return false;
    }
    *count = int(negative ? -value : value);
    return true;
}

// Blank-separated tokens; a double-quoted part is one token.
void SplitDeclaration(const SString& line, SStringArray* tokens)
{
    SString token;
    bool quoted = false;
    bool any = false;
    for (int i = 0; i < line.GetLength(); ++i) {
        const char ch = line.GetAt(i);
        if (ch == '"') {
            quoted = !quoted;
            any = true;
            continue;
        }
        if (!quoted && (ch == ' ' || ch == '\t')) {
            if (any)
                tokens->Add(token);
            token = "";
            any = false;
            continue;
        }
        token += ch;
        any = true;
    }
    if (any)
        tokens->Add(token);
}

bool IsChainKind(int kind)
{
    return kind == VCK_ELSE || kind == VCK_ELSEIF;
}

}  // namespace

int PVisual::ListPredefinedCode(const char* folder, int firstId, SArray<int>* ids,
                                SStringArray* names, SStringArray* paths)
{
    if (!folder || !folder[0])
        return 0;
    SString pattern(folder);
    if (pattern.GetAt(pattern.GetLength() - 1) != '\\')
        pattern += '\\';
    pattern += "*.pc";
    SStringArray found;
    SDisk disk;
    disk.FindEx(&found, TextOf(pattern), false, false, true, true, false);
    found.Sort();
    int listed = 0;
    for (int j = 0; j < found.GetCount(); ++j) {
        SStringArray lines;
        // Only the first two lines matter; a file without the header is
        // left out and its id stays unused.
        if (!ReadLines(TextOf(found.Get(j)), &lines) || lines.GetCount() < 2 ||
            lines.Get(0) != kPreCodeHeader)
            continue;
        ids->Add(firstId + j);
        names->Add(lines.Get(1));
        paths->Add(found.Get(j));
        ++listed;
    }
    return listed;
}

bool PVisual::NestsInside(int current, int added, bool noNesting)
{
    if (noNesting)
        return false;
    switch (current) {
    case VCK_IF:
    case VCK_ELSEIF:
        return !IsChainKind(added);
    case VCK_ELSE:
    case VCK_WHILE:
    case VCK_FOR:
        return true;
    case VCK_SWITCH:
        return added == VCK_CASE || added == VCK_DEFAULT;
    case VCK_CASE:
    case VCK_DEFAULT:
        return added != VCK_CASE && added != VCK_DEFAULT;
    default:
        return false;
    }
}

// The line as the rebuild reads it: a comment as "@=" and its text, any
// other line compacted, every wished name of the file given the name its
// object got.
SString PVisual::PreCodeLine(const SString& line, const SStringArray& wished,
                             const SStringArray& given) const
{
    if (line.Find("//") == 0) {
        SString text = line.Mid(2);
        if (text.GetAt(0) == ' ')
            text = text.Mid(1);
        return SString("@=") + TextOf(text);
    }
    SString compact(line);
    compact.RemoveUselessSpaces(true, nullptr);
    if (compact.IsEmpty() || wished.GetCount() == 0)
        return compact;
    SStringArray tokens;
    if (!m_language.Tokenize(TextOf(compact), tokens))
        return compact;
    SString joined;
    for (int i = 0; i < tokens.GetCount(); ++i) {
        SString token = tokens.Get(i);
        const int at = wished.Find(TextOf(token));
        if (at >= 0)
            token = given.Get(at);
        const int length = joined.GetLength();
        if (length > 0 && !token.IsEmpty() && IsIdentifierChar(joined.GetAt(length - 1)) &&
            IsIdentifierChar(token.GetAt(0)))
            joined += ' ';
        joined += token;
    }
    return joined;
}

// Where new statements go relative to the current line: into its block
// when it holds statements and nesting is allowed, else after it (after an
// if's whole chain, after the switch of a case).
SArray<PVisualCode*>* PVisual::PreCodeTarget(PVisualRou* routine, PVisualCode* current,
                                             bool noNesting, int* position)
{
    if (!current) {
        *position = routine->GetCodeCount();
        return &routine->GetCode();
    }
    if (NestsInside(current->GetKind(), VCK_INSTRUCTION, noNesting)) {
        SArray<PVisualCode*>& children = current->GetChildren();
        *position = children.GetCount();
        // Nothing may follow the break that ends a case: the code goes
        // before it.
        const bool caseBlock = current->GetKind() == VCK_CASE || current->GetKind() == VCK_DEFAULT;
        if (caseBlock && *position > 0 && children.Get(*position - 1)->GetKind() == VCK_BREAK)
            --*position;
        return &children;
    }
    PVisualCode* anchor = current;
    if (anchor->GetKind() == VCK_CASE || anchor->GetKind() == VCK_DEFAULT) {
        int index = -1;
        PVisualCode* parent = routine->FindParent(anchor, &index);
        if (parent)
            anchor = parent;
    }
    int index = -1;
    SArray<PVisualCode*>* container = routine->GetContainer(anchor, &index);
    if (!container || index < 0)
        return nullptr;
    int at = index + 1;
    if (anchor->GetKind() == VCK_IF || anchor->GetKind() == VCK_ELSEIF) {
        while (at < container->GetCount() && IsChainKind(container->Get(at)->GetKind()))
            ++at;
    }
    *position = at;
    return container;
}

// New top-level statements must stand on their own: no else without its
// if, no case outside a switch.
static bool ArePlaceable(const SArray<PVisualCode*>& nodes)
{
    for (int i = 0; i < nodes.GetCount(); ++i) {
        const int kind = nodes.Get(i)->GetKind();
        if (kind == VCK_CASE || kind == VCK_DEFAULT)
            return false;
        if (IsChainKind(kind) &&
            (i == 0 || (nodes.Get(i - 1)->GetKind() != VCK_IF &&
                        nodes.Get(i - 1)->GetKind() != VCK_ELSEIF)))
            return false;
    }
    return true;
}

namespace {

PObjectInfo* MakeSlot(const PVisualObj* object, const SString& name, int kind)
{
    PObjectInfo* slot = new PObjectInfo;
    slot->SetDefinition(object->GetClass());
    slot->SetName(TextOf(name));
    slot->SetKind(kind);
    slot->SetAutoCreate(!object->IsReference());
    slot->SetAssignable(object->IsReference());
    return slot;
}

// Compiles the piece's lines as the body of a function of its own, which
// sees the declared objects under the names the file gives them and what
// the routine sees: its class's functions, constants and members, its
// parameters and locals. The rebuild's token checks let calls with too many
// arguments through, the compiler does not. refusal receives the first
// record as the alerts show it.
bool CompilesAlone(PApp* app, const SStringArray& code, const SStringArray& wished,
                   const SArray<PVisualObj*>& created, PVisualDlg* dlg, PVisualRou* routine,
                   SString* refusal)
{
    PObjectDefinition scope(app, 0, "", "");
    scope.SetBaseDefinition(dlg->GetDefinition());
    SStringArray names;
    names.Add("Function");
    SArray<ClassTypeCode> types;
    types.Add(TYPE_VOID);
    if (!scope.AddUserFunction(ROW_FUNCTION, 0, names, types, nullptr, nullptr, false)) {
        *refusal = "it cannot be compiled.";
        return false;
    }
    for (int i = 0; i < created.GetCount(); ++i) {
        PObjectInfo* slot = MakeSlot(created.Get(i), wished.Get(i), SLOT_LOCAL);
        if (!scope.AddLocal(0, slot))
            delete slot;
    }
    SArray<const PVisualObj*> seen;
    for (int i = 0; i < routine->GetParamCount(); ++i)
        seen.Add(routine->GetParam(i));
    for (int i = 0; i < routine->GetLocalCount(); ++i)
        seen.Add(routine->GetLocal(i));
    for (int i = 0; i < seen.GetCount(); ++i) {
        const PVisualObj* variable = seen.Get(i);
        if (!variable->GetClass() || created.Find(const_cast<PVisualObj*>(variable)) >= 0 ||
            scope.FindLocal(0, TextOf(variable->GetName()), true, true))
            continue;
        PObjectInfo* slot = MakeSlot(variable, variable->GetName(), SLOT_LOCAL);
        if (!scope.AddLocal(0, slot))
            delete slot;
    }
    for (int i = 0; i < dlg->GetObjectCount(); ++i) {
        const PVisualObj* member = dlg->GetObjectAt(i);
        if (member->IsConstant() || !member->GetClass())
            continue;
        PObjectInfo* slot = MakeSlot(member, member->GetName(), SLOT_MEMBER);
        if (!scope.AddVariable(slot))
            delete slot;
    }
    PCodeInfo compiled(&scope, 0);
    SArray<PBug*> bugs;
    const bool ok = compiled.CompileFunction(code, nullptr, nullptr, "", TextOf(dlg->GetName()),
                                             "", "Function", &bugs) &&
                    bugs.GetCount() == 0;
    if (!ok) {
        if (bugs.GetCount() > 0)
            refusal->Format("%d: %s", bugs.Get(0)->Code, TextOf(bugs.Get(0)->GetMessageText()));
        else
            *refusal = "it cannot be compiled.";
    }
    bugs.DeleteAll();
    return ok;
}

}  // namespace

bool PVisual::InsertPredefinedCode(const char* path, bool noNesting)
{
    PVisualRou* routine = m_currentRoutine;
    if (!routine || !m_currentClass)
        return false;
    SArray<PVisualCode*> added;
    SString refusal;
    if (!InsertPredefinedCode(m_currentClass, m_currentObject, routine, GetCurrentLine(), path,
                              noNesting, &added, &refusal)) {
        if (!refusal.IsEmpty())
            m_host->Warning("Error", TextOf(refusal));
        return false;
    }
    routine->DeselectAll();
    for (int i = 0; i < added.GetCount(); ++i)
        SelectLine(added.Get(i), false, false);
    SetCurrentLine(added.Get(0));
    SetRoutineImage(routine);
    UpdateScrollRanges();
    m_view->ScrollToLine(added.Get(0), 2);
    AfterCodeChange(true);
    return true;
}

bool PVisual::InsertPredefinedCode(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                                   PVisualCode* current, const char* path, bool noNesting,
                                   SArray<PVisualCode*>* inserted, SString* refusal)
{
    SString ignored;
    if (!refusal)
        refusal = &ignored;
    *refusal = "";
    if (!dlg || !routine || !HasClass(dlg) || !m_app)
        return false;
    SStringArray lines;
    if (!ReadLines(path, &lines) || lines.GetCount() < 3 || lines.Get(0) != kPreCodeHeader) {
        refusal->Format("The code \"%s\" cannot be inserted: it is no predefined code file.",
                        path ? path : "");
        return false;
    }
    SString prefix;
    prefix.Format("The code \"%s\" cannot be inserted: ", TextOf(lines.Get(1)));
    int count = 0;
    // A count beyond the lines the file holds cannot be met.
    if (!ReadCount(lines.Get(2), &count) || count < 0 || count > lines.GetCount() - 3) {
        *refusal = prefix + "its count of objects is wrong.";
        return false;
    }
    // The snapshot comes before the first local, so that one undo step
    // takes the whole piece back.
    routine->PushUndo();
    SStringArray wished;
    SStringArray given;
    SArray<PVisualObj*> created;
    SString missing;
    for (int i = 0; i < count; ++i) {
        SStringArray tokens;
        SplitDeclaration(lines.Get(3 + i), &tokens);
        if (tokens.GetCount() < 2 || !IsIdentifier(TextOf(tokens.Get(1))))
            continue;
        PObjectDefinition* cls = m_app->FindDefinitionByName(TextOf(tokens.Get(0)));
        PVisualObj* local = nullptr;
        if (cls && cls->IsCreatable() && !cls->IsGlobal() && !cls->IsVoid())
            local = CreateObject(dlg, routine, false, cls, TextOf(tokens.Get(1)), false);
        if (!local) {
            if (missing.IsEmpty())
                missing = tokens.Get(0);
            continue;
        }
        wished.Add(tokens.Get(1));
        given.Add(local->GetName());
        created.Add(local);
    }
    SStringArray code;
    SStringArray plain;
    code.Add("@ User");
    plain.Add("@ User");
    const SStringArray none;
    for (int i = 3 + count; created.GetCount() == count && i < lines.GetCount(); ++i) {
        const SString line = PreCodeLine(lines.Get(i), wished, given);
        if (line.IsEmpty())
            continue;
        code.Add(line);
        plain.Add(PreCodeLine(lines.Get(i), none, none));
    }
    bool ok = true;
    if (created.GetCount() != count) {
        *refusal = prefix + (missing.IsEmpty()
                                 ? SString("a declaration of an object is incomplete.")
                                 : SString("the class \"") + TextOf(missing) +
                                       "\" does not exist or cannot be created.");
        ok = false;
    } else if (code.GetCount() < 2) {
        *refusal = prefix + "it holds no code line.";
        ok = false;
    } else {
        SString cause;
        ok = CompilesAlone(m_app, plain, wished, created, dlg, routine, &cause);
        if (!ok)
            *refusal = prefix + TextOf(cause);
    }
    SArray<PVisualCode*> added;
    if (ok) {
        const int before = routine->GetCodeCount();
        // A piece that does not rebuild is refused whole, without alerts.
        VisualHost* host = m_host;
        NullVisualHost quiet;
        m_host = &quiet;
        ok = RebuildCode(dlg, object, routine, code);
        m_host = host;
        for (int i = before; i < routine->GetCodeCount(); ++i)
            added.Add(routine->GetCodeAt(i));
        routine->GetCode().Remove(before, routine->GetCodeCount() - before);
        ok = ok && added.GetCount() > 0 && ArePlaceable(added);
        if (!ok)
            *refusal = prefix + "its lines cannot be placed in this routine.";
    }
    int position = 0;
    SArray<PVisualCode*>* target = ok ? PreCodeTarget(routine, current, noNesting, &position) : nullptr;
    if (ok && !target)
        *refusal = prefix + "its lines cannot be placed here.";
    if (!target) {
        added.DeleteAll();
        for (int i = 0; i < created.GetCount(); ++i)
            routine->DeleteLocal(created.Get(i));
        routine->DropLastUndo();
        if (created.GetCount() > 0)
            Changed();
        return false;
    }
    for (int i = 0; i < added.GetCount(); ++i) {
        target->Insert(added.Get(i), position + i);
        if (inserted)
            inserted->Add(added.Get(i));
    }
    Changed();
    return true;
}
