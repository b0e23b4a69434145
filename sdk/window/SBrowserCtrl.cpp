/*
 * Hosts the system's web browser control in a window, reports its events to the parent and fetches
 * page content and titles. Attach, run on SWM_CREATED, makes the browser and connects an _SEvents
 * sink; the sink sends SBR_ messages to the control's own window, and OnMessage passes them to the
 * parent, whose answer travels back the same way. ShowFile writes a stream to a temporary page and
 * navigates there; that page lasts until the next ShowFile or the end of the window. GetContent
 * and GetTitle work from the current URL, not from the loaded document.
 */
#include "SBrowserCtrl.h"

#include <docobj.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "SFile.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SNetwork.h"
#include "SUniString.h"

namespace {

const int kNavNoHistory = 2;
const int kTitleBytes = 1000;
const int64_t kLargestContent = 64ll * 1024 * 1024;
const int kMaxExtension = 8;

SString ToAnsi(BSTR text)
{
    if (!text)
        return SString();
    // The first conversion only asks for the size, terminator included, so 1 means an empty text
    // and 0 a failure. Characters the ANSI code page lacks are replaced.
    int length = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return SString();
    SString out;
    char* buffer = new char[length];
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, length, nullptr, nullptr);
    out = buffer;
    delete[] buffer;
    return out;
}

BSTR ToBstr(const char* text)
{
    SUniString wide(text ? text : "");
    return SysAllocString(wide.GetBuffer() ? wide.GetBuffer() : L"");
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; a broken escape, or one that would end the text
// early (%00), stays as written.
SString DecodeEscapes(const char* text)
{
    SString out;
    for (const char* p = text; *p; ++p) {
        // Each character is tested before the next is read, so a text ending in % or %4 is not
        // read past its terminator. In %41 high is 4 and low is 1, giving 65, an A.
        int high = p[0] == '%' && p[1] ? HexValue(p[1]) : -1;
        int low = high >= 0 && p[2] ? HexValue(p[2]) : -1;
        int value = high * 16 + low;
        if (high >= 0 && low >= 0 && value != 0) {
            char decoded[2] = {char(value), '\0'};
            out += decoded;
            p += 2;
            continue;
        }
        char plain[2] = {*p, '\0'};
        out += plain;
    }
    return out;
}

// The extension becomes part of a file name, so only 1 to 8 ASCII letters or digits pass; a dot,
// slash or backslash could change the path.
bool IsSafeExtension(const char* extension)
{
    size_t length = extension ? strlen(extension) : 0;
    if (length == 0 || length > size_t(kMaxExtension))
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = extension[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// Copies the rest of the stream into a file made for it alone; false (and
// no file) when any write fails.
bool WriteNewFile(HANDLE file, SFile* stream)
{
    char buffer[4096];
    for (;;) {
        int got = stream ? stream->ReadBytes(buffer, sizeof buffer) : 0;
        // A null stream reads as ended at once and leaves an empty file, which counts as success.
        if (got <= 0)
            return true;
        DWORD written = 0;
        if (!WriteFile(file, buffer, DWORD(got), &written, nullptr) || written != DWORD(got))
            return false;
    }
}

// The first part of a page, enough for its title: the download stops once
// the bytes are in.
class TitleReader : public SNetwork {
public:
    int OnDownloadProgress(int64_t total, int64_t received, int chunkLength, const char* bytes, SFile* target,
                           const char* user) override
    {
        return received >= kTitleBytes ? kProgressStop : kProgressOk;
    }
};

// The whole page, up to a bound that keeps a runaway answer out of memory.
class ContentReader : public SNetwork {
public:
    bool tooLarge = false;
    int OnDownloadProgress(int64_t total, int64_t received, int chunkLength, const char* bytes, SFile* target,
                           const char* user) override
    {
        // The announced total stops an oversized page at once; the running sum stops one that
        // proves larger than announced. tooLarge lets GetContent refuse the page whatever the
        // download itself answers.
        if (total > kLargestContent || received + chunkLength > kLargestContent) {
            tooLarge = true;
            return kProgressStop;
        }
        return kProgressOk;
    }
};

}  // namespace

SString BrowserLocalPath(const char* url)
{
    SString text(url ? url : "");
    SString rest;
    bool network = false;
    if (text.FindNoCase("file:///") == 0) {
        rest = text.Mid(8);
    } else if (text.FindNoCase("file://") == 0) {
        rest = text.Mid(7);
        network = !rest.IsEmpty() && !(rest.GetLength() > 1 && rest.GetBuffer()[1] == ':');
    } else {
        return SString();
    }
    // Decoding comes before the slashes are turned, so an escaped slash (%2F) becomes a backslash
    // as well.
    SString path = DecodeEscapes(rest.GetBuffer() ? rest.GetBuffer() : "");
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path.GetBuffer()[i] == '/')
            path.GetBuffer()[i] = '\\';
    }
    if (network)
        return SString("\\\\") + path;
    return path;
}

SString FindPageTitle(const char* text, int length)
{
    if (!text || length <= 0)
        return SString();
    // The bytes may hold a NUL: only what comes before it is text.
    std::string bytes(text, size_t(length));
    SString page(bytes.c_str());
    int open = page.FindNoCase("<title>");
    if (open < 0)
        return SString();
    // With the opening tag at 0 and the title written as blank, Hi, blank, start is 7 and close
    // 11; trimming gives 8 and 10, so two characters are taken. For a title of blanks alone start
    // meets close and the result is empty.
    int start = open + 7;
    int close = page.FindNoCase("</title>", start);
    if (close < 0)
        return SString();
    while (start < close && (page.GetBuffer()[start] == ' ' || page.GetBuffer()[start] == '\t'))
        start++;
    while (close > start && (page.GetBuffer()[close - 1] == ' ' || page.GetBuffer()[close - 1] == '\t'))
        close--;
    return page.Mid(start, close - start);
}

// ---------------------------------------------------------------- events

class SBrowserCtrl::_SEvents : public SOcxEvents {
public:
    explicit _SEvents(SBrowserCtrl* owner) : SOcxEvents(DIID_DWebBrowserEvents2), m_owner(owner) {}
    // Once the sink is detached the owner may be gone; with a null owner Send answers 0 and does
    // nothing more.
    void OnDetach() override { m_owner = nullptr; }

protected:
    HRESULT OnInvoke(DISPID id, DISPPARAMS* params) override
    {
        // The numbers are dispatch ids of DWebBrowserEvents2. An event whose argument count
        // differs from the expected one is ignored, and the answer is S_OK in either case.
        switch (id) {
        case 250:
            BeforeNavigate(params);
            break;
        case 108:
            Progress(params);
            break;
        case 259:
            if (params->cArgs == 2)
                Send(SBR_END, 0);
            break;
        case 271:
            // Both 259 and 271 lead to SBR_END; lParam 1 marks this one, 0 the other.
            if (params->cArgs == 5)
                Send(SBR_END, 1);
            break;
        case 113:
            if (params->cArgs == 1)
                Send(SBR_TITLE, 0);
            break;
        case 102:
            if (params->cArgs == 1)
                Send(SBR_STATUS, 0);
            break;
        case 253:
            if (params->cArgs == 0)
                Send(SBR_QUIT, 0);
            break;
        default:
            break;
        }
        return S_OK;
    }

private:
    // The event goes through the control's own window, so that a handler
    // that lets the control go while it runs has it deleted afterwards.
    LRESULT Send(UINT msg, LPARAM lParam)
    {
        HWND window = m_owner ? m_owner->GetHandle() : nullptr;
        return window ? ::SendMessageA(window, msg, 0, lParam) : 0;
    }

    void BeforeNavigate(DISPPARAMS* params)
    {
        // URL and Cancel are arguments 1 and 6 of the seven of BeforeNavigate2, counted from 0 in
        // declared order. Both come by reference: the URL as a variant that must itself hold a
        // string, Cancel as a flag that takes the answer.
        const VARIANT* url = OcxEventArgument(params, 7, 1, VT_BYREF | VT_VARIANT);
        const VARIANT* cancel = OcxEventArgument(params, 7, 6, VT_BYREF | VT_BOOL);
        if (!url || !cancel || !url->pvarVal || !cancel->pboolVal || url->pvarVal->vt != VT_BSTR)
            return;
        SString text = ToAnsi(url->pvarVal->bstrVal);
        // The text is freed on return, so the handler must copy what it keeps. A nonzero answer
        // from the parent cancels the navigation.
        if (Send(SBR_BEGIN, reinterpret_cast<LPARAM>(text.GetBuffer() ? text.GetBuffer() : "")) != 0)
            *cancel->pboolVal = VARIANT_TRUE;
    }

    void Progress(DISPPARAMS* params)
    {
        const VARIANT* progress = OcxEventArgument(params, 2, 0, VT_I4);
        const VARIANT* maximum = OcxEventArgument(params, 2, 1, VT_I4);
        // A progress of -1 carries no amount, and the unsigned conversion below would make it
        // 4294967295.
        if (!progress || !maximum || progress->lVal == -1)
            return;
        // lParam points to this local pair, progress then maximum, valid only while the message is
        // handled.
        uint32_t values[2] = {uint32_t(progress->lVal), uint32_t(maximum->lVal)};
        Send(SBR_PROGRESS, reinterpret_cast<LPARAM>(values));
    }

    SBrowserCtrl* m_owner;
};

// ---------------------------------------------------------------- control

SBrowserCtrl::SBrowserCtrl() : m_browser(nullptr), m_pageEngine(false), m_history(true), m_pageCounter(0)
{
    m_controlType = SCT_BROWSER;
}

SBrowserCtrl::~SBrowserCtrl()
{
    Destroy();
    ReleaseBrowser();
    // The page may already be gone through WM_DESTROY; DeletePage empties the path, so a second
    // call does nothing.
    DeletePage();
}

bool SBrowserCtrl::HasPageEngine() const
{
    // m_pageEngine keeps its last value after ReleaseBrowser, so the pointer is tested too.
    return m_browser && m_pageEngine;
}

// Without its page engine the browser's own view windows show nothing but
// black; hidden, the control shows a blank page in the window colour.
void SBrowserCtrl::HideViews()
{
    for (HWND child = GetWindow(GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ::ShowWindow(child, SW_HIDE);
}

LRESULT SBrowserCtrl::PaintBlank(HDC dc)
{
    RECT client;
    GetClientRect(&client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    return 1;
}

bool SBrowserCtrl::Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    if (!(style & WS_POPUP))
        style |= WS_CHILD;
    return CreateChild(style, exStyle, rect, parent, id);
}

bool SBrowserCtrl::Attach()
{
    ReleaseBrowser();
    void* made = nullptr;
    if (CreateOcxControl(CLSID_WebBrowser, IID_IWebBrowser2, GetHandle(), &made) != S_OK)
        return false;
    m_browser = static_cast<IWebBrowser2*>(made);
    static const CLSID kHtmlDocument = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};
    m_pageEngine = CanCreateOcxClass(kHtmlDocument);
    // Without its events the control could not report to the parent, so a failed connection undoes
    // the creation.
    if (!m_events.Connect(m_browser, DIID_DWebBrowserEvents2, new _SEvents(this))) {
        ReleaseBrowser();
        return false;
    }
    return true;
}

void SBrowserCtrl::ReleaseBrowser()
{
    // The events are cut before Quit, so that quitting reports nothing to the parent.
    m_events.Disconnect();
    if (m_browser) {
        m_browser->Quit();
        m_browser->Release();
    }
    m_browser = nullptr;
}

void SBrowserCtrl::DeletePage()
{
    if (!m_pagePath.IsEmpty())
        DeleteFileA(m_pagePath.GetBuffer());
    m_pagePath = "";
}

bool SBrowserCtrl::Navigate(const char* url, const char* frame)
{
    m_frame = frame ? frame : "";
    if (!m_browser)
        return false;
    BSTR target = ToBstr(url);
    if (!target)
        return false;
    VARIANT flags, empty;
    VariantInit(&flags);
    VariantInit(&empty);
    flags.vt = VT_INT;
    flags.intVal = m_history ? 0 : kNavNoHistory;
    // S_OK means the navigation was accepted; the loading goes on afterwards and SBR_END reports
    // its end.
    HRESULT done = m_browser->Navigate(target, &flags, &empty, &empty, &empty);
    SysFreeString(target);
    // Navigating may create new view windows, so they are hidden again after each call.
    if (!HasPageEngine())
        HideViews();
    return done == S_OK;
}

bool SBrowserCtrl::ShowFile(SFile* stream, const char* frame, const char* extension)
{
    DeletePage();
    if (!m_browser)
        return false;
    const char* ext = IsSafeExtension(extension) ? extension : "htm";
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH - 40)
        return false;
    m_pageCounter++;
    HANDLE file = INVALID_HANDLE_VALUE;
    char path[MAX_PATH];
    // The page's name is made only by this control: an existing file of
    // that name is never written over.
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        // The first name is plain, such as szodivadori_1_.htm; later ones add the tick count plus
        // a multiple of 7919, so they differ even within one tick.
        if (attempt == 0)
            snprintf(path, sizeof path, "%szodivadori_%d_.%s", folder, m_pageCounter, ext);
        else
            snprintf(path, sizeof path, "%szodivadori_%d_%u.%s", folder, m_pageCounter,
                     unsigned(GetTickCount() + attempt * 7919u), ext);
        // CREATE_NEW makes the existence test and the creation one step. Only a name already taken
        // leads to another attempt; another error ends the search.
        file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = WriteNewFile(file, stream);
    // The file was opened without sharing, so it must be closed before the browser can read it or
    // DeleteFile can remove it.
    bool closed = CloseHandle(file) != 0;
    if (!written || !closed) {
        DeleteFileA(path);
        return false;
    }
    // Recorded only once the file is complete, so DeletePage removes only files made here. It
    // stays recorded when Navigate fails.
    m_pagePath = path;
    return Navigate(path, frame);
}

bool SBrowserCtrl::Clear()
{
    return Navigate("about:blank", "");
}

bool SBrowserCtrl::GoBack()
{
    return m_browser && m_browser->GoBack() == S_OK;
}

bool SBrowserCtrl::GoForward()
{
    return m_browser && m_browser->GoForward() == S_OK;
}

bool SBrowserCtrl::Refresh()
{
    return m_browser && m_browser->Refresh() == S_OK;
}

bool SBrowserCtrl::PrintPreview()
{
    if (!m_browser)
        return false;
    IDispatch* application = nullptr;
    // Only the success of this call matters, so the reference is given back at once.
    if (m_browser->get_Application(&application) != S_OK || !application)
        return false;
    application->Release();
    IDispatch* document = nullptr;
    if (m_browser->get_Document(&document) != S_OK || !document)
        return false;
    IOleCommandTarget* target = nullptr;
    HRESULT found = document->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&target));
    document->Release();
    if (found != S_OK || !target)
        return false;
    HRESULT done = target->Exec(nullptr, OLECMDID_PRINTPREVIEW, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
    target->Release();
    return done == S_OK;
}

bool SBrowserCtrl::Stop()
{
    if (!m_browser || GetUrl().IsEmpty())
        return false;
    return m_browser->Stop() == S_OK;
}

bool SBrowserCtrl::IsBusy()
{
    VARIANT_BOOL busy = VARIANT_FALSE;
    return m_browser && m_browser->get_Busy(&busy) == S_OK && busy != VARIANT_FALSE;
}

bool SBrowserCtrl::SetSilent(bool silent)
{
    return m_browser && m_browser->put_Silent(silent ? VARIANT_TRUE : VARIANT_FALSE) == S_OK;
}

bool SBrowserCtrl::IsSilent()
{
    VARIANT_BOOL silent = VARIANT_FALSE;
    return m_browser && m_browser->get_Silent(&silent) == S_OK && silent != VARIANT_FALSE;
}

bool SBrowserCtrl::Online(bool online)
{
    return m_browser && m_browser->put_Offline(online ? VARIANT_FALSE : VARIANT_TRUE) == S_OK;
}

bool SBrowserCtrl::IsOffline()
{
    // Starts as true, the answer also given without a browser or when the query fails.
    VARIANT_BOOL offline = VARIANT_TRUE;
    if (!m_browser || m_browser->get_Offline(&offline) != S_OK)
        return true;
    return offline != VARIANT_FALSE;
}

SString SBrowserCtrl::GetUrl()
{
    BSTR url = nullptr;
    if (!m_browser || m_browser->get_LocationURL(&url) != S_OK) {
        if (url)
            SysFreeString(url);
        return SString();
    }
    SString text = ToAnsi(url);
    SysFreeString(url);
    return text;
}

bool SBrowserCtrl::GetContent(SFile* stream)
{
    if (!m_browser || !stream)
        return false;
    SString url = GetUrl();
    if (url.IsEmpty())
        return false;
    // A file URL is read from disk; another address is downloaded again, so the result is the
    // source and not the page as scripts changed it.
    SString local = BrowserLocalPath(url.GetBuffer());
    if (!local.IsEmpty()) {
        SFilePath file;
        if (!file.Open(local.GetBuffer(), false, false, true, true))
            return false;
        int64_t size = file.GetSize();
        if (size <= 0 || size > kLargestContent)
            return false;
        char buffer[4096];
        int copied = 0;
        for (int got; (got = file.ReadBytes(buffer, sizeof buffer)) > 0; copied += got) {
            // A failure here leaves the part already written in the stream.
            if (stream->WriteBytes(buffer, got) != got)
                return false;
        }
        return copied > 0;
    }
    ContentReader reader;
    return reader.DownloadRemote(url.GetBuffer(), stream, nullptr, 1024) && !reader.tooLarge;
}

SString SBrowserCtrl::GetTitle()
{
    if (!m_browser)
        return SString();
    return GetTitleOf(GetUrl().GetBuffer());
}

// A stopped download answers false: what arrived before the stop is what
// the title is read from.
SString SBrowserCtrl::GetTitleOf(const char* url)
{
    if (!url || !*url)
        return SString();
    SFileMem page;
    TitleReader reader;
    reader.DownloadRemote(url, &page, nullptr, 1024);
    // The last piece may carry the page past the limit: of 1024 bytes only the first 1000 are
    // searched.
    int length = page.GetSize() < kTitleBytes ? page.GetSize() : kTitleBytes;
    return FindPageTitle(page.GetData(), length);
}

LRESULT SBrowserCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        if (!Attach())
            return -1;
        if (!HasPageEngine())
            HideViews();
        break;
    case WM_ERASEBKGND:
        if (!HasPageEngine())
            return PaintBlank(reinterpret_cast<HDC>(wParam));
        break;
    case WM_DESTROY:
        DeletePage();
        break;
    case SWM_PARENT_RESIZED:
    case SWM_PARENT_MOVED:
        // The browser's views are child windows, so the redraw must include them.
        Redraw(RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
        break;
    case SBR_BEGIN:
    case SBR_PROGRESS:
    case SBR_END:
    case SBR_TITLE:
    case SBR_STATUS:
    case SBR_QUIT:
        // wParam names the control for the parent. The parent's answer goes back to the sink,
        // which is how it can cancel at SBR_BEGIN.
        return SendToParent(msg, reinterpret_cast<WPARAM>(this), lParam);
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
