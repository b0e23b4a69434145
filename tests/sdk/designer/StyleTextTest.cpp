// Style texts: which names each kind writes, in which order, and what a
// text reads back as.
#include <gtest/gtest.h>

#include "ControlKinds.h"
#include "SDialogEditor.h"
#include "StyleText.h"

namespace {

// One expected text: extended picks ExStyleToText over StyleToText. The text must match to the
// last space, including the one after the final name.
struct WriteCase {
    int kind;
    bool extended;
    unsigned int bits;
    const char* text;
};

// Names are matched by their bits, so overlapping values appear together: CBS_DROPDOWNLIST is 3,
// which also holds CBS_SIMPLE (1) and CBS_DROPDOWN (2). ES_LEFT is 0 and is written even when no
// bit is set. Kinds -1 and 36 get at most the common names.
const WriteCase kWriteCases[] = {
    {KIND_DIALOG, false, 0x10CF0000,
     "WS_VISIBLE WS_BORDER WS_CAPTION WS_SYSMENU WS_MAXIMIZEBOX WS_MINIMIZEBOX WS_SIZEBOX "},
    {KIND_COMBO, false, 0x3, "CBS_SIMPLE CBS_DROPDOWN CBS_DROPDOWNLIST "},
    {KIND_BUTTON, false, 0x300, "BS_LEFT BS_RIGHT BS_CENTER "},
    {KIND_BUTTON, false, 0x18000F00,
     "WS_VISIBLE WS_DISABLED BS_LEFT BS_RIGHT BS_CENTER BS_TOP BS_BOTTOM BS_VCENTER "},
    {KIND_EDIT, false, 0, "ES_LEFT "},
    {KIND_EDIT, true, 0x20200, "WS_EX_CLIENTEDGE WS_EX_STATICEDGE "},
    {KIND_RICHEDIT, true, 0x200, ""},
    {KIND_TAB, false, 0x1008, "TCS_FLATBUTTONS  TCS_FOCUSONBUTTONDOWN  "},
    {KIND_STATIC, false, 0x00800000, ""},
    {KIND_DIALOG, true, 0x10000000, ""},  // the common names are not extended names
    {-1, false, 0x18FFFFFF, "WS_VISIBLE WS_DISABLED "},
    {36, false, 0x00800000, ""},
    {KIND_LEVEL, false, 0x00800000, "WS_BORDER "},
};

struct ReadCase {
    int kind;
    const char* text;
    unsigned int bits;
};

// Reading is case-sensitive and skips words it does not know, quoted ones included. Kind -1 knows
// no WS_BORDER, so that bit is missing from its result. 0x2200 is WS_EX_CLIENTEDGE (0x200) with
// ES_NUMBER (0x2000).
const ReadCase kReadCases[] = {
    {KIND_BUTTON, "", 0},
    {KIND_BUTTON, "ws_visible", 0},
    {KIND_TAB, "TCS_FLATBUTTONS  ", 0x8},
    {-1, "WS_VISIBLE WS_DISABLED WS_BORDER", 0x18000000},
    // one list of names serves both lines
    {KIND_EDIT, "WS_EX_CLIENTEDGE ES_NUMBER", 0x2200},
    {KIND_EDIT, "  ES_MULTILINE   unknown \"ES_NUMBER\"", 0x4},
    {KIND_DIALOG, "WS_CAPTION", 0x00C00000},
};

}  // namespace

TEST(StyleText, WritesTheNamesOfEachKindInOrder)
{
    for (const WriteCase& c : kWriteCases) {
        SString got = c.extended ? ExStyleToText(c.kind, c.bits) : StyleToText(c.kind, c.bits);
        EXPECT_STREQ(got.GetBuffer(), c.text) << "kind " << c.kind << " bits " << std::hex << c.bits;
    }
}

TEST(StyleText, ReadsNamesExactly)
{
    for (const ReadCase& c : kReadCases) {
        EXPECT_EQ(TextToStyle(c.kind, c.text), c.bits) << "kind " << c.kind << " text '" << c.text << "'";
        EXPECT_EQ(TextToExStyle(c.kind, c.text), c.bits) << "kind " << c.kind << " text '" << c.text << "'";
    }
}

TEST(StyleText, FilterKeepsOnlyNameableBits)
{
    // A button can name only WS_VISIBLE among these bits, so the caption and sizing bits go.
    EXPECT_EQ(FilterStyle(KIND_BUTTON, 0x10CF0000), 0x10000000u);
    EXPECT_EQ(FilterStyle(KIND_COMBO, 0x3), 0x3u);
    EXPECT_EQ(FilterStyle(KIND_EDIT, 0x4), 0x4u);
    EXPECT_EQ(FilterExStyle(KIND_RICHEDIT, 0x20200), 0x20000u);
    // Every written text reads back as the filtered bits, for every kind.
    for (int kind = -1; kind <= KIND_COUNT; ++kind) {
        for (unsigned int bits : {0u, 0xFFFFFFFFu, 0x10CF0300u, 0x00A05A0Du}) {
            unsigned int filtered = FilterStyle(kind, bits);
            EXPECT_EQ(FilterStyle(kind, filtered), filtered) << "kind " << kind;
            EXPECT_EQ(filtered & ~bits, 0u) << "kind " << kind << " invents bits";
        }
    }
}

TEST(StyleText, RecordsReadAndWriteTheirOwnKindsNames)
{
    SDialogEditor::_SCtrl record;
    // Kind has to be set before parsing, because it decides which names are known. The bool picks
    // the field: false for Style, true for ExStyle.
    record.Kind = KIND_CHECK;
    ParseStyleText(&record, false, "WS_VISIBLE WS_DISABLED");
    EXPECT_EQ(record.Style, unsigned(WS_VISIBLE | WS_DISABLED));
    EXPECT_EQ(RecordStyleText(&record, false), StyleToText(KIND_CHECK, WS_VISIBLE | WS_DISABLED));
    ParseStyleText(&record, true, "WS_EX_CLIENTEDGE");
    EXPECT_EQ(record.ExStyle, unsigned(WS_EX_CLIENTEDGE));
    EXPECT_EQ(RecordStyleText(&record, true), ExStyleToText(KIND_CHECK, WS_EX_CLIENTEDGE));
    record.Kind = KIND_NONE;
    // The record still holds WS_EX_CLIENTEDGE from the parse above, so the 0 shows that parsing
    // replaces the field and does not add to it.
    ParseStyleText(&record, true, "WS_EX_CLIENTEDGE");
    EXPECT_EQ(record.ExStyle, 0u) << "no kind names no extended style";
}
