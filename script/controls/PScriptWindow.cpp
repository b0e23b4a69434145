#include "PScriptWindow.h"

PWindowLife::~PWindowLife()
{
    if (m_deletedFlag)
        *m_deletedFlag = true;
}

void PWindowLife::LetGo()
{
    SWnd* window = Window();
    if (m_depth == 0) {
        delete window;
        return;
    }
    m_doomed = true;
    window->SetOwner(nullptr);
    if (window->GetHandle())
        window->ShowWindow(SW_HIDE);
}

LRESULT PWindowLife::Run(UINT msg, WPARAM wParam, LPARAM lParam)
{
    SWnd* window = Window();
    if (msg == PWM_DELETE_WINDOW && m_doomed) {
        // A nested loop may deliver this inside an earlier message: wait for
        // that one to end.
        if (m_depth > 0) {
            m_deletePosted = false;
            return 0;
        }
        delete window;
        return 0;
    }
    PObject* owner = static_cast<PObject*>(window->GetOwner());
    PObject::Hold(owner);
    bool deleted = false;
    bool* outer = m_deletedFlag;
    m_deletedFlag = &deleted;
    m_depth++;
    LRESULT result = OnScriptMessage(msg, wParam, lParam);
    // The last hold may delete the object, and with it (a dialog taking its
    // controls down) this window.
    PObject::Unhold(owner);
    if (deleted) {
        if (outer)
            *outer = true;
        return result;
    }
    m_deletedFlag = outer;
    m_depth--;
    if (m_depth == 0 && m_doomed && !m_deletePosted && window->GetHandle())
        m_deletePosted = PostMessageA(window->GetHandle(), PWM_DELETE_WINDOW, 0, 0) != 0;
    return result;
}

void DeleteScriptWindow(SWnd* window)
{
    if (!window)
        return;
    PWindowLife* life = dynamic_cast<PWindowLife*>(window);
    if (life)
        life->LetGo();
    else
        delete window;
}
