// Copying and moving branches, within one tree or into another, and the
// control's own mouse drag of items.
#include "STreeCtrl.h"

#include "SCursor.h"

namespace {

// How often the drag loop looks at the mouse, in milliseconds.
const DWORD kDragPollDelay = 10;

// The top bit tells whether the key is down now. GetAsyncKeyState needs no message to be
// dispatched, so it stays current inside the drag loop.
bool IsKeyDown(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// The feedback of a drag: a dotted rectangle drawn on the screen with a
// NOT-XOR pen, so that drawing it twice erases it.
class DragFeedback {
public:
    DragFeedback() : m_dc(GetDC(nullptr)), m_pen(CreatePen(PS_DOT, 1, RGB(0, 0, 0))), m_shown(false), m_rect()
    {
        m_oldPen = SelectObject(m_dc, m_pen);
        m_oldBrush = SelectObject(m_dc, GetStockObject(NULL_BRUSH));
        m_oldMix = SetROP2(m_dc, R2_NOTXORPEN);
    }

    ~DragFeedback()
    {
        // Erasing comes first, while the pen and the NOT-XOR mode are still in the screen DC; the
        // pen is then taken out of the DC before it is deleted.
        Show(nullptr);
        SetROP2(m_dc, m_oldMix);
        SelectObject(m_dc, m_oldBrush);
        SelectObject(m_dc, m_oldPen);
        DeleteObject(m_pen);
        ReleaseDC(nullptr, m_dc);
    }

    // A copy would release the same DC and delete the same pen a second time.
    DragFeedback(const DragFeedback&) = delete;
    DragFeedback& operator=(const DragFeedback&) = delete;

    // Null erases the rectangle; the same rectangle is not drawn again.
    void Show(const RECT* rect)
    {
        // Drawing the same rectangle again would erase it, so an unchanged one is left alone.
        if (rect && m_shown && EqualRect(rect, &m_rect))
            return;
        if (m_shown)
            Draw(m_rect);
        m_shown = rect != nullptr;
        if (rect) {
            m_rect = *rect;
            Draw(m_rect);
        }
    }

private:
    void Draw(const RECT& rect) { Rectangle(m_dc, rect.left, rect.top, rect.right, rect.bottom); }

    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
    int m_oldMix;
    bool m_shown;
    RECT m_rect;
};

}  // namespace

// Turns a target and two flags into a parent and a predecessor, as the control inserts only after
// an item. With siblings A, B, C and target B, not inside: after places the copy after B; before
// places it after A. Before A there is no previous sibling, so TVI_FIRST serves. A null target
// means the top level, first or last.
HTREEITEM STreeCtrl::CopyItem(STreeCtrl* target, HTREEITEM targetItem, HTREEITEM source, bool inside, bool after,
                              bool notifyMove)
{
    STreeCtrl* dest = target ? target : this;
    if (!source)
        return nullptr;
    // A copy inside the branch it copies would never end.
    if (dest == this && targetItem && IsInBranch(source, targetItem))
        return nullptr;
    HTREEITEM parent = nullptr;
    HTREEITEM place = after ? TVI_LAST : TVI_FIRST;
    if (targetItem && inside) {
        parent = targetItem;
    } else if (targetItem) {
        parent = dest->GetParentItem(targetItem);
        HTREEITEM previous = dest->GetPrevSibling(targetItem);
        place = after ? targetItem : (previous ? previous : TVI_FIRST);
    }
    bool redraw = dest->SetRedraw(false, false);
    HTREEITEM copy = CopyBranch(dest, source, parent, place, notifyMove);
    dest->SetRedraw(redraw, redraw);
    return copy;
}

// Copies in tree order: each item is inserted and told to the parent window before its children,
// because they need its new handle as their parent. TVI_LAST keeps the children in their source
// order.
HTREEITEM STreeCtrl::CopyBranch(STreeCtrl* target, HTREEITEM source, HTREEITEM parent, HTREEITEM after,
                                bool notifyMove)
{
    HTREEITEM copy = target->InsertItem(GetItemText(source).GetBuffer(), GetItemImage(source, false),
                                        GetItemImage(source, true), parent, after, GetItemData(source));
    if (!copy)
        return nullptr;
    // The record is a local variable, so its address is good only while the notification is being
    // handled.
    STreeCopyRecord record = {source, copy, target};
    Notify(notifyMove ? STN_MOVED : STN_COPIED, reinterpret_cast<LPARAM>(&record));
    for (HTREEITEM child = GetChildItem(source); child; child = GetNextSibling(child))
        CopyBranch(target, child, copy, TVI_LAST, notifyMove);
    return copy;
}

// A move is a copy followed by deletion of the source, so the item gets a new handle and the old
// ones die. The source goes without STN_DELETED; STN_MOVED has already been sent for the copied
// items. A refused copy leaves the source in place.
HTREEITEM STreeCtrl::MoveItem(STreeCtrl* target, HTREEITEM targetItem, HTREEITEM source, bool inside, bool after)
{
    STreeCtrl* dest = target ? target : this;
    if (dest == this && targetItem == source)
        return nullptr;
    HTREEITEM copy = CopyItem(dest, targetItem, source, inside, after, true);
    if (copy)
        DeleteItem(source, false);
    return copy;
}

// ---------------------------------------------------------------- drag and drop

STreeCtrl* STreeCtrl::DropTreeAt(POINT screen) const
{
    HWND under = WindowFromPoint(screen);
    if (under == m_hwnd)
        return const_cast<STreeCtrl*>(this);
    SWnd* window = SWnd::FromHandle(under);
    // The type is tested before the cast below, and another tree takes drops only if its window is
    // listed in m_dropTrees.
    if (!window || window->GetControlType() != SCT_TREE || m_dropTrees.Find(under) < 0)
        return nullptr;
    return static_cast<STreeCtrl*>(window);
}

// The loop holds the thread until the button is up: it reads the mouse and
// the keys directly and dispatches nothing. Escape cancels the drag.
void STreeCtrl::DragItem(HTREEITEM item)
{
    SelectItem(item);
    if (!IsKeyDown(VK_LBUTTON))
        return;
    SCursor allowed, refused;
    allowed.SetStandard(CURSOR_ARROWADD);
    refused.SetStandard(CURSOR_NO);
    DragFeedback* feedback = nullptr;
    bool valid = false;
    HTREEITEM target = nullptr;
    STreeCtrl* targetTree = nullptr;
    while (IsKeyDown(VK_LBUTTON)) {
        if (IsKeyDown(VK_ESCAPE)) {
            valid = false;
            break;
        }
        POINT screen;
        ::GetCursorPos(&screen);
        STreeCtrl* candidate = DropTreeAt(screen);
        HTREEITEM hit = nullptr;
        if (candidate) {
            POINT client = screen;
            candidate->ScreenToClient(&client);
            hit = candidate->GetItemFromPoint(client, nullptr);
        }
        // Until the mouse leaves the item the press is still a click. A null feedback marks that
        // stage; empty space in a drop tree counts as leaving.
        if (!feedback) {
            if (!candidate || hit == item) {
                Sleep(kDragPollDelay);
                continue;
            }
            // A non-zero answer from the parent refuses the drag.
            if (SendToParent(SCM_TREE + STN_BEGIN_DRAG, reinterpret_cast<WPARAM>(this),
                             reinterpret_cast<LPARAM>(item)) != 0)
                return;
            feedback = new DragFeedback();
        }
        // Within this tree the dragged item and its descendants are refused. Empty space is valid
        // and leaves target null, which drops at the top level.
        valid = candidate && (candidate != this || !hit || !IsInBranch(item, hit));
        target = valid ? hit : nullptr;
        targetTree = valid ? candidate : nullptr;
        ::SetCursor(valid ? allowed.GetHandle() : refused.GetHandle());
        RECT rect;
        if (target && targetTree->GetItemRect(target, &rect, true) && targetTree->ClientToScreenRect(&rect))
            feedback->Show(&rect);
        else
            feedback->Show(nullptr);
        Sleep(kDragPollDelay);
    }
    if (!feedback)
        return;
    // The rectangle must be erased before a handler or the drop repaints the tree, since the XOR
    // only cancels over unchanged pixels.
    delete feedback;
    if (!valid) {
        Notify(STN_CANCEL_DRAG, item);
        return;
    }
    // The parent gets the record by address and Drop reads it afterwards, so the parent can change
    // target or options. A non-zero answer skips the drop.
    STreeDropRecord record = {item, target, targetTree == this ? nullptr : targetTree,
                              kTreeDropMove | kTreeDropInside | kTreeDropAfter};
    if (SendToParent(SCM_TREE + STN_END_DRAG, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&record)) != 0)
        return;
    Drop(record);
}

// The options 0x00010001, for example, move the item inside the target as its first child: the low
// byte and the third are set, the top one is 0.
HTREEITEM STreeCtrl::Drop(const STreeDropRecord& record)
{
    STreeCtrl* dest = record.targetTree && record.targetTree->GetControlType() == SCT_TREE
                          ? static_cast<STreeCtrl*>(record.targetTree)
                          : this;
    // Each option is a byte: any value but 0 sets it.
    bool move = (record.options & 0x000000FF) != 0;
    bool inside = (record.options & 0x00FF0000) != 0;
    bool after = (record.options & 0xFF000000) != 0;
    bool redraw = dest->SetRedraw(false, false);
    HTREEITEM copy = move ? MoveItem(dest, record.target, record.dragged, inside, after)
                                                      : CopyItem(dest, record.target, record.dragged, inside, after);
    dest->SetRedraw(redraw, redraw);
    if (copy)
        dest->SelectItem(copy);
    return copy;
}
