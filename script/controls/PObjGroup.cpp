/*
 * Gives scripts a group box whose caption colour they can read and set. Both colour members first
 * check the script's Color object through ColorArg, then move the value between it and the window
 * as one ARGB number.
 */
#include "PObjGroup.h"

#include "ControlClassMembers.h"
#include "ControlClassSupport.h"
#include "PObjColor.h"

namespace {

typedef PObjGroup P;

const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};

const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetTextColor", TYPE_INTEGER, "bool", kColor),
    Method("SetTextColor", TYPE_VOID, nullptr, kColor),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// On null the caller must look at failed: it tells a failed call from one that ends without a
// result.
PObjColor* ColorArg(P& self, ArgCell* args, bool* failed)
{
    return static_cast<PObjColor*>(RequiredArg(&self, args, 0, TYPE_COLOR, failed));
}

bool GetTextColor(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    PObjColor* color = ColorArg(self, args, &failed);
    if (!color)
        return !failed;
    DWORD argb = self.Ctrl().GetTextColor();
    // Splits the number into alpha, red, green and blue: 0xFF336699 gives 255, 51, 102, 153.
    // SetTextColor goes the other way with ToARGB.
    color->SetColor(argb >> 24 & 0xFF, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF);
    return PObject::ReturnBool(result, true);
}

// The new colour shows at the box's next repaint.
bool SetTextColor(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    PObjColor* color = ColorArg(self, args, &failed);
    if (!color)
        return !failed;
    self.Ctrl().SetTextColor(color->ToARGB());
    return true;
}

// Create and Destroy have no handler here; their nulls keep the colour members at 2 and 3.
const PControlMember<P> kHandlers[] = {nullptr, nullptr, GetTextColor, SetTextColor};

}  // namespace

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Group", 0x02475250, CATEGORY_CONTROLS, 10, nullptr, kRows, P::MEMBER_COUNT, kHandlers, 4,
    MakeControlWindow<P::_PGroupCtrl>, CreateSdkControl<SGroupCtrl>,
};

template class PControlClass<PObjGroup>;
