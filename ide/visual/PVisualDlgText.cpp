// A class of the visual model and an object's handlers rendered as text,
// for the application page and the exports.
#include "PObjectDefinition.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "VisualText.h"

// The body in braces comes first, with the constants ahead of the other objects, then the class's
// functions and events, then the handlers of its objects. With frame false the opening and closing
// are left out, so the text can be set inside a larger page.
SString PVisualDlg::GetText(int mode, bool frame) const
{
    const SString newline = FormatCodeNewline(mode);
    const SString indent = FormatCodeIndent(mode, true);
    SString text = frame ? FormatCodeOpening(mode) : SString("");
    text += FormatKeyword(mode, "object") + " " + TextOf(FormatClassName(mode, m_definition));
    text += newline + "{";
    int constants = 0;
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        const PVisualObj* object = m_objects.Get(i);
        if (!object->IsConstant())
            continue;
        ++constants;
        text += newline + TextOf(indent) + TextOf(FormatKeyword(mode, "constant")) + " " +
                TextOf(object->GetName()) + " " + TextOf(EscapeCodeText(mode, object->GetValueText()));
    }
    // The extra break leaves a blank line between the two groups, so both must exist: 2 constants
    // among 5 objects get it, 5 among 5 or none do not.
    if (constants > 0 && constants < m_objects.GetCount())
        text += newline;
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        const PVisualObj* object = m_objects.Get(i);
        if (object->IsConstant())
            continue;
        text += newline + TextOf(indent) + TextOf(FormatClassName(mode, object->GetClass())) + " " +
                TextOf(object->GetName());
        // A reference is not marked as created, unless it stands for a dialog control.
        if (!object->IsReference() || object->IsDialogControl())
            text += SString(" ") + TextOf(FormatKeyword(mode, "new"));
    }
    text += newline + "}";
    // The generated members have no item of their own and stay out.
    for (int i = 0; i < m_functions.GetCount(); ++i) {
        PVisualRou* routine = m_functions.Get(i);
        if (routine->IsHidden())
            continue;
        text += newline + TextOf(newline) +
                TextOf(routine->GetText(true, 0, mode, false, false, nullptr));
    }
    for (int i = 0; i < m_events.GetCount(); ++i) {
        text += newline + TextOf(newline) +
                TextOf(m_events.Get(i)->GetText(true, 0, mode, false, false, nullptr));
    }
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        // An object without handlers gives an empty text; adding the two breaks for it would leave
        // a gap in the listing.
        const SString handlers = m_objects.Get(i)->GetHandlersText(mode, false);
        if (!handlers.IsEmpty())
            text += newline + TextOf(newline) + TextOf(handlers);
    }
    if (frame)
        text += FormatCodeClosing(mode);
    return text;
}

SString PVisualObj::GetHandlersText(int mode, bool wrap) const
{
    // Tested before the frame is opened, so an object without handlers yields an empty text and
    // not an empty frame, even with wrap set.
    if (m_handlers.GetCount() == 0)
        return "";
    SString text = wrap ? FormatCodeOpening(mode) : SString("");
    for (int i = 0; i < m_handlers.GetCount(); ++i) {
        if (i > 0)
            text += FormatCodeNewline(mode) + TextOf(FormatCodeNewline(mode));
        text += m_handlers.Get(i)->GetText(true, 0, mode, false, false, nullptr);
    }
    if (wrap)
        text += FormatCodeClosing(mode);
    return text;
}
