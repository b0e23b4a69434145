/*
 * Gives the script the system trackbar. Most methods are plain data: a row in kCalls names the
 * message, where the script's argument goes and what comes back, and one template handler sends
 * it. SetRange calls the SDK window directly instead. The window holds all values, so nothing
 * needs to be kept in step here.
 */
#include "PObjSlider.h"

#include "ControlClassMembers.h"
#include <commctrl.h>

#include "ControlEventRows.h"
#include "NativeMessageMembers.h"

namespace {

typedef PObjSlider P;

const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
// Serves both the line and the page size.
const PMemberParam kSize[] = {Param(TYPE_INTEGER, "size")};
const PMemberParam kRange[] = {Param(TYPE_INTEGER, "min"), Param(TYPE_INTEGER, "max")};
const PMemberParam kPos[] = {Param(TYPE_INTEGER, "pos")};
const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value")};

const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetLineSize", TYPE_INTEGER),
    Method("GetMaxValue", TYPE_INTEGER),
    Method("GetMinValue", TYPE_INTEGER),
    Method("GetPageSize", TYPE_INTEGER),
    Method("GetTic", TYPE_INTEGER, nullptr, kIndex),
    Method("GetTicCount", TYPE_INTEGER),
    Method("GetValue", TYPE_INTEGER),
    Method("ResetTics", TYPE_VOID),
    Method("SetLineSize", TYPE_VOID, nullptr, kSize),
    Method("SetPageSize", TYPE_VOID, nullptr, kSize),
    Method("SetRange", TYPE_VOID, nullptr, kRange),
    Method("SetTic", TYPE_VOID, nullptr, kPos),
    Method("SetValue", TYPE_VOID, nullptr, kValue),
    kOnButtonRow,
    Event("OnChange", TYPE_VOID),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// Each row gives the member, the message, its wParam and lParam, and the kind of answer.
// SetValue(40) thus sends TBM_SETPOS with TRUE, which asks for a redraw, and 40 as lParam;
// GetTic(2) carries its 2 in wParam instead. The side matters, as the trackbar ignores an argument
// in the wrong one. Setting a line or page size returns the previous size, which ANSWER_NONE drops
// because the script's methods are void.
const NativeCall kCalls[] = {
    {P::GET_LINE_SIZE, TBM_GETLINESIZE, Fixed(0), Fixed(0), ANSWER_INT},
    {P::GET_MAX_VALUE, TBM_GETRANGEMAX, Fixed(0), Fixed(0), ANSWER_INT},
    {P::GET_MIN_VALUE, TBM_GETRANGEMIN, Fixed(0), Fixed(0), ANSWER_INT},
    {P::GET_PAGE_SIZE, TBM_GETPAGESIZE, Fixed(0), Fixed(0), ANSWER_INT},
    {P::GET_TIC, TBM_GETTIC, IntArg(0), Fixed(0), ANSWER_INT},
    {P::GET_TIC_COUNT, TBM_GETNUMTICS, Fixed(0), Fixed(0), ANSWER_INT},
    {P::GET_VALUE, TBM_GETPOS, Fixed(0), Fixed(0), ANSWER_INT},
    {P::RESET_TICS, TBM_CLEARTICS, Fixed(TRUE), Fixed(0), ANSWER_NONE},
    {P::SET_LINE_SIZE, TBM_SETLINESIZE, Fixed(0), IntArg(0), ANSWER_NONE},
    {P::SET_PAGE_SIZE, TBM_SETPAGESIZE, Fixed(0), IntArg(0), ANSWER_NONE},
    {P::SET_TIC, TBM_SETTIC, Fixed(0), IntArg(0), ANSWER_NONE},
    {P::SET_VALUE, TBM_SETPOS, Fixed(TRUE), IntArg(0), ANSWER_NONE},
};

// The member number is a template argument so that every instance has the plain handler signature
// and still knows its row in kCalls. Nothing here checks at compile time that the row exists: a
// new Send entry needs one added by hand.
template <int Member>
bool Send(P& self, ArgCell* args, void** result)
{
    return SendNativeCall(self.Ctrl(), kCalls, Member, args, result);
}

// Both ends without redraw, then one redraw.
bool SetRange(P& self, ArgCell* args, void** result)
{
    // Stays out of kCalls because a row stands for a single message, while two full 32-bit ends
    // need one message each.
    self.Ctrl().SetRange(ArgLow32(args, 0), ArgLow32(args, 1), true);
    return true;
}

// Stands in enum order; kCalls needs no such order, since its rows carry their member number.
const PControlMember<P> kHandlers[] = {
    nullptr,
    nullptr,
    Send<P::GET_LINE_SIZE>,
    Send<P::GET_MAX_VALUE>,
    Send<P::GET_MIN_VALUE>,
    Send<P::GET_PAGE_SIZE>,
    Send<P::GET_TIC>,
    Send<P::GET_TIC_COUNT>,
    Send<P::GET_VALUE>,
    Send<P::RESET_TICS>,
    Send<P::SET_LINE_SIZE>,
    Send<P::SET_PAGE_SIZE>,
    SetRange,
    Send<P::SET_TIC>,
    Send<P::SET_VALUE>,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjSlider::_PSliderCtrl::_PSliderCtrl() : PControlWindow(kEvents) {}

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Slider", 0x02534C44, CATEGORY_CONTROLS, 25, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PSliderCtrl>, CreateSdkControlNoCaption<SSliderCtrl>,
};

template class PControlClass<PObjSlider>;
