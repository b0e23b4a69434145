/*
 * Publishes a tab control whose pages can carry other script controls. Rows and handlers share one
 * numbering, methods first and events after them. Most handlers pass arguments straight to the SDK
 * control; the two that attach or detach a page window first resolve the Control argument to a
 * live window through one common helper.
 */
#include "PObjTab.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"
#include "PControlFrame.h"

namespace {

typedef PObjTab P;

const PMemberParam kPageControl[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_CONTROL, "ctrl")};
const PMemberParam kRect[] = {Param(TYPE_RECTANGLE_ARG, "rect")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kInsert[] = {Param(TYPE_STRING, "text"), IntParam("index", "-1", -1), IntParam("iImg", "-1", -1)};
const PMemberParam kIndexText[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "text")};

// Methods must stay ahead of kOnButtonRow, since the handler table ends at that number.
const PMemberRow kRows[] = {
    Method("AddControl", TYPE_VOID, nullptr, kPageControl),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetAreaRect", TYPE_INTEGER, "bool", kRect),
    Method("GetItemCount", TYPE_INTEGER),
    Method("GetItemText", TYPE_STRING, nullptr, kIndex),
    Method("GetItemTooltip", TYPE_STRING, nullptr, kIndex),
    Method("GetSel", TYPE_INTEGER),
    Method("GetSelText", TYPE_STRING),
    Method("InsertItem", TYPE_INTEGER, nullptr, kInsert),
    Method("RemoveControl", TYPE_INTEGER, "bool", kPageControl),
    Method("ResetItems", TYPE_VOID),
    Method("SetItemText", TYPE_VOID, nullptr, kIndexText),
    Method("SetItemTooltip", TYPE_VOID, nullptr, kIndexText),
    Method("SetSel", TYPE_VOID, nullptr, kIndex),
    kOnButtonRow,
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnSelectItem", TYPE_VOID, nullptr, kIndex),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// The window of the Control argument 1: a missing control, or one without
// a window, follows the object-argument rule (null, *ok the answer).
SWnd* PageWindowArg(P& self, ArgCell* args, bool* ok)
{
    // Both callers have the control at argument 1 and the page index at 0. Every null return sets
    // *ok first, while success leaves it as it was, so callers start with true.
    PObject* control = PObject::GetArgObject(args, 1);
    if (!control) {
        *ok = MissingObject(&self, 1);
        return nullptr;
    }
    SWnd* window = ControlWindowOf(control);
    // A control object may exist before its window does. That case is reported as not initialised,
    // apart from a missing object.
    if (!window || !window->GetHandle()) {
        *ok = CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 1);
        return nullptr;
    }
    return window;
}

bool AddControl(P& self, ArgCell* args, void** result)
{
    bool ok = true;
    SWnd* window = PageWindowArg(self, args, &ok);
    // The SDK takes the window before the index, the reverse of the script's order.
    if (window)
        self.Ctrl().AttachWindow(window, ArgLow32(args, 0));
    return ok;
}

bool RemoveControl(P& self, ArgCell* args, void** result)
{
    bool ok = true;
    SWnd* window = PageWindowArg(self, args, &ok);
    // A null window has two outcomes: with ok true the script receives false and runs on, with ok
    // false the call itself fails and no result is stored.
    if (!window)
        return ok ? PObject::ReturnBool(result, false) : false;
    return PObject::ReturnBool(result, self.Ctrl().DetachWindow(window, ArgLow32(args, 0)));
}

bool GetAreaRect(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    // The check precedes the write to the script's rectangle. Here failed separates a failed call
    // from a plain false answer.
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return failed ? false : PObject::ReturnBool(result, false);
    RECT rect = {0, 0, 0, 0};
    bool got = self.Ctrl().GetDisplayRect(&rect);
    // The rectangle is written back even when the control gave none, so the script must look at
    // the answer before using it.
    WriteRectArg(args, 0, rect);
    return PObject::ReturnBool(result, got);
}

bool GetItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemCount());
}

bool GetItemText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetItemText(ArgLow32(args, 0)));
}

bool GetItemTooltip(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetItemTip(ArgLow32(args, 0)));
}

bool GetSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCurSel());
}

bool GetSelText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetCurSelText());
}

bool InsertItem(P& self, ArgCell* args, void** result)
{
    // The script's order is text, index, image, but the control wants the index first. An omitted
    // index or image arrives as -1.
    return PObject::ReturnInt(result, self.Ctrl().InsertItem(ArgLow32(args, 1), TextArg(args, 0), ArgLow32(args, 2)));
}

bool ResetItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DeleteAllItems();
    return true;
}

bool SetItemText(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetItemText(ArgLow32(args, 0), TextArg(args, 1));
    return true;
}

bool SetItemTooltip(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetItemTip(ArgLow32(args, 0), TextArg(args, 1));
    return true;
}

// Selecting from the script raises no OnSelectItem.
bool SetSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetCurSel(ArgLow32(args, 0));
    return true;
}

// The null slots 1 and 2 are Create and Destroy, which the class table names by number.
const PControlMember<P> kHandlers[] = {
    AddControl, nullptr,     nullptr,    GetAreaRect, GetItemCount,  GetItemText,    GetItemTooltip, GetSel,
    GetSelText, InsertItem,  RemoveControl, ResetItems, SetItemText, SetItemTooltip, SetSel,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// OnButton and OnSelectItem are not part of this map, which covers focus and mouse movement.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjTab::_PTabCtrl::_PTabCtrl() : PControlWindow(kEvents) {}

// The handler count is ON_BUTTON, 15, while the row count also includes the 6 events.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Tab", 0x02544142, CATEGORY_CONTROLS, 29, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PTabCtrl>, CreateSdkControlNoCaption<STabCtrl>, P::CREATE, P::DESTROY,
    RowMask<P::GET_SEL, P::INSERT_ITEM>(),
};

template class PControlClass<PObjTab>;
