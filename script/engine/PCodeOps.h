// The item opcodes of compiled script code, and the operator and statement
// tables the compiler reads. The compiler emits these numbers and the
// interpreter switches on them; the stored program is compiled again from its
// text, so the numbers are the contract between the two and live only here.
#pragma once

enum PItemOpcode
{
    OP_NONE = 0,
    OP_LITERAL = 1,              // push Value
    OP_VARIABLE = 2,             // object of a variable of the running object
    OP_VARIABLE_REF = 3,         // as 2, the target of an object assignment
    OP_MEMBER = 4,               // member variable of the object below
    OP_MEMBER_REF = 5,           // as 4, the target of an object assignment
    OP_THIS = 6,
    OP_CALLER = 7,
    OP_GLOBAL = 8,               // the Global object
    OP_APPLICATION = 9,          // class-name item of the class Application
    OP_CLASS = 10,               // class-name item of another class
    OP_INT_VARIABLE = 11,
    OP_INT_MEMBER = 12,
    OP_FLOAT_VARIABLE = 13,
    OP_FLOAT_MEMBER = 14,
    OP_STRING_VARIABLE = 15,
    OP_STRING_MEMBER = 16,
    OP_UNISTRING_VARIABLE = 17,
    OP_UNISTRING_MEMBER = 18,
    OP_STRING_INTERPOLATED = 19, // String variable inside a string literal
    OP_CALL = 20,
    OP_MEMBER_ACCESS = 21,       // "." marker, removed before a line is stored
    OP_ADD = 22,
    OP_SUBTRACT = 23,
    OP_MULTIPLY = 24,
    OP_DIVIDE = 25,
    OP_MODULO = 26,
    OP_EQUAL = 27,
    OP_NOT_EQUAL = 28,
    OP_GREATER = 29,
    OP_GREATER_EQUAL = 30,
    OP_LESS = 31,
    OP_LESS_EQUAL = 32,
    OP_SIMILAR = 33,             // "?=" pattern match
    OP_OR = 34,                  // short-circuit, Jump = item after the operand
    OP_AND = 35,
    OP_BIT_OR = 36,
    OP_BIT_AND = 37,
    OP_BIT_XOR = 38,
    OP_SHIFT_LEFT = 39,
    OP_SHIFT_RIGHT = 40,
    OP_NOT = 41,
    OP_BIT_NOT = 42,
    OP_NEGATE = 43,
    OP_IF = 44,
    OP_ELSE = 45,
    OP_ELSEIF = 46,
    OP_WHILE = 47,
    OP_FOR_CONDITION = 48,
    OP_FOR_INIT = 49,            // ends the initialisation piece of a "for"
    OP_BREAK = 50,
    OP_CONTINUE = 51,
    OP_SWITCH = 52,
    OP_CASE = 53,
    OP_DEFAULT = 54,
    OP_END = 55,
    OP_RETURN = 56,
    OP_NEW = 57,
    OP_ASSIGN = 58,              // object assignment
    OP_VALUE_ASSIGN = 59,        // ".=" and "=" on Integer, Float, String
    OP_MULTIPLY_ASSIGN = 60,
    OP_DIVIDE_ASSIGN = 61,
    OP_MODULO_ASSIGN = 62,
    OP_ADD_ASSIGN = 63,
    OP_SUBTRACT_ASSIGN = 64,
    OP_INCREMENT = 65,
    OP_DECREMENT = 66,
    OP_DELETE = 67,
    OP_INTERCEPT = 68,
    OP_LABEL = 69,
    OP_COUNT = 70
};

// Operator codes: the precedence is the code / 10, smaller binds tighter.
enum POperatorCode
{
    OPC_NOT = 10,
    OPC_BIT_NOT = 11,
    OPC_NEGATE = 12,
    OPC_INCREMENT = 13,
    OPC_DECREMENT = 14,
    OPC_MEMBER_ACCESS = 20,
    OPC_AND = 110,
    OPC_OR = 120,
    OPC_ASSIGN = 130,
    OPC_VALUE_ASSIGN = 131,
    OPC_LAST_ASSIGN = 136
};

struct POperatorRow
{
    const char* Text;
    int Code;
    int Opcode;
};

// In the order in which a token is compared: "!" first, "-=" last, then "or"
// and "and". The unary "-" is told apart by its token kind, not by this table.
extern const POperatorRow kOperatorTable[];
extern const int kOperatorCount;

// The operator code of a token, 0 when it is no operator. sign is true when
// the lexer gave a "-" the kind of a sign.
int FindOperatorCode(const char* token, bool sign);
// The item opcode of an operator code, 0 for a code that has none.
int OperatorOpcode(int code);

inline int OperatorPrecedence(int code) { return code / 10; }
inline bool IsAssignmentCode(int code) { return code >= OPC_ASSIGN && code <= OPC_LAST_ASSIGN; }
inline bool IsShortCircuitCode(int code) { return code == OPC_AND || code == OPC_OR; }
inline bool IsUnaryCode(int code) { return code >= OPC_NOT && code <= OPC_DECREMENT; }

struct PStatementRow
{
    const char* Word;
    int Code;          // statement code of the line
    int Opcode;        // item appended at the end of the line
};

// The first word of a line and the statement it makes. "delete" and
// "intercept" append their item but leave the line's statement code 0.
extern const PStatementRow kStatementTable[];
extern const int kStatementCount;

// The row for a line's first token, null for an ordinary line.
const PStatementRow* FindStatement(const char* firstToken);
