/*
 * Maps control kinds both ways through one constant table: a kind number indexes it directly,
 * while a key is searched for row by row, and both lookups hand out pointers into the table that
 * callers must not free.
 */
#include "ControlKinds.h"

#include <cstring>

// A row's position must equal its kind number, because FindControlKind never compares the kind
// field. A forgotten row still compiles but leaves a zeroed last entry, whose null key the key
// search would pass to _stricmp.
const ControlKindEntry kControlKindTable[KIND_COUNT] = {
    {KIND_DIALOG, "DIALOG", "Dialog"},
    {KIND_BINARY, "BINARY", "Binary"},
    {KIND_BROWSER, "BROWSER", "Browser"},
    {KIND_BUTTON, "BUTTON", "Button"},
    {KIND_CHECK, "CHECK", "Check"},
    {KIND_VERSETTA, "VERSETTA", "Versetta"},
    {KIND_COMBO, "COMBO", "Combo"},
    {KIND_EDIT, "EDIT", "Edit"},
    {KIND_EXTENDEDLIST, "EXTENDEDLIST", "Extended List"},
    {KIND_FLASH, "FLASH", "Flash"},
    {KIND_GROUP, "GROUP", "Group"},
    {KIND_GUI, "GUI", "GUI"},
    {KIND_IMAGEEDITOR, "IMAGEEDITOR", "Image Editor"},
    {KIND_LABEL, "LABEL", "Label"},
    {KIND_LCD, "LCD", "Lcd"},
    {KIND_LEVEL, "LEVEL", "Level"},
    {KIND_LIST, "LIST", "List"},
    {KIND_MEDIA, "MEDIA", "Media"},
    {KIND_MEDIAPLAYER, "MEDIAPLAYER", "Media Player"},
    {KIND_PANEL, "PANEL", "Panel"},
    {KIND_PROGRESS, "PROGRESS", "Progress"},
    {KIND_PROPERTY, "PROPERTY", "Property"},
    {KIND_RADIO, "RADIO", "Radio"},
    {KIND_RICHEDIT, "RICHEDIT", "Rich Edit"},
    {KIND_SCROLL, "SCROLL", "Scroll"},
    {KIND_SLIDER, "SLIDER", "Slider"},
    {KIND_SPLITTER, "SPLITTER", "Splitter"},
    {KIND_SPREAD, "SPREAD", "Spread"},
    {KIND_STATIC, "STATIC", "Static"},
    {KIND_TAB, "TAB", "Tab"},
    {KIND_TABDOC, "TABDOC", "Tab Doc"},
    {KIND_TOOLBAR, "TOOLBAR", "Tool Bar"},
    {KIND_TREE, "TREE", "Tree"},
    {KIND_WAVEEDITOR, "WAVEEDITOR", "Wave Editor"},
    {KIND_WINDOW, "WINDOW", "Window"},
    {KIND_EXTERN, "EXTERN", "External Control"},
};

const ControlKindEntry* FindControlKind(int kind)
{
    // KIND_NONE (-1) and KIND_COUNT (36) are both turned away here, before the number becomes an
    // index.
    if (kind < 0 || kind >= KIND_COUNT)
        return nullptr;
    return &kControlKindTable[kind];
}

const ControlKindEntry* FindControlKindByKey(const char* key)
{
    if (!key)
        return nullptr;
    for (const ControlKindEntry& entry : kControlKindTable) {
        // Only the key counts, not the caption: "richedit" finds KIND_RICHEDIT, "Rich Edit" finds
        // nothing.
        if (_stricmp(entry.key, key) == 0)
            return &entry;
    }
    return nullptr;
}
