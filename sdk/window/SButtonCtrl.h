// The wrappers of the Win32 "BUTTON" class: push button, check box, radio
// button and group box. Each hands its mouse records to the parent (the
// first message of its block) and paints its background in the SWnd
// background colour; the parent's pre-handler turns BN_CLICKED into the
// block's second message (see SWndRelay.cpp).
#pragma once

#include "SWnd.h"

class SButtonCtrl : public SWnd {
public:
    SButtonCtrl();
    ~SButtonCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColorBtn(HDC dc) override;

protected:
    HBRUSH m_backBrush;
};

// A manual check box: the parent's pre-handler toggles it on a click.
class SCheckCtrl : public SWnd {
public:
    SCheckCtrl();
    ~SCheckCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    // 0 unchecked, 1 checked, any other value indeterminate.
    void SetCheck(int state);
    int GetCheck() const;
    bool IsChecked() const { return GetCheck() == 1; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColorStatic(HDC dc) override;

protected:
    HBRUSH m_backBrush;
};

// A manual radio button: selecting it unchecks the SDK radio buttons of the
// same parent that carry its group number; -1 belongs to no group.
class SRadioCtrl : public SWnd {
public:
    SRadioCtrl();
    ~SRadioCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    void Select();
    void SetGroup(int group) { m_group = group; }
    int GetGroup() const { return m_group; }
    bool IsChecked() const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColorStatic(HDC dc) override;

protected:
    HBRUSH m_backBrush;
    int m_group;
};

class SGroupCtrl : public SWnd {
public:
    SGroupCtrl();
    ~SGroupCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    // The caption colour as ARGB (alpha in the top byte).
    void SetTextColor(DWORD argb) { m_textColor = argb; }
    DWORD GetTextColor() const { return m_textColor; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColorStatic(HDC dc) override;

protected:
    DWORD m_textColor;
    HBRUSH m_backBrush;
};
