// What the value classes' sources share: the bodies of their common scheme
// (PValueClass), the argument checks of the diagnostic build and the
// member-table rows written as data. Each source instantiates PValueClass
// for its class after defining the class's table.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "PObjectDefinition.h"
#include "PValueClass.h"

// The verify bits of the program's options that the value classes test.
enum ValueCheckBit {
    CHECK_MISSING_OBJECT = 2,
    CHECK_FILE = 4,
    CHECK_RESOURCE = 8,
    CHECK_INDEX_RANGE = 16
};

// Run-time error codes the value classes report.
enum ValueErrorCode {
    ERROR_MISSING_OBJECT = 3002,
    ERROR_PARAMETER_NOT_VALID = 3011,
    ERROR_DIVISION_BY_ZERO = 3012,
    ERROR_ARRAY_INDEX = 3016,
    ERROR_RESOURCE_MISSING = 3021,
    ERROR_FILE_NOT_VALID = 3022
};

// The category the class registry gives the class of code.
int BuiltinCategoryOf(ClassTypeCode code);

template <class Derived>
void PValueClass<Derived>::DefineClass(PObjectDefinition* definition)
{
    definition->SetFactory(NewInstance);
    definition->SetCategory(BuiltinCategoryOf(kTable.typeCode));
    definition->SetTypeCode(kTable.typeCode);
    definition->SetName(kTable.name);
    if (kTable.defineConstants)
        kTable.defineConstants(definition);
    definition->AddIdConstant();
}

template <class Derived>
void PValueClass<Derived>::DefineFunctions(PObjectDefinition* definition)
{
    PObject::DefineFunctions(definition);
    definition->AddMembers(kTable.rows, kTable.count);
}

// Runs member index of the table; indexes beyond it go to PObject's own
// dispatcher, which does nothing and succeeds.
template <class Derived>
bool PValueClass<Derived>::Call(uint16_t memberIndex, ArgCell* args, void** result,
                                PObject* caller)
{
    if (memberIndex < kTable.count)
        return kTable.handlers[memberIndex](*static_cast<Derived*>(this), args, result);
    return PObject::Call(memberIndex, args, result, caller);
}

// The member GetObjectRef of the classes that have it: the object's own
// address, an opaque reference for the script.
template <class T>
bool GetObjectRef(T& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (int64_t)(intptr_t)&self);
}

// The VAL_* constants that String and UniString both define.
void DefineValueTypeConstants(PObjectDefinition* definition);

// An Integer argument used as an index, count or 32-bit field: its low
// 32 bits, signed.
inline int ArgInt32(const ArgCell* args, int i)
{
    return (int)(int32_t)(uint32_t)PObject::GetArgInt(args, i);
}

// The member index of a name in a member table, -1 when absent. The release
// build's descriptors carry generated names, so callers that work by name
// (tests, the module host) read the table instead.
int FindMemberIndex(const PMemberRow* rows, int count, const char* name);

// Diagnostic build: whether the program's options ask for the check of bit.
// The release build checks nothing.
bool IsCheckOn(const PObject* object, int bit);
// Appends a run-time error record of code to the program's error list,
// naming the offending argument's position (0 when the error concerns the
// object itself); false, for the member to return.
bool RaiseCallError(const PObject* object, int code, int argPosition);

// Diagnostic build with the index check on: an index outside 0..length-1
// records error 3011 for argument 0 and answers true (the call fails).
bool IndexRejected(const PObject* object, int index, int length);

// Member-table rows, written as data.
constexpr PMemberParam Param(ClassTypeCode type, const char* name, const char* hint = nullptr)
{
    return PMemberParam{type, name, hint, false, nullptr, 0, 0.0};
}

// An Integer parameter with a default: its source text and its value.
constexpr PMemberParam IntParam(const char* name, const char* text, int value,
                                const char* hint = nullptr)
{
    return PMemberParam{TYPE_INTEGER, name, hint, true, text, value, 0.0};
}

// A String or UniString parameter with a default text.
constexpr PMemberParam TextParam(ClassTypeCode type, const char* name, const char* text,
                                 const char* hint = nullptr)
{
    return PMemberParam{type, name, hint, true, text, 0, 0.0};
}

// An object parameter whose default is null.
constexpr PMemberParam NullParam(ClassTypeCode type, const char* name)
{
    return PMemberParam{type, name, nullptr, true, nullptr, 0, 0.0};
}

constexpr PMemberRow Method(const char* name, ClassTypeCode returnType,
                            const char* returnHint = nullptr)
{
    return PMemberRow{ROW_FUNCTION, name, returnType, returnHint, 0, nullptr};
}

template <int N>
constexpr PMemberRow Method(const char* name, ClassTypeCode returnType, const char* returnHint,
                            const PMemberParam (&params)[N])
{
    return PMemberRow{ROW_FUNCTION, name, returnType, returnHint, N, params};
}

template <int N>
constexpr PMemberRow Event(const char* name, ClassTypeCode returnType, const char* returnHint,
                           const PMemberParam (&params)[N])
{
    return PMemberRow{ROW_EVENT, name, returnType, returnHint, N, params};
}
