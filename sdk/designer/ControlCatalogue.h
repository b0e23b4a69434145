// The control property catalogue: the one vocabulary of the properties of
// designed controls. For every kind it gives the rows of the property sheet
// in order (group, key, editor, where the value is stored), the value words
// of the choice lists with what they store, and the defaults of a newly
// placed control. The labels of keys and words are designer texts
// (DesignerTexts.h).
#pragma once

#include "ControlKinds.h"

// The editor of a row (the property grid's editor kinds).
enum PropertyEditor {
    EDITOR_NONE,  // read-only text
    EDITOR_BOOL,
    EDITOR_COLOR,
    EDITOR_EDIT,
    EDITOR_EDIT_INT,
    EDITOR_EDIT_FLOAT,
    EDITOR_FONT,
    EDITOR_LIST,
};

// Where a row's value lives.
enum PropertyStore {
    STORE_FIELD,          // a fixed field of the record
    STORE_STYLE,          // one style bit
    STORE_STYLE_ALL,      // every bit of a mask set
    STORE_STYLE_INVERSE,  // shows 1 while the bit is clear
    STORE_EXSTYLE,        // one extended style bit
    STORE_DERIVED,        // a value word computed from style bits
    STORE_NAMED,          // a line of the record's properties
    STORE_BORDER_SET,     // stands for the three border rows
};

// What a value means beyond its editor.
enum PropertyValues {
    VALUES_PLAIN,
    VALUES_HANCHOR,         // horizontal anchor number
    VALUES_VANCHOR,         // vertical anchor number
    VALUES_HALIGN,          // text alignment words
    VALUES_HALIGN_JUSTIFY,
    VALUES_VALIGN,
    VALUES_DRAWMODE,
    VALUES_EDGE,
    VALUES_ITEMS,           // items separated by '|'
    VALUES_CONTROL_ALL,     // identifier of any designed control
    VALUES_CONTROL_LEVEL,   // identifier of a LEVEL control
    VALUES_RES_IMAGE,       // resource names by resource kind
    VALUES_RES_MENU,
    VALUES_RES_TOOLBAR,
    VALUES_RES_TEXT,
    VALUES_RES_TABLE,
    VALUES_RES_BINARY,
    VALUES_RES_WAVE,
};

// The value lists computed from style bits.
enum DerivedList {
    LIST_BUTTON_HALIGN,
    LIST_BUTTON_VALIGN,
    LIST_EDIT_ALIGN,
    LIST_COMBO_TYPE,
    LIST_EXLIST_TYPE,
    LIST_LIST_SELECTION,
    LIST_TAB_TYPE,
    DERIVED_LIST_COUNT
};

struct PropertyRow {
    const char* group;  // the group this row opens; null keeps the current one
    const char* key;
    PropertyEditor editor;
    PropertyStore store;
    unsigned int bits;      // style bits, or the DerivedList of a derived row
    PropertyValues values;
};

// Rows shown only in some sheets.
enum CommonRowShown {
    SHOWN_ALWAYS,
    SHOWN_ONE_SELECTED,            // exactly one control selected
    SHOWN_ONE_SELECTED_NO_DIALOG,  // and it is no dialog
    SHOWN_CAPTION_KINDS,           // every selected control has a caption
    SHOWN_NO_DIALOG,
};

struct CommonRow {
    PropertyRow row;
    CommonRowShown shown;
};

struct PropertyRows {
    const PropertyRow* rows;
    int count;
};

struct CommonRows {
    const CommonRow* rows;
    int count;
};

// A word of a choice list and the number it stands for (anchor flags, text
// alignment, draw mode, edge, or the style bits a derived word writes).
struct ValueWord {
    const char* word;
    unsigned int number;
};

struct ValueList {
    const ValueWord* words;
    int count;
};

// A derived list: reading tests the bit sets in order and takes the first
// that is wholly set, else the fallback word; writing clears mask and sets
// the chosen word's number.
struct DerivedTest {
    unsigned int bits;
    int word;
};

struct DerivedValues {
    ValueList words;
    unsigned int mask;
    const DerivedTest* tests;
    int testCount;
    int fallback;
};

CommonRows GetCommonRows();
// The rows a kind adds after the common rows (the border set as one row);
// none for a kind outside 0 .. 35.
PropertyRows GetKindRows(int kind);
// The three rows the border set stands for.
PropertyRows GetBorderRows();

ValueList GetValueList(PropertyValues values);
const DerivedValues* GetDerivedValues(int list);

// The number of a word in a list, fallback when the text is none of its
// words (exact, case-sensitive).
unsigned int ValueWordNumber(PropertyValues values, const char* text, unsigned int fallback = 0);
// The word a derived row shows for the style bits, and the bits after the
// word was chosen.
const char* ReadDerivedWord(int list, unsigned int style);
unsigned int WriteDerivedWord(int list, unsigned int style, const char* word);

// Kinds whose sheets show the caption row.
bool IsCaptionKind(int kind);

// New-control defaults of a kind.
struct NewControlDefaults {
    short kind;
    short width;   // 0 keeps the record's; -1 the system's scroll-bar height
    short height;
    unsigned int style;
    unsigned int exStyle;
    const char* caption;  // null: the kind's display name
    // Named values "KEY=value" in writing order, ended by null; the entry
    // kAllNamedColors stands for every named colour row of the kind, in sheet
    // order, set to the default colour.
    const char* const* named;
};

extern const char kAllNamedColors[];
// The default colour as stored in named values.
extern const char kDefaultColorText[];

const NewControlDefaults* GetNewControlDefaults(int kind);
