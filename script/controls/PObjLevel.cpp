/*
 * Gives scripts a level meter with several channels, a value range, tick marks and three colours.
 * Handlers turn argument cells into control calls, and kTable links them to their rows and to the
 * window's creation. The colour methods work on a set of three Color objects in a fixed order,
 * back, vol1, vol2, while the value methods address a channel by index.
 */
#include "PObjLevel.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"
#include "ObjectArguments.h"
#include "PObjColor.h"

namespace {

typedef PObjLevel P;

const PMemberParam kHasTick[] = {IntParam("hasTick", "true", 1, "bool")};
const PMemberParam kIsVertical[] = {IntParam("isVertical", "true", 1, "bool")};
// Null is allowed for each Color, and GetColors and SetColors share this list but treat a null
// differently: one skips it, the other refuses the whole call.
const PMemberParam kColors[] = {NullParam(TYPE_COLOR, "back"), NullParam(TYPE_COLOR, "vol1"),
                                NullParam(TYPE_COLOR, "vol2")};
const PMemberParam kChannel[] = {Param(TYPE_INTEGER, "iChannel")};
const PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
const PMemberParam kPercent[] = {IntParam("percent", "40", 40)};
const PMemberParam kDelay[] = {IntParam("delay", "500", 500)};
// The channel comes second so that a script can leave it out; SetValue then passes -1 on to the
// control.
const PMemberParam kValue[] = {Param(TYPE_INTEGER, "value"), IntParam("iChannel", "-1", -1)};
const PMemberParam kRange[] = {Param(TYPE_INTEGER, "min"), Param(TYPE_INTEGER, "max")};

// SetRange stands after SetValue, out of alphabetical order, and kHandlers repeats that. Sorting
// one list without the other would send calls to the wrong handler.
const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("EnableTick", TYPE_VOID, nullptr, kHasTick),
    Method("EnableVertical", TYPE_VOID, nullptr, kIsVertical),
    Method("GetChannelCount", TYPE_INTEGER),
    Method("GetColors", TYPE_INTEGER, "bool", kColors),
    Method("GetMaxValue", TYPE_INTEGER),
    Method("GetMinValue", TYPE_INTEGER),
    Method("GetTickDelay", TYPE_INTEGER),
    Method("GetTotalValue", TYPE_INTEGER),
    Method("GetValue", TYPE_INTEGER, nullptr, kChannel),
    Method("IsTickEnabled", TYPE_INTEGER, "bool"),
    Method("IsVertical", TYPE_INTEGER, "bool"),
    Method("Reset", TYPE_VOID),
    Method("SetChannelCount", TYPE_VOID, nullptr, kCount),
    Method("SetColors", TYPE_INTEGER, "bool", kColors),
    Method("SetSpeed", TYPE_VOID, nullptr, kPercent),
    Method("SetTickDelay", TYPE_VOID, nullptr, kDelay),
    Method("SetValue", TYPE_VOID, nullptr, kValue),
    Method("SetRange", TYPE_VOID, nullptr, kRange),
    kOnButtonRow,
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// Callers must test the answer for null, which stands for a Color that was not given.
PObjColor* ColorAt(ArgCell* args, int i)
{
    return ArgAs<PObjColor>(args, i, TYPE_COLOR);
}

bool EnableTick(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableTick(PObject::GetArgBool(args, 0));
    return true;
}

bool EnableVertical(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableVertical(PObject::GetArgBool(args, 0));
    return true;
}

bool GetChannelCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetChannelCount());
}

// Fills the Colors given; none given answers false.
bool GetColors(P& self, ArgCell* args, void** result)
{
    // All three colours are read first because the control hands them out together; the loop then
    // copies only those asked for.
    COLORREF colors[3];
    self.Ctrl().GetColors(&colors[0], &colors[1], &colors[2]);
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        PObjColor* color = ColorAt(args, i);
        if (!color)
            continue;
        // The index ties argument to colour. Called with null, a Color and null, the loop fills
        // that Color from colors[1], the vol1 colour, and the answer is true.
        color->SetColorRef(colors[i]);
        any = true;
    }
    return PObject::ReturnBool(result, any);
}

bool GetMaxValue(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetMaxValue());
}

bool GetMinValue(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetMinValue());
}

bool GetTickDelay(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetTickDelay());
}

bool GetTotalValue(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetTotalValue());
}

bool GetValue(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetValue(ArgLow32(args, 0)));
}

bool IsTickEnabled(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsTickEnabled());
}

bool IsVertical(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsVertical());
}

bool Reset(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Reset();
    return true;
}

bool SetChannelCount(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetChannelCount(ArgLow32(args, 0));
    return true;
}

// Only all three Colors change the colours.
bool SetColors(P& self, ArgCell* args, void** result)
{
    PObjColor* back = ColorAt(args, 0);
    PObjColor* low = ColorAt(args, 1);
    PObjColor* high = ColorAt(args, 2);
    // The check comes before the control is touched, so an incomplete set leaves the old colours
    // in place. The script gets false as an answer.
    if (!back || !low || !high)
        return PObject::ReturnBool(result, false);
    self.Ctrl().SetColors(back->ToColorRef(), low->ToColorRef(), high->ToColorRef());
    return PObject::ReturnBool(result, true);
}

bool SetSpeed(P& self, ArgCell* args, void** result)
{
    // An omitted percent is expected to arrive as the row's default, 40; the handler doesn't test
    // whether it was passed. SetTickDelay relies on its default of 500 in the same way.
    self.Ctrl().SetSpeed(ArgLow32(args, 0));
    return true;
}

bool SetTickDelay(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetTickDelay(ArgLow32(args, 0));
    return true;
}

bool SetValue(P& self, ArgCell* args, void** result)
{
    // The order is reversed between script and control: SetValue(70, 1) becomes SetLevel(1, 70,
    // true), and SetValue(70) becomes SetLevel(-1, 70, true).
    self.Ctrl().SetLevel(ArgLow32(args, 1), ArgLow32(args, 0), true);
    return true;
}

bool SetRange(P& self, ArgCell* args, void** result)
{
    // Minimum and maximum are passed on as given, with no check of their order here.
    self.Ctrl().SetRange(ArgLow32(args, 0), ArgLow32(args, 1), true);
    return true;
}

const PControlMember<P> kHandlers[] = {
    nullptr,         nullptr,    EnableTick,    EnableVertical, GetChannelCount, GetColors,    GetMaxValue,
    GetMinValue,     GetTickDelay, GetTotalValue, GetValue,     IsTickEnabled,   IsVertical,   Reset,
    SetChannelCount, SetColors,  SetSpeed,      SetTickDelay,   SetValue,        SetRange,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// Focus and mouse moves are mapped to member numbers here, and the window's constructor hands the
// map to its base. An event missing from the map needs its own call to fire, as a button event
// would.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjLevel::_PLevelCtrl::_PLevelCtrl() : PControlWindow(kEvents) {}

// Creation uses the helper without a caption, yet the Create row keeps the common kCreateParams,
// so scripts pass the same arguments as for the other controls.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Level", 0x024C564C, CATEGORY_CONTROLS, 15, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PLevelCtrl>, CreateSdkControlNoCaption<SLevelCtrl>, P::CREATE, P::DESTROY,
};

template class PControlClass<PObjLevel>;
