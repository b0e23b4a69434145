// A plug-in control module for the dialog editor's tests, built in several
// variants: its name, version text and control answer come from the build.
// Each load of the module counts one start-up in the process environment
// ("MODULE_STARTS_<file>"), which outlives the module's own unloading.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#ifndef MODULE_NAME
#define MODULE_NAME "Pok_A"
#endif
#ifndef MODULE_VERSION
#define MODULE_VERSION "1.0"
#endif
#ifndef MODULE_FILE
#define MODULE_FILE "Pok_Accepted"
#endif
#ifndef MODULE_CONTROL
#define MODULE_CONTROL true
#endif

namespace {

// Name, label and editor kind: the lower-case, digit-first and "_"-ended
// names are no constant names and are skipped.
const char* g_properties[] = {
    "COLOR", "Colour", "edit_int",
    "lower", "Lower", "edit",
    "1ABC", "Digit", "edit",
    "ABC_", "Ended", "edit",
    "SHOWN", "Shown", "bool",
    nullptr};

void CountStart()
{
    char key[64];
    snprintf(key, sizeof(key), "MODULE_STARTS_%s", MODULE_FILE);
    char value[32] = "0";
    GetEnvironmentVariableA(key, value, sizeof(value));
    char next[32];
    snprintf(next, sizeof(next), "%d", atoi(value) + 1);
    SetEnvironmentVariableA(key, next);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        CountStart();
    return TRUE;
}

__declspec(dllexport) const char* Mivoka_GetSDKVersion() { return MODULE_VERSION; }
__declspec(dllexport) const char* Mivoka_GetName() { return MODULE_NAME; }
__declspec(dllexport) bool Mivoka_IsControl() { return MODULE_CONTROL; }
__declspec(dllexport) const char** Mivoka_GetProperties() { return g_properties; }

// Paints the control red and says so.
__declspec(dllexport) bool Mivoka_Draw(HDC dc, int left, int top, int right, int bottom)
{
    RECT rect = {left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    return true;
}

}  // extern "C"
