/*
 * Binds the script's radio button to its SDK window through parallel tables: rows describe the
 * members, handlers carry out the methods, and event numbers tell the window what to fire. A call
 * reaches a handler with its argument cells; the handler works on the window behind Ctrl() and
 * answers through result. Rows, handlers and the header's enum have to keep one order.
 */
#include "PObjRadio.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"

namespace {

typedef PObjRadio P;

// The default stands twice, as the text shown for it and as the value used, so both have to change
// together.
const PMemberParam kGroup[] = {IntParam("id", "-1", -1)};
const PMemberParam kChecked[] = {Param(TYPE_INTEGER, "checked", "bool")};

const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetCheck", TYPE_INTEGER, "bool"),
    Method("GetGroup", TYPE_INTEGER),
    Method("SetCheck", TYPE_VOID),
    Method("SetGroup", TYPE_VOID, nullptr, kGroup),
    kOnButtonRow,
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnSelect", TYPE_VOID, nullptr, kChecked),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// The indeterminate state reads as not checked.
bool GetCheck(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsChecked());
}

bool GetGroup(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetGroup());
}

// Selecting by the script is no user action: the dialog hears nothing.
bool SetCheck(P& self, ArgCell* args, void** result)
{
    // There is no argument to read: the script can select this button but not clear it here.
    self.Ctrl().Select();
    return true;
}

bool SetGroup(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetGroup(ArgLow32(args, 0));
    return true;
}

// Indexed by member number. Create and Destroy stay null because kTable names them by number
// instead.
const PControlMember<P> kHandlers[] = {nullptr, nullptr, GetCheck, GetGroup, SetCheck, SetGroup};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjRadio::_PRadioCtrl::_PRadioCtrl() : PControlWindow(kEvents) {}

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Radio", 0x02524144, CATEGORY_CONTROLS, 22, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PRadioCtrl>, CreateSdkControl<SRadioCtrl>, P::CREATE, P::DESTROY, RowMask<P::GET_GROUP>(),
};

template class PControlClass<PObjRadio>;
