/*
 * Feeds window text, font, margins and scroll offsets into a layout object and turns mouse input
 * into link and click messages for the parent. Settings that affect measuring go through Relayout,
 * which refreshes font and width before the layout is rebuilt. Drawing passes the current view
 * state to the layout and gets back the link rectangles that hit tests use, so a link can be hit
 * only after a draw with tags on. Scroll offsets change by hand or on timer messages, and they
 * shift only the drawing, not the measured layout.
 */
#include "SMediaCtrl.h"

#include "ControlSupport.h"
#include "LinkLaunch.h"
#include "SCursor.h"

using namespace Gdiplus;

namespace {

const UINT_PTR kScrollTimer = 1;

}  // namespace

SMediaCtrl::SMediaCtrl()
    : tags(false), trimming(true), margins{1, 1, 1, 1}, scrollX(0), scrollY(0), ownCursor(false)
{
    m_controlType = SCT_MEDIA;
}

SMediaCtrl::~SMediaCtrl()
{
    // The timer belongs to the window, so it has to go while the handle still exists. Destroy is
    // called here because layout and scroller are still alive; by the time the base destructor
    // runs they are gone.
    if (m_hwnd && scroller.IsActive())
        KillTimer(kScrollTimer);
    Destroy();
}

// ---------------------------------------------------------------- layout

void SMediaCtrl::Relayout()
{
    // Font and client width come from the window, so without one nothing is measured; SWM_CREATED
    // lays the text out later.
    if (!m_hwnd)
        return;
    layout.SetFont(GetFont());
    layout.SetAreaWidth(GetClientTextWidth());
    // The rectangles describe the last drawing of the old layout. Until the next draw refills
    // them, no link can be hit.
    links.clear();
    if (tags)
        layout.Parse();
    else
        layout.MeasurePlain();
}

void SMediaCtrl::RelayoutAndRedraw()
{
    Relayout();
    Redraw();
}

void SMediaCtrl::EnableTags(bool on)
{
    if (on == tags)
        return;
    tags = on;
    RelayoutAndRedraw();
}

void SMediaCtrl::SetAlign(int flags)
{
    // Reduces the flags to one form, so that equal settings compare equal below. The larger
    // vertical flag wins: 0x33 becomes 0x23, right and bottom.
    int horizontal = (flags & 3) == 3 ? 3 : ((flags & 2) ? 2 : ((flags & 1) ? 1 : 0));
    int vertical = (flags & 0x20) ? 0x20 : ((flags & 0x10) ? 0x10 : 0);
    if ((horizontal | vertical) == layout.GetAlign())
        return;
    layout.SetAlign(horizontal | vertical);
    RelayoutAndRedraw();
}

void SMediaCtrl::EnableWrapping(bool on)
{
    if (on == layout.IsWrapping())
        return;
    layout.SetWrapping(on);
    RelayoutAndRedraw();
}

void SMediaCtrl::EnableTrimming(bool on)
{
    if (on == trimming)
        return;
    trimming = on;
    RelayoutAndRedraw();
}

void SMediaCtrl::SetMargins(int left, int top, int right, int bottom)
{
    margins = {left < 0 ? 0 : left, top < 0 ? 0 : top, right < 0 ? 0 : right, bottom < 0 ? 0 : bottom};
    RelayoutAndRedraw();
}

void SMediaCtrl::SetTipLook()
{
    SetBackColor(GetSysColor(COLOR_INFOBK));
    SetTextColor(GetSysColor(COLOR_INFOTEXT));
    SetAlign(0);
    // Must stay last: it lays out and redraws unconditionally, so the new colours show even when
    // SetAlign finds nothing to change.
    SetMargins(1, 1, 1, 1);
}

void SMediaCtrl::SetTextColor(COLORREF color)
{
    layout.SetTextColor(SMediaLayout::ViewColor(color));
    // With tags on, each run stores its colour when the text is parsed, so a new colour needs a
    // new parse. Plain text reads the colour while drawing.
    if (tags)
        Relayout();
}

void SMediaCtrl::SetLinkColor(COLORREF color)
{
    layout.SetLinkColor(SMediaLayout::ViewColor(color));
    if (tags)
        Relayout();
    Redraw();
}

bool SMediaCtrl::GetClientTextRect(RECT* rect) const
{
    RECT client;
    if (!rect || !m_hwnd || !::GetClientRect(m_hwnd, &client))
        return false;
    // Each edge is held inside the client area and right and bottom never pass left and top. With
    // a client width of 10 and margins 8 and 5, left is 8 and right, which would be 5, becomes 8:
    // an empty width, never a negative one.
    rect->left = client.left + margins.left < client.right ? client.left + margins.left : client.right;
    rect->top = client.top + margins.top < client.bottom ? client.top + margins.top : client.bottom;
    rect->right = client.right - margins.right > rect->left ? client.right - margins.right : rect->left;
    rect->bottom = client.bottom - margins.bottom > rect->top ? client.bottom - margins.bottom : rect->top;
    return true;
}

int SMediaCtrl::GetClientTextWidth() const
{
    RECT area;
    return GetClientTextRect(&area) ? area.right - area.left : 0;
}

int SMediaCtrl::GetClientTextHeight() const
{
    RECT area;
    return GetClientTextRect(&area) ? area.bottom - area.top : 0;
}

bool SMediaCtrl::SetClientTextSize(int width, int height)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!CalcFrameSizes(&left, &top, &right, &bottom))
        return false;
    // The reverse of GetClientTextRect: a text width of 100 with a frame of 2 and a margin of 1 on
    // each side asks for a window 106 wide.
    return SetWindowPos(nullptr, 0, 0,
                        width + left + right + margins.left + margins.right,
                        height + top + bottom + margins.top + margins.bottom,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------- scrolling

SMediaScrollGeometry SMediaCtrl::ScrollGeometry() const
{
    SMediaScrollGeometry g = {};
    g.textWidth = layout.GetTextWidth();
    g.textHeight = layout.GetTextHeight();
    g.areaWidth = GetClientTextWidth();
    g.areaHeight = GetClientTextHeight();
    if (m_hwnd)
        ::GetClientRect(m_hwnd, &g.client);
    g.margins = margins;
    return g;
}

void SMediaCtrl::AutoScrollText(double speedX, double speedY, bool always, const POINT* start)
{
    // Any earlier run ends first, so a refused start leaves no timer behind.
    KillTimer(kScrollTimer);
    if (!scroller.Start(speedX, speedY, always, start, ScrollGeometry(), &scrollX, &scrollY)) {
        Redraw();
        return;
    }
    Redraw();
    SetTimer(20, kScrollTimer);
}

void SMediaCtrl::StopScrolling()
{
    if (scroller.IsActive())
        KillTimer(kScrollTimer);
    scroller.Stop();
}

void SMediaCtrl::ScrollText(int dx, int dy)
{
    SetTextScroll(scrollX + dx, scrollY + dy);
}

void SMediaCtrl::SetTextScroll(int x, int y)
{
    scrollX = x;
    scrollY = y;
    // The scroller is given the same offsets, since ScrollStep hands it scrollX and scrollY to
    // update.
    scroller.SetOffsets(x, y);
    Redraw();
}

void SMediaCtrl::ScrollStep()
{
    if (!scroller.Step(ScrollGeometry(), &scrollX, &scrollY))
        return;
    Redraw();
    // The text moves under a resting mouse without any mouse message, so the cursor is checked
    // again at the current mouse position.
    UpdateLinkCursor(nullptr);
}

// ---------------------------------------------------------------- drawing

void SMediaCtrl::DrawHoverBorder(Graphics* graphics)
{
    // Skins show the hover state themselves.
    if (!IsHoverTracking() || HasSkinImages() || !IsEnabled() || !IsHovered())
        return;
    RECT client;
    ::GetClientRect(m_hwnd, &client);
    Pen white(Color(254, 255, 255, 255)), grey(Color(254, 160, 160, 160));
    bool sunken = IsPressed();
    // A white top-left edge with a grey bottom-right one looks raised; swapping the pens while
    // pressed makes it look sunken.
    Pen* topLeft = sunken ? &grey : &white;
    Pen* bottomRight = sunken ? &white : &grey;
    // The client rectangle excludes its right and bottom edges, so the last visible pixels lie one
    // before them.
    int right = client.right - 1, bottom = client.bottom - 1;
    graphics->DrawLine(topLeft, 0, 0, right, 0);
    graphics->DrawLine(topLeft, 0, 0, 0, bottom);
    graphics->DrawLine(bottomRight, right, 0, right, bottom);
    graphics->DrawLine(bottomRight, 0, bottom, right, bottom);
}

void SMediaCtrl::DrawContent(HDC dc)
{
    Graphics graphics(dc);
    DrawContent(&graphics);
}

void SMediaCtrl::OnDrawLayered(Graphics* graphics)
{
    DrawContent(graphics);
}

void SMediaCtrl::DrawContent(Graphics* graphics)
{
    DrawHoverBorder(graphics);
    // Zeroed first: if the text rectangle cannot be read, the area stays empty and the clip lets
    // nothing through.
    SMediaLayout::View view = {};
    GetClientTextRect(&view.area);
    view.scrollX = scrollX;
    view.scrollY = scrollY;
    view.autoScrollX = scroller.IsScrollingX();
    view.autoScrollY = scroller.IsScrollingY();
    view.trimming = trimming;
    layout.Draw(graphics, view, tags, &links);
}

// ---------------------------------------------------------------- links and mouse

void SMediaCtrl::UpdateLinkCursor(const POINT* point)
{
    // The point is in client coordinates; null means the present mouse position, which has to be
    // converted from the screen.
    POINT at;
    if (point) {
        at = *point;
    } else {
        ::GetCursorPos(&at);
        ScreenToClient(&at);
    }
    if (HitTestLink(at.x, at.y) >= 0) {
        SCursor hand;
        if (hand.SetStandard(3))
            SetCursor(hand.GetHandle());
        ownCursor = true;
        return;
    }
    if (ownCursor || GetCursor()) {
        SetCursor(nullptr);
        ownCursor = false;
        // The mouse stays where it is; setting its position again prompts Windows to choose the
        // cursor anew.
        POINT screen;
        ::GetCursorPos(&screen);
        ::SetCursorPos(screen.x, screen.y);
    }
}

void SMediaCtrl::OpenLinkAt(int x, int y)
{
    POINT point = {x, y};
    UpdateLinkCursor(&point);
    int index = HitTestLink(x, y);
    if (index < 0)
        return;
    // A copy, because the parent may change the text or cause a redraw while it handles the
    // message, and both clear the links. The pointer it receives is valid only during that call.
    SString text = links[size_t(index)].text;
    if (SendToParent(SCM_MEDIA_LINK, reinterpret_cast<WPARAM>(this),
                     reinterpret_cast<LPARAM>(text.GetBuffer())) != 0)
        return;
    OpenLink(text.GetBuffer());
}

void SMediaCtrl::SendMouse(int code, LPARAM lParam)
{
    if (code != 0)
        SendMouseRecord(this, SCM_MEDIA, code, lParam);
}

// ---------------------------------------------------------------- messages

LRESULT SMediaCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT: {
        // New text starts unscrolled. The layout takes its own copy, with null read as empty text,
        // and the case returns here so that SWnd gets the message only once.
        scrollX = scrollY = 0;
        StopScrolling();
        layout.SetText(reinterpret_cast<const char*>(lParam));
        Relayout();
        LRESULT result = SWnd::OnMessage(msg, wParam, lParam);
        Redraw();
        return result;
    }
    case WM_ENABLE:
        Redraw();
        break;
    case WM_ERASEBKGND:
        if (lParam)
            DrawContent(reinterpret_cast<HDC>(lParam));
        break;
    case WM_PRINTCLIENT:
        // The background goes first, or it would cover the text.
        PaintBackground(reinterpret_cast<HDC>(wParam), reinterpret_cast<HDC>(wParam));
        DrawContent(reinterpret_cast<HDC>(wParam));
        break;
    case WM_TIMER:
        // A timer message already queued can still arrive after KillTimer, so an idle scroller is
        // left alone.
        if (scroller.IsActive())
            ScrollStep();
        break;
    case WM_MOUSEMOVE:
        if (tags) {
            POINT point = {PointX(lParam), PointY(lParam)};
            UpdateLinkCursor(&point);
        }
        break;
    case WM_LBUTTONDOWN:
        // The link is handled before the parent gets the mouse record for the same press.
        if (tags)
            OpenLinkAt(PointX(lParam), PointY(lParam));
        SendMouse(9, lParam);
        break;
    case SWM_LCLICK:
        if (IsHoverTracking() && IsEnabled())
            SendToParent(SCM_MEDIA_CLICKED, reinterpret_cast<WPARAM>(this), 0);
        SendMouse(33, lParam);
        break;
    case SWM_CREATED:
        SetBackColor(GetSysColor(COLOR_BTNFACE));
        // The layout's copy of the text is filled in WM_SETTEXT, so the window's text is set to
        // itself to bring in what it was created with.
        SetText(GetText().GetBuffer());
        Relayout();
        break;
    case WM_SIZE:
        Relayout();
        break;
    case WM_SETFONT: {
        // SWnd goes first, because Relayout asks for the font through GetFont and would otherwise
        // measure with the old one.
        LRESULT result = SWnd::OnMessage(msg, wParam, lParam);
        Relayout();
        return result;
    }
    default:
        // Messages with record code 0 are dropped inside SendMouse.
        SendMouse(MouseRecordCode(msg), lParam);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
