/*
 * Runs a native edit control with its own key rules, colours and an optional completion list.
 * OnMessage hands key messages to handlers whose answer decides whether the native edit sees them.
 * Completion works on key release: Complete compares the text with the stored entries and shows,
 * refills or closes the pop-up, and the arrow keys then move its selection. An open pop-up changes
 * what the key handlers let through, so m_popup serves as both the owned list and the state flag.
 * ClosePopup deletes the list and resets that flag.
 */
#include "SEditCtrl.h"

#include <richedit.h>

#include "ControlSupport.h"
#include "SListCtrl.h"

namespace {

// How far the completion pop-up reaches below the edit.
const int kPopupHeight = 200;

bool KeyIsDown(int key)
{
    // The high bit of the key state tells that the key is down; the low bit only tells its toggle
    // state.
    return (GetKeyState(key) & 0x8000) != 0;
}

int ToTwips(int pixels, int pixelsPerInch)
{
    // A twip is 1/1440 inch, so 48 pixels at 96 pixels per inch become 720 twips.
    return MulDiv(pixels, 1440, pixelsPerInch);
}

}  // namespace

void PrintEditContent(SWnd* edit, HDC dc)
{
    RECT client;
    edit->GetClientRect(&client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    RECT area = {};
    edit->SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    // The formatting rectangle is in screen pixels, so the screen's resolution converts it,
    // whatever device dc belongs to. The vertical resolution serves for both axes.
    HDC screen = GetDC(nullptr);
    int perInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    FORMATRANGE range = {};
    range.hdc = dc;
    range.hdcTarget = dc;
    range.rc = {ToTwips(area.left, perInch), ToTwips(area.top, perInch), ToTwips(area.right, perInch),
                ToTwips(area.bottom, perInch)};
    range.rcPage = range.rc;
    // The range from 0 to -1 takes in the whole text.
    range.chrg = {0, -1};
    edit->SendMessage(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&range));
    // A null range releases what the control cached for formatting; it must follow the rendering
    // call.
    edit->SendMessage(EM_FORMATRANGE, 0, 0);
}

SEditCtrl::SEditCtrl()
    : m_menuAllowed(true), m_textColor(SDK_COLOR_NONE), m_backBrush(nullptr), m_completion(false), m_popup(nullptr)
{
    m_controlType = SCT_EDIT;
}

SEditCtrl::~SEditCtrl()
{
    // The pop-up has the edit as its owner window, so it is deleted before that window goes. The
    // brush is deleted last, when the edit can no longer ask for it.
    ClosePopup();
    Destroy();
    DeleteBackgroundBrush(&m_backBrush);
}

bool SEditCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, "EDIT", text, style, exStyle, rect, parent, id);
}

void SEditCtrl::SetSel(int start, int end)
{
    // Only start is translated. SetSel(-1, -1) therefore selects from the end to the end, which
    // places the caret behind the last character.
    if (start < 0)
        start = GetWindowTextLengthA(m_hwnd);
    SendMessage(EM_SETSEL, start, end);
}

SString SEditCtrl::GetTextFrom(int index, int count) const
{
    SString text = GetText();
    // An index equal to the length is already past the last character and gives an empty string,
    // as a negative one does.
    if (index < 0 || index >= text.GetLength())
        return SString();
    return text.Mid(index, count);
}

SString SEditCtrl::GetLine(int line) const
{
    SString text;
    // A line that does not exist answers -1 here.
    LRESULT first = SendMessage(EM_LINEINDEX, line, 0);
    if (first < 0)
        return text;
    // EM_LINELENGTH expects the index of a character in the line, not the line number, hence the
    // lookup before it.
    int length = static_cast<int>(SendMessage(EM_LINELENGTH, first, 0));
    if (length <= 0)
        return text;
    // EM_GETLINE reads the buffer's capacity from its first word.
    int capacity = length < 2 ? 2 : length;
    // The capacity is at least 2 because the WORD written into the buffer takes two bytes, even
    // for a line of one character.
    text.Resize(capacity, false);
    *reinterpret_cast<WORD*>(text.GetBuffer()) = static_cast<WORD>(capacity > 0xFFFF ? 0xFFFF : capacity);
    int copied = static_cast<int>(SendMessage(EM_GETLINE, line, reinterpret_cast<LPARAM>(text.GetBuffer())));
    // EM_GETLINE adds no terminator, so the string is cut to the count it reports: a one-character
    // line has capacity 2 and ends with length 1. A count outside the line's length gives an empty
    // string.
    text.Resize(copied >= 0 && copied <= length ? copied : 0, true);
    return text;
}

SString SEditCtrl::GetSelectedText() const
{
    DWORD start = 0, end = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The end is the position after the last selected character, so equal positions mean that
    // nothing is selected.
    if (end <= start)
        return SString();
    return GetText().Mid(static_cast<int>(start), static_cast<int>(end - start));
}

// ---------------------------------------------------------------- completion

void SEditCtrl::ClosePopup()
{
    delete m_popup;
    m_popup = nullptr;
}

bool SEditCtrl::TakeCompletion()
{
    // The caller must have checked that the pop-up exists. Without a selected entry nothing
    // changes and the pop-up stays open.
    int index = m_popup->GetSelection();
    if (index < 0)
        return false;
    // The entry is copied into the edit before ClosePopup deletes the list it is read from.
    SetText(m_popup->GetItemText(index).GetBuffer());
    SetSel(GetWindowTextLengthA(m_hwnd), -1);
    ClosePopup();
    return true;
}

void SEditCtrl::ShowCompletions(const SArray<int>& matches)
{
    // An open pop-up is kept and only refilled, so its position and font are set once, when it is
    // created.
    if (!m_popup) {
        RECT edit;
        GetScreenRect(&edit);
        int screenHeight = GetSystemMetrics(SM_CYSCREEN);
        int bottom = edit.bottom + kPopupHeight;
        // The list is cut at the bottom of the screen: with the edit's bottom at 900 and a screen
        // height of 1080, it ends at 1080 instead of 1100.
        RECT rect = {edit.left, edit.bottom, edit.right, bottom < screenHeight ? bottom : screenHeight};
        m_popup = new SListCtrl;
        if (!m_popup->Create("", WS_POPUP | WS_BORDER | WS_VSCROLL, 0, &rect, m_hwnd, 0)) {
            ClosePopup();
            return;
        }
        m_popup->SetFont(GetFont(), false);
    }
    m_popup->RemoveAll();
    // The matches are indexes into m_completions, not texts.
    for (int i = 0; i < matches.GetCount(); i++)
        m_popup->InsertItem(-1, m_completions.Get(matches.Get(i)).GetBuffer());
    // The list is shown without activation and the focus is set to the edit, so that typing
    // continues there.
    m_popup->ShowWindow(SW_SHOWNOACTIVATE);
    SetFocus();
}

void SEditCtrl::Complete(WPARAM key)
{
    // Enter with nothing selected falls through to a new search. Up and Down return early, because
    // refilling the list would disturb the selection they are about to move.
    if (m_popup) {
        if (key == VK_RETURN && TakeCompletion())
            return;
        if (key == VK_ESCAPE) {
            ClosePopup();
            return;
        }
        if (key == VK_UP || key == VK_DOWN)
            return;
    } else if (GetWindowTextLengthA(m_hwnd) == 0 && key != VK_DOWN) {
        // An empty edit opens no list by itself; the Down key asks for one.
        return;
    }
    SString pattern = GetText() + "\1";
    SArray<int> matches;
    if (m_completions.FindSimilar(pattern.GetBuffer(), &matches) == 0) {
        ClosePopup();
        return;
    }
    ShowCompletions(matches);
}

void SEditCtrl::MovePopupSelection(bool down)
{
    int selection = m_popup->GetSelection();
    if (down) {
        // The selection stops at either end instead of wrapping round. With nothing selected, a
        // negative index, Down moves to a later entry and Up does nothing.
        if (selection < m_popup->GetCount() - 1)
            m_popup->SetSelection(selection + 1);
        return;
    }
    if (selection > 0)
        m_popup->SetSelection(selection - 1);
}

// ---------------------------------------------------------------- messages

// Each answers whether the message goes on to the native edit.
bool SEditCtrl::OnKeyDown(WPARAM key)
{
    // While the pop-up is open, the native edit gets no key presses, so the arrows do not move the
    // caret and Enter is not told to the parent. Typed characters still arrive through WM_CHAR.
    if (m_completion && m_popup)
        return false;
    if (key == VK_RETURN)
        SendToParent(SCM_EDIT + 2, reinterpret_cast<WPARAM>(this), 0);
    else if (key == 'A' && KeyIsDown(VK_CONTROL))
        SetSel(0, -1);
    return true;
}

bool SEditCtrl::OnKeyUp(WPARAM key)
{
    // By the time the key is released, its character is in the text, so the search sees the new
    // content.
    if (m_completion)
        Complete(key);
    if (!m_popup || (key != VK_UP && key != VK_DOWN))
        return true;
    // m_popup is tested after Complete, which may have opened or closed it. The Down release that
    // opens the list thus also moves its selection.
    MovePopupSelection(key == VK_DOWN);
    return false;
}

bool SEditCtrl::OnChar(WPARAM ch)
{
    // Enter's character reaches only a multi-line edit, where it makes a new line.
    if (ch == '\r')
        return (GetStyle() & ES_MULTILINE) != 0;
    // Ctrl together with Alt passes, since AltGr produces ordinary characters that way on many
    // keyboards.
    if (!KeyIsDown(VK_CONTROL) || KeyIsDown(VK_MENU))
        return true;
    // With Ctrl held, only the characters of cut, copy, paste and undo go on. Ctrl+A was already
    // carried out on the key press.
    return KeyIsDown('X') || KeyIsDown('C') || KeyIsDown('V') || KeyIsDown('Z');
}

LRESULT SEditCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_KEYDOWN:
        if (!OnKeyDown(wParam))
            return 0;
        break;
    case WM_KEYUP:
        if (!OnKeyUp(wParam))
            return 0;
        break;
    case WM_CHAR:
        if (!OnChar(wParam))
            return 0;
        break;
    case WM_RBUTTONDOWN:
        SendMouseRecord(this, SCM_EDIT, 12, lParam);
        // With the menu disallowed, the native edit does not see the press either, but the parent
        // has already been sent the mouse record.
        if (!m_menuAllowed)
            return 0;
        break;
    case WM_CONTEXTMENU:
        if (!m_menuAllowed)
            return 0;
        break;
    case WM_PRINTCLIENT:
        PrintEditContent(this, reinterpret_cast<HDC>(wParam));
        break;
    case WM_DESTROY:
        // The object can outlive its window, so the pop-up is closed here and not only in the
        // destructor.
        ClosePopup();
        break;
    default:
        ForwardMouseMessage(this, SCM_EDIT, msg, lParam);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

HBRUSH SEditCtrl::OnCtlColorEdit(HDC dc)
{
    HBRUSH brush = RenewBackgroundBrush(&m_backBrush, GetBackColor(), dc);
    if (m_textColor == SDK_COLOR_NONE)
        return brush;
    ::SetTextColor(dc, m_textColor);
    // A text colour without a background brush still needs a brush to return, so one in the system
    // window colour is made. It is kept in m_backBrush, which the destructor releases.
    if (!brush) {
        m_backBrush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        brush = m_backBrush;
    }
    return brush;
}
