// SWndApp: the program's hidden application window. Its client coordinates
// are screen coordinates (a 0 x 0 pop-up at the origin, never shown). It
// brokers capture drags: a window can ask for every mouse move and the
// release of the pressed button without taking the capture itself.
#pragma once

#include "SWnd.h"

class SWave;

// The sounds that need a periodic update step; the sound service manages
// the list and the application window's timer 1.
class SWaveUpdater {
public:
    virtual ~SWaveUpdater() {}
    virtual void OnUpdateTimer() = 0;
};

class SWndApp : public SWnd {
public:
    SWndApp();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool BeginCapture(HWND target, bool leftAllowed, bool rightAllowed);
    bool EndCapture();
    HWND GetCaptureTarget() const { return m_captureTarget; }
    SArray<SWaveUpdater*>& GetSoundList() { return m_sounds; }

private:
    void SendCapture(HWND target, UINT msg, LPARAM screenPoint);

    HWND m_captureTarget;
    int m_captureButton;
    SArray<SWaveUpdater*> m_sounds;
};

bool BeginDragCapture(HWND target, bool leftAllowed, bool rightAllowed);
bool EndDragCapture();
