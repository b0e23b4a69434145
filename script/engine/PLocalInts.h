// Part of PObjStructFrame.cpp and included there alone: the Integer locals
// kept in the frame's own slots (m_ints, after the parameters) instead of
// their holders, so that a loop's read of one is one load, not four (the
// item's variable, the frame's reference, the holder, its value).

namespace {

// The line handlers that read and write the Integer variable of the line's
// first item through IntTarget and read their operands through IntOperand,
// and that never run that item as it is (they fail at the operand instead,
// or, the element read "k = a.Get(i)", run the line's other items with an
// end of their own: FindLocalInts).
bool IsLocalIntLine(int handler)
{
    switch (handler) {
    case H_LINE_INT_STEP:
    case H_LINE_INT_STEP_TEST:
    case H_LINE_INT_ASSIGN:
    case H_LINE_INT_ASSIGN_TEST:
    case H_LINE_INT_ASSIGN_SUM:
    case H_LINE_INT_ASSIGN_QUOTIENT:
    case H_LINE_INT_FOR_STEP:
    case H_LINE_ARRAY_GET:
        return true;
    default:
        return false;
    }
}

// An Integer operand's slot among the frame's m_ints: a local's kept there
// or a parameter's read from there (FindParamReads), else -1.
int FrameSlot(const PObjStruct::_PCode& item)
{
    return item.local >= 0 ? item.local : item.param;
}

bool IsSlotOrLiteral(const PObjStruct::_PCode& item)
{
    return FrameSlot(item) >= 0 || item.opcode == OP_LITERAL;
}

#if !MIVOKA_DIAGNOSTIC
// "F(n - 1)" of H_THIS_CALL whose first operand reads a frame slot and
// whose second is an Integer literal added or subtracted: its recursion
// takes the argument from the slot without IntOperand's looks
// (H_THIS_CALL_STEP). The slot goes into the call's first item (whose own
// push reads no slot) and the literal, negated for a subtraction, into the
// operator's item (which reads no number): the handler adds the two
// without asking which kind of operand or operation it has.
void ChooseThisCallSteps(PObjStruct::_PCode* items, int count)
{
    for (int k = 0; k + 4 < count; k++) {
        PObjStruct::_PCode* item = items + k;
        if (item->exec != H_THIS_CALL || item->number != 4 || FrameSlot(item[1]) < 0 ||
            item[2].exec != H_INT_LITERAL || !IsAddOrSubtract(item[3].opcode))
            continue;
        item->exec = H_THIS_CALL_STEP;
        item->local = (int16_t)FrameSlot(item[1]);
        item[3].number =
            item[3].opcode == OP_ADD ? item[2].number : WrapSubtract(0, item[2].number);
    }
}
#endif

}  // namespace

// Whether every item that names the variable reads or writes its value
// where a frame slot can stand for its holder: a push of its value (on its
// own or as an operand of the Integer forms, which read operands through
// IntOperand) or the target of a whole Integer line. Any other item (a
// reference taken, the object pushed for a general assignment, a call, a
// text that shows it) needs the holder, which then keeps the value.
bool PObjStruct::_PFunction::OnlyLocalIntUses(int var) const
{
    bool used = false;
    for (int line = 0; line < m_lineCount; line++) {
        for (int k = m_lineStart[line]; k < m_lineStart[line + 1]; k++) {
            const _PCode& item = m_items[k];
            if (item.var != var)
                continue;
            used = true;
            if (item.opcode == OP_INT_VARIABLE &&
                (item.exec == H_INT_VARIABLE || item.exec == H_INT_ARITHMETIC ||
                 item.exec == H_INT_NESTED_ARITHMETIC || item.exec == H_OPERAND_ARITHMETIC))
                continue;
            if (k == m_lineStart[line] && item.opcode == OP_VARIABLE &&
                IsLocalIntLine(m_lines[line].exec))
                continue;
            return false;
        }
    }
    return used;
}

// The items naming the variable read its Integer from the frame (a
// parameter's copy or a local's slot): each takes the index into the
// field, an Integer push the handler.
void PObjStruct::_PFunction::MarkIntItems(int var, int16_t _PCode::*field, int index, int handler)
{
    const int itemCount = m_lineStart[m_lineCount];
    for (int k = 0; k < itemCount; k++) {
        if (m_items[k].var != var)
            continue;
        m_items[k].*field = (int16_t)index;
        if (m_items[k].exec == H_INT_VARIABLE)
            m_items[k].exec = handler;
    }
}

// The Integer locals that every item of the lines reads and writes by value
// (OnlyLocalIntUses) are kept in the frame: each call starts them at 0, as
// their holders would start, and nothing but those items reads them, so
// their holders (still made, as before) are never asked but by the
// diagnostic build's debugger, which is shown the slots' values in them
// (ShowLocalInts). The plain items keep every local in its holder.
void PObjStruct::_PFunction::FindLocalInts()
{
    m_localIntCount = 0;
    if (PlainItems())
        return;
    for (int i = 0; i < m_autoLocals.GetCount() && m_localIntCount < LOCAL_INTS; i++) {
        if (m_keptTypes.Get(i) != TYPE_INTEGER)
            continue;
        const int var = VarIndex(m_autoLocals.Get(i));
        if (var < 0 || !OnlyLocalIntUses(var))
            continue;
#if MIVOKA_DIAGNOSTIC
        m_localIntHolders[m_localIntCount] = m_autoLocals.Get(i);
#endif
        MarkIntItems(var, &_PCode::local, LOCALS_AT + m_localIntCount++, H_INT_LOCAL);
    }
    m_localsInFrame = m_localIntCount > 0 && m_localIntCount == m_autoLocals.GetCount();
    FindQuickLeave();
    // A line that starts with its first item's handler took it before; an
    // assignment of a local to a local and a loop's step of a local find
    // their slots in the row.
    for (int line = 0; line < m_lineCount; line++) {
        _PLine& to = m_lines[line];
        if (to.exec == H_INT_VARIABLE && to.first->exec == H_INT_LOCAL)
            to.exec = H_INT_LOCAL;
        if (to.first == to.end || to.first->local < 0)
            continue;
        if (to.exec == H_LINE_INT_ASSIGN && to.first[1].local >= 0) {
            to.exec = H_LINE_LOCAL_ASSIGN;
            to.target = to.first->local;
            to.operand = to.first[1].local;
        } else if (to.exec == H_LINE_INT_FOR_STEP) {
            to.exec = H_LINE_LOCAL_FOR_STEP;
            to.target = to.first->local;
        } else if (to.exec == H_LINE_ARRAY_GET) {
            // Item by item (an index out of range, another object) the
            // target pushes nothing and the assignment writes the slot.
            _PCode* first = m_items + m_lineStart[line];
            _PCode& assign = m_items[m_lineStart[line + 1] - 1];
            first->exec = H_LABEL;
            assign.local = first->local;
            assign.exec = H_INT_LOCAL_STORE;
        }
    }
    for (int line = 0; line < m_lineCount; line++)
        UseLocalSlots(m_lines[line]);
    // A step that runs on into a test of the stepped variable takes the
    // test into its own row (H_LINE_LOCAL_STEP_TEST); the test's row stays
    // for the loop's first test and any other way there.
    for (int line = 0; line < m_lineCount; line++) {
        _PLine& to = m_lines[line];
        if ((to.exec == H_LINE_LOCAL_STEP || to.exec == H_LINE_LOCAL_FOR_STEP) &&
            to.next->exec == H_LINE_LOCAL_TEST && to.next->target == to.target) {
            to.exec = H_LINE_LOCAL_STEP_TEST;
            to.yes = to.next->yes;
            to.no = to.next->no;
            to.operand = to.next->operand;
            to.bound = to.next->step;
            to.compare = (int16_t)to.next->first[2].opcode;
        }
    }
#if MIVOKA_DIAGNOSTIC
    // The holders a line checks are those its items read; a slot needs none.
    for (int line = 0; line < m_lineCount; line++)
        FindCheckedHolders(line);
#else
    // A line that starts with such a call runs its new form from the row.
    ChooseThisCallSteps(m_items, m_lineStart[m_lineCount]);
    for (int line = 0; line < m_lineCount; line++) {
        if (m_lines[line].exec == H_THIS_CALL && m_lines[line].first->exec == H_THIS_CALL_STEP)
            m_lines[line].exec = H_THIS_CALL_STEP;
    }
    // A test whose true way is "return n" returns from the test; after the
    // steps above took the tests that follow a loop's step into their rows.
    for (int line = 0; line < m_lineCount; line++) {
        _PLine& to = m_lines[line];
        if (to.exec == H_LINE_LOCAL_TEST && to.yes->exec == H_LINE_INT_RETURN)
            to.exec = H_LINE_LOCAL_TEST_RETURN;
    }
#endif
    for (int line = 0; line < m_lineCount; line++)
        FindLocalLoop(m_lines[line]);
}

namespace {

// The lines of frame slots alone that a loop of them runs as its body
// (RunLocalLoop): none can fail or stop the program.
bool IsLocalLoopBody(int handler)
{
    return handler == H_LINE_LOCAL_ASSIGN || handler == H_LINE_LOCAL_STEP ||
           handler == H_LINE_LOCAL_ASSIGN_SUM;
}

}  // namespace

// A step that runs on into its test (H_LINE_LOCAL_STEP_TEST) whose way on,
// while the test holds, is one line of frame slots that leads straight back
// to the step, "for i = 0; i < n; i += 1 / s += i / end" and the same as a
// while loop: the step's row runs the loop's rounds itself (H_LINE_LOCAL_LOOP).
void PObjStruct::_PFunction::FindLocalLoop(_PLine& step)
{
    if (step.exec != H_LINE_LOCAL_STEP_TEST || step.yes == &step ||
        !IsLocalLoopBody(step.yes->exec))
        return;
    const _PLine* after = step.yes->next;
#if MIVOKA_DIAGNOSTIC
    if (step.yes->pastJump)
        after = step.yes->pastJump;
#endif
    if (after == &step)
        step.exec = H_LINE_LOCAL_LOOP;
}

// A loop's body line of frame slots (IsLocalLoopBody) as its own handler
// runs it, from the row's fields copied by LocalLoopRounds.
struct PObjStruct::_PFunction::_PLocalLine {
    int target;
    int operand;
    int second;
    int assign;
    int arithmetic;
    long long step;
    long long bound;

    explicit _PLocalLine(const _PLine& line)
        : target(line.target), operand(line.operand), second(line.compare), assign(0),
          arithmetic(0), step(line.step), bound(line.bound)
    {
        if (line.exec == H_LINE_LOCAL_ASSIGN) {
            assign = line.first[2].opcode;
        } else if (line.exec == H_LINE_LOCAL_ASSIGN_SUM) {
            arithmetic = line.first[3].opcode;
            assign = line.first[4].opcode;
        }
    }

    template <int Handler>
    void Run(long long* ints) const
    {
        if (Handler == H_LINE_LOCAL_ASSIGN) {
            ints[target] = IntAssigned(assign, ints[target], ints[operand]);
        } else if (Handler == H_LINE_LOCAL_STEP) {
            ints[target] = WrapAdd(ints[target], step);
        } else {
            const long long a = operand >= 0 ? ints[operand] : step;
            const long long b = second >= 0 ? ints[second] : bound;
            ints[target] = IntAssigned(assign, ints[target], IntArithmetic(arithmetic, a, b));
        }
    }
};

// The rounds of H_LINE_LOCAL_LOOP from the step on, each as the step's and
// the body's handlers run them: the step and its test, the check that the
// program runs before the body, the body, with nothing else between them
// and the row's fields in registers (the slots' stores could otherwise be
// those fields' for the compiler). The diagnostic build goes on round
// after round only while each line's start would find no debugger work
// and its holders alive, as the lines' own starts check; where one would
// not, the rounds end before that line's start, which then runs as the
// lines make it. The running frame's Integer parameters are in its slots.
template <int Body>
PObjStruct::_PFunction::LoopEnd PObjStruct::_PFunction::LocalLoopRounds(const _PLine& step)
{
    long long* const ints = m_ints;
    const PApp* const app = m_app;
    const _PLocalLine body(*step.yes);
    const int slot = step.target;
    const long long by = step.step;
    const int boundSlot = step.operand;
    const long long bound = step.bound;
    const int compare = step.compare;
#if MIVOKA_DIAGNOSTIC
    const _PLine& bodyRow = *step.yes;
    PObjectRef* const* vars = m_vars.GetBuffer();
#endif
    for (;;) {
        const long long a = WrapAdd(ints[slot], by);
        ints[slot] = a;
        if (!IntHolds(compare, a, boundSlot >= 0 ? ints[boundSlot] : bound))
            return LOOP_DONE;
        if (!app->IsRunning())
            return LOOP_AT_BODY;
#if MIVOKA_DIAGNOSTIC
        if (app->IsDebugWorkPending() || CheckedLineHandler(bodyRow, app, vars) != bodyRow.exec)
            return LOOP_AT_BODY;
#endif
        body.Run<Body>(ints);
#if MIVOKA_DIAGNOSTIC
        if (LineAfter(bodyRow) != &step || app->IsDebugWorkPending() ||
            CheckedLineHandler(step, app, vars) != step.exec)
            return LOOP_PAST_BODY;
#endif
    }
}

PObjStruct::_PFunction::LoopEnd PObjStruct::_PFunction::RunLocalLoop(const _PLine& step)
{
    switch (step.yes->exec) {
    case H_LINE_LOCAL_ASSIGN: return LocalLoopRounds<H_LINE_LOCAL_ASSIGN>(step);
    case H_LINE_LOCAL_STEP: return LocalLoopRounds<H_LINE_LOCAL_STEP>(step);
    default: return LocalLoopRounds<H_LINE_LOCAL_ASSIGN_SUM>(step);
    }
}

// A literal step of a local kept in the frame ("i ++", "i += 1", "j -= 2")
// and a test of such a local or a parameter read from the frame against
// another or a literal ("i < j", "i < n", "r != 1") find their slots, the
// step and the literal in the row.
void PObjStruct::_PFunction::UseLocalSlots(_PLine& to)
{
    if (to.first == to.end)
        return;
    const _PCode* items = to.first;
    if (to.exec == H_LINE_INT_TEST && FrameSlot(items[0]) >= 0 && IsSlotOrLiteral(items[1])) {
        to.exec = H_LINE_LOCAL_TEST;
        to.target = FrameSlot(items[0]);
        to.operand = FrameSlot(items[1]);
        to.step = items[1].number;
        return;
    }
    if (items->local < 0)
        return;
    if (to.exec == H_LINE_INT_STEP) {
        to.exec = H_LINE_LOCAL_STEP;
        to.target = items->local;
        to.step = items[1].opcode == OP_INCREMENT ? 1 : -1;
    } else if (to.exec == H_LINE_INT_ASSIGN && items[1].opcode == OP_LITERAL &&
               IsIntStep(items[2].opcode) && to.end - items == 3) {
        to.exec = H_LINE_LOCAL_STEP;
        to.target = items->local;
        to.step = items[2].opcode == OP_ADD_ASSIGN ? items[1].number : WrapSubtract(0, items[1].number);
    } else if (to.exec == H_LINE_INT_ASSIGN_SUM && IsSlotOrLiteral(items[1]) &&
               IsSlotOrLiteral(items[2])) {
        // "k = i + j": each operand a slot, or a literal (slot -1) in step
        // and bound.
        to.exec = H_LINE_LOCAL_ASSIGN_SUM;
        to.target = items->local;
        to.operand = FrameSlot(items[1]);
        to.compare = FrameSlot(items[2]);
        to.step = items[1].number;
        to.bound = items[2].number;
    }
}
