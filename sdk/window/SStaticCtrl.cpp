/*
 * Paints a static control's edge over its background: creation turns on the SDK's own painting,
 * and then both the erase and the print message lead to the one routine that draws the chosen edge
 * with its border flags.
 */
#include "SStaticCtrl.h"

#include "ControlSupport.h"

SStaticCtrl::SStaticCtrl() : m_edge(0), m_edgeFlags(0)
{
    m_controlType = SCT_STATIC;
}

SStaticCtrl::~SStaticCtrl()
{
    Destroy();
}

bool SStaticCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, "STATIC", "", style | SS_OWNERDRAW, exStyle, rect, parent, id);
}

void SStaticCtrl::SetEdge(int kind)
{
    // Kinds 3 and 7 lie inside the range but are refused: SetEdge(9) stores 9, while SetEdge(3)
    // and SetEdge(11) store 0, which DrawEdgeInto takes as nothing to draw.
    bool known = kind >= 1 && kind <= 10 && kind != 3 && kind != 7;
    m_edge = known ? kind : 0;
}

void SStaticCtrl::DrawEdgeInto(HDC dc)
{
    if (m_edge == 0)
        return;
    RECT client;
    GetClientRect(&client);
    DrawEdge(dc, &client, m_edge, m_edgeFlags);
}

LRESULT SStaticCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        SetPaintWhenSubclassed(true);
        SetBackColor(GetSysColor(COLOR_BTNFACE));
        break;
    case WM_ERASEBKGND:
        // The background painting hands over its off-screen context here.
        if (lParam)
            DrawEdgeInto(reinterpret_cast<HDC>(lParam));
        break;
    case WM_PRINTCLIENT: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        PaintBackground(dc, dc);
        DrawEdgeInto(dc);
        break;
    }
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
