/*
 * Wraps a Win32 menu and hangs a heap record with id, data, name and picture on the items it
 * inserts, through the item's data word. Lookups by id scan the positions for a matching record,
 * and the state, text and removal methods build on that scan. A locked set of live record
 * addresses tells these records from foreign data words. Pictures go to the system as bitmaps on
 * 32-bit screens and are drawn through OnMeasureItem and OnDrawItem in pop-ups on shallower ones.
 */
#include "SMenu.h"

#include <unordered_set>

#include "SdkStartup.h"

int SMenu::s_popupX = 0;
int SMenu::s_popupY = 0;
int SMenu::s_popupKeys = 0;

namespace {

// Every live item record, so that a data word arriving with a menu message
// is only read as a record when one of our menus put it there. Menus may be
// made on any SDK thread.
SRWLOCK g_recordLock = SRWLOCK_INIT;
// Made with the first record and never deleted, so that menus destroyed late in the process can
// still unregister their records.
std::unordered_set<const void*>* g_records = nullptr;

void RegisterRecord(const void* record)
{
    AcquireSRWLockExclusive(&g_recordLock);
    if (!g_records)
        g_records = new std::unordered_set<const void*>();
    g_records->insert(record);
    ReleaseSRWLockExclusive(&g_recordLock);
}

void UnregisterRecord(const void* record)
{
    AcquireSRWLockExclusive(&g_recordLock);
    if (g_records)
        g_records->erase(record);
    ReleaseSRWLockExclusive(&g_recordLock);
}

// Compares the address only and never reads through it, so a stale or foreign pointer can be asked
// about. The shared lock lets several threads ask at once.
bool IsRegistered(const void* record)
{
    AcquireSRWLockShared(&g_recordLock);
    bool found = g_records && g_records->count(record) != 0;
    ReleaseSRWLockShared(&g_recordLock);
    return found;
}

bool IsDeepScreen()
{
    return GetScreenDepth() >= 32;
}

MENUITEMINFOA ItemInfo(UINT mask)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

}  // namespace

SMenu::SMenu()
    : imageList(nullptr), iconWidth(0), iconHeight(0), ownerWindow(nullptr), handle(nullptr), isBar(0)
{
    // These are shared by all menus, so constructing any SMenu clears the position and keys of the
    // last pop-up.
    s_popupX = s_popupY = s_popupKeys = 0;
}

SMenu::~SMenu()
{
    Destroy();
}

void SMenu::Destroy()
{
    if (handle) {
        // Must come before DestroyMenu: the records are reached only through the items, and
        // DestroyMenu would also destroy submenus still attached, which belong to other SMenu
        // objects.
        RemoveAllItems();
        DestroyMenu(handle);
    }
    handle = nullptr;
    isBar = 0;
}

bool SMenu::Create(HWND owner, bool bar)
{
    Destroy();
    handle = bar ? CreateMenu() : CreatePopupMenu();
    if (!handle)
        return false;
    ownerWindow = owner;
    isBar = bar ? 1 : 0;
    MENUINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = MIM_STYLE;
    // With this style a choice reaches the owner as WM_MENUCOMMAND with the item's position, not
    // as WM_COMMAND with its id; GetItemId turns the position into the id.
    info.dwStyle = MNS_NOTIFYBYPOS;
    SetMenuInfo(handle, &info);
    return true;
}

bool SMenu::CreatePopup(HWND owner)
{
    return Create(owner, false);
}

bool SMenu::CreateBar(HWND owner)
{
    return Create(owner, true);
}

void SMenu::SetImageList(HIMAGELIST list)
{
    imageList = list;
    iconWidth = iconHeight = 0;
    // On failure the list and both sizes are reset together, because an iconWidth above 0
    // elsewhere means that this menu has pictures. The list is not destroyed here; it stays the
    // caller's.
    if (!list || !ImageList_GetIconSize(list, &iconWidth, &iconHeight)) {
        imageList = nullptr;
        iconWidth = iconHeight = 0;
    }
}

// ---------------------------------------------------------------- records

SMenu::_SItem* SMenu::FromItemData(ULONG_PTR data)
{
    _SItem* record = reinterpret_cast<_SItem*>(data);
    // The registry is asked before anything reads the record, as the data word may come from a
    // menu of another kind.
    return record && IsRegistered(record) ? record : nullptr;
}

void SMenu::FreeRecord(_SItem* record)
{
    if (!record)
        return;
    // Unregistered before the delete, so the set does not hold the address of freed memory.
    // Callers take the item out of the menu first, since it still uses the bitmap.
    UnregisterRecord(record);
    if (record->bitmap)
        DeleteObject(record->bitmap);
    delete record;
}

SMenu::_SItem* SMenu::RecordAt(int position) const
{
    if (!handle)
        return nullptr;
    MENUITEMINFOA info = ItemInfo(MIIM_DATA);
    if (!GetMenuItemInfoA(handle, UINT(position), TRUE, &info))
        return nullptr;
    return FromItemData(info.dwItemData);
}

SMenu::_SItem* SMenu::GetItemRecord(int id) const
{
    int position = FindItem(id);
    return position < 0 ? nullptr : RecordAt(position);
}

// With duplicate ids the first position wins. The result holds only until items are inserted or
// removed.
int SMenu::FindItem(int id) const
{
    int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        _SItem* record = RecordAt(i);
        if (record && record->id == id)
            return i;
    }
    return -1;
}

int SMenu::GetItemId(int position) const
{
    _SItem* record = RecordAt(position);
    // 0 stands for no record as well as for an item whose id is 0.
    return record ? record->id : 0;
}

int SMenu::GetItemCount() const
{
    if (!handle)
        return 0;
    int count = GetMenuItemCount(handle);
    // The system answers -1 on failure, which would upset the loops and the range check in
    // InsertRecord.
    return count < 0 ? 0 : count;
}

// ---------------------------------------------------------------- inserting

bool SMenu::PreparePicture(_SItem* record, bool ownerDrawn)
{
    // False means an item without a picture, which is inserted all the same.
    if (record->imageIndex == -1 || !record->image.FromImageList(record->imageIndex, imageList))
        return false;
    if (!IsDeepScreen()) {
        // Below 32 bits the picture is brought to 16 bits, with colour 0 left transparent.
        if (record->image.GetColorDepth() != 16)
            record->image.SetColorDepth(16);
        record->image.SetTransparentColor(0);
    }
    record->image.SetDrawMode(DRAW_MIDDLERIGHT);
    // Only items drawn by the system need a bitmap handle. The record owns it, and FreeRecord
    // deletes it.
    if (!ownerDrawn)
        record->bitmap = record->image.GetHBitmap();
    return true;
}

bool SMenu::InsertRecord(_SItem* record, const char* text, HMENU child, int position, bool checked,
                         bool disabled)
{
    int count = GetItemCount();
    // Positions out of range append: in a menu of 3 items both -1 and 7 become 3.
    if (position < 0 || position > count)
        position = count;
    // Systems since Vista take 32-bit item bitmaps; shallower screens get
    // the pictures drawn by the menu itself.
    bool ownerDrawn = !isBar && !IsDeepScreen();
    MENUITEMINFOA info = ItemInfo(0);
    info.wID = UINT(record->id);
    info.dwItemData = reinterpret_cast<ULONG_PTR>(record);
    if (record->separator) {
        // A separator takes no text, state or picture, but keeps its id and record so that it can
        // be found and removed like other items.
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
        info.fType = MFT_SEPARATOR;
    } else {
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_BITMAP | (child ? MIIM_SUBMENU : 0);
        info.dwTypeData = const_cast<char*>(text ? text : "");
        info.fState = (checked ? MFS_CHECKED : 0) | (disabled ? MF_GRAYED : 0);
        info.hSubMenu = child;
        info.hbmpItem = ownerDrawn ? HBMMENU_CALLBACK : nullptr;
        bool picture = PreparePicture(record, ownerDrawn);
        if (picture && !ownerDrawn)
            info.hbmpItem = record->bitmap;
        // An item without a picture in a pop-up that has pictures keeps an
        // empty picture slot: the menu puts every text right of the slot,
        // and a row measured without it would cut its text's end.
        if (!picture && !isBar && iconWidth > 0)
            info.hbmpItem = HBMMENU_CALLBACK;
    }
    // Registered before the insertion, so a menu message sent during it already finds the record.
    // If the insertion fails, FreeRecord takes it out again.
    RegisterRecord(record);
    if (!InsertMenuItemA(handle, UINT(position), TRUE, &info)) {
        FreeRecord(record);
        return false;
    }
    return true;
}

static SMenu::_SItem* NewRecord(SMenu* menu, int id, INT_PTR data, int imageIndex, bool separator)
{
    SMenu::_SItem* record = new SMenu::_SItem();
    record->menu = menu;
    record->id = id;
    record->data = data;
    // Every negative index becomes -1, the one value PreparePicture treats as no picture.
    record->imageIndex = imageIndex < 0 ? -1 : imageIndex;
    record->bitmap = nullptr;
    record->separator = separator ? 1 : 0;
    return record;
}

bool SMenu::InsertItem(int id, const char* text, int imageIndex, int position, INT_PTR data, bool checked,
                       bool disabled)
{
    if (!handle)
        return false;
    // Items of a menu bar never get a picture, whatever index is passed.
    _SItem* record = NewRecord(this, id, data, isBar ? -1 : imageIndex, false);
    return InsertRecord(record, text, nullptr, position, checked, disabled);
}

bool SMenu::InsertPopupItem(int id, SMenu* child, const char* text, int imageIndex, int position, INT_PTR data,
                            bool checked, bool disabled)
{
    if (!handle || !child || !child->handle)
        return false;
    _SItem* record = NewRecord(this, id, data, isBar ? -1 : imageIndex, false);
    // The item keeps the child's menu handle, not the SMenu. A child that is created again has a
    // new handle, which must be set with SetItemPopup.
    return InsertRecord(record, text, child->handle, position, checked, disabled);
}

bool SMenu::InsertSeparator(int id, int position)
{
    if (!handle || isBar)
        return false;
    return InsertRecord(NewRecord(this, id, 0, -1, true), nullptr, nullptr, position, false, false);
}

// ---------------------------------------------------------------- removing

bool SMenu::RemoveItem(int id)
{
    int position = FindItem(id);
    if (position < 0)
        return false;
    // Fetched before the removal, after which this position names the next item. It is freed only
    // once the removal succeeds, so an item that stays keeps a valid record.
    _SItem* record = RecordAt(position);
    // RemoveMenu leaves a pop-up item's menu alive; its SMenu owns it.
    if (!RemoveMenu(handle, UINT(position), MF_BYPOSITION))
        return false;
    FreeRecord(record);
    return true;
}

bool SMenu::RemoveAllItems()
{
    if (!handle)
        return false;
    // Takes the first item each time, as the rest move up. An item that has no record or cannot be
    // removed ends the loop, which would otherwise never finish.
    while (GetItemCount() > 0) {
        _SItem* record = RecordAt(0);
        if (!record || !RemoveMenu(handle, 0, MF_BYPOSITION))
            return false;
        FreeRecord(record);
    }
    return true;
}

// ---------------------------------------------------------------- item state

int SMenu::SetItemInfo(int id, MENUITEMINFOA* info)
{
    int position = FindItem(id);
    if (position < 0)
        return -1;
    // Three answers: -1 for no such item, 0 when the system refuses, 1 when done. SetItemPopup
    // accepts only 1, SetItemText also 0.
    return SetMenuItemInfoA(handle, UINT(position), TRUE, info) ? 1 : 0;
}

bool SMenu::SetItemPopup(SMenu* child, int id)
{
    MENUITEMINFOA info = ItemInfo(MIIM_SUBMENU);
    info.hSubMenu = child ? child->handle : nullptr;
    return SetItemInfo(id, &info) == 1;
}

bool SMenu::SetItemText(const char* text, int id)
{
    MENUITEMINFOA info = ItemInfo(MIIM_STRING);
    info.dwTypeData = const_cast<char*>(text ? text : "");
    return SetItemInfo(id, &info) >= 0;  // once the item exists, whatever the system answers
}

SString SMenu::GetItemText(int id) const
{
    SString text("");
    int position = FindItem(id);
    if (position < 0)
        return text;
    MENUITEMINFOA info = ItemInfo(MIIM_STRING);
    // Asked without a buffer first, the system only fills in the length. For a text of 4
    // characters, cch comes back as 4, and the second call passes 5 to leave room for the
    // terminator.
    if (!GetMenuItemInfoA(handle, UINT(position), TRUE, &info) || info.cch == 0)
        return text;
    SArray<char> buffer;
    buffer.Resize(int(info.cch) + 1, false);
    info.dwTypeData = buffer.GetBuffer();
    info.cch += 1;
    if (GetMenuItemInfoA(handle, UINT(position), TRUE, &info))
        text.Set(buffer.GetBuffer(), int(strnlen(buffer.GetBuffer(), size_t(buffer.GetCount()))));
    return text;
}

static UINT ItemState(HMENU menu, int position)
{
    MENUITEMINFOA info = ItemInfo(MIIM_STATE);
    // A failed query gives 0, which reads as unchecked and enabled.
    return GetMenuItemInfoA(menu, UINT(position), TRUE, &info) ? info.fState : 0;
}

bool SMenu::IsChecked(int id) const
{
    int position = FindItem(id);
    return position >= 0 && (ItemState(handle, position) & MFS_CHECKED) != 0;
}

void SMenu::Check(int id, bool on)
{
    int position = FindItem(id);
    if (position >= 0)
        CheckMenuItem(handle, UINT(position), MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
}

void SMenu::Enable(int id, bool on)
{
    int position = FindItem(id);
    if (position >= 0)
        EnableMenuItem(handle, UINT(position), MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

bool SMenu::IsDisabled(int id) const
{
    int position = FindItem(id);
    return position >= 0 && (ItemState(handle, position) & MF_GRAYED) != 0;
}

void SMenu::SetItemData(int id, INT_PTR value)
{
    // The caller's value lives in the record because the item's own data word holds the pointer to
    // that record.
    if (_SItem* record = GetItemRecord(id))
        record->data = value;
}

INT_PTR SMenu::GetItemData(int id) const
{
    _SItem* record = GetItemRecord(id);
    return record ? record->data : 0;
}

void SMenu::SetItemName(int id, const char* text)
{
    if (_SItem* record = GetItemRecord(id))
        record->name = text ? text : "";
}

SString SMenu::GetItemName(int id) const
{
    _SItem* record = GetItemRecord(id);
    return record ? record->name : SString("");
}

// ---------------------------------------------------------------- showing

bool SMenu::TrackPopup(int x, int y, UINT flags, HWND owner)
{
    if (!handle || isBar)
        return false;
    // Stored before the call because TrackPopupMenu returns only when the menu has closed, while
    // messages are handled during it.
    s_popupX = x;
    s_popupY = y;
    // Shift counts 1 and Ctrl 2, so both together give 3, as held when the menu opens.
    s_popupKeys = ((GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0) | ((GetKeyState(VK_CONTROL) & 0x8000) ? 2 : 0);
    // Only zero or not zero is passed on: a command id asked for with TPM_RETURNCMD becomes plain
    // true.
    return TrackPopupMenu(handle, flags, x, y, 0, owner ? owner : ownerWindow, nullptr) != 0;
}

bool SMenu::TrackPopupAtCursor(UINT flags, HWND owner)
{
    POINT point = {};
    ::GetCursorPos(&point);
    return TrackPopup(point.x, point.y, flags, owner);
}

// ---------------------------------------------------------------- owner drawing

bool SMenu::OnMeasureItem(_SItem* item, MEASUREITEMSTRUCT* measure)
{
    // An item without a picture is still measured when the menu has icons, which keeps its slot as
    // wide as the others.
    if (!item || !measure || (!item->image.HasImage() && iconWidth <= 0))
        return false;
    measure->itemWidth = UINT(iconWidth + 4);
    int menuHeight = GetSystemMetrics(SM_CYMENU);
    // The taller of the icon and the system's menu height: icons of 16 by 16 with a menu height of
    // 20 give a slot 20 wide and 20 high.
    measure->itemHeight = UINT(menuHeight > iconHeight ? menuHeight : iconHeight);
    return true;
}

bool SMenu::OnDrawItem(_SItem* item, DRAWITEMSTRUCT* draw)
{
    if (!item || !draw)
        return false;
    // The empty slot of an item without a picture.
    if (!item->image.HasImage())
        return iconWidth > 0;
    Gdiplus::Graphics graphics(draw->hDC);
    const RECT& r = draw->rcItem;
    // Takes width and height, not right and bottom edges: a slot from (4, 2) to (20, 18) becomes
    // 4, 2, 16, 16. The picture sits in it as the draw mode from PreparePicture says.
    Gdiplus::Rect dest(r.left, r.top, r.right - r.left, r.bottom - r.top);
    item->image.Draw(nullptr, &dest, nullptr, &graphics);
    return true;
}
