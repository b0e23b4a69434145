// Menus and the selector's dialogs through the engine, with the SDK started
// as a program's GUI thread has it: the fixture program builds and queries
// menus, the test chooses their items as the system would report them and
// answers the dialogs in place of a person.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "PObjMenu.h"
#include "ProgramTestSupport.h"
#include "SSelector.h"
#include "SWnd.h"
#include "SWndDate.h"
#include "SdkStartup.h"
#include "SelectorFakes.h"

using namespace scripthost;

namespace {

using namespace selectorfakes;

// Runs once: a timer set without a window gets an id chosen by the system, and only that id,
// handed in here, can stop it.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    EndMenu();
}

class WindowsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        Install();
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\windows")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    void TearDown() override
    {
        host.Stop();
        Remove();
        UninitSdk();
    }

    // EXPECT is used because an ASSERT cannot stand in a function that returns a value. A failed
    // call is therefore recorded and the test goes on with whatever text the result holds.
    std::string Run(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer();
    }

    // The program's member is read as an integer that carries the address of its object. The
    // result is null for a null object as well as for an object without a menu, so callers check
    // it before sending messages.
    HMENU MenuOf(const char* member)
    {
        PObjMenu* object = reinterpret_cast<PObjMenu*>((intptr_t)host.Member(member).GetInteger());
        return object && object->Menu() ? object->Menu()->GetHandle() : nullptr;
    }

    ScriptHost host;
};

TEST_F(WindowsProgramTest, MenusBuiltAndQueried)
{
    // The rows share one host and the menus carry over from row to row, so their order counts.
    // ChildMenus answers 5-1Sub here after SameIds, but 6-1Sub in the next test, where it follows
    // BuildAndQuery directly.
    programtest::ExpectResults(host, {
        {"BuildAndQuery", {}, Text("10 111111 6,0,5,-1,5,0,0 Save7||Keeptag1")},
        {"ChecksAndStates", {}, Text("0110010 010")},
        {"SameIds", {}, Text("1Open1 1Dup10 5")},
        {"ChildMenus", {}, Text("111 100 5-1Sub")},
        {"DetachChild", {}, Text("12Other13")},
        {"Bars", {}, Text("101100")},
        {"CloseAndRenew", {}, Text("0-1|00 101110 3")},
    });
}

// The system reports a chosen item to the owner window by position and menu
// handle; the Menu object of the menu that holds the item hears of it.
TEST_F(WindowsProgramTest, ChosenItemsReachTheirMenu)
{
    // These two calls are needed for what they build; without them there would be no menu and
    // child to send items to. Only the start of the first answer is compared, as
    // MenusBuiltAndQueried checks the whole of it.
    ASSERT_EQ(Run("BuildAndQuery").substr(0, 2), "10");
    ASSERT_EQ(Run("ChildMenus"), "111 100 6-1Sub");
    HMENU menu = MenuOf("menu");
    HMENU child = MenuOf("child");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(child, nullptr);
    // WM_MENUCOMMAND carries the zero-based position in wParam and the menu handle in lParam.
    // SendMessage returns after the window has handled it, so both choices are logged, in this
    // order, before Chosen is asked: position 2 gives the pair 2:20 and position 1 gives 1:2.
    SendMessageA(GetAppWindowHandle(), WM_MENUCOMMAND, 2, reinterpret_cast<LPARAM>(menu));
    SendMessageA(GetAppWindowHandle(), WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(child));
    EXPECT_EQ(Run("Chosen"), "2:20 1:2 ");

    // An open pop-up menu holds its caller until it is closed, so the timer must be set before the
    // call that shows the menu.
    SetTimer(nullptr, 0, 50, CloseMenu);
    EXPECT_EQ(Run("Popup"), "1") << "a pop-up menu shows and closes";
}

#if MIVOKA_DIAGNOSTIC
// With their checks on, a member of an object without a menu, a second New
// and a child menu that is missing or has no menu stop the program.
TEST_F(WindowsProgramTest, ChecksStopTheProgram)
{
    struct Case {
        int options;
        const char* function;
        int code;
    } cases[] = {
        {1, "QueryWithoutMenu", 3013},
        {1, "NewTwice", 3014},
        {2, "InsertNoMenu", 3013},
        {2, "InsertMissingMenu", 3002},
        {2, "ChosenColorWithoutColor", 3002},
    };
    for (const Case& c : cases) {
        // An error stops the program, so each case needs a host of its own. The options are set
        // after Start and so apply to the call, not to loading and starting.
        ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\windows")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        fresh.App().SetOptions(c.options);
        EXPECT_FALSE(fresh.Call(c.function)) << c.function;
        // Fatal, because ErrorCode(0) below needs an error to read.
        ASSERT_EQ(1, fresh.ErrorCount()) << c.function << ": " << fresh.Errors();
        EXPECT_EQ(c.code, fresh.ErrorCode(0)) << c.function;
    }
}
#endif

TEST_F(WindowsProgramTest, FilesToOpenAndToSave)
{
    // The length is passed because a plain literal would end at its first null. The 28 characters
    // are four texts with their nulls, 7 + 12 + 4 + 4, and the one more null that closes the list.
    const std::string kImagesAndAll("Images\0*.bmp;*.png\0All\0*.*\0\0", 28);
    g_fake.fileBuffer = std::string("C:\\pics\\a.png\0", 15);
    // The program counts filters from 0, the dialog from 1: index 1 becomes 2. An index outside
    // the list, such as 2 of two filters or -1, falls back to the first. A last name without a
    // pattern, like Other, is dropped from the filter.
    struct Case {
        const char* filter;
        int index;
        DWORD wantIndex;
        std::string wantFilter;
    } cases[] = {
        {"Images|*.bmp;*.png|All|*.*", 1, 2, kImagesAndAll},
        {"Images|*.bmp;*.png|All|*.*", 2, 1, kImagesAndAll},
        {"Images|*.bmp;*.png|All|*.*", -1, 1, kImagesAndAll},
        {"Text|*.txt|Other", 0, 1, std::string("Text\0*.txt\0\0", 12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run("OpenOne", {Text(c.filter), Int(c.index)}), "11|C:\\pics\\a.png") << c.filter;
        EXPECT_EQ(g_fake.seenFile.nFilterIndex, c.wantIndex) << c.filter << " " << c.index;
        EXPECT_EQ(g_fake.seenFilter, c.wantFilter) << c.filter;
        EXPECT_EQ(g_fake.seenFolder, "(none)");
        EXPECT_EQ(g_fake.seenFile.Flags & OFN_ALLOWMULTISELECT, 0u);
    }

    // A choice of several files comes back as the folder, then the bare names, each ended by a
    // null. The engine has to join the folder to every name, unlike the single file above, which
    // arrives as a full path.
    g_fake.fileBuffer = std::string("C:\\dir\0one.txt\0two.txt\0\0", 24);
    EXPECT_EQ(Run("OpenMany"), "12 2 x|y|C:\\dir\\one.txt|C:\\dir\\two.txt");
    EXPECT_EQ(g_fake.seenFolder, "C:\\start");
    EXPECT_EQ(g_fake.seenTitle, "Pick");
    EXPECT_NE(g_fake.seenFile.Flags & OFN_ALLOWMULTISELECT, 0u);

    g_fake.fileBuffer = std::string("C:\\out.txt\0", 11);
    EXPECT_EQ(Run("SaveOne"), "1|C:\\out.txt");
    EXPECT_EQ(g_fake.seenTitle, "Save as");
    EXPECT_EQ(g_fake.seenFile.nFilterIndex, 1u);
    EXPECT_NE(g_fake.seenFile.Flags & OFN_OVERWRITEPROMPT, 0u);

    // The buffer still holds C:\out.txt from the save, so the empty answers show that a cancelled
    // dialog's path is not taken over.
    g_fake.confirm = false;
    EXPECT_EQ(Run("OpenOne", {Text("All|*.*"), Int(0)}), "00|") << "a cancelled dialog empties the list";
    EXPECT_EQ(Run("SaveOne"), "0|");
}

TEST_F(WindowsProgramTest, FolderFontAndColours)
{
    g_fake.folder = testpaths::TempDir();
    // The engine's answer ends in one backslash whether or not the chosen folder had it, so the
    // expected text is brought to the same form. Calling back() needs a folder text that is not
    // empty.
    std::string folder = g_fake.folder.back() == '\\' ? g_fake.folder : g_fake.folder + "\\";
    EXPECT_EQ(Run("Folder", {Int(0)}), folder + "|" + folder);
    EXPECT_EQ(g_fake.seenTitle, "Where");

    g_fake.answerFont.lfWeight = FW_BOLD;
    strcpy(g_fake.answerFont.lfFaceName, "Courier New");
    // In tenths of a point: 105 is 10.5 points, which the program sees as 10.
    g_fake.answerPoints = 105;
    EXPECT_EQ(Run("Font"), "1Courier New10,1");
    // The seen font is what the dialog was opened with, not what it answered: Arial, bold and
    // italic, against the Courier New chosen above.
    EXPECT_STREQ(g_fake.seenFont.lfFaceName, "Arial");
    EXPECT_EQ(g_fake.seenFont.lfWeight, FW_BOLD);
    EXPECT_TRUE(g_fake.seenFont.lfItalic);
    EXPECT_EQ(Run("ChosenFont"), "1Courier New10,1");

    g_fake.answerColor = RGB(10, 20, 30);
    EXPECT_EQ(Run("Colors"), "1000 1110,20,30 0") << "black before any choice; no system colour without an owner";
    // With CC_RGBINIT the dialog starts from rgbResult, so this is the colour the program passed
    // in. The flags are compared whole, so an added flag fails the test too.
    EXPECT_EQ(g_fake.seenColor.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(g_fake.seenColor.Flags, DWORD(CC_RGBINIT | CC_ANYCOLOR | CC_PREVENTFULLOPEN));

    g_fake.confirm = false;
    EXPECT_EQ(Run("Folder", {Int(1)}), "|");
}

TEST_F(WindowsProgramTest, DateFromTheCalendar)
{
    // The answer must be in place before Date is called, since the dialog opens and closes inside
    // that call. The cell is looked up by its day, because its place in the grid depends on the
    // month shown. The cast is unchecked, so the window passed in has to be the calendar.
    Answer([](HWND window) {
        SWndDate* calendar = static_cast<SWndDate*>(SWnd::FromHandle(window));
        MouseEventRecord record = {65, 3, 3, 0, 0};
        calendar->SendMessage(SCM_MEDIA, reinterpret_cast<WPARAM>(calendar->GetCell(calendar->FindDayCell(20))),
                              reinterpret_cast<LPARAM>(&record));
    });
    EXPECT_EQ(Run("Date"), "1");
    EXPECT_EQ(Run("ChosenDate"), "2025-06-20");

    Answer([](HWND window) { SendMessageA(window, SWM_MODAL_ESCAPE, 0, 0); });
    EXPECT_EQ(Run("Date"), "0");
    // The choice of 2025-06-20 made above must not survive the cancelled dialog. Today is written
    // in the same year-month-day form that ChosenDate answers.
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[16];
    snprintf(today, sizeof today, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    EXPECT_EQ(Run("ChosenDate"), today) << "a cancelled choice leaves today";
}

}  // namespace
