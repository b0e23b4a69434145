// Part of PObjStructFrame.cpp and included there alone: the diagnostic
// build's own checks of a variable's object where it is read (alive, of
// this thread), the stamps that let a read skip them, and the debugger's
// stop before a line.

#if MIVOKA_DIAGNOSTIC

// H_THIS's check without its record: "this" found alive at the count
// (read before the look), by this frame or its caller on the same object,
// or alive now and kept as found at it. A deep recursion of quick calls
// then makes one look, not one a call.
inline bool PObjStruct::_PFunction::IsThisAlive(unsigned long removals)
{
    if (m_thisAliveAt == removals)
        return true;
    if (IsThisUnremoved(removals))
        return true;
    if (!IsAlive(m_object))
        return false;
    if (!PlainItems())
        m_thisAliveAt = removals;
    return true;
}

// H_THIS_CALL's quick ways: "this" alive (H_THIS's check), each operand a
// frame slot, a literal or a holder found alive at the removal count; the
// arguments go into the callee's holders too (TakeIntArg), which the
// debugger shows. Out of the loop: written there, the two ways changed the
// loop's code around every other call (calls on a variable 20% slower).
[[gnu::noinline]] PObjStruct::_PFunction* PObjStruct::_PFunction::EnterCheckedThisCall(const _PCode* item, SValue* out,
                                                                                     bool* recursion)
{
    const _PCode& call = item[item->number];
    PObjectRef* const* vars = m_vars.GetBuffer();
    const unsigned long removals = m_app->GetRemovalCount();
    *recursion = call.recursion && call.argCount == 1;
    if (*recursion) {
        long long argument;
        if (!IsThisAlive(removals) ||
            !CheckedCallArguments(item, call, vars, ParamInts(), m_ints, removals, &argument))
            return nullptr;
        _PFunction* callee = EnterDepth(call, out);
        if (!callee)
            return nullptr;
        callee->TakeIntArg(0, argument);
        m_trusted = m_object;
        return callee;
    }
    if (!call.intsCall || !IsThisAlive(removals))
        return nullptr;
    m_trusted = m_object;
    _PFunction* callee = EnterIntsCallOn(call, m_object, out);
    if (!callee)
        return nullptr;
    if (!CheckedCallArguments(item, call, vars, ParamInts(), m_ints, removals, callee->m_ints)) {
        callee->AbandonIntsCall();
        return nullptr;
    }
    for (int i = 0; i < call.argCount; i++)
        callee->TakeIntArg(i, callee->m_ints[i]);
    return callee;
}

// The debugger's work before a line, while it steps or breakpoints are
// armed: a breakpoint on the line starts stepping, and stepping stops.
void PObjStruct::_PFunction::DebugLineStart()
{
    if (!m_app->IsDebugMode() && m_app->AreBreakpointsArmed() &&
        m_line < m_code->GetLineTextCount() && m_code->GetBreakpoint(m_line))
        m_app->SetDebugMode(true);
    if (m_app->IsDebugMode())
        DebugStop();
}

// A stop before the line under the debugger, unless stepping runs on past it
// (another frame steps, or a step-out waits for a function to end).
void PObjStruct::_PFunction::DebugStop()
{
    void* stepFrame = m_app->GetStepFrame();
    if ((stepFrame && stepFrame != this) || m_app->IsStepOutPending())
        return;
    ShowLocalInts();
    const _PCode& first = m_items[m_lineStart[m_line]];
    const bool label = first.opcode == OP_LABEL || m_line >= m_code->GetLineTextCount();
    SString text = label ? SString("") : m_code->GetLineText(m_line);
    m_app->DebugWaitCommand(label ? nullptr : TextOf(text), this, first.position);
}

// The locals kept in the frame's slots into their holders, which the
// debugger shows; a holder its thread's end took is left alone.
void PObjStruct::_PFunction::ShowLocalInts()
{
    for (int i = 0; i < m_localIntCount; i++) {
        PObjectRef* ref = m_localIntHolders[i];
        if (ref->GetHeldObject() && KeepsLocal(ref))
            static_cast<PObjInt*>(ref->GetHeldObject())->SetValue(m_ints[LOCALS_AT + i]);
    }
}

// Whether the locals' holders the first call made serve this call too:
// each is on the thread that made it and alive (KeepsLocal). Nothing else
// reads them, so each is noted found alive for the next call's look (the
// count is read before the probe, as CheckValueHolderSlow reads it).
inline bool PObjStruct::_PFunction::LocalHoldersKept()
{
    const unsigned long stamp = m_app->GetRemovalCount();
    for (int i = 0; i < m_autoLocals.GetCount(); i++) {
        PObjectRef* ref = m_autoLocals.Get(i);
        if (!ref->GetHeldObject() || !KeepsLocal(ref))
            return false;
        ref->SetAliveAt(stamp);
    }
    return true;
}

// A value variable's object: alive and of this thread. An Integer, Float or
// String holder passes the thread check on any thread, so once found alive
// it needs no look until something is deleted (the count is read before
// the probe: a removal racing it shows as a newer count).
bool PObjStruct::_PFunction::CheckValueHolderSlow(const _PCode& item, PObjectRef* ref)
{
    const unsigned long stamp = m_app->GetRemovalCount();
    PObject* holder = ref->GetHeldObject();
    if (!IsAlive(holder, ref->GetKnownAt()) || (holder && !OnThisThread(holder)))
        return Fail(3010, item);
    if (holder && holder->GetDefinition() && holder->GetDefinition()->IsBasicValue())
        ref->SetAliveAt(stamp);
    return true;
}

// "this", found alive at the frame's kept count, was none of the objects
// removed since (the present count, removals): found alive at it too.
// Frames built plain keep no count.
inline bool PObjStruct::_PFunction::IsThisUnremoved(unsigned long removals)
{
    if (!m_app->IsUnremovedSince(m_object, m_thisAliveAt, removals))
        return false;
    m_thisAliveAt = removals;
    return true;
}

// A variable's object read as an object: alive (else 3010) and of this
// thread (else 3019), with the same shortcut for a basic value's holder.
// An object of this thread found good at a count, and none of the removals
// since its own, is good still without a look (a tree's node read again
// after its small subtree was deleted). Frames built plain look every time.
bool PObjStruct::_PFunction::CheckVariable(const _PCode& item)
{
    const unsigned long stamp = m_app->GetRemovalCount();
    PObjectRef* ref = Var(item);
    PObject* object = ref->GetHeldObject();
    if (object && !PlainItems() && ref->GetObjectThread() == m_threadId &&
        m_app->IsUnremovedSince(object, ref->GetObjectAliveAt(), stamp)) {
        ref->SetFoundOnThread(stamp, m_threadId);
        return true;
    }
    if (!IsAlive(object, ref->GetKnownAt()))
        return Fail(3010, item);
    if (object && !OnThisThread(object))
        return Fail(3019, item);
    NoteFoundAlive(ref, object, stamp);
    return true;
}

// An object the reference holds, found alive at the stamp: its next read
// skips the look while nothing is deleted, an object of a class other than
// the basic values' only on its own thread. In line: its callers pass a
// tree's nodes and assign them (a call cost more than its few compares).
[[gnu::always_inline]] inline void PObjStruct::_PFunction::NoteFoundAlive(
    PObjectRef* ref, const PObject* object, unsigned long stamp)
{
    if (!object)
        return;
    if (object->GetDefinition() && object->GetDefinition()->IsBasicValue()) {
        ref->SetAliveAt(stamp);
    } else if (object->GetThreadId() == m_threadId) {
        ref->SetFoundOnThread(stamp, m_threadId);
    }
}

#else

// The release build's holders serve every call.
inline bool PObjStruct::_PFunction::LocalHoldersKept()
{
    return true;
}

#endif
