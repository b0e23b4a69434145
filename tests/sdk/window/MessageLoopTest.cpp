// The thread loop and the modal loop: how they end, the switch between
// waiting and polling, and modal operation of a window.
#include "MessageLoop.h"

#include <thread>

#include "RecordingWnd.h"
#include "SThreadWindows.h"
#include "SdkFixture.h"

namespace {

// The wParam picks the step: 0 switches to polling, 1 back to waiting, anything else quits.
const UINT kStep = WM_USER + 40;

// Steps the loops through a script of posted messages.
struct LoopDriver : RecordingWnd {
    // RunMessageLoop is given the address of this byte, so a step changes the loop's mode simply
    // by writing here: non-zero waits for messages, 0 polls and calls Idle.
    BYTE blocking = 1;
    int idleCalls = 0;
    int idleWhileBlocking = 0;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == kStep) {
            if (wParam == 0) {  // switch to polling; the idle hook posts the next step
                blocking = 0;
            } else if (wParam == 1) {  // back to waiting
                blocking = 1;
                // Posted and not carried out at once, so that the loop has to fetch one more
                // message in its waiting mode before the quit arrives.
                PostMessageA(GetHandle(), kStep, 2, 0);
            } else {
                PostQuitMessage(7);
            }
        }
        // The base class records the message, which is what Count(kStep) relies on.
        return RecordingWnd::OnMessage(msg, wParam, lParam);
    }

    // Static, because the loop takes a plain function and hands the driver back through the user
    // pointer.
    static void Idle(void* user)
    {
        auto* self = static_cast<LoopDriver*>(user);
        if (self->blocking)
            self->idleWhileBlocking++;
        // Compares for equality, so a further idle call would not post step 1 a second time.
        if (++self->idleCalls == 3)
            PostMessageA(self->GetHandle(), kStep, 1, 0);
    }
};

struct ModalWnd : RecordingWnd {
    // Stays 0 in tests that end the modal state in another way.
    UINT endWith = 0;  // a message that, when it arrives, ends the modal state
    int endResult = 0;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == endWith)
            EndModal(endResult);
        // The ending message still goes to the base class, so it is recorded like any other.
        return RecordingWnd::OnMessage(msg, wParam, lParam);
    }
};

// Takes a pending WM_QUIT out of the queue, where it would end the next loop run on this thread.
// Without one the returned message is all zero.
MSG TakeQuit()
{
    MSG msg = {};
    PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return msg;
}

}  // namespace

using MessageLoopTest = SdkTest;

// The script runs by itself: step 0 turns polling on, the third idle call posts step 1, step 1
// turns waiting on and posts step 2, and step 2 posts the quit that lets RunMessageLoop return.
// That makes three kStep messages and three idle calls.
TEST_F(MessageLoopTest, ThreadLoopSwitchesBetweenWaitingAndPolling)
{
    LoopDriver driver;
    ASSERT_TRUE(driver.CreatePopup());
    PostMessageA(driver.GetHandle(), kStep, 0, 0);
    RunMessageLoop(&driver.blocking, LoopDriver::Idle, &driver);
    EXPECT_EQ(driver.idleCalls, 3) << "idle only while polling";
    EXPECT_EQ(driver.idleWhileBlocking, 0);
    EXPECT_EQ(driver.Count(kStep), 3);
}

TEST_F(MessageLoopTest, ModalRunsUntilEndModal)
{
    RecordingWnd owner;
    ASSERT_TRUE(owner.CreatePopup(0, 0, 300, 300, nullptr, WS_POPUP | WS_VISIBLE));
    ModalWnd modal;
    ASSERT_TRUE(modal.CreatePopup(20, 20, 100, 100, owner.GetHandle(), WS_POPUP | WS_CAPTION));
    modal.endWith = WM_USER + 1;
    modal.endResult = 42;
    // Posted before DoModal, which does not return until the modal state ends; the message waits
    // in the queue for the modal loop.
    PostMessageA(modal.GetHandle(), WM_USER + 1, 0, 0);
    EXPECT_EQ(modal.DoModal(5, 6, false, nullptr, true), 42);
    const SeenMessage* start = modal.Last(SWM_MODAL_START);
    ASSERT_NE(start, nullptr);
    // The first two arguments of DoModal arrive as the parameters of the start message.
    EXPECT_EQ(start->wParam, 5u);
    EXPECT_EQ(start->lParam, 6);
    EXPECT_FALSE(modal.IsModal());
    EXPECT_FALSE(modal.IsVisible()) << "hidden at the end";
    EXPECT_TRUE(owner.IsEnabled()) << "the owner is enabled again";
}

TEST_F(MessageLoopTest, OwnerIsDisabledWhileModal)
{
    RecordingWnd owner, other;
    ASSERT_TRUE(owner.CreatePopup(0, 0, 300, 300, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(other.CreatePopup(0, 0, 300, 300, nullptr, WS_POPUP | WS_VISIBLE));
    struct Probe : ModalWnd {
        HWND owner = nullptr, other = nullptr;
        // Both start as the opposite of what the first run expects, so the checks fail if the
        // probe message never arrives. They have to be read inside the loop, since the windows are
        // enabled again once DoModal returns.
        bool ownerEnabled = true, otherEnabled = false;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            if (msg == WM_USER + 2) {
                ownerEnabled = IsWindowEnabled(owner) != 0;
                otherEnabled = IsWindowEnabled(other) != 0;
                EndModalOk();
            }
            return ModalWnd::OnMessage(msg, wParam, lParam);
        }
    } modal;
    ASSERT_TRUE(modal.CreatePopup(20, 20, 100, 100, owner.GetHandle(), WS_POPUP));
    modal.owner = owner.GetHandle();
    modal.other = other.GetHandle();
    PostMessageA(modal.GetHandle(), WM_USER + 2, 0, 0);
    EXPECT_EQ(modal.DoModal(0, 0, false, nullptr, false), 0);
    EXPECT_FALSE(modal.ownerEnabled);
    EXPECT_TRUE(modal.otherEnabled) << "not application-modal";
    EXPECT_TRUE(owner.IsEnabled());

    PostMessageA(modal.GetHandle(), WM_USER + 2, 0, 0);
    // The same window runs a second time. otherEnabled is still true from the first run, so a
    // false can only come from the new probe.
    modal.DoAppModal(0, 0, nullptr, false);
    EXPECT_FALSE(modal.otherEnabled) << "application-modal disables every top-level window";
    EXPECT_TRUE(other.IsEnabled());
}

// No message that would end a loop is posted here, so DoModal has to return 0 by itself in both
// cases: for a child window, and for a window that answers the start message with non-zero.
TEST_F(MessageLoopTest, ModalThatCannotRun)
{
    RecordingWnd owner, child;
    ASSERT_TRUE(owner.CreatePopup(0, 0, 300, 300, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(child.CreateChildAt(owner.GetHandle(), 0, 0, 10, 10));
    EXPECT_EQ(child.DoModal(0, 0, false, nullptr, false), 0);
    EXPECT_EQ(child.Count(SWM_MODAL_START), 0) << "a child window runs no loop";

    RecordingWnd refusing;
    ASSERT_TRUE(refusing.CreatePopup(0, 0, 50, 50, owner.GetHandle(), WS_POPUP));
    refusing.answers[SWM_MODAL_START] = 1;
    EXPECT_EQ(refusing.DoModal(0, 0, false, nullptr, false), 0);
    EXPECT_FALSE(refusing.IsModal());
    EXPECT_FALSE(refusing.IsVisible()) << "no loop ran, nothing was shown";
    EXPECT_TRUE(owner.IsEnabled()) << "re-enabled";
}

// While the window is modal, WM_CLOSE means cancel: DoModal returns -1 and the window is hidden
// but not destroyed. The message does not get as far as OnMessage.
TEST_F(MessageLoopTest, CloseOnModalWindowCancelsAndKeepsIt)
{
    ModalWnd modal;
    ASSERT_TRUE(modal.CreatePopup(0, 0, 100, 100, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU));
    PostMessageA(modal.GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(modal.DoModal(0, 0, false, nullptr, false), -1);
    EXPECT_NE(modal.GetHandle(), nullptr) << "the window survives";
    EXPECT_FALSE(modal.IsVisible());
    EXPECT_EQ(modal.Count(WM_CLOSE), 0) << "handled by the pre-handler";
}

TEST_F(MessageLoopTest, EnterAndEscapeEndTheModalLoop)
{
    struct KeyCase {
        WPARAM key;
        bool enterOption;
        bool escapeOption;
        bool withDialog;
        int result;  // 99: the loop was ended by the fallback message
    };
    const KeyCase cases[] = {
        {VK_RETURN, true, true, false, 0},
        {VK_ESCAPE, true, true, false, -1},
        {VK_RETURN, false, true, false, 99},
        {VK_ESCAPE, true, false, false, 99},
        {VK_RETURN, true, true, true, 99},
    };
    // Each round posts the key first and the fallback behind it. A key that ends the loop gives 0
    // for Enter or -1 for Escape; one that is switched off, or is left alone because a dialog
    // window is listed, lets the fallback end it with 99.
    for (const KeyCase& c : cases) {
        ModalWnd modal;
        ASSERT_TRUE(modal.CreatePopup(0, 0, 100, 100, nullptr, WS_POPUP));
        modal.SetModalKeyOptions(c.enterOption, c.escapeOption);
        modal.endWith = WM_USER + 3;
        modal.endResult = 99;
        // The dialog list holds a window that takes no keys of ours.
        RecordingWnd dialog;
        ASSERT_TRUE(dialog.CreatePopup(0, 0, 10, 10));
        if (c.withDialog)
            AddDialogWindow(dialog.GetHandle());
        PostMessageA(modal.GetHandle(), WM_KEYDOWN, c.key, 0);
        PostMessageA(modal.GetHandle(), WM_USER + 3, 0, 0);
        EXPECT_EQ(modal.DoModal(0, 0, false, nullptr, false), c.result) << "key " << c.key;
        // The dialog list outlives the round, so it is emptied before the next one. Pump then
        // clears out a fallback message that was not reached because the key had already ended the
        // loop.
        ClearDialogWindows();
        Pump();
    }
}

TEST_F(MessageLoopTest, QuitEndsModalLoopAndThreadLoop)
{
    ModalWnd modal;
    ASSERT_TRUE(modal.CreatePopup(0, 0, 100, 100, nullptr, WS_POPUP));
    PostQuitMessage(3);
    // Nobody answered: a caller taking 0 for OK must not see an OK.
    EXPECT_EQ(modal.DoModal(0, 0, false, nullptr, false), -1);
    EXPECT_FALSE(modal.IsModal());
    // Also removes the quit again, so that it does not end the loops of later tests.
    MSG quit = TakeQuit();
    EXPECT_EQ(quit.message, static_cast<UINT>(WM_QUIT)) << "posted again for the thread loop";
    EXPECT_EQ(quit.wParam, 3u);
}

// The window is destroyed from within a message that its own modal loop dispatches. The C++ object
// outlives the window, so DoModal can still finish and report -1.
TEST_F(MessageLoopTest, DestroyEndsTheModalState)
{
    ModalWnd modal;
    ASSERT_TRUE(modal.CreatePopup(0, 0, 100, 100, nullptr, WS_POPUP));
    struct Destroyer : RecordingWnd {
        SWnd* target = nullptr;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            if (msg == WM_USER + 4)
                target->Destroy();
            return RecordingWnd::OnMessage(msg, wParam, lParam);
        }
    } destroyer;
    ASSERT_TRUE(destroyer.CreatePopup());
    destroyer.target = &modal;
    PostMessageA(destroyer.GetHandle(), WM_USER + 4, 0, 0);
    EXPECT_EQ(modal.DoModal(0, 0, false, nullptr, false), -1);
    EXPECT_EQ(modal.GetHandle(), nullptr);
}

// Another thread (or program) that ends the modal state or destroys the
// window through a sent message: the thread's GetMessage handles it without
// returning, and nothing else may come to wake the loop. A thread message
// after three seconds keeps a fault from holding the test for good.
TEST_F(MessageLoopTest, ASentMessageThatEndsTheModalStateEndsTheLoop)
{
    const UINT kEnd = WM_USER + 5, kDestroy = WM_USER + 6;
    struct SentModal : ModalWnd {
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            if (msg == WM_USER + 6)
                Destroy();
            return ModalWnd::OnMessage(msg, wParam, lParam);
        }
    };
    const UINT sends[] = {kEnd, kDestroy};
    for (UINT send : sends) {
        SentModal modal;
        ASSERT_TRUE(modal.CreatePopup(0, 0, 100, 100, nullptr, WS_POPUP));
        modal.endWith = kEnd;
        modal.endResult = 5;
        // Copied here so that the sender works with a plain handle and does not touch the window
        // object, which belongs to this thread.
        HWND window = modal.GetHandle();
        const DWORD loopThread = GetCurrentThreadId();
        // Manual reset: once set it stays set, even if the sender begins to wait only afterwards.
        HANDLE ended = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::thread sender([window, send, loopThread, ended] {
            // Gives DoModal time to reach its wait, so that the sent message finds the loop
            // asleep.
            Sleep(200);
            SendMessageA(window, send, 0, 0);
            if (WaitForSingleObject(ended, 3000) != WAIT_OBJECT_0)
                PostThreadMessageA(loopThread, WM_NULL, 0, 0);
        });
        const DWORD start = GetTickCount();
        const int result = modal.DoModal(0, 0, false, nullptr, false);
        const DWORD took = GetTickCount() - start;
        SetEvent(ended);
        // The sender may still be waiting on the event, so the thread is joined before the handle
        // is closed.
        sender.join();
        CloseHandle(ended);
        Pump();
        EXPECT_EQ(result, send == kEnd ? 5 : -1) << "message " << send;
        // The limit lies between the send at about 200 ms and the wake-up message at about 3200
        // ms, so a loop that ended only because of the wake-up fails here.
        EXPECT_LT(took, 2500u) << "message " << send << ": the loop waited for another message";
    }
}
