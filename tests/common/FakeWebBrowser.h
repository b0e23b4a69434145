// A web browser control for the browser host's tests: it records
// navigations, keeps its URL and flags, and lets the test fire its events
// into the sink the host connected. Members a test does not need answer
// E_NOTIMPL.
#pragma once

#include <windows.h>
#include <docobj.h>
#include <exdisp.h>
#include <ocidl.h>

#include <string>
#include <vector>

// The shown page as a document that takes commands: it records the ids of
// the commands it was asked to run.
class FakeBrowserDocument : public IDispatch, public IOleCommandTarget {
public:
    // The first reference belongs to the creator. As Release never deletes, the document can be a
    // local variable or a member, and a test can read this count to see whether each AddRef was
    // matched.
    LONG references = 1;
    std::vector<DWORD> commands;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        // Both bases bring their own IUnknown, so the cast has to name one. Answering IUnknown
        // through IDispatch each time keeps the pointer the same, and COM compares object identity
        // by that pointer.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch))
            *object = static_cast<IDispatch*>(this);
        else if (IsEqualIID(iid, IID_IOleCommandTarget))
            *object = static_cast<IOleCommandTarget*>(this);
        else
            return E_NOINTERFACE;
        // The caller receives a reference of its own and has to release it. An unknown interface
        // returns earlier, with a null pointer and an unchanged count.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    // Answers no state for a command, so a caller that insists on asking first will not get to
    // Exec.
    STDMETHODIMP QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*) override { return E_NOTIMPL; }
    STDMETHODIMP Exec(const GUID*, DWORD command, DWORD, VARIANT*, VARIANT*) override
    {
        // Only the command's id is kept; its group, options and arguments are dropped. Two
        // commands with the same id in different groups look alike here.
        commands.push_back(command);
        return S_OK;
    }
};

// One object plays the browser, its connection point container and the connection point. All three
// share a single reference count, so a reference left on the connection point shows in the
// browser's count too.
class FakeWebBrowser : public IWebBrowser2, public IConnectionPointContainer, public IConnectionPoint {
public:
    // Starts with the creator's reference and only counts, as in the document: reaching 0 does not
    // destroy the browser.
    LONG references = 1;
    // Where the test fires its events, by calling Invoke on it. Null until Advise succeeds and
    // again after Unadvise, so a test has to check it or connect first.
    IDispatch* sink = nullptr;
    std::vector<std::wstring> navigations;
    // Filled along with navigations, one entry for each; -1 stands for flags that were absent or
    // not of type VT_INT.
    std::vector<int> navigationFlags;
    std::wstring url;
    VARIANT_BOOL silent = VARIANT_FALSE;
    VARIANT_BOOL offline = VARIANT_FALSE;
    int quits = 0;
    // Set by the test and not owned: the browser takes no reference for this field, and its
    // destructor does not release it.
    FakeBrowserDocument* document = nullptr;  // none: no page is shown

    ~FakeWebBrowser()
    {
        // Gives back the reference Advise took when the host never called Unadvise. The sink must
        // therefore still exist when the browser goes away.
        if (sink)
            sink->Release();
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        *object = nullptr;
        // IWebBrowser2 derives from IWebBrowserApp, that from IWebBrowser and that from IDispatch,
        // so one pointer serves the whole chain. IUnknown is answered here as well, which keeps
        // the object's identity the same.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IWebBrowser2) ||
            IsEqualIID(iid, IID_IWebBrowserApp) || IsEqualIID(iid, IID_IWebBrowser))
            *object = static_cast<IWebBrowser2*>(this);
        else if (IsEqualIID(iid, IID_IConnectionPointContainer))
            *object = static_cast<IConnectionPointContainer*>(this);
        else if (IsEqualIID(iid, IID_IConnectionPoint))
            *object = static_cast<IConnectionPoint*>(this);
        // The out pointer was cleared at the top, so null here means that no branch matched, and
        // the count stays as it was.
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    STDMETHODIMP_(ULONG) Release() override { return --references; }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // Calls by dispatch id are refused, so a host has to use the interface's methods directly.
        return E_NOTIMPL;
    }

    // The members the host uses.
    STDMETHODIMP Navigate(BSTR target, VARIANT* flags, VARIANT*, VARIANT*, VARIANT*) override
    {
        // A null target is stored as an empty string, because a std::wstring cannot be built from
        // null. The vectors grow together, also for repeated addresses.
        navigations.push_back(target ? target : L"");
        // The type is tested before intVal is read. Flags passed as VT_I4 are recorded as -1,
        // although that type holds an integer too.
        navigationFlags.push_back(flags && flags->vt == VT_INT ? flags->intVal : -1);
        // The address changes at once, with no loading and no event; a test that needs the events
        // fires them through sink.
        url = target ? target : L"";
        return S_OK;
    }
    // Hands out a new string on each call, which the caller frees with SysFreeString.
    STDMETHODIMP get_LocationURL(BSTR* out) override
    {
        *out = SysAllocString(url.c_str());
        return S_OK;
    }
    STDMETHODIMP put_Silent(VARIANT_BOOL value) override
    {
        // Stored as given, without turning other values into VARIANT_TRUE, and get_Silent returns
        // the same value.
        silent = value;
        return S_OK;
    }
    STDMETHODIMP get_Silent(VARIANT_BOOL* value) override
    {
        *value = silent;
        return S_OK;
    }
    STDMETHODIMP put_Offline(VARIANT_BOOL value) override
    {
        offline = value;
        return S_OK;
    }
    STDMETHODIMP get_Offline(VARIANT_BOOL* value) override
    {
        *value = offline;
        return S_OK;
    }
    STDMETHODIMP Quit() override
    {
        // Only counts: the sink stays connected and the fields stay readable, so a test can look
        // at them after the host has quit.
        quits++;
        return S_OK;
    }
    // This and the next three succeed without a trace: url and navigations do not change, so a
    // test cannot see from the fields that they were called.
    STDMETHODIMP GoBack() override { return S_OK; }
    STDMETHODIMP GoForward() override { return S_OK; }
    STDMETHODIMP Refresh() override { return S_OK; }
    STDMETHODIMP Stop() override { return S_OK; }
    // Never busy, so a host that waits for the page to finish goes on at once.
    STDMETHODIMP get_Busy(VARIANT_BOOL* value) override
    {
        *value = VARIANT_FALSE;
        return S_OK;
    }

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override
    {
        *point = nullptr;
        // Just the browser's own event interface has a connection point. Any other id gets null
        // and E_FAIL.
        if (!IsEqualIID(iid, DIID_DWebBrowserEvents2))
            return E_FAIL;
        *point = static_cast<IConnectionPoint*>(this);
        // The point is this same object, so the caller's Release lowers the browser's count.
        AddRef();
        return S_OK;
    }

    // IConnectionPoint
    STDMETHODIMP GetConnectionInterface(IID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IUnknown* unknown, DWORD* cookie) override
    {
        // Takes one sink at a time. With one connected, the first test ends the condition, so
        // QueryInterface cannot overwrite the pointer. On success QueryInterface has already added
        // the reference that sink holds.
        if (sink || FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&sink))))
            return E_FAIL;
        *cookie = 7;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD cookie) override
    {
        // 7 is the one cookie Advise gives out. A wrong cookie, or a second Unadvise, fails and
        // leaves everything as it was.
        if (cookie != 7 || !sink)
            return E_FAIL;
        sink->Release();
        // Without this the destructor would release the sink a second time, and a new Advise would
        // be refused.
        sink = nullptr;
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    // The rest of the browser.
    STDMETHODIMP GoHome() override { return E_NOTIMPL; }
    STDMETHODIMP GoSearch() override { return E_NOTIMPL; }
    STDMETHODIMP Refresh2(VARIANT *Level) override { return E_NOTIMPL; }
    STDMETHODIMP get_Application(IDispatch **ppDisp) override
    {
        *ppDisp = static_cast<IWebBrowser2*>(this);
        // The returned pointer counts as a reference, here to the browser itself, and the caller
        // has to release it.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP get_Parent(IDispatch **ppDisp) override { return E_NOTIMPL; }
    STDMETHODIMP get_Container(IDispatch **ppDisp) override { return E_NOTIMPL; }
    STDMETHODIMP get_Document(IDispatch **ppDisp) override
    {
        *ppDisp = document;
        // S_FALSE passes the SUCCEEDED test, so a host has to check the pointer as well. It is
        // null here, as it was set from the field just above.
        if (!document)
            return S_FALSE;
        // The field itself holds no reference, so the caller's is added here, on the document's
        // own count.
        document->AddRef();
        return S_OK;
    }
    STDMETHODIMP get_TopLevelContainer(VARIANT_BOOL *pBool) override { return E_NOTIMPL; }
    STDMETHODIMP get_Type(BSTR *Type) override { return E_NOTIMPL; }
    STDMETHODIMP get_Left(LONG *pl) override { return E_NOTIMPL; }
    STDMETHODIMP put_Left(LONG Left) override { return E_NOTIMPL; }
    STDMETHODIMP get_Top(LONG *pl) override { return E_NOTIMPL; }
    STDMETHODIMP put_Top(LONG Top) override { return E_NOTIMPL; }
    STDMETHODIMP get_Width(LONG *pl) override { return E_NOTIMPL; }
    STDMETHODIMP put_Width(LONG Width) override { return E_NOTIMPL; }
    STDMETHODIMP get_Height(LONG *pl) override { return E_NOTIMPL; }
    STDMETHODIMP put_Height(LONG Height) override { return E_NOTIMPL; }
    STDMETHODIMP get_LocationName(BSTR *LocationName) override { return E_NOTIMPL; }
    STDMETHODIMP ClientToWindow(int *pcx, int *pcy) override { return E_NOTIMPL; }
    STDMETHODIMP PutProperty(BSTR Property, VARIANT vtValue) override { return E_NOTIMPL; }
    STDMETHODIMP GetProperty(BSTR Property, VARIANT *pvtValue) override { return E_NOTIMPL; }
    STDMETHODIMP get_Name(BSTR *Name) override { return E_NOTIMPL; }
    STDMETHODIMP get_HWND(SHANDLE_PTR *pHWND) override { return E_NOTIMPL; }
    STDMETHODIMP get_FullName(BSTR *FullName) override { return E_NOTIMPL; }
    STDMETHODIMP get_Path(BSTR *Path) override { return E_NOTIMPL; }
    STDMETHODIMP get_Visible(VARIANT_BOOL *pBool) override { return E_NOTIMPL; }
    STDMETHODIMP put_Visible(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusBar(VARIANT_BOOL *pBool) override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusBar(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_StatusText(BSTR *StatusText) override { return E_NOTIMPL; }
    STDMETHODIMP put_StatusText(BSTR StatusText) override { return E_NOTIMPL; }
    STDMETHODIMP get_ToolBar(int *Value) override { return E_NOTIMPL; }
    STDMETHODIMP put_ToolBar(int Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_MenuBar(VARIANT_BOOL *Value) override { return E_NOTIMPL; }
    STDMETHODIMP put_MenuBar(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_FullScreen(VARIANT_BOOL *pbFullScreen) override { return E_NOTIMPL; }
    STDMETHODIMP put_FullScreen(VARIANT_BOOL bFullScreen) override { return E_NOTIMPL; }
    // Refused and not recorded: navigations lists only what came through Navigate.
    STDMETHODIMP Navigate2(VARIANT *URL, VARIANT *Flags, VARIANT *TargetFrameName, VARIANT *PostData, VARIANT *Headers) override { return E_NOTIMPL; }
    STDMETHODIMP QueryStatusWB(OLECMDID cmdID, OLECMDF *pcmdf) override { return E_NOTIMPL; }
    // A command sent this way is refused and leaves no record; only the document's Exec notes
    // commands.
    STDMETHODIMP ExecWB(OLECMDID cmdID, OLECMDEXECOPT cmdexecopt, VARIANT *pvaIn, VARIANT *pvaOut) override { return E_NOTIMPL; }
    STDMETHODIMP ShowBrowserBar(VARIANT *pvaClsid, VARIANT *pvarShow, VARIANT *pvarSize) override { return E_NOTIMPL; }
    // Gives no state, so a host can learn about loading only from get_Busy or from the events the
    // test fires.
    STDMETHODIMP get_ReadyState(READYSTATE *plReadyState) override { return E_NOTIMPL; }
    STDMETHODIMP get_RegisterAsBrowser(VARIANT_BOOL *pbRegister) override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsBrowser(VARIANT_BOOL bRegister) override { return E_NOTIMPL; }
    STDMETHODIMP get_RegisterAsDropTarget(VARIANT_BOOL *pbRegister) override { return E_NOTIMPL; }
    STDMETHODIMP put_RegisterAsDropTarget(VARIANT_BOOL bRegister) override { return E_NOTIMPL; }
    STDMETHODIMP get_TheaterMode(VARIANT_BOOL *pbRegister) override { return E_NOTIMPL; }
    STDMETHODIMP put_TheaterMode(VARIANT_BOOL bRegister) override { return E_NOTIMPL; }
    STDMETHODIMP get_AddressBar(VARIANT_BOOL *Value) override { return E_NOTIMPL; }
    STDMETHODIMP put_AddressBar(VARIANT_BOOL Value) override { return E_NOTIMPL; }
    STDMETHODIMP get_Resizable(VARIANT_BOOL *Value) override { return E_NOTIMPL; }
    STDMETHODIMP put_Resizable(VARIANT_BOOL Value) override { return E_NOTIMPL; }
};
