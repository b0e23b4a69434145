// The file-system mode: drives or one folder as items with the shell's
// small icons, each folder filled the first time it opens. An unfilled
// folder holds one placeholder item "*" so that the control shows its
// expand button.
#include "STreeCtrl.h"

#include <shellapi.h>

#include "SCursor.h"
#include "SDisk.h"
#include "SPath.h"
#include "SStringArray.h"

namespace {

const char kPlaceholder[] = "*";

bool EndsWithSeparator(const SString& text)
{
    return text.GetLength() > 0 && text.GetAt(text.GetLength() - 1) == '\\';
}

SString AsFolder(const SString& folder)
{
    return EndsWithSeparator(folder) ? folder : folder + "\\";
}

// The name an item shows: a drive root as it stands ("c:\"), else the last
// part of the path without its separator.
SString ItemTextOf(const SString& path)
{
    SString bare = EndsWithSeparator(path) ? path.Left(path.GetLength() - 1) : path;
    if (bare.GetLength() == 2 && bare.GetAt(1) == ':')
        return AsFolder(bare);
    int slash = bare.ReverseFind('\\', bare.GetLength() - 1);
    return slash < 0 ? bare : bare.Mid(slash + 1);
}

// The key of a path's icon: its extension with the dot, in lower case;
// folders, drives and files without extension share the empty key.
std::string IconKeyOf(const SString& path)
{
    if (EndsWithSeparator(path))
        return std::string();
    int slash = path.ReverseFind('\\', path.GetLength() - 1);
    int dot = path.ReverseFind('.', path.GetLength() - 1);
    if (dot < 0 || dot < slash)
        return std::string();
    SString extension = path.Mid(dot);
    std::string key(extension.GetBuffer() ? extension.GetBuffer() : "");
    for (char& c : key)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return key;
}

SString ParentFolder(const SString& folder)
{
    SString bare = EndsWithSeparator(folder) ? folder.Left(folder.GetLength() - 1) : folder;
    int slash = bare.ReverseFind('\\', bare.GetLength() - 1);
    return slash < 0 ? SString() : bare.Left(slash + 1);
}

}  // namespace

bool STreeCtrl::Explore(const char* folder, bool hasRoot, bool showFiles, const char* filter)
{
    if ((GetStyle() & TVS_EDITLABELS) || !DeleteAllItems())
        return false;
    ResetIcons();
    m_explorer = true;
    m_showFiles = showFiles;
    m_filter = filter && *filter ? filter : "*.*";
    m_rootFolder = "";
    SPath path;
    if (folder && *folder && path.SetAsFolder(folder) && path.IsValid()) {
        SString full = AsFolder(path.Get());
        m_rootFolder = full;
        if (!hasRoot)
            return FillFolder(full, nullptr);
        HTREEITEM top = InsertPathItem(nullptr, full);
        if (top)
            FillFolder(full, top);
        // Paths of the items start with the folder's own name.
        m_rootFolder = ParentFolder(full);
        return true;
    }
    SStringArray drives;
    if (SDisk().GetDriveList(&drives) == 0) {
        m_explorer = false;
        return false;
    }
    for (int i = 0; i < drives.GetCount(); i++) {
        HTREEITEM drive = InsertPathItem(nullptr, drives.Get(i));
        if (!drive) {
            m_explorer = false;
            return false;
        }
        if (FolderHasContent(drives.Get(i)))
            AddPlaceholder(drive);
    }
    return true;
}

void STreeCtrl::OnItemExpanded(HTREEITEM item, bool expanded)
{
    if (!m_explorer || !expanded)
        return;
    HTREEITEM first = GetChildItem(item);
    if (!first || GetItemText(first) != kPlaceholder)
        return;
    DeleteItem(first, true);
    FillFolder(GetItemPath(item), item);
    if (m_autoCheck && (GetStyle() & TVS_CHECKBOXES) && IsChecked(item))
        SetChildItemCheck(item, true);
}

void STreeCtrl::ResetIcons()
{
    m_iconKeys.clear();
    m_icons.Create(16, 16, ILC_COLOR32);
    SetImageList(m_icons.GetHandle());
}

// The first icon met for a key serves every path with that key.
int STreeCtrl::IconIndexFor(const SString& path, HICON icon)
{
    std::string key = IconKeyOf(path);
    auto found = m_iconKeys.find(key);
    if (found != m_iconKeys.end())
        return found->second;
    HIMAGELIST list = m_icons.GetHandle();
    int index = list && ImageList_AddIcon(list, icon) >= 0 ? ImageList_GetImageCount(list) - 1 : -1;
    m_iconKeys[key] = index;
    return index;
}

HTREEITEM STreeCtrl::InsertPathItem(HTREEITEM parent, const SString& path)
{
    if (!SPath(path.GetBuffer()).IsValid())
        return nullptr;
    SHFILEINFOA info = {};
    if (!SHGetFileInfoA(path.GetBuffer(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON) || !info.hIcon)
        return nullptr;
    int index = IconIndexFor(path, info.hIcon);
    DestroyIcon(info.hIcon);
    return InsertItem(ItemTextOf(path).GetBuffer(), index, index, parent, TVI_LAST, 0);
}

void STreeCtrl::AddPlaceholder(HTREEITEM parent)
{
    InsertItem(kPlaceholder, 0, 0, parent, TVI_LAST, 0);
}

bool STreeCtrl::FolderHasContent(const SString& folder)
{
    SDisk disk;
    SString base = AsFolder(folder);
    if (disk.Find(nullptr, (base + "*.*").GetBuffer(), SDisk::DIRS) > 0)
        return true;
    return m_showFiles && disk.Find(nullptr, (base + m_filter).GetBuffer(), SDisk::FILES) > 0;
}

bool STreeCtrl::FillFolder(const SString& folder, HTREEITEM parent)
{
    SDisk disk;
    SString base = AsFolder(folder);
    SStringArray folders, files;
    disk.Find(&folders, (base + "*.*").GetBuffer(), SDisk::DIRS);
    folders.Sort();
    if (m_showFiles) {
        disk.Find(&files, (base + m_filter).GetBuffer(), SDisk::FILES);
        files.Sort();
    }
    bool redraw = SetRedraw(false, false);
    SCursor wait;
    wait.SetStandard(CURSOR_WAIT);
    SWnd::SetCursor(wait.GetHandle());
    for (int i = 0; i < folders.GetCount(); i++) {
        HTREEITEM item = InsertPathItem(parent, folders.Get(i));
        if (item && FolderHasContent(folders.Get(i)))
            AddPlaceholder(item);
    }
    for (int i = 0; i < files.GetCount(); i++)
        InsertPathItem(parent, files.Get(i));
    // Clearing the window's cursor makes the system ask for it again.
    SWnd::SetCursor(nullptr);
    SetRedraw(redraw, redraw);
    return true;
}
