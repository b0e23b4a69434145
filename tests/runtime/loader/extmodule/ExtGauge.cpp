// An external plug-in module whose class is a control: it keeps a log of
// what the host tells it about its window, answers the window it was
// called for, and ticks from a timer on that window, each tick an event
// raised through the host's callback with C arguments.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "ModuleInterface.h"

#define SLOT(n) ((const char*)(intptr_t)(n))

// The damaged twin is this source built with another name.
#ifndef EXT_NAME
#define EXT_NAME "Ext_Gauge"
#endif

namespace {

// Handle () -> Integer        member 0
// Log () -> String            member 1
// Start (Integer ms) -> Integer member 2
const char* g_functions[] = {
    "Handle", SLOT(MODULE_INTEGER), SLOT(0),
    "Log", SLOT(MODULE_STRING), SLOT(0),
    "Start", SLOT(MODULE_INTEGER), SLOT(1),
        SLOT(MODULE_INTEGER), "ms", SLOT(0), SLOT(0),
    nullptr};

// OnTick (Integer count)      member 3, row 3
const char* g_events[] = {
    "OnTick", SLOT(MODULE_VOID), SLOT(1),
        SLOT(MODULE_INTEGER), "count",
    nullptr};

const int kOnTickRow = 3;
const UINT_PTR kTimerId = 7;

struct Instance {
    void* host;
    ModuleFireEventArgs fireArgs;
    HWND window;
    int64_t ticks;
    std::string log;
};

// The instance whose window ticks: one gauge at a time runs a timer.
Instance* g_ticking = nullptr;

std::string Properties(const char* block)
{
    std::string text;
    while (block && *block) {
        const char* value = block + strlen(block) + 1;
        text += std::string(block) + "=" + value + ",";
        block = value + strlen(value) + 1;
    }
    return text;
}

void CALLBACK Tick(HWND window, UINT, UINT_PTR, DWORD)
{
    KillTimer(window, kTimerId);
    Instance* self = g_ticking;
    g_ticking = nullptr;
    if (!self || self->window != window)
        return;
    self->ticks++;
    self->fireArgs(self->host, kOnTickRow, nullptr, 1, self->ticks);
}

char* HostText(ModuleCallFrame* frame, const std::string& text)
{
    char* buffer = frame->allocString((int)text.size());
    memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

}  // namespace

extern "C" {

__declspec(dllexport) const char* Mivoka_GetSDKVersion() { return "1.0"; }
__declspec(dllexport) const char* Mivoka_GetName() { return EXT_NAME; }
__declspec(dllexport) bool Mivoka_IsControl() { return true; }
__declspec(dllexport) const char** Mivoka_GetFunctions() { return g_functions; }
__declspec(dllexport) const char** Mivoka_GetEvents() { return g_events; }
__declspec(dllexport) bool Mivoka_Init() { return true; }
__declspec(dllexport) void Mivoka_Uninit() {}

__declspec(dllexport) void* Mivoka_New(void* host, ModuleFireEventArgs fireArgs, ModuleFireEventValues)
{
    return new Instance{host, fireArgs, nullptr, 0, ""};
}

__declspec(dllexport) void Mivoka_Delete(void*, void* instance)
{
    if (g_ticking == instance)
        g_ticking = nullptr;
    delete (Instance*)instance;
}

__declspec(dllexport) void* Mivoka_Create(void* host, void* instance, HWND window, const char* properties)
{
    Instance* self = (Instance*)instance;
    self->window = window;
    self->log += "create:" + std::string(IsWindow(window) ? "window " : "no window ") + Properties(properties) + ";";
    return instance;
}

__declspec(dllexport) void* Mivoka_Resize(void*, void* instance, HWND window, const char*)
{
    Instance* self = (Instance*)instance;
    RECT rect = {};
    GetClientRect(window, &rect);
    self->log += "resize:" + std::to_string(rect.right) + ";";
    return instance;
}

__declspec(dllexport) void* Mivoka_Destroy(void*, void* instance, HWND window, const char*)
{
    Instance* self = (Instance*)instance;
    KillTimer(window, kTimerId);
    if (g_ticking == self)
        g_ticking = nullptr;
    self->log += std::string("destroy:") + (window == self->window ? "same" : "other") + ";";
    self->window = nullptr;
    return instance;
}

__declspec(dllexport) bool Mivoka_Call(ModuleCallFrame* frame)
{
    Instance* self = (Instance*)frame->instance;
    if (!self || frame->hostObject != self->host)
        return false;
    switch (frame->member) {
    case 0:
        frame->result.asInt = (int64_t)(intptr_t)frame->window;
        return true;
    case 1:
        frame->result.asPointer = HostText(frame, self->log);
        return true;
    case 2:
        if (frame->argCount != 1)
            return false;
        // Without a window there is nothing to tick on.
        if (!frame->window)
            return true;
        g_ticking = self;
        frame->result.asInt = SetTimer(frame->window, kTimerId, (UINT)frame->args[0], Tick) != 0;
        return true;
    default:
        return false;
    }
}

}  // extern "C"
