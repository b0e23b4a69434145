// PSourceEditors: makes the IDE's source editor for the documents of the
// shell, which cannot name it themselves. The program installs one at start.
#pragma once

#include "PDoc.h"

class PSourceEditors : public PSourceEditorMaker {
public:
    SVersettaCtrl* Make(IdeHost* host) override;
    void SetParseData(SVersettaCtrl* editor, PSource* source, PApp* app) override;
    void ApplyPreferences(SVersettaCtrl* editor, PPreference* preferences) override;
    void ToggleBreakpoint(SVersettaCtrl* editor) override;
    void CreatePanel(SVersettaCtrl* editor, HWND toolsPage, HINSTANCE pictures) override;
    void ClosePopups(SVersettaCtrl* editor) override;
    void SetCaretTextDue(SVersettaCtrl* editor, bool due) override;
};
