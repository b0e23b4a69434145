// The property grid's painting: header rows, item rows with their value
// texts and swatches, and the editor buttons of the selected row.
#include "SPropertyCtrl.h"

#include "SIdentifiants.h"

namespace {

// Draws the visible part of the grid row by row. Paint starts at the scroll position, which counts
// rows, and lets RowOf turn each row number into a group header or an item. An item row is built
// in layers: backgrounds, frame, caption, value, and on the selected row the buttons, which
// therefore cover the end of a long value. GetValueText supplies the value as words and PaintValue
// adds the colour swatch. Each helper puts back the pens, brushes and fonts it selects, while text
// colour and background mode stay changed on the device context.
const int kButtonWidth = 14;
const int kMarkerWidth = 16;

// Steps counts the colours, both ends included, so step 0 gives from and step steps - 1 gives to
// exactly: 0 to 100 in 5 steps runs 0, 25, 50, 75, 100. A single step would divide by zero, hence
// the early return.
COLORREF Blend(COLORREF from, COLORREF to, int step, int steps)
{
    if (steps <= 1)
        return from;
    auto mix = [&](int a, int b) { return a + (b - a) * step / (steps - 1); };
    return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
               mix(GetBValue(from), GetBValue(to)));
}

// A left-to-right gradient, one column at a time.
void HorizontalGradient(HDC dc, const RECT& rect, COLORREF from, COLORREF to)
{
    int width = rect.right - rect.left;
    // The stock DC brush is recoloured for each column, so no brush has to be created and deleted
    // per pixel of width.
    HGDIOBJ old = SelectObject(dc, GetStockObject(DC_BRUSH));
    for (int x = 0; x < width; ++x) {
        SetDCBrushColor(dc, Blend(from, to, x, width));
        PatBlt(dc, rect.left + x, rect.top, 1, rect.bottom - rect.top, PATCOPY);
    }
    SelectObject(dc, old);
}

// Without DT_NOPREFIX an ampersand in a caption or value would turn into an underline. Text too
// long for the rectangle ends in an ellipsis.
void DrawCellText(HDC dc, const SString& text, RECT rect, COLORREF color, HFONT font)
{
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, color);
    SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text.GetBuffer() ? text.GetBuffer() : "", -1, &rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old);
}

// LineTo leaves out the end point, so callers pass one pixel more: cx - 2 to cx + 3 paints five
// pixels.
void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Numbers and names are parallel lists matched by position; the loop stops at the end of the
// shorter one.
SString SystemColorName(int index)
{
    const SIdentifiants& names = GetSdkIdentifiants();
    for (int i = 0; i < names.colorNumbers.GetCount() && i < names.colorNames.GetCount(); ++i) {
        if (names.colorNumbers.Get(i) == index)
            return names.colorNames.Get(i);
    }
    return SString("");
}

// The glyphs of the editor buttons.
enum ButtonGlyph { GLYPH_TOGGLE, GLYPH_DROPDOWN, GLYPH_DIALOG, GLYPH_PALETTE, GLYPH_RESET, GLYPH_EDIT };

void DrawButton(HDC dc, RECT box, ButtonGlyph glyph, COLORREF ink)
{
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONPUSH);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    switch (glyph) {
    case GLYPH_TOGGLE:
        Line(dc, cx - 3, cy, cx - 1, cy + 2);
        Line(dc, cx - 1, cy + 2, cx + 4, cy - 3);
        break;
    case GLYPH_DROPDOWN:
        // Four lines of 7, 5, 3 and 1 pixels, each one lower, form a triangle pointing down.
        for (int i = 0; i < 4; ++i)
            Line(dc, cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i);
        break;
    case GLYPH_DIALOG:
    case GLYPH_EDIT:
        for (int i = -3; i <= 3; i += 3)
            Line(dc, cx + i, cy + 2, cx + i + 1, cy + 2);
        if (glyph == GLYPH_EDIT)
            Line(dc, cx - 3, cy - 2, cx + 4, cy - 2);
        break;
    case GLYPH_PALETTE: {
        const COLORREF spots[4] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 200, 0)};
        for (int i = 0; i < 4; ++i) {
            // The remainder picks the column and the quotient the row, giving two by two squares
            // of 3 pixels with a 1-pixel gap.
            RECT spot = {cx - 4 + (i % 2) * 4, cy - 4 + (i / 2) * 4, cx - 1 + (i % 2) * 4, cy - 1 + (i / 2) * 4};
            HBRUSH brush = CreateSolidBrush(spots[i]);
            FillRect(dc, &spot, brush);
            DeleteObject(brush);
        }
        break;
    }
    case GLYPH_RESET:
        Line(dc, cx - 3, cy - 3, cx + 4, cy + 4);
        Line(dc, cx + 3, cy - 3, cx - 4, cy + 4);
        break;
    }
    // The pen must be out of the device context before it can be deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace

SString SPropertyCtrl::GetValueText(const _SItem* item) const
{
    switch (item->kind) {
    case EDITOR_BOOL:
        return m_language.Get(item->boolValue ? 1 : 0);
    case EDITOR_COLOR: {
        // The top byte tells the forms apart: 0xFF000000 is no colour, 0xFE marks a system colour
        // index in the low bits, and otherwise the bytes are red, green, blue from the lowest up.
        // So 0x000080FF reads "255, 128, 0".
        uint32_t color = item->color;
        if (color == 0xFF000000u)
            return m_language.Get(2);
        if ((color & 0xFF000000u) == 0xFE000000u)
            return SystemColorName(int(color & 0xFFFFFF));
        SString text;
        text.Format("%u, %u, %u", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        return text;
    }
    case EDITOR_FONT: {
        if (item->fontFace.IsEmpty())
            return m_language.Get(2);
        SString text;
        text.Format("%s, %d ", item->fontFace.GetBuffer(), item->fontSize);
        // The position in this array is the bit number in fontStyle: size 10 with style 5, bits 0
        // and 2, ends in "10 B.U.".
        const char* marks[4] = {"B.", "I.", "U.", "S."};
        for (int bit = 0; bit < 4; ++bit) {
            if (item->fontStyle & (1 << bit))
                text += marks[bit];
        }
        return text;
    }
    case EDITOR_LIST:
        // Splits a choice at the bar by the same rule as ChoiceValue and ChoiceDisplay in the
        // editing code; the two must stay in step.
        for (int i = 0; i < item->choices.GetCount(); ++i) {
            SString choice = item->choices.Get(i);
            int bar = choice.FindChar('|');
            SString value = bar < 0 ? choice : choice.Left(bar);
            if (value == item->text)
                return bar < 0 ? choice : choice.Mid(bar + 1);
        }
        return SString("");
    default:
        return item->text;
    }
}

void SPropertyCtrl::Paint(HDC dc)
{
    RECT client;
    GetClientRect(&client);
    FillRect(dc, &client, m_faceBrush);
    int position = GetVScrollPos();
    // RowOf reports a negative group past the last row, which ends the loop, and a negative item
    // for a header. The lowest row may be cut off by the window edge.
    for (int row = position, top = 0; top < client.bottom; ++row, top += m_rowHeight) {
        int group, item;
        RowOf(row, &group, &item);
        if (group < 0)
            break;
        const _SGroup* g = m_groups.Get(group);
        if (item < 0)
            PaintHeader(dc, g, top, client.right);
        else
            PaintItem(dc, g->items.Get(item), row, top, client.right, item == g->items.GetCount() - 1);
    }
}

void SPropertyCtrl::PaintHeader(HDC dc, const _SGroup* group, int top, int width)
{
    RECT rect = {0, top, width, top + m_rowHeight};
    HorizontalGradient(dc, rect, m_highlight, m_face);
    RECT text = {2, top, width - kMarkerWidth, top + m_rowHeight};
    DrawCellText(dc, group->caption, text, m_highlightText, m_boldFont ? m_boldFont : m_font);
    // The marker: a minus for an expanded group, a plus for a collapsed one.
    int cx = width - kMarkerWidth / 2, cy = top + m_rowHeight / 2;
    RECT box = {cx - 4, cy - 4, cx + 5, cy + 5};
    HGDIOBJ oldPen = SelectObject(dc, m_shadowPen);
    HGDIOBJ oldBrush = SelectObject(dc, m_windowBrush);
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    HPEN ink = CreatePen(PS_SOLID, 1, m_buttonText);
    // The returned shadow pen is not kept: oldPen already holds the original one, and restoring
    // that also frees ink for deletion.
    SelectObject(dc, ink);
    Line(dc, cx - 2, cy, cx + 3, cy);
    if (!group->expanded)
        Line(dc, cx, cy - 2, cx, cy + 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(ink);
}

void SPropertyCtrl::PaintItem(HDC dc, const _SItem* item, int row, int top, int width, bool last)
{
    int bottom = top + m_rowHeight;
    RECT name = {0, top, m_nameWidth, bottom};
    RECT value = {m_nameWidth, top, width, bottom};
    FillRect(dc, &name, m_windowBrush);
    HorizontalGradient(dc, value, m_window, m_face);
    bool selected = row == m_selRow;
    if (selected)
        FillRect(dc, &name, m_highlightBrush);
    HGDIOBJ oldPen = SelectObject(dc, m_shadowPen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle excludes its bottom edge. With top 36 and height 18, an inner row puts its lower
    // line at 54, where the next row's top line falls; the last row puts it at 53, inside itself,
    // because a header that follows would paint over it.
    Rectangle(dc, 0, top, width, last ? bottom : bottom + 1);
    Line(dc, m_nameWidth, top, m_nameWidth, bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    RECT caption = name;
    InflateRect(&caption, -2, -2);
    DrawCellText(dc, item->caption, caption, selected ? m_highlightText : m_buttonText, m_font);
    RECT cell = value;
    InflateRect(&cell, -2, -2);
    PaintValue(dc, item, cell);
    if (selected)
        PaintButtons(dc, item, top, width);
}

void SPropertyCtrl::PaintValue(HDC dc, const _SItem* item, RECT cell)
{
    if (item->mixed) {
        DrawCellText(dc, "[...]", cell, m_buttonText, m_font);
        return;
    }
    if (item->kind == EDITOR_COLOR) {
        int size = cell.bottom - cell.top;
        RECT swatch = {cell.left, cell.top, cell.left + size, cell.bottom};
        HGDIOBJ oldPen = SelectObject(dc, m_shadowPen);
        if (item->color == 0xFF000000u) {
            HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
            Rectangle(dc, swatch.left, swatch.top, swatch.right, swatch.bottom);
            Line(dc, swatch.left, swatch.top, swatch.right - 1, swatch.bottom - 1);
            Line(dc, swatch.right - 1, swatch.top, swatch.left, swatch.bottom - 1);
            SelectObject(dc, oldBrush);
        } else {
            uint32_t color = item->color;
            // A system colour is resolved at painting time, so the swatch shows the colour
            // currently in force.
            COLORREF shown = (color & 0xFF000000u) == 0xFE000000u ? GetSysColor(int(color & 0xFFFFFF))
                                                                   : COLORREF(color & 0xFFFFFF);
            HBRUSH brush = CreateSolidBrush(shown);
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            Rectangle(dc, swatch.left, swatch.top, swatch.right, swatch.bottom);
            SelectObject(dc, oldBrush);
            DeleteObject(brush);
        }
        SelectObject(dc, oldPen);
        cell.left += size + 2;
    }
    DrawCellText(dc, GetValueText(item), cell, m_buttonText, m_font);
}

void SPropertyCtrl::PaintButtons(HDC dc, const _SItem* item, int top, int right)
{
    ButtonGlyph glyphs[3];
    int count = 0;
    switch (item->kind) {
    case EDITOR_BOOL: glyphs[count++] = GLYPH_TOGGLE; break;
    case EDITOR_COLOR:
        glyphs[count++] = GLYPH_RESET;
        glyphs[count++] = GLYPH_PALETTE;
        glyphs[count++] = GLYPH_DIALOG;
        break;
    case EDITOR_EDIT:
    case EDITOR_EDIT_INT:
    case EDITOR_EDIT_FLOAT: glyphs[count++] = GLYPH_EDIT; break;
    case EDITOR_FONT:
        glyphs[count++] = GLYPH_RESET;
        glyphs[count++] = GLYPH_DIALOG;
        break;
    case EDITOR_LIST: glyphs[count++] = GLYPH_DROPDOWN; break;
    default: break;
    }
    for (int n = 0; n < count; ++n) {
        // Buttons run from right to left in array order. At a width of 200 a colour item has reset
        // at 186 to 200, palette at 172 to 186 and dialog at 158 to 172. The array holds three, so
        // a kind with more needs a larger one.
        RECT box = {right - kButtonWidth * (n + 1), top, right - kButtonWidth * n, top + m_rowHeight};
        DrawButton(dc, box, glyphs[n], m_buttonText);
    }
}
