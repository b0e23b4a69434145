/*
 * Creates the player inside the window while the window is being created, then drives it through
 * IDispatch by member name. The public operations pack their arguments into VARIANTs and end in
 * CallMember, which looks the name up, invokes it and turns the outcome into a bool. The one
 * shared state is the m_player reference, which Attach obtains and ReleasePlayer gives back.
 * Without it the calls fail before anything is looked up.
 */
#include "SFlashCtrl.h"

#include "SOcxHost.h"
#include "SUniString.h"

namespace {

// {D27CDB6E-AE6D-11CF-96B8-444553540000}
const CLSID kFlashClassId = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const LCID kSystemLocale = 0x0800;

}  // namespace

SFlashCtrl::SFlashCtrl() : m_player(nullptr)
{
    m_controlType = SCT_FLASH;
}

SFlashCtrl::~SFlashCtrl()
{
    // The window goes first, while this class still receives its messages and the player reference
    // is still held; only then is the reference dropped.
    Destroy();
    ReleasePlayer();
}

bool SFlashCtrl::Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    if (!(style & WS_POPUP))
        style |= WS_CHILD;
    return CreateChild(style, exStyle, rect, parent, id);
}

bool SFlashCtrl::Attach()
{
    ReleasePlayer();
    void* made = nullptr;
    if (CreateOcxControl(kFlashClassId, IID_IDispatch, GetHandle(), &made) != S_OK)
        return false;
    m_player = static_cast<IDispatch*>(made);
    return true;
}

void SFlashCtrl::ReleasePlayer()
{
    if (m_player)
        m_player->Release();
    m_player = nullptr;
}

// The member's identifier comes from the lookup's own answer: 0 is as good
// an identifier as any.
bool SFlashCtrl::CallMember(const char* name, WORD kind, VARIANT* args, UINT count, VARIANT* result)
{
    // The args stay the caller's, in reverse order as Invoke wants them. A result passed in must
    // be initialised, because its type is read after the call, and the caller clears it.
    if (!m_player)
        return false;
    SUniString wide(name);
    LPOLESTR names[1] = {const_cast<LPOLESTR>(wide.GetBuffer())};
    DISPID id = DISPID_UNKNOWN;
    if (m_player->GetIDsOfNames(IID_NULL, names, 1, kSystemLocale, &id) != S_OK)
        return false;
    // Automation expects the new value of a property put as a named argument with this reserved
    // identifier; without it a put is normally refused.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params = {args, nullptr, count, 0};
    if (kind == DISPATCH_PROPERTYPUT) {
        params.rgdispidNamedArgs = &putId;
        params.cNamedArgs = 1;
    }
    VARIANT ignored;
    VariantInit(&ignored);
    VARIANT* answer = result ? result : &ignored;
    HRESULT done = m_player->Invoke(id, IID_NULL, kSystemLocale, kind, &params, answer, nullptr, nullptr);
    // Only an explicit false answer counts as a refusal; a call without a
    // result value has done its work.
    bool ok = done == S_OK && !(answer->vt == VT_BOOL && answer->boolVal == VARIANT_FALSE);
    VariantClear(&ignored);
    return ok;
}

bool SFlashCtrl::CallSimple(const char* name)
{
    return CallMember(name, DISPATCH_METHOD, nullptr, 0, nullptr);
}

bool SFlashCtrl::CallWithInt(const char* name, int value)
{
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = value;
    return CallMember(name, DISPATCH_METHOD, &arg, 1, nullptr);
}

// Converts whatever numeric type the player answers with to a 32-bit integer. On failure value is
// left untouched.
bool SFlashCtrl::CallForInt(const char* name, WORD kind, int* value)
{
    VARIANT result;
    VariantInit(&result);
    bool ok = CallMember(name, kind, nullptr, 0, &result) &&
              SUCCEEDED(VariantChangeType(&result, &result, 0, VT_I4));
    if (ok)
        *value = result.lVal;
    VariantClear(&result);
    return ok;
}

bool SFlashCtrl::LoadMovie(const char* path)
{
    if (!m_player)
        return false;
    SUniString wide(path ? path : "");
    VARIANT args[2];
    // Arguments go last to first: the path, then the layer.
    VariantInit(&args[0]);
    args[0].vt = VT_BSTR;
    args[0].bstrVal = SysAllocString(wide.GetBuffer() ? wide.GetBuffer() : L"");
    VariantInit(&args[1]);
    args[1].vt = VT_INT;
    args[1].intVal = 0;
    VARIANT result;
    VariantInit(&result);
    // A BSTR that could not be allocated stops the call here. Both VARIANTs are cleared on either
    // path, which also frees the string.
    bool ok = args[0].bstrVal && CallMember("LoadMovie", DISPATCH_METHOD, args, 2, &result);
    VariantClear(&result);
    VariantClear(&args[0]);
    return ok;
}

bool SFlashCtrl::SetLoop(bool loop)
{
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_I4;
    arg.lVal = loop ? 1 : 0;
    return CallMember("Loop", DISPATCH_PROPERTYPUT, &arg, 1, nullptr);
}

bool SFlashCtrl::Play()
{
    return CallSimple("Play");
}

bool SFlashCtrl::Stop()
{
    return CallSimple("Stop");
}

bool SFlashCtrl::Back()
{
    return CallSimple("Back");
}

bool SFlashCtrl::Forward()
{
    return CallSimple("Forward");
}

bool SFlashCtrl::Rewind()
{
    return CallSimple("Rewind");
}

bool SFlashCtrl::Zoom(int factor)
{
    return CallWithInt("Zoom", factor);
}

bool SFlashCtrl::GotoFrame(int frame)
{
    return CallWithInt("GotoFrame", frame);
}

int SFlashCtrl::GetCurrentFrame()
{
    int frame = -1;
    return CallForInt("CurrentFrame", DISPATCH_METHOD, &frame) ? frame : -1;
}

int SFlashCtrl::GetTotalFrames()
{
    int frames = 0;
    return CallForInt("TotalFrames", DISPATCH_PROPERTYGET, &frames) ? frames : 0;
}

LRESULT SFlashCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        // The answer -1 makes the creation fail, so no window stays without a player.
        if (!Attach())
            return -1;
        break;
    case SWM_PARENT_RESIZED:
    case SWM_PARENT_MOVED:
        Redraw(RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
