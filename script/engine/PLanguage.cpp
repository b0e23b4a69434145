/*
 * Splits one line of script into tokens, gives each token a kind and accepts or refuses the line
 * by which kinds may stand next to each other. AnalyseLine ties the steps together: Tokenize cuts
 * the text and checks brackets and the semicolons of a "for", then CheckTokens walks the tokens
 * from left to right. The kind of a token can depend on the one before it, so kinds are worked out
 * in that order and from no other. Both steps read the same keyword table, which also fills the
 * word lists of PLanguage. The diagnostic build adds ClassifyLine, which works on raw text without
 * the tokenizer and finds a line's statement code and indent from its first word.
 */
#include "PLanguage.h"

#include <cstdint>
#include <cstring>

#include "CharClass.h"
#include "NameRules.h"

namespace {

// The values index the array of lists in the constructor of PLanguage, so their order and the
// order there must stay the same.
enum KeywordList
{
    LIST_PREPROCESSOR,
    LIST_BLOCK,
    LIST_STATEMENT
};

// Every word of the language, in the order of its list. Kind is the token
// kind of the word; SpaceAfter marks the words after which the tokenizer
// accepts a space (the compacted lines keep a blank only between two words).
struct KeywordRow
{
    const char* Word;
    int List;
    int Kind;
    bool SpaceAfter;
};

// A word of kind TK_OTHER can stand only as the first token, because its row in kAcceptedAfter is
// empty. "from", "hidden" and "bool" carry TK_IDENTIFIER, so CheckTokens treats them like names
// although IsKeyword reports them as words of the language.
const KeywordRow kKeywords[] = {
    {"_ifdef", LIST_PREPROCESSOR, TK_OTHER, false},
    {"_ifndef", LIST_PREPROCESSOR, TK_OTHER, false},
    {"_else", LIST_PREPROCESSOR, TK_OTHER, false},
    {"_end", LIST_PREPROCESSOR, TK_OTHER, false},
    {"object", LIST_BLOCK, TK_OTHER, false},
    {"function", LIST_BLOCK, TK_OTHER, false},
    {"event", LIST_BLOCK, TK_OTHER, false},
    {"message", LIST_BLOCK, TK_OTHER, false},
    {"from", LIST_STATEMENT, TK_IDENTIFIER, false},
    {"constant", LIST_STATEMENT, TK_OTHER, false},
    {"hidden", LIST_STATEMENT, TK_IDENTIFIER, false},
    {"new", LIST_STATEMENT, TK_NEW, true},
    {"delete", LIST_STATEMENT, TK_DELETE, true},
    {"intercept", LIST_STATEMENT, TK_INTERCEPT, true},
    {"if", LIST_STATEMENT, TK_CONDITION, true},
    {"else", LIST_STATEMENT, TK_CLOSER, false},
    {"elseif", LIST_STATEMENT, TK_CONDITION, true},
    {"while", LIST_STATEMENT, TK_CONDITION, true},
    {"for", LIST_STATEMENT, TK_CONDITION, true},
    {"continue", LIST_STATEMENT, TK_CLOSER, false},
    {"break", LIST_STATEMENT, TK_CLOSER, false},
    {"switch", LIST_STATEMENT, TK_CONDITION, true},
    {"case", LIST_STATEMENT, TK_CONDITION, true},
    {"default", LIST_STATEMENT, TK_CLOSER, false},
    {"end", LIST_STATEMENT, TK_CLOSER, false},
    {"return", LIST_STATEMENT, TK_RETURN, true},
    {"and", LIST_STATEMENT, TK_LOGIC, true},
    {"or", LIST_STATEMENT, TK_LOGIC, true},
    {"this", LIST_STATEMENT, TK_THIS, false},
    {"caller", LIST_STATEMENT, TK_CALLER, false},
    {"true", LIST_STATEMENT, TK_BOOLEAN, false},
    {"false", LIST_STATEMENT, TK_BOOLEAN, false},
    {"null", LIST_STATEMENT, TK_NULL, false},
    {"bool", LIST_STATEMENT, TK_IDENTIFIER, false},
};

struct OperatorRow
{
    const char* Text;
    int Kind;
};

// "-" is not here: it is a sign or an arithmetic operator by what precedes it.
const OperatorRow kOperators[] = {
    {"=", TK_ASSIGN},
    {"*=", TK_COMPOUND_ASSIGN}, {"/=", TK_COMPOUND_ASSIGN}, {"%=", TK_COMPOUND_ASSIGN},
    {"+=", TK_COMPOUND_ASSIGN}, {"-=", TK_COMPOUND_ASSIGN},
    {"++", TK_INCREMENT}, {"--", TK_INCREMENT},
    {"!", TK_NOT}, {"~", TK_COMPLEMENT},
    {"+", TK_ARITHMETIC}, {"*", TK_ARITHMETIC}, {"/", TK_ARITHMETIC}, {"%", TK_ARITHMETIC},
    {"|", TK_BITWISE}, {"&", TK_BITWISE}, {"^", TK_BITWISE}, {"<<", TK_BITWISE}, {">>", TK_BITWISE},
    {".", TK_DOT},
    {"==", TK_COMPARISON}, {"!=", TK_COMPARISON}, {"<", TK_COMPARISON}, {">", TK_COMPARISON},
    {"<=", TK_COMPARISON}, {">=", TK_COMPARISON}, {"?=", TK_COMPARISON},
    {"(", TK_OPEN}, {")", TK_CLOSE}, {",", TK_COMMA}, {";", TK_SEMICOLON},
};

// A set of kinds is one 32-bit mask, so a kind has to stay below 32.
constexpr uint32_t Bit(int kind) { return 1u << kind; }

// Used for kinds that already depend on the previous token: TK_NEW_CLASS arises only after TK_NEW
// and TK_SIGN only after a kind in kSignAfter, so a second check would add nothing.
constexpr uint32_t kAnyKind = 0xFFFFFFFFu;

// The kinds after which "-" is a sign.
constexpr uint32_t kSignAfter = Bit(TK_OTHER) | Bit(TK_CONDITION) | Bit(TK_RETURN) |
    Bit(TK_LOGIC) | Bit(TK_ASSIGN) | Bit(TK_COMPOUND_ASSIGN) | Bit(TK_COMPARISON) |
    Bit(TK_OPEN) | Bit(TK_COMMA) | Bit(TK_SEMICOLON);

// Kinds that end an operand: what a binary operator, "," or ")" may follow.
constexpr uint32_t kOperandEnd = Bit(TK_NUMBER) | Bit(TK_STRING) | Bit(TK_NEW_CLASS) |
    Bit(TK_IDENTIFIER) | Bit(TK_THIS) | Bit(TK_CALLER) | Bit(TK_BOOLEAN) | Bit(TK_NULL) |
    Bit(TK_INCREMENT) | Bit(TK_CLOSE);

// For each kind, the kinds of the previous token that accept it.
const uint32_t kAcceptedAfter[TK_COUNT] = {
    /* 0 other */ 0,
    /* 1 number */ Bit(5) | Bit(6) | Bit(15) | Bit(16) | Bit(17) | Bit(19) | Bit(20) | Bit(21) |
        Bit(22) | Bit(23) | Bit(24) | Bit(26) | Bit(28) | Bit(29),
    /* 2 string */ Bit(5) | Bit(6) | Bit(15) | Bit(16) | Bit(17) | Bit(19) | Bit(20) | Bit(21) |
        Bit(22) | Bit(23) | Bit(26) | Bit(28) | Bit(29),
    /* 3 class after new */ kAnyKind,
    /* 4 identifier */ Bit(5) | Bit(6) | Bit(9) | Bit(10) | Bit(15) | Bit(16) | Bit(17) | Bit(19) |
        Bit(20) | Bit(21) | Bit(22) | Bit(23) | Bit(24) | Bit(25) | Bit(26) | Bit(28) | Bit(29),
    /* 5 condition */ 0,
    /* 6 return */ 0,
    /* 7 closer */ 0,
    /* 8 new */ Bit(6) | Bit(16) | Bit(26) | Bit(28) | Bit(29),
    /* 9 delete */ 0,
    /* 10 intercept */ 0,
    /* 11 this */ Bit(5) | Bit(6) | Bit(9) | Bit(10) | Bit(15) | Bit(16) | Bit(17) | Bit(19) |
        Bit(23) | Bit(26) | Bit(28) | Bit(29),
    /* 12 caller */ Bit(5) | Bit(6) | Bit(9) | Bit(10) | Bit(15) | Bit(16) | Bit(17) | Bit(19) |
        Bit(23) | Bit(26) | Bit(28) | Bit(29),
    /* 13 true/false */ Bit(5) | Bit(6) | Bit(15) | Bit(16) | Bit(17) | Bit(19) | Bit(21) |
        Bit(23) | Bit(26) | Bit(28) | Bit(29),
    /* 14 null */ Bit(6) | Bit(15) | Bit(16) | Bit(17) | Bit(19) | Bit(21) | Bit(23) | Bit(26) |
        Bit(28) | Bit(29),
    /* 15 and/or */ kOperandEnd,
    /* 16 = */ Bit(TK_IDENTIFIER),
    /* 17 compound = */ Bit(TK_IDENTIFIER),
    /* 18 ++/-- */ Bit(TK_IDENTIFIER),
    /* 19 comparison */ kOperandEnd,
    /* 20 sign */ kAnyKind,
    /* 21 ! */ Bit(5) | Bit(6) | Bit(15) | Bit(16) | Bit(17) | Bit(19) | Bit(20) | Bit(22) |
        Bit(23) | Bit(24) | Bit(26) | Bit(28) | Bit(29),
    /* 22 ~ */ Bit(5) | Bit(6) | Bit(15) | Bit(16) | Bit(17) | Bit(19) | Bit(20) | Bit(21) |
        Bit(23) | Bit(24) | Bit(26) | Bit(28) | Bit(29),
    /* 23 arithmetic */ Bit(1) | Bit(2) | Bit(4) | Bit(13) | Bit(14) | Bit(18) | Bit(27),
    /* 24 bitwise */ Bit(1) | Bit(4) | Bit(18) | Bit(27),
    /* 25 . */ Bit(4) | Bit(11) | Bit(12),
    /* 26 ( */ Bit(4) | Bit(5) | Bit(6) | Bit(9) | Bit(10) | Bit(15) | Bit(16) | Bit(17) |
        Bit(19) | Bit(20) | Bit(21) | Bit(22) | Bit(23) | Bit(24) | Bit(26) | Bit(28) | Bit(29),
    /* 27 ) */ kOperandEnd | Bit(TK_OPEN),
    /* 28 , */ kOperandEnd,
    /* 29 ; */ kOperandEnd & ~Bit(TK_INCREMENT),
};

// What the token before the assignment's target may be: an assignment
// stands at the start of a statement, a condition or an argument.
constexpr uint32_t kAssignTargetAfter = Bit(5) | Bit(15) | Bit(16) | Bit(17) | Bit(25) |
    Bit(26) | Bit(28) | Bit(29);

// Kinds that need something before them. The first token has no previous one, so CheckTokens tests
// it against this set instead of kAcceptedAfter.
constexpr uint32_t kRefusedFirst = Bit(15) | Bit(16) | Bit(17) | Bit(18) | Bit(19) | Bit(23) |
    Bit(24) | Bit(25) | Bit(27) | Bit(28) | Bit(29);

// Kinds that may end a line: operands, a closing bracket, "++" or "--", the closer words and a
// bare "return". A line that stops after an operator or after "if" is refused here.
constexpr uint32_t kAcceptedLast = Bit(1) | Bit(2) | Bit(3) | Bit(4) | Bit(6) | Bit(7) |
    Bit(11) | Bit(12) | Bit(13) | Bit(14) | Bit(18) | Bit(27);

bool HasKind(uint32_t set, int kind) { return (set & Bit(kind)) != 0; }

// The text is a range within a line and need not end at length, so the lengths are compared before
// the bytes; this keeps "else" and "elseif" apart. The first character is read at once, so length
// must be at least 1.
const KeywordRow* FindKeyword(const char* text, int length)
{
    for (const KeywordRow& row : kKeywords)
    {
        if (row.Word[0] == text[0] && std::strlen(row.Word) == static_cast<size_t>(length) &&
            std::memcmp(row.Word, text, length) == 0)
            return &row;
    }
    return nullptr;
}

int OperatorKind(int previousKind, const char* text)
{
    // In "a-b" the minus follows an identifier and is arithmetic; in "a=-b" it follows "=" and is
    // a sign. After another arithmetic operator it counts as arithmetic too, so "a*-b" is refused
    // by kAcceptedAfter while "a*(-b)" passes.
    if (std::strcmp(text, "-") == 0)
        return HasKind(kSignAfter, previousKind) ? TK_SIGN : TK_ARITHMETIC;
    for (const OperatorRow& row : kOperators)
    {
        if (std::strcmp(row.Text, text) == 0)
            return row.Kind;
    }
    // Text that is no operator gets a kind that CheckTokens refuses anywhere but in first place.
    return TK_OTHER;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What may stand right after an "or" or "and" that follows a string or a
// space without a blank of its own.
bool IsLogicFollower(char c)
{
    return c == 0 || c == '\t' || c == ' ' || c == '!' || c == '"' || c == '(' || c == '-' ||
           c == '~';
}

// Each character is read only after the one before it matched, so the test stops at the end of the
// line. " or b" passes at its "or", while "order" fails because "d" cannot follow the word.
bool StartsWithLogicWord(const char* p)
{
    if (p[0] == 'o' && p[1] == 'r')
        return IsLogicFollower(p[2]);
    if (p[0] == 'a' && p[1] == 'n' && p[2] == 'd')
        return IsLogicFollower(p[3]);
    return false;
}

// The index is not checked here; callers compare it with GetCount first.
const SString& TokenAt(const SStringArray& tokens, int index)
{
    return *tokens.GetBuffer()[index];
}

// One run of the tokenizer over one line. The pending token is always a run
// of consecutive characters of the line, so it is kept as a range.
class LineTokenizer
{
public:
    // The array may already hold tokens. Remembering the count lets the "for" test and the test
    // for an empty line look at this line's tokens alone.
    LineTokenizer(const char* line, SStringArray& tokens)
        : m_line(line), m_tokens(tokens), m_first(tokens.GetCount())
    {
    }

    // Goes through the line one character at a time, the closing NUL included, in one of three
    // states: inside a string, inside a hexadecimal number, or neither. The string state is tested
    // first because a string may hold characters that would otherwise be delimiters.
    bool Run()
    {
        for (int i = 0;; ++i)
        {
            const char c = m_line[i];
            if (m_inString)
            {
                if (!StringChar(i))
                    return false;
                continue;
            }
            if (m_inHex)
            {
                if (IsHexDigit(c))
                {
                    Append(i);
                    continue;
                }
                // The character that ended the number is not consumed: it goes on to the tests
                // below, which matters most for the NUL that ends the loop.
                if (!EndHex())
                    return false;
            }
            if (IsIdentifierChar(c))
            {
                // Only a pending token that is exactly "0" turns hexadecimal, so the "x" in "a0x"
                // stays part of a name.
                if ((c == 'x' || c == 'X') && m_length == 1 && m_line[m_start] == '0')
                    m_inHex = true;
                Append(i);
                continue;
            }
            if (c == 0)
            {
                Emit();
                break;
            }
            if (!Delimiter(i))
                return false;
        }
        // Refuses an unclosed bracket and a line that gave no token at all.
        if (m_depth != 0 || m_tokens.GetCount() == m_first)
            return false;
        // A "for" line needs exactly two semicolons, as in "for i=0;i<5;i++". In other lines
        // Delimiter has already refused the first one.
        return !FirstIsFor() || m_semicolons == 2;
    }

private:
    // Keeps the whole string, both quotes included, as one pending token. There is no escape
    // character: the next double quote closes it, and a line that ends first is refused.
    bool StringChar(int i)
    {
        const char c = m_line[i];
        if (c == 0)
            return false;
        Append(i);
        if (c != '"')
            return true;
        m_inString = false;
        // A word glued to the closing quote may only be "or" or "and".
        if (!IsIdentifierChar(m_line[i + 1]))
            return true;
        if (!StartsWithLogicWord(m_line + i + 1))
            return false;
        // Cuts the string off before the word, so that "or" starts a token of its own; otherwise
        // its letters would be appended to the string.
        Emit();
        return true;
    }

    // Replaces a hexadecimal number by its decimal text, so "0x1F" becomes the token "31". The
    // limit of 18 characters is "0x" plus 16 digits.
    bool EndHex()
    {
        // Past 16 digits the value no longer fits in 64 bits.
        if (m_length > 18)
            return false;
        m_scratch.Set(m_line + m_start, m_length);
        const unsigned long long value = static_cast<unsigned long long>(m_scratch.GetHexValue());
        // Push leaves the pending range as it is, so it is cleared here; otherwise the next Emit
        // would add the hexadecimal text as a second token.
        m_length = 0;
        m_inHex = false;
        Push(UInt64ToString(value).GetBuffer());
        return true;
    }

    // Handles a character that ends the pending token. Most cases emit that token first, so that
    // it lands before the operator. The index is passed by reference because a two-character
    // operator consumes one character more.
    bool Delimiter(int& i)
    {
        const char c = m_line[i];
        const char next = m_line[i + 1];
        switch (c)
        {
        case ' ':
            // A blank is accepted before "and" or "or", or straight after a word marked
            // SpaceAfter. "return x" and "a or b" pass, "a b" does not, and a second blank in
            // "return  x" fails because nothing is pending any more.
            if (!StartsWithLogicWord(m_line + i + 1) && !PendingAllowsSpace())
                return false;
            Emit();
            return true;
        case '"':
            Emit();
            Append(i);
            m_inString = true;
            return true;
        case '(':
            ++m_depth;
            Emit();
            Push("(");
            return true;
        case ')':
            // Testing at each bracket refuses ")(", which a check of the final depth alone would
            // let through.
            if (--m_depth < 0)
                return false;
            Emit();
            Push(")");
            return true;
        case '.':
            // After a number the point belongs to it, so "3.14" stays one token, while "a.b" gives
            // three.
            if (PendingIsNumber())
            {
                Append(i);
                return true;
            }
            Emit();
            Push(".");
            return true;
        case ';':
            Emit();
            Push(";");
            // Emit has run by now, so the first token is in the array even if it was still
            // pending. The third semicolon is refused at once.
            return FirstIsFor() && ++m_semicolons < 3;
        case '&':
            // "&&" and "||" are stored as "and" and "or", since the operator table has no row for
            // the symbols and the keyword table gives the words their TK_LOGIC kind.
            return Pair(i, '&', "and", "&");
        case '|':
            return Pair(i, '|', "or", "|");
        case '!': case '%': case '*': case '/': case '=': case '?':
            return Pair(i, '=', nullptr, nullptr);
        case '+': case '-':
            // The longer operator wins, so "a--b" is read as "a", "--", "b" and later refused, not
            // taken as a minus with a sign.
            if (next == '=' || next == c)
                return Pair(i, next, nullptr, nullptr);
            return Pair(i, 0, nullptr, nullptr);
        case '<':
            return Pair(i, next == '<' ? '<' : '=', nullptr, nullptr);
        case '>':
            return Pair(i, next == '=' ? '=' : '>', nullptr, nullptr);
        case ',': case '^': case '~':
            return Pair(i, 0, nullptr, nullptr);
        default:
            return false;
        }
    }

    // Emits the pending token, then the operator at i: two characters when
    // the next one is second (spelled as pairText when given), else one
    // (spelled as singleText when given).
    bool Pair(int& i, char second, const char* pairText, const char* singleText)
    {
        Emit();
        char text[3] = {m_line[i], 0, 0};
        if (second != 0 && m_line[i + 1] == second)
        {
            text[1] = second;
            // Steps over the second character; the loop in Run then steps over the first as usual.
            ++i;
            Push(pairText ? pairText : text);
            return true;
        }
        Push(singleText ? singleText : text);
        return true;
    }

    void Append(int i)
    {
        if (m_length == 0)
            m_start = i;
        ++m_length;
    }

    // Does nothing when no token is pending, so neighbouring delimiters such as "))" add no empty
    // tokens.
    void Emit()
    {
        if (m_length == 0)
            return;
        m_scratch.Set(m_line + m_start, m_length);
        m_tokens.Add(m_scratch);
        m_length = 0;
    }

    void Push(const char* text)
    {
        m_scratch = text;
        m_tokens.Add(m_scratch);
    }

    bool PendingIsNumber()
    {
        if (m_length == 0)
            return false;
        m_scratch.Set(m_line + m_start, m_length);
        return m_scratch.IsNumber();
    }

    bool PendingAllowsSpace() const
    {
        if (m_length == 0)
            return false;
        const KeywordRow* row = FindKeyword(m_line + m_start, m_length);
        return row && row->SpaceAfter;
    }

    bool FirstIsFor() const
    {
        return m_tokens.GetCount() > m_first && TokenAt(m_tokens, m_first) == "for";
    }

    const char* m_line;
    SStringArray& m_tokens;
    // Index of this line's first token in m_tokens.
    const int m_first;
    // The pending token is m_length characters from m_start; m_start means nothing while m_length
    // is 0.
    int m_start = 0;
    int m_length = 0;
    bool m_inString = false;
    bool m_inHex = false;
    int m_depth = 0;
    int m_semicolons = 0;
    SString m_scratch;
};

}  // namespace

// Sorts the table's words into the three lists, picking each list by its KeywordList value.
PLanguage::PLanguage()
{
    SStringArray* lists[] = {&m_preprocessorWords, &m_blockWords, &m_statementWords};
    for (const KeywordRow& row : kKeywords)
        lists[row.List]->Insert(row.Word, -1, 1);
}

PLanguage::~PLanguage() = default;

int PLanguage::FindPreprocessorWord(const char* word) const
{
    return m_preprocessorWords.Find(word, 0, -1);
}

int PLanguage::FindBlockWord(const char* word) const
{
    return m_blockWords.Find(word, 0, -1);
}

int PLanguage::FindStatementWord(const char* word) const
{
    return m_statementWords.Find(word, 0, -1);
}

// A negative result from a list's Find counts as not found.
bool PLanguage::IsKeyword(const char* word) const
{
    return FindPreprocessorWord(word) >= 0 || FindBlockWord(word) >= 0 ||
           FindStatementWord(word) >= 0;
}

// A null line is read as an empty one and therefore refused. Tokens are appended, and those found
// before a fault stay in the array when the result is false.
bool PLanguage::Tokenize(const char* line, SStringArray& tokens) const
{
    LineTokenizer tokenizer(line ? line : "", tokens);
    return tokenizer.Run();
}

// Names are tried first, and a keyword keeps its own kind even after "new", so "new this" is
// refused instead of naming a class. Only the class name and "-" depend on previousKind.
int PLanguage::TokenKind(int previousKind, const SString& token) const
{
    if (token.IsVariableName())
    {
        const KeywordRow* row = FindKeyword(token.GetBuffer(), token.GetLength());
        if (row)
            return row->Kind;
        return previousKind == TK_NEW ? TK_NEW_CLASS : TK_IDENTIFIER;
    }
    if (token.HasQuotes('"'))
        return TK_STRING;
    if (token.IsNumber())
        return TK_NUMBER;
    if (token.GetLength() == 0)
        return TK_OTHER;
    return OperatorKind(previousKind, token.GetBuffer());
}

// Makes one pass with a look-ahead of one token. When kinds is given it receives one entry per
// token reached, so after a refusal it ends with the refused token.
bool PLanguage::CheckTokens(const SStringArray& tokens, SArray<int>* kinds) const
{
    const int count = tokens.GetCount();
    if (count == 0)
        return false;
    int beforePrevious = -1;  // kind of the token two places back, -1 when none
    int previous = TK_OTHER;
    // Starting from TK_OTHER makes a leading "-" a sign, since that kind is in kSignAfter.
    int kind = TokenKind(TK_OTHER, TokenAt(tokens, 0));
    for (int i = 0; i < count; ++i)
    {
        const int next = i + 1 < count ? TokenKind(kind, TokenAt(tokens, i + 1)) : TK_OTHER;
        if (kinds)
            kinds->Add(kind);
        if (i == 0)
        {
            if (HasKind(kRefusedFirst, kind))
                return false;
        }
        else
        {
            if (!HasKind(kAcceptedAfter[kind], previous))
                return false;
            // Refuses a member access straight on a new object's class, as in "new C.x".
            if (kind == TK_NEW_CLASS && i + 1 < count && next == TK_DOT)
                return false;
            // The target is the identifier just before, so the token in front of that decides.
            // "a.b=c" passes through the dot, "a+b=c" and "return x=5" are refused. With the
            // target first in the line there is nothing to test, and a mask cannot be built from
            // -1.
            if ((kind == TK_ASSIGN || kind == TK_COMPOUND_ASSIGN) && beforePrevious >= 0 &&
                !HasKind(kAssignTargetAfter, beforePrevious))
                return false;
        }
        // At the first token, previous is still the starting TK_OTHER and not a real token.
        // Passing it on would make "x=5" fail the target test.
        beforePrevious = i == 0 ? -1 : previous;
        previous = kind;
        kind = next;
    }
    return HasKind(kAcceptedLast, previous);
}

bool PLanguage::AnalyseLine(const char* line, SStringArray& tokens, SArray<int>* kinds) const
{
    if (!Tokenize(line, tokens) || !CheckTokens(tokens, kinds))
        return false;
    // CheckTokens has added one kind per token by now, so the counts differ when kinds was not
    // empty on entry, and the line is refused.
    return !kinds || kinds->GetCount() == tokens.GetCount();
}

#if MIVOKA_DIAGNOSTIC

namespace {

// What must follow a statement word for the line to count as that statement.
enum Follower
{
    FOLLOW_BLANK,      // end of line or blank
    FOLLOW_CONDITION,  // also "(", "-", "!", "~" or a double quote
    FOLLOW_CALL        // also "("
};

// Code is what ClassifyLine returns, so it must differ from 0 and -1, which have meanings of their
// own there. OpensBlock marks the words that raise the reported indent by one.
struct StatementRow
{
    const char* Word;
    int Code;
    int Follow;
    bool OpensBlock;
};

// In the order the words are tried: "else" before "elseif" is harmless since
// "else" must be followed by a blank.
const StatementRow kStatementCodes[] = {
    {"if", 44, FOLLOW_CONDITION, true},
    {"while", 47, FOLLOW_CONDITION, true},
    {"for", 48, FOLLOW_CONDITION, true},
    {"switch", 52, FOLLOW_CONDITION, true},
    {"end", 55, FOLLOW_BLANK, false},
    {"case", 53, FOLLOW_CONDITION, true},
    {"else", 45, FOLLOW_BLANK, true},
    {"elseif", 46, FOLLOW_BLANK, true},
    {"default", 54, FOLLOW_BLANK, true},
    {"break", 50, FOLLOW_BLANK, false},
    {"continue", 51, FOLLOW_BLANK, false},
    {"return", 56, FOLLOW_CONDITION, false},
    {"delete", 67, FOLLOW_CALL, false},
    {"intercept", 68, FOLLOW_CALL, false},
    {"_ifdef", 70, FOLLOW_BLANK, false},
    {"_ifndef", 71, FOLLOW_BLANK, false},
    {"_else", 72, FOLLOW_BLANK, false},
    {"_end", 73, FOLLOW_BLANK, false},
};

// A NUL also stands for the end of the given length, so a word that ends the range counts as
// followed by a blank.
bool Follows(int follow, char c)
{
    if (c == 0 || c == ' ' || c == '\t')
        return true;
    if (follow == FOLLOW_CALL)
        return c == '(';
    if (follow == FOLLOW_CONDITION)
        return c == '(' || c == '-' || c == '!' || c == '~' || c == '"';
    return false;
}

}  // namespace

// Returns -1 for a blank line or a "//" comment, the word's code for a statement, and 0 for the
// rest. A negative length means up to the NUL. Either output pointer may be null.
int ClassifyLine(const char* text, int* tabs, int* indent, int length)
{
    if (!text)
        text = "";
    // The scan stops at the NUL anyway; a line past the text limit is
    // classified by its first part instead of by a wrapped length.
    int end = length < 0 ? charclass::TextLength(text) : length;
    if (end < 0)
        end = charclass::kMaxTextLength;
    int tabCount = 0;
    bool afterSpace = false;
    int i = 0;
    for (; i < end && text[i] != 0; ++i)
    {
        // Tabs count only until the first space: two tabs and a space give 2, while tab, space,
        // tab gives 1. Later blanks are skipped without counting.
        const char c = text[i];
        if (c == ' ')
            afterSpace = true;
        else if (c == '\t' && !afterSpace)
            ++tabCount;
        else if (c != '\t')
            break;
    }
    if (tabs)
        *tabs = tabCount;
    if (indent)
        *indent = tabCount;
    // Both outputs are already set at this point, so a blank line still reports its tabs.
    if (i >= end || text[i] == 0)
        return -1;

    // The first character may be anything, which lets the words that begin with "_" through; after
    // it only small letters count.
    int wordEnd = i + 1;
    while (wordEnd < end && text[wordEnd] >= 'a' && text[wordEnd] <= 'z')
        ++wordEnd;
    const int wordLength = wordEnd - i;
    // No word in the table has a single character, so this is either the start of a "//" comment
    // or an ordinary line.
    if (wordLength == 1)
        return text[i] == '/' && i + 1 < end && text[i + 1] == '/' ? -1 : 0;

    // A row matches as a prefix and is then confirmed by the character after it. "iffy" begins
    // with "if" but fails on the "f", and "elseif" fails the "else" row on its "i" and reaches its
    // own.
    for (const StatementRow& row : kStatementCodes)
    {
        const int keywordLength = charclass::TextLength(row.Word);
        if (wordLength < keywordLength || std::strncmp(text + i, row.Word, keywordLength) != 0)
            continue;
        const int after = i + keywordLength;
        if (!Follows(row.Follow, after < end ? text[after] : 0))
            continue;
        // The indent then describes the lines inside the block: "if" after one tab gives tabs 1
        // and indent 2.
        if (row.OpensBlock && indent)
            ++*indent;
        return row.Code;
    }
    return 0;
}

#endif

// "%I64u" is the Microsoft runtime's format for an unsigned 64-bit number, so values with the top
// bit set print as positive, up to 18446744073709551615.
SString UInt64ToString(unsigned long long value)
{
    SString text;
    text.Format("%I64u", value);
    return text;
}
