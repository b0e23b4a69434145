// Part of PObjStructFrame.cpp and included there alone (its definitions
// belong to that unit): the Float steps that the items take in line, each
// giving the bits that SValue's arithmetic and the general assignment give.

namespace {

// A Float holder, else null.
inline PObjFloat* FloatHolder(PObject* object)
{
    if (!object || object->GetDefinition()->GetTypeCode() != TYPE_FLOAT)
        return nullptr;
    return static_cast<PObjFloat*>(object);
}

// A Float's compound assignment, "x op= v".
inline double FloatAssigned(int opcode, double x, double v)
{
    switch (opcode) {
    case OP_VALUE_ASSIGN: return v;
    case OP_MULTIPLY_ASSIGN: return x * v;
    case OP_DIVIDE_ASSIGN: return x / v;
    case OP_MODULO_ASSIGN: return fmod(x, v);
    case OP_ADD_ASSIGN: return x + v;
    default: return x - v;
    }
}

// "a + b", "a - b" or "a * b" of Floats.
inline double FloatBinary(int opcode, double a, double b)
{
    return opcode == OP_ADD ? a + b : opcode == OP_SUBTRACT ? a - b : a * b;
}

// The addition, subtraction or multiplication of two numbers of which one
// at least is a Float, into the left cell as SValue reckons it (an Integer
// taken as its double) without its out-of-line steps (release build).
// False for any other pair, which SValue's own arithmetic serves.
template <int Opcode>
inline bool FloatArithmetic(SValue& l, const SValue& r)
{
#if MIVOKA_DIAGNOSTIC
    (void)l;
    (void)r;
    return false;
#else
    if (!(l.IsFloat() && r.IsNumeric()) && !(l.IsInt() && r.IsFloat()))
        return false;
    l.SetFloat(FloatBinary(Opcode, l.GetFloat(), r.GetFloat()));
    return true;
#endif
}

}  // namespace
