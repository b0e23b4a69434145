/*
 * Runs the script members of ToolBar on an SToolBarCtrl, partly through its methods and partly by
 * sending toolbar messages. Scripts name a button by its command id, while deleting and moving
 * work by position, so IndexOf translates first and a negative position ends the attempt with
 * false. An unknown id thus gives the script a false answer and not a failed call. kRows and
 * kHandlers follow the member enum, and CreateNative makes the window that the handlers reach
 * through Ctrl().
 */
#include "PObjToolBar.h"

#include "ControlClassMembers.h"
#include "ControlClassSupport.h"

namespace {

typedef PObjToolBar P;

// AddItem reads these by position: 0 id, 1 image, 2 text, 3 autoSize, 4 enabled. Moving an entry
// means changing the numbers in the handler.
const PMemberParam kAddItem[] = {
    Param(TYPE_INTEGER, "id"),
    IntParam("iImg", "-1", -1),
    TextParam(TYPE_STRING, "text", ""),
    IntParam("autoSize", "true", 1, "bool"),
    IntParam("enabled", "true", 1, "bool"),
};
const PMemberParam kWidth[] = {IntParam("width", "0", 0)};
const PMemberParam kId[] = {Param(TYPE_INTEGER, "id")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kEnable[] = {Param(TYPE_INTEGER, "id"), IntParam("enabled", "true", 1, "bool")};
const PMemberParam kMove[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "iNew")};
const PMemberParam kImageList[] = {Param(TYPE_IMAGELIST, "imageList")};
const PMemberParam kCheck[] = {Param(TYPE_INTEGER, "id"), IntParam("checked", "true", 1, "bool")};
const PMemberParam kShow[] = {Param(TYPE_INTEGER, "id"), IntParam("visible", "true", 1, "bool")};

// MoveItem stands before IsItemEnabled, out of alphabetical order.
const PMemberRow kRows[] = {
    Method("AddItem", TYPE_INTEGER, "bool", kAddItem),
    Method("AddSeparator", TYPE_INTEGER, "bool", kWidth),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("DeleteItem", TYPE_INTEGER, "bool", kId),
    Method("Destroy", TYPE_VOID),
    Method("EnableItem", TYPE_INTEGER, "bool", kEnable),
    Method("GetItemCheck", TYPE_INTEGER, "bool", kId),
    Method("GetItemCount", TYPE_INTEGER),
    Method("GetItemID", TYPE_INTEGER, nullptr, kIndex),
    Method("GetItemIndex", TYPE_INTEGER, nullptr, kId),
    Method("GetItemText", TYPE_STRING, nullptr, kId),
    Method("MoveItem", TYPE_INTEGER, "bool", kMove),
    Method("IsItemEnabled", TYPE_INTEGER, "bool", kId),
    Method("IsItemVisible", TYPE_INTEGER, "bool", kId),
    Method("SetImageList", TYPE_VOID, nullptr, kImageList),
    Method("SetItemCheck", TYPE_INTEGER, "bool", kCheck),
    Method("ShowItem", TYPE_INTEGER, "bool", kShow),
    Event("OnSelectItem", TYPE_VOID, nullptr, kId),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// Gives the zero-based position of the button with this command id, or -1 when there is none. With
// buttons 10, 20 and 30, id 20 gives 1 and id 99 gives -1.
int IndexOf(P& self, int id)
{
    return (int)self.Ctrl().SendMessage(TB_COMMANDTOINDEX, (WPARAM)id);
}

// The control answers -1, which reads as true, when asked about the state
// of an id that names no button; such an id has no state to report.
bool StateOf(P& self, UINT msg, int id)
{
    // The position is asked first, so the state message is not sent for an unknown id and its -1
    // cannot pass as a set state.
    return IndexOf(self, id) >= 0 && self.Ctrl().SendMessage(msg, (WPARAM)id) != 0;
}

// Builds the style and state bits from the two flags. With the defaults the button has
// BTNS_SHOWTEXT and BTNS_AUTOSIZE and is enabled; with enabled false the state is 0.
bool AddItem(P& self, ArgCell* args, void** result)
{
    const char* text = TextArg(args, 2);
    BYTE style = BTNS_SHOWTEXT | (PObject::GetArgInt(args, 3) ? BTNS_AUTOSIZE : 0);
    BYTE state = PObject::GetArgInt(args, 4) ? TBSTATE_ENABLED : 0;
    // The script gives the id before the image, while AddButton takes the image first, hence
    // argument 1 ahead of argument 0. An empty text is passed as null, so the button is added
    // without a text.
    bool added = self.Ctrl().AddButton(ArgLow32(args, 1), ArgLow32(args, 0), *text ? text : nullptr, style, state, 0);
    return PObject::ReturnBool(result, added);
}

bool AddSeparator(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().AddSeparator(0, ArgLow32(args, 0)));
}

// DeleteButton wants a position, and positions shift after each removal, so it is looked up anew
// from the id on every call.
bool DeleteItem(P& self, ArgCell* args, void** result)
{
    int index = IndexOf(self, ArgLow32(args, 0));
    return PObject::ReturnBool(result, index >= 0 && self.Ctrl().DeleteButton(index));
}

bool EnableItem(P& self, ArgCell* args, void** result)
{
    // The message reads the flag from the low word of lParam. Reducing the argument to TRUE or
    // FALSE keeps a value such as 65536, whose low word is 0, from counting as false.
    LPARAM enabled = PObject::GetArgInt(args, 1) ? TRUE : FALSE;
    return PObject::ReturnBool(result,
                               self.Ctrl().SendMessage(TB_ENABLEBUTTON, (WPARAM)ArgLow32(args, 0), enabled) != 0);
}

bool GetItemCheck(P& self, ArgCell* args, void** result)
{
    int id = ArgLow32(args, 0);
    // The id is looked up first for the same reason as in StateOf: a -1 from the control would
    // read as checked.
    return PObject::ReturnBool(result, IndexOf(self, id) >= 0 && self.Ctrl().IsButtonChecked(id));
}

bool GetItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetButtonCount());
}

// The reverse of GetItemIndex: it takes a position and answers with the command id found there.
bool GetItemID(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetButtonId(ArgLow32(args, 0)));
}

bool GetItemIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, IndexOf(self, ArgLow32(args, 0)));
}

bool GetItemText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetButtonText(ArgLow32(args, 0)));
}

// Argument 0 is an id but argument 1 is a position. The id is translated first, and an id without
// a button moves nothing and answers false.
bool MoveItem(P& self, ArgCell* args, void** result)
{
    int index = IndexOf(self, ArgLow32(args, 0));
    return PObject::ReturnBool(result, index >= 0 && self.Ctrl().MoveButton(index, ArgLow32(args, 1)));
}

bool IsItemEnabled(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, StateOf(self, TB_ISBUTTONENABLED, ArgLow32(args, 0)));
}

bool IsItemVisible(P& self, ArgCell* args, void** result)
{
    // An id without a button answers -1: not visible.
    return PObject::ReturnBool(result, self.Ctrl().SendMessage(TB_ISBUTTONHIDDEN, (WPARAM)ArgLow32(args, 0)) == 0);
}

// The tool bar shows the list without owning it; no ImageList removes it.
bool SetImageList(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetImageList(ImageListArg(args, 0));
    return true;
}

bool SetItemCheck(P& self, ArgCell* args, void** result)
{
    LPARAM checked = PObject::GetArgInt(args, 1) ? TRUE : FALSE;
    return PObject::ReturnBool(result,
                               self.Ctrl().SendMessage(TB_CHECKBUTTON, (WPARAM)ArgLow32(args, 0), checked) != 0);
}

bool ShowItem(P& self, ArgCell* args, void** result)
{
    // The script says visible and the message asks for hidden, so the flag is turned round: the
    // default true sends FALSE.
    LPARAM hidden = PObject::GetArgInt(args, 1) ? FALSE : TRUE;
    return PObject::ReturnBool(result,
                               self.Ctrl().SendMessage(TB_HIDEBUTTON, (WPARAM)ArgLow32(args, 0), hidden) != 0);
}

// Slots 2 and 4, Create and Destroy, are null and are named in the table instead. MoveItem stands
// at 11, before IsItemEnabled at 12, exactly as in the enum and the rows; sorting one of the three
// lists alone would run the wrong member.
const PControlMember<P> kHandlers[] = {
    AddItem,      AddSeparator, nullptr,      DeleteItem,   nullptr,       EnableItem,
    GetItemCheck, GetItemCount, GetItemID,    GetItemIndex, GetItemText,   MoveItem,
    IsItemEnabled, IsItemVisible, SetImageList, SetItemCheck, ShowItem,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_SELECT_ITEM, "one handler per method");

// The control sizes itself only when the script says so (its rectangle).
bool CreateNative(SWnd* window, const PCreateRequest& request)
{
    // CCS_NORESIZE keeps the toolbar from working out its own size and place, so request.rect
    // holds. The cast expects the window type that the table below pairs with this function.
    return static_cast<SToolBarCtrl*>(window)->Create(request.style | CCS_NORESIZE, request.exStyle, request.rect,
                                                      request.parent, 0);
}

}  // namespace

// MakeControlWindow and CreateNative belong together: the first makes the window object that the
// second casts to SToolBarCtrl. Changing one type means changing the other.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "ToolBar", TYPE_TOOLBAR, CATEGORY_CONTROLS, 31, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_SELECT_ITEM,
    MakeControlWindow<P::_PToolBarCtrl>, CreateNative, P::CREATE, P::DESTROY, RowMask<P::GET_ITEM_INDEX>(),
};

template class PControlClass<PObjToolBar>;
