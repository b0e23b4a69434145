/*
 * Gives scripts the Windows edit control as the class "Edit". A call arrives by member number:
 * kRows describes the member's name, parameters and result, and kHandlers holds the function that
 * carries it out. Simple members go through Send to a window message listed in kCalls, while the
 * others have a function of their own that converts arguments or results. The class table at the
 * end binds these parts together. kRows and kHandlers must follow the order of the member numbers,
 * because position is the link between them.
 */
#include "PObjEdit.h"

#include "ControlClassMembers.h"
#include "ControlColors.h"
#include "ControlEventRows.h"
#include "NativeMessageMembers.h"
#include "WindowMembers.h"

namespace {

typedef PObjEdit P;

const PMemberParam kReadOnly[] = {Param(TYPE_INTEGER, "readOnly", "bool")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
// Each default is given twice, as text and as a value, and the two must agree. Here -1 makes
// EM_LINEINDEX answer for the line that holds the caret.
const PMemberParam kLineOrCaret[] = {IntParam("iLine", "-1", -1)};
const PMemberParam kLine[] = {Param(TYPE_INTEGER, "iLine")};
const PMemberParam kChar[] = {Param(TYPE_INTEGER, "iChar")};
// With both defaults, 0 and -1, GetText returns the whole text.
const PMemberParam kRange[] = {IntParam("iStart", "0", 0), IntParam("iEnd", "-1", -1)};
const PMemberParam kRect[] = {Param(TYPE_RECTANGLE_ARG, "rect")};
const PMemberParam kCharPoint[] = {Param(TYPE_INTEGER, "iChar"), Param(TYPE_POINT_ARG, "point")};
const PMemberParam kPoint[] = {Param(TYPE_POINT_ARG, "point")};
// Left out, the argument is true, so ScrollLine sends code 1 and ScrollPage code 3.
const PMemberParam kDown[] = {IntParam("down", "true", 1, "bool")};
const PMemberParam kScroll[] = {Param(TYPE_INTEGER, "iChar"), Param(TYPE_INTEGER, "iLine")};
const PMemberParam kSize[] = {Param(TYPE_INTEGER, "size")};
const PMemberParam kModified[] = {Param(TYPE_INTEGER, "modified", "bool")};
const PMemberParam kPasswordChar[] = {TextParam(TYPE_STRING, "char", "*")};
const PMemberParam kSel[] = {Param(TYPE_INTEGER, "iStart"), IntParam("iEnd", "-1", -1)};
const PMemberParam kSelText[] = {TextParam(TYPE_STRING, "text", ""), IntParam("canUndo", "true", 1, "bool")};

// Methods come first and events last, each at the position of its member number. The dialog's
// notification table uses the resulting numbers for this class: OnButton 38, OnChange 39,
// OnReturnKey 44. Adding a method moves them, and that table must move too.
const PMemberRow kRows[] = {
    Method("CanUndo", TYPE_INTEGER, "bool"),
    Method("CancelSel", TYPE_VOID),
    Method("CopySel", TYPE_VOID),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("CutSel", TYPE_VOID),
    Method("Destroy", TYPE_VOID),
    Method("EnableReadOnly", TYPE_VOID, nullptr, kReadOnly),
    Method("GetBackColor", TYPE_INTEGER, "bool", kColor),
    Method("GetCharIndex", TYPE_INTEGER, nullptr, kLineOrCaret),
    Method("GetEndSel", TYPE_INTEGER),
    Method("GetFirstVisibleLine", TYPE_INTEGER),
    Method("GetLine", TYPE_STRING, nullptr, kLine),
    Method("GetLineCount", TYPE_INTEGER),
    Method("GetLineIndex", TYPE_INTEGER, nullptr, kChar),
    Method("GetLineLength", TYPE_INTEGER, nullptr, kLine),
    Method("GetMaxLength", TYPE_INTEGER),
    Method("GetPasswordChar", TYPE_STRING),
    Method("GetSelText", TYPE_STRING),
    Method("GetStartSel", TYPE_INTEGER),
    Method("GetText", TYPE_STRING, nullptr, kRange),
    Method("GetTextColor", TYPE_INTEGER, "bool", kColor),
    Method("GetTextRect", TYPE_INTEGER, "bool", kRect),
    Method("IndexToPoint", TYPE_VOID, nullptr, kCharPoint),
    Method("IsModified", TYPE_INTEGER, "bool"),
    Method("PasteSel", TYPE_VOID),
    Method("PointToIndex", TYPE_INTEGER, nullptr, kPoint),
    Method("ScrollLine", TYPE_VOID, nullptr, kDown),
    Method("ScrollPage", TYPE_VOID, nullptr, kDown),
    Method("ScrollText", TYPE_VOID, nullptr, kScroll),
    Method("SetBackColor", TYPE_VOID, nullptr, kColor),
    Method("SetMaxLength", TYPE_VOID, nullptr, kSize),
    Method("SetModify", TYPE_VOID, nullptr, kModified),
    Method("SetPasswordChar", TYPE_VOID, nullptr, kPasswordChar),
    Method("SetSel", TYPE_VOID, nullptr, kSel),
    Method("SetSelText", TYPE_VOID, nullptr, kSelText),
    Method("SetTextColor", TYPE_VOID, nullptr, kColor),
    Method("SetTextRect", TYPE_VOID, nullptr, kRect),
    Method("Undo", TYPE_INTEGER, "bool"),
    kOnButtonRow,
    Event("OnChange", TYPE_VOID),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
    Event("OnReturnKey", TYPE_VOID),
};
// Catches a missing or extra row, but not two rows that have changed places.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// EM_SCROLL's codes: line up 0, down 1; page up 2, down 3.
const NativeCall kCalls[] = {
    {P::CAN_UNDO, EM_CANUNDO, Fixed(0), Fixed(0), ANSWER_BOOL},
    {P::CANCEL_SEL, WM_CLEAR, Fixed(0), Fixed(0), ANSWER_NONE},
    {P::COPY_SEL, WM_COPY, Fixed(0), Fixed(0), ANSWER_NONE},
    {P::CUT_SEL, WM_CUT, Fixed(0), Fixed(0), ANSWER_NONE},
    {P::ENABLE_READ_ONLY, EM_SETREADONLY, BoolArg(0), Fixed(0), ANSWER_NONE},
    {P::GET_CHAR_INDEX, EM_LINEINDEX, IntArg(0), Fixed(0), ANSWER_INT},
    {P::GET_FIRST_VISIBLE_LINE, EM_GETFIRSTVISIBLELINE, Fixed(0), Fixed(0), ANSWER_INT},
    {P::GET_LINE_COUNT, EM_GETLINECOUNT, Fixed(0), Fixed(0), ANSWER_INT},
    {P::GET_LINE_INDEX, EM_LINEFROMCHAR, IntArg(0), Fixed(0), ANSWER_INT},
    {P::GET_MAX_LENGTH, EM_GETLIMITTEXT, Fixed(0), Fixed(0), ANSWER_INT},
    {P::IS_MODIFIED, EM_GETMODIFY, Fixed(0), Fixed(0), ANSWER_BOOL},
    {P::PASTE_SEL, WM_PASTE, Fixed(0), Fixed(0), ANSWER_NONE},
    {P::SCROLL_LINE, EM_SCROLL, BoolArg(0, SB_LINEUP), Fixed(0), ANSWER_NONE},
    {P::SCROLL_PAGE, EM_SCROLL, BoolArg(0, SB_PAGEUP), Fixed(0), ANSWER_NONE},
    {P::SCROLL_TEXT, EM_LINESCROLL, IntArg(0), IntArg(1), ANSWER_NONE},
    {P::SET_MAX_LENGTH, EM_LIMITTEXT, IntArg(0), Fixed(0), ANSWER_NONE},
    {P::SET_MODIFY, EM_SETMODIFY, BoolArg(0), Fixed(0), ANSWER_NONE},
    {P::UNDO, EM_UNDO, Fixed(0), Fixed(0), ANSWER_BOOL},
};

// Turns a member number into a function of the handlers' signature, so that kHandlers can hold it.
// A member listed there as Send needs a row in kCalls.
template <int Member>
bool Send(P& self, ArgCell* args, void** result)
{
    return SendNativeCall(self.Ctrl(), kCalls, Member, args, result);
}

void GetSelection(P& self, DWORD* start, DWORD* end)
{
    *start = *end = 0;
    // The positions are taken through the pointers because the message's return value has just 16
    // bits for each: a start of 70000 would not fit. They are zeroed first, so a message that goes
    // unanswered reads as 0 and 0.
    self.Ctrl().SendMessage(EM_GETSEL, (WPARAM)start, (LPARAM)end);
}

bool GetStartSel(P& self, ArgCell* args, void** result)
{
    DWORD start, end;
    GetSelection(self, &start, &end);
    return PObject::ReturnInt(result, (int32_t)start);
}

bool GetEndSel(P& self, ArgCell* args, void** result)
{
    DWORD start, end;
    GetSelection(self, &start, &end);
    // The end is the position after the last selected character: with start 2 and end 5, three
    // characters are selected. Equal values mean no selection.
    return PObject::ReturnInt(result, (int32_t)end);
}

bool GetLine(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetLine(ArgLow32(args, 0)));
}

// A line the text does not have measures 0: its first character would be
// -1, for which the control measures the selected lines instead.
bool GetLineLength(P& self, ArgCell* args, void** result)
{
    LRESULT first = self.Ctrl().SendMessage(EM_LINEINDEX, (WPARAM)ArgLow32(args, 0));
    if (first < 0)
        return PObject::ReturnInt(result, 0);
    return PObject::ReturnInt(result, (int32_t)self.Ctrl().SendMessage(EM_LINELENGTH, (WPARAM)first));
}

bool GetPasswordChar(P& self, ArgCell* args, void** result)
{
    // A control without a password character answers 0, which makes the text empty.
    char text[2] = {(char)self.Ctrl().SendMessage(EM_GETPASSWORDCHAR), 0};
    return PObject::ReturnString(result, text);
}

bool GetSelText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetSelectedText());
}

// iEnd is a count, and a negative one reaches the end of the text.
bool GetText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetTextFrom(ArgLow32(args, 0), ArgLow32(args, 1)));
}

bool GetTextRect(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    // Without a rectangle there is nowhere to write, so the call ends here. The flag decides
    // whether that counts as a failure (false) or as a finished call with no result.
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    RECT rect = {0, 0, 0, 0};
    self.Ctrl().SendMessage(EM_GETRECT, 0, (LPARAM)&rect);
    // The answer goes back through the script's own rectangle; the method's result is just true.
    WriteRectArg(args, 0, rect);
    return PObject::ReturnBool(result, true);
}

// A null rectangle gives the control its own formatting rectangle back.
bool SetTextRect(P& self, ArgCell* args, void** result)
{
    RECT rect;
    bool given = ReadRectArg(args, 0, &rect);
    // The local rectangle is not initialised, so its address is passed only when ReadRectArg has
    // filled it. The message acts on multiline edit controls alone.
    self.Ctrl().SendMessage(EM_SETRECT, 0, given ? (LPARAM)&rect : 0);
    return true;
}

bool IndexToPoint(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 1, TYPE_POINT_ARG, &failed))
        return !failed;
    LRESULT answer = self.Ctrl().SendMessage(EM_POSFROMCHAR, (WPARAM)ArgLow32(args, 0));
    // The answer packs x in the low and y in the high 16 bits, both signed. The casts to short
    // matter for text scrolled out of view: 0xFFF0 becomes -16 instead of 65520. An answer of -1
    // unpacks to the point -1, -1.
    WritePointArg(args, 1, {(short)LOWORD(answer), (short)HIWORD(answer)});
    return true;
}

bool PointToIndex(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_POINT_ARG, &failed))
        return !failed;
    POINT point = {0, 0};
    ReadPointArg(args, 0, &point);
    LRESULT answer = self.Ctrl().SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y));
    // The low word is the character's index; the high word, its line, is dropped.
    return PObject::ReturnInt(result, LOWORD(answer));
}

// An empty text passes 0: the text shows as typed.
bool SetPasswordChar(P& self, ArgCell* args, void** result)
{
    const char* text = PObject::GetArgString(args, 0);
    // The cast to unsigned char stops sign extension: a character of 0x95 is sent as 0x95 and not
    // as 0xFFFFFF95.
    self.Ctrl().SendMessage(EM_SETPASSWORDCHAR, (unsigned char)(text ? text[0] : 0));
    // Redrawing shows the text already in the control with the new character.
    self.Ctrl().Redraw();
    return true;
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSel(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetSelText(P& self, ArgCell* args, void** result)
{
    const char* text = PObject::GetArgString(args, 0);
    // With nothing selected the text is inserted at the caret. A null text is sent as an empty
    // one, which deletes the selection. The first parameter tells the control whether the change
    // can be undone.
    self.Ctrl().SendMessage(EM_REPLACESEL, PObject::GetArgBool(args, 1) ? 1 : 0, (LPARAM)(text ? text : ""));
    return true;
}

// The position is the member number, so keep the order of kRows. Create and Destroy are null
// because the class table names them by number and supplies the functions that make the control.
const PControlMember<P> kHandlers[] = {
    Send<P::CAN_UNDO>,
    Send<P::CANCEL_SEL>,
    Send<P::COPY_SEL>,
    nullptr,
    Send<P::CUT_SEL>,
    nullptr,
    Send<P::ENABLE_READ_ONLY>,
    GetBackColorMember<P>,
    Send<P::GET_CHAR_INDEX>,
    GetEndSel,
    Send<P::GET_FIRST_VISIBLE_LINE>,
    GetLine,
    Send<P::GET_LINE_COUNT>,
    Send<P::GET_LINE_INDEX>,
    GetLineLength,
    Send<P::GET_MAX_LENGTH>,
    GetPasswordChar,
    GetSelText,
    GetStartSel,
    GetText,
    GetTextColorMember<P>,
    GetTextRect,
    IndexToPoint,
    Send<P::IS_MODIFIED>,
    Send<P::PASTE_SEL>,
    PointToIndex,
    Send<P::SCROLL_LINE>,
    Send<P::SCROLL_PAGE>,
    Send<P::SCROLL_TEXT>,
    SetBackColorAndRedraw<P>,
    Send<P::SET_MAX_LENGTH>,
    Send<P::SET_MODIFY>,
    SetPasswordChar,
    SetSel,
    SetSelText,
    SetRequiredTextColor<P>,
    SetTextRect,
    Send<P::UNDO>,
};
// ON_BUTTON is the first event, so its number equals the count of methods. As with kRows, an
// exchanged pair passes this check.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// OnButton, OnChange and OnReturnKey are left out: they reach the object as notifications through
// the dialog window's table.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjEdit::_PEditCtrl::_PEditCtrl() : PControlWindow(kEvents) {}

// The specialization has to stand before the instantiation below that uses it. The type code must
// equal EDT in the dialog's notification table; otherwise the class check there drops this
// control's events.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Edit", 0x02454454, CATEGORY_CONTROLS, 7, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PEditCtrl>, CreateSdkControl<SEditCtrl>, P::CREATE, P::DESTROY,
};

// Makes the compiler emit the template's members for this class here, next to the table they read.
template class PControlClass<PObjEdit>;
