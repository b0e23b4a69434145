// CalculateExpression: tokenizes, turns the tokens into reverse-Polish items
// with an operator stack, and evaluates them on a stack of SValues. Numbers
// take no heap memory on the way: the token, item and value lists live on the
// stack for ordinary expressions and move to the heap only for long ones.
#include <cstdlib>
#include <cstring>

#include "CharClass.h"
#include "SMath.h"
#include "SValue.h"

namespace {

// Operator codes; code / 10 is the precedence level, lower binds tighter.
enum OperatorCode {
    OP_MUL = 10, OP_DIV = 11, OP_MOD = 12, OP_ADD = 20, OP_SUB = 21,
    OP_SHL = 30, OP_SHR = 31, OP_AND = 40, OP_XOR = 50, OP_OR = 60,
};

struct OperatorInfo {
    const char* text;
    int code;
};

// The one list of the operators' spellings.
const OperatorInfo kOperators[] = {
    {"*", OP_MUL},  {"/", OP_DIV},  {"%", OP_MOD}, {"+", OP_ADD}, {"-", OP_SUB},
    {"<<", OP_SHL}, {">>", OP_SHR}, {"&", OP_AND}, {"^", OP_XOR}, {"|", OP_OR},
};

int FindOperator(const char* text, int length)
{
    for (const OperatorInfo& op : kOperators)
        if (charclass::TextLength(op.text) == length && memcmp(op.text, text, length) == 0)
            return op.code;
    return 0;
}

bool IsIdentChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

enum TokenKind { NUMBER, STRING, OPERATOR, OPEN, CLOSE };

enum ItemKind { ITEM_INT, ITEM_FLOAT, ITEM_STRING, ITEM_OPERATOR };

// A token as the evaluator needs it: an operand already parsed (numbers) or
// located (texts, quotes excluded), an operator code, or a parenthesis.
struct Token {
    TokenKind kind;
    ItemKind operand;   // NUMBER: ITEM_INT or ITEM_FLOAT
    long long intValue;
    double floatValue;
    int start, length;  // STRING: the text without its quotes
    int code;           // OPERATOR
};

typedef Token Item;

// A list of plain records, inline up to N and on the heap beyond.
template <class T, int N>
class SmallList {
public:
    SmallList() : items(local), count(0), capacity(N) {}
    ~SmallList()
    {
        if (items != local)
            delete[] items;
    }
    void Push(const T& value)
    {
        if (count == capacity) {
            T* grown = new T[capacity * 2];
            memcpy(grown, items, sizeof(T) * count);
            if (items != local)
                delete[] items;
            items = grown;
            capacity *= 2;
        }
        items[count++] = value;
    }
    T& Pop() { return items[--count]; }
    T& Top() { return items[count - 1]; }
    T& operator[](int i) { return items[i]; }
    T* Data() { return items; }
    int Count() const { return count; }
    void Clear() { count = 0; }

private:
    SmallList(const SmallList&) = delete;
    SmallList& operator=(const SmallList&) = delete;

    T local[N];
    T* items;
    int count;
    int capacity;
};

typedef SmallList<Token, 32> TokenList;
typedef SmallList<Item, 32> ItemList;

Token MakeToken(TokenKind kind)
{
    Token token = {kind, ITEM_INT, 0, 0.0, 0, 0, 0};
    return token;
}

// Reads the text character by character into tokens; the terminating NUL is
// the last character processed. Blanks outside quotes vanish unless both
// neighbours are identifier characters: such a blank stays and is invalid.
class Tokenizer {
public:
    Tokenizer(const char* text, TokenList& tokens) : text(text), tokens(tokens) {}

    bool Run();

private:
    bool Flush();
    bool IsCurrentDecimalNumber();
    bool EndHex();
    bool SkipBlanks(int& i);
    void Append(char c) { current.Push(c); }

    const char* text;
    TokenList& tokens;
    SmallList<char, 64> current;
    bool hex = false;
};

// SString::IsNumber for a token of identifier characters and points: digits,
// at most one point, which is not the last character.
bool Tokenizer::IsCurrentDecimalNumber()
{
    int length = current.Count();
    if (length == 0)
        return false;
    int points = 0;
    for (int i = 0; i < length; ++i) {
        char c = current[i];
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
    }
    return points <= 1 && current[length - 1] != '.';
}

// Only decimal numbers are operands besides texts: an identifier or '1.5.2'
// makes the expression invalid.
bool Tokenizer::Flush()
{
    if (current.Count() == 0)
        return true;
    if (!IsCurrentDecimalNumber())
        return false;
    bool isFloat = memchr(current.Data(), '.', current.Count()) != nullptr;
    current.Push(0);
    Token token = MakeToken(NUMBER);
    token.operand = isFloat ? ITEM_FLOAT : ITEM_INT;
    if (isFloat)
        token.floatValue = atof(current.Data());
    else
        token.intValue = _atoi64(current.Data());
    tokens.Push(token);
    current.Clear();
    return true;
}

// The hex digits after "0x" as one 64-bit value ("0x" alone is 0); more than
// 16 digits are invalid.
bool Tokenizer::EndHex()
{
    hex = false;
    if (current.Count() > 18)
        return false;
    unsigned long long value = 0;
    for (int i = 2; i < current.Count(); ++i)
        value = value << 4 | HexValue(current[i]);
    Token token = MakeToken(NUMBER);
    token.intValue = static_cast<long long>(value);
    tokens.Push(token);
    current.Clear();
    return true;
}

bool Tokenizer::SkipBlanks(int& i)
{
    int end = i;
    while (IsBlank(text[end]))
        ++end;
    if (i > 0 && IsIdentChar(text[i - 1]) && IsIdentChar(text[end]))
        return false;
    i = end - 1;
    return true;
}

bool Tokenizer::Run()
{
    int depth = 0;
    for (int i = 0;; ++i) {
        char c = text[i];
        if (hex) {
            if (c && IsHexDigit(c)) {
                Append(c);
                continue;
            }
            if (!EndHex())
                return false;
        }
        if (IsIdentChar(c)) {
            if ((c == 'x' || c == 'X') && current.Count() == 1 && current[0] == '0')
                hex = true;
            Append(c);
            continue;
        }
        if (c == '.') {
            if (!IsCurrentDecimalNumber())
                return false;
            Append(c);
            continue;
        }
        if (IsBlank(c)) {
            if (!SkipBlanks(i))
                return false;
            continue;
        }
        if (!Flush())
            return false;
        if (c == 0)
            return depth == 0;
        if (c == '"') {
            const char* close = strchr(text + i + 1, '"');
            if (!close)
                return false;
            int end = static_cast<int>(close - text);
            if (IsIdentChar(text[end + 1]))
                return false;
            Token token = MakeToken(STRING);
            token.operand = ITEM_STRING;
            token.start = i + 1;
            token.length = end - i - 1;
            tokens.Push(token);
            i = end;
            continue;
        }
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            if (depth < 0)
                return false;
            tokens.Push(MakeToken(c == '(' ? OPEN : CLOSE));
            continue;
        }
        int width = c == '<' || c == '>' ? 2 : 1;
        if (width == 2 && text[i + 1] != c)
            return false;
        Token token = MakeToken(OPERATOR);
        token.code = FindOperator(text + i, width);
        if (!token.code)
            return false;
        tokens.Push(token);
        i += width - 1;
    }
}

// Shunting-yard: an operator first pops every operator of the same or a
// tighter level; '(' shields the operators below it until its ')'.
void ToItems(TokenList& tokens, ItemList& items)
{
    SmallList<int, 32> stack;  // operator codes; 0 marks an open parenthesis
    for (int t = 0; t < tokens.Count(); ++t) {
        const Token& token = tokens[t];
        Item item = MakeToken(OPERATOR);
        item.operand = ITEM_OPERATOR;
        switch (token.kind) {
        case OPERATOR:
            while (stack.Count() && stack.Top() && token.code / 10 >= stack.Top() / 10) {
                item.code = stack.Pop();
                items.Push(item);
            }
            stack.Push(token.code);
            break;
        case OPEN:
            stack.Push(0);
            break;
        case CLOSE:
            while (stack.Count() && stack.Top()) {
                item.code = stack.Pop();
                items.Push(item);
            }
            if (stack.Count())
                stack.Pop();
            break;
        default:
            items.Push(token);
            break;
        }
    }
    while (stack.Count()) {
        Item item = MakeToken(OPERATOR);
        item.operand = ITEM_OPERATOR;
        item.code = stack.Pop();
        if (item.code)
            items.Push(item);
    }
}

long long Shift(int code, long long value, long long count)
{
    int bits = static_cast<int>(count & 0xFF);
    if (code == OP_SHL)
        return bits >= 64 ? 0 : static_cast<long long>(static_cast<unsigned long long>(value) << bits);
    if (bits >= 64)
        return value < 0 ? -1 : 0;
    return value >> bits;
}

// Computes left OP right into left; false when it cannot be computed.
bool Apply(int code, SValue& left, const SValue& right)
{
    switch (code) {
    case OP_MUL:
        left.Mult(right);
        return true;
    case OP_DIV: {
        double divisor = right.GetFloat();
        if (divisor == 0)
            return false;
        left.Div(divisor);
        return true;
    }
    case OP_MOD:
        if (right.GetInteger() == 0)
            return false;
        left.Mod(right);
        return true;
    case OP_ADD:
        left.Add(right);
        return true;
    case OP_SUB:
        left.Subtract(right);
        return true;
    }
    // The bit operators take integers only.
    if (!left.IsInt() || !right.IsInt())
        return false;
    long long a = left.GetInteger(), b = right.GetInteger();
    switch (code) {
    case OP_SHL:
    case OP_SHR:
        left.AssignInteger(Shift(code, a, b));
        return true;
    case OP_AND:
        left.AssignInteger(a & b);
        return true;
    case OP_XOR:
        left.AssignInteger(a ^ b);
        return true;
    case OP_OR:
        left.AssignInteger(a | b);
        return true;
    }
    return false;
}

bool Evaluate(const char* text, ItemList& items, SValue* stack, SString& result)
{
    int depth = 0;
    for (int i = 0; i < items.Count(); ++i) {
        const Item& item = items[i];
        switch (item.operand) {
        case ITEM_INT:
            stack[depth++].SetInt(item.intValue);
            break;
        case ITEM_FLOAT:
            stack[depth++].SetFloat(item.floatValue);
            break;
        case ITEM_STRING: {
            SString quoted;
            quoted.Assign(text + item.start, item.length);
            stack[depth++].SetString(quoted.GetBuffer());
            break;
        }
        case ITEM_OPERATOR:
            if (depth < 2 || !Apply(item.code, stack[depth - 2], stack[depth - 1]))
                return false;
            --depth;
            break;
        }
    }
    if (depth != 1)
        return false;
    const SValue& value = stack[0];
    if (value.IsString()) {
        result = "\"";
        result += value.GetString();
        result += "\"";
    } else {
        result = value.GetString();
    }
    return true;
}

}  // namespace

SString CalculateExpression(const char* expression)
{
    SString result("");
    // Token positions are ints: a text past the limit is no expression.
    if (!expression || charclass::TextLength(expression) < 0)
        return result;
    TokenList tokens;
    if (!Tokenizer(expression, tokens).Run())
        return result;
    ItemList items;
    ToItems(tokens, items);

    int operands = 0;
    for (int i = 0; i < items.Count(); ++i)
        if (items[i].operand != ITEM_OPERATOR)
            ++operands;
    if (operands == 0)
        return result;
    SValue local[16];
    SValue* stack = operands <= 16 ? local : new SValue[operands];
    if (!Evaluate(expression, items, stack, result))
        result = "";
    if (stack != local)
        delete[] stack;
    return result;
}
