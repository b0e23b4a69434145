#include "PObjStruct.h"

#include <math.h>
#include <string.h>
#include <windows.h>

#include "CharClass.h"
#include "DirectMembers.h"
#include "PApp.h"
#include "PBug.h"
#include "PCodeInfo.h"
#include "PCodeOps.h"
#include "PLiveObjects.h"
#include "PObjBasicValues.h"
#include "PObjNumberArrays.h"
#include "PObjStringArray.h"
#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PPureForm.h"

namespace {

enum TemporaryType { TEMP_INTEGER, TEMP_FLOAT, TEMP_STRING, TEMP_UNISTRING };

inline PObject* ObjectIn(const SValue& cell)
{
    return (PObject*)(intptr_t)cell.GetInteger();
}

inline bool IsSourceObject(const PObject* object)
{
    return object->GetDefinition() && object->GetDefinition()->GetOrigin() == ORIGIN_SOURCE;
}

inline void PushObject(SValue& cell, const void* object)
{
    cell.SetInt((long long)(intptr_t)object);
}

inline const wchar_t* TextOf(const SUniString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : L"";
}

// A value's text into a String: a text value's own without a copy first.
inline void AssignText(SString& to, const SValue& value)
{
    if (const char* own = value.GetOwnText())
        to = own;
    else
        to = value.GetString();
}

}  // namespace

// ---------------------------------------------------------------- life

PObjStruct::_PFunction::_PFunction(PObjStruct* object)
    : m_object(object),
      m_app(object ? object->GetApp() : nullptr),
      m_lines(nullptr),
      m_stack(nullptr),
      m_busy(false),
      m_autoSlots(false),
      m_ownHeld(false),
      m_knownParams(false),
      m_objectParams(0),
      m_floatParams(0),
      m_frameInts(0),
      m_intsHeld(false),
      m_quickLeave(false),
      m_localsInFrame(false),
      m_localsHeld(false),
      m_passed(0),
      m_line(0),
      m_top(0),
      m_lineCount(0),
      m_caller(nullptr),
      m_result(nullptr),
      m_out(nullptr),
      m_runAt(0),
      m_resume(nullptr),
      m_site(),
      m_callerFrame(nullptr),
      m_trusted(nullptr),
      m_stackHigh(0),
      m_stackFloor(0),
      m_home(nullptr),
      m_deeper(nullptr),
      m_depth(0),
      m_paramCount(0),
      m_returnType(0),
      m_memberIndex(-1),
      m_argSize(0),
      m_ownValues(),
      m_paramClasses(),
      m_args(nullptr),
      m_returnClass(nullptr),
      m_class(nullptr),
      m_row(-1),
      m_ownsLines(true),
      m_items(nullptr),
      m_itemCount(0),
      m_lineStart(nullptr),
      m_fallTo(nullptr),
      m_code(nullptr),
      m_stackSize(0),
      m_nestedHint(0),
      m_stackLow(0),
      m_alive(),
      m_aliveStamp(0),
      m_aliveNext(0),
#if MIVOKA_DIAGNOSTIC
      m_thisAliveAt(~0ul),
      m_threadId(0),
      m_ownThread(0),
#endif
      m_localIntCount(0),
      m_ints()
{
}

PObjStruct::_PFunction::~_PFunction()
{
    Free();
}

PObjectRef* PObjStruct::_PFunction::GetSlot(int index) const
{
    if (index < 0 || index >= m_slots.GetCount())
        return nullptr;
    return m_slots.Get(index);
}

bool PObjStruct::_PFunction::Free()
{
    for (int i = 0; i < m_nested.GetCount(); i++)
        delete m_nested.Get(i);
    m_nested.RemoveAll();
    m_deeper = nullptr;
    m_nestedHint = 0;
    for (int type = 0; type < 4; type++) {
        for (int i = 0; i < m_temporaries[type].GetCount(); i++)
            delete m_temporaries[type].Get(i);
        m_temporaries[type].RemoveAll();
    }
    // The parameters that hold them go with the slots below.
    for (int i = 0; i < _PCode::CACHED_ARGS; i++) {
        delete m_ownValues[i];
        m_ownValues[i] = nullptr;
    }
    m_ownHeld = false;
    delete[] m_args;
    m_args = nullptr;
    m_argSize = 0;
    delete[] m_stack;
    m_stack = nullptr;
    m_stackSize = 0;
    if (m_ownsLines) {
        for (int i = 0; i < m_itemCount; i++)
            delete m_items[i].dispatch;
        delete[] m_items;
        delete[] m_lineStart;
        delete[] m_fallTo;
        delete[] m_lines;
        delete m_pure;
    }
    m_pure = nullptr;
    m_items = nullptr;
    m_itemCount = 0;
    m_lineStart = nullptr;
    m_fallTo = nullptr;
    m_lines = nullptr;
    m_vars.RemoveAll();
    m_lineCount = 0;
    m_code = nullptr;
    // Kept locals (release build), or the rest of a run that failed.
    if (m_autoSlots && !m_busy)
        DeleteLocals(false);
    m_autoLocals.RemoveAll();
    m_keptTypes.RemoveAll();
    for (int i = 0; i < m_slots.GetCount(); i++)
        delete m_slots.Get(i);
    m_slots.RemoveAll();
    return true;
}

// ---------------------------------------------------------------- building

bool PObjStruct::_PFunction::Build(PObjectDefinition* cls, int row)
{
    PObjectInfo* returnSlot = cls ? cls->GetReturnInfo(row) : nullptr;
    if (!returnSlot)
        return false;
    m_class = cls;
    m_row = row;
    m_returnClass = returnSlot->GetDefinition();
    m_returnType = returnSlot->GetTypeCode();
    m_memberIndex = cls->GetMemberIndex(row);
    m_paramCount = cls->GetParamCount(row);
    BuildSlots();
    PCodeInfo* code = cls->GetCode(row);
    if (!code)
        return true;   // an event row, or a function without lines
    return BuildLines(code) && MakeTemporaries(code);
}

// The parameters and locals of the row, each a reference of its own.
void PObjStruct::_PFunction::BuildSlots()
{
    for (int i = 0; i < m_class->GetSlotCount(m_row); i++) {
        PObjectInfo* slot = m_class->GetSlot(m_row, i);
        m_slots.Add(PObjectRef::Create(slot));
        if (slot->IsAutoCreate()) {
            m_autoSlots = true;
            m_autoLocals.Add(m_slots.Get(m_slots.GetCount() - 1));
            m_keptTypes.Add(IsKeptLocal(m_slots.GetLast()) ? slot->GetTypeCode() : 0);
        }
    }
    FindKnownParams();
}

bool PObjStruct::_PFunction::BuildLines(PCodeInfo* code)
{
    int lineCount = code->GetLineCount();
    int itemCount = 0;
    for (int line = 0; line < lineCount; line++)
        itemCount += code->GetLine(line)->GetCount();
    m_items = new _PCode[itemCount > 0 ? itemCount : 1];
    m_lineStart = new int[lineCount + 1];
    m_lineCount = lineCount;
    m_code = code;

    int stackSize = code->GetMaxOperands();
    int next = 0;
    for (int line = 0; line < lineCount; line++) {
        const PCodeInfo::_PDataList* compiled = code->GetLine(line);
        m_lineStart[line] = next;
        for (int i = 0; i < compiled->GetCount(); i++) {
            if (!BuildItem(&m_items[next], compiled->Get(i)))
                return false;
            m_itemCount = ++next;
        }
    }
    m_lineStart[lineCount] = next;
    FindFallTargets();
    for (int line = 0; line < lineCount; line++) {
        if (!CheckLine(line, &stackSize))
            return false;
    }
    BuildRunSpace(code, stackSize);
    FindElseIfChains();
    ChooseHandlers();
    FindLines();
    FindLocalInts();
#if !MIVOKA_DIAGNOSTIC
    if (m_intsOnly && m_quickLeave)
        m_pure = PPureForm::Make(m_items, m_lineStart, m_lineCount, m_paramCount,
                                 LOCALS_AT + m_localIntCount, m_returnType);
#endif
    return true;
}

// The stack and the argument block a run of the lines needs.
void PObjStruct::_PFunction::BuildRunSpace(PCodeInfo* code, int stackSize)
{
    m_stackSize = stackSize > 0 ? stackSize : 1;
    m_stack = new SValue[m_stackSize];
    m_argSize = code->GetMaxParams() + 1;
    m_args = new ArgCell[m_argSize];
}

// A deep recursion touches each depth's frame once on the way down and once
// on the way back: with a copy of the items per depth, the items alone
// would push the frames out of the processor's cache long before the depth
// is reached. The lines were checked when the home frame was built.
bool PObjStruct::_PFunction::BuildNested(const _PFunction* home)
{
    PCodeInfo* code = home->m_code;
    m_class = home->m_class;
    m_row = home->m_row;
    m_returnClass = home->m_returnClass;
    m_returnType = home->m_returnType;
    m_memberIndex = home->m_memberIndex;
    m_paramCount = home->m_paramCount;
    BuildSlots();
    if (!code)
        return true;
    m_frameInts = home->m_frameInts;
    m_localIntCount = home->m_localIntCount;
    m_localsInFrame = home->m_localsInFrame;
    m_ownsLines = false;
    m_items = home->m_items;
    m_lineStart = home->m_lineStart;
    m_lineCount = home->m_lineCount;
    m_fallTo = home->m_fallTo;
    m_lines = home->m_lines;
    FindQuickLeave();
    m_code = code;
    for (int i = 0; i < home->m_vars.GetCount(); i++) {
        PObjectRef* ref = PObjStruct::FindMemberRef(m_object, home->m_vars.Get(i)->GetSlot(), this);
        if (!ref)
            return false;
        m_vars.Add(ref);
    }
    BuildRunSpace(code, home->m_stackSize);
    return MakeTemporaries(code);
}

// The index of the reference among the frame's variables, added when new.
int PObjStruct::_PFunction::AddVariable(PObjectRef* ref)
{
    const int known = VarIndex(ref);
    if (known >= 0)
        return known;
    m_vars.Add(ref);
    return m_vars.GetCount() - 1;
}

// The index of the reference among the frame's variables, -1 for none.
int PObjStruct::_PFunction::VarIndex(const PObjectRef* ref) const
{
    for (int i = 0; i < m_vars.GetCount(); i++) {
        if (m_vars.Get(i) == ref)
            return i;
    }
    return -1;
}

namespace {
inline bool PlainItems();
}

void PObjStruct::_PFunction::FindFallTargets()
{
    // The "else" of a branch that ends a loop's body leads to the loop's
    // "end", which leads to its test: a jump-only line whose target is
    // another one goes on at that one's target, as running both would
    // (frames built plain run the second).
    const auto jumpsOnly = [this](int line) {
        if (line < 0 || line >= m_lineCount || m_lineStart[line + 1] - m_lineStart[line] != 1)
            return false;
        switch (m_items[m_lineStart[line]].opcode) {
        case OP_ELSE:
        case OP_BREAK:
        case OP_CONTINUE:
        case OP_CASE:
        case OP_DEFAULT:
        case OP_END: return true;
        default: return false;
        }
    };
    m_fallTo = new int[m_lineCount > 0 ? m_lineCount : 1];
    for (int line = 0; line < m_lineCount; line++) {
        m_fallTo[line] = -1;
        if (!jumpsOnly(line + 1))
            continue;
        int to = m_items[m_lineStart[line + 1]].jump2;
        for (int steps = 0; steps < m_lineCount && !PlainItems() && jumpsOnly(to); steps++)
            to = m_items[m_lineStart[to]].jump2;
        m_fallTo[line] = to;
    }
}

namespace {

// What an item takes from the stack and what it leaves: the cells it needs
// and the change of the stack's height (for "or" and "and" on the path that
// goes on with the next item).
void StackEffect(const PObjStruct::_PCode& item, int* needs, int* change)
{
    *needs = 0;
    *change = 0;
    switch (item.opcode) {
    case OP_LITERAL: case OP_VARIABLE: case OP_VARIABLE_REF: case OP_THIS: case OP_CALLER:
    case OP_GLOBAL: case OP_APPLICATION: case OP_CLASS: case OP_INT_VARIABLE:
    case OP_FLOAT_VARIABLE: case OP_STRING_VARIABLE: case OP_UNISTRING_VARIABLE:
    case OP_STRING_INTERPOLATED: case OP_NEW:
        *change = 1;
        break;
    case OP_MEMBER: case OP_MEMBER_REF: case OP_INT_MEMBER: case OP_FLOAT_MEMBER:
    case OP_STRING_MEMBER: case OP_UNISTRING_MEMBER: case OP_NOT: case OP_BIT_NOT:
    case OP_NEGATE: case OP_INCREMENT: case OP_DECREMENT: case OP_SWITCH:
        *needs = 1;
        break;
    case OP_CALL:
        *needs = item.argCount + 1;
        *change = -item.argCount;
        break;
    case OP_OR: case OP_AND: case OP_IF: case OP_ELSEIF: case OP_WHILE:
    case OP_FOR_CONDITION: case OP_DELETE: case OP_INTERCEPT:
        *needs = 1;
        *change = -1;
        break;
    default:
        if ((item.opcode >= OP_ADD && item.opcode <= OP_SIMILAR) ||
            (item.opcode >= OP_BIT_OR && item.opcode <= OP_SHIFT_RIGHT) ||
            (item.opcode >= OP_ASSIGN && item.opcode <= OP_SUBTRACT_ASSIGN)) {
            *needs = 2;
            *change = -1;
        }
        break;
    }
}

// The statements that go on at their first or second target line.
bool UsesJump(int opcode)
{
    return opcode == OP_IF || opcode == OP_ELSEIF || opcode == OP_WHILE ||
           opcode == OP_FOR_CONDITION || opcode == OP_SWITCH || opcode == OP_RETURN;
}

bool UsesJump2(int opcode)
{
    return (opcode >= OP_IF && opcode <= OP_END) && opcode != OP_FOR_INIT;
}

}  // namespace

#include "PItemHandlers.h"
#include "PFloatArithmetic.h"
#include "PFusedLines.h"
#include "PMemberShortcuts.h"
#include "PDiagnosticLines.h"
#include "PLocalInts.h"

void PObjStruct::_PFunction::ChooseHandlers()
{
    for (int i = 0; i < m_lineStart[m_lineCount]; i++)
        m_items[i].exec = PlainHandler(m_items[i]);
    for (int line = 0; line < m_lineCount; line++) {
        ChooseTextCompares(m_items + m_lineStart[line], m_items + m_lineStart[line + 1]);
#if !MIVOKA_DIAGNOSTIC
        ChooseArithmetic(m_items + m_lineStart[line], m_items + m_lineStart[line + 1]);
        ChooseTextAssign(m_items + m_lineStart[line], m_items + m_lineStart[line + 1]);
#else
        ChooseCheckedForms(m_items + m_lineStart[line], m_items + m_lineStart[line + 1]);
#endif
    }
    FindParamReads();
}

// The line rows, each with the handler its line starts with: a step
// "i ++" or "i += k" that runs on into its loop's test "i < n" runs both
// lines as one.
void PObjStruct::_PFunction::FindLines()
{
    m_lines = new _PLine[m_lineCount + 1];
    int whole = m_lineCount > 0 ? LineHandler(m_items, m_lineStart[1]) : H_BAD;
    for (int line = 0; line < m_lineCount; line++) {
        _PLine& to = m_lines[line];
        to.first = m_items + m_lineStart[line];
        to.end = m_items + m_lineStart[line + 1];
        const bool test =
            to.first != to.end && UsesJump(to.end[-1].opcode) && UsesJump2(to.end[-1].opcode);
        to.yes = test ? &m_lines[to.end[-1].jump] : nullptr;
        to.no = test ? &m_lines[to.end[-1].jump2] : nullptr;
        const int after = line + 1 < m_lineCount
                              ? LineHandler(to.end, m_lineStart[line + 2] - m_lineStart[line + 1])
                              : H_BAD;
        to.step = to.bound = 0;
        to.target = to.operand = to.compare = -1;
        const int stepTest =
            m_fallTo[line] < 0 ? StepTestHandler(to.first, to.end, whole, after, &to.step) : H_BAD;
        if (to.first == to.end)
            to.exec = H_LINE_EMPTY;
        else if (to.end[-1].opcode == OP_ELSEIF)
            to.exec = H_LINE_ELSEIF;
        else if (stepTest != H_BAD)
            to.exec = stepTest;
        else
            to.exec = whole != H_BAD ? whole : to.first->exec;
        whole = after;
        to.next = &m_lines[line + 1];
#if !MIVOKA_DIAGNOSTIC
        // The jump-only line is taken here as running it would. The
        // diagnostic build runs it under the debugger, for its breakpoint.
        if (m_fallTo[line] >= 0)
            to.next = &m_lines[m_fallTo[line]];
#else
        to.pastJump = m_fallTo[line] >= 0 ? &m_lines[m_fallTo[line]] : nullptr;
        FindCheckedHolders(line);
#endif
        // A loop's start run as a whole line goes on to its test, as its
        // last item (H_FOR_INIT) would go.
        if (to.first != to.end && to.end[-1].opcode == OP_FOR_INIT)
            to.next = &m_lines[line + 2 < m_lineCount ? line + 2 : m_lineCount];
    }
    for (int line = 0; line + 2 < m_lineCount; line++) {
        _PLine* rows = &m_lines[line];
        if (rows[0].next == &rows[1] && rows[1].next == &rows[2] &&
            IsObjectStep(rows[0].exec, rows[1].exec, rows[2].exec))
            rows[0].exec = H_LINE_OBJECT_STEP;
    }
    _PLine& stop = m_lines[m_lineCount];
    stop.first = stop.end = m_items + m_lineStart[m_lineCount];
    stop.exec = H_LINE_FUNCTION_END;
    stop.next = &stop;
    stop.yes = stop.no = nullptr;
    stop.step = stop.bound = 0;
    stop.target = stop.operand = stop.compare = -1;
#if MIVOKA_DIAGNOSTIC
    stop.pastJump = nullptr;
    stop.checked[0] = -1;
#endif
}

// A line the interpreter can run without leaving its stack or its function:
// every item finds its operands, "or" and "and" jump forward within the
// line and statements to a line of the function or its end. Compiled code
// always is; a line that is not stops the program instead of corrupting it.
bool PObjStruct::_PFunction::CheckLine(int line, int* stackSize)
{
    const _PCode* items = m_items + m_lineStart[line];
    int count = m_lineStart[line + 1] - m_lineStart[line];
    int height = 0;
    for (int i = 0; i < count; i++) {
        const _PCode& item = items[i];
        int needs, change;
        StackEffect(item, &needs, &change);
        bool ok = height >= needs && item.argCount >= 0;
        if ((item.opcode == OP_OR || item.opcode == OP_AND) && item.jump <= i)
            ok = false;
        if (UsesJump(item.opcode) && (item.jump < 0 || item.jump > m_lineCount))
            ok = false;
        if (UsesJump2(item.opcode) && (item.jump2 < 0 || item.jump2 > m_lineCount))
            ok = false;
        if (!ok)
            return Fail(3000, item);
        height += change;
        if (height > *stackSize)
            *stackSize = height;
    }
    return true;
}

bool PObjStruct::_PFunction::BuildItem(_PCode* item, const void* source)
{
    const PCodeInfo::_PData& data = *(const PCodeInfo::_PData*)source;
    item->opcode = data.Opcode;
    item->exec = 0;   // chosen once the lines are checked
    item->number = data.Value.IsInt() ? data.Value.GetInteger() : 0;
    item->jump = data.Jump;
    item->jump2 = data.Jump2;
    item->constant = &data.Value;
    item->cls = data.Class;
    item->member = data.Member;
    item->var = -1;
    item->param = -1;
    item->local = -1;
    item->basePart = data.BasePart;
    item->memberKind = data.MemberKind;
    item->functionIndex = data.FunctionIndex;
    item->memberIndex = data.MemberId;
    item->argCount = data.ParamCount;
    item->returnType = (ClassTypeCode)data.ReturnType;
    item->isVirtual = data.Virtual;
    item->chainTest = -1;
    item->trusted = false;
    item->memberClass = nullptr;
    item->memberAt = -1;
    item->argClass = nullptr;
    item->argRow = -1;
    item->directClass = nullptr;
    item->direct = nullptr;
    item->frameClass = nullptr;
    item->dispatch = nullptr;
    item->recursion = false;
    item->objectRecursion = false;
    item->intsCall = false;
    item->objectsCall = false;
#if MIVOKA_DIAGNOSTIC
    item->position = &data;
#endif
    switch (item->opcode) {
    case OP_VARIABLE:
    case OP_VARIABLE_REF:
    case OP_INT_VARIABLE:
    case OP_FLOAT_VARIABLE:
    case OP_STRING_VARIABLE:
    case OP_UNISTRING_VARIABLE:
    case OP_STRING_INTERPOLATED:
    {
        PObjectRef* ref = PObjStruct::FindMemberRef(m_object, data.Member, this);
        if (!ref)
            return Fail(3000, *item);
        item->var = AddVariable(ref);
        item->trusted = IsTrusted(data.Member);
        break;
    }
    default:
        break;
    }
    return true;
}

// Whether a variable's object outlives every line of this frame: one the
// engine created for it (deleted only with its frame or its object, and the
// running object's deletion waits for its calls), or a value parameter
// (the caller's temporary). The alive check can skip such an object.
bool PObjStruct::_PFunction::IsTrusted(PObjectInfo* slot)
{
    if (slot->IsAutoCreate())
        return true;
    PObjectDefinition* type = slot->GetDefinition();
    return slot->GetKind() == SLOT_PARAMETER && type && type->IsBasicValue();
}

// An elseif is tested only when the false branch of the test just before it
// in its own chain leads to it; any other arrival comes from the end of the
// branch above (also through the jump of a test nested in that branch,
// whose "end" is the last line of the branch). The chain's test is the if
// or elseif line at the same block depth whose second target is this line.
void PObjStruct::_PFunction::FindElseIfChains()
{
    SArray<int> depth;
    int open = 0;
    for (int line = 0; line < m_lineCount; line++) {
        int first = m_lineStart[line], end = m_lineStart[line + 1];
        int op = first < end ? m_items[end - 1].opcode : 0;
        if (op == OP_END || op == OP_ELSE || op == OP_ELSEIF)
            open--;
        depth.Add(open);
        if (op == OP_IF || op == OP_WHILE || op == OP_FOR_CONDITION || op == OP_SWITCH ||
            op == OP_ELSE || op == OP_ELSEIF)
            open++;
    }
    for (int line = 0; line < m_lineCount; line++) {
        int end = m_lineStart[line + 1];
        if (end == m_lineStart[line] || m_items[end - 1].opcode != OP_ELSEIF)
            continue;
        for (int test = line - 1; test >= 0; test--) {
            int testEnd = m_lineStart[test + 1];
            if (testEnd == m_lineStart[test] || depth.Get(test) != depth.Get(line))
                continue;
            const _PCode& last = m_items[testEnd - 1];
            if ((last.opcode == OP_IF || last.opcode == OP_ELSEIF) && last.jump2 == line) {
                m_items[end - 1].chainTest = test;
                break;
            }
        }
    }
}

bool PObjStruct::_PFunction::MakeTemporaries(PCodeInfo* code)
{
    int counts[4] = {code->GetMaxIntParams(), code->GetMaxFloatParams(),
                     code->GetMaxStringParams(), code->GetMaxUniStringParams()};
    for (int type = 0; type < 4; type++) {
        for (int i = 0; i < counts[type]; i++) {
            if (!TakeTemporary(type, i))
                return false;
        }
    }
    return true;
}

PObject* PObjStruct::_PFunction::MakeTemporary(int type, int index)
{
    SArray<PObject*>& pool = m_temporaries[type];
    while (pool.GetCount() <= index) {
        PObject* made = nullptr;
        switch (type) {
        case TEMP_INTEGER: made = m_app->NewInteger(); break;
        case TEMP_FLOAT: made = m_app->NewFloat(); break;
        case TEMP_STRING: made = m_app->NewString(); break;
        default: made = m_app->NewUniString(); break;
        }
        if (!made)
            return nullptr;
        pool.Add(made);
    }
    return pool.Get(index);
}

PObjStruct::_PFunction* PObjStruct::_PFunction::GetNestedFrame()
{
    const int count = m_nested.GetCount();
    int at = m_nestedHint < count ? m_nestedHint : count;
    // Down to the first idle frame above the busy ones, then up past any
    // frame still busy (a call that ends out of order).
    while (at > 0 && !m_nested.Get(at - 1)->IsBusy())
        at--;
    while (at < count && m_nested.Get(at)->IsBusy())
        at++;
    if (at == count) {
        _PFunction* frame = new _PFunction(m_object);
        if (!frame->BuildNested(this)) {
            delete frame;
            return nullptr;
        }
        frame->m_home = this;
        frame->m_depth = count;
        (count > 0 ? m_nested.Get(count - 1) : this)->m_deeper = frame;
        m_nested.Add(frame);
    }
    m_nestedHint = at + 1;
    return m_nested.Get(at);
}

// ---------------------------------------------------------------- locals

// A local Integer, Float, String or UniString is kept from one call of the
// frame to the next and given its initial value again: such an object has
// no events, and making and deleting it on every call was most of the cost
// of a small function (and every deletion makes the liveness shortcut of
// all the frames look into the record again). The diagnostic build keeps
// them only where nothing it shows can tell (KeepsLocal), and not in frames
// built plain, so a test can run the same calls both ways.
bool PObjStruct::_PFunction::IsKeptLocal(const PObjectRef* ref)
{
#if MIVOKA_DIAGNOSTIC
    if (PlainItems())
        return false;
#endif
    switch (ref->GetSlot()->GetTypeCode()) {
    case TYPE_INTEGER:
    case TYPE_FLOAT:
    case TYPE_STRING:
    case TYPE_UNISTRING:
        return true;
    default:
        return false;
    }
}

// Whether a kept local's holder may serve the next call. In the diagnostic
// build a thread's end takes the liveness of its objects with it: there a
// holder serves only alive, on the thread that made it; else it goes and
// the call makes a new one, as without the keeping.
inline bool PObjStruct::_PFunction::KeepsLocal(const PObjectRef* ref) const
{
#if MIVOKA_DIAGNOSTIC
    const PObject* held = ref->GetHeldObject();
    return held->GetThreadId() == GetCurrentThreadId() &&
           (ref->GetAliveAt() == m_app->GetRemovalCount() ||
            m_app->IsObjectAlive(held, ref->GetKnownAt()));
#else
    (void)ref;
    return true;
#endif
}

// A kept local as a new one would be: its value and its object text empty.
inline void PObjStruct::_PFunction::ResetKeptLocal(PObject* object, ClassTypeCode type)
{
    switch (type) {
    case TYPE_INTEGER:
        static_cast<PObjInt*>(object)->SetValue(0);
        break;
    case TYPE_FLOAT:
        static_cast<PObjFloat*>(object)->SetValue(0.0);
        break;
    case TYPE_STRING:
        if (!static_cast<PObjString*>(object)->Value().IsEmpty())
            static_cast<PObjString*>(object)->Value() = SString();
        break;
    default:
        if (!static_cast<PObjUniString*>(object)->Value().IsEmpty())
            static_cast<PObjUniString*>(object)->Value() = SUniString();
        break;
    }
    if (!object->GetObjectValue().IsEmpty())
        object->SetObjectValue("");
}

// In line: a call of a function with locals runs it at every start.
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::CreateLocals()
{
    if (m_localsHeld && LocalHoldersKept()) {
        for (int i = 0; i < m_localIntCount; i++)
            m_ints[LOCALS_AT + i] = 0;
        return true;
    }
    for (int i = 0; i < m_autoLocals.GetCount(); i++) {
        PObjectRef* ref = m_autoLocals.Get(i);
        if (ref->GetHeldObject() && m_keptTypes.Get(i)) {
            if (KeepsLocal(ref)) {
                ResetKeptLocal(ref->GetHeldObject(), m_keptTypes.Get(i));
                continue;
            }
            // One its thread's end took is let go, as that end lets go
            // of all its thread's objects.
            if (!DeleteLocal(ref))
                ref->SetHeldObject(nullptr);
        }
        if (!ref->CreateObject())
            return false;
        BindEvents(m_object, ref->GetHeldObject());
    }
    for (int i = 0; i < m_localIntCount; i++)
        m_ints[LOCALS_AT + i] = 0;
    m_localsHeld = m_localsInFrame;
    return true;
}

// keepValues: the end of a call, which keeps the locals IsKeptLocal names;
// the frame's end deletes them too.
inline bool PObjStruct::_PFunction::DeleteLocals(bool keepValues)
{
    m_localsHeld = false;
    bool ok = true;
    for (int i = 0; i < m_autoLocals.GetCount(); i++) {
        PObjectRef* ref = m_autoLocals.Get(i);
        // A local that a reference was taken to goes with its call, so the
        // reference finds it deleted, as it would without the keeping.
        const PObject* held = ref->GetHeldObject();
        if (keepValues && held && !held->IsReferenced() && m_keptTypes.Get(i) && KeepsLocal(ref))
            continue;
        if (!DeleteLocal(ref))
            ok = false;
    }
    return ok;
}

inline bool PObjStruct::_PFunction::DeleteLocal(PObjectRef* ref)
{
#if MIVOKA_DIAGNOSTIC
    // A basic value's holder no reference was taken to was held by its
    // slot alone, which lets it go: no other stamp of liveness can name
    // it, so its removal leaves them all true (a call's end would else
    // send every frame's reads back to the record).
    const PObject* held = ref->GetHeldObject();
    if (held && !held->IsReferenced() && held->GetDefinition()->IsBasicValue())
        m_app->SetQuietRemoval(held);
#endif
    const bool ok = ref->DeleteObject();
#if MIVOKA_DIAGNOSTIC
    m_app->SetQuietRemoval(nullptr);
#endif
    return ok;
}

#include "PCallProtocol.h"
#include "PObjectCalls.h"

void PObjStruct::_PFunction::GoToLine(int line)
{
    m_line = line;
}

// The lines from m_line on, until the function ends (true), the program
// stops after a line (true) or an item fails (false). One handler per kind of
// item: it goes on with the next item, fails the line, or, as a statement,
// goes to the next line. With GCC each handler jumps to the next on a branch
// of its own, copied back from the one GCC merged them into while that stays
// a few bytes: the release build's empty statement on ip keeps ip's sums out.
#if defined(__GNUC__)
#define MIVOKA_THREADED_ITEMS 1
#if MIVOKA_DIAGNOSTIC
#define ITEM_HANDLER(name) name:
#else
#define ITEM_HANDLER(name) name: __asm__("" : "+r"(ip));
#endif
#define DISPATCH_ITEM() goto *kHandlers[ip->exec]
#define MIVOKA_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
// An empty statement the compiler can neither move nor merge with another
// that has a different tag.
#define MIVOKA_KEEP_BRANCH(tag) __asm__ volatile("" ::"i"(tag))
#else
#define MIVOKA_THREADED_ITEMS 0
#define ITEM_HANDLER(name) case name:
#define DISPATCH_ITEM()     \
    do {                    \
        handler = ip->exec; \
        goto dispatch;      \
    } while (0)
#define MIVOKA_UNLIKELY(condition) (condition)
#define MIVOKA_KEEP_BRANCH(tag) ((void)0)
#endif
#define NEXT_ITEM()           \
    if (++ip == end)          \
        goto line_done;       \
    DISPATCH_ITEM()

// A value variable's object: alive and of this thread (diagnostic build).
inline bool PObjStruct::_PFunction::CheckValueHolder(const _PCode& item, PObjectRef* ref)
{
#if MIVOKA_DIAGNOSTIC
    if (ref->GetAliveAt() != m_app->GetRemovalCount())
        return CheckValueHolderSlow(item, ref);
#else
    (void)item;
    (void)ref;
#endif
    return true;
}

bool PObjStruct::_PFunction::ExecuteLines()
{
#if MIVOKA_THREADED_ITEMS
#define MIVOKA_HANDLER_ADDRESS(name) &&name,
    static const void* const kHandlers[] = {MIVOKA_ITEM_HANDLERS(MIVOKA_HANDLER_ADDRESS)};
#undef MIVOKA_HANDLER_ADDRESS
#endif
    if (!m_lines)
        return true;   // a function without lines
#if MIVOKA_DIAGNOSTIC
    m_threadId = GetCurrentThreadId();
#endif
    // The frame whose lines run: this one, or the frame of a script call
    // made from them. A call of a source function does not nest a native
    // call: a deep recursion costs no native stack, and the processor's
    // prediction of returns is not overrun.
    _PFunction* self = this;
    bool ok;
    Step step;
    // The running frame's own, kept in registers.
    SValue* stack;
    PObjectRef* const* vars;
    const _PLine* lines;
    PApp* app;
    const _PCode* ip;
    const _PCode* end;
    // The stack top and the line live in registers; the items that call
    // out hand the top over through the frame, the statements that run out
    // of line (GoToLine) the line. The line is held as its row, not its
    // number: the row of the next line is then one load away, and a loop
    // runs as fast as that chain of loads allows.
    int top;
    const _PLine* line;
    // The test line that ran just before, when its test came out false
    // (an elseif's check), else null.
    const _PLine* falseTest;
    // A loop step's new value, for its test (int_step_test).
    long long stepped;
#if !MIVOKA_THREADED_ITEMS
    int handler;
#endif
#define LOAD_FRAME()                                                            \
    (stack = self->m_stack, vars = self->m_vars.GetBuffer(), lines = self->m_lines, \
     app = self->m_app, line = &lines[self->m_line], falseTest = nullptr)
#define FRAME_RETURN(answer) \
    do {                     \
        ok = (answer);       \
        goto frame_end;      \
    } while (0)
#define LINE_INDEX() ((int)(line - lines))
#define SAVE_LINE() (self->m_line = LINE_INDEX())
#define LOAD_LINE() (line = &lines[self->m_line], falseTest = nullptr)
#define GO_TO_LINE(to) (falseTest = nullptr, line = &lines[to])
// A return's way on: its target line, or the function's end, which ends the lines
// whether the program still runs or not (a called frame with nothing to free: the short end).
#define LEAVE_QUICKLY_IF_FREE()                                                    \
    do {                                                                           \
        if (self != this && (self->IsQuickLeave() || self->LeavesObjectsQuickly())) \
            goto quick_leave;                                                      \
    } while (0)
#define RETURN_TO_LINE(to)                            \
    do {                                              \
        const int returnTo = (to);                    \
        if (returnTo >= self->m_lineCount) {          \
            LEAVE_QUICKLY_IF_FREE();                  \
            self->m_line = returnTo;                  \
            FRAME_RETURN(true);                       \
        }                                             \
        GO_TO_LINE(returnTo);                         \
        goto end_line;                                \
    } while (0)
// A call entered without CallKnownFrame (EnterRecursion, EnterIntsCall):
// the callee runs next, and its caller goes on after the call item resume
// with its stack's top at callerTop. A recursion's callee runs the same
// lines, on a stack and variables of its own.
#define ENTER_CALLEE(callee, resume, callerTop) \
    do {                                        \
        self->m_top = (callerTop);              \
        SAVE_LINE();                            \
        (callee)->m_resume = (resume);          \
        (callee)->m_callerFrame = self;         \
        (callee)->TakeCallerAlive(*self);       \
        self = (callee);                        \
        self->m_line = 0;                       \
    } while (0)
#define RUN_RECURSION(callee, resume, callerTop)       \
    do {                                               \
        ENTER_CALLEE(callee, resume, callerTop);       \
        stack = self->m_stack;                         \
        vars = self->m_vars.GetBuffer();               \
        line = lines;                                  \
        falseTest = nullptr;                           \
        goto next_line;                                \
    } while (0)
#define TEST_TO_LINE(holds, yes, no) \
    (falseTest = (holds) ? nullptr : line, line = &lines[(holds) ? (yes) : (no)])
// The same of the line's own last item, a test statement, as a branch: a
// loop's test is predicted, and a conditional move would make the next
// line's loads wait for the comparison (the empty statement keeps the
// compiler from making one).
#define TEST_TO_ROW(holds)                        \
    do {                                          \
        if (holds) {                              \
            falseTest = nullptr;                  \
            line = line->yes;                     \
        } else {                                  \
            MIVOKA_KEEP_BRANCH(0);                \
            falseTest = line;                     \
            line = line->no;                      \
        }                                         \
    } while (0)

    LOAD_FRAME();
next_line:
    ip = line->first;
    end = line->end;
    self->m_trusted = nullptr;
    top = 0;

    // The diagnostic build's debugger stop or breakpoint before the line
    // runs out of line, while its work is pending (nothing else reads the
    // frame's line between the items that save it).
#if MIVOKA_DIAGNOSTIC
#define LINE_HANDLER()                                               \
    (MIVOKA_UNLIKELY(app->IsDebugWorkPending()) ? self->DebuggedLineHandler(*line, vars) \
                                                : self->CheckedLineHandler(*line, app, vars))
#else
#define LINE_HANDLER() line->exec
#endif
#if MIVOKA_THREADED_ITEMS
    goto *kHandlers[LINE_HANDLER()];
    {
#else
    handler = LINE_HANDLER();
dispatch:
    switch (handler) {
#endif
    // An elseif line's condition comes before its elseif item: it is
    // tested only when the false branch of the test before it in its
    // chain leads here. Any other arrival comes from the end of the branch
    // above and goes past the block's end before the condition runs (it
    // may read an object that the branch above had no use for, or call a
    // function).
    ITEM_HANDLER(H_LINE_ELSEIF)
        if (end[-1].chainTest < 0 || falseTest != &lines[end[-1].chainTest]) {
            GO_TO_LINE(end[-1].jump);
            goto next_line;
        }
        DISPATCH_ITEM();

    ITEM_HANDLER(H_LINE_EMPTY) {
        SAVE_LINE();
        const _PCode none = {};
        FRAME_RETURN(self->Fail(3001, none));
    }

    ITEM_HANDLER(H_LINE_FUNCTION_END)
        RETURN_TO_LINE(self->m_lineCount);   // a return's end, the quick leave's too
    ITEM_HANDLER(H_LITERAL)
        stack[top++].SetValue(*ip->constant);
        NEXT_ITEM();

    ITEM_HANDLER(H_INT_LITERAL)
        stack[top++].SetInt(ip->number);
        NEXT_ITEM();

    ITEM_HANDLER(H_VARIABLE) {
    variable_item:
        const _PCode& item = *ip;
        PObject* object = vars[item.var]->GetHeldObject();
#if MIVOKA_DIAGNOSTIC
        const unsigned long removals = app->GetRemovalCount();
        if (vars[item.var]->GetAliveAt() != removals &&
            !self->IsKnownGood(vars[item.var], object, removals) && !self->CheckVariable(item))
            FRAME_RETURN(false);
        // The items that read it (a member's) find it among the frame's few.
        if (object)
            self->RememberAlive(object, removals);
#endif
        if (item.trusted)
            self->m_trusted = object;
#if !MIVOKA_DIAGNOSTIC
        // Found alive now, the items that read it need not look again;
        // a dead one is refused by them as before. One whose memory another
        // object took would pass their look at the address: refused here.
        else if (object && MIVOKA_UNLIKELY(!self->IsHeldAlive(vars[item.var])) &&
                 self->IsAlive(object))
            FRAME_RETURN(self->Fail(3010, item));
#endif
        PushObject(stack[top++], object);
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_TRUSTED_VARIABLE)
    trusted_variable_item:
        self->m_trusted = vars[ip->var]->GetHeldObject();
        PushObject(stack[top++], self->m_trusted);
        NEXT_ITEM();

    ITEM_HANDLER(H_VARIABLE_REF)
        PushObject(stack[top++], vars[ip->var]);
        NEXT_ITEM();

    ITEM_HANDLER(H_MEMBER) {
        PObjectRef* ref;
        self->m_top = top;
        if (!self->MemberRef(*ip, &ref))
            FRAME_RETURN(false);
        if (!self->CheckHeldObject(*ip, ref))
            FRAME_RETURN(false);
        PushObject(stack[top - 1], ref->GetHeldObject());
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_NUMBER_MEMBER) {
        // An Integer or a Float member.
        PObjectRef* ref;
        self->m_top = top;
        if (!self->MemberRef(*ip, &ref))
            FRAME_RETURN(false);
        PObject* member = ref->GetHeldObject();
        if (!member)
            FRAME_RETURN(self->Fail(3002, *ip));
        if (!self->IsHeldValueAlive(ref))
            FRAME_RETURN(self->Fail(3010, *ip));
        if (ip->opcode == OP_INT_MEMBER)
            stack[top - 1].SetInt(static_cast<PObjInt*>(member)->GetValue());
        else
            stack[top - 1].SetFloat(static_cast<PObjFloat*>(member)->GetValue());
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_VALUE_MEMBER) {
        PObjectRef* ref;
        self->m_top = top;
        if (!self->MemberRef(*ip, &ref))
            FRAME_RETURN(false);
        PObject* member = ref->GetHeldObject();
        if (!self->CheckHeldObject(*ip, ref))
            FRAME_RETURN(false);
        self->m_top = top - 1;
        if (!self->PushValueOf(*ip, member))
            FRAME_RETURN(false);
        top = self->m_top;
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_MEMBER_REF) {
        PObjectRef* ref;
        self->m_top = top;
        if (!self->MemberRef(*ip, &ref))
            FRAME_RETURN(false);
        PushObject(stack[top - 1], ref);
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_THIS)
    this_item:
#if MIVOKA_DIAGNOSTIC
        if (!self->CheckThis(*ip))
            FRAME_RETURN(false);
#endif
        // The running object exists: its deletion waits for its calls.
        self->m_trusted = self->m_object;
        PushObject(stack[top++], self->m_object);
        NEXT_ITEM();

    ITEM_HANDLER(H_CALLER)
        if (!self->m_caller)
            FRAME_RETURN(self->Fail(3010, *ip));
        if (!self->CheckObject(*ip, self->m_caller, true))
            FRAME_RETURN(false);
        PushObject(stack[top++], self->m_caller);
        NEXT_ITEM();

    ITEM_HANDLER(H_GLOBAL)
        PushObject(stack[top++], self->m_app->GetGlobalObject());
        NEXT_ITEM();

    ITEM_HANDLER(H_APPLICATION)
        PushObject(stack[top++], self->m_app->GetApplicationObject());
        NEXT_ITEM();

    ITEM_HANDLER(H_CLASS) {
        const _PCode& item = *ip;
        PObject* part = self->m_object->GetDefinition() == item.cls
                            ? self->m_object : self->m_object->FindBasePart(item.cls);
        if (!part)
            FRAME_RETURN(self->Fail(3002, item));
        if (!self->CheckObject(item, part, true))
            FRAME_RETURN(false);
        PushObject(stack[top++], part);
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_INT_VARIABLE) {
    int_variable:
        // The commonest item of all, without the round trip of the
        // general push below.
        if (!self->CheckValueHolder(*ip, vars[ip->var]))
            FRAME_RETURN(false);
        PObject* holder = vars[ip->var]->GetHeldObject();
        if (!holder)
            FRAME_RETURN(self->Fail(3002, *ip));
        stack[top++].SetInt(static_cast<PObjInt*>(holder)->GetValue());
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_INT_LOCAL)
        stack[top++].SetInt(self->m_ints[ip->local]);
        NEXT_ITEM();

    // The value assignment of an element read "k = a.Get(i)" run item by
    // item, into a local kept in the frame, whose item pushed nothing: as
    // the general assignment into its holder would make it.
    ITEM_HANDLER(H_INT_LOCAL_STORE)
        self->m_ints[ip->local] = stack[--top].GetInteger();
        NEXT_ITEM();

    // The diagnostic build checks the holder first, and keeps the push out
    // of the tail GCC would share with the other pushes (one jump for all
    // of them, predicted worse than a jump of its own).
    ITEM_HANDLER(H_INT_PARAMETER)
        if (!self->CheckValueHolder(*ip, vars[ip->var]))
            FRAME_RETURN(false);
        if (const long long* params = self->ParamInts()) {
            stack[top++].SetInt(params[ip->param]);
#if MIVOKA_DIAGNOSTIC && MIVOKA_THREADED_ITEMS
            __asm__("" : "+r"(ip));
#endif
            NEXT_ITEM();
        }
        goto int_variable;

    ITEM_HANDLER(H_FLOAT_VARIABLE) {
        if (!self->CheckValueHolder(*ip, vars[ip->var]))
            FRAME_RETURN(false);
        const PObject* holder = vars[ip->var]->GetHeldObject();
        if (!holder) {
            self->m_top = top;
            FRAME_RETURN(self->Fail(3002, *ip));
        }
        stack[top++].SetFloat(static_cast<const PObjFloat*>(holder)->GetValue());
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_VALUE_VARIABLE) {
        if (!self->CheckValueHolder(*ip, vars[ip->var]))
            FRAME_RETURN(false);
        PObject* holder = vars[ip->var]->GetHeldObject();
        self->m_top = top;
        if (!self->PushValueOf(*ip, holder))
            FRAME_RETURN(false);
        top = self->m_top;
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_TEXT_COMPARE) {
        if (!self->CheckValueHolder(*ip, vars[ip->var]))
            FRAME_RETURN(false);
        PObject* holder = vars[ip->var]->GetHeldObject();
        if (!holder) {
            self->m_top = top;
            FRAME_RETURN(self->Fail(3002, *ip));
        }
        stack[top++].SetInt(IntHolds(ip[2].opcode, TextOrder(holder, ip[1]), 0) ? 1 : 0);
        ip += 2;
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_OBJECT_COMPARE) {
#if MIVOKA_DIAGNOSTIC
        if (!self->IsCheckedObject(vars[ip->var], app->GetRemovalCount()))
            goto variable_item;
#endif
        const long long address = (long long)(intptr_t)vars[ip->var]->GetHeldObject();
        stack[top++].SetInt(IntHolds(ip[2].opcode, address, ip[1].number) ? 1 : 0);
        ip += 2;
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_CALL) {
        // The callee EnterRecursion or EnterIntsCall started takes over the
        // loop; the caller goes on after the call item when its lines end.
        if (ip->recursion) {
            if (_PFunction* callee = self->EnterRecursion(*ip, stack + top - ip->argCount - 1))
                RUN_RECURSION(callee, ip, top - ip->argCount);
        }
        if (ip->objectRecursion) {
            if (_PFunction* callee = self->EnterObjectRecursion(*ip, stack + top - ip->argCount - 1))
                RUN_RECURSION(callee, ip, top - ip->argCount);
        }
        if (MIVOKA_UNLIKELY(ip->intsCall)) {
            if (_PFunction* callee = self->EnterIntsCall(*ip, stack + top - ip->argCount - 1)) {
                ENTER_CALLEE(callee, ip, top - ip->argCount);
                LOAD_FRAME();
                goto next_line;
            }
        }
        if (MIVOKA_UNLIKELY(ip->objectsCall)) {
            if (_PFunction* callee = self->EnterObjectsCall(*ip, stack + top - ip->argCount - 1)) {
                ENTER_CALLEE(callee, ip, top - ip->argCount);
                LOAD_FRAME();
                goto next_line;
            }
        }
        if (ip->direct) {
            // A built-in member met before with its shortcut, on a receiver
            // of the same class: the general call's checks in brief.
            SValue* cells = stack + top - ip->argCount - 1;
            PObject* receiver = ObjectIn(cells[0]);
            if (self->IsDirectCall(*ip, receiver) && ip->direct(receiver, cells, ip->argCount)) {
                top -= ip->argCount;
                if (!app->IsRunning()) {
                    self->m_top = top;
                    FRAME_RETURN(true);
                }
                NEXT_ITEM();
            }
        }
        self->m_top = top;
        _PFunction* callee = nullptr;
        if (!ip->frameClass || !self->CallKnownFrame(*ip, &callee, &step))
            step = self->CallMember(*ip, &callee);
        if (callee) {
            // The callee's lines run in this loop, in its frame; the caller
            // goes on from this item when they end (frame_end).
            SAVE_LINE();
            callee->m_resume = ip;
            callee->m_callerFrame = self;
#if MIVOKA_DIAGNOSTIC
            callee->m_threadId = self->m_threadId;
            callee->TakeCallerAlive(*self);
#endif
            self = callee;
            self->m_line = 0;
            if (!self->m_lines)
                FRAME_RETURN(true);   // a function without lines
            LOAD_FRAME();
            goto next_line;
        }
        goto after_call;
    }

    ITEM_HANDLER(H_MEMBER_ACCESS)
#if MIVOKA_DIAGNOSTIC
        FRAME_RETURN(self->Fail(3000, *ip));
#else
        NEXT_ITEM();
#endif

    ITEM_HANDLER(H_ADD)
    add_item:
        if (!FloatArithmetic<OP_ADD>(stack[top - 2], stack[top - 1]))
            stack[top - 2].Add(stack[top - 1]);
        top--;
        NEXT_ITEM();

    ITEM_HANDLER(H_SUBTRACT)
        if (!FloatArithmetic<OP_SUBTRACT>(stack[top - 2], stack[top - 1]))
            stack[top - 2].Subtract(stack[top - 1]);
        top--;
        NEXT_ITEM();

    ITEM_HANDLER(H_MULTIPLY)
        if (!FloatArithmetic<OP_MULTIPLY>(stack[top - 2], stack[top - 1]))
            stack[top - 2].Mult(stack[top - 1]);
        top--;
        NEXT_ITEM();

    ITEM_HANDLER(H_DIVIDE) {
    divide_item:
        const SValue& r = stack[top - 1];
        double divisor = r.GetFloat();
        if (divisor == 0)
            FRAME_RETURN(self->Fail(3012, *ip));
        if (r.GetKind() == SValue::INT || r.GetKind() == SValue::FLOAT)
            stack[top - 2].Div(divisor);
        top--;
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_MODULO) {
        SValue& l = stack[top - 2];
        const SValue& r = stack[top - 1];
        if (r.GetFloat() == 0)
            FRAME_RETURN(self->Fail(3012, *ip));
        if (l.IsInt() && r.IsInt())
            l.SetInt(WrapRemainder(l.GetInteger(), r.GetInteger()));
        else
            l.Mod(r);
        top--;
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_EQUAL)
        CompareTop<OP_EQUAL>(stack, top);
        NEXT_ITEM();

    ITEM_HANDLER(H_NOT_EQUAL)
        CompareTop<OP_NOT_EQUAL>(stack, top);
        NEXT_ITEM();

    ITEM_HANDLER(H_GREATER)
        CompareTop<OP_GREATER>(stack, top);
        NEXT_ITEM();

    ITEM_HANDLER(H_GREATER_EQUAL)
        CompareTop<OP_GREATER_EQUAL>(stack, top);
        NEXT_ITEM();

    ITEM_HANDLER(H_LESS)
        CompareTop<OP_LESS>(stack, top);
        NEXT_ITEM();

    ITEM_HANDLER(H_LESS_EQUAL)
        CompareTop<OP_LESS_EQUAL>(stack, top);
        NEXT_ITEM();

    ITEM_HANDLER(H_SIMILAR) {
        SString pattern = stack[top - 2].GetString();
        SString text = stack[top - 1].GetString();
        stack[top - 2].SetInt(pattern.IsSimilar(TextOf(text)) ? 1 : 0);
        top--;
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_SHORT_CIRCUIT) {
        bool isTrue = stack[top - 1].GetInteger() != 0;
        if (isTrue == (ip->opcode == OP_OR)) {
            // The line's check keeps the target after the item.
            ip = line->first + ip->jump;
            if (ip >= end)
                goto line_done;
            DISPATCH_ITEM();
        }
        top--;
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_BITS) {
        SValue& l = stack[top - 2];
        const SValue& r = stack[top - 1];
#if MIVOKA_DIAGNOSTIC
        if (!l.IsInt() || !r.IsInt())
            FRAME_RETURN(self->Fail(3015, *ip));
#endif
        long long a = l.GetInteger(), b = r.GetInteger();
        // The processor takes a 64-bit shift count modulo 64.
        int shift = (int)((uint32_t)b & 63);
        switch (ip->opcode) {
        case OP_BIT_OR: a |= b; break;
        case OP_BIT_AND: a &= b; break;
        case OP_BIT_XOR: a ^= b; break;
        case OP_SHIFT_LEFT: a = (long long)((unsigned long long)a << shift); break;
        default: a >>= shift; break;
        }
        l.AssignInteger(a);
        top--;
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_NOT)
        stack[top - 1].Not();
        NEXT_ITEM();

    ITEM_HANDLER(H_BIT_NOT)
        stack[top - 1].BitNot();
        NEXT_ITEM();

    ITEM_HANDLER(H_NEGATE)
        stack[top - 1].Negate();
        NEXT_ITEM();

    ITEM_HANDLER(H_TEST)
        top--;
        TEST_TO_LINE(stack[top].GetInteger() != 0, ip->jump, ip->jump2);
        goto end_line;

    ITEM_HANDLER(H_ELSEIF)
        top--;
        TEST_TO_LINE(stack[top].GetInteger() != 0, LINE_INDEX() + 1, ip->jump2);
        goto end_line;

    ITEM_HANDLER(H_JUMP)
        GO_TO_LINE(ip->jump2);
        goto end_line;

    // The loop's test follows its step; a line past the function's end
    // ends it.
    ITEM_HANDLER(H_FOR_INIT) {
        const int test = LINE_INDEX() + 2;
        GO_TO_LINE(test < self->m_lineCount ? test : self->m_lineCount);
    }
        goto end_line;

    ITEM_HANDLER(H_SWITCH)
        self->m_top = top;
        SAVE_LINE();
        self->Switch(*ip);
        LOAD_LINE();
        goto end_line;

    ITEM_HANDLER(H_RETURN)
        // An Integer or a Float into the caller's cell, the commonest
        // results, without the call of the general return.
        if ((self->m_returnType == TYPE_INTEGER || self->m_returnType == TYPE_FLOAT) &&
            self->m_out && top > 0) {
            if (self->m_returnType == TYPE_INTEGER)
                self->m_out->SetInt(stack[top - 1].GetInteger());
            else
                self->m_out->SetFloat(stack[top - 1].GetFloat());
            RETURN_TO_LINE(ip->jump);
        }
        if (self->ReturnFoundObject(top, self != this))
            RETURN_TO_LINE(ip->jump);
        self->m_top = top;
        SAVE_LINE();
        if (!self->Return(*ip))
            FRAME_RETURN(false);
        RETURN_TO_LINE(self->m_line);

    ITEM_HANDLER(H_NEW) {
        const unsigned long before = self->LineStamp();
        PObject* object = PObject::CreateObject(ip->cls);
        if (!object)
            FRAME_RETURN(false);
        self->NoteMade(object, before);
        PushObject(stack[top++], object);
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_ASSIGN)
        self->m_top = top;
        if (!self->AssignFoundObject() && !self->AssignObject(*ip))
            FRAME_RETURN(false);
        top = self->m_top;
        NEXT_ITEM();

    ITEM_HANDLER(H_ASSIGN_VALUE) {
    assign_value_item:
        // An integer into an Integer variable that cannot have been
        // deleted: the general assignment below without its checks.
        const int opcode = ip->opcode;
        PObject* object = ObjectIn(stack[top - 2]);
        const SValue& value = stack[top - 1];
        PObjInt* holder = object == self->m_trusted ? IntHolder(object) : nullptr;
        if (holder && value.IsInt() &&
            (opcode == OP_VALUE_ASSIGN || opcode == OP_ADD_ASSIGN ||
             opcode == OP_SUBTRACT_ASSIGN)) {
            long long x = value.GetInteger();
            if (opcode == OP_ADD_ASSIGN)
                x = WrapAdd(holder->GetValue(), x);
            else if (opcode == OP_SUBTRACT_ASSIGN)
                x = WrapSubtract(holder->GetValue(), x);
            holder->SetValue(x);
            stack[top - 2].SetInt(x);
            top--;
            NEXT_ITEM();
        }
        // A number into a Float variable or member found alive: the
        // general assignment's Float steps in line. (The diagnostic build
        // reads the object only once it is known alive.)
#if MIVOKA_DIAGNOSTIC
        PObjFloat* real = value.IsNumeric() && (object == self->m_trusted || self->IsAlive(object))
                              ? FloatHolder(object) : nullptr;
#else
        PObjFloat* real = value.IsNumeric() ? FloatHolder(object) : nullptr;
#endif
        if (real && (object == self->m_trusted || self->IsAlive(object))) {
            const double x = FloatAssigned(opcode, real->GetValue(), value.GetFloat());
            real->SetValue(x);
            stack[top - 2].SetFloat(x);
            top--;
            NEXT_ITEM();
        }
    }
    // (H_ASSIGN_VALUE goes on here.)
    ITEM_HANDLER(H_ASSIGN_VALUE_PLAIN)
        self->m_top = top;
        SAVE_LINE();
        if (!self->AssignValue(*ip))
            FRAME_RETURN(false);
        top = self->m_top;
        NEXT_ITEM();

    ITEM_HANDLER(H_INCREMENT) {
        const int step = ip->opcode == OP_INCREMENT ? 1 : -1;
        PObject* object = ObjectIn(stack[top - 1]);
        PObjInt* holder = object == self->m_trusted ? IntHolder(object) : nullptr;
        if (holder) {
            holder->SetValue(WrapAdd(holder->GetValue(), step));
            stack[top - 1].SetInt(holder->GetValue());
            NEXT_ITEM();
        }
    }
    // (H_INCREMENT goes on here.)
    ITEM_HANDLER(H_INCREMENT_PLAIN)
        self->m_top = top;
        if (!self->Increment(*ip, ip->opcode == OP_INCREMENT ? 1 : -1))
            FRAME_RETURN(false);
        top = self->m_top;
        NEXT_ITEM();

    ITEM_HANDLER(H_DELETE)
        self->m_top = top;
        if (!self->Delete(*ip))
            FRAME_RETURN(false);
        top = self->m_top;
        NEXT_ITEM();

    ITEM_HANDLER(H_INTERCEPT)
        self->m_top = top;
        if (!self->Intercept(*ip))
            FRAME_RETURN(false);
        top = self->m_top;
        NEXT_ITEM();

    ITEM_HANDLER(H_LABEL)
        NEXT_ITEM();

#include "PFusedLineHandlers.h"

    ITEM_HANDLER(H_BAD)
#if !MIVOKA_THREADED_ITEMS
    default:
#endif
        FRAME_RETURN(self->Fail(3000, *ip));
    }

line_done:
    falseTest = nullptr;
    line = self->LineAfter(*line);
end_line:
    if (MIVOKA_UNLIKELY(!app->IsRunning())) {
        SAVE_LINE();
        FRAME_RETURN(true);
    }
    goto next_line;

    // A line that only changed Integer variables or number arrays cannot
    // have stopped the program: the next line follows without the check
    // (past a jump-only line after it, as line_done goes). Every test line
    // checks, so a loop still stops at its test.
#if MIVOKA_DIAGNOSTIC || !MIVOKA_THREADED_ITEMS
line_on:
    falseTest = nullptr;
    line = self->LineAfter(*line);
    goto next_line;
#endif

    // The running frame's lines ended (ok: as a native run of them would
    // answer): the first frame answers its caller; a called one is left as
    // H_CALL would leave it, and its caller goes on after the call item.
frame_end:
    if (self == this)
        return ok;
    {
        _PFunction* callee = self;
        if (!ok || !app->IsRunning())
            app->Quit();
        self = callee->m_callerFrame;
        step = self->FinishCall(*callee->m_resume, callee, ok);
        LOAD_FRAME();
        ip = callee->m_resume;
        end = line->end;
    }
    // A call item's end, ip on the item: the step its call came to.
after_call:
    switch (step) {
    case STEP_FAIL: FRAME_RETURN(false);
    case STEP_END_LINE: FRAME_RETURN(true);
    case STEP_NEXT: break;
    }
    top = self->m_top;
    NEXT_ITEM();

    // A called frame's end with nothing to free (IsQuickLeave): FinishCall's
    // steps for it, and its caller goes on after the call item.
quick_leave:
    self->SetIdle();
    self->m_site.root->m_activeCalls--;
    ip = self->m_resume;
    self = self->m_callerFrame;
    LOAD_FRAME();
    end = line->end;
    top = self->m_top;
    NEXT_ITEM();
}

#undef FRAME_RETURN
#undef LOAD_FRAME
#undef RETURN_TO_LINE
#undef RUN_RECURSION
#undef ENTER_CALLEE
#undef LEAVE_QUICKLY_IF_FREE
#undef TEST_TO_LINE
#undef TEST_TO_ROW
#undef GO_TO_LINE
#undef LOAD_LINE
#undef SAVE_LINE
#undef LINE_INDEX
#undef LINE_HANDLER

#undef NEXT_ITEM
#undef DISPATCH_ITEM
#undef ITEM_HANDLER
#undef MIVOKA_THREADED_ITEMS
#undef MIVOKA_ITEM_HANDLERS

// ---------------------------------------------------------------- operands

// Null, alive and thread: the checks every item that names an object makes
// first. Null only fails where the item says so.
bool PObjStruct::_PFunction::CheckObject(const _PCode& item, PObject* object, bool nullFails,
                                         unsigned long knownAt)
{
    if (!object)
        return nullFails ? Fail(3010, item) : true;
    if (!IsAlive(object, knownAt))
        return Fail(3010, item);
    return true;
}

#include "PDiagnosticChecks.h"

#include "PStatements.h"

// ---------------------------------------------------------------- records

// Records a run-time failure at the item (diagnostic build); false.
// The call of the line that takes the value the item pushes as its
// receiver, null when another item takes it first.
const PObjStruct::_PCode* PObjStruct::_PFunction::CallOfReceiver(const _PCode& item) const
{
    if (!m_items || &item < m_items || &item >= m_items + m_lineStart[m_lineCount])
        return nullptr;
    int at = (int)(&item - m_items);
    int line = 0;
    while (line + 1 < m_lineCount && m_lineStart[line + 1] <= at)
        line++;
    int height = 1;   // the item's value and what stands on it
    for (int i = at + 1; i < m_lineStart[line + 1]; i++) {
        int needs, change;
        StackEffect(m_items[i], &needs, &change);
        if (needs >= height)
            return m_items[i].opcode == OP_CALL && needs == height ? &m_items[i] : nullptr;
        height += change;
    }
    return nullptr;
}

bool PObjStruct::_PFunction::Fail(int code, const _PCode& item, const PObjectDefinition* target,
                                  int row, int argument)
{
    // A variable whose object is gone, about to be called: the record names
    // the call.
    if (code == 3010 && !target && item.opcode != OP_CALL) {
        const _PCode* call = CallOfReceiver(item);
        if (call && call->memberKind != ROW_EVENT) {
            target = call->basePart ? call->basePart : call->cls;
            row = target ? call->functionIndex : -1;
        }
    }
    m_app->NoteStop(code, target ? target->GetName() : SString(""),
                    target && row >= 0 ? target->GetRowLabel(row) : SString(""));
#if MIVOKA_DIAGNOSTIC
    PBug* bug = new PBug();
    const int memberIndex = target ? target->GetMemberIndex(row) : -1;
    bug->SetRunError(code, (const PCodeInfo::_PData*)item.position, target, nullptr,
                     memberIndex, argument);
    m_app->GetBugList().Add(bug);
#endif
    return false;
}

PObjStruct::_PFunction::Step PObjStruct::_PFunction::Failed(int code, const _PCode& item)
{
    Fail(code, item);
    return STEP_FAIL;
}

// A callee that failed has recorded its error first in the list (a running
// program stops at its first error); the place of the call and the call's
// target complete what the callee left open.
void PObjStruct::_PFunction::CompleteCallRecord(const _PCode& item, PObject* receiver, int row,
                                                PObject* caller)
{
#if MIVOKA_DIAGNOSTIC
    SArray<PBug*>& bugs = m_app->GetBugList();
    if (bugs.GetCount() == 0)
        return;
    PObjectDefinition* target = receiver->GetDefinition();
    bugs.Get(0)->CompleteRunError((const PCodeInfo::_PData*)item.position, target,
                                  target->GetMemberIndex(row),
                                  caller ? caller->GetDefinition() : nullptr);
#endif
}
