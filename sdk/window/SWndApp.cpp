/*
 * Lets another window follow a mouse drag while this window holds the capture. BeginCapture stores
 * the target and the pressed button, OnMessage forwards moves and the matching release to that
 * target, and a capture lost midway is reported to it as well. A non-null m_captureTarget means a
 * drag is running. The free functions at the end reach the application window through GetAppWindow
 * and fail when there is none.
 */
#include "SWndApp.h"

#include "SdkStartup.h"

namespace {

bool ButtonDown(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

}  // namespace

SWndApp::SWndApp() : m_captureTarget(nullptr), m_captureButton(0)
{
}

bool SWndApp::BeginCapture(HWND target, bool leftAllowed, bool rightAllowed)
{
    if (!target || !m_hwnd || GetCapture() == m_hwnd)
        return false;
    // The left button is tested first: with both held, a forbidden left press refuses the drag
    // even if the right is allowed.
    if (ButtonDown(VK_LBUTTON)) {
        if (!leftAllowed)
            return false;
        m_captureButton = 1;
    } else if (ButtonDown(VK_RBUTTON) && rightAllowed) {
        m_captureButton = 4;
    } else {
        return false;
    }
    m_captureTarget = target;
    SetCapture(m_hwnd);
    return true;
}

bool SWndApp::EndCapture()
{
    if (!m_captureTarget || !m_hwnd || GetCapture() != m_hwnd)
        return false;
    // ReleaseCapture makes Windows send WM_CAPTURECHANGED here while m_captureTarget is still set,
    // so that case clears it and tells the target the drag was lost.
    ReleaseCapture();
    return true;
}

// The point travels in the target's client coordinates, 16 bits each.
void SWndApp::SendCapture(HWND target, UINT msg, LPARAM screenPoint)
{
    POINT at = {PointX(screenPoint), PointY(screenPoint)};
    ::ScreenToClient(target, &at);
    ::SendMessageA(target, msg, m_captureButton, MAKELPARAM(at.x, at.y));
}

LRESULT SWndApp::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TIMER:
        for (int i = 0; i < m_sounds.GetCount(); i++)
            m_sounds.Get(i)->OnUpdateTimer();
        break;
    case WM_MOUSEMOVE:
        if (m_captureTarget)
            SendCapture(m_captureTarget, SWM_CAPTURE_MOVE, lParam);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        int button = msg == WM_LBUTTONUP ? 1 : 4;
        if (!m_captureTarget || button != m_captureButton)
            break;
        HWND target = m_captureTarget;
        // Cleared before ReleaseCapture, otherwise the WM_CAPTURECHANGED it triggers would report
        // a finished drag as lost.
        m_captureTarget = nullptr;
        ReleaseCapture();
        SendCapture(target, SWM_CAPTURE_MOVE, lParam);
        SendCapture(target, SWM_CAPTURE_DROP, lParam);
        break;
    }
    case WM_CAPTURECHANGED: {
        HWND target = m_captureTarget;
        m_captureTarget = nullptr;
        if (target) {
            // The cursor is read afresh because lParam of this message is a window handle, not a
            // point.
            POINT at;
            ::GetCursorPos(&at);
            ::SendMessageA(target, SWM_CAPTURE_LOST, m_captureButton, MAKELPARAM(at.x, at.y));
        }
        break;
    }
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

bool BeginDragCapture(HWND target, bool leftAllowed, bool rightAllowed)
{
    SWndApp* app = GetAppWindow();
    return app && app->BeginCapture(target, leftAllowed, rightAllowed);
}

bool EndDragCapture()
{
    SWndApp* app = GetAppWindow();
    return app && app->EndCapture();
}
