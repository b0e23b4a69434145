// PPanelEditor: what the menu, tool-bar and image-list editors share as
// documents of the IDE: the host, the start of the window (the Delete
// command, the tree and its icons, the context menu), the property panel in
// a host window of the main window, the tree's notices, the modified flag,
// and loading and saving by path.
//
// A load that fails leaves the editor empty and unsavable: a document that
// could not be read must never be written back as an empty one.
#pragma once

#include <windows.h>

#include "SImageList.h"
#include "SMenu.h"
#include "SPropertyCtrl.h"
#include "STreeCtrl.h"
#include "SWnd.h"

class IdeHost;
class SFile;

class PPanelEditor : public SWnd {
public:
    // tree: the editor's tree (its own member, made with the window) over
    // the client area its other windows leave free; iconIds: the tree's
    // 16 x 16 icons among the IDE's pictures, in the order of their indexes.
    PPanelEditor(IdeHost* host, STreeCtrl* tree, int treeId, const int* iconIds, int iconCount);
    ~PPanelEditor() override;

    // The editor as a visible child window of parent.
    bool Create(const RECT* rect, HWND parent, int id);

    virtual bool LoadFile(SFile* stream) = 0;
    // False when any byte did not reach the stream, or after a failed load.
    virtual bool SaveFile(SFile* stream) = 0;
    virtual void Clear() = 0;

    // Reads the file; false (and an empty, unsavable editor) when it cannot
    // be opened or read.
    bool LoadPath(const char* path);
    // Writes through the SDK's safe save: the old file is replaced only
    // once the new one is complete. Success clears the modified flag.
    bool SavePath(const char* path);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsSavable() const { return m_savable; }

    // Deletes the current panel; with a host, puts a new one over the host's
    // client area, following its size, shown without activation.
    bool SetPropertyHost(HWND host);
    SPropertyCtrl* GetPropertyCtrl() const { return m_properties; }
    IdeHost* GetHost() const { return m_host; }

    // The editor's tree: the context menu it shows on a right click.
    SMenu* GetContextMenu() { return &m_menu; }
    virtual void BuildContextMenu() = 0;
    virtual void OnCommand(int id) = 0;
    virtual void ReplaceTreeItem(HTREEITEM oldItem, HTREEITEM newItem) = 0;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Makes the editor's windows besides the tree, before the tree takes
    // the space they leave; false refuses the window.
    virtual bool OnCreated() { return true; }
    virtual void OnTreeSelected(HTREEITEM item) = 0;
    // A drag in the tree ended over record's target; true takes the drop.
    virtual bool OnTreeDrop(STreeDropRecord* record) = 0;
    virtual void OnTreeDeleted(const STreeDeleteRecord* record) = 0;
    // A value of the panel was edited; true takes it.
    virtual bool OnPropertyChanged(SPropertyCtrl::_SItem* property) = 0;
    void DeletePropertyCtrl();
    // Every change of the model ends here: the document is modified, and
    // the parent hears of it.
    void Changed();
    // Set by the loads of the derived editors.
    void SetLoaded(bool loaded) { m_savable = loaded; }
    // Makes a tree follow the editor's size from where it stands now.
    static void AnchorToEditor(SWnd* window);

    IdeHost* m_host;
    SPropertyCtrl* m_properties;
    SImageList m_icons;
    SMenu m_menu;

private:
    class _PPropertyCtrl;

    // What every panel editor starts with: the Delete command, the icons
    // (a blank where one is missing, so that the indexes hold), the context
    // menu, the editor's own windows and the tree, which takes drags and
    // follows the editor's size.
    bool Start();

    STreeCtrl* m_tree;
    int m_treeId;
    const int* m_iconIds;
    int m_iconCount;
    bool m_modified;
    bool m_savable;
};

// The text and integer values of a property panel's item.
SString PropertyText(const SPropertyCtrl::_SItem* item);
