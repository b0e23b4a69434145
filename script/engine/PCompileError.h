// How the compilers report a failure. The diagnostic build records a compile
// error at the line's place and, for the checks that only record, compiles on
// so that a person sees every error of a function at once; the release build
// keeps no records and stops at the first failure.
#pragma once

#include "PCodeInfo.h"

#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif

// Records the error (when the place has a list) and answers false.
inline bool RaiseCompileError(const PCompilePlace& place, int code, const char* name,
                              uint32_t position)
{
#if MIVOKA_DIAGNOSTIC
    return PBug::RaiseCompileError(place.Errors, code, place.File, position, name,
                                   place.ClassName, place.ObjectName, place.FunctionName);
#else
    return false;
#endif
}

inline bool RaiseCompileError(const PCompilePlace& place, int code, const char* name = nullptr)
{
    return RaiseCompileError(place, code, name, place.Position);
}

// A check after which the diagnostic build goes on: answers whether to go on.
inline bool RecordAndGoOn(const PCompilePlace& place, int code, const char* name = nullptr)
{
    RaiseCompileError(place, code, name);
    return MIVOKA_DIAGNOSTIC != 0;
}
