// The Dialog members that are the Dialog's own (the ones it shares with
// Control are WindowMembers.h's). The window rule has been applied by the
// dispatcher except for GetName, SetName, New and the three loads.
#pragma once

#include "PObject.h"

// A forward declaration is enough because the members take the dialog by reference; a source file
// that works on the dialog needs the full class as well.
class PObjDialog;

// One signature for all the members below, so that any of them can be held and called through the
// same pointer type. The returned bool is separate from the script's value, which has its own way
// out through result.
typedef bool (*PDialogMember)(PObjDialog& self, ArgCell* args, void** result);

namespace dialogmembers {

// No argument count is passed. A member reads args by position, so its body and the parameter list
// that scripts see have to agree in order.
bool AdjustPopupRect(PObjDialog& self, ArgCell* args, void** result);
bool BringToFront(PObjDialog& self, ArgCell* args, void** result);
bool Center(PObjDialog& self, ArgCell* args, void** result);
bool Close(PObjDialog& self, ArgCell* args, void** result);
bool CreateStatusBar(PObjDialog& self, ArgCell* args, void** result);
bool DestroyStatusBar(PObjDialog& self, ArgCell* args, void** result);
bool DoAppModal(PObjDialog& self, ArgCell* args, void** result);
bool DoModal(PObjDialog& self, ArgCell* args, void** result);
// A body written in a reopened namespace with a different parameter list compiles as a separate
// overload, and the declared function is then missed only at link time.
bool EnableDragFiles(PObjDialog& self, ArgCell* args, void** result);
bool EnableMoveFromMouse(PObjDialog& self, ArgCell* args, void** result);
bool EndModal(PObjDialog& self, ArgCell* args, void** result);
bool EndModalCancel(PObjDialog& self, ArgCell* args, void** result);
bool EndModalOk(PObjDialog& self, ArgCell* args, void** result);
bool GetClientMargins(PObjDialog& self, ArgCell* args, void** result);
bool GetClientMaxSize(PObjDialog& self, ArgCell* args, void** result);
bool GetClientMinSize(PObjDialog& self, ArgCell* args, void** result);
bool GetControl(PObjDialog& self, ArgCell* args, void** result);
bool GetControlCount(PObjDialog& self, ArgCell* args, void** result);
bool GetMaxSize(PObjDialog& self, ArgCell* args, void** result);
bool GetMinSize(PObjDialog& self, ArgCell* args, void** result);
// No window has been checked for at this point, so the body has to cope with a dialog that has
// none. The same holds for SetName and New.
bool GetName(PObjDialog& self, ArgCell* args, void** result);
// GetParent, GetMenu, SetMenu and SetTimer share their names with Win32 functions. Ordinary lookup
// inside this namespace stops at these declarations, so writing ::GetParent makes it plain that
// the system call is meant.
bool GetParent(PObjDialog& self, ArgCell* args, void** result);
bool GetPopupParent(PObjDialog& self, ArgCell* args, void** result);
bool GetRegistryPositions(PObjDialog& self, ArgCell* args, void** result);
bool GetStatusBarPos(PObjDialog& self, ArgCell* args, void** result);
bool GetStatusBarText(PObjDialog& self, ArgCell* args, void** result);
bool GetSubClientRect(PObjDialog& self, ArgCell* args, void** result);
bool GetToolBar(PObjDialog& self, ArgCell* args, void** result);
bool GetTopParent(PObjDialog& self, ArgCell* args, void** result);
bool GetTopPopupParent(PObjDialog& self, ArgCell* args, void** result);
// windowsx.h defines IsMaximized and IsMinimized as macros with one parameter. If that header
// comes before this one, these two declarations with three parameters do not compile.
bool IsMaximized(PObjDialog& self, ArgCell* args, void** result);
bool IsMinimized(PObjDialog& self, ArgCell* args, void** result);
bool IsModal(PObjDialog& self, ArgCell* args, void** result);
bool IsPopup(PObjDialog& self, ArgCell* args, void** result);
bool LoadFile(PObjDialog& self, ArgCell* args, void** result);
bool LoadPath(PObjDialog& self, ArgCell* args, void** result);
bool LoadResource(PObjDialog& self, ArgCell* args, void** result);
bool GetMenu(PObjDialog& self, ArgCell* args, void** result);
bool LoadMenuFile(PObjDialog& self, ArgCell* args, void** result);
bool LoadMenuPath(PObjDialog& self, ArgCell* args, void** result);
bool LoadMenuResource(PObjDialog& self, ArgCell* args, void** result);
bool Maximize(PObjDialog& self, ArgCell* args, void** result);
// windows.h defines MessageBox as a macro for MessageBoxA or MessageBoxW. The declaration, the
// definition and each use have to see the same macro state, or they name different functions.
bool MessageBox(PObjDialog& self, ArgCell* args, void** result);
bool Minimize(PObjDialog& self, ArgCell* args, void** result);
bool New(PObjDialog& self, ArgCell* args, void** result);
bool ResetRegistryPositions(PObjDialog& self, ArgCell* args, void** result);
bool Restore(PObjDialog& self, ArgCell* args, void** result);
bool SetAlwaysOnTop(PObjDialog& self, ArgCell* args, void** result);
bool SetClientMaxSize(PObjDialog& self, ArgCell* args, void** result);
bool SetClientMinSize(PObjDialog& self, ArgCell* args, void** result);
bool SetIcon(PObjDialog& self, ArgCell* args, void** result);
bool SetMaxSize(PObjDialog& self, ArgCell* args, void** result);
bool SetMenu(PObjDialog& self, ArgCell* args, void** result);
bool SetMinSize(PObjDialog& self, ArgCell* args, void** result);
bool SetName(PObjDialog& self, ArgCell* args, void** result);
bool SetRegistryPositions(PObjDialog& self, ArgCell* args, void** result);
bool SetStatusBarPos(PObjDialog& self, ArgCell* args, void** result);
bool SetStatusBarText(PObjDialog& self, ArgCell* args, void** result);
bool SetTimer(PObjDialog& self, ArgCell* args, void** result);
bool Show(PObjDialog& self, ArgCell* args, void** result);
bool Task(PObjDialog& self, ArgCell* args, void** result);

}  // namespace dialogmembers
