/*
 * Hands each window message unchanged to the SDK's wave editor.
 */
#include "PWaveEditor.h"

PWaveEditor::PWaveEditor() {}

PWaveEditor::~PWaveEditor() {}

LRESULT PWaveEditor::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SWaveEditor::OnMessage(msg, wParam, lParam);
}
