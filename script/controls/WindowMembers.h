// The members that Control and Dialog both have, written once over the SDK
// window: each reads its arguments, calls the window and writes its result.
// The window rule has been applied by the caller (the window has a handle);
// the object-argument rule is applied here, for the members that need their
// object argument.
#pragma once

#include <windows.h>

#include "PObject.h"

class SWnd;

typedef bool (*PWindowMember)(PObject& self, SWnd& window, ArgCell* args, void** result);

namespace windowmembers {

bool Enable(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetAutoSize(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetCaption(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetCaptionLength(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetClientHeight(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetClientRect(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetClientWidth(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetExStyle(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetHeight(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetHWND(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetMouse(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetMouseX(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetMouseY(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetRect(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetScreenRect(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetStyle(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetUserData(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetWidth(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetX(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetY(PObject& self, SWnd& window, ArgCell* args, void** result);
bool HasFocus(PObject& self, SWnd& window, ArgCell* args, void** result);
bool IsEnabled(PObject& self, SWnd& window, ArgCell* args, void** result);
bool IsVisible(PObject& self, SWnd& window, ArgCell* args, void** result);
bool Move(PObject& self, SWnd& window, ArgCell* args, void** result);
bool PointToClient(PObject& self, SWnd& window, ArgCell* args, void** result);
bool PointToScreen(PObject& self, SWnd& window, ArgCell* args, void** result);
bool RectToClient(PObject& self, SWnd& window, ArgCell* args, void** result);
bool RectToScreen(PObject& self, SWnd& window, ArgCell* args, void** result);
bool Redraw(PObject& self, SWnd& window, ArgCell* args, void** result);
bool Resize(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetAutoSize(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetCaption(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetClientHeight(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetClientSize(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetClientWidth(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetCursor(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetExStyle(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetFocus(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetHeight(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetMouse(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetRect(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetStyle(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetUserData(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetWidth(PObject& self, SWnd& window, ArgCell* args, void** result);
bool ShowCursor(PObject& self, SWnd& window, ArgCell* args, void** result);
// The background colour, shared by Dialog and Window.
bool GetBackColor(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetBackColor(PObject& self, SWnd& window, ArgCell* args, void** result);
// A copy of the Image's picture becomes the background, drawn in the
// window's current mode, with no key colour.
bool SetBackImage(PObject& self, SWnd& window, ArgCell* args, void** result);
bool GetBackImageDraw(PObject& self, SWnd& window, ArgCell* args, void** result);
bool SetBackImageDraw(PObject& self, SWnd& window, ArgCell* args, void** result);

}  // namespace windowmembers

// The window rectangle, in the parent's client coordinates unless the window
// is top-level.
bool GetRectInParent(const SWnd& window, RECT* rect);
