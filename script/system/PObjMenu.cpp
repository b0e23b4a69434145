#include "PObjMenu.h"

#include <stdint.h>

#include "SdkStartup.h"
#include "SystemClassSupport.h"
#include "WindowHandOver.h"

void PObjMenu::_PMenu::OnCommand(int position, int id)
{
    if (!m_dialogBound)
        PObject::FireEvent(m_owner, ON_SELECT_ITEM, nullptr, 2, (int64_t)position, (int64_t)id);
}

bool PObjMenu::New(bool bar)
{
    if (m_menu)
        return false;
    m_menu = new _PMenu(this);
    HWND owner = GetAppWindowHandle();
    if (bar ? m_menu->CreateBar(owner) : m_menu->CreatePopup(owner))
        return true;
    Close();
    return false;
}

void PObjMenu::Adopt(_PMenu* menu)
{
    Close();
    m_menu = menu;
    if (m_menu)
        m_menu->SetOwner(this);
}

// The SMenu destructor takes the items out before it destroys the menu, so
// child menus of other Menu objects live on.
void PObjMenu::Close()
{
    ForgetMenu(m_menu);
    delete m_menu;
    m_menu = nullptr;
}

namespace {

typedef PObjMenu P;
typedef PObjMenu::_PMenu M;

const PMemberParam kId[] = {Param(TYPE_INTEGER, "id")};
const PMemberParam kEnable[] = {Param(TYPE_INTEGER, "id"), IntParam("enabled", "true", 1, "bool")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
const PMemberParam kInsertItem[] = {
    Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "text"), IntParam("iImg", "-1", -1),
    IntParam("index", "-1", -1), IntParam("data", "0", 0), IntParam("checked", "false", 0, "bool"),
    IntParam("disabled", "false", 0, "bool"),
};
const PMemberParam kInsertMenu[] = {
    Param(TYPE_INTEGER, "id"), Param(TYPE_MENU, "menu"), Param(TYPE_STRING, "text"),
    IntParam("iImg", "-1", -1), IntParam("index", "-1", -1), IntParam("data", "0", 0),
    IntParam("checked", "false", 0, "bool"), IntParam("disabled", "false", 0, "bool"),
};
const PMemberParam kSeparator[] = {IntParam("id", "0", 0), IntParam("index", "-1", -1)};
const PMemberParam kNew[] = {IntParam("winMenu", "false", 0, "bool")};
const PMemberParam kImageList[] = {Param(TYPE_IMAGELIST, "imageList")};
const PMemberParam kCheck[] = {Param(TYPE_INTEGER, "id"), IntParam("checked", "true", 1, "bool")};
const PMemberParam kData[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_INTEGER, "data")};
const PMemberParam kText[] = {Param(TYPE_INTEGER, "id"), Param(TYPE_STRING, "text")};
const PMemberParam kPoint[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
const PMemberParam kSelect[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "id")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Close", TYPE_VOID),                                          // 0
    Method("DeleteItem", TYPE_INTEGER, "bool", kId),                     // 1
    Method("EnableItem", TYPE_VOID, nullptr, kEnable),                   // 2
    Method("GetItemCheck", TYPE_INTEGER, "bool", kId),                   // 3
    Method("GetItemCount", TYPE_INTEGER),                                // 4
    Method("GetItemData", TYPE_INTEGER, nullptr, kId),                   // 5
    Method("GetItemID", TYPE_INTEGER, nullptr, kIndex),                  // 6
    Method("GetItemIndex", TYPE_INTEGER, nullptr, kId),                  // 7
    Method("GetItemText", TYPE_STRING, nullptr, kId),                    // 8
    Method("GetItemTextData", TYPE_STRING, nullptr, kId),                // 9
    Method("InsertItem", TYPE_INTEGER, "bool", kInsertItem),             // 10
    Method("InsertMenu", TYPE_INTEGER, "bool", kInsertMenu),             // 11
    Method("InsertSeparator", TYPE_INTEGER, "bool", kSeparator),         // 12
    Method("IsItemEnabled", TYPE_INTEGER, "bool", kId),                  // 13
    Method("New", TYPE_INTEGER, "bool", kNew),                           // 14
    Method("ResetItems", TYPE_INTEGER, "bool"),                          // 15
    Method("SetImageList", TYPE_VOID, nullptr, kImageList),              // 16
    Method("SetItemCheck", TYPE_VOID, nullptr, kCheck),                  // 17
    Method("SetItemData", TYPE_VOID, nullptr, kData),                    // 18
    Method("SetItemText", TYPE_VOID, nullptr, kText),                    // 19
    Method("SetItemTextData", TYPE_VOID, nullptr, kText),                // 20
    Method("ShowMousePopup", TYPE_INTEGER, "bool"),                      // 21
    Method("ShowPopup", TYPE_INTEGER, "bool", kPoint),                   // 22
    Method("ToggleItemCheck", TYPE_INTEGER, "bool", kId),                // 23
    Event("OnSelectItem", TYPE_VOID, nullptr, kSelect),                  // 24
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

static_assert(P::ON_SELECT_ITEM == kMemberCount - 1, "the event is the last row");

const char* Text(const ArgCell* args, int i)
{
    return PObject::GetArgString(args, i);
}

// Every member but Close, New and SetImageList needs the menu: without it
// the check of the diagnostic build reports, else the member does nothing.
template <bool (*Member)(P& self, M& menu, ArgCell* args, void** result)>
bool WithMenu(P& self, ArgCell* args, void** result)
{
    if (!self.Menu())
        return NotInitialized(&self);
    return Member(self, *self.Menu(), args, result);
}

bool Close(P& self, ArgCell* args, void** result)
{
    self.Close();
    return true;
}

bool DeleteItem(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, menu.RemoveItem(ArgInt32(args, 0)));
}

bool EnableItem(P& self, M& menu, ArgCell* args, void** result)
{
    menu.Enable(ArgInt32(args, 0), PObject::GetArgBool(args, 1));
    return true;
}

bool GetItemCheck(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, menu.IsChecked(ArgInt32(args, 0)));
}

bool GetItemCount(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, menu.GetItemCount());
}

// The user data is a 32-bit value whatever the width of the record's word.
bool GetItemData(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, (int32_t)menu.GetItemData(ArgInt32(args, 0)));
}

bool GetItemID(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, menu.GetItemId(ArgInt32(args, 0)));
}

// Without a menu the answer is -1 like that of an id no item has.
bool GetItemIndex(P& self, ArgCell* args, void** result)
{
    PObject::ReturnInt(result, -1);
    if (!self.Menu())
        return NotInitialized(&self);
    return PObject::ReturnInt(result, self.Menu()->FindItem(ArgInt32(args, 0)));
}

bool GetItemText(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, menu.GetItemText(ArgInt32(args, 0)).GetBuffer());
}

bool GetItemTextData(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, menu.GetItemName(ArgInt32(args, 0)).GetBuffer());
}

bool InsertItem(P& self, M& menu, ArgCell* args, void** result)
{
    bool done = menu.InsertItem(ArgInt32(args, 0), Text(args, 1), ArgInt32(args, 2), ArgInt32(args, 3),
                                (INT_PTR)ArgInt32(args, 4), PObject::GetArgBool(args, 5),
                                PObject::GetArgBool(args, 6));
    return PObject::ReturnBool(result, done);
}

// A menu cannot hold itself: the system would open it inside itself
// without end.
bool InsertMenu(P& self, M& menu, ArgCell* args, void** result)
{
    P* child = ArgAs<P>(args, 1, TYPE_MENU);
    if (!child)
        return MissingObject(&self, 1);
    if (!child->Menu())
        return CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 1);
    if (child->Menu() == &menu)
        return true;
    bool done = menu.InsertPopupItem(ArgInt32(args, 0), child->Menu(), Text(args, 2), ArgInt32(args, 3),
                                     ArgInt32(args, 4), (INT_PTR)ArgInt32(args, 5),
                                     PObject::GetArgBool(args, 6), PObject::GetArgBool(args, 7));
    return PObject::ReturnBool(result, done);
}

bool InsertSeparator(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, menu.InsertSeparator(ArgInt32(args, 0), ArgInt32(args, 1)));
}

// Enabled means selectable; an id no item has is not.
bool IsItemEnabled(P& self, M& menu, ArgCell* args, void** result)
{
    int id = ArgInt32(args, 0);
    return PObject::ReturnBool(result, menu.FindItem(id) >= 0 && !menu.IsDisabled(id));
}

bool New(P& self, ArgCell* args, void** result)
{
    if (self.Menu())
        return CheckFailed(&self, CHECK_OBJECT, RUN_ERROR_ALREADY_INITIALIZED, -1);
    return PObject::ReturnBool(result, self.New(PObject::GetArgBool(args, 0)));
}

bool ResetItems(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, menu.RemoveAllItems());
}

// The list stays the ImageList's: it takes the list back before it goes.
bool SetImageList(P& self, ArgCell* args, void** result)
{
    if (!self.Menu())
        return true;
    HIMAGELIST list = ImageListArg(args, 0);
    self.Menu()->SetImageList(list);
    NoteMenuImageList(self.Menu(), list);
    return true;
}

bool SetItemCheck(P& self, M& menu, ArgCell* args, void** result)
{
    menu.Check(ArgInt32(args, 0), PObject::GetArgBool(args, 1));
    return true;
}

bool SetItemData(P& self, M& menu, ArgCell* args, void** result)
{
    menu.SetItemData(ArgInt32(args, 0), (INT_PTR)ArgInt32(args, 1));
    return true;
}

bool SetItemText(P& self, M& menu, ArgCell* args, void** result)
{
    menu.SetItemText(Text(args, 1), ArgInt32(args, 0));
    return true;
}

bool SetItemTextData(P& self, M& menu, ArgCell* args, void** result)
{
    menu.SetItemName(ArgInt32(args, 0), Text(args, 1));
    return true;
}

bool ShowMousePopup(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, menu.TrackPopupAtCursor(TPM_RIGHTBUTTON, nullptr));
}

bool ShowPopup(P& self, M& menu, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result,
                               menu.TrackPopup(ArgInt32(args, 0), ArgInt32(args, 1), TPM_RIGHTBUTTON, nullptr));
}

bool ToggleItemCheck(P& self, M& menu, ArgCell* args, void** result)
{
    int id = ArgInt32(args, 0);
    if (menu.FindItem(id) < 0)
        return true;
    menu.Check(id, !menu.IsChecked(id));
    return PObject::ReturnBool(result, menu.IsChecked(id));
}

// Events are fired, never called.
bool NoEvent(P& self, ArgCell* args, void** result)
{
    return true;
}

const PMemberFunction<P> kHandlers[] = {
    Close,
    WithMenu<DeleteItem>,
    WithMenu<EnableItem>,
    WithMenu<GetItemCheck>,
    WithMenu<GetItemCount>,
    WithMenu<GetItemData>,
    WithMenu<GetItemID>,
    GetItemIndex,
    WithMenu<GetItemText>,
    WithMenu<GetItemTextData>,
    WithMenu<InsertItem>,
    WithMenu<InsertMenu>,
    WithMenu<InsertSeparator>,
    WithMenu<IsItemEnabled>,
    New,
    WithMenu<ResetItems>,
    SetImageList,
    WithMenu<SetItemCheck>,
    WithMenu<SetItemData>,
    WithMenu<SetItemText>,
    WithMenu<SetItemTextData>,
    WithMenu<ShowMousePopup>,
    WithMenu<ShowPopup>,
    WithMenu<ToggleItemCheck>,
    NoEvent,
};

static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Menu", TYPE_MENU, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
