/*
 * Moves a script Dialog's window into a container's child window and out again. A caller gets the
 * window from DialogWindowArg, passes it to DockDialog, and later calls UndockWindow on the same
 * target, which finds the docked window as the target's top child.
 */
#include "DockedDialog.h"

#include "ControlClassSupport.h"
#include "PObjDialog.h"
#include "SWnd.h"

namespace {

// A docked dialog grows with its target in width and height.
const int kAnchorGrow = 0x04 | 0x40;

}  // namespace

SWnd* DialogWindowArg(PObject& self, ArgCell* args, int i, bool* ok)
{
    bool failed = false;
    PObject* object = RequiredArg(&self, args, i, TYPE_DIALOG, &failed);
    *ok = !failed;
    if (!object)
        return nullptr;
    SWnd* window = static_cast<PObjDialog*>(object)->GetWindow();
    if (HasUsableWindow(window))
        return window;
    *ok = CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, i);
    return nullptr;
}

bool DockDialog(SWnd* dialog, SWnd* target)
{
    // A target holds one window at a time, so an occupied one has to be undocked first.
    if (!dialog || !target || !target->GetHandle() || target->GetTopChild())
        return false;
    HWND dialogHandle = dialog->GetHandle();
    if (dialogHandle == target->GetHandle() || IsChild(dialogHandle, target->GetHandle()))
        return false;
    RECT client;
    target->GetClientRect(&client);
    dialog->SetExStyle(0);
    // The child style is set before SetParent, the order Win32 asks for when a top-level window
    // becomes a child.
    dialog->SetStyle(WS_CHILD);
    dialog->SetParent(target->GetHandle());
    dialog->ApplyStyleChange();
    dialog->SetRect(client, true);
    dialog->SetAnchor(kAnchorGrow);
    dialog->ShowWindow(SW_SHOWNA);
    return true;
}

bool UndockWindow(SWnd* target)
{
    SWnd* held = target ? SWnd::FromHandle(target->GetTopChild()) : nullptr;
    if (!held || !held->GetHandle())
        return false;
    // Hidden first, so that it does not appear on the desktop once it has no parent. The window
    // object is not deleted.
    held->ShowWindow(SW_HIDE);
    held->SetParent(nullptr);
    return true;
}
