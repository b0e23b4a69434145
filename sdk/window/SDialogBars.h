// The dialog's status bar and control bar: thin wrappers of the native
// status bar and rebar, for SDialog's own use until the standard control
// wrappers take their place.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "SString.h"
#include "SWnd.h"

class SDialogStatusBar : public SWnd {
public:
    SDialogStatusBar() { m_controlType = SCT_STATUSBAR; }
    ~SDialogStatusBar() override { Destroy(); }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    bool Create(HWND parent);
    bool SetParts(int count);
    bool SetPartRight(int index, int x);
    int GetPartRight(int index) const;
    bool SetText(const char* text, int part);
    SString GetText(int part) const;

private:
    int ReadParts(int* edges, int capacity) const;
};

class SDialogControlBar : public SWnd {
public:
    SDialogControlBar() { m_controlType = SCT_CONTROLBAR; }
    ~SDialogControlBar() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    bool Create(HWND parent);

private:
    void DeleteBands();
};
