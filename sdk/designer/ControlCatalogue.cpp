/*
 * Describes, in constant tables, what a dialog designer needs to know about each kind of control:
 * the property rows it offers, where the value of each row is kept, and what a new control starts
 * with. Small constexpr helpers build the rows, one helper for each way of keeping a value. The
 * tables are indexed by kind or by list number, so their order has to follow the enumerations. The
 * functions at the end check that number, hand out pointers into the tables, and translate between
 * property words and the numbers or style bits behind them. Nothing here changes at run time, so
 * no call depends on an earlier one.
 */
#include "ControlCatalogue.h"

#include <cstring>

namespace {

// A property kept in a field of its own. The row carries no bits, so the key alone says which
// field is meant.
constexpr PropertyRow Field(const char* group, const char* key, PropertyEditor editor)
{
    return {group, key, editor, STORE_FIELD, 0, VALUES_PLAIN};
}
// A switch kept in the window style. The meaning of a bit depends on the kind: 0x100 is COMBO_SORT
// for a combo box but TREE_CHECKBOXES for a tree, so a row must not be copied from one kind to
// another without checking its bits.
constexpr PropertyRow StyleBit(const char* group, const char* key, unsigned int bits)
{
    return {group, key, EDITOR_BOOL, STORE_STYLE, bits, VALUES_PLAIN};
}
// For a switch whose mask covers several style bits that belong together. It has a store of its
// own because one bit of the mask may be set for another reason, which must not count as the whole
// switch.
constexpr PropertyRow StyleBits(const char* group, const char* key, unsigned int bits)
{
    return {group, key, EDITOR_BOOL, STORE_STYLE_ALL, bits, VALUES_PLAIN};
}
// For style bits that turn something off while the property is worded as turning it on. ENABLED
// uses 0x08000000, which is WS_DISABLED, so the property is true while the bit is clear.
constexpr PropertyRow StyleBitInverse(const char* group, const char* key, unsigned int bits)
{
    return {group, key, EDITOR_BOOL, STORE_STYLE_INVERSE, bits, VALUES_PLAIN};
}
// Like StyleBit, but the bits belong to the extended style. The two words number their bits
// independently: 0x200 is the client edge here and EXLIST_EDITLABELS in the ordinary style.
constexpr PropertyRow ExStyleBit(const char* group, const char* key, unsigned int bits)
{
    return {group, key, EDITOR_BOOL, STORE_EXSTYLE, bits, VALUES_PLAIN};
}
// A choice among words that is worked out from several style bits. The bits member is reused to
// carry the DerivedList number, so it must not be applied to a style as a mask; ReadDerivedWord
// and WriteDerivedWord take that number.
constexpr PropertyRow Derived(const char* group, const char* key, DerivedList list)
{
    return {group, key, EDITOR_LIST, STORE_DERIVED, unsigned(list), VALUES_PLAIN};
}
// A property kept by name, in the same "KEY=value" form as the default lists further down. The
// last argument says which words or resources a list editor offers; plain values leave it out.
constexpr PropertyRow Named(const char* group, const char* key, PropertyEditor editor,
                            PropertyValues values = VALUES_PLAIN)
{
    return {group, key, editor, STORE_NAMED, 0, values};
}
// A marker without group or key, standing where the shared rows of kBorderRows belong. Code that
// walks a kind's rows has to recognise the store first, because the key is null.
constexpr PropertyRow BorderSet() { return {nullptr, nullptr, EDITOR_NONE, STORE_BORDER_SET, 0, VALUES_PLAIN}; }

// Takes the array by reference so that the compiler supplies the count; a row added to a table is
// counted without further change. The result only points at the array, which therefore has to have
// static lifetime.
template <typename T, int N>
constexpr PropertyRows Rows(const T (&rows)[N])
{
    return {rows, N};
}

// The same for word lists: pointer and count always come from one array and cannot drift apart.
template <int N>
constexpr ValueList Words(const ValueWord (&words)[N])
{
    return {words, N};
}

// Rows that are not tied to one kind, each with the condition under which it is shown. Only the
// first row of a group names it and the rows below pass null, so when a group's first row is moved
// or removed, its name has to go to the row that takes its place.
const CommonRow kCommonRows[] = {
    {Field("$GENERAL", "TYPE", EDITOR_NONE), SHOWN_ONE_SELECTED},
    {Field(nullptr, "ID", EDITOR_NONE), SHOWN_ONE_SELECTED_NO_DIALOG},
    {Field(nullptr, "NAME", EDITOR_EDIT), SHOWN_ONE_SELECTED_NO_DIALOG},
    {Field(nullptr, "CAPTION", EDITOR_EDIT), SHOWN_CAPTION_KINDS},
    {StyleBit(nullptr, "VISIBLE", 0x10000000), SHOWN_ALWAYS},
    {StyleBitInverse(nullptr, "ENABLED", 0x08000000), SHOWN_ALWAYS},
    {Named(nullptr, "TABENABLED", EDITOR_BOOL), SHOWN_NO_DIALOG},
    {Named(nullptr, "TABGROUP", EDITOR_EDIT_INT), SHOWN_NO_DIALOG},
    {Named(nullptr, "TABINDEX", EDITOR_EDIT_INT), SHOWN_NO_DIALOG},
    {Field("$POSITION", "X", EDITOR_EDIT_INT), SHOWN_NO_DIALOG},
    {Field(nullptr, "Y", EDITOR_EDIT_INT), SHOWN_NO_DIALOG},
    {Field(nullptr, "WIDTH", EDITOR_EDIT_INT), SHOWN_ALWAYS},
    {Field(nullptr, "HEIGHT", EDITOR_EDIT_INT), SHOWN_ALWAYS},
    {Named(nullptr, "HALIGN", EDITOR_LIST, VALUES_HANCHOR), SHOWN_NO_DIALOG},
    {Named(nullptr, "VALIGN", EDITOR_LIST, VALUES_VANCHOR), SHOWN_NO_DIALOG},
};

// The three border switches that BorderSet stands for. BORDER is an ordinary style bit while the
// two edges are extended style bits, so one group draws on both style words.
const PropertyRow kBorderRows[] = {
    StyleBit("$BORDER", "BORDER", 0x00800000),
    ExStyleBit(nullptr, "CLIENTEDGE", 0x200),
    ExStyleBit(nullptr, "STATICEDGE", 0x20000),
};

// DIALOG_CAPTION is the one row built with StyleBits: 0x00C00000 is 0x00800000 | 0x00400000, and
// the first of these is also the BORDER bit that BorderSet brings in. A dialog with only a border
// has half of the mask set and must not pass for one with a caption.
const PropertyRow kDialogRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Named("$SKIN", "DIALOG_LAYER", EDITOR_BOOL),
    Named(nullptr, "DIALOG_SHAPE", EDITOR_BOOL),
    StyleBits("$STYLE", "DIALOG_CAPTION", 0x00C00000),
    StyleBit(nullptr, "DIALOG_BUTTON", 0x00080000),
    Named(nullptr, "DIALOG_NOCLOSE", EDITOR_BOOL),
    StyleBit(nullptr, "DIALOG_MAXIMIZEBOX", 0x00010000),
    StyleBit(nullptr, "DIALOG_MINIMIZEBOX", 0x00020000),
    StyleBit(nullptr, "DIALOG_RESIZE", 0x00040000),
    ExStyleBit(nullptr, "DIALOG_TOOLWINDOW", 0x80),
    Named(nullptr, "DIALOG_MAXIMIZED", EDITOR_BOOL),
    Named(nullptr, "DIALOG_MINIMIZED", EDITOR_BOOL),
    ExStyleBit(nullptr, "DIALOG_TOPMOST", 0x8),
    Named(nullptr, "DIALOG_MINSIZE", EDITOR_BOOL),
    Named(nullptr, "DIALOG_MAXSIZE", EDITOR_BOOL),
    Named(nullptr, "DIALOG_DRAGFILES", EDITOR_BOOL),
    Named(nullptr, "DIALOG_MOVEWITHMOUSE", EDITOR_BOOL),
    Named(nullptr, "DIALOG_NOMODALRETURN", EDITOR_BOOL),
    Named(nullptr, "DIALOG_NOMODALESCAPE", EDITOR_BOOL),
    Named("$VALUE", "DIALOG_STATUSBARTEXT", EDITOR_EDIT),
    Named(nullptr, "DIALOG_FOCUS", EDITOR_LIST, VALUES_CONTROL_ALL),
    BorderSet(),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
    Named("$RESOURCE", "DIALOG_ICON", EDITOR_LIST, VALUES_RES_IMAGE),
    Named(nullptr, "DIALOG_IMAGE", EDITOR_LIST, VALUES_RES_IMAGE),
    Named(nullptr, "DIALOG_IMAGEDRAWMODE", EDITOR_LIST, VALUES_DRAWMODE),
    Named(nullptr, "DIALOG_MENU", EDITOR_LIST, VALUES_RES_MENU),
    Named(nullptr, "DIALOG_TOOLBAR", EDITOR_LIST, VALUES_RES_TOOLBAR),
};
// Shared by the kinds that offer nothing beyond the common rows and the border; kKindRows refers
// to it for KIND_GUI, KIND_PANEL and KIND_PROPERTY.
const PropertyRow kBorderOnlyRows[] = {
    BorderSet(),
};
const PropertyRow kBinaryRows[] = {
    BorderSet(),
    Named("$RESOURCE", "BINARY_FILE", EDITOR_LIST, VALUES_RES_BINARY),
};
// Lists BORDER itself instead of using BorderSet, so the two edge switches are not offered for
// this kind.
const PropertyRow kBrowserRows[] = {
    Named("$STYLE", "BROWSER_DIALOGS", EDITOR_BOOL),
    Named("$VALUE", "BROWSER_URL", EDITOR_EDIT),
    StyleBit("$BORDER", "BORDER", 0x00800000),
    Named("$RESOURCE", "BROWSER_FILE", EDITOR_LIST, VALUES_RES_TEXT),
};
// The two alignments are derived lists because each is a two-bit field, 0x300 and 0xC00, and not a
// set of independent switches. The remaining style rows use bits outside both fields.
const PropertyRow kButtonRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    StyleBit("$STYLE", "BUTTON_DEFAULT", 0x1),
    StyleBit(nullptr, "BUTTON_FLAT", 0x8000),
    StyleBit(nullptr, "BUTTON_MULTILINE", 0x2000),
    Derived(nullptr, "BUTTON_HALIGN", LIST_BUTTON_HALIGN),
    Derived(nullptr, "BUTTON_VALIGN", LIST_BUTTON_VALIGN),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
};
const PropertyRow kCheckRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "CHECK_CHECKED", EDITOR_BOOL),
    BorderSet(),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
};
// Apart from the font and the border set, every row is kept by name, and none of them touches the
// style word. The colours have keys of their own in place of the BACKCOLOR field other kinds use.
const PropertyRow kVersettaRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Named("$STYLE", "VERSETTA_BR", EDITOR_BOOL),
    Named(nullptr, "VERSETTA_COMMENT", EDITOR_BOOL),
    Named(nullptr, "VERSETTA_FINDREPLACELOCAL", EDITOR_BOOL),
    Named(nullptr, "VERSETTA_INDENT", EDITOR_BOOL),
    Named(nullptr, "VERSETTA_SINGLELINE", EDITOR_BOOL),
    Named(nullptr, "VERSETTA_STRINGS", EDITOR_BOOL),
    Named(nullptr, "VERSETTA_UPPERWORDS", EDITOR_BOOL),
    Named(nullptr, "VERSETTA_SHOWNUMBER", EDITOR_BOOL),
    Named(nullptr, "VERSETTA_READONLY", EDITOR_BOOL),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "VERSETTA_BARWIDTH", EDITOR_EDIT_INT),
    Named(nullptr, "VERSETTA_TABSIZE", EDITOR_EDIT_INT),
    Named(nullptr, "VERSETTA_SELECTALL", EDITOR_BOOL),
    BorderSet(),
    Named("$COLOR", "VERSETTA_BACKCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_BACKFOCUSCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_BARCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_BARGRAYCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_BARCHECKCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_BARMARKCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_TEXTCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_TEXTKEYCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_TEXTSTRCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_TEXTUPCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_TEXTCOMMENTCOLOR", EDITOR_COLOR),
    Named(nullptr, "VERSETTA_HIGHLIGHTCOLOR", EDITOR_COLOR),
    Named("$RESOURCE", "VERSETTA_FILE", EDITOR_LIST, VALUES_RES_TEXT),
};
// COMBO_TYPE covers the lowest two style bits, so the switches below it start at 0x40 and can be
// changed without altering the type.
const PropertyRow kComboRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Derived("$STYLE", "COMBO_TYPE", LIST_COMBO_TYPE),
    StyleBit(nullptr, "COMBO_AUTOHSCROLL", 0x40),
    StyleBit(nullptr, "COMBO_DISABLENOSCROLL", 0x800),
    StyleBit(nullptr, "COMBO_NOINTEGRALHEIGHT", 0x400),
    StyleBit(nullptr, "COMBO_SORT", 0x100),
    StyleBit(nullptr, "COMBO_VSCROLL", 0x200000),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "COMBO_CONTENT", EDITOR_EDIT, VALUES_ITEMS),
    Named("$RESOURCE", "COMBO_FILE", EDITOR_LIST, VALUES_RES_TEXT),
};
// EDIT_LOWER and EDIT_UPPER are separate bits, and nothing in the table stops both from being set.
// EDIT_ALIGN reads the field 0x3, which none of the switches here share.
const PropertyRow kEditRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    StyleBit("$STYLE", "EDIT_AUTOHSCROLL", 0x80),
    StyleBit(nullptr, "EDIT_AUTOVSCROLL", 0x40),
    StyleBit(nullptr, "EDIT_HSCROLL", 0x100000),
    StyleBit(nullptr, "EDIT_VSCROLL", 0x200000),
    StyleBit(nullptr, "EDIT_READONLY", 0x800),
    StyleBit(nullptr, "EDIT_NEVERHIDESELECTION", 0x100),
    Derived(nullptr, "EDIT_ALIGN", LIST_EDIT_ALIGN),
    StyleBit(nullptr, "EDIT_LOWER", 0x10),
    StyleBit(nullptr, "EDIT_UPPER", 0x8),
    StyleBit(nullptr, "EDIT_MULTILINE", 0x4),
    StyleBit(nullptr, "EDIT_PASSWORD", 0x20),
    StyleBit(nullptr, "EDIT_NUMBER", 0x2000),
    Named(nullptr, "EDIT_NOPOPUPMENU", EDITOR_BOOL),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "EDIT_SELECTALL", EDITOR_BOOL),
    Named(nullptr, "EDIT_MAXLENGTH", EDITOR_EDIT_INT),
    BorderSet(),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
    Field(nullptr, "TEXTCOLOR", EDITOR_COLOR),
    Named("$RESOURCE", "EDIT_TEXT", EDITOR_LIST, VALUES_RES_TEXT),
};
// EXLIST_FULLROWSELECT and EXLIST_GRIDLINES are kept by name because a Windows list view takes
// them as list-view extended styles, set by a message, and has no window style bit for them.
const PropertyRow kExtendedlistRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Derived("$STYLE", "EXLIST_TYPE", LIST_EXLIST_TYPE),
    StyleBit(nullptr, "EXLIST_EDITLABELS", 0x200),
    StyleBit(nullptr, "EXLIST_AUTOARRANGE", 0x100),
    Named(nullptr, "EXLIST_FULLROWSELECT", EDITOR_BOOL),
    Named(nullptr, "EXLIST_GRIDLINES", EDITOR_BOOL),
    StyleBit(nullptr, "EXLIST_SINGLESELECTION", 0x4),
    StyleBit(nullptr, "EXLIST_NOLABELWRAP", 0x80),
    StyleBit(nullptr, "EXLIST_NOSCROLL", 0x2000),
    StyleBit(nullptr, "EXLIST_NEVERHIDESELECTION", 0x8),
    StyleBit(nullptr, "EXLIST_SORTASCENDING", 0x10),
    StyleBit(nullptr, "EXLIST_SORTDESCENDING", 0x20),
    StyleBit(nullptr, "EXLIST_NOCOLUMNHEADER", 0x4000),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    BorderSet(),
};
// Only the plain border, as for the browser: the edges are left out on purpose by not using
// BorderSet.
const PropertyRow kFlashRows[] = {
    StyleBit("$BORDER", "BORDER", 0x00800000),
};
// Reuses the button's horizontal alignment list, since a group box is a window of the Windows
// button class and keeps its alignment in the same bits, 0x300.
const PropertyRow kGroupRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Derived("$STYLE", "GROUP_ALIGN", LIST_BUTTON_HALIGN),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
};
const PropertyRow kImageeditorRows[] = {
    BorderSet(),
    Named("$RESOURCE", "IMAGEEDITOR_FILE", EDITOR_LIST, VALUES_RES_IMAGE),
};
// Alignment is kept by name as a word such as _LEFT, unlike the button's, which is worked out from
// style bits. TRANSPARENT and BACKCOLOR are two rows about the same background.
const PropertyRow kLabelRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Named("$STYLE", "LABEL_HALIGN", EDITOR_LIST, VALUES_HALIGN),
    Named(nullptr, "LABEL_VALIGN", EDITOR_LIST, VALUES_VALIGN),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    BorderSet(),
    Field("$COLOR", "TRANSPARENT", EDITOR_BOOL),
    Field(nullptr, "BACKCOLOR", EDITOR_COLOR),
    Field(nullptr, "TEXTCOLOR", EDITOR_COLOR),
    Named("$RESOURCE", "LABEL_TEXT", EDITOR_LIST, VALUES_RES_TEXT),
    Named(nullptr, "LABEL_IMAGE", EDITOR_LIST, VALUES_RES_IMAGE),
    Named(nullptr, "LABEL_IMAGEDRAWMODE", EDITOR_LIST, VALUES_DRAWMODE),
};
// The only table that offers _JUSTIFY, through VALUES_HALIGN_JUSTIFY, and the only one with a
// fractional value, LCD_SCROLLSPEED.
const PropertyRow kLcdRows[] = {
    Named("$STYLE", "LCD_HALIGN", EDITOR_LIST, VALUES_HALIGN_JUSTIFY),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "LCD_PIXELWIDTH", EDITOR_EDIT_INT),
    Named(nullptr, "LCD_PIXELHEIGHT", EDITOR_EDIT_INT),
    Named(nullptr, "LCD_CHARCOUNT", EDITOR_EDIT_INT),
    Named(nullptr, "LCD_LINECOUNT", EDITOR_EDIT_INT),
    Named(nullptr, "LCD_SCROLL", EDITOR_BOOL),
    Named(nullptr, "LCD_SCROLLSPEED", EDITOR_EDIT_FLOAT),
    BorderSet(),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
    Field(nullptr, "TEXTCOLOR", EDITOR_COLOR),
    Named(nullptr, "LCD_CELLCOLOR", EDITOR_COLOR),
    Named("$RESOURCE", "LCD_TEXT", EDITOR_LIST, VALUES_RES_TEXT),
};
const PropertyRow kLevelRows[] = {
    Named("$STYLE", "LEVEL_HORIZONTAL", EDITOR_BOOL),
    Named(nullptr, "LEVEL_TICK", EDITOR_BOOL),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "LEVEL_CHANNELCOUNT", EDITOR_EDIT_INT),
    Named(nullptr, "LEVEL_VALUE", EDITOR_EDIT_INT),
    Named(nullptr, "LEVEL_MINVALUE", EDITOR_EDIT_INT),
    Named(nullptr, "LEVEL_MAXVALUE", EDITOR_EDIT_INT),
    BorderSet(),
    Named("$COLOR", "LEVEL_BACKCOLOR", EDITOR_COLOR),
    Named(nullptr, "LEVEL_LOWCOLOR", EDITOR_COLOR),
    Named(nullptr, "LEVEL_HIGHCOLOR", EDITOR_COLOR),
};
// LIST_SELECTION is derived from three bits that do not lie side by side, 0x4000, 0x800 and 0x8.
// The switches below it avoid all three.
const PropertyRow kListRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Derived("$STYLE", "LIST_SELECTION", LIST_LIST_SELECTION),
    StyleBit(nullptr, "LIST_HSCROLL", 0x100000),
    StyleBit(nullptr, "LIST_VSCROLL", 0x200000),
    StyleBit(nullptr, "LIST_DISABLENOSCROLL", 0x1000),
    StyleBit(nullptr, "LIST_NOINTEGRALHEIGHT", 0x100),
    StyleBit(nullptr, "LIST_SORT", 0x2),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "LIST_CONTENT", EDITOR_EDIT, VALUES_ITEMS),
    BorderSet(),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
    Field(nullptr, "TEXTCOLOR", EDITOR_COLOR),
    Named(nullptr, "LIST_SELBACKCOLOR", EDITOR_COLOR),
    Named(nullptr, "LIST_SELTEXTCOLOR", EDITOR_COLOR),
    Named("$RESOURCE", "LIST_FILE", EDITOR_LIST, VALUES_RES_TEXT),
};
// Mixes all three places for a colour-like choice: TRANSPARENT, BACKCOLOR and TEXTCOLOR are
// fields, while MEDIA_LINKCOLOR is kept by name and so depends on the named defaults for its
// starting value.
const PropertyRow kMediaRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Named("$SKIN", "MEDIA_SHAPE", EDITOR_BOOL),
    Named("$STYLE", "MEDIA_HALIGN", EDITOR_LIST, VALUES_HALIGN),
    Named(nullptr, "MEDIA_VALIGN", EDITOR_LIST, VALUES_VALIGN),
    Named(nullptr, "MEDIA_WRAPPING", EDITOR_BOOL),
    Named(nullptr, "MEDIA_TRIMMING", EDITOR_BOOL),
    Named(nullptr, "MEDIA_TAGS", EDITOR_BOOL),
    Named(nullptr, "MEDIA_BUTTON", EDITOR_BOOL),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "MEDIA_LEFTMARGIN", EDITOR_EDIT_INT),
    Named(nullptr, "MEDIA_TOPMARGIN", EDITOR_EDIT_INT),
    Named(nullptr, "MEDIA_RIGHTMARGIN", EDITOR_EDIT_INT),
    Named(nullptr, "MEDIA_BOTTOMMARGIN", EDITOR_EDIT_INT),
    Named(nullptr, "MEDIA_AUTOSCROLLX", EDITOR_EDIT_INT),
    Named(nullptr, "MEDIA_AUTOSCROLLY", EDITOR_EDIT_INT),
    Named(nullptr, "MEDIA_AUTOSCROLLLOOP", EDITOR_BOOL),
    Named(nullptr, "MEDIA_CHECKED", EDITOR_BOOL),
    BorderSet(),
    Field("$COLOR", "TRANSPARENT", EDITOR_BOOL),
    Field(nullptr, "BACKCOLOR", EDITOR_COLOR),
    Field(nullptr, "TEXTCOLOR", EDITOR_COLOR),
    Named(nullptr, "MEDIA_LINKCOLOR", EDITOR_COLOR),
    Named("$RESOURCE", "MEDIA_TEXT", EDITOR_LIST, VALUES_RES_TEXT),
    Named(nullptr, "MEDIA_IMAGE", EDITOR_LIST, VALUES_RES_IMAGE),
    Named(nullptr, "MEDIA_IMAGEDRAWMODE", EDITOR_LIST, VALUES_DRAWMODE),
    Named(nullptr, "MEDIA_BUTTONOVER", EDITOR_LIST, VALUES_RES_IMAGE),
    Named(nullptr, "MEDIA_BUTTONPUSH", EDITOR_LIST, VALUES_RES_IMAGE),
    Named(nullptr, "MEDIA_BUTTONCHECK", EDITOR_LIST, VALUES_RES_IMAGE),
    Named(nullptr, "MEDIA_BUTTONDISABLED", EDITOR_LIST, VALUES_RES_IMAGE),
};
const PropertyRow kMediaplayerRows[] = {
    Named("$VALUE", "MEDIAPLAYER_LOOP", EDITOR_BOOL),
    BorderSet(),
};
const PropertyRow kProgressRows[] = {
    StyleBit("$STYLE", "PROGRESS_VERTICAL", 0x4),
    StyleBit(nullptr, "PROGRESS_SMOOTH", 0x1),
    StyleBit(nullptr, "PROGRESS_MARQUEE", 0x8),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "PROGRESS_VALUE", EDITOR_EDIT_INT),
    Named(nullptr, "PROGRESS_MINVALUE", EDITOR_EDIT_INT),
    Named(nullptr, "PROGRESS_MAXVALUE", EDITOR_EDIT_INT),
};
const PropertyRow kRadioRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "RADIO_CHECKED", EDITOR_BOOL),
    Named(nullptr, "RADIO_GROUP", EDITOR_EDIT_INT),
    BorderSet(),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
};
// Has its own border group because its sunken look is an ordinary style bit, 0x4000, and not the
// extended client edge. Using BorderSet here would offer the wrong switch. Alignment uses the same
// two bits as the edit control, hence LIST_EDIT_ALIGN.
const PropertyRow kRicheditRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    StyleBit("$STYLE", "RICHEDIT_AUTOHSCROLL", 0x80),
    StyleBit(nullptr, "RICHEDIT_AUTOVSCROLL", 0x40),
    StyleBit(nullptr, "RICHEDIT_HSCROLL", 0x100000),
    StyleBit(nullptr, "RICHEDIT_VSCROLL", 0x200000),
    StyleBit(nullptr, "RICHEDIT_READONLY", 0x800),
    StyleBit(nullptr, "RICHEDIT_NEVERHIDESELECTION", 0x100),
    StyleBit(nullptr, "RICHEDIT_WANTRETURN", 0x1000),
    Derived(nullptr, "RICHEDIT_ALIGN", LIST_EDIT_ALIGN),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    StyleBit("$BORDER", "RICHEDIT_SUNKEN", 0x4000),
    ExStyleBit(nullptr, "STATICEDGE", 0x20000),
    Named("$RESOURCE", "RICHEDIT_FILE", EDITOR_LIST, VALUES_RES_BINARY),
};
const PropertyRow kScrollRows[] = {
    StyleBit("$STYLE", "SCROLL_VERTICAL", 0x1),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "SCROLL_VALUE", EDITOR_EDIT_INT),
    Named(nullptr, "SCROLL_MINVALUE", EDITOR_EDIT_INT),
    Named(nullptr, "SCROLL_MAXVALUE", EDITOR_EDIT_INT),
};
const PropertyRow kSliderRows[] = {
    StyleBit("$STYLE", "SLIDER_TOOLTIPS", 0x100),
    StyleBit(nullptr, "SLIDER_VERTICAL", 0x2),
    Named("$VALUE", "TOOLTIP", EDITOR_EDIT),
    Named(nullptr, "SLIDER_VALUE", EDITOR_EDIT_INT),
    Named(nullptr, "SLIDER_MINVALUE", EDITOR_EDIT_INT),
    Named(nullptr, "SLIDER_MAXVALUE", EDITOR_EDIT_INT),
    BorderSet(),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
};
const PropertyRow kSplitterRows[] = {
    Named("$VALUE", "SPLITTER_COLCOUNT", EDITOR_EDIT_INT),
    Named(nullptr, "SPLITTER_ROWCOUNT", EDITOR_EDIT_INT),
    Named(nullptr, "SPLITTER_WINDOWBACKCOLOR", EDITOR_COLOR),
    BorderSet(),
};
const PropertyRow kSpreadRows[] = {
    BorderSet(),
    Named("$RESOURCE", "SPREAD_FILE", EDITOR_LIST, VALUES_RES_TABLE),
};
// Draws its border from an edge word and four side switches, all kept by name, so BorderSet is
// left out.
const PropertyRow kStaticRows[] = {
    Named("$BORDER", "STATIC_EDGE", EDITOR_LIST, VALUES_EDGE),
    Named(nullptr, "STATIC_LEFTBORDER", EDITOR_BOOL),
    Named(nullptr, "STATIC_TOPBORDER", EDITOR_BOOL),
    Named(nullptr, "STATIC_RIGHTBORDER", EDITOR_BOOL),
    Named(nullptr, "STATIC_BOTTOMBORDER", EDITOR_BOOL),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
    Named("$RESOURCE", "STATIC_IMAGE", EDITOR_LIST, VALUES_RES_IMAGE),
    Named(nullptr, "STATIC_IMAGEDRAWMODE", EDITOR_LIST, VALUES_DRAWMODE),
};
// TAB_TYPE owns the bits 0x108; the three switches use 0x4000, 0x1000 and 0x8000 and so survive a
// change of type. TAB_CONTENT and TAB_TIPCONTENT are both item lists, one for the tabs and one for
// their tips.
const PropertyRow kTabRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Derived("$STYLE", "TAB_TYPE", LIST_TAB_TYPE),
    StyleBit(nullptr, "TAB_TOOLTIPS", 0x4000),
    StyleBit(nullptr, "TAB_FOCUSONBUTTONDOWN", 0x1000),
    StyleBit(nullptr, "TAB_FOCUSNEVER", 0x8000),
    Named("$VALUE", "TAB_CONTENT", EDITOR_EDIT, VALUES_ITEMS),
    Named(nullptr, "TAB_TIPCONTENT", EDITOR_EDIT, VALUES_ITEMS),
    Named(nullptr, "TAB_SELECTION", EDITOR_EDIT_INT),
};
const PropertyRow kTabdocRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    Named("$STYLE", "TABDOC_CLOSE", EDITOR_BOOL),
    Named(nullptr, "TABDOC_MOVE", EDITOR_BOOL),
    Named("$VALUE", "TABDOC_CONTENT", EDITOR_EDIT, VALUES_ITEMS),
    Named(nullptr, "TABDOC_SELECTION", EDITOR_EDIT_INT),
    BorderSet(),
    Field("$COLOR", "BACKCOLOR", EDITOR_COLOR),
    Named(nullptr, "TABDOC_BACKCOLOR", EDITOR_COLOR),
    Named(nullptr, "TABDOC_BACKSELCOLOR", EDITOR_COLOR),
    Named(nullptr, "TABDOC_TEXTCOLOR", EDITOR_COLOR),
    Named(nullptr, "TABDOC_TEXTSELCOLOR", EDITOR_COLOR),
    Named(nullptr, "TABDOC_WINDOWBACKCOLOR", EDITOR_COLOR),
};
const PropertyRow kToolbarRows[] = {
    StyleBit("$STYLE", "TOOLBAR_TOOLTIPS", 0x100),
    Named(nullptr, "TOOLBAR_TRANSPARENT", EDITOR_BOOL),
    Named("$VALUE", "TOOLBAR_IMAGEWIDTH", EDITOR_EDIT_INT),
    Named(nullptr, "TOOLBAR_IMAGEHEIGHT", EDITOR_EDIT_INT),
    Named(nullptr, "TOOLBAR_CONTENT", EDITOR_EDIT, VALUES_ITEMS),
    BorderSet(),
};
// TREE_DRAGDROP is inverse because Windows has a bit only for switching dragging off,
// TVS_DISABLEDRAGDROP, 0x10. A style with that bit set therefore reads as drag and drop being off.
const PropertyRow kTreeRows[] = {
    Field(nullptr, "FONT", EDITOR_FONT),
    StyleBit("$STYLE", "TREE_CHECKBOXES", 0x100),
    StyleBitInverse(nullptr, "TREE_DRAGDROP", 0x10),
    StyleBit(nullptr, "TREE_EDITLABELS", 0x8),
    StyleBit(nullptr, "TREE_FULLROWSELECT", 0x1000),
    StyleBit(nullptr, "TREE_HASBUTTONS", 0x1),
    StyleBit(nullptr, "TREE_HASLINES", 0x2),
    StyleBit(nullptr, "TREE_LINESATROOT", 0x4),
    StyleBit(nullptr, "TREE_NEVERHIDESELECTION", 0x20),
    StyleBit(nullptr, "TREE_HOTTRACKING", 0x200),
    BorderSet(),
    Named("$RESOURCE", "TREE_FILE", EDITOR_LIST, VALUES_RES_TEXT),
};
const PropertyRow kWaveeditorRows[] = {
    Named("$STYLE", "WAVEEDITOR_POPUPMENU", EDITOR_BOOL),
    BorderSet(),
    Named("$COLOR", "WAVEEDITOR_COLORBACKENABLED", EDITOR_COLOR),
    Named(nullptr, "WAVEEDITOR_COLORBACKDISABLED", EDITOR_COLOR),
    Named(nullptr, "WAVEEDITOR_COLORLINE", EDITOR_COLOR),
    Named(nullptr, "WAVEEDITOR_COLORCARET", EDITOR_COLOR),
    Named(nullptr, "WAVEEDITOR_COLORCARETPLAY", EDITOR_COLOR),
    Named(nullptr, "WAVEEDITOR_COLORWAVEENABLED", EDITOR_COLOR),
    Named(nullptr, "WAVEEDITOR_COLORWAVEDISABLED", EDITOR_COLOR),
    Named(nullptr, "WAVEEDITOR_COLORPROGRESSBACK", EDITOR_COLOR),
    Named(nullptr, "WAVEEDITOR_COLORPROGRESSSTART", EDITOR_COLOR),
    Named(nullptr, "WAVEEDITOR_COLORPROGRESSEND", EDITOR_COLOR),
    Named("$RESOURCE", "WAVEEDITOR_FILE", EDITOR_LIST, VALUES_RES_WAVE),
    Named("$LINK", "WAVEEDITOR_LEVEL", EDITOR_LIST, VALUES_CONTROL_LEVEL),
};
const PropertyRow kWindowRows[] = {
    BorderSet(),
    Field("$COLOR", "TRANSPARENT", EDITOR_BOOL),
    Field(nullptr, "BACKCOLOR", EDITOR_COLOR),
};
// The two names have no editor, so they can be shown but not edited here.
const PropertyRow kExternRows[] = {
    Named("$VALUE", "EXTERN_NAME", EDITOR_NONE),
    Named(nullptr, "EXTERN_FILENAME", EDITOR_NONE),
    BorderSet(),
};

// Indexed directly by kind in GetKindRows, so entry n must be the table of kind n, in the same
// order as kDefaults. Swapping two entries still compiles and gives both kinds the wrong rows; an
// entry left out moves the later ones and leaves an empty one at the end.
const PropertyRows kKindRows[KIND_COUNT] = {
    Rows(kDialogRows),
    Rows(kBinaryRows),
    Rows(kBrowserRows),
    Rows(kButtonRows),
    Rows(kCheckRows),
    Rows(kVersettaRows),
    Rows(kComboRows),
    Rows(kEditRows),
    Rows(kExtendedlistRows),
    Rows(kFlashRows),
    Rows(kGroupRows),
    Rows(kBorderOnlyRows),
    Rows(kImageeditorRows),
    Rows(kLabelRows),
    Rows(kLcdRows),
    Rows(kLevelRows),
    Rows(kListRows),
    Rows(kMediaRows),
    Rows(kMediaplayerRows),
    Rows(kBorderOnlyRows),
    Rows(kProgressRows),
    Rows(kBorderOnlyRows),
    Rows(kRadioRows),
    Rows(kRicheditRows),
    Rows(kScrollRows),
    Rows(kSliderRows),
    Rows(kSplitterRows),
    Rows(kSpreadRows),
    Rows(kStaticRows),
    Rows(kTabRows),
    Rows(kTabdocRows),
    Rows(kToolbarRows),
    Rows(kTreeRows),
    Rows(kWaveeditorRows),
    Rows(kWindowRows),
    Rows(kExternRows),
};

// The numbers are bits: 1 centre, 2 right, 4 width, and 8 added for the half variants, so
// _AUTORIGHTHALF is 8 + 2 = 10. Left is the absence of any bit.
const ValueWord kHorizontalAnchors[] = {
    {"_AUTOLEFT", 0},        {"_AUTOCENTER", 1},     {"_AUTORIGHT", 2},     {"_AUTOWIDTH", 4},
    {"_AUTOCENTERHALF", 9},  {"_AUTORIGHTHALF", 10}, {"_AUTOWIDTHHALF", 12},
};
// The horizontal numbers moved up by four bits: _AUTOBOTTOMHALF is (8 + 2) * 16 = 160. Both
// directions can therefore share one number without overlapping, for example 2 | 32 = 34 for right
// and bottom.
const ValueWord kVerticalAnchors[] = {
    {"_AUTOTOP", 0},           {"_AUTOMIDDLE", 16},      {"_AUTOBOTTOM", 32},      {"_AUTOHEIGHT", 64},
    {"_AUTOMIDDLEHALF", 144},  {"_AUTOBOTTOMHALF", 160}, {"_AUTOHEIGHTHALF", 192},
};
// These values stay below 0x10 and the vertical ones start there, so a pair can be joined: centre
// and middle make 0x11.
const ValueWord kHorizontalAlign[] = {{"_LEFT", 0}, {"_CENTER", 1}, {"_RIGHT", 2}};
const ValueWord kHorizontalAlignJustify[] = {{"_LEFT", 0}, {"_CENTER", 1}, {"_RIGHT", 2}, {"_JUSTIFY", 3}};
const ValueWord kVerticalAlign[] = {{"_TOP", 0}, {"_MIDDLE", 0x10}, {"_BOTTOM", 0x20}};
// A plain numbering from 0 to 12, not bits, so these must not be combined. _DRAWCENTER is 8 and
// does not sit between the two middle entries.
const ValueWord kDrawModes[] = {
    {"_DRAWTOPLEFT", 0},      {"_DRAWTOPCENTER", 1},     {"_DRAWTOPRIGHT", 2},   {"_DRAWMIDDLELEFT", 3},
    {"_DRAWMIDDLERIGHT", 4},  {"_DRAWBOTTOMLEFT", 5},    {"_DRAWBOTTOMCENTER", 6}, {"_DRAWBOTTOMRIGHT", 7},
    {"_DRAWCENTER", 8},       {"_DRAWSTRETCH", 9},       {"_DRAWTILE", 10},      {"_DRAWFIT", 11},
    {"_DRAWFITZOOM", 12},
};
// The Windows border flags for DrawEdge: 1 raised outer, 2 sunken outer, 4 raised inner, 8 sunken
// inner. The first four words are pairs of them, for example _EDGEBUMP = 1 | 8 = 9 and _EDGEETCHED
// = 2 | 4 = 6.
const ValueWord kEdges[] = {
    {"_EDGEBUMP", 9},         {"_EDGEETCHED", 6},        {"_EDGERAISED", 5},       {"_EDGESUNKEN", 10},
    {"_EDGERAISEDINNER", 4},  {"_EDGERAISEDOUTER", 1},   {"_EDGESUNKENINNER", 8},  {"_EDGESUNKENOUTER", 2},
};

// The position of a word matters as well as its number: the tests and the fallback refer to words
// by index, so inserting or sorting words means renumbering those too.
const ValueWord kButtonHAlignWords[] = {{"_LEFT", 0x100}, {"_CENTER", 0x300}, {"_RIGHT", 0x200}};
// Each test is a bit pattern and the index of its word. 0x300 has to come before 0x200, because a
// centred style also contains the bit for right and would otherwise be read as _RIGHT.
const DerivedTest kButtonHAlignTests[] = {{0x300, 1}, {0x200, 2}};
const ValueWord kButtonVAlignWords[] = {{"_TOP", 0x400}, {"_MIDDLE", 0xC00}, {"_BOTTOM", 0x800}};
// Same order rule as above: 0xC00 contains 0x800, so the middle is tested before the bottom.
const DerivedTest kButtonVAlignTests[] = {{0xC00, 1}, {0x800, 2}};
const ValueWord kEditAlignWords[] = {{"_LEFT", 0}, {"_CENTER", 0x1}, {"_RIGHT", 0x2}};
// If both bits are set, the first test wins and the style reads as _RIGHT.
const DerivedTest kEditAlignTests[] = {{0x2, 2}, {0x1, 1}};
const ValueWord kComboTypeWords[] = {{"_SIMPLE", 0x1}, {"_DROPDOWN", 0x2}, {"_DROPDOWNLIST", 0x3}};
// 0x3 contains 0x2, so the drop-down list is tested first. What remains, including a style with
// neither bit, falls back to _SIMPLE.
const DerivedTest kComboTypeTests[] = {{0x3, 2}, {0x2, 1}};
const ValueWord kListViewTypeWords[] = {{"_ICON", 0}, {"_SMALLICON", 0x2}, {"_LIST", 0x3}, {"_REPORT", 0x1}};
// 0x3 contains both other patterns and must be tested first. The word indexes are not in step with
// the numbers: 0x1 leads to word 3, _REPORT.
const DerivedTest kListViewTypeTests[] = {{0x3, 2}, {0x1, 3}, {0x2, 1}};
const ValueWord kListSelectionWords[] = {{"_NONE", 0x4000}, {"_SINGLE", 0}, {"_MULTIPLE", 0x8}, {"_EXTENDED", 0x800}};
// The bits are independent, so the order is a precedence: a style with 0x808 reads as _MULTIPLE.
// With none of the three set, the fallback of this list is word 1, _SINGLE, not word 0.
const DerivedTest kListSelectionTests[] = {{0x8, 2}, {0x800, 3}, {0x4000, 0}};
const ValueWord kTabTypeWords[] = {{"_STANDARD", 0}, {"_BUTTONS", 0x100}, {"_FLATBUTTONS", 0x108}};
// Flat buttons are recognised by 0x8 alone, although writing the word sets 0x108. Testing 0x100
// first would report every flat style written here as _BUTTONS.
const DerivedTest kTabTypeTests[] = {{0x8, 2}, {0x100, 1}};

// Bundles a word list with its tests and takes both counts from the arrays. The mask has to cover
// every bit used by the words' numbers, or WriteDerivedWord would leave bits of the old choice
// behind.
template <int W, int T>
constexpr DerivedValues Derive(const ValueWord (&words)[W], unsigned int mask, const DerivedTest (&tests)[T],
                               int fallback)
{
    return {{words, W}, mask, tests, T, fallback};
}

// Indexed by DerivedList, whose number the Derived rows carry, so the entries must stand in the
// order of that enumeration.
const DerivedValues kDerived[DERIVED_LIST_COUNT] = {
    Derive(kButtonHAlignWords, 0x300, kButtonHAlignTests, 0),
    Derive(kButtonVAlignWords, 0xC00, kButtonVAlignTests, 0),
    Derive(kEditAlignWords, 0x3, kEditAlignTests, 0),
    Derive(kComboTypeWords, 0x3, kComboTypeTests, 0),
    Derive(kListViewTypeWords, 0x3, kListViewTypeTests, 0),
    Derive(kListSelectionWords, 0x4808, kListSelectionTests, 1),
    Derive(kTabTypeWords, 0x108, kTabTypeTests, 0),
};

// Named defaults are lists of "KEY=value" texts ended by a null pointer. A kind without any gets
// this list holding just the end mark, so a reader can walk it without first testing for null.
const char* const kNoNamed[] = {nullptr};
const char* const kBrowserNamed[] = {"BROWSER_DIALOGS=1", nullptr};
// kAllNamedColors is an entry without "=", standing for all the colours a kind keeps by name. A
// reader has to compare for it before splitting an entry at "=".
const char* const kVersettaNamed[] = {"VERSETTA_BARWIDTH=20", "VERSETTA_TABSIZE=4", kAllNamedColors, nullptr};
// TABENABLED belongs to the common rows, which shows that these lists are not limited to the
// kind's own keys.
const char* const kEditNamed[] = {"TABENABLED=1", nullptr};
const char* const kLabelNamed[] = {"LABEL_HALIGN=_LEFT", "LABEL_VALIGN=_MIDDLE", nullptr};
// The sample text in kDefaults has 17 characters against LCD_CHARCOUNT=16. If the count is raised,
// that text has to grow too, or a new display no longer has anything to scroll.
const char* const kLcdNamed[] = {"LCD_PIXELWIDTH=2", "LCD_PIXELHEIGHT=1", "LCD_CHARCOUNT=16", "LCD_LINECOUNT=1",
                                 "LCD_SCROLL=1", "LCD_SCROLLSPEED=5", kAllNamedColors, nullptr};
const char* const kLevelNamed[] = {"LEVEL_CHANNELCOUNT=1", "LEVEL_TICK=1", "LEVEL_VALUE=0", "LEVEL_MINVALUE=0",
                                   "LEVEL_MAXVALUE=1000", kAllNamedColors, nullptr};
const char* const kMediaNamed[] = {"MEDIA_HALIGN=_LEFT", "MEDIA_VALIGN=_MIDDLE", "MEDIA_WRAPPING=1",
                                   "MEDIA_TRIMMING=1", "MEDIA_LEFTMARGIN=2", "MEDIA_TOPMARGIN=2",
                                   "MEDIA_RIGHTMARGIN=2", "MEDIA_BOTTOMMARGIN=2", "MEDIA_AUTOSCROLLX=0",
                                   "MEDIA_AUTOSCROLLY=0", "MEDIA_AUTOSCROLLLOOP=0", "MEDIA_TAGS=0",
                                   "MEDIA_BUTTON=0", "MEDIA_CHECKED=0", kAllNamedColors, nullptr};
const char* const kProgressNamed[] = {"PROGRESS_VALUE=0", "PROGRESS_MINVALUE=0", "PROGRESS_MAXVALUE=100", nullptr};
const char* const kRadioNamed[] = {"RADIO_GROUP=0", "RADIO_CHECKED=0", nullptr};
const char* const kScrollNamed[] = {"SCROLL_VALUE=0", "SCROLL_MINVALUE=0", "SCROLL_MAXVALUE=100", nullptr};
const char* const kSliderNamed[] = {"SLIDER_VALUE=0", "SLIDER_MINVALUE=0", "SLIDER_MAXVALUE=100", nullptr};
const char* const kSplitterNamed[] = {"SPLITTER_COLCOUNT=2", "SPLITTER_ROWCOUNT=1", kAllNamedColors, nullptr};
// List values are stored as words, not numbers; ValueWordNumber turns _EDGESUNKENOUTER into 2. A
// word misspelt here still compiles and would end in that function's fallback.
const char* const kStaticNamed[] = {"STATIC_EDGE=_EDGESUNKENOUTER", "STATIC_LEFTBORDER=1", "STATIC_TOPBORDER=1",
                                    "STATIC_RIGHTBORDER=1", "STATIC_BOTTOMBORDER=1", nullptr};
// Items are separated by " | ", and the tips follow the order of the tabs, two of each.
const char* const kTabNamed[] = {"TAB_SELECTION=0", "TAB_CONTENT=Tab 1 | Tab 2", "TAB_TIPCONTENT=Tip 1 | Tip 2",
                                 nullptr};
const char* const kTabDocNamed[] = {"TABDOC_CLOSE=1", "TABDOC_MOVE=1", "TABDOC_SELECTION=0", kAllNamedColors,
                                    "TABDOC_CONTENT=Tab 1 | Tab 2", nullptr};
const char* const kToolBarNamed[] = {"TOOLBAR_IMAGEWIDTH=16", "TOOLBAR_IMAGEHEIGHT=16",
                                     "TOOLBAR_CONTENT=Btn 1 | Btn 2", nullptr};
const char* const kWaveEditorNamed[] = {"WAVEEDITOR_POPUPMENU=1", kAllNamedColors, nullptr};

// Style bits by name, for the table below.
const unsigned int kBorder = 0x00800000, kVScroll = 0x00200000, kHScroll = 0x00100000;
// Extended style bits, for the column after the style. In the style column the same numbers mean
// something else, for example 0x200 is TREE_HOTTRACKING.
const unsigned int kClientEdge = 0x200, kStaticEdge = 0x20000;

// One entry per kind, found by position and not by searching for the first member, so the KIND_
// column only makes the order visible. The style numbers use the bits of the rows above: the
// button's 0x300 | 0xC00 reads back as _CENTER and _MIDDLE, and the tree's 0x10 starts it with
// TREE_DRAGDROP off.
const NewControlDefaults kDefaults[KIND_COUNT] = {
    {KIND_DIALOG, 0, 0, 0, 0, nullptr, kNoNamed},
    {KIND_BINARY, 0, 0, 0, kClientEdge, nullptr, kNoNamed},
    {KIND_BROWSER, 0, 0, kBorder, 0, nullptr, kBrowserNamed},
    {KIND_BUTTON, 100, 25, 0x300 | 0xC00, 0, nullptr, kNoNamed},
    {KIND_CHECK, 0, 20, 0, 0, nullptr, kNoNamed},
    {KIND_VERSETTA, 0, 0, 0, kClientEdge, "", kVersettaNamed},
    {KIND_COMBO, 0, 0, 0x3 | 0x100 | 0x400 | kVScroll, 0, nullptr, kNoNamed},
    {KIND_EDIT, 0, 20, 0x80, kClientEdge, nullptr, kEditNamed},
    {KIND_EXTENDEDLIST, 0, 0, 0x4, kClientEdge, nullptr, kNoNamed},
    {KIND_FLASH, 0, 0, kBorder, 0, nullptr, kNoNamed},
    {KIND_GROUP, 0, 0, 0, 0, nullptr, kNoNamed},
    {KIND_GUI, 500, 400, 0, 0, nullptr, kNoNamed},
    {KIND_IMAGEEDITOR, 0, 0, 0, kClientEdge, nullptr, kNoNamed},
    {KIND_LABEL, 0, 20, 0, 0, nullptr, kLabelNamed},
    // One character more than the sixteen cells, so that a new LCD scrolls.
    {KIND_LCD, 200, 15, 0, kStaticEdge, "MIVOKA LCD SAMPLE", kLcdNamed},
    {KIND_LEVEL, 40, 0, 0, kStaticEdge, nullptr, kLevelNamed},
    {KIND_LIST, 0, 0, 0x2 | 0x100 | kVScroll, kClientEdge, nullptr, kNoNamed},
    {KIND_MEDIA, 0, 20, 0, 0, nullptr, kMediaNamed},
    {KIND_MEDIAPLAYER, 320, 180, 0, kClientEdge, nullptr, kNoNamed},
    {KIND_PANEL, 0, 0, 0, 0, nullptr, kNoNamed},
    {KIND_PROGRESS, 0, 20, 0, 0, nullptr, kProgressNamed},
    {KIND_PROPERTY, 0, 0, 0, kClientEdge, nullptr, kNoNamed},
    {KIND_RADIO, 0, 20, 0, 0, nullptr, kRadioNamed},
    {KIND_RICHEDIT, 0, 0, 0x4 | 0x40 | 0x80 | 0x4000 | kHScroll | kVScroll, 0, nullptr, kNoNamed},
    {KIND_SCROLL, 0, -1, 0, 0, nullptr, kScrollNamed},
    {KIND_SLIDER, 0, 25, 0, 0, nullptr, kSliderNamed},
    {KIND_SPLITTER, 500, 400, 0, kClientEdge, nullptr, kSplitterNamed},
    {KIND_SPREAD, 0, 0, 0, kClientEdge, nullptr, kNoNamed},
    {KIND_STATIC, 0, 0, 0, 0, nullptr, kStaticNamed},
    {KIND_TAB, 0, 0, 0x4000, 0, nullptr, kTabNamed},
    {KIND_TABDOC, 500, 400, 0, 0, nullptr, kTabDocNamed},
    {KIND_TOOLBAR, 0, 25, 0x100, 0, nullptr, kToolBarNamed},
    {KIND_TREE, 0, 0, 0x1 | 0x2 | 0x4 | 0x10, kClientEdge, nullptr, kNoNamed},
    {KIND_WAVEEDITOR, 0, 0, 0, kClientEdge, nullptr, kWaveEditorNamed},
    {KIND_WINDOW, 0, 0, 0, kStaticEdge, nullptr, kNoNamed},
    {KIND_EXTERN, 0, 0, 0, kClientEdge, nullptr, kNoNamed},
};

}  // namespace

// Defined after its use in the lists above, which need only its address, so the header's
// declaration is enough there.
const char kAllNamedColors[] = "*COLORS";
// The "not set" colour 0xFF000000 written as a signed 32-bit decimal: 4278190080 - 4294967296 =
// -16777216.
const char kDefaultColorText[] = "-16777216";

// Counts the rows itself because they are CommonRow, with a condition beside each property, and
// Rows makes only PropertyRows.
CommonRows GetCommonRows() { return {kCommonRows, int(sizeof kCommonRows / sizeof kCommonRows[0])}; }

// Returns a view into the constant tables, valid for the whole run and not to be freed. BorderSet
// markers are left in it; the caller fetches GetBorderRows for them.
PropertyRows GetKindRows(int kind)
{
    // An unknown kind gives a count of zero, so a loop over the result simply does nothing and
    // needs no null test.
    if (kind < 0 || kind >= KIND_COUNT)
        return {nullptr, 0};
    return kKindRows[kind];
}

PropertyRows GetBorderRows() { return Rows(kBorderRows); }

// Covers only the value sets with fixed words. Those filled from the document, such as resources,
// controls and items, have no table here.
ValueList GetValueList(PropertyValues values)
{
    switch (values) {
    case VALUES_HANCHOR: return Words(kHorizontalAnchors);
    case VALUES_VANCHOR: return Words(kVerticalAnchors);
    case VALUES_HALIGN: return Words(kHorizontalAlign);
    case VALUES_HALIGN_JUSTIFY: return Words(kHorizontalAlignJustify);
    case VALUES_VALIGN: return Words(kVerticalAlign);
    case VALUES_DRAWMODE: return Words(kDrawModes);
    case VALUES_EDGE: return Words(kEdges);
    // Also reached by VALUES_PLAIN. An empty list therefore means "no fixed words" and is not an
    // error.
    default: return {nullptr, 0};
    }
}

// Unlike GetValueList this answers null for a bad number, so callers must test the result; the two
// functions below do.
const DerivedValues* GetDerivedValues(int list)
{
    if (list < 0 || list >= DERIVED_LIST_COUNT)
        return nullptr;
    return &kDerived[list];
}

// The comparison is exact, including case and the leading underscore: "_AUTOHEIGHT" with
// VALUES_VANCHOR gives 64. Because 0 is a real number in several lists, a caller that must notice
// an unknown word needs a fallback that is not in the list.
unsigned int ValueWordNumber(PropertyValues values, const char* text, unsigned int fallback)
{
    ValueList list = GetValueList(values);
    // Testing text in the loop condition keeps a null pointer away from strcmp and leads straight
    // to the fallback.
    for (int i = 0; text && i < list.count; ++i) {
        if (strcmp(list.words[i].word, text) == 0)
            return list.words[i].number;
    }
    return fallback;
}

// Takes the first test that matches, so the order of the tests decides. For LIST_BUTTON_HALIGN,
// 0x200 fails the 0x300 test, passes the 0x200 one and gives word 2, _RIGHT. A bad list number
// gives an empty text, never null.
const char* ReadDerivedWord(int list, unsigned int style)
{
    const DerivedValues* d = GetDerivedValues(list);
    if (!d)
        return "";
    for (int i = 0; i < d->testCount; ++i) {
        // Compares with the whole pattern; a mere non-zero test would let 0x200 pass as 0x300.
        if ((style & d->tests[i].bits) == d->tests[i].bits)
            return d->words.words[d->tests[i].word].word;
    }
    // Reached when no pattern is present, also for bits no word would write: a button style with
    // neither alignment bit still reads as _LEFT, which is written as 0x100.
    return d->words.words[d->fallback].word;
}

// Returns the new style and leaves storing it to the caller. For LIST_LIST_SELECTION, style 0x802
// and "_SINGLE" give (0x802 & ~0x4808) | 0 = 0x2: the extended selection is gone and LIST_SORT
// stays.
unsigned int WriteDerivedWord(int list, unsigned int style, const char* word)
{
    const DerivedValues* d = GetDerivedValues(list);
    if (!d || !word)
        return style;
    for (int i = 0; i < d->words.count; ++i) {
        // The whole field is cleared before the new number goes in; without that, changing from
        // 0x3 to 0x1 would leave 0x2 standing.
        if (strcmp(d->words.words[i].word, word) == 0)
            return (style & ~d->mask) | d->words.words[i].number;
    }
    // An unknown word keeps the old choice instead of clearing the field.
    return style;
}

// The kinds with a caption to edit, matching the SHOWN_CAPTION_KINDS condition of the CAPTION row.
// A new kind counts as having none until it is added here, and so does a number outside the range.
bool IsCaptionKind(int kind)
{
    switch (kind) {
    case KIND_DIALOG:
    case KIND_BUTTON:
    case KIND_CHECK:
    case KIND_VERSETTA:
    case KIND_COMBO:
    case KIND_EDIT:
    case KIND_GROUP:
    case KIND_LABEL:
    case KIND_LCD:
    case KIND_MEDIA:
    case KIND_RADIO:
    case KIND_RICHEDIT:
        return true;
    default:
        return false;
    }
}

// The entry is shared and constant, so a caller copies what it wants to change. A kind outside the
// range gives null, not an empty entry as GetKindRows does, and must be tested for.
const NewControlDefaults* GetNewControlDefaults(int kind)
{
    if (kind < 0 || kind >= KIND_COUNT)
        return nullptr;
    return &kDefaults[kind];
}
