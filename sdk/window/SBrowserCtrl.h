// SBrowserCtrl: web pages in an SDK child window, hosting the system's web
// browser control. It navigates, shows a stream's bytes through a page file
// of its own, reports navigation to its parent and reads the current page's
// content and title itself. Where the browser control cannot be made the
// window is not created; every operation then answers false, 0 or "".
//
// Parent notifications (SendMessage, wParam: the control):
//   SBR_BEGIN     lParam: the URL (ANSI); non-zero cancels the navigation
//   SBR_PROGRESS  lParam: two uint32_t, progress and maximum
//   SBR_END       lParam: 0 loaded, 1 failed
//   SBR_TITLE, SBR_STATUS, SBR_QUIT  lParam: 0
#pragma once

#include <windows.h>
#include <exdisp.h>

#include "SOcxHost.h"
#include "SWnd.h"

class SFile;

enum SBrowserMessage : UINT {
    SBR_BEGIN = 0x8BB8,
    SBR_PROGRESS = 0x8BB9,
    SBR_END = 0x8BBA,
    SBR_TITLE = 0x8BBC,
    SBR_STATUS = 0x8BBD,
    SBR_QUIT = 0x8BBE,
};

// The local path of a file URL, with %-escapes decoded and a server name
// kept as a network path; "" for any other URL.
SString BrowserLocalPath(const char* url);
// The title of a page's first bytes: the text between the first "<title>"
// and the first "</title>" after it, trimmed; "" without both.
SString FindPageTitle(const char* text, int length);

class SBrowserCtrl : public SWnd {
public:
    SBrowserCtrl();
    ~SBrowserCtrl() override;

    // WS_CHILD is added unless the style has WS_POPUP.
    bool Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
    {
        return Create(style, exStyle, rect, parent, id);
    }
    bool HasBrowser() const { return m_browser != nullptr; }
    // A browser control that can show pages: Wine's, without its HTML
    // engine, navigates but shows nothing.
    bool HasPageEngine() const;

    bool Navigate(const char* url, const char* frame);
    // Writes the rest of the stream as this control's page file and shows it;
    // extension: at most 8 letters or digits, else "htm".
    bool ShowFile(SFile* stream, const char* frame, const char* extension);
    const SString& GetPageFile() const { return m_pagePath; }
    bool Clear();
    bool GoBack();
    bool GoForward();
    bool Refresh();
    // The system's print preview of the shown page; false without a page
    // that takes commands.
    bool PrintPreview();
    bool Stop();
    bool IsBusy();
    bool SetSilent(bool silent);
    bool IsSilent();
    bool Online(bool online);
    bool IsOffline();
    void SetHistory(bool on) { m_history = on; }
    SString GetUrl();
    SString GetLocalPath() { return BrowserLocalPath(GetUrl().GetBuffer()); }
    bool GetContent(SFile* stream);
    SString GetTitle();
    static SString GetTitleOf(const char* url);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    class _SEvents;

private:
    bool Attach();
    void HideViews();
    LRESULT PaintBlank(HDC dc);
    void ReleaseBrowser();
    void DeletePage();

    IWebBrowser2* m_browser;
    bool m_pageEngine;
    SOcxConnection m_events;
    bool m_history;
    SString m_frame;
    int m_pageCounter;
    SString m_pagePath;
};
