// A small window program made from the window framework alone: it opens a
// frame window, paints it, resizes it, sends itself a text over the data
// channel and closes. Each step is printed; the exit code is 0 only when
// every step happened, in order.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "MessageLoop.h"
#include "SWnd.h"
#include "SdkStartup.h"
#include "WindowChannel.h"

namespace {

const char kGreeting[] = "hello over the channel";
const UINT_PTR kStepTimer = 1;
const UINT_PTR kGiveUpTimer = 2;

// The results main reads after the message loop; each one is set by a handler, not by the step
// that caused it.
class DemoWindow : public SWnd {
public:
    int paints = 0;
    int resizes = 0;
    bool received = false;
    bool closed = false;
    // The next step to run. It also tells the sizes of opening and showing the window, which come
    // at 0, from the resize of the first step.
    int step = 0;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_SIZE:
            // NextStep raises step before it calls SetClientSize, so a size message sent during
            // that call already finds step at 1 and is counted.
            if (wParam == SIZE_RESTORED && step > 0) {
                resizes++;
                printf("resized to %d x %d\n", LOWORD(lParam), HIWORD(lParam));
            }
            break;
        case WM_TIMER:
            // The exit code still shows a run that was given up, through whichever of paints,
            // resizes and received is unset.
            if (wParam == kGiveUpTimer) {
                printf("gave up at step %d\n", step);
                Close();
            } else {
                NextStep();
            }
            return 0;
        case SWM_CHANNEL_BLOCK: {
            const void* block = reinterpret_cast<const void*>(lParam);
            // The length counts the closing zero: 22 characters and one more make 23. It is
            // compared first, so strcmp runs on a block of the expected size.
            received = wParam == 42 && ChannelBlockLength(block) == sizeof(kGreeting) &&
                       strcmp(reinterpret_cast<const char*>(ChannelBlockData(block)), kGreeting) == 0;
            printf("received block %d: \"%s\"\n", static_cast<int>(wParam), ChannelBlockData(block));
            return 0;
        }
        case WM_CLOSE:
            closed = true;
            Destroy();
            return 0;
        // This breaks instead of returning, so SWnd sees the message too.
        case WM_DESTROY:
            PostQuitMessage(0);
            break;
        default:
            break;
        }
        return SWnd::OnMessage(msg, wParam, lParam);
    }

private:
    void Paint()
    {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(GetHandle(), &ps);
        SetBkMode(dc, TRANSPARENT);
        RECT client;
        GetClientRect(&client);
        HGDIOBJ old = SelectObject(dc, GetFont());
        DrawTextA(dc, "Mivoka window framework", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
        // EndPaint must follow BeginPaint, and the former font goes back into the device context
        // before it.
        EndPaint(GetHandle(), &ps);
        if (paints++ == 0)
            printf("painted\n");
    }

    void NextStep()
    {
        // Three ticks make the run: 0 resizes, 1 sends the text, 2 closes. A later tick would
        // close again.
        switch (step++) {
        case 0:
            SetClientSize(420, 260);
            break;
        case 1:
            // The code 42 comes back as wParam of SWM_CHANNEL_BLOCK, where it is compared.
            SendChannelText(kGreeting, GetHandle(), 42, 0);
            break;
        default:
            KillTimer(kStepTimer);
            Close();
            break;
        }
    }
};

}  // namespace

int main()
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, false, false);
    int failures = 0;
    {
        DemoWindow window;
        RECT rect = {100, 100, 420, 340};
        if (!window.CreateFrameWindow("Window demo", &rect, nullptr, 0, true)) {
            printf("the window was not created\n");
            UninitSdk();
            return 1;
        }
        printf("opened\n");
        window.ShowWindow(SW_SHOW);
        window.Redraw();
        window.SetTimer(100, kStepTimer);
        window.SetTimer(10000, kGiveUpTimer);
        BYTE blocking = 1;
        RunMessageLoop(&blocking, nullptr, nullptr);
        printf("closed\n");
        // Each comparison adds 0 or 1, so failures runs from 0 to 4.
        failures += window.paints == 0;
        failures += window.resizes == 0;
        failures += !window.received;
        failures += !window.closed || window.GetHandle() != nullptr;
    }
    UninitSdk();
    printf(failures ? "FAILED\n" : "done\n");
    return failures ? 1 : 0;
}
