/*
 * Puts a native status bar and a native rebar into a dialog's window. Create must succeed before
 * the other calls mean anything, because the state lives in the native windows and is read or
 * changed by message. The status bar's part edges are handled as one array: SetParts writes it
 * afresh, while SetPartRight reads it, changes one entry and writes it back. Both classes act on
 * SWM_PARENT_RESIZED and then pass it to SWnd.
 */
#include "SDialogBars.h"

#include "SdkInstance.h"

namespace {
const int kMaxParts = 256;  // the native status bar's own limit
}

// ---------------------------------------------------------------- status bar

// Both bars live inside a window; without one there is nothing to attach to.
bool SDialogStatusBar::Create(HWND parent)
{
    if (!parent)
        return false;
    return CreateNative(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, nullptr, parent, 0, 0,
                        GetInstanceHandle());
}

LRESULT SDialogStatusBar::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The native bar docks itself to its parent's new size on WM_SIZE.
    if (msg == SWM_PARENT_RESIZED)
        SendMessage(WM_SIZE, 0, 0);
    return SWnd::OnMessage(msg, wParam, lParam);
}

bool SDialogStatusBar::SetParts(int count)
{
    // The limits keep the division below from dividing by zero and the fixed edges array from
    // overflowing.
    if (count < 1 || count > kMaxParts)
        return false;
    RECT client = {};
    ::GetClientRect(GetParent(), &client);
    // Integer division drops the remainder: a client 400 wide in 3 parts gives a width of 133 and
    // edges at 133, 266 and -1.
    int width = (client.right - client.left) / count;
    int edges[kMaxParts];
    for (int i = 0; i < count - 1; ++i)
        edges[i] = (i + 1) * width;
    // An edge of -1 runs the last part to the bar's right border, so it also takes up the pixels
    // lost by the division.
    edges[count - 1] = -1;
    SendMessage(SB_SETPARTS, WPARAM(count), reinterpret_cast<LPARAM>(edges));
    return true;
}

int SDialogStatusBar::ReadParts(int* edges, int capacity) const
{
    return int(SendMessage(SB_GETPARTS, WPARAM(capacity), reinterpret_cast<LPARAM>(edges)));
}

bool SDialogStatusBar::SetPartRight(int index, int x)
{
    int edges[kMaxParts];
    // The native bar replaces all edges at once, so the present ones are read first and the parts
    // other than index keep theirs.
    int count = ReadParts(edges, kMaxParts);
    if (index < 0 || index >= count)
        return false;
    edges[index] = x;
    SendMessage(SB_SETPARTS, WPARAM(count), reinterpret_cast<LPARAM>(edges));
    return true;
}

int SDialogStatusBar::GetPartRight(int index) const
{
    int edges[kMaxParts];
    int count = ReadParts(edges, kMaxParts);
    // An index outside the parts answers 0, while a part that reaches the right border answers -1.
    return index < 0 || index >= count ? 0 : edges[index];
}

bool SDialogStatusBar::SetText(const char* text, int part)
{
    return SendMessage(SB_SETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

SString SDialogStatusBar::GetText(int part) const
{
    SString text("");
    // The low word holds the length; the high word holds the part's drawing type and must not be
    // counted.
    int length = LOWORD(SendMessage(SB_GETTEXTLENGTHA, WPARAM(part)));
    if (length == 0)
        return text;
    SArray<char> buffer;
    // One character more than the length leaves room for the terminator that SB_GETTEXTA writes.
    buffer.Resize(length + 1, false);
    buffer.Get(0) = 0;
    SendMessage(SB_GETTEXTA, WPARAM(part), reinterpret_cast<LPARAM>(buffer.GetBuffer()));
    buffer.Get(length) = 0;
    text = buffer.GetBuffer();
    return text;
}

// ---------------------------------------------------------------- control bar

SDialogControlBar::~SDialogControlBar()
{
    // The bands go while the rebar window still exists, since RB_DELETEBAND needs a live window to
    // receive it.
    DeleteBands();
    Destroy();
}

bool SDialogControlBar::Create(HWND parent)
{
    if (!parent)
        return false;
    DWORD style = WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | RBS_VARHEIGHT | RBS_AUTOSIZE;
    if (!CreateNative(REBARCLASSNAMEA, "", style, 0, nullptr, parent, 0, 0, GetInstanceHandle()))
        return false;
    REBARINFO info = {};
    info.cbSize = sizeof info;
    SendMessage(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    return true;
}

void SDialogControlBar::DeleteBands()
{
    if (!m_hwnd)
        return;
    // Deleting a band renumbers the rest, so index 0 is removed until none is left. A refused
    // deletion ends the loop, which would otherwise never finish.
    while (SendMessage(RB_GETBANDCOUNT) > 0) {
        if (!SendMessage(RB_DELETEBAND, 0))
            break;
    }
}

LRESULT SDialogControlBar::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SCM_TOOLBAR:
        // A tool bar in a band reports to the bar; its commands belong to the
        // bar's own parent.
        return SendToParent(msg, wParam, lParam);
    case SWM_PARENT_RESIZED: {
        int bands = int(SendMessage(RB_GETBANDCOUNT));
        // The bands are told to show again one by one, so a band hidden earlier becomes visible
        // when the parent is resized.
        for (int i = 0; i < bands; ++i)
            SendMessage(RB_SHOWBAND, WPARAM(i), TRUE);
        break;
    }
    case WM_DESTROY:
        // Covers a window destroyed from outside, for example with its parent, before this
        // object's destructor runs.
        DeleteBands();
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
