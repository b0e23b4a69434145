// PDlgBusy: the box shown while a version or a setup is built, a line of
// text over a progress bar. Enter never closes it.
#pragma once

#include "PBuildProgress.h"
#include "SMediaCtrl.h"
#include "SProgressCtrl.h"
#include "SWnd.h"

class PDlgBusy : public SWnd, public PBuildProgress {
public:
    PDlgBusy();
    ~PDlgBusy() override;

    // A caption window owned by owner (may be null), hidden until shown.
    bool Create(const char* caption, HWND owner);

    void SetText(const char* text) override;
    void SetProgress(int percent) override;
    int GetProgress() const { return m_bar.GetPosition(); }
    SString GetLineText() const { return m_text.GetText(); }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();

    SMediaCtrl m_text;
    SProgressCtrl m_bar;
};
