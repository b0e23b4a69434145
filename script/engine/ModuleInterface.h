// The plug-in module interface: the exports a module answers, the call frame
// the host passes to Mivoka_Call and the host's callbacks. One definition for
// both sides (the host's PObjModule and the module runtime), so that the
// frame cannot drift between them. Pointers and handles take pointer-sized
// fields: eleven 32-bit words on 32-bit Windows, wider fields on 64-bit.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include "SArray.h"

class SValue;

// The result record a module passes to FireEventArgs.
struct ModuleEventResult {
    char* text;
    wchar_t* wideText;
    union {
        int64_t asInt;
        double asFloat;
    } number;
};

typedef bool (*ModuleFireEventArgs)(void* hostObject, int slot, ModuleEventResult* result,
                                    int count, ...);
// Same shape as the engine's host event callback (PObjStruct.h).
typedef bool (*ModuleFireEventValues)(void* hostObject, int memberIndex, void** result,
                                      SArray<SValue*>* args, bool* noHandler);
typedef char* (*ModuleAllocString)(int length);
typedef wchar_t* (*ModuleAllocUniString)(int length);

// Packed to 4 bytes: on 32-bit Windows the frame is eleven words with no
// padding after the 8-byte result (64-bit fields fall on 8 bytes anyway).
#pragma pack(push, 4)
struct ModuleCallFrame {
    void* hostObject;
    HWND window;
    void* instance;
    uint32_t member;       // the low 16 bits are the member index
    int32_t argCount;
    int64_t* args;         // one 8-byte cell per argument; texts as pointers
    union {
        int64_t asInt;
        double asFloat;
        void* asPointer;   // a text buffer from the frame's allocators
    } result;
    ModuleFireEventArgs fireEventArgs;
    ModuleAllocString allocString;
    ModuleAllocUniString allocUniString;
};
#pragma pack(pop)

static_assert(sizeof(ModuleCallFrame) == 7 * sizeof(void*) + 16,
              "module call frame: seven pointer-sized fields, two words and the 8-byte result");
static_assert(offsetof(ModuleCallFrame, result) == 4 * sizeof(void*) + 8,
              "module call frame: the result follows the argument pointer");

// The exports, all C calling convention, found by name.
typedef const char* (*ModuleTextFn)();
typedef const char** (*ModuleListFn)();
typedef bool (*ModuleIsControlFn)();
typedef bool (*ModuleInitFn)();
typedef void (*ModuleUninitFn)();
typedef void* (*ModuleNewFn)(void* hostObject, ModuleFireEventArgs fireArgs,
                             ModuleFireEventValues fireValues);
typedef void (*ModuleDeleteFn)(void* hostObject, void* instance);
typedef void* (*ModuleWindowFn)(void* hostObject, void* instance, HWND window,
                                const char* properties);
typedef bool (*ModuleCallFn)(ModuleCallFrame* frame);
// The module runtime's own types of a member: the digits of the result and
// of each parameter (ModuleTypeDigit), null for a member it lacks.
typedef const char* (*ModuleMemberTypesFn)(int memberIndex);
typedef char* (*ModuleMakeStringFn)(int length);
typedef wchar_t* (*ModuleMakeUniStringFn)(int length);

// Type digits of the exported lists.
enum ModuleTypeDigit {
    MODULE_VOID = 1,
    MODULE_INTEGER = 2,
    MODULE_FLOAT = 3,
    MODULE_STRING = 4,
    MODULE_UNISTRING = 5
};
