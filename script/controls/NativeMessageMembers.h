// Members that are one message to the native control, written as data: the
// message, where its two parameters come from, and how its answer becomes
// the member's result. A class lists its calls once and dispatches each
// such member through NativeMember.
#pragma once

#include <windows.h>

#include "PObject.h"

class SWnd;

// A message parameter: argument arg (its low 32 bits, or with truth its
// truth as 1 or 0) added to base; arg -1 gives base alone.
struct NativeParam {
    int arg;
    bool truth;
    LPARAM base;
};

constexpr NativeParam Fixed(LPARAM value)
{
    return NativeParam{-1, false, value};
}

constexpr NativeParam IntArg(int arg)
{
    return NativeParam{arg, false, 0};
}

constexpr NativeParam BoolArg(int arg, LPARAM base = 0)
{
    return NativeParam{arg, true, base};
}

enum NativeAnswer {
    ANSWER_NONE,  // no result
    ANSWER_INT,   // the answer as a signed 32-bit number
    ANSWER_BOOL,  // non-zero
};

struct NativeCall {
    int member;
    UINT msg;
    NativeParam w;
    NativeParam l;
    NativeAnswer answer;
};

// Sends the call of member from the list and writes its result.
bool SendNativeCall(SWnd& window, const NativeCall* calls, int count, int member, ArgCell* args, void** result);

template <int N>
bool SendNativeCall(SWnd& window, const NativeCall (&calls)[N], int member, ArgCell* args, void** result)
{
    return SendNativeCall(window, calls, N, member, args, result);
}
