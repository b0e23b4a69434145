// A dialog loaded from the program's resources through the SDK's dialog
// building: the builder here is the test's own, which makes the window and
// its controls the way a dialog file would, through the dialog window's
// control factory.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ProgramTestSupport.h"
#include "SButtonCtrl.h"
#include "DialogBuilder.h"
#include "SDialog.h"
#include "SResource.h"
#include "SStaticCtrl.h"
#include "SdkStartup.h"

using namespace scripthost;

namespace {

// One row for each control that BuildTestDialog creates, in the order in which they are stacked
// from the top down. The tests find a button again by its caption, and the script looks controls
// up by id or name.
struct TestControl {
    int kind;        // designer control index
    short id;
    const char* name;
    const char* caption;
};

// Two buttons, a static panel between them, and a button named as the
// dialog's Cancel.
const TestControl kControls[] = {
    {3, 12, "first", "One"},
    {28, 14, "label", "text"},
    {3, 13, "second", "Two"},
    {3, 15, "CANCEL", "Cancel"},
};

// Turns a table row into the record that both the control factory and AddControl take. Font size
// and style are set to zero, so no row asks for a font of its own.
SDialogControlRecord Record(const TestControl& control)
{
    SDialogControlRecord record;
    record.type = (short)control.kind;
    record.id = control.id;
    record.name = control.name;
    record.fontSize = 0;
    record.fontStyle = 0;
    return record;
}

// Ignores the resource entries and the file, so it makes the same dialog whatever resource name
// led here. It answers false when the dialog window cannot be created, and then no control has
// been made.
bool BuildTestDialog(SResourceEntries*, LPARAM, SFile*, SDialog* dialog, HWND parent, bool popup, void*,
                     SMenuFactory, SToolBarFactory, SIdentifierResolver, bool)
{
    RECT rect = {0, 0, 300, 200};
    // The condition covers both cases: a popup, or a dialog without a parent, becomes a window
    // with a caption. WS_CHILD is left for a dialog that has a parent and is no popup, since a
    // child window cannot exist without one.
    DWORD style = popup || !parent ? WS_POPUP | WS_CAPTION : WS_CHILD;
    // ControlHandle and the menu test find the dialog by the title "built", so the two must change
    // together.
    if (!dialog->Create(style, "built", 0, &rect, parent, nullptr, 0, GetModuleHandleA(nullptr)))
        return false;
    // Each control is 25 high and the step is 30, which leaves gaps of 5: the tops are 10, 40, 70
    // and 100, and the last one ends at 125, inside the height of 200.
    int top = 10;
    for (const TestControl& control : kControls) {
        SDialogControlRecord record = Record(control);
        RECT place = {10, top, 110, top + 25};
        top += 30;
        // The factory is asked first, and a null answer leads to the static control below. The
        // cast is unchecked, so a kind for which the factory does make a window has to yield an
        // SButtonCtrl; a new row in kControls must respect that.
        SWnd* window = dialog->CreateControlWindow(control.kind, &record);
        if (window) {
            static_cast<SButtonCtrl*>(window)->Create(control.caption, WS_CHILD | WS_VISIBLE, 0, &place,
                                                       dialog->GetHandle(), control.id);
        } else {
            SStaticCtrl* label = new SStaticCtrl();
            label->Create(control.caption, WS_CHILD | WS_VISIBLE, 0, &place, dialog->GetHandle(), control.id);
            window = label;
        }
        // The id and the name are set before the dialog receives the control, so AddControl
        // already sees both. The static control allocated above is not deleted here; its pointer
        // goes to the dialog.
        window->SetIdentifier(control.id);
        window->SetName(control.name);
        dialog->AddControl(&record, window);
    }
    return true;
}

// The test's builder with its resource, or the system's with a dialog file.
struct Building {
    // Ends up in the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* label;
    // Called by SetUp before the program is loaded, so the builder is in place when the script
    // first loads a dialog.
    void (*install)();
    const char* resource;
};

// Gives the test builder the same shape as InstallDialogBuilder, a function without arguments, so
// that one table can hold both.
void InstallTestBuilder()
{
    SetDialogBuilder(BuildTestDialog);
}

// Every parameterised test runs once for each row with the same expected values. The dialog file
// therefore has to describe the same title, captions, ids and names as kControls.
const Building kBuildings[] = {
    {"TestBuilder", InstallTestBuilder, "main"},
    {"DialogFile", InstallDialogBuilder, "real.dlg"},
};

class DialogLoadTest : public ::testing::TestWithParam<Building> {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so TearDown has to cope
    // with a program that was never started.
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        GetParam().install();
        std::string folder = testpaths::DataDir() + "programs\\dialogs\\";
        package.SetFolder((folder + "res\\").c_str());
        package.AddEntry("dialog\\main");
        package.AddEntry("dialog\\real.dlg");
        package.AddEntry("menu\\main.mnu");
        package.AddEntry("menu\\damaged.mnu");
        ASSERT_TRUE(host.Load(folder)) << host.Errors();
        ASSERT_TRUE(host.App().StartApplication(&package)) << host.Errors();
    }

    // Undoes SetUp backwards: the program stops while the builder and the SDK are still there,
    // then the builder is taken out so that the next parameter starts without one.
    void TearDown() override
    {
        host.App().StopApplication(false);
        SetDialogBuilder(nullptr);
        UninitSdk();
    }

    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failed
    // call the test goes on with whatever the result variable holds.
    long long Number(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetInteger();
    }

    // A string without a buffer becomes "", because building a std::string from a null pointer is
    // undefined.
    std::string Answer(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer() ? got.GetString().GetBuffer() : "";
    }

    // Looks only at direct children of the dialog that have the window class BUTTON, and compares
    // the whole caption.
    HWND ControlHandle(const char* caption)
    {
        return FindWindowExA(FindWindowA(nullptr, "built"), nullptr, "BUTTON", caption);
    }

    // Declared before the host, so it is destroyed after it: the running program holds a pointer
    // to this package.
    SResource package;
    scripthost::ScriptHost host;
};

TEST_P(DialogLoadTest, LoadedControlsAreBoundToTheHandlerObject)
{
    ASSERT_EQ(1, Number("Load", {Text(GetParam().resource)})) << host.Errors();
    EXPECT_EQ("load:hello;", Answer("Log"));
    EXPECT_EQ("4 One Two 12first", Answer("Controls"));
    // Both buttons go to the one handler Button.OnClick.
    SendMessageA(ControlHandle("One"), BM_CLICK, 0, 0);
    SendMessageA(ControlHandle("Two"), BM_CLICK, 0, 0);
    // SendMessage returns only after the click has been handled, so both clicks are counted by now
    // without pumping messages.
    EXPECT_EQ(2, host.Member("clicks").GetInteger()) << host.Errors();

    struct Case {
        const char* nameOrId;
        long long missing;
    };
    // Names are compared with their case, so "SECOND" is missing while "second" is found. Text
    // that is a whole number is also tried as an id: 15 is the Cancel button and 14 the label, but
    // "1.5" matches nothing.
    const Case cases[] = {
        {"second", 0}, {"SECOND", 1}, {"15", 0}, {"14", 0}, {"1.5", 1}, {"none", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.missing, Number("MissingControl", {Text(c.nameOrId)})) << c.nameOrId;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_P(DialogLoadTest, ALoadedControlMayBeInterceptedByAnotherObject)
{
    ASSERT_EQ(1, Number("Load", {Text(GetParam().resource)})) << host.Errors();
    // Only the control named "first" is handed over. The click on One must then raise the
    // watcher's count alone, and the click on Two the handler object's count alone.
    Answer("HandOver", {Text("first")});
    SendMessageA(ControlHandle("One"), BM_CLICK, 0, 0);
    SendMessageA(ControlHandle("Two"), BM_CLICK, 0, 0);
    EXPECT_EQ(1, Number("WatcherClicks"));
    EXPECT_EQ(1, host.Member("clicks").GetInteger()) << "the other button stays with the handler object";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_P(DialogLoadTest, TheCancelButtonEndsTheModalLoop)
{
    ASSERT_EQ(1, Number("Load", {Text(GetParam().resource)})) << host.Errors();
    HWND cancel = ControlHandle("Cancel");
    ASSERT_NE(nullptr, cancel);
    // Posted, not sent: the click waits in this thread's queue until RunModal starts to take
    // messages. A sent click would be over before there was a loop to end.
    PostMessageA(cancel, BM_CLICK, 0, 0);
    EXPECT_EQ(-1, Number("RunModal")) << host.Errors();
    EXPECT_EQ(1, host.Member("clicks").GetInteger());
}

TEST_P(DialogLoadTest, AMenuFileBecomesTheBarWhoseItemsReachTheScript)
{
    ASSERT_EQ(1, Number("Load", {Text(GetParam().resource)})) << host.Errors();
    HWND window = FindWindowA(nullptr, "built");
    // A menu bar takes its height from the client area unless the window is enlarged, so the
    // client height is kept here to compare with the one after loading.
    RECT before;
    GetClientRect(window, &before);
    ASSERT_EQ("2 &File", Answer("LoadMenu", {Text("main.mnu")})) << host.Errors();
    HMENU bar = GetMenu(window);
    ASSERT_NE(nullptr, bar);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(nullptr, file);
    // Item names: a 64-bit identifier (its low 32 bits), a name no constant
    // has, a text constant holding a hexadecimal number, a source constant.
    EXPECT_EQ("10,0,31,7", Answer("MenuIds")) << host.Errors();
    // WM_MENUCOMMAND carries an item's position and its menu, not its id. Position 1 of the File
    // menu has to reach the script as id 7, so the id is looked up on the way.
    SendMessageA(window, WM_MENUCOMMAND, 1, (LPARAM)file);
    EXPECT_EQ("load:hello;menu:7;", Answer("Log"));
    RECT after;
    GetClientRect(window, &after);
    EXPECT_EQ(before.bottom, after.bottom) << "the window grows by the bar";

    // A damaged file loads nothing, and the old bar is gone already.
    EXPECT_EQ("null", Answer("LoadMenu", {Text("damaged.mnu")})) << host.Errors();
    EXPECT_EQ(nullptr, GetMenu(window));
    EXPECT_EQ(0, Number("MenuCount"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A package found by its name before a colon, and a name that gives its own
// folder, find the entries the program's own package holds.
TEST_P(DialogLoadTest, NamedPackagesAndOwnFoldersFindTheSameEntries)
{
    // With no option set, a name that finds nothing answers null without counting as an error,
    // which the check of the error count at the end relies on.
    host.SetOptions(0);
    host.App().SetNamedPackage("pack", &package);
    std::string named = std::string("pack:") + GetParam().resource;
    ASSERT_EQ(1, Number("Load", {Text(named.c_str())})) << host.Errors();
    EXPECT_EQ("4 One Two 12first", Answer("Controls"));
    // The package name is matched without regard to case, and a name without a folder is looked up
    // among the menus.
    for (const char* menu : {"pack:main.mnu", "PACK:menu\\main.mnu", "menu\\main.mnu", "main.mnu"})
        EXPECT_EQ("2 &File", Answer("LoadMenu", {Text(menu)})) << menu;
    // Three ways to miss: no such entry, no such package, and a folder of its own that is not
    // replaced by the menu folder.
    for (const char* menu : {"pack:none.mnu", "other:main.mnu", "pack:dialog\\main.mnu"})
        EXPECT_EQ("null", Answer("LoadMenu", {Text(menu)})) << menu;
    // Registering null under the name removes it, so the name that worked above must now fail.
    host.App().SetNamedPackage("pack", nullptr);
    EXPECT_EQ("null", Answer("LoadMenu", {Text("pack:main.mnu")}));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_P(DialogLoadTest, MissingResourcesAndForeignHandlersLoadNothing)
{
    host.SetOptions(0);
    EXPECT_EQ(0, Number("Load", {Text("none")}));
    EXPECT_EQ(0, Number("LoadWithBuiltInHandler"));
    // Checked after both failed loads, so neither may leave a half-built window behind.
    EXPECT_EQ(0, Number("WindowHandle")) << "nothing was loaded";
}

#if MIVOKA_DIAGNOSTIC
TEST_P(DialogLoadTest, AMissingResourceIsReportedWhenAsked)
{
    // This option turns the quiet 0 of the test above into a failed call. It uses host.Call
    // directly because Number would count that failure against the test.
    host.SetOptions(8);
    SValue got;
    EXPECT_FALSE(host.Call("Load", {Text("none")}, &got));
    ASSERT_EQ(1, host.ErrorCount());
    EXPECT_EQ(3021, host.ErrorCode(0));
}
#endif

// The label replaces the numeric suffix, giving names that end in "/TestBuilder" or "/DialogFile".
INSTANTIATE_TEST_SUITE_P(Builders, DialogLoadTest, ::testing::ValuesIn(kBuildings),
                         [](const ::testing::TestParamInfo<Building>& info) { return info.param.label; });

}  // namespace
