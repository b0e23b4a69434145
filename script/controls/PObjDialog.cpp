#include "PObjDialog.h"

#include "ControlClassSupport.h"
#include "DialogMembers.h"
#include "PObjectDefinition.h"
#include "WindowMembers.h"

namespace {

const ClassTypeCode INT = TYPE_INTEGER;
const ClassTypeCode STR = TYPE_STRING;
const ClassTypeCode VOI = TYPE_VOID;
const ClassTypeCode DLG = TYPE_DIALOG;
const ClassTypeCode RC1 = TYPE_RECTANGLE_ARG;
const ClassTypeCode SZ1 = TYPE_SIZE_ARG;
const ClassTypeCode PT1 = TYPE_POINT_ARG;

const PMemberParam kAdjust[] = {NullParam(RC1, "rect"), NullParam(RC1, "rectArea"),
                                IntParam("wrapWidth", "-1", -1), IntParam("heightToAdd", "-1", -1)};
const PMemberParam kShowIfHidden[] = {IntParam("showIfHidden", "true", 1, "bool")};
const PMemberParam kFromParent[] = {IntParam("fromParent", "true", 1, "bool")};
const PMemberParam kItemCount[] = {IntParam("itemCount", "1", 1)};
const PMemberParam kParam[] = {TextParam(STR, "param", "")};
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kResult[] = {Param(INT, "result")};
const PMemberParam kColor[] = {Param(TYPE_COLOR_ARG, "color")};
const PMemberParam kMargins[] = {Param(SZ1, "topLeft"), Param(SZ1, "bottomRight")};
const PMemberParam kSize[] = {Param(SZ1, "size")};
const PMemberParam kRectangle[] = {Param(RC1, "rectangle")};
const PMemberParam kNameOrId[] = {Param(STR, "nameOrID")};
const PMemberParam kAnyItem[] = {IntParam("anyItemID", "0", 0)};
const PMemberParam kPoint[] = {Param(PT1, "point")};
const PMemberParam kGetPositions[] = {
    Param(STR, "company"), Param(STR, "subKey"), TextParam(STR, "windowName", "Window"),
    IntParam("ignoreShow", "false", 0, "bool"), IntParam("ignoreMin", "false", 0, "bool"),
    IntParam("ignoreMax", "false", 0, "bool")};
const PMemberParam kIndex[] = {Param(INT, "index")};
const PMemberParam kIndexDefault[] = {IntParam("index", "0", 0)};
const PMemberParam kLoadFile[] = {Param(TYPE_FILE, "file"), NullParam(TYPE_POINTER, "objForMsg"),
                                  NullParam(DLG, "parentWnd"), IntParam("popup", "true", 1, "bool"),
                                  TextParam(STR, "param", "")};
const PMemberParam kFile[] = {Param(TYPE_FILE, "file")};
const PMemberParam kPath[] = {Param(STR, "path")};
const PMemberParam kMenuName[] = {Param(STR, "name", "@menu")};
const PMemberParam kLoadPath[] = {Param(STR, "path"), NullParam(TYPE_POINTER, "objForMsg"),
                                  NullParam(DLG, "parentWnd"), IntParam("popup", "true", 1, "bool"),
                                  TextParam(STR, "param", "")};
const PMemberParam kLoadResource[] = {Param(STR, "name", "@dialog"), NullParam(TYPE_POINTER, "objForMsg"),
                                      NullParam(DLG, "parentWnd"), IntParam("popup", "true", 1, "bool"),
                                      TextParam(STR, "param", "")};
const PMemberParam kMessageBox[] = {Param(STR, "text"), TextParam(STR, "title", ""),
                                    IntParam("button", "MB_OK", 0, "MB_*"),
                                    IntParam("icon", "MBI_EXCLAMATION", 48, "MBI_*")};
const PMemberParam kXY[] = {Param(INT, "x"), Param(INT, "y")};
const PMemberParam kNew[] = {Param(RC1, "rect"), TextParam(STR, "caption", ""),
                             TextParam(STR, "style", "WS_VISIBLE WS_CAPTION WS_SYSMENU"),
                             TextParam(STR, "exStyle", ""), NullParam(DLG, "parentDlg"),
                             IntParam("popup", "true", 1, "bool")};
const PMemberParam kOptionalRectangle[] = {NullParam(RC1, "rectangle")};
const PMemberParam kPositions[] = {Param(STR, "company"), Param(STR, "subKey"),
                                   TextParam(STR, "windowName", "Window")};
const PMemberParam kWidthHeight[] = {Param(INT, "width"), Param(INT, "height")};
const PMemberParam kIsAlways[] = {IntParam("isAlways", "true", 1, "bool")};
const PMemberParam kMode[] = {IntParam("mode", "AUTOSIZE_SIZE", 68, "AUTOSIZE_*")};
const PMemberParam kImage[] = {NullParam(TYPE_IMAGE, "image")};
const PMemberParam kDrawMode[] = {IntParam("mode", "DRAW_TOPLEFT", 0, "DRAW_*")};
const PMemberParam kCaption[] = {Param(STR, "caption")};
const PMemberParam kHeight[] = {Param(INT, "height")};
const PMemberParam kLimits[] = {IntParam("width", "-1", -1), IntParam("height", "-1", -1)};
const PMemberParam kCursor[] = {NullParam(TYPE_CURSOR, "cursor")};
const PMemberParam kExStyle[] = {Param(STR, "exStyle")};
const PMemberParam kIcon[] = {Param(TYPE_IMAGE, "icon")};
const PMemberParam kMenu[] = {Param(TYPE_MENU, "menu")};
const PMemberParam kName[] = {Param(STR, "name")};
const PMemberParam kStatusPos[] = {Param(INT, "index"), Param(INT, "x")};
const PMemberParam kStatusText[] = {Param(INT, "index"), TextParam(STR, "text", "")};
const PMemberParam kStyle[] = {Param(STR, "style")};
const PMemberParam kTimer[] = {IntParam("time", "0", 0), IntParam("id", "0", 0)};
const PMemberParam kData[] = {Param(INT, "data")};
const PMemberParam kWidth[] = {Param(INT, "width")};
const PMemberParam kShow[] = {IntParam("show", "true", 1, "bool")};
const PMemberParam kTask[] = {IntParam("task", "0", 0), IntParam("value", "0", 0)};

const PMemberParam kEventXY[] = {Param(INT, "x"), Param(INT, "y")};
const PMemberParam kEventButton[] = {Param(INT, "btn", "BTN_*"), Param(INT, "x"), Param(INT, "y"),
                                     Param(INT, "xscreen"), Param(INT, "yscreen")};
const PMemberParam kEventDc[] = {Param(INT, "hDC")};
const PMemberParam kEventPaths[] = {Param(TYPE_STRINGARRAY, "paths")};
const PMemberParam kEventLost[] = {Param(INT, "lost", "bool")};
const PMemberParam kEventKey[] = {Param(INT, "key", "Keyboard._*")};
const PMemberParam kEventParam[] = {Param(STR, "param")};
const PMemberParam kEventId[] = {Param(INT, "id")};
const PMemberParam kEventTask[] = {Param(INT, "task"), Param(INT, "value")};

}  // namespace

const PMemberRow PObjDialog::kRows[] = {
    Method("AdjustPopupRect", VOI, nullptr, kAdjust),
    Method("BringToFront", VOI, nullptr, kShowIfHidden),
    Method("Center", VOI, nullptr, kFromParent),
    Method("Close", INT, "bool"),
    Method("CreateStatusBar", INT, "bool", kItemCount),
    Method("DestroyStatusBar", VOI),
    Method("DoAppModal", INT, nullptr, kParam),
    Method("DoModal", INT, nullptr, kParam),
    Method("Enable", VOI, nullptr, kEnabled),
    Method("EnableDragFiles", VOI, nullptr, kEnabled),
    Method("EnableMoveFromMouse", VOI, nullptr, kEnabled),
    Method("EndModal", VOI, nullptr, kResult),
    Method("EndModalCancel", VOI),
    Method("EndModalOk", VOI),
    Method("GetAutoSize", INT, "AUTOSIZE_*"),
    Method("GetBackColor", INT, "bool", kColor),
    Method("GetBackImageDraw", INT, "DRAW_*"),
    Method("GetCaption", STR),
    Method("GetCaptionLength", INT),
    Method("GetClientHeight", INT),
    Method("GetClientMargins", INT, "bool", kMargins),
    Method("GetClientMaxSize", VOI, nullptr, kSize),
    Method("GetClientMinSize", VOI, nullptr, kSize),
    Method("GetClientRect", INT, "bool", kRectangle),
    Method("GetClientWidth", INT),
    Method("GetControl", TYPE_CONTROL, nullptr, kNameOrId),
    Method("GetControlCount", INT),
    Method("GetExStyle", STR),
    Method("GetHeight", INT),
    Method("GetHWND", INT),
    Method("GetMaxSize", VOI, nullptr, kSize),
    Method("GetMenu", TYPE_MENU, nullptr, kAnyItem),
    Method("GetMinSize", VOI, nullptr, kSize),
    Method("GetMouse", INT, "bool", kPoint),
    Method("GetMouseX", INT),
    Method("GetMouseY", INT),
    Method("GetName", STR),
    Method("GetParent", DLG),
    Method("GetPopupParent", DLG),
    Method("GetRect", INT, "bool", kRectangle),
    Method("GetRegistryPositions", INT, "bool", kGetPositions),
    Method("GetScreenRect", INT, "bool", kRectangle),
    Method("GetStatusBarPos", INT, nullptr, kIndex),
    Method("GetStatusBarText", STR, nullptr, kIndexDefault),
    Method("GetStyle", STR),
    Method("GetSubClientRect", INT, "bool", kRectangle),
    Method("GetToolBar", TYPE_TOOLBAR),
    Method("GetTopParent", DLG),
    Method("GetTopPopupParent", DLG),
    Method("GetUserData", INT),
    Method("GetWidth", INT),
    Method("GetX", INT),
    Method("GetY", INT),
    Method("HasFocus", INT, "bool"),
    Method("IsEnabled", INT, "bool"),
    Method("IsMaximized", INT, "bool"),
    Method("IsMinimized", INT, "bool"),
    Method("IsModal", INT, "bool"),
    Method("IsPopup", INT, "bool"),
    Method("IsVisible", INT, "bool"),
    Method("LoadFile", INT, "bool", kLoadFile),
    Method("LoadMenuFile", TYPE_MENU, nullptr, kFile),
    Method("LoadMenuPath", TYPE_MENU, nullptr, kPath),
    Method("LoadMenuResource", TYPE_MENU, nullptr, kMenuName),
    Method("LoadPath", INT, "bool", kLoadPath),
    Method("LoadResource", INT, "bool", kLoadResource),
    Method("Maximize", VOI),
    Method("MessageBox", INT, "MBA_*", kMessageBox),
    Method("Minimize", VOI),
    Method("Move", VOI, nullptr, kXY),
    Method("New", INT, "bool", kNew),
    Method("PointToClient", VOI, nullptr, kPoint),
    Method("PointToScreen", VOI, nullptr, kPoint),
    Method("RectToClient", VOI, nullptr, kRectangle),
    Method("RectToScreen", VOI, nullptr, kRectangle),
    Method("Redraw", VOI, nullptr, kOptionalRectangle),
    Method("ResetRegistryPositions", INT, "bool", kPositions),
    Method("Resize", VOI, nullptr, kWidthHeight),
    Method("Restore", VOI),
    Method("SetAlwaysOnTop", VOI, nullptr, kIsAlways),
    Method("SetAutoSize", VOI, nullptr, kMode),
    Method("SetBackColor", VOI, nullptr, kColor),
    Method("SetBackImage", VOI, nullptr, kImage),
    Method("SetBackImageDraw", VOI, nullptr, kDrawMode),
    Method("SetCaption", VOI, nullptr, kCaption),
    Method("SetClientHeight", VOI, nullptr, kHeight),
    Method("SetClientMaxSize", VOI, nullptr, kLimits),
    Method("SetClientMinSize", VOI, nullptr, kLimits),
    Method("SetClientSize", VOI, nullptr, kWidthHeight),
    Method("SetClientWidth", VOI, nullptr, kWidth),
    Method("SetCursor", VOI, nullptr, kCursor),
    Method("SetExStyle", VOI, nullptr, kExStyle),
    Method("SetFocus", VOI),
    Method("SetHeight", VOI, nullptr, kHeight),
    Method("SetIcon", INT, "bool", kIcon),
    Method("SetMaxSize", VOI, nullptr, kLimits),
    Method("SetMenu", INT, "bool", kMenu),
    Method("SetMinSize", VOI, nullptr, kLimits),
    Method("SetMouse", VOI, nullptr, kXY),
    Method("SetName", VOI, nullptr, kName),
    Method("SetRect", VOI, nullptr, kRectangle),
    Method("SetRegistryPositions", INT, "bool", kPositions),
    Method("SetStatusBarPos", VOI, nullptr, kStatusPos),
    Method("SetStatusBarText", VOI, nullptr, kStatusText),
    Method("SetStyle", VOI, nullptr, kStyle),
    Method("SetTimer", VOI, nullptr, kTimer),
    Method("SetUserData", VOI, nullptr, kData),
    Method("SetWidth", VOI, nullptr, kWidth),
    Method("Show", VOI, nullptr, kShow),
    Method("ShowCursor", VOI, nullptr, kShow),
    Method("Task", VOI, nullptr, kTask),
    Event("OnBeginMoveWithMouse", INT, "OK CANCEL", kEventXY),
    Event("OnButton", VOI, nullptr, kEventButton),
    Event("OnCancel", INT, "OK CANCEL"),
    Event("OnCreate", INT, "OK CANCEL"),
    Event("OnDestroy", INT, "OK CANCEL QUIT"),
    Event("OnDraw", VOI, nullptr, kEventDc),
    Event("OnDropFiles", VOI, nullptr, kEventPaths),
    Event("OnEndMoveWithMouse", VOI),
    Event("OnFocus", VOI, nullptr, kEventLost),
    Event("OnKey", VOI, nullptr, kEventKey),
    Event("OnKeyFromChild", VOI, nullptr, kEventKey),
    Event("OnLoad", VOI, nullptr, kEventParam),
    Event("OnMaximize", VOI),
    Event("OnMinimize", VOI),
    Event("OnModal", INT, "OK CANCEL", kEventParam),
    Event("OnMouseEnter", VOI, nullptr, kEventXY),
    Event("OnMouseExit", VOI),
    Event("OnMouseMove", VOI, nullptr, kEventXY),
    Event("OnMove", VOI),
    Event("OnOk", INT, "OK CANCEL"),
    Event("OnParentSize", VOI),
    Event("OnRestore", VOI),
    Event("OnSelectMenuItem", VOI, nullptr, kEventId),
    Event("OnShutdown", VOI),
    Event("OnSize", VOI),
    Event("OnTask", VOI, nullptr, kEventTask),
    Event("OnTimer", VOI, nullptr, kEventId),
};
static_assert(sizeof(PObjDialog::kRows) / sizeof(PObjDialog::kRows[0]) == PObjDialog::MEMBER_COUNT,
              "one row per member");

namespace {

// A method's handler: shared with Control (over the window), or the
// Dialog's own; free says the method works without a window.
struct Handler {
    PWindowMember shared;
    PDialogMember own;
    bool free;
};

using namespace dialogmembers;
namespace wm = windowmembers;

constexpr Handler W(PWindowMember shared) { return Handler{shared, nullptr, false}; }
constexpr Handler D(PDialogMember own) { return Handler{nullptr, own, false}; }
constexpr Handler Free(PDialogMember own) { return Handler{nullptr, own, true}; }
// A method whose classes (Image, Menu, ToolBar) have nothing to give yet.
constexpr Handler None() { return Handler{nullptr, nullptr, false}; }

const Handler kHandlers[] = {
    D(AdjustPopupRect), D(BringToFront), D(Center), D(Close), D(CreateStatusBar), D(DestroyStatusBar),
    D(DoAppModal), D(DoModal), W(wm::Enable), D(EnableDragFiles), D(EnableMoveFromMouse), D(EndModal),
    D(EndModalCancel), D(EndModalOk), W(wm::GetAutoSize), W(wm::GetBackColor), None(), W(wm::GetCaption),
    W(wm::GetCaptionLength), W(wm::GetClientHeight), D(GetClientMargins), D(GetClientMaxSize),
    D(GetClientMinSize), W(wm::GetClientRect), W(wm::GetClientWidth), D(GetControl), D(GetControlCount),
    W(wm::GetExStyle), W(wm::GetHeight), W(wm::GetHWND), D(GetMaxSize), None(), D(GetMinSize),
    W(wm::GetMouse), W(wm::GetMouseX), W(wm::GetMouseY), Free(GetName), D(GetParent), D(GetPopupParent),
    W(wm::GetRect), D(GetRegistryPositions), W(wm::GetScreenRect), D(GetStatusBarPos), D(GetStatusBarText),
    W(wm::GetStyle), D(GetSubClientRect), None(), D(GetTopParent), D(GetTopPopupParent),
    W(wm::GetUserData), W(wm::GetWidth), W(wm::GetX), W(wm::GetY), W(wm::HasFocus), W(wm::IsEnabled),
    D(IsMaximized), D(IsMinimized), D(IsModal), D(IsPopup), W(wm::IsVisible), Free(LoadFile), D(LoadMenu),
    D(LoadMenu), D(LoadMenu), Free(LoadPath), Free(LoadResource), D(Maximize), D(MessageBox), D(Minimize),
    W(wm::Move), Free(New), W(wm::PointToClient), W(wm::PointToScreen), W(wm::RectToClient),
    W(wm::RectToScreen), W(wm::Redraw), D(ResetRegistryPositions), W(wm::Resize), D(Restore),
    D(SetAlwaysOnTop), W(wm::SetAutoSize), W(wm::SetBackColor), None(), None(), W(wm::SetCaption),
    W(wm::SetClientHeight), D(SetClientMaxSize), D(SetClientMinSize), W(wm::SetClientSize),
    W(wm::SetClientWidth), W(wm::SetCursor), W(wm::SetExStyle), W(wm::SetFocus), W(wm::SetHeight),
    D(SetIcon), D(SetMaxSize), D(SetMenu), D(SetMinSize), W(wm::SetMouse), Free(SetName), W(wm::SetRect),
    D(SetRegistryPositions), D(SetStatusBarPos), D(SetStatusBarText), W(wm::SetStyle), D(SetTimer),
    W(wm::SetUserData), W(wm::SetWidth), D(Show), W(wm::ShowCursor), D(Task),
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == PObjDialog::METHOD_COUNT, "one handler per method");

}  // namespace

PObjDialog::PObjDialog(PObjectDefinition* definition)
    : PObject(definition), m_window(nullptr), m_loaded(false)
{
    Free();
}

PObjDialog::~PObjDialog()
{
    Free();
}

PObject* PObjDialog::NewInstance(PObjectDefinition* definition)
{
    return new PObjDialog(definition);
}

PObjDialog* PObjDialog::FromHandle(HWND handle)
{
    _PDialog* window = dynamic_cast<_PDialog*>(SWnd::FromHandle(handle));
    return window ? window->GetDialog() : nullptr;
}

HWND PObjDialog::GetHandle() const
{
    return m_window ? m_window->GetHandle() : nullptr;
}

bool PObjDialog::Release()
{
    Free();
    return PObject::Release();
}

bool PObjDialog::Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller)
{
    if (memberIndex >= METHOD_COUNT)
        return PObject::Call(memberIndex, args, result, caller);
    const Handler& handler = kHandlers[memberIndex];
    if (!handler.free && !HasUsableWindow(m_window))
        return NotInitialized(this);
    if (handler.shared)
        return handler.shared(*this, *m_window, args, result);
    if (handler.own)
        return handler.own(*this, args, result);
    return true;
}
