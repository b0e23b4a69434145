/*
 * Makes, destroys and relates Win32 windows owned by SWnd objects, and feeds their messages to
 * those objects. The creation calls end in CreateWindowObject, which makes the window hidden,
 * enters the object in the thread's window table and then announces SWM_CREATED. From then on
 * SdkWindowProc can find the object by its handle and offer messages to OnPreMessage and
 * OnMessage. m_hwnd is the shared state: null means no window, and the wrappers test it before
 * calling Win32. The window classes must be registered before a window of the SDK's own classes is
 * created.
 */
#include "SWnd.h"

#include "SImage.h"
#include "SMessageBox.h"
#include "SThreadWindows.h"
#include "SWndTooltip.h"
#include "SdkStartup.h"

const char kSdkWindowClass[] = "MIVOKA";
const char kSdkWindowClass2[] = "MIVOKA2";

LRESULT CALLBACK SdkWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Messages sent inside CreateWindowExA, such as WM_NCCREATE, come before the object is in the
    // table, so they take the DefWindowProcA path.
    SWnd* wnd = FindWindowObject(hwnd);
    if (!wnd)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    if (wnd->OnPreMessage(msg, &wParam, &lParam, &result)) {
        result = wnd->OnMessage(msg, wParam, lParam);
        // The entry goes after the handlers have run, so they can still look the object up during
        // WM_DESTROY. Later messages such as WM_NCDESTROY find no object.
        if (msg == WM_DESTROY)
            RemoveWindowFromTable(wnd);
    }
    return result;
}

bool RegisterWindowClasses(HICON smallIcon, HICON largeIcon)
{
    ForgetButtonDownWindows();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    // Without CS_DBLCLKS Windows sends no double-click messages. The two redraw styles invalidate
    // the whole client area when its size changes.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = SdkWindowProc;
    wc.hInstance = GetInstanceHandle();
    wc.hIcon = largeIcon;
    wc.hIconSm = smallIcon;
    wc.hCursor = GetSystemCursorHandle(0);
    wc.lpszClassName = kSdkWindowClass;
    bool first = RegisterClassExA(&wc) != 0;
    wc.style |= CS_NOCLOSE;
    wc.lpszClassName = kSdkWindowClass2;
    // The second registration is tried even if the first failed, and one that succeeded stays in
    // place when the other fails. Calling again without UnregisterWindowClasses gives false, since
    // the names are already taken.
    bool second = RegisterClassExA(&wc) != 0;
    return first && second;
}

// Windows refuses to unregister a class that still has windows, so destroy them first; a refusal
// is not reported.
void UnregisterWindowClasses()
{
    UnregisterClassA(kSdkWindowClass2, GetInstanceHandle());
    UnregisterClassA(kSdkWindowClass, GetInstanceHandle());
}

// ---------------------------------------------------------------- construction

SWnd::SWnd()
    : m_controlType(SCT_PLAIN),
      m_hwnd(nullptr),
      m_threadId(0),
      m_oldProc(nullptr),
      m_paintWhenSubclassed(0),
      m_identifier(0),
      m_typeIndex(0),
      m_owner(nullptr),
      m_eraseDc(nullptr),
      m_eraseBitmap(nullptr),
      m_eraseOldBitmap(nullptr),
      m_eraseSavedState(0),
      m_font(nullptr),
      m_creationFont(nullptr),
      m_caretWidth(1),
      m_caretHeight(0),
      m_caretX(0),
      m_caretY(0),
      m_cursorVisible(1),
      m_cursor(nullptr),
      m_backColor(SDK_COLOR_NONE),
      m_keyColor(SDK_COLOR_NONE),
      m_backImage(new SImage),
      m_nineSlice(),
      m_skins(nullptr),
      m_tooltip(nullptr)
{
    // Set here and not in ResetState, which runs again at creation, so a caret position given
    // before the window exists is not forgotten.
    m_caretPositionSet = 0;
    // ResetState passes m_tooltip and m_hwnd to ReleaseWindowTooltip and calls DeleteSkins, so the
    // initialisers above must already have set these members to null.
    ResetState();
    // Inside a constructor this virtual call reaches SWnd's own version, not an override.
    SetBackColor(SDK_COLOR_NONE);
}

SWnd::~SWnd()
{
    if (m_hwnd) {
        ::ShowWindow(m_hwnd, SW_HIDE);
        // The derived part of the object is already gone, so WM_DESTROY reaches SWnd::OnMessage
        // and not an override. A derived class that must handle it has to call Destroy in its own
        // destructor.
        Destroy();
    }
    // A window whose WM_DESTROY never reached the shared procedure (another
    // thread's window, a foreign subclass) must not stay listed.
    RemoveWindowFromTable(this);
    FreeChannelSlots();
    ReleaseWindowTooltip(m_tooltip, nullptr);
    DeleteSkins();
    delete m_backImage;
}

// Also runs at the start of each creation, so size limits, anchor, skins, tooltip text, tab group
// and modal options set before Create are lost. Members not assigned here, such as the name,
// identifier, cursor and caret size, keep their values.
void SWnd::ResetState()
{
    m_redrawEnabled = 1;
    m_minWindow.cx = m_minWindow.cy = -1;
    m_systemMinWindow = 1;
    m_maxWindow.cx = m_maxWindow.cy = -1;
    m_minClient.cx = m_minClient.cy = -1;
    m_maxClient.cx = m_maxClient.cy = -1;
    m_hasBorder = 0;
    m_hasCaption = 0;
    m_moveWithMouse = 0;
    m_anchorFlags = 0;
    m_anchorParentSize.cx = m_anchorParentSize.cy = 0;
    SetRectEmpty(&m_anchorRect);
    m_eraseDepth = 0;
    m_hLine = m_vLine = 1;
    m_hPage = m_vPage = 10;
    m_hUnit = m_vUnit = 1;
    m_commandMask = 0;
    m_normalState = 1;
    m_focusBack = 0;
    m_inSizeMove = 0;
    m_notifyParent = 1;
    m_keepEnabled = 0;
    m_enterOption = 1;
    m_escapeOption = 1;
    m_modal = 0;
    m_modalResult = 0;
    m_caretWanted = 0;
    m_caretCreated = 0;
    m_hotAreasOn = 0;
    m_hotAreas.Resize(0, false);
    m_currentHotArea = -2;
    m_dragging = 0;
    m_dragOffset.x = m_dragOffset.y = 0;
    m_hoverTracking = m_hovered = m_pressed = m_selected = 0;
    m_leaveTracking = 0;
    m_childCounter = 0;
    // The same value SetTabGroup stores for any negative group.
    m_tabGroup = -1;
    m_creationIndex = 0;
    m_paintingTransparent = 0;
    DeleteSkins();
    ReleaseWindowTooltip(m_tooltip, m_hwnd);
    m_tooltip = nullptr;
    m_tooltipText = "";
}

void SWnd::UpdateBorderFlags()
{
    DWORD style = GetStyle();
    DWORD exStyle = GetExStyle();
    m_hasBorder = (style & (WS_BORDER | WS_THICKFRAME)) ||
                  (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE));
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A style
    // with just WS_BORDER gives 0x00800000 against 0x00C00000: a border but no caption. A caption
    // without WS_SYSMENU does not count either.
    m_hasCaption = (style & WS_SYSMENU) && (style & WS_CAPTION) == WS_CAPTION;
}

// ---------------------------------------------------------------- creation

bool SWnd::CreateWindowObject(const char* className, const char* text, DWORD style, DWORD exStyle,
                              const RECT* rect, HWND parent, HMENU menuOrId, LPARAM param,
                              HINSTANCE instance, bool subclass)
{
    // An object owns one window at a time; the existing one must be destroyed before another is
    // created.
    if (m_hwnd)
        return false;
    ResetState();
    // Must follow ResetState, which zeroes the index. The parent's first child gets 0, the next 1;
    // a number is used up even if the creation fails below.
    if (SWnd* parentWnd = FromHandle(parent))
        m_creationIndex = parentWnd->m_childCounter++;
    // Visibility is held back until the object is in the table and has handled SWM_CREATED.
    // Otherwise the messages of the first showing would arrive before SdkWindowProc could find it.
    bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;
    // HWND_MESSAGE is not null, so message windows do not get this style.
    if (!parent)
        style |= WS_POPUP;
    m_oldProc = nullptr;
    // Cleared at each creation, so SetPaintWhenSubclassed has an effect only when called
    // afterwards.
    m_paintWhenSubclassed = 0;
    int x = rect ? rect->left : 0;
    int y = rect ? rect->top : 0;
    int width = rect ? rect->right - rect->left : 0;
    int height = rect ? rect->bottom - rect->top : 0;
    PrepareWindowClass(className, instance);
    HWND hwnd = CreateWindowExA(exStyle, className, text, style, x, y, width, height, parent, menuOrId,
                                instance, nullptr);
    if (!hwnd) {
        // The font was meant for this creation alone; a failed one must not leave the handle to a
        // later attempt, when the caller may have deleted it.
        m_creationFont = nullptr;
        return false;
    }
    // m_hwnd comes first because UpdateBorderFlags reads the styles through it and would see 0
    // without it.
    m_hwnd = hwnd;
    UpdateBorderFlags();
    m_threadId = GetWindowThreadProcessId(hwnd, nullptr);
    AddWindowToTable(this);
    // Swapped in after the table entry, so the first message through SdkWindowProc finds its
    // object. The former procedure is kept for CallDefault.
    if (subclass)
        m_oldProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SdkWindowProc)));
    // Called directly with the caller's param, which CreateWindowExA was not given. A non-zero
    // answer vetoes the creation and the new window is destroyed.
    if (SdkWindowProc(hwnd, SWM_CREATED, 0, param) != 0) {
        Destroy();
        return false;
    }
    if (visible)
        ::ShowWindow(m_hwnd, SW_SHOW);
    return true;
}

bool SWnd::Create(DWORD style, const char* text, DWORD exStyle, const RECT* rect, HWND parent,
                  HMENU menuOrId, LPARAM param, HINSTANCE instance, bool secondClass)
{
    // No subclassing: both SDK classes already have SdkWindowProc as their procedure.
    return CreateWindowObject(secondClass ? kSdkWindowClass2 : kSdkWindowClass, text, style, exStyle, rect,
                              parent, menuOrId, param, instance, false);
}

bool SWnd::CreateChild(DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id, LPARAM param)
{
    return CreateChildWithText(nullptr, style, exStyle, rect, parent, id, param);
}

bool SWnd::CreateChildWithText(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent,
                               int id, LPARAM param)
{
    if (!(style & WS_POPUP))
        style |= WS_CHILD;
    // Win32 reads this argument as an id for a child window but as a menu handle for others, so
    // the id of a pop-up is dropped.
    HMENU menuOrId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    return Create(style, text, exStyle, rect, parent, menuOrId, param, GetInstanceHandle());
}

bool SWnd::CreateFrameWindow(const char* text, const RECT* rect, HWND parent, LPARAM param, bool resizable)
{
    // WS_VISIBLE is absent, so the caller has to show the frame.
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | (resizable ? WS_THICKFRAME : 0);
    return Create(style, text, 0, rect, parent, nullptr, param, GetInstanceHandle());
}

bool SWnd::CreateMessageWindow(LPARAM param)
{
    return Create(0, nullptr, 0, nullptr, HWND_MESSAGE, nullptr, param, GetInstanceHandle());
}

bool SWnd::CreateNative(const char* className, const char* text, DWORD style, DWORD exStyle, const RECT* rect,
                        HWND parent, int id, LPARAM param, HINSTANCE instance)
{
    // Unlike CreateChildWithText this does not add WS_CHILD; without it in style the id is
    // ignored.
    HMENU menuOrId = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
    return CreateWindowObject(className, text, style, exStyle, rect, parent, menuOrId, param, instance, true);
}

bool SWnd::Destroy()
{
    if (!m_hwnd)
        return false;
    HWND hwnd = m_hwnd;
    ::ShowWindow(hwnd, SW_HIDE);
    ReleaseWindowTooltip(m_tooltip, hwnd);
    m_tooltip = nullptr;
    // DestroyWindow fails on a thread other than the one that made the window. m_hwnd is then
    // kept, so the object still owns it.
    if (!DestroyWindow(hwnd))
        return false;
    m_hwnd = nullptr;
    return true;
}

bool SWnd::Close()
{
    // True means that WM_CLOSE was answered with 0; a handler refuses by answering something else.
    return m_hwnd && ::SendMessageA(m_hwnd, WM_CLOSE, 0, 0) == 0;
}

LRESULT SWnd::CallDefault(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // CallWindowProcA is required because the value SetWindowLongPtrA returned may be a special
    // handle and not a callable address.
    if (m_oldProc)
        return CallWindowProcA(m_oldProc, m_hwnd, msg, wParam, lParam);
    return DefWindowProcA(m_hwnd, msg, wParam, lParam);
}

LRESULT SWnd::SendSelf(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SdkWindowProc(m_hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------- relations

SWnd* SWnd::FromHandle(HWND handle)
{
    return FindWindowObject(handle);
}

int SWnd::GetSiblings(SArray<SWnd*>* list, int type) const
{
    if (!m_hwnd)
        return 0;
    SArray<SWnd*> windows;
    CopyThreadWindows(m_threadId, &windows);
    // For a pop-up Win32 returns the owner here. Windows with neither parent nor owner all compare
    // equal as null, so they count as siblings.
    HWND parent = GetParent();
    int added = 0;
    for (int i = 0; i < windows.GetCount(); i++) {
        SWnd* wnd = windows.Get(i);
        if (wnd == this || !wnd->m_hwnd || wnd->GetParent() != parent)
            continue;
        if (type != -1 && wnd->m_controlType != type)
            continue;
        list->Add(wnd);
        added++;
    }
    return added;
}

// Adds a window before its descendants. An excluded window takes its whole subtree with it,
// whereas one of the wrong type is skipped but still searched: a button inside a panel is found
// when buttons are asked for. Owned pop-ups count as children, since GetParent gives their owner.
void SWnd::CollectChildren(HWND parent, const SArray<SWnd*>& windows, SArray<SWnd*>* list,
                           const SArray<SWnd*>* excluded, bool recursive, int type) const
{
    for (int i = 0; i < windows.GetCount(); i++) {
        SWnd* wnd = windows.Get(i);
        if (!wnd->m_hwnd || wnd->GetParent() != parent)
            continue;
        if (excluded && excluded->Find(wnd) >= 0)
            continue;
        if (type == -1 || wnd->m_controlType == type)
            list->Add(wnd);
        if (recursive)
            CollectChildren(wnd->m_hwnd, windows, list, excluded, recursive, type);
    }
}

int SWnd::GetChildren(SArray<SWnd*>* list, const SArray<SWnd*>* excluded, bool recursive, int type) const
{
    if (!m_hwnd)
        return 0;
    SArray<SWnd*> windows;
    CopyThreadWindows(m_threadId, &windows);
    // The list is appended to, not cleared: with 3 entries before and 5 after, the result is 2.
    int before = list->GetCount();
    CollectChildren(m_hwnd, windows, list, excluded, recursive, type);
    return list->GetCount() - before;
}

// Walks real child windows in z-order, including those without an SWnd, and leaves out owned
// pop-ups. A null handle starts at the top-level windows.
int SWnd::GetChildHandles(HWND handle, SArray<HWND>* list, const SArray<HWND>* excluded, bool recursive)
{
    int added = 0;
    for (HWND child = GetTopWindow(handle); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (excluded && excluded->Find(child) >= 0)
            continue;
        list->Add(child);
        added++;
        if (recursive)
            added += GetChildHandles(child, list, excluded, recursive);
    }
    return added;
}

HWND SWnd::GetPopupParent(bool lookAnyway) const
{
    // A pop-up has no pop-up parent unless lookAnyway is set. The walk then returns the nearest
    // one, passing from a pop-up to its owner.
    if (!m_hwnd || (IsPopup() && !lookAnyway))
        return nullptr;
    for (HWND at = ::GetParent(m_hwnd); at; at = ::GetParent(at))
        if (GetWindowLongPtrA(at, GWL_STYLE) & WS_POPUP)
            return at;
    return nullptr;
}

HWND SWnd::GetOutermostPopupParent(bool outermost) const
{
    if (!outermost)
        return GetPopupParent();
    HWND found = nullptr;
    if (!m_hwnd)
        return nullptr;
    // Goes on to the end of the chain, so the last match wins. For a button in dialog A owned by
    // pop-up B, this gives B where GetPopupParent gives A. It also searches when this window is
    // itself a pop-up.
    for (HWND at = ::GetParent(m_hwnd); at; at = ::GetParent(at))
        if (GetWindowLongPtrA(at, GWL_STYLE) & WS_POPUP)
            found = at;
    return found;
}

LRESULT SWnd::SendToParent(UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND parent = GetParent();
    return parent ? ::SendMessageA(parent, msg, wParam, lParam) : 0;
}

void SWnd::NotifyParent(int code, SWnd* sender)
{
    if (!m_notifyParent)
        return;
    // The sender travels as a raw pointer, which suits a sent message; a posted one could arrive
    // after the object was deleted.
    SendToParent(SWM_NOTIFY_PARENT, reinterpret_cast<WPARAM>(sender ? sender : this), code);
}

int SWnd::GetId() const
{
    return m_hwnd ? static_cast<int>(GetWindowLongPtrA(m_hwnd, GWLP_ID)) : 0;
}

// ---------------------------------------------------------------- Win32 wrappers

LRESULT SWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return m_hwnd ? ::SendMessageA(m_hwnd, msg, wParam, lParam) : 0;
}

bool SWnd::ShowWindow(int command)
{
    // Win32 reports whether the window was visible before, not whether the call worked.
    return m_hwnd && ::ShowWindow(m_hwnd, command);
}

bool SWnd::SetText(const char* text)
{
    return m_hwnd && SetWindowTextA(m_hwnd, text ? text : "");
}

SString SWnd::GetText() const
{
    SString text;
    if (!m_hwnd)
        return text;
    int length = GetWindowTextLengthA(m_hwnd);
    if (length <= 0)
        return text;
    char* buffer = new char[length + 1];
    // Leaves an empty string if the text has vanished since its length was read and nothing is
    // copied.
    buffer[0] = 0;
    GetWindowTextA(m_hwnd, buffer, length + 1);
    text = buffer;
    delete[] buffer;
    return text;
}

DWORD SWnd::SetStyle(DWORD style)
{
    return m_hwnd ? static_cast<DWORD>(SetWindowLongPtrA(m_hwnd, GWL_STYLE, style)) : 0;
}

DWORD SWnd::SetExStyle(DWORD exStyle)
{
    return m_hwnd ? static_cast<DWORD>(SetWindowLongPtrA(m_hwnd, GWL_EXSTYLE, exStyle)) : 0;
}

DWORD SWnd::GetStyle() const
{
    return m_hwnd ? static_cast<DWORD>(GetWindowLongPtrA(m_hwnd, GWL_STYLE)) : 0;
}

DWORD SWnd::GetExStyle() const
{
    return m_hwnd ? static_cast<DWORD>(GetWindowLongPtrA(m_hwnd, GWL_EXSTYLE)) : 0;
}

HWND SWnd::SetFocus()
{
    // A null handle would take the keyboard focus away from the window that has it.
    return m_hwnd ? ::SetFocus(m_hwnd) : nullptr;
}

bool SWnd::HasFocus() const
{
    // GetFocus returns null when no window of this thread has the focus, so without the first test
    // an object with no window would claim it.
    return m_hwnd && GetFocus() == m_hwnd;
}

bool SWnd::IsVisible() const
{
    // Also false when an ancestor is hidden.
    return m_hwnd && IsWindowVisible(m_hwnd);
}

bool SWnd::IsEnabled() const
{
    return m_hwnd && IsWindowEnabled(m_hwnd);
}

bool SWnd::Enable(bool enable)
{
    // True means the window was disabled before the call, so disabling an enabled window gives
    // false.
    return m_hwnd && EnableWindow(m_hwnd, enable);
}

bool SWnd::IsPopup() const
{
    return (GetStyle() & WS_POPUP) != 0;
}

void SWnd::SetFont(HFONT font, bool redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

HFONT SWnd::GetFont() const
{
    return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
}

HWND SWnd::SetParent(HWND parent)
{
    // Returns the former parent. Windows does not adjust WS_CHILD or WS_POPUP here, so the caller
    // changes the style where needed.
    return m_hwnd ? ::SetParent(m_hwnd, parent) : nullptr;
}

HWND SWnd::GetParent() const
{
    return m_hwnd ? ::GetParent(m_hwnd) : nullptr;
}

HWND SWnd::GetTopChild() const
{
    return m_hwnd ? GetTopWindow(m_hwnd) : nullptr;
}

UINT_PTR SWnd::SetTimer(UINT elapse, UINT_PTR id, TIMERPROC callback)
{
    // With a null handle Win32 would make a thread timer and ignore the id. Reusing an id on the
    // same window replaces its timer.
    return m_hwnd ? ::SetTimer(m_hwnd, id, elapse, callback) : 0;
}

bool SWnd::KillTimer(UINT_PTR id)
{
    return m_hwnd && ::KillTimer(m_hwnd, id);
}

void SWnd::DragAcceptFiles(bool accept)
{
    if (m_hwnd)
        ::DragAcceptFiles(m_hwnd, accept);
}

int SWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    return m_hwnd ? ShowSdkMessageBox(m_hwnd, text, caption, type) : 0;
}

BOOL SWnd::Print(HDC dc, DWORD flags)
{
    return static_cast<BOOL>(SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc), flags));
}
