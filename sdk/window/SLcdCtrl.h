// SLcdCtrl: the window text shown as a character LCD module does, lines of
// 5 x 7 dot cells drawn from a built-in font, each dot a small block. Each
// line can scroll sideways through the display at its own speed; a 20 ms
// timer drives it, and each step advances by the time really elapsed, read
// from a clock that tests can replace.
#pragma once

#include <windows.h>

#include "SArray.h"
#include "SMillisecondClock.h"
#include "SString.h"
#include "SWnd.h"

class SLcdCtrl : public SWnd {
public:
    // Upper bounds of the sizes; larger values are clamped.
    static constexpr int kMaxChars = 1024;
    static constexpr int kMaxLines = 256;
    static constexpr int kMaxDotSize = 64;

    SLcdCtrl();
    ~SLcdCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // SDK_COLOR_NONE leaves a colour unchanged; neither redraws.
    void SetCellColor(COLORREF color)
    {
        if (color != SDK_COLOR_NONE)
            m_cellColor = color;
    }
    void SetTextColor(COLORREF color)
    {
        if (color != SDK_COLOR_NONE)
            m_textColor = color;
    }
    COLORREF GetCellColor() const { return m_cellColor; }
    COLORREF GetTextColor() const { return m_textColor; }
    void SetPixelSize(int width, int height);
    void GetPixelSize(int* width, int* height) const
    {
        *width = m_pixelWidth;
        *height = m_pixelHeight;
    }
    void SetCharCount(int count) { m_charCount = Clamp(count, kMaxChars); }
    int GetCharCount() const { return m_charCount; }
    // Every line back to position 0 and speed 5.
    void SetLineCount(int count);
    int GetLineCount() const { return m_lineCount; }
    // Bit 0 centre, bit 1 right, both justify; none shows the text as it is.
    void SetAlign(int flags);
    int GetAlign() const { return m_align; }
    // On (again) puts every line just beyond the right edge and starts the timer.
    void Scroll(bool on);
    bool IsScrolling() const { return m_scrolling; }
    // Line -1 sets every line; a speed that is not finite changes nothing.
    void SetScrollSpeed(int line, double speed);
    double GetScrollSpeed(int line) const;
    double GetScrollPosition(int line) const;

    int GetCharWidth() const { return 6 * m_pixelWidth; }
    int GetCharHeight() const { return 8 * m_pixelHeight; }
    int GetTextWidth() const { return GetCharWidth() * m_charCount; }
    int GetTextHeight() const { return GetCharHeight() * m_lineCount; }

    // A scrolling line moved by whole characters to offset.
    virtual void OnLineScrolled(int line, int offset) {}

    void SetClock(SMillisecondClock clock) { m_clock = clock; }

    // The text the display shows on its next paint (advancing scrolling lines).
    SString BuildShownText();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    static int Clamp(int value, int maximum) { return value < 1 ? 1 : (value > maximum ? maximum : value); }
    SString ScrolledText();
    void Paint(HDC dc);
    void DrawGlyph(HDC dc, HBRUSH brush, int x, int y, unsigned char code) const;

    COLORREF m_cellColor;
    COLORREF m_textColor;
    int m_pixelWidth;
    int m_pixelHeight;
    int m_charCount;
    int m_lineCount;
    int m_align;
    bool m_scrolling;
    DWORD m_lastTime;
    SArray<double> m_speeds;
    SArray<double> m_positions;
    SMillisecondClock m_clock;
};
