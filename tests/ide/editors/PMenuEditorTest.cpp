// The menu editor: the file it writes (against golden texts and against
// what the SDK's INI class builds from the same calls), what the SDK's menu
// reader makes of it, damaged files, saves that fail, the commands, the
// properties, drags and the test window.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ByteMutation.h"
#include "ControlCatalogue.h"
#include "PMenuEditor.h"
#include "RealInput.h"
#include "ResourceEditorFixture.h"
#include "ScreenCopy.h"
#include "SIni.h"
#include "SMenu.h"
#include "StreamFixtures.h"

using restest::Load;
using restest::Saved;

namespace {

// The first line has to match to the byte, line end included;
// FirstLinesAndSubmenuNumbersAsTheReadersTakeThem tries the near misses.
const std::string kHead = "MIVOKA MENU 1.0.0.0\r\n\r\n";

// One item's keys in the order the editor writes them. The id is written as 0 for each item; the
// command goes by its name instead.
std::string ItemKeys(int disabled, int checked, int data, const char* image, const char* tip, const char* text,
                     int menu, int separator, const char* name)
{
    return "disabled=" + std::to_string(disabled) + "\r\nchecked=" + std::to_string(checked) +
           "\r\ndata=" + std::to_string(data) + "\r\nimage=" + image + "\r\ntip=" + tip + "\r\ntext=" + text +
           "\r\nmenu=" + std::to_string(menu) + "\r\nseparator=" + std::to_string(separator) + "\r\nname=" + name +
           "\r\nid=0\r\n";
}

// The tree as text: label and icon of each item, children in brackets.
std::string Shape(PMenuEditor& editor, HTREEITEM parent = nullptr)
{
    // The number after each label is the tree icon: 0 for a plain item, 1 for one with children, 2
    // for a separator. "File1(-2)" is therefore an item File whose pop-up holds one separator. "?"
    // marks an item without a record.
    STreeCtrl* tree = editor.GetTree();
    std::string text;
    for (HTREEITEM item = tree->GetChildItem(parent); item; item = tree->GetNextSibling(item)) {
        if (!text.empty())
            text += ",";
        const PMenuEditor::_PItem* record = editor.GetItem(item);
        text += record ? (record->separator ? std::string("-") : std::string(record->text.GetBuffer())) : "?";
        text += std::to_string(tree->GetItemImage(item, false));
        if (tree->GetChildItem(item))
            text += "(" + Shape(editor, item) + ")";
    }
    return text;
}

// The text goes into both the record, which the save reads, and the tree label, which NewItem has
// set to its own default. Returns null where the editor refuses the item.
HTREEITEM Add(PMenuEditor& editor, HTREEITEM parent, const char* text, bool separator = false)
{
    HTREEITEM item = editor.NewItem(parent, separator);
    if (item && !separator) {
        editor.GetItem(item)->text = text;
        editor.GetTree()->SetItemText(item, text);
    }
    return item;
}

// Walks the entire tree, nested items included, and returns the first whose record has this text.
// A move re-creates items, so a handle found before a drop must be looked up again after it.
HTREEITEM Find(PMenuEditor& editor, const char* text)
{
    STreeCtrl* tree = editor.GetTree();
    for (HTREEITEM item = tree->GetChildItem(nullptr); item; item = tree->GetFollowingItem(item)) {
        const PMenuEditor::_PItem* record = editor.GetItem(item);
        if (record && record->text == text)
            return item;
    }
    return nullptr;
}

// "ID_<n>" is command n; anything else 0.
int Resolve(void*, const char* name)
{
    // "ID_11" gives 11. "ID_OPEN" passes the prefix check, but atoi finds no digits in "OPEN" and
    // gives 0 as well.
    return name && strncmp(name, "ID_", 3) == 0 ? atoi(name + 3) : 0;
}

// A menu as the SDK built it: each item's text, command, data and marks,
// pop-ups in brackets.
std::string MenuShape(HMENU menu, int depth = 0)
{
    // An item reads as text#command:data followed by its marks, so "Open\tCtrl+O#11:7c" is command
    // 11 with data 7, checked. Separators are a bare "-".
    std::string text;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; i++) {
        char buffer[256] = "";
        // Set up anew for each item, because GetMenuItemInfoA overwrites cch with the length of
        // the text it found and would then cut the next one short.
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_ID | MIIM_DATA;
        info.dwTypeData = buffer;
        info.cch = sizeof buffer;
        // TRUE makes the index a position; pop-ups and separators have no command number that
        // could identify them.
        GetMenuItemInfoA(menu, UINT(i), TRUE, &info);
        if (!text.empty())
            text += ",";
        if (info.fType & MFT_SEPARATOR) {
            text += "-";
            continue;
        }
        SMenu::_SItem* record = SMenu::FromItemData(info.dwItemData);
        // The data comes from the SDK's own record behind the item, and -1 shows that there is
        // none.
        text += std::string(buffer) + "#" + std::to_string(info.wID) + ":" +
                std::to_string(record ? int(record->data) : -1);
        if (info.fState & MFS_CHECKED)
            text += "c";
        if (info.fState & MFS_DISABLED)
            text += "d";
        if (info.hSubMenu)
            text += "(" + MenuShape(info.hSubMenu, depth + 1) + ")";
    }
    return text;
}

// What a program loads from the text: the bar's shape, or "<refused>".
std::string ProgramShape(const std::string& text, HWND owner)
{
    SFileMem file;
    restest::Fill(&file, text);
    SArray<SMenu*> menus;
    if (!ReadMenuFile(&menus, nullptr, true, owner, &file, nullptr, nullptr, nullptr, Resolve))
        return "<refused>";
    // The first menu is the bar, and its handle leads to the pop-ups. The text is built before the
    // loop below deletes the menus, which belong to the caller. A file that loads must hold at
    // least one menu for this.
    std::string shape = MenuShape(menus.Get(0)->GetHandle());
    for (int i = 0; i < menus.GetCount(); i++)
        delete menus.Get(i);
    return shape;
}

class PMenuEditorTest : public restest::ResourceEditorTest {
protected:
    void SetUp() override
    {
        ResourceEditorTest::SetUp();
        editor = new PMenuEditor(&host);
        Make(*editor);
    }
    void TearDown() override
    {
        // The editor was made with the base's host, so it goes first.
        delete editor;
        ResourceEditorTest::TearDown();
    }

    // File(Open [Ctrl+O, checked, data 7, ID_11], separator, Recent(One, Two [disabled])), Edit, Help.
    void BuildSample()
    {
        HTREEITEM file = Add(*editor, nullptr, "File");
        HTREEITEM open = Add(*editor, file, "Open");
        // These values are set directly in the record, without the property panel; the save and
        // the program's view take them from there.
        PMenuEditor::_PItem* record = editor->GetItem(open);
        record->tip = "Ctrl+O";
        record->checked = 1;
        record->data = 7;
        record->name = "ID_11";
        Add(*editor, file, "", true);
        HTREEITEM recent = Add(*editor, file, "Recent");
        Add(*editor, recent, "One");
        // Menus are numbered as they are met: the bar is 0, File's pop-up 1 and Recent's pop-up 2.
        // "Two" is therefore saved as section [2:1].
        editor->GetItem(Add(*editor, recent, "Two"))->disabled = 1;
        Add(*editor, nullptr, "Edit");
        Add(*editor, nullptr, "Help");
    }

    PMenuEditor* editor = nullptr;
};

TEST_F(PMenuEditorTest, GoldenFilesOfTheEdgeLayouts)
{
    // Without items not even the bar is written, so the count of menus is 0.
    EXPECT_EQ(kHead + "[]\r\ncount=0\r\n", Saved(*editor)) << "an empty tree";

    HTREEITEM file = Add(*editor, nullptr, "File");
    HTREEITEM open = Add(*editor, file, "Open");
    editor->GetItem(open)->tip = "Ctrl+O";
    editor->GetItem(open)->checked = 1;
    editor->GetItem(open)->data = 7;
    editor->GetItem(open)->name = "ID_OPEN";
    Add(*editor, file, "", true);
    // Item sections are named menu:item. File's menu=1 points to the sections [1:0] and [1:1],
    // while 0 means no pop-up. The first count is the number of menus, here 2, and the item count
    // of each menu follows after all the items.
    std::string want = kHead + "[]\r\ncount=2\r\n\r\n" +
                       "[0:0]\r\n" + ItemKeys(0, 0, 0, "", "", "File", 1, 0, "") + "\r\n" +
                       "[1:0]\r\n" + ItemKeys(0, 1, 7, "", "Ctrl+O", "Open", 0, 0, "ID_OPEN") + "\r\n" +
                       "[1:1]\r\n" + ItemKeys(0, 0, 0, "", "", "", 0, 1, "") + "\r\n" +
                       "[0]\r\ncount=1\r\n\r\n[1]\r\ncount=2\r\n";
    EXPECT_EQ(want, Saved(*editor)) << "a bar item with a pop-up of two items";
}

// The file is what the SDK's INI class builds when the keys are set in the
// order of the format, and loading then saving changes no byte.
TEST_F(PMenuEditorTest, TheWriterMatchesTheIniClassAndALoadKeepsEveryByte)
{
    BuildSample();
    std::string saved = Saved(*editor);

    SIni ini;
    ini.CreateInMemory();
    // Three menus: the bar, File's pop-up and Recent's pop-up.
    ini.SetString("", "count", "3");
    struct Row {
        const char* section;
        const char* name;
        const char* separator;
        const char* menu;
        const char* text;
        const char* tip;
        const char* data;
        const char* checked;
        const char* disabled;
    };
    // The rows go depth first, as the writer does: a pop-up's items come right after the item that
    // opens it, so [0:1] and [0:2] follow [2:1].
    const Row rows[] = {
        {"0:0", "", "0", "1", "File", "", "0", "0", "0"},     {"1:0", "ID_11", "0", "0", "Open", "Ctrl+O", "7", "1", "0"},
        {"1:1", "", "1", "0", "", "", "0", "0", "0"},         {"1:2", "", "0", "2", "Recent", "", "0", "0", "0"},
        {"2:0", "", "0", "0", "One", "", "0", "0", "0"},      {"2:1", "", "0", "0", "Two", "", "0", "0", "1"},
        {"0:1", "", "0", "0", "Edit", "", "0", "0", "0"},     {"0:2", "", "0", "0", "Help", "", "0", "0", "0"},
    };
    for (const Row& row : rows) {
        // The keys are set from id to disabled, yet stand in the file from disabled to id, as
        // ItemKeys shows: within a section the INI class puts a later key ahead of earlier ones,
        // while sections keep the order of their creation. Changing the order here changes the
        // bytes.
        ini.SetString(row.section, "id", "0");
        ini.SetString(row.section, "name", row.name);
        ini.SetString(row.section, "separator", row.separator);
        ini.SetString(row.section, "menu", row.menu);
        ini.SetString(row.section, "text", row.text);
        ini.SetString(row.section, "tip", row.tip);
        ini.SetString(row.section, "image", "");
        ini.SetString(row.section, "data", row.data);
        ini.SetString(row.section, "checked", row.checked);
        ini.SetString(row.section, "disabled", row.disabled);
    }
    // The item counts come last because their sections stand at the end of the file.
    ini.SetString("0", "count", "3");
    ini.SetString("1", "count", "3");
    ini.SetString("2", "count", "2");
    SFileMem built;
    ASSERT_TRUE(ini.SaveFile(&built));
    EXPECT_EQ(kHead + restest::Contents(built), saved);

    // A second editor takes the text, so nothing left in the first one can help the comparison.
    PMenuEditor again(&host);
    Make(again);
    ASSERT_TRUE(Load(again, saved));
    EXPECT_EQ(saved, Saved(again));
    EXPECT_EQ(Shape(*editor), Shape(again));
    EXPECT_FALSE(again.IsModified());
}

TEST_F(PMenuEditorTest, WhatTheEditorWritesLoadsInAProgram)
{
    BuildSample();
    // The tip is joined to the text by a tab, as Windows expects for a shortcut. ID_11 becomes
    // command 11 through Resolve, "c" marks the checked item and "d" the disabled one.
    EXPECT_EQ("File#0:0(Open\tCtrl+O#11:7c,-,Recent#0:0(One#0:0,Two#0:0d)),Edit#0:0,Help#0:0",
              ProgramShape(Saved(*editor), parent.GetHandle()));
}

TEST_F(PMenuEditorTest, FirstLinesAndSubmenuNumbersAsTheReadersTakeThem)
{
    // Two menus, numbered 0 and 1. A names menu 0, which means no pop-up, B names menu 2, which
    // lies past the count, and C opens menu 1.
    std::string body = "[]\r\ncount=2\r\n\r\n[0]\r\ncount=3\r\n\r\n[1]\r\ncount=1\r\n\r\n"
                       "[0:0]\r\ntext=A\r\nmenu=0\r\n\r\n[0:1]\r\ntext=B\r\nmenu=2\r\n\r\n"
                       "[0:2]\r\ntext=C\r\nmenu=1\r\n\r\n[1:0]\r\ntext=C1\r\n";
    // The near misses are a trailing blank, lower case, a lone LF as the line end, and no first
    // line at all.
    struct Case {
        const char* first;
        bool loads;
    } cases[] = {
        {"MIVOKA MENU 1.0.0.0\r\n", true},
        {"MIVOKA MENU 1.0.0.0 \r\n", false},
        {"mivoka menu 1.0.0.0\r\n", false},
        {"MIVOKA MENU 1.0.0.0\n", false},
        {"", false},
    };
    for (const Case& c : cases) {
        bool loaded = Load(*editor, std::string(c.first) + "\r\n" + body);
        EXPECT_EQ(c.loads, loaded) << "first line: " << c.first;
        // Only a document that was loaded may be saved, so the two answers go together.
        EXPECT_EQ(c.loads, editor->IsSavable()) << c.first;
        std::string want = c.loads ? "A0,B0,C1(C10)" : "";
        EXPECT_EQ(want, Shape(*editor)) << "menu 0 and a menu beyond the count open nothing: " << c.first;
    }
}

// Links that repeat a menu, loop back up or name the menu itself are
// dropped, and so is a separator on the bar; the rest loads, the host hears
// of it, and what the editor saves then loads in a program.
TEST_F(PMenuEditorTest, RepeatedAndCyclicSubmenusAreAttachedOnce)
{
    // Menu 1 is named by A, B, A1 and X, and menu 2 by A2 and D. The branch under A is built
    // first, so A gets menu 1 and A2 gets menu 2; A1 would then open its own menu, X would lead
    // back up, and B and D come too late.
    std::string text = kHead + "[]\r\ncount=3\r\n\r\n[0]\r\ncount=4\r\n\r\n[1]\r\ncount=2\r\n\r\n[2]\r\ncount=1\r\n\r\n"
                               "[0:0]\r\ntext=A\r\nmenu=1\r\n\r\n[0:1]\r\ntext=B\r\nmenu=1\r\n\r\n"
                               "[0:2]\r\nseparator=1\r\n\r\n[0:3]\r\ntext=D\r\nmenu=2\r\n\r\n"
                               "[1:0]\r\ntext=A1\r\nmenu=1\r\n\r\n[1:1]\r\ntext=A2\r\nmenu=2\r\n\r\n"
                               "[2:0]\r\ntext=X\r\nmenu=1\r\n";
    ASSERT_TRUE(Load(*editor, text));
    EXPECT_EQ("A1(A10,A21(X0)),B0,D0", Shape(*editor));
    EXPECT_EQ(5, editor->GetDroppedCount()) << "B's, A1's, X's and D's links, and the separator";
    EXPECT_NE(std::string::npos, host.Calls().find("SetStatusText(The menu file held 5")) << host.Calls();
    // A, A1, A2, X, B and D remain. An item whose link was dropped stays as a plain item, while
    // the separator on the bar is gone altogether.
    EXPECT_EQ(6, editor->GetRecordCount());
    // The reader would have to cope with loops if the dropped links were written back; the saved
    // file holds none.
    EXPECT_EQ("A#0:0(A1#0:0,A2#0:0(X#0:0)),B#0:0,D#0:0", ProgramShape(Saved(*editor), parent.GetHandle()));
}

// A bar of items without pop-ups, labelled prefix0, prefix1, ...
std::string BarFile(int count, const char* prefix)
{
    // Only the text key is given, and the other values are left to the reader's defaults.
    std::string text = kHead + "[]\r\ncount=1\r\n\r\n[0]\r\ncount=" + std::to_string(count) + "\r\n";
    for (int i = 0; i < count; i++)
        text += "\r\n[0:" + std::to_string(i) + "]\r\ntext=" + prefix + std::to_string(i) + "\r\n";
    return text;
}

// Pixels of a copy inside a rectangle of the tree's client area that stand
// apart from the background (text).
int InkIn(const screencopy::ScreenCopy& copy, const RECT& rect, Gdiplus::ARGB background)
{
    // A pixel counts once its three colour differences add up to more than 150. Black on white
    // gives 3 * 255 = 765, while 20 levels off in each channel give 60 and are ignored, so faint
    // shading is not taken for text.
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; y++) {
        for (int x = rect.left; x < rect.right; x++) {
            Gdiplus::ARGB pixel = copy.At(x, y);
            int distance = abs(int(pixel & 0xFF) - int(background & 0xFF)) +
                           abs(int((pixel >> 8) & 0xFF) - int((background >> 8) & 0xFF)) +
                           abs(int((pixel >> 16) & 0xFF) - int((background >> 16) & 0xFF));
            ink += distance > 150 ? 1 : 0;
        }
    }
    return ink;
}

// The load leaves the paint to the next message turn: once messages are
// handled, each loaded label is on the screen, and a second, shorter file
// leaves no label of the first behind.
TEST_F(PMenuEditorTest, ALoadedFileIsDrawnAtTheNextMessageTurn)
{
    STreeCtrl* tree = editor->GetTree();
    HWND window = tree->GetHandle();
    // The long file comes first, so that its rows 3 to 11 would be left on the screen if the
    // second load did not erase them.
    struct Step {
        int count;
        const char* prefix;
    } steps[] = {{12, "Longer label "}, {3, "W"}};
    // Text rectangles from the first pass. They must outlive the loop turn, because the second
    // pass looks for remains in these places.
    RECT firstRows[12] = {};
    for (const Step& step : steps) {
        ASSERT_TRUE(Load(*editor, BarFile(step.count, step.prefix))) << step.prefix;
        // Gives the pending paint time to run before the window is copied.
        realinput::Pump(200);
        screencopy::ScreenCopy copy;
        std::string name = std::string("menu-editor-loaded-") + std::to_string(step.count) + ".png";
        ASSERT_TRUE(screencopy::CopyClient(window, name, &copy));
        RECT client;
        GetClientRect(window, &client);
        // Taken two pixels in from the bottom right corner, a spot that the short labels do not
        // reach.
        Gdiplus::ARGB background = copy.At(client.right - 2, client.bottom - 2);
        int shown = 0;
        for (HTREEITEM item = tree->GetChildItem(nullptr); item; item = tree->GetNextSibling(item), shown++) {
            RECT text;
            ASSERT_TRUE(tree->GetItemRect(item, &text, true));
            // Only the 12-item file fills the table; the second pass has to find the old places,
            // not its own.
            if (step.count == 12)
                firstRows[shown] = text;
            EXPECT_GT(InkIn(copy, text, background), 10) << step.prefix << shown << " is not drawn (" << name << ")";
        }
        EXPECT_EQ(step.count, shown);
        // With 12 items the loop does not run. With 3 it covers rows 3 to 11, where no ink at all
        // may remain; rows 0 to 2 are left out because the new labels stand there.
        for (int row = step.count; row < 12; row++) {
            EXPECT_EQ(0, InkIn(copy, firstRows[row], background))
                << "the first file's row " << row << " is still on the screen (" << name << ")";
        }
    }
}

TEST_F(PMenuEditorTest, CountsBeyondTheTextOrTheBoundFailTheLoad)
{
    // A count above the bound, three menus with a section for just one, five items with only one
    // given, and a number too large for a 32-bit int.
    const char* bodies[] = {
        "[]\r\ncount=70000\r\n",
        "[]\r\ncount=3\r\n\r\n[0]\r\ncount=1\r\n",
        "[]\r\ncount=1\r\n\r\n[0]\r\ncount=5\r\n\r\n[0:0]\r\ntext=A\r\n",
        "[]\r\ncount=1\r\n\r\n[0]\r\ncount=99999999999\r\n",
    };
    for (const char* body : bodies) {
        EXPECT_FALSE(Load(*editor, kHead + body)) << body;
        // A failed load must also take away the document that was there before, so that a
        // half-read file cannot be saved over the good one.
        EXPECT_EQ("<refused>", Saved(*editor)) << body;
        EXPECT_EQ(0, editor->GetRecordCount()) << body;
    }
    // Below zero is not treated as damage: the file loads as an empty menu and is saved with a
    // count of 0.
    EXPECT_TRUE(Load(*editor, kHead + "[]\r\ncount=-4\r\n")) << "a negative count reads as none";
    EXPECT_EQ(kHead + "[]\r\ncount=0\r\n", Saved(*editor));
}

// Seeded damage to a good file: no crash or hang; a file that loads saves
// a file a program loads too, and one that does not leaves nothing to save.
TEST_F(PMenuEditorTest, DamagedFilesLoadCleanlyOrNotAtAll)
{
    BuildSample();
    std::string good = Saved(*editor);
    // The marks of this format, with the colon that separates menu and item in section names, so
    // that the damage often changes structure and not just text.
    const char special[] = "[]=:\r\n0123-19";
    int loaded = 0, refused = 0;
    // The seed alone determines the damage, so a failure can be repeated from the number in its
    // message.
    for (uint32_t seed = 1; seed <= 300; seed++) {
        MutationRandom random(seed);
        std::string damaged = Mutate(good, random, special, int(sizeof special) - 1);
        if (!Load(*editor, damaged)) {
            refused++;
            EXPECT_EQ(0, editor->GetRecordCount()) << "seed " << seed;
            EXPECT_EQ("<refused>", Saved(*editor)) << "seed " << seed;
            continue;
        }
        loaded++;
        std::string saved = Saved(*editor);
        // A tree without items is saved with a count of 0, while ProgramShape reads the first menu
        // of what was loaded, so it is only asked about trees that have items.
        if (editor->GetTree()->GetCount() > 0) {
            EXPECT_NE("<refused>", ProgramShape(saved, parent.GetHandle())) << "seed " << seed << "\n" << saved;
        }
        // Loads the saved text and saves it again within one expression; what the first save wrote
        // must already be stable.
        EXPECT_EQ(saved, (Load(*editor, saved), Saved(*editor))) << "seed " << seed;
    }
    // If either count stayed 0, the damage would be too strong or too weak for the loop to show
    // anything.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

// What the editor accepts saves back to the same bytes after the first save;
// a text value ending in a CR or holding a NUL, which no save could write
// back, is refused at load instead of changed.
TEST_F(PMenuEditorTest, EveryAcceptedFileSavesBackUnchangedAfterItsFirstSave)
{
    BuildSample();
    std::string good = Saved(*editor);
    // These four keys take free text, where stray line ends and NULs matter. An empty result means
    // that no fault was found.
    EXPECT_EQ("", restest::FixedPointFaults(*editor, good, {"text", "tip", "name", "image"}, 400));
}

TEST_F(PMenuEditorTest, AFailedSaveLeavesTheFileAndTheModifiedMark)
{
    BuildSample();
    // The later checks that the mark is kept would mean nothing if it were not set here.
    ASSERT_TRUE(editor->IsModified());
    EXPECT_FALSE(editor->SavePath(streamtest::FullDevice()));
    EXPECT_TRUE(editor->IsModified());

    std::string path = testpaths::TempDir() + "readonly.mnu";
    // A run that stopped halfway may have left the file read-only, and then "old" could not be
    // written.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    restest::WriteDisk(path, "old");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(editor->SavePath(path.c_str()));
    // The old content must survive in full, so the file may not be emptied before it is known that
    // it can be written.
    EXPECT_EQ("old", restest::ReadDisk(path));
    EXPECT_TRUE(editor->IsModified());
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    ASSERT_TRUE(editor->SavePath(path.c_str()));
    EXPECT_FALSE(editor->IsModified());
    // Saving to a path and saving to memory must give the same bytes, as the other tests only look
    // at the memory form.
    EXPECT_EQ(Saved(*editor), restest::ReadDisk(path));
    DeleteFileA(path.c_str());

    EXPECT_FALSE(editor->LoadPath((testpaths::TempDir() + "missing.mnu").c_str()));
    // The failed load leaves no document. The path is the one just deleted, so a save that went
    // through would show up as a new file.
    EXPECT_FALSE(editor->SavePath(path.c_str())) << "a document that failed to load is never written";
    EXPECT_EQ("<missing>", restest::ReadDisk(path));
}

TEST_F(PMenuEditorTest, NewItemsDeletionsAndTheirIcons)
{
    // The refusals return null and stay silent: the two notices counted below come from File and
    // its separator alone.
    EXPECT_EQ(nullptr, editor->NewItem(nullptr, true)) << "no separator on the bar";
    HTREEITEM file = Add(*editor, nullptr, "File");
    HTREEITEM separator = Add(*editor, file, "", true);
    EXPECT_EQ(nullptr, editor->NewItem(separator, false)) << "nothing under a separator";
    EXPECT_EQ("File1(-2)", Shape(*editor));
    EXPECT_EQ(2, Notices());
    EXPECT_TRUE(editor->IsModified());

    editor->GetTree()->SelectItem(separator);
    editor->OnDelete();
    // File had icon 1 while it owned a child and goes back to 0 with the last one.
    EXPECT_EQ("File0", Shape(*editor)) << "the only child gone, the plain icon is back";
    EXPECT_EQ(1, editor->GetRecordCount());
    EXPECT_EQ(3, Notices());

    // Adds to the bar whatever is selected. The next two commands work on the selected item, so
    // both the new item and the separator land under File, which stays ahead of the earlier bar
    // item.
    editor->OnCommand(PMenuEditor::CMD_NEW_WINDOW_ITEM);
    editor->GetTree()->SelectItem(file);
    editor->OnCommand(PMenuEditor::CMD_NEW_ITEM);
    editor->OnCommand(PMenuEditor::CMD_NEW_SEPARATOR);
    EXPECT_EQ("File1([...]0,-2),[...]0", Shape(*editor));
    editor->GetTree()->SelectItem(file);
    editor->GetTree()->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ("[...]0", Shape(*editor)) << "the Delete key deletes the branch";
    // Deleting File also frees the records of its item and its separator; the bar item "[...]" is
    // the one left.
    EXPECT_EQ(1, editor->GetRecordCount());
    // Only the window ends here. The editor object lives on until TearDown deletes it, so its
    // record count can still be read.
    editor->Destroy();
    EXPECT_EQ(0, editor->GetRecordCount()) << "the window's end clears the records";
}

TEST_F(PMenuEditorTest, TheContextMenuFollowsTheSelection)
{
    // Builds the menu again at each call, because its entries depend on the selection of that
    // moment. A separator has no text, leaves the buffer empty and is shown as "-".
    auto texts = [this]() {
        editor->BuildContextMenu();
        HMENU menu = editor->GetContextMenu()->GetHandle();
        std::string all;
        for (int i = 0; i < GetMenuItemCount(menu); i++) {
            char buffer[64] = "";
            GetMenuStringA(menu, UINT(i), buffer, sizeof buffer, MF_BYPOSITION);
            all += std::string(all.empty() ? "" : "|") + (*buffer ? buffer : "-");
        }
        return all;
    };
    EXPECT_EQ("New Window Item|-|Test", texts());
    HTREEITEM file = Add(*editor, nullptr, "File");
    HTREEITEM separator = Add(*editor, file, "", true);
    editor->GetTree()->SelectItem(file);
    EXPECT_EQ("New Window Item|-|New Item|New Separator Item|Delete Item|-|Test", texts());
    editor->GetTree()->SelectItem(separator);
    // A separator cannot have children, so the two entries that would add some are absent, but it
    // can be deleted.
    EXPECT_EQ("New Window Item|-|Delete Item|-|Test", texts());
}

TEST_F(PMenuEditorTest, PropertiesShowAndStoreTheSelectedItem)
{
    ASSERT_TRUE(editor->SetPropertyHost(panelHost.GetHandle()));
    SPropertyCtrl* panel = editor->GetPropertyCtrl();
    ASSERT_NE(nullptr, panel);
    HTREEITEM file = Add(*editor, nullptr, "File");
    HTREEITEM separator = Add(*editor, file, "", true);
    editor->GetTree()->SelectItem(separator);
    ASSERT_EQ(1, panel->GetGroupCount());
    EXPECT_EQ(1, panel->GetGroup(0)->items.GetCount()) << "a separator shows its ID only";
    editor->GetTree()->SelectItem(file);
    ASSERT_EQ(1, panel->GetGroupCount());
    EXPECT_STREQ("Item", panel->GetGroup(0)->caption.GetBuffer());
    std::string names;
    // Joins the property names in panel order, so the check below covers both which rows are shown
    // and how they are arranged.
    for (int i = 0; i < panel->GetGroup(0)->items.GetCount(); i++)
        names += std::string(names.empty() ? "" : ",") + panel->GetItem(0, i)->name.GetBuffer();
    EXPECT_EQ("ID,TEXT,TIP,IMAGE,DATA,CHECKED,DISABLED", names);
    EXPECT_STREQ("|\x97\x97", panel->FindItem(0, "ID")->choices.Get(0).GetBuffer());

    struct Change {
        const char* name;
        const char* value;
    } changes[] = {{"DATA", "12abc"}, {"TEXT", "Files"}, {"TIP", "Alt+F"}, {"ID", "ID_5"}, {"CHECKED", "1"}};
    int before = Notices();
    for (const Change& change : changes) {
        SPropertyCtrl::_SItem* item = panel->FindItem(0, change.name);
        ASSERT_NE(nullptr, item) << change.name;
        // The panel keeps a yes/no value in boolValue and the others as text, so each change is
        // put where its kind is read.
        if (item->kind == EDITOR_BOOL)
            item->boolValue = strcmp(change.value, "1") == 0;
        else
            item->text = change.value;
        EXPECT_TRUE(panel->OnEditingItem(0, item)) << change.name;
    }
    const PMenuEditor::_PItem* record = editor->GetItem(file);
    // Reading stops at the first character that is not a digit, so "12abc" is stored as 12 and not
    // refused.
    EXPECT_EQ(12, record->data) << "atoi rules";
    EXPECT_STREQ("Files", record->text.GetBuffer());
    EXPECT_STREQ("Files", editor->GetTree()->GetItemText(file).GetBuffer()) << "the label follows";
    EXPECT_STREQ("Alt+F", record->tip.GetBuffer());
    EXPECT_STREQ("ID_5", record->name.GetBuffer());
    EXPECT_EQ(1, record->checked);
    // Each accepted edit tells the host once, five edits in all.
    EXPECT_EQ(before + 5, Notices());

    SPropertyCtrl::_SItem* image = panel->FindItem(0, "IMAGE");
    image->text = "..\\..\\secret.png";
    // The path climbs out of the image folder, so the edit is refused.
    EXPECT_FALSE(panel->OnEditingItem(0, image)) << "an image outside the project's images";
    editor->GetTree()->SelectItem(nullptr);
    EXPECT_EQ(0, panel->GetGroupCount());
}

// Drops as the tree offers them; "beside" is Shift or Ctrl held.
TEST_F(PMenuEditorTest, DropsMoveIntoOrBesideTheTarget)
{
    struct Case {
        const char* dragged;
        const char* target;  // null: below the last item
        bool beside;
        const char* shape;
    } cases[] = {
        {"B", "-", false, "A1(A10,-2),B0,C0"},        // onto a separator: refused
        {"B", "-", true, "A1(A10,B0,-2),C0"},         // before the separator
        {"A1", "B", false, "A1(-2),B1(A10),C0"},      // into B
        {"A1", "C", true, "A1(-2),B0,A10,C0"},        // to the bar, before C
        {"B", nullptr, false, "A1(A10,-2),C0,B0"},    // below the last item
        {"-", "B", true, "A1(A10,-2),B0,C0"},         // no separator on the bar
        {"A", "A1", false, "A1(A10,-2),B0,C0"},       // not into its own branch
    };
    // Each case starts from the same five items, A(A1, -), B and C, since the drop before may have
    // moved them.
    for (const Case& c : cases) {
        editor->Clear();
        HTREEITEM a = Add(*editor, nullptr, "A");
        Add(*editor, a, "A1");
        HTREEITEM separator = Add(*editor, a, "", true);
        Add(*editor, nullptr, "B");
        Add(*editor, nullptr, "C");
        // The separator has no text that Find could look for, so "-" stands for the handle kept
        // when it was made.
        auto item = [&](const char* name) { return strcmp(name, "-") == 0 ? separator : Find(*editor, name); };
        // A null target stands for a drop below the last item.
        STreeDropRecord record = {item(c.dragged), c.target ? item(c.target) : nullptr, nullptr,
                                  kTreeDropMove | kTreeDropInside | kTreeDropAfter};
        // True means that the editor has dealt with the request, and that includes the refused
        // drops; only the shape shows whether something moved.
        EXPECT_TRUE(editor->OnDrop(&record, c.beside));
        EXPECT_EQ(c.shape, Shape(*editor)) << c.dragged << " onto " << (c.target ? c.target : "nothing");
        // A, A1, the separator, B and C: a move must neither drop a record nor double it.
        EXPECT_EQ(5, editor->GetRecordCount());
    }
    editor->Clear();
    HTREEITEM a = Add(*editor, nullptr, "A");
    HTREEITEM only = Add(*editor, a, "A1");
    Add(*editor, nullptr, "B");
    // No drop modes are set here; whether the item goes into or beside the target is decided by
    // the second argument of OnDrop.
    STreeDropRecord record = {only, Find(*editor, "B"), nullptr, 0};
    editor->OnDrop(&record, false);
    EXPECT_EQ("A0,B1(A10)", Shape(*editor)) << "the former parent's icon goes back";
    // The move made a new tree item, so the handle in "only" is stale and the item is looked up
    // again by its text.
    HTREEITEM moved = Find(*editor, "A1");
    EXPECT_EQ(moved, editor->GetItem(moved)->treeItem) << "the record follows its re-created item";
}

// The save finds each item's record through the record's own tree item;
// items re-created by moves must still save with their own values, and a
// load of the result gives the same tree again.
TEST_F(PMenuEditorTest, ASaveAfterMovesWritesEveryItemWithItsOwnValues)
{
    BuildSample();
    // Takes Recent with both of its children into Edit; the second drop then puts Open on the bar
    // in front of Help. File keeps only its separator.
    STreeDropRecord intoEdit = {Find(*editor, "Recent"), Find(*editor, "Edit"), nullptr, 0};
    ASSERT_TRUE(editor->OnDrop(&intoEdit, false));
    STreeDropRecord beforeHelp = {Find(*editor, "Open"), Find(*editor, "Help"), nullptr, 0};
    ASSERT_TRUE(editor->OnDrop(&beforeHelp, true));
    std::string shape = "File1(-2),Edit1(Recent1(One0,Two0)),Open0,Help0";
    ASSERT_EQ(shape, Shape(*editor));
    std::string saved = restest::Saved(*editor);
    // The bar now reads File, Edit, Open, Help, which makes Open item 2 of menu 0. Its tip, mark,
    // data and name must have come along.
    EXPECT_NE(std::string::npos, saved.find("[0:2]\r\ndisabled=0\r\nchecked=1\r\ndata=7\r\nimage=\r\n"
                                             "tip=Ctrl+O\r\ntext=Open\r\nmenu=0\r\nseparator=0\r\nname=ID_11\r\n"))
        << saved;
    // Counted depth first, the bar is menu 0, File's pop-up 1, Edit's 2 and Recent's 3, so "Two"
    // is item 1 of menu 3 and still disabled.
    EXPECT_NE(std::string::npos, saved.find("[3:1]\r\ndisabled=1\r\n")) << saved;
    ASSERT_TRUE(restest::Load(*editor, saved));
    EXPECT_EQ(shape, Shape(*editor));
    EXPECT_EQ(saved, restest::Saved(*editor));
}

TEST_F(PMenuEditorTest, NoDropOrNewItemGoesDeeperThanAProgramLoads)
{
    HTREEITEM item = Add(*editor, nullptr, "L0");
    // Builds a single chain, each item under the one before, down to the deepest level the editor
    // allows; the next NewItem must then fail.
    for (int level = 1; level <= PMenuEditor::kMaxDepth; level++)
        item = Add(*editor, item, ("L" + std::to_string(level)).c_str());
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(nullptr, editor->NewItem(item, false));
    HTREEITEM pair = Add(*editor, nullptr, "P");
    Add(*editor, pair, "Q");
    // Under L31, P would be on level 32 and its child Q on level 33. The shape must stay as it
    // was, so a branch that does not fit is refused as a whole.
    STreeDropRecord record = {pair, Find(*editor, "L31"), nullptr, 0};
    std::string before = Shape(*editor);
    editor->OnDrop(&record, false);
    EXPECT_EQ(before, Shape(*editor));
    EXPECT_NE("<refused>", ProgramShape(Saved(*editor), parent.GetHandle()));
}

// The tree's own drop request, sent while Shift is really held.
TEST_F(PMenuEditorTest, TheTreesDropRequestReadsShift)
{
    HTREEITEM a = Add(*editor, nullptr, "A");
    HTREEITEM separator = Add(*editor, a, "", true);
    HTREEITEM b = Add(*editor, nullptr, "B");
    // The editor reads the real keyboard when the tree's request arrives, so Shift is pressed
    // through SendInput, and the pump lets the key state reach this thread.
    INPUT key = {};
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_SHIFT;
    SendInput(1, &key, sizeof key);
    realinput::Pump(100);
    STreeDropRecord record = {b, separator, nullptr, kTreeDropMove | kTreeDropInside | kTreeDropAfter};
    LRESULT handled = editor->GetTree()->SendToParent(SCM_TREE + STN_END_DRAG, WPARAM(editor->GetTree()),
                                                      LPARAM(&record));
    // Released before the checks, so that Shift does not stay down for the tests that follow,
    // whatever the checks find.
    key.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &key, sizeof key);
    realinput::Pump(100);
    EXPECT_NE(0, handled);
    // Shift means beside the target, so B lands in front of the separator. Dropped onto it without
    // Shift, B would be refused and the shape would stay "A1(-2),B0".
    EXPECT_EQ("A1(B0,-2)", Shape(*editor));
}

TEST_F(PMenuEditorTest, AMouseDragMovesAnItemUnderAnother)
{
    Add(*editor, nullptr, "First");
    Add(*editor, nullptr, "Second");
    Add(*editor, nullptr, "Third");
    STreeCtrl* tree = editor->GetTree();
    RECT from, onto;
    ASSERT_TRUE(tree->GetItemRect(Find(*editor, "Third"), &from, true));
    ASSERT_TRUE(tree->GetItemRect(Find(*editor, "First"), &onto, true));
    // GetItemRect answers in client coordinates; the simulated mouse needs screen coordinates.
    tree->ClientToScreenRect(&from);
    tree->ClientToScreenRect(&onto);
    POINT start = {(from.left + from.right) / 2, (from.top + from.bottom) / 2};
    ASSERT_TRUE(realinput::RealDrag(start, {(onto.left + onto.right) / 2, (onto.top + onto.bottom) / 2}));
    Pump();
    // A plain drop goes into the target: Third becomes a child of First, whose icon changes from 0
    // to 1.
    EXPECT_EQ("First1(Third0),Second0", Shape(*editor));
    EXPECT_TRUE(editor->IsModified());
}

// A timer callback receives no pointer of the caller's, so the editor under test and the text it
// reads are passed through these two globals.
PMenuEditor* g_testedEditor = nullptr;
std::string g_testWindowMenu;

// Runs inside the modal loop of the test window. If that window is not up yet, it returns with the
// timer still running and tries again at the next tick.
void CALLBACK EndTestWindow(HWND, UINT, UINT_PTR id, DWORD)
{
    SWnd* window = g_testedEditor ? g_testedEditor->GetTestWindow() : nullptr;
    if (!window)
        return;
    KillTimer(nullptr, id);
    g_testWindowMenu = window->GetText().GetBuffer();
    // The menu is read before EndModal, because it does not outlast the window.
    g_testWindowMenu += ":" + MenuShape(GetMenu(window->GetHandle()));
    window->EndModal(0);
}

TEST_F(PMenuEditorTest, TheTestWindowShowsTheMenuModally)
{
    BuildSample();
    g_testedEditor = editor;
    g_testWindowMenu.clear();
    // Without a window SetTimer ignores the given id and returns a new one, which KillTimer needs.
    // It must be started before the command, since that does not return until the callback ends
    // the modal window.
    UINT_PTR timer = SetTimer(nullptr, 0, 200, EndTestWindow);
    editor->OnCommand(PMenuEditor::CMD_TEST);
    // The callback has normally stopped the timer already; this covers the case in which the
    // window never appeared, so that no tick comes after the editor is gone.
    KillTimer(nullptr, timer);
    g_testedEditor = nullptr;
    // Open has command 0 here and not 11 as in ProgramShape: the test window does not turn the
    // name ID_11 into a number. The rest of the menu matches what a program loads.
    EXPECT_EQ("Menu:File#0:0(Open\tCtrl+O#0:7c,-,Recent#0:0(One#0:0,Two#0:0d)),Edit#0:0,Help#0:0",
              g_testWindowMenu);
    EXPECT_EQ(nullptr, editor->GetTestWindow());
}

}  // namespace
