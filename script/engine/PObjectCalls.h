// Part of PObjStructFrame.cpp and included there alone, after
// PCallProtocol.h: the quick calls that pass objects, a walk's recursion
// ("Check(node.left)") and a call of another row ("Merge(a, b)"), which
// check the objects passed and start the frame without CallKnownFrame's
// looks.

// A frame whose known calls pass Integers, every one read from the frame
// (m_ints), and at least one object, with no locals but the frame's own
// Integers: TakesIntsOnly's frame that takes objects too.
inline bool PObjStruct::_PFunction::TakesIntsAndObjects() const
{
    const uint8_t all = (uint8_t)((1u << m_paramCount) - 1);
    return m_lines && m_knownParams && m_objectParams && !m_floatParams &&
           (MIVOKA_DIAGNOSTIC || (m_frameInts | m_objectParams) == all) &&
           (!m_autoSlots || m_localsInFrame) && !PlainItems();
}

// TakeKnownObjects for a recursion's call: each object null, or alive and
// of exactly its parameter's class (its own part), so nothing is searched;
// false, with nothing done, for anything else (the known call then takes
// the objects, or fails the call as it does). The objects are marked once
// the call starts.
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::TakeRecursionObjects(
    const _PFunction& callee, const SValue* values, PObject** parts)
{
#if !MIVOKA_DIAGNOSTIC
    // A walk's recursion passes one object, most often the member its line
    // has just read ("F(node.left)"), the last one found alive: taken
    // without the loop, whose registers the rest of the calls need.
    if (callee.m_paramCount == 1 && callee.m_objectParams == 1) {
        PObject* const object = ObjectIn(values[0]);
        if (!object || (IsLastRemembered(object, PLiveObjects::RemovalCount()) &&
                        object->GetDefinition() == callee.m_paramClasses[0])) {
            parts[0] = object;
            return true;
        }
    }
#endif
    for (int i = 0; i < callee.m_paramCount; i++) {
        if (!(callee.m_objectParams >> i & 1))
            continue;
        PObject* object = ObjectIn(values[i]);
        if (object && (!IsFoundAlive(object) || object->GetDefinition() != callee.m_paramClasses[i]))
            return false;
        parts[i] = object;
    }
    return true;
}

// EnterRecursion for an item NoteRecursion marked (_PCode::objectRecursion):
// its checks, and the objects passed as TakeRecursionObjects takes them;
// null, with nothing done, when one of them fails. The parameters hold the
// objects as CallKnownFrame leaves them (found alive at the count read
// before their checks), and the call ends as every known call of the frame
// ends, through FinishCall, which lets them go.
[[gnu::always_inline]] inline PObjStruct::_PFunction* PObjStruct::_PFunction::EnterObjectRecursion(
    const _PCode& item, SValue* cells)
{
    _PFunction* const next = m_deeper;
    if (ObjectIn(cells[0]) != m_object || !next)
        return nullptr;
    const unsigned long checkedAt = LineStamp();
    PObject* parts[_PCode::CACHED_ARGS];
    if (!TakeRecursionObjects(*next, cells + 1, parts))
        return nullptr;
    // Locals kept in the frame (TakesIntsAndObjects) whose holders a call
    // made before, as CreateLocals' first way finds them.
    if (next->m_autoSlots && !(next->m_localsHeld && next->LocalHoldersKept()))
        return nullptr;
    _PFunction* const frame = EnterDepth(item, cells);
    if (!frame)
        return nullptr;
    if (frame->m_autoSlots)
        frame->ClearLocalInts();
    PassRecursionArgs(frame, item, cells, parts, checkedAt);
    return frame;
}

// The arguments of a call that EnterObjectRecursion or EnterObjectsCall
// started into the frame: the parts TakeRecursionObjects found (found alive
// at checkedAt) marked and held, the Integers in the frame's slots.
[[gnu::always_inline]] inline void PObjStruct::_PFunction::PassRecursionArgs(
    _PFunction* frame, const _PCode& item, const SValue* cells, PObject* const* parts,
    unsigned long checkedAt)
{
    for (int i = 0; i < item.argCount; i++) {
        if (frame->m_objectParams >> i & 1) {
            PObject* const part = parts[i];
            if (part && !part->IsReferenced())
                part->SetReferenced();
#if MIVOKA_DIAGNOSTIC
            frame->m_slots.Get(i)->HoldSince(part, checkedAt);
            NoteFoundAlive(frame->m_slots.Get(i), part, checkedAt);
#else
            frame->m_slots.Get(i)->SetHeldObject(part, checkedAt);
#endif
            continue;
        }
        frame->TakeIntArg(i, cells[i + 1].GetInteger());
    }
}

// EnterIntsCall for an item CallKnownFrame marked as a call of a frame that
// TakesIntsAndObjects (_PCode::objectsCall, "Merge(a, b)"): EnterIntsCallOn's
// looks at the frame the receiver's part gives, and the objects passed as
// TakeRecursionObjects takes them; null, with nothing done, when one of
// them fails (CallKnownFrame then makes the call, or its record). The call
// ends through FinishCall, as every known call of the frame does.
[[gnu::always_inline]] inline PObjStruct::_PFunction* PObjStruct::_PFunction::EnterObjectsCall(
    const _PCode& item, SValue* cells)
{
    PObjStruct* root;
    _PFunction* const frame = IdleFrameOn(item, ObjectIn(cells[0]), &root);
    if (!frame || !frame->m_intsAndObjects || !frame->OwnValuesServe(*this))
        return nullptr;
    const unsigned long checkedAt = LineStamp();
    PObject* parts[_PCode::CACHED_ARGS];
    if (!TakeRecursionObjects(*frame, cells + 1, parts))
        return nullptr;
    const uintptr_t at = m_runAt - kCallStack;
    if (!MayEnterKnownQuickly(frame, root, at))
        return nullptr;
    frame->StartIntsCall(*this, item, cells, root, at, false);
    PassRecursionArgs(frame, item, cells, parts, checkedAt);
    return frame;
}
