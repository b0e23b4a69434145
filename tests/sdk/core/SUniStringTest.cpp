// SUniString: the wide twins of the SString operations, with the places where
// they differ (whole-text FindChar, case-sensitive Compare, number texts that
// keep ".0").
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SUniString.h"

namespace {

// The length is taken from the string and not from a terminator, so a wrong length shows up as a
// wrong text. No buffer gives an empty text.
std::wstring W(const SUniString& s)
{
    return s.GetBuffer() ? std::wstring(s.GetBuffer(), size_t(s.GetLength())) : std::wstring();
}

std::string Narrow(const std::wstring& w)
{
    std::string out;
    for (wchar_t c : w) {
        if (c < 128) {
            out += char(c);
        } else {
            // The longest escape is a backslash, "u" and eight hex digits, eleven bytes with the
            // terminator.
            char hex[16];
            snprintf(hex, sizeof(hex), "\\u%04X", unsigned(c));
            out += hex;
        }
    }
    return out;
}

}  // namespace

TEST(SUniString, EditingAndSubstrings)
{
    struct Case {
        const char* name;
        const wchar_t* input;
        // Edits the string in place and returns what the method returned, or 0 where the row has
        // no result to check.
        std::function<int(SUniString&)> op;
        const wchar_t* want;
        int result;
    };
    // U+2020 and U+0920 both have the low byte 0x20, so a blank test on a cut-down character would
    // wrongly trim them. A length past the end is clipped: SetSub(2,100) on "abcdef" replaces
    // "cdef". Replace goes on behind the text it put in, so "a" to "aa" ends after three changes.
    // SetAt with 0 ends the text there but keeps the capacity.
    const Case cases[] = {
        {"Reverse even", L"abcd", [](SUniString& s) { s.Reverse(); return 0; }, L"dcba", 0},
        {"Reverse odd", L"abc", [](SUniString& s) { s.Reverse(); return 0; }, L"cba", 0},
        {"Reverse empty", L"", [](SUniString& s) { s.Reverse(); return 0; }, L"", 0},
        {"RemoveSpaces", L"a b c", [](SUniString& s) { s.RemoveSpaces(false); return 0; }, L"abc", 0},
        {"RemoveSpaces tabs", L"a\tb c", [](SUniString& s) { s.RemoveSpaces(true); return 0; }, L"abc", 0},
        {"RemoveSpaces keeps tabs", L"a\tb c", [](SUniString& s) { s.RemoveSpaces(false); return 0; }, L"a\tbc", 0},
        {"TrimRight blanks", L"x \t", [](SUniString& s) { return s.TrimRight(-1, false); }, L"x", 2},
        {"TrimRight U+2020", L"x\u2020", [](SUniString& s) { return s.TrimRight(-1, false); }, L"x\u2020", 0},
        {"TrimRight U+0920", L"x\u0920", [](SUniString& s) { return s.TrimRight(-1, false); }, L"x\u0920", 0},
        {"TrimLeft(2)", L"abc", [](SUniString& s) { return s.TrimLeft(2, false); }, L"c", 0},
        {"Trim", L" \tx ", [](SUniString& s) { return s.Trim(-1, -1, false); }, L"x", 2},
        {"ReplaceRange(2,100)", L"abcdef", [](SUniString& s) { s.ReplaceRange(2, 100, L"X"); return 0; }, L"abX", 0},
        {"SetSub(2,100)", L"abcdef", [](SUniString& s) { s.SetSub(2, 100, L"X"); return 0; }, L"abX", 0},
        {"SetSub grow", L"abcdef", [](SUniString& s) { s.SetSub(1, 2, L"XYZ"); return 0; }, L"aXYZcdef", 0},
        {"SetSub at length", L"abc", [](SUniString& s) { s.SetSub(3, 5, L"X"); return 0; }, L"abc", 0},
        {"Delete(2,-1)", L"abcdef", [](SUniString& s) { return s.Delete(2, -1); }, L"ab", 4},
        {"Insert twice", L"ac", [](SUniString& s) { s.Insert(L"b", 1, 2); return 0; }, L"abbc", 0},
        {"Insert beyond", L"ac", [](SUniString& s) { s.Insert(L"b", 3, 1); return 0; }, L"ac", 0},
        {"InsertChar append", L"ac", [](SUniString& s) { s.InsertChar(L'\u00e9', -1, 2); return 0; }, L"ac\u00e9\u00e9", 0},
        {"Replace a->aa", L"aaa", [](SUniString& s) { return s.Replace(L"a", L"aa"); }, L"aaaaaa", 3},
        {"Replace nocase", L"aAb", [](SUniString& s) { return s.Replace(L"A", L"-", 0, -1, false); }, L"--b", 2},
        {"SetUpper ASCII only", L"a\u00e9z", [](SUniString& s) { s.SetUpper(); return 0; }, L"A\u00e9Z", 0},
        {"SetLower", L"AZ\u00c9", [](SUniString& s) { s.SetLower(); return 0; }, L"az\u00c9", 0},
        {"AddQuotes", L"a", [](SUniString& s) { return int(s.AddQuotes(L'"')); }, L"\"a\"", 1},
        {"AddQuotes again", L"\"a\"", [](SUniString& s) { return int(s.AddQuotes(L'"')); }, L"\"a\"", 0},
        {"RemoveQuotes", L"'a'", [](SUniString& s) { return int(s.RemoveQuotes(L'\'')); }, L"a", 1},
        {"SetAt 0", L"abc", [](SUniString& s) { s.SetAt(1, 0); return s.GetCapacity(); }, L"a", 8},
    };
    for (const Case& c : cases) {
        SUniString s(c.input);
        int result = c.op(s);
        EXPECT_EQ(Narrow(W(s)), Narrow(c.want)) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }

    const SUniString s(L"abcdef");
    // A length past the end is cut to what is left, and a start at the end gives an empty text.
    EXPECT_EQ(W(s.Mid(2, 100)), L"cdef");
    EXPECT_EQ(W(s.Mid(6, 1)), L"");
    EXPECT_EQ(W(s.Left(-1)), L"");
    EXPECT_EQ(W(s.Right(2)), L"ef");
    // A negative start is moved to 0 and the length is kept, so two characters still come back.
    EXPECT_EQ(W(s.GetSub(-3, 2)), L"ab");
    // Without the separator LeftTo gives the whole text, while LeftPart gives an empty one.
    EXPECT_EQ(W(SUniString(L"a.b").LeftTo(L'/')), L"a.b");
    EXPECT_EQ(W(SUniString(L"a.b").LeftPart(L'/')), L"");
    EXPECT_EQ(W(SUniString(L"a.b").RightPart(L'.')), L"b");
    EXPECT_EQ(W(SUniString(L"aB").GetUpper()), L"AB");
    EXPECT_EQ(W(SUniString(L"a b").GetNoSpaces(false)), L"ab");
    EXPECT_EQ(W(SUniString(L"ab") + L"c"), L"abc");
}

TEST(SUniString, SearchAndCompare)
{
    const SUniString s(L"abcabc");
    EXPECT_EQ(s.FindChar(L'c'), 2);
    EXPECT_EQ(s.FindChar(L'z'), -1);
    // The search starts at index 2, so the match at 1 is passed over and the one at 4 is found.
    EXPECT_EQ(s.Find(L"bc", 2), 4);
    EXPECT_EQ(s.Find(L"bc", 0, -1, true), 3);
    EXPECT_EQ(s.Find(L"bc", 2, 3), -1);
    EXPECT_EQ(s.Find(L"a", 6), -1);
    EXPECT_EQ(s.Find(L""), -1);
    EXPECT_EQ(s.FindNoCase(L"CA"), 2);
    EXPECT_TRUE(s.IsEqual(L"abcabc"));
    EXPECT_FALSE(s.IsEqual(L"abcab"));
    EXPECT_EQ(s.Compare(L"ABCABC"), 1) << "the wide Compare is always case-sensitive";
    EXPECT_EQ(s.CompareNoCase(L"ABCABC"), 0);
    // Just ASCII letters are folded, so these two differ and 0xE9 is the greater.
    EXPECT_EQ(SUniString(L"\u00e9").CompareNoCase(L"\u00c9"), 1);
    EXPECT_EQ(SUniString(L"\u20ac").Compare(L"z"), 1) << "code units compare unsigned";
    // A string without a buffer and a null argument count as equal empty texts.
    EXPECT_EQ(SUniString().Compare(nullptr), 0);
    EXPECT_EQ(s.GetAt(9), 0);
    // The unit must come back as 65535; a sign-extended 16-bit value would give -1.
    EXPECT_EQ(SUniString(L"\uFFFF").GetValueAt(0), 0xFFFF);
}

TEST(SUniString, NumberTexts)
{
    // The constructor keeps ".0" on a whole number, whereas SetFloatValue with false drops it.
    EXPECT_EQ(W(SUniString(3.0)), L"3.0");
    EXPECT_EQ(W(SUniString(2.5)), L"2.5");
    EXPECT_EQ(W(SUniString(-42)), L"-42");
    SUniString s;
    EXPECT_EQ(W(s.SetFloatValue(false, 3.0)), L"3");
    EXPECT_EQ(W(s.SetFloatValue(false, 2.5)), L"2.5");
    // The lowest value is written as a subtraction because 9223372036854775808 does not fit in a
    // long long literal.
    EXPECT_EQ(W(s.SetIntValue(-9223372036854775807LL - 1)), L"-9223372036854775808");
    // Large doubles are never cut to an empty text.
    EXPECT_EQ(W(s.SetFloatValue(false, 1e20)), L"100000000000000000000");
    // 1e300 has 301 digits before the point, and ".0" makes 303.
    EXPECT_EQ(s.SetFloatValue(true, 1e300).GetLength(), 303);
    EXPECT_EQ(W(s.SetHexValue(4, 255, L"0x")), L"0x00FF");
    EXPECT_EQ(W(s.SetBinValue(5)), L"101");
    // "0A" gives 0 and not 10, while digits after "#" are read in full. In the binary text "1x1"
    // the "x" holds a place with the value 0, so 101 gives 5.
    EXPECT_EQ(SUniString(L"0A").GetHexValue(), 0u);
    EXPECT_EQ(SUniString(L"#1f").GetHexValue(), 31u);
    EXPECT_EQ(SUniString(L"1x1").GetBinValue(), 5u);
    EXPECT_EQ(SUniString(L" -12").ToInt64(), -12);
    EXPECT_DOUBLE_EQ(SUniString(L"2.5").ToFloat(), 2.5);
    EXPECT_EQ(SUniString().ToInt64(), 0);

    struct HexCase {
        const wchar_t* text;
        const wchar_t* prefix;
        bool caseSensitive;
        bool want;
    };
    // With a prefix given, the flag decides whether its case matters. With a null prefix "#" or
    // bare digits are accepted, blanks around them too, but "0123" is not.
    const HexCase hexes[] = {
        {L"0x1F", L"0x", true, true}, {L"0X1F", L"0x", true, false}, {L"0X1F", L"0x", false, true},
        {L"0123", nullptr, false, false}, {L"#FF", nullptr, false, true}, {L" 1F\t", nullptr, false, true},
    };
    for (const HexCase& c : hexes)
        EXPECT_EQ(SUniString(c.text).IsHexNumber(c.prefix, c.caseSensitive), c.want) << Narrow(c.text);

    struct TypeCase {
        const wchar_t* text;
        int want;
    };
    // The results are 4 for a quoted text, 3 for hex, 2 for a number with a point, 1 for a whole
    // number and 0 for the rest. A leading blank is enough to turn "-7" from 1 into 0.
    const TypeCase types[] = {{L"\"x\"", 4}, {L"0x1f", 3}, {L"1.5", 2}, {L"-7", 1}, {L" -7", 0}, {L"abc", 0}, {L"", 0}};
    for (const TypeCase& c : types) EXPECT_EQ(SUniString(c.text).GetValueType(L'"'), c.want) << Narrow(c.text);

    struct NumberCase {
        const wchar_t* text;
        bool number;
        bool isInt;
    };
    // A point needs digits after it but not before it. Blanks around "12" are accepted, while a
    // blank before a minus sign is not.
    const NumberCase numbers[] = {{L".5", true, false}, {L"5.", false, false}, {L" 12 ", true, true}, {L" -1", false, false}};
    for (const NumberCase& c : numbers) {
        EXPECT_EQ(SUniString(c.text).IsNumber(), c.number) << Narrow(c.text);
        EXPECT_EQ(SUniString(c.text).IsIntNumber(), c.isInt) << Narrow(c.text);
        EXPECT_EQ(SUniString(c.text).IsFloatNumber(), c.number && !c.isInt) << Narrow(c.text);
    }
}

TEST(SUniString, UserWordsAreNeverCopied)
{
    SUniString a(L"a");
    a.SetData(5);
    SUniString b(a);
    // A string built as a copy starts with its own word at 0. Copy and assignment replace the text
    // of an existing string and leave its word as it was.
    EXPECT_EQ(b.GetData(), 0);
    SUniString c(L"c");
    c.SetData(9);
    c.Copy(a);
    EXPECT_EQ(c.GetData(), 9);
    c = a;
    EXPECT_EQ(c.GetData(), 9);
}

TEST(SUniString, AttachAndResize)
{
    // The test does not delete this array: Attach hands it to the string. It has to come from
    // new[] and end with 0, because the length -1 asks for the text to be measured.
    wchar_t* buffer = new wchar_t[4]{L'a', L'b', L'c', 0};
    SUniString s;
    s.Attach(buffer, -1);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetCapacity(), 4);
    // Five units are needed, terminator included, and the attached array holds four, so a buffer
    // of 8 is made. The ten characters below need eleven units and get 16.
    s += L"d";
    EXPECT_EQ(s.GetCapacity(), 8);
    s.SetLength(L'-', 10);
    EXPECT_EQ(W(s), L"abcd------");
    EXPECT_EQ(s.GetCapacity(), 16);
    s.Resize(2, true);
    EXPECT_EQ(W(s), L"ab");
    EXPECT_EQ(s.GetCapacity(), 8);
    s.Attach(nullptr, -1);
    EXPECT_EQ(s.GetBuffer(), nullptr);
}
