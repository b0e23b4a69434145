// The dialog window's messages: its own become the Dialog's events, the
// notifications of its controls the events of their objects. Both are
// tables; the handler reads them.
#include "PObjDialog.h"

#include <commctrl.h>

#include "ControlClassSupport.h"
#include "PApp.h"
#include "PObjTree.h"
#include "PObjectDefinition.h"
#include "StringArrayOf.h"
#include "SExListCtrl.h"
#include "SStringArray.h"
#include "SPanelCtrl.h"
#include "STabDocCtrl.h"

namespace {

// How an event's arguments come from the message.
enum ArgKind {
    ARGS_NONE,
    ARGS_LOST,         // OnFocus: 1 for a loss of focus
    ARGS_WPARAM,       // the first parameter, unsigned
    ARGS_LPARAM,       // the second parameter, unsigned
    ARGS_POINT,        // x, y: the signed halves of the second parameter
    ARGS_BUTTON,       // btn, x, y, xscreen, yscreen
    ARGS_TASK,         // the first parameter unsigned, the second signed
    ARGS_TEXT_WPARAM,  // the text the first parameter points to
};

// One row ties a message to an event. Several messages may share an event, as WM_SETFOCUS and
// WM_KILLFOCUS do, but a message needs a single row, because FindDialogEvent stops at the first
// match.
struct DialogEventRow {
    UINT msg;
    int event;
    ArgKind args;
    bool refusable;  // a non-zero result answers -1 without the SDK's handling
};

// WM_CLOSE and SWM_FILES_DROPPED have no row because HandleMessage takes them before it looks
// here, and SWM_CREATED and WM_DESTROY are dealt with in OnScriptMessage. For a row with refusable
// false the event's result is dropped: a non-zero answer to ON_SIZE still lets SDialog handle
// WM_SIZE.
const DialogEventRow kDialogEvents[] = {
    {WM_QUERYENDSESSION, PObjDialog::ON_SHUTDOWN, ARGS_NONE, false},
    {WM_MOVE, PObjDialog::ON_MOVE, ARGS_NONE, false},
    {WM_SIZE, PObjDialog::ON_SIZE, ARGS_NONE, false},
    {WM_SETFOCUS, PObjDialog::ON_FOCUS, ARGS_LOST, false},
    {WM_KILLFOCUS, PObjDialog::ON_FOCUS, ARGS_LOST, false},
    {WM_ERASEBKGND, PObjDialog::ON_DRAW, ARGS_LPARAM, false},
    {WM_KEYDOWN, PObjDialog::ON_KEY, ARGS_WPARAM, false},
    {SWM_KEY_DOWN, PObjDialog::ON_KEY_FROM_CHILD, ARGS_WPARAM, false},
    {WM_TIMER, PObjDialog::ON_TIMER, ARGS_WPARAM, false},
    {WM_MOUSEMOVE, PObjDialog::ON_MOUSE_MOVE, ARGS_POINT, false},
    {SWM_MOUSE_ENTER, PObjDialog::ON_MOUSE_ENTER, ARGS_POINT, false},
    {SWM_MOUSE_LEAVE, PObjDialog::ON_MOUSE_EXIT, ARGS_NONE, false},
    {WM_LBUTTONDOWN, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {WM_LBUTTONUP, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {WM_LBUTTONDBLCLK, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {SWM_LCLICK, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {WM_MBUTTONDOWN, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {WM_MBUTTONUP, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {WM_MBUTTONDBLCLK, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {SWM_MCLICK, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {WM_RBUTTONDOWN, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {WM_RBUTTONUP, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {WM_RBUTTONDBLCLK, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {SWM_RCLICK, PObjDialog::ON_BUTTON, ARGS_BUTTON, false},
    {SWM_DRAG_START, PObjDialog::ON_BEGIN_MOVE_WITH_MOUSE, ARGS_POINT, true},
    {SWM_DRAG_END, PObjDialog::ON_END_MOVE_WITH_MOUSE, ARGS_NONE, false},
    {SWM_MODAL_START, PObjDialog::ON_MODAL, ARGS_TEXT_WPARAM, true},
    {SWM_MODAL_ENTER, PObjDialog::ON_OK, ARGS_NONE, true},
    {SWM_MODAL_ESCAPE, PObjDialog::ON_CANCEL, ARGS_NONE, true},
    {SWM_MAXIMIZED, PObjDialog::ON_MAXIMIZE, ARGS_NONE, false},
    {SWM_MINIMIZED, PObjDialog::ON_MINIMIZE, ARGS_NONE, false},
    {SWM_RESTORED, PObjDialog::ON_RESTORE, ARGS_NONE, false},
    {SWM_PARENT_RESIZED, PObjDialog::ON_PARENT_SIZE, ARGS_NONE, false},
    {SWM_TASK, PObjDialog::ON_TASK, ARGS_TASK, false},
    {SCM_MENU, PObjDialog::ON_SELECT_MENU_ITEM, ARGS_LPARAM, false},
};

// How a control notification's arguments come from the message (the first
// parameter always names the control's window).
enum NoteKind {
    NOTE_NONE,
    NOTE_RECORD,     // btn, x, y, xscreen, yscreen from a MouseEventRecord
    NOTE_VALUE,      // the second parameter, unsigned
    NOTE_TEXT,       // the text the second parameter points to
    NOTE_HALVES,     // the low and the high 16 bits of the second parameter
    NOTE_PROGRESS,   // two unsigned 32-bit words the second parameter points to
    NOTE_LVITEM,     // LVITEM iItem
    NOTE_LVITEM_EDIT,  // iItem, the item's current text, pszText
    NOTE_TVITEM,     // TVITEM hItem
    NOTE_TABDOC_CLOSE,  // the tab's index, the Dialog in the tab's page
    NOTE_TABDOC_MENU,   // the current tab's index, the second parameter
    NOTE_PANEL_SELECT,  // the group and button ids, whole (SPanelCtrl::PackSelection)
    NOTE_TREE,       // the tree's own forms (FireTreeNotification)
};

// The message alone selects the row. The class is a check on the control's owner made afterwards,
// not part of the search key.
struct NotificationRow {
    UINT msg;
    ClassTypeCode cls;
    // The number counts within the class in cls, so it means nothing without it: 20 appears for
    // LCD, LVL and TAB, a different event list each time. When a class gains or loses a member,
    // its later events shift and these numbers must follow.
    int event;
    NoteKind args;
    bool refusable;
};

// These must equal what GetTypeCode returns for each class, since HandleNotification drops a
// notification whose owner has another code. The TOB value is also written out as a literal there,
// so the two have to change together.
const ClassTypeCode BRW = 0x02425257, BTN = 0x0242544E, CHK = 0x0243484B, VRS = 0x02565253,
                    CBX = 0x02434258, EDT = 0x02454454, ELI = 0x02454C49, GUI = 0x02475549,
                    LAB = 0x024C4142, LCD = 0x024C4344, LVL = 0x024C564C, LIS = 0x024C4953,
                    MED = 0x024D4544, WMP = 0x02574D50, PNL = 0x02504E4C, PRG = 0x02505247,
                    PRT = 0x02505254, RAD = 0x02524144, RED = 0x02524544, SCR = 0x02534352,
                    SLD = 0x02534C44, SPR = 0x02535052, TAB = 0x02544142, TDC = 0x02544443,
                    TOB = 0x02544F42, TRE = 0x02545245, ED2 = 0x02454432;

// The messages ascend without repeats, which makes a duplicate easy to spot, though the search
// does not depend on the order. The EDT rows show how the numbers arise: the Edit class has 38
// methods, numbered from 0, so its first event, OnButton, is 38.
const NotificationRow kNotifications[] = {
    {0x8BB8, BRW, 17, NOTE_TEXT, true},
    {0x8BB9, BRW, 18, NOTE_PROGRESS, false},
    {0x8BBA, BRW, 19, NOTE_VALUE, false},
    {0x8BC2, BTN, 2, NOTE_RECORD, false},
    {0x8BC3, BTN, 3, NOTE_NONE, false},
    {0x8BCC, CHK, 4, NOTE_RECORD, false},
    {0x8BCD, CHK, 9, NOTE_VALUE, false},
    {0x8BD6, VRS, 76, NOTE_NONE, false},
    {0x8BEA, CBX, 26, NOTE_NONE, false},
    {0x8BEB, CBX, 31, NOTE_NONE, false},
    {0x8BF4, EDT, 38, NOTE_RECORD, false},
    {0x8BF5, EDT, 39, NOTE_NONE, false},
    {0x8BF6, EDT, 44, NOTE_NONE, false},
    {0x8BFE, ELI, 52, NOTE_VALUE, false},
    {0x8BFF, ELI, 48, NOTE_RECORD, false},
    {0x8C00, ELI, 57, NOTE_VALUE, false},
    {0x8C02, ELI, 56, NOTE_VALUE, false},
    {0x8C03, ELI, 47, NOTE_VALUE, true},
    {0x8C04, ELI, 50, NOTE_LVITEM_EDIT, true},
    {0x8C05, ELI, 49, NOTE_LVITEM, false},
    {0x8C12, GUI, 29, NOTE_VALUE, true},
    {0x8C1C, LAB, 18, NOTE_RECORD, false},
    {0x8C26, LCD, 20, NOTE_RECORD, false},
    {0x8C30, LVL, 20, NOTE_RECORD, false},
    {0x8C3A, LIS, 45, NOTE_VALUE, false},
    {0x8C3B, LIS, 43, NOTE_RECORD, false},
    {0x8C3C, LIS, 49, NOTE_NONE, false},
    {0x8C3D, LIS, 50, NOTE_NONE, false},
    {0x8C4E, MED, 51, NOTE_RECORD, false},
    {0x8C4F, MED, 52, NOTE_NONE, false},
    {0x8C5A, WMP, 36, NOTE_RECORD, false},
    {0x8C6C, PNL, 18, NOTE_RECORD, false},
    {0x8C6D, PNL, 23, NOTE_PANEL_SELECT, false},
    {0x8C76, PRG, 11, NOTE_RECORD, false},
    {0x8C80, PRT, 25, NOTE_RECORD, false},
    {0x8C8A, RAD, 6, NOTE_RECORD, false},
    {0x8C8B, RAD, 11, NOTE_VALUE, false},
    {0x8C94, RED, 24, NOTE_RECORD, false},
    {0x8C95, RED, 25, NOTE_NONE, false},
    {0x8C9E, SCR, 7, NOTE_RECORD, false},
    {0x8C9F, SCR, 8, NOTE_HALVES, false},
    {0x8CA8, SLD, 15, NOTE_RECORD, false},
    {0x8CA9, SLD, 16, NOTE_NONE, false},
    {0x8CBC, SPR, 54, NOTE_RECORD, false},
    {0x8CD0, TAB, 15, NOTE_RECORD, false},
    {0x8CD1, TAB, 20, NOTE_VALUE, false},
    {0x8CDA, TDC, 26, NOTE_RECORD, false},
    {0x8CDB, TDC, 27, NOTE_HALVES, true},
    {0x8CDC, TDC, 28, NOTE_HALVES, true},
    {0x8CDD, TDC, 29, NOTE_TABDOC_CLOSE, true},
    {0x8CDE, TDC, 30, NOTE_TABDOC_MENU, false},
    {0x8CE4, TOB, 17, NOTE_VALUE, false},
    {0x8CF9, TRE, 79, NOTE_RECORD, false},
    {0x8CFA, TRE, 93, NOTE_TREE, false},
    {0x8CFC, TRE, 82, NOTE_TREE, false},
    {0x8CFD, TRE, 87, NOTE_TREE, false},
    {0x8CFE, TRE, 78, NOTE_TVITEM, true},
    {0x8CFF, TRE, 86, NOTE_TREE, true},
    {0x8D00, TRE, 81, NOTE_TVITEM, false},
    {0x8D01, TRE, 77, NOTE_TREE, true},
    {0x8D02, TRE, 85, NOTE_TREE, true},
    {0x8D03, TRE, 80, NOTE_TREE, false},
    {0x8D04, TRE, 83, NOTE_TREE, false},
    {0x8D05, TRE, 92, NOTE_TREE, false},
    {0x8D06, TRE, 84, NOTE_TREE, false},
    {0x8D16, ED2, 16, NOTE_RECORD, false},
};

// Null means the message is no event of the dialog, and the caller passes it on. A found row lies
// in the constant table, so the pointer stays valid.
const DialogEventRow* FindDialogEvent(UINT msg)
{
    for (const DialogEventRow& row : kDialogEvents) {
        if (row.msg == msg)
            return &row;
    }
    return nullptr;
}

const NotificationRow* FindNotification(UINT msg)
{
    for (const NotificationRow& row : kNotifications) {
        if (row.msg == msg)
            return &row;
    }
    return nullptr;
}

// Turns the two message parameters into the event's arguments as the row's kind says, and returns
// the event's integer result. An event that did not fire answers 0, which HandleOwnMessage reads
// as no refusal. The number after &result in each call counts the arguments that follow it and
// must match them.
int64_t FireDialogEvent(PObjDialog* dialog, const DialogEventRow& row, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SValue result;
    // The preset 0 keeps the answer at "not refused" if the event fires without setting a result.
    result.SetInt(0);
    bool fired = false;
    switch (row.args) {
    case ARGS_NONE:
        fired = PObject::FireEvent(dialog, row.event, &result, 0);
        break;
    case ARGS_LOST:
        // One event serves both focus messages, so the message itself supplies the argument:
        // WM_KILLFOCUS gives 1 and WM_SETFOCUS gives 0.
        fired = PObject::FireEvent(dialog, row.event, &result, 1, (int64_t)(msg == WM_KILLFOCUS));
        break;
    case ARGS_WPARAM:
        fired = PObject::FireEvent(dialog, row.event, &result, 1, Unsigned32((int64_t)wParam));
        break;
    case ARGS_LPARAM:
        fired = PObject::FireEvent(dialog, row.event, &result, 1, Unsigned32((int64_t)lParam));
        break;
    case ARGS_POINT:
        fired = PObject::FireEvent(dialog, row.event, &result, 2, (int64_t)PointX(lParam),
                                   (int64_t)PointY(lParam));
        break;
    case ARGS_BUTTON:
        // Twelve messages share ON_BUTTON, and ButtonCodeOf tells them apart for the handler. No
        // result is taken and fired stays false, so the answer is 0 and setting refusable on such
        // a row would change nothing.
        FireButtonEvent(dialog, row.event, dialog->GetWindow(), ButtonCodeOf(msg), PointX(lParam),
                        PointY(lParam));
        break;
    case ARGS_TASK:
        // The cast to int32_t keeps the low 32 bits with their sign, so a second parameter of
        // 0xFFFFFFFF arrives as -1.
        fired = PObject::FireEvent(dialog, row.event, &result, 2, Unsigned32((int64_t)wParam),
                                   (int64_t)(int32_t)lParam);
        break;
    case ARGS_TEXT_WPARAM: {
        const char* text = reinterpret_cast<const char*>(wParam);
        fired = PObject::FireEvent(dialog, row.event, &result, 1, text ? text : "");
        break;
    }
    }
    return fired ? result.GetInteger() : 0;
}

// The Dialog object whose window sits in a tab's page, null when none does.
PObject* PageDialog(const STabDocCtrl* strip, int index)
{
    // The strip knows the page window and not the Dialog inside it, so the lookup takes two steps:
    // the tab's page, then the page's top child.
    SWnd* page = strip->GetItemWindow(index);
    return page ? PObjDialog::FromHandle(page->GetTopChild()) : nullptr;
}

// Works like FireDialogEvent, for a control's object. The casts of control to a list, panel or tab
// type rest on the class check in HandleNotification, so call it only after that check. Where
// lParam points to a record, a null pointer fires nothing and the answer is 0.
int64_t FireNotification(PObject* object, const NotificationRow& row, SWnd* control, LPARAM lParam)
{
    SValue result;
    result.SetInt(0);
    bool fired = false;
    switch (row.args) {
    case NOTE_NONE:
        fired = PObject::FireEvent(object, row.event, &result, 0);
        break;
    case NOTE_RECORD: {
        const MouseEventRecord* record = reinterpret_cast<const MouseEventRecord*>(lParam);
        if (record)
            fired = PObject::FireEvent(object, row.event, &result, 5, Unsigned32(record->code),
                                       (int64_t)record->clientX, (int64_t)record->clientY,
                                       (int64_t)record->screenX, (int64_t)record->screenY);
        break;
    }
    case NOTE_VALUE:
        fired = PObject::FireEvent(object, row.event, &result, 1, Unsigned32((int64_t)lParam));
        break;
    case NOTE_TEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        fired = PObject::FireEvent(object, row.event, &result, 1, text ? text : "");
        break;
    }
    case NOTE_HALVES:
        // Both halves are unsigned: 0x00030001 gives 1 and 3, and a half of 0xFFFF arrives as
        // 65535, not -1.
        fired = PObject::FireEvent(object, row.event, &result, 2, (int64_t)LOWORD(lParam),
                                   (int64_t)HIWORD(lParam));
        break;
    case NOTE_PROGRESS: {
        const uint32_t* words = reinterpret_cast<const uint32_t*>(lParam);
        // The words are widened from unsigned, so 0xFFFFFFFF arrives as 4294967295 rather than as
        // a negative number.
        if (words)
            fired = PObject::FireEvent(object, row.event, &result, 2, (int64_t)words[0], (int64_t)words[1]);
        break;
    }
    case NOTE_LVITEM: {
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item)
            fired = PObject::FireEvent(object, row.event, &result, 1, (int64_t)item->iItem);
        break;
    }
    case NOTE_LVITEM_EDIT: {
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (!item)
            break;
        // The text comes from column 0 of the list itself, because the record carries just the new
        // text. The local copy has to outlive the FireEvent call that TextOf(old) feeds. A null
        // pszText reaches the handler as an empty text, so the handler cannot tell the two apart.
        SString old = static_cast<SExListCtrl*>(control)->GetItemText(item->iItem, 0);
        fired = PObject::FireEvent(object, row.event, &result, 3, (int64_t)item->iItem, TextOf(old),
                                   item->pszText ? item->pszText : "");
        break;
    }
    case NOTE_TVITEM: {
        const TVITEMA* item = reinterpret_cast<const TVITEMA*>(lParam);
        // Going through uintptr_t widens the handle without sign extension, whatever the pointer
        // size.
        if (item)
            fired = PObject::FireEvent(object, row.event, &result, 1,
                                       (int64_t)(uintptr_t)item->hItem);
        break;
    }
    case NOTE_TABDOC_CLOSE: {
        // The event fires even when the page holds no Dialog; its second argument is then null.
        PObject* dialog = PageDialog(static_cast<STabDocCtrl*>(control), (int)lParam);
        fired = PObject::FireEvent(object, row.event, &result, 2, Unsigned32((int64_t)lParam), dialog);
        break;
    }
    case NOTE_PANEL_SELECT: {
        int group = 0, button = 0;
        // The ids are unpacked by the class that packed them. Splitting lParam with LOWORD and
        // HIWORD, as NOTE_HALVES does, could cut an id to 16 bits.
        SPanelCtrl::UnpackSelection(lParam, &group, &button);
        fired = PObject::FireEvent(object, row.event, &result, 2, (int64_t)group, (int64_t)button);
        break;
    }
    case NOTE_TABDOC_MENU:
        // The message carries a single value, so the tab's index is asked of the control at this
        // moment.
        fired = PObject::FireEvent(object, row.event, &result, 2,
                                   (int64_t)static_cast<STabDocCtrl*>(control)->GetCurrent(),
                                   Unsigned32((int64_t)lParam));
        break;
    case NOTE_TREE:
        // The tree code fills the same result and reports whether it fired, so refusable works for
        // its rows as for the others.
        fired = FireTreeNotification(object, row.event, row.msg, control, lParam, &result);
        break;
    }
    return fired ? result.GetInteger() : 0;
}

}  // namespace

// The sender passes its window object's address as a plain integer. It is returned as a pointer
// only when it equals a child this window has now; zero or an unknown address gives null.
SWnd* PObjDialog::_PDialog::FindLiveChild(WPARAM wParam) const
{
    SWnd* candidate = reinterpret_cast<SWnd*>(wParam);
    if (!candidate)
        return nullptr;
    // Compared as pointers only: a stale or forged one is never read.
    SArray<SWnd*> children;
    // The list is gathered anew on each call, so a control that has gone since the message was
    // sent is not found in it.
    GetChildren(&children, nullptr, true);
    return children.Find(candidate) >= 0 ? candidate : nullptr;
}

PObjDialog::_PDialog::~_PDialog()
{
    // Covers a window object deleted without a WM_DESTROY having passed through OnScriptMessage.
    // After one has, m_countedIn is null and this does nothing.
    CountWindow(false);
}

// Keeps the application's count of dialog windows balanced. m_countedIn holds the application that
// was counted up, so the count down reaches that same one and happens once, however many times
// this is called with false. Call it with true once per window, since each such call counts again.
void PObjDialog::_PDialog::CountWindow(bool created)
{
    if (created) {
        // The style is read from the real window, so the handle must exist by now. A child window
        // is not counted: m_countedIn stays null, and the later call with false then has nothing
        // to undo.
        bool child = (GetWindowLongA(GetHandle(), GWL_STYLE) & WS_CHILD) != 0;
        m_countedIn = child || !m_dialog ? nullptr : m_dialog->GetApp();
        if (m_countedIn)
            m_countedIn->CountDialogWindow(true);
        return;
    }
    PApp* app = m_countedIn;
    // Cleared before the application is told, so a call that arrives meanwhile, or the
    // destructor's later one, finds null and does not count down twice.
    m_countedIn = nullptr;
    if (app)
        app->CountDialogWindow(false);
}

// Runs ahead of SDialog's handling. A message reaches SDialog::OnMessage unless ON_CREATE or
// HandleMessage has answered it.
LRESULT PObjDialog::_PDialog::OnScriptMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Counting out comes first because the steps below can return early.
    if (msg == WM_DESTROY)
        CountWindow(false);
    // The window is counted and owned before ON_CREATE fires, so the handler already finds both
    // done. A non-zero result answers -1 and keeps SWM_CREATED from SDialog; the count is then
    // taken back on WM_DESTROY or in the destructor.
    if (msg == SWM_CREATED && m_dialog) {
        CountWindow(true);
        SetOwner(m_dialog);
        if (FireWithResult(m_dialog, ON_CREATE) != 0)
            return -1;
    }
    PObjDialog* dialog = GetDialog();
    LRESULT result = 0;
    if (dialog && dialog->IsLoaded() && dialog->HandleMessage(msg, wParam, lParam, &result))
        return result;
    // A window destroyed without a WM_CLOSE still closes its Dialog. Unlike the event step above,
    // this does not ask for IsLoaded, so a Dialog that is not loaded is closed too.
    if (dialog && msg == WM_DESTROY)
        dialog->Close();
    return SDialog::OnMessage(msg, wParam, lParam);
}

// True means *result is the final answer; on false *result is left alone and SDialog still handles
// the message. The handlers called from here keep the same rule.
bool PObjDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_CLOSE)
        return HandleClose(result);
    // Returning false lets SDialog process the drop after the event, whatever the handler did.
    if (msg == SWM_FILES_DROPPED) {
        FireDroppedFiles(wParam);
        return false;
    }
    if (HandleOwnMessage(msg, wParam, lParam, result))
        return true;
    return HandleNotification(msg, wParam, lParam, result);
}

// Example: ON_OK returning 1 for SWM_MODAL_ENTER gives -1 and true, so SDialog does not see the
// key; returning 0 gives false and the default handling follows.
bool PObjDialog::HandleOwnMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const DialogEventRow* row = FindDialogEvent(msg);
    if (!row)
        return false;
    int64_t answer = FireDialogEvent(this, *row, msg, wParam, lParam);
    if (!row->refusable || answer == 0)
        return false;
    *result = -1;
    return true;
}

bool PObjDialog::HandleNotification(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NotificationRow* row = FindNotification(msg);
    // The row is looked up first, so the children are listed only for messages in the table.
    SWnd* control = row && m_window ? m_window->FindLiveChild(wParam) : nullptr;
    if (!control)
        return false;
    PObject* object = static_cast<PObject*>(control->GetOwner());
    // This test has to come before the one for a null object, which would drop the choice.
    if (!object && row->cls == 0x02544F42) {
        // A tool bar that no ToolBar object owns chooses the dialog's items.
        PObject::FireEvent(this, ON_SELECT_MENU_ITEM, nullptr, 1, Unsigned32((int64_t)lParam));
        return false;
    }
    // With another class the row's event number would pick an unrelated member.
    if (!object || object->GetTypeCode() != row->cls)
        return false;
    // The event can run code that gives up the object, so it is held across the call. Keep the
    // pair together with no return between them; after Unhold just the row and the answer are
    // read.
    PObject::Hold(object);
    int64_t answer = FireNotification(object, *row, control, lParam);
    PObject::Unhold(object);
    if (!row->refusable || answer == 0)
        return false;
    *result = -1;
    return true;
}

// EVENT_OK closes the Dialog, EVENT_QUIT closes it and asks the application to quit, and any other
// answer refuses the close with -1.
bool PObjDialog::HandleClose(LRESULT* result)
{
    int64_t answer = FireWithResult(this, ON_DESTROY);
    if (answer != EVENT_OK && answer != EVENT_QUIT) {
        *result = -1;
        return true;
    }
    // Close runs before the quit request, and the false below leaves the window's own closing to
    // SDialog.
    Close();
    if (answer == EVENT_QUIT && GetApp())
        GetApp()->RequestQuit();
    return false;
}

// The handler receives an array object built from the dropped paths. If none can be made, no event
// fires. The array is made for this one event and deleted right after it.
void PObjDialog::FireDroppedFiles(WPARAM paths)
{
    PObject* array = NewStringArrayOf(GetApp(), reinterpret_cast<const SStringArray*>(paths));
    if (!array)
        return;
    PObject::FireEvent(this, ON_DROP_FILES, nullptr, 1, array);
    PObject::DeleteObject(array, true);
}
