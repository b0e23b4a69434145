// SScrollCtrl: the "SCROLLBAR" control. The parent's default scrolling
// moves it by the parent's steps and sends SCM_SCROLL + 1 (SWndPlacement.cpp).
#pragma once

#include "SWnd.h"

class SScrollCtrl : public SWnd {
public:
    SScrollCtrl();
    ~SScrollCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    int SetPos(int position, bool redraw);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColorScrollBar(HDC dc) override;

private:
    HBRUSH m_backBrush;
};
