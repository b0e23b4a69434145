/*
 * Shows binary data as hexadecimal lines, working from a temporary copy so that the source stream
 * is not needed after loading. LoadFile fills the copy, SetUpScrolling derives the scroll ranges
 * from the line count, and ReloadView reads the lines from the scroll position on into m_view,
 * which Paint formats and draws. A change of vertical position or window size must therefore
 * reload the view before the next painting, while a horizontal move needs only a redraw.
 */
#include "SBinaryCtrl.h"

#include "ControlSupport.h"
#include "FontFunctions.h"

namespace {

// Scroll steps: a line at a time, ten characters or sixteen lines a page.
const int kHorizontalPage = 10;
const int kVerticalPage = 16;

char HexDigit(int value)
{
    return "0123456789ABCDEF"[value & 0xF];
}

}  // namespace

SBinaryCtrl::SBinaryCtrl()
    : m_viewFont(CreatePointFont(0, nullptr, nullptr, "courier new", 10)),
      m_charWidth(1),
      m_lineHeight(1),
      m_lineCount(0),
      m_viewFirstLine(0),
      m_viewLines(0)
{
    m_controlType = SCT_BINARY;
    SIZE size = GetFontCharSize(m_viewFont);
    // The sizes stay at 1 when the font cannot be measured, because both serve as divisors.
    if (size.cx > 0)
        m_charWidth = size.cx;
    if (size.cy > 0)
        m_lineHeight = size.cy;
}

SBinaryCtrl::~SBinaryCtrl()
{
    Destroy();
    m_copy.Close();
    if (m_viewFont)
        DeleteObject(m_viewFont);
}

SString SBinaryCtrl::FormatLine(int lineIndex, const unsigned char* bytes)
{
    SString offset;
    offset.SetHexValue(8, static_cast<unsigned long long>(lineIndex) * kBytesPerLine);
    // Three characters a byte, the gap after the ninth and the end.
    char hex[kBytesPerLine * 3 + 2];
    char* out = hex;
    for (int i = 0; i < kBytesPerLine; i++) {
        *out++ = HexDigit(bytes[i] >> 4);
        *out++ = HexDigit(bytes[i]);
        *out++ = ' ';
        // The groups are nine and seven bytes wide.
        if (i == 8)
            *out++ = ' ';
    }
    *out = 0;
    char characters[kBytesPerLine + 1];
    // The range starts above the space, so 0x41 shows as A while 0x20 and 0x00 show as dots.
    for (int i = 0; i < kBytesPerLine; i++)
        characters[i] = bytes[i] >= 0x21 && bytes[i] <= 0x7E ? static_cast<char>(bytes[i]) : '.';
    characters[kBytesPerLine] = 0;
    SString line = offset;
    line += "  ";
    line += hex;
    line += "  ";
    line += characters;
    return line;
}

bool SBinaryCtrl::LoadFile(SFile* stream)
{
    if (!stream || !m_copy.OpenTemp())
        return false;
    int wanted = stream->GetRemainingSize();
    bool copied = m_copy.WriteFile(stream) == wanted && m_copy.Flush();
    // A partial copy is dropped; the closed file then makes ReloadView and Paint do nothing, and
    // the control appears empty.
    if (!copied)
        m_copy.Close();
    m_lineCount = copied ? m_copy.GetSize() / kBytesPerLine : 0;
    SetUpScrolling(true);
    ReloadView();
    Redraw();
    return copied;
}

bool SBinaryCtrl::SaveFile(SFile* stream)
{
    if (!stream || !m_copy.IsOpen())
        return false;
    int size = m_copy.GetSize();
    // ReloadView leaves the position inside the copy, so it goes back to the start before the
    // whole is written.
    m_copy.Begin();
    return stream->WriteFile(&m_copy) == size;
}

void SBinaryCtrl::SetUpScrolling(bool reset)
{
    // Data may be loaded before the window exists; SWM_CREATED then sets the scroll bars up.
    if (!m_hwnd)
        return;
    SetScrollRange(GetClientHeight() / m_lineHeight, true, 0, m_lineCount, true);
    SetScrollRange(GetClientWidth() / m_charWidth, false, 0, kLineLength - 1, true);
    if (!reset)
        return;
    SetScrollSteps(1, kHorizontalPage, 1, false);
    SetScrollSteps(1, kVerticalPage, 1, true);
    SetScrollPos(0, false, true);
    SetScrollPos(0, true, true);
}

void SBinaryCtrl::ReloadView()
{
    if (!m_copy.IsOpen())
        return;
    int height = m_hwnd ? GetClientHeight() : 0;
    // Rounded up so that a partly visible last line is read too: height 200 at 16 a line gives 13,
    // where the scroll page in SetUpScrolling counts 12.
    int lines = height > 0 ? (height + m_lineHeight - 1) / m_lineHeight : 0;
    size_t size = static_cast<size_t>(lines) * kBytesPerLine;
    // The swap replaces the buffer outright, so its memory shrinks with the window.
    if (size != m_view.size())
        std::vector<unsigned char>(size).swap(m_view);
    m_viewFirstLine = GetVScrollPos();
    m_viewLines = 0;
    if (size == 0)
        return;
    m_copy.Seek(m_viewFirstLine * kBytesPerLine);
    int got = m_copy.ReadBytes(reinterpret_cast<char*>(m_view.data()), static_cast<int>(size));
    m_viewLines = got > 0 ? got / kBytesPerLine : 0;
}

void SBinaryCtrl::Paint(HDC dc)
{
    if (!m_copy.IsOpen() || m_viewLines == 0)
        return;
    int rows = m_lineCount - m_viewFirstLine;
    if (rows > m_viewLines)
        rows = m_viewLines;
    // Lines are drawn whole and shifted left: position 5 at 8 pixels a character starts at -40.
    int x = -GetHScrollPos() * m_charWidth;
    HGDIOBJ oldFont = SelectObject(dc, m_viewFont);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (int row = 0; row < rows; row++) {
        SString line = FormatLine(m_viewFirstLine + row, &m_view[static_cast<size_t>(row) * kBytesPerLine]);
        TextOutA(dc, x, row * m_lineHeight, line.GetBuffer(), line.GetLength());
    }
    ::SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

LRESULT SBinaryCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        SetBackColor(GetSysColor(COLOR_WINDOW));
        SetUpScrolling(true);
        break;
    case WM_SIZE:
        SetUpScrolling(false);
        ReloadView();
        break;
    case WM_LBUTTONDOWN:
        SetFocus();
        break;
    case WM_MOUSEWHEEL: {
        // Only the sign of the wheel delta counts: one message moves 16 lines, down for a negative
        // delta.
        int step = GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? kVerticalPage : -kVerticalPage;
        SetScrollPos(GetVScrollPos() + step, true, true);
        ReloadView();
        Redraw();
        break;
    }
    case SWM_VSCROLLED:
        ReloadView();
        Redraw();
        break;
    case SWM_HSCROLLED:
        Redraw();
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
