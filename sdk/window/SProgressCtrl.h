// SProgressCtrl: the common-controls progress bar, range 0 to 100 when made.
#pragma once

#include "SWnd.h"

class SProgressCtrl : public SWnd {
public:
    SProgressCtrl();
    ~SProgressCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    int GetPosition() const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
