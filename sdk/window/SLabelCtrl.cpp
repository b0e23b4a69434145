/*
 * Draws one line of text into a child window, over a background that has already been painted.
 * OnMessage passes a device context to DrawLabel when the background is erased or the client area
 * is printed. DrawLabel goes straight to PaintText or, for vertical text, by way of DrawVertical,
 * which calls PaintText on a turned copy of the picture.
 */
#include "SLabelCtrl.h"

#include "ControlSupport.h"
#include "SImage.h"

SLabelCtrl::SLabelCtrl() : m_textColor(GetSysColor(COLOR_WINDOWTEXT)), m_align(0x10), m_vertical(false)
{
    m_controlType = SCT_LABEL;
}

SLabelCtrl::~SLabelCtrl()
{
    Destroy();
}

bool SLabelCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChildWithText(text, ControlStyle(style), exStyle, rect, parent, id);
}

void SLabelCtrl::SetAlign(int flags)
{
    if (flags == m_align)
        return;
    int horizontal = (flags & 3) == 3 ? 3 : ((flags & 2) ? 2 : ((flags & 1) ? 1 : 0));
    // Bottom wins when both vertical bits are set, and bits outside 0x33 are dropped: 0x72 becomes
    // 0x22.
    int vertical = (flags & 0x20) ? 0x20 : ((flags & 0x10) ? 0x10 : 0);
    m_align = horizontal | vertical;
    Redraw();
}

UINT SLabelCtrl::DrawFormat() const
{
    // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE, and DT_NOPREFIX keeps an
    // ampersand visible. Left and top are the zero flags, so they need no branch below.
    UINT format = DT_NOPREFIX | DT_SINGLELINE;
    int horizontal = m_align & 0xF, vertical = m_align & 0xF0;
    if (horizontal == 1)
        format |= DT_CENTER;
    else if (horizontal == 2)
        format |= DT_RIGHT;
    if (vertical == 0x10)
        format |= DT_VCENTER;
    else if (vertical == 0x20)
        format |= DT_BOTTOM;
    return format;
}

void SLabelCtrl::PaintText(HDC dc, RECT rect)
{
    InflateRect(&rect, -2, -2);
    SString text = GetText();
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(dc, m_textColor);
    HGDIOBJ oldFont = SelectObject(dc, GetFont());
    DrawTextA(dc, text.GetBuffer() ? text.GetBuffer() : "", text.GetLength(), &rect, DrawFormat());
    // The context belongs to the caller, so its font, colour and mode are put back.
    SelectObject(dc, oldFont);
    ::SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

// The background already drawn is turned a quarter clockwise, the text
// drawn on it level, and the whole turned back: the text reads upwards.
void SLabelCtrl::DrawVertical(HDC dc)
{
    int width = GetClientWidth(), height = GetClientHeight();
    SImage image;
    if (!image.Capture(dc, 0, 0, width, height) || !image.Rotate(1))
        return;
    HBITMAP turned = image.GetHBitmap();
    if (!turned)
        return;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, turned);
    // Width and height change places: a client 20 wide and 100 high gives the text a strip 100
    // wide and 20 high.
    PaintText(memory, {0, 0, height, width});
    // The bitmap must leave the context before its pixels are read back and before it is deleted.
    SelectObject(memory, old);
    // One quarter plus three makes a full turn. If this fails, dc keeps the background without
    // text.
    bool back = image.FromHBitmap(turned) && image.Rotate(3);
    DeleteObject(turned);
    HBITMAP upright = back ? image.GetHBitmap() : nullptr;
    if (upright) {
        old = SelectObject(memory, upright);
        BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(upright);
    }
    DeleteDC(memory);
}

void SLabelCtrl::DrawLabel(HDC dc)
{
    if (m_vertical) {
        DrawVertical(dc);
        return;
    }
    RECT client;
    GetClientRect(&client);
    PaintText(dc, client);
}

LRESULT SLabelCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT: {
        // SWnd handles the new text first, so that the redraw shows it; returning here keeps the
        // message from reaching SWnd twice.
        LRESULT result = SWnd::OnMessage(msg, wParam, lParam);
        Redraw();
        return result;
    }
    case SWM_CREATED:
        SetBackColor(GetSysColor(COLOR_BTNFACE));
        break;
    case WM_ERASEBKGND:
        // The background painting hands over its off-screen context here.
        if (lParam)
            DrawLabel(reinterpret_cast<HDC>(lParam));
        break;
    case WM_PRINTCLIENT: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        PaintBackground(dc, dc);
        DrawLabel(dc);
        break;
    }
    default:
        ForwardMouseMessage(this, SCM_LABEL, msg, lParam);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
