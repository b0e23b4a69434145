/*
 * Converts window style bits to space-separated names and back, using tables of names chosen by
 * control kind. Writing walks the kind's table in order and appends each name whose bits are all
 * set; reading splits the text and ORs together the bits of the names it finds. The filter
 * functions send a value through both directions, so that bits without a name for the kind fall
 * away. Both directions need the same kind, since a bit changes its name between kinds: 0x100 is
 * BS_LEFT on a button and ES_NOHIDESEL on an edit. No state is kept between calls.
 */
#include "StyleText.h"

#include <cstring>

#include "ControlKinds.h"
#include "SDialogEditor.h"
#include "SStringArray.h"
#include "SStringParser.h"

namespace {

// Handled apart from the tables, so that a kind whose lists are empty, such as KIND_STATIC, still
// writes and reads these two.
const unsigned int kVisible = 0x10000000;
const unsigned int kDisabled = 0x08000000;

// N is deduced from the array, so a row added to a table is counted without further edits. The
// result only points at the table, which must therefore have static storage, as the ones below do.
template <int N>
StyleNames Names(const StyleName (&rows)[N])
{
    return {rows, N};
}

// Row order is the order of the names in the written text. WS_CAPTION includes the WS_BORDER bit,
// so a style with 0x00C00000 writes both names, while 0x00800000 alone writes only WS_BORDER.
const StyleName kDialogStyle[] = {
    {"WS_BORDER", 0x00800000, false},     {"WS_CAPTION", 0x00C00000, false},
    {"WS_SYSMENU", 0x00080000, false},    {"WS_MAXIMIZEBOX", 0x00010000, false},
    {"WS_MINIMIZEBOX", 0x00020000, false}, {"WS_SIZEBOX", 0x00040000, false},
};
const StyleName kDialogExStyle[] = {
    {"WS_EX_CLIENTEDGE", 0x200, false},
    {"WS_EX_STATICEDGE", 0x20000, false},
    {"WS_EX_TOOLWINDOW", 0x80, false},
    {"WS_EX_TOPMOST", 0x8, false},
};
const StyleName kEdgeExStyle[] = {
    {"WS_EX_CLIENTEDGE", 0x200, false},
    {"WS_EX_STATICEDGE", 0x20000, false},
};
const StyleName kStaticEdgeExStyle[] = {
    {"WS_EX_STATICEDGE", 0x20000, false},
};
const StyleName kBorderStyle[] = {
    {"WS_BORDER", 0x00800000, false},
};
const StyleName kButtonStyle[] = {
    {"BS_LEFT", 0x100, false},     {"BS_RIGHT", 0x200, false},       {"BS_CENTER", 0x300, false},
    {"BS_TOP", 0x400, false},      {"BS_BOTTOM", 0x800, false},      {"BS_VCENTER", 0xC00, false},
    {"BS_FLAT", 0x8000, false},    {"BS_MULTILINE", 0x2000, false},  {"BS_DEFPUSHBUTTON", 0x1, false},
};
// The low values overlap: CBS_DROPDOWNLIST (0x3) is CBS_SIMPLE and CBS_DROPDOWN together, so such
// a style is written with all three names and reads back as 0x3.
const StyleName kComboStyle[] = {
    {"WS_VSCROLL", 0x200000, false},      {"CBS_SIMPLE", 0x1, false},
    {"CBS_DROPDOWN", 0x2, false},         {"CBS_DROPDOWNLIST", 0x3, false},
    {"CBS_AUTOHSCROLL", 0x40, false},     {"CBS_DISABLENOSCROLL", 0x800, false},
    {"CBS_NOINTEGRALHEIGHT", 0x400, false}, {"CBS_SORT", 0x100, false},
};
// ES_LEFT has no bits, so the writer puts it in for every edit style, centred and right-aligned
// ones too, and the reader adds nothing for it.
const StyleName kEditStyle[] = {
    {"WS_BORDER", 0x800000, false},   {"WS_HSCROLL", 0x100000, false}, {"WS_VSCROLL", 0x200000, false},
    {"ES_LEFT", 0, false},            {"ES_CENTER", 0x1, false},       {"ES_RIGHT", 0x2, false},
    {"ES_AUTOHSCROLL", 0x80, false},  {"ES_AUTOVSCROLL", 0x40, false}, {"ES_READONLY", 0x800, false},
    {"ES_NOHIDESEL", 0x100, false},   {"ES_LOWERCASE", 0x10, false},   {"ES_UPPERCASE", 0x8, false},
    {"ES_MULTILINE", 0x4, false},     {"ES_PASSWORD", 0x20, false},    {"ES_NUMBER", 0x2000, false},
};
// LVS_ICON is zero and so is always written for this kind; a style of 0x3 gives LVS_ICON,
// LVS_REPORT, LVS_SMALLICON and LVS_LIST.
const StyleName kListViewStyle[] = {
    {"WS_BORDER", 0x800000, false},       {"LVS_ICON", 0, false},
    {"LVS_REPORT", 0x1, false},           {"LVS_SMALLICON", 0x2, false},
    {"LVS_LIST", 0x3, false},             {"LVS_EDITLABELS", 0x200, false},
    {"LVS_AUTOARRANGE", 0x100, false},    {"LVS_SINGLESEL", 0x4, false},
    {"LVS_NOLABELWRAP", 0x80, false},     {"LVS_NOSCROLL", 0x2000, false},
    {"LVS_SHOWSELALWAYS", 0x8, false},    {"LVS_SORTASCENDING", 0x10, false},
    {"LVS_SORTDESCENDING", 0x20, false},  {"LVS_NOCOLUMNHEADER", 0x4000, false},
};
const StyleName kGroupStyle[] = {
    {"BS_LEFT", 0x100, false},
    {"BS_RIGHT", 0x200, false},
    {"BS_CENTER", 0x300, false},
};
const StyleName kListStyle[] = {
    {"WS_BORDER", 0x800000, false},        {"WS_HSCROLL", 0x100000, false},
    {"WS_VSCROLL", 0x200000, false},       {"LBS_MULTIPLESEL", 0x8, false},
    {"LBS_EXTENDEDSEL", 0x800, false},     {"LBS_NOSEL", 0x4000, false},
    {"LBS_DISABLENOSCROLL", 0x1000, false}, {"LBS_NOINTEGRALHEIGHT", 0x100, false},
    {"LBS_SORT", 0x2, false},
};
const StyleName kProgressStyle[] = {
    {"PBS_VERTICAL", 0x4, false},
    {"PBS_SMOOTH", 0x1, false},
    {"PBS_MARQUEE", 0x8, false},
};
const StyleName kRichEditStyle[] = {
    {"WS_HSCROLL", 0x100000, false},  {"WS_VSCROLL", 0x200000, false},   {"ES_LEFT", 0, false},
    {"ES_RIGHT", 0x2, false},         {"ES_CENTER", 0x1, false},         {"ES_AUTOHSCROLL", 0x80, false},
    {"ES_AUTOVSCROLL", 0x40, false},  {"ES_READONLY", 0x800, false},     {"ES_NOHIDESEL", 0x100, false},
    {"ES_WANTRETURN", 0x1000, false}, {"ES_SUNKEN", 0x4000, false},
};
const StyleName kScrollStyle[] = {
    {"SBS_VERT", 0x1, false},
};
const StyleName kSliderStyle[] = {
    {"WS_BORDER", 0x800000, false},
    {"TBS_TOOLTIPS", 0x100, false},
    {"TBS_VERT", 0x2, false},
};
// A style of 0x1008 is written with two spaces after each of its two names, because both rows set
// wideGap.
const StyleName kTabStyle[] = {
    {"TCS_BUTTONS", 0x100, false},          {"TCS_FLATBUTTONS", 0x8, true},
    {"TCS_FOCUSNEVER", 0x8000, false},      {"TCS_FOCUSONBUTTONDOWN", 0x1000, true},
    {"TCS_TOOLTIPS", 0x4000, false},
};
const StyleName kToolBarStyle[] = {
    {"WS_BORDER", 0x800000, false},
    {"TBSTYLE_TOOLTIPS", 0x100, false},
};
const StyleName kTreeStyle[] = {
    {"WS_BORDER", 0x800000, false},         {"TVS_CHECKBOXES", 0x100, false},
    {"TVS_DISABLEDRAGDROP", 0x10, false},   {"TVS_EDITLABELS", 0x8, false},
    {"TVS_FULLROWSELECT", 0x1000, false},   {"TVS_HASBUTTONS", 0x1, false},
    {"TVS_HASLINES", 0x2, false},           {"TVS_LINESATROOT", 0x4, false},
    {"TVS_SHOWSELALWAYS", 0x20, false},     {"TVS_TRACKSELECT", 0x200, false},
};

struct KindStyles {
    StyleNames style;
    StyleNames exStyle;
};

// The null pointer is not followed, because the loops over a list stop at its count of 0.
const StyleNames kNone = {nullptr, 0};

// Callers pass the kind cut down to a short, so only its low 16 bits choose the tables.
KindStyles StylesOf(int kind)
{
    switch (kind) {
    case KIND_DIALOG: return {Names(kDialogStyle), Names(kDialogExStyle)};
    case KIND_BUTTON: return {Names(kButtonStyle), kNone};
    case KIND_COMBO: return {Names(kComboStyle), kNone};
    case KIND_EDIT: return {Names(kEditStyle), Names(kEdgeExStyle)};
    case KIND_EXTENDEDLIST: return {Names(kListViewStyle), Names(kEdgeExStyle)};
    case KIND_GROUP: return {Names(kGroupStyle), kNone};
    case KIND_LIST: return {Names(kListStyle), Names(kEdgeExStyle)};
    case KIND_PROGRESS: return {Names(kProgressStyle), kNone};
    case KIND_RICHEDIT: return {Names(kRichEditStyle), Names(kStaticEdgeExStyle)};
    case KIND_SCROLL: return {Names(kScrollStyle), kNone};
    case KIND_SLIDER: return {Names(kSliderStyle), Names(kEdgeExStyle)};
    case KIND_STATIC: return {kNone, kNone};
    case KIND_TAB: return {Names(kTabStyle), kNone};
    case KIND_TOOLBAR: return {Names(kToolBarStyle), Names(kEdgeExStyle)};
    case KIND_TREE: return {Names(kTreeStyle), Names(kEdgeExStyle)};
    case KIND_BROWSER:
    case KIND_FLASH: return {Names(kBorderStyle), kNone};
    default: break;
    }
    // Kinds in range that have no case above share the plain border and edge names.
    if (kind >= 1 && kind < KIND_COUNT)
        return {Names(kBorderStyle), Names(kEdgeExStyle)};
    // With empty lists, WS_VISIBLE and WS_DISABLED are the only names left to write or read.
    return {kNone, kNone};
}

// Appends to what the text already holds, which is how StyleToText gets the common names in front.
// A separator follows each name, the last one included.
void AppendNames(SString& text, const StyleNames& names, unsigned int bits)
{
    for (int i = 0; i < names.count; ++i) {
        const StyleName& n = names.names[i];
        // All bits of a row must be set, not just one of them. For a button style of 0x200,
        // BS_CENTER (0x300) is passed over; for 0x300, BS_LEFT, BS_RIGHT and BS_CENTER are all
        // written, and ORing them on reading gives 0x300 again.
        if ((bits & n.bits) != n.bits)
            continue;
        text += n.name;
        text += n.wideGap ? "  " : " ";
    }
}

// Compares whole parts, so CBS_DROPDOWNLIST in the text does not count as CBS_DROPDOWN.
bool HasPart(const SStringArray& parts, const char* name)
{
    for (int i = 0; i < parts.GetCount(); ++i) {
        if (parts.Get(i) == name)
            return true;
    }
    return false;
}

// Walks the table rather than the text, so words that the kind does not know are ignored, and
// repeated names or another order change nothing. Bits are only added, so one value can collect
// from several tables.
void OrNamed(const SStringArray& parts, const StyleNames& names, unsigned int& bits)
{
    for (int i = 0; i < names.count; ++i) {
        if (HasPart(parts, names.names[i].name))
            bits |= names.names[i].bits;
    }
}

// One reader for both lines: a name of either column counts in either.
unsigned int ReadStyleText(int kind, const char* text)
{
    SStringArray parts;
    SStringParser parser;
    // A null text is replaced here, so the parser is not handed a null pointer.
    parser.SetAndParse(text ? text : "", " ", 0, 0, &parts);
    unsigned int bits = 0;
    if (HasPart(parts, "WS_VISIBLE"))
        bits |= kVisible;
    if (HasPart(parts, "WS_DISABLED"))
        bits |= kDisabled;
    KindStyles styles = StylesOf(short(kind));
    OrNamed(parts, styles.style, bits);
    OrNamed(parts, styles.exStyle, bits);
    return bits;
}

}  // namespace

// The returned lists point into the constant tables, so callers neither free nor change them; an
// empty list has a null names pointer.
StyleNames GetStyleNames(int kind) { return StylesOf(short(kind)).style; }
StyleNames GetExStyleNames(int kind) { return StylesOf(short(kind)).exStyle; }

SString StyleToText(int kind, unsigned int style)
{
    SString text("");
    if (style & kVisible)
        text += "WS_VISIBLE ";
    if (style & kDisabled)
        text += "WS_DISABLED ";
    AppendNames(text, StylesOf(short(kind)).style, style);
    return text;
}

SString ExStyleToText(int kind, unsigned int exStyle)
{
    SString text("");
    AppendNames(text, StylesOf(short(kind)).exStyle, exStyle);
    return text;
}

unsigned int TextToStyle(int kind, const char* text) { return ReadStyleText(kind, text); }
unsigned int TextToExStyle(int kind, const char* text) { return ReadStyleText(kind, text); }

// The trip through text drops what has no name: for KIND_SCROLL, 0x10000005 becomes WS_VISIBLE and
// SBS_VERT, and then 0x10000001. A partly set name goes as well: 0x00400000 on a dialog is only
// half of WS_CAPTION and gives 0.
unsigned int FilterStyle(int kind, unsigned int style)
{
    return TextToStyle(kind, StyleToText(kind, style).GetBuffer());
}

// The bits of WS_VISIBLE and WS_DISABLED do not survive here, because ExStyleToText, unlike
// StyleToText, does not write those names.
unsigned int FilterExStyle(int kind, unsigned int exStyle)
{
    return TextToExStyle(kind, ExStyleToText(kind, exStyle).GetBuffer());
}

SString RecordStyleText(const SDialogEditor::_SCtrl* record, bool extended)
{
    if (!record)
        return SString("");
    return extended ? ExStyleToText(record->Kind, record->ExStyle) : StyleToText(record->Kind, record->Style);
}

// Replaces the whole field: bits that the text does not name are cleared, not kept. The record's
// Kind must be set beforehand, because it chooses the names that are understood.
void ParseStyleText(SDialogEditor::_SCtrl* record, bool extended, const char* text)
{
    if (!record)
        return;
    if (extended)
        record->ExStyle = TextToExStyle(record->Kind, text);
    else
        record->Style = TextToStyle(record->Kind, text);
}
