// The message flow of SWnd: the common pre-handler, the default handling and
// modal operation.
#include "SWnd.h"

#include "MessageLoop.h"
#include "SListCtrl.h"
#include "SThreadWindows.h"
#include "SdkStartup.h"

#include <commctrl.h>

// Runs ahead of OnMessage. True lets the message go on to it; false ends the message, with the
// answer in *result where the case sets one. The parameters come as pointers because a step may
// replace them: the erase step puts the DC to draw into in lParam.
bool SWnd::OnPreMessage(UINT msg, WPARAM* wParam, LPARAM* lParam, LRESULT* result)
{
    switch (msg) {
    case SWM_CREATED:
        return PreCreated();
    case WM_DESTROY:
        return PreDestroy();
    case WM_SIZE:
        PreSize(*wParam);
        return true;
    case WM_SETFOCUS:
        return PreSetFocus(reinterpret_cast<HWND>(*wParam), result);
    case WM_KILLFOCUS:
        ForgetButtonDownWindowsOnFocusChange(reinterpret_cast<HWND>(*wParam));
        // Only the caret itself goes; m_caretWanted is left alone, so PreSetFocus can make the
        // caret again when the focus returns.
        if (m_caretCreated) {
            ::DestroyCaret();
            m_caretCreated = 0;
        }
        return true;
    case WM_CLOSE:
        return PreClose(result);
    case WM_ERASEBKGND:
        return PreEraseBackground(*wParam, lParam);
    case WM_SETCURSOR:
        return PreSetCursor(result);
    case WM_GETMINMAXINFO:
        PreMinMaxInfo(reinterpret_cast<MINMAXINFO*>(*lParam));
        return true;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(*wParam);
        return true;
    case WM_GETFONT:
        // OnMessage still sees the request, but its answer is dropped in favour of the font
        // remembered from WM_SETFONT.
        OnMessage(msg, *wParam, *lParam);
        *result = reinterpret_cast<LRESULT>(m_font);
        return false;
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        // List controls are asked first; only what they do not take is tried as a menu item.
        if (SListCtrl::HandleOwnerDraw(msg, *lParam, result))
            return false;
        return PreMenuItem(msg, *lParam, result);
    case WM_NOTIFY:
        return PreNotify(reinterpret_cast<NMHDR*>(*lParam), result);
    case WM_STYLECHANGED:
        UpdateBorderFlags();
        return true;
    case WM_DROPFILES:
        PreDropFiles(reinterpret_cast<HDROP>(*wParam));
        return true;
    case WM_KEYDOWN:
        return PreKeyDown(*wParam);
    case WM_CHAR:
        // Keeps the Tab character from reaching an edit control as text; other controls still get
        // it.
        return !(*wParam == '\t' && m_controlType == SCT_EDIT);
    case WM_SYSKEYDOWN:
        return PreSysKeyDown(*wParam, result);
    case WM_COMMAND:
        PreCommand(*wParam, *lParam);
        return true;
    case WM_INITMENUPOPUP:
        ::SetCursor(GetSystemCursorHandle(0));
        return true;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return PreCtlColor(msg, *wParam, *lParam, result);
    case SWM_CHANNEL_BEGIN:
    case SWM_CHANNEL_GROUP:
    case SWM_CHANNEL_END:
        return PreChannel(msg, *wParam, *lParam, result);
    case SWM_PARENT_RESIZED:
        ApplyAnchor();
        return true;
    case SWM_MOUSE_ENTER:
    case SWM_MOUSE_LEAVE:
        PreHover(msg, *wParam);
        return true;
    default:
        break;
    }
    // The two leave messages need naming because their numbers lie outside both ranges:
    // WM_NCMOUSELEAVE is 0x2A2 and WM_MOUSELEAVE 0x2A3, while the non-client range ends at 0xAD.
    if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK) ||
        msg == WM_MOUSELEAVE || msg == WM_NCMOUSELEAVE)
        return PreMouse(msg, *wParam, *lParam);
    return true;
}

bool SWnd::PreCreated()
{
    m_eraseDepth = 0;
    if (m_controlType == SCT_PLAIN)
        SetBackColor(GetSysColor(COLOR_BTNFACE));
    // The window is made hidden and shown only after this step, which paints
    // it whole: a redraw asked for here would only cost the creation time (a
    // native static control repaints at once, under Wine a third of a
    // millisecond even while hidden).
    HFONT font = m_creationFont ? m_creationFont : GetDefaultControlFont();
    // The creation font is used once; later changes come through WM_SETFONT, which stores the font
    // in m_font.
    m_creationFont = nullptr;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), IsVisible() ? TRUE : FALSE);
    m_cursorVisible = 1;
    m_cursor = nullptr;
    // Read from the window itself, so that one created maximized or minimized reports SWM_RESTORED
    // when it first returns to normal size.
    m_normalState = !IsIconic(m_hwnd) && !IsZoomed(m_hwnd);
    m_focusBack = 0;
    return true;
}

bool SWnd::PreDestroy()
{
    EndModalCancel();
    if (m_caretCreated)
        ::DestroyCaret();
    m_caretCreated = 0;
    // The menu bar belongs to whoever attached it: Windows must not destroy it
    // with the window.
    if (!(GetStyle() & WS_CHILD) && ::GetMenu(m_hwnd))
        ::SetMenu(m_hwnd, nullptr);
    return true;
}

// Windows sends SIZE_RESTORED for ordinary resizing too, so m_normalState filters it. Dragging
// from 800 to 820 wide sends no notice, while the first restored size after maximizing sends one
// SWM_RESTORED and sets the flag again.
void SWnd::PreSize(WPARAM type)
{
    if (type == SIZE_MAXIMIZED) {
        m_normalState = 0;
        SendMessage(SWM_MAXIMIZED);
    } else if (type == SIZE_MINIMIZED) {
        m_normalState = 0;
        SendMessage(SWM_MINIMIZED);
    } else if (type == SIZE_RESTORED && !m_normalState) {
        m_normalState = 1;
        SendMessage(SWM_RESTORED);
    }
}

bool SWnd::PreSetFocus(HWND lost, LRESULT* result)
{
    if (m_focusBack) {
        // Cleared before the focus is handed back, because SetFocus sends its messages at once and
        // a nested WM_SETFOCUS must not bounce again.
        m_focusBack = 0;
        ::SetFocus(lost);
        *result = 0;
        return false;
    }
    if (m_caretWanted) {
        if (m_caretCreated)
            ::DestroyCaret();
        m_caretCreated = 0;
        PlaceCaret();
    }
    return true;
}

// A modal window is hidden instead of destroyed, so its handle stays valid while DoModal finishes.
// Any other window goes on to the normal close.
bool SWnd::PreClose(LRESULT* result)
{
    if (!m_modal)
        return true;
    SendSelf(SWM_MODAL_ESCAPE, 0, 0);
    // The window is hidden below whatever the Escape handling answered: a
    // loop left running would wait on a window nobody can reach.
    EndModalCancel();
    // The owner is enabled before the window hides: Windows does not activate a disabled window
    // and would pass the activation elsewhere.
    if (SWnd* outer = FromHandle(GetOutermostPopupParent(true)))
        outer->Enable(true);
    ::ShowWindow(m_hwnd, SW_HIDE);
    *result = 0;
    return false;
}

// Windows asks the parent for a control's colours; this passes the question to the control named
// in lParam. A null brush, or a child that is no SWnd, leaves the default colours.
bool SWnd::PreCtlColor(UINT msg, WPARAM dc, LPARAM child, LRESULT* result)
{
    SWnd* control = FromHandle(reinterpret_cast<HWND>(child));
    if (!control)
        return true;
    HDC hdc = reinterpret_cast<HDC>(dc);
    HBRUSH brush = nullptr;
    switch (msg) {
    case WM_CTLCOLORDLG: brush = control->OnCtlColorDlg(hdc); break;
    case WM_CTLCOLORBTN: brush = control->OnCtlColorBtn(hdc); break;
    case WM_CTLCOLOREDIT: brush = control->OnCtlColorEdit(hdc); break;
    case WM_CTLCOLORLISTBOX: brush = control->OnCtlColorListBox(hdc); break;
    case WM_CTLCOLORSCROLLBAR: brush = control->OnCtlColorScrollBar(hdc); break;
    case WM_CTLCOLORSTATIC: brush = control->OnCtlColorStatic(hdc); break;
    default: break;
    }
    if (!brush)
        return true;
    *result = reinterpret_cast<LRESULT>(brush);
    return false;
}

bool SWnd::PreMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    PreClicks(msg, wParam, lParam);
    if (m_hotAreasOn)
        PreHotAreas(msg, lParam);
    if (m_moveWithMouse || m_dragging)
        PreDrag(msg, lParam);
    // Only the left button changes the pressed look, and only with hover tracking on. PreHover
    // clears a stale press when the mouse comes back with the button up.
    if (m_hoverTracking && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)) {
        m_pressed = msg == WM_LBUTTONDOWN;
        Redraw();
    }
    return true;
}

// ---------------------------------------------------------------- default handling

LRESULT SWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        return DefaultDestroy(msg, wParam, lParam);
    case WM_MOVE:
    case WM_SIZE:
        return DefaultMoveSize(msg, wParam, lParam);
    case WM_ERASEBKGND:
        // This must stay the same test as in PreEraseBackground: that step prepares the buffer and
        // counts the depth which DefaultEraseBackground then undoes.
        if (m_oldProc && !m_paintWhenSubclassed)
            return CallDefault(msg, wParam, lParam);
        return DefaultEraseBackground(wParam, lParam);
    case WM_HSCROLL:
    case WM_VSCROLL:
        return DefaultScroll(msg, wParam, lParam);
    case WM_MENUCOMMAND:
        DefaultMenuCommand(wParam, lParam);
        return CallDefault(msg, wParam, lParam);
    case WM_ENTERSIZEMOVE:
        // While this is set, PaintBackground also clips out native controls such as buttons and
        // edits. It is cleared before the full redraw at the end, which therefore paints under
        // them again.
        m_inSizeMove = 1;
        return CallDefault(msg, wParam, lParam);
    case WM_EXITSIZEMOVE:
        m_inSizeMove = 0;
        Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return CallDefault(msg, wParam, lParam);
    case SWM_CREATED:
        return m_oldProc ? CallDefault(msg, wParam, lParam) : 0;
    case SWM_MODAL_START:
        // Zero lets DoModal go on to its loop; a handler that returns anything else calls the
        // modal run off.
        return 0;
    case SWM_MODAL_ENTER:
        EndModalOk();
        return CallDefault(msg, wParam, lParam);
    case SWM_MODAL_ESCAPE:
        EndModalCancel();
        return CallDefault(msg, wParam, lParam);
    default:
        return CallDefault(msg, wParam, lParam);
    }
}

// The order matters: the default handling runs while m_oldProc is still known, and the handle is
// cleared last because WakeModalLoop needs it to find the thread.
LRESULT SWnd::DefaultDestroy(UINT msg, WPARAM wParam, LPARAM lParam)
{
    UpdateShape();
    LRESULT result = CallDefault(msg, wParam, lParam);
    // The control's own procedure must see WM_NCDESTROY to free what it
    // holds; this object no longer answers for the window.
    if (m_oldProc)
        SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
    m_oldProc = nullptr;
    if (m_modal)
        WakeModalLoop();
    m_hwnd = nullptr;
    return result;
}

// The window handles its own move or size first, then tells its descendants. On SWM_PARENT_RESIZED
// they apply their anchors in OnPreMessage.
LRESULT SWnd::DefaultMoveSize(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CallDefault(msg, wParam, lParam);
    SArray<SWnd*> descendants;
    GetChildren(&descendants, nullptr, true);
    UINT notice = msg == WM_MOVE ? SWM_PARENT_MOVED : SWM_PARENT_RESIZED;
    HWND self = m_hwnd;
    for (int i = 0; i < descendants.GetCount(); i++) {
        // A handler may have destroyed a later window of the snapshot.
        SWnd* child = descendants.Get(i);
        if (FromHandle(child->GetHandle()) == child)
            ::SendMessageA(child->GetHandle(), notice, wParam, reinterpret_cast<LPARAM>(self));
    }
    return result;
}

// ---------------------------------------------------------------- modal operation

void SWnd::EndModal(int result)
{
    // Only the first call of a run counts: it clears m_modal, so a later one cannot overwrite the
    // result.
    if (!m_modal)
        return;
    m_modalResult = result;
    m_modal = 0;
    WakeModalLoop();
}

void SWnd::WakeModalLoop() const
{
    // WM_NULL has no effect of its own; it gets a loop that is waiting for a message to return and
    // look at its state. It is posted to the thread that owns the window, which need not be the
    // calling one.
    if (m_hwnd)
        PostThreadMessageA(GetWindowThreadProcessId(m_hwnd, nullptr), WM_NULL, 0, 0);
}

void SWnd::SetModalKeyOptions(bool enter, bool escape)
{
    m_enterOption = enter;
    m_escapeOption = escape;
}

// Gathers candidates only; DoModal decides which are really disabled. With appModal these are the
// other top-level windows and their descendants, less the excluded and keep-enabled ones,
// otherwise just the owner and its descendants. The owner handle may come back null.
void SWnd::CollectModalDisabled(bool appModal, const SArray<SWnd*>* excluded, SArray<SWnd*>* list, HWND* owner)
{
    SArray<SWnd*> skipSelf;
    skipSelf.Add(this);
    if (appModal) {
        SWnd* foreground = FromHandle(GetForegroundWindow());
        *owner = foreground ? foreground->m_hwnd : nullptr;
        SArray<SWnd*> topLevel;
        GetTopLevelWindows(this, &topLevel);
        for (int i = 0; i < topLevel.GetCount(); i++) {
            SWnd* wnd = topLevel.Get(i);
            if (wnd == this || wnd->m_keepEnabled || (excluded && excluded->Find(wnd) >= 0))
                continue;
            list->Add(wnd);
            wnd->GetChildren(list, &skipSelf, true);
        }
        return;
    }
    *owner = GetPopupParent(true);
    SWnd* ownerWnd = FromHandle(*owner);
    if (!ownerWnd)
        return;
    list->Add(ownerWnd);
    ownerWnd->GetChildren(list, &skipSelf, true);
}

void SWnd::BringOwnerBack(HWND owner)
{
    if (!owner || !IsWindowVisible(owner))
        return;
    // Switching the topmost state over and back lifts the owner above the windows of its own class
    // and leaves the state as it was: a normal window becomes topmost, then normal again.
    bool topmost = (GetWindowLongPtrA(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    ::SetWindowPos(owner, topmost ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, flags);
    ::SetWindowPos(owner, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    ::ShowWindow(owner, SW_SHOW);
    ::SetFocus(owner);
    SetForegroundWindow(owner);
}

// Disables the other windows, runs the loop until EndModal or WM_QUIT, then undoes the disabling.
// A child window or one without a handle returns 0 at once, with nothing disabled.
int SWnd::DoModal(WPARAM startValue, LPARAM startParam, bool appModal, const SArray<SWnd*>* excluded,
                  bool hideAtEnd)
{
    if (!m_hwnd || (GetStyle() & WS_CHILD))
        return 0;
    SArray<SWnd*> candidates;
    HWND owner = nullptr;
    CollectModalDisabled(appModal, excluded, &candidates, &owner);
    SArray<HWND> disabled;
    for (int i = 0; i < candidates.GetCount(); i++) {
        HWND hwnd = candidates.Get(i)->m_hwnd;
        // Windows already disabled are not recorded, so they stay disabled afterwards. If an outer
        // dialog has disabled the main window, an inner one skips it and does not enable it too
        // early. The Find test drops windows collected twice.
        if (!hwnd || (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) || !IsWindowEnabled(hwnd) ||
            disabled.Find(hwnd) >= 0)
            continue;
        EnableWindow(hwnd, FALSE);
        disabled.Add(hwnd);
    }
    m_modalResult = 0;
    // Set before SWM_MODAL_START, so that an EndModal called by its handler is accepted and its
    // result kept.
    m_modal = 1;
    if (SendSelf(SWM_MODAL_START, startValue, startParam) != 0) {
        m_modal = 0;
    } else {
        if (!IsWindowVisible(m_hwnd))
            ::ShowWindow(m_hwnd, SW_SHOW);
        BYTE blocking = 1;
        RunModalLoop(this, &blocking);
        // A WM_QUIT ends the loop without EndModal: the window must not stay
        // modal after its loop is gone, and its result must not read as the
        // 0 that many windows answer for OK.
        if (m_modal && m_hwnd)
            m_modalResult = -1;
        m_modal = 0;
        if (hideAtEnd && m_hwnd && IsWindowVisible(m_hwnd)) {
            // Enabled ahead of the general loop below, so that the owner can take the activation
            // when this window hides.
            if (owner)
                EnableWindow(owner, TRUE);
            ::ShowWindow(m_hwnd, SW_HIDE);
        }
    }
    // A window may have been destroyed during the run, hence the check. This comes before
    // BringOwnerBack because a disabled owner could not take the focus.
    for (int i = 0; i < disabled.GetCount(); i++)
        if (IsWindow(disabled.Get(i)))
            EnableWindow(disabled.Get(i), TRUE);
    BringOwnerBack(owner);
    return m_modalResult;
}
