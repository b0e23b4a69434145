/*
 * Looks up a member in a list of NativeCall rows, builds both message parameters from the script
 * arguments, sends the message and converts the answer.
 */
#include "NativeMessageMembers.h"

#include "ControlClassSupport.h"
#include "SWnd.h"

namespace {

LPARAM ParamValue(const NativeParam& param, const ArgCell* args)
{
    if (param.arg < 0)
        return param.base;
    // BoolArg(0, 5) gives 6 for a true argument and 5 for a false one.
    if (param.truth)
        return param.base + (PObject::GetArgBool(args, param.arg) ? 1 : 0);
    return param.base + ArgLow32(args, param.arg);
}

}  // namespace

bool SendNativeCall(SWnd& window, const NativeCall* calls, int count, int member, ArgCell* args, void** result)
{
    for (int i = 0; i < count; i++) {
        const NativeCall& call = calls[i];
        if (call.member != member)
            continue;
        LRESULT answer = window.SendMessage(call.msg, (WPARAM)ParamValue(call.w, args), ParamValue(call.l, args));
        if (call.answer == ANSWER_INT)
            return PObject::ReturnInt(result, (int32_t)answer);
        if (call.answer == ANSWER_BOOL)
            return PObject::ReturnBool(result, answer != 0);
        return true;
    }
    // A member without a row sends nothing and leaves result unwritten.
    return true;
}
