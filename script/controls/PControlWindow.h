// The inner window class of a control class: its SDK control with the
// common events (focus, mouse moves, entering and leaving, and for some
// classes mouse buttons and drawing) fired on the window's owner object
// before the SDK control handles each message.
#pragma once

#include "WindowEvents.h"
#include "PScriptWindow.h"

template <class Sdk>
class PControlWindow : public PScriptWindow<Sdk> {
public:
    explicit PControlWindow(const PWindowEvents& events) : m_events(events) {}

protected:
    LRESULT OnScriptMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        FireWindowEvents(this, m_events, msg, wParam, lParam);
        return Sdk::OnMessage(msg, wParam, lParam);
    }

private:
    const PWindowEvents& m_events;
};
