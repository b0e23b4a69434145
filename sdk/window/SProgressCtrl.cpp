/*
 * Wraps the common-controls progress bar: each call becomes a PBM_ message to the window, and
 * incoming messages are offered to the parent as mouse records before the base class handles them.
 */
#include "SProgressCtrl.h"

#include <commctrl.h>

#include "ControlSupport.h"

SProgressCtrl::SProgressCtrl()
{
    m_controlType = SCT_PROGRESS;
}

SProgressCtrl::~SProgressCtrl()
{
    Destroy();
}

bool SProgressCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, PROGRESS_CLASSA, nullptr, style, exStyle, rect, parent, id);
}

void SProgressCtrl::SetRange(int minimum, int maximum)
{
    SendMessage(PBM_SETRANGE32, minimum, maximum);
}

void SProgressCtrl::SetPosition(int position)
{
    SendMessage(PBM_SETPOS, position, 0);
}

int SProgressCtrl::GetPosition() const
{
    return int(SendMessage(PBM_GETPOS, 0, 0));
}

LRESULT SProgressCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Sent here and not from the constructor, because the range message needs an existing window.
    if (msg == SWM_CREATED)
        SetRange(0, 100);
    ForwardMouseMessage(this, SCM_PROGRESS, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}
