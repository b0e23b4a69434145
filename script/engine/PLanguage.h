// The vocabulary of the script language and its line lexer: the keyword
// lists, the tokenizer, the token kinds and the check of a line's sequence of
// kinds. The compilers run every line of a function through AnalyseLine; the
// IDE also colours keywords and indents lines with ClassifyLine.
#pragma once

#include "SArray.h"
#include "SString.h"
#include "SStringArray.h"

// Token kinds answered by PLanguage::TokenKind.
enum PTokenKind
{
    TK_OTHER = 0,          // block and preprocessor words, "constant", unknown text
    TK_NUMBER = 1,
    TK_STRING = 2,
    TK_NEW_CLASS = 3,      // the class name after "new"
    TK_IDENTIFIER = 4,
    TK_CONDITION = 5,      // if, elseif, while, for, switch, case
    TK_RETURN = 6,
    TK_CLOSER = 7,         // else, end, continue, break, default
    TK_NEW = 8,
    TK_DELETE = 9,
    TK_INTERCEPT = 10,
    TK_THIS = 11,
    TK_CALLER = 12,
    TK_BOOLEAN = 13,       // true, false
    TK_NULL = 14,
    TK_LOGIC = 15,         // and, or
    TK_ASSIGN = 16,
    TK_COMPOUND_ASSIGN = 17,
    TK_INCREMENT = 18,     // ++, --
    TK_COMPARISON = 19,
    TK_SIGN = 20,          // "-" as a sign
    TK_NOT = 21,
    TK_COMPLEMENT = 22,
    TK_ARITHMETIC = 23,
    TK_BITWISE = 24,
    TK_DOT = 25,
    TK_OPEN = 26,
    TK_CLOSE = 27,
    TK_COMMA = 28,
    TK_SEMICOLON = 29,
    TK_COUNT = 30
};

class PLanguage
{
public:
    PLanguage();
    virtual ~PLanguage();

    // Index of the word in its list, -1 when absent (case-sensitive).
    int FindPreprocessorWord(const char* word) const;
    int FindBlockWord(const char* word) const;
    int FindStatementWord(const char* word) const;
    bool IsKeyword(const char* word) const;

    const SStringArray& GetPreprocessorWords() const { return m_preprocessorWords; }
    const SStringArray& GetBlockWords() const { return m_blockWords; }
    const SStringArray& GetStatementWords() const { return m_statementWords; }

    // Appends the tokens of one line; false when the line cannot be a
    // statement (the tokens appended so far stay).
    bool Tokenize(const char* line, SStringArray& tokens) const;
    int TokenKind(int previousKind, const SString& token) const;
    // Checks the sequence of kinds of a whole line, appending each examined
    // token's kind to kinds when given.
    bool CheckTokens(const SStringArray& tokens, SArray<int>* kinds) const;
    // Tokenize, then CheckTokens; callers pass empty lists.
    bool AnalyseLine(const char* line, SStringArray& tokens, SArray<int>* kinds) const;

private:
    SStringArray m_preprocessorWords;
    SStringArray m_blockWords;
    SStringArray m_statementWords;
};

#if MIVOKA_DIAGNOSTIC
// Statement code of a raw source line for the editor's indentation: -1 for a
// blank or comment line, 0 for any other line, else the code of the keyword
// it starts with. tabs receives the leading tabs, indent the indentation of
// the next line. A negative length means the text runs to its NUL.
int ClassifyLine(const char* text, int* tabs, int* indent, int length);
#endif

// The unsigned 64-bit value in decimal.
SString UInt64ToString(unsigned long long value);
