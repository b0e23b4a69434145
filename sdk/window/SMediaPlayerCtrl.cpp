/*
 * Drives a media player adapter from a window. Opening blocks in a private message loop until the
 * player reports its media open; the transport methods then command the adapter and keep their own
 * playing and paused flags. The adapter is made when SWM_CREATED reaches OnMessage, and it posts
 * play state and buffering back to the same window, where they become virtual calls followed by
 * parent notifications. m_open gates the transport calls, and Close resets it together with the
 * flags, the path and the position timer.
 */
#include "SMediaPlayerCtrl.h"

#include "ControlSupport.h"
#include "SdkMessages.h"

namespace {

const UINT_PTR kPositionTimer = 1;
const UINT kPositionTimerMs = 20;
const DWORD kPollMs = 10;
const COLORREF kFilmHoles = 0xC0C0C0;

bool EscapeHeld()
{
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

}  // namespace

SMediaPlayerCtrl::SMediaPlayerCtrl()
    : m_player(nullptr), m_audioOnly(false), m_loop(false), m_open(false), m_hasVideo(false),
      m_isDvd(false), m_playing(false), m_paused(false), m_openTimeout(kDefaultOpenTimeout)
{
    m_controlType = SCT_MEDIAPLAYER;
}

SMediaPlayerCtrl::~SMediaPlayerCtrl()
{
    // Runs before Destroy because the position timer can only be killed while the window exists.
    // ReleasePlayer closes again, but m_open is false by then, so the media is not stopped twice.
    Close();
    if (m_hwnd)
        ::ShowWindow(m_hwnd, SW_HIDE);
    Destroy();
    ReleasePlayer();
}

bool SMediaPlayerCtrl::Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    if (!(style & WS_POPUP))
        style |= WS_CHILD;
    return CreateChild(style, exStyle, rect, parent, id);
}

bool SMediaPlayerCtrl::CreateAudio()
{
    m_audioOnly = true;
    if (!CreateMessageWindow())
        return false;
    // m_player was made by Attach while the window was being created: OnMessage calls it on
    // SWM_CREATED and answers -1 when it fails.
    m_player->EnableErrorDialogs(false);
    m_player->SetUiMode("none");
    m_player->EnableMenu(false);
    return true;
}

bool SMediaPlayerCtrl::Attach()
{
    // Lets an earlier player go first, so the control never holds two.
    ReleasePlayer();
    m_player = CreateMediaPlayerAdapter(m_hwnd);
    if (!m_player)
        return false;
    m_player->EnableMenu(false);
    m_player->SetUiMode("none");
    m_player->SetVolume(100);
    return true;
}

void SMediaPlayerCtrl::ReleasePlayer()
{
    // Without a player the loop setting is left alone, so SetLoop called before the window exists
    // survives Attach. Releasing a real player resets it.
    if (!m_player)
        return;
    // Must come before the delete, as Close still calls the player.
    Close();
    m_loop = false;
    delete m_player;
    m_player = nullptr;
}

// ---------------------------------------------------------------- opening

bool SMediaPlayerCtrl::Open(const char* path, bool play)
{
    if (!m_player)
        return false;
    m_deferred.clear();
    Close();
    // Read before the silent load below sets the volume to 0, so that it can be put back.
    int volume = m_player->GetVolume();
    bool started = m_player->SetUrl(path ? path : "");
    if (started && play) {
        started = m_player->Play();
    } else if (started) {
        // Loaded without sound, then stopped at the start below.
        m_player->SetVolume(0);
        // SetUrl turns auto-start off, so a short play and pause makes the player load the media.
        started = m_player->Play() && m_player->Pause();
    }
    bool opened = started && WaitForMedia() == OPEN_DONE;
    // The wait dispatches messages, and a handler may have released the player meanwhile. Stop,
    // rewind and volume are restored after a failed wait too, so a failure does not leave the
    // player silent.
    if (m_player && !play) {
        m_player->Stop();
        m_player->SetPosition(0.0);
        m_player->SetVolume(volume);
    }
    int width = 0;
    int height = 0;
    // The size must be readable, but 0 by 0 is accepted: that is media without a picture, and
    // m_hasVideo becomes false.
    opened = opened && m_player && m_player->GetVideoSize(&width, &height);
    if (!opened) {
        // Close comes before the held input is delivered, so its handlers already see a closed
        // control.
        Close();
        DeliverDeferred();
        return false;
    }
    m_open = true;
    m_isDvd = m_player->HasDvd();
    m_hasVideo = width != 0 || height != 0;
    m_path = path ? path : "";
    if (play) {
        m_playing = true;
        SWnd::SetTimer(kPositionTimerMs, kPositionTimer);
    }
    // Delivered last, when the flags, path and timer are set: a held click may call back into this
    // control.
    DeliverDeferred();
    return true;
}

// Polls the player's open state between messages. Input for SDK windows
// waits until the media is open (a click must not reach a dialog that is
// half through a script call); other windows, the player's own among them,
// get theirs at once. A quit message ends the wait and is posted again for
// the main loop.
SMediaPlayerCtrl::WaitResult SMediaPlayerCtrl::WaitForMedia()
{
    // Kept in a local because a dispatched message may destroy the window; IsWindow is asked
    // before m_player is read.
    HWND self = m_hwnd;
    DWORD start = GetTickCount();
    for (;;) {
        if (!IsWindow(self) || !m_player)
            return OPEN_FAILED;
        int state = 0;
        // An unreadable state or a playlist without media cannot become open media, so the wait
        // ends here and not at the timeout.
        if (!m_player->GetOpenState(&state) || state == SMP_OPEN_PLAYLIST_WITHOUT_MEDIA)
            return OPEN_FAILED;
        if (state == SMP_OPEN_MEDIA_OPEN)
            return OPEN_DONE;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // gives 0x200, or 512 ms.
        if (EscapeHeld() || GetTickCount() - start >= m_openTimeout)
            return OPEN_FAILED;
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Sleeps until a message arrives or 10 ms pass, so an idle wait polls the state
            // without taking the whole processor.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage((int)msg.wParam);
            return OPEN_FAILED;
        }
        // A paint message stays in the queue until its window is painted:
        // held back, it would come back on every poll.
        if (msg.message != WM_PAINT && (!msg.hwnd || SWnd::FromHandle(msg.hwnd))) {
            // Timer messages are dropped, not held: a running timer produces another one, while
            // holding them would pile up ticks over a long wait.
            if (msg.message != WM_TIMER)
                m_deferred.push_back(msg);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Messages of the thread itself go back to its queue, behind what the
// windows get now.
void SMediaPlayerCtrl::DeliverDeferred()
{
    // Swapped into a local because a handler called below may open media again, which clears and
    // refills m_deferred during the loop.
    std::vector<MSG> held;
    held.swap(m_deferred);
    for (MSG& msg : held) {
        if (!msg.hwnd) {
            // A message without a window has no window procedure to be dispatched to.
            PostThreadMessageA(GetCurrentThreadId(), msg.message, msg.wParam, msg.lParam);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool SMediaPlayerCtrl::OpenDrive(char letter)
{
    if (!m_player)
        return false;
    Close();
    if (!m_player->OpenDrive(letter)) {
        Close();
        return false;
    }
    // Nothing plays yet and no timer runs; Play starts both. Since m_hasVideo is false for a
    // drive, GetVideoSize answers 0 by 0 and SetFullScreen refuses.
    m_open = true;
    m_isDvd = m_player->HasDvd();
    m_hasVideo = false;
    m_path = "";
    return true;
}

void SMediaPlayerCtrl::Close()
{
    // Stop refuses when m_open is false, so the flags are cleared after it. The rest also runs
    // with nothing open, which is how a failed Open lets half-loaded media go.
    if (m_open)
        Stop();
    if (m_hwnd)
        KillTimer(kPositionTimer);
    if (m_player)
        m_player->Close();
    m_open = false;
    m_playing = false;
    m_paused = false;
    m_path = "";
    m_hasVideo = false;
    m_isDvd = false;
}

// ---------------------------------------------------------------- playing

bool SMediaPlayerCtrl::Play()
{
    if (!m_open)
        return false;
    // Starts from the beginning, whereas Resume continues where Pause left off.
    m_player->SetPosition(0.0);
    m_player->Play();
    m_playing = true;
    m_paused = false;
    SWnd::SetTimer(kPositionTimerMs, kPositionTimer);
    return true;
}

bool SMediaPlayerCtrl::Pause()
{
    // The position timer keeps running through a pause; OnMessage ignores its ticks while
    // m_playing is false.
    if (!m_open || !m_playing || m_paused)
        return false;
    m_player->Pause();
    m_playing = false;
    m_paused = true;
    return true;
}

bool SMediaPlayerCtrl::Resume()
{
    // Needs an earlier Pause: media opened with play false is stopped, not paused, and is started
    // with Play.
    if (!m_open || !m_paused)
        return false;
    m_player->Play();
    m_playing = true;
    m_paused = false;
    return true;
}

bool SMediaPlayerCtrl::Stop()
{
    if (!m_open)
        return false;
    m_player->Stop();
    KillTimer(kPositionTimer);
    m_playing = false;
    m_paused = false;
    return true;
}

int SMediaPlayerCtrl::GetLength()
{
    if (!m_open)
        return 0;
    double seconds = m_player->GetDuration();
    // Truncates to whole milliseconds, so 2.5 seconds gives 2500; an unknown or negative duration
    // gives 0.
    return seconds > 0.0 ? (int)(seconds * 1000.0) : 0;
}

int SMediaPlayerCtrl::GetPosition()
{
    if (!m_open)
        return 0;
    double seconds = m_player->GetPosition();
    return seconds > 0.0 ? (int)(seconds * 1000.0) : 0;
}

bool SMediaPlayerCtrl::SetPosition(int milliseconds)
{
    if (!m_open)
        return false;
    int length = GetLength();
    // Compared as unsigned numbers: a negative position is the end.
    unsigned target = (unsigned)milliseconds;
    // With a length of 5000, a position of -1 reads as 4294967295 and is cut to 5000.
    if (target > (unsigned)length)
        target = (unsigned)length;
    m_player->SetPosition(target / 1000.0);
    return true;
}

int SMediaPlayerCtrl::GetProgressValue()
{
    int length = GetLength();
    if (length <= 0)
        return 0;
    // Multiplied in 64 bits, as an int would overflow beyond 2147483 ms, about 35 minutes.
    // Position 30000 of 120000 gives 250.
    return (int)((long long)GetPosition() * 1000 / length);
}

bool SMediaPlayerCtrl::SetProgressValue(int perMille)
{
    if (!m_open)
        return false;
    // The reverse calculation: 250 of a length of 120000 gives 30000. Values above 1000 land
    // beyond the length, and SetPosition cuts them to the end.
    return SetPosition((int)((long long)perMille * GetLength() / 1000));
}

int SMediaPlayerCtrl::GetVolume()
{
    return m_player ? m_player->GetVolume() : 0;
}

bool SMediaPlayerCtrl::SetVolume(int volume)
{
    if (!m_player)
        return false;
    m_player->SetVolume(volume < 0 ? 0 : volume > 100 ? 100 : volume);
    return true;
}

double SMediaPlayerCtrl::GetRate()
{
    return m_player ? m_player->GetRate() : 0.0;
}

bool SMediaPlayerCtrl::SetRate(double rate)
{
    if (!m_player)
        return false;
    m_player->SetRate(rate);
    return true;
}

void SMediaPlayerCtrl::ShowControls(bool show)
{
    if (m_player)
        m_player->SetUiMode(show ? "full" : "none");
}

bool SMediaPlayerCtrl::AreControlsShown()
{
    if (!m_player)
        return false;
    SString mode = m_player->GetUiMode();
    return mode == "full" || mode == "mini";
}

bool SMediaPlayerCtrl::IsMenuEnabled()
{
    return m_player && m_player->IsMenuEnabled();
}

SIZE SMediaPlayerCtrl::GetVideoSize()
{
    SIZE size = {0, 0};
    int width = 0;
    int height = 0;
    if (m_open && m_hasVideo && m_player->GetVideoSize(&width, &height)) {
        size.cx = width;
        size.cy = height;
    }
    return size;
}

RECT SMediaPlayerCtrl::GetVideoRect()
{
    RECT fitted = {0, 0, 0, 0};
    SIZE video = GetVideoSize();
    if (!m_open || !m_hasVideo)
        return fitted;
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    // A height of 0 would divide by zero, so the picture then counts as square.
    double aspect = video.cy ? (double)video.cx / video.cy : 1.0;
    // A client wider than the video gets full height and bars at the sides: 640x480 in 800x400 is
    // shown 533 wide from x 133. Otherwise it gets full width and bars above and below: in 400x400
    // it is 300 high from y 50.
    if (height > 0 && (double)width / height > aspect) {
        int shown = (int)(height * aspect);
        fitted.left = client.left + (width - shown) / 2;
        fitted.top = client.top;
        fitted.right = fitted.left + shown;
        fitted.bottom = client.bottom;
    } else {
        int shown = (int)(width / aspect);
        fitted.left = client.left;
        fitted.top = client.top + (height - shown) / 2;
        fitted.right = client.right;
        fitted.bottom = fitted.top + shown;
    }
    return fitted;
}

bool SMediaPlayerCtrl::SetFullScreen(bool on)
{
    // Also false when the player is already in the wanted mode, so true means that the mode was
    // switched.
    if (!m_open || !m_hasVideo || m_player->IsFullScreen() == on)
        return false;
    m_player->SetFullScreen(on);
    return true;
}

bool SMediaPlayerCtrl::IsFullScreen()
{
    return m_open && m_hasVideo && m_player->IsFullScreen();
}

bool SMediaPlayerCtrl::GoTitleMenu()
{
    // Asks the player anew; m_isDvd holds the answer from when the media was opened.
    return m_open && m_player->HasDvd() && m_player->GoDvdMenu(false);
}

bool SMediaPlayerCtrl::GoTopMenu()
{
    return m_open && m_player->HasDvd() && m_player->GoDvdMenu(true);
}

// ---------------------------------------------------------------- messages

void SMediaPlayerCtrl::OnPlayState(int state)
{
    // The state arrives as a posted message, so it may come after Close; m_open filters that out.
    if (!m_open || state != SMP_STATE_MEDIA_ENDED)
        return;
    // The state changes before anyone is told: handlers see a stopped control, or in a loop one
    // that plays again from the start.
    Stop();
    if (m_loop) {
        Play();
        OnMediaLooped();
        SendToParent(SCM_MEDIAPLAYER_LOOPED, reinterpret_cast<WPARAM>(this), 0);
        return;
    }
    OnMediaEnded();
    SendToParent(SCM_MEDIAPLAYER_ENDED, reinterpret_cast<WPARAM>(this), 0);
}

void SMediaPlayerCtrl::OnBuffering(bool ended)
{
    if (!m_playing)
        return;
    OnMediaEvent(ended);
    SendToParent(SCM_MEDIAPLAYER_BUFFERING, reinterpret_cast<WPARAM>(this), ended ? 1 : 0);
}

// Black with two rows of film-strip holes; holes below one pixel are left
// out (a loop of steps of 0 would never end).
void SMediaPlayerCtrl::PaintFilm(HDC dc)
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
    FillRect(dc, &client, black);
    // A client 100 high gets holes 10 wide and 5 high, 20 apart, at y 5 to 10 and 90 to 95.
    int hole = (int)(client.bottom * 0.1);
    int half = hole / 2;
    if (hole < 1)
        return;
    HBRUSH silver = CreateSolidBrush(kFilmHoles);
    for (int x = client.left; x < client.right; x += 2 * hole) {
        RECT upper = {x, client.top + half, x + hole, client.top + 2 * half};
        RECT lower = {x, client.bottom - 2 * half, x + hole, client.bottom - half};
        FillRect(dc, &upper, silver);
        FillRect(dc, &lower, silver);
    }
    DeleteObject(silver);
}

LRESULT SMediaPlayerCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        if (!Attach())
            return -1;
        break;
    case SMP_PLAY_STATE:
        OnPlayState((int)wParam);
        return 0;
    case SMP_BUFFERING:
        OnBuffering(wParam != 0);
        return 0;
    case WM_KEYDOWN:
        // Any key switches to full screen, but not back; without open video SetFullScreen refuses.
        if (!IsFullScreen())
            SetFullScreen(true);
        break;
    case WM_TIMER:
        if (wParam == kPositionTimer && m_playing)
            OnMediaTimer();
        break;
    case WM_PRINTCLIENT:
        PaintFilm(reinterpret_cast<HDC>(wParam));
        break;
    default: {
        int code = MouseRecordCode(msg);
        if (code != 0) {
            // Focus is taken before the parent is told, so the parent's handler may still move it
            // elsewhere.
            SetFocus();
            SendMouseRecord(this, SCM_MEDIAPLAYER, code, lParam);
        }
        break;
    }
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
