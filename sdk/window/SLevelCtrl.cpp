/*
 * Draws level bars that follow a new value up at once and down over time. SetLevel stores the
 * level, lifts the shown value and sets the peak tick; the gradual fall happens in Paint, which
 * measures the time since the last paint and lets PaintChannel lower the shown values by it. A
 * paint lays down the full scale first and then covers the unlit part of each channel with the
 * back colour. The timer asks for an erasing redraw, because the drawing is done in answer to
 * WM_ERASEBKGND. Levels, shown values and ticks sit in three arrays that share one index.
 */
#include "SLevelCtrl.h"

#include <limits.h>
#include <math.h>

#include "ControlSupport.h"
#include "FontFunctions.h"

namespace {

const COLORREF kBackColor = 0x205C20;
const COLORREF kLowColor = 0x80FF80;
const COLORREF kHighColor = 0x0000FF;
const UINT_PTR kTimerId = 1;
const UINT kTimerPeriod = 10;

void FillBox(HDC dc, HBRUSH brush, int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    RECT box = {left, top, right, bottom};
    FillRect(dc, &box, brush);
}

// A length in pixels, rounded, so that a ratio like 0.8 of 100 gives 80.
int Pixels(double length)
{
    return (int)lround(length);
}

}  // namespace

SLevelCtrl::SLevelCtrl()
    : m_vertical(false), m_ticksEnabled(true), m_backColor(kBackColor), m_lowColor(kLowColor),
      m_highColor(kHighColor), m_backBrush(nullptr), m_lowBrush(nullptr), m_minimum(0), m_maximum(1000),
      m_fallSpeed(0), m_tickDelay(500), m_lastPaint(0), m_elapsed(0), m_clock(nullptr)
{
    m_controlType = SCT_LEVEL;
    // The brushes must be null by now, because RenewBrushes deletes the old pair before it makes a
    // new one. The arrays are still empty, so the SetLevel call in Reset finds no channel here.
    Reset();
}

SLevelCtrl::~SLevelCtrl()
{
    // The window goes first: its painting uses both brushes, and its last messages must still
    // reach this class's OnMessage.
    Destroy();
    DeleteObject(m_backBrush);
    DeleteObject(m_lowBrush);
}

bool SLevelCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateChild(ControlStyle(style), exStyle, rect, parent, id);
}

void SLevelCtrl::Reset()
{
    m_vertical = false;
    m_ticksEnabled = true;
    m_backColor = kBackColor;
    m_lowColor = kLowColor;
    m_highColor = kHighColor;
    RenewBrushes();
    m_minimum = 0;
    m_maximum = 1000;
    SetLevel(-1, 0, false);
    Redraw();
    // This puts the shown values at 0 as well, so the bars drop at once here, while SetRange lets
    // them fall.
    SetChannelCount(1);
    // Stored as 0.0005 of the range per millisecond: over a range of 1000, a paint 10 ms after the
    // last one lowers a bar by 5.
    SetSpeed(50);
    m_tickDelay = 500;
}

void SLevelCtrl::SetChannelCount(int count)
{
    if (count < 1)
        count = 1;
    if (count > kMaxChannels)
        count = kMaxChannels;
    // The arrays are rebuilt together to keep one length; earlier levels and ticks are lost. The
    // count is at least 1, which Paint needs for its division.
    m_levels.RemoveAll();
    m_shown.RemoveAll();
    m_ticks.RemoveAll();
    m_levels.Insert(0, -1, count);
    m_shown.Insert(0.0, -1, count);
    m_ticks.Insert(Tick{0, 0}, -1, count);
    Redraw();
}

void SLevelCtrl::SetLevel(int channel, int value, bool redraw)
{
    int count = GetChannelCount();
    if (channel >= count)
        return;
    int first = channel < 0 ? 0 : channel;
    int last = channel < 0 ? count - 1 : channel;
    DWORD now = Now();
    for (int i = first; i <= last; ++i) {
        m_levels.Set(i, value);
        if (value > m_shown.Get(i))
            m_shown.Set(i, value);
        if (!m_ticksEnabled)
            continue;
        Tick& tick = m_ticks.Get(i);
        // A higher peak stays, while an equal or higher value replaces it and restarts its time:
        // with a tick of 700, a new 500 changes nothing and another 700 renews the time. {0, 0}
        // means no tick and is not held, so even a negative first value gets one.
        bool held = (tick.time != 0 || tick.value != 0) && tick.value > value;
        if (!held)
            tick = Tick{now, value};
    }
    if (redraw)
        Redraw();
}

int SLevelCtrl::GetValue(int channel) const
{
    if (channel < 0 || channel >= GetChannelCount())
        return 0;
    return m_levels.Get(channel);
}

int SLevelCtrl::GetTotalValue() const
{
    // Summed in 64 bits and clamped only at the end, so that large positive and negative levels
    // can still cancel out.
    long long total = 0;
    for (int i = 0; i < m_levels.GetCount(); ++i)
        total += m_levels.Get(i);
    if (total > INT_MAX)
        return INT_MAX;
    if (total < INT_MIN)
        return INT_MIN;
    return (int)total;
}

void SLevelCtrl::SetRange(int minimum, int maximum, bool redraw)
{
    m_minimum = minimum;
    m_maximum = maximum;
    SetLevel(-1, 0, false);
    if (redraw)
        Redraw();
}

void SLevelCtrl::SetColors(COLORREF back, COLORREF low, COLORREF high)
{
    if (back != SDK_COLOR_NONE)
        m_backColor = back;
    if (low != SDK_COLOR_NONE)
        m_lowColor = low;
    if (high != SDK_COLOR_NONE)
        m_highColor = high;
    RenewBrushes();
}

void SLevelCtrl::GetColors(COLORREF* back, COLORREF* low, COLORREF* high) const
{
    if (back)
        *back = m_backColor;
    if (low)
        *low = m_lowColor;
    if (high)
        *high = m_highColor;
}

double SLevelCtrl::GetShownValue(int channel) const
{
    return channel >= 0 && channel < m_shown.GetCount() ? m_shown.Get(channel) : 0;
}

SLevelCtrl::Tick SLevelCtrl::GetTick(int channel) const
{
    return channel >= 0 && channel < m_ticks.GetCount() ? m_ticks.Get(channel) : Tick{0, 0};
}

void SLevelCtrl::RenewBrushes()
{
    DeleteObject(m_backBrush);
    DeleteObject(m_lowBrush);
    m_backBrush = CreateSolidBrush(m_backColor);
    m_lowBrush = CreateSolidBrush(m_lowColor);
}

// The part of the range a value fills: values outside the range are drawn
// clamped, and an empty or inverted range lights nothing.
double SLevelCtrl::Ratio(double value) const
{
    // Subtracted as doubles, so that limits near both ends of the int range do not overflow. From
    // -1000 to 1000, a value of 250 gives 0.625.
    double range = (double)m_maximum - m_minimum;
    if (range <= 0)
        return 0;
    double r = (value - m_minimum) / range;
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

void SLevelCtrl::PaintScale(HDC dc, int width, int height)
{
    if (m_vertical) {
        FillBox(dc, m_lowBrush, 0, height / 2, width, height);
        GradientFillRect(m_highColor, RECT{0, 0, width, height / 2}, dc, m_lowColor, true);
        return;
    }
    FillBox(dc, m_lowBrush, 0, 0, width / 2, height);
    GradientFillRect(m_lowColor, RECT{width / 2, 0, width, height}, dc, m_highColor, false);
}

void SLevelCtrl::PaintChannel(HDC dc, int index, const RECT& cell, int width, int height)
{
    double level = m_levels.Get(index);
    double shown = m_shown.Get(index);
    if (shown > level) {
        double range = (double)m_maximum - m_minimum;
        // The fall is a share of the range per elapsed millisecond and stops at the level; with an
        // empty range the bar goes straight to the level.
        shown = range > 0 ? shown - range * m_fallSpeed * m_elapsed : level;
        if (shown < level)
            shown = level;
        m_shown.Set(index, shown);
    }
    double r = Ratio(shown);
    int unlitEnd = 0;
    if (m_vertical) {
        // For a ratio of 0.8, a height of 100 is covered in rows 0 to 19, and a horizontal width
        // of 100 from column 80 on.
        unlitEnd = Pixels((1 - r) * height);
        FillBox(dc, m_backBrush, cell.left, cell.top, cell.right, unlitEnd);
    } else {
        unlitEnd = width - Pixels((1 - r) * width);
        FillBox(dc, m_backBrush, unlitEnd, cell.top, cell.right, cell.bottom);
    }
    Tick& tick = m_ticks.Get(index);
    if (m_ticksEnabled && (tick.time != 0 || tick.value != 0) && m_maximum > m_minimum) {
        // Unsigned subtraction keeps the age right when the millisecond count wraps. Paint has to
        // renew m_lastPaint before this: a tick set since the previous paint would be newer than
        // the old time, and its age would wrap to a huge number and drop it.
        if ((DWORD)(m_lastPaint - tick.time) > (DWORD)m_tickDelay) {
            tick = Tick{0, 0};
        } else {
            double q = Ratio(tick.value);
            if (m_vertical) {
                int y = Pixels((1 - q) * height);
                if (y <= unlitEnd)
                    FillBox(dc, m_lowBrush, cell.left, y, cell.right, y + 1);
            } else {
                // A tick at the top of the range stays inside the row.
                int x = Pixels(q * width);
                if (x >= width)
                    x = width - 1;
                FillBox(dc, m_lowBrush, x, cell.top, x + 1, cell.bottom);
            }
        }
    }
    // The dividing line takes the last pixel of the channel before, so the first channel has none,
    // and the channels must be painted in order for it to lie on top.
    if (index == 0)
        return;
    if (m_vertical)
        FillBox(dc, m_backBrush, cell.left - 1, cell.top, cell.left, height);
    else
        FillBox(dc, m_backBrush, 0, cell.top - 1, width, cell.top);
}

void SLevelCtrl::Paint(HDC dc)
{
    DWORD now = Now();
    // Every paint takes the elapsed time and restarts it, also one the timer did not cause, so the
    // falling speed does not depend on how often the meter is painted.
    m_elapsed = now - m_lastPaint;
    m_lastPaint = now;
    RECT client = {};
    if (!GetClientRect(&client))
        return;
    int width = client.right, height = client.bottom;
    int count = GetChannelCount();
    PaintScale(dc, width, height);
    int along = m_vertical ? width : height;
    // Left-over pixels go one each to the first channels: 10 pixels for 3 channels make cells of
    // 4, 3 and 3.
    int size = along / count, extra = along % count, start = 0;
    for (int i = 0; i < count; ++i) {
        int cellSize = size + (i < extra ? 1 : 0);
        RECT cell = m_vertical ? RECT{start, 0, start + cellSize, height} : RECT{0, start, width, start + cellSize};
        PaintChannel(dc, i, cell, width, height);
        start += cellSize;
    }
}

LRESULT SLevelCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        // Gives the first paint a start time; counted from 0, the elapsed time could bring a bar
        // down in one step.
        m_lastPaint = Now();
        SetTimer(kTimerPeriod, kTimerId);
        break;
    case WM_TIMER:
        Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        break;
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
        if (HDC dc = ContentPaintDc(this, msg, wParam, lParam))
            Paint(dc);
        break;
    default:
        ForwardMouseMessage(this, SCM_LEVEL, msg, lParam);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
