// CreateControl: one live control window from one control record, with the
// record's kind-specific properties applied. The dialog builder passes the
// dialog being built and live = true; the designer's preview passes no dialog
// and live = false.
//
// Until the SDK's own control classes are available, every kind is created
// from the window framework: the standard Win32 and common-control classes
// by class name where Windows has the control, the SDK window class for the
// SDK's owner-drawn kinds, and SMediaCtrl for the media view. The kinds that
// need an ActiveX host (browser, Flash, media player) cannot be created
// here and fail alone.
#pragma once

#include <windows.h>

#include "SDialogEditor.h"

class SResourceEntries;
class SWnd;

// What the factory asks the dialog being built for: the window object of a
// control of a kind (null: the factory makes its own).
class ControlWindowSource {
public:
    virtual ~ControlWindowSource() {}
    virtual SWnd* CreateControlWindow(int kind, const SDialogEditor::_SCtrl* record) { return nullptr; }
};

SWnd* CreateControl(SResourceEntries* resources, ControlWindowSource* dialog, HWND parent,
                    const SDialogEditor::_SCtrl* record, bool live);

// Kinds whose control needs an ActiveX host; a dialog still builds when
// one of them cannot be created.
bool IsActiveXKind(int kind);

// The Win32 class a kind is created from; null for the SDK window class.
const char* GetControlClassName(int kind);

// The items of a '|' list, spaces trimmed from each item.
void SplitItems(const SString& text, SStringArray* items);
