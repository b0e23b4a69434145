// The versions dialog built from the IDE's dialog file and driven inside its
// modal loop: names, keywords, the default version, New and Delete, the
// type's controls, the verify bits and the refused setup folders.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "FakeIdeHost.h"
#include "PDlgVersion.h"
#include "PProject.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SVersettaCtrl.h"
#include "SdkFixture.h"

using namespace dialogtest;

namespace {

// Runs the versions dialog through scripted steps and checks two things: what its controls show
// while it is open, and what the project holds once it has closed. SetUp gives the project two
// versions before the dialog exists, and Run then loads the dialog file, creates the dialog and
// hands the steps to its modal loop. The steps share the fixture's project and dialog, so a later
// step builds on the edits of an earlier one. The last test needs no window and calls the dialog
// class's static text rules directly.
class VersionsDialogTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        InstallDialogBuilder();
        RecordBoxes();
        project.defaultVersion = project.AddVersion("Version");
        // An empty name leaves the choice to the project; the tests below rely on it becoming
        // "Version1".
        project.AddVersion("");
    }

    // Runs the dialog on the project with the steps; its modal result.
    int Run(std::vector<Step> steps)
    {
        // The EXPECTs here don't stop the run, so a dialog file that fails to load still reaches
        // Create.
        SFilePath file;
        EXPECT_TRUE(OpenDialogFile(142, &file));
        EXPECT_TRUE(dialog.Create(&file, nullptr));
        return RunScripted(&dialog, [this] { return dialog.Run(); }, std::move(steps));
    }

    SWnd* Control(const char* name) { return dialog.GetControlByName(name); }
    // The casts in these helpers are unchecked: the name must belong to a control of that type in
    // the dialog file.
    SComboCtrl* Versions() { return static_cast<SComboCtrl*>(Control("CB_VERSION")); }
    SVersettaCtrl* Keywords() { return static_cast<SVersettaCtrl*>(Control("KEYWORDS")); }
    bool Checked(const char* name) { return static_cast<SCheckCtrl*>(Control(name))->IsChecked(); }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < Versions()->GetCount(); i++)
            items.push_back(Text(Versions()->GetItemText(i)));
        return items;
    }

    PProject project;
    // Declared after the project because it is built with the project's address; members are
    // destroyed in reverse, so the dialog goes first.
    PDlgVersion dialog{&project};
};

TEST_F(VersionsDialogTest, NamesKeywordsAndNewVersion)
{
    // Filled inside a step and compared after the loop has ended; the steps capture it by
    // reference, which holds because Run returns before it goes out of scope.
    std::vector<std::string> seen;
    int result = Run({
        [&] {
            EXPECT_EQ(Items(), (std::vector<std::string>{"Version", "Version1"}));
            EXPECT_EQ(Text(Versions()->GetSelectedText()), "Version");
            EXPECT_TRUE(Checked("CHECK_DEFAULT"));
            EXPECT_TRUE(static_cast<SRadioCtrl*>(Control("RADIO_EXE"))->IsChecked());
            // verify 31: all five tests checked.
            for (const char* box : {"CHECK_VERIFYTHIS", "CHECK_VERIFYOBJ", "CHECK_VERIFYFILE", "CHECK_VERIFYRES",
                                    "CHECK_VERIFYINDEX"})
                EXPECT_TRUE(Checked(box)) << box;
            // A name another version has shows in the list while typed ...
            Type(Control("EDIT_NAME"), "Version1");
            seen = Items();
            // Of these four lines "A" stays, " B " is trimmed, "C D" is dropped for its inner
            // space and the blank line is skipped, which leaves "A|B".
            Keywords()->InsertText("A\r\n B \r\nC D\r\n\r\n");
            Click(Control("CHECK_VERIFYRES"));
            Type(Control("EDIT_SETUPDIR"), "..\\x");
        },
        // ... but is refused when stored: New stores the version shown first.
        [&] { Click(Control("BTN_NEW")); },
        [&] {
            // The first entry is "Version" again, so the duplicate typed before was not kept, and
            // the new version took the next free number.
            EXPECT_EQ(Items(), (std::vector<std::string>{"Version", "Version1", "Version2"}));
            EXPECT_EQ(Text(Versions()->GetSelectedText()), "Version2");
            // The new version has become the default without a click on the box.
            EXPECT_TRUE(Checked("CHECK_DEFAULT"));
            Type(Control("EDIT_NAME"), "2nd");
        },
        [&] {
            EXPECT_EQ(Text(Versions()->GetSelectedText()), "Version2") << "a non-identifier leaves the item";
            Type(Control("EDIT_NAME"), "Demo");
        },
        [&] {
            EXPECT_EQ(Text(Versions()->GetItemText(Versions()->GetCurSel())), "Demo");
            Click(Control("BTN_CLOSE"));
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"Version1", "Version1"}));
    ASSERT_EQ(project.GetVersionCount(), 3);
    const PProjectVersion* first = project.GetVersion(0);
    EXPECT_EQ(Text(first->name), "Version");
    EXPECT_EQ(Text(first->keywords), "A|B");
    // 31 has the five test bits set; unchecking CHECK_VERIFYRES takes away 8 and leaves 23.
    EXPECT_EQ(first->verify, 23u) << "Param Resources unchecked";
    EXPECT_EQ(Text(first->setupFolder), "") << "a setup folder leaving Program Files is refused";
    EXPECT_EQ(Text(dialog.GetRefusedSetupFolder()), "..\\x");
    EXPECT_EQ(Text(project.GetVersion(2)->name), "Demo");
    // The default is held as a name, so it has to follow the rename from "Version2" to "Demo".
    EXPECT_EQ(Text(project.defaultVersion), "Demo");
    EXPECT_EQ(project.GetVersion(2)->verify, 31u);
    EXPECT_TRUE(project.GetVersion(2)->setupStartMenu && project.GetVersion(2)->setupDesktop);
    EXPECT_TRUE(project.IsModified());
}

TEST_F(VersionsDialogTest, DefaultTypeAndEscapeKeepEdits)
{
    int result = Run({
        [&] {
            // The default moves only by checking another version.
            Click(Control("CHECK_DEFAULT"));
            EXPECT_TRUE(Checked("CHECK_DEFAULT"));
            Click(Control("RADIO_POK"));
        },
        [&] {
            EXPECT_FALSE(Control("EDIT_SETUPDIR")->IsEnabled());
            EXPECT_FALSE(Control("CHECK_SETUPSM")->IsEnabled());
            EXPECT_TRUE(Control("EDIT_POKNAME")->IsEnabled());
            EXPECT_TRUE(Control("CHECK_POKCTRL")->IsEnabled());
            Type(Control("EDIT_POKNAME"), "Tools");
            Type(Control("EDIT_CMDLINE"), "-x 1");
            // Showing the other version stores this one.
            Versions()->SetCurSel(1);
            // Windows sends no CBN_SELCHANGE when code changes a combo box's selection, so the
            // step sends the notification a user's choice would cause.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(Versions()->GetId(), CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(Versions()->GetHandle()));
        },
        [&] {
            EXPECT_FALSE(Checked("CHECK_DEFAULT"));
            Click(Control("CHECK_DEFAULT"));
            Type(Control("EDIT_POKNAME"), "9lives");
            Click(Control("RADIO_POK"));
            // Closing by WM_CLOSE ends the loop with -1 where the Close button gives 0, yet the
            // edits are stored in both cases.
            dialog.SendMessage(WM_CLOSE, 0, 0);
        },
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(project.GetVersion(0)->type, int(VERSION_MODULE));
    EXPECT_EQ(Text(project.GetVersion(0)->pokName), "Tools");
    EXPECT_EQ(Text(project.GetVersion(0)->commandLine), "-x 1");
    EXPECT_EQ(Text(project.defaultVersion), "Version1");
    EXPECT_EQ(project.GetVersion(1)->type, int(VERSION_MODULE)) << "Escape stores the version shown";
    EXPECT_EQ(Text(project.GetVersion(1)->pokName), "") << "a module name must be an identifier";
}

TEST_F(VersionsDialogTest, DeletingEveryVersion)
{
    int result = Run({
        [&] { Click(Control("BTN_DELETE")); },
        [&] {
            EXPECT_EQ(Items(), (std::vector<std::string>{"Version1"}));
            // Deleting the default version passes the default on to the one that remains.
            EXPECT_EQ(Text(project.defaultVersion), "Version1");
            Click(Control("BTN_DELETE"));
        },
        [&] {
            EXPECT_EQ(Versions()->GetCount(), 0);
            EXPECT_EQ(dialog.GetShownIndex(), -1);
            for (const char* name : {"CHECK_DEFAULT", "EDIT_NAME", "RADIO_EXE", "KEYWORDS", "EDIT_CMDLINE",
                                     "CHECK_VERIFYINDEX", "EDIT_SETUPDIR", "EDIT_POKNAME", "CHECK_POKCTRL"})
                EXPECT_FALSE(Control(name)->IsEnabled()) << name;
            // Delete on an empty list must change nothing, and Close must still work with no
            // version shown.
            Click(Control("BTN_DELETE"));
            Click(Control("BTN_CLOSE"));
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(project.GetVersionCount(), 0);
    EXPECT_EQ(Text(project.defaultVersion), "");
}

TEST_F(VersionsDialogTest, LookingIsNoEdit)
{
    // Clears whatever SetUp's added versions left in the flag, so that a set flag afterwards can
    // come only from the dialog.
    project.SetModified(false);
    EXPECT_EQ(Run({[&] { Click(Control("BTN_CLOSE")); }}), 0);
    EXPECT_FALSE(project.IsModified());
}

TEST(VersionRules, KeywordLinesAndSetupFolders)
{
    // The less obvious rows: "ok_" is dropped for its trailing underscore while "_x1" with a
    // leading one stays, tabs are trimmed like spaces, and a lone LF or CR ends a line just as
    // CRLF does.
    const struct {
        const char* lines;
        const char* keywords;
    } keywordCases[] = {
        {"A\r\n B \r\nC D\r\n\r\n", "A|B"}, {"", ""}, {"\r\n\r\n", ""}, {" A", "A"},
        {"1st\r\nok_\r\n_x1", "_x1"},        {"A\r\nB\r\nC", "A|B|C"}, {"\tTab\t\r\nLF\nCR\rX", "Tab|LF|CR|X"},
    };
    for (const auto& c : keywordCases)
        EXPECT_EQ(Text(PDlgVersion::KeywordsFromLines(c.lines)), c.keywords) << "lines: " << c.lines;
    // The last keyword gets a line end too; reading the text back still gives "A|B", since blank
    // lines are skipped.
    EXPECT_EQ(Text(PDlgVersion::LinesFromKeywords("A|B")), "A\r\nB\r\n");

    // A valid folder is empty or a relative path with single backslashes, of which one may trail.
    // Refused are "." and ".." parts, a leading slash of either kind, a drive with or without a
    // backslash, doubled backslashes, "|", and a name ending in a dot, which Windows would strip.
    const struct {
        const char* folder;
        bool valid;
    } folderCases[] = {
        {"", true},           {"My App", true},   {"Tavrin\\My App", true}, {"Tavrin\\My App\\", true},
        {"..\\x", false},     {"a\\..\\b", false}, {"\\x", false},          {"C:\\x", false},
        {"C:x", false},       {"a\\\\b", false},  {"a|b", false},          {"a.", false},
        {"/x", false},        {".", false},
    };
    for (const auto& c : folderCases)
        EXPECT_EQ(PDlgVersion::IsSetupFolder(c.folder), c.valid) << "folder: " << c.folder;
}

}  // namespace
