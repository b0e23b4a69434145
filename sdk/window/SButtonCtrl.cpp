/*
 * Wraps four kinds of Win32 button in window objects built on one pattern. A constructor records
 * the control type and an empty brush, and Create makes the window later. Messages go to
 * ForwardMouseMessage first and then on to SWnd::OnMessage, while the colour handlers renew a
 * background brush that the object keeps until its destructor. The check state lives in the Win32
 * control and not in the object, so setting or reading it means something only once Create has
 * succeeded.
 */
#include "SButtonCtrl.h"

#include "ControlSupport.h"

// ---------------------------------------------------------------- push button

SButtonCtrl::SButtonCtrl() : m_backBrush(nullptr)
{
    m_controlType = SCT_BUTTON;
}

SButtonCtrl::~SButtonCtrl()
{
    // The window goes first: it may still paint with the brush, and its last messages reach this
    // class's overrides only while this destructor runs.
    Destroy();
    DeleteBackgroundBrush(&m_backBrush);
}

bool SButtonCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, "BUTTON", text, style, exStyle, rect, parent, id);
}

LRESULT SButtonCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    ForwardMouseMessage(this, SCM_BUTTON, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}

HBRUSH SButtonCtrl::OnCtlColorBtn(HDC dc)
{
    return RenewBackgroundBrush(&m_backBrush, GetBackColor());
}

// ---------------------------------------------------------------- check box

SCheckCtrl::SCheckCtrl() : m_backBrush(nullptr)
{
    m_controlType = SCT_CHECK;
}

SCheckCtrl::~SCheckCtrl()
{
    Destroy();
    DeleteBackgroundBrush(&m_backBrush);
}

// The button type is ORed in, so style must bring none of its own: BS_CHECKBOX (2) with BS_3STATE
// (5) gives 7, which is BS_GROUPBOX.
bool SCheckCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    // A manual three-state box: a plain check box keeps no indeterminate
    // state, and SetCheck offers one.
    return CreateControl(this, "BUTTON", text, style | BS_3STATE, exStyle, rect, parent, id);
}

void SCheckCtrl::SetCheck(int state)
{
    WPARAM check = state == 0 ? BST_UNCHECKED : (state == 1 ? BST_CHECKED : BST_INDETERMINATE);
    SendMessage(BM_SETCHECK, check, 0);
}

// Folds the states back to 0, 1 and 2, so SetCheck(-1) reads back as 2.
int SCheckCtrl::GetCheck() const
{
    LRESULT state = SendMessage(BM_GETCHECK, 0, 0);
    return state == BST_UNCHECKED ? 0 : (state == BST_CHECKED ? 1 : 2);
}

LRESULT SCheckCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    ForwardMouseMessage(this, SCM_CHECK, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}

HBRUSH SCheckCtrl::OnCtlColorStatic(HDC dc)
{
    return RenewBackgroundBrush(&m_backBrush, GetBackColor());
}

// ---------------------------------------------------------------- radio button

SRadioCtrl::SRadioCtrl() : m_backBrush(nullptr), m_group(-1)
{
    m_controlType = SCT_RADIO;
}

SRadioCtrl::~SRadioCtrl()
{
    Destroy();
    DeleteBackgroundBrush(&m_backBrush);
}

bool SRadioCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, "BUTTON", text, style | BS_RADIOBUTTON, exStyle, rect, parent, id);
}

bool SRadioCtrl::IsChecked() const
{
    return SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// BS_RADIOBUTTON does no unchecking by itself, so the group is kept exclusive here. The loop has
// no test for this button and relies on GetSiblings leaving it out.
void SRadioCtrl::Select()
{
    SendMessage(BM_SETCHECK, BST_CHECKED, 0);
    if (m_group == -1)
        return;
    SArray<SWnd*> siblings;
    GetSiblings(&siblings, SCT_RADIO);
    for (int i = 0; i < siblings.GetCount(); i++) {
        // The cast holds because the list was asked for SCT_RADIO, the type set in the SRadioCtrl
        // constructor.
        SRadioCtrl* radio = static_cast<SRadioCtrl*>(siblings.Get(i));
        if (radio->m_group == m_group)
            radio->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

LRESULT SRadioCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    ForwardMouseMessage(this, SCM_RADIO, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}

HBRUSH SRadioCtrl::OnCtlColorStatic(HDC dc)
{
    return RenewBackgroundBrush(&m_backBrush, GetBackColor());
}

// ---------------------------------------------------------------- group box

SGroupCtrl::SGroupCtrl() : m_textColor(0), m_backBrush(nullptr)
{
    m_controlType = SCT_GROUP;
    // A COLORREF has red in the low byte, ARGB has blue there: 0x001E140A becomes 0xFF0A141E. The
    // system colour is read once, so a later theme change does not reach it.
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    m_textColor = 0xFF000000 | (GetRValue(text) << 16) | (GetGValue(text) << 8) | GetBValue(text);
}

SGroupCtrl::~SGroupCtrl()
{
    Destroy();
    DeleteBackgroundBrush(&m_backBrush);
}

bool SGroupCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, "BUTTON", text, style | BS_GROUPBOX, exStyle, rect, parent, id);
}

LRESULT SGroupCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    ForwardMouseMessage(this, SCM_GROUP, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}

HBRUSH SGroupCtrl::OnCtlColorStatic(HDC dc)
{
    // The text colour is set on the dc at each request, and the alpha byte is dropped. The leading
    // :: is needed because the member SetTextColor hides the GDI function.
    HBRUSH brush = RenewBackgroundBrush(&m_backBrush, GetBackColor(), dc);
    ::SetTextColor(dc, RGB((m_textColor >> 16) & 0xFF, (m_textColor >> 8) & 0xFF, m_textColor & 0xFF));
    return brush;
}
