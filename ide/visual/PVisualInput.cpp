// The routine view's input: clicks and the selection they make, dragging
// lines, keys, and the edit commands with the document's code clipboard.
#include "PVisual.h"

#include "PApp.h"
#include "PVisualCode.h"
#include "PVisualDesigner.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "SCursor.h"
#include "STreeCtrl.h"
#include "SWndApp.h"
#include "VisualHost.h"

namespace {

// The values are bits: Shift is 1, Ctrl is 2 and both together are 3, so m >= KEYS_CTRL below
// means that Ctrl is held, with or without Shift. The other tests compare for equality and so tell
// Ctrl alone from Ctrl with Shift.
enum
{
    KEYS_NONE = 0,
    KEYS_SHIFT = 1,
    KEYS_CTRL = 2,
    KEYS_BOTH = 3
};

// Each standard cursor is set up on its first use and kept in a static array, so the handle
// outlives the call that asked for it. The kind indexes the array unchecked and has to lie below
// CURSOR_KIND_COUNT.
HCURSOR StandardCursor(int kind)
{
    static SCursor cursors[CURSOR_KIND_COUNT];
    SCursor& cursor = cursors[kind];
    if (!cursor.GetHandle())
        cursor.SetStandard(kind);
    return cursor.GetHandle();
}

}  // namespace

// ---------------------------------------------------------------- selection

int PVisual::GetSelectedLines(SArray<PVisualCode*>* list)
{
    return m_currentRoutine ? m_currentRoutine->CollectSelected(list, true) : 0;
}

// The node may be null: DropLines and OnDelete pass null when there is no line to select.
void PVisual::SelectLine(PVisualCode* node, bool clearFirst, bool childrenOnly)
{
    if (m_currentRoutine)
        m_currentRoutine->Select(node, clearFirst, childrenOnly);
}

void PVisual::SetCurrentLine(PVisualCode* node)
{
    if (m_currentRoutine)
        m_currentRoutine->SetCurrentLine(node);
}

void PVisual::ClearSelection()
{
    if (m_currentRoutine)
        m_currentRoutine->DeselectAll();
}

// Null also when no routine is open, so a line returned from here proves that m_currentRoutine is
// set; MoveLine counts on that.
PVisualCode* PVisual::GetCurrentLine() const
{
    return m_currentRoutine ? m_currentRoutine->GetCurrentLine() : nullptr;
}

void PVisual::ClearCodeClipboard()
{
    m_codeClipboard.DeleteAll();
}

bool PVisual::Confirm()
{
    return m_host->Confirm("Confirmation", "Are you sure to want to do that?");
}

// ---------------------------------------------------------------- clicks

void PVisual::OnCodeMouseDown(int x, int y, bool left)
{
    if (!m_currentRoutine)
        return;
    // The view is synchronised before the hit test, here and in the drag handlers, so that the
    // point is matched against the lines as they now stand.
    SyncView();
    const PVisualView::Hit hit = m_view->HitTest(x, y);
    // The header counts as a hit but is no line to select. The early return also means that a
    // right click on it opens no menu.
    if (hit.node && hit.node == m_currentRoutine->GetHeaderNode()) {
        ClearSelection();
        Redraw();
        return;
    }
    // The selection is settled before the menu opens, so the menu's commands find the clicked line
    // already selected.
    if (hit.node)
        SelectOnClick(hit, left);
    else
        ClearSelection();
    Redraw();
    if (!left)
        ShowCodeMenu(x, y);
}

// Turns a hit into a selection change by the modifier keys. A right click ignores the modifiers
// and takes the plain branch, and Ctrl with Shift falls to the default and changes nothing.
void PVisual::SelectOnClick(const PVisualView::Hit& hit, bool left)
{
    PVisualCode* node = hit.node;
    if (!node || !m_currentRoutine)
        return;
    const int m = left ? ReadModifiers() : KEYS_NONE;
    switch (m) {
    case KEYS_NONE:
        if (hit.onKeyword) {
            SelectLine(node, true, true);
        } else if (left) {
            // Pressing the current line keeps the rest of the selection, so that several selected
            // lines can be dragged by it; pressing another line clears first. DragLines reads the
            // current line, so it has to come after the selection.
            SelectLine(node, node != GetCurrentLine(), false);
            DragLines();
        } else {
            // A right click inside the selection keeps the other selected lines for the menu;
            // outside it, the clicked line replaces them.
            SelectLine(node, !node->IsSelected(), false);
        }
        break;
    // Ctrl leaves the rest of the selection alone. The children-only form is used just when the
    // keyword was hit and the line was not selected yet.
    case KEYS_CTRL: SelectLine(node, false, hit.onKeyword && !node->IsSelected()); break;
    case KEYS_SHIFT: {
        PVisualCode* first = nullptr;
        PVisualCode* second = nullptr;
        // The range may run upwards: with the seventh line current and the third clicked, first is
        // the third and second the seventh. Without two lines to order, the click selects its line
        // alone.
        if (!m_currentRoutine->OrderLines(GetCurrentLine(), node, &first, &second)) {
            SelectLine(node, true, false);
            break;
        }
        // The walk takes in both ends: it stops only after second has been selected.
        for (PVisualCode* line = first; line; line = m_currentRoutine->GetNext(line, false)) {
            SelectLine(line, false, false);
            if (line == second)
                break;
        }
        // The clicked line becomes the current one, so the next Shift click or Shift arrow starts
        // its range here.
        SetCurrentLine(node);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------- dragging lines

// The drag runs on messages: the application window holds the mouse and
// reports moves and the release; Escape and a lost capture cancel it.
bool PVisual::DragLines()
{
    // A drag needs a current line, a window handle and the mouse capture. The drag state is set
    // only once the capture is held, so a refused start leaves nothing for EndDrag to undo.
    PVisualCode* pressed = GetCurrentLine();
    if (!pressed || !GetHandle() || !BeginDragCapture(GetHandle(), true, false))
        return false;
    m_dragLine = pressed;
    // Stays true only until the pointer leaves the pressed line; OnDragMove clears it and never
    // sets it again. EndDrag uses it to tell a plain click from a drag.
    m_dragOnPressed = true;
    m_view->SetDraggingLines(true);
    return true;
}

// Follows the pointer during a drag: scrolls when it is outside the window, chooses the cursor
// that tells whether a drop would count, and updates the hover mark. The lines themselves are not
// touched until EndDrag.
void PVisual::OnDragMove(int x, int y)
{
    SyncView();
    const int lh = m_view->GetVScrollStep();
    // One step is scrolled for each move reported above or below the client area. The view is then
    // synchronised again, or the hit test would answer for the lines as they stood before the
    // scroll.
    if (y < 0)
        SetScrollPos(GetVScrollPos() - lh, true, true);
    else if (y >= GetClientHeight())
        SetScrollPos(GetVScrollPos() + lh, true, true);
    SyncView();
    const PVisualView::Hit hit = m_view->HitTest(x, y);
    HCURSOR cursor = nullptr;
    // Off the lines, a point to the left or right refuses the drop, while one above or below
    // accepts it. EndDrag applies the same test on release.
    if (!hit.node) {
        m_dragOnPressed = false;
        cursor = StandardCursor(hit.left || hit.right ? CURSOR_NO : CURSOR_ARROWADD);
    } else if (hit.node->IsSelected()) {
        // Moving onto another selected line ends the click phase. Coming back to the pressed line
        // afterwards shows the refusing cursor, since lines cannot be dropped on themselves.
        if (hit.node != m_dragLine)
            m_dragOnPressed = false;
        cursor = m_dragOnPressed ? nullptr : StandardCursor(CURSOR_NO);
    } else {
        m_dragOnPressed = false;
        cursor = StandardCursor(CURSOR_ARROWADD);
    }
    if (cursor)
        SetCursor(cursor);
    // The view is told about Shift held alone because DropLines places the first line differently
    // for it.
    m_view->SetShiftAlone(ReadModifiers() == KEYS_SHIFT);
    m_view->UpdateHover(x, y);
    Redraw();
}

// Ends the drag for a release as well as for a cancel. The dragging flag is cleared before the
// capture is given up, so a second call that arrives on the way returns at the first test and
// cannot drop the lines twice.
void PVisual::EndDrag(bool cancelled, int x, int y)
{
    if (!m_view->IsDraggingLines())
        return;
    m_view->SetDraggingLines(false);
    m_view->SetShiftAlone(false);
    EndDragCapture();
    // Saved before the fields are reset, since the cursor choice below still needs it.
    const bool stayed = m_dragOnPressed;
    m_dragLine = nullptr;
    m_dragOnPressed = false;
    // After a plain click no drag cursor was ever set, so there is none to take away.
    if (cancelled || !stayed)
        SetCursor(nullptr);
    if (cancelled) {
        UpdateHover();
        Redraw();
        return;
    }
    // The modifiers count as they are at the release, so Shift may be pressed or let go in the
    // middle of a drag.
    const int modifiers = ReadModifiers();
    SyncView();
    const PVisualView::Hit hit = m_view->HitTest(x, y);
    bool moved = false;
    // A drop counts on an unselected line, or off the lines but not beside them. A release on the
    // selection itself, as after a plain click, moves nothing.
    if (hit.node ? !hit.node->IsSelected() : !(hit.left || hit.right))
        moved = DropLines(hit, !hit.node && (hit.above || y < 0), modifiers);
    UpdateHover();
    Redraw();
    if (moved)
        NotifyParent(0);
}

// The dragged lines go as copies: the selected lines are deleted and the
// copies placed relative to the drop line, in one undo step.
bool PVisual::DropLines(const PVisualView::Hit& hit, bool dropAbove, int modifiers)
{
    PVisualRou* routine = m_currentRoutine;
    SArray<PVisualCode*> selected;
    if (!routine || routine->CollectSelected(&selected, true) == 0)
        return false;
    // Taken before the first change, so that one undo brings back both the deleted lines and the
    // old order.
    routine->PushUndo();
    SArray<PVisualCode*> copies;
    // The copies are made while the originals still exist, because the deletion below takes those
    // away. Until InsertCode accepts a copy, it belongs to this method.
    for (int i = 0; i < selected.GetCount(); ++i) {
        PVisualCode* copy = new PVisualCode();
        copy->CopyFrom(selected.Get(i));
        copies.Add(copy);
    }
    PVisualCode* drop = hit.node;
    routine->DeselectAll();
    for (int i = 0; i < selected.GetCount(); ++i) {
        // An else or elseif goes with its if when both were selected.
        PVisualCode* node = selected.Get(i);
        if (routine->GetLineIndex(node) >= 0)
            DeleteCode(node);
    }
    // The drop line may itself have gone along with a deleted line. The copies are then placed
    // with no current line instead of relative to a line that no longer exists.
    if (drop && routine->GetLineIndex(drop) < 0)
        drop = nullptr;
    // InsertCode is given no position, so the drop line is selected first to serve as the
    // reference.
    SelectLine(drop, true, false);
    if (!drop)
        routine->SetCurrentLine(nullptr);
    const bool shiftAlone = modifiers == KEYS_SHIFT;
    SArray<PVisualCode*> placed;
    for (int i = 0; i < copies.GetCount(); ++i) {
        PVisualCode* copy = copies.Get(i);
        // Only the first copy is placed by the user's choice: normally after the drop line with
        // nesting allowed, before it when dropped above the lines, and before it without nesting
        // for Shift alone. The others each go after the one placed before, without nesting, which
        // keeps lines A, B, C in that order.
        const bool first = i == 0;
        const bool noNesting = first ? shiftAlone : true;
        const bool after = first ? !shiftAlone && !dropAbove : true;
        if (!InsertCode(copy, noNesting, after)) {
            // A refused copy still belongs to the caller, so it is deleted here together with
            // those not yet tried. The lines already placed stay.
            for (int rest = i; rest < copies.GetCount(); ++rest)
                delete copies.Get(rest);
            break;
        }
        placed.Add(copy);
    }
    // The insertions moved the selection, so it is rebuilt from the placed lines, with the first
    // of them current.
    routine->DeselectAll();
    for (int i = 0; i < placed.GetCount(); ++i)
        SelectLine(placed.Get(i), false, false);
    if (placed.GetCount() > 0)
        SetCurrentLine(placed.Get(0));
    SetRoutineImage(routine);
    UpdateScrollRanges();
    m_host->ModelChanged();
    return true;
}

// ---------------------------------------------------------------- keys

void PVisual::MoveLine(bool up, int modifiers)
{
    PVisualCode* current = GetCurrentLine();
    // Ctrl with an arrow scrolls by one step and leaves the selection and the current line as they
    // are.
    if (modifiers == KEYS_CTRL) {
        const int step = m_view->GetVScrollStep();
        SetScrollPos(GetVScrollPos() + (up ? -step : step), true, true);
        UpdateHover();
        Redraw();
        return;
    }
    if (!current || (modifiers != KEYS_NONE && modifiers != KEYS_SHIFT))
        return;
    PVisualCode* line = up ? m_currentRoutine->GetPrevious(current, false)
                           : m_currentRoutine->GetNext(current, false);
    if (!line)
        return;
    // Without Shift the old selection is cleared; with Shift the line joins it. The current line
    // moves in both cases, so that repeated keys keep walking.
    SelectLine(line, modifiers == KEYS_NONE, false);
    SetCurrentLine(line);
    SyncView();
    m_view->ScrollToLine(line, up && modifiers == KEYS_NONE ? 0 : 1);
    // ScrollToLine changed the view's own position; it is handed to the window so that the scroll
    // bar agrees.
    SetScrollPos(m_view->GetVScroll(), true, true);
    Redraw();
}

// Runs the key commands of the code page. Cases that leave the switch by break share the refresh
// at the end, even when the modifiers ruled the command out; those that return have redrawn for
// themselves or had nothing to do.
void PVisual::OnCodeKey(int key)
{
    if (!m_currentRoutine || IsDialogPageShown())
        return;
    const int m = ReadModifiers();
    PVisualCode* current = GetCurrentLine();
    switch (key) {
    case VK_RETURN:
        if (m == KEYS_NONE && current)
            EditInstruction(current, true, -1);
        break;
    case VK_SPACE:
        // Plain Space puts a comment after the current line and Shift with Space one before it;
        // with Ctrl the key does nothing.
        if (m == KEYS_NONE || m == KEYS_SHIFT)
            InsertInstruction(VCK_COMMENT, m == KEYS_SHIFT, m == KEYS_NONE, true, true, true);
        break;
    case VK_INSERT: {
        // Ctrl chooses a comment over an instruction and Shift chooses before over after. Ctrl
        // with Shift gives 3, so both apply: a comment before the line.
        const int kind = m >= KEYS_CTRL ? VCK_COMMENT : VCK_INSTRUCTION;
        const bool before = m == KEYS_SHIFT || m == KEYS_BOTH;
        InsertInstruction(kind, before, !before, false, true, true);
        break;
    }
    case 'E':
    case 'D':
        if (m == KEYS_CTRL || m == KEYS_BOTH)
            EnableLines(key == 'E', m == KEYS_CTRL);
        break;
    case VK_UP: MoveLine(true, m); return;
    case VK_DOWN: MoveLine(false, m); return;
    case VK_F9:
        SyncView();
        m_view->ToggleBreakpoint();
        Redraw();
        return;
    default: return;
    }
    SetRoutineImage(m_currentRoutine);
    AfterCodeChange(false);
}

// ---------------------------------------------------------------- edit commands

void PVisual::AfterCodeChange(bool notify)
{
    // The scroll ranges come first, as the number of lines may have changed, then the hover mark,
    // and the redraw last so that it shows both.
    UpdateScrollRanges();
    UpdateHover();
    Redraw();
    if (notify)
        NotifyParent(0);
}

void PVisual::SetRoutineImage(PVisualRou* routine)
{
    STreeCtrl* tree = GetTree();
    if (!tree || !routine || !routine->GetItem())
        return;
    // The tree images come in pairs, with the empty form one above the filled one: a function with
    // code shows 18 and one without shows 19, an event 20 or 21, the other kinds 22 or 23.
    int image = routine->GetKind() == PVisualRou::KIND_FUNCTION ? 18
                : routine->GetKind() == PVisualRou::KIND_EVENT  ? 20
                                                                : 22;
    if (routine->GetCodeCount() == 0)
        ++image;
    tree->SetItemImage(routine->GetItem(), image, 2);
}

void PVisual::OnUndo()
{
    if (IsDialogPageShown()) {
        if (m_designer)
            m_designer->GetWindow()->OnUndo();
        return;
    }
    // With nothing to undo the view is left alone, so the hover mark and scroll position stay.
    if (!m_currentRoutine || !m_currentRoutine->Undo())
        return;
    // The hovered and stopped lines were nodes of the body that went.
    m_view->SetRoutine(m_currentClass, m_currentObject, m_currentRoutine);
    SetRoutineImage(m_currentRoutine);
    AfterCodeChange(true);
}

void PVisual::OnCut()
{
    if (IsDialogPageShown()) {
        if (m_designer)
            m_designer->GetWindow()->OnCut();
        return;
    }
    // The copy has to come first, while the lines still exist. With nothing selected neither step
    // does anything, and the old clipboard survives.
    OnCopy();
    OnDelete();
}

void PVisual::OnCopy()
{
    if (IsDialogPageShown()) {
        if (m_designer)
            m_designer->GetWindow()->OnCopy();
        return;
    }
    SArray<PVisualCode*> selected;
    // The test comes before the clearing, so copying with nothing selected keeps what the
    // clipboard held.
    if (GetSelectedLines(&selected) == 0)
        return;
    ClearCodeClipboard();
    for (int i = 0; i < selected.GetCount(); ++i) {
        PVisualCode* copy = new PVisualCode();
        // The clipboard holds nodes of its own, so the originals may be edited or deleted. Their
        // tokens still point at the document's objects, though, which is why stale copies have to
        // be dropped.
        copy->CopyFrom(selected.Get(i));
        m_codeClipboard.Add(copy);
    }
}

// Pastes in stages: stale copies go, the references are checked, foreign objects get counterparts
// in this class or routine, and only then are the lines inserted. The check comes before the first
// change, so a refused paste creates nothing.
void PVisual::OnPaste()
{
    if (IsDialogPageShown()) {
        if (m_designer)
            m_designer->GetWindow()->OnPaste();
        return;
    }
    PVisualRou* routine = m_currentRoutine;
    PVisualDlg* dlg = m_currentClass;
    // A copy may name what a deletion freed since; those copies go first.
    DropStaleClipboardLines();
    if (!routine || !dlg || m_codeClipboard.GetCount() == 0)
        return;
    SArray<PVisualObj*> others;
    if (!CollectPasteRefs(dlg, routine, &others)) {
        m_host->Warning("Error", "You cannot paste the code here.");
        return;
    }
    // The counterparts stay when the lines are undone: Purge takes the
    // unused ones.
    SArray<PVisualObj*> counterparts;
    // The two lists run in step: the counterpart at index k replaces the foreign object at index k
    // in the copies below.
    for (int i = 0; i < others.GetCount(); ++i)
        counterparts.Add(MakeCounterpart(dlg, routine, others.Get(i)));
    routine->PushUndo();
    SArray<PVisualCode*> placed;
    for (int i = 0; i < m_codeClipboard.GetCount(); ++i) {
        // A fresh copy is made for each paste, because ReplaceObject rewrites it for this routine;
        // the clipboard keeps its own references and can be pasted again elsewhere.
        PVisualCode* copy = new PVisualCode();
        copy->CopyFrom(m_codeClipboard.Get(i));
        for (int k = 0; k < others.GetCount(); ++k)
            copy->ReplaceObject(others.Get(k), counterparts.Get(k));
        // The first line may nest at the current line; the later ones follow it at the same level.
        if (!InsertCode(copy, i > 0, true)) {
            delete copy;
            break;
        }
        placed.Add(copy);
    }
    if (placed.GetCount() == 0) {
        // Nothing went in, so the step pushed above is taken back; otherwise the next undo would
        // appear to do nothing.
        routine->DropLastUndo();
        return;
    }
    routine->DeselectAll();
    for (int i = 0; i < placed.GetCount(); ++i)
        SelectLine(placed.Get(i), false, false);
    SetCurrentLine(placed.Get(0));
    SetRoutineImage(routine);
    m_host->ModelChanged();
    AfterCodeChange(false);
}

// False when a copy calls another class's function without an object or
// uses another class's dialog control; others receives every other object
// the copies name that the routine does not reach.
bool PVisual::CollectPasteRefs(PVisualDlg* dlg, PVisualRou* routine, SArray<PVisualObj*>* others)
{
    for (int i = 0; i < m_codeClipboard.GetCount(); ++i) {
        // These two lists start empty for each copy, while others grows over all of them. On false
        // it may be only partly filled, and OnPaste then leaves it unused.
        SStringArray functions;
        SArray<PVisualObj*> controls;
        m_codeClipboard.Get(i)->CollectExternalRefs(dlg, routine, &functions, &controls, others);
        if (functions.GetCount() > 0 || controls.GetCount() > 0)
            return false;
    }
    return true;
}

namespace {

// The name a copied object goes by in the target: a parameter's without
// the parameters' "p", which a local may not carry.
SString CounterpartName(const PVisualObj* source)
{
    SString name = source->GetName();
    // A parameter pCount becomes count. The length test keeps a parameter named just p from ending
    // up with an empty name.
    if (source->HasFlag(PVisualObj::FLAG_PARAMETER) && name.GetLength() > 1 &&
        name.GetAt(0) == 'p') {
        name = name.Mid(1);
        name.SetLowerAt(0);
    }
    return name;
}

bool SameObject(const PVisualObj* own, const PVisualObj* source)
{
    return own->GetName() == CounterpartName(source) && own->GetClass() == source->GetClass() &&
           own->IsReference() == source->IsReference();
}

// The name itself when free, else the name followed by 1, 2 and so on:
// the copy's names stay recognisable in the target. Empty when none of the
// first thousand is free (a name of a form the target's rules refuse): the
// element's own naming rule then gives one.
template <typename Free>
SString NumberedName(const SString& name, Free isFree)
{
    // With total and total1 taken, the result is total2.
    if (isFree(TextOf(name)))
        return name;
    for (int n = 1; n <= 1000; ++n) {
        SString numbered;
        numbered.Format("%s%d", TextOf(name), n);
        if (isFree(TextOf(numbered)))
            return numbered;
    }
    return "";
}

}  // namespace

// What the pasted lines name instead of source: an element of the target
// that already stands for it (same name, class and connection flag; a
// constant: name and value), else a new one made like it.
PVisualObj* PVisual::MakeCounterpart(PVisualDlg* dlg, PVisualRou* routine, PVisualObj* source)
{
    if (source->IsConstant()) {
        // A constant of the same name serves only if its value text matches too. If the target's
        // MAX is 20 and the copied one 10, a new constant such as MAX1 is made.
        PVisualObj* own = dlg->FindConstant(TextOf(source->GetName()), true);
        if (own && own->GetValueText() == source->GetValueText())
            return own;
        const SString name = NumberedName(
            source->GetName(), [dlg](const char* text) { return dlg->IsConstantNameValid(text); });
        PVisualObj* made = CreateConstant(dlg, "0", TextOf(name), true);
        // When nothing could be made, the source itself is returned, so the replacement changes
        // nothing and the line keeps its old reference. The end of the method does the same.
        if (!made)
            return source;
        made->SetValueText(TextOf(source->GetValueText()));
        UpdateClass(dlg);
        return made;
    }
    // The dialog object exists once in each class that has one, so it maps to the target's own and
    // is never created anew.
    if (source->GetName() == "m_dlg" && dlg->GetDialogObject())
        return dlg->GetDialogObject();
    const bool member = source->IsMember();
    if (member) {
        for (int i = 0; i < dlg->GetObjectCount(); ++i) {
            PVisualObj* own = dlg->GetObjectAt(i);
            // Dialog controls are passed over: a control that happens to have the same name must
            // not stand in for a plain member.
            if (own->IsMember() && !own->IsDialogControl() && SameObject(own, source))
                return own;
        }
    } else {
        for (int i = 0; i < routine->GetParamCount(); ++i) {
            if (SameObject(routine->GetParam(i), source))
                return routine->GetParam(i);
        }
        for (int i = 0; i < routine->GetLocalCount(); ++i) {
            if (SameObject(routine->GetLocal(i), source))
                return routine->GetLocal(i);
        }
    }
    const bool reference = source->IsReference();
    const SString wished = CounterpartName(source);
    const SString name =
        member ? NumberedName(wished,
                              [dlg, reference](const char* text) {
                                  return dlg->IsObjectNameValid(text, reference);
                              })
               : NumberedName(wished, [this, routine, reference](const char* text) {
                     return routine->IsVariableNameFree(this, text, reference, false);
                 });
    // A member is created in the class, which the null routine stands for. Anything else becomes a
    // variable of the routine, even if the source was a parameter.
    PVisualObj* made = CreateObject(dlg, member ? nullptr : routine, reference, source->GetClass(),
                                    TextOf(name), false);
    return made ? made : source;
}

namespace {

bool IsOneOf(const void* item, const SArray<const void*>& live)
{
    for (int i = 0; i < live.GetCount(); ++i) {
        if (live.Get(i) == item)
            return true;
    }
    return false;
}

// Compares pointers only: a copy may name an element that a deletion
// freed since, which must never be read.
bool RefersOnlyTo(PVisualCode* node, const SArray<const void*>& objects,
                  const SArray<const void*>& classes)
{
    // Looks through the node's own tokens and then its children, so one stale reference deep
    // inside a block condemns the whole copy. Tokens without an object or class pass.
    for (int t = 0; t < node->GetTokenCount(); ++t) {
        const PVisualCode::_PData* token = node->GetToken(t);
        if (token->type == VTT_OBJECT && token->object && !IsOneOf(token->object, objects))
            return false;
        if (token->cls && !IsOneOf(token->cls, classes))
            return false;
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (!RefersOnlyTo(node->GetChild(i), objects, classes))
            return false;
    }
    return true;
}

}  // namespace

// Right after a deletion, while nothing new can sit at a freed address: the
// copies that name an element no longer in the document go, so a later
// paste can never take a new element for the one that was copied.
int PVisual::DropStaleClipboardLines()
{
    // Without the application the live classes cannot be listed, and each class reference would
    // look stale, so nothing is dropped.
    if (m_codeClipboard.GetCount() == 0 || !m_app)
        return 0;
    SArray<const void*> objects;
    // Added by hand, since the loops below gather only class objects, parameters and locals.
    objects.Add(m_root);
    SArray<const void*> classes;
    for (int i = 0; i < m_app->GetDefinitionCount(); ++i)
        classes.Add(m_app->GetDefinition(i));
    for (int c = 0; c < m_classes.GetCount(); ++c) {
        PVisualDlg* dlg = m_classes.Get(c);
        for (int i = 0; i < dlg->GetObjectCount(); ++i)
            objects.Add(dlg->GetObjectAt(i));
        SArray<PVisualRou*> routines;
        dlg->CollectRoutines(&routines);
        for (int r = 0; r < routines.GetCount(); ++r) {
            PVisualRou* routine = routines.Get(r);
            for (int i = 0; i < routine->GetParamCount(); ++i)
                objects.Add(routine->GetParam(i));
            for (int i = 0; i < routine->GetLocalCount(); ++i)
                objects.Add(routine->GetLocal(i));
        }
    }
    int dropped = 0;
    // Runs backwards, so that removing an entry does not shift those still to be looked at.
    for (int i = m_codeClipboard.GetCount() - 1; i >= 0; --i) {
        if (RefersOnlyTo(m_codeClipboard.Get(i), objects, classes))
            continue;
        m_codeClipboard.DeleteAt(i);
        ++dropped;
    }
    return dropped;
}

void PVisual::OnDelete()
{
    if (IsDialogPageShown()) {
        if (m_designer)
            m_designer->GetWindow()->OnDelete();
        return;
    }
    PVisualRou* routine = m_currentRoutine;
    SArray<PVisualCode*> selected;
    if (!routine || routine->CollectSelected(&selected, true) == 0)
        return;
    // The line before the selection: the line after it takes the
    // selection once the selected lines went.
    PVisualCode* before = routine->GetPrevious(selected.Get(0), false);
    // Climbs past selected lines, since the line to hold on to must survive the deletion.
    while (before && before->IsSelected())
        before = routine->GetPrevious(before, false);
    if (!DeleteSelectedCode())
        return;
    // The line may have gone together with a selected one, and then the routine's first line is
    // used.
    if (before && routine->GetLineIndex(before) < 0)
        before = nullptr;
    // With lines A, B, C and B deleted, before is A and its next line is now C. After the last
    // line was deleted there is no next one, and null only clears the selection.
    PVisualCode* next = before ? routine->GetNext(before, false) : routine->GetLine(0, true);
    SelectLine(next, true, false);
    SetRoutineImage(routine);
    AfterCodeChange(false);
}

void PVisual::OnSelectAll()
{
    if (IsDialogPageShown()) {
        if (m_designer)
            m_designer->GetWindow()->OnSelectAll();
        return;
    }
    if (!m_currentRoutine)
        return;
    // Only the selection changes, so a redraw is enough: no image, scroll range or undo step is
    // involved.
    m_currentRoutine->SelectAll();
    Redraw();
}

void PVisual::OnEscape()
{
    if (IsDialogPageShown()) {
        if (m_designer)
            m_designer->GetWindow()->OnEscape();
        return;
    }
    if (!m_currentRoutine)
        return;
    ClearSelection();
    Redraw();
}
