/*
 * Routes notifications raised inside the docked bars to the main window, tool bar commands as
 * commands and the document strip's tab events as document events.
 */
#include "PGuiCtrl.h"

#include "PWndApp.h"
#include "STabDocCtrl.h"
#include "SdkMessages.h"

bool PGuiCtrl::OnChildMessage(_SBar* bar, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == SCM_TOOLBAR) {
        m_app->OnCommand(int(lParam));
        *result = 0;
        return true;
    }
    bool tabEvent = msg == STabDocCtrl::NOTIFY_SELECT || msg == STabDocCtrl::NOTIFY_MOVE ||
                    msg == STabDocCtrl::NOTIFY_CLOSE || msg == STabDocCtrl::NOTIFY_MENU;
    STabDocCtrl* strip = tabEvent ? reinterpret_cast<STabDocCtrl*>(wParam) : nullptr;
    if (!strip || strip->GetId() != DOCUMENT_STRIP_ID)
        return true;
    LRESULT answer = m_app->OnDocumentTabEvent(msg, lParam);
    *result = answer;
    // A menu event counts as handled whatever the answer; for the other events a nonzero answer
    // makes this return false.
    if (msg == STabDocCtrl::NOTIFY_MENU)
        return true;
    return answer == 0;
}
