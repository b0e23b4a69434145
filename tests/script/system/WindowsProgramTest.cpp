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

#if MIVOKA_DIAGNOSTIC

using namespace scripthost;

namespace {

// What the replaced system dialogs saw and what they answer.
struct FakeDialogs {
    bool confirm = true;
    std::string fileBuffer;  // copied into the dialog's name buffer
    OPENFILENAMEA seenFile = {};
    std::string seenFilter;
    std::string seenFolder;
    std::string seenTitle;
    LOGFONTA seenFont = {};
    LOGFONTA answerFont = {};
    INT answerPoints = 0;
    CHOOSECOLORA seenColor = {};
    COLORREF answerColor = 0;
    std::string folder;
};
FakeDialogs g_fake;

BOOL WINAPI FakeFileDialog(OPENFILENAMEA* dialog)
{
    g_fake.seenFile = *dialog;
    g_fake.seenFilter.clear();
    for (const char* p = dialog->lpstrFilter; p && *p; p += strlen(p) + 1)
        g_fake.seenFilter += std::string(p) + '|';
    g_fake.seenFolder = dialog->lpstrInitialDir ? dialog->lpstrInitialDir : "(none)";
    g_fake.seenTitle = dialog->lpstrTitle ? dialog->lpstrTitle : "(none)";
    if (!g_fake.confirm)
        return FALSE;
    memcpy(dialog->lpstrFile, g_fake.fileBuffer.data(), g_fake.fileBuffer.size());
    return TRUE;
}

BOOL WINAPI FakeFontDialog(CHOOSEFONTA* dialog)
{
    g_fake.seenFont = *dialog->lpLogFont;
    if (!g_fake.confirm)
        return FALSE;
    *dialog->lpLogFont = g_fake.answerFont;
    dialog->iPointSize = g_fake.answerPoints;
    return TRUE;
}

BOOL WINAPI FakeColorDialog(CHOOSECOLORA* dialog)
{
    g_fake.seenColor = *dialog;
    if (!g_fake.confirm)
        return FALSE;
    dialog->rgbResult = g_fake.answerColor;
    return TRUE;
}

PIDLIST_ABSOLUTE WINAPI FakeFolderDialog(BROWSEINFOA* dialog)
{
    g_fake.seenTitle = dialog->lpszTitle ? dialog->lpszTitle : "(none)";
    if (!g_fake.confirm)
        return nullptr;
    return ILCreateFromPathA(g_fake.folder.c_str());
}

// Runs act on the thread's modal SDK window from a timer, once the window's
// own loop runs.
void (*g_act)(HWND window);

BOOL CALLBACK FindModal(HWND window, LPARAM found)
{
    SWnd* object = SWnd::FromHandle(window);
    if (object && object->IsModal()) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK ActOnModal(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindModal, reinterpret_cast<LPARAM>(&found));
    if (found)
        g_act(found);
}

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
        g_fake = FakeDialogs();
        SSelectorDialogs fakes = {FakeFileDialog, FakeFileDialog, FakeFontDialog, FakeColorDialog,
                                  FakeFolderDialog};
        SetSelectorDialogs(&fakes);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\windows")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    void TearDown() override
    {
        host.Stop();
        SetSelectorDialogs(nullptr);
        UninitSdk();
    }

    std::string Answer(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer();
    }

    HMENU MenuOf(const char* member)
    {
        PObjMenu* object = reinterpret_cast<PObjMenu*>((intptr_t)host.Member(member).GetInteger());
        return object && object->Menu() ? object->Menu()->GetHandle() : nullptr;
    }

    ScriptHost host;
};

TEST_F(WindowsProgramTest, MenusBuiltAndQueried)
{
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
    ASSERT_EQ(Answer("BuildAndQuery").substr(0, 2), "10");
    ASSERT_EQ(Answer("ChildMenus"), "111 100 6-1Sub");
    HMENU menu = MenuOf("menu");
    HMENU child = MenuOf("child");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(child, nullptr);
    SendMessageA(GetAppWindowHandle(), WM_MENUCOMMAND, 2, reinterpret_cast<LPARAM>(menu));
    SendMessageA(GetAppWindowHandle(), WM_MENUCOMMAND, 1, reinterpret_cast<LPARAM>(child));
    EXPECT_EQ(Answer("Chosen"), "2:20 1:2 ");

    SetTimer(nullptr, 0, 50, CloseMenu);
    EXPECT_EQ(Answer("Popup"), "1") << "a pop-up menu shows and closes";
}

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
        ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\windows")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        fresh.App().SetOptions(c.options);
        EXPECT_FALSE(fresh.Call(c.function)) << c.function;
        ASSERT_EQ(1, fresh.ErrorCount()) << c.function << ": " << fresh.Errors();
        EXPECT_EQ(c.code, fresh.ErrorCode(0)) << c.function;
    }
}

TEST_F(WindowsProgramTest, FilesToOpenAndToSave)
{
    g_fake.fileBuffer = std::string("C:\\pics\\a.png\0", 15);
    struct Case {
        const char* filter;
        int index;
        DWORD wantIndex;
        const char* wantFilter;
    } cases[] = {
        {"Images|*.bmp;*.png|All|*.*", 1, 2, "Images|*.bmp;*.png|All|*.*|"},
        {"Images|*.bmp;*.png|All|*.*", 2, 1, "Images|*.bmp;*.png|All|*.*|"},
        {"Images|*.bmp;*.png|All|*.*", -1, 1, "Images|*.bmp;*.png|All|*.*|"},
        {"Text|*.txt|Other", 0, 1, "Text|*.txt|"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer("OpenOne", {Text(c.filter), Int(c.index)}), "11|C:\\pics\\a.png") << c.filter;
        EXPECT_EQ(g_fake.seenFile.nFilterIndex, c.wantIndex) << c.filter << " " << c.index;
        EXPECT_EQ(g_fake.seenFilter, c.wantFilter) << c.filter;
        EXPECT_EQ(g_fake.seenFolder, "(none)");
        EXPECT_EQ(g_fake.seenFile.Flags & OFN_ALLOWMULTISELECT, 0u);
    }

    g_fake.fileBuffer = std::string("C:\\dir\0one.txt\0two.txt\0\0", 24);
    EXPECT_EQ(Answer("OpenMany"), "12 2 x|y|C:\\dir\\one.txt|C:\\dir\\two.txt");
    EXPECT_EQ(g_fake.seenFolder, "C:\\start");
    EXPECT_EQ(g_fake.seenTitle, "Pick");
    EXPECT_NE(g_fake.seenFile.Flags & OFN_ALLOWMULTISELECT, 0u);

    g_fake.fileBuffer = std::string("C:\\out.txt\0", 11);
    EXPECT_EQ(Answer("SaveOne"), "1|C:\\out.txt");
    EXPECT_EQ(g_fake.seenTitle, "Save as");
    EXPECT_EQ(g_fake.seenFile.nFilterIndex, 1u);
    EXPECT_NE(g_fake.seenFile.Flags & OFN_OVERWRITEPROMPT, 0u);

    g_fake.confirm = false;
    EXPECT_EQ(Answer("OpenOne", {Text("All|*.*"), Int(0)}), "00|") << "a cancelled dialog empties the list";
    EXPECT_EQ(Answer("SaveOne"), "0|");
}

TEST_F(WindowsProgramTest, FolderFontAndColours)
{
    g_fake.folder = testpaths::TempDir();
    std::string folder = g_fake.folder.back() == '\\' ? g_fake.folder : g_fake.folder + "\\";
    EXPECT_EQ(Answer("Folder", {Int(0)}), folder + "|" + folder);
    EXPECT_EQ(g_fake.seenTitle, "Where");

    g_fake.answerFont.lfWeight = FW_BOLD;
    strcpy(g_fake.answerFont.lfFaceName, "Courier New");
    g_fake.answerPoints = 105;
    EXPECT_EQ(Answer("Font"), "1Courier New10,1");
    EXPECT_STREQ(g_fake.seenFont.lfFaceName, "Arial");
    EXPECT_EQ(g_fake.seenFont.lfWeight, FW_BOLD);
    EXPECT_TRUE(g_fake.seenFont.lfItalic);

    g_fake.answerColor = RGB(10, 20, 30);
    EXPECT_EQ(Answer("Colors"), "1000 1110,20,30 0") << "black before any choice; no system colour without an owner";
    EXPECT_EQ(g_fake.seenColor.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(g_fake.seenColor.Flags, DWORD(CC_RGBINIT | CC_ANYCOLOR | CC_PREVENTFULLOPEN));

    g_fake.confirm = false;
    EXPECT_EQ(Answer("Folder", {Int(1)}), "|");
}

TEST_F(WindowsProgramTest, DateFromTheCalendar)
{
    g_act = [](HWND window) {
        SWndDate* calendar = static_cast<SWndDate*>(SWnd::FromHandle(window));
        MouseEventRecord record = {65, 3, 3, 0, 0};
        calendar->SendMessage(SCM_MEDIA, reinterpret_cast<WPARAM>(calendar->GetCell(calendar->FindDayCell(20))),
                              reinterpret_cast<LPARAM>(&record));
    };
    SetTimer(nullptr, 0, 20, ActOnModal);
    EXPECT_EQ(Answer("Date"), "1");
    EXPECT_EQ(Answer("ChosenDate"), "2025-06-20");

    g_act = [](HWND window) { SendMessageA(window, SWM_MODAL_ESCAPE, 0, 0); };
    SetTimer(nullptr, 0, 20, ActOnModal);
    EXPECT_EQ(Answer("Date"), "0");
    SYSTEMTIME now;
    GetLocalTime(&now);
    char today[16];
    snprintf(today, sizeof today, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    EXPECT_EQ(Answer("ChosenDate"), today) << "a cancelled choice leaves today";
}

}  // namespace

#endif  // MIVOKA_DIAGNOSTIC
