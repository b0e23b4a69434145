/*
 * Exposes a tagged text view to scripts through a table of rows and handlers. The member index
 * picks a handler, which converts the argument cells, calls the view through Ctrl() and puts any
 * answer in result; the returned bool says only whether the call itself went through. Members
 * share two pieces of state in the view: one alignment value holds both the horizontal and the
 * vertical part, and the check state counts only while hover tracking is on. So Create comes
 * first, since Ctrl() uses the window without a test, and EnableButton comes before SetCheck or
 * ToggleCheck.
 */
#include "PObjMedia.h"

#include "ControlClassMembers.h"
#include "ControlClassSupport.h"
#include "ControlColors.h"
#include "ControlEventRows.h"
#include "StreamSourceMembers.h"
#include "SystemClassSupport.h"
#include "WindowMembers.h"

namespace {

typedef PObjMedia P;

const PMemberParam kSpeeds[] = {Param(TYPE_FLOAT, "xSpeed"), Param(TYPE_FLOAT, "ySpeed")};
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kIsEnabled[] = {IntParam("isEnabled", "true", 1, "bool")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kRect[] = {Param(TYPE_RECTANGLE_ARG, "rect")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "name", "@text")};
const PMemberParam kPoint[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
const PMemberParam kAlign[] = {IntParam("align", "ALIGN_TEXT", 0, "ALIGN_*")};
const PMemberParam kImage[] = {Param(TYPE_IMAGE, "image")};
const PMemberParam kMode[] = {IntParam("mode", "DRAW_TOPLEFT", 0, "DRAW_*")};
// SetButtonImages reads cells 0 to 3 in this order, over, push, check, disabled, and passes them
// on by position. Changing the order here means changing it there too.
const PMemberParam kButtonImages[] = {NullParam(TYPE_IMAGE, "over"), NullParam(TYPE_IMAGE, "push"),
                                      NullParam(TYPE_IMAGE, "check"), NullParam(TYPE_IMAGE, "disabled")};
const PMemberParam kChecked[] = {IntParam("checked", "true", 1, "bool")};
const PMemberParam kSize[] = {Param(TYPE_INTEGER, "width"), Param(TYPE_INTEGER, "height")};
const char kHorzHint[] = "ALIGN_LEFT ALIGN_CENTER ALIGN_RIGHT";
const char kVertHint[] = "ALIGN_TOP ALIGN_MIDDLE ALIGN_BOTTOM";
const PMemberParam kHorz[] = {IntParam("align", "ALIGN_LEFT", 0, kHorzHint)};
const PMemberParam kVert[] = {IntParam("align", "ALIGN_TOP", 0, kVertHint)};
// An omitted margin becomes 1; it does not keep its present value. A script that passes only 5
// gets left 5 and top, right and bottom 1.
const PMemberParam kMargins[] = {IntParam("left", "1", 1), IntParam("top", "1", 1), IntParam("right", "1", 1),
                                 IntParam("bottom", "1", 1)};

// Each row sits at its enum value: EnableButton is row 4 because ENABLE_BUTTON is 4. The six
// events stand last and have no handler, so a method added after ON_BUTTON would fall outside
// kHandlers.
const PMemberRow kRows[] = {
    Method("AutoScrollText", TYPE_VOID, nullptr, kSpeeds),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("Destroy", TYPE_VOID),
    Method("EnableAutoScrollLooping", TYPE_VOID, nullptr, kEnabled),
    Method("EnableButton", TYPE_VOID, nullptr, kIsEnabled),
    Method("EnableTags", TYPE_VOID, nullptr, kEnabled),
    Method("EnableTrimming", TYPE_VOID, nullptr, kEnabled),
    Method("EnableWrapping", TYPE_VOID, nullptr, kEnabled),
    Method("GetAlign", TYPE_INTEGER, "ALIGN_*"),
    Method("GetBackColor", TYPE_INTEGER, "bool", kColor),
    Method("GetBackImageDraw", TYPE_INTEGER, "DRAW_*"),
    Method("GetBottomMargin", TYPE_INTEGER),
    Method("GetCheck", TYPE_INTEGER, "bool"),
    Method("GetClientTextHeight", TYPE_INTEGER),
    Method("GetClientTextRect", TYPE_INTEGER, "bool", kRect),
    Method("GetClientTextWidth", TYPE_INTEGER),
    Method("GetHorzAlign", TYPE_INTEGER, kHorzHint),
    Method("GetLeftMargin", TYPE_INTEGER),
    Method("GetLineCount", TYPE_INTEGER),
    Method("GetLineHeight", TYPE_INTEGER, nullptr, kIndex),
    Method("GetLineWidth", TYPE_INTEGER, nullptr, kIndex),
    Method("GetLinkColor", TYPE_INTEGER, "bool", kColor),
    Method("GetRightMargin", TYPE_INTEGER),
    Method("GetScrollX", TYPE_INTEGER),
    Method("GetScrollY", TYPE_INTEGER),
    Method("GetTextColor", TYPE_INTEGER, "bool", kColor),
    Method("GetTextHeight", TYPE_INTEGER),
    Method("GetTextWidth", TYPE_INTEGER),
    Method("GetTopMargin", TYPE_INTEGER),
    Method("GetVertAlign", TYPE_INTEGER, kVertHint),
    Method("IsButton", TYPE_INTEGER, "bool"),
    Method("IsTagsEnabled", TYPE_INTEGER, "bool"),
    Method("IsWrapping", TYPE_INTEGER, "bool"),
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),
    Method("ScrollText", TYPE_VOID, nullptr, kPoint),
    Method("SetAlign", TYPE_VOID, nullptr, kAlign),
    Method("SetBackColor", TYPE_VOID, nullptr, kColor),
    Method("SetBackImage", TYPE_VOID, nullptr, kImage),
    Method("SetBackImageDraw", TYPE_VOID, nullptr, kMode),
    Method("SetButtonImages", TYPE_VOID, nullptr, kButtonImages),
    Method("SetCheck", TYPE_VOID, nullptr, kChecked),
    Method("SetClientTextSize", TYPE_VOID, nullptr, kSize),
    Method("SetHorzAlign", TYPE_VOID, nullptr, kHorz),
    Method("SetLinkColor", TYPE_VOID, nullptr, kColor),
    Method("SetMargins", TYPE_VOID, nullptr, kMargins),
    Method("SetTextColor", TYPE_VOID, nullptr, kColor),
    Method("SetTextScroll", TYPE_VOID, nullptr, kPoint),
    Method("SetVertAlign", TYPE_VOID, nullptr, kVert),
    Method("ToggleCheck", TYPE_INTEGER, "bool"),
    kOnButtonRow,
    Event("OnClick", TYPE_VOID),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool AutoScrollText(P& self, ArgCell* args, void** result)
{
    self.Ctrl().AutoScrollText(PObject::GetArgFloat(args, 0), PObject::GetArgFloat(args, 1), true);
    return true;
}

bool EnableAutoScrollLooping(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableAutoScrollLooping(PObject::GetArgBool(args, 0));
    return true;
}

// Hover and pressed tracking: the view redraws on entering, leaving,
// pressing and releasing.
bool EnableButton(P& self, ArgCell* args, void** result)
{
    // This one flag is what IsButton reports and what GetCheck, SetCheck and ToggleCheck test, so
    // switching it off also hides the check state from the script.
    self.Ctrl().SetHoverTracking(PObject::GetArgBool(args, 0));
    return true;
}

bool EnableTags(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableTags(PObject::GetArgBool(args, 0));
    return true;
}

bool EnableTrimming(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableTrimming(PObject::GetArgBool(args, 0));
    return true;
}

bool EnableWrapping(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableWrapping(PObject::GetArgBool(args, 0));
    return true;
}

bool GetAlign(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetAlign());
}

bool GetBottomMargin(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetMargins().bottom);
}

bool GetCheck(P& self, ArgCell* args, void** result)
{
    // Tracking is tested as well as the flag: a view that is no button answers false even if its
    // selected flag is set.
    return PObject::ReturnBool(result, self.Ctrl().IsHoverTracking() && self.Ctrl().IsSkinSelected());
}

bool GetClientTextHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetClientTextHeight());
}

bool GetClientTextRect(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    // A false from RequiredArg ends the call before the view is asked. If failed was set the
    // handler returns false, otherwise it returns true with the rectangle left alone.
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    // It has no starting value because it is read only after the view has reported success; on
    // failure the script's rectangle is not written.
    RECT area;
    if (!self.Ctrl().GetClientTextRect(&area))
        return PObject::ReturnBool(result, false);
    WriteRectArg(args, 0, area);
    return PObject::ReturnBool(result, true);
}

bool GetClientTextWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetClientTextWidth());
}

bool GetHorzAlign(P& self, ArgCell* args, void** result)
{
    // The low four bits hold the horizontal part, so an alignment of 0x21 answers 0x01.
    return PObject::ReturnInt(result, self.Ctrl().GetAlign() & 0x0F);
}

bool GetLeftMargin(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetMargins().left);
}

bool GetLineCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetLineCount());
}

bool GetLineHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetLineHeight(ArgLow32(args, 0)));
}

bool GetLineWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetLineWidth(ArgLow32(args, 0)));
}

bool GetLinkColor(P& self, ArgCell* args, void** result)
{
    return ColorRefToArg(self, args, 0, self.Ctrl().GetLinkColor(), result);
}

bool GetRightMargin(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetMargins().right);
}

bool GetScrollX(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetScrollX());
}

bool GetScrollY(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetScrollY());
}

bool GetTextHeight(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetTextHeight());
}

bool GetTextWidth(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetTextWidth());
}

bool GetTopMargin(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetMargins().top);
}

bool GetVertAlign(P& self, ArgCell* args, void** result)
{
    // The vertical part stays in its place and is not shifted down: 0x21 answers 0x20, not 2. The
    // value can therefore go straight back into SetVertAlign, which masks the same bits.
    return PObject::ReturnInt(result, self.Ctrl().GetAlign() & 0xF0);
}

bool IsButton(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsHoverTracking());
}

bool IsTagsEnabled(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsTagsEnabled());
}

bool IsWrapping(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsWrapping());
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    // The three loaders differ in where the text comes from. Each hands ShowStreamText to its
    // shared member function, so a change to how loaded text is shown is made there once for all
    // three.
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

bool ScrollText(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ScrollText(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetAlign(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetAlign(ArgLow32(args, 0));
    return true;
}

bool SetButtonImages(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSkinImages(PictureArg(args, 0), PictureArg(args, 1), PictureArg(args, 2), PictureArg(args, 3));
    self.Ctrl().Redraw();
    return true;
}

// The check state belongs to the button behaviour: without it nothing is stored.
bool SetCheck(P& self, ArgCell* args, void** result)
{
    // The handler still returns true, so a script that sets a check on a plain view gets no error;
    // the call just has no effect.
    if (!self.Ctrl().IsHoverTracking())
        return true;
    self.Ctrl().SetSkinSelected(PObject::GetArgBool(args, 0));
    self.Ctrl().Redraw();
    return true;
}

bool SetClientTextSize(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetClientTextSize(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetHorzAlign(P& self, ArgCell* args, void** result)
{
    // Takes the low four bits from the argument and the high four from the present value. With
    // 0x21 set, an argument of 0x02 gives 0x02 | 0x20 = 0x22. Masking the argument keeps a
    // vertical constant passed by mistake from changing the vertical part: 0x10 would give 0x20.
    self.Ctrl().SetAlign((ArgLow32(args, 0) & 0x0F) | (self.Ctrl().GetAlign() & 0xF0));
    return true;
}

bool SetLinkColor(P& self, ArgCell* args, void** result)
{
    COLORREF color;
    bool ok = true;
    // The local colour has a value only when RequiredColorRef returns true. Otherwise the link
    // colour stays as it was, and ok, which the helper may have cleared, becomes the handler's
    // return value.
    if (RequiredColorRef(self, args, 0, &color, &ok))
        self.Ctrl().SetLinkColor(color);
    return ok;
}

bool SetMargins(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetMargins(ArgLow32(args, 0), ArgLow32(args, 1), ArgLow32(args, 2), ArgLow32(args, 3));
    return true;
}

bool SetTextScroll(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetTextScroll(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetVertAlign(P& self, ArgCell* args, void** result)
{
    // The mirror of SetHorzAlign: with 0x21 set, an argument of 0x10 gives 0x01 | 0x10 = 0x11.
    // Both setters pass on eight bits, so anything above 0xFF in the old value is dropped.
    self.Ctrl().SetAlign((self.Ctrl().GetAlign() & 0x0F) | (ArgLow32(args, 0) & 0xF0));
    return true;
}

bool ToggleCheck(P& self, ArgCell* args, void** result)
{
    SMediaCtrl& view = self.Ctrl();
    // Only a button has a state to flip; a plain view is neither changed nor redrawn.
    if (view.IsHoverTracking()) {
        view.SetSkinSelected(!view.IsSkinSelected());
        view.Redraw();
    }
    // The state is read back from the view after the flip, so an unchecked button answers true.
    // The test is the same as in GetCheck, which makes a plain view answer false.
    return PObject::ReturnBool(result, view.IsHoverTracking() && view.IsSkinSelected());
}

// The view shows the caption as its window text.
bool CreateView(SWnd* window, const PCreateRequest& request)
{
    // The caption is the content here, so it has to be passed at creation; that is why this class
    // has its own create function where List uses one without a caption. The window's success or
    // failure is passed on as it is.
    return window->CreateChildWithText(request.caption, request.style, request.exStyle, request.rect,
                                       request.parent, 0);
}

// One entry per method in enum order, 51 in all. The nulls at 1 and 2 are Create and Destroy,
// which kTable names by index. SetTextColor uses the shared SetRequiredTextColor, so it has no
// system colour to fall back on as the one in List has.
const PControlMember<P> kHandlers[] = {
    AutoScrollText,         nullptr,                    nullptr,
    EnableAutoScrollLooping, EnableButton,              EnableTags,
    EnableTrimming,         EnableWrapping,             GetAlign,
    GetBackColorMember<P>,  GetBackImageDrawMember<P>,  GetBottomMargin,
    GetCheck,               GetClientTextHeight,        GetClientTextRect,
    GetClientTextWidth,     GetHorzAlign,               GetLeftMargin,
    GetLineCount,           GetLineHeight,              GetLineWidth,
    GetLinkColor,           GetRightMargin,             GetScrollX,
    GetScrollY,             GetTextColorMember<P>,      GetTextHeight,
    GetTextWidth,           GetTopMargin,               GetVertAlign,
    IsButton,               IsTagsEnabled,              IsWrapping,
    LoadFile,               LoadPath,                   LoadResource,
    ScrollText,             SetAlign,                   SetBackColorMember<P>,
    SetBackImageMember<P>,  SetBackImageDrawMember<P>,  SetButtonImages,
    SetCheck,               SetClientTextSize,          SetHorzAlign,
    SetLinkColor,           SetMargins,                 SetRequiredTextColor<P>,
    SetTextScroll,          SetVertAlign,               ToggleCheck,
};
// Only the number is compared. A handler in the wrong slot still compiles, since the handlers
// share one type, and would then answer for another member.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// The window fires these four itself. ON_BUTTON and ON_CLICK are left out because they reach the
// script by way of the dialog.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjMedia::_PMediaCtrl::_PMediaCtrl() : PControlWindow(kEvents) {}

// CreateView stands where List has a shared create function. No row mask is given at the end, so
// that field keeps its default.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Media", 0x024D4544, CATEGORY_CONTROLS, 17, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PMediaCtrl>, CreateView, P::CREATE, P::DESTROY,
};

template class PControlClass<PObjMedia>;
