// The relays of the pre-handler: child notifications become the child
// class's private messages to the parent, raw mouse traffic becomes clicks,
// enter and leave, dropped files a path list, and system keys go to the
// enclosing pop-up window.
#include "SWnd.h"

#include "SDisk.h"
#include "SButtonCtrl.h"
#include "SStringArray.h"
#include "STabCtrl.h"
#include "STreeCtrl.h"
#include "SdkStartup.h"

#include <commctrl.h>
#include <cstring>
#include <shellapi.h>

namespace {

// Remembered button-down windows: left, middle, right in the client area,
// then the same in the non-client area.
SWnd* g_buttonDown[6];

// Ties one button's down and up messages to the g_buttonDown slot that links them, and to the
// click message sent when both reach the same window.
struct ButtonMessage {
    UINT down;
    UINT up;
    int slot;
    UINT click;
};

// The order matters: slots 0 to 2 are left, middle and right in the same order as kButtonKeys and
// kButtonVirtualKeys, and slots 3 to 5 repeat it, because PreClicks finds a non-client slot as 3 +
// i.
const ButtonMessage kButtons[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, 0, SWM_LCLICK},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, 1, SWM_MCLICK},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, 2, SWM_RCLICK},
    {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, 3, SWM_NC_LCLICK},
    {WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, 4, SWM_NC_MCLICK},
    {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, 5, SWM_NC_RCLICK},
};

const WPARAM kButtonKeys[3] = {MK_LBUTTON, MK_MBUTTON, MK_RBUTTON};
const int kButtonVirtualKeys[3] = {VK_LBUTTON, VK_MBUTTON, VK_RBUTTON};

// TME_QUERY fills the structure with the tracking now in force. Only a client-area leave request
// for this very window counts; one for another window or for the non-client area does not.
bool IsTracking(HWND hwnd)
{
    TRACKMOUSEEVENT query = {sizeof(query), TME_QUERY, nullptr, 0};
    return TrackMouseEvent(&query) && query.hwndTrack == hwnd && (query.dwFlags & TME_LEAVE) &&
           !(query.dwFlags & TME_NONCLIENT);
}

// The cursor on the screen and in the sender's client area, as a mouse record.
MouseEventRecord CursorRecord(HWND sender, int code)
{
    // The position is read now, not taken from the notification, so a pointer that has moved on
    // since the click gives its later place.
    POINT screen;
    GetCursorPos(&screen);
    POINT client = screen;
    ScreenToClient(sender, &client);
    return {code, client.x, client.y, screen.x, screen.y};
}

// Builds the code field of MouseEventRecord from a button bit and a click kind: NM_RCLICK gives 4
// + 32 = 0x24, NM_DBLCLK gives 1 + 64 = 0x41. Any other notification gives 0.
int ListMouseCode(UINT code)
{
    switch (code) {
    case NM_CLICK: return 0x21;
    case NM_DBLCLK: return 0x41;
    case NM_RCLICK: return 0x24;
    case NM_RDBLCLK: return 0x44;
    default: return 0;
    }
}

}  // namespace

void ForgetButtonDownWindows()
{
    for (SWnd*& wnd : g_buttonDown)
        wnd = nullptr;
}

// A focus change ends every pending click, except the one whose own
// button-down moved the focus: a button, an edit or a combo box takes the
// focus (to itself or to a window inside it) when it is pressed, and that
// click must still arrive.
void ForgetButtonDownWindowsOnFocusChange(HWND gaining)
{
    for (SWnd*& wnd : g_buttonDown) {
        if (!wnd)
            continue;
        // A null gaining handle, or a remembered object that no longer has a window, matches
        // nothing, so its slot is cleared.
        HWND pressed = wnd->GetHandle();
        if (gaining && pressed && (gaining == pressed || IsChild(pressed, gaining)))
            continue;
        wnd = nullptr;
    }
}

// ---------------------------------------------------------------- mouse

void SWnd::PreClicks(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A click needs its down and its up on the same object. Pressing on A and releasing on B finds
    // A in the slot, sends nothing and empties it.
    for (const ButtonMessage& button : kButtons) {
        if (msg == button.down) {
            g_buttonDown[button.slot] = this;
            return;
        }
        if (msg != button.up)
            continue;
        // After a match the slot stays set; the next move with that button up clears it.
        if (g_buttonDown[button.slot] == this)
            SendMessage(button.click, 0, lParam);
        else
            g_buttonDown[button.slot] = nullptr;
        return;
    }
    if (msg == WM_MOUSEMOVE) {
        // A button released outside the program's windows never delivers its up message here, so
        // each move drops the slots whose button is no longer held.
        for (int i = 0; i < 3; i++)
            if (!(wParam & kButtonKeys[i]))
                g_buttonDown[i] = nullptr;
        // Enter is sent once per visit: m_leaveTracking, or tracking that is already running for
        // this window, holds it back on later moves. While this window has the capture, no enter
        // is sent at all.
        if (GetCapture() != m_hwnd && !m_leaveTracking && !IsTracking(m_hwnd)) {
            SendMessage(SWM_MOUSE_ENTER, wParam, lParam);
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hwnd, 0};
            // If the request fails the flag stays 0, so the next move sends enter again.
            m_leaveTracking = TrackMouseEvent(&track) ? 1 : 0;
        }
    } else if (msg == WM_NCMOUSEMOVE) {
        // The wParam of WM_NCMOUSEMOVE is a hit-test code, not a key state, so the buttons are
        // asked for directly; the high bit means held down.
        for (int i = 0; i < 3; i++)
            if (!(GetAsyncKeyState(kButtonVirtualKeys[i]) & 0x8000))
                g_buttonDown[3 + i] = nullptr;
    } else if (msg == WM_MOUSELEAVE) {
        // Windows ends the tracking when it delivers the leave, so the flag must fall for the next
        // move to report a new enter.
        m_leaveTracking = 0;
        SendMessage(SWM_MOUSE_LEAVE);
    }
}

void SWnd::PreDropFiles(HDROP drop)
{
    SStringArray paths;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; i++) {
        char path[MAX_PATH + 2] = "";
        if (!DragQueryFileA(drop, i, path, MAX_PATH))
            continue;
        SString entry(path);
        if (SDisk().IsFolder(path) && entry.GetLength() > 0 && entry.GetAt(entry.GetLength() - 1) != '\\')
            entry += '\\';
        paths.Add(entry);
    }
    // The list lives on this stack frame. A receiver that wants the paths later must copy them
    // before it returns.
    SendMessage(SWM_FILES_DROPPED, reinterpret_cast<WPARAM>(&paths), 0);
}

bool SWnd::PreSysKeyDown(WPARAM key, LRESULT* result)
{
    // Returning true lets the key go on to its normal handling. A pop-up passes its own keys on
    // untouched; for other windows only an answer of -1 from the enclosing pop-up swallows the
    // key.
    if (IsPopup())
        return true;
    HWND popup = GetPopupParent();
    if (!popup || SdkWindowProc(popup, SWM_SYSTEM_KEY, key, reinterpret_cast<LPARAM>(this)) != -1)
        return true;
    *result = 0;
    return false;
}

// ---------------------------------------------------------------- child notifications

void SWnd::PreCommand(WPARAM wParam, LPARAM lParam)
{
    HWND sender = reinterpret_cast<HWND>(lParam);
    SWnd* child = FromHandle(sender);
    // Only senders with an SWnd object are relayed, since the object is what the parent receives.
    if (!child)
        return;
    WPARAM object = reinterpret_cast<WPARAM>(child);
    WORD code = HIWORD(wParam);
    switch (child->m_controlType) {
    case SCT_BUTTON:
        if (code == BN_CLICKED)
            SendMessage(SCM_BUTTON + 1, object, 0);
        break;
    case SCT_CHECK:
        if (code == BN_CLICKED) {
            // The new state is set here before the parent hears of it, so the button must not
            // toggle itself: an automatic check box has already changed when BN_CLICKED arrives
            // and would be turned back. An indeterminate box becomes checked.
            LRESULT state = ::SendMessageA(sender, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
            ::SendMessageA(sender, BM_SETCHECK, state, 0);
            SendMessage(SCM_CHECK + 1, object, state);
        }
        break;
    case SCT_COMBO:
        if (code == CBN_SELCHANGE)
            SendMessage(SCM_COMBO + 1, object, 0);
        else if (code == CBN_EDITCHANGE)
            SendMessage(SCM_COMBO, object, 0);
        break;
    case SCT_EDIT:
        // Only a change in the focused edit is reported, so text set by the program while the
        // focus is elsewhere stays silent. The rich edit case below has no such test.
        if (code == EN_CHANGE && GetFocus() == sender)
            SendMessage(SCM_EDIT + 1, object, 0);
        break;
    case SCT_RADIO:
        if (code == BN_CLICKED) {
            // Selecting comes first, so the state read for the message is the one after the click.
            static_cast<SRadioCtrl*>(child)->Select();
            SendMessage(SCM_RADIO + 1, object, ::SendMessageA(sender, BM_GETCHECK, 0, 0) == BST_CHECKED);
        }
        break;
    case SCT_RICHEDIT:
        if (code == EN_CHANGE)
            SendMessage(SCM_RICHEDIT + 1, object, 0);
        break;
    default:
        break;
    }
}

// Returns false when *result holds the answer to the notification, and true when normal handling
// should go on, in which case *result is left alone.
bool SWnd::PreNotify(NMHDR* header, LRESULT* result)
{
    if (!header)
        return true;
    // This comes before the sender lookup because the tip window is created directly, without an
    // SWnd. The tools are added with a text callback, so the tip asks here for its text; the width
    // limit makes long text wrap.
    if (header->code == TTN_GETDISPINFOA) {
        ::SendMessageA(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 300);
        // The tip reads the text through this pointer after the return, so it must point into the
        // member and not into a local copy.
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = m_tooltipText.GetBuffer();
        *result = 0;
        return false;
    }
    SWnd* sender = FromHandle(header->hwndFrom);
    if (!sender)
        return true;
    WPARAM object = reinterpret_cast<WPARAM>(sender);
    switch (sender->m_controlType) {
    case SCT_CONTROLBAR:
        if (header->code == RBN_AUTOSIZE)
            SendMessage(SCM_CONTROLBAR, object, 0);
        return true;
    case SCT_EXLIST:
        return PreListNotify(sender, header, result);
    case SCT_TAB:
        if (header->code == TCN_SELCHANGE) {
            int selection = static_cast<int>(::SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
            // The pages are switched before the parent is told, so its handler already sees the
            // new page.
            static_cast<STabCtrl*>(sender)->ShowPages(selection);
            SendMessage(SCM_TAB + 1, object, selection);
        }
        return true;
    case SCT_TREE:
        return PreTreeNotify(sender, header, result);
    default:
        return true;
    }
}

bool SWnd::PreListNotify(SWnd* sender, NMHDR* header, LRESULT* result)
{
    WPARAM object = reinterpret_cast<WPARAM>(sender);
    HWND list = header->hwndFrom;
    switch (header->code) {
    case LVN_KEYDOWN:
        SendMessage(SCM_EXLIST, object, reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
        return true;
    case LVN_COLUMNCLICK:
        SendMessage(SCM_EXLIST + 4, object, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        return true;
    case LVN_BEGINLABELEDITA:
        // A non-zero answer from the parent refuses the edit, and TRUE is how the list view is
        // told to cancel it.
        if (SendMessage(SCM_EXLIST + 5, object, reinterpret_cast<NMLVDISPINFOA*>(header)->item.iItem) == 0)
            return true;
        *result = TRUE;
        return false;
    case LVN_ENDLABELEDITA: {
        LVITEMA* item = &reinterpret_cast<NMLVDISPINFOA*>(header)->item;
        // A null text means the edit was cancelled, which has its own message. Otherwise the
        // parent's zero accepts the new label: the comparison turns it into the TRUE that the
        // control expects.
        if (!item->pszText) {
            SendMessage(SCM_EXLIST + 7, object, reinterpret_cast<LPARAM>(item));
            return true;
        }
        *result = SendMessage(SCM_EXLIST + 6, object, reinterpret_cast<LPARAM>(item)) == 0;
        return false;
    }
    case LVN_ITEMCHANGED: {
        int index = reinterpret_cast<NMLISTVIEW*>(header)->iItem;
        if (index != -1) {
            UINT state = static_cast<UINT>(::SendMessageA(list, LVM_GETITEMSTATE, index, LVIS_FOCUSED | LVIS_SELECTED));
            // An item left with the focus but no selection loses the focus too and is reported as
            // -1, no item. Clearing it raises LVN_ITEMCHANGED again inside this call; the focus
            // bit is gone by then, so it goes no deeper.
            if ((state & LVIS_FOCUSED) && !(state & LVIS_SELECTED)) {
                LVITEMA clear = {};
                clear.stateMask = LVIS_FOCUSED;
                ::SendMessageA(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&clear));
                index = -1;
            }
        }
        SendMessage(SCM_EXLIST + 2, object, index);
        return true;
    }
    case NM_CLICK:
    case NM_RCLICK:
    case NM_RDBLCLK:
    case NM_DBLCLK: {
        MouseEventRecord record = CursorRecord(list, ListMouseCode(header->code));
        // The record is on the stack and holds only during the send. A double click sends this
        // message first and then, if it hit an item, the separate one with the index.
        SendMessage(SCM_EXLIST + 1, object, reinterpret_cast<LPARAM>(&record));
        if (header->code != NM_DBLCLK)
            return true;
        LVHITTESTINFO hit = {};
        hit.pt = {record.clientX, record.clientY};
        int index = static_cast<int>(::SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        // The hit test gives -1 on empty space, so a double click there sends only the mouse
        // record.
        if (index >= 0)
            SendMessage(SCM_EXLIST + 3, object, index);
        return true;
    }
    default:
        return true;
    }
}

bool SWnd::PreTreeNotify(SWnd* sender, NMHDR* header, LRESULT* result)
{
    WPARAM object = reinterpret_cast<WPARAM>(sender);
    HWND tree = header->hwndFrom;
    switch (header->code) {
    case TVN_BEGINLABELEDITA:
        // Label edits follow the list view's rules: non-zero refuses the start, a null text at the
        // end means cancelled, and zero accepts the new text.
        if (SendMessage(SCM_TREE + 6, object,
                        reinterpret_cast<LPARAM>(&reinterpret_cast<NMTVDISPINFOA*>(header)->item)) == 0)
            return true;
        *result = TRUE;
        return false;
    case TVN_ENDLABELEDITA: {
        TVITEMA* item = &reinterpret_cast<NMTVDISPINFOA*>(header)->item;
        if (!item->pszText) {
            SendMessage(SCM_TREE + 8, object, reinterpret_cast<LPARAM>(item));
            return true;
        }
        *result = SendMessage(SCM_TREE + 7, object, reinterpret_cast<LPARAM>(item)) == 0;
        return false;
    }
    case TVN_ITEMEXPANDEDA: {
        HTREEITEM item = reinterpret_cast<NMTREEVIEWA*>(header)->itemNew.hItem;
        STreeCtrl* control = static_cast<STreeCtrl*>(sender);
        // An explorer tree updates itself before the parent hears of the expansion.
        if (control->IsExplorer())
            control->OnItemExpanded(item, control->IsExpanded(item));
        SendMessage(SCM_TREE + 5, object, reinterpret_cast<LPARAM>(item));
        return true;
    }
    case TVN_SELCHANGEDA:
        SendMessage(SCM_TREE + 2, object, ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        return true;
    case TVN_DELETEITEMA: {
        LPARAM caret = ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        LPARAM root = ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        // Selection 0 is sent only if the caret is on an item without a parent and the first root
        // has no sibling. With two roots left nothing is sent here.
        bool topLevel = caret && !::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, caret);
        bool lastRoot = root && !::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, root);
        if (topLevel && lastRoot)
            SendMessage(SCM_TREE + 2, object, 0);
        return true;
    }
    case NM_CLICK:
    case NM_DBLCLK:
    case NM_RCLICK:
    case NM_RDBLCLK: {
        MouseEventRecord record = CursorRecord(tree, ListMouseCode(header->code));
        SendMessage(SCM_TREE + 1, object, reinterpret_cast<LPARAM>(&record));
        if (header->code != NM_DBLCLK)
            return true;
        LPARAM caret = ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
        RECT rect = {};
        memcpy(&rect, &caret, sizeof(caret));
        POINT at = {record.clientX, record.clientY};
        // The caret may be far from the pointer, so the double click counts only inside the caret
        // item's row. FALSE asks for the whole row and not just its text; the call fails for an
        // item that is not visible.
        if (caret && ::SendMessageA(tree, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&rect)) &&
            PtInRect(&rect, at)) {
            SendMessage(SCM_TREE + 3, object, caret);
            sender->m_focusBack = 1;
        }
        return true;
    }
    default:
        return true;
    }
}
