// PResourceCtrl: the project tree of the main window. It lists the visual
// code and the project's resource files by kind, creates, imports, renames
// and deletes files from its context menu, opens them as documents, and
// keeps the project's resource list (an SResource on the res folder) that
// the editors and the build read. Every change of a file updates both.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "PApp.h"
#include "SCursor.h"
#include "SDisk.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SResource.h"
#include "SString.h"
#include "SStringArray.h"
#include "STreeCtrl.h"
#include "SWnd.h"

class PWndApp;


class PProject;

// Edits the version keywords of a project's resource ("kind\file") in a
// window owned by owner; the editors hand it to the project tree.
typedef void (*PResourcePropertiesRunner)(PProject* project, HWND owner, const char* resourceName);

class PResourceCtrl : public SWnd {
public:
    static const int kFileData = 255;
    static const int kVisualItemData = 254;

    // The Properties command of a file stays disabled without a runner.
    static void SetPropertiesRunner(PResourcePropertiesRunner runner);

    explicit PResourceCtrl(PWndApp* app);
    ~PResourceCtrl() override;

    bool Create(const RECT* rect, HWND parent, int id);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void Fill();
    HTREEITEM GetKindItem(int kind) const;
    SString GetKindLabel(int kind) const;
    // The kind by its folder name or by its label, either case; -1 for none.
    static int FindKind(const char* folder);
    static int FindKindByLabel(const char* label);
    static SString GetKindFolderName(int kind);
    SString GetKindFolder(int kind) const;
    static SString GetKindPatterns(int kind);
    static int GetDocumentKind(int kind);
    int GetItemKind(HTREEITEM item, bool acceptKindNode, bool acceptParent) const;
    SString GetItemPath(HTREEITEM item) const;
    bool IsKindItem(HTREEITEM item) const;
    bool IsFileItem(HTREEITEM item) const;
    bool IsVisualCodeNode(HTREEITEM item) const;
    bool IsVisualItem(HTREEITEM item) const;
    HTREEITEM FindVisualCodeNode() const;
    HTREEITEM FindFileItem(int kind, const char* fileName) const;
    SWnd* GetVisualWnd(HTREEITEM item) const;
    // Selections and keys on the visual code's items go to its document.
    void OnVisualSelect(HTREEITEM item);
    bool OnVisualKey(int key);

    void RefreshAll();
    int RefreshKind(int kind);
    HTREEITEM AddFileItem(int kind, const char* fileName);
    void SortKind(int kind);
    // Full paths; all kinds in kind order for -1.
    int ListFiles(SStringArray* list, int kind) const;
    // "kind\file" names of the resource list.
    int ListResourceNames(SStringArray* list) const;

    HTREEITEM NewFile(int kind);
    bool ImportFiles(int kind);
    // One file into the kind folder; asks before replacing, refuses while
    // the file is open with unsaved changes.
    bool ImportFile(int kind, const char* source);
    bool DeleteFile(HTREEITEM item, bool closeDocument);
    // A plain file name only; a failed rename says so.
    bool RenameFile(HTREEITEM item, const char* newName, bool setItemText);
    void OpenItem(HTREEITEM item);
    void ShowContextMenu(int x, int y, HTREEITEM item);
    void OnCommand(int id);
    void UpdateMenu(HTREEITEM item);

    STreeCtrl* GetTree() { return &m_tree; }
    SMenu* GetMenu() { return &m_menu; }
    SResource* GetResources() { return &m_resources; }
    // Tests confirm the recycle bin's question themselves.
    void SetDeleteConfirmation(bool on) { m_confirmDelete = on; }

    // The content a new file of the kind starts with; false for kinds
    // without one.
    static bool WriteTemplate(int kind, const char* path);
    static SString GetTemplateExtension(int kind);
    static bool IsPlainFileName(const char* name);

private:
    enum { kSelectEditedName = 1, kShowContextMenu = 2 };
    SString GetResFolder() const;
    SString RelativeName(int kind, const char* fileName) const;
    bool OnBeginEdit(TVITEMA* item);
    void SelectEditedName();
    bool OnEndEdit(TVITEMA* item);
    void OnKey(int key);
    void ExploreFolder(int kind);
    void ShowProperties(HTREEITEM item, int kind);
    void Warn(const SString& text);

    SDisk m_disk;
    PWndApp* m_app;
    STreeCtrl m_tree;
    SStringArray m_labels;
    SImageList m_treeImages;
    SImageList m_menuImages;
    SMenu m_menu;
    SCursor m_waitCursor;
    SResource m_resources;
    bool m_confirmDelete;
};
