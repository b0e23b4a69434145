/*
 * Gives scripts a 64-bit integer whose arithmetic members change the stored value and answer the
 * result. The simple operations come from the NumberMembers template; division, remainder, power
 * and the prime test are written here because they can fail or need integer helpers. Rows and
 * handlers are matched by position.
 */
#include "PObjInt.h"

#include "IntegerMath.h"
#include "NumberMembers.h"
#include "SMath.h"
#include "PObjectDefinition.h"
#include "ValueClassSupport.h"

namespace {

typedef PObjInt I;
typedef NumberMembers<I> N;

const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Add", TYPE_INTEGER, nullptr, kValue),           // 0
    Method("AddOne", TYPE_INTEGER),                         // 1
    Method("Div", TYPE_INTEGER, nullptr, kValue),           // 2
    Method("Get", TYPE_INTEGER),                            // 3
    Method("GetObjectRef", TYPE_INTEGER),                   // 4
    Method("IsPrimeNumber", TYPE_INTEGER, "bool"),          // 5
    Method("Mod", TYPE_INTEGER, nullptr, kValue),           // 6
    Method("Mult", TYPE_INTEGER, nullptr, kValue),          // 7
    Method("Pow", TYPE_INTEGER, nullptr, kValue),           // 8
    Method("Set", TYPE_INTEGER, nullptr, kValue),           // 9
    Method("Sub", TYPE_INTEGER, nullptr, kValue),           // 10
    Method("SubOne", TYPE_INTEGER),                         // 11
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// A zero divisor fails the call in both builds and leaves the value; only
// the diagnostic build says why.
bool Div(I& self, ArgCell* args, void** result)
{
    // Left uninitialised on purpose: it is read just after WrapDiv has reported success, and the
    // stored value is replaced after that test, not before.
    int64_t quotient;
    if (!WrapDiv(self.GetValue(), PObject::GetArgInt(args, 0), quotient))
        return RaiseCallError(&self, ERROR_DIVISION_BY_ZERO, 0);
    self.SetValue(quotient);
    return PObject::ReturnInt(result, quotient);
}

bool IsPrimeNumber(I& self, ArgCell* args, void** result)
{
    // The leading :: is needed because this handler hides the global function of the same name.
    // Only the low 32 bits are tested, so 4294967299 is judged as 3.
    return PObject::ReturnBool(result, ::IsPrimeNumber((int32_t)(uint32_t)self.GetValue()));
}

// Like Div: a remainder by zero has no value to give.
bool Mod(I& self, ArgCell* args, void** result)
{
    int64_t remainder;
    if (!WrapMod(self.GetValue(), PObject::GetArgInt(args, 0), remainder))
        return RaiseCallError(&self, ERROR_DIVISION_BY_ZERO, 0);
    self.SetValue(remainder);
    return PObject::ReturnInt(result, remainder);
}

bool Pow(I& self, ArgCell* args, void** result)
{
    // The base keeps its 64 bits while the exponent is cut to its low 32, read as signed:
    // 4294967298 acts as 2.
    self.SetValue(IntegerPow(self.GetValue(), (int32_t)(uint32_t)PObject::GetArgInt(args, 0)));
    return PObject::ReturnInt(result, self.GetValue());
}

// In the order of kMembers.
const PMemberFunction<I> kHandlers[] = {
    N::Add, N::AddOne, Div, N::Get, GetObjectRef<I>, IsPrimeNumber,
    Mod, N::Mult, Pow, N::Set, N::Sub, N::SubOne,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

template <>
const PValueClass<I>::Table PValueClass<I>::kTable = {
    "Integer", TYPE_INTEGER, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<PObjInt>;
