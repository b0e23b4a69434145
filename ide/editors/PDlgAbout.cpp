/*
 * Shows a modal box whose content is built when SWM_CREATED arrives from inside Create. The logo
 * goes into an in-memory package that the view reads through m_pictures, and the credits become
 * tagged text that scrolls. The clock must therefore be set before Run.
 */
#include "PDlgAbout.h"

#include "SFileMem.h"
#include "SdkMessages.h"

const char kIdeVersionText[] = "0.1.1.14";

namespace {

const int kClientWidth = 300, kClientHeight = 200;
const int kAlignCentre = 1;  // the view's horizontal centring flag

}  // namespace

PDlgAbout::PDlgAbout(HINSTANCE resourceModule) : m_pictures(&m_package), m_module(resourceModule), m_clock(nullptr)
{
}

PDlgAbout::~PDlgAbout()
{
    // m_view is declared before m_package and m_pictures, so its destructor runs after theirs.
    // Destroying its window here ends its use of the pictures while they still exist.
    m_view.Destroy();
    Destroy();
}

int PDlgAbout::Run(HWND owner)
{
    RECT box = {0, 0, kClientWidth, kClientHeight};
    if (!Create(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, "", 0, &box, owner, nullptr, 0, nullptr))
        return -1;
    return DoModal(0, 0, false, nullptr, true);
}

void PDlgAbout::OnCreated()
{
    m_package.LoadPackage(nullptr);
    HINSTANCE module = m_module ? m_module : GetModuleHandleA(nullptr);
    SFileMem logo;
    if (logo.LoadResource("BINARY", 114, module))
        m_package.AddStream(&logo, "image\\logo.png");
    SetText((SString("Mivoka ") + kIdeVersionText).GetBuffer());
    SetClientSize(kClientWidth, kClientHeight);
    Center(true);

    SFileMem credits;
    SString text;
    if (credits.LoadResource("BINARY", 113, module)) {
        credits.Begin();
        text = credits.Read(credits.GetSize());
    }
    RECT box = {0, 0, kClientWidth, kClientHeight};
    m_view.CreateChildWithText("", WS_CHILD | WS_VISIBLE, 0, &box, GetHandle(), 1);
    m_view.SetBackColor(RGB(203, 211, 225));
    m_view.SetAlign(kAlignCentre);
    m_view.SetResource(&m_pictures);
    m_view.EnableTags(true);
    // Text comes after the picture source and the tag switch, so both are in place when it is set.
    m_view.SetText(text.GetBuffer() ? text.GetBuffer() : "");
    m_view.SetScrollClock(m_clock);
    POINT start = {0, 30};
    m_view.AutoScrollText(0, -25, true, &start);
}

LRESULT PDlgAbout::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == SWM_CREATED)
        OnCreated();
    return SWnd::OnMessage(msg, wParam, lParam);
}
