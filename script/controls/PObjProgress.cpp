/*
 * Maps script members onto messages of the Windows progress bar. Members with plain integer or
 * bool arguments, or none, share one route: Send passes its member number and kCalls to
 * SendNativeCall, and the row there names the message, the source of its two parameters and the
 * kind of answer. The colour setters have handlers of their own because a Color object must first
 * become a COLORREF.
 */
#include "PObjProgress.h"

#include "ControlClassMembers.h"
#include <commctrl.h>

#include "ControlColors.h"
#include "ControlEventRows.h"
#include "NativeMessageMembers.h"

namespace {

typedef PObjProgress P;

const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kMarquee[] = {IntParam("enabled", "true", 1, "bool"), IntParam("ms", "20", 20)};
const PMemberParam kRange[] = {Param(TYPE_INTEGER, "min"), Param(TYPE_INTEGER, "max")};

const PMemberRow kRows[] = {
    Method("AddValue", TYPE_INTEGER, nullptr, kValue),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetMaxValue", TYPE_INTEGER),
    Method("GetMinValue", TYPE_INTEGER),
    Method("GetValue", TYPE_INTEGER),
    Method("SetBackColor", TYPE_VOID, nullptr, kColor),
    Method("SetBarColor", TYPE_VOID, nullptr, kColor),
    Method("SetMarquee", TYPE_VOID, nullptr, kMarquee),
    Method("SetRange", TYPE_VOID, nullptr, kRange),
    Method("SetValue", TYPE_VOID, nullptr, kValue),
    kOnButtonRow,
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// AddValue answers the position before the move; PBM_GETRANGE's first
// parameter picks the low end.
const NativeCall kCalls[] = {
    {P::ADD_VALUE, PBM_DELTAPOS, IntArg(0), Fixed(0), ANSWER_INT},
    {P::GET_MAX_VALUE, PBM_GETRANGE, Fixed(FALSE), Fixed(0), ANSWER_INT},
    {P::GET_MIN_VALUE, PBM_GETRANGE, Fixed(TRUE), Fixed(0), ANSWER_INT},
    {P::GET_VALUE, PBM_GETPOS, Fixed(0), Fixed(0), ANSWER_INT},
    {P::SET_MARQUEE, PBM_SETMARQUEE, BoolArg(0), IntArg(1), ANSWER_NONE},
    {P::SET_RANGE, PBM_SETRANGE32, IntArg(0), IntArg(1), ANSWER_NONE},
    {P::SET_VALUE, PBM_SETPOS, IntArg(0), Fixed(0), ANSWER_NONE},
};

// Member is a template argument, so each use in kHandlers is a plain function with the handler
// signature, and each needs its row in kCalls. With the bar at 30 in a range of 0 to 100,
// AddValue(5) answers 30 and a GetValue after it answers 35.
template <int Member>
bool Send(P& self, ArgCell* args, void** result)
{
    return SendNativeCall(self.Ctrl(), kCalls, Member, args, result);
}

// A missing Color gives the system's colour back (CLR_DEFAULT).
bool SetBackColor(P& self, ArgCell* args, void** result)
{
    // The previous colour that the message returns is dropped, as the member is TYPE_VOID. A bar
    // drawn with Windows visual styles ignores both colour messages.
    self.Ctrl().SendMessage(PBM_SETBKCOLOR, 0, (LPARAM)ColorRefArg(args, 0, CLR_DEFAULT));
    return true;
}

bool SetBarColor(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SendMessage(PBM_SETBARCOLOR, 0, (LPARAM)ColorRefArg(args, 0, CLR_DEFAULT));
    return true;
}

// The nulls at 1 and 2 hold the places of Create and Destroy.
const PControlMember<P> kHandlers[] = {
    Send<P::ADD_VALUE>,   nullptr,      nullptr,     Send<P::GET_MAX_VALUE>, Send<P::GET_MIN_VALUE>,
    Send<P::GET_VALUE>,   SetBackColor, SetBarColor, Send<P::SET_MARQUEE>,   Send<P::SET_RANGE>,
    Send<P::SET_VALUE>,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjProgress::_PProgressCtrl::_PProgressCtrl() : PControlWindow(kEvents) {}

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Progress", 0x02505247, CATEGORY_CONTROLS, 20, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PProgressCtrl>, CreateSdkControlNoCaption<SProgressCtrl>, P::CREATE, P::DESTROY,
};

// Emits the base template's members in this file; kTable stays as specialised above.
template class PControlClass<PObjProgress>;
