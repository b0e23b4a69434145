// PDlgGetStarted: the dialog shown at start-up: open a project (answer 1),
// create one (2), watch the video tutorials (the dialog stays) or nothing.
#pragma once

#include "SDialog.h"

class IdeHost;
class SCheckCtrl;
class SFile;

class PDlgGetStarted : public SDialog {
public:
    enum { RESULT_OPEN = 1, RESULT_NEW = 2 };

    // The tutorials window's dialog file comes from the module's resources
    // (null: this program).
    PDlgGetStarted(IdeHost* host, HINSTANCE resourceModule = nullptr);
    ~PDlgGetStarted() override;

    bool Create(SFile* dialogFile, HWND owner);
    int Run() { return DoModal(0, 0, false, nullptr, true); }
    bool IsHideChecked() const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    IdeHost* m_host;
    HINSTANCE m_module;
    SCheckCtrl* m_hide;
};
