// The script class "RichEdit": a multi-line rich text box whose content is
// loaded from and saved to Files, paths and resources as plain text or RTF,
// with selection editing through the clipboard and the character format of
// the selection. Its buttons and changes reach the dialog; its own window
// fires focus and mouse moves.
#pragma once

#include "PControlClass.h"
#include "PControlWindow.h"
#include "SRichEditCtrl.h"

class PObjRichEdit : public PControlClass<PObjRichEdit> {
public:
    enum { CANCEL_SEL, COPY_SEL, CREATE, CUT_SEL, DELETE_SEL, DESTROY, GET_SEL, GET_SEL_FONT, GET_SEL_LENGTH,
           GET_SEL_TEXT, LOAD_FILE, LOAD_PATH, LOAD_RESOURCE, NEW, PASTE_SEL, REDO, SAVE_FILE, SAVE_PATH,
           SET_ALL_SEL, SET_SEL, SET_SEL_FONT, SET_SEL_FORMAT, SET_SEL_TEXT, UNDO, ON_BUTTON, ON_CHANGE, ON_FOCUS,
           ON_MOUSE_ENTER, ON_MOUSE_EXIT, ON_MOUSE_MOVE, MEMBER_COUNT };

    class _PRichEditCtrl : public PControlWindow<SRichEditCtrl> {
    public:
        _PRichEditCtrl();
    };

    explicit PObjRichEdit(PObjectDefinition* definition) : PControlClass(definition) {}

    // Undo and Redo of an object without window do nothing and report
    // nothing; every other member follows the frame's window rule.
    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

    SRichEditCtrl& Ctrl() const { return *static_cast<SRichEditCtrl*>(GetWindow()); }
};

template <>
const PControlClass<PObjRichEdit>::Table PControlClass<PObjRichEdit>::kTable;
