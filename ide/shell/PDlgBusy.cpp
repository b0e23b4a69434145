/*
 * Shows a small window with a text line above a progress bar while work runs. Create makes the
 * frame, and the controls follow when SWM_CREATED arrives. SetText and SetProgress redraw their
 * control at once instead of leaving it to later painting.
 */
#include "PDlgBusy.h"

namespace {

const int kClientWidth = 400;
const int kClientHeight = 80;
// Centred across and down.
const int kAlignCentre = 0x11;

}  // namespace

PDlgBusy::PDlgBusy() = default;

PDlgBusy::~PDlgBusy()
{
    Destroy();
}

bool PDlgBusy::Create(const char* caption, HWND owner)
{
    return CreateFrameWindow(caption, nullptr, owner, 0, false);
}

void PDlgBusy::BuildControls()
{
    SetClientSize(kClientWidth, kClientHeight);
    Center(false);
    // Both controls keep 5 pixels from the client edges: 400 - 5 gives 395 and 80 - 5 gives 75.
    RECT text = {5, 5, 395, 50};
    m_text.CreateChild(WS_CHILD | WS_VISIBLE, WS_EX_STATICEDGE, &text, GetHandle(), 1);
    m_text.SetAlign(kAlignCentre);
    m_text.EnableWrapping(true);
    RECT bar = {5, 55, 395, 75};
    m_bar.Create(nullptr, WS_CHILD | WS_VISIBLE, 0, &bar, GetHandle(), 2);
    m_bar.SetRange(0, 100);
}

void PDlgBusy::SetText(const char* text)
{
    m_text.SetText(text ? text : "");
    m_text.Redraw();
}

void PDlgBusy::SetProgress(int percent)
{
    // Clamped to the bar's range, so 130 shows as 100 and -5 as 0.
    m_bar.SetPosition(percent > 100 ? 100 : (percent < 0 ? 0 : percent));
    m_bar.Redraw();
}

LRESULT PDlgBusy::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == SWM_CREATED)
        BuildControls();
    // Answered here and not passed on to SWnd.
    if (msg == SWM_MODAL_ENTER)
        return -1;
    return SWnd::OnMessage(msg, wParam, lParam);
}
