/*
 * Gives the script a stand-alone scroll bar by turning its methods into scroll bar messages and
 * SDK calls on the window. The position and range live in the window alone; nothing is cached
 * here, so each getter asks anew. Member numbers tie the rows, the handlers and the window's
 * events together.
 */
#include "PObjScroll.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"

namespace {

typedef PObjScroll P;

const PMemberParam kRange[] = {Param(TYPE_INTEGER, "min"), Param(TYPE_INTEGER, "max")};
const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};
// Describes what the script's OnChange receives, old value first. It has no handler here, since
// events run from the dialog to the script.
const PMemberParam kChange[] = {Param(TYPE_INTEGER, "oldValue"), Param(TYPE_INTEGER, "newValue")};

const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetMaxValue", TYPE_INTEGER),
    Method("GetMinValue", TYPE_INTEGER),
    Method("GetValue", TYPE_INTEGER),
    Method("SetRange", TYPE_VOID, nullptr, kRange),
    Method("SetValue", TYPE_VOID, nullptr, kValue),
    kOnButtonRow,
    Event("OnChange", TYPE_VOID, nullptr, kChange),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// SBM_GETRANGE writes both ends through the two pointers, so the getters fetch the pair and each
// returns its half. Both are set to 0 first, which is what the script reads if the window leaves
// them alone.
void GetRange(P& self, int* minimum, int* maximum)
{
    *minimum = *maximum = 0;
    self.Ctrl().SendMessage(SBM_GETRANGE, (WPARAM)minimum, (LPARAM)maximum);
}

bool GetMaxValue(P& self, ArgCell* args, void** result)
{
    int minimum, maximum;
    GetRange(self, &minimum, &maximum);
    return PObject::ReturnInt(result, maximum);
}

bool GetMinValue(P& self, ArgCell* args, void** result)
{
    int minimum, maximum;
    GetRange(self, &minimum, &maximum);
    return PObject::ReturnInt(result, minimum);
}

bool GetValue(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (int32_t)self.Ctrl().SendMessage(SBM_GETPOS));
}

// Neither setter is a user action: no OnChange.
bool SetRange(P& self, ArgCell* args, void** result)
{
    // One message sets both ends and redraws, so the bar is never drawn with a new minimum and an
    // old maximum.
    self.Ctrl().SendMessage(SBM_SETRANGEREDRAW, (WPARAM)ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetValue(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetPos(ArgLow32(args, 0), true);
    return true;
}

// Covers the numbers below ON_BUTTON; the events after it need no entry.
const PControlMember<P> kHandlers[] = {nullptr, nullptr, GetMaxValue, GetMinValue, GetValue, SetRange, SetValue};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjScroll::_PScrollCtrl::_PScrollCtrl() : PControlWindow(kEvents) {}

// The fields after the two factories are left to the table's defaults.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Scroll", 0x02534352, CATEGORY_CONTROLS, 24, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PScrollCtrl>, CreateSdkControlNoCaption<SScrollCtrl>,
};

template class PControlClass<PObjScroll>;
