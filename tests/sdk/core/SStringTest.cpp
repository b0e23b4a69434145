// SString: index conventions, search, substrings, editing, trimming, case and
// the readers of words, lines and tags with the line aligner.
#include <gtest/gtest.h>

#include <functional>
#include <cstring>
#include <string>
#include <windows.h>

#include "SString.h"

namespace {

// Takes the text by its length, so a NUL inside it would show in a comparison, and reads a string
// without a buffer as empty.
std::string Str(const SString& s)
{
    return s.GetBuffer() ? std::string(s.GetBuffer(), size_t(s.GetLength())) : std::string();
}

// Runs an in-place operation on a copy of the input and answers the result.
struct EditCase {
    const char* name;
    const char* input;
    std::function<int(SString&)> op;  // answers the operation's return value
    const char* want;
    // Operations that return nothing are wrapped in lambdas that answer 0, so their rows want 0
    // here.
    int wantResult;
};

// Runs the rows one by one, each on a fresh string, so no row depends on the one before. The
// messages name the row, because a failure is reported from this shared loop.
void RunEditCases(const EditCase* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const EditCase& c = cases[i];
        SString s(c.input);
        int result = c.op(s);
        EXPECT_EQ(Str(s), c.want) << c.name << " on input: '" << c.input << "'";
        EXPECT_EQ(result, c.wantResult) << c.name << " on input: '" << c.input << "'";
        // Checks that the terminator stands exactly at the reported length. This needs a buffer
        // after the operation, even when the text has become empty.
        EXPECT_EQ(s.GetBuffer()[s.GetLength()], 0) << c.name;
    }
}

}  // namespace

TEST(SString, SubstringRanges)
{
    // The string is const, so these calls have to answer new strings and can't cut the source.
    const SString s("abcdef");
    struct Case {
        const char* name;
        SString got;
        const char* want;
    };
    // Mid takes a start and a count, GetSub a start and an end that is not included: from 2, Mid
    // would give two characters for 2, while GetSub(2,2) gives none. A negative start is raised to
    // 0 before Mid counts, so Mid(-3,2) is "ab". A count of -1 means up to the end for Mid, but an
    // end of -1 gives GetSub an empty range.
    const Case cases[] = {
        {"Mid(2,100)", s.Mid(2, 100), "cdef"},
        {"Mid(6,1)", s.Mid(6, 1), ""},
        {"Mid(-3,2)", s.Mid(-3, 2), "ab"},
        {"Mid(1,0)", s.Mid(1, 0), ""},
        {"Mid(1,-1)", s.Mid(1, -1), "bcdef"},
        {"Mid(5,1)", s.Mid(5, 1), "f"},
        {"Left(-1)", s.Left(-1), ""},
        {"Left(2)", s.Left(2), "ab"},
        {"Left(99)", s.Left(99), "abcdef"},
        {"Right(2)", s.Right(2), "ef"},
        {"Right(0)", s.Right(0), ""},
        {"Right(99)", s.Right(99), "abcdef"},
        {"GetSub(-3,2)", s.GetSub(-3, 2), "ab"},
        {"GetSub(2,2)", s.GetSub(2, 2), ""},
        {"GetSub(4,99)", s.GetSub(4, 99), "ef"},
        {"GetSub(6,8)", s.GetSub(6, 8), ""},
        {"GetSub(1,-1)", s.GetSub(1, -1), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(c.got), c.want) << c.name;

    const SString path("a.b.c");
    // The pairs differ when the character is missing: LeftTo and RightOfLast then answer the whole
    // text, LeftPart and RightPart an empty one. RightPart cuts after the first '.', RightOfLast
    // after the last.
    EXPECT_EQ(Str(path.LeftTo('.')), "a");
    EXPECT_EQ(Str(path.LeftTo('/')), "a.b.c");
    EXPECT_EQ(Str(path.LeftPart('/')), "");
    EXPECT_EQ(Str(path.RightPart('.')), "b.c");
    EXPECT_EQ(Str(path.RightPart('/')), "");
    EXPECT_EQ(Str(path.RightOfLast('.')), "c");
    EXPECT_EQ(Str(path.RightOfLast('/')), "a.b.c");
}

TEST(SString, Search)
{
    const SString s("abcabc");
    struct Case {
        const char* name;
        int got;
        int want;
    };
    // The third argument of Find is a count, not an end: (2,3) covers indexes 2 to 4 and misses
    // the 'c' at 5, while (2,4) holds the whole match at 4. With true as the fourth argument the
    // answer is the index behind the match, 1 + 2 = 3. A negative start is raised to 0 for Find,
    // but ReverseFind answers -1 for an index at the length. An empty search text is not found,
    // whereas with an empty set FindFirstNotOf answers its start.
    const Case cases[] = {
        {"Find bc", s.Find("bc"), 1},
        {"Find bc from 2", s.Find("bc", 2), 4},
        {"Find bc after", s.Find("bc", 0, -1, true), 3},
        {"Find bc in (2,3): not wholly inside", s.Find("bc", 2, 3), -1},
        {"Find bc in (2,4)", s.Find("bc", 2, 4), 4},
        {"Find empty", s.Find(""), -1},
        {"Find null", s.Find(nullptr), -1},
        {"Find from -5", s.Find("a", -5), 0},
        {"Find from length", s.Find("a", 6), -1},
        {"FindNoCase BC", s.FindNoCase("BC", 2), 4},
        {"FindChar c", s.FindChar('c'), 2},
        {"FindChar c range", s.FindChar('c', 3, 2), -1},
        {"FindCharNoCase B", s.FindCharNoCase('B', 2), 4},
        {"FindOneOf cb", s.FindOneOf("cb"), 1},
        {"FindOneOf CB nocase", s.FindOneOf("CB", 2, -1, false), 2},
        {"FindOneOf CB case", s.FindOneOf("CB"), -1},
        {"FindAllExcept a", s.FindAllExcept('a'), 1},
        {"FindFirstNotOf ab", s.FindFirstNotOf("ab"), 2},
        {"FindFirstNotOf empty set", s.FindFirstNotOf("", 3), 3},
        {"FindFirstNotOf all", s.FindFirstNotOf("abc"), -1},
        {"ReverseFind a", s.ReverseFind('a'), 3},
        {"ReverseFind a at 2", s.ReverseFind('a', 2), 0},
        {"ReverseFind index out", s.ReverseFind('a', 6), -1},
        {"ReverseFindAny", s.ReverseFindAny(-1, 2, 'x', 'b'), 4},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

    const SString path("a\\b/c");
    EXPECT_EQ(path.ReverseFindOneOf("/\\"), 3);
    // The answer is not the rightmost hit of the set: '/' stands further right, at 3, but the set
    // names the backslash first.
    EXPECT_EQ(path.ReverseFindOneOf("\\/"), 1) << "the first character of the set that occurs wins";
    // With false a tab counts as blank and is skipped; with true the search stops at it. When
    // nothing but blanks is left the answer is the length, 3, and not -1 as in the searches above.
    EXPECT_EQ(SString("  \tx").FindNonBlank(false), 3);
    EXPECT_EQ(SString("  \tx").FindNonBlank(true), 2);
    EXPECT_EQ(SString("   ").FindNonBlank(false), 3);
}

TEST(SString, FindOutsideQuotes)
{
    struct Case {
        const char* text;
        const char* find;
        int index;
        int want;
    };
    // The last row finds the 'x' of "xy" at 10: the one at 5 lies between quotes and is passed
    // over, and FindOut does not ask for a whole name. In the second row the search starts on the
    // opening quote at 1, so the quoted 'a' is skipped too.
    const Case cases[] = {
        {"\"b\" b", "b", 0, 4},
        {"a\"a\"a", "a", 1, 4},
        {"ab", "b", 2, -1},
        {"ab", "", 0, -1},
        {"x = \"x\" + xy + x", "x", 1, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SString(c.text).FindOut(c.find, c.index, '"'), c.want) << "input: " << c.text;

    // FindVariable wants a whole name: not followed by a letter, digit or '_'.
    EXPECT_EQ(SString("xy x_ x1 x").FindVariable("x", 0, '"'), 9);
    EXPECT_EQ(SString("\"x\" x+1").FindVariable("x", 0, '"'), 4);
    // The character before a match is not looked at: the second 'x' of "xx" counts although a
    // letter stands in front of it.
    EXPECT_EQ(SString("xx").FindVariable("x", 0, '"'), 1);
    EXPECT_EQ(SString("xy").FindVariable("x", 0, '"'), -1);
}

TEST(SString, Comparison)
{
    const SString a("abc");
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE(a != "abd");
    EXPECT_TRUE(a < "abd");
    EXPECT_TRUE(a > "ab");
    EXPECT_TRUE(a >= "abc");
    EXPECT_TRUE(SString("\x80") > "z") << "bytes compare unsigned";
    // With true case matters, and 'a' (0x61) is above 'A' (0x41); with false the two texts are
    // equal.
    EXPECT_EQ(a.Compare("ABC", true), 1);
    EXPECT_EQ(a.Compare("ABC", false), 0);
    EXPECT_EQ(a.CompareNoCase("ABD"), -1);
    // A null argument sorts below a string that has text.
    EXPECT_EQ(a.CompareNoCase(nullptr), 1);
    // Only ASCII letters fold: e acute and E acute stay different.
    EXPECT_NE(SString("\xE9").CompareNoCase("\xC9"), 0);
    // These two differ by 0x20, just as upper and lower case letters do, so folding by that bit
    // without checking for a letter would make them equal.
    EXPECT_EQ(SString("[").CompareNoCase("{"), -1) << "'[' (0x5B) stays below '{' (0x7B)";
    // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so folding to upper case instead would turn
    // this order round.
    EXPECT_EQ(SString("_").CompareNoCase("a"), -1) << "C locale folds to lower case: '_' < 'a'";
}

TEST(SString, CharacterAccess)
{
    SString s("aBc\xE9");
    EXPECT_EQ(s.GetAt(1), 'B');
    // Index 4 is the length. There and at a negative index the answer is 0, which looks the same
    // as a NUL inside the text.
    EXPECT_EQ(s.GetAt(4), 0);
    EXPECT_EQ(s.GetAt(-1), 0);
    EXPECT_EQ(s.GetValueAt(3), 0xE9);
    EXPECT_EQ(s.GetFirstChar(), 'a');
    // The result is an int so that -1 can mean empty while byte 0xFF still reads as 255; a signed
    // char would confuse the two.
    EXPECT_EQ(SString("").GetFirstChar(), -1);
    EXPECT_EQ(SString("\xFF").GetFirstChar(), 255);
    EXPECT_TRUE(s.IsVowelAt(0));
    EXPECT_FALSE(s.IsVowelAt(1));
    EXPECT_TRUE(s.IsConsonantAt(1));
    EXPECT_FALSE(s.IsConsonantAt(3)) << "an accented letter is not an ASCII consonant";
    EXPECT_FALSE(s.IsVowelAt(9));
    // 'y' counts as a vowel.
    EXPECT_TRUE(SString("y").IsVowelAt(0));
    // The setters answer the character as it now stands, or 0 when the index is outside the text.
    EXPECT_EQ(s.SetUpperAt(0), 'A');
    EXPECT_EQ(s.SetLowerAt(1), 'b');
    EXPECT_EQ(s.SetUpperAt(3), '\xE9') << "C locale: non-ASCII bytes have no case";
    EXPECT_EQ(s.SetUpperAt(7), 0);
    s.SwapAt(0, 2);
    EXPECT_EQ(Str(s), "cbA\xE9");
    // Index 4 is the terminator. Swapping it to the front would leave a string that ends at once,
    // so the call changes nothing.
    s.SwapAt(0, 4);
    EXPECT_EQ(Str(s), "cbA\xE9");
    s.SetValueAt(1, 0x41);
    EXPECT_EQ(Str(s), "cAA\xE9");
}

// The index rules differ from one operation to the next. At the length, Insert and ReplaceRange
// append while SetSub does nothing; past the length, Insert, InsertChar and ReplaceRange do
// nothing. Delete takes a start and a count, SetSub a start and an end that is not included.
TEST(SString, Editing)
{
    // Replacement goes on behind the text it has put in: "a" to "aa" in "aaa" gives 3 matches and
    // comes to an end. A match must lie wholly in the range, so "aa" in the first 3 characters of
    // "aaaa" counts once. ReplaceChar by 0 reports both dots replaced, but the string then ends at
    // the first NUL and reads "a". RemoveTitleNumber leaves "12" and "12. " alone, since no title
    // would remain.
    const EditCase cases[] = {
        {"Delete(2,-1)", "abcdef", [](SString& s) { return s.Delete(2, -1); }, "ab", 4},
        {"Delete(-2,2)", "abcdef", [](SString& s) { return s.Delete(-2, 2); }, "cdef", 2},
        {"Delete(6,1)", "abcdef", [](SString& s) { return s.Delete(6, 1); }, "abcdef", 0},
        {"Delete(4,99)", "abcdef", [](SString& s) { return s.Delete(4, 99); }, "abcd", 2},
        {"Insert at 1 twice", "abc", [](SString& s) { s.Insert("xy", 1, 2); return 0; }, "axyxybc", 0},
        {"Insert append", "abc", [](SString& s) { s.Insert("x", -1); return 0; }, "abcx", 0},
        {"Insert at length", "abc", [](SString& s) { s.Insert("x", 3); return 0; }, "abcx", 0},
        {"Insert beyond", "abc", [](SString& s) { s.Insert("x", 4); return 0; }, "abc", 0},
        {"Insert count 0", "abc", [](SString& s) { s.Insert("x", 0, 0); return 0; }, "abc", 0},
        {"InsertChar 3", "ab", [](SString& s) { s.InsertChar('-', 1, 3); return 0; }, "a---b", 0},
        {"InsertChar beyond", "ab", [](SString& s) { s.InsertChar('-', 5, 1); return 0; }, "ab", 0},
        {"ReplaceRange grow", "abcdef", [](SString& s) { s.ReplaceRange(1, 2, "XYZW"); return 0; }, "aXYZWdef", 0},
        {"ReplaceRange to end", "abcdef", [](SString& s) { s.ReplaceRange(2, -1, "X"); return 0; }, "abX", 0},
        {"ReplaceRange append", "abc", [](SString& s) { s.ReplaceRange(3, 5, "X"); return 0; }, "abcX", 0},
        {"ReplaceRange beyond", "abc", [](SString& s) { s.ReplaceRange(4, 1, "X"); return 0; }, "abc", 0},
        {"SetSub(2,100)", "abcdef", [](SString& s) { s.SetSub(2, 100, "X"); return 0; }, "abX", 0},
        {"SetSub(-1,1)", "abcdef", [](SString& s) { s.SetSub(-1, 1, "XY"); return 0; }, "XYbcdef", 0},
        {"SetSub end<=start", "abc", [](SString& s) { s.SetSub(2, 2, "X"); return 0; }, "abc", 0},
        {"SetSub at length", "abc", [](SString& s) { s.SetSub(3, 4, "X"); return 0; }, "abc", 0},
        {"Replace a->aa", "aaa", [](SString& s) { return s.Replace("a", "aa", 0, -1, true); }, "aaaaaa", 3},
        {"Replace nocase", "aAb", [](SString& s) { return s.Replace("A", "-", 0, -1, false); }, "--b", 2},
        {"Replace in range", "abababab", [](SString& s) { return s.Replace("ab", "X", 2, 4, true); }, "abXXab", 2},
        {"Replace shrinking range end", "aaaa", [](SString& s) { return s.Replace("aa", "", 0, 3, true); }, "aa", 1},
        {"Replace empty old", "abc", [](SString& s) { return s.Replace("", "x", 0, -1, true); }, "abc", 0},
        {"ReplaceChar", "a.b.c", [](SString& s) { return s.ReplaceChar('.', '/', 0, -1); }, "a/b/c", 2},
        {"ReplaceChar range", "a.b.c", [](SString& s) { return s.ReplaceChar('.', '/', 2, -1); }, "a.b/c", 1},
        {"ReplaceChar by 0", "a.b.c", [](SString& s) { return s.ReplaceChar('.', 0, 0, -1); }, "a", 2},
        {"RemoveSpaces", "a b\tc d", [](SString& s) { s.RemoveSpaces(false); return 0; }, "ab\tcd", 0},
        {"RemoveSpaces tabs", "a b\tc d", [](SString& s) { s.RemoveSpaces(true); return 0; }, "abcd", 0},
        {"Reverse even", "abcd", [](SString& s) { s.Reverse(); return 0; }, "dcba", 0},
        {"Reverse odd", "abc", [](SString& s) { s.Reverse(); return 0; }, "cba", 0},
        {"Reverse empty", "", [](SString& s) { s.Reverse(); return 0; }, "", 0},
        {"SetUpper", "ab\xE9z1", [](SString& s) { s.SetUpper(); return 0; }, "AB\xE9Z1", 0},
        {"SetLower", "AB\xC9Z1", [](SString& s) { s.SetLower(); return 0; }, "ab\xC9z1", 0},
        {"RemoveTitleNumber 12.", "12. Title", [](SString& s) { s.RemoveTitleNumber(); return 0; }, "Title", 0},
        {"RemoveTitleNumber 3 -", "3 - Title", [](SString& s) { s.RemoveTitleNumber(); return 0; }, "Title", 0},
        {"RemoveTitleNumber 1)", "1) x", [](SString& s) { s.RemoveTitleNumber(); return 0; }, "x", 0},
        {"RemoveTitleNumber text", "Title", [](SString& s) { s.RemoveTitleNumber(); return 0; }, "Title", 0},
        {"RemoveTitleNumber only", "12", [](SString& s) { s.RemoveTitleNumber(); return 0; }, "12", 0},
        {"RemoveTitleNumber no rest", "12. ", [](SString& s) { s.RemoveTitleNumber(); return 0; }, "12. ", 0},
    };
    RunEditCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(SString, Trimming)
{
    // A count of -1 strips blanks and the result is how many went; a count of 0 or more cuts that
    // many characters of whatever kind and the result is 0. With true as the last argument a tab
    // is not a blank and stops the trim. The results of Trim fit the right end alone: " \tx y\t "
    // loses two on both sides and gives 2, while a blank string is used up from the left and gives
    // 0.
    const EditCase cases[] = {
        {"TrimLeft(-1)", "  \tx ", [](SString& s) { return s.TrimLeft(-1, false); }, "x ", 3},
        {"TrimLeft(2)", "abc", [](SString& s) { return s.TrimLeft(2, false); }, "c", 0},
        {"TrimLeft(9)", "abc", [](SString& s) { return s.TrimLeft(9, false); }, "", 0},
        {"TrimLeft spaces only", "\tx", [](SString& s) { return s.TrimLeft(-1, true); }, "\tx", 0},
        {"TrimLeft(0)", "  x", [](SString& s) { return s.TrimLeft(0, false); }, "  x", 0},
        {"TrimRight(-1)", "x \t ", [](SString& s) { return s.TrimRight(-1, false); }, "x", 3},
        {"TrimRight(2)", "abc", [](SString& s) { return s.TrimRight(2, false); }, "a", 0},
        {"TrimRight spaces only", "x \t", [](SString& s) { return s.TrimRight(-1, true); }, "x \t", 0},
        {"Trim", " \tx y\t ", [](SString& s) { return s.Trim(-1, -1, false); }, "x y", 2},
        {"Trim counts", "abcdef", [](SString& s) { return s.Trim(1, 2, false); }, "bcd", 0},
        {"Trim blanks only", " \t ", [](SString& s) { return s.Trim(-1, -1, false); }, "", 0},
    };
    RunEditCases(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(SString, FormatAndCopies)
{
    SString s;
    // %I64d and %S are the forms of the Microsoft run-time: a 64-bit integer, and wide text inside
    // a narrow format. The width 5 puts one space before 3.14.
    s.Format("%I64d|%S|%5.2f", -1234567890123LL, L"w\u00e9", 3.14159);
    EXPECT_EQ(Str(s), "-1234567890123|w\xE9| 3.14");
    // 301 characters and a terminator go past 256, so the result has to be measured or grown and
    // lands in 512.
    std::string big(300, 'z');
    s.Format("%s!", big.c_str());
    EXPECT_EQ(s.GetLength(), 301);
    EXPECT_EQ(s.GetCapacity(), 512);

    char* dup = SString("dup").Duplicate();
    EXPECT_STREQ(dup, "dup");
    // The duplicate belongs to the caller, who frees it with delete[].
    delete[] dup;
    EXPECT_EQ(Str(SString("a b\tc").GetNoSpaces(true)), "abc");
    EXPECT_EQ(Str(SString("aB").GetUpper()), "AB");
    EXPECT_EQ(Str(SString("aB").GetLower()), "ab");
    SString t("ab");
    t += 'c';
    // Append answers the string itself, so calls can be chained, and a null at the end of the
    // chain adds nothing.
    t.Append("d").Append(nullptr);
    EXPECT_EQ(Str(t), "abcd");
    EXPECT_EQ(Str(t + SString("e")), "abcde");
}

TEST(SString, LinesAndWords)
{
    // A carriage return starts a new line in this count, a lone line feed does not. A break at the
    // very end opens one more, empty line, and an empty text counts as one line.
    EXPECT_EQ(SString("a\nb").GetLineCount(), 1);
    EXPECT_EQ(SString("a\r\nb").GetLineCount(), 2);
    EXPECT_EQ(SString("").GetLineCount(), 1);
    EXPECT_EQ(SString("a\r\n").GetLineCount(), 2);

    struct LineCase {
        const char* text;
        int start;
        const char* want;
        int next;
    };
    // A line ends at either break character, and CR LF is taken as one break: "ab\r\ncd" goes on
    // at 4. LF CR is not such a pair, so "ab\n\rcd" goes on at 3, with the CR still to be read. A
    // start past the end gives an empty line and sets the next position to the length, 2.
    const LineCase lines[] = {
        {"ab\rcd", 0, "ab", 3},
        {"ab\r\ncd", 0, "ab", 4},
        {"ab\n\rcd", 0, "ab", 3},
        {"ab\r\ncd", 4, "cd", 6},
        {"ab", 5, "", 2},
        {"\r\n", 0, "", 2},
    };
    for (const LineCase& c : lines) {
        // No row wants -99, so an output that was not written fails the comparison.
        int next = -99;
        SString line = SString(c.text).ReadLine(c.start, &next);
        EXPECT_EQ(Str(line), c.want) << "ReadLine input: " << c.text << " from " << c.start;
        EXPECT_EQ(next, c.next) << "ReadLine input: " << c.text << " from " << c.start;
    }
    int untouched = -99;
    // A negative start is refused before the output is touched, so a caller's loop variable keeps
    // its old value.
    SString("ab").ReadLine(-1, &untouched);
    EXPECT_EQ(untouched, -99);

    struct LongestCase {
        const char* text;
        int want;
    };
    // A tab counts as one character and blanks at the end of a line count too, so "\tx " is 3
    // long. The break characters themselves are left out, and here a line feed alone also ends a
    // line.
    const LongestCase longest[] = {
        {"ab\r\nabcd\rx", 4}, {"", 0},        {"abc", 3},      {"\r\n\r\n", 0}, {"a\n\rabc", 3},
        {"ab\r\n", 2},        {"\tx \r\nab", 3}, {"a\n\nabcde", 5},
    };
    for (const LongestCase& c : longest)
        EXPECT_EQ(SString(c.text).GetMaxLineLength(), c.want) << "input: '" << c.text << "'";
    EXPECT_EQ(SString().GetMaxLineLength(), 0);

    struct WordCase {
        const char* text;
        int start;
        bool spaceAsWord;
        const char* want;
        int next;
    };
    // Blanks before the word are skipped and the next position is the end of the word: 2 + 5 = 7.
    // With spaceAsWord the blanks come back as a word of their own. Line breaks are skipped like
    // blanks. At the end the word is empty and the position is the length, but a start past the
    // end is handed back as it is, 9, where ReadLine would answer the length.
    const WordCase words[] = {
        {"  hello world", 0, false, "hello", 7},
        {"  hello world", 0, true, "  ", 2},
        {"  hello world", 7, false, "world", 13},
        {"hello\r\nworld", 5, false, "world", 12},
        {"ab  ", 2, false, "", 4},
        {"ab", 2, false, "", 2},
        {"ab", 9, false, "", 9},
    };
    for (const WordCase& c : words) {
        int next = -99;
        SString word = SString(c.text).ReadWord(c.start, &next, c.spaceAsWord);
        EXPECT_EQ(Str(word), c.want) << "ReadWord input: '" << c.text << "' from " << c.start;
        EXPECT_EQ(next, c.next) << "ReadWord input: '" << c.text << "' from " << c.start;
    }
}

TEST(SString, Align)
{
    // The expected texts show what kind does: 0 pads on the right, 2 on the left, 1 on both sides,
    // and 3 widens the gaps between words.
    struct Case {
        const char* text;
        int kind;
        int width;
        bool wrap;
        const char* want;
    };
    // Centring "the quick" in 12 leaves 3 spaces, 1 in front and 2 behind. Justifying gives the
    // extra space to the first gap, so "a b c d" in 8 becomes "a  b c d", and the last line is
    // padded, not stretched. A word longer than the width is cut at the width. Without wrap just
    // the first line is kept. A blank line becomes a full line of spaces.
    const Case cases[] = {
        {"the quick brown fox", 0, 10, true, "the quick \r\nbrown fox "},
        {"the quick brown fox", 3, 10, true, "the  quick\r\nbrown fox "},
        {"the quick brown fox", 2, 10, true, " the quick\r\n brown fox"},
        {"the quick brown fox", 1, 12, true, " the quick  \r\n brown fox  "},
        {"the quick brown fox", 0, 10, false, "the quick "},
        {"abcdefghij", 0, 4, true, "abcd\r\nefgh\r\nij  "},
        {"abcdefghij", 0, 4, false, "abcd"},
        {"a b c d e f", 3, 9, true, "a b c d e\r\nf        "},
        {"a b c d e f", 3, 8, true, "a  b c d\r\ne f     "},
        {"a b  c d e f", 3, 9, true, "a  b  c d\r\ne f      "},
        {"ab\r\n\r\n  cd  ", 2, 3, true, " ab\r\n   \r\n cd"},
        // Width 0 takes the longest line before tabs are expanded.
        {"a\tb", 0, 0, true, "a  \r\nb  "},
        {"abc de", 0, 3, true, "abc\r\nde "},
        {"abcdefghij", 3, 4, true, "abcd\r\nefgh\r\nij  "},
    };
    for (const Case& c : cases) {
        SString s(c.text);
        s.Align(c.kind, c.width, c.wrap);
        EXPECT_EQ(Str(s), c.want) << "input: '" << c.text << "' kind " << c.kind << " width " << c.width;
    }
    // Here width 0 finds a longest line of 0 as well, so there is no width to fill; the call must
    // still return and leave the text empty.
    SString empty("");
    empty.Align(0, 0, true);
    EXPECT_EQ(Str(empty), "");
}

TEST(SString, ReadTag)
{
    struct Case {
        const char* text;
        int start;
        const char* want;
        int next;
        bool isTag;
        bool isStart;
        bool isEnd;
    };
    // Blanks in front of a tag are skipped and runs inside it shrink to one, but the next position
    // counts the source: 2 + 13 = 15. A '>' between quotes does not close the tag. Plain text runs
    // up to the next '<' and keeps its last blank. A tag without its '>' gives an empty text, is
    // still reported as a tag, and moves the position to the end.
    const Case cases[] = {
        {"  <a  href=\"x\">text", 0, "<a href=\"x\">", 15, true, true, false},
        {"  <a  href=\"x\">text", 15, "text", 19, false, false, false},
        {"</b >", 0, "</b>", 5, true, false, true},
        {"<br/>", 0, "<br/>", 5, true, true, true},
        {"<a t=\"1>2\">x", 0, "<a t=\"1>2\">", 11, true, true, false},
        {"x y <b>", 0, "x y ", 4, false, false, false},
        {"<unclosed", 0, "", 9, true, true, false},
        {"   ", 0, "", 3, false, false, false},
    };
    for (const Case& c : cases) {
        int next = -1;
        // The flags start as the opposite of what is wanted, so one that ReadTag fails to set is
        // caught.
        bool isTag = !c.isTag, isStart = !c.isStart, isEnd = !c.isEnd;
        SString tag = SString(c.text).ReadTag(c.start, &next, &isTag, &isStart, &isEnd);
        EXPECT_EQ(Str(tag), c.want) << "input: " << c.text << " from " << c.start;
        EXPECT_EQ(next, c.next) << "input: " << c.text;
        EXPECT_EQ(isTag, c.isTag) << "input: " << c.text;
        // For plain text the start and end flags are not compared, so this test promises nothing
        // about them.
        if (c.isTag) {
            EXPECT_EQ(isStart, c.isStart) << "input: " << c.text;
            EXPECT_EQ(isEnd, c.isEnd) << "input: " << c.text;
        }
    }
    int next = 42;
    EXPECT_EQ(Str(SString("<a>").ReadTag(-1, &next)), "");
    EXPECT_EQ(next, 42);
    EXPECT_EQ(Str(SString("<a>").ReadTag(0)), "<a>") << "every output is optional";
}

namespace {

// Reads the performance counter as seconds. The starting point is arbitrary, so just the
// difference of two readings has a meaning.
double Seconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) / double(frequency.QuadPart);
}

}  // namespace

TEST(SString, ReplaceOfAMillionMatchesRunsInLinearTime)
{
    // Growing, shrinking and same-length replacements, each timed against a
    // plain loop that copies the text and the replacements. Only a gross
    // slowdown fails: a tail moved once per match is thousands of times
    // slower here, noise is not.
    const int kMatches = 1000000;
    // Two million characters in which "a" and "a." both occur exactly kMatches times, so one input
    // serves the three cases.
    std::string input;
    for (int i = 0; i < kMatches; ++i)
        input += "a.";
    struct Case {
        const char* from;
        const char* to;
        // The length wanted afterwards: "a." becomes "xyz." with 4 characters a match, nothing at
        // all, or "b." with 2.
        size_t length;
    };
    const Case cases[] = {{"a", "xyz", 4u * kMatches}, {"a.", "", 0}, {"a", "b", 2u * kMatches}};
    for (const Case& c : cases) {
        // The copy is made before the clock starts, so the time measured is that of the
        // replacement and not of the construction.
        SString text(input.c_str());
        double start = Seconds();
        EXPECT_EQ(text.Replace(c.from, c.to), kMatches) << c.from;
        double replace = Seconds() - start;
        EXPECT_EQ(size_t(text.GetLength()), c.length) << c.from;

        start = Seconds();
        std::string copy;
        size_t fromLength = strlen(c.from);
        for (size_t i = 0; i < input.size();) {
            if (input.compare(i, fromLength, c.from) == 0) {
                copy += c.to;
                i += fromLength;
            } else {
                // Where there is no match one character is copied and the index moves by one;
                // after a match it jumps over the searched text, so matches can't overlap.
                copy += input[i++];
            }
        }
        double loop = Seconds() - start;
        EXPECT_EQ(copy.size(), c.length);
        // The bound grows with the loop's own time, so it suits slow and fast machines alike; the
        // fixed hundredth of a second keeps a very short loop from making the limit too tight.
        EXPECT_LT(replace, 20 * loop + 0.01) << c.from << ": " << replace << " s against " << loop;
    }
    SString mixed("Aa-aA");
    EXPECT_EQ(mixed.Replace("a", "<>", 0, -1, false), 4);
    EXPECT_EQ(Str(mixed), "<><>-<><>");
    SString ranged("aaaa");
    // The range is measured in the source text: start 1 and count 2 cover the two middle letters,
    // and the growth to "bb" neither pushes the second one out nor draws the last one in.
    EXPECT_EQ(ranged.Replace("a", "bb", 1, 2), 2);
    EXPECT_EQ(Str(ranged), "abbbba");
}
