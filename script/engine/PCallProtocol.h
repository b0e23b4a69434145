// Part of PObjStructFrame.cpp and included there alone, so that the item
// loop inlines what a call needs: entering and leaving frames, the known
// calls and the general one, passing arguments and taking results.

namespace {

// The current thread's stack reservation, [low, high).
void StackBounds(uintptr_t* lowest, uintptr_t* highest)
{
    typedef VOID(WINAPI * StackLimits)(PULONG_PTR low, PULONG_PTR high);
    static StackLimits limits = (StackLimits)(void*)GetProcAddress(
        GetModuleHandleA("kernel32.dll"), "GetCurrentThreadStackLimits");
    volatile char marker = 0;
    ULONG_PTR low = 0, high = 0;
    if (limits) {
        limits(&low, &high);
    } else {
        MEMORY_BASIC_INFORMATION info = {};
        VirtualQuery((const void*)&marker, &info, sizeof(info));
        low = (ULONG_PTR)info.AllocationBase;
        high = (ULONG_PTR)info.BaseAddress + info.RegionSize;
    }
    *lowest = (uintptr_t)low;
    *highest = (uintptr_t)high;
}

// The object's part of the class a parameter or result is declared with;
// null when the object is of no such class. Most objects passed are of the
// declared class itself, their own part, without a search of the parts.
inline PObject* PartOfClass(PObject* object, const PObjectDefinition* cls)
{
    if (cls && object->GetDefinition() == cls)
        return object;
    return object->IsKindOf(cls) ? object->FindPart(cls) : nullptr;
}

// The argument types a known call passes itself (see EnterKnown): a
// number, or an object as PassArgument passes any type but the texts
// (which take temporaries).
inline bool IsKnownArgType(ClassTypeCode type)
{
    return type != TYPE_STRING && type != TYPE_UNISTRING;
}

// A result whose cell ClearResult empties as an Integer's, with one store:
// an Integer, an object (a null) or none.
inline bool IsClearedAsInteger(ClassTypeCode type)
{
    return type != TYPE_FLOAT && type != TYPE_STRING && type != TYPE_UNISTRING;
}

}  // namespace

// ---------------------------------------------------------------- running

// A script's runaway recursion ends the program, never the process: each
// call first looks at how much of the thread's stack is left. Nested calls
// of one object stop at the recursion limit long before; this guards calls
// that go from object to object (a walk down a long list of objects). The
// floor is kept per thread, so a frame used from another thread finds its own.
bool PObjStruct::_PFunction::BelowStackFloor(uintptr_t at)
{
    // Threads' stacks do not overlap: an address outside the stack the
    // floor was taken from is another thread's, without a system call to
    // ask which thread runs.
    if (at < m_stackLow || at >= m_stackHigh) {
        StackBounds(&m_stackLow, &m_stackHigh);
        // A margin for the code below the interpreter: a quarter of a small
        // stack, 256 KB of a large one.
        uintptr_t margin = (m_stackHigh - m_stackLow) / 4;
        if (margin > 256 * 1024)
            margin = 256 * 1024;
        m_stackFloor = m_stackLow + margin;
    }
    return at < m_stackFloor;
}

// What every call's start does first: the stack looked at, the frame busy
// and its locals made. False when the call cannot start (nothing is left
// to undo then).
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::StartCall(uintptr_t at)
{
    if (StackNearlyExhausted(at)) {
#if MIVOKA_DIAGNOSTIC
        m_app->RaiseRunError(3023);
#else
        m_app->NoteStop(3023, SString(""), SString(""));
#endif
        m_app->Quit();
        return false;
    }
    m_busy = true;
    m_runAt = at;
    if (m_autoSlots && !CreateLocals()) {
        // The locals made before the failing one go again at once.
        DeleteLocals();
        m_busy = false;
        return false;
    }
    return true;
}

// A call's start: the frame busy, its locals made and its parameters set.
// False when the call cannot start (nothing is left to undo then).
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::Enter(ArgCell* args, void** result,
                                                                 PObject* caller, SValue* out,
                                                                 uintptr_t at)
{
    if (!StartCall(at))
        return false;
    if (m_ownHeld)
        ReleaseOwnValues();
    int count = PObject::GetArgCount(args);
    if (count > m_paramCount)
        count = m_paramCount;
    // The arguments were found alive when their variables were read, on
    // the caller's line: no deletion of theirs comes between.
    const unsigned long knownAt = LineStamp();
    for (int i = 0; i < count; i++)
        m_slots.Get(i)->HoldSince((PObject*)CellToPointer(args[i + 1]), knownAt);
    m_intsHeld = !m_frameInts;
    if (m_frameInts)
        TakeParamInts(args, count);
    m_passed = count;
    m_caller = caller;
    m_result = result;
    m_out = out;
    return true;
}

// Enter for a call whose arguments match its parameters, each an Integer,
// a Float or an object, at most CACHED_ARGS of them (m_knownParams): the
// numbers go straight into holders of the frame's own, which its parameters
// keep from call to call, the objects' parts (found by TakeKnownObjects) into
// their parameters, so neither the caller's temporaries nor the argument
// block are written.
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::EnterKnown(const SValue* values,
                                                                      PObject* const* parts,
                                                                      int count, SValue* out,
                                                                      uintptr_t at)
{
    // Written before the holders: a frame that holds its own values has
    // them as such a call leaves them (see StartIntsCall).
    m_intsHeld = true;
    m_passed = 0;
    m_caller = nullptr;
    m_result = nullptr;
    if (!m_ownHeld && !HoldOwnValues())
        return false;
    if (!StartCall(at))
        return false;
    if (!(m_objectParams | m_floatParams)) {
        for (int i = 0; i < count; i++) {
            m_ints[i] = values[i].GetInteger();
            if (WritesParamHolder(i))
                static_cast<PObjInt*>(m_ownValues[i])->SetValue(m_ints[i]);
        }
    } else {
        for (int i = 0; i < count; i++) {
            if (m_objectParams >> i & 1) {
                m_slots.Get(i)->SetHeldObject(parts[i]);
            } else if (m_floatParams >> i & 1) {
                static_cast<PObjFloat*>(m_ownValues[i])->SetValue(values[i].GetFloat());
            } else {
                m_ints[i] = values[i].GetInteger();
                if (WritesParamHolder(i))
                    static_cast<PObjInt*>(m_ownValues[i])->SetValue(m_ints[i]);
            }
        }
    }
    m_out = out;
    return true;
}

// Whether the frame's own holders serve a call from the caller's lines
// (diagnostic build: on the thread that made them, see HoldOwnValues); else
// CallKnownFrame makes the call.
inline bool PObjStruct::_PFunction::OwnValuesServe(const _PFunction& caller) const
{
#if MIVOKA_DIAGNOSTIC
    return m_ownThread == caller.m_threadId;
#else
    (void)caller;
    return true;
#endif
}

// Whether a known call writes the Integer parameter's holder: one read
// from it, or (diagnostic build) any, which the debugger shows and the
// reads check.
inline bool PObjStruct::_PFunction::WritesParamHolder(int i) const
{
    return MIVOKA_DIAGNOSTIC || !(m_frameInts >> i & 1);
}

// The values of the Integer parameters whose reads take m_ints, from
// the holders a call of another kind passed: each holds its value for the
// whole call (the caller's temporary, which nothing else writes while its
// callee runs, and the lines never take it). A parameter not passed, or
// passed as anything but an Integer, leaves every read to the holders, for
// their records.
void PObjStruct::_PFunction::TakeParamInts(const ArgCell* args, int count)
{
    for (int i = 0; i < m_paramCount; i++) {
        if (!(m_frameInts >> i & 1))
            continue;
        const PObject* holder = i < count ? (const PObject*)CellToPointer(args[i + 1]) : nullptr;
        if (!holder || holder->GetTypeCode() != TYPE_INTEGER)
            return;
        m_ints[i] = static_cast<const PObjInt*>(holder)->GetValue();
    }
    m_intsHeld = true;
}

// Which parameters a known call passes (see EnterKnown): an Integer or a
// Float one into the frame's own holder, one of a class (as PassArgument's
// objects) as the passed object's part.
void PObjStruct::_PFunction::FindKnownParams()
{
    m_knownParams =
        m_paramCount <= _PCode::CACHED_ARGS && m_paramCount <= m_class->GetSlotCount(m_row);
    m_objectParams = 0;
    m_floatParams = 0;
    for (int i = 0; m_knownParams && i < m_paramCount; i++) {
        PObjectInfo* slot = m_class->GetSlot(m_row, i);
        const ClassTypeCode type = slot->GetTypeCode();
        if (slot->IsAutoCreate() || !IsKnownArgType(type)) {
            m_knownParams = false;
        } else if (type == TYPE_FLOAT) {
            m_floatParams |= (uint8_t)(1 << i);
        } else if (type != TYPE_INTEGER) {
            m_objectParams |= (uint8_t)(1 << i);
            m_paramClasses[i] = slot->GetDefinition();
        }
    }
    FindQuickLeave();
}

// Frames built plain end every call the general way.
void PObjStruct::_PFunction::FindQuickLeave()
{
    const bool quick = (!m_autoSlots || m_localsInFrame) && !PlainItems();
    m_quickLeave = quick && !m_objectParams;
    m_quickObjectsLeave = quick && m_objectParams;
    m_intsOnly = TakesIntsOnly();
    m_intsAndObjects = TakesIntsAndObjects();
}

// The Integer parameters of a known call whose lines only read them (every
// item naming one pushes its value; none takes its holder, which alone
// could change it or hand it on): their reads take the value EnterKnown
// wrote into the frame, and their holders, which nothing reads during such
// a call, are not written. A call of another kind passes holders of its
// own, whose values Enter copies (TakeParamInts). The plain items read the
// holders. The diagnostic build still writes the holders, which its
// debugger shows, and checks each holder where the item reads it: the
// value comes from the frame, the holder's check from the holder.
void PObjStruct::_PFunction::FindParamReads()
{
    if (!m_knownParams || PlainItems())
        return;
    const int itemCount = m_lineStart[m_lineCount];
    for (int i = 0; i < m_paramCount; i++) {
        if ((m_objectParams | m_floatParams) >> i & 1)
            continue;
        const int var = VarIndex(m_slots.Get(i));
        bool readOnly = var >= 0;
        for (int k = 0; readOnly && k < itemCount; k++)
            readOnly = m_items[k].var != var || m_items[k].opcode == OP_INT_VARIABLE;
        if (!readOnly)
            continue;
        m_frameInts |= (uint8_t)(1 << i);
        MarkIntItems(var, &_PCode::param, i, H_INT_PARAMETER);
    }
}

// The number parameters hold the frame's own holders (made at the first
// such call), the object ones nothing yet; false when a holder cannot be
// made. In the diagnostic build the holders serve the thread that made
// them: that thread's end takes their liveness, and the reads' checks
// would refuse them, so a call on another thread makes its own.
bool PObjStruct::_PFunction::HoldOwnValues()
{
#if MIVOKA_DIAGNOSTIC
    const uint32_t thread = GetCurrentThreadId();
    if (m_ownThread != thread) {
        for (int i = 0; i < m_paramCount; i++)
            m_slots.Get(i)->SetHeldObject(nullptr);
        for (int i = 0; i < _PCode::CACHED_ARGS; i++) {
            delete m_ownValues[i];
            m_ownValues[i] = nullptr;
        }
        m_ownThread = thread;
    }
#endif
    for (int i = 0; i < m_paramCount; i++) {
        if ((m_objectParams >> i & 1) || m_ownValues[i])
            continue;
        m_ownValues[i] = m_floatParams >> i & 1 ? m_app->NewFloat() : m_app->NewInteger();
        if (!m_ownValues[i])
            return false;
    }
    const unsigned long knownAt = LineStamp();
    for (int i = 0; i < m_paramCount; i++)
        m_slots.Get(i)->HoldSince(m_ownValues[i], knownAt);
    m_ownHeld = true;
    return true;
}

// A call of any other kind passes objects of its caller's: the parameters
// start empty again, as they are between calls.
void PObjStruct::_PFunction::ReleaseOwnValues()
{
    for (int i = 0; i < m_paramCount; i++)
        m_slots.Get(i)->SetHeldObject(nullptr);
    m_ownHeld = false;
}

// A call's end after Enter or EnterKnown: the passed objects and the
// locals go, the frame is idle.
inline bool PObjStruct::_PFunction::Leave(bool ok)
{
    for (int i = 0; i < m_passed; i++)
        m_slots.Get(i)->SetHeldObject(nullptr);
    ReleaseParamObjects();
    if (m_autoSlots && !m_localsHeld && !DeleteLocals())
        ok = false;
    SetIdle();
#if MIVOKA_DIAGNOSTIC
    if (m_app->IsDebugMode())
        m_app->EndStepIn(this);
#endif
    return ok;
}

inline bool PObjStruct::_PFunction::Run(ArgCell* args, void** result, PObject* caller, SValue* out)
{
    char here = 0;
    if (!Enter(args, result, caller, out, (uintptr_t)&here))
        return false;
    return Leave(RunLines());
}

// Whether a call of the object may run: false with the call's answer when
// the program stopped, the object waits for its deletion (only its
// destructor still runs) or the recursion limit is reached.
inline bool PObjStruct::MayCall(uint16_t memberIndex, bool* answer)
{
    PApp* app = GetDefinition() ? GetDefinition()->GetApp() : nullptr;
    *answer = true;
    if (!app || !app->IsRunning())
        return false;
    PObjStruct* root = Root();
    if (root->IsOwnDeletionPending() && memberIndex != GetDefinition()->GetDestructorIndex())
        return false;
    if (root->m_activeCalls >= app->GetRecursionLimit()) {
#if MIVOKA_DIAGNOSTIC
        app->RaiseRunError(3023, GetDefinition()->GetName().GetBuffer());
#else
        app->NoteStop(3023, GetDefinition()->GetName(), SString(""));
#endif
        *answer = false;
        return false;
    }
    return true;
}

// MayCall's answer for a call of the frame's function on target, whose
// root part is root, in line for the commonest case (the program runs, no
// deletion waits, the limit is far): anything else asks MayCall itself,
// for its record.
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::MayEnter(PObjStruct* target,
                                                                   PObjStruct* root, int member,
                                                                   bool* answer)
{
    if (m_app && m_app->IsRunning() && !root->IsOwnDeletionPending() &&
        root->m_activeCalls < m_app->GetRecursionLimit()) {
        *answer = true;
        return true;
    }
    return target->MayCall((uint16_t)member, answer);
}

// The frame a call runs in, counted as an active call until EndCall: a
// recursive call of the same function runs in a frame of its own, kept
// with the frame for the next call at that depth.
inline PObjStruct::_PFunction* PObjStruct::TakeFrame(_PFunction* frame)
{
    if (frame->IsBusy())
        frame = frame->GetNestedFrame();
    if (frame)
        Root()->m_activeCalls++;
    return frame;
}

inline void PObjStruct::EndCall()
{
    Root()->m_activeCalls--;
}

// Here beside Run and CallMember, both inlined, so that a call of another
// object's member nests few native calls.
inline bool PObjStruct::CallFrame(_PFunction* frame, uint16_t memberIndex, ArgCell* args,
                                  void** result, SValue* out, PObject* caller)
{
    bool answer;
    if (!MayCall(memberIndex, &answer))
        return answer;
    if (!frame)
        return PObject::Call(memberIndex, args, result, caller);
    frame = TakeFrame(frame);
    if (!frame)
        return false;
    bool ok = frame->Run(args, result, caller, out);
    EndCall();
    return ok;
}

bool PObjStruct::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    return CallFrame(FindFrame(memberIndex), memberIndex, args, result, nullptr, caller);
}

inline bool PObjStruct::_PFunction::RunLines()
{
    m_line = 0;
    const bool ok = ExecuteLines();
    if (!ok || !m_app->IsRunning())
        m_app->Quit();
    return ok;
}

// ---------------------------------------------------------------- calls

inline bool PObjStruct::_PFunction::PassInteger(long long value, int index, int counts[4])
{
    PObject* temporary = TakeTemporary(TEMP_INTEGER, counts[TEMP_INTEGER]++);
    if (!temporary)
        return false;
    static_cast<PObjInt*>(temporary)->SetValue(value);
    m_args[index + 1] = PointerToCell(temporary);
    return true;
}

// What a call's cell reads when the callee returns nothing: the type's
// empty value, as the result cell's zero would give. Inline: every call of
// a source function clears its cell, an Integer's with one store.
[[gnu::always_inline]] inline void PObjStruct::_PFunction::ClearResult(ClassTypeCode type, SValue* out)
{
    switch (type) {
    case TYPE_FLOAT:
        out->SetFloat(0.0);
        break;
    case TYPE_STRING:
        out->SetEmptyString();
        break;
    case TYPE_UNISTRING:
        out->SetUniString(L"");
        break;
    default:
        out->SetInt(0);
        break;
    }
}

// A call of a source function comes back with the callee's frame entered in
// *entered, its call kept in it, for the caller's loop to run its lines (see
// H_CALL) and then end it through FinishCall.
PObjStruct::_PFunction::Step PObjStruct::_PFunction::CallMember(const _PCode& item,
                                                                _PFunction** entered)
{
    const int argCount = item.argCount;
    SValue* cells = m_stack + m_top - argCount - 1;   // receiver, then the arguments
    PObject* receiver = ObjectIn(cells[0]);
    int row = item.functionIndex;
    int member = item.memberIndex;
    PObject* caller = nullptr;

    if (item.memberKind == ROW_EVENT) {
        PObject* part = EventPart(item);
        PObject* owner = part ? part->GetOwner() : nullptr;
        int handler = owner ? part->GetBinding(row) : -1;
        if (handler >= 0) {
            receiver = owner;
            row = handler;
            member = owner->GetDefinition()->GetMemberIndex(handler);
            caller = m_object;
        } else if (m_app->IsModule() && m_object->GetHostCallback() &&
                   m_object->GetHostObject()) {
            return CallHost(item, row);
        }
    }
    if (!receiver)
        return Failed(3002, item);
    // A variable holds its object's part of the declared class. One of
    // another class stands where the object was: the object is gone, and
    // the pool gave its place to a new one.
    if (receiver != m_trusted &&
        (!IsAlive(receiver) || (!caller && item.cls && receiver->GetDefinition() != item.cls &&
                                !receiver->IsKindOf(item.cls)))) {
        // The object is gone: the call names its class and member as compiled.
        const PObjectDefinition* target = caller ? nullptr : item.basePart ? item.basePart : item.cls;
        Fail(3010, item, target, target ? item.functionIndex : -1);
        return STEP_FAIL;
    }
    // A virtual call of an object of one part (most calls) runs the row
    // itself, without the search of a part that overrides it.
    PObject* const called = receiver;
    if (!caller && (item.basePart || (item.isVirtual && receiver->GetDerivedPart())))
        receiver = DispatchPart(item, receiver, &row, &member);
    if (!receiver)
        return Failed(3002, item);
#if MIVOKA_DIAGNOSTIC
    if (!IsAlive(receiver))
        return Failed(3010, item);
#endif

    // The argument block was sized by the compiler's largest call.
    if (argCount + 1 > m_argSize)
        return Failed(3011, item);
    // A built-in member with a shortcut reads its arguments from the cells
    // and writes its result into the receiver's; no script code runs, and
    // after it only a program stopped meanwhile has to be seen to.
    if (!caller && receiver == ObjectIn(cells[0])) {
        if (PDirectMember direct = DirectMember(item, receiver)) {
            if (direct(receiver, cells, argCount)) {
                m_top -= argCount;
                return m_app->IsRunning() ? STEP_NEXT : STEP_END_LINE;
            }
        }
    }
    int counts[4] = {0, 0, 0, 0};
    m_args[0] = argCount;
    const bool cached = item.argClass == receiver->GetDefinition() && item.argRow == row;
    if (!cached)
        item.argClass = nullptr;   // the types are filled again below
    for (int i = 0; i < argCount; i++) {
        // An Integer argument of a row called before, the commonest, is
        // passed here without the general path's call.
        if (cached && i < _PCode::CACHED_ARGS && item.argTypes[i] == TYPE_INTEGER) {
            if (!PassInteger(cells[i + 1].GetInteger(), i, counts))
                return STEP_FAIL;
            continue;
        }
        if (!PassArgument(item, receiver, row, i, counts))
            return STEP_FAIL;
    }
    if (!cached && argCount <= _PCode::CACHED_ARGS) {
        item.argClass = receiver->GetDefinition();
        item.argRow = row;
    }

    // The receiver's cell takes the result: a frame of a source class
    // writes it there itself, any other callee through the result cell.
    m_top -= argCount;
    SValue& out = cells[0];
    if (_PFunction* frame = DirectFrame(item, receiver, member)) {
        ClearResult(item.returnType, &out);
        PObjStruct* target = static_cast<PObjStruct*>(receiver);
        bool answer;
        if (!target->MayCall((uint16_t)member, &answer))
            return AfterCallOf(item, receiver, row, caller, answer);
        frame = target->TakeFrame(frame);
        if (!frame)
            return AfterCallOf(item, receiver, row, caller, false);
        if (!frame->Enter(m_args, nullptr, caller, &out, m_runAt - kCallStack)) {
            target->EndCall();
            return AfterCallOf(item, receiver, row, caller, false);
        }
        frame->m_site = CallSite{receiver, caller, target->Root(), row};
        *entered = frame;
        NoteKnownFrame(item, called, receiver, row, member, caller);
        return STEP_NEXT;
    }
    ResultCell cell;
    cell.asInt = 0;
    void* result = nullptr;
    switch (item.returnType) {
    case TYPE_FLOAT:
        cell.asFloat = 0.0;
        result = &cell;
        break;
    case TYPE_STRING:
    case TYPE_UNISTRING:
        break;
    case TYPE_VOID:
        out.SetInt(0);
        break;
    default:
        result = &cell;
        break;
    }

    bool ok = receiver->Call((uint16_t)member, m_args, &result, caller);
    if (ok && m_app->IsRunning())
        TakeResult(item.returnType, result, cell, &out);
    else
        FreeText(item.returnType, result);
    return AfterCallOf(item, receiver, row, caller, ok);
}

inline void PObjStruct::_PFunction::ReleaseParamObjects()
{
    if (!m_objectParams || !m_ownHeld)
        return;
    for (int i = 0; i < m_paramCount; i++) {
        if (m_objectParams >> i & 1)
            m_slots.Get(i)->SetHeldObject(nullptr);
    }
}

inline void PObjStruct::_PFunction::SetIdle()
{
    m_busy = false;
    if (m_home)
        m_home->m_nestedHint = m_depth;
}

inline bool PObjStruct::_PFunction::IsQuickLeave() const
{
    return m_quickLeave && MayLeaveQuickly();
}

// IsQuickLeave for a frame whose parameters take objects, which it lets go
// of as Leave does when the answer is yes. Apart from IsQuickLeave, whose
// frames (every Integer recursion's) need no look at the parameters.
inline bool PObjStruct::_PFunction::LeavesObjectsQuickly()
{
    if (!m_quickObjectsLeave || !MayLeaveQuickly())
        return false;
    ReleaseParamObjects();
    return true;
}

// Whether Leave would have nothing to do but what the quick leave does.
inline bool PObjStruct::_PFunction::MayLeaveQuickly() const
{
#if MIVOKA_DIAGNOSTIC
    // Leave's work besides: locals to delete, and the debugger's step out
    // of the frame (its end while stepping goes the general way).
    if ((m_autoSlots && !m_localsHeld) || m_app->IsDebugMode())
        return false;
#endif
    return !m_passed && m_app->IsRunning() && !m_site.root->IsOwnDeletionPending();
}

// The end of a call whose frame the caller's loop ran.
inline PObjStruct::_PFunction::Step PObjStruct::_PFunction::FinishCall(
    const _PCode& item, _PFunction* callee, bool ok)
{
    const CallSite& site = callee->m_site;
    ok = callee->Leave(ok);
    site.root->m_activeCalls--;
    // AfterCallOf's answer for the commonest end, without its call.
    if (ok && m_app->IsRunning() && !site.root->IsOwnDeletionPending())
        return STEP_NEXT;
    return AfterCallOf(item, site.receiver, site.row, site.caller, ok);
}

// A call that CallMember ran in the receiver's own frame, in the commonest
// shape: no event, no base part named, number and object arguments only
// (see IsKnownArgType), the row the item names or an override the call
// site's dispatch cache holds. The next call of a receiver (called) of
// that class takes CallKnownFrame.
void PObjStruct::_PFunction::NoteKnownFrame(const _PCode& item, PObject* called,
                                            PObject* receiver, int row, int member,
                                            PObject* caller) const
{
    item.frameClass = nullptr;
    if (caller || item.memberKind == ROW_EVENT || item.basePart)
        return;
    if ((row != item.functionIndex || member != item.memberIndex) && !item.dispatch)
        return;
    if (item.argCount > _PCode::CACHED_ARGS || item.argClass != receiver->GetDefinition() ||
        item.argRow != row)
        return;
    for (int i = 0; i < item.argCount; i++) {
        if (!IsKnownArgType(item.argTypes[i]))
            return;
    }
    item.frameClass = called->GetDefinition();
}

// The idle frame after the calling frame's depth, when the call is the
// running function calling itself (a recursion's every call): the frames
// of a home frame's depths end in the order opposite to their start, so
// it is the next one kept; null for any other case (GetNestedFrame then).
inline PObjStruct::_PFunction* PObjStruct::_PFunction::NextDepthFrame(_PFunction* home)
{
    if (this != home && m_home != home)
        return nullptr;
    _PFunction* frame = m_deeper;
    if (!frame || frame->m_busy)
        return nullptr;
    home->m_nestedHint = frame->m_depth + 1;
    return frame;
}

// The parts a known call passes for the callee's object parameters, with
// PassArgument's checks: false, with nothing done, when one of them would
// fail (CallMember then fails the call as it does). The callee may keep
// an object (an array does): each is marked once all are found.
inline bool PObjStruct::_PFunction::TakeKnownObjects(const _PFunction& callee,
                                                     const SValue* values, PObject** parts)
{
    for (int i = 0; i < callee.m_paramCount; i++) {
        if (!(callee.m_objectParams >> i & 1))
            continue;
        PObject* object = ObjectIn(values[i]);
        if (!IsAlive(object))
            return false;
        parts[i] = object ? PartOfClass(object, callee.m_paramClasses[i]) : nullptr;
        if (object && !parts[i])
            return false;
    }
    for (int i = 0; i < callee.m_paramCount; i++) {
        if ((callee.m_objectParams >> i & 1) && parts[i])
            parts[i]->SetReferenced();
    }
    return true;
}

// A frame whose known calls pass Integers only, every one read from the
// frame (m_ints), with no locals but the frame's own Integers (whose
// holders nothing reads): such a call writes nothing but the frame's own
// fields. The diagnostic build reads every parameter from its holder, one
// of the frame's own (m_ownValues), which such a call writes.
inline bool PObjStruct::_PFunction::TakesIntsOnly() const
{
    return m_lines && m_knownParams && !(m_objectParams | m_floatParams) &&
           (MIVOKA_DIAGNOSTIC || m_frameInts == (uint8_t)((1u << m_paramCount) - 1)) &&
           (!m_autoSlots || m_localsInFrame) && !PlainItems();
}

// The part that runs a noted call's row on receiver: the receiver itself,
// alive and of the noted class, or the overriding part the call site's
// dispatch cache holds, with its row and member (the diagnostic build
// checks that part as CallMember does); null when the call must take the
// general way.
[[gnu::always_inline]] inline PObject* PObjStruct::_PFunction::KnownCallPart(const _PCode& item,
                                                                            PObject* receiver,
                                                                            int* row, int* member)
{
    if (!receiver || receiver->GetDefinition() != item.frameClass ||
        (receiver != m_trusted && !IsAlive(receiver)))
        return nullptr;
    *row = item.functionIndex;
    *member = item.memberIndex;
    if (!item.isVirtual || !receiver->GetDerivedPart())
        return receiver;
    receiver = CachedDispatch(item, receiver, row, member);
#if MIVOKA_DIAGNOSTIC
    if (receiver && !IsAlive(receiver))
        return nullptr;
#endif
    return receiver && IsSourceObject(receiver) ? receiver : nullptr;
}

// CallMember's path for a call noted by NoteKnownFrame, on a live receiver
// of the noted class whose row is not overridden: the same steps in the
// same order, without the looks that the note answers. False, with
// nothing done, when the call is not such a call (CallMember then makes
// it); true with the step otherwise.
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::CallKnownFrame(const _PCode& item,
                                                                          _PFunction** entered,
                                                                          Step* step)
{
    const int argCount = item.argCount;
    SValue* cells = m_stack + m_top - argCount - 1;
    PObject* const called = ObjectIn(cells[0]);
    if (argCount + 1 > m_argSize)
        return false;
    int row, member;
    PObject* const receiver = KnownCallPart(item, called, &row, &member);
    if (!receiver)
        return false;
    PObjStruct* target = static_cast<PObjStruct*>(receiver);
    // A recursion's call is of the running row of the running part, whose
    // home frame the running frame knows.
    _PFunction* frame = target == m_object && member == m_memberIndex ? (m_home ? m_home : this)
                                                                      : target->FindFrame(member);
    if (!frame || frame->m_returnType != item.returnType || !frame->m_knownParams ||
        argCount != frame->m_paramCount)
        return false;
    PObject* parts[_PCode::CACHED_ARGS];
    // Read before the objects' checks: they were alive at this count at
    // least, and the callee's reads of them need not look again while it
    // holds.
    const unsigned long checkedAt = LineStamp();
    if (frame->m_objectParams && !TakeKnownObjects(*frame, cells + 1, parts))
        return false;

    m_top -= argCount;
    SValue& out = cells[0];
    ClearResult(item.returnType, &out);
    PObjStruct* const root = target->Root();
    bool answer;
    if (!frame->MayEnter(target, root, member, &answer)) {
        *step = AfterCallOf(item, receiver, row, nullptr, answer);
        return true;
    }
    if (frame->m_busy) {
        _PFunction* next = NextDepthFrame(frame);
        frame = next ? next : frame->GetNestedFrame();
    }
    if (!frame) {
        *step = AfterCallOf(item, receiver, row, nullptr, false);
        return true;
    }
    root->m_activeCalls++;
    // Holders of another thread's are made anew (HoldOwnValues).
    if (!frame->OwnValuesServe(*this))
        frame->m_ownHeld = false;
    // Before the start, which may fail once the frame holds its own values.
    frame->m_site = CallSite{receiver, nullptr, root, row};
    if (!frame->EnterKnown(cells + 1, parts, argCount, &out, m_runAt - kCallStack)) {
        root->m_activeCalls--;
        *step = AfterCallOf(item, receiver, row, nullptr, false);
        return true;
    }
    for (int i = 0; frame->m_objectParams >> i; i++) {
        if (!(frame->m_objectParams >> i & 1))
            continue;
#if MIVOKA_DIAGNOSTIC
        // Only an object of this thread: the callee's read of another
        // thread's still looks, and refuses it.
        frame->m_slots.Get(i)->HoldSince(parts[i], checkedAt);
        NoteFoundAlive(frame->m_slots.Get(i), parts[i], checkedAt);
#else
        frame->m_slots.Get(i)->SetAliveAt(checkedAt);
#endif
    }
    if (target == m_object && member == m_memberIndex) {
        if (!item.recursion)
            NoteRecursion(item, *frame, called);
    } else if (!item.intsCall && !item.objectsCall) {
        item.intsCall = frame->m_intsOnly;
        item.objectsCall = frame->m_intsAndObjects;
    }
    *entered = frame;
    *step = STEP_NEXT;
    return true;
}

// After a known call of the running row on the running part (receiver as
// the call found it): whether the item may take EnterRecursion from now on
// (see _PCode::recursion).
void PObjStruct::_PFunction::NoteRecursion(const _PCode& item, const _PFunction& frame,
                                           PObject* receiver) const
{
    const bool quick = receiver == m_object && !(item.isVirtual && receiver->GetDerivedPart()) &&
                       IsClearedAsInteger(frame.m_returnType);
    item.recursion = quick && !frame.m_autoSlots && frame.TakesIntsOnly();
    // A walk's locals are most often Integers kept in the frame ("half",
    // "i" of a merge sort), which EnterObjectRecursion starts at 0.
    item.objectRecursion = quick && frame.TakesIntsAndObjects();
}

// What can change between two calls that EnterRecursion or EnterIntsCall
// makes of the frame: the program runs, no deletion of the receiver
// waits, the recursion limit and the stack floor are not reached.
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::MayEnterQuickly(_PFunction* frame,
                                                                         PObjStruct* root,
                                                                         uintptr_t at)
{
    return m_app->IsRunning() && !root->IsOwnDeletionPending() &&
           root->m_activeCalls < m_app->GetRecursionLimit() && !frame->StackNearlyExhausted(at);
}

// MayEnterQuickly for a known call's frame of another depth or row, whose
// locals' holders must also still be the frame's own.
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::MayEnterKnownQuickly(_PFunction* frame,
                                                                              PObjStruct* root,
                                                                              uintptr_t at)
{
    return MayEnterQuickly(frame, root, at) && (!frame->m_autoSlots || frame->LocalHoldersKept());
}

// The start of such a call on this idle frame: EnterKnown's steps for a
// frame that TakesIntsOnly, its locals' holders made before (m_localsHeld).
// A recursion's frame (recursion) has no locals and a result whose cell is
// cleared as an Integer's (an Integer, an object or none): its slots' line
// stays untouched and its result needs no look at the type.
// out: the cell that takes the result; the caller writes the arguments
// into m_ints. Only what differs from call to call is written: a frame that
// holds its own values (m_ownHeld) was last started by EnterKnown or here
// (Enter lets the values go), which left it with no holders passed, no
// caller or result pointer and its Integer parameters read from m_ints, and
// CallKnownFrame gave it its site: the frame's own part, root and row, as
// every such call of the frame has them.
[[gnu::always_inline]] inline void PObjStruct::_PFunction::StartIntsCall(const _PFunction& caller,
                                                                       const _PCode& item,
                                                                       SValue* out,
                                                                       PObjStruct* root,
                                                                       uintptr_t at,
                                                                       bool recursion)
{
#if MIVOKA_DIAGNOSTIC
    // The callee's thread checks compare with the thread that runs the lines.
    m_threadId = caller.m_threadId;
#else
    (void)caller;
#endif
    root->m_activeCalls++;
    m_busy = true;
    m_runAt = at;
    if (!recursion && m_autoSlots)
        ClearLocalInts();
    m_out = out;
    if (recursion)
        out->SetInt(0);
    else
        ClearResult(item.returnType, out);
}

// The Integer locals kept in the frame at a call's start, as their holders
// would start.
[[gnu::always_inline]] inline void PObjStruct::_PFunction::ClearLocalInts()
{
    // A store at a time: the compiler made a call of memset of the loop,
    // which cost more than the one or two locals of a small function.
    volatile long long* const slots = m_ints + LOCALS_AT;
    for (int i = 0; i < m_localIntCount; i++)
        slots[i] = 0;
}

// A quick call's Integer argument into the frame's slot, and in the
// diagnostic build, whose debugger shows the parameters, into its holder.
[[gnu::always_inline]] inline void PObjStruct::_PFunction::TakeIntArg(int i, long long value)
{
    m_ints[i] = value;
#if MIVOKA_DIAGNOSTIC
    static_cast<PObjInt*>(m_ownValues[i])->SetValue(value);
#endif
}

// CallKnownFrame's call for an item it marked (NoteRecursion), with only
// the checks whose answer can change between calls: the receiver's cell
// still holds the running part, the next depth's frame is idle and holds
// its own values, and MayEnterQuickly. Null, with nothing done, when one of
// them fails: CallKnownFrame then makes the call, or its record.
[[gnu::always_inline]] inline PObjStruct::_PFunction* PObjStruct::_PFunction::EnterRecursion(
    const _PCode& item, SValue* cells)
{
    if (ObjectIn(cells[0]) != m_object)
        return nullptr;
    _PFunction* const frame = EnterDepth(item, cells);
    if (frame) {
        for (int i = 0; i < item.argCount; i++)
            frame->TakeIntArg(i, cells[i + 1].GetInteger());
    }
    return frame;
}

// EnterRecursion on a receiver known to be the running part, with the
// arguments left for the caller to write into the frame's m_ints;
// out: the receiver's cell, which takes the result.
[[gnu::always_inline]] inline PObjStruct::_PFunction* PObjStruct::_PFunction::EnterDepth(
    const _PCode& item, SValue* out)
{
    _PFunction* const home = m_home ? m_home : this;
    _PFunction* const frame = m_deeper;
    PObjStruct* const root = m_object->Root();
    const uintptr_t at = m_runAt - kCallStack;
    if (!frame || frame->m_busy || !frame->m_ownHeld || !home->m_busy ||
        !frame->OwnValuesServe(*this) || !MayEnterQuickly(frame, root, at))
        return nullptr;
    home->m_nestedHint = frame->m_depth + 1;
    frame->StartIntsCall(*this, item, out, root, at, true);
    return frame;
}

// The same for an item CallKnownFrame marked as a call of a frame that
// TakesIntsOnly (_PCode::intsCall): the receiver is alive and of the noted
// class, the part that runs the row (an override the call site's dispatch
// cache holds) has a frame of it that takes Integers only, returns what
// the call expects and takes its arguments, idle with its own values and
// its locals' holders; and MayEnterQuickly.
[[gnu::always_inline]] inline PObjStruct::_PFunction* PObjStruct::_PFunction::EnterIntsCall(
    const _PCode& item, SValue* cells)
{
    _PFunction* const frame = EnterIntsCallOn(item, ObjectIn(cells[0]), cells);
    if (frame) {
        for (int i = 0; i < item.argCount; i++)
            frame->TakeIntArg(i, cells[i + 1].GetInteger());
    }
    return frame;
}

// The frame a quick call of item on called finds, by the looks both quick
// ways make (EnterIntsCallOn, PureCallOn): the call's known part, its frame
// of the call's shape, idle, with its own values and its locals' holders.
// *root: the part's root. Null for anything else.
[[gnu::always_inline]] inline PObjStruct::_PFunction* PObjStruct::_PFunction::IdleFrameOn(
    const _PCode& item, PObject* called, PObjStruct** root)
{
    int row, member;
    PObject* const receiver = KnownCallPart(item, called, &row, &member);
    if (!receiver)
        return nullptr;
    // An override's part is of the called part's object, whose root the
    // called part, of the class the call names, most often is itself.
    *root = static_cast<PObjStruct*>(called)->Root();
    PObjStruct* const target = static_cast<PObjStruct*>(receiver);
    _PFunction* const frame = target->FindFrame(member);
    if (!frame || frame->m_returnType != item.returnType || frame->m_paramCount != item.argCount ||
        frame->m_busy || !frame->m_ownHeld || (frame->m_autoSlots && !frame->m_localsHeld))
        return nullptr;
    return frame;
}

// EnterIntsCall on the receiver the call's receiver cell would hold, with
// the arguments left for the caller to write into the frame's m_ints;
// out: the receiver's cell, which takes the result.
[[gnu::always_inline]] inline PObjStruct::_PFunction* PObjStruct::_PFunction::EnterIntsCallOn(
    const _PCode& item, PObject* called, SValue* out)
{
    PObjStruct* root;
    _PFunction* const frame = IdleFrameOn(item, called, &root);
    return frame && EnterIdleIntsFrame(frame, item, root, out) ? frame : nullptr;
}

// EnterIntsCallOn's steps after IdleFrameOn found the frame (on the part
// whose root is root): a caller that tried the frame's pure form first
// enters it without a second look for it.
[[gnu::always_inline]] inline bool PObjStruct::_PFunction::EnterIdleIntsFrame(_PFunction* frame,
                                                                            const _PCode& item,
                                                                            PObjStruct* root,
                                                                            SValue* out)
{
    if (!frame->m_intsOnly || !frame->OwnValuesServe(*this))
        return false;
    const uintptr_t at = m_runAt - kCallStack;
    if (!MayEnterKnownQuickly(frame, root, at))
        return false;
    frame->StartIntsCall(*this, item, out, root, at, false);
    return true;
}

// The form of the frame IdleFrameOn found (on the part whose root is
// root), the one EnterIdleIntsFrame would enter, when it has one
// (see PPureForm) and the entry's every look answers as it would
// for the call: the frame idle with its own values and its locals'
// holders, the program running, no deletion waiting, the recursion limit
// and the stack floor not reached. Null for anything else, whose call
// (or record) the frame makes. The value takes no frame: nothing counts
// it as a call, as nothing can see the call while it runs.
[[gnu::always_inline]] inline const PPureForm* PObjStruct::_PFunction::PureFormOf(
    _PFunction* frame, PObjStruct* root)
{
    if (!frame->m_pure || !MayEnterKnownQuickly(frame, root, m_runAt - kCallStack))
        return nullptr;
    return frame->m_pure;
}

// The start EnterIntsCallOn made taken back, before the frame ran: a
// caller that could not give it its arguments makes the call item by item.
inline void PObjStruct::_PFunction::AbandonIntsCall()
{
    m_busy = false;
    m_site.root->m_activeCalls--;
}

// The frame that runs a call directly: the receiver's own frame of the row
// when it returns the type the call expects.
PObjStruct::_PFunction* PObjStruct::_PFunction::DirectFrame(const _PCode& item, PObject* receiver,
                                                            int member)
{
    if (!IsSourceObject(receiver))
        return nullptr;
    _PFunction* frame = static_cast<PObjStruct*>(receiver)->FindFrame(member);
    return frame && frame->m_returnType == item.returnType ? frame : nullptr;
}

// The step after a call: a failed callee's record completed, a program
// that stopped ends the line, a receiver deleted meanwhile goes now.
PObjStruct::_PFunction::Step PObjStruct::_PFunction::AfterCallOf(const _PCode& item,
                                                                 PObject* receiver, int row,
                                                                 PObject* caller, bool ok)
{
    if (!ok) {
        CompleteCallRecord(item, receiver, row, caller);
        return STEP_FAIL;
    }
    if (!m_app->IsRunning())
        return STEP_END_LINE;
    // A source object has work after a call only when a deletion waits.
    if (IsSourceObject(receiver) && !static_cast<PObjStruct*>(receiver)->IsDeletionPending())
        return STEP_NEXT;
    PObject::AfterCall(receiver);
    return STEP_NEXT;
}

// The part whose own event row the running function raises.
PObject* PObjStruct::_PFunction::EventPart(const _PCode& item)
{
    if (!item.basePart || m_object->GetDefinition() == item.basePart)
        return m_object;
    return m_object->FindBasePart(item.basePart);
}

// The part that runs the row: the part of a named base class, or, for a
// virtual call, the most derived part whose class overrides the row.
PObject* PObjStruct::_PFunction::DispatchPart(const _PCode& item, PObject* receiver, int* row,
                                              int* member)
{
    if (item.basePart) {
        if (receiver->GetDefinition() == item.basePart)
            return receiver;
        return receiver->FindBasePart(item.basePart);
    }
    if (!item.isVirtual)
        return receiver;
    if (PObject* part = CachedDispatch(item, receiver, row, member))
        return part;
    PObject* const called = receiver;
    for (PObject* derived = receiver->GetDerivedPart(); derived;
         derived = derived->GetDerivedPart()) {
        int overriding = derived->GetDefinition()->GetOverride(*row);
        if (overriding < 0)
            break;
        receiver = derived;
        *row = overriding;
        *member = derived->GetDefinition()->GetMemberIndex(overriding);
    }
    NoteDispatch(item, called, receiver, *row, *member);
    return receiver;
}

// The part, row and member a virtual call of the receiver's row ran before
// on an object of the same class; null when the call site has not met that
// class from that part. The chain of an object's parts follows its class,
// so the two classes stand for the search of GetOverride along it. A plain
// run of the diagnostic build searches at every call, the way its fast run
// is compared with.
PObject* PObjStruct::_PFunction::CachedDispatch(const _PCode& item, PObject* receiver, int* row,
                                                int* member)
{
#if MIVOKA_DIAGNOSTIC
    if (PlainItems())
        return nullptr;
#endif
    const PDispatchCache* cache = item.dispatch;
    if (!cache || cache->from != receiver->GetDefinition())
        return nullptr;
    const PObjectDefinition* top = receiver->GetTopPart()->GetDefinition();
    if (!top)
        return nullptr;
    for (const PDispatchCache::Way& way : cache->ways) {
        if (way.top != top)
            continue;
        PObject* part = receiver;
        for (int i = 0; part && i < way.steps; i++)
            part = part->GetDerivedPart();
        if (!part)
            return nullptr;
        *row = way.row;
        *member = way.member;
        return part;
    }
    return nullptr;
}

// What the search from the receiver (called) found, kept for the next call
// of an object of its class; a call site that meets more classes than it
// keeps replaces the oldest.
void PObjStruct::_PFunction::NoteDispatch(const _PCode& item, PObject* called, PObject* part,
                                          int row, int member)
{
    const PObjectDefinition* top = called->GetTopPart()->GetDefinition();
    if (!top || !called->GetDefinition())
        return;
    int steps = 0;
    for (PObject* at = called; at != part; at = at->GetDerivedPart()) {
        if (!at)
            return;
        steps++;
    }
    if (!item.dispatch)
        item.dispatch = new PDispatchCache();
    PDispatchCache* cache = item.dispatch;
    if (cache->from != called->GetDefinition()) {
        *cache = PDispatchCache();
        cache->from = called->GetDefinition();
    }
    cache->ways[cache->next] = PDispatchCache::Way{top, row, member, steps};
    cache->next = (cache->next + 1) % PDispatchCache::WAYS;
}

void PObjStruct::_PFunction::FreeText(ClassTypeCode type, void* result)
{
    if (type == TYPE_STRING)
        delete[] (char*)result;
    else if (type == TYPE_UNISTRING)
        delete[] (wchar_t*)result;
}

// A callee's result into the cell: texts arrive as new arrays that the
// interpreter takes over, numbers and objects in the result cell.
void PObjStruct::_PFunction::TakeResult(ClassTypeCode type, void* result, const ResultCell& cell,
                                        SValue* out)
{
    switch (type) {
    case TYPE_STRING:
        out->SetString((const char*)result);
        break;
    case TYPE_UNISTRING:
        out->SetUniString((const wchar_t*)result);
        break;
    case TYPE_FLOAT:
        out->SetFloat(cell.asFloat);
        break;
    case TYPE_VOID:
        break;
    default:
        out->SetInt(cell.asInt);
        break;
    }
    FreeText(type, result);
}

// The event of a module program's main object goes to the host's callback
// with the argument cells themselves.
PObjStruct::_PFunction::Step PObjStruct::_PFunction::CallHost(const _PCode& item, int row)
{
    const int argCount = item.argCount;
    SValue* cells = m_stack + m_top - argCount - 1;
    SArray<SValue*> args;
    PObject* part = EventPart(item);
    for (int i = 0; i < argCount; i++) {
        args.Add(&cells[i + 1]);
        // The host may keep an object it is given.
        PObjectInfo* param = part ? part->GetDefinition()->GetParam(row, i) : nullptr;
        PObject* object = ObjectIn(cells[i + 1]);
        if (param && param->GetDefinition() && !param->GetDefinition()->IsBasicValue() &&
            object && IsAlive(object))
            object->SetReferenced();
    }

    ResultCell cell;
    cell.asInt = 0;
    void* result = nullptr;
    if (item.returnType == TYPE_FLOAT)
        cell.asFloat = 0.0;
    if (item.returnType != TYPE_STRING && item.returnType != TYPE_UNISTRING &&
        item.returnType != TYPE_VOID)
        result = &cell;
    bool noHandler = false;
    bool ok = m_object->GetHostCallback()(m_object->GetHostObject(), row, &result, &args,
                                          &noHandler);
    // The arguments were read; the receiver's cell takes the result.
    m_top -= argCount;
    SValue& out = cells[0];
    if (item.returnType == TYPE_FLOAT)
        out.SetFloat(0.0);
    else
        out.SetInt(0);
    if (!ok) {
        FreeText(item.returnType, result);
        return noHandler ? STEP_NEXT : STEP_FAIL;
    }
    TakeResult(item.returnType, result, cell, &out);
    if (!m_app->IsRunning())
        return STEP_END_LINE;
    PObject::AfterCall(m_object);
    return STEP_NEXT;
}

// Argument i of a call into cell i + 1 of the frame's argument block: a
// value in the next temporary of its parameter's type, an object as its
// part of the parameter's class.
bool PObjStruct::_PFunction::PassArgument(const _PCode& item, PObject* receiver, int row,
                                          int index, int counts[4])
{
    const SValue& value = m_stack[m_top - item.argCount + index];
    PObjectDefinition* cls = receiver->GetDefinition();
    PObjectInfo* param = nullptr;
    ClassTypeCode type;
    if (item.argClass == cls && item.argRow == row) {
        type = item.argTypes[index];
    } else {
        param = cls->GetParam(row, index);
        if (!param)
            return Fail(3011, item, cls, row, index);
        type = param->GetTypeCode();
        if (index < _PCode::CACHED_ARGS)
            item.argTypes[index] = type;
    }
    PObject* temporary = nullptr;
    switch (type) {
    case TYPE_INTEGER:
        return PassInteger(value.GetInteger(), index, counts);
    case TYPE_FLOAT:
        temporary = TakeTemporary(TEMP_FLOAT, counts[TEMP_FLOAT]++);
        if (temporary)
            static_cast<PObjFloat*>(temporary)->SetValue(value.GetFloat());
        break;
    case TYPE_STRING:
        temporary = TakeTemporary(TEMP_STRING, counts[TEMP_STRING]++);
        if (temporary)
            AssignText(static_cast<PObjString*>(temporary)->Value(), value);
        break;
    case TYPE_UNISTRING:
        temporary = TakeTemporary(TEMP_UNISTRING, counts[TEMP_UNISTRING]++);
        if (temporary)
            static_cast<PObjUniString*>(temporary)->Value() = value.GetUniString();
        break;
    default: {
        PObject* object = ObjectIn(value);
        if (!IsAlive(object))
            return Fail(3010, item);
        if (!param)
            param = cls->GetParam(row, index);
        PObjectDefinition* declared = param->GetDefinition();
        if (!object) {
            m_args[index + 1] = PointerToCell(nullptr);
            return true;
        }
        PObject* part = PartOfClass(object, declared);
        if (!part)
            return Fail(3011, item, cls, row, index);
        // The callee may keep it (an array does).
        part->SetReferenced();
        m_args[index + 1] = PointerToCell(part);
        return true;
    }
    }
    if (!temporary)
        return false;
    m_args[index + 1] = PointerToCell(temporary);
    return true;
}

bool PObjStruct::_PFunction::Return(const _PCode& item)
{
    if (m_top > 0) {
        const SValue& value = m_stack[m_top - 1];
        switch (m_returnType) {
        case TYPE_VOID:
            break;
        case TYPE_UNISTRING: {
            const SUniString text = value.GetUniString();
            if (m_out)
                m_out->SetUniString(TextOf(text));
            else
                PObject::ReturnUniString(m_result, TextOf(text));
            break;
        }
        case TYPE_STRING: {
            // The cell ends with the frame: its text moves to the caller's.
            if (m_out) {
                m_stack[m_top - 1].MoveTextTo(*m_out);
                break;
            }
            const char* own = value.GetOwnText();
            SString text;
            if (!own) {
                text = value.GetString();
                own = TextOf(text);
            }
            PObject::ReturnString(m_result, own);
            break;
        }
        case TYPE_FLOAT:
            if (m_out)
                m_out->SetFloat(value.GetFloat());
            else
                PObject::ReturnFloat(m_result, value.GetFloat());
            break;
        case TYPE_INTEGER:
            if (m_out)
                m_out->SetInt(value.GetInteger());
            else
                PObject::ReturnInt(m_result, value.GetInteger());
            break;
        default: {
            PObject* object = ObjectIn(value);
            if (!IsAlive(object))
                return Fail(3010, item, m_returnClass);
            if (!object)
                break;
            PObject* part = PartOfClass(object, m_returnClass);
            if (!part)
                return Fail(3017, item, m_returnClass);
            part->SetReferenced();
            if (m_out)
                PushObject(*m_out, part);
            else
                PObject::ReturnObject(m_result, part);
            break;
        }
        }
    }
    GoToLine(item.jump);
    return true;
}

// ---------------------------------------------------------------- results

// An object "new" just made joins the frame's few found alive, at the count
// read before it was made when nothing was deleted since: the assignment
// that takes it ("node = new TreeNode") then finds it without a look.
inline void PObjStruct::_PFunction::NoteMade(const PObject* object, unsigned long before)
{
    if (!PlainItems() && LineStamp() == before)
        RememberAlive(object, before);
}

// Return's object case for a result of exactly the declared class into a
// caller whose lines run in the same loop: the caller's frame joins the
// object to its few found alive at the count this frame found it at, so
// the item that takes the result ("node.left = MakeTree(d - 1)") need not
// look again while nothing is deleted. Anything else, a gone object
// included, takes Return, with its checks and records.
inline bool PObjStruct::_PFunction::ReturnFoundObject(int top, bool toThisLoop)
{
    if (!toThisLoop || !m_out || top <= 0 || PlainItems() || !ReturnsObject())
        return false;
    PObject* object = ObjectIn(m_stack[top - 1]);
    if (!object || !IsNewestAlive(object) || object->GetDefinition() != m_returnClass)
        return false;
    ReturnAlive(object, m_aliveStamp);
    return true;
}

// Whether the function's result is an object (a number or a text is not).
inline bool PObjStruct::_PFunction::ReturnsObject() const
{
    switch (m_returnType) {
    case TYPE_VOID:
    case TYPE_INTEGER:
    case TYPE_FLOAT:
    case TYPE_STRING:
    case TYPE_UNISTRING: return false;
    default: return true;
    }
}

// The result of ReturnFoundObject's case, found alive at the stamp, into the
// caller's cell and among the caller's few found alive.
inline void PObjStruct::_PFunction::ReturnAlive(PObject* object, unsigned long stamp)
{
    if (!object->IsReferenced())
        object->SetReferenced();
    PushObject(*m_out, object);
    m_callerFrame->RememberAlive(object, stamp);
}
