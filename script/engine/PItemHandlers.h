// Part of PObjStructFrame.cpp and included there alone (its definitions
// belong to that unit): the handlers of the item loop, numbered from the
// one list that also makes the loop's table of their addresses, and the
// handler an item runs when no fused form takes it.

namespace {

inline bool PlainItems();

// The handlers of ExecuteLines, one per kind of item: the one list that
// makes both the handler numbers and the loop's table of their addresses.
#define MIVOKA_ITEM_HANDLERS(X)                                                                 \
    X(H_BAD) X(H_LITERAL) X(H_INT_LITERAL) X(H_VARIABLE) X(H_TRUSTED_VARIABLE)                  \
    X(H_VARIABLE_REF) X(H_MEMBER) X(H_VALUE_MEMBER) X(H_NUMBER_MEMBER) X(H_MEMBER_REF)          \
    X(H_THIS) X(H_CALLER) X(H_GLOBAL) X(H_APPLICATION) X(H_CLASS) X(H_INT_VARIABLE)             \
    X(H_VALUE_VARIABLE) X(H_CALL) X(H_MEMBER_ACCESS) X(H_ADD) X(H_SUBTRACT) X(H_MULTIPLY)       \
    X(H_DIVIDE) X(H_MODULO) X(H_EQUAL) X(H_NOT_EQUAL) X(H_GREATER) X(H_GREATER_EQUAL)           \
    X(H_LESS) X(H_LESS_EQUAL) X(H_SIMILAR) X(H_SHORT_CIRCUIT) X(H_BITS) X(H_NOT)                \
    X(H_BIT_NOT) X(H_NEGATE) X(H_TEST) X(H_ELSEIF) X(H_JUMP) X(H_FOR_INIT) X(H_SWITCH)          \
    X(H_RETURN) X(H_NEW) X(H_ASSIGN) X(H_ASSIGN_VALUE) X(H_INCREMENT) X(H_DELETE)               \
    X(H_INTERCEPT) X(H_LABEL)                                                                   \
    /* Whole lines of Integer variables and literals (release build); the */                    \
    /* 4th and 5th run a loop's step, "i ++" or "i += k", with its test. */                     \
    X(H_LINE_INT_TEST) X(H_LINE_INT_STEP) X(H_LINE_INT_ASSIGN) X(H_LINE_INT_STEP_TEST)          \
    X(H_LINE_INT_ASSIGN_TEST) X(H_LINE_INT_ASSIGN_SUM)                                          \
    /* The start of a line that is not its first item's: an elseif's check, */                  \
    /* an empty line's refusal, the end of the function (the row after the */                   \
    /* last line). */                                                                           \
    X(H_LINE_ELSEIF) X(H_LINE_EMPTY) X(H_LINE_FUNCTION_END)                                     \
    /* A String variable compared with a String literal (on the variable), */                   \
    /* and the same as a test line of its own (release build). */                               \
    X(H_TEXT_COMPARE) X(H_LINE_TEXT_TEST)                                                       \
    /* An object variable compared with an Integer literal, "x != null" (on */                  \
    /* the variable, release build). */                                                         \
    X(H_OBJECT_COMPARE)                                                                         \
    /* "s += "text"" of a String variable (release build). */                                   \
    X(H_LINE_TEXT_APPEND)                                                                       \
    /* Object lines of variables and members (release build): "x = y", */                       \
    /* "x = y.m", "x.m = y" and a test of two Integer members "a.v < b.v". */                   \
    X(H_LINE_OBJECT_COPY) X(H_LINE_OBJECT_READ) X(H_LINE_OBJECT_STORE)                          \
    X(H_LINE_MEMBER_INT_TEST)                                                                   \
    /* A list's step "tail.next = b", "tail = b", "b = b.next". */                              \
    X(H_LINE_OBJECT_STEP)                                                                       \
    /* "while a < b and c < d" (or "or") of Integer variables and literals */                   \
    /* (release build). */                                                                      \
    X(H_LINE_INT_AND_TEST)                                                                      \
    /* IntegerArray lines (release build): "x = a.Get(i)", "a.Set(i, x)" */                     \
    /* and "a.Set(i, b.Get(j))". */                                                             \
    X(H_LINE_ARRAY_GET) X(H_LINE_ARRAY_SET) X(H_LINE_ARRAY_COPY)                                \
    /* Two Integer operands added, subtracted or multiplied, "n - 1" (on */                     \
    /* the first operand), and an Integer literal added to or subtracted */                     \
    /* from the cell below it, "... + 1" (on the literal) (release build). */                   \
    X(H_INT_ARITHMETIC) X(H_LITERAL_ADD)                                                        \
    /* A number divided by an Integer literal that is a power of two, "... / 2" */                \
    /* (on the literal, release build). */                                                      \
    X(H_LITERAL_DIVIDE)                                                                         \
    /* A Float variable pushed without the general push's choice of kind. */                   \
    X(H_FLOAT_VARIABLE)                                                                         \
    /* An object variable's Integer or Float member read, "b.x" (on the */                      \
    /* variable), and a line that assigns to one, "b.x -= d" (release build). */                \
    X(H_MEMBER_VALUE_READ) X(H_LINE_MEMBER_ASSIGN)                                              \
    /* An object variable's object member read, "node.left" (on the */                          \
    /* variable, release build). */                                                             \
    X(H_MEMBER_OBJECT_READ)                                                                     \
    /* The same of the member's reference, "node.left = ..." (release build). */                \
    X(H_MEMBER_REF_READ)                                                                        \
    /* "a.Swap(i, j)", and "a.Get(i)" or "a.Get(i + k)" inside an expression */                 \
    /* (on the variable), of IntegerArray and FloatArray (release build). */                    \
    X(H_LINE_ARRAY_SWAP) X(H_ARRAY_ELEMENT) X(H_ARRAY_ELEMENT_AT_SUM)                           \
    /* An Integer parameter read from the known call's frame (release build). */               \
    X(H_INT_PARAMETER)                                                                          \
    /* A loop's literal step and its test of the stepped variable (release build). */         \
    X(H_LINE_INT_FOR_STEP)                                                                      \
    /* "list.Insert(text)" of a StringArray variable (release build). */                        \
    X(H_LINE_TEXT_INSERT)                                                                       \
    /* "return n" of an Integer variable, parameter or literal, "return "yes"" */               \
    /* of a String literal, and "if n < 2" with its "return n" (release build). */              \
    X(H_LINE_INT_RETURN) X(H_LINE_TEXT_RETURN) X(H_LINE_LOCAL_TEST_RETURN)                      \
    /* An Integer local read from the frame's slot, and the assignment and */                 \
    /* the loop's step of H_LINE_INT_ASSIGN and H_LINE_INT_FOR_STEP on locals */               \
    /* kept there, their slots in the row. */                                                  \
    X(H_INT_LOCAL) X(H_LINE_LOCAL_ASSIGN) X(H_LINE_LOCAL_FOR_STEP)                              \
    /* The end of an element read into a local kept in the frame, run item */                  \
    /* by item. */                                                                              \
    X(H_INT_LOCAL_STORE)                                                                        \
    /* A literal step of a local kept in the frame, and a test of one against */              \
    /* another or a literal, their slots in the row; the step before such a */                 \
    /* test. */                                                                                 \
    X(H_LINE_LOCAL_STEP) X(H_LINE_LOCAL_TEST) X(H_LINE_LOCAL_STEP_TEST)                         \
    /* H_LINE_INT_ASSIGN_SUM of frame slots and literals, from the row. */                     \
    X(H_LINE_LOCAL_ASSIGN_SUM)                                                                  \
    /* "k = i / 2" of an Integer operand by a literal power of two (release build). */          \
    X(H_LINE_INT_ASSIGN_QUOTIENT)                                                               \
    /* H_LINE_LOCAL_STEP_TEST that runs its loop's rounds, the body a line */                   \
    /* of frame slots. */                                                                       \
    X(H_LINE_LOCAL_LOOP)                                                                        \
    /* "a.Set(i, b.Get(j + k))" of IntegerArrays. */                                           \
    X(H_LINE_ARRAY_COPY_AT_SUM)                                                                 \
    /* "s = p.Name()", a String variable's assignment as its line's last */                     \
    /* item (release build); a line its holders' checks refused (diagnostic build). */        \
    X(H_TEXT_ASSIGN) X(H_LINE_REFUSED)                                                          \
    /* "... % c" of an Integer operand on the cell below it (on the operand), */                \
    /* and "... == 0" and the test that ends the line (on the literal) */                       \
    /* (release build). */                                                                      \
    X(H_OPERAND_ARITHMETIC) X(H_LITERAL_TEST)                                                   \
    /* A call on "this" and on an object variable with Integer arguments, the */              \
    /* receiver's push, the arguments and the call (on the receiver's item, */                  \
    /* release build); the last on a variable whose object may have been */                     \
    /* deleted. */                                                                              \
    X(H_THIS_CALL) X(H_VARIABLE_CALL) X(H_THIS_CALL_STEP) X(H_FOUND_VARIABLE_CALL)              \
    /* The last step of "return F(n - 1) + F(n - 2)" and "return F(d - 1) + 1" */              \
    /* with the return (on the addition and on the literal, release build). */                 \
    /* The same of "return 1.0 / x" (on the division, release build). */                        \
    X(H_ADD_RETURN) X(H_LITERAL_ADD_RETURN) X(H_DIVIDE_RETURN)                                  \
    /* "x = a op b" of Floats, "dx = b.x - c.x", "b.vx -= dx * m" (release build). */          \
    X(H_LINE_FLOAT_ASSIGN)                                                                      \
    /* "x != null" and "x != null and y != null" as a test, and "node.left == null" */          \
    /* (release build). */                                                                      \
    X(H_LINE_OBJECT_TEST) X(H_LINE_MEMBER_OBJECT_TEST)                                          \
    /* "x = new C", "delete x" and "return x" of an object variable (release build). */         \
    X(H_LINE_OBJECT_NEW) X(H_LINE_OBJECT_DELETE) X(H_LINE_OBJECT_RETURN)                        \
    /* "x.m = null", a list's link cut (release build). */                                      \
    X(H_LINE_MEMBER_CLEAR)                                                                      \
    /* A Float line of more operands, "dsq = dx * dx + dy * dy" (release build). */            \
    X(H_LINE_FLOAT_EXPRESSION)                                                                  \
    /* "sum += x * a.Get(j)" of a Float variable and a FloatArray (on the array). */            \
    X(H_ELEMENT_PRODUCT_ASSIGN)                                                                 \
    /* "ij * (ij + 1)" of three Integer operands (on the first, release build). */               \
    X(H_INT_NESTED_ARITHMETIC)                                                                  \
    /* The assignment and the increment without their shortcuts for an */                      \
    /* Integer or Float variable, for a plain run (UsePlainItems). */                           \
    X(H_ASSIGN_VALUE_PLAIN) X(H_INCREMENT_PLAIN)

#define MIVOKA_HANDLER_NUMBER(name) name,
enum ItemHandler { MIVOKA_ITEM_HANDLERS(MIVOKA_HANDLER_NUMBER) H_COUNT };
#undef MIVOKA_HANDLER_NUMBER

// The handler of an item by its opcode and what the build found out about it.
int PlainHandler(const PObjStruct::_PCode& item)
{
    switch (item.opcode) {
    case OP_LITERAL: return item.constant->IsInt() ? H_INT_LITERAL : H_LITERAL;
    // The diagnostic build checks every variable's object where it is read.
    case OP_VARIABLE: return item.trusted && !MIVOKA_DIAGNOSTIC ? H_TRUSTED_VARIABLE : H_VARIABLE;
    case OP_VARIABLE_REF: return H_VARIABLE_REF;
    case OP_MEMBER: return H_MEMBER;
    case OP_INT_MEMBER:
    case OP_FLOAT_MEMBER: return H_NUMBER_MEMBER;
    case OP_STRING_MEMBER:
    case OP_UNISTRING_MEMBER: return H_VALUE_MEMBER;
    case OP_MEMBER_REF: return H_MEMBER_REF;
    case OP_THIS: return H_THIS;
    case OP_CALLER: return H_CALLER;
    case OP_GLOBAL: return H_GLOBAL;
    case OP_APPLICATION: return H_APPLICATION;
    case OP_CLASS: return H_CLASS;
    case OP_INT_VARIABLE: return H_INT_VARIABLE;
    case OP_FLOAT_VARIABLE: return H_FLOAT_VARIABLE;
    case OP_STRING_VARIABLE:
    case OP_UNISTRING_VARIABLE:
    case OP_STRING_INTERPOLATED: return H_VALUE_VARIABLE;
    case OP_CALL: return H_CALL;
    case OP_MEMBER_ACCESS: return H_MEMBER_ACCESS;
    case OP_ADD: return H_ADD;
    case OP_SUBTRACT: return H_SUBTRACT;
    case OP_MULTIPLY: return H_MULTIPLY;
    case OP_DIVIDE: return H_DIVIDE;
    case OP_MODULO: return H_MODULO;
    case OP_EQUAL: return H_EQUAL;
    case OP_NOT_EQUAL: return H_NOT_EQUAL;
    case OP_GREATER: return H_GREATER;
    case OP_GREATER_EQUAL: return H_GREATER_EQUAL;
    case OP_LESS: return H_LESS;
    case OP_LESS_EQUAL: return H_LESS_EQUAL;
    case OP_SIMILAR: return H_SIMILAR;
    case OP_OR:
    case OP_AND: return H_SHORT_CIRCUIT;
    case OP_BIT_OR:
    case OP_BIT_AND:
    case OP_BIT_XOR:
    case OP_SHIFT_LEFT:
    case OP_SHIFT_RIGHT: return H_BITS;
    case OP_NOT: return H_NOT;
    case OP_BIT_NOT: return H_BIT_NOT;
    case OP_NEGATE: return H_NEGATE;
    case OP_IF:
    case OP_WHILE:
    case OP_FOR_CONDITION: return H_TEST;
    case OP_ELSEIF: return H_ELSEIF;
    case OP_ELSE:
    case OP_BREAK:
    case OP_CONTINUE:
    case OP_CASE:
    case OP_DEFAULT:
    case OP_END: return H_JUMP;
    case OP_FOR_INIT: return H_FOR_INIT;
    case OP_SWITCH: return H_SWITCH;
    case OP_RETURN: return H_RETURN;
    case OP_NEW: return H_NEW;
    case OP_ASSIGN: return H_ASSIGN;
    case OP_VALUE_ASSIGN:
    case OP_MULTIPLY_ASSIGN:
    case OP_DIVIDE_ASSIGN:
    case OP_MODULO_ASSIGN:
    case OP_ADD_ASSIGN:
    case OP_SUBTRACT_ASSIGN: return PlainItems() ? H_ASSIGN_VALUE_PLAIN : H_ASSIGN_VALUE;
    case OP_INCREMENT:
    case OP_DECREMENT: return PlainItems() ? H_INCREMENT_PLAIN : H_INCREMENT;
    case OP_DELETE: return H_DELETE;
    case OP_INTERCEPT: return H_INTERCEPT;
    case OP_LABEL: return H_LABEL;
    default: return H_BAD;
    }
}

}  // namespace
