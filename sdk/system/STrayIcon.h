// STrayIcon: one icon with a tool tip in the notification area of the task
// bar. It is a hidden pop-up SDK window that receives the shell's callback
// and reports mouse buttons on the icon to its parent window.
//
// Parent notification (a direct call of the shared window procedure):
//   STRAY_BUTTON   wParam: the STrayIcon, lParam: MouseEventRecord*
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "SWnd.h"

const UINT STRAY_CALLBACK = 0x8401;  // the shell's report to the icon window
const UINT STRAY_BUTTON = 0x8CEE;    // the report passed on to the parent
const UINT STRAY_ICON_ID = 100;
const int STRAY_TIP_LENGTH = 63;

// The shell's notification-area call; tests replace it.
typedef BOOL (*STrayNotifyFunction)(DWORD message, NOTIFYICONDATAA* data);
// Null restores the shell's own.
void SetTrayNotifyFunction(STrayNotifyFunction function);

class STrayIcon : public SWnd {
public:
    STrayIcon();
    ~STrayIcon() override;

    // Succeeds once the window exists, whether or not the shell took the icon.
    bool Create(HWND parent, HICON icon, const char* tip, bool show);
    // Keeps a copy of the icon (null: none).
    void SetIcon(HICON icon);
    // Whether the icon is now in the state asked for (the shell may refuse).
    bool Show(bool show);
    bool IsShown() const { return m_shown; }
    const NOTIFYICONDATAA& GetIconData() const { return m_iconData; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    bool Notify(DWORD message, UINT flags);
    void SetTip(const char* text);
    void ReportButton(UINT mouseMessage);
    void Report(int code);

    NOTIFYICONDATAA m_iconData;
    bool m_shown;
};
