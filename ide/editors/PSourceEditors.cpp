#include "PSourceEditors.h"

#include "PVersettaCtrl.h"

// Every editor this maker hands out is a PVersettaCtrl.
SVersettaCtrl* PSourceEditors::Make(IdeHost* host)
{
    return new PVersettaCtrl(host);
}

void PSourceEditors::SetParseData(SVersettaCtrl* editor, PSource* source, PApp* app)
{
    if (!editor)
        return;
    PVersettaCtrl* sourceEditor = static_cast<PVersettaCtrl*>(editor);
    sourceEditor->SetCompletionData(source, app);
    // The parse brings the classes the colouring names.
    sourceEditor->RefreshKeywords();
    if (sourceEditor->GetHandle())
        sourceEditor->Redraw();
}

void PSourceEditors::ApplyPreferences(SVersettaCtrl* editor, PPreference* preferences)
{
    if (editor && preferences)
        static_cast<PVersettaCtrl*>(editor)->ApplyPreferences(preferences);
}

void PSourceEditors::ToggleBreakpoint(SVersettaCtrl* editor)
{
    if (editor)
        static_cast<PVersettaCtrl*>(editor)->ToggleBreakpoint();
}
