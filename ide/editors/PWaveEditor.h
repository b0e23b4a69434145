// PWaveEditor: the editor of a wave resource document, the SDK's wave
// editor as it stands.
#pragma once

#include "SWaveEditor.h"

class PWaveEditor : public SWaveEditor {
public:
    PWaveEditor();
    ~PWaveEditor() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
