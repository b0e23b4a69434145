/*
 * Keeps a copy of a picture and shows it in a pop-up window that can close itself. The image
 * setters go through TakeImage, which also centres the rectangle; Start then creates the window,
 * fills it through PrepareContent, starts its delay clock and shows it. From there the window
 * handles its own messages and, depending on mode and delay, destroys its own handle. The window
 * object outlives that handle until Stop, the next Start or the destructor deletes it, so a splash
 * that closed itself can be started again.
 */
#include "SSplash.h"

#include "SFile.h"
#include "SWnd.h"
#include "SdkInstance.h"

using Gdiplus::Graphics;
using Gdiplus::Rect;

namespace {

const UINT_PTR kDelayTimer = 1;
const UINT kDelayPeriod = 100;

}  // namespace

class SSplash::_SWnd : public SWnd {
public:
    _SWnd(int mode, int delay, SMillisecondClock clock)
        : m_start(0), m_mode(mode), m_delay(delay), m_clock(clock), m_closing(false)
    {
    }

    void Begin()
    {
        m_start = ReadMillisecondClock(m_clock);
        if (m_delay != 0)
            SetTimer(kDelayPeriod, kDelayTimer);
    }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg) {
        case WM_KILLFOCUS:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (m_mode == MODE_AUTO) {
                CloseSelf();
                return 0;
            }
            break;
        case WM_TIMER:
            // The timer only polls: with a delay of 250 and a tick each 100 ms the splash goes at
            // about the third tick, when 300 exceeds 250.
            if (wParam == kDelayTimer && DelayPassed()) {
                CloseSelf();
                return 0;
            }
            break;
        case WM_PAINT:
            // The system STATIC would paint its empty text over the picture
            // with its own brush; the picture is drawn by the erase alone.
            if (m_mode == MODE_STATIC) {
                // BeginPaint sends the erase that draws the picture and marks the window as
                // painted; without the pair Windows would keep sending WM_PAINT.
                PAINTSTRUCT paint;
                BeginPaint(m_hwnd, &paint);
                EndPaint(m_hwnd, &paint);
                return 0;
            }
            break;
        default:
            break;
        }
        return SWnd::OnMessage(msg, wParam, lParam);
    }

private:
    // A negative delay reads as a huge unsigned one: such a splash stays.
    // Delay 0 is none.
    bool DelayPassed() const
    {
        if (m_delay == 0)
            return false;
        // Unsigned subtraction keeps the elapsed time right when the clock wraps past zero between
        // the two readings.
        DWORD elapsed = ReadMillisecondClock(m_clock) - m_start;
        return elapsed > static_cast<DWORD>(m_delay);
    }

    // Hiding the focused window sends it WM_KILLFOCUS, which in auto mode
    // would close it a second time from inside the first close.
    void CloseSelf()
    {
        if (m_closing)
            return;
        m_closing = true;
        KillTimer(kDelayTimer);
        // Only the window handle goes here; this object is still running its message handler, so
        // deleting it is left to SSplash::Stop.
        Destroy();
    }

    DWORD m_start;
    int m_mode;
    int m_delay;
    SMillisecondClock m_clock;
    bool m_closing;
};

SSplash::SSplash() : window(nullptr), alpha(false), keyColor(IMAGE_COLOR_NONE), compose(false), clock(nullptr)
{
    SetRectEmpty(&rect);
}

SSplash::~SSplash()
{
    Stop();
}

SWnd* SSplash::GetWindow() const
{
    return window;
}

bool SSplash::TakeImage(const SImage* source)
{
    if (!source || !source->HasImage() || source->GetWidth() <= 0 || source->GetHeight() <= 0)
        return false;
    // Copied aside first, so that a source that cannot be copied leaves the current picture and
    // rectangle as they were.
    SImage copy;
    copy.Assign(source);
    if (!copy.HasImage())
        return false;
    image.Assign(&copy);
    if (!image.HasImage())
        return false;
    int width = image.GetWidth(), height = image.GetHeight();
    // On a screen 1920 wide a picture 400 wide gets left 960 - 200 = 760 and right 1160.
    rect.left = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
    rect.top = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return true;
}

bool SSplash::SetImage(const SImage* source, uint32_t key, bool blend)
{
    if (!TakeImage(source))
        return false;
    // Set only once the picture is taken, so a failed call keeps the old settings; clearing alpha
    // sends PrepareContent down its keyed or blended path.
    alpha = false;
    keyColor = key;
    compose = blend;
    return true;
}

bool SSplash::LoadFile(SFile* stream, uint32_t key, bool blend)
{
    if (!stream)
        return false;
    SImage decoded;
    return decoded.Load(stream) && SetImage(&decoded, key, blend);
}

bool SSplash::SetAlphaImage(const SImage* source)
{
    if (!TakeImage(source))
        return false;
    alpha = true;
    return true;
}

bool SSplash::LoadAlphaFile(SFile* stream)
{
    if (!stream)
        return false;
    SImage decoded;
    return decoded.Load(stream) && SetAlphaImage(&decoded);
}

bool SSplash::IsRunning() const
{
    return window && window->GetHandle();
}

void SSplash::Stop()
{
    delete window;
    window = nullptr;
}

bool SSplash::PrepareContent(SWnd* wnd, const RECT& place)
{
    // Per-pixel alpha wins: the key colour and the blend flag left by an earlier SetImage are
    // ignored here.
    if (alpha) {
        wnd->SetBackgroundImage(&image, DRAW_CENTER, nullptr, IMAGE_COLOR_NONE, false);
        return wnd->MakeLayered() && wnd->UpdateLayered(wnd->RenderLayered());
    }
    if (compose) {
        SImage composite;
        // Without a capture of the screen the picture is shown on its own.
        if (composite.LoadScreen(&place)) {
            Graphics graphics(composite.GetBitmap());
            Rect whole(0, 0, image.GetWidth(), image.GetHeight());
            image.Draw(nullptr, &whole, nullptr, &graphics);
            wnd->SetBackgroundImage(&composite, DRAW_CENTER, nullptr, keyColor, false);
            return true;
        }
    }
    wnd->SetBackgroundImage(&image, DRAW_CENTER, nullptr, keyColor, false);
    return true;
}

bool SSplash::Start(const POINT* pos, SWnd* parent, int mode, int delay)
{
    if (IsRunning() || !image.HasImage())
        return false;
    // A splash that closed itself still has its object; it is deleted before a new one is made.
    Stop();
    RECT place = rect;
    if (pos)
        OffsetRect(&place, pos->x - rect.left, pos->y - rect.top);
    if (mode < MODE_NORMAL || mode > MODE_STATIC)
        mode = MODE_NORMAL;
    HWND owner = parent ? parent->GetHandle() : nullptr;

    _SWnd* wnd = new _SWnd(mode, delay, clock);
    bool made = mode == MODE_STATIC
                    ? wnd->CreateNative("STATIC", "", WS_POPUP, WS_EX_TOOLWINDOW, &place, owner, 0, 0,
                                        GetInstanceHandle())
                    : wnd->Create(WS_POPUP, "", WS_EX_TOOLWINDOW, &place, owner, nullptr, 0,
                                  GetInstanceHandle());
    if (mode == MODE_STATIC)
        wnd->SetPaintWhenSubclassed(true);
    // The content comes before ShowWindow, since the blended case captures the screen and would
    // otherwise find the splash itself in it.
    if (!made || !PrepareContent(wnd, place)) {
        delete wnd;
        return false;
    }
    window = wnd;
    wnd->Begin();
    if (mode == MODE_STATIC) {
        wnd->ShowWindow(SW_SHOWNOACTIVATE);
    } else {
        wnd->ShowWindow(SW_SHOW);
        wnd->SetFocus();
    }
    wnd->Redraw();
    return true;
}
