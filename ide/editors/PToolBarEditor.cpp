/*
 * Edits a tool bar as a flat list of buttons and separators, with a preview above it and the
 * properties of the selected item. Each list item carries a key, and m_items owns the record under
 * that key; the order of the buttons is held by the list alone, so saving and the preview walk the
 * list. An edit changes the record or the list first, then calls RebuildPreview and Changed. A
 * load that fails leaves the editor empty and not loaded.
 */
#include "PToolBarEditor.h"

#include <string>
#include <vector>

#include "ControlCatalogue.h"
#include "PResourceText.h"
#include "SFileMem.h"
#include "SStringArray.h"

namespace {

const int kBarId = 1;
const int kPreviewId = 2;
const int kListId = 3;
enum { ICON_BUTTON = 0, ICON_SEPARATOR = 1 };
// In the order of the enum above. The constructor passes their number, 2, as a literal, so a new
// icon needs a change there too.
const int kIconIds[] = {178, 180};
const char kSeparatorLabel[] = "\x97\x97\x97\x97\x97\x97\x97\x97";
const int kDefaultSize = 16;

// The result may point into the item's own text, so it is good only until that text changes. It is
// never null.
const char* LabelOf(const PToolBarEditor::_PItem& item)
{
    return item.separator ? kSeparatorLabel : (item.text.GetBuffer() ? item.text.GetBuffer() : "");
}

// The preview takes 16 for a size the image list cannot have.
int PreviewSize(int size)
{
    // Only the preview is held to this range: a width of 300 is drawn as 16 but stays 300 in
    // m_width and in the saved file.
    return size < 1 || size > 256 ? kDefaultSize : size;
}

}  // namespace

const char PToolBarEditor::kMagic[] = "MIVOKA TOOLBAR 1.0.0.0";

PToolBarEditor::PToolBarEditor(IdeHost* host)
    : PPanelEditor(host, &m_list, kListId, kIconIds, 2), m_nextKey(1), m_width(kDefaultSize), m_height(kDefaultSize)
{
}

PToolBarEditor::~PToolBarEditor()
{
    // Clear comes before Destroy because it takes items and buttons out of windows that must still
    // exist.
    DeletePropertyCtrl();
    Clear();
    Destroy();
}

// ---------------------------------------------------------------- window

void PToolBarEditor::OnTreeSelected(HTREEITEM item)
{
    ShowProperties(GetItem(item));
}

bool PToolBarEditor::OnTreeDrop(STreeDropRecord* record)
{
    return OnDrop(record);
}

void PToolBarEditor::OnTreeDeleted(const STreeDeleteRecord* record)
{
    // This is where the record of a deleted list item is released. Erasing a key that is already
    // gone does nothing, so it does no harm that Clear empties the map before the list.
    if (record)
        m_items.erase(record->data);
}

// The preview bar above the list.
bool PToolBarEditor::OnCreated()
{
    // The bar comes first, as the preview is created as its child.
    if (!m_bar.Create("", WS_VISIBLE, 0, nullptr, m_hwnd, kBarId))
        return false;
    DWORD style = TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE;
    if (!m_preview.Create(style, 0, nullptr, m_bar.GetHandle(), kPreviewId))
        return false;
    m_preview.SetTransparent(true);
    m_bar.InsertBand(-1, RBBS_NOGRIPPER, nullptr, &m_preview, m_preview.GetMaxWidth(), m_preview.GetMaxHeight(),
                     -1, true);
    // Comes last because it sets the child size of band 0, which must exist by then, and fits the
    // list into the space the bar leaves.
    RebuildPreview();
    return true;
}

// ---------------------------------------------------------------- records

PToolBarEditor::_PItem* PToolBarEditor::GetItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    // Searched with find, since operator[] would add an empty record for an unknown key.
    auto found = m_items.find(m_list.GetItemData(item));
    return found == m_items.end() ? nullptr : found->second.get();
}

PToolBarEditor::_PItem* PToolBarEditor::NewRecord()
{
    // Keys are not used again, not even after Clear, so an old key cannot lead to a newer record.
    // The map owns the record; the pointer returned is good until its key is erased.
    int key = m_nextKey++;
    _PItem* record = new _PItem();
    record->key = key;
    m_items[key].reset(record);
    return record;
}

HTREEITEM PToolBarEditor::AppendRecord(_PItem* record)
{
    int icon = record->separator ? ICON_SEPARATOR : ICON_BUTTON;
    HTREEITEM item = m_list.InsertItem(LabelOf(*record), icon, icon, nullptr, nullptr, record->key);
    if (!item) {
        // Erasing the key deletes the record, so after a null result the caller must not touch the
        // pointer it passed in.
        m_items.erase(record->key);
        return nullptr;
    }
    record->treeItem = item;
    return item;
}

void PToolBarEditor::ReplaceTreeItem(HTREEITEM oldItem, HTREEITEM newItem)
{
    // Records are found by key, not by list item, so the stored handle has to be looked for in all
    // of them.
    for (auto& entry : m_items) {
        if (entry.second->treeItem == oldItem)
            entry.second->treeItem = newItem;
    }
}

void PToolBarEditor::Clear()
{
    m_items.clear();
    if (m_list.GetHandle())
        m_list.DeleteAllItems();
    if (m_preview.GetHandle()) {
        m_preview.RemoveAllButtons();
        // The preview lets go of its image list before the list is destroyed below, so it never
        // holds a dead handle.
        m_preview.SetImageList(nullptr);
    }
    m_previewImages.Destroy();
    m_width = kDefaultSize;
    m_height = kDefaultSize;
    // Takes the properties of a record that no longer exists off the screen.
    ShowProperties(nullptr);
}

// ---------------------------------------------------------------- the file

bool PToolBarEditor::LoadFile(SFile* stream)
{
    // The old content goes before the new file is checked, and the loaded state is set only as the
    // last step, so no early return can leave old buttons behind.
    Clear();
    SetLoaded(false);
    SetModified(false);
    PIniIndex ini;
    if (!presourcetext::ReadDocument(stream, kMagic, &ini))
        return false;
    // Every button has a section of its own.
    size_t bound = ini.GetSectionCount();
    // The unnamed section counts as well: a file with it and three button sections has a bound of
    // 4, so a claimed count of 5 is refused before any record is made.
    if (bound > size_t(kMaxButtons))
        bound = size_t(kMaxButtons);
    int count = 0;
    if (!presourcetext::ReadCount(ini, "", "count", bound, &count))
        return false;
    m_width = ini.GetInt("", "width");
    m_height = ini.GetInt("", "height");
    // Drawing is off while the items go in; both ways out of the loop put the former state back.
    bool redraw = m_list.SetRedraw(false, false);
    for (int i = 0; i < count; i++) {
        // Buttons are the sections "0", "1" and so on. A number with no section still makes an
        // item, with empty texts and zeros.
        std::string section = std::to_string(i);
        const char* s = section.c_str();
        _PItem* record = NewRecord();
        record->name = ini.GetString(s, "name");
        record->separator = ini.GetFlag(s, "separator") ? 1 : 0;
        record->text = ini.GetString(s, "text");
        record->image = ini.GetString(s, "image");
        // An image name that does not fit is dropped and the file is still loaded; the item merely
        // has no picture.
        if (!presourcetext::IsImageName(record->image))
            record->image = "";
        record->data = ini.GetInt(s, "data");
        record->disabled = ini.GetFlag(s, "disabled") ? 1 : 0;
        if (!AppendRecord(record)) {
            m_list.SetRedraw(redraw, redraw);
            Clear();
            return false;
        }
    }
    m_list.SetRedraw(redraw, redraw);
    // Asked only after the loop, because GetString sets the mark while the names, texts and images
    // are read.
    if (ini.HeldUnwritableText()) {
        Clear();
        return false;
    }
    RebuildPreview();
    SetLoaded(true);
    return true;
}

bool PToolBarEditor::SaveFile(SFile* stream)
{
    if (!IsSavable() || !stream)
        return false;
    PIniWriter document;
    // Stands in for a list item without a record, so that the section numbers and the count still
    // agree with the list.
    _PItem empty;
    int count = 0;
    for (HTREEITEM item = m_list.GetChildItem(nullptr); item; item = m_list.GetNextSibling(item), count++) {
        const _PItem* record = GetItem(item);
        if (!record)
            record = &empty;
        document.Section(std::to_string(count).c_str());
        document.Key("disabled", record->disabled ? 1 : 0);
        document.Key("data", record->data);
        document.Key("image", record->image);
        document.Key("text", record->text);
        document.Key("separator", record->separator ? 1 : 0);
        document.Key("name", record->name);
        document.Key("id", 0);
    }
    // The number of items is known only after the walk, so the unnamed section comes last. Two
    // items give [0], [1] and then [] with count=2; the reader finds sections by name, so their
    // order does not matter to it.
    document.Section("");
    document.Key("height", m_height);
    document.Key("width", m_width);
    document.Key("count", count);
    return presourcetext::WriteDocument(stream, kMagic, document.GetText());
}

// ---------------------------------------------------------------- preview

// Image k belongs to item k, separators included: a picture that cannot be
// read leaves a blank in its place, so the pictures after it stay theirs.
void PToolBarEditor::RebuildPreview()
{
    if (!m_preview.GetHandle())
        return;
    m_preview.RemoveAllButtons();
    SImageList images;
    images.Create(PreviewSize(m_width), PreviewSize(m_height), ILC_COLOR32);
    std::vector<TBBUTTON> buttons;
    int k = 0;
    for (HTREEITEM item = m_list.GetChildItem(nullptr); item; item = m_list.GetNextSibling(item), k++) {
        const _PItem* record = GetItem(item);
        if (!record)
            continue;
        SFileMem entry;
        // An item without an image name fails here too and takes the same path as a picture that
        // cannot be read.
        bool added = presourcetext::ReadResource(m_host, record->image, &entry);
        if (added) {
            entry.Begin();
            added = images.AddImageFile(&entry, false);
        }
        if (!added)
            images.AddBlank();
        TBBUTTON button = {};
        button.idCommand = k;
        button.fsState = TBSTATE_ENABLED;
        if (record->separator) {
            button.fsStyle = BTNS_SEP;
        } else {
            // A button whose picture is missing shows its text alone and not the blank that fills
            // its place in the image list.
            button.iBitmap = added ? k : I_IMAGENONE;
            button.fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT;
            button.fsState = record->disabled ? 0 : TBSTATE_ENABLED;
            // The button holds only a pointer to the record's text. The records must stay
            // unchanged until AddButtons below has run.
            button.iString = reinterpret_cast<INT_PTR>(record->text.GetBuffer() ? record->text.GetBuffer() : "");
        }
        buttons.push_back(button);
    }
    // The new list is set while the old one is still alive. The swap then moves the handle just
    // set into the member, which keeps it after this method returns.
    m_preview.SetImageList(images.GetHandle());
    // The list the preview used until now goes with `images`.
    m_previewImages.Swap(images);
    m_preview.AddButtons(buttons.data(), int(buttons.size()));
    // Other pictures or texts can change the height of the preview, so the band is sized again and
    // the list is then fitted below it.
    m_bar.SetBandChildSize(0, 0, m_preview.GetMaxHeight());
    FitList();
}

void PToolBarEditor::FitList()
{
    if (!m_list.GetHandle())
        return;
    RECT free;
    GetFreeClientRect(&free);
    m_list.Move(free.left, free.top, free.right - free.left, free.bottom - free.top, true);
    AnchorToEditor(&m_list);
}

// ---------------------------------------------------------------- commands

HTREEITEM PToolBarEditor::NewItem(bool separator)
{
    // The same limit as on a load, so the editor cannot grow a bar that it would refuse to read
    // back.
    if (m_list.GetCount() >= kMaxButtons)
        return nullptr;
    _PItem* record = NewRecord();
    record->separator = separator ? 1 : 0;
    // A new button gets a text that can be seen in the list and the preview; a separator is shown
    // by its row of dashes instead.
    record->text = separator ? "" : "[...]";
    HTREEITEM item = AppendRecord(record);
    if (!item)
        return nullptr;
    RebuildPreview();
    Changed();
    return item;
}

void PToolBarEditor::DeleteItem(HTREEITEM item)
{
    // The record is not erased here but in OnTreeDeleted, when the list reports the deletion.
    if (!item || !m_list.DeleteItem(item, true))
        return;
    RebuildPreview();
    Changed();
}

void PToolBarEditor::OnDelete()
{
    DeleteItem(m_list.GetSelectedItem());
}

void PToolBarEditor::BuildContextMenu()
{
    m_menu.RemoveAllItems();
    m_menu.InsertItem(CMD_NEW_ITEM, "New Item", -1, -1, 0, false, false);
    m_menu.InsertItem(CMD_NEW_SEPARATOR, "New Separator Item", -1, -1, 0, false, false);
    // Delete is offered only while an item is selected, as OnDelete works on the selection.
    if (m_list.GetSelectedItem())
        m_menu.InsertItem(CMD_DELETE, "Delete Item", -1, -1, 0, false, false);
}

void PToolBarEditor::OnCommand(int id)
{
    switch (id) {
    case CMD_NEW_ITEM: NewItem(false); break;
    case CMD_NEW_SEPARATOR: NewItem(true); break;
    case CMD_DELETE: OnDelete(); break;
    default: break;
    }
}

bool PToolBarEditor::OnDrop(STreeDropRecord* record)
{
    // A refused drop returns true as well, so the result does not tell whether an item was moved.
    if (!record || record->targetTree || !record->dragged)
        return true;
    // Below the last item when there is no target; the list stays flat.
    DWORD options = record->target ? kTreeDropMove : kTreeDropMove | kTreeDropInside | kTreeDropAfter;
    STreeDropRecord drop = {record->dragged, record->target, nullptr, options};
    if (!m_list.Drop(drop))
        return true;
    RebuildPreview();
    Changed();
    return true;
}

// ---------------------------------------------------------------- properties

void PToolBarEditor::ShowProperties(_PItem* item)
{
    if (!m_properties)
        return;
    // Emptied before the item is checked, so a call with null clears the list.
    m_properties->RemoveAll();
    if (!item)
        return;
    // The size belongs to the whole bar but is shown with each item, so it can be seen and changed
    // only while an item is selected.
    int bar = m_properties->AddGroup("TOOLBAR", "Tool Bar", -1, true);
    m_properties->SetProperty(bar, "WIDTH", "Width", EDITOR_EDIT_INT, std::to_string(m_width).c_str(), nullptr, -1);
    m_properties->SetProperty(bar, "HEIGHT", "Height", EDITOR_EDIT_INT, std::to_string(m_height).c_str(), nullptr,
                              -1);
    int group = m_properties->AddGroup("ITEM", "Item", -1, true);
    SStringArray constants;
    presourcetext::ConstantChoices(m_host, &constants);
    m_properties->SetProperty(group, "NAME", "ID", EDITOR_LIST, item->name.GetBuffer(), &constants, -1);
    // A separator has no text, picture, data or disabled state to edit, only its ID.
    if (item->separator)
        return;
    SStringArray images;
    presourcetext::ImageChoices(m_host, &images);
    m_properties->SetProperty(group, "TEXT", "Text", EDITOR_EDIT, item->text.GetBuffer(), nullptr, -1);
    m_properties->SetProperty(group, "IMAGE", "Image", EDITOR_LIST, item->image.GetBuffer(), &images, -1);
    m_properties->SetProperty(group, "DATA", "Data", EDITOR_EDIT_INT, std::to_string(item->data).c_str(), nullptr,
                              -1);
    m_properties->SetProperty(group, "DISABLED", "Disabled", EDITOR_BOOL, item->disabled ? "1" : "0", nullptr, -1);
}

bool PToolBarEditor::OnPropertyChanged(SPropertyCtrl::_SItem* property)
{
    HTREEITEM selected = m_list.GetSelectedItem();
    _PItem* record = GetItem(selected);
    if (!record || !property)
        return false;
    const SString& name = property->name;
    SString value = PropertyText(property);
    if (name == "WIDTH") {
        // A text without digits gives 0, which is kept as the width and drawn as 16 in the
        // preview.
        m_width = presourcetext::ToInt(value.GetBuffer());
    } else if (name == "HEIGHT") {
        m_height = presourcetext::ToInt(value.GetBuffer());
    } else if (name == "NAME") {
        record->name = value;
    } else if (name == "TEXT") {
        record->text = value;
        // The list label follows the text only for buttons; a separator keeps its dashes.
        if (!record->separator)
            m_list.SetItemText(selected, value.GetBuffer());
    } else if (name == "IMAGE") {
        // An empty value is let through, as it takes the picture off the button. A refused name
        // returns before the record, the preview or the modified state is touched.
        if (!value.IsEmpty() && !presourcetext::IsImageName(value))
            return false;
        record->image = value;
    } else if (name == "DATA") {
        record->data = presourcetext::ToInt(value.GetBuffer());
    } else if (name == "DISABLED") {
        record->disabled = value == "1" ? 1 : 0;
    } else {
        return false;
    }
    RebuildPreview();
    Changed();
    return true;
}
