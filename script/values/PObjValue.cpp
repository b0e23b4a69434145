#include "PObjValue.h"

#include <stdlib.h>

#include "PObjectDefinition.h"
#include "ValueClassSupport.h"

namespace {

const PMemberParam kValue[] = {Param(TYPE_VALUE, "value")};
const PMemberParam kText[] = {Param(TYPE_STRING, "value")};
const PMemberParam kName[] = {Param(TYPE_STRING, "name")};
const PMemberParam kFloat[] = {Param(TYPE_FLOAT, "value")};
const PMemberParam kInteger[] = {Param(TYPE_INTEGER, "value")};
const PMemberParam kUniText[] = {Param(TYPE_UNISTRING, "value")};

// Indexes are member numbers of compiled programs: rows are never moved
// (Copy stands before the alphabetical rows).
const PMemberRow kMembers[] = {
    Method("Copy", TYPE_VOID, nullptr, kValue),             // 0
    Method("Add", TYPE_STRING, nullptr, kText),             // 1
    Method("AddOne", TYPE_STRING),                          // 2
    Method("Div", TYPE_STRING, nullptr, kText),             // 3
    Method("Get", TYPE_STRING),                             // 4
    Method("GetFloat", TYPE_FLOAT),                         // 5
    Method("GetInteger", TYPE_INTEGER),                     // 6
    Method("GetName", TYPE_STRING),                         // 7
    Method("GetString", TYPE_STRING),                       // 8
    Method("GetUniString", TYPE_UNISTRING),                 // 9
    Method("IsFloat", TYPE_INTEGER, "bool"),                // 10
    Method("IsInteger", TYPE_INTEGER, "bool"),              // 11
    Method("IsString", TYPE_INTEGER, "bool"),               // 12
    Method("IsUniString", TYPE_INTEGER, "bool"),            // 13
    Method("Mult", TYPE_STRING, nullptr, kText),            // 14
    Method("Set", TYPE_VOID, nullptr, kText),               // 15
    Method("SetFloat", TYPE_VOID, nullptr, kFloat),         // 16
    Method("SetInteger", TYPE_VOID, nullptr, kInteger),     // 17
    Method("SetName", TYPE_VOID, nullptr, kName),           // 18
    Method("SetString", TYPE_VOID, nullptr, kText),         // 19
    Method("SetUniString", TYPE_VOID, nullptr, kUniText),   // 20
    Method("Sub", TYPE_STRING, nullptr, kText),             // 21
    Method("SubOne", TYPE_STRING),                          // 22
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

}  // namespace

struct PObjValue::Table {
    static const PMemberHandler<PObjValue> handlers[];
};

// In the order of kMembers; GetString answers the same text as Get.
const PMemberHandler<PObjValue> PObjValue::Table::handlers[] = {
    &PObjValue::Copy, &PObjValue::Add, &PObjValue::AddOne, &PObjValue::Div,
    &PObjValue::Get, &PObjValue::GetFloat, &PObjValue::GetInteger, &PObjValue::GetName,
    &PObjValue::Get, &PObjValue::GetUniString, &PObjValue::IsFloat, &PObjValue::IsInteger,
    &PObjValue::IsString, &PObjValue::IsUniString, &PObjValue::Mult, &PObjValue::Set,
    &PObjValue::SetFloat, &PObjValue::SetInteger, &PObjValue::SetName, &PObjValue::SetString,
    &PObjValue::SetUniString, &PObjValue::Sub, &PObjValue::SubOne,
};

PObject* PObjValue::NewInstance(PObjectDefinition* definition)
{
    return new PObjValue(definition);
}

void PObjValue::DefineClass(PObjectDefinition* definition)
{
    definition->SetFactory(NewInstance);
    definition->SetCategory(CATEGORY_VALUES);
    definition->SetTypeCode(TYPE_VALUE);
    definition->SetName("Value");
    definition->AddIdConstant();
}

void PObjValue::DefineFunctions(PObjectDefinition* definition)
{
    PObject::DefineFunctions(definition);
    definition->AddMembers(kMembers, kMemberCount);
}

const PMemberRow* PObjValue::GetMembers() { return kMembers; }
int PObjValue::GetMemberCount() { return kMemberCount; }

bool PObjValue::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    static_assert(sizeof Table::handlers / sizeof Table::handlers[0] == kMemberCount,
                  "one handler per member row");
    return DispatchMember(this, Table::handlers, kMemberCount, memberIndex, args, result, caller);
}

bool PObjValue::ReturnText(void** result)
{
    SString text = m_value.GetString();
    return ReturnString(result, text.GetBuffer());
}

bool PObjValue::Copy(ArgCell* args, void** result)
{
    PObject* source = GetArgObject(args, 0);
    if (!source || source->GetTypeCode() != TYPE_VALUE) {
        if (IsCheckOn(this, CHECK_MISSING_OBJECT))
            return RaiseCallError(this, ERROR_MISSING_OBJECT, 0);
        return true;
    }
    m_value.Copy(*static_cast<PObjValue*>(source)->GetValue());
    return true;
}

bool PObjValue::Add(ArgCell* args, void** result)
{
    m_value.AddText(GetArgString(args, 0));
    return ReturnText(result);
}

bool PObjValue::AddOne(ArgCell* args, void** result)
{
    m_value.AddInteger(1);
    return ReturnText(result);
}

// The runtimes divide as the processor does (an infinity or NaN); the IDE
// stops the program with the value unchanged.
bool PObjValue::Div(ArgCell* args, void** result)
{
    double divisor = atof(GetArgString(args, 0));
#if MIVOKA_DIAGNOSTIC
    if (divisor == 0.0)
        return RaiseCallError(this, ERROR_DIVISION_BY_ZERO, 0);
#endif
    m_value.Div(divisor);
    return ReturnText(result);
}

bool PObjValue::Get(ArgCell* args, void** result)
{
    return ReturnText(result);
}

bool PObjValue::GetFloat(ArgCell* args, void** result)
{
    return ReturnFloat(result, m_value.GetFloat());
}

bool PObjValue::GetInteger(ArgCell* args, void** result)
{
    return ReturnInt(result, m_value.GetInteger());
}

// Registered for the scripts that call it; a Value has no name of its own
// to give.
bool PObjValue::GetName(ArgCell* args, void** result)
{
    return true;
}

bool PObjValue::GetUniString(ArgCell* args, void** result)
{
    SUniString text = m_value.GetUniString();
    return ReturnUniString(result, text.GetBuffer());
}

bool PObjValue::IsFloat(ArgCell* args, void** result)
{
    return ReturnBool(result, m_value.GetKind() == SValue::FLOAT);
}

bool PObjValue::IsInteger(ArgCell* args, void** result)
{
    return ReturnBool(result, m_value.GetKind() == SValue::INT);
}

bool PObjValue::IsString(ArgCell* args, void** result)
{
    return ReturnBool(result, m_value.GetKind() == SValue::STRING);
}

bool PObjValue::IsUniString(ArgCell* args, void** result)
{
    return ReturnBool(result, m_value.GetKind() == SValue::UNISTRING);
}

bool PObjValue::Mult(ArgCell* args, void** result)
{
    m_value.MultFloat(atof(GetArgString(args, 0)));
    return ReturnText(result);
}

bool PObjValue::Set(ArgCell* args, void** result)
{
    m_value.AssignText(GetArgString(args, 0));
    return true;
}

bool PObjValue::SetFloat(ArgCell* args, void** result)
{
    m_value.SetFloat(GetArgFloat(args, 0));
    return true;
}

bool PObjValue::SetInteger(ArgCell* args, void** result)
{
    m_value.SetInt(GetArgInt(args, 0));
    return true;
}

// Registered beside GetName; does nothing.
bool PObjValue::SetName(ArgCell* args, void** result)
{
    return true;
}

bool PObjValue::SetString(ArgCell* args, void** result)
{
    m_value.SetString(GetArgString(args, 0));
    return true;
}

bool PObjValue::SetUniString(ArgCell* args, void** result)
{
    m_value.SetUniString(GetArgUniString(args, 0));
    return true;
}

bool PObjValue::Sub(ArgCell* args, void** result)
{
    m_value.SubtractFloat(atof(GetArgString(args, 0)));
    return ReturnText(result);
}

bool PObjValue::SubOne(ArgCell* args, void** result)
{
    m_value.SubtractInteger(1);
    return ReturnText(result);
}
