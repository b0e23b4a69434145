// The display settings dialog: which adapter modes it offers and which row
// it starts on (a table over the pure filter), and modal runs answered by a
// helper thread that clicks, double-clicks or presses Escape, with the
// choice read back from the result and the registry.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DxSettingsModes.h"
#include "SDxSettings.h"
#include "SRegistry.h"
#include "SdkStartup.h"

namespace {

// One call of the filter: the sizes are width and height pairs, kept lists the expected survivors
// in their original order, and defaultRow is an index into kept, or -1 when nothing survives.
struct FilterCase {
    const char* name;
    std::vector<std::pair<int, int>> modes;
    int desktopWidth, desktopHeight;
    bool sameAspect;
    std::vector<std::pair<int, int>> kept;
    int defaultRow;
};

TEST(DxSettingsModesTest, FilterKeepsUsableModesAndPicksTheDefault)
{
    // 1280x720 has the 16:9 shape of 1920x1080 and 1280x1024 is 5:4, so only the first survives
    // with sameAspect. 640x400 is dropped with either setting while 640x480 stays. The default is
    // the first kept mode at least 800 wide: in the third case rows 0 and 1 are 640 and 720 wide,
    // so it is row 2.
    const FilterCase cases[] = {
        {"same aspect on 1920x1080", {{640, 400}, {1280, 720}, {1280, 1024}}, 1920, 1080, true, {{1280, 720}}, 0},
        {"any aspect on 1920x1080", {{640, 400}, {1280, 720}, {1280, 1024}}, 1920, 1080, false,
         {{1280, 720}, {1280, 1024}}, 0},
        {"first mode 800 wide", {{640, 480}, {720, 576}, {800, 600}, {1024, 768}}, 1024, 768, false,
         {{640, 480}, {720, 576}, {800, 600}, {1024, 768}}, 2},
        {"none 800 wide: the last", {{640, 480}, {720, 576}}, 1024, 768, false, {{640, 480}, {720, 576}}, 1},
        {"nothing kept", {{320, 200}, {640, 400}}, 1024, 768, false, {}, -1},
        {"Xvfb's one mode", {{1280, 1024}}, 1280, 1024, true, {{1280, 1024}}, 0},
    };
    for (const FilterCase& c : cases) {
        SArray<int> modes, kept;
        for (auto& m : c.modes)
            modes.Add(PackDisplaySize(m.first, m.second));
        int row = FilterDisplayModes(modes, c.desktopWidth, c.desktopHeight, c.sameAspect, &kept);
        EXPECT_EQ(c.defaultRow, row) << c.name;
        // The counts must agree before the loop, since it runs over the filter's result and
        // indexes the expected list with the same i.
        ASSERT_EQ((int)c.kept.size(), kept.GetCount()) << c.name;
        for (int i = 0; i < kept.GetCount(); i++)
            EXPECT_EQ(PackDisplaySize(c.kept[i].first, c.kept[i].second), kept.Get(i)) << c.name << " " << i;
    }
}

// A row's text is the only carrier of its size here, so what DisplayModeRow writes must be parsed
// back exactly. The ratio is reduced: 1920 and 1080 share the factor 120, which gives 16/9.
TEST(DxSettingsModesTest, RowsReadBackAsTheirSizes)
{
    EXPECT_STREQ("1920x1080 (16/9)", DisplayModeRow(1920, 1080, false).GetBuffer());
    EXPECT_STREQ("1280x1024 (5/4) CURRENT", DisplayModeRow(1280, 1024, true).GetBuffer());
    for (int i = 0; i < DX_WINDOW_SIZE_COUNT; i++) {
        int h;
        int w = GetWindowSize(i, &h);
        int pw, ph;
        std::string row = DisplayModeRow(w, h, false).GetBuffer();
        EXPECT_NE(std::string::npos, row.find("(16/9)")) << row;
        ASSERT_TRUE(ParseDisplayModeRow(row.c_str(), &pw, &ph)) << row;
        EXPECT_EQ(w, pw);
        EXPECT_EQ(h, ph);
    }
    // Each text lacks something: the width, the height, the x between them, or digits where the
    // width belongs. A well-formed ratio at the end does not rescue "abcx600 (4/3)".
    const char* bad[] = {"", "x", "800", "800x", "x600", "abcx600 (4/3)", "800y600"};
    for (const char* text : bad) {
        int w, h;
        EXPECT_FALSE(ParseDisplayModeRow(text, &w, &h)) << text;
    }
    SArray<int> kept;
    kept.Add(PackDisplaySize(800, 600));
    kept.Add(PackDisplaySize(1024, 768));
    EXPECT_EQ(1, FindDisplayMode(kept, PackDisplaySize(1024, 768), 0));
    // A stored mode the adapter no longer offers: the default row.
    EXPECT_EQ(0, FindDisplayMode(kept, PackDisplaySize(1600, 1200), 0));
}

// The fixture deletes this key before and after each test, so no choice remembered by one test can
// select a row in another.
const char* const kKey = "Software\\MivokaTests\\DxSettings";
// This is both the caption given to the dialog and the text by which the helper thread finds its
// window, so the two must stay the same.
const char* const kTitle = "Settings Test";

// Polls for up to 200 * 25 ms = 5 seconds. A window that exists but is not yet visible is not
// accepted, and nullptr means the dialog never appeared.
HWND WaitForDialog()
{
    for (int i = 0; i < 200; i++) {
        HWND window = FindWindowA(nullptr, kTitle);
        if (window && IsWindowVisible(window))
            return window;
        Sleep(25);
    }
    return nullptr;
}

enum UserAnswer { CLICK_FULL, CLICK_WINDOW, DOUBLE_CLICK_WINDOW_ROW_4, ENTER, ESCAPE };

// LB_GETCURSEL answers -1 when no row is selected, so -2 can only mean that the helper never got
// to ask.
struct Seen {
    int fullRow = -2;
    int windowRow = -2;
    std::string caption;
};

// Answers the dialog from another thread, as a user would.
void AnswerDialog(UserAnswer how, Seen* seen)
{
    HWND window = WaitForDialog();
    if (!window)
        return;
    HWND fullList = GetDlgItem(window, SDxSettings::FULL_SCREEN_LIST_ID);
    HWND windowList = GetDlgItem(window, SDxSettings::WINDOW_LIST_ID);
    // SendMessage returns only after the dialog's thread has handled the message, so both rows are
    // known before the answer is posted and the dialog can close.
    seen->fullRow = (int)SendMessageA(fullList, LB_GETCURSEL, 0, 0);
    seen->windowRow = (int)SendMessageA(windowList, LB_GETCURSEL, 0, 0);
    char caption[64] = "";
    GetWindowTextA(window, caption, sizeof caption);
    seen->caption = caption;
    switch (how) {
    case CLICK_FULL:
    case CLICK_WINDOW: {
        int id = how == CLICK_FULL ? SDxSettings::FULL_SCREEN_BUTTON_ID : SDxSettings::WINDOW_BUTTON_ID;
        // This is the message a button sends to its parent: the control id in the low word, the
        // notification in the high word and the button's handle in lParam. Posting it lets the
        // helper finish without waiting for the dialog to close.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(window, id));
        break;
    }
    case DOUBLE_CLICK_WINDOW_ROW_4:
        // LB_SETCURSEL sends the parent no LBN_SELCHANGE, so it is the double-click posted
        // afterwards that confirms the row.
        SendMessageA(windowList, LB_SETCURSEL, 4, 0);
        PostMessageA(windowList, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
        break;
    case ENTER:
        // The key is posted to a list and not to the dialog, so the dialog has to turn a key meant
        // for one of its controls into an answer.
        PostMessageA(fullList, WM_KEYDOWN, VK_RETURN, 0);
        break;
    case ESCAPE:
        PostMessageA(fullList, WM_KEYDOWN, VK_ESCAPE, 0);
        break;
    }
}

class DxSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        SRegistry::DeleteKey(HKEY_CURRENT_USER, kKey);
    }
    void TearDown() override
    {
        SRegistry::DeleteKey(HKEY_CURRENT_USER, kKey);
        UninitSdk();
    }

    // The helper must be started first because Ask does not return until the dialog is answered.
    // It is joined before Run returns, so the caller can read seen without a lock.
    bool Run(UserAnswer how, DxDisplaySettings* result, Seen* seen, const char* key = kKey)
    {
        std::thread user(AnswerDialog, how, seen);
        SDxSettings settings;
        bool answered = settings.Ask(kTitle, *result, key, false);
        user.join();
        return answered;
    }

    int Stored(const char* name) { return SRegistry::ReadInt(HKEY_CURRENT_USER, kKey, name); }
};

TEST_F(DxSettingsDialogTest, ButtonsConfirmTheirModeAndRememberIt)
{
    DxDisplaySettings result;
    Seen seen;
    ASSERT_TRUE(Run(CLICK_FULL, &result, &seen));
    EXPECT_EQ("Settings Test", seen.caption);
    // Row 0 is the display's one mode, 1280x1024, which the full-screen button then confirms
    // without a selection having been made.
    EXPECT_EQ(0, seen.fullRow);
    // Without a stored size the third window row.
    EXPECT_EQ(2, seen.windowRow);
    EXPECT_TRUE(result.full);
    EXPECT_EQ(1280, result.width);
    EXPECT_EQ(1024, result.height);
    EXPECT_TRUE(result.lights);
    EXPECT_TRUE(result.shaders);
    EXPECT_EQ(PackDisplaySize(1280, 1024), Stored("DxResFull"));
    // The lights setting is stored inverted: result.lights is true, so DxNoLights is 0.
    EXPECT_EQ(0, Stored("DxNoLights"));

    // Nobody touches the window list, so its starting row 2 is what gets confirmed, 1024x576. The
    // two sizes are stored under separate names.
    DxDisplaySettings windowed;
    ASSERT_TRUE(Run(CLICK_WINDOW, &windowed, &seen));
    EXPECT_FALSE(windowed.full);
    EXPECT_EQ(1024, windowed.width);
    EXPECT_EQ(576, windowed.height);
    EXPECT_EQ(PackDisplaySize(1024, 576), Stored("DxResWindow"));
}

TEST_F(DxSettingsDialogTest, DoubleClickInTheWindowListConfirmsThatSize)
{
    // 1280x720 is row 4 of the window list, so the dialog must start on the same row that the
    // helper later double-clicks.
    SRegistry::WriteInt(HKEY_CURRENT_USER, kKey, "DxResWindow", PackDisplaySize(1280, 720));
    DxDisplaySettings result;
    Seen seen;
    ASSERT_TRUE(Run(DOUBLE_CLICK_WINDOW_ROW_4, &result, &seen));
    // The stored size's row was selected at the start.
    EXPECT_EQ(4, seen.windowRow);
    EXPECT_FALSE(result.full);
    EXPECT_EQ(1280, result.width);
    EXPECT_EQ(720, result.height);
}

TEST_F(DxSettingsDialogTest, EnterConfirmsFullScreen)
{
    DxDisplaySettings result;
    Seen seen;
    ASSERT_TRUE(Run(ENTER, &result, &seen));
    EXPECT_TRUE(result.full);
    EXPECT_EQ(1280, result.width);
}

TEST_F(DxSettingsDialogTest, EscapeWritesNothing)
{
    DxDisplaySettings result;
    // A value no mode could have shows that a cancelled dialog leaves the caller's settings alone.
    result.width = 7;
    Seen seen;
    EXPECT_FALSE(Run(ESCAPE, &result, &seen));
    EXPECT_EQ(7, result.width);
    HKEY key = nullptr;
    // SetUp removed the key, so being unable to open it proves that the dialog did not create it,
    // not even empty.
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key));
}

TEST_F(DxSettingsDialogTest, WithoutAKeyNothingIsRemembered)
{
    DxDisplaySettings result;
    Seen seen;
    // An empty key name turns off remembering but not the dialog itself: the answer still arrives,
    // and kKey must not appear as a fallback.
    ASSERT_TRUE(Run(CLICK_WINDOW, &result, &seen, ""));
    EXPECT_EQ(1024, result.width);
    HKEY key = nullptr;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key));
}

}  // namespace
