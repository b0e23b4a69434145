// PImageListEditor: the IDE's editor of a project's image-list file
// (res\imagelist\*.img): its numbered lists and their images as a tree,
// the common image size and alpha flag, a property panel and a context
// menu.
//
// The file: the line "MIVOKA IMAGELIST 1.0.0.0", an empty line, the
// section "[]" (alpha, width, height, count of lists), then per list i the
// section "[i]" with its count and a key "j_name" per image j.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <unordered_map>

#include "PPanelEditor.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SString.h"
#include "STreeCtrl.h"

class SFile;

class PImageListEditor : public PPanelEditor {
public:
    struct _PImage {
        int key = 0;  // the tree item's data; lists carry 0
        HTREEITEM treeItem = nullptr;
        SString name;
    };

    static const char kMagic[];
    enum { CMD_NEW_LIST = 100, CMD_NEW_IMAGE, CMD_DELETE };

    explicit PImageListEditor(IdeHost* host);
    ~PImageListEditor() override;

    void OnDelete() override;

    bool LoadFile(SFile* stream) override;
    bool SaveFile(SFile* stream) override;
    // Alpha off, width and height 0, no lists.
    void Clear() override;

    HTREEITEM NewList();
    // For the list, or for the list of an image.
    HTREEITEM NewImage(HTREEITEM list);
    void DeleteItem(HTREEITEM item);
    void ShowProperties(_PImage* image);
    void BuildContextMenu() override;
    void OnCommand(int id) override;
    bool OnDrop(STreeDropRecord* record);
    void ReplaceTreeItem(HTREEITEM oldItem, HTREEITEM newItem) override;

    bool GetAlpha() const { return m_alpha != 0; }
    int GetImageWidth() const { return m_width; }
    int GetImageHeight() const { return m_height; }
    STreeCtrl* GetTree() { return &m_tree; }
    _PImage* GetImage(HTREEITEM item) const;
    int GetRecordCount() const { return int(m_images.size()); }

private:
    void OnTreeSelected(HTREEITEM item) override;
    bool OnTreeDrop(STreeDropRecord* record) override;
    void OnTreeDeleted(const STreeDeleteRecord* record) override;
    bool OnPropertyChanged(SPropertyCtrl::_SItem* property) override;
    HTREEITEM AppendImage(HTREEITEM list, const SString& name, int position);

    STreeCtrl m_tree;
    std::unordered_map<int, std::unique_ptr<_PImage>> m_images;  // by the tree items' data
    int m_nextKey;
    BYTE m_alpha;
    int m_width;
    int m_height;
};
