/*
 * Maps source words to the numbers the compiler works with. Both tables are searched from the top
 * by exact, case-sensitive comparison, and a miss gives 0 or null. An operator takes two steps,
 * from token to code and from code to item opcode, while a statement word yields its whole row at
 * once.
 */
#include "PCodeOps.h"

#include <cstring>

// The code divided by 10 is the precedence: "*" gives 30 / 10 = 3 and "+" gives 40 / 10 = 4, so in
// a + b * c the product binds first. Codes must stay unique, since OperatorOpcode finds rows by
// them.
const POperatorRow kOperatorTable[] = {
    {"!", OPC_NOT, OP_NOT},
    {"~", OPC_BIT_NOT, OP_BIT_NOT},
    {"-", OPC_NEGATE, OP_NEGATE},
    {"++", OPC_INCREMENT, OP_INCREMENT},
    {"--", OPC_DECREMENT, OP_DECREMENT},
    {".", OPC_MEMBER_ACCESS, OP_MEMBER_ACCESS},
    {"*", 30, OP_MULTIPLY},
    {"/", 31, OP_DIVIDE},
    {"%", 32, OP_MODULO},
    {"+", 40, OP_ADD},
    {"-", 41, OP_SUBTRACT},
    {"<<", 50, OP_SHIFT_LEFT},
    {">>", 51, OP_SHIFT_RIGHT},
    {"<", 60, OP_LESS},
    {"<=", 61, OP_LESS_EQUAL},
    {">", 62, OP_GREATER},
    {">=", 63, OP_GREATER_EQUAL},
    {"?=", 64, OP_SIMILAR},
    {"==", 70, OP_EQUAL},
    {"!=", 71, OP_NOT_EQUAL},
    {"&", 80, OP_BIT_AND},
    {"^", 90, OP_BIT_XOR},
    {"|", 100, OP_BIT_OR},
    {"=", OPC_ASSIGN, OP_ASSIGN},
    {".=", OPC_VALUE_ASSIGN, OP_VALUE_ASSIGN},
    {"*=", 132, OP_MULTIPLY_ASSIGN},
    {"/=", 133, OP_DIVIDE_ASSIGN},
    {"%=", 134, OP_MODULO_ASSIGN},
    {"+=", 135, OP_ADD_ASSIGN},
    {"-=", 136, OP_SUBTRACT_ASSIGN},
    {"or", OPC_OR, OP_OR},
    {"and", OPC_AND, OP_AND},
};

const int kOperatorCount = sizeof(kOperatorTable) / sizeof(kOperatorTable[0]);

int FindOperatorCode(const char* token, bool sign)
{
    for (int i = 0; i < kOperatorCount; ++i)
    {
        const POperatorRow& row = kOperatorTable[i];
        if (strcmp(row.Text, token) != 0)
            continue;
        // The table holds "-" twice: the sign row answers only for a sign.
        if (row.Code == OPC_NEGATE && !sign)
            continue;
        // For "-" with sign true the earlier row answers 12; with sign false that row is passed
        // over and the later one answers 41. Other tokens ignore sign.
        return row.Code;
    }
    return 0;
}

int OperatorOpcode(int code)
{
    for (int i = 0; i < kOperatorCount; ++i)
    {
        if (kOperatorTable[i].Code == code)
            return kOperatorTable[i].Opcode;
    }
    return 0;
}

// "for" has no row, because CompileFunction splits such a line and strips the word before its
// pieces are looked up.
const PStatementRow kStatementTable[] = {
    {"if", OP_IF, OP_IF},
    {"else", OP_ELSE, OP_ELSE},
    {"elseif", OP_ELSEIF, OP_ELSEIF},
    {"while", OP_WHILE, OP_WHILE},
    {"break", OP_BREAK, OP_BREAK},
    {"continue", OP_CONTINUE, OP_CONTINUE},
    {"switch", OP_SWITCH, OP_SWITCH},
    {"case", OP_CASE, OP_CASE},
    {"default", OP_DEFAULT, OP_DEFAULT},
    {"end", OP_END, OP_END},
    {"return", OP_RETURN, OP_RETURN},
    {"delete", 0, OP_DELETE},
    {"intercept", 0, OP_INTERCEPT},
};

const int kStatementCount = sizeof(kStatementTable) / sizeof(kStatementTable[0]);

const PStatementRow* FindStatement(const char* firstToken)
{
    for (int i = 0; i < kStatementCount; ++i)
    {
        if (strcmp(kStatementTable[i].Word, firstToken) == 0)
            return &kStatementTable[i];
    }
    return nullptr;
}
