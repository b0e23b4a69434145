// A small function's lines as a compact form the caller evaluates itself
// (release build): Integer parameters, lines that only assign Integer
// expressions to its Integer locals and a last line that returns an Integer
// or Float expression, of its parameters, locals and number literals alone.
// Such lines read nothing but their frame and change nothing but their
// locals, so their value needs no frame entered: the caller's quick call
// takes it from here, and anything the form cannot give as the lines would
// (a division by zero, whose record names the callee's line) makes the call
// after all, which is safe since the form changed nothing.
#pragma once

#include <stdint.h>

#include "ClassTypeCode.h"
#include "IntegerWrap.h"
#include "PObjStruct.h"
#include "SValue.h"

class PPureForm {
public:
    // The form of a frame's lines: items lineStart[k] to lineStart[k + 1]
    // are line k's; localSlots: the frame slots of its Integer locals, every
    // one kept there (see FindLocalInts). Null for lines of any other shape.
    static PPureForm* Make(const PObjStruct::_PCode* items, const int* lineStart, int lineCount,
                           int paramCount, int localSlots, ClassTypeCode returnType);

    // The Integer registers Evaluate runs on: the caller writes the
    // arguments into the first ones.
    enum { INT_SLOTS = 20, INT_TEMPS = 12, INT_REGISTERS = INT_SLOTS + INT_TEMPS };

    // The lines' result for the Integer arguments in ints into out, as the
    // return writes it into the caller's cell; false, with out untouched,
    // when the lines would fail.
    [[gnu::always_inline]] inline bool Evaluate(long long* ints, SValue* out) const;

private:
    enum Code : uint8_t {
        INT_ADD, INT_SUBTRACT, INT_MULTIPLY,       // i[dst] = i[a] op i[b]
        INT_ADD_K, INT_SUBTRACT_K, INT_MULTIPLY_K, // i[dst] = i[a] op n
        INT_K_SUBTRACT,                            // i[dst] = n - i[a]
        INT_LOAD_K,                                // i[dst] = n
        INT_MOVE,                                  // i[dst] = i[a]
        FLOAT_OF_INT,                              // f[dst] = i[a]
        // An Integer register taken as its double in the operation itself:
        FLOAT_OF_INT_ADD_K, FLOAT_OF_INT_SUBTRACT_K, FLOAT_OF_INT_MULTIPLY_K, // i[a] op k
        FLOAT_ADD_INT, FLOAT_SUBTRACT_INT, FLOAT_MULTIPLY_INT,                // f[a] op i[b]
        FLOAT_ADD, FLOAT_SUBTRACT, FLOAT_MULTIPLY, FLOAT_DIVIDE,
        FLOAT_ADD_K, FLOAT_SUBTRACT_K, FLOAT_MULTIPLY_K, FLOAT_DIVIDE_K,
        FLOAT_K_SUBTRACT, FLOAT_K_DIVIDE,          // f[dst] = k op f[a]
        FLOAT_LOAD_K,
        RETURN_INT,                                // the result: i[a]
        RETURN_FLOAT,                              // f[a]
        RETURN_INT_AS_FLOAT                        // (double)i[a]
    };
    struct Op {
        Code code;
        uint8_t dst;
        uint8_t a;
        uint8_t b;
        union {
            long long n;
            double k;
        };
    };
    // The Integer registers: the frame's slots (parameters, then locals),
    // then the expressions' temporaries; the Float ones temporaries only.
    enum { FLOAT_TEMPS = 12, MAX_OPS = 32 };
    // An operand while the lines are read: a register or a literal.
    struct Operand {
        bool isFloat;
        bool isConstant;
        // A Float operand that is an Integer register taken as its double,
        // not converted yet (the operation that takes it may do it).
        bool fromInt;
        uint8_t reg;
        long long n;
        double k;
    };
    class Builder;

    PPureForm() = default;

    // The local slots CACHED_ARGS .. m_localSlots - 1, which start at 0,
    // when the lines read one before they assign it (else none).
    int m_localSlots = 0;
    int m_opCount = 0;
    Op m_ops[MAX_OPS];
};

inline bool PPureForm::Evaluate(long long* i, SValue* out) const
{
    double f[FLOAT_TEMPS];
    // A store at a time: the compiler makes a call of memset of the loop.
    volatile long long* const locals = i;
    for (int s = PObjStruct::_PCode::CACHED_ARGS; s < m_localSlots; s++)
        locals[s] = 0;
    for (const Op* op = m_ops;; op++) {
        switch (op->code) {
        case INT_ADD: i[op->dst] = WrapAdd(i[op->a], i[op->b]); break;
        case INT_SUBTRACT: i[op->dst] = WrapSubtract(i[op->a], i[op->b]); break;
        case INT_MULTIPLY: i[op->dst] = WrapMultiply(i[op->a], i[op->b]); break;
        case INT_ADD_K: i[op->dst] = WrapAdd(i[op->a], op->n); break;
        case INT_SUBTRACT_K: i[op->dst] = WrapSubtract(i[op->a], op->n); break;
        case INT_MULTIPLY_K: i[op->dst] = WrapMultiply(i[op->a], op->n); break;
        case INT_K_SUBTRACT: i[op->dst] = WrapSubtract(op->n, i[op->a]); break;
        case INT_LOAD_K: i[op->dst] = op->n; break;
        case INT_MOVE: i[op->dst] = i[op->a]; break;
        case FLOAT_OF_INT: f[op->dst] = static_cast<double>(i[op->a]); break;
        case FLOAT_OF_INT_ADD_K: f[op->dst] = static_cast<double>(i[op->a]) + op->k; break;
        case FLOAT_OF_INT_SUBTRACT_K: f[op->dst] = static_cast<double>(i[op->a]) - op->k; break;
        case FLOAT_OF_INT_MULTIPLY_K: f[op->dst] = static_cast<double>(i[op->a]) * op->k; break;
        case FLOAT_ADD_INT: f[op->dst] = f[op->a] + static_cast<double>(i[op->b]); break;
        case FLOAT_SUBTRACT_INT: f[op->dst] = f[op->a] - static_cast<double>(i[op->b]); break;
        case FLOAT_MULTIPLY_INT: f[op->dst] = f[op->a] * static_cast<double>(i[op->b]); break;
        case FLOAT_ADD: f[op->dst] = f[op->a] + f[op->b]; break;
        case FLOAT_SUBTRACT: f[op->dst] = f[op->a] - f[op->b]; break;
        case FLOAT_MULTIPLY: f[op->dst] = f[op->a] * f[op->b]; break;
        case FLOAT_DIVIDE:
            if (f[op->b] == 0)
                return false;
            f[op->dst] = f[op->a] / f[op->b];
            break;
        case FLOAT_ADD_K: f[op->dst] = f[op->a] + op->k; break;
        case FLOAT_SUBTRACT_K: f[op->dst] = f[op->a] - op->k; break;
        case FLOAT_MULTIPLY_K: f[op->dst] = f[op->a] * op->k; break;
        case FLOAT_DIVIDE_K: f[op->dst] = f[op->a] / op->k; break;
        case FLOAT_K_SUBTRACT: f[op->dst] = op->k - f[op->a]; break;
        case FLOAT_K_DIVIDE:
            if (f[op->a] == 0)
                return false;
            f[op->dst] = op->k / f[op->a];
            break;
        case FLOAT_LOAD_K: f[op->dst] = op->k; break;
        case RETURN_INT: out->SetInt(i[op->a]); return true;
        case RETURN_FLOAT: out->SetFloat(f[op->a]); return true;
        case RETURN_INT_AS_FLOAT: out->SetFloat(static_cast<double>(i[op->a])); return true;
        }
    }
}
