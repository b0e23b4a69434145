#include "PObjFloat.h"

#include <math.h>

#include "IntegerMath.h"
#include "SMath.h"
#include "PObjectDefinition.h"
#include "ValueClassSupport.h"

namespace {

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

}  // namespace

struct PObjFloat::Table {
    static const PMemberHandler<PObjFloat> handlers[];
};

// In the order of kMembers.
const PMemberHandler<PObjFloat> PObjFloat::Table::handlers[] = {
    &PObjFloat::Add, &PObjFloat::AddOne, &PObjFloat::Div, &PObjFloat::Get,
    &PObjFloat::GetInt, &PObjFloat::GetObjectRef, &PObjFloat::Mod, &PObjFloat::Mult,
    &PObjFloat::Pow, &PObjFloat::Round, &PObjFloat::Set, &PObjFloat::Sub,
    &PObjFloat::SubOne,
};

PObject* PObjFloat::NewInstance(PObjectDefinition* definition)
{
    return new PObjFloat(definition);
}

void PObjFloat::DefineClass(PObjectDefinition* definition)
{
    definition->SetFactory(NewInstance);
    definition->SetCategory(CATEGORY_VALUES);
    definition->SetTypeCode(TYPE_FLOAT);
    definition->SetName("Float");
    definition->AddIdConstant();
}

void PObjFloat::DefineFunctions(PObjectDefinition* definition)
{
    PObject::DefineFunctions(definition);
    definition->AddMembers(kMembers, kMemberCount);
}

const PMemberRow* PObjFloat::GetMembers() { return kMembers; }
int PObjFloat::GetMemberCount() { return kMemberCount; }

bool PObjFloat::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    static_assert(sizeof Table::handlers / sizeof Table::handlers[0] == kMemberCount,
                  "one handler per member row");
    return DispatchMember(this, Table::handlers, kMemberCount, memberIndex, args, result, caller);
}

bool PObjFloat::Add(ArgCell* args, void** result)
{
    m_value += GetArgFloat(args, 0);
    return ReturnFloat(result, m_value);
}

bool PObjFloat::AddOne(ArgCell* args, void** result)
{
    m_value += 1.0;
    return ReturnFloat(result, m_value);
}

// The runtimes divide by zero as the processor does (an infinity or NaN);
// the IDE stops the program instead so that the script can be mended.
bool PObjFloat::Div(ArgCell* args, void** result)
{
    double divisor = GetArgFloat(args, 0);
#if MIVOKA_DIAGNOSTIC
    if (divisor == 0.0)
        return RaiseCallError(this, ERROR_DIVISION_BY_ZERO, 0);
#endif
    m_value /= divisor;
    return ReturnFloat(result, m_value);
}

bool PObjFloat::Get(ArgCell* args, void** result)
{
    return ReturnFloat(result, m_value);
}

bool PObjFloat::GetInt(ArgCell* args, void** result)
{
    return ReturnInt(result, DoubleToInt64(m_value));
}

bool PObjFloat::GetObjectRef(ArgCell* args, void** result)
{
    return ReturnInt(result, (int64_t)(intptr_t)this);
}

bool PObjFloat::Mod(ArgCell* args, void** result)
{
    m_value = fmod(m_value, GetArgFloat(args, 0));
    return ReturnFloat(result, m_value);
}

bool PObjFloat::Mult(ArgCell* args, void** result)
{
    m_value *= GetArgFloat(args, 0);
    return ReturnFloat(result, m_value);
}

bool PObjFloat::Pow(ArgCell* args, void** result)
{
    m_value = pow(m_value, GetArgFloat(args, 0));
    return ReturnFloat(result, m_value);
}

// Answers the rounded value; the object keeps its own.
bool PObjFloat::Round(ArgCell* args, void** result)
{
    return ReturnFloat(result, RoundValue(ArgInt32(args, 0), ArgInt32(args, 1), m_value));
}

bool PObjFloat::Set(ArgCell* args, void** result)
{
    m_value = GetArgFloat(args, 0);
    return ReturnFloat(result, m_value);
}

bool PObjFloat::Sub(ArgCell* args, void** result)
{
    m_value -= GetArgFloat(args, 0);
    return ReturnFloat(result, m_value);
}

bool PObjFloat::SubOne(ArgCell* args, void** result)
{
    m_value -= 1.0;
    return ReturnFloat(result, m_value);
}
