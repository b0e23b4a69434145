// PDlgResProperty: the "Resource Properties" window of a resource of the
// project: the version keywords that include it in a build and those that
// exclude it, one per line.
#pragma once

#include "SButtonCtrl.h"
#include "SLabelCtrl.h"
#include "SVersettaCtrl.h"
#include "SWnd.h"

class PProject;

class PDlgResProperty : public SWnd {
public:
    enum { ID_OK = 1001, ID_CANCEL = 1002, ID_KEYS = 1003, ID_NOTKEYS = 1004 };

    explicit PDlgResProperty(PProject* project);
    ~PDlgResProperty() override;

    // Creates the window owned by owner and runs it: 0 on OK, -1 otherwise.
    // LoadResource goes between the two; StoreResource after an OK.
    bool CreateWindowFor(HWND owner);
    int Run() { return DoModal(0, 0, false, nullptr, true); }

    void LoadResource(const char* name);
    void StoreResource(const char* name);
    // The project tree's Properties command: loads, runs and, on OK, stores.
    static void RunFor(PProject* project, HWND owner, const char* name);

    SVersettaCtrl& GetKeysBox() { return m_keys; }
    SVersettaCtrl& GetNotKeysBox() { return m_notKeys; }
    SButtonCtrl& GetOkButton() { return m_ok; }
    SButtonCtrl& GetCancelButton() { return m_cancel; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnCreated();

    SLabelCtrl m_keysLabel;
    SLabelCtrl m_notKeysLabel;
    SVersettaCtrl m_keys;
    SVersettaCtrl m_notKeys;
    SButtonCtrl m_ok;
    SButtonCtrl m_cancel;
    PProject* m_project;
};
