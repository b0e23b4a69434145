/*
 * Collects arguments as raw machine words and hands them to a small assembly routine, one per
 * processor, that loads them as the calling convention asks. The Push methods all go through
 * PushBytes, which appends to slots; Invoke then fills results, and the getters read from there.
 * The word count is never reset, so a frame serves one call.
 */
#include "SDllBridge.h"

#include <cstring>

// The assembly routines come first in this file, before the compiler has
// placed anything in another section, and they leave the text section on.
#if defined(__x86_64__)

// rcx = function, rdx = slots (at least 8), r8 = results[2].
extern "C" void mivoka_sdll_invoke(void* function, const uintptr_t* slots, uint64_t* results,
                                   int floatResult) asm("mivoka_sdll_invoke");
// The push and the 64 bytes keep the stack 16-byte aligned: 32 bytes of shadow space and 32 for
// arguments five to eight. All eight slots are loaded whatever the real count, so a call may use
// no more than eight. The results pointer moves to rbx, which the callee preserves, and the
// function to rax, because rcx and r8 are overwritten with arguments.
asm(R"(
    .text
    .globl mivoka_sdll_invoke
    .def mivoka_sdll_invoke; .scl 2; .type 32; .endef
    .seh_proc mivoka_sdll_invoke
mivoka_sdll_invoke:
    push %rbx
    .seh_pushreg %rbx
    sub $64, %rsp
    .seh_stackalloc 64
    .seh_endprologue
    mov %r8, %rbx
    mov %rcx, %rax
    mov %rdx, %r11
    mov 32(%r11), %r10
    mov %r10, 32(%rsp)
    mov 40(%r11), %r10
    mov %r10, 40(%rsp)
    mov 48(%r11), %r10
    mov %r10, 48(%rsp)
    mov 56(%r11), %r10
    mov %r10, 56(%rsp)
    mov (%r11), %rcx
    movq %rcx, %xmm0
    mov 8(%r11), %rdx
    movq %rdx, %xmm1
    mov 16(%r11), %r8
    movq %r8, %xmm2
    mov 24(%r11), %r9
    movq %r9, %xmm3
    call *%rax
    mov %rax, (%rbx)
    movq %xmm0, 8(%rbx)
    add $64, %rsp
    pop %rbx
    ret
    .seh_endproc
    .text
)");

#elif defined(__i386__)

// cdecl: function, words, word count, results[2], float result flag.
extern "C" void mivoka_sdll_invoke(void* function, const uintptr_t* words, int count,
                                   uint64_t* results, int floatResult) asm("mivoka_sdll_invoke");
// Words are pushed from the highest index down, so three go as 2, 1, 0 and the first argument ends
// at the lowest address. The lea finds the saved registers from ebp, whether or not the callee
// removed its arguments. fstpl runs only for a floating-point result, as ST(0) is otherwise empty.
asm(R"(
    .text
    .globl mivoka_sdll_invoke
mivoka_sdll_invoke:
    push %ebp
    mov %esp, %ebp
    push %esi
    push %ebx
    mov 12(%ebp), %esi
    mov 16(%ebp), %ecx
1:
    test %ecx, %ecx
    jz 2f
    dec %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:
    call *8(%ebp)
    mov 20(%ebp), %ebx
    mov %eax, (%ebx)
    mov %edx, 4(%ebx)
    cmpl $0, 24(%ebp)
    je 3f
    fstpl 8(%ebx)
3:
    lea -8(%ebp), %esp
    pop %ebx
    pop %esi
    pop %ebp
    ret
    .text
)");

#else
#error "SDllCallFrame has no call bridge for this processor"
#endif

SDllCallFrame::SDllCallFrame() : count(0)
{
    // Unused slots must be defined, since the 64-bit routine reads eight of them in any case.
    memset(slots, 0, sizeof slots);
    results[0] = results[1] = 0;
}

bool SDllCallFrame::PushBytes(const void* bytes, int n)
{
    // Rounds up to whole words: 8 bytes take (8 + 3) / 4 = 2 words in a 32-bit process, and a
    // float takes (4 + 7) / 8 = 1 in a 64-bit one.
    int words = (n + int(sizeof(uintptr_t)) - 1) / int(sizeof(uintptr_t));
    if (count + words > kMaxSlots) return false;
    memcpy(&slots[count], bytes, size_t(n));
    count += words;
    return true;
}

bool SDllCallFrame::PushInt32(int32_t value)
{
    // Sign-extended on 64-bit Windows, where the callee reads only the low half.
    intptr_t word = value;
    return PushBytes(&word, sizeof word);
}

bool SDllCallFrame::PushInt64(int64_t value)
{
    return PushBytes(&value, sizeof value);
}

bool SDllCallFrame::PushFloat(float value)
{
    return PushBytes(&value, sizeof value);
}

bool SDllCallFrame::PushDouble(double value)
{
    return PushBytes(&value, sizeof value);
}

bool SDllCallFrame::PushPointer(const void* value)
{
    return PushBytes(&value, sizeof value);
}

#if defined(__x86_64__)

void SDllCallFrame::Invoke(void* function, bool floatResult)
{
    mivoka_sdll_invoke(function, slots, results, floatResult);
}

float SDllCallFrame::GetFloatResult() const
{
    float value;
    // A float result occupies the low four bytes of XMM0, which come first in memory.
    memcpy(&value, &results[1], sizeof value);
    return value;
}

double SDllCallFrame::GetDoubleResult() const
{
    double value;
    memcpy(&value, &results[1], sizeof value);
    return value;
}

#else

void SDllCallFrame::Invoke(void* function, bool floatResult)
{
    mivoka_sdll_invoke(function, slots, count, results, floatResult);
}

float SDllCallFrame::GetFloatResult() const
{
    // The 32-bit routine stores ST(0) as a double even for a float function, so the value is
    // narrowed here rather than copied bytewise.
    return static_cast<float>(GetDoubleResult());
}

double SDllCallFrame::GetDoubleResult() const
{
    double value;
    memcpy(&value, &results[1], sizeof value);
    return value;
}

#endif
