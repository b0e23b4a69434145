// Calls a member of a script object with plain values, as the interpreter
// does for a script's call: each value in a temporary of its parameter's
// class, the result by the row's return type. Used by the test host, the
// script tests and the script benchmark.
#pragma once

#include <initializer_list>
#include <string>

#include "PObject.h"
#include "SValue.h"

namespace scripthost {

// A value for an argument list: numbers, texts and objects (as their
// address).
SValue Int(long long value);
SValue Float(double value);
SValue Text(const char* text);
SValue Wide(const wchar_t* text);
SValue Object(const PObject* object);

// Calls the row of the object's class with the values; the result (when
// given) receives an integer, a double, a text or an object's address by
// the row's return type. The answer is the callee's.
bool CallRow(PObject* object, int row, std::initializer_list<SValue> args, SValue* result);
// The same by the row's name in the object's class (-1: no such row fails).
bool CallByName(PObject* object, const char* name, std::initializer_list<SValue> args,
                SValue* result);

// A value as text for expectations and messages.
std::string Describe(const SValue& value);

}  // namespace scripthost
