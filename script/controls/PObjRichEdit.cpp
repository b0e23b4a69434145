/*
 * Connects the script's rich text box to its SDK window: loading and saving, the selection, its
 * format and undo. Handlers take the script's cells, turn objects such as File, Font and Color
 * into plain values or streams, and pass these to the window. A call enters through Call, which
 * settles Undo and Redo without a window itself and leaves the rest to the frame. The tables at
 * the end tie member numbers, handlers and window events together.
 */
#include "PObjRichEdit.h"

#include "ControlClassMembers.h"
#include "ControlColors.h"
#include "ControlEventRows.h"
#include "FontFunctions.h"
#include "PApp.h"
#include "PObjColor.h"
#include "PObjFont.h"
#include "SFileMem.h"
#include "StreamSourceMembers.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjRichEdit P;

// Shared by GetSelFont, which fills the two objects, and SetSelFont, which reads them; either may
// be left out.
const PMemberParam kFontColor[] = {NullParam(TYPE_FONT, "font"), NullParam(TYPE_COLOR, "color")};
// Shared by LoadFile and SaveFile, as kPath is by its pair. Leaving out rtf means plain text in
// both directions, so a text saved as RTF has to be loaded with rtf set as well.
const PMemberParam kFile[] = {Param(TYPE_FILE, "file"), IntParam("rtf", "false", 0, "bool")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path"), IntParam("rtf", "false", 0, "bool")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@binary"), IntParam("rtf", "false", 0, "bool")};
const PMemberParam kSel[] = {IntParam("index", "0", 0), IntParam("length", "0", 0)};
// The number defaults -1.0 and -1 are the same markers SetSelFont sends when it has no font.
const PMemberParam kFormat[] = {TextParam(TYPE_STRING, "face", ""),
                                PMemberParam{TYPE_FLOAT, "point", nullptr, true, "-1.0", 0, -1.0},
                                IntParam("style", "-1", -1), NullParam(TYPE_COLOR, "color")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};

const PMemberRow kRows[] = {
    Method("CancelSel", TYPE_VOID),
    Method("CopySel", TYPE_VOID),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("CutSel", TYPE_VOID),
    Method("DeleteSel", TYPE_VOID),
    Method("Destroy", TYPE_VOID),
    Method("GetSel", TYPE_INTEGER),
    Method("GetSelFont", TYPE_VOID, nullptr, kFontColor),
    Method("GetSelLength", TYPE_INTEGER),
    Method("GetSelText", TYPE_STRING),
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),
    Method("New", TYPE_INTEGER, "bool"),
    Method("PasteSel", TYPE_VOID),
    Method("Redo", TYPE_VOID),
    Method("SaveFile", TYPE_INTEGER, "bool", kFile),
    Method("SavePath", TYPE_INTEGER, "bool", kPath),
    Method("SetAllSel", TYPE_VOID),
    Method("SetSel", TYPE_VOID, nullptr, kSel),
    Method("SetSelFont", TYPE_INTEGER, "bool", kFontColor),
    Method("SetSelFormat", TYPE_INTEGER, "bool", kFormat),
    Method("SetSelText", TYPE_VOID, nullptr, kText),
    Method("Undo", TYPE_VOID),
    kOnButtonRow,
    Event("OnChange", TYPE_VOID),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

bool CancelSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().CancelSel();
    return true;
}

// Nothing selected leaves the user's clipboard as it was.
bool CopySel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().CopySel();
    return true;
}

bool CutSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().CutSel();
    return true;
}

bool DeleteSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DeleteSel();
    return true;
}

bool GetSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetSelStart());
}

// Font and color are read in one go, then each goes only to the object the script passed, so a
// script may ask for just one of them. Both locals start at zero so that nothing undefined can
// reach the script's objects.
bool GetSelFont(P& self, ArgCell* args, void** result)
{
    LOGFONTA font = {};
    COLORREF textColor = 0;
    self.Ctrl().GetSelFormat(&font, &textColor);
    if (PObjColor* color = ArgAs<PObjColor>(args, 1, TYPE_COLOR))
        color->SetColorRef(textColor);
    if (PObjFont* target = FontObjectArg(args, 0))
        target->Create(font.lfFaceName, font.lfHeight, GetLogFontStyle(font), true);
    return true;
}

bool GetSelLength(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetSelLength());
}

bool GetSelText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetSelText());
}

// A File argument that gives no open stream ends in a run error. The answer false is kept for a
// load that was tried and did not succeed, so scripts can tell the two apart.
bool LoadFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.Ctrl().Load(stream, PObject::GetArgBool(args, 1)));
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().LoadPath(PObject::GetArgString(args, 0),
                                                            PObject::GetArgBool(args, 1)));
}

// Three outcomes: a name the program does not have is a run error, a resource that exists but
// cannot be read answers false, and otherwise the answer is the control's own.
bool LoadResource(P& self, ArgCell* args, void** result)
{
    const char* name = PObject::GetArgString(args, 0);
    if (!self.GetApp()->HasResource(name, RESOURCE_BINARY))
        return CheckFailed(&self, CHECK_RESOURCE, RUN_ERROR_NO_RESOURCE, 0);
    // The memory stream ends with this call, so the control must have finished reading when Load
    // returns.
    SFileMem stream;
    if (!self.GetApp()->LoadResource(&stream, name, RESOURCE_BINARY))
        return PObject::ReturnBool(result, false);
    // The stream has just been filled; it goes back to its start so that the control reads the
    // content from the first byte.
    stream.Begin();
    return PObject::ReturnBool(result, self.Ctrl().Load(&stream, PObject::GetArgBool(args, 1)));
}

bool New(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().Clear());
}

bool PasteSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().PasteSel();
    return true;
}

bool Redo(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Redo();
    return true;
}

// Uses the stream of the script's File, with the same check as LoadFile. The handler neither
// rewinds nor closes it: the stream still belongs to the File object afterwards.
bool SaveFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.Ctrl().Save(stream, PObject::GetArgBool(args, 1)));
}

bool SavePath(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SavePath(PObject::GetArgString(args, 0),
                                                            PObject::GetArgBool(args, 1)));
}

bool SetAllSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SelectAll();
    return true;
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetSel(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

// Changes font, color or both. Without a Font the call sends null, -1 and -1.0 in place of face,
// style and point, so that SetSelFont(null, red) passes on red as its only real value. A missing
// color becomes SDK_COLOR_NONE in the same way.
bool SetSelFont(P& self, ArgCell* args, void** result)
{
    PObjFont* font = FontObjectArg(args, 0);
    COLORREF color = ColorRefArg(args, 1, SDK_COLOR_NONE);
    bool set = font ? self.Ctrl().SetSelFormat(font->GetName().GetBuffer(), font->GetStyle(), font->GetPoint(), color)
                    : self.Ctrl().SetSelFormat(nullptr, -1, -1.0, color);
    return PObject::ReturnBool(result, set);
}

bool SetSelFormat(P& self, ArgCell* args, void** result)
{
    // The script's order is face, point, style, color, but the control takes style before point:
    // cell 2 is therefore read ahead of cell 1. With ("Arial", 12.0) the control gets "Arial", -1,
    // 12.0 and SDK_COLOR_NONE.
    bool set = self.Ctrl().SetSelFormat(TextArg(args, 0), ArgLow32(args, 2), PObject::GetArgFloat(args, 1),
                                        ColorRefArg(args, 3, SDK_COLOR_NONE));
    return PObject::ReturnBool(result, set);
}

bool SetSelText(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ReplaceSel(TextArg(args, 0));
    return true;
}

bool Undo(P& self, ArgCell* args, void** result)
{
    self.Ctrl().Undo();
    return true;
}

// Read row by row, the entries follow the enum: the null at 2 is Create and the one at 5 is
// Destroy, both named by number in kTable. A new method needs its row, its enum value and its
// entry at the same position.
const PControlMember<P> kHandlers[] = {
    CancelSel, CopySel,  nullptr,   CutSel,    DeleteSel, nullptr,    GetSel,       GetSelFont,
    GetSelLength, GetSelText, LoadFile, LoadPath, LoadResource, New, PasteSel,   Redo,
    SaveFile,  SavePath, SetAllSel, SetSel,    SetSelFont, SetSelFormat, SetSelText, Undo,
};
// Compares counts only. Two handlers in swapped places still compile and would answer for each
// other.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

// Only focus and mouse moves are listed, because buttons and OnChange come through the dialog;
// adding them here would make the window a second source.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

}  // namespace

PObjRichEdit::_PRichEditCtrl::_PRichEditCtrl() : PControlWindow(kEvents) {}

bool PObjRichEdit::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    // This has to come before the frame's call, since the handlers reach the window through
    // Ctrl(), which needs one. Both methods are void, so returning true with result untouched is a
    // complete answer.
    if ((memberIndex == UNDO || memberIndex == REDO) && !GetWindow())
        return true;
    return PControlClass::Call(memberIndex, args, result, caller);
}

template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "RichEdit", 0x02524544, CATEGORY_CONTROLS, 23, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PRichEditCtrl>, CreateSdkControl<SRichEditCtrl>, P::CREATE, P::DESTROY,
    RowMask<P::GET_SEL>(),
};

// Generates the frame's member functions for this class here. kTable is not generated, as the
// specialization above already defines it.
template class PControlClass<PObjRichEdit>;
