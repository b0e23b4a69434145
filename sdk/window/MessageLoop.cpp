/*
 * Pumps a thread's messages in three ways: the thread's main loop, a window's modal loop and a
 * timed wait. Each hands its messages to DispatchOne, which lets the open modeless dialogs take a
 * message before it is translated and dispatched. The first two loops wait in GetMessage while the
 * blocking flag is set and poll with PeekMessage while it is clear. The modal loop and the timed
 * wait post a WM_QUIT they take again, so an enclosing loop sees it too.
 */
#include "MessageLoop.h"

#include "SMillisecondClock.h"

#include "SThreadWindows.h"
#include "SWnd.h"
#include "SdkMessages.h"

namespace {

// Offers the message to the modeless dialogs in list order; true when one
// took it.
bool OfferToDialogs(MSG* msg)
{
    const SArray<HWND>& dialogs = GetDialogWindows();
    for (int i = 0; i < dialogs.GetCount(); i++) {
        HWND dialog = dialogs.Get(i);
        if (dialog && IsDialogMessageA(dialog, msg))
            return true;
    }
    return false;
}

void DispatchOne(MSG* msg)
{
    if (GetDialogWindows().GetCount() > 0 && OfferToDialogs(msg))
        return;
    TranslateMessage(msg);
    DispatchMessageA(msg);
}

// Enter and Escape end a modal window's loop unless a modeless dialog is
// open: it owns those keys then.
void HandleModalMessage(SWnd* wnd, MSG* msg)
{
    if (GetDialogWindows().GetCount() == 0 && msg->message == WM_KEYDOWN) {
        // The key is reported straight to the window procedure and then still dispatched below, so
        // its target window gets it as well.
        if (msg->wParam == VK_RETURN && wnd->GetModalKeyOption(true))
            SdkWindowProc(wnd->GetHandle(), SWM_MODAL_ENTER, 0, 1);
        else if (msg->wParam == VK_ESCAPE && wnd->GetModalKeyOption(false))
            SdkWindowProc(wnd->GetHandle(), SWM_MODAL_ESCAPE, 0, 0);
    }
    DispatchOne(msg);
}

bool StillModal(SWnd* wnd)
{
    return wnd->GetHandle() && wnd->IsModal();
}

}  // namespace

void RunMessageLoop(volatile BYTE* blocking, IdleCallback idle, void* user, MessageWatcher watcher)
{
    MSG msg = {};
    for (;;) {
        if (*blocking) {
            BOOL got;
            while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0 && got != -1) {
                if (watcher)
                    watcher(&msg, user);
                DispatchOne(&msg);
                if (!*blocking)
                    break;
            }
            // A break caused by the cleared flag leaves got positive, so only WM_QUIT (0) and an
            // error (-1) end the loop.
            if (got == 0 || got == -1)
                return;
            continue;
        }
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return;
            if (watcher)
                watcher(&msg, user);
            DispatchOne(&msg);
        } else if (idle) {
            idle(user);
        }
    }
}

void RunModalLoop(SWnd* wnd, volatile BYTE* blocking)
{
    MSG msg = {};
    bool quit = false;
    while (!quit && StillModal(wnd)) {
        if (*blocking) {
            while (StillModal(wnd)) {
                BOOL got = GetMessageA(&msg, nullptr, 0, 0);
                if (got == 0 || got == -1) {
                    // Only WM_QUIT is posted again; an error leaves at once.
                    quit = got == 0;
                    if (got == -1)
                        return;
                    break;
                }
                HandleModalMessage(wnd, &msg);
                if (!*blocking)
                    break;
            }
            continue;
        }
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        if (msg.message == WM_QUIT)
            quit = true;
        else
            HandleModalMessage(wnd, &msg);
    }
    // msg is still the WM_QUIT, so its wParam carries the exit code on.
    if (quit)
        PostQuitMessage(static_cast<int>(msg.wParam));
}

void WaitPumpingMessages(DWORD since, DWORD atLeastMs)
{
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The loop that follows must still see it.
                PostQuitMessage(int(msg.wParam));
                return;
            }
            DispatchOne(&msg);
        }
        // The clock is read after the queue is emptied, so even a wait of 0 ms dispatches what is
        // pending.
        if (ReadMillisecondClock(nullptr) - since >= atLeastMs)
            return;
        // New input ends this pause early; otherwise the time is checked about every 10 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
