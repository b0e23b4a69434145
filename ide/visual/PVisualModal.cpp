#include "PVisualModal.h"

#include "SdkMessages.h"

void PVisualModal::AcceptAndEnd()
{
    if (AcceptModal())
        EndModalOk();
}

LRESULT PVisualModal::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOSE:
        // Inside the loop the SDK ends it as Cancel before this; outside it
        // the window stays, as a reused one must.
        EndModalCancel();
        return 0;
    case SWM_MODAL_ENTER:
        if (!AcceptModal())
            return -1;
        break;
    case SCM_BUTTON + 1: {
        const SWnd* button = reinterpret_cast<SWnd*>(wParam);
        const int id = button ? button->GetId() : 0;
        if (id == m_okId) {
            AcceptAndEnd();
            return 0;
        }
        if (id == m_cancelId) {
            EndModalCancel();
            return 0;
        }
        break;
    }
    default: break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
