// Menus built item by item and read from menu files, and the way a window
// hands chosen commands and owner-drawn items to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "MemoryPackage.h"
#include "RecordingWnd.h"
#include "SFileMem.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SdkFixture.h"

namespace {

class SMenuTest : public SdkTest {};

// Keeps the position and id of each command in the order they arrive, so a test can see what the
// window handed to the menu.
struct CommandMenu : SMenu {
    void OnCommand(int position, int id) override { chosen.push_back({position, id}); }
    std::vector<std::pair<int, int>> chosen;
};

// Fills the list with solid pictures of 16 by 16, each in its own colour: 0xFF402010 first, then
// 0xFF804020. Stops at the first failure, with the pictures added so far left in the list.
bool MakeImageList(SImageList& list, int pictures)
{
    if (!list.Create(16, 16, ILC_COLOR32))
        return false;
    for (int i = 0; i < pictures; ++i) {
        SImage picture;
        MakeSolid(picture, 16, 16, 0xFF000000u | unsigned(0x402010 * (i + 1)));
        if (!list.AddImage(&picture))
            return false;
    }
    return true;
}

TEST_F(SMenuTest, ItemsAreAddressedByCommandId)
{
    SMenu menu, child;
    ASSERT_TRUE(menu.CreatePopup(nullptr));
    ASSERT_TRUE(child.CreatePopup(nullptr));
    ASSERT_TRUE(child.InsertItem(90, "Inner", -1, -1, 0, false, false));
    int payload = 7;
    // The address of a local variable makes a value as wide as a pointer, which would come back
    // cut if it were kept in an int on 64-bit Windows.
    INT_PTR pointerData = reinterpret_cast<INT_PTR>(&payload);
    ASSERT_TRUE(menu.InsertItem(10, "Open", -1, -1, pointerData, true, false));
    ASSERT_TRUE(menu.InsertItem(20, "Save", -1, -1, 0, false, true));
    // A separator has an id too, so it can be found and removed like any item, and its text is
    // empty.
    ASSERT_TRUE(menu.InsertSeparator(30, -1));
    ASSERT_TRUE(menu.InsertPopupItem(40, &child, "More", -1, 5, 0, false, false));  // beyond: the end
    ASSERT_TRUE(menu.InsertItem(5, "First", -5, 0, 0, false, false));               // at the front
    EXPECT_FALSE(menu.InsertPopupItem(41, nullptr, "None", -1, -1, 0, false, false));

    // The first three items are appended, and "More" asks for position 5 but lands at 3. "First"
    // then goes in at 0 and moves the others up by one, which puts "More" at 4.
    const struct {
        int id, position;
        const char* text;
        bool checked, disabled;
    } expected[] = {{5, 0, "First", false, false}, {10, 1, "Open", true, false}, {20, 2, "Save", false, true},
                    {30, 3, "", false, false},     {40, 4, "More", false, false}};
    ASSERT_EQ(menu.GetItemCount(), 5);
    for (const auto& e : expected) {
        EXPECT_EQ(menu.FindItem(e.id), e.position) << "id " << e.id;
        EXPECT_EQ(menu.GetItemId(e.position), e.id);
        EXPECT_STREQ(menu.GetItemText(e.id).GetBuffer(), e.text) << "id " << e.id;
        EXPECT_EQ(menu.IsChecked(e.id), e.checked) << "id " << e.id;
        EXPECT_EQ(menu.IsDisabled(e.id), e.disabled) << "id " << e.id;
    }
    EXPECT_EQ(menu.GetItemRecord(30)->separator, 1);
    // The item was inserted with picture -5; a negative index is kept as -1.
    EXPECT_EQ(menu.GetItemRecord(5)->imageIndex, -1);
    EXPECT_EQ(menu.GetItemData(10), pointerData) << "user data holds a pointer";
    // An unknown id gives position -1, but a position out of range gives id 0, and an unknown
    // item's text is empty.
    EXPECT_EQ(menu.FindItem(99), -1);
    EXPECT_EQ(menu.GetItemId(9), 0);
    EXPECT_STREQ(menu.GetItemText(99).GetBuffer(), "");

    menu.Check(10, false);
    menu.Enable(20, true);
    menu.SetItemName(20, "save");
    menu.SetItemData(20, 3);
    EXPECT_TRUE(menu.SetItemText("Save all", 20));
    EXPECT_FALSE(menu.SetItemText("x", 99));
    EXPECT_FALSE(menu.IsChecked(10));
    EXPECT_FALSE(menu.IsDisabled(20));
    EXPECT_STREQ(menu.GetItemName(20).GetBuffer(), "save");
    EXPECT_EQ(menu.GetItemData(20), 3);
    EXPECT_STREQ(menu.GetItemText(20).GetBuffer(), "Save all");

    // Removing the pop-up item leaves its menu to its own SMenu.
    EXPECT_TRUE(menu.RemoveItem(40));
    EXPECT_EQ(menu.FindItem(40), -1);
    EXPECT_TRUE(IsMenu(child.GetHandle()));
    EXPECT_EQ(child.FindItem(90), 0);
    EXPECT_TRUE(menu.SetItemPopup(&child, 10));
    // With item 40 gone the order is 5, 10, 20, 30, so id 10 sits at position 1.
    EXPECT_EQ(GetSubMenu(menu.GetHandle(), 1), child.GetHandle());
    // A null menu takes the pop-up off the item again, before all items are removed.
    EXPECT_TRUE(menu.SetItemPopup(nullptr, 10));
    EXPECT_TRUE(menu.RemoveAllItems());
    EXPECT_EQ(menu.GetItemCount(), 0);
}

TEST_F(SMenuTest, BarsAndMenusWithoutHandles)
{
    // No handle was created, so each call has to fail or give 0 rather than reach Windows with a
    // null menu.
    SMenu none;
    EXPECT_FALSE(none.InsertItem(1, "x", -1, -1, 0, false, false));
    EXPECT_EQ(none.GetItemCount(), 0);
    EXPECT_FALSE(none.TrackPopup(0, 0, 0, nullptr));

    SImageList images;
    ASSERT_TRUE(MakeImageList(images, 1));
    SMenu bar;
    ASSERT_TRUE(bar.CreateBar(nullptr));
    bar.SetImageList(images.GetHandle());
    EXPECT_TRUE(bar.IsBar());
    EXPECT_FALSE(bar.InsertSeparator(1, -1));
    // Index 0 exists in the list, so the -1 read back comes from the menu being a bar and not from
    // a missing picture.
    ASSERT_TRUE(bar.InsertItem(2, "File", 0, -1, 0, false, false));
    EXPECT_EQ(bar.GetItemRecord(2)->imageIndex, -1) << "a menu bar shows no pictures";
    EXPECT_FALSE(bar.TrackPopup(0, 0, 0, nullptr));
    // Creating again replaces the menu and its items.
    ASSERT_TRUE(bar.CreatePopup(nullptr));
    EXPECT_FALSE(bar.IsBar());
    EXPECT_EQ(bar.GetItemCount(), 0);
}

TEST_F(SMenuTest, PicturesComeFromTheImageList)
{
    SImageList images;
    ASSERT_TRUE(MakeImageList(images, 2));
    SMenu menu;
    ASSERT_TRUE(menu.CreatePopup(nullptr));
    menu.SetImageList(images.GetHandle());
    ASSERT_TRUE(menu.InsertItem(1, "Red", 1, -1, 0, false, false));
    ASSERT_TRUE(menu.InsertItem(2, "Plain", -1, -1, 0, false, false));
    // The list holds pictures 0 and 1 only; index 7 still inserts the item, but without a picture.
    ASSERT_TRUE(menu.InsertItem(3, "Missing", 7, -1, 0, false, false));
    SMenu::_SItem* red = menu.GetItemRecord(1);
    ASSERT_TRUE(red->image.HasImage());
    EXPECT_EQ(red->image.GetWidth(), 16);
    EXPECT_EQ(red->image.GetDrawMode(), DRAW_MIDDLERIGHT);
    EXPECT_FALSE(menu.GetItemRecord(2)->image.HasImage());
    EXPECT_FALSE(menu.GetItemRecord(3)->image.HasImage());

    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    ASSERT_TRUE(GetMenuItemInfoA(menu.GetHandle(), 0, TRUE, &info));
    // Which branch runs depends on the screen of the machine, so the test holds for both.
    if (GetScreenDepth() >= 32) {
        EXPECT_EQ(info.hbmpItem, red->bitmap) << "deep screens take the picture as a bitmap";
    } else {
        EXPECT_EQ(info.hbmpItem, HBMMENU_CALLBACK) << "shallow screens draw the picture themselves";
    }

    // The owner window measures pictured items through the menu.
    RecordingWnd window;
    ASSERT_TRUE(window.CreatePopup());
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_MENU;
    // Windows hands an item's own data back in this message, and the window finds the menu record
    // through it.
    measure.itemData = reinterpret_cast<ULONG_PTR>(red);
    EXPECT_EQ(window.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), 1);
    // The picture is 16 wide and the slot adds 4. The height is that of a normal menu line, or 16
    // if that is greater.
    EXPECT_EQ(measure.itemWidth, 20u);
    EXPECT_EQ(int(measure.itemHeight), std::max(GetSystemMetrics(SM_CYMENU), 16));
    // An item without a picture keeps an empty slot of the same width, so
    // that its text, placed right of the pictures, is measured whole.
    MENUITEMINFOA plainInfo = {};
    plainInfo.cbSize = sizeof plainInfo;
    plainInfo.fMask = MIIM_BITMAP;
    ASSERT_TRUE(GetMenuItemInfoA(menu.GetHandle(), 1, TRUE, &plainInfo));
    EXPECT_EQ(plainInfo.hbmpItem, HBMMENU_CALLBACK);
    MEASUREITEMSTRUCT plain = {};
    plain.CtlType = ODT_MENU;
    plain.itemData = reinterpret_cast<ULONG_PTR>(menu.GetItemRecord(2));
    EXPECT_EQ(window.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&plain)), 1);
    EXPECT_EQ(plain.itemWidth, 20u);
    int foreign = 0;
    // The address of a plain int, as a menu made by other code might carry. The answer 0 tells
    // that the window did not handle the item.
    plain.itemData = reinterpret_cast<ULONG_PTR>(&foreign);
    EXPECT_EQ(window.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&plain)), 0)
        << "data that is no menu record is left alone";
}

TEST_F(SMenuTest, ChosenCommandsReachTheMenuAndTheWindow)
{
    RecordingWnd window;
    ASSERT_TRUE(window.CreatePopup());
    CommandMenu menu;
    ASSERT_TRUE(menu.CreatePopup(window.GetHandle()));
    ASSERT_TRUE(menu.InsertItem(11, "A", -1, -1, 0, false, false));
    ASSERT_TRUE(menu.InsertItem(22, "B", -1, -1, 0, false, false));
    // WM_MENUCOMMAND carries the position and the menu handle, not an id. Position 1 is therefore
    // turned into id 22 before the menu and the window hear of it.
    window.SendMessage(WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(menu.GetHandle()));
    ASSERT_EQ(menu.chosen.size(), 1u);
    EXPECT_EQ(menu.chosen[0], std::make_pair(1, 22));
    const SeenMessage* seen = window.Last(SCM_MENU);
    ASSERT_NE(seen, nullptr);
    // The cast takes the address of the SMenu part, which is what the window sends; the address of
    // the derived object need not be the same in general.
    EXPECT_EQ(seen->wParam, reinterpret_cast<WPARAM>(static_cast<SMenu*>(&menu)));
    EXPECT_EQ(seen->lParam, 22);

    // A menu of no SMenu sends nothing.
    HMENU foreign = CreatePopupMenu();
    AppendMenuA(foreign, MF_STRING, 5, "x");
    window.SendMessage(WM_MENUCOMMAND, 0, reinterpret_cast<LPARAM>(foreign));
    // Still 1, from the command before; the foreign menu added none.
    EXPECT_EQ(window.Count(SCM_MENU), 1);
    // This menu was never attached to a window, so nothing else would destroy it.
    DestroyMenu(foreign);
}

// ---------------------------------------------------------------- menu files

int ResolveName(void* owner, const char* name)
{
    // The owner is the test's own vector, passed through ReadMenuFile untouched, and it collects
    // the names in the order they are asked for.
    static_cast<std::vector<std::string>*>(owner)->push_back(name);
    // The id comes from the first letter: "o" gives 1000 + 111 = 1111, and an empty name gives 0.
    return name[0] ? 1000 + name[0] : 0;
}

// Owns the menus that a read puts into its list and deletes them. The destructor body runs before
// the members go, so the menus are deleted while the image list still exists. The ok flag has no
// value until ReadText sets it.
struct MenuFileRead {
    bool ok;
    SArray<SMenu*> menus;
    SImageList images;
    ~MenuFileRead()
    {
        for (int i = 0; i < menus.GetCount(); ++i)
            delete menus.Get(i);
    }
};

// Reads a menu file from memory. Pictures are loaded only when a package is given, since the image
// list is passed along with it and is null otherwise. The file object ends with this call, so the
// menus must not need it later.
void ReadText(MenuFileRead& read, const std::string& text, bool bar, SResourceEntries* package = nullptr,
              SIdentifierResolver resolver = nullptr, void* owner = nullptr)
{
    SFileMem file;
    file.SetData(text.data(), int(text.size()));
    file.Begin();
    read.ok = ReadMenuFile(&read.menus, package, bar, nullptr, &file, package ? &read.images : nullptr, owner,
                           nullptr, resolver);
}

// Section [m] describes menu m and [m:i] its item i, both counted from 0. The menu key names the
// menu that an item opens: &File opens 1 and Recent opens 2. A 0 opens nothing, and neither does
// the 3 of &Edit, as only menus 0 to 2 exist. There are 2 + 4 + 1 = 7 items, a number the resolver
// test relies on.
const char kMenuFile[] =
    "MIVOKA MENU 1.0.0.0\r\n"
    "[]\r\ncount=3\r\n"
    "[0]\r\nname=main\r\ncount=2\r\n"
    "[0:0]\r\nid=1\r\nname=f\r\ntext=&File\r\nmenu=1\r\n"
    "[0:1]\r\nid=2\r\nname=e\r\ntext=&Edit\r\nmenu=3\r\n"
    "[1]\r\nname=file\r\ncount=4\r\n"
    "[1:0]\r\nid=10\r\nname=o\r\ntext=Open\r\ntip=Ctrl+O\r\nimage=open.png\r\ndata=77\r\n"
    "[1:1]\r\nid=11\r\nname=s\r\nseparator=1\r\n"
    "[1:2]\r\nid=12\r\nname=r\r\ntext=Recent\r\ntip=hidden\r\nmenu=2\r\nimage=gone.png\r\nchecked=1\r\n"
    "[1:3]\r\nid=13\r\nname=q\r\ntext=Quit\r\nimage=open.png\r\ndisabled=1\r\nmenu=0\r\n"
    "[2]\r\nname=recent\r\ncount=1\r\n"
    "[2:0]\r\nid=20\r\ntext=a.txt\r\nimage=z.png\r\n";

TEST_F(SMenuTest, MenuFileBuildsItsMenus)
{
    MemoryPackage package;
    package.Put("open.png", SolidPng(16, 16, 0xFFFF0000u));
    package.Put("z.png", SolidPng(16, 16, 0xFF0000FFu));
    MenuFileRead read;
    // The bar flag concerns the first menu; the ones below it are opened as pop-ups.
    ReadText(read, kMenuFile, true, &package);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.menus.GetCount(), 3);
    SMenu* bar = read.menus.Get(0);
    SMenu* file = read.menus.Get(1);
    SMenu* recent = read.menus.Get(2);
    EXPECT_TRUE(bar->IsBar());
    EXPECT_STREQ(file->GetName().GetBuffer(), "file");
    EXPECT_EQ(GetSubMenu(bar->GetHandle(), 0), file->GetHandle());
    EXPECT_EQ(GetSubMenu(bar->GetHandle(), 1), nullptr) << "menu=n opens nothing";
    EXPECT_EQ(GetSubMenu(file->GetHandle(), 2), recent->GetHandle());
    EXPECT_EQ(GetSubMenu(file->GetHandle(), 3), nullptr) << "menu=0 opens nothing";
    // The tip is joined to the text after a tab, which Windows shows as the right-hand column of
    // the menu.
    EXPECT_STREQ(file->GetItemText(10).GetBuffer(), "Open\tCtrl+O");
    EXPECT_STREQ(file->GetItemText(12).GetBuffer(), "Recent") << "a pop-up item shows no tip";
    EXPECT_EQ(file->GetItemData(10), 77);
    EXPECT_TRUE(file->IsChecked(12));
    EXPECT_TRUE(file->IsDisabled(13));
    EXPECT_EQ(file->GetItemRecord(11)->separator, 1);

    // Sorted distinct names: gone.png (missing: a blank keeps its slot),
    // open.png (shared by two items), z.png.
    EXPECT_EQ(read.images.GetImageCount(), 3);
    EXPECT_EQ(file->GetItemRecord(12)->imageIndex, 0);
    EXPECT_EQ(file->GetItemRecord(10)->imageIndex, 1);
    EXPECT_EQ(file->GetItemRecord(13)->imageIndex, 1);
    EXPECT_EQ(recent->GetItemRecord(20)->imageIndex, 2);
    ASSERT_TRUE(recent->GetItemRecord(20)->image.HasImage());
    // Blue belongs to z.png and red to open.png, so the pixel proves that index 2 leads to the
    // right picture and not just to any.
    EXPECT_EQ(ColorToRgb(PixelAt(recent->GetItemRecord(20)->image, 8, 8)), RGB(0, 0, 255));
}

TEST_F(SMenuTest, MenuFileIdsFromTheResolverOrTheFile)
{
    std::vector<std::string> asked;
    MenuFileRead resolved;
    ReadText(resolved, kMenuFile, false, nullptr, ResolveName, &asked);
    ASSERT_TRUE(resolved.ok);
    // Item "o" is the first of menu 1, hence position 0 under the id 1111.
    EXPECT_EQ(resolved.menus.Get(1)->FindItem(1000 + 'o'), 0);
    EXPECT_EQ(resolved.menus.Get(2)->GetItemId(0), 0) << "an item without a name resolves to 0";
    // One question for each of the 7 items, the separator and the one without a name included.
    EXPECT_EQ(asked.size(), 7u);
    EXPECT_EQ(resolved.menus.Get(1)->GetItemRecord(10), nullptr) << "ids of the file are not read";

    // Neither item has an id, so both get 0. A search then finds the first of them, yet both are
    // kept.
    std::string zeros = "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=1\r\n[0]\r\ncount=2\r\n[0:0]\r\ntext=a\r\n[0:1]\r\ntext=b\r\n";
    MenuFileRead plain;
    ReadText(plain, zeros, false);
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.menus.Get(0)->FindItem(0), 0);
    EXPECT_EQ(plain.menus.Get(0)->GetItemCount(), 2);
}

TEST_F(SMenuTest, DamagedOrRefusedMenuFiles)
{
    // Builds menus of one item each, where every menu opens the next. The last one opens 0, which
    // is nothing, or with loop menu 1: chain(3, true) runs 0, 1, 2, 1 and so on without an end.
    // Following such a file without a bound on the depth would never finish.
    auto chain = [](int menus, bool loop) {
        std::string text = "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=" + std::to_string(menus) + "\r\n";
        for (int o = 0; o < menus; ++o) {
            int next = o + 1 < menus ? o + 1 : (loop ? 1 : 0);
            text += "[" + std::to_string(o) + "]\r\ncount=1\r\n[" + std::to_string(o) + ":0]\r\ntext=x\r\nmenu=" +
                    std::to_string(next) + "\r\n";
        }
        return text;
    };
    std::string lf = kMenuFile;
    // Erases only the CR of each pair. The search goes on from the same place, where the LF now
    // stands, so no later pair is skipped.
    for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
        lf.erase(at, 1);
    std::string lowerMagic = kMenuFile;
    // Replaces just the six letters of the first word; the rest of the file stays valid, so the
    // refusal can only come from the case.
    lowerMagic.replace(0, 6, "Mivoka");
    const std::string separatorFirst =
        "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=1\r\n[0]\r\ncount=2\r\n[0:0]\r\nseparator=1\r\n[0:1]\r\ntext=a\r\n";
    // Most cases differ from a readable file in one point. The separator text appears twice, so
    // that only the bar flag decides. The counts of 2000000000 and 99999999 fit into an int and
    // must be refused against the sections present. Chains of 30 and 40 lie on either side of the
    // depth bound without fixing its exact value.
    const struct {
        const char* what;
        std::string text;
        bool bar;
        bool ok;
    } cases[] = {
        {"lines ending in LF alone", lf, false, false},
        {"magic in another case", lowerMagic, false, false},
        {"no menus", "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=0\r\n", false, false},
        {"more menus than sections", "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=2000000000\r\n[0]\r\n", false, false},
        {"more items than sections", "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=1\r\n[0]\r\ncount=99999999\r\n", false,
         false},
        {"a separator in the menu bar", separatorFirst, true, false},
        {"the same separator in a pop-up menu", separatorFirst, false, true},
        {"a chain of pop-ups within the bound", chain(30, false), false, true},
        {"a chain of pop-ups beyond the bound", chain(40, false), false, false},
        {"pop-ups that open each other", chain(3, true), false, false},
    };
    for (const auto& c : cases) {
        // A new one for each case, so that menus of an accepted file are deleted and cannot be
        // counted in the next.
        MenuFileRead read;
        ReadText(read, c.text, c.bar);
        EXPECT_EQ(read.ok, c.ok) << c.what;
        if (!c.ok) {
            // A refused file must leave no half-built menus behind in the caller's list.
            EXPECT_EQ(read.menus.GetCount(), 0) << c.what;
        }
    }
    SArray<SMenu*> list;
    // Without a file the read fails at once, with all the other optional arguments null as well.
    EXPECT_FALSE(ReadMenuFile(&list, nullptr, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
