// Window style bits as text: the names of the Win32 style constants that a
// control kind can express, written and read in the STYLE and EXSTYLE lines
// of dialog files, the property sheet and the script control classes.
#pragma once

#include "SString.h"

struct StyleName {
    const char* name;
    unsigned int bits;
    // The writer puts two spaces after a few names; stored files carry them.
    bool wideGap;
};

struct StyleNames {
    const StyleName* names;
    int count;
};

// The style and the extended style names of a kind in writing order, without
// the two common names WS_VISIBLE and WS_DISABLED; empty lists for a kind
// outside 0 .. 35.
StyleNames GetStyleNames(int kind);
StyleNames GetExStyleNames(int kind);

SString StyleToText(int kind, unsigned int style);
SString ExStyleToText(int kind, unsigned int exStyle);
unsigned int TextToStyle(int kind, const char* text);
unsigned int TextToExStyle(int kind, const char* text);
// Only the bits that the kind can name.
unsigned int FilterStyle(int kind, unsigned int style);
unsigned int FilterExStyle(int kind, unsigned int exStyle);
