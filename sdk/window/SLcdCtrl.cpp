/*
 * Paints the window text as rows of dot characters and moves the rows sideways over time. The
 * timer only asks for a redraw; the move itself happens while painting, where Paint calls
 * BuildShownText, which in scrolling mode calls ScrolledText to advance the positions and cut or
 * pad the lines. Paint then fills the empty cells and draws the dots through GlyphOf and
 * DrawGlyph. Speeds and positions sit in two arrays with one entry per line, so both must be
 * rebuilt whenever the line count changes.
 */
#include "SLcdCtrl.h"

#include <math.h>

#include "ControlSupport.h"

namespace {

const UINT_PTR kTimerId = 1;
const UINT kTimerPeriod = 20;
const double kDefaultSpeed = 5.0;
const COLORREF kCreatedBackColor = 0xE2BE6C;

// The glyphs of the printable ASCII bytes, five columns each, bit 7 the top
// row. Bytes that have no glyph of their own draw a full block.
const unsigned char kAsciiGlyphs[][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00},  // 0x20
    {0x00, 0x00, 0xF2, 0x00, 0x00},  // 0x21
    {0x00, 0xE0, 0x00, 0xE0, 0x00},  // 0x22
    {0x28, 0xFE, 0x28, 0xFE, 0x28},  // 0x23
    {0x24, 0x54, 0xFE, 0x54, 0x48},  // 0x24
    {0xC4, 0xC8, 0x10, 0x26, 0x46},  // 0x25
    {0x6C, 0x92, 0xAA, 0x44, 0x0A},  // 0x26
    {0x00, 0xA0, 0xC0, 0x00, 0x00},  // 0x27
    {0x00, 0x38, 0x44, 0x82, 0x00},  // 0x28
    {0x00, 0x82, 0x44, 0x38, 0x00},  // 0x29
    {0x28, 0x10, 0x7C, 0x10, 0x28},  // 0x2a
    {0x10, 0x10, 0x7C, 0x10, 0x10},  // 0x2b
    {0x00, 0x0A, 0x0C, 0x00, 0x00},  // 0x2c
    {0x10, 0x10, 0x10, 0x10, 0x10},  // 0x2d
    {0x00, 0x06, 0x06, 0x00, 0x00},  // 0x2e
    {0x04, 0x08, 0x10, 0x20, 0x40},  // 0x2f
    {0x7C, 0x8A, 0x92, 0xA2, 0xFE},  // 0x30
    {0x00, 0x42, 0xFE, 0x02, 0x00},  // 0x31
    {0x42, 0x86, 0x8A, 0x92, 0x62},  // 0x32
    {0x84, 0x82, 0xA2, 0xD2, 0x8C},  // 0x33
    {0x18, 0x28, 0x48, 0xFE, 0x08},  // 0x34
    {0xE4, 0xA2, 0xA2, 0xA2, 0x9C},  // 0x35
    {0x3C, 0x52, 0x92, 0x92, 0x0C},  // 0x36
    {0x80, 0x8E, 0x90, 0xA0, 0xC0},  // 0x37
    {0x6C, 0x92, 0x92, 0x92, 0x6C},  // 0x38
    {0x60, 0x92, 0x92, 0x94, 0x78},  // 0x39
    {0x00, 0x6C, 0x6C, 0x00, 0x00},  // 0x3a
    {0x00, 0x6A, 0x6C, 0x00, 0x00},  // 0x3b
    {0x10, 0x28, 0x44, 0x82, 0x00},  // 0x3c
    {0x28, 0x28, 0x28, 0x28, 0x28},  // 0x3d
    {0x00, 0x82, 0x44, 0x28, 0x10},  // 0x3e
    {0x40, 0x80, 0x8A, 0x90, 0x60},  // 0x3f
    {0x4C, 0x92, 0x9E, 0x82, 0x7C},  // 0x40
    {0x7E, 0x88, 0x88, 0x88, 0x7E},  // 0x41
    {0xFE, 0x92, 0x92, 0x92, 0x6C},  // 0x42
    {0x7C, 0x82, 0x82, 0x82, 0x44},  // 0x43
    {0xFE, 0x82, 0x82, 0x44, 0x38},  // 0x44
    {0xFE, 0x92, 0x92, 0x92, 0x82},  // 0x45
    {0xFE, 0x90, 0x90, 0x90, 0x80},  // 0x46
    {0x7C, 0x82, 0x92, 0x92, 0x5E},  // 0x47
    {0xFE, 0x10, 0x10, 0x10, 0xFE},  // 0x48
    {0x00, 0x82, 0xFE, 0x82, 0x00},  // 0x49
    {0x04, 0x02, 0x82, 0xFC, 0x80},  // 0x4a
    {0xFE, 0x10, 0x28, 0x44, 0x82},  // 0x4b
    {0xFE, 0x02, 0x02, 0x02, 0x02},  // 0x4c
    {0xFE, 0x40, 0x30, 0x40, 0xFE},  // 0x4d
    {0xFE, 0x20, 0x10, 0x08, 0xFE},  // 0x4e
    {0x7C, 0x82, 0x82, 0x82, 0x7C},  // 0x4f
    {0xFE, 0x90, 0x90, 0x90, 0x60},  // 0x50
    {0x7C, 0x82, 0x8A, 0x84, 0x7A},  // 0x51
    {0xFE, 0x90, 0x98, 0x94, 0x62},  // 0x52
    {0x62, 0x92, 0x92, 0x92, 0x8C},  // 0x53
    {0x80, 0x80, 0xFE, 0x80, 0x80},  // 0x54
    {0xFC, 0x02, 0x02, 0x02, 0xFC},  // 0x55
    {0xF8, 0x04, 0x02, 0x04, 0xF8},  // 0x56
    {0xFC, 0x02, 0x1C, 0x02, 0xFC},  // 0x57
    {0xC6, 0x28, 0x10, 0x28, 0xC6},  // 0x58
    {0xE0, 0x10, 0x0E, 0x10, 0xE0},  // 0x59
    {0x86, 0x8A, 0x92, 0xA2, 0xC2},  // 0x5a
    {0x00, 0xFE, 0x82, 0x82, 0x00},  // 0x5b
    {0x40, 0x20, 0x10, 0x08, 0x04},  // 0x5c
    {0x00, 0x82, 0x82, 0xFE, 0x00},  // 0x5d
    {0x20, 0x40, 0x80, 0x40, 0x20},  // 0x5e
    {0x02, 0x02, 0x02, 0x02, 0x02},  // 0x5f
    {0x00, 0x80, 0x40, 0x20, 0x00},  // 0x60
    {0x04, 0x2A, 0x2A, 0x2A, 0x1E},  // 0x61
    {0xFE, 0x12, 0x22, 0x22, 0x1C},  // 0x62
    {0x1C, 0x22, 0x22, 0x22, 0x04},  // 0x63
    {0x1C, 0x22, 0x22, 0x12, 0xFE},  // 0x64
    {0x1C, 0x2A, 0x2A, 0x2A, 0x18},  // 0x65
    {0x10, 0x7E, 0x90, 0x80, 0x40},  // 0x66
    {0x30, 0x4A, 0x4A, 0x4A, 0x7C},  // 0x67
    {0xFE, 0x10, 0x20, 0x20, 0x1E},  // 0x68
    {0x00, 0x22, 0xBE, 0x02, 0x00},  // 0x69
    {0x04, 0x02, 0x22, 0xBC, 0x00},  // 0x6a
    {0xFE, 0x08, 0x14, 0x22, 0x00},  // 0x6b
    {0x00, 0x82, 0xFE, 0x02, 0x00},  // 0x6c
    {0x3E, 0x20, 0x18, 0x20, 0x1E},  // 0x6d
    {0x3E, 0x10, 0x20, 0x20, 0x1E},  // 0x6e
    {0x1C, 0x22, 0x22, 0x22, 0x1C},  // 0x6f
    {0x3E, 0x28, 0x28, 0x28, 0x10},  // 0x70
    {0x10, 0x28, 0x28, 0x18, 0x3E},  // 0x71
    {0x3E, 0x10, 0x20, 0x20, 0x10},  // 0x72
    {0x12, 0x2A, 0x2A, 0x2A, 0x04},  // 0x73
    {0x20, 0xFC, 0x22, 0x02, 0x04},  // 0x74
    {0x3C, 0x02, 0x02, 0x04, 0x3E},  // 0x75
    {0x38, 0x04, 0x02, 0x04, 0x38},  // 0x76
    {0x3C, 0x02, 0x0C, 0x02, 0x3E},  // 0x77
    {0x22, 0x14, 0x08, 0x14, 0x22},  // 0x78
    {0x30, 0x0A, 0x0A, 0x0A, 0x3C},  // 0x79
    {0x22, 0x26, 0x2A, 0x32, 0x22},  // 0x7a
    {0x00, 0x10, 0x6C, 0x82, 0x00},  // 0x7b
    {0x00, 0x00, 0xFE, 0x00, 0x00},  // 0x7c
    {0x00, 0x82, 0x6C, 0x10, 0x00},  // 0x7d
    {0x40, 0x80, 0x80, 0x40, 0x80},  // 0x7e
};
const unsigned char kBlank[5] = {0x00, 0x00, 0x00, 0x00, 0x00};
const unsigned char kBlock[5] = {0xFE, 0xFE, 0xFE, 0xFE, 0xFE};
const unsigned char kEuro[5] = {0x10, 0x38, 0x54, 0x44, 0x28};
const unsigned char kYen[5] = {0xA8, 0x68, 0x3E, 0x68, 0xA8};
const unsigned char kMacron[5] = {0x80, 0x80, 0x80, 0x80, 0x80};

// Returns five column bytes, never null. The range test keeps the table index between 0 and 94, so
// 0x41 takes row 33; 0x7F and the control bytes other than tab end up at the block.
const unsigned char* GlyphOf(unsigned char code)
{
    if (code >= 0x20 && code < 0x7F)
        return kAsciiGlyphs[code - 0x20];
    switch (code) {
    case '\t':
        return kBlank;
    case 0x80:
        return kEuro;
    case 0xA5:
        return kYen;
    case 0xAF:
        return kMacron;
    default:
        return kBlock;
    }
}

// A whole character offset, kept in the int range.
int WholeOffset(double position, int charCount)
{
    // Adding the width first makes truncation round down for positions from -charCount up: with 16
    // cells, -0.5 becomes trunc(15.5) - 16 = -1. Plain truncation would give 0 and make offset 0
    // last twice as long as the others.
    double whole = trunc(position + charCount) - charCount;
    if (whole > 2147483647.0)
        return 2147483647;
    // The lower limit is one above the smallest int, so that ScrolledText can negate the result
    // without overflow. Both limits keep the cast below defined.
    if (whole < -2147483647.0)
        return -2147483647;
    return (int)whole;
}

}  // namespace

SLcdCtrl::SLcdCtrl()
    : m_cellColor(0xD1A24B), m_textColor(0x0A0A0A), m_pixelWidth(2), m_pixelHeight(2), m_charCount(16),
      m_lineCount(1), m_align(0), m_scrolling(false), m_lastTime(0), m_clock(nullptr)
{
    m_controlType = SCT_LCD;
    m_speeds.Add(kDefaultSpeed);
    m_positions.Add(0.0);
}

SLcdCtrl::~SLcdCtrl()
{
    Destroy();
}

bool SLcdCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChildWithText(text ? text : "", ControlStyle(style), exStyle, rect, parent, id);
}

void SLcdCtrl::SetPixelSize(int width, int height)
{
    if (width == m_pixelWidth && height == m_pixelHeight)
        return;
    // Dots of at least one pixel keep the cell sizes above zero, and the upper bounds keep the
    // products within int: 6 * 64 * 1024 is 393216.
    m_pixelWidth = Clamp(width, kMaxDotSize);
    m_pixelHeight = Clamp(height, kMaxDotSize);
    Redraw();
}

void SLcdCtrl::SetLineCount(int count)
{
    // Clamped before it serves as the length of both arrays. A running scroll goes on from
    // position 0, with the text at the left edge, not from beyond the right edge as after Scroll.
    m_lineCount = Clamp(count, kMaxLines);
    m_speeds.RemoveAll();
    m_positions.RemoveAll();
    m_speeds.Insert(kDefaultSpeed, -1, m_lineCount);
    m_positions.Insert(0.0, -1, m_lineCount);
}

void SLcdCtrl::SetAlign(int flags)
{
    if (flags == m_align)
        return;
    // The stored value stays within 0 to 3: 6 gives 2, and 4 gives 0.
    if ((flags & 3) == 3)
        m_align = 3;
    else if (flags & 2)
        m_align = 2;
    else
        m_align = flags & 1;
    Redraw();
}

void SLcdCtrl::Scroll(bool on)
{
    if (!on) {
        KillTimer(kTimerId);
        m_scrolling = false;
        return;
    }
    m_scrolling = true;
    // A position counts the characters gone out at the left, so minus the cell count puts the
    // first character one cell past the last.
    for (int i = 0; i < m_positions.GetCount(); ++i)
        m_positions.Set(i, -m_charCount);
    // Read afresh so that the first step does not count the time since an earlier scroll.
    m_lastTime = ReadMillisecondClock(m_clock);
    SetTimer(kTimerPeriod, kTimerId);
}

void SLcdCtrl::SetScrollSpeed(int line, double speed)
{
    // A NaN speed would turn the position into NaN, which no later step could undo.
    if (!isfinite(speed))
        return;
    if (line == -1) {
        for (int i = 0; i < m_speeds.GetCount(); ++i)
            m_speeds.Set(i, speed);
        return;
    }
    if (line >= 0 && line < m_lineCount)
        m_speeds.Set(line, speed);
}

double SLcdCtrl::GetScrollSpeed(int line) const
{
    return line >= 0 && line < m_lineCount ? m_speeds.Get(line) : 0;
}

double SLcdCtrl::GetScrollPosition(int line) const
{
    return line >= 0 && line < m_lineCount ? m_positions.Get(line) : 0;
}

// Not a plain query: each call moves the lines on. Extra paints do not speed up the text, because
// a call adds only the time since the one before.
SString SLcdCtrl::ScrolledText()
{
    DWORD now = ReadMillisecondClock(m_clock);
    // Unsigned subtraction stays right when the millisecond count wraps: from 0xFFFFFFF0 to 4
    // gives 20.
    DWORD elapsed = now - m_lastTime;
    m_lastTime = now;
    SString text = GetText();
    SString shown;
    int next = 0;
    for (int line = 0; line < m_lineCount; ++line) {
        SString part = text.ReadLine(next, &next);
        double speed = m_speeds.Get(line);
        // A line with speed 0 is shown from its first character whatever its stored position,
        // which stays untouched.
        if (speed != 0) {
            double position = m_positions.Get(line);
            int old = WholeOffset(position, m_charCount);
            // Speeds are in characters per second: at speed 5, 20 ms add 0.1. The position keeps
            // the fraction, or such short steps would never add up to a character. A negative
            // speed moves the text to the right.
            position += speed * elapsed / 1000;
            int offset = WholeOffset(position, m_charCount);
            if (offset < 0) {
                // A line gone out to the right shows no more than blanks.
                int blanks = -offset < m_charCount ? -offset : m_charCount;
                part.InsertChar(' ', 0, blanks);
            } else if (offset <= part.GetLength()) {
                // Offset 3 drops the first three characters; an offset equal to the length leaves
                // the line empty.
                part.Delete(0, offset);
            } else {
                part = SString();
                part.InsertChar(' ', 0, m_charCount);
                // The text has gone out at the left, so the line starts over beyond the right edge
                // and shows blanks for this step.
                position = -m_charCount;
            }
            m_positions.Set(line, position);
            shown += part;
            if (line + 1 < m_lineCount)
                shown += "\r\n";
            // Called after the new position is stored, so an override that reads GetScrollPosition
            // sees it. When painting builds the text, the override runs in the middle of that
            // paint.
            if (offset != old)
                OnLineScrolled(line, offset);
            continue;
        }
        shown += part;
        if (line + 1 < m_lineCount)
            shown += "\r\n";
    }
    return shown;
}

SString SLcdCtrl::BuildShownText()
{
    if (m_scrolling)
        return ScrolledText();
    SString text = GetText();
    if (m_align >= 1 && m_align <= 3)
        text.Align(m_align, m_charCount, true);
    return text;
}

void SLcdCtrl::DrawGlyph(HDC dc, HBRUSH brush, int x, int y, unsigned char code) const
{
    const unsigned char* glyph = GlyphOf(code);
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 7; ++row) {
            // Row 0 is bit 7 and row 6 is bit 1; bit 0 is not tested.
            if (!(glyph[column] & (0x80 >> row)))
                continue;
            int left = x + column * m_pixelWidth, top = y + row * m_pixelHeight;
            RECT dot = {left, top, left + m_pixelWidth, top + m_pixelHeight};
            FillRect(dc, &dot, brush);
        }
    }
}

void SLcdCtrl::Paint(HDC dc)
{
    SString text = BuildShownText();
    RECT client = {};
    GetClientRect(&client);
    int charWidth = GetCharWidth(), charHeight = GetCharHeight();
    int textWidth = GetTextWidth(), textHeight = GetTextHeight();
    // The gap after the last character does not count as visible width. With the default sizes the
    // text is 192 wide, 190 of it visible, so a client 200 wide gives x0 = 5 and equal margins.
    // Text that does not fit starts at 0.
    int x0 = textWidth - m_pixelWidth < client.right ? (client.right + m_pixelWidth - textWidth) / 2 : 0;
    int y0 = textHeight - m_pixelHeight < client.bottom ? (client.bottom + m_pixelHeight - textHeight) / 2 : 0;

    HBRUSH cellBrush = CreateSolidBrush(m_cellColor);
    for (int line = 0; line < m_lineCount; ++line) {
        int top = y0 + line * charHeight;
        if (top >= client.bottom)
            break;
        for (int i = 0; i < m_charCount; ++i) {
            int left = x0 + i * charWidth;
            if (left >= client.right)
                break;
            // A cell covers five dots by seven; the dot column and row left out let the background
            // show between cells.
            RECT cell = {left, top, left + charWidth - m_pixelWidth, top + charHeight - m_pixelHeight};
            FillRect(dc, &cell, cellBrush);
        }
    }
    DeleteObject(cellBrush);
    if (text.GetLength() == 0)
        return;

    HBRUSH dotBrush = CreateSolidBrush(m_textColor);
    const char* bytes = text.GetBuffer();
    int length = text.GetLength();
    int x = x0, y = y0;
    for (int i = 0; i < length; ++i) {
        // The cast keeps bytes from 0x80 up positive, so that they reach their own cases in
        // GlyphOf.
        unsigned char code = (unsigned char)bytes[i];
        if (code == 0)
            break;
        if (code == '\r' || code == '\n') {
            // A CR LF pair counts as one line break, as does either byte alone.
            if (code == '\r' && i + 1 < length && bytes[i + 1] == '\n')
                ++i;
            x = x0;
            y += charHeight;
            continue;
        }
        // Below the last line nothing more can be drawn, so the loop ends. A character past the
        // right edge is only skipped, because a later line break must still be found.
        if (y >= y0 + textHeight)
            break;
        // Characters past the line's cells, or below the client area, take no cell.
        if (x >= x0 + textWidth || x >= client.right || y >= client.bottom)
            continue;
        DrawGlyph(dc, dotBrush, x, y, code);
        x += charWidth;
    }
    DeleteObject(dotBrush);
}

LRESULT SLcdCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        SetBackColor(kCreatedBackColor);
        // A new window has no timer running, so scrolling must be started through Scroll after
        // creation.
        m_scrolling = false;
        break;
    case WM_SETTEXT: {
        LRESULT answer = SWnd::OnMessage(msg, wParam, lParam);
        Redraw();
        return answer;
    }
    case WM_TIMER:
        // ScrolledText measures the elapsed time itself, so late or merged ticks make the movement
        // coarser but not slower.
        Redraw();
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    default:
        ForwardMouseMessage(this, SCM_LCD, msg, lParam);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
