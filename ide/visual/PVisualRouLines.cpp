// The routine's lines as the code view counts them.
#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualObj.h"
#include "PVisualRou.h"

namespace {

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

int PVisualRou::CountLines() const
{
    int count = 0;
    for (int i = 0; i < m_code.GetCount(); ++i)
        count += m_code.Get(i)->CountNodes();
    return count;
}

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

void PVisualRou::SetCurrentLine(PVisualCode* node)
{
    if (GetLineIndex(node) < 0) {
        DeselectAll();
        return;
    }
    m_currentLine = node;
}
