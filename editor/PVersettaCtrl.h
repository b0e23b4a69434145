// PVersettaCtrl: Versetta's editor, the SDK source editor with line comments
// coloured, telling its main window where the caret is after each repaint.
#pragma once

#include "SVersettaCtrl.h"

class PWndApp;

class PVersettaCtrl : public SVersettaCtrl {
public:
    PVersettaCtrl();
    ~PVersettaCtrl() override;

    // The window whose status bar shows the caret position; null for none.
    void SetStatusOwner(PWndApp* owner) { m_owner = owner; }
    // "Ln 12, Col 6": the caret's line and column counted from 1, both 0
    // without a caret.
    SString GetCaretText() const;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    PWndApp* m_owner;
};
