// The control kinds of dialog documents: kind 0 is the dialog itself, 1 to
// 35 the controls. The numbers are stored by the script engine and the type
// keys by dialog files, so neither may change.
#pragma once

enum ControlKind {
    KIND_NONE = -1,
    KIND_DIALOG = 0,
    KIND_BINARY,
    KIND_BROWSER,
    KIND_BUTTON,
    KIND_CHECK,
    KIND_VERSETTA,
    KIND_COMBO,
    KIND_EDIT,
    KIND_EXTENDEDLIST,
    KIND_FLASH,
    KIND_GROUP,
    KIND_GUI,
    KIND_IMAGEEDITOR,
    KIND_LABEL,
    KIND_LCD,
    KIND_LEVEL,
    KIND_LIST,
    KIND_MEDIA,
    KIND_MEDIAPLAYER,
    KIND_PANEL,
    KIND_PROGRESS,
    KIND_PROPERTY,
    KIND_RADIO,
    KIND_RICHEDIT,
    KIND_SCROLL,
    KIND_SLIDER,
    KIND_SPLITTER,
    KIND_SPREAD,
    KIND_STATIC,
    KIND_TAB,
    KIND_TABDOC,
    KIND_TOOLBAR,
    KIND_TREE,
    KIND_WAVEEDITOR,
    KIND_WINDOW,
    KIND_EXTERN,
    KIND_COUNT
};

struct ControlKindEntry {
    short kind;
    const char* key;      // the record header of dialog files
    const char* caption;  // the toolbox and property sheet name
};

// The 36 kinds in number order.
extern const ControlKindEntry kControlKindTable[KIND_COUNT];

// The entry of a kind number, null outside 0 .. 35.
const ControlKindEntry* FindControlKind(int kind);
// The entry whose key equals the text ignoring case, null when none does.
const ControlKindEntry* FindControlKindByKey(const char* key);
