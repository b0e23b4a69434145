/*
 * Drives a native tree-view control by messages and keeps no copy of its items, so lookups and
 * changes go to the control itself. Walks over a branch rest on GetFollowingItem, which steps in
 * display order and adjusts a level count that shows when the branch has been left; GetDescendants
 * uses it to gather items for searches, counts and checks. Mouse and key messages enter through
 * OnMessage, which tells the parent window by SCM_TREE notifications and may start a drag or
 * spread a changed check to children and parents. Create must succeed before the item calls have a
 * control to work on.
 */
#include "STreeCtrl.h"

#include <cstring>

#include "ControlSupport.h"
#include "SDisk.h"

namespace {

// These are state image indexes of a tree view with check boxes; index 0 stands for no state
// image, hence no box.
const int kUnchecked = 1;
const int kChecked = 2;

bool EndsWithBackslash(const SString& text)
{
    return text.GetLength() > 0 && text.GetAt(text.GetLength() - 1) == '\\';
}

// The index moves into bits 12 to 15 of the item state: 2 becomes 0x2000.
UINT StateImage(int index)
{
    return INDEXTOSTATEIMAGEMASK(index);
}

}  // namespace

const char STreeCtrl::kFileMagic[] = "MIVOKA TREE 1.0.0.0";

STreeCtrl::STreeCtrl()
    : m_caseSensitive(false), m_autoCheck(true), m_dragEnabled(false), m_explorer(false), m_showFiles(true),
      m_filter("*.*")
{
    // DropTreeAt and Drop test this type before they cast an SWnd to STreeCtrl.
    m_controlType = SCT_TREE;
}

STreeCtrl::~STreeCtrl()
{
    // Called here, while the object is still an STreeCtrl: in the base destructor, virtual calls
    // would no longer reach this class's OnMessage.
    Destroy();
}

bool STreeCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    // Creating the control empties the list of trees that accept its drags, so the list has to be
    // filled after Create.
    m_dropTrees.Free();
    // The control makes its check boxes only when the style is added after
    // creation.
    DWORD boxes = style & TVS_CHECKBOXES;
    // TVS_DISABLEDRAGDROP stops the control's own drag notifications; DragItem does the dragging
    // instead.
    if (!CreateControl(this, WC_TREEVIEWA, "", (style & ~boxes) | TVS_DISABLEDRAGDROP, exStyle, rect, parent, id))
        return false;
    if (boxes)
        SetStyle(GetStyle() | boxes);
    return true;
}

void STreeCtrl::SetBackColor(COLORREF color)
{
    SendMessage(TVM_SETBKCOLOR, 0, color);
}

COLORREF STreeCtrl::GetBackColor() const
{
    return static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR, 0, 0));
}

// ---------------------------------------------------------------- native access

HTREEITEM STreeCtrl::Next(HTREEITEM item, UINT relation) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The caller fills in mask and hItem. A null item fails here without a message, so the getters
// built on this fall back to their default values.
bool STreeCtrl::GetItem(TVITEMA* entry) const
{
    return entry->hItem && SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(entry)) != 0;
}

bool STreeCtrl::SetItem(TVITEMA* entry)
{
    return entry->hItem && SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(entry)) != 0;
}

void STreeCtrl::Notify(int code, LPARAM lParam)
{
    SendToParent(SCM_TREE + code, reinterpret_cast<WPARAM>(this), lParam);
}

// ---------------------------------------------------------------- items

HTREEITEM STreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after,
                                int data)
{
    TVINSERTSTRUCTA insert = {};
    // A null parent inserts at the top level, and a null predecessor inserts last.
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = after ? after : TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(text ? text : "");
    insert.item.lParam = data;
    // -1 leaves the image out of the mask. Passed on, it would mean I_IMAGECALLBACK, an image the
    // control asks its parent for. GetItemImage returns -1 on failure, so CopyBranch can hand its
    // result straight to this method.
    if (image != -1) {
        insert.item.mask |= TVIF_IMAGE;
        insert.item.iImage = image;
    }
    if (selectedImage != -1) {
        insert.item.mask |= TVIF_SELECTEDIMAGE;
        insert.item.iSelectedImage = selectedImage;
    }
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Without notify, one message removes the item with its whole branch. With notify, the branch is
// taken down from the leaves up, so that each item gets its own STN_DELETED: for A with children B
// and C the order is B, C, A.
bool STreeCtrl::DeleteItem(HTREEITEM item, bool notify)
{
    if (!item)
        return false;
    if (!notify)
        return SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
    if (!DeleteChildren(item))
        return false;
    // The data is read first because the handle is dead after the deletion. The record still
    // carries that handle, which then serves only to identify the item.
    int data = GetItemData(item);
    if (!SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)))
        return false;
    STreeDeleteRecord record = {item, data};
    Notify(STN_DELETED, reinterpret_cast<LPARAM>(&record));
    return true;
}

// Null deletes every item, each with notify.
bool STreeCtrl::DeleteChildren(HTREEITEM item)
{
    // The first child is asked for anew each time, since a deleted item can't lead to its next
    // sibling. A failed deletion has to end the loop, or the same child would come up forever.
    for (HTREEITEM child = GetChildItem(item); child; child = GetChildItem(item)) {
        if (!DeleteItem(child, true))
            return false;
    }
    return true;
}

bool STreeCtrl::DeleteAllItems()
{
    // The control drops everything at once, and no STN_DELETED is sent from here;
    // DeleteChildren(nullptr) is the way to get one per item.
    return SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) != 0;
}

void STreeCtrl::Expand(HTREEITEM item, bool expand, bool all)
{
    WPARAM action = expand ? TVE_EXPAND : TVE_COLLAPSE;
    if (item)
        SendMessage(TVM_EXPAND, action, reinterpret_cast<LPARAM>(item));
    if (!all)
        return;
    // The walk reads the tree after each expansion: an explorer folder
    // fills itself as it opens.
    int level = item ? 0 : 1;
    // The level is the depth below item: 1 for a child, 0 or less once the walk has left the
    // branch. For a null item it starts at 1, so top-level items count as children and the walk
    // covers the whole tree.
    for (HTREEITEM next = item ? GetFollowingItem(item, &level) : GetChildItem(nullptr); next && level > 0;
         next = GetFollowingItem(next, &level)) {
        SendMessage(TVM_EXPAND, action, reinterpret_cast<LPARAM>(next));
    }
}

SString STreeCtrl::GetEditText() const
{
    // The edit control exists only while a label is being edited; at other times the text is
    // empty.
    HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
    if (!edit)
        return SString();
    char buffer[kTextLimit] = "";
    GetWindowTextA(edit, buffer, kTextLimit);
    return SString(buffer);
}

// Positions are those of EM_SETSEL, so 0 and -1 select the whole text. False means that no label
// is being edited.
bool STreeCtrl::SelectEditText(int start, int end)
{
    HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
    if (!edit)
        return false;
    ::SendMessageA(edit, EM_SETSEL, WPARAM(start), LPARAM(end));
    return true;
}

SString STreeCtrl::GetItemText(HTREEITEM item) const
{
    char buffer[kTextLimit] = "";
    TVITEMA entry = {};
    entry.mask = TVIF_TEXT;
    entry.hItem = item;
    entry.pszText = buffer;
    entry.cchTextMax = kTextLimit;
    if (!GetItem(&entry))
        return SString();
    // Ends the text even if the control filled the buffer to its limit.
    buffer[kTextLimit - 1] = 0;
    // The control may answer with its own buffer.
    return SString(entry.pszText ? entry.pszText : "");
}

bool STreeCtrl::SetItemText(HTREEITEM item, const char* text)
{
    TVITEMA entry = {};
    entry.mask = TVIF_TEXT;
    entry.hItem = item;
    entry.pszText = const_cast<char*>(text ? text : "");
    return SetItem(&entry);
}

// Returns 0 for a null item or a failed read as well, which can't be told from stored data of 0.
int STreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMA entry = {};
    entry.mask = TVIF_PARAM;
    entry.hItem = item;
    return GetItem(&entry) ? static_cast<int>(entry.lParam) : 0;
}

bool STreeCtrl::SetItemData(HTREEITEM item, int data)
{
    TVITEMA entry = {};
    entry.mask = TVIF_PARAM;
    entry.hItem = item;
    entry.lParam = data;
    return SetItem(&entry);
}

int STreeCtrl::GetItemImage(HTREEITEM item, bool selected) const
{
    TVITEMA entry = {};
    entry.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    entry.hItem = item;
    if (!GetItem(&entry))
        return -1;
    return selected ? entry.iSelectedImage : entry.iImage;
}

bool STreeCtrl::SetItemImage(HTREEITEM item, int image, int which)
{
    TVITEMA entry = {};
    // Both image fields are filled below, but the control takes only those named in the mask: 0
    // sets the normal image, 1 the selected one, any other value both.
    entry.mask = which == 0 ? TVIF_IMAGE : which == 1 ? TVIF_SELECTEDIMAGE : TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    entry.hItem = item;
    entry.iImage = image;
    entry.iSelectedImage = image;
    return SetItem(&entry);
}

// A null item has state 0, so it reads as not expanded, not checked and not bold.
UINT STreeCtrl::GetItemState(HTREEITEM item) const
{
    return item ? static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), 0xFFFFFFFF)) : 0;
}

bool STreeCtrl::IsExpanded(HTREEITEM item) const
{
    return (GetItemState(item) & TVIS_EXPANDED) != 0;
}

bool STreeCtrl::IsChecked(HTREEITEM item) const
{
    // The state image is an index, not a set of flags, so the whole field is compared. An item
    // without a box has index 0 and counts as unchecked.
    return (GetItemState(item) & TVIS_STATEIMAGEMASK) == StateImage(kChecked);
}

bool STreeCtrl::SetCheck(HTREEITEM item, bool checked)
{
    TVITEMA entry = {};
    entry.mask = TVIF_STATE;
    entry.hItem = item;
    // The mask confines the change to the state image; bold, expanded and selected stay as they
    // are.
    entry.stateMask = TVIS_STATEIMAGEMASK;
    entry.state = StateImage(checked ? kChecked : kUnchecked);
    return SetItem(&entry);
}

bool STreeCtrl::GetItemBold(HTREEITEM item) const
{
    return (GetItemState(item) & TVIS_BOLD) != 0;
}

bool STreeCtrl::SetItemBold(HTREEITEM item, bool bold)
{
    TVITEMA entry = {};
    entry.mask = TVIF_STATE;
    entry.hItem = item;
    entry.stateMask = TVIS_BOLD;
    entry.state = bold ? TVIS_BOLD : 0;
    return SetItem(&entry);
}

// A null item clears the selection.
bool STreeCtrl::SelectItem(HTREEITEM item)
{
    return SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0;
}

bool STreeCtrl::SetSelectedText(const char* text)
{
    HTREEITEM selected = GetSelectedItem();
    return selected && SetItemText(selected, text);
}

// ---------------------------------------------------------------- navigation

HTREEITEM STreeCtrl::GetFirstSibling(HTREEITEM item) const
{
    // For a top-level item the parent is null, and the first child of null is the first top-level
    // item.
    return GetChildItem(GetParentItem(item));
}

HTREEITEM STreeCtrl::GetLastSibling(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    for (HTREEITEM next = GetNextSibling(item); next; next = GetNextSibling(item))
        item = next;
    return item;
}

// Counts the siblings before the item, so the first has index 0 and the cost grows with the
// position. A null item gives -1.
int STreeCtrl::GetItemIndex(HTREEITEM item) const
{
    if (!item)
        return -1;
    int index = 0;
    for (HTREEITEM previous = GetPrevSibling(item); previous; previous = GetPrevSibling(previous))
        index++;
    return index;
}

int STreeCtrl::GetItemLevel(HTREEITEM item) const
{
    if (!item)
        return -1;
    int level = 0;
    for (HTREEITEM parent = GetParentItem(item); parent; parent = GetParentItem(parent))
        level++;
    return level;
}

// A null parent means the top level. Index 2 takes two steps from the first child; an index past
// the end runs out of siblings and gives null.
HTREEITEM STreeCtrl::GetChildAt(HTREEITEM parent, int index) const
{
    if (index < 0)
        return nullptr;
    HTREEITEM child = GetChildItem(parent);
    for (; child && index > 0; index--)
        child = GetNextSibling(child);
    return child;
}

int STreeCtrl::GetChildCount(HTREEITEM item, bool recursive) const
{
    if (recursive)
        return GetDescendants(item, nullptr);
    int count = 0;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSibling(child))
        count++;
    return count;
}

// Lists the items below item in display order, without item itself; null stands for the whole
// tree. A null list only counts. The handles are gathered before callers act on them, so callers
// need not walk the tree while changing it.
int STreeCtrl::GetDescendants(HTREEITEM item, SArray<HTREEITEM>* list) const
{
    int count = 0;
    int level = 0;
    HTREEITEM next = item ? GetFollowingItem(item, &level) : GetChildItem(nullptr);
    if (!item)
        level = 1;
    for (; next && level > 0; next = GetFollowingItem(next, &level)) {
        if (list)
            list->Add(next);
        count++;
    }
    return count;
}

// Gives the first child, else the next sibling, else the next sibling of the nearest ancestor that
// has one, and adds the change of depth to level. Null gives the first top-level item and leaves
// level unchanged, so callers that start from null set level to 1 themselves.
HTREEITEM STreeCtrl::GetFollowingItem(HTREEITEM item, int* level) const
{
    int steps = 0;
    HTREEITEM next = nullptr;
    if (!item) {
        next = GetChildItem(nullptr);
    } else if ((next = GetChildItem(item)) != nullptr) {
        steps = 1;
    } else {
        // Steps drops by one for each item tried, the starting one included, and the increment
        // below makes up for that one. With A holding B, B holding C, and D next to A, going from
        // C to D tries C, B and A: -3 + 1 = -2. A walk that began at A with level 0 had 2 at C, so
        // it reaches 0 and ends.
        for (HTREEITEM at = item; at && !next; at = GetParentItem(at), steps--)
            next = GetNextSibling(at);
        steps++;
    }
    if (level)
        *level += steps;
    return next;
}

// Counts the items that have children, item included; a leaf gives 0. If A holds B and D, and B
// holds C, the result for A is 2: A and B.
int STreeCtrl::GetBranchCount(HTREEITEM item) const
{
    if (!GetChildItem(item))
        return 0;
    SArray<HTREEITEM> branch;
    GetDescendants(item, &branch);
    int count = 1;
    for (int i = 0; i < branch.GetCount(); i++) {
        if (GetChildItem(branch.Get(i)))
            count++;
    }
    return count;
}

bool STreeCtrl::IsChildItem(HTREEITEM parent, HTREEITEM item, bool recursive) const
{
    if (!item)
        return false;
    HTREEITEM up = GetParentItem(item);
    if (up == parent)
        return true;
    // A null parent matches top-level items only, with recursive or without.
    if (!recursive || !parent)
        return false;
    for (; up; up = GetParentItem(up)) {
        if (up == parent)
            return true;
    }
    return false;
}

// Unlike IsChildItem, this counts the branch's own root, which stops CopyItem and DragItem from
// placing an item on itself.
bool STreeCtrl::IsInBranch(HTREEITEM branch, HTREEITEM item) const
{
    return item == branch || IsChildItem(branch, item, true);
}

// ---------------------------------------------------------------- searches

bool STreeCtrl::IsSameText(const SString& a, const char* b) const
{
    // Null text compares as empty text. The tests on GetBuffer below keep a null pointer away from
    // strcmp.
    SString other(b ? b : "");
    if (m_caseSensitive)
        return strcmp(a.GetBuffer() ? a.GetBuffer() : "", other.GetBuffer() ? other.GetBuffer() : "") == 0;
    SString x = a.GetUpper(), y = other.GetUpper();
    return strcmp(x.GetBuffer() ? x.GetBuffer() : "", y.GetBuffer() ? y.GetBuffer() : "") == 0;
}

HTREEITEM STreeCtrl::FindChildItem(HTREEITEM parent, const char* text) const
{
    for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSibling(child)) {
        if (IsSameText(GetItemText(child), text))
            return child;
    }
    return nullptr;
}

// The data must match in every case; the text is compared only when it isn't null. With several
// matches the first in display order is returned.
HTREEITEM STreeCtrl::FindItem(HTREEITEM parent, const char* text, int data, bool recursive) const
{
    SArray<HTREEITEM> items;
    if (recursive) {
        GetDescendants(parent, &items);
    } else {
        for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSibling(child))
            items.Add(child);
    }
    for (int i = 0; i < items.GetCount(); i++) {
        HTREEITEM item = items.Get(i);
        if (GetItemData(item) == data && (!text || IsSameText(GetItemText(item), text)))
            return item;
    }
    return nullptr;
}

HTREEITEM STreeCtrl::FindItemData(HTREEITEM parent, int data, bool recursive) const
{
    return FindItem(parent, nullptr, data, recursive);
}

// The search begins at the parent, so the item's own text is not considered.
HTREEITEM STreeCtrl::FindParentItem(HTREEITEM item, const char* text) const
{
    for (HTREEITEM up = GetParentItem(item); up; up = GetParentItem(up)) {
        if (IsSameText(GetItemText(up), text))
            return up;
    }
    return nullptr;
}

HTREEITEM STreeCtrl::FindParentItemData(HTREEITEM item, int data) const
{
    for (HTREEITEM up = GetParentItem(item); up; up = GetParentItem(up)) {
        if (GetItemData(up) == data)
            return up;
    }
    return nullptr;
}

// ---------------------------------------------------------------- paths and checks

SString STreeCtrl::GetItemPath(HTREEITEM item) const
{
    if (!item)
        return SString();
    // The chain runs from the item up to its top-level ancestor and is read backwards below: c, b,
    // a become a\b\c.
    SArray<HTREEITEM> chain;
    for (HTREEITEM up = item; up; up = GetParentItem(up))
        chain.Add(up);
    SString path = m_explorer ? m_rootFolder : SString();
    for (int i = chain.GetCount() - 1; i >= 0; i--) {
        SString text = GetItemText(chain.Get(i));
        path += text;
        // A drive's text ends with its own backslash.
        if (i > 0 && !(m_explorer && EndsWithBackslash(text)))
            path += '\\';
    }
    // In explorer mode a path that is a folder on disk gets a closing backslash, so each call may
    // look at the disk.
    if (m_explorer && !EndsWithBackslash(path) && SDisk().IsFolder(path.GetBuffer()))
        path += '\\';
    return path;
}

// Goes down one level per part and takes the first child with that text at each level. A part in
// quotes may hold a backslash: a\"b\c"\d gives the parts a, b\c and d. An empty path clears the
// selection and succeeds; a part that isn't found returns false with the selection unchanged.
bool STreeCtrl::SetPathSel(const char* path)
{
    if (!path || !*path) {
        SelectItem(nullptr);
        return true;
    }
    SString parts(path);
    HTREEITEM found = nullptr;
    int at = 0;
    int length = parts.GetLength();
    while (at <= length) {
        SString part;
        if (at < length && parts.GetAt(at) == '"') {
            int close = parts.Find("\"", at + 1);
            // A missing closing quote lets the part run to the end of the path.
            if (close < 0)
                close = length;
            part = parts.Mid(at + 1, close - at - 1);
            at = close + 1;
            // Only a backslash or the end of the path may follow a closing quote.
            if (at < length && parts.GetAt(at) == '\\')
                at++;
            else if (at < length)
                return false;
        } else {
            int slash = parts.Find("\\", at);
            if (slash < 0)
                slash = length;
            part = parts.Mid(at, slash - at);
            at = slash + 1;
        }
        found = FindChildItem(found, part.GetBuffer());
        if (!found)
            return false;
        if (at >= length)
            break;
    }
    return SelectItem(found);
}

// The point is in client coordinates. The control also returns an item for points beside its
// label, so callers that care which part was hit must test flags.
HTREEITEM STreeCtrl::GetItemFromPoint(POINT point, UINT* flags) const
{
    TVHITTESTINFO hit = {};
    hit.pt = point;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (flags)
        *flags = hit.flags;
    return item;
}

int STreeCtrl::GetCheckedItems(HTREEITEM item, bool checked, SArray<HTREEITEM>* list) const
{
    // Without check boxes nothing is counted, even when unchecked items are asked for.
    if (!(GetStyle() & TVS_CHECKBOXES))
        return 0;
    SArray<HTREEITEM> items;
    GetDescendants(item, &items);
    int count = 0;
    for (int i = 0; i < items.GetCount(); i++) {
        HTREEITEM at = items.Get(i);
        if (IsChecked(at) != checked)
            continue;
        if (m_explorer && GetItemText(at) == "*")
            continue;
        if (list)
            list->Add(at);
        count++;
    }
    return count;
}

// Sets the descendants but not item itself, and sends no STN_CHECKED for them.
void STreeCtrl::SetChildItemCheck(HTREEITEM item, bool checked)
{
    SArray<HTREEITEM> items;
    GetDescendants(item, &items);
    for (int i = 0; i < items.GetCount(); i++)
        SetCheck(items.Get(i), checked);
}

// ---------------------------------------------------------------- pass-through

void STreeCtrl::SetImageList(HIMAGELIST images)
{
    SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
}

bool STreeCtrl::SetTextColor(COLORREF color)
{
    SendMessage(TVM_SETTEXTCOLOR, 0, color);
    return true;
}

COLORREF STreeCtrl::GetTextColor() const
{
    return static_cast<COLORREF>(SendMessage(TVM_GETTEXTCOLOR, 0, 0));
}

bool STreeCtrl::SetLineColor(COLORREF color)
{
    SendMessage(TVM_SETLINECOLOR, 0, color);
    return true;
}

COLORREF STreeCtrl::GetLineColor() const
{
    return static_cast<COLORREF>(SendMessage(TVM_GETLINECOLOR, 0, 0));
}

void STreeCtrl::SetIndent(int indent)
{
    SendMessage(TVM_SETINDENT, indent, 0);
}

int STreeCtrl::GetIndent() const
{
    return static_cast<int>(SendMessage(TVM_GETINDENT, 0, 0));
}

int STreeCtrl::GetVisibleCount() const
{
    return static_cast<int>(SendMessage(TVM_GETVISIBLECOUNT, 0, 0));
}

int STreeCtrl::GetCount() const
{
    return static_cast<int>(SendMessage(TVM_GETCOUNT, 0, 0));
}

bool STreeCtrl::GetItemRect(HTREEITEM item, RECT* rect, bool textOnly) const
{
    if (!item || !rect)
        return false;
    // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
    memset(rect, 0, sizeof(*rect));
    // Copying the bytes avoids writing a handle through a RECT pointer. The message fails for an
    // item hidden in a collapsed branch, and DragItem then shows no rectangle.
    memcpy(rect, &item, sizeof(item));
    return SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)) != 0;
}

int STreeCtrl::EnsureVisible(HTREEITEM item)
{
    return static_cast<int>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
}

// ---------------------------------------------------------------- mouse and keys

LRESULT STreeCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN: {
        if (wParam == VK_F2 && GetSelectedItem())
            SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(GetSelectedItem()));
        Notify(STN_KEY, static_cast<LPARAM>(wParam));
        break;
    }
    case WM_LBUTTONDOWN: {
        LRESULT result = 0;
        // Check boxes come first: a press handled there has already been through the control and
        // must not reach it again.
        if (OnCheckBoxClick(msg, wParam, lParam, &result))
            return result;
        SendMouseRecord(this, SCM_TREE + STN_MOUSE, MouseRecordCode(msg), lParam);
        result = SWnd::OnMessage(msg, wParam, lParam);
        UINT flags = 0;
        // The hit test follows the control's own handling of the press, so it sees the tree as
        // that handling left it.
        HTREEITEM item = GetItemFromPoint({PointX(lParam), PointY(lParam)}, &flags);
        // Only a press on the label starts a drag; the expand button, the icon and the space
        // beside the item don't.
        if (m_dragEnabled && item && (flags & TVHT_ONITEMLABEL))
            DragItem(item);
        return result;
    }
    case WM_RBUTTONDOWN:
        OnRightButtonDown(lParam);
        break;
    default:
        ForwardMouseMessage(this, SCM_TREE + STN_MOUSE, msg, lParam);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

// A press on a check box: the control toggles it, and a change spreads and
// is told; the press is no button event and starts no drag.
bool STreeCtrl::OnCheckBoxClick(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (!(GetStyle() & TVS_CHECKBOXES))
        return false;
    UINT flags = 0;
    HTREEITEM item = GetItemFromPoint({PointX(lParam), PointY(lParam)}, &flags);
    if (!item || !(flags & TVHT_ONITEMSTATEICON))
        return false;
    // The control does the toggling, so comparing the state before and after shows whether the
    // press really changed it.
    bool before = IsChecked(item);
    *result = SWnd::OnMessage(msg, wParam, lParam);
    bool after = IsChecked(item);
    if (after != before) {
        // The change spreads before the parent is told, so a handler that reads the checks sees
        // their final state.
        OnItemChecked(item, after);
        Notify(STN_CHECKED, item);
    }
    return true;
}

void STreeCtrl::OnRightButtonDown(LPARAM lParam)
{
    HTREEITEM item = GetItemFromPoint({PointX(lParam), PointY(lParam)}, nullptr);
    // The item under the mouse is selected before the parent hears of the press, so a handler that
    // asks for the selection gets the item clicked.
    if (item && item != GetSelectedItem())
        SelectItem(item);
    SendMouseRecord(this, SCM_TREE + STN_MOUSE, MouseRecordCode(WM_RBUTTONDOWN), lParam);
}

// A check goes to all descendants and all ancestors. An uncheck goes to all descendants, but to an
// ancestor only when nothing checked remains beside the branch. With m_autoCheck off, only the
// clicked item changes.
void STreeCtrl::OnItemChecked(HTREEITEM item, bool checked)
{
    if (!m_autoCheck || !item)
        return;
    SetChildItemCheck(item, checked);
    if (checked) {
        // The climb doesn't stop at a checked ancestor, because SetCheck can leave an unchecked
        // one above it.
        for (HTREEITEM up = GetParentItem(item); up; up = GetParentItem(up)) {
            if (!IsChecked(up))
                SetCheck(up, true);
        }
        return;
    }
    UpdateParentCheck(item);
}

// An unchecked item unchecks its parent when no sibling is checked, and so
// on upwards.
void STreeCtrl::UpdateParentCheck(HTREEITEM item)
{
    // Suppose P holds A and B, both checked. Unchecking A finds B checked and stops, so P and
    // everything above it stay as they are. Unchecking B then clears P, and P becomes the item
    // whose siblings are looked at one level up.
    for (HTREEITEM at = item; at; at = GetParentItem(at)) {
        HTREEITEM parent = GetParentItem(at);
        if (!parent)
            return;
        for (HTREEITEM sibling = GetChildItem(parent); sibling; sibling = GetNextSibling(sibling)) {
            if (sibling != at && IsChecked(sibling))
                return;
        }
        SetCheck(parent, false);
    }
}
