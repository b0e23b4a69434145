/*
 * Keeps one notification-area icon in step with a hidden window and turns the shell's mouse
 * callbacks into reports to the parent. Create makes the window and fills m_iconData, the one
 * structure handed to the shell; SetIcon, SetTip and Show change the icon's state and pass it on
 * through Notify. While m_shown is false, a new icon or tip is only stored and goes out with the
 * next Show. Callbacks enter at OnMessage and run through ReportButton to Report, which calls the
 * window procedure directly, so the parent's handler has finished when Report returns.
 */
#include "STrayIcon.h"

#include <string.h>

#include "SdkInstance.h"

namespace {

STrayNotifyFunction g_notify = nullptr;

BOOL ShellNotify(DWORD message, NOTIFYICONDATAA* data)
{
    return g_notify ? g_notify(message, data) : Shell_NotifyIconA(message, data);
}

// The report code of a mouse message on the icon; 0 for the others.
int ButtonCode(UINT mouseMessage)
{
    // The low three bits tell the button (1 left, 2 middle, 4 right), the higher bit the event: 8
    // down, 16 up, 64 double click. A right button release gives 4 + 16 = 20.
    switch (mouseMessage) {
    case WM_LBUTTONDOWN: return 1 + 8;
    case WM_LBUTTONUP: return 1 + 16;
    case WM_LBUTTONDBLCLK: return 1 + 64;
    case WM_MBUTTONDOWN: return 2 + 8;
    case WM_MBUTTONUP: return 2 + 16;
    case WM_MBUTTONDBLCLK: return 2 + 64;
    case WM_RBUTTONDOWN: return 4 + 8;
    case WM_RBUTTONUP: return 4 + 16;
    case WM_RBUTTONDBLCLK: return 4 + 64;
    default: return 0;
    }
}

bool IsButtonUp(UINT mouseMessage)
{
    return mouseMessage == WM_LBUTTONUP || mouseMessage == WM_MBUTTONUP || mouseMessage == WM_RBUTTONUP;
}

}  // namespace

void SetTrayNotifyFunction(STrayNotifyFunction function)
{
    g_notify = function;
}

STrayIcon::STrayIcon() : m_shown(false)
{
    m_controlType = SCT_TRAYICON;
    memset(&m_iconData, 0, sizeof m_iconData);
    m_iconData.cbSize = sizeof m_iconData;
}

STrayIcon::~STrayIcon()
{
    if (m_shown)
        Notify(NIM_DELETE, 0);
    // Cleared before Destroy, so that a WM_DESTROY handled on the way does not delete the icon a
    // second time.
    m_shown = false;
    if (m_iconData.hIcon)
        DestroyIcon(m_iconData.hIcon);
    m_iconData.hIcon = nullptr;
    Destroy();
}

bool STrayIcon::Create(HWND parent, HICON icon, const char* tip, bool show)
{
    if (!parent || GetHandle())
        return false;
    RECT none = {0, 0, 0, 0};
    if (!SWnd::Create(WS_POPUP, "", 0, &none, parent, nullptr, 0, GetInstanceHandle()))
        return false;
    m_iconData.hWnd = GetHandle();
    m_iconData.uID = STRAY_ICON_ID;
    m_iconData.uCallbackMessage = STRAY_CALLBACK;
    m_iconData.uFlags = 0;
    // A copy from an earlier window may still be held: WM_DESTROY takes the icon off the bar but
    // does not free it.
    if (m_iconData.hIcon)
        DestroyIcon(m_iconData.hIcon);
    m_iconData.hIcon = nullptr;
    m_iconData.szTip[0] = '\0';
    m_shown = false;
    if (icon)
        SetIcon(icon);
    if (tip)
        SetText(tip);
    if (show)
        Show(true);
    return true;
}

bool STrayIcon::Notify(DWORD message, UINT flags)
{
    m_iconData.uFlags = flags;
    return ShellNotify(message, &m_iconData) != FALSE;
}

void STrayIcon::SetIcon(HICON icon)
{
    if (!GetHandle())
        return;
    if (m_iconData.hIcon)
        DestroyIcon(m_iconData.hIcon);
    // The object owns this copy and frees it itself; the caller's handle stays the caller's.
    m_iconData.hIcon = icon ? CopyIcon(icon) : nullptr;
    if (m_shown)
        Notify(NIM_MODIFY, NIF_ICON);
}

bool STrayIcon::Show(bool show)
{
    if (!GetHandle())
        return false;
    if (show != m_shown) {
        // A refusal leaves the icon where the shell has it.
        if (Notify(show ? NIM_ADD : NIM_DELETE, show ? NIF_MESSAGE | NIF_ICON | NIF_TIP : 0))
            m_shown = show;
    }
    return m_shown == show;
}

void STrayIcon::SetTip(const char* text)
{
    strncpy(m_iconData.szTip, text ? text : "", STRAY_TIP_LENGTH);
    // strncpy writes no terminator when the text fills all 63 characters.
    m_iconData.szTip[STRAY_TIP_LENGTH] = '\0';
    if (m_shown)
        Notify(NIM_MODIFY, NIF_TIP);
}

void STrayIcon::Report(int code)
{
    HWND parent = GetParent();
    if (!parent)
        return;
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    POINT converted = cursor;
    ClientToScreen(&converted);
    MouseEventRecord record = {code, cursor.x, cursor.y, converted.x, converted.y};
    SdkWindowProc(parent, STRAY_BUTTON, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&record));
}

void STrayIcon::ReportButton(UINT mouseMessage)
{
    int code = ButtonCode(mouseMessage);
    if (code == 0)
        return;
    // Read before the first report, because this object may be gone after it. A release is
    // reported twice: the left button gives 1 + 16 = 17, then 1 + 32 = 33.
    HWND self = GetHandle();
    Report(code);
    // The parent's handler may have destroyed the icon window, or deleted
    // this object with it: only the window table still knows.
    if (IsButtonUp(mouseMessage) && SWnd::FromHandle(self) == this)
        Report((code & 7) + 32);
}

LRESULT STrayIcon::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_SETTEXT:
        // The window text doubles as the tip; the message still goes on to the base class.
        SetTip(reinterpret_cast<const char*>(lParam));
        break;
    case WM_DESTROY:
        // The icon is gone with its window whatever the shell answers.
        if (m_shown)
            Notify(NIM_DELETE, 0);
        m_shown = false;
        break;
    case STRAY_CALLBACK:
        ReportButton(static_cast<UINT>(lParam));
        return 0;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
