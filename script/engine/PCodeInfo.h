// PCodeInfo: the compiled form of one script function. Every source line
// becomes a list of items in reverse-Polish order (operands first, then the
// operators and calls that use them), ending with the statement item whose
// jump targets the block pairing fills. The interpreter runs the item lists;
// the program writer regenerates the program text from the token records.
#pragma once

#include <cstdint>

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"
#include "SValue.h"

class PApp;
class PBug;
class PLanguage;
class PObjectDefinition;
class PObjectInfo;

// Where a line comes from, as its error records and items carry it. The
// release build keeps only the error-free path: no records, no positions.
struct PCompilePlace
{
    const char* File;
    uint32_t Position;           // packed: line low 16 bits, instruction high 16 bits
    const char* ClassName;
    const char* ObjectName;
    const char* FunctionName;
    SArray<PBug*>* Errors;
};

class PCodeInfo
{
public:
    // One compiled item.
    class _PData
    {
    public:
        explicit _PData(int opcode = 0);
        void Reset();

        int Opcode;
        int Jump;                    // item index ("or"/"and") or compiled line index
        int Jump2;                   // compiled line index
        SValue Value;                // constant of a literal
        PObjectDefinition* Class;
        PObjectInfo* Member;         // variable row of a variable item
        PObjectDefinition* BasePart; // class where found, when a base class
        int MemberKind;              // call items
        int FunctionIndex;
        uint16_t MemberId;
        int ParamCount;
        int ReturnType;              // ClassTypeCode of the callee's result
        bool Virtual;
#if MIVOKA_DIAGNOSTIC
        SString File;
        int Line;
        int Instruction;
        SString ClassName;
        SString ObjectName;
        SString FunctionName;
#endif
    };

    // The items of one compiled line; they die with it.
    class _PDataList : public SArrayEx<_PData*>
    {
    };

    // The interpolated variables of one string token: "$" + name and the row.
    class _PCompLineVar
    {
    public:
        SStringArray Names;
        SArray<PObjectInfo*> Variables;
    };

    // The token record of one source line, five parallel per-token lists.
    class _PCompLine
    {
    public:
        _PCompLine() {}
        _PCompLine(const _PCompLine&) = delete;
        _PCompLine& operator=(const _PCompLine&) = delete;
        ~_PCompLine();

        int GetCount() const { return Tokens.GetCount(); }
        void AddToken(const char* text);
        // Moves every token of other (with its data) to the end of this record.
        void TakeTokens(_PCompLine& other);
        _PCompLineVar* GetInterpolation(int token);

        SStringArray Tokens;
        SArray<PObjectDefinition*> Classes;
        SArray<int> Functions;
        SArray<PObjectInfo*> Variables;
        SArray<_PCompLineVar*> Interpolations;
    };

    PCodeInfo(PObjectDefinition* definition = nullptr, int functionIndex = -1);
    PCodeInfo(const PCodeInfo&) = delete;
    PCodeInfo& operator=(const PCodeInfo&) = delete;
    virtual ~PCodeInfo();

    void Reset();

    PObjectDefinition* GetDefinition() const { return m_class; }
    void SetDefinition(PObjectDefinition* definition) { m_class = definition; }
    int GetFunctionIndex() const { return m_functionIndex; }
    void SetFunctionIndex(int index) { m_functionIndex = index; }

    int GetLineCount() const { return m_lines.GetCount(); }
    _PDataList* GetLine(int index) const { return m_lines.Get(index); }
    int GetLineTextCount() const { return m_lineTexts.GetCount(); }
    SString GetLineText(int index) const { return m_lineTexts.Get(index); }
    // The flags change while the function runs: the test-run program's link
    // thread sets and clears them as the IDE's breakpoints change.
    bool GetBreakpoint(int index) const
    {
        return __atomic_load_n(&m_breakpoints.Get(index), __ATOMIC_RELAXED);
    }
    void SetBreakpoint(int index, bool on)
    {
        if (index >= 0 && index < m_breakpoints.GetCount())
            __atomic_store_n(&m_breakpoints.Get(index), on, __ATOMIC_RELAXED);
    }
    int GetLineRecordCount() const { return m_lineRecords.GetCount(); }
    _PCompLine* GetLineRecord(int index) const { return m_lineRecords.Get(index); }

    int GetMaxOperands() const { return m_maxOperands; }
    int GetMaxParams() const { return m_maxParams; }
    int GetMaxIntParams() const { return m_maxIntParams; }
    int GetMaxFloatParams() const { return m_maxFloatParams; }
    int GetMaxStringParams() const { return m_maxStringParams; }
    int GetMaxUniStringParams() const { return m_maxUniStringParams; }

    // Compiles the body lines of the function. positions and breakpoints
    // run parallel to lines (positions may be null in the release build,
    // breakpoints may be null). Lines whose user integer is not 0 were
    // consumed as declarations and are skipped.
    bool CompileFunction(const SStringArray& lines, const SArray<uint32_t>* positions,
                         const SArray<bool>* breakpoints, const char* file,
                         const char* className, const char* objectName,
                         const char* functionName, SArray<PBug*>* errors);
    // Compiles one line and appends one compiled line.
    bool CompileLine(const SString& text, const PCompilePlace& place, bool breakpoint);
    // Compiles tokens from position on, appending items; position ends on the
    // token where compiling stopped (the ")" of a group).
    // A value assignment rewrites its "=" token to ".=".
    bool CompileExpression(SStringArray& tokens, const SArray<int>& kinds, int& position,
                           _PDataList& items, int& argCount, const PCompilePlace& place);
    // Matches the block statements of the function and fills the jumps.
    bool PairBlocks(const SArray<uint32_t>* positions, const PCompilePlace& place);

    // True when the function's class, or anything an item names, has the code.
    bool UsesClass(int typeCode) const;

    // A constant named without its class: the class's own, else Global's,
    // else Application's. Null when none has it.
    static SValue* FindScopeConstant(PApp* app, const PObjectDefinition* cls, const char* name);

private:
    struct _PStackEntry
    {
        int Code;
        int Item;    // index of the "or"/"and" item of a short-circuit entry
    };

    PApp* GetApp() const;
    bool EmitOperator(_PDataList& items, SArray<_PStackEntry>& stack);
    bool EmitAll(_PDataList& items, SArray<_PStackEntry>& stack);
    bool CompileOperator(int code, _PDataList& items, SArray<_PStackEntry>& stack,
                         const PCompilePlace& place, const SString& token);
    bool CompileGroup(SStringArray& tokens, const SArray<int>& kinds, int& position,
                      _PDataList& items, const PCompilePlace& place);
    // Compiles a group or an argument list up to its ")"; count receives
    // the number of values.
    bool CompileNested(SStringArray& tokens, const SArray<int>& kinds, int& position,
                       _PDataList& items, int& count, const PCompilePlace& place);
    bool CompileNew(const SStringArray& tokens, int& position, _PDataList& items,
                    const PCompilePlace& place);
    bool CompileString(const SString& token, int tokenIndex, _PDataList& items);
    bool CompileIdentifier(SStringArray& tokens, const SArray<int>& kinds, int& position,
                           _PDataList& items, int argumentStart, const PCompilePlace& place);
    bool CompileCall(SStringArray& tokens, const SArray<int>& kinds, int& position,
                     _PDataList& items, int argumentStart, const PCompilePlace& place);
    bool CompileName(SStringArray& tokens, int position, _PDataList& items,
                     int argumentStart, const PCompilePlace& place);
    bool CompileGetId(SStringArray& tokens, int& position, _PDataList& items);
    bool AddDefaults(int row, PObjectDefinition* callee, int given, _PDataList& items);
    void NoteCallMaxima(PObjectDefinition* callee, int row);
    bool ValueOfConstant(const char* name, SValue& value) const;
    void SplitForLine(const SString& line, SStringArray& pieces) const;
    void MergeForRecords(int first);
    void StampLine(_PDataList& items, const PCompilePlace& place) const;
    void AddCompiledLine(_PDataList* items, int code, _PData* statement);
    void RemoveMarkers(_PDataList& items) const;
    bool IsMarkerBefore(const _PDataList& items, int argumentStart) const;
    _PCompLine* CurrentRecord() const;

    PObjectDefinition* m_class;
    int m_functionIndex;
    SStringArray m_lineTexts;
    SArray<bool> m_breakpoints;
    SArray<_PCompLine*> m_lineRecords;
    SArray<_PDataList*> m_lines;
    int m_maxOperands;
    int m_maxParams;
    int m_maxIntParams;
    int m_maxFloatParams;
    int m_maxStringParams;
    int m_maxUniStringParams;
    SArray<int> m_statementCodes;
    SArray<int*> m_jumpSlots;
    SArray<int*> m_jump2Slots;
    SArray<uint32_t> m_linePositions;  // per compiled line, while compiling
    // The record that belongs to the line being compiled, null when none.
    _PCompLine* m_currentRecord;
    // Nesting of groups and argument lists in the line being compiled.
    int m_depth;
    static const int kMaxNesting = 200;
};
