// Part of PObjStructFrame.cpp and included there alone: the diagnostic
// build's choice, at the start of each line, between a fused line of
// Integer or String variables (PFusedLines.h) and the line item by item.
// The fused forms read their variables' holders without the items' checks
// of liveness, so they run only where each of those checks would pass
// without a look into the record: every holder found alive at the present
// removal count (a basic value's holder passes the thread check on any
// thread). Anything else runs item by item, each check at its own item
// with its own record.

#if MIVOKA_DIAGNOSTIC

namespace {

// Whether a line that ran to its end may go on into the next line's handler
// without the next line's start: the program runs, and the debugger has no
// stop or breakpoint that could fall there.
inline bool RunsOnToNextLine(const PApp& app)
{
    return app.IsRunning() && !app.IsDebugWorkPending();
}

// The items whose handlers check the holder of their variable.
inline bool ChecksVariable(int opcode)
{
    return opcode == OP_VARIABLE || opcode == OP_INT_VARIABLE || opcode == OP_STRING_VARIABLE;
}

inline bool IsFusedLine(int handler)
{
    switch (handler) {
    case H_LINE_INT_TEST:
    case H_LINE_INT_STEP:
    case H_LINE_INT_ASSIGN:
    case H_LINE_INT_STEP_TEST:
    case H_LINE_INT_ASSIGN_TEST:
    case H_LINE_INT_FOR_STEP:
    case H_LINE_INT_ASSIGN_SUM:
    case H_LINE_INT_AND_TEST:
    case H_LINE_TEXT_APPEND:
    case H_LINE_LOCAL_STEP:
    case H_LINE_LOCAL_TEST:
    case H_LINE_LOCAL_STEP_TEST:
    case H_LINE_LOCAL_ASSIGN:
    case H_LINE_LOCAL_FOR_STEP:
    case H_LINE_LOCAL_ASSIGN_SUM:
    case H_LINE_LOCAL_LOOP:
        return true;
    default:
        return false;
    }
}

inline bool RunsIntoTest(int handler)
{
    return handler == H_LINE_INT_STEP_TEST || handler == H_LINE_INT_ASSIGN_TEST ||
           handler == H_LINE_INT_FOR_STEP || handler == H_LINE_LOCAL_STEP_TEST ||
           handler == H_LINE_LOCAL_FOR_STEP || handler == H_LINE_LOCAL_LOOP;
}

// The handler of a step line that runs on into its test, for the step
// alone: "i ++" and "i --" step, "i += k" and "i -= k" assign; a local kept
// in the frame steps by its row's literal step.
inline int StepAloneHandler(int handler, const PObjStruct::_PCode* end)
{
    if (handler == H_LINE_LOCAL_STEP_TEST || handler == H_LINE_LOCAL_FOR_STEP ||
        handler == H_LINE_LOCAL_LOOP)
        return H_LINE_LOCAL_STEP;
    const int last = end[-1].opcode;
    return last == OP_INCREMENT || last == OP_DECREMENT ? H_LINE_INT_STEP : H_LINE_INT_ASSIGN;
}

// The variables the items check, each once, into the list; false when they
// are more than it holds.
bool AddCheckedHolders(const PObjStruct::_PCode* first, const PObjStruct::_PCode* end, int* list,
                       int* count, int room)
{
    for (const PObjStruct::_PCode* item = first; item < end; item++) {
        if (!ChecksVariable(item->opcode) || item->local >= 0)
            continue;
        bool listed = false;
        for (int i = 0; i < *count; i++)
            listed = listed || list[i] == item->var;
        if (listed)
            continue;
        if (*count == room)
            return false;
        list[(*count)++] = item->var;
    }
    return true;
}

// The Integer an operand item pushes, as IntOperand reads it, where the
// item's check would pass without a look: a frame slot, a literal, or a
// holder found alive at the removal count (a basic value's passes the
// thread check on any thread). False sends the call to its items, each
// with its check and record.
inline bool CheckedIntOperand(const PObjStruct::_PCode& item, PObjectRef* const* vars,
                              const long long* params, const long long* locals,
                              unsigned long removals, long long* value)
{
    if (item.local < 0 && item.opcode != OP_LITERAL && vars[item.var]->GetAliveAt() != removals)
        return false;
    return IntOperand(item, vars, params, locals, value);
}

// ThisCallArguments with those reads.
inline bool CheckedCallArguments(const PObjStruct::_PCode* item, const PObjStruct::_PCode& call,
                                 PObjectRef* const* vars, const long long* params,
                                 const long long* locals, unsigned long removals,
                                 long long* values)
{
    if (call.argCount == 1 && item->number == 4) {
        long long a, b;
        if (!CheckedIntOperand(item[1], vars, params, locals, removals, &a) ||
            !CheckedIntOperand(item[2], vars, params, locals, removals, &b))
            return false;
        values[0] = IntArithmetic(item[3].opcode, a, b);
        return true;
    }
    for (int i = 0; i < call.argCount; i++) {
        if (!CheckedIntOperand(item[i + 1], vars, params, locals, removals, &values[i]))
            return false;
    }
    return true;
}

// The item forms of the release build's ChooseArithmetic that the
// diagnostic build takes too: a call on "this" of Integer operands
// (H_THIS_CALL, on "this"; the items after it keep their handlers for a
// call that runs item by item), an array's element read, "a.Get(i)" (and
// "sum += x * a.Get(j)" at the line's end), "b.x"
// of an object variable's Integer or Float member and "node.left" of its
// object member (on the variable; the items after it keep their handlers
// for a jump that lands on them), "+ 1", "/ 2" and "== 0" with the line's
// test (on the literal), which read no object, and a return's last sum or quotient into the caller's cell
// (H_ADD_RETURN, H_DIVIDE_RETURN, H_LITERAL_ADD_RETURN: H_RETURN's first
// way, no check between the two items).
void ChooseCheckedForms(PObjStruct::_PCode* first, const PObjStruct::_PCode* end)
{
    if (PlainItems())
        return;
    for (PObjStruct::_PCode* item = first; item + 1 < end; item++) {
        const int call = ThisCallDistance(item, end);
        if (call > 0) {
            item->exec = H_THIS_CALL;
            item->number = call;
            continue;
        }
        const int next = item[1].opcode;
        const int element = ArrayElementHandler(item, end);
        if (element != H_BAD) {
            item->exec = element == H_ARRAY_ELEMENT && IsElementProductAssign(first, item, end)
                             ? H_ELEMENT_PRODUCT_ASSIGN
                             : element;
            item += element == H_ARRAY_ELEMENT ? 2 : 4;
        } else if (item->exec == H_VARIABLE && (next == OP_INT_MEMBER || next == OP_FLOAT_MEMBER)) {
            item->exec = H_MEMBER_VALUE_READ;
            item++;
        } else if (item->exec == H_VARIABLE && next == OP_MEMBER) {
            item->exec = H_MEMBER_OBJECT_READ;
            item++;
        } else {
            ChooseLiteralForm(item, end);
        }
    }
}

}  // namespace

// The holder of a member item's member in a variable's object, where the
// checks of both items would pass without a look: the variable's object
// found alive and of this thread (IsKnownGood), of the class the member
// item met last, the member's holder found alive, all at the present
// removal count. Else null, and the items run.
inline const PObject* PObjStruct::_PFunction::CheckedValueHolder(const PObjectRef* variable,
                                                                 const _PCode& member) const
{
    const unsigned long removals = m_app->GetRemovalCount();
    const PObjectRef* ref = CheckedMemberRef(variable, member, removals);
    if (!ref || ref->GetAliveAt() != removals)
        return nullptr;
    return ref->GetHeldObject();
}

// The same of the member's reference: the variable's object found alive
// and of this thread at the count, of the class the member item met last.
inline PObjectRef* PObjStruct::_PFunction::CheckedMemberRef(const PObjectRef* variable,
                                                           const _PCode& member,
                                                           unsigned long removals) const
{
    PObject* owner = variable->GetHeldObject();
    if (!IsKnownGood(variable, owner, removals) || owner->GetDefinition() != member.memberClass)
        return nullptr;
    return static_cast<PObjStruct*>(owner)->GetMember(member.memberAt);
}

// Whether a variable's item would pass its check without a look: it holds
// null, or an object found alive (of this thread, unless a basic value) at
// the count.
inline bool PObjStruct::_PFunction::IsCheckedObject(const PObjectRef* ref,
                                                    unsigned long removals) const
{
    const PObject* object = ref->GetHeldObject();
    return !object || ref->GetAliveAt() == removals || IsKnownGood(ref, object, removals);
}

// The Float holder a whole Float line's target items name (FloatTargetItems),
// where the items' checks would pass without a look: a variable's holder
// found alive at the count (or its object found good, as the variable item
// takes it), or a member's holder as CheckedValueHolder finds it; else null,
// and the line runs item by item. *operand: the line's first operand item.
inline PObjFloat* PObjStruct::_PFunction::CheckedFloatTarget(const _PCode* item,
                                                             PObjectRef* const* vars,
                                                             unsigned long removals,
                                                             const _PCode** operand) const
{
    if (item[1].opcode == OP_MEMBER) {
        *operand = item + 2;
        const PObjectRef* ref = CheckedMemberRef(vars[item->var], item[1], removals);
        if (!ref || ref->GetAliveAt() != removals)
            return nullptr;
        return FloatHolder(ref->GetHeldObject());
    }
    *operand = item + 1;
    const PObjectRef* ref = vars[item->var];
    PObject* object = ref->GetHeldObject();
    if (ref->GetAliveAt() != removals && !IsKnownGood(ref, object, removals))
        return nullptr;
    return FloatHolder(object);
}

// A whole Float line's operand at item (FloatOperandEnd), as its items push
// it where their checks would pass without a look: a Float variable's
// holder found alive at the count, a literal, or a member's holder as
// CheckedValueHolder finds it; item goes past it. False sends the line to
// its items, each with its check and record.
inline bool PObjStruct::_PFunction::CheckedFloatOperand(const _PCode*& item,
                                                        PObjectRef* const* vars,
                                                        unsigned long removals,
                                                        double* value) const
{
    const _PCode& first = *item;
    const PObject* holder;
    if (first.opcode == OP_LITERAL) {
        *value = first.constant->GetFloat();
        item += 1;
        return true;
    }
    if (first.opcode == OP_FLOAT_VARIABLE) {
        const PObjectRef* ref = vars[first.var];
        if (ref->GetAliveAt() != removals)
            return false;
        holder = ref->GetHeldObject();
        item += 1;
    } else {
        const PObjectRef* ref = CheckedMemberRef(vars[first.var], item[1], removals);
        if (!ref || ref->GetAliveAt() != removals)
            return false;
        holder = ref->GetHeldObject();
        item += 2;
    }
    if (!holder)
        return false;
    *value = static_cast<const PObjFloat*>(holder)->GetValue();
    return true;
}

// The object assignment of from into target as AssignObject makes it, where
// its checks and those of the items that read from would pass without a
// look (IsCheckedObject) and the object is of exactly the target's declared
// class; false, with nothing changed, where they might not.
inline bool PObjStruct::_PFunction::CopyChecked(const PObjectRef* from, PObjectRef* target,
                                                unsigned long removals)
{
    const PObjectInfo* slot = target->GetSlot();
    PObject* object = from->GetHeldObject();
    if (!IsCheckedObject(from, removals) || slot->CannotAssign() ||
        (object && object->GetDefinition() != slot->GetDefinition()))
        return false;
    if (object && !object->IsReferenced())
        object->SetReferenced();
    target->HoldSince(object, removals);
    NoteFoundAlive(target, object, removals);
    return true;
}

// A fused line's variables (with its loop test's, for a step that runs on
// into the test); a line whose variables do not fit runs item by item.
void PObjStruct::_PFunction::FindCheckedHolders(int line)
{
    _PLine& to = m_lines[line];
    int count = 0;
    bool fits = true;
    if (IsFusedLine(to.exec)) {
        fits = AddCheckedHolders(to.first, to.end, to.checked, &count, CHECKED_HOLDERS);
        if (fits && RunsIntoTest(to.exec))
            fits = AddCheckedHolders(m_items + m_lineStart[line + 1],
                                     m_items + m_lineStart[line + 2], to.checked, &count,
                                     CHECKED_HOLDERS);
    }
    if (!fits) {
        to.exec = to.first->exec;
        count = 0;
    }
    if (count < CHECKED_HOLDERS)
        to.checked[count] = -1;
}

// The handler a line starts with while the debugger has no work: its own
// where every holder it checks (FindCheckedHolders; none but a fused
// line's) was found alive at the present removal count, else what the
// out-of-line look finds.
inline int PObjStruct::_PFunction::CheckedLineHandler(const _PLine& line, const PApp* app,
                                                      PObjectRef* const* vars)
{
    const unsigned long removals = app->GetRemovalCount();
    for (int i = 0; i < CHECKED_HOLDERS && line.checked[i] >= 0; i++) {
        if (__builtin_expect(vars[line.checked[i]]->GetAliveAt() != removals, 0))
            return RecheckedLineHandler(line, vars);
    }
    return line.exec;
}

// A fused line one of whose holders was not found alive at the count runs
// item by item, each item with its check; a target kept in the frame has
// no item to run, and its holders are checked first (CheckLineHolders).
int PObjStruct::_PFunction::RecheckedLineHandler(const _PLine& line, PObjectRef* const* vars)
{
    if (!IsFusedLine(line.exec))
        return line.exec;
    return line.first->local < 0 ? line.first->exec : CheckLineHolders(line, vars);
}

// The same under the debugger's work (stepping, or breakpoints armed):
// the stop or breakpoint before the line first. A step that runs on into
// its loop's test skips the test line's start, so it does so only while no
// debugger stop or breakpoint could fall there; else it runs as a line of
// its own.
int PObjStruct::_PFunction::DebuggedLineHandler(const _PLine& line, PObjectRef* const* vars)
{
    if (line.first != line.end) {
        m_line = (int)(&line - m_lines);
        DebugLineStart();
    }
    const int handler = CheckedLineHandler(line, m_app, vars);
    if (handler == line.exec && RunsIntoTest(handler) && m_app->IsDebugWorkPending())
        return StepAloneHandler(handler, line.end);
    return handler;
}

// A line whose target is a local kept in the frame has no holder to push,
// so it cannot run item by item: its items' checks of the holders they read
// run first, in their order, each with its record (the items would have
// made the same checks before the line changed anything); H_LINE_REFUSED
// where one fails.
int PObjStruct::_PFunction::CheckLineHolders(const _PLine& line, PObjectRef* const* vars)
{
    const int index = (int)(&line - m_lines);
    const _PCode* end = RunsIntoTest(line.exec) ? m_items + m_lineStart[index + 2] : line.end;
    const unsigned long removals = m_app->GetRemovalCount();
    for (const _PCode* item = line.first; item < end; item++) {
        if (!ChecksVariable(item->opcode) || item->local >= 0 ||
            vars[item->var]->GetAliveAt() == removals)
            continue;
        const bool ok = item->opcode == OP_VARIABLE ? CheckVariable(*item)
                                                    : CheckValueHolderSlow(*item, vars[item->var]);
        if (!ok)
            return H_LINE_REFUSED;
    }
    return line.exec;
}

// The line a line that ran to its end goes on at: a jump-only line after
// it ("end", "else") is taken as running it would, as the release build
// takes it, unless a debugger stop or a breakpoint could fall on it.
inline const PObjStruct::_PFunction::_PLine* PObjStruct::_PFunction::LineAfter(
    const _PLine& line) const
{
    if (!line.pastJump || m_app->IsDebugWorkPending())
        return line.next;
    return line.pastJump;
}

#else

// The release build's lines already lead past a jump-only line.
inline const PObjStruct::_PFunction::_PLine* PObjStruct::_PFunction::LineAfter(
    const _PLine& line) const
{
    return line.next;
}

#endif
