// The tray icon against a fake shell: what it is told to add, change and
// remove, with which record, and the button reports the parent receives for
// the shell's callbacks.
#include "STrayIcon.h"

#include "SdkStartup.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Holds copies of the fields, not the pointer, so a test can still check the first call after
// later ones have come in.
struct ShellCall {
    DWORD message;
    DWORD size;
    UINT flags;
    bool hasIcon;
    std::string tip;
    UINT callback;
    UINT id;
};

std::vector<ShellCall> g_calls;
// The globals exist because the shell hook is a plain function with no context argument. SetUp
// resets both, so a test may end with this still true.
bool g_refuse = false;

BOOL FakeShell(DWORD message, NOTIFYICONDATAA* data)
{
    // The call is recorded before the answer is chosen, so refused calls show up in the list as
    // well.
    g_calls.push_back({message, data->cbSize, data->uFlags, data->hIcon != nullptr, data->szTip,
                       data->uCallbackMessage, data->uID});
    return g_refuse ? FALSE : TRUE;
}

std::string Messages()
{
    // Each call adds one word and a trailing space, so an add followed by a delete reads "add
    // delete ", and expected texts must end in a space too.
    std::string text;
    for (const ShellCall& call : g_calls)
        text += call.message == NIM_ADD ? "add " : call.message == NIM_MODIFY ? "modify " : call.message == NIM_DELETE ? "delete " : "? ";
    return text;
}

// The parent: writes down every report code it receives.
class Parent : public SWnd {
public:
    std::string codes;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == STRAY_BUTTON) {
            const MouseEventRecord* record = reinterpret_cast<const MouseEventRecord*>(lParam);
            codes += std::to_string(record->code) + " ";
            // Copied by value so that a test can look at the record after the handler has
            // returned.
            lastRecord = *record;
            sender = reinterpret_cast<STrayIcon*>(wParam);
            return 0;
        }
        return SWnd::OnMessage(msg, wParam, lParam);
    }
    MouseEventRecord lastRecord = {};
    STrayIcon* sender = nullptr;
};

void Pump()
{
    // The null window takes messages for every window of this thread, and PeekMessageA returns at
    // once when the queue is empty, so this ends instead of waiting for more.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class TrayIconTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        g_calls.clear();
        g_refuse = false;
        // The fake has to be in place before a test creates an icon. Icons are locals of the test
        // body, so they are destroyed before TearDown puts the null function back, and their
        // deletes still land in g_calls.
        SetTrayNotifyFunction(FakeShell);
        RECT rect = {0, 0, 50, 50};
        ASSERT_TRUE(parent.Create(WS_POPUP, "", 0, &rect, nullptr, nullptr, 0, nullptr));
        icon = LoadIcon(nullptr, IDI_APPLICATION);
    }
    void TearDown() override
    {
        parent.Destroy();
        SetTrayNotifyFunction(nullptr);
        UninitSdk();
    }

    Parent parent;
    HICON icon = nullptr;
};

}  // namespace

TEST_F(TrayIconTest, CreateShowsWithTheWholeRecord)
{
    STrayIcon tray;
    EXPECT_FALSE(tray.Create(nullptr, icon, "tip", true)) << "an icon needs a parent";
    // The two marked characters pin the cut. The record keeps 63 characters, so 'E' at index 62 is
    // the last one expected and 'Z' at index 63 is the first one dropped.
    std::string longTip(100, 'x');
    longTip[62] = 'E';
    longTip[63] = 'Z';
    ASSERT_TRUE(tray.Create(parent.GetHandle(), icon, longTip.c_str(), true));
    ASSERT_EQ(g_calls.size(), 1u) << Messages();
    const ShellCall& add = g_calls[0];
    EXPECT_EQ(add.message, DWORD(NIM_ADD));
    EXPECT_EQ(add.size, DWORD(sizeof(NOTIFYICONDATAA)));
    EXPECT_EQ(add.flags, UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_TRUE(add.hasIcon);
    EXPECT_EQ(add.callback, STRAY_CALLBACK);
    EXPECT_EQ(add.id, STRAY_ICON_ID);
    EXPECT_EQ(add.tip, longTip.substr(0, 63));
    EXPECT_EQ(std::string(tray.GetText().GetBuffer()), longTip) << "the window keeps the whole text";
    EXPECT_TRUE(tray.IsShown());
    // The icon has a window of its own, which receives the callbacks but must not appear on
    // screen.
    EXPECT_FALSE(IsWindowVisible(tray.GetHandle()));
}

TEST_F(TrayIconTest, ShowAddsOnceAndChangesFollowOnlyWhileShown)
{
    STrayIcon tray;
    ASSERT_TRUE(tray.Create(parent.GetHandle(), nullptr, nullptr, false));
    EXPECT_TRUE(g_calls.empty()) << Messages();
    // Both changes are kept without a shell call and must turn up in the single add that follows.
    tray.SetIcon(icon);
    tray.SetText("hidden");
    EXPECT_TRUE(g_calls.empty()) << "nothing reaches the shell while hidden: " << Messages();

    EXPECT_TRUE(tray.Show(true));
    // Showing an icon that is already shown succeeds without a second add.
    EXPECT_TRUE(tray.Show(true));
    ASSERT_EQ(Messages(), "add ");
    EXPECT_TRUE(g_calls[0].hasIcon) << "the icon set while hidden";
    EXPECT_EQ(g_calls[0].tip, "hidden");

    tray.SetText("shown");
    tray.SetIcon(nullptr);
    EXPECT_EQ(Messages(), "add modify modify ");
    // A change names just the field it touches: the text alone here, the icon alone two lines
    // down, even when that icon is null.
    EXPECT_EQ(g_calls[1].flags, UINT(NIF_TIP));
    EXPECT_EQ(g_calls[1].tip, "shown");
    EXPECT_EQ(g_calls[2].flags, UINT(NIF_ICON));
    EXPECT_FALSE(g_calls[2].hasIcon);

    EXPECT_TRUE(tray.Show(false));
    EXPECT_FALSE(tray.IsShown());
    EXPECT_EQ(Messages(), "add modify modify delete ");
}

TEST_F(TrayIconTest, ShowAnswersWhatTheShellDid)
{
    STrayIcon tray;
    ASSERT_TRUE(tray.Create(parent.GetHandle(), icon, "t", false));
    // The shown state follows the shell's answer and not the request. A refused add leaves the
    // icon hidden, and the same call succeeds once the shell accepts.
    g_refuse = true;
    EXPECT_FALSE(tray.Show(true));
    EXPECT_FALSE(tray.IsShown());
    g_refuse = false;
    EXPECT_TRUE(tray.Show(true));
    g_refuse = true;
    EXPECT_FALSE(tray.Show(false));
    EXPECT_TRUE(tray.IsShown()) << "a refused delete leaves the icon";

    STrayIcon never;
    EXPECT_FALSE(never.Show(true)) << "no window";
    // Without a window the icon is not even stored, so the record still holds null.
    never.SetIcon(icon);
    EXPECT_EQ(never.GetIconData().hIcon, nullptr);
}

TEST_F(TrayIconTest, CallbacksReachTheParentAsButtonReports)
{
    STrayIcon tray;
    ASSERT_TRUE(tray.Create(parent.GetHandle(), icon, "t", true));
    // The expected codes are sums: 1 for left, 2 for middle and 4 for right, plus 8 for a press,
    // 16 and then 32 for a release, and 64 for a double click. A left press gives 8 + 1 = 9, and
    // its release gives 17 and 33. The release after a double click reports both codes again.
    // Moves, the wheel and the context menu report nothing.
    struct Case {
        std::vector<UINT> mouse;
        const char* want;
    } cases[] = {
        {{WM_LBUTTONDOWN, WM_LBUTTONUP}, "9 17 33 "},
        {{WM_RBUTTONDOWN, WM_RBUTTONUP}, "12 20 36 "},
        {{WM_MBUTTONDOWN, WM_MBUTTONUP}, "10 18 34 "},
        {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, "9 17 33 65 17 33 "},
        {{WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK}, "68 66 "},
        {{WM_MOUSEMOVE, WM_MOUSEWHEEL, WM_CONTEXTMENU}, ""},
    };
    for (const Case& c : cases) {
        parent.codes.clear();
        // Imitates the shell's callback, with the icon id in wParam and the mouse message in
        // lParam. Posted messages wait in the queue, so nothing is reported until Pump runs.
        for (UINT m : c.mouse)
            PostMessageA(tray.GetHandle(), STRAY_CALLBACK, STRAY_ICON_ID, m);
        Pump();
        EXPECT_EQ(parent.codes, c.want) << "first message " << std::hex << c.mouse[0];
    }
    EXPECT_EQ(parent.sender, &tray);
    // The last record comes from the middle double click, as the final row reports nothing. The
    // cursor must stay still between that report and this read.
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(parent.lastRecord.clientX, cursor.x);
    EXPECT_EQ(parent.lastRecord.screenY, cursor.y) << "the hidden window lies at the screen origin";
}

TEST_F(TrayIconTest, DestroyingRemovesTheIcon)
{
    {
        // The inner block ends the object's life without a Destroy call, so the delete must come
        // from the destructor.
        STrayIcon tray;
        ASSERT_TRUE(tray.Create(parent.GetHandle(), icon, "t", true));
    }
    EXPECT_EQ(Messages(), "add delete ");

    g_calls.clear();
    STrayIcon tray;
    ASSERT_TRUE(tray.Create(parent.GetHandle(), icon, "t", true));
    tray.Destroy();
    EXPECT_FALSE(tray.IsShown());
    EXPECT_EQ(Messages(), "add delete ");
    // The object can be made again.
    ASSERT_TRUE(tray.Create(parent.GetHandle(), nullptr, nullptr, true));
    EXPECT_EQ(Messages(), "add delete add ");
}
