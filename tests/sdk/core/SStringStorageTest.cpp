// The storage rule of SString and SUniString: capacity is the smallest power
// of two, at least 8, holding length + 1, reallocated whenever that changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SString.h"
#include "SUniString.h"

namespace {

// One table serves the narrow and the wide tests, so both numbers count characters, not bytes, and
// the length leaves out the terminator.
struct CapacityCase {
    int length;
    int capacity;
};

// The pairs stand on both sides of a step: 7 characters and a terminator fill 8 exactly, while 8
// need 9 and so go to 16. The same happens at 15 and 16, 31 and 32, and 65535 and 65536.
const CapacityCase kCapacityCases[] = {
    {0, 8},      {1, 8},         {7, 8},       {8, 16},       {15, 16},
    {16, 32},    {31, 32},       {32, 64},     {100, 128},    {1000, 1024},
    {65535, 65536}, {65536, 131072}, {999999, 1048576},
};

}  // namespace

TEST(SStringStorage, DefaultHasNoBufferAndReadsAsEmpty)
{
    SString s;
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_EQ(s.GetData(), 0);
    // A string without a buffer equals both "" and null, so a comparison can't tell it from an
    // empty string that has a buffer; GetBuffer can.
    EXPECT_TRUE(s == "");
    EXPECT_TRUE(s == nullptr);
    EXPECT_EQ(s.Compare("a"), -1);
    EXPECT_EQ(s.GetAt(0), 0);
    EXPECT_EQ(s.Find("a"), -1);
    EXPECT_EQ(s.Mid(0).GetLength(), 0);
    // Duplicate and ToWide answer null here, not an empty copy, so a caller must be ready for
    // null.
    EXPECT_EQ(s.Duplicate(), nullptr);
    EXPECT_EQ(s.ToWide(), nullptr);
    SString joined = s + "x";
    EXPECT_STREQ(joined.GetBuffer(), "x");
    // Editing operations work on a string without a buffer too.
    SString t;
    EXPECT_EQ(t.Delete(0, 1), 0);
    EXPECT_EQ(t.TrimLeft(-1, false), 0);
    t.Reverse();
    t.SetUpper();
    // The edits above had nothing to change and must not allocate; the insert below is the first
    // to make a buffer for t.
    EXPECT_EQ(t.GetBuffer(), nullptr);
    t.Insert("ab", 0);
    EXPECT_STREQ(t.GetBuffer(), "ab");
}

TEST(SStringStorage, CapacityFollowsLengthBothWays)
{
    for (const CapacityCase& c : kCapacityCases) {
        std::string text(size_t(c.length), 'x');
        SString s(text.c_str());
        EXPECT_EQ(s.GetCapacity(), c.capacity) << "length " << c.length;
        EXPECT_EQ(s.GetLength(), c.length);
        // Reading at index length is within the buffer because the capacity has room for the
        // terminator.
        EXPECT_EQ(s.GetBuffer()[c.length], 0) << "terminator at length " << c.length;

        SString r;
        // With false the test makes no claim about the text, just about the capacity; Resize with
        // true, used further down, keeps the leading characters.
        r.Resize(c.length, false);
        EXPECT_EQ(r.GetCapacity(), c.capacity) << "Resize " << c.length;
    }
    // Shrinking reallocates too: 100 bytes, then "abc", gives capacity 8.
    SString big(std::string(100, 'y').c_str());
    EXPECT_EQ(big.GetCapacity(), 128);
    big = "abc";
    EXPECT_EQ(big.GetCapacity(), 8);
    EXPECT_STREQ(big.GetBuffer(), "abc");
    SString empty("");
    EXPECT_EQ(empty.GetCapacity(), 8);
    // The cast picks the narrow constructor, since a bare nullptr would fit the wide one as well.
    // A null source gives an empty buffer of 8, unlike the default constructor, which gives none.
    SString fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.GetCapacity(), 8);
    EXPECT_EQ(fromNull.GetLength(), 0);
}

TEST(SStringStorage, EveryEditKeepsTheRule)
{
    SString s("abcdefg");  // 7: capacity 8
    // 8 characters and the terminator need 9, one more than the old buffer holds.
    s += "h";              // 8: 16
    EXPECT_EQ(s.GetCapacity(), 16);
    s += 'i';
    EXPECT_EQ(s.GetCapacity(), 16);
    s.Delete(0, 2);  // 7: back to 8
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_STREQ(s.GetBuffer(), "cdefghi");
    s.Insert("0123456789", 0);  // 17: 32
    EXPECT_EQ(s.GetCapacity(), 32);
    // Removing the ten digits leaves 17 - 10 = 7 characters, which fit in 8 again.
    s.Replace("0123456789", "");
    EXPECT_EQ(s.GetCapacity(), 8);
    // A count of 3 cuts three characters whatever they are, here "ghi", and not just blanks.
    s.TrimRight(3, false);
    EXPECT_STREQ(s.GetBuffer(), "cdef");
    // The text grows from 4 to 9 characters and the new places are filled with '-'; with the
    // terminator that makes 10, so the capacity is 16.
    s.SetLength('-', 9);
    EXPECT_STREQ(s.GetBuffer(), "cdef-----");
    EXPECT_EQ(s.GetCapacity(), 16);
    s.Resize(2, true);
    EXPECT_STREQ(s.GetBuffer(), "cd");
    EXPECT_EQ(s.GetCapacity(), 8);
}

TEST(SStringStorage, AssignFromOwnBuffer)
{
    SString s("hello world");
    s = s;
    EXPECT_STREQ(s.GetBuffer(), "hello world");
    s = s.GetBuffer() + 2;  // shrinks from 16 to 16: moved in place
    EXPECT_STREQ(s.GetBuffer(), "llo world");
    // The source lies inside the buffer that is about to be replaced, so it must be copied before
    // the old memory is released.
    s = s.GetBuffer() + 2;  // 7 bytes: a new buffer of 8
    EXPECT_STREQ(s.GetBuffer(), "o world");
    EXPECT_EQ(s.GetCapacity(), 8);
    // 7 + 7 characters don't fit in 8, so the buffer is replaced while the appended text still
    // points into the old one.
    s += s.GetBuffer();
    EXPECT_STREQ(s.GetBuffer(), "o worldo world");
    // Offset 9 is the last "world". The insert at 1 shifts that very text, so a copy made after
    // the shift would read the wrong characters.
    s.Insert(s.GetBuffer() + 9, 1);
    EXPECT_STREQ(s.GetBuffer(), "oworld worldo world");
    // The argument is the string's own text, so the formatted result has to be complete before the
    // old buffer is overwritten or freed.
    s.Format("[%s]", s.GetBuffer());
    EXPECT_STREQ(s.GetBuffer(), "[oworld worldo world]");
    // The replacement is the whole text as it was before the call. The first "o" is at index 1, so
    // the first inserted copy, which begins with "[oworld", is found there.
    s.Replace("o", s.GetBuffer());
    EXPECT_EQ(s.Find("[oworld"), 1);
}

TEST(SStringStorage, UserWordsTravelOnlyWithFullCopy)
{
    int marker = 0;
    SString a("a");
    a.SetData(42);
    a.SetUserPointer(&marker);

    // The copy constructor takes the text and leaves the new string's data and user pointer at
    // zero.
    SString copied(a);
    EXPECT_EQ(copied.GetData(), 0);
    EXPECT_EQ(copied.GetUserPointer(), nullptr);

    SString assigned("x");
    assigned.SetData(7);
    assigned = a;
    EXPECT_EQ(assigned.GetData(), 7) << "operator= keeps the old user words";

    SString full;
    // The second argument chooses what is copied: false brings the user words along with the text,
    // true brings the text alone.
    full.Copy(a, false);
    EXPECT_EQ(full.GetData(), 42);
    EXPECT_EQ(full.GetUserPointer(), &marker);
    SString textOnly;
    textOnly.Copy(a, true);
    EXPECT_EQ(textOnly.GetData(), 0);
}

TEST(SStringStorage, AttachAdoptsUntilTheNextAssignment)
{
    // The array comes from new[] and is not deleted here, because after Attach the string holds
    // this very pointer.
    char* buffer = new char[6];
    strcpy(buffer, "hello");
    SString s;
    s.Attach(buffer, -1);
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_EQ(s.GetLength(), 5);
    // An attached buffer is reported with length + 1, here 6, which is no power of two. The next
    // edit brings the string back to the rule: "hello!" needs 7 and gets 8.
    EXPECT_EQ(s.GetCapacity(), 6);
    s += "!";
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_STREQ(s.GetBuffer(), "hello!");
    // Attaching null puts the string back into the state without a buffer, with capacity 0.
    s.Attach(nullptr, -1);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetCapacity(), 0);
}

TEST(SStringStorage, MovedStringFollowsTheRule)
{
    char* buffer = new char[4];
    strcpy(buffer, "abc");
    SString attached;
    attached.Attach(buffer, 3);
    // The cast makes an rvalue, as std::move would. The attached array has 4 places where the rule
    // wants 8, so the move has to make a new buffer.
    SString moved(static_cast<SString&&>(attached));
    EXPECT_STREQ(moved.GetBuffer(), "abc");
    EXPECT_EQ(moved.GetCapacity(), 8) << "an attached buffer is copied, not taken over";

    // 10 characters already sit in a buffer of 16, so this move can hand over the pointer itself.
    // It is noted beforehand because the source's state after the move is not relied on.
    SString source("0123456789");
    const char* original = source.GetBuffer();
    SString target(static_cast<SString&&>(source));
    EXPECT_EQ(target.GetBuffer(), original);
    EXPECT_EQ(target.GetCapacity(), 16);
}

TEST(SStringStorage, SetTakesALengthOrTheTerminator)
{
    SString s;
    s.Set("abcdef", 3);
    EXPECT_STREQ(s.GetBuffer(), "abc");
    EXPECT_EQ(s.GetLength(), 3);
    // A length measured from the terminator would be 1 here; the explicit 3 keeps the NUL and the
    // 'b' behind it.
    s.Set("a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3) << "an explicit length may hold NUL bytes";
    EXPECT_EQ(s.GetAt(2), 'b');
    EXPECT_STREQ(s.Assign("xyz", -1).GetBuffer(), "xyz");
    // With a null source the length 5 is ignored, and the result is an empty string with a buffer.
    s.Set(nullptr, 5);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 8);
}

TEST(SStringStorage, SpacesConstructorAndSetAtZero)
{
    // An integer argument is a number of spaces, not a value to be printed; a negative one gives
    // an empty string.
    SString spaces(3);
    EXPECT_STREQ(spaces.GetBuffer(), "   ");
    SString none(-2);
    EXPECT_EQ(none.GetLength(), 0);

    SString s("abcdefghij");
    // Writing a NUL shortens the string to 3, yet the buffer stays at 16 where the rule alone
    // would give 8. Index 5 is then past the end, so the write below is ignored.
    s.SetAt(3, 0);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetCapacity(), 16) << "writing a NUL moves only the terminator";
    s.SetAt(5, 'x');
    EXPECT_STREQ(s.GetBuffer(), "abc");
}

TEST(SStringStorage, WideConversions)
{
    SString s(L"caf\u00e9 \u20ac");
    // Six characters become six bytes: the narrow side is a one-byte code page in which e acute is
    // 0xE9 and the euro sign is 0x80, as in Windows-1252.
    ASSERT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.GetValueAt(3), 0xE9);
    EXPECT_EQ(s.GetValueAt(5), 0x80);
    wchar_t* wide = s.ToWide();
    EXPECT_STREQ(wide, L"caf\u00e9 \u20ac");
    // The wide copy belongs to the caller and is freed with delete[].
    delete[] wide;
    s = static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(s.GetCapacity(), 8);
}

TEST(SUniStringStorage, CapacityCountsCharacters)
{
    SUniString def;
    EXPECT_EQ(def.GetBuffer(), nullptr);
    EXPECT_EQ(def.Compare(L""), 0);
    for (const CapacityCase& c : kCapacityCases) {
        std::wstring text(size_t(c.length), L'x');
        SUniString s(text.c_str());
        EXPECT_EQ(s.GetCapacity(), c.capacity) << "length " << c.length;
        EXPECT_EQ(s.GetBuffer()[c.length], 0);
    }
    SUniString s(std::wstring(100, L'y').c_str());
    s = L"abc";
    EXPECT_EQ(s.GetCapacity(), 8);
    s = s.GetBuffer() + 1;
    EXPECT_STREQ(s.GetBuffer(), L"bc");
    // The literal is split because a hex escape takes in the hex digits that follow it: "\x80a"
    // would be read as one escape. Byte 0x80 widens to the euro sign, 0x20AC.
    SUniString widened("\x80" "a");
    EXPECT_EQ(widened.GetLength(), 2);
    EXPECT_EQ(widened.GetValueAt(0), 0x20AC);
}

TEST(SStringStorage, RepeatCountsThatCannotFitChangeNothing)
{
    SString s("ab");
    // 2 * 2000000000 characters exceed what an int can count. The insert must notice this before
    // it multiplies or allocates, and leave the text as it was.
    s.Insert("xy", 1, 2000000000);
    EXPECT_STREQ(s.GetBuffer(), "ab");
    // The count alone still fits an int; adding the two characters already there is what
    // overflows.
    s.InsertChar('x', 0, 0x7FFFFFFF);
    EXPECT_STREQ(s.GetBuffer(), "ab");
    SUniString w(L"ab");
    w.Insert(L"xy", 1, 2000000000);
    EXPECT_STREQ(w.GetBuffer(), L"ab");
}

TEST(SUniStringStorage, EditsFromOwnBuffer)
{
    SUniString s(L"hello world");
    s = s;
    EXPECT_STREQ(s.GetBuffer(), L"hello world");
    s = s.GetBuffer() + 2;  // 9 characters stay in 16: moved in place
    EXPECT_STREQ(s.GetBuffer(), L"llo world");
    EXPECT_EQ(s.GetCapacity(), 16);
    s = s.GetBuffer() + 2;  // 7 characters: a new buffer of 8
    EXPECT_STREQ(s.GetBuffer(), L"o world");
    EXPECT_EQ(s.GetCapacity(), 8);
    s += s.GetBuffer();  // grows while reading its own text
    EXPECT_STREQ(s.GetBuffer(), L"o worldo world");
    // Two copies of "world" from offset 9 go in at 1: 14 + 10 = 24 characters, so the capacity
    // goes from 16 to 32.
    s.Insert(s.GetBuffer() + 9, 1, 2);  // a repeated insert of its own tail
    EXPECT_STREQ(s.GetBuffer(), L"oworldworld worldo world");
    s.ReplaceRange(0, 1, s.GetBuffer() + 19);  // stays in 32: its text lies in the part that moves
    EXPECT_STREQ(s.GetBuffer(), L"worldworldworld worldo world");
    EXPECT_EQ(s.GetCapacity(), 32);
    // The end 30 is cut to the length 28. One kept character and the five of "world" make 6, hence
    // a buffer of 8.
    s.SetSub(1, 30, s.GetBuffer() + 23);  // shrinks to 8 while reading its own tail
    EXPECT_STREQ(s.GetBuffer(), L"wworld");
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_EQ(s.Replace(L"o", s.GetBuffer()), 1);
    EXPECT_STREQ(s.GetBuffer(), L"wwwworldrld");
    // The searched text is read before the first replacement changes it.
    EXPECT_EQ(s.Replace(s.GetBuffer() + 8, L"-"), 2);
    // Offset 8 was "rld", which stood at 5 and at 8, so both places become "-".
    EXPECT_STREQ(s.GetBuffer(), L"wwwwo--");
}

TEST(SStringStorage, EditsFromOwnBufferKeepTheRule)
{
    SString s("abcdefgh");  // 8: capacity 16
    s.Insert(s.GetBuffer() + 6, 0, 3);  // "ghghgh" in front: 14, stays in 16
    EXPECT_STREQ(s.GetBuffer(), "ghghghabcdefgh");
    EXPECT_EQ(s.GetCapacity(), 16);
    s.ReplaceRange(2, 2, s.GetBuffer());  // 26: grows to 32 while reading itself
    EXPECT_STREQ(s.GetBuffer(), "ghghghghabcdefghghabcdefgh");
    EXPECT_EQ(s.GetCapacity(), 32);
    // Offset 12 holds the last 14 characters, which match once, at 12 itself. 12 kept characters
    // and the "+" make 13, so the capacity drops to 16.
    EXPECT_EQ(s.Replace(s.GetBuffer() + 12, "+", 0, -1, false), 1);
    EXPECT_STREQ(s.GetBuffer(), "ghghghghabcd+");
    EXPECT_EQ(s.GetCapacity(), 16);
    // 13 + 3 = 16 characters need 17 places, one too many for 16.
    s.InsertChar('.', 1, 3);
    EXPECT_STREQ(s.GetBuffer(), "g...hghghghabcd+");
    EXPECT_EQ(s.GetCapacity(), 32);
    EXPECT_EQ(s.Delete(0, 9), 9);
    EXPECT_STREQ(s.GetBuffer(), "ghabcd+");
    EXPECT_EQ(s.GetCapacity(), 8);
}

TEST(SStringStorage, AppendingNullGivesABufferAndNothingElse)
{
    SString s;
    s += static_cast<const char*>(nullptr);
    ASSERT_NE(s.GetBuffer(), nullptr);
    EXPECT_STREQ(s.GetBuffer(), "");
    EXPECT_EQ(s.GetCapacity(), 8);
    s = "abcdefgh";
    char* before = s.GetBuffer();
    s.Append(nullptr);
    // With a buffer present, appending null must not reallocate, so pointers taken before remain
    // good.
    EXPECT_EQ(s.GetBuffer(), before);
    EXPECT_STREQ(s.GetBuffer(), "abcdefgh");
    EXPECT_EQ(s.GetCapacity(), 16);

    SUniString w;
    w += static_cast<const wchar_t*>(nullptr);
    ASSERT_NE(w.GetBuffer(), nullptr);
    EXPECT_STREQ(w.GetBuffer(), L"");
    EXPECT_EQ(w.GetCapacity(), 8);
    w = L"abcdefgh";
    wchar_t* wideBefore = w.GetBuffer();
    w += static_cast<const wchar_t*>(nullptr);
    EXPECT_EQ(w.GetBuffer(), wideBefore);
    EXPECT_STREQ(w.GetBuffer(), L"abcdefgh");
    EXPECT_EQ(w.GetCapacity(), 16);
    w = w + static_cast<const wchar_t*>(nullptr);
    EXPECT_STREQ(w.GetBuffer(), L"abcdefgh");
}

// A sum is made in one buffer of the joined length under the storage rule;
// either side may be the result's own source, hold a NUL inside, or be null.
TEST(SStringStorage, ConcatenationMakesOneBufferByTheRule)
{
    SString abc("abc");
    SString seven("1234567");
    SString none;
    SString inner;
    inner.Set("a\0b", 3);
    // The sums are kept by value, so their buffers live until the loop below has checked them.
    struct Case {
        SString sum;
        const char* bytes;
        int length;
        int capacity;
    };
    const Case cases[] = {
        {abc + "de", "abcde", 5, 8},
        {seven + "8", "12345678", 8, 16},
        {seven + seven, "12345671234567", 14, 16},
        {abc + static_cast<const char*>(nullptr), "abc", 3, 8},
        {none + "", "", 0, 8},
        {none + none, "", 0, 8},
        {none + abc, "abc", 3, 8},
        {inner + abc, "a\0babc", 6, 8},
        {abc + inner, "abca\0b", 6, 8},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sum.GetBuffer(), nullptr) << c.bytes;
        EXPECT_EQ(c.sum.GetLength(), c.length) << c.bytes;
        // The comparison covers length + 1 bytes: it goes past a NUL inside the text, where a
        // string comparison would stop, and includes the terminator.
        EXPECT_EQ(memcmp(c.sum.GetBuffer(), c.bytes, size_t(c.length) + 1), 0) << c.bytes;
        EXPECT_EQ(c.sum.GetCapacity(), c.capacity) << c.bytes;
    }
    SString self("xy");
    // The sum is a separate string made before the assignment, so self may stand on both sides.
    // Two doublings turn 2 characters into 8, which need 16.
    self = self + self;
    self = self + self.GetBuffer();
    EXPECT_STREQ(self.GetBuffer(), "xyxyxyxy");
    EXPECT_EQ(self.GetCapacity(), 16);
}

// Within one capacity an assignment writes into the buffer the string has,
// a part of itself included; only a change of the capacity replaces it.
TEST(SStringStorage, AssignmentWithinTheCapacityKeepsTheBuffer)
{
    SString s("0123456789abcdef");  // 16 bytes: capacity 32
    char* buffer = s.GetBuffer();
    s = "sixteen bytes..!";
    EXPECT_EQ(s.GetBuffer(), buffer);
    const SString longer("twenty-one bytes long");
    s = longer;
    EXPECT_EQ(s.GetBuffer(), buffer);
    // Source and target overlap in one buffer, so the bytes have to be moved as memmove does. 16
    // characters still belong to capacity 32, and the pointer stays.
    s.Set(s.GetBuffer() + 4, 16);
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_STREQ(s.GetBuffer(), "ty-one bytes lon");
    s = s;
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_STREQ(s.GetBuffer(), "ty-one bytes lon");
    s = s.GetBuffer() + 12;  // 4 bytes: the rule gives back the memory
    EXPECT_STREQ(s.GetBuffer(), " lon");
    EXPECT_EQ(s.GetCapacity(), 8);
}

// Copies and moves of up to 16 bytes run without the run-time: every length
// and shift on both sides of that, overlapping moves in either direction
// (an insert or a deletion inside the string's own buffer), checked against
// std::string, narrow and wide.
TEST(SStringStorage, ShortCopiesAndMovesMatchAReference)
{
    for (int length = 0; length <= 40; ++length) {
        std::string text;
        // Neighbouring letters differ and '*' is not among them, so a piece shifted by one place
        // or copied twice shows up in the comparison.
        for (int i = 0; i < length; ++i) text += char('A' + i % 26);
        for (int at = 0; at <= length; ++at) {
            for (int n = 1; n <= 20; ++n) {
                std::string piece(size_t(n), '*');
                SString s(text.c_str());
                // The insert moves the tail towards the end, and the deletion below moves it
                // towards the start; these are the two directions of overlap.
                s.Insert(piece.c_str(), at, 1);
                std::string want = text;
                want.insert(size_t(at), piece);
                ASSERT_EQ(std::string(s.GetBuffer()), want) << length << " " << at << " " << n;
                SString cut(text.c_str());
                // The range may begin at the end or reach past it. Both Delete and
                // std::string::erase then cut just what is there.
                cut.Delete(at, n);
                std::string cutWant = text;
                cutWant.erase(size_t(at), size_t(n));
                ASSERT_EQ(std::string(cut.GetBuffer()), cutWant) << length << " " << at << " " << n;
                SUniString wide(text.c_str());
                wide.Delete(at, n);
                ASSERT_EQ(std::wstring(wide.GetBuffer()), std::wstring(cutWant.begin(), cutWant.end()));
            }
        }
        SString copy(text.c_str());
        EXPECT_EQ(copy.GetLength(), length);
        SString self(text.c_str());
        // Some lengths stay in their buffer and others change it: 30 leaves 20 characters, both
        // under capacity 32, while 40 leaves 27 and goes from 64 to 32.
        self = self.GetBuffer() + (length / 3);   // a source inside the buffer
        EXPECT_EQ(std::string(self.GetBuffer()), text.substr(size_t(length / 3)));
    }
}
