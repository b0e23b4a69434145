// The routine's undo list: whole-body snapshots, since an edit may move,
// re-home or delete any number of nodes at once.
#include "PVisualCode.h"
#include "PVisualRou.h"

void PVisualRou::CopyNodes(const SArray<PVisualCode*>& from, SArray<PVisualCode*>* to)
{
    for (int i = 0; i < from.GetCount(); ++i) {
        PVisualCode* copy = new PVisualCode();
        // Snapshots keep neither selection marks nor breakpoints.
        copy->CopyFrom(from.Get(i), false);
        to->Add(copy);
    }
}

void PVisualRou::PushUndo()
{
    if (m_undo.GetCount() >= UNDO_LIMIT)
        m_undo.DeleteAt(0);
    _PUndo* record = new _PUndo();
    CopyNodes(m_code, &record->nodes);
    m_undo.Add(record);
}

bool PVisualRou::Undo()
{
    const int last = m_undo.GetCount() - 1;
    if (last < 0)
        return false;
    ClearBody();
    CopyNodes(m_undo.Get(last)->nodes, &m_code);
    m_undo.DeleteAt(last);
    return true;
}

void PVisualRou::DropLastUndo()
{
    if (m_undo.GetCount() > 0)
        m_undo.DeleteAt(m_undo.GetCount() - 1);
}

void PVisualRou::ClearUndo()
{
    m_undo.DeleteAll();
}

void PVisualRou::ClearBody()
{
    m_currentLine = nullptr;
    m_code.DeleteAll();
}
