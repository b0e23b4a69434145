/*
 * Creates ActiveX controls inside windows and delivers their events. CreateOcxControl uses a
 * replacement function if one is set; otherwise it starts OLE on the thread, creates the object
 * and attaches it to the window through ATL. SOcxConnection then registers an SOcxEvents sink at
 * the control's connection point, and the sink's Invoke hands each event to OnInvoke. The sink is
 * reference counted and deletes itself when the last reference goes.
 */
#include "SOcxHost.h"

#include <string.h>

namespace {

typedef HRESULT(WINAPI* AttachControlFunction)(IUnknown* control, HWND window, IUnknown** container);

SOcxCreateFunction g_create = nullptr;

// atl.dll stays loaded for the life of the process: the windows it attached
// controls to run its code until they are destroyed.
AttachControlFunction LoadAttachFunction()
{
    static HMODULE library = nullptr;
    static AttachControlFunction attach = nullptr;
    // Once the library is loaded the lookup is not repeated, even if the function was not found; a
    // failed load is tried again on the next call.
    if (library)
        return attach;
    // Only the system's own copy: a library of that name beside the program
    // or in the working folder is not loaded.
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    const char name[] = "\\atl.dll";
    // The name takes 9 bytes with its terminator, so a directory of up to 251 characters fits. A
    // too small buffer makes the system return the needed size, which this test also rejects.
    if (length == 0 || length + sizeof name > sizeof path)
        return nullptr;
    memcpy(path + length, name, sizeof name);
    library = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library)
        return nullptr;
    attach = reinterpret_cast<AttachControlFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "AtlAxAttachControl")));
    return attach;
}

// OLE once per thread, before the first control: in-place activation and
// the controls' own drag and drop need it, not just COM.
bool EnsureOle()
{
    static thread_local bool started = false;
    // OLE already started on this thread counts as success. A failure is not remembered, so the
    // next call tries again.
    if (!started)
        started = SUCCEEDED(OleInitialize(nullptr));
    return started;
}

HRESULT RealCreate(REFCLSID clsid, REFIID iid, HWND window, void** control)
{
    *control = nullptr;
    if (!EnsureOle())
        return E_FAIL;
    AttachControlFunction attach = LoadAttachFunction();
    if (!attach)
        return E_FAIL;
    IUnknown* made = nullptr;
    HRESULT result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, iid,
                                      reinterpret_cast<void**>(&made));
    if (FAILED(result) || !made)
        return FAILED(result) ? result : E_FAIL;
    result = attach(made, window, nullptr);
    // Only S_OK counts as attached. Otherwise the reference from CoCreateInstance is given back
    // here; on success it passes to the caller.
    if (result != S_OK) {
        made->Release();
        return FAILED(result) ? result : E_FAIL;
    }
    *control = made;
    return S_OK;
}

}  // namespace

bool CanCreateOcxClass(REFCLSID clsid)
{
    if (g_create)
        return true;
    if (!EnsureOle())
        return false;
    // Asking for the class factory shows that the class can be loaded without making a control.
    IClassFactory* factory = nullptr;
    HRESULT result = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                      reinterpret_cast<void**>(&factory));
    if (FAILED(result) || !factory)
        return false;
    factory->Release();
    return true;
}

void SetOcxCreateFunction(SOcxCreateFunction function)
{
    g_create = function;
}

HRESULT CreateOcxControl(REFCLSID clsid, REFIID iid, HWND window, void** control)
{
    if (!control || !window)
        return E_POINTER;
    *control = nullptr;
    HRESULT result = g_create ? g_create(clsid, iid, window, control) : RealCreate(clsid, iid, window, control);
    // A replacement function may report failure and still leave an object behind; releasing it
    // means the caller gets a control only together with S_OK.
    if (result != S_OK && *control) {
        static_cast<IUnknown*>(*control)->Release();
        *control = nullptr;
    }
    if (result == S_OK && !*control)
        return E_FAIL;
    return result;
}

// ---------------------------------------------------------------- SOcxEvents

SOcxEvents::SOcxEvents(REFIID eventInterface) : m_eventInterface(eventInterface), m_references(0)
{
}

SOcxEvents::~SOcxEvents()
{
}

STDMETHODIMP SOcxEvents::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The control asks for its own event interface when the sink is registered; events arrive
    // through IDispatch, so the same pointer answers all three.
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch) && !IsEqualIID(iid, m_eventInterface))
        return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) SOcxEvents::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

STDMETHODIMP_(ULONG) SOcxEvents::Release()
{
    // The count is kept in a local because the members are gone after the delete.
    LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP SOcxEvents::GetTypeInfoCount(UINT* count)
{
    return E_NOTIMPL;
}

STDMETHODIMP SOcxEvents::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info)
{
    return E_NOTIMPL;
}

STDMETHODIMP SOcxEvents::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    return E_NOTIMPL;
}

STDMETHODIMP SOcxEvents::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* exception, UINT* argError)
{
    if (!params)
        return E_INVALIDARG;
    // The sink may lose its last outside reference inside the handler.
    AddRef();
    HRESULT answer = OnInvoke(id, params);
    Release();
    return answer;
}

const VARIANT* OcxEventArgument(const DISPPARAMS* params, UINT count, UINT index, VARTYPE type)
{
    if (!params || params->cArgs != count || index >= count || !params->rgvarg)
        return nullptr;
    // Automation stores arguments last to first: with a count of 3, index 0 reads element 2. The
    // type must match exactly, nothing is converted, and the pointer is valid only as long as the
    // parameters.
    const VARIANT* argument = &params->rgvarg[count - 1 - index];
    return argument->vt == type ? argument : nullptr;
}

// ---------------------------------------------------------------- SOcxConnection

SOcxConnection::SOcxConnection() : m_point(nullptr), m_cookie(0), m_sink(nullptr)
{
}

SOcxConnection::~SOcxConnection()
{
    Disconnect();
}

bool SOcxConnection::Connect(IUnknown* control, REFIID eventInterface, SOcxEvents* sink)
{
    Disconnect();
    if (!control || !sink)
        return false;
    // A new sink has zero references, so this makes the connection its holder. If a later step
    // fails, Disconnect releases it, which deletes a sink nobody else holds.
    sink->AddRef();
    m_sink = sink;
    IConnectionPointContainer* container = nullptr;
    if (FAILED(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
        !container) {
        Disconnect();
        return false;
    }
    HRESULT found = container->FindConnectionPoint(eventInterface, &m_point);
    container->Release();
    if (FAILED(found) || !m_point || FAILED(m_point->Advise(static_cast<IDispatch*>(sink), &m_cookie))) {
        Disconnect();
        return false;
    }
    return true;
}

void SOcxConnection::Disconnect()
{
    if (m_point) {
        // A zero cookie means Advise did not succeed, so there is nothing to undo; Connect relies
        // on this to clean up half-made connections.
        if (m_cookie)
            m_point->Unadvise(m_cookie);
        m_point->Release();
    }
    m_point = nullptr;
    m_cookie = 0;
    if (m_sink) {
        // The sink is told while the connection's reference still keeps it alive, and after the
        // control has been unhooked from it.
        m_sink->OnDetach();
        m_sink->Release();
    }
    m_sink = nullptr;
}
