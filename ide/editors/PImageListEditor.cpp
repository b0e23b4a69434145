/*
 * Edits an image-list file as a tree of two levels: lists at the top, their images beneath. An
 * image's tree item carries a key into the map of records, while a list has no record and carries
 * 0. Loading and the New Image command both add images through one helper that makes record and
 * tree item together; a record goes when the tree reports its item deleted, or when everything is
 * cleared. The order in the tree is the order in the file, since saving numbers lists and images
 * as it walks them. Size and alpha belong to the whole file, not to one list.
 */
#include "PImageListEditor.h"

#include <string>

#include "ControlCatalogue.h"
#include "PResourceText.h"
#include "SStringArray.h"

namespace {

const int kTreeId = 1;
enum { ICON_LIST = 0, ICON_IMAGE = 1 };
const int kIconIds[] = {181, 182};
const char kListLabel[] = "List";
const int kDefaultSize = 16;

// A size outside 1 to 256 falls back to 16: 0 and 300 both give 16, while 256 is kept. LoadFile
// and OnPropertyChanged share this range; only Clear sets a size of 0.
int CheckedSize(int size)
{
    return size < 1 || size > 256 ? kDefaultSize : size;
}

std::string ImageLabel(int position, const SString& name)
{
    // Adding a null char pointer to a std::string is undefined, so a name without a buffer counts
    // as empty: position 2 then gives "2: ".
    return std::to_string(position) + ": " + (name.GetBuffer() ? name.GetBuffer() : "");
}

}  // namespace

const char PImageListEditor::kMagic[] = "MIVOKA IMAGELIST 1.0.0.0";

PImageListEditor::PImageListEditor(IdeHost* host)
    : PPanelEditor(host, &m_tree, kTreeId, kIconIds, 2), m_nextKey(1), m_alpha(0), m_width(0), m_height(0)
{
}

PImageListEditor::~PImageListEditor()
{
    // The tree is emptied in this body because m_tree and m_images are destroyed right after it,
    // and calls made from the base destructor no longer reach the overrides here.
    DeletePropertyCtrl();
    Clear();
    Destroy();
}

// ---------------------------------------------------------------- window

void PImageListEditor::OnTreeSelected(HTREEITEM item)
{
    ShowProperties(GetImage(item));
}

bool PImageListEditor::OnTreeDrop(STreeDropRecord* record)
{
    return OnDrop(record);
}

void PImageListEditor::OnTreeDeleted(const STreeDeleteRecord* record)
{
    // A deleted list carries 0, and as keys start at 1 the erase then finds nothing.
    if (record)
        m_images.erase(record->data);
}

// ---------------------------------------------------------------- records

PImageListEditor::_PImage* PImageListEditor::GetImage(HTREEITEM item) const
{
    // An item without a parent is a list, so callers get null for a list just as for no item.
    if (!item || !m_tree.GetParentItem(item))
        return nullptr;
    auto found = m_images.find(m_tree.GetItemData(item));
    return found == m_images.end() ? nullptr : found->second.get();
}

// The position only goes into the label; the item itself is added under the list by InsertItem.
HTREEITEM PImageListEditor::AppendImage(HTREEITEM list, const SString& name, int position)
{
    // Keys only count up, and Clear does not reset the counter, so a key is not reused for a later
    // image while the editor lives.
    int key = m_nextKey++;
    _PImage* image = new _PImage();
    image->key = key;
    image->name = name;
    // The record enters the map before its tree item exists, so a lookup by key during the
    // insertion already finds it. If the insertion fails, the record is taken out again.
    m_images[key].reset(image);
    HTREEITEM item =
        m_tree.InsertItem(ImageLabel(position, name).c_str(), ICON_IMAGE, ICON_IMAGE, list, nullptr, key);
    if (!item) {
        m_images.erase(key);
        return nullptr;
    }
    image->treeItem = item;
    return item;
}

void PImageListEditor::ReplaceTreeItem(HTREEITEM oldItem, HTREEITEM newItem)
{
    // The map is ordered by key, not by handle, so finding the record of a replaced handle means
    // looking through all of them.
    for (auto& entry : m_images) {
        if (entry.second->treeItem == oldItem)
            entry.second->treeItem = newItem;
    }
}

void PImageListEditor::Clear()
{
    // With the records gone first, a selection reported while the tree empties finds no image, and
    // the panel gets null instead of a record about to be freed.
    m_images.clear();
    if (m_tree.GetHandle())
        m_tree.DeleteAllItems();
    m_alpha = 0;
    m_width = 0;
    m_height = 0;
    ShowProperties(nullptr);
}

// ---------------------------------------------------------------- the file

bool PImageListEditor::LoadFile(SFile* stream)
{
    // Emptying the editor and dropping the loaded flag come first, so each early return below
    // leaves it empty and not loaded.
    Clear();
    SetLoaded(false);
    SetModified(false);
    PIniIndex ini;
    if (!presourcetext::ReadDocument(stream, kMagic, &ini))
        return false;
    // Each list may lack a section (the new-file template has none); each
    // image has a key line.
    int lists = 0;
    if (!presourcetext::ReadCount(ini, "", "count", ini.GetSectionCount(), &lists))
        return false;
    bool redraw = m_tree.SetRedraw(false, false);
    size_t total = 0;
    bool read = true;
    for (int i = 0; i < lists && read; i++) {
        std::string section = std::to_string(i);
        int count = 0;
        read = presourcetext::ReadCount(ini, section.c_str(), "count", ini.GetKeyCount(), &count);
        // The counts are also checked as a sum, because each image needs a key line. In a file of
        // 10 keys, two lists of 9 images each fail at the second one, as 18 exceeds 10.
        total += size_t(count);
        read = read && total <= ini.GetKeyCount();
        HTREEITEM list = read ? m_tree.InsertItem(kListLabel, ICON_LIST, ICON_LIST, nullptr, nullptr, 0) : nullptr;
        read = list != nullptr;
        for (int j = 0; j < count && read; j++) {
            // A name that is not an image name is emptied instead of failing the load, so the
            // image keeps its place in the list.
            SString name = ini.GetString(section.c_str(), (std::to_string(j) + "_name").c_str());
            if (!presourcetext::IsImageName(name))
                name = "";
            read = AppendImage(list, name, j) != nullptr;
        }
        if (read)
            m_tree.Expand(list, true, false);
    }
    m_tree.SetRedraw(redraw, redraw);
    // A failure halfway leaves some lists in the tree, so they are cleared before returning; a
    // half-read file is not kept.
    if (!read || ini.HeldUnwritableText()) {
        Clear();
        return false;
    }
    m_alpha = ini.GetFlag("", "alpha") ? 1 : 0;
    m_width = CheckedSize(ini.GetInt("", "width"));
    m_height = CheckedSize(ini.GetInt("", "height"));
    SetLoaded(true);
    return true;
}

bool PImageListEditor::SaveFile(SFile* stream)
{
    if (!IsSavable() || !stream)
        return false;
    PIniWriter document;
    document.Line("[]");
    document.Key("alpha", m_alpha ? 1 : 0);
    document.Key("width", m_width);
    document.Key("height", m_height);
    document.Key("count", m_tree.GetChildCount(nullptr, false));
    document.Line("");
    int i = 0;
    // The numbers come from the walk, not from the labels: after the middle one of three images is
    // deleted, the rest are written as 0_name and 1_name.
    for (HTREEITEM list = m_tree.GetChildItem(nullptr); list; list = m_tree.GetNextSibling(list), i++) {
        document.Line(("[" + std::to_string(i) + "]").c_str());
        document.Key("count", m_tree.GetChildCount(list, false));
        int j = 0;
        for (HTREEITEM item = m_tree.GetChildItem(list); item; item = m_tree.GetNextSibling(item), j++) {
            const _PImage* image = GetImage(item);
            // An item without a record still gets its key, so the number of name keys matches the
            // count written above.
            document.Key((std::to_string(j) + "_name").c_str(), image ? image->name : SString(""));
        }
        document.Line("");
    }
    return presourcetext::WriteDocument(stream, kMagic, document.GetText());
}

// ---------------------------------------------------------------- commands

HTREEITEM PImageListEditor::NewList()
{
    HTREEITEM list = m_tree.InsertItem(kListLabel, ICON_LIST, ICON_LIST, nullptr, nullptr, 0);
    if (list)
        Changed();
    return list;
}

HTREEITEM PImageListEditor::NewImage(HTREEITEM list)
{
    // An image given here stands for the list that holds it, so the command works with either kind
    // of item selected.
    if (list && m_tree.GetParentItem(list))
        list = m_tree.GetParentItem(list);
    if (!list)
        return nullptr;
    // The child count is taken before the insertion and so is the new image's position, counted
    // from 0: in a list of three it becomes 3.
    HTREEITEM item = AppendImage(list, SString(""), m_tree.GetChildCount(list, false));
    if (!item)
        return nullptr;
    m_tree.Expand(list, true, false);
    Changed();
    return item;
}

void PImageListEditor::DeleteItem(HTREEITEM item)
{
    // Records are not touched here; OnTreeDeleted erases them as the tree reports its items.
    if (!item || !m_tree.DeleteItem(item, true))
        return;
    Changed();
}

void PImageListEditor::OnDelete()
{
    DeleteItem(m_tree.GetSelectedItem());
}

void PImageListEditor::BuildContextMenu()
{
    m_menu.RemoveAllItems();
    m_menu.InsertItem(CMD_NEW_LIST, "New Image List", -1, -1, 0, false, false);
    // The other two commands act on the selected item, so without one only a new list is offered.
    if (!m_tree.GetSelectedItem())
        return;
    m_menu.InsertItem(CMD_NEW_IMAGE, "New Image", -1, -1, 0, false, false);
    m_menu.InsertItem(CMD_DELETE, "Delete", -1, -1, 0, false, false);
}

void PImageListEditor::OnCommand(int id)
{
    switch (id) {
    case CMD_NEW_LIST: NewList(); break;
    case CMD_NEW_IMAGE: NewImage(m_tree.GetSelectedItem()); break;
    case CMD_DELETE: OnDelete(); break;
    default: break;
    }
}

// Images go into a list (last) or before an image; lists go before a list
// or to the end. An image never lands at the top level, a list never
// inside another.
bool PImageListEditor::OnDrop(STreeDropRecord* record)
{
    if (!record || record->targetTree || !record->dragged)
        return true;
    bool draggedList = !m_tree.GetParentItem(record->dragged);
    HTREEITEM target = record->target;
    bool targetList = target && !m_tree.GetParentItem(target);
    // Options left at 0 mean a refused drop: an image dropped on no item, or a list dropped on an
    // image. Move alone puts the item before the target; with Inside and After it goes last, in
    // the target list or, for a list without a target, at the top level.
    DWORD options = 0;
    if (!draggedList && target)
        options = targetList ? kTreeDropMove | kTreeDropInside | kTreeDropAfter : kTreeDropMove;
    if (draggedList && !target)
        options = kTreeDropMove | kTreeDropInside | kTreeDropAfter;
    if (draggedList && targetList)
        options = kTreeDropMove;
    if (!options)
        return true;
    STreeDropRecord drop = {record->dragged, target, nullptr, options};
    HTREEITEM moved = m_tree.Drop(drop);
    if (!moved)
        return true;
    // The list is opened so that the image just moved into it can be seen.
    if (targetList && !draggedList)
        m_tree.Expand(target, true, false);
    Changed();
    return true;
}

// ---------------------------------------------------------------- properties

void PImageListEditor::ShowProperties(_PImage* image)
{
    if (!m_properties)
        return;
    // The panel is built anew each time. The group for the whole file is always there; the one for
    // an image follows only when an image is given.
    m_properties->RemoveAll();
    int group = m_properties->AddGroup("IMAGELIST", "Image List", -1, true);
    m_properties->SetProperty(group, "ALPHA", "Alpha", EDITOR_BOOL, m_alpha ? "1" : "0", nullptr, -1);
    m_properties->SetProperty(group, "WIDTH", "Width", EDITOR_EDIT_INT, std::to_string(m_width).c_str(), nullptr,
                              -1);
    m_properties->SetProperty(group, "HEIGHT", "Height", EDITOR_EDIT_INT, std::to_string(m_height).c_str(),
                              nullptr, -1);
    if (!image)
        return;
    group = m_properties->AddGroup("IMAGE", "Image", -1, true);
    SStringArray images;
    presourcetext::ImageChoices(m_host, &images);
    m_properties->SetProperty(group, "NAME", "Source", EDITOR_LIST, image->name.GetBuffer(), &images, -1);
}

bool PImageListEditor::OnPropertyChanged(SPropertyCtrl::_SItem* property)
{
    if (!property)
        return false;
    const SString& name = property->name;
    SString value = PropertyText(property);
    if (name == "ALPHA") {
        m_alpha = value == "1" ? 1 : 0;
    } else if (name == "WIDTH" || name == "HEIGHT") {
        int size = presourcetext::ToInt(value.GetBuffer());
        // The size is valid exactly when CheckedSize leaves it alone. For 300 the stored size
        // becomes 16, and the property's text is set to match it.
        if (size != CheckedSize(size)) {
            size = kDefaultSize;
            property->text = "16";
        }
        (name == "WIDTH" ? m_width : m_height) = size;
    } else if (name == "NAME") {
        HTREEITEM selected = m_tree.GetSelectedItem();
        _PImage* image = GetImage(selected);
        // An empty name is allowed and leaves the image without a source. Any other name must pass
        // the same test as in LoadFile, or nothing is changed.
        if (!image || (!value.IsEmpty() && !presourcetext::IsImageName(value)))
            return false;
        image->name = value;
        m_tree.SetItemText(selected, ImageLabel(m_tree.GetItemIndex(selected), value).c_str());
    } else {
        return false;
    }
    Changed();
    return true;
}
