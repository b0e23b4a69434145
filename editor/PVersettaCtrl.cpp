#include "PVersettaCtrl.h"

#include <cstdio>

#include "PWndApp.h"
#include "SdkMessages.h"

PVersettaCtrl::PVersettaCtrl() : m_owner(nullptr)
{
}

PVersettaCtrl::~PVersettaCtrl()
{
    m_owner = nullptr;
}

SString PVersettaCtrl::GetCaretText() const
{
    char text[64];
    snprintf(text, sizeof text, "Ln %d, Col %d", GetCaretLine() + 1, GetCaretColumn() + 1);
    return SString(text);
}

LRESULT PVersettaCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The control paints while the background is erased, so every repaint
    // passes here and the status bar follows the caret.
    // The SDK passes keys on to the nearest pop-up ancestor, and the main
    // window is an overlapped one: the editor passes them itself.
    if (msg == WM_KEYDOWN && m_owner && !GetPopupParent())
        m_owner->SendMessage(SWM_KEY_DOWN, wParam, reinterpret_cast<LPARAM>(this));
    if (msg == WM_ERASEBKGND && m_owner)
        m_owner->ShowStatus(GetCaretText().GetBuffer());
    if (msg == SWM_CREATED) {
        LRESULT result = SVersettaCtrl::OnMessage(msg, wParam, lParam);
        EnableComment(true);
        return result;
    }
    return SVersettaCtrl::OnMessage(msg, wParam, lParam);
}
