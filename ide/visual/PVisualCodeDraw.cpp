// Drawing one code line and its block for the routine view, the
// instruction line and the copy as a picture.
#include <windows.h>

#include "PObjectDefinition.h"
#include "PObjectInfo.h"
#include "PVisualCode.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "SCanvas.h"

// The state of one drawing pass. It lives on the stack of Draw or DrawLine, and m_drawing points
// at it only while that call runs, so the drawing helpers may not be called at other times. A
// parent's state stays set while its children draw.
struct PVisualCode::_PDrawing
{
    PVisualView* editor;
    PVisualRou* routine;
    SCanvas* dc;
    // Shared by the whole recursion: Draw moves top past each finished line and shifts left in and
    // out for the children.
    RECT* rect;
    PVisualCode* parent;
    bool showMarks;
    int cw;
    int lh;
};

namespace {

// Right edge, in pixels, of the margin strip, which is filled after a line's text and frames so
// that parts reaching into it are covered.
const int kMarginRight = 20;

int ClassColour(const PObjectDefinition* cls)
{
    return cls && cls->GetOrigin() == 2 ? VC_BUILTIN_CLASS : VC_SOURCE_CLASS;
}

bool IsDottedDropKind(int kind)
{
    return kind == VCK_IF || kind == VCK_WHILE || kind == VCK_FOR || kind == VCK_SWITCH ||
           kind == VCK_CASE;
}

}  // namespace

bool PVisualCode::Draw(PVisualView* editor, PVisualRou* routine, SCanvas* dc, tagRECT* rect,
                       PVisualCode* parent, bool showMarks)
{
    if (!editor || !dc || !rect)
        return false;
    _PDrawing context = {editor, routine, dc, rect, parent, showMarks,
                         editor->GetCellWidth(), editor->GetLineHeight()};
    // Points at a local, so each path from here on must reach the reset at the end.
    m_drawing = &context;
    const int cw = context.cw;
    const int lh = context.lh;
    const int top = rect->top;
    if (top + lh > 0 && m_kind != VCK_HEADER) {
        const RECT box = {rect->left - cw / 2, top, rect->right, top + lh};
        const bool selected = showMarks && IsSelected();
        // The first match wins: the stop line hides both other states, while a disabled line shows
        // a selection through the colour beneath its hatch.
        if (editor->GetStopLine() == this)
            dc->Fill(box, editor->GetColour(VC_STOP_LINE));
        else if (!IsEnabled())
            dc->FillHatch(box, editor->GetColour(VC_DISABLED_HATCH),
                          selected ? editor->GetColour(VC_SELECTION) : editor->GetBackground());
        else if (selected)
            dc->Fill(box, editor->GetColour(VC_SELECTION));
    }
    int height = lh;
    if (m_kind == VCK_HEADER)
        height = DrawHeader();
    else if (m_kind == VCK_COMMENT)
        DrawComment();
    else
        height = DrawInstruction(false, -1, false);
    // Must follow the line itself, whose margin strip covers 0 to 20 and would paint over this
    // mark at 2 to 18.
    if (HasBreakpoint() && m_kind != VCK_HEADER)
        dc->Fill({2, top + 2, 18, top + lh - 2}, editor->GetColour(VC_BREAKPOINT));
    rect->top += height;
    bool more = rect->top < rect->bottom;
    for (int i = 0; more && i < m_children.GetCount(); ++i) {
        rect->left += 4 * cw;
        more = m_children.Get(i)->Draw(editor, routine, dc, rect, this, showMarks);
        rect->left -= 4 * cw;
    }
    m_drawing = nullptr;
    return more;
}

// Draws the line being edited, without its children. caretAndTarget packs two token indices as
// signed 16-bit halves, the caret low and the hovered or drop target high, -1 for none. With no
// parent set, no guides are drawn.
void PVisualCode::DrawLine(PVisualView* editor, SCanvas* dc, tagRECT* rect, int caretAndTarget,
                           bool dragging)
{
    if (!editor || !dc || !rect || m_kind == VCK_HEADER || m_kind == VCK_COMMENT)
        return;
    _PDrawing context = {editor, nullptr, dc, rect, nullptr, true,
                         editor->GetCellWidth(), editor->GetLineHeight()};
    m_drawing = &context;
    DrawInstruction(true, caretAndTarget, dragging);
    m_drawing = nullptr;
}

void PVisualCode::DrawText(const SString& text, tagRECT* cursor, unsigned long colour)
{
    DrawCString(text.GetBuffer() ? text.GetBuffer() : "", cursor, colour);
}

// Draws at cursor->left and moves it past the text, so that calls in a row join up. The width
// relies on a fixed-pitch font: 5 characters at left 100 with cells of 8 fill 100 to 140, and the
// next text starts at 140.
void PVisualCode::DrawCString(const char* text, tagRECT* cursor, unsigned long colour)
{
    const int length = text ? int(strlen(text)) : 0;
    const int width = length * m_drawing->cw;
    const RECT box = {cursor->left, cursor->top, cursor->left + width,
                      cursor->top + m_drawing->lh};
    m_drawing->dc->Text(text, length, box, colour);
    cursor->left += width;
}

// Draws a row for each parameter that has a class and one for a return type other than void, then
// a one-pixel rule, and returns the height used: two such parameters and a return value at 16
// pixels a row give 3 * 16 + 1 = 49. Without rows it is 0.
int PVisualCode::DrawHeader()
{
    PVisualView* editor = m_drawing->editor;
    PVisualRou* routine = m_drawing->routine;
    if (!routine)
        return 0;
    const int lh = m_drawing->lh;
    const RECT limits = *m_drawing->rect;
    PObjectDefinition* owner = editor->GetHeaderClass();
    const int row = owner ? owner->FindFunction(routine->GetName().GetBuffer()) : -1;
    const COLORREF headerText = editor->GetColour(VC_HEADER_TEXT);
    int y = limits.top;
    int rows = 0;
    for (int i = 0; i < routine->GetParamCount(); ++i) {
        PVisualObj* param = routine->GetParam(i);
        PObjectDefinition* cls = param->GetClass();
        // Skipped, but still counted: if the first parameter has no class, the first row reads
        // Param 2.
        if (!cls)
            continue;
        m_drawing->dc->Fill({0, y, limits.right, y + lh}, editor->GetColour(VC_HEADER_ROW));
        RECT cursor = {10, y, limits.right, y + lh};
        DrawText(SString("Param ") + Int64ToString(i + 1).GetBuffer() + ": ", &cursor,
                 headerText);
        DrawText(cls->GetName() + " ", &cursor, editor->GetColour(ClassColour(cls)));
        DrawText(param->GetName(), &cursor, editor->GetColour(VC_PLAIN));
        // The definition keeps its own parameter list, so i is checked against that count as well
        // as the routine's.
        const PObjectInfo* info =
            row >= 0 && i < owner->GetParamCount(row) ? owner->GetParam(row, i) : nullptr;
        if (info && info->IsBoolHint())
            m_drawing->dc->Text("true, false", 11, {0, y, limits.right - 4, y + lh}, headerText, 2);
        y += lh;
        ++rows;
    }
    PObjectDefinition* returned = routine->GetReturnClass();
    if (returned && !returned->IsVoid()) {
        m_drawing->dc->Fill({0, y, limits.right, y + lh}, editor->GetColour(VC_HEADER_ROW));
        RECT cursor = {10, y, limits.right, y + lh};
        DrawCString("  returns ", &cursor, headerText);
        DrawText(returned->GetName(), &cursor, editor->GetColour(ClassColour(returned)));
        const PObjectInfo* info = row >= 0 ? owner->GetReturnInfo(row) : nullptr;
        if (info && info->IsBoolHint())
            m_drawing->dc->Text("true, false", 11, {0, y, limits.right - 4, y + lh}, headerText, 2);
        y += lh;
        ++rows;
    }
    if (!rows)
        return 0;
    m_drawing->dc->Fill({0, y, limits.right, y + 1}, editor->GetColour(VC_HEADER_RULE));
    return y + 1 - limits.top;
}

void PVisualCode::DrawComment()
{
    const RECT& rect = *m_drawing->rect;
    const int lh = m_drawing->lh;
    if (rect.top + lh <= 0)
        return;
    PVisualView* editor = m_drawing->editor;
    RECT cursor = {rect.left, rect.top, rect.right, rect.top + lh};
    if (!m_text.IsEmpty()) {
        DrawCString("// ", &cursor, editor->GetColour(VC_COMMENT));
        DrawText(m_text, &cursor, editor->GetColour(VC_COMMENT));
    }
    DrawGuides();
    if (!m_drawing->showMarks)
        return;
    // Without text the frame would be just one cell wide, so -1 stretches it to the right limit.
    DrawLineMarks(m_text.IsEmpty() ? -1 : cursor.left, false);
    m_drawing->dc->Fill({0, rect.top, kMarginRight, rect.top + lh}, editor->GetColour(VC_MARGIN));
}

// The current-line and hovered-line frames, or the drop mark while lines
// are dragged; textEnd -1 frames up to the right limit.
void PVisualCode::DrawLineMarks(int textEnd, bool dottedDrop)
{
    PVisualView* editor = m_drawing->editor;
    const RECT& rect = *m_drawing->rect;
    const int cw = m_drawing->cw;
    const int lh = m_drawing->lh;
    const bool current = m_drawing->routine && m_drawing->routine->GetCurrentLine() == this;
    const bool hovered = editor->GetHoverNode() == this;
    if (!current && !hovered)
        return;
    const RECT box = {rect.left - cw / 2, rect.top, textEnd < 0 ? rect.right : textEnd + cw / 2,
                      rect.top + lh};
    if (current)
        m_drawing->dc->Frame(box, editor->GetColour(VC_CURRENT_FRAME));
    if (!hovered)
        return;
    const COLORREF red = editor->GetColour(VC_HOVER_FRAME);
    if (!editor->IsDraggingLines() || IsSelected()) {
        m_drawing->dc->Frame(box, red);
        return;
    }
    // With Shift alone the drop goes above the line. For top 32 and a height of 16 the mark lies
    // at 32, otherwise at 47, the line's last pixel row.
    const bool above = editor->IsShiftAlone();
    const int y = above ? rect.top : rect.top + lh - 1;
    if (above || !dottedDrop) {
        m_drawing->dc->Fill({kMarginRight, y, rect.right, y + 1}, red);
        return;
    }
    for (int x = kMarginRight; x < rect.right; x += 4) {
        m_drawing->dc->SetPixel(x, y, red);
        if (x + 1 < rect.right)
            m_drawing->dc->SetPixel(x + 1, y, red);
    }
}

// True for an assignment right behind the first token of a plain instruction, which
// DrawInstruction pads with blanks. The token is read before the index is compared, so index must
// be valid.
bool PVisualCode::IsSecondAssign(int index) const
{
    const int type = m_tokens.Get(index)->type;
    return index == 1 && m_kind == VCK_INSTRUCTION &&
           (type == VTT_ASSIGN || type == VTT_COMPOUND_ASSIGN);
}

// Draws one line from back to front: highlights, text, guides, frames and at last the margin
// strip. editorMode selects the marks of the edited line in place of those of the routine view.
// Each token's pixel edges are stored on the way.
int PVisualCode::DrawInstruction(bool editorMode, int caretAndTarget, bool dragging)
{
    const RECT& rect = *m_drawing->rect;
    const int cw = m_drawing->cw;
    const int lh = m_drawing->lh;
    // Out of sight: the height still counts for the layout, but the tokens' stored edges stay as
    // they were.
    if (rect.top + lh <= 0)
        return lh;
    PVisualView* editor = m_drawing->editor;
    SCanvas* dc = m_drawing->dc;
    const bool marks = m_drawing->showMarks;
    // The casts to short bring back the sign: 0x0002FFFF gives caret -1 and target 2.
    const int caret = short(caretAndTarget & 0xFFFF);
    const int target = short((caretAndTarget >> 16) & 0xFFFF);
    const RECT base = {rect.left, rect.top, rect.right, rect.top + lh};
    RECT extent;
    if (marks && !editorMode && editor->GetHoverNode() == this && editor->IsHoverOnKeyword()) {
        dc->Fill({rect.left - cw / 2, rect.top, rect.left + m_keyword.GetLength() * cw + cw / 2,
                  rect.top + lh},
                 editor->GetColour(VC_KEYWORD_HOVER));
    }
    if (marks && editorMode && caret >= 0 && caret < m_tokens.GetCount()) {
        const _PData* token = m_tokens.Get(caret);
        if (token->IsOpenCall()) {
            // The arguments of an unclosed call run to the end of the line. With the call at 0 and
            // its close at 4, tokens 1 to 3 are filled.
            int close = FindCallClose(caret);
            if (close < 0)
                close = m_tokens.GetCount();
            for (int i = caret + 1; i < close; ++i) {
                if (GetTokenExtent(i, &base, &extent, cw))
                    dc->Fill(extent, editor->GetColour(VC_ARGUMENTS));
            }
        }
        const bool plainMark = token->type == VTT_CALL_CLOSE ||
                               token->type == VTT_ARGUMENT_SEPARATOR ||
                               token->type == VTT_STATEMENT_SEPARATOR;
        if (GetTokenExtent(caret, &base, &extent, cw)) {
            if (!plainMark)
                dc->Fill(extent, editor->GetColour(VC_SELECTION));
            if (!dragging && editor->IsBlinkOn())
                dc->Fill({extent.right, rect.top, extent.right + 1, rect.top + lh},
                         editor->GetColour(VC_CARET));
        }
    }
    RECT cursor = base;
    const COLORREF keyword = editor->GetColour(VC_KEYWORD);
    const COLORREF plain = editor->GetColour(VC_PLAIN);
    const COLORREF purple = editor->GetColour(VC_CONSTANT_NAME);
    // More columns than letters means that a blank follows the keyword; no columns means no
    // keyword.
    if (GetKeywordColumns() > m_keyword.GetLength())
        DrawText(m_keyword + " ", &cursor, keyword);
    else if (GetKeywordColumns() > 0)
        DrawText(m_keyword, &cursor, keyword);
    if (marks && editorMode && TakesExpression() && caret < 0 && editor->IsBlinkOn())
        dc->Fill({cursor.left, rect.top, cursor.left + 1, rect.bottom}, editor->GetColour(VC_CARET));
    for (int i = 0; i < m_tokens.GetCount(); ++i) {
        _PData* token = m_tokens.Get(i);
        token->drawnLeft = cursor.left;
        token->drawnRight = cursor.left;
        switch (token->type) {
        case VTT_NONE:
            token->drawnRight = token->drawnLeft = 0;
            return 0;
        case VTT_CONSTANT:
            DrawText(token->text, &cursor,
                     editor->GetColour(token->text.HasQuotes() ? VC_STRING : VC_PLAIN));
            break;
        case VTT_CLASS_CONSTANT:
            if (token->cls && !token->cls->IsGlobal()) {
                DrawText(token->cls->GetName(), &cursor, editor->GetColour(ClassColour(token->cls)));
                DrawCString(".", &cursor, plain);
            }
            DrawText(token->constant, &cursor, purple);
            break;
        // An object without a class is drawn like a constant, and no dot follows it. closed writes
        // both parentheses; otherwise the closing one is left to a later token.
        case VTT_OBJECT: {
            bool namedObject = false;
            if (token->object && !token->object->GetName().IsEmpty()) {
                namedObject = token->object->GetClass() != nullptr;
                DrawText(token->object->GetName(), &cursor, namedObject ? plain : purple);
            }
            if (token->IsNamedCall()) {
                if (namedObject)
                    DrawCString(".", &cursor, plain);
                DrawText(token->member, &cursor, plain);
                DrawCString(token->closed ? "()" : "(", &cursor, plain);
            }
            break;
        }
        // In the routine view a separator goes undrawn when another one or the close follows,
        // which hides trailing arguments left to their defaults: f(a, ) shows as f(a). The edited
        // line draws it.
        case VTT_ARGUMENT_SEPARATOR: {
            const _PData* next = i + 1 < m_tokens.GetCount() ? m_tokens.Get(i + 1) : nullptr;
            if (editorMode || !next ||
                (next->type != VTT_ARGUMENT_SEPARATOR && next->type != VTT_CALL_CLOSE))
                DrawText(token->text, &cursor, plain);
            break;
        }
        case VTT_ASSIGN:
        case VTT_COMPOUND_ASSIGN:
            DrawText(IsSecondAssign(i) ? SString(" ") + token->text + " " : token->text, &cursor,
                     plain);
            break;
        case VTT_LOGIC:
        case VTT_BOOLEAN:
        case VTT_NULL:
        case VTT_THIS:
            DrawText(token->text, &cursor, keyword);
            break;
        default:
            DrawText(token->text, &cursor, plain);
            break;
        }
        token->drawnRight = cursor.left;
    }
    if (!marks || !editorMode)
        DrawGuides();
    if (marks && !editorMode) {
        DrawLineMarks(cursor.left, IsDottedDropKind(m_kind));
        dc->Fill({0, rect.top, kMarginRight, rect.top + lh}, editor->GetColour(VC_MARGIN));
    }
    if (marks && editorMode)
        DrawEditorMarks(caret, target, dragging);
    return lh;
}

// Frames the hovered token or, during a drag, shows where the piece would go: a one-pixel bar
// behind the target, or a frame around the placeholder that follows it. Without a target the bar
// stands before the first token.
void PVisualCode::DrawEditorMarks(int caret, int target, bool dragging)
{
    const RECT& rect = *m_drawing->rect;
    const int cw = m_drawing->cw;
    const RECT base = {rect.left, rect.top, rect.right, rect.top + m_drawing->lh};
    RECT box;
    if (target < 0 || target >= m_tokens.GetCount()) {
        if (!dragging || !GetTokenExtent(0, &base, &box, cw))
            return;
        box.right = box.left + 1;
    } else {
        if (!GetTokenExtent(target, &base, &box, cw))
            return;
        if (dragging && target != caret && !m_tokens.Get(target)->IsPlaceholder()) {
            const bool nextPlaceholder =
                target + 1 < m_tokens.GetCount() && m_tokens.Get(target + 1)->IsPlaceholder();
            if (nextPlaceholder)
                GetTokenExtent(target + 1, &base, &box, cw);
            else
                box = {box.right, box.top, box.right + 1, box.bottom};
        }
    }
    m_drawing->dc->Frame(box, m_drawing->editor->GetColour(VC_HOVER_FRAME));
}

// Draws a vertical line one pixel wide for the enclosing blocks, from the inside out, half a cell
// left of the text. At left 72 with cells of 8 they lie at 67, then 35.
void PVisualCode::DrawGuides()
{
    const _PDrawing* drawing = m_drawing;
    if (!drawing->parent)
        return;
    const int cw = drawing->cw;
    RECT box = {drawing->rect->left - cw / 2 - 1, drawing->rect->top, drawing->rect->left - cw / 2,
                drawing->rect->top + drawing->lh};
    const COLORREF guide = drawing->editor->GetColour(VC_GUIDE);
    // Each ancestor's Draw is still on the stack, so its state gives the next parent; the
    // outermost has none and ends the walk.
    for (PVisualCode* ancestor = drawing->parent; ancestor;
         ancestor = ancestor->m_drawing ? ancestor->m_drawing->parent : nullptr) {
        // A switch gets no line, but its level still counts in the step.
        if (ancestor->GetKind() != VCK_SWITCH)
            drawing->dc->Fill(box, guide);
        box.left -= 4 * cw;
        box.right -= 4 * cw;
    }
}
