// The small window services the script dialog and control classes use.
#include "SWnd.h"

// Returns the value that was stored before. A result of 0 can mean no window, a failed call or an
// earlier value of 0.
LONG_PTR SWnd::SetUserData(LONG_PTR data)
{
    return m_hwnd ? SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, data) : 0;
}

LONG_PTR SWnd::GetUserData() const
{
    return m_hwnd ? GetWindowLongPtrA(m_hwnd, GWLP_USERDATA) : 0;
}

int SWnd::GetTextLength() const
{
    return m_hwnd ? GetWindowTextLengthA(m_hwnd) : 0;
}

bool SWnd::IsTopLevel() const
{
    // The style is tested as well, so a pop-up counts as top-level even when GetParent gives a
    // window for it.
    return !GetParent() || (GetStyle() & WS_POPUP) != 0;
}

bool SWnd::ApplyStyleChange()
{
    // Windows keeps frame data cached, so a changed style shows only after SWP_FRAMECHANGED;
    // position, size and stacking stay.
    return m_hwnd && ::SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0,
                                    SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

bool SWnd::PostTask(WPARAM task, LPARAM value)
{
    // Posted, not sent: the call returns before the task runs, so value must not point to the
    // caller's locals.
    return m_hwnd && PostMessageA(m_hwnd, SWM_TASK, task, value);
}

void SWnd::SetIcons(HICON bigIcon, HICON smallIcon)
{
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

bool SWnd::SetTopMost(bool on)
{
    return m_hwnd && ::SetWindowPos(m_hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                                    SWP_NOMOVE | SWP_NOSIZE);
}

bool SWnd::Restore()
{
    return ShowWindow(SW_RESTORE);
}

bool SWnd::IsMinimized() const
{
    return m_hwnd && IsIconic(m_hwnd);
}

bool SWnd::IsMaximized() const
{
    return m_hwnd && IsZoomed(m_hwnd);
}

HWND SWnd::GetRootOwner() const
{
    return m_hwnd ? GetAncestor(m_hwnd, GA_ROOTOWNER) : nullptr;
}
