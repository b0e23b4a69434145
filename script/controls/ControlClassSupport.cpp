/*
 * Carries values between script objects and native windows for the control classes. Argument
 * helpers look up a script object by type code or as a point pair and copy its numbers in or out.
 * In the other direction FireWindowEvents turns a window message into a script event on the
 * window's owner, passing mouse buttons through ButtonCodeOf and FireButtonEvent.
 */
#include "ControlClassSupport.h"

#include "PApp.h"
#include "PObjPoint.h"
#include "PObjRectangle.h"
#include "SValue.h"
#include "SWnd.h"

bool HasUsableWindow(const SWnd* window)
{
    return window && window->GetHandle();
}

PObject* RequiredArg(const PObject* self, const ArgCell* args, int i, ClassTypeCode code, bool* failed)
{
    PObject* object = ArgOfClass(args, i, code);
    // *failed is written only on this path, so callers set it to false first. It becomes true when
    // MissingObject answers false.
    if (!object)
        *failed = !MissingObject(self, i);
    return object;
}

bool ReadRectArg(const ArgCell* args, int i, RECT* rect)
{
    PObjRectangle* object = ArgAs<PObjRectangle>(args, i, TYPE_RECTANGLE);
    if (!object)
        return false;
    // Without a Rectangle argument *rect keeps its old contents, so test the result before using
    // it.
    const RectEdges& edges = object->Rect();
    *rect = {edges.left, edges.top, edges.right, edges.bottom};
    return true;
}

void WriteRectArg(const ArgCell* args, int i, const RECT& rect)
{
    PObjRectangle* object = ArgAs<PObjRectangle>(args, i, TYPE_RECTANGLE);
    if (object)
        object->Rect() = {rect.left, rect.top, rect.right, rect.bottom};
}

bool ReadPointArg(const ArgCell* args, int i, POINT* point)
{
    PointPair* pair = PointPairOf(PObject::GetArgObject(args, i));
    if (!pair)
        return false;
    *point = {pair->x, pair->y};
    return true;
}

void WritePointArg(const ArgCell* args, int i, POINT point)
{
    PointPair* pair = PointPairOf(PObject::GetArgObject(args, i));
    if (pair)
        *pair = {point.x, point.y};
}

void WriteSizeArg(const ArgCell* args, int i, int cx, int cy)
{
    PointPair* pair = PointPairOf(PObject::GetArgObject(args, i));
    if (pair)
        *pair = {cx, cy};
}

int ButtonCodeOf(UINT msg)
{
    // The low three bits give the button (1 left, 2 middle, 4 right) and a higher bit the action:
    // 8 down, 16 up, 32 click, 64 double click. A right double click is 64 + 4 = 68.
    switch (msg) {
    case WM_LBUTTONDOWN: return 9;
    case WM_LBUTTONUP: return 17;
    case WM_LBUTTONDBLCLK: return 65;
    case SWM_LCLICK: return 33;
    case WM_MBUTTONDOWN: return 10;
    case WM_MBUTTONUP: return 18;
    case WM_MBUTTONDBLCLK: return 66;
    case SWM_MCLICK: return 34;
    case WM_RBUTTONDOWN: return 12;
    case WM_RBUTTONUP: return 20;
    case WM_RBUTTONDBLCLK: return 68;
    case SWM_RCLICK: return 36;
    default: return 0;
    }
}

void FireButtonEvent(PObject* object, int row, SWnd* window, int code, int x, int y)
{
    // The conversion works in place, so it gets a copy; the event reports both the client and the
    // screen point.
    POINT screen = {x, y};
    window->ClientToScreen(&screen);
    PObject::FireEvent(object, row, nullptr, 5, (int64_t)code, (int64_t)x, (int64_t)y,
                       (int64_t)screen.x, (int64_t)screen.y);
}

void FireWindowEvents(SWnd* window, const PWindowEvents& rows, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The cast is unchecked: a window's owner must be a PObject or null.
    PObject* owner = static_cast<PObject*>(window->GetOwner());
    if (!owner)
        return;
    switch (msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        PObject::FireEvent(owner, rows.onFocus, nullptr, 1, (int64_t)(msg == WM_KILLFOCUS));
        return;
    case WM_MOUSEMOVE:
        PObject::FireEvent(owner, rows.onMouseMove, nullptr, 2, (int64_t)PointX(lParam),
                           (int64_t)PointY(lParam));
        return;
    case SWM_MOUSE_ENTER:
        PObject::FireEvent(owner, rows.onMouseEnter, nullptr, 2, (int64_t)PointX(lParam),
                           (int64_t)PointY(lParam));
        return;
    case SWM_MOUSE_LEAVE:
        PObject::FireEvent(owner, rows.onMouseExit, nullptr, 0);
        return;
    case WM_ERASEBKGND:
        // A negative row means the class has no such event, as in MoveEvents; the focus and
        // mouse-move rows are used untested.
        if (rows.onDraw >= 0)
            PObject::FireEvent(owner, rows.onDraw, nullptr, 1, (int64_t)(uintptr_t)lParam);
        return;
    default:
        break;
    }
    int code = ButtonCodeOf(msg);
    if (code && rows.onButton >= 0)
        FireButtonEvent(owner, rows.onButton, window, code, PointX(lParam), PointY(lParam));
}

int64_t FireWithResult(PObject* object, int row, int count, int64_t a, int64_t b)
{
    SValue result;
    // Preset to 0, which is EVENT_OK, the same answer as when nothing was fired.
    result.SetInt(0);
    bool fired = PObject::FireEvent(object, row, &result, count, a, b);
    return fired ? result.GetInteger() : 0;
}

int64_t FireTextWithResult(PObject* object, int row, const char* text)
{
    SValue result;
    result.SetInt(0);
    bool fired = PObject::FireEvent(object, row, &result, 1, text ? text : "");
    return fired ? result.GetInteger() : 0;
}

bool IsStepping(PApp* app)
{
#if MIVOKA_DIAGNOSTIC
    return app && app->IsDebugMode();
#else
    return false;
#endif
}
