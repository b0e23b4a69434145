// The interpreter: the execution frame of one function row of a source-class
// part and the executable items its compiled lines are made of. Included at
// the end of PObjStruct.h; not meant to be included on its own.
#pragma once

#include <stdint.h>

#include "ClassTypeCode.h"
#include "SArray.h"
#include "SValue.h"

class PApp;
class PPureForm;
class PCodeInfo;
class PObjectDefinition;
class PObjectInfo;
class PObjectRef;

// A virtual call's resolutions met at one call site, one way per class of
// object the call went to: the part of the object that runs the row (so
// many derived parts up from the receiver's part) and the row and member
// it runs there. A receiver's part and its object's class decide them, as
// the classes' chain of parts is fixed.
struct PDispatchCache {
    enum { WAYS = 4 };
    struct Way {
        const PObjectDefinition* top;   // the object's class (its top part's)
        int row;
        int member;
        int steps;
    };
    const PObjectDefinition* from;      // the receiver part's class
    Way ways[WAYS];
    int next;                           // the way the next class takes
};

// One executable item, made from one compiled item when the frame is built.
struct PObjStruct::_PCode {
    int opcode;
    // The handler the loop runs for the item (ExecuteLines): the opcode's
    // own, or a faster form chosen at build for what the item's operands
    // are known to be (a form that runs a whole line is the line's own).
    int exec;
    // An Integer literal's value; on H_THIS_CALL's and H_VARIABLE_CALL's
    // item, how many items on its call is.
    long long number;
    int jump;
    int jump2;
    const SValue* constant;          // literal (not owned)
    PObjectDefinition* cls;          // class part, new
    PObjectInfo* member;             // member variable of the object below
    // A variable item's variable: its index among the frame's variables
    // (PObjStruct::_PFunction::m_vars), -1 for none. An index, not the
    // reference, so that the frames of a recursion's depths share one copy
    // of the items, each with its own variables.
    int var;
    // An Integer parameter's read (release build): the parameter's index
    // when the lines never take the parameter's holder itself, so that a
    // known call's frame answers it from its own copy (m_ints); else -1.
    // (Both halves of one word: an item is read a cache line at a time.)
    int16_t param;
    // An Integer local's slot among the frame's m_ints, where every item
    // naming the local reads and writes it there (see FindLocalInts); else -1.
    int16_t local;
    PObjectDefinition* basePart;
    int memberKind;
    int functionIndex;
    int memberIndex;
    int argCount;
    ClassTypeCode returnType;
    bool isVirtual;
    // elseif: the test line of its own chain whose false branch leads here
    // (found at build time; the line's H_LINE_ELSEIF start reads it).
    int chainTest;
    // A variable whose object cannot have been deleted (see IsTrusted); on
    // H_TEXT_ASSIGN's item, the variable the line assigns to is such a one.
    bool trusted;
    // Member items: the class of the object last read and the index of the
    // member among that part's own members, so the next object of the same
    // class needs no search.
    mutable const PObjectDefinition* memberClass;
    mutable int memberAt;
    // Calls: the parameter types of the class and row the call last went
    // to (calls of up to CACHED_ARGS arguments), so the next call of the
    // same row passes its arguments without looking the parameters up.
    enum { CACHED_ARGS = 4 };
    mutable const PObjectDefinition* argClass;
    mutable int argRow;
    mutable ClassTypeCode argTypes[CACHED_ARGS];
    // Calls: the built-in class the call last went to and its member's
    // shortcut, null when the member has none (see DirectMember).
    mutable const PObjectDefinition* directClass;
    mutable PDirectMember direct;
    // Calls: the source class whose own frame of the row the call last ran
    // in, with number and object arguments only and no event, base part or
    // caller to see to (see CallKnownFrame); null until such a call.
    mutable const PObjectDefinition* frameClass;
    // Virtual calls: the overrides the call resolved, owned by the item;
    // null until the first call of an object of more than one part (see
    // CachedDispatch).
    mutable PDispatchCache* dispatch;
    // Calls: the running row called on the running part,
    // a recursion, whose frame CallKnownFrame found to take Integers only,
    // every one read from the frame, with no locals to make and an Integer
    // result, an object or none (a cell cleared with one store). What it
    // proved then cannot change from call to call (the part's class, the
    // frame's shape, the argument count), so the next calls take
    // EnterRecursion, which looks only at what can.
    mutable bool recursion;
    // Calls: the same of a frame that also takes objects (a walk down a
    // tree, "Check(node.left)"; see TakesIntsAndObjects) and may have
    // Integer locals kept in the frame: the next calls take
    // EnterObjectRecursion, which also checks the objects passed and
    // starts the locals.
    mutable bool objectRecursion;
    // Calls: a call of another row or part whose frame CallKnownFrame found
    // to take Integers only, every one read from the frame, with no locals
    // but the frame's own Integers (see TakesIntsOnly). The next calls take EnterIntsCall, which looks only
    // at what can change between them, and at the frame an override gives.
    mutable bool intsCall;
    // Calls: the same of a frame that also takes objects, each passed of
    // exactly its parameter's class (see TakesIntsAndObjects): the next
    // calls take EnterObjectsCall, which also checks the objects.
    mutable bool objectsCall;
#if MIVOKA_DIAGNOSTIC
    const void* position;            // the compiled item, for run-time records
#endif
};

class PObjStruct::_PFunction {
public:
    explicit _PFunction(PObjStruct* object);
    ~_PFunction();

    _PFunction(const _PFunction&) = delete;
    _PFunction& operator=(const _PFunction&) = delete;

    bool Build(PObjectDefinition* cls, int row);
    // out: the caller's stack cell that takes the result directly (a call
    // from another frame), else the result goes through result as for any
    // class's member.
    bool Run(ArgCell* args, void** result, PObject* caller, SValue* out = nullptr);
    // Run in two halves, for a caller that runs the lines itself between them;
    // at: the stack address the lines count as running at (see m_runAt).
    bool Enter(ArgCell* args, void** result, PObject* caller, SValue* out, uintptr_t at);
    bool EnterKnown(const SValue* values, PObject* const* parts, int count, SValue* out,
                    uintptr_t at);
    bool Leave(bool ok);
    bool ExecuteLines();
    bool CreateLocals();
    bool DeleteLocals(bool keepValues = true);
    bool Free();

    // An idle frame for a recursive call of this (busy) function: frames of
    // nested calls are built once per depth and kept with this frame, and
    // the one after the deepest busy frame is found in constant time.
    _PFunction* GetNestedFrame();

    // Frames built while plain is on run every line item by item, each item
    // by its opcode's own handler, and call every built-in member the
    // general way: the tests run the same lines with and without the
    // faster forms and compare what they give.
    static void UsePlainItems(bool plain);

    bool IsBusy() const { return m_busy; }
    int GetMemberIndex() const { return m_memberIndex; }
    ClassTypeCode GetReturnType() const { return m_returnType; }
    PObjStruct* GetObject() const { return m_object; }
    int GetSlotCount() const { return m_slots.GetCount(); }
    PObjectRef* GetSlot(int index) const;
    PObject* GetCaller() const { return m_caller; }
    void** GetResult() const { return m_result; }
    int GetLineCount() const { return m_lineCount; }
    int GetCurrentLine() const { return m_line; }

private:
    enum Step { STEP_FAIL, STEP_NEXT, STEP_END_LINE };
#if MIVOKA_DIAGNOSTIC
    enum { CHECKED_HOLDERS = 4 };
#endif

    // Per line, what the loop reads at its start and end: the items, the
    // handler the line starts with (its first item's, one that runs the
    // whole line, or the check of an elseif or empty line) and the line that
    // runs next when the line runs to its end. One row more than the lines
    // ends the function.
    struct _PLine {
        const _PCode* first;
        const _PCode* end;
        int16_t exec;
        // A step line of H_LINE_LOCAL_STEP_TEST: its test's comparison (the
        // test reads the stepped variable and operand, a slot, or bound); on
        // H_LINE_LOCAL_ASSIGN_SUM's row the second operand's slot.
        int16_t compare;
        // The frame slots (m_ints) of a whole Integer line's target
        // and operand where the line runs on them alone (see FindLocalInts),
        // in the row the loop holds: one load less per value.
        int16_t target;
        int16_t operand;
        const _PLine* next;
        // A test line's two ways on (its test's jump and jump2) as rows, so
        // that a loop's next line is one load away from its test, not three.
        const _PLine* yes;
        const _PLine* no;
        // A loop's literal step, signed, on the step line of
        // H_LINE_INT_FOR_STEP and H_LINE_LOCAL_STEP; the literal a test line
        // of H_LINE_LOCAL_TEST compares with.
        long long step;
        long long bound;
#if MIVOKA_DIAGNOSTIC
        // The line past a jump-only line that follows, else null; the
        // variables whose holders the line's fused form reads without
        // their items' checks, -1 past the last (PDiagnosticLines.h).
        const _PLine* pastJump;
        int checked[CHECKED_HOLDERS];
#endif
    };

    bool BuildLines(PCodeInfo* code);
    // A frame of a recursive call: the items of the home frame, variables,
    // stack and temporaries of its own.
    bool BuildNested(const _PFunction* home);
    void BuildSlots();
    void FindKnownParams();
    void FindQuickLeave();
    void FindParamReads();
    void FindLocalInts();
    bool OnlyLocalIntUses(int var) const;
    void UseLocalSlots(_PLine& line);
    void FindLocalLoop(_PLine& step);
    // Where the rounds of a loop of frame slots (H_LINE_LOCAL_LOOP) ended:
    // its test came out false, or the body's line or the line after it is
    // to start as the lines start it.
    enum LoopEnd { LOOP_DONE, LOOP_AT_BODY, LOOP_PAST_BODY };
    struct _PLocalLine;
    LoopEnd RunLocalLoop(const _PLine& step);
    template <int Body>
    LoopEnd LocalLoopRounds(const _PLine& step);
    // The Integer parameters' values as the running known call passed
    // them, null for a call of another kind (see FindParamReads).
    const long long* ParamInts() const { return m_intsHeld ? m_ints : nullptr; }
    void TakeParamInts(const ArgCell* args, int count);
    bool WritesParamHolder(int i) const;
    bool OwnValuesServe(const _PFunction& caller) const;
    bool StartCall(uintptr_t at);
    // Whether the running call's end, which ran well, is the frame made
    // idle and the caller's count of active calls lowered, and nothing else:
    // the call passed no holders (a known call), nothing is left to free,
    // the program runs and no deletion of the receiver waits.
    inline bool IsQuickLeave() const;
    bool HoldOwnValues();
    void ReleaseOwnValues();
    void BuildRunSpace(PCodeInfo* code, int stackSize);
    int AddVariable(PObjectRef* ref);
    int VarIndex(const PObjectRef* ref) const;
    void MarkIntItems(int var, int16_t _PCode::*field, int index, int handler);
    bool BuildItem(_PCode* item, const void* compiled);
    void ChooseHandlers();
    void FindLines();
    bool CheckLine(int line, int* stackSize);
    void FindElseIfChains();
    void FindFallTargets();
    static bool IsTrusted(PObjectInfo* slot);
    static bool IsKeptLocal(const PObjectRef* ref);
    static void ResetKeptLocal(PObject* object, ClassTypeCode type);
    bool KeepsLocal(const PObjectRef* ref) const;
    bool DeleteLocal(PObjectRef* ref);
    bool MakeTemporaries(PCodeInfo* code);
    bool RunLines();
#if MIVOKA_DIAGNOSTIC
    void DebugStop();
    void DebugLineStart();
    void ShowLocalInts();
#endif
    inline bool LocalHoldersKept();
    // The stack address at is below the floor of the stack the frame last
    // ran on, or on another thread's stack (whose floor is found then).
    bool StackNearlyExhausted(uintptr_t at)
    {
        if (at >= m_stackFloor && at < m_stackHigh)
            return false;
        return BelowStackFloor(at);
    }
    // The stack a script call counts as taking: its lines run in the
    // caller's loop and take none, but a runaway recursion still ends the
    // program at about the depth where native calls of the loop would
    // have exhausted the stack.
    static const uintptr_t kCallStack = 512;
    bool BelowStackFloor(uintptr_t at);

    // A call whose callee frame was entered and is run by the caller's loop:
    // what its end needs, kept in the callee.
    struct CallSite {
        PObject* receiver;
        PObject* caller;
        PObjStruct* root;   // the receiver's root part, which counts its calls
        int row;
    };

    // Items that need more than a few lines. A call of a source function
    // comes back with *entered, the callee's frame, entered.
    Step CallMember(const _PCode& item, _PFunction** entered);
    inline PObject* KnownCallPart(const _PCode& item, PObject* receiver, int* row, int* member);
    inline bool CallKnownFrame(const _PCode& item, _PFunction** entered, Step* step);
    void NoteKnownFrame(const _PCode& item, PObject* called, PObject* receiver, int row,
                        int member, PObject* caller) const;
    inline _PFunction* NextDepthFrame(_PFunction* home);
    inline bool MayEnter(PObjStruct* target, PObjStruct* root, int member, bool* answer);
    inline bool TakeKnownObjects(const _PFunction& callee, const SValue* values, PObject** parts);
    void NoteRecursion(const _PCode& item, const _PFunction& frame, PObject* receiver) const;
    inline void TakeIntArg(int i, long long value);
    inline _PFunction* EnterRecursion(const _PCode& item, SValue* cells);
    inline _PFunction* EnterDepth(const _PCode& item, SValue* out);
    bool TakesIntsOnly() const;
    bool TakesIntsAndObjects() const;
    inline bool TakeRecursionObjects(const _PFunction& callee, const SValue* values,
                                     PObject** parts);
    inline _PFunction* EnterObjectRecursion(const _PCode& item, SValue* cells);
    inline void PassRecursionArgs(_PFunction* frame, const _PCode& item, const SValue* cells,
                                  PObject* const* parts, unsigned long checkedAt);
    inline _PFunction* EnterObjectsCall(const _PCode& item, SValue* cells);
    inline _PFunction* EnterIntsCall(const _PCode& item, SValue* cells);
    inline _PFunction* IdleFrameOn(const _PCode& item, PObject* called, PObjStruct** root);
    inline _PFunction* EnterIntsCallOn(const _PCode& item, PObject* called, SValue* out);
    inline bool EnterIdleIntsFrame(_PFunction* frame, const _PCode& item, PObjStruct* root,
                                   SValue* out);
    inline void AbandonIntsCall();
    // The diagnostic build's call on "this" of Integer operands entered
    // without its items, where their checks would all pass without a look;
    // null sends it to the items. *recursion tells which way it took.
    _PFunction* EnterCheckedThisCall(const _PCode* item, SValue* out, bool* recursion);
    inline const PPureForm* PureFormOf(_PFunction* frame, PObjStruct* root);
    inline bool MayEnterQuickly(_PFunction* frame, PObjStruct* root, uintptr_t at);
    inline bool MayEnterKnownQuickly(_PFunction* frame, PObjStruct* root, uintptr_t at);
    inline void StartIntsCall(const _PFunction& caller, const _PCode& item, SValue* out,
                              PObjStruct* root, uintptr_t at, bool recursion);
    inline void ClearLocalInts();
    Step FinishCall(const _PCode& item, _PFunction* callee, bool ok);
    inline bool LeavesObjectsQuickly();
    inline bool MayLeaveQuickly() const;
    inline void ReleaseParamObjects();
    inline void SetIdle();
    PObject* EventPart(const _PCode& item);
    PObject* DispatchPart(const _PCode& item, PObject* receiver, int* row, int* member);
    static PObject* CachedDispatch(const _PCode& item, PObject* receiver, int* row, int* member);
    static void NoteDispatch(const _PCode& item, PObject* receiver, PObject* part, int row,
                             int member);
    Step CallHost(const _PCode& item, int row);
    _PFunction* DirectFrame(const _PCode& item, PObject* receiver, int member);
    static PDirectMember DirectMember(const _PCode& item, PObject* receiver);
    Step AfterCallOf(const _PCode& item, PObject* receiver, int row, PObject* caller, bool ok);
    static void FreeText(ClassTypeCode type, void* result);
    static void TakeResult(ClassTypeCode type, void* result, const ResultCell& cell, SValue* out);
    static void ClearResult(ClassTypeCode type, SValue* out);
    bool PassArgument(const _PCode& item, PObject* receiver, int row, int index, int counts[4]);
    bool Return(const _PCode& item);
    bool Switch(const _PCode& item);
    bool AssignObject(const _PCode& item);
    inline bool AssignFoundObject();
    inline bool ReturnFoundObject(int top, bool toThisLoop);
    inline bool ReturnsObject() const;
    inline void ReturnAlive(PObject* object, unsigned long stamp);
    inline void NoteMade(const PObject* object, unsigned long before);
    bool AssignValue(const _PCode& item);
    PObject* StatementObject(const _PCode& item, const SValue& cell);
    bool Increment(const _PCode& item, int step);
    bool MemberRef(const _PCode& item, PObjectRef** ref);
    bool PushValueOf(const _PCode& item, PObject* holder);
    bool Delete(const _PCode& item);
    bool DeleteFound(const _PCode& item, PObject* object);
    bool Intercept(const _PCode& item);
    void GoToLine(int line);

    // The index-th temporary of the type (Integer, Float, String, UniString)
    // for an argument: made when the frame is built, so a call finds it.
    PObject* TakeTemporary(int type, int index)
    {
        const SArray<PObject*>& pool = m_temporaries[type];
        return index < pool.GetCount() ? pool.Get(index) : MakeTemporary(type, index);
    }
    PObject* MakeTemporary(int type, int index);
    // An Integer argument i in the next Integer temporary: the call item's
    // shortcut and PassArgument's Integer case.
    bool PassInteger(long long value, int index, int counts[4]);
    bool Fail(int code, const _PCode& item, const PObjectDefinition* target = nullptr,
              int row = -1, int argument = 0);
    Step Failed(int code, const _PCode& item);
    const _PCode* CallOfReceiver(const _PCode& item) const;
    void CompleteCallRecord(const _PCode& item, PObject* receiver, int row, PObject* caller);
    bool CheckObject(const _PCode& item, PObject* object, bool nullFails,
                     unsigned long knownAt = PObjectHeap::kAnyBirth);
    bool CheckHeldObject(const _PCode& item, PObjectRef* ref);
    bool IsHeldValueAlive(PObjectRef* ref);
    inline bool CheckValueHolder(const _PCode& item, PObjectRef* ref);
    // The line a line that ran to its end goes on at.
    inline const _PLine* LineAfter(const _PLine& line) const;
#if MIVOKA_DIAGNOSTIC
    bool CheckValueHolderSlow(const _PCode& item, PObjectRef* ref);
    // The handler a line starts with: its fused form only where the checks
    // of its items would all pass without a look (PDiagnosticLines.h).
    inline int CheckedLineHandler(const _PLine& line, const PApp* app, PObjectRef* const* vars);
    int RecheckedLineHandler(const _PLine& line, PObjectRef* const* vars);
    int DebuggedLineHandler(const _PLine& line, PObjectRef* const* vars);
    int CheckLineHolders(const _PLine& line, PObjectRef* const* vars);
    void FindCheckedHolders(int line);
    inline const PObject* CheckedValueHolder(const PObjectRef* variable,
                                             const _PCode& member) const;
    inline PObjectRef* CheckedMemberRef(const PObjectRef* variable, const _PCode& member,
                                        unsigned long removals) const;
    inline bool IsCheckedObject(const PObjectRef* ref, unsigned long removals) const;
    inline PObjFloat* CheckedFloatTarget(const _PCode* item, PObjectRef* const* vars,
                                         unsigned long removals, const _PCode** operand) const;
    inline bool CheckedFloatOperand(const _PCode*& item, PObjectRef* const* vars,
                                    unsigned long removals, double* value) const;
    inline bool CopyChecked(const PObjectRef* from, PObjectRef* target, unsigned long removals);
    bool CheckVariable(const _PCode& item);
    void NoteFoundAlive(PObjectRef* ref, const PObject* object, unsigned long stamp);
    // A variable's object found alive and of this thread with nothing
    // deleted since, read again on the thread that made it.
    bool IsKnownGood(const PObjectRef* ref, const PObject* object, unsigned long removals) const
    {
        return ref->GetObjectAliveAt() == removals && ref->GetObjectThread() == m_threadId &&
               object;
    }
    // The thread check of an object, with the running thread read once per
    // run of the lines.
    bool OnThisThread(const PObject* object) const
    {
        return object->GetThreadId() == m_threadId || object->CheckThread();
    }
#endif
    // knownAt: the count a reference knew its object at, when the object is
    // a reference's (PObjectRef::GetKnownAt).
    bool IsAlive(const PObject* object, unsigned long knownAt = PObjectHeap::kAnyBirth);
    inline bool IsNewestAlive(const PObject* object);
    inline bool IsFoundAlive(const PObject* object);
    bool IsRememberedAlive(const PObject* object, unsigned long stamp);
    bool IsLastRemembered(const PObject* object, unsigned long stamp) const;
    PObjectRef* Var(const _PCode& item) const { return m_vars.Get(item.var); }
    bool IsDirectCall(const _PCode& item, PObject* receiver);
    unsigned long LineStamp() const;
    template <class Array>
    Array* LineArray(const _PCode& variable, PObjectRef* const* vars, const _PCode& call,
                     unsigned long stamp) const;
    bool LineOperand(const _PCode& item, PObjectRef* const* vars, unsigned long stamp,
                     long long* value) const;
#if MIVOKA_DIAGNOSTIC
    bool LineHolderGood(const _PCode& item, PObjectRef* const* vars, unsigned long stamp) const;
#endif
#if !MIVOKA_DIAGNOSTIC
    bool IsHeldAlive(PObjectRef* ref);
    bool FindHeldAlive(PObjectRef* ref);
    static bool IsHeldDeletable(const PObjectRef* ref);
#endif
    void RememberAlive(const PObject* object, unsigned long stamp);
    bool TakeAliveStamp(unsigned long stamp);
    // A callee entered on the caller's object: the caller's finding that
    // the object is alive serves the callee's checks of "this" while the
    // count holds (the diagnostic build's; the release build checks none).
    inline void TakeCallerAlive(const _PFunction& caller);
#if MIVOKA_DIAGNOSTIC
    // H_THIS's check: "this" alive, else the record (3010).
    inline bool CheckThis(const _PCode& item);
    inline bool IsThisAlive(unsigned long removals);
    inline bool IsThisUnremoved(unsigned long removals);
#endif

    // What a call and the run of its lines touch comes first, together, in
    // as few cache lines as the fields fit: a deep recursion touches every
    // depth's frame on its way down and back, and each line of a frame
    // counts there. What only other kinds of call touch follows them.
    PObjStruct* m_object;
    PApp* m_app;
    _PLine* m_lines;
    SValue* m_stack;
    // The references the items' variables name (see _PCode::var): the
    // frame's own slots and members of the running object.
    SArray<PObjectRef*> m_vars;
    bool m_busy;
    bool m_autoSlots;          // a parameter or local is created automatically
    // The parameters hold m_ownValues (see EnterKnown); every parameter
    // is declared Integer, Float or of a class (and at most CACHED_ARGS of
    // them): the bits of m_floatParams name the Float ones, those of
    // m_objectParams the ones of a class, which hold the passed objects'
    // parts (of m_paramClasses) during a known call.
    bool m_ownHeld;
    bool m_knownParams;
    uint8_t m_objectParams;
    uint8_t m_floatParams;
    // The Integer parameters whose reads all take m_ints (see
    // FindParamReads): a known call writes no holder for them.
    uint8_t m_frameInts;
    // m_ints holds the running call's values of those parameters (always
    // so for a frame without them, whose lines may then read m_ints alike).
    bool m_intsHeld;
    // No locals to delete and no object parameters to empty at the end of
    // a known call (see IsQuickLeave); the same with object parameters,
    // emptied on the quick leave's way (LeavesObjectsQuickly).
    bool m_quickLeave;
    bool m_quickObjectsLeave = false;
    // TakesIntsOnly's answer, kept from the build: a call
    // that found its frame by a virtual call's override looks here.
    bool m_intsOnly = false;
    // TakesIntsAndObjects' answer, kept the same way.
    bool m_intsAndObjects = false;
    // The lines as a form the caller evaluates without entering the frame
    // (release build, see PPureForm), owned; null for lines of another shape.
    PPureForm* m_pure = nullptr;
    // Every automatic local is an Integer kept in m_ints (see
    // FindLocalInts): nothing reads their holders but the diagnostic
    // build's debugger, and the first call makes them (m_localsHeld from
    // then on while they last), so a call only starts the slots at 0 and
    // its end leaves them.
    bool m_localsInFrame;
    bool m_localsHeld;
    int m_passed;   // the parameters the running call set
    // The line that runs: the loop keeps it in a register and writes it
    // here for the statements that run out of line (GoToLine) and for the
    // debugger.
    int m_line;
    int m_top;
    int m_lineCount;   // the compiled lines (m_lineStart)
    PObject* m_caller;
    void** m_result;
    SValue* m_out;
    // Where the running call stands on the thread's stack: the real address
    // for a call from native code, its caller's less kCallStack for a
    // script call (which runs in its caller's loop).
    uintptr_t m_runAt;
    // A script call run in its caller's loop, kept in the callee: the
    // caller's call item it goes on from, the call and the calling frame, to
    // end the call as it returns. The item beside the calling frame, not in
    // it: the return's next item is then one load from the callee, not two.
    const _PCode* m_resume;
    CallSite m_site;
    _PFunction* m_callerFrame;
    // The object of the last trusted variable or "this" pushed in the line.
    const PObject* m_trusted;
    // The stack of the thread that last ran the frame and the lowest
    // address a call may reach on it.
    uintptr_t m_stackHigh;
    uintptr_t m_stackFloor;
    // A nested frame: the frame that keeps it and its place there. Its end
    // points the search at itself, the idle frame after its caller's.
    _PFunction* m_home;
    // The frame kept for the depth after this one (m_nested's next), or null.
    _PFunction* m_deeper;
    int m_depth;
    int m_paramCount;
    ClassTypeCode m_returnType;
    int m_memberIndex;
    int m_argSize;
    PObject* m_ownValues[_PCode::CACHED_ARGS];
    SArray<PObjectRef*> m_slots;
    PObjectDefinition* m_paramClasses[_PCode::CACHED_ARGS];
    ArgCell* m_args;
    SArray<PObject*> m_temporaries[4];   // Integer, Float, String, UniString

    SArray<PObjectRef*> m_autoLocals;   // the slots whose objects a call makes
    // Per automatic local: its type when the release build keeps its object
    // from call to call (see IsKeptLocal), else 0.
    SArray<ClassTypeCode> m_keptTypes;
    PObjectDefinition* m_returnClass;
    PObjectDefinition* m_class;
    int m_row;

    // The compiled lines: every item of the function in one block, and per
    // line the index of its first item (one more entry for the end). The
    // frames of nested calls use their home frame's (m_ownsLines false).
    bool m_ownsLines;
    _PCode* m_items;
    int m_itemCount;                 // built items of m_items
    int* m_lineStart;
    // Per line: the target of the next line when that line is one jump (an
    // "end"), so a line that runs to its end goes there at once; else -1.
    int* m_fallTo;
    PCodeInfo* m_code;   // the compiled function (its breakpoint flags)

    int m_stackSize;
    // The frames of nested calls, one per depth, and the index where the
    // search for an idle one starts: one past the frame the last nested call
    // took, or the frame that ended last. Calls of one function end in the
    // reverse order of their start (on one thread), so the search finds the
    // frame at once.
    SArray<_PFunction*> m_nested;
    int m_nestedHint;
    uintptr_t m_stackLow;
    // The objects last found alive, while the removal count is the one seen
    // at their checks (a few: "a.v" checks the object and its member).
    enum { ALIVE_CACHE = 8 };
    const PObject* m_alive[ALIVE_CACHE];
    unsigned long m_aliveStamp;
    unsigned m_aliveNext;
#if MIVOKA_DIAGNOSTIC
    // The removal count at which the frame, or its caller on the same
    // object, found "this" alive (~0, which no count is at: none).
    unsigned long m_thisAliveAt;
    uint32_t m_threadId;   // the thread that runs the lines (ExecuteLines)
    uint32_t m_ownThread;  // the thread that made m_ownValues (HoldOwnValues)
#endif
    // The frame's Integer slots, which a whole Integer line reads by index
    // alike: first the Integer parameters' values, written instead of their
    // holders by EnterKnown and taken from the passed holders by Enter (a
    // read of a parameter the lines never change is one load; good while
    // m_intsHeld), then the Integer locals kept here instead of in their
    // holders (see FindLocalInts), which every call starts
    // at 0, as a new holder would. Last, apart from the fields a call and
    // its lines touch in turn (a loop reads and writes its slots at every
    // turn; placed among those fields, it ran a count loop slower by a
    // sixth, for one of two programs alike).
    enum { LOCAL_INTS = 16, LOCALS_AT = _PCode::CACHED_ARGS };
#if MIVOKA_DIAGNOSTIC
    // The holders of the locals kept in m_ints, in their order there: the
    // debugger shows them (ShowLocalInts).
    PObjectRef* m_localIntHolders[LOCAL_INTS];
#endif
    int m_localIntCount;
    long long m_ints[LOCALS_AT + LOCAL_INTS];
};
