// Dialogs and buttons through the engine: a fixture program makes a dialog
// and a button, and the test drives them with window messages as the
// system would send them.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "PObjDialog.h"
#include "ProgramTestSupport.h"
#include "SWnd.h"
#include "SdkStartup.h"

using namespace scripthost;

namespace {

class ControlsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\controls")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        ASSERT_EQ(1, Number("MakeDialog")) << host.Errors();
        ASSERT_EQ(1, Number("MakeButton")) << host.Errors();
        dialog = (HWND)(intptr_t)Number("Handle", {Int(0)});
        button = (HWND)(intptr_t)Number("Handle", {Int(1)});
        ASSERT_TRUE(IsWindow(dialog) && IsWindow(button));
    }

    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    std::string Answer(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer() ? got.GetString().GetBuffer() : "";
    }

    long long Number(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetInteger();
    }

    scripthost::ScriptHost host;
    HWND dialog = nullptr;
    HWND button = nullptr;
};

TEST_F(ControlsProgramTest, ButtonClickRunsTheHandlerThatChangesMemberAndCaption)
{
    Answer("ClearLog");
    SendMessageA(button, BM_CLICK, 0, 0);
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(2, host.Member("clicks").GetInteger()) << host.Errors();
    char caption[64] = "";
    GetWindowTextA(button, caption, sizeof(caption));
    EXPECT_STREQ("Done 2", caption);
    // The second click: press, the SDK's click, release, then the button's
    // own click notification (the first one's press was forgotten when the
    // button took the focus).
    std::string log = Answer("Log");
    size_t press = log.rfind("BtnButton9,0,0,");
    ASSERT_NE(std::string::npos, press) << log;
    EXPECT_NE(std::string::npos, log.find("BtnButton33,0,0,", press)) << log;
    EXPECT_NE(std::string::npos, log.find("BtnButton17,0,0,", press)) << log;
    EXPECT_EQ('c', log.back()) << log;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ControlsProgramTest, ControlMembersOverAButton)
{
    programtest::ExpectResults(host, {
        {"ButtonMembers", {},
         Text("110,20,120,70 10,20 110x50 Go2 Stop110 4294967295 10,20 110x50 50,60,30x70 80x25 tip 1 01 2")},
        {"Styles", {}, Text("WS_VISIBLE |||0|1")},
    });
}

TEST_F(ControlsProgramTest, DialogMembersAndTheNameWithoutWindow)
{
    programtest::ExpectResults(host, {
        {"DialogMembers", {}, Text("Main010|main|Renamed|300x200|10two75,0|300x200")},
    });
}

TEST_F(ControlsProgramTest, MembersOfObjectsWithoutWindowDoNothing)
{
    // Without the check options of the diagnostic build's defaults the
    // members answer their empty values.
    host.SetOptions(0);
    programtest::ExpectResults(host, {
        {"NoWindow", {}, Text("00|0")},
        {"CreateTwice", {}, Int(0)},
    });
}

// Each message the dialog window turns into an event, with its arguments.
TEST_F(ControlsProgramTest, DialogMessagesBecomeEvents)
{
    struct Case {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
        const char* want;
    };
    const Case cases[] = {
        {WM_SETFOCUS, 0, 0, "Focus0;"},
        {WM_KILLFOCUS, 0, 0, "Focus1;"},
        {WM_KEYDOWN, 'A', 0, "Key65;"},
        {SWM_KEY_DOWN, VK_F2, 0, "KeyChild113;"},
        {WM_TIMER, 5, 0, "T5"},
        {SWM_MOUSE_ENTER, 0, MAKELPARAM(3, 4), "Enter3,4;"},
        {SWM_MOUSE_LEAVE, 0, 0, "Exit;"},
        {WM_RBUTTONDBLCLK, 0, MAKELPARAM(7, -2), "Button68,7,-2,"},
        {WM_MBUTTONDOWN, 0, MAKELPARAM(1, 1), "Button10,1,1,"},
        {SWM_LCLICK, 0, MAKELPARAM(2, 3), "Button33,2,3,"},
        {SWM_MAXIMIZED, 0, 0, "Max;"},
        {SWM_MINIMIZED, 0, 0, "Min;"},
        {SWM_RESTORED, 0, 0, "Restore;"},
        {SWM_PARENT_RESIZED, 0, 0, "ParentSize;"},
        {SCM_MENU, 0, 0x1234, "Menu4660;"},
        {WM_QUERYENDSESSION, 0, 0, "Shutdown;"},
        {SWM_DRAG_START, 0, MAKELPARAM(5, 6), "BeginMove5,6;"},
        {SWM_DRAG_END, 0, 0, "EndMove;"},
    };
    for (const Case& c : cases) {
        Answer("ClearLog");
        SendMessageA(dialog, c.msg, c.wParam, c.lParam);
        EXPECT_EQ(0u, Answer("Log").find(c.want)) << "message 0x" << std::hex << c.msg << ": " << Answer("Log");
    }
    Answer("PostTask");
    EXPECT_EQ(std::string::npos, Answer("Log").find("k3")) << "a task runs after the handler that posted it";
    EXPECT_TRUE(programtest::PumpUntil([&] { return Answer("Log").find("k3,-2") != std::string::npos; })) << Answer("Log");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ControlsProgramTest, ButtonNotificationsReachTheButtonOnlyFromALiveChild)
{
    SWnd* window = SWnd::FromHandle(button);
    ASSERT_NE(nullptr, window);
    MouseEventRecord record = {33, 4, 5, 104, 205};
    Answer("ClearLog");
    SendMessageA(dialog, SCM_BUTTON, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ("BtnButton33,4,5,104,205;", Answer("Log"));

    // A pointer that is no child control of the dialog is never read.
    Answer("ClearLog");
    SWnd* dialogWindow = SWnd::FromHandle(dialog);
    SendMessageA(dialog, SCM_BUTTON + 1, reinterpret_cast<WPARAM>(dialogWindow), 0);
    SendMessageA(dialog, SCM_BUTTON + 1, reinterpret_cast<WPARAM>(&record), 0);
    SendMessageA(dialog, SCM_BUTTON + 1, 0, 0);
    EXPECT_EQ("", Answer("Log"));
    EXPECT_EQ(0, host.Member("clicks").GetInteger());
}

TEST_F(ControlsProgramTest, ModalLoopsReturnTheirResult)
{
    // Ended by a handler: EndModal from a timer event.
    EXPECT_EQ(7, Number("Modal", {Int(1), Int(0)})) << host.Errors();
    EXPECT_TRUE(IsWindow(dialog)) << "the window is hidden, not destroyed";
    EXPECT_FALSE(IsWindowVisible(dialog));
    // Ended through the Escape path by Close, which the modal window turns
    // into Cancel.
    EXPECT_EQ(-1, Number("Modal", {Int(2), Int(0)})) << host.Errors();
    EXPECT_EQ(-1, Number("Modal", {Int(3), Int(0)})) << host.Errors();
    // Refused by OnModal: at once, with 0.
    EXPECT_EQ(0, Number("Modal", {Int(0), Int(-1)})) << host.Errors();
    EXPECT_EQ(0, host.App().GetModalLoopCount());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A timer of the test's own sends the dialog what the user's Escape key or
// close box would while the script's modal loop runs.
UINT g_sendMessage = 0;
HWND g_target = nullptr;

void CALLBACK SendToDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    SendMessageA(g_target, g_sendMessage, 0, 0);
}

TEST_F(ControlsProgramTest, EscapeAndCloseBoxEndTheModalLoopAsCancel)
{
    struct Case {
        UINT msg;
        int cancelAnswer;
        long long want;
    };
    // A refused Cancel keeps the dialog open for Escape; the close box ends
    // the loop whatever OnCancel answers, so the owner is never left
    // disabled behind a hidden window.
    const Case cases[] = {
        {SWM_MODAL_ESCAPE, 0, -1},
        {WM_CLOSE, 0, -1},
        {WM_CLOSE, -1, -1},
    };
    for (const Case& c : cases) {
        host.Call("ClearLog");
        g_target = dialog;
        g_sendMessage = c.msg;
        SetTimer(nullptr, 0, 50, SendToDialog);
        EXPECT_TRUE(host.Call("SetCancelAnswer", {Int(c.cancelAnswer)}));
        EXPECT_EQ(c.want, Number("Modal", {Int(0), Int(0)})) << "message 0x" << std::hex << c.msg;
        EXPECT_NE(std::string::npos, Answer("Log").find("x")) << "OnCancel fired: " << Answer("Log");
    }
}

TEST_F(ControlsProgramTest, CloseOfAModelessDialogAsksOnDestroy)
{
    EXPECT_EQ(0, Number("CloseDialog", {Int(-1)})) << "CANCEL keeps the window";
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(1, Number("CloseDialog", {Int(0)}));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(IsWindow(button)) << "the button goes with its dialog";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ControlsProgramTest, AHandlerDeletesItsOwnDialog)
{
    ASSERT_EQ(1, Number("MakeTemp")) << host.Errors();
    EXPECT_TRUE(programtest::PumpUntil([&] { return Answer("Log").find("gone") != std::string::npos; })) << Answer("Log");
    // The window goes once its message has returned.
    DWORD until = GetTickCount() + 200;
    programtest::PumpUntil([&] { return GetTickCount() > until; });
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ControlsProgramTest, WindowFindersAnswerForScriptWindows)
{
    programtest::ExpectResults(host, {{"Finders", {}, Text("Main|Go|1|no dialog|no control")}});
    EXPECT_EQ(PObjDialog::FromHandle(dialog), SWnd::FromHandle(dialog)->GetOwner());
    EXPECT_EQ(nullptr, PObjDialog::FromHandle(button));
    EXPECT_EQ(nullptr, PObjDialog::FromHandle(GetDesktopWindow()));
}

}  // namespace
