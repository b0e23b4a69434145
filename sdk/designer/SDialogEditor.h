// SDialogEditor: a dialog document (one dialog record and an ordered list of
// control records) and the designer that edits it. Code that only reads or
// writes dialog files constructs a designer without a window: the dialog
// builder reads every dialog through one.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ControlKinds.h"
#include "SArray.h"
#include "SImage.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SPanelCtrl.h"
#include "SPropertyCtrl.h"
#include "SString.h"
#include "SStringArray.h"
#include "SWnd.h"

class SFile;
class SResourceEntries;

// The draw callback of plug-in module controls: device context, record,
// the value the context points to, and the control's properties as NUL
// separated name and value texts ended by an extra NUL.
class SDialogEditor;
class DialogNameIndex;
typedef void (*ExternDrawCallback)(HDC dc, void* record, void* context, const char* properties);

class SDialogEditor : public SWnd {
public:
    // One record: the dialog or one control.
    class _SCtrl {
    public:
        _SCtrl();
        ~_SCtrl();
        _SCtrl(const _SCtrl&) = delete;
        _SCtrl& operator=(const _SCtrl&) = delete;

        short GetType() const { return Kind; }
        short GetId() const { return Id; }
        SWnd* GetWindow() const { return Window; }

        // The value after the first "=" of the first properties line whose
        // key is key (exact); empty when none is.
        SString GetProperty(const char* key) const;
        // Replaces the value of the first line with the key, or appends a
        // line; an empty line or one without "=" met first stops it.
        void SetProperty(const char* key, const char* value);
        // Decimal, low 32 bits; empty is the default colour; system colours
        // resolved.
        uint32_t GetColorProperty(const char* key) const;
        int GetDrawModeProperty(const char* key) const;
        bool GetBoolProperty(const char* key) const;
        int GetIntProperty(const char* key) const;
        double GetFloatProperty(const char* key) const;
        void SetIntProperty(const char* key, int value);
        // "MEDIA_LINKCOLOR" as stored: 64-bit decimal cut to 32 bits.
        uint32_t GetMediaLinkColor() const;
        // All of the bits set: clear them all; otherwise set them all. True
        // when they are set afterwards.
        bool ToggleStyle(uint32_t bits);
        bool ToggleExStyle(uint32_t bits);
        const SString& GetFontName() const { return FontName; }
        const SString& GetCaption() const { return Caption; }

        // Every field but the preview window and font.
        void CopyTo(_SCtrl* target) const;
        // The designer's binary record layout; bytes moved, 0 without a
        // stream. A read that runs out of data answers 0.
        int WriteBinary(SFile* stream) const;
        int ReadBinary(SFile* stream);
        RECT GetHandleRect(int index) const;
        bool CreatePreviewWindow(SDialogEditor* designer);

        short Id;
        short Kind;
        SString Name;
        SString Caption;
        SString FontName;
        short FontSize;
        uint32_t FontStyle;  // 1 bold, 2 italic, 4 underline, 8 strike-out
        short X, Y, Width, Height;
        BYTE IsLocked;
        BYTE IsDialog;
        uint32_t Style;
        uint32_t ExStyle;
        uint32_t BackColor;
        uint32_t TextColor;
        BYTE Transparent;
        SString Properties;  // "KEY=value" lines, each ended by CR LF
        SWnd* Window;
        HFONT PreviewFont;
        int PropertyScroll;
    };

    // An undo step: copies of the dialog record and every control record, and
    // which copies were selected.
    struct _SUndo {
        _SUndo() : dialog(nullptr) {}
        ~_SUndo();
        void Clear();
        _SCtrl* dialog;
        SArray<_SCtrl*> controls;
        SArray<_SCtrl*> selection;
    };

    // The property sheet: every user change of a value is applied to each
    // selected record; the scroll position is remembered per record.
    class _SPropertyCtrl : public SPropertyCtrl {
    public:
        explicit _SPropertyCtrl(SDialogEditor* owner) : designer(owner) {}
        bool OnEditingItem(int group, _SItem* item) override;
        void OnScrolled() override;

    private:
        SDialogEditor* designer;
    };

    // The toolbox: a click runs the designer's command of the button.
    class _SPanelCtrl : public SPanelCtrl {
    public:
        explicit _SPanelCtrl(SDialogEditor* owner) : designer(owner) {}
        void OnButtonClick(int groupId, int buttonId, _SButton* button) override;

    private:
        SDialogEditor* designer;
    };

    // The WINDOW kind's control: a plain window that also paints its
    // background into the device context of WM_PRINTCLIENT, so that the
    // designer can print its preview.
    class _SWnd : public SWnd {
    public:
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    };

    SDialogEditor();
    ~SDialogEditor() override;

    bool Reset(bool noPreview);
    void NewDocument();
    // Empties the document: records, selection, undo steps, tool, caches.
    void ClearDocument();
    // Tells the owner that nothing is selected any more, then empties.
    void CloseDocument();
    bool IsDocumentOpen() const { return documentOpen != 0; }

    // The dialog text format ("MIVOKA DIALOG 1.0.0.0").
    bool Load(SFile* stream);
    bool Save(SFile* stream);
    // Saves to a disk file through a temporary file beside it; the old file
    // stays when any write fails.
    bool SaveFile(const char* path);
    static int WriteRecord(SDialogEditor* designer, const _SCtrl* record, SFile* stream);
    static int ReadRecord(_SCtrl* record, SFile* stream, SDialogEditor* designer);

    _SCtrl* AddControl(const _SCtrl* source, bool applyDefaults, bool keepName, bool keepId);
    int GetFreeId() const;
    SString MakeUniqueName(int kind) const;

    SString GetText(const char* key) const;
    SString MakeChoice(const char* word) const;
    void ResetTexts();
    const SStringArray& GetTexts() const { return texts; }

    void SetExternControls(const SStringArray* entries, const SStringArray* definitions,
                           ExternDrawCallback draw, void* context);
    const SStringArray& GetExternNames() const { return externNames; }
    const SStringArray& GetExternFiles() const { return externFiles; }
    const SStringArray& GetExternDefinitions() const { return externDefinitions; }

    void LoadSystemColors();
    void SetWorkspaceColors(uint32_t workspace, uint32_t face);
    void SetSelectionColors(uint32_t focused, uint32_t unfocused);
    int GetStepX(bool invert) const;
    int GetStepY(bool invert) const;
    void SetSnap(bool on);
    void SetShowGrid(bool on);
    void SetGrid(int width, int height);

    bool TakeSnapshot(_SUndo* snapshot) const;
    static bool RestoreSnapshot(const _SUndo* snapshot, SDialogEditor* designer);

    _SCtrl* GetDialogRecord() const { return dialog; }
    int GetControlCount() const { return controls.GetCount(); }
    _SCtrl* GetControl(int index) const
    {
        return index >= 0 && index < controls.GetCount() ? controls.Get(index) : nullptr;
    }
    // The first control record with the identifier, null when none has it.
    _SCtrl* FindControlById(int id) const;
    // Exact and case-sensitive; the dialog record is not searched.
    _SCtrl* FindControlByName(const char* name) const;
    // An identifier that no control record has.
    bool IsNameFree(const char* name) const;
    // Appends "id|name" of every control of the kind (-1 every kind);
    // answers how many there are.
    int ListControls(int kind, SStringArray* out) const;
    // "DIALOG_LAYER" of the dialog record is not 0.
    bool IsLayerDialog() const;
    // A warning box with the text of the key.
    void Warn(const char* key);

    // Makes the property sheet and the toolbox as children filling the given
    // windows; a null window leaves that panel out.
    void SetPanels(HWND sheetParent, HWND toolboxParent);
    _SPropertyCtrl* GetPropertySheet() const { return propertySheet; }
    _SPanelCtrl* GetToolbox() const { return toolbox; }
    // Four strips of 16 x 16 pictures, one per toolbox group.
    bool SetToolboxImages(SFile* controls, SFile* alignment, SFile* order, SFile* misc);
    bool RefreshToolbox();
    virtual void FillToolbox(SPanelCtrl* panel);
    virtual void UpdateToolbox(SPanelCtrl* panel);
    virtual void OnToolboxClick(SPanelCtrl* panel, int group, int button, SPanelCtrl::_SButton* record) {}
    virtual void OnContextMenu(SMenu* menu, _SCtrl* first) {}
    void FillPropertySheet(_SCtrl* first);
    void AddSheetGroup(const char* key);
    bool AddSheetItem(bool onlyOneSelected, bool sameKind, const char* key, int editor, const char* value,
                      const SStringArray* choices, int group, const char* label);
    void AddBorderRows(_SCtrl* record);
    // What a user change of a sheet row does to every selected record;
    // false when it is refused (only a rename can be).
    bool ApplySheetChange(SPropertyCtrl::_SItem* item);
    const SArray<_SCtrl*>& GetSelection() const { return selection; }
    void Select(_SCtrl* record, bool add);

    // ---------------------------------------------------------------- editing
    bool SetTool(int tool);
    int GetTool() const { return currentTool; }
    void SelectOnly(_SCtrl* record);
    bool AddToSelection(_SCtrl* record);
    bool RemoveFromSelection(_SCtrl* record);
    bool MakeReference(_SCtrl* record);
    _SCtrl* GetSelected(int index) const
    {
        return index >= 0 && index < selection.GetCount() ? selection.Get(index) : nullptr;
    }
    int GetSelectedCount() const { return selection.GetCount(); }
    void SelectAll();
    bool IsSelectionLocked() const;
    void GetHiddenControls(SArray<_SCtrl*>* out) const;
    bool IsHidden(const _SCtrl* record) const;
    // The topmost visible control under a window point, else the dialog when
    // the point is on it, else null.
    _SCtrl* HitTest(POINT point) const;
    bool RemoveControl(_SCtrl* record, bool ask);
    void RemoveAllControls();
    bool DeleteSelection();
    void ShowContextMenu(POINT point);
    void SetTabChild(int page, _SCtrl* record, bool add);
    // Builds the document as a live dialog and runs it modally.
    bool TestDialog();
    // A dialog point in window coordinates and back.
    POINT DialogToWindow(int x, int y) const;
    POINT WindowToDialog(int x, int y) const;
    const RECT& GetDesignArea() const { return designArea; }
    void ComputeLayout();

    // ---------------------------------------------------------------- clipboard and undo
    bool Copy();
    bool Cut();
    bool CanPaste() const;
    bool Paste();
    void PushUndo();
    void DropLastUndo();
    void ClearUndo();
    bool Undo();
    int GetUndoCount() const { return undoSteps.GetCount(); }

    // ---------------------------------------------------------------- layout commands
    bool Align(int command);
    RECT GetSelectionBounds() const;
    void BringToFront();
    void SendToBack();
    void MoveForward();
    void MoveBackward();

    // ---------------------------------------------------------------- painting
    void PaintSurface(HDC dc);
    void PaintRecord(_SCtrl* record, HDC dc);
    void PaintRulers(HDC dc);
    void DrawRulerGuides(const POINT* point, HDC dc, HPEN pen);

    void OnUndo() override;
    void OnCut() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnDelete() override;
    void OnSelectAll() override;
    void OnEscape() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetResources(SResourceEntries* package) { resources = package; }
    SResourceEntries* GetResources() const { return resources; }
    bool IsNoPreview() const { return noPreview != 0; }

    // The owner's refinements.
    virtual bool CanAddControl(_SCtrl* record) { return true; }
    virtual bool CanRemoveControl(_SCtrl* record) { return true; }
    // Refills the property sheet.
    virtual void OnSelectionChanged(_SCtrl* previous, _SCtrl* current);
    // The owner may rewrite the item's text, the name asked for.
    virtual bool CanRename(_SCtrl* record, SPropertyCtrl::_SItem* item) { return true; }
    // After the sheet was filled for a selection: the owner gives the
    // resource rows their choices.
    virtual void OnFillProperties(SPropertyCtrl* sheet, _SCtrl* record) {}
    virtual void OnControlDoubleClick(_SCtrl* record) {}
    virtual int GetIdValue(const char* name) { return 0; }
    // The dialog builder's identifier lookup: the owner's GetIdValue.
    static int LookupIdValue(void* designer, const char* name);

private:
    void StackSelection(bool onTop);
    // Painting parts.
    void PaintDialogRecord(_SCtrl* record, HDC dc);
    void PaintPlaceholder(_SCtrl* record, HDC dc, const RECT& shown, const char* text);
    void UpdateBackgroundCache(_SCtrl* record, COLORREF back);
    void CallExternDraw(_SCtrl* record, HDC dc);
    void PaintSelection(HDC dc);
    RECT ShownRect(const _SCtrl* record) const;
    // Input parts.
    void LeftDown(POINT point, WPARAM keys);
    void RightDown(POINT point);
    void DoubleClick(POINT point);
    void MouseMove(POINT point);
    void KeyDown(WPARAM key);
    void SizeWithKey(WPARAM key, bool ctrl);
    void MoveWithKey(WPARAM key, bool ctrl);
    void TabToNext();
    void PlaceControl(int kind, POINT point);
    void PlaceExternControl(int index);
    void SetSheetPosition(const char* keyA, int a, const char* keyB, int b);
    void TrackRubberBand(POINT start);
    void TrackMove(POINT start);
    void TrackResize(POINT start, int handle);
    void SetHandleCursor(int handle);
    void ClearCursor();
    void ChangedSelection(_SCtrl* previousFirst, int previousCount);
    void MenuCommand(int id);
    void TabPageCommand(int id);
    void UpdateScrollRanges();
    void Changed(bool refillSheet);
    _SCtrl* FirstSelected() const { return selection.GetCount() ? selection.Get(0) : nullptr; }
    bool HasTabPages(const _SCtrl* record) const;
    void RebuildExternMenu();

    // Copies a record into the designer's own dialog record, which is always
    // of the dialog kind.
    void SetDialogRecord(const _SCtrl* source);
    void ApplyDefaults(_SCtrl* record) const;
    void FinishOpen();
    bool LoadRecords(SFile* stream);
    void IndexControls(DialogNameIndex* index) const;
    void AddCommonRows(_SCtrl* record, bool captionRow);
    void AddKindRows(_SCtrl* record);
    void AddModuleRows(_SCtrl* record);
    // The next of the module's property definitions from *position on, split
    // into its four fields; false past the last. Plug-in code writes them, so
    // a module has at most 256 and a field at most 256 characters.
    bool NextModuleDefinition(const SString& module, int* position, int* rank, SStringArray* fields) const;
    void AddCatalogueRow(_SCtrl* record, const PropertyRow& row, bool onlyOne, bool sameKind, int group);
    bool SameKindSelected() const;
    bool ApplyChange(_SCtrl* record, SPropertyCtrl::_SItem* item);
    bool ApplyRename(_SCtrl* record, SPropertyCtrl::_SItem* item);
    void ApplyRow(_SCtrl* record, const PropertyRow& row, SPropertyCtrl::_SItem* item);
    void SetSheetBool(const char* group, const char* key, bool value);

    SStringArray texts;
    uint32_t workspaceColor, faceColor, textColor, selectionColor, unfocusedColor;
    HBRUSH workspaceBrush, faceBrush, textBrush, selectionBrush, unfocusedBrush;
    int gridWidth, gridHeight;
    BYTE snapToGrid, rulersShown, gridShown;
    SStringArray externNames, externFiles, externDefinitions;
    ExternDrawCallback externDraw;
    void* externContext;
    BYTE documentOpen;
    BYTE noPreview;
    _SCtrl* dialog;
    SArray<_SCtrl*> controls;
    SArray<_SCtrl*> selection;
    BYTE undoEnabled;
    SArray<_SUndo*> undoSteps;
    int currentTool;
    SResourceEntries* resources;
    // The names and identifiers in use while a load or an undo step adds
    // record after record; null otherwise.
    DialogNameIndex* nameIndex;
    _SPropertyCtrl* propertySheet;
    // The sheet group that receives rows without a group of their own.
    int sheetGroup;
    _SPanelCtrl* toolbox;
    HWND sheetParent, toolboxParent;
    SImageList toolboxImages[4];
    HBRUSH hatchBrush;
    HFONT rulerFont;
    RECT clientRect, designArea, hRuler, vRuler;
    int rulerMarkX, rulerMarkY;
    // The dialog's background picture as last read, under its entry name.
    SImage backgroundCache;
    SMenu contextMenu;
    SMenu externMenu;
    POINT externMenuPoint;
    SArray<SMenu*> tabMenus;
    // Menu id of a tab-page item: page and control index (-1 the page's own
    // "select" item), made with the menu so that every page is served.
    struct TabCommand {
        int id;
        int page;
        int control;
        bool checked;
    };
    SArray<TabCommand> tabCommands;
    BYTE cursorSet;
};

// The draw mode of a background image named by a word; 0 for any other text.
int DrawModeFromText(const char* text);

// The style text of a record's Style (extended false) or ExStyle for its
// kind, and the reverse.
SString RecordStyleText(const SDialogEditor::_SCtrl* record, bool extended);
void ParseStyleText(SDialogEditor::_SCtrl* record, bool extended, const char* text);
