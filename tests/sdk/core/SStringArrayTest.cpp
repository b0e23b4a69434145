// SStringArray: owned strings, text comparison, sorted lists, split and join,
// wildcard lookups and the Base64 line form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SStringArray.h"
#include "SLargeBlocks.h"
#include "SStringParser.h"
#include "TextRules.h"

namespace {

std::string Dump(const SStringArray& list)
{
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (i) out += '|';
        out += list.Get(i).GetBuffer();
    }
    return out;
}

SStringArray Make(const std::vector<const char*>& texts)
{
    SStringArray list;
    for (const char* t : texts) list.Add(t);
    return list;
}

}  // namespace

TEST(SStringArray, SplitAndJoin)
{
    struct Case {
        const char* text;
        int count;
        const char* want;
    };
    const Case cases[] = {
        {"a,b,,c", 4, "a|b||c"},
        {"a,b,", 3, "a|b|"},
        {",", 2, "|"},
        {"abc", 1, "abc"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SStringArray list;
        EXPECT_EQ(list.Split(c.text, ",", -1), c.count) << "input: " << c.text;
        EXPECT_EQ(Dump(list), c.want) << "input: " << c.text;
    }
    SStringArray list = Make({"x", "y"});
    EXPECT_EQ(list.Split("1,2", ",", 1), 2);
    EXPECT_EQ(Dump(list), "x|1|2|y");

    SStringArray abc = Make({"a", "b", "c"});
    EXPECT_STREQ(abc.Join("-", 0, -1).GetBuffer(), "a-b-c");
    EXPECT_STREQ(abc.Join("-", 1, 1).GetBuffer(), "b");
    EXPECT_STREQ(abc.Join("-", 1, 10).GetBuffer(), "b-c");
    EXPECT_STREQ(abc.Join("-", 3, 1).GetBuffer(), "");
    EXPECT_STREQ(abc.Join("-", 0, 0).GetBuffer(), "");
}

TEST(SStringArray, FindHonoursTheCompareMode)
{
    SStringArray list = Make({"x", "abc"});
    EXPECT_EQ(list.Find("ABC"), -1);
    list.SetCompareMode(CMP_INSENSITIVE);
    EXPECT_EQ(list.Find("ABC"), 1);
    EXPECT_EQ(list.Find("ABC", 2), -1) << "start outside";
    EXPECT_EQ(list.Find(nullptr), -1);
    list.Add("");
    EXPECT_EQ(list.Find(nullptr), 2) << "null counts as the empty text";
}

TEST(SStringArray, SortedInsertAndSearch)
{
    SStringArray list;
    EXPECT_EQ(list.FastInsert("b"), 0);
    list.FastInsert("a");
    list.FastInsert("c");
    list.FastInsert("bb");
    EXPECT_EQ(Dump(list), "a|b|bb|c");
    EXPECT_EQ(list.FastFind("bb"), 2);
    EXPECT_EQ(list.FastFind("x"), -1);
    EXPECT_EQ(list.FastFind("a", -1), -1);
    EXPECT_EQ(list.FastIndex("ba"), 2);

    SStringArray two = Make({"a", "c"});
    EXPECT_EQ(two.FastInsert("b"), 1);
    EXPECT_EQ(two.FastIndex("b", 1, 1), -1) << "an empty range";
    EXPECT_EQ(two.FastInsert("a", 0, 0), 3) << "an empty range appends";
    EXPECT_EQ(Dump(two), "a|b|c|a");

    SStringArray mixed = Make({"b", "C", "a", "D"});
    mixed.Sort();
    EXPECT_EQ(Dump(mixed), "C|D|a|b") << "byte order by default";
    mixed.SetCompareMode(CMP_INSENSITIVE);
    mixed.Sort();
    EXPECT_EQ(Dump(mixed), "a|b|C|D");
    mixed.SetCompareMode(CMP_INSENSITIVE | CMP_DESCENDING);
    mixed.Sort();
    EXPECT_EQ(Dump(mixed), "D|C|b|a");
    EXPECT_EQ(mixed.FastFind("c"), 1);
}

TEST(SStringArray, ElementsCarryTheirUserWords)
{
    SString s("x");
    s.SetData(5);
    SStringArray list;
    list.Add(s);
    EXPECT_EQ(list.SArray<SString*>::Get(0)->GetData(), 5);
    EXPECT_EQ(list.Get(0).GetData(), 0) << "Get copies the text only";
}

TEST(SStringArray, AssignmentCopiesTheStrings)
{
    SStringArray a = Make({"one", "two"});
    a.SetCompareMode(CMP_INSENSITIVE);
    SStringArray b;
    b.Add("old");
    b.Assign(a);
    EXPECT_EQ(Dump(b), "one|two");
    EXPECT_NE(b.SArray<SString*>::Get(0), a.SArray<SString*>::Get(0));
    EXPECT_EQ(b.GetCompareMode(), CMP_INSENSITIVE);
    SStringArray c(a);
    a.DeleteAll();
    EXPECT_EQ(Dump(c), "one|two");
}

TEST(SStringArray, RemovingAndDeleting)
{
    SStringArray list = Make({"a", "b", "a", "c"});
    EXPECT_EQ(list.RemoveFound("a"), 2);
    EXPECT_EQ(Dump(list), "b|c");
    SString* taken = list.SArray<SString*>::Get(0);
    list.Remove(0, 1);
    EXPECT_STREQ(taken->GetBuffer(), "b") << "Remove leaves the element alive";
    delete taken;
}

TEST(SStringArray, WildcardLookups)
{
    SStringArray patterns = Make({"*.txt", "*.doc", "f?le.*"});
    SStringArray out;
    EXPECT_EQ(patterns.GetSimilar(&out, "file.txt"), 2);
    EXPECT_EQ(Dump(out), "*.txt|f?le.*");
    EXPECT_EQ(patterns.GetSimilar(&out, "file.txt", 3), 0);

    SStringArray words = Make({"print", "printf", "pr*", "sprint"});
    SArray<int> indexes;
    EXPECT_EQ(words.FindSimilar("pr\x01", &indexes), 3);
    ASSERT_EQ(indexes.GetCount(), 3);
    EXPECT_EQ(indexes.Get(2), 2);
    EXPECT_EQ(words.FindSimilar("pr*\x01", nullptr), 1) << "'*' in the pattern is an ordinary byte";
    EXPECT_EQ(words.FindSimilar("\x02rint", nullptr), 1);
}

TEST(SStringArray, LineFormIsSdkBase64)
{
    SStringArray list;
    list.Add("x");
    SString line = list.ElementToText(list.SArray<SString*>::Get(0), 0, 0);
    EXPECT_STREQ(line.GetBuffer(), "eA=");
    SString* back = nullptr;
    list.ElementFromText(&back, line, 0, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetBuffer(), "x");
    delete back;
}

TEST(SStringArray, NullSlotsLeftByDeleteRangeReadAsEmpty)
{
    SStringArray list = Make({"a", "b", "c"});
    list.DeleteRange(1, 1);
    EXPECT_STREQ(list.Get(1).GetBuffer(), "");
    EXPECT_STREQ(list.Join(",").GetBuffer(), "a,,c");
    EXPECT_EQ(list.Find(""), 1);
    EXPECT_EQ(list.FindSimilar("\x01", nullptr), 3);
}

// Join writes every piece into one buffer sized beforehand: empty elements,
// empty or missing separators, null slots and bytes after a NUL inside an
// element must all land where the piece-by-piece join put them.
TEST(SStringArray, JoinSizesOneBufferForEveryPiece)
{
    struct Case {
        std::vector<const char*> texts;
        const char* separator;
        int start;
        int count;
        const char* want;
    };
    const Case cases[] = {
        {{"", "", ""}, ",", 0, -1, ",,"},
        {{"", "a", ""}, "--", 0, -1, "--a--"},
        {{"a", "b", "c"}, "", 0, -1, "abc"},
        {{"a", "b", "c"}, nullptr, 0, -1, "abc"},
        {{"ab"}, ", ", 0, -1, "ab"},
        {{""}, ",", 0, -1, ""},
        {{"a", "b", "c", "d"}, "+", 2, -1, "c+d"},
        {{"a", "b", "c", "d"}, "+", 3, 5, "d"},
        {{"a", "b", "c", "d"}, "+", -1, -1, ""},
    };
    for (const Case& c : cases) {
        SStringArray list = Make(c.texts);
        SString joined = list.Join(c.separator, c.start, c.count);
        EXPECT_STREQ(joined.GetBuffer(), c.want) << "want: " << c.want;
        EXPECT_EQ(joined.GetLength(), int(strlen(c.want))) << "want: " << c.want;
        EXPECT_EQ(joined.GetCapacity(), joined.GetLength() < 8 ? 8 : 16) << "want: " << c.want;
    }

    SStringArray holes = Make({"a", "b", "c", "d"});
    holes.DeleteRange(1, 2);
    EXPECT_STREQ(holes.Join("<>").GetBuffer(), "a<><><>d");

    // An element's length counts, not its first NUL.
    SStringArray nul = Make({"x"});
    SString inner;
    inner.Set("p\0q", 3);
    nul.Add(inner);
    SString joined = nul.Join(";");
    ASSERT_EQ(joined.GetLength(), 5);
    EXPECT_EQ(memcmp(joined.GetBuffer(), "x;p\0q", 6), 0);

    // Long joins follow the storage rule too.
    SStringArray many;
    for (int i = 0; i < 1000; ++i) many.Add("word");
    SString text = many.Join(" ");
    EXPECT_EQ(text.GetLength(), 1000 * 5 - 1);
    EXPECT_EQ(text.GetCapacity(), 8192);
    EXPECT_EQ(text.Find("word word"), 0);
    EXPECT_EQ(text.ReverseFind(' '), 1000 * 5 - 6);
}

// Join writes the piece-by-piece text at the storage rule's capacity
// whatever the pieces' lengths and their order: short and long lists, a
// first piece longer or shorter than the rest, multi-byte texts and a null
// first slot.
TEST(SStringArray, JoinGivesEveryPieceWhateverTheirLengths)
{
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        const char* separator;
        bool firstNull;
    };
    const std::string longPiece(33, 'L');
    std::vector<std::string> ones(100000, "x"), mixed, words, growing;
    for (int i = 0; i < 100000; ++i) mixed.push_back(i % 3 ? "ab" : "cdefg");
    for (int i = 0; i < 100000; ++i) words.push_back(i % 4 == 3 ? "kalomi" : "pota");
    for (int i = 0; i < 3000; ++i) growing.push_back(std::string(1 + i % 97, char('a' + i % 26)));
    const Case cases[] = {
        {"empty list", {}, ",", false},
        {"first longest", {"abc", "d", "ef"}, ", ", false},
        {"first shortest", {"a", "bcd", "efghij"}, "-", false},
        {"the last piece longest", {"ab", "cd", "ef", "ghijk"}, "+", false},
        {"first empty", {"", "xyz", "w"}, "", false},
        {"first and last long", {longPiece, "a", longPiece + "b"}, "|", false},
        {"null first slot", {"gone", "abc", "de"}, ";", true},
        {"multi-byte texts", {"\xc3\xa9t\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x99\x82"}, "\xc2\xb7", false},
        {"100,000 of one", ones, "", false},
        {"100,000 of two lengths", mixed, " ", false},
        {"100,000 words, the first of the shorter length", words, " ", false},
        {"long pieces after short", growing, "::", false},
    };
    for (const Case& c : cases) {
        SStringArray list;
        for (const std::string& t : c.texts) list.Add(t.c_str());
        if (c.firstNull) list.DeleteRange(0, 1);
        std::string want;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            if (i) want += c.separator;
            if (i || !c.firstNull) want += c.texts[i];
        }
        SString joined = list.Join(c.separator);
        ASSERT_EQ(joined.GetLength(), int(want.size())) << c.name;
        const std::string got(joined.GetBuffer(), joined.GetLength());
        const size_t differs = std::mismatch(got.begin(), got.end(), want.begin()).first - got.begin();
        EXPECT_EQ(differs, got.size()) << c.name << ": first difference at byte " << differs;
        EXPECT_EQ(joined.GetBuffer()[joined.GetLength()], 0) << c.name;
        EXPECT_EQ(joined.GetCapacity(), textrules::CapacityFor(joined.GetLength())) << c.name;
    }
}

// A list let go gives back the buffers of its long texts, while its short
// ones, held in their strings, have none to give.
TEST(SStringArray, DestroyedListFreesItsLongTexts)
{
    const std::string longText(40000, 'q');
    size_t before;
    {
        SStringArray list = Make({"a", "bc"});
        list.Add(longText.c_str());
        list.Add("d");
        ASSERT_EQ(list.Get(2).GetLength(), 40000);
        before = largeblocks::KeptBytes();
    }
    EXPECT_EQ(largeblocks::KeptBytes(), before + size_t(textrules::CapacityFor(40000)))
        << "the long text's buffer waits among the large blocks";
}

// Insert makes each element from the text itself, also when that text is
// one of the list's own strings and the list grows under it.
TEST(SStringArray, InsertMakesTheElementsFromTheText)
{
    SStringArray list = Make({"a", "b"});
    EXPECT_EQ(list.Insert("x", 1, 3), 1);
    EXPECT_EQ(Dump(list), "a|x|x|x|b");
    EXPECT_EQ(list.Insert("y", 99, 1), 5);
    EXPECT_EQ(list.Insert("z", -1, 0), -1);
    EXPECT_EQ(list.Insert(nullptr, 0, 1), 0);
    EXPECT_EQ(Dump(list), "|a|x|x|x|b|y");
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list.SArray<SString*>::Get(i)->GetData(), 0);
        EXPECT_EQ(list.SArray<SString*>::Get(i)->GetCapacity(), 8);
    }

    SStringArray own = Make({"first element", "b"});
    const char* inside = own.SArray<SString*>::Get(0)->GetBuffer() + 6;
    // The list grows from 8 slots to 16 under the text.
    EXPECT_EQ(own.Insert(inside, 0, 7), 0);
    EXPECT_EQ(own.Insert(own.SArray<SString*>::Get(7)->GetBuffer(), 0, 1), 0);
    EXPECT_EQ(own.GetCount(), 10);
    EXPECT_STREQ(own.Get(0).GetBuffer(), "first element");
    EXPECT_STREQ(own.Get(1).GetBuffer(), "element");
    EXPECT_STREQ(own.Get(8).GetBuffer(), "first element");
    EXPECT_STREQ(own.Get(9).GetBuffer(), "b");
}

TEST(SStringArray, SplitAtTheEnds)
{
    struct Case {
        const char* text;
        const char* separators;
        int count;
        const char* want;
    };
    const Case cases[] = {
        {",a", ",", 2, "|a"},
        {",a,", ",", 3, "|a|"},
        {",,", ",", 3, "||"},
        {";a,b;", ",;", 4, "|a|b|"},
        {"abc", "", 1, "abc"},
        {"a b", ",", 1, "a b"},
    };
    for (const Case& c : cases) {
        SStringArray list = Make({"keep"});
        EXPECT_EQ(list.Split(c.text, c.separators, 0), c.count) << "input: " << c.text;
        EXPECT_EQ(Dump(list), std::string(c.want) + "|keep") << "input: " << c.text;
    }
}

namespace {

// A text of the given length whose bytes show which text it was.
std::string TextOfLength(int length, unsigned seed)
{
    std::string text(size_t(length), ' ');
    for (int i = 0; i < length; ++i) text[size_t(i)] = char('a' + (seed * 7 + unsigned(i) * 3) % 26);
    return text;
}

int CapacityRule(int length)
{
    int capacity = 8;
    while (capacity < length + 1) capacity <<= 1;
    return capacity;
}

}  // namespace

// A seeded run of inserts (at every place, several at once), element edits
// that move texts in and out of a string's room, removals, searches and
// joins, each checked against a plain list of the same texts: the texts,
// the count, each element's capacity by the storage rule and the answers.
TEST(SStringArray, MembersAgainstAPlainListAcrossTheRoom)
{
    SStringArray list;
    std::vector<std::string> model;
    unsigned state = 12345;
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        const int length = int(next(13));   // 0..12: both sides of the room's 7
        const std::string text = TextOfLength(length, unsigned(step));
        const int size = int(model.size());
        switch (next(6)) {
        case 0:
        case 1: {
            int index = int(next(unsigned(size) + 3)) - 1;   // -1 and past the end append
            const int count = int(next(3)) + 1;
            const int at = (index < 0 || index > size) ? size : index;
            ASSERT_EQ(list.Insert(text.c_str(), index, count), at) << "step " << step;
            model.insert(model.begin() + at, size_t(count), text);
            break;
        }
        case 2:
            if (size == 0) break;
            {
                const int index = int(next(unsigned(size)));
                list.SArray<SString*>::Get(index)->Set(text.c_str(), length);
                model[size_t(index)] = text;
            }
            break;
        case 3:
            if (size == 0) break;
            {
                const int index = int(next(unsigned(size)));
                const int count = int(next(3)) + 1;
                const int removed = count < size - index ? count : size - index;
                list.DeleteAt(index, removed);
                model.erase(model.begin() + index, model.begin() + index + removed);
            }
            break;
        case 4: {
            int want = -1;
            for (int i = 0; i < size && want < 0; ++i)
                if (model[size_t(i)] == text) want = i;
            ASSERT_EQ(list.Find(text.c_str()), want) << "step " << step << ": " << text;
            break;
        }
        default: {
            const std::string separator = TextOfLength(int(next(3)), 99);
            std::string want;
            for (int i = 0; i < size; ++i) want += (i ? separator : "") + model[size_t(i)];
            const SString joined = list.Join(separator.c_str());
            ASSERT_EQ(std::string(joined.GetBuffer(), size_t(joined.GetLength())), want) << "step " << step;
            EXPECT_EQ(joined.GetCapacity(), CapacityRule(joined.GetLength())) << "step " << step;
            break;
        }
        }
        ASSERT_EQ(list.GetCount(), int(model.size())) << "step " << step;
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        const SString* element = list.SArray<SString*>::Get(i);
        EXPECT_EQ(std::string(element->GetBuffer()), model[size_t(i)]) << "element " << i;
        EXPECT_EQ(element->GetLength(), int(model[size_t(i)].size())) << "element " << i;
        EXPECT_EQ(element->GetCapacity(), CapacityRule(element->GetLength())) << "element " << i;
    }
}

// AppendShort against Insert of the string's C text: a seeded run over both
// lists of every index and count, texts in and out of the room, empty and
// bufferless strings and ones with a NUL inside the room, through the
// buffer's growth and after removals that shrink it. Both lists must hold
// the same texts, user words and capacities, the slots' capacity included,
// and AppendShort must have taken the appends it may take.
TEST(SStringArray, AppendShortIsInsertOfTheText)
{
    SStringArray fast, plain;
    unsigned state = 777;
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    auto differs = [&fast, &plain]() {
        for (int i = 0; i < plain.GetCount(); ++i) {
            const SString* a = fast.SArray<SString*>::Get(i);
            const SString* b = plain.SArray<SString*>::Get(i);
            if (std::string(a->GetBuffer(), size_t(a->GetLength())) !=
                    std::string(b->GetBuffer(), size_t(b->GetLength())) ||
                a->GetCapacity() != b->GetCapacity() || a->GetData() != b->GetData() ||
                a->GetUserPointer() != b->GetUserPointer())
                return i;
        }
        return -1;
    };
    int taken = 0;
    for (int step = 0; step < 4000; ++step) {
        SString text;
        const int kind = int(next(8));
        if (kind == 0) {
            text.Set("a\0b", 3);   // the C text is "a"
        } else if (kind == 1) {
            text.Set("abcdefg\0", 8);   // out of the room, NUL inside
        } else if (kind != 2) {        // 2: no buffer at all
            const std::string chars = TextOfLength(int(next(11)), unsigned(step));
            text.Set(chars.c_str(), int(chars.size()));
        }
        if (next(40) == 0 && plain.GetCount() > 0) {
            const int removed = int(next(unsigned(plain.GetCount()))) + 1;
            fast.DeleteAt(0, removed);
            plain.DeleteAt(0, removed);
        }
        const int count = int(next(5)) == 0 ? int(next(3)) * 2 : 1;   // 0, 2, 4 or 1
        const int index = next(2) ? -1 : int(next(unsigned(plain.GetCount()) + 3)) - 1;
        const int before = fast.GetCount();
        const int capacity = fast.GetCapacity();
        const int at = (index < 0 || index > before) ? before : index;
        const bool mayTake = count == 1 && at == before && text.IsShortText() && before + 1 <= capacity &&
                             (before + 1 > capacity / 2 || capacity == 8);
        if (fast.AppendShort(text, index, count)) {
            ++taken;
            EXPECT_TRUE(mayTake) << "step " << step;
        } else {
            EXPECT_FALSE(mayTake) << "step " << step;
            fast.Insert(TextOf(text), index, count);
        }
        plain.Insert(TextOf(text), index, count);
        ASSERT_EQ(fast.GetCount(), plain.GetCount()) << "step " << step;
        ASSERT_EQ(fast.GetCapacity(), plain.GetCapacity()) << "step " << step;
        ASSERT_EQ(differs(), -1) << "step " << step << ", text kind " << kind;
    }
    EXPECT_GT(taken, 500);
    // An element the list handed out changed leaves the text it was made
    // from as it was, and the text changed leaves the element.
    SString word("word");
    SStringArray list;
    list.Add("first");
    ASSERT_TRUE(list.AppendShort(word, -1, 1));
    list.SArray<SString*>::Get(1)->SetAt(0, 'c');
    word.SetAt(1, 'a');
    EXPECT_EQ(word, "ward");
    EXPECT_EQ(Dump(list), "first|cord");
}

// The strings AppendShort makes come from a run of sixteen spare blocks: a
// list of eight strings (the first added, seven appended) deleted gives
// back the nine spares it did not use ahead of its strings' blocks, so the
// next nine strings take the spares and the eight after them the list's
// blocks, each once. A copy of the list makes strings of its own.
TEST(SStringArray, AppendedStringsAndSparesGoBackWithTheList)
{
    const int kCount = 8;
    const int kSpares = 9;
    std::vector<const void*> elements;
    {
        SStringArray list;
        list.Add("a");   // the buffer, which AppendShort does not make
        const SString word("w");
        for (int i = 1; i < kCount; ++i) ASSERT_TRUE(list.AppendShort(word, -1, 1)) << i;
        SStringArray copy(list);
        EXPECT_EQ(Dump(copy), "a|w|w|w|w|w|w|w");
        for (int i = 0; i < kCount; ++i) {
            elements.push_back(list.SArray<SString*>::Get(i));
            EXPECT_NE(static_cast<const void*>(copy.SArray<SString*>::Get(i)), elements.back());
        }
    }
    std::sort(elements.begin(), elements.end());
    std::vector<SString*> made;
    for (int i = 0; i < kSpares + kCount; ++i) made.push_back(new SString("z"));
    std::vector<const void*> taken(made.begin(), made.end());
    std::sort(taken.begin(), taken.end());
    EXPECT_TRUE(std::adjacent_find(taken.begin(), taken.end()) == taken.end()) << "a block handed out twice";
    for (int i = 0; i < kSpares + kCount; ++i) {
        const bool element = std::binary_search(elements.begin(), elements.end(), made[size_t(i)]);
        EXPECT_EQ(element, i >= kSpares) << "string " << i;
    }
    for (SString* s : made) delete s;
}

// A deleted list gives its strings' blocks back all at once: the strings
// made next take those blocks, each once, while a string of a derived class
// and an emptied slot among them go their own ways.
TEST(SStringArray, DeletedListGivesItsBlocksBackForReuse)
{
    const int kCount = 1000;
    std::vector<const void*> blocks;
    {
        SStringArray list;
        for (int i = 0; i < kCount; ++i) list.Add(i % 3 ? "w" : "a longer text that has a buffer of its own");
        for (int i = 0; i < kCount; ++i) blocks.push_back(list.SArray<SString*>::Get(i));
        // Slot 7 emptied (its string deleted), slot 9 holding a parser.
        list.DeleteRange(7, 1);
        delete list.SArray<SString*>::Get(9);
        list.SArray<SString*>::Set(9, new SStringParser("a parser's text"));
        EXPECT_EQ(list.Get(9), "a parser's text");
    }
    std::vector<const void*> reused(blocks.begin(), blocks.end());
    std::sort(reused.begin(), reused.end());
    std::vector<SString*> made;
    for (int i = 0; i < kCount; ++i) made.push_back(new SString("z"));
    std::vector<const void*> taken(made.begin(), made.end());
    std::sort(taken.begin(), taken.end());
    EXPECT_TRUE(std::adjacent_find(taken.begin(), taken.end()) == taken.end()) << "a block handed out twice";
    int fromList = 0;
    for (const void* block : taken) fromList += std::binary_search(reused.begin(), reused.end(), block);
    // Slots 7 and 9 gave theirs back one by one; all came back.
    EXPECT_EQ(fromList, kCount);
    for (SString* s : made) {
        EXPECT_EQ(*s, "z");
        delete s;
    }
}
