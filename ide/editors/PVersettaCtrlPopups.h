// The pop-ups of the source editor: the member list and the tips.
#pragma once

#include "PVersettaCtrl.h"
#include "SListCtrl.h"
#include "SMediaCtrl.h"
#include "SdkMessages.h"


// Pop-up windows that hand their work back to the editor owning them: the list turns Enter and
// Escape into editor calls, while the tip keeps the text, position and parameter ranges from which
// the editor redraws it.
class PVersettaCtrl::_PListCtrl : public SListCtrl {
public:
    explicit _PListCtrl(PVersettaCtrl* editor) : m_editor(editor) {}
    bool shortcut = false;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_KILLFOCUS) {
            ShowWindow(SW_HIDE);
            m_editor->Redraw();
        } else if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
            // The entry is accepted before the list is retired, because AcceptMember reads the
            // selection from it. Retiring instead of closing keeps this object alive until its
            // handler returns.
            m_editor->AcceptMember();
            m_editor->RetireMemberList();
            m_editor->SetFocus();
            return 0;
        } else if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) {
            m_editor->RetireMemberList();
            m_editor->SetFocus();
            return 0;
        }
        return SListCtrl::OnMessage(msg, wParam, lParam);
    }

private:
    PVersettaCtrl* m_editor;
};

class PVersettaCtrl::_PTooltipCtrl : public SMediaCtrl {
public:
    explicit _PTooltipCtrl(PVersettaCtrl* editor) : m_editor(editor) {}
    SString text;
    int line = -1;
    int column = -1;
    SArray<uint32_t> ranges;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = SMediaCtrl::OnMessage(msg, wParam, lParam);
        // The look can be set only once the base class has created the window.
        if (msg == SWM_CREATED && result == 0) {
            SetTipLook();
            EnableWrapping(true);
            EnableTags(true);
        }
        return result;
    }

private:
    PVersettaCtrl* m_editor;
};

