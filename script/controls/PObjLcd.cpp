/*
 * Exposes the dot-matrix control to scripts: most handlers forward one call to the control and
 * convert its arguments or answer. Colours travel through Color objects instead of plain numbers,
 * and sizes come in characters, pixels or text units from separate control calls. Events run the
 * other way, from the control's window through its owner to the script. kTable joins the rows,
 * handlers and window creation.
 */
#include "PObjLcd.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"

namespace {

typedef PObjLcd P;

const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kLine[] = {Param(TYPE_INTEGER, "iLine")};
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kCount[] = {Param(TYPE_INTEGER, "count")};
const PMemberParam kPixelSize[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
// The speed row is written out in full because IntParam describes integer defaults and this one is
// a float. The text "5" and the value 5.0 state the same default and must change together.
const PMemberParam kSpeed[] = {Param(TYPE_INTEGER, "iLine"), PMemberParam{TYPE_FLOAT, "speed", nullptr, true, "5", 0, 5.0}};
const PMemberParam kScrolled[] = {Param(TYPE_INTEGER, "iLine"), Param(TYPE_INTEGER, "pos")};

// A member's position here is its enum value: SetCellColor is row 14, SET_CELL_COLOR is 14 and
// kHandlers[14] is its handler. Events come after the methods, so ON_BUTTON, 20, is also the
// number of methods.
const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetCellColor", TYPE_INTEGER, "bool", kColor),
    Method("GetCharCount", TYPE_INTEGER),
    Method("GetCharHeight", TYPE_INTEGER),
    Method("GetCharWidth", TYPE_INTEGER),
    Method("GetLineCount", TYPE_INTEGER),
    Method("GetPixelHeight", TYPE_INTEGER),
    Method("GetPixelWidth", TYPE_INTEGER),
    Method("GetScrollSpeed", TYPE_FLOAT, nullptr, kLine),
    Method("GetTextColor", TYPE_INTEGER, "bool", kColor),
    Method("GetTextHeight", TYPE_INTEGER),
    Method("GetTextWidth", TYPE_INTEGER),
    Method("Scroll", TYPE_VOID, nullptr, kEnabled),
    Method("SetCellColor", TYPE_VOID, nullptr, kColor),
    Method("SetCharCount", TYPE_VOID, nullptr, kCount),
    Method("SetLineCount", TYPE_VOID, nullptr, kCount),
    Method("SetPixelSize", TYPE_VOID, nullptr, kPixelSize),
    Method("SetScrollSpeed", TYPE_VOID, nullptr, kSpeed),
    Method("SetTextColor", TYPE_VOID, nullptr, kColor),
    kOnButtonRow,
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnScroll", TYPE_VOID, nullptr, kScrolled),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool GetCellColor(P& self, ArgCell* args, void** result)
{
    // The colour goes into the Color object passed as argument 0, while result carries the bool
    // that the row declares.
    return ColorRefToArg(self, args, 0, self.Ctrl().GetCellColor(), result);
}

bool GetCharCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCharCount());
}

bool GetCharHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCharHeight());
}

bool GetCharWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCharWidth());
}

bool GetLineCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetLineCount());
}

bool GetPixelHeight(P& self, ArgCell* args, void** result)
{
    int width = 0, height = 0;
    // The control reports both dimensions in one call, so the width is fetched and dropped here;
    // GetPixelWidth does the reverse.
    self.Ctrl().GetPixelSize(&width, &height);
    return PObject::ReturnInt(result, height);
}

bool GetPixelWidth(P& self, ArgCell* args, void** result)
{
    int width = 0, height = 0;
    self.Ctrl().GetPixelSize(&width, &height);
    return PObject::ReturnInt(result, width);
}

bool GetScrollSpeed(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Ctrl().GetScrollSpeed(ArgLow32(args, 0)));
}

bool GetTextHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetTextHeight());
}

bool GetTextWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetTextWidth());
}

bool Scroll(P& self, ArgCell* args, void** result)
{
    // Switches scrolling for the display as a whole; the speed is what is set line by line.
    self.Ctrl().Scroll(PObject::GetArgBool(args, 0));
    return true;
}

bool SetCellColor(P& self, ArgCell* args, void** result)
{
    // Left unset on purpose: it is read only after RequiredColorRef has returned true.
    COLORREF color;
    bool ok = true;
    if (RequiredColorRef(self, args, 0, &color, &ok))
        self.Ctrl().SetCellColor(color);
    // Returns the helper's verdict through ok instead of a fixed true, so an argument error it
    // reports reaches the caller.
    return ok;
}

bool SetCharCount(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetCharCount(ArgLow32(args, 0));
    return true;
}

bool SetLineCount(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetLineCount(ArgLow32(args, 0));
    return true;
}

bool SetPixelSize(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetPixelSize(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

// Line -1 is every line; any other line outside the display changes nothing.
bool SetScrollSpeed(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetScrollSpeed(ArgLow32(args, 0), PObject::GetArgFloat(args, 1));
    return true;
}

// Entries 0 and 1 are Create and Destroy, which have no handler in this list. The order must
// follow the enum, since the assert below would not notice two swapped entries.
const PControlMember<P> kHandlers[] = {
    nullptr,        nullptr,       GetCellColor,          GetCharCount,   GetCharHeight,
    GetCharWidth,   GetLineCount,  GetPixelHeight,        GetPixelWidth,  GetScrollSpeed,
    GetTextColorMember<P>, GetTextHeight, GetTextWidth,   Scroll,         SetCellColor,
    SetCharCount,   SetLineCount,  SetPixelSize,          SetScrollSpeed, SetRequiredTextColor<P>,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// ON_BUTTON is left out because this map covers only what the control's own window fires.
// ON_SCROLL is left out too, as OnLineScrolled fires it directly.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjLcd::_PLcdCtrl::_PLcdCtrl() : PControlWindow(kEvents) {}

void PObjLcd::_PLcdCtrl::OnLineScrolled(int line, int offset)
{
    // The window may have no owner, and then the event is dropped.
    PObject* owner = static_cast<PObject*>(GetOwner());
    // The count 2 must match the values after it, and their order must match kScrolled: line
    // first, then position. Both are widened to 64 bits before the call.
    if (owner)
        PObject::FireEvent(owner, P::ON_SCROLL, nullptr, 2, (int64_t)line, (int64_t)offset);
}

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Lcd", 0x024C4344, CATEGORY_CONTROLS, 14, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PLcdCtrl>, CreateSdkControl<SLcdCtrl>, P::CREATE, P::DESTROY,
};

// Compiles the members of PControlClass for this class here, so their template definitions must be
// visible above this line.
template class PControlClass<PObjLcd>;
