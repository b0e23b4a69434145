// The script class UniString through its dispatcher: the String rules on
// UTF-16 code units.
#include <string.h>

#include <vector>

#include "PObjUniString.h"
#include "PObjectDefinition.h"
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

class UniStringTest : public ValueClassTest {
protected:
    // Writes the text straight into the new object, past the dispatcher, so a case's starting text
    // does not rest on a script member that is itself under test. The fixture owns the object and
    // deletes it in TearDown.
    PObject* Text(const wchar_t* text)
    {
        PObject* s = Make("UniString");
        static_cast<PObjUniString*>(s)->SetValue(text);
        return s;
    }
    std::wstring TextOf(PObject* s)
    {
        const wchar_t* text = static_cast<PObjUniString*>(s)->GetValue().GetBuffer();
        // GetBuffer's pointer is tested because building a std::wstring from null is undefined;
        // null reads as an empty text here.
        return text ? text : L"";
    }
};

struct WideCase {
    const wchar_t* text;
    const char* member;
    std::vector<Arg> args;
    const wchar_t* wantText;
    const char* wantResult;  // a number's decimal digits or a text; null: not looked at
};

TEST_F(UniStringTest, EditsSearchesAndNumbers)
{
    // Literals such as L"\x20AC" L"5" are split because a hex escape swallows every hex digit that
    // follows it. Positions count from 0 and an end position is exclusive: GetSub from 1 to 3 of
    // "abcdef" is "bc". Insert at 3, the length of "abc", appends, while 4 changes nothing.
    // SetValueAt keeps the low 16 bits, so 0x120AC is stored as 0x20AC, and writing 0 at position
    // 1 ends the text there.
    const WideCase cases[] = {
        {L"\xD83D\xDE00", "GetLength", {}, L"\xD83D\xDE00", "2"},
        {L"\xD83D\xDE00", "Reverse", {}, L"\xDE00\xD83D", nullptr},
        {L"\x20AC" L"5", "GetValueAt", {0}, L"\x20AC" L"5", "8364"},
        {L"xabc", "Find", {L"ABC", 0, -1, 0}, L"xabc", "1"},
        {L"xabc", "Find", {L"ABC"}, L"xabc", "-1"},
        {L"abc", "Insert", {L"\x00E9", 3}, L"abc\x00E9", nullptr},
        {L"abc", "Insert", {L"\x00E9", 4}, L"abc", nullptr},
        {L"abcdef", "SetSub", {L"XY", 1, 3}, L"aXYdef", nullptr},
        {L"abcdef", "GetSub", {1, 3}, L"abcdef", "bc"},
        {L"abcdef", "Mid", {1}, L"abcdef", "bcdef"},
        {L"aaa", "Replace", {L"a", L"aa"}, L"aaaaaa", "3"},
        {L"a=b", "RightPart", {L"="}, L"a=b", "b"},
        {L"a=b", "LeftPart", {L"=x"}, L"a=b", "a"},
        {L"ab", "LeftTo", {L"#"}, L"ab", "ab"},
        {L" \ta b\t ", "Trim", {}, L"a b", nullptr},
        {L"a b\tc", "RemoveSpaces", {0}, L"ab\tc", nullptr},
        {L"aB\x00C9", "GetUpper", {}, L"aB\x00C9", "AB\\u00C9"},
        {L"aB\x00C9", "SetLower", {}, L"ab\x00C9", nullptr},
        {L"abc", "Compare", {L"ABC", 0}, L"abc", "0"},
        {L"abc", "Compare", {L"abd"}, L"abc", "-1"},
        {L"abc", "SetValueAt", {1, 0x120AC}, L"a\x20AC" L"c", nullptr},
        {L"abc", "SetValueAt", {1, 0}, L"a", nullptr},
        {L"abc", "SetAt", {0, L"\x00E9x"}, L"\x00E9" L"bc", nullptr},
        {L"ab", "SetLength", {1}, L"a", nullptr},
        {L"q", "AddQuotes", {}, L"\"q\"", "1"},
        {L"'q'", "RemoveQuotes", {L"'"}, L"q", "1"},
        {L"", "SetFloatValue", {3.0}, L"3.0", nullptr},
        {L"", "SetFloatValue", {0.25}, L"0.25", nullptr},
        {L"", "SetIntValue", {-42}, L"-42", nullptr},
        {L"", "SetHexValue", {255, 4}, L"00FF", nullptr},
        {L"", "SetBinValue", {6}, L"110", nullptr},
        {L" -42x", "GetIntValue", {}, L" -42x", "-42"},
        {L"0x1F", "GetHexValue", {}, L"0x1F", "31"},
        {L"110", "GetBinValue", {}, L"110", "6"},
        {L"1A2B", "IsHexNumber", {}, L"1A2B", "1"},
        {L"0x1A", "IsHexNumber", {}, L"0x1A", "0"},
        {L"0X1A", "IsHexNumber", {L"0x", 1}, L"0X1A", "0"},
        {L"0X1A", "IsHexNumber", {L"0x"}, L"0X1A", "1"},
        {L"0X1f", "GetValueType", {}, L"0X1f", "3"},
        {L"-1.5", "GetValueType", {}, L"-1.5", "2"},
        {L" 42 ", "GetValueType", {}, L" 42 ", "1"},
        {L"\"a\"b\"", "GetValueType", {}, L"\"a\"b\"", "0"},
        {L"12", "IsIntNumber", {}, L"12", "1"},
        {L"1.2", "IsFloatNumber", {}, L"1.2", "1"},
    };
    for (const WideCase& c : cases) {
        PObject* s = Text(c.text);
        Result r = Call(s, c.member, c.args);
        EXPECT_TRUE(r.ok) << c.member << " on '" << Narrow(c.text) << "'";
        // Compared for the reading members too, which have to leave the text as it was.
        EXPECT_EQ(Narrow(TextOf(s)), Narrow(c.wantText)) << c.member << " on '" << Narrow(c.text) << "'";
        if (!c.wantResult)
            continue;
        std::string got = r.textSet ? Narrow(r.w) : std::to_string(r.i);
        EXPECT_EQ(got, c.wantResult) << c.member << " on '" << Narrow(c.text) << "'";
    }
    // The table compares integers and texts, so the floating-point reading is checked apart,
    // through f. -2.5 is exact in binary, which makes plain equality enough.
    PObject* s = Text(L"-2.5");
    EXPECT_EQ(Call(s, "GetFloatValue").f, -2.5);
}

TEST_F(UniStringTest, CharacterClassesAreTheCLocales)
{
    PObject* s = Text(L"aZ5\x00E9\x0416");
    // Digit i of a row is the answer for code unit i of the text. The last two units are letters
    // in Unicode, but in the C locale they belong to none of the four classes.
    const char* bits[][2] = {{"IsUpperAt", "01000"}, {"IsLowerAt", "10000"},
                             {"IsAlphaAt", "11000"}, {"IsDigitAt", "00100"}};
    for (const auto& row : bits) {
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(Call(s, row[0], {i}).i, row[1][i] - '0') << row[0] << " at " << i;
    }
    EXPECT_EQ(Narrow(Call(s, "GetAt", {4}).w), "\\u0416");
}

TEST_F(UniStringTest, UserDataAndTheHolderSide)
{
    PObject* s = Text(L"x");
    // The data is held as a signed 32-bit number: 0xFFFFFFFE comes back as -2. Without the LL
    // suffix the literal is an unsigned int, which fits no Arg constructor better than the others
    // and does not compile.
    Call(s, "SetData", {0xFFFFFFFELL});
    EXPECT_EQ(Call(s, "GetData").i, -2);
    // The three calls build on each other: AddAndGet appends to what SetAndGet stored, and Get
    // reads the sum of both.
    EXPECT_EQ(Narrow(Call(s, "SetAndGet", {L"\x20AC"}).w), "\\u20AC");
    EXPECT_EQ(Narrow(Call(s, "AddAndGet", {L"!"}).w), "\\u20AC!");
    EXPECT_EQ(Narrow(Call(s, "Get").w), "\\u20AC!");
}

TEST_F(UniStringTest, IndexCheckOfTheDiagnosticBuild)
{
    const char* members[] = {"SetAt", "SetValueAt", "GetAt", "GetValueAt",
                             "IsUpperAt", "IsLowerAt", "IsAlphaAt", "IsDigitAt"};
    for (const char* member : members) {
        PObject* s = Text(L"ab");
        // Index 2 equals the length of "ab", so it is the first position past the end.
        std::vector<Arg> args = {2};
        // The writing members also need something to write. If either wrote it despite the bad
        // index, the text comparison at the end of the loop would show it.
        if (strcmp(member, "SetAt") == 0)
            args.push_back(L"x");
        if (strcmp(member, "SetValueAt") == 0)
            args.push_back(65);
        // Bit 16 turns the index check on. The release build ignores it, so there the same call
        // succeeds.
        SetChecks(16);
        Result r = Call(s, member, args);
#if MIVOKA_DIAGNOSTIC
        EXPECT_CALL_ERROR(r, 3011);
#else
        EXPECT_TRUE(r.ok) << member;
#endif
        SetChecks(0);
        // With the check off, the bad index is tolerated in both builds: readers answer 0 or no
        // number at all, and writers leave the text alone.
        r = Call(s, member, args);
        EXPECT_TRUE(r.ok) << member << " with the check off";
        EXPECT_EQ(r.i, 0) << member << " with the check off";
        EXPECT_EQ(Narrow(TextOf(s)), "ab") << member;
    }
}

}  // namespace
}  // namespace valuetest
