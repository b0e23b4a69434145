// The image-list editor: its file against golden texts, what a program's
// image list loads from it, damaged files, failed saves, the properties and
// the drops between lists.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ByteMutation.h"
#include "ImageFixtures.h"
#include "PImageListEditor.h"
#include "PResourceText.h"
#include "RealInput.h"
#include "ResourceEditorFixture.h"
#include "SImageList.h"
#include "StreamFixtures.h"

using restest::Load;
using restest::Saved;

namespace {

// Put in front of each body below, so the cases show only the sections that differ.
const std::string kHead = "MIVOKA IMAGELIST 1.0.0.0\r\n\r\n";

// The tree as text: "L(name,name),L()"; labels kept apart with Labels.
std::string Shape(PImageListEditor& editor)
{
    // Lists are the top level and images their children. Names come from the records, not the
    // labels, so "?" marks an image item without a record and "L(,)" is a list of two images with
    // empty names.
    STreeCtrl* tree = editor.GetTree();
    std::string text;
    for (HTREEITEM list = tree->GetChildItem(nullptr); list; list = tree->GetNextSibling(list)) {
        text += std::string(text.empty() ? "" : ",") + "L(";
        for (HTREEITEM item = tree->GetChildItem(list); item; item = tree->GetNextSibling(item)) {
            const PImageListEditor::_PImage* image = editor.GetImage(item);
            text += std::string(item == tree->GetChildItem(list) ? "" : ",") + (image ? image->name.GetBuffer() : "?");
        }
        text += ")";
    }
    return text;
}

// Writes the name straight into the record, which is what Shape and the save read; the tree label
// is not touched. A refused NewImage gives null, which is passed on.
HTREEITEM AddImage(PImageListEditor& editor, HTREEITEM list, const char* name)
{
    HTREEITEM item = editor.NewImage(list);
    if (item)
        editor.GetImage(item)->name = name;
    return item;
}

// Both indexes count from 0. An image of -1 asks for the list's own item, so Child(editor, 0, -1)
// is the first list.
HTREEITEM Child(PImageListEditor& editor, int list, int image)
{
    HTREEITEM parent = editor.GetTree()->GetChildAt(nullptr, list);
    return image < 0 ? parent : editor.GetTree()->GetChildAt(parent, image);
}

class PImageListEditorTest : public restest::ResourceEditorTest {
protected:
    void SetUp() override
    {
        ResourceEditorTest::SetUp();
        editor = new PImageListEditor(&host);
        Make(*editor);
    }
    void TearDown() override
    {
        // Goes before the base is torn down, the reverse of SetUp, as the editor was made with the
        // base's host.
        delete editor;
        ResourceEditorTest::TearDown();
    }

    PImageListEditor* editor = nullptr;
};

TEST_F(PImageListEditorTest, GoldenFilesAndTheSizesAsRead)
{
    struct Case {
        const char* body;
        // Null means that the body is already in the form the editor writes and must come back
        // byte for byte.
        const char* saved;  // the body as the editor writes it back
    } cases[] = {
        {"[]\r\nalpha=1\r\nwidth=32\r\nheight=24\r\ncount=1\r\n\r\n[0]\r\ncount=2\r\n0_name=image\\a.png\r\n"
         "1_name=image\\b.png\r\n\r\n",
         nullptr},
        // The new-file template: one empty list, 16 by 16, alpha on.
        {"[]\r\nalpha=1\r\ncount=1\r\n",
         "[]\r\nalpha=1\r\nwidth=16\r\nheight=16\r\ncount=1\r\n\r\n[0]\r\ncount=0\r\n\r\n"},
        {"[]\r\nwidth=0\r\nheight=300\r\ncount=0\r\n", "[]\r\nalpha=0\r\nwidth=16\r\nheight=16\r\ncount=0\r\n\r\n"},
        // Keys in any order and case, other keys ignored.
        {"[0]\r\n1_NAME=image\\y.png\r\nCOUNT=2\r\n0_name=image\\x.png\r\nother=1\r\n\r\n[]\r\ncount=1\r\n",
         "[]\r\nalpha=0\r\nwidth=16\r\nheight=16\r\ncount=1\r\n\r\n[0]\r\ncount=2\r\n0_name=image\\x.png\r\n"
         "1_name=image\\y.png\r\n\r\n"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(*editor, kHead + c.body)) << c.body;
        // In the third case width 0 and height 300 both fall outside the accepted range and come
        // back as 16, and the missing alpha is written as 0. In the last case the sections and
        // names return to the standard order and the unknown key is gone.
        EXPECT_EQ(kHead + (c.saved ? c.saved : c.body), Saved(*editor)) << c.body;
        EXPECT_FALSE(editor->IsModified());
    }
    // Loads the new-file template again to look at the values in the editor itself, not just at
    // the saved text.
    ASSERT_TRUE(Load(*editor, kHead + cases[1].body));
    EXPECT_TRUE(editor->GetAlpha());
    EXPECT_EQ(16, editor->GetImageWidth());
    EXPECT_EQ("L()", Shape(*editor));
}

TEST_F(PImageListEditorTest, WhatTheEditorWritesLoadsInAProgram)
{
    // Two images of one plain colour each, at the list's own size of 8 by 8, so that a single
    // pixel tells which one landed in a slot.
    UseImages({{"image\\red.png", restest::SolidPng(8, 8, 0xFFFF0000u)},
               {"image\\blue.png", restest::SolidPng(8, 8, 0xFF0000FFu)}});
    PProjectEntries package(&host);
    ASSERT_TRUE(Load(*editor, kHead + "[]\r\nalpha=1\r\nwidth=8\r\nheight=8\r\ncount=0\r\n"));
    HTREEITEM first = editor->NewList();
    AddImage(*editor, first, "image\\red.png");
    HTREEITEM second = editor->NewList();
    AddImage(*editor, second, "image\\red.png");
    // An image without a name, placed between two real ones to see whether it still takes up an
    // index.
    AddImage(*editor, second, "");
    AddImage(*editor, second, "image\\blue.png");
    std::string saved = Saved(*editor);
    // set picks the list by its index in the file; the first was given one image and the second
    // three.
    struct Case {
        int set;
        int count;
    } cases[] = {{0, 1}, {1, 3}};
    for (const Case& c : cases) {
        // Filled anew for each set, so that the read begins at the start of the text.
        SFileMem file;
        restest::Fill(&file, saved);
        SImageList list;
        ASSERT_TRUE(list.ReadImageListFile(c.set, &file, &package)) << saved;
        EXPECT_EQ(c.count, list.GetImageCount()) << "set " << c.set;
        int cx = 0, cy = 0;
        list.GetIconSize(&cx, &cy);
        EXPECT_EQ(8, cx);
        // Only the second list has an index 2 to look at.
        if (c.count != 3)
            continue;
        SImage third;
        ASSERT_TRUE(third.FromImageList(2, list.GetHandle()));
        // Index 2 must be blue. Had the empty name been skipped, blue would sit at index 1 and a
        // program's image numbers would be off by one. The mask drops the alpha byte.
        EXPECT_EQ(0x0000FFu, PixelAt(third, 4, 4) & 0xFFFFFF) << "the empty name keeps its place";
    }
}

TEST_F(PImageListEditorTest, DeletionsAndNewImages)
{
    ASSERT_TRUE(Load(*editor, kHead + "[]\r\ncount=1\r\n\r\n[0]\r\ncount=3\r\n0_name=image\\a.png\r\n"
                                      "1_name=image\\b.png\r\n2_name=image\\c.png\r\n"));
    editor->GetTree()->SelectItem(Child(*editor, 0, 0));
    editor->OnDelete();
    EXPECT_EQ(2, editor->GetRecordCount());
    // With a.png gone the others move up: b.png, stored as 1_name, is now written as 0_name, and
    // the count falls from 3 to 2.
    EXPECT_NE(std::string::npos, Saved(*editor).find("[0]\r\ncount=2\r\n0_name=image\\b.png\r\n1_name=image\\c.png\r\n"))
        << Saved(*editor);
    // One notice for the deletion; the load before it counts none.
    EXPECT_EQ(1, Notices());

    editor->GetTree()->SelectItem(Child(*editor, 0, 1));
    editor->OnCommand(PImageListEditor::CMD_NEW_IMAGE);
    EXPECT_STREQ("2: ", editor->GetTree()->GetItemText(Child(*editor, 0, 2)).GetBuffer())
        << "an image of the selected image's list, numbered by the count before it";
    // The new list goes to the end of the tree although an image of the first list was selected
    // before.
    editor->OnCommand(PImageListEditor::CMD_NEW_LIST);
    EXPECT_EQ("L(image\\b.png,image\\c.png,),L()", Shape(*editor));
    editor->GetTree()->SelectItem(Child(*editor, 0, -1));
    // The key press sent to the tree takes the same effect as OnDelete, here on a whole list.
    editor->GetTree()->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ("L()", Shape(*editor)) << "a list goes with its images";
    // Records are counted for images only, so the empty list that remains adds nothing.
    EXPECT_EQ(0, editor->GetRecordCount());

    editor->GetTree()->SelectItem(nullptr);
    editor->BuildContextMenu();
    // With nothing selected the menu has a single entry. With a list selected it has more, and
    // "Delete" stands at position 2, counted from 0.
    EXPECT_EQ(1, GetMenuItemCount(editor->GetContextMenu()->GetHandle()));
    editor->GetTree()->SelectItem(Child(*editor, 0, -1));
    editor->BuildContextMenu();
    char text[32] = "";
    GetMenuStringA(editor->GetContextMenu()->GetHandle(), 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("Delete", text);
}

TEST_F(PImageListEditorTest, DropsBetweenListsAndImages)
{
    struct Case {
        int fromList, fromImage;  // image -1: the list itself
        int toList, toImage;      // list -1: below the last item
        const char* shape;
    } cases[] = {
        {0, 1, 1, 0, "L(a),L(b,x,y)"},   // onto another list's first image: first there
        {0, 0, 1, -1, "L(b),L(x,y,a)"},  // onto a list: its last image
        {0, 0, -1, 0, "L(a,b),L(x,y)"},  // onto nothing: refused
        {1, -1, 0, -1, "L(x,y),L(a,b)"}, // a list onto a list: before it
        {0, -1, -1, 0, "L(x,y),L(a,b)"}, // a list onto nothing: to the end
        {1, -1, 0, 1, "L(a,b),L(x,y)"},  // a list onto an image: refused
    };
    // The two lists are loaded afresh for each drop, so no case depends on the one before.
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(*editor, kHead + "[]\r\ncount=2\r\n\r\n[0]\r\ncount=2\r\n0_name=a\r\n1_name=b\r\n\r\n"
                                          "[1]\r\ncount=2\r\n0_name=x\r\n1_name=y\r\n"));
        // Names outside "image\" are not image names: give them after the load.
        const char* names[2][2] = {{"a", "b"}, {"x", "y"}};
        for (int l = 0; l < 2; l++) {
            for (int i = 0; i < 2; i++)
                editor->GetImage(Child(*editor, l, i))->name = names[l][i];
        }
        // Taken after the load and the naming, so only what the drop itself reports is counted.
        int before = Notices();
        // The dragged item, then the target, which is null for a drop below the last item, then
        // the drop modes the tree offers.
        STreeDropRecord record = {Child(*editor, c.fromList, c.fromImage),
                                  c.toList < 0 ? nullptr : Child(*editor, c.toList, c.toImage), nullptr,
                                  kTreeDropMove | kTreeDropInside | kTreeDropAfter};
        LRESULT handled = editor->GetTree()->SendToParent(SCM_TREE + STN_END_DRAG, WPARAM(editor->GetTree()),
                                                          LPARAM(&record));
        // A refused drop also counts as handled; only the unchanged shape and the absent notice
        // tell it from a move.
        EXPECT_NE(0, handled);
        EXPECT_EQ(c.shape, Shape(*editor)) << c.fromList << "." << c.fromImage << " onto " << c.toList << "."
                                           << c.toImage;
        // A case whose expected shape equals the starting one is a refusal, and a refusal must not
        // tell the host of a change.
        bool changed = std::string(c.shape) != "L(a,b),L(x,y)";
        EXPECT_EQ(before + (changed ? 1 : 0), Notices());
        // Two images in each of two lists: a move may neither lose a record nor leave a second
        // copy.
        EXPECT_EQ(4, editor->GetRecordCount());
    }
}

TEST_F(PImageListEditorTest, AMouseDragMovesAnImageIntoAnotherList)
{
    ASSERT_TRUE(Load(*editor, kHead + "[]\r\ncount=2\r\n\r\n[0]\r\ncount=2\r\n0_name=image\\a.png\r\n"
                                      "1_name=image\\b.png\r\n\r\n[1]\r\ncount=1\r\n0_name=image\\x.png\r\n"));
    STreeCtrl* tree = editor->GetTree();
    RECT from, onto;
    ASSERT_TRUE(tree->GetItemRect(Child(*editor, 1, 0), &from, true));
    ASSERT_TRUE(tree->GetItemRect(Child(*editor, 0, 0), &onto, true));
    // The item rectangles are in the tree's client coordinates, while the real mouse is driven in
    // screen coordinates.
    tree->ClientToScreenRect(&from);
    tree->ClientToScreenRect(&onto);
    ASSERT_TRUE(realinput::RealDrag({(from.left + from.right) / 2, (from.top + from.bottom) / 2},
                                    {(onto.left + onto.right) / 2, (onto.top + onto.bottom) / 2}));
    Pump();
    // Dropped onto a.png, x.png takes the place before it, and its former list stays in the tree,
    // empty.
    EXPECT_EQ("L(image\\x.png,image\\a.png,image\\b.png),L()", Shape(*editor));
    EXPECT_TRUE(editor->IsModified());
    EXPECT_EQ(3, editor->GetRecordCount());
}

TEST_F(PImageListEditorTest, PropertiesKeepSizesInRangeAndRenameImages)
{
    ASSERT_TRUE(editor->SetPropertyHost(panelHost.GetHandle()));
    ASSERT_TRUE(Load(*editor, kHead + "[]\r\ncount=1\r\n\r\n[0]\r\ncount=1\r\n0_name=image\\a.png\r\n"));
    SPropertyCtrl* panel = editor->GetPropertyCtrl();
    editor->GetTree()->SelectItem(Child(*editor, 0, -1));
    EXPECT_EQ(1, panel->GetGroupCount()) << "a list: the image list's group only";
    editor->GetTree()->SelectItem(Child(*editor, 0, 0));
    ASSERT_EQ(2, panel->GetGroupCount());
    struct Change {
        const char* name;
        const char* value;
        // What the panel holds after the edit: 300 and 0 are out of range and turn back into 16,
        // while 48 is kept.
        const char* shown;
    } changes[] = {{"WIDTH", "300", "16"}, {"HEIGHT", "48", "48"}, {"WIDTH", "0", "16"}};
    for (const Change& change : changes) {
        SPropertyCtrl::_SItem* item = panel->FindItem(0, change.name);
        item->text = change.value;
        // An out-of-range size is not refused: the call returns true and puts the accepted value
        // into item->text.
        EXPECT_TRUE(panel->OnEditingItem(0, item));
        EXPECT_STREQ(change.shown, item->text.GetBuffer()) << change.name << "=" << change.value;
    }
    EXPECT_EQ(16, editor->GetImageWidth());
    EXPECT_EQ(48, editor->GetImageHeight());
    SPropertyCtrl::_SItem* alpha = panel->FindItem(0, "ALPHA");
    // A yes/no property carries its value in boolValue instead of text.
    alpha->boolValue = true;
    EXPECT_TRUE(panel->OnEditingItem(0, alpha));
    EXPECT_TRUE(editor->GetAlpha());
    SPropertyCtrl::_SItem* name = panel->FindItem(1, "NAME");
    EXPECT_STREQ("Source", name->caption.GetBuffer());
    name->text = "image\\b.png";
    EXPECT_TRUE(panel->OnEditingItem(1, name));
    EXPECT_STREQ("0: image\\b.png", editor->GetTree()->GetItemText(Child(*editor, 0, 0)).GetBuffer());
    name->text = "C:\\elsewhere.png";
    // A path outside the project's image folder is turned down with false, unlike a size, which is
    // corrected.
    EXPECT_FALSE(panel->OnEditingItem(1, name));
    // Three size edits, the corrected ones included, then alpha and the accepted name make five.
    EXPECT_EQ(5, Notices()) << "the refused name tells nothing";
    EXPECT_NE(std::string::npos, Saved(*editor).find("alpha=1\r\nwidth=16\r\nheight=48\r\n"));
}

// What the editor accepts saves back to the same bytes after the first save;
// an image name ending in a CR or holding a NUL is refused at load.
TEST_F(PImageListEditorTest, EveryAcceptedFileSavesBackUnchangedAfterItsFirstSave)
{
    std::string good = kHead + "[]\r\nalpha=1\r\nwidth=16\r\nheight=16\r\ncount=2\r\n\r\n[0]\r\ncount=2\r\n"
                               "0_name=image\\a.png\r\n1_name=image\\b.png\r\n\r\n[1]\r\ncount=1\r\n"
                               "0_name=image\\c.png\r\n\r\n";
    // The keys listed are those that hold free text. The result describes the faults found, so an
    // empty string means there were none.
    EXPECT_EQ("", restest::FixedPointFaults(*editor, good, {"0_name", "1_name"}, 400));
}

TEST_F(PImageListEditorTest, DamagedFilesLoadCleanlyOrNotAtAll)
{
    std::string good = kHead + "[]\r\nalpha=1\r\nwidth=16\r\nheight=16\r\ncount=2\r\n\r\n[0]\r\ncount=2\r\n"
                               "0_name=image\\a.png\r\n1_name=image\\b.png\r\n\r\n[1]\r\ncount=1\r\n"
                               "0_name=image\\c.png\r\n\r\n";
    // Characters that carry meaning in the format, so that damage often hits brackets, key names,
    // counts and line ends. The length passed below leaves out the terminating NUL.
    const char special[] = "[]=_\r\n0123-19";
    int loaded = 0, refused = 0;
    // Fixed seeds make each damaged text repeatable: the seed printed with a failure is enough to
    // rebuild it.
    for (uint32_t seed = 1; seed <= 200; seed++) {
        MutationRandom random(seed);
        std::string damaged = Mutate(good, random, special, int(sizeof special) - 1);
        if (!Load(*editor, damaged)) {
            // After a refused load the editor must hold nothing of the file, neither images nor
            // sizes, and must not be savable.
            refused++;
            EXPECT_EQ(0, editor->GetRecordCount()) << "seed " << seed;
            EXPECT_EQ(0, editor->GetImageWidth()) << "seed " << seed;
            EXPECT_EQ("<refused>", Saved(*editor)) << "seed " << seed;
            continue;
        }
        loaded++;
        std::string saved = Saved(*editor);
        // The comma operator loads the saved text first and then saves it again; the second save
        // must equal the first.
        EXPECT_EQ(saved, (Load(*editor, saved), Saved(*editor))) << "seed " << seed;
    }
    // Both outcomes have to occur, or the loop would have exercised just one of its branches.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    // Each count promises more than the text holds: three lists without a section, nine images
    // with one name, and 70000 images with none.
    const char* bodies[] = {"[]\r\ncount=3\r\n", "[]\r\ncount=1\r\n\r\n[0]\r\ncount=9\r\n0_name=x\r\n",
                            "[]\r\ncount=1\r\n\r\n[0]\r\ncount=70000\r\n"};
    for (const char* body : bodies)
        EXPECT_FALSE(Load(*editor, kHead + body)) << body;
    // One name climbs out of the folder and the other hides a drive after "image\". The file still
    // loads, and both images keep their places with empty names.
    ASSERT_TRUE(Load(*editor, kHead + "[]\r\ncount=1\r\n\r\n[0]\r\ncount=2\r\n0_name=..\\..\\x.png\r\n"
                                      "1_name=image\\C:x.png\r\n"));
    EXPECT_EQ("L(,)", Shape(*editor)) << "names that could leave the image folder are dropped";
}

TEST_F(PImageListEditorTest, AFailedSaveLeavesTheFileAndTheModifiedMark)
{
    // Gives the document an unsaved change, so that the failed saves below have a mark to keep.
    editor->NewList();
    EXPECT_FALSE(editor->SavePath(streamtest::FullDevice()));
    EXPECT_TRUE(editor->IsModified());
    std::string path = testpaths::TempDir() + "list.img";
    restest::WriteDisk(path, "old");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(editor->SavePath(path.c_str()));
    EXPECT_EQ("old", restest::ReadDisk(path));
    // The attribute has to go before the save that should succeed, and before the file can be
    // deleted at the end.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(editor->SavePath(path.c_str()));
    EXPECT_FALSE(editor->IsModified());
    EXPECT_TRUE(editor->LoadPath(path.c_str()));
    EXPECT_EQ("L()", Shape(*editor));
    DeleteFileA(path.c_str());
    EXPECT_FALSE(editor->LoadPath(path.c_str()));
    EXPECT_EQ(0, editor->GetImageWidth());
    // After the failed load there is no document to write, so the save must refuse and must not
    // create the file again.
    EXPECT_FALSE(editor->SavePath(path.c_str()));
    EXPECT_EQ("<missing>", restest::ReadDisk(path));
}

}  // namespace
