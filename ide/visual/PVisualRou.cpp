/*
 * Builds and searches a routine of the visual model and writes it out as text. The routine owns
 * its parameters, its locals and a tree of statement lines whose top level is m_code. Questions
 * about a line's place all rest on FindParent, which searches down from m_code, and the ancestor
 * tests repeat that search for every level they climb. GetText writes the signature and locals
 * itself and hands the body to PVisualCode::WriteBlocks. Naming goes through IsVariableNameFree,
 * while use counts and renames are passed to each top-level line.
 */
#include "PVisualRou.h"

#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "NameRules.h"
#include "PVisual.h"
#include "PVisualObj.h"
#include "VisualText.h"

PVisualRou::PVisualRou(int kind)
    : m_kind(kind), m_hidden(false), m_returnClass(nullptr), m_currentLine(nullptr)
{
    // The header is a member of its own and not an entry of m_code, so FindParent and the use
    // counts do not meet it.
    m_header.SetKind(VCK_HEADER);
}

PVisualRou::~PVisualRou()
{
    // Snapshots own copies of lines and delete them in their destructor. They and the body go
    // before the variables, so no line outlives a parameter or local it refers to. The return
    // class is not owned and is left alone.
    m_undo.DeleteAll();
    m_code.DeleteAll();
    m_params.DeleteAll();
    m_locals.DeleteAll();
}

void PVisualRou::InitFromMember(PObjectDefinition* cls, int row)
{
    // A null class or a row out of range leaves the old signature untouched.
    if (!cls || row < 0 || row >= cls->GetFunctionCount())
        return;
    PObjectInfo* result = cls->GetReturnInfo(row);
    m_returnClass = result ? result->GetDefinition() : nullptr;
    // The old parameters are deleted here, so pointers to them must not be kept across this call.
    m_params.DeleteAll();
    for (int i = 0; i < cls->GetParamCount(row); ++i) {
        PObjectInfo* param = cls->GetParam(row, i);
        AddParam(TextOf(param->GetName()), param->GetDefinition(),
                 TextOf(param->GetDefaultText()));
    }
}

// The routine owns the new parameter; the returned pointer is valid until the parameter is removed
// or the signature is set again. The name is taken as given, so a caller that needs a valid or
// unique one gets it from MakeVariableName first.
PVisualObj* PVisualRou::AddParam(const char* name, PObjectDefinition* cls, const char* defaultText)
{
    PVisualObj* param = new PVisualObj();
    param->SetName(name);
    param->SetClass(cls, false);
    param->SetFlag(PVisualObj::FLAG_PARAMETER, true);
    // A null class is accepted and leaves both this flag and the next one off.
    param->SetFlag(PVisualObj::FLAG_REFERENCE, cls && !cls->IsBasicValue());
    param->SetFlag(PVisualObj::FLAG_CONTROL_CLASS,
                   cls && (cls->GetCategory() == 10 || cls->GetCategory() == 11));
    param->SetDefaultText(defaultText);
    m_params.Add(param);
    return param;
}

void PVisualRou::RemoveParam(int index)
{
    if (index < 0 || index >= m_params.GetCount())
        return;
    // Remove drops only the array slot, so the object has to be deleted separately, while its
    // pointer can still be read from the array.
    delete m_params.Get(index);
    m_params.Remove(index);
}

PVisualObj* PVisualRou::FindVariable(const char* name) const
{
    if (!name || !name[0])
        return nullptr;
    // Parameters are searched first, so a parameter hides a local of the same name.
    for (int i = 0; i < m_params.GetCount(); ++i) {
        if (m_params.Get(i)->GetName() == name)
            return m_params.Get(i);
    }
    for (int i = 0; i < m_locals.GetCount(); ++i) {
        if (m_locals.Get(i)->GetName() == name)
            return m_locals.Get(i);
    }
    return nullptr;
}

// Null has two meanings here: node is top-level, or it was not found. Only outIndex tells them
// apart, since a top-level match writes its position there; callers that care preset it to -1, as
// GetContainer does.
PVisualCode* PVisualRou::FindParent(const PVisualCode* node, int* outIndex)
{
    for (int i = 0; node && i < m_code.GetCount(); ++i) {
        if (m_code.Get(i) == node) {
            if (outIndex)
                *outIndex = i;
            return nullptr;
        }
        PVisualCode* parent = m_code.Get(i)->FindParentOf(node, outIndex);
        if (parent)
            return parent;
    }
    return nullptr;
}

SArray<PVisualCode*>* PVisualRou::GetContainer(const PVisualCode* node, int* outIndex)
{
    int index = -1;
    PVisualCode* parent = FindParent(node, &index);
    // Still -1 means the search did not find node. Testing parent instead would also reject the
    // top-level lines.
    if (index < 0)
        return nullptr;
    if (outIndex)
        *outIndex = index;
    return parent ? &parent->GetChildren() : &m_code;
}

// Looks at the enclosing lines only; whether node itself is enabled is not considered.
bool PVisualRou::IsInsideDisabled(const PVisualCode* node)
{
    for (PVisualCode* parent = FindParent(node, nullptr); parent;
         parent = FindParent(parent, nullptr)) {
        if (!parent->IsEnabled())
            return true;
    }
    return false;
}

// Walks back over the earlier siblings, passing elseif lines until an if is met. In the list if,
// elseif, else, the else at index 2 passes the elseif at 1 and gets the if at 0. Any other kind in
// between, another else included, breaks the chain and gives null. The kind of node itself is not
// checked.
PVisualCode* PVisualRou::GetChainHead(const PVisualCode* node)
{
    int index = -1;
    SArray<PVisualCode*>* siblings = GetContainer(node, &index);
    if (!siblings)
        return nullptr;
    for (int i = index - 1; i >= 0; --i) {
        PVisualCode* earlier = siblings->Get(i);
        if (earlier->GetKind() == VCK_IF)
            return earlier;
        if (earlier->GetKind() != VCK_ELSEIF)
            return nullptr;
    }
    return nullptr;
}

// Returns the nearest enclosing line of one of the given kinds. Node itself is never a candidate.
PVisualCode* PVisualRou::FindAncestor(const PVisualCode* node, const int* kinds, int kindCount)
{
    for (PVisualCode* parent = FindParent(node, nullptr); parent;
         parent = FindParent(parent, nullptr)) {
        for (int k = 0; k < kindCount; ++k) {
            if (parent->GetKind() == kinds[k])
                return parent;
        }
    }
    return nullptr;
}

// Each field costs its own search from the top of the routine, so this suits a single starting
// line rather than a call for each line of a walk.
PVisualCodePlace PVisualRou::PlaceOf(PVisualCode* node)
{
    PVisualCodePlace place;
    place.siblings = GetContainer(node, &place.index);
    place.chainHead = GetChainHead(node);
    place.insideDisabled = IsInsideDisabled(node);
    place.inBreakable = GetBreakTarget(node) != nullptr;
    place.inLoop = GetContinueTarget(node) != nullptr;
    return place;
}

PVisualCode* PVisualRou::GetBreakTarget(const PVisualCode* node)
{
    // Case and default stop a break but not a continue. For a line in a case inside a while, the
    // break target is the case and the continue target is the while.
    static const int kinds[] = {VCK_WHILE, VCK_FOR, VCK_CASE, VCK_DEFAULT};
    return FindAncestor(node, kinds, 4);
}

PVisualCode* PVisualRou::GetContinueTarget(const PVisualCode* node)
{
    static const int kinds[] = {VCK_WHILE, VCK_FOR};
    return FindAncestor(node, kinds, 2);
}

SString PVisualRou::GetText(bool withHeader, int baseIndent, int mode, bool selectionOnly,
                            bool wrap, SArray<int>* breakpoints, PObjectDefinition* owner)
{
    const SString newline = FormatCodeNewline(mode);
    const SString unit = FormatCodeIndent(mode, true);
    SString base;
    for (int i = 0; i < baseIndent; ++i)
        base += unit;
    SString text = wrap ? FormatCodeOpening(mode) : SString("");
    if (withHeader) {
        const char* word = m_kind == KIND_FUNCTION ? "function" : m_kind == KIND_EVENT ? "event"
                                                                                       : "message";
        // The signature reads: kind word, return class, owner and dot, name, parameters. A null or
        // Void return class is left out, as is a null owner.
        text += base + TextOf(FormatKeyword(mode, word)) + " ";
        if (m_returnClass && !m_returnClass->IsVoid())
            text += FormatClassName(mode, m_returnClass) + " ";
        if (owner)
            text += FormatClassName(mode, owner) + ".";
        text += m_name + "(";
        for (int i = 0; i < m_params.GetCount(); ++i) {
            const PVisualObj* param = m_params.Get(i);
            if (i > 0)
                text += ", ";
            text += FormatClassName(mode, param->GetClass()) + " " + TextOf(param->GetName());
            if (param->GetDefaultText().IsEmpty())
                continue;
            text += " = ";
            // A default with a value type is written as a literal; one without, such as a word, is
            // formatted as a keyword.
            text += param->GetDefaultText().GetValueType('"') != 0
                        ? FormatLiteral(mode, param->GetDefaultText())
                        : FormatKeyword(mode, TextOf(param->GetDefaultText()));
        }
        text += SString(")") + TextOf(newline) + TextOf(base) + "{" + TextOf(newline);
        for (int i = 0; i < m_locals.GetCount(); ++i) {
            const PVisualObj* local = m_locals.Get(i);
            text += base + TextOf(unit) + TextOf(FormatClassName(mode, local->GetClass())) +
                    " " + TextOf(local->GetName());
            // Locals that are not references are declared with the word new after the name.
            if (!local->IsReference())
                text += SString(" ") + TextOf(FormatKeyword(mode, "new"));
            text += newline;
        }
        if (m_locals.GetCount() > 0)
            text += newline;
    }
    // The writer appends straight to text through the pointer, so the signature and locals must
    // already be in it. With a header the body stands one level deeper, inside the braces:
    // baseIndent 0 gives level 1.
    PVisualCodeOutput out(this, mode, &text, baseIndent + (withHeader ? 1 : 0));
    out.breakpoints = breakpoints;
    out.base = breakpoints && breakpoints->GetCount() > 0 ? breakpoints->Get(0) : 0;
    const bool written =
        PVisualCode::WriteBlocks(out, m_code, PVisualCodePlace(), false, selectionOnly);
    if (withHeader) {
        // The last block needs its line ended before the brace; an empty body already stands at a
        // line start.
        if (written)
            text += newline;
        text += base + "}";
    }
    // Drops the wrap opening too, so a body with nothing to write gives an empty string and not an
    // empty wrapper.
    if (!withHeader && !written)
        return "";
    if (wrap)
        text += FormatCodeClosing(mode);
    return text;
}

// Matches by pointer and does not check whether lines still use the local; PurgeLocals does.
bool PVisualRou::DeleteLocal(PVisualObj* local)
{
    for (int i = 0; local && i < m_locals.GetCount(); ++i) {
        if (m_locals.Get(i) == local) {
            m_locals.Remove(i);
            delete local;
            return true;
        }
    }
    return false;
}

int PVisualRou::CollectClassVariables(const PObjectDefinition* cls,
                                      SArray<PVisualObj*>* collect) const
{
    if (!cls)
        return 0;
    int count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const SArray<PVisualObj*>& list = pass == 0 ? m_params : m_locals;
        for (int i = 0; i < list.GetCount(); ++i) {
            // Compares the class pointer exactly, so variables of derived classes are not counted.
            // Matches are appended to collect without clearing it, parameters before locals.
            if (list.Get(i)->GetClass() != cls)
                continue;
            ++count;
            if (collect)
                collect->Add(list.Get(i));
        }
    }
    return count;
}

namespace {

bool IsCapital(char ch)
{
    return ch >= 'A' && ch <= 'Z';
}

// An empty name is fine: the first test fails before name[1] is read.
bool IsPrefixed(const char* name, char prefix)
{
    return name[0] == prefix && IsCapital(name[1]);
}

}  // namespace

// Enforces the naming scheme: parameters look like pCount, objects like cButton, and other locals
// start with neither pattern, with m_ or with a capital. isParameter wins when both flags are set.
bool PVisualRou::IsVariableNameFree(const PVisual* visual, const char* name, bool isObject,
                                    bool isParameter) const
{
    if (!name || !IsIdentifier(name) || IsConstantName(name))
        return false;
    if ((name[0] == 'm' && name[1] == '_') || IsCapital(name[0]))
        return false;
    if (isParameter) {
        if (!IsPrefixed(name, 'p'))
            return false;
    } else if (isObject) {
        if (!IsPrefixed(name, 'c'))
            return false;
    } else if (IsPrefixed(name, 'c') || IsPrefixed(name, 'p')) {
        return false;
    }
    if (visual && visual->IsReservedName(name))
        return false;
    for (int pass = 0; pass < 2; ++pass) {
        const SArray<PVisualObj*>& list = pass == 0 ? m_params : m_locals;
        for (int i = 0; i < list.GetCount(); ++i) {
            // Ignores case, unlike FindVariable: rowcount is refused once rowCount exists.
            if (list.Get(i)->GetName().CompareNoCase(name) == 0)
                return false;
        }
    }
    return true;
}

// Tries the text with a lowered first letter, then with the prefix added. For a parameter, Count
// becomes count, which lacks the prefix, and then pCount. Plain locals have no prefix to add, so a
// refused name gives an empty string at once.
SString PVisualRou::NormalizeVariableName(const PVisual* visual, const char* text, bool isObject,
                                          bool isParameter) const
{
    SString name(text ? text : "");
    name.Trim(-1, -1, false);
    if (name.IsEmpty())
        return "";
    name.SetLowerAt(0);
    if (IsVariableNameFree(visual, TextOf(name), isObject, isParameter))
        return name;
    if (!isParameter && !isObject)
        return "";
    name.SetUpperAt(0);
    name.InsertChar(isParameter ? 'p' : 'c', 0);
    return IsVariableNameFree(visual, TextOf(name), isObject, isParameter) ? name : SString("");
}

// Builds a name from the class: for Button an object gets cButton, then cButton1, cButton2 and so
// on until one is free. Without a class the result is empty.
SString PVisualRou::MakeNumberedVariableName(const PVisual* visual, const PObjectDefinition* cls,
                                             bool isObject, bool isParameter) const
{
    if (!cls)
        return "";
    SString base = SString(isParameter ? "p" : (isObject ? "c" : "")) + TextOf(cls->GetName());
    if (!isObject)
        base.SetLowerAt(0);
    if (IsVariableNameFree(visual, TextOf(base), isObject, isParameter))
        return base;
    // The counter is unsigned, so it wraps to 0 after the last value and ends the loop.
    for (uint32_t n = 1; n != 0; ++n) {
        SString name;
        name.Format("%s%u", TextOf(base), n);
        if (IsVariableNameFree(visual, TextOf(name), isObject, isParameter))
            return name;
    }
    return "";
}

// The wanted text comes first and the class name is the fallback. The result can still be empty,
// for instance with unusable text and a null class, so callers must check it.
SString PVisualRou::MakeVariableName(const PVisual* visual, const char* text,
                                     const PObjectDefinition* cls, bool isObject,
                                     bool isParameter) const
{
    SString name = NormalizeVariableName(visual, text, isObject, isParameter);
    return name.IsEmpty() ? MakeNumberedVariableName(visual, cls, isObject, isParameter) : name;
}

int PVisualRou::CountClassUses(const PObjectDefinition* cls, SArray<PVisualCode*>* collect)
{
    int count = 0;
    for (int i = 0; i < m_code.GetCount(); ++i)
        count += m_code.Get(i)->CountClassUses(cls, collect);
    return count;
}

int PVisualRou::CountObjectUses(const PVisualObj* object, SArray<PVisualCode*>* collect)
{
    int count = 0;
    for (int i = 0; i < m_code.GetCount(); ++i)
        count += m_code.Get(i)->CountObjectUses(object, collect);
    return count;
}

int PVisualRou::CountMemberUses(const PObjectDefinition* cls, const char* memberName,
                                SArray<PVisualCode*>* collect)
{
    int count = 0;
    for (int i = 0; i < m_code.GetCount(); ++i)
        count += m_code.Get(i)->CountMemberUses(cls, memberName, collect);
    return count;
}

// Changes the lines of the body only; the undo snapshots are not visited.
void PVisualRou::RenameMember(const PObjectDefinition* cls, const char* oldName,
                              const char* newName)
{
    for (int i = 0; i < m_code.GetCount(); ++i)
        m_code.Get(i)->RenameMember(cls, oldName, newName);
}

void PVisualRou::ResolveRows(const PObjectDefinition* cls)
{
    for (int i = 0; i < m_code.GetCount(); ++i)
        m_code.Get(i)->ResolveRows(cls);
}

void PVisualRou::RefreshTexts()
{
    for (int i = 0; i < m_code.GetCount(); ++i)
        m_code.Get(i)->RefreshTexts();
}

int PVisualRou::PurgeLocals()
{
    int purged = 0;
    // Runs backwards so that removing an entry does not shift the ones still to be checked.
    for (int i = m_locals.GetCount() - 1; i >= 0; --i) {
        PVisualObj* local = m_locals.Get(i);
        if (CountObjectUses(local, nullptr) > 0)
            continue;
        m_locals.Remove(i);
        delete local;
        ++purged;
    }
    return purged;
}
