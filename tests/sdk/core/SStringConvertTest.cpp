// SString conversions: number texts, number tests, hex/binary/Roman, the
// SDK's Base64 and 7-bit forms, escapes, Windows-1252 <-> UTF-8, accents,
// quotes, names, blank compaction and the wildcard match.
#include <gtest/gtest.h>

#include <string>

#include "RegionalSettings.h"
#include "SString.h"

namespace {

// Takes the length from GetLength rather than from the first NUL, so comparisons also see a NUL
// byte inside the text and what follows it. A string without a buffer becomes an empty text,
// because std::string must not be built from a null pointer.
std::string Str(const SString& s)
{
    return s.GetBuffer() ? std::string(s.GetBuffer(), size_t(s.GetLength())) : std::string();
}

// Passes the byte count to Set, so test data may hold NUL bytes. A plain C string assignment would
// cut "a\0b" down to "a".
SString Bytes(const std::string& bytes)
{
    SString s;
    s.Set(bytes.data(), int(bytes.size()));
    return s;
}

// Restores the user's regional settings after a test that selects another.
class RegionGuard {
public:
    // The selection outlives the object that makes it, so without the reset in the destructor a
    // test run later would format its numbers with this region.
    explicit RegionGuard(int region) { SetRegion(region); }
    // Selects 0, not the region that was active before the guard, so an inner guard would end the
    // selection of an outer one. It also runs when an ASSERT leaves the test early.
    ~RegionGuard() { SetRegion(0); }
};

}  // namespace

TEST(SStringConvert, FloatTexts)
{
    struct Case {
        double value;
        // When true, a whole number keeps one decimal: 3.0 becomes "3.0" instead of "3". Values
        // that already have decimals, such as 0.5, come out the same either way.
        bool keep;
        const char* want;
    };
    // Negative zero keeps its sign. 1e-7 is too small for the decimals that are written, and gives
    // a plain zero instead of an exponent form.
    const Case cases[] = {
        {3.0, false, "3"},   {3.0, true, "3.0"},     {0.5, false, "0.5"},   {0.5, true, "0.5"},
        {-0.0, false, "-0"}, {3.25, false, "3.25"},  {100.0, false, "100"}, {1e-7, false, "0"},
        {1e-7, true, "0.0"}, {-2.5, true, "-2.5"},   {1234567.125, false, "1234567.125"},
    };
    for (const Case& c : cases) {
        SString s;
        s.SetFloatValue(c.keep, c.value);
        EXPECT_EQ(Str(s), c.want) << "value " << c.value << " keep " << c.keep;
    }
    EXPECT_EQ(Str(FloatToString(2.5)), "2.5");
    EXPECT_EQ(Str(IntToString(-42)), "-42");
    // The smallest 64-bit value is built by a subtraction, because 9223372036854775808 does not
    // fit into a long long literal before the minus is applied.
    EXPECT_EQ(Str(Int64ToString(-9223372036854775807LL - 1)), "-9223372036854775808");
    // Reading skips leading blanks and stops at the first character that is no digit. Text without
    // digits and a string without text both give 0, so a result of 0 does not prove that a number
    // was read.
    EXPECT_EQ(SString("  -12abc").ToInt64(), -12);
    EXPECT_EQ(SString("9000000000").ToInt64(), 9000000000LL);
    EXPECT_EQ(SString("x").ToInt64(), 0);
    EXPECT_EQ(SString().ToInt64(), 0);
    EXPECT_DOUBLE_EQ(SString("2.5e1").ToFloat(), 25.0);
}

TEST(SStringConvert, RegionalNumberTexts)
{
    // The guard is declared first, and the test then calls SetRegion directly. Whatever is
    // selected at the end, the destructor goes back to 0.
    RegionGuard english(1);
    struct Case {
        int value;
        const char* want;
    };
    // The negative values with three and six digits are the edge: if the sign were counted as a
    // digit, -123 would become "-,123".
    const Case ints[] = {{1234567, "1,234,567"}, {-123, "-123"}, {-1234, "-1,234"}, {123456, "123,456"},
                         {0, "0"},              {-123456, "-123,456"}};
    for (const Case& c : ints) {
        SString s;
        s.SetIntValueLocale(c.value);
        EXPECT_EQ(Str(s), c.want) << "value " << c.value;
    }
    SString f;
    // Two decimals are written: 1234.5 is filled up to ".50", and below -123456.789 is rounded to
    // ".79".
    f.SetFloatValueLocale(1234.5);
    EXPECT_EQ(Str(f), "1,234.50");
    f.SetFloatValueLocale(-123456.789);
    EXPECT_EQ(Str(f), "-123,456.79");

    SetRegion(2);
    // Region 2 swaps both separators: a blank groups the thousands and a comma starts the
    // decimals.
    f.SetFloatValueLocale(1234.5);
    EXPECT_EQ(Str(f), "1 234,50");
    // Read each record before selecting the next: within one expression the
    // order of the two reads is unspecified and could compare record 0 twice.
    const RegionalSettings* french = &GetRegionalSettings();
    // The checks compare addresses, not contents. An unknown region must give the very same record
    // as 0, and the last check rules out that 7 simply left region 2 selected.
    SetRegion(7);
    const RegionalSettings* seven = &GetRegionalSettings();
    SetRegion(0);
    EXPECT_EQ(seven, &GetRegionalSettings()) << "other values select 0";
    EXPECT_NE(seven, french);
}

TEST(SStringConvert, NumberTests)
{
    struct Case {
        const char* text;
        bool number;
        bool intNumber;
        bool floatNumber;
    };
    // In each row a number is either an integer or a float, not both. Blanks around the digits are
    // allowed, but not in front of a minus sign. A point needs a digit behind it, while the digit
    // before it may be missing: ".5" passes and "5." does not.
    const Case cases[] = {
        {".5", true, false, true},  {"-.5", true, false, true}, {" 12 ", true, true, false},
        {"5.", false, false, false}, {"-", false, false, false}, {"1-2", false, false, false},
        {" -1", false, false, false}, {"-1", true, true, false}, {"", false, false, false},
        {"  \t", false, false, false}, {"1.2.3", false, false, false}, {"12a", false, false, false},
        {"-1.25\t", true, false, true}, {".", false, false, false},
    };
    for (const Case& c : cases) {
        SString s(c.text);
        EXPECT_EQ(s.IsNumber(), c.number) << "input: '" << c.text << "'";
        EXPECT_EQ(s.IsIntNumber(), c.intNumber) << "input: '" << c.text << "'";
        EXPECT_EQ(s.IsFloatNumber(), c.floatNumber) << "input: '" << c.text << "'";
    }
}

TEST(SStringConvert, HexTexts)
{
    SString s;
    // The first argument is the least number of digits and does not count the prefix, so 255 with
    // 4 gives "00FF" behind "0x".
    EXPECT_EQ(Str(s.SetHexValue(4, 255, "0x")), "0x00FF");
    EXPECT_EQ(Str(s.SetHexValue(0, 255, nullptr)), "FF");
    // The width ends at 16 digits, which is all a 64-bit value can fill, so 99 asks for no more
    // than that.
    EXPECT_EQ(Str(s.SetHexValue(99, 1, nullptr)), "0000000000000001");
    // A width smaller than the value needs does not cut it: all 16 digits appear although 1 was
    // asked for.
    EXPECT_EQ(Str(s.SetHexValue(1, 0xFEDCBA9876543210ULL, "#")), "#FEDCBA9876543210");
    EXPECT_EQ(Str(s.SetHexValue(1, 0, nullptr)), "0");

    struct ValueCase {
        const char* text;
        unsigned long long want;
    };
    // The prefix "#" or "0x" is optional and may be in either case. One wrong character makes the
    // whole result 0, so "#1g" does not give 1. Without a prefix a leading zero is refused: "0A"
    // gives 0 but "0x0A" gives 10. Seventeen digits do not fit into 64 bits and give 0 as well. A
    // caller can't tell a failure from a real zero by the result alone.
    const ValueCase values[] = {
        {"#ff", 255}, {"0XfF", 255}, {"ff", 255}, {"0f", 0}, {"0A", 0}, {"0x0A", 10},
        {"12345678901234567", 0}, {"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFULL}, {"", 0}, {"#", 0},
        {"0x", 0}, {"#1g", 0}, {" 1", 0}, {"#1f", 31},
    };
    for (const ValueCase& c : values) EXPECT_EQ(SString(c.text).GetHexValue(), c.want) << "input: '" << c.text << "'";

    struct TestCase {
        const char* text;
        const char* prefix;
        // Concerns the prefix, not the digits: "0X1F" fails against "0x" when this is set and
        // passes when it is not.
        bool caseSensitive;
        bool want;
    };
    // With a null prefix the text may start with "#", "0x" or directly with its digits. A prefix
    // without digits is no number, and bare text that starts with 0 is refused, even "0" itself.
    // Blanks around the text are accepted here, while GetHexValue above gives 0 for " 1".
    const TestCase tests[] = {
        {" 0x1F ", nullptr, false, true}, {"#a", nullptr, false, true}, {"1F", nullptr, false, true},
        {"0x", nullptr, false, false},    {"#", nullptr, false, false}, {"0", nullptr, false, false},
        {"12G", nullptr, false, false},   {"0123", nullptr, false, false}, {"0X1F", nullptr, true, false},
        {"0X1F", nullptr, false, true},   {"$1F", "$", true, true},      {"$", "$", true, false},
        {"H1F", "h", true, false},        {"H1F", "h", false, true},     {"0x1F", "0x", true, true},
        {"0X1F", "0x", true, false},      {"0X1F", "0x", false, true},   {"", nullptr, false, false},
        {"12345678901234567", nullptr, false, false},
    };
    for (const TestCase& c : tests)
        EXPECT_EQ(SString(c.text).IsHexNumber(c.prefix, c.caseSensitive), c.want)
            << "input: '" << c.text << "' prefix " << (c.prefix ? c.prefix : "(none)") << " cs " << c.caseSensitive;
}

TEST(SStringConvert, BinaryAndRoman)
{
    SString s;
    EXPECT_EQ(Str(s.SetBinValue(5)), "101");
    EXPECT_EQ(Str(s.SetBinValue(0)), "0");
    // The highest bit of 32 must give 32 digits. An implementation that shifts or compares signed
    // values would fail here.
    EXPECT_EQ(Str(s.SetBinValue(0x80000000u)), "1" + std::string(31, '0'));
    // A character other than '1' still takes up a binary place and counts as 0, so "1x1" is read
    // as 101, which is 5. Skipping it would give 11, which is 3.
    EXPECT_EQ(SString("1x1").GetBinValue(), 5u);
    EXPECT_EQ(SString("").GetBinValue(), 0u);
    EXPECT_EQ(SString(("1" + std::string(40, '0')).c_str()).GetBinValue(), 0u) << "bits past 31 are dropped";

    struct RomanCase {
        int value;
        const char* text;
    };
    // There is no upper limit at 3999: 4000 is written with a fourth M. Zero and negative values
    // have no Roman form and give an empty text.
    const RomanCase romans[] = {{1994, "MCMXCIV"}, {4000, "MMMM"}, {0, ""}, {-5, ""}, {1, "I"},
                                {4, "IV"},         {9, "IX"},      {14, "XIV"}, {40, "XL"}, {90, "XC"},
                                {400, "CD"},       {888, "DCCCLXXXVIII"}, {3999, "MMMCMXCIX"}};
    for (const RomanCase& c : romans) {
        EXPECT_EQ(Str(s.SetRomanValue(c.value)), c.text) << "value " << c.value;
        // The empty text is read as 0, so a negative value could not come back. That is why the
        // way back is checked for positive values only.
        if (c.value > 0) {
            EXPECT_EQ(SString(c.text).GetRomanValue(), c.value) << "input: " << c.text;
        }
    }
    struct ParseCase {
        const char* text;
        int want;
    };
    // Reading is looser than writing. Lower case is accepted, and so are forms that SetRomanValue
    // does not produce, such as "IIII". A smaller numeral before a larger one is subtracted:
    // "MCMXC" is 1000 + 900 + 90, and "IC" is 100 - 1 = 99.
    const ParseCase parses[] = {{"mcmxciv", 1994}, {"ABC", 0}, {"MCMXC", 1990}, {"IIII", 4}, {"IC", 99}, {"", 0}};
    for (const ParseCase& c : parses) EXPECT_EQ(SString(c.text).GetRomanValue(), c.want) << "input: " << c.text;
}

TEST(SStringConvert, ValueTypeAndAddresses)
{
    struct TypeCase {
        const char* text;
        int want;
    };
    // Only the "0x" form counts as hexadecimal here, so "#1F" has no type although IsHexNumber
    // accepts a "#" prefix. A quoted text with another quote inside is not a string value.
    const TypeCase types[] = {{"\"a\"", VAL_STR}, {"0x1F", VAL_HEX}, {"1.5", VAL_FLOAT}, {"-3", VAL_INT},
                              {"abc", VAL_NONE},  {"", VAL_NONE},    {"#1F", VAL_NONE}, {"\"a\"b\"", VAL_NONE}};
    for (const TypeCase& c : types) EXPECT_EQ(SString(c.text).GetValueType('"'), c.want) << "input: " << c.text;

    struct IpCase {
        const char* text;
        bool want;
    };
    // An address needs exactly four parts of one to three digits, each at most 255. Leading zeros
    // are fine, as in "010", but a fourth digit, an empty part, a trailing point or a leading
    // blank is not.
    const IpCase ips[] = {{"192.168.0.1", true}, {"010.0.0.255", true}, {"256.0.0.1", false}, {"1.2.3", false},
                          {"1.2.3.4.5", false},  {"1..2.3", false},     {"1.2.3.1234", false}, {"1.2.3.4.", false},
                          {"", false},           {"a.b.c.d", false},    {" 1.2.3.4", false}};
    for (const IpCase& c : ips) EXPECT_EQ(SString(c.text).IsIP(), c.want) << "input: " << c.text;
}

TEST(SStringConvert, Base64)
{
    struct Case {
        std::string text;
        const char* encoded;
    };
    // The encoded text ends with one '=' whatever the input length, so "Man" gets one where
    // standard Base64 has none, and "M" gets one instead of two. For "M", the bits 01001101 split
    // into 010011 (19, 'T') and 01 filled up to 010000 (16, 'Q'), then the '=' follows. Empty text
    // stays empty.
    const Case cases[] = {
        {"Man", "TWFu="}, {"Ma", "TWE="}, {"M", "TQ="}, {"x", "eA="}, {"", ""}, {"Many", "TWFueQ="},
        {std::string("\xFB\xFF", 2), "+/8="},
    };
    for (const Case& c : cases) {
        SString s = Bytes(c.text);
        // Both conversions change the string in place, so the next line decodes what this one has
        // just written. The order of the two checks matters.
        EXPECT_EQ(Str(s.ToBase64()), c.encoded) << "input: " << c.text;
        EXPECT_EQ(Str(s.FromBase64()), c.text) << "input: " << c.encoded;
    }
    // Decoding stops at the first NUL byte; bytes outside the alphabet are skipped.
    SString nul = Bytes(std::string("a\0b", 3));
    EXPECT_EQ(Str(nul.ToBase64().FromBase64()), "a");
    EXPECT_EQ(Str(SString("TW\r\nFu=").FromBase64()), "Man");
    EXPECT_EQ(Str(SString("=").FromBase64()), "");
    // One character carries six bits, which is not enough for a byte, so nothing comes out.
    EXPECT_EQ(Str(SString("T").FromBase64()), "");

    std::string all;
    // Starts at 1 because decoding stops at a NUL byte, so a zero at the front would make the
    // whole text come back empty.
    for (int b = 1; b < 256; ++b) all += char(b);
    EXPECT_EQ(Str(Bytes(all).ToBase64().FromBase64()), all);
}

TEST(SStringConvert, Base128)
{
    SString a("A");
    a.ToBase128();
    // The bits are cut into groups of seven and 32 is added to each. 'A' is 01000001: the first
    // group 0100000 is 32 and gives 0x40, the remaining 1 filled up to 1000000 is 64 and gives
    // 0x60. The other six places of the block and the closing byte are 0xFF.
    EXPECT_EQ(Str(a), std::string("\x40\x60") + std::string(7, '\xFF'));
    EXPECT_EQ(Str(a.FromBase128()), "A");

    for (int length = 1; length <= 22; ++length) {
        std::string text;
        // Spreads the bytes over 1 to 255 without ever making a NUL: the first is 12, the seventh
        // 234, and the eighth wraps round to 16. Bytes with the high bit set show that no bit is
        // lost between the groups.
        for (int i = 0; i < length; ++i) text += char(1 + (i * 37 + 11) % 255);
        SString s = Bytes(text);
        s.ToBase128();
        // Seven bytes fill eight encoded places, rounded up to whole blocks, plus one closing
        // byte. Length 7 gives 1 block and 9 bytes, length 8 gives 2 blocks and 17 bytes.
        int groups = (length + 6) / 7;
        EXPECT_EQ(s.GetLength(), groups * 8 + 1) << "length " << length;
        for (int i = 0; i < s.GetLength(); ++i) {
            int v = s.GetValueAt(i);
            // Seven bits plus 32 lie between 32 and 159, so the filler 0xFF can't be mistaken for
            // data.
            EXPECT_TRUE((v >= 32 && v <= 159) || v == 0xFF) << "length " << length << " byte " << v;
        }
        EXPECT_EQ(s.GetValueAt(s.GetLength() - 1), 0xFF);
        EXPECT_EQ(Str(s.FromBase128()), text) << "length " << length;
    }
    // Encoded text has a length of blocks * 8 + 1. Eight and ten bytes do not fit that, and a
    // single byte would leave no block at all. The result is an empty text, not a partial one.
    const char* wrongLengths[] = {"ABCDEFGH", "ABCDEFGHIJ", "x"};
    for (const char* w : wrongLengths) EXPECT_EQ(Str(SString(w).FromBase128()), "") << "input: " << w;
}

TEST(SStringConvert, UrlAndHtml)
{
    SString s("a b&c");
    EXPECT_EQ(Str(s.ToUrl(false)), "a%20b%26c");
    s = "a b&c";
    EXPECT_EQ(Str(s.ToUrl(true)), "a+b%26c");
    // The point is escaped although '-' and '_' pass. The accented byte becomes one escape, since
    // the text is not turned into UTF-8 first.
    s = "x-_y.\xE9";
    EXPECT_EQ(Str(s.ToUrl(false)), "x-_y%2E%E9");

    struct UrlCase {
        const char* text;
        bool plus;
        const char* want;
    };
    // Two kinds of broken escape differ. One cut off by the end of the text is dropped together
    // with its digit, so "ab%4" gives "ab". One with wrong digits stays as it was, so "%zz!" is
    // unchanged.
    const UrlCase urls[] = {
        {"a+b%41", true, "a bA"}, {"a+b%41", false, "a+bA"}, {"ab%4", true, "ab"},  {"ab%", true, "ab"},
        {"%e9x", false, "\xE9x"}, {"%zz!", false, "%zz!"},    {"a%2", false, "a"},
    };
    for (const UrlCase& c : urls) {
        SString u(c.text);
        EXPECT_EQ(Str(u.FromUrl(c.plus)), c.want) << "input: " << c.text;
    }

    s = "<a href=\"x\">&";
    // The first flag covers double quotes, the second one apostrophes. The ampersands of the new
    // entities must not be escaped again, or "&lt;" would come out as "&amp;lt;".
    EXPECT_EQ(Str(s.ToHtml(true, false)), "&lt;a href=&quot;x&quot;&gt;&amp;");
    EXPECT_EQ(Str(s.FromHtml(true, false)), "<a href=\"x\">&");
    s = "&amp;lt;";
    // Decoding is a single pass: the '&' that comes out of "&amp;" must not join the "lt;" behind
    // it and become '<'.
    EXPECT_EQ(Str(s.FromHtml(true, true)), "&lt;");
    s = "&QUOT;&LT;&#039;";
    // Entity names are matched in either case.
    EXPECT_EQ(Str(s.FromHtml(true, true)), "\"<'");
    s = "it's \"x\"";
    EXPECT_EQ(Str(s.ToHtml(false, true)), "it&#039;s \"x\"");

    s = "<\xE9\xA0\x9F'\">";
    // Bytes from 0xA0 upwards become decimal references, 0xA0 being 160. 0x9F lies just below that
    // border and is left as a raw byte. The double quote stays because the first flag is off.
    EXPECT_EQ(Str(s.ToHtmlEntities(false, true)), "&lt;&#233;&#160;\x9F&#039;\"&gt;");

    s = "a\r\nb\nc";
    // Only the pair of carriage return and line feed is a line break here; a lone line feed stays.
    // The way back accepts the tag in either case and always writes the pair.
    EXPECT_EQ(Str(s.ToBR()), "a<br>b\nc");
    s = "a<BR>b<br>";
    EXPECT_EQ(Str(s.FromBR()), "a\r\nb\r\n");
}

TEST(SStringConvert, HexEscapes)
{
    SString s("A\n");
    // Every byte is escaped, letters included, unlike ToUrl, which leaves letters readable.
    EXPECT_EQ(Str(s.ToHexString('%')), "%41%0A");
    EXPECT_EQ(Str(s.FromHexString('%')), "A\n");
    struct Case {
        const char* text;
        const char* want;
    };
    // An incomplete escape stays in the text here, also at the end, whereas FromUrl drops it
    // there. After a sign that starts no escape, reading goes on with the very next character, so
    // in "%%41" the second sign still forms 'A'.
    const Case cases[] = {{"%G1", "%G1"}, {"x%4", "x%4"}, {"%41%4", "A%4"}, {"%%41", "%A"}, {"%ff", "\xFF"}};
    for (const Case& c : cases) {
        SString h(c.text);
        EXPECT_EQ(Str(h.FromHexString('%')), c.want) << "input: " << c.text;
    }
}

TEST(SStringConvert, Utf8)
{
    struct Case {
        std::string ansi;
        std::string utf8;
    };
    // Bytes from 0xA0 up have the same number in Unicode and take two bytes: 0xE9 splits into 0xC0
    // + 3 and 0x80 + 0x29, which is C3 A9. Those from 0x80 to 0x9F need a table, because their
    // code points are scattered: 0x80 is U+20AC and takes three bytes.
    const Case cases[] = {
        {"\xE9", "\xC3\xA9"},       {"\x80", "\xE2\x82\xAC"}, {"\xC5", "\xC3\x85"},     {"\x83", "\xC6\x92"},
        {"\x89", "\xE2\x80\xB0"},   {"\x8C", "\xC5\x92"},     {"\x99", "\xE2\x84\xA2"}, {"\x9C", "\xC5\x93"},
        {"\xA3", "\xC2\xA3"},       {"\xFF", "\xC3\xBF"},     {"\x8A", "\xC5\xA0"},     {"\x96", "\xE2\x80\x93"},
        {"\xA0", "\xC2\xA0"},       {"a\xE9z", "a\xC3\xA9z"}, {"\x9F", "\xC5\xB8"},
    };
    for (const Case& c : cases) {
        SString s = Bytes(c.ansi);
        // The cast to unsigned char keeps the message readable where char is signed; 0xE9 would
        // otherwise be printed as -23.
        EXPECT_EQ(Str(s.ToUtf8()), c.utf8) << "byte " << int(static_cast<unsigned char>(c.ansi[0]));
        EXPECT_EQ(Str(s.FromUtf8()), c.ansi) << "byte " << int(static_cast<unsigned char>(c.ansi[0]));
    }
    // Every byte Windows-1252 defines survives the round trip; the five it
    // leaves undefined are dropped.
    std::string all, defined;
    for (int b = 1; b < 256; ++b) {
        all += char(b);
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) defined += char(b);
    }
    EXPECT_EQ(Str(Bytes(all).ToUtf8().FromUtf8()), defined);

    struct BadCase {
        std::string utf8;
        std::string want;
    };
    // Broken input is dropped without a replacement character, and reading resumes at the first
    // byte that can't belong to the sequence, so the 'A' behind a lone lead byte survives. That
    // literal is written in two pieces because 'A' is a hex digit and would become part of the
    // escape.
    const BadCase bad[] = {
        {"a\xC3", "a"},                 // cut sequence at the end
        {"\xC3" "A", "A"},              // lead byte without continuation
        {"\xE2\x82", ""},               // cut three-byte sequence
        {"\xC1\x81", ""},               // over-long form of 'A'
        {"\xE4\xB8\x80x", "x"},         // a character outside the code page
        {"\x80x", "x"},                 // stray continuation byte
        {"\xF0\x9F\x98\x80!", "!"},     // four-byte sequence
    };
    for (const BadCase& c : bad) {
        SString s = Bytes(c.utf8);
        EXPECT_EQ(Str(s.FromUtf8()), c.want);
    }
}

TEST(SStringConvert, Accents)
{
    SString s("\xC9\xE9");
    // The first flag handles capitals, the second one small letters, and the other case stays as
    // it is.
    EXPECT_EQ(Str(s.RemoveAccents(true, false)), "E\xE9");
    s = "\xC9\xE9";
    EXPECT_EQ(Str(s.RemoveAccents(false, true)), "\xC9" "e");
    s = "\xC0\xC5\xC6\xC7\xD0\xD1\xD8\xDD\xDF\xE5\xE6\xF0\xFD\xFFx";
    // Only letters that are a base letter with a mark are changed. Ligatures, the stroked O, the
    // sharp s and the eth have no single plain letter here and stay. The literal is split wherever
    // the next letter, such as 'C' or 'a', would be read as part of the hex escape.
    EXPECT_EQ(Str(s.RemoveAccents(true, true)), "AA\xC6" "C\xD0N\xD8Y\xDF" "a\xE6\xF0yyx");
}

TEST(SStringConvert, Unscramble)
{
    const SString key = SString::ScrambleKey();
    // The loop below takes the key index modulo 8, so another key length must end the test here
    // rather than read wrong places.
    ASSERT_EQ(key.GetLength(), 8);
    const std::string plain = "Window framework text";
    std::string scrambled;
    for (size_t i = 0; i < plain.size(); ++i) {
        // Builds the input that Unscramble has to undo: the key byte is added and the sum is kept
        // to 8 bits. A sum of 0x117 would be stored as 17, so the way back has to wrap round below
        // zero too.
        unsigned v = (static_cast<unsigned char>(plain[i]) + unsigned(key.GetValueAt(int(i % 8)))) & 0xFF;
        char pair[3];
        snprintf(pair, sizeof(pair), "%02X", v);
        scrambled += pair;
    }
    SString s(scrambled.c_str());
    EXPECT_EQ(Str(s.Unscramble()), plain);
    SString odd("4");
    // A single digit is only half a byte and gives no text.
    EXPECT_EQ(Str(odd.Unscramble()), "");
}

TEST(SStringConvert, QuotesAndNames)
{
    SString s("\"a\"");
    // The return value tells whether the text was changed. Text that is already quoted is not
    // wrapped a second time.
    EXPECT_FALSE(s.AddQuotes('"'));
    s = "a";
    EXPECT_TRUE(s.AddQuotes('"'));
    EXPECT_EQ(Str(s), "\"a\"");
    EXPECT_TRUE(s.RemoveQuotes('"'));
    EXPECT_EQ(Str(s), "a");
    EXPECT_FALSE(s.RemoveQuotes('"'));
    // Another quote between the outer two means that they do not belong together, and one lone
    // quote can't be both ends. Two quotes with nothing between them are a valid empty text.
    EXPECT_FALSE(SString("\"a\"b\"").HasQuotes('"'));
    EXPECT_FALSE(SString("\"").HasQuotes('"'));
    EXPECT_TRUE(SString("\"\"").HasQuotes('"'));
    EXPECT_EQ(Str(SString("'x'").GetWithoutQuotes('\'')), "x");
    // Without a matching pair the text comes back unchanged, including its one quote.
    EXPECT_EQ(Str(SString("'x").GetWithoutQuotes('\'')), "'x");

    struct NameCase {
        const char* text;
        bool variable;
        bool upper;
        bool lower;
    };
    // A name must not start with a digit or end with an underscore, which rules out "__" too. The
    // upper and lower tests refuse letters of the other case but do not ask for a letter, so "_1"
    // passes both and "aB" passes neither.
    const NameCase names[] = {
        {"a_1", true, false, true}, {"_a", true, false, true}, {"1a", false, false, false},
        {"__", false, false, false}, {"a_", false, false, false}, {"a-b", false, false, false},
        {"ID_OK", true, true, false}, {"aB", true, false, false}, {"", false, false, false},
        {"_1", true, true, true},
    };
    for (const NameCase& c : names) {
        SString n(c.text);
        EXPECT_EQ(n.IsVariableName(), c.variable) << "input: " << c.text;
        EXPECT_EQ(n.IsUpperVariableName(), c.upper) << "input: " << c.text;
        EXPECT_EQ(n.IsLowerVariableName(), c.lower) << "input: " << c.text;
    }
    struct FileCase {
        const char* text;
        bool want;
    };
    // A trailing point is refused, as are ':' and '|' and an empty name. Blanks and accented bytes
    // are allowed.
    const FileCase files[] = {{"a.", false}, {"a:b", false}, {"", false}, {"a b.txt", true}, {"a\x19", true},
                              {"a\x13", false}, {"\"q\"", true}, {"a|b", false}, {"\xE9t\xE9", true}};
    for (const FileCase& c : files) EXPECT_EQ(SString(c.text).IsFileName(), c.want) << "input: " << c.text;
}

TEST(SStringConvert, RemoveUselessSpaces)
{
    struct Case {
        const char* text;
        bool removeTabs;
        // Characters behind which a blank is kept. Null and an empty text both name none.
        const char* keepAfter;
        const char* want;
    };
    // Blanks beside punctuation go. Between two words a run shrinks to one blank, because removing
    // it would join them: "int   x" becomes "int x". A run of tabs turns into a blank only if tabs
    // are to be removed. Quoted text keeps all its blanks. With "=" as the kept character, the
    // blank behind '=' stays while the one behind the closing quote goes.
    const Case cases[] = {
        {"  x  ,\ty  ", true, "\"", "x,y"},
        {"a  =  b ( c )", true, nullptr, "a=b(c)"},
        {"int   x", true, "", "int x"},
        {"int\t\tx", true, nullptr, "int x"},
        {"int\tx", false, nullptr, "int\tx"},
        {"a = \"b  c\"  ;", true, nullptr, "a=\"b  c\";"},
        {"x= \"a\" y", true, "=", "x= \"a\"y"},
        {"\"a\" , b", true, "\"", "\"a\" ,b"},
    };
    for (const Case& c : cases) {
        SString s(c.text);
        EXPECT_EQ(Str(s.RemoveUselessSpaces(c.removeTabs, c.keepAfter)), c.want) << "input: '" << c.text << "'";
    }
}

TEST(SStringConvert, Wildcards)
{
    struct Case {
        const char* pattern;
        const char* text;
        bool want;
    };
    // The pattern must cover the whole text, and case matters. A '?' needs exactly one character.
    // A '*' may stand for nothing, as in "a*c" on "ac". "a*c" on "abcbc" shows that the first
    // fitting 'c' must not settle the match: it has to go on to the last one.
    const Case cases[] = {
        {"a*c", "abc", true},      {"a*c", "ac", true},        {"*.txt", "a.txt", true},   {"a?c", "ac", false},
        {"*", "", true},           {"", "", true},             {"", "a", false},           {"?", "", false},
        {"**b", "xb", false},      {"a*b*c", "axbyc", true},   {"a*b*c", "axbyd", false},  {"*b", "bb", true},
        {"a*", "abc", true},       {"a", "A", false},          {"*.txt", "a.txt.bak", false}, {"?*", "x", true},
        {"a*c", "abcbc", true},    {"*a", "", false},          {"abc", "ab", false},       {"ab", "abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SString(c.pattern).IsSimilar(c.text), c.want) << "pattern '" << c.pattern << "' text '" << c.text << "'";
}

TEST(SStringConvert, EscapesNeedTwoHexDigits)
{
    struct Case {
        const char* text;
        const char* wantUrl;
        const char* wantHex;
    };
    // Both characters behind the sign are tested as hex digits. "%4G" must not be read as 4, and
    // "%-1" must not pass as a signed number, which a general number parser such as strtol would
    // accept.
    const Case cases[] = {
        {"%4G", "%4G", "%4G"},   {"%G4", "%G4", "%G4"},   {"%4g!", "%4g!", "%4g!"}, {"%a0%0A", "\xA0\n", "\xA0\n"},
        {"%fF", "\xFF", "\xFF"}, {"x%-1", "x%-1", "x%-1"}, {"%41", "A", "A"},
    };
    for (const Case& c : cases) {
        SString u(c.text);
        EXPECT_EQ(Str(u.FromUrl(false)), c.wantUrl) << "input: " << c.text;
        SString h(c.text);
        EXPECT_EQ(Str(h.FromHexString('%')), c.wantHex) << "input: " << c.text;
    }
    SString zero("%00z");
    // The expected text is given with its length, since a C string would end at the decoded NUL at
    // once.
    EXPECT_EQ(Str(zero.FromUrl(false)), std::string("\0z", 2)) << "a decoded NUL stays inside the text";
    // Bytes above 0x7F must be treated as unsigned: a sign-extended 0xFF would print as FFFFFFFF.
    // The byte 1 shows that a leading zero is written.
    SString s("\xFF\x80 \x01");
    EXPECT_EQ(Str(s.ToHexString('$')), "$FF$80$20$01");
    // The text is set again because ToHexString has replaced it with its escapes.
    s = "\xFF\x80 \x01";
    EXPECT_EQ(Str(s.ToUrl(false)), "%FF%80%20%01");
}
