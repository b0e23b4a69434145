/*
 * Shows message boxes through one function pointer shared by the whole process, which starts out
 * as the system's box; both show methods pass through it and keep the answer.
 */
#include "SMessageBox.h"

namespace {

int SystemMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    return MessageBoxA(owner, text, caption, type);
}

SdkMessageBoxFunction g_messageBox = SystemMessageBox;

}  // namespace

void SetSdkMessageBoxFunction(SdkMessageBoxFunction function)
{
    g_messageBox = function ? function : SystemMessageBox;
}

int ShowSdkMessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    // A replacement function therefore never receives null strings.
    return g_messageBox(owner, text ? text : "", caption ? caption : "", type);
}

SMessageBox::SMessageBox(HWND owner)
    : m_owner(owner), m_icon(MB_ICONEXCLAMATION), m_buttons(MB_OK), m_result(0)
{
}

int SMessageBox::Show()
{
    m_result = ShowSdkMessageBox(m_owner, m_text.GetBuffer(), m_caption.GetBuffer(), m_buttons | m_icon);
    return m_result;
}

// Uses the owner and texts passed in, not the stored ones; only the result is kept.
int SMessageBox::ShowText(HWND owner, const char* text, const char* caption, UINT buttons, UINT icon)
{
    m_result = ShowSdkMessageBox(owner, text, caption, buttons | icon);
    return m_result;
}
