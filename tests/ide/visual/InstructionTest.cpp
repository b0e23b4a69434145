// The instruction line's building operations: the token shapes of calls,
// values and operators, the argument placeholders, deleting, cycling and
// moving tokens, the validity mark, and the round trip of built lines.
#include <gtest/gtest.h>

#include <string>

#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualInstruction.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "PVisualTokenMenu.h"
#include "VisualTestSupport.h"
#include "VisualText.h"
#include "TestText.h"

using namespace visualtest;

namespace {

// Builds single lines of the routine Run through a line builder and compares the resulting token
// list as text. The fixture loads a model from the basic source plus these routines, and each new
// line puts a node into Run's code and a builder over it. Tests then insert, delete, move or cycle
// tokens at the builder's cursor, so the order of calls matters: an operation acts where the last
// one left the cursor. The later fixture swaps in a builder whose value editor is scripted, which
// lets keys and characters be tested without a dialog. Some tests finish by checking the edited
// model as a whole.
const char kRoutines[] =
    "function Main.Fill(Integer pA, Integer pB, Integer pC = 1)\r\n{\r\n\t// User\r\n}\r\n"
    "function Main.Pair(Integer pX = 1, Integer pY = 2)\r\n{\r\n\t// User\r\n}\r\n"
    "function Main.Run(Integer pA, Button pButton)\r\n{\r\n\tInteger n new\r\n\tMain other\r\n\t// User\r\n"
    "\tn=1\r\n}\r\n";

using testtext::Text;

// The tokens as type:text, the placeholder as "_".
std::string Shape(PVisualCode* node)
{
    // One space joins the tokens, and a token's own spaces are kept. A separator's text is a comma
    // and a space, so it shows as "7:, " and is followed by two spaces in the expected strings; "
    // and " likewise shows as "14: and " with two spaces before the next token.
    std::string shape;
    for (int i = 0; i < node->GetTokenCount(); ++i) {
        const PVisualCode::_PData* token = node->GetToken(i);
        if (!shape.empty())
            shape += " ";
        // The type number is printed as well as the text because equal-looking tokens can differ:
        // "OK" is a 3 (a named constant) while a quoted text or a number is a 1. A placeholder has
        // real text of its own, which the "_" hides.
        shape += std::to_string(token->type) + ":" +
                 (token->IsPlaceholder() ? std::string("_") : Text(token->text));
    }
    return shape;
}

// Holds one loaded model per test, the routine Run inside it, and the builders made so far.
// Googletest constructs a fresh fixture for each test, so lines added to Run by one test are not
// there in the next.
class VisualInstruction : public ::testing::Test
{
protected:
    VisualInstruction() : model("instruction", Fixture("basic.src") + kRoutines) {}
    // The ASSERT macros return from the function they are in, so they need a void function and
    // cannot stand in the constructor. A fatal failure here also makes googletest skip the test
    // body, which is why the tests use routine without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(model.loaded);
        ASSERT_EQ(model.Host().alerts.GetCount(), 0);
        routine = model.Routine("Run");
        ASSERT_NE(routine, nullptr);
    }
    // A new line at the end of Run, edited by a fresh builder.
    PVisualInstruction* NewLine(int kind = VCK_INSTRUCTION)
    {
        // The node is handed to the routine's code and is not deleted here. It has its kind before
        // it is added and before a builder sees it, since the kind decides whether the line takes
        // an expression at all: an else line refuses tokens.
        PVisualCode* node = new PVisualCode();
        node->SetKind(kind);
        routine->GetCode().Add(node);
        builders.emplace_back(new PVisualInstruction(&model.Visual(), model.Dlg(), nullptr,
                                                     routine, node));
        // The raw pointer stays usable while further lines are made: when the vector grows it
        // moves the unique_ptrs, not the builders they point to.
        return builders.back().get();
    }
    // The line as source text instead of tokens. It shows what the tokens hide, such as an empty
    // optional argument at the end being dropped, and it serves as the failure message of the
    // validity checks.
    std::string Line(PVisualInstruction* b)
    {
        return Text(b->GetNode()->GetLineText(routine, VTM_SOURCE, true));
    }

    // Declared before the builders on purpose to keep: members are destroyed in reverse order, so
    // the builders go while the model, routine and nodes they were given are still alive.
    LoadedModel model;
    PVisualRou* routine = nullptr;
    std::vector<std::unique_ptr<PVisualInstruction>> builders;
};

}  // namespace

// Fill has two required parameters and an optional third. Its list therefore starts with two
// placeholders and both separators, and the third argument stays empty between the last separator
// and the close.
TEST_F(VisualInstruction, CallsGetPlaceholdersForRequiredArgumentsOnly)
{
    struct Case
    {
        const char* method;
        const char* first;
        const char* shape;
        // The cursor expected after the call is inserted. For Fill it is 1, the first argument,
        // whether that holds a placeholder or the given "7". Pair has no required argument, so it
        // is 2, the close; GetDialog takes none and is a single token at 0.
        int cursor;
    } cases[] = {
        {"Fill", nullptr, "2:Fill( 1:_ 7:,  1:_ 7:,  4:)", 1},
        {"Pair", nullptr, "2:Pair( 7:,  4:)", 2},
        {"Fill", "7", "2:Fill( 1:7 7:,  1:_ 7:,  4:)", 1},
        {"GetDialog", nullptr, "2:GetDialog()", 0},
    };
    for (const Case& c : cases) {
        PVisualInstruction* b = NewLine();
        ASSERT_TRUE(b->InsertCall(nullptr, c.method, c.first)) << c.method;
        EXPECT_EQ(Shape(b->GetNode()), c.shape) << c.method;
        EXPECT_EQ(b->GetCursor(), c.cursor) << c.method;
    }
    // A failed insertion must leave nothing half built: an unknown method and a null one both give
    // no token, and the cursor keeps the -1 that stands for an empty line.
    PVisualInstruction* b = NewLine();
    EXPECT_FALSE(b->InsertCall(nullptr, "Missing", nullptr));
    EXPECT_FALSE(b->InsertCall(nullptr, nullptr, nullptr));
    EXPECT_EQ(b->GetNode()->GetTokenCount(), 0);
    EXPECT_EQ(b->GetCursor(), -1);
    // A call on an object: the button's inherited method.
    PVisualObj* button = model.Dlg()->FindObject("m_cOther", true);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(b->InsertCall(button, "SetCaption", nullptr));
    EXPECT_EQ(Shape(b->GetNode()), "2:m_cOther.SetCaption( 1:_ 4:)");
    // A placeholder still in the list makes the line invalid. Filling it is all that changes
    // before the next validity check.
    EXPECT_FALSE(b->IsValid());
    ASSERT_TRUE(b->InsertValue("\"hi\""));
    EXPECT_EQ(Shape(b->GetNode()), "2:m_cOther.SetCaption( 1:\"hi\" 4:)");
    EXPECT_TRUE(b->IsValid()) << Line(b);
}

TEST_F(VisualInstruction, ValuesFillArgumentsAndDeletingLeavesThePlaceholder)
{
    PVisualInstruction* b = NewLine();
    ASSERT_TRUE(b->InsertCall(nullptr, "Fill", nullptr));
    // The value replaces the placeholder the cursor is on.
    ASSERT_TRUE(b->InsertValue("pA"));
    EXPECT_EQ(Shape(b->GetNode()), "2:Fill( 2:pA 7:,  1:_ 7:,  4:)");
    EXPECT_EQ(b->GetCursor(), 1);
    // Right moves onto the placeholder, past its separator.
    b->MoveRight();
    // The tokens are 0 call, 1 pA, 2 separator, 3 placeholder, 4 separator, 5 close, so one step
    // right goes from 1 to 3.
    EXPECT_EQ(b->GetCursor(), 3);
    ASSERT_TRUE(b->InsertToken("2"));
    EXPECT_EQ(Shape(b->GetNode()), "2:Fill( 2:pA 7:,  1:2 7:,  4:)");
    EXPECT_EQ(b->GetCursor(), 3);
    EXPECT_TRUE(b->IsValid()) << Line(b);
    // The source text has no trace of the empty third argument, although its separator is still
    // token 4.
    EXPECT_EQ(Line(b), "Fill(pA,2)");
    // Backspace and Delete on the only token of a required argument.
    for (bool backwards : {true, false}) {
        b->SetCursor(1);
        ASSERT_TRUE(b->DeleteToken(backwards));
        EXPECT_EQ(Shape(b->GetNode()), "2:Fill( 1:_ 7:,  1:2 7:,  4:)") << backwards;
        EXPECT_EQ(b->GetCursor(), 1) << backwards;
        EXPECT_FALSE(b->IsValid());
        // Puts a token back for the next round of the loop, which needs something to delete at
        // index 1. After the second round it leaves n there, as the shape further down expects.
        ASSERT_TRUE(b->InsertValue("n"));
    }
    // Separators and the call close are never deleted.
    for (int index : {2, 4, 5}) {
        b->SetCursor(index);
        // Read back after SetCursor and not assumed equal to index, so the check is that the
        // refused deletion moves nothing, whatever position SetCursor settled on.
        const int cursor = b->GetCursor();
        EXPECT_FALSE(b->DeleteToken(true)) << index;
        EXPECT_EQ(b->GetCursor(), cursor);
    }
    EXPECT_EQ(Shape(b->GetNode()), "2:Fill( 2:n 7:,  1:2 7:,  4:)");
    // Deleting the call removes its whole list.
    b->SetCursor(0);
    // With the cursor on the call token, all six tokens go, filled arguments included, and the
    // line is as empty as a new one.
    ASSERT_TRUE(b->DeleteToken(false));
    EXPECT_EQ(Shape(b->GetNode()), "");
    EXPECT_EQ(b->GetCursor(), -1);
}

TEST_F(VisualInstruction, ChoosingAValueReplacesASingleTokenArgumentOnly)
{
    PVisualInstruction* b = NewLine();
    ASSERT_TRUE(b->InsertCall(nullptr, "Total", nullptr));
    ASSERT_TRUE(b->InsertValue("pA"));
    ASSERT_TRUE(b->InsertValue("n"));  // replaces pA
    EXPECT_EQ(Shape(b->GetNode()), "2:Total( 2:n 7:,  4:)");
    // An operator is added after n where a value would have replaced it. The argument then holds n
    // and +, so the next value is inserted behind them.
    ASSERT_TRUE(b->InsertToken("+"));
    ASSERT_TRUE(b->InsertValue("pA"));  // two tokens: inserted after the cursor
    EXPECT_EQ(Shape(b->GetNode()), "2:Total( 2:n 11:+ 2:pA 7:,  4:)");
    // From the separator the value takes the next argument.
    b->SetCursor(4);
    // Token 4 is the separator, with an empty optional argument after it. The value lands at 5 and
    // the separator itself is untouched.
    ASSERT_TRUE(b->InsertValue("n"));
    EXPECT_EQ(Shape(b->GetNode()), "2:Total( 2:n 11:+ 2:pA 7:,  2:n 4:)");
    b->SetCursor(4);
    // The argument after the separator now holds the single token n, so the single-token rule
    // applies there too and pA replaces it. The cursor stays on the separator at 4 although the
    // change is at 5.
    ASSERT_TRUE(b->InsertValue("pA"));
    EXPECT_EQ(Shape(b->GetNode()), "2:Total( 2:n 11:+ 2:pA 7:,  2:pA 4:)");
    EXPECT_EQ(b->GetCursor(), 4);
    EXPECT_TRUE(b->IsValid()) << Line(b);
}

// Covers what InsertValue accepts as one finished value: literals, named constants and variables
// in scope. Names are matched by case, so n is found and N is not. A refused text must leave the
// line without tokens.
TEST_F(VisualInstruction, ValueTextsResolveToTheirTokens)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* shape;
    } cases[] = {
        {"true", true, "15:true"},     {"null", true, "16:null"},
        {"\"a b\"", true, "1:\"a b\""}, {"Main.MAX", true, "3:Main.MAX"},
        {"OK", true, "3:OK"},           {"m_cOther", true, "2:m_cOther"},
        {"pA", true, "2:pA"},           {"n", true, "2:n"},
        {"N", false, ""},               {"NOPE_X", false, ""},
        {"zz", false, ""},              {"m_zz", false, ""},
        {"12", false, ""},              {"\"a\"b\"", false, ""},
    };
    for (const Case& c : cases) {
        PVisualInstruction* b = NewLine();
        EXPECT_EQ(b->InsertValue(c.text), c.ok) << c.text;
        EXPECT_EQ(Shape(b->GetNode()), c.shape) << c.text;
    }
    PVisualInstruction* b = NewLine();
    SString name;
    // These three have no constant to find: nothing after the dot, an empty text, and a class that
    // is unknown. On success the name that comes back is the part after the dot.
    EXPECT_EQ(b->ResolveConstant("Main.", &name), nullptr);
    EXPECT_EQ(b->ResolveConstant("", &name), nullptr);
    EXPECT_EQ(b->ResolveConstant("Nope.MAX", &name), nullptr);
    ASSERT_NE(b->ResolveConstant("Main.MAX", &name), nullptr);
    EXPECT_EQ(Text(name), "MAX");
}

// InsertToken sorts a typed text by its form, in contrast to InsertValue: "12" is accepted here
// and refused there, while a bare name such as "abc" is refused here.
TEST_F(VisualInstruction, TypedTokensAndTheBars)
{
    struct Case
    {
        const char* text;
        // VTT_NONE doubles as the mark for a text that must be refused, so one column gives the
        // return value, the token count and the type.
        int type;
    } cases[] = {
        {"(", VTT_OPEN},         {")", VTT_CLOSE},       {"=", VTT_ASSIGN},
        {"+=", VTT_COMPOUND_ASSIGN}, {"%", VTT_ARITHMETIC}, {"<<", VTT_BIT},
        {"?=", VTT_COMPARISON},  {" or ", VTT_LOGIC},    {"this", VTT_THIS},
        {"~", VTT_UNARY},        {"12", VTT_CONSTANT},   {"0x1F", VTT_CONSTANT},
        {"1.5", VTT_CONSTANT},   {"\"s\"", VTT_CONSTANT}, {"abc", VTT_NONE},
        {"", VTT_NONE},
    };
    for (const Case& c : cases) {
        PVisualInstruction* b = NewLine();
        EXPECT_EQ(b->InsertToken(c.text), c.type != VTT_NONE) << c.text;
        EXPECT_EQ(b->GetNode()->GetTokenCount(), c.type != VTT_NONE ? 1 : 0) << c.text;
        // Keeps GetToken(0) from being asked of an empty line when the text was refused.
        if (b->GetNode()->GetTokenCount()) {
            EXPECT_EQ(b->GetNode()->GetToken(0)->type, c.type) << c.text;
        }
    }
    // "&&" of the bar is the bit operator; a line without an expression
    // takes nothing from the bars.
    PVisualInstruction* bar = NewLine();
    ASSERT_TRUE(bar->InsertById(3200));
    EXPECT_EQ(Shape(bar->GetNode()), "12:&");
    EXPECT_FALSE(bar->InsertById(2999));
    PVisualInstruction* other = NewLine(VCK_ELSE);
    EXPECT_FALSE(other->InsertById(3000));
}

// Up adds one to a decimal number and Down subtracts one, so "9" becomes "10" and "-1" becomes
// "-2". In a group of operators Down steps forward and Up backward, wrapping at the ends: "+="
// goes up to "%=", and "%" goes down to "+". Quoted texts, hexadecimal numbers and this stay as
// they are.
TEST_F(VisualInstruction, UpAndDownCycleTheCursorToken)
{
    struct Case
    {
        int type;
        const char* text;
        bool up;
        const char* result;
    } cases[] = {
        {VTT_CONSTANT, "0.5", true, "1.5"},     {VTT_CONSTANT, "-1", false, "-2"},
        {VTT_CONSTANT, "9", true, "10"},         {VTT_CONSTANT, "\"a\"", true, "\"a\""},
        {VTT_CONSTANT, "0x1F", false, "0x1F"},   {VTT_OPEN, "(", true, ")"},
        {VTT_COMPOUND_ASSIGN, "+=", false, "-="}, {VTT_COMPOUND_ASSIGN, "+=", true, "%="},
        {VTT_ARITHMETIC, "%", false, "+"},       {VTT_BIT, "&", true, ">>"},
        {VTT_COMPARISON, "==", true, "?="},      {VTT_COMPARISON, "?=", false, "=="},
        {VTT_LOGIC, " and ", true, " or "},      {VTT_BOOLEAN, "false", false, "true"},
        {VTT_THIS, "this", true, "this"},
    };
    for (const Case& c : cases) {
        PVisualInstruction* b = NewLine();
        // The token is added straight to the node, past the builder's parsing, so the case fixes
        // both type and text. The builder has not seen it, hence the explicit SetCursor before
        // cycling.
        b->GetNode()->AddToken(c.type, c.text);
        b->SetCursor(0);
        b->CycleToken(c.up);
        EXPECT_EQ(Text(b->GetNode()->GetToken(0)->text), c.result) << c.text << " up " << c.up;
    }
}

// Validity is more than syntax: the first two cases have the same form and differ only in what the
// target is.
TEST_F(VisualInstruction, AssigningToAnObjectItsClassCreatedIsInvalid)
{
    struct Case
    {
        const char* target;
        const char* value;
        bool valid;
    } cases[] = {
        {"m_ok", "null", false},      // a Button member, no connection
        {"m_cOther", "null", true},   // a connection
        {"pButton", "null", true},    // a parameter: a reference
        {"n", "pA", true},            // an Integer
    };
    for (const Case& c : cases) {
        PVisualInstruction* b = NewLine();
        ASSERT_TRUE(b->InsertValue(c.target));
        ASSERT_TRUE(b->InsertToken("="));
        ASSERT_TRUE(b->InsertValue(c.value));
        EXPECT_EQ(b->IsValid(), c.valid) << Line(b);
    }
    // The language check: an operator with nothing after it.
    PVisualInstruction* b = NewLine();
    ASSERT_TRUE(b->InsertValue("n"));
    ASSERT_TRUE(b->InsertToken("+"));
    EXPECT_FALSE(b->IsValid());
    ASSERT_TRUE(b->InsertToken("1"));
    EXPECT_TRUE(b->IsValid()) << Line(b);
}

TEST_F(VisualInstruction, DraggedTokensMoveWithTheirArguments)
{
    PVisualInstruction* b = NewLine(VCK_IF);
    ASSERT_TRUE(b->InsertValue("n"));
    ASSERT_TRUE(b->InsertToken("<"));
    ASSERT_TRUE(b->InsertCall(nullptr, "Total", nullptr));
    ASSERT_TRUE(b->InsertValue("pA"));
    EXPECT_EQ(Shape(b->GetNode()), "2:n 13:< 2:Total( 2:pA 7:,  4:)");
    b->SetCursor(2);
    // The argument of MoveTokens is the index of the token to drop behind, and -1 means the front
    // of the line. The cursor is on the call, so tokens 2 to 5 travel together and the call ends
    // up at 0.
    ASSERT_TRUE(b->MoveTokens(-1));
    EXPECT_EQ(Shape(b->GetNode()), "2:Total( 2:pA 7:,  4:) 2:n 13:<");
    EXPECT_EQ(b->GetCursor(), 0);
    // A drop on the group itself, and a separator, change nothing.
    EXPECT_FALSE(b->MoveTokens(2));
    b->SetCursor(2);
    EXPECT_FALSE(b->MoveTokens(5));
    // After the first move, n is at 4 and < at 5. Moving < to the front shifts the call to 1 to 4
    // and n to 5, which is why the next step also starts from 5.
    b->SetCursor(5);
    ASSERT_TRUE(b->MoveTokens(-1));
    EXPECT_EQ(Shape(b->GetNode()), "13:< 2:Total( 2:pA 7:,  4:) 2:n");
    b->SetCursor(5);
    // Dropping behind token 0 places n between < and the call.
    ASSERT_TRUE(b->MoveTokens(0));
    EXPECT_EQ(Shape(b->GetNode()), "13:< 2:n 2:Total( 2:pA 7:,  4:)");
}

// Builds five lines in the same routine, with calls, assignments and a while condition, so that
// one round trip covers them together. The lines follow each other in Run in the order they are
// made here.
TEST_F(VisualInstruction, BuiltLinesSurviveStoreAndReopen)
{
    PVisualInstruction* call = NewLine();
    ASSERT_TRUE(call->InsertCall(nullptr, "Fill", nullptr));
    ASSERT_TRUE(call->InsertValue("pA"));
    call->MoveRight();
    ASSERT_TRUE(call->InsertToken("2"));
    PVisualInstruction* assign = NewLine();
    ASSERT_TRUE(assign->InsertValue("n"));
    ASSERT_TRUE(assign->InsertToken("+="));
    ASSERT_TRUE(assign->InsertCall(nullptr, "Total", nullptr));
    ASSERT_TRUE(assign->InsertValue("Main.MAX"));
    PVisualInstruction* test = NewLine(VCK_WHILE);
    ASSERT_TRUE(test->InsertValue("n"));
    ASSERT_TRUE(test->InsertToken(">"));
    ASSERT_TRUE(test->InsertToken("0"));
    ASSERT_TRUE(test->InsertToken(" and "));
    ASSERT_TRUE(test->InsertValue("true"));
    PVisualInstruction* button = NewLine();
    ASSERT_TRUE(button->InsertCall(model.Dlg()->FindObject("m_cOther", true), "SetCaption", "\"x\""));
    PVisualInstruction* global = NewLine();
    ASSERT_TRUE(global->InsertValue("pA"));
    ASSERT_TRUE(global->InsertToken("="));
    ASSERT_TRUE(global->InsertValue("OK"));
    // Runs before the trip so that a line already invalid in the builder is named by its own text,
    // apart from any fault of storing or reading.
    for (auto& b : builders)
        EXPECT_TRUE(b->IsValid()) << Line(b.get());
    // EditTripFaults gives the faults as text, so comparing with an empty text both passes when
    // there are none and prints them when there are.
    EditTrip trip = CheckEditedModel(model.Visual(), "instruction-trip");
    EXPECT_EQ(EditTripFaults(trip), "");
}

namespace {

// The value editor replaced by a recorder that answers a scripted value.
class ScriptedLine : public PVisualInstruction
{
public:
    using PVisualInstruction::PVisualInstruction;
    // Mode is s for string or n for not, then + or - for selecting on open, then p for a
    // placeholder: "5|n-" is a typed digit and "[...]|s+p" style entries come from placeholders.
    // It stays empty if the editor was not opened.
    std::string opened;  // "text|string|select|placeholder" of the last opening
    const char* answer = nullptr;  // null: cancelled

protected:
    bool RunValueEditor(const char* text, bool stringMode, bool selectOnOpen, bool placeholder,
                        SString* value) override
    {
        // Recorded before the answer is looked at, so a cancelled opening can be checked too.
        opened = std::string(text) + "|" + (stringMode ? "s" : "n") + (selectOnOpen ? "+" : "-") +
                 (placeholder ? "p" : "");
        if (!answer)
            return false;
        *value = answer;
        // The value is written only on this path; a cancelled editor returns false and leaves the
        // caller's text as it was.
        return true;
    }
};

}  // namespace

// Adds scripted lines to the base fixture, which still provides the model, Run and the list of
// builders.
class VisualInstructionInput : public VisualInstruction
{
protected:
    // Does the same steps as NewLine but returns the derived type, since tests must reach answer
    // and opened. The list of builders keeps the line alive.
    ScriptedLine* NewScripted(int kind = VCK_INSTRUCTION)
    {
        PVisualCode* node = new PVisualCode();
        node->SetKind(kind);
        routine->GetCode().Add(node);
        ScriptedLine* line = new ScriptedLine(&model.Visual(), model.Dlg(), nullptr, routine, node);
        builders.emplace_back(line);
        return line;
    }
};

// A character that begins a value puts its token in first and then opens the editor on it. That is
// why '.' with a cancelled editor still leaves "0.", while '5' answered with "57" ends as 57. A
// quote and a dollar sign are escaped inside the text token. Operator characters never open the
// editor, and a space or a control character adds nothing.
TEST_F(VisualInstructionInput, TypedCharactersStartTheirTokens)
{
    struct Case
    {
        int ch;
        const char* answer;
        const char* shape;
        const char* opened;
    } cases[] = {
        {'5', "57", "1:57", "5|n-"},
        {'.', nullptr, "1:0.", "0.|n-"},
        {'x', "\"xy\"", "1:\"xy\"", "\"x\"|s-"},
        {'"', nullptr, "1:\"%22\"", "\"%22\"|s-"},
        {'$', nullptr, "1:\"$$\"", "\"$$\"|s-"},
        {'%', nullptr, "11:%", ""},
        {'&', nullptr, "14: and ", ""},
        {'|', nullptr, "14: or ", ""},
        {'!', nullptr, "13:!=", ""},
        {'(', nullptr, "5:(", ""},
        {' ', nullptr, "", ""},
        {7, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        ScriptedLine* line = NewScripted();
        line->answer = c.answer;
        line->HandleChar(c.ch);
        EXPECT_EQ(Shape(line->GetNode()), c.shape) << char(c.ch);
        EXPECT_EQ(line->opened, c.opened) << char(c.ch);
    }
    ScriptedLine* keywordOnly = NewScripted(VCK_ELSE);
    EXPECT_FALSE(keywordOnly->HandleChar('5'));
    EXPECT_EQ(keywordOnly->GetNode()->GetTokenCount(), 0);
}

TEST_F(VisualInstructionInput, KeyTable)
{
    // The modifier value under which the letter keys act. The checks with 0 and 3 show that it
    // must match exactly: a plain A and one with a further modifier are not handled.
    const int ctrl = 2;
    ScriptedLine* line = NewScripted(VCK_IF);
    ASSERT_TRUE(line->InsertValue("n"));
    EXPECT_TRUE(line->HandleKey('A', ctrl));
    EXPECT_TRUE(line->HandleKey('T', ctrl));
    EXPECT_FALSE(line->HandleKey('A', 0));
    EXPECT_FALSE(line->HandleKey('A', 3));
    // Ctrl+A added the logical and, and Ctrl+T added true; the two refused keys left no token.
    EXPECT_EQ(Shape(line->GetNode()), "2:n 14: and  15:true");
    line->HandleKey(0x24, 0);  // Home
    EXPECT_EQ(line->GetCursor(), 0);
    line->HandleKey(0x23, 0);  // End
    EXPECT_EQ(line->GetCursor(), 2);
    line->HandleKey(0x25, 0);  // Left
    EXPECT_EQ(line->GetCursor(), 1);
    EXPECT_TRUE(line->HandleKey(0x28, 0));  // Down: and <-> or
    EXPECT_EQ(Shape(line->GetNode()), "2:n 14: or  15:true");
    // Goes back to true at index 2, so that the text from Space is added at the end, at 3.
    line->HandleKey(0x27, 0);  // Right
    line->answer = "\"s\"";
    EXPECT_TRUE(line->HandleKey(0x20, 0));  // Space: a text after the cursor
    EXPECT_EQ(line->opened, "\"\"|s-");
    EXPECT_EQ(Shape(line->GetNode()), "2:n 14: or  15:true 1:\"s\"");
    // Removes the text at 3, which puts the cursor back on true for Delete to remove. What is left
    // is n and the operator.
    EXPECT_TRUE(line->HandleKey(0x08, 0));  // Backspace
    EXPECT_TRUE(line->HandleKey(0x2E, 0));  // Delete
    EXPECT_EQ(Shape(line->GetNode()), "2:n 14: or ");
}

TEST_F(VisualInstructionInput, EditingATokenOpensTheValueEditorOrInsertsTheDefault)
{
    ScriptedLine* line = NewScripted();
    ASSERT_TRUE(line->InsertCall(model.Dlg()->FindObject("m_cOther", true), "SetCaption", nullptr));
    line->answer = "\"t\"";
    // The parameter's type picks the editor's mode: this placeholder opens in string mode, and the
    // one of the Integer parameter below does not.
    ASSERT_TRUE(line->HandleKey(0x0D, 2));  // Ctrl+Enter on the text placeholder
    EXPECT_EQ(line->opened, "[\x85]|s+p");
    EXPECT_EQ(Shape(line->GetNode()), "2:m_cOther.SetCaption( 1:\"t\" 4:)");
    line->answer = nullptr;
    EXPECT_FALSE(line->EditToken());  // cancelled: unchanged
    EXPECT_EQ(line->opened, "\"t\"|s+");
    EXPECT_EQ(Shape(line->GetNode()), "2:m_cOther.SetCaption( 1:\"t\" 4:)");

    ScriptedLine* number = NewScripted();
    ASSERT_TRUE(number->InsertCall(nullptr, "Fill", nullptr));
    number->answer = "3";
    ASSERT_TRUE(number->EditToken());
    EXPECT_EQ(number->opened, "[\x85]|n+p");
    // The optional third argument takes its default from Ctrl+Enter on its
    // separator.
    number->SetCursor(4);
    // The default of pC is 1, and it goes in behind the separator at 4 without the editor. The
    // required second argument keeps its placeholder.
    ASSERT_TRUE(number->EditToken());
    EXPECT_EQ(Shape(number->GetNode()), "2:Fill( 1:3 7:,  1:_ 7:,  1:1 4:)");

    ScriptedLine* pair = NewScripted();
    ASSERT_TRUE(pair->InsertCall(nullptr, "Pair", nullptr));
    pair->SetCursor(0);
    // From the call token the first argument is meant, so pX gets its default 1 and pY stays
    // empty.
    ASSERT_TRUE(pair->EditToken());
    EXPECT_EQ(Shape(pair->GetNode()), "2:Pair( 1:1 7:,  4:)");
    // An argument that holds a token takes no default.
    pair->SetCursor(0);
    EXPECT_FALSE(pair->EditToken());

    ScriptedLine* boolean = NewScripted();
    ASSERT_TRUE(boolean->InsertCall(nullptr, "NewClass", "1"));
    boolean->SetCursor(2);
    // The default becomes a token of its proper type: true goes in as a 15, not as a plain
    // constant of type 1. The remaining optional arguments stay empty.
    ASSERT_TRUE(boolean->EditToken());
    EXPECT_EQ(Shape(boolean->GetNode()), "2:NewClass( 1:1 7:,  15:true 7:,  7:,  4:)");
}

namespace {

// Writes a menu as one line: entries joined by "|", "-" for an entry without an id, "*" after a
// checked one, and the menu's number before entries outside the main menu. Grouping, order and
// marks can then be compared in one string.
std::string MenuText(const PVisualTokenMenu& menu)
{
    std::string text;
    for (int i = 0; i < menu.GetCount(); ++i) {
        if (!text.empty())
            text += "|";
        if (menu.GetMenu(i) != PVisualTokenMenu::MENU_MAIN)
            text += std::to_string(menu.GetMenu(i)) + ":";
        text += menu.GetId(i) ? Text(menu.GetText(i)) : std::string("-");
        if (menu.IsChecked(i))
            text += "*";
    }
    return text;
}

}  // namespace

TEST_F(VisualInstruction, TokenMenusOfferReplacementsAndComparisons)
{
    PVisualInstruction* line = NewLine(VCK_IF);
    ASSERT_TRUE(line->InsertValue("m_cOther"));
    PVisualTokenMenu menu;
    EXPECT_FALSE(line->BuildTokenMenu(-1, &menu));
    ASSERT_TRUE(line->BuildTokenMenu(0, &menu));
    EXPECT_EQ(MenuText(menu), "==null|-|pButton|-|m_cOther*|m_cancel|m_ok");
    // Comparing adds two tokens behind the variable. The same menu is then used again without
    // being rebuilt, and its first entry, pButton, replaces token 0 while the comparison stays.
    ASSERT_TRUE(line->ChooseMenuItem(menu, PVisualTokenMenu::MENU_MAIN, PVisualTokenMenu::ID_NULL));
    EXPECT_EQ(Shape(line->GetNode()), "2:m_cOther 13:== 16:null");
    ASSERT_TRUE(line->ChooseMenuItem(menu, PVisualTokenMenu::MENU_MAIN, PVisualTokenMenu::ID_FIRST));
    EXPECT_EQ(Shape(line->GetNode()), "2:pButton 13:== 16:null");
    EXPECT_TRUE(line->IsValid()) << Line(line);

    PVisualInstruction* constant = NewLine();
    ASSERT_TRUE(constant->InsertValue("n"));
    ASSERT_TRUE(constant->InsertToken("="));
    ASSERT_TRUE(constant->InsertValue("Main.MAX"));
    ASSERT_TRUE(constant->BuildTokenMenu(2, &menu));
    const std::string constants = MenuText(menu);
    EXPECT_NE(constants.find("MAX*"), std::string::npos) << constants;
    // The position in constantNames is also the offset from ID_FIRST of the entry's id. Find must
    // have succeeded before the sum is used, as a negative position would give an id below the
    // first entry.
    const int title = menu.constantNames.Find("TITLE");
    ASSERT_GE(title, 0) << constants;
    ASSERT_TRUE(constant->ChooseMenuItem(menu, PVisualTokenMenu::MENU_MAIN,
                                         PVisualTokenMenu::ID_FIRST + title));
    EXPECT_EQ(Shape(constant->GetNode()), "2:n 9:= 3:Main.TITLE");

    // A call's answer is offered the values its return hint allows, in
    // byte order, to compare with.
    PVisualInstruction* asked = NewLine(VCK_IF);
    ASSERT_TRUE(asked->InsertCall(model.Dlg()->FindObject("m_cOther", true), "GetAutoSize", nullptr));
    ASSERT_TRUE(asked->BuildTokenMenu(0, &menu));
    std::string answers;
    for (int i = 0; i < menu.values.GetCount(); ++i)
        answers += Text(menu.values.Get(i)) + " ";
    EXPECT_EQ(answers, "AUTOSIZE_BOTTOM AUTOSIZE_CENTER AUTOSIZE_HALF AUTOSIZE_HALFHORZ AUTOSIZE_HALFVERT AUTOSIZE_HEIGHT "
                       "AUTOSIZE_MIDDLE AUTOSIZE_NONE AUTOSIZE_RIGHT AUTOSIZE_SIZE AUTOSIZE_WIDTH ");

    // An object of a model class is offered the NewClass entry.
    PVisualInstruction* made = NewLine();
    ASSERT_TRUE(made->InsertValue("other"));
    ASSERT_TRUE(made->BuildTokenMenu(0, &menu));
    // Compares only the first 25 characters: the 19 of the NewClass entry, the bar, and "==nul"
    // from the entry after it. The rest of the menu is left open.
    EXPECT_EQ(MenuText(menu).substr(0, 25), "= NewClass(Main.ID)|==nul");
    made->SetCursor(0);
    ASSERT_TRUE(made->ChooseMenuItem(menu, PVisualTokenMenu::MENU_MAIN,
                                     PVisualTokenMenu::ID_NEW_CLASS));
    EXPECT_EQ(Line(made), "other=NewClass(Main.ID)");
    EXPECT_TRUE(made->IsValid());
    EditTrip trip = CheckEditedModel(model.Visual(), "instruction-menu");
    // Cutting the text to 400 characters keeps a failure message short and cannot hide a fault,
    // because the start of a non-empty text is never empty.
    EXPECT_EQ(EditTripFaults(trip).substr(0, 400), "");
}
