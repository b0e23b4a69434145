// SLabelCtrl: one line of text drawn by the SDK over the window's
// background (colour or picture), aligned in nine positions, in its own
// colour, and optionally turned a quarter to read upwards. Mouse records go
// to the parent as SCM_LABEL.
#pragma once

#include "SWnd.h"

class SLabelCtrl : public SWnd {
public:
    SLabelCtrl();
    ~SLabelCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    // Low four bits horizontal (0 left, 1 centre, 2 right), then vertical
    // (0 top, 0x10 middle, 0x20 bottom).
    void SetAlign(int flags);
    int GetAlign() const { return m_align; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }
    void SetVertical(bool on) { m_vertical = on; }
    bool IsVertical() const { return m_vertical; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    UINT DrawFormat() const;
    void DrawLabel(HDC dc);
    void PaintText(HDC dc, RECT rect);
    void DrawVertical(HDC dc);

    COLORREF m_textColor;
    int m_align;
    bool m_vertical;
};
