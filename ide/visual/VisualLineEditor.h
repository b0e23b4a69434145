// How the document asks the user for a code line's new content. The
// instruction editor window answers it in the IDE; tests answer it
// themselves, so that every editing path runs without a modal loop.
#pragma once

#include "SString.h"

class PVisualCode;
class PVisualDlg;
class PVisualObj;
class PVisualRou;

class VisualLineEditor
{
public:
    virtual ~VisualLineEditor() = default;
    // Edits node, a private copy of a line of routine (of dlg, and of
    // object for a handler), with the cursor first on startToken (-1:
    // the editor chooses). True with node changed when the user accepted.
    virtual bool EditLine(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine,
                          PVisualCode* node, int startToken) = 0;
    // A comment's text; true with text changed when the user accepted.
    virtual bool EditComment(SString* text) = 0;
};
