// The dialog document model: records, their properties, identifiers and
// names of added controls, the new-control defaults, the binary record
// layout and undo snapshots.
#include <gtest/gtest.h>

#include <windows.h>

#include "ColorValue.h"
#include "DesignerFiles.h"
#include "SDialogEditor.h"
#include "SFileMem.h"

using Record = SDialogEditor::_SCtrl;

TEST(DialogRecord, NewRecordAndNewDocument)
{
    // A fresh record already has a position and size, but its kind of -1 means none. AddControl
    // turns such a record away until Kind is set.
    Record r;
    EXPECT_EQ(r.Kind, -1);
    EXPECT_EQ(r.X, 10);
    EXPECT_EQ(r.Y, 10);
    EXPECT_EQ(r.Width, 150);
    EXPECT_EQ(r.Height, 150);
    EXPECT_EQ(r.BackColor, 0xFF000000u);

    SDialogEditor designer;
    designer.Reset(true);
    // The document starts with its dialog record as the only selected record, so the selection is
    // never empty right after this call. The checks below read size and texts from that same
    // record.
    designer.NewDocument();
    Record* dialog = designer.GetDialogRecord();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->Name.GetBuffer(), "DIALOG");
    EXPECT_STREQ(dialog->Caption.GetBuffer(), "Dialog");
    EXPECT_EQ(dialog->Width, 520);
    EXPECT_EQ(dialog->Height, 340);
    EXPECT_EQ(dialog->IsDialog, 1);
    ASSERT_EQ(designer.GetSelection().GetCount(), 1);
    EXPECT_EQ(designer.GetSelection().Get(0), dialog);
    EXPECT_EQ(designer.GetHandle(), nullptr) << "a model-only designer makes no window";
}

// The key is everything before the first "=" and must match whole and in the same case, so "AB"
// does not answer for "A". The value is all that follows that first "=", further "=" signs
// included. A missing key reads as an empty string, just like a key with an empty value.
TEST(DialogRecord, PropertyLookupIsExactAndFirstWins)
{
    struct Case {
        const char* properties;
        const char* key;
        const char* value;
    } cases[] = {
        {"AB=1\r\nA=2\r\n", "A", "2"},
        {"a=1\r\n", "A", ""},
        {"A=B=C\r\n", "A", "B=C"},
        {"A=1\r\nA=2\r\n", "A", "1"},
        {"junk\r\nA=3", "A", "3"},  // lines split at CR or LF, last one unterminated
        {"X=1\nA=4\r", "A", "4"},
        {"", "A", ""},
    };
    for (const Case& c : cases) {
        Record r;
        r.Properties = c.properties;
        EXPECT_STREQ(r.GetProperty(c.key).GetBuffer(), c.value) << "in '" << c.properties << "'";
    }
}

// A match is replaced where it stands, so the order of the other lines stays; without a match the
// new line goes to the end with its own CR LF. Unlike GetProperty, which steps over "junk", the
// search here does not get past such a line.
TEST(DialogRecord, SetPropertyReplacesOrAppends)
{
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"A=2\r\nB=3\r\n", "A=5\r\nB=3\r\n"},
        {"", "A=5\r\n"},
        {"B=3\r\n", "B=3\r\nA=5\r\n"},
        {"AB=1\r\nA=\r\n", "AB=1\r\nA=5\r\n"},
        // an empty line or one without "=" before a match ends it unchanged
        {"\r\nA=2\r\n", "\r\nA=2\r\n"},
        {"junk\r\nA=2\r\n", "junk\r\nA=2\r\n"},
    };
    for (const Case& c : cases) {
        Record r;
        r.Properties = c.before;
        r.SetProperty("A", "5");
        EXPECT_STREQ(r.Properties.GetBuffer(), c.after) << "from '" << c.before << "'";
    }
}

TEST(DialogRecord, TypedPropertyReads)
{
    Record r;
    // Colours are stored as decimal text, signed or unsigned. -33554417 is 4294967296 - 33554417 =
    // 4261412879, or 0xFE00000F, whose low byte 15 is the index of COLOR_BTNFACE. 4278190080 is
    // above the largest signed int, so it must not be clamped on reading.
    r.Properties = "SYS=-33554417\r\nRED=255\r\nUNSIGNED=4278190080\r\nON=2\r\nMODE=_DRAWFITZOOM\r\n"
                   "LOWER=_drawstretch\r\nF=-2.5\r\n";
    EXPECT_EQ(r.GetColorProperty("SYS"), GetSysColor(COLOR_BTNFACE));  // 0xFE00000F
    EXPECT_EQ(r.GetColorProperty("RED"), 255u);
    EXPECT_EQ(r.GetColorProperty("UNSIGNED"), 0xFF000000u);
    // A missing colour reads as 0xFF000000, the value a new record has for BackColor, and not as
    // 0, which would be black. Missing numbers and switches do read as 0 and false.
    EXPECT_EQ(r.GetColorProperty("NONE"), 0xFF000000u);
    // Any "ON" check against exactly 1 would fail here: 2 counts as true as well.
    EXPECT_TRUE(r.GetBoolProperty("ON"));
    EXPECT_FALSE(r.GetBoolProperty("NONE"));
    EXPECT_EQ(r.GetIntProperty("NONE"), 0);
    EXPECT_EQ(r.GetDrawModeProperty("MODE"), 12);
    // Mode names are compared with their case, and a name that is not recognised gives 0 instead
    // of an error.
    EXPECT_EQ(r.GetDrawModeProperty("LOWER"), 0);
    EXPECT_DOUBLE_EQ(r.GetFloatProperty("F"), -2.5);
}

TEST(DialogRecord, CopyKeepsTheTargetsWindowAndFont)
{
    Record a, b;
    a.Id = 7;
    a.Kind = short(0x8003);
    a.Properties = "K=V\r\n";
    a.PropertyScroll = 40;
    HFONT font = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    // The target gets its font before the copy, so a plain copy of all members would replace the
    // handle and fail the last check.
    b.PreviewFont = font;
    a.CopyTo(&b);
    EXPECT_EQ(b.Id, 7);
    EXPECT_EQ(b.Kind, -1) << "a kind with its top bit set becomes none";
    EXPECT_STREQ(b.Properties.GetBuffer(), "K=V\r\n");
    EXPECT_EQ(b.PropertyScroll, 40);
    EXPECT_EQ(b.PreviewFont, font);
}

// Each string takes one byte more than its characters: "NAME1" 6, "Cap" 4, "Arial" 6, and the 14
// characters of the property line, CR LF included, 15. Changing a text above therefore changes the
// expected total too.
TEST(DialogRecord, BinaryLayoutRoundTripAndCutRecords)
{
    Record a;
    a.Id = -3;
    a.Kind = KIND_EDIT;
    a.Name = "NAME1";
    a.Caption = "Cap";
    a.FontName = "Arial";
    a.FontSize = 9;
    a.FontStyle = 5;
    a.Style = 0x10000080;
    a.ExStyle = 0x200;
    a.BackColor = 0xFE00000F;
    a.Transparent = 1;
    a.Properties = "TABENABLED=1\r\n";
    SFileMem memory;
    int written = a.WriteBinary(&memory);
    // 2 + 2 + 6 + 4 + 6 + 2 + 4 + 8 + 1 + 1 + 16 + 1 + 15
    EXPECT_EQ(written, 68);
    EXPECT_EQ(memory.GetSize(), written);
    // The stream has to go back to its start before the record just written can be read from it.
    memory.Begin();
    Record b;
    EXPECT_EQ(b.ReadBinary(&memory), written);
    EXPECT_EQ(b.Id, -3);
    EXPECT_STREQ(b.FontName.GetBuffer(), "Arial");
    EXPECT_EQ(b.BackColor, 0xFE00000Fu);
    EXPECT_STREQ(b.Properties.GetBuffer(), "TABENABLED=1\r\n");
    // Each shorter length from 0 to 67 bytes is tried, so the cut falls inside and between all the
    // fields, down to a record that lacks only its last byte. A cut record reports 0, not the
    // bytes it managed to read. Stream and record are new in each round so that nothing carries
    // over.
    for (int cut = 0; cut < written; ++cut) {
        SFileMem part;
        part.SetData(memory.GetData(), cut);
        part.Begin();
        Record c;
        EXPECT_EQ(c.ReadBinary(&part), 0) << "record cut to " << cut << " bytes";
    }
    EXPECT_EQ(a.WriteBinary(nullptr), 0);
}

TEST(DialogRecord, SizingHandles)
{
    Record r;
    r.X = 10;
    r.Y = 20;
    r.Width = -30;  // a negative size still puts the middle handles half way
    r.Height = 40;
    // Handles are 6 by 6 and numbered row by row from the top left, with no number for the centre.
    // The corners lie outside the record and use the signed width: 10 - 30 = -20 is the left edge
    // of handle 2. Handles 1 and 6 use half the width without its sign: 10 + 15 = 25, less and
    // plus 3, gives 22 to 28.
    const RECT want[8] = {
        {4, 14, 10, 20},   {22, 14, 28, 20}, {-20, 14, -14, 20}, {4, 37, 10, 43},
        {-20, 37, -14, 43}, {4, 60, 10, 66}, {22, 60, 28, 66},  {-20, 60, -14, 66},
    };
    for (int i = 0; i < 8; ++i) {
        RECT got = r.GetHandleRect(i);
        EXPECT_TRUE(EqualRect(&got, &want[i])) << "handle " << i << " at " << got.left << "," << got.top;
    }
    // An index past the last handle gives an empty rectangle, which no point can hit.
    RECT none = r.GetHandleRect(8);
    EXPECT_TRUE(IsRectEmpty(&none));
}

namespace {

// Stands for an owner that turns every control down, to show which calls of AddControl ask
// CanAddControl at all.
class RefusingDesigner : public SDialogEditor {
public:
    bool CanAddControl(_SCtrl*) override { return false; }
};

// Adds a control as a user placing it would: the first flag is set and the other two are clear.
// The tests paste with false, true, false and load with false, true, true. The result is the
// designer's own record, not the local one, which is gone on return; it is null when the owner
// refuses.
Record* Place(SDialogEditor& designer, int kind)
{
    Record fresh;
    fresh.Kind = short(kind);
    return designer.AddControl(&fresh, true, false, false);
}

}  // namespace

TEST(DialogDesigner, PlacedControlsGetFreshNamesAndIdentifiers)
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    // Names are numbered within their kind, while identifiers count across all controls. The
    // dialog takes neither a button number nor an identifier from 1 up.
    Record* first = Place(designer, KIND_BUTTON);
    Record* second = Place(designer, KIND_BUTTON);
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->Name.GetBuffer(), "BUTTON1");
    EXPECT_STREQ(second->Name.GetBuffer(), "BUTTON2");
    EXPECT_EQ(first->Id, 1);
    EXPECT_EQ(second->Id, 2);

    // a paste keeps a free name but always gets a fresh identifier
    Record pasted;
    pasted.Kind = KIND_EDIT;
    pasted.Id = 1;
    pasted.Name = "OK";
    Record* p1 = designer.AddControl(&pasted, false, true, false);
    // The same source is added twice. The first time "OK" is free and stays; the second time it is
    // taken, so a name is made from the kind, giving "EDIT1". The source's identifier 1 belongs to
    // the first button and is not used either time.
    Record* p2 = designer.AddControl(&pasted, false, true, false);
    ASSERT_TRUE(p1 && p2);
    EXPECT_STREQ(p1->Name.GetBuffer(), "OK");
    EXPECT_STREQ(p2->Name.GetBuffer(), "EDIT1");
    EXPECT_EQ(p1->Id, 3);
    EXPECT_EQ(p2->Id, 4);

    EXPECT_EQ(designer.AddControl(first, false, true, true), nullptr) << "a record of the designer itself";
    Record noKind;
    // A record still at kind -1 is refused even with the flags used for loading, as is a null
    // pointer.
    EXPECT_EQ(designer.AddControl(&noKind, false, true, true), nullptr);
    EXPECT_EQ(designer.AddControl(nullptr, false, true, true), nullptr);
}

TEST(DialogDesigner, IdentifiersRunOutAtMinusOne)
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    Record r;
    r.Kind = KIND_PANEL;
    // With the loading flags a record keeps its own identifier while that is free, so the loop
    // takes up the whole range from 1 to 9999. Names differ as well, which keeps each record as
    // given.
    for (int id = 1; id <= 9999; ++id) {
        r.Id = short(id);
        r.Name.Format("P%d", id);
        ASSERT_NE(designer.AddControl(&r, false, true, true), nullptr);
    }
    EXPECT_EQ(designer.GetFreeId(), -1);
    // Running out does not refuse the control: it is added with -1, so several controls may then
    // share that identifier.
    EXPECT_EQ(Place(designer, KIND_PANEL)->Id, -1);
}

TEST(DialogDesigner, OwnerRefusalOnlyForPlacedControls)
{
    RefusingDesigner designer;
    designer.Reset(true);
    designer.NewDocument();
    EXPECT_EQ(Place(designer, KIND_BUTTON), nullptr);
    // The dialog record is not counted as a control, so a refused placement leaves 0.
    EXPECT_EQ(designer.GetControlCount(), 0);
    Record loaded;
    loaded.Kind = KIND_BUTTON;
    EXPECT_NE(designer.AddControl(&loaded, false, true, true), nullptr) << "loading never asks";
}

TEST(DialogDesigner, NewControlDefaultsAsSaved)
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    // The button is placed first because the saved text below expects ID=1 and BUTTON1.
    Record* button = Place(designer, KIND_BUTTON);
    Record* tabdoc = Place(designer, KIND_TABDOC);
    Record* lcd = Place(designer, KIND_LCD);
    Record* versetta = Place(designer, KIND_VERSETTA);
    Record* scroll = Place(designer, KIND_SCROLL);
    ASSERT_TRUE(button && tabdoc && lcd && versetta && scroll);
    EXPECT_EQ(button->Width, 100);
    EXPECT_EQ(button->Height, 25);
    EXPECT_STREQ(button->Caption.GetBuffer(), "Button");
    EXPECT_STREQ(button->Properties.GetBuffer(), "TABINDEX=-1\r\n");
    // The exact order of the lines matters, since the property text is saved as it stands.
    // -16777216 is 0xFF000000 written as a signed number, the same value a missing colour reads
    // as.
    EXPECT_STREQ(tabdoc->Properties.GetBuffer(),
                 "TABINDEX=-1\r\nTABDOC_CLOSE=1\r\nTABDOC_MOVE=1\r\nTABDOC_SELECTION=0\r\n"
                 "TABDOC_BACKCOLOR=-16777216\r\nTABDOC_BACKSELCOLOR=-16777216\r\nTABDOC_TEXTCOLOR=-16777216\r\n"
                 "TABDOC_TEXTSELCOLOR=-16777216\r\nTABDOC_WINDOWBACKCOLOR=-16777216\r\n"
                 "TABDOC_CONTENT=Tab 1 | Tab 2\r\n");
    EXPECT_EQ(lcd->Caption.GetLength(), 17);
    EXPECT_TRUE(versetta->Caption.IsEmpty());
    // The height follows the system's scroll bar setting, so it is compared with the metric and
    // not with a fixed number.
    EXPECT_EQ(scroll->Height, GetSystemMetrics(SM_CYHSCROLL));

    std::string saved = SaveText(designer);
    // The position 10 10 comes from the new record, the size 100 25 from the button's defaults. A
    // style name is written when all its bits are set: BS_CENTER is BS_LEFT and BS_RIGHT together,
    // so a centred button lists all three, and BS_VCENTER does the same with top and bottom. Each
    // name is followed by a space, the last one too.
    EXPECT_NE(saved.find("[BUTTON]\r\nID=1\r\nNAME=BUTTON1\r\nCAPTION=Button\r\nFONT=, 0, 0\r\n"
                         "POSITION=10 10 100 25\r\n"
                         "STYLE=WS_VISIBLE BS_LEFT BS_RIGHT BS_CENTER BS_TOP BS_BOTTOM BS_VCENTER \r\n"),
              std::string::npos)
        << saved;
}

TEST(DialogDesigner, SnapshotRestoresRecordsAndSelection)
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    Place(designer, KIND_BUTTON);
    Record* edit = Place(designer, KIND_EDIT);
    designer.Select(edit, false);
    SDialogEditor::_SUndo snapshot;
    ASSERT_TRUE(designer.TakeSnapshot(&snapshot));
    // The saved text serves for comparison because record pointers such as edit do not outlast the
    // NewDocument call below. For the same reason the restored selection is checked by name.
    std::string before = SaveText(designer);

    designer.NewDocument();
    Place(designer, KIND_TREE);
    ASSERT_TRUE(SDialogEditor::RestoreSnapshot(&snapshot, &designer));
    EXPECT_EQ(SaveText(designer), before);
    ASSERT_EQ(designer.GetSelection().GetCount(), 1);
    EXPECT_STREQ(designer.GetSelection().Get(0)->Name.GetBuffer(), "EDIT1");

    SDialogEditor empty;
    empty.Reset(true);
    SDialogEditor::_SUndo none;
    // Without a dialog record there is nothing to take, and a snapshot that was never filled is
    // refused on restoring.
    EXPECT_FALSE(empty.TakeSnapshot(&none));
    EXPECT_FALSE(SDialogEditor::RestoreSnapshot(&none, &designer));
}

TEST(DialogDesigner, ExternControlEntriesSplitAtTheFirstBar)
{
    SDialogEditor designer;
    designer.Reset(true);
    SStringArray entries, definitions;
    // Only the first bar separates name and file; the second one stays in the file part. An entry
    // without a bar still adds an empty file, so names and files keep the same index.
    entries.Add("Pok_Gauge|C:\\mods\\Pok_Gauge.pok|x");
    entries.Add("Ext_Plain");
    // The literal is split before "edit_int" because a hex escape takes all hex digits that
    // follow: "\x01ed" would be read as one character. V is no hex digit, so the earlier escapes
    // need no split.
    definitions.Add("Pok_Gauge\x01VALUE\x01Value\x01" "edit_int");
    designer.SetExternControls(&entries, &definitions, nullptr, nullptr);
    ASSERT_EQ(designer.GetExternNames().GetCount(), 2);
    EXPECT_STREQ(designer.GetExternNames().Get(0).GetBuffer(), "Pok_Gauge");
    EXPECT_STREQ(designer.GetExternFiles().Get(0).GetBuffer(), "C:\\mods\\Pok_Gauge.pok|x");
    EXPECT_STREQ(designer.GetExternNames().Get(1).GetBuffer(), "Ext_Plain");
    EXPECT_STREQ(designer.GetExternFiles().Get(1).GetBuffer(), "");
    EXPECT_EQ(designer.GetExternDefinitions().GetCount(), 1);
}

TEST(DialogDesigner, GridSteps)
{
    SDialogEditor designer;
    designer.Reset(true);
    // The argument reverses the snap setting for one call: with snapping on, false gives the grid
    // step 5 and true gives 1; with snapping off the two change places.
    EXPECT_EQ(designer.GetStepX(false), 5);
    EXPECT_EQ(designer.GetStepX(true), 1);
    designer.SetSnap(false);
    EXPECT_EQ(designer.GetStepY(false), 1);
    EXPECT_EQ(designer.GetStepY(true), 5);
}
