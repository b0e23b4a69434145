/*
 * Implements the script class Value as thin handlers around one SValue, which holds an integer, a
 * float, a text or a UTF-16 text. Handlers are found by member number through kMembers and
 * kHandlers, which run in parallel. The arithmetic handlers change the value in place and then
 * answer its new text through ReturnText, so a script sees the outcome without a second call. Sub,
 * Mult and Div turn their text operand into a double with atof before SValue gets it.
 */
#include "PObjValue.h"

#include <stdlib.h>

#include "PObjectDefinition.h"
#include "ValueClassSupport.h"

namespace {

typedef PObjValue V;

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

// Must run after the value has been changed, since it reads the current text. The local string
// keeps the buffer alive until ReturnString has returned.
bool ReturnText(V& self, void** result)
{
    SString text = self.GetValue()->GetString();
    return PObject::ReturnString(result, text.GetBuffer());
}

bool Copy(V& self, ArgCell* args, void** result)
{
    PObject* source = PObject::GetArgObject(args, 0);
    // The type code is tested before the cast, since static_cast checks nothing at run time. With
    // CHECK_MISSING_OBJECT off, a null or foreign object is passed over: the value stays as it is
    // and the call still returns true.
    if (!source || source->GetTypeCode() != TYPE_VALUE) {
        if (IsCheckOn(&self, CHECK_MISSING_OBJECT))
            return RaiseCallError(&self, ERROR_MISSING_OBJECT, 0);
        return true;
    }
    self.GetValue()->Copy(*static_cast<V*>(source)->GetValue());
    return true;
}

// Hands the text over unconverted, unlike Sub, Mult and Div, so SValue itself decides how to add
// it to a value of the current kind.
bool Add(V& self, ArgCell* args, void** result)
{
    self.GetValue()->AddText(PObject::GetArgString(args, 0));
    return ReturnText(self, result);
}

bool AddOne(V& self, ArgCell* args, void** result)
{
    self.GetValue()->AddInteger(1);
    return ReturnText(self, result);
}

// The runtimes divide as the processor does (an infinity or NaN); the IDE
// stops the program with the value unchanged.
bool Div(V& self, ArgCell* args, void** result)
{
    // atof reads the leading number and ignores the rest: "12abc" gives 12 and "abc" gives 0.
    double divisor = atof(PObject::GetArgString(args, 0));
#if MIVOKA_DIAGNOSTIC
    // Text without a leading number ends here too, because atof makes it 0, and so does "-0", as
    // negative zero equals 0.0. The test has to stand before the division, which changes the value
    // in place.
    if (divisor == 0.0)
        return RaiseCallError(&self, ERROR_DIVISION_BY_ZERO, 0);
#endif
    self.GetValue()->Div(divisor);
    return ReturnText(self, result);
}

bool Get(V& self, ArgCell* args, void** result)
{
    return ReturnText(self, result);
}

bool GetFloat(V& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.GetValue()->GetFloat());
}

bool GetInteger(V& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.GetValue()->GetInteger());
}

// Registered for the scripts that call it; a Value has no name of its own
// to give.
bool GetName(V& self, ArgCell* args, void** result)
{
    // Nothing is written to result, so it stays as the caller set it.
    return true;
}

bool GetUniString(V& self, ArgCell* args, void** result)
{
    SUniString text = self.GetValue()->GetUniString();
    return PObject::ReturnUniString(result, text.GetBuffer());
}

// This test and the three after it compare the stored kind and do not look at the content: the
// text "3.5" held as STRING is not a float here.
bool IsFloat(V& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue()->GetKind() == SValue::FLOAT);
}

bool IsInteger(V& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue()->GetKind() == SValue::INT);
}

bool IsString(V& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue()->GetKind() == SValue::STRING);
}

bool IsUniString(V& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.GetValue()->GetKind() == SValue::UNISTRING);
}

bool Mult(V& self, ArgCell* args, void** result)
{
    self.GetValue()->MultFloat(atof(PObject::GetArgString(args, 0)));
    return ReturnText(self, result);
}

// Goes through AssignText, the route by which the undo history reads a recorded text into a new
// Value; SetString calls the setter for the text kind instead.
bool Set(V& self, ArgCell* args, void** result)
{
    self.GetValue()->AssignText(PObject::GetArgString(args, 0));
    return true;
}

bool SetFloat(V& self, ArgCell* args, void** result)
{
    self.GetValue()->SetFloat(PObject::GetArgFloat(args, 0));
    return true;
}

bool SetInteger(V& self, ArgCell* args, void** result)
{
    self.GetValue()->SetInt(PObject::GetArgInt(args, 0));
    return true;
}

// Registered beside GetName; does nothing.
bool SetName(V& self, ArgCell* args, void** result)
{
    return true;
}

bool SetString(V& self, ArgCell* args, void** result)
{
    self.GetValue()->SetString(PObject::GetArgString(args, 0));
    return true;
}

bool SetUniString(V& self, ArgCell* args, void** result)
{
    self.GetValue()->SetUniString(PObject::GetArgUniString(args, 0));
    return true;
}

// The operand is a double even when it is whole: "2" becomes 2.0 before SubtractFloat gets it,
// while SubOne passes an integer. Text without a number subtracts 0.
bool Sub(V& self, ArgCell* args, void** result)
{
    self.GetValue()->SubtractFloat(atof(PObject::GetArgString(args, 0)));
    return ReturnText(self, result);
}

bool SubOne(V& self, ArgCell* args, void** result)
{
    self.GetValue()->SubtractInteger(1);
    return ReturnText(self, result);
}

// In the order of kMembers; GetString answers the same text as Get.
const PMemberFunction<V> kHandlers[] = {
    Copy, Add, AddOne, Div, Get, GetFloat, GetInteger, GetName,
    Get, GetUniString, IsFloat, IsInteger, IsString, IsUniString, Mult, Set,
    SetFloat, SetInteger, SetName, SetString, SetUniString, Sub, SubOne,
};

// Get fills both index 4 and index 8. Dropping one of them as a duplicate would shift the later
// entries, and this test would fail with 22 handlers for 23 rows.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

}  // namespace

template <>
const PValueClass<V>::Table PValueClass<V>::kTable = {
    "Value", TYPE_VALUE, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<PObjValue>;
