/*
 * Edits a menu file as a tree whose top level is the menu bar and whose branches are the menus its
 * items open. An item's fields live in a record, found by the key its tree item carries. The file
 * is flat: menus are numbered, and an item names the menu it opens by number. Loading follows
 * these links, first collecting records and places and then filling the tree; saving walks the
 * tree and hands out new numbers. Loading, commands and drops keep the same limits: no separator
 * on the bar or as a parent, and no level beyond kMaxDepth. The test window reads back what saving
 * writes.
 */
#include "PMenuEditor.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ControlCatalogue.h"
#include "IdeHost.h"
#include "PResourceText.h"
#include "SFileMem.h"
#include "SKeyboard.h"
#include "SStringArray.h"

namespace {

const int kTreeId = 1;
enum { ICON_ITEM = 0, ICON_PARENT = 1, ICON_SEPARATOR = 2 };
const int kIconIds[] = {178, 179, 180};
// Eight em-dashes of the ANSI code page.
const char kSeparatorLabel[] = "\x97\x97\x97\x97\x97\x97\x97\x97";

// Names an item's section by menu and place, both counted from 0: the third item of menu 1 is
// "1:2". BuildTree and SaveFile must both use this form.
std::string ItemSection(int menu, int item)
{
    return std::to_string(menu) + ":" + std::to_string(item);
}

// A separator shows the dashes whatever its text holds, and a text without a buffer shows as
// empty, so the tree is not handed a null label.
const char* LabelOf(const PMenuEditor::_PItem& item)
{
    return item.separator ? kSeparatorLabel : (item.text.GetBuffer() ? item.text.GetBuffer() : "");
}

}  // namespace

const char PMenuEditor::kMagic[] = "MIVOKA MENU 1.0.0.0";

PMenuEditor::PMenuEditor(IdeHost* host)
    : PPanelEditor(host, &m_tree, kTreeId, kIconIds, 3), m_nextKey(1), m_dropped(0), m_testWindow(nullptr)
{
}

PMenuEditor::~PMenuEditor()
{
    // All this happens before the body ends, while m_tree and m_items still exist and the
    // overrides here can still be called.
    DeletePropertyCtrl();
    Clear();
    Destroy();
}

// ---------------------------------------------------------------- window

void PMenuEditor::OnTreeSelected(HTREEITEM item)
{
    ShowProperties(GetItem(item));
}

bool PMenuEditor::OnTreeDrop(STreeDropRecord* record)
{
    // Any modifier key held at the moment of the drop turns it into a drop beside the target.
    return OnDrop(record, SKeyboard::GetModifiers() != SKeyboard::SC_NONE);
}

// ---------------------------------------------------------------- records

PMenuEditor::_PItem* PMenuEditor::GetItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    auto found = m_items.find(m_tree.GetItemData(item));
    return found == m_items.end() ? nullptr : found->second.get();
}

// The map owns the record, and the pointer returned stays valid while the map grows, since only
// the unique_ptr is moved. It ends when the key is erased.
PMenuEditor::_PItem* PMenuEditor::NewRecord()
{
    int key = m_nextKey++;
    _PItem* record = new _PItem();
    record->key = key;
    m_items[key].reset(record);
    return record;
}

// Takes a record already made by NewRecord. On failure the record is erased too, so the caller
// must not use its pointer after a null result.
HTREEITEM PMenuEditor::InsertRecord(_PItem* record, HTREEITEM parent, int icon)
{
    HTREEITEM item = m_tree.InsertItem(LabelOf(*record), icon, icon, parent, nullptr, record->key);
    if (!item) {
        m_items.erase(record->key);
        return nullptr;
    }
    record->treeItem = item;
    return item;
}

void PMenuEditor::ReplaceTreeItem(HTREEITEM oldItem, HTREEITEM newItem)
{
    // SaveFile finds records by their treeItem, so a handle that has been replaced must be updated
    // here.
    for (auto& entry : m_items) {
        if (entry.second->treeItem == oldItem)
            entry.second->treeItem = newItem;
    }
}

void PMenuEditor::OnTreeDeleted(const STreeDeleteRecord* record)
{
    if (record)
        m_items.erase(record->data);
}

void PMenuEditor::Clear()
{
    // The records go first: the tree reports selections while it empties.
    m_items.clear();
    if (m_tree.GetHandle())
        m_tree.DeleteAllItems();
    ShowProperties(nullptr);
}

int PMenuEditor::LevelOf(HTREEITEM item) const
{
    return m_tree.GetItemLevel(item);
}

// Counts the levels below an item by walking the items that follow it until the level is back at 0
// or no item is left. An item without children gives 0, one whose child has a child gives 2.
// OnDrop adds this to the level the item would land on.
int PMenuEditor::BranchHeight(HTREEITEM item) const
{
    int level = 0, deepest = 0;
    for (HTREEITEM next = m_tree.GetFollowingItem(item, &level); next && level > 0;
         next = m_tree.GetFollowingItem(next, &level)) {
        if (level > deepest)
            deepest = level;
    }
    return deepest;
}

void PMenuEditor::ResetIcon(HTREEITEM item)
{
    // Only an item left without children goes back to the plain icon, so callers may pass a former
    // parent, or null, without checking.
    if (item && !m_tree.GetChildItem(item))
        m_tree.SetItemImage(item, ICON_ITEM, 2);
}

// ---------------------------------------------------------------- the file

bool PMenuEditor::LoadFile(SFile* stream)
{
    // From here to SetLoaded(true) the editor counts as not loaded, so a failure at any step
    // leaves it empty and in that state.
    Clear();
    SetLoaded(false);
    SetModified(false);
    m_dropped = 0;
    PIniIndex ini;
    if (!presourcetext::ReadDocument(stream, kMagic, &ini))
        return false;
    // Every menu and every item has a section of its own.
    size_t sections = ini.GetSectionCount();
    int menuCount = 0;
    if (!presourcetext::ReadCount(ini, "", "count", sections, &menuCount))
        return false;
    std::vector<int> counts(size_t(menuCount), 0);
    size_t total = 0;
    for (int m = 0; m < menuCount; m++) {
        if (!presourcetext::ReadCount(ini, std::to_string(m).c_str(), "count", sections, &counts[size_t(m)]))
            return false;
        // As each item needs a section, the sum of all counts cannot exceed the number of
        // sections. The check comes before the reserve and the build, so a file with inflated
        // counts is refused before memory is taken for its items.
        total += size_t(counts[size_t(m)]);
        if (total > sections)
            return false;
    }
    m_items.reserve(total);
    // The tree lays its items out again once drawing is back on; it is
    // painted at the next message turn like any window made invalid, not
    // inside the load (a paint measures every item's text again).
    bool redraw = m_tree.SetRedraw(false, false);
    bool built = BuildTree(ini, menuCount, counts.data());
    m_tree.SetRedraw(redraw, false);
    if (redraw)
        m_tree.Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // BuildTree may have put in part of the items before it failed, so records and tree are
    // emptied together.
    if (!built || ini.HeldUnwritableText()) {
        Clear();
        return false;
    }
    SetLoaded(true);
    if (m_dropped > 0 && m_host) {
        SString notice;
        notice.Format("The menu file held %d links or items that a program cannot load; they were left out.",
                      m_dropped);
        m_host->SetStatusText(notice.GetBuffer());
    }
    return true;
}

// The bar's items in order, each followed at once by the menu it opens.
// Each menu is attached once: a second link to it, a link back up the chain
// and a link beyond the deepest level open nothing, and a separator on the
// bar is left out, as a program could load none of them.
bool PMenuEditor::BuildTree(const PIniIndex& ini, int menuCount, const int* counts)
{
    // A file without menus is valid and gives an empty tree; without this return, attached[0]
    // below would lie outside the vector.
    if (menuCount == 0)
        return true;
    struct Frame {
        int menu;
        int next;
        int parent;
        int level;
    };
    std::vector<_PPlace> places;
    std::vector<char> attached(size_t(menuCount), 0);
    // Menu 0 is the bar and counts as attached from the start. A link to it is not followed
    // either, since only targets above 0 open a menu.
    attached[0] = 1;
    // A stack of its own replaces recursion. With item 0:0 opening menu 1, the frame of menu 1 is
    // pushed on top, so 1:0, 1:1 and so on are handled before 0:1.
    std::vector<Frame> stack = {{0, 0, -1, 0}};
    while (!stack.empty()) {
        Frame frame = stack.back();
        if (frame.next >= counts[frame.menu]) {
            stack.pop_back();
            continue;
        }
        // The step to the next item is made on the stack before anything can skip this one, so
        // each continue still moves on. The frame itself is a copy, because the push at the end of
        // the loop may move the stack's storage.
        stack.back().next++;
        int s = ini.FindSection(ItemSection(frame.menu, frame.next).c_str());
        bool separator = ini.GetFlag(s, "separator");
        if (separator && frame.level == 0) {
            m_dropped++;
            continue;
        }
        int target = separator ? 0 : ini.GetInt(s, "menu");
        bool opens = target > 0 && target < menuCount;
        // A refused link costs only the link: the item stays as a plain one and is counted for the
        // notice. As a menu is attached at most once, links that form a circle cannot keep the
        // loop running.
        if (opens && (attached[size_t(target)] || frame.level >= kMaxDepth)) {
            m_dropped++;
            opens = false;
        }
        _PItem* record = NewRecord();
        record->name = ini.GetString(s, "name");
        record->separator = separator ? 1 : 0;
        record->text = ini.GetString(s, "text");
        record->tip = ini.GetString(s, "tip");
        record->image = ini.GetString(s, "image");
        // A name that is not an image name is emptied and counted among the dropped links and
        // items, while the rest of the item is kept.
        if (!record->image.IsEmpty() && !presourcetext::IsImageName(record->image)) {
            record->image = "";
            m_dropped++;
        }
        record->data = ini.GetInt(s, "data");
        record->checked = ini.GetFlag(s, "checked") ? 1 : 0;
        record->disabled = ini.GetFlag(s, "disabled") ? 1 : 0;
        // A linked menu without items opens nothing: it is marked as attached below, but gets no
        // frame and no parent icon.
        bool hasChildren = opens && counts[target] > 0;
        int icon = separator ? ICON_SEPARATOR : hasChildren ? ICON_PARENT : ICON_ITEM;
        places.push_back({record, frame.parent, icon, frame.level, hasChildren});
        if (opens)
            attached[size_t(target)] = 1;
        // The item just added is the parent of all items in the menu it opens, so its index in
        // places goes into the new frame.
        if (hasChildren)
            stack.push_back({target, 0, int(places.size() - 1), frame.level + 1});
    }
    return FillTree(places);
}

// The items go in level by level, each after its earlier siblings: the tree
// looks every parent handle up among the items it holds, and a parent put
// in early is found early. The opened items are expanded deepest first.
bool PMenuEditor::FillTree(const std::vector<_PPlace>& places)
{
    std::vector<size_t> order(places.size());
    for (size_t i = 0; i < places.size(); i++)
        order[i] = i;
    // The sort must be stable, or siblings would lose their order. Collected as A, A1, B, B1, the
    // items go in as A, B, A1, B1.
    std::stable_sort(order.begin(), order.end(),
                     [&places](size_t a, size_t b) { return places[a].level < places[b].level; });
    for (size_t i : order) {
        const _PPlace& place = places[i];
        // A parent is one level above its children and so already inserted; InsertRecord has set
        // its treeItem by now.
        HTREEITEM parent = place.parent < 0 ? nullptr : places[size_t(place.parent)].record->treeItem;
        if (!InsertRecord(place.record, parent, place.icon))
            return false;
    }
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        if (places[*i].opens)
            m_tree.Expand(places[*i].record->treeItem, true, false);
    }
    return true;
}

// Pre-order: each item with child items owns the next menu number, and its
// section names the menu of its parent and its place among its siblings.
bool PMenuEditor::SaveFile(SFile* stream)
{
    if (!IsSavable() || !stream)
        return false;
    struct Frame {
        HTREEITEM next;
        int menu;
        int index;
    };
    PIniWriter items;
    std::vector<int> counts;
    std::vector<Frame> stack;
    // The bar becomes menu 0 only when there is at least one item. An empty tree writes a count of
    // 0, which BuildTree accepts.
    if (HTREEITEM first = m_tree.GetChildItem(nullptr)) {
        counts.push_back(0);
        stack.push_back({first, 0, 0});
    }
    // Each record knows its tree item: one message per item fewer than
    // asking the tree for the item's data (every tree message looks its
    // item up among all of them).
    std::unordered_map<HTREEITEM, const _PItem*> byTreeItem;
    byTreeItem.reserve(m_items.size());
    for (const auto& entry : m_items)
        byTreeItem.emplace(entry.second->treeItem, entry.second.get());
    _PItem empty;
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (!frame.next) {
            stack.pop_back();
            continue;
        }
        HTREEITEM item = frame.next;
        int menu = frame.menu, index = frame.index;
        // The frame moves on before the item is written. It is a reference into the stack, so it
        // must not be used after the push at the end of the loop, which may move the storage.
        frame.next = m_tree.GetNextSibling(item);
        frame.index++;
        HTREEITEM child = m_tree.GetChildItem(item);
        // Own stays 0 for an item without children, which cannot be mistaken for a menu because 0
        // is the bar. For a bar of File (Open, Recent (one entry)) and Help (About), File gets 1,
        // Recent 2 and Help 3, and the counts end as 2, 2, 1, 1.
        int own = 0;
        if (child) {
            own = int(counts.size());
            counts.push_back(0);
        }
        counts[size_t(menu)]++;
        auto known = byTreeItem.find(item);
        const _PItem* record = known != byTreeItem.end() ? known->second : GetItem(item);
        // An item without a record is written with empty fields instead of being skipped, since it
        // has already been counted and its index used.
        if (!record)
            record = &empty;
        items.Section(ItemSection(menu, index).c_str());
        items.Key("disabled", record->disabled ? 1 : 0);
        items.Key("checked", record->checked ? 1 : 0);
        items.Key("data", record->data);
        items.Key("image", record->image);
        items.Key("tip", record->tip);
        items.Key("text", record->text);
        items.Key("menu", own);
        items.Key("separator", record->separator ? 1 : 0);
        items.Key("name", record->name);
        items.Key("id", 0);
        if (child)
            stack.push_back({child, own, 0});
    }
    // The head needs the number of menus, which is known only after the walk. That is why the
    // items are gathered in a writer of their own and appended afterwards.
    PIniWriter document;
    document.Section("");
    document.Key("count", int(counts.size()));
    document.Append(items);
    PIniWriter menus;
    for (size_t m = 0; m < counts.size(); m++) {
        menus.Section(std::to_string(m).c_str());
        menus.Key("count", counts[m]);
    }
    document.Append(menus);
    return presourcetext::WriteDocument(stream, kMagic, document.GetText());
}

// ---------------------------------------------------------------- commands

HTREEITEM PMenuEditor::NewItem(HTREEITEM parent, bool separator)
{
    // Without a parent the new item would stand on the bar, where a separator is not allowed.
    if (separator && !parent)
        return nullptr;
    if (parent) {
        const _PItem* owner = GetItem(parent);
        // A child lands one level below its parent, so a parent already at kMaxDepth can take
        // none.
        if (!owner || owner->separator || LevelOf(parent) >= kMaxDepth)
            return nullptr;
    }
    _PItem* record = NewRecord();
    record->separator = separator ? 1 : 0;
    record->text = separator ? "" : "[...]";
    if (parent)
        m_tree.SetItemImage(parent, ICON_PARENT, 2);
    HTREEITEM item = InsertRecord(record, parent, separator ? ICON_SEPARATOR : ICON_ITEM);
    if (parent)
        m_tree.Expand(parent, true, false);
    if (item)
        Changed();
    return item;
}

void PMenuEditor::DeleteItem(HTREEITEM item)
{
    if (!item)
        return;
    // The parent must be asked for while the item still exists; afterwards it may have lost its
    // last child and need the plain icon. The record is erased by OnTreeDeleted.
    HTREEITEM parent = m_tree.GetParentItem(item);
    if (!m_tree.DeleteItem(item, true))
        return;
    ResetIcon(parent);
    Changed();
}

void PMenuEditor::OnDelete()
{
    DeleteItem(m_tree.GetSelectedItem());
}

void PMenuEditor::BuildContextMenu()
{
    m_menu.RemoveAllItems();
    m_menu.InsertItem(CMD_NEW_WINDOW_ITEM, "New Window Item", -1, -1, 0, false, false);
    const _PItem* selected = GetItem(m_tree.GetSelectedItem());
    if (selected) {
        m_menu.InsertSeparator(0, -1);
        // A separator can have no child items, so for a selected separator only Delete is added.
        if (!selected->separator) {
            m_menu.InsertItem(CMD_NEW_ITEM, "New Item", -1, -1, 0, false, false);
            m_menu.InsertItem(CMD_NEW_SEPARATOR, "New Separator Item", -1, -1, 0, false, false);
        }
        m_menu.InsertItem(CMD_DELETE, "Delete Item", -1, -1, 0, false, false);
    }
    m_menu.InsertSeparator(0, -1);
    m_menu.InsertItem(CMD_TEST, "Test", -1, -1, 0, false, false);
}

void PMenuEditor::OnCommand(int id)
{
    switch (id) {
    case CMD_NEW_WINDOW_ITEM: NewItem(nullptr, false); break;
    case CMD_NEW_ITEM: NewItem(m_tree.GetSelectedItem(), false); break;
    case CMD_NEW_SEPARATOR: NewItem(m_tree.GetSelectedItem(), true); break;
    case CMD_DELETE: OnDelete(); break;
    case CMD_TEST: Test(); break;
    default: break;
    }
}

// With Shift or Ctrl held the item goes just before the target, at its
// level; otherwise it becomes the target's last child item. No drop makes a
// separator a bar item or a separator a parent, or makes the tree deeper
// than a program loads.
bool PMenuEditor::OnDrop(STreeDropRecord* record, bool beside)
{
    if (!record || record->targetTree)
        return true;
    HTREEITEM dragged = record->dragged, target = record->target;
    const _PItem* moving = GetItem(dragged);
    if (!moving)
        return true;
    // These options make the item the last child of the target or, without a target, the last item
    // on the bar. Beside a target only Move remains, which puts it before the target.
    DWORD options = kTreeDropMove | kTreeDropInside | kTreeDropAfter;
    int level = 0;
    if (!target) {
        if (moving->separator)
            return true;
    } else if (beside) {
        level = LevelOf(target);
        if (moving->separator && level == 0)
            return true;
        options = kTreeDropMove;
    } else {
        const _PItem* onto = GetItem(target);
        if (!onto || onto->separator)
            return true;
        level = LevelOf(target) + 1;
    }
    // The whole branch moves, so its deepest item decides. An item with two levels below it,
    // dropped onto one at level 1, lands at 2 and reaches level 4, which must not exceed
    // kMaxDepth.
    if (level + BranchHeight(dragged) > kMaxDepth)
        return true;
    // After the drop the item has a new parent, so the old one is noted first for its icon.
    HTREEITEM formerParent = m_tree.GetParentItem(dragged);
    STreeDropRecord drop = {dragged, target, nullptr, options};
    if (!m_tree.Drop(drop))
        return true;
    if (target && !beside) {
        m_tree.SetItemImage(target, ICON_PARENT, 2);
        m_tree.Expand(target, true, false);
    }
    // This runs after the move, so when the item only changed its place under the same parent,
    // that parent still has a child and keeps its icon.
    ResetIcon(formerParent);
    Changed();
    return true;
}

void PMenuEditor::Test()
{
    SWnd window;
    RECT rect = {0, 0, 600, 300};
    if (!window.CreateFrameWindow("Menu", &rect, m_hwnd, 0, true))
        return;
    // The menu takes the same way as a file: saved into memory, then read back from its beginning.
    // What the window shows is therefore what the saved form holds, unsaved edits included.
    SFileMem file;
    SArray<SMenu*> menus;
    SImageList images;
    PProjectEntries entries(m_host);
    bool written = SaveFile(&file);
    file.Begin();
    if (!written || !ReadMenuFile(&menus, &entries, true, window.GetHandle(), &file, &images, nullptr, nullptr,
                                  nullptr)) {
        window.Destroy();
        return;
    }
    window.Center(true);
    window.SetMenu(menus.Get(0)->GetHandle(), true);
    // The pointer is set only while DoModal runs, because the window is a local object and the
    // member would outlive it.
    m_testWindow = &window;
    window.DoModal(0, 0, false, nullptr, true);
    m_testWindow = nullptr;
    // The window would destroy its bar with it; the menu objects own them.
    window.SetMenu(nullptr, false);
    for (int i = 0; i < menus.GetCount(); i++)
        delete menus.Get(i);
    window.Destroy();
}

// ---------------------------------------------------------------- properties

void PMenuEditor::ShowProperties(_PItem* item)
{
    if (!m_properties)
        return;
    // The panel is emptied even when there is no item, so the fields of an earlier selection do
    // not stay behind.
    m_properties->RemoveAll();
    if (!item)
        return;
    int group = m_properties->AddGroup("ITEM", "Item", -1, true);
    SStringArray constants;
    presourcetext::ConstantChoices(m_host, &constants);
    m_properties->SetProperty(group, "ID", "ID", EDITOR_LIST, item->name.GetBuffer(), &constants, -1);
    // A separator offers only its ID; the fields below do not apply to it.
    if (item->separator)
        return;
    SStringArray images;
    presourcetext::ImageChoices(m_host, &images);
    m_properties->SetProperty(group, "TEXT", "Text", EDITOR_EDIT, item->text.GetBuffer(), nullptr, -1);
    m_properties->SetProperty(group, "TIP", "Shortcut", EDITOR_EDIT, item->tip.GetBuffer(), nullptr, -1);
    m_properties->SetProperty(group, "IMAGE", "Image", EDITOR_LIST, item->image.GetBuffer(), &images, -1);
    m_properties->SetProperty(group, "DATA", "Data", EDITOR_EDIT_INT, std::to_string(item->data).c_str(), nullptr,
                              -1);
    m_properties->SetProperty(group, "CHECKED", "Checked", EDITOR_BOOL, item->checked ? "1" : "0", nullptr, -1);
    m_properties->SetProperty(group, "DISABLED", "Disabled", EDITOR_BOOL, item->disabled ? "1" : "0", nullptr, -1);
}

bool PMenuEditor::OnPropertyChanged(SPropertyCtrl::_SItem* property)
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    _PItem* record = GetItem(selected);
    // A change applies to the record of the item selected now, so without a selection it is turned
    // down.
    if (!record || !property)
        return false;
    const SString& name = property->name;
    SString value = PropertyText(property);
    if (name == "ID") {
        record->name = value;
    } else if (name == "TEXT") {
        record->text = value;
        // A separator's label stays the row of dashes, even if its text is set.
        if (!record->separator)
            m_tree.SetItemText(selected, value.GetBuffer());
    } else if (name == "TIP") {
        record->tip = value;
    } else if (name == "IMAGE") {
        // An empty name removes the image. Any other must be an image name, or the record stays as
        // it was and no change is reported.
        if (!value.IsEmpty() && !presourcetext::IsImageName(value))
            return false;
        record->image = value;
    } else if (name == "DATA") {
        record->data = presourcetext::ToInt(value.GetBuffer());
    } else if (name == "CHECKED") {
        record->checked = value == "1" ? 1 : 0;
    } else if (name == "DISABLED") {
        record->disabled = value == "1" ? 1 : 0;
    } else {
        return false;
    }
    Changed();
    return true;
}
