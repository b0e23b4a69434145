// The designer's clipboard block (a header text, then the copied records in
// the binary record layout) and its undo steps, each a snapshot of the whole
// document.
#include <cstring>

#include "NameRules.h"
#include "SClipboard.h"
#include "SDialogEditor.h"
#include "SFileMem.h"

namespace {

// Copy writes this text with its NUL and Paste requires an exact match, so changing it makes
// blocks copied earlier unpasteable.
const char kClipboardHeader[] = "MIVOKA DIALOG 1.0.0.0";
const int kMaxUndoSteps = 32;

}  // namespace

// Refuses when nothing is selected or the dialog record comes first in the selection. Records are
// written in selection order, with no count: Paste reads until the block ends.
bool SDialogEditor::Copy()
{
    _SCtrl* first = FirstSelected();
    if (!first || first == dialog)
        return false;
    SFileMem block;
    block.WriteCString(kClipboardHeader);
    for (int i = 0; i < selection.GetCount(); ++i)
        selection.Get(i)->WriteBinary(&block);
    block.Begin();
    return SClipboard::SetData(-1, &block);
}

bool SDialogEditor::Cut()
{
    if (!Copy())
        return false;
    // The snapshot is taken only after the copy succeeded and before the first removal, so one
    // Undo brings back the whole cut.
    PushUndo();
    while (selection.GetCount() > 0)
        RemoveControl(selection.GetLast(), true);
    return true;
}

// Tests only that the clipboard holds data; the header and the records are checked in Paste.
bool SDialogEditor::CanPaste() const
{
    SFileMem block;
    return SClipboard::GetData(&block) > 0;
}

bool SDialogEditor::Paste()
{
    if (!documentOpen || !dialog)
        return false;
    // Any program can put this format on the clipboard: every record is
    // read within the block and checked before it joins the document.
    SFileMem block;
    if (SClipboard::GetData(&block) <= 0)
        return false;
    block.Begin();
    SString header = block.ReadString(true);
    // The sizeof includes the NUL: 21 characters plus 1, so reading must stand at 22, where the
    // first record starts.
    if (!(header == kClipboardHeader) || block.GetPosition() != int(sizeof kClipboardHeader))
        return false;
    PushUndo();
    _SCtrl* previous = FirstSelected();
    SArray<_SCtrl*> added;
    bool failed = false;
    while (block.GetPosition() < block.GetSize()) {
        _SCtrl source;
        if (source.ReadBinary(&block) == 0 || source.Kind < 1 || source.Kind >= KIND_COUNT) {
            failed = true;
            break;
        }
        source.IsDialog = 0;
        if (!IsIdentifier(source.Name.GetBuffer()))
            source.Name = MakeUniqueName(source.Kind);
        // The name is kept, but the copied identifier is not.
        _SCtrl* record = AddControl(&source, false, true, false);
        if (!record) {
            failed = true;
            break;
        }
        added.Add(record);
    }
    // With some records already added, Undo restores the snapshot and drops it; with none added,
    // dropping the step is enough.
    if (failed && added.GetCount() > 0) {
        Undo();
        return false;
    }
    if (failed || added.GetCount() == 0) {
        DropLastUndo();
        return false;
    }
    selection.RemoveAll();
    for (int i = 0; i < added.GetCount(); ++i)
        selection.Add(added.Get(i));
    OnSelectionChanged(previous, FirstSelected());
    return true;
}

void SDialogEditor::PushUndo()
{
    if (!dialog)
        return;
    // At 32 steps the oldest goes first, so the count never passes the limit.
    if (undoSteps.GetCount() >= kMaxUndoSteps)
        undoSteps.DeleteAt(0);
    _SUndo* step = new _SUndo;
    TakeSnapshot(step);
    undoSteps.Add(step);
}

void SDialogEditor::DropLastUndo()
{
    if (undoSteps.GetCount() > 0)
        undoSteps.DeleteAt(undoSteps.GetCount() - 1);
}

void SDialogEditor::ClearUndo() { undoSteps.DeleteAll(); }

bool SDialogEditor::Undo()
{
    if (undoSteps.GetCount() == 0)
        return false;
    _SCtrl* previous = FirstSelected();
    // The selection is emptied and reported before the restore, while the previous record still
    // exists; the second report announces the restored selection.
    selection.RemoveAll();
    OnSelectionChanged(previous, nullptr);
    RestoreSnapshot(undoSteps.GetLast(), this);
    DropLastUndo();
    OnSelectionChanged(nullptr, FirstSelected());
    return true;
}
