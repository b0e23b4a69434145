// The menu file reader: the set of menus that the menu editor writes, one
// magic line and INI text of a header section, one section per menu and one
// per item. Every count is checked against the sections the file holds and
// the pop-up links between the menus against a depth bound, so a damaged
// file fails cleanly.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ResourceIni.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SResourceEntries.h"

namespace {

const char kMenuMagic[] = "MIVOKA MENU 1.0.0.0";
// Far deeper than any menu a person navigates; a chain beyond it (or a menu
// that opens itself) is a damaged file.
const int kMaxMenuDepth = 32;

// CheckCounts yields the item counts that CheckNesting and LoadImages then use as loop bounds.
// AddItems comes last, because it needs the picture names from LoadImages and the links
// CheckNesting has accepted. The INI object is held by reference and must outlive the reader.
class MenuFileReader {
public:
    MenuFileReader(const ResourceIni& ini, int menuCount) : ini(ini), n(menuCount) {}

    bool CheckCounts(std::vector<int>* counts) const;
    bool CheckNesting(const std::vector<int>& counts) const;
    bool LoadImages(SImageList* images, SResourceEntries* package, const std::vector<int>& counts);
    bool AddItems(SMenu* menu, int index, int count, const SArray<SMenu*>& menus, void* owner,
                  SIdentifierResolver resolver) const;

private:
    static std::string MenuSection(int menu) { return std::to_string(menu); }
    static std::string ItemSection(int menu, int item)
    {
        return std::to_string(menu) + ":" + std::to_string(item);
    }
    // The menu an item opens, or -1 when it is a normal item.
    int PopupTarget(const std::string& section) const;
    int DepthFrom(int menu, const std::vector<std::vector<int>>& children, std::vector<int>* depths) const;
    int ImageIndex(const char* name) const;

    const ResourceIni& ini;
    int n;
    // Sorted and without duplicates; a name's position here is also its slot in the image list. It
    // stays empty when no pictures are loaded, so ImageIndex then answers -1 for every item.
    std::vector<std::string> imageNames;
};

bool MenuFileReader::CheckCounts(std::vector<int>* counts) const
{
    long long sections = (long long)ini.GetSectionCount();
    if (n > sections)
        return false;
    long long total = 0;
    for (int o = 0; o < n; ++o) {
        long long count = ini.GetInt(MenuSection(o).c_str(), "count");
        if (count < 0)
            count = 0;
        total += count;
        // Tested inside the loop, so an inflated count stops the walk before it can drive the item
        // loops. With 10 sections, counts of 6 and 5 fail at the second menu.
        if (total > sections)
            return false;
        counts->push_back(int(count));
    }
    return true;
}

// A separator opens nothing, whatever its menu key says. Zero means no link, so menu 0 cannot be a
// target: with three menus, 1 and 2 are links, while 0, 3 and -5 give -1.
int MenuFileReader::PopupTarget(const std::string& section) const
{
    if (ini.GetFlag(section.c_str(), "separator"))
        return -1;
    long long target = ini.GetInt(section.c_str(), "menu");
    return target > 0 && target < n ? int(target) : -1;
}

// Depth of the deepest chain of pop-ups below a menu; -1 for a cycle or a
// chain beyond the bound. The recursion itself stops at the bound.
int MenuFileReader::DepthFrom(int menu, const std::vector<std::vector<int>>& children,
                              std::vector<int>* depths) const
{
    // Holds -1 for not yet visited, -2 for being walked, or the finished depth, so a menu opened
    // by several items is walked only once.
    int& known = (*depths)[size_t(menu)];
    if (known == -2)
        return -1;  // met again while its own chain is being walked: a cycle
    if (known >= 0)
        return known;
    known = -2;
    int deepest = 0;
    for (int child : children[size_t(menu)]) {
        int below = DepthFrom(child, children, depths);
        // A child of depth 31 gives this menu 32, which still passes; a child of depth 32 is
        // refused. If menu 0 opens 1 and 1 opens 2, their depths are 2, 1 and 0.
        if (below < 0 || below + 1 > kMaxMenuDepth)
            return -1;
        if (below + 1 > deepest)
            deepest = below + 1;
    }
    (*depths)[size_t(menu)] = deepest;
    return deepest;
}

bool MenuFileReader::CheckNesting(const std::vector<int>& counts) const
{
    std::vector<std::vector<int>> children(static_cast<size_t>(n));
    for (int o = 0; o < n; ++o) {
        for (int j = 0; j < counts[size_t(o)]; ++j) {
            int target = PopupTarget(ItemSection(o, j));
            if (target >= 0)
                children[size_t(o)].push_back(target);
        }
    }
    std::vector<int> depths(size_t(n), -1);
    // Starts from every menu, so a cycle among menus that menu 0 does not reach is found too.
    for (int o = 0; o < n; ++o) {
        if (DepthFrom(o, children, &depths) < 0)
            return false;
    }
    return true;
}

bool MenuFileReader::LoadImages(SImageList* images, SResourceEntries* package, const std::vector<int>& counts)
{
    // The set drops repeated names and sorts the rest; the binary search in ImageIndex depends on
    // that order.
    std::set<std::string> names;
    for (int o = 0; o < n; ++o) {
        for (int j = 0; j < counts[size_t(o)]; ++j) {
            const char* name = ini.Get(ItemSection(o, j).c_str(), "image");
            if (*name)
                names.insert(name);
        }
    }
    imageNames.assign(names.begin(), names.end());
    if (!images->Create(16, 16, ILC_COLOR32))
        return false;
    for (const std::string& name : imageNames) {
        SFileMem entry;
        bool added = package->ReadEntry(name.c_str(), &entry);
        if (added) {
            entry.Begin();
            added = images->AddImageFile(&entry, false);
        }
        // A missing picture keeps its slot, so later pictures keep their indexes.
        if (!added && !images->AddBlank())
            return false;
    }
    return true;
}

// With the names "copy.png" and "cut.png" loaded, "cut.png" gives 1. An empty name, or one that
// was not collected, gives -1.
int MenuFileReader::ImageIndex(const char* name) const
{
    auto found = std::lower_bound(imageNames.begin(), imageNames.end(), std::string(name));
    if (!*name || found == imageNames.end() || *found != name)
        return -1;
    return int(found - imageNames.begin());
}

bool MenuFileReader::AddItems(SMenu* menu, int index, int count, const SArray<SMenu*>& menus, void* owner,
                              SIdentifierResolver resolver) const
{
    for (int j = 0; j < count; ++j) {
        std::string section = ItemSection(index, j);
        const char* s = section.c_str();
        // A resolver decides the id from the name, and the file's own id is then ignored. This
        // runs before the separator test, so separators get ids as well.
        int id = resolver ? resolver(owner, ini.Get(s, "name")) : int(ini.GetInt(s, "id"));
        if (ini.GetFlag(s, "separator")) {
            if (!menu->InsertSeparator(id, -1))
                return false;
            continue;
        }
        int image = ImageIndex(ini.Get(s, "image"));
        INT_PTR data = INT_PTR(ini.GetInt(s, "data"));
        bool checked = ini.GetFlag(s, "checked"), disabled = ini.GetFlag(s, "disabled");
        int target = PopupTarget(section);
        bool inserted;
        if (target >= 0) {
            inserted = menu->InsertPopupItem(id, menus.Get(target), ini.Get(s, "text"), image, -1, data, checked,
                                             disabled);
        } else {
            SString label(ini.Get(s, "text"));
            const char* tip = ini.Get(s, "tip");
            // Windows shows the text after a tab in a column of its own, so "Save" with the tip
            // "Ctrl+S" is joined by a tab. Items that open a menu ignore the tip.
            if (*tip) {
                label += "\t";
                label += tip;
            }
            inserted = menu->InsertItem(id, label.GetBuffer(), image, -1, data, checked, disabled);
        }
        if (!inserted)
            return false;
    }
    return true;
}

// The menus are released with delete, so a factory must allocate them with new. Emptying the list
// leaves the caller no dangling pointers.
void DeleteMenus(SArray<SMenu*>* menus)
{
    for (int i = 0; i < menus->GetCount(); ++i)
        delete menus->Get(i);
    menus->RemoveAll();
}

}  // namespace

bool ReadMenuFile(SArray<SMenu*>* menus, SResourceEntries* package, bool bar, HWND owner, SFile* file,
                  SImageList* images, void* ownerObject, SMenuFactory factory, SIdentifierResolver resolver)
{
    if (!file || !menus)
        return false;
    menus->RemoveAll();
    if (file->ReadLine(true, int(sizeof kMenuMagic) + 1) != kMenuMagic)
        return false;
    ResourceIni ini(file->Read(-1));
    long long n = ini.GetInt("", "count");
    // The bound is applied before the count is narrowed to int; a file without menus is refused as
    // well.
    if (n <= 0 || n > (long long)ini.GetSectionCount())
        return false;
    MenuFileReader reader(ini, int(n));
    std::vector<int> counts;
    if (!reader.CheckCounts(&counts) || !reader.CheckNesting(counts))
        return false;
    bool withImages = images && package;
    if (withImages && !reader.LoadImages(images, package, counts))
        return false;
    // All menus are created before any is filled: an item of menu 0 may open menu 2, which must
    // already exist when that item is inserted.
    for (int o = 0; o < int(n); ++o) {
        SMenu* menu = factory ? factory(ownerObject) : new SMenu();
        if (!menu) {
            DeleteMenus(menus);
            return false;
        }
        // Listed before its window menu is created, so DeleteMenus also frees a menu whose
        // creation fails.
        menus->Add(menu);
        menu->SetName(ini.Get(std::to_string(o).c_str(), "name"));
        bool created;
        // Only menu 0 can become the bar, and PopupTarget never returns 0, so no item can open the
        // bar as a pop-up.
        if (o == 0 && bar) {
            created = menu->CreateBar(owner);
        } else {
            if (withImages)
                menu->SetImageList(images->GetHandle());
            created = menu->CreatePopup(owner);
        }
        if (!created) {
            DeleteMenus(menus);
            return false;
        }
    }
    for (int o = 0; o < int(n); ++o) {
        if (!reader.AddItems(menus->Get(o), o, counts[size_t(o)], *menus, ownerObject, resolver)) {
            DeleteMenus(menus);
            return false;
        }
    }
    return true;
}
