// PDlgPreference: the "Preferences" dialog: whether the get-started dialog
// opens at start-up, the source editor's aids and the dialog editor's grid
// and snap, and a button that empties the recent-files list at once.
#pragma once

#include "SDialog.h"

class IdeHost;
class PPreference;
class SCheckCtrl;
class SFile;

class PDlgPreference : public SDialog {
public:
    explicit PDlgPreference(IdeHost* host);
    ~PDlgPreference() override;

    bool Create(SFile* dialogFile, HWND owner);
    int Run() { return DoModal(0, 0, false, nullptr, true); }

    void ShowPreferences();
    void StorePreferences();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    enum { BOX_COUNT = 7 };
    void FindControls();
    // The preference flag each check box edits, in the order of kBoxNames.
    bool* FlagOf(int box) const;

    IdeHost* m_host;
    PPreference* m_preferences;
    SCheckCtrl* m_boxes[BOX_COUNT];
    SWnd* m_clearRecents;
};
