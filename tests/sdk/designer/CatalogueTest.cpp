// The property catalogue and the designer texts read together: every row
// has a label, every label belongs to a row, the value lists and derived
// words behave as the sheet and the factory rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ControlCatalogue.h"
#include "DesignerTexts.h"
#include "SDialogEditor.h"
#include "SStringArray.h"

namespace {

// Collects the keys that need a label. The set merges keys shared by several kinds, so a key
// counts once however many rows use it. A kind without rows is reported as a failure of the
// calling test.
std::set<std::string> CatalogueKeys()
{
    std::set<std::string> keys;
    CommonRows common = GetCommonRows();
    for (int i = 0; i < common.count; ++i)
        keys.insert(common.rows[i].row.key);
    PropertyRows border = GetBorderRows();
    for (int i = 0; i < border.count; ++i)
        keys.insert(border.rows[i].key);
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        PropertyRows rows = GetKindRows(kind);
        EXPECT_GT(rows.count, 0) << "kind " << kind;
        for (int i = 0; i < rows.count; ++i) {
            // A row stored this way does not add its own key; the keys of the border rows are
            // already in the set.
            if (rows.rows[i].store != STORE_BORDER_SET)
                keys.insert(rows.rows[i].key);
        }
    }
    return keys;
}

}  // namespace

TEST(DesignerTexts, DefaultTableAndLookup)
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.ResetTexts();
    const SStringArray& texts = designer.GetTexts();
    // Adding or removing a default text changes this number, so the two must be updated together.
    EXPECT_EQ(texts.GetCount(), 363);
    std::set<std::string> keys;
    for (int i = 0; i < texts.GetCount(); ++i) {
        SString entry = texts.Get(i);
        int equals = entry.FindChar('=');
        // Left needs a real position, so the test stops at an entry without '='. Zero is refused
        // too, because it would mean an empty key.
        ASSERT_GT(equals, 0) << entry.GetBuffer();
        EXPECT_TRUE(keys.insert(entry.Left(equals).GetBuffer()).second) << "twice: " << entry.GetBuffer();
    }
    // Keys compare with case: "CAPTION" has a text and "caption" has none. A prefix such as '_' or
    // '#' is part of the key. A key that is not found gives an empty text.
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {"TAB", ""},         {"caption", ""},       {"CAPTION", "Caption"}, {"_DRAWFITZOOM", "Fit & Zoom"},
        {"$LINK", "Connection"}, {"?INVISIBLE", "Cannot be shown in layer mode, please use Media."},
        {"#MISC", "Dialog"}, {"HALIGN", "Horz Align"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(designer.GetText(c.key).GetBuffer(), c.text) << "key '" << c.key << "'";
    EXPECT_STREQ(designer.MakeChoice("_AUTOWIDTHHALF").GetBuffer(), "_AUTOWIDTHHALF|Half Resize");
    // A word without a text keeps its bar, with nothing after it.
    EXPECT_STREQ(designer.MakeChoice("_NOWORD").GetBuffer(), "_NOWORD|");

    // The key ends at the first '=', and later ones belong to the text. An entry without '=' is
    // not found even by its whole name.
    SStringArray odd;
    odd.Add("A=B=C");
    odd.Add("NOEQUALS");
    EXPECT_STREQ(LookupText(odd, "A").GetBuffer(), "B=C");
    EXPECT_STREQ(LookupText(odd, "NOEQUALS").GetBuffer(), "");
}

// The first two loops catch opposite mistakes: a row added without a default text, and a text left
// behind when its row is gone. An empty label counts as missing, since the lookup gives the same
// result for both.
TEST(ControlCatalogue, EveryKeyHasALabelAndEveryLabelARow)
{
    SStringArray texts;
    FillDefaultTexts(&texts);
    std::set<std::string> keys = CatalogueKeys();
    for (const std::string& key : keys)
        EXPECT_FALSE(LookupText(texts, key.c_str()).IsEmpty()) << "no label for " << key;
    for (int i = 0; i < texts.GetCount(); ++i) {
        SString entry = texts.Get(i);
        char prefix = entry.GetAt(0);
        // Texts with these prefixes are not row keys, so no row is sought for them. Groups and
        // value words are looked up from the catalogue's side below, which finds a missing text
        // but not a surplus one.
        if (prefix == '@' || prefix == '#' || prefix == '$' || prefix == '?' || prefix == '_')
            continue;
        std::string key = entry.Left(entry.FindChar('=')).GetBuffer();
        EXPECT_TRUE(keys.count(key)) << "label without a row: " << key;
    }
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        PropertyRows rows = GetKindRows(kind);
        for (int i = 0; i < rows.count; ++i) {
            const char* group = rows.rows[i].group;
            if (group) {
                EXPECT_FALSE(LookupText(texts, group).IsEmpty()) << group;
            }
            if (rows.rows[i].values == VALUES_PLAIN)
                continue;
            ValueList list = GetValueList(rows.rows[i].values);
            for (int w = 0; w < list.count; ++w)
                EXPECT_FALSE(LookupText(texts, list.words[w].word).IsEmpty()) << list.words[w].word;
        }
    }
    // The derived lists have numbers of their own and are not reached through the rows' value
    // lists, so their words need a separate pass.
    for (int list = 0; list < DERIVED_LIST_COUNT; ++list) {
        const DerivedValues* d = GetDerivedValues(list);
        for (int w = 0; w < d->words.count; ++w)
            EXPECT_FALSE(LookupText(texts, d->words.words[w].word).IsEmpty()) << d->words.words[w].word;
    }
}

TEST(ControlCatalogue, DerivedWords)
{
    // A word must be matched against its whole bit field. 0x300 contains both 0x100 and 0x200, so
    // testing single bits would read "_LEFT" instead of "_CENTER"; 0x3 and 0x2 in the list type
    // differ the same way. Style 0 still yields a word, "_LEFT" or "_SINGLE".
    struct Case {
        int list;
        unsigned int style;
        const char* word;
    } reads[] = {
        {LIST_BUTTON_HALIGN, 0x100, "_LEFT"},       {LIST_BUTTON_HALIGN, 0x200, "_RIGHT"},
        {LIST_BUTTON_HALIGN, 0x300, "_CENTER"},     {LIST_BUTTON_HALIGN, 0, "_LEFT"},
        {LIST_BUTTON_VALIGN, 0xC00, "_MIDDLE"},     {LIST_LIST_SELECTION, 0x808, "_MULTIPLE"},
        {LIST_LIST_SELECTION, 0x4000, "_NONE"},     {LIST_LIST_SELECTION, 0, "_SINGLE"},
        {LIST_EXLIST_TYPE, 0x3, "_LIST"},           {LIST_EXLIST_TYPE, 0x2, "_SMALLICON"},
        {LIST_COMBO_TYPE, 0x1, "_SIMPLE"},          {LIST_TAB_TYPE, 0x108, "_FLATBUTTONS"},
        {LIST_EDIT_ALIGN, 0x3, "_RIGHT"},
    };
    for (const Case& c : reads)
        EXPECT_STREQ(ReadDerivedWord(c.list, c.style), c.word) << "list " << c.list << " style " << c.style;
    // Writing clears the list's own bits, sets those of the word and keeps the rest: 0x200 goes,
    // 0x100 and 0x10000000 stay.
    EXPECT_EQ(WriteDerivedWord(LIST_BUTTON_HALIGN, 0x10000300, "_LEFT"), 0x10000100u);
    EXPECT_EQ(WriteDerivedWord(LIST_TAB_TYPE, 0x4000, "_FLATBUTTONS"), 0x4108u);
    // Which bits are cleared depends on the list. 0x4000 survived the tab type above, but here it
    // belongs to the selection and goes along with 0x808.
    EXPECT_EQ(WriteDerivedWord(LIST_LIST_SELECTION, 0x4808, "_SINGLE"), 0u);
    // A word the list does not hold leaves the style as it was.
    EXPECT_EQ(WriteDerivedWord(LIST_COMBO_TYPE, 0x1, "_dropdown"), 0x1u) << "words compare exactly";
}

TEST(ControlCatalogue, ValueWordsAndCaptionKinds)
{
    EXPECT_EQ(ValueWordNumber(VALUES_HANCHOR, "_AUTOWIDTHHALF"), 12u);
    EXPECT_EQ(ValueWordNumber(VALUES_VANCHOR, "_AUTOBOTTOMHALF"), 160u);
    EXPECT_EQ(ValueWordNumber(VALUES_EDGE, "_EDGESUNKEN"), 10u);
    EXPECT_EQ(ValueWordNumber(VALUES_HALIGN_JUSTIFY, "_JUSTIFY"), 3u);
    // An unknown word gives 0, and a word in the wrong case counts as unknown.
    EXPECT_EQ(ValueWordNumber(VALUES_HALIGN, "_center"), 0u);
    EXPECT_EQ(DrawModeFromText("_DRAWTOPCENTER"), 1);
    EXPECT_EQ(DrawModeFromText(""), 0);
    EXPECT_EQ(GetValueList(VALUES_DRAWMODE).count, 13);
    int captionKinds = 0;
    // Adding up the answers gives a count as long as a yes is worth 1. A new kind with a caption
    // changes the expected total.
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        captionKinds += IsCaptionKind(kind);
    EXPECT_EQ(captionKinds, 12);
    // Kinds just outside the range at either end get an empty row list, so a loop up to count does
    // nothing for them.
    EXPECT_EQ(GetKindRows(-1).count, 0);
    EXPECT_EQ(GetKindRows(KIND_COUNT).count, 0);
}
