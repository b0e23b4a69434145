// The script class String through its dispatcher.
#include <string.h>

#include <vector>

#include "PObjInt.h"
#include "PObjString.h"
#include "SStringParser.h"
#include "PObjectDefinition.h"
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

// Runs String members by name on short texts and compares both the text left behind and the result
// returned. Most tests are tables: a row gives a start text, a member, its arguments and the
// expected outcome, and the loop builds a fresh string for it through Text, calls the member and
// reads the string back through TextOf. Members that need other objects, such as out-parameters or
// arrays, have tests of their own that carry state from one call to the next. Tests of bad
// arguments set the check level right before the call, since the outcome depends on it.
class StringTest : public ValueClassTest {
protected:
    // The start text is stored straight into the object, not through a script member, so a row
    // depends on no member but the one it tests.
    PObject* Text(const char* text)
    {
        PObject* s = Make("String");
        static_cast<PObjString*>(s)->SetValue(text);
        return s;
    }
    std::string TextOf(PObject* s) { return static_cast<PObjString*>(s)->GetValue().GetBuffer(); }
};

// A member run on a text: the text it leaves and, for members with a
// result, the result (a number as its decimal digits).
struct EditCase {
    const char* text;
    const char* member;
    // Arguments left out at the end fall to the member's own defaults, which is why several rows
    // repeat a member with fewer of them.
    std::vector<Arg> args;
    const char* wantText;
    const char* wantResult;  // null: not looked at
};

TEST_F(StringTest, NewStringIsEmpty)
{
    PObject* s = Make("String");
    EXPECT_EQ(Call(s, "GetLength").i, 0);
    EXPECT_EQ(Call(s, "Get").s, "");
    EXPECT_EQ(Call(s, "Find", {"a"}).i, -1);
    // Index 0 is already outside an empty text, so the checks go off first; the reads then answer
    // an empty text and 0.
    SetChecks(0);
    Result r = Call(s, "GetAt", {0});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.s, "");
    EXPECT_EQ(Call(s, "GetValueAt", {5}).i, 0);
}

TEST_F(StringTest, EditsAndReadings)
{
    // Ranges run from a start up to, but not including, an end: GetSub 1, 3 of abcdef is bc. A
    // negative start counts as 0, so Delete -3, 2 removes ab. An omitted end differs by member:
    // GetSub gives an empty text, while Delete cuts to the end. Insert accepts the length itself
    // as a position and ignores anything beyond it. Replace doesn't search what it has just put
    // in, so aaa with a to aa gives six letters and a count of 3.
    const EditCase cases[] = {
        {"abc", "Insert", {"XY", 3}, "abcXY", nullptr},
        {"abc", "Insert", {"XY", 4}, "abc", nullptr},
        {"abc", "Insert", {"-", -1, 3}, "abc---", nullptr},
        {"abc", "Insert", {"-", 1, 0}, "abc", nullptr},
        {"abcdef", "GetSub", {1}, "abcdef", ""},
        {"abcdef", "GetSub", {1, 3}, "abcdef", "bc"},
        {"abcdef", "GetSub", {-5, 2}, "abcdef", "ab"},
        {"abcdef", "Mid", {1}, "abcdef", "bcdef"},
        {"abcdef", "Mid", {6}, "abcdef", ""},
        {"abcdef", "SetSub", {"XY", 1, 3}, "aXYdef", nullptr},
        {"abcdef", "SetSub", {"XYZW", 1, 2}, "aXYZWcdef", nullptr},
        {"abcdef", "SetSub", {"Z", 4, 99}, "abcdZ", nullptr},
        {"abcdef", "SetSub", {"Z", 2}, "abcdef", nullptr},
        {"abcdef", "Delete", {2}, "ab", nullptr},
        {"abcdef", "Delete", {-3, 2}, "cdef", nullptr},
        {"abcdef", "Delete", {6, 2}, "abcdef", nullptr},
        {"abcdef", "Left", {2}, "abcdef", "ab"},
        {"abcdef", "Right", {9}, "abcdef", "abcdef"},
        {"abcdef", "Right", {0}, "abcdef", ""},
        {"a=b=c", "LeftTo", {"="}, "a=b=c", "a"},
        {"abc", "LeftTo", {"="}, "abc", "abc"},
        {"abc", "LeftPart", {"="}, "abc", ""},
        {"a=b=c", "RightPart", {"="}, "a=b=c", "b=c"},
        {"aaa", "Replace", {"a", "aa"}, "aaaaaa", "3"},
        {"aXbxc", "Replace", {"x", "-", 0, -1, 0}, "a-b-c", "2"},
        {"xxxx", "Replace", {"x", "y", 1, 2}, "xyyx", "2"},
        {"abc", "Replace", {"", "y"}, "abc", "0"},
        {"abcd", "Reverse", {}, "dcba", nullptr},
        {"a b\tc", "RemoveSpaces", {}, "abc", nullptr},
        {"a b\tc", "RemoveSpaces", {0}, "ab\tc", nullptr},
        {"a b\tc", "GetNoSpaces", {0}, "a b\tc", "ab\tc"},
        {"12. Title", "RemoveTitleNumber", {}, "Title", nullptr},
        {"12Title", "RemoveTitleNumber", {}, "Title", nullptr},
        {"Chapter 1", "RemoveTitleNumber", {}, "Chapter 1", nullptr},
        {"12 -", "RemoveTitleNumber", {}, "12 -", nullptr},
        {"3 - Title", "RemoveTitleNumber", {}, "Title", nullptr},
        {"1a", "RemoveTitleNumber", {}, "a", nullptr},
        {" \tab \t", "Trim", {}, "ab", nullptr},
        {"abcdef", "Trim", {1, 2}, "bcd", nullptr},
        {"  ab  ", "TrimLeft", {}, "ab  ", nullptr},
        {"abc", "TrimLeft", {5}, "", nullptr},
        {"  ab  ", "TrimRight", {0}, "  ab  ", nullptr},
        {"aBc", "SetUpper", {}, "ABC", nullptr},
        {"A\xC9z", "GetLower", {}, "A\xC9z", "a\xC9z"},
        {"ab", "SetAndGet", {"xy"}, "xy", "xy"},
        {"ab", "AddAndGet", {"cd"}, "abcd", "abcd"},
        {"ab", "SetLength", {4}, std::string("ab\0\0", 4).c_str(), nullptr},
        {"ab", "SetLength", {-3}, "", nullptr},
        {"ab", "SetLength", {2147483647}, "ab", nullptr},
        {"abc", "SetValueAt", {1, 0}, "a", nullptr},
        {"abc", "SetValueAt", {1, 0x141}, "aAc", nullptr},
        {"abc", "SetAt", {2, "Zq"}, "abZ", nullptr},
        {"\xC9\xE9\xFF", "RemoveAccents", {0, 1}, "E\xE9\xFF", nullptr},
        {"\xC9\xE9\xFF", "RemoveAccents", {}, "Eey", nullptr},
    };
    for (const EditCase& c : cases) {
        PObject* s = Text(c.text);
        Result r = Call(s, c.member, c.args);
        EXPECT_TRUE(r.ok) << c.member << " on '" << c.text << "'";
        EXPECT_EQ(TextOf(s), c.wantText) << c.member << " on '" << c.text << "'";
        if (!c.wantResult)
            continue;
        // A member answers either a text or a number; textSet tells which, so one string column
        // can hold both, such as bc for GetSub and 3 for Replace.
        std::string got = r.textSet ? r.s : std::to_string(r.i);
        EXPECT_EQ(got, c.wantResult) << c.member << " on '" << c.text << "'";
    }
}

TEST_F(StringTest, SearchesAndTests)
{
    // Most of these members must leave the text alone, so wantText repeats the start text; only
    // AddQuotes and a successful RemoveQuotes change it. FindOut passes over quoted stretches, so
    // in a"b"b it finds the b at 4, not the one at 2. FindVariable wants a whole word, so ab is
    // found at 4 in "abc ab" and not inside abc. Find fails for ab when limited to 2 from the
    // start, because the match would reach index 2.
    const EditCase cases[] = {
        {"xabcABC", "Find", {"ABC"}, "xabcABC", "4"},
        {"xabcABC", "Find", {"ABC", 0, -1, 0}, "xabcABC", "1"},
        {"xabcABC", "Find", {"abc", 2}, "xabcABC", "-1"},
        {"xabcABC", "Find", {"ab", 0, 2}, "xabcABC", "-1"},
        {"xabcABC", "Find", {"", 0}, "xabcABC", "-1"},
        {"a\"b\"b", "FindOut", {"b"}, "a\"b\"b", "4"},
        {"abc ab", "FindVariable", {"ab"}, "abc ab", "4"},
        {"hello", "FindOneOf", {"LO", 0, -1, 0}, "hello", "2"},
        {"hello", "FindOneOf", {"LO"}, "hello", "-1"},
        {"hello", "ReverseFind", {"l"}, "hello", "3"},
        {"hello", "ReverseFind", {"l", 2}, "hello", "2"},
        {"hello", "ReverseFindOneOf", {"eh"}, "hello", "1"},
        {"aaab", "FindAllExcept", {"a"}, "aaab", "3"},
        {"abc", "Compare", {"abd"}, "abc", "-1"},
        {"abc", "Compare", {"ABC"}, "abc", "1"},
        {"abc", "Compare", {"ABC", 0}, "abc", "0"},
        {"a*c?", "IsSimilar", {"abbbcd"}, "a*c?", "1"},
        {"a*c?", "IsSimilar", {"abbbc"}, "a*c?", "0"},
        {"\"q\"", "HasQuotes", {}, "\"q\"", "1"},
        {"q", "AddQuotes", {"'"}, "'q'", "1"},
        {"\"q\"", "RemoveQuotes", {}, "q", "1"},
        {"a\"q\"", "RemoveQuotes", {}, "a\"q\"", "0"},
        {"_ab1", "IsVariableName", {}, "_ab1", "1"},
        {"ab_", "IsVariableName", {}, "ab_", "0"},
        {"AB_1", "IsUpperVariableName", {}, "AB_1", "1"},
        {"ab", "IsLowerVariableName", {}, "ab", "1"},
        {"a:b", "IsFileName", {}, "a:b", "0"},
        {"192.168.0.255", "IsIP", {}, "192.168.0.255", "1"},
        {"192.168.0.256", "IsIP", {}, "192.168.0.256", "0"},
        {"1.2.3", "IsIP", {}, "1.2.3", "0"},
        {"a\r\nbcd\r\nef", "GetLineCount", {}, "a\r\nbcd\r\nef", "3"},
        {"a\r\nbcd\r\nef", "GetMaxLineLength", {}, "a\r\nbcd\r\nef", "3"},
    };
    for (const EditCase& c : cases) {
        PObject* s = Text(c.text);
        Result r = Call(s, c.member, c.args);
        EXPECT_TRUE(r.ok) << c.member << " on '" << c.text << "'";
        EXPECT_EQ(TextOf(s), c.wantText) << c.member << " on '" << c.text << "'";
        // Every row here expects a number, so the result is compared without a null test.
        EXPECT_EQ(std::to_string(r.i), c.wantResult) << c.member << " on '" << c.text << "'";
    }
}

TEST_F(StringTest, EncodingsAndEscapes)
{
    // A plus sign stays a plus in FromUrl with either argument. An empty prefix for ToHexString
    // falls back to the percent sign, and FromHexString keeps a prefix that no hex digits follow,
    // as in #zz. ToHtml leaves the single quote alone by default; the arguments 1, 0 turn that
    // round, so the single quote is converted and the double quote kept. FromHtml matches entity
    // names in either case.
    const EditCase cases[] = {
        {"a b&", "ToUrl", {}, "a%20b%26", nullptr},
        {"a b", "ToUrl", {1}, "a%20b", nullptr},
        {"a+b%41", "FromUrl", {}, "a+bA", nullptr},
        {"a+b%41", "FromUrl", {1}, "a+bA", nullptr},
        {"ab%4", "FromUrl", {}, "ab", nullptr},  // a cut escape ends the text
        {"ab%", "FromUrl", {}, "ab", nullptr},
        {"\xE9<", "ToHtmlEntities", {}, "&#233;&lt;", nullptr},
        {"<'\">&", "ToHtml", {}, "&lt;'&quot;&gt;&amp;", nullptr},
        {"'\"", "ToHtml", {1, 0}, "&#039;\"", nullptr},
        {"&LT;&#039;&quot;&amp;", "FromHtml", {1, 0}, "<'&quot;&", nullptr},
        {"a\r\nb", "ToBR", {}, "a<br>b", nullptr},
        {"a<BR>b", "FromBR", {}, "a\r\nb", nullptr},
        {"A\xFF", "ToHexString", {}, "%41%FF", nullptr},
        {"A", "ToHexString", {""}, "%41", nullptr},
        {"A", "ToHexString", {"#"}, "#41", nullptr},
        {"#41#zz", "FromHexString", {"#"}, "A#zz", nullptr},
    };
    for (const EditCase& c : cases) {
        PObject* s = Text(c.text);
        EXPECT_TRUE(Call(s, c.member, c.args).ok) << c.member << " on '" << c.text << "'";
        EXPECT_EQ(TextOf(s), c.wantText) << c.member << " on '" << c.text << "'";
    }
}

TEST_F(StringTest, PackingsRoundTrip)
{
    // The empty text and a single byte are the shortest inputs; the last text adds bytes from 0x80
    // up, which a signed char would make negative.
    const char* texts[] = {"", "a", "Hello, world", "\x01\x80\xFF binary \x7F"};
    const char* pairs[][2] = {{"ToBase64", "FromBase64"}, {"ToBase128", "FromBase128"}};
    for (const char* text : texts) {
        for (const auto& pair : pairs) {
            PObject* s = Text(text);
            Call(s, pair[0]);
            if (pair[0][8] == '2') {  // Base128 ends with its mark 0xFF
                EXPECT_EQ((unsigned char)TextOf(s).back(), 0xFF) << pair[0] << " '" << text << "'";
            }
            // Unpacking works on the string just packed, so the two calls must stay in this order
            // on the same object.
            Call(s, pair[1]);
            EXPECT_EQ(TextOf(s), text) << pair[0] << " and back";
        }
    }
    // A round trip would also pass if both directions shared one mistake, so a known result pins
    // the format: two bytes fill three characters, and one = pads the group to four.
    PObject* s = Text("ab");
    Call(s, "ToBase64");
    EXPECT_EQ(TextOf(s), "YWI=");
}

TEST_F(StringTest, NumberTexts)
{
    // The long negative integer is 2^53 + 1 in size, which a double can't hold, so it shows that
    // SetIntValue keeps whole 64-bit values. GetIntValue stops at the first character that doesn't
    // fit, but GetHexValue gives 0 for 1G as a whole. GetBinValue counts a digit other than 1 as a
    // 0 bit: 1012 is 8 + 0 + 2 + 0 = 10. Sixteen F digits fill all 64 bits and read as -1.
    const EditCase cases[] = {
        {"", "SetHexValue", {255}, "FF", nullptr},
        {"", "SetHexValue", {255, 4}, "00FF", nullptr},
        {"", "SetHexValue", {-1, 0}, "FFFFFFFFFFFFFFFF", nullptr},
        {"", "SetBinValue", {5}, "101", nullptr},
        {"", "SetBinValue", {0}, "0", nullptr},
        {"", "SetRomanValue", {1994}, "MCMXCIV", nullptr},
        {"", "SetRomanValue", {0}, "", nullptr},
        {"", "SetIntValue", {-9007199254740993LL}, "-9007199254740993", nullptr},
        {"", "SetFloatValue", {3.0}, "3", nullptr},
        {"", "SetFloatValue", {-2.5}, "-2.5", nullptr},
        {" -42xyz", "GetIntValue", {}, " -42xyz", "-42"},
        {"abc", "GetIntValue", {}, "abc", "0"},
        {"0x1f", "GetHexValue", {}, "0x1f", "31"},
        {"#FFFFFFFFFFFFFFFF", "GetHexValue", {}, "#FFFFFFFFFFFFFFFF", "-1"},
        {"1G", "GetHexValue", {}, "1G", "0"},
        {"1012", "GetBinValue", {}, "1012", "10"},
        {"mcmxciv", "GetRomanValue", {}, "mcmxciv", "1994"},
    };
    for (const EditCase& c : cases) {
        PObject* s = Text(c.text);
        Result r = Call(s, c.member, c.args);
        EXPECT_TRUE(r.ok) << c.member << " on '" << c.text << "'";
        EXPECT_EQ(TextOf(s), c.wantText) << c.member << " on '" << c.text << "'";
        if (c.wantResult) {
            EXPECT_EQ(std::to_string(r.i), c.wantResult) << c.member << " on '" << c.text << "'";
        }
    }
    // A float comes back in the field f, not i, so it can't share the table above; -15 is exact in
    // binary and can be compared directly.
    PObject* s = Text("-1.5e1");
    EXPECT_EQ(Call(s, "GetFloatValue").f, -15.0);
}

TEST_F(StringTest, NumberAndValueKindTests)
{
    // IsHexNumber takes a prefix and a flag that makes the prefix's case count: 0X1A passes with
    // 0x alone and fails with 0x, 1. Seventeen digits are refused, as 64 bits hold sixteen. Spaces
    // around a number are accepted, but a prefix with no digits is not. GetValueType sees a string
    // only if the quote doesn't occur again inside.
    struct Case {
        const char* text;
        const char* member;
        std::vector<Arg> args;
        int64_t want;
    } cases[] = {
        {"0X1f", "GetValueType", {}, VAL_HEX},
        {"-1.5", "GetValueType", {}, VAL_FLOAT},
        {" 42 ", "GetValueType", {}, VAL_INT},
        {"\"a\"", "GetValueType", {}, VAL_STR},
        {"\"a\"b\"", "GetValueType", {}, VAL_NONE},
        {"'a'", "GetValueType", {"'"}, VAL_STR},
        {"", "GetValueType", {}, VAL_NONE},
        {"1A2B", "IsHexNumber", {}, 1},
        {"0x1A", "IsHexNumber", {}, 0},
        {"0x1A", "IsHexNumber", {"0x"}, 1},
        {"0x1A", "IsHexNumber", {"0x", 1}, 1},
        {"0X1A", "IsHexNumber", {"0x", 1}, 0},
        {"0X1A", "IsHexNumber", {"0x"}, 1},
        {"12345678901234567", "IsHexNumber", {}, 0},
        {" 0x ", "IsHexNumber", {"0x"}, 0},
        {"  ff\t", "IsHexNumber", {}, 1},
        {"#ff", "IsHexNumber", {"#"}, 1},
        {" 12.5 ", "IsNumber", {}, 1},
        {"-.5", "IsNumber", {}, 1},
        {" -1", "IsNumber", {}, 0},
        {"1-2", "IsNumber", {}, 0},
        {"12.", "IsNumber", {}, 0},
        {"12", "IsIntNumber", {}, 1},
        {"1.2", "IsIntNumber", {}, 0},
        {"1.2", "IsFloatNumber", {}, 1},
    };
    for (const Case& c : cases) {
        PObject* s = Text(c.text);
        EXPECT_EQ(Call(s, c.member, c.args).i, c.want) << c.member << " on '" << c.text << "'";
    }
}

TEST_F(StringTest, Digests)
{
    PObject* s = Text("123456789");
    // The standard check value of CRC-32, 0xCBF43926. It is above 2^31 - 1, so the result must
    // arrive unsigned rather than as a negative number.
    EXPECT_EQ(Call(s, "CalculateCRC32").i, 3421780262LL);
    s = Text("abc");
    EXPECT_EQ(Call(s, "CalculateMD5").s, "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Call(s, "CalculateSHA1").s, "A9993E364706816ABA3E25717850C26C9CD0D89D");
    s = Text("");
    EXPECT_EQ(Call(s, "CalculateCRC32").i, 0);
    EXPECT_EQ(Call(s, "CalculateMD5").s, "D41D8CD98F00B204E9800998ECF8427E");
}

TEST_F(StringTest, UserDataKeepsTheLow32BitsSigned)
{
    PObject* s = Text("x");
    // All 32 low bits are set, which reads as -1 in a signed 32-bit value; in the second value bit
    // 32 is dropped and 5 remains.
    Call(s, "SetData", {0xFFFFFFFFLL});
    EXPECT_EQ(Call(s, "GetData").i, -1);
    Call(s, "SetData", {0x100000005LL});
    EXPECT_EQ(Call(s, "GetData").i, 5);
}

TEST_F(StringTest, CharacterClassesAt)
{
    struct Case {
        const char* member;
        const char* text;  // one expected bit per character of "aZ5e_\xE9"
    } cases[] = {
        {"IsUpperAt", "010000"}, {"IsLowerAt", "100100"}, {"IsAlphaAt", "110100"},
        {"IsDigitAt", "001000"}, {"IsVowelAt", "100100"}, {"IsConsonantAt", "010000"},
    };
    // The underscore and the byte 0xE9 belong to none of the classes, so their last two columns
    // are 0 in each row.
    PObject* s = Text("aZ5e_\xE9");
    for (const Case& c : cases) {
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(Call(s, c.member, {i}).i, c.text[i] - '0') << c.member << " at " << i;
    }
    // The byte reads as 233, not as the negative number a signed char would give.
    EXPECT_EQ(Call(s, "GetValueAt", {5}).i, 0xE9);
    EXPECT_EQ(Call(s, "GetAt", {1}).s, "Z");
}

TEST_F(StringTest, IndexCheckOfTheDiagnosticBuild)
{
    const char* members[] = {"SetAt", "SetValueAt", "GetAt", "GetValueAt", "IsUpperAt",
                             "IsLowerAt", "IsAlphaAt", "IsDigitAt", "IsVowelAt", "IsConsonantAt"};
    for (const char* member : members) {
        // The text abc has indexes 0 to 2, so -1 and 3 are the nearest misses on either side.
        for (int64_t index : {-1LL, 3LL, 0x100000000LL}) {
            PObject* s = Text("abc");
            std::vector<Arg> args = {(long long)index};
            // The two setters need a value to write after the index; the other members take the
            // index alone.
            if (strcmp(member, "SetAt") == 0)
                args.push_back("x");
            if (strcmp(member, "SetValueAt") == 0)
                args.push_back(65);
            // Set again on every pass, because the end of the previous pass switched the index
            // check off.
            SetChecks(31);
            Result r = Call(s, member, args);
            if (index == 0x100000000LL) {
                // Only the low 32 bits count: index 0 is inside the text.
                EXPECT_TRUE(r.ok) << member << " at " << index;
                // The rest of the loop expects an untouched text, but at index 0 SetAt and
                // SetValueAt have really written.
                continue;
            }
#if MIVOKA_DIAGNOSTIC
            EXPECT_CALL_ERROR(r, 3011);
            EXPECT_EQ(LastErrorArgument(), 0) << member;
            EXPECT_EQ(LastErrorText(), "Parameter not valid") << member;
#else
            EXPECT_TRUE(r.ok) << member << " at " << index;
#endif
            EXPECT_EQ(TextOf(s), "abc") << member << " at " << index;
            // Bit 16 is the index check. Without it, an outside index is ignored in both builds:
            // setters change nothing, and getters answer 0 or an empty text.
            SetChecks(31 & ~16);
            r = Call(s, member, args);
            EXPECT_TRUE(r.ok) << member << " at " << index << " with the check off";
            EXPECT_EQ(TextOf(s), "abc") << member << " at " << index << " with the check off";
            EXPECT_EQ(r.i, 0) << member << " at " << index << " with the check off";
            EXPECT_EQ(r.s, "") << member << " at " << index << " with the check off";
        }
    }
}

TEST_F(StringTest, ReadTagWalksTagsAndTexts)
{
    // The > inside the quotes must not end the tag. The tag covers 2 to 15, the text 16 to 19 and
    // the closing tag 20 to 23, so the last next index is 24, the length.
    PObject* s = Text("  <a href=\"x>y\">text</a>");
    PObject* outs[4];
    for (PObject*& out : outs)
        out = Make("Integer");
    auto value = [&](int i) { return static_cast<PObjInt*>(outs[i])->GetValue(); };

    // The out-parameters receive, in order, the next index, whether the piece is a tag, whether it
    // starts one and whether it ends one.
    Result r = Call(s, "ReadTag", {0, outs[0], outs[1], outs[2], outs[3]});
    EXPECT_EQ(r.s, "<a href=\"x>y\">");
    EXPECT_EQ(value(1), 1);
    EXPECT_EQ(value(2), 1);
    EXPECT_EQ(value(3), 0);
    // The next index goes in as a plain number, so the same object can receive the new one.
    r = Call(s, "ReadTag", {(long long)value(0), outs[0], outs[1], outs[2], outs[3]});
    EXPECT_EQ(r.s, "text");
    EXPECT_EQ(value(1), 0);
    r = Call(s, "ReadTag", {(long long)value(0), outs[0], outs[1], outs[2], outs[3]});
    EXPECT_EQ(r.s, "</a>");
    EXPECT_EQ(value(3), 1);
    EXPECT_EQ(value(0), 24);

    s = Text("<br/><b");
    r = Call(s, "ReadTag", {0, outs[0], outs[1], outs[2], outs[3]});
    EXPECT_EQ(r.s, "<br/>");
    EXPECT_EQ(value(2), 1) << "br/ starts";
    EXPECT_EQ(value(3), 1) << "br/ also ends";
    // The unclosed <b gives no text but is still reported as a tag. The last two out-parameters
    // may be left out.
    r = Call(s, "ReadTag", {(long long)value(0), outs[0], outs[1]});
    EXPECT_EQ(r.s, "") << "a tag never closed";
    EXPECT_EQ(value(1), 1);
    EXPECT_EQ(Call(s, "ReadTag", {-1}).s, "");
}

TEST_F(StringTest, ReadWordAndReadLineGiveTheNextIndex)
{
    PObject* next = Make("Integer");
    PObject* asText = Make("String");
    // Indexes: one is 0 to 2, the spaces 3 and 4, two 5 to 7, the line break 8 and 9, three 10 to
    // 14.
    PObject* s = Text("one  two\r\nthree");
    EXPECT_EQ(Call(s, "ReadWord", {0, next}).s, "one");
    EXPECT_EQ(static_cast<PObjInt*>(next)->GetValue(), 3);
    // Starting on the spaces, ReadWord skips them and reads two; with the extra argument 1 below
    // it returns the spaces themselves and stops at 5.
    EXPECT_EQ(Call(s, "ReadWord", {3, next}).s, "two");
    EXPECT_EQ(static_cast<PObjInt*>(next)->GetValue(), 8);
    EXPECT_EQ(Call(s, "ReadWord", {3, asText, 1}).s, "  ");
    EXPECT_EQ(TextOf(asText), "5") << "a String out-parameter gets the decimal text";
    EXPECT_EQ(Call(s, "ReadWord", {-2, next}).s, "");
    // ReadLine leaves the break out of its result but steps over both of its characters, so the
    // next index is 10.
    EXPECT_EQ(Call(s, "ReadLine", {0, next}).s, "one  two");
    EXPECT_EQ(static_cast<PObjInt*>(next)->GetValue(), 10);
    EXPECT_EQ(Call(s, "ReadLine", {10, next}).s, "three");
    EXPECT_EQ(static_cast<PObjInt*>(next)->GetValue(), 15);
    EXPECT_TRUE(Call(s, "ReadLine", {4}).ok) << "no out-parameter";
}

TEST_F(StringTest, AlignmentsReflowTheText)
{
    // A width of 0 takes the longest line: with ab as the longest, the empty line becomes two
    // spaces. A word longer than the width is cut into pieces. AlignJustify widens the gaps from
    // the left, so "a b cc" gets its one missing space after a, and the last line is only padded.
    struct Case {
        const char* member;
        const char* text;
        int width;
        const char* want;
    } cases[] = {
        {"AlignLeft", "aa bb cc", 5, "aa bb\r\ncc   "},
        {"AlignRight", "aa bb cc", 5, "aa bb\r\n   cc"},
        {"AlignCenter", "aa bb cc", 5, "aa bb\r\n cc  "},
        {"AlignJustify", "a b cc dd", 7, "a  b cc\r\ndd     "},
        {"AlignLeft", "abcdefg", 3, "abc\r\ndef\r\ng  "},
        {"AlignRight", "ab\r\n\r\nc", 0, "ab\r\n  \r\n c"},
        {"AlignLeft", "\r\n", 0, "\r\n"},
    };
    for (const Case& c : cases) {
        PObject* s = Text(c.text);
        EXPECT_TRUE(Call(s, c.member, {c.width}).ok);
        EXPECT_EQ(TextOf(s), c.want) << c.member << " '" << c.text << "' width " << c.width;
    }
}

// Output a string cannot hold would end the program; the text stays as it is
// instead, as other edits past the limit leave it.
TEST_F(StringTest, AlignmentsBeyondTheLimitLeaveTheText)
{
    // With width 0 the long line sets the width to 40000, and padding some 40000 lines to it would
    // take about 1.6e9 characters, though the text itself has only 120000.
    std::string manyShortLinesAndOneLong;
    for (int i = 0; i < 40000; i++)
        manyShortLinesAndOneLong += "\r\n";
    manyShortLinesAndOneLong += std::string(40000, 'x');
    struct Case {
        const char* member;
        std::string text;
        int64_t width;
    } cases[] = {
        {"AlignLeft", "a\r\n\r\nb", 2000000000},
        {"AlignCenter", "a\tb", 2147483647},
        {"AlignRight", "ab", 0x17FFFFFFFLL},  // the low 32 bits: 2^31 - 1
        {"AlignJustify", manyShortLinesAndOneLong, 0},
    };
    for (const Case& c : cases) {
        PObject* s = Text(c.text.c_str());
        EXPECT_TRUE(Call(s, c.member, {(long long)c.width}).ok) << c.member << " width " << c.width;
        EXPECT_EQ(TextOf(s), c.text) << c.member << " width " << c.width;
    }
    // Three lines of 1000 characters and two breaks of 2 make 3004, so the limit doesn't turn away
    // ordinary widths.
    PObject* s = Text("a\r\n\r\nb");
    Call(s, "AlignLeft", {1000});
    EXPECT_EQ(TextOf(s).size(), 3 * 1000u + 4) << "a wide alignment within the limit is made";
}

TEST_F(StringTest, ReplacementsBeyondTheLimitLeaveTheText)
{
    // Replacing each of the 40000 letters by 40000 others would need 1.6e9 characters. A refusal
    // is complete: count 0 and the old length, not a partly edited text. Starting at 39990 leaves
    // 10 matches, so the length is 40000 - 10 + 400000 = 439990. The last row keeps to the first
    // 20 pairs.
    const std::string many(40000, 'a');
    const std::string longer(40000, 'b');
    struct Case {
        std::vector<Arg> args;
        int64_t wantCount;
        size_t wantLength;
    } cases[] = {
        {{"a", longer.c_str()}, 0, 40000},                  // 1.6e9 characters: refused
        {{"A", longer.c_str(), 0, -1, 0}, 0, 40000},        // the same without case
        {{"a", longer.c_str(), 39990}, 10, 40000 - 10 + 400000},
        {{"aa", longer.c_str(), 0, 40}, 20, 40000 - 40 + 800000},
    };
    for (const Case& c : cases) {
        PObject* s = Text(many.c_str());
        Result r = Call(s, "Replace", c.args);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.i, c.wantCount);
        EXPECT_EQ(TextOf(s).size(), c.wantLength);
    }
}

TEST_F(StringTest, SplitWithoutAnArray)
{
    PObject* s = Text("a b");
    SetChecks(0);
    Result r = Call(s, "Split", {(PObject*)nullptr});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.i, 0) << "no result set";
    EXPECT_TRUE(Call(s, "SplitTags", {(PObject*)nullptr}).ok);
    // With the checks on, the diagnostic build reports the null array as error 3002, while the
    // other build still accepts the call.
    SetChecks(31);
    for (const char* member : {"Split", "SplitTags"}) {
        r = Call(s, member, {(PObject*)nullptr});
#if MIVOKA_DIAGNOSTIC
        EXPECT_CALL_ERROR(r, 3002);
        EXPECT_EQ(LastErrorText(), "Missing object") << member;
#else
        EXPECT_TRUE(r.ok) << member;
#endif
    }
}

TEST_F(StringTest, SplitRefusesAQuoteThatIsASeparator)
{
    PObject* s = Text("a\"b");
    PObject* array = Make("StringArray");
    // The same character can't both separate and quote, so Split answers -1 instead of a count.
    Result r = Call(s, "Split", {array, "\"", SPL_QUOTE});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.i, -1);
    s = Text("a \"open");
    r = Call(s, "Split", {array});
    EXPECT_EQ(r.i, -1) << "a quote never closed";
    // The array is the one given to both refused calls. The second text has a complete word before
    // the open quote, and even that must not be added.
    EXPECT_EQ(Call(array, "GetCount").i, 0) << "a refused text appends nothing";
}

TEST_F(StringTest, SplitAndSplitTagsFillAStringArray)
{
    PObject* array = Make("StringArray");
    // One entry is put in beforehand to show that both splits append and don't clear the array.
    Call(array, "Insert", {"first"});
    // The result counts the pieces of this call, not the whole array. The empty piece between the
    // two commas is kept, and SPL_NOSPACE drops the space before b.
    EXPECT_EQ(Call(Text("a, b,,c"), "Split", {array, ",", SPL_NOSPACE}).i, 4);
    EXPECT_EQ(Call(array, "Join", {"|"}).s, "first|a|b||c");
    // The four pieces x, <b>, y and </b> land at indexes 5 to 8 after the five entries already
    // there, so the total is 9 and index 6 is the first tag.
    EXPECT_EQ(Call(Text("x<b>y</b>"), "SplitTags", {array}).i, 4);
    EXPECT_EQ(Call(array, "GetCount").i, 9);
    EXPECT_EQ(Call(array, "Get", {6}).s, "<b>");
    EXPECT_EQ(Call(array, "GetData", {6}).i, 1) << "a tag is marked";
    EXPECT_EQ(Call(array, "GetData", {5}).i, 0);
    PObject* notAnArray = Make("Integer");
    SetChecks(0);
    EXPECT_TRUE(Call(Text("a b"), "Split", {notAnArray}).ok) << "another class reads as no array";
}

}  // namespace
}  // namespace valuetest
