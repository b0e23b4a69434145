// The texts of capacity 8 that a string keeps in its own room: every edit
// against std::string as the text crosses in and out of the room, the room
// as the source of its own edits, moves and swaps of every pairing, and
// strings moved by the containers that hold them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"
#include "SValue.h"

namespace {

// Tells whether the text lies within the bytes of the object itself. A string without a buffer is
// in no room and gives false.
bool InOwnRoom(const SString& s)
{
    const char* p = s.GetBuffer();
    const char* self = reinterpret_cast<const char*>(&s);
    return p && p >= self && p < self + sizeof(SString);
}

// The storage rule still holds, and a text of capacity 8 is in the room.
void ExpectStored(const SString& s, const std::string& want, const std::string& what)
{
    // Building a std::string from null is not allowed, so this must stop the helper. It leaves
    // only the helper; the calling test goes on.
    ASSERT_NE(s.GetBuffer(), nullptr) << what;
    // This compares up to the first NUL only, so the length is checked separately on the next
    // line.
    EXPECT_EQ(std::string(s.GetBuffer()), want) << what;
    EXPECT_EQ(s.GetLength(), int(want.size())) << what;
    // Capacities start at 8 and double until the text and its closing NUL fit. Seven characters
    // need 8, eight characters need 9 and so get 16.
    int capacity = 8;
    while (capacity < int(want.size()) + 1) capacity *= 2;
    EXPECT_EQ(s.GetCapacity(), capacity) << what;
    // Checked in both directions: a short text must not stay in a separate buffer, and a longer
    // one must not be in the room.
    EXPECT_EQ(InOwnRoom(s), capacity == 8) << what;
}

struct EditCase {
    const char* name;
    const char* start;
    // The two functions make the same change, one on the SString and one on the reference text.
    std::function<void(SString&)> edit;
    std::function<void(std::string&)> want;
};

}  // namespace

// The room shares the capacity field's place and the padding behind the
// user integer: a 64-bit string is as large as before it had one.
TEST(SStringRoom, SizeIsUnchanged)
{
    // The expected size holds for 8-byte pointers only, so other builds check nothing here.
    if (sizeof(void*) == 8) {
        EXPECT_EQ(sizeof(SString), 40u);
    }
}

TEST(SStringRoom, EditsAcrossTheRoomMatchAReference)
{
    // Most rows end just inside or outside the edge of seven characters: "abc" plus "defg" still
    // fits, "abcd" plus "efgh" does not. Edits that shorten a long text must bring it back into
    // the room, since the capacity has to match the new length. The rows that grow by Resize write
    // the new bytes themselves, so nothing depends on what Resize leaves there. Writing a zero
    // byte into the text cuts it at that place.
    const EditCase kCases[] = {
        {"set short", "0123456789", [](SString& s) { s = "ab"; }, [](std::string& t) { t = "ab"; }},
        {"set long", "ab", [](SString& s) { s = "0123456789"; }, [](std::string& t) { t = "0123456789"; }},
        {"append into room", "abc", [](SString& s) { s += "defg"; }, [](std::string& t) { t += "defg"; }},
        {"append out of room", "abcd", [](SString& s) { s += "efgh"; }, [](std::string& t) { t += "efgh"; }},
        {"append char", "abcdef", [](SString& s) { s += 'g'; s += 'h'; }, [](std::string& t) { t += "gh"; }},
        {"insert", "ace", [](SString& s) { s.Insert("bd", 1); }, [](std::string& t) { t.insert(1, "bd"); }},
        {"insert repeated", "ab", [](SString& s) { s.Insert("xy", 1, 4); }, [](std::string& t) { t.insert(1, "xyxyxyxy"); }},
        {"delete into room", "0123456789", [](SString& s) { s.Delete(2, 5); }, [](std::string& t) { t.erase(2, 5); }},
        {"delete in room", "abcdef", [](SString& s) { s.Delete(0, 2); }, [](std::string& t) { t.erase(0, 2); }},
        {"replace growing in room", "abab", [](SString& s) { s.Replace("a", "xy"); },
         [](std::string& t) { t = "xybxyb"; }},
        {"replace growing out", "abab", [](SString& s) { s.Replace("b", "wxyz"); },
         [](std::string& t) { t = "awxyzawxyz"; }},
        {"replace shrinking in", "a--b--c--d", [](SString& s) { s.Replace("--", ""); },
         [](std::string& t) { t = "abcd"; }},
        {"replace range", "abcdefg", [](SString& s) { s.ReplaceRange(1, 5, "Z"); },
         [](std::string& t) { t = "aZg"; }},
        {"set sub", "abcdefg", [](SString& s) { s.SetSub(2, 4, "123"); }, [](std::string& t) { t = "ab123efg"; }},
        {"trim", "  ab  ", [](SString& s) { s.Trim(); }, [](std::string& t) { t = "ab"; }},
        {"trim long to room", "   abcdef   ", [](SString& s) { s.Trim(); }, [](std::string& t) { t = "abcdef"; }},
        {"resize keep down", "0123456789ab", [](SString& s) { s.Resize(5, true); }, [](std::string& t) { t.resize(5); }},
        {"resize keep up", "abc", [](SString& s) { s.Resize(9, true); memset(s.GetBuffer() + 3, '.', 6); },
         [](std::string& t) { t = "abc......"; }},
        {"resize in room down", "abcdef", [](SString& s) { s.Resize(2, false); }, [](std::string& t) { t = "ab"; }},
        {"resize to empty", "abcdefg", [](SString& s) { s.Resize(0, false); }, [](std::string& t) { t.clear(); }},
        {"resize negative", "abc", [](SString& s) { s.Resize(-3, true); }, [](std::string& t) { t.clear(); }},
        {"resize to the room's edge", "abc", [](SString& s) { s.Resize(7, true); memset(s.GetBuffer() + 3, '.', 4); },
         [](std::string& t) { t = "abc...."; }},
        {"resize just out of room", "abcdefg", [](SString& s) { s.Resize(8, true); s.SetAt(7, '.'); },
         [](std::string& t) { t = "abcdefg."; }},
        {"set length", "ab", [](SString& s) { s.SetLength('z', 7); }, [](std::string& t) { t = "abzzzzz"; }},
        {"set at zero", "abcdef", [](SString& s) { s.SetAt(3, 0); }, [](std::string& t) { t = "abc"; }},
        {"format", "x", [](SString& s) { s.Format("%d-%s", 42, "ok"); }, [](std::string& t) { t = "42-ok"; }},
        {"wide", "0123456789", [](SString& s) { s = L"w\u00e9"; }, [](std::string& t) { t = "w\xe9"; }},
        {"quotes", "abcde", [](SString& s) { s.AddQuotes(); }, [](std::string& t) { t = "\"abcde\""; }},
        {"quotes out", "abcdef", [](SString& s) { s.AddQuotes(); }, [](std::string& t) { t = "\"abcdef\""; }},
        {"unquote", "\"abcdefgh\"", [](SString& s) { s.RemoveQuotes(); }, [](std::string& t) { t = "abcdefgh"; }},
        {"remove spaces", "a b c d e f g h", [](SString& s) { s.RemoveSpaces(false); },
         [](std::string& t) { t = "abcdefgh"; }},
        {"replace char cut", "abc-defgh", [](SString& s) { s.ReplaceChar('-', 0); }, [](std::string& t) { t = "abc"; }},
        {"upper reverse", "abcdef", [](SString& s) { s.SetUpper().Reverse(); }, [](std::string& t) { t = "FEDCBA"; }},
        {"url out", "a b&", [](SString& s) { s.ToUrl(false); }, [](std::string& t) { t = "a%20b%26"; }},
        {"url in", "a%20b%26", [](SString& s) { s.FromUrl(false); }, [](std::string& t) { t = "a b&"; }},
    };
    for (const EditCase& c : kCases) {
        SString s(c.start);
        std::string want(c.start);
        c.edit(s);
        c.want(want);
        ExpectStored(s, want, c.name);
    }
}

// The room is the source: it must be read before the edit writes it.
TEST(SStringRoom, ItsOwnTextAsTheSource)
{
    // Each step works on the result of the one before, so the order must not change. The offsets
    // below are counted in the text as it stands at that point.
    SString s("abc");
    s += s;
    ExpectStored(s, "abcabc", "append itself");
    // The source is "bc", the end of "abcabc". The result has eight characters, so the text leaves
    // the room while its own bytes are still being read.
    s.Insert(s.GetBuffer() + 4, 0);
    ExpectStored(s, "bcabcabc", "insert a part of itself, out of the room");
    // Offset 5 of "bcabcabc" is "abc". The buffer that holds the source must not be released
    // before the three characters are in the room.
    s = s.GetBuffer() + 5;
    ExpectStored(s, "abc", "a part of itself, back into the room");
    s.Set(s.GetBuffer() + 1, 1);
    ExpectStored(s, "b", "set from inside");
    s.Insert(s.GetBuffer(), 1, 6);
    ExpectStored(s, "bbbbbbb", "repeated from itself");
    // The pattern "bb" lies in the text that is being shortened. If it were read again after the
    // first removal it would have changed. Three removals from seven characters leave one.
    s.Replace(s.GetBuffer() + 5, "");
    ExpectStored(s, "b", "a pattern from itself (its last two bytes), three times");
    s = s;
    ExpectStored(s, "b", "self-assignment");
    SString t("xy");
    t = t + t.GetBuffer() + t;
    ExpectStored(t, "xyxyxy", "joined with itself");
}

TEST(SStringRoom, MovesAndSwapsOfEveryPairing)
{
    // The lengths lie around the edge: nothing, three and seven characters are kept in the room,
    // eight and more in a buffer. Both loops together cover each pairing, with either side in
    // either place.
    const char* kTexts[] = {"", "abc", "1234567", "12345678", "a longer text of twenty-nine"};
    for (const char* a : kTexts) {
        for (const char* b : kTexts) {
            SString x(a), y(b);
            x.SetData(1);
            y.SetData(2);
            // Room texts have to be exchanged by their bytes and buffers by their pointers, and a
            // mixed pair needs both at once.
            x.SwapText(y);
            ExpectStored(x, b, std::string("swap ") + a + "/" + b);
            ExpectStored(y, a, std::string("swapped ") + a + "/" + b);
            EXPECT_EQ(x.GetData(), 1) << "user words stay with their strings";
            EXPECT_EQ(y.GetData(), 2);

            SString target(b);
            SString source(a);
            // The address is noted before the move, as the source has no buffer afterwards.
            const char* where = source.GetBuffer();
            target = static_cast<SString&&>(source);
            ExpectStored(target, a, std::string("move ") + a + " over " + b);
            // A moved-from string has no buffer at all, which differs from an empty text:
            // ExpectStored demands a buffer for "" too.
            EXPECT_EQ(source.GetBuffer(), nullptr) << "the moved string has no text left";
            EXPECT_EQ(source.GetLength(), 0);
            // From eight characters on the buffer itself must change hands. A shorter text lies
            // inside the source object, so its address can't be handed over and the bytes are
            // copied.
            if (strlen(a) >= 8) {
                EXPECT_EQ(target.GetBuffer(), where) << "a buffer elsewhere is taken over";
            }
            SString made(static_cast<SString&&>(target));
            ExpectStored(made, a, std::string("move-constructed ") + a);
        }
    }
    SString self("abc");
    self.SwapText(self);
    ExpectStored(self, "abc", "swapped with itself");
    // Here source and target are one object, so clearing the source after the move would lose the
    // text.
    self = static_cast<SString&&>(self);
    ExpectStored(self, "abc", "moved onto itself");
}

TEST(SStringRoom, AnAdoptedBufferOfCapacityEightIsNotTheRoom)
{
    // The test does not delete this array: Attach hands it to the string. Seven characters and the
    // NUL fill it exactly, which gives it the same capacity as the room.
    char* buffer = new char[8];
    strcpy(buffer, "seven!!");
    SString s;
    s.Attach(buffer, 7);
    EXPECT_EQ(s.GetBuffer(), buffer);
    // Capacity 8 alone therefore does not prove that the text is in the room. Code that decides
    // whether to free or copy must look at where the text lies.
    EXPECT_EQ(s.GetCapacity(), 8);
    s += "";
    s.SetAt(0, 'S');
    EXPECT_STREQ(s.GetBuffer(), "Seven!!");
    s = "ok";
    EXPECT_STREQ(s.GetBuffer(), "ok");
    EXPECT_EQ(s.GetCapacity(), 8) << "the adopted buffer's capacity is the rule's";
    // Ten characters do not fit into the adopted buffer, so the string has to replace it. The
    // short text that follows then goes into the room.
    s = "0123456789";
    s = "ab";
    ExpectStored(s, "ab", "once the adopted buffer has gone");
    SString other;
    char* second = new char[8];
    strcpy(second, "1234567");
    other.Attach(second, 7);
    // Moving must recognise the separate buffer despite its capacity of 8. Taking the bytes of the
    // room instead would lose the text.
    SString moved(static_cast<SString&&>(other));
    EXPECT_STREQ(moved.GetBuffer(), "1234567");
}

// Strings moved by the lists, vectors and values that hold them keep their
// texts: a room text travels by its bytes.
TEST(SStringRoom, StringsMovedByTheirHolders)
{
    SArray<SString> front;
    std::vector<SString> vector;
    SStringArray list;
    for (int i = 0; i < 2000; ++i) {
        // Mixes short and long texts. Each third number is multiplied, and from 102 on it has
        // eight or nine digits and needs a buffer, while the others stay in the room. The largest
        // product, 1998 * 100003, still fits into an int.
        SString text = IntToString(i % 3 ? i : i * 100003);
        // Inserting at the front moves all earlier strings each time, so the text made at i ends
        // up at index 1999 - i. The vector moves its strings when it grows, and the list gets its
        // entries at alternating ends.
        front.Insert(text, 0, 1);
        vector.push_back(text);
        list.Insert(text.GetBuffer(), i % 2 ? 0 : -1, 1);
    }
    // Counts the mismatches, so that a fault gives one message instead of thousands.
    int wrong = 0;
    for (int i = 0; i < 2000; ++i) {
        SString want = IntToString(i % 3 ? i : i * 100003);
        wrong += front.Get(1999 - i) != want;
        wrong += vector[size_t(i)] != want;
    }
    EXPECT_EQ(wrong, 0);
    // The order must be the one strcmp gives, because the loop below checks the neighbours with
    // it.
    list.SetCompareMode(0);
    list.Sort(0, -1);
    for (int i = 1; i < list.GetCount(); ++i) ASSERT_LE(strcmp(list.Get(i - 1).GetBuffer(), list.Get(i).GetBuffer()), 0);
    // Drops the texts made at 1999 down to 1000. 999 is divisible by 3, so the multiplied form is
    // now first.
    front.Remove(0, 1000);
    EXPECT_EQ(front.Get(0), IntToString(999 * 100003)) << "the text made at 999, now first";

    SValue value, other;
    value.SetString("short");
    other.SetString("a text that does not fit");
    SString into("was here before");
    value.MoveTextTo(into);
    ExpectStored(into, "short", "moved out of a value");
    // The target is a value that has just given its own text away, and it must be able to take
    // over a long one.
    other.MoveTextTo(value);
    EXPECT_STREQ(value.GetOwnText(), "a text that does not fit");
    // Setting a short text over the one taken over shows that the value stays usable afterwards.
    value.SetString("again");
    EXPECT_STREQ(value.GetOwnText(), "again");
}
