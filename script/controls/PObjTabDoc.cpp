/*
 * Runs the script members of TabDoc on an STabDocCtrl strip. kRows gives each member its name,
 * result and parameters, kHandlers gives each method the function that runs it, and both follow
 * the member enum, so one number finds both. A handler reads its argument cells, calls the control
 * through Ctrl() and writes its answer to result; its own bool tells whether the call went
 * through. Ctrl() dereferences the object's window, so that window has to exist before a handler
 * runs. AttachItemDialog and DetachItemDialog are a pair: one places a dialog's window in a tab's
 * page, the other takes it out again.
 */
#include "PObjTabDoc.h"

#include "ControlClassMembers.h"
#include "ControlEventRows.h"
#include "PObjDialog.h"

namespace {

typedef PObjTabDoc P;

const ClassTypeCode TYPE_TABDOC = 0x02544443;  // TDC

// A page's dialog grows with the page in width and height.
const int kAnchorGrow = 0x04 | 0x40;

const PMemberParam kTarget[] = {Param(TYPE_TABDOC, "target")};
const PMemberParam kAttach[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_DIALOG, "dlg")};
const PMemberParam kIndex[] = {Param(TYPE_INTEGER, "index")};
// An optional parameter states its default twice, as text and as a number ("true" and 1, "-1" and
// -1), so both have to be changed together.
const PMemberParam kEnabled[] = {IntParam("enabled", "true", 1, "bool")};
const PMemberParam kId[] = {Param(TYPE_INTEGER, "id")};
const PMemberParam kInsert[] = {Param(TYPE_STRING, "text"), IntParam("index", "-1", -1), IntParam("id", "-1", -1)};
const PMemberParam kMove[] = {Param(TYPE_INTEGER, "iCur"), IntParam("iNew", "-1", -1)};
const PMemberParam kModified[] = {Param(TYPE_INTEGER, "index"), IntParam("modified", "true", 1, "bool")};
const PMemberParam kText[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_STRING, "text")};
const PMemberParam kSwap[] = {Param(TYPE_INTEGER, "iFirst"), Param(TYPE_INTEGER, "iSecond")};
const PMemberParam kItems[] = {Param(TYPE_INTEGER, "iCurItem"), Param(TYPE_INTEGER, "iNewItem")};
const PMemberParam kClose[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_DIALOG, "attachedDlg")};
const PMemberParam kMenu[] = {Param(TYPE_INTEGER, "index"), Param(TYPE_INTEGER, "idMenu")};

// The position of a row is its member number: AddDropControl is 0, OnButton 26 and
// OnSelectMenuItem 30. Methods come first and events last, because ON_BUTTON also serves as the
// number of methods. The assert below compares the counts and not the order, so a new row needs
// its enum entry at the same place.
const PMemberRow kRows[] = {
    Method("AddDropControl", TYPE_VOID, nullptr, kTarget),
    Method("AttachItemDialog", TYPE_INTEGER, "bool", kAttach),
    Method("Create", TYPE_INTEGER, "bool", kCreateParams),
    Method("DeleteItem", TYPE_VOID, nullptr, kIndex),
    Method("Destroy", TYPE_VOID),
    Method("DetachItemDialog", TYPE_INTEGER, "bool", kIndex),
    Method("EnableCloseButton", TYPE_VOID, nullptr, kEnabled),
    Method("EnableMovingItems", TYPE_VOID, nullptr, kEnabled),
    Method("GetDropControlCount", TYPE_INTEGER),
    Method("GetFirstVisibleItem", TYPE_INTEGER),
    Method("GetItemCount", TYPE_INTEGER),
    Method("GetItemIndex", TYPE_INTEGER, nullptr, kId),
    Method("GetItemText", TYPE_STRING, nullptr, kIndex),
    Method("GetSel", TYPE_INTEGER),
    Method("GetVisibleItemCount", TYPE_INTEGER),
    Method("InsertItem", TYPE_INTEGER, nullptr, kInsert),
    Method("IsCloseButtonEnabled", TYPE_INTEGER, "bool"),
    Method("IsItemModified", TYPE_INTEGER, "bool", kIndex),
    Method("IsMovingItems", TYPE_INTEGER, "bool"),
    Method("MoveItem", TYPE_VOID, nullptr, kMove),
    Method("ResetDropControls", TYPE_VOID),
    Method("ResetItems", TYPE_VOID),
    Method("SetItemModified", TYPE_VOID, nullptr, kModified),
    Method("SetItemText", TYPE_VOID, nullptr, kText),
    Method("SetSel", TYPE_VOID, nullptr, kIndex),
    Method("SwapItem", TYPE_VOID, nullptr, kSwap),
    kOnButtonRow,
    Event("OnSelectItem", TYPE_INTEGER, "OK CANCEL", kItems),
    Event("OnMoveItem", TYPE_INTEGER, "OK CANCEL", kItems),
    Event("OnCloseItem", TYPE_INTEGER, "OK CANCEL", kClose),
    Event("OnSelectMenuItem", TYPE_VOID, nullptr, kMenu),
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == P::MEMBER_COUNT, "one row per member");

// The window of a created object argument; null (with *ok the call's
// answer) when the argument is missing or has no window.
SWnd* WindowArg(P& self, ArgCell* args, int i, ClassTypeCode code, bool* ok)
{
    // RequiredArg can return null without setting failed. In that case *ok stays true, and the
    // caller ends the call without doing its work and without an error.
    bool failed = false;
    PObject* object = RequiredArg(&self, args, i, code, &failed);
    *ok = !failed;
    if (!object)
        return nullptr;
    // Any code but TYPE_DIALOG is taken for a control, so a caller must pass either TYPE_DIALOG or
    // the code of a class built on PControlFrame; the cast itself checks nothing.
    SWnd* window = code == TYPE_DIALOG ? static_cast<PObjDialog*>(object)->GetWindow()
                                       : static_cast<PControlFrame*>(object)->GetWindow();
    if (HasUsableWindow(window))
        return window;
    *ok = CheckFailed(&self, CHECK_MISSING_OBJECT, RUN_ERROR_NOT_INITIALIZED, i);
    return nullptr;
}

// The target is another TabDoc and is handed over as a window handle, so it must already have been
// created. Without a usable target the strip is left as it was, and ok carries the answer from
// WindowArg.
bool AddDropControl(P& self, ArgCell* args, void** result)
{
    bool ok = true;
    SWnd* target = WindowArg(self, args, 0, TYPE_TABDOC, &ok);
    if (target)
        self.Ctrl().AddDropControl(target->GetHandle());
    return ok;
}

// Places a dialog in the page of tab index. The page takes one dialog: if it already has a child
// window, or the index has no page, nothing changes and no result is written. The dialog argument
// is examined first, so its error is reported even when the index is wrong too.
bool AttachItemDialog(P& self, ArgCell* args, void** result)
{
    bool ok = true;
    SWnd* dialog = WindowArg(self, args, 1, TYPE_DIALOG, &ok);
    SWnd* page = self.Ctrl().GetItemWindow(ArgLow32(args, 0));
    if (!dialog || !page || page->GetTopChild())
        return ok;
    // SetParent does not change a window's styles in Win32, so the child style is set first; a
    // window still styled as top-level would not behave as part of the page.
    dialog->SetExStyle(0);
    dialog->SetStyle(WS_CHILD);
    dialog->SetParent(page->GetHandle());
    dialog->ApplyStyleChange();
    // The dialog is laid over the whole client area of the page before it gets its anchor, so that
    // it starts out filling the page it is to grow with.
    dialog->Move(0, 0, page->GetClientWidth(), page->GetClientHeight());
    dialog->SetAnchor(kAnchorGrow);
    // SW_SHOWNA shows the dialog without activating it, so attaching does not take the activation
    // from the window in use.
    dialog->ShowWindow(SW_SHOWNA);
    return PObject::ReturnBool(result, true);
}

bool DeleteItem(P& self, ArgCell* args, void** result)
{
    self.Ctrl().DeleteTab(ArgLow32(args, 0));
    return true;
}

// Takes the dialog out of a page by way of the page's top child window, the same child whose
// presence makes AttachItemDialog refuse a second dialog. An index without a page, or a page
// without a child, ends the call with no result written.
bool DetachItemDialog(P& self, ArgCell* args, void** result)
{
    SWnd* page = self.Ctrl().GetItemWindow(ArgLow32(args, 0));
    SWnd* held = page ? SWnd::FromHandle(page->GetTopChild()) : nullptr;
    if (!held)
        return true;
    // Hiding comes first, because a null parent means the desktop in Win32 and a visible window
    // would show up there by itself.
    held->ShowWindow(SW_HIDE);
    held->SetParent(nullptr);
    return PObject::ReturnBool(result, true);
}

bool EnableCloseButton(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableCloseButton(PObject::GetArgBool(args, 0));
    return true;
}

bool EnableMovingItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().EnableMovingItems(PObject::GetArgBool(args, 0));
    return true;
}

bool GetDropControlCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetDropControlCount());
}

bool GetFirstVisibleItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetFirstVisible());
}

bool GetItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetItemCount());
}

// Translates an id into what FindTab finds for it. The other members address a tab by index, so a
// script that keeps ids goes through here first.
bool GetItemIndex(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().FindTab(ArgLow32(args, 0)));
}

bool GetItemText(P& self, ArgCell* args, void** result)
{
    return ReturnText(result, self.Ctrl().GetTabText(ArgLow32(args, 0)));
}

bool GetSel(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetCurrent());
}

bool GetVisibleItemCount(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().GetVisibleCount());
}

// Arguments 1 and 2 are the index and the id, both -1 when left out, and they go to AddTab in that
// order. The script gets AddTab's own number back.
bool InsertItem(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Ctrl().AddTab(TextArg(args, 0), ArgLow32(args, 1), ArgLow32(args, 2)));
}

bool IsCloseButtonEnabled(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsCloseButtonEnabled());
}

bool IsItemModified(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsTabModified(ArgLow32(args, 0)));
}

bool IsMovingItems(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Ctrl().IsMovingItems());
}

bool MoveItem(P& self, ArgCell* args, void** result)
{
    self.Ctrl().MoveTab(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

bool ResetDropControls(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ResetDropControls();
    return true;
}

bool ResetItems(P& self, ArgCell* args, void** result)
{
    self.Ctrl().ResetTabs();
    return true;
}

bool SetItemModified(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetTabModified(ArgLow32(args, 0), PObject::GetArgBool(args, 1));
    return true;
}

bool SetItemText(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetTabText(ArgLow32(args, 0), TextArg(args, 1));
    return true;
}

bool SetSel(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SetCurrent(ArgLow32(args, 0));
    return true;
}

bool SwapItem(P& self, ArgCell* args, void** result)
{
    self.Ctrl().SwapTabs(ArgLow32(args, 0), ArgLow32(args, 1));
    return true;
}

// Slots 2 and 4 are null because Create and Destroy have no handler here; the table below names
// them by P::CREATE and P::DESTROY next to the functions that make the window. The order must
// follow the enum, since all handlers share one signature and the compiler accepts a swapped pair.
const PControlMember<P> kHandlers[] = {
    AddDropControl,      AttachItemDialog,  nullptr,         DeleteItem,          nullptr,
    DetachItemDialog,    EnableCloseButton, EnableMovingItems, GetDropControlCount, GetFirstVisibleItem,
    GetItemCount,        GetItemIndex,      GetItemText,     GetSel,              GetVisibleItemCount,
    InsertItem,          IsCloseButtonEnabled, IsItemModified, IsMovingItems,     MoveItem,
    ResetDropControls,   ResetItems,        SetItemModified, SetItemText,         SetSel,
    SwapItem,
};
static_assert(sizeof(kHandlers) / sizeof(kHandlers[0]) == P::ON_BUTTON, "one handler per method");

}  // namespace

// Ties the two arrays to the class. Their lengths go along as MEMBER_COUNT, 31 rows, and
// ON_BUTTON, 26 handlers, so the events have rows but no handlers.
template <>
const PControlClass<P>::Table PControlClass<P>::kTable = {
    "TabDoc", TYPE_TABDOC, CATEGORY_CONTROLS, 30, nullptr, kRows, P::MEMBER_COUNT, kHandlers, P::ON_BUTTON,
    MakeControlWindow<P::_PTabDocCtrl>, CreateSdkControlNoCaption<STabDocCtrl>, P::CREATE, P::DESTROY,
    RowMask<P::GET_FIRST_VISIBLE_ITEM, P::GET_ITEM_INDEX, P::GET_SEL, P::INSERT_ITEM>(),
};

// Creates the template's members for this class in this source file. The kTable specialization
// stands before it and is also declared in the header, so the instantiation uses that table.
template class PControlClass<PObjTabDoc>;
