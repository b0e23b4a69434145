/*
 * Lets scripts drive a panel of button groups. Handlers unpack the script's arguments, reorder
 * them where the control wants the group first, and pass on what the control answers; a button is
 * addressed by group id plus button id. Calls that add something or set a group's images redraw
 * the panel here, while the other setters do not ask for a redraw themselves. Colours are Color
 * objects on the script side and COLORREF values on the control side, with SDK_COLOR_NONE standing
 * for no colour.
 */
#include "PObjPanel.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"
#include "ObjectArguments.h"
#include "PObjColor.h"

namespace {

typedef PObjPanel P;

// Script order differs from the control's: a script gives id, name, group, while the control's
// AddButton takes group, id, name. An omitted idGroup reaches the control as -1.
const PMemberParam kAddButton[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "name"),
                                   IntParam("idGroup", "-1", -1), NullParam(TYPE_COLOR, "color")};
const PMemberParam kAddGroup[] = {Param(TYPE_INTEGER, "idGroup"), Param(TYPE_STRING, "name")};
const PMemberParam kLastGroup[] = {IntParam("idGroup", "-1", -1)};
const PMemberParam kCheck[] = {Param(TYPE_INTEGER, "idGroup"), Param(TYPE_INTEGER, "id"),
                               IntParam("checked", "true", 1, "bool")};
const PMemberParam kGroupEnabled[] = {Param(TYPE_INTEGER, "idGroup"), IntParam("enabled", "true", 1, "bool")};
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kEnableButton[] = {Param(TYPE_INTEGER, "idGroup"), Param(TYPE_INTEGER, "id"),
                                      IntParam("enabled", "true", 1, "bool"),
                                      IntParam("friendsToo", "false", 0, "bool")};
const PMemberParam kButtonColor[] = {Param(TYPE_INTEGER, "idGroup"), Param(TYPE_INTEGER, "id"),
                                     Param(TYPE_COLOR, "color")};
const PMemberParam kGroup[] = {Param(TYPE_INTEGER, "idGroup")};
const PMemberParam kButton[] = {Param(TYPE_INTEGER, "idGroup"), Param(TYPE_INTEGER, "id")};
const PMemberParam kImageList[] = {Param(TYPE_INTEGER, "idGroup"), NullParam(TYPE_IMAGELIST, "list")};
const PMemberParam kSelect[] = {Param(TYPE_INTEGER, "idGrp"), Param(TYPE_INTEGER, "idBtn")};

const PMemberRow kRows[] = {
    Method("AddButton", TYPE_INTEGER, "bool", kAddButton),
    Method("AddGroup", TYPE_INTEGER, "bool", kAddGroup),
    Method("AddSeparator", TYPE_INTEGER, "bool", kLastGroup),
    Method("CheckButton", TYPE_INTEGER, "bool", kCheck),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("EnableAllButtons", TYPE_INTEGER, "bool", kGroupEnabled),
    Method("EnableAllGroups", TYPE_INTEGER, "bool", kEnabled),
    Method("EnableButton", TYPE_INTEGER, "bool", kEnableButton),
    Method("EnableGroup", TYPE_INTEGER, "bool", kGroupEnabled),
    Method("GetButtonColor", TYPE_INTEGER, "bool", kButtonColor),
    Method("GetButtonCount", TYPE_INTEGER, nullptr, kGroup),
    Method("GetGroupCount", TYPE_INTEGER),
    Method("GetGroupName", TYPE_STRING, nullptr, kGroup),
    Method("IsButtonChecked", TYPE_INTEGER, "bool", kButton),
    Method("SelectButton", TYPE_INTEGER, "bool", kButton),
    Method("SetButtonColor", TYPE_VOID, nullptr, kButtonColor),
    Method("SetImageList", TYPE_VOID, nullptr, kImageList),
    kOnButtonRow,
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnSelect", TYPE_VOID, nullptr, kSelect),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool AddButton(P& self, ArgCell* args, void** result)
{
    // Null when the script gave no Color; the button is then added with SDK_COLOR_NONE, and
    // GetButtonColor will report it as black.
    PObjColor* color = ArgAs<PObjColor>(args, 3, TYPE_COLOR);
    bool added = self.Ctrl().AddButton(ArgLow32(args, 2), ArgLow32(args, 0), TextArg(args, 1),
                                       color ? color->ToColorRef() : SDK_COLOR_NONE);
    if (added)
        self.Ctrl().Redraw();
    return PObject::ReturnBool(result, added);
}

// The control answers with a pointer, which does not leave this function: the script gets true
// when it is not null.
bool AddGroup(P& self, ArgCell* args, void** result)
{
    bool added = self.Ctrl().AddGroup(ArgLow32(args, 0), TextArg(args, 1)) != nullptr;
    if (added)
        self.Ctrl().Redraw();
    return PObject::ReturnBool(result, added);
}

bool AddSeparator(P& self, ArgCell* args, void** result)
{
    bool added = self.Ctrl().AddSeparator(ArgLow32(args, 0));
    if (added)
        self.Ctrl().Redraw();
    return PObject::ReturnBool(result, added);
}

bool CheckButton(P& self, ArgCell* args, void** result)
{
    // checked defaults to 1 in kCheck, so CheckButton(2, 7) checks button 7 of group 2 and
    // CheckButton(2, 7, false) clears it.
    return PObject::ReturnBool(result, self.Ctrl().SetButtonChecked(ArgLow32(args, 0), ArgLow32(args, 1),
                                                                     PObject::GetArgBool(args, 2)));
}

bool EnableAllButtons(P& self, ArgCell* args, void** result)
{
    // The last true is fixed here and not offered to scripts. EnableButton and EnableGroup pass
    // the same, while EnableAllGroups takes no such argument.
    return PObject::ReturnBool(result,
                               self.Ctrl().EnableAllButtons(ArgLow32(args, 0), PObject::GetArgBool(args, 1), true));
}

bool EnableAllGroups(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().EnableAllGroups(PObject::GetArgBool(args, 0)));
}

bool EnableButton(P& self, ArgCell* args, void** result)
{
    // With its defaults, EnableButton(1, 5) from a script becomes EnableButton(1, 5, true, false,
    // true) on the control.
    return PObject::ReturnBool(result, self.Ctrl().EnableButton(ArgLow32(args, 0), ArgLow32(args, 1),
                                                                 PObject::GetArgBool(args, 2),
                                                                 PObject::GetArgBool(args, 3), true));
}

bool EnableGroup(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result,
                               self.Ctrl().EnableGroup(ArgLow32(args, 0), PObject::GetArgBool(args, 1), true));
}

// A missing button, or one without colour, reads as black.
bool GetButtonColor(P& self, ArgCell* args, void** result)
{
    // SDK_COLOR_NONE is a marker and not a colour, so it is swapped for RGB(0, 0, 0) before
    // ColorRefToArg takes it to the script's Color in argument 2.
    COLORREF color = self.Ctrl().GetButtonColor(ArgLow32(args, 0), ArgLow32(args, 1));
    return ColorRefToArg(self, args, 2, color == SDK_COLOR_NONE ? RGB(0, 0, 0) : color, result);
}

bool GetButtonCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetButtonCount(ArgLow32(args, 0)));
}

bool GetGroupCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetGroupCount());
}

bool GetGroupName(P& self, ArgCell* args, void** result)
{
    // An unknown group id gives a null pointer, answered with an empty name and not with an error,
    // so a script cannot tell it from a group whose title is empty.
    const SPanelCtrl::_SGroup* group = self.Ctrl().FindGroup(ArgLow32(args, 0));
    return ReturnText(result, group ? group->title : SString());
}

bool IsButtonChecked(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsButtonChecked(ArgLow32(args, 0), ArgLow32(args, 1)));
}

bool SelectButton(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SelectButton(ArgLow32(args, 0), ArgLow32(args, 1)));
}

bool SetButtonColor(P& self, ArgCell* args, void** result)
{
    // Has no value until RequiredColorRef returns true, so it is used inside the if alone. A
    // refused argument changes no button, and the call fails just when ok was cleared.
    COLORREF color;
    bool ok = true;
    if (RequiredColorRef(self, args, 2, &color, &ok))
        self.Ctrl().SetButtonColor(ArgLow32(args, 0), ArgLow32(args, 1), color);
    return ok;
}

// The ImageList object keeps its list; the panel makes its grey copy.
bool SetImageList(P& self, ArgCell* args, void** result)
{
    // The list may be null, since kImageList lets a script leave it out. The redraw follows
    // without a condition, as no result of SetGroupImageList is looked at.
    self.Ctrl().SetGroupImageList(ArgLow32(args, 0), ImageListArg(args, 1));
    self.Ctrl().Redraw();
    return true;
}

const PControlMember<P> kHandlers[] = {
    AddButton,      AddGroup,       AddSeparator,    CheckButton,    nullptr,         nullptr,
    EnableAllButtons, EnableAllGroups, EnableButton, EnableGroup,    GetButtonColor,  GetButtonCount,
    GetGroupCount,  GetGroupName,   IsButtonChecked, SelectButton,   SetButtonColor,  SetImageList,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// Argument order matters: focus, enter, exit, move. Swapped numbers would still compile and fire
// the wrong script event. OnButton and OnSelect are not part of this set.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

// Defined here and not in the header because kEvents is local to this file.
PObjPanel::_PPanelCtrl::_PPanelCtrl() : PControlWindow(kEvents) {}

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Panel", 0x02504E4C, CATEGORY_CONTROLS, 19, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PPanelCtrl>, CreateSdkControlNoCaption<SPanelCtrl>, P::CREATE, P::DESTROY,
};

template class PControlClass<PObjPanel>;
