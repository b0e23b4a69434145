#include "PObjControl.h"

#include "ControlClassSupport.h"
#include "PObjectDefinition.h"
#include "SWnd.h"
#include "WindowMembers.h"

namespace {

using namespace windowmembers;

const ClassTypeCode INT = TYPE_INTEGER;
const ClassTypeCode STR = TYPE_STRING;
const ClassTypeCode VOI = TYPE_VOID;

const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kRectangle[] = {Param(TYPE_RECTANGLE_ARG, "rectangle")};
const PMemberParam kOptionalRectangle[] = {NullParam(TYPE_RECTANGLE_ARG, "rectangle")};
const PMemberParam kPoint[] = {Param(TYPE_POINT_ARG, "point")};
const PMemberParam kXY[] = {Param(INT, "x"), Param(INT, "y")};
const PMemberParam kSize[] = {Param(INT, "width"), Param(INT, "height")};
const PMemberParam kMode[] = {IntParam("mode", "AUTOSIZE_SIZE", 68, "AUTOSIZE_*")};
const PMemberParam kCaption[] = {Param(STR, "caption")};
const PMemberParam kHeight[] = {Param(INT, "height")};
const PMemberParam kWidth[] = {Param(INT, "width")};
const PMemberParam kCursor[] = {NullParam(TYPE_CURSOR, "cursor")};
const PMemberParam kExStyle[] = {Param(STR, "exStyle")};
const PMemberParam kFont[] = {NullParam(TYPE_FONT, "font")};
const PMemberParam kStyle[] = {Param(STR, "style")};
const PMemberParam kText[] = {Param(STR, "text")};
const PMemberParam kData[] = {Param(INT, "data")};
const PMemberParam kShow[] = {IntParam("show", "true", 1, "bool")};

}  // namespace

const PMemberRow PObjControl::kRows[] = {
    Method("Center", VOI),
    Method("Enable", VOI, nullptr, kEnabled),
    Method("EnableTooltip", VOI, nullptr, kEnabled),
    Method("GetAutoSize", INT, "AUTOSIZE_*"),
    Method("GetCaption", STR),
    Method("GetCaptionLength", INT),
    Method("GetClientHeight", INT),
    Method("GetClientRect", INT, "bool", kRectangle),
    Method("GetClientWidth", INT),
    Method("GetControlID", INT),
    Method("GetControlName", STR),
    Method("GetDialog", TYPE_DIALOG),
    Method("GetExStyle", STR),
    Method("GetHeight", INT),
    Method("GetHWND", INT),
    Method("GetMouse", INT, "bool", kPoint),
    Method("GetMouseX", INT),
    Method("GetMouseY", INT),
    Method("GetRect", INT, "bool", kRectangle),
    Method("GetScreenRect", INT, "bool", kRectangle),
    Method("GetStyle", STR),
    Method("GetTooltipText", STR),
    Method("GetUserData", INT),
    Method("GetWidth", INT),
    Method("GetX", INT),
    Method("GetY", INT),
    Method("HasFocus", INT, "bool"),
    Method("IsEnabled", INT, "bool"),
    Method("IsVisible", INT, "bool"),
    Method("Move", VOI, nullptr, kXY),
    Method("PointToClient", VOI, nullptr, kPoint),
    Method("PointToScreen", VOI, nullptr, kPoint),
    Method("RectToClient", VOI, nullptr, kRectangle),
    Method("RectToScreen", VOI, nullptr, kRectangle),
    Method("Redraw", VOI, nullptr, kOptionalRectangle),
    Method("Resize", VOI, nullptr, kSize),
    Method("SetAutoSize", VOI, nullptr, kMode),
    Method("SetCaption", VOI, nullptr, kCaption),
    Method("SetClientHeight", VOI, nullptr, kHeight),
    Method("SetClientSize", VOI, nullptr, kSize),
    Method("SetClientWidth", VOI, nullptr, kWidth),
    Method("SetCursor", VOI, nullptr, kCursor),
    Method("SetExStyle", VOI, nullptr, kExStyle),
    Method("SetFont", VOI, nullptr, kFont),
    Method("SetFocus", VOI),
    Method("SetHeight", VOI, nullptr, kHeight),
    Method("SetMouse", VOI, nullptr, kXY),
    Method("SetRect", VOI, nullptr, kRectangle),
    Method("SetStyle", VOI, nullptr, kStyle),
    Method("SetTooltipText", VOI, nullptr, kText),
    Method("SetUserData", VOI, nullptr, kData),
    Method("SetWidth", VOI, nullptr, kWidth),
    Method("Show", VOI, nullptr, kShow),
    Method("ShowCursor", VOI, nullptr, kShow),
};
static_assert(sizeof(PObjControl::kRows) / sizeof(PObjControl::kRows[0]) == PObjControl::METHOD_COUNT,
              "one row per member");

namespace {

const char* TextOf(const SString& text)
{
    return text.GetBuffer() ? text.GetBuffer() : "";
}

bool Center(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.Center(true);
    return true;
}

bool EnableTooltip(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    window.EnableTooltip(PObject::GetArgBool(args, 0));
    return true;
}

bool GetControlID(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, Unsigned32(window.GetIdentifier()));
}

bool GetControlName(PObject& self, SWnd& window, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, TextOf(window.GetName()));
}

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
    // The script class Font has no font to give yet: every argument sets
    // the system font.
    window.SetFont(nullptr, true);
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
    Free();
    return PObject::Release();
}

bool PObjControl::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    if (memberIndex >= METHOD_COUNT)
        return PObject::Call(memberIndex, args, result, caller);
    if (!HasUsableWindow(m_window))
        return NotInitialized(this);
    return kHandlers[memberIndex](*this, *m_window, args, result);
}
