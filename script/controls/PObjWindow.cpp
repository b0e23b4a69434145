/*
 * Exposes a plain child window to scripts, with its background colour, image and drawing mode as
 * methods and its mouse, focus and drawing activity as events. The methods hold no logic of their
 * own: each wrapper hands the native window, the arguments and the result cell to a shared
 * function in windowmembers. The window has to exist before one of them runs, since its pointer is
 * dereferenced on the way.
 */
#include "PObjWindow.h"

#include "ControlClassSupport.h"

#include "WindowMembers.h"

namespace {

const ClassTypeCode kInt = TYPE_INTEGER;

const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kImage[] = {Param(TYPE_IMAGE, "image")};
const PMemberParam kMode[] = {IntParam("mode", "DRAW_TOPLEFT", 0, "DRAW_*")};
const PMemberParam kButtonParams[] = {
    Param(kInt, "btn", "BTN_*"), Param(kInt, "x"), Param(kInt, "y"), Param(kInt, "xscreen"), Param(kInt, "yscreen"),
};
const PMemberParam kDc[] = {Param(kInt, "hDC")};
const PMemberParam kLost[] = {Param(kInt, "lost", "bool")};
const PMemberParam kXY[] = {Param(kInt, "x"), Param(kInt, "y")};

const PMemberRow kRows[] = {
    Method("Create", kInt, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetBackColor", kInt, "bool", kColor),
    Method("GetBackImageDraw", kInt, "DRAW_*"),
    Method("SetBackColor", TYPE_VOID, nullptr, kColor),
    Method("SetBackImage", TYPE_VOID, nullptr, kImage),
    Method("SetBackImageDraw", TYPE_VOID, nullptr, kMode),
    Event("OnButton", TYPE_VOID, nullptr, kButtonParams),
    Event("OnDraw", TYPE_VOID, nullptr, kDc),
    Event("OnFocus", TYPE_VOID, nullptr, kLost),
    Event("OnMouseEnter", TYPE_VOID, nullptr, kXY),
    Event("OnMouseExit", TYPE_VOID),
    Event("OnMouseMove", TYPE_VOID, nullptr, kXY),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == PObjWindow::MEMBER_COUNT, "one row per member");

// Slots are positional: focus, enter, exit, move, button, draw. The rows above list OnButton and
// OnDraw first, so their order cannot be copied here.
const PWindowEvents kEvents = {PObjWindow::ON_FOCUS, PObjWindow::ON_MOUSE_ENTER, PObjWindow::ON_MOUSE_EXIT,
                               PObjWindow::ON_MOUSE_MOVE, PObjWindow::ON_BUTTON, PObjWindow::ON_DRAW};

bool GetBackColor(PObjWindow& self, ArgCell* args, void** result)
{
    return windowmembers::GetBackColor(self, *self.GetWindow(), args, result);
}

bool SetBackColor(PObjWindow& self, ArgCell* args, void** result)
{
    return windowmembers::SetBackColor(self, *self.GetWindow(), args, result);
}

bool SetBackImage(PObjWindow& self, ArgCell* args, void** result)
{
    return windowmembers::SetBackImage(self, *self.GetWindow(), args, result);
}

bool GetBackImageDraw(PObjWindow& self, ArgCell* args, void** result)
{
    return windowmembers::GetBackImageDraw(self, *self.GetWindow(), args, result);
}

bool SetBackImageDraw(PObjWindow& self, ArgCell* args, void** result)
{
    return windowmembers::SetBackImageDraw(self, *self.GetWindow(), args, result);
}

// The nulls for Create and Destroy keep later entries level with their rows: GetBackColor is row 2
// and entry 2.
const PControlMember<PObjWindow> kHandlers[] = {
    nullptr, nullptr, GetBackColor, GetBackImageDraw, SetBackColor, SetBackImage, SetBackImageDraw,
};

SWnd* MakeWindow()
{
    // Makes only the C++ object; CreateNative later gives it its native child window.
    return new PObjWindow::_PWindowCtrl();
}

bool CreateNative(SWnd* window, const PCreateRequest& request)
{
    return window->CreateChild(request.style, request.exStyle, request.rect, request.parent, 0);
}

}  // namespace

PObjWindow::_PWindowCtrl::_PWindowCtrl() : PControlWindow(kEvents) {}

// The 7 is the number of entries in kHandlers and has to change with it. No create or destroy
// index is given at the end, so those fields keep their defaults.
template <>
const PControlClass<PObjWindow>::Table PControlClass<PObjWindow>::kTable = {
    "Window", TYPE_WINDOW, CATEGORY_CONTROLS, 34, nullptr, kRows, PObjWindow::MEMBER_COUNT, kHandlers, 7,
    MakeWindow, CreateNative,
};

template class PControlClass<PObjWindow>;
