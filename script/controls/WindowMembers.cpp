/*
 * Carries out the window members over an SWnd, with file-local helpers for the paths that several
 * of them share: converting points and rectangles, reading a rectangle into a script object, and
 * replacing styles. Point, Rectangle and Color arguments are the script's own objects and often
 * serve as the output too. The returned bool speaks for the call itself, while the script's answer
 * goes through the result pointer, so a window operation that fails does not by itself fail the
 * call.
 */
#include "WindowMembers.h"

#include <climits>

#include "ControlClassSupport.h"
#include "PObjColor.h"
#include "StyleText.h"
#include "SWnd.h"

using namespace windowmembers;

namespace {

// Narrows the type index to its signed low 16 bits: 0xFFFF becomes -1, while 5 stays 5. The style
// getters and setters all take their kind from here, so a text is parsed with the same kind that
// it was written with.
int StyleKind(const SWnd& window)
{
    return (int16_t)window.GetTypeIndex();
}

// Converts the Point in argument 0 in place. When the argument is missing, RequiredArg decides
// through failed whether the call ends as an error or passes without doing anything.
bool ConvertPoint(PObject& self, SWnd& window, ArgCell* args, bool toScreen)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_POINT_ARG, &failed))
        return !failed;
    POINT point;
    ReadPointArg(args, 0, &point);
    bool done = toScreen ? window.ClientToScreen(&point) : window.ScreenToClient(&point);
    // Written back only on success, so a failed conversion leaves the script's Point as it was.
    if (done)
        WritePointArg(args, 0, point);
    return true;
}

bool ConvertRect(PObject& self, SWnd& window, ArgCell* args, bool toScreen)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    RECT rect;
    ReadRectArg(args, 0, &rect);
    // Both corners or nothing.
    bool done = toScreen ? window.ClientToScreenRect(&rect) : window.ScreenToClientRect(&rect);
    if (done)
        WriteRectArg(args, 0, rect);
    return true;
}

// A rectangle read by the window into the Rectangle argument 0; the result
// is the read's success.
bool RectInto(PObject& self, ArgCell* args, void** result, bool (*read)(const SWnd&, RECT*),
              const SWnd& window)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    RECT rect;
    // A failed read answers false and leaves the script's Rectangle untouched, since only the
    // local copy was handed to the read.
    if (!read(window, &rect))
        return PObject::ReturnBool(result, false);
    WriteRectArg(args, 0, rect);
    return PObject::ReturnBool(result, true);
}

bool ReadScreenRect(const SWnd& window, RECT* rect)
{
    return window.GetScreenRect(rect);
}

bool ReadClientRectInWindow(const SWnd& window, RECT* rect)
{
    return window.GetClientRectInWindow(rect);
}

// Replaces the nameable bits of a style and keeps the others.
bool ReplaceStyle(SWnd& window, const char* text, bool extended)
{
    int kind = StyleKind(window);
    if (extended) {
        // Clears the bits that this kind can name, then adds those the text names; the others
        // survive because no text could restore them. With current 0x13, nameable bits 0x03 and a
        // text worth 0x04, the result is 0x14.
        DWORD current = window.GetExStyle();
        window.SetExStyle((current & ~FilterExStyle(kind, current)) | TextToExStyle(kind, text));
    } else {
        DWORD current = window.GetStyle();
        window.SetStyle((current & ~FilterStyle(kind, current)) | TextToStyle(kind, text));
    }
    // Follows the store in both branches, since Windows caches frame data that new style bits
    // alone do not refresh.
    window.ApplyStyleChange();
    return true;
}

}  // namespace

// Maps only the top-left corner into the parent's client area and rebuilds the other two edges
// from the size. A child at screen {110, 220, 310, 320} whose parent's client area starts at (100,
// 200) gives {10, 20, 210, 120}. When it returns false the rectangle must not be used.
bool GetRectInParent(const SWnd& window, RECT* rect)
{
    if (!window.GetScreenRect(rect))
        return false;
    if (window.IsTopLevel())
        return true;
    POINT corner = {rect->left, rect->top};
    ScreenToClient(window.GetParent(), &corner);
    int width = rect->right - rect->left;
    int height = rect->bottom - rect->top;
    *rect = {corner.x, corner.y, corner.x + width, corner.y + height};
    return true;
}

namespace windowmembers {

bool Enable(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.Enable(PObject::GetArgBool(args, 0));
    return true;
}

bool GetAutoSize(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, Unsigned32(window.GetAnchor()));
}

bool GetCaption(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, TextOf(window.GetText()));
}

bool GetCaptionLength(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, window.GetTextLength());
}

bool GetClientHeight(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, window.GetClientHeight());
}

bool GetClientRect(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return RectInto(self, args, result, ReadClientRectInWindow, window);
}

bool GetClientWidth(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, window.GetClientWidth());
}

bool GetExStyle(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, TextOf(ExStyleToText(StyleKind(window), window.GetExStyle())));
}

bool GetHeight(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, window.GetHeight());
}

bool GetHWND(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    // The pointer first becomes an integer of its own width and is narrowed afterwards. Windows
    // handles have only 32 significant bits, also in a 64-bit process, so the narrowing loses
    // nothing.
    return PObject::ReturnInt(result, Unsigned32((int64_t)(intptr_t)window.GetHandle()));
}

bool GetMouse(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_POINT_ARG, &failed))
        return !failed;
    POINT point;
    if (!window.GetCursorPos(&point))
        return PObject::ReturnBool(result, false);
    WritePointArg(args, 0, point);
    return PObject::ReturnBool(result, true);
}

bool GetMouseX(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    // Zeroed because the success of the read is not checked: if it fails without writing the
    // point, the script gets 0.
    POINT point = {0, 0};
    window.GetCursorPos(&point);
    return PObject::ReturnInt(result, point.x);
}

bool GetMouseY(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    POINT point = {0, 0};
    window.GetCursorPos(&point);
    return PObject::ReturnInt(result, point.y);
}

bool GetRect(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return RectInto(self, args, result, GetRectInParent, window);
}

bool GetScreenRect(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return RectInto(self, args, result, ReadScreenRect, window);
}

bool GetStyle(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, TextOf(StyleToText(StyleKind(window), window.GetStyle())));
}

bool GetUserData(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, Unsigned32(window.GetUserData()));
}

bool GetWidth(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, window.GetWidth());
}

bool GetX(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    // Zeroed because the outcome of GetRectInParent is ignored here. For a top-level window the
    // value is a screen position, for a child one in its parent.
    RECT rect = {0, 0, 0, 0};
    GetRectInParent(window, &rect);
    return PObject::ReturnInt(result, rect.left);
}

bool GetY(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    RECT rect = {0, 0, 0, 0};
    GetRectInParent(window, &rect);
    return PObject::ReturnInt(result, rect.top);
}

bool HasFocus(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, window.HasFocus());
}

bool IsEnabled(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, window.IsEnabled());
}

bool IsVisible(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, window.IsVisible());
}

bool Move(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetPosition(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool PointToClient(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return ConvertPoint(self, window, args, false);
}

bool PointToScreen(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return ConvertPoint(self, window, args, true);
}

bool RectToClient(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return ConvertRect(self, window, args, false);
}

bool RectToScreen(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return ConvertRect(self, window, args, true);
}

bool Redraw(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    RECT rect;
    // The rectangle is optional: without one, null asks for the whole window. RDW_UPDATENOW wants
    // the painting done before the call returns, so a script's draw handler can run inside this
    // member.
    bool part = ReadRectArg(args, 0, &rect);
    window.Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, part ? &rect : nullptr, nullptr);
    return true;
}

bool Resize(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetSize(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetAutoSize(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetAnchor(ArgLow32(args, 0));
    return true;
}

bool SetCaption(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetText(PObject::GetArgString(args, 0));
    return true;
}

bool SetClientHeight(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetClientHeight(ArgLow32(args, 0));
    return true;
}

bool SetClientSize(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetClientSize(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetClientWidth(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetClientWidth(ArgLow32(args, 0));
    return true;
}

bool SetCursor(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetCursor(CursorArg(args, 0));
    return true;
}

bool SetExStyle(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return ReplaceStyle(window, PObject::GetArgString(args, 0), true);
}

bool SetFocus(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetFocus();
    return true;
}

bool SetHeight(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetHeight(ArgLow32(args, 0));
    return true;
}

bool SetMouse(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    // The script gives client coordinates, while SetCursorPos takes screen ones. If the conversion
    // fails, the cursor stays where it is.
    POINT point = {ArgLow32(args, 0), ArgLow32(args, 1)};
    if (window.ClientToScreen(&point))
        SetCursorPos(point.x, point.y);
    return true;
}

bool SetRect(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    RECT rect;
    ReadRectArg(args, 0, &rect);
    // The size is the distance between the edges, so a Rectangle with swapped sides does not ask
    // for a negative one: left 100 and right 40 give a width of 60. The position is still left and
    // top as given, here 100.
    window.Move(rect.left, rect.top, abs(rect.right - rect.left), abs(rect.bottom - rect.top), true);
    return true;
}

bool SetStyle(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return ReplaceStyle(window, PObject::GetArgString(args, 0), false);
}

bool SetUserData(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    // The step through uint32_t keeps the low 32 bits and prevents sign extension: in a 64-bit
    // process -1 is stored as 4294967295.
    window.SetUserData((LONG_PTR)(uint32_t)PObject::GetArgInt(args, 0));
    return true;
}

bool SetWidth(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetWidth(ArgLow32(args, 0));
    return true;
}

bool ShowCursor(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.ShowCursor(PObject::GetArgBool(args, 0));
    return true;
}

bool GetBackColor(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    bool failed = false;
    PObjColor* color = static_cast<PObjColor*>(RequiredArg(&self, args, 0, TYPE_COLOR, &failed));
    if (!color)
        return !failed;
    // Fills the Color that the script passed in, so no new object is made that somebody would have
    // to delete.
    color->SetColorRef(window.GetBackColor());
    return PObject::ReturnBool(result, true);
}

bool SetBackColor(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    PObjColor* color = ArgAs<PObjColor>(args, 0, TYPE_COLOR);
    // A missing Color is no error here, as it is read with ArgAs and not with RequiredArg; the
    // window then gets SDK_COLOR_NONE.
    window.SetBackColor(color ? color->ToColorRef() : SDK_COLOR_NONE);
    return true;
}

// No Image (or one without a picture) removes the background picture, also
// one that a dialog file gave; the draw mode stays for the next one.
bool SetBackImage(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetBackgroundImage(PictureArg(args, 0), -1, nullptr, SDK_COLOR_NONE, true);
    return true;
}

bool GetBackImageDraw(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, window.GetBackImageDraw());
}

// A mode outside the DRAW_* range draws as DRAW_TOPLEFT and reads back 0.
bool SetBackImageDraw(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    int64_t mode = PObject::GetArgInt(args, 0);
    // Compared as 64 bits before narrowing, since a bare cast would turn 4294967297 into mode 1. A
    // value that fits, such as 999, is passed on unchanged.
    window.SetBackImageDraw(mode < 0 || mode > INT_MAX ? 0 : (int)mode);
    window.Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

}  // namespace windowmembers
