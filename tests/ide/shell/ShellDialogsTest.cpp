// The main window's dialogs under Xvfb, built from the dialog files the IDE
// program carries: the Application dialog driven by real keys, Versions,
// Preferences and Predefined Codes from their commands, the Get Started
// box's answers, the video tutorials' one window, the menu items' greying,
// and the external editor as the replaceable shell start receives it.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "IdeFolders.h"
#include "MainWindowFixture.h"
#include "PBug.h"
#include "PDlgVideoTutorials.h"
#include "PDoc.h"
#include "PShellDialogs.h"
#include "PWndApp.h"
#include "RealInput.h"
#include "SButtonCtrl.h"
#include "SDisk.h"
#include "SEditCtrl.h"
#include "SMessageBox.h"
#include "SNetwork.h"
#include "SRegistry.h"
#include "SVersettaCtrl.h"
#include "ScratchProject.h"
#include "SdkStartup.h"
#include "SelectorFakes.h"
#include "TestPaths.h"
#include "TestFiles.h"

using namespace dialogtest;

namespace {

using testfiles::ReadAll;
using testfiles::WriteAll;

// The source is the same small object each time, as these tests only vary the application and
// versions elements. Returns the project file's path, not its folder.
std::string MakeProject(const std::string& name, const std::string& application, const std::string& versions)
{
    return scratchproject::MakeProject(name, "object Application\r\n{\r\nInteger n\r\n}\r\n", application, versions);
}

// A project's only version, which is also its default. Its type of 0 is one the IDE can run, as
// the Build menu check in the Versions test shows.
std::string OneVersion(const std::string& name)
{
    return "<default value=\"" + name + "\"/><version><name value=\"" + name + "\"/><type value=\"0\"/></version>";
}

// One entry per start, as path, a bar, then arguments. It is global because the start function is
// a plain function pointer, so SetUp has to empty it for each test.
std::vector<std::string> g_started;
// Starts nothing but reports success, so the caller takes its normal path. A null path or argument
// is recorded as an empty text.
bool FakeStart(const char* path, const char* arguments)
{
    g_started.push_back(std::string(path ? path : "") + "|" + (arguments ? arguments : ""));
    return true;
}

// The real dialogs, but New Project answers what the test says: its own
// dialog is tested with the editors.
class TestDialogs : public PShellDialogs {
public:
    // Counts the runs, so a test can tell that the dialog was asked for once and not merely that a
    // project opened.
    int newProjectRuns = 0;
    std::string newProjectPath;
    int RunNewProject(IdeHost*, HWND, SString* path) override
    {
        newProjectRuns++;
        *path = newProjectPath.c_str();
        // An empty path plays the user's cancel and returns -1; any other path is handed over with
        // 0, as if the dialog had just made that project.
        return newProjectPath.empty() ? -1 : 0;
    }
};

// A source editor that records the preferences it was given.
class RecordingEditors : public PSourceEditorMaker {
public:
    // One entry for each call, so the length tells how many editors were given the preferences and
    // the value tells what they got.
    std::vector<bool> autoIndents;
    SVersettaCtrl* Make(IdeHost*) override { return new SVersettaCtrl(); }
    void SetParseData(SVersettaCtrl*, PSource*, PApp*) override {}
    void ApplyPreferences(SVersettaCtrl*, PPreference* preferences) override
    {
        autoIndents.push_back(preferences->autoIndent);
    }
    void ToggleBreakpoint(SVersettaCtrl*) override {}
};

// A real click in the middle of a control.
void ClickOnScreen(SWnd* control)
{
    // A control that was not found gets no click, so the checks after the dialog report the
    // trouble instead of a crash here.
    if (!control)
        return;
    RECT rect;
    // GetWindowRect gives screen coordinates, which is what a real click needs; client coordinates
    // would hit some other place.
    GetWindowRect(control->GetHandle(), &rect);
    realinput::RealClick({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

// Counts host name lookups. A test sets it to 0 before use, as it keeps its value from one test to
// the next.
int g_resolves = 0;
// Adds no address to the list, so even a lookup that did happen would lead to no connection.
int CountingResolver(const char*, SStringArray*, int)
{
    g_resolves++;
    return 0;
}

// Opens the real main window from the IDE module for each test, with the shell start, the message
// boxes and the New Project dialog replaced. Dialog tests go through RunCommand, whose steps run
// inside the dialog's own loop and find its controls by name.
class ShellDialogsTest : public mainwindow::MainWindowFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and every replacement is in place before OpenWindow, so
        // nothing the window does while opening can reach the real shell or the real New Project
        // dialog.
        MainWindowFixture::SetUp();
        InstallDialogBuilder();
        RecordBoxes();
        SetShellStartFunction(FakeStart);
        PWndApp::SetDialogMaker(&dialogs);
        g_started.clear();
        ASSERT_NE(IdeModule(), nullptr);
        // An ASSERT inside OpenWindow only leaves OpenWindow itself. This wrapper carries its
        // failure on, so the test body does not run without a window.
        ASSERT_NO_FATAL_FAILURE(OpenWindow(IdeModule()));
    }
    void TearDown() override
    {
        // The window closes while the dialog maker is still set. After that both makers are reset,
        // since dialogs dies with the fixture and the global pointers would otherwise dangle into
        // the next test.
        CloseWindow();
        PDoc::SetSourceEditorMaker(nullptr);
        PWndApp::SetDialogMaker(nullptr);
        MainWindowFixture::TearDown();
    }
    // Runs a command that opens a modal window, with the steps in its loop.
    int RunCommand(int id, std::vector<Step> steps)
    {
        // OnCommand does not return until the modal window ends, so the steps must be handed over
        // beforehand, and one of them has to end the window. Otherwise the call would wait.
        return RunScripted(nullptr, [this, id] {
            app->OnCommand(id);
            return 0;
        }, std::move(steps));
    }
    // Null when no modal window runs, and also when the one that runs is not an SDialog.
    SDialog* Modal() { return dynamic_cast<SDialog*>(ThreadModalWindow()); }
    // Looks the control up anew on each call, as controls exist only while their dialog does.
    // Gives null when there is no dialog.
    SWnd* Control(const char* name)
    {
        SDialog* dialog = Modal();
        return dialog ? dialog->GetControlByName(name) : nullptr;
    }

    // GoogleTest builds a new fixture object for each test, so the run count and the path start
    // fresh.
    TestDialogs dialogs;
};

}  // namespace

// Three runs of the same dialog: Cancel after typing, OK without a change, and OK after real
// edits. The flag is checked around each one.
TEST_F(ShellDialogsTest, TheApplicationDialogStoresWhatWasTypedOnlyOnOk)
{
    std::string project = MakeProject("application",
                                      "<name value=\"Old\"/><version value=\"1.2\"/><author value=\"Me\"/>"
                                      "<copyright value=\"(c)\"/><includes><path value=\"C:\\lib\\one.src\"/>"
                                      "</includes>",
                                      OneVersion("A"));
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    // Loading alone must not set the flag, or the checks after Cancel and OK would prove nothing.
    ASSERT_FALSE(app->GetProject()->IsModified());

    // Cancel (Escape) leaves the project and its flag as they were.
    std::string shownName, shownVersion, shownIncludes, caption;
    RunCommand(5101, {
        [&] {
            // The texts are copied out inside the step because the controls are gone once
            // RunCommand returns; the checks follow outside.
            caption = Text(Modal()->GetText());
            shownName = Text(Control("EDIT_APP")->GetText());
            shownVersion = Text(Control("EDIT_VERSION")->GetText());
            shownIncludes = Text(static_cast<SVersettaCtrl*>(Control("EDIT_INCLUDES"))->GetAllText());
            // Types into the field that has the focus on opening, the name, so Cancel has a real
            // change to throw away.
            realinput::TypeKeys({{0, false, false, L'X'}});
            ClickOnScreen(Control("CANCEL"));
        },
    });
    EXPECT_EQ(caption, "Application");
    EXPECT_EQ(shownName, "Old");
    EXPECT_EQ(shownVersion, "1.2");
    EXPECT_EQ(shownIncludes, "C:\\lib\\one.src");
    EXPECT_EQ(Text(app->GetProject()->name), "Old");
    EXPECT_FALSE(app->GetProject()->IsModified());

    // OK unchanged still marks the project.
    RunCommand(5101, {[&] { Click(Control("OK")); }});
    EXPECT_TRUE(app->GetProject()->IsModified());
    // Saving clears the flag again, so the last run has to set it by itself.
    ASSERT_TRUE(app->SaveProject());

    // The name typed over the selected one; blank include lines go, a
    // trailing blank stays.
    std::string focused;
    RunCommand(5101, {
        [&] {
            // Read before the step moves the focus itself, so it tells where the dialog put it.
            focused = GetFocus() == Control("EDIT_APP")->GetHandle() ? "name" : "elsewhere";
            SStringArray lines;
            // Five lines of which two survive: the blank, empty and tab-only lines are dropped,
            // while two.src keeps its two trailing blanks.
            const char* const texts[] = {"C:\\lib\\one.src", "   ", "two.src  ", "", "\t"};
            for (const char* text : texts)
                lines.Add(text);
            static_cast<SVersettaCtrl*>(Control("EDIT_INCLUDES"))->LoadArray(&lines);
            Control("EDIT_APP")->SetFocus();
            // Selects the whole text, so the typed letters replace Old; without it the result
            // could be a mix of both names.
            static_cast<SEditCtrl*>(Control("EDIT_APP"))->SetSel(0, -1);
            realinput::TypeKeys({{0, false, false, L'N'}, {0, false, false, L'e'}, {0, false, false, L'w'}});
            ClickOnScreen(Control("OK"));
        },
    });
    EXPECT_EQ(focused, "name");
    EXPECT_EQ(Text(app->GetProject()->name), "New");
    ASSERT_EQ(app->GetProject()->includes.GetCount(), 2);
    EXPECT_EQ(Text(app->GetProject()->includes.Get(0)), "C:\\lib\\one.src");
    EXPECT_EQ(Text(app->GetProject()->includes.Get(1)), "two.src  ");
    EXPECT_TRUE(app->GetProject()->IsModified());
    // The star after the file name is how the title shows unsaved changes.
    EXPECT_EQ(Text(app->GetText()), "application.mvk* - Mivoka 0.1.1.14");
    ASSERT_TRUE(app->SaveProject());
    // Reads the saved file itself, so the new name is shown to have reached the disk and not only
    // the project in memory.
    EXPECT_NE(ReadAll(project).find("<name value=\"New\"/>"), std::string::npos) << ReadAll(project);
}

TEST_F(ShellDialogsTest, TabWalksTheApplicationDialogInOrder)
{
    ASSERT_TRUE(app->OpenProject(MakeProject("tab-walk", "<name value=\"Walk\"/>", OneVersion("A")).c_str()));
    std::vector<std::string> walk;
    RunCommand(5101, {
        [&] {
            // The include list is not among the names, so a Tab that stopped there would be
            // recorded as (none) and fail the comparison.
            const char* const names[] = {"EDIT_APP", "EDIT_VERSION", "EDIT_AUTHOR", "EDIT_COPYRIGHT", "OK", "CANCEL"};
            // Six controls and seven looks: the last one shows that Tab wraps from CANCEL back to
            // the name field.
            for (int press = 0; press < 7; press++) {
                std::string name = "(none)";
                for (const char* candidate : names) {
                    SWnd* control = Control(candidate);
                    if (control && GetFocus() == control->GetHandle())
                        name = candidate;
                }
                walk.push_back(name);
                // Pressed after the focus was recorded, so the first entry is where the dialog
                // itself put the focus.
                realinput::TypeKeys({{VK_TAB, false, false}});
            }
            ClickOnScreen(Control("CANCEL"));
        },
    });
    EXPECT_EQ(walk, (std::vector<std::string>{"EDIT_APP", "EDIT_VERSION", "EDIT_AUTHOR", "EDIT_COPYRIGHT", "OK",
                                              "CANCEL", "EDIT_APP"}));
}

TEST_F(ShellDialogsTest, VersionsPreferencesAndPredefinedCodesFromTheirCommands)
{
    RecordingEditors editors;
    // Has to be set before the source file opens below, so that its editor comes from the
    // recording maker.
    PDoc::SetSourceEditorMaker(&editors);
    std::string project = MakeProject("versions", "<name value=\"v\"/>", OneVersion("A"));
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    ASSERT_TRUE(app->ShowSourceFile("main.src", RESOURCE_SOURCE) != nullptr);
    SMenu* build = app->GetMenu(MENU_BUILD);
    // The starting point for the later check: version A can be run, so the item must turn grey
    // because of the dialog.
    EXPECT_FALSE(build->IsDisabled(5154));

    // The only version becomes the module "Mod": the box and the commands follow.
    RunCommand(5102, {
        [&] {
            // Turns the version into a module first, then gives the module's name and the
            // version's new name; closing the dialog brings the changes to the main window.
            Click(Control("RADIO_POK"));
            Type(Control("EDIT_POKNAME"), "Tool");
            Type(Control("EDIT_NAME"), "Mod");
            Click(Control("BTN_CLOSE"));
        },
    });
    EXPECT_EQ(Text(app->GetVersionBox()->GetItemText(0)), "Mod");
    EXPECT_EQ(app->GetVersionBox()->GetCount(), 1);
    EXPECT_EQ(Text(app->GetCurrentVersion()), "Mod");
    EXPECT_TRUE(build->IsDisabled(5154)) << "a module does not run";
    // Only the run item goes grey; this other Build command must still work for a module.
    EXPECT_FALSE(build->IsDisabled(5153));
    EXPECT_TRUE(app->GetProject()->IsModified());

    // The stored preference may be either on or off, so the test remembers it and expects the
    // opposite instead of a fixed value.
    bool indentBefore = app->GetPreferences()->autoIndent;
    // Drops what was recorded while the file opened, so only calls caused by the dialog remain.
    editors.autoIndents.clear();
    RunCommand(5301, {[&] {
                          Click(Control("CODE_AUTOINDENT"));
                          Click(Control("OK"));
                      }});
    EXPECT_EQ(app->GetPreferences()->autoIndent, !indentBefore);
    // Exactly one entry with the new value, as one source editor is open.
    EXPECT_EQ(editors.autoIndents, std::vector<bool>{!indentBefore}) << "the open source editor has them";

    std::string preCodeCaption;
    RunCommand(5201, {[&] {
                          preCodeCaption = Control("CB_FILE") ? "built" : "missing";
                          // Ended directly with -1, as the test only wants to know that the dialog
                          // was built with its controls.
                          Modal()->EndModal(-1);
                      }});
    EXPECT_EQ(preCodeCaption, "built");
    // The documents go while the maker of their editors still exists: editors is a local object,
    // already gone when TearDown closes the window.
    app->RemoveAllDocuments();
}

TEST_F(ShellDialogsTest, TheGetStartedBoxOpensCreatesOrStopsShowing)
{
    // Both the registry and the loaded preference start switched on, so the off state found
    // afterwards can only come from the dialog.
    SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, "GetStartedBox", 1);
    app->GetPreferences()->getStartedBox = true;

    // Nothing, with the box ticked: the preference is off and written.
    int shown = 0;
    RunScripted(nullptr, [&] {
        app->ShowGetStarted();
        return 0;
    }, {[&] {
            // Counted inside the step, so the checks below cannot pass when no box came up at all.
            shown++;
            Click(Control("CHECK_HIDE"));
            Click(Control("BTN_NOTHING"));
        }});
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(app->GetPreferences()->getStartedBox);
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kIdeRegistryKey, "GetStartedBox"), 0);

    // Open: the file the file dialog names.
    std::string opened = MakeProject("started-open", "<name value=\"o\"/>", OneVersion("A"));
    selectorfakes::Install();
    // The path ends with two extra null characters, the way a file dialog closes its list of
    // names.
    selectorfakes::g_fake.fileBuffer = opened + std::string(2, '\0');
    RunScripted(nullptr, [&] {
        app->ShowGetStarted();
        return 0;
    }, {[&] { Click(Control("BTN_OPEN")); }});
    selectorfakes::Remove();
    // The length is given because the filter contains null characters, at which a plain literal
    // would end. It is 20 for the description, 1 for a null, 5 for the pattern and 2 for the
    // closing nulls, 28 in all.
    EXPECT_EQ(selectorfakes::g_fake.seenFilter, std::string("Mivoka Files (*.mvk)\0*.mvk\0\0", 28));
    EXPECT_EQ(Text(app->GetProject()->GetPath()), opened);

    // New: the project the New Project dialog made opens, after the open
    // one was closed.
    std::string made = MakeProject("started-new", "<name value=\"n\"/>", OneVersion("B"));
    dialogs.newProjectPath = made;
    RunScripted(nullptr, [&] {
        app->ShowGetStarted();
        return 0;
    }, {[&] { Click(Control("BTN_NEW")); }});
    EXPECT_EQ(dialogs.newProjectRuns, 1);
    EXPECT_EQ(Text(app->GetProject()->GetPath()), made);

    // New Project from the File menu: a cancelled dialog leaves no project.
    dialogs.newProjectPath = "";
    // Needs no scripted steps, because the replaced dialog answers at once and no modal loop
    // starts.
    app->OnCommand(5001);
    EXPECT_EQ(dialogs.newProjectRuns, 2);
    // The project from the step before is closed although the dialog was cancelled, so none is
    // open.
    EXPECT_FALSE(app->GetProject()->IsOpen());
    // Leaves the registry without the value, so the 0 written above does not reach later tests or
    // runs.
    SRegistry::DeleteValue(HKEY_CURRENT_USER, kIdeRegistryKey, "GetStartedBox");
}

TEST_F(ShellDialogsTest, VideoTutorialsTwiceIsOneWindowAndNoConnection)
{
    g_resolves = 0;
    // The earlier resolver is kept and put back at the end, as the setting is global and would
    // outlast this test.
    SHostResolver previous = SNetwork::SetHostResolver(CountingResolver);
    // This window is not modal, so the command returns at once and can be given a second time
    // while the first window is open.
    app->OnCommand(5402);
    PDlgVideoTutorials* first = PDlgVideoTutorials::GetSingle();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsVisible());
    app->OnCommand(5402);
    EXPECT_EQ(PDlgVideoTutorials::GetSingle(), first);
    // Handles the waiting messages first, so a lookup that was only queued by opening the window
    // would still be counted.
    mainwindow::Pump();
    EXPECT_EQ(g_resolves, 0);
    SNetwork::SetHostResolver(previous);
    // Closed here to see what becomes of the tutorials window. TearDown calls CloseWindow again,
    // so that function has to bear a second call.
    CloseWindow();
    EXPECT_EQ(PDlgVideoTutorials::GetSingle(), nullptr) << "the window goes with the IDE";
}

TEST_F(ShellDialogsTest, EveryDialogCommandIsEnabledAsItsRulesSay)
{
    // A menu item with its expected state: noProject and project say whether it is enabled before
    // and after a project is opened.
    struct Item {
        int menu;
        int id;
        bool noProject, project;
    };
    // 5101 and 5102 depend on a project, 5151, 5403 and 5404 stay grey either way, and the rest
    // are enabled both times.
    const Item items[] = {
        {MENU_FILE, 5001, true, true},    {MENU_PROJECT, 5101, false, true}, {MENU_PROJECT, 5102, false, true},
        {MENU_BUILD, 5151, false, false}, {MENU_VISUAL, 5201, true, true},   {MENU_TOOLS, 5301, true, true},
        {MENU_HELP, 5401, true, true},    {MENU_HELP, 5402, true, true},     {MENU_HELP, 5403, false, false},
        {MENU_HELP, 5404, false, false},  {MENU_HELP, 5405, true, true},
    };
    // Has to run before OpenProject below, since the window starts without a project.
    for (const Item& item : items)
        EXPECT_EQ(!app->GetMenu(item.menu)->IsDisabled(item.id), item.noProject) << item.id << " without a project";
    EXPECT_TRUE(app->GetMainToolBar()->IsButtonEnabled(5001));
    EXPECT_TRUE(app->GetMainToolBar()->IsButtonEnabled(5401));
    EXPECT_FALSE(app->GetMainToolBar()->IsButtonEnabled(5406)) << "no home page address";
    std::string project = MakeProject("walk", "<name value=\"w\"/>", OneVersion("A"));
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    for (const Item& item : items)
        EXPECT_EQ(!app->GetMenu(item.menu)->IsDisabled(item.id), item.project) << item.id << " with a project";

    // About runs modally and ends.
    std::string about;
    RunCommand(5405, {[&] {
                          // Asks ThreadModalWindow directly instead of Modal, so the check holds
                          // for a modal window that is no SDialog.
                          about = ThreadModalWindow() ? "shown" : "missing";
                          ThreadModalWindow()->EndModal(0);
                      }});
    EXPECT_EQ(about, "shown");
}

TEST_F(ShellDialogsTest, TheExternalEditorGetsTheQuotedPathAndTheLine)
{
    // The blank in the name is deliberate: unquoted, the path would reach the editor as two
    // arguments.
    std::string file = testpaths::TempDir() + "external file.src";
    WriteAll(file, "line\r\n");
    std::string versetta = Text(GetIdeFolder()) + "Versetta.exe";
    // Two bytes are enough, as only the file's presence matters here: FakeStart never runs it.
    WriteAll(versetta, "MZ");
    app->OpenInExternalEditor(file.c_str(), 12);
    // With Versetta.exe gone, the same call has to fall back to Notepad, which gets the path but
    // no line number.
    SDisk().DeleteFile(versetta.c_str());
    app->OpenInExternalEditor(file.c_str(), 12);
    // An empty path and a file that does not exist start nothing, which is why the count below is
    // two after four calls.
    app->OpenInExternalEditor("", 3);
    app->OpenInExternalEditor((testpaths::TempDir() + "missing.src").c_str(), 3);
    std::string notepad = Text(SDisk().GetWindowsFolder());
    // The Windows folder may come with or without a closing backslash, so one is added only when
    // needed.
    if (!notepad.empty() && notepad.back() != '\\')
        notepad += "\\";
    notepad += "notepad.exe";
    // Stops the test when the count is wrong, as the two entries are read by index next.
    ASSERT_EQ(g_started.size(), 2u);
    EXPECT_EQ(g_started[0], versetta + "|\"" + file + "\" 12");
    EXPECT_EQ(g_started[1], notepad + "|\"" + file + "\"");

    // An alert row of a file outside the source folder that no editor shows
    // opens by its full path.
    std::string project = MakeProject("external", "<name value=\"e\"/>", OneVersion("A"));
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    // Emptied so that the single start expected from the alert row stands at index 0.
    g_started.clear();
    SArray<PBug*> bugs;
    PBug* bug = new PBug();
    bug->Kind = PBug::KIND_COMPILE;
    bug->Code = 1001;
    // The file lies in the scratch folder itself, outside the project's source folder, so the row
    // cannot open it as one of the project's sources.
    bug->File = SPath(file.c_str());
    bug->Line = 1;
    bugs.Add(bug);
    app->ShowBugs(&bugs, true);
    app->GetAlerts()->OpenRow(0);
    ASSERT_EQ(g_started.size(), 1u);
    EXPECT_EQ(g_started[0], notepad + "|\"" + file + "\"");
    app->RemoveAllDocuments();
}
