// SSliderCtrl: the common-controls track bar. Its own focus rectangle is
// covered in the background colour; every scroll notification it sends
// becomes SCM_SLIDER + 1 at the parent (SWndPlacement.cpp).
#pragma once

#include "SWnd.h"

class SSliderCtrl : public SWnd {
public:
    SSliderCtrl();
    ~SSliderCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    void SetRange(int minimum, int maximum, bool redraw);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColorStatic(HDC dc) override;

private:
    void CoverFocusFrame();

    HBRUSH m_backBrush;
};
