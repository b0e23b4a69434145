// SVersettaCtrl: fonts, colours, keywords, layout, view sizes and painting.
#include "SVersettaCtrl.h"

#include <limits.h>
#include <math.h>
#include <string.h>

#include <vector>

#include "ControlSupport.h"
#include "FontFunctions.h"
#include "NameRules.h"

namespace {

const COLORREF kDefaultColors[SVersettaCtrl::ROLE_COUNT] = {
    0xFFFFFF, 0xF5F5F5, 0x00FFFF, 0xEDE4D7, 0xD0D0D0, 0x0000FF, 0x00C000,
    0x000000, 0xFF0000, 0x808080, 0x800080, 0x008000, 0x85673B, 0xFFFFFF,
};

enum TokenKind { TOKEN_PLAIN, TOKEN_STRING, TOKEN_COMMENT, TOKEN_KEYWORD };

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Keyword order: bytes compared by value, a prefix first.
int CompareName(const char* a, int aLength, const char* b, int bLength)
{
    int n = aLength < bLength ? aLength : bLength;
    int c = memcmp(a, b, size_t(n));
    if (c != 0)
        return c;
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

// A word as a C text for the name rules; long words go to the heap.
class WordText {
public:
    WordText(const char* text, int length)
    {
        if (length < int(sizeof m_small)) {
            memcpy(m_small, text, size_t(length));
            m_small[length] = 0;
            m_text = m_small;
            return;
        }
        m_long.Set(text, length);
        m_text = m_long.GetBuffer();
    }
    const char* Get() const { return m_text; }

private:
    char m_small[128];
    SString m_long;
    const char* m_text;
};

void FillBox(HDC dc, int left, int top, int right, int bottom, HBRUSH brush)
{
    if (right <= left || bottom <= top)
        return;
    RECT box = {left, top, right, bottom};
    FillRect(dc, &box, brush);
}

int DigitCount(int n)
{
    int digits = 1;
    while (n >= 10) {
        n /= 10;
        digits++;
    }
    return digits;
}

}  // namespace

// ---------------------------------------------------------------- fonts

void SVersettaCtrl::DeleteFonts()
{
    if (m_normalFont)
        DeleteObject(m_normalFont);
    if (m_boldFont)
        DeleteObject(m_boldFont);
    m_normalFont = m_boldFont = nullptr;
}

// Ten points at the screen's resolution; a half goes towards zero.
void SVersettaCtrl::CreateFonts()
{
    DeleteFonts();
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    int height = -int(ceil(double(m_fontSize) * dpi / 72.0 - 0.5));
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfCharSet = ANSI_CHARSET;
    lstrcpynA(font.lfFaceName, m_fontName.GetBuffer(), LF_FACESIZE);
    font.lfWeight = FW_DONTCARE;
    m_normalFont = CreateFontIndirectA(&font);
    font.lfWeight = FW_BOLD;
    m_boldFont = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(screen, m_normalFont);
    TEXTMETRICA metrics = {};
    if (GetTextMetricsA(screen, &metrics)) {
        m_charWidth = metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 1;
        m_lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
    }
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    if (m_hwnd)
        CreateCaret(m_lineHeight);
}

// ---------------------------------------------------------------- colours

void SVersettaCtrl::SetColor(int role, COLORREF color)
{
    if (color == SDK_COLOR_NONE)
        return;
    m_colors[role] = color;
    if (role >= kBrushCount)
        return;
    if (m_brushes[role])
        DeleteObject(m_brushes[role]);
    m_brushes[role] = CreateSolidBrush(color);
}

void SVersettaCtrl::ResetColors()
{
    for (int i = 0; i < ROLE_COUNT; i++) {
        m_colors[i] = SDK_COLOR_NONE;
        SetColor(i, kDefaultColors[i]);
    }
}

void SVersettaCtrl::SetBackColors(COLORREF back, COLORREF backFocus, COLORREF highlight)
{
    SetColor(ROLE_BACK, back);
    SetColor(ROLE_BACK_FOCUS, backFocus);
    SetColor(ROLE_HIGHLIGHT, highlight);
}

void SVersettaCtrl::SetBarColors(COLORREF bar, COLORREF barGray, COLORREF check, COLORREF mark)
{
    SetColor(ROLE_BAR, bar);
    SetColor(ROLE_BAR_GRAY, barGray);
    SetColor(ROLE_CHECK, check);
    SetColor(ROLE_MARK, mark);
}

void SVersettaCtrl::SetTextColors(COLORREF text, COLORREF keyword, COLORREF string, COLORREF upper,
                                  COLORREF comment)
{
    SetColor(ROLE_TEXT, text);
    SetColor(ROLE_KEYWORD, keyword);
    SetColor(ROLE_STRING, string);
    SetColor(ROLE_UPPER, upper);
    SetColor(ROLE_COMMENT, comment);
    SetColor(ROLE_NUMBER, kDefaultColors[ROLE_NUMBER]);
    SetColor(ROLE_NUMBER_ON_MARK, kDefaultColors[ROLE_NUMBER_ON_MARK]);
}

// ---------------------------------------------------------------- keywords

bool SVersettaCtrl::NewKeyword(const char* name, COLORREF color, bool bold, int data)
{
    if (!name || !IsIdentifier(name))
        return false;
    bool found;
    int low = KeywordSlot(name, int(strlen(name)), &found);
    if (found)
        return false;
    m_keywords.Insert(name, low, 1);
    (*m_keywords.ElementAt(low))->SetData(data);
    m_keywordColors.Insert(color == SDK_COLOR_NONE ? m_colors[ROLE_KEYWORD] : color, low, 1);
    m_keywordBold.Insert(bold, low, 1);
    return true;
}

// The names are sorted, so a bisection finds the one exact match the
// linear search would, or the slot where the name belongs.
int SVersettaCtrl::KeywordSlot(const char* name, int length, bool* found) const
{
    int low = 0, high = m_keywords.GetCount();
    *found = false;
    while (low < high) {
        int middle = (low + high) / 2;
        const SString* at = *m_keywords.ElementAt(middle);
        int c = CompareName(at->GetBuffer(), at->GetLength(), name, length);
        if (c == 0) {
            *found = true;
            return middle;
        }
        if (c < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int SVersettaCtrl::FindKeyword(const char* name, int length) const
{
    bool found;
    int slot = KeywordSlot(name, length, &found);
    return found ? slot : -1;
}

int SVersettaCtrl::FindKeyword(const char* name) const
{
    return name ? FindKeyword(name, int(strlen(name))) : -1;
}

SString SVersettaCtrl::GetKeyword(int index) const
{
    if (index < 0 || index >= m_keywords.GetCount())
        return SString();
    return **m_keywords.ElementAt(index);
}

int SVersettaCtrl::GetKeywordData(int index) const
{
    if (index < 0 || index >= m_keywords.GetCount())
        return 0;
    return (*m_keywords.ElementAt(index))->GetData();
}

void SVersettaCtrl::ResetKeywords()
{
    m_keywords.DeleteAll();
    m_keywordColors.RemoveAll();
    m_keywordBold.RemoveAll();
}

bool SVersettaCtrl::IsCommentLine(int line) const
{
    if (!m_comment || line < 0 || line >= m_lines.GetCount())
        return false;
    const SString* text = LineAt(line);
    int at = text->FindOut("//", 0, '"');
    if (at < 0)
        return false;
    for (int i = 0; i < at; i++) {
        char c = text->GetBuffer()[i];
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- layout and view sizes

void SVersettaCtrl::Layout()
{
    m_barPixels = m_barWidth;
    if (m_showNumbers) {
        int digits = DigitCount(m_lines.GetCount());
        if (8 * digits > m_barPixels)
            m_barPixels = 8 * digits;
    }
    RECT client = {0, 0, 0, 0};
    if (m_hwnd)
        GetClientRect(&client);
    m_barArea = {0, 0, m_barPixels, client.bottom};
    m_textArea = {m_barPixels + m_barGap, 0, client.right, client.bottom};
}

int SVersettaCtrl::GetMaxFullViewLines() const
{
    int height = m_textArea.bottom - m_textArea.top;
    return (height < 0 ? -height : height) / m_lineHeight;
}

int SVersettaCtrl::GetMaxViewLines() const
{
    int height = m_textArea.bottom - m_textArea.top;
    height = height < 0 ? -height : height;
    return height / m_lineHeight + (height % m_lineHeight ? 1 : 0);
}

int SVersettaCtrl::GetMaxFullViewChars() const
{
    int width = m_textArea.right - m_textArea.left;
    return (width < 0 ? -width : width) / m_charWidth;
}

int SVersettaCtrl::GetMaxViewChars() const
{
    int width = m_textArea.right - m_textArea.left;
    width = width < 0 ? -width : width;
    return width / m_charWidth + (width % m_charWidth ? 1 : 0);
}

int SVersettaCtrl::GetLineColumns(int line, bool chars) const
{
    const SString* text = GetLine(line);
    if (!text)
        return 0;
    if (chars)
        return text->GetLength();
    return DisplayColumn(line, text->GetLength());
}

int SVersettaCtrl::GetMaxLineColumns() const
{
    SVersettaCtrl* self = const_cast<SVersettaCtrl*>(this);
    if (m_maxColumnsDirty)
        self->CountAllWidths();
    // The widest line got narrower: the next width that has lines.
    while (self->m_maxColumns > 0 &&
           (self->m_maxColumns >= m_widthCounts.GetCount() || m_widthCounts.Get(self->m_maxColumns) == 0))
        self->m_maxColumns--;
    return m_maxColumns;
}

int SVersettaCtrl::DisplayColumn(int line, int col) const
{
    const SString* text = GetLine(line);
    if (!text)
        return col;
    if (col > text->GetLength())
        col = text->GetLength();
    const char* p = text->GetBuffer();
    int display = 0;
    for (int i = 0; i < col; i++)
        display += p[i] == '\t' ? m_tabSize - display % m_tabSize : 1;
    return display;
}

// ---------------------------------------------------------------- painting

// A paint of the screen draws only the rows the update touches, each only
// across the part of it the update covers (a key's row and the column a
// sideways scroll uncovers), unless the view moved since the screen was
// last painted: then the rest of the screen shows the old position and is
// redrawn as well.
void SVersettaCtrl::Paint(HDC dc, HRGN update)
{
    if (!m_loaded)
        return;
    UpdateScrollRanges(false);
    KeepCaretInView();
    int rows = GetMaxViewLines();
    std::vector<RECT> parts;
    bool all = true;
    if (update) {
        bool moved = m_paintedLine != GetFirstVisibleLine() || m_paintedColumn != GetFirstVisibleColumn() ||
                     m_paintedBar != m_barPixels;
        RECT client, box;
        GetClientRect(&client);
        GetRgnBox(update, &box);
        bool whole = box.left <= 0 && box.top <= 0 && box.right >= client.right && box.bottom >= client.bottom &&
                     PtInRegion(update, 0, 0) && PtInRegion(update, client.right - 1, client.bottom - 1);
        // Every row drawn: no change is left to show.
        if (moved || whole)
            m_changedFirst = m_changedLast = -1;
        if (moved && !whole)
            InvalidateRect(m_hwnd, nullptr, TRUE);
        else
            all = !RegionParts(update, &parts);
        m_paintedLine = GetFirstVisibleLine();
        m_paintedColumn = GetFirstVisibleColumn();
        m_paintedBar = m_barPixels;
    }
    for (int row = 0; row < rows; row++) {
        int top = row * m_lineHeight, bottom = top + m_lineHeight;
        if (!all) {
            m_clipLeft = 0x3FFFFFFF;
            m_clipRight = -0x3FFFFFFF;
            for (const RECT& part : parts) {
                if (part.top >= bottom || part.bottom <= top)
                    continue;
                m_clipLeft = part.left < m_clipLeft ? part.left : m_clipLeft;
                m_clipRight = part.right > m_clipRight ? part.right : m_clipRight;
            }
            if (m_clipRight <= m_clipLeft)
                continue;
        }
        DrawLine(dc, row, nullptr);
    }
    m_clipLeft = 0;
    m_clipRight = 0x3FFFFFFF;
}

// The rectangles of a region; false when they cannot be read.
bool SVersettaCtrl::RegionParts(HRGN region, std::vector<RECT>* parts) const
{
    DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER))
        return false;
    std::vector<char> data(size);
    RGNDATA* header = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(region, size, header) != size)
        return false;
    const RECT* rects = reinterpret_cast<const RECT*>(header->Buffer);
    parts->assign(rects, rects + header->rdh.nCount);
    return true;
}

void SVersettaCtrl::DrawLine(HDC dc, int row, const RECT* rect)
{
    if (rect) {
        FillRect(dc, rect, m_brushes[ROLE_BACK]);
        if (row >= 0 && row < m_lines.GetCount())
            DrawLineText(dc, row, rect->left, rect->top, false);
        return;
    }
    int line = row + GetFirstVisibleLine();
    int top = row * m_lineHeight;
    int bottom = top + m_lineHeight;
    bool exists = line >= 0 && line < m_lines.GetCount();
    bool focus = line == GetCaretLine() && !(HasSelection() && m_selStartLine != m_selEndLine);
    HBRUSH textBrush = line == m_highlighted ? m_brushes[ROLE_HIGHLIGHT]
                       : focus               ? m_brushes[ROLE_BACK_FOCUS]
                                             : m_brushes[ROLE_BACK];
    // What lies outside the update never reaches the screen.
    int fillLeft = m_clipLeft > m_textArea.left ? m_clipLeft : m_textArea.left;
    int fillRight = m_clipRight < m_textArea.right ? m_clipRight : m_textArea.right;
    FillBox(dc, fillLeft, top, fillRight, bottom, textBrush);
    // A sideways scroll uncovers a column of the text only.
    if (m_clipLeft < m_textArea.left)
        DrawBarCell(dc, line, top);
    if (!exists)
        return;
    int x = m_textArea.left - GetFirstVisibleColumn() * m_charWidth;
    // An update right of the line's end (the column a sideways scroll
    // uncovers) holds none of its text.
    if (x + (GetLineColumns(line, false) + 1) * m_charWidth > m_clipLeft)
        DrawLineText(dc, line, x, top, true);
    if (focus && line != m_highlighted) {
        // The indentation keeps the plain background on the caret's row.
        const SString* text = LineAt(line);
        int tabs = 0;
        while (tabs < text->GetLength() && text->GetBuffer()[tabs] == '\t')
            tabs++;
        int right = x + DisplayColumn(line, tabs) * m_charWidth;
        if (right > m_textArea.right)
            right = m_textArea.right;
        FillBox(dc, m_textArea.left, top, right, bottom, m_brushes[ROLE_BACK]);
    }
    DrawSelection(dc, line, top);
}

// The bar cell and the gap of a row: marks and the line number.
void SVersettaCtrl::DrawBarCell(HDC dc, int line, int top)
{
    int bottom = top + m_lineHeight;
    bool exists = line >= 0 && line < m_lines.GetCount();
    FillBox(dc, 0, top, m_barPixels, bottom, m_brushes[exists ? ROLE_BAR : ROLE_BAR_GRAY]);
    FillBox(dc, m_barPixels, top, m_barPixels + m_barGap, bottom, m_brushes[ROLE_BACK]);
    if (!exists)
        return;
    bool checked = IsLineChecked(line) || IsErrorLine(line);
    bool marked = IsLineMarked(line);
    if (checked)
        FillBox(dc, 0, top, m_barPixels, bottom, m_brushes[ROLE_CHECK]);
    if (marked)
        FillBox(dc, 2, top + 2, m_barPixels - 2, bottom - 2, m_brushes[ROLE_MARK]);
    if (!m_showNumbers)
        return;
    char number[16];
    wsprintfA(number, "%d", line + 1);
    HGDIOBJ old = SelectObject(dc, m_numberFont);
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_colors[checked || marked ? ROLE_NUMBER_ON_MARK : ROLE_NUMBER]);
    RECT box = {0, top, m_barPixels, bottom};
    DrawTextA(dc, number, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

// Tokens of one colour and face that follow each other go out in one text
// call: the font is fixed-pitch, so the cells land where separate calls
// would put them, and each call costs more than the characters it draws.
struct SVersettaCtrl::_STextRun {
    HDC dc;
    int top;
    int x;
    COLORREF color;
    HFONT font;
    HFONT selected;
    COLORREF selectedColor;
    bool colorSet;
    int count;
    char buffer[512];
};

// The lexical colouring of one line: no state crosses a line end.
void SVersettaCtrl::DrawLineText(HDC dc, int line, int x, int top, bool clip)
{
    const SString* text = LineAt(line);
    const char* s = text->GetBuffer();
    int length = text->GetLength();
    HGDIOBJ oldFont = SelectObject(dc, m_normalFont);
    SetBkMode(dc, TRANSPARENT);
    _STextRun run;
    run.dc = dc;
    run.top = top;
    run.x = x;
    run.color = 0;
    run.font = run.selected = m_normalFont;
    run.selectedColor = 0;
    run.colorSet = false;
    run.count = 0;
    int column = 0;
    int right = clip ? (m_textArea.right < m_clipRight ? m_textArea.right : m_clipRight + m_charWidth) : 0x3FFFFFFF;
    int tokenStart = 0, wordStart = 0;
    bool inString = false, inComment = false, inWord = false;
    auto draw = [&](int end, int kind, int keyword) {
        if (end > tokenStart)
            DrawToken(&run, *text, tokenStart, end, kind, keyword, &x, &column, clip);
        tokenStart = end;
    };
    // A word ends at p: coloured as a keyword or an upper word, or left in
    // the token to be drawn as plain text with what follows.
    auto endWord = [&](int p) {
        inWord = false;
        int wordLength = p - wordStart;
        WordText word(s + wordStart, wordLength);
        bool upper = m_upperWords && IsConstantName(word.Get());
        int k = FindKeyword(s + wordStart, wordLength);
        if (k >= 0 && OnDrawKeyword(k, line, wordStart - 1, p) == 0)
            draw(p, TOKEN_KEYWORD, k);
        else if (upper)
            draw(p, TOKEN_PLAIN, -1);
    };
    int p = 0;
    for (; p < length && x < right; p++) {
        char c = s[p];
        if (inString) {
            if (c == '"') {
                draw(p + 1, TOKEN_STRING, -1);
                inString = false;
            }
            continue;
        }
        if (inComment)
            continue;
        if (IsWordChar(c)) {
            if (!inWord) {
                draw(p, TOKEN_PLAIN, -1);
                inWord = true;
                wordStart = p;
            }
            continue;
        }
        if (inWord)
            endWord(p);
        if (c == '"') {
            draw(p, TOKEN_PLAIN, -1);
            inString = true;
        } else if (c == '/') {
            draw(p, TOKEN_PLAIN, -1);
            if (m_comment && p + 1 < length && s[p + 1] == '/') {
                p++;
                inComment = true;
            }
        }
    }
    if (inComment) {
        draw(length, TOKEN_COMMENT, -1);
    } else if (inString) {
        draw(p, TOKEN_STRING, -1);
    } else {
        if (inWord)
            endWord(p);
        draw(p, TOKEN_PLAIN, -1);
    }
    FlushRun(&run);
    SelectObject(dc, oldFont);
}

void SVersettaCtrl::FlushRun(_STextRun* run)
{
    if (run->count == 0)
        return;
    if (run->font != run->selected) {
        SelectObject(run->dc, run->font);
        run->selected = run->font;
    }
    if (!run->colorSet || run->color != run->selectedColor) {
        ::SetTextColor(run->dc, run->color);
        run->selectedColor = run->color;
        run->colorSet = true;
    }
    TextOutA(run->dc, run->x, run->top, run->buffer, run->count);
    run->x += run->count * m_charWidth;
    run->count = 0;
}

void SVersettaCtrl::DrawToken(_STextRun* run, const SString& line, int start, int end, int kind, int keyword,
                              int* x, int* column, bool clip)
{
    COLORREF color = m_colors[ROLE_TEXT];
    HFONT font = m_normalFont;
    if (kind == TOKEN_COMMENT) {
        color = m_colors[ROLE_COMMENT];
    } else if (kind == TOKEN_STRING) {
        color = m_colors[m_strings ? ROLE_STRING : ROLE_TEXT];
    } else if (kind == TOKEN_KEYWORD && keyword >= 0) {
        color = m_keywordColors.Get(keyword);
        if (m_keywordBold.Get(keyword))
            font = m_boldFont;
    } else if (m_upperWords) {
        WordText word(line.GetBuffer() + start, end - start);
        if (IsConstantName(word.Get()))
            color = m_colors[ROLE_UPPER];
    }
    // Only the cells inside the text area and the update are drawn, so a
    // very long line costs no more than the visible part of it. A cell on
    // each side of the update goes too: a glyph may reach into the next.
    int firstCell = clip ? (m_textArea.left - *x + m_charWidth - 1) / m_charWidth : 0;
    int lastCell = clip ? (m_textArea.right - *x + m_charWidth - 1) / m_charWidth : 0x3FFFFFFF;
    if (clip && m_clipLeft > m_textArea.left && m_clipLeft - *x >= 0) {
        int updateCell = (m_clipLeft - *x) / m_charWidth - 1;
        firstCell = updateCell > firstCell ? updateCell : firstCell;
    }
    if (clip && m_clipRight < m_textArea.right) {
        int updateCell = (m_clipRight - *x + m_charWidth - 1) / m_charWidth + 1;
        lastCell = updateCell < lastCell ? updateCell : lastCell;
    }
    if (firstCell < 0)
        firstCell = 0;
    int cell = 0;
    int drawX = *x + firstCell * m_charWidth;
    if (run->count > 0 && (run->color != color || run->font != font || run->x + run->count * m_charWidth != drawX))
        FlushRun(run);
    if (run->count == 0) {
        run->x = drawX;
        run->color = color;
        run->font = font;
    }
    const char* s = line.GetBuffer();
    for (int i = start; i < end; i++) {
        int width = s[i] == '\t' ? m_tabSize - *column % m_tabSize : 1;
        for (int w = 0; w < width; w++, cell++) {
            if (cell < firstCell || cell >= lastCell)
                continue;
            run->buffer[run->count++] = s[i] == '\t' ? ' ' : s[i];
            if (run->count == int(sizeof run->buffer))
                FlushRun(run);
        }
        *column += width;
    }
    *x += cell * m_charWidth;
}

void SVersettaCtrl::DrawSelection(HDC dc, int line, int top)
{
    if (!HasSelection() || line < m_selStartLine || line > m_selEndLine)
        return;
    int firstColumn = GetFirstVisibleColumn();
    int base = m_textArea.left - firstColumn * m_charWidth;
    int x1 = line == m_selStartLine ? base + DisplayColumn(line, m_selStartCol) * m_charWidth : m_textArea.left;
    if (x1 < m_textArea.left)
        x1 = m_textArea.left;
    int x2;
    if (line == m_selEndLine) {
        x2 = base + DisplayColumn(line, m_selEndCol) * m_charWidth;
    } else {
        x2 = base + GetLineColumns(line, false) * m_charWidth;
        if (x2 <= m_textArea.left)
            x2 = m_textArea.left;
        bool empty = LineAt(line)->GetLength() == 0;
        if (!empty || firstColumn == 0)
            x2 += m_charWidth / 2;
    }
    if (x2 > m_textArea.right)
        x2 = m_textArea.right;
    if (x2 > x1)
        PatBlt(dc, x1, top, x2 - x1, m_lineHeight, DSTINVERT);
}

// ---------------------------------------------------------------- scrolling and the caret

void SVersettaCtrl::ResetScrollBars()
{
    SetScrollSteps(1, 5, 1, true);
    SetScrollSteps(1, 5, 1, false);
    m_rangeLines = m_rangeColumns = -1;
    if (!m_hwnd)
        return;
    SetScrollRange(0, true, 0, 0, false);
    SetScrollRange(0, false, 0, 0, false);
    SetScrollPos(0, true, false);
    SetScrollPos(0, false, false);
    ShowScrollBar(m_hwnd, SB_BOTH, FALSE);
}

void SVersettaCtrl::UpdateScrollRanges(bool force)
{
    UpdateScrollBars(force, -1, -1, false);
}

// Each bar redraws itself when set, which costs more under Wine than
// painting the text (about 3 ms a bar): a bar is set only when its range,
// page or position changed, range and position in one call, and after a
// key it is redrawn only when its arrows or thumb moved, from a timer, so
// that a burst of keys redraws it once.
void SVersettaCtrl::UpdateScrollBars(bool force, int firstLine, int firstColumn, bool later)
{
    if (!m_hwnd || !m_loaded)
        return;
    int lines = m_lines.GetCount();
    int columns = GetMaxLineColumns();
    int linePage = GetMaxViewLines(), columnPage = GetMaxViewChars();
    bool vertical = force || lines != m_rangeLines || linePage != m_rangeLinePage;
    bool horizontal = force || columns != m_rangeColumns || columnPage != m_rangeColumnPage;
    m_rangeLines = lines;
    m_rangeColumns = columns;
    m_rangeLinePage = linePage;
    m_rangeColumnPage = columnPage;
    SetScrollBar(true, vertical, linePage, lines, firstLine >= 0 && firstLine != GetFirstVisibleLine() ? firstLine : -1,
                 later);
    SetScrollBar(false, horizontal, columnPage, columns,
                 firstColumn >= 0 && firstColumn != GetFirstVisibleColumn() ? firstColumn : -1, later);
    if (vertical && !m_vbarShown)
        ShowScrollBar(m_hwnd, SB_VERT, FALSE);
    if (horizontal && !m_hbarShown)
        ShowScrollBar(m_hwnd, SB_HORZ, FALSE);
}

// The range (when it changed) and the position (when not -1) of one bar.
void SVersettaCtrl::SetScrollBar(bool vertical, bool range, int page, int maximum, int position, bool later)
{
    if (!range && position < 0)
        return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = (range ? SIF_RANGE | SIF_PAGE : 0) | (position >= 0 ? SIF_POS : 0);
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = UINT(page);
    info.nPos = position;
    int bar = vertical ? SB_VERT : SB_HORZ;
    if (!later) {
        SetScrollInfo(m_hwnd, bar, &info, TRUE);
        return;
    }
    LONG object = vertical ? OBJID_VSCROLL : OBJID_HSCROLL;
    SCROLLBARINFO was = {}, now = {};
    was.cbSize = now.cbSize = sizeof(SCROLLBARINFO);
    bool known = GetScrollBarInfo(m_hwnd, object, &was) != 0;
    SetScrollInfo(m_hwnd, bar, &info, FALSE);
    bool same = known && GetScrollBarInfo(m_hwnd, object, &now) && was.xyThumbTop == now.xyThumbTop &&
                was.xyThumbBottom == now.xyThumbBottom && EqualRect(&was.rcScrollBar, &now.rcScrollBar) &&
                memcmp(was.rgstate, now.rgstate, sizeof was.rgstate) == 0;
    if (same)
        return;
    if (!m_barsDue)
        ::SetTimer(m_hwnd, kBarTimer, USER_TIMER_MINIMUM, nullptr);
    m_barsDue |= vertical ? 1 : 2;
}

void SVersettaCtrl::RedrawDueBars()
{
    ::KillTimer(m_hwnd, kBarTimer);
    int due = m_barsDue;
    m_barsDue = 0;
    for (int bar = SB_HORZ; bar <= SB_VERT; bar++) {
        if (!(due & (bar == SB_VERT ? 1 : 2)))
            continue;
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_POS;
        info.nPos = ::GetScrollPos(m_hwnd, bar);
        SetScrollInfo(m_hwnd, bar, &info, TRUE);
    }
}

void SVersettaCtrl::KeepCaretInView()
{
    int line, column;
    ScrollTarget(&line, &column);
    if (line >= 0 && line != GetFirstVisibleLine())
        SetScrollPos(line, true, true);
    if (column >= 0 && column != GetFirstVisibleColumn())
        SetScrollPos(column, false, true);
    PlaceSystemCaret();
}

// Where the pending scroll request takes the view (-1: where it is); the
// request is used up.
void SVersettaCtrl::ScrollTarget(int* line, int* column)
{
    *line = *column = -1;
    int caretLine = GetCaretLine();
    int caretCol = GetCaretColumn();
    int request = m_scrollRequest;
    m_scrollRequest = 0;
    if (request == 0 || caretLine < 0)
        return;
    int full = GetMaxFullViewLines();
    int first = GetFirstVisibleLine();
    if (request == 3) {
        first = caretLine > full / 2 ? caretLine - full / 2 : 0;
    } else if (caretLine < first) {
        first = caretLine;
    } else if (caretLine >= first + full) {
        first = caretLine - full + 1;
    }
    *line = first;
    int display = DisplayColumn(caretLine, caretCol);
    int firstColumn = GetFirstVisibleColumn();
    int chars = GetMaxFullViewChars();
    if (display < firstColumn)
        *column = display;
    else if (display >= firstColumn + chars)
        *column = display - chars + 1;
}

// ---------------------------------------------------------------- repainting what changed

SVersettaCtrl::_SViewState SVersettaCtrl::SaveViewState() const
{
    _SViewState state;
    state.caretLine = GetCaretLine();
    state.selectionFirst = HasSelection() ? m_selStartLine : -1;
    state.selectionLast = HasSelection() ? m_selEndLine : -1;
    return state;
}

// The rows of lines first .. last (INT_MAX: to the bottom of the view).
void SVersettaCtrl::AddRows(HRGN region, const RECT& client, int firstLine, int lastLine) const
{
    if (firstLine < 0)
        return;
    int top = GetFirstVisibleLine();
    int rows = GetMaxViewLines();
    int first = firstLine - top < 0 ? 0 : firstLine - top;
    long long lastRow = lastLine == INT_MAX ? rows - 1 : (long long)lastLine - top;
    if (first >= rows || lastRow < first)
        return;
    int last = lastRow >= rows ? rows - 1 : int(lastRow);
    HRGN band = CreateRectRgn(0, first * m_lineHeight, client.right,
                             lastLine == INT_MAX ? client.bottom : (last + 1) * m_lineHeight);
    CombineRgn(region, region, band, RGN_OR);
    DeleteObject(band);
}

// Moves the pixels still valid after a scroll of the view and adds the
// uncovered part to the region to paint, which holds the rows that are
// repainted anyway. False when nothing of the view stays.
bool SVersettaCtrl::BlitScroll(int lines, int columns, HRGN toPaint)
{
    int rows = GetMaxViewLines(), chars = GetMaxViewChars();
    if (lines >= rows || -lines >= rows || columns >= chars || -columns >= chars)
        return false;
    if (lines) {
        RECT client;
        GetClientRect(&client);
        HRGN part = CreateRectRgn(0, 0, 0, 0);
        ScrollWindowEx(m_hwnd, 0, -lines * m_lineHeight, &client, &client, part, nullptr, 0);
        CombineRgn(toPaint, toPaint, part, RGN_OR);
        DeleteObject(part);
    }
    if (columns)
        ScrollColumns(columns, toPaint);
    return true;
}

// A sideways scroll moves only the rows that show text at the old or the new
// position and are not repainted anyway: a row whose line ends left of both
// shows its background alone at both (the selection's mark of a line end
// stays at the text area's left edge). Typing past the right edge of a long
// line then moves no pixels once the other lines end left of the view.
void SVersettaCtrl::ScrollColumns(int columns, HRGN toPaint)
{
    int first = GetFirstVisibleColumn();
    int nearest = columns > 0 ? first - columns : first;
    int rows = GetMaxViewLines();
    HRGN part = CreateRectRgn(0, 0, 0, 0);
    for (int row = 0; row < rows;) {
        if (!RowShowsText(row, nearest, toPaint, part)) {
            row++;
            continue;
        }
        int end = row + 1;
        while (end < rows && RowShowsText(end, nearest, toPaint, part))
            end++;
        RECT band = {m_textArea.left, row * m_lineHeight, m_textArea.right, end * m_lineHeight};
        if (band.bottom > m_textArea.bottom)
            band.bottom = m_textArea.bottom;
        ScrollWindowEx(m_hwnd, -columns * m_charWidth, 0, &band, &band, part, nullptr, 0);
        CombineRgn(toPaint, toPaint, part, RGN_OR);
        row = end;
    }
    DeleteObject(part);
}

// Whether a view row holds text from a display column on and is not wholly
// in the region to paint; scratch is a region to compute in.
bool SVersettaCtrl::RowShowsText(int row, int column, HRGN toPaint, HRGN scratch) const
{
    int line = GetFirstVisibleLine() + row;
    if (line < 0 || line >= m_lines.GetCount())
        return false;
    // A line is at least as wide as it is long: a long one needs no count
    // of its tabs.
    if (LineAt(line)->GetLength() < column && GetLineColumns(line, false) < column)
        return false;
    SetRectRgn(scratch, m_textArea.left, row * m_lineHeight, m_textArea.right, (row + 1) * m_lineHeight);
    return CombineRgn(scratch, scratch, toPaint, RGN_DIFF) != NULLREGION;
}

// Paints a region at once, as the system's paint of an update would, through
// a DC of the window clipped to it: invalidating the region and then asking
// for the update costs Wine four more round trips to its server. The drawing
// still goes through the erase and its off-screen buffer.
bool SVersettaCtrl::PaintRegion(HRGN region)
{
    if (!IsWindowVisible(m_hwnd))
        return true;
    // The system takes the clip region in screen coordinates.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(clip, region, nullptr, RGN_COPY);
    POINT origin = {0, 0};
    ClientToScreen(&origin);
    OffsetRgn(clip, origin.x, origin.y);
    DWORD style = GetStyle();
    DWORD flags = DCX_CACHE | DCX_INTERSECTRGN | ((style & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0) |
                  ((style & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0);
    // The DC owns the clip region from here on.
    HDC dc = GetDCEx(m_hwnd, clip, flags);
    if (!dc) {
        DeleteObject(clip);
        return false;
    }
    // The caret is drawn by inverting pixels: painted over while shown, it
    // would be inverted back in the wrong phase.
    bool caret = m_focused && HideCaret(m_hwnd);
    ::SendMessageA(m_hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (caret)
        ShowCaret(m_hwnd);
    ReleaseDC(m_hwnd, dc);
    return true;
}

// After an edit or a move: the rows of the changed lines, of the caret's
// old and new line and of the old and new selection are repainted; a
// scrolled view moves its pixels and repaints only what it uncovers. The
// colouring keeps no state across a line end, so no other row changes.
void SVersettaCtrl::RefreshView(const _SViewState& before)
{
    if (!m_hwnd)
        return;
    int changedFirst = m_changedFirst, changedLast = m_changedLast;
    m_changedFirst = m_changedLast = -1;
    RECT pending;
    // With an update pending the screen is not what was painted last; a
    // scroll would move its unpainted part where the update does not reach.
    bool known = m_loaded && m_paintedLine >= 0 && m_paintedBar == m_barPixels &&
                 !GetUpdateRect(m_hwnd, &pending, FALSE);
    int lines = 0, columns = 0;
    if (known) {
        int line, column;
        ScrollTarget(&line, &column);
        UpdateScrollBars(false, line, column, true);
        lines = GetFirstVisibleLine() - m_paintedLine;
        columns = GetFirstVisibleColumn() - m_paintedColumn;
    }
    // The rows, at the view's new position, before the scroll, which moves
    // no pixels of a row repainted anyway.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    RECT client;
    GetClientRect(&client);
    AddRows(region, client, changedFirst, changedLast);
    AddRows(region, client, before.caretLine, before.caretLine);
    AddRows(region, client, before.selectionFirst, before.selectionLast);
    int caret = GetCaretLine();
    AddRows(region, client, caret, caret);
    if (HasSelection())
        AddRows(region, client, m_selStartLine, m_selEndLine);
    if (known && (lines || columns))
        known = BlitScroll(lines, columns, region);
    if (!known) {
        DeleteObject(region);
        Redraw();
        return;
    }
    m_paintedLine = GetFirstVisibleLine();
    m_paintedColumn = GetFirstVisibleColumn();
    if (!PaintRegion(region))
        Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, nullptr, region);
    DeleteObject(region);
}

void SVersettaCtrl::PlaceSystemCaret()
{
    if (!m_hwnd || !m_focused)
        return;
    int line = GetCaretLine();
    if (!m_loaded || line < 0) {
        SetCaretPos(-182, 0);
        return;
    }
    POINT at = PositionToPoint(line, GetCaretColumn());
    SetCaretPos(at.x < m_textArea.left ? -182 : at.x, at.y);
}

POINT SVersettaCtrl::PositionToPoint(int line, int col) const
{
    POINT at;
    int row = line < 0 ? -1 : line - GetFirstVisibleLine();
    int display = (line < 0 || col < 0) ? -1 : DisplayColumn(line, col) - GetFirstVisibleColumn();
    at.x = m_textArea.left + m_charWidth * display;
    at.y = m_lineHeight * row;
    return at;
}

int SVersettaCtrl::ColumnAtDisplay(int line, int display) const
{
    const SString* text = GetLine(line);
    if (!text)
        return 0;
    const char* p = text->GetBuffer();
    int column = 0;
    for (int i = 0; i < text->GetLength(); i++) {
        column += p[i] == '\t' ? m_tabSize - column % m_tabSize : 1;
        if (column > display)
            return i;
    }
    return text->GetLength();
}

void SVersettaCtrl::PointToPosition(int x, int y, bool clamp, int* line, int* col) const
{
    *line = *col = -1;
    if (x < m_textArea.left || x >= m_textArea.right || y < m_textArea.top || y >= m_textArea.bottom)
        return;
    int row = y / m_lineHeight + GetFirstVisibleLine();
    int display = (x - m_textArea.left) / m_charWidth + GetFirstVisibleColumn();
    int count = m_lines.GetCount();
    if (count == 0)
        return;
    if (row >= count) {
        if (!clamp)
            return;
        *line = count - 1;
        *col = LineAt(count - 1)->GetLength();
        return;
    }
    int at = ColumnAtDisplay(row, display);
    if (at >= LineAt(row)->GetLength() && display >= GetLineColumns(row, false) && !clamp)
        return;
    *line = row;
    *col = at;
}

void SVersettaCtrl::ShowLine(int line)
{
    int first = GetFirstVisibleLine();
    int full = GetMaxFullViewLines();
    if (line < first || line >= first + full) {
        int target = line - full / 2;
        SetScrollPos(target < 0 ? 0 : target, true, true);
    }
    SetScrollPos(0, false, true);
    if (m_hwnd)
        Redraw();
}
