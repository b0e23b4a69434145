/*
 * Shows the instruction under edit in a small window and turns mouse and key messages into calls
 * on its editor. The cursor belongs to the editor, while hover and scroll are kept here. Painting
 * and hit testing both start from LineRect, so a point and the token drawn there agree at any
 * scroll. After a click or a key the line first scrolls to the cursor and then redraws. The editor
 * knows the window from its creation until WM_DESTROY.
 */
#include "PVisualCodeLine.h"

#include "PVisualCode.h"
#include "PVisualInstruction.h"
#include "PVisualView.h"
#include "SCanvas.h"
#include "SKeyboard.h"
#include "SdkMessages.h"

namespace {

int (*g_modifierReader)() = nullptr;

int ReadModifiers()
{
    return g_modifierReader ? g_modifierReader() : SKeyboard::GetModifiers();
}

const int kInset = 4;

}  // namespace

void PVisualCodeLine::SetModifierReader(int (*reader)())
{
    g_modifierReader = reader;
}

PVisualCodeLine::PVisualCodeLine(PVisualView* view, PVisualInstruction* editor)
    : m_view(view), m_editor(editor), m_hover(-1), m_dragging(false), m_scroll(0)
{
}

// Destroying here, while this class's OnMessage still answers, lets WM_DESTROY clear the editor's
// window pointer; in the base destructor the override would no longer be reached. The editor must
// therefore still exist.
PVisualCodeLine::~PVisualCodeLine()
{
    Destroy();
}

// The client area less the inset, shifted by the scroll.
RECT PVisualCodeLine::LineRect() const
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    // The scroll counts whole cells: 3 cells of 8 pixels move the left edge from 4 to -20.
    const int shift = m_scroll * m_view->GetCellWidth();
    return {client.left + kInset - shift, client.top + kInset, client.right - kInset,
            client.bottom - kInset};
}

// A separator in front of a placeholder stands for that placeholder, so a hit on either selects
// the argument to fill in.
int PVisualCodeLine::MapPlaceholder(int index) const
{
    PVisualCode* node = m_editor->GetNode();
    if (index >= 0 && index + 1 < node->GetTokenCount() &&
        node->GetToken(index)->type == VTT_ARGUMENT_SEPARATOR &&
        node->GetToken(index + 1)->IsPlaceholder())
        return index + 1;
    return index;
}

int PVisualCodeLine::HitTest(int x, int y)
{
    PVisualCode* node = m_editor ? m_editor->GetNode() : nullptr;
    if (!node)
        return -2;
    const RECT base = LineRect();
    for (int i = -1; i < node->GetTokenCount(); ++i) {
        RECT box;
        if (!node->GetTokenExtent(i, &base, &box, m_view->GetCellWidth()))
            continue;
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
            return MapPlaceholder(i);
    }
    return -2;
}

// Moves the view by whole cells, just far enough to show the cursor's token. With cells of 8 and a
// width of 100, rest is 4 and 96 pixels are usable; a token from 96 to 104 at scroll 0 gives an
// offset of 104 + 4 - 100 = 8, so scroll 1. For a token wider than the view the right end wins, as
// it is tested last.
void PVisualCodeLine::ScrollToCursor()
{
    PVisualCode* node = m_editor ? m_editor->GetNode() : nullptr;
    const int w = m_view->GetCellWidth();
    const int cursor = m_editor ? m_editor->GetCursor() : -1;
    if (!node || cursor < 0 || w <= 0) {
        m_scroll = 0;
        return;
    }
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    const int width = client.right - client.left - 2 * kInset;
    const int rest = width > 0 ? width % w : 0;
    const RECT origin = {0, 0, 0, 0};
    RECT box;
    if (!node->GetTokenExtent(cursor, &origin, &box, w))
        return;
    int offset = m_scroll * w;
    if (box.left < offset)
        offset = box.left;
    if (box.right > offset + width - rest)
        offset = box.right + rest - width;
    if (offset < 0)
        offset = 0;
    m_scroll = offset / w;
}

void PVisualCodeLine::Paint(HDC dc)
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    SCanvas canvas(dc);
    canvas.Fill(client, m_view->GetBackground());
    canvas.SetFont(&m_view->GetFont());
    PVisualCode* node = m_editor ? m_editor->GetNode() : nullptr;
    if (!node)
        return;
    RECT rect = LineRect();
    // The mask keeps a cursor of -1 from overwriting the hover half; DrawLine gets the sign back
    // from the low 16 bits.
    const int caret = m_editor->GetCursor() & 0xFFFF;
    node->DrawLine(m_view, &canvas, &rect, (m_hover << 16) | caret, m_dragging);
}

void PVisualCodeLine::SetHover(int hover)
{
    const bool changed = hover != m_hover;
    m_hover = hover;
    if (changed && m_editor)
        m_editor->OnInfoChanged();
    Redraw();
}

LRESULT PVisualCodeLine::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        if (m_editor)
            m_editor->SetOwnerWindow(this);
        SetTimer(100, kBlinkTimer);
        break;
    case WM_DESTROY:
        if (m_editor)
            m_editor->SetOwnerWindow(nullptr);
        break;
    case WM_TIMER:
        if (wParam == kBlinkTimer)
            Redraw();
        break;
    case WM_SIZE:
        ScrollToCursor();
        break;
    case WM_ERASEBKGND:
        if (wParam) {
            // The line is painted during the erase, and returning 1 tells Windows that the
            // background is done.
            Paint(reinterpret_cast<HDC>(wParam));
            return 1;
        }
        break;
    case WM_MOUSEMOVE: {
        const int hit = HitTest(short(LOWORD(lParam)), short(HIWORD(lParam)));
        SetHover(hit < -1 ? -1 : hit);
        break;
    }
    case SWM_MOUSE_LEAVE:
        SetHover(-1);
        break;
    case WM_LBUTTONDOWN: {
        if (!HasFocus())
            SetFocus();
        const int hit = HitTest(short(LOWORD(lParam)), short(HIWORD(lParam)));
        if (m_editor) {
            // A click beside the tokens puts the cursor on the last one, or on -1 if the line has
            // none.
            m_editor->SetCursor(hit < -1 ? m_editor->GetNode()->GetTokenCount() - 1 : hit);
            m_editor->OnInfoChanged();
        }
        ScrollToCursor();
        Redraw();
        break;
    }
    case WM_LBUTTONDBLCLK:
        if (m_editor && m_editor->EditToken())
            Redraw();
        break;
    case WM_KEYDOWN:
        // A deleted token takes its hover with it.
        if (wParam == VK_BACK || wParam == VK_DELETE)
            SetHover(-1);
        if (m_editor) {
            const int cursor = m_editor->GetCursor();
            // A move of the cursor alone refreshes nothing else.
            if (!m_editor->HandleKey(int(wParam), ReadModifiers()) && m_editor->GetCursor() != cursor)
                m_editor->OnInfoChanged();
            ScrollToCursor();
            Redraw();
        }
        break;
    case WM_CHAR:
        if (m_editor) {
            m_editor->HandleChar(int(wParam));
            ScrollToCursor();
            Redraw();
        }
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
