/*
 * Builds, edits, searches and writes out a tree of code lines, where each node holds a token list
 * for its expression and child nodes for its block. Tokens point into the model's objects and
 * classes and keep a cached text, which has to be refreshed after a name or target changes. Edits
 * and searches handle a node's own tokens first and then recurse into its children. Writing goes
 * down the tree instead: WriteBlocks walks a sibling list and fills in a place record, and
 * WriteBlock turns one node into its line, its indented block and, where needed, an end line.
 */
#include "PVisualCode.h"

#include "ClassTypeCode.h"
#include "PObjectDefinition.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "VisualText.h"

const char kVisualPlaceholder[] = "[\x85]";

namespace {

// Indexed by VisualCodeKind, so the order has to match the enum: entry 7 is "while" for VCK_WHILE.
// Kinds 0 to 3 start with no keyword and hold empty strings.
const char* const kKeywords[] = {"",     "",     "",      "",       "if",   "else",
                                 "elseif", "while", "for", "switch", "case", "default",
                                 "break", "continue", "return"};
const int kKindCount = sizeof kKeywords / sizeof kKeywords[0];

// Kinds whose block is closed by a line of its own. CASE and DEFAULT can have children too, but
// the end of the surrounding switch closes them.
bool IsBlockKind(int kind)
{
    return kind == VCK_IF || kind == VCK_ELSE || kind == VCK_ELSEIF || kind == VCK_WHILE ||
           kind == VCK_FOR || kind == VCK_SWITCH;
}

}  // namespace

// ---------------------------------------------------------------- token

PVisualCode::_PData::_PData()
    : type(VTT_NONE), object(nullptr), cls(nullptr), memberIndex(-1), closed(0), drawnLeft(0),
      drawnRight(0)
{
}

// The object and cls pointers are copied as they are, so both tokens refer to the same model
// items. The drawn extents are left out because they belong to the place where a token was last
// drawn.
void PVisualCode::_PData::CopyFrom(const _PData& source)
{
    type = source.type;
    text = source.text;
    object = source.object;
    member = source.member;
    constant = source.constant;
    cls = source.cls;
    memberIndex = source.memberIndex;
    closed = source.closed;
}

bool PVisualCode::_PData::IsSeparator() const
{
    return type == VTT_CALL_CLOSE || type == VTT_ARGUMENT_SEPARATOR ||
           type == VTT_STATEMENT_SEPARATOR;
}

// A placeholder has no type of its own; it is recognised by its exact text, so a constant with the
// same text counts as one too.
bool PVisualCode::_PData::IsPlaceholder() const
{
    return type == VTT_CONSTANT && text == kVisualPlaceholder;
}

// Rebuilds the cached text from the model. An object Box with an open call to Move gives
// "Box.Move(", and a closed call gives "Box.Move()". With a global class, or without an object,
// the prefix is dropped and "Move(" remains. Token types other than object and class constant keep
// the text they were given.
void PVisualCode::_PData::RefreshText()
{
    const bool global = cls && cls->IsGlobal();
    if (type == VTT_OBJECT) {
        text = object ? TextOf(object->GetName()) : "";
        if (!IsNamedCall())
            return;
        if (global || !object)
            text = member + "(";
        else
            text = object->GetName() + "." + TextOf(member) + "(";
        if (closed)
            text += ")";
        return;
    }
    if (type != VTT_CLASS_CONSTANT)
        return;
    if (global || !cls)
        text = constant;
    else
        text = cls->GetName() + "." + TextOf(constant);
}

// ---------------------------------------------------------------- node

PVisualCode::PVisualCode()
    : m_kind(VCK_NONE), m_enabled(1), m_selected(0), m_breakpoint(0), m_drawing(nullptr)
{
}

// The node owns its tokens and its child nodes. The objects and classes the tokens point to belong
// to the model and are left alone.
PVisualCode::~PVisualCode()
{
    m_tokens.DeleteAll();
    m_children.DeleteAll();
}

void PVisualCode::SetKind(int kind)
{
    m_kind = kind;
    m_keyword = kind >= 0 && kind < kKindCount ? kKeywords[kind] : "";
}

// Makes a deep copy, replacing what this node held. The old children are deleted before the source
// is read, so source must not lie inside this node's own subtree. The breakpoint flag is not
// carried over.
void PVisualCode::CopyFrom(const PVisualCode* source, bool withSelection)
{
    if (!source || source == this)
        return;
    m_tokens.DeleteAll();
    m_children.DeleteAll();
    m_kind = source->m_kind;
    m_text = source->m_text;
    m_keyword = source->m_keyword;
    for (int i = 0; i < source->m_tokens.GetCount(); ++i) {
        _PData* token = new _PData();
        token->CopyFrom(*source->m_tokens.Get(i));
        m_tokens.Add(token);
    }
    for (int i = 0; i < source->m_children.GetCount(); ++i) {
        PVisualCode* child = new PVisualCode();
        child->CopyFrom(source->m_children.Get(i), withSelection);
        m_children.Add(child);
    }
    m_enabled = source->m_enabled;
    m_selected = withSelection ? source->m_selected : 0;
}

PVisualCode::_PData* PVisualCode::AddToken(int type, const char* text, int index)
{
    _PData* token = new _PData();
    token->type = type;
    token->text = text ? text : "";
    m_tokens.Insert(token, index);
    return token;
}

PVisualCode::_PData* PVisualCode::AddConstant(const char* text, int index)
{
    return AddToken(VTT_CONSTANT, text, index);
}

PVisualCode::_PData* PVisualCode::AddCall(PVisualObj* object, const char* memberName,
                                          PObjectDefinition* cls, int memberIndex, int index)
{
    _PData* token = AddToken(VTT_OBJECT, nullptr, index);
    token->object = object;
    token->member = memberName ? memberName : "";
    token->cls = cls;
    token->memberIndex = memberIndex;
    // A call to a function without parameters gets its ")" at once and needs no separate close
    // token. With no class or a row of -1 the parameter count is unknown, so the call stays open;
    // these tests have to come before GetParamCount.
    token->closed = !token->member.IsEmpty() && cls && memberIndex != -1 &&
                    cls->GetParamCount(memberIndex) == 0;
    token->RefreshText();
    return token;
}

PVisualCode::_PData* PVisualCode::AddConstantRef(PObjectDefinition* cls, const char* constantName,
                                                 int index)
{
    _PData* token = AddToken(VTT_CLASS_CONSTANT, nullptr, index);
    token->cls = cls;
    token->constant = constantName ? constantName : "";
    token->RefreshText();
    return token;
}

PVisualCode* PVisualCode::GetFirstChild() const
{
    return m_children.GetCount() > 0 ? m_children.Get(0) : nullptr;
}

int PVisualCode::IndexOfChild(const PVisualCode* node) const
{
    for (int i = 0; i < m_children.GetCount(); ++i) {
        if (m_children.Get(i) == node)
            return i;
    }
    return -1;
}

// Searches depth first below this node. The result is null when node is this node itself, and
// outIndex is written only on success, so callers must not read it after a null result.
PVisualCode* PVisualCode::FindParentOf(const PVisualCode* node, int* outIndex)
{
    if (!node)
        return nullptr;
    for (int i = 0; i < m_children.GetCount(); ++i) {
        if (m_children.Get(i) == node) {
            if (outIndex)
                *outIndex = i;
            return this;
        }
        PVisualCode* found = m_children.Get(i)->FindParentOf(node, outIndex);
        if (found)
            return found;
    }
    return nullptr;
}

// A node does not count as part of its own subtree: passing this node gives false.
bool PVisualCode::ContainsInSubtree(const PVisualCode* node) const
{
    if (!node)
        return false;
    for (int i = 0; i < m_children.GetCount(); ++i) {
        if (m_children.Get(i) == node || m_children.Get(i)->ContainsInSubtree(node))
            return true;
    }
    return false;
}

// Deletes the child, so the caller's pointer is dead after a true result. Removing an IF also
// takes the ELSEIF and ELSE lines that follow it, which would otherwise be left without a
// condition to continue.
bool PVisualCode::RemoveChild(PVisualCode* node)
{
    int index = IndexOfChild(node);
    if (index < 0)
        return false;
    // The kind has to be read before DeleteAt frees the node.
    const bool chain = node->GetKind() == VCK_IF;
    m_children.DeleteAt(index);
    // Each deletion moves the next sibling to the same index, so index stays put. From IF, ELSEIF,
    // ELSE, INSTRUCTION, removing the IF leaves just the INSTRUCTION.
    while (chain && index < m_children.GetCount()) {
        int kind = m_children.Get(index)->GetKind();
        if (kind != VCK_ELSE && kind != VCK_ELSEIF)
            break;
        m_children.DeleteAt(index);
    }
    return true;
}

// The node counts itself, so a line without children gives 1.
int PVisualCode::CountNodes() const
{
    int count = 1;
    for (int i = 0; i < m_children.GetCount(); ++i)
        count += m_children.Get(i)->CountNodes();
    return count;
}

bool PVisualCode::TakesExpression() const
{
    switch (m_kind) {
    case VCK_INSTRUCTION: case VCK_IF: case VCK_ELSEIF: case VCK_WHILE: case VCK_FOR:
    case VCK_SWITCH: case VCK_CASE: case VCK_RETURN:
        return true;
    default:
        return false;
    }
}

// Comments have no disabled state, so the flag of a comment line is left untouched even in a
// recursive call.
void PVisualCode::SetEnabled(bool value, bool recursive)
{
    if (m_kind == VCK_COMMENT)
        return;
    m_enabled = value ? 1 : 0;
    for (int i = 0; recursive && i < m_children.GetCount(); ++i)
        m_children.Get(i)->SetEnabled(value, true);
}

void PVisualCode::ClearBreakpoints()
{
    m_breakpoint = 0;
    for (int i = 0; i < m_children.GetCount(); ++i)
        m_children.Get(i)->ClearBreakpoints();
}

// Counts lines, not tokens: a line naming the object three times adds 1 and is collected once.
// Nodes are appended to collect in tree order, parent before children, without clearing what it
// already holds.
int PVisualCode::CountObjectUses(const PVisualObj* object, SArray<PVisualCode*>* collect)
{
    if (!object)
        return 0;
    int count = 0;
    for (int i = 0; i < m_tokens.GetCount(); ++i) {
        if (m_tokens.Get(i)->object == object) {
            count = 1;
            if (collect)
                collect->Add(this);
            break;
        }
    }
    for (int i = 0; i < m_children.GetCount(); ++i)
        count += m_children.Get(i)->CountObjectUses(object, collect);
    return count;
}

int PVisualCode::CountClassUses(const PObjectDefinition* cls, SArray<PVisualCode*>* collect)
{
    if (!cls)
        return 0;
    int count = 0;
    for (int i = 0; i < m_tokens.GetCount(); ++i) {
        const _PData* token = m_tokens.Get(i);
        // A line uses a class either directly, through a call or constant of it, or indirectly,
        // through an object that is an instance of it.
        if (token->cls == cls || (token->object && token->object->GetClass() == cls)) {
            count = 1;
            if (collect)
                collect->Add(this);
            break;
        }
    }
    for (int i = 0; i < m_children.GetCount(); ++i)
        count += m_children.Get(i)->CountClassUses(cls, collect);
    return count;
}

// Both the class pointer and the name have to match, so members of the same name in other classes
// are not counted. The token's row is not consulted.
int PVisualCode::CountMemberUses(const PObjectDefinition* cls, const char* memberName,
                                 SArray<PVisualCode*>* collect)
{
    if (!cls || !memberName || !memberName[0])
        return 0;
    int count = 0;
    for (int i = 0; i < m_tokens.GetCount(); ++i) {
        const _PData* token = m_tokens.Get(i);
        if (token->cls != cls)
            continue;
        const bool call = token->type == VTT_OBJECT && token->member == memberName;
        const bool constant = token->type == VTT_CLASS_CONSTANT && token->constant == memberName;
        if (call || constant) {
            count = 1;
            if (collect)
                collect->Add(this);
            break;
        }
    }
    for (int i = 0; i < m_children.GetCount(); ++i)
        count += m_children.Get(i)->CountMemberUses(cls, memberName, collect);
    return count;
}

// Tokens are matched by the old name they still store. Only the tokens that changed have their
// text rebuilt; an empty old or new name leaves the tree as it was.
void PVisualCode::RenameMember(const PObjectDefinition* cls, const char* oldName,
                               const char* newName)
{
    if (!cls || !oldName || !oldName[0] || !newName || !newName[0])
        return;
    for (int i = 0; i < m_tokens.GetCount(); ++i) {
        _PData* token = m_tokens.Get(i);
        if (token->cls != cls)
            continue;
        if (token->type == VTT_OBJECT && token->member == oldName)
            token->member = newName;
        else if (token->type == VTT_CLASS_CONSTANT && token->constant == oldName)
            token->constant = newName;
        else
            continue;
        token->RefreshText();
    }
    for (int i = 0; i < m_children.GetCount(); ++i)
        m_children.Get(i)->RenameMember(cls, oldName, newName);
}

// Looks each function up again by name, because a stored row number goes stale when the class's
// functions are moved, added or removed. The text does not contain the row and needs no refresh.
void PVisualCode::ResolveRows(const PObjectDefinition* cls)
{
    for (int i = 0; cls && i < m_tokens.GetCount(); ++i) {
        _PData* token = m_tokens.Get(i);
        if (token->cls == cls && token->IsNamedCall())
            token->memberIndex = cls->FindFunction(TextOf(token->member));
    }
    for (int i = 0; i < m_children.GetCount(); ++i)
        m_children.Get(i)->ResolveRows(cls);
}

void PVisualCode::RefreshTexts()
{
    for (int i = 0; i < m_tokens.GetCount(); ++i)
        m_tokens.Get(i)->RefreshText();
    for (int i = 0; i < m_children.GetCount(); ++i)
        m_children.Get(i)->RefreshTexts();
}

// oldObject is only compared by address and not read. The member, class and row of a token stay
// the same, so newObject should offer the same members.
void PVisualCode::ReplaceObject(const PVisualObj* oldObject, PVisualObj* newObject)
{
    if (!oldObject || !newObject)
        return;
    for (int i = 0; i < m_tokens.GetCount(); ++i) {
        _PData* token = m_tokens.Get(i);
        if (token->type != VTT_OBJECT || token->object != oldObject)
            continue;
        token->object = newObject;
        token->RefreshText();
    }
    for (int i = 0; i < m_children.GetCount(); ++i)
        m_children.Get(i)->ReplaceObject(oldObject, newObject);
}

namespace {

// True for the dialog's objects and the routine's parameters and locals. A null routine leaves
// just the dialog's objects, while dialog itself must not be null.
bool IsObjectOf(const PVisualObj* object, const PVisualDlg* dialog, const PVisualRou* routine)
{
    for (int i = 0; i < dialog->GetObjectCount(); ++i) {
        if (dialog->GetObjectAt(i) == object)
            return true;
    }
    for (int i = 0; routine && i < routine->GetParamCount(); ++i) {
        if (routine->GetParam(i) == object)
            return true;
    }
    for (int i = 0; routine && i < routine->GetLocalCount(); ++i) {
        if (routine->GetLocal(i) == object)
            return true;
    }
    return false;
}

}  // namespace

// The other objects keep the order they are first met in, so that the
// counterparts a paste makes are made, and written, in the copy's order.
void PVisualCode::CollectExternalRefs(const PVisualDlg* dialog, const PVisualRou* routine,
                                      SStringArray* functionNames,
                                      SArray<PVisualObj*>* controlObjects,
                                      SArray<PVisualObj*>* otherObjects) const
{
    if (!dialog || !routine || !functionNames || !controlObjects || !otherObjects)
        return;
    for (int i = 0; i < m_tokens.GetCount(); ++i) {
        const _PData* token = m_tokens.Get(i);
        if (token->type != VTT_OBJECT)
            continue;
        PVisualObj* object = token->object;
        if (!object) {
            // Calls to the dialog's own class are reachable and skipped. Searching before
            // inserting keeps each name in the list once, and FastInsert keeps the order that
            // FastFind relies on.
            if (token->IsNamedCall() && token->cls != dialog->GetDefinition() &&
                functionNames->FastFind(TextOf(token->member)) < 0)
                functionNames->FastInsert(TextOf(token->member));
            continue;
        }
        // Objects of a global class can be named from any routine, so they are not external
        // wherever they were found.
        if ((object->GetClass() && object->GetClass()->IsGlobal()) ||
            IsObjectOf(object, dialog, routine))
            continue;
        if (object->IsDialogControl()) {
            if (controlObjects->Find(object) < 0)
                controlObjects->Add(object);
        } else if (otherObjects->Find(object) < 0) {
            otherObjects->Add(object);
        }
    }
    for (int i = 0; i < m_children.GetCount(); ++i)
        m_children.Get(i)->CollectExternalRefs(dialog, routine, functionNames, controlObjects,
                                               otherObjects);
}

// ---------------------------------------------------------------- text

// The text of token index; next receives the index to continue at (a run
// of separators before a call close is skipped whole).
SString PVisualCode::TokenText(int index, int mode, bool* written, int* next) const
{
    const _PData* token = m_tokens.Get(index);
    *next = index + 1;
    *written = true;
    switch (token->type) {
    case VTT_CONSTANT:
        return FormatLiteral(mode, token->text);
    case VTT_OBJECT: {
        const PVisualObj* object = token->object;
        if (!object) {
            SString text = token->member + "(";
            if (token->closed)
                text += ")";
            return text;
        }
        // Source text names an object by its number, not by its display name. An object numbered 0
        // falls through to the cached name text below.
        if (mode == VTM_SOURCE && object->GetNumber() != 0) {
            SString text = NumberIdentifier(object->GetNumber());
            if (!token->member.IsEmpty()) {
                text += ".";
                text += token->member + "(";
                if (token->closed)
                    text += ")";
            }
            return text;
        }
        if (object->IsConstant())
            return FormatPurple(mode, token->text);
        return token->text;
    }
    case VTT_CLASS_CONSTANT: {
        // RefreshText leaves the class name off constants of a global class; source text needs it,
        // so it is put back here.
        if (mode == VTM_SOURCE && token->cls && token->cls->IsGlobal())
            return token->cls->GetName() + "." + TextOf(token->text);
        if (mode <= VTM_PLAIN)
            return token->text;
        // Splits the cached text so that class and constant can be formatted separately: in
        // "Color.Red" the dot is at 5 and Mid(6) gives "Red". Without a dot there is no class part
        // to format.
        const int dot = token->text.FindChar('.');
        if (dot < 0)
            return FormatPurple(mode, token->text);
        return FormatClassName(mode, token->cls) + "." +
               TextOf(FormatPurple(mode, token->text.Mid(dot + 1)));
    }
    case VTT_ARGUMENT_SEPARATOR: {
        int run = index;
        // Drops the separators of trailing arguments left out. With the tokens f( a , , and a call
        // close, index 2 finds the close at 4, so nothing is written and next becomes 4. If
        // something else follows the run, just this one separator is written and the next call
        // looks at the following one.
        while (run < m_tokens.GetCount() && m_tokens.Get(run)->type == VTT_ARGUMENT_SEPARATOR)
            ++run;
        if (run < m_tokens.GetCount() && m_tokens.Get(run)->type == VTT_CALL_CLOSE) {
            *next = run;
            *written = false;
            return "";
        }
        return EscapeCodeText(mode, token->text);
    }
    case VTT_ASSIGN:
    case VTT_COMPOUND_ASSIGN:
        // Token 1 of an instruction is the assignment that follows the target, and it is set off
        // with spaces. Assignments further along, or in other kinds of line, get none here.
        if (index == 1 && m_kind == VCK_INSTRUCTION)
            return EscapeCodeText(mode, SString(" ") + TextOf(token->text) + " ");
        return EscapeCodeText(mode, token->text);
    case VTT_LOGIC:
    case VTT_BOOLEAN:
    case VTT_NULL:
    case VTT_THIS:
        return FormatKeyword(mode, TextOf(token->text));
    default:
        return EscapeCodeText(mode, token->text);
    }
}

SString PVisualCode::GetLineText(PVisualRou* routine, int mode, bool noMarkers)
{
    // The search for a disabled ancestor matters only for an enabled line in source text, the one
    // case that can get "//+". Testing routine here also keeps the call below from going through a
    // null pointer.
    const bool marked = m_kind != VCK_HEADER && m_kind != VCK_COMMENT && !noMarkers &&
                        m_enabled && mode == VTM_SOURCE && routine;
    return LineText(mode, noMarkers, marked && routine->IsInsideDisabled(this));
}

SString PVisualCode::LineText(int mode, bool noMarkers, bool insideDisabled)
{
    if (m_kind == VCK_HEADER)
        return "*";
    if (m_kind == VCK_COMMENT)
        return FormatComment(mode, m_text);
    SString line;
    // In source text "//-" marks a line that is disabled itself, and "//+" an enabled line below a
    // disabled one, so the two states stay distinct. The display mode shows a disabled line
    // without a marker, and the remaining modes leave it out by returning "*".
    if (!noMarkers && !m_enabled) {
        if (mode == VTM_SOURCE)
            line = "//-";
        else if (mode != VTM_DISPLAY)
            return "*";
    } else if (!noMarkers && mode == VTM_SOURCE && insideDisabled) {
        line = "//+";
    }
    line += FormatKeyword(mode, TextOf(m_keyword));
    if (!m_keyword.IsEmpty() && m_tokens.GetCount() > 0)
        line += " ";
    for (int i = 0; i < m_tokens.GetCount();) {
        bool written = false;
        int next = i + 1;
        SString piece = TokenText(i, mode, &written, &next);
        if (written) {
            line += piece;
            // The space keeps neighbouring tokens from running together in source text; the
            // superfluous ones are removed once the line is complete.
            if (mode == VTM_SOURCE)
                line += " ";
        }
        i = next;
    }
    if (mode == VTM_SOURCE)
        line.RemoveUselessSpaces(true, nullptr);
    return line;
}

// In a chain of IF, ELSEIF and ELSE the last written branch writes the one end line. The display
// and guide modes write none.
bool PVisualCode::NeedsEndLine(const PVisualCodePlace& place, int mode) const
{
    if (!IsBlockKind(m_kind) || mode == VTM_DISPLAY || mode == VTM_HTML_GUIDES)
        return false;
    if (m_kind != VCK_IF && m_kind != VCK_ELSEIF)
        return true;
    const SArray<PVisualCode*>* siblings = place.siblings;
    if (!siblings)
        return true;
    for (int i = place.index + 1; i < siblings->GetCount(); ++i) {
        const PVisualCode* later = siblings->Get(i);
        if (later->GetKind() != VCK_ELSE && later->GetKind() != VCK_ELSEIF)
            break;
        // Outside source text a disabled branch is not written, so it cannot take over the end
        // line. With IF, a disabled ELSEIF and an enabled ELSE, the search passes the ELSEIF and
        // leaves the end to the ELSE. With a disabled ELSE alone, the IF closes itself.
        if (mode == VTM_SOURCE || later->IsEnabled())
            return false;
        if (later->GetKind() == VCK_ELSE)
            break;
    }
    return true;
}

// The end line closes the whole chain, so its marker follows the IF that opened it. A disabled
// ELSE under an enabled IF still gets a live end, without which the IF would stay open.
SString PVisualCode::EndMarker(const PVisualCodePlace& place) const
{
    const PVisualCode* head = this;
    if ((m_kind == VCK_ELSE || m_kind == VCK_ELSEIF) && place.chainHead)
        head = place.chainHead;
    if (!head->IsEnabled())
        return "//-";
    return place.insideDisabled ? "//+" : "";
}

PVisualCodeOutput::PVisualCodeOutput(PVisualRou* owner, int textMode, SString* into, int depth)
    : routine(owner), mode(textMode), text(into), newline(FormatCodeNewline(textMode))
{
    // Levels above the routine's own lines have no enclosing line: plain.
    const SString unit = FormatCodeIndent(textMode, true);
    for (int level = 0; level < depth; ++level)
        indent += unit;
}

// The flags accumulate on the way down: once inside a loop or a disabled block, deeper lines stay
// inside. A CASE allows break but not continue. The index and chain head are left for WriteBlocks
// to fill in for each child.
PVisualCodePlace PVisualCode::ChildPlace(const PVisualCodePlace& place)
{
    PVisualCodePlace child;
    child.siblings = &m_children;
    child.insideDisabled = place.insideDisabled || !m_enabled;
    const bool loop = m_kind == VCK_WHILE || m_kind == VCK_FOR;
    child.inLoop = place.inLoop || loop;
    child.inBreakable = place.inBreakable || loop || m_kind == VCK_CASE || m_kind == VCK_DEFAULT;
    return child;
}

bool PVisualCode::WriteBlocks(PVisualCodeOutput& out, SArray<PVisualCode*>& list,
                              const PVisualCodePlace& enclosing, bool written, bool selectedOnly)
{
    PVisualCodePlace place = enclosing;
    place.siblings = &list;
    const PVisualCode* head = nullptr;
    bool any = false;
    for (int i = 0; i < list.GetCount(); ++i) {
        PVisualCode* node = list.Get(i);
        const int kind = node->GetKind();
        place.index = i;
        place.chainHead = kind == VCK_ELSE || kind == VCK_ELSEIF ? head : nullptr;
        // An IF starts a chain, an ELSEIF keeps it going, and any other kind ends it. An ELSE
        // receives the head just above before it is cleared, so a line after the ELSE no longer
        // belongs to the chain.
        if (kind == VCK_IF)
            head = node;
        else if (kind != VCK_ELSEIF)
            head = nullptr;
        // The selection is tested after the chain head is updated, so a selected ELSE still knows
        // its IF when the IF is not selected.
        if (selectedOnly && !node->IsSelected())
            continue;
        // The newline is asked for only once something stands before the node. Nodes that write
        // nothing therefore leave no blank lines.
        if (node->WriteBlock(out, place, written || any))
            any = true;
    }
    return any;
}

bool PVisualCode::WriteBlock(PVisualCodeOutput& out, const PVisualCodePlace& place,
                             bool newlineFirst)
{
    if (!out.routine || m_kind == VCK_HEADER)
        return false;
    // A break or continue with no enclosing block to act on is left out, in every mode. These
    // checks come before any output, which keeps the text unchanged when false is returned.
    if (m_kind == VCK_BREAK && !place.inBreakable)
        return false;
    if (m_kind == VCK_CONTINUE && !place.inLoop)
        return false;
    const SString line = LineText(out.mode, false, place.insideDisabled);
    if (line == "*")
        return false;
    SString& text = *out.text;
    if (newlineFirst)
        text += out.newline;
    // The position is taken after the newline and before the indent, so it marks the start of the
    // line: base 100 and 20 characters written give 120. Nothing is recorded when the caller's
    // array is empty.
    if (out.breakpoints && out.breakpoints->GetCount() > 0 && m_breakpoint)
        out.breakpoints->Add(out.base + text.GetLength());
    text += out.indent;
    text += line;
    if (m_children.GetCount() > 0) {
        const SString unit = FormatCodeIndent(out.mode, m_kind == VCK_SWITCH);
        const int outer = out.indent.GetLength();
        out.indent += unit;
        // This line already stands before the children, so even the first one needs a newline. The
        // selection is ignored here: a selected block is written with its whole content.
        WriteBlocks(out, m_children, ChildPlace(place), true, false);
        // Cuts off exactly what was added, whatever the length of the unit, so the end line below
        // and the next sibling get this line's own indent again.
        out.indent.Delete(outer, unit.GetLength());
    }
    if (NeedsEndLine(place, out.mode)) {
        text += out.newline;
        text += out.indent;
        if (out.mode == VTM_SOURCE)
            text += EndMarker(place);
        text += FormatKeyword(out.mode, "end");
    }
    return true;
}
