// The designer's mouse and keyboard editing: selection, placing controls
// from the toolbox, moving and sizing with the mouse (modal tracking loops)
// and the arrow keys, the Tab key, deleting, and the messages of its window.
#include <cstdlib>

#include "SBrowserCtrl.h"
#include "SDialogEditor.h"

namespace {

const DWORD kEditCommands = 0x43F;
const int kScrollLimit = 2000;
const int kWheelStep = 50;

// Record fields are 16 bit: moves and sizes stop at the ends.
short Saturate(int value)
{
    // The sum is formed in int by the caller and cut here: 32760 + 10 gives 32767, where a plain
    // cast would give -32766.
    return short(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// Rounds towards zero to a multiple of step, as truncating division does.
int RoundDown(int value, int step) { return step > 1 ? value - value % step : value; }

// The tracking loops poll the keys as they are now.
bool IsKeyDown(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// Presses and keys read the modifiers as they were when their message was
// made, so that input handled late is still read as the user gave it.
bool IsKeyHeld(int key) { return GetKeyState(key) < 0; }

POINT PointOf(LPARAM lParam)
{
    // The casts to short keep the sign: an x of -5 arrives as the word 65531 and must not be read
    // as a place far to the right.
    POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    return p;
}

// The system cursor of a sizing handle.
LPCSTR HandleCursor(int handle)
{
    // Handles are numbered row by row: 0 to 2 along the top, 3 and 4 at the left and right, 5 to 7
    // along the bottom. TrackResize relies on the same numbering.
    static const LPCSTR kCursors[8] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE,
                                       IDC_SIZEWE,   IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE};
    return handle >= 0 && handle < 8 ? kCursors[handle] : IDC_ARROW;
}

// Keyboard and mouse messages that arrive while a tracking loop runs belong
// to the gesture being tracked.
void DropInputMessages()
{
    // The loops poll keys and cursor themselves, so nothing they need is lost. Left in the queue,
    // these messages would be handled after the gesture as new input. The button's release is
    // dropped too, so no code may wait for it.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

RECT Normalized(POINT a, POINT b)
{
    // A drag may go in either direction: the points (50, 80) and (20, 100) give left 20, top 80,
    // right 50, bottom 100.
    RECT r = {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y};
    return r;
}

void ClampToArea(RECT* r, const RECT& area)
{
    // Each edge is held on its own side only, so the rectangle has to overlap the area or it would
    // come out inverted. The rubber band does, since it contains a start point that LeftDown found
    // inside designArea.
    r->left = r->left < area.left ? area.left : r->left;
    r->top = r->top < area.top ? area.top : r->top;
    r->right = r->right > area.right ? area.right : r->right;
    r->bottom = r->bottom > area.bottom ? area.bottom : r->bottom;
}

// An outline drawn so that drawing it again erases it.
void DrawOutline(HDC dc, const RECT& r)
{
    // The hollow brush leaves the inside untouched, and the NOT-XOR mode restores the pixels on a
    // second drawing. The pen has to be selected out of the device context before it is deleted.
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    int oldMode = SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SetROP2(dc, oldMode);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void DrawOutlines(HDC dc, const SArray<RECT>& outlines)
{
    for (int i = 0; i < outlines.GetCount(); ++i)
        DrawOutline(dc, outlines.Get(i));
}

bool SameRects(const SArray<RECT>& a, const SArray<RECT>& b)
{
    // Rectangles are compared index by index, so both lists must be built in the same record
    // order, as TrackMove does from its copied list.
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i) {
        if (!EqualRect(&a.Get(i), &b.Get(i)))
            return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- selection

void SDialogEditor::SelectOnly(_SCtrl* record)
{
    // The previous first record is read before the list is emptied. A null record leaves nothing
    // selected, and OnSelectionChanged runs even if the same record is selected again.
    _SCtrl* previous = FirstSelected();
    selection.RemoveAll();
    if (record)
        selection.Add(record);
    OnSelectionChanged(previous, record);
}

bool SDialogEditor::AddToSelection(_SCtrl* record)
{
    // A record is held at most once in the selection, which lets the removal code delete each
    // entry without meeting it twice. Redraw and notification are left to the caller.
    if (!record || selection.Find(record) >= 0)
        return false;
    selection.Add(record);
    return true;
}

bool SDialogEditor::RemoveFromSelection(_SCtrl* record)
{
    int index = selection.Find(record);
    if (index < 0)
        return false;
    selection.Remove(index);
    return true;
}

bool SDialogEditor::MakeReference(_SCtrl* record)
{
    int index = record ? selection.Find(record) : -1;
    if (index < 0 || record == dialog)
        return false;
    // The record trades places with index 0 and the others keep theirs: A, B, C with C as
    // reference becomes C, B, A. For a record that is already first, the swap changes nothing and
    // still returns true.
    _SCtrl* first = selection.Get(0);
    selection.Get(0) = record;
    selection.Get(index) = first;
    return true;
}

void SDialogEditor::SelectAll()
{
    _SCtrl* previous = FirstSelected();
    selection.RemoveAll();
    SArray<_SCtrl*> hidden;
    GetHiddenControls(&hidden);
    // Controls on tab pages that are not showing are left out, so that later moves and deletes
    // touch only what the user sees.
    for (int i = 0; i < controls.GetCount(); ++i) {
        if (hidden.Find(controls.Get(i)) < 0)
            selection.Add(controls.Get(i));
    }
    if (m_hwnd)
        Redraw();
    if (FirstSelected() != previous)
        OnSelectionChanged(previous, FirstSelected());
}

bool SDialogEditor::IsSelectionLocked() const
{
    // One locked record is enough to hold the whole group, because a move applies to all of it.
    for (int i = 0; i < selection.GetCount(); ++i) {
        if (selection.Get(i)->IsLocked)
            return true;
    }
    return false;
}

void SDialogEditor::ChangedSelection(_SCtrl* previousFirst, int previousCount)
{
    // The arguments are the values from before the change. A change that keeps both the first
    // record and the count is not reported.
    if (FirstSelected() != previousFirst || selection.GetCount() != previousCount)
        OnSelectionChanged(previousFirst, FirstSelected());
}

// ---------------------------------------------------------------- hidden controls and hits

void SDialogEditor::GetHiddenControls(SArray<_SCtrl*>* out) const
{
    if (!out)
        return;
    // Records are appended; the caller has to pass an empty list if it wants only the hidden ones.
    for (int i = 0; i < controls.GetCount(); ++i) {
        if (IsHidden(controls.Get(i)))
            out->Add(controls.Get(i));
    }
}

bool SDialogEditor::IsHidden(const _SCtrl* record) const
{
    bool listed = false;
    for (int t = 0; t < controls.GetCount(); ++t) {
        const _SCtrl* tab = controls.Get(t);
        if (tab->Kind != KIND_TAB || tab == record)
            continue;
        SStringArray numbers;
        // The list holds pairs of page and control id. With "0 12 1 15" and page 1 showing, the
        // control with id 12 is hidden and the one with id 15 is shown. The loop condition ignores
        // an odd number left at the end.
        numbers.Split(tab->GetProperty("TAB_CHILDREN_PRIVATE").GetBuffer(), " ");
        int current = tab->GetIntProperty("TAB_SELECTION");
        for (int i = 0; i + 1 < numbers.GetCount(); i += 2) {
            if (atoi(numbers.Get(i + 1).GetBuffer()) != record->Id)
                continue;
            // Being on the showing page of one tab outweighs any other listing. A control that no
            // tab lists is never hidden.
            if (atoi(numbers.Get(i).GetBuffer()) == current)
                return false;
            listed = true;
        }
    }
    return listed;
}

SDialogEditor::_SCtrl* SDialogEditor::HitTest(POINT p) const
{
    SArray<_SCtrl*> hidden;
    GetHiddenControls(&hidden);
    // The search runs backwards, so of two overlapping controls the later one in the list is hit.
    for (int i = controls.GetCount() - 1; i >= 0; --i) {
        _SCtrl* record = controls.Get(i);
        if (hidden.Find(record) >= 0)
            continue;
        RECT r = ShownRect(record);
        // Such a combo can be hit only in its top 24 pixels. A record 120 high leaves the lower 96
        // to whatever lies beneath it.
        if (record->Kind == KIND_COMBO && (record->Style & 0x2) && r.bottom > r.top + 24)
            r.bottom = r.top + 24;
        if (!PtInRect(&r, p))
            continue;
        if (record->Kind == KIND_GROUP) {
            // A group is hit only on its frame, 20 pixels at the top and 10 on the other sides, so
            // the controls inside can be reached. A group 15 wide would give an inner right edge
            // left of its inner left one; the limits below make the inner part empty instead, and
            // the whole group can be hit.
            RECT inner = {r.left + 10, r.top + 20, r.right - 10, r.bottom - 10};
            if (inner.right < r.left + 10)
                inner.right = r.left + 10;
            if (inner.bottom < r.top + 20)
                inner.bottom = r.top + 20;
            if (PtInRect(&inner, p))
                continue;
        }
        return record;
    }
    // The dialog comes last, so it is returned only where no control was hit.
    if (dialog) {
        RECT r = ShownRect(dialog);
        if (PtInRect(&r, p))
            return dialog;
    }
    return nullptr;
}

// ---------------------------------------------------------------- removing

bool SDialogEditor::RemoveControl(_SCtrl* record, bool ask)
{
    int index = record ? controls.Find(record) : -1;
    if (index < 0)
        return false;
    // The record leaves the selection and the change is announced while it still exists, so no
    // listener is handed a deleted record as the previous one.
    if (selection.Find(record) >= 0) {
        _SCtrl* previous = FirstSelected();
        RemoveFromSelection(record);
        OnSelectionChanged(previous, FirstSelected());
    }
    if (ask && !CanRemoveControl(record))
        return false;
    // The hooks called above may have changed the list, so the first index cannot be used any
    // more.
    index = controls.Find(record);
    if (index < 0)
        return false;
    controls.Remove(index);
    delete record;
    return true;
}

void SDialogEditor::RemoveAllControls()
{
    bool dialogSelected = dialog && selection.Find(dialog) >= 0;
    // The selection is emptied before the records are deleted, otherwise it would keep pointers to
    // freed memory. The dialog is not among the deleted records and goes back in if it was
    // selected.
    selection.RemoveAll();
    if (dialogSelected)
        selection.Add(dialog);
    controls.DeleteAll();
}

bool SDialogEditor::DeleteSelection()
{
    _SCtrl* first = FirstSelected();
    if (!first || first == dialog)
        return false;
    // The state has to be saved before anything is removed. If the owner refuses the first record,
    // nothing is deleted and the saved step is dropped again.
    PushUndo();
    RemoveFromSelection(first);
    OnSelectionChanged(first, nullptr);
    if (!CanRemoveControl(first)) {
        DropLastUndo();
        return false;
    }
    // The index is looked up after CanRemoveControl, since the owner's code may have altered the
    // list.
    int index = controls.Find(first);
    if (index >= 0) {
        controls.Remove(index);
        delete first;
    }
    // The owner is asked once per record; what it refuses stays.
    SArray<_SCtrl*> rest;
    for (int i = 0; i < selection.GetCount(); ++i)
        rest.Add(selection.Get(i));
    selection.RemoveAll();
    for (int i = 0; i < rest.GetCount(); ++i) {
        _SCtrl* record = rest.Get(i);
        // The first search makes sure that the record still exists before the owner sees it, as a
        // hook for an earlier record may have removed it. The search is repeated after the hook
        // for the same reason.
        if (controls.Find(record) >= 0 && CanRemoveControl(record)) {
            int at = controls.Find(record);
            if (at >= 0) {
                controls.Remove(at);
                delete record;
            }
        }
    }
    // A hook may have selected something while the records were being deleted, so the list is
    // emptied once more.
    selection.RemoveAll();
    Changed(false);
    return true;
}

// ---------------------------------------------------------------- tools and placing

bool SDialogEditor::SetTool(int tool)
{
    if (tool == currentTool)
        return false;
    // -1 stands for no tool. Numbers from 1 to 35 are accepted, 0 and the rest are refused, and
    // the result is true only when the tool really changed.
    if (tool == -1) {
        currentTool = -1;
        ClearCursor();
        return true;
    }
    if (tool < 1 || tool > 35)
        return false;
    currentTool = tool;
    if (m_hwnd) {
        SetCursor(LoadCursorA(nullptr, IDC_CROSS));
        cursorSet = 1;
    }
    return true;
}

void SDialogEditor::ClearCursor()
{
    // cursorSet remembers that the designer put up its own cursor. MouseMove calls this often, and
    // without the test each call would reset the cursor.
    if (!cursorSet)
        return;
    cursorSet = 0;
    if (!m_hwnd)
        return;
    SetCursor(nullptr);
    // Moving the cursor onto itself makes the default cursor show at once.
    POINT p;
    if (::GetCursorPos(&p))
        SetCursorPos(p.x, p.y);
}

void SDialogEditor::SetHandleCursor(int handle)
{
    // The Win32 call shows the cursor at once, without waiting for the next mouse message.
    SetCursor(LoadCursorA(nullptr, HandleCursor(handle)));
    ::SetCursor(LoadCursorA(nullptr, HandleCursor(handle)));
    cursorSet = 1;
}

void SDialogEditor::PlaceControl(int kind, POINT point)
{
    PushUndo();
    _SCtrl source;
    source.Kind = short(kind);
    POINT at = WindowToDialog(point.x, point.y);
    // With snapping on and a grid width of 10, a press at 37 places the control at 30.
    source.X = Saturate(snapToGrid ? RoundDown(at.x, gridWidth) : at.x);
    source.Y = Saturate(snapToGrid ? RoundDown(at.y, gridHeight) : at.y);
    // The undo step was saved ahead of the insertion and would stand for no change if that fails,
    // so it is dropped. The tool stays chosen for another try; only a success releases it.
    if (!AddControl(&source, true, false, false)) {
        DropLastUndo();
        return;
    }
    SetTool(-1);
    if (toolbox)
        toolbox->SelectButton(0, 0);
    Changed(false);
}

void SDialogEditor::PlaceExternControl(int index)
{
    if (index < 0 || index >= externNames.GetCount())
        return;
    // LeftDown stored the point in screen coordinates before showing the menu, so it is turned
    // back into client coordinates. The layout is computed again because the choice is handled
    // later than the press.
    POINT point = externMenuPoint;
    if (m_hwnd)
        ::ScreenToClient(m_hwnd, &point);
    ComputeLayout();
    POINT at = WindowToDialog(point.x, point.y);
    PushUndo();
    _SCtrl source;
    source.Kind = KIND_EXTERN;
    source.X = Saturate(snapToGrid ? RoundDown(at.x, gridWidth) : at.x);
    source.Y = Saturate(snapToGrid ? RoundDown(at.y, gridHeight) : at.y);
    // Names and file names run in parallel: the same index must mean the same module in both
    // lists.
    source.SetProperty("EXTERN_NAME", externNames.Get(index).GetBuffer());
    source.SetProperty("EXTERN_FILENAME", externFiles.Get(index).GetBuffer());
    if (!AddControl(&source, true, false, false)) {
        DropLastUndo();
        return;
    }
    Changed(false);
}

void SDialogEditor::Changed(bool refillSheet)
{
    // Edits end here after the records were changed. The sheet is refilled only on request; the
    // arrow keys pass false and update just two rows through SetSheetPosition.
    if (m_hwnd)
        Redraw();
    NotifyParent(0);
    if (refillSheet)
        FillPropertySheet(FirstSelected());
}

// ---------------------------------------------------------------- mouse

void SDialogEditor::LeftDown(POINT p, WPARAM keys)
{
    if (!documentOpen)
        return;
    SetFocus();
    // The layout must be current before designArea is tested and before any point is converted.
    ComputeLayout();
    if (!PtInRect(&designArea, p))
        return;
    // A module control needs a choice first. The press only opens the menu, and PlaceExternControl
    // does the placing afterwards. The tool is released beforehand, so a menu closed without a
    // choice leaves no tool active.
    if (currentTool == KIND_EXTERN) {
        SetTool(-1);
        if (toolbox)
            toolbox->SelectButton(0, 0);
        if (externNames.GetCount() == 0) {
            Warn("?NOEXTERN");
            return;
        }
        externMenuPoint = p;
        ::ClientToScreen(m_hwnd, &externMenuPoint);
        externMenu.TrackPopup(externMenuPoint.x, externMenuPoint.y, 0, m_hwnd);
        return;
    }
    if (currentTool >= 1) {
        PlaceControl(currentTool, p);
        return;
    }
    _SCtrl* first = FirstSelected();
    int count = selection.GetCount();
    // Handles are tried before the controls, so a handle that lies over a neighbour still sizes
    // the selected record. Only the first selected record is asked for handles.
    if (first) {
        POINT offset = DialogToWindow(0, 0);
        for (int h = 0; h < 8; ++h) {
            RECT r = first->GetHandleRect(h);
            OffsetRect(&r, offset.x, offset.y);
            if (!PtInRect(&r, p))
                continue;
            // TrackResize works on exactly one record, so the rest of a group is dropped first.
            // The listeners hear of it only if there was a group.
            selection.RemoveAll();
            selection.Add(first);
            Redraw();
            if (count > 1)
                OnSelectionChanged(first, first);
            TrackResize(p, h);
            return;
        }
    }
    // Ctrl counts if either the message's own flags or the key state belonging to the message has
    // it.
    bool ctrl = (keys & MK_CONTROL) != 0 || IsKeyHeld(VK_CONTROL);
    _SCtrl* hit = HitTest(p);
    if (!hit || hit == dialog) {
        // A press on empty ground selects the dialog before the band starts. An abandoned band
        // therefore leaves the dialog selected.
        selection.RemoveAll();
        if (dialog)
            selection.Add(dialog);
        Redraw();
        OnSelectionChanged(first, dialog);
        TrackRubberBand(p);
        return;
    }
    if (selection.Find(hit) >= 0) {
        if (ctrl) {
            RemoveFromSelection(hit);
            Redraw();
            OnSelectionChanged(first, FirstSelected());
            return;
        }
        // A plain press on a selected control keeps the group, so that it can be dragged as a
        // whole; the pressed control only becomes the reference.
        MakeReference(hit);
    } else if (ctrl) {
        // The dialog cannot be moved along with controls, so a Ctrl press that follows it starts a
        // new group instead of joining it.
        if (count == 1 && first == dialog)
            selection.RemoveAll();
        selection.Add(hit);
        MakeReference(hit);
    } else {
        selection.RemoveAll();
        selection.Add(hit);
    }
    Redraw();
    // The change is announced before TrackMove, which does not return until the button is
    // released.
    ChangedSelection(first, count);
    TrackMove(p);
}

void SDialogEditor::RightDown(POINT p)
{
    if (!documentOpen)
        return;
    SetFocus();
    ComputeLayout();
    if (!PtInRect(&designArea, p))
        return;
    _SCtrl* first = FirstSelected();
    int count = selection.GetCount();
    _SCtrl* hit = HitTest(p);
    if (!hit)
        hit = dialog;
    // A right press on a selected control keeps the group for the context menu; elsewhere it
    // selects what was hit. Without a dialog the hit may be null, and the selection is then left
    // empty.
    if (selection.Find(hit) < 0) {
        selection.RemoveAll();
        if (hit)
            selection.Add(hit);
    } else {
        MakeReference(hit);
    }
    Redraw();
    ChangedSelection(first, count);
    ShowContextMenu(p);
}

void SDialogEditor::DoubleClick(POINT p)
{
    if (!documentOpen)
        return;
    ComputeLayout();
    // No hit test is needed: the first press of the double click has already made its choice of
    // selection.
    if (PtInRect(&designArea, p) && FirstSelected())
        OnControlDoubleClick(FirstSelected());
}

void SDialogEditor::MouseMove(POINT p)
{
    if (!documentOpen)
        return;
    ComputeLayout();
    if (rulersShown && m_hwnd) {
        HDC dc = GetDC(m_hwnd);
        DrawRulerGuides(&p, dc, nullptr);
        ReleaseDC(m_hwnd, dc);
    }
    _SCtrl* first = FirstSelected();
    // With a tool chosen the cross cursor has to stay, and without a selection there are no
    // handles to look for.
    if (currentTool != -1 || !first)
        return;
    POINT offset = DialogToWindow(0, 0);
    for (int h = 0; h < 8; ++h) {
        RECT r = first->GetHandleRect(h);
        OffsetRect(&r, offset.x, offset.y);
        if (PtInRect(&r, p)) {
            SetHandleCursor(h);
            return;
        }
    }
    ClearCursor();
}

// ---------------------------------------------------------------- tracking

void SDialogEditor::TrackRubberBand(POINT start)
{
    bool dialogWasSelected = FirstSelected() == dialog;
    _SCtrl* firstAtStart = FirstSelected();
    bool drawn = false, cancelled = false;
    RECT last = {};
    HDC dc = GetDC(m_hwnd);
    // The loop polls instead of waiting for messages. The window is tested on each round, since
    // PeekMessage also delivers sent messages and one of them may destroy it.
    while (m_hwnd && IsKeyDown(VK_LBUTTON)) {
        DropInputMessages();
        if (IsKeyDown(VK_ESCAPE)) {
            cancelled = true;
            break;
        }
        POINT now;
        GetCursorPos(&now);
        RECT band = Normalized(start, now);
        ClampToArea(&band, designArea);
        // Drawing happens only when the band has changed, which avoids flicker. The old outline is
        // drawn again first, which erases it.
        if (!drawn || !EqualRect(&band, &last)) {
            if (drawn)
                DrawOutline(dc, last);
            DrawOutline(dc, band);
            DrawRulerGuides(&now, dc, nullptr);
            last = band;
            drawn = true;
        }
        // The pause keeps the polling from taking a whole processor core.
        Sleep(10);
    }
    if (m_hwnd)
        ReleaseDC(m_hwnd, dc);
    if (!m_hwnd)
        return;
    if (cancelled || !drawn) {
        Redraw();
        return;
    }
    // The band was tracked in window coordinates, while records are stored relative to the dialog,
    // so both corners are converted before the comparison.
    POINT topLeft = WindowToDialog(last.left, last.top), bottomRight = WindowToDialog(last.right, last.bottom);
    RECT area = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    selection.RemoveAll();
    SArray<_SCtrl*> hidden;
    GetHiddenControls(&hidden);
    for (int i = 0; i < controls.GetCount(); ++i) {
        _SCtrl* r = controls.Get(i);
        if (hidden.Find(r) >= 0)
            continue;
        int right = r->X + r->Width, bottom = r->Y + r->Height;
        // A control must lie wholly inside; touching edges count. A band from 0 to 100 takes a
        // control at 10 that is 90 wide, but not one that is 91 wide.
        bool inside = r->X >= area.left && r->Y >= area.top && right <= area.right && bottom <= area.bottom;
        if (inside)
            selection.Add(r);
    }
    // A band that caught nothing falls back to the dialog.
    if (selection.GetCount() == 0 && dialogWasSelected && dialog)
        selection.Add(dialog);
    Redraw();
    OnSelectionChanged(firstAtStart, FirstSelected());
}

void SDialogEditor::TrackMove(POINT start)
{
    _SCtrl* first = FirstSelected();
    if (!first || first == dialog || IsSelectionLocked())
        return;
    // The records being moved; an owner hook that removes one ends the loop.
    SArray<_SCtrl*> moving;
    for (int i = 0; i < selection.GetCount(); ++i)
        moving.Add(selection.Get(i));
    SArray<RECT> drawnOutlines;
    bool drawn = false, cancelled = false;
    POINT offset = {0, 0};
    HDC dc = GetDC(m_hwnd);
    while (m_hwnd && IsKeyDown(VK_LBUTTON)) {
        // Input is dropped on each round, so nothing queues up behind the drag.
        DropInputMessages();
        if (IsKeyDown(VK_ESCAPE)) {
            cancelled = true;
            break;
        }
        POINT now;
        GetCursorPos(&now);
        // The offset is measured from the press and not from the last round, so rounding errors do
        // not add up.
        POINT next = {now.x - start.x, now.y - start.y};
        bool ctrl = IsKeyDown(VK_CONTROL);
        SArray<RECT> outlines;
        for (int i = 0; i < moving.GetCount(); ++i) {
            _SCtrl* r = moving.Get(i);
            // The search compares pointers only and comes before the record is read, since it may
            // already have been deleted.
            if (controls.Find(r) < 0) {
                cancelled = true;
                break;
            }
            // The target is rounded, not the distance: an X of 13 dragged by 9 with step 5 goes to
            // 20.
            int x = RoundDown(r->X + next.x, GetStepX(ctrl)), y = RoundDown(r->Y + next.y, GetStepY(ctrl));
            POINT at = DialogToWindow(x, y);
            if (at.x < designArea.left)
                at.x = designArea.left;
            if (at.y < designArea.top)
                at.y = designArea.top;
            RECT outline = {at.x, at.y, at.x + r->Width, at.y + r->Height};
            outlines.Add(outline);
        }
        // The break above left only the inner loop. This one ends the tracking before a
        // half-filled list is drawn.
        if (cancelled)
            break;
        if (!drawn || !SameRects(outlines, drawnOutlines)) {
            if (drawn)
                DrawOutlines(dc, drawnOutlines);
            DrawOutlines(dc, outlines);
            DrawRulerGuides(&now, dc, nullptr);
            drawnOutlines = outlines;
            drawn = true;
        }
        offset = next;
        Sleep(10);
    }
    if (m_hwnd)
        ReleaseDC(m_hwnd, dc);
    if (!m_hwnd)
        return;
    // A press without movement is only a selection, so it must not leave an undo step. The redraw
    // wipes away any outline.
    if (cancelled || !drawn || (offset.x == 0 && offset.y == 0)) {
        Redraw();
        return;
    }
    PushUndo();
    // Ctrl is read once more at the end, and the same rounding as for the outlines is applied to
    // the last tracked offset.
    bool ctrl = IsKeyDown(VK_CONTROL);
    int sx = GetStepX(ctrl), sy = GetStepY(ctrl);
    for (int i = 0; i < selection.GetCount(); ++i) {
        _SCtrl* r = selection.Get(i);
        r->X = Saturate(RoundDown(r->X + offset.x, sx));
        r->Y = Saturate(RoundDown(r->Y + offset.y, sy));
    }
    Changed(true);
}

void SDialogEditor::TrackResize(POINT start, int handle)
{
    if (selection.GetCount() != 1 || handle < 0 || handle > 7)
        return;
    _SCtrl* record = selection.Get(0);
    if (record->IsLocked)
        return;
    SetHandleCursor(handle);
    // A corner handle sets two of the flags and a side handle one: 0 moves left and top, 1 only
    // the top, 4 only the right edge.
    bool movesLeft = handle == 0 || handle == 3 || handle == 5;
    bool movesRight = handle == 2 || handle == 4 || handle == 7;
    bool movesTop = handle <= 2;
    bool movesBottom = handle >= 5;
    RECT initial = ShownRect(record);
    RECT last = initial;
    bool drawn = false, cancelled = false;
    HDC dc = GetDC(m_hwnd);
    while (m_hwnd && IsKeyDown(VK_LBUTTON)) {
        DropInputMessages();
        // The dialog is exempt from the search because it is not kept in controls.
        if (IsKeyDown(VK_ESCAPE) || (record != dialog && controls.Find(record) < 0)) {
            cancelled = true;
            break;
        }
        POINT now;
        GetCursorPos(&now);
        int dx = now.x - start.x, dy = now.y - start.y;
        // Each round starts from the rectangle at the press, so the full distance is applied
        // exactly once.
        RECT r = initial;
        if (movesLeft)
            r.left += dx;
        if (movesRight)
            r.right += dx;
        if (movesTop)
            r.top += dy;
        if (movesBottom)
            r.bottom += dy;
        bool ctrl = IsKeyDown(VK_CONTROL);
        int sx = GetStepX(ctrl), sy = GetStepY(ctrl);
        // The grid belongs to the dialog, so the corners are rounded in its coordinates and then
        // turned back for drawing.
        POINT a = WindowToDialog(r.left, r.top), b = WindowToDialog(r.right, r.bottom);
        a.x = RoundDown(a.x, sx);
        a.y = RoundDown(a.y, sy);
        b.x = RoundDown(b.x, sx);
        b.y = RoundDown(b.y, sy);
        POINT wa = DialogToWindow(a.x, a.y), wb = DialogToWindow(b.x, b.y);
        ::SetRect(&r, wa.x, wa.y, wb.x, wb.y);
        // A dragged edge stops 10 pixels before the opposite edge's starting place. For a record
        // from 100 to 150, dragging the right edge to 90 gives 110, and dragging the left edge to
        // 200 gives 140. The rectangle thus never turns inside out.
        if (r.right < initial.left + 10)
            r.right = initial.left + 10;
        if (r.bottom < initial.top + 10)
            r.bottom = initial.top + 10;
        if (r.left > initial.right - 10)
            r.left = initial.right - 10;
        if (r.top > initial.bottom - 10)
            r.top = initial.bottom - 10;
        if (!drawn || !EqualRect(&r, &last)) {
            if (drawn)
                DrawOutline(dc, last);
            DrawOutline(dc, r);
            DrawRulerGuides(&now, dc, nullptr);
            last = r;
            drawn = true;
        }
        Sleep(10);
    }
    if (m_hwnd)
        ReleaseDC(m_hwnd, dc);
    if (!m_hwnd)
        return;
    // Going back to the starting size counts as no change and saves no undo step.
    if (cancelled || !drawn || EqualRect(&last, &initial)) {
        Redraw();
        ClearCursor();
        return;
    }
    // The undo step is taken while the record still has its old position and size.
    PushUndo();
    POINT a = WindowToDialog(last.left, last.top), b = WindowToDialog(last.right, last.bottom);
    record->X = Saturate(a.x);
    record->Y = Saturate(a.y);
    record->Width = Saturate(std::abs(b.x - a.x));
    record->Height = Saturate(std::abs(b.y - a.y));
    // The preview window stays at 0, 0 and only its size follows the record.
    if (record->Window)
        record->Window->Move(0, 0, record->Width, record->Height, true);
    Changed(true);
    ClearCursor();
}

// ---------------------------------------------------------------- keyboard

void SDialogEditor::KeyDown(WPARAM key)
{
    if (!documentOpen)
        return;
    bool ctrl = IsKeyHeld(VK_CONTROL), shift = IsKeyHeld(VK_SHIFT);
    if (key == VK_TAB) {
        TabToNext();
        return;
    }
    // The four arrow keys have consecutive codes from VK_LEFT to VK_DOWN, so one range test covers
    // them. Tab was handled before it.
    if (key < VK_LEFT || key > VK_DOWN)
        return;
    if (shift)
        SizeWithKey(key, ctrl);
    else
        MoveWithKey(key, ctrl);
}

void SDialogEditor::TabToNext()
{
    if (selection.GetCount() != 1 || controls.GetCount() == 0)
        return;
    _SCtrl* current = selection.Get(0);
    SArray<_SCtrl*> hidden;
    GetHiddenControls(&hidden);
    _SCtrl* found = nullptr;
    int count = controls.GetCount();
    // The dialog counts as index -1, so the first step from it reaches control 0.
    int start = current == dialog ? -1 : controls.Find(current);
    // From the first control the search ends at the end of the list;
    // otherwise it wraps, but never back to the selected control.
    int steps = current == dialog || start == 0 ? count - start - 1 : count - 1;
    // With five controls, the search from index 3 tries 4, 0, 1, 2; from index 0 it tries 1 to 4,
    // and from the dialog 0 to 4. Controls on hidden tab pages are passed over.
    for (int n = 1; n <= steps && !found; ++n) {
        _SCtrl* candidate = controls.Get((start + n) % count);
        if (candidate != current && hidden.Find(candidate) < 0)
            found = candidate;
    }
    if (!found)
        return;
    selection.RemoveAll();
    selection.Add(found);
    Redraw();
    if (found != current)
        OnSelectionChanged(current, found);
}

void SDialogEditor::SetSheetPosition(const char* keyA, int a, const char* keyB, int b)
{
    if (!propertySheet || !propertySheet->GetHandle())
        return;
    int group = propertySheet->FindGroup("$POSITION");
    if (group < 0)
        return;
    SString text;
    // Just the texts of the two rows are replaced, which spares a full refill of the sheet at each
    // key press. A missing row is skipped, and the record is not written from here.
    if (SPropertyCtrl::_SItem* item = propertySheet->FindItem(group, keyA)) {
        text.Format("%d", a);
        item->text = text;
    }
    if (SPropertyCtrl::_SItem* item = propertySheet->FindItem(group, keyB)) {
        text.Format("%d", b);
        item->text = text;
    }
    propertySheet->Redraw();
}

void SDialogEditor::SizeWithKey(WPARAM key, bool ctrl)
{
    if (selection.GetCount() != 1 || selection.Get(0)->IsLocked)
        return;
    _SCtrl* r = selection.Get(0);
    PushUndo();
    int sx = GetStepX(ctrl), sy = GetStepY(ctrl);
    // Shrinking needs a size above 10 before the step is taken. Growing is held at 32767 by
    // Saturate.
    if (key == VK_UP && r->Height > 10)
        r->Height = Saturate(r->Height - sy);
    else if (key == VK_DOWN)
        r->Height = Saturate(r->Height + sy);
    else if (key == VK_LEFT && r->Width > 10)
        r->Width = Saturate(r->Width - sx);
    else if (key == VK_RIGHT)
        r->Width = Saturate(r->Width + sx);
    if (r->Window)
        r->Window->Move(0, 0, r->Width, r->Height, true);
    Changed(false);
    SetSheetPosition("WIDTH", r->Width, "HEIGHT", r->Height);
}

void SDialogEditor::MoveWithKey(WPARAM key, bool ctrl)
{
    _SCtrl* first = FirstSelected();
    if (!first || first == dialog || IsSelectionLocked())
        return;
    PushUndo();
    // An arrow key moves along one axis, so the other distance is 0.
    int dx = key == VK_LEFT ? -GetStepX(ctrl) : key == VK_RIGHT ? GetStepX(ctrl) : 0;
    int dy = key == VK_UP ? -GetStepY(ctrl) : key == VK_DOWN ? GetStepY(ctrl) : 0;
    for (int i = 0; i < selection.GetCount(); ++i) {
        _SCtrl* r = selection.Get(i);
        // The same distance is added to each record without rounding to the grid, so the gaps
        // within the group stay as they are unless a coordinate reaches the 16-bit limit.
        r->X = Saturate(r->X + dx);
        r->Y = Saturate(r->Y + dy);
    }
    Changed(false);
    SetSheetPosition("X", first->X, "Y", first->Y);
}

// ---------------------------------------------------------------- window

void SDialogEditor::UpdateScrollRanges()
{
    if (!m_hwnd)
        return;
    RECT client;
    ::GetClientRect(m_hwnd, &client);
    // The client size is passed along with the fixed range 0 to 2000, so this has to run again
    // after each change of size.
    SetScrollRange(client.right - client.left, false, 0, kScrollLimit, true);
    SetScrollRange(client.bottom - client.top, true, 0, kScrollLimit, true);
}

void SDialogEditor::OnUndo()
{
    // A failed undo changes nothing, so there is neither a redraw nor a message to the parent; cut
    // and paste follow the same rule.
    if (Undo())
        Changed(false);
}

void SDialogEditor::OnCut()
{
    if (Cut())
        Changed(false);
}

void SDialogEditor::OnCopy() { Copy(); }

void SDialogEditor::OnPaste()
{
    if (Paste())
        Changed(false);
}

void SDialogEditor::OnDelete() { DeleteSelection(); }

void SDialogEditor::OnSelectAll() { SelectAll(); }

void SDialogEditor::OnEscape()
{
    // The first record is read before the list is emptied, because the listeners need it as the
    // previous one. The dialog is deselected too.
    _SCtrl* previous = FirstSelected();
    selection.RemoveAll();
    OnSelectionChanged(previous, nullptr);
    if (m_hwnd)
        Redraw();
}

LRESULT SDialogEditor::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        SetCommandMask(kEditCommands);
        SetBackColor(0xFF000000);
        SetScrollSteps(5, 50, 5, false);
        SetScrollSteps(5, 50, 5, true);
        // Both menus are created before RebuildExternMenu runs below, which needs a menu to fill.
        contextMenu.CreatePopup(m_hwnd);
        externMenu.CreatePopup(m_hwnd);
        Reset(false);
        // Module controls given before the window existed get their menu now.
        RebuildExternMenu();
        break;
    case WM_SIZE:
        // The layout is brought up to date before the scroll ranges are set.
        ComputeLayout();
        UpdateScrollRanges();
        break;
    case WM_ERASEBKGND:
        // The device context is taken from lParam, and a message with zero there paints nothing
        // here. The rulers are painted after the surface and so lie on top of it.
        if (lParam && documentOpen) {
            HDC dc = reinterpret_cast<HDC>(lParam);
            ComputeLayout();
            PaintSurface(dc);
            if (rulersShown)
                PaintRulers(dc);
        }
        break;
    case WM_GETDLGCODE:
        // Without this answer a surrounding dialog would use Tab and the arrow keys for its own
        // navigation, and KeyDown would not see them.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB;
    case WM_KEYDOWN:
        KeyDown(wParam);
        break;
    case WM_MOUSEMOVE:
        MouseMove(PointOf(lParam));
        break;
    case WM_LBUTTONDOWN:
        LeftDown(PointOf(lParam), wParam);
        break;
    case WM_LBUTTONDBLCLK:
        DoubleClick(PointOf(lParam));
        break;
    case WM_RBUTTONDOWN:
        RightDown(PointOf(lParam));
        break;
    case WM_MOUSEWHEEL:
        // Each wheel message scrolls by 50 whatever its distance; a negative one, towards the
        // user, scrolls down. It returns at once, so the base class does not handle the wheel a
        // second time.
        SetScrollPos(GetVScrollPos() + (short(HIWORD(wParam)) < 0 ? kWheelStep : -kWheelStep), true, true);
        Redraw();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case SWM_HSCROLLED:
    case SWM_VSCROLLED:
    case SBR_END:
        Redraw();
        break;
    case SWM_MOUSE_ENTER:
    case SWM_MOUSE_LEAVE: {
        // A point outside the client area stands for no position when the mouse enters or leaves.
        POINT none = {-1, -1};
        MouseMove(none);
        break;
    }
    case SCM_MENU:
        MenuCommand(int(lParam));
        break;
    default:
        break;
    }
    // Cases that end with break also reach the base class; only the dialog code and the wheel
    // answer on their own.
    return SWnd::OnMessage(msg, wParam, lParam);
}
