/*
 * Maps a project's res folder onto a tree: a table row per resource kind gives the subfolder, file
 * patterns and new-file extension, and the row index, stored as data in the kind's node, leads
 * from a tree item back to its path. Create builds the windows, the fixed nodes and the menu;
 * RefreshAll must follow once a project is open, to scan the disk into the tree and the resource
 * list. File operations change the disk first and touch the tree, the list and the open documents
 * only after that succeeded. OnMessage receives menu commands, keys, clicks and label edits; keys
 * and selections on visual code items go on to that document, and work that must wait for the tree
 * to finish its own handling is posted as a task.
 */
#include "PResourceCtrl.h"

#include <cstdint>
#include <cstring>

#include "PDoc.h"
#include "PVisual.h"
#include "PWndApp.h"
#include "SDialogEditor.h"
#include "SFileSave.h"
#include "SImage.h"
#include "SMessageBox.h"
#include "SPath.h"
#include "SSelector.h"
#include "SStringParser.h"
#include "STable.h"

namespace {

// Shared by every instance of the control; while it is null, UpdateMenu keeps Properties disabled
// and ShowProperties returns at once.
PResourcePropertiesRunner g_propertiesRunner = nullptr;

// folder is both the directory name under res and the first part of a resource name such as
// "menu\main.mnu", so changing one detaches existing files and list entries from their kind.
struct KindRow {
    const char* label;
    const char* folder;
    const char* patterns;
    const char* extension;  // null: New File is not offered
};

// The index is the kind number: it is compared with the RESOURCE_ constants, kept as item data and
// used to pick the file icon. Rows must therefore stay in the order of those constants, and a new
// row needs its icon at the matching place.
const KindRow kKinds[RESOURCE_KINDS] = {
    {"ID", "id", "*.id", "id"},
    {"Source", "source", "*.src", "src"},
    {"Dialog", "dialog", "*.dlg", "dlg"},
    {"Menu", "menu", "*.mnu", "mnu"},
    {"Tool Bar", "toolbar", "*.tlb", "tlb"},
    {"Image", "image", "*.bmp;*.png;*.jpg;*.jpeg;*.gif", "png"},
    {"Image List", "imagelist", "*.img", "img"},
    {"Wave", "wave", "*.wav", "wav"},
    {"Sound", "sound", "*.mid;*.mp3;*.wav;*.wma;*.wax", nullptr},
    {"Table", "table", "*.tbl", "tbl"},
    {"Text", "text", "*.txt;*.ini;*.xml", "txt"},
    {"Binary", "binary", "*.*", "bin"},
    {"DLL", "dll", "*.dll", nullptr},
};

const int kTreeId = 1;
// Positions in m_treeImages, in the order Create loads them: 0 for kind nodes, 1 for the visual
// code, and from 2 on one icon per kind for files.
const int kKindImage = 0;
const int kVisualNodeImage = 1;

bool ValidKind(int kind)
{
    return kind >= 0 && kind < RESOURCE_KINDS;
}

// Returns what follows the last backslash: in "C:\a\b.txt" that is at 4, so Mid(5) gives "b.txt".
// A path without a backslash comes back whole; forward slashes are not treated as separators.
SString FileNameOf(const SString& path)
{
    int slash = path.ReverseFind('\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

// Empty text skips the write and still commits, which is how source, text and binary files start
// with zero length. A short write is discarded instead of committed.
bool WriteText(const char* path, const char* text)
{
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    size_t length = strlen(text);
    if (length > 0 && out.WriteBytes(text, int(length)) != int(length)) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

// The dialog editor itself produces the file, so a new dialog has the same form as one saved from
// the designer.
bool WriteDialogTemplate(const char* path)
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    return designer.SaveFile(path);
}

// A white 300 by 300 picture, saved as PNG to agree with the "png" extension in the kind table.
// The image is made before the file is opened, so a failed Create leaves the target untouched.
bool WriteImageTemplate(const char* path)
{
    SImage image;
    if (!image.Create(300, 300, PixelFormat24bppRGB))
        return false;
    image.Fill(RGB(255, 255, 255));
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    if (!image.Save(&out, IMAGE_PNG, 24)) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

// Stores the lowest byte first, whatever the machine's byte order: 44100 is 0xAC44, so four bytes
// become 44 AC 00 00. bytes must not exceed 4, since a shift of 32 or more on a 32-bit value is
// undefined.
void PutLe(unsigned char* at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        at[i] = (unsigned char)(value >> (8 * i));
}

// The canonical 44-byte header of an empty 16-bit PCM mono sound at 44100 Hz.
bool WriteWaveTemplate(const char* path)
{
    // Zero filling matters: the data length at offset 40 is never written below and has to read 0
    // for a sound without samples.
    unsigned char header[44] = {};
    memcpy(header, "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36.
    PutLe(header + 4, 36, 4);
    memcpy(header + 8, "WAVEfmt ", 8);
    // Length of the format fields that follow, offsets 20 to 35.
    PutLe(header + 16, 16, 4);
    PutLe(header + 20, 1, 2);           // PCM
    PutLe(header + 22, 1, 2);           // mono
    PutLe(header + 24, 44100, 4);
    // Rate times block align: 44100 * 2 = 88200.
    PutLe(header + 28, 44100 * 2, 4);   // bytes a second
    PutLe(header + 32, 2, 2);           // block align
    PutLe(header + 34, 16, 2);          // bits a sample
    memcpy(header + 36, "data", 4);
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    if (out.WriteBytes(reinterpret_cast<const char*>(header), 44) != 44) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

// Starts a table as a grid of three unnamed fields and three items, so that it opens with cells to
// fill in.
bool WriteTableTemplate(const char* path)
{
    STable table;
    for (int i = 0; i < 3; i++)
        table.InsertField("", -1);
    for (int i = 0; i < 3; i++)
        table.InsertItem(-1);
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    if (!table.SaveFile(&out, true, true, 0)) {
        out.Discard();
        return false;
    }
    return out.Commit();
}

}  // namespace

// The application pointer is stored, not owned, and is used unchecked in most methods, so it must
// not be null and must outlive the control.
PResourceCtrl::PResourceCtrl(PWndApp* app) : m_app(app), m_confirmDelete(true)
{
    for (const KindRow& row : kKinds)
        m_labels.Add(row.label);
    m_waitCursor.SetStandard(CURSOR_WAIT);
}

// Destroy is called here, while the members still exist and OnMessage still resolves to this
// class; once this body ends, a message would reach only the SWnd version.
PResourceCtrl::~PResourceCtrl()
{
    m_resources.Close();
    Destroy();
}

// The kind nodes exist after this call but have no files yet. A false result can come after the
// outer window was already made, and then the menu has not been built.
bool PResourceCtrl::Create(const RECT* rect, HWND parent, int id)
{
    if (!CreateChild(WS_CHILD | WS_VISIBLE, 0, rect, parent, id))
        return false;
    m_treeImages.Create(16, 16, ILC_COLOR32);
    // Load order fixes the icon indexes. These 15 images take 0 to 14: kind nodes use 0, the
    // visual code 1, and files kind + 2, so the last kind, 12, uses 14. An image inserted here
    // would shift the icons after it.
    for (int image = 300; image <= 314; image++)
        m_treeImages.AddResourceImage(image, nullptr, false);
    for (int image = 316; image <= 338; image++)
        m_treeImages.AddResourceImage(image, nullptr, false);
    RECT client;
    GetClientRect(&client);
    if (!m_tree.Create(nullptr, WS_CHILD | WS_VISIBLE | 0x2F, 0, &client, GetHandle(), kTreeId))
        return false;
    m_tree.SetAnchor(68);
    m_tree.EnableDrag(false);
    m_tree.SetImageList(m_treeImages.GetHandle());
    Fill();
    m_menuImages.Create(16, 16, ILC_COLOR32);
    for (int image : {154, 173, 162, 175, 172})
        m_menuImages.AddResourceImage(image, "BINARY", false);
    m_menu.CreatePopup(GetHandle());
    m_menu.SetImageList(m_menuImages.GetHandle());
    // The ids 100 to 106 are repeated as plain numbers in UpdateMenu and OnCommand, so the three
    // places must change together.
    m_menu.InsertItem(100, "New File", 0, -1, 0, false, false);
    m_menu.InsertItem(101, "Import File", 1, -1, 0, false, false);
    m_menu.InsertSeparator(0, -1);
    m_menu.InsertItem(102, "Properties", 4, -1, 0, false, true);
    m_menu.InsertSeparator(0, -1);
    m_menu.InsertItem(103, "Rename File", -1, -1, 0, false, false);
    m_menu.InsertItem(104, "Delete File", 2, -1, 0, false, false);
    m_menu.InsertSeparator(0, -1);
    m_menu.InsertItem(105, "Refresh Folder", 3, -1, 0, false, false);
    m_menu.InsertItem(106, "Explore Folder", 4, -1, 0, false, false);
    return true;
}

// ---------------------------------------------------------------- kinds

void PResourceCtrl::Fill()
{
    // This drops the file items as well; RefreshAll or RefreshKind has to run afterwards to list
    // them again.
    m_tree.DeleteAllItems();
    // The visual code's root carries the same data value as a file. Only its lack of a parent
    // tells them apart, which is what IsFileItem and IsVisualCodeNode test.
    m_tree.InsertItem("Visual Code", kVisualNodeImage, kVisualNodeImage, nullptr, TVI_LAST, kFileData);
    for (int kind = 0; kind < RESOURCE_KINDS; kind++)
        m_tree.InsertItem(kKinds[kind].label, kKindImage, kKindImage, nullptr, TVI_LAST, kind);
}

HTREEITEM PResourceCtrl::GetKindItem(int kind) const
{
    if (!ValidKind(kind))
        return nullptr;
    // Only root items are walked. The visual code's root holds 255, which is no valid kind, so it
    // cannot match.
    for (HTREEITEM item = m_tree.GetChildItem(nullptr); item; item = m_tree.GetNextSibling(item)) {
        if (m_tree.GetItemData(item) == kind)
            return item;
    }
    return nullptr;
}

SString PResourceCtrl::GetKindLabel(int kind) const
{
    return ValidKind(kind) ? SString(kKinds[kind].label) : SString();
}

int PResourceCtrl::FindKind(const char* folder)
{
    // A null folder fails the loop condition before the first comparison and gives -1.
    for (int kind = 0; folder && kind < RESOURCE_KINDS; kind++) {
        if (SString(kKinds[kind].folder).CompareNoCase(folder) == 0)
            return kind;
    }
    return -1;
}

int PResourceCtrl::FindKindByLabel(const char* label)
{
    for (int kind = 0; label && kind < RESOURCE_KINDS; kind++) {
        if (SString(kKinds[kind].label).CompareNoCase(label) == 0)
            return kind;
    }
    return -1;
}

SString PResourceCtrl::GetKindFolderName(int kind)
{
    return ValidKind(kind) ? SString(kKinds[kind].folder) : SString();
}

// Empty while no project is open. The path builders pass that emptiness on, and callers take an
// empty folder as the sign to do nothing.
SString PResourceCtrl::GetResFolder() const
{
    PProject* project = m_app->GetProject();
    return project->IsOpen() ? project->GetResFolder() : SString();
}

// No separator is added before the kind's folder, so the res folder must already end in a
// backslash. The result ends in one too, and callers append file names directly.
SString PResourceCtrl::GetKindFolder(int kind) const
{
    SString res = GetResFolder();
    if (!ValidKind(kind) || res.IsEmpty())
        return SString();
    return res + kKinds[kind].folder + "\\";
}

SString PResourceCtrl::GetKindPatterns(int kind)
{
    return ValidKind(kind) ? SString(kKinds[kind].patterns) : SString();
}

// Document kinds lie one above resource kinds, so kind 0 opens as document kind 1. Kinds past
// RESOURCE_BINARY have no document and give -1, which makes OpenItem ignore their files.
int PResourceCtrl::GetDocumentKind(int kind)
{
    return kind >= 0 && kind <= RESOURCE_BINARY ? kind + 1 : -1;
}

SString PResourceCtrl::GetTemplateExtension(int kind)
{
    return ValidKind(kind) && kKinds[kind].extension ? SString(kKinds[kind].extension) : SString();
}

// Indexes the table without a check: the caller must have validated kind, as the callers here do
// through a kind node, a non-empty folder or GetItemKind.
SString PResourceCtrl::RelativeName(int kind, const char* fileName) const
{
    return SString(kKinds[kind].folder) + "\\" + fileName;
}

// ---------------------------------------------------------------- items

int PResourceCtrl::GetItemKind(HTREEITEM item, bool acceptKindNode, bool acceptParent) const
{
    // The flags choose which items count: acceptKindNode lets a kind node answer with its own
    // number, acceptParent lets a direct child answer with its parent's. Items under the visual
    // code give -1, because that root is not a kind node.
    if (!item)
        return -1;
    if (IsKindItem(item))
        return acceptKindNode ? m_tree.GetItemData(item) : -1;
    HTREEITEM parent = m_tree.GetParentItem(item);
    if (!acceptParent || !parent || !IsKindItem(parent))
        return -1;
    return m_tree.GetItemData(parent);
}

SString PResourceCtrl::GetItemPath(HTREEITEM item) const
{
    if (!IsFileItem(item))
        return SString();
    SString folder = GetKindFolder(GetItemKind(item, false, true));
    return folder.IsEmpty() ? folder : folder + TextOf(m_tree.GetItemText(item));
}

// Kinds stay below 128 while files and visual items use 255 and 254, so the low byte at root level
// is enough to tell them apart. More than 128 kinds would break this.
bool PResourceCtrl::IsKindItem(HTREEITEM item) const
{
    return item && !m_tree.GetParentItem(item) && (m_tree.GetItemData(item) & 0xFF) < 128;
}

bool PResourceCtrl::IsFileItem(HTREEITEM item) const
{
    return item && (m_tree.GetItemData(item) & 0xFF) == kFileData && m_tree.GetParentItem(item);
}

bool PResourceCtrl::IsVisualCodeNode(HTREEITEM item) const
{
    return item && (m_tree.GetItemData(item) & 0xFF) == kFileData && !m_tree.GetParentItem(item);
}

bool PResourceCtrl::IsVisualItem(HTREEITEM item) const
{
    return item && (m_tree.GetItemData(item) & 0xFF) == kVisualItemData;
}

HTREEITEM PResourceCtrl::FindVisualCodeNode() const
{
    for (HTREEITEM item = m_tree.GetChildItem(nullptr); item; item = m_tree.GetNextSibling(item)) {
        if (m_tree.GetItemData(item) == kFileData && m_tree.GetItemText(item) == "Visual Code")
            return item;
    }
    return nullptr;
}

// GetChildItem with null returns the first root item, as GetKindItem relies on; the test of node
// in the loop keeps a missing kind from searching the roots.
HTREEITEM PResourceCtrl::FindFileItem(int kind, const char* fileName) const
{
    HTREEITEM node = GetKindItem(kind);
    for (HTREEITEM item = m_tree.GetChildItem(node); node && item; item = m_tree.GetNextSibling(item)) {
        if (m_tree.GetItemText(item).CompareNoCase(fileName) == 0)
            return item;
    }
    return nullptr;
}

SWnd* PResourceCtrl::GetVisualWnd(HTREEITEM item) const
{
    return IsVisualItem(item) ? m_app->GetVisualWnd() : nullptr;
}

// ---------------------------------------------------------------- scanning

void PResourceCtrl::RefreshAll()
{
    // The list is closed and pointed at the new folder before the scan, because RefreshKind adds
    // entries to it. With no project open, the scans just empty the kind nodes.
    m_resources.Close();
    SString res = GetResFolder();
    if (!res.IsEmpty())
        m_resources.SetFolder(TextOf(res));
    for (int kind = 0; kind < RESOURCE_KINDS; kind++)
        RefreshKind(kind);
}

// Rebuilds one kind from disk, in the tree and in the resource list. The count returned includes
// hidden files, so it can exceed the number of rows shown.
int PResourceCtrl::RefreshKind(int kind)
{
    HTREEITEM node = GetKindItem(kind);
    if (!node)
        return 0;
    // The old rows go before the folder is checked, so a kind is also cleared when no project is
    // open.
    m_tree.DeleteChildren(node);
    SString folder = GetKindFolder(kind);
    if (folder.IsEmpty())
        return 0;
    SStringArray files;
    SStringParser parser;
    parser.SetAndParse(kKinds[kind].patterns, ";");
    // One search per pattern, all collected in the same array: the Menu kind runs one, the Image
    // kind five.
    for (int i = 0; i < parser.GetCount(); i++)
        m_disk.Find(&files, TextOf(folder + TextOf(parser.Get(i))), SDisk::FILES);
    // The backslash ends the folder name: no "imagelist\" entry begins with "image\", though it
    // does begin with "image".
    m_resources.RemoveEntries(TextOf(SString(kKinds[kind].folder) + "\\"));
    for (int i = 0; i < files.GetCount(); i++) {
        SString name = FileNameOf(files.Get(i));
        // A hidden file gets no row in the tree but still enters the resource list below.
        if (!m_disk.HasHiddenAttribute(TextOf(files.Get(i))))
            AddFileItem(kind, TextOf(name));
        SString relative = RelativeName(kind, TextOf(name));
        if (!m_resources.HasEntry(TextOf(relative)))
            m_resources.AddEntry(TextOf(relative));
    }
    return files.GetCount();
}

HTREEITEM PResourceCtrl::AddFileItem(int kind, const char* fileName)
{
    HTREEITEM node = GetKindItem(kind);
    if (!node || !fileName)
        return nullptr;
    // Icons for files start at index 2, after the two node icons, so a Dialog file (kind 2) shows
    // icon 4.
    return m_tree.InsertItem(fileName, kind + 2, kind + 2, node, TVI_LAST, kFileData);
}

// Sorting is a separate step: RefreshKind and AddFileItem leave files in the order they were
// added, and NewFile and ImportFile call this afterwards.
void PResourceCtrl::SortKind(int kind)
{
    HTREEITEM node = GetKindItem(kind);
    if (node)
        m_tree.SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(node));
}

// Reads the tree, not the disk, so hidden files are absent and the answer is as fresh as the last
// refresh. Paths are appended to what the list already holds; an invalid kind other than -1 adds
// nothing.
int PResourceCtrl::ListFiles(SStringArray* list, int kind) const
{
    if (!list)
        return 0;
    int first = kind == -1 ? 0 : kind;
    int last = kind == -1 ? RESOURCE_KINDS - 1 : kind;
    int added = 0;
    for (int k = first; ValidKind(k) && k <= last; k++) {
        SString folder = GetKindFolder(k);
        HTREEITEM node = GetKindItem(k);
        for (HTREEITEM item = m_tree.GetChildItem(node); node && item; item = m_tree.GetNextSibling(item)) {
            list->Add(folder + TextOf(m_tree.GetItemText(item)));
            added++;
        }
    }
    return added;
}

// Unlike ListFiles, this includes hidden files, since it reads the resource list.
int PResourceCtrl::ListResourceNames(SStringArray* list) const
{
    if (!list)
        return 0;
    for (int i = 0; i < m_resources.GetEntryCount(); i++)
        list->Add(m_resources.GetEntryName(i));
    return m_resources.GetEntryCount();
}

// ---------------------------------------------------------------- new, import, delete, rename

bool PResourceCtrl::WriteTemplate(int kind, const char* path)
{
    switch (kind) {
    case RESOURCE_ID: return WriteText(path, "ID_EXAMPLE                                       1\r\n");
    case RESOURCE_DIALOG: return WriteDialogTemplate(path);
    case RESOURCE_MENU: return WriteText(path, "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=0\r\n");
    case RESOURCE_TOOLBAR:
        return WriteText(path, "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\nwidth=16\r\nheight=16\r\ncount=0\r\n");
    case RESOURCE_IMAGE: return WriteImageTemplate(path);
    case RESOURCE_IMAGELIST: return WriteText(path, "MIVOKA IMAGELIST 1.0.0.0\r\n[]\r\nalpha=1\r\ncount=1\r\n");
    case RESOURCE_WAVE: return WriteWaveTemplate(path);
    case RESOURCE_TABLE: return WriteTableTemplate(path);
    case RESOURCE_SOURCE:
    case RESOURCE_TEXT:
    case RESOURCE_BINARY: return WriteText(path, "");
    default: return false;
    }
}

// Returns the new tree item so that the caller can open it, or null when the kind has no template,
// no project is open or the file cannot be written.
HTREEITEM PResourceCtrl::NewFile(int kind)
{
    SString extension = GetTemplateExtension(kind);
    SString folder = GetKindFolder(kind);
    if (extension.IsEmpty() || folder.IsEmpty())
        return nullptr;
    // The name is reserved on disk (created empty) before the template goes in.
    SString path = m_disk.GetTempFile(TextOf(folder), "new", TextOf(extension));
    if (path.IsEmpty())
        return nullptr;
    // If the template cannot be written, the reserved empty file is removed, and neither the tree
    // nor the list has been touched yet.
    if (!WriteTemplate(kind, TextOf(path))) {
        m_disk.DeleteFile(TextOf(path));
        return nullptr;
    }
    SString name = FileNameOf(path);
    HTREEITEM item = AddFileItem(kind, TextOf(name));
    SortKind(kind);
    m_resources.AddEntry(TextOf(RelativeName(kind, TextOf(name))));
    m_tree.Redraw();
    return item;
}

bool PResourceCtrl::ImportFiles(int kind)
{
    SString folder = GetKindFolder(kind);
    if (folder.IsEmpty())
        return false;
    SSelector selector;
    selector.SetOwner(m_app->GetHandle());
    SStringArray filters;
    SString patterns = GetKindPatterns(kind);
    // A filter is the shown text, a bar, then the patterns: "Menu (*.mnu)|*.mnu".
    filters.Add(GetKindLabel(kind) + " (" + TextOf(patterns) + ")|" + TextOf(patterns));
    filters.Add("All Files|*.*");
    if (!selector.OpenFile(0, &filters, nullptr, nullptr, 0) || selector.GetFileCount() < 1)
        return false;
    ImportFile(kind, TextOf(selector.GetFile(0)));
    return true;
}

// The file keeps its own name in the kind folder, and its extension is not compared with the
// kind's patterns.
bool PResourceCtrl::ImportFile(int kind, const char* source)
{
    SString folder = GetKindFolder(kind);
    if (folder.IsEmpty() || !source || !m_disk.IsFile(source))
        return false;
    SString name = FileNameOf(SString(source));
    SString target = folder + TextOf(name);
    // Replacing a file under unsaved edits would leave the document at odds with the disk, and its
    // next save would overwrite the import.
    int open = m_app->FindDocument(TextOf(target));
    if (open >= 0 && m_app->IsDocumentModified(open)) {
        Warn(SString("The file ") + TextOf(name) + " is open with unsaved changes; save or close it first.");
        return false;
    }
    if (m_disk.IsFile(TextOf(target))) {
        int answer = ShowSdkMessageBox(m_app->GetHandle(),
                                       TextOf(SString("The file ") + TextOf(name) +
                                              " already exists. Do you want to replace it?"),
                                       "Mivoka", MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES)
            return false;
    }
    if (!m_disk.CopyFile(source, TextOf(target), true))
        return false;
    // When an existing file was replaced, its row and list entry are usually there already; both
    // checks prevent duplicates.
    if (!FindFileItem(kind, TextOf(name)))
        AddFileItem(kind, TextOf(name));
    SString relative = RelativeName(kind, TextOf(name));
    if (!m_resources.HasEntry(TextOf(relative)))
        m_resources.AddEntry(TextOf(relative));
    SortKind(kind);
    return true;
}

bool PResourceCtrl::DeleteFile(HTREEITEM item, bool closeDocument)
{
    int kind = GetItemKind(item, false, true);
    if (kind < 0 || !IsFileItem(item))
        return false;
    // Path, name and document index are read first, because the name comes from the tree item,
    // which is gone after DeleteItem.
    SString path = GetItemPath(item);
    SString name = m_tree.GetItemText(item);
    int open = m_app->FindDocument(TextOf(path));
    if (!m_disk.ShellDelete(TextOf(path), m_app->GetHandle(), m_confirmDelete, m_confirmDelete))
        return false;
    // The shell may ask the user, who can decline, so the file's absence is checked before the
    // row, the list entry and the document go.
    if (m_disk.IsFile(TextOf(path)))
        return false;
    m_tree.DeleteItem(item, false);
    m_resources.RemoveEntry(TextOf(RelativeName(kind, TextOf(name))));
    if (closeDocument && open >= 0)
        m_app->RemoveDocument(open);
    return true;
}

// Guards the joining of folder and name in RenameFile: a name that passes cannot lead out of the
// kind folder.
bool PResourceCtrl::IsPlainFileName(const char* name)
{
    if (!name || !*name)
        return false;
    SString text(name);
    // Two dots in a row are refused anywhere, so "a..b.txt" fails as well as "..".
    if (text == "." || text == ".." || text.Find("..") >= 0)
        return false;
    if (text.FindOneOf("\\/:*?\"<>|") >= 0)
        return false;
    for (const char* p = name; *p; p++) {
        // The cast keeps bytes from 128 up from counting as negative where char is signed, so
        // accented letters pass.
        if ((unsigned char)*p < 32)
            return false;
    }
    // Limits the name alone, not the full path: 259 characters pass, 260 do not.
    return text.GetLength() < MAX_PATH;
}

// Renames on disk first, then carries the new name to the open document and the resource list. An
// unchanged name counts as success without touching the disk.
bool PResourceCtrl::RenameFile(HTREEITEM item, const char* newName, bool setItemText)
{
    int kind = GetItemKind(item, false, true);
    if (kind < 0 || !IsFileItem(item))
        return false;
    SString oldName = m_tree.GetItemText(item);
    if (!IsPlainFileName(newName)) {
        Warn(SString("\"") + (newName ? newName : "") + "\" is not a valid file name.");
        return false;
    }
    if (oldName == newName)
        return true;
    SString folder = GetKindFolder(kind);
    SString oldPath = folder + TextOf(oldName);
    SString newPath = folder + newName;
    // Only a change of letter case may rename onto the same file.
    bool sameFile = oldName.CompareNoCase(newName) == 0;
    // On a change from "a.txt" to "A.txt" the existence test would find the file itself, so it is
    // skipped for that case.
    if ((!sameFile && m_disk.IsFile(TextOf(newPath))) || !m_disk.RenameFile(TextOf(oldPath), TextOf(newPath))) {
        Warn(SString("Cannot rename ") + TextOf(oldName) + " to " + newName + ".");
        return false;
    }
    m_app->RenameDocument(TextOf(oldPath), TextOf(newPath), newName);
    SString oldRelative = RelativeName(kind, TextOf(oldName));
    SString newRelative = RelativeName(kind, newName);
    // In a change of letter case, HasEntry may find the very entry that is to be renamed, so
    // sameFile lets the rename through.
    if (!m_resources.HasEntry(TextOf(newRelative)) || sameFile)
        m_resources.RenameEntry(TextOf(newRelative), TextOf(oldRelative));
    // OnEndEdit passes false here, since the tree puts in the edited label itself once the edit is
    // accepted.
    if (setItemText)
        m_tree.SetItemText(item, newName);
    return true;
}

// ---------------------------------------------------------------- opening

void PResourceCtrl::OpenItem(HTREEITEM item)
{
    // Visual items are opened by their own document through OnVisualKey. Kind nodes pass this test
    // but leave the path empty, so nothing opens for them.
    if (!item || IsVisualItem(item))
        return;
    SString path;
    int documentKind = -1;
    if (IsFileItem(item)) {
        path = GetItemPath(item);
        documentKind = GetDocumentKind(GetItemKind(item, false, true));
    } else if (IsVisualCodeNode(item) && !GetResFolder().IsEmpty()) {
        path = GetResFolder() + "vcg.gen";
        documentKind = DOC_VISUAL;
    }
    if (path.IsEmpty() || documentKind < 0)
        return;
    HCURSOR previous = m_tree.GetCursor();
    m_tree.SetCursor(m_waitCursor.GetHandle());
    // When OpenDocument returns false, the document that FindDocument gives for the same path is
    // brought forward instead.
    if (!m_app->OpenDocument(documentKind, TextOf(path)))
        m_app->SelectDocument(m_app->FindDocument(TextOf(path)));
    m_tree.SetCursor(previous);
}

// ---------------------------------------------------------------- menu and messages

void PResourceCtrl::UpdateMenu(HTREEITEM item)
{
    // Both flags are set, so a kind node and a file in it enable the folder commands alike. A null
    // item or the visual code yields -1 and disables everything.
    int kind = GetItemKind(item, true, true);
    bool file = IsFileItem(item);
    bool any = item && kind >= 0;
    // Sound and DLL have no template extension, so NewFile would return null for them.
    m_menu.Enable(100, any && kind != RESOURCE_SOUND && kind != RESOURCE_DLL);
    m_menu.Enable(101, any);
    m_menu.Enable(102, any && file && g_propertiesRunner);
    m_menu.Enable(103, any && file);
    m_menu.Enable(104, any && file);
    m_menu.Enable(105, any);
    m_menu.Enable(106, any);
}

void PResourceCtrl::ShowContextMenu(int x, int y, HTREEITEM item)
{
    UpdateMenu(item);
    if (!item || IsVisualCodeNode(item))
        return;
    // The position arrives in the tree's client coordinates; both the model's menu and the file
    // menu take screen coordinates.
    POINT point = {x, y};
    m_tree.ClientToScreen(&point);
    // The visual code's items carry the menus of their model elements.
    if (IsVisualItem(item)) {
        PDoc* document = m_app->GetVisualDoc();
        PVisual* visual = document ? document->GetVisual() : nullptr;
        if (visual && visual->IsVisualItem(item))
            visual->OnTreeMenu(item, visual->GetItemKind(item), point.x, point.y);
        return;
    }
    m_menu.TrackPopup(point.x, point.y, TPM_RIGHTBUTTON, GetHandle());
}

void PResourceCtrl::OnCommand(int id)
{
    // Commands act on the item selected when they arrive, so the selection must still be the item
    // the menu was enabled for.
    HTREEITEM item = m_tree.GetSelectedItem();
    int kind = GetItemKind(item, true, true);
    switch (id) {
    case 100:
        if (HTREEITEM made = NewFile(kind))
            OpenItem(made);
        break;
    case 101: ImportFiles(kind); break;
    // Only starts the edit in the tree; the rename itself happens in OnEndEdit when the user
    // finishes.
    case 103:
        if (IsFileItem(item))
            m_tree.SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(item));
        break;
    case 102: ShowProperties(item, kind); break;
    case 104: DeleteFile(item, true); break;
    case 105:
        RefreshKind(kind);
        m_tree.Redraw();
        break;
    case 106: ExploreFolder(kind); break;
    default: break;
    }
}

void PResourceCtrl::SetPropertiesRunner(PResourcePropertiesRunner runner)
{
    g_propertiesRunner = runner;
}

void PResourceCtrl::ShowProperties(HTREEITEM item, int kind)
{
    if (!g_propertiesRunner || !IsFileItem(item) || kind < 0 || !m_app)
        return;
    SString path = GetItemPath(item);
    // Builds the "kind\file" form that the resource list uses, for example "menu\main.mnu".
    SString name = GetKindFolderName(kind) + "\\" + path.Mid(path.ReverseFind('\\') + 1);
    g_propertiesRunner(m_app->GetProject(), m_app->GetHandle(), TextOf(name));
}

void PResourceCtrl::ExploreFolder(int kind)
{
    SString folder = GetKindFolder(kind);
    if (folder.IsEmpty())
        return;
    // Opening fails when the folder does not exist yet, so it is created and the opening tried
    // once more.
    if (StartInShell(TextOf(folder)))
        return;
    if (m_disk.CreateFolder(TextOf(folder), true))
        StartInShell(TextOf(folder));
}

// The visual code document hears of every selection: one inside its items
// shows that element, any other empties its view.
void PResourceCtrl::OnVisualSelect(HTREEITEM item)
{
    PDoc* document = m_app->GetVisualDoc();
    PVisual* visual = document ? document->GetVisual() : nullptr;
    if (!visual)
        return;
    bool own = visual->IsVisualItem(item);
    visual->OnTreeSelect(own ? item : nullptr, own ? visual->GetItemKind(item) : 0);
}

// True means the key belonged to a visual item and is used up; false lets OnMessage pass it to
// OnKey for files.
bool PResourceCtrl::OnVisualKey(int key)
{
    HTREEITEM item = m_tree.GetSelectedItem();
    PDoc* document = m_app->GetVisualDoc();
    PVisual* visual = document ? document->GetVisual() : nullptr;
    if (!visual || !visual->IsVisualItem(item))
        return false;
    if (key == VK_RETURN)
        visual->OnTreeOpen(item, visual->GetItemKind(item));
    else
        visual->OnTreeKey(item, visual->GetItemKind(item), key);
    return true;
}

void PResourceCtrl::OnKey(int key)
{
    HTREEITEM item = m_tree.GetSelectedItem();
    if (key == VK_RETURN)
        OpenItem(item);
    else if (key == VK_DELETE)
        DeleteFile(item, true);
}

bool PResourceCtrl::OnBeginEdit(TVITEMA* item)
{
    // Refusing here is what keeps the kind nodes, the visual code and its items from being renamed
    // in place.
    if (!item || !IsFileItem(item->hItem))
        return false;
    // The tree selects the whole label once this answer is in: the name is
    // selected after that, so typing keeps the extension.
    PostTask(kSelectEditedName, 0);
    return true;
}

void PResourceCtrl::SelectEditedName()
{
    SString text = m_tree.GetEditText();
    // For "photo.old.png" the last dot is at 9, so "photo.old" is selected. With no dot, or only a
    // leading one as in ".ini", the selection stays as it was.
    int dot = text.ReverseFind('.');
    if (dot > 0)
        m_tree.SelectEditText(0, dot);
}

// The tree keeps the edited text only when the file took the name.
bool PResourceCtrl::OnEndEdit(TVITEMA* item)
{
    // The tree hands over a null text when the edit was cancelled, and then nothing is renamed.
    if (!item || !item->pszText)
        return false;
    return RenameFile(item->hItem, item->pszText, false);
}

void PResourceCtrl::Warn(const SString& text)
{
    ShowSdkMessageBox(m_app->GetHandle(), TextOf(text), "Mivoka", MB_OK | MB_ICONWARNING);
}

LRESULT PResourceCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SCM_MENU:
        OnCommand(int(lParam));
        return 0;
    case SCM_TREE + STN_KEY:
        if (!OnVisualKey(int(lParam)))
            OnKey(int(lParam));
        return 0;
    case SCM_TREE + STN_MOUSE: {
        // The tree follows a right press in a loop of its own that holds the
        // mouse until a button message comes: a menu shown inside the press
        // takes that message, and the window of its command (the routine
        // properties) would find every click going to the tree. The menu
        // follows once the press is over.
        const MouseEventRecord* mouse = reinterpret_cast<const MouseEventRecord*>(lParam);
        // MAKELPARAM keeps 16 bits of each coordinate; the task casts them back through short, so
        // -5, packed as 65531, comes out as -5 again.
        if (mouse && mouse->code == (4 | 8))
            PostTask(kShowContextMenu, MAKELPARAM(mouse->clientX, mouse->clientY));
        return 0;
    }
    case SCM_TREE + STN_SELECTED:
        m_app->SetStatusText("");
        OnVisualSelect(reinterpret_cast<HTREEITEM>(lParam));
        return 0;
    case SCM_TREE + STN_DBLCLK_ITEM:
        OpenItem(reinterpret_cast<HTREEITEM>(lParam));
        return 0;
    // Posted tasks arrive here after the message that caused them has been handled. The context
    // menu is shown for the item selected by then.
    case SWM_TASK:
        if (wParam == kSelectEditedName)
            SelectEditedName();
        else if (wParam == kShowContextMenu)
            ShowContextMenu(short(LOWORD(lParam)), short(HIWORD(lParam)), m_tree.GetSelectedItem());
        return 0;
    case SCM_TREE + STN_BEGIN_EDIT:
        // The tree takes 0 as consent and -1 as refusal, for the start of an edit as for its end.
        return OnBeginEdit(reinterpret_cast<TVITEMA*>(lParam)) ? 0 : -1;
    case SCM_TREE + STN_END_EDIT:
        return OnEndEdit(reinterpret_cast<TVITEMA*>(lParam)) ? 0 : -1;
    default: break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
