// The designer's layout commands: aligning and centring the selection,
// spacing, equal sizes, fitting to background pictures, and the order of the
// control list (the drawing, file and creation order).
#include <cstdlib>

#include "SDialogEditor.h"

namespace {

// Record fields are 16 bit: results stop at the ends instead of wrapping.
short Saturate(int value)
{
    // For example 40000 becomes 32767 and -40000 becomes -32768, so a control pushed too far stays
    // at the edge instead of jumping to the opposite side.
    return short(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

using Record = SDialogEditor::_SCtrl;

// Stable: neighbours change places only when strictly out of order.
void SortBy(SArray<Record*>* list, bool vertical)
{
    // Each pass carries the largest remaining coordinate to the end, so the next pass can stop one
    // place earlier.
    int n = list->GetCount();
    for (int pass = 0; pass < n; ++pass) {
        for (int i = 0; i + 1 < n - pass; ++i) {
            Record* a = list->Get(i);
            Record* b = list->Get(i + 1);
            if ((vertical ? a->Y : a->X) > (vertical ? b->Y : b->X))
                list->Swap(i, i + 1);
        }
    }
}

}  // namespace

// Union of the selected rectangles in document coordinates. An empty selection gives an all-zero
// rectangle.
RECT SDialogEditor::GetSelectionBounds() const
{
    RECT bounds = {0, 0, 0, 0};
    for (int i = 0; i < selection.GetCount(); ++i) {
        const _SCtrl* r = selection.Get(i);
        RECT one = {r->X, r->Y, r->X + r->Width, r->Y + r->Height};
        // The first record replaces the zeros. Merging with them instead would stretch the bounds
        // to the origin.
        if (i == 0) {
            bounds = one;
            continue;
        }
        bounds.left = one.left < bounds.left ? one.left : bounds.left;
        bounds.top = one.top < bounds.top ? one.top : bounds.top;
        bounds.right = one.right > bounds.right ? one.right : bounds.right;
        bounds.bottom = one.bottom > bounds.bottom ? one.bottom : bounds.bottom;
    }
    return bounds;
}

// The first selected control is the reference. Commands 0 to 3 align edges to it, 4 and 5 centre
// the whole selection in the dialog, 6 to 9 space it, 10 to 12 copy the reference's size, and 13
// fits to pictures.
bool SDialogEditor::Align(int command)
{
    _SCtrl* first = FirstSelected();
    if (!first || !dialog)
        return false;
    RECT ref = {first->X, first->Y, first->X + first->Width, first->Y + first->Height};
    RECT dlg = {dialog->X, dialog->Y, dialog->X + dialog->Width, dialog->Y + dialog->Height};
    PushUndo();
    int n = selection.GetCount();
    switch (command) {
    case 0:
    case 1:
    case 2:
    case 3:
        for (int i = 1; i < n; ++i) {
            _SCtrl* r = selection.Get(i);
            if (command == 0)
                r->X = Saturate(ref.left);
            else if (command == 1)
                r->X = Saturate(ref.right - r->Width);
            else if (command == 2)
                r->Y = Saturate(ref.top);
            else
                r->Y = Saturate(ref.bottom - r->Height);
        }
        break;
    case 4:
    case 5: {
        // The bounds are taken once, before anything moves, and every record shifts by the same d,
        // so the group keeps its inner arrangement.
        RECT b = GetSelectionBounds();
        bool vertical = command == 5;
        // Only the dialog's size counts, not its position. With a dialog 400 wide and bounds from
        // 20 to 120, d is 200 - 70 = 130, which puts the selection at 150 to 250.
        int d = vertical ? std::abs(int(dlg.bottom - dlg.top)) / 2 - (b.top + b.bottom) / 2
                         : std::abs(int(dlg.right - dlg.left)) / 2 - (b.left + b.right) / 2;
        for (int i = 0; i < n; ++i) {
            _SCtrl* r = selection.Get(i);
            if (vertical)
                r->Y = Saturate(r->Y + d);
            else
                r->X = Saturate(r->X + d);
        }
        break;
    }
    case 6:
    case 7:
    case 8:
    case 9: {
        // Even spacing takes its gap from the first two controls, so a third is needed to apply it
        // to. Closing up works from two.
        if (n < (command <= 7 ? 3 : 2))
            return false;
        bool vertical = command == 7 || command == 9;
        // A copy is sorted, because the order of the selection itself decides which control is the
        // reference.
        SArray<_SCtrl*> sorted;
        for (int i = 0; i < n; ++i)
            sorted.Add(selection.Get(i));
        SortBy(&sorted, vertical);
        // Stays 0 for commands 8 and 9, which makes the controls touch. With 50 wide controls at X
        // 10, 80 and 200, command 6 finds a gap of 20 and moves the third to 150. Overlapping
        // controls give a negative gap.
        int gap = 0;
        if (command == 6)
            gap = sorted.Get(1)->X - (sorted.Get(0)->X + sorted.Get(0)->Width);
        else if (command == 7)
            gap = sorted.Get(1)->Y - (sorted.Get(0)->Y + sorted.Get(0)->Height);
        // The record before has already been placed, so each position builds on the new one.
        for (int i = 1; i < n; ++i) {
            _SCtrl* before = sorted.Get(i - 1);
            _SCtrl* r = sorted.Get(i);
            if (vertical)
                r->Y = Saturate(before->Y + before->Height + gap);
            else
                r->X = Saturate(before->X + before->Width + gap);
        }
        break;
    }
    case 10:
    case 11:
    case 12:
        for (int i = 1; i < n; ++i) {
            _SCtrl* r = selection.Get(i);
            if (command != 11)
                r->Width = Saturate(std::abs(int(ref.right - ref.left)));
            if (command != 10)
                r->Height = Saturate(std::abs(int(ref.bottom - ref.top)));
            // The preview window gets its size when it is created, so a resized record needs a new
            // one.
            r->CreatePreviewWindow(this);
        }
        break;
    case 13:
        if (first == dialog) {
            // The picture comes from the cache that painting the dialog fills. Without a picture
            // the dialog keeps its size.
            if (backgroundCache.HasImage()) {
                dialog->Width = Saturate(backgroundCache.GetWidth());
                dialog->Height = Saturate(backgroundCache.GetHeight());
            }
            break;
        }
        for (int i = 0; i < n; ++i) {
            _SCtrl* r = selection.Get(i);
            const SImage* picture = r->Window ? r->Window->GetBackgroundImage() : nullptr;
            if (!picture || !picture->HasImage())
                continue;
            int left = 0, top = 0, right = 0, bottom = 0;
            r->Window->GetFrameSizes(&left, &top, &right, &bottom);
            // The frame is added so the inside matches the picture: 100 pixels with a frame of 2
            // on both sides gives a width of 104.
            r->Width = Saturate(picture->GetWidth() + left + right);
            r->Height = Saturate(picture->GetHeight() + top + bottom);
            r->CreatePreviewWindow(this);
        }
        break;
    default:
        break;
    }
    NotifyParent(0);
    FillPropertySheet(first);
    return true;
}

void SDialogEditor::BringToFront()
{
    StackSelection(true);
}

void SDialogEditor::SendToBack()
{
    StackSelection(false);
}

// The selected controls keep their order among themselves and go after
// (on top of) or before every other control.
void SDialogEditor::StackSelection(bool onTop)
{
    _SCtrl* first = FirstSelected();
    if (!first || first == dialog)
        return;
    SArray<_SCtrl*> selected, others;
    // Walking the control list, not the selection, is what keeps both groups in their present
    // order. With A B C D and B, D selected, the front gives A C B D and the back B D A C.
    for (int i = 0; i < controls.GetCount(); ++i) {
        _SCtrl* r = controls.Get(i);
        (selection.Find(r) >= 0 ? selected : others).Add(r);
    }
    const SArray<_SCtrl*>& lower = onTop ? others : selected;
    const SArray<_SCtrl*>& upper = onTop ? selected : others;
    PushUndo();
    controls.RemoveAll();
    for (int i = 0; i < lower.GetCount(); ++i)
        controls.Add(lower.Get(i));
    for (int i = 0; i < upper.GetCount(); ++i)
        controls.Add(upper.Get(i));
    NotifyParent(0);
}

void SDialogEditor::MoveForward()
{
    if (selection.GetCount() != 1 || selection.Get(0) == dialog)
        return;
    int index = controls.Find(selection.Get(0));
    // The topmost control has nothing to change places with; leaving here avoids an undo step
    // without a change.
    if (index < 0 || index + 1 >= controls.GetCount())
        return;
    PushUndo();
    controls.Swap(index, index + 1);
    NotifyParent(0);
}

void SDialogEditor::MoveBackward()
{
    if (selection.GetCount() != 1 || selection.Get(0) == dialog)
        return;
    int index = controls.Find(selection.Get(0));
    // Covers both a control that is not in the list (-1) and one already at the bottom (0).
    if (index <= 0)
        return;
    PushUndo();
    controls.Swap(index, index - 1);
    NotifyParent(0);
}
