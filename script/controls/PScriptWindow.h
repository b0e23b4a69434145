// The inner window of every script dialog and control class: an SDK window
// class with the script's message handling put in front of it. While a
// message runs, the object whose events the window fires is held (a handler
// that deletes it only marks it), and a window that its object lets go of
// while one of its own messages runs is hidden at once and deleted once the
// outermost of those messages has returned.
#pragma once

#include <windows.h>

#include "PObject.h"
#include "SWnd.h"

// Posted to a let-go window so that it deletes itself from the message loop,
// outside every message of its own.
const UINT PWM_DELETE_WINDOW = 0x8E00;

class PWindowLife {
public:
    virtual ~PWindowLife();
    // Deletes the window now, or, inside one of its own messages, later.
    void LetGo();
    bool IsInMessage() const { return m_depth > 0; }

protected:
    virtual SWnd* Window() = 0;
    // The frame of OnMessage around the script's handling.
    LRESULT Run(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnScriptMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

private:
    int m_depth = 0;
    bool m_doomed = false;
    bool m_deletePosted = false;
    bool* m_deletedFlag = nullptr;
};

// Deletes a window the script made or attached: through its life when it is
// a script window, else at once.
void DeleteScriptWindow(SWnd* window);

template <class Base>
class PScriptWindow : public Base, public PWindowLife {
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) final { return Run(msg, wParam, lParam); }

protected:
    SWnd* Window() override { return this; }
    // The class's own handling; the default is the SDK class's.
    LRESULT OnScriptMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return Base::OnMessage(msg, wParam, lParam);
    }
};
