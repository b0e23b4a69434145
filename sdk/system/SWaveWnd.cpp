#include "SWaveWnd.h"

SWave::_SWnd::~_SWnd()
{
    Destroy();
}

bool SWave::_SWnd::Start()
{
    if (!GetHandle() && !CreateMessageWindow(0))
        return false;
    m_ticking = SetTimer(kPeriod, kTimerId) != 0;
    return m_ticking;
}

void SWave::_SWnd::Stop()
{
    if (!m_ticking)
        return;
    KillTimer(kTimerId);
    m_ticking = false;
}

// A step can stop the sound or a handler of its hooks can; a sound that no
// longer plays needs no more steps until it plays again.
LRESULT SWave::_SWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == kTimerId && m_ticking) {
        m_wave->Tick();
        if (!m_wave->IsPlaying())
            Stop();
        return 0;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
