// The Dialog's own members: making and loading the window, its controls,
// the modal loops and closing, and the window services beyond one SDK call.
#include "DialogMembers.h"

#include "ControlClassSupport.h"
#include "PApp.h"
#include "PObjDialog.h"
#include "PObjFile.h"
#include "PObjMenu.h"
#include "PObjectDefinition.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SMessageBox.h"
#include "SResource.h"
#include "StyleText.h"

namespace {

// Turns the script's calls on a Dialog into calls on its SDK window: each member reads its
// argument cells, acts mostly through Window, and hands an answer back with a PObject::Return
// function. The bool a member returns is separate from that answer, so a path that returns true
// without such a call leaves the script no result. Window dereferences the object's window
// untested, so its callers need one to exist. New and the three dialog loads need none: they drop
// the old window through DropWindow and then make another. The loads share PrepareLoad and
// RunLoad, the modal members RunModal.
SDialog& Window(PObjDialog& self)
{
    return *self.GetWindow();
}

// The Dialog object that owns the script dialog window of a handle, as the
// result; no result for a handle without one.
bool ReturnDialogOf(void** result, HWND handle)
{
    // A parent that is not a script dialog, or no parent at all, gives a null Dialog here. That is
    // no error: the call succeeds and the result stays unset.
    PObjDialog* dialog = PObjDialog::FromHandle(handle);
    return dialog ? PObject::ReturnObject(result, dialog) : true;
}

// Shared body of the four size getters, which differ only in the SWnd reader they pass. The answer
// goes into the script's Size object in argument 0, and the call itself sets no result.
bool ReturnSize(ArgCell* args, PObjDialog& self, void (SWnd::*read)(SIZE*) const)
{
    bool failed = false;
    // RequiredArg reports through failed whether an unusable argument counts as an error. When it
    // does not, the member ends quietly with true and writes nothing.
    if (!RequiredArg(&self, args, 0, TYPE_SIZE_ARG, &failed))
        return !failed;
    SIZE size;
    (Window(self).*read)(&size);
    WriteSizeArg(args, 0, size.cx, size.cy);
    return true;
}

// The loads' common start: the old window closes (a refusal ends the call
// with no result) and the handler object must be of a class of the
// program's source. False when the load may not go on.
bool PrepareLoad(PObjDialog& self, ArgCell* args, PObject** handler)
{
    // This comes before any other check, so a load that fails later, for instance on a path that
    // does not open, has already cost the Dialog its old window and control objects.
    if (!self.DropWindow())
        return false;
    *handler = PObject::GetArgObject(args, 1);
    // The test looks at the class of the top part, not of the object passed, because the top part
    // is what the events get bound to. A null handler is allowed: LoadDialogFile then binds no
    // events.
    if (*handler && (*handler)->GetTopPart()->GetDefinition()->GetOrigin() != ORIGIN_SOURCE)
        return false;
    if (*handler)
        *handler = (*handler)->GetTopPart();
    return true;
}

// Common end of the three dialog loads, which therefore share one argument layout: 0 the source, 1
// the handler, 2 the parent Dialog, 3 the pop-up flag, 4 the text passed to OnLoad.
bool RunLoad(PObjDialog& self, ArgCell* args, void** result, SFile* file, PObject* handler)
{
    PObjDialog* parent = ArgAs<PObjDialog>(args, 2, TYPE_DIALOG);
    // Read after PrepareLoad has dropped this Dialog's window, so a Dialog named as its own parent
    // has a null window here and the load runs without a parent.
    SWnd* parentWindow = parent ? parent->GetWindow() : nullptr;
    bool loaded = self.LoadDialogFile(file, parentWindow, handler, PObject::GetArgBool(args, 3),
                                      PObject::GetArgString(args, 4));
    return PObject::ReturnBool(result, loaded);
}

// Runs the modal loop and returns its result once the loop has ended. The application is fetched
// before the loop, and nothing after DoModal touches self again.
int RunModal(PObjDialog& self, ArgCell* args, bool appModal)
{
    // DoModal receives the text as a bare pointer in a WPARAM. This local copy keeps that pointer
    // valid for as long as the loop runs, whatever becomes of the argument cell meanwhile.
    SString param(PObject::GetArgString(args, 0));
    PApp* app = self.GetApp();
    // Must stay paired with LeaveModalLoop below; both hang on the same app pointer, so neither
    // runs without the other.
    if (app)
        app->EnterModalLoop();
    int modalResult = Window(self).DoModal(reinterpret_cast<WPARAM>(TextOf(param)), 0, appModal, nullptr, true);
    if (app) {
        app->LeaveModalLoop();
        // The program quit while the dialog was modal: the main loop must
        // end too.
        if (!app->IsRunning()) {
            // PostQuitMessage reaches only the calling thread's queue. When the modal loop ran on
            // another thread, WM_QUIT has to be posted to the main thread by its identifier
            // instead.
            if ((int32_t)GetCurrentThreadId() == app->GetMainThreadId())
                PostQuitMessage(0);
            else
                PostThreadMessageA((DWORD)app->GetMainThreadId(), WM_QUIT, 0, 0);
        }
    }
    return modalResult;
}

}  // namespace

namespace dialogmembers {

bool AdjustPopupRect(PObjDialog& self, ArgCell* args, void** result)
{
    RECT rect, area;
    // Both rectangles are optional. One that cannot be read is passed on as null, so its
    // uninitialized RECT is not used.
    bool hasRect = ReadRectArg(args, 0, &rect);
    bool hasArea = ReadRectArg(args, 1, &area);
    Window(self).FitInWorkArea(hasArea ? &area : nullptr, hasRect ? &rect : nullptr, ArgLow32(args, 2),
                               ArgLow32(args, 3));
    return true;
}

bool BringToFront(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).Activate(PObject::GetArgBool(args, 0));
    return true;
}

bool Center(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).Center(PObject::GetArgBool(args, 0));
    return true;
}

bool Close(PObjDialog& self, ArgCell* args, void** result)
{
    // A refused close gives the script false and the window stays. Unlike DropWindow, which makes
    // the same call, this does not go on to delete the window object.
    return PObject::ReturnBool(result, Window(self).Close());
}

bool CreateStatusBar(PObjDialog& self, ArgCell* args, void** result)
{
    int count = ArgLow32(args, 0);
    // Counts below 1 are raised to 1, so 0 and -2 both ask for a single part.
    return PObject::ReturnBool(result, Window(self).CreateStatusBar(count < 1 ? 1 : count));
}

bool DestroyStatusBar(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).DestroyStatusBar();
    return true;
}

bool DoAppModal(PObjDialog& self, ArgCell* args, void** result)
{
    // Differs from DoModal only in the appModal flag. In both, the script gets its result only
    // after the dialog's loop is over.
    return PObject::ReturnInt(result, RunModal(self, args, true));
}

bool DoModal(PObjDialog& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, RunModal(self, args, false));
}

bool EnableDragFiles(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).DragAcceptFiles(PObject::GetArgBool(args, 0));
    return true;
}

bool EnableMoveFromMouse(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).SetMoveWithMouse(PObject::GetArgBool(args, 0));
    return true;
}

bool EndModal(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).EndModal(ArgLow32(args, 0));
    return true;
}

bool EndModalCancel(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).EndModalCancel();
    return true;
}

bool EndModalOk(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).EndModalOk();
    return true;
}

bool GetClientMargins(PObjDialog& self, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_SIZE_ARG, &failed))
        return !failed;
    // Both Size objects are checked before either is written, so an unusable second argument
    // leaves the first unchanged.
    if (!RequiredArg(&self, args, 1, TYPE_SIZE_ARG, &failed))
        return !failed;
    int left, top, right, bottom;
    if (!Window(self).GetFrameSizes(&left, &top, &right, &bottom))
        return PObject::ReturnBool(result, false);
    // The first Size takes left and top, the second right and bottom. Negative values are cut to
    // 0: left -3 and top 20 are written as 0 and 20.
    WriteSizeArg(args, 0, left < 0 ? 0 : left, top < 0 ? 0 : top);
    WriteSizeArg(args, 1, right < 0 ? 0 : right, bottom < 0 ? 0 : bottom);
    return PObject::ReturnBool(result, true);
}

bool GetClientMaxSize(PObjDialog& self, ArgCell* args, void** result)
{
    return ReturnSize(args, self, &SWnd::GetMaxClientSize);
}

bool GetClientMinSize(PObjDialog& self, ArgCell* args, void** result)
{
    return ReturnSize(args, self, &SWnd::GetMinClientSize);
}

bool GetControl(PObjDialog& self, ArgCell* args, void** result)
{
    SString text(PObject::GetArgString(args, 0));
    // Text that reads as an integer is looked up as an identifier, anything else as a name: "12"
    // finds the control with identifier 12. A control whose name is all digits therefore cannot be
    // found by that name.
    int index = text.IsIntNumber() ? Window(self).FindControlId((int)text.ToInt64())
                                   : Window(self).FindControlName(TextOf(text));
    // The window's control index also serves as the index of the script object, because
    // LoadDialogFile adds one entry per control in the same order, a null one included when no
    // object could be made. The upper bound matters while that list is still being filled, when
    // the window already has controls without an entry.
    if (index < 0 || index >= self.GetControlObjectCount())
        return true;
    return PObject::ReturnObject(result, self.GetControlObject(index));
}

bool GetControlCount(PObjDialog& self, ArgCell* args, void** result)
{
    // Counts the window's controls, not the script objects, so a control can be counted here and
    // still have no object for GetControl to return.
    return PObject::ReturnInt(result, Window(self).GetControlCount());
}

bool GetMaxSize(PObjDialog& self, ArgCell* args, void** result)
{
    return ReturnSize(args, self, &SWnd::GetMaxSize);
}

bool GetMenu(PObjDialog& self, ArgCell* args, void** result)
{
    int id = (int)ArgLow32(args, 0);
    for (int i = 0; i < self.GetMenuObjectCount(); i++) {
        PObjMenu* object = self.GetMenuObject(i);
        // Identifier 0 matches at once and so yields the first Menu object, the one LoadMenuFile
        // sets as the bar. Any other identifier yields the first menu that holds an item with it,
        // and no match leaves the result unset.
        bool holds = id == 0 || (object->Menu() && object->Menu()->FindItem(id) >= 0);
        if (holds)
            return PObject::ReturnObject(result, object);
    }
    return true;
}

bool GetMinSize(PObjDialog& self, ArgCell* args, void** result)
{
    return ReturnSize(args, self, &SWnd::GetMinSize);
}

bool GetName(PObjDialog& self, ArgCell* args, void** result)
{
    // The name is kept in the Dialog object, not in the window, so it is readable without a window
    // and survives DropWindow and a new load.
    return PObject::ReturnString(result, TextOf(self.Name()));
}

bool GetParent(PObjDialog& self, ArgCell* args, void** result)
{
    return ReturnDialogOf(result, Window(self).GetParent());
}

bool GetPopupParent(PObjDialog& self, ArgCell* args, void** result)
{
    return ReturnDialogOf(result, Window(self).GetPopupParent(true));
}

bool GetRegistryPositions(PObjDialog& self, ArgCell* args, void** result)
{
    // Arguments 0 to 2 are passed in the same order to SavePlacement and ClearPlacement by the two
    // sibling members, so a script has to give all three members the same strings to mean the same
    // stored placement.
    bool done = Window(self).LoadPlacement(PObject::GetArgString(args, 0), PObject::GetArgString(args, 1),
                                           PObject::GetArgString(args, 2), PObject::GetArgBool(args, 3),
                                           PObject::GetArgBool(args, 4), PObject::GetArgBool(args, 5));
    return PObject::ReturnBool(result, done);
}

bool GetStatusBarPos(PObjDialog& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, Window(self).GetStatusBarPos(ArgLow32(args, 0)));
}

bool GetStatusBarText(PObjDialog& self, ArgCell* args, void** result)
{
    return PObject::ReturnString(result, TextOf(Window(self).GetStatusBarText(ArgLow32(args, 0))));
}

bool GetSubClientRect(PObjDialog& self, ArgCell* args, void** result)
{
    bool failed = false;
    if (!RequiredArg(&self, args, 0, TYPE_RECTANGLE_ARG, &failed))
        return !failed;
    RECT rect;
    // On failure the script gets false and its Rectangle object keeps its old values.
    if (!Window(self).GetFreeClientRect(&rect))
        return PObject::ReturnBool(result, false);
    WriteRectArg(args, 0, rect);
    return PObject::ReturnBool(result, true);
}

bool GetToolBar(PObjDialog& self, ArgCell* args, void** result)
{
    // Each load makes a new ToolBar object, so one fetched before a load does not belong to the
    // window that follows.
    return PObject::ReturnObject(result, self.GetToolBarObject());
}

bool GetTopParent(PObjDialog& self, ArgCell* args, void** result)
{
    return ReturnDialogOf(result, Window(self).GetRootOwner());
}

bool GetTopPopupParent(PObjDialog& self, ArgCell* args, void** result)
{
    return ReturnDialogOf(result, Window(self).GetOutermostPopupParent(true));
}

bool IsMaximized(PObjDialog& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, Window(self).IsMaximized());
}

bool IsMinimized(PObjDialog& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, Window(self).IsMinimized());
}

bool IsModal(PObjDialog& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, Window(self).IsModal());
}

bool IsPopup(PObjDialog& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, Window(self).IsPopup());
}

bool LoadFile(PObjDialog& self, ArgCell* args, void** result)
{
    PObject* handler = nullptr;
    if (!PrepareLoad(self, args, &handler))
        return true;
    // Looked up only after the old window has closed. Closing can run script handlers, so the test
    // below sees the file in the state they left it.
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!file)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    return RunLoad(self, args, result, file, handler);
}

bool LoadPath(PObjDialog& self, ArgCell* args, void** result)
{
    PObject* handler = nullptr;
    if (!PrepareLoad(self, args, &handler))
        return true;
    SFilePath file;
    // A path that does not open ends the call with no result, whereas LoadFile reports an unusable
    // file as a run error.
    if (!file.Open(PObject::GetArgString(args, 0), false, false, true, false))
        return true;
    // The stream is a local of this call, so the load has to read everything it needs before
    // RunLoad returns.
    return RunLoad(self, args, result, &file, handler);
}

bool LoadResource(PObjDialog& self, ArgCell* args, void** result)
{
    PObject* handler = nullptr;
    if (!PrepareLoad(self, args, &handler))
        return true;
    const char* name = PObject::GetArgString(args, 0);
    // An unknown name is a run error. A resource that exists but cannot be read, tested next, only
    // leaves the result unset.
    if (!self.GetApp()->HasResource(name, RESOURCE_DIALOG))
        return CheckFailed(&self, CHECK_RESOURCE, RUN_ERROR_NO_RESOURCE, 0);
    SFileMem memory;
    if (!self.GetApp()->LoadResource(&memory, name, RESOURCE_DIALOG))
        return true;
    return RunLoad(self, args, result, &memory, handler);
}

bool LoadMenuFile(PObjDialog& self, ArgCell* args, void** result)
{
    SFile* file = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    if (!file)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    // The window stays, but the Dialog frees its present menus before it reads the new ones, so a
    // file that cannot be read leaves it with no menus. Without a window handle it returns null
    // and frees nothing.
    return PObject::ReturnObject(result, self.LoadMenuFile(file));
}

bool LoadMenuPath(PObjDialog& self, ArgCell* args, void** result)
{
    SFilePath file;
    if (!file.Open(PObject::GetArgString(args, 0), false, false, true, false))
        return true;
    return PObject::ReturnObject(result, self.LoadMenuFile(&file));
}

bool LoadMenuResource(PObjDialog& self, ArgCell* args, void** result)
{
    const char* name = PObject::GetArgString(args, 0);
    if (!self.GetApp()->HasResource(name, RESOURCE_MENU))
        return CheckFailed(&self, CHECK_RESOURCE, RUN_ERROR_NO_RESOURCE, 0);
    SFileMem memory;
    if (!self.GetApp()->LoadResource(&memory, name, RESOURCE_MENU))
        return true;
    return PObject::ReturnObject(result, self.LoadMenuFile(&memory));
}

bool Maximize(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).Maximize();
    return true;
}

bool MessageBox(PObjDialog& self, ArgCell* args, void** result)
{
    SMessageBox box(Window(self).GetHandle());
    int answer = box.ShowText(Window(self).GetHandle(), PObject::GetArgString(args, 0),
                              PObject::GetArgString(args, 1), (UINT)ArgLow32(args, 2), (UINT)ArgLow32(args, 3));
    return PObject::ReturnInt(result, answer);
}

bool Minimize(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).Minimize();
    return true;
}

bool New(PObjDialog& self, ArgCell* args, void** result)
{
    // As with the loads, a window that refuses to close ends the call with no result and remains
    // in place.
    if (!self.DropWindow())
        return true;
    RECT rect;
    // The old window is already gone at this point, so a missing rectangle leaves the Dialog
    // without any window.
    if (!ReadRectArg(args, 0, &rect))
        return MissingObject(&self, 0);
    PObjDialog* parent = ArgAs<PObjDialog>(args, 4, TYPE_DIALOG);
    HWND parentHandle = parent ? parent->GetHandle() : nullptr;
    DWORD style = TextToStyle(0, PObject::GetArgString(args, 2));
    DWORD exStyle = TextToExStyle(0, PObject::GetArgString(args, 3));
    // Windows does not allow WS_POPUP and WS_CHILD together, so argument 5 alone decides and
    // either bit from the style text is dropped. With 0x80C00000 (WS_POPUP and WS_CAPTION) and
    // argument 5 false, the style becomes 0x40C00000, a captioned child.
    style = (style & ~(WS_POPUP | WS_CHILD)) | (PObject::GetArgBool(args, 5) ? WS_POPUP : WS_CHILD);
    // Unlike LoadDialogFile, this makes no control, menu or tool bar objects and does not fire
    // OnLoad itself.
    return PObject::ReturnBool(result, self.CreateEmptyWindow(rect, PObject::GetArgString(args, 1), style,
                                                              exStyle, parentHandle));
}

bool ResetRegistryPositions(PObjDialog& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, Window(self).ClearPlacement(PObject::GetArgString(args, 0),
                                                                   PObject::GetArgString(args, 1),
                                                                   PObject::GetArgString(args, 2)));
}

bool Restore(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).Restore();
    return true;
}

bool SetAlwaysOnTop(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).SetTopMost(PObject::GetArgBool(args, 0));
    return true;
}

bool SetClientMaxSize(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).SetMaxClientSize(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetClientMinSize(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).SetMinClientSize(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetIcon(PObjDialog& self, ArgCell* args, void** result)
{
    bool failed = false;
    // The return value is ignored on purpose of the flow below: only failed stops the call. An
    // absent picture that is no failure goes on as null and ends at the icon test.
    RequiredArg(&self, args, 0, TYPE_IMAGE, &failed);
    if (failed)
        return false;
    SImage* picture = PictureArg(args, 0);
    // Without an icon the call stops before SetIcon, so the window keeps the icon it has and the
    // script gets no result.
    HICON icon = picture ? picture->CreateIcon() : nullptr;
    if (!icon)
        return true;
    // The dialog owns the icon from here and frees it when it is replaced.
    Window(self).SetIcon(icon);
    return PObject::ReturnBool(result, true);
}

bool SetMaxSize(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).SetMaxSize(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetMenu(PObjDialog& self, ArgCell* args, void** result)
{
    // Anything but a menu bar removes the window's bar.
    PObjMenu* menu = ArgAs<PObjMenu>(args, 0, TYPE_MENU);
    // A Menu object that has no menu, or whose menu is not a bar, ends up as a null handle, the
    // same value FreeMenus passes to take the bar off.
    HMENU bar = menu && menu->Menu() && menu->Menu()->IsBar() ? menu->GetMenuHandle() : nullptr;
    return PObject::ReturnBool(result, Window(self).SetMenu(bar, true));
}

bool SetMinSize(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).SetMinSize(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetName(PObjDialog& self, ArgCell* args, void** result)
{
    self.Name() = PObject::GetArgString(args, 0);
    return true;
}

bool SetRegistryPositions(PObjDialog& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, Window(self).SavePlacement(PObject::GetArgString(args, 0),
                                                                  PObject::GetArgString(args, 1),
                                                                  PObject::GetArgString(args, 2)));
}

bool SetStatusBarPos(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).SetStatusBarPos(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool SetStatusBarText(PObjDialog& self, ArgCell* args, void** result)
{
    Window(self).SetStatusBarText(ArgLow32(args, 0), PObject::GetArgString(args, 1));
    return true;
}

bool SetTimer(PObjDialog& self, ArgCell* args, void** result)
{
    UINT time = (UINT)ArgLow32(args, 0);
    // Going through uint32_t keeps a negative identifier from being sign-extended in 64-bit code:
    // -1 becomes 0xFFFFFFFF. Starting and stopping use this same value, so they name the same
    // timer.
    UINT_PTR id = (UINT_PTR)(uint32_t)ArgLow32(args, 1);
    // A time of 0 stops the timer instead of starting one. A nonzero time for an identifier
    // already running replaces that timer, as Win32's SetTimer does.
    if (time)
        Window(self).SetTimer(time, id);
    else
        Window(self).KillTimer(id);
    return true;
}

bool Show(PObjDialog& self, ArgCell* args, void** result)
{
    // While stepping, a pop-up is left as it is for hide requests as well as show requests.
    // LoadDialogFile makes the matching test when it creates the window, so a pop-up loaded during
    // stepping starts hidden.
    PApp* app = self.GetApp();
    // The debugger's stepping keeps the program's pop-ups hidden.
    if (IsStepping(app) && Window(self).IsPopup())
        return true;
    Window(self).ShowWindow(PObject::GetArgBool(args, 0) ? SW_SHOW : SW_HIDE);
    return true;
}

bool Task(PObjDialog& self, ArgCell* args, void** result)
{
    // The first value is widened without its sign, so -1 arrives as 0xFFFFFFFF in a 64-bit WPARAM;
    // the second is converted to LPARAM directly, without that step.
    Window(self).PostTask((WPARAM)(uint32_t)ArgLow32(args, 0), (LPARAM)ArgLow32(args, 1));
    return true;
}

}  // namespace dialogmembers
