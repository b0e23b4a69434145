// The IDE's main window in this process under Xvfb: the first start's
// layout with a picture of the window and pixel probes, where the side tabs
// go by the stored values, the menus' texts and greying by project state,
// opening a file that is no project, the recent projects, what closing the
// window writes, and builds started from the window.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "IdeHost.h"
#include "MainWindowFixture.h"
#include "PPreference.h"
#include "PWndApp.h"
#include "SDisk.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SMessageBox.h"
#include "SRegistry.h"
#include "ScratchProject.h"
#include "SdkStartup.h"
#include "SetupPayloadLayout.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

using mainwindow::Pump;
using testfiles::WriteAll;
using testpaths::IdeProgram;

using testtext::Text;

// Deletes the stored values one by one under the key the window itself reads, so a test begins as
// on a first start. Values that are missing already do no harm, since the results are ignored. A
// newly stored setting has to be added to the list, or it carries over from one test to the next.
void ClearIdeKey()
{
    const char* const values[] = {"TabResource", "TabTool", "TabProperty", "Window", "GUI", "GetStartedBox",
                                  "Recents", "Code_NoAutoColor", "Code_NoAutoIndent", "Code_NoAutoSyntax",
                                  "Code_NoAutoList", "Dialog_NoGrid", "Dialog_NoSnap"};
    for (const char* value : values)
        SRegistry::DeleteValue(HKEY_CURRENT_USER, kIdeRegistryKey, value);
    // Recents_0 to Recents_19 reach past the sixteen entries the recent list keeps, so a longer
    // list would leave nothing behind either.
    for (int i = 0; i < 20; i++)
        SRegistry::DeleteValue(HKEY_CURRENT_USER, kIdeRegistryKey, ("Recents_" + std::to_string(i)).c_str());
}

// Asks for the value with null type, data and size pointers, so only its presence counts: an empty
// or zero value is still found. A key that cannot be opened gives false, the same as a missing
// value.
bool ValueExists(const char* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kIdeRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    bool found = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

// The message boxes answer what the test says and are counted.
int g_boxAnswer = IDNO;
// The texts in the order the boxes came up, so the size gives the count and the index the order.
std::vector<std::string> g_boxes;
// Returns at once, so no modal box waits for a click. Each box gets the same answer until the test
// changes g_boxAnswer; a null text is kept as an empty string.
int FakeBox(HWND owner, const char* text, const char* caption, UINT type)
{
    g_boxes.push_back(text ? text : "");
    return g_boxAnswer;
}

std::vector<std::string> g_started;
// Reports success without starting anything; the path is kept for the test to compare.
bool FakeShellStart(const char* path, const char*)
{
    g_started.push_back(path ? path : "");
    return true;
}

// A project of the scratch folder with versions; main.src from source.
std::string MakeProject(const std::string& name, const std::string& source, const std::string& versions)
{
    return scratchproject::MakeProject(name, source, "<name value=\"" + name + "\"/>", versions);
}

// The texts go into the XML unescaped, so they must hold no quotes or markup. Type 0 stands for an
// executable and 1 for a module, as the menu test uses them. The keywords steer _ifdef in the
// source: Version("Version1", 0, "BROKEN") makes kProgram fail to build.
std::string Version(const std::string& name, int type = 0, const std::string& keywords = "")
{
    return "<version><name value=\"" + name + "\"/><type value=\"" + std::to_string(type) +
           "\"/><keywords value=\"" + keywords + "\"/><pokName value=\"M\"/></version>";
}

// Builds as it stands. With the keyword BROKEN the second part is compiled too, and its parameter
// list is never closed, so one source serves both good and failing versions.
const char* const kProgram =
    "object Application\r\n{\r\nInteger n\r\n}\r\n\r\n"
    "_ifdef BROKEN\r\nfunction Application.Broken(\r\n{\r\n}\r\n_end\r\n";

// The window is opened by each test, once it has set the stored values the
// window reads.
class MainWindowTest : public mainwindow::MainWindowFixture {
protected:
    // The SDK is started first, then the fakes go in. They need no tear-down here, because EndSdk
    // of the base puts the real functions back. The recorded texts are globals that outlive a
    // test, so they are emptied for each one.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetSdkMessageBoxFunction(FakeBox);
        SetShellStartFunction(FakeShellStart);
        g_boxes.clear();
        g_started.clear();
        g_boxAnswer = IDNO;
    }
};

// A copy of the window's picture, saved as PNG in the test's build folder.
struct Shot {
    int width = 0, height = 0;
    // Row after row from the top, width entries each: with a width of 1024, At(3, 2) reads entry 2
    // * 1024 + 3 = 2051.
    std::vector<COLORREF> pixels;
    // The coordinates count from the window's top left corner, frame included, and must lie inside
    // width and height. The cast keeps the product out of int.
    COLORREF At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Copies the window's rectangle from the screen into a bitmap, reads the pixels from it and then
// saves the same bitmap as a PNG. The probes use only the pixels, so a picture that cannot be
// written does not fail the test.
Shot TakeShot(HWND window, const std::string& path)
{
    Shot shot;
    RECT rect;
    GetWindowRect(window, &rect);
    shot.width = rect.right - rect.left;
    shot.height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, shot.width, shot.height);
    // The earlier bitmap is kept so that it can go back into the DC before ours is handed on and
    // deleted.
    HGDIOBJ old = SelectObject(dc, bitmap);
    // PrintWindow under Wine leaves the child windows out: the picture is
    // taken from the screen, where the shown window lies unobscured.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The source point is the window's place on the screen, which moves its top left corner to 0,0
    // of the picture.
    BitBlt(dc, 0, 0, shot.width, shot.height, screen, rect.left, rect.top, SRCCOPY);
    shot.pixels.resize(size_t(shot.width) * shot.height);
    for (int y = 0; y < shot.height; y++) {
        for (int x = 0; x < shot.width; x++)
            shot.pixels[size_t(y) * shot.width + x] = GetPixel(dc, x, y);
    }
    // GDI+ must not be given a bitmap that is still selected into a DC, and DeleteObject fails on
    // one, so this comes before both.
    SelectObject(dc, old);
    Gdiplus::Bitmap* picture = Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr);
    SImage image;
    if (picture && image.LoadBitmap(picture, 0, 0, shot.width, shot.height)) {
        SFilePath file;
        if (file.Open(path.c_str(), true, true, false, false))
            image.Save(&file, IMAGE_PNG, 24);
    }
    delete picture;
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return shot;
}

}  // namespace

// With no stored values the window falls back on its own defaults, which are checked here: size,
// place, bars, tabs and texts.
TEST_F(MainWindowTest, FirstStartIsCentredWithFiveBarsThreeTabsLeftAndReady)
{
    ClearIdeKey();
    OpenWindow();
    RECT rect;
    GetWindowRect(app->GetHandle(), &rect);
    EXPECT_EQ(rect.right - rect.left, 1024);
    EXPECT_EQ(rect.bottom - rect.top, 768);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // On a screen of 1280 by 1024 both left and top come to 128.
    EXPECT_EQ(rect.left, (screenWidth - 1024) / 2);
    EXPECT_EQ(rect.top, (screenHeight - 768) / 2);
    EXPECT_EQ(Text(app->GetText()), "Mivoka 0.1.1.14");
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(0)), "Ready.");
    // The bar keys and the Window menu's ids run in step: bar 0 has the item 5352, bar 1 has 5353
    // and so on. A new bar has to keep that order.
    for (int key = 0; key < BAR_COUNT; key++) {
        EXPECT_TRUE(app->IsBarShown(key)) << "bar " << key;
        EXPECT_TRUE(app->GetMenu(MENU_WINDOW)->IsChecked(5352 + key)) << "bar " << key;
    }
    STabDocCtrl* left = app->GetSideStrip(0);
    // An assertion that ends the test, since the lines below read tabs 0 to 2.
    ASSERT_EQ(left->GetItemCount(), 3);
    EXPECT_EQ(Text(left->GetTabText(0)), "Resources");
    EXPECT_EQ(Text(left->GetTabText(1)), "Tools");
    EXPECT_EQ(Text(left->GetTabText(2)), "Properties");
    EXPECT_EQ(left->GetCurrent(), 0);
    EXPECT_EQ(app->GetSideStrip(1)->GetItemCount(), 0);
    EXPECT_EQ(app->GetSideStrip(2)->GetItemCount(), 0);
    RECT toolLeft;
    ASSERT_TRUE(app->GetLayout()->GetBarRect(BAR_TOOL1, &toolLeft));
    RECT toolRight;
    ASSERT_TRUE(app->GetLayout()->GetBarRect(BAR_TOOL2, &toolRight));
    EXPECT_LT(toolLeft.right, toolRight.left) << "Tool Window 1 left, Tool Window 2 right";

    // The picture: the empty strip of Tool Window 2 shows the workspace colour.
    Shot shot = TakeShot(app->GetHandle(), testpaths::TempDir() + "ide-first-start.png");
    ASSERT_EQ(shot.width, 1024);
    RECT strip;
    GetWindowRect(app->GetSideStrip(1)->GetHandle(), &strip);
    // The middle of the strip in screen coordinates, less the window's corner, gives the place in
    // the picture: a strip from 900 to 1000 in a window at 128 is probed at x = 822.
    int x = (strip.left + strip.right) / 2 - rect.left, y = (strip.top + strip.bottom) / 2 - rect.top;
    EXPECT_EQ(shot.At(x, y), GetSysColor(COLOR_APPWORKSPACE)) << "at " << x << "," << y;
    // A help pane without a page engine (Wine's browser here) is a blank
    // page, not the browser's black view.
    RECT help;
    GetWindowRect(app->GetHelpBrowser()->GetHandle(), &help);
    if (!app->GetHelpBrowser()->HasPageEngine()) {
        int blank = 0, count = 0;
        // Probes a grid of points 8 pixels apart and keeps 4 pixels off the edges, where a border
        // could lie. A pane of 200 by 200 gives 24 points each way, 576 in all.
        for (int py = help.top + 4; py < help.bottom - 4; py += 8) {
            for (int px = help.left + 4; px < help.right - 4; px += 8, count++)
                blank += shot.At(px - rect.left, py - rect.top) == GetSysColor(COLOR_WINDOW);
        }
        // Without a lower bound a collapsed pane would pass with 0 of 0 points blank.
        EXPECT_GT(count, 100);
        EXPECT_EQ(blank, count) << "the help pane's points in the window colour";
    }
    RECT status, client;
    GetWindowRect(app->GetStatusBar()->GetHandle(), &status);
    // The client rectangle is turned into screen coordinates, as GetWindowRect gives the status
    // bar's in those.
    app->GetClientRect(&client);
    app->ClientToScreenRect(&client);
    EXPECT_EQ(status.bottom, client.bottom) << "the status bar lies at the bottom";
    EXPECT_NE(shot.At(status.left - rect.left + 300, status.top - rect.top + 4), GetSysColor(COLOR_APPWORKSPACE));

    // The window read through the editors' interface alone.
    IdeHost& host = *app;
    EXPECT_EQ(Text(host.GetActiveVersion()), "");
    EXPECT_EQ(Text(host.GetProjectFolder()), "");
    // The host's status text goes to part 1 of the bar; "Ready." above was read from part 0.
    host.SetStatusText("Built nothing");
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)), "Built nothing");
    EXPECT_NE(host.GetImageList(0), nullptr);
    EXPECT_EQ(host.GetImageList(2), nullptr);
}

// Each row stores three tab values, opens a window and compares the tabs of the three strips.
// Values outside 0 to 2 must not lose a tab: 7 puts Properties in strip 2, while -5 puts Tools in
// strip 1 and not in strip 0. Tabs sharing a strip stay in the order Resources, Tools, Properties.
TEST_F(MainWindowTest, SideTabsGoWhereTheStoredValuesSay)
{
    struct Case {
        int resource, tool, property;  // -1: value missing
        const char* strips[3];         // tab texts of each strip, joined
    };
    const Case cases[] = {
        {-1, -1, -1, {"Resources,Tools,Properties", "", ""}},
        {2, 2, 1, {"", "Properties", "Resources,Tools"}},
        {0, 0, 7, {"Resources,Tools", "", "Properties"}},
        {1, -5, 2, {"", "Resources,Tools", "Properties"}},
    };
    for (const Case& c : cases) {
        ClearIdeKey();
        const int values[3] = {c.resource, c.tool, c.property};
        const char* names[3] = {"TabResource", "TabTool", "TabProperty"};
        for (int i = 0; i < 3; i++) {
            // -1 only marks a missing value in the table and is never written, so it cannot serve
            // as a stored value to test.
            if (values[i] != -1)
                SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, names[i], values[i]);
        }
        OpenWindow();
        for (int strip = 0; strip < 3; strip++) {
            std::string texts;
            STabDocCtrl* tabs = app->GetSideStrip(strip);
            for (int i = 0; i < tabs->GetItemCount(); i++)
                texts += (i ? "," : "") + Text(tabs->GetTabText(i));
            EXPECT_EQ(texts, c.strips[strip]) << "strip " << strip << " for " << c.resource << "," << c.tool
                                              << "," << c.property;
            // An empty strip has no current tab to check.
            if (tabs->GetItemCount() > 0) {
                EXPECT_EQ(tabs->GetCurrent(), 0);
            }
        }
        // The window object is deleted in each round, as OpenWindow would otherwise overwrite the
        // pointer to it.
        CloseWindow();
    }
}

// A close writes where the tabs really are, not what was read: the stored 7 comes back as 2, the
// strip that Properties was put in.
TEST_F(MainWindowTest, ClosingWritesTheLayoutAndTheTabPlaces)
{
    ClearIdeKey();
    SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, "TabProperty", 7);
    OpenWindow();
    // Close destroys the window but not the object, so its handle can still be asked for below;
    // the tear-down deletes the object.
    app->Close();
    Pump();
    EXPECT_EQ(app->GetHandle(), nullptr);
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kIdeRegistryKey, "TabProperty"), 2);
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kIdeRegistryKey, "TabTool"), 0);
    EXPECT_TRUE(ValueExists("Window"));
    EXPECT_TRUE(ValueExists("GUI"));
    EXPECT_TRUE(ValueExists("Code_NoAutoColor"));
}

TEST_F(MainWindowTest, MenusFollowTheProjectAndItsCurrentVersion)
{
    ClearIdeKey();
    OpenWindow();
    SMenu* file = app->GetMenu(MENU_FILE);
    SMenu* build = app->GetMenu(MENU_BUILD);
    struct Item {
        SMenu* menu;
        int id;
        const char* text;
    };
    // The tab character parts the text from its shortcut, and the doubled ampersand is how a menu
    // shows a single one.
    const Item texts[] = {
        {file, 5002, "Open Project\tCtrl+O"}, {file, 5008, "Quit"},
        {build, 5154, "Build && Run\tF6"},     {build, 5153, "Build\tF7"},
        {app->GetMenu(MENU_WINDOW), 5351, "Reset Layout && Restart"},
        {app->GetMenu(MENU_BAR), 5350, "Window"},
    };
    for (const Item& item : texts)
        EXPECT_EQ(Text(item.menu->GetItemText(item.id)), item.text) << item.id;

    // state: no project, an executable version, a module version.
    std::string project = MakeProject("menus", kProgram, "<default value=\"Exe\"/>" + Version("Exe") +
                                                            Version("Mod", 1));
    // Each flag says whether the command is expected to be enabled. buildAll stands for two
    // commands, 5155 and 5157, which go together in the three states.
    struct Expect {
        const char* state;
        bool save, close, build, buildRun, buildAll, setup, open;
    };
    auto check = [&](const Expect& e) {
        EXPECT_EQ(!file->IsDisabled(5003), e.save) << e.state;
        EXPECT_EQ(!file->IsDisabled(5004), e.close) << e.state;
        EXPECT_EQ(!build->IsDisabled(5153), e.build) << e.state;
        EXPECT_EQ(!build->IsDisabled(5154), e.buildRun) << e.state;
        EXPECT_EQ(!build->IsDisabled(5155), e.buildAll) << e.state;
        EXPECT_EQ(!build->IsDisabled(5156), e.setup) << e.state;
        EXPECT_EQ(!build->IsDisabled(5157), e.buildAll) << e.state;
        EXPECT_EQ(!file->IsDisabled(5002), e.open) << e.state;
        // Stays greyed in all three states, so it has no flag in Expect.
        EXPECT_TRUE(build->IsDisabled(5151)) << e.state;
        // The toolbar's button has to follow the menu item with the same id.
        EXPECT_EQ(app->GetMainToolBar()->IsButtonEnabled(5153), e.build) << e.state;
    };
    check({"no project", false, false, false, false, false, false, true});
    // Opening selects the version named in the project's default element, here Exe.
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    EXPECT_EQ(Text(app->GetCurrentVersion()), "Exe");
    check({"executable", true, true, true, true, true, true, true});
    ASSERT_TRUE(app->SelectVersion("Mod"));
    // A module leaves Build && Run (5154) and Make Setup (5156) greyed, while the commands for all
    // versions stay enabled.
    check({"module", true, true, true, false, true, false, true});
    EXPECT_EQ(Text(app->GetText()), "menus.mvk - Mivoka 0.1.1.14");
}

TEST_F(MainWindowTest, AFileThatIsNoProjectKeepsTheOpenOne)
{
    ClearIdeKey();
    OpenWindow();
    std::string project = MakeProject("keep", kProgram, "<default value=\"A\"/>" + Version("A"));
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    // Marks the project as modified, so that closing it would bring up the save question.
    app->UpdateTitle(true);
    std::string text = testpaths::TempDir() + "notes.txt";
    WriteAll(text, "just some notes\r\n");
    SStringArray dropped;
    dropped.Add(text.c_str());
    dropped.Add(project.c_str());
    // Sent and not posted: the message carries a pointer to the local array, which has to live
    // until the handler is done.
    app->SendMessage(SWM_FILES_DROPPED, reinterpret_cast<WPARAM>(&dropped), 0);
    // Two files were dropped but only one box came up, the failure for the first file.
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Cannot open the project " + text + ".");
    EXPECT_EQ(Text(app->GetProject()->GetPath()), project);
    EXPECT_TRUE(app->GetProject()->IsModified()) << "no save question was asked either";

    // Cancel in the save question keeps everything.
    g_boxes.clear();
    g_boxAnswer = IDCANCEL;
    EXPECT_FALSE(app->CloseProject());
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_TRUE(app->GetProject()->IsOpen());
    app->SendMessage(WM_CLOSE);
    EXPECT_NE(app->GetHandle(), nullptr) << "the close was refused";
    // Anything still asked while the window is torn down is then answered with No, not refused by
    // Cancel.
    g_boxAnswer = IDNO;
}

TEST_F(MainWindowTest, AFailedProjectSaveSaysSoAndKeepsTheProjectModified)
{
    ClearIdeKey();
    OpenWindow();
    std::string project = MakeProject("readonly", kProgram, "<default value=\"A\"/>" + Version("A"));
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    app->UpdateTitle(true);
    // Makes the save fail, while Yes in the question below asks for it. The failure box gets the
    // same Yes.
    SetFileAttributesA(project.c_str(), FILE_ATTRIBUTE_READONLY);
    g_boxAnswer = IDYES;
    EXPECT_FALSE(app->CloseProject());
    // Put back before the checks, because a failing ASSERT leaves the test at once and would leave
    // a read-only file behind.
    SetFileAttributesA(project.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(g_boxes.size(), 2u) << "the question, then the failure";
    EXPECT_EQ(g_boxes[1], "The project " + project + " cannot be saved.");
    EXPECT_TRUE(app->GetProject()->IsOpen());
    EXPECT_TRUE(app->GetProject()->IsModified());
    g_boxAnswer = IDNO;
}

// Works on the preferences alone, without a window or the SDK.
TEST(PreferenceTest, RecentProjectsStayUniqueAndAtMostSixteen)
{
    ClearIdeKey();
    PPreference preferences;
    preferences.Load();
    EXPECT_FALSE(preferences.getStartedBox) << "a fresh machine keeps the box off";
    // The stored values are negated (Code_NoAutoColor, Dialog_NoGrid), so a missing value means
    // the feature is on.
    EXPECT_TRUE(preferences.autoColor && preferences.grid && preferences.snap);
    // The newest entry goes to the front and the oldest drop out: after p0 to p19 the list runs
    // from p19 down to p4.
    for (int i = 0; i < 20; i++)
        preferences.AddRecentProject(("C:\\p" + std::to_string(i) + ".mvk").c_str());
    EXPECT_EQ(preferences.recentProjects.GetCount(), 16);
    EXPECT_EQ(Text(preferences.recentProjects.Get(0)), "C:\\p19.mvk");
    // Differs from the listed C:\p10.mvk only in case. It is expected at the front in its new
    // spelling, with the count still 16.
    preferences.AddRecentProject("c:\\P10.MVK");
    EXPECT_EQ(preferences.recentProjects.GetCount(), 16);
    EXPECT_EQ(Text(preferences.recentProjects.Get(0)), "c:\\P10.MVK");
    preferences.AddRecentProject("");
    EXPECT_EQ(Text(preferences.recentProjects.Get(0)), "c:\\P10.MVK") << "empty entries are skipped";
    preferences.autoColor = false;
    preferences.Save();
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kIdeRegistryKey, "Code_NoAutoColor"), 1);

    // A second object gets its values from the registry alone, which shows that Save wrote them
    // and Load reads them back.
    PPreference reread;
    reread.Load();
    EXPECT_EQ(reread.recentProjects.GetCount(), 16);
    EXPECT_EQ(Text(reread.recentProjects.Get(0)), "c:\\P10.MVK");
    EXPECT_FALSE(reread.autoColor);

    // Recents holds the number of entries. One above the limit of 16 is not cut down to it: the
    // whole list is dropped.
    SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, "Recents", 17);
    PPreference tooMany;
    tooMany.Load();
    EXPECT_EQ(tooMany.recentProjects.GetCount(), 0);
    ClearIdeKey();
}

TEST_F(MainWindowTest, BuildsFromTheWindow)
{
    ClearIdeKey();
    OpenWindow();
    // Loaded as a data file: the IDE program's resources can be read, but none of its code runs.
    HMODULE images = LoadLibraryExA(IdeProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(images, nullptr);
    app->SetResourceModule(images);
    // The failing version stands between two good ones, so that a build of all versions has to go
    // on past it to reach Last.
    std::string project = MakeProject("window-build", kProgram,
                                      "<default value=\"Good\"/>" + Version("Good") +
                                          Version("Version1", 0, "BROKEN") + Version("Last"));
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    // A built program lies in a folder named after its version; the setup lies directly in
    // release.
    std::string folder = testpaths::TempDir() + "window-build\\release\\";

    // F7 by the keyboard builds the current version.
    app->SetFocus();
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_F7;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
    // The key press arrives through the input queue, so the test waits for the file. One Pump
    // sleeps at least 50 ms, which gives the build 5 seconds or more.
    for (int i = 0; i < 100 && !SDisk().IsFile((folder + "Good\\window-build.exe").c_str()); i++)
        Pump();
    EXPECT_TRUE(SDisk().IsFile((folder + "Good\\window-build.exe").c_str())) << "F7 built";
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)), "Built " + folder + "Good\\window-build.exe");

    app->OnCommand(5154);
    // One start in all, so the F7 build before it started nothing.
    ASSERT_EQ(g_started.size(), 1u) << "Build && Run starts the built program";
    EXPECT_EQ(g_started[0], folder + "Good\\window-build.exe");

    app->OnCommand(5155);
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)), "Built 2 of 3 versions; Version1 failed.");
    EXPECT_GT(app->GetAlertCount(), 0) << "the failed version's records stay";
    EXPECT_TRUE(SDisk().IsFile((folder + "Last\\window-build.exe").c_str()));

    // Make Setup builds the current version and wraps it: the setup starts
    // with the stub the IDE carries and ends with the stub's size.
    HRSRC stubResource = FindResourceA(images, MAKEINTRESOURCEA(112), "BINARY");
    ASSERT_NE(stubResource, nullptr);
    DWORD stubSize = SizeofResource(images, stubResource);
    std::string setup = folder + "window-build.exe";
    // Removed first, so a setup left from before cannot pass for the one made now.
    SDisk().DeleteFile(setup.c_str());
    app->OnCommand(5156);
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)), "Setup written: " + setup);
    std::ifstream made(setup.c_str(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>());
    // The checks below read the first two and the last four bytes, so a short or missing file has
    // to end the test here.
    ASSERT_GT(bytes.size(), size_t(stubSize) + 4);
    EXPECT_EQ(bytes.substr(0, 2), "MZ");
    DWORD offset = 0;
    // The last four bytes are copied out as a DWORD, since they need not lie on an aligned
    // address.
    memcpy(&offset, bytes.data() + bytes.size() - 4, 4);
    // The payload begins behind the stub and its check record.
    EXPECT_EQ(offset, stubSize + kSetupCheckRecord);

    // Make All Setups stops at the version that does not build.
    app->OnCommand(5157);
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)).find("Setup written"), std::string::npos)
        << Text(app->GetStatusBar()->GetText(1));
    // The window was given the module's handle, so it goes before the module is freed. The
    // tear-down then finds a null pointer and has nothing left to delete.
    CloseWindow();
    FreeLibrary(images);
}

TEST_F(MainWindowTest, ResetLayoutAndRestartClearsTheLayoutButKeepsThePreferences)
{
    ClearIdeKey();
    OpenWindow();
    // This first close stores a layout, so that the reset further down has something to clear.
    app->Close();
    Pump();
    ASSERT_TRUE(ValueExists("Window"));
    ASSERT_TRUE(ValueExists("GUI"));
    CloseWindow();

    OpenWindow();
    app->GetPreferences()->autoList = false;
    // A value the window would overwrite (its Resources tab is in strip 0).
    SRegistry::WriteInt(HKEY_CURRENT_USER, kIdeRegistryKey, "TabResource", 2);
    // Checked before the command too, so the flag seen afterwards comes from the reset.
    EXPECT_FALSE(app->IsRestartRequested());
    app->OnCommand(5351);
    Pump();
    EXPECT_EQ(app->GetHandle(), nullptr) << "the window closed";
    EXPECT_TRUE(app->IsRestartRequested());
    EXPECT_EQ(Text(SRegistry::ReadString(HKEY_CURRENT_USER, kIdeRegistryKey, "Window")), "");
    EXPECT_EQ(Text(SRegistry::ReadString(HKEY_CURRENT_USER, kIdeRegistryKey, "GUI")), "");
    // An ordinary close would have written 0, the strip the tab is really in; the 2 survives only
    // if the tab places are not written.
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kIdeRegistryKey, "TabResource"), 2)
        << "nothing of the layout is written back";
    // The setting was changed in memory only, so the 1 can only come from a save during this
    // close.
    EXPECT_EQ(SRegistry::ReadInt(HKEY_CURRENT_USER, kIdeRegistryKey, "Code_NoAutoList"), 1)
        << "the preferences are still written";
}
