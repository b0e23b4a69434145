/*
 * Wraps the common toolbar control and places a hidden child window, inner, between it and the
 * real parent. The toolbar sends its notifications to inner, which passes button clicks on as
 * SCM_TOOLBAR and menu messages as SCM_MENU. Inner also follows the cursor on a timer while a
 * button's menu is open, so that moving to another button closes that menu. trackedButton and
 * menuSwitched carry this state between the timer and the end of the menu loop.
 */
#include "SToolBarCtrl.h"

#include "SMenu.h"
#include "SdkInstance.h"

// A trackedButton of -1 means that no button's menu is being tracked.
SToolBarCtrl::SToolBarCtrl() : imageList(nullptr), autoSize(false), trackedButton(-1), menuSwitched(false)
{
    m_controlType = SCT_TOOLBAR;
}

// Destroys the windows here, while the object is still a SToolBarCtrl, so that WM_DESTROY can
// still reach this class's OnMessage.
SToolBarCtrl::~SToolBarCtrl()
{
    inner.Destroy();
    Destroy();
}

bool SToolBarCtrl::Create(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    if (!(style & WS_POPUP))
        style |= WS_CHILD;
    style |= CCS_NODIVIDER;
    // The flat look is set after creation, as the control draws badly when
    // it is created flat.
    bool flat = (style & TBSTYLE_FLAT) != 0;
    style &= ~DWORD(TBSTYLE_FLAT);
    if (!CreateNative(TOOLBARCLASSNAMEA, "", style, exStyle, rect, parent, id, 0, GetInstanceHandle()))
        return false;
    if (flat)
        SetStyle(GetStyle() | TBSTYLE_FLAT);
    return true;
}

// Runs on SWM_CREATED. Inner lacks WS_VISIBLE and so never shows by itself; it must exist before
// TB_SETPARENT can name it as the receiver of notifications.
void SToolBarCtrl::OnCreated()
{
    inner.Create(WS_CHILD, "", 0, nullptr, m_hwnd, nullptr, 0, GetInstanceHandle());
    inner.toolBar = this;
    // Selects ANSI notifications, in line with the ANSI text messages used below.
    SendMessage(CCM_SETUNICODEFORMAT, FALSE);
    SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(inner.GetHandle()));
    // With tooltips the texts serve as tips and are not drawn on the buttons.
    if (GetStyle() & TBSTYLE_TOOLTIPS)
        SendMessage(TB_SETMAXTEXTROWS, 0);
}

LRESULT SToolBarCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        OnCreated();
        break;
    case SWM_PARENT_RESIZED: {
        SWnd* parent = FromHandle(GetParent());
        // Inside a control bar the toolbar does not size itself, even with autoSize set.
        if (autoSize && !(parent && parent->GetControlType() == SCT_CONTROLBAR))
            SendMessage(TB_AUTOSIZE);
        break;
    }
    case WM_DESTROY:
        inner.ShowWindow(SW_HIDE);
        inner.Destroy();
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

void SToolBarCtrl::EnableButton(int id, bool enable)
{
    SendMessage(TB_ENABLEBUTTON, WPARAM(id), MAKELPARAM(enable ? TRUE : FALSE, 0));
}

bool SToolBarCtrl::IsButtonEnabled(int id) const
{
    return SendMessage(TB_ISBUTTONENABLED, WPARAM(id), 0) != 0;
}

bool SToolBarCtrl::AddButton(int image, int id, const char* text, BYTE style, BYTE state, INT_PTR data)
{
    TBBUTTON button = {};
    button.iBitmap = image;
    button.idCommand = id;
    button.fsState = state;
    button.fsStyle = style;
    button.dwData = DWORD_PTR(data);
    button.iString = reinterpret_cast<INT_PTR>(text);
    return AddButtons(&button, 1);
}

// An empty request succeeds without a message, even with null buttons; a negative count or a
// missing window fails.
bool SToolBarCtrl::AddButtons(const TBBUTTON* buttons, int count)
{
    if (!m_hwnd || count < 0)
        return false;
    if (count == 0)
        return true;
    if (!buttons)
        return false;
    // The control needs the structure size before buttons are added, as it tells the TBBUTTON
    // layout from it.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return SendMessage(TB_ADDBUTTONSA, WPARAM(count), reinterpret_cast<LPARAM>(buttons)) != 0;
}

bool SToolBarCtrl::AddSeparator(int id, int width)
{
    // For a separator the control reads the image field as a width in pixels, hence width in the
    // place of image.
    return AddButton(width, id, nullptr, TBSTYLE_SEP, TBSTATE_ENABLED, 0);
}

void SToolBarCtrl::RemoveAllButtons()
{
    while (GetButtonCount() > 0) {
        // Index 0 is deleted each time as the rest move down; stopping on a refusal prevents an
        // endless loop.
        if (!SendMessage(TB_DELETEBUTTON, 0))
            break;
    }
}

bool SToolBarCtrl::DeleteButton(int index)
{
    return m_hwnd && SendMessage(TB_DELETEBUTTON, WPARAM(index)) != 0;
}

bool SToolBarCtrl::MoveButton(int index, int newIndex)
{
    return m_hwnd && SendMessage(TB_MOVEBUTTON, WPARAM(index), LPARAM(newIndex)) != 0;
}

int SToolBarCtrl::GetButtonCount() const
{
    return m_hwnd ? int(SendMessage(TB_BUTTONCOUNT)) : 0;
}

int SToolBarCtrl::GetButtonId(int index) const
{
    TBBUTTON button = {};
    if (!m_hwnd || index < 0 || !SendMessage(TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&button)))
        return -1;
    return button.idCommand;
}

SString SToolBarCtrl::GetButtonText(int id) const
{
    SString text("");
    if (!m_hwnd)
        return text;
    // The first call, without a buffer, only asks for the length, which excludes the terminator:
    // "Open" gives 4, so 5 bytes are reserved. A failure gives -1 and ends in an empty text.
    LRESULT length = SendMessage(TB_GETBUTTONTEXTA, WPARAM(id), 0);
    if (length <= 0)
        return text;
    SArray<char> buffer;
    buffer.Resize(int(length) + 1, false);
    LRESULT got = SendMessage(TB_GETBUTTONTEXTA, WPARAM(id), reinterpret_cast<LPARAM>(buffer.GetBuffer()));
    if (got > 0 && got <= length)
        text.Set(buffer.GetBuffer(), int(got));
    return text;
}

bool SToolBarCtrl::IsButtonChecked(int id) const
{
    return m_hwnd && SendMessage(TB_ISBUTTONCHECKED, WPARAM(id)) != 0;
}

bool SToolBarCtrl::SetImageList(HIMAGELIST list)
{
    imageList = list;
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    int cx = 0, cy = 0;
    // A null list is still handed to the control, but the result is false and the bitmap size
    // stays as it was.
    if (!list || !ImageList_GetIconSize(list, &cx, &cy))
        return false;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(cx, cy));
    return true;
}

void SToolBarCtrl::SetTransparent(bool on)
{
    DWORD style = GetStyle();
    DWORD wanted = on ? (style | TBSTYLE_TRANSPARENT) : (style & ~DWORD(TBSTYLE_TRANSPARENT));
    if (wanted != style)
        SetStyle(wanted);
}

SIZE SToolBarCtrl::GetMaxSize() const
{
    SIZE size = {0, 0};
    if (m_hwnd)
        SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    return size;
}

// Switches tracking to another button. Going from button 1 to 3 makes 3 hot, stops the timer, sets
// menuSwitched, stores 3 and ends the open menu. Outside tracking it does nothing, and on the same
// button it only renews the hot item.
void SToolBarCtrl::HotTrackMenu(int index)
{
    if (trackedButton == -1)
        return;
    SendMessage(TB_SETHOTITEM, WPARAM(index));
    if (index == trackedButton)
        return;
    inner.KillTimer(1);
    // Both fields are set before EndMenu because the WM_EXITMENULOOP handler reads the flag to
    // tell a switch from a real end.
    menuSwitched = true;
    trackedButton = index;
    EndMenu();
}

LRESULT SToolBarCtrl::_SWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND: {
        SWnd* sender = FromHandle(reinterpret_cast<HWND>(lParam));
        HWND target = toolBar ? toolBar->GetParent() : nullptr;
        // Only commands sent by a toolbar are passed on, with the toolbar object in wParam and the
        // button's command id in lParam.
        if (sender && sender->GetControlType() == SCT_TOOLBAR && target)
            ::SendMessageA(target, SCM_TOOLBAR, reinterpret_cast<WPARAM>(toolBar), LPARAM(LOWORD(wParam)));
        break;
    }
    case WM_TIMER: {
        if (!toolBar)
            break;
        POINT point = {};
        ::GetCursorPos(&point);
        // TB_GETITEMRECT answers in toolbar client coordinates, so the cursor is converted first.
        // It fails for hidden buttons, which are skipped.
        toolBar->ScreenToClient(&point);
        int count = toolBar->GetButtonCount();
        for (int i = 0; i < count; ++i) {
            RECT rect = {};
            if (toolBar->SendMessage(TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rect)) &&
                PtInRect(&rect, point)) {
                toolBar->HotTrackMenu(i);
                break;
            }
        }
        break;
    }
    case WM_EXITMENULOOP:
        if (!toolBar)
            break;
        // After a switch the flag is used up and trackedButton keeps the new button; otherwise the
        // menu simply closed and tracking ends.
        if (toolBar->menuSwitched)
            toolBar->menuSwitched = false;
        else
            toolBar->trackedButton = -1;
        break;
    case SCM_MENU: {
        SMenu* menu = reinterpret_cast<SMenu*>(wParam);
        // Passed on only to an owner other than this window, as sending to itself would recurse
        // without end.
        if (menu && menu->GetOwnerWindow() && menu->GetOwnerWindow() != m_hwnd)
            ::SendMessageA(menu->GetOwnerWindow(), SCM_MENU, wParam, lParam);
        break;
    }
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
