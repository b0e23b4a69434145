// SStatusBarCtrl: the common-controls status bar, docked by itself at the
// bottom of its parent and re-docked when the parent is resized.
#pragma once

#include "SWnd.h"

class SStatusBarCtrl : public SWnd {
public:
    SStatusBarCtrl();
    ~SStatusBarCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    bool SetText(const char* text, int part);
    SString GetText(int part) const;
    // Splits the parent's client width into count equal parts, the last
    // one reaching the right end.
    bool SetParts(int count);
    bool SetPartRight(int index, int x);
    int GetPartRight(int index) const;
    int GetPartCount() const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int GetParts(SArray<int>* rights) const;
};
