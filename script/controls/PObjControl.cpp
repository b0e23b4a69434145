/*
 * Runs the members that all script controls have in common, such as position, size, caption, style
 * and focus, on a window that another part sets through SetWindow. A call arrives in Call with a
 * member index, is refused while there is no usable window, and otherwise goes to the handler at
 * that index in kHandlers. Most handlers come from windowmembers, which Dialog uses too; those
 * written here are the ones Dialog lacks or does its own way. The window is only borrowed, so Free
 * clears the pointer and deletes nothing.
 */
#include "PObjControl.h"

#include "ControlClassSupport.h"
#include "PObjectDefinition.h"
#include "SWnd.h"
#include "WindowMembers.h"

namespace {

using namespace windowmembers;

const ClassTypeCode kInt = TYPE_INTEGER;
const ClassTypeCode kStr = TYPE_STRING;
const ClassTypeCode kVoid = TYPE_VOID;

// An optional parameter holds its default twice, as text and as a value, here "true" and 1. Change
// both together.
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kRectangle[] = {Param(TYPE_RECTANGLE_ARG, "rectangle")};
// Redraw may be called without a rectangle, while the other rectangle methods use kRectangle and
// need one.
const PMemberParam kOptionalRectangle[] = {NullParam(TYPE_RECTANGLE_ARG, "rectangle")};
const PMemberParam kPoint[] = {Param(TYPE_POINT_ARG, "point")};
const PMemberParam kXY[] = {Param(kInt, "x"), Param(kInt, "y")};
const PMemberParam kSize[] = {Param(kInt, "width"), Param(kInt, "height")};
// Dialog has the same default, 68, in its own list, and both classes run the same SetAutoSize
// handler, so keep the two lists alike.
const PMemberParam kMode[] = {IntParam("mode", "AUTOSIZE_SIZE", 68, "AUTOSIZE_*")};
const PMemberParam kCaption[] = {Param(kStr, "caption")};
const PMemberParam kHeight[] = {Param(kInt, "height")};
const PMemberParam kWidth[] = {Param(kInt, "width")};
const PMemberParam kCursor[] = {NullParam(TYPE_CURSOR, "cursor")};
const PMemberParam kExStyle[] = {Param(kStr, "exStyle")};
const PMemberParam kFont[] = {NullParam(TYPE_FONT, "font")};
const PMemberParam kStyle[] = {Param(kStr, "style")};
const PMemberParam kText[] = {Param(kStr, "text")};
const PMemberParam kData[] = {Param(kInt, "data")};
const PMemberParam kShow[] = {IntParam("show", "true", 1, "bool")};

}  // namespace

// The position of a row is the member index that Call receives. A new member needs a row here, a
// handler at the same place in kHandlers and a higher METHOD_COUNT in the header.
const PMemberRow PObjControl::kRows[] = {
    Method("Center", kVoid),
    Method("Enable", kVoid, nullptr, kEnabled),
    Method("EnableTooltip", kVoid, nullptr, kEnabled),
    Method("GetAutoSize", kInt, "AUTOSIZE_*"),
    Method("GetCaption", kStr),
    Method("GetCaptionLength", kInt),
    Method("GetClientHeight", kInt),
    Method("GetClientRect", kInt, "bool", kRectangle),
    Method("GetClientWidth", kInt),
    Method("GetControlID", kInt),
    Method("GetControlName", kStr),
    Method("GetDialog", TYPE_DIALOG),
    Method("GetExStyle", kStr),
    Method("GetHeight", kInt),
    Method("GetHWND", kInt),
    Method("GetMouse", kInt, "bool", kPoint),
    Method("GetMouseX", kInt),
    Method("GetMouseY", kInt),
    Method("GetRect", kInt, "bool", kRectangle),
    Method("GetScreenRect", kInt, "bool", kRectangle),
    Method("GetStyle", kStr),
    Method("GetTooltipText", kStr),
    Method("GetUserData", kInt),
    Method("GetWidth", kInt),
    Method("GetX", kInt),
    Method("GetY", kInt),
    Method("HasFocus", kInt, "bool"),
    Method("IsEnabled", kInt, "bool"),
    Method("IsVisible", kInt, "bool"),
    Method("Move", kVoid, nullptr, kXY),
    Method("PointToClient", kVoid, nullptr, kPoint),
    Method("PointToScreen", kVoid, nullptr, kPoint),
    Method("RectToClient", kVoid, nullptr, kRectangle),
    Method("RectToScreen", kVoid, nullptr, kRectangle),
    Method("Redraw", kVoid, nullptr, kOptionalRectangle),
    Method("Resize", kVoid, nullptr, kSize),
    Method("SetAutoSize", kVoid, nullptr, kMode),
    Method("SetCaption", kVoid, nullptr, kCaption),
    Method("SetClientHeight", kVoid, nullptr, kHeight),
    Method("SetClientSize", kVoid, nullptr, kSize),
    Method("SetClientWidth", kVoid, nullptr, kWidth),
    Method("SetCursor", kVoid, nullptr, kCursor),
    Method("SetExStyle", kVoid, nullptr, kExStyle),
    Method("SetFont", kVoid, nullptr, kFont),
    Method("SetFocus", kVoid),
    Method("SetHeight", kVoid, nullptr, kHeight),
    Method("SetMouse", kVoid, nullptr, kXY),
    Method("SetRect", kVoid, nullptr, kRectangle),
    Method("SetStyle", kVoid, nullptr, kStyle),
    Method("SetTooltipText", kVoid, nullptr, kText),
    Method("SetUserData", kVoid, nullptr, kData),
    Method("SetWidth", kVoid, nullptr, kWidth),
    Method("Show", kVoid, nullptr, kShow),
    Method("ShowCursor", kVoid, nullptr, kShow),
};
// The header declares kRows without a bound, so its size is known only from the definition on.
// GetMemberCount answers METHOD_COUNT, and this keeps that number true.
static_assert(sizeof(PObjControl::kRows) / sizeof(PObjControl::kRows[0]) == PObjControl::METHOD_COUNT,
              "one row per member");

namespace {

bool Center(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    // Scripts have no choice here, whereas Dialog's Center takes a fromParent argument.
    window.Center(true);
    return true;
}

bool EnableTooltip(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.EnableTooltip(PObject::GetArgBool(args, 0));
    return true;
}

// The identifier is shown unsigned: -1 would reach the script as 4294967295.
bool GetControlID(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, Unsigned32(window.GetIdentifier()));
}

bool GetControlName(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, TextOf(window.GetName()));
}

// The dialog is found through the parent window's owner, so the cast relies on that owner being a
// PObject. Without a parent window object no result is written and the script sees its default.
bool GetDialog(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    SWnd* parent = SWnd::FromHandle(window.GetParent());
    if (!parent)
        return true;
    return PObject::ReturnObject(result, static_cast<PObject*>(parent->GetOwner()));
}

bool GetTooltipText(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, TextOf(window.GetTooltipText()));
}

bool SetFont(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetFont(FontArg(args, 0), true);
    return true;
}

bool SetTooltipText(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.SetTooltipText(PObject::GetArgString(args, 0));
    return true;
}

bool Show(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.ShowWindow(PObject::GetArgBool(args, 0) ? SW_SHOW : SW_HIDE);
    return true;
}

// Call indexes this array directly, so it must follow kRows: 0 is Center, 1 is Enable, 9 is
// GetControlID. The assert below catches a missing entry but not two in the wrong order.
const PWindowMember kHandlers[] = {
    Center, Enable, EnableTooltip, GetAutoSize, GetCaption, GetCaptionLength, GetClientHeight,
    GetClientRect, GetClientWidth, GetControlID, GetControlName, GetDialog, GetExStyle, GetHeight,
    GetHWND, GetMouse, GetMouseX, GetMouseY, GetRect, GetScreenRect, GetStyle, GetTooltipText,
    GetUserData, GetWidth, GetX, GetY, HasFocus, IsEnabled, IsVisible, Move, PointToClient,
    PointToScreen, RectToClient, RectToScreen, Redraw, Resize, SetAutoSize, SetCaption,
    SetClientHeight, SetClientSize, SetClientWidth, SetCursor, SetExStyle, SetFont, SetFocus,
    SetHeight, SetMouse, SetRect, SetStyle, SetTooltipText, SetUserData, SetWidth, Show, ShowCursor,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == PObjControl::METHOD_COUNT,
              "one handler per member");

}  // namespace

PObjControl::PObjControl(PObjectDefinition* definition) : PObject(definition), m_window(nullptr) {}

// Forgets the window without destroying it, since the part does not own it.
PObjControl::~PObjControl()
{
    Free();
}

PObject* PObjControl::NewInstance(PObjectDefinition* definition)
{
    return new PObjControl(definition);
}

bool PObjControl::Release()
{
    // Cleared before the base release, so whatever that runs finds no window through this part.
    Free();
    return PObject::Release();
}

// Answers indexes 0 to 53 itself and leaves the rest to PObject. The index is unsigned, so one
// upper bound is enough to keep it inside kHandlers.
bool PObjControl::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    if (memberIndex >= METHOD_COUNT)
        return PObject::Call(memberIndex, args, result, caller);
    // Must come before the dispatch: the handlers take the window by reference, and m_window is
    // null until SetWindow is called and again after Free.
    if (!HasUsableWindow(m_window))
        return NotInitialized(this);
    return kHandlers[memberIndex](*this, *m_window, args, result);
}
