/*
 * Creates subclassed native controls, turns their mouse messages into records for the parent, and
 * looks after the paint context and background brush they draw with. A mouse message goes through
 * the code table into a record and straight to the shared window procedure on the parent's behalf.
 * The brush functions work on a handle that the caller keeps between calls.
 */
#include "ControlSupport.h"

#include "SdkInstance.h"

namespace {

struct MouseCode {
    UINT msg;
    int code;
};

// Each code is a button bit plus an event bit: 1, 2, 4 for left, middle, right and 8, 16, 32, 64
// for down, up, click, double click. Right up is 4 + 16 = 20.
const MouseCode kMouseCodes[] = {
    {WM_LBUTTONDOWN, 9},  {WM_LBUTTONUP, 17}, {WM_LBUTTONDBLCLK, 65},
    {WM_MBUTTONDOWN, 10}, {WM_MBUTTONUP, 18}, {WM_MBUTTONDBLCLK, 66},
    {WM_RBUTTONDOWN, 12}, {WM_RBUTTONUP, 20}, {WM_RBUTTONDBLCLK, 68},
    {SWM_LCLICK, 33},     {SWM_MCLICK, 34},   {SWM_RCLICK, 36},
};

}  // namespace

DWORD ControlStyle(DWORD style)
{
    return (style & WS_POPUP) ? style : style | WS_CHILD;
}

bool CreateControl(SWnd* control, const char* className, const char* text, DWORD style, DWORD exStyle,
                   const RECT* rect, HWND parent, int id)
{
    return control->CreateNative(className, text, ControlStyle(style), exStyle, rect, parent, id, 0,
                                 GetInstanceHandle());
}

int MouseRecordCode(UINT msg)
{
    for (const MouseCode& entry : kMouseCodes) {
        if (entry.msg == msg)
            return entry.code;
    }
    return 0;
}

void SendMouseRecord(SWnd* control, UINT notification, int code, LPARAM clientPoint)
{
    HWND parent = control->GetParent();
    if (!parent)
        return;
    POINT screen = {PointX(clientPoint), PointY(clientPoint)};
    control->ClientToScreen(&screen);
    MouseEventRecord record = {code, PointX(clientPoint), PointY(clientPoint), screen.x, screen.y};
    // The record lives on this stack frame, so its pointer is valid only during the call.
    SdkWindowProc(parent, notification, reinterpret_cast<WPARAM>(control), reinterpret_cast<LPARAM>(&record));
}

bool ForwardMouseMessage(SWnd* control, UINT notification, UINT msg, LPARAM lParam)
{
    int code = MouseRecordCode(msg);
    if (code == 0)
        return false;
    SendMouseRecord(control, notification, code, lParam);
    return true;
}

HDC ContentPaintDc(SWnd* control, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The context is read from lParam, not from wParam, where Windows itself passes one.
    if (msg == WM_ERASEBKGND)
        return reinterpret_cast<HDC>(lParam);
    if (msg != WM_PRINTCLIENT)
        return nullptr;
    HDC dc = reinterpret_cast<HDC>(wParam);
    control->PaintBackground(dc, dc);
    return dc;
}

void DeleteBackgroundBrush(HBRUSH* brush)
{
    if (*brush && *brush != GetStockObject(NULL_BRUSH))
        DeleteObject(*brush);
    *brush = nullptr;
}

HBRUSH RenewBackgroundBrush(HBRUSH* brush, COLORREF color, HDC textDc)
{
    // The brush returned by the previous call is deleted here, so it must no longer be in use.
    DeleteBackgroundBrush(brush);
    if (color == SDK_COLOR_NONE)
        return nullptr;
    if (color == SDK_COLOR_TRANSPARENT) {
        if (textDc)
            SetBkMode(textDc, TRANSPARENT);
        *brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        return *brush;
    }
    if (textDc)
        SetBkColor(textDc, color);
    *brush = CreateSolidBrush(color);
    return *brush;
}
