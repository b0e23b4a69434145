// What the dialog and control classes share: their type codes, the window
// rule and the object-argument rule of the diagnostic build, the common
// events of control windows, and the argument objects they read and write.
#pragma once

#include <windows.h>

#include "PObject.h"
#include "SystemClassSupport.h"
#include "WindowEvents.h"

class PApp;
class SWnd;

const ClassTypeCode TYPE_CONTROL = 0x02435452;    // CTR
const ClassTypeCode TYPE_BUTTON = 0x0242544E;     // BTN
const ClassTypeCode TYPE_WINDOW = 0x02574E44;     // WND
const ClassTypeCode TYPE_RECTANGLE_ARG = 0x02524331;  // RC1
const ClassTypeCode TYPE_POINT_ARG = 0x02505431;  // PT1
const ClassTypeCode TYPE_SIZE_ARG = 0x02535A31;   // SZ1
const ClassTypeCode TYPE_TOOLBAR = 0x02544F42;    // TOB

// The event results of the Global class.
enum EventResult { EVENT_OK = 0, EVENT_CANCEL = -1, EVENT_QUIT = 1 };

// An event row without parameters.
constexpr PMemberRow Event(const char* name, ClassTypeCode returnType, const char* returnHint = nullptr)
{
    return PMemberRow{ROW_EVENT, name, returnType, returnHint, 0, nullptr};
}

// The window rule: a member of an object without a window (or without a
// window handle) reports 3013 when the program asks for it, else does
// nothing and succeeds. True when the member may go on.
bool HasUsableWindow(const SWnd* window);

// The object-argument rule for argument i; null when the argument is
// missing (the caller returns *failed).
PObject* RequiredArg(const PObject* self, const ArgCell* args, int i, ClassTypeCode code, bool* failed);

// Rectangles, points and sizes of the argument objects.
bool ReadRectArg(const ArgCell* args, int i, RECT* rect);
void WriteRectArg(const ArgCell* args, int i, const RECT& rect);
void WritePointArg(const ArgCell* args, int i, POINT point);
bool ReadPointArg(const ArgCell* args, int i, POINT* point);
void WriteSizeArg(const ArgCell* args, int i, int cx, int cy);

// An integer argument that ends as a 32-bit SDK value.
inline int ArgLow32(const ArgCell* args, int i)
{
    return (int)(int32_t)(uint32_t)PObject::GetArgInt(args, i);
}

// A 32-bit value the script sees unsigned.
inline int64_t Unsigned32(int64_t value)
{
    return (int64_t)(uint32_t)value;
}

// The button code of a mouse message (BTN_*), 0 for any other message.
int ButtonCodeOf(UINT msg);

// Fires OnButton(btn, x, y, xscreen, yscreen) for a client point.
void FireButtonEvent(PObject* object, int row, SWnd* window, int code, int x, int y);

// Fires an event that answers a result, with up to two Integer arguments
// (count says how many) or one text: no handler gives OK.
int64_t FireWithResult(PObject* object, int row, int count = 0, int64_t a = 0, int64_t b = 0);
int64_t FireTextWithResult(PObject* object, int row, const char* text);

// Whether the program runs in the debugger's stepping mode, which keeps its
// pop-up windows hidden (the diagnostic build only has a debugger).
bool IsStepping(PApp* app);
