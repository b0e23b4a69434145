/*
 * Keeps its own copy of the caller's bytes and draws from that copy alone. SetData replaces the
 * copy and, once a window exists, asks for an immediate redraw; the erase message this causes
 * reaches OnMessage, which gets a device context and hands it to Paint. m_count is what bounds
 * Paint's reads of m_levels.
 */
#include "SVisualizationCtrl.h"

#include <gdiplus.h>

#include <cstring>

#include "ControlSupport.h"

SVisualizationCtrl::SVisualizationCtrl() = default;

SVisualizationCtrl::~SVisualizationCtrl() = default;

bool SVisualizationCtrl::Create(const char*, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChild(ControlStyle(style), exStyle, rect, parent, id);
}

bool SVisualizationCtrl::SetData(int n, const uint8_t* levels, const uint8_t* data)
{
    if (n < 0)
        n = 0;
    if (n > kMaxLevels || (n > 0 && (!levels || !data)))
        return false;
    // An unchanged count overwrites the buffers in place, so pointers from GetLevels and GetData
    // stay good; another count frees them. With n = 20 the sizes are 20 and 320 bytes, with 0 both
    // pointers become null.
    if (n != m_count) {
        m_levels.reset(n ? new uint8_t[size_t(n)] : nullptr);
        m_data.reset(n ? new uint8_t[size_t(n) * kDataPerLevel] : nullptr);
        m_count = n;
    }
    if (n) {
        memcpy(m_levels.get(), levels, size_t(n));
        memcpy(m_data.get(), data, size_t(n) * kDataPerLevel);
    }
    if (GetHandle())
        Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return true;
}

// Only the first levels are drawn: a short buffer of levels must not be
// read past its end.
void SVisualizationCtrl::Paint(HDC dc)
{
    RECT client;
    ::GetClientRect(GetHandle(), &client);
    Gdiplus::Graphics graphics(dc);
    Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
    graphics.FillRectangle(&white, 0, 0, int(client.right), int(client.bottom));
    Gdiplus::SolidBrush red(Gdiplus::Color(255, 255, 0, 0));
    int drawn = m_count < kDrawnLevels ? m_count : kDrawnLevels;
    for (int i = 0; i < drawn; ++i) {
        int level = m_levels[i];
        // Level 200 at i = 3 fills x 15 to 20 from y 55 down to 255.
        if (level > 0)
            graphics.FillRectangle(&red, i * 5, 255 - level, 5, level);
    }
}

LRESULT SVisualizationCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        SetNotifyParent(true);
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    default:
        ForwardMouseMessage(this, SCM_VISUALIZATION, msg, lParam);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
