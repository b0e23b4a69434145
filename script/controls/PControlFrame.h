// The frame every script control class shares: the own part of a control
// object holds the window it made (Create) or the window a dialog built for
// it (AttachWindow), mirrors it into the object's Control part, and frees
// only a window it made. Create and Destroy are the frame's members in
// every control class.
#pragma once

#include <windows.h>

#include "PObject.h"

class SWnd;
class PObjControl;

// What Create hands the class's own creation of the native window.
struct PCreateRequest {
    const char* caption;
    DWORD style;
    DWORD exStyle;
    const RECT* rect;
    HWND parent;
};

class PControlFrame : public PObject {
public:
    // The class's window object and its native creation.
    typedef SWnd* (*WindowMaker)();
    typedef bool (*WindowCreator)(SWnd* window, const PCreateRequest& request);

    SWnd* GetWindow() const { return m_window; }
    bool IsAttached() const { return m_attached; }

    // The dialog loader's window (null detaches): borrowed, never deleted
    // here, and its owner is left to the caller.
    void AttachWindow(void* window) override;
    // Drops the window: deletes it when this object made it.
    void FreeWindow();
    bool Release() override;

    // The Control part of this object, null when it has none.
    PObjControl* GetControlPart() const;

    // The members every control class has.
    bool CreateMember(ArgCell* args, void** result, WindowMaker make, WindowCreator create);
    bool DestroyMember();
    // A Create of the class's own that needs no dialog: create makes the
    // native window without a parent.
    bool CreateOwnWindowMember(void** result, WindowMaker make, bool (*create)(SWnd* window));

protected:
    explicit PControlFrame(PObjectDefinition* definition);
    ~PControlFrame() override;

    // The window rule for the class's other members: true when the member
    // may use the window; otherwise *ok is what the call answers.
    bool WindowReady(bool* ok) const;

private:
    void SetControlWindow(SWnd* window);

    SWnd* m_window;
    bool m_attached;
};

// The window of any control object (a part of it), null when none.
SWnd* ControlWindowOf(PObject* object);

// The control object whose script window has the handle, null for a window
// of no control object.
PObject* ControlObjectOfHandle(HWND handle);
