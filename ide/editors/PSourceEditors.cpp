/*
 * Creates source editors and passes the shell's calls on to them. The shell knows an editor only
 * by its base type, and the methods cast it back without a check at run time, so they must be
 * given editors that came from Make. A null editor is ignored.
 */
#include "PSourceEditors.h"

#include "PVersettaCtrl.h"
#include "SFileMem.h"

namespace {

// The General group's strip and the Code group's.
const int kPanelPictures[2] = {225, 226};

}  // namespace

// Every editor this maker hands out is a PVersettaCtrl.
SVersettaCtrl* PSourceEditors::Make(IdeHost* host)
{
    // The maker keeps no pointer to the editor and so cannot release it later.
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
    // An editor that has no window yet keeps the new data and has nothing to redraw.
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

void PSourceEditors::CreatePanel(SVersettaCtrl* editor, HWND toolsPage, HINSTANCE pictures)
{
    if (!editor || !toolsPage)
        return;
    PVersettaCtrl* sourceEditor = static_cast<PVersettaCtrl*>(editor);
    sourceEditor->CreatePanel(toolsPage);
    SFileMem strips[2];
    SFile* loaded[2] = {};
    // A strip that fails to load stays null, and the other is still passed on. The streams end
    // with this method, so SetPanelImages must be done with them when it returns.
    for (int i = 0; i < 2; i++) {
        if (strips[i].LoadResource("BINARY", kPanelPictures[i], pictures))
            loaded[i] = &strips[i];
    }
    sourceEditor->SetPanelImages(loaded[0], loaded[1]);
}

void PSourceEditors::ClosePopups(SVersettaCtrl* editor)
{
    if (editor)
        static_cast<PVersettaCtrl*>(editor)->ClosePopups();
}

void PSourceEditors::SetCaretTextDue(SVersettaCtrl* editor, bool due)
{
    if (editor)
        static_cast<PVersettaCtrl*>(editor)->SetCaretTextDue(due);
}
