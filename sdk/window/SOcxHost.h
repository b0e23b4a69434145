// Hosting outside ActiveX controls in SDK windows: the one way a host makes
// its control and attaches it to its window, and the base of the objects
// that receive a control's events.
//
// Every host (browser, Flash, media player) is an SDK child window first;
// when its window exists it asks the create-and-attach function for the
// control. The real function uses atl.dll from the system folder; tests put
// fakes in its place. A host whose control cannot be made refuses its
// window's creation, so that only that control fails.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <oaidl.h>

// Makes the control of clsid for interface iid and attaches it to window;
// *control receives the interface (one reference) on S_OK.
typedef HRESULT (*SOcxCreateFunction)(REFCLSID clsid, REFIID iid, HWND window, void** control);

// Null restores the real function.
void SetOcxCreateFunction(SOcxCreateFunction function);
HRESULT CreateOcxControl(REFCLSID clsid, REFIID iid, HWND window, void** control);
// Whether the system can make objects of clsid (a control's helper, such as
// the browser's page engine); with a test's fake in place, true: the fake
// stands for a system that has them.
bool CanCreateOcxClass(REFCLSID clsid);

// An event sink: an IDispatch that answers for IUnknown, IDispatch and its
// control's event interface. It is reference counted and deletes itself at
// zero; the host keeps one reference and detaches the sink (OnDetach) when
// it lets the control go, so that a late event finds no host.
class SOcxEvents : public IDispatch {
public:
    explicit SOcxEvents(REFIID eventInterface);

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;

    // The host lets its control go: no event reaches it any more.
    virtual void OnDetach() = 0;

protected:
    virtual ~SOcxEvents();
    // params is never null here.
    virtual HRESULT OnInvoke(DISPID id, DISPPARAMS* params) { return S_OK; }

private:
    IID m_eventInterface;
    LONG m_references;
};

// Argument checks for event handlers: arguments come last to first, so the
// event's parameter index of count parameters is at count - 1 - index.
// Each answers null when the argument is missing or of another type.
const VARIANT* OcxEventArgument(const DISPPARAMS* params, UINT count, UINT index, VARTYPE type);

// One connection of a sink to its control's event interface.
class SOcxConnection {
public:
    SOcxConnection();
    ~SOcxConnection();
    SOcxConnection(const SOcxConnection&) = delete;
    SOcxConnection& operator=(const SOcxConnection&) = delete;

    // Takes one reference of the sink for as long as it is connected.
    bool Connect(IUnknown* control, REFIID eventInterface, SOcxEvents* sink);
    // Unadvises, detaches and releases the sink.
    void Disconnect();
    SOcxEvents* GetSink() const { return m_sink; }

private:
    IConnectionPoint* m_point;
    DWORD m_cookie;
    SOcxEvents* m_sink;
};
