// Part of PObjStructFrame.cpp and included there alone: the statements
// and assignments that the item loop runs out of line (a switch's choice of
// case, an object's and a value's assignment, an increment, delete and
// intercept), each with its checks and records.

bool PObjStruct::_PFunction::Switch(const _PCode& item)
{
    const SValue& value = m_stack[m_top - 1];
    int defaultTarget = -1;
    int line = item.jump;
    // A chain can be no longer than the function: a longer one is broken.
    for (int guard = 0; line >= 0 && line < m_lineCount && guard < m_lineCount; guard++) {
        const _PCode* first = m_items + m_lineStart[line];
        int count = m_lineStart[line + 1] - m_lineStart[line];
        if (count == 0)
            break;
        const _PCode& last = first[count - 1];
        if (last.opcode == OP_LABEL) {
            line = last.jump;
        } else if (last.opcode == OP_DEFAULT) {
            defaultTarget = last.jump2;
            line = last.jump;
        } else if (last.opcode == OP_END) {
            GoToLine(last.jump2);
            return true;
        } else {
            if (first->opcode == OP_LITERAL && value == *first->constant) {
                GoToLine(last.jump2);
                return true;
            }
            line = last.jump;
        }
    }
    GoToLine(defaultTarget >= 0 ? defaultTarget : item.jump2);
    return true;
}

bool PObjStruct::_PFunction::AssignObject(const _PCode& item)
{
    PObjectRef* ref = (PObjectRef*)ObjectIn(m_stack[m_top - 2]);
    PObject* object = ObjectIn(m_stack[m_top - 1]);
    if (!ref)
        return Fail(3004, item);
    if (ref->GetSlot()->CannotAssign())
        return Fail(3004, item, ref->GetSlot()->GetDefinition());
    if (!IsNewestAlive(object))
        return Fail(3010, item);
    PObjectDefinition* declared = ref->GetSlot()->GetDefinition();
    PObject* held = object;
    if (object && object->GetDefinition() != declared) {
        if (!object->IsKindOf(declared))
            return Fail(3005, item, declared);
        held = object->FindPart(declared);
    }
    // (Written once: a list of objects is assigned over and over.)
    if (held && !held->IsReferenced())
        held->SetReferenced();
#if MIVOKA_DIAGNOSTIC
    ref->HoldSince(held, m_aliveStamp);
    NoteFoundAlive(ref, held, m_aliveStamp);
#else
    // The object was found alive at the frame's stamp just above.
    ref->SetHeldObject(held, m_aliveStamp);
#endif
    m_top--;
    PushObject(m_stack[m_top - 1], held);
    return true;
}

// The object a statement works on (the holder an assignment or increment
// writes, the object deleted or intercepted): the cell's object, alive.
// Null, with the record, when there is none (3002) or it is gone (3010).
PObject* PObjStruct::_PFunction::StatementObject(const _PCode& item, const SValue& cell)
{
    PObject* object = ObjectIn(cell);
    if (!object) {
        Fail(3002, item);
        return nullptr;
    }
    // Most often the item just before found it alive (a "delete x" of the
    // variable it read).
    if (object != m_trusted && !IsNewestAlive(object)) {
        Fail(3010, item);
        return nullptr;
    }
    return object;
}

bool PObjStruct::_PFunction::AssignValue(const _PCode& item)
{
    const bool lastOfLine = &item == &m_items[m_lineStart[m_line + 1] - 1];
    SValue& target = m_stack[m_top - 2];
    const SValue& value = m_stack[m_top - 1];
    PObject* object = StatementObject(item, target);
    if (!object)
        return false;
    switch (object->GetDefinition()->GetTypeCode()) {
    case TYPE_INTEGER: {
        PObjInt* holder = static_cast<PObjInt*>(object);
        long long x = holder->GetValue(), v = value.GetInteger();
        switch (item.opcode) {
        case OP_VALUE_ASSIGN: x = v; break;
        case OP_MULTIPLY_ASSIGN: x = WrapMultiply(x, v); break;
        case OP_DIVIDE_ASSIGN:
            if (v == 0)
                return Fail(3012, item);
            x = WrapDivide(x, v);
            break;
        case OP_MODULO_ASSIGN:
            if (v == 0)
                return Fail(3012, item);
            x = WrapRemainder(x, v);
            break;
        case OP_ADD_ASSIGN: x = WrapAdd(x, v); break;
        default: x = WrapSubtract(x, v); break;
        }
        holder->SetValue(x);
        target.SetInt(x);
        break;
    }
    case TYPE_FLOAT: {
        PObjFloat* holder = static_cast<PObjFloat*>(object);
        const double x = FloatAssigned(item.opcode, holder->GetValue(), value.GetFloat());
        holder->SetValue(x);
        target.SetFloat(x);
        break;
    }
    case TYPE_STRING: {
        SString& text = static_cast<PObjString*>(object)->Value();
        if (item.opcode == OP_VALUE_ASSIGN) {
            // The value's cell is popped below: its text moves.
            m_stack[m_top - 1].MoveTextTo(text);
        } else if (item.opcode == OP_ADD_ASSIGN) {
            if (const char* own = value.GetOwnText())
                text += own;
            else
                text += value.GetString();
        }
        // A text that nothing after it in the line reads is not copied: a
        // loop that appends to a long text stays linear.
        if (!lastOfLine)
            target.SetString(TextOf(text));
        break;
    }
    case TYPE_UNISTRING: {
        SUniString& text = static_cast<PObjUniString*>(object)->Value();
        if (item.opcode == OP_VALUE_ASSIGN)
            text = value.GetUniString();
        else if (item.opcode == OP_ADD_ASSIGN)
            text += value.GetUniString();
        if (!lastOfLine)
            target.SetUniString(TextOf(text));
        break;
    }
    default:
#if MIVOKA_DIAGNOSTIC
        return Fail(3010, item);
#else
        break;
#endif
    }
    m_top--;
    return true;
}

bool PObjStruct::_PFunction::Increment(const _PCode& item, int step)
{
    SValue& cell = m_stack[m_top - 1];
    PObject* object = StatementObject(item, cell);
    if (!object)
        return false;
    switch (object->GetDefinition()->GetTypeCode()) {
    case TYPE_INTEGER: {
        PObjInt* holder = static_cast<PObjInt*>(object);
        holder->SetValue(WrapAdd(holder->GetValue(), step));
        cell.SetInt(holder->GetValue());
        return true;
    }
    case TYPE_FLOAT: {
        PObjFloat* holder = static_cast<PObjFloat*>(object);
        holder->SetValue(holder->GetValue() + step);
        cell.SetFloat(holder->GetValue());
        return true;
    }
    default:
        return Fail(3010, item);
    }
}

// "delete" reads the object's top part, whatever part the variable holds.
// An object that the engine created for a variable is refused in both
// builds: deleting it would leave its owner's reference dangling.
bool PObjStruct::_PFunction::Delete(const _PCode& item)
{
    PObject* object = StatementObject(item, m_stack[--m_top]);
    if (!object)
        return false;
    return DeleteFound(item, object);
}

// The deletion of the statement's object, found alive.
bool PObjStruct::_PFunction::DeleteFound(const _PCode& item, PObject* object)
{
    PObject* top = object->GetTopPart();
    if (top->IsSystemObject())
        return Fail(3003, item, top->GetDefinition());
#if MIVOKA_DIAGNOSTIC
    // The deletion's own look whether the object is alive has its answer
    // where the frame found it alive at the present count (the variable's
    // check, or the one above). DeletePlain takes no object of more than
    // one part, nor one with extras, which DeleteObject sees to first.
    const unsigned long stamp = m_app->GetRemovalCount();
    bool deleted;
    if (top == object && !PlainItems() && IsRememberedAlive(object, stamp) &&
        PObjStruct::DeletePlain(top, &deleted, stamp))
        return deleted;
#else
    // DeleteObject's own first step: DeletePlain takes no object with
    // extras, the only ones it sees to before.
    bool deleted;
    if (PObjStruct::DeletePlain(top, &deleted))
        return deleted;
#endif
    return PObject::DeleteObject(top, false);
}

bool PObjStruct::_PFunction::Intercept(const _PCode& item)
{
    PObject* object = StatementObject(item, m_stack[--m_top]);
    if (!object)
        return false;
    PObject* top = object->GetTopPart();
    if (!top->IsInterceptable() || !BindEvents(m_object, object))
        return Fail(3007, item, top->GetDefinition());
    return true;
}
