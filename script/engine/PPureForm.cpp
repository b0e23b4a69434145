#include "PPureForm.h"

#include <math.h>

#include "PCodeOps.h"

// Reads the lines' items in their order, as the item loop would run them,
// with a stack of what each push leaves: a register or a literal, typed as
// the cell would be. Each operation becomes an op on registers, its
// operands' Integers taken as doubles where SValue's arithmetic takes them
// so (a Float on either side, a division always).
class PPureForm::Builder {
public:
    Builder(PPureForm* form, int paramCount) : m_form(form), m_paramCount(paramCount) {}

    bool Assignment(const PObjStruct::_PCode* first, const PObjStruct::_PCode* end);
    bool Return(const PObjStruct::_PCode* first, const PObjStruct::_PCode* end,
                ClassTypeCode returnType);

    bool ReadsUnassigned() const { return m_readsUnassigned; }

private:
    enum { STACK = 16 };

    bool Expression(const PObjStruct::_PCode* first, const PObjStruct::_PCode* end);
    bool Push(const PObjStruct::_PCode& item);
    bool Binary(int opcode);
    bool IntBinary(int opcode, Operand a, Operand b);
    bool FloatBinary(int opcode, Operand a, Operand b);
    bool Divide(Operand a, Operand b);
    void ToFloat(Operand* x);
    bool Materialise(Operand* x, const Operand& other);
    bool ToRegister(Operand* x, const Operand& other);
    int FreeTemporary(bool isFloat, const Operand* held, int heldCount) const;
    bool Emit(Code code, int dst, int a, int b, long long n, double k);
    bool Result(bool isFloat, Code code, int a, int b, long long n, double k);

    PPureForm* m_form;
    int m_paramCount;
    Operand m_stack[STACK];
    int m_top = 0;
    uint32_t m_assigned = 0;   // the local slots written so far
    bool m_readsUnassigned = false;
};

PPureForm* PPureForm::Make(const PObjStruct::_PCode* items, const int* lineStart, int lineCount,
                           int paramCount, int localSlots, ClassTypeCode returnType)
{
    if (lineCount < 1 || paramCount > PObjStruct::_PCode::CACHED_ARGS || localSlots > INT_SLOTS)
        return nullptr;
    PPureForm* form = new PPureForm();
    Builder builder(form, paramCount);
    bool ok = true;
    for (int line = 0; ok && line + 1 < lineCount; line++)
        ok = builder.Assignment(items + lineStart[line], items + lineStart[line + 1]);
    // The return ends the function: its way on is past the last line.
    const PObjStruct::_PCode* last = items + lineStart[lineCount - 1];
    const PObjStruct::_PCode* end = items + lineStart[lineCount];
    ok = ok && end > last && end[-1].opcode == OP_RETURN && end[-1].jump >= lineCount &&
         builder.Return(last, end, returnType);
    if (!ok) {
        delete form;
        return nullptr;
    }
    if (builder.ReadsUnassigned())
        form->m_localSlots = localSlots;
    return form;
}

// "x = expression" of an Integer local kept in the frame and an Integer
// expression (a Float one would take the assignment's conversion).
bool PPureForm::Builder::Assignment(const PObjStruct::_PCode* first,
                                    const PObjStruct::_PCode* end)
{
    if (end - first < 3 || first->opcode != OP_VARIABLE || first->local < 0 ||
        first->local >= INT_SLOTS || end[-1].opcode != OP_VALUE_ASSIGN)
        return false;
    if (!Expression(first + 1, end - 1))
        return false;
    Operand value = m_stack[--m_top];
    if (value.isFloat)
        return false;
    const int local = first->local;
    m_assigned |= 1u << local;
    if (value.isConstant)
        return Emit(INT_LOAD_K, local, 0, 0, value.n, 0);
    // The temporary just written is the local itself.
    Op* lastOp = m_form->m_opCount > 0 ? &m_form->m_ops[m_form->m_opCount - 1] : nullptr;
    if (value.reg >= INT_SLOTS && lastOp && lastOp->dst == value.reg && lastOp->code <= INT_MOVE) {
        lastOp->dst = (uint8_t)local;
        return true;
    }
    return Emit(INT_MOVE, local, value.reg, 0, 0, 0);
}

// "return expression" into an Integer or a Float result, as the return
// writes it: an Integer result of an Integer, a Float one of either.
bool PPureForm::Builder::Return(const PObjStruct::_PCode* first, const PObjStruct::_PCode* end,
                                ClassTypeCode returnType)
{
    if (!Expression(first, end - 1))
        return false;
    Operand value = m_stack[--m_top];
    if (!ToRegister(&value, value))
        return false;
    if (returnType == TYPE_INTEGER && !value.isFloat)
        return Emit(RETURN_INT, 0, value.reg, 0, 0, 0);
    if (returnType != TYPE_FLOAT)
        return false;
    return Emit(value.isFloat ? RETURN_FLOAT : RETURN_INT_AS_FLOAT, 0, value.reg, 0, 0, 0);
}

// The items leave exactly one value.
bool PPureForm::Builder::Expression(const PObjStruct::_PCode* first,
                                    const PObjStruct::_PCode* end)
{
    m_top = 0;
    for (const PObjStruct::_PCode* item = first; item < end; item++) {
        switch (item->opcode) {
        case OP_ADD:
        case OP_SUBTRACT:
        case OP_MULTIPLY:
        case OP_DIVIDE:
            if (!Binary(item->opcode))
                return false;
            break;
        default:
            if (!Push(*item))
                return false;
            break;
        }
    }
    return m_top == 1;
}

// A read of a parameter or a local from the frame, or a number literal.
bool PPureForm::Builder::Push(const PObjStruct::_PCode& item)
{
    if (m_top == STACK)
        return false;
    Operand& x = m_stack[m_top];
    x = Operand{false, false, false, 0, 0, 0};
    if (item.opcode == OP_INT_VARIABLE) {
        if (item.local >= PObjStruct::_PCode::CACHED_ARGS && item.local < INT_SLOTS) {
            x.reg = (uint8_t)item.local;
            if (!(m_assigned >> item.local & 1))
                m_readsUnassigned = true;
        } else if (item.local < 0 && item.param >= 0 && item.param < m_paramCount)
            x.reg = (uint8_t)item.param;
        else
            return false;
    } else if (item.opcode == OP_LITERAL && item.constant &&
               item.constant->GetKind() == SValue::INT) {
        x.isConstant = true;
        x.n = item.constant->GetInteger();
    } else if (item.opcode == OP_LITERAL && item.constant &&
               item.constant->GetKind() == SValue::FLOAT) {
        x.isConstant = x.isFloat = true;
        x.k = item.constant->GetFloat();
    } else {
        return false;
    }
    m_top++;
    return true;
}

bool PPureForm::Builder::Binary(int opcode)
{
    if (m_top < 2)
        return false;
    const Operand b = m_stack[--m_top];
    const Operand a = m_stack[--m_top];
    if (opcode == OP_DIVIDE)
        return Divide(a, b);
    if (!a.isFloat && !b.isFloat)
        return IntBinary(opcode, a, b);
    return FloatBinary(opcode, a, b);
}

// Integers wrap, as SValue's and the Integer forms' arithmetic does.
bool PPureForm::Builder::IntBinary(int opcode, Operand a, Operand b)
{
    if (a.isConstant && b.isConstant && !ToRegister(&a, b))
        return false;
    if (a.isConstant && opcode != OP_SUBTRACT) {
        const Operand swapped = a;
        a = b;
        b = swapped;
    }
    if (a.isConstant)
        return Result(false, INT_K_SUBTRACT, b.reg, 0, a.n, 0);
    if (b.isConstant) {
        const Code code = opcode == OP_ADD ? INT_ADD_K
                          : opcode == OP_SUBTRACT ? INT_SUBTRACT_K : INT_MULTIPLY_K;
        return Result(false, code, a.reg, 0, b.n, 0);
    }
    const Code code = opcode == OP_ADD ? INT_ADD : opcode == OP_SUBTRACT ? INT_SUBTRACT : INT_MULTIPLY;
    return Result(false, code, a.reg, b.reg, 0, 0);
}

// A Float on either side: both taken as doubles, an Integer register's by
// the operation itself where a code does it.
bool PPureForm::Builder::FloatBinary(int opcode, Operand a, Operand b)
{
    ToFloat(&a);
    ToFloat(&b);
    if (a.isConstant && b.isConstant && !ToRegister(&a, b))
        return false;
    const bool swaps = opcode != OP_SUBTRACT;
    if (swaps && (a.isConstant || (a.fromInt && !b.fromInt && !b.isConstant))) {
        const Operand swapped = a;
        a = b;
        b = swapped;
    }
    if (a.isConstant) {
        if (!Materialise(&b, a))
            return false;
        return Result(true, FLOAT_K_SUBTRACT, b.reg, 0, 0, a.k);
    }
    if (b.isConstant) {
        const Code code = a.fromInt ? (opcode == OP_ADD ? FLOAT_OF_INT_ADD_K
                                       : opcode == OP_SUBTRACT ? FLOAT_OF_INT_SUBTRACT_K
                                                               : FLOAT_OF_INT_MULTIPLY_K)
                                    : (opcode == OP_ADD ? FLOAT_ADD_K
                                       : opcode == OP_SUBTRACT ? FLOAT_SUBTRACT_K
                                                               : FLOAT_MULTIPLY_K);
        return Result(true, code, a.reg, 0, 0, b.k);
    }
    if (!Materialise(&a, b))
        return false;
    if (b.fromInt) {
        const Code code = opcode == OP_ADD ? FLOAT_ADD_INT
                          : opcode == OP_SUBTRACT ? FLOAT_SUBTRACT_INT : FLOAT_MULTIPLY_INT;
        return Result(true, code, a.reg, b.reg, 0, 0);
    }
    const Code code =
        opcode == OP_ADD ? FLOAT_ADD : opcode == OP_SUBTRACT ? FLOAT_SUBTRACT : FLOAT_MULTIPLY;
    return Result(true, code, a.reg, b.reg, 0, 0);
}

// A quotient is a Float of the two taken as doubles. A literal divisor of
// zero always fails (the plain call then makes its record); one that is a
// power of two (of a normal inverse) divides as its inverse multiplies,
// both rounding the same exact value, without a division's wait.
bool PPureForm::Builder::Divide(Operand a, Operand b)
{
    ToFloat(&a);
    ToFloat(&b);
    if (a.isConstant && b.isConstant && !ToRegister(&a, b))
        return false;
    if (a.isConstant) {
        if (!Materialise(&b, a))
            return false;
        return Result(true, FLOAT_K_DIVIDE, b.reg, 0, 0, a.k);
    }
    if (!b.isConstant) {
        if (!Materialise(&a, b) || !Materialise(&b, a))
            return false;
        return Result(true, FLOAT_DIVIDE, a.reg, b.reg, 0, 0);
    }
    if (b.k == 0)
        return false;
    int exponent;
    const double mantissa = frexp(b.k, &exponent);
    if ((mantissa == 0.5 || mantissa == -0.5) && exponent > -1000 && exponent < 1000)
        return Result(true, a.fromInt ? FLOAT_OF_INT_MULTIPLY_K : FLOAT_MULTIPLY_K, a.reg, 0, 0,
                      1.0 / b.k);
    if (!Materialise(&a, b))
        return false;
    return Result(true, FLOAT_DIVIDE_K, a.reg, 0, 0, b.k);
}

// An Integer operand as its double: a literal's at once, a register's
// marked to be taken so (see Materialise).
void PPureForm::Builder::ToFloat(Operand* x)
{
    if (x->isFloat)
        return;
    x->isFloat = true;
    if (x->isConstant)
        x->k = static_cast<double>(x->n);
    else
        x->fromInt = true;
}

// An Integer register taken as a double converted into a Float temporary
// (other: the operation's other operand, live meanwhile).
bool PPureForm::Builder::Materialise(Operand* x, const Operand& other)
{
    if (!x->fromInt)
        return true;
    const int dst = FreeTemporary(true, &other, 1);
    if (dst < 0 || !Emit(FLOAT_OF_INT, dst, x->reg, 0, 0, 0))
        return false;
    x->fromInt = false;
    x->reg = (uint8_t)dst;
    return true;
}

// A literal loaded into a temporary of its type.
bool PPureForm::Builder::ToRegister(Operand* x, const Operand& other)
{
    if (!x->isConstant)
        return true;
    const int dst = FreeTemporary(x->isFloat, &other, 1);
    if (dst < 0 || !Emit(x->isFloat ? FLOAT_LOAD_K : INT_LOAD_K, dst, 0, 0, x->n, x->k))
        return false;
    x->isConstant = false;
    x->reg = (uint8_t)dst;
    return true;
}

// The temporary after every one that the values still on the stack and
// the held ones occupy (temporaries are taken and let go in the stack's
// order, so this one is free); -1 when none is left. An op reads its
// operands before it writes, so its result may take an operand's place.
int PPureForm::Builder::FreeTemporary(bool isFloat, const Operand* held, int heldCount) const
{
    int next = isFloat ? 0 : INT_SLOTS;
    for (int k = 0; k < m_top + heldCount; k++) {
        const Operand& x = k < m_top ? m_stack[k] : held[k - m_top];
        const bool inFloats = x.isFloat && !x.fromInt;
        if (x.isConstant || inFloats != isFloat || (!isFloat && x.reg < INT_SLOTS))
            continue;
        if (x.reg + 1 > next)
            next = x.reg + 1;
    }
    const int limit = isFloat ? FLOAT_TEMPS : INT_SLOTS + INT_TEMPS;
    return next < limit ? next : -1;
}

bool PPureForm::Builder::Emit(Code code, int dst, int a, int b, long long n, double k)
{
    if (m_form->m_opCount == MAX_OPS)
        return false;
    Op& op = m_form->m_ops[m_form->m_opCount++];
    op.code = code;
    op.dst = (uint8_t)dst;
    op.a = (uint8_t)a;
    op.b = (uint8_t)b;
    if (code == FLOAT_ADD_K || code == FLOAT_SUBTRACT_K || code == FLOAT_MULTIPLY_K ||
        code == FLOAT_DIVIDE_K || code == FLOAT_K_SUBTRACT || code == FLOAT_K_DIVIDE ||
        code == FLOAT_LOAD_K || code == FLOAT_OF_INT_ADD_K || code == FLOAT_OF_INT_SUBTRACT_K ||
        code == FLOAT_OF_INT_MULTIPLY_K)
        op.k = k;
    else
        op.n = n;
    return true;
}

// An operation's value into a temporary of its type, pushed.
bool PPureForm::Builder::Result(bool isFloat, Code code, int a, int b, long long n, double k)
{
    const int dst = FreeTemporary(isFloat, nullptr, 0);
    if (dst < 0 || !Emit(code, dst, a, b, n, k))
        return false;
    m_stack[m_top++] = Operand{isFloat, false, false, (uint8_t)dst, 0, 0};
    return true;
}
