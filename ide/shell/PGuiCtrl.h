// PGuiCtrl: the docking layout of the IDE's main window. It hands the tool
// bars' commands raised inside its bars to the main window's command
// handler, and the document strip's tab events (control id 1006) to the
// main window's documents.
#pragma once

#include "SGuiCtrl.h"

class PWndApp;

const int DOCUMENT_STRIP_ID = 1006;

class PGuiCtrl : public SGuiCtrl {
public:
    explicit PGuiCtrl(PWndApp* app) : m_app(app) {}

    bool OnChildMessage(_SBar* bar, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    PWndApp* m_app;
};
