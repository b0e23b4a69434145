/*
 * Wraps the system status bar, whose window holds the texts and part edges; nothing is cached
 * here. Part edges are therefore read back from the control before one of them is changed. When
 * the parent reports a new size, the bar is told to dock itself again.
 */
#include "SStatusBarCtrl.h"

#include <commctrl.h>

#include "ControlSupport.h"

namespace {

// The status bar keeps at most this many parts.
const int kMaxParts = 256;

}  // namespace

SStatusBarCtrl::SStatusBarCtrl()
{
    m_controlType = SCT_STATUSBAR;
}

SStatusBarCtrl::~SStatusBarCtrl()
{
    Destroy();
}

bool SStatusBarCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, STATUSCLASSNAMEA, "", style, exStyle, nullptr, parent, id);
}

bool SStatusBarCtrl::SetText(const char* text, int part)
{
    return SendMessage(SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

SString SStatusBarCtrl::GetText(int part) const
{
    SString text;
    int length = LOWORD(SendMessage(SB_GETTEXTLENGTHA, part, 0));
    if (length == 0)
        return text;
    text.Resize(length, false);
    int copied = LOWORD(SendMessage(SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text.GetBuffer())));
    // The text is cut to what was really copied, and never beyond the length asked for.
    text.Resize(copied <= length ? copied : length, true);
    return text;
}

bool SStatusBarCtrl::SetParts(int count)
{
    if (count < 1 || count > kMaxParts)
        return false;
    RECT parentRect = {};
    ::GetClientRect(GetParent(), &parentRect);
    // Integer division leaves a remainder: a width of 800 in 3 parts gives edges at 266 and 532,
    // and the final -1 lets the last part run to the right end.
    int width = (parentRect.right - parentRect.left) / count;
    SArray<int> rights;
    for (int i = 1; i < count; i++)
        rights.Add(i * width);
    rights.Add(-1);
    SendMessage(SB_SETPARTS, count, reinterpret_cast<LPARAM>(rights.GetBuffer()));
    return true;
}

int SStatusBarCtrl::GetParts(SArray<int>* rights) const
{
    // The first call only asks for the number of parts; the second fills the buffer with that many
    // right edges.
    int count = static_cast<int>(SendMessage(SB_GETPARTS, 0, 0));
    if (count <= 0 || count > kMaxParts)
        return 0;
    int buffer[kMaxParts] = {};
    SendMessage(SB_GETPARTS, count, reinterpret_cast<LPARAM>(buffer));
    for (int i = 0; i < count; i++)
        rights->Add(buffer[i]);
    return count;
}

int SStatusBarCtrl::GetPartCount() const
{
    SArray<int> rights;
    return GetParts(&rights);
}

bool SStatusBarCtrl::SetPartRight(int index, int x)
{
    SArray<int> rights;
    int count = GetParts(&rights);
    if (index < 0 || index >= count)
        return false;
    // SB_SETPARTS takes all edges at once, so the unchanged ones are sent back along with the new
    // one.
    rights.Set(index, x);
    SendMessage(SB_SETPARTS, count, reinterpret_cast<LPARAM>(rights.GetBuffer()));
    return true;
}

int SStatusBarCtrl::GetPartRight(int index) const
{
    SArray<int> rights;
    int count = GetParts(&rights);
    return index >= 0 && index < count ? rights.Get(index) : 0;
}

LRESULT SStatusBarCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A status bar works out its own place and size on WM_SIZE, so the zero parameters are enough.
    if (msg == SWM_PARENT_RESIZED)
        SendMessage(WM_SIZE, 0, 0);
    ForwardMouseMessage(this, SCM_STATUSBAR, msg, lParam);
    return SWnd::OnMessage(msg, wParam, lParam);
}
