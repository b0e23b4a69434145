// What the SDK's control wrappers share: creating the native control as a
// subclassed child, the mouse records they hand their parent, and the
// background brushes of their colour handlers.
#pragma once

#include <windows.h>

#include "SWnd.h"

// WS_CHILD is added unless the style holds WS_POPUP (a negative style).
DWORD ControlStyle(DWORD style);

// Creates a native control of a window class, subclassed by the shared
// window procedure; the style gets WS_CHILD unless it is a popup.
bool CreateControl(SWnd* control, const char* className, const char* text, DWORD style, DWORD exStyle,
                   const RECT* rect, HWND parent, int id);

// The record code of a mouse-button or SDK click message: 9, 17, 65 left
// down, up, double click; 10, 18, 66 middle; 12, 20, 68 right; 33, 34, 36
// the SDK clicks; 0 for any other message.
int MouseRecordCode(UINT msg);

// Delivers a MouseEventRecord for a point in the control's client area to
// the parent by calling the shared procedure directly: a parent that is no
// SDK window hears nothing, and nothing goes through the queue.
void SendMouseRecord(SWnd* control, UINT notification, int code, LPARAM clientPoint);

// SendMouseRecord for a mouse-button or SDK click message; other messages
// send nothing. Answers whether the message was one of them.
bool ForwardMouseMessage(SWnd* control, UINT notification, UINT msg, LPARAM lParam);

// The context a control that draws itself paints its content on: the
// off-screen one the background painting hands over with WM_ERASEBKGND
// (none while an erase is nested), or WM_PRINTCLIENT's once the window's
// background is on it; null for any other message.
HDC ContentPaintDc(SWnd* control, UINT msg, WPARAM wParam, LPARAM lParam);

// The brush of a background colour, replacing the one made last time
// (*brush): none gives no brush, transparent the stock null brush, any
// other colour a new solid brush. With textDc set, transparent also sets
// the transparent mode there and a colour the text background colour.
HBRUSH RenewBackgroundBrush(HBRUSH* brush, COLORREF color, HDC textDc = nullptr);
// Deletes a brush made by RenewBackgroundBrush (stock brushes are left).
void DeleteBackgroundBrush(HBRUSH* brush);
