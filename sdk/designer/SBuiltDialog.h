// SBuiltDialog: the dialog window object that BuildDialog fills: its window,
// the control windows in creation order with their identifiers, names and
// fonts, and the two modal-loop flags. It stands where the SDK's dialog
// window class will, behind the same few operations the builder uses; the
// window object of each control comes from CreateControlWindow.
#pragma once

#include "ControlFactory.h"
#include "SArray.h"
#include "SWnd.h"

class SBuiltDialog : public SWnd, public ControlWindowSource {
public:
    SBuiltDialog() = default;
    ~SBuiltDialog() override;

    // Takes the window over; gives it the record's font when the record
    // names one. False for a null record or window.
    bool AddControl(const SDialogEditor::_SCtrl* record, SWnd* window);
    int GetControlCount() const { return controls.GetCount(); }
    SWnd* GetControl(int index) const { return controls.Get(index); }
    // The first control window with the identifier, null when none has it.
    SWnd* FindControl(int id) const;
    SWnd* FindControlByName(const char* name) const;
    HFONT GetControlFont(int index) const { return fonts.Get(index); }
    HWND GetStatusBar() const { return statusBar; }
    void SetStatusBar(HWND bar) { statusBar = bar; }
    // The window's icon, destroyed with the dialog object.
    void SetIcon(HICON handle);

private:
    SArray<SWnd*> controls;
    SArray<HFONT> fonts;
    HWND statusBar = nullptr;
    HICON icon = nullptr;
};

// The font height of a point size on the screen: halves rounded up.
int FontHeightForPoints(int points);
// A font made from a record's face, size and style bits; null without a face.
HFONT CreateRecordFont(const SDialogEditor::_SCtrl* record);
