#include "PObjInt.h"

#include "IntegerMath.h"
#include "SMath.h"
#include "PObjectDefinition.h"
#include "ValueClassSupport.h"

namespace {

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

}  // namespace

struct PObjInt::Table {
    static const PMemberHandler<PObjInt> handlers[];
};

// In the order of kMembers.
const PMemberHandler<PObjInt> PObjInt::Table::handlers[] = {
    &PObjInt::Add, &PObjInt::AddOne, &PObjInt::Div, &PObjInt::Get,
    &PObjInt::GetObjectRef, &PObjInt::IsPrimeNumber, &PObjInt::Mod, &PObjInt::Mult,
    &PObjInt::Pow, &PObjInt::Set, &PObjInt::Sub, &PObjInt::SubOne,
};

PObject* PObjInt::NewInstance(PObjectDefinition* definition)
{
    return new PObjInt(definition);
}

void PObjInt::DefineClass(PObjectDefinition* definition)
{
    definition->SetFactory(NewInstance);
    definition->SetCategory(CATEGORY_VALUES);
    definition->SetTypeCode(TYPE_INTEGER);
    definition->SetName("Integer");
    definition->AddIdConstant();
}

void PObjInt::DefineFunctions(PObjectDefinition* definition)
{
    PObject::DefineFunctions(definition);
    definition->AddMembers(kMembers, kMemberCount);
}

const PMemberRow* PObjInt::GetMembers() { return kMembers; }
int PObjInt::GetMemberCount() { return kMemberCount; }

bool PObjInt::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    static_assert(sizeof Table::handlers / sizeof Table::handlers[0] == kMemberCount,
                  "one handler per member row");
    return DispatchMember(this, Table::handlers, kMemberCount, memberIndex, args, result, caller);
}

bool PObjInt::Add(ArgCell* args, void** result)
{
    m_value = WrapAdd(m_value, GetArgInt(args, 0));
    return ReturnInt(result, m_value);
}

bool PObjInt::AddOne(ArgCell* args, void** result)
{
    m_value = WrapAdd(m_value, 1);
    return ReturnInt(result, m_value);
}

// A zero divisor fails the call in both builds and leaves the value; only
// the diagnostic build says why.
bool PObjInt::Div(ArgCell* args, void** result)
{
    if (!WrapDiv(m_value, GetArgInt(args, 0), m_value))
        return RaiseCallError(this, ERROR_DIVISION_BY_ZERO, 0);
    return ReturnInt(result, m_value);
}

bool PObjInt::Get(ArgCell* args, void** result)
{
    return ReturnInt(result, m_value);
}

bool PObjInt::GetObjectRef(ArgCell* args, void** result)
{
    return ReturnInt(result, (int64_t)(intptr_t)this);
}

bool PObjInt::IsPrimeNumber(ArgCell* args, void** result)
{
    return ReturnBool(result, ::IsPrimeNumber((int32_t)(uint32_t)m_value));
}

// Like Div: a remainder by zero has no value to give.
bool PObjInt::Mod(ArgCell* args, void** result)
{
    if (!WrapMod(m_value, GetArgInt(args, 0), m_value))
        return RaiseCallError(this, ERROR_DIVISION_BY_ZERO, 0);
    return ReturnInt(result, m_value);
}

bool PObjInt::Mult(ArgCell* args, void** result)
{
    m_value = WrapMult(m_value, GetArgInt(args, 0));
    return ReturnInt(result, m_value);
}

bool PObjInt::Pow(ArgCell* args, void** result)
{
    m_value = IntegerPow(m_value, (int32_t)(uint32_t)GetArgInt(args, 0));
    return ReturnInt(result, m_value);
}

bool PObjInt::Set(ArgCell* args, void** result)
{
    m_value = GetArgInt(args, 0);
    return ReturnInt(result, m_value);
}

bool PObjInt::Sub(ArgCell* args, void** result)
{
    m_value = WrapSub(m_value, GetArgInt(args, 0));
    return ReturnInt(result, m_value);
}

bool PObjInt::SubOne(ArgCell* args, void** result)
{
    m_value = WrapSub(m_value, 1);
    return ReturnInt(result, m_value);
}
