#include "PObjMoney.h"

#include "PObjectDefinition.h"
#include "ValueClassSupport.h"

namespace {

const PMemberParam kValue[] = {Param(TYPE_FLOAT, "value")};
const PMemberParam kToEnd[] = {IntParam("toEnd", "true", 1, "bool")};
const PMemberParam kChar[] = {Param(TYPE_STRING, "char")};
const PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Add", TYPE_FLOAT, nullptr, kValue),             // 0
    Method("Div", TYPE_FLOAT, nullptr, kValue),             // 1
    Method("EnableEndSymbol", TYPE_VOID, nullptr, kToEnd),  // 2
    Method("Get", TYPE_FLOAT),                              // 3
    Method("GetDecimal", TYPE_STRING),                      // 4
    Method("GetDecimalCount", TYPE_INTEGER),                // 5
    Method("GetSeparator", TYPE_STRING),                    // 6
    Method("GetString", TYPE_STRING),                       // 7
    Method("GetSymbol", TYPE_STRING),                       // 8
    Method("IsEndSymbol", TYPE_INTEGER, "bool"),            // 9
    Method("Mult", TYPE_FLOAT, nullptr, kValue),            // 10
    Method("Set", TYPE_FLOAT, nullptr, kValue),             // 11
    Method("SetDecimal", TYPE_VOID, nullptr, kChar),        // 12
    Method("SetDecimalCount", TYPE_VOID, nullptr, kCount),  // 13
    Method("SetSeparator", TYPE_VOID, nullptr, kChar),      // 14
    Method("SetSymbol", TYPE_VOID, nullptr, kText),         // 15
    Method("Sub", TYPE_FLOAT, nullptr, kValue),             // 16
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

}  // namespace

struct PObjMoney::Table {
    static const PMemberHandler<PObjMoney> handlers[];
};

// In the order of kMembers.
const PMemberHandler<PObjMoney> PObjMoney::Table::handlers[] = {
    &PObjMoney::Add, &PObjMoney::Div, &PObjMoney::EnableEndSymbol, &PObjMoney::Get,
    &PObjMoney::GetDecimal, &PObjMoney::GetDecimalCount, &PObjMoney::GetSeparator,
    &PObjMoney::GetString, &PObjMoney::GetSymbol, &PObjMoney::IsEndSymbol, &PObjMoney::Mult,
    &PObjMoney::Set, &PObjMoney::SetDecimal, &PObjMoney::SetDecimalCount,
    &PObjMoney::SetSeparator, &PObjMoney::SetSymbol, &PObjMoney::Sub,
};

PObject* PObjMoney::NewInstance(PObjectDefinition* definition)
{
    return new PObjMoney(definition);
}

void PObjMoney::DefineClass(PObjectDefinition* definition)
{
    definition->SetFactory(NewInstance);
    definition->SetCategory(CATEGORY_VALUES);
    definition->SetTypeCode(0x024D4F4E);  // MON
    definition->SetName("Money");
    definition->AddIdConstant();
}

void PObjMoney::DefineFunctions(PObjectDefinition* definition)
{
    PObject::DefineFunctions(definition);
    definition->AddMembers(kMembers, kMemberCount);
}

const PMemberRow* PObjMoney::GetMembers() { return kMembers; }
int PObjMoney::GetMemberCount() { return kMemberCount; }

bool PObjMoney::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    static_assert(sizeof Table::handlers / sizeof Table::handlers[0] == kMemberCount,
                  "one handler per member row");
    return DispatchMember(this, Table::handlers, kMemberCount, memberIndex, args, result, caller);
}

bool PObjMoney::Add(ArgCell* args, void** result)
{
    m_value += GetArgFloat(args, 0);
    return ReturnFloat(result, m_value);
}

// As Float: the runtimes divide as the processor does.
bool PObjMoney::Div(ArgCell* args, void** result)
{
    double divisor = GetArgFloat(args, 0);
#if MIVOKA_DIAGNOSTIC
    if (divisor == 0.0)
        return RaiseCallError(this, ERROR_DIVISION_BY_ZERO, 0);
#endif
    m_value /= divisor;
    return ReturnFloat(result, m_value);
}

bool PObjMoney::EnableEndSymbol(ArgCell* args, void** result)
{
    m_format.endSymbol = GetArgBool(args, 0);
    return true;
}

bool PObjMoney::Get(ArgCell* args, void** result)
{
    return ReturnFloat(result, m_value);
}

bool PObjMoney::GetDecimal(ArgCell* args, void** result)
{
    return ReturnChar(result, m_format.decimal);
}

bool PObjMoney::GetDecimalCount(ArgCell* args, void** result)
{
    return ReturnInt(result, m_format.GetDecimalCount());
}

bool PObjMoney::GetSeparator(ArgCell* args, void** result)
{
    return ReturnChar(result, m_format.separator);
}

bool PObjMoney::GetString(ArgCell* args, void** result)
{
    SString text = m_format.Format(m_value);
    return ReturnString(result, text.GetBuffer());
}

bool PObjMoney::GetSymbol(ArgCell* args, void** result)
{
    return ReturnString(result, m_format.symbol.GetBuffer());
}

bool PObjMoney::IsEndSymbol(ArgCell* args, void** result)
{
    return ReturnBool(result, m_format.endSymbol);
}

bool PObjMoney::Mult(ArgCell* args, void** result)
{
    m_value *= GetArgFloat(args, 0);
    return ReturnFloat(result, m_value);
}

bool PObjMoney::Set(ArgCell* args, void** result)
{
    m_value = GetArgFloat(args, 0);
    return ReturnFloat(result, m_value);
}

bool PObjMoney::SetDecimal(ArgCell* args, void** result)
{
    m_format.decimal = GetArgChar(args, 0);
    return true;
}

bool PObjMoney::SetDecimalCount(ArgCell* args, void** result)
{
    m_format.SetDecimalCount((int32_t)(uint32_t)GetArgInt(args, 0));
    return true;
}

bool PObjMoney::SetSeparator(ArgCell* args, void** result)
{
    m_format.separator = GetArgChar(args, 0);
    return true;
}

bool PObjMoney::SetSymbol(ArgCell* args, void** result)
{
    m_format.symbol = GetArgString(args, 0);
    return true;
}

bool PObjMoney::Sub(ArgCell* args, void** result)
{
    m_value -= GetArgFloat(args, 0);
    return ReturnFloat(result, m_value);
}
