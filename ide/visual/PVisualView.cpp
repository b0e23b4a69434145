/*
 * Shows one routine as lines of code and turns points of the view back into lines and tokens.
 * SetRoutine picks what is shown, and the client size and scroll positions must be current before
 * Paint or HitTest runs, since both place the header and lines by them. HitTest feeds the hover
 * state, which GetValueTip later uses to ask the debugger for a value. Nodes are kept as plain
 * pointers, so the breakpoint toggle and the value tip look them up in the routine again before
 * using them.
 */
#include "PVisualView.h"

#include "PObjectDefinition.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"

namespace {

// By role, in the order of PVisualColour.
const COLORREF kPalette[VC_COLOUR_COUNT] = {
    RGB(0, 0, 255),     RGB(0, 128, 0),     RGB(192, 0, 0),     RGB(192, 96, 0),
    RGB(0, 0, 0),       RGB(128, 0, 128),   RGB(128, 128, 128), RGB(156, 152, 138),
    RGB(236, 233, 216), RGB(172, 168, 153), RGB(215, 228, 237), RGB(0, 192, 0),
    RGB(255, 255, 0),   RGB(208, 208, 208), RGB(236, 251, 231), RGB(0, 0, 255),
    RGB(255, 180, 170), RGB(245, 245, 245), RGB(135, 194, 114), RGB(135, 194, 114),
    RGB(255, 0, 0)};

// Relies on the order of the kinds: whatever is numbered from VCK_IF to VCK_DEFAULT counts as a
// keyword, so a new kind placed between them does too.
bool IsKeywordKind(int kind)
{
    return kind >= VCK_IF && kind <= VCK_DEFAULT;
}

}  // namespace

PVisualView::PVisualView(PVisual* document)
    : m_document(document), m_background(RGB(255, 255, 255)), m_dlg(nullptr), m_object(nullptr),
      m_routine(nullptr), m_clientWidth(0), m_clientHeight(0), m_hScroll(0), m_vScroll(0),
      m_hoverNode(nullptr), m_hoverToken(-1), m_hoverKeyword(false), m_draggingLines(false),
      m_shiftAlone(false), m_stopLine(nullptr), m_clock(nullptr), m_debug(nullptr)
{
}

bool PVisualView::CreateFont()
{
    return m_font.Create("courier new", 10) && m_font.GetCellWidth() > 0 &&
           m_font.GetLineHeight() > 0;
}

COLORREF PVisualView::GetColour(int role) const
{
    return role >= 0 && role < VC_COLOUR_COUNT ? kPalette[role] : RGB(0, 0, 0);
}

void PVisualView::SetRoutine(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine)
{
    m_dlg = dlg;
    m_object = object;
    m_routine = routine;
    // The hover and stop line point into the routine shown before, so they must not outlive the
    // switch.
    m_hoverNode = nullptr;
    m_hoverToken = -1;
    m_hoverKeyword = false;
    m_stopLine = nullptr;
}

// An object's class wins over the dialog's own definition; the result is null when neither is set.
PObjectDefinition* PVisualView::GetHeaderClass() const
{
    if (m_object)
        return m_object->GetClass();
    return m_dlg ? m_dlg->GetDefinition() : nullptr;
}

void PVisualView::SetClientSize(int width, int height)
{
    m_clientWidth = width > 0 ? width : 0;
    m_clientHeight = height > 0 ? height : 0;
}

void PVisualView::SetScroll(int horizontal, int vertical)
{
    m_hScroll = horizontal > 0 ? horizontal : 0;
    m_vScroll = vertical > 0 ? vertical : 0;
}

int PVisualView::GetVScrollStep() const
{
    // Never zero, even while the font has no measured height, because ScrollToLine divides by it.
    return GetLineHeight() > 0 ? GetLineHeight() : 1;
}

bool PVisualView::IsBlinkOn() const
{
    // On for the first half of each second: a clock of 1499 leaves 499 and is on, 1500 leaves 500
    // and is off.
    return ReadMillisecondClock(m_clock) % 1000 < 500;
}

int PVisualView::GetCodeLeft() const
{
    return GetCellWidth() / 2 + kMarginWidth - m_hScroll;
}

int PVisualView::GetKeywordLength(const PVisualCode* node) const
{
    return node ? node->GetKeyword().GetLength() : 0;
}

void PVisualView::Paint(SCanvas* dc, const RECT& client, bool showMarks)
{
    if (!dc || !m_routine)
        return;
    dc->SetFont(&m_font);
    // The same rect goes through all the Draw calls and only its left edge is reset here, so the
    // vertical position of a line is whatever the calls before it left in rect.
    RECT rect = {0, -m_vScroll, client.right, client.bottom};
    m_routine->GetHeaderNode()->Draw(this, m_routine, dc, &rect, nullptr, showMarks);
    rect.left = GetCodeLeft();
    for (int i = 0; i < m_routine->GetCodeCount(); ++i) {
        if (!m_routine->GetCodeAt(i)->Draw(this, m_routine, dc, &rect, nullptr, showMarks))
            break;
    }
}

PVisualView::Hit PVisualView::HitTest(int x, int y)
{
    Hit hit;
    hit.x = x;
    hit.y = y;
    hit.routine = m_routine;
    if (!m_routine)
        return hit;
    const int lh = GetLineHeight();
    const int cw = GetCellWidth();
    if (x < 0 || y < 0 || x >= m_clientWidth || y >= m_clientHeight) {
        // Outside the client area only the sides are reported. The margin counts as left here too,
        // so x = 10, y = -5 sets both left and above.
        hit.left = x < kMarginWidth;
        hit.right = x >= m_clientWidth;
        hit.above = y < 0;
        hit.below = y >= m_clientHeight;
        return hit;
    }
    // Scrolling moves the header up, even to a negative bottom. With a header of 40, a scroll of
    // 16 and lines of 16 the bottom is 24, and y = 60 gives (60 - 24) / 16 = 2, the third line.
    const int headerBottom = m_routine->GetHeaderHeight(lh) - m_vScroll;
    if (y < headerBottom) {
        hit.above = true;
        hit.left = x < kMarginWidth;
        return hit;
    }
    if (x < kMarginWidth) {
        hit.left = true;
        return hit;
    }
    hit.inLines = true;
    if (lh <= 0)
        return hit;
    int counter = (y - headerBottom) / lh;
    for (int i = 0; i < m_routine->GetCodeCount(); ++i) {
        PVisualCode::_PNthLine found;
        PVisualCode* top = m_routine->GetCodeAt(i);
        PVisualCode* node = top->FindNthLine(counter, &found, VCK_NONE);
        if (node) {
            // Starts as the top-level index, which stands unless FindParent puts another position
            // in its place.
            int position = i;
            hit.parent = m_routine->FindParent(node, &position);
            hit.position = position;
            hit.node = node;
            if (IsKeywordKind(node->GetKind())) {
                // Each depth indents by four cells, and half a cell on both sides still counts as
                // the keyword. With a cell of 8, depth 1, no scroll and a two-letter keyword, x0
                // is 21 + 4 + 32 = 57 and the hit runs from 53 up to, but not including, 77.
                const int x0 = kMarginWidth + cw / 2 + found.depth * 4 * cw - m_hScroll;
                hit.onKeyword = x >= x0 - cw / 2 &&
                                x < x0 + GetKeywordLength(node) * cw + cw / 2;
            }
            for (int t = 0; t < node->GetTokenCount(); ++t) {
                const PVisualCode::_PData* token = node->GetToken(t);
                if (x >= token->drawnLeft && x < token->drawnRight) {
                    hit.token = t;
                    break;
                }
            }
            return hit;
        }
        if (counter < 0)
            break;
    }
    // Below the last line inLines stays true while node is null.
    return hit;
}

int PVisualView::GetLineTop(PVisualCode* node)
{
    if (!node)
        return -1;
    const int x = kMarginWidth + GetCellWidth() / 2;
    // Probes the view pixel by pixel just right of the margin, so the result is the first visible
    // row of the line: 0 when its top is scrolled off, -1 when none of it shows.
    for (int y = 0; y < m_clientHeight; ++y) {
        if (HitTest(x, y).node == node)
            return y;
    }
    return -1;
}

void PVisualView::UpdateHover(int x, int y)
{
    Hit hit = HitTest(x, y);
    m_hoverNode = hit.node;
    m_hoverToken = hit.token;
    m_hoverKeyword = hit.onKeyword;
}

void PVisualView::ScrollToLine(PVisualCode* node, int placement)
{
    if (!m_routine || !node || IsLineVisible(node))
        return;
    const int line = m_routine->GetLineIndex(node);
    if (line < 0)
        return;
    const int lh = GetLineHeight();
    const int top = m_routine->GetHeaderHeight(lh) + line * lh;
    // Placement 0 puts the line at the top, 1 at the bottom, and other values start it at the
    // middle.
    int position = top - m_clientHeight / 2;
    if (placement == 0)
        position = top;
    else if (placement == 1)
        position = top + lh - m_clientHeight;
    const int step = GetVScrollStep();
    if (position < 0)
        position = 0;
    // Rounded down to a whole step: with lines of 16, 100 becomes 96. This sets the view's
    // position alone; PVisual::SyncView overwrites it with the window's.
    m_vScroll = position / step * step;
}

bool PVisualView::IsLineVisible(PVisualCode* node)
{
    if (!m_routine)
        return false;
    const int line = m_routine->GetLineIndex(node);
    if (line < 0)
        return false;
    const int lh = GetLineHeight();
    const int top = m_routine->GetHeaderHeight(lh) + line * lh;
    // The whole line must fit; one cut at either edge counts as not visible.
    return top >= m_vScroll && m_vScroll + m_clientHeight >= top + lh;
}

int PVisualView::ClearBreakpoints()
{
    if (!m_document)
        return 0;
    for (int c = 0; c < m_document->GetClassCount(); ++c) {
        PVisualDlg* dlg = m_document->GetClass(c);
        for (int r = 0; r < dlg->GetRoutineCount(); ++r) {
            PVisualRou* routine = dlg->GetRoutine(r);
            for (int n = 0; n < routine->GetCodeCount(); ++n)
                routine->GetCodeAt(n)->ClearBreakpoints();
        }
        for (int o = 0; o < dlg->GetObjectCount(); ++o) {
            PVisualObj* object = dlg->GetObjectAt(o);
            for (int h = 0; h < object->GetHandlerCount(); ++h) {
                PVisualRou* handler = object->GetHandler(h);
                for (int n = 0; n < handler->GetCodeCount(); ++n)
                    handler->GetCodeAt(n)->ClearBreakpoints();
            }
        }
    }
    // The result is the number of classes walked, not of breakpoints removed.
    return m_document->GetClassCount();
}

void PVisualView::ToggleBreakpoint()
{
    PVisualCode* node = m_routine ? m_routine->GetCurrentLine() : nullptr;
    // The current line may have gone with an edit: only a line of the
    // routine is touched.
    if (!node || m_routine->GetLineIndex(node) < 0)
        return;
    // The node's own flag changes with or without a debugger; a linked one is then told the new
    // state.
    node->SetBreakpoint(!node->HasBreakpoint());
    if (!m_debug || !m_debug->IsLinked())
        return;
    m_debug->SendBreakpoint("", m_dlg ? TextOf(m_dlg->GetName()) : "",
                            m_object ? TextOf(m_object->GetName()) : "",
                            TextOf(m_routine->GetName()), m_routine->GetLineIndex(node),
                            node->HasBreakpoint());
}

bool PVisualView::GetValueTip(SString* text)
{
    if (!text || !m_hoverNode || m_hoverToken < 0 || !m_debug || !m_debug->IsLinked())
        return false;
    // The hovered node may have gone with an edit since the last mouse move, so it is looked up
    // before it is read. Its token count is checked next for the same reason.
    if (!m_routine || m_routine->GetLineIndex(m_hoverNode) < 0)
        return false;
    if (m_hoverToken >= m_hoverNode->GetTokenCount())
        return false;
    *text = "";
    const PVisualCode::_PData* token = m_hoverNode->GetToken(m_hoverToken);
    if (token->type != VTT_OBJECT || !token->object)
        return true;
    SString value;
    if (!m_debug->GetWatchValue(&value, TextOf(token->object->GetName())))
        return false;
    *text = token->object->GetName() + " = " + TextOf(value);
    return true;
}
