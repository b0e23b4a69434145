/*
 * Describes the label's members to the script engine and supplies their handlers, with kTable
 * tying rows, handlers and window creation together. A handler reads its arguments from numbered
 * cells, acts on the control through Ctrl() and puts any answer in result, so the window must
 * exist before it runs. Alignment is a single number in two halves, horizontal in the low four
 * bits and vertical in the next four.
 */
#include "PObjLabel.h"

#include "ControlClassMembers.h"
#include "ControlColors.h"
#include "ControlEventRows.h"
#include "StreamSourceMembers.h"
#include "SystemClassSupport.h"
#include "WindowMembers.h"

namespace {

typedef PObjLabel P;

const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "name", "@text")};
// The default 16 is left plus middle: 0 in the low half and 0x10 in the high half, the same values
// that kHorz and kVert default to.
const PMemberParam kAlign[] = {IntParam("align", "ALIGN_LABEL", 16, "ALIGN_*")};
const PMemberParam kImage[] = {Param(TYPE_IMAGE, "image")};
const PMemberParam kMode[] = {IntParam("mode", "DRAW_TOPLEFT", 0, "DRAW_*")};
const char kHorzHint[] = "ALIGN_LEFT ALIGN_CENTER ALIGN_RIGHT";
const char kVertHint[] = "ALIGN_TOP ALIGN_MIDDLE ALIGN_BOTTOM";
const PMemberParam kHorz[] = {IntParam("align", "ALIGN_LEFT", 0, kHorzHint)};
const PMemberParam kVert[] = {IntParam("align", "ALIGN_MIDDLE", 16, kVertHint)};

// Rows, the class enum and kHandlers share one order. The asserts compare only counts, so a new
// method must take the same place in all three.
const PMemberRow kRows[] = {
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("GetAlign", TYPE_INTEGER, "ALIGN_*"),
    Method("GetBackColor", TYPE_INTEGER, "bool", kColor),
    Method("GetBackImageDraw", TYPE_INTEGER, "DRAW_*"),
    Method("GetHorzAlign", TYPE_INTEGER, kHorzHint),
    Method("GetTextColor", TYPE_INTEGER, "bool", kColor),
    Method("GetVertAlign", TYPE_INTEGER, kVertHint),
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),
    Method("SetAlign", TYPE_VOID, nullptr, kAlign),
    Method("SetBackColor", TYPE_VOID, nullptr, kColor),
    Method("SetBackImage", TYPE_VOID, nullptr, kImage),
    Method("SetBackImageDraw", TYPE_VOID, nullptr, kMode),
    Method("SetHorzAlign", TYPE_VOID, nullptr, kHorz),
    Method("SetTextColor", TYPE_VOID, nullptr, kColor),
    Method("SetVertAlign", TYPE_VOID, nullptr, kVert),
    kOnButtonRow,
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool GetAlign(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetAlign());
}

bool GetHorzAlign(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetAlign() & 0x0F);
}

bool GetVertAlign(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetAlign() & 0xF0);
}

bool SetAlign(P& self, ArgCell* args, void** result)
{
    // Replaces both halves at once, unlike the two setters below.
    self.Ctrl().SetAlign(ArgLow32(args, 0));
    return true;
}

bool SetHorzAlign(P& self, ArgCell* args, void** result)
{
    // Keeps the vertical half and replaces the horizontal one. With 0x12 set and 1 passed, 0x10 |
    // 0x01 gives 0x11. Masking the argument keeps its higher bits out of the vertical half.
    self.Ctrl().SetAlign((self.Ctrl().GetAlign() & 0xF0) | (ArgLow32(args, 0) & 0x0F));
    return true;
}

bool SetVertAlign(P& self, ArgCell* args, void** result)
{
    // The mirror case: with 0x12 set and 0x20 passed, 0x02 | 0x20 gives 0x22. The argument must
    // already sit in the high half; a plain 2 would be masked to 0.
    self.Ctrl().SetAlign((self.Ctrl().GetAlign() & 0x0F) | (ArgLow32(args, 0) & 0xF0));
    return true;
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    // The three loaders differ only in where the stream comes from; ShowStreamText is the common
    // last step.
    return LoadFileMember(self, self.Ctrl(), args, result, ShowStreamText);
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    return LoadPathMember(self, self.Ctrl(), args, result, ShowStreamText);
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    return LoadResourceMember(self, self.Ctrl(), args, result, ShowStreamText);
}

// The list stops before ON_BUTTON because events are fired to the script and need no handler.
const PControlMember<P> kHandlers[] = {
    nullptr,      nullptr,      GetAlign,     GetBackColorMember<P>, GetBackImageDrawMember<P>,  GetHorzAlign,
    GetTextColorMember<P>, GetVertAlign, LoadFile,     LoadPath,     LoadResource, SetAlign,
    SetBackColorMember<P>, SetBackImageMember<P>, SetBackImageDrawMember<P>, SetHorzAlign, SetRequiredTextColor<P>,
    SetVertAlign,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjLabel::_PLabelCtrl::_PLabelCtrl() : PControlWindow(kEvents) {}

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Label", 0x024C4142, CATEGORY_CONTROLS, 13, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PLabelCtrl>, CreateSdkControl<SLabelCtrl>,
};

template class PControlClass<PObjLabel>;
