// SFlashCtrl: a Flash movie player hosted in an SDK child window. The player
// is driven only through late-bound calls by member name, so no type
// library is needed. Where the player is not installed the window is not
// created (the host fails soft); every operation then answers false, -1 or 0.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "SWnd.h"

class SFlashCtrl : public SWnd {
public:
    SFlashCtrl();
    ~SFlashCtrl() override;

    // WS_CHILD is added unless the style has WS_POPUP.
    bool Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    // The control classes' shared creation form; the player shows no text.
    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
    {
        return Create(style, exStyle, rect, parent, id);
    }
    bool HasPlayer() const { return m_player != nullptr; }

    bool LoadMovie(const char* path);
    bool SetLoop(bool loop);
    bool Play();
    bool Stop();
    bool Back();
    bool Forward();
    bool Rewind();
    bool Zoom(int factor);
    bool GotoFrame(int frame);
    // -1 when the call fails.
    int GetCurrentFrame();
    // 0 when the call fails.
    int GetTotalFrames();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool Attach();
    void ReleasePlayer();
    bool CallMember(const char* name, WORD kind, VARIANT* args, UINT count, VARIANT* result);
    bool CallSimple(const char* name);
    bool CallWithInt(const char* name, int value);
    bool CallForInt(const char* name, WORD kind, int* value);

    IDispatch* m_player;
};
