// SWnd tool tips. A child window's tip is one tool of a tool-tip window
// that all children of the same top-level window share: one top-level
// window per control made building a large dialog slow and its cost grow
// faster than the control count. A top-level window keeps a tip window of
// its own.
#include "SWndTooltip.h"

#include "SWnd.h"

#include "SdkStartup.h"

#include <commctrl.h>

namespace {

// On the top-level window: its children's shared tip window. On the tip
// window: the top-level window it serves. Both are removed together, so
// either alone marks a stale pair.
const char kSharedTipProperty[] = "MivokaSharedTip";
const char kTipHostProperty[] = "MivokaTipHost";

HWND MakeTipWindow(HWND owner)
{
    // Its extended style already places the tip among the topmost windows;
    // restacking it again here costs a window-manager trip per control.
    return CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                           GetInstanceHandle(), nullptr);
}

// The top-level window whose children share a tip with this one; none for
// a top-level window.
HWND TipHostFor(HWND window)
{
    if (!(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD))
        return nullptr;
    HWND root = GetAncestor(window, GA_ROOT);
    return root != window ? root : nullptr;
}

HWND HostOfTip(HWND tip)
{
    return static_cast<HWND>(GetPropA(tip, kTipHostProperty));
}

// The pair found or made last on this thread: a dialog's build asks for the
// same host's tip once per control, and each property read is a trip to the
// window server. Only this file sets and removes the two properties, and it
// forgets the pair whenever it removes them.
struct TipPair {
    HWND host;
    HWND tip;
};
thread_local TipPair t_lastPair = {};

void RememberPair(HWND host, HWND tip)
{
    t_lastPair = {host, tip};
}

void ForgetPair(HWND tip)
{
    if (t_lastPair.tip == tip)
        t_lastPair = {};
}

HWND SharedTipOf(HWND host)
{
    // A tip goes with its host, so a remembered tip that still exists is
    // still the host's.
    if (host == t_lastPair.host && t_lastPair.tip && IsWindow(t_lastPair.tip))
        return t_lastPair.tip;
    HWND tip = static_cast<HWND>(GetPropA(host, kSharedTipProperty));
    if (!tip || !IsWindow(tip) || HostOfTip(tip) != host)
        return nullptr;
    RememberPair(host, tip);
    return tip;
}

// Separate tip windows each waited the initial delay when the pointer
// entered their control; a shared one would wait only the shorter reshow
// delay when the pointer moves straight from one control to the next.
HWND MakeSharedTip(HWND host)
{
    HWND tip = MakeTipWindow(host);
    if (!tip)
        return nullptr;
    if (!SetPropA(host, kSharedTipProperty, tip) || !SetPropA(tip, kTipHostProperty, host)) {
        RemovePropA(host, kSharedTipProperty);
        DestroyWindow(tip);
        return nullptr;
    }
    LRESULT initial = ::SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0);
    ::SendMessageA(tip, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(initial, 0));
    RememberPair(host, tip);
    return tip;
}

void FillTool(TTTOOLINFOA* tool, HWND window)
{
    *tool = {};
    tool->cbSize = sizeof(*tool);
    tool->hwnd = window;
    tool->uId = 0;
}

void RemoveTool(HWND tip, HWND window)
{
    TTTOOLINFOA tool;
    FillTool(&tool, window);
    ::SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

bool AddTool(HWND tip, HWND window)
{
    TTTOOLINFOA tool;
    FillTool(&tool, window);
    tool.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    ::GetClientRect(window, &tool.rect);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    return ::SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
}

// The tools of windows that are gone: their handles can no longer be hit.
void RemoveDeadTools(HWND tip)
{
    for (int i = int(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0)) - 1; i >= 0; i--) {
        TTTOOLINFOA tool = {};
        tool.cbSize = sizeof(tool);
        if (::SendMessageA(tip, TTM_ENUMTOOLSA, WPARAM(i), reinterpret_cast<LPARAM>(&tool)) && !IsWindow(tool.hwnd))
            RemoveTool(tip, tool.hwnd);
    }
}

}  // namespace

// A shared tip window goes with the last tool taken out of it, so that a
// host whose dialogs come and go does not collect empty tip windows.
// Taking a tool out also takes the tip's hook off the window; inside the
// window's own WM_DESTROY that would put the hook's caller back as the
// window procedure after the window's original procedure was restored, and
// the control would miss its WM_NCDESTROY. So a tool goes before its window
// is destroyed (SWnd::Destroy), or, when the window went with its parent,
// once the object lets go of the tip (no handle: every dead window's tool).
void ReleaseWindowTooltip(HWND tip, HWND window)
{
    if (!tip || !IsWindow(tip))
        return;
    HWND host = HostOfTip(tip);
    if (!host) {
        DestroyWindow(tip);
        return;
    }
    if (window)
        RemoveTool(tip, window);
    else
        RemoveDeadTools(tip);
    if (::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0) != 0)
        return;
    ForgetPair(tip);
    RemovePropA(tip, kTipHostProperty);
    if (GetPropA(host, kSharedTipProperty) == tip)
        RemovePropA(host, kSharedTipProperty);
    DestroyWindow(tip);
}

bool SWnd::EnableTooltip(bool on)
{
    if (!m_hwnd)
        return false;
    if (!on || !LoadCommonControls()) {
        ReleaseWindowTooltip(m_tooltip, m_hwnd);
        m_tooltip = nullptr;
        return !on;
    }
    HWND host = TipHostFor(m_hwnd);
    HWND tip = host ? SharedTipOf(host) : nullptr;
    if (!tip)
        tip = host ? MakeSharedTip(host) : MakeTipWindow(m_hwnd);
    if (!tip) {
        ReleaseWindowTooltip(m_tooltip, m_hwnd);
        m_tooltip = nullptr;
        return false;
    }
    // The tip made before goes only once the new one exists; a tool already
    // in the same shared window is made anew over the current client area.
    if (m_tooltip == tip)
        RemoveTool(tip, m_hwnd);
    else
        ReleaseWindowTooltip(m_tooltip, m_hwnd);
    m_tooltip = tip;
    if (AddTool(tip, m_hwnd))
        return true;
    ReleaseWindowTooltip(m_tooltip, m_hwnd);
    m_tooltip = nullptr;
    return false;
}
