// Object arguments of the data classes: an argument is taken only when it is
// of the class the member reads, and a missing one is a call error only when
// the program asks for that check.
#pragma once

#include "PObject.h"
#include "ValueClassSupport.h"

// The object argument i when it belongs to the class of code, else null.
inline PObject* ArgOfClass(const ArgCell* args, int i, ClassTypeCode code)
{
    PObject* object = PObject::GetArgObject(args, i);
    return object && object->GetTypeCode() == code ? object : nullptr;
}

template <class T>
T* ArgAs(const ArgCell* args, int i, ClassTypeCode code)
{
    return static_cast<T*>(ArgOfClass(args, i, code));
}

// A member that found no object at argument position: with the missing-object
// check on the call fails with its record, otherwise it did nothing and
// succeeds.
inline bool MissingObject(const PObject* self, int argPosition)
{
    if (IsCheckOn(self, CHECK_MISSING_OBJECT))
        return RaiseCallError(self, ERROR_MISSING_OBJECT, argPosition);
    return true;
}
