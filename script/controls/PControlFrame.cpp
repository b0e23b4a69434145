/*
 * Keeps a script control object and its window tied together from creation to release. Create
 * makes a window and the frame then owns it, while AttachWindow borrows one; m_attached records
 * which case holds. Both paths copy the pointer into the object's Control part, and FreeWindow
 * undoes either one. The two functions at the end go from an object to its window and from a
 * handle back to its object.
 */
#include "PControlFrame.h"

#include "ControlClassSupport.h"
#include "PControlClass.h"
#include "PObjControl.h"
#include "PObjDialog.h"
#include "PObjectDefinition.h"
#include "PScriptWindow.h"
#include "StyleText.h"
#include "SWnd.h"

// CreateMember reads these by position, 0 for the dialog to 4 for the extended style, so a change
// of order has to be made in both places.
const PMemberParam kCreateParams[5] = {
    Param(TYPE_DIALOG, "dlg"),
    Param(TYPE_RECTANGLE_ARG, "rect"),
    TextParam(TYPE_STRING, "caption", ""),
    TextParam(TYPE_STRING, "style", "WS_VISIBLE"),
    TextParam(TYPE_STRING, "exStyle", ""),
};

PControlFrame::PControlFrame(PObjectDefinition* definition)
    : PObject(definition), m_window(nullptr), m_attached(false)
{
}

PControlFrame::~PControlFrame()
{
    FreeWindow();
}

// Walks from this part towards the base parts, whereas ControlWindowOf can be given any part and
// therefore starts at the root.
PObjControl* PControlFrame::GetControlPart() const
{
    for (PObject* part = GetBasePart(); part; part = part->GetBasePart()) {
        if (part->GetTypeCode() == TYPE_CONTROL)
            return static_cast<PObjControl*>(part);
    }
    return nullptr;
}

void PControlFrame::SetControlWindow(SWnd* window)
{
    if (PObjControl* control = GetControlPart())
        control->SetWindow(window);
}

void PControlFrame::AttachWindow(void* window)
{
    m_window = static_cast<SWnd*>(window);
    m_attached = m_window != nullptr;
    SetControlWindow(m_window);
}

void PControlFrame::FreeWindow()
{
    if (!m_window)
        return;
    // The fields are cleared before the window is deleted, so a nested call returns at once. This
    // also makes the call from the destructor harmless after Release has already freed the window.
    SWnd* window = m_window;
    bool attached = m_attached;
    m_window = nullptr;
    m_attached = false;
    SetControlWindow(nullptr);
    // The owner is cleared first, so messages sent during deletion no longer lead to this object.
    window->SetOwner(nullptr);
    if (!attached)
        DeleteScriptWindow(window);
}

bool PControlFrame::Release()
{
    FreeWindow();
    return PObject::Release();
}

bool PControlFrame::WindowReady(bool* ok) const
{
    if (m_window)
        return true;
    *ok = NotInitialized(this);
    return false;
}

bool PControlFrame::DestroyMember()
{
    FreeWindow();
    return true;
}

bool PControlFrame::CreateMember(ArgCell* args, void** result, WindowMaker make, WindowCreator create)
{
    if (m_window)
        return CheckFailed(this, CHECK_OBJECT, RUN_ERROR_ALREADY_INITIALIZED, -1);
    PObjDialog* dialog = ArgAs<PObjDialog>(args, 0, TYPE_DIALOG);
    if (!dialog)
        return MissingObject(this, 0);
    HWND parent = dialog->GetHandle();
    if (!parent)
        return CheckFailed(this, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, 0);
    // Starts at zero so that the request has a defined rectangle even if ReadRectArg writes
    // nothing.
    RECT rect = {0, 0, 0, 0};
    ReadRectArg(args, 1, &rect);

    int kind = GetDefinition()->GetControlIndex();
    SWnd* window = make();
    window->SetTypeIndex(kind);
    // The request points at the local rect and the script's text, so it is good only for the
    // duration of the create call.
    PCreateRequest request = {GetArgString(args, 2), TextToStyle(kind, GetArgString(args, 3)),
                              TextToExStyle(kind, GetArgString(args, 4)), &rect, parent};
    // On failure the object keeps no window, so a script may call Create again. The call itself
    // answers true with result unwritten.
    if (!create(window, request)) {
        delete window;
        return true;
    }
    m_window = window;
    m_attached = false;
    window->SetOwner(this);
    SetControlWindow(window);
    return ReturnBool(result, true);
}

bool PControlFrame::CreateOwnWindowMember(void** result, WindowMaker make, bool (*create)(SWnd* window))
{
    if (m_window)
        return CheckFailed(this, CHECK_OBJECT, RUN_ERROR_ALREADY_INITIALIZED, -1);
    SWnd* window = make();
    window->SetTypeIndex(GetDefinition()->GetControlIndex());
    if (!create(window)) {
        delete window;
        return true;
    }
    m_window = window;
    m_attached = false;
    window->SetOwner(this);
    SetControlWindow(window);
    return ReturnBool(result, true);
}

SWnd* ControlWindowOf(PObject* object)
{
    if (!object)
        return nullptr;
    for (PObject* part = object->GetRootPart(); part; part = part->GetDerivedPart()) {
        if (part->GetTypeCode() == TYPE_CONTROL)
            return static_cast<PObjControl*>(part)->GetWindow();
    }
    return nullptr;
}

PObject* ControlObjectOfHandle(HWND handle)
{
    SWnd* window = SWnd::FromHandle(handle);
    // The owner is an untyped pointer, so the cast to PObject below is made only for windows that
    // are script windows.
    if (!window || !dynamic_cast<PWindowLife*>(window))
        return nullptr;
    PObject* owner = static_cast<PObject*>(window->GetOwner());
    // Control indexes start at 1, so an owner with 0 or less is not a control object.
    if (!owner || owner->GetDefinition()->GetControlIndex() <= 0)
        return nullptr;
    return owner;
}
