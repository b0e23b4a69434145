// Part of PObjStructFrame.cpp: the handlers of the fused lines and item
// forms (chosen in PFusedLines.h), included into the body of ExecuteLines,
// whose macros and registers they use, and nowhere else.

// A whole line that changed neither the stack's top nor the trusted object
// (the fused lines below) goes on to the next line's
// handler at once: next_line's resets still hold. Each line's own jump is
// predicted apart (the tag keeps the compiler from merging them into one).
// The diagnostic build keeps next_line's debugger step.
#if MIVOKA_DIAGNOSTIC || !MIVOKA_THREADED_ITEMS
#define FUSED_LINE_ON() goto line_on
#define FUSED_END_LINE() goto end_line
#else
#define FUSED_LINE_ON()                                       \
    do {                                                      \
        falseTest = nullptr;                                  \
        line = line->next;                                    \
        ip = line->first;                                     \
        end = line->end;                                      \
        MIVOKA_KEEP_BRANCH(__LINE__);                         \
        goto *kHandlers[line->exec];                          \
    } while (0)
#define FUSED_END_LINE()                                      \
    do {                                                      \
        if (MIVOKA_UNLIKELY(!app->IsRunning()))               \
            goto end_line;                                    \
        ip = line->first;                                     \
        end = line->end;                                      \
        MIVOKA_KEEP_BRANCH(__LINE__);                         \
        goto *kHandlers[line->exec];                          \
    } while (0)
#endif

// line_done with the line's own jump to the next handler: the object lines
// follow one another in a list's walk, and one shared jump after each of
// them is guessed worse than a jump of each line's own.
#define FUSED_LINE_DONE()                   \
    do {                                    \
        falseTest = nullptr;                \
        line = self->LineAfter(*line);      \
        FUSED_END_LINE();                   \
    } while (0)

// The row a line goes on to, way (a row field), taken as a branch on the row
// the way usually is, guess, rather than as the load: where the guess holds
// (a loop's body after its test), the next line's loads need not wait for
// the row's, and the processor runs a loop's lines without waiting from one
// line to the next. The empty statement keeps the compiler from taking the
// load for the guess it equals.
#define GO_TO_ROW(way, guess)                      \
    do {                                           \
        const _PLine* row = (guess);               \
        if ((way) == row) {                        \
            __asm__("" : "+r"(row));               \
            line = row;                            \
        } else {                                   \
            line = (way);                          \
        }                                          \
    } while (0)

// The fused forms' Integer operand and target, from the frame's slots
// where it keeps them.
#define INT_OPERAND(item, value) IntOperand(item, vars, self->ParamInts(), self->m_ints, value)
#define INT_TARGET(item) IntTarget(item, vars, self->m_ints)

    // "a < b" with a test: the line's four items at once.
    ITEM_HANDLER(H_LINE_INT_TEST) {
        long long a, b;
        if (!INT_OPERAND(ip[0], &a))
            FRAME_RETURN(self->Fail(3002, ip[0]));
        if (!INT_OPERAND(ip[1], &b))
            FRAME_RETURN(self->Fail(3002, ip[1]));
        TEST_TO_ROW(IntHolds(ip[2].opcode, a, b));
        FUSED_END_LINE();
    }

    // "i ++" and "i --" of an Integer variable.
    ITEM_HANDLER(H_LINE_INT_STEP) {
        long long* target = INT_TARGET(*ip);
        if (!target)
            DISPATCH_ITEM();
        *target = WrapAdd(*target, ip[1].opcode == OP_INCREMENT ? 1 : -1);
        FUSED_LINE_ON();
    }

    // A loop's step and its test, the line after it: nothing the step does
    // can stop the program, so the test follows without the check between
    // lines. A test whose operand has no holder runs as its own line, to
    // fail there.
    ITEM_HANDLER(H_LINE_INT_STEP_TEST) {
        long long* target = INT_TARGET(*ip);
        if (!target)
            DISPATCH_ITEM();
        *target = WrapAdd(*target, ip[1].opcode == OP_INCREMENT ? 1 : -1);
        stepped = *target;
    }
int_step_test: {
        // A test of the stepped variable itself ("i < n" after "i ++") reads
        // the value just written, without its holder's look-up again.
        const int steppedVar = ip->var;
        ip = end;
        long long a, b;
        if (ip[0].opcode != OP_LITERAL && ip[0].var == steppedVar)
            a = stepped;
        else if (!INT_OPERAND(ip[0], &a))
            goto line_done;
        if (!INT_OPERAND(ip[1], &b))
            goto line_done;
        line++;
        TEST_TO_ROW(IntHolds(ip[2].opcode, a, b));
        FUSED_END_LINE();
    }

    // The same of a step "i += k" or "i -= k": the step as H_LINE_INT_ASSIGN
    // makes it, the test as H_LINE_INT_STEP_TEST. A step whose operand has
    // no holder runs item by item, to fail there.
    ITEM_HANDLER(H_LINE_INT_ASSIGN_TEST) {
        long long* target = INT_TARGET(*ip);
        if (!target)
            DISPATCH_ITEM();
        // The literal step first: the commonest, and kept in line by the
        // compiler that way.
        long long x = ip[1].number;
        if (ip[1].opcode != OP_LITERAL && !INT_OPERAND(ip[1], &x)) {
            // The target is pushed before the operand fails; a local kept
            // in the frame has no holder to push, so the line fails here.
            if (ip->local >= 0)
                FRAME_RETURN(self->Fail(3002, ip[1]));
            DISPATCH_ITEM();
        }
        *target = ip[2].opcode == OP_ADD_ASSIGN ? WrapAdd(*target, x) : WrapSubtract(*target, x);
        stepped = *target;
        goto int_step_test;
    }

    // A loop's literal step and its test of the stepped variable, "i += 1"
    // or "i ++" before "i < n": the step as H_LINE_INT_STEP_TEST makes it,
    // its size from the row, the test on the value just written.
    // The test after the step, on its new value a; a bound without a
    // holder runs the test as its own line, to fail there.
#define FOR_STEP_TEST(a)                               \
    do {                                               \
        long long b;                                   \
        if (!INT_OPERAND(end[1], &b))                  \
            goto line_done;                            \
        line++;                                        \
        TEST_TO_ROW(IntHolds(end[2].opcode, (a), b));  \
        FUSED_END_LINE();                              \
    } while (0)
    ITEM_HANDLER(H_LINE_INT_FOR_STEP) {
        long long* target = INT_TARGET(*ip);
        if (!target)
            DISPATCH_ITEM();
        const long long a = WrapAdd(*target, line->step);
        *target = a;
        FOR_STEP_TEST(a);
    }

    // "s = x", "s += x" and "s -= x" of Integer variables and literals, also
    // as a loop's start "for i = k" (whose row goes on to the loop's test).
    ITEM_HANDLER(H_LINE_INT_ASSIGN) {
        long long* target = INT_TARGET(*ip);
        if (!target)
            DISPATCH_ITEM();
        long long x;
        if (!INT_OPERAND(ip[1], &x))
            FRAME_RETURN(self->Fail(3002, ip[1]));
        *target = IntAssigned(ip[2].opcode, *target, x);
        FUSED_LINE_ON();
    }

    // "k = i + j", "k += i * j" and the like: the operands as
    // H_INT_ARITHMETIC reads them, the assignment as H_LINE_INT_ASSIGN
    // makes it. An operand without a holder runs the line item by item, to
    // fail at its item.
    ITEM_HANDLER(H_LINE_INT_ASSIGN_SUM) {
    int_assign_sum:
        long long* target = INT_TARGET(*ip);
        long long a, b;
        if (!target)
            DISPATCH_ITEM();
        if (!INT_OPERAND(ip[1], &a) || !INT_OPERAND(ip[2], &b)) {
            // As H_LINE_INT_ASSIGN_TEST: a local kept in the frame fails at
            // the operand that has no holder.
            if (ip->local >= 0)
                FRAME_RETURN(self->Fail(3002, !INT_OPERAND(ip[1], &a) ? ip[1] : ip[2]));
            DISPATCH_ITEM();
        }
        a = IntArithmetic(ip[3].opcode, a, b);
        *target = IntAssigned(ip[4].opcode, *target, a);
        FUSED_LINE_ON();
    }

    // "k = i / 2", "k += n / 4": the Float quotient H_LITERAL_DIVIDE makes,
    // taken as the assignment takes a Float into an Integer, without the
    // cells. An operand without a holder fails as H_LINE_INT_ASSIGN_SUM's.
    ITEM_HANDLER(H_LINE_INT_ASSIGN_QUOTIENT) {
#if !MIVOKA_DIAGNOSTIC
        long long* target = INT_TARGET(*ip);
        long long a;
        if (!target)
            DISPATCH_ITEM();
        if (!INT_OPERAND(ip[1], &a)) {
            if (ip->local >= 0)
                FRAME_RETURN(self->Fail(3002, ip[1]));
            DISPATCH_ITEM();
        }
        SValue quotient;
        quotient.SetFloat(static_cast<double>(a) * InverseOfPowerOfTwo(ip[2].number));
        *target = IntAssigned(ip[4].opcode, *target, quotient.GetInteger());
        FUSED_LINE_ON();
#else
        DISPATCH_ITEM();
#endif
    }

    // "s += "text"": the literal's text goes onto the variable's without
    // its copy into a cell. A variable without a String holder runs item
    // by item, to fail there.
    ITEM_HANDLER(H_LINE_TEXT_APPEND) {
        PObject* holder = vars[ip->var]->GetHeldObject();
        if (!holder || holder->GetDefinition()->GetTypeCode() != TYPE_STRING)
            DISPATCH_ITEM();
        static_cast<PObjString*>(holder)->Value() += ip[1].constant->GetOwnText();
        goto line_done;
    }

    // The object lines take what the items' checks would find from the
    // liveness stamps of the references: a variable or member found alive
    // at the present removal count, an object of the class its member item
    // met last, an object of exactly the target's declared class. Anything
    // else (null, a stamp of an older count, another class, a target that
    // cannot be assigned) runs the line item by item, with its checks and
    // failures; nothing is changed before that is known.
    ITEM_HANDLER(H_LINE_OBJECT_COPY) {
#if !MIVOKA_DIAGNOSTIC
        if (!CopyKnown(vars[ip[1].var], vars[ip->var], PLiveObjects::RemovalCount()))
            DISPATCH_ITEM();
        FUSED_LINE_DONE();
#else
        if (!self->CopyChecked(vars[ip[1].var], vars[ip->var], app->GetRemovalCount()))
            DISPATCH_ITEM();
        goto line_done;
#endif
    }

    ITEM_HANDLER(H_LINE_OBJECT_READ) {
#if !MIVOKA_DIAGNOSTIC
        const unsigned long stamp = PLiveObjects::RemovalCount();
        const PObjectRef* member = KnownMemberRef(vars[ip[1].var], ip[2], stamp);
        if (!member || !CopyKnown(member, vars[ip->var], stamp))
            DISPATCH_ITEM();
        PrefetchNode(member->GetHeldObject());
        FUSED_LINE_DONE();
#else
        const unsigned long removals = app->GetRemovalCount();
        const PObjectRef* member = self->CheckedMemberRef(vars[ip[1].var], ip[2], removals);
        if (!member || !self->CopyChecked(member, vars[ip->var], removals))
            DISPATCH_ITEM();
        PrefetchNode(member->GetHeldObject());
        goto line_done;
#endif
    }

    ITEM_HANDLER(H_LINE_OBJECT_STORE) {
#if !MIVOKA_DIAGNOSTIC
        const unsigned long stamp = PLiveObjects::RemovalCount();
        PObjectRef* member = KnownMemberRef(vars[ip->var], ip[1], stamp);
        if (!member || !CopyKnown(vars[ip[2].var], member, stamp))
            DISPATCH_ITEM();
        FUSED_LINE_DONE();
#else
        const unsigned long removals = app->GetRemovalCount();
        PObjectRef* member = self->CheckedMemberRef(vars[ip->var], ip[1], removals);
        if (!member || !self->CopyChecked(vars[ip[2].var], member, removals))
            DISPATCH_ITEM();
        goto line_done;
#endif
    }

    // "x.m = null" (a merge sort's cut of a list, a tree's pruned branch):
    // the member's reference as H_LINE_OBJECT_STORE finds it, emptied as
    // the assignment of null empties it. Anything else runs item by item.
    ITEM_HANDLER(H_LINE_MEMBER_CLEAR) {
#if !MIVOKA_DIAGNOSTIC
        const unsigned long stamp = PLiveObjects::RemovalCount();
        PObjectRef* member = KnownMemberRef(vars[ip->var], ip[1], stamp);
        if (!member || member->GetSlot()->CannotAssign())
            DISPATCH_ITEM();
        member->SetHeldObject(nullptr, stamp);
        FUSED_LINE_DONE();
#else
        DISPATCH_ITEM();
#endif
    }

    // The three lines of a list's step, each as its own form takes it and
    // on the object the line before left (a target may be a source of the
    // next line), without the way from one line's handler to the next. A
    // line its form would run item by item runs so from its start, the
    // lines before it done, as after their own forms.
    ITEM_HANDLER(H_LINE_OBJECT_STEP) {
#if !MIVOKA_DIAGNOSTIC
        const unsigned long stamp = PLiveObjects::RemovalCount();
        PObjectRef* member = KnownMemberRef(vars[ip->var], ip[1], stamp);
        if (!member || !CopyKnown(vars[ip[2].var], member, stamp))
            DISPATCH_ITEM();
        falseTest = nullptr;
        line = line->next;
        ip = line->first;
        if (!CopyKnown(vars[ip[1].var], vars[ip->var], stamp)) {
            end = line->end;
            DISPATCH_ITEM();
        }
        line = line->next;
        ip = line->first;
        const PObjectRef* next = KnownMemberRef(vars[ip[1].var], ip[2], stamp);
        if (!next || !CopyKnown(next, vars[ip->var], stamp)) {
            end = line->end;
            DISPATCH_ITEM();
        }
        PrefetchNode(next->GetHeldObject());
        FUSED_LINE_DONE();
#else
        // Each line reads the removal count at its start, and the next runs
        // from its own start (its debugger stop, the program's stop) while
        // the debugger has work or the program stopped.
        const unsigned long removals = app->GetRemovalCount();
        PObjectRef* member = self->CheckedMemberRef(vars[ip->var], ip[1], removals);
        if (!member || !self->CopyChecked(vars[ip[2].var], member, removals))
            DISPATCH_ITEM();
        if (!RunsOnToNextLine(*app))
            goto line_done;
        falseTest = nullptr;
        line = line->next;
        ip = line->first;
        if (!self->CopyChecked(vars[ip[1].var], vars[ip->var], app->GetRemovalCount())) {
            end = line->end;
            DISPATCH_ITEM();
        }
        if (!RunsOnToNextLine(*app))
            goto line_done;
        line = line->next;
        ip = line->first;
        const unsigned long stepRemovals = app->GetRemovalCount();
        const PObjectRef* next = self->CheckedMemberRef(vars[ip[1].var], ip[2], stepRemovals);
        if (!next || !self->CopyChecked(next, vars[ip->var], stepRemovals)) {
            end = line->end;
            DISPATCH_ITEM();
        }
        PrefetchNode(next->GetHeldObject());
        goto line_done;
#endif
    }

    // "x = new C": the object made as H_NEW makes it and held at once where
    // the assignment would take it as found alive (nothing deleted while it
    // was made, of exactly the variable's class). Otherwise the line goes on
    // at the assignment's item with the stack as the items leave it; a
    // variable that cannot be assigned runs the line item by item.
    ITEM_HANDLER(H_LINE_OBJECT_NEW) {
#if !MIVOKA_DIAGNOSTIC
        PObjectRef* const target = vars[ip->var];
        if (target->GetSlot()->CannotAssign())
            DISPATCH_ITEM();
        const unsigned long before = PLiveObjects::RemovalCount();
        PObject* const object = PObject::CreateObject(ip[1].cls);
        if (!object)
            FRAME_RETURN(false);
        if (MIVOKA_UNLIKELY(PLiveObjects::RemovalCount() != before ||
                            object->GetDefinition() != target->GetSlot()->GetDefinition())) {
            self->NoteMade(object, before);
            PushObject(stack[top++], target);
            PushObject(stack[top++], object);
            ip += 2;
            DISPATCH_ITEM();
        }
        if (!object->IsReferenced())
            object->SetReferenced();
        target->SetHeldObject(object, before);
        FUSED_LINE_DONE();
#else
        DISPATCH_ITEM();
#endif
    }

    // "delete x": the variable item's look and the statement's deletion of
    // what it found. A null, a trusted variable or an object the look does
    // not find runs the line item by item, to fail at its item.
    ITEM_HANDLER(H_LINE_OBJECT_DELETE) {
#if !MIVOKA_DIAGNOSTIC
        PObjectRef* const ref = vars[ip->var];
        PObject* const object = ref->GetHeldObject();
        if (!object || ip->trusted || !IsHeldDeletable(ref))
            DISPATCH_ITEM();
        self->m_top = top;
        if (!self->DeleteFound(ip[1], object))
            FRAME_RETURN(false);
        FUSED_LINE_DONE();
#else
        DISPATCH_ITEM();
#endif
    }

    // "return x" of an object variable found alive at the present count, of
    // exactly the declared class, into a caller whose lines run in this
    // loop: ReturnFoundObject's way without the variable's push and the
    // second look. Anything else runs item by item.
    ITEM_HANDLER(H_LINE_OBJECT_RETURN) {
#if !MIVOKA_DIAGNOSTIC
        const PObjectRef* const ref = vars[ip->var];
        PObject* const object = ref->GetHeldObject();
        const unsigned long stamp = PLiveObjects::RemovalCount();
        if (self == this || !self->m_out || !object || ref->GetAliveAt() != stamp ||
            !self->ReturnsObject() || object->GetDefinition() != self->m_returnClass)
            DISPATCH_ITEM();
        self->ReturnAlive(object, stamp);
        RETURN_TO_LINE(ip[1].jump);
#else
        DISPATCH_ITEM();
#endif
    }

    ITEM_HANDLER(H_LINE_MEMBER_INT_TEST) {
#if !MIVOKA_DIAGNOSTIC
        const unsigned long stamp = PLiveObjects::RemovalCount();
        const PObject* a = KnownValueHolder(vars[ip[0].var], ip[1], stamp);
        const PObject* b = KnownValueHolder(vars[ip[2].var], ip[3], stamp);
#else
        const PObject* a = self->CheckedValueHolder(vars[ip[0].var], ip[1]);
        const PObject* b = self->CheckedValueHolder(vars[ip[2].var], ip[3]);
#endif
        if (!a || !b)
            DISPATCH_ITEM();
        TEST_TO_ROW(IntHolds(ip[4].opcode, static_cast<const PObjInt*>(a)->GetValue(),
                             static_cast<const PObjInt*>(b)->GetValue()));
        FUSED_END_LINE();
    }

    // The member's holder, found alive at the present removal count through
    // its object's variable (KnownValueHolder), is pushed as the target;
    // nothing in the rest of the line can delete it, so the assignment
    // takes it as trusted. Any other holder runs the line item by item.
    ITEM_HANDLER(H_LINE_MEMBER_ASSIGN) {
#if !MIVOKA_DIAGNOSTIC
        PObject* holder = const_cast<PObject*>(
            KnownValueHolder(vars[ip->var], ip[1], PLiveObjects::RemovalCount()));
#else
        PObject* holder = const_cast<PObject*>(self->CheckedValueHolder(vars[ip->var], ip[1]));
#endif
        if (!holder)
            DISPATCH_ITEM();
        PushObject(stack[top++], holder);
        self->m_trusted = holder;
        ip += 2;
        DISPATCH_ITEM();
    }

    // "dx = b.x - c.x", "b.vx -= dx * m" and the like (IsFloatBinaryAssign):
    // the target and operands as their items would find them, the value as
    // the assignment makes it. Anything the items would refuse or look at
    // again runs the line item by item; nothing is changed before that is
    // known.
    ITEM_HANDLER(H_LINE_FLOAT_ASSIGN) {
#if !MIVOKA_DIAGNOSTIC
        const unsigned long stamp = PLiveObjects::RemovalCount();
        const _PCode* operand;
        PObjFloat* target = FloatLineTarget(ip, vars, stamp, &operand);
        double a, b;
        if (!target || !FloatLineOperand(operand, vars, stamp, &a) ||
            !FloatLineOperand(operand, vars, stamp, &b))
            DISPATCH_ITEM();
        target->SetValue(FloatAssigned(operand[1].opcode, target->GetValue(),
                                       FloatBinary(operand[0].opcode, a, b)));
        FUSED_LINE_ON();
#else
        const unsigned long removals = app->GetRemovalCount();
        const _PCode* operand;
        PObjFloat* target = self->CheckedFloatTarget(ip, vars, removals, &operand);
        double a, b;
        if (!target || !self->CheckedFloatOperand(operand, vars, removals, &a) ||
            !self->CheckedFloatOperand(operand, vars, removals, &b))
            DISPATCH_ITEM();
        target->SetValue(FloatAssigned(operand[1].opcode, target->GetValue(),
                                       FloatBinary(operand[0].opcode, a, b)));
        FUSED_LINE_ON();
#endif
    }

    // The same of more operands and operations, in the items' order.
    ITEM_HANDLER(H_LINE_FLOAT_EXPRESSION) {
#if !MIVOKA_DIAGNOSTIC
        const unsigned long stamp = PLiveObjects::RemovalCount();
        const _PCode* item;
        PObjFloat* target = FloatLineTarget(ip, vars, stamp, &item);
        if (!target)
            DISPATCH_ITEM();
        double value;
        if (!FloatLineValue(item, end - 1,
                            [&](const _PCode*& at, double* cell) __attribute__((always_inline)) {
                                return FloatLineOperand(at, vars, stamp, cell);
                            },
                            &value))
            DISPATCH_ITEM();
        target->SetValue(FloatAssigned(end[-1].opcode, target->GetValue(), value));
        FUSED_LINE_ON();
#else
        const unsigned long removals = app->GetRemovalCount();
        const _PCode* item;
        PObjFloat* target = self->CheckedFloatTarget(ip, vars, removals, &item);
        if (!target)
            DISPATCH_ITEM();
        double value;
        if (!FloatLineValue(item, end - 1,
                            [&](const _PCode*& at, double* cell) __attribute__((always_inline)) {
                                return self->CheckedFloatOperand(at, vars, removals, cell);
                            },
                            &value))
            DISPATCH_ITEM();
        target->SetValue(FloatAssigned(end[-1].opcode, target->GetValue(), value));
        FUSED_LINE_ON();
#endif
    }

    // "b.x" the same way, its value pushed; any other holder goes the
    // variable item's way.
    ITEM_HANDLER(H_MEMBER_VALUE_READ) {
#if !MIVOKA_DIAGNOSTIC
        const PObject* holder =
            KnownValueHolder(vars[ip->var], ip[1], PLiveObjects::RemovalCount());
#else
        const PObject* holder = self->CheckedValueHolder(vars[ip->var], ip[1]);
#endif
        if (!holder)
            goto variable_item;
        if (ip[1].opcode == OP_INT_MEMBER)
            stack[top++].SetInt(static_cast<const PObjInt*>(holder)->GetValue());
        else
            stack[top++].SetFloat(static_cast<const PObjFloat*>(holder)->GetValue());
        ip += 1;
        NEXT_ITEM();
    }

    // "node.left" the same way, the member's object pushed and remembered
    // as alive. A reference found at an older removal count is looked at
    // again first, as its item would (a program that deletes objects meets
    // that at every read); anything else goes the variable item's way.
    ITEM_HANDLER(H_MEMBER_OBJECT_READ) {
#if !MIVOKA_DIAGNOSTIC
        const unsigned long stamp = PLiveObjects::RemovalCount();
        PObject* held;
        if (!KnownMemberObject(vars[ip->var], ip[1], stamp, &held) &&
            !RecheckedMemberObject(vars[ip->var], ip[1], stamp, &held))
            goto variable_item;
#else
        // Where both items' checks would pass without a look: the
        // variable's object and the member's found good at this count.
        const unsigned long stamp = app->GetRemovalCount();
        const PObjectRef* ref = self->CheckedMemberRef(vars[ip->var], ip[1], stamp);
        if (!ref || !self->IsCheckedObject(ref, stamp))
            goto variable_item;
        PObject* held = ref->GetHeldObject();
#endif
        if (held)
            self->RememberAlive(held, stamp);
        PushObject(stack[top++], held);
        ip += 1;
        NEXT_ITEM();
    }

    // "node.left" as an assignment's target, "node.left = F(d - 1)": the
    // member's reference pushed at once where the variable's object was
    // found alive at the present count and is of the class the member's item
    // met last; anything else goes the variable item's way.
    ITEM_HANDLER(H_MEMBER_REF_READ) {
#if !MIVOKA_DIAGNOSTIC
        PObjectRef* const ref = KnownMemberRef(vars[ip->var], ip[1], PLiveObjects::RemovalCount());
        if (!ref)
            goto variable_item;
        PushObject(stack[top++], ref);
        ip += 1;
        NEXT_ITEM();
#else
        goto variable_item;
#endif
    }

    // "while a != null and b != null": the comparisons as their items make
    // them (H_OBJECT_COMPARE), the second only when the first leaves the
    // answer open, as the "and" item would. A line of one comparison has
    // its test statement where the "and" would be.
#define OBJECT_COMPARED(at) \
    AddressHolds(ip[(at) + 2].opcode, (long long)(intptr_t)vars[ip[at].var]->GetHeldObject(), ip[(at) + 1].number)
    ITEM_HANDLER(H_LINE_OBJECT_TEST) {
#if !MIVOKA_DIAGNOSTIC
        bool holds = OBJECT_COMPARED(0);
        if ((ip[3].opcode == OP_AND || ip[3].opcode == OP_OR) && holds != (ip[3].opcode == OP_OR))
            holds = OBJECT_COMPARED(4);
        TEST_TO_ROW(holds);
        FUSED_END_LINE();
#else
        DISPATCH_ITEM();
#endif
    }
#undef OBJECT_COMPARED

    // "if node.left == null": the member's object as H_MEMBER_OBJECT_READ
    // finds it, compared as its cell would be. A member it would look at
    // again and refuse runs the line item by item, to fail at its item.
    ITEM_HANDLER(H_LINE_MEMBER_OBJECT_TEST) {
#if !MIVOKA_DIAGNOSTIC
        const unsigned long stamp = PLiveObjects::RemovalCount();
        PObject* held;
        if (!KnownMemberObject(vars[ip->var], ip[1], stamp, &held) &&
            !RecheckedMemberObject(vars[ip->var], ip[1], stamp, &held))
            DISPATCH_ITEM();
        TEST_TO_ROW(IntHolds(ip[3].opcode, (long long)(intptr_t)held, ip[2].number));
        FUSED_END_LINE();
#else
        DISPATCH_ITEM();
#endif
    }

    // The second test runs only when the first leaves the answer open, as
    // the "and" item would. An operand without a holder runs the line item
    // by item, to fail at that item.
    ITEM_HANDLER(H_LINE_INT_AND_TEST) {
        long long a, b;
        if (!INT_OPERAND(ip[0], &a) || !INT_OPERAND(ip[1], &b))
            DISPATCH_ITEM();
        bool holds = IntHolds(ip[2].opcode, a, b);
        if (holds != (ip[3].opcode == OP_OR)) {
            if (!INT_OPERAND(ip[4], &a) || !INT_OPERAND(ip[5], &b))
                DISPATCH_ITEM();
            holds = IntHolds(ip[6].opcode, a, b);
        }
        TEST_TO_ROW(holds);
        FUSED_END_LINE();
    }

    // The IntegerArray lines do what the items would with the member's
    // shortcut (see LineArray). Anything else (an operand without a holder
    // or, in the diagnostic build, not found alive at the present count, an
    // index out of range, a null, deleted or other object) runs the line
    // item by item, with its checks and failures; nothing is changed before
    // that is known.
    ITEM_HANDLER(H_LINE_ARRAY_GET) {
        const unsigned long stamp = self->LineStamp();
        long long* target = INT_TARGET(*ip);
        const PObjIntegerArray* array = self->LineArray<PObjIntegerArray>(ip[1], vars, ip[3], stamp);
        long long index;
        int64_t value;
#if MIVOKA_DIAGNOSTIC
        if (ip->local < 0 && vars[ip->var]->GetAliveAt() != stamp)
            DISPATCH_ITEM();
#endif
        if (!target || !array || !self->LineOperand(ip[2], vars, stamp, &index) ||
            !array->ElementAt(index, &value))
            DISPATCH_ITEM();
        *target = value;
        FUSED_LINE_ON();
    }

    ITEM_HANDLER(H_LINE_ARRAY_SET) {
        const unsigned long stamp = self->LineStamp();
        PObjIntegerArray* array = self->LineArray<PObjIntegerArray>(ip[0], vars, ip[3], stamp);
        long long index, value;
        if (!array || !self->LineOperand(ip[1], vars, stamp, &index) ||
            !self->LineOperand(ip[2], vars, stamp, &value) || !array->PutElement(index, value))
            DISPATCH_ITEM();
        FUSED_LINE_ON();
    }

    // "a.Set(i, b.Get(j))", and "a.Set(i, b.Get(j + k))" with the index
    // summed as H_ARRAY_ELEMENT_AT_SUM sums it.
    ITEM_HANDLER(H_LINE_ARRAY_COPY)
    ITEM_HANDLER(H_LINE_ARRAY_COPY_AT_SUM) {
        const unsigned long stamp = self->LineStamp();
        const bool atSum = line->exec == H_LINE_ARRAY_COPY_AT_SUM;
        const _PCode* get = atSum ? ip + 6 : ip + 4;
        PObjIntegerArray* to = self->LineArray<PObjIntegerArray>(ip[0], vars, get[1], stamp);
        const PObjIntegerArray* from = self->LineArray<PObjIntegerArray>(ip[2], vars, *get, stamp);
        long long at, index, k = 0;
        int64_t value;
        if (!to || !from || !self->LineOperand(ip[1], vars, stamp, &at) ||
            !self->LineOperand(ip[3], vars, stamp, &index) ||
            (atSum && !self->LineOperand(ip[4], vars, stamp, &k)))
            DISPATCH_ITEM();
        if (atSum)
            index = ip[5].opcode == OP_ADD ? WrapAdd(index, k) : WrapSubtract(index, k);
        if (!from->ElementAt(index, &value) || !to->PutElement(at, value))
            DISPATCH_ITEM();
        FUSED_LINE_ON();
    }

    // "list.Insert(text)": the text goes into the list as the member's
    // shortcut puts it, without the line's five items and the text's copy
    // into a cell; its answer is unused. A variable without an object, one
    // not found alive, another class, an OnNew handler or a text variable
    // without a holder runs the line item by item, to call or fail there.
    // With no handler to run, the line cannot have stopped the program.
    ITEM_HANDLER(H_LINE_TEXT_INSERT) {
#if !MIVOKA_DIAGNOSTIC
        PObjStringArray* list = KnownTextList(ip[0], vars, ip[4], PLiveObjects::RemovalCount(), self->m_argSize);
        const SString* text = list ? LineString(ip[1], vars) : nullptr;
        if (!text)
            DISPATCH_ITEM();
        const int index = ArgumentInt32(*ip[2].constant), count = ArgumentInt32(*ip[3].constant);
        if (!list->Array().AppendShort(*text, index, count))
            list->Array().Insert(TextOf(*text), index, count);
        FUSED_LINE_ON();
#else
        DISPATCH_ITEM();
#endif
    }

    // "a.Swap(i, j)" of an IntegerArray or FloatArray, its answer unused.
    ITEM_HANDLER(H_LINE_ARRAY_SWAP) {
        const unsigned long stamp = self->LineStamp();
        long long i, j;
        if (!self->LineOperand(ip[1], vars, stamp, &i) || !self->LineOperand(ip[2], vars, stamp, &j))
            DISPATCH_ITEM();
        if (DeclaredType(*ip) == TYPE_INTEGERARRAY) {
            PObjIntegerArray* array = self->LineArray<PObjIntegerArray>(ip[0], vars, ip[3], stamp);
            if (!array || !array->SwapElements(i, j))
                DISPATCH_ITEM();
        } else {
            PObjFloatArray* array = self->LineArray<PObjFloatArray>(ip[0], vars, ip[3], stamp);
            if (!array || !array->SwapElements(i, j))
                DISPATCH_ITEM();
        }
        FUSED_LINE_ON();
    }

    // "a.Get(i)" and "a.Get(i + k)" of an IntegerArray or FloatArray inside
    // an expression (on the variable): the element pushed as the call's
    // shortcut would push it. Anything else goes the variable item's way,
    // and the items after it run as they are.
    ITEM_HANDLER(H_ARRAY_ELEMENT)
    ITEM_HANDLER(H_ARRAY_ELEMENT_AT_SUM) {
    array_element_item:
        const unsigned long stamp = self->LineStamp();
        long long index;
        const _PCode* call = ip + 2;
        if (ip->exec == H_ARRAY_ELEMENT_AT_SUM) {
            long long k;
            if (!self->LineOperand(ip[1], vars, stamp, &index) ||
                !self->LineOperand(ip[2], vars, stamp, &k))
                goto variable_item;
            index = ip[3].opcode == OP_ADD ? WrapAdd(index, k) : WrapSubtract(index, k);
            call = ip + 4;
        } else if (!self->LineOperand(ip[1], vars, stamp, &index)) {
            goto variable_item;
        }
        if (DeclaredType(*ip) == TYPE_INTEGERARRAY) {
            const PObjIntegerArray* array = self->LineArray<PObjIntegerArray>(*ip, vars, *call, stamp);
            if (!array || !PushElement(array, index, stack[top]))
                goto variable_item;
        } else {
            const PObjFloatArray* array = self->LineArray<PObjFloatArray>(*ip, vars, *call, stamp);
            if (!array || !PushElement(array, index, stack[top]))
                goto variable_item;
        }
        top++;
        ip = call;
        NEXT_ITEM();
    }

    // "sum += x * a.Get(j)" as the line's last items, of a Float variable
    // that cannot have been deleted (the line's first item, its cell below
    // x's) and a FloatArray (on the array's item): the element, the product
    // and the assignment at once, as the three items make them, without
    // their cells (the diagnostic build still looks at the variable's
    // object as the assignment does). An element the read does not take
    // (its record), or an x that is no number, runs the items from the
    // element's read.
    ITEM_HANDLER(H_ELEMENT_PRODUCT_ASSIGN) {
        const SValue& left = stack[top - 1];
#if MIVOKA_DIAGNOSTIC
        // The assignment's own look at its variable's object.
        PObject* const object = ObjectIn(stack[top - 2]);
        PObjFloat* const target =
            object && (object == self->m_trusted || self->IsAlive(object)) ? FloatHolder(object)
                                                                          : nullptr;
#else
        PObjFloat* const target = FloatHolder(ObjectIn(stack[top - 2]));
#endif
        const unsigned long stamp = self->LineStamp();
        long long index;
        if (target && (left.IsFloat() || left.IsInt()) &&
            self->LineOperand(ip[1], vars, stamp, &index)) {
            const PObjFloatArray* array = self->LineArray<PObjFloatArray>(*ip, vars, ip[2], stamp);
            double element;
            if (array && array->ElementAt(index, &element)) {
                target->SetValue(
                    FloatAssigned(ip[4].opcode, target->GetValue(), left.GetFloat() * element));
                ip += 4;
                NEXT_ITEM();
            }
        }
        goto array_element_item;
    }

    // What the three items would push, or the failure of the operand
    // that has no holder.
    ITEM_HANDLER(H_INT_ARITHMETIC) {
        long long a, b;
        if (!INT_OPERAND(ip[0], &a)) {
            self->m_top = top;
            FRAME_RETURN(self->Fail(3002, ip[0]));
        }
        if (!INT_OPERAND(ip[1], &b)) {
            self->m_top = top + 1;
            FRAME_RETURN(self->Fail(3002, ip[1]));
        }
        stack[top++].SetInt(IntArithmetic(ip[2].opcode, a, b));
        ip += 2;
        NEXT_ITEM();
    }

    // "a * (b + c)" (or +, -, * either way) of three Integer operands: what
    // the five items would push, or the failure of the first operand that
    // has no holder.
    ITEM_HANDLER(H_INT_NESTED_ARITHMETIC) {
        long long a, b, c;
        if (!INT_OPERAND(ip[0], &a)) {
            self->m_top = top;
            FRAME_RETURN(self->Fail(3002, ip[0]));
        }
        if (!INT_OPERAND(ip[1], &b)) {
            self->m_top = top + 1;
            FRAME_RETURN(self->Fail(3002, ip[1]));
        }
        if (!INT_OPERAND(ip[2], &c)) {
            self->m_top = top + 2;
            FRAME_RETURN(self->Fail(3002, ip[2]));
        }
        stack[top++].SetInt(IntArithmetic(ip[4].opcode, a, IntArithmetic(ip[3].opcode, b, c)));
        ip += 4;
        NEXT_ITEM();
    }

    // "F(n - 1)" of the running row on "this" (ThisCallDistance) once the
    // call is a noted recursion, and "A(i, j)" of a row whose frame takes
    // Integers only once the call is noted as such: the arguments go
    // straight into the callee's frame, without the receiver's and the
    // arguments' cells (the receiver's cell takes the result). An operand
    // without its holder, or a call EnterDepth or EnterIntsCallOn does not
    // take, runs item by item from the receiver's push, to make the call or
    // its record.
    ITEM_HANDLER(H_THIS_CALL) {
    this_call_item:
#if !MIVOKA_DIAGNOSTIC
        const _PCode* const call = ip + ip->number;
        if (call->recursion && call->argCount == 1) {
            long long a, b;
            if (INT_OPERAND(ip[1], &a) && (ip->number == 2 || INT_OPERAND(ip[2], &b))) {
                const long long argument =
                    ip->number == 2 ? a : IntArithmetic(ip[3].opcode, a, b);
                if (_PFunction* callee = self->EnterDepth(*call, stack + top)) {
                    callee->m_ints[0] = argument;
                    self->m_trusted = self->m_object;
                    RUN_RECURSION(callee, call, top + 1);
                }
            }
        } else if (call->intsCall) {
            self->m_trusted = self->m_object;
            // One look for the frame serves both ways: the pure form's
            // operands and evaluation change nothing it answered.
            PObjStruct* root;
            if (_PFunction* callee = self->IdleFrameOn(*call, self->m_object, &root)) {
                if (const PPureForm* pure = self->PureFormOf(callee, root)) {
                    long long ints[PPureForm::INT_REGISTERS];
                    if (ThisCallArguments<true>(ip, *call, vars, self->ParamInts(), self->m_ints,
                                                ints) &&
                        pure->Evaluate(ints, stack + top)) {
                        ip = call;
                        top++;
                        NEXT_ITEM();
                    }
                }
                if (self->EnterIdleIntsFrame(callee, *call, root, stack + top)) {
                    if (ThisCallArguments(ip, *call, vars, self->ParamInts(), self->m_ints,
                                          callee->m_ints)) {
                        ENTER_CALLEE(callee, call, top + 1);
                        LOAD_FRAME();
                        goto next_line;
                    }
                    callee->AbandonIntsCall();
                }
            }
        }
#else
        // The same ways where the items' checks would all pass without a
        // look (EnterCheckedThisCall, out of the loop).
        {
            const _PCode* const call = ip + ip->number;
            bool recursion;
            if (_PFunction* callee = self->EnterCheckedThisCall(ip, stack + top, &recursion)) {
                if (recursion)
                    RUN_RECURSION(callee, call, top + 1);
                ENTER_CALLEE(callee, call, top + 1);
                LOAD_FRAME();
                goto next_line;
            }
        }
#endif
        goto this_item;
    }

    // H_THIS_CALL's recursion of "F(n - 1)" whose operand reads a frame
    // slot (ChooseThisCallSteps): the argument is the slot's value and the
    // literal, without IntOperand's looks. A parameter's slot holds its
    // value while the frame's Integers are held (m_intsHeld); any other call
    // takes H_THIS_CALL's ways.
    ITEM_HANDLER(H_THIS_CALL_STEP) {
#if !MIVOKA_DIAGNOSTIC
        const _PCode* const call = ip + 4;
        if (call->recursion && (self->m_intsHeld || ip[1].local >= 0)) {
            if (_PFunction* callee = self->EnterDepth(*call, stack + top)) {
                callee->m_ints[0] = WrapAdd(self->m_ints[ip->local], ip[3].number);
                self->m_trusted = self->m_object;
                RUN_RECURSION(callee, call, top + 1);
            }
            goto this_item;
        }
#endif
        goto this_call_item;
    }

    // "p.Pick(i, 3, 7)" of an object variable that cannot have been deleted
    // (VariableCallDistance) once the call is noted as a call of a row whose
    // frame takes Integers only: H_THIS_CALL's second way on the variable's
    // object. Any other receiver or call runs item by item from the
    // variable's push.
    ITEM_HANDLER(H_VARIABLE_CALL) {
#if !MIVOKA_DIAGNOSTIC
        const _PCode* const call = ip + ip->number;
        if (call->intsCall) {
            PObject* const receiver = vars[ip->var]->GetHeldObject();
            self->m_trusted = receiver;
            if (_PFunction* callee = self->EnterIntsCallOn(*call, receiver, stack + top)) {
                if (ThisCallArguments(ip, *call, vars, self->ParamInts(), self->m_ints,
                                      callee->m_ints)) {
                    ENTER_CALLEE(callee, call, top + 1);
                    LOAD_FRAME();
                    goto next_line;
                }
                callee->AbandonIntsCall();
            }
        }
#endif
        goto trusted_variable_item;
    }

    // The same of a variable whose object may have been deleted,
    // "s.Measure(i & 7)" after "s = s.next": taken when the object was found
    // alive at the present count, as H_VARIABLE's first look finds it (no
    // other object can have taken its address since). It is trusted for the
    // entry alone: the callee may delete it before the line's items after
    // the call read it.
    ITEM_HANDLER(H_FOUND_VARIABLE_CALL) {
#if !MIVOKA_DIAGNOSTIC
        const _PCode* const call = ip + ip->number;
        PObjectRef* const ref = vars[ip->var];
        if (call->intsCall && ref->GetAliveAt() == PLiveObjects::RemovalCount()) {
            const PObject* const trusted = self->m_trusted;
            self->m_trusted = ref->GetHeldObject();
            _PFunction* const callee =
                self->EnterIntsCallOn(*call, ref->GetHeldObject(), stack + top);
            self->m_trusted = trusted;
            if (callee) {
                if (ThisCallArguments(ip, *call, vars, self->ParamInts(), self->m_ints,
                                      callee->m_ints)) {
                    ENTER_CALLEE(callee, call, top + 1);
                    LOAD_FRAME();
                    goto next_line;
                }
                callee->AbandonIntsCall();
            }
        }
#endif
        goto variable_item;
    }

    // "... % c" (or +, -, *) of an Integer operand on an Integer cell below
    // it, the two items at once, and "... + i" (or -, *) on a Float cell, the
    // Integer taken as its double as FloatArithmetic takes it. A cell of
    // another kind, a Float's remainder or a remainder by zero pushes the
    // operand for the operation's own item; an operand without its holder
    // fails as its push would.
    ITEM_HANDLER(H_OPERAND_ARITHMETIC) {
        long long b;
        if (!INT_OPERAND(ip[0], &b)) {
            self->m_top = top;
            FRAME_RETURN(self->Fail(3002, ip[0]));
        }
        SValue& cell = stack[top - 1];
        const int opcode = ip[1].opcode;
#if !MIVOKA_DIAGNOSTIC
        if (cell.IsFloat() && opcode != OP_MODULO) {
            cell.SetFloat(FloatBinary(opcode, cell.GetFloat(), static_cast<double>(b)));
            ip += 1;
            NEXT_ITEM();
        }
#endif
        if (!cell.IsInt() || (opcode == OP_MODULO && b == 0)) {
            stack[top++].SetInt(b);
            NEXT_ITEM();
        }
        cell.SetInt(opcode == OP_MODULO ? WrapRemainder(cell.GetInteger(), b)
                                        : IntArithmetic(opcode, cell.GetInteger(), b));
        ip += 1;
        NEXT_ITEM();
    }

    // "... == 0" and the test that ends the line, of an Integer cell: the
    // literal's push, the comparison and the test at once. A cell of
    // another kind pushes the literal for the comparison's own item.
    ITEM_HANDLER(H_LITERAL_TEST) {
        const SValue& cell = stack[top - 1];
        if (!cell.IsInt()) {
            stack[top++].SetInt(ip->number);
            NEXT_ITEM();
        }
        top--;
        TEST_TO_LINE(IntHolds(ip[1].opcode, cell.GetInteger(), ip->number), ip[2].jump,
                     ip[2].jump2);
        goto end_line;
    }

    // The quotient of a number by a power of two is its product by the
    // inverse, the same double (both round the same exact value) without a
    // division's wait; any other operand takes the literal and the division
    // as items.
    ITEM_HANDLER(H_LITERAL_DIVIDE) {
        SValue& cell = stack[top - 1];
        if (cell.IsInt() || cell.IsFloat()) {
            cell.SetFloat(cell.GetFloat() * InverseOfPowerOfTwo(ip->number));
            ip += 1;
            NEXT_ITEM();
        }
        stack[top++].SetInt(ip->number);
        NEXT_ITEM();
    }

    ITEM_HANDLER(H_LITERAL_ADD) {
    literal_add_item:
        SValue& cell = stack[top - 1];
        if (cell.IsInt()) {
            cell.SetInt(ip[1].opcode == OP_ADD ? WrapAdd(cell.GetInteger(), ip->number)
                                               : WrapSubtract(cell.GetInteger(), ip->number));
        } else if (cell.IsFloat()) {
            // SValue's Float and Integer: the Integer taken as its double.
            const double n = static_cast<double>(ip->number);
            cell.SetFloat(ip[1].opcode == OP_ADD ? cell.GetFloat() + n : cell.GetFloat() - n);
        } else {
            stack[top].SetInt(ip->number);
            if (ip[1].opcode == OP_ADD)
                cell.Add(stack[top]);
            else
                cell.Subtract(stack[top]);
        }
        ip += 1;
        NEXT_ITEM();
    }

    // The same step of an Integer cell as the last of a return from a
    // function that returns an Integer into its caller's cell: the sum goes
    // there at once, H_RETURN's first way without the cell. Any other cell
    // or return takes the two items.
    ITEM_HANDLER(H_LITERAL_ADD_RETURN) {
        const SValue& cell = stack[top - 1];
        if (cell.IsInt() && self->m_returnType == TYPE_INTEGER && self->m_out) {
            self->m_out->SetInt(ip[1].opcode == OP_ADD ? WrapAdd(cell.GetInteger(), ip->number)
                                                       : WrapSubtract(cell.GetInteger(), ip->number));
            RETURN_TO_LINE(ip[2].jump);
        }
        goto literal_add_item;
    }

    // "return F(n - 1) + F(n - 2)": the sum of two Integer cells the same way.
    ITEM_HANDLER(H_ADD_RETURN) {
        const SValue& l = stack[top - 2];
        const SValue& r = stack[top - 1];
        if (l.IsInt() && r.IsInt() && self->m_returnType == TYPE_INTEGER && self->m_out) {
            self->m_out->SetInt(WrapAdd(l.GetInteger(), r.GetInteger()));
            RETURN_TO_LINE(ip[1].jump);
        }
        goto add_item;
    }

    // "return 1.0 / x" of two number cells from a function that returns a
    // Float into its caller's cell: the quotient as the division makes it
    // goes there at once. A divisor of zero (whose item makes the record),
    // any other cell or result takes the two items.
    ITEM_HANDLER(H_DIVIDE_RETURN) {
        const SValue& l = stack[top - 2];
        const SValue& r = stack[top - 1];
        if (l.IsNumeric() && r.IsNumeric() && self->m_returnType == TYPE_FLOAT && self->m_out) {
            const double divisor = r.GetFloat();
            if (divisor != 0) {
                self->m_out->SetFloat(l.GetFloat() / divisor);
                RETURN_TO_LINE(ip[1].jump);
            }
        }
        goto divide_item;
    }

    // H_LINE_INT_FOR_STEP on a local kept in the frame (FindLocalInts),
    // its slot from the row.
    ITEM_HANDLER(H_LINE_LOCAL_FOR_STEP) {
        long long* ints = self->m_ints;
        const long long a = WrapAdd(ints[line->target], line->step);
        ints[line->target] = a;
        FOR_STEP_TEST(a);
    }

    // H_LINE_INT_STEP and a literal step of H_LINE_INT_ASSIGN on a local
    // kept in the frame, its slot and step from the row.
    ITEM_HANDLER(H_LINE_LOCAL_STEP) {
        long long* ints = self->m_ints;
        ints[line->target] = WrapAdd(ints[line->target], line->step);
        FUSED_LINE_ON();
    }

    // The same step as the line before a test of H_LINE_LOCAL_TEST of the
    // stepped variable (a loop's last line and its test): the step cannot
    // stop the program, so the test follows at once. The step's row holds
    // the test's comparison, operand and two ways on, so that the test is
    // of the value just written and the line after it is at most one load
    // from the step: none where it is the row two past the step, as a for
    // loop's body is (its test between). A call whose parameters are not in
    // the frame runs the test line item by item, as H_LINE_LOCAL_TEST does.
    ITEM_HANDLER(H_LINE_LOCAL_STEP_TEST) {
    local_step_test:
        long long* ints = self->m_ints;
        const int slot = line->target;
        const long long a = WrapAdd(ints[slot], line->step);
        ints[slot] = a;
        if (MIVOKA_UNLIKELY(!self->m_intsHeld)) {
            line = line->next;
            goto local_test_items;
        }
        const long long b = line->operand >= 0 ? ints[line->operand] : line->bound;
        if (IntHolds(line->compare, a, b)) {
            falseTest = nullptr;
            GO_TO_ROW(line->yes, line + 2);
        } else {
            MIVOKA_KEEP_BRANCH(0);
            falseTest = line->next;
            line = line->no;
        }
        FUSED_END_LINE();
    }

    // The same step whose loop's body is one line of frame slots that leads
    // back here (FindLocalLoop): the rounds run on their own, and the lines
    // go on where they ended as the step's and the body's handlers would go
    // on. A call whose parameters are not in the frame takes the step alone.
    ITEM_HANDLER(H_LINE_LOCAL_LOOP) {
        if (MIVOKA_UNLIKELY(!self->m_intsHeld))
            goto local_step_test;
        switch (self->RunLocalLoop(*line)) {
        case LOOP_DONE:
            falseTest = line->next;
            line = line->no;
            FUSED_END_LINE();
        case LOOP_AT_BODY:
            falseTest = nullptr;
            line = line->yes;
            goto end_line;
        case LOOP_PAST_BODY:
            break;
        }
        falseTest = nullptr;
        line = self->LineAfter(*line->yes);
        goto next_line;
    }

    // H_LINE_INT_TEST of two frame slots or a slot and a literal. A call
    // whose parameters are not in the frame (a holder of another kind was
    // passed) runs the line item by item, to read the holders.
    ITEM_HANDLER(H_LINE_LOCAL_TEST) {
        if (MIVOKA_UNLIKELY(!self->m_intsHeld)) {
local_test_items:
            ip = line->first;
            end = line->end;
            DISPATCH_ITEM();
        }
        const long long* ints = self->m_ints;
        const long long b = line->operand >= 0 ? ints[line->operand] : line->step;
        TEST_TO_ROW(IntHolds(ip[2].opcode, ints[line->target], b));
        FUSED_END_LINE();
    }

    // The same test whose true way is "return n" (H_LINE_INT_RETURN), a
    // recursion's last depth "if n < 2 / return n": the return runs at once,
    // without the jump through its line's handler; the false way and the
    // program's stop between the lines go as H_LINE_LOCAL_TEST's.
    ITEM_HANDLER(H_LINE_LOCAL_TEST_RETURN) {
        if (MIVOKA_UNLIKELY(!self->m_intsHeld))
            goto local_test_items;
        const long long* ints = self->m_ints;
        const long long b = line->operand >= 0 ? ints[line->operand] : line->step;
        if (!IntHolds(ip[2].opcode, ints[line->target], b)) {
            falseTest = line;
            line = line->no;
            FUSED_END_LINE();
        }
        falseTest = nullptr;
        line = line->yes;
        if (MIVOKA_UNLIKELY(!app->IsRunning()))
            goto end_line;
        ip = line->first;
        end = line->end;
        goto line_int_return;
    }

    // "if s == "yes"" of a String variable and a literal: the variable's
    // H_TEXT_COMPARE and the test at once. A variable without its holder
    // runs the line item by item, to fail there.
    ITEM_HANDLER(H_LINE_TEXT_TEST) {
        const PObject* holder = vars[ip->var]->GetHeldObject();
        if (!holder)
            DISPATCH_ITEM();
        TEST_TO_ROW(IntHolds(ip[2].opcode, TextOrder(holder, ip[1]), 0));
        FUSED_END_LINE();
    }

    // "s = x", "s += x" and "s -= x" of two locals kept in the frame, their
    // slots from the row.
    ITEM_HANDLER(H_LINE_LOCAL_ASSIGN) {
        long long* ints = self->m_ints;
        ints[line->target] = IntAssigned(ip[2].opcode, ints[line->target], ints[line->operand]);
        FUSED_LINE_ON();
    }

    // H_LINE_INT_ASSIGN_SUM of a local kept in the frame, its operands
    // slots or literals (slot -1: the first's in step, the second's in
    // bound), from the row. A call whose parameters are not in the frame
    // reads them through the items, as H_LINE_LOCAL_TEST does.
    ITEM_HANDLER(H_LINE_LOCAL_ASSIGN_SUM) {
        if (MIVOKA_UNLIKELY(!self->m_intsHeld))
            goto int_assign_sum;
        long long* ints = self->m_ints;
        const long long a = line->operand >= 0 ? ints[line->operand] : line->step;
        const long long b = line->compare >= 0 ? ints[line->compare] : line->bound;
        ints[line->target] =
            IntAssigned(ip[4].opcode, ints[line->target], IntArithmetic(ip[3].opcode, a, b));
        FUSED_LINE_ON();
    }

    // "return n" of an Integer operand from a function that returns an
    // Integer into its caller's cell: H_RETURN's first way without the push.
    // Any other return runs item by item, as does an operand without its
    // holder (to fail there).
    ITEM_HANDLER(H_LINE_INT_RETURN) {
    line_int_return:
#if !MIVOKA_DIAGNOSTIC
        long long value;
        if (self->m_returnType != TYPE_INTEGER || !self->m_out ||
            !INT_OPERAND(ip[0], &value))
            DISPATCH_ITEM();
        self->m_out->SetInt(value);
        RETURN_TO_LINE(ip[1].jump);
#else
        DISPATCH_ITEM();
#endif
    }

    // "return "yes"" of a String literal from a function that returns a
    // String into its caller's cell: the literal goes there at once, not
    // through a cell of the callee's and the general return's move. Any
    // other return runs item by item.
    ITEM_HANDLER(H_LINE_TEXT_RETURN) {
#if !MIVOKA_DIAGNOSTIC
        if (self->m_returnType != TYPE_STRING || !self->m_out)
            DISPATCH_ITEM();
        self->m_out->SetValue(*ip->constant);
        RETURN_TO_LINE(ip[1].jump);
#else
        DISPATCH_ITEM();
#endif
    }

    // A text into the String variable of "s = p.Name()" (ChooseTextAssign),
    // trusted or found alive: the general assignment's move in line. Any other value or
    // target takes the general assignment.
    ITEM_HANDLER(H_TEXT_ASSIGN) {
#if !MIVOKA_DIAGNOSTIC
        PObject* const object = ObjectIn(stack[top - 2]);
        PObjString* const text = TextHolder(object);
        if (stack[top - 1].IsString() && text &&
            (ip->trusted || object == self->m_trusted || self->IsAlive(object))) {
            stack[top - 1].MoveTextTo(text->Value());
            top--;
            NEXT_ITEM();
        }
#endif
        goto assign_value_item;
    }

#undef FOR_STEP_TEST
#undef INT_TARGET
#undef INT_OPERAND
#undef FUSED_END_LINE
#undef FUSED_LINE_ON

    // The holders' checks before the line failed and made their record
    // (PDiagnosticLines.h).
    ITEM_HANDLER(H_LINE_REFUSED)
        FRAME_RETURN(false);
