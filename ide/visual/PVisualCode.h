// One line of a visual routine: an instruction, a keyword line or a
// comment, with its expression as tokens already resolved against the
// model, and the block under it as children.
#pragma once

#include <cstdint>

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

class PObjectDefinition;
class PVisualDlg;
class PVisualObj;
class PVisualRou;
class PVisualView;
class SCanvas;
// The system's rectangle (declared by its headers, which this model does not
// include).
struct tagRECT;

enum VisualCodeKind
{
    VCK_NONE = 0,
    VCK_HEADER = 1,
    VCK_COMMENT = 2,
    VCK_INSTRUCTION = 3,
    VCK_IF = 4,
    VCK_ELSE = 5,
    VCK_ELSEIF = 6,
    VCK_WHILE = 7,
    VCK_FOR = 8,
    VCK_SWITCH = 9,
    VCK_CASE = 10,
    VCK_DEFAULT = 11,
    VCK_BREAK = 12,
    VCK_CONTINUE = 13,
    VCK_RETURN = 14
};

enum VisualTokenType
{
    VTT_NONE = 0,
    VTT_CONSTANT = 1,
    VTT_OBJECT = 2,
    VTT_CLASS_CONSTANT = 3,
    VTT_CALL_CLOSE = 4,
    VTT_OPEN = 5,
    VTT_CLOSE = 6,
    VTT_ARGUMENT_SEPARATOR = 7,
    VTT_STATEMENT_SEPARATOR = 8,
    VTT_ASSIGN = 9,
    VTT_COMPOUND_ASSIGN = 10,
    VTT_ARITHMETIC = 11,
    VTT_BIT = 12,
    VTT_COMPARISON = 13,
    VTT_LOGIC = 14,
    VTT_BOOLEAN = 15,
    VTT_NULL = 16,
    VTT_THIS = 17,
    VTT_UNARY = 18
};

// The placeholder of a required argument not yet given: '[', the
// Windows-1252 ellipsis, ']'.
extern const char kVisualPlaceholder[];

class PVisualCode;

// What a line's text depends on beyond the line itself, found by the writer
// as it walks down the routine instead of by a search up from every line.
struct PVisualCodePlace
{
    SArray<PVisualCode*>* siblings = nullptr;   // the line's own list, null: not known
    int index = -1;
    const PVisualCode* chainHead = nullptr;     // the IF an ELSE or ELSEIF continues
    bool insideDisabled = false;
    bool inBreakable = false;                   // below a WHILE, FOR, CASE or DEFAULT
    bool inLoop = false;                        // below a WHILE or FOR
};

// One text the lines of a routine are written into, each once, with the
// indent of the current depth carried as blocks open and close.
struct PVisualCodeOutput
{
    PVisualCodeOutput(PVisualRou* routine, int mode, SString* text, int depth);

    PVisualRou* routine;
    int mode;
    SString* text;
    SString newline;
    SString indent;
    // Breakpoint lines: their positions (base + the text's length where the
    // line begins) are added behind the first element, as GetText's
    // callers expect.
    SArray<int>* breakpoints = nullptr;
    int base = 0;
};

class PVisualCode
{
public:
    class _PData
    {
    public:
        _PData();
        void CopyFrom(const _PData& source);
        void RefreshText();
        bool IsNamedCall() const { return type == VTT_OBJECT && !member.IsEmpty(); }
        bool IsOpenCall() const { return IsNamedCall() && !closed; }
        bool IsCallClose() const { return type == VTT_CALL_CLOSE; }
        bool IsConstantRef() const { return type == VTT_CLASS_CONSTANT; }
        bool IsSeparator() const;
        bool IsPlaceholder() const;

        int type;
        SString text;
        PVisualObj* object;
        SString member;
        SString constant;
        PObjectDefinition* cls;
        int memberIndex;
        uint8_t closed;
        int drawnLeft;
        int drawnRight;
    };

    PVisualCode();
    virtual ~PVisualCode();
    PVisualCode(const PVisualCode&) = delete;
    PVisualCode& operator=(const PVisualCode&) = delete;

    int GetKind() const { return m_kind; }
    void SetKind(int kind);
    const SString& GetKeyword() const { return m_keyword; }
    const SString& GetText() const { return m_text; }
    void SetText(const char* text) { m_text = text; }
    bool IsEnabled() const { return m_enabled != 0; }
    bool IsSelected() const { return m_selected != 0; }
    bool HasBreakpoint() const { return m_breakpoint != 0; }
    void SetBreakpoint(bool on) { m_breakpoint = on ? 1 : 0; }
    void SetSelectedFlag(bool on) { m_selected = on ? 1 : 0; }

    void CopyFrom(const PVisualCode* source, bool withSelection = false);

    int GetTokenCount() const { return m_tokens.GetCount(); }
    _PData* GetToken(int i) const { return m_tokens.Get(i); }
    _PData* AddToken(int type, const char* text, int index = -1);
    _PData* AddConstant(const char* text, int index = -1);
    _PData* AddCall(PVisualObj* object, const char* memberName, PObjectDefinition* cls,
                    int memberIndex, int index = -1);
    _PData* AddConstantRef(PObjectDefinition* cls, const char* constantName, int index = -1);

    int GetChildCount() const { return m_children.GetCount(); }
    PVisualCode* GetChild(int i) const { return m_children.Get(i); }
    PVisualCode* GetFirstChild() const;
    SArray<PVisualCode*>& GetChildren() { return m_children; }
    int IndexOfChild(const PVisualCode* node) const;
    PVisualCode* FindParentOf(const PVisualCode* node, int* outIndex);
    bool ContainsInSubtree(const PVisualCode* node) const;
    bool RemoveChild(PVisualCode* node);
    int CountNodes() const;
    bool TakesExpression() const;

    void SetEnabled(bool value, bool recursive);
    void ClearBreakpoints();

    int CountObjectUses(const PVisualObj* object, SArray<PVisualCode*>* collect);
    int CountClassUses(const PObjectDefinition* cls, SArray<PVisualCode*>* collect);
    // Lines calling the member of that name of cls, or naming its constant.
    int CountMemberUses(const PObjectDefinition* cls, const char* memberName,
                        SArray<PVisualCode*>* collect);
    void RenameMember(const PObjectDefinition* cls, const char* oldName, const char* newName);
    // Points the calls of members of cls at the descriptor's current rows.
    void ResolveRows(const PObjectDefinition* cls);
    void RefreshTexts();
    // Every object token naming oldObject names newObject afterwards.
    void ReplaceObject(const PVisualObj* oldObject, PVisualObj* newObject);
    // What the subtree names that code of routine in dialog does not reach:
    // calls without an object of another class's functions (sorted names),
    // dialog-control objects of another class, and any other object that is
    // neither dialog's nor routine's (first seen first, no duplicates).
    void CollectExternalRefs(const PVisualDlg* dialog, const PVisualRou* routine,
                             SStringArray* functionNames, SArray<PVisualObj*>* controlObjects,
                             SArray<PVisualObj*>* otherObjects) const;

    // ---- Lines and tokens for the view and the instruction line.
    struct _PNthLine
    {
        PVisualCode* node = nullptr;
        int depth = 0;
    };
    // The node at position counter of the pre-order of this subtree; the
    // counter is used up by every node passed, so that the top-level
    // nodes of a routine can be searched one after another.
    PVisualCode* FindNthLine(int& counter, _PNthLine* out, int parentKind);
    // The open call whose argument list holds the token at index, and the
    // argument it is in; -1 when there is none.
    int FindEnclosingCall(int index, int* outArgument, int* outCount) const;
    _PData* GetEnclosingCall(int index, int* outArgument, int* outCount) const;
    int FindCallClose(int callIndex) const;
    void RemoveToken(int index);
    void MoveTokens(int from, int count, int to);

    // ---- Drawing (the routine view and the instruction line). rect is in
    // and out: its left is the node's x, its top the node's top; on return
    // the top lies below what was drawn.
    bool Draw(PVisualView* editor, PVisualRou* routine, SCanvas* dc, tagRECT* rect,
              PVisualCode* parent, bool showMarks);
    // caretAndTarget: caret token in the low, target token in the high 16
    // bits, each signed, -1 for none.
    void DrawLine(PVisualView* editor, SCanvas* dc, tagRECT* rect, int caretAndTarget,
                  bool dragging);
    int GetKeywordColumns() const;
    bool GetTokenExtent(int index, const tagRECT* base, tagRECT* out, int cellWidth) const;

    // Text of the node's own line, without indentation; "*" when the node
    // writes no line.
    SString GetLineText(PVisualRou* routine, int mode, bool noMarkers);
    // Writes the line at the output's indent, its block and its end line,
    // after a newline when newlineFirst; false when the node writes nothing
    // (the output is then unchanged).
    bool WriteBlock(PVisualCodeOutput& out, const PVisualCodePlace& place, bool newlineFirst);
    // WriteBlock for each node of list that writes something (the selected
    // ones only when selectedOnly), the lines separated by newlines;
    // enclosing is the place of the list's owner. True when any was written
    // (written: something stands before the first).
    static bool WriteBlocks(PVisualCodeOutput& out, SArray<PVisualCode*>& list,
                            const PVisualCodePlace& enclosing, bool written, bool selectedOnly);

private:
    SString TokenText(int index, int mode, bool* skipTo, int* next) const;
    SString LineText(int mode, bool noMarkers, bool insideDisabled);
    bool NeedsEndLine(const PVisualCodePlace& place, int mode) const;
    SString EndMarker(const PVisualCodePlace& place) const;
    PVisualCodePlace ChildPlace(const PVisualCodePlace& place);

    struct _PDrawing;
    void DrawText(const SString& text, tagRECT* cursor, unsigned long colour);
    void DrawCString(const char* text, tagRECT* cursor, unsigned long colour);
    int DrawHeader();
    void DrawComment();
    int DrawInstruction(bool editorMode, int caretAndTarget, bool dragging);
    void DrawGuides();
    void DrawLineMarks(int textEnd, bool dottedDrop);
    void DrawEditorMarks(int caret, int target, bool dragging);
    bool IsSecondAssign(int index) const;

    int m_kind;
    SString m_text;
    SString m_keyword;
    SArray<_PData*> m_tokens;
    SArray<PVisualCode*> m_children;
    uint8_t m_enabled;
    uint8_t m_selected;
    uint8_t m_breakpoint;
    // Set only while a drawing call runs.
    _PDrawing* m_drawing;
};
