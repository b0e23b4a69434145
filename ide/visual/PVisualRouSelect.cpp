// The routine's walk over the lines in display order, Select All and the
// widest line.
#include "PVisualCode.h"
#include "PVisualRou.h"
#include "VisualText.h"

namespace {

// Gives the width in characters, with a tab counted as a flat 4 wherever it stands, so a tab
// followed by "ab" is 6. In "\r\n" the second character merely ends an empty line.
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
    // The last line may have no line break after it, so it is compared here.
    return length > longest ? length : longest;
}

}  // namespace

PVisualCode* PVisualRou::GetNext(const PVisualCode* node, bool siblingOnly)
{
    if (!node)
        return nullptr;
    if (!siblingOnly && node->GetChildCount() > 0)
        return node->GetChild(0);
    // At the end of a block the walk climbs until some ancestor has a following sibling. With
    // siblingOnly it gives up instead of climbing.
    const PVisualCode* at = node;
    for (;;) {
        int index = -1;
        PVisualCode* parent = FindParent(at, &index);
        if (!parent) {
            // A node without a parent is either a top-level line or not in this routine; Find
            // tells the two apart.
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

// Returns null for a missing, equal or foreign line, and then leaves both outputs unwritten.
// Either output may be null.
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

// Marks are set line by line through GetLine, so nested lines are included, and the first
// top-level line becomes current.
void PVisualRou::SelectAll()
{
    for (int i = 0; i < CountLines(); ++i)
        GetLine(i, false)->SetSelectedFlag(true);
    m_currentLine = m_code.GetCount() > 0 ? m_code.Get(0) : nullptr;
}

// Writes the whole body out as display text and measures that, so the result is in characters, not
// pixels.
int PVisualRou::GetMaxLineWidth()
{
    SString text;
    PVisualCodeOutput out(this, VTM_DISPLAY, &text, 0);
    PVisualCode::WriteBlocks(out, m_code, PVisualCodePlace(), false, false);
    return LongestLine(text);
}
