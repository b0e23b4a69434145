// SStringParser: separator splitting in every mode, invalid settings,
// unclosed quotes and the tag splitter.
#include <gtest/gtest.h>

#include <string>

#include "SStringParser.h"

namespace {

// Joins the tokens with '|', so empty ones show up as neighbouring bars. A token that holds a bar
// itself can't be told apart, so the tests check the count as well. Each entry needs a buffer,
// even an empty one, because a null pointer must not be appended to a std::string.
std::string Tokens(const SStringArray& list)
{
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (i) out += '|';
        out += list.Get(i).GetBuffer();
    }
    return out;
}

// The same for tokens that the parser keeps itself, which it does when it is given no output list.
std::string Tokens(const SStringParser& parser)
{
    std::string out;
    for (int i = 0; i < parser.GetCount(); ++i) {
        if (i) out += '|';
        out += parser.Get(i).GetBuffer();
    }
    return out;
}

}  // namespace

TEST(SStringParser, SplitModes)
{
    struct Case {
        const char* text;
        const char* separators;
        // With 0 a quote is an ordinary character. SPL_QUOTE keeps the quotes around a token,
        // SPL_NOQUOTE takes them off, and SPL_QUOTESEP also ends the token at the closing quote.
        int mode;
        int count;
        const char* want;
    };
    // Each comma ends a token, so ",," leaves an empty one. A run of blanks or tabs counts as one
    // separator, and at the end it adds no token, yet at the start it leaves one empty token. In
    // "a , b" the first blank ends "a", the comma ends an empty token and the next blank is
    // swallowed. A quote opens quoted text only at the start of a token, so x"y" keeps its quotes.
    // SPL_NOSPACE trims blanks but not tabs.
    const Case cases[] = {
        {"a,b,,c", ",", 0, 4, "a|b||c"},
        {"a,b,", ",", 0, 3, "a|b|"},
        {",", ",", 0, 2, "|"},
        {"a  b  ", " ", 0, 2, "a|b"},
        {"  a", " ", 0, 2, "|a"},
        {"a , b", " ,", 0, 3, "a||b"},
        {"a \t b", " \t", 0, 2, "a|b"},
        {"a \t b", " ", 0, 3, "a|\t|b"},
        {"a\t\tb", "\t", 0, 2, "a|b"},
        {"a \"b c\" d", " ", SPL_QUOTE, 3, "a|\"b c\"|d"},
        {"a \"b c\" d", " ", SPL_NOQUOTE, 3, "a|b c|d"},
        {"a \"b c\" d", " ", 0, 4, "a|\"b|c\"|d"},
        {"\"a b\"c", " ", SPL_QUOTESEP, 2, "\"a b\"|c"},
        {"\"a b\"c", " ", SPL_QUOTE, 1, "\"a b\"c"},
        {"a,\"b,c\",d", ",", SPL_NOQUOTE, 3, "a|b,c|d"},
        {" a , b ", ",", SPL_NOSPACE, 2, "a|b"},
        {" a ,\tb ", ",", SPL_NOSPACE, 2, "a|\tb"},
        {"\"a\"\"b\"", ",", SPL_NOQUOTE, 2, "a|b"},
        {"x\"y\"", ",", SPL_NOQUOTE, 1, "x\"y\""},
        {"a|b|c", "|", SPL_QUOTE | SPL_NOSPACE, 3, "a|b|c"},
    };
    for (const Case& c : cases) {
        SStringParser parser(c.text);
        EXPECT_EQ(parser.Parse(c.separators, c.mode, '"', nullptr), c.count)
            << "input: '" << c.text << "' mode " << c.mode;
        EXPECT_EQ(Tokens(parser), c.want) << "input: '" << c.text << "' mode " << c.mode;
    }
}

TEST(SStringParser, FailuresResetTheParser)
{
    SStringParser parser("a \"b");
    // The token "a" was already found when the open quote is noticed, but the parser drops it and
    // ends up empty.
    EXPECT_EQ(parser.Parse(" ", SPL_QUOTE, '"', nullptr), -1);
    EXPECT_EQ(parser.GetCount(), 0);

    SStringParser quoteSeparator("a\"b");
    // While quoting is on, a quote that is also a separator would be ambiguous, so the settings
    // are refused.
    EXPECT_EQ(quoteSeparator.Parse(",\"", SPL_QUOTE, '"', nullptr), -1);
    EXPECT_EQ(quoteSeparator.Parse(",\"", 0, '"', nullptr), 2) << "without quoting the quote may separate";

    SStringParser spaceQuote("a b");
    // A blank can't be the quote while blanks are being trimmed.
    EXPECT_EQ(spaceQuote.Parse(",", SPL_NOSPACE, ' ', nullptr), -1);

    // Tokens already handed to a caller's list stay there.
    SStringArray out;
    SStringParser partial("a,b,\"c");
    EXPECT_EQ(partial.Parse(",", SPL_QUOTE, '"', &out), -1);
    EXPECT_EQ(Tokens(out), "a|b");
    EXPECT_EQ(partial.GetCount(), 0);
}

TEST(SStringParser, EmptyTextKeepsThePreviousTokens)
{
    SStringParser parser("a,b");
    ASSERT_EQ(parser.Parse(",", 0, '"', nullptr), 2);
    parser.Set("", -1);
    // The old tokens stay, so after parsing an empty text only the return value tells that nothing
    // was found.
    EXPECT_EQ(parser.Parse(",", 0, '"', nullptr), 0);
    EXPECT_EQ(parser.GetCount(), 2);
}

TEST(SStringParser, OutputListAndAccessors)
{
    SStringParser parser;
    SStringArray out;
    out.Add("keep");
    // The list is appended to, not cleared, so the entry added before stays first.
    EXPECT_EQ(parser.SetAndParse("1, 22 ,x", ",", SPL_NOSPACE, '"', &out), 3);
    EXPECT_EQ(Tokens(out), "keep|1|22|x");
    EXPECT_EQ(parser.GetCount(), 0) << "tokens went to the caller's list";

    EXPECT_EQ(parser.SetAndParse("1, 22 ,x,9000000000", ",", SPL_NOSPACE), 4);
    EXPECT_EQ(parser.GetInt(1), 22);
    // A token that is no number and an index beyond the end both give 0.
    EXPECT_EQ(parser.GetInt(2), 0);
    EXPECT_EQ(parser.GetInt(9), 0);
    EXPECT_EQ(parser.GetInt64(3), 9000000000LL);
    EXPECT_STREQ(parser.Get(2).GetBuffer(), "x");
    // Get answers a bad index with an empty text that has a buffer, while GetPtr answers with
    // null, here for the first index behind the end.
    EXPECT_STREQ(parser.Get(-1).GetBuffer(), "");
    EXPECT_EQ(parser.GetPtr(4), nullptr);
    EXPECT_STREQ(parser.GetPtr(0)->GetBuffer(), "1");
    EXPECT_EQ(parser.Find("X", false), 2);
    EXPECT_EQ(parser.Find("X", true), -1);
}

TEST(SStringParser, Tags)
{
    SStringParser parser("x<b>y</b>");
    EXPECT_EQ(parser.ParseTags(nullptr), 4);
    EXPECT_EQ(Tokens(parser), "x|<b>|y|</b>");
    // The user integer of a token is 1 for a tag and 0 for the text between tags.
    const int data[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(parser.GetPtr(i)->GetData(), data[i]) << "token " << i;

    SStringParser unclosed("a <b c=\"1\" > <i");
    SStringArray out;
    // A tag that is still open at the end is left out without making the call fail, so "<i" is
    // missing and the count is 2.
    EXPECT_EQ(unclosed.ParseTags(&out), 2);
    EXPECT_EQ(Tokens(out), "a |<b c=\"1\" >") << "a blank behind a quote stays";
    EXPECT_EQ(SStringParser("").ParseTags(nullptr), 0);
}
