// The routine's lines as the code view counts them.
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualObj.h"
#include "PVisualRou.h"

namespace {

// Walks the subtree in preorder, and counter is shared by the whole recursion: each node passed
// takes one off, and the node that finds it at 0 is the answer. With A holding B and C, index 2
// goes 2 at A, 1 at B and 0 at C, so C is returned. On a miss, counter is left reduced by the size
// of the subtree, which lets GetLine carry on with the next top-level node.
PVisualCode* NthInSubtree(PVisualCode* node, int& counter)
{
    if (counter == 0)
        return node;
    --counter;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        PVisualCode* found = NthInSubtree(node->GetChild(i), counter);
        if (found)
            return found;
    }
    return nullptr;
}

// The inverse of NthInSubtree: index goes up by one for each node passed before wanted, in the
// same preorder. The two must keep the same order, or GetLine(GetLineIndex(n), false) would no
// longer give n back. The wanted pointer is compared but not read through, so a line that has left
// the routine can still be asked about.
bool IndexInSubtree(const PVisualCode* node, const PVisualCode* wanted, int& index)
{
    if (node == wanted)
        return true;
    ++index;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (IndexInSubtree(node->GetChild(i), wanted, index))
            return true;
    }
    return false;
}

}  // namespace

// With topLevelOnly the index counts entries of m_code alone; otherwise it counts nested lines
// too. An index past the end gives null in both modes.
PVisualCode* PVisualRou::GetLine(int index, bool topLevelOnly)
{
    if (index < 0)
        return nullptr;
    if (topLevelOnly)
        return index < m_code.GetCount() ? m_code.Get(index) : nullptr;
    int counter = index;
    for (int i = 0; i < m_code.GetCount(); ++i) {
        PVisualCode* found = NthInSubtree(m_code.Get(i), counter);
        if (found)
            return found;
    }
    return nullptr;
}

int PVisualRou::GetLineIndex(const PVisualCode* node)
{
    if (!node)
        return -1;
    int index = 0;
    for (int i = 0; i < m_code.GetCount(); ++i) {
        if (IndexInSubtree(m_code.Get(i), node, index))
            return index;
    }
    return -1;
}

// SelectAll takes this as the upper bound for GetLine(i, false), so the total has to agree with
// the preorder numbering used there.
int PVisualRou::CountLines() const
{
    int count = 0;
    for (int i = 0; i < m_code.GetCount(); ++i)
        count += m_code.Get(i)->CountNodes();
    return count;
}

// A row is needed for each parameter with a class and one more for a return class other than void.
// Two such parameters and a return class at lineHeight 16 give 3 * 16 + 1 = 49; with no rows the
// extra pixel is dropped too and the height is 0.
int PVisualRou::GetHeaderHeight(int lineHeight) const
{
    int rows = 0;
    for (int i = 0; i < m_params.GetCount(); ++i) {
        if (m_params.Get(i)->GetClass())
            ++rows;
    }
    if (m_returnClass && !m_returnClass->IsVoid())
        ++rows;
    return rows ? lineHeight * rows + 1 : 0;
}

// Null or a node outside this routine has index -1, so it clears the selection marks as well as
// the current line.
void PVisualRou::SetCurrentLine(PVisualCode* node)
{
    if (GetLineIndex(node) < 0) {
        DeselectAll();
        return;
    }
    m_currentLine = node;
}

// ---------------------------------------------------------------- chains

namespace {

bool IsChainMember(int kind)
{
    return kind == VCK_ELSE || kind == VCK_ELSEIF;
}

void MarkSubtree(PVisualCode* node, bool on)
{
    node->SetSelectedFlag(on);
    for (int i = 0; i < node->GetChildCount(); ++i)
        MarkSubtree(node->GetChild(i), on);
}

// With outermostOnly the walk stops at a marked node, so marked lines inside a marked block are
// not listed a second time. Unmarked nodes are still descended into, since a child may be marked
// on its own.
void CollectMarked(PVisualCode* node, SArray<PVisualCode*>* list, bool outermostOnly, int* count)
{
    if (node->IsSelected()) {
        list->Add(node);
        ++*count;
        if (outermostOnly)
            return;
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        CollectMarked(node->GetChild(i), list, outermostOnly, count);
}

}  // namespace

// Else and else-if branches are not children of the if but the siblings right after it, so the
// chain is the unbroken run of them from index + 1. Without a list the call is a query that stops
// at the first match.
PVisualCode* PVisualRou::GetChain(SArray<PVisualCode*>* list, PVisualCode* ifNode,
                                  bool includeElse, bool includeElseif)
{
    if (!ifNode || ifNode->GetKind() != VCK_IF)
        return nullptr;
    int index = -1;
    SArray<PVisualCode*>* siblings = GetContainer(ifNode, &index);
    if (!siblings)
        return nullptr;
    PVisualCode* first = nullptr;
    for (int i = index + 1; i < siblings->GetCount(); ++i) {
        PVisualCode* member = siblings->Get(i);
        const int kind = member->GetKind();
        if (!IsChainMember(kind))
            break;
        // An unwanted branch is skipped without ending the run: for if, else-if, else with
        // includeElseif false, the else is still found.
        if ((kind == VCK_ELSE && !includeElse) || (kind == VCK_ELSEIF && !includeElseif))
            continue;
        if (!first)
            first = member;
        if (!list)
            return first;
        list->Add(member);
    }
    return first;
}

// The node must itself be an else or else-if; for the if that heads a chain, GetChain gives the
// first branch.
PVisualCode* PVisualRou::GetNextInChain(PVisualCode* node)
{
    if (!node || !IsChainMember(node->GetKind()))
        return nullptr;
    int index = -1;
    SArray<PVisualCode*>* siblings = GetContainer(node, &index);
    if (!siblings || index + 1 >= siblings->GetCount())
        return nullptr;
    PVisualCode* next = siblings->Get(index + 1);
    return IsChainMember(next->GetKind()) ? next : nullptr;
}

PVisualCode* PVisualRou::GetSwitchOf(PVisualCode* node)
{
    if (!node || (node->GetKind() != VCK_CASE && node->GetKind() != VCK_DEFAULT))
        return nullptr;
    PVisualCode* parent = FindParent(node, nullptr);
    return parent && parent->GetKind() == VCK_SWITCH ? parent : nullptr;
}

PVisualCode* PVisualRou::GetDefaultOf(PVisualCode* switchNode)
{
    if (!switchNode || switchNode->GetKind() != VCK_SWITCH)
        return nullptr;
    for (int i = 0; i < switchNode->GetChildCount(); ++i) {
        if (switchNode->GetChild(i)->GetKind() == VCK_DEFAULT)
            return switchNode->GetChild(i);
    }
    return nullptr;
}

// Looks at top-level lines only; a nested node gives false and nothing changes.
bool PVisualRou::RemoveTopLine(PVisualCode* node)
{
    int index = -1;
    for (int i = 0; i < m_code.GetCount() && index < 0; ++i) {
        if (m_code.Get(i) == node)
            index = i;
    }
    if (index < 0)
        return false;
    // The kind is read before DeleteAt, while node is certain to be in the array still.
    const bool chain = node->GetKind() == VCK_IF;
    m_code.DeleteAt(index);
    // Each deletion moves the following entries down, so index stays put while the else branches
    // go. Left behind, they would have no if to belong to.
    while (chain && index < m_code.GetCount() && IsChainMember(m_code.Get(index)->GetKind()))
        m_code.DeleteAt(index);
    // The current line may have gone with it.
    if (m_currentLine && GetLineIndex(m_currentLine) < 0)
        m_currentLine = nullptr;
    return true;
}

// ---------------------------------------------------------------- selection

void PVisualRou::DeselectAll()
{
    m_currentLine = nullptr;
    for (int i = 0; i < m_code.GetCount(); ++i)
        MarkSubtree(m_code.Get(i), false);
}

// A null node just clears the selection. A node outside the routine is refused after the optional
// clearing, so with clearFirst nothing stays selected.
void PVisualRou::Select(PVisualCode* node, bool clearFirst, bool childrenOnly)
{
    if (!node || clearFirst)
        DeselectAll();
    if (!node || GetLineIndex(node) < 0)
        return;
    const int kind = node->GetKind();
    const bool hasBlock = kind == VCK_ELSE || kind == VCK_ELSEIF || kind == VCK_WHILE ||
                          kind == VCK_FOR || kind == VCK_SWITCH || kind == VCK_CASE ||
                          kind == VCK_DEFAULT || kind == VCK_IF;
    PVisualCode* current = node;
    // Only the contents of the block are marked, without the node or its else branches. An empty
    // block marks nothing, yet the node still becomes the current line.
    if (childrenOnly && hasBlock) {
        for (int i = 0; i < node->GetChildCount(); ++i)
            MarkSubtree(node->GetChild(i), true);
        if (node->GetChildCount() > 0)
            current = node->GetChild(0);
    } else {
        MarkSubtree(node, true);
        // GetChain leaves the list empty for anything but an if, so other kinds mark just their
        // own subtree.
        SArray<PVisualCode*> chain;
        GetChain(&chain, node, true, true);
        for (int i = 0; i < chain.GetCount(); ++i)
            MarkSubtree(chain.Get(i), true);
    }
    SetCurrentLine(current);
}

// Appends in display order without emptying the list first; the result counts only what this call
// added. A null list gives 0.
int PVisualRou::CollectSelected(SArray<PVisualCode*>* list, bool outermostOnly)
{
    int count = 0;
    for (int i = 0; list && i < m_code.GetCount(); ++i)
        CollectMarked(m_code.Get(i), list, outermostOnly, &count);
    return count;
}
