/*
 * Wraps the system scroll bar window: it moves the thumb by message, forwards mouse messages to
 * the parent and answers colour requests with a brush it owns.
 */
#include "SScrollCtrl.h"

#include "ControlSupport.h"

SScrollCtrl::SScrollCtrl() : m_backBrush(nullptr)
{
    m_controlType = SCT_SCROLL;
}

SScrollCtrl::~SScrollCtrl()
{
    Destroy();
    // Deleted after the window, which may ask for the brush as long as it exists.
    DeleteBackgroundBrush(&m_backBrush);
}

bool SScrollCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, "SCROLLBAR", nullptr, style, exStyle, rect, parent, id);
}

int SScrollCtrl::SetPos(int position, bool redraw)
{
    // The message answers with the position before the change.
    return static_cast<int>(SendMessage(SBM_SETPOS, position, redraw));
}

LRESULT SScrollCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    ForwardMouseMessage(this, SCM_SCROLL, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}

HBRUSH SScrollCtrl::OnCtlColorScrollBar(HDC dc)
{
    return RenewBackgroundBrush(&m_backBrush, GetBackColor(), dc);
}
