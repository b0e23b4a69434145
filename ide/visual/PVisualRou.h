// A function, event or message handler of the visual model: its
// signature, locals and the tree of its statement lines.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "PVisualCode.h"
#include "SArray.h"
#include "SString.h"

class PObjectDefinition;
class PVisual;
class PVisualObj;

class PVisualRou
{
public:
    enum
    {
        KIND_FUNCTION = 1,
        KIND_EVENT = 2,
        KIND_HANDLER = 3
    };

    explicit PVisualRou(int kind);
    ~PVisualRou();
    PVisualRou(const PVisualRou&) = delete;
    PVisualRou& operator=(const PVisualRou&) = delete;

    int GetKind() const { return m_kind; }
    const SString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    PObjectDefinition* GetReturnClass() const { return m_returnClass; }
    void SetReturnClass(PObjectDefinition* cls) { m_returnClass = cls; }
    const SString& GetReturnHint() const { return m_returnHint; }
    void SetReturnHint(const char* hint) { m_returnHint = hint; }
    const SString& GetDescription() const { return m_description; }

    // Return class and parameters from a member row of a class.
    void InitFromMember(PObjectDefinition* cls, int row);

    int GetParamCount() const { return m_params.GetCount(); }
    PVisualObj* GetParam(int i) const { return m_params.Get(i); }
    PVisualObj* AddParam(const char* name, PObjectDefinition* cls, const char* defaultText);
    void RemoveParam(int index);
    int GetLocalCount() const { return m_locals.GetCount(); }
    PVisualObj* GetLocal(int i) const { return m_locals.Get(i); }
    void AddLocal(PVisualObj* local) { m_locals.Add(local); }
    // A parameter, else a local, of that name (case-sensitive).
    PVisualObj* FindVariable(const char* name) const;
    // Takes the local out of the routine and deletes it.
    bool DeleteLocal(PVisualObj* local);
    // Parameters and locals of that class.
    int CollectClassVariables(const PObjectDefinition* cls, SArray<PVisualObj*>* collect) const;

    // Naming of parameters and locals; visual answers the reserved names.
    bool IsVariableNameFree(const PVisual* visual, const char* name, bool isObject,
                            bool isParameter) const;
    SString NormalizeVariableName(const PVisual* visual, const char* text, bool isObject,
                                  bool isParameter) const;
    SString MakeNumberedVariableName(const PVisual* visual, const PObjectDefinition* cls,
                                     bool isObject, bool isParameter) const;
    SString MakeVariableName(const PVisual* visual, const char* text, const PObjectDefinition* cls,
                             bool isObject, bool isParameter) const;

    // Uses in the body: each line counts once; collect receives the lines.
    int CountClassUses(const PObjectDefinition* cls, SArray<PVisualCode*>* collect);
    int CountObjectUses(const PVisualObj* object, SArray<PVisualCode*>* collect);
    int CountMemberUses(const PObjectDefinition* cls, const char* memberName,
                        SArray<PVisualCode*>* collect);
    void RenameMember(const PObjectDefinition* cls, const char* oldName, const char* newName);
    void ResolveRows(const PObjectDefinition* cls);
    void RefreshTexts();
    // Deletes the locals no line names; answers how many went.
    int PurgeLocals();

    SArray<PVisualCode*>& GetCode() { return m_code; }
    int GetCodeCount() const { return m_code.GetCount(); }
    PVisualCode* GetCodeAt(int i) const { return m_code.Get(i); }

    // The node whose children hold node, null for a top-level node or a
    // node that is not in the routine.
    PVisualCode* FindParent(const PVisualCode* node, int* outIndex);
    // The list that holds node: the parent's children or the top level.
    SArray<PVisualCode*>* GetContainer(const PVisualCode* node, int* outIndex);
    bool IsInsideDisabled(const PVisualCode* node);
    // The if that heads the chain of an else or elseif.
    PVisualCode* GetChainHead(const PVisualCode* node);
    // Where node stands, found by searching the routine: for a writer that
    // starts at that node instead of walking down to it.
    PVisualCodePlace PlaceOf(PVisualCode* node);
    PVisualCode* GetBreakTarget(const PVisualCode* node);
    PVisualCode* GetContinueTarget(const PVisualCode* node);
    // The else and elseif lines that directly follow an if (each kind only
    // when asked for); the first of them, or null. list (or null) receives
    // them all.
    PVisualCode* GetChain(SArray<PVisualCode*>* list, PVisualCode* ifNode, bool includeElse,
                          bool includeElseif);
    PVisualCode* GetNextInChain(PVisualCode* node);
    // The switch that holds a case or default, and a switch's default.
    PVisualCode* GetSwitchOf(PVisualCode* node);
    static PVisualCode* GetDefaultOf(PVisualCode* switchNode);
    // Deletes a top-level line with the chain of an if; false when node is
    // no top-level line.
    bool RemoveTopLine(PVisualCode* node);

    // ---- Selection: marks on the lines, the current line among them.
    void DeselectAll();
    // An if takes its chain along unless childrenOnly; childrenOnly marks
    // only the block of a line that has one and makes its first line current.
    void Select(PVisualCode* node, bool clearFirst, bool childrenOnly);
    // The selected lines in display order (outermostOnly: none inside a
    // selected line); answers how many were added.
    int CollectSelected(SArray<PVisualCode*>* list, bool outermostOnly);

    // ---- Lines in display order: each top-level node, then its subtree.
    PVisualCode* GetHeaderNode() { return &m_header; }
    PVisualCode* GetLine(int index, bool topLevelOnly);
    int GetLineIndex(const PVisualCode* node);
    int CountLines() const;
    // The view's header band: one row per parameter and one for a return
    // class other than Void, and a one-pixel rule; 0 without rows.
    int GetHeaderHeight(int lineHeight) const;
    PVisualCode* GetCurrentLine() const { return m_currentLine; }
    // A node that is not a line of the routine clears the current line.
    void SetCurrentLine(PVisualCode* node);

    // ---- Selection and the walk in display order.
    // Without siblingOnly the walk descends into children and climbs out
    // of a finished block.
    PVisualCode* GetNext(const PVisualCode* node, bool siblingOnly);
    PVisualCode* GetPrevious(const PVisualCode* node, bool siblingOnly);
    // The earlier of two different lines, null when they are not both
    // lines of the routine.
    PVisualCode* OrderLines(PVisualCode* a, PVisualCode* b, PVisualCode** outFirst,
                            PVisualCode** outSecond);
    // Every line selected, the first top-level line current.
    void SelectAll();
    // Characters of the longest display line (tabs as four), for the
    // view's horizontal range.
    int GetMaxLineWidth();
    // The view's scroll positions while the routine is not shown.
    int GetHScroll() const { return m_hScroll; }
    int GetVScroll() const { return m_vScroll; }
    void SetScroll(int horizontal, int vertical)
    {
        m_hScroll = horizontal;
        m_vScroll = vertical;
    }
    // ---- Undo: snapshots of the body taken before each edit, newest last.
    enum { UNDO_LIMIT = 16 };
    // Takes a snapshot (without selection or breakpoints) of the body; the
    // oldest goes once the list is full.
    void PushUndo();
    // Puts the newest snapshot back as the body; false when there is none.
    bool Undo();
    // Forgets the newest snapshot, for an edit that changed nothing.
    void DropLastUndo();
    void ClearUndo();
    int GetUndoCount() const { return m_undo.GetCount(); }
    // Deletes every top-level node and clears the current line.
    void ClearBody();

    // The body (or the whole routine) as text in a mode of VisualTextMode.
    SString GetText(bool withHeader, int baseIndent, int mode, bool selectionOnly, bool wrap,
                    SArray<int>* breakpoints, PObjectDefinition* owner = nullptr);

    // The routine's item in the project tree, null when it has none.
    HTREEITEM GetItem() const { return m_item; }
    void SetItem(HTREEITEM item) { m_item = item; }

private:
    class _PUndo
    {
    public:
        _PUndo() = default;
        virtual ~_PUndo() { nodes.DeleteAll(); }
        _PUndo(const _PUndo&) = delete;
        _PUndo& operator=(const _PUndo&) = delete;
        SArray<PVisualCode*> nodes;
    };

    static void CopyNodes(const SArray<PVisualCode*>& from, SArray<PVisualCode*>* to);
    PVisualCode* FindAncestor(const PVisualCode* node, const int* kinds, int kindCount);

    int m_kind;
    SString m_name;
    bool m_hidden;
    PObjectDefinition* m_returnClass;
    SString m_returnHint;
    SString m_description;
    SArray<PVisualObj*> m_params;
    SArray<PVisualObj*> m_locals;
    PVisualCode m_header;
    SArray<PVisualCode*> m_code;
    HTREEITEM m_item = nullptr;
    PVisualCode* m_currentLine;
    int m_hScroll = 0;
    int m_vScroll = 0;
    SArray<_PUndo*> m_undo;
};
