// Inserting, editing, deleting, enabling and copying the code lines of the
// current routine. Every change keeps the body one that the generator
// writes as source the engine compiles: a placement or a kind change that
// would strand a line is refused with the body untouched.
#include "PVisual.h"

#include "ImageDc.h"
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualInstructionWnd.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "SCanvas.h"
#include "SClipboard.h"
#include "SImage.h"
#include "VisualHost.h"
#include "VisualLineEditor.h"
#include "VisualText.h"

namespace {

// Else and elseif are no children of their if: they follow it as siblings in the same list, each
// with a block of its own. That is why placing a line beside an if has to look at the lines behind
// it as well.
bool IsChainKind(int kind)
{
    return kind == VCK_ELSE || kind == VCK_ELSEIF;
}

// Case and default, unlike the chain kinds, are held as children of their switch, and a switch in
// turn holds nothing but these and comments.
bool IsCaseKind(int kind)
{
    return kind == VCK_CASE || kind == VCK_DEFAULT;
}

// A line after which the engine takes nothing more in a case block.
bool EndsCase(int kind)
{
    return kind == VCK_BREAK || kind == VCK_CONTINUE || kind == VCK_RETURN;
}

// Asked by Rehome, which compares the answers for the kind before and after an edit to decide
// whether the node's block may stay with it.
bool IsBlockHead(int kind)
{
    return kind == VCK_IF || kind == VCK_WHILE || kind == VCK_FOR || kind == VCK_SWITCH ||
           kind == VCK_CASE;
}

// The expression of a placeholder is false, not null: the engine takes an
// "if null" followed by an else, or a "switch null" with cases, for a
// syntax error, and the next reopen would lose the lines.
PVisualCode* MakePlaceholder(int kind, bool enabled)
{
    PVisualCode* node = new PVisualCode();
    node->SetKind(kind);
    node->AddToken(VTT_BOOLEAN, "false");
    node->SetEnabled(enabled, false);
    return node;
}

// Compares pointers, not contents; -1 when the node is not directly in this list, even if it lies
// deeper in the tree.
int IndexIn(const SArray<PVisualCode*>& list, const PVisualCode* node)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.Get(i) == node)
            return i;
    }
    return -1;
}

// Where a placement puts a new line: the list, the position in it, and
// the placeholder if or switch made to hold it (the new line then follows
// the placeholder if, or is the placeholder switch's only child).
struct Placement
{
    // The list belongs to the routine or to one of its nodes and is only pointed at. The
    // placeholder is owned by nobody until Insert puts it into the list; Withdraw takes it out and
    // deletes it.
    SArray<PVisualCode*>* list = nullptr;
    int position = 0;
    PVisualCode* placeholder = nullptr;
};

// Works out a spot without changing any list. Target derives a first guess from the current line
// and the nesting; then one of the three kind methods moves it or asks for a placeholder; Place
// checks the outcome and hands it over. The methods share m_list and m_position, so a later After
// or Before replaces an earlier choice.
class Placer
{
public:
    Placer(PVisualRou* routine, PVisualCode* current, PVisualCode* node, bool noNesting,
           bool after)
        : m_routine(routine), m_current(current), m_node(node), m_noNesting(noNesting),
          m_after(after)
    {
    }

    // False when no valid spot was found; no placeholder exists then, so the caller has nothing to
    // free.
    bool Place(Placement* out);

private:
    bool Target();
    void After(PVisualCode* anchor);
    void Before(PVisualCode* anchor);
    void AfterChain(PVisualCode* head);
    void WithPlaceholderIf();
    void InPlaceholderSwitch();
    void PlaceChainMember();
    void PlaceCase();
    void PlaceOther();

    PVisualRou* m_routine;
    PVisualCode* m_current;
    PVisualCode* m_node;
    bool m_noNesting;
    bool m_after;
    // Set when the new line goes into the current line's own block rather than beside it. The kind
    // methods then leave the neighbours of the current line out of account.
    bool m_nested = false;
    // VCK_NONE as long as the line can stand without a placeholder.
    int m_placeholderKind = VCK_NONE;
    SArray<PVisualCode*>* m_list = nullptr;
    int m_position = 0;
};

// Without a current line the target is the routine's top list, its end or its start. Otherwise it
// is the block of the current line if the new kind nests there, or else the list that holds the
// current line.
bool Placer::Target()
{
    if (!m_current) {
        m_list = &m_routine->GetCode();
        m_position = m_after ? m_list->GetCount() : 0;
        return true;
    }
    if (PVisual::NestsInside(m_current->GetKind(), m_node->GetKind(), m_noNesting)) {
        m_list = &m_current->GetChildren();
        // For a case holding two lines, the second a break, "after" starts at position 2 and the
        // loop below steps back to 1, between the two.
        m_position = m_after ? m_list->GetCount() : 0;
        m_nested = true;
        // Nothing may follow the break that ends a case: a line added at the
        // end of a case's block goes before it.
        while (IsCaseKind(m_current->GetKind()) && m_position > 0 &&
               EndsCase(m_list->Get(m_position - 1)->GetKind()))
            --m_position;
        return true;
    }
    int index = -1;
    m_list = m_routine->GetContainer(m_current, &index);
    if (!m_list)
        return false;
    // Inserting at the current line's own index pushes that line down, which puts the new one
    // before it; one more puts it after.
    m_position = index + (m_after ? 1 : 0);
    return true;
}

// Moves the target to just behind the anchor, in whatever list holds it, which may be an outer
// one. An anchor that is not in the routine leaves the earlier target as it was.
void Placer::After(PVisualCode* anchor)
{
    int index = -1;
    SArray<PVisualCode*>* list = m_routine->GetContainer(anchor, &index);
    if (!list)
        return;
    m_list = list;
    m_position = index + 1;
}

// The counterpart of After: the anchor's own index, so that the anchor and what follows move down.
// An unknown anchor again changes nothing.
void Placer::Before(PVisualCode* anchor)
{
    int index = -1;
    SArray<PVisualCode*>* list = m_routine->GetContainer(anchor, &index);
    if (!list)
        return;
    m_list = list;
    m_position = index;
}

// Right after an if's last chain member (after the if when it has none).
void Placer::AfterChain(PVisualCode* head)
{
    // The chain is read from the routine at each call, so the spot lies behind the last else or
    // elseif even when the head itself is the current line.
    SArray<PVisualCode*> chain;
    m_routine->GetChain(&chain, head, true, true);
    After(chain.GetCount() > 0 ? chain.GetLast() : head);
}

// Only notes the wish. The node is made in Place once the spot has proved valid, so a refusal
// leaks nothing.
void Placer::WithPlaceholderIf()
{
    m_placeholderKind = VCK_IF;
}

// As with the if, only noted here; Insert later puts the new case into the switch instead of
// behind it.
void Placer::InPlaceholderSwitch()
{
    m_placeholderKind = VCK_SWITCH;
}

// Places an else or elseif. It may join the current line's chain where the order if, elseif, else
// survives; anywhere else it gets a placeholder if of its own directly in front, so that it
// neither lacks a head nor breaks into a foreign chain.
void Placer::PlaceChainMember()
{
    const int kind = m_node->GetKind();
    const int current = m_current ? m_current->GetKind() : VCK_NONE;
    // At the start or end of a block, or of the routine, the line is not tied to a chain chosen by
    // the user, so it begins a new one.
    if (!m_current || m_nested) {
        WithPlaceholderIf();
        return;
    }
    // An elseif directly behind the if becomes the first chain member. An else may stand there
    // only if the if has no chain yet: with "if, elseif" and the if current, a new else gives "if,
    // elseif, if false, else".
    if (current == VCK_IF) {
        if (!m_after) {
            Before(m_current);
            WithPlaceholderIf();
        } else if (kind == VCK_ELSEIF || !m_routine->GetChain(nullptr, m_current, true, true)) {
            After(m_current);
        } else {
            AfterChain(m_current);
            WithPlaceholderIf();
        }
        return;
    }
    if (current == VCK_ELSEIF && m_after) {
        // An elseif can follow another directly. An else moves behind the chain's last member,
        // because an elseif further down would otherwise come after an else and lose its place in
        // the chain.
        PVisualCode* head = m_routine->GetChainHead(m_current);
        if (kind == VCK_ELSEIF || !head) {
            After(m_current);
            if (!head)
                WithPlaceholderIf();
            return;
        }
        AfterChain(head);
        if (m_routine->GetChain(nullptr, head, true, false))
            WithPlaceholderIf();
        return;
    }
    // In front of a chain member the chain is still open, so an elseif fits right there. An else
    // would cut off the member behind it and therefore goes before the whole if, under its own
    // placeholder.
    if (IsChainKind(current) && !m_after) {
        if (kind == VCK_ELSEIF) {
            Before(m_current);
            return;
        }
        PVisualCode* head = m_routine->GetChainHead(m_current);
        Before(head ? head : m_current);
        WithPlaceholderIf();
        return;
    }
    // An else closes its chain; what comes behind it has to start a new one.
    if (current == VCK_ELSE) {
        After(m_current);
        WithPlaceholderIf();
        return;
    }
    // The line did not nest in the case, and beside the case it would be a direct child of the
    // switch, where only cases may stand. It moves out, next to the switch.
    if (IsCaseKind(current)) {
        PVisualCode* owner = m_routine->GetSwitchOf(m_current);
        if (owner)
            m_after ? After(owner) : Before(owner);
    }
    WithPlaceholderIf();
}

// Places a case or default. It stays in the switch at hand when there is one that can take it;
// otherwise a placeholder switch is made around it, at a spot that does not part an if from its
// chain.
void Placer::PlaceCase()
{
    const int kind = m_node->GetKind();
    const int current = m_current ? m_current->GetKind() : VCK_NONE;
    // A switch takes one default. A second one goes beside the switch into a placeholder of its
    // own; a case, or the first default, keeps the nested position from Target.
    if (m_nested && current == VCK_SWITCH) {
        if (kind == VCK_DEFAULT && PVisualRou::GetDefaultOf(m_current)) {
            m_after ? After(m_current) : Before(m_current);
            InPlaceholderSwitch();
        }
        return;
    }
    if (!m_current || m_nested) {
        InPlaceholderSwitch();
        return;
    }
    // A switch directly behind the if would separate it from its else, so the spot moves behind
    // the whole chain.
    if (current == VCK_IF && m_after) {
        AfterChain(m_current);
        InPlaceholderSwitch();
        return;
    }
    // Likewise, a switch in front of an else or elseif would stand between it and its if; it goes
    // before the if instead.
    if (IsChainKind(current) && !m_after) {
        PVisualCode* head = m_routine->GetChainHead(m_current);
        Before(head ? head : m_current);
        InPlaceholderSwitch();
        return;
    }
    // Next to another case the new one becomes its sibling, at the position Target found. Only a
    // second default has to leave the switch.
    if (IsCaseKind(current)) {
        PVisualCode* owner = m_routine->GetSwitchOf(m_current);
        if (kind == VCK_CASE || (owner && !PVisualRou::GetDefaultOf(owner)))
            return;
        if (owner)
            m_after ? After(owner) : Before(owner);
        InPlaceholderSwitch();
        return;
    }
    // After an elseif or else the chain goes on: a new block there would
    // part the rest of the chain from its if.
    if (IsChainKind(current) && m_after) {
        PVisualCode* head = m_routine->GetChainHead(m_current);
        if (head)
            AfterChain(head);
    }
    InPlaceholderSwitch();
}

// Places the kinds that are neither chain members nor cases. They need no placeholder; the target
// moves only where the line would split a chain or stand directly in a switch.
void Placer::PlaceOther()
{
    if (m_nested || !m_current)
        return;
    const int current = m_current->GetKind();
    // With "if, else" at 0 and 1 and the if current, Target gives position 1, between the two;
    // this makes it 2.
    if (current == VCK_IF && m_after) {
        AfterChain(m_current);
        return;
    }
    if (IsChainKind(current)) {
        PVisualCode* head = m_routine->GetChainHead(m_current);
        if (!head)
            return;
        // After a chain member the line goes after the whole chain, for the
        // same reason as a new case block.
        m_after ? AfterChain(head) : Before(head);
        return;
    }
    // A line that did not nest in the case cannot be its sibling either, so it goes beside the
    // switch.
    if (IsCaseKind(current)) {
        PVisualCode* owner = m_routine->GetSwitchOf(m_current);
        if (owner)
            m_after ? After(owner) : Before(owner);
    }
}

bool Placer::Place(Placement* out)
{
    if (!Target())
        return false;
    const int kind = m_node->GetKind();
    if (IsChainKind(kind))
        PlaceChainMember();
    else if (IsCaseKind(kind))
        PlaceCase();
    else
        PlaceOther();
    // A position equal to the count is valid and means appending.
    if (!m_list || m_position < 0 || m_position > m_list->GetCount())
        return false;
    out->list = m_list;
    out->position = m_position;
    // A placeholder takes over the line's enabled state, so that both are written to the source or
    // neither is. A chain member put beside a disabled line without a placeholder is disabled too,
    // as it could otherwise be left without an enabled if.
    if (m_placeholderKind != VCK_NONE)
        out->placeholder = MakePlaceholder(m_placeholderKind, m_node->IsEnabled());
    else if (IsChainKind(kind) && m_current && !m_current->IsEnabled())
        m_node->SetEnabled(false, false);
    return true;
}

// With a placeholder if at position 3, the if takes 3, the node 4, and the line that stood at 3
// moves to 5. A placeholder switch takes 3 alone and holds the node as its child.
void Insert(const Placement& place, PVisualCode* node)
{
    if (!place.placeholder) {
        place.list->Insert(node, place.position);
        return;
    }
    place.list->Insert(place.placeholder, place.position);
    if (place.placeholder->GetKind() == VCK_SWITCH)
        place.placeholder->GetChildren().Add(node);
    else
        place.list->Insert(node, place.position + 1);
}

// Takes node (and the placeholder) out again; node goes back to the caller.
void Withdraw(const Placement& place, PVisualCode* node)
{
    const int at = IndexIn(*place.list, node);
    if (at >= 0)
        place.list->Remove(at);
    if (!place.placeholder)
        return;
    // The node has to leave the placeholder switch before that is deleted, since the caller goes
    // on owning it.
    const int inside = place.placeholder->IndexOfChild(node);
    if (inside >= 0)
        place.placeholder->GetChildren().Remove(inside);
    const int holder = IndexIn(*place.list, place.placeholder);
    if (holder >= 0)
        place.list->Remove(holder);
    delete place.placeholder;
}

// Counts breaches of the placement rules, through all nested blocks. One line can count more than
// once, so the result is no number of lines; callers compare it before and after a change, and
// faults that were there already do not block an edit.
int CountStrandedIn(PVisualRou* routine, PVisualCode* parent, SArray<PVisualCode*>& list)
{
    int count = 0;
    const int owner = parent ? parent->GetKind() : VCK_NONE;
    // Kept for each list separately: a return inside an if in the case does not end the case.
    bool ended = false;
    for (int i = 0; i < list.GetCount(); ++i) {
        PVisualCode* node = list.Get(i);
        const int kind = node->GetKind();
        // Tested before the flag is set, so the ending line itself does not count. In a case
        // holding "break, comment, assignment" only the assignment does.
        if (ended && kind != VCK_COMMENT)
            ++count;
        if (IsCaseKind(owner) && EndsCase(kind))
            ended = true;
        if (kind == VCK_BREAK && !routine->GetBreakTarget(node))
            ++count;
        if (kind == VCK_CONTINUE && !routine->GetContinueTarget(node))
            ++count;
        if (IsChainKind(kind) && !routine->GetChainHead(node))
            ++count;
        // Catches both directions with one comparison: a case outside a switch, and any other line
        // directly inside one. Comments may stand in either.
        if (IsCaseKind(kind) != (owner == VCK_SWITCH) && kind != VCK_COMMENT)
            ++count;
        count += CountStrandedIn(routine, node, node->GetChildren());
    }
    return count;
}

// The node at the same display position of another routine's copy.
PVisualCode* Counterpart(PVisualRou* from, PVisualRou* to, const PVisualCode* node)
{
    // Positions match only while both bodies hold the same lines, so this has to be asked before
    // the copy is changed.
    return to->GetLine(from->GetLineIndex(node), false);
}

// A routine's body copied into a scratch routine, to try a change on.
void CopyBody(PVisualRou* from, PVisualRou* to)
{
    // The scratch routine gets nodes of its own, because Rehome may move and delete nodes there
    // while the real body must stay as it is.
    for (int i = 0; i < from->GetCodeCount(); ++i) {
        PVisualCode* copy = new PVisualCode();
        copy->CopyFrom(from->GetCodeAt(i), true);
        to->GetCode().Add(copy);
    }
}

// Moves every child of node, in order, to directly follow it.
void MoveChildrenAfter(SArray<PVisualCode*>* list, int index, PVisualCode* node)
{
    // For a node at index 2 with two children, these land at 3 and 4, and the lines that followed
    // the node move down by two.
    SArray<PVisualCode*>& children = node->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i)
        list->Insert(children.Get(i), index + 1 + i);
    // Empties the list without deleting: the outer list holds these nodes now.
    children.RemoveAll();
}

// After a kind change: the node's block follows it when it stops (or
// starts) being a block head, and the chain members that lost their if
// give up their blocks in front of them and go.
void Rehome(PVisualRou* routine, PVisualCode* node, int oldKind)
{
    int index = -1;
    SArray<PVisualCode*>* list = routine->GetContainer(node, &index);
    if (!list)
        return;
    // The index of the first line behind the node. The child count is added before the move,
    // because the move empties the child list.
    int next = index + 1;
    if (IsBlockHead(oldKind) != IsBlockHead(node->GetKind())) {
        next += node->GetChildCount();
        MoveChildrenAfter(list, index, node);
    }
    if (oldKind != VCK_IF || node->GetKind() == VCK_IF)
        return;
    // Example: the former if is at 0 and an else with two children at 1. The children are inserted
    // at 1 and 2, which pushes the else to 3, or next + children; it is removed there and next
    // becomes 3, the line after it. The loop ends at the first line that is no chain member.
    while (next < list->GetCount() && IsChainKind(list->Get(next)->GetKind())) {
        PVisualCode* member = list->Get(next);
        const int children = member->GetChildCount();
        MoveChildrenAfter(list, next - 1, member);
        list->Remove(next + children);
        delete member;
        next += children;
    }
}

// Text of the outermost selected lines, one block after the other.
SString SelectedText(PVisualRou* routine, int mode, const SArray<PVisualCode*>& nodes)
{
    SString text;
    PVisualCodeOutput out(routine, mode, &text, 0);
    // Tells WriteBlock whether an earlier block has produced text; a block that writes nothing
    // leaves it unchanged.
    bool written = false;
    for (int i = 0; i < nodes.GetCount(); ++i) {
        PVisualCode* node = nodes.Get(i);
        if (node->WriteBlock(out, routine->PlaceOf(node), written))
            written = true;
    }
    return text;
}

// What DrawImageNodes needs, passed through the untyped context of DrawOnImage. The pointers are
// borrowed and have to stay valid until that call returns.
struct ImageJob
{
    PVisualView* view;
    PVisualRou* routine;
    const SArray<PVisualCode*>* nodes;
    int width;
    int height;
};

void DrawImageNodes(HDC dc, void* context)
{
    ImageJob* job = static_cast<ImageJob*>(context);
    SCanvas canvas(dc);
    canvas.SetFont(&job->view->GetFont());
    RECT rect = {0, 0, job->width, job->height};
    for (int i = 0; i < job->nodes->GetCount(); ++i) {
        PVisualCode* node = job->nodes->Get(i);
        // Draw works on the rectangle through a pointer. The left edge is reset for each outermost
        // line, while the top carries on from one to the next so that they stack downwards.
        rect.left = 0;
        PVisualCode* parent = job->routine->FindParent(node, nullptr);
        if (!node->Draw(job->view, job->routine, &canvas, &rect, parent, false))
            break;
    }
}

}  // namespace

// An editor that was set explicitly comes first; otherwise the instruction window is made on first
// use and kept for later lines.
VisualLineEditor* PVisual::GetLineEditor()
{
    if (m_lineEditor)
        return m_lineEditor;
    if (!m_instructionWnd)
        m_instructionWnd = new PVisualInstructionWnd(this);
    return m_instructionWnd;
}

bool PVisual::CreateInstructionEditor(HWND owner)
{
    if (!m_instructionWnd)
        m_instructionWnd = new PVisualInstructionWnd(this);
    // The key has to be set before CreateFor, because the window reads its placement while it is
    // being made. Without a key from the host the placement is simply not kept.
    SString company, application;
    if (m_host->GetPlacementKey(&company, &application))
        m_instructionWnd->SetPlacementKey(TextOf(company), TextOf(application));
    return m_instructionWnd->CreateFor(owner);
}

int PVisual::CountStrandedLines(PVisualRou* routine)
{
    return routine ? CountStrandedIn(routine, nullptr, routine->GetCode()) : 0;
}

// Tries the insertion on the real body and takes it back if it strands a line. On success the
// routine holds the node and selects it; on false the node still belongs to the caller.
bool PVisual::InsertCode(PVisualCode* node, bool noNesting, bool after)
{
    PVisualRou* routine = m_currentRoutine;
    if (!routine || !node)
        return false;
    const int before = CountStrandedLines(routine);
    PVisualCode* current = routine->GetCurrentLine();
    Placement place;
    if (!Placer(routine, current, node, noNesting, after).Place(&place))
        return false;
    const bool enabled = node->IsEnabled();
    Insert(place, node);
    // Only an increase counts, so a body that already had stranded lines can still be worked on.
    if (CountStrandedLines(routine) > before) {
        Withdraw(place, node);
        node->SetEnabled(enabled, false);
        return false;
    }
    routine->Select(node, true, false);
    return true;
}

bool PVisual::InsertInstruction(int kind, bool noNesting, bool after, bool noDialog, bool show,
                                bool undo)
{
    PVisualRou* routine = m_currentRoutine;
    // The range test relies on the kinds being numbered in sequence from VCK_COMMENT to
    // VCK_RETURN.
    if (!routine || kind < VCK_COMMENT || kind > VCK_RETURN)
        return false;
    // The kind overrules the caller here: an else, default, break or continue has nothing to edit,
    // and a return only when the routine returns a value. For a comment the caller's choice
    // stands; the remaining kinds are edited.
    if (kind == VCK_ELSE || kind == VCK_DEFAULT || kind == VCK_BREAK || kind == VCK_CONTINUE)
        noDialog = true;
    else if (kind == VCK_RETURN)
        noDialog = !routine->GetReturnClass() || routine->GetReturnClass()->IsVoid();
    else if (kind != VCK_COMMENT)
        noDialog = false;
    PVisualCode* node = new PVisualCode();
    node->SetKind(kind);
    // The two separators give an empty for header its three parts, ready to be filled in.
    if (kind == VCK_FOR) {
        node->AddToken(VTT_STATEMENT_SEPARATOR, " ; ");
        node->AddToken(VTT_STATEMENT_SEPARATOR, " ; ");
    }
    // The node is not in the routine yet, so the edit touches nothing but the node and needs no
    // undo step.
    if (!noDialog && !EditInstruction(node, false, -1)) {
        delete node;
        return false;
    }
    // Read before the insertion: only the first line of an empty body makes the routine's items
    // need a refresh.
    const bool wasEmpty = routine->GetCodeCount() == 0;
    // The undo step has to record the body before the line goes in; if the line is then refused,
    // the step is dropped again, as nothing changed.
    if (undo)
        routine->PushUndo();
    if (!InsertCode(node, noNesting, after)) {
        delete node;
        if (undo)
            routine->DropLastUndo();
        m_host->Warning("Error", "The line cannot stand there.");
        return false;
    }
    if (wasEmpty)
        RefreshRoutineItems(routine);
    m_host->CodeEdited(routine, show ? node : nullptr);
    m_host->ModelChanged();
    return true;
}

// Handles both a new line, which is filled in and left to the caller to insert, and a line of the
// current routine, which is changed in place with its undo step and notifications.
bool PVisual::EditInstruction(PVisualCode* node, bool undo, int startToken)
{
    PVisualRou* routine = m_currentRoutine;
    if (!routine || !node)
        return false;
    const int oldKind = node->GetKind();
    if (oldKind == VCK_ELSE || oldKind == VCK_DEFAULT || oldKind == VCK_BREAK ||
        oldKind == VCK_CONTINUE || oldKind == VCK_HEADER || oldKind == VCK_NONE)
        return false;
    VisualLineEditor* editor = GetLineEditor();
    if (!editor)
        return false;
    // A negative index means that the node is not part of the routine.
    const bool placed = routine->GetLineIndex(node) >= 0;
    // The editor works on a copy, so cancelling leaves the node as it was.
    PVisualCode edited;
    edited.CopyFrom(node, true);
    if (oldKind == VCK_COMMENT) {
        SString text = node->GetText();
        if (!editor->EditComment(&text))
            return false;
        edited.SetText(TextOf(text));
    } else if (!editor->EditLine(m_currentClass, m_currentObject, routine, &edited, startToken)) {
        return false;
    }
    if (!placed) {
        node->CopyFrom(&edited, true);
        return true;
    }
    // The change is tried on a copy first: a kind change that strands a
    // line (a break whose loop became an if) is refused.
    const bool kindChanged = edited.GetKind() != oldKind;
    // The same kind in the same place cannot strand anything, so the costly copy of the body is
    // made only for a change of kind.
    if (kindChanged) {
        PVisualRou trial(routine->GetKind());
        CopyBody(routine, &trial);
        // Looked up while the two bodies are still alike.
        PVisualCode* copy = Counterpart(routine, &trial, node);
        copy->CopyFrom(&edited, true);
        Rehome(&trial, copy, oldKind);
        if (CountStrandedLines(&trial) > CountStrandedLines(routine)) {
            m_host->Warning("Error", "The line cannot take that kind here.");
            return false;
        }
    }
    // Pushed only after the trial, so a refused change leaves no undo step behind.
    if (undo)
        routine->PushUndo();
    // The children stay the routine's own: only the line itself changes.
    SArray<PVisualCode*> children;
    for (int i = 0; i < node->GetChildCount(); ++i)
        children.Add(node->GetChild(i));
    // The node lets go of its children and the copies in edited are deleted, so that CopyFrom
    // finds no children on either side. The original child nodes then return, and pointers held to
    // them stay good.
    node->GetChildren().RemoveAll();
    edited.GetChildren().DeleteAll();
    node->CopyFrom(&edited, true);
    for (int i = 0; i < children.GetCount(); ++i)
        node->GetChildren().Add(children.Get(i));
    // Runs once the children are back, since Rehome may have to move them out behind the node. The
    // old kind is passed because the node already carries the new one.
    if (kindChanged) {
        Rehome(routine, node, oldKind);
        routine->Select(node, true, false);
    }
    m_host->CodeEdited(routine, nullptr);
    m_host->ModelChanged();
    return true;
}

// Removes one line without an undo step or a notice to the host; both are up to the caller.
bool PVisual::DeleteCode(PVisualCode* node)
{
    PVisualRou* routine = m_currentRoutine;
    if (!routine || !node)
        return false;
    int index = -1;
    PVisualCode* parent = routine->FindParent(node, &index);
    // A null parent alone is ambiguous, as top lines have none either; the index tells whether the
    // node was found.
    if (index < 0)
        return false;
    if (parent)
        parent->RemoveChild(node);
    else
        routine->RemoveTopLine(node);
    // The current line may have gone along with the node, as the node itself or part of its block.
    // It is cleared so that no later insertion starts from it.
    if (routine->GetCurrentLine() && routine->GetLineIndex(routine->GetCurrentLine()) < 0)
        routine->SetCurrentLine(nullptr);
    return true;
}

bool PVisual::DeleteSelectedCode()
{
    PVisualRou* routine = m_currentRoutine;
    if (!routine)
        return false;
    SArray<PVisualCode*> nodes;
    if (routine->CollectSelected(&nodes, true) == 0)
        return false;
    routine->PushUndo();
    // A chain member whose if goes too is deleted with it: it is no longer
    // touched once the if's deletion freed it.
    SArray<PVisualCode*> heads;
    // This pass runs before any deletion, while chain heads can still be looked up. It counts on
    // an if coming ahead of its chain members in the collected list.
    for (int i = 0; i < nodes.GetCount(); ++i) {
        PVisualCode* node = nodes.Get(i);
        if (IsChainKind(node->GetKind()) && heads.Find(routine->GetChainHead(node)) >= 0)
            nodes.Set(i, nullptr);
        else if (node->GetKind() == VCK_IF)
            heads.Add(node);
    }
    for (int i = 0; i < nodes.GetCount(); ++i) {
        if (nodes.Get(i))
            DeleteCode(nodes.Get(i));
    }
    routine->DeselectAll();
    m_host->CodeEdited(routine, nullptr);
    m_host->ModelChanged();
    return true;
}

void PVisual::EnableLines(bool enable, bool withChildren)
{
    PVisualRou* routine = m_currentRoutine;
    if (!routine)
        return;
    SArray<PVisualCode*> nodes;
    if (routine->CollectSelected(&nodes, true) == 0)
        return;
    routine->PushUndo();
    for (int i = 0; i < nodes.GetCount(); ++i) {
        PVisualCode* node = nodes.Get(i);
        node->SetEnabled(enable, withChildren);
        // An enabled else needs an enabled if, so the head is switched on too, but without its
        // block, which the user did not select.
        if (IsChainKind(node->GetKind()) && enable) {
            PVisualCode* head = routine->GetChainHead(node);
            if (head)
                head->SetEnabled(true, false);
        }
        // A disabled if takes its chain along: an else left enabled after
        // it would have no if in the generated source.
        SArray<PVisualCode*> chain;
        if (!enable && routine->GetChain(&chain, node, true, true)) {
            for (int c = 0; c < chain.GetCount(); ++c)
                chain.Get(c)->SetEnabled(false, withChildren);
        }
    }
    m_host->CodeEdited(routine, nullptr);
    m_host->ModelChanged();
}

// False leaves the text untouched. The mode test relies on the modes being numbered from VTM_PLAIN
// to VTM_HTML_GUIDES.
bool PVisual::CopyCodeText(int mode, bool whole, SString* text)
{
    PVisualRou* routine = m_currentRoutine;
    if (!routine || mode < VTM_PLAIN || mode > VTM_HTML_GUIDES || !text)
        return false;
    if (whole) {
        *text = routine->GetText(true, 0, mode, false, true, nullptr);
        return true;
    }
    SArray<PVisualCode*> nodes;
    if (routine->CollectSelected(&nodes, true) == 0)
        return false;
    *text = FormatCodeOpening(mode) + TextOf(SelectedText(routine, mode, nodes)) +
            TextOf(FormatCodeClosing(mode));
    return true;
}

bool PVisual::CopyCodeText(int mode, bool whole)
{
    SString text;
    if (!CopyCodeText(mode, whole, &text))
        return false;
    return SClipboard::SetText(TextOf(text));
}

bool PVisual::CopyCodeImage(bool whole)
{
    PVisualRou* routine = m_currentRoutine;
    if (!routine)
        return false;
    SArray<PVisualCode*> nodes;
    if (whole) {
        for (int i = 0; i < routine->GetCodeCount(); ++i)
            nodes.Add(routine->GetCodeAt(i));
    } else {
        routine->CollectSelected(&nodes, true);
    }
    if (nodes.GetCount() == 0)
        return false;
    // A view of its own, so that the drawing size set below does not disturb the one on screen.
    PVisualView view(this);
    if (!view.CreateFont())
        return false;
    view.SetRoutine(m_currentClass, m_currentObject, routine);
    // The size comes from the display text of the same lines.
    SString text = SelectedText(routine, VTM_DISPLAY, nodes);
    // Counted in character cells, with a tab as four. "a", a line break, a tab and "bc" give 2
    // lines and a longest of 6. The 64-bit sums keep the products from overflowing before they are
    // compared with the limit.
    long long lines = 1;
    long long longest = 0;
    long long length = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text.GetAt(i);
        if (ch == '\n') {
            ++lines;
            length = 0;
        } else if (ch != '\r') {
            length += ch == '\t' ? 4 : 1;
            longest = length > longest ? length : longest;
        }
    }
    const long long width = longest * view.GetCellWidth();
    const long long height = lines * view.GetLineHeight();
    // Beyond this the bitmap would be a few gigabytes: the copy is refused
    // before anything is allocated.
    if (width > kMaxImageSide || height > kMaxImageSide) {
        m_host->Warning("Error", "The code is too large to be copied as an image.");
        return false;
    }
    // Lines that yield no visible text have a width of 0, and no image can be made of that.
    if (width <= 0 || height <= 0)
        return false;
    SImage image;
    if (!image.Create(int(width), int(height), PixelFormat32bppARGB))
        return false;
    image.Fill(view.GetBackground());
    view.SetClientSize(int(width), int(height));
    ImageJob job = {&view, routine, &nodes, int(width), int(height)};
    if (!DrawOnImage(&image, DrawImageNodes, &job))
        return false;
    return SClipboard::SetImage(&image);
}
