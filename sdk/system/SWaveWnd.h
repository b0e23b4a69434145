// SWave::_SWnd: the hidden window through which a sound plays where the SDK
// has no application window to tick it. Its timer 1000 runs the sound's
// playback step every 5 ms from a play until the sound stops.
#pragma once

#include "SWave.h"
#include "SWnd.h"

class SWave::_SWnd : public SWnd {
public:
    static constexpr UINT_PTR kTimerId = 1000;
    static constexpr UINT kPeriod = 5;

    explicit _SWnd(SWave* wave) : m_wave(wave) {}
    ~_SWnd() override;

    // Makes the window when it has none yet; false when it cannot be made.
    bool Start();
    void Stop();

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    SWave* m_wave;
    bool m_ticking = false;
};
