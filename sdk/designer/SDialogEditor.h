// SDialogEditor: a dialog document (one dialog record and an ordered list of
// control records) and the designer that edits it. Code that only reads or
// writes dialog files constructs a designer without a window: the dialog
// builder reads every dialog through one.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ControlKinds.h"
#include "SArray.h"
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

    SDialogEditor();
    ~SDialogEditor() override;

    bool Reset(bool noPreview);
    void NewDocument();
    void EmptyDocument();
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
    void SetSnap(bool on) { snapToGrid = on; }
    void SetShowGrid(bool on);
    void SetGrid(int width, int height);

    bool TakeSnapshot(_SUndo* snapshot) const;
    static bool RestoreSnapshot(const _SUndo* snapshot, SDialogEditor* designer);

    _SCtrl* GetDialogRecord() const { return dialog; }
    int GetControlCount() const { return controls.GetCount(); }
    _SCtrl* GetControl(int index) const { return controls.Get(index); }
    // The first control record with the identifier, null when none has it.
    _SCtrl* FindControl(int id) const;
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

    // The property sheet; its window is the owner's to create. Made on
    // first use, so that designers that only read files make none.
    _SPropertyCtrl* GetPropertySheet();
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

private:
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
};

// The draw mode of a background image named by a word; 0 for any other text.
int DrawModeFromText(const char* text);
