// The preferences dialog over the fake host's preferences, and the resource
// properties window over a project: what each stores and reads back.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "FakeIdeHost.h"
#include "PDlgPreference.h"
#include "PDlgResProperty.h"
#include "PModuleControls.h"
#include "PPreference.h"
#include "PProject.h"
#include "SButtonCtrl.h"
#include "STabCtrl.h"
#include "SdkFixture.h"

using namespace dialogtest;

namespace {

// Drives two windows the way a user would and checks what they leave behind. The preference tests
// build the dialog from file 141, run it through scripted steps, and compare the box states, the
// result and the calls recorded by the fake host. The resource property tests load a named
// resource into the window, edit its keyword boxes and store them back into a project. Both
// fixtures run the SdkTest set-up first and then set known values, which the expected lists in the
// tests depend on.
const char* const kBoxes[] = {"GEN_GETSTARTEDBOX", "CODE_AUTOCOLOR", "CODE_AUTOINDENT", "CODE_AUTOSYNTAX",
                              "CODE_AUTOLIST",     "DLG_GRID",       "DLG_SNAP"};

class PreferencesDialogTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        InstallDialogBuilder();
        RecordBoxes();
        // The defaults come first because the assignments below must win over them. In the order
        // of Flags() they give on, on, off, on, off, on, on.
        preferences.SetDefaults();
        preferences.getStartedBox = true;
        preferences.autoColor = true;
        preferences.autoIndent = false;
        preferences.autoSyntax = true;
        preferences.autoList = false;
        preferences.grid = true;
        preferences.snap = true;
        host.preferences = &preferences;
    }

    // Builds the dialog before entering its modal loop, then plays the steps while the loop runs.
    // The result tells how the dialog ended: the tests below expect 0 after OK and -1 after
    // CANCEL.
    int Run(PDlgPreference& dialog, std::vector<Step> steps)
    {
        SFilePath file;
        EXPECT_TRUE(OpenDialogFile(141, &file));
        EXPECT_TRUE(dialog.Create(&file, nullptr));
        return RunScripted(&dialog, [&dialog] { return dialog.Run(); }, std::move(steps));
    }

    // Keeps the order of kBoxes, so the same index means the same box in both lists; a box added
    // to one must be added to the other at the same place.
    std::vector<bool> Flags() const
    {
        return {preferences.getStartedBox, preferences.autoColor, preferences.autoIndent, preferences.autoSyntax,
                preferences.autoList,      preferences.grid,      preferences.snap};
    }

    // Declared before the host that points to it, so it is destroyed after the host.
    PPreference preferences;
    idefakes::FakeIdeHost host;
};

// The dialog editors' module set is read once; OK in the preferences is
// when a module the user has installed since becomes a control kind.
TEST_F(PreferencesDialogTest, OkReadsTheModuleFilesAgain)
{
    const char* folder = getenv("MIVOKA_DIALOG_MODULES");
    ASSERT_NE(folder, nullptr);
    SStringArray none;
    SStringArray installed;
    installed.Add((std::string(folder) + "\\Pok_Accepted.pok").c_str());
    // Forces a fresh read, which the Acquire with the empty list then uses up. The next Acquire
    // names a module file but still finds 0 kinds, because the set has already been read.
    PModuleControls::Refresh();
    PModuleControls* modules = PModuleControls::Acquire(none);
    PModuleControls::Release(modules);
    modules = PModuleControls::Acquire(installed);
    EXPECT_EQ(modules->GetCount(), 0) << "no second read without a reason";
    PModuleControls::Release(modules);
    PDlgPreference dialog(&host);
    // Clicking OK is the one step between the count of 0 and the count of 1, so the new read must
    // come from it.
    Run(dialog, {[&] { Click(dialog.GetControlByName("OK")); }});
    modules = PModuleControls::Acquire(installed);
    EXPECT_EQ(modules->GetCount(), 1);
    PModuleControls::Release(modules);
}

TEST_F(PreferencesDialogTest, OkStoresTheBoxesAndReachesTheOpenEditors)
{
    PDlgPreference dialog(&host);
    std::vector<bool> shown;
    std::string caption;
    int result = Run(dialog, {
        [&] {
            caption = Text(dialog.GetText());
            for (const char* name : kBoxes)
                shown.push_back(static_cast<SCheckCtrl*>(dialog.GetControlByName(name))->IsChecked());
            Click(dialog.GetControlByName("DLG_GRID"));
            Click(dialog.GetControlByName("CODE_AUTOINDENT"));
            // Cleared after the box clicks, so that the recorded calls are those of OK alone.
            host.calls.clear();
            Click(dialog.GetControlByName("OK"));
        },
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(caption, "Preferences");
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, false, true, true}));
    // The two clicks flip index 2 (indent) from off to on and index 5 (grid) from on to off; the
    // other five keep the values shown at the start.
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, true, true, false, false, true}));
    EXPECT_EQ(host.Calls(), "ApplyPreferencesToDocs(all)") << "every open editor takes the grid at once";
}

TEST_F(PreferencesDialogTest, ClearRecentStaysAfterCancelAndPagesShowTheirBoxes)
{
    PDlgPreference dialog(&host);
    std::vector<bool> visibleOnFirstPage;
    int result = Run(dialog, {
        [&] {
            // The first two controls belong to the page shown at the start, the last two to other
            // pages.
            for (const char* name : {"GEN_GETSTARTEDBOX", "GEN_CLEARRECENTS", "CODE_AUTOCOLOR", "DLG_GRID"})
                visibleOnFirstPage.push_back(dialog.GetControlByName(name)->IsVisible());
            Click(dialog.GetControlByName("DLG_SNAP"));
            host.calls.clear();
            Click(dialog.GetControlByName("GEN_CLEARRECENTS"));
        },
        [&] { Click(dialog.GetControlByName("CANCEL")); },
    });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(visibleOnFirstPage, (std::vector<bool>{true, true, false, false}));
    // The list was emptied before the clear button was clicked, so this also shows that CANCEL
    // makes no recorded call of its own.
    EXPECT_EQ(host.Calls(), "ClearRecentFiles") << "cleared at once, whatever the end";
    EXPECT_TRUE(preferences.snap) << "Cancel stores nothing";
}

class ResPropertyTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        int index = project.AddResource("image\\logo.png");
        project.GetResource(index)->keys = "A|B";
        project.GetResource(index)->notKeys = "Demo";
    }

    // The box keeps an empty line after the last line break, so the two keys "A|B" come back as
    // three lines: A, B and an empty one.
    std::vector<std::string> Lines(SVersettaCtrl& box)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < box.GetLineCount(); i++)
            lines.push_back(Text(*box.GetLine(i)));
        return lines;
    }

    PProject project;
};

TEST_F(ResPropertyTest, KeywordsRoundTripUnderTheOneRule)
{
    PDlgResProperty window(&project);
    ASSERT_TRUE(window.CreateWindowFor(nullptr));
    EXPECT_EQ(Text(window.GetText()), "Resource Properties");
    window.LoadResource("image\\logo.png");
    EXPECT_EQ(Lines(window.GetKeysBox()), (std::vector<std::string>{"A", "B", ""}));
    EXPECT_EQ(Lines(window.GetNotKeysBox()), (std::vector<std::string>{"Demo", ""}));
    std::vector<Step> steps = {
        [&] {
            window.GetKeysBox().SetSelection(2, 0, 2, 0);
            window.GetKeysBox().InsertText(" C \r\nnot one\r\n");
            // Enter in a keyword box is a new line, not the end.
            window.GetKeysBox().SetFocus();
            window.SendMessage(SWM_MODAL_ENTER, 0, 0);
        },
        [&] {
            EXPECT_TRUE(window.IsModal());
            window.GetOkButton().SendMessage(BM_CLICK, 0, 0);
        },
    };
    ASSERT_EQ(RunScripted(&window, [&window] { return window.Run(); }, steps), 0);
    window.StoreResource("image\\logo.png");
    // The blanks around C are trimmed, and "not one" is dropped for the blank inside it.
    EXPECT_EQ(Text(project.GetResource(0)->keys), "A|B|C");
    EXPECT_EQ(Text(project.GetResource(0)->notKeys), "Demo");

    // A resource the project does not list yet is added with its lists.
    PDlgResProperty second(&project);
    ASSERT_TRUE(second.CreateWindowFor(nullptr));
    second.LoadResource("sound\\beep.wav");
    EXPECT_FALSE(second.GetKeysBox().HasText());
    second.GetNotKeysBox().InsertText("Lite\r\n");
    second.StoreResource("sound\\beep.wav");
    ASSERT_EQ(project.GetResourceCount(), 2);
    EXPECT_EQ(Text(project.GetResource(1)->name), "sound\\beep.wav");
    EXPECT_EQ(Text(project.GetResource(1)->keys), "");
    EXPECT_EQ(Text(project.GetResource(1)->notKeys), "Lite");
    EXPECT_TRUE(project.IsModified());
}

TEST_F(ResPropertyTest, CancelEndsWithoutOk)
{
    PDlgResProperty window(&project);
    ASSERT_TRUE(window.CreateWindowFor(nullptr));
    // Nothing is loaded or edited here; only the result of the Cancel button counts.
    std::vector<Step> steps = {[&] { window.GetCancelButton().SendMessage(BM_CLICK, 0, 0); }};
    EXPECT_EQ(RunScripted(&window, [&window] { return window.Run(); }, steps), -1);
}

}  // namespace
