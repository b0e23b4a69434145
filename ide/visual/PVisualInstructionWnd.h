// PVisualInstructionWnd: the modal window "Instruction" in which one code
// line is assembled: its kind from a bar of keyword buttons, its tokens in
// the code line from the operator and keyword bars and the keyboard, with
// a mark that tells whether the line passes the language's line check.
// The document owns one and reuses it for every line; the window edits a
// private copy that the document copies back on acceptance. A help pane
// shows the reference page of the chosen class or member.
#pragma once

#include "PVisualCode.h"
#include "PVisualInstruction.h"
#include "PVisualModal.h"
#include "PVisualView.h"
#include "SBrowserCtrl.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SExListCtrl.h"
#include "SMediaCtrl.h"
#include "SImageList.h"
#include "SToolBarCtrl.h"
#include "SWnd.h"
#include "VisualLineEditor.h"

class PObjectDefinition;
class PObjectInfo;
class PVisual;
class PVisualObj;
class PVisualCodeLine;
struct MouseEventRecord;
class SStringArray;

class PVisualInstructionWnd : public PVisualModal, public VisualLineEditor
{
public:
    static const int kOkId = 1000;
    static const int kCancelId = 1001;
    static const int kKindBarId = 1003;
    static const int kOperatorBarId = 1004;
    static const int kKeywordBarId = 1005;
    static const int kCategoryBarId = 1006;
    static const int kValueListId = 1007;
    static const int kObjectListId = 1009;
    static const int kMemberListId = 1010;
    static const int kCodeLineId = 1012;
    static const int kHelpButtonId = 1011;
    // The category bar's buttons.
    static const int kMembers = 2100;
    static const int kLocal = 2101;
    static const int kConstants = 2102;
    static const int kIds = 2103;
    static const int kResources = 2104;
    static const int kMarkId = 1013;
    static const COLORREF kValidColour = 0x00A000;
    static const COLORREF kInvalidColour = 0x0000C0;

    explicit PVisualInstructionWnd(PVisual* document);
    ~PVisualInstructionWnd() override;

    // Makes the window (once) owned by owner; false when it cannot be made.
    bool CreateFor(HWND owner);
    void SetStartItem(int index) { m_start = index; }
    // Where the window keeps its placement between sessions (the IDE's
    // registry key, as placements take it); none: it is not kept. Takes
    // effect when the window is made.
    void SetPlacementKey(const char* company, const char* application)
    {
        m_company = company;
        m_application = application;
    }
    PVisualCode* GetNode() { return &m_node; }
    PVisualInstruction* GetBuilder() { return &m_builder; }
    PVisualCodeLine* GetCodeLine() const { return m_codeLine; }
    SToolBarCtrl* GetKindBar() { return &m_kindBar; }
    SToolBarCtrl* GetKeywordBar() { return &m_keywordBar; }
    SToolBarCtrl* GetOperatorBar() { return &m_operatorBar; }
    SToolBarCtrl* GetCategoryBar() { return &m_categoryBar; }
    SExListCtrl* GetObjectList() { return &m_objectList; }
    SExListCtrl* GetMemberList() { return &m_memberList; }
    SComboCtrl* GetValueList() { return &m_valueList; }
    bool IsLineValid() const { return m_builder.IsValid(); }

    // Runs the window modally on a copy of node; accepted: node receives
    // the edited line (its tokens and kind; the block stays).
    bool EditLine(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine, PVisualCode* node,
                  int startToken) override;
    // The comment editor, owned by this window's owner.
    bool EditComment(SString* text) override;

    // Checks the button of the node's kind and enables those the line may
    // become; then the kind of the checked button is applied.
    void SyncKindBar();
    void ApplyKind();
    void SetValid(bool valid);

    // The lists of objects and members the line is assembled from, by the
    // checked category; a choice inserts its token at the cursor.
    PObjectDefinition* GetSelectedClass() const;
    void FillObjectList();
    void FillMemberList();
    void InsertSelectedObject();
    void InsertSelectedMember();
    // The values the argument under the cursor may take.
    void FillValueList();
    // The value list, then the info line: the signature of the call being
    // filled in with the current argument in bold.
    void UpdateInfoLine();
    const SString& GetInfoText() const { return m_infoText; }

    // The help pane: the page of the class or member chosen in the lists,
    // and (F1) the page of the token at the cursor.
    void ShowHelp();
    void ShowTokenHelp();
    SBrowserCtrl* GetHelpBrowser() { return &m_helpBrowser; }
    SMediaCtrl* GetHelpButton() { return &m_helpButton; }
    SMediaCtrl* GetInfoLine() { return &m_infoLine; }

    // OK's ending: only a line that passes the check is taken.
    bool AcceptModal() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Where the modifier keys are read; tests hold Ctrl through it.
    static void SetModifierReader(int (*reader)());

private:
    class _PBuilder : public PVisualInstruction
    {
    public:
        _PBuilder(PVisual* document, PVisualCode* node, PVisualInstructionWnd* window)
            : PVisualInstruction(document, nullptr, nullptr, nullptr, node), m_window(window)
        {
        }
        void OnInfoChanged() override;

    protected:
        void OnRefreshed() override;

    private:
        PVisualInstructionWnd* m_window;
    };

    void Build();
    void BuildBars(int* bottom);
    void Open(PVisualCode* node);
    void OnLineRefreshed();
    void CheckKindButton(int id);
    int CheckedKindButton() const;
    void BuildLists(int top);
    int CheckedCategory() const;
    SString SelectedText(const SExListCtrl& list) const;
    PVisualObj* FindVariable(const char* name) const;
    void FillMembers(PObjectDefinition* cls, bool events);
    void InsertConstantToken(PObjectDefinition* cls, const char* name);
    // The "Resources" category: the kinds, the files of the chosen kind,
    // and a file's name inserted as a script names it.
    int SelectedResourceKind() const;
    void FillResourceKinds();
    void FillResourceFiles();
    void InsertSelectedResource(const SString& file);
    // The slot whose values the value list shows, and the objects that fit
    // it.
    PObjectInfo* FindValueSlot();
    int ListFittingObjects(const PObjectDefinition* slotClass, SStringArray* texts) const;
    void FocusCodeLine();
    void LoadWindowPlacement();
    void SaveWindowPlacement();
    void OnValueChosen();
    void BuildHelp(int infoTop, int infoBottom);
    SString HoverInfoText() const;
    SString CallTipText() const;
    void OnHelpButton(const MouseEventRecord* record);
    void LoadImages();

    PVisual* m_document;
    PVisualCode m_node;
    int m_start;
    PVisualView m_view;
    _PBuilder m_builder;
    // Keyword and kind pictures (24), categories (48), members (16) and
    // the class pictures of the object list (16).
    SImageList m_keywordImages;
    SImageList m_categoryImages;
    SImageList m_memberImages;
    SImageList m_classImages;
    SToolBarCtrl m_kindBar;
    SToolBarCtrl m_operatorBar;
    SToolBarCtrl m_keywordBar;
    SString m_company;
    SString m_application;
    RECT m_placement;
    SComboCtrl m_valueList;
    SMediaCtrl m_infoLine;
    SString m_infoText;
    SMediaCtrl m_helpButton;
    SBrowserCtrl m_helpBrowser;
    PObjectInfo* m_valueSlot;
    SToolBarCtrl m_categoryBar;
    SExListCtrl m_objectList;
    SExListCtrl m_memberList;
    bool m_filling;
    SWnd m_mark;
    PVisualCodeLine* m_codeLine;
    SButtonCtrl m_ok;
    SButtonCtrl m_cancel;
    HWND m_owner;
};
