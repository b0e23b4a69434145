/*
 * Exercises a table of named fields and numbered items: style lists, field references, item edits,
 * the native and separated file forms, sorting, searching and copying. A typical test makes the
 * fields with InsertField, appends items through Fill and reads a whole field back as one string
 * through Column. The file tests write into an SFileMem and call Begin before loading, because
 * writing and reading share one position. Each test builds its own tables and memory, so no state
 * passes from one test to the next.
 */
#include "STable.h"

#include <gtest/gtest.h>

#include <string>

#include "SFileMem.h"

namespace {

// A string with no buffer reads as "", so a missing value and an empty one compare alike, and
// std::string is not built from a null pointer.
std::string Str(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

// Values of a field, item by item, joined with '|'.
std::string Column(const STable& t, const char* field)
{
    // The bar goes before each item but the first, so an empty first value shows as a leading bar:
    // "" and "1" give "|1". No items and one empty item both give "", which is why tests check the
    // item count separately.
    std::string out;
    for (int i = 0; i < t.GetItemCount(); ++i)
        out += (i ? "|" : "") + Str(t.Get(field, i));
    return out;
}

// Position -1 appends, and the index InsertItem returns is the one to set. The item's cells in
// other fields stay empty.
void Fill(STable& t, const char* field, std::initializer_list<const char*> values)
{
    for (const char* v : values) {
        int item = t.InsertItem(-1);
        t.Set(field, item, v);
    }
}

}  // namespace

TEST(STable, StyleLists)
{
    // Keys match without regard to case and the stored spelling stays, so "b" changes "B=2" to
    // "B=5". A new key goes to the end, past parts without "=". A value holding ";" or a key such
    // as "9w" or "w_" leaves the list as it was. The first "=" ends the key, so "a=x=y" has the
    // value "x=y" and becomes "a=z".
    struct Case {
        const char* style;
        const char* key;
        const char* value;
        const char* want;
    } cases[] = {
        {"a=1;B=2", "b", "5", "a=1;B=5"},
        {"", "w", "10", "w=10"},
        {"a=1", "w", "x;y", "a=1"},
        {"a=1", "9w", "1", "a=1"},
        {"a=1", "w_", "1", "a=1"},
        {"a=1;novalue", "c", "3", "a=1;novalue;c=3"},
        {"a=x=y", "A", "z", "a=z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(SetStyleValue(c.style, c.key, c.value)), c.want)
            << c.style << " " << c.key << "=" << c.value;
    EXPECT_EQ(Str(GetStyleValue("x=1;y=2", "Y")), "2");
    EXPECT_EQ(Str(GetStyleValue("x=1;y=a=b", "y")), "a=b");
    EXPECT_EQ(Str(GetStyleValue("x=1", "z")), "");
}

TEST(STable, FieldNamesAndReferences)
{
    STable t;
    // Blanks around a new name are dropped on insertion; the lookups below show that a reference
    // is not trimmed.
    EXPECT_EQ(t.InsertField("  Price\t", -1), 0);
    EXPECT_EQ(Str(t.GetFieldName(0)), "Price");
    // A refused name takes no position, so the accepted ones run 1, 2, 3 after Price at 0. "price"
    // repeats a name in another case, and a whole number could be confused with a field index.
    // "1.5" is no index and passes, and empty names may repeat.
    struct Case {
        const char* name;
        int want;
    } names[] = {{"price", -1}, {"12", -1}, {"-3", -1}, {"1.5", 1}, {"", 2}, {"", 3}};
    for (const Case& c : names)
        EXPECT_EQ(t.InsertField(c.name, -1), c.want) << "'" << c.name << "'";
    // Inserting at the front moves the later fields up by one, so Price is now field 1 and "1.5"
    // is field 2. The references below count on that order.
    EXPECT_EQ(t.InsertField("First", 0), 0);
    EXPECT_EQ(Str(t.GetFieldName(1)), "Price");

    // Digits are an index and must lie within the five fields, so "7" fails. Other texts are
    // matched as names without regard to case. An empty text finds nothing although two fields
    // have empty names.
    struct Ref {
        const char* text;
        int want;
    } refs[] = {{"1", 1}, {"7", -1}, {" Price", -1}, {"PRICE", 1}, {"", -1}, {"-1", -1},
                {"1.5", 2}};
    for (const Ref& r : refs)
        EXPECT_EQ(t.ResolveField(r.text), r.want) << "'" << r.text << "'";

    // A name already in the table is refused even when the field being renamed is the one that
    // holds it.
    EXPECT_FALSE(t.SetFieldName("Price", "PRICE"));
    EXPECT_FALSE(t.SetFieldName("Price", "first"));
    EXPECT_TRUE(t.SetFieldName("Price", "Cost"));
    EXPECT_EQ(t.ResolveField("cost"), 1);
    EXPECT_FALSE(t.SetFieldName("nothing", "x"));
}

TEST(STable, ItemsStayInStepWithFields)
{
    STable t;
    t.InsertField("a", -1);
    Fill(t, "a", {"1", "2", "3"});
    // A field added after the items gets an empty cell for each of the three, so item 2 can be
    // read at once.
    EXPECT_EQ(t.InsertField("b", -1), 1);
    EXPECT_EQ(Str(t.Get("b", 2)), "");
    t.Set("b", 2, "z");
    t.SetData("b", 2, "data");
    t.SetStyle("b", 2, "color", "red");
    EXPECT_EQ(Str(t.GetData("b", 2)), "data");
    EXPECT_EQ(Str(t.GetStyle("b", 2, "COLOR")), "red");
    // The new empty item must shift both fields together: "z" moves from item 2 to item 3 along
    // with the "3" beside it.
    EXPECT_EQ(t.InsertItem(0), 0);
    EXPECT_EQ(Column(t, "a"), "|1|2|3");
    EXPECT_EQ(Column(t, "b"), "|||z");
    // The arguments are a start and a count. Of the items "", 1, 2, 3 this removes 1 and 2,
    // leaving "" and 3. A start past the end, as in the next call, removes nothing.
    t.DeleteItem(1, 2);
    EXPECT_EQ(Column(t, "a"), "|3");
    t.DeleteItem(5, 1);
    EXPECT_EQ(t.GetItemCount(), 2);
    // The field index comes first, then the item. Two items are left, so item 2 gives null, and
    // the ASSERT below stops the test before a null pointer is read.
    EXPECT_EQ(t.GetValuePtr(0, 2), nullptr);
    ASSERT_NE(t.GetValuePtr(0, 1), nullptr);
    EXPECT_EQ(Str(*t.GetValuePtr(0, 1)), "3");

    t.SetItemData(1, "row");
    t.SetItemStyle(1, "h", "20");
    EXPECT_EQ(Str(t.GetItemData(1)), "row");
    EXPECT_EQ(Str(t.GetItemStyle(1, "h")), "20");
    EXPECT_EQ(Str(t.GetItemData(9)), "");

    // Items survive as long as one field is left. Field "b" then moves to index 0, which is how
    // the next call reaches it.
    EXPECT_TRUE(t.DeleteField("a"));
    EXPECT_EQ(t.GetItemCount(), 2);
    EXPECT_TRUE(t.DeleteField("0"));
    EXPECT_EQ(t.GetItemCount(), 0) << "deleting the last field removes the items";
    EXPECT_FALSE(t.DeleteField("0"));
}

TEST(STable, NativeFormRoundTrip)
{
    STable t;
    t.SetTableData("table data");
    t.SetTableStyle("w", "100");
    t.InsertField("Name", -1);
    t.InsertField("", -1);
    t.SetFieldData("Name", "fd");
    t.SetFieldStyle("Name", "align", "left");
    // The line break inside the second value shows that native strings are not split at line ends.
    Fill(t, "Name", {"x", "y\r\nz"});
    t.Set("1", 0, "second");
    t.SetData("1", 1, "cell");
    t.SetStyle("Name", 1, "b", "1");
    t.SetItemData(0, "item");
    t.SetItemStyle(1, "h", "2");

    SFileMem memory;
    ASSERT_TRUE(t.SaveFile(&memory, true, true, 0));
    // The file opens with the format text, the field count and the item count, each stored as a
    // string. Those three reads move the position, hence the second Begin before loading.
    memory.Begin();
    EXPECT_EQ(Str(memory.ReadString(true)), "MIVOKA TABLE 1.0.0.0");
    EXPECT_EQ(Str(memory.ReadString(true)), "2");
    EXPECT_EQ(Str(memory.ReadString(true)), "2");

    memory.Begin();
    STable back;
    ASSERT_TRUE(back.LoadFile(&memory, true, true, 0));
    EXPECT_EQ(Str(back.GetTableData()), "table data");
    EXPECT_EQ(Str(back.GetTableStyle("W")), "100");
    EXPECT_EQ(Str(back.GetFieldData("name")), "fd");
    EXPECT_EQ(Str(back.GetFieldStyle("0", "align")), "left");
    EXPECT_EQ(Column(back, "Name"), "x|y\r\nz");
    EXPECT_EQ(Column(back, "1"), "second|");
    EXPECT_EQ(Str(back.GetData("1", 1)), "cell");
    EXPECT_EQ(Str(back.GetStyle("0", 1, "b")), "1");
    EXPECT_EQ(Str(back.GetItemData(0)), "item");
    EXPECT_EQ(Str(back.GetItemStyle(1, "h")), "2");

    // With both flags off, Copy brings the values but neither the data nor the styles.
    STable values;
    ASSERT_TRUE(values.Copy(&t, false, false));
    EXPECT_EQ(Column(values, "Name"), "x|y\r\nz");
    EXPECT_EQ(Str(values.GetTableData()), "");
    EXPECT_EQ(Str(values.GetStyle("0", 1, "b")), "");
    EXPECT_FALSE(values.Copy(nullptr, true, true));
}

TEST(STable, NativeFormRefusals)
{
    const char* magic = "MIVOKA TABLE 1.0.0.0";
    // Flipping one bit in each position in turn shows that every character of the format text
    // counts. On a letter 0x20 changes the case, so "mIVOKA" is refused. A space turns into NUL,
    // which cuts the written text there.
    for (int i = 0; magic[i]; ++i) {
        std::string wrong = magic;
        wrong[i] = char(wrong[i] ^ 0x20);
        SFileMem memory;
        memory.WriteCString(wrong.c_str());
        memory.WriteCString("0");
        memory.WriteCString("0");
        memory.Begin();
        STable t;
        EXPECT_FALSE(t.LoadFile(&memory, true, true, 0)) << wrong;
    }

    SFileMem duplicate;
    // After the counts come two strings for the table and three for each field, the first being
    // its name. "a" and "A" are the same name, so the load fails, and it leaves the table empty
    // instead of restoring "old".
    const char* strings[] = {magic, "2", "1", "", "", "a", "", "", "A", "", ""};
    for (const char* s : strings)
        duplicate.WriteCString(s);
    duplicate.Begin();
    STable t;
    t.InsertField("old", -1);
    EXPECT_FALSE(t.LoadFile(&duplicate, true, true, 0));
    EXPECT_EQ(t.GetFieldCount(), 0);
    EXPECT_EQ(t.GetItemCount(), 0);

    SFileMem negative;
    negative.WriteCString(magic);
    negative.WriteCString("-1");
    negative.Begin();
    EXPECT_FALSE(t.LoadFile(&negative, true, true, 0));
    EXPECT_FALSE(t.LoadFile(nullptr, true, true, 0));
    EXPECT_FALSE(t.SaveFile(nullptr, true, true, 0));
}

TEST(STable, TruncatedNativeFileLoadsWhatItHolds)
{
    SFileMem memory;
    // The header promises a billion items, but the data ends after the first cell of the first
    // one. Loading has to stop at the end of the data and not trust the count. The item that was
    // begun is kept, with its second cell empty.
    const char* strings[] = {"MIVOKA TABLE 1.0.0.0", "2", "1000000000", "", "", "a", "", "",
                             "b", "", "", "", "", "v1"};
    for (const char* s : strings)
        memory.WriteCString(s);
    memory.Begin();
    STable t;
    EXPECT_TRUE(t.LoadFile(&memory, true, true, 0));
    EXPECT_EQ(t.GetFieldCount(), 2);
    EXPECT_EQ(t.GetItemCount(), 1) << "no items are made from beyond the data";
    EXPECT_EQ(Str(t.Get("a", 0)), "v1");
    EXPECT_EQ(Str(t.Get("b", 0)), "");
}

TEST(STable, SeparatedForm)
{
    STable t;
    t.InsertField("", -1);
    t.InsertField("", -1);
    Fill(t, "0", {"a"});
    t.Set("1", 0, "say \"hi\"");
    SFileMem memory;
    ASSERT_TRUE(t.SaveFile(&memory, true, true, ','));
    // Each value is put in quotes, a quote inside it is doubled, and each line ends with CR LF.
    EXPECT_EQ(Str(memory.GetText()), "\"a\",\"say \"\"hi\"\"\"\r\n");

    SFileMem lines;
    // The first line holds values, not names, and sets the field count to two. The blank line
    // makes no item, and the third value of the last line is dropped.
    lines.Write("x;y\r\n\r\n1;2;3\r\n");
    lines.Begin();
    STable loaded;
    ASSERT_TRUE(loaded.LoadFile(&lines, true, true, ';'));
    EXPECT_EQ(loaded.GetFieldCount(), 2);
    EXPECT_EQ(Str(loaded.GetFieldName(0)), "");
    EXPECT_EQ(Column(loaded, "0"), "x|1");
    EXPECT_EQ(Column(loaded, "1"), "y|2");

    // Empty input counts as a successful load, yet the field the table had before is gone.
    SFileMem empty;
    STable none;
    none.InsertField("f", -1);
    EXPECT_TRUE(none.LoadFile(&empty, true, true, ','));
    EXPECT_EQ(none.GetFieldCount(), 0);
}

TEST(STable, SeparatedFormReadsBackWhatItWrote)
{
    // These values hold what the format itself uses: quotes, separators, a line break and outer
    // blanks. "next" in the second field shows whether reading stopped at the right separator.
    const char* values[] = {"plain", "", "\"", "\"\"", "\"quoted\"", "a,b", "a;b",
                            "line\r\nbreak", " spaced ", "x\"y"};
    STable t;
    t.InsertField("v", -1);
    t.InsertField("w", -1);
    for (const char* v : values) {
        int item = t.InsertItem(-1);
        t.Set("v", item, v);
        t.Set("w", item, "next");
    }
    for (char separator : {',', ';', '\t'}) {
        SFileMem memory;
        ASSERT_TRUE(t.SaveFile(&memory, false, false, separator));
        memory.Begin();
        STable back;
        ASSERT_TRUE(back.LoadFile(&memory, true, true, separator));
        // A break inside a value taken for a line end would add items, so the count is checked
        // before items are compared by index.
        ASSERT_EQ(back.GetItemCount(), t.GetItemCount()) << "separator " << int(separator);
        for (int i = 0; i < t.GetItemCount(); ++i) {
            EXPECT_EQ(Str(back.Get("0", i)), values[i]) << "separator " << int(separator);
            EXPECT_EQ(Str(back.Get("1", i)), "next") << values[i];
        }
    }
}

TEST(STable, UnclosedQuoteGivesAnEmptyItem)
{
    SFileMem lines;
    lines.Write("\"open;x");
    lines.Begin();
    STable t;
    ASSERT_TRUE(t.LoadFile(&lines, true, true, ';'));
    EXPECT_EQ(t.GetFieldCount(), 0);
    // The quote never closes, so no value comes out of the line. The item exists all the same, in
    // a table without fields.
    EXPECT_EQ(t.GetItemCount(), 1);
}

TEST(STable, Sorting)
{
    // As texts "10" comes before "2" and "2" before "9", since the first characters decide. As
    // numbers the order is 2, 9, 10.
    struct Case {
        bool number, asc;
        const char* want;
    } cases[] = {
        {false, true, "10|2|9"},
        {true, true, "2|9|10"},
        {false, false, "9|2|10"},
        {true, false, "10|9|2"},
    };
    for (const Case& c : cases) {
        STable t;
        t.InsertField("n", -1);
        t.InsertField("tag", -1);
        Fill(t, "n", {"10", "9", "2"});
        t.SetData("tag", 0, "ten");
        EXPECT_EQ(t.SortItems("n", "", c.number, c.asc), 3);
        EXPECT_EQ(Column(t, "n"), c.want) << c.number << c.asc;
        // The wanted orders put "10" either first or last, so its item is 0 or 2. The data set on
        // it in the other field must have moved there too.
        int ten = std::string(c.want).find("10") == 0 ? 0 : 2;
        EXPECT_EQ(Str(t.GetData("tag", ten)), "ten") << "cells move with their item";
    }

    STable equal;
    equal.InsertField("n", -1);
    equal.InsertField("id", -1);
    Fill(equal, "n", {"5", "5", "5"});
    for (int i = 0; i < 3; ++i)
        equal.Set("id", i, std::to_string(i).c_str());
    // The number sort turns ids 0, 1, 2 into 2, 1, 0. The text sort then starts from that order
    // and keeps it, so both checks expect the same string.
    equal.SortItems("n", "", true, true);
    EXPECT_EQ(Column(equal, "id"), "2|1|0") << "equal numbers end up reversed";
    equal.SortItems("n", "", false, true);
    EXPECT_EQ(Column(equal, "id"), "2|1|0") << "equal texts keep their order";

    STable grouped;
    grouped.InsertField("g", -1);
    grouped.InsertField("v", -1);
    Fill(grouped, "g", {"a", "a", "b", "b"});
    const char* v[] = {"2", "1", "4", "3"};
    for (int i = 0; i < 4; ++i)
        grouped.Set("v", i, v[i]);
    // The second argument names a field as well, and an unknown name in either place gives -1
    // instead of a count.
    EXPECT_EQ(grouped.SortItems("v", "g", false, true), 4);
    EXPECT_EQ(Column(grouped, "v"), "1|2|3|4");
    EXPECT_EQ(grouped.SortItems("v", "missing", false, true), -1);
    EXPECT_EQ(grouped.SortItems("missing", "", false, true), -1);
}

TEST(STable, FindingAndCopyingItems)
{
    STable t;
    t.InsertField("n", -1);
    t.InsertField("", -1);
    Fill(t, "n", {"10", "6", "a*", "5"});
    t.SetData("1", 1, "six");

    // Values compare as texts, so "10" is less than "5" and "a*" is greater. With "?=" the cell
    // holds the pattern and the argument is the text, so "a*" matches "abc". An unknown sign works
    // like "==".
    struct Case {
        const char* sign;
        const char* value;
        const char* want;
    } cases[] = {
        {">", "5", "6|a*"},     {"<", "5", "10"},      {"==", "6", "6"},
        {"!=", "6", "10|a*|5"}, {">=", "6", "6|a*"},   {"<=", "10", "10"},
        {"?=", "abc", "a*"},    {"other", "5", "5"},
    };
    for (const Case& c : cases) {
        STable result;
        int found = t.FindItems(&result, "n", c.sign, c.value, true);
        EXPECT_EQ(Column(result, "n"), c.want) << c.sign << " " << c.value;
        EXPECT_EQ(found, result.GetItemCount()) << c.sign;
    }

    STable result;
    t.FindItems(&result, "n", "==", "6", true);
    EXPECT_EQ(result.GetFieldCount(), 2);
    EXPECT_EQ(Str(result.GetData("1", 0)), "six") << "cell data goes by position";
    // With false as the last argument the found items are added to the result: the call returns 1
    // for this search while the result now holds 2. A table cannot be its own result, which gives
    // 0.
    EXPECT_EQ(t.FindItems(&result, "n", "==", "6", false), 1);
    EXPECT_EQ(result.GetItemCount(), 2);
    EXPECT_EQ(t.FindItems(&result, "missing", "==", "6", false), 0);
    EXPECT_EQ(t.FindItems(&t, "n", "==", "6", false), 0);

    // Without a target the item is appended to the table itself, together with its cell data.
    EXPECT_TRUE(t.CopyItem(1, nullptr));
    EXPECT_EQ(Column(t, "n"), "10|6|a*|5|6");
    EXPECT_EQ(Str(t.GetData("1", 4)), "six");
    EXPECT_FALSE(t.CopyItem(9, nullptr));
}

TEST(STable, StringListTakesAField)
{
    STable t;
    t.InsertField("x", -1);
    Fill(t, "x", {"a", "b", "c"});
    SStringArray list;
    list.Add("start");
    EXPECT_EQ(list.InsertTable(&t, "x", 0, -1, -1), 3);
    EXPECT_EQ(Str(list.Join(",", 0, -1)), "start,a,b,c");
    // The range runs from item 1 up to but not including item 2, so just "b" goes in, at position
    // 0. In the call above, -1 stood for the last item and for the end of the list.
    EXPECT_EQ(list.InsertTable(&t, "x", 1, 2, 0), 1);
    EXPECT_EQ(Str(list.Join(",", 0, -1)), "b,start,a,b,c");
    EXPECT_EQ(list.InsertTable(&t, "y", 0, -1, -1), 0);
    EXPECT_EQ(list.InsertTable(nullptr, "x", 0, -1, -1), 0);
}
