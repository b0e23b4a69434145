#include "SPrinterPage.h"

#include <vector>

#include "SPrinter.h"

namespace {

const int kTabSpaces = 4;

// A word is a run of non-blank characters or one blank, so that a wrap
// consumes exactly the blank it happens at.
int NextWord(const SString& text, int start)
{
    int length = text.GetLength();
    if (text.GetAt(start) == ' ')
        return start + 1;
    int end = start;
    while (end < length && text.GetAt(end) != ' ')
        ++end;
    return end;
}

int TextWidth(HDC dc, const SString& text)
{
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text.GetBuffer(), text.GetLength(), &size);
    return size.cx;
}

// The line with its tabs as spaces; origin[k] is the index in the given
// line of the k-th character, origin[length] the given line's length.
SString ExpandTabs(const char* line, std::vector<int>* origin)
{
    SString text;
    int index = 0;
    for (; line[index]; ++index) {
        int copies = line[index] == '\t' ? kTabSpaces : 1;
        char c = line[index] == '\t' ? ' ' : line[index];
        for (int k = 0; k < copies; ++k) {
            text += c;
            origin->push_back(index);
        }
    }
    // An empty line is printed as one blank, which counts as its character.
    if (index == 0) {
        text = " ";
        origin->push_back(0);
        index = 1;
    }
    origin->push_back(index);
    return text;
}

}  // namespace

SPrinterPage::SPrinterPage(SPrinter* printer) : m_printer(printer)
{
    RECT area = printer->GetTextArea();
    m_x = area.left;
    m_y = area.top;
}

void SPrinterPage::DrawText(const char* text, double xMm, double yMm)
{
    SString line(text ? text : "");
    TextOutA(m_printer->GetPageDc(), (int)(xMm * m_printer->GetPixelsPerMmX()),
             (int)(yMm * m_printer->GetPixelsPerMmY()), line.GetBuffer(), line.GetLength());
}

int SPrinterPage::PrintLine(const char* line)
{
    std::vector<int> origin;
    SString text = ExpandTabs(line ? line : "", &origin);
    HDC dc = m_printer->GetPageDc();
    RECT area = m_printer->GetTextArea();
    int height = -MulDiv(m_printer->GetLogPixelsY(), m_printer->GetSize(), 72);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, m_printer->GetFace().GetBuffer());
    HGDIOBJ oldFont = SelectObject(dc, font);
    COLORREF oldColor = SetTextColor(dc, m_printer->GetTextColor());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    int placed = LayOut(text, dc, area);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    return origin[placed];
}

// Words gather on the pending text until the next one would pass the
// area's right edge; the pending text is drawn only when complete, so the
// page position moves only when a line is drawn.
int SPrinterPage::LayOut(const SString& text, HDC dc, const RECT& area)
{
    SIZE letter = {0, 0};
    GetTextExtentPoint32A(dc, "M", 1, &letter);
    int lineHeight = letter.cy > 0 ? letter.cy : 1;
    int length = text.GetLength();
    SString pending;
    int i = 0;
    while (i < length) {
        if (m_y + lineHeight > area.bottom)
            break;
        int next = NextWord(text, i);
        SString word = text.Mid(i, next - i);
        if (!pending.IsEmpty() && m_x + TextWidth(dc, pending + word) > area.right) {
            TextOutA(dc, m_x, m_y, pending.GetBuffer(), pending.GetLength());
            NewLine(area, lineHeight);
            pending = "";
            if (word == " ")
                i = next;
            continue;
        }
        pending += word;
        i = next;
        if (i == length) {
            TextOutA(dc, m_x, m_y, pending.GetBuffer(), pending.GetLength());
            NewLine(area, lineHeight);
        }
    }
    return i;
}

void SPrinterPage::NewLine(const RECT& area, int lineHeight)
{
    m_x = area.left;
    m_y += lineHeight;
}
