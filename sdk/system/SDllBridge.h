// SDllCallFrame: the native call under SDll::Call. It places argument values
// where the platform's calling convention wants them, calls, and keeps the
// integer and the floating-point return registers.
//
// 64-bit Windows has one convention: one 8-byte slot per argument; the first
// four go to RCX, RDX, R8 and R9 and to XMM0-XMM3 alike (the callee reads the
// register of its own type), the rest to the stack above the 32-byte shadow
// space, with the stack 16-byte aligned at the call. A float sits in the low
// 4 bytes of its slot. The result comes from RAX or XMM0.
// 32-bit Windows: 4-byte stack words from the last argument to the first, an
// 8-byte value as two words with its low half at the lower address; the
// result comes from EDX:EAX or ST(0). The stack is restored from the frame
// pointer after the call, so C and standard calls alike leave it balanced.
#pragma once

#include <cstdint>

class SDllCallFrame {
public:
    // Enough for eight arguments of eight bytes on either platform.
    static const int kMaxSlots = 16;

    SDllCallFrame();

    // False when the frame is full.
    bool PushInt32(int32_t value);
    bool PushInt64(int64_t value);
    bool PushFloat(float value);
    bool PushDouble(double value);
    bool PushPointer(const void* value);

    // floatResult: the callee returns a float or a double (on 32-bit Windows
    // its ST(0) must then be taken off the FPU stack).
    void Invoke(void* function, bool floatResult);

    int64_t GetIntResult() const { return static_cast<int64_t>(results[0]); }
    float GetFloatResult() const;
    double GetDoubleResult() const;

private:
    bool PushBytes(const void* bytes, int n);

    uintptr_t slots[kMaxSlots];
    int count;
    // RAX (EDX:EAX), then XMM0 (ST(0) stored as a double).
    uint64_t results[2];
};
