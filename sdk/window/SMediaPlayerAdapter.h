// SMediaPlayerAdapter: the player behind SMediaPlayerCtrl, reduced to what
// the control asks of it. The real one hosts the system's media player
// control; tests put a fake in its place through the factory.
//
// The player reports its play state and buffering by posting to the window
// it was made for:
//   SMP_PLAY_STATE  wParam: the new play state
//   SMP_BUFFERING   wParam: 1 when buffering ended, 0 when it began
#pragma once

#include <windows.h>

#include "SString.h"

const UINT SMP_PLAY_STATE = 0x8C58;
const UINT SMP_BUFFERING = 0x8C59;

// Open states and play states as the player reports them.
enum SMediaOpenState { SMP_OPEN_PLAYLIST_WITHOUT_MEDIA = 6, SMP_OPEN_MEDIA_OPEN = 13 };
enum SMediaPlayState { SMP_STATE_MEDIA_ENDED = 8 };

class SMediaPlayerAdapter {
public:
    virtual ~SMediaPlayerAdapter() {}

    // Turns auto-start off and names the media to open.
    virtual bool SetUrl(const char* url) = 0;
    // Opens the first track of the audio CD or DVD in the drive (letter, or
    // 0 for the first drive) as the current media, loaded and stopped.
    virtual bool OpenDrive(char letter) = 0;
    virtual bool Play() = 0;
    virtual bool Pause() = 0;
    virtual bool Stop() = 0;
    // Lets the current media go.
    virtual void Close() = 0;
    // False when the state cannot be read.
    virtual bool GetOpenState(int* state) = 0;
    // Seconds; 0 without media.
    virtual double GetDuration() = 0;
    virtual double GetPosition() = 0;
    virtual void SetPosition(double seconds) = 0;
    virtual int GetVolume() = 0;
    virtual void SetVolume(int volume) = 0;
    virtual double GetRate() = 0;
    virtual void SetRate(double rate) = 0;
    // The current media's source size; false without media.
    virtual bool GetVideoSize(int* width, int* height) = 0;
    // "full", "mini", "none" or "invisible".
    virtual SString GetUiMode() = 0;
    virtual void SetUiMode(const char* mode) = 0;
    virtual bool IsMenuEnabled() = 0;
    virtual void EnableMenu(bool on) = 0;
    virtual void EnableErrorDialogs(bool on) = 0;
    virtual bool IsFullScreen() = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual bool HasDvd() = 0;
    virtual bool GoDvdMenu(bool top) = 0;
};

// Makes the player for window; null when no player can be made.
typedef SMediaPlayerAdapter* (*SMediaPlayerFactory)(HWND window);
// Null restores the real factory.
void SetMediaPlayerFactory(SMediaPlayerFactory factory);
SMediaPlayerAdapter* CreateMediaPlayerAdapter(HWND window);
