// The script class "Mouse": the cursor's position and the buttons' states,
// simulated clicks, the cursor's visibility, and drags followed through the
// application window's capture, whose notices reach the object on a hidden
// message-only window of its own.
#pragma once

#include "PValueClass.h"
#include "SWnd.h"

class PObjMouse : public PValueClass<PObjMouse> {
public:
    // Event rows.
    enum { ON_CANCEL_CAPTURE = 22, ON_RELEASE_CAPTURE = 23, ON_UPDATE_CAPTURE = 24 };

    class _PWnd : public SWnd {
    public:
        explicit _PWnd(PObjMouse* mouse) : m_mouse(mouse) {}
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        PObjMouse* m_mouse;
    };

    explicit PObjMouse(PObjectDefinition* definition);
    ~PObjMouse() override;

    HWND GetTarget() const { return m_window.GetHandle(); }

private:
    _PWnd m_window;
};

template <>
const PValueClass<PObjMouse>::Table PValueClass<PObjMouse>::kTable;
