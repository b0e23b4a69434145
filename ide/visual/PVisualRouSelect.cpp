// The routine's selection and its walk over the lines in display order.
#include "PVisualCode.h"
#include "PVisualRou.h"

namespace {

bool TakesChildrenOnly(int kind)
{
    return kind == VCK_ELSE || kind == VCK_ELSEIF || (kind >= VCK_WHILE && kind <= VCK_DEFAULT);
}

int LongestLine(const SString& block)
{
    int longest = 0;
    int length = 0;
    const char* text = block.GetBuffer() ? block.GetBuffer() : "";
    for (; *text; ++text) {
        if (*text == '\r' || *text == '\n') {
            longest = length > longest ? length : longest;
            length = 0;
            continue;
        }
        length += *text == '\t' ? 4 : 1;
    }
    return length > longest ? length : longest;
}

}  // namespace

PVisualCode* PVisualCode::SetSelected(bool value, bool childrenOnly)
{
    m_selected = value && !childrenOnly ? 1 : 0;
    for (int i = 0; i < m_children.GetCount(); ++i)
        m_children.Get(i)->SetSelected(value, false);
    if (childrenOnly)
        return GetFirstChild();
    return value ? this : nullptr;
}

int PVisualCode::CollectSelected(SArray<PVisualCode*>* list, bool descendIntoSelected)
{
    int count = 0;
    if (m_selected) {
        ++count;
        if (list)
            list->Add(this);
        if (!descendIntoSelected)
            return count;
    }
    for (int i = 0; i < m_children.GetCount(); ++i)
        count += m_children.Get(i)->CollectSelected(list, descendIntoSelected);
    return count;
}

PVisualCode* PVisualRou::GetNext(const PVisualCode* node, bool siblingOnly)
{
    if (!node)
        return nullptr;
    if (!siblingOnly && node->GetChildCount() > 0)
        return node->GetChild(0);
    const PVisualCode* at = node;
    for (;;) {
        int index = -1;
        PVisualCode* parent = FindParent(at, &index);
        if (!parent) {
            index = m_code.Find(const_cast<PVisualCode*>(at));
            if (index < 0)
                return nullptr;
            return index + 1 < m_code.GetCount() ? m_code.Get(index + 1) : nullptr;
        }
        if (index + 1 < parent->GetChildCount())
            return parent->GetChild(index + 1);
        if (siblingOnly)
            return nullptr;
        at = parent;
    }
}

PVisualCode* PVisualRou::GetPrevious(const PVisualCode* node, bool siblingOnly)
{
    int index = -1;
    SArray<PVisualCode*>* siblings = GetContainer(node, &index);
    if (!siblings)
        return nullptr;
    if (siblingOnly)
        return index > 0 ? siblings->Get(index - 1) : nullptr;
    // The line before a node is the last line of its previous sibling's
    // block, or its parent when it is a first child.
    const int line = GetLineIndex(node);
    return line > 0 ? GetLine(line - 1, false) : nullptr;
}

PVisualCode* PVisualRou::OrderLines(PVisualCode* a, PVisualCode* b, PVisualCode** outFirst,
                                    PVisualCode** outSecond)
{
    if (!a || !b || a == b)
        return nullptr;
    const int ia = GetLineIndex(a);
    const int ib = GetLineIndex(b);
    if (ia < 0 || ib < 0)
        return nullptr;
    PVisualCode* first = ia < ib ? a : b;
    if (outFirst)
        *outFirst = first;
    if (outSecond)
        *outSecond = ia < ib ? b : a;
    return first;
}

PVisualCode* PVisualRou::GetChain(SArray<PVisualCode*>* list, const PVisualCode* ifNode,
                                  bool includeElse, bool includeElseif)
{
    if (!ifNode || ifNode->GetKind() != VCK_IF)
        return nullptr;
    int index = -1;
    SArray<PVisualCode*>* siblings = GetContainer(ifNode, &index);
    PVisualCode* first = nullptr;
    for (int i = index + 1; siblings && i < siblings->GetCount(); ++i) {
        PVisualCode* member = siblings->Get(i);
        const int kind = member->GetKind();
        if (kind != VCK_ELSE && kind != VCK_ELSEIF)
            break;
        if ((kind == VCK_ELSE && !includeElse) || (kind == VCK_ELSEIF && !includeElseif))
            continue;
        if (!list)
            return member;
        list->Add(member);
        first = first ? first : member;
    }
    return first;
}

void PVisualRou::DeselectAll()
{
    m_currentLine = nullptr;
    for (int i = 0; i < m_code.GetCount(); ++i)
        m_code.Get(i)->SetSelected(false, false);
}

void PVisualRou::SelectAll()
{
    m_currentLine = m_code.GetCount() > 0 ? m_code.Get(0) : nullptr;
    for (int i = 0; i < m_code.GetCount(); ++i)
        m_code.Get(i)->SetSelected(true, false);
}

void PVisualRou::Select(PVisualCode* node, bool clearFirst, bool childrenOnly)
{
    if (!node || clearFirst)
        DeselectAll();
    if (!node)
        return;
    PVisualCode* current = nullptr;
    if (node->GetKind() == VCK_IF) {
        current = node->SetSelected(true, childrenOnly);
        if (!childrenOnly) {
            SArray<PVisualCode*> chain;
            GetChain(&chain, node, true, true);
            for (int i = 0; i < chain.GetCount(); ++i)
                chain.Get(i)->SetSelected(true, false);
        }
    } else {
        current = node->SetSelected(true, childrenOnly && TakesChildrenOnly(node->GetKind()));
    }
    SetCurrentLine(current);
}

int PVisualRou::CollectSelected(SArray<PVisualCode*>* list, bool outermostOnly)
{
    int count = 0;
    for (int i = 0; i < m_code.GetCount(); ++i)
        count += m_code.Get(i)->CollectSelected(list, !outermostOnly);
    return count;
}

int PVisualRou::GetMaxLineWidth()
{
    int longest = 0;
    for (int i = 0; i < m_code.GetCount(); ++i) {
        const int width = LongestLine(m_code.Get(i)->GetBlockText(this, 0, 1, nullptr));
        longest = width > longest ? width : longest;
    }
    return longest;
}
