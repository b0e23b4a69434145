/*
 * Wraps the common-controls track bar. While the control has the focus, a paint runs in two steps:
 * the control draws itself, then a one-pixel frame in the background colour goes over its edge.
 * Other messages are offered to the parent as mouse records, and colour requests are answered with
 * a brush the object owns.
 */
#include "SSliderCtrl.h"

#include <commctrl.h>

#include "ControlSupport.h"

SSliderCtrl::SSliderCtrl() : m_backBrush(nullptr)
{
    m_controlType = SCT_SLIDER;
}

SSliderCtrl::~SSliderCtrl()
{
    Destroy();
    DeleteBackgroundBrush(&m_backBrush);
}

bool SSliderCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, TRACKBAR_CLASSA, nullptr, style, exStyle, rect, parent, id);
}

void SSliderCtrl::SetRange(int minimum, int maximum, bool redraw)
{
    // Both ends are set without redrawing, so the bar is repainted once at most, with the complete
    // range.
    SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
    SendMessage(TBM_SETRANGEMAX, FALSE, maximum);
    if (redraw)
        Redraw();
}

void SSliderCtrl::CoverFocusFrame()
{
    COLORREF color = GetBackColor();
    // These two values name no colour a pen could draw with.
    if (color == SDK_COLOR_NONE || color == SDK_COLOR_TRANSPARENT)
        color = GetSysColor(COLOR_BTNFACE);
    RECT client;
    GetClientRect(&client);
    HDC dc = GetDC(m_hwnd);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // Rectangle also fills its inside; the null brush keeps the slider visible.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    // The pen must be out of the device context before it can be deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    ReleaseDC(m_hwnd, dc);
}

LRESULT SSliderCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_PAINT && HasFocus()) {
        // The frame has to come after the control's own drawing, which would otherwise cover it.
        LRESULT result = SWnd::OnMessage(msg, wParam, lParam);
        CoverFocusFrame();
        return result;
    }
    ForwardMouseMessage(this, SCM_SLIDER, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}

HBRUSH SSliderCtrl::OnCtlColorStatic(HDC dc)
{
    return RenewBackgroundBrush(&m_backBrush, GetBackColor());
}
