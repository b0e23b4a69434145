// SMessageBox: the SDK's small wrapper of the system message box. Every box
// of the SDK goes through one replaceable function, so tests and command-line
// builds can answer boxes without ever blocking on a modal window.
#pragma once

#include <windows.h>

#include "SString.h"

typedef int (*SdkMessageBoxFunction)(HWND owner, const char* text, const char* caption, UINT type);

// Null restores the system message box.
void SetSdkMessageBoxFunction(SdkMessageBoxFunction function);
int ShowSdkMessageBox(HWND owner, const char* text, const char* caption, UINT type);

class SMessageBox {
public:
    explicit SMessageBox(HWND owner = nullptr);

    int Show();
    int ShowText(HWND owner, const char* text, const char* caption, UINT buttons, UINT icon);

    void SetCaption(const char* caption) { m_caption = caption; }
    void SetText(const char* text) { m_text = text; }
    void SetIcon(UINT icon) { m_icon = icon; }
    void SetButtons(UINT buttons) { m_buttons = buttons; }
    int GetResult() const { return m_result; }

private:
    HWND m_owner;
    SString m_caption;
    SString m_text;
    UINT m_icon;
    UINT m_buttons;
    int m_result;
};
