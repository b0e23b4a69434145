/*
 * Gives scripts a floating-point number whose arithmetic members change the stored value and
 * answer the new one. Members that the integer class has too come from the NumberMembers template,
 * and the ones that need floating-point functions are written here. Rows and handlers are matched
 * by position, so an addition goes at the end of both lists.
 */
#include "PObjFloat.h"

#include <math.h>

#include "IntegerMath.h"
#include "NumberMembers.h"
#include "SMath.h"
#include "PObjectDefinition.h"
#include "ValueClassSupport.h"

namespace {

typedef PObjFloat F;
typedef NumberMembers<F> N;

const PMemberParam kValue[] = {Param(TYPE_FLOAT, "value")};
const PMemberParam kRound[] = {IntParam("mode", "0", 0), IntParam("decimal", "0", 0)};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Add", TYPE_FLOAT, nullptr, kValue),             // 0
    Method("AddOne", TYPE_FLOAT),                           // 1
    Method("Div", TYPE_FLOAT, nullptr, kValue),             // 2
    Method("Get", TYPE_FLOAT),                              // 3
    Method("GetInt", TYPE_INTEGER),                         // 4
    Method("GetObjectRef", TYPE_INTEGER),                   // 5
    Method("Mod", TYPE_FLOAT, nullptr, kValue),             // 6
    Method("Mult", TYPE_FLOAT, nullptr, kValue),            // 7
    Method("Pow", TYPE_FLOAT, nullptr, kValue),             // 8
    Method("Round", TYPE_FLOAT, nullptr, kRound),           // 9
    Method("Set", TYPE_FLOAT, nullptr, kValue),             // 10
    Method("Sub", TYPE_FLOAT, nullptr, kValue),             // 11
    Method("SubOne", TYPE_FLOAT),                           // 12
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

bool GetInt(F& self, ArgCell* args, void** result)
{
    // Converts for the answer alone; the object keeps its fraction.
    return PObject::ReturnInt(result, DoubleToInt64(self.GetValue()));
}

// The remainder takes the sign of the stored value: -7 with 3 gives -1. A zero divisor does not
// fail the call as it does for Integer: fmod gives NaN, which is stored and answered.
bool Mod(F& self, ArgCell* args, void** result)
{
    self.SetValue(fmod(self.GetValue(), PObject::GetArgFloat(args, 0)));
    return PObject::ReturnFloat(result, self.GetValue());
}

// A negative value with a fractional exponent gives NaN, which then replaces the stored number.
bool Pow(F& self, ArgCell* args, void** result)
{
    self.SetValue(pow(self.GetValue(), PObject::GetArgFloat(args, 0)));
    return PObject::ReturnFloat(result, self.GetValue());
}

// Answers the rounded value; the object keeps its own.
bool Round(F& self, ArgCell* args, void** result)
{
    // Argument 0 is the mode and argument 1 the decimals, the order RoundValue takes them in.
    return PObject::ReturnFloat(result, RoundValue(ArgInt32(args, 0), ArgInt32(args, 1), self.GetValue()));
}

// In the order of kMembers.
const PMemberFunction<F> kHandlers[] = {
    N::Add, N::AddOne, N::Div, N::Get, GetInt, GetObjectRef<F>, Mod,
    N::Mult, Pow, Round, N::Set, N::Sub, N::SubOne,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

template <>
const PValueClass<F>::Table PValueClass<F>::kTable = {
    "Float", TYPE_FLOAT, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<PObjFloat>;
