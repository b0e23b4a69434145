// An external plug-in module written without the module runtime: its lists
// keep numbers in the slots themselves, and it raises its event through the
// host's callback with C arguments, naming the event by its row.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "ModuleInterface.h"

#define SLOT(n) ((const char*)(intptr_t)(n))

// The damaged twins of the module are this source built with another
// version text or without a required export.
#ifndef EXT_VERSION
#define EXT_VERSION "1.0"
#endif

namespace {

const char* g_constants[] = {
    SLOT(MODULE_INTEGER), "LIMIT", SLOT(-12),
    SLOT(MODULE_FLOAT), "RATIO", "0.5",
    SLOT(MODULE_STRING), "LABEL", "sample",
    SLOT(9), "SKIPPED", "x",
    nullptr};

// Scale (Float x, Integer n = 3) -> Float       member 0
// Join@7 (String a, UniString b) -> UniString   member 7
// Shout (String text) -> String                 member 1
// Count () -> Integer                           member 2
// Empty () -> String                            member 3
const char* g_functions[] = {
    "Scale", SLOT(MODULE_FLOAT), SLOT(2),
        SLOT(MODULE_FLOAT), "x", SLOT(0), "",
        SLOT(MODULE_INTEGER), "n", SLOT(1), SLOT(3),
    "Join@7", SLOT(MODULE_UNISTRING), SLOT(2),
        SLOT(MODULE_STRING), "a", SLOT(0), "",
        SLOT(MODULE_UNISTRING), "b", SLOT(0), "",
    "Shout", SLOT(MODULE_STRING), SLOT(1),
        SLOT(MODULE_STRING), "text", SLOT(0), "",
    "Count", SLOT(MODULE_INTEGER), SLOT(0),
    "Empty", SLOT(MODULE_STRING), SLOT(0),
    nullptr};

// OnHeard (String text, Float level) -> Integer  member 4, row 5
const char* g_events[] = {
    "OnHeard", SLOT(MODULE_INTEGER), SLOT(2),
        SLOT(MODULE_STRING), "text", SLOT(MODULE_FLOAT), "level",
    nullptr};

const int kOnHeardRow = 5;

struct Instance {
    void* host;
    ModuleFireEventArgs fireArgs;
    ModuleFireEventValues fireValues;
    int64_t calls;
};

double CellFloat(const int64_t* cell)
{
    double value;
    memcpy(&value, cell, sizeof(value));
    return value;
}

char* HostText(ModuleCallFrame* frame, const char* text)
{
    size_t length = strlen(text);
    char* buffer = frame->allocString((int)length);
    memcpy(buffer, text, length + 1);
    return buffer;
}

}  // namespace

extern "C" {

__declspec(dllexport) const char* Mivoka_GetSDKVersion() { return EXT_VERSION; }
__declspec(dllexport) const char* Mivoka_GetName() { return "Ext_Sample"; }
#ifndef EXT_NO_ISCONTROL
__declspec(dllexport) bool Mivoka_IsControl() { return false; }
#endif
__declspec(dllexport) const char** Mivoka_GetConstants() { return g_constants; }
__declspec(dllexport) const char** Mivoka_GetFunctions() { return g_functions; }
__declspec(dllexport) const char** Mivoka_GetEvents() { return g_events; }
__declspec(dllexport) bool Mivoka_Init() { return true; }
__declspec(dllexport) void Mivoka_Uninit() {}

__declspec(dllexport) char* Mivoka_MakeString(int length)
{
    return length < 0 ? nullptr : new char[length + 1];
}

__declspec(dllexport) wchar_t* Mivoka_MakeUniString(int length)
{
    return length < 0 ? nullptr : new wchar_t[length + 1];
}

__declspec(dllexport) void* Mivoka_New(void* host, ModuleFireEventArgs fireArgs,
                                       ModuleFireEventValues fireValues)
{
    return new Instance{host, fireArgs, fireValues, 0};
}

__declspec(dllexport) void Mivoka_Delete(void*, void* instance)
{
    delete (Instance*)instance;
}

__declspec(dllexport) bool Mivoka_Call(ModuleCallFrame* frame)
{
    Instance* self = (Instance*)frame->instance;
    if (!self || frame->hostObject != self->host)
        return false;
    self->calls++;
    switch (frame->member) {
    case 0:
        if (frame->argCount != 2)
            return false;
        frame->result.asFloat = CellFloat(&frame->args[0]) * (double)frame->args[1];
        return true;
    case 7: {
        if (frame->argCount != 2)
            return false;
        const char* a = (const char*)(intptr_t)frame->args[0];
        const wchar_t* b = (const wchar_t*)(intptr_t)frame->args[1];
        wchar_t joined[256];
        _snwprintf(joined, 255, L"%hs+%ls", a, b);
        joined[255] = 0;
        size_t length = wcslen(joined);
        wchar_t* buffer = frame->allocUniString((int)length);
        memcpy(buffer, joined, (length + 1) * sizeof(wchar_t));
        frame->result.asPointer = buffer;
        return true;
    }
    case 1: {
        // The host's handler answers a number, which comes back in the text.
        const char* text = (const char*)(intptr_t)frame->args[0];
        ModuleEventResult first = {};
        if (!self->fireArgs(self->host, kOnHeardRow, &first, 2, text, 1.5))
            return false;
        char answer[64];
        snprintf(answer, sizeof(answer), "%s:%lld", text, (long long)first.number.asInt);
        frame->result.asPointer = HostText(frame, answer);
        return true;
    }
    case 2:
        frame->result.asInt = self->calls;
        return true;
    case 3:
        // A String result left null: no text comes back.
        return true;
    default:
        return false;
    }
}

}  // extern "C"
