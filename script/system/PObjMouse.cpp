#include "PObjMouse.h"

#include "PObjPoint.h"
#include "SKeyboard.h"
#include "SWndApp.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjMouse P;

const PMemberParam kPoint[] = {Param(TYPE_POINT, "point")};
const PMemberParam kSet[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
const PMemberParam kVisible[] = {IntParam("visible", "true", 1, "bool")};
const PMemberParam kEvent[] = {
    Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y"), Param(TYPE_INTEGER, "btn"),
};

constexpr PMemberRow Event(const char* name)
{
    return PMemberRow{ROW_EVENT, name, TYPE_VOID, nullptr, 3, kEvent};
}

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("CancelCapture", TYPE_INTEGER, "bool"),               // 0
    Method("Capture", TYPE_INTEGER, "bool"),                     // 1
    Method("DoLeftClick", TYPE_VOID),                            // 2
    Method("DoLeftDoubleClick", TYPE_VOID),                      // 3
    Method("DoLeftDown", TYPE_VOID),                             // 4
    Method("DoLeftUp", TYPE_VOID),                               // 5
    Method("DoMiddleClick", TYPE_VOID),                          // 6
    Method("DoMiddleDoubleClick", TYPE_VOID),                    // 7
    Method("DoMiddleDown", TYPE_VOID),                           // 8
    Method("DoMiddleUp", TYPE_VOID),                             // 9
    Method("DoRightClick", TYPE_VOID),                           // 10
    Method("DoRightDoubleClick", TYPE_VOID),                     // 11
    Method("DoRightDown", TYPE_VOID),                            // 12
    Method("DoRightUp", TYPE_VOID),                              // 13
    Method("Get", TYPE_INTEGER, "bool", kPoint),                 // 14
    Method("GetX", TYPE_INTEGER),                                // 15
    Method("GetY", TYPE_INTEGER),                                // 16
    Method("IsLeftButton", TYPE_INTEGER, "bool"),                // 17
    Method("IsMiddleButton", TYPE_INTEGER, "bool"),              // 18
    Method("IsRightButton", TYPE_INTEGER, "bool"),               // 19
    Method("Set", TYPE_VOID, nullptr, kSet),                     // 20
    Method("ShowCursor", TYPE_VOID, nullptr, kVisible),          // 21
    Event("OnCancelCapture"),                                    // 22
    Event("OnReleaseCapture"),                                   // 23
    Event("OnUpdateCapture"),                                    // 24
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

static_assert(P::ON_UPDATE_CAPTURE == kMemberCount - 1, "events are the last rows");

POINT CursorPosition()
{
    POINT at = {0, 0};
    ::GetCursorPos(&at);
    return at;
}

bool CancelCapture(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, EndDragCapture());
}

bool Capture(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, BeginDragCapture(self.GetTarget(), true, true));
}

bool DoLeftClick(P& self, ArgCell* args, void** result)
{
    SKeyboard::LeftClick();
    return true;
}

bool DoLeftDoubleClick(P& self, ArgCell* args, void** result)
{
    SKeyboard::LeftDoubleClick();
    return true;
}

bool DoLeftDown(P& self, ArgCell* args, void** result)
{
    SKeyboard::LeftDown();
    return true;
}

bool DoLeftUp(P& self, ArgCell* args, void** result)
{
    SKeyboard::LeftUp();
    return true;
}

bool DoMiddleClick(P& self, ArgCell* args, void** result)
{
    SKeyboard::MiddleClick();
    return true;
}

bool DoMiddleDoubleClick(P& self, ArgCell* args, void** result)
{
    SKeyboard::MiddleDoubleClick();
    return true;
}

bool DoMiddleDown(P& self, ArgCell* args, void** result)
{
    SKeyboard::MiddleDown();
    return true;
}

bool DoMiddleUp(P& self, ArgCell* args, void** result)
{
    SKeyboard::MiddleUp();
    return true;
}

bool DoRightClick(P& self, ArgCell* args, void** result)
{
    SKeyboard::RightClick();
    return true;
}

bool DoRightDoubleClick(P& self, ArgCell* args, void** result)
{
    SKeyboard::RightDoubleClick();
    return true;
}

bool DoRightDown(P& self, ArgCell* args, void** result)
{
    SKeyboard::RightDown();
    return true;
}

bool DoRightUp(P& self, ArgCell* args, void** result)
{
    SKeyboard::RightUp();
    return true;
}

bool Get(P& self, ArgCell* args, void** result)
{
    PObjPoint* point = ArgAs<PObjPoint>(args, 0, TYPE_POINT);
    if (!point)
        return MissingObject(&self, 0);
    POINT at = CursorPosition();
    point->Pair() = PointPair{(int32_t)at.x, (int32_t)at.y};
    return PObject::ReturnBool(result, true);
}

bool GetX(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, CursorPosition().x);
}

bool GetY(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, CursorPosition().y);
}

bool IsLeftButton(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, SKeyboard::IsKeyDown(VK_LBUTTON));
}

bool IsMiddleButton(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, SKeyboard::IsKeyDown(VK_MBUTTON));
}

bool IsRightButton(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, SKeyboard::IsKeyDown(VK_RBUTTON));
}

bool Set(P& self, ArgCell* args, void** result)
{
    ::SetCursorPos(ArgInt32(args, 0), ArgInt32(args, 1));
    return true;
}

bool ShowCursor(P& self, ArgCell* args, void** result)
{
    SKeyboard::ShowCursor(PObject::GetArgBool(args, 0));
    return true;
}

bool NoEvent(P& self, ArgCell* args, void** result)
{
    return true;
}

const PMemberFunction<P> kHandlers[] = {
    CancelCapture, Capture, DoLeftClick, DoLeftDoubleClick, DoLeftDown, DoLeftUp,
    DoMiddleClick, DoMiddleDoubleClick, DoMiddleDown, DoMiddleUp, DoRightClick,
    DoRightDoubleClick, DoRightDown, DoRightUp, Get, GetX, GetY, IsLeftButton,
    IsMiddleButton, IsRightButton, Set, ShowCursor, NoEvent, NoEvent, NoEvent,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

PObjMouse::PObjMouse(PObjectDefinition* definition) : PValueClass(definition), m_window(this)
{
    m_window.SetOwner(this);
    m_window.CreateMessageWindow();
}

PObjMouse::~PObjMouse()
{
    m_window.Destroy();
}

// The capture's notices become the object's events: moves and the release
// in the hidden window's client coordinates, a lost capture at the cursor in
// the application window's.
LRESULT PObjMouse::_PWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    int64_t button = (int64_t)(uint32_t)wParam;
    switch (msg) {
    case SWM_CAPTURE_MOVE:
    case SWM_CAPTURE_DROP: {
        int row = msg == SWM_CAPTURE_MOVE ? ON_UPDATE_CAPTURE : ON_RELEASE_CAPTURE;
        int64_t x = (int16_t)LOWORD(lParam);
        int64_t y = (int16_t)HIWORD(lParam);
        PObject::FireEvent(m_mouse, row, nullptr, 3, x, y, button);
        break;
    }
    case SWM_CAPTURE_LOST: {
        POINT at = CursorPosition();
        ::ScreenToClient(GetAppWindowHandle(), &at);
        PObject::FireEvent(m_mouse, ON_CANCEL_CAPTURE, nullptr, 3, (int64_t)(int16_t)at.x,
                           (int64_t)(int16_t)at.y, button);
        break;
    }
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Mouse", 0x024D4F55, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
