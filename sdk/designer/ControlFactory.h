// CreateControl: one live control window from one control record, with the
// record's kind-specific properties applied. The dialog builder passes the
// dialog being built and live = true; the designer's preview passes no dialog
// and live = false.
//
// Each kind is made of the SDK's control class for it (SButtonCtrl for
// buttons, SEditCtrl for edits, ...); the kinds whose SDK class this tree
// does not have yet are plain SDK windows. The kinds that need an ActiveX
// host (browser, Flash, media player) cannot be created here and fail alone.
#pragma once

#include <windows.h>

#include "SDialog.h"
#include "SDialogEditor.h"

class SResourceEntries;
class SWnd;

// A window object the dialog supplies (SDialog::CreateControlWindow) must be
// of the kind's SDK class or derived from it; one of another class is
// deleted and the control fails.
SWnd* CreateControl(SResourceEntries* resources, SDialog* dialog, HWND parent, const SDialogEditor::_SCtrl* record,
                    bool live);

// A live dialog's control, made as CreateControl makes it and added to the
// dialog (which gives it its font) before its tool tip is made: the set-up
// messages then do not pass through the tip's hook. Null when the control
// cannot be made; it is then not added.
SWnd* AddDialogControl(SResourceEntries* resources, SDialog* dialog, const SDialogEditor::_SCtrl* record);

// Kinds whose control needs an ActiveX host; a dialog still builds when
// one of them cannot be created.
bool IsActiveXKind(int kind);

// The SDK control type (SCT_*) of the object a kind is made of; SCT_PLAIN
// for a plain SDK window, -1 for a kind outside 1 .. 35.
int GetKindControlType(int kind);

// The window's background picture from the record: the draw mode that
// drawKey names, then the picture of the resource entry that imageKey names
// (skipped without resources, entry or decodable picture), its magenta
// pixels left out when shaped.
void ApplyBackgroundImage(SWnd* window, SResourceEntries* resources, const SDialogEditor::_SCtrl* record,
                          const char* drawKey, const char* imageKey, bool shaped);

// What SDialog keeps of a control record.
SDialogControlRecord MakeDialogControlRecord(const SDialogEditor::_SCtrl* record);

// The items of a '|' list, spaces trimmed from each item.
void SplitItems(const SString& text, SStringArray* items);
