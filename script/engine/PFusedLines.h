// Part of PObjStructFrame.cpp and included there alone (its definitions
// belong to that unit): which lines run fused, as one handler for the whole
// line or for a few items of it, and the operand read and the Integer
// comparisons those handlers and the loop's own items share. The handlers
// themselves stand in PFusedLineHandlers.h, inside the loop.

namespace {

// An Integer holder the fast forms may change, else null.
inline PObjInt* IntHolder(PObject* object)
{
    if (!object || object->GetDefinition()->GetTypeCode() != TYPE_INTEGER)
        return nullptr;
    return static_cast<PObjInt*>(object);
}

// A String holder, else null.
inline PObjString* TextHolder(PObject* object)
{
    if (!object || object->GetDefinition()->GetTypeCode() != TYPE_STRING)
        return nullptr;
    return static_cast<PObjString*>(object);
}

// A comparison opcode's answer for two Integers, without a branch on the
// opcode: a loop's test runs it every round, and a table of jumps costs more
// than the comparison. Bit 0 of an opcode's mask holds for "less", bit 1 for
// "equal", bit 2 for "greater".
inline bool IntHolds(int opcode, long long a, long long b)
{
    static_assert(OP_NOT_EQUAL == OP_EQUAL + 1 && OP_GREATER == OP_EQUAL + 2 &&
                      OP_GREATER_EQUAL == OP_EQUAL + 3 && OP_LESS == OP_EQUAL + 4 &&
                      OP_LESS_EQUAL == OP_EQUAL + 5,
                  "the comparisons in the masks' order");
    // =, !=, >, >=, <, <= as nibbles, the first lowest.
    const unsigned kMasks = 0x2 | 0x5 << 4 | 0x4 << 8 | 0x6 << 12 | 0x1 << 16 | 0x3 << 20;
    // A loop's "i < n" the commonest: one compare where the branch predicts.
    if (__builtin_expect(opcode == OP_LESS, 1))
        return a < b;
    const int order = (a > b) - (a < b) + 1;   // 0 less, 1 equal, 2 greater
    return (kMasks >> ((opcode - OP_EQUAL) * 4 + order)) & 1;
}

// The same of an object's address and a literal, whose "!= null" and
// "== null" are nearly every such test: a list's walk runs one or two every
// step, and the masks' way took a dozen instructions for each.
inline bool AddressHolds(int opcode, long long address, long long literal)
{
    if (opcode == OP_NOT_EQUAL)
        return address != literal;
    if (opcode == OP_EQUAL)
        return address == literal;
    return IntHolds(opcode, address, literal);
}

// The comparison items: Integers at once, any other pair by SValue's order.
template <int Opcode>
inline void CompareTop(SValue* stack, int& top)
{
    SValue& l = stack[top - 2];
    const SValue& r = stack[top - 1];
    bool holds;
    if (l.IsInt() && r.IsInt()) {
        holds = IntHolds(Opcode, l.GetInteger(), r.GetInteger());
    } else {
        switch (Opcode) {
        case OP_EQUAL: holds = l == r; break;
        case OP_NOT_EQUAL: holds = l != r; break;
        case OP_GREATER: holds = l > r; break;
        case OP_GREATER_EQUAL: holds = l >= r; break;
        case OP_LESS: holds = l < r; break;
        default: holds = l <= r; break;
        }
    }
    l.SetInt(holds ? 1 : 0);
    top--;
}

// Set by UsePlainItems.
bool g_plainItems = false;

inline bool PlainItems()
{
    return g_plainItems;
}

// An item that pushes an Integer without a check that could refuse it
// other than a missing holder: an Integer variable or literal (whatever
// handler a faster form gave it). (The diagnostic build's holder check is
// made before its fused lines run: PDiagnosticLines.h.)
bool IsIntOperand(const PObjStruct::_PCode& item)
{
    const int plain = PlainHandler(item);
    return plain == H_INT_VARIABLE || plain == H_INT_LITERAL;
}

// The class a variable item was declared with, as its member's GetTypeCode
// answers it, in line: the array lines ask at every run.
inline ClassTypeCode DeclaredType(const PObjStruct::_PCode& item)
{
    const PObjectDefinition* type = item.member->GetDefinition();
    return type ? type->GetTypeCode() : 0;
}

bool IsAddOrSubtract(int opcode)
{
    return opcode == OP_ADD || opcode == OP_SUBTRACT;
}

bool IsNumberArray(const PObjStruct::_PCode& variable)
{
    if (variable.opcode != OP_VARIABLE)
        return false;
    const int type = variable.member->GetTypeCode();
    return type == TYPE_INTEGERARRAY || type == TYPE_FLOATARRAY;
}

// A call of an IntegerArray's or FloatArray's member row with its
// arguments on a variable declared one; the run finds out whether its
// object is one.
bool IsNumberArrayCall(const PObjStruct::_PCode& variable, const PObjStruct::_PCode& call, int row,
                       int argCount)
{
    return IsNumberArray(variable) && call.opcode == OP_CALL && call.memberIndex == row &&
           call.argCount == argCount;
}

// "a.Get(i)" or "a.Get(i + k)" at item: the handler of the variable's item
// that pushes the element, H_BAD for none.
int ArrayElementHandler(const PObjStruct::_PCode* item, const PObjStruct::_PCode* end)
{
    if (item + 2 < end && IsIntOperand(item[1]) &&
        IsNumberArrayCall(item[0], item[2], NUMBER_ARRAY_GET, 1))
        return H_ARRAY_ELEMENT;
    if (item + 4 < end && IsIntOperand(item[1]) && IsIntOperand(item[2]) &&
        IsAddOrSubtract(item[3].opcode) && IsNumberArrayCall(item[0], item[4], NUMBER_ARRAY_GET, 1))
        return H_ARRAY_ELEMENT_AT_SUM;
    return H_BAD;
}

// A variable the engine made or a value parameter (see IsTrusted), whose
// item the release build runs without a check; the diagnostic build's item
// checks it all the same.
inline bool IsTrustedVariable(const PObjStruct::_PCode& item)
{
#if MIVOKA_DIAGNOSTIC
    return item.opcode == OP_VARIABLE && item.trusted;
#else
    return item.exec == H_TRUSTED_VARIABLE;
#endif
}

// "sum += x * a.Get(j)" with the element read at item: a FloatArray's element
// as the right operand of the line's last product, assigned (=, +=, -=, *=)
// to a Float variable that cannot have been deleted, the line's first item.
bool IsElementProductAssign(const PObjStruct::_PCode* first, const PObjStruct::_PCode* item,
                            const PObjStruct::_PCode* end)
{
    if (item + 5 != end || item < first + 2 || item[3].opcode != OP_MULTIPLY)
        return false;
    const int assign = item[4].opcode;
    if (assign != OP_VALUE_ASSIGN && assign != OP_ADD_ASSIGN && assign != OP_SUBTRACT_ASSIGN &&
        assign != OP_MULTIPLY_ASSIGN)
        return false;
    return IsTrustedVariable(*first) && first->member->GetTypeCode() == TYPE_FLOAT &&
           item->member->GetTypeCode() == TYPE_FLOATARRAY;
}

// The inverse of a power of two below 2^63, exact: its exponent negated.
inline double InverseOfPowerOfTwo(long long power)
{
    const unsigned long long bits = (unsigned long long)(1023 - __builtin_ctzll(power)) << 52;
    double inverse;
    memcpy(&inverse, &bits, sizeof inverse);
    return inverse;
}

// The order of a String holder's text and a literal's: strcmp's, bytes
// unsigned, as the String's own comparison gives it; in line, since the
// texts a program compares with a literal are short and the run-time's
// strcmp is a library call under Wine.
inline int TextOrder(const PObject* holder, const PObjStruct::_PCode& literal)
{
    return charclass::CompareText(TextOf(static_cast<const PObjString*>(holder)->GetValue()),
                                  literal.constant->GetOwnText(), true);
}

bool IsIntCompare(int opcode)
{
    return opcode >= OP_EQUAL && opcode <= OP_LESS_EQUAL;
}

bool IsTestStatement(int opcode)
{
    return opcode == OP_IF || opcode == OP_WHILE || opcode == OP_FOR_CONDITION;
}

// An operation IntArithmetic makes of two Integers.
bool IsIntOperation(int opcode)
{
    return IsAddOrSubtract(opcode) || opcode == OP_MULTIPLY;
}

// "F(n - 1)", "F(n)" or "F(i, j)" on the receiver at item: Integer
// operands as the call's arguments (at most CACHED_ARGS), or one argument
// of two operands and an addition, subtraction or multiplication: how many
// items on the call is, else 0.
int OperandCallDistance(const PObjStruct::_PCode* item, const PObjStruct::_PCode* end)
{
    int at = 1;
    while (at <= PObjStruct::_PCode::CACHED_ARGS && item + at < end && IsIntOperand(item[at]))
        at++;
    const int operands = at - 1;
    if (item + at >= end || operands == 0)
        return 0;
    if (item[at].opcode == OP_CALL && item[at].argCount == operands)
        return at;
    if (operands != 2 || item + 4 >= end || !IsIntOperation(item[3].opcode))
        return 0;
    return item[4].opcode == OP_CALL && item[4].argCount == 1 ? 4 : 0;
}

// The same of "this" at item.
int ThisCallDistance(const PObjStruct::_PCode* item, const PObjStruct::_PCode* end)
{
    return item->opcode == OP_THIS ? OperandCallDistance(item, end) : 0;
}

// The line's last operation at item, its return the line's last item.
bool IsLastBeforeReturn(const PObjStruct::_PCode* item, const PObjStruct::_PCode* end)
{
    return item + 2 == end && item[1].opcode == OP_RETURN;
}

bool IsPowerOfTwo(long long n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// "... / 2": an Integer literal that is a power of two as a divisor.
bool IsPowerOfTwoDivisor(const PObjStruct::_PCode* item, const PObjStruct::_PCode* end)
{
    return item + 1 < end && item->exec == H_INT_LITERAL && item[1].opcode == OP_DIVIDE &&
           IsPowerOfTwo(item->number);
}

#if !MIVOKA_DIAGNOSTIC
// An Integer literal that is a power of two, whatever form it took.
bool IsPowerOfTwoLiteral(const PObjStruct::_PCode& item)
{
    return PlainHandler(item) == H_INT_LITERAL && IsPowerOfTwo(item.number);
}
#endif

// "... == 0" and the test that ends the line, on the literal's item.
bool IsLiteralTest(const PObjStruct::_PCode* item, const PObjStruct::_PCode* end)
{
    return item + 3 == end && item->exec == H_INT_LITERAL && IsIntCompare(item[1].opcode) &&
           IsTestStatement(item[2].opcode);
}

// The forms both builds give a literal operand or a line's last operation,
// which read no object: "+ 1" (returned or not), "/ 2", "== 0" with the
// line's test, and a last sum or quotient returned into the caller's cell.
// True when item took one, item then on the last item the form stands for.
bool ChooseLiteralForm(PObjStruct::_PCode*& item, const PObjStruct::_PCode* end)
{
    if (item + 1 < end && item->exec == H_INT_LITERAL && IsAddOrSubtract(item[1].opcode)) {
        item->exec = IsLastBeforeReturn(item + 1, end) ? H_LITERAL_ADD_RETURN : H_LITERAL_ADD;
        item += 1;
    } else if (IsPowerOfTwoDivisor(item, end)) {
        item->exec = H_LITERAL_DIVIDE;
        item += 1;
    } else if (IsLiteralTest(item, end)) {
        item->exec = H_LITERAL_TEST;
        item += 2;
    } else if (item->exec == H_ADD && IsLastBeforeReturn(item, end)) {
        item->exec = H_ADD_RETURN;
    } else if (item->exec == H_DIVIDE && IsLastBeforeReturn(item, end)) {
        item->exec = H_DIVIDE_RETURN;
    } else {
        return false;
    }
    return true;
}

#if !MIVOKA_DIAGNOSTIC

// ThisCallDistance, and "Area()" of no arguments on "this", which the
// release build's H_THIS_CALL enters the same way.
int ThisCallDistanceOrEmpty(const PObjStruct::_PCode* item, const PObjStruct::_PCode* end)
{
    if (item->opcode == OP_THIS && item + 1 < end && item[1].opcode == OP_CALL &&
        item[1].argCount == 0)
        return 1;
    return ThisCallDistance(item, end);
}

// A bit operation of two Integers that a call's argument may also be,
// "s.Measure(i & 7)" (ArgumentArithmetic).
bool IsArgumentBits(int opcode)
{
    return opcode == OP_BIT_AND || opcode == OP_BIT_OR || opcode == OP_BIT_XOR;
}

// The same of an object variable, "p.Pick(i, 3, 7)" or "s.Measure(i & 7)":
// one whose object cannot have been deleted at item (a local made with its
// frame), or any other, which H_FOUND_VARIABLE_CALL takes once found alive.
int VariableCallDistance(const PObjStruct::_PCode* item, const PObjStruct::_PCode* end)
{
    if (item->exec != H_TRUSTED_VARIABLE && item->exec != H_VARIABLE)
        return 0;
    if (item + 4 < end && IsIntOperand(item[1]) && IsIntOperand(item[2]) &&
        IsArgumentBits(item[3].opcode) && item[4].opcode == OP_CALL && item[4].argCount == 1)
        return 4;
    if (item + 1 < end && item[1].opcode == OP_CALL && item[1].argCount == 0)
        return 1;
    return OperandCallDistance(item, end);
}

// "a - b" of two Integer operands runs on the first of its items, and "+ 1"
// (an Integer literal and an addition or subtraction) on the literal's; the
// later items keep their own handlers for a jump that lands on them. An
// array's element read, "a.Get(i)", runs on the variable's item.
void ChooseArithmetic(PObjStruct::_PCode* first, const PObjStruct::_PCode* end)
{
    if (PlainItems())
        return;
    for (PObjStruct::_PCode* item = first; item < end; item++) {
        // The items after "this" keep their forms, for a call that runs
        // item by item.
        const int call = ThisCallDistanceOrEmpty(item, end);
        if (call > 0) {
            item->exec = H_THIS_CALL;
            item->number = call;
            continue;
        }
        const int element = ArrayElementHandler(item, end);
        if (element != H_BAD) {
            item->exec = element == H_ARRAY_ELEMENT && IsElementProductAssign(first, item, end)
                             ? H_ELEMENT_PRODUCT_ASSIGN
                             : element;
            item += element == H_ARRAY_ELEMENT ? 2 : 4;
            continue;
        }
        // The same of an object variable's call (a built-in member's, which
        // is never noted as a quick call, runs item by item).
        const int variableCall = VariableCallDistance(item, end);
        if (variableCall > 0) {
            item->exec =
                item->exec == H_TRUSTED_VARIABLE ? H_VARIABLE_CALL : H_FOUND_VARIABLE_CALL;
            item->number = variableCall;
            continue;
        }
        // "b.x" of an object variable: the member's item keeps its handler
        // for a jump that lands on it.
        if (item + 1 < end && item->exec == H_VARIABLE &&
            (item[1].opcode == OP_INT_MEMBER || item[1].opcode == OP_FLOAT_MEMBER)) {
            item->exec = H_MEMBER_VALUE_READ;
            item += 1;
            continue;
        }
        // "node.left" of an object member the same way.
        if (item + 1 < end && item->exec == H_VARIABLE && item[1].opcode == OP_MEMBER) {
            item->exec = H_MEMBER_OBJECT_READ;
            item += 1;
            continue;
        }
        // "node.left" as an assignment's target, "node.left = F(d)".
        if (item + 1 < end && item->exec == H_VARIABLE && item[1].opcode == OP_MEMBER_REF) {
            item->exec = H_MEMBER_REF_READ;
            item += 1;
            continue;
        }
        if (item + 4 < end && IsIntOperand(item[0]) && IsIntOperand(item[1]) &&
            IsIntOperand(item[2]) && IsIntOperation(item[3].opcode) &&
            IsIntOperation(item[4].opcode)) {
            item->exec = H_INT_NESTED_ARITHMETIC;
            item += 4;
        } else if (item + 2 < end && IsIntOperand(item[0]) && IsIntOperand(item[1]) &&
                   IsIntOperation(item[2].opcode)) {
            item->exec = H_INT_ARITHMETIC;
            item += 2;
        } else if (ChooseLiteralForm(item, end)) {
            continue;
        } else if (item + 1 < end && IsIntOperand(item[0]) &&
                   (IsAddOrSubtract(item[1].opcode) || item[1].opcode == OP_MULTIPLY ||
                    item[1].opcode == OP_MODULO)) {
            item->exec = H_OPERAND_ARITHMETIC;
            item += 1;
        }
    }
}

// "s = x" of a String variable as the line's whole statement: its last
// item moves a text result into the variable without the general
// assignment's looks at other kinds (H_TEXT_ASSIGN).
void ChooseTextAssign(PObjStruct::_PCode* first, PObjStruct::_PCode* end)
{
    if (PlainItems() || end - first < 3 || first->opcode != OP_VARIABLE ||
        first->member->GetTypeCode() != TYPE_STRING || end[-1].opcode != OP_VALUE_ASSIGN)
        return;
    end[-1].exec = H_TEXT_ASSIGN;
    end[-1].trusted = first->trusted;
}

#endif

// "a < b" of two Integer operands, the items at first.
bool IsIntComparison(const PObjStruct::_PCode* first)
{
    return IsIntOperand(first[0]) && IsIntOperand(first[1]) && IsIntCompare(first[2].opcode);
}

// "a < b and c < d" with a test: the "and" (or "or") goes to the test.
bool IsIntAndTest(const PObjStruct::_PCode* items, int count)
{
    return count == 8 && IsIntComparison(items) &&
           (items[3].opcode == OP_AND || items[3].opcode == OP_OR) && items[3].jump == 7 &&
           IsIntComparison(items + 4) && IsTestStatement(items[7].opcode);
}

// The same of an IntegerArray.
bool IsIntegerArrayCall(const PObjStruct::_PCode& variable, const PObjStruct::_PCode& call,
                        int row, int argCount)
{
    return IsNumberArrayCall(variable, call, row, argCount) &&
           variable.member->GetTypeCode() == TYPE_INTEGERARRAY;
}

// "b.x op= ..." of an Integer or Float member, with no call or creation
// (a constructor) in the line that could delete the member's object before
// the assignment.
bool IsMemberValueAssign(const PObjStruct::_PCode* items, int count)
{
    if (count < 3 || items[0].opcode != OP_VARIABLE || items[1].opcode != OP_MEMBER)
        return false;
    const int type = items[1].member->GetTypeCode();
    if (type != TYPE_INTEGER && type != TYPE_FLOAT)
        return false;
    const int last = items[count - 1].opcode;
    if (last != OP_VALUE_ASSIGN && last != OP_ADD_ASSIGN && last != OP_SUBTRACT_ASSIGN &&
        last != OP_MULTIPLY_ASSIGN && last != OP_DIVIDE_ASSIGN && last != OP_MODULO_ASSIGN)
        return false;
    for (int i = 2; i < count - 1; i++) {
        if (items[i].opcode == OP_CALL || items[i].opcode == OP_NEW)
            return false;
    }
    return true;
}

// The end of a Float operand of a whole Float line whose item is at: a
// Float variable, a Float literal or an object variable's Float member
// "b.x"; -1 for anything else.
int FloatOperandEnd(const PObjStruct::_PCode* items, int count, int at)
{
    if (at >= count)
        return -1;
    const PObjStruct::_PCode& item = items[at];
    if (item.opcode == OP_FLOAT_VARIABLE || (item.opcode == OP_LITERAL && item.constant->IsFloat()))
        return at + 1;
    if (item.opcode == OP_VARIABLE && at + 1 < count && items[at + 1].opcode == OP_FLOAT_MEMBER)
        return at + 2;
    return -1;
}

// The items of a whole Float line's target: a trusted Float variable (1)
// or an object variable's Float member (2); 0 for any other first item.
int FloatTargetItems(const PObjStruct::_PCode* items, int count)
{
    if (count > 0 && IsTrustedVariable(items[0]) && items[0].member->GetTypeCode() == TYPE_FLOAT)
        return 1;
    if (count > 1 && items[0].opcode == OP_VARIABLE && items[1].opcode == OP_MEMBER &&
        items[1].member->GetTypeCode() == TYPE_FLOAT)
        return 2;
    return 0;
}

// "=", "+=", "-=" or "*=" as a whole Float line's end.
bool IsFloatLineAssign(int opcode)
{
    return opcode == OP_VALUE_ASSIGN || opcode == OP_ADD_ASSIGN || opcode == OP_SUBTRACT_ASSIGN ||
           opcode == OP_MULTIPLY_ASSIGN;
}

// "x = a op b" of Floats: the target as FloatTargetItems takes it, two
// operands as FloatOperandEnd takes them, an addition, subtraction or
// multiplication, and IsFloatLineAssign's end. Nothing in such a line calls
// out or makes an object.
bool IsFloatBinaryAssign(const PObjStruct::_PCode* items, int count)
{
    int at = FloatTargetItems(items, count);
    if (at == 0)
        return false;
    at = FloatOperandEnd(items, count, at);
    if (at >= 0)
        at = FloatOperandEnd(items, count, at);
    if (at < 0 || at + 2 != count)
        return false;
    const int op = items[at].opcode;
    return (IsAddOrSubtract(op) || op == OP_MULTIPLY) && IsFloatLineAssign(items[at + 1].opcode);
}

// The most cells a whole Float expression line reckons with at once.
const int FLOAT_LINE_CELLS = 8;

// The value of a whole Float line's expression, its items from item up to
// last in their order: readOperand(item, &cell) takes an operand's value
// and moves item past it, or answers false, which leaves the line to its
// items (nothing was changed). Both builds reckon the same way and differ
// only in how an operand's holder is found good.
template <typename ReadOperand>
[[gnu::always_inline]] inline bool FloatLineValue(const PObjStruct::_PCode*& item, const PObjStruct::_PCode* last,
                           ReadOperand readOperand, double* value)
{
    double cells[FLOAT_LINE_CELLS];
    int count = 0;
    while (item < last) {
        const int opcode = item->opcode;
        if (opcode == OP_ADD || opcode == OP_SUBTRACT || opcode == OP_MULTIPLY) {
            count--;
            cells[count - 1] = FloatBinary(opcode, cells[count - 1], cells[count]);
            item++;
        } else if (!readOperand(item, &cells[count++])) {
            return false;
        }
    }
    *value = cells[0];
    return true;
}

// The same of any expression of such operands and operations,
// "dsq = dx * dx + dy * dy + dz * dz", in at most FLOAT_LINE_CELLS cells.
bool IsFloatExpressionAssign(const PObjStruct::_PCode* items, int count)
{
    int at = FloatTargetItems(items, count);
    if (at == 0)
        return false;
    int cells = 0;
    while (at >= 0 && at < count - 1) {
        const int op = items[at].opcode;
        if (IsAddOrSubtract(op) || op == OP_MULTIPLY) {
            if (cells < 2)
                return false;
            cells--;
            at++;
        } else {
            if (++cells > FLOAT_LINE_CELLS)
                return false;
            at = FloatOperandEnd(items, count, at);
        }
    }
    return at == count - 1 && cells == 1 && IsFloatLineAssign(items[at].opcode);
}

// The lines of a list's step, "tail.next = b", "tail = b", "b = b.next",
// by the forms their rows took, one after the other: they run as one
// (H_LINE_OBJECT_STEP on the first row), the others keeping their own.
bool IsObjectStep(int store, int copy, int read)
{
    return store == H_LINE_OBJECT_STORE && copy == H_LINE_OBJECT_COPY &&
           read == H_LINE_OBJECT_READ;
}

#if !MIVOKA_DIAGNOSTIC
// "x != null" with a test, or "x != null and y != null" (or "or") of
// object variables whose items compare on the variable's (ChooseTextCompares).
bool IsObjectTest(const PObjStruct::_PCode* items, int count)
{
    if (count == 4)
        return items[0].exec == H_OBJECT_COMPARE && IsTestStatement(items[3].opcode);
    return count == 8 && items[0].exec == H_OBJECT_COMPARE &&
           (items[3].opcode == OP_AND || items[3].opcode == OP_OR) && items[3].jump == 7 &&
           items[4].exec == H_OBJECT_COMPARE && IsTestStatement(items[7].opcode);
}

// "null": the Integer literal 0, which the object assignment takes for no
// object.
bool IsNullLiteral(const PObjStruct::_PCode& item)
{
    return item.opcode == OP_LITERAL && item.constant->IsInt() && item.number == 0;
}

// "if node.left == null": an object member of an object variable read at
// once (H_MEMBER_OBJECT_READ) and compared with an Integer literal, the
// test an "if" (a loop's test keeps the loop's own forms).
bool IsMemberObjectTest(const PObjStruct::_PCode* items, int count)
{
    return count == 5 && items[0].exec == H_MEMBER_OBJECT_READ && items[2].opcode == OP_LITERAL &&
           items[2].constant->IsInt() && IsIntCompare(items[3].opcode) && items[4].opcode == OP_IF;
}

// "list.Insert(text)" as a statement, on a variable declared StringArray:
// the text a String literal or String variable, the index and count
// Integer literals (the defaults the compiler adds, or the program's own).
bool IsTextListInsert(const PObjStruct::_PCode* items, int count)
{
    if (count != 5 || items[0].opcode != OP_VARIABLE ||
        items[0].member->GetTypeCode() != TYPE_STRINGARRAY)
        return false;
    const bool text = (items[1].opcode == OP_LITERAL && items[1].constant->IsString()) ||
                      items[1].opcode == OP_STRING_VARIABLE;
    return text && items[2].opcode == OP_LITERAL && items[2].constant->IsInt() &&
           items[3].opcode == OP_LITERAL && items[3].constant->IsInt() &&
           items[4].opcode == OP_CALL && items[4].memberIndex == STRING_ARRAY_INSERT &&
           items[4].argCount == 3;
}
#endif

int ArrayLineHandler(const PObjStruct::_PCode* items, int count)
{
    if (count == 5 && IsTrustedVariable(items[0]) &&
        items[0].member->GetTypeCode() == TYPE_INTEGER &&
        IsIntegerArrayCall(items[1], items[3], NUMBER_ARRAY_GET, 1) && IsIntOperand(items[2]) &&
        items[4].opcode == OP_VALUE_ASSIGN)
        return H_LINE_ARRAY_GET;
    if (count == 4 && IsIntegerArrayCall(items[0], items[3], NUMBER_ARRAY_SET, 2) &&
        IsIntOperand(items[1]) && IsIntOperand(items[2]))
        return H_LINE_ARRAY_SET;
    if (count == 6 && IsIntegerArrayCall(items[0], items[5], NUMBER_ARRAY_SET, 2) &&
        IsIntOperand(items[1]) && IsIntegerArrayCall(items[2], items[4], NUMBER_ARRAY_GET, 1) &&
        IsIntOperand(items[3]))
        return H_LINE_ARRAY_COPY;
    // The same of an element at a sum, "a.Set(i, b.Get(j + k))".
    if (count == 8 && IsIntegerArrayCall(items[0], items[7], NUMBER_ARRAY_SET, 2) &&
        IsIntOperand(items[1]) && IsIntegerArrayCall(items[2], items[6], NUMBER_ARRAY_GET, 1) &&
        IsIntOperand(items[3]) && IsIntOperand(items[4]) && IsAddOrSubtract(items[5].opcode))
        return H_LINE_ARRAY_COPY_AT_SUM;
    if (count == 4 && IsNumberArrayCall(items[0], items[3], NUMBER_ARRAY_SWAP, 2) &&
        IsIntOperand(items[1]) && IsIntOperand(items[2]))
        return H_LINE_ARRAY_SWAP;
#if !MIVOKA_DIAGNOSTIC
    if (IsTextListInsert(items, count))
        return H_LINE_TEXT_INSERT;
#endif
    return H_BAD;
}

// The handler that runs the whole line of these items, H_BAD for none.
// Each keeps the items' own order of checks and results; a line whose
// objects turn out other than the build expected runs item by item.
int LineHandler(const PObjStruct::_PCode* items, int count)
{
    if (PlainItems())
        return H_BAD;
    const int last = count > 0 ? items[count - 1].opcode : OP_NONE;
    if (count == 4 && IsIntComparison(items) && IsTestStatement(last))
        return H_LINE_INT_TEST;
    // A trusted variable declared Integer holds an Integer of its own (or
    // its caller's temporary) whenever it holds one.
    const bool intTarget = count > 0 && IsTrustedVariable(items[0]) &&
                           items[0].member->GetTypeCode() == TYPE_INTEGER;
    if (count == 2 && intTarget && (last == OP_INCREMENT || last == OP_DECREMENT))
        return H_LINE_INT_STEP;
    const bool intAssign =
        last == OP_VALUE_ASSIGN || last == OP_ADD_ASSIGN || last == OP_SUBTRACT_ASSIGN;
    if (count == 3 && intTarget && IsIntOperand(items[1]) && intAssign)
        return H_LINE_INT_ASSIGN;
    // The same as a loop's start, "for i = k": its row goes on to the test.
    if (count == 4 && intTarget && IsIntOperand(items[1]) && last == OP_FOR_INIT &&
        (items[2].opcode == OP_VALUE_ASSIGN || items[2].opcode == OP_ADD_ASSIGN ||
         items[2].opcode == OP_SUBTRACT_ASSIGN))
        return H_LINE_INT_ASSIGN;
    // "k = i + j" the same, of two operands added, subtracted or multiplied.
    if (count == 5 && intTarget && IsIntOperand(items[1]) && IsIntOperand(items[2]) &&
        (IsAddOrSubtract(items[3].opcode) || items[3].opcode == OP_MULTIPLY) && intAssign)
        return H_LINE_INT_ASSIGN_SUM;
#if !MIVOKA_DIAGNOSTIC
    // "half = n / 2" the same, of an operand by a literal power of two:
    // else its line alone keeps the local in its holder (FindLocalInts).
    if (count == 5 && intTarget && IsIntOperand(items[1]) && IsPowerOfTwoLiteral(items[2]) &&
        items[3].opcode == OP_DIVIDE && intAssign)
        return H_LINE_INT_ASSIGN_QUOTIENT;
#endif
    // The same of a String variable: it holds a String of its own.
    if (count == 3 && last == OP_ADD_ASSIGN && IsTrustedVariable(items[0]) &&
        items[0].member->GetTypeCode() == TYPE_STRING && items[1].opcode == OP_LITERAL &&
        items[1].constant->IsString())
        return H_LINE_TEXT_APPEND;
    if (count == 3 && items[0].opcode == OP_VARIABLE_REF && items[1].opcode == OP_VARIABLE &&
        last == OP_ASSIGN)
        return H_LINE_OBJECT_COPY;
    if (count == 4 && items[0].opcode == OP_VARIABLE_REF && items[1].opcode == OP_VARIABLE &&
        items[2].opcode == OP_MEMBER && last == OP_ASSIGN)
        return H_LINE_OBJECT_READ;
    if (count == 4 && items[0].opcode == OP_VARIABLE && items[1].opcode == OP_MEMBER_REF &&
        items[2].opcode == OP_VARIABLE && last == OP_ASSIGN)
        return H_LINE_OBJECT_STORE;
    if (count == 6 && items[0].opcode == OP_VARIABLE && items[1].opcode == OP_INT_MEMBER &&
        items[2].opcode == OP_VARIABLE && items[3].opcode == OP_INT_MEMBER &&
        IsIntCompare(items[4].opcode) && IsTestStatement(last))
        return H_LINE_MEMBER_INT_TEST;
    if (IsIntAndTest(items, count))
        return H_LINE_INT_AND_TEST;
#if !MIVOKA_DIAGNOSTIC
    if (count == 2 && IsIntOperand(items[0]) && last == OP_RETURN)
        return H_LINE_INT_RETURN;
    if (count == 4 && items[0].opcode == OP_STRING_VARIABLE && items[1].opcode == OP_LITERAL &&
        items[1].constant->IsString() && IsIntCompare(items[2].opcode) && IsTestStatement(last))
        return H_LINE_TEXT_TEST;
    if (count == 2 && items[0].opcode == OP_LITERAL && items[0].constant->IsString() &&
        last == OP_RETURN)
        return H_LINE_TEXT_RETURN;
#endif
#if !MIVOKA_DIAGNOSTIC
    if (count == 3 && items[0].opcode == OP_VARIABLE_REF && items[1].opcode == OP_NEW &&
        last == OP_ASSIGN)
        return H_LINE_OBJECT_NEW;
    if (count == 2 && items[0].opcode == OP_VARIABLE && last == OP_DELETE)
        return H_LINE_OBJECT_DELETE;
    if (count == 2 && items[0].opcode == OP_VARIABLE && last == OP_RETURN)
        return H_LINE_OBJECT_RETURN;
    if (count == 4 && items[0].opcode == OP_VARIABLE && items[1].opcode == OP_MEMBER_REF &&
        IsNullLiteral(items[2]) && last == OP_ASSIGN)
        return H_LINE_MEMBER_CLEAR;
    if (IsObjectTest(items, count))
        return H_LINE_OBJECT_TEST;
    if (IsMemberObjectTest(items, count))
        return H_LINE_MEMBER_OBJECT_TEST;
#endif
    if (IsFloatBinaryAssign(items, count))
        return H_LINE_FLOAT_ASSIGN;
    if (IsFloatExpressionAssign(items, count))
        return H_LINE_FLOAT_EXPRESSION;
    if (IsMemberValueAssign(items, count))
        return H_LINE_MEMBER_ASSIGN;
    return ArrayLineHandler(items, count);
}

// The assignments that step an Integer, "i += k" and "i -= k".
bool IsIntStep(int opcode)
{
    return opcode == OP_ADD_ASSIGN || opcode == OP_SUBTRACT_ASSIGN;
}

// A loop's step line "i ++" or "i += k" (whole: its own line handler) that
// runs on into its test "i < n" (after: the test line's, whose items start at
// end): the handler that runs both, H_BAD for none. A literal step whose test
// reads the stepped variable first needs neither the step's kind nor the
// variable's second look-up: H_LINE_INT_FOR_STEP, the step in *literal.
int StepTestHandler(const PObjStruct::_PCode* first, const PObjStruct::_PCode* end, int whole,
                    int after, long long* literal)
{
    if (after != H_LINE_INT_TEST)
        return H_BAD;
    const int last = end[-1].opcode;
    const bool testsStepped = end[0].opcode != OP_LITERAL && end[0].var == first->var;
    if (whole == H_LINE_INT_STEP) {
        if (!testsStepped)
            return H_LINE_INT_STEP_TEST;
        *literal = last == OP_INCREMENT ? 1 : -1;
        return H_LINE_INT_FOR_STEP;
    }
    if (whole != H_LINE_INT_ASSIGN || !IsIntStep(last))
        return H_BAD;
    if (!testsStepped || first[1].opcode != OP_LITERAL)
        return H_LINE_INT_ASSIGN_TEST;
    *literal = last == OP_ADD_ASSIGN ? first[1].number : WrapSubtract(0, first[1].number);
    return H_LINE_INT_FOR_STEP;
}

// "a + b", "a - b" or "a * b" of Integers, wrapping.
inline long long IntArithmetic(int opcode, long long a, long long b)
{
    if (opcode == OP_ADD)
        return WrapAdd(a, b);
    if (opcode == OP_SUBTRACT)
        return WrapSubtract(a, b);
    return WrapMultiply(a, b);
}

// IntArithmetic, and the bit operations an object variable's call takes
// as its argument (VariableCallDistance), as H_BITS makes them.
[[gnu::always_inline]] inline long long ArgumentArithmetic(int opcode, long long a, long long b)
{
    switch (opcode) {
    case OP_BIT_AND: return a & b;
    case OP_BIT_OR: return a | b;
    case OP_BIT_XOR: return a ^ b;
    default: return IntArithmetic(opcode, a, b);
    }
}

// An Integer's "x = v", "x += v" or "x -= v", wrapping: x kept or dropped
// by a mask and v added as it is or negated, without a branch (the compiler
// placed the branches of the commonest kinds out of the line's way).
inline long long IntAssigned(int opcode, long long x, long long v)
{
    typedef unsigned long long U;
    // "s += x" the commonest: one add where the branch predicts.
    if (__builtin_expect(opcode == OP_ADD_ASSIGN, 1))
        return static_cast<long long>(U(x) + U(v));
    const U keep = U(0) - U(opcode != OP_VALUE_ASSIGN);
    const U negate = U(0) - U(opcode == OP_SUBTRACT_ASSIGN);
    return static_cast<long long>((U(x) & keep) + ((U(v) ^ negate) - negate));
}

// The Integer an operand item pushes; false for a variable without a holder.
// params: the running known call's Integer parameters (see FindParamReads),
// or null; locals: the frame's Integer slots, a local's at its index (see
// FindLocalInts).
inline bool IntOperand(const PObjStruct::_PCode& item, PObjectRef* const* vars,
                       const long long* params, const long long* locals, long long* value)
{
    // A loop's own variables are the commonest operands: their read is
    // tested for first.
    if (__builtin_expect(item.local >= 0, 1)) {
        *value = locals[item.local];
        return true;
    }
    if (item.opcode == OP_LITERAL) {
        *value = item.number;
        return true;
    }
    if (__builtin_expect(item.param >= 0, 0) && params) {
        *value = params[item.param];
        return true;
    }
    PObject* holder = vars[item.var]->GetHeldObject();
    if (!holder)
        return false;
    *value = static_cast<PObjInt*>(holder)->GetValue();
    return true;
}

// IntOperand with its commonest case, a local kept in the frame, in line
// where the compiler would call it.
[[gnu::always_inline]] inline bool LocalFirstOperand(const PObjStruct::_PCode& item,
                                                     PObjectRef* const* vars,
                                                     const long long* params,
                                                     const long long* locals, long long* value)
{
    if (__builtin_expect(item.local >= 0, 1)) {
        *value = locals[item.local];
        return true;
    }
    return IntOperand(item, vars, params, locals, value);
}

// H_THIS_CALL's and H_VARIABLE_CALL's arguments (OperandCallDistance) of
// the call, from the items after the receiver's at item, as IntOperand reads them: one of two operands and
// an operation, or each operand one. False for an operand without its
// holder. LocalsInLine: the locals' reads in line (LocalFirstOperand), for
// the callee evaluated in the caller, whose whole call is a few ops; the
// calls that enter a frame ran slower so (calls3 by a tenth).
template <bool LocalsInLine = false>
[[gnu::always_inline]] inline bool ThisCallArguments(const PObjStruct::_PCode* item,
                                                     const PObjStruct::_PCode& call,
                                                     PObjectRef* const* vars,
                                                     const long long* params,
                                                     const long long* locals, long long* values)
{
    if (call.argCount == 1 && item->number == 4) {
        long long a, b;
        if (!IntOperand(item[1], vars, params, locals, &a) ||
            !IntOperand(item[2], vars, params, locals, &b))
            return false;
        values[0] = ArgumentArithmetic(item[3].opcode, a, b);
        return true;
    }
    for (int i = 0; i < call.argCount; i++) {
        const bool read = LocalsInLine
                              ? LocalFirstOperand(item[i + 1], vars, params, locals, &values[i])
                              : IntOperand(item[i + 1], vars, params, locals, &values[i]);
        if (!read)
            return false;
    }
    return true;
}

// The value a line's Integer target (its first item) changes: the frame's
// slot of a local kept there, else its holder's; null for a variable
// without a holder.
inline long long* IntTarget(const PObjStruct::_PCode& item, PObjectRef* const* vars,
                            long long* locals)
{
    if (__builtin_expect(item.local >= 0, 1))
        return &locals[item.local];
    PObject* holder = vars[item.var]->GetHeldObject();
    return holder ? &static_cast<PObjInt*>(holder)->Value() : nullptr;
}

// A String variable, a String literal and a comparison of the two, in this
// order in one line, compare on the variable's item: neither text is copied
// into a cell. The literal and the comparison keep their own handlers for a
// jump that lands on them.
void ChooseTextCompares(PObjStruct::_PCode* first, const PObjStruct::_PCode* end)
{
    if (PlainItems())
        return;
    for (PObjStruct::_PCode* item = first; item + 2 < end; item++) {
        if (item->opcode == OP_STRING_VARIABLE && item[1].opcode == OP_LITERAL &&
            item[1].constant->IsString() && item[2].opcode >= OP_EQUAL &&
            item[2].opcode <= OP_LESS_EQUAL)
            item->exec = H_TEXT_COMPARE;
        // The release build's object variable refuses nothing where it is
        // read (the diagnostic build's where its check would pass without a
        // look): the comparison reads the object's address as its cell would.
        if (item->opcode == OP_VARIABLE && item[1].exec == H_INT_LITERAL &&
            item[2].opcode >= OP_EQUAL && item[2].opcode <= OP_LESS_EQUAL)
            item->exec = H_OBJECT_COMPARE;
    }
}

}  // namespace

void PObjStruct::_PFunction::UsePlainItems(bool plain)
{
    g_plainItems = plain;
    PObjStruct::UsePlainBuild(plain);
}
