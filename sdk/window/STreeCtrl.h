// STreeCtrl: the common-controls tree view as an SDK control. Items are the
// native items (HTREEITEM), each with a text, two image indexes, a 32-bit
// data value, a check box (state image 1 or 2), bold and expanded states.
// On top of the native messages the control searches by text, data and
// path, propagates check boxes, copies and moves branches (also into
// another tree), drags items with the mouse by itself, keeps a tree in the
// "MIVOKA TREE 1.0.0.0" file, and can browse the file system.
//
// It tells its parent what happens through SCM_TREE + n (the tree's SWnd in
// wParam); the native notifications are relayed by the parent's
// pre-handler (SWndRelay.cpp). Records travel in lParam and are valid only
// during the send.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>

#include "SArray.h"
#include "SImageList.h"
#include "SString.h"
#include "SWnd.h"

class SFile;
class SXmlItem;

// What the tree sends its parent, added to SCM_TREE.
enum STreeNotification {
    STN_KEY = 0,           // virtual-key code
    STN_MOUSE = 1,         // MouseEventRecord*
    STN_SELECTED = 2,      // the selected item or 0
    STN_DBLCLK_ITEM = 3,   // the selected item
    STN_CHECKED = 4,       // the item whose box a click changed
    STN_EXPANDED = 5,      // the item
    STN_BEGIN_EDIT = 6,    // TVITEMA*; non-zero cancels
    STN_END_EDIT = 7,      // TVITEMA* with the new text; 0 accepts it
    STN_CANCEL_EDIT = 8,   // TVITEMA*
    STN_BEGIN_DRAG = 9,    // the dragged item; non-zero cancels
    STN_END_DRAG = 10,     // STreeDropRecord*; non-zero means handled
    STN_CANCEL_DRAG = 11,  // the dragged item
    STN_COPIED = 12,       // STreeCopyRecord*, sent by the source tree
    STN_MOVED = 13,        // STreeCopyRecord*, sent by the source tree
    STN_DELETED = 14,      // STreeDeleteRecord*
};

// Drop options: byte 0 move (else copy), byte 2 inside (the target becomes
// the parent), byte 3 after.
const DWORD kTreeDropMove = 0x00000001;
const DWORD kTreeDropInside = 0x00010000;
const DWORD kTreeDropAfter = 0x01000000;

struct STreeDropRecord {
    HTREEITEM dragged;
    HTREEITEM target;   // null: the top level
    SWnd* targetTree;   // null: the tree the drag started in
    DWORD options;      // the parent may change them before answering 0
};

struct STreeCopyRecord {
    HTREEITEM source;
    HTREEITEM copy;
    SWnd* targetTree;   // the tree the copy went to, never null
};

struct STreeDeleteRecord {
    HTREEITEM item;     // already removed
    int data;
};

class STreeCtrl : public SWnd {
public:
    static const char kFileMagic[];
    static const int kTextLimit = 1024;  // buffer of an item text, NUL included

    STreeCtrl();
    ~STreeCtrl() override;

    // The text is not used; TVS_DISABLEDRAGDROP is always added, for the
    // control drags by itself.
    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    void SetBackColor(COLORREF color) override;
    COLORREF GetBackColor() const override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // After the native control expanded or collapsed an item (the parent's
    // relay calls it in file-system mode, before STN_EXPANDED).
    virtual void OnItemExpanded(HTREEITEM item, bool expanded);
    // After a click changed a check box.
    virtual void OnItemChecked(HTREEITEM item, bool checked);

    // ---------------------------------------------------------------- settings
    void EnableCaseSensitive(bool on) { m_caseSensitive = on; }
    bool IsCaseSensitive() const { return m_caseSensitive; }
    void EnableAutoCheck(bool on) { m_autoCheck = on; }
    bool IsAutoCheck() const { return m_autoCheck; }
    void EnableDrag(bool on) { m_dragEnabled = on; }
    bool IsDragEnabled() const { return m_dragEnabled; }

    // ---------------------------------------------------------------- items
    HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after,
                         int data);
    bool DeleteItem(HTREEITEM item, bool notify);
    bool DeleteChildren(HTREEITEM item);
    bool DeleteAllItems();
    void Expand(HTREEITEM item, bool expand, bool all);
    SString GetItemText(HTREEITEM item) const;
    // While a label is being edited: its current text, and a selection in it
    // (end -1 runs to the end). Empty text and false when none is edited.
    SString GetEditText() const;
    bool SelectEditText(int start, int end);
    bool SetItemText(HTREEITEM item, const char* text);
    int GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, int data);
    int GetItemImage(HTREEITEM item, bool selected) const;
    // which: 0 the normal image, 1 the selected one, any other both.
    bool SetItemImage(HTREEITEM item, int image, int which);
    UINT GetItemState(HTREEITEM item) const;
    bool IsExpanded(HTREEITEM item) const;
    bool IsChecked(HTREEITEM item) const;
    bool SetCheck(HTREEITEM item, bool checked);
    bool GetItemBold(HTREEITEM item) const;
    bool SetItemBold(HTREEITEM item, bool bold);
    bool SelectItem(HTREEITEM item);
    SString GetSelectedText() const { return GetItemText(GetSelectedItem()); }
    bool SetSelectedText(const char* text);

    // ---------------------------------------------------------------- navigation
    HTREEITEM GetSelectedItem() const { return Next(nullptr, TVGN_CARET); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return item ? Next(item, TVGN_PARENT) : nullptr; }
    // Null: the first root item.
    HTREEITEM GetChildItem(HTREEITEM item) const { return item ? Next(item, TVGN_CHILD) : Next(nullptr, TVGN_ROOT); }
    HTREEITEM GetNextSibling(HTREEITEM item) const { return item ? Next(item, TVGN_NEXT) : nullptr; }
    HTREEITEM GetPrevSibling(HTREEITEM item) const { return item ? Next(item, TVGN_PREVIOUS) : nullptr; }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return item ? Next(item, TVGN_NEXTVISIBLE) : nullptr; }
    HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return item ? Next(item, TVGN_PREVIOUSVISIBLE) : nullptr; }
    HTREEITEM GetFirstSibling(HTREEITEM item) const;
    HTREEITEM GetLastSibling(HTREEITEM item) const;
    int GetItemIndex(HTREEITEM item) const;
    int GetItemLevel(HTREEITEM item) const;
    HTREEITEM GetChildAt(HTREEITEM parent, int index) const;
    int GetChildCount(HTREEITEM item, bool recursive) const;
    // Every descendant in depth-first order (the whole tree for null),
    // appended to the list when there is one; answers how many.
    int GetDescendants(HTREEITEM item, SArray<HTREEITEM>* list) const;
    // The next item in depth-first order, null at the end; *level follows
    // the steps down and up when given.
    HTREEITEM GetFollowingItem(HTREEITEM item, int* level = nullptr) const;
    int GetBranchCount(HTREEITEM item) const;
    bool IsChildItem(HTREEITEM parent, HTREEITEM item, bool recursive) const;

    // ---------------------------------------------------------------- searches
    HTREEITEM FindChildItem(HTREEITEM parent, const char* text) const;
    HTREEITEM FindItem(HTREEITEM parent, const char* text, int data, bool recursive) const;
    HTREEITEM FindItemData(HTREEITEM parent, int data, bool recursive) const;
    HTREEITEM FindParentItem(HTREEITEM item, const char* text) const;
    HTREEITEM FindParentItemData(HTREEITEM item, int data) const;
    bool IsSameText(const SString& a, const char* b) const;

    // ---------------------------------------------------------------- paths and checks
    SString GetItemPath(HTREEITEM item) const;
    SString GetSelectedPath() const { return GetItemPath(GetSelectedItem()); }
    // An empty path clears the selection; a quoted part may hold "\".
    bool SetPathSel(const char* path);
    HTREEITEM GetItemFromPoint(POINT point, UINT* flags) const;
    // With the check-box style only: the items from the first child of the
    // item's parent to the end of the tree whose box equals checked.
    int GetCheckedItems(HTREEITEM item, bool checked, SArray<HTREEITEM>* list) const;
    void SetChildItemCheck(HTREEITEM item, bool checked);

    // ---------------------------------------------------------------- copy, move, drag
    // Into target (null: this tree) at the place given by targetItem, inside
    // and after; answers the new item or null when refused.
    HTREEITEM CopyItem(STreeCtrl* target, HTREEITEM targetItem, HTREEITEM source, bool inside, bool after,
                       bool notifyMove = false);
    HTREEITEM MoveItem(STreeCtrl* target, HTREEITEM targetItem, HTREEITEM source, bool inside, bool after);
    // The drag loop for an item pressed with the left button.
    void DragItem(HTREEITEM item);
    // Carries out a drop as the record's options say; the new item or null.
    HTREEITEM Drop(const STreeDropRecord& record);

    // ---------------------------------------------------------------- the tree file
    bool LoadFile(SFile* stream, bool extra);
    bool SaveFile(SFile* stream, bool extra);
    bool LoadXml(const SXmlItem* element, bool extra);
    bool SaveXml(SXmlItem* element, bool extra);

    // ---------------------------------------------------------------- file-system browsing
    bool Explore(const char* folder, bool hasRoot, bool showFiles, const char* filter);
    bool IsExplorer() const { return m_explorer; }
    void DisableExplorer() { m_explorer = false; }

    // ---------------------------------------------------------------- pass-through
    void SetImageList(HIMAGELIST images);
    bool SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    bool SetLineColor(COLORREF color);
    COLORREF GetLineColor() const;
    void SetIndent(int indent);
    int GetIndent() const;
    int GetVisibleCount() const;
    int GetCount() const;
    bool GetItemRect(HTREEITEM item, RECT* rect, bool textOnly) const;
    HTREEITEM GetFirstVisibleItem() const { return Next(nullptr, TVGN_FIRSTVISIBLE); }
    int EnsureVisible(HTREEITEM item);

private:
    HTREEITEM Next(HTREEITEM item, UINT relation) const;
    bool GetItem(TVITEMA* entry) const;
    bool SetItem(TVITEMA* entry);
    void Notify(int code, LPARAM lParam);
    void Notify(int code, HTREEITEM item) { Notify(code, reinterpret_cast<LPARAM>(item)); }

    // Mouse and keys.
    bool OnCheckBoxClick(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void OnRightButtonDown(LPARAM lParam);
    void UpdateParentCheck(HTREEITEM item);

    // Copy and move.
    HTREEITEM CopyBranch(STreeCtrl* target, HTREEITEM source, HTREEITEM parent, HTREEITEM after, bool notifyMove);
    bool IsInBranch(HTREEITEM branch, HTREEITEM item) const;
    STreeCtrl* DropTreeAt(POINT screen) const;

    // The tree file.
    bool AddXmlItems(SXmlItem* element, HTREEITEM first, bool extra) const;
    bool AddTreeItems(const SXmlItem* element, HTREEITEM parent, bool extra);

    // File-system browsing.
    void ResetIcons();
    int IconIndexFor(const SString& path, HICON icon);
    HTREEITEM InsertPathItem(HTREEITEM parent, const SString& path);
    bool FillFolder(const SString& folder, HTREEITEM parent);
    bool FolderHasContent(const SString& folder);
    void AddPlaceholder(HTREEITEM parent);

    bool m_caseSensitive;
    bool m_autoCheck;
    bool m_dragEnabled;
    bool m_explorer;
    bool m_showFiles;
    SString m_filter;
    SString m_rootFolder;
    SImageList m_icons;
    std::map<std::string, int> m_iconKeys;  // extension -> image index
    // Other trees that take items dragged from this one; nothing fills it
    // yet, so a drag stays within its tree.
    SArray<HWND> m_dropTrees;
};
