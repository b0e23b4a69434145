// Seeded damage to image-list files, icon files and picture files: no reader
// may crash, hang or read past its input, and whatever one accepts must leave
// a consistent object behind.
#include <gtest/gtest.h>

#include <string>

#include "ByteMutation.h"
#include "IconFile.h"
#include "ImageFixtures.h"
#include "MemoryPackage.h"
#include "SDialog.h"
#include "SImageList.h"
#include "SMenu.h"
#include "SToolBarCtrl.h"
#include "STreeCtrl.h"
#include "SdkStartup.h"

namespace {

// Mutate gets this with its length as sizeof minus one, so the terminating zero of the literal is
// not among the characters it may use.
const char kIniSpecial[] = "[]=_\r\n0123456789-";
// The first character here is a zero, so the length has to come from sizeof; strlen would give 0
// and the list would count as empty.
const char kBinarySpecial[] = "\0\x01\x10\x16\xFF\x7F\x80";
const char kXmlSpecial[] = "<>/\"=&;?\r\n 0-";

// Wraps the bytes of a string as a file for a reader. The size is passed along because damaged or
// binary input may hold zeros in its middle.
void Load(SFileMem& memory, const std::string& bytes)
{
    memory.SetData(bytes.data(), int(bytes.size()));
    memory.Begin();
}

// Runs a reader of an INI resource file over seeded damage of a seed file;
// the check answers whether the reader accepted the round's input. The
// rounds stop at the first failed expectation.
template <typename Check>
int CountAcceptedIniMutations(const std::string& seed, uint32_t seedNumber, Check check, int rounds = 1500)
{
    // A fixed seed number makes the rounds repeat from run to run, so the round named in a failure
    // can be reached again.
    MutationRandom random(seedNumber);
    int accepted = 0;
    // The checks are lambdas that return a bool, where the ASSERT macros do not compile. They use
    // EXPECT instead, and HasFailure is what ends the loop.
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        SFileMem file;
        // Each round damages the undamaged seed afresh, so damage does not pile up; just the
        // random sequence carries on from round to round.
        Load(file, Mutate(seed, random, kIniSpecial, int(sizeof kIniSpecial - 1)));
        accepted += check(file, round) ? 1 : 0;
    }
    return accepted;
}

TEST(WindowReaderMutation, ImageListFileSurvivesDamage)
{
    MemoryPackage package;
    package.Put("a.png", SolidPng(8, 8, 0xFFFF0000u));
    package.Put("b.png", SolidPng(4, 4, 0xFF00FF00u));
    // The first section gives a count of 2, and the lists follow as [0] and [1]. The callback asks
    // for round % 3, so every third round asks for 2, which the undamaged seed does not have.
    const std::string seed =
        "MIVOKA IMAGELIST 1.0.0.0\r\n[]\r\ncount=2\r\nalpha=1\r\nwidth=8\r\nheight=8\r\n"
        "[0]\r\ncount=2\r\n0_name=a.png\r\n1_name=b.png\r\n[1]\r\ncount=1\r\n0_name=b.png\r\n";
    int accepted = CountAcceptedIniMutations(seed, 1701, [&](SFileMem& file, int round) {
        SImageList list;
        if (!list.ReadImageListFile(round % 3, &file, &package))
            return false;
        int cx, cy;
        list.GetIconSize(&cx, &cy);
        // Damage can put any number into width and height, yet an accepted list must report an
        // icon size from 1 to 256 both ways.
        EXPECT_TRUE(cx >= 1 && cx <= 256 && cy >= 1 && cy <= 256) << "round " << round;
        EXPECT_GE(list.GetImageCount(), 0);
        return true;
    });
    // The checks above run just for accepted files. Without this floor the test would also pass if
    // the reader refused all 1500 rounds.
    EXPECT_GT(accepted, 100) << "mutations should not all be fatal";
}

TEST(WindowReaderMutation, IconFileSurvivesDamage)
{
    // The file is built by hand: 6 bytes of header and two entries of 16 bytes make 38. The first
    // image is the 5 bytes at 38 ("image"), the second the 3 bytes at 43 ("xyz"), and the file
    // ends at 46.
    std::string seed;
    const unsigned char header[] = {0, 0, 1, 0, 2, 0};
    seed.assign(reinterpret_cast<const char*>(header), sizeof header);
    const unsigned char entries[] = {16, 16, 0, 0, 1, 0, 32, 0, 5, 0, 0, 0, 38, 0, 0, 0,
                                     32, 32, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 43, 0, 0, 0};
    seed.append(reinterpret_cast<const char*>(entries), sizeof entries);
    seed += "imagexyz";
    MutationRandom random(424242);
    for (int round = 0; round < 5000; ++round) {
        std::string input = Mutate(seed, random, kBinarySpecial, int(sizeof kBinarySpecial - 1));
        SFileMem file;
        Load(file, input);
        SIconDirectory directory;
        uint8_t** images = ReadIconFile(&file, &directory);
        // A null answer means the file was refused; there is then nothing to check or to free.
        if (!images)
            continue;
        for (int i = 0; i < directory.count; ++i) {
            const SIconDirEntry& e = directory.entries[i];
            // An accepted entry must lie wholly inside the input. Equality is allowed: the second
            // entry of the undamaged seed ends at 43 + 3 = 46, which is the file's size.
            ASSERT_LE(size_t(e.imageOffset) + e.bytesInRes, input.size()) << "round " << round;
        }
        // The reader hands its images over to the caller, so each accepted round gives them back
        // together with the directory.
        FreeIconFile(&directory, images);
    }
}

TEST(WindowReaderMutation, PictureFilesSurviveDamage)
{
    SImage source;
    MakeSolid(source, 12, 9, 0xFF336699u);
    Gdiplus::Rect part(2, 2, 5, 5);
    // A half transparent patch in the solid picture gives the encoders more than one pixel value
    // to store.
    source.Erase(0x80FF0000u, &part);
    // One random sequence serves the four formats in turn, so changing the list of formats or the
    // number of rounds also changes the damage that later formats get.
    MutationRandom random(77);
    for (int format : {IMAGE_BMP, IMAGE_PNG, IMAGE_GIF, IMAGE_JPEG}) {
        SFileMem saved;
        ASSERT_TRUE(source.Save(&saved, format, 0));
        // The seed is what the library itself writes, so the undamaged file of each format comes
        // from the same 12 by 9 picture.
        std::string seed = BytesOf(saved);
        for (int round = 0; round < 300; ++round) {
            std::string input =
                Mutate(seed, random, kBinarySpecial, int(sizeof kBinarySpecial - 1));
            SFileMem file;
            Load(file, input);
            SImage image;
            if (!image.Load(&file, -1))
                continue;
            // A damaged header may claim any width and height; what Load accepts must still pass
            // the size check and must not be empty.
            ASSERT_TRUE(IsSaneImageSize(image.GetWidth(), image.GetHeight()));
            ASSERT_GT(image.GetWidth(), 0);
        }
    }
}

TEST(WindowReaderMutation, MenuFileSurvivesDamage)
{
    MemoryPackage package;
    package.Put("a.png", SolidPng(16, 16, 0xFFFF0000u));
    // Menu 2 is named twice, by [0:1] and by [1:2], so the seed already covers a shared submenu.
    // The image b.png is not in the package, which holds a.png alone.
    const std::string seed =
        "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=3\r\n[0]\r\nname=m\r\ncount=2\r\n"
        "[0:0]\r\nid=1\r\ntext=File\r\nmenu=1\r\n[0:1]\r\nid=2\r\ntext=Edit\r\nmenu=2\r\n"
        "[1]\r\ncount=3\r\n[1:0]\r\nid=3\r\ntext=Open\r\ntip=Ctrl+O\r\nimage=a.png\r\n"
        "[1:1]\r\nseparator=1\r\n[1:2]\r\nid=4\r\ntext=Sub\r\nmenu=2\r\nimage=b.png\r\n"
        "[2]\r\ncount=1\r\n[2:0]\r\nid=5\r\ntext=Cut\r\nchecked=1\r\n";
    int accepted = CountAcceptedIniMutations(seed, 9001, [&](SFileMem& file, int round) {
        SArray<SMenu*> menus;
        SImageList images;
        // The bar flag changes every round and the package is left out every third round, so
        // rounds 0 to 3 already cover the four combinations of the two.
        bool bar = round % 2 == 0;
        bool ok = ReadMenuFile(&menus, round % 3 ? &package : nullptr, bar, nullptr, &file, &images, nullptr,
                               nullptr, nullptr);
        if (!ok) {
            // A refused file must not leave menus behind in the caller's array, which would
            // otherwise have to be freed on this path too.
            EXPECT_EQ(menus.GetCount(), 0) << "round " << round;
            return false;
        }
        EXPECT_GT(menus.GetCount(), 0) << "round " << round;
        for (int i = 0; i < menus.GetCount(); ++i) {
            EXPECT_NE(menus.Get(i)->GetHandle(), nullptr) << "round " << round;
            // Only the first menu can be the bar, and only when a bar was asked for; the others
            // are popups.
            EXPECT_EQ(menus.Get(i)->IsBar(), bar && i == 0) << "round " << round;
            // The caller owns the menus it receives, so each one is deleted after its checks.
            delete menus.Get(i);
        }
        return true;
    });
    EXPECT_GT(accepted, 100) << "mutations should not all be fatal";
}

// Whatever a damaged tree file does, the tree it leaves is whole: every
// item it counts can be walked to.
TEST(WindowReaderMutation, TreeFileSurvivesDamage)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    // One tree serves all rounds, so each file is loaded over whatever the round before left in
    // it.
    STreeCtrl tree;
    RECT rect = {0, 0, 200, 200};
    ASSERT_TRUE(tree.Create("", WS_POPUP | TVS_CHECKBOXES, 0, &rect, nullptr, 0));
    const std::string seed =
        "MIVOKA TREE 1.0.0.0\r\n<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml>\r\n"
        "<item text=\"A\" data=\"1\" image=\"2\" imageSel=\"3\" expanded=\"1\" checked=\"1\" bold=\"0\">\r\n"
        "<item text=\"B &amp; C\" data=\"-4\"/>\r\n</item>\r\n<item text=\"D\" bold=\"1\"/>\r\n</xml>\r\n";
    MutationRandom random(5150);
    int accepted = 0;
    for (int round = 0; round < 1500 && !testing::Test::HasFailure(); ++round) {
        SFileMem file;
        Load(file, Mutate(seed, random, kXmlSpecial, int(sizeof kXmlSpecial - 1)));
        accepted += tree.LoadFile(&file, round % 2 == 0) ? 1 : 0;
        // This is checked for refused files as well, since a load that gives up halfway must not
        // leave the count and the items apart.
        ASSERT_EQ(tree.GetCount(), tree.GetChildCount(nullptr, true)) << "round " << round;
    }
    EXPECT_GT(accepted, 100) << "mutations should not all be fatal";
    // The window goes before UninitSdk, the reverse of the order in which the two were set up.
    tree.Destroy();
    UninitSdk();
}

// A damaged tool-bar file either gives a whole new bar in the control bar's
// one band, or is refused and leaves the bar before it in place.
TEST(WindowReaderMutation, ToolBarFileSurvivesDamage)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    {
        // The dialog and the package live in a block of their own, so their destructors run before
        // UninitSdk.
        SDialog dialog;
        RECT rect = {0, 0, 400, 200};
        ASSERT_TRUE(dialog.Create(WS_POPUP, "tools", 0, &rect, nullptr, nullptr, 0, GetModuleHandleA(nullptr)));
        ASSERT_TRUE(dialog.CreateControlBar());
        MemoryPackage package;
        package.Put("a.png", SolidPng(16, 16, 0xFFFF0000u));
        const std::string seed =
            "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=4\r\nwidth=16\r\nheight=16\r\n"
            "[0]\r\nname=n\r\ntext=New\r\nimage=a.png\r\ndata=7\r\n[1]\r\nseparator=1\r\n"
            "[2]\r\ntext=Save\r\ndisabled=1\r\nimage=b.png\r\n[3]\r\ntext=Cut\r\n";
        // The bar of the last accepted round, null until there is one. It is used to compare
        // addresses, as a refused file must leave the same object in place.
        SToolBarCtrl* before = nullptr;
        int accepted = CountAcceptedIniMutations(seed, 4711, [&](SFileMem& file, int round) {
            bool ok = dialog.LoadToolBar(nullptr, nullptr, &file, round % 2 ? &package : nullptr, nullptr);
            SToolBarCtrl* bar = dialog.GetToolBar();
            // This holds in refused rounds too: no band before the first accepted file, and one
            // band ever after, because a new bar replaces the old one.
            EXPECT_EQ(dialog.GetControlBar()->GetBandCount(), bar ? 1 : 0) << "round " << round;
            if (!ok) {
                EXPECT_EQ(bar, before) << "round " << round << ": a refused file replaced the bar";
                return false;
            }
            EXPECT_NE(bar, nullptr) << "round " << round;
            // EXPECT_NE does not leave the lambda, so a null bar has to be caught here before it
            // is used.
            if (!bar)
                return true;
            EXPECT_LE(bar->GetButtonCount(), 4096) << "round " << round;
            // A button brings at most one image, and separators and buttons with no usable picture
            // bring none, so there can be fewer images than buttons.
            EXPECT_LE(dialog.GetToolBarImages().GetImageCount(), bar->GetButtonCount()) << "round " << round;
            EXPECT_EQ(bar->GetImageList(), dialog.GetToolBarImages().GetHandle()) << "round " << round;
            before = bar;
            return true;
        }, 600);  // each accepted round makes a window: fewer rounds
        EXPECT_GT(accepted, 100) << "mutations should not all be fatal";
        dialog.Destroy();
    }
    UninitSdk();
}

}  // namespace
