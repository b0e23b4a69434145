/*
 * Exposes a text editor control with lines, keywords, marks and undo to scripts as the class
 * "Versetta". Script calls enter through kTable, which pairs the member descriptions in kRows with
 * the functions in kHandlers by position; most of those functions are small templates wrapped
 * around one call to the control. In the other direction, the control's hooks look up the owning
 * script object and fire its events, and some answers decide what the control does next. The two
 * directions meet in the count of running keyword-draw events: while one runs, members that change
 * the lines are refused, because the control is painting them.
 */
#include "PObjVersetta.h"

#include "ControlClassMembers.h"
#include "ControlColors.h"
#include "ControlEventRows.h"
#include "PObjValue.h"
#include "SValue.h"
#include "StreamSourceMembers.h"

namespace {

typedef PObjVersetta P;
// The control's class; the templates below take pointers to its member functions as arguments.
typedef SVersettaCtrl V;

// Each IntParam gives its default twice, as text and as a number, and the two have to agree:
// "true" with 1 here, "256" with 256 in kUndoCount.
const PMemberParam kIndexFlag[] = {Param(TYPE_INTEGER, "index"), IntParam("checked", "true", 1, "bool")};
const PMemberParam kIndexMark[] = {Param(TYPE_INTEGER, "index"), IntParam("marked", "true", 1, "bool")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kName[] = {Param(TYPE_STRING, "name")};
// These are Value objects and not Integers because GetSel writes its four results into them.
const PMemberParam kSelValues[] = {Param(TYPE_VALUE, "iLine"), Param(TYPE_VALUE, "iChar"), Param(TYPE_VALUE, "iLine2"),
                                   Param(TYPE_VALUE, "iChar2")};
const PMemberParam kArray[] = {Param(TYPE_STRINGARRAY, "array")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(TYPE_STRING, "path")};
const PMemberParam kResource[] = {Param(TYPE_STRING, "resName", "@text")};
const PMemberParam kKeyword[] = {Param(TYPE_STRING, "name"), NullParam(TYPE_COLOR, "color"),
                                 IntParam("bold", "false", 0, "bool"), IntParam("data", "0", 0)};
// The point is the input here and the two Values receive the position; kPosToPixel turns this
// round and has the point last, as its output.
const PMemberParam kPixelToPos[] = {Param(TYPE_POINT_ARG, "px"), Param(TYPE_VALUE, "iLine"),
                                    Param(TYPE_VALUE, "iChar")};
const PMemberParam kPosToPixel[] = {Param(TYPE_INTEGER, "iLine"), Param(TYPE_INTEGER, "iChar"),
                                    Param(TYPE_POINT_ARG, "px")};
const PMemberParam kBackColors[] = {Param(TYPE_COLOR, "back"), Param(TYPE_COLOR, "backFocus"),
                                    Param(TYPE_COLOR, "highlight")};
const PMemberParam kBarColors[] = {Param(TYPE_COLOR, "back"), Param(TYPE_COLOR, "backGray"),
                                   Param(TYPE_COLOR, "check"), Param(TYPE_COLOR, "mark")};
const PMemberParam kWidth[] = {Param(TYPE_INTEGER, "width")};
const PMemberParam kUndoCount[] = {IntParam("count", "256", 256)};
// With no arguments the control's SetSel gets -1 for all five numbers and false for middle.
const PMemberParam kSel[] = {IntParam("iLine", "-1", -1),      IntParam("iChar", "-1", -1),
                             IntParam("iLine2", "-1", -1),     IntParam("iChar2", "-1", -1),
                             IntParam("forceStart", "-1", -1), IntParam("middle", "false", 0, "bool")};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};
const PMemberParam kSize[] = {Param(TYPE_INTEGER, "size")};
const PMemberParam kTextColors[] = {Param(TYPE_COLOR, "text"), Param(TYPE_COLOR, "keyword"),
                                    Param(TYPE_COLOR, "string"), Param(TYPE_COLOR, "upper"),
                                    Param(TYPE_COLOR, "comment")};
const PMemberParam kCharParam[] = {Param(TYPE_STRING, "char")};
const PMemberParam kKeyParam[] = {Param(TYPE_INTEGER, "key")};
const PMemberParam kDrawKeyword[] = {Param(TYPE_INTEGER, "iKey"), Param(TYPE_INTEGER, "iLine"),
                                     Param(TYPE_INTEGER, "iChar"), Param(TYPE_INTEGER, "iChar2")};

// The order has to follow the member enum of P, methods first and events from ON_BEGIN_CHAR on,
// since a row's position is its member number. It is not strictly alphabetical: IsIndentEnabled
// stands before IsFindReplaceLocal, and kHandlers has the same order. A new method needs its enum
// entry, row and handler at the same place.
const PMemberRow kRows[] = {
    Method("CancelSel", TYPE_VOID),
    Method("CheckLine", TYPE_VOID, nullptr, kIndexFlag),
    Method("Close", TYPE_VOID),
    Method("CopySel", TYPE_VOID),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("CutSel", TYPE_VOID),
    Method("DeleteSel", TYPE_VOID),
    Method("Destroy", TYPE_VOID),
    Method("DoCancel", TYPE_VOID),
    Method("DoFind", TYPE_VOID),
    Method("DoGoto", TYPE_VOID),
    // Answers the print job's result: false without a printer.
    Method("DoPrint", TYPE_INTEGER, "bool"),
    Method("DoReplace", TYPE_VOID),
    Method("EnableBrTag", TYPE_VOID, nullptr, kEnabled),
    Method("EnableComment", TYPE_VOID, nullptr, kEnabled),
    Method("EnableFindReplaceLocal", TYPE_VOID, nullptr, kEnabled),
    Method("EnableIndent", TYPE_VOID, nullptr, kEnabled),
    Method("EnableSingleLine", TYPE_VOID, nullptr, kEnabled),
    Method("EnableStrings", TYPE_VOID, nullptr, kEnabled),
    Method("EnableUpperWords", TYPE_VOID, nullptr, kEnabled),
    Method("FindKeyword", TYPE_INTEGER, nullptr, kName),
    Method("GetBarSpaceWidth", TYPE_INTEGER),
    Method("GetBarWidth", TYPE_INTEGER),
    Method("GetCaretChar", TYPE_INTEGER),
    Method("GetCaretLine", TYPE_INTEGER),
    Method("GetCharHeight", TYPE_INTEGER),
    Method("GetCharWidth", TYPE_INTEGER),
    Method("GetKeyword", TYPE_STRING, nullptr, kIndex),
    Method("GetKeywordCount", TYPE_INTEGER),
    Method("GetLineCount", TYPE_INTEGER),
    Method("GetMarginWidth", TYPE_INTEGER),
    Method("GetMaxFullViewChars", TYPE_INTEGER),
    Method("GetMaxFullViewLines", TYPE_INTEGER),
    Method("GetMaxViewChars", TYPE_INTEGER),
    Method("GetMaxViewLines", TYPE_INTEGER),
    Method("GetSel", TYPE_INTEGER, "bool", kSelValues),
    Method("GetSelText", TYPE_STRING),
    Method("GetTabSize", TYPE_INTEGER),
    Method("GetTabWidth", TYPE_INTEGER),
    Method("IsBrTagEnabled", TYPE_INTEGER, "bool"),
    Method("IsCommentEnabled", TYPE_INTEGER, "bool"),
    Method("IsIndentEnabled", TYPE_INTEGER, "bool"),
    Method("IsFindReplaceLocal", TYPE_INTEGER, "bool"),
    Method("IsLoaded", TYPE_INTEGER, "bool"),
    Method("IsLineChecked", TYPE_INTEGER, "bool", kIndex),
    Method("IsLineMarked", TYPE_INTEGER, "bool", kIndex),
    Method("IsSingleLineEnabled", TYPE_INTEGER, "bool"),
    Method("IsStringsEnabled", TYPE_INTEGER, "bool"),
    Method("IsUpperWordsEnabled", TYPE_INTEGER, "bool"),
    Method("LoadArray", TYPE_INTEGER, "bool", kArray),
    Method("LoadFile", TYPE_INTEGER, "bool", kFile),
    Method("LoadPath", TYPE_INTEGER, "bool", kPath),
    Method("LoadResource", TYPE_INTEGER, "bool", kResource),
    Method("MarkLine", TYPE_VOID, nullptr, kIndexMark),
    Method("New", TYPE_VOID),
    Method("NewKeyword", TYPE_INTEGER, "bool", kKeyword),
    Method("PasteSel", TYPE_VOID),
    Method("PixelToPos", TYPE_VOID, nullptr, kPixelToPos),
    Method("PosToPixel", TYPE_VOID, nullptr, kPosToPixel),
    Method("ResetKeywords", TYPE_VOID),
    Method("SaveFile", TYPE_INTEGER, "bool", kFile),
    Method("SavePath", TYPE_INTEGER, "bool", kPath),
    Method("SetAllSel", TYPE_VOID),
    Method("SetBackColors", TYPE_VOID, nullptr, kBackColors),
    Method("SetBarColors", TYPE_VOID, nullptr, kBarColors),
    Method("SetBarWidth", TYPE_VOID, nullptr, kWidth),
    Method("SetEndSel", TYPE_VOID),
    Method("SetMaxUndoCount", TYPE_VOID, nullptr, kUndoCount),
    Method("SetSel", TYPE_VOID, nullptr, kSel),
    Method("SetSelText", TYPE_VOID, nullptr, kText),
    Method("SetTabSize", TYPE_VOID, nullptr, kSize),
    Method("SetTextColors", TYPE_VOID, nullptr, kTextColors),
    Method("Undo", TYPE_VOID),
    Event("OnBeginChar", TYPE_INTEGER, "OK CANCEL", kCharParam),
    Event("OnBeginKey", TYPE_INTEGER, "OK CANCEL", kKeyParam),
    kOnButtonRow,
    Event("OnChange", TYPE_VOID),
    Event("OnChangeSel", TYPE_VOID),
    Event("OnDrawKeyword", TYPE_INTEGER, "OK CANCEL", kDrawKeyword),
    Event("OnEndChar", TYPE_VOID, nullptr, kCharParam),
    Event("OnEndKey", TYPE_VOID, nullptr, kKeyParam),
    kOnFocusRow,
    kOnMouseEnterRow,
    kOnMouseExitRow,
    kOnMouseMoveRow,
};
// Catches a missing or extra row, but not two rows that have changed places.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// ---------------------------------------------------------------- shapes of members

void Repaint(P& self)
{
    self.Ctrl().Redraw();
}

// A member that only calls the control, then repaints when asked.
template <void (*Act)(V&, ArgCell*), bool Redraws>
bool Do(P& self, ArgCell* args, void** result)
{
    // The action runs before the repaint so that the new state is what gets drawn. The result is
    // left alone, as these members return nothing.
    Act(self.Ctrl(), args);
    if (Redraws)
        Repaint(self);
    return true;
}

// A member that changes the lines: refused while a keyword is drawn.
template <void (*Act)(V&, ArgCell*), bool Redraws>
bool Edit(P& self, ArgCell* args, void** result)
{
    // The refusal is silent: true ends the call normally and the script runs on, with the lines
    // unchanged. Members that have a result answer false instead, as LoadArray does.
    if (self.IsDrawingKeyword())
        return true;
    return Do<Act, Redraws>(self, args, result);
}

// Taking the getter as a template argument makes a separate plain function for each one, with the
// signature that kHandlers needs. It fits const getters without parameters; those that take an
// index are written out below.
template <int (V::*Get)() const>
bool GetInt(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (self.Ctrl().*Get)());
}

// The same as GetInt for yes-or-no getters, answered through ReturnBool.
template <bool (V::*Get)() const>
bool GetBool(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, (self.Ctrl().*Get)());
}

// Turns an option on for any nonzero argument. It does not look at IsDrawingKeyword, so an option
// that changes the lines must go through Edit instead, as SingleLine does.
template <void (V::*Set)(bool), bool Redraws>
bool Enable(P& self, ArgCell* args, void** result)
{
    (self.Ctrl().*Set)(PObject::GetArgInt(args, 0) != 0);
    // Set in kHandlers for comments, strings and upper words, which are repainted at once; the br
    // tag, indent and find options are not.
    if (Redraws)
        Repaint(self);
    return true;
}

// ---------------------------------------------------------------- the members' actions

void CancelSel(V& c, ArgCell*) { c.CancelSelection(); }
// The second argument arrives as an Integer and any nonzero value checks the line; MarkLine reads
// its own the same way.
void CheckLine(V& c, ArgCell* args) { c.CheckLine(ArgLow32(args, 0), ArgLow32(args, 1) != 0, true); }
void MarkLine(V& c, ArgCell* args) { c.MarkLine(ArgLow32(args, 0), ArgLow32(args, 1) != 0, true); }
void CloseDocument(V& c, ArgCell*) { c.Close(true); }
// This and the other editing commands call the control's own On functions, so a script call takes
// the same path as the control's command and adds nothing to it.
void CopySel(V& c, ArgCell*) { c.OnCopy(); }
void CutSel(V& c, ArgCell*) { c.OnCut(); }
void DeleteSel(V& c, ArgCell*) { c.OnDelete(); }
void DoCancel(V& c, ArgCell*) { c.OnEscape(); }
void DoFind(V& c, ArgCell*) { c.OnFind(); }
void DoGoto(V& c, ArgCell*) { c.OnGoTo(); }
void DoReplace(V& c, ArgCell*) { c.OnReplace(); }
// An action of its own rather than an Enable entry, so that kHandlers can wrap it in Edit and
// refuse it during a keyword draw.
void SingleLine(V& c, ArgCell* args) { c.SetSingleLine(PObject::GetArgInt(args, 0) != 0); }
void NewDocument(V& c, ArgCell*) { c.NewDocument(); }
void PasteSel(V& c, ArgCell*) { c.OnPaste(); }
void ResetKeywords(V& c, ArgCell*) { c.ResetKeywords(); }
void SetAllSel(V& c, ArgCell*) { c.OnSelectAll(); }
void SetBarWidth(V& c, ArgCell* args) { c.SetBarWidth(ArgLow32(args, 0)); }
void SetMaxUndoCount(V& c, ArgCell* args) { c.SetMaxUndoCount(ArgLow32(args, 0)); }
void SetTabSize(V& c, ArgCell* args) { c.SetTabSize(ArgLow32(args, 0)); }
void SetSelText(V& c, ArgCell* args) { c.InsertText(TextArg(args, 0)); }
void UndoStep(V& c, ArgCell*) { c.OnUndo(); }

void SetSel(V& c, ArgCell* args)
{
    // The arguments go on in the order of kSel, including any -1 defaults; just the last one is
    // turned into a bool.
    c.SetSel(ArgLow32(args, 0), ArgLow32(args, 1), ArgLow32(args, 2), ArgLow32(args, 3), ArgLow32(args, 4),
             ArgLow32(args, 5) != 0);
}

void SetEndSel(V& c, ArgCell*)
{
    // Puts the position behind the last character: with 10 lines and 12 characters in the last
    // one, the call is SetSel(9, 12, -1, -1, -1, false). Without lines, last is -1, and the test
    // keeps GetLine from being asked for line -1; the column is then 0.
    int last = c.GetLineCount() - 1;
    c.SetSel(last, last >= 0 ? c.GetLine(last)->GetLength() : 0, -1, -1, -1, false);
}

COLORREF ColorOrKeep(ArgCell* args, int i)
{
    // Names SDK_COLOR_NONE as the fallback, so that a call may leave out some of its colors;
    // NewKeyword, in contrast, uses RequiredColorRef and can end the call there.
    return ColorRefArg(args, i, SDK_COLOR_NONE);
}

void SetBackColors(V& c, ArgCell* args)
{
    c.SetBackColors(ColorOrKeep(args, 0), ColorOrKeep(args, 1), ColorOrKeep(args, 2));
}

void SetBarColors(V& c, ArgCell* args)
{
    c.SetBarColors(ColorOrKeep(args, 0), ColorOrKeep(args, 1), ColorOrKeep(args, 2), ColorOrKeep(args, 3));
}

void SetTextColors(V& c, ArgCell* args)
{
    // Colors are matched by position alone: text, keyword, string, upper, comment, as in
    // kTextColors. Changing the order in one place means changing it in both.
    c.SetTextColors(ColorOrKeep(args, 0), ColorOrKeep(args, 1), ColorOrKeep(args, 2), ColorOrKeep(args, 3),
                    ColorOrKeep(args, 4));
}

// ---------------------------------------------------------------- members with results

bool DoPrint(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().Print());
}

bool FindKeyword(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().FindKeyword(TextArg(args, 0)));
}

bool GetKeyword(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetKeyword(ArgLow32(args, 0)));
}

bool GetSelText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetSelectedText());
}

bool IsLineChecked(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsLineChecked(ArgLow32(args, 0)));
}

bool IsLineMarked(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsLineMarked(ArgLow32(args, 0)));
}

// The Value arguments from first on, in order; null entries when one is
// missing (the check then decided what the call answers).
bool ValueArgs(P& self, ArgCell* args, int first, int count, SValue** values, bool* ok)
{
    // Stops at the first missing argument, so later entries of values are then not set and the
    // caller must not read them.
    for (int i = 0; i < count; i++) {
        bool failed = false;
        // A null object alone does not tell an error from a call that should just end; failed
        // does. The caller returns ok as its own answer, and since ok is written on failure only,
        // callers start it as true.
        PObject* value = RequiredArg(&self, args, first + i, TYPE_VALUE, &failed);
        if (!value) {
            *ok = !failed;
            return false;
        }
        // The cast relies on RequiredArg having been asked for TYPE_VALUE. What is stored is the
        // SValue inside the script object, so setting it changes what the script sees.
        values[i] = static_cast<PObjValue*>(value)->GetValue();
    }
    return true;
}

bool GetSel(P& self, ArgCell* args, void** result)
{
    SValue* values[4];
    bool ok = true;
    // All four are checked before the selection is read, so a call with one missing leaves the
    // others unchanged.
    if (!ValueArgs(self, args, 0, 4, values, &ok))
        return ok;
    int position[4];
    bool atStart = self.Ctrl().GetSelection(&position[0], &position[1], &position[2], &position[3]);
    // Written in parameter order; if the script passes one object for both iLine and iLine2, it
    // ends up with the value for iLine2.
    for (int i = 0; i < 4; i++)
        values[i]->SetInt(position[i]);
    return PObject::ReturnBool(result, atStart);
}

bool PixelToPos(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    // The point is checked before the two Values, so when several arguments are missing it is the
    // first that decides the answer.
    if (!RequiredArg(&self, args, 0, TYPE_POINT_ARG, &failed))
        return !failed;
    SValue* values[2];
    bool ok = true;
    if (!ValueArgs(self, args, 1, 2, values, &ok))
        return ok;
    POINT point = {0, 0};
    // Read after all checks, when args 0 is known to be there.
    ReadPointArg(args, 0, &point);
    int line, col;
    self.Ctrl().PointToPosition(point.x, point.y, true, &line, &col);
    values[0]->SetInt(line);
    values[1]->SetInt(col);
    return true;
}

bool PosToPixel(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    // The point is checked first although it is the last argument, because it receives the result
    // and nothing can be answered without it.
    if (!RequiredArg(&self, args, 2, TYPE_POINT_ARG, &failed))
        return !failed;
    // The result goes into the script's own point object; the method itself returns nothing.
    WritePointArg(args, 2, self.Ctrl().PositionToPoint(ArgLow32(args, 0), ArgLow32(args, 1)));
    return true;
}

bool NewKeyword(P& self, ArgCell* args, void** result)
{
    COLORREF color;
    bool ok = true;
    // The color is settled first; when this check fails, no keyword is added and ok is the answer.
    if (!RequiredColorRef(self, args, 1, &color, &ok))
        return ok;
    bool added = self.Ctrl().NewKeyword(TextArg(args, 0), color, PObject::GetArgInt(args, 2) != 0, ArgLow32(args, 3));
    // Repainted even when the keyword was not added; the new colors would otherwise wait for the
    // next paint.
    Repaint(self);
    return PObject::ReturnBool(result, added);
}

bool LoadArray(P& self, ArgCell* args, void** result)
{
    bool failed = false;
    // Checked before the drawing test, so a missing array is handled the same way during a keyword
    // draw. LoadFile and LoadResource test for drawing first and then do not look at their
    // arguments.
    if (!RequiredArg(&self, args, 0, TYPE_STRINGARRAY, &failed))
        return !failed;
    // The method has a result, so the refusal is answered as false and the script can tell that
    // nothing was loaded.
    if (self.IsDrawingKeyword())
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.Ctrl().LoadArray(StringListArg(args, 0)));
}

// Adapter for the shared LoadFileMember and LoadResourceMember, which know the window just as an
// SWnd. The cast holds because both callers pass self.Ctrl() as that window.
bool LoadStream(SWnd& window, SFile* stream)
{
    return static_cast<V&>(window).LoadFile(stream);
}

bool LoadFile(P& self, ArgCell* args, void** result)
{
    // Tested before the shared loader is called, so the stream is not read at all when the load is
    // refused.
    if (self.IsDrawingKeyword())
        return PObject::ReturnBool(result, false);
    return LoadFileMember(self, self.Ctrl(), args, result, LoadStream);
}

bool LoadResource(P& self, ArgCell* args, void** result)
{
    if (self.IsDrawingKeyword())
        return PObject::ReturnBool(result, false);
    return LoadResourceMember(self, self.Ctrl(), args, result, LoadStream);
}

bool LoadPath(P& self, ArgCell* args, void** result)
{
    if (self.IsDrawingKeyword())
        return PObject::ReturnBool(result, false);
    return PObject::ReturnBool(result, self.Ctrl().LoadPath(TextArg(args, 0)));
}

bool SaveFile(P& self, ArgCell* args, void** result)
{
    // Saving leaves the lines as they are, so neither this nor SavePath is refused during a
    // keyword draw.
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    // Without an open stream nothing is written, and the outcome of the file check becomes the
    // answer of the call.
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return PObject::ReturnBool(result, self.Ctrl().SaveFile(stream));
}

bool SavePath(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().SavePath(TextArg(args, 0)));
}

// Indexed by member number, so entry n serves row n of kRows. Create and Destroy are null here and
// are named by number in kTable instead. Use Edit for an action that changes the lines and Do for
// the rest; the second template argument asks for a repaint after the action.
const PControlMember<P> kHandlers[] = {
    Do<CancelSel, true>,                    // CancelSel
    Do<CheckLine, true>,                    // CheckLine
    Edit<CloseDocument, false>,             // Close
    Do<CopySel, false>,                     // CopySel
    nullptr,                                // Create
    Edit<CutSel, false>,                    // CutSel
    Edit<DeleteSel, false>,                 // DeleteSel
    nullptr,                                // Destroy
    Do<DoCancel, false>,                    // DoCancel
    Do<DoFind, false>,                      // DoFind
    Do<DoGoto, false>,                      // DoGoto
    DoPrint,                                // DoPrint
    Do<DoReplace, false>,                   // DoReplace
    Enable<&V::EnableBrTag, false>,         // EnableBrTag
    Enable<&V::EnableComment, true>,        // EnableComment
    Enable<&V::EnableFindReplaceLocal, false>,
    Enable<&V::EnableIndent, false>,        // EnableIndent
    Edit<SingleLine, true>,                 // EnableSingleLine
    Enable<&V::EnableStrings, true>,        // EnableStrings
    Enable<&V::EnableUpperWords, true>,     // EnableUpperWords
    FindKeyword,
    GetInt<&V::GetBarSpaceWidth>,
    GetInt<&V::GetBarWidth>,
    GetInt<&V::GetCaretColumn>,             // GetCaretChar
    GetInt<&V::GetCaretLine>,
    GetInt<&V::GetCharHeight>,
    GetInt<&V::GetCharWidth>,
    GetKeyword,
    GetInt<&V::GetKeywordCount>,
    GetInt<&V::GetLineCount>,
    GetInt<&V::GetMarginWidth>,
    GetInt<&V::GetMaxFullViewChars>,
    GetInt<&V::GetMaxFullViewLines>,
    GetInt<&V::GetMaxViewChars>,
    GetInt<&V::GetMaxViewLines>,
    GetSel,
    GetSelText,
    GetInt<&V::GetTabSize>,
    GetInt<&V::GetTabWidth>,
    GetBool<&V::IsBrTagEnabled>,
    GetBool<&V::IsCommentEnabled>,
    GetBool<&V::IsIndentEnabled>,
    GetBool<&V::IsFindReplaceLocal>,
    GetBool<&V::IsLoaded>,
    IsLineChecked,
    IsLineMarked,
    GetBool<&V::IsSingleLineEnabled>,
    GetBool<&V::IsStringsEnabled>,
    GetBool<&V::IsUpperWordsEnabled>,
    LoadArray,
    LoadFile,
    LoadPath,
    LoadResource,
    Do<MarkLine, true>,                     // MarkLine
    Edit<NewDocument, false>,               // New
    NewKeyword,
    Edit<PasteSel, false>,                  // PasteSel
    PixelToPos,
    PosToPixel,
    Do<ResetKeywords, true>,                // ResetKeywords
    SaveFile,
    SavePath,
    Do<SetAllSel, false>,                   // SetAllSel
    Do<SetBackColors, true>,                // SetBackColors
    Do<SetBarColors, true>,                 // SetBarColors
    Do<SetBarWidth, true>,                  // SetBarWidth
    Do<SetEndSel, false>,                   // SetEndSel
    Do<SetMaxUndoCount, false>,             // SetMaxUndoCount
    Do<SetSel, false>,                      // SetSel
    Edit<SetSelText, false>,                // SetSelText
    Do<SetTabSize, true>,                   // SetTabSize
    Do<SetTextColors, true>,                // SetTextColors
    Edit<UndoStep, false>,                  // Undo
};
// ON_BEGIN_CHAR is the first event and so equals the number of methods; events have no handler. As
// with kRows, this checks the count and not the order.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BEGIN_CHAR, "one handler per method");

// The numbers of the focus and mouse events, handed to the base class through the constructor; the
// key, character, selection and keyword events are fired by the overrides below.
const PWindowEvents kEvents = MoveEvents(P::ON_FOCUS, P::ON_MOUSE_ENTER, P::ON_MOUSE_EXIT, P::ON_MOUSE_MOVE);

// Called through kTable with the script's request already split into style, rectangle and parent;
// the control gets 0 as its last argument.
bool CreateEditor(SWnd* window, const PCreateRequest& request)
{
    return window->CreateChild(request.style, request.exStyle, request.rect, request.parent, 0);
}

// The character of a character event as a one-character text.
void CharText(int ch, char* text)
{
    // Keeps one byte of the code: 65 gives "A", and 0 gives an empty text. The buffer needs room
    // for two chars.
    text[0] = static_cast<char>(ch);
    text[1] = 0;
}

}  // namespace

PObjVersetta::_PVersettaCtrl::_PVersettaCtrl() : PControlWindow(kEvents) {}

LRESULT PObjVersetta::_PVersettaCtrl::OnScriptMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A caption set from inside the keyword hook would replace the lines
    // being painted.
    if (msg == WM_SETTEXT && IsDrawingKeyword())
        return FALSE;
    return PControlWindow::OnScriptMessage(msg, wParam, lParam);
}

// Returns true to let the key through: when there is no owner to ask, or when the event's result
// is 0. Any other result holds the key back. The shift and ctrl states are not passed on to the
// script.
bool PObjVersetta::_PVersettaCtrl::OnBeginKey(int key, bool shift, bool ctrl)
{
    PObject* owner = Owner();
    return !owner || FireWithResult(owner, P::ON_BEGIN_KEY, 1, key) == 0;
}

// Fired after the fact, so the result is ignored.
void PObjVersetta::_PVersettaCtrl::OnEndKey(int key, bool shift, bool ctrl)
{
    if (PObject* owner = Owner())
        FireWithResult(owner, P::ON_END_KEY, 1, key);
}

// Asks the script in the same way as OnBeginKey, but with the character as text. The text lives in
// a local buffer, which is valid just until this function returns.
bool PObjVersetta::_PVersettaCtrl::OnBeginChar(int ch)
{
    PObject* owner = Owner();
    char text[2];
    CharText(ch, text);
    return !owner || FireTextWithResult(owner, P::ON_BEGIN_CHAR, text) == 0;
}

// Counterpart of OnBeginChar with nothing left to cancel; the result is dropped.
void PObjVersetta::_PVersettaCtrl::OnEndChar(int ch)
{
    char text[2];
    CharText(ch, text);
    if (PObject* owner = Owner())
        FireTextWithResult(owner, P::ON_END_CHAR, text);
}

void PObjVersetta::_PVersettaCtrl::OnChangeSel()
{
    if (PObject* owner = Owner())
        FireWithResult(owner, P::ON_CHANGE_SEL);
}

// Lets the script take part in painting one keyword, given its index, line and column range.
// Returns -1 when a handler ran and answered nonzero, and 0 otherwise, also without an owner.
int PObjVersetta::_PVersettaCtrl::OnDrawKeyword(int keyword, int line, int startCol, int endCol)
{
    PObject* owner = Owner();
    if (!owner)
        return 0;
    SValue result;
    // Starts at 0 so that a handler that sets no answer counts as OK.
    result.SetInt(0);
    // A count and not a flag, because a handler may cause another paint that enters here again.
    // The count then goes from 1 to 2 and back to 1, and the lines stay locked until the outer
    // event has ended.
    m_drawingKeyword++;
    bool fired = PObject::FireEvent(owner, P::ON_DRAW_KEYWORD, &result, 4, int64_t(keyword), int64_t(line),
                                    int64_t(startCol), int64_t(endCol));
    m_drawingKeyword--;
    return fired && result.GetInteger() != 0 ? -1 : 0;
}

// Joins the parts in fixed positions: kRows with the count of all members, kHandlers with the
// count of methods alone, then the functions that make and create the window and the numbers of
// Create and Destroy.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "Versetta", 0x02565253, CATEGORY_CONTROLS, 5, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BEGIN_CHAR,
    MakeControlWindow<P::_PVersettaCtrl>, CreateEditor, P::CREATE, P::DESTROY,
};

// Generates the template's code for this class here. It has to stay below the kTable
// specialization, which must be known before the template is instantiated.
template class PControlClass<PObjVersetta>;
