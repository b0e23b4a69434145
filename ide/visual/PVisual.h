// The visual code document's model: the classes of the generated program
// with everything below them, the root object through which bare function
// names reach the Global class, the source generator that stores the
// model, the storage files and the rebuild of the model from the stored
// source. The editor window and its panels come with the editing side.
#pragma once

#include <windows.h>

#include <cstdint>

#include "PLanguage.h"
#include "SArray.h"
#include "SFileMem.h"
#include "SImageList.h"
#include "SString.h"
#include "SStringArray.h"
#include "SMenu.h"
#include "SWnd.h"
#include "PVisualView.h"

class PApp;
class PObjectDefinition;
class PSource;
class PVisualCode;
class PVisualDlg;
class PVisualObj;
class PVisualRou;
class PVisualDesigner;
class SExListCtrl;
class SFile;
class STreeCtrl;
class VisualHost;
class VisualLineEditor;
class PVisualInstructionWnd;
struct VisualElement;
struct VisualPropertyEdit;
struct VisualPropertyRow;
struct VisualSignature;

// The document is also the window the model is edited in: the overview
// list, the dialog designer of a class's dialog page or the code of the
// current routine fill its client area.
class PVisual : public SWnd
{
public:
    // The property pane and the command panel (PVisualPropertyCtrl.h,
    // PVisualPanelCtrl.h), and the value tip.
    class _PPropertyCtrl;
    class _PPanelCtrl;
    class _PTooltipCtrl;

    explicit PVisual(VisualHost* host);
    ~PVisual() override;
    PVisual(const PVisual&) = delete;
    PVisual& operator=(const PVisual&) = delete;

    // The banner's year; 0 (the default) takes the current local year.
    void SetClockYear(int year) { m_clockYear = year; }

    PApp* GetApp() const { return m_app; }
    // The project's newest parse, which knows the identifiers as the ID
    // editor left them; the document's own registry without a project.
    PApp* GetProjectApp() const;
    const PLanguage& GetLanguage() const { return m_language; }
    PVisualObj* GetRootObject() const { return m_root; }
    int GetClassCount() const { return m_classes.GetCount(); }
    PVisualDlg* GetClass(int i) const { return m_classes.Get(i); }
    PVisualDlg* FindClass(const char* name) const;
    // Deletes every class and the compiled program behind them.
    void Clear();

    bool IsReservedName(const char* name) const;
    VisualHost* GetHost() const { return m_host; }

    // ---- Editing: every command keeps model, class descriptors and
    // generated source in step; a refused command changes nothing.

    // Makes the document's class registry when no load made it.
    PApp* EnsureApp();
    PVisualDlg* FindClass(const char* name, bool caseSensitive) const;
    PVisualRou* FindRoutine(const char* className, const char* objectName,
                            const char* routineName) const;
    PObjectDefinition* FindClassDefinition(const char* name) const;
    PObjectDefinition* FindMemberClass(const char* name, PVisualDlg* dlg) const;
    PObjectDefinition* FindLocalClass(const char* name, PVisualRou* routine) const;
    bool IsClassNameFree(const char* name) const;
    SString MakeClassName() const;
    SString NormalizeClassName(const char* text) const;

    PVisualDlg* CreateClass();
    PVisualObj* CreateConstant(PVisualDlg* dlg, const char* value, const char* name,
                               bool keepSelection);
    PVisualObj* CreateDialogControlObject(PVisualDlg* dlg, int controlIndex, int controlId);
    PVisualObj* CreateObject(PVisualDlg* dlg, PVisualRou* routine, bool reference,
                             PObjectDefinition* cls, const char* name, bool select);
    PVisualRou* CreateFunction(PVisualDlg* dlg);
    // (CreateEvent is a macro of the system headers.)
    PVisualRou* CreateClassEvent(PVisualDlg* dlg);
    bool EditRoutineProperties(PVisualDlg* dlg, PVisualRou* routine, bool isEvent);
    // Whether the routine properties window may still change that
    // parameter row: not once a line names it, the routine is called, or an
    // event's handler uses it.
    bool IsRoutineRowEditable(PVisualDlg* dlg, PVisualRou* routine, int row, bool isEvent);
    void AddEventHandlers(PObjectDefinition* cls, int row);
    // The handlers of an event return what the event returns and take its
    // parameters' defaults: the stored form declares them from the event.
    void FollowEvent(PVisualDlg* dlg, PVisualRou* event);
    // The browser's class category, kept between two showings.
    int GetBrowserCategory() const { return m_browserCategory; }

    bool DeleteClass(PVisualDlg* dlg);
    bool DeleteObject(PVisualDlg* dlg, PVisualObj* object);
    bool DeleteLocal(PVisualRou* routine, PVisualObj* local);
    bool DeleteFunction(PVisualDlg* dlg, PVisualRou* routine);
    bool DeleteEvent(PVisualDlg* dlg, PVisualRou* routine);

    // Renames through the property rows; false (nothing changed, the
    // reason shown) when the name is refused.
    bool RenameClass(PVisualDlg* dlg, const char* text);
    bool RenameObject(PVisualDlg* dlg, PVisualObj* object, const char* text);
    bool RenameConstant(PVisualDlg* dlg, PVisualObj* constant, const char* text);
    // The name a dialog control's object gets for the typed text: the
    // normalised text, else a fresh name; empty when object is no bound
    // object of dlg.
    SString RenameBoundObject(PVisualDlg* dlg, PVisualObj* object, const char* text);
    bool RenameRoutine(PVisualDlg* dlg, PVisualRou* routine, const char* text);
    bool RenameVariable(PVisualRou* routine, PVisualObj* variable, const char* text);
    // A constant's value as typed: a text that is no number and no quoted
    // text is quoted and escaped first.
    bool SetConstantValue(PVisualDlg* dlg, PVisualObj* constant, const char* text);
    // A parameter's default as typed (empty: none), quoted like a constant.
    bool SetParameterDefault(PVisualRou* routine, PVisualObj* param, const char* text);

    int FindClassUses(PObjectDefinition* cls, SArray<PVisualCode*>* nodes,
                      SArray<PVisualRou*>* routines, PVisualDlg* leaveOut);
    int FindObjectUses(PVisualObj* object, SArray<PVisualCode*>* nodes,
                       SArray<PVisualRou*>* routines);
    int FindRoutineUses(PObjectDefinition* cls, const char* name, SArray<PVisualCode*>* nodes,
                        SArray<PVisualRou*>* routines);
    int FindEventHandlers(PObjectDefinition* cls, const char* event, SArray<PVisualRou*>* handlers);
    bool FindRoutineOwner(const PVisualRou* routine, PVisualDlg** dlg, PVisualObj** object) const;
    void RemoveEventHandlers(PObjectDefinition* cls, const char* event);
    void RenameEventHandlers(PObjectDefinition* cls, const char* oldName, const char* newName);
    void RenameRoutineCalls(PObjectDefinition* cls, const char* oldName, const char* newName);
    int RefreshCodeTexts();
    int PurgeLocals();
    // Every routine's undo list emptied: snapshots may name what a deletion,
    // purge or property change removed. Answers the number of classes.
    int ClearUndo();

    // ---- The property pane's rows and edits, and the exports.

    // The sorted class names a return value (with Void) and a parameter
    // (without) may have.
    void ListPropertyClasses(SStringArray* returns, SStringArray* params);
    // Appends the rows of the element; answers how many.
    int GetPropertyRows(const VisualElement& element, SArray<VisualPropertyRow*>* rows);
    // An edit of the row key typed as value; false (model unchanged, the
    // reason shown where there is one) when it is refused, else edit holds
    // what the rows show now.
    bool ApplyPropertyChange(const VisualElement& element, const char* key, const char* value,
                             VisualPropertyEdit* edit);
    // Every class of the model with its members and code as one HTML page.
    bool WriteApplicationPage(SFile* out);
    // The class reference of the model's classes with its support files
    // in references\ of the project folder, and the application page as
    // application.htm there; each opened once written. False (the failure
    // shown, nothing opened) when a file cannot be written.
    bool ExportReferences(const char* projectFolder);
    bool ExportApplicationPage(const char* projectFolder);
    // Purges the unused locals and tells how many went.
    int PurgeLocalsAndReport();

    // ---- Code lines of the current routine. Each change of a body keeps
    // it one that generates compilable source: a placement or a kind change
    // that would leave a line without its block (an else without its if, a
    // break outside a loop or case, a statement after the line that ends a
    // case) is refused with the body as it was.

    // Where the lines are edited; null goes back to the instruction editor
    // window (PVisualInstructionWnd). Not owned.
    void SetLineEditor(VisualLineEditor* editor) { m_lineEditor = editor; }
    VisualLineEditor* GetLineEditor();
    // Makes the instruction editor window, owned by the document's window;
    // the window is kept for every later line.
    bool CreateInstructionEditor(HWND owner);
    PVisualInstructionWnd* GetInstructionEditor() const { return m_instructionWnd; }
    // Places node relative to the current line (into its block unless
    // noNesting, after it or before it); true when the routine owns it.
    bool InsertCode(PVisualCode* node, bool noNesting, bool after);
    bool InsertInstruction(int kind, bool noNesting, bool after, bool noDialog, bool show,
                           bool undo);
    // node: a line of the current routine, or one not placed yet.
    bool EditInstruction(PVisualCode* node, bool undo, int startToken);
    bool DeleteCode(PVisualCode* node);
    // The Delete command: every outermost selected line, as one undo step;
    // false when none is selected.
    bool DeleteSelectedCode();
    void EnableLines(bool enable, bool withChildren);
    // The whole routine with its header, or the selected lines, in a text
    // mode of VisualTextMode (2 to 5), on the clipboard.
    bool CopyCodeText(int mode, bool whole);
    bool CopyCodeText(int mode, bool whole, SString* text);
    bool CopyCodeImage(bool whole);
    // The side of a copied picture beyond which nothing is copied.
    static const int kMaxImageSide = 16384;
    // How many placement rules the body breaks; a change may not add one.
    static int CountStrandedLines(PVisualRou* routine);

    // ---- Predefined code.

    // The pieces of a folder for its menu, sorted by path: the id of the
    // j-th file is firstId + j, files without the header left out (their
    // ids unused). Answers how many were listed.
    static int ListPredefinedCode(const char* folder, int firstId, SArray<int>* ids,
                                  SStringArray* names, SStringArray* paths);

    // Whether a new line of kind added goes into the block of a current
    // line of kind current (never with noNesting).
    static bool NestsInside(int current, int added, bool noNesting);
    // Inserts the piece in the file at path into routine (of dlg, and of
    // object for a handler) relative to its current line (or null); false
    // with the routine and its locals as they were when the file cannot be
    // read, a declaration cannot be met or the code does not rebuild.
    // inserted (or null) receives the new top-level lines.
    // The whole insertion takes one undo step; refusal (or null) receives
    // the message that tells the user why nothing was inserted.
    bool InsertPredefinedCode(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                              PVisualCode* current, const char* path, bool noNesting,
                              SArray<PVisualCode*>* inserted, SString* refusal = nullptr);
    // The menu's insertion into the current routine: the new lines selected,
    // the first current and scrolled to; a refusal is shown.
    bool InsertPredefinedCode(const char* path, bool noNesting);

    // Writes the whole model as one script source; breakpoints (or null)
    // receives in element 0 a working value and from element 1 on the byte
    // offsets of the lines that carry a breakpoint.
    bool GenerateSource(SFile* out, SArray<int>* breakpoints);
    // The offsets of a generated text as 1-based line numbers of it.
    static void OffsetsToLines(const SFileMem& text, const SArray<int>& offsets,
                               SArray<int>* lines);

    // Writes vcg\dialog.dat and vcg\source.dat in the resource folder (the
    // old ones kept as .bak) and then the document file; false with every
    // old file as it was when any step fails, and at once after a refused
    // load (the empty model must not replace the files that did not load).
    bool Store(SFile* document);
    bool WriteDialogData(SFile* out);
    // Reads the document file, the dialog texts and the stored source and
    // rebuilds the model; false (model empty, nothing written) when a file
    // cannot be read, the source reader refuses the source, or a source
    // holding code yields no class.
    bool Load(SFile* document);
    // Rebuilds the lines of one function's kept source lines into routine.
    bool RebuildCode(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                     const SStringArray& lines);

    // ---- The project tree. Each item the document puts under "Visual
    // Code" carries 0xFE in the low byte of its data word and its kind in
    // the second byte.
    enum
    {
        ITEM_CLASS = 1,
        ITEM_FOLDER,
        ITEM_CONSTANT,
        ITEM_DIALOG_OBJECT,
        ITEM_OBJECT,
        ITEM_HANDLER,
        ITEM_FUNCTION,
        ITEM_EVENT,
        ITEM_LOCAL
    };
    bool IsVisualItem(HTREEITEM item) const;
    // The item's kind, 0 for an item that is not the document's.
    int GetItemKind(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;
    void InsertClassItems(PVisualDlg* dlg);
    void RefreshClassItems(PVisualDlg* dlg, bool constants, bool dialogObjects, bool objects,
                           bool functions, bool events);
    void RefreshObjectItems(PVisualObj* object);
    void RefreshRoutineItems(PVisualRou* routine);
    // Brings the items under "Visual Code" in step with the model after an
    // edit; expanded items stay expanded and the selected element selected.
    void RefreshTree();
    PVisualDlg* FindClassByItem(HTREEITEM item) const;
    PVisualDlg* GetFolderClass(HTREEITEM item, SString* folderText) const;
    PVisualObj* GetItemObject(HTREEITEM item, PVisualDlg** dlg) const;
    PVisualRou* GetItemRoutine(HTREEITEM item, PVisualDlg** dlg, PVisualObj** object) const;
    PVisualObj* GetItemLocal(HTREEITEM item, PVisualRou** routine, PVisualObj** object,
                             PVisualDlg** dlg) const;
    PVisualDlg* GetItemClass(HTREEITEM item) const;
    // What the project tree hands on for an item of the document (item null:
    // the selection left the visual code).
    void OnTreeSelect(HTREEITEM item, int kind);
    void OnTreeOpen(HTREEITEM item, int kind);
    void ShowSelectionHelp(int kind, PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                           PVisualObj* local);
    void OnTreeKey(HTREEITEM item, int kind, int key);
    // The context menu of the item's kind at the screen point; false when
    // the kind has none (a folder) or the window is not made.
    bool OnTreeMenu(HTREEITEM item, int kind, int x, int y);

    // ---- The view: the current class, object and routine, and whether
    // the class's dialog page is up.
    void Show(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine, bool dialogPage);
    PVisualDlg* GetCurrentClass() const { return m_currentClass; }
    PVisualObj* GetCurrentObject() const { return m_currentObject; }
    PVisualRou* GetCurrentRoutine() const { return m_currentRoutine; }
    bool IsDialogPageShown() const;
    // Called by the document's tab when it is shown or hidden.
    void ShowPropertyPane(bool shown);
    void ShowCommandPanel(bool shown);
    // False when there is no command panel.
    bool UpdatePanelButtons();
    // Five strips of 16 x 16 pictures; the first four go to the command
    // panel's groups. False when there is no command panel.
    bool SetPanelImages(SFile* general, SFile* classes, SFile* members, SFile* locals,
                        SFile* spare);

    // ---- The overview list of routines, a child of parent over rect.
    bool CreateRoutineList(HWND parent, const RECT& rect);
    SExListCtrl* GetRoutineList() const { return m_routineList; }
    void FillRoutineList();
    void SortRoutineList();
    void SizeRoutineList();
    // A click on a column's header: sorts by it, or the other way round
    // when it sorted already.
    void OnRoutineListColumn(int column);
    // A double-click or Enter on a row: that routine is shown.
    void OnRoutineListActivate(int row);
    // Selects the routine's item in the project tree and shows it; false
    // when no routine of those names exists.
    bool GoToRoutine(const char* className, const char* objectName, const char* routineName);

    // ---- Panels. Creates the property pane in propertyHost and the command
    // panel in panelHost (either may be null: no pane there), deleting the
    // ones an earlier call made.
    bool CreatePanels(HWND propertyHost, HWND panelHost);
    _PPropertyCtrl* GetPropertyCtrl() const { return m_propertyCtrl; }
    _PPanelCtrl* GetPanelCtrl() const { return m_panelCtrl; }
    HWND GetPropertyHost() const { return m_propertyHost; }
    HWND GetPanelHost() const { return m_panelHost; }
    // Refills the property pane with the rows of the current selection.
    void FillPropertyRows();
    // The model element of the project tree's selected item.
    VisualElement GetSelectedElement() const;
    // After the property pane changed the model: the tree's texts follow.
    void OnPropertiesApplied();
    // A button of the command panel (its group and button ids).
    void RunPanelCommand(int group, int button);

    // ---- The editor window.
    enum
    {
        kMenuCount = 17,
        kTipTimer = 50,
        kCommandMask = 0x43F
    };
    // The context menus, by index.
    enum
    {
        POPUP_CLASS,
        POPUP_FOLDER,
        POPUP_CONSTANT,
        POPUP_DIALOG_OBJECT,
        POPUP_OBJECT,
        POPUP_HANDLER,
        POPUP_FUNCTION,
        POPUP_EVENT,
        POPUP_LOCAL,
        POPUP_CODE,
        POPUP_GROUP,
        POPUP_KEYWORD,
        POPUP_PRECODE,
        POPUP_USERCODE,
        POPUP_COPY_CODE,
        POPUP_VISUAL_COPY_A,
        POPUP_VISUAL_COPY_B
    };
    // Where the modifier keys (0 none, 1 Shift, 2 Ctrl, 3 both) and
    // whether the IDE is in front are read; tests set them.
    static void SetModifierReader(int (*reader)());
    static void SetForegroundReader(bool (*reader)(HWND window));
    static int ReadModifiers();

    // The dialog designer, owned; made by the IDE's editors.
    void SetDesigner(PVisualDesigner* designer);
    PVisualDesigner* GetDesigner() const { return m_designer; }
    // Writes the dialog of the shown dialog page into its class when the
    // designer changed it.
    void StoreDesignedDialog();
    PVisualView* GetView() const { return m_view; }
    SMenu* GetMenu(int index) { return index >= 0 && index < kMenuCount ? &m_menus[index] : nullptr; }
    // The predefined-code folders of the two menus (DefPreCode and
    // UserPreCode); FillPredefinedCodeMenus lists them.
    void SetPreCodeFolders(const char* shipped, const char* user);
    void FillPredefinedCodeMenus();
    const SStringArray& GetPreCodePaths(bool user) const { return user ? m_userPaths : m_shippedPaths; }
    const SArray<int>& GetPreCodeIds(bool user) const { return user ? m_userIds : m_shippedIds; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnUndo() override;
    void OnCut() override;
    void OnCopy() override;
    void OnPaste() override;
    void OnDelete() override;
    void OnSelectAll() override;
    void OnEscape() override;

    void OnCodeMouseDown(int x, int y, bool left);
    void SelectOnClick(const PVisualView::Hit& hit, bool left);
    // Starts dragging the selected lines with the mouse held on a line;
    // the drop (or Escape) ends it through messages. False when no drag
    // could start.
    bool DragLines();
    bool IsDraggingLines() const { return m_view->IsDraggingLines(); }
    void OnCodeKey(int key);
    void UpdateScrollRanges();
    void UpdateHScrollRange();
    void UpdateVScrollRange();
    void PaintCode(HDC dc);
    void HideValueTip();
    bool IsValueTipShown() const { return m_tip != nullptr; }
    SString GetValueTipText() const;
    bool ShowValueTip(int x, int y);
    void UpdateHover();
    void UpdateHover(int x, int y);
    void ShowCodeMenu(int x, int y);
    // Enables the code menu's items for the current line.
    void UpdateCodeMenu();
    int GetSelectedLines(SArray<PVisualCode*>* list);
    void SelectLine(PVisualCode* node, bool clearFirst, bool childrenOnly);
    void SetCurrentLine(PVisualCode* node);
    void ClearSelection();
    PVisualCode* GetCurrentLine() const;
    bool HasCodeClipboard() const { return m_codeClipboard.GetCount() > 0; }
    int GetCodeClipboardCount() const { return m_codeClipboard.GetCount(); }
    void ClearCodeClipboard();
    bool Confirm();
    // A command of a context menu, with the modifier state recorded when
    // the menu opened.
    void RunMenuCommand(int id, int modifiers);

private:
    struct DialogBlock
    {
        SString name;
        SString text;
    };

    STreeCtrl* GetTree() const;
    HTREEITEM InsertTreeItem(const char* text, int image, HTREEITEM parent, int kind);
    void InsertObjectItem(PVisualObj* object, HTREEITEM parent, int kind);
    void InsertRoutineItem(PVisualRou* routine, HTREEITEM parent);
    void ForgetObjectItems(PVisualObj* object);
    template <typename Fill>
    void RefillChildren(HTREEITEM item, Fill fill);
    void ClearTreeItems();
    void ShowPanes(bool shown);
    void ShowRoutineList(bool shown);
    void AddRoutineRow(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine, int image);
    bool ValidateSelection();
    void DeletePanels();
    void FillPanel();
    bool ReadDocument(SFile* document);
    bool ReadDialogData(const SString& path);
    bool LoadModel(SFile* document);
    bool ReadStoredSource(const SString& folder, SFileMem* source);
    bool Rebuild(PSource& source, const SString& path);
    bool RebuildClass(PSource& source, int objectIndex);
    bool RebuildObjects(PVisualDlg* dlg, PSource& source, int objectIndex);
    bool RebuildMarker(PVisualDlg* dlg, const SString& line);
    bool RebuildRoutines(PVisualDlg* dlg, PSource& source, int objectIndex);
    bool RebuildHandlers(PVisualDlg* dlg, PSource& source, int objectIndex);
    bool RebuildLocals(PVisualDlg* dlg, PVisualRou* routine, const SStringArray& lines);
    void Refuse(const char* text);
    void GenerateBanner(SFile* out);
    void GenerateClass(SFile* out, PVisualDlg* dlg, SArray<int>* breakpoints);
    void GenerateBody(SFile* out, PVisualRou* routine, SArray<int>* breakpoints);
    // The descriptor of dlg rebuilt and every call of its members pointed
    // at the new rows.
    void UpdateClass(PVisualDlg* dlg);
    void SelectNewItem(HTREEITEM item);
    void Changed();
    void Refuse(const char* title, const char* text);
    bool RefuseSignedValue(const char* text);
    PVisualRou* CreateRoutine(PVisualDlg* dlg, bool isEvent);
    bool HasClass(const PVisualDlg* dlg) const;
    SString PreCodeLine(const SString& line, const SStringArray& wished,
                        const SStringArray& given) const;
    SArray<PVisualCode*>* PreCodeTarget(PVisualRou* routine, PVisualCode* current, bool noNesting,
                                        int* position);
    // Writes path through a save that replaces it only when complete: the
    // bytes of source (a memory file) or what write puts there; a failure
    // is shown.
    bool SaveExport(const SString& path, SFileMem* source, bool (PVisual::*write)(SFile*));
    bool WriteReferencePage(SFile* out);
    void AddRoutineRows(PVisualRou* routine, const char* prefix, SArray<VisualPropertyRow*>* rows);
    void ListUses(const char* title, SArray<PVisualCode*>& nodes, SArray<PVisualRou*>& routines);
    bool ChangeClassName(PVisualDlg* dlg, const SString& value, VisualPropertyEdit* edit);
    bool ChangeObjectName(PVisualDlg* dlg, PVisualObj* object, const SString& key,
                          const SString& value, VisualPropertyEdit* edit);
    void RenameDialogControl(PVisualDlg* dlg, const char* oldName, const char* newName);
    bool ChangeConstantValue(PVisualDlg* dlg, PVisualObj* constant, const SString& value,
                             VisualPropertyEdit* edit);
    bool ChangeLocalName(PVisualRou* routine, PVisualObj* local, const SString& value,
                         VisualPropertyEdit* edit);
    bool ChangeRoutineRow(PVisualDlg* dlg, PVisualRou* routine, const SString& key,
                          const SString& value, VisualPropertyEdit* edit);
    bool RefuseCalledRoutine(PVisualDlg* dlg, PVisualRou* routine);
    bool ChangeParamClass(PVisualDlg* dlg, PVisualRou* routine, int index, const SString& value,
                          VisualPropertyEdit* edit);
    bool ChangeParamName(PVisualDlg* dlg, PVisualRou* routine, int index, const SString& value,
                         VisualPropertyEdit* edit);
    bool ChangeParamDefault(PVisualDlg* dlg, PVisualRou* routine, int index, const SString& value,
                            VisualPropertyEdit* edit);
    bool CheckHandlerParams(const SArray<PVisualRou*>& handlers, int index, const PVisualObj* param,
                            const char* name, bool isObject);
    static void SetParamClass(PVisualObj* param, PObjectDefinition* cls, const char* name);
    bool ApplySignature(PVisualDlg* dlg, PVisualRou* routine, const VisualSignature& signature,
                        bool isEvent, bool creating);

    VisualHost* m_host;
    int m_clockYear;
    PLanguage m_language;
    PApp* m_app;
    PVisualObj* m_root;
    SArray<PVisualDlg*> m_classes;
    // Blocks of dialog.dat whose name matches no class: kept and written
    // back, so that a mismatched file loses nothing.
    SArray<DialogBlock*> m_extraDialogs;
    // The dialog blocks of the last read, until the classes take them.
    SArray<DialogBlock*> m_readDialogs;
    int m_browserCategory;
    HWND m_propertyHost;
    HWND m_panelHost;
    _PPropertyCtrl* m_propertyCtrl;
    _PPanelCtrl* m_panelCtrl;
    static const int kPanelImageCount = 5;
    SImageList m_panelImages[kPanelImageCount];
    PVisualDlg* m_currentClass = nullptr;
    PVisualObj* m_currentObject = nullptr;
    PVisualRou* m_currentRoutine = nullptr;
    bool m_dialogPage = false;
    // The last Load was refused: Store writes nothing until one succeeds.
    bool m_loadRefused = false;
    // Above 0 while the document itself changes the tree's items: the
    // selection changes this makes are not the user's.
    // Set by OnTreeSelect: SelectNewItem learns whether the tree's notice
    // reached the document.
    bool m_selectionNoticed = false;
    int m_treeRefreshing = 0;
    SExListCtrl* m_routineList = nullptr;
    int m_sortColumn = 2;
    bool m_sortAscending = true;

    // The editor window.
    void OnCreated();
    void CreateMenus();
    void OnMouseMove(int x, int y);
    void OnTipTimer();
    void OnWheel(int delta);
    void OnDragMove(int x, int y);
    void EndDrag(bool cancelled, int x, int y);
    bool DropLines(const PVisualView::Hit& hit, bool dropAbove, int modifiers);
    bool CollectPasteRefs(PVisualDlg* dlg, PVisualRou* routine, SArray<PVisualObj*>* others);
    PVisualObj* MakeCounterpart(PVisualDlg* dlg, PVisualRou* routine, PVisualObj* source);
    // The code clipboard's copies that name a deleted element go; answers
    // how many.
    int DropStaleClipboardLines();
    void MoveLine(bool up, int modifiers);
    void AfterCodeChange(bool notify);
    void SetRoutineImage(PVisualRou* routine);
    void SyncView();
    void RunTreeCommand(int id);
    void RunCopyCommand(int id);
    void RunCodeCommand(int id, int modifiers);
    void ShowFound(const char* title, SArray<PVisualCode*>& nodes, SArray<PVisualRou*>* routines,
                   PVisualRou* routine);
    void AfterPurge(int purged);
    void DesignerEnter(PVisualDlg* dlg);
    void DesignerLeave();

    PVisualView* m_view;
    PVisualDesigner* m_designer = nullptr;
    PVisualDlg* m_designerClass = nullptr;
    SMenu m_menus[kMenuCount];
    SImageList m_listImages;
    SArray<PVisualCode*> m_codeClipboard;
    _PTooltipCtrl* m_tip = nullptr;
    int m_mouseX = -1;
    int m_mouseY = -1;
    DWORD m_tipWait = 0;
    // The drag of lines: the pressed line and whether the mouse still
    // counts as on it.
    PVisualCode* m_dragLine = nullptr;
    bool m_dragOnPressed = false;
    SString m_shippedFolder;
    SString m_userFolder;
    SStringArray m_shippedPaths;
    SStringArray m_userPaths;
    SArray<int> m_shippedIds;
    SArray<int> m_userIds;
    VisualLineEditor* m_lineEditor = nullptr;
    // The instruction editor window, made on first use; owned.
    PVisualInstructionWnd* m_instructionWnd = nullptr;
};
