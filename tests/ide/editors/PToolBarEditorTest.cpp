// The tool-bar editor: its file against golden texts and the SDK's INI
// class, what a program's dialog loads from it, damaged files, failed
// saves, the preview, the properties and drops in the list.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ByteMutation.h"
#include "ControlCatalogue.h"
#include "ImageFixtures.h"
#include "PResourceText.h"
#include "PToolBarEditor.h"
#include "RealInput.h"
#include "ResourceEditorFixture.h"
#include "SDialog.h"
#include "SIni.h"
#include "StreamFixtures.h"

using restest::Load;
using restest::Saved;

namespace {

const std::string kHead = "MIVOKA TOOLBAR 1.0.0.0\r\n\r\n";

// Gives the key lines of one record in the order the editor writes them. The section header and
// the blank line after the record are left to the caller, and id is 0 even when the button has a
// name.
std::string ButtonKeys(int disabled, int data, const char* image, const char* text, int separator, const char* name)
{
    return "disabled=" + std::to_string(disabled) + "\r\ndata=" + std::to_string(data) + "\r\nimage=" + image +
           "\r\ntext=" + text + "\r\nseparator=" + std::to_string(separator) + "\r\nname=" + name + "\r\nid=0\r\n";
}

// The list as text: labels of the items in order.
std::string Order(PToolBarEditor& editor)
{
    STreeCtrl* list = editor.GetList();
    std::string text;
    // The walk follows siblings at the top level only, so an item that ended up inside another
    // would be missing from the text.
    for (HTREEITEM item = list->GetChildItem(nullptr); item; item = list->GetNextSibling(item)) {
        const PToolBarEditor::_PItem* record = editor.GetItem(item);
        text += std::string(text.empty() ? "" : ",") +
                (record->separator ? std::string("-") : std::string(record->text.GetBuffer()));
    }
    return text;
}

// The text "-" asks for a separator, and image is then ignored. For a button the record is filled
// in directly after NewItem, without going through the property panel, so a test that looks at the
// preview has to rebuild it first. The result is null when the editor makes no item.
HTREEITEM Add(PToolBarEditor& editor, const char* text, const char* image = "")
{
    bool separator = strcmp(text, "-") == 0;
    HTREEITEM item = editor.NewItem(separator);
    if (item && !separator) {
        editor.GetItem(item)->text = text;
        editor.GetItem(item)->image = image;
    }
    return item;
}

HTREEITEM At(PToolBarEditor& editor, int index)
{
    return editor.GetList()->GetChildAt(nullptr, index);
}

// Stands in for a program's table of command names: "ID_21" gives 21, and a null name or one
// without the prefix gives 0.
int ResolveName(void*, const char* name)
{
    return name && strncmp(name, "ID_", 3) == 0 ? atoi(name + 3) : 0;
}

// A tool bar as a program's dialog loads it: each button's text, command,
// enabled state and image; "<refused>" when the dialog refuses the file.
std::string ProgramBar(const std::string& text, SResourceEntries* package)
{
    SDialog dialog;
    RECT rect = {50, 50, 450, 350};
    // The window and its control bar have to exist before a tool bar can be loaded. A failure here
    // has its own answer, so it is not mistaken for a refused file.
    if (!dialog.Create(WS_POPUP | WS_CAPTION, "dialog", 0, &rect, nullptr, nullptr, 0, GetModuleHandleA(nullptr)) ||
        !dialog.CreateControlBar())
        return "<no dialog>";
    SFileMem file;
    restest::Fill(&file, text);
    if (!dialog.LoadToolBar(nullptr, nullptr, &file, package, ResolveName))
        return "<refused>";
    SToolBarCtrl* bar = dialog.GetToolBar();
    std::string shape;
    for (int i = 0; i < bar->GetButtonCount(); i++) {
        TBBUTTON button = {};
        bar->SendMessage(TB_GETBUTTON, WPARAM(i), LPARAM(&button));
        shape += shape.empty() ? "" : ",";
        // For a separator, iBitmap holds a width and not an image index, so only a dash is written
        // and the other fields are skipped.
        if (button.fsStyle & BTNS_SEP) {
            shape += "-";
            continue;
        }
        // One button reads text#command:image:data, with a "d" after the command when it is
        // disabled. "Open#21:0:5" is an enabled button with command 21, image 0 and data 5. The
        // number after the final slash is the size of the dialog's image list.
        shape += std::string(bar->GetButtonText(button.idCommand).GetBuffer()) + "#" +
                 std::to_string(button.idCommand) + (button.fsState & TBSTATE_ENABLED ? "" : "d") + ":" +
                 std::to_string(button.iBitmap) + ":" + std::to_string(int(button.dwData));
    }
    return shape + "/" + std::to_string(dialog.GetToolBarImages().GetImageCount());
}

class PToolBarEditorTest : public restest::ResourceEditorTest {
protected:
    void SetUp() override
    {
        ResourceEditorTest::SetUp();
        // The editor is built on the host, so it is made after the base set-up and deleted before
        // the base tear-down.
        editor = new PToolBarEditor(&host);
        Make(*editor);
    }
    void TearDown() override
    {
        delete editor;
        ResourceEditorTest::TearDown();
    }

    PToolBarEditor* editor = nullptr;
};

TEST_F(PToolBarEditorTest, GoldenFilesOfTheEdgeLayouts)
{
    const std::string empty = kHead + "[]\r\nheight=16\r\nwidth=16\r\ncount=0\r\n";
    EXPECT_EQ(empty, Saved(*editor)) << "an empty tool bar";

    HTREEITEM open = Add(*editor, "Open", "image\\open.png");
    editor->GetItem(open)->name = "ID_OPEN";
    editor->GetItem(open)->data = -3;
    Add(*editor, "-");
    editor->GetItem(Add(*editor, "Save"))->disabled = 1;
    // Records are numbered from 0 in list order, and the nameless section with the sizes and the
    // count comes last. The separator is a full record too, with separator=1 and empty texts.
    std::string want = kHead + "[0]\r\n" + ButtonKeys(0, -3, "image\\open.png", "Open", 0, "ID_OPEN") + "\r\n" +
                       "[1]\r\n" + ButtonKeys(0, 0, "", "", 1, "") + "\r\n" +
                       "[2]\r\n" + ButtonKeys(1, 0, "", "Save", 0, "") + "\r\n" +
                       "[]\r\nheight=16\r\nwidth=16\r\ncount=3\r\n";
    std::string saved = Saved(*editor);
    EXPECT_EQ(want, saved) << "three buttons";

    // What the SDK's INI class builds from the same calls.
    SIni ini;
    ini.CreateInMemory();
    const char* rows[3][7] = {{"0", "ID_OPEN", "0", "Open", "image\\open.png", "-3", "0"},
                              {"0", "", "1", "", "", "0", "0"},
                              {"0", "", "0", "Save", "", "0", "1"}};
    // These keys run in the opposite order to the golden text, because the INI class saves the key
    // set last in a section first. That is also why count, width, height below come out as height,
    // width, count.
    const char* keys[7] = {"id", "name", "separator", "text", "image", "data", "disabled"};
    for (int i = 0; i < 3; i++) {
        for (int k = 0; k < 7; k++)
            ini.SetString(std::to_string(i).c_str(), keys[k], rows[i][k]);
    }
    ini.SetString("", "count", "3");
    ini.SetString("", "width", "16");
    ini.SetString("", "height", "16");
    SFileMem built;
    ASSERT_TRUE(ini.SaveFile(&built));
    // The INI class writes only the sections, so the header is put in front before the two are
    // compared.
    EXPECT_EQ(kHead + restest::Contents(built), saved);

    // "[]" first, as the new-file template has it, reads the same.
    ASSERT_TRUE(Load(*editor, kHead + "[]\r\nwidth=16\r\nheight=16\r\ncount=0\r\n"));
    EXPECT_EQ(empty, Saved(*editor));
    // This text has the nameless section twice, at the front and, through want, at the end. The
    // second save must still hold it once, in its usual place.
    std::string first = kHead + "[]\r\ncount=3\r\nwidth=16\r\nheight=16\r\n\r\n" + want.substr(kHead.size());
    ASSERT_TRUE(Load(*editor, first));
    EXPECT_EQ(want, Saved(*editor));
    ASSERT_TRUE(Load(*editor, want));
    EXPECT_EQ(want, Saved(*editor)) << "load then save keeps every byte";
    EXPECT_FALSE(editor->IsModified());
}

TEST_F(PToolBarEditorTest, WhatTheEditorWritesLoadsInAProgram)
{
    UseImages({{"image\\red.png", restest::SolidPng(16, 16, 0xFFFF0000u)},
               {"image\\green.png", restest::SolidPng(16, 16, 0xFF00FF00u)}});
    PProjectEntries package(&host);
    HTREEITEM open = Add(*editor, "Open", "image\\red.png");
    editor->GetItem(open)->name = "ID_21";
    editor->GetItem(open)->data = 5;
    Add(*editor, "-");
    editor->GetItem(Add(*editor, "Save", "image\\green.png"))->disabled = 1;
    // The dialog gives the separator no image, so Save, the third item, uses image 1 and the list
    // holds 2. The editor's preview counts differently: there the image index is the item's index.
    EXPECT_EQ("Open#21:0:5,-,Save#-4d:1:0/2", ProgramBar(Saved(*editor), &package));
}

// Image k belongs to item k: a separator and a missing picture keep their
// places, and a size the list cannot have shows as 16.
TEST_F(PToolBarEditorTest, ThePreviewKeepsEachItemsImageInItsPlace)
{
    UseImages({{"image\\red.png", restest::SolidPng(16, 16, 0xFFFF0000u)},
               {"image\\green.png", restest::SolidPng(16, 16, 0xFF00FF00u)}});
    Add(*editor, "A", "image\\red.png");
    Add(*editor, "-");
    Add(*editor, "B", "image\\gone.png");
    Add(*editor, "C", "image\\green.png");
    // Add wrote the image names straight into the records, so the preview has to be rebuilt before
    // it is read.
    editor->RebuildPreview();
    SToolBarCtrl* preview = editor->GetPreview();
    ASSERT_EQ(4, preview->GetButtonCount());
    std::vector<int> images;
    for (int i = 0; i < 4; i++) {
        TBBUTTON button = {};
        preview->SendMessage(TB_GETBUTTON, WPARAM(i), LPARAM(&button));
        // A separator's iBitmap is a width, so a marker that cannot be taken for an image index
        // goes in its place.
        images.push_back(button.fsStyle & BTNS_SEP ? -100 : button.iBitmap);
    }
    // The missing picture shows as no image but still takes up slot 2, so C finds its own picture
    // at 3 and the list holds 4 images.
    EXPECT_EQ((std::vector<int>{0, -100, I_IMAGENONE, 3}), images);
    ASSERT_EQ(4, editor->GetPreviewImages().GetImageCount());
    SImage last;
    // Reading a pixel back shows that slot 3 really holds the green picture and not just the right
    // number. The mask drops the alpha byte.
    ASSERT_TRUE(last.FromImageList(3, editor->GetPreviewImages().GetHandle()));
    EXPECT_EQ(0x00FF00u, PixelAt(last, 8, 8) & 0xFFFFFF);
    EXPECT_STREQ("image\\gone.png", editor->GetItem(At(*editor, 2))->image.GetBuffer()) << "the name is kept";

    ASSERT_TRUE(editor->SetPropertyHost(panelHost.GetHandle()));
    editor->GetList()->SelectItem(At(*editor, 0));
    SPropertyCtrl* panel = editor->GetPropertyCtrl();
    SPropertyCtrl::_SItem* width = panel->FindItem(panel->FindGroup("TOOLBAR"), "WIDTH");
    ASSERT_NE(nullptr, width);
    // An edit is played by writing the new text into the panel's item and then calling the
    // handler, as the panel would after the user's input.
    width->text = "0";
    EXPECT_TRUE(panel->OnEditingItem(0, width));
    EXPECT_EQ(0, editor->GetButtonWidth());
    int cx = 0, cy = 0;
    editor->GetPreviewImages().GetIconSize(&cx, &cy);
    EXPECT_EQ(16, cx) << "the preview shows 16 for 0";
    // The line breaks on both sides make this match the whole line and not the start of a longer
    // number.
    EXPECT_NE(std::string::npos, Saved(*editor).find("\r\nwidth=0\r\n")) << "the file keeps 0";
}

TEST_F(PToolBarEditorTest, PropertiesAndCommands)
{
    ASSERT_TRUE(editor->SetPropertyHost(panelHost.GetHandle()));
    SPropertyCtrl* panel = editor->GetPropertyCtrl();
    editor->OnCommand(PToolBarEditor::CMD_NEW_ITEM);
    editor->OnCommand(PToolBarEditor::CMD_NEW_SEPARATOR);
    EXPECT_EQ("[...],-", Order(*editor));
    EXPECT_EQ(2, Notices());
    editor->GetList()->SelectItem(At(*editor, 1));
    // Group 0 holds the properties of the bar and group 1 those of the selected item, so the
    // panel's content changes with the selection.
    ASSERT_EQ(2, panel->GetGroupCount());
    EXPECT_EQ(1, panel->GetGroup(1)->items.GetCount()) << "a separator shows its ID only";
    editor->GetList()->SelectItem(At(*editor, 0));
    std::string names;
    for (int g = 0; g < panel->GetGroupCount(); g++) {
        for (int i = 0; i < panel->GetGroup(g)->items.GetCount(); i++)
            names += std::string(names.empty() ? "" : ",") + panel->GetItem(g, i)->name.GetBuffer();
    }
    EXPECT_EQ("WIDTH,HEIGHT,NAME,TEXT,IMAGE,DATA,DISABLED", names);
    const char* changes[][2] = {{"TEXT", "Print"}, {"DATA", "12abc"}, {"NAME", "ID_9"}, {"HEIGHT", "24"}};
    for (const auto& change : changes) {
        int group = -1, index = -1;
        // The item's group is searched first and the bar's second, so TEXT, DATA and NAME are
        // found in group 1 and HEIGHT in group 0. LocateItem then supplies the group number the
        // handler needs.
        SPropertyCtrl::_SItem* item = panel->FindItem(1, change[0]) ? panel->FindItem(1, change[0])
                                                                    : panel->FindItem(0, change[0]);
        ASSERT_TRUE(item && panel->LocateItem(item, &group, &index)) << change[0];
        item->text = change[1];
        EXPECT_TRUE(panel->OnEditingItem(group, item)) << change[0];
    }
    const PToolBarEditor::_PItem* record = editor->GetItem(At(*editor, 0));
    EXPECT_STREQ("Print", record->text.GetBuffer());
    EXPECT_STREQ("Print", editor->GetList()->GetItemText(At(*editor, 0)).GetBuffer());
    // "12abc" was typed for DATA; the leading digits count and the rest is dropped.
    EXPECT_EQ(12, record->data);
    EXPECT_STREQ("ID_9", record->name.GetBuffer());
    EXPECT_EQ(24, editor->GetButtonHeight());
    SPropertyCtrl::_SItem* disabled = panel->FindItem(1, "DISABLED");
    // A yes/no property carries its value in boolValue and not in text. The record pointer taken
    // above is used again afterwards, so the edit has to change the record in place.
    disabled->boolValue = true;
    EXPECT_TRUE(panel->OnEditingItem(1, disabled));
    EXPECT_EQ(1, record->disabled);
    EXPECT_FALSE(editor->GetPreview()->IsButtonEnabled(0)) << "the preview follows";

    // The menu is built anew at each call because its entries depend on the selection: Delete Item
    // is there only while an item is selected.
    auto texts = [this]() {
        editor->BuildContextMenu();
        HMENU menu = editor->GetContextMenu()->GetHandle();
        std::string all;
        for (int i = 0; i < GetMenuItemCount(menu); i++) {
            char buffer[64] = "";
            GetMenuStringA(menu, UINT(i), buffer, sizeof buffer, MF_BYPOSITION);
            all += std::string(all.empty() ? "" : "|") + buffer;
        }
        return all;
    };
    EXPECT_EQ("New Item|New Separator Item|Delete Item", texts());
    // The button at index 0 is still selected, so the command removes it and leaves the separator.
    // List, records and preview must all drop to one.
    editor->OnCommand(PToolBarEditor::CMD_DELETE);
    EXPECT_EQ("-", Order(*editor));
    EXPECT_EQ(1, editor->GetRecordCount());
    EXPECT_EQ(1, editor->GetPreview()->GetButtonCount());
    editor->GetList()->SelectItem(nullptr);
    EXPECT_EQ("New Item|New Separator Item", texts());
}

TEST_F(PToolBarEditorTest, EveryDropGoesJustBeforeItsTarget)
{
    struct Case {
        int dragged;
        int target;  // -1: below the last item
        const char* order;
    } cases[] = {
        {0, 1, "A,-,B,C"},   // onto itself's neighbour: no change but the move
        {3, 1, "A,C,-,B"},   // onto the separator: before it
        {0, -1, "-,B,C,A"},  // below the last item
        {2, 0, "B,A,-,C"},
    };
    for (const Case& c : cases) {
        // Each case starts again from A,-,B,C, so its indices do not depend on the drop before it.
        editor->Clear();
        Add(*editor, "A");
        Add(*editor, "-");
        Add(*editor, "B");
        Add(*editor, "C");
        // The record is built by hand as the tree would hand it over at the end of a drag. Its
        // flags also allow dropping inside or after the target, yet the expected orders put the
        // item before it: B dropped on A gives B,A,-,C. A null target means the end of the list.
        STreeDropRecord record = {At(*editor, c.dragged), c.target < 0 ? nullptr : At(*editor, c.target), nullptr,
                                  kTreeDropMove | kTreeDropInside | kTreeDropAfter};
        LRESULT handled = editor->GetList()->SendToParent(SCM_TREE + STN_END_DRAG, WPARAM(editor->GetList()),
                                                          LPARAM(&record));
        EXPECT_NE(0, handled);
        EXPECT_EQ(c.order, Order(*editor)) << c.dragged << " onto " << c.target;
        EXPECT_EQ(0, editor->GetList()->GetChildItem(At(*editor, 0)) ? 1 : 0) << "the list stays flat";
        EXPECT_EQ(4, editor->GetPreview()->GetButtonCount());
    }
}

TEST_F(PToolBarEditorTest, AMouseDragPutsAButtonBeforeASeparator)
{
    Add(*editor, "A");
    Add(*editor, "-");
    Add(*editor, "B");
    STreeCtrl* list = editor->GetList();
    RECT from, onto;
    ASSERT_TRUE(list->GetItemRect(At(*editor, 2), &from, true));
    ASSERT_TRUE(list->GetItemRect(At(*editor, 1), &onto, true));
    // Item rectangles are relative to the list, while the real mouse works in screen coordinates.
    // Without this step the drag would start and end in the wrong place.
    list->ClientToScreenRect(&from);
    list->ClientToScreenRect(&onto);
    ASSERT_TRUE(realinput::RealDrag({(from.left + from.right) / 2, (from.top + from.bottom) / 2},
                                    {(onto.left + onto.right) / 2, (onto.top + onto.bottom) / 2}));
    // The mouse input arrives as queued messages, so they are handled before the order is read.
    Pump();
    EXPECT_EQ("A,B,-", Order(*editor));
    TBBUTTON button = {};
    editor->GetPreview()->SendMessage(TB_GETBUTTON, 2, LPARAM(&button));
    EXPECT_TRUE(button.fsStyle & BTNS_SEP) << "the preview follows the move";
}

TEST_F(PToolBarEditorTest, DamagedFilesLoadCleanlyOrNotAtAll)
{
    Add(*editor, "Open", "image\\open.png");
    Add(*editor, "-");
    Add(*editor, "Save");
    std::string good = Saved(*editor);
    const char special[] = "[]=\r\n0123-19";
    int loaded = 0, refused = 0;
    for (uint32_t seed = 1; seed <= 200; seed++) {
        MutationRandom random(seed);
        std::string damaged = Mutate(good, random, special, int(sizeof special) - 1);
        if (!Load(*editor, damaged)) {
            // A refused load must leave nothing behind: no records, and an editor that will not
            // save. The same editor then takes the next damaged text, so a refusal must not block
            // later loads either.
            refused++;
            EXPECT_EQ(0, editor->GetRecordCount()) << "seed " << seed;
            EXPECT_EQ("<refused>", Saved(*editor)) << "seed " << seed;
            continue;
        }
        loaded++;
        std::string saved = Saved(*editor);
        // Whatever the editor accepts and writes must also be acceptable to a program's dialog. No
        // package is passed, so this checks the file and not its pictures.
        EXPECT_NE("<refused>", ProgramBar(saved, nullptr)) << "seed " << seed << "\n" << saved;
        // The comma runs the load first and then compares the save that follows it, so a loaded
        // text has to come back with the same bytes.
        EXPECT_EQ(saved, (Load(*editor, saved), Saved(*editor))) << "seed " << seed;
    }
    // Both counts must be above zero, otherwise one branch of the loop would have passed without
    // checking anything.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
    // Here the header is good and the count promises more records than the text has: 5000 with
    // none present, and 3 with only [0].
    const char* bodies[] = {"[]\r\ncount=5000\r\n", "[]\r\ncount=3\r\n\r\n[0]\r\ntext=A\r\n"};
    for (const char* body : bodies)
        EXPECT_FALSE(Load(*editor, kHead + body)) << body;
}

// What the editor accepts saves back to the same bytes after the first save;
// a text value ending in a CR or holding a NUL is refused at load.
TEST_F(PToolBarEditorTest, EveryAcceptedFileSavesBackUnchangedAfterItsFirstSave)
{
    // The first button gets a name, an image and a text, so each of the three keys handed to the
    // helper has a value in the starting file.
    editor->GetItem(Add(*editor, "Open", "image\\open.png"))->name = "ID_OPEN";
    Add(*editor, "-");
    Add(*editor, "Save");
    std::string good = Saved(*editor);
    EXPECT_EQ("", restest::FixedPointFaults(*editor, good, {"text", "name", "image"}, 400));
}

TEST_F(PToolBarEditorTest, AFailedSaveLeavesTheFileAndTheModifiedMark)
{
    Add(*editor, "Open");
    // The target cannot take the data, so the save fails and the changes must still count as
    // unsaved.
    EXPECT_FALSE(editor->SavePath(streamtest::FullDevice()));
    EXPECT_TRUE(editor->IsModified());
    std::string path = testpaths::TempDir() + "bar.tlb";
    // The second failure is a read-only file that already has content. It must keep that content,
    // so a failed save may not empty the file first.
    restest::WriteDisk(path, "old");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(editor->SavePath(path.c_str()));
    EXPECT_EQ("old", restest::ReadDisk(path));
    EXPECT_TRUE(editor->IsModified());
    // Windows does not delete a read-only file, so the attribute is cleared first. The file has to
    // be gone for the last check to mean anything.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());

    EXPECT_FALSE(Load(*editor, "MIVOKA TOOLBAR 1.0.0.1\r\n\r\n[]\r\ncount=0\r\n"));
    // After a refused load the editor has nothing to write, and the save must fail without
    // creating a file at the path.
    EXPECT_FALSE(editor->SavePath(path.c_str()));
    EXPECT_EQ("<missing>", restest::ReadDisk(path));
}

}  // namespace
