/*
 * Turns clicks in the start-up dialog into the modal answers that Run hands back: open and new end
 * it with their own codes, nothing cancels it, and the tutorials button opens a window while the
 * dialog goes on.
 */
#include "PDlgGetStarted.h"

#include "PDlgVideoTutorials.h"
#include "SButtonCtrl.h"
#include "SdkMessages.h"

namespace {

const int kOpenId = 4, kTutorialsId = 7, kNewId = 8, kNothingId = 9;

}  // namespace

PDlgGetStarted::PDlgGetStarted(IdeHost* host, HINSTANCE resourceModule)
    : m_host(host), m_module(resourceModule), m_hide(nullptr)
{
}

PDlgGetStarted::~PDlgGetStarted()
{
    Destroy();
}

bool PDlgGetStarted::Create(SFile* dialogFile, HWND owner)
{
    return CreateFromFile(dialogFile, nullptr, owner, nullptr, true, 0, this, nullptr, nullptr, false);
}

bool PDlgGetStarted::IsHideChecked() const
{
    return m_hide && m_hide->IsChecked();
}

LRESULT PDlgGetStarted::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_MODAL_START:
        // Until this lookup has run m_hide is null, and IsHideChecked answers false.
        m_hide = static_cast<SCheckCtrl*>(GetControlByName("CHECK_HIDE"));
        break;
    case SCM_BUTTON + 1: {
        // The sender comes in wParam; a null sender becomes id 0, which matches none of the
        // buttons below.
        int id = wParam ? reinterpret_cast<SWnd*>(wParam)->GetId() : 0;
        if (id == kOpenId)
            EndModal(RESULT_OPEN);
        else if (id == kNewId)
            EndModal(RESULT_NEW);
        else if (id == kNothingId)
            EndModalCancel();
        else if (id == kTutorialsId)
            PDlgVideoTutorials::ShowSingle(m_host, m_module);
        break;
    }
    default:
        break;
    }
    return SDialog::OnMessage(msg, wParam, lParam);
}
