/*
 * Publishes a passive panel to the script. The colour and image members come from shared
 * templates, and only the edge needs a handler of its own. Rows and handlers run in parallel by
 * member number, and with no events both have the same length.
 */
#include "PObjStatic.h"

#include "ControlClassMembers.h"
#include "ControlClassSupport.h"
#include "SystemClassSupport.h"
#include "WindowMembers.h"

namespace {

typedef PObjStatic P;

const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kImage[] = {Param(TYPE_IMAGE, "image")};
const PMemberParam kMode[] = {IntParam("mode", "DRAW_TOPLEFT", 0, "DRAW_*")};
// The default 15 is the sum of the four side flags, 1 + 2 + 4 + 8, so an omitted border means all
// sides.
const PMemberParam kEdge[] = {Param(TYPE_INTEGER, "edge", "Paint.EDGE_*"),
                              IntParam("border", "Paint.RECT_ALL", 15, "Paint.RECT_*")};

const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetBackColor", TYPE_INTEGER, "bool", kColor),
    Method("GetBackImageDraw", TYPE_INTEGER, "DRAW_*"),
    Method("SetBackColor", TYPE_VOID, nullptr, kColor),
    Method("SetBackImage", TYPE_VOID, nullptr, kImage),
    Method("SetBackImageDraw", TYPE_VOID, nullptr, kMode),
    Method("SetEdge", TYPE_VOID, nullptr, kEdge),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// The new edge shows at the next repaint. The sides are the four DrawEdge
// flags of a rectangle's sides.
bool SetEdge(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetEdge(ArgLow32(args, 0));
    // The mask drops other DrawEdge flags, such as diagonals: 19 (16 + 2 + 1) becomes 3, left and
    // top.
    self.Ctrl().SetEdgeFlags(ArgLow32(args, 1) & 15);
    return true;
}

// Create and Destroy have null slots.
const PControlMember<P> kHandlers[] = {
    nullptr, nullptr, GetBackColorMember<P>, GetBackImageDrawMember<P>, SetBackColorMember<P>, SetBackImageMember<P>,
    SetBackImageDrawMember<P>, SetEdge,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::MEMBER_COUNT, "one handler per method");

}  // namespace

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Static", 0x02535443, CATEGORY_CONTROLS, 28, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::MEMBER_COUNT,
    MakeControlWindow<P::_PStaticCtrl>, CreateSdkControlNoCaption<SStaticCtrl>,
};

template class PControlClass<PObjStatic>;
