// Part of PObjStructFrame.cpp and included there alone (its definitions
// belong to that unit): the shortcuts of member access that the items and
// the fused lines take while what an earlier run found still holds (a
// member's index in its class, an object found alive at the present removal
// count, a built-in member's direct call), the general member look-up
// they fall back to, and the checks of whether an object still exists that
// every item naming one makes (each one call with the heap's probe in it:
// in line at every item they would crowd the loop's hot paths).

#include <type_traits>

namespace {

// Whether the call item's member shortcut serves this receiver: of the class
// the item found it for, and no event, named part or overriding part to go
// to instead.
inline bool IsShortcutCallOf(const PObjStruct::_PCode& item, const PObject* receiver)
{
    return receiver->GetDefinition() == item.directClass && item.memberKind != ROW_EVENT &&
           !item.basePart && !(item.isVirtual && receiver->GetDerivedPart());
}

// An object read out of another's member is most often the next node of a
// walk, whose block the following lines read on: its first line is on its
// way for the class check, and the reference and holder of a member further
// in are asked for with it, where the reads would fetch them one after the
// other (a member's holder is found through its reference).
inline void PrefetchNode(const PObject* object)
{
    if (!object)
        return;
    const char* at = reinterpret_cast<const char*>(object);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(at + 127);
}

#if !MIVOKA_DIAGNOSTIC
// The reference of a member item's member in a variable's object: when the
// variable's object was found alive at the stamp and is of the class the
// item met last (whose index it kept), else null.
inline PObjectRef* KnownMemberRef(const PObjectRef* variable, const PObjStruct::_PCode& member,
                                  unsigned long stamp)
{
    PObject* owner = variable->GetHeldObject();
    if (!owner || variable->GetAliveAt() != stamp || owner->GetDefinition() != member.memberClass)
        return nullptr;
    return static_cast<PObjStruct*>(owner)->GetMember(member.memberAt);
}

// The Integer holder of a member item's member in a variable's object, both
// found alive at the stamp, else null.
inline const PObject* KnownValueHolder(const PObjectRef* variable, const PObjStruct::_PCode& member,
                                       unsigned long stamp)
{
    const PObjectRef* ref = KnownMemberRef(variable, member, stamp);
    if (!ref || ref->GetAliveAt() != stamp)
        return nullptr;
    return ref->GetHeldObject();
}

// The object that a member item's object member holds in a variable's
// object (or null), when both references were found alive at the stamp;
// false when either was not.
inline bool KnownMemberObject(const PObjectRef* variable, const PObjStruct::_PCode& member,
                              unsigned long stamp, PObject** object)
{
    const PObjectRef* ref = KnownMemberRef(variable, member, stamp);
    if (!ref)
        return false;
    PObject* held = ref->GetHeldObject();
    if (held && ref->GetAliveAt() != stamp)
        return false;
    *object = held;
    return true;
}

// KnownMemberObject after the look into the record of existing objects that
// the items make for a reference found at an older count: each reference
// whose object exists now is marked found at the stamp (read before the
// look), as the items mark it. False, with the marks of what was found,
// when an object is gone (its item then fails).
inline bool RecheckedMemberObject(PObjectRef* variable, const PObjStruct::_PCode& member,
                                  unsigned long stamp, PObject** object)
{
    PObject* owner = variable->GetHeldObject();
    if (!owner)
        return false;
    if (variable->GetAliveAt() != stamp) {
        if (!PLiveObjects::Contains(owner, variable->GetKnownAt()))
            return false;
        variable->SetAliveAt(stamp);
    }
    if (owner->GetDefinition() != member.memberClass)
        return false;
    PObjectRef* ref = static_cast<PObjStruct*>(owner)->GetMember(member.memberAt);
    if (!ref)
        return false;
    PObject* held = ref->GetHeldObject();
    if (held && ref->GetAliveAt() != stamp) {
        if (!PLiveObjects::Contains(held, ref->GetKnownAt()))
            return false;
        ref->SetAliveAt(stamp);
    }
    *object = held;
    return true;
}

// A Float operand of a whole Float line (FloatOperandEnd) at item, as its
// items would push it: a Float variable's holder, a literal, or a member's
// holder found alive at the stamp through its object's variable
// (KnownValueHolder); item goes past it. False where the items would fail
// or look again (no holder, an object not found at the stamp, another class).
[[gnu::always_inline]] inline bool FloatLineOperand(const PObjStruct::_PCode*& item,
                                                    PObjectRef* const* vars, unsigned long stamp,
                                                    double* value)
{
    const PObjStruct::_PCode& first = *item;
    const PObject* holder;
    if (first.opcode == OP_FLOAT_VARIABLE) {
        holder = vars[first.var]->GetHeldObject();
        item += 1;
    } else if (first.opcode == OP_LITERAL) {
        *value = first.constant->GetFloat();
        item += 1;
        return true;
    } else {
        holder = KnownValueHolder(vars[first.var], item[1], stamp);
        item += 2;
    }
    if (!holder)
        return false;
    *value = static_cast<const PObjFloat*>(holder)->GetValue();
    return true;
}

// The Float holder that a whole Float line's target items at item name
// (FloatTargetItems), as the items would find it: a variable's, or a
// member's found alive at the stamp through its object's variable
// (KnownValueHolder); else null. *operand: the line's first operand item.
inline PObjFloat* FloatLineTarget(const PObjStruct::_PCode* item, PObjectRef* const* vars,
                                  unsigned long stamp, const PObjStruct::_PCode** operand)
{
    if (item[1].opcode == OP_MEMBER) {
        *operand = item + 2;
        return FloatHolder(const_cast<PObject*>(KnownValueHolder(vars[item->var], item[1], stamp)));
    }
    *operand = item + 1;
    return FloatHolder(vars[item->var]->GetHeldObject());
}

// What the object assignment into target takes from a reference: its
// object (or null), when the target can be assigned and the object was
// found alive at the stamp and is of exactly the target's declared class.
inline bool KnownAssignable(const PObjectRef* from, const PObjectRef* target, unsigned long stamp,
                            PObject** object)
{
    const PObjectInfo* slot = target->GetSlot();
    if (slot->CannotAssign())
        return false;
    PObject* held = from->GetHeldObject();
    if (held && (from->GetAliveAt() != stamp || held->GetDefinition() != slot->GetDefinition()))
        return false;
    *object = held;
    return true;
}

// The object assignment of from into target when KnownAssignable allows it:
// the object marked referenced, the target holding it as found alive at the
// stamp. False, with nothing changed, when it does not.
[[gnu::always_inline]] inline bool CopyKnown(const PObjectRef* from, PObjectRef* target,
                                             unsigned long stamp)
{
    PObject* object;
    if (!KnownAssignable(from, target, stamp, &object))
        return false;
    if (object && !object->IsReferenced())
        object->SetReferenced();
    target->SetHeldObject(object, stamp);
    return true;
}

#endif

// The IntegerArray or FloatArray (type) that a call item would run through
// the member's shortcut, as H_CALL would (IsDirectCall): of exactly the
// class of the type, met by the call before with the shortcut found, with
// no event, part or derived part to go to instead, and room for the call's
// arguments. Else null.
template <class Array>
inline Array* ShortcutNumberArray(PObject* object, const PObjStruct::_PCode& call, int argSize)
{
    const ClassTypeCode type =
        std::is_integral<typename Array::Element>::value ? TYPE_INTEGERARRAY : TYPE_FLOATARRAY;
    if (!IsShortcutCallOf(call, object) || !call.direct || call.argCount >= argSize ||
        object->GetDefinition()->GetTypeCode() != type)
        return nullptr;
    return static_cast<Array*>(object);
}

#if !MIVOKA_DIAGNOSTIC
// A variable item's object, found alive at the stamp (or held by a trusted
// variable); else null.
[[gnu::always_inline]] inline PObject* KnownVariableObject(const PObjStruct::_PCode& variable,
                                                           PObjectRef* const* vars,
                                                           unsigned long stamp)
{
    const PObjectRef* ref = vars[variable.var];
    PObject* object = ref->GetHeldObject();
    if (!object || (!variable.trusted && ref->GetAliveAt() != stamp))
        return nullptr;
    return object;
}

// The same of such an object.
template <class Array>
inline Array* KnownNumberArray(const PObjStruct::_PCode& variable, PObjectRef* const* vars,
                               const PObjStruct::_PCode& call, unsigned long stamp, int argSize)
{
    PObject* object = KnownVariableObject(variable, vars, stamp);
    return object ? ShortcutNumberArray<Array>(object, call, argSize) : nullptr;
}
#endif

#if !MIVOKA_DIAGNOSTIC
// The StringArray of a variable item, found alive at the stamp (or held by
// a trusted variable), whose Insert the call item would run through the
// member's shortcut (as ShortcutNumberArray finds an array) with nothing
// the shortcut leaves to the member: no OnNew handler. Else null.
inline PObjStringArray* KnownTextList(const PObjStruct::_PCode& variable, PObjectRef* const* vars,
                                      const PObjStruct::_PCode& call, unsigned long stamp, int argSize)
{
    PObject* object = KnownVariableObject(variable, vars, stamp);
    if (!object || !IsShortcutCallOf(call, object) || !call.direct || call.argCount >= argSize ||
        object->GetDefinition()->GetTypeCode() != TYPE_STRINGARRAY ||
        IsEventBound(object, STRING_ARRAY_ON_NEW))
        return nullptr;
    return static_cast<PObjStringArray*>(object);
}

// The string of the operand item of that line: a String literal's, or a
// String variable's; null for a variable without a holder, whose item
// fails. Its push would take the text up to a NUL (TextOf).
inline const SString* LineString(const PObjStruct::_PCode& item, PObjectRef* const* vars)
{
    if (item.opcode == OP_LITERAL)
        return item.constant->GetOwnString();
    PObject* holder = vars[item.var]->GetHeldObject();
    return holder ? &static_cast<PObjString*>(holder)->GetValue() : nullptr;
}

// An Integer argument as the member's parameter reads it: the low 32
// bits, signed.
inline int ArgumentInt32(const SValue& value)
{
    return (int)(int32_t)(uint32_t)value.GetInteger();
}
#endif

// The element that "a.Get(i)" of such an array pushes, into the cell: an
// index within range, else false with nothing changed (the member's own
// check and answer decide then).
template <class Array>
inline bool PushElement(const Array* array, long long index, SValue& cell)
{
    typename Array::Element value;
    if (!array->ElementAt(index, &value))
        return false;
    if (std::is_integral<typename Array::Element>::value)
        cell.SetInt((long long)value);
    else
        cell.SetFloat((double)value);
    return true;
}

}  // namespace

// The removal count the frame's checks compare with: the array lines', the
// element reads', and the one the frame's few found alive are kept at.
inline unsigned long PObjStruct::_PFunction::LineStamp() const
{
#if MIVOKA_DIAGNOSTIC
    return m_app->GetRemovalCount();
#else
    return PLiveObjects::RemovalCount();
#endif
}

// The IntegerArray or FloatArray of a variable item that those lines take
// without the items (ShortcutNumberArray): the release build's found alive
// at the stamp or held by a trusted variable, the diagnostic build's found
// alive and of this thread at the stamp, as the variable's item would pass
// it without a look.
template <class Array>
inline Array* PObjStruct::_PFunction::LineArray(const _PCode& variable, PObjectRef* const* vars,
                                                const _PCode& call, unsigned long stamp) const
{
#if MIVOKA_DIAGNOSTIC
    const PObjectRef* ref = vars[variable.var];
    PObject* object = ref->GetHeldObject();
    if (!IsKnownGood(ref, object, stamp))
        return nullptr;
    return ShortcutNumberArray<Array>(object, call, m_argSize);
#else
    return KnownNumberArray<Array>(variable, vars, call, stamp, m_argSize);
#endif
}

// An Integer operand of those lines (IntOperand); in the diagnostic build
// a variable's holder only when found alive at the stamp, as its item's
// check would pass it without a look.
inline bool PObjStruct::_PFunction::LineOperand(const _PCode& item, PObjectRef* const* vars,
                                                unsigned long stamp, long long* value) const
{
#if MIVOKA_DIAGNOSTIC
    if (!LineHolderGood(item, vars, stamp))
        return false;
#else
    (void)stamp;
#endif
    return IntOperand(item, vars, ParamInts(), m_ints, value);
}

#if MIVOKA_DIAGNOSTIC
// Whether an operand item or a line's Integer target would pass its check
// without a look: a literal, a local kept in the frame (which has no holder
// to check), a holder found alive at the stamp. A parameter read from the
// frame is checked at its holder all the same.
inline bool PObjStruct::_PFunction::LineHolderGood(const _PCode& item, PObjectRef* const* vars,
                                                   unsigned long stamp) const
{
    return item.opcode == OP_LITERAL || item.local >= 0 || vars[item.var]->GetAliveAt() == stamp;
}
#endif

// The check of a variable's object: the release build skips the look into
// the record while nothing was deleted since the object was last found.
[[gnu::noinline]] bool PObjStruct::_PFunction::CheckHeldObject(const _PCode& item, PObjectRef* ref)
{
    if (!ref->GetHeldObject())
        return true;
#if MIVOKA_DIAGNOSTIC
    // An object found alive needs no look until something is deleted (a
    // basic value's on any thread, another only on its own).
    const unsigned long stamp = m_app->GetRemovalCount();
    PObject* held = ref->GetHeldObject();
    if (ref->GetAliveAt() == stamp || IsKnownGood(ref, held, stamp))
        return true;
    if (!CheckObject(item, held, false, ref->GetKnownAt()))
        return false;
    NoteFoundAlive(ref, held, stamp);
    return true;
#else
    return IsHeldAlive(ref) || Fail(3010, item);
#endif
}

// A member read for its value (an Integer's, a String's): its holder need
// not join the frame's few objects found alive, as no item reads it again.
[[gnu::noinline]] bool PObjStruct::_PFunction::IsHeldValueAlive(PObjectRef* ref)
{
#if MIVOKA_DIAGNOSTIC
    // Found alive, an Integer's or Float's holder needs no look until
    // something is deleted (its thread is never checked).
    const unsigned long stamp = m_app->GetRemovalCount();
    if (ref->GetAliveAt() == stamp)
        return true;
    const PObject* holder = ref->GetHeldObject();
    if (!IsAlive(holder, ref->GetKnownAt()))
        return false;
    if (holder && holder->GetDefinition()->IsBasicValue())
        ref->SetAliveAt(stamp);
    return true;
#else
    return ref->GetAliveAt() == PLiveObjects::RemovalCount() || FindHeldAlive(ref);
#endif
}

#if !MIVOKA_DIAGNOSTIC
[[gnu::noinline]] bool PObjStruct::_PFunction::IsHeldAlive(PObjectRef* ref)
{
    const unsigned long stamp = PLiveObjects::RemovalCount();
    if (ref->GetAliveAt() == stamp) {
        RememberAlive(ref->GetHeldObject(), stamp);
        return true;
    }
    return FindHeldAlive(ref);
}

// IsHeldAlive's answer for the object a deletion takes next ("delete x"),
// with nothing of the look kept: the deletion moves the count past it, and
// an object the frame remembers alive at the count is one the record has.
[[gnu::noinline]] bool PObjStruct::_PFunction::IsHeldDeletable(const PObjectRef* ref)
{
    return ref->GetAliveAt() == PLiveObjects::RemovalCount() ||
           PLiveObjects::Contains(ref->GetHeldObject(), ref->GetKnownAt());
}

// The look for a reference's object not found alive at the present count;
// found, the reference keeps the count it was found at.
inline bool PObjStruct::_PFunction::FindHeldAlive(PObjectRef* ref)
{
    if (!IsAlive(ref->GetHeldObject(), ref->GetKnownAt()))
        return false;
    ref->SetAliveAt(m_aliveStamp);
    return true;
}
#endif

// An object known alive at the stamp joins the frame's few, so the items of
// the line that read it find it there. It joins without a search for it: a
// second entry of an object costs a slot, where the search cost eight
// compares at every read of a member's object.
inline void PObjStruct::_PFunction::RememberAlive(const PObject* object, unsigned long stamp)
{
    TakeAliveStamp(stamp);
    m_alive[m_aliveNext++ % ALIVE_CACHE] = object;
}

// The few, found at another stamp, are emptied and take this one; false
// when they were.
inline bool PObjStruct::_PFunction::TakeAliveStamp(unsigned long stamp)
{
    if (stamp == m_aliveStamp)
        return true;
    for (int i = 0; i < ALIVE_CACHE; i++)
        m_alive[i] = nullptr;
    m_aliveStamp = stamp;
    return false;
}

// A count the caller's finding was made at no longer matches the removal
// count, so a stale one is taken as it is.
inline void PObjStruct::_PFunction::TakeCallerAlive(const _PFunction& caller)
{
#if MIVOKA_DIAGNOSTIC
    if (m_object == caller.m_object && !PlainItems())
        m_thisAliveAt = caller.m_thisAliveAt;
#else
    (void)caller;
#endif
}

#if MIVOKA_DIAGNOSTIC
// The count is read before the look, so that a removal racing it shows as
// a newer count. Frames built plain look every time.
inline bool PObjStruct::_PFunction::CheckThis(const _PCode& item)
{
    const unsigned long stamp = m_app->GetRemovalCount();
    if (m_thisAliveAt == stamp || IsThisUnremoved(stamp))
        return true;
    if (!CheckObject(item, m_object, true))
        return false;
    if (!PlainItems())
        m_thisAliveAt = stamp;
    return true;
}
#endif

// Whether the object is among the frame's few found alive at the stamp; a
// newer stamp empties them first.
inline bool PObjStruct::_PFunction::IsRememberedAlive(const PObject* object, unsigned long stamp)
{
    // Emptied, the few hold null alone: no search can find more.
    if (!TakeAliveStamp(stamp))
        return !object;
    for (int i = 0; i < ALIVE_CACHE; i++) {
        if (m_alive[i] == object)
            return true;
    }
    return false;
}

// IsAlive where the object is most often among the frame's few found alive
// at the present count (an argument its line has just read): that answer
// without the call.
inline bool PObjStruct::_PFunction::IsFoundAlive(const PObject* object)
{
#if !MIVOKA_DIAGNOSTIC
    const unsigned long stamp = PLiveObjects::RemovalCount();
    if (IsLastRemembered(object, stamp) || IsRememberedAlive(object, stamp))
        return true;
#endif
    return IsNewestAlive(object);
}

// Whether the object is the one the frame last found alive, at the stamp:
// the read just before (a member's object passed on, a callee's result
// assigned) put it there, so this answers where the search would take
// half the few to find it.
inline bool PObjStruct::_PFunction::IsLastRemembered(const PObject* object, unsigned long stamp) const
{
    return stamp == m_aliveStamp && m_alive[(m_aliveNext - 1) % ALIVE_CACHE] == object;
}

// IsAlive of an object that the item just before most often found alive
// and made the newest of the frame's few (a variable's or a member's read,
// a callee's result): the diagnostic build answers for it in line, where
// the call would find it there too; the release build's look is short.
inline bool PObjStruct::_PFunction::IsNewestAlive(const PObject* object)
{
#if MIVOKA_DIAGNOSTIC
    if (IsLastRemembered(object, LineStamp()))
        return true;
#endif
    return IsAlive(object);
}

// Whether the object still exists. The release build keeps this check too:
// a script that uses an object it has deleted stops instead of crashing.
[[gnu::noinline]] bool PObjStruct::_PFunction::IsAlive(const PObject* object, unsigned long knownAt)
{
    // An object checked again with nothing deleted in between (a loop over
    // a few objects' members) skips the lock and the probe. The count is
    // read before the probe, so a removal racing it shows as a newer count.
#if MIVOKA_DIAGNOSTIC
    unsigned long stamp = m_app->GetRemovalCount();
#else
    unsigned long stamp = PLiveObjects::RemovalCount();
#endif
    // The few were found at their addresses: a reference's object may be
    // gone and another made at its address since, which only the record's
    // look tells apart.
    const bool remembered = IsRememberedAlive(object, stamp);
    if (remembered && knownAt == PObjectHeap::kAnyBirth)
        return true;
#if MIVOKA_DIAGNOSTIC
    if (!m_app->IsObjectAlive(object, knownAt))
        return false;
#else
    if (!PLiveObjects::Contains(object, knownAt))
        return false;
#endif
    if (!remembered)
        m_alive[m_aliveNext++ % ALIVE_CACHE] = object;
    return true;
}

// Whether the item's call on this receiver takes the shortcut found for
// it before, as CallMember would: a live receiver of that class, no event,
// no part to dispatch to, room for the arguments. Anything else goes the
// general way, which also reports the failures.
bool PObjStruct::_PFunction::IsDirectCall(const _PCode& item, PObject* receiver)
{
    if (!receiver || !IsShortcutCallOf(item, receiver))
        return false;
    if (item.argCount + 1 > m_argSize)
        return false;
#if MIVOKA_DIAGNOSTIC
    return IsAlive(receiver);
#else
    return receiver == m_trusted || IsAlive(receiver);
#endif
}

// The shortcut of the item's member in the receiver's class (a built-in
// one), when the member's row returns what the call expects; found once per
// class the item meets.
PDirectMember PObjStruct::_PFunction::DirectMember(const _PCode& item, PObject* receiver)
{
    const PObjectDefinition* cls = receiver->GetDefinition();
    if (item.directClass == cls)
        return item.direct;
    PDirectMember direct = PlainItems() ? nullptr : FindDirectMember(cls->GetTypeCode(), item.memberIndex);
    const int row = item.functionIndex;
    PObjectInfo* returns = cls->GetReturnInfo(row);
    if (!returns || returns->GetTypeCode() != item.returnType ||
        cls->GetMemberIndex(row) != item.memberIndex)
        direct = nullptr;
    item.directClass = cls;
    item.direct = direct;
    return direct;
}

// The reference of the member variable that the item names, looked up in
// the object on top of the stack.
bool PObjStruct::_PFunction::MemberRef(const _PCode& item, PObjectRef** ref)
{
    PObject* object = ObjectIn(m_stack[m_top - 1]);
    if (!object)
        return Fail(3002, item);
    if (!IsNewestAlive(object))
        return Fail(3010, item);
    PObjStruct* part = static_cast<PObjStruct*>(object);
    if (object->GetDefinition() == item.memberClass) {
        *ref = part->GetMember(item.memberAt);   // none once torn down
        return *ref ? true : Fail(3002, item);
    }
    if (object->GetDefinition()->GetOrigin() != ORIGIN_SOURCE)
        return Fail(3002, item);
    *ref = PObjStruct::FindMemberRef(part, item.member, nullptr);
    if (!*ref)
        return Fail(3002, item);
    const int at = part->FindOwnMember(item.member);
    if (at >= 0) {
        item.memberClass = object->GetDefinition();
        item.memberAt = at;
    }
    return true;
}

// Pushes the value of an Integer, Float, String or UniString holder, by the
// item's kind of variable.
bool PObjStruct::_PFunction::PushValueOf(const _PCode& item, PObject* holder)
{
    if (!holder)
        return Fail(3002, item);
    SValue& cell = m_stack[m_top++];
    switch (item.opcode) {
    case OP_INT_VARIABLE:
    case OP_INT_MEMBER:
        cell.SetInt(static_cast<PObjInt*>(holder)->GetValue());
        break;
    case OP_FLOAT_VARIABLE:
    case OP_FLOAT_MEMBER:
        cell.SetFloat(static_cast<PObjFloat*>(holder)->GetValue());
        break;
    case OP_STRING_VARIABLE:
    case OP_STRING_MEMBER:
        cell.SetString(TextOf(static_cast<PObjString*>(holder)->GetValue()));
        break;
    case OP_STRING_INTERPOLATED: {
        // A backquote in an interpolated text stands for an apostrophe.
        SString text = static_cast<PObjString*>(holder)->GetValue();
        for (int i = 0; i < text.GetLength(); i++) {
            if (text.GetAt(i) == '`')
                text.SetAt(i, '\'');
        }
        cell.SetString(TextOf(text));
        break;
    }
    default:
        cell.SetUniString(TextOf(static_cast<PObjUniString*>(holder)->GetValue()));
        break;
    }
    return true;
}

// AssignObject's commonest case in line: an object that the frame found
// alive at the present count (a "new" just made, a call's result, a
// variable's object read in the line) of exactly the declared class of a
// reference that may be assigned. Anything else takes AssignObject, with
// its checks and records; nothing is changed before that is known. The
// diagnostic build's reference keeps what AssignObject's keeps: the count
// it held the object since, and whether it found it on this thread.
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::AssignFoundObject()
{
    PObjectRef* ref = (PObjectRef*)ObjectIn(m_stack[m_top - 2]);
    PObject* object = ObjectIn(m_stack[m_top - 1]);
    if (!ref || !object || PlainItems())
        return false;
    const PObjectInfo* slot = ref->GetSlot();
    const unsigned long stamp = LineStamp();
    if (slot->CannotAssign() ||
        !(IsLastRemembered(object, stamp) || IsRememberedAlive(object, stamp)) ||
        object->GetDefinition() != slot->GetDefinition())
        return false;
    if (!object->IsReferenced())
        object->SetReferenced();
#if MIVOKA_DIAGNOSTIC
    ref->HoldSince(object, stamp);
    NoteFoundAlive(ref, object, stamp);
#else
    ref->SetHeldObject(object, stamp);
#endif
    m_top--;
    PushObject(m_stack[m_top - 1], object);
    return true;
}
