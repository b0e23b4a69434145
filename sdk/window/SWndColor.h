// The system-colour picker: a drop-down list of the Windows system colours
// by name, a preview and OK / Cancel, run modally; it ends with the chosen
// system-colour index, or -1.
#pragma once

#include "SMediaCtrl.h"
#include "SWnd.h"

// The system colours offered, by name, in the order the picker lists them.
struct SSystemColorName {
    const char* name;
    int index;
};
extern const SSystemColorName kSystemColorNames[];
extern const int kSystemColorCount;

class SWndColor : public SWnd {
public:
    enum { ID_LIST = 1100, ID_OK = 1000, ID_CANCEL = 1001 };

    SWndColor();
    ~SWndColor() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    bool CreatePicker(HWND owner);
    SWnd* GetList() { return &list; }
    SMediaCtrl* GetPreview() { return &preview; }
    // The selected item's system-colour index, or -1.
    int GetSelectedIndex() const;

private:
    void Build();
    void ShowSelected();

    SWnd list;
    SMediaCtrl preview;
    SWnd ok;
    SWnd cancel;
};
