// The designer's property sheet: the rows built for one or several selected
// records, read back from the grid, and what a change of a row does to the
// records (style bits, derived words, named values, fields, renames).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RecordingWnd.h"
#include "SDialogEditor.h"
#include "SdkFixture.h"

namespace {

// A text for comparisons: an SString that was never set has no buffer.
std::string Str(const SString& text) { return text.GetBuffer() ? text.GetBuffer() : ""; }

using Record = SDialogEditor::_SCtrl;
using Item = SPropertyCtrl::_SItem;

// Stands in for the owner of the designer: it keeps a list of the fills it was told about and
// decides on renames, so that tests can check when both hooks are called.
class Designer : public SDialogEditor {
public:
    void OnFillProperties(SPropertyCtrl* sheet, _SCtrl* record) override { fills.push_back(record); }
    bool CanRename(_SCtrl* record, SPropertyCtrl::_SItem* item) override
    {
        // The item is changed in place, and the designer takes the name from it afterwards:
        // "lower" arrives in the record as "LOWER".
        if (item->text == "lower")
            item->text = "LOWER";  // the owner may rewrite the name
        return item->text != "REFUSED";
    }
    std::vector<_SCtrl*> fills;
};

// Each test starts with a new document and a live sheet inside a popup that records notifications.
// Add makes records, Show selects them and fills the sheet, and Change and Switch edit a row and
// hand it to the designer without going through the grid's own editing.
class PropertySheetTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(parent.CreatePopup(40, 40, 320, 420, nullptr, WS_POPUP | WS_VISIBLE));
        designer.Reset(true);
        // The document is made before the sheet exists, so its first selection fills nothing.
        // Tests rely on this when they expect no groups and no fills at the start.
        designer.NewDocument();
        designer.SetPanels(parent.GetHandle(), nullptr);
        sheet = designer.GetPropertySheet();
        ASSERT_TRUE(sheet && sheet->GetHandle());
        s_boxes = 0;
    }
    void TearDown() override
    {
        // The sheet is a child of the popup and is destroyed first, and the base class cleans up
        // last.
        sheet->Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    // The source is just a template on the stack, and tests work with the record that comes back.
    // The name is written straight into it, past the checks a rename in the sheet goes through.
    Record* Add(int kind, const char* name = nullptr)
    {
        Record source;
        source.Kind = short(kind);
        Record* record = designer.AddControl(&source, true, false, false);
        if (record && name)
            record->Name = name;
        return record;
    }

    void Show(std::initializer_list<Record*> records)
    {
        designer.Select(nullptr, false);
        for (Record* record : records)
            designer.Select(record, true);
        // The first record of the list is handed to the fill, and an empty list passes null.
        // Selecting adds no fill of its own here: the first test counts exactly one for a whole
        // Show.
        designer.FillPropertySheet(records.size() ? *records.begin() : nullptr);
    }

    // Looks through the groups in order and returns the first row with the key, or null. A fill
    // builds the rows anew, so look a row up again afterwards and don't keep the pointer.
    Item* Row(const char* key) const
    {
        for (int g = 0; g < sheet->GetGroupCount(); g++)
            if (Item* item = sheet->FindItem(g, key))
                return item;
        return nullptr;
    }

    std::vector<std::string> Groups() const
    {
        std::vector<std::string> names;
        for (int g = 0; g < sheet->GetGroupCount(); g++)
            names.push_back(sheet->GetGroup(g)->name.GetBuffer());
        return names;
    }

    // The change a user makes to a row, offered as the grid offers it.
    bool Change(const char* key, const char* text)
    {
        Item* item = Row(key);
        // A missing row and a refused change both give false, so a test that expects false should
        // know that the row is there.
        if (!item)
            return false;
        item->text = text;
        return designer.ApplySheetChange(item);
    }
    // For rows that hold a yes or no, where Change would set a text that says nothing about the
    // switch.
    bool Switch(const char* key, bool on)
    {
        Item* item = Row(key);
        if (!item)
            return false;
        item->boolValue = on;
        return designer.ApplySheetChange(item);
    }

    RecordingWnd parent;
    Designer designer;
    SDialogEditor::_SPropertyCtrl* sheet = nullptr;
};

TEST_F(PropertySheetTest, TheDialogAloneAndNoSelection)
{
    Record* dialog = designer.GetDialogRecord();
    Show({dialog});
    ASSERT_NE(Row("TYPE"), nullptr);
    EXPECT_STREQ(Row("TYPE")->text.GetBuffer(), kControlKindTable[KIND_DIALOG].caption);
    for (const char* absent : {"ID", "NAME", "X", "Y", "HALIGN", "VALIGN", "TABENABLED", "TABGROUP", "TABINDEX"})
        EXPECT_EQ(Row(absent), nullptr) << absent;
    EXPECT_STREQ(Row("WIDTH")->text.GetBuffer(), "520");
    EXPECT_STREQ(Row("HEIGHT")->text.GetBuffer(), "340");
    EXPECT_TRUE(Row("DIALOG_CAPTION")->boolValue);
    EXPECT_EQ(sheet->GetGroup(0)->name, "$GENERAL");
    // The index must be that of the last item, so the font row is added after the other general
    // rows.
    EXPECT_EQ(sheet->GetItemIndex(0, "FONT"), sheet->GetGroup(0)->items.GetCount() - 1)
        << "the font row joins the first group";
    EXPECT_EQ(designer.fills.size(), 1u);

    designer.FillPropertySheet(nullptr);
    EXPECT_EQ(sheet->GetGroupCount(), 0);
    EXPECT_EQ(designer.fills.size(), 1u) << "no owner hook without a selection";
}

TEST_F(PropertySheetTest, ASelectionChangeRefillsTheSheet)
{
    // SetUp attached the sheet after making its document, so nothing has filled it yet. The second
    // NewDocument selects the dialog with the sheet in place.
    EXPECT_EQ(sheet->GetGroupCount(), 0);
    designer.NewDocument();
    ASSERT_NE(Row("TYPE"), nullptr) << "opening a document selects the dialog";
    EXPECT_EQ(designer.fills.size(), 1u);
}

TEST_F(PropertySheetTest, SeveralControlsShareTheRowsWithoutKindFilter)
{
    Record* button = Add(KIND_BUTTON);
    Record* edit = Add(KIND_EDIT);
    Record* list = Add(KIND_LIST);
    // The list is left out at first. Identity rows such as ID and NAME make sense for one record,
    // and rows such as BUTTON_FLAT for one kind, so both sorts vanish for a button and an edit
    // together.
    Show({button, edit});
    EXPECT_NE(Row("CAPTION"), nullptr) << "both have captions";
    for (const char* absent : {"TYPE", "ID", "NAME", "BUTTON_FLAT", "EDIT_READONLY"})
        EXPECT_EQ(Row(absent), nullptr) << absent;
    std::vector<std::string> groups = Groups();
    for (const char* gone : {"$STYLE", "$VALUE", "$BORDER", "$RESOURCE"})
        EXPECT_EQ(std::find(groups.begin(), groups.end(), gone), groups.end()) << gone;
    EXPECT_NE(Row("BACKCOLOR"), nullptr);
    EXPECT_NE(Row("TEXTCOLOR"), nullptr) << "from the edit";

    Show({button, list});
    // One selected control without a caption is enough to drop the row, although the button has
    // one.
    EXPECT_EQ(Row("CAPTION"), nullptr) << "a list has no caption";

    Record* label = Add(KIND_LABEL);
    Show({label, edit});
    for (const char* shown : {"TRANSPARENT", "BACKCOLOR", "TEXTCOLOR"})
        EXPECT_NE(Row(shown), nullptr) << shown;
}

TEST_F(PropertySheetTest, DisagreeingValuesShowAsMixed)
{
    Record* a = Add(KIND_BUTTON);
    Record* b = Add(KIND_BUTTON);
    a->Caption = "Same";
    b->Caption = "Same";
    Show({a, b});
    EXPECT_FALSE(Row("CAPTION")->mixed);
    b->Caption = "Other";
    Show({a, b});
    EXPECT_TRUE(Row("CAPTION")->mixed);
    // The row shows the text of the record selected last, even though Show hands the first one to
    // the fill.
    EXPECT_STREQ(Row("CAPTION")->text.GetBuffer(), "Other");
    EXPECT_NE(Row("BUTTON_FLAT"), nullptr) << "same kind: the kind's rows stay";
}

TEST_F(PropertySheetTest, ValuesOutsideTheirChoices)
{
    Record* label = Add(KIND_LABEL);
    // None of the choices matches, so the row falls back to "_LEFT". The fallback stays in the
    // sheet: filling must not write to the record, or merely looking at a control would change the
    // document.
    label->SetProperty("LABEL_HALIGN", "_JUSTIFY");
    label->SetProperty("LABEL_IMAGE", "picture");
    // The alignment is stored as a number and shown as a word. The edit cases below go the other
    // way, from "_AUTORIGHTHALF" to 10.
    label->SetProperty("HALIGN", "10");
    Show({label});
    EXPECT_STREQ(Row("LABEL_HALIGN")->text.GetBuffer(), "_LEFT");
    EXPECT_STREQ(sheet->GetValueText(Row("LABEL_HALIGN")).GetBuffer(), "Left");
    EXPECT_STREQ(label->GetProperty("LABEL_HALIGN").GetBuffer(), "_JUSTIFY") << "the record is unchanged";
    EXPECT_STREQ(Row("LABEL_IMAGE")->text.GetBuffer(), "picture");
    EXPECT_EQ(Str(sheet->GetValueText(Row("LABEL_IMAGE"))), "") << "no resource choices";
    EXPECT_STREQ(Row("HALIGN")->text.GetBuffer(), "_AUTORIGHTHALF");

    Record* dialog = designer.GetDialogRecord();
    Record* b = Add(KIND_BUTTON, "OK");
    // No control has the identifier 77. The row then shows the empty entry and not the stale
    // number.
    dialog->SetProperty("DIALOG_FOCUS", "77");
    Show({dialog});
    Item* focus = Row("DIALOG_FOCUS");
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(Str(focus->text), "") << "a dangling identifier shows the empty entry";
    // Entries have the form value|text. The empty entry comes first, then one for each of the two
    // controls. The button was added second and has identifier 2, hence "2|OK".
    ASSERT_EQ(focus->choices.GetCount(), 3);
    EXPECT_STREQ(focus->choices.Get(0).GetBuffer(), "|");
    EXPECT_EQ(focus->choices.Get(2), SString("2|OK")) << b->Id;
}

TEST_F(PropertySheetTest, ModulePropertyDefinitions)
{
    SStringArray entries, definitions;
    entries.Add("Gauge|gauge.dll");
    // The fields are module, key, label and type, with \x01 between them. The literal is split
    // before the type because a hex escape takes in every hex digit that follows: without the
    // split, the "b" of "bool" would become part of the escape.
    definitions.Add("Gauge\x01NEEDLE\x01Needle\x01" "bool");
    // This one has no type field and the next belongs to another module. Neither gets a row, so
    // three of the five definitions remain.
    definitions.Add("Gauge\x01SCALE\x01Scale");
    definitions.Add("Other\x01OTHER\x01Other\x01" "edit");
    definitions.Add("Gauge\x01LABEL\x01Label text\x01" "Edit");
    definitions.Add("Gauge\x01SPEED\x01Speed\x01" "edit_float");
    designer.SetExternControls(&entries, &definitions, nullptr, nullptr);
    Record* module = Add(KIND_EXTERN);
    module->SetProperty("EXTERN_NAME", "Gauge");
    module->SetProperty("NEEDLE", "1");
    module->SetProperty("SPEED", "1.50");
    Show({module});
    int extra = sheet->FindGroup("$EXTRA");
    ASSERT_GE(extra, 0);
    const SPropertyCtrl::_SGroup* group = sheet->GetGroup(extra);
    ASSERT_EQ(group->items.GetCount(), 3);
    EXPECT_EQ(group->items.Get(0)->kind, EDITOR_BOOL);
    EXPECT_TRUE(group->items.Get(0)->boolValue);
    EXPECT_EQ(group->items.Get(1)->kind, EDITOR_NONE) << "the type word is case-sensitive";
    EXPECT_STREQ(group->items.Get(1)->caption.GetBuffer(), "Label text");
    // A float is shown without its trailing zeros, so the stored "1.50" reads "1.5".
    EXPECT_STREQ(group->items.Get(2)->text.GetBuffer(), "1.5");

    EXPECT_TRUE(Switch("NEEDLE", false));
    EXPECT_STREQ(module->GetProperty("NEEDLE").GetBuffer(), "0");
    EXPECT_TRUE(Change("SPEED", "2.25"));
    EXPECT_STREQ(module->GetProperty("SPEED").GetBuffer(), "2.25");
}

TEST_F(PropertySheetTest, ModuleDefinitionsAreBounded)
{
    SStringArray entries, definitions;
    entries.Add("Many|many.dll");
    // The label has 257 characters, one over the limit. The definition is dropped whole and takes
    // up no place: K0 to K255 still fill the 256 rows.
    definitions.Add(("Many\x01LONG\x01" + std::string(257, 'x') + "\x01" "edit").c_str());
    for (int i = 0; i < 300; i++)
        definitions.Add(("Many\x01K" + std::to_string(i) + "\x01Label\x01" "edit").c_str());
    designer.SetExternControls(&entries, &definitions, nullptr, nullptr);
    Record* module = Add(KIND_EXTERN);
    module->SetProperty("EXTERN_NAME", "Many");
    Show({module});
    const SPropertyCtrl::_SGroup* group = sheet->GetGroup(sheet->FindGroup("$EXTRA"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->items.GetCount(), 256);
    EXPECT_EQ(Row("LONG"), nullptr) << "a label over 256 characters";
    EXPECT_NE(Row("K255"), nullptr);
    EXPECT_EQ(Row("K256"), nullptr);
}

TEST_F(PropertySheetTest, TheScrollPositionComesBackPerControl)
{
    // The sheet is made low enough that its rows don't fit and the wheel has something to scroll.
    sheet->Move(0, 0, 300, 120);
    Record* a = Add(KIND_EDIT);
    Record* b = Add(KIND_BUTTON);
    Show({a});
    // A negative delta in the high word scrolls down. Two notches reach position 4, so one notch
    // moves two rows.
    sheet->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    sheet->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_EQ(sheet->GetVScrollPos(), 4);
    EXPECT_EQ(a->PropertyScroll, 4);
    Show({b});
    EXPECT_EQ(sheet->GetVScrollPos(), 0);
    Show({a});
    EXPECT_EQ(sheet->GetVScrollPos(), 4);
    Show({a, b});
    EXPECT_EQ(sheet->GetVScrollPos(), 0) << "several selected: from the top";
    // This moves the sheet while two controls are selected. The position kept for the first one
    // must survive it, or going back to that control would land in the wrong place.
    sheet->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_EQ(a->PropertyScroll, 4) << "not remembered for several";
}

// ---------------------------------------------------------------- editing

struct EditCase {
    int kind;
    const char* key;
    const char* text;  // null: a switch row set to on
    bool on;
    uint32_t styleMask, style;      // Style & mask == style
    // A mask of 0 compares 0 with 0 and passes whatever the word holds, so a case leaves the pairs
    // it doesn't care about at 0.
    uint32_t exMask, exStyle;
    const char* named;  // "KEY=value" read back, or null
};

TEST_F(PropertySheetTest, ChangesReachStylesWordsAndNamedValues)
{
    // Some switches work against their bit: ENABLED off sets 0x08000000, the disabled style, and
    // TREE_DRAGDROP off sets 0x10. Where a choice spans several bits the mask covers them all, so
    // bits left from the old choice fail the case: "_EXTENDED" must leave 0x800 alone within
    // 0x4808, and "_SINGLE" must leave none of them.
    const EditCase cases[] = {
        {KIND_BUTTON, "BUTTON_FLAT", nullptr, true, 0x8000, 0x8000, 0, 0, nullptr},
        {KIND_BUTTON, "BUTTON_DEFAULT", nullptr, false, 0x1, 0, 0, 0, nullptr},
        {KIND_BUTTON, "BUTTON_HALIGN", "_RIGHT", false, 0x300, 0x200, 0, 0, nullptr},
        {KIND_BUTTON, "BUTTON_VALIGN", "_TOP", false, 0xC00, 0x400, 0, 0, nullptr},
        {KIND_COMBO, "COMBO_TYPE", "_SIMPLE", false, 0x3, 0x1, 0, 0, nullptr},
        {KIND_EDIT, "EDIT_ALIGN", "_CENTER", false, 0x3, 0x1, 0, 0, nullptr},
        {KIND_EDIT, "ENABLED", nullptr, false, 0x08000000, 0x08000000, 0, 0, nullptr},
        {KIND_EDIT, "VISIBLE", nullptr, false, 0x10000000, 0, 0, 0, nullptr},
        {KIND_EDIT, "CLIENTEDGE", nullptr, false, 0, 0, 0x200, 0, nullptr},
        {KIND_EDIT, "STATICEDGE", nullptr, true, 0, 0, 0x20000, 0x20000, nullptr},
        {KIND_EDIT, "TABINDEX", "3", false, 0, 0, 0, 0, "TABINDEX=3"},
        {KIND_EDIT, "TABENABLED", nullptr, false, 0, 0, 0, 0, "TABENABLED=0"},
        {KIND_EDIT, "HALIGN", "_AUTORIGHTHALF", false, 0, 0, 0, 0, "HALIGN=10"},
        {KIND_EDIT, "VALIGN", "_AUTOHEIGHTHALF", false, 0, 0, 0, 0, "VALIGN=192"},
        {KIND_EXTENDEDLIST, "EXLIST_TYPE", "_REPORT", false, 0x3, 0x1, 0, 0, nullptr},
        {KIND_LIST, "LIST_SELECTION", "_EXTENDED", false, 0x4808, 0x800, 0, 0, nullptr},
        {KIND_LIST, "LIST_SELECTION", "_SINGLE", false, 0x4808, 0, 0, 0, nullptr},
        {KIND_TAB, "TAB_TYPE", "_FLATBUTTONS", false, 0x108, 0x108, 0, 0, nullptr},
        {KIND_TREE, "TREE_DRAGDROP", nullptr, false, 0x10, 0x10, 0, 0, nullptr},
        {KIND_TREE, "TREE_HASLINES", nullptr, false, 0x2, 0, 0, 0, nullptr},
        {KIND_LABEL, "LABEL_VALIGN", "_BOTTOM", false, 0, 0, 0, 0, "LABEL_VALIGN=_BOTTOM"},
        {KIND_LCD, "LCD_SCROLLSPEED", "7.5", false, 0, 0, 0, 0, "LCD_SCROLLSPEED=7.5"},
        {KIND_WAVEEDITOR, "WAVEEDITOR_POPUPMENU", nullptr, false, 0, 0, 0, 0, "WAVEEDITOR_POPUPMENU=0"},
        {KIND_WAVEEDITOR, "WAVEEDITOR_POPUPMENU", nullptr, true, 0, 0, 0, 0, "WAVEEDITOR_POPUPMENU=1"},
        {KIND_DIALOG, "DIALOG_TOOLWINDOW", nullptr, true, 0, 0, 0x80, 0x80, nullptr},
        {KIND_DIALOG, "DIALOG_RESIZE", nullptr, false, 0x40000, 0, 0, 0, nullptr},
        {KIND_DIALOG, "DIALOG_NOCLOSE", nullptr, true, 0, 0, 0, 0, "DIALOG_NOCLOSE=1"},
    };
    for (const EditCase& c : cases) {
        // Controls are new for each case, but the dialog cases share the one dialog record, and
        // their changes add up. Their masks and keys don't overlap, so the order doesn't matter.
        Record* record = c.kind == KIND_DIALOG ? designer.GetDialogRecord() : Add(c.kind);
        ASSERT_NE(record, nullptr) << c.key;
        Show({record});
        bool applied = c.text ? Change(c.key, c.text) : Switch(c.key, c.on);
        EXPECT_TRUE(applied) << c.key;
        EXPECT_EQ(record->Style & c.styleMask, c.style) << c.key << " " << (c.text ? c.text : "");
        EXPECT_EQ(record->ExStyle & c.exMask, c.exStyle) << c.key;
        if (c.named) {
            std::string line = c.named;
            // Cut at the first equals sign: "HALIGN=10" gives the key "HALIGN" and the value "10".
            std::string key = line.substr(0, line.find('='));
            EXPECT_EQ(record->GetProperty(key.c_str()).GetBuffer(), line.substr(line.find('=') + 1)) << c.key;
        }
    }
}

TEST_F(PropertySheetTest, FieldsColoursFontsAndOrientation)
{
    Record* edit = Add(KIND_EDIT);
    Show({edit});
    // Positions are kept in 16 bits, so values beyond them stop at 32767 and -32768 and don't wrap
    // round; 70000 would otherwise come out as 4464. Sizes don't go below 0, and a text that is no
    // number counts as 0.
    EXPECT_TRUE(Change("X", "70000"));
    EXPECT_EQ(edit->X, 32767);
    EXPECT_TRUE(Change("Y", "-70000"));
    EXPECT_EQ(edit->Y, -32768);
    EXPECT_TRUE(Change("WIDTH", "-5"));
    EXPECT_EQ(edit->Width, 0);
    EXPECT_TRUE(Change("HEIGHT", "abc"));
    EXPECT_EQ(edit->Height, 0);
    Item* color = Row("BACKCOLOR");
    // Colour and font rows carry their value in fields of their own, not in the text, so the test
    // fills these in and applies the row itself.
    color->color = RGB(1, 2, 3);
    EXPECT_TRUE(designer.ApplySheetChange(color));
    EXPECT_EQ(edit->BackColor, uint32_t(RGB(1, 2, 3)));
    Item* font = Row("FONT");
    font->fontFace = "Courier";
    font->fontSize = 12;
    font->fontStyle = 5;
    EXPECT_TRUE(designer.ApplySheetChange(font));
    EXPECT_STREQ(edit->FontName.GetBuffer(), "Courier");
    EXPECT_EQ(edit->FontSize, 12);
    EXPECT_EQ(edit->FontStyle, 5u);

    Record* level = Add(KIND_LEVEL);
    level->SetProperty("LEVEL_BACKCOLOR", "255");
    Show({level});
    Item* back = Row("LEVEL_BACKCOLOR");
    // The top bit is set on purpose: the value has to be written as an unsigned decimal,
    // 4278190080, where a signed one would give -16777216.
    back->color = 0xFF000000u;
    EXPECT_TRUE(designer.ApplySheetChange(back));
    EXPECT_STREQ(level->GetProperty("LEVEL_BACKCOLOR").GetBuffer(), "4278190080");
    level->Width = 20;
    level->Height = 100;
    // Turning the meter swaps its sides, 20 x 100 to 100 x 20, when they don't fit the new
    // direction yet. Applying the same value again must not swap them back.
    EXPECT_TRUE(Switch("LEVEL_HORIZONTAL", true));
    EXPECT_EQ(level->Width, 100);
    EXPECT_EQ(level->Height, 20);
    EXPECT_TRUE(Switch("LEVEL_HORIZONTAL", true));
    EXPECT_EQ(level->Width, 100) << "already wider than high";

    Record* progress = Add(KIND_PROGRESS);
    progress->Width = 150;
    progress->Height = 20;
    Show({progress});
    // The same swap the other way round, from 150 x 20 to 20 x 150, this time along with a style
    // bit.
    EXPECT_TRUE(Switch("PROGRESS_VERTICAL", true));
    EXPECT_EQ(progress->Style & 0x4, 0x4u);
    EXPECT_EQ(progress->Width, 20);
    EXPECT_EQ(progress->Height, 150);
}

TEST_F(PropertySheetTest, SwitchesOfSeveralControlsTakeTheNewValue)
{
    Record* shown = Add(KIND_BUTTON);
    Record* hidden = Add(KIND_BUTTON);
    // Clears the visible style of one button, so the two disagree and the row is mixed.
    hidden->Style &= ~0x10000000u;
    Show({shown, hidden});
    Item* visible = Row("VISIBLE");
    ASSERT_TRUE(visible->mixed);
    // The user's toggle of a mixed row: on first, then off.
    sheet->SetSel(sheet->GetItemRow(0, sheet->GetItemIndex(0, "VISIBLE")), true);
    int row = sheet->GetSel();
    // On a switch row this toggles the value and opens no edit box. A mixed row goes to on, and
    // both buttons take that value. Flipping each one by itself would hide the first and show the
    // second, and they would never agree.
    sheet->BeginEdit(0, row, sheet->GetItemIndex(0, "VISIBLE"), false);
    EXPECT_TRUE(shown->Style & 0x10000000);
    EXPECT_TRUE(hidden->Style & 0x10000000);
    sheet->BeginEdit(0, row, sheet->GetItemIndex(0, "VISIBLE"), false);
    EXPECT_FALSE(shown->Style & 0x10000000);
    EXPECT_FALSE(hidden->Style & 0x10000000) << "both hidden after off";
    // One message for each toggle, not one for each button changed.
    EXPECT_EQ(parent.Count(SPropertyCtrl::NOTIFY_CHANGED), 2);
}

TEST_F(PropertySheetTest, DialogBorderAndCaptionFollowEachOther)
{
    Record* dialog = designer.GetDialogRecord();
    Show({dialog});
    ASSERT_TRUE(Row("BORDER")->boolValue);
    EXPECT_TRUE(Switch("BORDER", false));
    // 0x00C00000 is the caption style, made of the border bit 0x00800000 and the dialog frame bit
    // 0x00400000. Without its border a dialog can't keep a caption, so both bits go, and switching
    // the caption on brings both back. The rows are read again each time to see that the sheet
    // follows.
    EXPECT_EQ(dialog->Style & 0x00C00000u, 0u);
    EXPECT_FALSE(Row("DIALOG_CAPTION")->boolValue);
    EXPECT_TRUE(Switch("DIALOG_CAPTION", true));
    EXPECT_EQ(dialog->Style & 0x00C00000u, 0x00C00000u);
    EXPECT_TRUE(Row("BORDER")->boolValue);
}

TEST_F(PropertySheetTest, RenamesAreCheckedAndWarned)
{
    Record* a = Add(KIND_BUTTON, "FIRST");
    // This one is there to occupy the name.
    Add(KIND_BUTTON, "SECOND");
    Show({a});
    struct Case {
        const char* name;
        bool applied;
        int boxes;
        const char* after;
    } cases[] = {
        {"SECOND", false, 1, "FIRST"},
        {"1abc", false, 1, "FIRST"},
        {"FIRST", false, 0, "FIRST"},
        {"REFUSED", false, 0, "FIRST"},
        {"lower", true, 0, "LOWER"},
        {"Renamed", true, 0, "Renamed"},
    };
    for (const Case& c : cases) {
        s_boxes = 0;
        EXPECT_EQ(Change("NAME", c.name), c.applied) << c.name;
        EXPECT_EQ(s_boxes, c.boxes) << c.name;
        EXPECT_STREQ(a->Name.GetBuffer(), c.after) << c.name;
    }

    // Through the grid's edit box: the sheet shows the old name again.
    Show({a});
    int group = sheet->FindGroup("$GENERAL");
    int index = sheet->GetItemIndex(group, "NAME");
    sheet->BeginEdit(group, sheet->GetItemRow(group, index), index, false);
    ASSERT_NE(sheet->GetEditBox()->GetHandle(), nullptr);
    sheet->GetEditBox()->SetText("SECOND");
    s_boxes = 0;
    // Return commits the text in the box. The name is taken, so one warning comes up and the row
    // goes back to the record's name.
    sheet->GetEditBox()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(s_boxes, 1);
    EXPECT_STREQ(Row("NAME")->text.GetBuffer(), "Renamed");
    // A refused edit isn't reported to the parent. The changes applied above don't count either,
    // because they went to the designer directly and not through the grid.
    EXPECT_EQ(parent.Count(SPropertyCtrl::NOTIFY_CHANGED), 0);
}

}  // namespace
