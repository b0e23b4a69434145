/*
 * Builds a record's preview window with the record's size and font, and gives up the old window
 * only once a new one exists.
 */
#include "ControlFactory.h"
#include "SDialogEditor.h"

bool SDialogEditor::_SCtrl::CreatePreviewWindow(SDialogEditor* designer)
{
    if (!designer || designer->IsNoPreview())
        return false;
    SWnd* window = CreateControl(designer->GetResources(), nullptr, designer->GetHandle(), this, false);
    if (!window)
        return false;
    delete Window;
    Window = window;
    Window->Move(0, 0, Width, Height, true);
    // The window that used this font is already deleted.
    if (PreviewFont)
        DeleteObject(PreviewFont);
    SDialogControlRecord record = MakeDialogControlRecord(this);
    PreviewFont = CreateControlFont(&record);
    if (PreviewFont)
        Window->SetFont(PreviewFont, true);
    return true;
}
