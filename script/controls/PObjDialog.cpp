/*
 * Describes the script class for dialogs and routes its method calls. Parameter lists feed kRows,
 * which names each method and event with its types and defaults, and kHandlers gives each method
 * its code. Call takes a member index, checks for a usable window unless the method is marked as
 * free of that need, and runs either a handler shared with Control or one of the dialog's own.
 * Event indexes lie after the methods and go to PObject. The object's life is framed by Free,
 * which the constructor, Release and the destructor call.
 */
#include "PObjDialog.h"

#include "ControlClassSupport.h"
#include "DialogMembers.h"
#include "PObjectDefinition.h"
#include "WindowMembers.h"

namespace {

// Short names keep the tables narrow. kSizeType and kPointType carry the extra word because kSize
// and kPoint are parameter lists below.
const ClassTypeCode kInt = TYPE_INTEGER;
const ClassTypeCode kStr = TYPE_STRING;
const ClassTypeCode kVoid = TYPE_VOID;
const ClassTypeCode kDialog = TYPE_DIALOG;
const ClassTypeCode kRect = TYPE_RECTANGLE_ARG;
const ClassTypeCode kSizeType = TYPE_SIZE_ARG;
const ClassTypeCode kPointType = TYPE_POINT_ARG;

// All four arguments can be left out: the rectangles are then null and the two numbers -1.
const PMemberParam kAdjust[] = {NullParam(kRect, "rect"), NullParam(kRect, "rectArea"),
                                IntParam("wrapWidth", "-1", -1), IntParam("heightToAdd", "-1", -1)};
const PMemberParam kShowIfHidden[] = {IntParam("showIfHidden", "true", 1, "bool")};
const PMemberParam kFromParent[] = {IntParam("fromParent", "true", 1, "bool")};
const PMemberParam kItemCount[] = {IntParam("itemCount", "1", 1)};
const PMemberParam kParam[] = {TextParam(kStr, "param", "")};
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kResult[] = {Param(kInt, "result")};
const PMemberParam kColor[] = {Param(TYPE_COLOR, "color")};
const PMemberParam kMargins[] = {Param(kSizeType, "topLeft"), Param(kSizeType, "bottomRight")};
// Shared by the four getters of minimum and maximum size. They return nothing and take a size
// object, while the matching setters take two numbers from kLimits.
const PMemberParam kSize[] = {Param(kSizeType, "size")};
const PMemberParam kRectangle[] = {Param(kRect, "rectangle")};
// One text parameter serves both ways of naming a control, so an identifier is declared as text as
// well.
const PMemberParam kNameOrId[] = {Param(kStr, "nameOrID")};
const PMemberParam kAnyItem[] = {IntParam("anyItemID", "0", 0)};
const PMemberParam kPoint[] = {Param(kPointType, "point")};
// Only company and subKey are required. The first three parameters match kPositions, which the set
// and reset methods use, including the default "Window"; keep them alike so that a script that
// omits windowName means the same window in all three.
const PMemberParam kGetPositions[] = {
    Param(kStr, "company"), Param(kStr, "subKey"), TextParam(kStr, "windowName", "Window"),
    IntParam("ignoreShow", "false", 0, "bool"), IntParam("ignoreMin", "false", 0, "bool"),
    IntParam("ignoreMax", "false", 0, "bool")};
const PMemberParam kIndex[] = {Param(kInt, "index")};
// Reading a status bar text may omit the index and gets item 0; reading a position, or setting
// either, needs the index.
const PMemberParam kIndexDefault[] = {IntParam("index", "0", 0)};
// LoadFile, LoadPath and LoadResource differ only in their first parameter. The other four hold
// argument positions 1 to 4 in each list: objForMsg, parentWnd, popup and param. A change to one
// list belongs in all three.
const PMemberParam kLoadFile[] = {Param(TYPE_FILE, "file"), NullParam(TYPE_POINTER, "objForMsg"),
                                  NullParam(kDialog, "parentWnd"), IntParam("popup", "true", 1, "bool"),
                                  TextParam(kStr, "param", "")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(kStr, "path")};
// The last argument is a hint like "BTN_*", not a default, so the script must give the name.
const PMemberParam kMenuName[] = {Param(kStr, "name", "@menu")};
const PMemberParam kLoadPath[] = {Param(kStr, "path"), NullParam(TYPE_POINTER, "objForMsg"),
                                  NullParam(kDialog, "parentWnd"), IntParam("popup", "true", 1, "bool"),
                                  TextParam(kStr, "param", "")};
const PMemberParam kLoadResource[] = {Param(kStr, "name", "@dialog"), NullParam(TYPE_POINTER, "objForMsg"),
                                      NullParam(kDialog, "parentWnd"), IntParam("popup", "true", 1, "bool"),
                                      TextParam(kStr, "param", "")};
// Only the text is required. The default icon value 48 is 0x30, the same as Win32's
// MB_ICONEXCLAMATION, and the default button value 0 equals MB_OK.
const PMemberParam kMessageBox[] = {Param(kStr, "text"), TextParam(kStr, "title", ""),
                                    IntParam("button", "MB_OK", 0, "MB_*"),
                                    IntParam("icon", "MBI_EXCLAMATION", 48, "MBI_*")};
const PMemberParam kXY[] = {Param(kInt, "x"), Param(kInt, "y")};
// Only the rectangle is required. Styles are given as names separated by spaces, and the default
// includes WS_VISIBLE, so a script that wants a hidden dialog has to pass its own style text.
const PMemberParam kNew[] = {Param(kRect, "rect"), TextParam(kStr, "caption", ""),
                             TextParam(kStr, "style", "WS_VISIBLE WS_CAPTION WS_SYSMENU"),
                             TextParam(kStr, "exStyle", ""), NullParam(kDialog, "parentDlg"),
                             IntParam("popup", "true", 1, "bool")};
const PMemberParam kOptionalRectangle[] = {NullParam(kRect, "rectangle")};
const PMemberParam kPositions[] = {Param(kStr, "company"), Param(kStr, "subKey"),
                                   TextParam(kStr, "windowName", "Window")};
const PMemberParam kWidthHeight[] = {Param(kInt, "width"), Param(kInt, "height")};
const PMemberParam kIsAlways[] = {IntParam("isAlways", "true", 1, "bool")};
// Repeats the default of Control's list, 68, because SetAutoSize is one shared handler for both
// classes.
const PMemberParam kMode[] = {IntParam("mode", "AUTOSIZE_SIZE", 68, "AUTOSIZE_*")};
const PMemberParam kImage[] = {NullParam(TYPE_IMAGE, "image")};
const PMemberParam kDrawMode[] = {IntParam("mode", "DRAW_TOPLEFT", 0, "DRAW_*")};
const PMemberParam kCaption[] = {Param(kStr, "caption")};
const PMemberParam kHeight[] = {Param(kInt, "height")};
// Each limit can be given alone; the one left out arrives as -1. Used by all four setters of
// minimum and maximum size.
const PMemberParam kLimits[] = {IntParam("width", "-1", -1), IntParam("height", "-1", -1)};
const PMemberParam kCursor[] = {NullParam(TYPE_CURSOR, "cursor")};
const PMemberParam kExStyle[] = {Param(kStr, "exStyle")};
const PMemberParam kIcon[] = {Param(TYPE_IMAGE, "icon")};
const PMemberParam kMenu[] = {Param(TYPE_MENU, "menu")};
const PMemberParam kName[] = {Param(kStr, "name")};
const PMemberParam kStatusPos[] = {Param(kInt, "index"), Param(kInt, "x")};
const PMemberParam kStatusText[] = {Param(kInt, "index"), TextParam(kStr, "text", "")};
const PMemberParam kStyle[] = {Param(kStr, "style")};
// SetTimer without arguments passes time 0 and id 0. OnTimer hands the script an id as well, which
// is how several timers can be told apart.
const PMemberParam kTimer[] = {IntParam("time", "0", 0), IntParam("id", "0", 0)};
const PMemberParam kData[] = {Param(kInt, "data")};
const PMemberParam kWidth[] = {Param(kInt, "width")};
const PMemberParam kShow[] = {IntParam("show", "true", 1, "bool")};
const PMemberParam kTask[] = {IntParam("task", "0", 0), IntParam("value", "0", 0)};

// The lists from here on describe what events hand to the script. None has a default, since here
// the program supplies the values and not the script.
const PMemberParam kEventXY[] = {Param(kInt, "x"), Param(kInt, "y")};
const PMemberParam kEventButton[] = {Param(kInt, "btn", "BTN_*"), Param(kInt, "x"), Param(kInt, "y"),
                                     Param(kInt, "xscreen"), Param(kInt, "yscreen")};
const PMemberParam kEventDc[] = {Param(kInt, "hDC")};
const PMemberParam kEventPaths[] = {Param(TYPE_STRINGARRAY, "paths")};
const PMemberParam kEventLost[] = {Param(kInt, "lost", "bool")};
const PMemberParam kEventKey[] = {Param(kInt, "key", "Keyboard._*")};
const PMemberParam kEventParam[] = {Param(kStr, "param")};
const PMemberParam kEventId[] = {Param(kInt, "id")};
const PMemberParam kEventTask[] = {Param(kInt, "task"), Param(kInt, "value")};

}  // namespace

// Methods come first and events after them, and a row's position is its member index. Call relies
// on this split: an index below METHOD_COUNT is looked up in kHandlers, a higher one goes to
// PObject. A new method therefore belongs among the methods, at the same place as its handler and
// enum entry. Events declared with an integer result list the answers a script may give, for
// example OK, CANCEL or QUIT for OnDestroy.
const PMemberRow PObjDialog::kRows[] = {
    Method("AdjustPopupRect", kVoid, nullptr, kAdjust),
    Method("BringToFront", kVoid, nullptr, kShowIfHidden),
    Method("Center", kVoid, nullptr, kFromParent),
    Method("Close", kInt, "bool"),
    Method("CreateStatusBar", kInt, "bool", kItemCount),
    Method("DestroyStatusBar", kVoid),
    Method("DoAppModal", kInt, nullptr, kParam),
    Method("DoModal", kInt, nullptr, kParam),
    Method("Enable", kVoid, nullptr, kEnabled),
    Method("EnableDragFiles", kVoid, nullptr, kEnabled),
    Method("EnableMoveFromMouse", kVoid, nullptr, kEnabled),
    Method("EndModal", kVoid, nullptr, kResult),
    Method("EndModalCancel", kVoid),
    Method("EndModalOk", kVoid),
    Method("GetAutoSize", kInt, "AUTOSIZE_*"),
    Method("GetBackColor", kInt, "bool", kColor),
    Method("GetBackImageDraw", kInt, "DRAW_*"),
    Method("GetCaption", kStr),
    Method("GetCaptionLength", kInt),
    Method("GetClientHeight", kInt),
    Method("GetClientMargins", kInt, "bool", kMargins),
    Method("GetClientMaxSize", kVoid, nullptr, kSize),
    Method("GetClientMinSize", kVoid, nullptr, kSize),
    Method("GetClientRect", kInt, "bool", kRectangle),
    Method("GetClientWidth", kInt),
    Method("GetControl", TYPE_CONTROL, nullptr, kNameOrId),
    Method("GetControlCount", kInt),
    Method("GetExStyle", kStr),
    Method("GetHeight", kInt),
    Method("GetHWND", kInt),
    Method("GetMaxSize", kVoid, nullptr, kSize),
    Method("GetMenu", TYPE_MENU, nullptr, kAnyItem),
    Method("GetMinSize", kVoid, nullptr, kSize),
    Method("GetMouse", kInt, "bool", kPoint),
    Method("GetMouseX", kInt),
    Method("GetMouseY", kInt),
    Method("GetName", kStr),
    Method("GetParent", kDialog),
    Method("GetPopupParent", kDialog),
    Method("GetRect", kInt, "bool", kRectangle),
    Method("GetRegistryPositions", kInt, "bool", kGetPositions),
    Method("GetScreenRect", kInt, "bool", kRectangle),
    Method("GetStatusBarPos", kInt, nullptr, kIndex),
    Method("GetStatusBarText", kStr, nullptr, kIndexDefault),
    Method("GetStyle", kStr),
    Method("GetSubClientRect", kInt, "bool", kRectangle),
    Method("GetToolBar", TYPE_TOOLBAR),
    Method("GetTopParent", kDialog),
    Method("GetTopPopupParent", kDialog),
    Method("GetUserData", kInt),
    Method("GetWidth", kInt),
    Method("GetX", kInt),
    Method("GetY", kInt),
    Method("HasFocus", kInt, "bool"),
    Method("IsEnabled", kInt, "bool"),
    Method("IsMaximized", kInt, "bool"),
    Method("IsMinimized", kInt, "bool"),
    Method("IsModal", kInt, "bool"),
    Method("IsPopup", kInt, "bool"),
    Method("IsVisible", kInt, "bool"),
    Method("LoadFile", kInt, "bool", kLoadFile),
    Method("LoadMenuFile", TYPE_MENU, nullptr, kFile),
    Method("LoadMenuPath", TYPE_MENU, nullptr, kPath),
    Method("LoadMenuResource", TYPE_MENU, nullptr, kMenuName),
    Method("LoadPath", kInt, "bool", kLoadPath),
    Method("LoadResource", kInt, "bool", kLoadResource),
    Method("Maximize", kVoid),
    Method("MessageBox", kInt, "MBA_*", kMessageBox),
    Method("Minimize", kVoid),
    Method("Move", kVoid, nullptr, kXY),
    Method("New", kInt, "bool", kNew),
    Method("PointToClient", kVoid, nullptr, kPoint),
    Method("PointToScreen", kVoid, nullptr, kPoint),
    Method("RectToClient", kVoid, nullptr, kRectangle),
    Method("RectToScreen", kVoid, nullptr, kRectangle),
    Method("Redraw", kVoid, nullptr, kOptionalRectangle),
    Method("ResetRegistryPositions", kInt, "bool", kPositions),
    Method("Resize", kVoid, nullptr, kWidthHeight),
    Method("Restore", kVoid),
    Method("SetAlwaysOnTop", kVoid, nullptr, kIsAlways),
    Method("SetAutoSize", kVoid, nullptr, kMode),
    Method("SetBackColor", kVoid, nullptr, kColor),
    Method("SetBackImage", kVoid, nullptr, kImage),
    Method("SetBackImageDraw", kVoid, nullptr, kDrawMode),
    Method("SetCaption", kVoid, nullptr, kCaption),
    Method("SetClientHeight", kVoid, nullptr, kHeight),
    Method("SetClientMaxSize", kVoid, nullptr, kLimits),
    Method("SetClientMinSize", kVoid, nullptr, kLimits),
    Method("SetClientSize", kVoid, nullptr, kWidthHeight),
    Method("SetClientWidth", kVoid, nullptr, kWidth),
    Method("SetCursor", kVoid, nullptr, kCursor),
    Method("SetExStyle", kVoid, nullptr, kExStyle),
    Method("SetFocus", kVoid),
    Method("SetHeight", kVoid, nullptr, kHeight),
    Method("SetIcon", kInt, "bool", kIcon),
    Method("SetMaxSize", kVoid, nullptr, kLimits),
    Method("SetMenu", kInt, "bool", kMenu),
    Method("SetMinSize", kVoid, nullptr, kLimits),
    Method("SetMouse", kVoid, nullptr, kXY),
    Method("SetName", kVoid, nullptr, kName),
    Method("SetRect", kVoid, nullptr, kRectangle),
    Method("SetRegistryPositions", kInt, "bool", kPositions),
    Method("SetStatusBarPos", kVoid, nullptr, kStatusPos),
    Method("SetStatusBarText", kVoid, nullptr, kStatusText),
    Method("SetStyle", kVoid, nullptr, kStyle),
    Method("SetTimer", kVoid, nullptr, kTimer),
    Method("SetUserData", kVoid, nullptr, kData),
    Method("SetWidth", kVoid, nullptr, kWidth),
    Method("Show", kVoid, nullptr, kShow),
    Method("ShowCursor", kVoid, nullptr, kShow),
    Method("Task", kVoid, nullptr, kTask),
    Event("OnBeginMoveWithMouse", kInt, "OK CANCEL", kEventXY),
    Event("OnButton", kVoid, nullptr, kEventButton),
    Event("OnCancel", kInt, "OK CANCEL"),
    Event("OnCreate", kInt, "OK CANCEL"),
    Event("OnDestroy", kInt, "OK CANCEL QUIT"),
    Event("OnDraw", kVoid, nullptr, kEventDc),
    Event("OnDropFiles", kVoid, nullptr, kEventPaths),
    Event("OnEndMoveWithMouse", kVoid),
    Event("OnFocus", kVoid, nullptr, kEventLost),
    Event("OnKey", kVoid, nullptr, kEventKey),
    Event("OnKeyFromChild", kVoid, nullptr, kEventKey),
    Event("OnLoad", kVoid, nullptr, kEventParam),
    Event("OnMaximize", kVoid),
    Event("OnMinimize", kVoid),
    Event("OnModal", kInt, "OK CANCEL", kEventParam),
    Event("OnMouseEnter", kVoid, nullptr, kEventXY),
    Event("OnMouseExit", kVoid),
    Event("OnMouseMove", kVoid, nullptr, kEventXY),
    Event("OnMove", kVoid),
    Event("OnOk", kInt, "OK CANCEL"),
    Event("OnParentSize", kVoid),
    Event("OnRestore", kVoid),
    Event("OnSelectMenuItem", kVoid, nullptr, kEventId),
    Event("OnShutdown", kVoid),
    Event("OnSize", kVoid),
    Event("OnTask", kVoid, nullptr, kEventTask),
    Event("OnTimer", kVoid, nullptr, kEventId),
};
// Checks the number of rows only; the order has to be kept by hand.
static_assert(sizeof(PObjDialog::kRows) / sizeof(PObjDialog::kRows[0]) == PObjDialog::MEMBER_COUNT,
              "one row per member");

namespace {

// A method's handler: shared with Control (over the window), or the
// Dialog's own; free says the method works without a window.
struct Handler {
    // Takes the window by reference, so it can run only once Call has found a usable window.
    PWindowMember shared;
    // Takes the dialog object instead and gets no window argument, which is what allows some of
    // these to run without one.
    PDialogMember own;
    // When true, Call skips the window check, and the handler itself has to cope with a null
    // window.
    bool free;
};

using namespace dialogmembers;
namespace wm = windowmembers;

// Sets free to false in every case, because Call dereferences the window for a shared handler. The
// wm:: prefix in the table shows which entries these are.
constexpr Handler W(PWindowMember shared) { return Handler{shared, nullptr, false}; }
// For the dialog's own methods that need a window; the script gets the NotInitialized answer
// without one.
constexpr Handler D(PDialogMember own) { return Handler{nullptr, own, false}; }
// Inside PObjDialog's methods a plain Free() still means the class's own method, since class scope
// is searched first; this helper only builds table entries.
constexpr Handler Free(PDialogMember own) { return Handler{nullptr, own, true}; }

// The entry at a member index must belong to the row at the same index in kRows: 2 is Center, 8 is
// Enable. Six entries are free: New and the three dialog loads, which have to work before there is
// a window, and GetName and SetName. The menu loads are not among them and need a window. Center
// and Show use the dialog's own versions, although Control has members with the same names.
const Handler kHandlers[] = {
    D(AdjustPopupRect), D(BringToFront), D(Center), D(Close), D(CreateStatusBar), D(DestroyStatusBar),
    D(DoAppModal), D(DoModal), W(wm::Enable), D(EnableDragFiles), D(EnableMoveFromMouse), D(EndModal),
    D(EndModalCancel), D(EndModalOk), W(wm::GetAutoSize), W(wm::GetBackColor), W(wm::GetBackImageDraw), W(wm::GetCaption),
    W(wm::GetCaptionLength), W(wm::GetClientHeight), D(GetClientMargins), D(GetClientMaxSize),
    D(GetClientMinSize), W(wm::GetClientRect), W(wm::GetClientWidth), D(GetControl), D(GetControlCount),
    W(wm::GetExStyle), W(wm::GetHeight), W(wm::GetHWND), D(GetMaxSize), D(GetMenu), D(GetMinSize),
    W(wm::GetMouse), W(wm::GetMouseX), W(wm::GetMouseY), Free(GetName), D(GetParent), D(GetPopupParent),
    W(wm::GetRect), D(GetRegistryPositions), W(wm::GetScreenRect), D(GetStatusBarPos), D(GetStatusBarText),
    W(wm::GetStyle), D(GetSubClientRect), D(GetToolBar), D(GetTopParent), D(GetTopPopupParent),
    W(wm::GetUserData), W(wm::GetWidth), W(wm::GetX), W(wm::GetY), W(wm::HasFocus), W(wm::IsEnabled),
    D(IsMaximized), D(IsMinimized), D(IsModal), D(IsPopup), W(wm::IsVisible), Free(LoadFile), D(LoadMenuFile),
    D(LoadMenuPath), D(LoadMenuResource), Free(LoadPath), Free(LoadResource), D(Maximize), D(MessageBox), D(Minimize),
    W(wm::Move), Free(New), W(wm::PointToClient), W(wm::PointToScreen), W(wm::RectToClient),
    W(wm::RectToScreen), W(wm::Redraw), D(ResetRegistryPositions), W(wm::Resize), D(Restore),
    D(SetAlwaysOnTop), W(wm::SetAutoSize), W(wm::SetBackColor), W(wm::SetBackImage), W(wm::SetBackImageDraw), W(wm::SetCaption),
    W(wm::SetClientHeight), D(SetClientMaxSize), D(SetClientMinSize), W(wm::SetClientSize),
    W(wm::SetClientWidth), W(wm::SetCursor), W(wm::SetExStyle), W(wm::SetFocus), W(wm::SetHeight),
    D(SetIcon), D(SetMaxSize), D(SetMenu), D(SetMinSize), W(wm::SetMouse), Free(SetName), W(wm::SetRect),
    D(SetRegistryPositions), D(SetStatusBarPos), D(SetStatusBarText), W(wm::SetStyle), D(SetTimer),
    W(wm::SetUserData), W(wm::SetWidth), D(Show), W(wm::ShowCursor), D(Task),
};
// Call checks an index against METHOD_COUNT alone, so a shorter table would be read past its end.
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == PObjDialog::METHOD_COUNT, "one handler per method");

}  // namespace

// The members get their values before the body runs, so Free starts from a null window and tool
// bar and a false loaded flag.
PObjDialog::PObjDialog(PObjectDefinition* definition)
    : PObject(definition), m_window(nullptr), m_loaded(false), m_toolBar(nullptr)
{
    Free();
}

// Free has already run in the constructor, and perhaps in Release, so it has to accept an object
// with nothing left to free.
PObjDialog::~PObjDialog()
{
    Free();
}

PObject* PObjDialog::NewInstance(PObjectDefinition* definition)
{
    return new PObjDialog(definition);
}

// Answers null both for a handle with no window object and for a window of another kind, such as a
// button: dynamic_cast gives null for a null pointer and for a wrong type alike. Callers must test
// the result.
PObjDialog* PObjDialog::FromHandle(HWND handle)
{
    _PDialog* window = dynamic_cast<_PDialog*>(SWnd::FromHandle(handle));
    return window ? window->GetDialog() : nullptr;
}

// Can be asked at any time; a dialog without a window object answers a null handle.
HWND PObjDialog::GetHandle() const
{
    return m_window ? m_window->GetHandle() : nullptr;
}

bool PObjDialog::Release()
{
    // The dialog's own state goes first, while the base part is still intact.
    Free();
    return PObject::Release();
}

// Example: index 8 is Enable, whose entry has a shared handler and is not free. Without a usable
// window the call ends in NotInitialized; with one, the handler gets this object, the window and
// the arguments. The caller is passed on only for indexes that PObject handles.
bool PObjDialog::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    if (memberIndex >= METHOD_COUNT)
        return PObject::Call(memberIndex, args, result, caller);
    const Handler& handler = kHandlers[memberIndex];
    // Free entries pass even when m_window is null, so nothing below may use the window before the
    // kind of handler is known.
    if (!handler.free && !HasUsableWindow(m_window))
        return NotInitialized(this);
    // The dereference is valid because no shared entry is marked free, so the check above has been
    // passed.
    if (handler.shared)
        return handler.shared(*this, *m_window, args, result);
    if (handler.own)
        return handler.own(*this, args, result);
    // Reached only by an entry with neither handler, which would count as done and write no
    // result. The table has no such entry now.
    return true;
}
