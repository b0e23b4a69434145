// What the property pane shows of a model element and what an edit of one
// of its rows hands back, kept apart from the pane's window so that the
// rows and their edits can be computed and checked without a window.
#pragma once

#include "SString.h"
#include "SStringArray.h"

class PVisualDlg;
class PVisualObj;
class PVisualRou;

// The element an item shows, with everything above it.
struct VisualElement
{
    // The item kind (PVisual::ITEM_CLASS to ITEM_LOCAL), 0 for none.
    int kind = 0;
    PVisualDlg* dlg = nullptr;
    // The constant or object; for a handler or its local, the handler's object.
    PVisualObj* object = nullptr;
    PVisualRou* routine = nullptr;
    PVisualObj* local = nullptr;
};

// The row kinds of the property grid that the pane uses.
enum VisualRowKind
{
    VRK_TEXT = 0,
    VRK_EDIT = 3,
    VRK_LIST = 7
};

struct VisualPropertyRow
{
    SString key;
    SString caption;
    int kind = VRK_TEXT;
    SString value;
    SStringArray choices;
};

// An accepted edit: the text the edited row shows, the other rows whose
// value changed with it, and the routine whose help page is due.
struct VisualPropertyEdit
{
    SString shown;
    SStringArray otherKeys;
    SStringArray otherValues;
    PVisualRou* helpRoutine = nullptr;
};
