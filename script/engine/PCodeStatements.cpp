// The statement compiler: splits "for" lines, compiles every line of a
// function into one item list ending with its statement item, and pairs the
// blocks at the end.
#include <cstring>

#include "PApp.h"
#include "PCodeInfo.h"
#include "PCodeOps.h"
#include "PCompileError.h"
#include "PLanguage.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "SourcePosition.h"

namespace {

bool IsForLine(const SString& line)
{
    // The length test also guards the strchr below, which would find the terminating zero of a
    // bare "for" and accept it.
    if (line.GetLength() < 4 || strncmp(line.GetBuffer(), "for", 3) != 0)
        return false;
    // Only these characters may follow the word, so "for i = 0" is taken and a name such as
    // "format" is not.
    return strchr("\t \"!(-~", line.GetAt(3)) != nullptr;
}

// Splits at ";" outside double quotes.
void SplitOutsideQuotes(const SString& text, SStringArray& parts)
{
    const char* p = text.GetBuffer();
    const int length = text.GetLength();
    bool quoted = false;
    int start = 0;
    for (int i = 0; i < length; ++i)
    {
        if (p[i] == '"')
            quoted = !quoted;
        else if (p[i] == ';' && !quoted)
        {
            parts.Add(text.Mid(start, i - start));
            start = i + 1;
        }
    }
    // The tail is added even when it is empty, so n separators give n + 1 parts and the caller can
    // rely on part 0.
    parts.Add(text.Mid(start));
}

bool IsOperandOpcode(int opcode)
{
    // A range test on the enum order: the operand opcodes run from 1 to 20, and OP_NEW lies apart
    // from them. An operand opcode added outside the range must be named here, or m_maxOperands
    // comes out too small.
    return (opcode >= OP_LITERAL && opcode <= OP_CALL) || opcode == OP_NEW;
}

}  // namespace

void PCodeInfo::SplitForLine(const SString& line, SStringArray& pieces) const
{
    SStringArray parts;
    SplitOutsideQuotes(line, parts);
    SString first = parts.Get(0).Mid(3);
    first.TrimLeft();
    pieces.Add(first.GetBuffer());
    // A well-formed line gives initialisation, increment, condition; any other
    // count compiles what there is, an absent part as an empty line.
    for (int k = 1; k < parts.GetCount(); ++k)
    {
        // Swaps the second and third parts: "for i = 0; i < 3; i++" gives the pieces "i = 0",
        // "i++", "i < 3". CompileFunction depends on the condition being piece 2.
        int source = k == 1 ? 2 : 1;
        pieces.Add(source < parts.GetCount() ? parts.Get(source).GetBuffer() : "");
    }
}

// The three records of a "for" line become one that reads like the source:
// "for", the initialisation, ";", the condition, ";", the increment.
void PCodeInfo::MergeForRecords(int first)
{
    // Merging needs exactly three records at the end of the list. The release build keeps no
    // records, so it leaves here.
    if (first + 3 != m_lineRecords.GetCount())
        return;
    _PCompLine* init = m_lineRecords.Get(first);
    _PCompLine* increment = m_lineRecords.Get(first + 1);
    _PCompLine* condition = m_lineRecords.Get(first + 2);

    // A temporary is needed because "for" has to stand before tokens init already holds. The
    // result moves back into init, which keeps its place in the list.
    _PCompLine merged;
    merged.AddToken("for");
    merged.TakeTokens(*init);
    merged.AddToken(";");
    merged.TakeTokens(*condition);
    merged.AddToken(";");
    merged.TakeTokens(*increment);
    init->TakeTokens(merged);

    // TakeTokens has emptied both records, so no interpolation data is lost with them.
    delete increment;
    delete condition;
    m_lineRecords.Remove(first + 1, 2);
}

void PCodeInfo::StampLine(_PDataList& items, const PCompilePlace& place) const
{
#if MIVOKA_DIAGNOSTIC
    // Without a function name the three name fields keep the empty strings from Reset.
    const bool named = place.FunctionName && *place.FunctionName;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        _PData* item = items.Get(i);
        item->File = place.File;
        item->Line = SourcePositionLine(place.Position);
        item->Instruction = SourcePositionInstruction(place.Position);
        if (named)
        {
            item->ClassName = place.ClassName;
            item->ObjectName = place.ObjectName;
            item->FunctionName = place.FunctionName;
        }
    }
#endif
}

void PCodeInfo::AddCompiledLine(_PDataList* items, int code, _PData* statement)
{
    m_lines.Add(items);
    m_statementCodes.Add(code);
    // The slots are addresses inside the statement item, which stays on the heap with its line, so
    // PairBlocks can write the jumps later. A line without a block or return statement gets null,
    // which keeps the four lists at one entry per line.
    m_jumpSlots.Add(statement ? &statement->Jump : nullptr);
    m_jump2Slots.Add(statement ? &statement->Jump2 : nullptr);
}

bool PCodeInfo::CompileFunction(const SStringArray& lines, const SArray<uint32_t>* positions,
                                const SArray<bool>* breakpoints, const char* file,
                                const char* className, const char* objectName,
                                const char* functionName, SArray<PBug*>* errors)
{
    Reset();
    // Null names become empty strings here, so later code can read them without a test.
    PCompilePlace place = {file ? file : "", 0, className ? className : "",
                           objectName ? objectName : "", functionName ? functionName : "",
                           errors};
    bool failed = false;

    for (int i = 0; i < lines.GetCount(); ++i)
    {
        const SString* line = lines.SArray<SString*>::Get(i);
        if (line->GetData() != 0)
            continue;
        place.Position = positions && i < positions->GetCount() ? positions->Get(i) : 0;
        const bool breakpoint = breakpoints && i < breakpoints->GetCount() && breakpoints->Get(i);

        SStringArray pieces;
        const bool isFor = IsForLine(*line);
        if (isFor)
            SplitForLine(*line, pieces);
        else
            pieces.Add(line->GetBuffer());
        const bool threeParts = isFor && pieces.GetCount() == 3;
        const int firstRecord = m_lineRecords.GetCount();

        for (int k = 0; k < pieces.GetCount(); ++k)
        {
            const int before = m_lines.GetCount();
            // A piece that succeeds without appending a line also counts as failed, as the GetLast
            // calls below would otherwise change the line before it.
            if (!CompileLine(*pieces.SArray<SString*>::Get(k), place, breakpoint) ||
                m_lines.GetCount() == before)
            {
                failed = true;
                break;
            }
            m_linePositions.Add(place.Position);
            _PDataList* items = m_lines.GetLast();
            if (threeParts && k == 0)
                items->Add(new _PData(OP_FOR_INIT));
            if (threeParts && k == 2)
            {
                // CompileLine saw the condition as an ordinary line and stored no statement for
                // it. The last entries are therefore overwritten, so that pairing sees a loop head
                // with jumps to fill.
                _PData* condition = new _PData(OP_FOR_CONDITION);
                items->Add(condition);
                m_statementCodes.SetLast(OP_FOR_CONDITION);
                m_jumpSlots.SetLast(&condition->Jump);
                m_jump2Slots.SetLast(&condition->Jump2);
            }
            // Stamped only now, so that the items added for the "for" pieces carry a position too.
            StampLine(*items, place);
        }
        if (threeParts && !failed)
            MergeForRecords(firstRecord);
        // A diagnostic build goes on to the next line, so one run can report errors from several
        // lines; the release build stops at the first failure.
        if (failed && !MIVOKA_DIAGNOSTIC)
            break;
    }

    bool result = !failed;
#if MIVOKA_DIAGNOSTIC
    // When the last compiled line holds no items, the diagnostic build leaves out the pairing and
    // the jumps stay unfilled, but the result is still true.
    const bool lastEmpty = m_lines.GetCount() > 0 && m_lines.GetLast()->GetCount() == 0;
    if (result && !lastEmpty)
        result = PairBlocks(&m_linePositions, place);
#else
    if (result)
        result = PairBlocks(&m_linePositions, place);
#endif
    // These lists serve only the pairing. The jumps themselves live in the items, which remain.
    m_statementCodes.RemoveAll();
    m_jumpSlots.RemoveAll();
    m_jump2Slots.RemoveAll();
    m_linePositions.RemoveAll();
    return result;
}

bool PCodeInfo::CompileLine(const SString& text, const PCompilePlace& place, bool breakpoint)
{
#if MIVOKA_DIAGNOSTIC
    // A label line is not analysed: it becomes a single OP_LABEL item, cannot hold a breakpoint
    // and gets no token record, so record indexes can fall behind line indexes.
    if (text.GetAt(0) == '@')
    {
        m_lineTexts.Add(text.GetBuffer());
        m_breakpoints.Add(false);
        _PDataList* items = new _PDataList;
        _PData* label = new _PData(OP_LABEL);
        items->Add(label);
        m_lines.Add(items);
        m_statementCodes.Add(OP_LABEL);
        m_jumpSlots.Add(nullptr);
        m_jump2Slots.Add(nullptr);
        return true;
    }
#endif
    // Text and breakpoint are stored before anything can fail, so after a failed line these lists
    // are longer than m_lines. The indexes agree only when every line compiled.
    m_lineTexts.Add(text.GetBuffer());
    m_breakpoints.Add(breakpoint);

    PApp* app = GetApp();
    if (!app || !m_class)
        return false;
    SStringArray tokens;
    SArray<int> kinds;
    if (!app->GetLanguage().AnalyseLine(text.GetBuffer(), tokens, &kinds))
        return RaiseCompileError(place, 2000);

    m_currentRecord = nullptr;
#if MIVOKA_DIAGNOSTIC
    m_currentRecord = new _PCompLine;
    for (int i = 0; i < tokens.GetCount(); ++i)
        m_currentRecord->AddToken(tokens.SArray<SString*>::Get(i)->GetBuffer());
    // The list owns the record from here on, so it stays even when the expression below fails.
    m_lineRecords.Add(m_currentRecord);
#endif

    const SString* first = tokens.SArray<SString*>::Get(0);
    const PStatementRow* statement = FindStatement(first->GetBuffer());
    const int code = statement ? statement->Code : 0;

    if (code == OP_RETURN)
    {
        PObjectInfo* result = m_class->GetReturnInfo(m_functionIndex);
        // A function with no return information is treated as void. A lone "return" is then
        // accepted, while "return x" raises 2121; in a function with a result it is the lone
        // "return" that raises 2122.
        const bool isVoid = !result || !result->GetDefinition() || result->GetDefinition()->IsVoid();
        if (!isVoid && tokens.GetCount() == 1 && !RecordAndGoOn(place, 2122))
            return false;
        if (isVoid && tokens.GetCount() > 1 && !RecordAndGoOn(place, 2121))
            return false;
    }

    _PDataList* items = new _PDataList;
    // Starts behind the statement word, which is no part of the expression.
    int position = statement ? 1 : 0;
    int argCount = 0;
    if (!CompileExpression(tokens, kinds, position, *items, argCount, place))
    {
        // The list is not in m_lines yet, so Reset would not free it.
        delete items;
        return false;
    }

    // Runs before the statement item is appended, so the count covers the expression alone. "case
    // 5" is one literal and passes, "case 1 + 2" makes three items and raises 2220, and a single
    // variable raises 2221.
    if (code == OP_CASE && !app->IsRelaxedCase())
    {
        if (items->GetCount() != 1 && !RecordAndGoOn(place, 2220))
        {
            delete items;
            return false;
        }
        if (items->GetCount() > 0 && items->Get(0)->Opcode != OP_LITERAL &&
            !RecordAndGoOn(place, 2221))
        {
            delete items;
            return false;
        }
    }

    RemoveMarkers(*items);

    _PData* statementItem = nullptr;
    if (statement)
    {
        statementItem = new _PData(statement->Opcode);
        items->Add(statementItem);
        // "delete" and "intercept" keep their item in the list but open no block, so no jump slots
        // are recorded for them.
        if (code == 0)
            statementItem = nullptr;
    }

    // Counts operand items without deducting what the operators use up: a + b * c gives 3. The
    // function keeps the largest count of its lines.
    int operands = 0;
    for (int i = 0; i < items->GetCount(); ++i)
    {
        if (IsOperandOpcode(items->Get(i)->Opcode))
            ++operands;
    }
    if (operands > m_maxOperands)
        m_maxOperands = operands;

    AddCompiledLine(items, code, statementItem);
    return true;
}

void PCodeInfo::RemoveMarkers(_PDataList& items) const
{
    // Runs backwards, so a removal does not shift the items still to be visited.
    for (int i = items.GetCount() - 1; i >= 0; --i)
    {
        if (items.Get(i)->Opcode != OP_MEMBER_ACCESS)
            continue;
        for (int j = 0; j < items.GetCount(); ++j)
        {
            _PData* item = items.Get(j);
            // The jumps of "or" and "and" are item indexes and must follow the shift. With a
            // marker at 3, a jump to 5 becomes 4, while a jump to 3 stays, since the next item
            // moves into that place.
            if ((item->Opcode == OP_OR || item->Opcode == OP_AND) && item->Jump > i)
                --item->Jump;
        }
        delete items.Get(i);
        items.Remove(i);
    }
}
