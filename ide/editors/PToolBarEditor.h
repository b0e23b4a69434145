// PToolBarEditor: the IDE's editor of a project's tool-bar file
// (res\toolbar\*.tlb): a live preview of the tool bar in a control bar at
// the top, the buttons and separators as a flat list below it, a property
// panel for the selected button and a context menu.
//
// The file: the line "MIVOKA TOOLBAR 1.0.0.0", an empty line, then INI text
// of one section per button named by its position ("0", "1", ...) and a
// last section "[]" with the button size and the count.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <unordered_map>

#include "PPanelEditor.h"
#include "SControlBarCtrl.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SString.h"
#include "SToolBarCtrl.h"
#include "STreeCtrl.h"

class SFile;

class PToolBarEditor : public PPanelEditor {
public:
    struct _PItem {
        int key = 0;  // the list item's data
        HTREEITEM treeItem = nullptr;
        SString name;
        BYTE separator = 0;
        SString text;
        SString image;
        int data = 0;
        BYTE disabled = 0;
    };

    static const char kMagic[];
    // The most buttons the SDK's tool-bar reader takes.
    static const int kMaxButtons = 4096;
    enum { CMD_NEW_ITEM = 100, CMD_NEW_SEPARATOR, CMD_DELETE };

    explicit PToolBarEditor(IdeHost* host);
    ~PToolBarEditor() override;

    void OnDelete() override;

    bool LoadFile(SFile* stream) override;
    bool SaveFile(SFile* stream) override;
    void Clear() override;

    HTREEITEM NewItem(bool separator);
    void DeleteItem(HTREEITEM item);
    void RebuildPreview();
    void ShowProperties(_PItem* item);
    void BuildContextMenu() override;
    void OnCommand(int id) override;
    // Every drop goes just before its target, at the top level.
    bool OnDrop(STreeDropRecord* record);
    void ReplaceTreeItem(HTREEITEM oldItem, HTREEITEM newItem) override;

    int GetButtonWidth() const { return m_width; }
    int GetButtonHeight() const { return m_height; }
    STreeCtrl* GetList() { return &m_list; }
    SToolBarCtrl* GetPreview() { return &m_preview; }
    SControlBarCtrl* GetControlBar() { return &m_bar; }
    const SImageList& GetPreviewImages() const { return m_previewImages; }
    _PItem* GetItem(HTREEITEM item) const;
    int GetRecordCount() const { return int(m_items.size()); }

private:
    bool OnCreated() override;
    void OnTreeSelected(HTREEITEM item) override;
    bool OnTreeDrop(STreeDropRecord* record) override;
    void OnTreeDeleted(const STreeDeleteRecord* record) override;
    bool OnPropertyChanged(SPropertyCtrl::_SItem* property) override;
    _PItem* NewRecord();
    HTREEITEM AppendRecord(_PItem* record);
    void FitList();

    SControlBarCtrl m_bar;
    SToolBarCtrl m_preview;
    SImageList m_previewImages;
    STreeCtrl m_list;
    std::unordered_map<int, std::unique_ptr<_PItem>> m_items;  // by the list items' data
    int m_nextKey;
    int m_width;
    int m_height;
};
