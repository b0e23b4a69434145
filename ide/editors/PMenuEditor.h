// PMenuEditor: the IDE's editor of a project's menu file (res\menu\*.mnu):
// the menu bar and its pop-up menus as one tree, a property panel for the
// selected item, a context menu of the editing commands, and a test window
// that shows the menu as a built program loads it (ReadMenuFile).
//
// The file: the line "MIVOKA MENU 1.0.0.0", an empty line, then INI text of
// a section "[]" (count: the number of menus), one section "m:i" per item
// (item i of menu m; menu 0 is the bar) and one section "m" per menu
// (count: its items). Menus are numbered in the pre-order of the tree: each
// item with child items owns the next number.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "PPanelEditor.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SString.h"
#include "STreeCtrl.h"

class PIniIndex;
class SFile;

class PMenuEditor : public PPanelEditor {
public:
    struct _PItem {
        int key = 0;  // the tree item's data
        HTREEITEM treeItem = nullptr;
        SString name;
        BYTE separator = 0;
        SString text;
        SString tip;
        SString image;
        int data = 0;
        BYTE checked = 0;
        BYTE disabled = 0;
    };

    static const char kMagic[];
    // The deepest chain of pop-up menus that the SDK's reader accepts: an
    // item this many levels below the bar cannot open a menu of its own.
    static const int kMaxDepth = 32;
    // Context-menu commands.
    enum { CMD_NEW_WINDOW_ITEM = 100, CMD_NEW_ITEM, CMD_NEW_SEPARATOR, CMD_DELETE, CMD_TEST };

    explicit PMenuEditor(IdeHost* host);
    ~PMenuEditor() override;

    void OnDelete() override;

    bool LoadFile(SFile* stream) override;
    bool SaveFile(SFile* stream) override;
    void Clear() override;

    // Null parent: a new item of the bar. Nothing under a separator, no
    // separator on the bar, nothing below the deepest level.
    HTREEITEM NewItem(HTREEITEM parent, bool separator);
    void DeleteItem(HTREEITEM item);
    // Shows the menu in a modal window until it is closed.
    void Test();
    void ShowProperties(_PItem* item);
    // Fills the context menu for the current selection.
    void BuildContextMenu() override;
    void OnCommand(int id) override;
    // The answer to the tree's drop request: true when the editor carried
    // the drop out (or refused it), which is always.
    bool OnDrop(STreeDropRecord* record, bool beside);
    void ReplaceTreeItem(HTREEITEM oldItem, HTREEITEM newItem) override;

    STreeCtrl* GetTree() { return &m_tree; }
    _PItem* GetItem(HTREEITEM item) const;
    int GetRecordCount() const { return int(m_items.size()); }
    // Submenu links a load dropped because they repeated a menu, looped or
    // went too deep, and bar separators it left out.
    int GetDroppedCount() const { return m_dropped; }
    // The test window while it runs, else null.
    SWnd* GetTestWindow() const { return m_testWindow; }

private:

    void OnTreeSelected(HTREEITEM item) override;
    bool OnTreeDrop(STreeDropRecord* record) override;
    bool OnPropertyChanged(SPropertyCtrl::_SItem* property) override;
    _PItem* NewRecord();
    HTREEITEM InsertRecord(_PItem* record, HTREEITEM parent, int icon);
    // An item of a load: its record, its parent's place among the items
    // (-1: the bar), its icon, its depth and whether it opens a menu.
    struct _PPlace {
        _PItem* record;
        int parent;
        int icon;
        int level;
        bool opens;
    };
    bool BuildTree(const PIniIndex& ini, int menuCount, const int* counts);
    bool FillTree(const std::vector<_PPlace>& places);
    int LevelOf(HTREEITEM item) const;
    int BranchHeight(HTREEITEM item) const;
    void ResetIcon(HTREEITEM item);
    void OnTreeDeleted(const STreeDeleteRecord* record) override;

    STreeCtrl m_tree;
    std::unordered_map<int, std::unique_ptr<_PItem>> m_items;  // by the tree items' data
    int m_nextKey;
    int m_dropped;
    SWnd* m_testWindow;
};
