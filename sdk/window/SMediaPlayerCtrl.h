// SMediaPlayerCtrl: plays audio and video files, URLs, audio CDs and DVDs
// through a player (SMediaPlayerAdapter) made in an SDK child window, or in
// a message-only window for sound alone. It opens media synchronously with
// a private message pump, keeps its own playing and paused state, loops,
// and reports the media's end, loops, buffering and mouse buttons to its
// parent. Where no player can be made the window is not created (the host
// fails soft) and every operation answers false or 0.
//
// Parent notifications:
//   SCM_MEDIAPLAYER           wParam: the control, lParam: MouseEventRecord*
//                             (a direct call of the shared window procedure)
//   SCM_MEDIAPLAYER_ENDED     wParam: the control (media ended, no loop)
//   SCM_MEDIAPLAYER_LOOPED    wParam: the control (ended and started again)
//   SCM_MEDIAPLAYER_BUFFERING wParam: the control, lParam: 1 ended, 0 began
#pragma once

#include <windows.h>

#include <vector>

#include "SMediaPlayerAdapter.h"
#include "SWnd.h"

const UINT SCM_MEDIAPLAYER = 0x8C5A;
const UINT SCM_MEDIAPLAYER_ENDED = 0x8C5B;
const UINT SCM_MEDIAPLAYER_LOOPED = 0x8C5C;
const UINT SCM_MEDIAPLAYER_BUFFERING = 0x8C5D;

class SMediaPlayerCtrl : public SWnd {
public:
    static const DWORD kDefaultOpenTimeout = 30000;

    SMediaPlayerCtrl();
    ~SMediaPlayerCtrl() override;

    // WS_CHILD is added unless the style has WS_POPUP.
    bool Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    // The control classes' shared creation form; the player shows no text.
    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
    {
        return Create(style, exStyle, rect, parent, id);
    }
    // A player without anything on screen, for sound.
    bool CreateAudio();
    bool HasPlayer() const { return m_player != nullptr; }
    // How long Open waits for the media (milliseconds).
    void SetOpenTimeout(DWORD milliseconds) { m_openTimeout = milliseconds; }

    bool Open(const char* path, bool play);
    bool OpenDrive(char letter);
    void Close();
    bool Play();
    bool Pause();
    bool Resume();
    bool Stop();
    void SetLoop(bool loop) { m_loop = loop; }
    bool IsLoop() const { return m_loop; }

    // Milliseconds.
    int GetLength();
    int GetPosition();
    // Beyond the length, or negative, is the end.
    bool SetPosition(int milliseconds);
    // Thousandths of the length; 0 when the length is 0.
    int GetProgressValue();
    bool SetProgressValue(int perMille);
    int GetVolume();
    bool SetVolume(int volume);
    double GetRate();
    bool SetRate(double rate);
    void ShowControls(bool show);
    bool AreControlsShown();
    bool IsMenuEnabled();
    SIZE GetVideoSize();
    RECT GetVideoRect();
    bool SetFullScreen(bool on);
    bool IsFullScreen();
    bool GoTitleMenu();
    bool GoTopMenu();

    bool IsOpened() const { return m_open; }
    bool IsPlaying() const { return m_playing; }
    bool IsPause() const { return m_paused; }
    bool IsVideo() const { return m_hasVideo; }
    bool IsDVD() const { return m_isDvd; }
    const SString& GetPath() const { return m_path; }

    // Notifications for derived classes, after the state has changed.
    virtual void OnMediaEvent(bool bufferingEnded) {}
    virtual void OnMediaEnded() {}
    virtual void OnMediaLooped() {}
    virtual void OnMediaTimer() {}

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    enum WaitResult { OPEN_DONE, OPEN_FAILED };

    bool Attach();
    void ReleasePlayer();
    WaitResult WaitForMedia();
    // Input held back while a media opened, delivered in its order.
    void DeliverDeferred();
    void OnPlayState(int state);
    void OnBuffering(bool ended);
    void PaintFilm(HDC dc);

    SMediaPlayerAdapter* m_player;
    bool m_audioOnly;
    bool m_loop;
    bool m_open;
    bool m_hasVideo;
    bool m_isDvd;
    bool m_playing;
    bool m_paused;
    SString m_path;
    DWORD m_openTimeout;
    std::vector<MSG> m_deferred;
};
