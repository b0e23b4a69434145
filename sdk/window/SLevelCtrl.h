// SLevelCtrl: a multi-channel level meter. Each channel is a bar over a
// coloured scale (solid low colour in its lower half, a gradient to the high
// colour in its upper half); a rise shows at once, a fall runs down at a set
// speed, and a peak tick marks the highest recent value for a while. A 10 ms
// timer animates it; time comes from a clock that tests can replace.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SLevelMeter.h"
#include "SMillisecondClock.h"
#include "SWnd.h"

// A sound drives the meter through SLevelMeter.
class SLevelCtrl : public SWnd, public SLevelMeter {
public:
    // At most this many channels; more are clamped.
    static constexpr int kMaxChannels = 1024;

    struct Tick {
        DWORD time;
        int value;
    };

    SLevelCtrl();
    ~SLevelCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // Every setting back to its default, one channel, all levels 0.
    void Reset();
    void SetChannelCount(int count) override;
    int GetChannelCount() const { return m_levels.GetCount(); }
    // A negative channel sets every channel; one past the count does nothing.
    void SetLevel(int channel, int value, bool redraw) override;
    int GetValue(int channel) const;
    // The sum of every level, kept within the int range.
    int GetTotalValue() const;
    // Every level becomes 0; the bars fall rather than jump.
    void SetRange(int minimum, int maximum, bool redraw);
    int GetMinValue() const override { return m_minimum; }
    int GetMaxValue() const override { return m_maximum; }
    // SDK_COLOR_NONE keeps a colour.
    void SetColors(COLORREF back, COLORREF low, COLORREF high);
    void GetColors(COLORREF* back, COLORREF* low, COLORREF* high) const;
    // Percent of the range per second.
    void SetSpeed(int percent) { m_fallSpeed = percent * 0.001 / 100; }
    double GetFallSpeed() const { return m_fallSpeed; }
    void SetTickDelay(int milliseconds) { m_tickDelay = milliseconds; }
    int GetTickDelay() const { return m_tickDelay; }
    void EnableTick(bool on) { m_ticksEnabled = on; }
    bool IsTickEnabled() const { return m_ticksEnabled; }
    void EnableVertical(bool on) { m_vertical = on; }
    bool IsVertical() const { return m_vertical; }

    // The value a channel's bar shows now, and its peak tick ({0, 0}: none).
    double GetShownValue(int channel) const;
    Tick GetTick(int channel) const;

    void SetClock(SMillisecondClock clock) { m_clock = clock; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    DWORD Now() const { return ReadMillisecondClock(m_clock); }
    void RenewBrushes();
    double Ratio(double value) const;
    void Paint(HDC dc);
    void PaintScale(HDC dc, int width, int height);
    void PaintChannel(HDC dc, int index, const RECT& cell, int width, int height);

    bool m_vertical;
    bool m_ticksEnabled;
    COLORREF m_backColor;
    COLORREF m_lowColor;
    COLORREF m_highColor;
    HBRUSH m_backBrush;
    HBRUSH m_lowBrush;
    int m_minimum;
    int m_maximum;
    SArray<int> m_levels;
    SArray<double> m_shown;
    SArray<Tick> m_ticks;
    double m_fallSpeed;
    int m_tickDelay;
    DWORD m_lastPaint;
    DWORD m_elapsed;
    SMillisecondClock m_clock;
};
