// The members that Integer, Float and Money share, written once over the
// holder: each changes the number in place and answers the new value.
// Integer's arithmetic wraps modulo 2^64 (IntegerMath); the doubles follow
// the processor.
#pragma once

#include <stdint.h>

#include <type_traits>
#include <utility>

#include "IntegerMath.h"
#include "PObject.h"
#include "ValueClassSupport.h"

namespace numbers {

inline int64_t Plus(int64_t a, int64_t b) { return WrapAdd(a, b); }
inline double Plus(double a, double b) { return a + b; }
inline int64_t Minus(int64_t a, int64_t b) { return WrapSubtract(a, b); }
inline double Minus(double a, double b) { return a - b; }
inline int64_t Times(int64_t a, int64_t b) { return WrapMultiply(a, b); }
inline double Times(double a, double b) { return a * b; }

inline void ReadArg(const ArgCell* args, int i, int64_t& out) { out = PObject::GetArgInt(args, i); }
inline void ReadArg(const ArgCell* args, int i, double& out) { out = PObject::GetArgFloat(args, i); }

inline bool Return(void** result, int64_t value) { return PObject::ReturnInt(result, value); }
inline bool Return(void** result, double value) { return PObject::ReturnFloat(result, value); }

}  // namespace numbers

template <class Holder>
class NumberMembers {
public:
    typedef typename std::decay<decltype(std::declval<const Holder&>().GetValue())>::type Number;

    static bool Add(Holder& self, ArgCell* args, void** result)
    {
        return Store(self, numbers::Plus(self.GetValue(), Arg(args)), result);
    }

    static bool AddOne(Holder& self, ArgCell* args, void** result)
    {
        return Store(self, numbers::Plus(self.GetValue(), Number(1)), result);
    }

    static bool Sub(Holder& self, ArgCell* args, void** result)
    {
        return Store(self, numbers::Minus(self.GetValue(), Arg(args)), result);
    }

    static bool SubOne(Holder& self, ArgCell* args, void** result)
    {
        return Store(self, numbers::Minus(self.GetValue(), Number(1)), result);
    }

    static bool Mult(Holder& self, ArgCell* args, void** result)
    {
        return Store(self, numbers::Times(self.GetValue(), Arg(args)), result);
    }

    static bool Set(Holder& self, ArgCell* args, void** result)
    {
        return Store(self, Arg(args), result);
    }

    static bool Get(Holder& self, ArgCell* args, void** result)
    {
        return numbers::Return(result, self.GetValue());
    }

    // Float and Money: the runtimes divide by zero as the processor does (an
    // infinity or NaN); the IDE stops the program with the value unchanged
    // so that the script can be mended. Integer has its own Div: its
    // division by zero would trap.
    static bool Div(Holder& self, ArgCell* args, void** result)
    {
        static_assert(std::is_floating_point<Number>::value, "Integer divides with its own Div");
        Number divisor = Arg(args);
#if MIVOKA_DIAGNOSTIC
        if (divisor == 0.0)
            return RaiseCallError(&self, ERROR_DIVISION_BY_ZERO, 0);
#endif
        return Store(self, self.GetValue() / divisor, result);
    }

private:
    static Number Arg(const ArgCell* args)
    {
        Number value;
        numbers::ReadArg(args, 0, value);
        return value;
    }

    static bool Store(Holder& self, Number value, void** result)
    {
        self.SetValue(value);
        return numbers::Return(result, value);
    }
};
