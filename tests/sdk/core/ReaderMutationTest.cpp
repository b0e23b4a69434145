// Seeded mutations of valid XML documents and table files fed to their
// readers: none may crash, hang or read past its input, and whatever a
// reader accepts must leave a consistent object behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ByteMutator.h"
#include "SFileMem.h"
#include "STable.h"
#include "SXml.h"

namespace {

using bytemutator::Random;

// Bytes the readers give meaning to, so that mutations hit their branches.
const char kSpecial[] = "<>/=\"?!& \t\r\n;,\0x1";

// Applies one to four random edits, each to the result of the one before, so damages can overlap.
// The result can also equal the input, for instance after an erase of 0 bytes.
std::string Mutate(const std::string& input, Random& random)
{
    std::string s = input;
    int edits = 1 + random.Below(4);
    for (int e = 0; e < edits; ++e) {
        // One past the last byte is a valid choice, as std::string can insert and erase at its
        // end; the cases that index a byte draw their own position.
        int at = random.Below(int(s.size()) + 1);
        switch (random.Below(6)) {
        case 0:
            // An earlier edit may have emptied the string, and then there is no byte to index.
            if (!s.empty())
                s[size_t(random.Below(int(s.size())))] = char(random.Next());
            break;
        case 1:
            // The sizeof counts the NUL inside the literal, which strlen would stop at; the 1
            // taken off is the closing terminator.
            s.insert(size_t(at), 1, kSpecial[random.Below(sizeof kSpecial - 1)]);
            break;
        case 2:
            s.erase(size_t(at), size_t(random.Below(8)));
            break;
        case 3:
            s.resize(size_t(random.Below(int(s.size()) + 1)));
            break;
        case 4: {
            int from = random.Below(int(s.size()) + 1);
            // Copies up to 15 bytes from anywhere in the string to another place, which yields
            // repeated or nested pieces of real syntax. substr makes its own copy first, so the
            // insert does not disturb what it reads.
            s.insert(size_t(at), s.substr(size_t(from), size_t(random.Below(16))));
            break;
        }
        default:
            // Flips a single bit, a smaller change than the random byte of the first case.
            if (!s.empty())
                s[size_t(random.Below(int(s.size())))] ^= char(1 << random.Below(8));
            break;
        }
    }
    return s;
}

// A memory stream holding exactly the bytes, so that a read past them shows.
void Load(SFileMem& memory, const std::string& bytes)
{
    memory.SetData(bytes.data(), int(bytes.size()));
}

// Counts the item itself and all items below it by recursion, so it visits the whole tree and
// would trip over a broken child link. The item must not be null.
int CountItems(SXmlItem* item)
{
    int n = 1;
    for (int i = 0; i < item->GetChildCount(); ++i)
        n += CountItems(item->GetChildAt(i));
    return n;
}

// Builds the seed for the native format by saving a real table, so it follows the writer when the
// format changes. It has three fields, the last with an empty name, and four items, with both
// values and styles set.
std::string NativeTable()
{
    STable t;
    t.SetTableData("data");
    t.SetTableStyle("w", "10");
    t.InsertField("Name", -1);
    t.InsertField("Price", -1);
    t.InsertField("", -1);
    for (int i = 0; i < 4; ++i) {
        int item = t.InsertItem(-1);
        t.Set("0", item, ("name" + std::to_string(i)).c_str());
        t.Set("1", item, std::to_string(i * 10).c_str());
        t.SetStyle("2", item, "c", "red");
    }
    SFileMem memory;
    // The final 0 selects the native form; a character such as ',' in its place stands for the
    // separated form.
    t.SaveFile(&memory, true, true, 0);
    SString text = memory.GetText();
    // Copies by length out of the local string, whose buffer ends with this function.
    return std::string(text.GetBuffer(), size_t(text.GetLength()));
}

// Every pair of field and item must have a value, or fields and items have gone out of step. A
// failed ASSERT leaves only this helper, so the calling test goes on with its round.
void CheckTable(STable& t, const std::string& input)
{
    for (int f = 0; f < t.GetFieldCount(); ++f) {
        for (int i = 0; i < t.GetItemCount(); ++i)
            ASSERT_NE(t.GetValuePtr(f, i), nullptr) << "fields out of step for " << input.size()
                                                   << " input bytes";
    }
}

}  // namespace

// Rounds take the three seeds in turn. The checks after the load run for refused input too,
// because a failed load must still leave a tree with a root.
TEST(ReaderMutation, XmlReaderSurvivesDamage)
{
    const std::string seeds[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<project name=\"demo\" v=\"1\">\r\n"
        "\t<general>\r\n\t\t<path value=\"C:\\a &amp; b\"/>\r\n\t</general>\r\n"
        "\t<note>some &lt;text&gt;</note>\r\n\t<list><i a=\"1\"/><i a=\"2\"/></list>\r\n"
        "</project>\r\n",
        "<!-- c --><startup path=\"x\" hWnd=\"123\"><breakpoints><b line=\"4\"/></breakpoints>"
        "</startup>",
        "<r a = \"x y\" b=\"\"/>",
    };
    Random random(20261216);
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string& seed = seeds[round % 3];
        std::string input = Mutate(seed, random);
        SFileMem memory;
        Load(memory, input);
        SXml xml;
        bool ok = xml.LoadFile(&memory);
        accepted += ok ? 1 : 0;
        ASSERT_TRUE(memory.IsEnd()) << "the reader takes the whole stream";
        // The tree is whole either way: it can be walked and written.
        int items = CountItems(xml.GetRoot());
        SString text = xml.GetText();
        ASSERT_GT(text.GetLength(), 0);
        // The root has to be found under the number 1 even after a failed load.
        ASSERT_EQ(xml.FindItem(1), xml.GetRoot());
        // Bounds the tree by the input: the root exists even for empty input, and each further
        // item must have cost at least one byte.
        ASSERT_LE(items, int(input.size()) + 1);
    }
    // Both outcomes have to occur; if all 4000 inputs were accepted or all refused, the mutations
    // would test only one side of the reader.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 4000);
}

// Even rounds damage the native form, odd rounds the separated one, whose seed has a comma inside
// quotes, a doubled quote and empty cells.
TEST(ReaderMutation, TableReadersSurviveDamage)
{
    const std::string native = NativeTable();
    const std::string separated = "\"a\",\"b\",\"c\"\r\n1,\"two, too\",3\r\n\"x\"\"y\",,\r\n";
    Random random(1216);
    for (int round = 0; round < 4000; ++round) {
        bool useNative = round % 2 == 0;
        std::string input = Mutate(useNative ? native : separated, random);
        SFileMem memory;
        Load(memory, input);
        STable t;
        // The table starts with a field and an item of its own, so a refused load that kept old
        // content would be noticed below.
        t.InsertField("old", -1);
        t.InsertItem(-1);
        bool ok = t.LoadFile(&memory, true, true, useNative ? 0 : ',');
        if (!useNative) {
            ASSERT_TRUE(ok) << "the separated form always loads";
        }
        if (!ok) {
            ASSERT_EQ(t.GetFieldCount() + t.GetItemCount(), 0) << "a refused file leaves it empty";
        }
        CheckTable(t, input);
        // Whatever was read can be written and read again.
        SFileMem again;
        // Both kinds are saved in the native form, so a table read from separated text also has to
        // survive the change of format.
        ASSERT_TRUE(t.SaveFile(&again, true, true, 0));
        // Saving leaves the position behind the written data, so the stream is rewound before it
        // is read.
        again.Begin();
        STable copy;
        ASSERT_TRUE(copy.LoadFile(&again, true, true, 0));
        // Only the numbers of fields and items are compared, not the values.
        ASSERT_EQ(copy.GetFieldCount(), t.GetFieldCount());
        ASSERT_EQ(copy.GetItemCount(), t.GetItemCount());
    }
}
