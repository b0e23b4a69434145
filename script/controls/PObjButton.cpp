/*
 * Supplies what PControlClass needs to offer a push button to scripts: the member rows, the window
 * event indexes and the two functions that make the window object and its native control. They
 * meet in kTable, and the explicit instantiation at the end builds the template's code for this
 * class.
 */
#include "PObjButton.h"

#include "ControlClassSupport.h"

namespace {

const PMemberParam kButtonParams[] = {
    Param(TYPE_INTEGER, "btn", "BTN_*"), Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y"),
    Param(TYPE_INTEGER, "xscreen"), Param(TYPE_INTEGER, "yscreen"),
};
const PMemberParam kLost[] = {Param(TYPE_INTEGER, "lost", "bool")};
const PMemberParam kXY[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};

// A row's position is its member index, so rows follow the enum's order. The assert below compares
// counts only, 8 with 8, and would let two swapped rows through.
const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Event("OnButton", TYPE_VOID, nullptr, kButtonParams),
    Event("OnClick", TYPE_VOID),
    Event("OnFocus", TYPE_VOID, nullptr, kLost),
    Event("OnMouseEnter", TYPE_VOID, nullptr, kXY),
    Event("OnMouseExit", TYPE_VOID),
    Event("OnMouseMove", TYPE_VOID, nullptr, kXY),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == PObjButton::MEMBER_COUNT, "one row per member");

const PControlMember<PObjButton> kHandlers[] = {nullptr, nullptr};

const PWindowEvents kEvents = {PObjButton::ON_FOCUS, PObjButton::ON_MOUSE_ENTER, PObjButton::ON_MOUSE_EXIT,
                               PObjButton::ON_MOUSE_MOVE, -1, -1};

SWnd* MakeWindow()
{
    return new PObjButton::_PButtonCtrl();
}

// The cast needs a window that MakeWindow made.
bool CreateNative(SWnd* window, const PCreateRequest& request)
{
    return static_cast<PObjButton::_PButtonCtrl*>(window)->Create(request.caption, request.style, request.exStyle,
                                                                   request.rect, request.parent, 0);
}

}  // namespace

PObjButton::_PButtonCtrl::_PButtonCtrl() : PControlWindow(kEvents) {}

template <>
const PControlClass<PObjButton>::Table PControlClass<PObjButton>::kTable = {
    "Button", TYPE_BUTTON, CATEGORY_CONTROLS, 3, nullptr, kRows, PObjButton::MEMBER_COUNT, kHandlers, 2,
    MakeWindow, CreateNative,
};

template class PControlClass<PObjButton>;
