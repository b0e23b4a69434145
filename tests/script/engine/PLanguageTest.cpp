// The lexer: keyword lists, tokens, token kinds, the check of a line's kinds
// and the editor's line classification.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PLanguage.h"

namespace {

// Joins tokens with a backtick, a character that none of the tested lines contains, so spaces and
// commas inside string tokens can't be mistaken for a boundary between tokens.
std::string Joined(const SStringArray& tokens)
{
    std::string text;
    for (int i = 0; i < tokens.GetCount(); ++i)
    {
        if (i > 0)
            text += '`';
        text += tokens.Get(i).GetBuffer();
    }
    return text;
}

// Chosen by the type of the list: kinds are numbers, so a comma is enough to part them.
std::string Joined(const SArray<int>& kinds)
{
    std::string text;
    for (int i = 0; i < kinds.GetCount(); ++i)
    {
        if (i > 0)
            text += ',';
        text += std::to_string(kinds.Get(i));
    }
    return text;
}

std::string Words(const SStringArray& list)
{
    std::string text;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        if (i > 0)
            text += ' ';
        text += list.Get(i).GetBuffer();
    }
    return text;
}

}  // namespace

// The order matters as much as the words, because the Find functions answer with a word's
// position, counted from 0: "bool" is the 26th statement word and gives 25. Inserting a word in
// the middle shifts every index after it.
TEST(PLanguage, KeywordListsHoldTheLanguageWordsInOrder)
{
    PLanguage language;
    EXPECT_EQ(Words(language.GetPreprocessorWords()), "_ifdef _ifndef _else _end");
    EXPECT_EQ(Words(language.GetBlockWords()), "object function event message");
    EXPECT_EQ(Words(language.GetStatementWords()),
              "from constant hidden new delete intercept if else elseif while for continue "
              "break switch case default end return and or this caller true false null bool");
    EXPECT_EQ(language.FindPreprocessorWord("_end"), 3);
    EXPECT_EQ(language.FindBlockWord("message"), 3);
    EXPECT_EQ(language.FindStatementWord("bool"), 25);
    // A word that differs only in case is not found, and -1 says so.
    EXPECT_EQ(language.FindBlockWord("Object"), -1);
}

TEST(PLanguage, IsKeywordIsCaseSensitive)
{
    PLanguage language;
    // Words must match whole and in case: "_if" and "endx" only begin like a keyword or contain
    // one, and the empty word is none.
    const struct
    {
        const char* word;
        bool keyword;
    } cases[] = {
        {"Object", false}, {"object", true}, {"bool", true},  {"If", false},
        {"_ifdef", true},  {"_if", false},   {"", false},     {"constant", true},
        {"Integer", false}, {"null", true},  {"endx", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(language.IsKeyword(c.word), c.keyword) << "word: " << c.word;
}

TEST(PLanguage, TokenizeSplitsLinesAndRefusesWhatNoStatementHolds)
{
    // Hexadecimal numbers become decimal text while the line is split. Sixteen digits fill 64 bits
    // exactly and give 18446744073709551615; the seventeenth digit below no longer fits, and the
    // whole line is refused.
    const std::string sixteenF = "0xFFFFFFFFFFFFFFFF";
    const std::string seventeenDigits = "0x10000000000000000";
    // The prefix counts only at the start of a token: "0x1F" becomes 31, but "10x5" and "a0x1"
    // stay as written, and "0x" without digits gives 0. "&&" and "||" turn into the words "and"
    // and "or", so later steps see one spelling for each.
    const struct
    {
        std::string line;
        // Refused lines include those whose parentheses don't pair up in order ("f)a(" has one of
        // each), a "for" without exactly two semicolons, a semicolon in other lines, two plain
        // names parted by a space, and a tab outside a string once the line has begun.
        bool ok;
        const char* tokens;  // joined with '`', checked when ok
    } cases[] = {
        {"0x1F+1", true, "31`+`1"},
        {"0X1f", true, "31"},
        {"0x+1", true, "0`+`1"},
        {"10x5", true, "10x5"},
        {"a0x1", true, "a0x1"},
        {"x=" + sixteenF, true, "x`=`18446744073709551615"},
        {"x=" + seventeenDigits, false, ""},
        {"1.5.2", true, "1.5.2"},
        {"a.b", true, "a`.`b"},
        {"x=.5", true, "x`=`.`5"},
        {"a&&b", true, "a`and`b"},
        {"a||b", true, "a`or`b"},
        {"a&b|c", true, "a`&`b`|`c"},
        {"\"s\"or y", true, "\"s\"`or`y"},
        {"\"s\"and(y)", true, "\"s\"`and`(`y`)"},
        {"\"s\"abc", false, ""},
        {"\"s\"orb", false, ""},
        {"\"a\"\"b\"", true, "\"a\"`\"b\""},
        {"\"a\tb c\"", true, "\"a\tb c\""},
        {"x=1;", false, ""},
        {"for i=0;i<3;i=i+1", true, "for`i`=`0`;`i`<`3`;`i`=`i`+`1"},
        {"for i=0;i<3", false, ""},
        {"for i=0;i<3;i++;", false, ""},
        {"f(a", false, ""},
        {"f)a(", false, ""},
        {"f((a))", true, "f`(`(`a`)`)"},
        {"a\t=1", false, ""},
        {"if x", true, "if`x"},
        {"x or y", true, "x`or`y"},
        {"a b", false, ""},
        {"new Button", true, "new`Button"},
        {"return -1", true, "return`-`1"},
        {"x+=1", true, "x`+=`1"},
        {"x--", true, "x`--"},
        {"a<<2<=b<c", true, "a`<<`2`<=`b`<`c"},
        {"a>>2>=b>c", true, "a`>>`2`>=`b`>`c"},
        {"a!=b==c?=d", true, "a`!=`b`==`c`?=`d"},
        {"!a%b*c/d^~e,f", true, "!`a`%`b`*`c`/`d`^`~`e`,`f"},
        {"x*=y/=z%=w-=v", true, "x`*=`y`/=`z`%=`w`-=`v"},
        {"", false, ""},
        {"   ", false, ""},
        {"\"abc", false, ""},
        {"a#b", false, ""},
        {"a[0]", false, ""},
        {"a:b", false, ""},
        {"caf\xE9", false, ""},
    };
    PLanguage language;
    for (const auto& c : cases)
    {
        // A new list for each line, since Tokenize adds to what it is given.
        SStringArray tokens;
        const bool ok = language.Tokenize(c.line.c_str(), tokens);
        EXPECT_EQ(ok, c.ok) << "line: " << c.line << " tokens: " << Joined(tokens);
        // Tokens are compared only when the line was accepted as expected; what a refused line
        // leaves in the list is not checked.
        if (ok && c.ok)
        {
            EXPECT_EQ(Joined(tokens), c.tokens) << "line: " << c.line;
        }
    }
}

// The old entry must stay in front and must not disturb the judging of the new line: "for" now
// stands at index 1, yet its two semicolons are still allowed.
TEST(PLanguage, TokenizeAppendsToTheCallersList)
{
    PLanguage language;
    SStringArray tokens;
    tokens.Insert("before", -1, 1);
    EXPECT_TRUE(language.Tokenize("for i=0;i<1;i++", tokens)) << Joined(tokens);
    EXPECT_EQ(Joined(tokens), "before`for`i`=`0`;`i`<`1`;`i`++");
}

// The kind depends mostly on the token, but two cases look at the kind before it. A minus is a
// sign (20) at the start or after 16, 26 or 29, and an operator (23) after 1, 4 or 27. A name
// after "new" (8) becomes 3 instead of 4, though "bool" stays 4 even there.
TEST(PLanguage, TokenKindFollowsTheKindTable)
{
    const struct
    {
        int previous;
        const char* token;
        // Kind 0 marks a token with no place in a statement, such as "1.5.2", "a_" or block words
        // like "object"; "from" and "hidden" are keywords but count as plain names (4).
        int kind;
    } cases[] = {
        {0, "x", 4},        {8, "Button", 3},   {8, "bool", 4},    {0, "from", 4},
        {0, "hidden", 4},   {0, "object", 0},   {0, "_ifdef", 0},  {0, "constant", 0},
        {0, "if", 5},       {0, "elseif", 5},   {0, "case", 5},    {0, "return", 6},
        {0, "else", 7},     {0, "default", 7},  {0, "new", 8},     {0, "delete", 9},
        {0, "intercept", 10}, {0, "this", 11},  {0, "caller", 12}, {0, "true", 13},
        {0, "false", 13},   {0, "null", 14},    {0, "and", 15},    {0, "or", 15},
        {0, "\"a b\"", 2},  {0, "\"\"", 2},     {0, "12", 1},      {0, "1.5", 1},
        {0, "1.5.2", 0},    {0, "=", 16},       {0, "*=", 17},     {0, "-=", 17},
        {0, "++", 18},      {0, "--", 18},      {0, "==", 19},     {0, "?=", 19},
        {0, "<", 19},       {0, "-", 20},       {16, "-", 20},     {26, "-", 20},
        {29, "-", 20},      {4, "-", 23},       {27, "-", 23},     {1, "-", 23},
        {0, "!", 21},       {0, "~", 22},       {0, "+", 23},      {0, "%", 23},
        {0, "<<", 24},      {0, "&", 24},       {0, "^", 24},      {0, ".", 25},
        {0, "(", 26},       {0, ")", 27},       {0, ",", 28},      {0, ";", 29},
        {0, "?", 0},        {0, "a_", 0},       {0, "_", 0},
    };
    PLanguage language;
    for (const auto& c : cases)
    {
        EXPECT_EQ(language.TokenKind(c.previous, SString(c.token)), c.kind)
            << "token: " << c.token << " after kind " << c.previous;
    }
}

// Each line is split and then checked for which kinds may follow each other, so many refused lines
// here consist of good tokens in a bad order: "++x" fails where "x++" passes, and a string can't
// be joined with "|" although a number can.
TEST(PLanguage, AnalyseLineChecksTheSequenceOfKinds)
{
    const struct
    {
        const char* line;
        bool ok;
        // In "this.x=-1" the minus follows "=" and so gets 20, while the plus in "return x+1" gets
        // 23.
        const char* kinds;  // checked when ok
    } cases[] = {
        {"a.b=1", true, "4,25,4,16,1"},
        {"x=1", true, "4,16,1"},
        {"f(x=1)", true, "4,26,4,16,1,27"},
        {"a+b=1", false, ""},
        {"x=new Button", true, "4,16,8,3"},
        {"x=new Button.y", false, ""},
        {"return", true, "6"},
        {"return x+1", true, "6,4,23,1"},
        {"if x==1 and y", true, "5,4,19,1,15,4"},
        {"this.x=-1", true, "11,25,4,16,20,1"},
        {"delete x", true, "9,4"},
        {"x++", true, "4,18"},
        {"++x", false, ""},
        {"x+", false, ""},
        {"+x", false, ""},
        {"-x", true, "20,4"},
        {"f()", true, "4,26,27"},
        {"null", true, "14"},
        {"x=y.z(1,\"a\")", true, "4,16,4,25,4,26,1,28,2,27"},
        {"x=1 2", false, ""},
        {"x=(1", false, ""},
        {"x==", false, ""},
        {"1.5.2", false, ""},
        {"end", true, "7"},
        {"x=!true", true, "4,16,21,13"},
        {"x=1|2", true, "4,16,1,24,1"},
        {"x=\"a\"|2", false, ""},
        {"for i=0;i<3;i++", true, "5,4,16,1,29,4,19,1,29,4,18"},
    };
    PLanguage language;
    for (const auto& c : cases)
    {
        SStringArray tokens;
        SArray<int> kinds;
        const bool ok = language.AnalyseLine(c.line, tokens, &kinds);
        EXPECT_EQ(ok, c.ok) << "line: " << c.line << " kinds: " << Joined(kinds);
        if (ok && c.ok)
        {
            EXPECT_EQ(Joined(kinds), c.kinds) << "line: " << c.line;
            // Kinds and tokens run in parallel: entry i of one describes entry i of the other.
            EXPECT_EQ(kinds.GetCount(), tokens.GetCount()) << "line: " << c.line;
        }
    }
}

// The second "=" rule at work: "a+b" can't be assigned to. Of the five tokens only four kinds are
// recorded, and the last one, 16, belongs to the token that broke the rule, so a caller can tell
// where the check stopped.
TEST(PLanguage, CheckTokensKeepsTheKindsExaminedWhenItFails)
{
    PLanguage language;
    SStringArray tokens;
    ASSERT_TRUE(language.Tokenize("a+b=1", tokens));
    SArray<int> kinds;
    EXPECT_FALSE(language.CheckTokens(tokens, &kinds));
    EXPECT_EQ(Joined(kinds), "4,23,4,16");
    SStringArray empty;
    // The kinds are optional, so null is allowed for them; a list without tokens is refused.
    EXPECT_FALSE(language.CheckTokens(empty, nullptr));
}

TEST(PLanguage, UInt64ToStringWritesUnsignedDecimal)
{
    EXPECT_STREQ(UInt64ToString(0).GetBuffer(), "0");
    EXPECT_STREQ(UInt64ToString(31).GetBuffer(), "31");
    // The largest 64-bit value, which would come out as -1 if it were handled as signed.
    EXPECT_STREQ(UInt64ToString(18446744073709551615ull).GetBuffer(), "18446744073709551615");
}

#if MIVOKA_DIAGNOSTIC

// Code -1 means a blank or comment line and 0 a line that begins with no known statement. Tabs
// counts only the tabs before any other character, so "\t  \tend" has 1. Indent is that count,
// plus one when the statement opens a block: two tabs before "if" give 3.
TEST(PLanguage, ClassifyLineGivesStatementCodeAndIndentation)
{
    const struct
    {
        const char* text;
        // What follows the word matters too: "return!x" and "delete(x)" are recognised, while
        // "delete-x" and "if.x" fall back to 0.
        int code;
        int tabs;
        int indent;
    } cases[] = {
        {"\t\tif(x)", 44, 2, 3},
        {"  \tend", 55, 0, 0},
        {"\t  \tend", 55, 1, 1},
        {"ifx", 0, 0, 0},
        {" \t // comment", -1, 0, 0},
        {"//x", -1, 0, 0},
        {"", -1, 0, 0},
        {"\t\t", -1, 2, 2},
        {"Else", 0, 0, 0},
        {"else", 45, 0, 1},
        {"elseif x", 46, 0, 1},
        {"while\"a\"", 47, 0, 1},
        {"for i=0;i<1;i++", 48, 0, 1},
        {"break", 50, 0, 0},
        {"continue ", 51, 0, 0},
        {"switch(x)", 52, 0, 1},
        {"case -1", 53, 0, 1},
        {"default", 54, 0, 1},
        {"return!x", 56, 0, 0},
        {"delete(x)", 67, 0, 0},
        {"delete-x", 0, 0, 0},
        {"intercept x", 68, 0, 0},
        {"_ifdef DEBUG", 70, 0, 0},
        {"_ifndef X", 71, 0, 0},
        {"_else", 72, 0, 0},
        {"\t_end", 73, 1, 1},
        {"x=1", 0, 0, 0},
        {"x", 0, 0, 0},
        {"endif", 0, 0, 0},
        {"if.x", 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        // A start value that no case expects, so an output that ClassifyLine leaves unwritten
        // fails the comparison.
        int tabs = -5;
        int indent = -5;
        // Length -1 means the text runs up to its terminator.
        EXPECT_EQ(ClassifyLine(c.text, &tabs, &indent, -1), c.code) << "line: " << c.text;
        EXPECT_EQ(tabs, c.tabs) << "line: " << c.text;
        EXPECT_EQ(indent, c.indent) << "line: " << c.text;
    }
}

TEST(PLanguage, ClassifyLineStopsAtTheGivenLength)
{
    int tabs = 0;
    int indent = 0;
    // Only "if" of "ifx" is inside the length: the word ends at the line's end.
    EXPECT_EQ(ClassifyLine("ifx", &tabs, &indent, 2), 44);
    // The length takes in the tab but not the word, so the line counts as blank, yet its tab is
    // still reported.
    EXPECT_EQ(ClassifyLine("\tend", &tabs, &indent, 1), -1);
    EXPECT_EQ(tabs, 1);
    // Null text is treated like a blank line.
    EXPECT_EQ(ClassifyLine(nullptr, &tabs, &indent, -1), -1);
}

#endif

// Checks properties that must hold for any input instead of exact results: codes in range, one
// kind for each token and no empty tokens.
TEST(PLanguage, RandomLinesNeverBreakTheLexer)
{
    // Lines of the characters the lexer cares about, from a fixed seed.
    const char alphabet[] = "ab0x9_ \t\"().;,&|!=<>+-*/%^~?#\x01\xFF";
    // The fixed start makes every run produce the same lines, so a failure can be repeated.
    uint32_t state = 12345;
    PLanguage language;
    int accepted = 0;
    for (int n = 0; n < 20000; ++n)
    {
        std::string line;
        // The multiplication wraps around at 32 bits, which is well defined for unsigned values.
        // The upper half is used because the low bits of such a generator repeat after short
        // periods.
        state = state * 1664525u + 1013904223u;
        // Lengths run from 0 to 23, so empty lines are tried as well.
        const int length = static_cast<int>((state >> 16) % 24);
        for (int i = 0; i < length; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // Subtracting 1 leaves out the array's terminating NUL; a NUL within the line would
            // make c_str() end sooner than size() says.
            line += alphabet[(state >> 16) % (sizeof(alphabet) - 1)];
        }
#if MIVOKA_DIAGNOSTIC
        int tabs = 0;
        int indent = 0;
        const int code = ClassifyLine(line.c_str(), &tabs, &indent, static_cast<int>(line.size()));
        ASSERT_GE(code, -1) << "line: " << line;
        // A block opener only adds to the tab count, so the indentation can't be smaller than it.
        ASSERT_GE(indent, tabs) << "line: " << line;
#endif
        SStringArray tokens;
        SArray<int> kinds;
        if (!language.AnalyseLine(line.c_str(), tokens, &kinds))
            continue;
        ++accepted;
        ASSERT_EQ(kinds.GetCount(), tokens.GetCount()) << "line: " << line;
        for (int i = 0; i < tokens.GetCount(); ++i)
            ASSERT_GT(tokens.Get(i).GetLength(), 0) << "line: " << line;
    }
    // Without this the test would also pass if every line were refused and the token checks never
    // ran. A change of seed or alphabet changes the number accepted.
    EXPECT_GT(accepted, 100);
}
